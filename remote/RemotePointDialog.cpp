/*
 * Runs the parts that remote-point dialogs share: the version gate before the poll-limit dialog,
 * the list timer and labels, and the save, restore and listing walks. A derived dialog passes each
 * walk a callback for one point, while the walk itself handles the busy flag, the progress bar,
 * the beat text and the failure notes. Save and restore lift the busy flag before they go back to
 * the first point, and do that only if the dialog has not ended meanwhile. A listing also raises
 * the process-wide flag that rests the lists of the other remote-point dialogs.
 */
#include "remote/RemotePointDialog.h"

#include "device/DeviceTexts.h"
#include "device/VersionID.h"
#include "link/Status.h"
#include "link/Tables.h"
#include "platform/io/Clock.h"
#include "platform/io/ScopedValue.h"
#include "platform/io/TextFile.h"
#include "remote/MaxRemotePointToPoll.h"
#include "remote/RemoteFormats.h"
#include "remote/RemoteTexts.h"
#include "resources/celmora/RemoteTemplates.h"
#include "schedules/PointLabels.h"
#include "state/Project.h"

namespace {

constexpr float kMaxToPollFirmware = 2.77f;

} // namespace

// The required version must be set before the gate runs, and its verdict is read once the gate has
// closed.
void OpenMaxRemotePointToPoll() {
    CVersionID gate;
    gate.m_requiredVersion = kMaxToPollFirmware;
    gate.DoModal();
    if (!gate.m_versionOk) return;
    CMaxRemotePointToPoll dialog;
    dialog.DoModal();
}

CRemotePointDialog::CRemotePointDialog(UINT templateId, const SectionCodec& codec)
    : CDeviceDialog(templateId, codec) {
    // The text is a member because its address is handed over below, so it has to outlive this
    // constructor.
    m_readFailureText.fill(std::string("Error reading ") + codec.file); // English in every language
    UseSectionFileTexts({.overwrite = &kRemoteOverwriteText,
                         .writeFailure = &kRemoteWriteDiscText,
                         .cliTag = nullptr,
                         .readFailure = &m_readFailureText,
                         .replace = &kRemoteReplaceText});
}

void CRemotePointDialog::DoDataExchange(CDataExchange* pDX) {
    CDeviceDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_RMT_PROGRESS, m_progress);
}

// --- timer 1 ---

bool CRemotePointDialog::SetListTimer(UINT periodMs) {
    // The timer text is passed along for a refusal; the note added below records the failure as
    // well.
    if (ArmTimer(1, periodMs, kRemoteTimerText)) return true;
    NoteProblem("timer 1 cannot be started");
    return false;
}

void CRemotePointDialog::AbandonTransferIfAny() {
    if (InProjectTransfer()) AbandonProjectTransfer();
}

// --- the live list ---

void CRemotePointDialog::ShowListLabels(int page) {
    // These three texts stand only until the loop below reaches rows 0 to 2 and overwrites them.
    SetDlgItemText(ListLabelId(0), kUpdatingNames[0]);
    SetDlgItemText(ListLabelId(1), kUpdatingNames[1]);
    SetDlgItemText(ListLabelId(2), kUpdatingNames[2]);
    // Pages count from 0 and points from 1: page 2, row 3 shows the label of point 24.
    for (int k = 0; k < 10; ++k)
        SetDlgItemText(ListLabelId(k), GetPointLabel(kObjRemote, page * 10 + k + 1, 0));
}

void CRemotePointDialog::ShowBeat(int row) {
    SetDlgItemText(IDC_RMT_BEAT, BeatText(row));
}

// --- the walks ---

bool CRemotePointDialog::SaveRecords(const SectionRecordReader& read, Beats beats) {
    const SectionCodec& codec = *Codec();
    bool saved = false;
    {
        BusyScope busy(*this);
        saved = RunSectionSave(
            [&](int i) {
                // The read comes before the beat, so the beat names a record already attempted,
                // even one that gave no bytes.
                std::optional<SectionBytes> bytes = read(i);
                SetDlgItemText(IDC_RMT_BEAT, beats == Beats::Named ? "Save " + codec.recordName(i)
                                                                   : Format("Save: %d", i + 1));
                return bytes;
            },
            &m_progress);
    }
    if (!IsEnded()) ReturnToFirstPoint();
    return saved;
}

bool CRemotePointDialog::RestoreRecords(const RecordRestorer& restore, Beats beats,
                                        const PassedOverRule& passedOver) {
    const SectionCodec& codec = *Codec();
    int notWritten = 0;
    std::string firstNotWritten;
    bool taken = false;
    {
        BusyScope busy(*this);
        taken = RunSectionRestore(
            "RemotePointDialog",
            [&](int i, const SectionBytes& bytes) {
                // The counter moves only for NotWritten, and its old value is compared: if records
                // 3 and 7 are refused, the count is 2 and the name kept is that of record 3.
                if (restore(i, bytes) == RecordResult::NotWritten && notWritten++ == 0)
                    firstNotWritten = codec.recordName(i);
                SetDlgItemText(IDC_RMT_BEAT, beats == Beats::Named ? "Restore " + codec.recordName(i)
                                                                   : Format("Restore %d", i + 1));
            },
            &m_progress, passedOver);
    }
    // An ended dialog counts as a failed restore, and its controls are not touched again.
    if (IsEnded()) return false;
    ReturnToFirstPoint();
    if (notWritten != 0) {
        Tell(Format(Tr6(kRemoteRestoreRefusedText).c_str(), notWritten, firstNotWritten.c_str()));
        NoteProblem(Format("%d remote points were not written, the first ", notWritten) + firstNotWritten);
    }
    // A file taken whole still gives false if even one point was refused; skipped points do not
    // count against it.
    return taken && notWritten == 0;
}

void CRemotePointDialog::WriteListing(const std::string& name, int points,
                                      const std::function<void(ReportWriter&)>& head,
                                      const std::function<void(ReportWriter&, int n)>& row,
                                      const std::string& tail, const std::string& viewerFailure) {
    ReportWriter report = ReportWriter::InProject(name, {.failureText = Tr6(kRemoteWriteDiscText)});
    if (report.Open()) {
        {
            BusyScope busy(*this);
            // Restored at the end of this block, so the lists may tick again before the tail is
            // written and the viewer opens.
            const ScopedValue docActive(g_remoteDocActive, 1);
            LongOperation work(*this, &m_progress, 1, points);
            head(report);
            // Messages are pumped before each row, and a false answer ends the rows early.
            for (int n = 1; n <= points && work.Pump(); ++n) {
                work.Position(n + 1);
                row(report, n);
                SetDlgItemText(IDC_RMT_BEAT, Format("Docum.: %d", n));
            }
        }
        report.Text(tail);
        if (!report.Close()) NoteProblem(report.Path() + " cannot be written");
    } else {
        NoteProblem(report.Path() + " cannot be written");
    }
    report.Show(viewerFailure);
}
