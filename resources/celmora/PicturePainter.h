/*
 * Fills simple shapes and small text into one image in memory, without smoothing the edges. Curved
 * and slanted shapes pass a yes-or-no test to a loop over the whole picture, while boxes fill
 * their own range directly and letters are built from boxes. All calls share that image, so a
 * later shape covers an earlier one and callers draw from back to front. Coordinates are pixels,
 * with y growing downwards. Taking the image moves it out, so that has to be the last call on a
 * painter.
 */
#pragma once
// Drawing the programs' own pictures by code: simple shapes filled pixel by pixel
// into an image that the bitmap registry takes.

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <string_view>

#include "platform/ui/Bitmaps.h"

namespace picture_painter {

// Shapes filled by testing each pixel's centre, which keeps every picture simple.
class Painter {
public:
    Painter(int width, int height, COLORREF background)
        : image_(RgbaImage::Filled(width, height, background)) {}

    // The right and bottom edges are exclusive: x0 2 and x1 7 fill columns 2 to 6. The range is
    // cut to the picture, so a box may lie partly or wholly outside, and an empty or reversed one
    // draws nothing.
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
                // Taking cy - y turns the downward rows round, so angles grow counter-clockwise.
                // atan2 gives -180 to 180; the next line lifts the negative half, so south becomes
                // 270.
                double a = std::atan2(cy - y, x - cx) * 180 / std::numbers::pi;
                if (a < 0) a += 360;
                // With a0 above a1 the arc passes through east: 120 to 60 accepts a >= 120 or a <=
                // 60 and leaves just the top 60 degrees open.
                return a0 <= a1 ? a >= a0 && a <= a1 : a >= a0 || a <= a1;
            },
            c);
    }
    // A filled triangle.
    void Triangle(double x0, double y0, double x1, double y1, double x2, double y2, COLORREF c) {
        Each(
            [&](double x, double y) {
                // Each value tells on which side of one edge the point lies. Inside, all three
                // agree in sign, and accepting both signs lets callers list the corners in either
                // direction.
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
        // The stem starts where the hook ends: at 330 degrees the arc is about 0.85 r right of its
        // centre and 0.5 r below it.
        Line(x + r + r * 0.85, y + r * 1.5, x + r, y + h * 0.68, t, c);
        Disc(x + r, y + h * 0.9, t * 0.6, c);
    }
    // Text in a 3 x 5 pixel font, each pixel `scale` wide, the top left of the
    // first letter at (x, top); Centred puts it in the middle of the picture.
    void Text(std::string_view text, int x, int top, int scale, COLORREF c) {
        for (char letter : text) {
            const std::array<int, 5> rows = Glyph(letter);
            for (int row = 0; row < 5; ++row)
                for (int bit = 0; bit < 3; ++bit)
                    if (rows[static_cast<std::size_t>(row)] & (4 >> bit))
                        Rect(x + bit * scale, top + row * scale, x + (bit + 1) * scale,
                             top + (row + 1) * scale, c);
            x += 4 * scale;
        }
    }
    void Centred(std::string_view text, int top, int scale, COLORREF c) {
        // The last letter needs no gap after it, hence the added scale. "END" at scale 4 in a
        // width of 150 starts at (150 - 48 + 4) / 2 = 53.
        Text(text, (image_.width - static_cast<int>(text.size()) * 4 * scale + scale) / 2, top, scale, c);
    }
    int Width() const { return image_.width; }
    int Height() const { return image_.height; }
    RgbaImage Take() { return std::move(image_); }

private:
    // The rows top down, bit 2 leftmost; small letters as capitals.
    static std::array<int, 5> Glyph(char letter) {
        // The position of a character here is its index in kRows, so both lists must grow together
        // and in the same order.
        static constexpr std::string_view kLetters = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789?+-<>=/.!";
        static constexpr int kRows[][5] = {
            {2, 5, 7, 5, 5}, {6, 5, 6, 5, 6}, {7, 4, 4, 4, 7}, {6, 5, 5, 5, 6}, {7, 4, 6, 4, 7},
            {7, 4, 6, 4, 4}, {7, 4, 5, 5, 7}, {5, 5, 7, 5, 5}, {7, 2, 2, 2, 7}, {1, 1, 1, 5, 7},
            {5, 5, 6, 5, 5}, {4, 4, 4, 4, 7}, {5, 7, 7, 5, 5}, {6, 5, 5, 5, 5}, {7, 5, 5, 5, 7},
            {6, 5, 6, 4, 4}, {7, 5, 5, 7, 1}, {6, 5, 6, 5, 5}, {7, 4, 7, 1, 7}, {7, 2, 2, 2, 2},
            {5, 5, 5, 5, 7}, {5, 5, 5, 5, 2}, {5, 5, 7, 7, 5}, {5, 5, 2, 5, 5}, {5, 5, 2, 2, 2},
            {7, 1, 2, 4, 7}, {7, 5, 5, 5, 7}, {2, 6, 2, 2, 7}, {7, 1, 7, 4, 7}, {7, 1, 7, 1, 7},
            {5, 5, 7, 1, 1}, {7, 4, 7, 1, 7}, {7, 4, 7, 5, 7}, {7, 1, 1, 2, 2}, {7, 5, 7, 5, 7},
            {7, 5, 7, 1, 7}, {7, 1, 3, 0, 2}, {0, 2, 7, 2, 0}, {0, 0, 7, 0, 0}, {1, 2, 4, 2, 1},
            {4, 2, 1, 2, 4}, {0, 7, 0, 7, 0}, {1, 1, 2, 4, 4}, {0, 0, 0, 0, 2}, {2, 2, 2, 0, 2},
        };
        const char upper = letter >= 'a' && letter <= 'z' ? static_cast<char>(letter - 'a' + 'A') : letter;
        const std::size_t at = kLetters.find(upper);
        // An unlisted character, such as a space, draws nothing, but Text still moves on by one
        // letter.
        if (at == std::string_view::npos) return {0, 0, 0, 0, 0};
        const int* rows = kRows[at];
        return {rows[0], rows[1], rows[2], rows[3], rows[4]};
    }
    template <class Inside> void Each(Inside inside, COLORREF c) {
        for (int y = 0; y < image_.height; ++y)
            for (int x = 0; x < image_.width; ++x)
                if (inside(x + 0.5, y + 0.5)) image_.SetPixel(x, y, c);
    }
    static double Distance(double x, double y, double cx, double cy) { return std::hypot(x - cx, y - cy); }
    static double SegmentDistance(double x, double y, double x0, double y0, double x1, double y1) {
        const double dx = x1 - x0, dy = y1 - y0;
        const double length = dx * dx + dy * dy;
        // u is the place of the nearest point along the segment, clamped so that the ends come out
        // round. A segment without length counts as a point, which avoids dividing by zero.
        double u = length == 0 ? 0 : ((x - x0) * dx + (y - y0) * dy) / length;
        u = std::clamp(u, 0.0, 1.0);
        return Distance(x, y, x0 + u * dx, y0 + u * dy);
    }

    RgbaImage image_;
};

} // namespace picture_painter
