/*
 * Builds the dialog from its template and, where the icon control exists, sets its picture.
 */
#include "shell/AboutDlg.h"

#include "resources/celmora/ShellTemplates.h"

CAboutDlg::CAboutDlg() : CDialog(IDD_ABOUTBOX) {}

BOOL CAboutDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    if (auto* icon = static_cast<CStatic*>(GetDlgItem(IDC_ABOUT_ICON))) icon->SetBitmap(IDR_MAINFRAME);
    return TRUE;
}
