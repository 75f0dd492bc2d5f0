/*
 * Reads the controller's event log over the link, shows a window of it, writes it to a text file
 * or has it erased. ReadLogEntry does the table reads for both the screen and the export: it
 * leaves the header or one entry in members, which Refresh and ExportLog turn into lines with the
 * free text functions. The next read may overwrite those members, so a result has to be used
 * before another call. The paging handlers move m_firstEntry and then call Refresh. Failed reads
 * in a row are counted across calls, and enough of them end the dialog.
 */
#include "views/Log.h"

#include <algorithm>

#include "device/DeviceTexts.h"
#include "link/Frame.h"
#include "link/SendAndWait.h"
#include "link/Tables.h"
#include "platform/io/Encoding.h"
#include "platform/io/Process.h"
#include "platform/io/TextFile.h"
#include "resources/celmora/ViewsTemplates.h"
#include "state/RunMode.h"

namespace {

// Entries and header share one table; the sub tells them apart and is what ReadLogEntry takes as
// its mode.
constexpr int kLogEntrySub = 0;
constexpr int kLogHeaderSub = 1;
constexpr int kLogEraseAddress = 1;
constexpr int kStored = 1;
// Sizes kEvents, caps the code shown and ends the help list, so it has to grow together with the
// table.
constexpr int kLastCode = 23;
constexpr int kLastFirstEntry = kLogEntries - kLogLines; // 195: the last line shows entry 200
// Counts consecutive failures: one good read sets m_readErrors back to 0.
constexpr int kReadErrorsToClose = 3;
constexpr const char* kExportFile = "LOG.INI";

struct EventCode {
    const char* name;
    const char* meaning;
};
// The index is the event code, so the order of the rows matters. A row missing at the end would
// leave null pointers, which LogEventName and ShowHelp would pass on as text.
const EventCode kEvents[kLastCode + 1] = {
    {"UNKNOWN", "not determined"},
    {"POWER_OFF", "power failure"},
    {"POWER_ON", "power restored"},
    {"RESET_REQUESTED", "controller reset requested remotely"},
    {"CODE_DOWNLOAD", "program load requested from the LCD"},
    {"COM1_SLV_OFFL", "not implemented in the controller"},
    {"COM2_SLV_OFFL", "not implemented in the controller"},
    {"COM1_SLV_OK", "not implemented in the controller"},
    {"COM2_SLV_OK", "not implemented in the controller"},
    {"PT_ALARM", "not implemented in the controller"},
    {"ERASE_LOG", "event log erased remotely"},
    {"XEE_CLR_RQST", "not implemented in the controller"},
    {"XEE_MAN_CLR", "EEPROM clear requested manually; P1 = flags of the cleared fields"},
    {"RES_XX_CLR@POWERON", "RES_BIT or RES_FLT clear programmed at reset; P1 = flags of the cleared fields, "
                           "P2 = 1 variables or 2 overrides, P3 = 1 RAM good or 55 RAM error"},
    {"OVRD_RLS@POWERON",
     "release of communication or local overrides programmed at reset; P1, P2, P3 as for 13"},
    {"BATTERY_FAULT",
     "battery fault detected by the real-time clock; P1 = restored from 0 defaults or 1 EEPROM, "
     "P2 = 0 run time or 1 forced log, P3 = exception flags, bits 0 to 5 = year, day, month, hour, "
     "day of week, minute"},
    {"DST_CHANGE/SUMMER", "change to summer time; P1 hour, P2 day, P3 month"},
    {"DST_CHANGE/WINTER", "change to winter time; P1 hour, P2 day, P3 month"},
    {"LOCAL OVERRIDE PB1/BI-1,2",
     "local override; P1 = 0 none, 1 override on, 2 override off; P2 = 1 push button, "
     "2 binary input, 3 LCD operation"},
    {"CLOCK SET*USB h:d/m", "clock set over USB; P1 hour, P2 day, P3 month"},
    {"PLC disabled/enabled", "PLC stopped or started; P1 = 100/101 by communication, 102/103 by keypad"},
    {"I2C bus collision", "collision on the I2C bus"},
    {"SMS message sent", "SMS text message sent; P1 = SMS number, P2 = RES_BIT number"},
    {"SMS comm err reset", "SMS communication error reset"},
};

// Month abbreviations 1..12 by language (0 for a month byte above 12).
const char* const kMonths[6][13] = {
    {"???", "Ene", "Feb", "Mar", "Abr", "May", "Jun", "Jul", "Ago", "Sep", "Oct", "Nov", "Dic"},
    {"???", "Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"},
    {"???", "Jan", "F\xE9v", "Mar", "Avr", "Mai", "Jun", "Jul", "Aou", "Sep", "Oct", "Nov",
     "D\xE9"
     "c"},
    {"???", "Jan", "Feb", "M\xE4r", "Abr", "Mai", "Jun", "Jul", "Aug", "Sep", "Okt", "Nov", "Dez"},
    {"???", "Gen", "Feb", "Mar", "Apr", "Mag", "Giu", "Lug", "Aug", "Set", "Ott", "Nov", "Dic"},
    {"???", "Jan", "Feb", "Maa", "Abr", "Mei", "Jun", "Jul", "Aug", "Sep", "Okt", "Nov", "Dec"},
};

const Texts6 kScreenEnd = {"Fin (%d)", "End (%d)", "Fin (%d)", "Ende (%d)", "Fine (%d)", "Einde (%d)"};
const Texts6 kFileEnd = {"[Fin (%d)]",  "[End (%d)]",  "[Fin (%d)]",
                         "[Ende (%d)]", "[Fine (%d)]", "[Einde (%d)]"};
const Texts6 kFileStart = {
    "[Inicio historial de eventos]",
    "[Start event log]",
    W("[Deémarrer le journal des événements]"),
    "[Ereignisprotokoll starten]",
    "[Avvia il registro degli eventi]",
    "[Start event log]",
};
// A line whose entry could not be read: never the entry before it again.
const Texts6 kReadErrorLine = {"%d\t[Error de lectura]", "%d\t[Read error]",        "%d\t[Erreur de lecture]",
                               "%d\t[Lesefehler]",       "%d\t[Errore di lettura]", "%d\t[Leesfout]"};
const Texts6 kEraseQuestion = {
    W("¡ATENCIÓN! \n\n¿Está seguro de que desea borrar los eventos del historial?"),
    "ATTENTION ! \n\nAre you sure you want to delete the events from the historical log?",
    W("ATTENTION ! \n\nVoulez-vous vraiment effacer les événements de l'historique ?"),
    W("ACHTUNG ! \n\nSollen die Ereignisse wirklich aus dem Verlaufsprotokoll gelöscht werden?"),
    "ATTENZIONE ! \n\nEliminare davvero gli eventi dallo storico?",
    "LET OP ! \n\nWeet u zeker dat u de gebeurtenissen uit het historische logboek wilt wissen?",
};
const Texts6 kHelpHeader = {W("Los códigos de fallo válidos son:"),  "The valid fault codes are:",
                            W("Les codes de défaut valides sont :"), W("Die gültigen Fehlercodes sind:"),
                            "I codici di guasto validi sono:",       "De geldige foutcodes zijn:"};

const char* const kReadFailure = "Error al leer LOG de eventos";
const char* const kEraseFailure = "Error clearing log file.";

const char* MonthName(int month) {
    // Languages 0 and 2 to 5 have their own row; any other value takes row 1, English, which keeps
    // the index inside the table.
    const int language = g_language == 0 || (g_language >= 2 && g_language <= 5) ? g_language : 1;
    return kMonths[language][month >= 1 && month <= 12 ? month : 0];
}

std::string ReadErrorLine(int number) {
    return Format(Tr6(kReadErrorLine).c_str(), number);
}

} // namespace

// --- record formats ---

int LogEntryCount(int head, int tail) {
    // A tail other than 0 means the log has wrapped and is full: head 12 with tail 13 gives 200,
    // while head 37 with tail 0 gives 37. An empty log, 0 and 0, gives 0.
    if (tail != 0 || head >= kLogEntries) return kLogEntries;
    return head;
}

const char* LogEventName(int code) {
    // A negative code or one above 23 falls back to row 0, so the result is never null while the
    // table is filled.
    return kEvents[code >= 0 && code <= kLastCode ? code : 0].name;
}

std::string LogScreenLine(int number, const LogEntry& e) {
    // The bracketed number and the name come from the capped code, the number in parentheses from
    // the byte received: code 40 shows as [000], UNKNOWN and (40), so the real value is not lost.
    return Format("%d\t%2d:%02d\t%2d/%02d\t\t[%03d],%3d,%3d,%3d,\t  %s (%u)", number, e.hour, e.minute, e.day,
                  e.month, e.shown, e.p1, e.p2, e.p3, LogEventName(e.shown), static_cast<unsigned>(e.code));
}

std::string LogFileLine(int number, const LogEntry& e) {
    // Unlike the screen line, this one names the month and puts two blanks, not a tab, before the
    // event name.
    return Format("%d\t%2d:%02d\t%2d/%s\t\t[%03d],%3d,%3d,%3d,  %s (%u)", number, e.hour, e.minute, e.day,
                  MonthName(e.month), e.shown, e.p1, e.p2, e.p3, LogEventName(e.shown),
                  static_cast<unsigned>(e.code));
}

std::string LogScreenEnd(int number) {
    return Format(Tr6(kScreenEnd).c_str(), number);
}

std::string LogFileEnd(int number) {
    return Format(Tr6(kFileEnd).c_str(), number);
}

std::string LogFileStart() {
    return Tr6(kFileStart);
}

// --- the dialog ---

CLog::CLog() : CDeviceDialog(IDD_LOG) {
    // The four paging buttons end in Refresh, so a click at either end of the log still reads the
    // shown entries again.
    ON_BN_CLICKED(IDC_LOG_BACK_ONE, &CLog::OnBackOne);
    ON_BN_CLICKED(IDC_LOG_FORWARD_ONE, &CLog::OnForwardOne);
    ON_BN_CLICKED(IDC_LOG_BACK_FIVE, &CLog::OnBackFive);
    ON_BN_CLICKED(IDC_LOG_FORWARD_FIVE, &CLog::OnForwardFive);
    ON_BN_CLICKED(IDC_LOG_EXPORT, &CLog::ExportLog);
    ON_BN_CLICKED(IDC_LOG_ERASE, &CLog::EraseLog);
    ON_BN_CLICKED(IDC_LOG_HELP, &CLog::ShowHelp);
}

void CLog::DoDataExchange(CDataExchange* pDX) {
    CDeviceDialog::DoDataExchange(pDX);
    // Attaches m_progress to its control; ExportLog needs this done before it sets the range.
    DDX_Control(pDX, IDC_LOG_PROGRESS, m_progress);
}

BOOL CLog::OnInitDialog() {
    CDeviceDialog::OnInitDialog();
    m_firstEntry = 0;
    // Without a port nothing is read, and the dialog stays open.
    if (!OpenPort()) return TRUE; // the lines keep their "????"
    m_head = 0;
    m_tail = 0;
    // Cleared before Refresh so that the first failure counts as one. If the header and entries 1
    // and 2 all fail, Refresh already ends the dialog from here.
    m_readErrors = 0;
    Refresh();
    return TRUE;
}

int CLog::ReadLogEntry(int mode, int number) {
    std::string reply;
    const int result = SendAndWait(TableReadFrame(kTableEventLog, mode, number), reply);
    // The length is checked before the first byte is decoded. A failed exchange or an empty reply
    // gives -1, which matches none of the accepted kinds below.
    const int kind = result == 0 && ReplyHasBytes(reply, 1) ? HexToByte(ReplyByteOffset(0), reply) : -1;
    // Each kind needs its own length: 0 is a header with two words after the kind byte, 5 bytes in
    // all; 1 is an entry with eight fields, 9 bytes; a higher kind carries nothing that is used,
    // so its first byte is enough.
    m_lastReadOk = (kind == 0 && ReplyHasBytes(reply, 5)) || (kind == kStored && ReplyHasBytes(reply, 9)) ||
                   (kind > kStored);
    if (!m_lastReadOk) {
        Tell(kReadFailure);
        ++m_readErrors;
        // The header values are dropped on a failure of either mode, but m_entry keeps the entry
        // before. Callers must therefore look at m_lastReadOk before they use it.
        m_head = 0;
        m_tail = 0;
        m_entryCount = 0;
        // 2 stands for an exchange that succeeded with an unusable reply; otherwise the link's own
        // result is passed on.
        return result == 0 ? 2 : result;
    }
    m_readErrors = 0;
    m_entry.kind = kind;
    // The kind in the reply picks the branch, not the mode asked for, so an entry read answered
    // with kind 0 also replaces head, tail and count.
    if (kind == 0) {
        m_head = HexToWord(ReplyByteOffset(1), reply) & 0xFF;
        m_tail = HexToWord(ReplyByteOffset(3), reply) & 0xFF;
        m_entryCount = LogEntryCount(m_head, m_tail);
    } else if (kind == kStored) {
        auto byte = [&reply](int i) { return HexToByte(ReplyByteOffset(i), reply); };
        m_entry.hour = byte(1);
        m_entry.minute = byte(2);
        m_entry.day = byte(3);
        m_entry.month = byte(4);
        m_entry.code = byte(5);
        // The received code stays in m_entry.code; only the shown one is forced into the range of
        // the table.
        m_entry.shown = m_entry.code <= kLastCode ? m_entry.code : 0;
        m_entry.p1 = byte(6);
        m_entry.p2 = byte(7);
        m_entry.p3 = byte(8);
    }
    return 0;
}

void CLog::Refresh() {
    ReadLogEntry(kLogHeaderSub, 0);
    // Written before the entries are read, because a failed entry read sets these three values to
    // 0.
    SetDlgItemText(IDC_LOG_STATUS,
                   Format("LOG events: %d, circular buffer [head:%d/tail:%d]", m_entryCount, m_head, m_tail));
    for (int k = 1; k <= kLogLines; ++k) {
        const int number = m_firstEntry + k;
        ReadLogEntry(kLogEntrySub, number);
        // Tested after each entry, and the count may include failures from the header or from an
        // earlier Refresh. The lines not yet reached keep their old text.
        if (m_readErrors >= kReadErrorsToClose) {
            EndDialog(IDOK);
            return;
        }
        std::string line;
        // The failure test comes first, since m_entry.kind would still be that of an earlier read.
        if (!m_lastReadOk)
            line = ReadErrorLine(number);
        else if (m_entry.kind == kStored)
            line = LogScreenLine(number, m_entry);
        else
            line = LogScreenEnd(number);
        // The line controls need consecutive ids, from IDC_LOG_LINE_FIRST up to four above it.
        SetDlgItemText(IDC_LOG_LINE_FIRST + k - 1, line);
    }
}

void CLog::OnBackOne() {
    if (m_firstEntry > 0) --m_firstEntry;
    Refresh();
}

void CLog::OnForwardOne() {
    if (m_firstEntry < kLastFirstEntry) ++m_firstEntry;
    Refresh();
}

void CLog::OnBackFive() {
    // Stops at the start of the log: from 3 the window goes to 0, not to -2.
    m_firstEntry = std::max(m_firstEntry - kLogLines, 0);
    Refresh();
}

void CLog::OnForwardFive() {
    // Stops at 195 so that the last line never passes entry 200: from 190 it moves to 195, and
    // from 192, where 196 is above 194, it is also set to 195.
    m_firstEntry = m_firstEntry + 4 > kLastFirstEntry - 1 ? kLastFirstEntry : m_firstEntry + kLogLines;
    Refresh();
}

void CLog::ExportLog() {
    m_progress.SetRange32(1, m_entryCount);
    TextFile file;
    if (file.Open(kExportFile, TextMode::Write)) {
        file.Puts(LogFileStart() + "\n");
        ReadLogEntry(kLogHeaderSub, 0);
        // The same limit of three as in Refresh, tested only after the header read. Failures in
        // the loop below each leave an error line, and the export goes on.
        if (m_readErrors > kReadErrorsToClose - 1) {
            EndDialog(IDOK);
            return; // the file closes with it; no viewer
        }
        file.Puts(Format("[Head=%d / Tail=%d]\n", m_head, m_tail));
        LongOperation work(*this, &m_progress);
        // Ends early when Pump returns false. If all 200 entries are stored ones, the loop simply
        // runs out and the file gets no end line.
        for (int i = 1; i <= kLogEntries && work.Pump(); ++i) {
            ReadLogEntry(kLogEntrySub, i);
            if (!m_lastReadOk) {
                file.Puts(ReadErrorLine(i) + "\n");
                continue;
            }
            // The first entry that is not a stored one marks the end of the log, and nothing after
            // it is read.
            if (m_entry.kind != kStored) {
                file.Puts(LogFileEnd(i) + "\n");
                break;
            }
            file.Puts(LogFileLine(i, m_entry) + "\n");
            SetDlgItemText(IDC_LOG_STATUS, Format("Generating log file: %d de %d", i + 1, m_entryCount));
            work.Position(i);
        }
        file.Close();
        // A stopped export keeps the lines written so far, but the viewer is not opened.
        if (work.Stopped()) return;
    }
    if (!OpenTextViewer(kExportFile).started) Tell(kNotepadError);
}

void CLog::EraseLog() {
    if (!AskYesNo(Tr6(kEraseQuestion))) return;
    std::string reply;
    // The erase is a write without data to the header sub; the address alone carries the request.
    if (SendAndWait(TableWriteFrame(kTableEventLog, kLogHeaderSub, kLogEraseAddress, {}), reply) != 0)
        Tell(kEraseFailure);
    // Runs after a failed erase too, so the lines show what the controller still holds.
    Refresh();
}

void CLog::ShowHelp() {
    std::string text = Tr6(kHelpHeader) + "\n";
    // Built from kEvents, so a new row appears here once kLastCode covers it.
    for (int code = 0; code <= kLastCode; ++code)
        text += Format("\n%2d  %s: %s", code, kEvents[code].name, kEvents[code].meaning);
    AfxMessageBox(text, MB_ICONINFORMATION);
}
