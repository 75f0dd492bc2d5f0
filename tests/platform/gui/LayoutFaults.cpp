#include "tests/platform/gui/LayoutFaults.h"

#include <cctype>

#include <wx/button.h>
#include <wx/textctrl.h>

#include "platform/gui/WxConvert.h"
#include "platform/gui/WxDesktop.h"
#include "platform/gui/WxDialogWindow.h"
#include "platform/io/TextFile.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/PngWriter.h"
#include "platform/ui/WindowState.h"

namespace {

std::string Name(const ui::WindowState& w) {
    return Format("%d \"%s\"", w.id, w.text.c_str());
}

} // namespace

std::vector<std::string> LayoutFaults(DialogWindow& window) {
    std::vector<std::string> faults;
    const wxSize area = window.ClientArea()->GetSize();
    for (const auto& [state, widget] : window.Controls()) {
        if (!widget || !widget->IsShown()) continue;
        const ui::WindowState& w = *state;
        const wxRect r = widget->GetRect();
        if (r.x < 0 || r.y < 0 || r.GetRight() >= area.x || r.GetBottom() >= area.y)
            faults.push_back(Name(w) + " stands outside the dialog");
        widget->InvalidateBestSize();
        const wxSize best = widget->GetBestSize();
        bool cut = false;
        switch (w.kind) {
        case ControlKind::Static:
            if (!w.text.empty()) cut = w.control.height > 2 ? best.y > r.height + 1 : best.x > r.width + 1;
            break;
        case ControlKind::Button:
            // A painted face carries its own caption.
            if (!w.text.empty() && !static_cast<wxButton*>(widget)->GetBitmap().IsOk())
                cut = best.x > r.width + 1;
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
            cut = edit->GetSizeFromTextSize(edit->GetTextExtent(edit->GetValue()).x).x > r.width + 1;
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

bool RecordWindow(DialogWindow& window, const wxImage& shot, const std::filesystem::path& file,
                  std::vector<std::string>& faults) {
    const bool written = WritePng(file.string(), ToRgbaImage(shot));
    for (const std::string& fault : LayoutFaults(window))
        faults.push_back(file.filename().string() + ": " + fault);
    return written;
}

std::string ShotName(const std::string& prefix, const CDialog& dialog) {
    const ui::WindowState* d = dialog.State();
    std::string title = d ? d->text : std::string();
    for (char& c : title)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return prefix + Format("-%d-", d && d->dialogTemplate ? d->dialogTemplate->id : 0) + title.substr(0, 40) +
           ".png";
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
