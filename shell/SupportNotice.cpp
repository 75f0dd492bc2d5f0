/*
 * Shows a notice whose template and text the caller chooses, puts the text on the OK button, and
 * closes itself in a command-line run.
 */
#include "shell/SupportNotice.h"

#include "resources/celmora/NavigationTemplates.h"
#include "resources/celmora/ShellTemplates.h"
#include "state/RunMode.h"

CSupportNotice::CSupportNotice(UINT templateId, const Texts6& text) : CDialogEx(templateId), m_text(text) {}

BOOL CSupportNotice::OnInitDialog() {
    CDialogEx::OnInitDialog();
    for (int icon : {IDC_NOTICE_ICON1, IDC_NOTICE_ICON2, IDC_NOTICE_ICON3})
        static_cast<CStatic*>(GetDlgItem(icon))->SetBitmap(IDR_MAINFRAME);
    SetDlgItemText(IDOK, Tr6(m_text));
    // Nobody would press OK in an unattended run.
    if (g_commandLineMode) EndDialog(IDOK);
    // TRUE leaves the initial focus to Windows.
    return TRUE;
}
