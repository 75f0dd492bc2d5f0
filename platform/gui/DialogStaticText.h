#pragma once
// A dialog's static text, laid out as the dialogs were drawn for: a tab moves
// the text on to the next stop of eight average characters, so that lists made
// of tabbed lines (a header and its rows, a legend of codes and meanings) keep
// their columns whatever the widths of the fields before them. The toolkit's own
// tab stops are eight blanks apart, about a third of that: a field a little wider
// than its neighbours' (row "10" under rows "1".."9") jumped a whole column.
// Lines wrap at blanks within the control's width where it has several rows.

// wx defines TRUE and FALSE as macros: the framework's constants come first.
#include "platform/ui/Afx.h"

#include <vector>

#include <wx/generic/stattextg.h>

class DialogStaticText : public wxGenericStaticText {
public:
    DialogStaticText(wxWindow* parent, const wxPoint& at, const wxSize& size);

    // Sets the label, broken into lines at blanks so that each fits `width`.
    void SetWrappedLabel(const wxString& label, int width);

    // Where each field (the text between tabs) of each line shown starts, in
    // pixels from the control's left edge.
    std::vector<std::vector<int>> FieldStarts() const;
    int LineHeight() const;

protected:
    wxSize DoGetBestClientSize() const override;

private:
    std::vector<int> StartsOf(const wxString& line) const;
    int LineWidth(const wxString& line) const;
    void OnPaint(wxPaintEvent& event);
    void Draw(wxDC& dc, wxPoint at) const;
};
