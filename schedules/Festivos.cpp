/*
 * Edits the controller's holiday table one record at a time and copies the whole table to a
 * section file, back from it, or into a text listing. Small free functions turn a day and month
 * into link frames, file lines and listing lines, and the codec and the dialog share them. The
 * dialog's controls are the working state: a read or write starts by taking number, day and month
 * from them, so code that moves to another holiday sets the number control first. Holidays count
 * from 1 in the dialog and from 0 on the link and in the codec. Save and restore handle one record
 * per callback and go back to holiday 1 unless the dialog has ended meanwhile.
 */
#include "schedules/Festivos.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <tuple>

#include "device/DeviceTexts.h"
#include "device/ReportWriter.h"
#include "device/SectionFile.h"
#include "link/Frame.h"
#include "link/SendAndWait.h"
#include "link/Status.h"
#include "link/Tables.h"
#include "platform/io/Clock.h"
#include "platform/io/Encoding.h"
#include "platform/io/TextFile.h"
#include "resources/celmora/ScheduleTemplates.h"
#include "schedules/LabelTexts.h"
#include "schedules/ScheduleDialog.h"
#include "state/Project.h"
#include "state/RunMode.h"
#include "state/Settings.h"

namespace {

constexpr const char* kHeaderLine = "[INICIO FESTIVOS]";
constexpr const char* kListingFile = "DIAS_FESTIVOS.TXT";
constexpr const char* kListingError = "Error reading DIAS_FESTIVOS.TXT";
// Section line, day, month. HolidaySectionLines writes the lines in this order and HolidayOfLines
// picks them by position, so the three must change together.
constexpr std::size_t kRecordLines = 3;

const Texts6 kWriteFileError = EveryLanguage("Error writing FESTIVOS.INI");
const Texts6 kReadFileError = EveryLanguage("Error reading FESTIVOS.INI");
constexpr const char* kRestoreTag = "Festivos(1396)";
const Texts6 kTitle = {
    W("Ajuste de días festivos 1.25"), "Holiday setup 1..25",      W("Réglage des vacances 1..25"),
    "Urlaubseinstellung 1..25",         "Impostazione vacanza",     "Vakantie-instelling",
};
const Texts6 kHeading = {"[ DIAS FESTIVOS ]\n", "[ HOLIDAYS ]\n", "[ VACANCES ]\n",
                         "[ FERIEN ]\n",        "[ VACANZE ]\n",  "[ VAKANTIE ]\n"};
const std::array<Texts6, 12> kMonthNames = {{
    {"Enero", "January", "Janvier", "Januar", "Gennaio", "Januari"},
    {"Febrero", "February", W("Février"), "Februar", "Febbraio", "Februari"},
    {"Marzo", "March", "Mars", W("März"), "Marzo", "Maart"},
    {"Abril", "April", "Avril", "April", "Aprile", "April"},
    {"Mayo", "May", "Mai", "Mai", "Maggio", "Mei"},
    {"Junio", "June", "Juin", "Juni", "Giugno", "Juni"},
    {"Julio", "July", "Juillet", "Juli", "Luglio", "Juli"},
    {"Agosto", "August", W("Août"), "August", "Agosto", "Augustus"},
    {"Septiembre", "September", "Septembre", "September", "Settembre", "September"},
    {"Octubre", "October", "Octobre", "Oktober", "Ottobre", "OKtober"},
    {"Noviembre", "November", "Novembre", "November", "Novembre", "November"},
    {"Diciembre", "December", W("Décembre"), "Dezember", "Dicembre", "December"},
}};
const Texts6 kHolidayCaption = {"Festivo", "Holiday", "Vacances", "Feiertag", "Festivo", "Feestdag"};
const Texts6 kDayCaption = {W("Día"), "Day", "Jour", "Tag", "Giorno", "Dag"};
const Texts6 kMonthCaption = {"Mes", "Month", "Mois", "Monat", "Mese", "Maand"};
const Texts6 kSaveCaption = {"Guardar", "Save", "Enregistrer", "Speichern", "Salva", "Opslaan"};
const Texts6 kEraseCaption = {"Borrar", "Erase", "Effacer", W("Löschen"), "Cancella", "Wissen"};
const Texts6 kDocumentCaption = {"Documentar", "Document", "Documenter", "Dokumentieren", "Documenta",
                                 "Documenteren"};

// Gives nothing for text that is no integer, for a negative number and for one above `highest`;
// what passes therefore fits an int and later a byte. With highest 12, "12" gives 12 and "13"
// gives nothing.
std::optional<int> LineValue(const std::string& line, long highest) {
    const std::optional<long> value = ScanInteger(line);
    if (!value || *value < 0 || *value > highest) return std::nullopt;
    return static_cast<int>(*value);
}

} // namespace

std::string HolidayReadFrame(int index) {
    return TableReadFrame(kTableHolidays, index, 0);
}

// Day and month are narrowed to one byte each without a check, so callers pass values that are
// already in range and limited to the month.
std::string HolidayWriteFrame(int index, int day, int month) {
    const std::array<std::uint8_t, 2> data = {static_cast<std::uint8_t>(day), static_cast<std::uint8_t>(month)};
    return TableWriteFrame(kTableHolidays, index, 0, data);
}

// A reply without two data bytes gives nothing instead of a half-filled record. The bytes come
// back raw; HolidayShown makes them presentable.
std::optional<HolidayBytes> HolidayBytesOfReply(const std::string& reply) {
    if (!ReplyHasBytes(reply, 2)) return std::nullopt;
    return HolidayBytes{static_cast<std::uint8_t>(HexToByte(ReplyByteOffset(0), reply)),
                        static_cast<std::uint8_t>(HexToByte(ReplyByteOffset(1), reply))};
}

// Each byte is judged alone: {45, 3} shows as day 0 in March, {255, 255} as 0 and 0. The results
// fit the dialog's checks, and the month can serve directly as the index in the month list.
std::pair<int, int> HolidayShown(const HolidayBytes& b) {
    return {b[0] > 31 ? 0 : b[0], b[1] > 12 ? 0 : b[1]};
}

std::optional<std::pair<int, int>> HolidayFromReply(const std::string& reply) {
    const std::optional<HolidayBytes> bytes = HolidayBytesOfReply(reply);
    if (!bytes) return std::nullopt;
    return HolidayShown(*bytes);
}

// Examples: 31 in month 4 becomes 30, 30 in month 2 becomes 29, and 29 in month 2 stays. Month 0
// matches neither rule, so its day passes unchanged.
int LimitHolidayDay(int day, int month) {
    if ((month == 4 || month == 6 || month == 9 || month == 11) && day > 30) return 30;
    if (month == 2 && day >= 30) return 29;
    return day;
}

// A month outside 1..12 prints as "--", which also keeps the name table from being indexed at -1
// for month 0. Number 3, day 1, month 5 in English gives "[#03]  1, May ".
std::string HolidayListingLine(int number, int day, int month, int language) {
    const std::string name =
        month >= 1 && month <= 12 ? Tr6(kMonthNames[static_cast<std::size_t>(month - 1)], language) : "--";
    return Format("[#%02d] %2d, %s \n", number, day, name.c_str());
}

// Number 7 with day 25 and month 12 gives "[FESTIVO 007]", "25" and "12".
std::vector<std::string> HolidaySectionLines(int number, const std::pair<int, int>& shown) {
    return {Format("[FESTIVO %03d]", number), Format("%d", shown.first), Format("%d", shown.second)};
}

HolidayBytes HolidayWrittenBytes(const std::pair<int, int>& record) {
    return {static_cast<std::uint8_t>(LimitHolidayDay(record.first, record.second)),
            static_cast<std::uint8_t>(record.second)};
}

namespace {

// The codec counts from 0, the file's section names from 1. Bytes out of range are stored as 0,
// the way the dialog shows them.
std::vector<std::string> HolidayLines(int index, std::span<const std::uint8_t> record) {
    return HolidaySectionLines(index + 1, HolidayShown({record[0], record[1]}));
}

// Reads the day and month lines by position and leaves the section line in lines[0] unexamined. On
// a fault the record's bytes stay empty and the text says which value failed.
RecordFromLines HolidayOfLines(int, std::span<const std::string> lines) {
    RecordFromLines record;
    const std::optional<int> day = LineValue(lines[1], 31);
    const std::optional<int> month = LineValue(lines[2], 12);
    if (!day || !month) {
        // One fault is named at a time: a bad day is reported with the range 0..31 even when the
        // month is bad too, and the month with 0..12 only when the day was good.
        record.fault = Format("the %s is no number in 0..%d", day ? "month" : "day", day ? 12 : 31);
        return record;
    }
    // The day is limited here, before the bytes leave the codec, so a file holding 31 and 4 yields
    // the bytes 30 and 4.
    const HolidayBytes bytes = HolidayWrittenBytes({*day, *month});
    record.bytes.assign(bytes.begin(), bytes.end());
    return record;
}

// Judged on the shown values, so a month byte of 200 counts as 0 and makes the slot unused.
bool HolidayUnused(int, std::span<const std::uint8_t> record) {
    const auto [day, month] = HolidayShown({record[0], record[1]});
    return day == 0 || month == 0;
}

} // namespace

const SectionCodec kHolidayCodec = {
    "FESTIVOS.INI",
    kHeaderLine,
    kHolidayCount,
    static_cast<int>(kRecordLines),
    true, // a file of ten holidays leaves the others as they are
    [](int index) { return Format("holiday %d", index + 1); },
    HolidayLines,
    HolidayOfLines,
    HolidayUnused,
};

// --- the dialog ---

CFestivos::CFestivos() : CDeviceDialog(IDD_FESTIVOS, kHolidayCodec) {
    UseSectionFileTexts({&kLabelOverwrite, &kWriteFileError, nullptr, &kReadFileError, nullptr, false});
    ON_BN_CLICKED(IDC_HOL_READ, &CFestivos::OnRead);
    ON_BN_CLICKED(IDC_HOL_SAVE, &CFestivos::OnSave);
    ON_BN_CLICKED(IDC_HOL_ERASE, &CFestivos::OnErase);
    ON_BN_CLICKED(IDC_HOL_PREV, &CFestivos::OnPrevious);
    ON_BN_CLICKED(IDC_HOL_NEXT, &CFestivos::OnNext);
    ON_BN_CLICKED(IDC_HOL_DOCUMENT, &CFestivos::OnDocument);
    ON_BN_CLICKED(IDC_HOL_SAVE_TO_DISK, &CFestivos::OnSaveToDisk);
    ON_BN_CLICKED(IDC_HOL_RESTORE_FROM_DISK, &CFestivos::OnRestoreFromDisk);
}

void CFestivos::DoDataExchange(CDataExchange* pDX) {
    CDeviceDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_HOL_NUMBER, m_holidayNumber);
    DDV_MinMaxInt(pDX, m_holidayNumber, 1, kHolidayCount);
    DDX_Text(pDX, IDC_HOL_DAY, m_day);
    DDV_MinMaxInt(pDX, m_day, 0, 31);
    // The list index is itself the month number that is written, so item 0 has to stand for "no
    // month" and the order of the items must not change. An index of -1 means nothing is selected.
    DDX_CBIndex(pDX, IDC_HOL_MONTH, m_month);
}

BOOL CFestivos::OnInitDialog() {
    // The items go in before the base class initialises the dialog, so that a data exchange made
    // there can already select by index.
    if (auto* list = dynamic_cast<CComboBox*>(GetDlgItem(IDC_HOL_MONTH)))
        for (const char* item : kHolidayMonthItems)
            list->AddString(item);
    CDeviceDialog::OnInitDialog();
    OpenForCommandLine("holidays", 50);
    SetCaptions(kTitle, {{IDC_HOL_NUMBER_CAPTION, &kHolidayCaption},
                         {IDC_HOL_DAY_CAPTION, &kDayCaption},
                         {IDC_HOL_MONTH_CAPTION, &kMonthCaption},
                         {IDC_HOL_READ, &kCaptionRead},
                         {IDC_HOL_SAVE, &kSaveCaption},
                         {IDC_HOL_ERASE, &kEraseCaption},
                         {IDC_HOL_DOCUMENT, &kDocumentCaption},
                         {IDC_HOL_SAVE_TO_DISK, &kCaptionSaveToDisk},
                         {IDC_HOL_RESTORE_FROM_DISK, &kCaptionRestoreFromDisk},
                         {IDCANCEL, &kCaptionExit}});
    if (g_gtw7Standalone) SetWindowText(Tr6(kTitle) + " -- GTW7");
    if (!OpenPort()) {
        // Without the port no tick would come to do a transfer: it ends here.
        if (InProjectTransfer()) AbandonProjectTransfer();
        return TRUE;
    }
    Sleep(100);
    Sleep(100);
    // The first read depends on the timer: without it the dialog stays open with its initial
    // values.
    if (!StartTimer(300)) return TRUE;
    ReadHoliday();
    return TRUE;
}

void CFestivos::OnCancel() {
    KillTimer(1);
    CloseDeviceDialog(*this);
}

// Ticks serve the project transfer alone; reads and writes made by hand run straight from their
// buttons.
void CFestivos::OnTimer(UINT_PTR idEvent) {
    if (idEvent == 1 && TakeTransferTick()) RunProjectTransfer();
}

// Takes the number from its control, so a caller that only changed m_holidayNumber would read the
// old holiday again. An unanswered read leaves the fields as they were and returns false.
bool CFestivos::ReadHoliday() {
    if (!UpdateData(TRUE)) return false;
    std::string reply;
    std::optional<HolidayBytes> record;
    if (SendAndWait(HolidayReadFrame(m_holidayNumber - 1), reply) == 0) record = HolidayBytesOfReply(reply);
    if (record) {
        // The raw bytes are kept beside the shown values because the save hands them to the codec,
        // while the fields get out-of-range values as 0.
        m_readBytes = *record;
        std::tie(m_day, m_month) = HolidayShown(*record);
        UpdateData(FALSE);
    }
    // Sets the baseline that Step compares with. It is set after a failed read too, so stepping on
    // does not write values that were left over from another holiday.
    m_readDay = m_day;
    m_readMonth = m_month;
    return record.has_value();
}

bool CFestivos::WriteHoliday() {
    if (!UpdateData(TRUE)) return false;
    if (m_month < 0) return false; // no month chosen: nothing to write
    const HolidayBytes bytes = HolidayWrittenBytes({m_day, m_month});
    // The limited day goes back to the field, so the user sees what was sent: 31 with April turns
    // into 30 on screen.
    m_day = bytes[0];
    std::string reply;
    const bool written = SendAndWait(HolidayWriteFrame(m_holidayNumber - 1, bytes[0], bytes[1]), reply) == 0;
    UpdateData(FALSE);
    if (!written && InProjectTransfer())
        NoteProblem(Format("holiday %d: the controller refused the write", m_holidayNumber));
    return written;
}

void CFestivos::OnErase() {
    m_day = 0;
    m_month = 0;
    // The controls are set as well as the members because WriteHoliday begins by reloading the
    // members from them. Day 0 with month 0 is what the codec treats as an unused slot.
    SetDlgItemInt(IDC_HOL_DAY, 0);
    if (auto* list = dynamic_cast<CComboBox*>(GetDlgItem(IDC_HOL_MONTH))) list->SetCurSel(0);
    WriteHoliday();
}

// Writes an edited holiday before leaving it, then moves and reads. The number is clamped, so a
// step beyond 25 or below 1 reads the same holiday again.
void CFestivos::Step(int step) {
    if (!UpdateData(TRUE)) return;
    if (m_day != m_readDay || m_month != m_readMonth) WriteHoliday();
    m_holidayNumber = std::clamp(m_holidayNumber + step, 1, kHolidayCount);
    SetDlgItemInt(IDC_HOL_NUMBER, static_cast<UINT>(m_holidayNumber));
    ReadHoliday();
}

void CFestivos::SelectFirst() {
    m_holidayNumber = 1;
    SetDlgItemInt(IDC_HOL_NUMBER, 1);
    ReadHoliday();
}

// For each index the number control is set before ReadHoliday, which takes it from there. A failed
// read returns nothing for that record, so stale bytes from the previous holiday are not saved in
// its place.
void CFestivos::SaveToDisk() {
    RunSectionSave([this](int i) -> std::optional<SectionBytes> {
        m_holidayNumber = i + 1;
        SetDlgItemInt(IDC_HOL_NUMBER, static_cast<UINT>(m_holidayNumber));
        Sleep(20);
        if (!ReadHoliday()) return std::nullopt;
        SetDlgItemText(IDC_HOL_STATUS, Format("Save: %d", m_holidayNumber));
        return SectionBytes(m_readBytes.begin(), m_readBytes.end());
    });
    // Messages handled during the run may have ended the dialog; its controls are then left alone.
    if (!IsEnded()) SelectFirst();
}

// Sends the record's bytes as they come, since the codec has already checked them and limited the
// day. A refused write is noted and the callback simply returns, for it has no result to pass on.
void CFestivos::RestoreFromDisk() {
    RunSectionRestore(kRestoreTag, [this](int i, const SectionBytes& record) {
        m_holidayNumber = i + 1;
        m_day = record[0];
        m_month = record[1];
        UpdateData(FALSE);
        std::string reply;
        if (SendAndWait(HolidayWriteFrame(i, record[0], record[1]), reply) != 0)
            NoteProblem(Format("holiday %d: the controller refused the write", m_holidayNumber));
        SetDlgItemText(IDC_HOL_STATUS, Format("Restore %d", m_holidayNumber));
    });
    if (!IsEnded()) SelectFirst();
}

void CFestivos::DocumentHolidays() {
    // Moving one step first writes an edit still pending in the fields, which SelectFirst would
    // otherwise overwrite by reading holiday 1.
    Step(1);
    SelectFirst();
    ReportWriter report = ReportWriter::InProject(kListingFile, {.failureText = std::string(kListingError)});
    if (report.Open()) {
        if (g_gtw7Standalone) report.Text("-- GTW7 -- ");
        report.Text(Tr6(kHeading));
        LongOperation work(*this, nullptr);
        for (int i = 1; i <= kHolidayCount; ++i) {
            m_holidayNumber = i;
            SetDlgItemInt(IDC_HOL_NUMBER, static_cast<UINT>(i));
            if (ReadHoliday())
                report.Text(HolidayListingLine(i, m_day, m_month, g_language));
            else
                report.NotRead(Format("[#%02d]", i));
            SetDlgItemText(IDC_HOL_STATUS, Format("Generando/Creating %d", i));
            // The fields were just read, so this step writes nothing. It reads the following
            // holiday, and the loop then sets the number itself, which also covers the clamp at
            // 25.
            Step(1);
        }
        report.Close();
        report.Show();
    }
    SelectFirst();
}
