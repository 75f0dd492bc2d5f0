#include "tests/platform/gui/LayoutFaults.h"

#include <algorithm>
#include <cctype>
#include <iterator>
#include <map>
#include <tuple>

#include <wx/button.h>
#include <wx/display.h>
#include <wx/textctrl.h>

#include "platform/gui/DialogStaticText.h"
#include "platform/gui/WxConvert.h"
#include "platform/gui/WxDesktop.h"
#include "platform/gui/WxDialogWindow.h"
#include "platform/io/TextFile.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/PngWriter.h"
#include "platform/ui/WindowState.h"
#include "tests/platform/gui/GuiTest.h"

namespace {

std::string Name(const ui::WindowState& w) {
    return Format("%d \"%s\"", w.id, w.text.c_str());
}

bool Holds(const wxRect& outer, const wxRect& inner) {
    return outer.Contains(inner.GetTopLeft()) && outer.Contains(inner.GetBottomRight());
}

// A group box's label and frame: the label is over no control, and the frame
// crosses none (a control stands wholly inside the box or wholly outside it).
void GroupFaults(DialogWindow& window, std::vector<std::string>& faults) {
    const auto controls = window.Controls();
    for (const auto& [group, box] : controls) {
        if (group->kind != ControlKind::GroupBox || !box || !box->IsShown()) continue;
        const wxRect frame = box->GetRect();
        wxRect label;
        if (!group->text.empty()) {
            const wxSize text = box->GetTextExtent(ToScreen(group->text));
            label = wxRect(frame.x, frame.y, std::min(text.x + 2 * box->GetCharWidth(), frame.width), text.y);
        }
        for (const auto& [other, widget] : controls) {
            if (other == group || !widget || !widget->IsShown()) continue;
            const wxRect r = widget->GetRect();
            // Nested boxes: the inner one may stand anywhere inside the outer.
            if (other->kind == ControlKind::GroupBox && (Holds(r, frame) || Holds(frame, r))) continue;
            if (!label.IsEmpty() && label.Intersects(r))
                faults.push_back("the label of group " + Name(*group) + " is drawn over " + Name(*other));
            if (frame.Intersects(r) && !Holds(frame, r))
                faults.push_back("the frame of group " + Name(*group) + " crosses " + Name(*other));
        }
    }
}

// Two controls on the same pixels, one hiding part of the other (a line of text
// over the next one). Group boxes are GroupFaults' to judge; a control its program
// moved stands where the program puts it.
void OverlapFaults(DialogWindow& window, std::vector<std::string>& faults) {
    std::vector<std::pair<const ui::WindowState*, wxRect>> shown;
    for (const auto& [state, widget] : window.Controls())
        if (widget && widget->IsShown() && state->kind != ControlKind::GroupBox && !state->moved)
            shown.emplace_back(state, widget->GetRect());
    for (std::size_t a = 0; a < shown.size(); ++a)
        for (std::size_t b = a + 1; b < shown.size(); ++b)
            if (shown[a].second.Intersects(shown[b].second)) {
                const wxRect both = shown[a].second.Intersect(shown[b].second);
                faults.push_back(Name(*shown[a].first) + " and " + Name(*shown[b].first) +
                                 Format(" overlap (%dx%d at %d,%d)", both.width, both.height, both.x, both.y));
            }
}

// Texts of one tabbed line standing in one column (a list's rows, a legend)
// start their fields at the same places; a row whose fields stand elsewhere than
// those of most rows of its kind (as many fields) is out of line. (The lines of
// one text of several are its writer's to align.)
void ColumnFaults(DialogWindow& window, std::vector<std::string>& faults) {
    struct Line {
        const ui::WindowState* state;
        std::vector<int> starts;
    };
    std::map<std::tuple<int, int, std::size_t>, std::vector<Line>> columns; // by x, width and fields
    for (const auto& [state, widget] : window.Controls()) {
        const auto* text = dynamic_cast<const DialogStaticText*>(widget);
        if (!text || !text->IsShown()) continue;
        const std::vector<std::vector<int>> lines = text->FieldStarts();
        if (lines.size() == 1 && lines[0].size() > 1)
            columns[{widget->GetRect().x, widget->GetRect().width, lines[0].size()}].push_back({state, lines[0]});
    }
    for (const auto& [where, lines] : columns) {
        if (lines.size() < 3) continue;
        std::map<std::vector<int>, int> counts;
        for (const Line& line : lines)
            ++counts[line.starts];
        const auto most = std::max_element(counts.begin(), counts.end(),
                                           [](const auto& a, const auto& b) { return a.second < b.second; });
        for (const Line& line : lines)
            if (line.starts != most->first)
                faults.push_back(Name(*line.state) + Format(" is out of line with %d lines of its column", most->second));
    }
}

// Dialogs larger than the laptop's screen, which show a scroll bar for the rest;
// any other dialog that scrolls is a fault. With the desktop's font of the tests
// (Sans 10) a grid row is 12 pixels, half a field or button, and a line of text
// 17: under a window manager's frame 747 pixels show, about 57 rows with the
// bands of their group labels; texts that need more than their cells widen or
// lengthen a dialog beyond its grid.
bool ScrollsToday(DialogWindow& window) {
    static constexpr int kScrollingToday[] = {
        324, // expanded device information: its status panel's 44 lines of text make it 772 high
    };
    const ui::WindowState* state = window.Model().State();
    const int id = state && state->dialogTemplate ? state->dialogTemplate->id : 0;
    return std::find(std::begin(kScrollingToday), std::end(kScrollingToday), id) != std::end(kScrollingToday);
}

} // namespace

std::vector<std::string> LayoutFaults(DialogWindow& window) {
    std::vector<std::string> faults;
    const wxRect screen = wxDisplay(0u).GetClientArea();
    if (!Holds(screen, window.GetRect()))
        faults.push_back(Format("the window (%d,%d %dx%d, its frame included) is not wholly on the %dx%d screen",
                                window.GetRect().x, window.GetRect().y, window.GetRect().width,
                                window.GetRect().height, screen.width, screen.height));
    // A dialog too large for the screen still fits it, as a scrolled view: its
    // laid-out content is what must fit, within the window manager's frame (as
    // far as it is known: a window not yet framed may report any size).
    const wxSize area = window.ClientArea()->GetSize();
    const wxSize frame = window.GetSize() - window.GetClientSize();
    const wxSize room(screen.width - std::clamp(frame.x, 0, 64), screen.height - std::clamp(frame.y, 0, 64));
    if ((area.x > room.x || area.y > room.y) && !ScrollsToday(window))
        faults.push_back(Format("the dialog's content (%dx%d) does not fit the %dx%d screen: %dx%d inside its "
                                "window's frame, so it scrolls",
                                area.x, area.y, screen.width, screen.height, room.x, room.y));
    // One that scrolls says so: its bars take room of their own beside what it shows.
    const wxWindow* scrolled = window.ClientArea()->GetParent();
    if ((area.x > scrolled->GetSize().x || area.y > scrolled->GetSize().y) &&
        scrolled->GetClientSize() == scrolled->GetSize())
        faults.push_back(Format("the dialog scrolls (%dx%d shown of %dx%d) without a scroll bar in sight",
                                scrolled->GetSize().x, scrolled->GetSize().y, area.x, area.y));
    GroupFaults(window, faults);
    OverlapFaults(window, faults);
    ColumnFaults(window, faults);
    for (const auto& [state, widget] : window.Controls()) {
        if (!widget || !widget->IsShown()) continue;
        const ui::WindowState& w = *state;
        const wxRect r = widget->GetRect();
        // A control its program moved (MoveWindow) stands where the program puts
        // it, and what of it reaches past the client area is cut off, as on Windows.
        if (!w.moved && (r.x < 0 || r.y < 0 || r.GetRight() >= area.x || r.GetBottom() >= area.y))
            faults.push_back(Name(w) + " stands outside the dialog");
        widget->InvalidateBestSize();
        const wxSize best = widget->GetBestSize();
        bool cut = false;
        switch (w.kind) {
        case ControlKind::Static:
            // Every line whole, descenders included; a text of one row also in its width
            // (one of several rows wraps within it).
            if (!w.text.empty()) cut = best.y > r.height + 1 || (w.control.height <= 2 && best.x > r.width + 1);
            break;
        case ControlKind::Button:
            // A painted face carries its own caption; its pictures fit the face.
            if (const PaintSurface* face = window.FaceOf(w);
                face && static_cast<wxButton*>(widget)->GetBitmap().IsOk()) {
                const wxRect pictures = face->Pictures();
                if (!pictures.IsEmpty() && !Holds(wxRect(face->Size()), pictures))
                    faults.push_back(Name(w) + Format(" shows a picture of %dx%d at (%d,%d) on a face of %dx%d",
                                                      pictures.width, pictures.height, pictures.x, pictures.y,
                                                      face->Size().x, face->Size().y));
            } else if (!w.text.empty()) {
                cut = best.x > r.width + 1;
            }
            break;
        case ControlKind::CheckBox:
        case ControlKind::RadioButton:
        case ControlKind::Link:
        case ControlKind::ComboBox:
            cut = best.x > r.width + 1;
            break;
        case ControlKind::GroupBox:
            cut = !w.text.empty() && widget->GetTextExtent(ToScreen(w.text)).x > r.width;
            break;
        case ControlKind::Edit:
        case ControlKind::IpAddress: {
            const auto* edit = static_cast<wxTextCtrl*>(widget);
            if (edit->IsMultiLine() || edit->GetValue().empty()) break;
            // The entry's own margins, from a plain one: the toolkit's figure for
            // a field depends on where its text stands in it at the moment.
            static const int margins = [&] {
                auto* probe = new wxTextCtrl(window.ClientArea(), wxID_ANY, wxString());
                const int x = probe->GetSizeFromTextSize(0).x;
                probe->Destroy();
                return x;
            }();
            cut = edit->GetTextExtent(edit->GetValue()).x + margins > r.width + 1;
            break;
        }
        default:
            break;
        }
        if (cut)
            faults.push_back(
                Name(w) + Format(" is cut off (needs %dx%d, has %dx%d)", best.x, best.y, r.width, r.height));
    }
    return faults;
}

bool ShowsOneColour(const wxImage& shot) {
    const unsigned char* pixels = shot.GetData();
    const std::size_t bytes = static_cast<std::size_t>(shot.GetWidth()) * shot.GetHeight() * 3;
    bool blank = bytes > 0;
    for (std::size_t i = 3; blank && i < bytes; ++i)
        blank = pixels[i] == pixels[i % 3];
    return blank;
}

bool RecordWindow(DialogWindow& window, const wxImage& shot, const std::filesystem::path& file,
                  std::vector<std::string>& faults) {
    // Where the window stands as the toolkit has it follows the window manager's
    // moves late on a busy machine: the place is checked once the two agree.
    PumpUntilPlaced(window);
    const bool written = WritePng(file.string(), ToRgbaImage(shot));
    if (ShowsOneColour(shot)) faults.push_back(file.filename().string() + ": the window shows nothing but one colour");
    for (const std::string& fault : LayoutFaults(window))
        faults.push_back(file.filename().string() + ": " + fault);
    return written;
}

std::string ShotName(const std::string& prefix, const CDialog& dialog) {
    const ui::WindowState* d = dialog.State();
    std::string title = d ? d->text : std::string();
    for (char& c : title)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    const std::string manager = GuiWindowManager().empty() ? std::string() : GuiWindowManager() + "-";
    return manager + prefix + Format("-%d-", d && d->dialogTemplate ? d->dialogTemplate->id : 0) +
           title.substr(0, 40) + ".png";
}

void OpenEachTemplate(WxDesktop& desktop, const std::vector<int>& ids, const std::function<void(CDialog&)>& inspect) {
    for (int id : ids) {
        CDialog dialog(static_cast<UINT>(id));
        desktop.SetDialogOpenedHook([&](CDialog& opened) {
            desktop.Run(opened, [&](CDialog& d) {
                inspect(d);
                d.EndDialog(IDCANCEL);
            });
        });
        dialog.DoModal();
    }
    desktop.SetDialogOpenedHook({});
}
