#include "plc/Logic.h"

#include "device/DrawnPanels.h"
#include "link/CommPort.h"
#include "platform/io/Console.h"
#include "platform/io/TextFile.h"
#include "plc/BlockTransfer.h"
#include "resources/celmora/PlcTemplates.h"
#include "state/RunMode.h"
#include "state/Settings.h"

CLogic::CLogic(CWnd* parent) : CDialog(IDD_LOGIC, parent) {
    ON_BN_CLICKED(IDC_LOGIC_READ, &CLogic::ReadBlock);
    ON_BN_CLICKED(IDC_LOGIC_ERASE, &CLogic::EraseBlock);
    ON_BN_CLICKED(IDC_LOGIC_SHORT_CLEAR, &CLogic::EraseBlock);
    ON_BN_CLICKED(IDCANCEL, &CLogic::ExitEditor);
    ON_BN_CLICKED(IDC_LOGIC_ON_OFF_LINE, &CLogic::ToggleOnLine);
    ON_BN_CLICKED(IDC_LOGIC_SAVE_TO_DISK, &CLogic::BackupLogicToDisk);
    ON_BN_CLICKED(IDC_LOGIC_RESTORE_FROM_DISK, &CLogic::RestoreLogicFromDisk);
    ON_BN_CLICKED(IDC_LOGIC_SEARCH_FUNCTION, &CLogic::UpdateSearchModeControls);
    ON_BN_CLICKED(IDC_LOGIC_SEARCH_VARIABLE, &CLogic::UpdateSearchModeControls);
}

CLogic::~CLogic() = default;

void CLogic::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_LOGIC_PROGRESS, m_progress);
    DDX_Text(pDX, IDC_LOGIC_BLOCK_NUMBER, m_blockNumber);
    DDX_Check(pDX, IDC_LOGIC_STOP_AT_FIRST_END, m_stopAtFirstEnd);
    DDX_CBIndex(pDX, IDC_LOGIC_SEARCH_TYPE, m_searchType);
    DDX_Text(pDX, IDC_LOGIC_SEARCH_NUMBER, m_searchNumber);
    DDV_MinMaxUInt(pDX, m_searchNumber, 0, 255);
    DDX_Radio(pDX, IDC_LOGIC_SEARCH_IN_RESULT, m_searchWhere);
    DDX_CBIndex(pDX, IDC_LOGIC_SEARCH_FUNCTION_LIST, m_searchFunction);
    DDX_Radio(pDX, IDC_LOGIC_SEARCH_FUNCTION, m_searchByVariable);
    DDX_Radio(pDX, IDC_LOGIC_SHOW_NUMBERS, m_showNames);
    DDX_Check(pDX, IDC_LOGIC_AUTO_ON_LINE, m_autoOnLine);
    DDX_Check(pDX, IDC_LOGIC_LADDER_LAYOUT, m_ladderLayout);
    DDX_Check(pDX, IDC_LOGIC_VIEW_ON_SAVE, m_viewOnSave);
    DDX_Check(pDX, IDC_LOGIC_CHECK_OUTPUT_ASSIGN, m_checkOutputAssign);
    DDX_Check(pDX, IDC_LOGIC_EXPANDED_REMOTES, m_expandedRemotes);
    DDX_Check(pDX, IDC_LOGIC_CORE2_ACTIVE, m_core2Active);
    DDX_Check(pDX, IDC_LOGIC_INC_RESULT, m_incResult);
    DDX_Check(pDX, IDC_LOGIC_INC_OPERAND1, m_incOperand1);
    DDX_Check(pDX, IDC_LOGIC_INC_OPERAND2, m_incOperand2);
    DDX_Check(pDX, IDC_LOGIC_INC_OPERAND3, m_incOperand3);
    DDX_Check(pDX, IDC_LOGIC_INC_OPERAND4, m_incOperand4);
    DDX_Check(pDX, IDC_LOGIC_SEARCH_END_AUTO, m_searchEndAuto);
    DDX_Check(pDX, IDC_LOGIC_GTW7_DATABASE, m_gtw7Database);
}

bool CLogic::OpenPortForWrite() {
    if (OpenCommPort(g_portName, 1) == 0) return true;
    if (g_commandLineMode)
        ConsoleWrite("ComPortErr,");
    else
        AfxMessageBox(Tr6(kPlcPortErrorText));
    EndDialog(IDCANCEL);
    return false;
}

void CLogic::WriteBlock() {
    WriteCurrentBlock();
}

bool CLogic::WriteCurrentBlock() {
    if (!UpdateData(TRUE)) return false;
    const int blockNumber = static_cast<int>(m_blockNumber);
    bool written = false;
    if (blockNumber >= 1 && blockNumber <= kProgramBlocks) {
        if (!OpenPortForWrite()) return false;
        BeginWaitCursor();
        written = SendBlockWrite(blockNumber, m_block);
        EndWaitCursor();
        if (!written) ReportBlockWriteFailure(); // a command-line run ends here
        OpenCommPort(g_portName, 0);
    }
    if (m_viewOnSave) ReadBlock();
    return written;
}

void CLogic::EraseBlock() {
    const int type = m_block.type;
    if (type != kTypeNull && type != kTypeEnd && AfxMessageBox(Tr6(kEraseQuestionText), MB_YESNO) == IDNO)
        return;
    if (type == kTypeComment) {
        ReadBlock();
        AfxMessageBox(Format(Tr6(kEraseCommentChainText).c_str(), ChainLength(m_block.p1)));
        return;
    }
    const int blockNumber = static_cast<int>(m_blockNumber);
    if (blockNumber < 1 || blockNumber > kProgramBlocks) return;
    if (!OpenPortForWrite()) return;
    BeginWaitCursor();
    SendBlockErase(blockNumber);
    SetDlgItemText(IDC_LOGIC_DESCRIPTION, Format("Borrando bloque %d=[255]", blockNumber));
    EndWaitCursor();
    OpenCommPort(g_portName, 0);
    ReadBlock();
}

void CLogic::ExitEditor() {
    m_searchStop = 1;
    m_cancelled = 1;
    g_fullScalePictures = 0;
    EndDialog(IDCANCEL);
}
