#include "compiler/CompileDriver.h"

#include <algorithm>
#include <vector>

#include "compiler/CompileSummary.h"
#include "compiler/ConfigSys.h"
#include "compiler/Diagnostics.h"
#include "compiler/DownloadDecision.h"
#include "compiler/Keywords.h"
#include "compiler/Linker.h"
#include "compiler/MapListing.h"
#include "compiler/Optimiser.h"
#include "compiler/PostProcessor.h"
#include "compiler/Preprocessor.h"
#include "compiler/SectionTracking.h"
#include "device/LogicBlock.h"
#include "link/Frame.h"
#include "link/SendAndWait.h"
#include "link/Tables.h"
#include "platform/io/Paths.h"
#include "platform/io/Process.h"
#include "platform/io/TextFile.h"
#include "platform/ui/MessageBox.h"
#include "state/BusAddress.h"
#include "state/CompileStatus.h"
#include "state/Identity.h"
#include "state/Project.h"
#include "state/RunMode.h"

namespace {

constexpr int kControllerNameLabel = 199;
constexpr int kNameFirstByte = 2;
constexpr std::size_t kSourceLineBuffer = 1000; // source lines are read with at most 999 characters
constexpr int kMaxScriptFiles = 10;
constexpr int kAutoRunFileNumber = 10;
constexpr const char* kDefinitionsFile = "script_def.txt";
constexpr const char* kAutoRunFile = "script_autoRun.txt";
constexpr const char* kErrorFile = "script_error.txt";
constexpr const char* kUsageFile = "script_usage.txt";
constexpr const char* kErrorMark = " * * * ERROR * * * \n";
// The most a valid script file holds: the listing numbers lines up to 9999, each
// at most 900 characters and its CR LF.
constexpr std::uintmax_t kScriptLargest = 9999 * (kMaxSourceLine + 2);

std::string StagePath(int stage) {
    return ProjectFilePath(kStageFiles[stage]);
}

// Every early end and a failed compile show their file, except in a command-line run.
void ViewFile(const std::string& path) {
    if (!g_commandLineMode) (void)OpenTextViewer(path);
}

std::string FileErrorText(const std::string& path) {
    return Format(DriverText(DriverMessage::FileOpenError).c_str(), path.c_str());
}

void ShowFileError(const std::string& path) {
    if (!g_quietMode) AfxMessageBox(FileErrorText(path));
}

// A compile that ends before its last step names what stopped it in a command-line
// run: the file whose text holds the error, or the file that could not be opened
// (with the reason, when there is one). Nothing of an earlier compile stays there.
void NameEarlyEnd(const std::string& failure) {
    if (g_commandLineMode) WriteTextFile(ProjectFilePath(kErrorFile), failure + "\n");
}

void NameFileError(const std::string& path, const std::string& reason = {}) {
    NameEarlyEnd(reason.empty() ? FileErrorText(path) : FileErrorText(path) + "\n" + reason);
}

void ReadControllerName(CompilerState& compiler) {
    std::string reply;
    if (SendAndWait(TableReadFrame(kTableLabels, kControllerNameLabel, 0), reply) != 0) return;
    if (const std::optional<std::string> name = DecodeControllerName(reply))
        compiler.m_controllerName = *name;
}

// Each is skipped when it cannot be written.
void WritePlaceholders() {
    WriteTextFile(StagePath(2), "POST-PROCESSOR FILE EMPTY, VERIFY SCRIPT_1.TXT FILE EXISTS\n");
    WriteTextFile(StagePath(5), "LINKER FILE EMPTY\n");
    WriteTextFile(StagePath(6), "MAP FILE EMPTY\n");
}

// The stages after the preprocessor: the input the stage reads and the file it
// writes, and its work.
struct StageRow {
    int stage;
    const char* header; // written whatever happened before
    const char* trailer;
    bool afterFailure; // opened and closed, without its work, after a failed stage
    int (*run)(CompilerState&, TextFile& in, TextFile& out);
};

constexpr StageRow kStageTable[] = {
    {2, "// STAGE 2, SCRIPT POST PROCESSOR, EVALUATE EXPRESSIONS AND GENERATE PLC INSTRUCTIONS\n",
     "// STAGE 2 END, SCRIPT POST PROCESSOR, EVALUATE EXPRESSIONS AND GENERATE PLC INSTRUCTIONS\n", true,
     RunPostProcessor},
    {3, "", "", true, OptimiseDualAssignments},
    {4, "", "", true, RemapLabels},
    {5, "", "", false, LinkJumpsAndCalls},
    {6, "", "", false, RunMapStage}, // map listing and section files
};

enum class SourceResult { Read, Failed, EndCompile };

class CompileRun {
public:
    explicit CompileRun(CompilerState& compiler) : c_(compiler) {}

    // False when the compile ended early (a file error, a line too long, a second language directive).
    bool Preprocess();
    bool RunStages();
    void Finish();

private:
    void HandChangesToRestore();
    void KeepChangesPending();
    SourceResult ReadSource(TextFile& source, const std::string& path);
    SourceResult EndEarly(const std::string& text, const std::string& message = {});
    bool OpenSource(TextFile& source, const std::string& path);

    CompilerState& c_;
    TextFile pre_;
    bool failed_ = false;
};

bool CompileRun::OpenSource(TextFile& source, const std::string& path) {
    if (source.OpenToRead(path, kScriptLargest)) return true;
    // A missing script file says so, unless a quiet command-line run asked for silence.
    if (!(g_commandLineMode && g_quietMode)) AfxMessageBox(FileErrorText(path));
    NameFileError(path, source.LastError());
    pre_.Close();
    return false;
}

// Ends the compile inside stage 1, `text` the last words of "script.pre" and
// `message` shown before the file.
SourceResult CompileRun::EndEarly(const std::string& text, const std::string& message) {
    pre_.Puts(text);
    pre_.Close();
    NameEarlyEnd(StagePath(1));
    if (!message.empty() && !g_quietMode) AfxMessageBox(message);
    ViewFile(StagePath(1));
    return SourceResult::EndCompile;
}

SourceResult CompileRun::ReadSource(TextFile& source, const std::string& path) {
    std::string line;
    while (source.Gets(line, kSourceLineBuffer)) {
        CleanSourceLine(line);
        if (c_.m_fileNumber == 0 && c_.m_globalLine == 1) SetScriptLanguage(c_, line, pre_);
        if (c_.m_fileNumber == 1 && c_.m_fileLine == 1 && SetScriptLanguage(c_, line, pre_) == 1) {
            const std::string message =
                Format(DriverText(DriverMessage::LanguageChangedTwice).c_str(), path.c_str());
            source.Close();
            return EndEarly(line + "\n" + message + "\n", message);
        }
        if (line.size() > static_cast<std::size_t>(kMaxSourceLine)) {
            ReportCompileError(c_, pre_, kErrLineTooLong);
            source.Close();
            return EndEarly(kErrorMark);
        }
        if (ListSourceLine(c_, pre_, line) != 0) return SourceResult::Failed;
    }
    return EndSourceFile(c_, pre_) != 0 ? SourceResult::Failed : SourceResult::Read;
}

bool CompileRun::Preprocess() {
    if (!pre_.Open(StagePath(1), TextMode::Write)) {
        ShowFileError(StagePath(1));
        NameFileError(StagePath(1), pre_.LastError());
        return false;
    }
    c_.m_stageReached = 1;
    pre_.Puts("// STAGE 1, SCRIPT PREPROCESSOR, EQUATE DEFINES AND BREAK LINES INTO INDIVIDUAL TOKENS\n");
    c_.m_globalLine = 1;
    c_.m_languageDirectiveSeen = 0;
    if (c_.m_multipleScriptFiles && g_autoRunScript != 1) {
        TextFile definitions;
        const std::string path = ProjectFilePath(kDefinitionsFile);
        if (!definitions.OpenToRead(path, kScriptLargest)) {
            ShowFileError(path);
            NameFileError(path, definitions.LastError());
            return false;
        }
        pre_.Puts("// ***************** SCRIPT_DEF.TXT *****************\n");
        c_.m_fileNumber = 0;
        c_.m_fileLine = 1;
        c_.m_continuation = 0;
        const SourceResult result = ReadSource(definitions, path);
        if (result == SourceResult::EndCompile) return false;
        if (result == SourceResult::Failed) ++c_.m_sourceFailures;
    }
    // No script file follows a failed definitions file.
    const int scriptFiles = c_.m_sourceFailures ? 0 : static_cast<int>(c_.m_scriptFileCount);
    std::vector<std::pair<int, std::string>> files;
    if (g_autoRunScript == 1)
        files.emplace_back(kAutoRunFileNumber, kAutoRunFile);
    else
        for (int n = 1; n <= scriptFiles; ++n)
            files.emplace_back(n, Format("script_%d.txt", n));
    for (const auto& [number, name] : files) {
        TextFile source;
        const std::string path = ProjectFilePath(name);
        if (!OpenSource(source, path)) return false;
        pre_.Puts(Format("// ***************** SCRIPT_%d.TXT *****************\n", number));
        c_.m_fileLine = 1;
        c_.m_fileNumber = number;
        c_.m_continuation = 0;
        const SourceResult result = ReadSource(source, path);
        if (result == SourceResult::EndCompile) return false;
        if (result == SourceResult::Failed) ++c_.m_sourceFailures; // the next file is still read
    }
    pre_.Puts("// STAGE 1 END, SCRIPT PREPROCESSOR, EQUATE DEFINES AND BREAK LINES INTO INDIVIDUAL TOKENS\n");
    pre_.Close();
    failed_ = c_.m_sourceFailures != 0;
    return true;
}

bool CompileRun::RunStages() {
    for (const StageRow& row : kStageTable) {
        if (failed_ && !row.afterFailure) break;
        TextFile in;
        TextFile out;
        if (!in.Open(StagePath(row.stage - 1), TextMode::Read)) {
            ShowFileError(StagePath(row.stage - 1));
            NameFileError(StagePath(row.stage - 1), in.LastError());
            return false;
        }
        if (!out.Open(StagePath(row.stage), TextMode::Write)) {
            ShowFileError(StagePath(row.stage));
            NameFileError(StagePath(row.stage), out.LastError());
            return false;
        }
        out.Puts(row.header);
        if (!failed_) {
            c_.m_stageReached = row.stage;
            failed_ = row.run(c_, in, out) != 0;
        }
        out.Puts(row.trailer);
    }
    // The configuration registers follow the map listing, with the two section files they make.
    if (c_.m_stageReached == kCompileStages) {
        g_configSys.m_writeSectionFiles = 1;
        g_configSys.WriteConfigText(1);
        g_configSys.m_templateMode = 0;
    }
    return true;
}

// After a good compile: which sections changed, what the restore of a download
// loads of them, and the summary with the statistics record.
void CompileRun::HandChangesToRestore() {
    if (c_.m_openMapFile && !c_.m_openIntermediateFiles) ViewFile(StagePath(kCompileStages));
    g_busAddress = g_compilerBusAddress;
    DetectChangedSections(c_);
    c_.m_stackCollision = StackCollision(c_) ? 1 : 0;
    const std::array<std::string, 6> summary = SummaryParts(c_);
    c_.compileProcess = BuildCompileProcess(c_);
    const std::array<int, 3> used{c_.m_usePlc1, c_.m_usePlc2, c_.m_usePlc3};
    for (std::size_t p = 0; p < used.size(); ++p) {
        g_compiledBlockCount[p] = used[p] ? c_.m_plcInstructionCount[p + 1] : 0;
        g_plcLoadFlags[p] = c_.m_sectionChanged[p];
    }
    // A compile produces no remote points of the gateway itself.
    g_downloadSelection.gtw7Com1 = g_downloadSelection.gtw7Com2 = g_downloadSelection.gtw7IpClient = 0;
    WriteTextFile(ProjectFilePath(kUsageFile), UsageText(summary, c_.compileProcess)); // skipped when it fails
    if ((g_autoRunScript == 0 || g_compileRequested == 1) && !g_commandLineMode)
        AfxMessageBox(SummaryMessage(summary), MB_ICONINFORMATION);
    DecideDownload(c_);
}

// Section files were rewritten but the compile failed after stage 6: what
// changed stays pending, as the backups are gone by the next compile.
void CompileRun::KeepChangesPending() {
    DetectChangedSections(c_);
    RememberPendingSections(c_);
}

// The intermediate files: in a command-line run "script_error.txt" names the
// file that holds the error, or "None"; otherwise a failed stage's file is shown.
// A good compile leaves only "script.map".
void CompileRun::Finish() {
    const std::string reached = StagePath(std::clamp(c_.m_stageReached, 1, kCompileStages));
    // Calls across PLCs need the controller to name the target's PLC; the reason
    // also goes into the file the run names, as a command-line run shows nothing.
    if (c_.m_crossPlcCalls && g_firmwareVersion < kFirmwarePlcTag) {
        const std::string text(CrossPlcCallFirmwareText());
        if (!g_quietMode) AfxMessageBox(text);
        AppendTextFile(reached, kErrorMark + text + "\n");
        failed_ = true;
    }
    if (!failed_)
        HandChangesToRestore();
    else if (c_.m_sectionFilesWritten)
        KeepChangesPending();
    g_compileFailed = failed_ ? 1 : 0;
    if (g_commandLineMode) {
        WriteTextFile(ProjectFilePath(kErrorFile), failed_ ? reached + "\n" : "None\n");
    } else {
        if (failed_) ViewFile(reached);
        if (c_.m_openIntermediateFiles)
            for (int stage = 1; stage <= kCompileStages; ++stage)
                ViewFile(StagePath(stage));
    }
    if (!failed_ && (g_commandLineMode || !c_.m_openIntermediateFiles))
        for (int stage = 1; stage < kCompileStages; ++stage)
            RemoveFile(StagePath(stage));
}

} // namespace

std::optional<std::string> DecodeControllerName(const std::string& reply) {
    if (!ReplyHasBytes(reply, kNameFirstByte + kControllerNameLength)) return std::nullopt;
    std::string name;
    for (int i = 0; i < kControllerNameLength; ++i) {
        const int byte = HexToByte(ReplyByteOffset(kNameFirstByte + i), reply);
        if (byte == 0) break;
        name += byte < ' ' || byte > 127 ? '_' : static_cast<char>(byte);
    }
    return name;
}

void CompileScripts(CompilerState& compiler) {
    if (compiler.m_scriptFileCount < 1 || compiler.m_scriptFileCount > kMaxScriptFiles) return;
    g_compilerBusAddress = g_busAddress;
    if (g_firstCompileBusAddress < 0) g_firstCompileBusAddress = g_busAddress;
    ResetCompileState(compiler);
    g_plcLoadFlags = {1, 1, 1};
    g_labelTypeMaxNumber = CompileStatus{}.labelTypeMaxNumber;
    g_compileFailed = 1;
    ReadControllerName(compiler);
    WritePlaceholders();
    CompileRun run(compiler);
    if (!run.Preprocess() || !run.RunStages()) return;
    run.Finish();
}
