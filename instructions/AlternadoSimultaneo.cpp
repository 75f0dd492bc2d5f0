/*
 * Edits an instruction that alternates or parallels 2 to 8 stages, whose settings live in six
 * consecutive controller registers. On opening, the operands and option bits come from
 * g_instructionExchange and the remaining values are read from the registers. While the user
 * edits, ShowStageLayout takes the controls into the members and has AlterStageLayout work out the
 * texts. OnAccept checks the operands, writes the registers and, once that has succeeded, stores
 * the instruction back in the exchange record. The first register follows operand 3, so its kind
 * and number must be right before registers are read or written.
 */
#include "instructions/AlternadoSimultaneo.h"

#include <algorithm>

#include "device/InstructionExchange.h"
#include "device/LogicBlock.h"
#include "device/OperandKinds.h"
#include "device/PortReport.h"
#include "link/CommPort.h"
#include "link/Points.h"
#include "link/Tables.h"
#include "platform/io/Encoding.h"
#include "platform/io/TextFile.h"
#include "resources/celmora/InstructionTemplates.h"
#include "resources/celmora/StagerTemplates.h"
#include "state/RunMode.h"
#include "state/Settings.h"

namespace {

constexpr int kMinStages = 2;
constexpr int kMaxStages = 8;
constexpr UINT kLastRegisterIndex = 94; // r .. r+5 inside 1..100

// Position 0 stands for kMinStages, so the list index plus 2 is the stage count. The entries must
// keep step with kMinStages and kMaxStages.
const char* const kStageCounts[] = {"2", "3", "4", "5", "6", "7", "8"};

const Texts6 kFeedbackText = {W("Retroalimentación"),   "Feedback",
                              "Signal de retour",       W("Rückkopplung"),
                              "Segnale di retroazione", "Terugkoppelsignaal"};
const Texts6 kEnableText = {"Habilitar externo", "External enable",      "Autorisation externe",
                            "Externe Freigabe",  "Abilitazione esterna", "Extern vrijgavesignaal"};
const Texts6 kNoInputsText = {
    W("Sin retroalimentación ni habilitar externo"), "No external feedback or enable",
    W("Aucune rétroaction ou externe permettent"),   W("Keine Rückmeldung oder externe Freigabe"),
    "Nessun feedback o esterno consentono",          "Geen feedback of extern in te schakelen"};
const Texts6 kOutputsText = {"Salida de etapas", "Stage outputs",     W("Sorties d'étape"),
                             W("Stufeausgänge"), "Uscite di livello", "Output controle stappen"};
const Texts6 kRegistersText = {"Variables guardadas en",     "Variables saved in",
                               W("Variables stockées dans"), "Variablen gespeichert in",
                               "Variabili memorizzate in",   "Variabelen opgeslagen in"};
const Texts6 kTimerNoteText = {"Nota: No olvide dar de alta los timers.",
                               "Note: Do not forget to set up the timers.",
                               "Note: Ne pas oublier d'enregistrer les compteurs.",
                               "Hinweis: Vergessen Sie nicht, die Zeitgeber zu registrieren.",
                               "Nota: Non dimenticare di registrare i timer.",
                               "Let op: Vergeet niet om de timers te registreren."};
const Texts6 kUnusedText = {"NoUsado", "Unused", W("Inutilisé"), "Unbenutzt", "NonUato", "Ongebruikt"};

const char* const kOutputKindsText = "BO-1..60\nRES_BIT-1..255.";
const char* const kRegisterKindsText = "ADF-1..100\nADI-1..100\nADB-1..100";

bool DrivesStages(int kind) {
    return kind == kObjBO || kind == kObjResBit;
}

bool HoldsRegisters(int kind) {
    return kind == kObjADF || kind == kObjADI || kind == kObjADB;
}

} // namespace

// Builds the dialog's texts from its arguments alone and touches no control. Operand 1 is the
// first input, operand 2 the first output and operand 3 the first register.
AlterStageTexts AlterStageLayout(const OperandKinds4& kinds, const OperandNumbers4& numbers, int options,
                                 int stages, int language) {
    const auto prefix = [language](int kind) { return std::string(DocKindName(kind, language)); };
    const auto text = [language](const Texts6& texts) { return Tr6(texts, language).c_str(); };
    // The ranges include both ends, so the last point is the first plus stages - 1. With 4 stages
    // and first input 5, feedback takes 5..8 and enable follows at 9..12; if just one of them is
    // chosen, it takes 5..8.
    const int s = stages - 1;
    const int i = static_cast<int>(numbers[0]);
    const int q = static_cast<int>(numbers[1]);
    const int r = static_cast<int>(numbers[2]);
    const std::string k1 = prefix(kinds[0]);
    const std::string k3 = prefix(kinds[2]);
    const bool feedback = (options & kAlterFeedback) != 0;
    const bool enable = (options & kAlterEnable) != 0;
    const bool paralleling = (options & kAlterParalleling) != 0;
    const bool analog = (options & kAlterAnalog) != 0;

    AlterStageTexts t;
    t.inputsUsed = feedback || enable;
    if (feedback && enable)
        t.inputs = Format("%s-%d..%d %s, %s-%d..%d %s", k1.c_str(), i, i + s, text(kFeedbackText), k1.c_str(),
                          i + s + 1, i + 2 * s + 1, text(kEnableText));
    else if (t.inputsUsed)
        t.inputs = Format("%s-%d..%d %s", k1.c_str(), i, i + s, text(feedback ? kFeedbackText : kEnableText));
    else
        t.inputs = text(kNoInputsText);
    t.outputs = Format("%s-%d..%d %s", prefix(kinds[1]).c_str(), q, q + s, text(kOutputsText));
    // The reminder to set up timers appears with paralleling or feedback, the two options that
    // bring a timer register into use below.
    if (!paralleling && !feedback)
        t.registers = Format("%s %s-%d..%d", text(kRegistersText), k3.c_str(), r, r + 5);
    else
        t.registers =
            Format("%s %s-%d..%d\n%s", text(kRegistersText), k3.c_str(), r, r + 5, text(kTimerNoteText));
    // In register order: stage count, leader, next-stage timer, alarm timer, set point, band. An
    // unused register keeps its place, so with first register 10 and just analog chosen the set
    // point is still register 14.
    const bool used[6] = {true, true, paralleling, feedback, analog, analog};
    for (int k = 0; k < 6; ++k)
        t.labels[static_cast<std::size_t>(k)] =
            used[k] ? Format("%s-%d", k3.c_str(), r + k) : text(kUnusedText);
    return t;
}

// Connects the controls to their handlers and ties the six registers to members. The order of the
// offsets 0 to 5 must match the labels in AlterStageLayout, or a value would be shown under
// another register's number.
CAlternadoSimultaneo::CAlternadoSimultaneo(CWnd* parent) : CInstructionDialog(IDD_ALTER_PARALL, parent) {
    ON_CBN_SELCHANGE(IDC_ALT_STAGES, &CAlternadoSimultaneo::ShowStageLayout);
    for (int id : std::initializer_list<int>{IDC_ALT_ALTERNATE, IDC_ALT_PARALLELING, IDC_ALT_FEEDBACK,
                                             IDC_ALT_ENABLE, IDC_ALT_ANALOG})
        ON_BN_CLICKED(id, &CAlternadoSimultaneo::OnOptionChange);
    ON_CBN_SELCHANGE(IDC_INSTR_KIND1, &CAlternadoSimultaneo::OnOptionChange);
    ON_EN_KILLFOCUS(IDC_INSTR_NUMBER2, &CAlternadoSimultaneo::OnOptionChange);
    ON_EN_KILLFOCUS(IDC_INSTR_NUMBER3, &CAlternadoSimultaneo::OnOptionChange);
    ON_CBN_SELCHANGE(IDC_INSTR_KIND2, &CAlternadoSimultaneo::OnOutputKindChange);
    ON_CBN_SELCHANGE(IDC_INSTR_KIND3, &CAlternadoSimultaneo::OnRegisterKindChange);
    // Gives a function rather than a fixed register, so kind and number are looked up when it is
    // called and follow what the user has since chosen. The offset k is captured by value because
    // the outer call has ended by then.
    const auto object = [this](int k) {
        return [this, k] { return RegisterObject{m_kind[2], RegisterNumber(k)}; };
    };
    m_registers.Add(object(0), m_stages, kMinStages, kMaxStages);
    m_registers.Add(object(1), m_leader);
    m_registers.Add(object(2), m_nextTimer);
    m_registers.Add(object(3), m_alarmTimer);
    // Set point and band are signed: read truncated toward zero.
    m_registers.Add(
        object(4), [this] { return static_cast<float>(m_setPoint); },
        [this](float v) { m_setPoint = TruncateToInt(v); });
    m_registers.Add(
        object(5), [this] { return static_cast<float>(m_propBand); },
        [this](float v) { m_propBand = TruncateToInt(v); });
}

// Moves values between controls and members, each range check directly after the field it checks.
// A value out of range makes UpdateData(TRUE) return false, and the handlers then stop without
// acting on it.
void CAlternadoSimultaneo::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_CBIndex(pDX, IDC_INSTR_TYPE, m_type);
    ExchangeOperands(pDX, m_kind, m_number, 0b0100);
    DDV_MinMaxUInt(pDX, m_number[2], 1, kLastRegisterIndex);
    // A radio group yields the position of the chosen button, 0 or 1 for these pairs, which
    // Options multiplies straight into a bit.
    DDX_Radio(pDX, IDC_ALT_ALTERNATE, m_paralleling);
    DDX_Radio(pDX, IDC_ALT_UP, m_down);
    DDX_Check(pDX, IDC_ALT_FEEDBACK, m_feedback);
    DDX_Check(pDX, IDC_ALT_ENABLE, m_enable);
    DDX_Check(pDX, IDC_ALT_ANALOG, m_analog);
    DDX_CBIndex(pDX, IDC_ALT_STAGES, m_stageIndex);
    DDX_Text(pDX, IDC_ALT_LEADER, m_leader);
    // The limit here is the largest stage count, not the chosen one; OnAccept deals with a leader
    // beyond the chosen count.
    DDV_MinMaxUInt(pDX, m_leader, 1, kMaxStages);
    DDX_Text(pDX, IDC_ALT_NEXT_TIMER, m_nextTimer);
    DDV_MinMaxUInt(pDX, m_nextTimer, 1, 16);
    DDX_Text(pDX, IDC_ALT_ALARM_TIMER, m_alarmTimer);
    DDV_MinMaxUInt(pDX, m_alarmTimer, 1, 16);
    DDX_Text(pDX, IDC_ALT_SET_POINT, m_setPoint);
    DDV_MinMaxInt(pDX, m_setPoint, -9999, 9999);
    DDX_Text(pDX, IDC_ALT_PROP_BAND, m_propBand);
    DDV_MinMaxInt(pDX, m_propBand, -9999, 9999);
}

bool CAlternadoSimultaneo::EditsType(int type) const {
    return type == kTypeAlterParall;
}

// Turns the one-based operand number into a zero-based register number: operand 10 with k = 2
// gives 11. Without a register kind or a number of at least 1 there is no such register, and the
// result is -1.
int CAlternadoSimultaneo::RegisterNumber(int k) const {
    if (!HoldsRegisters(m_kind[2]) || m_number[2] < 1) return -1;
    return static_cast<int>(m_number[2]) - 1 + k;
}

// Packs the five choices into the p9 value that OnInitDialog unpacks. Each member must be 0 or 1,
// or its product would spill into other bits.
int CAlternadoSimultaneo::Options() const {
    return m_paralleling * kAlterParalleling + m_down * kAlterDown + m_feedback * kAlterFeedback +
           m_enable * kAlterEnable + m_analog * kAlterAnalog;
}

BOOL CAlternadoSimultaneo::OnInitDialog() {
    CDialog::OnInitDialog();
    FillTypeList(*this);
    for (int k = 0; k < 4; ++k)
        FillKindList(*this, IDC_INSTR_KIND1 + 2 * k);
    FillList(*this, IDC_ALT_STAGES, kStageCounts);
    const InstructionExchangeRecord& r = g_instructionExchange;
    m_type = r.type;
    LoadOperands(m_kind, m_number);
    const int options = r.p9;
    m_paralleling = (options & kAlterParalleling) ? 1 : 0;
    m_down = (options & kAlterDown) ? 1 : 0;
    m_feedback = (options & kAlterFeedback) ? 1 : 0;
    m_enable = (options & kAlterEnable) ? 1 : 0;
    m_analog = (options & kAlterAnalog) ? 1 : 0;
    // A missing input kind becomes BI before the controls are first filled, so the list does not
    // open on kObjNone.
    if (m_kind[0] == kObjNone) m_kind[0] = kObjBI;
    // Shows the operands and options before the registers are read; the second call below then
    // adds what the registers held.
    UpdateData(FALSE);
    if (HoldsRegisters(m_kind[2])) {
        // Remembered so that the port is closed below only if it was opened here.
        const bool opened = OpenCommPort(g_portName, 1) == 0;
        m_registers.ReadAll(); // without the port every read fails and is said
        // Back from stage count to list index: 5 stages select position 3.
        m_stageIndex = static_cast<int>(m_stages) - kMinStages;
        UpdateData(FALSE);
        if (opened) OpenCommPort(g_portName, 0);
    } else if (m_kind[2] == kObjNone) {
        // Reached when operand 3 has no kind at all, so there are no registers to read. Some other
        // kind that cannot hold registers takes neither branch: it stays as loaded and OnAccept
        // refuses it.
        AfxMessageBox("Incorrect indexes, setting default values!");
        m_kind = {kObjBI, kObjBO, kObjADF, kObjAI};
        m_number = {1, 1, 1, 1};
        m_nextTimer = 1;
        m_alarmTimer = 1;
        m_leader = 1;
        UpdateData(FALSE);
    }
    // Taken after the registers were read, since the stage count comes from there. OnAccept
    // compares against these two to decide on its reset advice.
    m_openedParalleling = m_paralleling;
    m_openedStageIndex = m_stageIndex;
    ShowStageLayout();
    return TRUE;
}

// Reads the controls, then redraws the texts and enables the fields the chosen options use. If a
// field fails its check, the previous layout stays on screen.
void CAlternadoSimultaneo::ShowStageLayout() {
    if (!UpdateData(TRUE)) return;
    const AlterStageTexts t =
        AlterStageLayout(m_kind, m_number, Options(), m_stageIndex + kMinStages, g_language);
    // With neither feedback nor enable the instruction has no inputs, so operand 1 is locked.
    EnableControl(*this, IDC_INSTR_KIND1, t.inputsUsed);
    EnableControl(*this, IDC_INSTR_NUMBER1, t.inputsUsed);
    SetDlgItemText(IDC_ALT_INPUTS_TEXT, t.inputs);
    SetDlgItemText(IDC_ALT_OUTPUTS_TEXT, t.outputs);
    // These four follow the same options as the used table in AlterStageLayout, so a field is open
    // exactly when its label names a register.
    EnableControl(*this, IDC_ALT_NEXT_TIMER, m_paralleling != 0);
    EnableControl(*this, IDC_ALT_ALARM_TIMER, m_feedback != 0);
    EnableControl(*this, IDC_ALT_SET_POINT, m_analog != 0);
    EnableControl(*this, IDC_ALT_PROP_BAND, m_analog != 0);
    SetDlgItemText(IDC_ALT_REGISTERS_TEXT, t.registers);
    for (int k = 0; k < 6; ++k)
        SetDlgItemText(IDC_ALT_REGISTER_LABEL1 + k, t.labels[static_cast<std::size_t>(k)]);
}

void CAlternadoSimultaneo::OnOptionChange() {
    if (UpdateData(TRUE)) ShowStageLayout();
}

// A kind that cannot drive stages brings up the allowed list and leaves the old texts. The choice
// itself is not undone, which is why OnAccept tests it again.
void CAlternadoSimultaneo::OnOutputKindChange() {
    if (!UpdateData(TRUE)) return;
    if (DrivesStages(m_kind[1]))
        ShowStageLayout();
    else
        AfxMessageBox(std::string("Allowed types for this operand:\n").append(kOutputKindsText));
}

// Works as for the output kind. The new kind also changes where RegisterNumber points, but nothing
// is read from the new registers here: the values on screen stay and are written there on accept.
void CAlternadoSimultaneo::OnRegisterKindChange() {
    if (!UpdateData(TRUE)) return;
    if (HoldsRegisters(m_kind[2]))
        ShowStageLayout();
    else
        AfxMessageBox(std::string("Allowed types for this operand:\n").append(kRegisterKindsText));
}

// Sends the default OK through the same checks and register writes, instead of letting the base
// class close the dialog.
void CAlternadoSimultaneo::OnOK() {
    OnAccept();
}

// Runs the checks that need no controller first and opens the port after them. A failed check or
// write leaves the dialog open for another try, while a port that cannot be opened ends it as
// cancelled.
void CAlternadoSimultaneo::OnAccept() {
    if (!UpdateData(TRUE)) return;
    if (!DrivesStages(m_kind[1])) {
        AfxMessageBox(std::string("Allowed types for this operand-2:\n").append(kOutputKindsText));
        return;
    }
    if (!HoldsRegisters(m_kind[2])) {
        AfxMessageBox(std::string("Allowed types for this operand-3:\n").append(kRegisterKindsText));
        return;
    }
    const UINT stages = static_cast<UINT>(m_stageIndex + kMinStages);
    // Each entry is an operand and how many consecutive points it takes. With 4 stages operand 2
    // takes 4 outputs, and operand 1 takes 4 inputs for feedback or enable alone and 8 for both.
    // The entry for operand 1 is left out when no inputs are used.
    std::vector<OperandArray> arrays = {{2, stages}};
    if (m_feedback != 0 || m_enable != 0)
        arrays.push_back({1, m_feedback != 0 && m_enable != 0 ? 2 * stages : stages});
    if (!CheckOperandRanges(m_kind, m_number, arrays, {})) return;
    if (!OpenPortOrReport()) {
        EndDialog(IDCANCEL);
        return;
    }
    // The register list works on m_stages, not on the list index, so the count has to be copied
    // before WriteAll.
    m_stages = stages;
    // A leader beyond the chosen count would name a stage that does not exist: leader 6 with 4
    // stages becomes 1. This too must come before the write.
    if (m_leader > stages) m_leader = 1;
    const bool written = m_registers.WriteAll(*this);
    // Closed before the result is looked at, so a failed write does not leave the port open.
    OpenCommPort(g_portName, 0);
    if (!written) return;
    // Turning feedback, enable or analog on or off does not bring up this advice; a different mode
    // or stage count does.
    if (m_paralleling != m_openedParalleling || m_stageIndex != m_openedStageIndex)
        AfxMessageBox(
            "ATTENTION: You have changed the operating mode or number of stages of the alternating and "
            "parallel module, it is recommended to resetthe controllerso that the module operates "
            "correctly.");
    // The exchange record is changed only from here on, so a cancelled or failed edit leaves the
    // instruction as it was. The accepted flag is set once the record is complete.
    InstructionExchangeRecord& r = g_instructionExchange;
    r.type = m_type;
    StoreOperands(m_kind, m_number);
    r.p9 = Options();
    g_instructionAccepted = 1;
    EndDialog(IDOK);
}
