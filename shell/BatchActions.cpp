// The command line's actions: the parsers and runners, then the table of rows.
// BatchActions.h says how an action gets its service.

#include "shell/BatchActions.h"

#include <algorithm>
#include <memory>
#include <optional>

#include "compiler/CommandLineCompile.h"
#include "config/MemorySharing.h"
#include "config/XeepromClear.h"
#include "device/Identify.h"
#include "link/LinkState.h"
#include "link/Points.h"
#include "link/Status.h"
#include "platform/io/Clock.h"
#include "platform/io/Console.h"
#include "platform/io/Encoding.h"
#include "platform/io/ProcessExit.h"
#include "platform/io/TextFile.h"
#include "plc/PLCselect.h"
#include "remote/DiagnosticsTunnelBridgeIP.h"
#include "shell/BatchMode.h"
#include "shell/PCsave.h"
#include "state/CompileStatus.h"
#include "state/Identity.h"
#include "state/RunMode.h"
#include "state/Settings.h"
#include "wizards/ScriptCompiler.h"

// The text goes out before the prompt because nothing after EndProcess runs. An empty text is fine
// when the caller has already written its message: a false DB_TEST ends that way with code 1.
void FinishBatchRun(const std::string& text, int code) {
    ConsoleWrite(text);
    ConsoleWrite(kBatchPressAnyKey);
    EndProcess(code);
}

// The status report has to come first, since FinishBatchRun does not come back.
void RefuseBatchRun(const std::string& text, int code) {
    ReportStatus(text, 0);
    FinishBatchRun(text, code);
}

// Clears the on-line and failure flags and waits briefly before the single request, so that
// nothing left over from an earlier exchange counts towards this one. CheckLink, TestCommunication
// and DatabaseAction all ask through here and take any result but 0 as a failure.
int IdentifyForBatchRun(std::string& reply) {
    g_deviceOpenedAndOnLine = 0;
    commFail = 0;
    Sleep(10);
    return IdentifyController(reply);
}

namespace {

constexpr const char* kSyntaxOrCommError = "Press any key to continue, syntax or comm error\n";
constexpr std::size_t kTransferFileChars = 255;

// --- parsers ---

void TakeOperand(std::string_view operand, BatchRunContext& run) {
    // The operand is a view into the argument, so the run keeps its own copy. It still has its
    // leading colon: "db_test:AI-5>20" leaves ":AI-5>20", the form ParseDbExpression expects.
    run.operand = std::string(operand);
}

// Set as soon as the word is read, when an address may still follow on the line;
// DownloadWithAddress takes it back if one did.
void CompileOnly(std::string_view, BatchRunContext&) {
    g_compileOnly = 1;
}

// Compile with an address is compile and download.
void DownloadWithAddress(BatchRunContext& run) {
    // Works as the row's settle step, because the address can stand before or after the compile
    // word. Run looks the row up again afterwards, so the run then follows the refusals and the
    // firmware check of COMPILE_D, not those of COMPILE.
    if (!run.addressGiven) return;
    run.action = kCompileDownloadAction;
    g_compileOnly = 0;
}

// A code without a section in its low byte would leave the clear dialog open,
// waiting for a person.
void TakeClearMask(std::string_view operand, BatchRunContext&) {
    // Text without digits reads as 0 and is refused like a mask with an empty low byte. "-clear:3"
    // goes through with bits 0 and 1, while "-clear:256" has a low byte of 0 and ends the run with
    // exit code 15.
    g_clearFlags = CliNumber(operand);
    if ((g_clearFlags & 0xFF) == 0) FinishBatchRun("-CLEAR no valid clear code\n", 15);
}

// A file name of file_s:/file_r: stays in the project folder: a plain name.
bool IsPlainFileName(std::string_view name) {
    // The empty name and the two dot names hold no separator, so the search below would let them
    // pass. The colon is refused with the slashes because it can put a drive in front: "data.txt"
    // passes, "C:data.txt" and "..\data.txt" do not.
    if (name.empty() || name == "." || name == "..") return false;
    return name.find_first_of("/\\:") == std::string_view::npos;
}

// The action's name is a template argument so that each row gets a plain function pointer, as
// BatchActionRow::parse requires, and the messages still name the right word.
template <const char* Action> void TakeTransferFile(std::string_view name, BatchRunContext&) {
    // A name of exactly 255 characters passes and one of 256 ends the run. Both checks stand
    // before the assignment, so g_cliTransferFile receives only a name that passed them.
    if (name.size() > kTransferFileChars)
        FinishBatchRun(Format("-%s file name too long (%zu characters, at most %zu)\n", Action, name.size(),
                              kTransferFileChars),
                       22);
    if (!IsPlainFileName(name))
        FinishBatchRun(Format("-%s file name must name a file in the project folder: [%.*s]\n", Action,
                              static_cast<int>(name.size()), name.data()),
                       22);
    g_cliTransferFile = std::string(name);
}
// Named arrays, because a string literal cannot be a template argument. TakeTransferFile, the
// table and TransferScriptFile share them, which keeps the name the same in every message.
constexpr char kStoreFileName[] = "FILE_S";
constexpr char kFetchFileName[] = "FILE_R";

// --- runners ---

// The compiler dialog compiles while it opens and ends by itself; with an
// address the compile goes on into the download, a restore of its sections.
void Compile(BatchRunContext& run) {
    // Runs both compile rows; run.action, which DownloadWithAddress may have changed, tells them
    // apart.
    g_autoRunScript = 0;
    if (run.action == kCompileDownloadAction) {
        // These flags must be set before DoModal, because the work is done while the dialog opens
        // and there is no later moment to ask for the download.
        g_compileRequested = 1;
        g_batchSaveAction = kBatchRestore;
        g_batchRunActive = 1;
    }
    const auto compiler = std::make_unique<CScriptCompiler>();
    compiler->DoModal();
    // The text and the exit code come from the same result, so what the console says and what the
    // caller of the process sees cannot differ.
    const CommandLineCompileOutcome outcome = CommandLineCompileResult(compiler->m_outcome.download);
    FinishBatchRun(outcome.text, outcome.exitCode);
}

// Serves the SAVE and RESTORE rows. "-all" matters only for a save; a restore ignores it.
void SaveOrRestore(BatchRunContext& run) {
    const bool restore = run.action == kRestoreAction;
    g_batchSaveAction = restore ? kBatchRestore : (run.saveAll ? kBatchSaveAll : kBatchSave);
    // Set just around the dialog, and dropped before the outcome is judged.
    g_batchRunActive = 1;
    CPCsave project;
    project.DoModal();
    g_batchRunActive = 0;

    // A reference into the dialog object, so project has to live until the last use of outcome
    // below.
    const ProjectTransferOutcome& outcome = project.Outcome();
    const char* name = restore ? "RESTORE" : "SAVE";
    // What was passed over is named above; the run did what this controller and link can.
    if (outcome.finished && outcome.End() != TransferEnd::Incomplete) {
        const std::string text = Format("-%s process finished OK\n", name);
        ReportStatus(text, 100);
        FinishBatchRun(text, 0);
    }
    // A section that failed is never reported as done.
    if (!outcome.finished) {
        // The dialog refused its own fields (a project path beyond its 250 characters).
        const std::string text =
            Format("-%s process did not run: the project dialog refused its fields\n", name);
        ReportStatus(text, 0);
        FinishBatchRun(text, 100);
    }
    const std::string text = Format("-%s process finished with errors\n", name);
    ReportStatus(text, 100);
    // Reached only when the dialog finished but its end was Incomplete. Exit code 100 means that
    // at least one section is listed as failed, 15 that the transfer stayed incomplete without
    // such an entry.
    FinishBatchRun(text, outcome.failed.empty() ? 15 : 100);
}

// The row does not set checksLink, since this runner makes that same check itself and words the
// result its own way. It asks for an address but no folder, so without a project the result goes
// to the console only.
void TestCommunication(BatchRunContext& run) {
    std::string reply;
    if (IdentifyForBatchRun(reply) == 0) {
        const std::string text = Format("-TEST Communication passed, %s\n", reply.c_str());
        if (run.projectGiven) ReportStatus(text, 100);
        FinishBatchRun(text, 0);
    }
    const std::string text =
        Format("-TEST Communication failed, %s %s\n", kBatchIdentifyFrame, reply.c_str());
    if (run.projectGiven) ReportStatus(text, 0);
    FinishBatchRun(text, 100);
}

// The EEPROM clear dialog erases the sections of g_clearFlags while it opens and
// leaves its result there.
void ClearSections(BatchRunContext&) {
    {
        // The inner scope destroys the dialog before its result is read and the process ends.
        CXeepromClear clear;
        clear.DoModal();
    }
    // The same global carries the mask in and the result out. It has to be read after DoModal;
    // before that it still holds the sections that were asked for. The result also becomes the
    // exit code, with 0 for success.
    const int result = g_clearFlags;
    const std::string text =
        result == 0 ? std::string("-CLEAR process OK\n") : Format("-CLEAR process error code %d\n", result);
    ReportStatus(text, 100);
    FinishBatchRun(text, result);
}

// Why a transfer that the memory-sharing dialog never ran did not happen.
std::string TransferNotRunReason() {
    // The tests run from the most specific cause to the remaining one, so the last text holds only
    // when neither the emulator nor the firmware explains it.
    if (g_emulatorMode) return "the emulator has no script storage";
    if (g_firmwareVersion < 2.74f)
        return Format("firmware %1.2f has no memory-sharing map (2.74 or higher is required)",
                      static_cast<double>(g_firmwareVersion));
    return "the controller's memory-sharing map could not be read";
}

// The PLC selection hub opens the memory-sharing dialog unseen, which moves the
// file while it opens. A transfer that did not complete never ends with 0.
void TransferScriptFile(BatchRunContext& run) {
    const bool store = run.action == kStoreFileAction;
    const char* name = store ? kStoreFileName : kFetchFileName;
    // Must come before the dialog, so that the outcome read below belongs to this transfer.
    ResetScriptTransfer();
    g_batchSaveAction = store ? kBatchStoreFile : kBatchFetchFile;
    {
        CPLCselect hub;
        hub.DoModal();
    }
    if (g_scriptTransfer.outcome == ScriptTransferOutcome::Done) {
        const std::string text = Format("-%s process finished OK\n", name);
        ReportStatus(text, 100);
        FinishBatchRun(text, 0);
    }
    // NotRun means the transfer never started, and the cause is then worked out from the state of
    // the link; any other outcome here is a transfer that began and did not reach its end.
    const std::string why = g_scriptTransfer.outcome == ScriptTransferOutcome::NotRun
                                ? TransferNotRunReason()
                                : std::string("the transfer did not complete");
    const std::string text = Format("-%s process failed: %s\n", name, why.c_str());
    ReportStatus(text, 100);
    // A failed store ends with 18 and a failed fetch with 19, so a calling script can tell them
    // apart.
    FinishBatchRun(text, store ? 18 : 19);
}

// The message already contains its own prompt, so this calls EndProcess directly; FinishBatchRun
// would print a second one.
[[noreturn]] void SyntaxOrCommError() {
    ConsoleWrite(kSyntaxOrCommError);
    EndProcess(100);
}

// Shared by the three database rows: identify the controller, parse the expression, then either
// write once or read and compare. The expression is parsed only after the controller has answered,
// and both failures end with exit code 100.
void DatabaseAction(BatchRunContext& run) {
    std::string reply;
    if (IdentifyForBatchRun(reply) != 0) SyntaxOrCommError();
    ConsoleWrite(Format("DB_XXX Communication passed, %s\n", reply.c_str()));

    const std::string& expression = run.operand;
    DbExpression e;
    if (ParseDbExpression(expression, e) != 0) SyntaxOrCommError();
    // Points are numbered from 1 on the command line and from 0 on the link: "AI-5" is index 4.
    const int index = e.number - 1;

    if (run.action == kDbSetAction) {
        // A set needs a value its object holds: without an operator there is none.
        const std::optional<float> value = e.op != 0 ? DbSetValue(e) : std::nullopt;
        if (!value || WritePoint(0, g_busAddress, e.type, index, *value, kWrite) != kPointOk)
            SyntaxOrCommError();
        FinishBatchRun(Format("Set value is %1.3f, [%s]\n", static_cast<double>(*value), expression.c_str()),
                       0);
    }
    // Converted once before the loop, so an unusable value ends the run before any point is read.
    const std::optional<float> value = DbTestValue(e);
    if (!value) SyntaxOrCommError();

    // Failed reads and false comparisons use up the same count, with a second's pause after each.
    // With a timeout of 2, DB_WAIT reads at left 2, 1 and 0, so three times in about three
    // seconds, and then ends with 100. A timeout of 0 still gives one read.
    for (int left = e.timeout;;) {
        float read = 0;
        if (ReadPointValue(0, g_busAddress, e.type, index, read) != kPointOk) {
            Sleep(1000);
            if (left == 0) SyntaxOrCommError();
            --left;
            continue;
        }
        if (CompareDbValue(read, e.op, *value))
            FinishBatchRun(
                Format("Test is true, value is %1.3f, %s\n", static_cast<double>(read), expression.c_str()),
                0);
        ConsoleWrite(Format("Test is false, value is %1.3f, [%s], wait=%d\n", static_cast<double>(read),
                            expression.c_str(), left));
        // DB_TEST stops at its first false comparison with exit code 1. Only failed reads make it
        // go round again.
        if (run.action == kDbTestAction) FinishBatchRun("", 1);
        Sleep(1000);
        if (left == 0) SyntaxOrCommError();
        --left;
    }
}

// The gateway diagnostic writes its report and ends by itself; what keeps it
// from that ends the run with exit code 25 there.
void MstpDiagnostic(BatchRunContext&) {
    bool written = false;
    {
        CDiagnosticsTunnelBridgeIP diagnostic;
        diagnostic.m_commandLine = 1;
        diagnostic.DoModal();
        // Copied out while the dialog still exists; the scope ends right after it.
        written = diagnostic.ReportWritten();
    }
    if (!written) RefuseBatchRun("-GTW7_MSTP_DIAG no report written\n", kMstpDiagnosticExitCode);
    const std::string text = "\n-GTW7_MSTP_DIAG process finished OK\n";
    ReportStatus(text, 100);
    FinishBatchRun(text, 0);
}

// --- the table ---

using N = BatchNeed;

// MatchBatchAction takes the first row that fits, so a word with an operand must not be the
// beginning of another row's word. "compile" does not catch "compile_d", because rows without an
// operand are compared as a whole. The designated initializers have to follow the order of the
// members in BatchActionRow.
constexpr BatchActionRow kActions[] = {
    {.code = kDbTestAction,
     .name = "DB_TEST",
     .words = {"db_test"},
     .operand = true,
     .requested = "DB_TEST action requested:\n",
     .parse = TakeOperand,
     .refusals = {{N::Address, "\nDB_XXX No valid address specified \n", 13}},
     .run = DatabaseAction},
    {.code = kDbWaitAction,
     .name = "DB_WAIT",
     .words = {"db_wait"},
     .operand = true,
     .requested = "DB_WAIT action requested:\n",
     .parse = TakeOperand,
     .refusals = {{N::Address, "\nDB_XXX No valid address specified \n", 13}},
     .run = DatabaseAction},
    {.code = kDbSetAction,
     .name = "DB_SET",
     .words = {"db_set"},
     .operand = true,
     .requested = "DB_SET action requested:\n",
     .parse = TakeOperand,
     .refusals = {{N::Address, "\nDB_XXX No valid address specified \n", 13}},
     .run = DatabaseAction},
    {.code = kCompileAction,
     .name = "COMPILE",
     .words = {"compile", "-compile", "-c"},
     .requested = "Compile action requested:\n",
     .parse = CompileOnly,
     .settle = DownloadWithAddress,
     .refusals = {{N::Folder, "-COMPILE no path provided\n", 14}},
     .checksLink = true,
     .ownFirmware = true,
     .run = Compile},
    {.code = kCompileDownloadAction,
     .name = "COMPILE_D",
     .words = {"compile_d", "-compile_d", "-cd"},
     .requested = "Compile plus download action requested:\n",
     .refusals = {{N::Address, "-COMPILE_D no address provided\n", 16},
                  {N::Folder, "-COMPILE no path provided\n", 14}},
     .checksLink = true,
     .run = Compile},
    {.code = kMstpDiagnosticAction,
     .name = "GTW7_MSTP_DIAG",
     .words = {"-GTW7_MSTP_DIAG"},
     .requested = "Generate diagnostic file for MSTP in GTW7->COM1:\n",
     .refusals = {{N::Address, "-GTW7_MSTP_DIAG no address provided\n", 16}},
     .checksLink = true,
     .run = MstpDiagnostic},
    {.code = kTestAction,
     .name = "TEST",
     .words = {"test", "-test", "-t"},
     .requested = "Test for communication requested:\n",
     .refusals = {{N::Address, "\n-TEST No valid address specified \n", 13}},
     .run = TestCommunication},
    {.code = kRestoreAction,
     .name = "RESTORE",
     .words = {"restore", "-restore", "-r"},
     .requested = "Restore action is requested\n",
     .refusals = {{N::Folder, "-RESTORE no path provided\n", 14},
                  {N::Address, "-RESTORE no valid address specified provided\n", 13}},
     .checksLink = true,
     .run = SaveOrRestore},
    {.code = kSaveAction,
     .name = "SAVE",
     .words = {"save", "-save", "-s"},
     .requested = "Save action is requested\n",
     .refusals = {{N::Folder, "-SAVE no path provided\n", 14},
                  {N::Address, "-SAVE no valid address specified provided\n", 13}},
     .checksLink = true,
     .run = SaveOrRestore},
    {.code = kClearAction,
     .name = "CLEAR",
     .words = {"-clear:"},
     .operand = true,
     .requested = "Clear API requested:\n",
     .parse = TakeClearMask,
     .refusals = {{N::Address, "-CLEAR no address provided\n", 16}},
     .run = ClearSections},
    {.code = kStoreFileAction,
     .name = kStoreFileName,
     .words = {"file_s:"},
     .operand = true,
     .requested = "Save file to script storage area requested:\n",
     .parse = TakeTransferFile<kStoreFileName>,
     .refusals = {{N::Address, "FILE_S no address provided\n", 16},
                  {N::Folder, "-FILE_S no path provided\n", 14}},
     .checksLink = true,
     .run = TransferScriptFile},
    {.code = kFetchFileAction,
     .name = kFetchFileName,
     .words = {"file_r:"},
     .operand = true,
     .requested = "Fetch file from script storage area requested:\n",
     .parse = TakeTransferFile<kFetchFileName>,
     .refusals = {{N::Address, "FILE_R no address provided\n", 16},
                  {N::Folder, "-FILE_R no path provided\n", 14}},
     .checksLink = true,
     .run = TransferScriptFile},
};

// Every action has its runner: a row without one does not build.
static_assert(std::ranges::all_of(kActions, [](const BatchActionRow& row) { return row.run != nullptr; }));

// Fills operand only when it returns true. For a row with an operand, "-CLEAR:5" matches "-clear:"
// and leaves "5", a view into the argument that lasts no longer than the argument does.
bool Matches(const BatchActionRow& row, std::string_view argument, std::string_view& operand) {
    for (std::string_view word : row.words) {
        // Unused word slots are empty, and an empty prefix would fit every argument.
        if (word.empty()) continue;
        if (row.operand ? StartsNoCase(argument, word) : EqualsNoCase(argument, word)) {
            operand = row.operand ? argument.substr(word.size()) : std::string_view();
            return true;
        }
    }
    return false;
}

} // namespace

std::span<const BatchActionRow> BatchActions() {
    return kActions;
}

// The pointer stays valid for the whole run, as the table is static. Null tells ExamineArguments
// to try the options next.
const BatchActionRow* MatchBatchAction(std::string_view argument, std::string_view& operand) {
    for (const BatchActionRow& row : kActions)
        if (Matches(row, argument, operand)) return &row;
    return nullptr;
}

// Null for a code without a row, which Run takes as the sign to print the help text.
const BatchActionRow* BatchActionOf(int code) {
    for (const BatchActionRow& row : kActions)
        if (row.code == code) return &row;
    return nullptr;
}
