/*
 * Measures and paints a label whose lines are split at newlines and whose fields are split at
 * tabs. StartsOf is the one place that turns tabs into pixels, and wrapping, sizing and drawing
 * all rely on it, so text is painted where it was measured. SetWrappedLabel stores its line breaks
 * in the label itself, and the other methods then read them back from the visible label.
 */
#include "platform/gui/DialogStaticText.h"

#include <algorithm>

#include <wx/dcclient.h>
#include <wx/settings.h>

namespace {

constexpr int kTabStopCharacters = 8;

// Every piece between separators, the empty ones included: n separators make n + 1 pieces.
std::vector<wxString> Pieces(const wxString& text, wxUniChar separator) {
    // Starting with one piece means an empty text still yields one empty piece, so StartsOf has at
    // least one entry and an empty label is one line high.
    std::vector<wxString> pieces(1);
    for (const wxUniChar c : text) {
        if (c == separator)
            pieces.emplace_back();
        else
            pieces.back() += c;
    }
    return pieces;
}

} // namespace

DialogStaticText::DialogStaticText(wxWindow* parent, const wxPoint& at, const wxSize& size)
    : wxGenericStaticText(parent, wxID_ANY, wxString(), at, size, wxST_NO_AUTORESIZE) {
    // Bound after the base class's painter, so found before it.
    Bind(wxEVT_PAINT, &DialogStaticText::OnPaint, this);
}

int DialogStaticText::LineHeight() const {
    return GetTextExtent("W").y;
}

std::vector<int> DialogStaticText::StartsOf(const wxString& line) const {
    const int stop = std::max(1, kTabStopCharacters * GetCharWidth());
    std::vector<int> starts;
    int x = 0;
    for (const wxString& field : Pieces(line, '\t')) {
        // Moves strictly past x: with stops every 56 pixels, a field ending at 60 or at exactly 56
        // sends the next to 112. An empty field adds no width, so consecutive tabs advance one
        // stop each.
        if (!starts.empty()) x = (x / stop + 1) * stop;
        starts.push_back(x);
        if (!field.empty()) x += GetTextExtent(field).x;
    }
    return starts;
}

int DialogStaticText::LineWidth(const wxString& line) const {
    const std::vector<int> starts = StartsOf(line);
    // Without a tab this is the whole line, whose start is 0.
    const wxString last = line.AfterLast('\t');
    return starts.back() + (last.empty() ? 0 : GetTextExtent(last).x);
}

std::vector<std::vector<int>> DialogStaticText::FieldStarts() const {
    std::vector<std::vector<int>> lines;
    for (const wxString& line : Pieces(WXGetVisibleLabel(), '\n'))
        lines.push_back(StartsOf(line));
    return lines;
}

wxSize DialogStaticText::DoGetBestClientSize() const {
    const std::vector<wxString> lines = Pieces(WXGetVisibleLabel(), '\n');
    int width = 0;
    for (const wxString& line : lines)
        width = std::max(width, LineWidth(line));
    return {width, static_cast<int>(lines.size()) * LineHeight()};
}

// A word wider than the control keeps a line of its own, as on Windows.
void DialogStaticText::SetWrappedLabel(const wxString& label, int width) {
    wxString wrapped;
    const std::vector<wxString> paragraphs = Pieces(label, '\n');
    for (std::size_t p = 0; p < paragraphs.size(); ++p) {
        if (p > 0) wrapped += '\n';
        wxString line;
        for (const wxString& word : Pieces(paragraphs[p], ' ')) {
            const wxString longer = line.empty() ? word : line + ' ' + word;
            // Measured without mnemonic marks, which take no room on screen, though the stored
            // text keeps them. At width 100, if "one two" takes 70 and "one two three" 120, "one
            // two" is closed and "three" opens the next line.
            if (!line.empty() && LineWidth(RemoveMnemonics(longer)) > width) {
                wrapped += line + '\n';
                line = word;
            } else {
                line = longer;
            }
        }
        wrapped += line;
    }
    // Setting an unchanged label would only cause a needless repaint.
    if (wrapped != GetLabel()) SetLabel(wrapped);
}

void DialogStaticText::Draw(wxDC& dc, wxPoint at) const {
    const int height = LineHeight();
    for (const wxString& line : Pieces(WXGetVisibleLabel(), '\n')) {
        const std::vector<int> starts = StartsOf(line);
        const std::vector<wxString> fields = Pieces(line, '\t');
        for (std::size_t f = 0; f < fields.size(); ++f)
            if (!fields[f].empty()) dc.DrawText(fields[f], at.x + starts[f], at.y);
        at.y += height;
    }
}

void DialogStaticText::OnPaint(wxPaintEvent&) {
    wxPaintDC dc(this);
    // The font must match the one GetTextExtent measures with, or the columns would drift.
    dc.SetFont(GetFont());
    if (!IsEnabled()) {
        // Engraved, as the toolkit's own disabled labels of this kind.
        dc.SetTextForeground(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNHIGHLIGHT));
        // The highlight copy goes first, one pixel right and down, so that the shadow-coloured
        // text drawn at the end lies over it.
        Draw(dc, {1, 1});
        dc.SetTextForeground(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNSHADOW));
    } else {
        dc.SetTextForeground(GetForegroundColour());
    }
    Draw(dc, {0, 0});
}
