#pragma once
// Between the model's values and wxWidgets': Windows-1252 text to the screen's
// Unicode and back, COLORREF to wxColour, and the picture registry's RGBA images
// to wxImage and back.

// wx defines TRUE and FALSE as macros: the framework's constants come first.
#include "platform/ui/Afx.h"

#include <string>

#include <wx/colour.h>
#include <wx/image.h>
#include <wx/string.h>

#include "platform/ui/Bitmaps.h"
#include "platform/ui/Canvas.h"

wxString ToScreen(const std::string& cp1252);
std::string FromScreen(const wxString& text);

// A multi-line edit holds "\r\n" line ends, as the Windows control does; GTK's
// text views hold "\n".
wxString ToScreenLines(const std::string& cp1252);
std::string FromScreenLines(const wxString& text);

inline wxColour ToWx(COLORREF color) {
    return wxColour(static_cast<unsigned char>(GetRValue(color)),
                    static_cast<unsigned char>(GetGValue(color)),
                    static_cast<unsigned char>(GetBValue(color)));
}

wxImage ToWxImage(const RgbaImage& picture);
RgbaImage ToRgbaImage(const wxImage& image); // opaque where the image has no alpha
