/*
 * Runs the dialog of a Pw31 meter, from clock and calibration to energy history and CSV files. It
 * identifies the meter when it opens and closes itself for another model. Handlers send a frame
 * through SendAndWait and decode the reply, or take single registers through ReadRegister. The
 * history views draw on members that keep the last good values, while the files take only what the
 * current run read. Calibration has to be read completely once before the write button is enabled.
 */
#include "meter/Pw31.h"

#include "meter/ExportarDatosExcel.h"
#include "meter/KwatrixState.h"
#include "meter/MemoryDump.h"
#include "meter/MeterIdentify.h"
#include "meter/MeterMap.h"
#include "meter/MeterPort.h"
#include "meter/Points.h"
#include "meter/SendAndWait.h"
#include "meter/WaveformScales.h"
#include "platform/io/Clock.h"
#include "platform/io/Numbers.h"
#include "platform/io/TextFile.h"
#include "platform/ui/Controls.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/MessageLoop.h"
#include "platform/ui/WaitCursor.h"
#include "resources/kwatrix/Pw31Templates.h"
#include "state/BusAddress.h"

namespace kwatrix {

namespace {

// The position in this list is the code held in m_ctSecondary and exchanged with the meter as a
// float, so reordering the entries would change what a selection writes.
constexpr const char* kCtSecondaries[] = {
    "Sec. curr 5A (0.1 Ohm burden)",   "Sec. curr 5A (0.2 Ohm burden)",   "Sec. curr 5A (0.3 Ohm burden)",
    "Sec. curr 1A (1 Ohm burden)",     "Sec. curr 500 ma (2 Ohm burden)", "Sec. curr 250 ma (4 Ohm burden)",
    "Sec. curr 100 ma (10 Ohm burden)", "Sec. curr 75 ma (10 Ohm burden) Special PS:ratio"};
// The position is the period number sent to the meter: 0 the total, 1 to 12 the months, 13 to 15
// the earlier periods, 16 the current one. ExportFullCapture uses these numbers directly.
constexpr const char* kPeriodEntries[kPeriodCount] = {
    "Acumulado (Total)",     "Enero / January",       "Febrero / February",     "Marzo / March",
    "Abril / April",         "Mayo / May",            "Junio / June",           "Julio / July",
    "Agosto / August",       "Septiembre /September", "Octubre / October",      "Noviembre / November",
    "Diciembre / December",  "Anterior / Last period", "Anterior2 / Last per. 2", "Anterior3 / Last per. 3",
    "Actual / Curent period"};

// A failed read becomes an empty Reading, which keeps it distinct from a register that really
// holds 0.
Reading ReadRegister(int type, int index) {
    float value = 0;
    if (ReadPoint(g_busAddress, type, index, value) != 0) return std::nullopt;
    return value;
}

} // namespace

Cpw31::Cpw31() : CDialog(IDD_PW31) {
    ON_BN_CLICKED(IDC_PW31_READ_CLOCK, &Cpw31::ReadMeterClock);
    ON_BN_CLICKED(IDC_PW31_SET_CLOCK, &Cpw31::SetMeterClock);
    ON_BN_CLICKED(IDC_PW31_THREE_PHASE, &Cpw31::ShowThreePhaseValues);
    ON_BN_CLICKED(IDC_PW31_HERTZ, &Cpw31::ShowFrequency);
    ON_BN_CLICKED(IDC_PW31_READ_CAL, &Cpw31::ReadCalibration);
    ON_BN_CLICKED(IDC_PW31_WRITE_CAL, &Cpw31::WriteCalibration);
    ON_BN_CLICKED(IDC_PW31_BIP, &Cpw31::ReadBipMessage);
    ON_BN_CLICKED(IDC_PW31_ERASE, &Cpw31::EraseEnergyRegisters);
    ON_BN_CLICKED(IDC_PW31_FACTORY, &Cpw31::ResetMeterToFactory);
    ON_BN_CLICKED(IDC_PW31_MEMORY, &Cpw31::OpenMemoryDump);
    // The button and a new selection in the list share one handler, so picking a period reads it
    // at once.
    ON_BN_CLICKED(IDC_PW31_VIEW_PERIOD, &Cpw31::ShowSelectedPeriod);
    ON_CBN_SELCHANGE(IDC_PW31_PERIOD, &Cpw31::ShowSelectedPeriod);
    ON_BN_CLICKED(IDC_PW31_VIEW_24H, &Cpw31::ShowLast24Hours);
    ON_BN_CLICKED(IDC_PW31_VIEW_7D, &Cpw31::ShowLast7Days);
    ON_BN_CLICKED(IDC_PW31_INSTANT_CSV, &Cpw31::ExportInstantValues);
    ON_BN_CLICKED(IDC_PW31_ENERGY_CSV, &Cpw31::ExportEnergyPoints);
    ON_BN_CLICKED(IDC_PW31_WAVEFORM_CSV, &Cpw31::ExportWaveformCsv);
    ON_BN_CLICKED(IDC_PW31_FULL_CSV, &Cpw31::ExportFullCapture);
}

Cpw31::~Cpw31() {
    // With the port already closed this call returns 6 and changes nothing, so it needs no check
    // first.
    OpenCommPort(g_portName, 0);
}

void Cpw31::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    // These ids are listed one by one, while the CT rating and inversion controls are reached by
    // offset from their first id and must therefore stay consecutive.
    const int volts[] = {IDC_PW31_VOLT_CAL1, IDC_PW31_VOLT_CAL2, IDC_PW31_VOLT_CAL3};
    for (std::size_t k = 0; k < 3; ++k) {
        DDX_Text(pDX, IDC_PW31_CT_RATING1 + static_cast<int>(k), m_ctRating[k]);
        DDV_MinMaxFloat(pDX, m_ctRating[k], 50.0f, 5000.0f);
    }
    for (std::size_t k = 0; k < 3; ++k) {
        DDX_Text(pDX, volts[k], m_voltCal[k]);
        DDV_MinMaxFloat(pDX, m_voltCal[k], 0.5f, 50.0f);
    }
    DDX_CBIndex(pDX, IDC_PW31_CT_SECONDARY, m_ctSecondary);
    DDX_CBIndex(pDX, IDC_PW31_PERIOD, m_period);
    DDX_Check(pDX, IDC_PW31_TOTAL, m_total);
    DDX_Check(pDX, IDC_PW31_PERIODS, m_periods);
    DDX_Check(pDX, IDC_PW31_DAYS, m_days);
    DDX_Check(pDX, IDC_PW31_MONTHS, m_months);
    for (std::size_t k = 0; k < 3; ++k)
        DDX_Check(pDX, IDC_PW31_INV1 + static_cast<int>(k), m_inv[k]);
    DDX_Text(pDX, IDC_PW31_SPECIAL, m_special);
    DDV_MinMaxFloat(pDX, m_special, 0.0f, 1.0f);
    DDX_Check(pDX, IDC_PW31_OPEN_AFTER_CAPTURE, m_openAfterCapture);
    DDX_Text(pDX, IDC_PW31_EXCEL_PATH, m_excelPath);
    DDV_MaxChars(pDX, m_excelPath, 255);
    DDX_Check(pDX, IDC_PW31_INCLUDE_COST, m_includeCost);
    DDX_Check(pDX, IDC_PW31_OPEN_EXCEL, m_openExcel);
}

void Cpw31::Text(const std::string& text) {
    SetDlgItemText(IDC_PW31_TEXT, text);
}

void Cpw31::Panel(const std::string& text) {
    SetDlgItemText(IDC_PW31_PANEL, text);
}

BOOL Cpw31::OnInitDialog() {
    CDialog::OnInitDialog();
    // Both lists are filled before UpdateData(FALSE), because the index exchange can only select
    // entries that exist.
    auto* secondary = static_cast<CComboBox*>(GetDlgItem(IDC_PW31_CT_SECONDARY));
    for (const char* entry : kCtSecondaries)
        secondary->AddString(entry);
    auto* period = static_cast<CComboBox*>(GetDlgItem(IDC_PW31_PERIOD));
    for (const char* entry : kPeriodEntries)
        period->AddString(entry);
    // Members set here reach the controls through the UpdateData(FALSE) below; set after it, they
    // would not show.
    m_openAfterCapture = m_includeCost = m_openExcel = 1;
    m_excelPath = ReadSpreadsheetPath();
    UpdateData(FALSE);
    // Identification comes before any other exchange with the meter, so a different model gets no
    // clock read and sees none of this dialog's functions.
    const std::optional<MeterIdentity> identity = IdentifyMeter();
    if (!identity || !identity->IsPw31()) {
        AfxMessageBox("Invalid PW31 power meter detected on this address.");
        EndDialog(IDCANCEL);
        return TRUE;
    }
    Panel(IdentityPanelText(*identity));
    ReadMeterClock();
    return TRUE;
}

// --- service ---

// A failed read leaves the panel as it was.
void Cpw31::ReadMeterClock() {
    CWaitCursor wait;
    commFail = 0;
    std::string reply;
    if (SendAndWait(ReadBlockFrame(g_busAddress, kTableServiceClock, 0), reply) != 0) return;
    if (const auto clock = DecodeClockReply(reply)) Text(ServiceClockText(*clock));
}

void Cpw31::SetMeterClock() {
    const LocalTime now = GetLocalTime();
    std::string reply;
    // The day of the week goes out one higher than the local clock gives it, so 0 is sent as 1.
    // The reply is shown as it came, whatever the result of the transaction.
    SendAndWait(SetClockFrame(now.year, now.month, now.day, now.dayOfWeek + 1, now.hour, now.minute, now.second),
                reply);
    Text(reply);
}

// Shown only when every sub-block was read.
void Cpw31::ShowThreePhaseValues() {
    // Sub-blocks 0 to 3 share one layout and fill the four rows; sub-block 4 is the summary and
    // has its own decoder. Collecting everything first means that an early return leaves both text
    // areas with their previous content.
    std::array<InstantValues, 4> rows{};
    std::string reply;
    for (std::size_t sub = 0; sub < 4; ++sub) {
        if (SendAndWait(ReadBlockFrame(g_busAddress, kTableInstant, static_cast<int>(sub)), reply) != 0) return;
        const auto values = DecodeInstantBlock(reply);
        if (!values) return;
        rows[sub] = *values;
    }
    if (SendAndWait(ReadBlockFrame(g_busAddress, kTableInstant, 4), reply) != 0) return;
    const auto summary = DecodeInstantSummary(reply);
    if (!summary) return;
    Text(ThreePhaseText(rows));
    Panel(SummaryText(*summary));
}

void Cpw31::ShowFrequency() {
    Text("lee...");
    // One decimal is shown, so 49.97 appears as "50.0 Hz". The text replaces the progress word
    // whether or not the read succeeded.
    Text(FormatReadings("%1.1f Hz", {ReadRegister(kPointFloat, 25)}, "----"));
}

// The fields take what was read; writing is allowed only once every
// calibration register was read, so that no default is written over the meter's.
void Cpw31::ReadCalibration() {
    CWaitCursor wait;
    CalibrationReading shown;
    bool all = true;
    // Stores a value only when its read succeeded and otherwise clears the common flag, leaving
    // the field as it was. Registers that WriteCalibration sends back must go through this helper,
    // or a missing one would not hold back the write button.
    auto read = [&all](int index, float& into) {
        const Reading value = ReadRegister(kPointFloat, index);
        if (value)
            into = *value;
        else
            all = false;
    };
    Text("Read amps calib...");
    // The amps here and the volts below are measurements for the display only, so their failure
    // does not count against a complete calibration read.
    for (int k = 0; k < 3; ++k)
        if (const Reading amps = ReadRegister(kPointFloat, 8 + k)) shown.amps[static_cast<std::size_t>(k)] = *amps;
    Text("Read TC calib...");
    for (std::size_t k = 0; k < 3; ++k)
        read(kPw31CtRating1 + static_cast<int>(k), m_ctRating[k]);
    Text("Read volts calib...");
    read(kPw31VoltCalibration1, m_voltCal[0]);
    read(kPw31VoltCalibration2, m_voltCal[1]);
    read(kPw31VoltCalibration3, m_voltCal[2]);
    // Starting from the current selection makes a failed read harmless: -1 becomes -1.0 and is
    // truncated back to -1.
    float code = static_cast<float>(m_ctSecondary);
    read(kPw31CtSecondary, code);
    m_ctSecondary = TruncateToInt(code);
    Text("read volts calib...");
    for (int k = 0; k < 3; ++k)
        if (const Reading volts = ReadRegister(kPointFloat, k)) shown.volts[static_cast<std::size_t>(k)] = *volts;
    Text("Read invert flag CT's...");
    // The three flags travel as one number, bit k for channel k. A reading of 5, binary 101, sets
    // the first and third flags and clears the second.
    float bits = static_cast<float>(InversionBits(m_inv));
    read(kPw31CtInversion, bits);
    for (std::size_t k = 0; k < 3; ++k)
        m_inv[k] = (TruncateToInt(bits) >> k) & 1;
    read(kPw31SpecialFactor, m_special);
    shown.ctRating = m_ctRating;
    shown.voltCalibration1 = m_voltCal[0];
    shown.invert = m_inv;
    Text(CalibrationText(shown));
    // Set only by a complete read, and not taken back by a later partial one, in which the fields
    // that failed keep the values they had.
    if (all) m_calibrationRead = true;
    GetDlgItem(IDC_PW31_WRITE_CAL)->EnableWindow(m_calibrationRead);
    // This refreshes all exchanged controls from the members, so anything typed since the last
    // UpdateData(TRUE) is replaced.
    UpdateData(FALSE);
}

void Cpw31::WriteCalibration() {
    CWaitCursor wait;
    // The range checks run here, before the first frame; an entry outside its limits means that
    // nothing is written.
    if (!UpdateData(TRUE)) return;
    auto write = [](int index, float value) { WritePoint(g_busAddress, kPointFloat, index, value); };
    for (std::size_t k = 0; k < 3; ++k)
        write(kPw31CtRating1 + static_cast<int>(k), m_ctRating[k]);
    write(kPw31VoltCalibration1, m_voltCal[0]);
    write(kPw31VoltCalibration2, m_voltCal[1]);
    write(kPw31VoltCalibration3, m_voltCal[2]);
    // Without a selection the index is negative and is no valid code, so the meter keeps the one
    // it has.
    if (m_ctSecondary >= 0) write(kPw31CtSecondary, static_cast<float>(m_ctSecondary));
    write(kPw31SpecialFactor, m_special);
    write(kPw31CtInversion, static_cast<float>(InversionBits(m_inv)));
    // Reading everything back puts the values the meter now holds on the screen, which is how the
    // user sees what was taken.
    ReadCalibration();
}

void Cpw31::ReadBipMessage() {
    std::string reply;
    SendAndWait(ReadBlockFrame(g_busAddress, kTableTariffMessage, 0), reply);
    Text(reply);
}

void Cpw31::EraseEnergyRegisters() {
    // Both questions need a Yes before the frame is built; the first No ends the handler with
    // nothing sent. ResetMeterToFactory works the same way.
    if (AfxMessageBox("Energy registry will be cleared\n\nPlease confirm?", MB_YESNO) != IDYES) return;
    if (AfxMessageBox("The energy data log will be cleared.\n\nDo you want to proceed?", MB_YESNO) != IDYES) return;
    int result = 0;
    {
        // The inner block ends the wait cursor before the result box opens.
        CWaitCursor wait;
        std::string reply;
        result = SendAndWait(EraseEnergyFrame(), reply);
    }
    if (result == 0)
        AfxMessageBox("Energy data has been reset.", MB_ICONINFORMATION);
    else
        AfxMessageBox(ErrorWritingText());
}

void Cpw31::ResetMeterToFactory() {
    if (AfxMessageBox("Reset to factory defaults\n\nproceed?", MB_YESNO) != IDYES) return;
    if (AfxMessageBox("Clear current settings\n\nContinue?", MB_YESNO) != IDYES) return;
    std::string reply;
    if (SendAndWait(kFactoryResetFrame, reply) == 0)
        AfxMessageBox("Pw31 reset to factory defaults.");
    else
        AfxMessageBox(ErrorWritingText());
}

void Cpw31::OpenMemoryDump() {
    CMemoryDump dialog;
    dialog.DoModal();
}

// --- energy history ---

bool Cpw31::ReadPeriodSub(int sub, std::string& reply) {
    const int period = m_period;
    if (SendAndWait(ReadPeriodFrame(g_busAddress, period, sub), reply) != 0) return false;
    // Sub-block 3 carries the time span and the lower ones are slots of the record. A reply that
    // arrives but does not decode counts as failed, and the stored value is then left alone.
    if (sub == 3) {
        const auto span = DecodePeriodSpan(reply);
        if (span) m_record.span = span;
        return span.has_value();
    }
    const auto slot = DecodePeriodSlot(reply);
    if (slot) m_record.slots[static_cast<std::size_t>(sub)] = slot;
    return slot.has_value();
}

// What a failed read leaves is the record's last good value, which views show
// and files do not write.
void Cpw31::ReadPeriodRecord() {
    // Cleared even when the abort flag stops the read, so that a report written after an abort
    // finds nothing marked as newly read.
    m_record.fresh = {};
    if (m_readAbort) return;
    // A missing selection, index -1, falls back to the last entry, the current period.
    if (m_period < 0 || m_period >= kPeriodCount) m_period = kPeriodCount - 1;
    const int p = m_period;
    std::string reply;
    // Returns true to go on, which includes a failed read the user chose to pass over. The
    // question is asked only after a failure, and the fresh flag records the read itself, not the
    // answer.
    auto step = [&](int sub) {
        m_record.fresh[static_cast<std::size_t>(sub)] = ReadPeriodSub(sub, reply);
        return m_record.fresh[static_cast<std::size_t>(sub)] ||
               AfxMessageBox("Error reding, continue?", MB_YESNO) == IDYES;
    };
    Text(Format("Reading maximum demand idx [%d de 16]", p));
    // A No at the first sub-block sets the abort flag, so the remaining periods of a full capture
    // send nothing. A No at sub-block 1 or 2 ends this period only.
    if (!step(0)) {
        m_readAbort = true;
        return;
    }
    Text(Format("Reading period MD idx [%d de 16]", p));
    if (!step(1) || !step(2)) return;
    Text(Format("Reading time stamps idx [%d de 16]", p));
    step(3);
}

void Cpw31::ShowSelectedPeriod() {
    if (!UpdateData(TRUE)) return;
    commFail = 0;
    ReadPeriodRecord();
    Text(PeriodViewText(m_period, m_record));
    Panel(PeriodStampsText(m_record));
}

// Keeps two results: the returned set holds only this run's readings, for files, while m_hours
// takes just the good ones and so still has older values for the view. The progress format must
// hold one %d, which counts 1 to 24 for registers at offsets 0 to 23.
HourReadings Cpw31::ReadHours(const char* progress) {
    HourReadings fresh;
    for (int h = 0; h < 24; ++h) {
        // Messages are handled between reads, so the window can repaint during the 24
        // transactions.
        PumpMessage();
        fresh[static_cast<std::size_t>(h)] = ReadRegister(kPointHistory, kPw31HourFirst + h);
        if (fresh[static_cast<std::size_t>(h)]) m_hours[static_cast<std::size_t>(h)] = fresh[static_cast<std::size_t>(h)];
        Panel(Format(progress, h + 1));
    }
    return fresh;
}

// Works like ReadHours over seven registers, with m_days7 holding the last good values.
DayReadings Cpw31::ReadDays(const char* progress) {
    DayReadings fresh;
    for (int d = 0; d < 7; ++d) {
        PumpMessage();
        fresh[static_cast<std::size_t>(d)] = ReadRegister(kPointHistory, kPw31DayFirst + d);
        if (fresh[static_cast<std::size_t>(d)]) m_days7[static_cast<std::size_t>(d)] = fresh[static_cast<std::size_t>(d)];
        Panel(Format(progress, d + 1));
    }
    return fresh;
}

void Cpw31::ShowLast24Hours() {
    ReadHours("Lee hora [%d]");
    Text(HoursViewText(m_hours));
}

void Cpw31::ShowLast7Days() {
    ReadDays("Lee dia [%d]");
    Text(DaysViewText(m_days7));
}

// --- files ---

void Cpw31::OpenOrSay(const char* file, bool open, const std::string& created) {
    // The program path comes straight from the edit control, so a path just typed is used even if
    // no exchange has stored it in m_excelPath.
    if (!open)
        AfxMessageBox(created);
    else if (const ProcessResult sheet = OpenInSpreadsheet(GetDlgItemText(IDC_PW31_EXCEL_PATH), file); !sheet.started)
        AfxMessageBox(StartFailureText("Error loading Excel.", sheet));
}

// One "ADF-" line per point, each also shown; false when the file could not be
// written (said, and nothing left).
bool Cpw31::WritePointsFile(const char* name, int first, int last, const char* (*pointName)(int)) {
    ExportFile file;
    if (!file.Open(name)) {
        AfxMessageBox("Error opening file.");
        return false;
    }
    // Both ends are included. A register that could not be read still gets its line, built from an
    // empty Reading, so the file has last - first + 1 lines.
    for (int r = first; r <= last; ++r) {
        const std::string line = PointCsvLine(r, ReadRegister(kPointFloat, r), pointName(r));
        file.Put(line);
        // The last character is the line's end, wanted in the file but not on the screen.
        Text(line.substr(0, line.size() - 1));
    }
    if (file.Close()) return true;
    AfxMessageBox("Error opening file.");
    return false;
}

void Cpw31::ExportInstantValues() {
    Text("Read...");
    WritePointsFile(kInstantCsvFile, kPw31InstantFirst, kPw31InstantLast, Pw31InstantName);
}

void Cpw31::ExportEnergyPoints() {
    Text("lee...");
    if (!WritePointsFile(kEnergyCsvFile, kPw31EnergyFirst, kPw31EnergyLast, Pw31EnergyName)) return;
    // This handler makes no data exchange, so the check box is read directly from the control.
    OpenOrSay(kEnergyCsvFile, IsDlgButtonChecked(IDC_PW31_OPEN_EXCEL), "Pw31energy.csv file created.");
}

void Cpw31::ExportWaveformCsv() {
    if (!UpdateData(TRUE)) return;
    // The scales need the meter's own calibration, so it is fetched if no complete read has been
    // made yet. After one, the values in the fields are used, including any the user has edited.
    if (!m_calibrationRead) ReadCalibration();
    WaveformCalibration calibration;
    calibration.ctRating = m_ctRating;
    calibration.ctSecondary = m_ctSecondary;
    calibration.specialFactor = m_special;
    calibration.ctInvert = InversionBits(m_inv);
    calibration.voltCalibration = m_voltCal;
    const ChannelScales scales = ComputeChannelScales(calibration);

    ExportFile file;
    if (!file.Open(kWaveformCsvFile)) {
        AfxMessageBox("Error opening file.");
        return;
    }
    Text("Capturing...");
    std::string reply;
    SendAndWait(ReadBlockFrame(g_busAddress, kTableCapture, 1), reply);
    Text(reply);
    // The pause separates the capture exchange from the first waveform read; keep this order.
    Sleep(400);
    file.Put("V-L1,V-L2,V-L3,A-L1,A-L2,A-L3,W-L1,W-L2,W-L3,ref_amps\n");
    // Each block brings two samples, so n runs 0, 2, up to 62: 32 transactions for 64 rows. A
    // block that fails still writes two marked rows, which keeps later samples at their proper
    // row.
    for (int n = 0; n < 64; n += 2) {
        PumpMessage();
        const bool ok = SendAndWait(ReadBlockFrame(g_busAddress, kTableWaveform, n), reply) == 0;
        Text(Format("(%d de 64), %s", n, ok ? reply.c_str() : ""));
        const auto pair = ok ? DecodeWaveformBlock(reply, scales) : std::nullopt;
        for (std::size_t s = 0; s < 2; ++s) {
            if (!pair) {
                file.Put(std::string(kNotRead) + "\n");
                continue;
            }
            // Values 0 to 2 are the voltages and 3 to 5 the currents of the same phases. Power is
            // multiplied before truncation: 120.5 V and 2.5 A give 301, where truncated factors
            // would give only 240.
            const auto& v = pair->samples[s];
            file.Put(Format("%d,%d,%d,%d,%d,%d,%d,%d,%d,%d\n", TruncateToInt(v[0]), TruncateToInt(v[1]),
                            TruncateToInt(v[2]), TruncateToInt(v[3]), TruncateToInt(v[4]), TruncateToInt(v[5]),
                            TruncateToInt(v[0] * v[3]), TruncateToInt(v[1] * v[4]), TruncateToInt(v[2] * v[5]),
                            pair->zero[s]));
        }
    }
    Text("Ready, captured data in file: 'Pw31waveform.csv'");
    if (!file.Close()) {
        AfxMessageBox("Error opening file.");
        return;
    }
    OpenOrSay(kWaveformCsvFile, m_openAfterCapture, "Pw31waveform.csv file created.");
    SaveSpreadsheetPath(m_excelPath);
}

// No price file, or prices whose totals overflow: the report says so in place
// of the cost, and the press tells it once, not once a period.
std::string Cpw31::WritePeriodReport(PressPrices& press) {
    std::string text = PeriodReportText(m_period, m_record);
    if (!m_includeCost) return text;
    if (!press.read) {
        // Marked before the attempt, so a price file that cannot be read is tried once per press
        // and not again for every period.
        press.read = true;
        if (TariffPrices prices; ReadTariffPrices(kTariffPricesFile, prices, &press.why))
            press.prices = prices;
    }
    // An empty cost means either that no prices were loaded or that the calculation gave none;
    // both end in the same replacement text.
    const auto cost = press.prices ? PeriodCostText(m_record, *press.prices) : std::nullopt;
    if (cost) return text + *cost;
    if (!press.told) {
        press.told = true;
        AfxMessageBox(std::string("Error loading tariffs.\n") + TariffRefusalText(press.why));
    }
    return text + kTariffsNotLoadedText;
}

void Cpw31::ExportFullCapture() {
    if (!UpdateData(TRUE)) return;
    // Clears the abort left by an earlier capture, which would otherwise keep this one from
    // reading any period.
    m_readAbort = false;
    ExportFile file;
    if (!file.Open(kFullCaptureFile)) {
        AfxMessageBox("Error opening file.");
        return;
    }
    {
        CWaitCursor wait;
        // Lives for one press, so the next export reads the price file again.
        PressPrices press;
        // Reading and reporting both take the period from m_period, so it has to be set first. A
        // report is written for every requested period, even after an abort.
        auto report = [&](int period) {
            m_period = period;
            ReadPeriodRecord();
            file.Put(WritePeriodReport(press));
        };
        if (m_total) report(0);
        if (m_periods)
            for (int period : {16, 13, 14, 15})
                report(period);
        if (m_months)
            for (int month = 1; month <= 12; ++month) {
                PumpMessage();
                report(month);
            }
        // One check box covers both the hours and the days. Their returned sets are written, so a
        // value left from an earlier view does not get into the file, and the abort flag does not
        // stop these reads.
        if (m_days) {
            file.Put(CaptureSeparator() + "\n");
            file.Put(HoursCsvText(ReadHours("Read [%d de 24]")));
            file.Put(CaptureSeparator() + "\n");
            file.Put(DaysCsvText(ReadDays("Lee dia [%d de 7]")));
        }
    }
    // The reports moved m_period, so the list now shows the last one written: December, for
    // instance, when the months were included.
    UpdateData(FALSE);
    // Only a file that closed properly is opened or announced, and only then is the spreadsheet
    // path saved.
    if (!file.Close()) {
        AfxMessageBox("Error opening file.");
        return;
    }
    OpenOrSay(kFullCaptureFile, m_openExcel, "Pw31captureFull.csv file created.");
    SaveSpreadsheetPath(m_excelPath);
}

} // namespace kwatrix
