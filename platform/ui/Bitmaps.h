#pragma once
// The programs' pictures by resource id, as the Windows resources held them.
// Pictures are registered at start-up by the code that draws them; a CBitmap
// loads one by id and a canvas copies from it by id.

#include "platform/ui/Canvas.h"

#include <cstdint>
#include <memory>
#include <vector>

// A picture of the registry, and the image the PNG renderer paints.
struct RgbaImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba; // 4 bytes a pixel, top row first

    static RgbaImage Filled(int width, int height, COLORREF color);
    bool Valid() const;
    bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
    // The pixel's colour (alpha dropped); x and y must lie inside the image.
    COLORREF Pixel(int x, int y) const;
    std::uint8_t Alpha(int x, int y) const;
    void SetPixel(int x, int y, COLORREF color, std::uint8_t alpha = 255);
};

// Replaces any picture of the same id; false (and nothing registered) for a
// picture whose pixel buffer does not match its size.
bool RegisterBitmap(int resourceId, RgbaImage picture);
void UnregisterBitmap(int resourceId);
// Shared, so a picture stays valid for whoever holds it even if it is replaced.
std::shared_ptr<const RgbaImage> FindBitmap(int resourceId);
// Counts the registrations and removals: a drawing made of resource ids looks the
// same again only while it has not moved.
unsigned BitmapRegistryGeneration();
