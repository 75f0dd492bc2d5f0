// CMemorySharing's script buttons: a script file stored into the controller's
// script storage and recovered from it, by a person or by the command-line
// actions file_s: (8) and file_r: (9). The record layout is config/ScriptStorage.h.

#include "config/MemorySharing.h"

#include <algorithm>

#include "link/SendAndWait.h"
#include "link/Status.h"
#include "platform/io/Clock.h"
#include "platform/io/Console.h"
#include "platform/io/Paths.h"
#include "platform/io/ProcessExit.h"
#include "platform/io/TextFile.h"
#include "platform/ui/FileDialog.h"
#include "platform/ui/MessageLoop.h"
#include "platform/ui/WaitCursor.h"
#include "resources/celmora/MemorySharingTemplates.h"
#include "state/Project.h"
#include "state/RunMode.h"

namespace {

constexpr int kStoreAction = 8;
constexpr int kRecoverAction = 9;
constexpr int kExitNotOpened = 19;
constexpr int kExitTooLarge = 18;
constexpr const char* kStorePrefix = "-FILE_S...";
constexpr const char* kRecoverPrefix = "-FILE_R...";

// The transfer the command line asked for: no file dialog, no question.
bool CommandLineStore() {
    return g_commandLineMode && g_batchSaveAction == kStoreAction;
}
bool CommandLineRecover() {
    return g_commandLineMode && g_batchSaveAction == kRecoverAction;
}

// The buttons a running transfer keeps from the user.
constexpr int kTransferButtons[] = {IDOK, IDC_MS_DEFAULTS, IDCANCEL, IDC_MS_STORE_SCRIPT,
                                    IDC_MS_RECOVER_SCRIPT};

// The share is rounded down and stays at 100 or below; an empty file counts as complete, which
// also avoids a division by zero. The product is formed in 64 bits because done * 100 passes 32
// bits above 42,949,672 bytes. For example, 16 of 50 bytes gives 32, and 100 of 300 gives 33.
int Percentage(std::uint32_t done, std::uint32_t size) {
    if (size == 0) return 100;
    return static_cast<int>(static_cast<std::uint64_t>(std::min(done, size)) * 100 / size);
}

// The record at the cursor; nothing when the read failed.
std::optional<ScriptRecord> ReadRecordAt(const ScriptCursor& cursor) {
    // Nothing also comes back when the exchange succeeds but the reply is short, so callers have
    // one failure to test. The cursor is not moved; the caller steps it with Next.
    std::string reply;
    if (SendAndWait(ScriptRecordReadFrame(cursor.bank, cursor.address), reply) != 0) return std::nullopt;
    return ScriptRecordFromReply(reply);
}

} // namespace

// A failure or the end of a step: the status files and the console in a
// command-line run, a message box otherwise.
void CMemorySharing::Report(const char* cliPrefix, const std::string& text, bool toStatus) {
    if (!g_commandLineMode) {
        AfxMessageBox(text);
        return;
    }
    const std::string line = std::string(cliPrefix) + text + "\n";
    if (toStatus) ReportStatus(line, 0);
    ConsoleWrite(line);
}

// Step 1 of both transfers: changed options are offered as the map first; the
// storage is where the map the controller holds puts it.
bool CMemorySharing::PrepareTransferAreas() {
    if (!UpdateData(TRUE)) return false;
    if (SegmentsChanged()) {
        CommitMemoryMap();
        RefreshMemoryView();
    }
    // Computed after the possible commit above, then kept for the whole transfer: the cursor walks
    // this copy, a store writes it into the header and a recover compares the stored header with
    // it.
    m_transferAreas = ComputeScriptAreas(Memories(), m_heldOptions);
    return true;
}

// The flag makes repeated calls harmless, so each BeginWaitCursor is matched by one EndWaitCursor.
// A recover relies on this: it switches the cursor off before its questions, and EndTransfer may
// ask for the same again.
void CMemorySharing::SetWaitCursor(bool shown) {
    if (shown == m_waitCursorShown) return;
    m_waitCursorShown = shown;
    if (shown)
        BeginWaitCursor();
    else
        EndWaitCursor();
}

// ShowProgress pumps messages while records go over the link, so a click on one of these buttons
// could start a second transfer on the same m_cursor or close the dialog. They are not enabled
// again here or in EndTransfer, which closes the dialog. Both progress counters restart at zero.
void CMemorySharing::BeginTransferWork(const char* status) {
    SetWaitCursor(true);
    for (int id : kTransferButtons)
        Enable(id, false);
    SetDlgItemText(IDC_MS_SCRIPT_STATUS, status);
    m_reportedPct = 0;
    m_consoleStep = 0;
}

void CMemorySharing::EndTransfer(ScriptTransferOutcome outcome) {
    if (g_commandLineMode && outcome == ScriptTransferOutcome::Done) ConsoleWrite("done\n");
    SetWaitCursor(false);
    g_scriptTransfer.outcome = outcome;
    EndDialog(IDOK);
}

// After each record: the status text, one pending message, and in a
// command-line run the progress in steps of ten.
void CMemorySharing::ShowProgress(const char* verb, const std::string& name, std::uint32_t size,
                                  std::uint32_t done) {
    const int pct = Percentage(done, size);
    m_progress.SetPos(static_cast<int>(std::min(done, size)));
    // m_reportedPct takes the percentage just reported, so the next report is at least ten points
    // later. In a 100-byte file a full record adds 16 points: 16 is reported, then 32, since 26
    // has to be reached.
    if (g_commandLineMode && pct >= m_reportedPct + 10) {
        ReportStatus(CommandLineStore() ? "-FILE_S...Loading file.\n" : "-FILE_R...Restoring file.\n", pct);
        m_reportedPct = pct;
    }
    SetDlgItemText(IDC_MS_SCRIPT_STATUS,
                   Format("%s file: %s size %d, \t%d%c (%d) bytes\t[s%d]-[id%d]-[0x%04X]", verb, name.c_str(),
                          static_cast<int>(size), pct, '%', static_cast<int>(std::min(done, size)),
                          m_cursor.area, m_cursor.bank, m_cursor.address));
    PumpMessage();
    if (g_commandLineMode && pct >= m_consoleStep + 10) {
        m_consoleStep += 10;
        ConsoleWrite(Format("[%d pct.]", m_consoleStep));
    }
}

// Records 0..9; where record 6 (the size) went is kept.
bool CMemorySharing::SendHeader(const std::string& name, std::uint32_t size, std::uint32_t stamp) {
    // Sends the header from the cursor on, stepping after each record. On success the cursor
    // stands on the first data record, where StoreScriptFile goes on writing; so the areas must
    // have room for at least one record beyond the header.
    const auto records = ScriptHeaderRecords(name, m_transferAreas, size, stamp);
    for (std::size_t r = 0; r < records.size(); ++r) {
        std::string reply;
        if (SendAndWait(ScriptRecordWriteFrame(m_cursor.bank, m_cursor.address, records[r]), reply) != 0) {
            Report(kStorePrefix, "Error downloading to controller.");
            return false;
        }
        // Noted only after the write was accepted; before that UnmarkPartialStore has nothing to
        // clear. With an area that starts at 0x1000 and holds the whole header, record 6 is at
        // 0x1060.
        if (r == 6) m_sizeRecord = m_cursor;
        if (!m_cursor.Next(m_transferAreas)) {
            Report(kStorePrefix, "Error getting next segment.");
            return false;
        }
    }
    return true;
}

// A store that stopped after its header: the size becomes 0, so that no
// recover takes the part that was written for the whole file.
void CMemorySharing::UnmarkPartialStore() {
    if (!m_sizeRecord) return;
    // Record 6 also holds areas 0 and 1, so it is rebuilt from the same m_transferAreas and only
    // its size bytes change. The empty name affects records 0 to 5, which are not sent.
    const auto records = ScriptHeaderRecords("", m_transferAreas, 0, 0);
    std::string reply;
    SendAndWait(ScriptRecordWriteFrame(m_sizeRecord->bank, m_sizeRecord->address, records[6]), reply);
    m_sizeRecord.reset();
}

// The whole file is read into memory and its size checked before the first record goes out, so a
// disk error cannot leave a half-written script. Header and data then follow one another through
// m_cursor.
void CMemorySharing::StoreScriptFile() {
    const bool cli = CommandLineStore();
    if (!PrepareTransferAreas()) return;

    std::string path;
    std::string name;
    if (cli) {
        path = ProjectFilePath(g_cliFilePath);
        name = StoredScriptName(g_cliFilePath);
    } else {
        AfxMessageBox(m_transferAreas.text, MB_OK | MB_ICONINFORMATION);
        CFileDialog open(TRUE, "TXT", "script*.TXT", OFN_HIDEREADONLY | OFN_FILEMUSTEXIST);
        if (open.DoModal() != IDOK) {
            EndDialog(IDOK);
            return;
        }
        path = open.GetPathName();
        name = StoredScriptName(path);
    }

    // Checked before anything is written; a command-line run ends with the code.
    const auto refuse = [cli](const std::string& cliText, const std::string& shown, int exitCode) {
        if (cli) {
            ConsoleWrite("\n" + cliText);
            ReportStatus(cliText, 0);
            EndProcess(exitCode);
        }
        AfxMessageBox(shown, MB_ICONERROR);
    };
    const std::string notFound = Format("File not found: %s\n", path.c_str());
    TextFile file;
    if (!file.Open(path, TextMode::Read)) {
        // A folder, a FIFO or a device is there, but is no file to store.
        const std::string why = file.NotRegular() ? Format("Not a regular file: %s\n", path.c_str()) : notFound;
        return refuse(why, why, kExitNotOpened);
    }
    const long long size = file.SizeBytes();
    // A kilobyte counts as 1000 bytes here, and the 160 header bytes come off. With totalKb 32
    // that is 31840, so the largest file taken has 31839 bytes. With totalKb 0 the result is -160:
    // even an empty file is refused, and the command-line message shows 0 instead of the negative
    // number.
    const long long available = static_cast<long long>(m_transferAreas.totalKb) * 1000 - kScriptHeaderBytes;
    if (size < 0 || size >= available)
        return refuse(
            Format("-FILE_S...Not enough space to save file [%lld bytes], available [%lld bytes], try "
                   "compressing it and retry.\n",
                   size, std::max(available, 0LL)),
            "Not enough space to save file, try compressing it and retry.", kExitTooLarge);
    std::string bytes;
    if (!file.ReadBytes(bytes, static_cast<std::size_t>(size)) ||
        bytes.size() != static_cast<std::size_t>(size))
        return refuse(notFound, notFound, kExitNotOpened);
    file.Close();
    const auto fileSize = static_cast<std::uint32_t>(size);

    if (g_commandLineMode) ConsoleWrite(Format("\nFile size: %d bytes\n", static_cast<int>(fileSize)));
    m_progress.SetRange32(1, std::max<int>(1, static_cast<int>(fileSize)));
    // Both members outlive a transfer. First searches from the cursor's current area, so without
    // the reset a new attempt would start where the last one stopped.
    m_cursor = {};
    m_sizeRecord.reset();
    if (!m_cursor.First(m_transferAreas)) {
        Report(kStorePrefix, "Error initializing segment.");
        if (cli) g_scriptTransfer.outcome = ScriptTransferOutcome::Failed;
        return;
    }
    BeginTransferWork("Saving name...");
    if (!SendHeader(name, fileSize, ScriptTimeStamp(GetLocalTime()))) {
        UnmarkPartialStore();
        EndTransfer(ScriptTransferOutcome::Failed);
        return;
    }

    // The file's bytes, sixteen a record; an empty file still sends one.
    std::uint32_t done = 0;
    do {
        ScriptRecord record;
        // The tail of a short last record stays 0xFF. A 40-byte file takes three records, the
        // third with 8 bytes of the file and 8 of filler.
        record.fill(0xFF);
        const std::uint32_t n = std::min<std::uint32_t>(kScriptRecordBytes, fileSize - done);
        std::copy_n(bytes.begin() + done, n, record.begin());
        done += n;
        std::string reply;
        if (SendAndWait(ScriptRecordWriteFrame(m_cursor.bank, m_cursor.address, record), reply) != 0) {
            Report(kStorePrefix, "Error downloading file to controller.");
            UnmarkPartialStore();
            EndTransfer(ScriptTransferOutcome::Failed);
            return;
        }
        ShowProgress("Downloading", name, fileSize, done);
        // The next record is looked for only while bytes remain, so a file that ends exactly at
        // the end of the last area is no failure.
        if (done < fileSize && !m_cursor.Next(m_transferAreas)) {
            Report(kStorePrefix, "Error getting next segment.");
            UnmarkPartialStore();
            EndTransfer(ScriptTransferOutcome::Failed);
            return;
        }
    } while (done < fileSize);
    m_sizeRecord.reset();
    EndTransfer(ScriptTransferOutcome::Done);
}

void CMemorySharing::RecoverScriptFile() {
    const bool cli = CommandLineRecover();
    if (!PrepareTransferAreas()) return;
    m_cursor = {};
    if (!m_cursor.First(m_transferAreas)) {
        Report(kRecoverPrefix, "Error initializing segment.");
        if (cli) g_scriptTransfer.outcome = ScriptTransferOutcome::Failed;
        return;
    }
    BeginTransferWork("Retreiving file information...");

    // The Next after the tenth record leaves the cursor on the first data record, where the loop
    // that fills the file starts.
    std::array<ScriptRecord, kScriptHeaderRecords> records{};
    for (ScriptRecord& record : records) {
        const std::optional<ScriptRecord> read = ReadRecordAt(m_cursor);
        if (!read) {
            Report(kRecoverPrefix, "Error uploading from controller.");
            EndTransfer(ScriptTransferOutcome::Failed);
            return;
        }
        record = *read;
        if (!m_cursor.Next(m_transferAreas)) {
            Report(kRecoverPrefix, "Error getting next segment.");
            EndTransfer(ScriptTransferOutcome::Failed);
            return;
        }
    }
    const ScriptHeader header = DecodeScriptHeader(records);
    const int mismatches = ScriptHeaderMismatches(records, m_transferAreas);
    // An upper limit for a believable size; the header is not subtracted. With totalKb 32 it is
    // 32000, and a size field of four 0xFF bytes, read as 4294967295, is refused.
    const std::uint32_t total = static_cast<std::uint32_t>(m_transferAreas.totalKb) * 1000;
    const std::string question =
        Format("Do you want to recover from the controller and store to disk the following file?\n\nScript "
               "stored:\t%s\n"
               "File size:\t\t%d bytes\nTime stamp:\t%s\n\n%s\n",
               header.name.c_str(), static_cast<int>(header.size), ScriptTimeStampText(header.stamp).c_str(),
               m_transferAreas.text.c_str());
    SetWaitCursor(false);

    // A single differing area field is enough to refuse, because the data is read along
    // m_transferAreas and not along the stored areas. Size 0 is what UnmarkPartialStore leaves,
    // and also what an empty file stores.
    if (mismatches > 0 || header.size == 0 || header.size > total) {
        if (cli)
            Report(kRecoverPrefix, "The information of the stored file is incomplete or mismatched.");
        else
            AfxMessageBox(Format("The information of the stored file is incomplete or mismatched\nThe file "
                                 "can't be retreived.\n\nSegment information mismatches:\t%d\nFile name:    "
                                 "\t%s\nFile size:    \t%d bytes",
                                 mismatches, header.name.c_str(), static_cast<int>(header.size)),
                          MB_ICONERROR);
        EndTransfer(ScriptTransferOutcome::Failed);
        return;
    }
    std::string path;
    std::string name;
    if (cli) {
        ReportStatus("-FILE_R...file will be created.\n", 0);
        path = ProjectFilePath(g_cliFilePath);
        name = g_cliFilePath;
    } else {
        if (AfxMessageBox(question, MB_YESNO) != IDYES) {
            EndTransfer(ScriptTransferOutcome::NotRun);
            return;
        }
        // A stored name names no folder of this computer.
        CFileDialog save(FALSE, "TXT", StoredScriptName(header.name).c_str());
        if (save.DoModal() != IDOK) {
            EndTransfer(ScriptTransferOutcome::NotRun);
            return;
        }
        path = save.GetPathName();
        name = save.GetFileName();
    }

    m_progress.SetRange32(1, static_cast<int>(header.size));
    if (g_commandLineMode) ConsoleWrite(Format("\nFile size: %d bytes\n", static_cast<int>(header.size)));
    TextFile target;
    if (!target.Open(path, TextMode::Write)) {
        Report(kRecoverPrefix, cli ? "Error opening file for writing." : "Error opening file for writing");
        EndTransfer(ScriptTransferOutcome::Failed);
        return;
    }
    SetWaitCursor(true);
    std::uint32_t done = 0;
    for (;;) {
        const std::optional<ScriptRecord> read = ReadRecordAt(m_cursor);
        if (!read) {
            Report(kRecoverPrefix, "Error uploading from controller.");
            target.Abandon();
            EndTransfer(ScriptTransferOutcome::Failed);
            return;
        }
        // The stored size ends the loop, so the filler of the last record does not reach the file:
        // for 40 bytes n is 16, 16 and 8.
        const std::uint32_t n = std::min<std::uint32_t>(kScriptRecordBytes, header.size - done);
        done += n;
        ShowProgress("Uploading", name, header.size, done);
        target.WriteBytes(std::string_view(reinterpret_cast<const char*>(read->data()), n));
        if (done >= header.size) break;
        if (!m_cursor.Next(m_transferAreas)) {
            Report(kRecoverPrefix, "Error getting next segment.");
            target.Abandon();
            EndTransfer(ScriptTransferOutcome::Failed);
            return;
        }
    }
    // Put in place only whole: a failed write keeps the file that was there.
    if (!target.Close()) {
        Report(kRecoverPrefix, cli ? "Error writing file." : "Error writing file");
        EndTransfer(ScriptTransferOutcome::Failed);
        return;
    }
    EndTransfer(ScriptTransferOutcome::Done);
}
