#pragma once
// PNG output for rendered recordings, with no compression library: the image
// data goes into stored (uncompressed) deflate blocks. Files are larger than
// they need be, which does not matter for pictures people look at in tests.

#include "platform/ui/Bitmaps.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

std::uint32_t Crc32(const std::uint8_t* data, std::size_t size);
std::uint32_t Adler32(const std::uint8_t* data, std::size_t size);

// The bytes of an 8-bit RGBA PNG; empty for an image without pixels.
std::vector<std::uint8_t> EncodePng(const RgbaImage& image);
// False when the image is empty or the file cannot be written.
bool WritePng(const std::string& path, const RgbaImage& image);
