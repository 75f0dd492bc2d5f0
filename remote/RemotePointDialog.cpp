#include "remote/RemotePointDialog.h"

#include "device/DeviceTexts.h"
#include "device/VersionID.h"
#include "link/Status.h"
#include "link/Tables.h"
#include "platform/io/Clock.h"
#include "platform/io/TextFile.h"
#include "remote/MaxRemotePointToPoll.h"
#include "remote/RemoteFormats.h"
#include "remote/RemoteTexts.h"
#include "resources/celmora/RemoteTemplates.h"
#include "schedules/PointLabels.h"
#include "state/Project.h"

namespace {

constexpr float kMaxToPollFirmware = 2.77f;

using PointNamer = std::string (*)(int n);

std::string PointName(PointNamer name, int n) {
    return name ? name(n) : Format("RMT-%d", n);
}

std::string Beat(PointNamer name, const char* step, int n) {
    return name ? std::string(step) + " " + name(n) : Format("%s: %d", step, n);
}

} // namespace

void OpenMaxRemotePointToPoll() {
    CVersionID gate;
    gate.m_requiredVersion = kMaxToPollFirmware;
    gate.DoModal();
    if (!gate.m_versionOk) return;
    CMaxRemotePointToPoll dialog;
    dialog.DoModal();
}

CRemotePointDialog::CRemotePointDialog(UINT templateId, std::string section)
    : CDeviceDialog(templateId, std::move(section)) {}

void CRemotePointDialog::DoDataExchange(CDataExchange* pDX) {
    CDeviceDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_RMT_PROGRESS, m_progress);
}

// --- timer 1 ---

bool CRemotePointDialog::SetListTimer(UINT periodMs) {
    if (ArmTimer(1, periodMs, kRemoteTimerText)) return true;
    NoteProblem("timer 1 cannot be started");
    return false;
}

void CRemotePointDialog::AbandonTransferIfAny() {
    if (InProjectTransfer()) AbandonProjectTransfer();
}

// --- the live list ---

void CRemotePointDialog::ShowListLabels(int page) {
    SetDlgItemText(ListLabelId(0), kUpdatingNames[0]);
    SetDlgItemText(ListLabelId(1), kUpdatingNames[1]);
    SetDlgItemText(ListLabelId(2), kUpdatingNames[2]);
    for (int k = 0; k < 10; ++k)
        SetDlgItemText(ListLabelId(k), GetPointLabel(kObjRemote, page * 10 + k + 1, 0));
}

void CRemotePointDialog::ShowBeat(int row) {
    SetDlgItemText(IDC_RMT_BEAT, BeatText(row));
}

// --- the walks ---

bool CRemotePointDialog::SaveSection(const SectionLayout& layout, const PointSaver& save) {
    const std::string path = SectionPath();
    if (!InProjectTransfer()) {
        TextFile existing;
        if (existing.Open(path, TextMode::Read)) {
            existing.Close();
            if (!AskYesNo(Format(Tr6(kRemoteOverwriteText).c_str(), path.c_str()))) return false;
        }
    }
    SectionFileWriter file;
    if (!file.Open(path)) {
        Tell(Tr6(kRemoteWriteDiscText));
        NoteProblem(path + " cannot be written");
        return false;
    }
    file.Line(layout.header);
    int firstUnread = 0;
    std::vector<std::string> uncarried;
    bool stopped = false;
    {
        BusyScope busy(*this);
        LongOperation work(*this, &m_progress, 1, layout.points);
        std::vector<std::string> lines;
        for (int n = 1; n <= layout.points; ++n) {
            if (!work.Pump()) {
                stopped = true;
                break;
            }
            work.Position(n + 1);
            std::string why;
            if (!save(n, lines, why)) {
                if (firstUnread == 0) firstUnread = n;
            } else if (!why.empty()) {
                uncarried.push_back(why);
            }
            for (const std::string& line : lines)
                file.Line(line);
            SetDlgItemText(IDC_RMT_BEAT, Beat(layout.pointName, "Save", n));
        }
    }
    if (IsEnded() || stopped) {
        file.Abandon();
        NoteProblem("the save was stopped; " + path + " was left as it was");
        return false;
    }
    ReturnToFirstPoint();
    if (firstUnread != 0) {
        file.Abandon();
        const std::string unread = PointName(layout.pointName, firstUnread);
        Tell(Format(Tr6(kRemoteSaveKeptText).c_str(), unread.c_str(), Section().c_str()));
        NoteProblem(unread + " could not be read; " + path + " was left as it was");
        return false;
    }
    if (!uncarried.empty()) {
        RefuseToSave(file, JoinNames(uncarried));
        return false;
    }
    file.Line(kSectionEnd);
    if (file.Commit()) return true;
    Tell(Tr6(kRemoteWriteDiscText));
    NoteProblem(path + " cannot be written");
    return false;
}

bool CRemotePointDialog::RestoreSection(const SectionLayout& layout, int valueLines, int pauseMs,
                                        const RecordRestorer& restore) {
    const std::string path = SectionPath();
    if (!InProjectTransfer() && !AskYesNo(Format(Tr6(kRemoteReplaceText).c_str(), path.c_str()))) return false;
    SectionFileReader file;
    if (!file.Open(path)) {
        // Nothing of a file that is not whole is written: refused as one that cannot be opened.
        const std::string why = file.LastError().empty() ? path + " cannot be read" : file.LastError();
        CliFileOpenError(path, "RemotePointDialog", why);
        Tell("Error reading " + Section());
        NoteProblem(why);
        return false;
    }
    m_restoredHeader = file.Header();
    if (pauseMs > 0) Sleep(pauseMs);

    std::vector<std::string> invalid;
    int notWritten = 0;
    int firstNotWritten = 0;
    {
        BusyScope busy(*this);
        LongOperation work(*this, &m_progress, 1, layout.points);
        std::string recordLine;
        std::vector<std::string> values(static_cast<std::size_t>(valueLines));
        for (int n = 1; n <= layout.points; ++n) {
            MarkRecord();
            if (!work.Pump()) break;
            work.Position(n + 1);
            if (!file.Next(recordLine)) break; // "[FIN]" or the end of the file
            const int recordAt = file.LineNumber();
            bool refused = file.Refused();
            bool complete = true;
            for (std::string& value : values) {
                complete = complete && file.Next(value);
                refused = refused || (complete && file.Refused());
            }
            if (!complete) { // a record cut short by "[FIN]" or the end of the file
                invalid.push_back(Format("%s (line %d)", PointName(layout.pointName, n).c_str(), recordAt));
                break;
            }
            const RecordResult result = refused ? RecordResult::Invalid : restore(n, recordLine, values);
            if (result == RecordResult::Invalid) {
                invalid.push_back(Format("%s (line %d)", PointName(layout.pointName, n).c_str(), recordAt));
            } else if (result == RecordResult::NotWritten) {
                ++notWritten;
                if (firstNotWritten == 0) firstNotWritten = n;
            }
            SetDlgItemText(IDC_RMT_BEAT, layout.pointName ? Beat(layout.pointName, "Restore", n) : Format("Restore %d", n));
        }
        MarkRestoreDone();
    }
    if (IsEnded()) {
        NoteProblem("the restore was stopped");
        return false;
    }
    ReturnToFirstPoint();
    ReportUnparsed(invalid);
    if (notWritten != 0) {
        const std::string first = PointName(layout.pointName, firstNotWritten);
        Tell(Format(Tr6(kRemoteRestoreRefusedText).c_str(), notWritten, first.c_str()));
        NoteProblem(Format("%d remote points were not written, the first ", notWritten) + first);
    }
    return invalid.empty() && notWritten == 0;
}

void CRemotePointDialog::WriteListing(const std::string& name, int points,
                                      const std::function<void(ReportWriter&)>& head,
                                      const std::function<void(ReportWriter&, int n)>& row,
                                      const std::string& tail, const std::string& viewerFailure) {
    ReportWriter report = ReportWriter::InProject(name, {.failureText = Tr6(kRemoteWriteDiscText)});
    if (report.Open()) {
        {
            BusyScope busy(*this);
            const int wasActive = g_remoteDocActive;
            g_remoteDocActive = 1;
            LongOperation work(*this, &m_progress, 1, points);
            head(report);
            for (int n = 1; n <= points && work.Pump(); ++n) {
                work.Position(n + 1);
                row(report, n);
                SetDlgItemText(IDC_RMT_BEAT, Format("Docum.: %d", n));
            }
            g_remoteDocActive = wasActive;
        }
        report.Text(tail);
        if (!report.Close()) NoteProblem(report.Path() + " cannot be written");
    } else {
        NoteProblem(report.Path() + " cannot be written");
    }
    report.Show(viewerFailure);
}
