#pragma once
// Drawing the programs' own pictures by code: simple shapes filled pixel by pixel
// into an image that the bitmap registry takes.

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/ui/Bitmaps.h"

namespace picture_painter {

// Shapes filled by testing each pixel's centre, which keeps every picture simple.
class Painter {
public:
    Painter(int width, int height, COLORREF background)
        : image_(RgbaImage::Filled(width, height, background)) {}

    void Rect(int x0, int y0, int x1, int y1, COLORREF c) {
        for (int y = std::max(0, y0); y < std::min(y1, image_.height); ++y)
            for (int x = std::max(0, x0); x < std::min(x1, image_.width); ++x)
                image_.SetPixel(x, y, c);
    }
    void Frame(int x0, int y0, int x1, int y1, int t, COLORREF c) {
        Rect(x0, y0, x1, y0 + t, c);
        Rect(x0, y1 - t, x1, y1, c);
        Rect(x0, y0, x0 + t, y1, c);
        Rect(x1 - t, y0, x1, y1, c);
    }
    void Disc(double cx, double cy, double r, COLORREF c) {
        Each([&](double x, double y) { return Distance(x, y, cx, cy) <= r; }, c);
    }
    void Ring(double cx, double cy, double r, double t, COLORREF c) {
        Each([&](double x, double y) { return std::abs(Distance(x, y, cx, cy) - r) <= t / 2; }, c);
    }
    // Part of a ring, from angle a0 to a1 in degrees (0 is east, counter-clockwise).
    void Arc(double cx, double cy, double r, double t, double a0, double a1, COLORREF c) {
        Each(
            [&](double x, double y) {
                if (std::abs(Distance(x, y, cx, cy) - r) > t / 2) return false;
                double a = std::atan2(cy - y, x - cx) * 180 / std::numbers::pi;
                if (a < 0) a += 360;
                return a0 <= a1 ? a >= a0 && a <= a1 : a >= a0 || a <= a1;
            },
            c);
    }
    // A filled triangle.
    void Triangle(double x0, double y0, double x1, double y1, double x2, double y2, COLORREF c) {
        Each(
            [&](double x, double y) {
                const double d0 = (x1 - x0) * (y - y0) - (y1 - y0) * (x - x0);
                const double d1 = (x2 - x1) * (y - y1) - (y2 - y1) * (x - x1);
                const double d2 = (x0 - x2) * (y - y2) - (y0 - y2) * (x - x2);
                return (d0 >= 0 && d1 >= 0 && d2 >= 0) || (d0 <= 0 && d1 <= 0 && d2 <= 0);
            },
            c);
    }
    void Line(double x0, double y0, double x1, double y1, double t, COLORREF c) {
        Each([&](double x, double y) { return SegmentDistance(x, y, x0, y0, x1, y1) <= t / 2; }, c);
    }
    // A question mark in a box of the given height with its top left at (x, y).
    void Question(double x, double y, double h, COLORREF c) {
        const double r = h * 0.25, t = std::max(1.5, h * 0.14);
        Arc(x + r, y + r, r, t, 330, 180, c);
        Line(x + r + r * 0.85, y + r * 1.5, x + r, y + h * 0.68, t, c);
        Disc(x + r, y + h * 0.9, t * 0.6, c);
    }
    int Width() const { return image_.width; }
    RgbaImage Take() { return std::move(image_); }

private:
    template <class Inside> void Each(Inside inside, COLORREF c) {
        for (int y = 0; y < image_.height; ++y)
            for (int x = 0; x < image_.width; ++x)
                if (inside(x + 0.5, y + 0.5)) image_.SetPixel(x, y, c);
    }
    static double Distance(double x, double y, double cx, double cy) { return std::hypot(x - cx, y - cy); }
    static double SegmentDistance(double x, double y, double x0, double y0, double x1, double y1) {
        const double dx = x1 - x0, dy = y1 - y0;
        const double length = dx * dx + dy * dy;
        double u = length == 0 ? 0 : ((x - x0) * dx + (y - y0) * dy) / length;
        u = std::clamp(u, 0.0, 1.0);
        return Distance(x, y, x0 + u * dx, y0 + u * dy);
    }

    RgbaImage image_;
};

} // namespace picture_painter
