#pragma once
// The ground the remote-point dialogs stand on: their process-wide state
// (g_remoteDocActive and what their live lists keep between openings), the
// "Max remote point to poll" button they share, and CRemotePointDialog with the
// serial port and timer 1 under the remote-point messages, the busy flag that
// quiets the live list, and the three walks over the points: the save of a
// section file and its restore, both through the section's codec, and the
// listing. A dialog derives from it, binds m_progress, and hands each walk what
// one point means to it:
//
//   CRemote::CRemote() : CRemotePointDialog(IDD_REMOTE, kRemoteCodec) { ... }
//   void CRemote::SaveToDisk() {
//       SaveRecords([this](int i) -> std::optional<SectionBytes> {
//           m_point = i + 1;
//           if (!ReadRemoteMapping()) return std::nullopt;   // shows and reads RMT-n
//           return RecordBytes(*m_lastRecord);
//       });
//   }
//
// A save replaces its file only when every point was read; a restore takes the
// whole file before its first write and counts the points its checks or the
// controller refused; both note their failure for a project transfer. Neither
// ever reports success for what did not happen.

#include <functional>
#include <string>
#include <vector>

#include "device/DeviceDialog.h"
#include "device/ReportWriter.h"
#include "device/SectionCodec.h"

inline constexpr int kRemotePoints = 50; // RMT-1..50

// As a fresh program has it: ResetRemotePointsState puts it back.
struct RemotePointsState {
    int remoteDocActive = 0; // a remote-point dialog writes its listing: every list timer rests
    // the live lists' rows (0..9), kept between openings
    int optomuxListRow = 0;
    int modbusListRow = 0;
    // the Optomux/N2 statistics view: running sums and the totals shown, kept between openings
    int offlineSum = 0;
    int onlineSum = 0;
    int offlineShown = 0;
    int onlineShown = 0;

    bool operator==(const RemotePointsState&) const = default;
};
inline RemotePointsState g_remotePointsState;
inline int& g_remoteDocActive = g_remotePointsState.remoteDocActive;

inline void ResetRemotePointsState() {
    g_remotePointsState = {};
}

// The "Max remote point to poll" button of the remote-point dialogs: the firmware
// gate with 2.77, then CMaxRemotePointToPoll when it passes.
void OpenMaxRemotePointToPoll();

class CRemotePointDialog : public CDeviceDialog {
public:
    CRemotePointDialog(UINT templateId, const SectionCodec& codec);

protected:
    void DoDataExchange(CDataExchange* pDX) override; // binds the progress bar 1158

    // --- the port (OpenPort with kRemoteSerialPortText) and timer 1 ---
    // Starts (or re-arms) timer 1; the timer message when that is refused.
    bool SetListTimer(UINT periodMs);
    // The port or the timer failed at opening: a project transfer cannot wait for
    // a tick that never comes, so it ends here, recorded as failed.
    void AbandonTransferIfAny();

    // --- the live list ---
    // While a listing runs in any remote-point dialog, or a walk or write runs in
    // this one, the list's ticks do nothing.
    bool ListRests() const { return g_remoteDocActive != 0 || m_busy; }
    // The ten label statics beside the rows, and the beat.
    void ShowListLabels(int page);
    void ShowBeat(int row);

    // --- the walks ---
    // Beats name the record ("Save RMT-51", "Restore RES_FLT-41") where records
    // are not RMT-1.. in order; otherwise "Save: 7" and "Restore 7".
    enum class Beats { Numbered, Named };
    // RunSectionSave with the live list resting meanwhile, a beat per record read,
    // and the first point shown again afterwards.
    bool SaveRecords(const SectionRecordReader& read, Beats beats = Beats::Numbered);

    enum class RecordResult {
        Written,
        NotWritten, // the dialog's checks or the controller refused it
        Skipped,    // beyond the counts the file's header names: read, not written
    };
    using RecordRestorer = std::function<RecordResult(int index, const SectionBytes& bytes)>;
    // RunSectionRestore (the file checked whole before the first write) with the
    // live list resting, a beat per record, the points not written counted and
    // named, and the first point shown again afterwards.
    // `passedOver`: as RunSectionRestore takes it.
    bool RestoreRecords(const RecordRestorer& restore, Beats beats = Beats::Numbered,
                        const PassedOverRule& passedOver = {});

    // Writes a listing in the project folder: head, then per point one pending
    // message, progress, row(n) and "Docum.: %d", then the tail, with
    // g_remoteDocActive and the busy flag set for the loop; then the text viewer
    // ("viewerFailure" when it cannot start), also when the file could not be written.
    void WriteListing(const std::string& name, int points, const std::function<void(ReportWriter&)>& head,
                      const std::function<void(ReportWriter&, int n)>& row, const std::string& tail,
                      const std::string& viewerFailure);

    // After a walk: back to the first point, shown.
    virtual void ReturnToFirstPoint() = 0;

    // dialog state every remote-point dialog has
    CProgressCtrl m_progress;
    bool m_busy = false; // a save, restore, listing or write runs: the live list rests

    // Sets the busy flag for a scope, and puts back what it found.
    class BusyScope {
    public:
        explicit BusyScope(CRemotePointDialog& dialog) : dialog_(dialog), was_(dialog.m_busy) {
            dialog_.m_busy = true;
        }
        ~BusyScope() { dialog_.m_busy = was_; }
        BusyScope(const BusyScope&) = delete;
        BusyScope& operator=(const BusyScope&) = delete;

    private:
        CRemotePointDialog& dialog_;
        bool was_;
    };

private:
    Texts6 m_readFailureText; // "Error reading " and the section file, in every language
};
