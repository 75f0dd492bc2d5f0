// CLogic::OnTimer, timer 1 for the editor's whole life: the header texts, then
// the on-line refresh of a person's session or, when a project save or restore
// or the factory test opened the editor, its one-shot automation; last the live
// values of an ALTER_PARALL block shown.

#include <algorithm>
#include <array>

#include "device/FactoryTest.h"
#include "link/CommPort.h"
#include "link/ControllerFacts.h"
#include "link/LinkState.h"
#include "link/Points.h"
#include "platform/io/Console.h"
#include "platform/io/Encoding.h"
#include "platform/io/TextFile.h"
#include "plc/BlockTransfer.h"
#include "plc/InstructionBehaviour.h"
#include "plc/Logic.h"
#include "resources/celmora/PlcTemplates.h"
#include "state/Project.h"
#include "state/RunMode.h"
#include "state/Settings.h"

namespace {

const Texts6 kPlcCurrent = {
    "PLC actual = [ %d ]",  "PLC current = [ %d ]", W("PLC donné = [ %d ]"),
    "PLC gegeben = [ %d ]", "CLP dato = [ %d ]",    "PLC gegeven = [ %d ]",
};

constexpr const char* kCommFailText = "Comm fail with PLC.";
constexpr const char* kFactoryRestoreFirst = "FACTORY TEST:\n\nSelect RESTORE PROGRAM FROM DISK to load "
                                             "program into PLC memory to start factory tests.";
constexpr const char* kFactoryRestoreDone = "FACTORY TEST:\n\nNow that PLC program has been auto restored, "
                                            "start testing:\n\n + Binary inputs\n + Binary "
                                            "outputs\n + Analog outputs.";
constexpr const char* kFactoryClearBlocks =
    "FACTORY TEST:\n\nClear PLC program instructions 1..40 to END before ending test.";
constexpr int kTicksBeforeAutomation = 3;
constexpr int kFactoryRestoreStep = 4;
constexpr int kFactoryEraseStep = 8;

bool FactoryStepActive() {
    return g_factoryTestMode == 1 && g_factoryTestStep != 0;
}

} // namespace

void CLogic::OnTimer(UINT_PTR idEvent) {
    if (m_closing || m_busy) return;
    m_busy = 1;
    SetDlgItemText(IDC_LOGIC_SEARCH_RANGE,
                   Format("Search %d-%d", static_cast<int>(m_blockNumber), m_searchLimit));
    SetDlgItemText(IDC_LOGIC_PLC_CURRENT, Format(Tr6(kPlcCurrent).c_str(), g_activePlc + 1));
    if (g_projectTransferActive || FactoryStepActive()) {
        AutomationTick();
    } else {
        InteractiveTick();
        if (m_closing) {
            m_busy = 0;
            return;
        }
    }
    if (const auto read = BehaviourOf(m_view.block.type).panelRead)
        if (!IsEnded()) m_view = read(std::move(m_view), PanelMoment::TimerTick);
    OnPaint();
    CDialog::OnTimer(idEvent);
    m_busy = 0;
}

void CLogic::InteractiveTick() {
    if (m_firstTickDone && !m_onLine) return;
    m_firstTickDone = 1;
    if (!commFail) {
        if (m_onLine) ReadBlock();
        return;
    }
    if (!m_closing) {
        m_closing = 1;
        AfxMessageBox(kCommFailText, MB_ICONINFORMATION);
    }
    EndDialog(IDCANCEL);
}

void CLogic::AutomationTick() {
    if (m_automationDone) return;
    if (g_factoryTestMode == 1 || g_emulatorMode == 1) m_automationTicks = kTicksBeforeAutomation;
    SetDlgItemText(IDC_LOGIC_STATUS,
                   Format("g_autoSave :: %d ::", kTicksBeforeAutomation - m_automationTicks));
    if (g_commandLineMode) ConsoleWrite("Wait,");
    if (++m_automationTicks <= kTicksBeforeAutomation) return;
    m_automationDone = 1;
    m_stopAtFirstEnd = g_stopAtFirstEnd;
    UpdateData(FALSE);
    if (FactoryStepActive()) {
        RunFactoryStep();
        return;
    }
    if (g_projectRestore)
        RunProjectRestore();
    else
        RunProjectSave();
    EndDialog(IDCANCEL);
}

void CLogic::RunProjectSave() {
    for (int plc = 0; plc < kPlcCount; ++plc) {
        if (!g_plcTransferSelect[static_cast<std::size_t>(plc)]) continue;
        g_activePlc = plc;
        UpdateData(FALSE);
        BeginTransferRecord();
        BackupLogicToDisk();
        EndTransferRecord();
        if (g_documentOnSave) GenerateDocumentation();
    }
}

void CLogic::RunProjectRestore() {
    for (int plc = 0; plc < kPlcCount; ++plc) {
        const std::size_t p = static_cast<std::size_t>(plc);
        if (!g_plcTransferSelect[p]) continue;
        g_activePlc = plc;
        UpdateData(FALSE);
        if (!g_plcLoadFlags[p]) continue;
        BeginTransferRecord();
        RestoreLogicFromDisk();
        EndTransferRecord();
    }
    g_activePlc = 0;
    UpdateData(FALSE);
}

// Steps 4 and 8 of the factory test; any other step leaves the editor open.
void CLogic::RunFactoryStep() {
    if (g_factoryTestStep == kFactoryRestoreStep) {
        AfxMessageBox(kFactoryRestoreFirst);
        RestoreLogicFromDisk();
        AfxMessageBox(kFactoryRestoreDone);
        EndDialog(IDCANCEL);
    } else if (g_factoryTestStep == kFactoryEraseStep) {
        AfxMessageBox(kFactoryClearBlocks);
        EraseBlockGroup();
        EndDialog(IDCANCEL);
    }
}

// The panel's registers, once per block shown: operand 3's point + 0 (the stage
// count), + 2 and + 3 (the stage and alarm timers), + 4 (the set point) and + 5
// (the proportional band); + 1, the leader, is the tick's own read. A failed
// read leaves its own value 0, never the one read before it. While another
// transaction runs (a pass nested in a refresh) nothing is read and the next
// pass tries again.
