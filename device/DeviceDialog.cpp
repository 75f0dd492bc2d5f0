/*
 * Gives device dialogs their common behaviour: edits whose value may be unknown, the port, timers,
 * project transfers, progress and section files. In a project transfer RunProjectTransfer clears
 * the record, runs the virtual save or restore, commits the outcome to g_sectionTransfers and ends
 * the dialog through OnCancel. Steps that fail report through NoteProblem, and a single noted
 * problem makes the committed record a failed one. Messages and questions go through Tell and
 * AskYesNo.
 */
#include "device/DeviceDialog.h"

#include "device/DeviceTexts.h"
#include "device/PortReport.h"
#include "link/CommPort.h"
#include "link/Status.h"
#include "platform/io/Console.h"
#include "platform/io/TextFile.h"
#include "state/Project.h"
#include "state/RunMode.h"
#include "state/Settings.h"

void CloseDeviceDialog(CDialog& dialog) {
    OpenCommPort(g_portName, 0);
    dialog.EndDialog(IDCANCEL);
}

namespace {

// An empty or blank edit sets known to false and returns before DDX_Text, which would have no
// number to parse; value keeps its old content, so callers must test known first. A missing
// control is treated as blank.
template <class T> void KnownText(CDataExchange* pDX, int id, T& value, bool& known) {
    if (pDX->m_bSaveAndValidate) {
        CWnd* edit = pDX->Control(id);
        const std::string text = edit ? edit->GetWindowText() : std::string();
        if (text.find_first_not_of(" \t") == std::string::npos) {
            pDX->PrepareEditCtrl(id);
            known = false;
            return;
        }
        DDX_Text(pDX, id, value);
        known = true;
    } else {
        // The number is written first and then wiped when unknown, so a stale value is not shown.
        DDX_Text(pDX, id, value);
        if (!known)
            if (CWnd* edit = pDX->Control(id)) edit->SetWindowText("");
    }
}

} // namespace

void DDX_KnownText(CDataExchange* pDX, int id, int& value, bool& known) {
    KnownText(pDX, id, value, known);
}
void DDX_KnownText(CDataExchange* pDX, int id, UINT& value, bool& known) {
    KnownText(pDX, id, value, known);
}
void DDX_KnownText(CDataExchange* pDX, int id, float& value, bool& known) {
    KnownText(pDX, id, value, known);
}

void DDX_KnownText(CDataExchange* pDX, int id, std::string& value, bool& known) {
    if (pDX->m_bSaveAndValidate) {
        CWnd* edit = pDX->Control(id);
        const std::string text = edit ? edit->GetWindowText() : std::string();
        pDX->PrepareEditCtrl(id);
        // Only a truly empty edit can stay unknown: a single space becomes a value, and clearing a
        // known text stores an empty one.
        if (text.empty() && !known) return;
        value = text;
        known = true;
    } else {
        std::string shown = known ? value : std::string();
        DDX_Text(pDX, id, shown);
    }
}

CDeviceDialog::CDeviceDialog(UINT templateId)
    : CDialog(templateId), m_sectionTexts{&kTextOverwrite, &kTextWriteDisc, nullptr} {}

CDeviceDialog::CDeviceDialog(UINT templateId, const SectionCodec& codec) : CDeviceDialog(templateId) {
    // Only the address is kept, so the codec must outlive the dialog.
    m_codec = &codec;
    m_section = codec.file;
}

// --- captions ---

void CDeviceDialog::SetCaptions(const Texts6& title, std::initializer_list<CaptionText> captions) {
    SetWindowText(Tr6(title));
    for (const CaptionText& caption : captions)
        SetDlgItemText(caption.id, Tr6(*caption.text));
}

void SetDialogCaptions(CWnd& dialog, std::span<const DialogCaption> captions) {
    for (const DialogCaption& caption : captions)
        dialog.SetDlgItemText(caption.id, Tr6(caption.text));
}

void CDeviceDialog::SetStandardCaptions(int readId, int writeId) {
    SetDlgItemText(readId, Tr6(kCaptionRead));
    SetDlgItemText(writeId, Tr6(kCaptionSaveChanges));
    SetDlgItemText(IDCANCEL, Tr6(kCaptionExit));
    // These two ids are fixed; a dialog that maps other save and restore buttons must caption them
    // itself.
    SetDlgItemText(1242, Tr6(kCaptionSaveToDisk));
    SetDlgItemText(1243, Tr6(kCaptionRestoreFromDisk));
}

// --- the transfer record ---

const SectionTransfer& SectionTransferRecord::Commit(const std::string& section) {
    // The outcome is judged on problems alone: one noted problem gives ok false, while warnings
    // leave it true. The lists are not cleared here but by Begin, and the returned reference shows
    // the new record after the next Commit.
    last_ = SectionTransfer{section, g_projectRestore != 0, problems_.empty(), {}, {}};
    for (const std::string& problem : problems_)
        last_.problems += problem + "\n";
    for (const std::string& warning : warnings_)
        last_.warnings += warning + "\n";
    g_sectionTransfers.push_back(last_);
    return last_;
}

// --- command-line opening ---

void CDeviceDialog::OpenForCommandLine(const std::string& what, int percentage) {
    if (!g_commandLineMode) return;
    ConsoleWrite(Format("\n=>[%s] ", g_ProyectoTq8.c_str()));
    ConsoleWrite("\n=>Loading " + what + "...\n");
    ReportStatus("=>Loading " + what + "...\n", percentage);
    ShowWindow(SW_MINIMIZE);
}

// --- serial port ---

bool CDeviceDialog::OpenPort(const Texts6& message) {
    if (OpenPortOrReport(message)) return true;
    NoteProblem("the serial port " + g_portName + " cannot be opened");
    return false;
}

void CDeviceDialog::ClosePort() {
    OpenCommPort(g_portName, 0);
}

void CDeviceDialog::EnableGatewayBox() {
    if (CWnd* box = GetDlgItem(kGatewayBoxId)) box->EnableWindow(g_useIp != 0);
}

// --- timer 1 ---

bool CDeviceDialog::StartTimer(UINT periodMs) {
    // SetTimer returns 0 on failure. The problem is noted before the transfer is abandoned so that
    // the record names the timer; a false result in a transfer then means OnCancel has already
    // run.
    m_timerId = SetTimer(1, periodMs);
    if (m_timerId != 0) return true;
    Tell(Tr6(kTimerFailureText));
    if (InProjectTransfer()) {
        NoteProblem("timer 1 cannot be started");
        AbandonProjectTransfer();
    }
    return false;
}

bool CDeviceDialog::ArmTimer(UINT_PTR id, UINT periodMs, const Texts6& failure) {
    if (SetTimer(id, periodMs) != 0) return true;
    Tell(Tr6(failure));
    return false;
}

bool CDeviceDialog::TakeFirstTick() {
    if (m_firstTickTaken) return false;
    m_firstTickTaken = true;
    return true;
}

// --- project transfer ---

bool CDeviceDialog::InProjectTransfer() {
    return g_projectTransferActive != 0;
}

bool CDeviceDialog::TakeTransferTick() {
    if (!InProjectTransfer() || m_transferDone) return false;
    m_transferDone = true;
    return true;
}

void CDeviceDialog::RunProjectTransfer() {
    // Set before the work, since long operations pump messages and another tick could arrive
    // meanwhile.
    m_transferDone = true;
    m_record.Begin();
    if (g_projectRestore)
        TransferRestore();
    else
        TransferSave();
    CommitTransfer();
    OnCancel();
}

void CDeviceDialog::AbandonProjectTransfer() {
    m_transferDone = true;
    // Begin is not called on this path, so a reason noted earlier, such as OpenPort's, is kept;
    // the general one is added only when there is none.
    if (!m_record.HasProblems()) NoteProblem("the transfer could not start");
    CommitTransfer();
    OnCancel();
}

void CDeviceDialog::CommitTransfer(const std::string& name) {
    m_transfer = m_record.Commit(name);
}

void CDeviceDialog::TransferSave() {
    ReadFromDevice();
    SaveToDisk();
}

void CDeviceDialog::TransferRestore() {
    RestoreFromDisk();
}

void CDeviceDialog::MapStandardButtons(UINT readId, UINT writeId, UINT saveId, UINT restoreId) {
    // The handlers are private forwarders to the virtual operations, so a derived dialog overrides
    // the operation and needs no mapping of its own.
    ON_BN_CLICKED(readId, &CDeviceDialog::OnReadButton);
    ON_BN_CLICKED(writeId, &CDeviceDialog::OnWriteButton);
    ON_BN_CLICKED(saveId, &CDeviceDialog::OnSaveButton);
    ON_BN_CLICKED(restoreId, &CDeviceDialog::OnRestoreButton);
}

// --- long operations ---

CDeviceDialog::LongOperation::LongOperation(CDeviceDialog& dialog, CProgressCtrl* progress, int lower,
                                            int upper)
    : dialog_(dialog), progress_(progress && progress->IsAttached() ? progress : nullptr) {
    dialog_.BeginWaitCursor();
    // Limits 0 and 0 leave the control's own range as it is.
    if (progress_ && (lower != 0 || upper != 0)) progress_->SetRange32(lower, upper);
}

CDeviceDialog::LongOperation::~LongOperation() {
    if (progress_ && progress_->IsAttached()) progress_->SetPos(0);
    dialog_.EndWaitCursor();
}

bool CDeviceDialog::LongOperation::Pump() {
    // Once stopped, no more messages are taken and the result stays false.
    if (!stopped_) PumpMessage();
    // Exit pressed meanwhile: the dialog ends once this operation returns.
    if (dialog_.IsEnded()) stopped_ = true;
    return !stopped_;
}

void CDeviceDialog::LongOperation::Position(int pos) {
    if (progress_ && progress_->IsAttached()) progress_->SetPos(pos);
}

// --- section files ---

std::string CDeviceDialog::SectionPath() const {
    return ProjectFilePath(m_section);
}

bool CDeviceDialog::BeginSectionSave(SectionFileWriter& file) {
    const std::string path = SectionPath();
    if (!InProjectTransfer()) {
        TextFile existing;
        // Opening for reading is the test for an existing file, and it is closed again before the
        // writer opens the same path. A No returns false without noting a problem.
        if (existing.Open(path, TextMode::Read)) {
            existing.Close();
            if (!AskYesNo(Format(Tr6(*m_sectionTexts.overwrite).c_str(), path.c_str()))) return false;
        }
    }
    if (file.Open(path)) return true;
    NoteProblem(path + " cannot be written");
    if (m_sectionTexts.cliTag) CliFileOpenError(path, m_sectionTexts.cliTag);
    Tell(Tr6(*m_sectionTexts.writeFailure));
    return false;
}

bool CDeviceDialog::FinishSectionSave(SectionFileWriter& file, const LongOperation& work) {
    // A stop abandons the new file even if all its lines were written, and is noted without a
    // message.
    if (work.Stopped()) {
        file.Abandon();
        NoteProblem("the save was stopped; " + SectionPath() + " was left as it was");
        return false;
    }
    if (file.Commit()) return true;
    Tell(Tr6(*m_sectionTexts.writeFailure));
    NoteProblem(SectionPath() + " cannot be written");
    return false;
}

const Texts6& CDeviceDialog::ReplaceQuestion() const {
    return m_sectionTexts.replace ? *m_sectionTexts.replace : kTextReplace;
}

void CDeviceDialog::MarkRecord() {
    if (g_commandLineMode && !g_quietMode) ConsoleWrite(".");
}

void CDeviceDialog::MarkRestoreDone() {
    if (g_commandLineMode) ConsoleWrite("done\n");
}

// --- messages ---

void CDeviceDialog::Tell(const std::string& text) {
    AfxMessageBox(text);
}

bool CDeviceDialog::AskYesNo(const std::string& text) {
    // Anything but Yes counts as No.
    return AfxMessageBox(text, MB_YESNO) == IDYES;
}

std::string CDeviceDialog::JoinNames(const std::vector<std::string>& names) {
    std::string joined;
    // The separator is added only once joined has text, so "A" and "B" give "A, B" and an empty
    // list gives an empty string.
    for (const std::string& name : names)
        joined += (joined.empty() ? "" : ", ") + name;
    return joined;
}

void CDeviceDialog::ReportUnread(const std::vector<std::string>& names) {
    if (names.empty()) return;
    NoteProblem("not read: " + JoinNames(names));
    // The temporaries behind both c_str() calls last until Tell returns.
    Tell(Format(Tr6(kTextUnreadRegisters).c_str(), JoinNames(names).c_str()));
}

void CDeviceDialog::ReportUnparsed(const std::vector<std::string>& names) {
    if (names.empty()) return;
    NoteProblem("not valid in the file: " + JoinNames(names));
    Tell(Format(Tr6(kTextUnparsedLines).c_str(), JoinNames(names).c_str()));
}
