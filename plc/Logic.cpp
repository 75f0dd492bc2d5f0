/*
 * Connects the editor's buttons to their handlers, binds its controls to the dialog's fields and
 * sends single blocks to the controller. The constructor fills the button map; DoDataExchange then
 * carries values between controls and fields whenever UpdateData runs. Writing and erasing share
 * one path: take the block number, check that it lies in 1..kProgramBlocks, open the port,
 * transfer, and hand the port back through OpenCommPort. m_view.block is the shared state, being
 * what a write sends and what ReadBlock refreshes. ExitEditor raises the flags by which loops
 * elsewhere in the class learn that the user has left.
 */
#include "plc/Logic.h"

#include "device/DrawnPanels.h"
#include "device/PortReport.h"
#include "link/CommPort.h"
#include "platform/io/Console.h"
#include "platform/io/TextFile.h"
#include "plc/BlockTransfer.h"
#include "plc/LogicFile.h"
#include "resources/celmora/PlcTemplates.h"
#include "state/RunMode.h"
#include "state/Settings.h"

// The message map; each short button runs its long twin's handler. The
// instruction buttons run the commands of the catalogue's rows.
CLogic::CLogic(CWnd* parent) : CDialog(IDD_LOGIC, parent), m_codec(&kLogicCodec) {
    // Every handler has the same plain member signature, so one loop can register the whole table;
    // a handler that needs arguments or returns a value does not fit here.
    struct Entry {
        int id;
        void (CLogic::*handler)();
    };
    static constexpr Entry kMap[] = {
        {IDC_LOGIC_READ, &CLogic::ReadBlock},
        {IDC_LOGIC_PREVIOUS, &CLogic::GoToPreviousBlock},
        {IDC_LOGIC_NEXT, &CLogic::GoToNextBlock},
        {IDC_LOGIC_ERASE, &CLogic::EraseBlock},
        {IDC_LOGIC_FIRST, &CLogic::GoToFirstBlock},
        {IDC_LOGIC_FIRST_TO_END, &CLogic::FindProgramEnd},
        {IDC_LOGIC_DISABLE, &CLogic::DisableBlock},
        {IDC_LOGIC_MODIFY, &CLogic::ModifyBlock},
        {IDC_LOGIC_ENABLE, &CLogic::EnableBlock},
        {IDC_LOGIC_PROGRAM_END, &CLogic::SetProgramEnd},
        {IDC_LOGIC_SAVE_TO_DISK, &CLogic::BackupLogicToDisk},
        {IDC_LOGIC_RESTORE_FROM_DISK, &CLogic::RestoreLogicFromDisk},
        {IDC_LOGIC_DOCUMENTATION, &CLogic::GenerateDocumentation},
        {IDC_LOGIC_SEARCH_BACKWARD, &CLogic::SearchBackward},
        {IDC_LOGIC_SEARCH_FROM_START, &CLogic::SearchFromStart},
        {IDC_LOGIC_SEARCH_FORWARD, &CLogic::SearchForward},
        {IDC_LOGIC_SEARCH_FUNCTION, &CLogic::UpdateSearchModeControls},
        {IDC_LOGIC_SEARCH_VARIABLE, &CLogic::UpdateSearchModeControls},
        {IDC_LOGIC_ON_OFF_LINE, &CLogic::ToggleOnLine},
        {IDC_LOGIC_SHOW_NUMBERS, &CLogic::ShowOperandNumbers},
        {IDC_LOGIC_SHOW_NAMES, &CLogic::ShowOperandNames},
        {IDC_LOGIC_LABELS, &CLogic::OpenLabelDialog},
        {IDC_LOGIC_COPY_BLOCKS, &CLogic::CopyBlockGroup},
        {IDC_LOGIC_MOVE_BLOCKS, &CLogic::MoveBlockGroup},
        {IDC_LOGIC_ERASE_BLOCKS, &CLogic::EraseBlockGroup},
        {IDC_LOGIC_COPY, &CLogic::CopyBlock},
        {IDC_LOGIC_PASTE, &CLogic::PasteBlock},
        {IDC_LOGIC_AUTO_ON_LINE, &CLogic::ToggleAutoOnLine},
        {IDC_LOGIC_TO_END, &CLogic::FindNextProgramEnd},
        {IDC_LOGIC_ADJUST, &CLogic::OpenSettingsDialog},
        {IDC_LOGIC_VIEW_STATUS, &CLogic::OpenIoStateDialog},
        {IDC_LOGIC_OPERATE, &CLogic::OpenOperateDialog},
        {IDC_LOGIC_PLC, &CLogic::OpenPlcSelection},
        {IDC_LOGIC_SHORT_END, &CLogic::SetProgramEnd},
        {IDC_LOGIC_SHORT_DISABLE, &CLogic::DisableBlock},
        {IDC_LOGIC_SHORT_ENABLE, &CLogic::EnableBlock},
        {IDC_LOGIC_SHORT_CLEAR, &CLogic::EraseBlock},
        {IDC_LOGIC_SHORT_COPY, &CLogic::CopyBlockGroup},
        {IDC_LOGIC_SHORT_MOVE, &CLogic::MoveBlockGroup},
        {IDC_LOGIC_SHORT_CLEAR_BLOCKS, &CLogic::EraseBlockGroup},
        {IDC_LOGIC_LIBRARY_EXPORT, &CLogic::ExportLibrary},
        {IDC_LOGIC_LIBRARY_IMPORT, &CLogic::ImportLibrary},
        {IDC_LOGIC_TEMPLATES, &CLogic::OpenTemplateWizard},
        {IDC_LOGIC_PASTE_INCREMENT, &CLogic::PasteBlockIncrement},
        {IDC_LOGIC_INC_RESULT, &CLogic::SyncIncrementOptions},
        {IDC_LOGIC_INC_OPERAND1, &CLogic::SyncIncrementOptions},
        {IDC_LOGIC_INC_OPERAND4, &CLogic::SyncIncrementOptions},
        {IDC_LOGIC_INC_OPERAND3, &CLogic::SyncIncrementOptions},
        {IDC_LOGIC_INC_OPERAND2, &CLogic::SyncIncrementOptions},
        {IDC_LOGIC_CHECKSUM, &CLogic::ShowProgramChecksum},
        {IDCANCEL, &CLogic::ExitEditor},
        {IDC_LOGIC_GTW7_DATABASE, &CLogic::OnGtw7DatabaseToggle},
        {IDC_LOGIC_DB_CHECK, &CLogic::CheckDatabasePatch},
        {IDC_LOGIC_ZOOM_OUT, &CLogic::OnZoomOut},
        {IDC_LOGIC_ZOOM_IN, &CLogic::OnZoomIn},
        {IDC_LOGIC_ZOOM_1X, &CLogic::OnZoomReset},
    };
    // The rows have distinct ids, so their order has no effect. Several ids may share a handler,
    // which then cannot tell from a parameter which button was pressed.
    for (const Entry& entry : kMap)
        ON_BN_CLICKED(entry.id, entry.handler);
    MapCommandButtons();
}

CLogic::~CLogic() = default;

// UpdateData(TRUE) runs this list from controls to fields, UpdateData(FALSE) from fields to
// controls. A field changed in code is overwritten by the next UpdateData(TRUE) unless it was
// first pushed out with UpdateData(FALSE).
void CLogic::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_LOGIC_PROGRESS, m_progress);
    DDX_Text(pDX, IDC_LOGIC_BLOCK_NUMBER, m_blockNumber);
    DDX_Check(pDX, IDC_LOGIC_STOP_AT_FIRST_END, m_stopAtFirstEnd);
    DDX_CBIndex(pDX, IDC_LOGIC_SEARCH_TYPE, m_searchType);
    DDX_Text(pDX, IDC_LOGIC_SEARCH_NUMBER, m_searchNumber);
    // The range check has to follow the DDX call of the same control, since it judges the control
    // exchanged last. A number such as 256 makes UpdateData(TRUE) fail, and callers that test its
    // result then do nothing.
    DDV_MinMaxUInt(pDX, m_searchNumber, 0, 255);
    // A radio group is bound through its first button and yields a zero-based position: result 0,
    // operands 1, both 2.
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

// On false the dialog has already been ended, so a caller must return at once and leave the port
// alone.
bool CLogic::OpenPortForWrite() {
    if (OpenPortOrReport(kPlcPortErrorText)) return true;
    EndDialog(IDCANCEL);
    return false;
}

void CLogic::WriteBlock() {
    WriteCurrentBlock();
}

// The result tells a restore whether it may go on to the next block. Invalid input, a number
// outside the program and a refused transfer all give false.
bool CLogic::WriteCurrentBlock() {
    // The number is taken from the control, not from the member the caller may have set. Code that
    // picks a block itself, as the restore loop does, must call UpdateData(FALSE) first or the old
    // number returns here.
    if (!UpdateData(TRUE)) return false;
    const int blockNumber = static_cast<int>(m_blockNumber);
    bool written = false;
    // Numbers 0 and 401 reach no controller: the port stays closed to them and written remains
    // false.
    if (blockNumber >= 1 && blockNumber <= kProgramBlocks) {
        if (!OpenPortForWrite()) return false;
        BeginWaitCursor();
        written = SendBlockWrite(blockNumber, m_view.block);
        EndWaitCursor();
        if (!written) ReportBlockWriteFailure(); // a command-line run ends here
        OpenCommPort(g_portName, 0);
    }
    // The refresh comes after the transfer, so it shows the block as the controller now holds it.
    // It replaces m_view.block, while the result in written is left as the transfer gave it.
    if (m_viewOnSave) ReadBlock();
    return written;
}

void CLogic::EraseBlock() {
    const int type = m_view.block.type;
    const BlockFlow flow = FlowOf(type);
    // Empty and end blocks are cleared without a question; for the others the answer No leaves the
    // block as it is.
    if (flow != BlockFlow::Empty && flow != BlockFlow::End && AfxMessageBox(Tr6(kEraseQuestionText), MB_YESNO) == IDNO)
        return;
    // A comment block is not cleared here. It is read again first, so that the chain length in the
    // message comes from the refreshed p1.
    if (flow == BlockFlow::Comment) {
        ReadBlock();
        AfxMessageBox(Format(Tr6(kEraseCommentChainText).c_str(), ChainLength(m_view.block.p1)));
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
    // Reading the block back replaces the erased contents still held in m_view, which a later
    // write would otherwise send again.
    ReadBlock();
}

void CLogic::ExitEditor() {
    // The flags are set before the dialog ends because this handler can run from inside a loop
    // that pumps messages. Such a loop is still on the stack and must find them when PumpMessage
    // returns.
    m_searchStop = 1;
    m_cancelled = 1;
    g_fullScalePictures = 0;
    EndDialog(IDCANCEL);
}
