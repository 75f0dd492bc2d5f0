#pragma once
// The ground the remote-point dialogs stand on: their process-wide state
// (g_remoteDocActive and what their live lists keep between openings), the
// "Max remote point to poll" button they share, and CRemotePointDialog with the
// serial port and timer 1 under the remote-point messages, the busy flag that
// quiets the live list, and the three walks over the points: the save of a
// section file, its restore and the listing. A dialog derives from it, binds
// m_progress, and hands each walk what one point means to it:
//
//   void CRemote::SaveToDisk() {
//       SaveSection({"[INICIO REMOTOS]", kRemotePoints},
//                   [this](int n, std::vector<std::string>& lines, std::string& uncarried) {
//           const bool read = ReadPoint(n);                // shows and reads RMT-n
//           lines = RecordLines(n, Fields());
//           if (read) uncarried = Unrepresentable(n, LastRecord());
//           return read;
//       });
//   }
//
// A save replaces its file only when every point was read; a restore names the
// records the file holds wrongly and counts the points it could not write; both
// note their failure for a project transfer. Neither ever reports success for
// what did not happen.

#include <functional>
#include <string>
#include <vector>

#include "device/DeviceDialog.h"
#include "device/ReportWriter.h"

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
    CRemotePointDialog(UINT templateId, std::string section);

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
    struct SectionLayout {
        const char* header; // the first line, "[INICIO REMOTOS]"
        int points;         // records from 1
        // The point record n stands for ("RES_FLT-41"), where records are not
        // RMT-1.. in order: named so in the messages, and the beats read "Save
        // RES_FLT-41" in place of "Save: 1".
        std::string (*pointName)(int n) = nullptr;
    };
    // What one point gives the save: true when it was read, its record lines, and
    // why the file cannot carry the point as the controller holds it (its restore
    // would refuse the lines or write other bytes; "" when it writes them back).
    using PointSaver = std::function<bool(int n, std::vector<std::string>& lines, std::string& uncarried)>;
    // Asks before overwriting (outside a project transfer), then per point: one
    // pending message, progress n + 1, save(n), "Save: %d". Replaces the file only
    // when every point was read and carried; otherwise the previous file stays
    // and the first point not read, or those the file cannot carry, are named.
    bool SaveSection(const SectionLayout& layout, const PointSaver& save);

    enum class RecordResult {
        Written,
        NotWritten, // the dialog's checks or the controller refused it
        Invalid,    // the file holds no valid record there
        Skipped,    // beyond the counts the file's header names: read, not written
    };
    // What one record of the file does: its record line and its value lines.
    using RecordRestorer =
        std::function<RecordResult(int n, const std::string& recordLine, const std::vector<std::string>& values)>;
    // Asks before replacing (outside a project transfer), opens the file ("Error
    // reading " and its name when it cannot), skips its header, pauses, then per
    // record: "." in a command-line run, one pending message, progress n + 1, the
    // record line ("[FIN]" ends), the value lines, restore(n, ...), "Restore %d";
    // "done\n" after. Names the invalid records and counts the points not written.
    bool RestoreSection(const SectionLayout& layout, int valueLines, int pauseMs, const RecordRestorer& restore);
    // The header of the file the running (or last) restore reads.
    const std::string& RestoredHeader() const { return m_restoredHeader; }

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
    std::string m_restoredHeader;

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
};
