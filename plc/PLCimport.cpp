/*
 * Ties the import dialog's three fields to their controls and turns its buttons into changes of
 * those fields. The constructor maps each button to a handler, OnInitDialog puts the caller's
 * block in the start field, and DoDataExchange moves the values both ways with the range check.
 * Import ends the dialog through OnOK, while the log buttons act at once and leave it open.
 */
#include "plc/PLCimport.h"

#include "device/LogicBlock.h"
#include "plc/CopyMoveEraseLog.h"
#include "plc/LibraryFile.h"
#include "resources/celmora/PlcToolTemplates.h"

CPLCimport::CPLCimport(CWnd* parent) : CDialog(IDD_PLC_IMPORT, parent), m_libraryFile(kDefaultLibraryName) {
    ON_BN_CLICKED(IDC_PLCIMP_BROWSE, &CPLCimport::OnBrowse);
    ON_BN_CLICKED(IDC_PLCIMP_IMPORT, &CPLCimport::OnImportLibrary);
    ON_BN_CLICKED(IDC_PLCIMP_VIEW_LOG, &CPLCimport::ViewCopyMoveEraseLog);
    ON_BN_CLICKED(IDC_PLCIMP_CLEAR_LOG, &CPLCimport::OnClearLog);
    ON_BN_CLICKED(IDC_PLCIMP_AT_CURRENT, &CPLCimport::OnStartAtCurrent);
    ON_BN_CLICKED(IDC_PLCIMP_AS_SAVED, &CPLCimport::OnStartAsSaved);
}

void CPLCimport::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_PLCIMP_FILE, m_libraryFile);
    DDX_Text(pDX, IDC_PLCIMP_START, m_startBlock);
    DDV_MinMaxInt(pDX, m_startBlock, 1, kProgramBlocks);
    DDX_Radio(pDX, IDC_PLCIMP_AT_CURRENT, m_startChoice);
}

BOOL CPLCimport::OnInitDialog() {
    CDialog::OnInitDialog();
    // m_currentBlock has to be set before the dialog opens: with 37 in it, the field starts at 37.
    m_startBlock = m_currentBlock;
    UpdateData(FALSE);
    // The default m_startChoice of 1 opens the dialog with the field disabled.
    GetDlgItem(IDC_PLCIMP_START)->EnableWindow(m_startChoice == 0 ? TRUE : FALSE);
    return TRUE;
}

// A disabled edit still takes part in the exchange: its value is checked and kept.
void CPLCimport::OnStartAtCurrent() {
    GetDlgItem(IDC_PLCIMP_START)->EnableWindow(TRUE);
}
void CPLCimport::OnStartAsSaved() {
    GetDlgItem(IDC_PLCIMP_START)->EnableWindow(FALSE);
}

// Only the file name changes: what is typed in the other fields stays.
void CPLCimport::OnBrowse() {
    CFileDialog dialog(TRUE, "LIB", "*.LIB", OFN_HIDEREADONLY, nullptr, this);
    if (dialog.DoModal() != IDOK) return;
    m_libraryFile = dialog.GetPathName();
    SetDlgItemText(IDC_PLCIMP_FILE, m_libraryFile);
}

void CPLCimport::OnImportLibrary() {
    OnOK();
}

void CPLCimport::ViewCopyMoveEraseLog() {
    ::ViewCopyMoveEraseLog();
}

void CPLCimport::OnClearLog() {
    if (AfxMessageBox(Tr6(kClearLogQuestionText), MB_YESNO) != IDYES) return;
    RewriteCopyMoveEraseLog(kLogClearedByImportLine);
}
