/*
 * Draws through CDC onto a RecordingCanvas, turns the recording into an RgbaImage with
 * RenderToImage, and probes single pixels of the result. The PNG tests take such an image on
 * through EncodePng and WritePng, and read the bytes back with a decoder written here, so that the
 * encoder is not checked against itself. The last test looks at the recorded operations directly,
 * without rendering them. Each test builds its own canvas; what they can share is the bitmap
 * registered under a number and the temporary folder.
 */
#include <gtest/gtest.h>

#include "platform/ui/Gdi.h"
#include "platform/ui/PngWriter.h"
#include "platform/ui/Raster.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <unistd.h>

namespace {

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr COLORREF kGreen = RGB(0, 128, 0);
constexpr COLORREF kYellow = RGB(255, 255, 0);

// Reads big-endian, the byte order of PNG and of the zlib checksum. The at() calls throw on a
// truncated file, which ends the test as a failure.
std::uint32_t Big32(const std::vector<std::uint8_t>& b, std::size_t at) {
    return (std::uint32_t{b.at(at)} << 24) | (std::uint32_t{b.at(at + 1)} << 16) |
           (std::uint32_t{b.at(at + 2)} << 8) | b.at(at + 3);
}

// Just enough of a PNG reader for stored-deflate RGBA files: checks the signature,
// every chunk's CRC, the zlib header, each stored block's length pair and the
// Adler-32, and returns the image.
RgbaImage DecodeStoredPng(const std::vector<std::uint8_t>& png) {
    static const std::uint8_t kSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    RgbaImage image;
    if (png.size() < 8 || std::memcmp(png.data(), kSignature, 8) != 0) {
        ADD_FAILURE() << "no PNG signature";
        return image;
    }
    // Collects the data of every IDAT chunk, since a zlib stream may be split between chunks at
    // any byte.
    std::vector<std::uint8_t> zlib;
    bool ended = false;
    for (std::size_t at = 8; at < png.size() && !ended;) {
        const std::uint32_t length = Big32(png, at);
        const std::string type(png.begin() + static_cast<long>(at) + 4,
                               png.begin() + static_cast<long>(at) + 8);
        // The CRC covers the four type bytes and the data but not the length field, so it spans
        // length + 4 bytes from at + 4, and the stored value follows the data.
        EXPECT_EQ(Crc32(png.data() + at + 4, length + 4), Big32(png, at + 8 + length)) << "CRC of " << type;
        const auto data = png.begin() + static_cast<long>(at) + 8;
        if (type == "IHDR") {
            image.width = static_cast<int>(Big32(png, at + 8));
            image.height = static_cast<int>(Big32(png, at + 12));
            // The rest of IHDR: 8 bits per channel, colour type 6 (RGBA), and zeros for
            // compression, filter method and interlacing. The four bytes per pixel assumed further
            // down depend on this.
            EXPECT_EQ(std::vector<std::uint8_t>(data + 8, data + 13),
                      (std::vector<std::uint8_t>{8, 6, 0, 0, 0}));
        } else if (type == "IDAT") {
            zlib.insert(zlib.end(), data, data + length);
        } else if (type == "IEND") {
            ended = true;
            // An empty chunk takes 12 bytes: length, type and CRC. The check therefore fails both
            // on bytes after IEND and on an IEND that carries data.
            EXPECT_EQ(at + 12, png.size()) << "IEND is the last chunk";
        }
        // Steps over length field, type, data and CRC to the next chunk.
        at += 12 + length;
    }
    EXPECT_TRUE(ended);
    // Two header bytes and four bytes of Adler-32 are the least a zlib stream can hold.
    if (zlib.size() < 6) {
        ADD_FAILURE() << "no image data";
        return image;
    }
    // Zlib requires the two header bytes, read as one big-endian number, to be a multiple of 31:
    // 0x78 0x01 is 30721, or 31 * 991.
    EXPECT_EQ((zlib[0] * 256 + zlib[1]) % 31, 0) << "zlib header check";
    std::vector<std::uint8_t> raw;
    std::size_t at = 2;
    for (bool last = false; !last;) {
        // Bit 0 marks the final block and the next two bits give its type, 0 for stored. Stored
        // data ends on a byte boundary, so each block header begins a new byte.
        last = zlib.at(at) & 1;
        EXPECT_EQ(zlib[at] & 6, 0) << "stored block";
        // Deflate stores the length pair little-endian, unlike the PNG fields around it.
        const std::size_t length = zlib.at(at + 1) | (zlib.at(at + 2) << 8);
        const std::size_t complement = zlib.at(at + 3) | (zlib.at(at + 4) << 8);
        EXPECT_EQ(length ^ 0xFFFF, complement);
        raw.insert(raw.end(), zlib.begin() + static_cast<long>(at) + 5,
                   zlib.begin() + static_cast<long>(at + 5 + length));
        at += 5 + length;
    }
    // The loop leaves at just behind the last block, where the checksum of the uncompressed bytes
    // stands. It includes the filter byte of each row.
    EXPECT_EQ(Adler32(raw.data(), raw.size()), Big32(zlib, at));
    const std::size_t rowBytes = static_cast<std::size_t>(image.width) * 4;
    // Each row is one filter byte and then its pixels: 300 x 100 gives 1201 * 100 = 120100 bytes,
    // which takes two stored blocks.
    if (raw.size() != (rowBytes + 1) * static_cast<std::size_t>(image.height)) {
        ADD_FAILURE() << "image data of " << raw.size() << " bytes";
        return image;
    }
    for (int y = 0; y < image.height; ++y) {
        const auto row = raw.begin() + static_cast<long>((rowBytes + 1) * static_cast<std::size_t>(y));
        // Filter 0 leaves the row's bytes unchanged, so copying them without the filter byte
        // restores the pixels.
        EXPECT_EQ(*row, 0) << "filter of row " << y;
        image.rgba.insert(image.rgba.end(), row + 1, row + 1 + static_cast<long>(rowBytes));
    }
    return image;
}

TEST(Png, ChecksumsMatchTheirReferenceValues) {
    const std::string crcInput = "123456789";
    EXPECT_EQ(Crc32(reinterpret_cast<const std::uint8_t*>(crcInput.data()), crcInput.size()), 0xCBF43926u);
    const std::string adlerInput = "Wikipedia";
    EXPECT_EQ(Adler32(reinterpret_cast<const std::uint8_t*>(adlerInput.data()), adlerInput.size()),
              0x11E60398u);
}

// 300 x 100 pixels make more than one stored block (65535 bytes at most each).
TEST(Png, RenderedRecordingDecodesToTheSamePixels) {
    RecordingCanvas canvas(300, 100);
    CDC dc(canvas);
    CBrush red(kRed);
    dc.SelectObject(&red);
    // With no outline the probes see the fill alone, which has to cover x 10..29 and y 20..39.
    dc.SelectStockObject(NULL_PEN);
    dc.Rectangle(10, 20, 30, 40);
    const RgbaImage image = RenderToImage(canvas);
    ASSERT_EQ(image.width, 300);
    ASSERT_EQ(image.height, 100);
    EXPECT_EQ(image.Pixel(20, 30), kRed);
    EXPECT_EQ(image.Pixel(10, 20), kRed);
    EXPECT_EQ(image.Pixel(29, 39), kRed);
    EXPECT_EQ(image.Pixel(30, 39), kWhite) << "right edge excluded";
    EXPECT_EQ(image.Pixel(29, 40), kWhite) << "bottom edge excluded";
    EXPECT_EQ(image.Pixel(5, 5), kWhite);

    const std::vector<std::uint8_t> png = EncodePng(image);
    const RgbaImage decoded = DecodeStoredPng(png);
    EXPECT_EQ(decoded.width, 300);
    EXPECT_EQ(decoded.height, 100);
    EXPECT_TRUE(decoded.rgba == image.rgba);

    // The process id keeps test runs going on at the same time from writing to one file.
    const auto path =
        std::filesystem::temp_directory_path() / ("ui_draw_" + std::to_string(::getpid()) + ".png");
    ASSERT_TRUE(WritePng(path.string(), image));
    std::ifstream file(path, std::ios::binary);
    const std::vector<std::uint8_t> written{std::istreambuf_iterator<char>(file), {}};
    std::filesystem::remove(path);
    // The file must hold exactly what EncodePng returned, so the decoding above vouches for it
    // too.
    EXPECT_TRUE(written == png);
    EXPECT_FALSE(WritePng((path.parent_path() / "no-such-folder" / "x.png").string(), image));
    // An image without pixels is refused even though the same path could be written just before.
    EXPECT_FALSE(WritePng(path.string(), RgbaImage{}));
}

// One scene with a primitive of each kind apart from the others, probed at points
// that tell a right drawing from the usual mistakes.
TEST(Raster, PrimitivesLandWhereTheyShould) {
    constexpr int kPicture = 9201;
    RgbaImage picture = RgbaImage::Filled(4, 4, kGreen);
    picture.SetPixel(3, 3, kBlack, 0); // see-through corner
    // LoadBitmap below finds the picture by this number, so the registration has to come first. It
    // is taken back after rendering.
    ASSERT_TRUE(RegisterBitmap(kPicture, picture));

    RecordingCanvas canvas(400, 200);
    CDC dc(canvas);
    CPen thick(PS_SOLID, 3, kRed);
    CPen dashed(PS_DASH, 1, kBlue);
    CBrush blue(kBlue);
    dc.SelectObject(&thick);
    dc.MoveTo(10, 10);
    dc.LineTo(100, 10); // thick line, y 9..11
    dc.SelectObject(&blue);
    dc.SelectStockObject(NULL_PEN);
    dc.Ellipse(10, 30, 51, 71);               // circle, centre (30.5, 50.5)
    // The last two points are the start on the right and the end at the top, joined
    // counter-clockwise. Drawn the other way round, the pie would fill the other three quarters,
    // which the probe at (70, 60) would show.
    dc.Pie(60, 30, 101, 71, 101, 50, 80, 30); // upper-right quarter
    const POINT triangle[] = {{110, 30}, {150, 30}, {110, 70}};
    dc.Polygon(triangle, 3);
    dc.SelectObject(&thick);
    dc.Arc(160, 30, 201, 71, 201, 50, 180, 30); // upper-right quarter of the outline
    dc.SelectObject(&dashed);
    dc.MoveTo(10, 100);
    dc.LineTo(109, 100);
    dc.SetTextColor(kBlack);
    dc.SetBkColor(kYellow);
    CFont font;
    font.CreateFont(16, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "Arial");
    dc.SelectObject(&font);
    dc.TextOut(220, 30, "H");
    dc.SetBkMode(TRANSPARENT);
    dc.TextOut(260, 30, "H");
    CDC memory;
    memory.CreateCompatibleDC(&dc);
    CBitmap bitmap;
    ASSERT_TRUE(bitmap.LoadBitmap(kPicture));
    memory.SelectObject(&bitmap);
    // Doubling the size turns each source pixel into a 2 x 2 square, so the see-through corner (3,
    // 3) lands on x 306..307 and y 36..37.
    dc.StretchBlt(300, 30, 8, 8, &memory, 0, 0, 4, 4, SRCCOPY);
    const RgbaImage image = RenderToImage(canvas);
    UnregisterBitmap(kPicture);

    struct Probe {
        const char* what;
        int x, y;
        COLORREF expected;
    };
    // The points follow from the geometry. The hypotenuse is the line x + y = 180, so (115, 35)
    // with 150 lies inside and (145, 65) with 210 outside. The arc's centre is (180.5, 50.5), and
    // the middle of pixel (194, 36) is 14 away in both directions, about 19.8 in all, which is
    // within the 3 pixel outline of a circle of radius 20.5.
    const Probe probes[] = {
        {"thick line, centre", 50, 10, kRed},
        {"thick line, edge", 50, 11, kRed},
        {"beside thick line", 50, 13, kWhite},
        {"ellipse centre", 30, 50, kBlue},
        {"ellipse box corner", 12, 32, kWhite},
        {"pie inside its quarter", 90, 40, kBlue},
        {"pie outside its quarter", 70, 60, kWhite},
        {"triangle inside", 115, 35, kBlue},
        {"beyond the hypotenuse", 145, 65, kWhite},
        {"arc on its quarter", 194, 36, kRed},
        {"no arc on the opposite quarter", 166, 64, kWhite},
        {"opaque text background", 227, 31, kYellow},
        {"transparent text background", 267, 31, kWhite},
        {"bitmap, scaled", 305, 35, kGreen},
        {"bitmap, see-through corner", 307, 37, kWhite},
        {"beside bitmap", 309, 35, kWhite},
    };
    for (const Probe& p : probes)
        EXPECT_EQ(image.Pixel(p.x, p.y), p.expected) << p.what;

    // Counts blue pixels instead of fixing the dash pattern: more than half of the 100 columns
    // must be drawn, but not all of them.
    int dashOn = 0;
    for (int x = 10; x < 110; ++x)
        dashOn += image.Pixel(x, 100) == kBlue;
    EXPECT_GT(dashOn, 50);
    EXPECT_LT(dashOn, 100) << "a dashed line has gaps";

    int ink = 0;
    for (int y = 30; y < 46; ++y)
        for (int x = 220; x < 228; ++x)
            ink += image.Pixel(x, y) == kBlack;
    EXPECT_GT(ink, 20) << "the letter is drawn in the text colour";
}

TEST(Raster, FarOffCoordinatesAreClippedQuickly) {
    RecordingCanvas canvas(50, 50);
    const CanvasPen pen{PenStyle::Solid, 2, kRed};
    // The extents reach 2000000000, which still fits a 32-bit int, while their squares do not. The
    // shapes are painted over one another in this order, so each probe below sees a different one:
    // the ellipse at y 40, the rectangle at y 5 and the line at y 25.
    canvas.Ellipse({-1000000000, -1000000000, 1000000000, 1000000000}, pen, {false, kGreen});
    canvas.Rectangle({-1000000000, -1000000000, 1000000000, 10}, pen, {false, kBlue});
    canvas.Line({-1000000000, 25}, {1000000000, 25}, pen);
    const RgbaImage image = RenderToImage(canvas);
    EXPECT_EQ(image.Pixel(10, 25), kRed);
    EXPECT_EQ(image.Pixel(10, 5), kBlue);
    EXPECT_EQ(image.Pixel(10, 40), kGreen);
}

TEST(RecordingCanvas, QueriesAndDescriptions) {
    RecordingCanvas canvas;
    CDC dc(canvas);
    dc.TextOut(1, 2, "Sw. 3.17");
    dc.TextOut(1, 20, "Fw. 3.15");
    dc.Rectangle(0, 0, 4, 4);
    EXPECT_EQ(canvas.Count<TextOp>(), 2u);
    EXPECT_EQ(canvas.Count<RectangleOp>(), 1u);
    EXPECT_EQ(canvas.Texts("3.1").size(), 2u);
    ASSERT_EQ(canvas.Texts("Fw.").size(), 1u);
    EXPECT_EQ(canvas.Texts("Fw.")[0].at, (CanvasPoint{1, 20}));
    EXPECT_EQ(canvas.FindText("Sw. 3"), nullptr) << "FindText wants the whole text";
    // Nothing was selected into the DC, so the recorded rectangle carries its defaults: a solid
    // black pen one pixel wide and a white fill.
    EXPECT_TRUE(canvas.Contains(RectangleOp{{0, 0, 4, 4}, {PenStyle::Solid, 1, kBlack}, {false, kWhite}}));
    EXPECT_EQ(canvas.Dump(), "text (1,2) \"Sw. 3.17\" System 16px w700 RGB(0,0,0) on RGB(255,255,255)\n"
                             "text (1,20) \"Fw. 3.15\" System 16px w700 RGB(0,0,0) on RGB(255,255,255)\n"
                             "rectangle (0,0)-(4,4) pen solid 1px RGB(0,0,0) fill RGB(255,255,255)\n");
}

} // namespace
