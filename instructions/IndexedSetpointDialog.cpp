/*
 * Runs the life of a stager dialog around hooks its derived class supplies. OpenWithSetpoints
 * loads the record and reads the registers, or falls back to defaults; edits and list changes then
 * go through UpdateInstructionSummary to the derived CheckAndSummarize. OnAccept repeats those
 * checks, writes the registers and last fills g_instructionExchange, so a failed register write
 * leaves the record as it was. m_registers carries the setpoints between the read, the derived
 * class and the write.
 */
#include "instructions/IndexedSetpointDialog.h"

#include <algorithm>

#include "device/InstructionExchange.h"
#include "link/Tables.h"
#include "platform/ui/WaitCursor.h"
#include "resources/celmora/InstructionTemplates.h"
#include "resources/celmora/StagerTemplates.h"

const char* const kSetpointKindText =
    "Setpoints must be stored in either ADF, ADI or ADB EEPROM registers to be persistent";
const char* const kSetpointRangeText = "The ten indexed setpoints must lie between registers 1 and 100";
const char* const kStagerResultText = "The result of the stager should be stored on a RES_FLT register";
const char* const kStagerTimerText = "Timer range must be between 1 and 16";
const char* const kEnableRegistersText =
    "ADB to store enable bit for each main stage range must be between 1 and 100 or ZERO to disable enable "
    "function";
const char* const kLeaderRangeText = "Leader must be less or equal than the number of stages";

bool HoldsSetpoints(int kind) {
    return kind == kObjADF || kind == kObjADI || kind == kObjADB;
}

std::string SetpointKindName(int kind) {
    switch (kind) {
    case kObjADF:
        return "ADF";
    case kObjADI:
        return "ADI";
    case kObjADB:
        return "ADB";
    default:
        return "NULL";
    }
}

CIndexedSetpointDialog::CIndexedSetpointDialog(UINT templateId, UINT setpoints, UINT lastFirstSetpoint,
                                               CWnd* parent)
    : CDialog(templateId, parent), m_setpoints(setpoints), m_lastFirstSetpoint(lastFirstSetpoint) {
    ON_BN_CLICKED(IDC_INSTR_ACCEPT, &CIndexedSetpointDialog::OnAccept);
    ON_BN_CLICKED(IDC_INSTR_LABELS, &CIndexedSetpointDialog::OpenLabelsEditor);
    ON_BN_CLICKED(IDC_STAGER_DEFAULTS, &CIndexedSetpointDialog::OnDefaults);
    ON_BN_CLICKED(IDC_STAGER_UPDATE, &CIndexedSetpointDialog::OnUpdate);
    for (int id : std::initializer_list<int>{IDC_INSTR_NUMBER1, IDC_INSTR_NUMBER2, IDC_INSTR_NUMBER3,
                                             IDC_INSTR_NUMBER4, IDC_STAGER_TIMER, IDC_STAGER_MAIN_STAGES,
                                             IDC_STAGER_SUB_STAGES, IDC_STAGER_ENABLE})
        ON_EN_KILLFOCUS(id, &CIndexedSetpointDialog::OnUpdate);
    for (int id : std::initializer_list<int>{IDC_INSTR_KIND2, IDC_INSTR_KIND3})
        ON_CBN_SELCHANGE(id, &CIndexedSetpointDialog::OnUpdate);
}

void CIndexedSetpointDialog::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    ExchangeOperands(pDX, m_kind, m_number);
    DDX_Text(pDX, IDC_INSTR_RESULT, m_count);
    DDV_MinMaxUInt(pDX, m_count, 1, 10);
}

// Register numbers are one-based and objects zero-based: with operand 3 at ADF-5, setpoint 2 is
// object 6. m_lastFirstSetpoint is the highest start accepted; a run of ten that must end by 100,
// for example, can start no later than 91. k itself is not tested.
int CIndexedSetpointDialog::SetpointObject(UINT k) const {
    if (!HoldsSetpoints(m_kind[2]) || m_number[2] < 1 || m_number[2] > m_lastFirstSetpoint) return -1;
    return static_cast<int>(m_number[2] - 1 + k);
}

void CIndexedSetpointDialog::OpenWithSetpoints() {
    CWaitCursor wait;
    for (int k = 0; k < 4; ++k)
        FillKindList(*this, IDC_INSTR_KIND1 + 2 * k);
    m_type = g_instructionExchange.type;
    LoadOperands(m_kind, m_number);
    ShowDualCoreNote(*this, IDC_INSTR_DUAL_CORE);
    // Replaces whatever count the record's p9 held; OnAccept stores m_count there.
    m_count = m_setpoints;
    if (SetpointObject(0) >= 0) {
        m_registers.ReadAll();
        // Runs after ReadAll so that a derived dialog can take its values from m_registers before
        // the fields are filled.
        AfterRead();
        UpdateData(FALSE);
    } else {
        AfxMessageBox("Incorrect indexes, setting default values!");
        SetDefaultValues();
    }
    UpdateData(FALSE);
    UpdateInstructionSummary();
}

void CIndexedSetpointDialog::OpenLabelsEditor() {
    ::OpenLabelsEditor();
}

void CIndexedSetpointDialog::OnUpdate() {
    UpdateInstructionSummary();
}

void CIndexedSetpointDialog::OnDefaults() {
    SetDefaultValues();
}

// Also returns true when the fields can't be read or a check is already running, so OnAccept stays
// open in both cases.
bool CIndexedSetpointDialog::UpdateInstructionSummary() {
    // A message box takes the focus from the field, whose loss of focus checks again.
    if (m_checking) return true;
    if (!UpdateData(TRUE)) return true;
    m_checking = true;
    const bool error = CheckAndSummarize();
    m_checking = false;
    return error;
}

void CIndexedSetpointDialog::OnAccept() {
    if (!UpdateData(TRUE) || UpdateInstructionSummary()) return;
    const std::vector<OperandArray> arrays = Arrays();
    if (!CheckOperandRanges(m_kind, m_number, arrays, RaisedWhileExpanded())) return;
    {
        // The inner block ends the wait cursor before the dialog closes.
        CWaitCursor wait;
        BeforeWrite();
        // A failed write returns with the dialog still open and g_instructionAccepted untouched,
        // so the user can try again.
        if (!m_registers.WriteAll(*this)) return;
    }
    g_instructionExchange.type = m_type;
    StoreOperands(m_kind, m_number);
    g_instructionExchange.p9 = static_cast<int>(m_count);
    g_instructionAccepted = 1;
    EndDialog(IDOK);
}
