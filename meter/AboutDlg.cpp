#include "meter/AboutDlg.h"

#include "platform/ui/Controls.h"
#include "resources/kwatrix/KwatrixTemplates.h"

namespace kwatrix {

CAboutDlg::CAboutDlg() : CDialog(IDD_ABOUTBOX) {}

// The template's icon control shows the program's icon.
BOOL CAboutDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    if (auto* icon = static_cast<CStatic*>(GetDlgItem(IDC_ABOUT_ICON))) icon->SetBitmap(IDR_MAINFRAME);
    return TRUE;
}

} // namespace kwatrix
