/*
 * Text crosses through UTF-8 in both directions, and the two line-end variants wrap the plain
 * conversions, adding or dropping carriage returns on the Windows-1252 side. Pictures are split
 * from interleaved RGBA into wxImage's separate colour and alpha planes, or merged back.
 */
#include "platform/gui/WxConvert.h"

#include <cstdlib>
#include <cstring>

#include "platform/io/Encoding.h"

wxString ToScreen(const std::string& cp1252) {
    return wxString::FromUTF8(Cp1252ToUtf8(cp1252));
}

std::string FromScreen(const wxString& text) {
    // The named buffer keeps the UTF-8 bytes alive while the view over them is converted.
    const wxScopedCharBuffer utf8 = text.utf8_str();
    return Utf8ToCp1252(std::string_view(utf8.data(), utf8.length()));
}

wxString ToScreenLines(const std::string& cp1252) {
    std::string lines;
    lines.reserve(cp1252.size());
    // Only a '\r' directly before '\n' is dropped: "a\r\nb\r" becomes "a\nb\r".
    for (std::size_t i = 0; i < cp1252.size(); ++i)
        if (!(cp1252[i] == '\r' && i + 1 < cp1252.size() && cp1252[i + 1] == '\n')) lines += cp1252[i];
    return ToScreen(lines);
}

std::string FromScreenLines(const wxString& text) {
    const std::string plain = FromScreen(text);
    std::string lines;
    // The extra sixteenth is only a guess at the line count; more line ends just make the string
    // grow.
    lines.reserve(plain.size() + plain.size() / 16);
    for (char c : plain) {
        if (c == '\n') lines += '\r';
        lines += c;
    }
    return lines;
}

wxImage ToWxImage(const RgbaImage& picture) {
    if (!picture.Valid()) return wxImage();
    const std::size_t pixels =
        static_cast<std::size_t>(picture.width) * static_cast<std::size_t>(picture.height);
    // wxImage takes ownership of malloc'ed buffers.
    auto* rgb = static_cast<unsigned char*>(std::malloc(pixels * 3));
    auto* alpha = static_cast<unsigned char*>(std::malloc(pixels));
    for (std::size_t i = 0; i < pixels; ++i) {
        // Pixel 2 copies rgba bytes 8 to 10 into rgb bytes 6 to 8, and its alpha comes from byte
        // 11.
        std::memcpy(rgb + i * 3, &picture.rgba[i * 4], 3);
        alpha[i] = picture.rgba[i * 4 + 3];
    }
    wxImage image(picture.width, picture.height, rgb, false);
    image.SetAlpha(alpha, false);
    return image;
}

RgbaImage ToRgbaImage(const wxImage& image) {
    RgbaImage picture;
    if (!image.IsOk()) return picture;
    picture.width = image.GetWidth();
    picture.height = image.GetHeight();
    const std::size_t pixels =
        static_cast<std::size_t>(picture.width) * static_cast<std::size_t>(picture.height);
    picture.rgba.resize(pixels * 4);
    const unsigned char* rgb = image.GetData();
    const unsigned char* alpha = image.HasAlpha() ? image.GetAlpha() : nullptr;
    for (std::size_t i = 0; i < pixels; ++i) {
        std::memcpy(&picture.rgba[i * 4], rgb + i * 3, 3);
        picture.rgba[i * 4 + 3] = alpha ? alpha[i] : 255;
    }
    return picture;
}
