/*
 * Edits the type and calibration value of a controller's analog inputs one at a time, together
 * with the integration time, the 1 kOhm constant and the two NTC curves. UpdateData moves values
 * between controls and members while the link calls work on the members, so a changed member must
 * be shown with UpdateData(FALSE) before a method that begins with UpdateData(TRUE) runs. Flags
 * beside the members tell whether a value is known, and writes skip unknown ones. Saving to disk
 * and the printed listing walk through the inputs with ShowAndReadInput, and the codec turns
 * records into text lines and back. A timer shows the present value and also starts project
 * transfers and factory steps.
 */
#include "views/CalibAI.h"

#include <algorithm>
#include <bit>
#include <cstdint>

#include "device/DeviceTexts.h"
#include "device/ExternalPrograms.h"
#include "device/FactoryTest.h"
#include "device/ReportWriter.h"
#include "device/VersionID.h"
#include "link/Frame.h"
#include "link/LinkState.h"
#include "link/Points.h"
#include "link/SendAndWait.h"
#include "link/Status.h"
#include "link/Tables.h"
#include "platform/io/Clock.h"
#include "platform/io/Console.h"
#include "platform/io/TextFile.h"
#include "resources/celmora/MaintenanceTemplates.h"
#include "schedules/PointLabels.h"
#include "state/Identity.h"
#include "state/Project.h"
#include "state/RunMode.h"
#include "state/Settings.h"
#include "views/CalibAITables.h"
#include "views/DataRegisterEditor.h"

namespace {

constexpr UINT kTickMs = 500;
constexpr int kStatusPercentage = 55;
constexpr float kNewTypesFirmware = 3.08f; // input types 18..23, the NTC curves, no 1 kOhm constant
constexpr float kValueLimit = 9999;
constexpr float kResistorMinimum = 900;
constexpr float kResistorMaximum = 1100;
constexpr const char* kResistorDefault = "975";
constexpr const char* kListingFile = "CALIB_AI.TXT";
constexpr int kPresetUnits[5] = {0, 10, 25, 50, 100}; // "0 s." .. "20 s." in units of 200 ms
constexpr int kNtcReferenceLast = 8;
// Index 0 is curve A and index 1 curve B, here, in kDefaultCurve and in m_curves.
constexpr int kCurveAddress[2] = {kEepromNtcCurveA, kEepromNtcCurveB};
constexpr int kDefaultCurve[2] = {kDefaultCurveA, kDefaultCurveB};

// The factory test sets the integration time to 0 at step 7 and back at step 700.
constexpr int kFactoryZeroStep = 7;
constexpr int kFactoryRestoreStep = 700;
constexpr int kFactoryRestoredUnits = 10;

std::string LinkStateText() {
    const int state = g_deviceOpenedAndOnLine;
    if (state >= 0 && state <= 2) return Format("\n    =>g_deviceOpenedAndOnLine == %d\n", state);
    return "\n    =>g_deviceOpenedAndOnLine == ?\n";
}

// Gives the bytes least significant first, the order DecodeNtcCurve reads: 1.0f has the bits
// 0x3F800000 and becomes 00 00 80 3F.
std::array<std::uint8_t, 4> FloatBytes(float value) {
    const auto bits = std::bit_cast<std::uint32_t>(value);
    return {static_cast<std::uint8_t>(bits), static_cast<std::uint8_t>(bits >> 8),
            static_cast<std::uint8_t>(bits >> 16), static_cast<std::uint8_t>(bits >> 24)};
}

// Yields null when the control is missing or is no combo box, so callers test the result before
// using it.
CComboBox* Combo(CDialog& dialog, int id) {
    return dynamic_cast<CComboBox*>(dialog.GetDlgItem(id));
}

} // namespace

// --- record formats ---

std::array<float, 3> DecodeNtcCurve(const std::string& reply, int firstByte) {
    // Constant k occupies four reply bytes from firstByte + 4 * k, lowest byte first. With
    // firstByte 1 the constants lie at 1..4, 5..8 and 9..12, so the reply needs 13 bytes; the
    // caller must have checked that.
    std::array<float, 3> curve{};
    for (int k = 0; k < 3; ++k) {
        std::uint32_t bits = 0;
        // Going from the highest byte down lets each shift by 8 make room for the next lower one.
        for (int b = 3; b >= 0; --b)
            bits = bits << 8 |
                   static_cast<std::uint32_t>(HexToByte(ReplyByteOffset(firstByte + 4 * k + b), reply));
        curve[static_cast<std::size_t>(k)] = std::bit_cast<float>(bits);
    }
    return curve;
}

namespace {

constexpr const char* kCalibRestoreTag = "CalibAI";
const Texts6 kCalibReadFailure = {"Error reading CALIB_AI.INI", "Error reading CALIB_AI.INI",
                                  "Error reading CALIB_AI.INI", "Error reading CALIB_AI.INI",
                                  "Error reading CALIB_AI.INI", "Error reading CALIB_AI.INI"};

// The codec counts inputs from zero and the file from one: index 0 is "CALIB_AI 001".
std::string CalibName(int index) {
    return Format("CALIB_AI %03d", index + 1);
}

// A record is six bytes, the type as a word in bytes 0..1 and the value as a float in bytes 2..5.
// CalibValueOf and CalibRecordOf depend on the same layout.
int CalibTypeOf(std::span<const std::uint8_t> record) {
    return TruncateToInt(RegisterValueOfBytes(RegisterWidth::Word, record.first(2)));
}

float CalibValueOf(std::span<const std::uint8_t> record) {
    return RegisterValueOfBytes(RegisterWidth::Float, record.subspan(2, 4));
}

SectionBytes CalibRecordOf(int type, float value) {
    SectionBytes record = RegisterBytes(RegisterWidth::Word, static_cast<float>(type));
    const SectionBytes valueBytes = RegisterBytes(RegisterWidth::Float, value);
    record.insert(record.end(), valueBytes.begin(), valueBytes.end());
    return record;
}

// The order heading, type, value is what CalibRecordOfLines expects when it takes the type from
// lines[1] and the value from lines[2].
std::vector<std::string> CalibRecordLines(int index, std::span<const std::uint8_t> record) {
    return {CalibRecordLine(index + 1), Format("%d", CalibTypeOf(record)), FloatLine(CalibValueOf(record))};
}

// The type is limited to what the record's word can hold, not to the known input types, so a code
// of kInputTypeCount or more still parses. If both lines are bad, the fault names the type. A
// faulty record carries no bytes.
RecordFromLines CalibRecordOfLines(int, std::span<const std::string> lines) {
    RecordFromLines record;
    const std::optional<long> type = ScanInteger(lines[1]);
    const std::optional<float> value = ScanFloat(lines[2]);
    if (!type || *type < 0 || *type > 0xFFFF)
        record.fault = "its type is no number in 0..65535";
    else if (!value)
        record.fault = "its value is no number";
    else
        record.bytes = CalibRecordOf(static_cast<int>(*type), *value);
    return record;
}

// Codes from kInputTypeCount up have no entry in the type list, and that marks the input as
// unused.
bool CalibRecordUnused(int, std::span<const std::uint8_t> record) {
    return CalibTypeOf(record) >= kInputTypeCount;
}

} // namespace

const SectionCodec kCalibCodec = {
    "CALIB_AI.INI",   "[INICIO CALIB_AI]", kCalibInputs,      3, true, CalibName,
    CalibRecordLines, CalibRecordOfLines,  CalibRecordUnused,
};

// --- construction and initialisation ---

CCalibAI::CCalibAI(CWnd*) : CDeviceDialog(IDD_CALIB_AI, kCalibCodec) {
    MapStandardButtons(IDC_CALIB_READ, IDC_CALIB_SAVE_CHANGES, IDC_CALIB_SAVE_TO_DISK,
                       IDC_CALIB_RESTORE_FROM_DISK);
    UseSectionFileTexts({&kTextOverwrite, &kTextWriteDisc, nullptr, &kCalibReadFailure});
    ON_BN_CLICKED(IDC_CALIB_PREVIOUS, &CCalibAI::OnPrevious);
    ON_BN_CLICKED(IDC_CALIB_NEXT, &CCalibAI::OnNext);
    ON_CBN_SELCHANGE(IDC_CALIB_TYPE, &CCalibAI::OnTypeChanged);
    ON_BN_CLICKED(IDC_CALIB_DOCUMENT, &CCalibAI::DocumentCalibration);
    ON_BN_CLICKED(IDC_CALIB_INTEGRATION_CHANGE, &CCalibAI::OnChangeIntegration);
    // The five preset buttons share one handler, which needs their ids to be consecutive and in
    // the order of kPresetUnits.
    ON_COMMAND_RANGE(IDC_CALIB_PRESET_FIRST, IDC_CALIB_PRESET_FIRST + 4, &CCalibAI::OnPreset);
    ON_BN_CLICKED(IDC_CALIB_INTEGRATION_HELP, &CCalibAI::ShowIntegrationHelp);
    ON_BN_CLICKED(IDC_CALIB_1K_READ, &CCalibAI::ReadResistorCalibration);
    ON_BN_CLICKED(IDC_CALIB_1K_WRITE, &CCalibAI::WriteResistorCalibration);
    ON_BN_CLICKED(IDC_CALIB_1K_DEFAULT, &CCalibAI::SetDefaultResistorCalibration);
    ON_CBN_SELCHANGE(IDC_CALIB_NTC_TYPE_A, &CCalibAI::ApplyNtcTypeA);
    ON_CBN_SELCHANGE(IDC_CALIB_NTC_TYPE_B, &CCalibAI::ApplyNtcTypeB);
    ON_CBN_SELCHANGE(IDC_CALIB_NTC_REFERENCE, &CCalibAI::OnReferenceChanged);
    ON_BN_CLICKED(IDC_CALIB_NTC_WRITE, &CCalibAI::WriteNtcConstants);
    ON_BN_CLICKED(IDC_CALIB_NTC_DEFAULT, &CCalibAI::SetDefaultNtcCurves);
    ON_BN_CLICKED(IDC_CALIB_NTC_HELP, &CCalibAI::ShowNtcHelp);
    ON_BN_CLICKED(IDC_CALIB_CT_CALCULATE, &CCalibAI::CalculateCtMultiplier);
    ON_NOTIFY(NM_CLICK, IDC_CALIB_URL1, &CCalibAI::OnLink);
    ON_NOTIFY(NM_CLICK, IDC_CALIB_URL2, &CCalibAI::OnLink);
}

void CCalibAI::DoDataExchange(CDataExchange* pDX) {
    CDeviceDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_CALIB_INPUT, m_input);
    DDV_MinMaxUInt(pDX, m_input, 1, kCalibInputs);
    DDX_KnownText(pDX, IDC_CALIB_VALUE, m_value, m_valueKnown);
    // The range is checked only for a known value, so that a field left blank after a failed read
    // does not block the exchange of the other fields.
    if (m_valueKnown) DDV_MinMaxFloat(pDX, m_value, -kValueLimit, kValueLimit);
    DDX_CBIndex(pDX, IDC_CALIB_TYPE, m_type);
    DDX_CBIndex(pDX, IDC_CALIB_NTC_REFERENCE, m_ntcReference);
    DDX_KnownText(pDX, IDC_CALIB_INTEGRATION, m_integration, m_integrationKnown);
    // The limit is that of the single EEPROM byte the time is written to.
    if (m_integrationKnown) DDV_MinMaxUInt(pDX, m_integration, 0, 255);
    // No range check here: WriteResistorCalibration checks the constant itself, so an odd value
    // does not hinder the other commands.
    DDX_Text(pDX, IDC_CALIB_1K_VALUE, m_resistorCalibration);
    for (std::size_t k = 0; k < 3; ++k) {
        const int offset = static_cast<int>(k);
        DDX_KnownText(pDX, IDC_CALIB_NTC_A_FIRST + offset, m_curves[0][k], m_curvesKnown[0][k]);
        DDX_KnownText(pDX, IDC_CALIB_NTC_B_FIRST + offset, m_curves[1][k], m_curvesKnown[1][k]);
    }
    DDX_CBIndex(pDX, IDC_CALIB_NTC_TYPE_A, m_ntcTypeA);
    DDX_CBIndex(pDX, IDC_CALIB_NTC_TYPE_B, m_ntcTypeB);
    DDX_Text(pDX, IDC_CALIB_CT_PRIMARY, m_ctPrimary);
    DDX_Text(pDX, IDC_CALIB_CT_SECONDARY, m_ctSecondary);
}

BOOL CCalibAI::OnInitDialog() {
    // The lists are filled before the first exchange of data, because a selection index can only
    // be set for an entry that exists. Entries are added in code order, which makes the list index
    // equal to the input type code.
    if (CComboBox* types = Combo(*this, IDC_CALIB_TYPE))
        for (int code = 0; code < kInputTypeCount; ++code)
            types->AddString(InputTypeEntry(code));
    if (CComboBox* reference = Combo(*this, IDC_CALIB_NTC_REFERENCE)) {
        // "None" at index 0 puts UI-n at index n, so the index is also the reference byte kept in
        // the controller.
        reference->AddString("None");
        for (int ui = 1; ui <= kNtcReferenceLast; ++ui)
            reference->AddString(Format("UI-%d", ui));
    }
    for (int id : {IDC_CALIB_NTC_TYPE_A, IDC_CALIB_NTC_TYPE_B})
        if (CComboBox* presets = Combo(*this, id))
            for (int index = 0; index < kNtcTypeCount; ++index)
                presets->AddString(NtcTypeInfo(index).name);
    CDeviceDialog::OnInitDialog();
    Sleep(20);
    OpenForCommandLine("analog input calibration", kStatusPercentage);
    if (g_commandLineMode) ConsoleWrite(LinkStateText());
    Sleep(2 * 20);
    m_busy = 0;
    if (!OpenPort()) {
        // No tick would ever come to do a project transfer's work.
        if (InProjectTransfer()) AbandonProjectTransfer();
        return TRUE;
    }
    Report("=>ReadingAIcalibration...\n");
    ReadResistorCalibration();
    Report("=>ReadingAISteinharthart...\n");
    ReadNtcConstants();

    SetCaptions(kCalibTitle, {{IDC_CALIB_READ, &kCalibReadCaption},
                              {IDC_CALIB_SAVE_CHANGES, &kCaptionSaveChanges},
                              {IDC_CALIB_DOCUMENT, &kCalibDocumentCaption},
                              {IDC_CALIB_SAVE_TO_DISK, &kCaptionSaveToDisk},
                              {IDC_CALIB_RESTORE_FROM_DISK, &kCaptionRestoreFromDisk},
                              {IDC_CALIB_INTEGRATION_CHANGE, &kCalibIntegrationCaption},
                              {IDC_CALIB_TYPE_LABEL, &kCalibTypeCaption},
                              {IDC_CALIB_INPUT_LABEL, &kCalibInputCaption},
                              {IDC_CALIB_INTEGRATION_LABEL, &kCalibIntegrationLabelCaption},
                              {IDCANCEL, &kCalibCancelCaption}});
    // The firmware version decides which controls are offered: from 3.08 the 1 kOhm group
    // disappears, below it the NTC controls stay visible but disabled.
    if (g_firmwareVersion >= kNewTypesFirmware) {
        for (int id : {IDC_CALIB_1K_GROUP, IDC_CALIB_1K_VALUE, IDC_CALIB_1K_DEFAULT, IDC_CALIB_1K_READ,
                       IDC_CALIB_1K_WRITE})
            GetDlgItem(id)->ShowWindow(SW_HIDE);
    } else {
        for (int id : {IDC_CALIB_NTC_REFERENCE, IDC_CALIB_NTC_TYPE_A, IDC_CALIB_NTC_TYPE_B,
                       IDC_CALIB_NTC_DEFAULT, IDC_CALIB_NTC_WRITE})
            GetDlgItem(id)->EnableWindow(FALSE);
        for (int k = 0; k < 3; ++k) {
            GetDlgItem(IDC_CALIB_NTC_A_FIRST + k)->EnableWindow(FALSE);
            GetDlgItem(IDC_CALIB_NTC_B_FIRST + k)->EnableWindow(FALSE);
        }
    }

    // ReadFromDevice moves its own results to the controls. ReadIntegrationTime only sets members,
    // hence the UpdateData(FALSE) and ShowIntegrationTime after it.
    ReadFromDevice();
    ReadIntegrationTime();
    UpdateData(FALSE);
    ShowIntegrationTime();
    Sleep(200);
    // The timer starts last, after the initial reads, so no tick falls among them.
    StartTimer(kTickMs);
    return TRUE;
}

// --- the timer: project transfer, factory steps, the present value ---

void CCalibAI::OnTimer(UINT_PTR idEvent) {
    if (idEvent != 1) return;
    // While another operation holds the dialog busy, the tick sends nothing and just asks for the
    // next one, which keeps its queries out of that operation's exchanges.
    if (m_busy != 0) {
        RearmTimer(kTickMs);
        return;
    }
    Busy busy(*this);
    // A pending project transfer goes before the factory steps and the present value, and the tick
    // ends with it.
    if (TakeTransferTick()) {
        RunProjectTransfer();
        return;
    }
    if (g_factoryTestMode == 1 && g_factoryTestStep == kFactoryZeroStep) {
        RunFactoryStep(
            0, "FACTORY TEST:\n\nIntegration time auto set to ZERO now analog inputs can be checked.");
        return;
    }
    if (g_factoryTestMode == 1 && g_factoryTestStep == kFactoryRestoreStep) {
        RunFactoryStep(kFactoryRestoredUnits, "FACTORY TEST:\n\nIntegration time auto restored to 10.");
        return;
    }
    if (m_input < 1 || m_input > kCalibInputs) { // a number the user typed that failed its check
        RearmTimer(kTickMs);
        return;
    }
    // The input number is one-based for the user and for GetPointLabel, but the point read counts
    // from zero: input 1 is read as point 0.
    const int n = static_cast<int>(m_input);
    float value = 0;
    const bool read = ReadPointValue(0, g_busAddress, kObjAI, n - 1, value) == kPointOk;
    SetStatus(read ? Format("Actual EA-%d = [%2.3f]", n, static_cast<double>(value))
                   : Format("Actual EA-%d = OFFLINE", n));
    SetDlgItemText(IDC_CALIB_NAME, Format("[ %s ] <-- Analog input name",
                                          GetPointLabel(kObjAI, static_cast<std::uint8_t>(n), 0).c_str()));
    if (!read) {
        // The timer keeps its period: the next tick reads again.
        Tell("Comm error, please retry! ");
        Sleep(1000);
        return;
    }
    RearmTimer(kTickMs);
}

void CCalibAI::TransferSave() {
    SaveToDisk();
    if (g_createDocumentation) DocumentCalibration();
}

// The time goes through the edit field because WriteIntegrationTime starts by reading the
// controls; a value set only in the member would be overwritten. The dialog is closed before the
// message appears.
void CCalibAI::RunFactoryStep(int integration, const char* message) {
    SetDlgItemText(IDC_CALIB_INTEGRATION, Format("%d", integration));
    WriteIntegrationTime();
    OnCancel();
    Tell(message);
}

// --- one input ---

bool CCalibAI::ReadInput() {
    const int n = static_cast<int>(m_input);
    float value = 0;
    float type = 0;
    // Both queries are made even if the first fails, so one half can still be shown. A failed
    // value keeps the old m_value but marks it unknown, and a failed type becomes -1, which
    // selects no list entry. The result is true only when both halves were read.
    const bool valueRead = ReadPointValue(0, g_busAddress, kObjADF, CalibValueObject(n), value) == kPointOk;
    const bool typeRead = ReadPointValue(0, g_busAddress, kObjADI, CalibTypeObject(n), type) == kPointOk;
    m_valueKnown = valueRead;
    if (valueRead) m_value = value;
    m_type = typeRead ? TruncateToInt(type) : -1;
    return valueRead && typeRead;
}

void CCalibAI::WriteInput() {
    const int n = static_cast<int>(m_input);
    // What the last read could not get is not written: an unknown value is skipped, and so is a
    // type outside the list, such as the -1 of a failed read.
    if (m_valueKnown) WritePoint(0, g_busAddress, kObjADF, CalibValueObject(n), m_value, kWrite);
    if (m_type >= 0 && m_type < kInputTypeCount)
        WritePoint(0, g_busAddress, kObjADI, CalibTypeObject(n), static_cast<float>(m_type), kWrite);
}

void CCalibAI::ReadFromDevice() {
    // The exchange comes first so that the input number the user typed decides what is read.
    if (!UpdateData(TRUE)) return;
    Busy busy(*this);
    ReadInput();
    UpdateData(FALSE);
    ShowInputTypeHelp(!Unattended());
}

// Saves the integration time along with the shown input, although that time belongs to all inputs.
void CCalibAI::WriteToDevice() {
    if (!UpdateData(TRUE)) return;
    Busy busy(*this);
    WriteInput();
    WriteIntegrationTime();
}

bool CCalibAI::ShowAndReadInput(int input) {
    m_input = static_cast<UINT>(input);
    // The first UpdateData shows the new input number before the slow reads, the second shows
    // their results. The help text is updated without the version gate, so a loop over the inputs
    // is not held up by a dialog.
    UpdateData(FALSE);
    const bool read = ReadInput();
    UpdateData(FALSE);
    ShowInputTypeHelp(false);
    return read;
}

// Moving to another input first writes the one on show to the controller, so edits are not lost by
// the step. The buttons stay disabled meanwhile so that a second click cannot start another step.
void CCalibAI::StepInput(int delta) {
    if (!UpdateData(TRUE)) return;
    Busy busy(*this);
    for (int id : {IDC_CALIB_PREVIOUS, IDC_CALIB_NEXT})
        GetDlgItem(id)->EnableWindow(FALSE);
    WriteToDevice();
    // At the ends the number stays put: input 1 with delta -1 remains 1. It must reach the control
    // before ReadFromDevice, which would otherwise take the old number back from the field.
    m_input = static_cast<UINT>(std::clamp(static_cast<int>(m_input) + delta, 1, kCalibInputs));
    UpdateData(FALSE);
    ReadFromDevice();
    for (int id : {IDC_CALIB_PREVIOUS, IDC_CALIB_NEXT})
        GetDlgItem(id)->EnableWindow(TRUE);
}

void CCalibAI::OnTypeChanged() {
    if (!UpdateData(TRUE)) return;
    ShowInputTypeHelp(true);
}

// Unattended runs never meet the gate: its refusal waits for a person.
bool CCalibAI::Unattended() const {
    return InProjectTransfer() || g_commandLineMode != 0;
}

void CCalibAI::ShowInputTypeHelp(bool gate) {
    // Input types added with firmware 3.08 bring up the version dialog first. If it does not
    // confirm the version, the label and help text of the previous type remain. An unread type of
    // -1 never gets here.
    if (gate && m_type >= kFirstNewInputType) {
        CVersionID versionGate;
        versionGate.m_requiredVersion = kNewTypesFirmware;
        versionGate.DoModal();
        if (!versionGate.m_versionOk) return;
    }
    SetDlgItemText(IDC_CALIB_VALUE_LABEL, ValueLabel(m_type));
    SetDlgItemText(IDC_CALIB_HELP, InputTypeHelp(m_type));
}

// --- integration time ---

void CCalibAI::ReadIntegrationTime() {
    std::string reply;
    // The block read starts at kEepromIntegrationRead, ahead of the wanted byte, whose place in
    // the reply is the difference of the two addresses. A failed or short reply leaves
    // m_integration as it was and marks it unknown.
    m_integrationKnown =
        SendAndWait(EepromReadFrame(kEepromIntegrationRead), reply) == 0 && ReplyHasBytes(reply, 5);
    if (m_integrationKnown)
        m_integration = static_cast<UINT>(
            HexToByte(ReplyByteOffset(kEepromIntegrationTime - kEepromIntegrationRead), reply));
}

// Takes the time from its edit field, which is why OnPreset and RunFactoryStep only fill in that
// field before calling it.
void CCalibAI::WriteIntegrationTime() {
    if (!UpdateData(TRUE)) return;
    if (!m_integrationKnown) return; // never read, nothing typed
    Busy busy(*this);
    std::string reply;
    SendAndWait(EepromWriteFrame(kEepromIntegrationTime, static_cast<int>(m_integration)), reply);
    Sleep(50);
    ShowIntegrationTime();
}

// One unit is 200 ms, so dividing by 5 gives seconds: 25 units show as 5. An unknown time clears
// the text.
void CCalibAI::ShowIntegrationTime() {
    SetDlgItemText(IDC_CALIB_INTEGRATION_TEXT,
                   m_integrationKnown
                       ? Format(Tr6(kCalibIntegrationText).c_str(), static_cast<double>(m_integration) / 5.0)
                       : std::string());
}

void CCalibAI::OnPreset(UINT id) {
    // An id below the first preset would wrap to a huge unsigned number, so the single comparison
    // below rejects ids on both sides of the range.
    const auto preset = static_cast<std::size_t>(id - IDC_CALIB_PRESET_FIRST);
    if (preset >= std::size(kPresetUnits)) return;
    SetDlgItemText(IDC_CALIB_INTEGRATION, Format("%d", kPresetUnits[preset]));
    WriteIntegrationTime();
}

void CCalibAI::ShowIntegrationHelp() {
    AfxMessageBox(Tr6(kCalibIntegrationHelp), MB_OK | MB_ICONINFORMATION);
}

// --- the 1 kOhm constant ---

void CCalibAI::ReadResistorCalibration() {
    Busy busy(*this);
    std::string reply;
    if (SendAndWait(EepromReadFrame(kEepromResistorCalibration), reply) != 0 || !ReplyHasBytes(reply, 2)) {
        Tell("COMM_ERR CCom1Com2::OnRead()");
        return;
    }
    // The constant is stored as two bytes, low byte first: 207 and 3 give 207 + 256 * 3 = 975.
    m_resistorCalibration =
        static_cast<float>(HexToByte(ReplyByteOffset(0), reply) + 256 * HexToByte(ReplyByteOffset(1), reply));
    UpdateData(FALSE);
}

void CCalibAI::WriteResistorCalibration() {
    if (!UpdateData(TRUE)) return;
    // Written as a negated "inside the range" test so that a NaN, for which both comparisons are
    // false, is refused too.
    if (!(m_resistorCalibration >= kResistorMinimum && m_resistorCalibration <= kResistorMaximum)) {
        Tell("900 <= Calib <= 1100\nDefault = 975");
        return;
    }
    Busy busy(*this);
    // Fractions are cut off, so 975.6 is stored as 975. The two bytes need separate writes, 207
    // and then 3 at the next address, and the read at the end shows what the controller now holds.
    const int constant = TruncateToInt(m_resistorCalibration);
    std::string reply;
    SendAndWait(EepromWriteFrame(kEepromResistorCalibration, constant & 0xFF), reply);
    Sleep(50);
    SendAndWait(EepromWriteFrame(kEepromResistorCalibration + 1, constant >> 8), reply);
    Sleep(50);
    ReadResistorCalibration();
}

// Changes only the field; the controller keeps its constant until the write button is pressed.
void CCalibAI::SetDefaultResistorCalibration() {
    SetDlgItemText(IDC_CALIB_1K_VALUE, kResistorDefault);
}

// --- the NTC curves ---

// Constants outside 0..1 are replaced by the default curve and written back at
// once, except when the emulator answers and during a project save (which
// never writes to the controller). A read that failed leaves the constants
// unknown: nothing is checked and nothing written.
void CCalibAI::ReadNtcConstants() {
    Busy busy(*this);
    std::string head;
    std::string tail;
    // The first reply holds the reference in byte 0 and curve A in bytes 1..12. The second read
    // starts one byte before curve B, so that both curves begin at byte 1 and one decoder call
    // fits both.
    const bool read =
        SendAndWait(EepromReadFrame(kEepromNtcReference), head) == 0 && ReplyHasBytes(head, 13) &&
        SendAndWait(EepromReadFrame(kEepromNtcCurveB - 1), tail) == 0 && ReplyHasBytes(tail, 13);
    ConsoleWrite("SelfID_1 ");
    SendCheckFrame();
    Report("=>CheckingForErrorNTC...\n");
    bool error = false;
    if (read) {
        const int reference = HexToByte(ReplyByteOffset(0), head);
        // A stored reference above 8 is shown as "None". This alone does not count as an error and
        // causes no write.
        m_ntcReference = reference > kNtcReferenceLast ? 0 : reference;
        m_curves = {DecodeNtcCurve(head, 1), DecodeNtcCurve(tail, 1)};
        for (std::size_t c = 0; c < 2; ++c)
            for (std::size_t k = 0; k < 3; ++k) {
                m_curvesKnown[c][k] = true;
                // Only a constant that fails the check takes the default curve's value at the same
                // position; its valid neighbours keep theirs.
                if (NtcConstantValid(m_curves[c][k])) continue;
                m_curves[c][k] = NtcTypeInfo(kDefaultCurve[c]).constants[k];
                error = true;
            }
    } else {
        // The index -1 selects nothing in the list, and WriteNtcConstants leaves such a reference
        // out.
        m_ntcReference = -1;
        for (auto& known : m_curvesKnown)
            known.fill(false);
    }
    // The repaired constants must be in the fields before WriteNtcConstants runs, since it reads
    // them back from there.
    UpdateData(FALSE);
    ConsoleWrite("SelfID_2 ");
    SendCheckFrame();
    if (!error) {
        if (read) Report("=>NoErrorNTC...\n");
        Sleep(100);
        return;
    }
    Report("=>ErrorNTC...\n");
    // A project transfer goes either way, and g_projectRestore equal to 0 marks the save.
    const bool projectSave = InProjectTransfer() && g_projectRestore == 0;
    if (!g_emulatorMode && !projectSave) {
        Sleep(100);
        m_ntcTypeA = kDefaultCurveA;
        m_ntcTypeB = kDefaultCurveB;
        UpdateData(FALSE);
        if (g_commandLineMode) {
            ConsoleWrite("NTC_default_constants_to_be_set");
            Report("=>NTC_default_constants_to_be_set...\n");
        }
        WriteNtcConstants();
        if (g_commandLineMode) {
            ConsoleWrite("NTC_default_constants_set");
            Report("=>NTC_default_constants_set...\n");
        }
        // The message waits for a person, so command-line runs and project transfers go without
        // it.
        if (!g_commandLineMode && !InProjectTransfer()) Tell(Tr6(kCalibNtcRepaired));
    }
    Sleep(100);
}

// The fields go through their edit text (six significant digits) first; a
// constant or reference whose field is empty is not known and not written.
void CCalibAI::WriteNtcConstants() {
    UpdateData(TRUE); // goes on with the fields as they stand
    Busy busy(*this);
    Sleep(20);
    ConsoleWrite("SelfID_3 ");
    SendCheckFrame();
    Sleep(20);
    std::string reply;
    int step = 1;
    for (std::size_t c = 0; c < 2; ++c)
        for (std::size_t k = 0; k < 3; ++k) {
            // The number counts fields and not writes, because it advances for skipped constants
            // too: 1..3 are curve A, 4..6 curve B.
            ConsoleWrite(Format("NTC_writeNTC_%d ", step++));
            if (!m_curvesKnown[c][k]) continue;
            const std::array<std::uint8_t, 4> bytes = FloatBytes(m_curves[c][k]);
            // Constants are four bytes apart, so the third one of a curve goes to its base address
            // plus 8.
            SendAndWait(ExtMemoryWriteFrame(kBankSystem, kCurveAddress[c] + 4 * static_cast<int>(k), bytes),
                        reply);
        }
    ConsoleWrite("NTC_writeNTC_F ");
    if (m_ntcReference >= 0 && m_ntcReference <= kNtcReferenceLast) {
        const std::uint8_t reference = static_cast<std::uint8_t>(m_ntcReference);
        SendAndWait(ExtMemoryWriteFrame(kBankSystem, kEepromNtcReference, std::span(&reference, 1)), reply);
    }
}

// Changes the members only. The caller has to show them with UpdateData(FALSE) before
// WriteNtcConstants, or the old field texts would replace them.
void CCalibAI::LoadNtcType(int curve, int index) {
    const auto c = static_cast<std::size_t>(curve);
    m_curves[c] = NtcTypeInfo(index).constants;
    m_curvesKnown[c].fill(true);
}

void CCalibAI::ApplyNtcTypeA() {
    // The exchange fetches the new selection, and an index outside the presets, such as -1 for
    // none, writes nothing to the controller.
    if (!UpdateData(TRUE) || m_ntcTypeA < 0 || m_ntcTypeA >= kNtcTypeCount) return;
    LoadNtcType(0, m_ntcTypeA);
    UpdateData(FALSE);
    WriteNtcConstants();
}

void CCalibAI::ApplyNtcTypeB() {
    if (!UpdateData(TRUE) || m_ntcTypeB < 0 || m_ntcTypeB >= kNtcTypeCount) return;
    LoadNtcType(1, m_ntcTypeB);
    UpdateData(FALSE);
    WriteNtcConstants();
}

void CCalibAI::OnReferenceChanged() {
    if (!UpdateData(TRUE)) return;
    WriteNtcConstants();
}

void CCalibAI::SetDefaultNtcCurves() {
    if (!UpdateData(TRUE)) return;
    m_ntcTypeA = kDefaultCurveA;
    m_ntcTypeB = kDefaultCurveB;
    LoadNtcType(0, kDefaultCurveA);
    LoadNtcType(1, kDefaultCurveB);
    UpdateData(FALSE);
    WriteNtcConstants();
    // Reading back replaces the fields with what the controller really stored and runs the
    // validity check on it again.
    ReadNtcConstants();
}

void CCalibAI::ShowNtcHelp() {
    Tell(Tr6(kCalibNtcHelp));
}

void CCalibAI::SendCheckFrame() {
    std::string reply;
    // The reply is not looked at; callers go on whatever comes back.
    SendAndWait(CommandFFrame(), reply);
}

// --- the current-transformer calculator ---

void CCalibAI::CalculateCtMultiplier() {
    if (!UpdateData(TRUE)) return;
    SetDlgItemText(IDC_CALIB_CT_RESULT, CtCalculatorText(m_ctPrimary, m_ctSecondary));
}

// --- "CALIB_AI.INI" and "CALIB_AI.TXT" ---

void CCalibAI::SaveToDisk() {
    // Set once the first record is asked for. If the save ends before that, the input on show is
    // left alone and not read again.
    bool read = false;
    {
        Busy busy(*this);
        RunSectionSave([this, &read](int i) -> std::optional<SectionBytes> {
            read = true;
            const bool whole = ShowAndReadInput(i + 1);
            SetStatus(Format("Save: %d", i + 1));
            // A half-read input yields no record, so a stale value or the type -1 never gets into
            // the file as data.
            if (!whole) return std::nullopt;
            return CalibRecordOf(m_type, m_value);
        });
    }
    if (read && !IsEnded()) ShowAndReadInput(1);
}

// Each record writes its input's value and type as the file gives them; the
// integration time, which the dialog holds for all inputs, is written once afterwards.
void CCalibAI::RestoreFromDisk() {
    bool taken = false;
    {
        Busy busy(*this);
        bool written = false;
        taken = RunSectionRestore(kCalibRestoreTag, [this, &written](int i, const SectionBytes& bytes) {
            const int n = i + 1;
            // The members and controls follow the record so that the dialog shows what is being
            // written. The value is marked known because it comes from the file and not from a
            // read.
            m_input = static_cast<UINT>(n);
            m_type = CalibTypeOf(bytes);
            m_value = CalibValueOf(bytes);
            m_valueKnown = true;
            UpdateData(FALSE);
            WritePoint(0, g_busAddress, kObjADF, CalibValueObject(n), m_value, kWrite);
            WritePoint(0, g_busAddress, kObjADI, CalibTypeObject(n), static_cast<float>(m_type), kWrite);
            written = true;
            SetStatus(Format("Restore %d", n));
        });
        // Needs at least one restored record and a known time; a restore that wrote nothing leaves
        // the controller's integration time untouched.
        if (written && m_integrationKnown) {
            std::string reply;
            SendAndWait(EepromWriteFrame(kEepromIntegrationTime, static_cast<int>(m_integration)), reply);
            Sleep(50);
            ShowIntegrationTime();
        }
    }
    // The inner block has ended the busy state by now. The dialog may have been closed during the
    // restore, so IsEnded is asked before its controls are used again.
    if (taken && !IsEnded()) ShowAndReadInput(1);
}

void CCalibAI::DocumentCalibration() {
    ReportWriter listing = ReportWriter::InProject(kListingFile);
    if (listing.Open()) {
        // Stays busy for the whole listing, so that timer ticks do not read the present value
        // between two inputs.
        Busy busy(*this);
        {
            LongOperation work(*this, nullptr);
            listing.Banner({Format(Tr6(kCalibListName).c_str(), g_controllerModelText.c_str()),
                            g_busAddress == 255 ? Tr6(kCalibListUsb)
                                                : Format(Tr6(kCalibListAddress).c_str(), g_busAddress)});
            listing.Row("");
            listing.Banner({Tr6(kCalibListTitle)});
            listing.Row("");
            listing.Row(Tr6(kCalibListColumns));
            listing.Row("======  \t========   \t===============================");
            for (int n = 1; n <= kCalibInputs; ++n) {
                const bool read = ShowAndReadInput(n);
                // Pump is asked after the read and before the row is written, so an interrupted
                // listing ends with the previous input.
                if (!work.Pump()) break;
                // An input that could not be read gets its own entry through NotRead, so the
                // listing shows the gap instead of old numbers.
                if (read)
                    listing.Row(Format("[%s-%03d]\t%s\t%f", "AI", n, ListingAbbreviation(m_type).c_str(),
                                       static_cast<double>(m_value)));
                else
                    listing.NotRead(Format("[%s-%03d]", "AI", n));
                SetStatus(Format("Docum: %d", n));
            }
        }
        listing.Close();
        if (!IsEnded()) ShowAndReadInput(1);
    }
    listing.Show();
}

// --- links and small helpers ---

void CCalibAI::OnLink(NMHDR* header, LRESULT* result) {
    // For a link control the notification header is the first part of an NMLINK, which makes the
    // cast valid. A link without a URL starts no browser.
    const auto* link = reinterpret_cast<const NMLINK*>(header);
    if (link->item.szUrl[0] != '\0') StartBrowser(link->item.szUrl);
    *result = 0;
}

// Progress is reported in command-line runs only, always at the same percentage; with a user at
// the dialog the call does nothing.
void CCalibAI::Report(const std::string& text) {
    if (g_commandLineMode) ReportStatus(text, kStatusPercentage);
}

void CCalibAI::SetStatus(const std::string& text) {
    SetDlgItemText(IDC_CALIB_STATUS, text);
}
