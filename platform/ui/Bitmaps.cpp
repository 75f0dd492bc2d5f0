/*
 * Keeps a process-wide table of pictures by resource id, with a counter that moves on changes to
 * it. Registration code can be queued for first use; the functions that read or change the table
 * run that queue first, then take the mutex. The queue must run outside the lock, since the queued
 * code calls RegisterBitmap, which locks the same mutex.
 */
#include "platform/ui/Bitmaps.h"

#include <map>
#include <mutex>

#include "platform/ui/DeferredRegistration.h"

namespace {

std::mutex g_mutex;
std::map<int, std::shared_ptr<const RgbaImage>> g_bitmaps;
unsigned g_generation = 0;

// Built on first call, so code that queues work during static initialisation finds it ready.
DeferredRegistration& Deferred() {
    static DeferredRegistration deferred;
    return deferred;
}

// Widened before multiplying, so large pictures do not overflow int. With width 10, pixel (3, 2)
// starts at byte (2 * 10 + 3) * 4 = 92.
std::size_t Offset(const RgbaImage& p, int x, int y) {
    return (static_cast<std::size_t>(y) * static_cast<std::size_t>(p.width) + static_cast<std::size_t>(x)) *
           4;
}

} // namespace

RgbaImage RgbaImage::Filled(int width, int height, COLORREF color) {
    RgbaImage p;
    // The empty image returned here fails Valid, so RegisterBitmap refuses it.
    if (width <= 0 || height <= 0) return p;
    p.width = width;
    p.height = height;
    p.rgba.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            p.SetPixel(x, y, color);
    return p;
}

bool RgbaImage::Valid() const {
    return width > 0 && height > 0 &&
           rgba.size() == static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
}

COLORREF RgbaImage::Pixel(int x, int y) const {
    const std::size_t i = Offset(*this, x, y);
    return RGB(rgba[i], rgba[i + 1], rgba[i + 2]);
}

std::uint8_t RgbaImage::Alpha(int x, int y) const {
    return rgba[Offset(*this, x, y) + 3];
}

void RgbaImage::SetPixel(int x, int y, COLORREF color, std::uint8_t alpha) {
    // No bounds check: the caller must keep x and y inside the image.
    const std::size_t i = Offset(*this, x, y);
    rgba[i] = static_cast<std::uint8_t>(GetRValue(color));
    rgba[i + 1] = static_cast<std::uint8_t>(GetGValue(color));
    rgba[i + 2] = static_cast<std::uint8_t>(GetBValue(color));
    rgba[i + 3] = alpha;
}

void RegisterBitmapsOnFirstUse(std::function<void()> registerAll) {
    Deferred().Defer({std::move(registerAll)});
}

bool RegisterBitmap(int resourceId, RgbaImage picture) {
    Deferred().RunAll();
    // A refused picture leaves the previous one and the generation as they were.
    if (!picture.Valid()) return false;
    auto shared = std::make_shared<const RgbaImage>(std::move(picture));
    std::lock_guard lock(g_mutex);
    g_bitmaps[resourceId] = std::move(shared);
    ++g_generation;
    return true;
}

void UnregisterBitmap(int resourceId) {
    Deferred().RunAll();
    std::lock_guard lock(g_mutex);
    g_bitmaps.erase(resourceId);
    // Moves even when the id was not registered.
    ++g_generation;
}

unsigned BitmapRegistryGeneration() {
    Deferred().RunAll();
    std::lock_guard lock(g_mutex);
    return g_generation;
}

std::shared_ptr<const RgbaImage> FindBitmap(int resourceId) {
    Deferred().RunAll();
    std::lock_guard lock(g_mutex);
    const auto it = g_bitmaps.find(resourceId);
    return it == g_bitmaps.end() ? nullptr : it->second;
}
