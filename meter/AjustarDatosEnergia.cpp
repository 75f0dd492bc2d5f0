/*
 * Runs the dialog that shows a meter's energy settings, reads them from the meter, writes them
 * back, and saves them to or restores them from a file on the PC. All of these paths meet in
 * m_values: DoDataExchange moves it to and from the controls, the read and write passes exchange
 * it with the meter one register or block at a time, and the PC buttons format or parse it as
 * text. Both meter passes share m_step for the progress bar and m_failed for what went wrong, and
 * restart both at their beginning. A restored file reaches the meter only through a later write.
 */
#include "meter/AjustarDatosEnergia.h"

#include "meter/KwatrixState.h"
#include "meter/MeterMap.h"
#include "meter/MeterPort.h"
#include "meter/Points.h"
#include "meter/SendAndWait.h"
#include "platform/io/Encoding.h"
#include "platform/io/Numbers.h"
#include "platform/io/TextFile.h"
#include "platform/ui/Controls.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/MessageLoop.h"
#include "platform/ui/WaitCursor.h"
#include "resources/kwatrix/SetupTemplates.h"

namespace kwatrix {

namespace {

// Step() increments before it sets the position, so the first exchange of a pass shows 1, the low
// end of this range.
constexpr int kProgressFirst = 1;
constexpr int kProgressLast = 55;
// The offset from the start point is also the index into the edit arrays and the settings arrays,
// so their orders must agree: index 2 is the day, register 12 for the current period and 26 for
// the last.
constexpr int kCurrentStartPoint = 10; // 10..13: minute, hour, day, month
constexpr int kLastStartPoint = 24;    // 24..27

// Edits of the period starts and the period change, in the order minute, hour, day, month.
constexpr int kCurrentStartEdits[4] = {IDC_CURRENT_START_MINUTE, IDC_CURRENT_START_HOUR,
                                       IDC_CURRENT_START_DAY, IDC_CURRENT_START_MONTH};
constexpr int kLastStartEdits[4] = {IDC_LAST_START_MINUTE, IDC_LAST_START_HOUR, IDC_LAST_START_DAY,
                                    IDC_LAST_START_MONTH};
constexpr int kChangeEdits[4] = {IDC_CHANGE_MINUTE, IDC_CHANGE_HOUR, IDC_CHANGE_DAY, IDC_CHANGE_MONTH};

// Builds the comma-separated list for the read status: failures at registers 10 and 25 give
// "register 10, register 25".
void Append(std::string& list, const std::string& item) {
    list += list.empty() ? item : ", " + item;
}

} // namespace

CAjustarDatosEnergia::CAjustarDatosEnergia() : CDialog(IDD_AJUSTAR_DATOS_ENERGIA) {
    ON_BN_CLICKED(IDC_READ_PW29, &CAjustarDatosEnergia::ReadAllSettings);
    ON_BN_CLICKED(IDC_WRITE_PW29, &CAjustarDatosEnergia::WriteAllSettings);
    ON_BN_CLICKED(IDC_SAVE_TO_PC, &CAjustarDatosEnergia::SaveSettingsToPc);
    ON_BN_CLICKED(IDC_RESTORE_FROM_PC, &CAjustarDatosEnergia::RestoreSettingsFromPc);
}

// Runs in both directions: UpdateData(TRUE) takes the edits into m_values, UpdateData(FALSE) shows
// m_values. The tariff table has no control here, so a write to the meter or to the file uses the
// one m_values already holds.
void CAjustarDatosEnergia::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    EnergySettings& v = m_values;
    // Each control id is the first one plus the index, so the nine ids of each group must stay
    // consecutive in the template. The summer tariff and CT edits below rely on the same
    // numbering.
    for (int i = 0; i < 9; ++i) {
        DDX_Text(pDX, IDC_CURRENT_ENERGY + i, v.current[static_cast<std::size_t>(i)]);
        DDX_Text(pDX, IDC_LAST_ENERGY + i, v.last[static_cast<std::size_t>(i)]);
    }
    for (std::size_t i = 0; i < 4; ++i) {
        DDX_Text(pDX, kCurrentStartEdits[i], v.currentStart[i]);
        DDX_Text(pDX, kLastStartEdits[i], v.lastStart[i]);
        DDX_Text(pDX, kChangeEdits[i], v.periodChange[i]);
        DDX_Text(pDX, IDC_SUMMER_TARIFF + static_cast<int>(i), v.summerTariff[i]);
    }
    for (std::size_t i = 0; i < 3; ++i) {
        DDX_Text(pDX, IDC_ENERGY_CT_A + static_cast<int>(i), v.ratio[i]);
        // The range check belongs directly after the exchange of the same edit, since a failed
        // check refers to the control last exchanged.
        DDV_MinMaxInt(pDX, v.ratio[i], 25, 5500);
    }
    DDX_Text(pDX, IDC_ENERGY_VAC, v.voltageCalibration);
    DDV_MinMaxFloat(pDX, v.voltageCalibration, 0.5f, 2.0f);
    for (int k = 0; k < kHolidays; ++k) {
        DDX_Text(pDX, HolidayDayEdit(k), v.holidays[static_cast<std::size_t>(k)].day);
        DDX_Text(pDX, HolidayMonthEdit(k), v.holidays[static_cast<std::size_t>(k)].month);
    }
    DDX_CBIndex(pDX, IDC_ENERGY_REGION, v.region);
}

BOOL CAjustarDatosEnergia::OnInitDialog() {
    // The names go in before the base call, because that call runs the first data exchange and
    // selecting the region by index needs a filled list.
    auto* regions = static_cast<CComboBox*>(GetDlgItem(IDC_ENERGY_REGION));
    for (const char* name : kRegionNames)
        regions->AddString(name);
    CDialog::OnInitDialog();
    auto* bar = static_cast<CProgressCtrl*>(GetDlgItem(IDC_ENERGY_PROGRESS));
    bar->SetRange32(kProgressFirst, kProgressLast);
    bar->SetPos(0);
    return TRUE;
}

void CAjustarDatosEnergia::Status(const std::string& text) {
    SetDlgItemText(IDC_ENERGY_STATUS, text);
}

// Called once for each exchange whether or not it succeeded, so the bar follows attempts, not
// successes. Pumping a message here lets the window repaint while a long pass holds this thread.
void CAjustarDatosEnergia::Step() {
    static_cast<CProgressCtrl*>(GetDlgItem(IDC_ENERGY_PROGRESS))->SetPos(++m_step);
    PumpMessage();
}

// A failure is added to the list and the pass goes on, so the final status can name each register
// that was not read.
bool CAjustarDatosEnergia::ReadFloat(int point, float& value) {
    const bool ok = ReadPoint(g_busAddress, kPointFloat, point, value) == 0;
    if (!ok) Append(m_failed, Format("register %d", point));
    Step();
    return ok;
}

// The whole-number settings are also held in float registers. On failure the value keeps what it
// had before the call.
bool CAjustarDatosEnergia::ReadInt(int point, int& value) {
    float read = 0;
    if (!ReadFloat(point, read)) return false;
    value = TruncateToInt(read);
    return true;
}

// Unlike ReadFloat, keeps only the first failure: if registers 10 and 12 both fail, m_failed stays
// "register 10".
bool CAjustarDatosEnergia::WriteValue(int point, float value) {
    const bool ok = WritePoint(g_busAddress, kPointFloat, point, value) == 0;
    if (!ok && m_failed.empty()) m_failed = Format("register %d", point);
    Step();
    return ok;
}

// This map's block 0x16: three words and a float.
bool CAjustarDatosEnergia::ReadTransformers() {
    std::string reply;
    const auto read =
        SendAndWait(kReadTransformersFrame, reply) == 0 ? DecodeOldTransformers(reply) : std::nullopt;
    // Stepping before the failure return keeps the bar moving when the block could not be read.
    Step();
    if (!read) return false;
    // Reached only after the whole reply has decoded, so a failed read leaves the ratios and the
    // calibration as they were.
    for (std::size_t i = 0; i < 3; ++i)
        m_values.ratio[i] = TruncateToInt(read->ratio[i]);
    m_values.voltageCalibration = read->voltageCalibration;
    return true;
}

bool CAjustarDatosEnergia::WriteTransformers() {
    std::string reply;
    const bool ok =
        SendAndWait(WriteOldTransformersFrame(m_values.ratio, m_values.voltageCalibration), reply) == 0;
    Step();
    return ok;
}

void CAjustarDatosEnergia::ReadAllSettings() {
    EnergySettings& v = m_values;
    // Both are members left over from the previous pass; without the reset the bar would go on
    // from its old position and old failures would be reported again.
    m_step = 0;
    m_failed.clear();
    // Paired with the call passing 0 at the end. Nothing in between returns early, and a new exit
    // would have to make that closing call too.
    OpenCommPort(g_portName, 1);
    Status("Reading parameters.");
    {
        CWaitCursor wait;
        for (int i = 0; i < 9; ++i)
            ReadFloat(kOldCurrentEnergy + i, v.current[static_cast<std::size_t>(i)]);
        for (int i = 0; i < 9; ++i)
            ReadFloat(kOldLastEnergy + i, v.last[static_cast<std::size_t>(i)]);
        for (int i = 0; i < 4; ++i)
            ReadInt(kCurrentStartPoint + i, v.currentStart[static_cast<std::size_t>(i)]);
        for (int i = 0; i < 4; ++i)
            ReadInt(kLastStartPoint + i, v.lastStart[static_cast<std::size_t>(i)]);
        // A failure here is shown at once as well as listed, and the rest of the settings are
        // still read.
        if (!ReadTransformers()) {
            Append(m_failed, "CT data");
            AfxMessageBox("Error reading paramaters.");
        }
        for (int i = 0; i < 4; ++i)
            ReadInt(kOldPeriodChange + i, v.periodChange[static_cast<std::size_t>(i)]);
        for (int k = 0; k < kHolidays; ++k) {
            std::string reply;
            const auto h =
                SendAndWait(ReadHolidayFrame(k), reply) == 0 ? DecodeHolidayReply(reply) : std::nullopt;
            Step();
            if (!h) {
                Append(m_failed, Format("holidays from %d", k + 1));
                // The first failure ends the holiday reads; the entries not reached keep their
                // earlier values. If k is 3, the status says "holidays from 4".
                break;
            }
            v.holidays[static_cast<std::size_t>(k)] = *h;
        }
        // Unlike the holidays, a day type that fails does not stop the others. Each good reply
        // also carries the region, so the last one decides it; 0xFF becomes -1, the combo box
        // index for no selection.
        for (int t = 0; t < kDayTypes; ++t) {
            std::string reply;
            const auto region = SendAndWait(ReadDayTypeFrame(t), reply) == 0
                                    ? DecodeDayTypeReply(reply, t, v.tariff)
                                    : std::nullopt;
            Step();
            if (region)
                v.region = *region == 0xFF ? -1 : *region;
            else
                Append(m_failed, Format("day type %d", t));
        }
        for (int i = 0; i < 4; ++i)
            ReadInt(kOldSummerTariff + i, v.summerTariff[static_cast<std::size_t>(i)]);
    }
    // Shows m_values even after a partial read. The edits were not taken in first, so text typed
    // since the last exchange is replaced.
    UpdateData(FALSE);
    Status(m_failed.empty() ? "Listo." : "Listo. Not read: " + m_failed);
    static_cast<CProgressCtrl*>(GetDlgItem(IDC_ENERGY_PROGRESS))->SetPos(0);
    OpenCommPort(g_portName, 0);
}

// Every step is tried as the meter answers; the status ends with "Listo." only
// when every write was answered, else it names the first that was not.
void CAjustarDatosEnergia::WriteAllSettings() {
    // Takes in the edits and checks their ranges before the port is touched; a refused value ends
    // the call with nothing sent.
    if (!UpdateData(TRUE)) return;
    EnergySettings& v = m_values;
    m_step = 0;
    m_failed.clear();
    OpenCommPort(g_portName, 1);
    Status("Writing configuration.");
    static_cast<CProgressCtrl*>(GetDlgItem(IDC_ENERGY_PROGRESS))->SetPos(0);
    {
        CWaitCursor wait;
        for (int i = 0; i < 9; ++i)
            WriteValue(kOldCurrentEnergy + i, v.current[static_cast<std::size_t>(i)]);
        for (int i = 0; i < 9; ++i)
            WriteValue(kOldLastEnergy + i, v.last[static_cast<std::size_t>(i)]);
        for (int i = 0; i < 4; ++i)
            WriteValue(kCurrentStartPoint + i,
                       static_cast<float>(v.currentStart[static_cast<std::size_t>(i)]));
        for (int i = 0; i < 4; ++i)
            WriteValue(kLastStartPoint + i, static_cast<float>(v.lastStart[static_cast<std::size_t>(i)]));
        Status("Writing CT data.");
        // The guard keeps an earlier register failure as the one reported. The remaining settings
        // are still written after the message.
        if (!WriteTransformers()) {
            if (m_failed.empty()) m_failed = "CT data";
            AfxMessageBox(W("Error al escribir parámetros."));
        }
        Status("Writing period change.");
        for (int i = 0; i < 4; ++i)
            WriteValue(kOldPeriodChange + i, static_cast<float>(v.periodChange[static_cast<std::size_t>(i)]));
        Status("Writing holidays.");
        for (int k = 0; k < kHolidays; ++k) {
            const Holiday& h = v.holidays[static_cast<std::size_t>(k)];
            std::string reply;
            const bool ok = SendAndWait(WriteHolidayFrame(k, h.day, h.month), reply) == 0;
            Step();
            if (!ok) {
                if (m_failed.empty()) m_failed = Format("Holiday[%d]", k + 1);
                // Later holidays are not sent once one fails, but the tariffs and the summer
                // tariff that follow still are.
                break;
            }
        }
        Status("Writing tariffs.");
        for (int t = 0; t < kDayTypes; ++t) {
            std::string reply;
            // The send must stay the left operand: with the m_failed test first, an earlier
            // failure would keep the remaining day types from being sent.
            if (SendAndWait(WriteDayTypeFrame(t, v.tariff, v.region), reply) != 0 && m_failed.empty())
                m_failed = Format("Day type %d", t);
            Step();
        }
        for (int i = 0; i < 4; ++i)
            WriteValue(kOldSummerTariff + i, static_cast<float>(v.summerTariff[static_cast<std::size_t>(i)]));
    }
    Status(m_failed.empty() ? "Listo." : ErrorWritingText(m_failed));
    static_cast<CProgressCtrl*>(GetDlgItem(IDC_ENERGY_PROGRESS))->SetPos(0);
    OpenCommPort(g_portName, 0);
}

// Written whole through a temporary: a failed write keeps the previous backup.
void CAjustarDatosEnergia::SaveSettingsToPc() {
    // The backup therefore holds what the dialog shows now, and a value out of range stops the
    // save before the file is touched.
    if (!UpdateData(TRUE)) return;
    if (!WriteTextFile(kConfigPw31File, FormatConfigPw31(m_values))) AfxMessageBox("Error sving to disk.");
}

// A file that is short or holds a value that is not a number changes nothing.
void CAjustarDatosEnergia::RestoreSettingsFromPc() {
    std::string text;
    const auto restored =
        ReadTextFile(kConfigPw31File, text, 64 * 1024) ? ParseConfigPw31(text) : std::nullopt;
    // The settings are replaced as a whole from a complete parse, so a rejected file cannot leave
    // a mix of old and restored values.
    if (restored)
        m_values = *restored;
    else
        AfxMessageBox("Error al leer de disco.");
    UpdateData(FALSE);
}

} // namespace kwatrix
