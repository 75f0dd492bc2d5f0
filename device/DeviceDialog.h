#pragma once
// The shape every device dialog of the live views shares, built once:
// captions in the current language, the command-line opening, the three ways of
// using the serial port, timer 1 and its first tick, the project-transfer mode,
// the four standard operations, section-file writing and reading, long
// operations, messages and ending. A dialog derives from CDeviceDialog, names
// its template and the codec of its section file (device/SectionCodec.h, whose
// file it saves and restores), maps its buttons, and writes only its own steps:
//
//   class CDatoByte : public CDeviceDialog {
//   public:
//       CDatoByte() : CDeviceDialog(134, kAdbCodec) { MapStandardButtons(); }
//       BOOL OnInitDialog() override {
//           CDeviceDialog::OnInitDialog();
//           OpenForCommandLine("ADB", 5);
//           SetCaptions(kTitle, {});
//           StartTimer(250);                       // no traffic before the window is drawn
//           return TRUE;
//       }
//   protected:
//       void OnTimer(UINT_PTR) override {
//           if (InProjectTransfer()) {
//               if (TakeTransferTick()) RunProjectTransfer(); // save or restore, then ends
//           } else if (TakeFirstTick()) {
//               ReadFromDevice();
//           }
//       }
//       void ReadFromDevice() override { OperationPort port(*this); if (!port) return; ... }
//       void SaveToDisk() override {
//           OperationPort port(*this);
//           if (!port) return;
//           RunSectionSave([this](int i) -> std::optional<SectionBytes> { ... one register's bytes ... },
//                          &m_progress);
//       }
//   };
//
// A project save or restore constructs the dialog with g_projectTransferActive
// (and g_projectRestore) set and runs DoModal: the first tick does the file work
// and ends the dialog, which asks nothing meanwhile. Each such run leaves one
// record in g_sectionTransfers, so the caller can tell which section failed.

#include <functional>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "device/SectionCodec.h"
#include "device/SectionFile.h"
#include "platform/ui/Framework.h"
#include "state/Language.h"

// One section dialog's part of a project save or restore.
struct SectionTransfer {
    std::string section; // the section file, "ADB.INI"
    bool restore = false;
    bool ok = true;
    std::string problems; // what went wrong, one item per line
    // Saved all the same: records in use the file cannot carry exactly, one per line.
    std::string warnings;

    bool operator==(const SectionTransfer&) const = default;
};
// As a fresh program has it: ResetSectionTransfers puts it back.
struct SectionTransferState {
    std::vector<SectionTransfer> sectionTransfers; // appended by each section dialog's transfer

    bool operator==(const SectionTransferState&) const = default;
};
inline SectionTransferState g_sectionTransferState;
inline std::vector<SectionTransfer>& g_sectionTransfers = g_sectionTransferState.sectionTransfers;

inline void ResetSectionTransfers() {
    g_sectionTransferState = {};
}

// The record a dialog keeps of its part of a project save or restore, whether
// or not it derives from CDeviceDialog: what went wrong is noted while it runs,
// and Commit adds the section's record to g_sectionTransfers.
//
//   record.Begin();
//   if (!written) record.NoteProblem("LOGIC1.INI cannot be written");
//   record.Commit("LOGIC1.INI"); // ok unless a problem was noted
class SectionTransferRecord {
public:
    void Begin() {
        problems_.clear();
        warnings_.clear();
    }
    void NoteProblem(const std::string& problem) { problems_.push_back(problem); }
    void NoteWarning(const std::string& warning) { warnings_.push_back(warning); }
    bool HasProblems() const { return !problems_.empty(); }
    // The section's record (a restore when g_projectRestore is set), added to
    // g_sectionTransfers; the problems noted since Begin, one per line.
    const SectionTransfer& Commit(const std::string& section);

private:
    std::vector<std::string> problems_;
    std::vector<std::string> warnings_;
    SectionTransfer last_;
};

// The shared Cancel handler of the device dialogs that open the serial port in
// their initialisation: closes the port and ends the dialog with the Cancel result.
void CloseDeviceDialog(CDialog& dialog);

// A caption for a control, in six languages.
struct CaptionText {
    int id;
    const Texts6* text;
};

// The same kept in a dialog's own table, for the dialogs that are no device
// dialog (the PLC editor, its hub, the project save).
struct DialogCaption {
    int id;
    Texts6 text;
};
void SetDialogCaptions(CWnd& dialog, std::span<const DialogCaption> captions);

// The gateway check box of the device dialogs: "Access Gtw7 database".
inline constexpr int kGatewayBoxId = 2501;

// How a dialog words its section-file steps, where its own texts differ from the
// kit's (DeviceTexts.h): set once, in its constructor, with UseSectionFileTexts.
struct SectionFileTexts {
    const Texts6* overwrite;    // the overwrite question, "%s" the path
    const Texts6* writeFailure; // said when the file cannot be written
    // When the file cannot be created, a command-line run ends through
    // CliFileOpenError with this tag; nullptr: it goes on without the file.
    const char* cliTag;
    // Said when a restore refuses the file; nullptr: "Error reading from disk".
    const Texts6* readFailure = nullptr;
    // The restore's replace question, "%s" the path; nullptr: the kit's.
    const Texts6* replace = nullptr;
    // A command-line restore prints "." for each record and "done" at the end;
    // off for the sections whose restore prints nothing.
    bool marksRecords = true;
    // Outside a project transfer a restore asks the replace question first; off
    // for the sections whose restore only fills the dialog's fields, and where the
    // dialog asks its own question (its steps read the device between the
    // question and the file).
    bool asksReplace = true;
};

// An edit whose value may be unknown: a read that failed shows it empty, and an
// empty edit reads back as unknown rather than failing the exchange, so that a
// value never read is never written back as if it had been.
void DDX_KnownText(CDataExchange* pDX, int id, int& value, bool& known);
void DDX_KnownText(CDataExchange* pDX, int id, UINT& value, bool& known);
void DDX_KnownText(CDataExchange* pDX, int id, float& value, bool& known);
// Text fields: an empty edit stays unknown only while the value was unknown
// (spaces, or a text cleared by the user, are a value).
void DDX_KnownText(CDataExchange* pDX, int id, std::string& value, bool& known);

class CDeviceDialog : public CDialog {
public:
    explicit CDeviceDialog(UINT templateId);
    // A dialog with a section file: the codec's, which every save and restore of the
    // dialog runs (its file name, header, records and end line).
    CDeviceDialog(UINT templateId, const SectionCodec& codec);

    // The record of the last project transfer this dialog ran.
    const SectionTransfer& TransferResult() const { return m_transfer; }
    // The codec of the dialog's section file; nullptr: it has none.
    const SectionCodec* Codec() const { return m_codec; }

protected:
    // --- captions ---
    void SetCaptions(const Texts6& title, std::initializer_list<CaptionText> captions);
    // Read, Save changes, Exit, Save to disk, Restore from disk on their usual ids.
    void SetStandardCaptions(int readId = 1019, int writeId = 1064);

    // --- command-line opening: console, status files and a minimised window ---
    void OpenForCommandLine(const std::string& what, int percentage);

    // --- serial port ---
    // Opens the port (g_portName); on failure reports it ("ComPortErr," on the
    // console in a command-line run, else the message box with `message`), notes
    // it for the transfer record and returns false. The one port-open report of
    // every device dialog: none writes its own.
    bool OpenPort(const Texts6& message = kSerialPortErrorText);
    void ClosePort();
    // The port for one device operation: opened when made, closed when it goes.
    class OperationPort {
    public:
        explicit OperationPort(CDeviceDialog& dialog) : dialog_(dialog), open_(dialog.OpenPort()) {}
        ~OperationPort() {
            if (open_) dialog_.ClosePort();
        }
        OperationPort(const OperationPort&) = delete;
        OperationPort& operator=(const OperationPort&) = delete;
        explicit operator bool() const { return open_; }

    private:
        CDeviceDialog& dialog_;
        bool open_;
    };

    // --- gateway box ---
    // Enables control 2501 on IP links only (the template has it disabled).
    void EnableGatewayBox();

    // --- timer 1 ---
    // Starts timer 1; when it cannot be started shows "Error setting timer." and,
    // in a project transfer, ends the dialog with a failed transfer (no tick
    // would ever come to do the work).
    bool StartTimer(UINT periodMs);
    // A new period for the running timer; the message when that fails.
    bool RearmTimer(UINT periodMs) { return ArmTimer(1, periodMs); }
    // Any timer of the dialog set, or a running one given a new period; `failure`
    // is said when that fails.
    bool ArmTimer(UINT_PTR id, UINT periodMs, const Texts6& failure = kTimerFailureText);
    // True once: the tick that does the dialog's first work.
    bool TakeFirstTick();

    // --- project transfer ---
    static bool InProjectTransfer();
    // True once per dialog in a project transfer: the tick that does the transfer.
    bool TakeTransferTick();
    // Save (TransferSave) or restore (TransferRestore), record the outcome in
    // g_sectionTransfers, then OnCancel as Exit would.
    void RunProjectTransfer();
    // The transfer cannot run (no port, no timer): record it failed and end now.
    void AbandonProjectTransfer();
    virtual void TransferSave();    // ReadFromDevice, then SaveToDisk
    virtual void TransferRestore(); // RestoreFromDisk
    // A transfer that RunProjectTransfer does not run (a person presses its
    // button, or the dialog ends it its own way) keeps the same record: begun when
    // the transfer starts, problems noted meanwhile, committed once at its end,
    // under the section file or the name given.
    void BeginTransferRecord() { m_record.Begin(); }
    void CommitTransfer() { CommitTransfer(m_section); }
    void CommitTransfer(const std::string& name);

    // --- the four standard operations ---
    virtual void ReadFromDevice() {}
    virtual void WriteToDevice() {}
    virtual void SaveToDisk() {}
    virtual void RestoreFromDisk() {}
    // Maps the buttons of the four operations.
    void MapStandardButtons(UINT readId = 1019, UINT writeId = 1064, UINT saveId = 1242,
                            UINT restoreId = 1243);

    // --- failures: noted for the transfer record ---
    void NoteProblem(const std::string& problem) { m_record.NoteProblem(problem); }
    void NoteWarning(const std::string& warning) { m_record.NoteWarning(warning); }

    // --- long operations: wait cursor, progress, one pending message per item ---
    class LongOperation {
    public:
        // progress may be null; the range is set when given. When it ends the
        // progress goes back to 0 and the cursor to normal.
        LongOperation(CDeviceDialog& dialog, CProgressCtrl* progress, int lower = 0, int upper = 0);
        ~LongOperation();
        LongOperation(const LongOperation&) = delete;
        LongOperation& operator=(const LongOperation&) = delete;
        // Takes one pending window message; false once the dialog has been ended
        // (Exit pressed meanwhile): the operation stops there.
        bool Pump();
        void Position(int pos);
        bool Stopped() const { return stopped_; }

    private:
        CDeviceDialog& dialog_;
        CProgressCtrl* progress_;
        bool stopped_ = false;
    };

    // --- section files ---
    // The section file's path in the project folder.
    std::string SectionPath() const;
    void UseSectionFileTexts(const SectionFileTexts& texts) { m_sectionTexts = texts; }

    // --- the one save and restore of the dialog's section file, through its codec ---
    // Both run the common file form (SectionCodec.h: header, each record's lines and
    // the codec's end line): a codec with a form of its own (SectionFileForm) is refused with
    // std::logic_error before anything is read or written, as is a dialog without a
    // codec. Such a dialog calls ReadSection/EncodeSection with its head itself.

    // One record's bytes as the device holds them; nullopt when its read failed.
    using SectionRecordReader = std::function<std::optional<SectionBytes>(int index)>;
    // Outside a project transfer the overwrite question; then every record is read
    // (one pending window message each). When any read failed, or Exit stopped the
    // save, the previous file stays byte for byte and the records not read are
    // named. Otherwise the file is written whole: unused slots in their line form,
    // records in use it cannot carry exactly in their best form and named as
    // warnings (a message outside a project transfer; in one, the transfer record
    // carries them to the project save's report). True when the file was written.
    // `header`, when not empty, stands for the codec's first line (a stamp of the save).
    bool RunSectionSave(const SectionRecordReader& read, CProgressCtrl* progress = nullptr,
                        const std::string& header = "");
    // The records a save wrote in their best form (SectionSaveText::inexact), named
    // as RunSectionSave names them.
    void NameInexactRecords(const std::vector<std::string>& inexact);
    // Writes one record a restore took from the file.
    using SectionRecordWriter = std::function<void(int index, const SectionBytes& bytes)>;
    // Writes the records of a section whose frames carry several records at once
    // (every record of the file; one passed over is named by the runner and not
    // to be written).
    using SectionWriter = std::function<void(const std::vector<RecordFromLines>& records)>;
    // Outside a project transfer the replace question; then the file is read and
    // checked whole (the fixed number of records, then the end line) before the
    // first write, and refused as one that cannot be opened (CliFileOpenError with
    // the tag, which ends a command-line run, and the read-failure message) when it
    // is not a whole file of the section. Each record is written in order (one "."
    // of a command-line run and one pending window message each); records the
    // section's own rules pass over are named, not written. True when the file was
    // taken and every record handed to the writer.
    // What a restore makes of a record whose fields its section refuses
    // (RecordFromLines::passedOver) where the header says what is written (a
    // compiler's counts); asked with RestoredSectionHeader already read.
    enum class PassedOverUse {
        Named,     // it would be written from its lines: named, not written
        Unwritten, // nothing is written there whatever its lines hold: not named
        Replaced,  // a record of the restore's own is written there (a last-point
                   // marker): handed to the writer without bytes, not named
    };
    using PassedOverRule = std::function<PassedOverUse(int index)>;
    // `passedOver`: empty names every record passed over.
    bool RunSectionRestore(const char* tag, const SectionRecordWriter& write,
                           CProgressCtrl* progress = nullptr, const PassedOverRule& passedOver = {});
    bool RunSectionRestore(const char* tag, const SectionWriter& write);
    // The first line of the file the last RunSectionRestore took (a compiler's
    // header may carry counts the section reads).
    const std::string& RestoredSectionHeader() const { return m_restoredHeader; }
    // The restore's replace question ("%s" the path).
    const Texts6& ReplaceQuestion() const;
    // Before each record of a non-quiet command-line restore: ".".
    static void MarkRecord();
    // After a command-line restore: "done\n".
    static void MarkRestoreDone();

    // --- messages ---
    static void Tell(const std::string& text);
    static bool AskYesNo(const std::string& text);
    // Names of what failed, for the messages that list them.
    static std::string JoinNames(const std::vector<std::string>& names);
    // Reports registers a read could not fetch (message and transfer record).
    void ReportUnread(const std::vector<std::string>& names);
    // Reports file lines that are no valid value (message and transfer record).
    void ReportUnparsed(const std::vector<std::string>& names);

    const std::string& Section() const { return m_section; }

private:
    // The codec the runner writes and reads: the dialog's, in the common form.
    const SectionCodec& CommonFormCodec() const;
    // Steps of writing: outside a project transfer the overwrite question when the
    // file exists (No ends the operation), then the file opened for writing
    // ("Error writing to disc" when that fails).
    bool BeginSectionSave(SectionFileWriter& file);
    // Puts the file in place; "Error writing to disc" when that fails. A stopped
    // operation leaves the previous file.
    bool FinishSectionSave(SectionFileWriter& file, const LongOperation& work);
    // A restore's steps around the records: the question, the file read and checked
    // whole (refused as one that cannot be opened), the records handed to `write`,
    // "done", and the records passed over named.
    bool TakeSectionFile(const char* tag, const std::function<void(const DecodedSection& section)>& write,
                         const PassedOverRule& passedOver = {});

    void OnReadButton() { ReadFromDevice(); }
    void OnWriteButton() { WriteToDevice(); }
    void OnSaveButton() { SaveToDisk(); }
    void OnRestoreButton() { RestoreFromDisk(); }

    // timer and transfer state
    UINT_PTR m_timerId = 0;
    bool m_firstTickTaken = false;
    bool m_transferDone = false;
    // section and transfer record
    const SectionCodec* m_codec = nullptr;
    std::string m_section;
    SectionFileTexts m_sectionTexts;
    SectionTransfer m_transfer;
    SectionTransferRecord m_record;
    std::string m_restoredHeader;
};
