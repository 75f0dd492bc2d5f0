// CRemotesGTW7's walks over the whole database: "Save to disk" and "Restore from
// disk" of "REMOTE_GTW7.INI", the clear, and the report "REMOTE_GTW7.TXT". Each
// names a point through the selected item text and runs the dialog's own
// single-point read or write on it; the batch flag keeps a write from reading
// its point back.

#include <string>
#include <vector>

#include "device/ReportWriter.h"
#include "device/SectionFile.h"
#include "link/SendAndWait.h"
#include "link/Status.h"
#include "platform/io/Clock.h"
#include "platform/io/Encoding.h"
#include "platform/io/Paths.h"
#include "platform/io/TextFile.h"
#include "platform/ui/MessageLoop.h"
#include "remote/GatewayRemotesIni.h"
#include "remote/RemoteTexts.h"
#include "remote/RemotesGTW7.h"
#include "resources/celmora/GatewayRemotesTemplates.h"
#include "state/Language.h"
#include "state/Project.h"
#include "state/RunMode.h"

namespace {

const Texts6 kRestoreQuestion = {
    W("¿Está seguro quiere restaurar todos los puntos del disco al GTW7?"),
    "Are you sure you want to restore all the disk points to the GTW7?",
    W("Êtes-vous sûr de vouloir restaurer tous les points de disque sur l'GTW7?"),
    W("Möchten Sie wirklich alle Datenpunkte auf dem GTW7 wiederherstellen?"),
    "Sei sicuro di voler ripristinare tutti i punti del disco su GTW7?",
    "Weet je zeker dat je alle schijfpunten naar de GTW7 wilt herstellen?",
};

const Texts6 kClearQuestion = {
    W("¿Seguro quiere borrar todos los puntos del GTW7?"),
    "Are you sure you want to delete all remote points from GTW7?",
    W("Êtes-vous sûr de vouloir supprimer tous les points du GTW7?"),
    "Sind Sie sicher, dass Sie alle Punkte des GTW7 löschen?",
    "Sei sicuro di voler eliminare tutte le punti del GTW7?",
    W("Weet u zeker dat u alle punten van de GTW7 schrappen?"),
};

constexpr const char* kFileInconsistent = "File is not consistent, aborting restore";
constexpr const char* kCommBusy = "IP comm. is busy, retry later";
constexpr const char* kClearing = "Clearing remote point database: rmt-%d";
constexpr const char* kRestoreTag = "Remotes(1234)";

constexpr int kBusyWaitMs = 100;
constexpr int kMostBusyWaits = 26;
constexpr int kStatisticsPauseMs = 30;
constexpr int kReadAgainPauseMs = 100;
constexpr int kMostReportedType = 16; // a larger code is reported as 15

std::string PointName(int point) {
    return Format("Remote-%d", point);
}

// A command-line restore, or the compiler's: nobody is there to answer.
bool UnattendedRestore() {
    return g_projectTransferActive && g_projectRestore && (g_commandLineMode || g_batchRunActive);
}

// Points a restore or a clear could not write: how many and the first.
struct NotWritten {
    int count = 0;
    int first = 0;
    void Add(int point) {
        if (count++ == 0) first = point;
    }
};

} // namespace

// The steps the walks share, with the dialog's own members.
struct GatewayWalks {
    // One walk: buttons disabled, batch flag set, progress over `points`, wait
    // cursor; all put back when it ends (the buttons only when `buttons`: the
    // report enables them once it has read its point again).
    class Walk {
    public:
        Walk(CRemotesGTW7& d, int points, bool buttons = true) : d_(d), buttons_(buttons) {
            d_.EnableButtons(false);
            d_.m_batchRunning = true;
            Progress().SetRange32(1, points > 0 ? points : 1);
            Progress().SetPos(0);
            d_.BeginWaitCursor();
        }
        ~Walk() {
            d_.m_batchRunning = false;
            Progress().SetPos(0);
            d_.EndWaitCursor();
            if (buttons_) d_.EnableButtons(true);
        }
        Walk(const Walk&) = delete;
        Walk& operator=(const Walk&) = delete;
        CProgressCtrl& Progress() { return *static_cast<CProgressCtrl*>(d_.GetDlgItem(IDC_GR_PROGRESS)); }
        void Step() { Progress().SetPos(++done_); }
        // One pending window message; false once the dialog has ended meanwhile.
        bool Pump() {
            PumpMessage();
            return !d_.IsEnded();
        }

    private:
        CRemotesGTW7& d_;
        bool buttons_;
        int done_ = 0;
    };

    static void Name(CRemotesGTW7& d, int point) { d.m_selectedItem = GatewayItemText(point); }

    // Point `point`'s fields as a restore or a clear writes them, shown so that
    // the write takes them back from the controls: the type list then holds the
    // entries of the point's own port. The file holds no Modbus format, and the
    // one shown last belongs to another point: the format byte goes as 0. False
    // for a type that the port's list does not hold (it would not come back).
    static bool PutFields(CRemotesGTW7& d, int point, const GatewayIniRecord& record) {
        Name(d, point);
        d.m_currentProtocol = d.CurrentProtocolOf(point);
        if (d.m_listProtocol != d.m_currentProtocol) d.FillTypeList();
        d.m_address = record.address;
        d.m_type = record.type;
        d.m_number = record.number;
        d.m_formatApplies = false;
        d.m_format = d.m_byteOrder = 0;
        d.UpdateData(FALSE);
        const int types = static_cast<int>(GatewayTypeEntries(d.m_currentProtocol).size());
        return !IsGatewayMaster(d.m_currentProtocol) || (record.type >= 0 && record.type < types);
    }

    static void TellNotWritten(CRemotesGTW7& d, const NotWritten& missed) {
        if (missed.count == 0) return;
        AfxMessageBox(Format(Tr6(kRemoteRestoreRefusedText).c_str(), missed.count, PointName(missed.first).c_str()));
        d.NoteProblem(Format("%d remote points were not written, the first ", missed.count) +
                      PointName(missed.first));
    }

    // --- "Save to disk" ---

    static void Save(CRemotesGTW7& d) {
        if (!d.ValidateDatabaseRanges()) return;
        const std::string path = d.SectionPath();
        if (FileExists(path) &&
            AfxMessageBox(Format(Tr6(kRemoteOverwriteText).c_str(), path.c_str()), MB_YESNO) != IDYES)
            return;
        SectionFileWriter file;
        if (!file.Open(path)) {
            AfxMessageBox(Tr6(kRemoteWriteDiscText));
            return;
        }
        const GatewayRanges ranges = d.Ranges();
        std::vector<SectionBytes> records;
        int unread = 0;
        {
            Walk walk(d, GatewayRangePoints(ranges.com1Min, ranges.com1Max) +
                             GatewayRangePoints(ranges.com2Min, ranges.com2Max));
            const int ports[2][2] = {{ranges.com1Min, ranges.com1Max}, {ranges.com2Min, ranges.com2Max}};
            for (int port = 0; port < 2 && unread == 0 && !d.IsEnded(); ++port) {
                for (int n = ports[port][0]; n <= ports[port][1]; ++n) {
                    Name(d, n);
                    // A file with a point that was not read would look whole: the save stops there.
                    if (!d.ReadGatewayRemotePoint()) {
                        unread = n;
                        break;
                    }
                    records.push_back(GatewayIniRecordBytes({d.m_address, d.m_type, d.m_number}));
                    walk.Step();
                    if (!walk.Pump()) break;
                }
            }
        }
        if (d.IsEnded()) return; // left meanwhile: the previous file stays
        if (unread != 0) {
            file.Abandon();
            AfxMessageBox(Format(Tr6(kRemoteSaveKeptText).c_str(), PointName(unread).c_str(), path.c_str()));
            return;
        }
        for (const std::string& line : EncodeSection(*d.Codec(), records, GatewayRangesBytes(ranges)).lines)
            file.Line(line);
        if (!file.Commit()) AfxMessageBox(Tr6(kRemoteWriteDiscText));
    }

    // --- "Restore from disk" ---

    // The file read and checked whole, before anything is written: its ranges
    // shown (a file whose ranges the dialog refuses, or that is not whole, is
    // refused with its message and noted; a command-line run ends with 23).
    static std::optional<DecodedSection> CheckedFile(CRemotesGTW7& d) {
        const std::string path = d.SectionPath();
        DecodedSection file = ReadSection(*d.Codec(), path, GatewayRangesBytes(d.Ranges()));
        if (file.head.empty()) { // not read at all
            d.NoteProblem(file.fault);
            CliFileOpenError(path, kRestoreTag, file.fault);
            AfxMessageBox(Tr6(kRemoteReadDiskText));
            d.ValidateDatabaseRanges();
            return std::nullopt;
        }
        d.SetRanges(GatewayRangesOf(file.head));
        d.UpdateData(FALSE);
        if (file.fault.empty()) return file;
        d.NoteProblem(path + " cannot be restored: " + file.fault);
        CliFileOpenError(path, kRestoreTag, file.fault);
        AfxMessageBox(file.fault == kGatewayIniRangesFault ? kGatewayIniRangesFault : kFileInconsistent, MB_ICONERROR);
        return std::nullopt;
    }

    // True when every point of the file was written. What went wrong is noted
    // for the transfer record, which only an unattended restore commits. A file
    // the dialog checked at its opening is not read again.
    static bool Restore(CRemotesGTW7& d, bool ask) {
        if (ask && AfxMessageBox(Tr6(kRestoreQuestion), MB_YESNO) != IDYES) return false;
        if (!d.ValidateDatabaseRanges()) {
            d.NoteProblem("the dialog's ranges are not valid");
            return false;
        }
        d.EnableButtons(false);
        std::optional<DecodedSection> checked = std::move(d.m_checkedIni);
        d.m_checkedIni.reset();
        if (!checked) checked = CheckedFile(d);
        if (!checked) {
            d.EnableButtons(true);
            return false;
        }
        const GatewayRanges ranges = GatewayRangesOf(checked->head);
        d.SetRanges(ranges);
        d.UpdateData(FALSE);
        d.ReadPortProtocols();
        NotWritten missed;
        {
            const int com1 = GatewayRangePoints(ranges.com1Min, ranges.com1Max);
            Walk walk(d, com1 + GatewayRangePoints(ranges.com2Min, ranges.com2Max));
            // The records fill COM1's range, then COM2's.
            for (std::size_t i = 0; i < checked->records.size() && !d.IsEnded(); ++i) {
                const int k = static_cast<int>(i) < com1 ? ranges.com1Min + static_cast<int>(i)
                                                         : ranges.com2Min + static_cast<int>(i) - com1;
                walk.Step();
                // A type its port's list lacks, or one its write refuses: not written.
                if (!PutFields(d, k, GatewayIniRecordOf(checked->records[i].bytes)) ||
                    d.WriteGatewayRemotePoint() != CRemotesGTW7::WriteResult::Written)
                    missed.Add(k);
                if (!walk.Pump()) break;
            }
        }
        if (d.IsEnded()) {
            d.NoteProblem("the restore was stopped");
            return false;
        }
        d.ValidateDatabaseRanges();
        TellNotWritten(d, missed);
        return missed.count == 0;
    }

    // --- "Clear (initialize) data base of remotes" ---

    static void Clear(CRemotesGTW7& d) {
        if (!d.ValidateDatabaseRanges()) return;
        if (AfxMessageBox(Tr6(kClearQuestion), MB_YESNO) != IDYES) return;
        d.ReadPortProtocols();
        const GatewayRanges ranges = d.Ranges();
        NotWritten missed;
        {
            Walk walk(d, GatewayRangePoints(ranges.com1Min, ranges.com1Max) +
                             GatewayRangePoints(ranges.com2Min, ranges.com2Max));
            const int ports[2][2] = {{ranges.com1Min, ranges.com1Max}, {ranges.com2Min, ranges.com2Max}};
            for (int port = 0; port < 2 && !d.IsEnded(); ++port)
                for (int n = ports[port][0]; n <= ports[port][1]; ++n) {
                    PutFields(d, n, GatewayIniRecord{});
                    if (d.WriteGatewayRemotePoint() != CRemotesGTW7::WriteResult::Written) missed.Add(n);
                    walk.Step();
                    const std::string shown = Format(kClearing, n);
                    d.SetDlgItemText(IDC_GR_SELECTED, shown);
                    d.SetDlgItemText(IDC_GR_STATUS, shown);
                    if (!walk.Pump()) break;
                }
        }
        if (!d.IsEnded()) TellNotWritten(d, missed);
    }

    // --- "Create report" ---

    static void ReportPort(CRemotesGTW7& d, ReportWriter& report, Walk& walk, int port) {
        const GatewayRanges ranges = d.Ranges();
        const GatewayReportSpan span = GatewayReportSpanOf(port, d.m_reportStart, d.m_reportEnd, ranges);
        const int protocol = port == 1 ? d.m_com1Protocol : d.m_com2Protocol;
        if (port == 2 && span.whole) report.Row("");
        report.Text(GatewayReportHeader(port, span, GatewayProtocolName(protocol)));
        report.Row(GatewayReportDashes());
        walk.Progress().SetRange32(1, span.Points() > 0 ? span.Points() : 1);
        walk.Progress().SetPos(0);
        for (int n = span.first; span.first != 0 && n <= span.last && !d.IsEnded(); ++n) {
            Name(d, n);
            if (!d.ReadGatewayRemotePoint()) {
                report.NotRead(Format("Remote-%4d:", n));
            } else {
                const int type = d.m_type > kMostReportedType ? 15 : d.m_type;
                if (d.m_discardNull && d.m_address == 0 && type == 0) {
                    report.Text(GatewayReportDisabledRow(n));
                } else {
                    const GatewayReportPoint point{n,           d.m_address,   GatewayTypeShortName(protocol, type),
                                                   d.m_number,  d.m_currentValue, d.m_status,
                                                   FormatRemoteStatus(d.m_status), d.m_timeOut};
                    report.Text(GatewayReportPointText(point, d.m_addStatusInfo != 0));
                    report.Text(d.m_addCommStatistics ? SlaveStatisticsText(n, d.m_address) : "\n");
                }
            }
            walk.Step();
            if (!walk.Pump()) break;
        }
    }

    static std::string SlaveStatisticsText(int point, int slave) {
        Sleep(kStatisticsPauseMs);
        std::string reply;
        if (SendAndWait(GatewayStatisticsFrame(point, slave), reply) != 0) return kGatewayReportStatError;
        const std::optional<SlaveStatistics> s = DecodeSlaveStatistics(reply);
        if (!s) return kGatewayReportStatError;
        return GatewayReportStatsText(s->offLinePolls, s->onLinePollsRx, s->onLinePollsTx);
    }

    static void Report(CRemotesGTW7& d) {
        if (!d.ValidateDatabaseRanges()) return;
        d.EnableButtons(false);
        d.ReadPortProtocols();
        d.m_reportRunning = true;
        d.BeginWaitCursor();
        bool written = false;
        ReportWriter report = ReportWriter::InProject(kGatewayReportFile, {.failureText = Tr6(kRemoteWriteDiscText)});
        int waits = 0;
        while (d.m_readInProgress && waits < kMostBusyWaits) {
            Sleep(kBusyWaitMs);
            ++waits;
        }
        if (d.m_readInProgress) {
            AfxMessageBox(kCommBusy);
        } else if (report.Open()) {
            const GatewayRanges ranges = d.Ranges();
            {
                Walk walk(d, GatewayRangePoints(ranges.com1Min, ranges.com1Max) +
                                 GatewayRangePoints(ranges.com2Min, ranges.com2Max), false);
                d.GetDlgItem(IDC_GR_REPORT)->EnableWindow(FALSE);
                ReportPort(d, report, walk, 1);
                if (!d.IsEnded()) ReportPort(d, report, walk, 2);
            }
            report.Text(kGatewayIniEndLine);
            written = report.Close();
        }
        d.EndWaitCursor();
        if (written && !d.IsEnded()) report.Show();
        d.m_reportRunning = false;
        if (d.IsEnded()) return;
        Sleep(kReadAgainPauseMs);
        d.ReadGatewayRemotePoint();
        d.GetDlgItem(IDC_GR_READ)->SetFocus();
        d.EnableButtons(true);
    }
};

void CRemotesGTW7::SaveGatewayRemotesIni() {
    GatewayWalks::Save(*this);
}

void CRemotesGTW7::RestoreGatewayRemotesIni() {
    GatewayWalks::Restore(*this, true);
}

void CRemotesGTW7::ClearGatewayDatabase() {
    GatewayWalks::Clear(*this);
}

void CRemotesGTW7::WriteGatewayRemotesReport() {
    GatewayWalks::Report(*this);
}

bool CRemotesGTW7::CheckFileBeforeOpening() {
    if (!UnattendedRestore()) return true;
    BeginTransferRecord();
    m_checkedIni = GatewayWalks::CheckedFile(*this);
    if (m_checkedIni) return true;
    // Refused before anything was written, the ranges the opening writes back too.
    m_unattended = true;
    CommitTransfer();
    ClosePort();
    CloseGateway();
    EndDialog(IDCANCEL);
    return false;
}

bool CRemotesGTW7::RunUnattendedRestore() {
    m_unattended = UnattendedRestore();
    if (!m_unattended) return false;
    RunProjectTransfer(); // records the section's transfer, then closes as Exit does
    return true;
}

void CRemotesGTW7::TransferRestore() {
    GatewayWalks::Restore(*this, false);
}
