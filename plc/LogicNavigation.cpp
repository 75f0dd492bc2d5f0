// The editor's navigation (one block back and forth, over comment chains, and
// the walks to the program end), "Paste ++", and the tools it opens.

#include <algorithm>

#include "device/DeviceTexts.h"
#include "device/ShellHooks.h"
#include "link/LinkState.h"
#include "link/Tables.h"
#include "platform/io/Clock.h"
#include "platform/io/Encoding.h"
#include "platform/ui/MessageLoop.h"
#include "plc/BlockTransfer.h"
#include "plc/CopyMoveClear.h"
#include "plc/Logic.h"
#include "plc/PLCselect.h"
#include "resources/celmora/PlcTemplates.h"
#include "schedules/PointLabels.h"
#include "state/Language.h"
#include "state/Settings.h"

namespace {

constexpr int kEmulatorWalkPauseMs = 20;

const Texts6 kPasteAtLastBlockText = {
    W("El número de instrucción es = 400 no es posible copiar y pegar."),
    "Instruction number is = 400 it is not posible to copy and paste.",
    W("Le numéro d'instruction est = 400, il n'est pas possible de copier et coller."),
    W("Die Anweisungsnummer ist = 400, Kopieren und Einfügen ist nicht möglich."),
    W("Il numero di istruzione è = 400, non è possibile copiare e incollare."),
    W("Het instructienummer is = 400, kopiëren en plakken is niet mogelijk."),
};

const Texts6 kLabelsModifiedText = {
    "Etiquetas modificadas.", "Labels modified.",      W("Étiquettes modifiées."),
    W("Etiketten geändert."), "Etichette modificate.", "Labels gewijzigd.",
};

// The chain's length and the block's position in it, from p1.
int ChainLengthOf(const LogicBlock& b) {
    return (b.p1 >> 4) & 0x0F;
}
int ChainPositionOf(const LogicBlock& b) {
    return b.p1 & 0x0F;
}

} // namespace

// --- the navigation frame ---

void CLogic::Navigate(int buttonId, bool (CLogic::*work)()) {
    if (m_busy) return;
    m_busy = 1; // the timer stays out meanwhile
    commFail = 0;
    if (m_onLine) ToggleOnLine();
    CWnd* button = GetDlgItem(buttonId);
    if (button) button->EnableWindow(FALSE);
    if ((this->*work)()) ReturnToViewMode();
    if (button) button->EnableWindow(TRUE);
    m_busy = 0;
}

void CLogic::ShowBlockNumber(int blockNumber) {
    m_blockNumber = static_cast<UINT>(std::clamp(blockNumber, 1, kProgramBlocks));
    UpdateData(FALSE);
}

void CLogic::GoToFirstBlock() {
    Navigate(IDC_LOGIC_FIRST, &CLogic::FirstBlockStep);
}
void CLogic::GoToPreviousBlock() {
    Navigate(IDC_LOGIC_PREVIOUS, &CLogic::PreviousBlockStep);
}
void CLogic::GoToNextBlock() {
    Navigate(IDC_LOGIC_NEXT, &CLogic::NextBlockStep);
}
void CLogic::FindProgramEnd() {
    Navigate(IDC_LOGIC_FIRST_TO_END, &CLogic::ProgramEndStep);
}
void CLogic::FindNextProgramEnd() {
    Navigate(IDC_LOGIC_TO_END, &CLogic::NextProgramEndStep);
}

bool CLogic::FirstBlockStep() {
    ShowBlockNumber(1);
    ReadBlock();
    return true;
}

bool CLogic::PreviousBlockStep() {
    const int blockNumber = static_cast<int>(m_blockNumber);
    ShowBlockNumber(blockNumber > 1 ? blockNumber - 1 : blockNumber);
    ReadBlock();
    if (FlowOf(m_view.block.type) == BlockFlow::Comment) {
        // to the chain's first block
        ShowBlockNumber(static_cast<int>(m_blockNumber) + 1 - ChainPositionOf(m_view.block));
        ReadBlock();
    }
    return true;
}

bool CLogic::NextBlockStep() {
    int blockNumber = static_cast<int>(m_blockNumber);
    if (FlowOf(m_view.block.type) == BlockFlow::Comment) {
        // Past the chain; a corrupt chain still moves on by one.
        blockNumber += std::max(1, ChainLengthOf(m_view.block) - ChainPositionOf(m_view.block) + 1);
    } else if (blockNumber < kProgramBlocks) {
        ++blockNumber;
    }
    ShowBlockNumber(blockNumber);
    if (g_walkingToEnd) return false;
    ReadBlock();
    return true;
}

bool CLogic::ProgramEndStep() {
    ShowBlockNumber(1);
    return NextProgramEndStep();
}

// Reads only the definitions while it walks; the view-mode return reads the
// end found in full. Leaving the editor ends the walk at its next block.
bool CLogic::NextProgramEndStep() {
    const auto left = [this] { return m_cancelled || IsEnded(); };
    g_walkingToEnd = 1;
    while (!left()) {
        PumpMessage();
        if (left()) break;
        ReadBlock();
        PumpMessage();
        if (left()) break;
        if (g_emulatorMode) Sleep(kEmulatorWalkPauseMs);
        if (FlowOf(m_view.block.type) == BlockFlow::End || static_cast<int>(m_blockNumber) >= kProgramBlocks)
            break;
        m_busy = 0;
        GoToNextBlock();
        m_busy = 1;
    }
    g_walkingToEnd = 0;
    return !left();
}

// --- "Paste ++" ---

void CLogic::PasteBlockIncrement() {
    if (!UpdateData(TRUE)) return;
    if (static_cast<int>(m_blockNumber) >= kProgramBlocks) {
        AfxMessageBox(Tr6(kPasteAtLastBlockText), MB_OK | MB_ICONINFORMATION);
        return;
    }
    GoToNextBlock();
    if (m_clipboardValid != 1) return;
    // The clipboard keeps the increments for the next press; an assignment's
    // p9 marks its second transfer and is no result.
    if (m_incResult && CatalogueRowOf(m_clipboard.type).result != ResultUse::DualMark) ++m_clipboard.p9;
    if (m_incOperand1) ++m_clipboard.p2;
    if (m_incOperand2) ++m_clipboard.p4;
    if (m_incOperand3) ++m_clipboard.p6;
    if (m_incOperand4) ++m_clipboard.p8;
    PasteClipboard();
}

// --- tools ---

void CLogic::OpenPlcSelection() {
    commFail = 0;
    if (m_onLine) ToggleOnLine();
    CPLCselect hub;
    hub.DoModal(); // only the PLC it leaves active counts here
    UpdateData(FALSE);
    ReadBlock();
    ReturnToViewMode();
}

void CLogic::CopyBlockGroup() {
    RunGroupTool(kGroupCopy);
}
void CLogic::MoveBlockGroup() {
    RunGroupTool(kGroupMove);
}
void CLogic::EraseBlockGroup() {
    RunGroupTool(kGroupErase);
}
// The tool starts from the block shown; whatever it did, the block is read again.
void CLogic::RunGroupTool(int operation) {
    CCopyMoveClear tool;
    tool.m_operation = operation;
    g_copyMoveStartBlock = static_cast<int>(m_blockNumber);
    tool.DoModal();
    ReadBlock();
    ReturnToViewMode();
}

// The label editor belongs to the schedules and labels, which the shell hands
// over. The names it may have changed are read again afterwards, whatever the
// user did there.
void CLogic::OpenLabelDialog() {
    if (!g_shellHooks.openLabelEditor) {
        NotInThisBuild();
        return;
    }
    g_labelLookupSuspended = 1;
    g_shellHooks.openLabelEditor();
    g_labelLookupSuspended = 0;
    GetPointLabel(kObjADB, 1, 1);
    ReturnToViewMode();
    AfxMessageBox(Tr6(kLabelsModifiedText), MB_ICONINFORMATION);
}

void CLogic::OpenSettingsDialog() {
    RunHook(g_shellHooks.openSettingsMenu);
    ReturnToViewMode();
}

void CLogic::OpenIoStateDialog() {
    RunHook(g_shellHooks.openIoStatusMenu);
    ReturnToViewMode();
}

void CLogic::OpenOperateDialog() {
    RunHook(g_shellHooks.openOperatePanel);
    ReturnToViewMode();
}

void CLogic::OnGtw7DatabaseToggle() {
    if (!UpdateData(TRUE)) return;
    if (g_emulatorMode) m_gtw7Database = 0; // the emulator has no gateway database
    g_gtw7Standalone = m_gtw7Database;
    UpdateData(FALSE);
    if (CWnd* plc = GetDlgItem(IDC_LOGIC_PLC)) plc->EnableWindow(m_gtw7Database ? TRUE : FALSE);
    ReadBlock();
}
