/*
 * Lists the linked program in the map file and builds the controller's database from it in the
 * same run. RunMapStage backs up the section files, lets a MapStage do the work and drops backups
 * that are not needed. Run reads the input once per pass: Line trims a line, lists it if it starts
 * with the pass's prefix and may hand it to Instruction or the DatabaseWriter, while EndOfPass
 * reopens the file and moves on. iteration_ steers all of this, and a failed instruction sets it
 * past the last pass, so that the remaining PLC lines are just listed.
 */
#include "compiler/MapListing.h"

#include <array>
#include <string>
#include <string_view>

#include "compiler/CommConfig.h"
#include "state/CompileStatus.h"
#include "compiler/DatabaseWriter.h"
#include "compiler/Diagnostics.h"
#include "compiler/InstructionDecoder.h"
#include "compiler/InstructionLine.h"
#include "compiler/SectionTracking.h"
#include "platform/io/Clock.h"
#include "platform/io/TextFile.h"
#include "state/Version.h"
#include "device/SectionFile.h"

namespace {

constexpr std::size_t kReadBuffer = 1000; // lines of "script.lkr" are read with at most 999 characters
constexpr std::size_t kMaxWorkLine = 950;
constexpr std::size_t kWorkLineCut = 900;
constexpr std::size_t kMarkerLength = 5; // "  {1}"
constexpr int kDecodeFailed = 9999;      // the iteration index once an instruction failed

struct Iteration {
    std::string_view prefix; // compared at the start of the work line
    std::string_view header;
};

// The position in this table is the value of iteration_, so the cases in Line, the remote range
// below and the numbers in the help depend on the order. No prefix is the beginning of another, as
// the bracket sets "RMT[" apart from "RMT_X[", so a line belongs to one pass at most.
constexpr std::array<Iteration, kMapIterations> kIterations{{
    {"PLC[", "PLC instruction generation"},
    {"ADF[", "ADF 32 bit EEPROM set point registers"},
    {"ADI[", "ADI 16 bit EEPROM set point registers"},
    {"ADB[", "ADB 8 bit EEPROM set point registers"},
    {"SCH[", "Weekly and specific day schedules"},
    {"LABEL[", "Section labels added as PLC instructions"},
    {"LAB_T_", "Temporary created labels for jump instructions"},
    {"DEFINE[", "Custom user defined tag labels"},
    {"GRAPH[", "Graphic trend definitions"},
    {"RMT[", "Remote point definitions (REMOTE)"},
    {"RMT_X[", "Remote point definitions (REMOTE_EXPANDED) Dual Core/NVRAM"},
    {"RMT_X_", "Remote point definitions (REMOTE_EXPANDED_RF) Dual Core/NVRAM"},
    {"WLS[", "Wireless link definitions"},
    {"SYS[", "System definitions"},
}};
// These count from 0 like iteration_, while the listing counts from 1: index 9 is printed as
// iteration 10.
constexpr int kFirstRemoteIteration = 9; // iterations 10..12 name the communication configuration
constexpr int kLastRemoteIteration = 11;

constexpr std::string_view kRule =
    "\n/////////////////////////////////////////////////////////////////////////////////////";

// The help that opens the map, after the banner and the version line.
constexpr std::string_view kHelp[] = {
    kRule,
    "\n// Help for reading the generated MAP file:",
    kRule,
    "\n// Any line from your source code will start in any of two ways:",
    "\n// ",
    "\n// 1.- If it is the source code itself, it starts with square brackets indicating which [FILE_NR] "
    "[MERGED_LINE_NR] [INDIVIDUAL_FILE_LINE_NR] - [TOKEN(word)_COUNT]  source code line as decoded",
    "\n//     as shown below, each one of the numbers inside the square brackets have a meaning which is as "
    "follows:",
    "\n// [00]                   00 to 10     FILE_NR                 is the number representing either the "
    "script_def.txt (00) or the script_1 to 10.txt files (01 to 10) that are merged on the first "
    "preprocessing "
    "stage",
    "\n//  |  [0245]             0001 to 9999 MERGED_LINE_NR          is the consecutive line of all the "
    "merged "
    "files",
    "\n//  |   |    [0002]       0001 to 9999 INDIVIDUAL_FILE_LINE_NR is the line number of each one of the "
    "individual merged source files",
    "\n//  |   |     |     [001] 001 to 100   TOKEN(word)_COUNT       is the word (token) count of the line, "
    "each "
    "line is limited to 900 characters or 100 words, longer lines should be simplified",
    "\n//  |   |     |      |                                         even if the lines are split vertically "
    "by "
    "the use of the backslash character when they are scanned and merged into a single line",
    "\n//  |   |     |      |                                         the limit mentioned above applies as "
    "the "
    "maximum charatcer/line lenght.",
    "\n//  |   |     |      |    The rest of the line is the source code as tokenized into words and "
    "processed "
    "by the next stages, this one happened to be a label that is why it is between square brackets.",
    "\n//  |   |     |      |        |                 ",
    "\n// [01][0245][0002]-[001]\t[PROGRAM_START]",
    "\n// ",
    "\n// 2.- If the source code above generated one or more PLC ladder language instructions, the following "
    "style will continue until it reveerts to the previous style,",
    "\n//     which means that again the source code line is being listed.",
    "\n//   {1}           1, 2 or 3        is the PLC number ",
    "\n//    |  PLC[002]  001 to 400       is the PLC instruction number of each one of the available PLCs",
    "\n//    |      |     LABEL PROGRAM_S  is each PLC instruction as encoded with MNEMONICS folowed by its "
    "operands, all source code DEFINES that were aliased to a database object",
    "\n//    |      |     |                are shown here as the native database objects translated from "
    "each "
    "one the DEFINE keywords themselves.",
    "\n//    |      |     |",
    "\n//   {1} PLC[002]  LABEL PROGRAM_S\t// Full label: [PROGRAM_START]",
    "\n// ",
    "\n// At the end of the source code + PLC instructions is a general listing of each of the objects "
    "created "
    "on each of the following sections:",
    "\n//   STAGE 6, ITERATION [1] - PLC instruction generation.",
    "", // iterations 2 to 9 from the table
    "\n//   STAGE 6, ITERATION [10] : Remote point definitions (REMOTE).",
    "\n//   STAGE 6, ITERATION [11] : Remote point definitions (REMOTE_DC/REMOTE_XP) Dual Core/NVRAM.",
    "\n//   STAGE 6, ITERATION [12] : Remote point definitions (REMOTE_RF) Dual Core/NVRAM.",
    "\n//   STAGE 6, ITERATION [13] : Wireless link definitions.",
};
constexpr std::string_view kHelpEnd =
    "\n//   STAGE 6, ITERATION [14] : System definitions.\n//   STAGE 6, END"
    "\n/////////////////////////////////////////////////////////////////////////////////////\n";

// Also writes the heading of the first pass, since EndOfPass writes headings just for the passes
// that follow.
void WriteHeader(TextFile& map) {
    const LocalTime now = GetLocalTime();
    map.Puts(kRule);
    map.Puts("\n// STAGE 6, GENERATE MAP FILE AND CREATE DATABASE FILES TO BE LOADED TO CONTROLLER");
    map.Printf("\n// Created with qJ-Script compiler version %d.%02d.%s on %d/%02d/%02d at %d:%02d:%02d\n",
               g_programVersion.major, g_programVersion.minor, g_programVersion.subRevision, now.year,
               now.month, now.day, now.hour, now.minute, now.second);
    for (std::string_view text : kHelp) {
        if (!text.empty()) {
            map.Puts(text);
            continue;
        }
        for (int i = 1; i < 9; ++i) // iteration 6's header ends with a blank
            map.Printf("\n//   STAGE 6, ITERATION [%d] : %s.%s", i + 1,
                       std::string(kIterations[static_cast<std::size_t>(i)].header).c_str(),
                       i == 5 ? " " : "");
    }
    map.Puts(kHelpEnd);
    map.Printf("\n// STAGE 6, ITERATION [%d] - %s.\n", 1, std::string(kIterations[0].header).c_str());
}

// The SPI-scope check of the operand parser is on while the stage runs.
class SpiCheck {
public:
    // The operand parser raises m_spiScopeError when it refuses an SPI operand and Line stops on
    // it, so a leftover from earlier work must be cleared before the first line.
    explicit SpiCheck(CompilerState& c) : c_(c) {
        c_.m_spiCheckActive = 1;
        c_.m_spiScopeError = 0;
    }
    // Placed in the destructor, this ends the check on every return from Run, early errors
    // included. m_spiScopeError keeps its value.
    ~SpiCheck() { c_.m_spiCheckActive = 0; }
    // A copy would switch the check off when it is destroyed, while the stage still runs.
    SpiCheck(const SpiCheck&) = delete;
    SpiCheck& operator=(const SpiCheck&) = delete;

private:
    CompilerState& c_;
};

class MapStage {
public:
    MapStage(CompilerState& compiler, TextFile& lkr, TextFile& map)
        : c_(compiler), lkr_(lkr), map_(map), db_(compiler, map) {}
    int Run();

private:
    int Fail(CompileError code) { return ReportCompileError(c_, map_, code); }
    int Line(const std::string& raw);
    int EndOfPass(bool& done);
    int Instruction(const std::string& work);

    CompilerState& c_;
    TextFile& lkr_;
    TextFile& map_;
    DatabaseWriter db_;
    int iteration_ = 0; // 0..13, kDecodeFailed after a failed instruction
    int plc_ = 1;
    // The PLC change to pass on with the next decoded block, 0 when there is none. As plc_ starts
    // at 1, a program that begins in PLC 1 reports no change.
    int pendingPlc_ = 0;
};

int MapStage::Run() {
    SpiCheck check(c_);
    WriteHeader(map_);
    if (db_.Open()) return 1;
    std::string raw;
    while (true) {
        if (lkr_.Gets(raw, kReadBuffer)) {
            // A nonzero result leaves at once, without db_.Finish. A failed decoding comes back as
            // 0 instead, so that the listing can go on.
            if (int failed = Line(raw)) return failed;
            continue;
        }
        bool done = false;
        const int result = EndOfPass(done);
        if (done || result) return result;
    }
}

// The end of the file: the next pass from the start, or the section files after the last.
int MapStage::EndOfPass(bool& done) {
    const bool failed = iteration_ >= kDecodeFailed;
    if (failed) {
        map_.Puts("\n// **************** COMPILER ERROR ****************\n");
        map_.Puts("// *************** LOOK FOR IT ABOVE **************\n");
    }
    // The path is taken before closing so that the same file can be opened again, which puts the
    // next pass at its first line. This is done after the last pass too, so the file is open when
    // the stage ends normally.
    const std::string path = lkr_.Path();
    lkr_.Close();
    if (!lkr_.Open(path, TextMode::Read)) return Fail(kErrLinkerBlockRange);
    // The old value is compared and then raised: 12 goes on to the last pass as 13, and 13 ends
    // the stage. The failure value is larger still, so a failed first pass skips the other
    // thirteen.
    if (iteration_++ >= kMapIterations - 1) {
        done = true;
        // Finish is called after a failure too, with false, and the result is then 1 whatever it
        // returns.
        const int written = db_.Finish(!failed);
        return failed ? 1 : written;
    }
    const Iteration& next = kIterations[static_cast<std::size_t>(iteration_)];
    map_.Printf("%s\n// STAGE 6, ITERATION [%d] : %s.\n", std::string(kRule).c_str(), iteration_ + 1,
                std::string(next.header).c_str());
    if (iteration_ >= kFirstRemoteIteration && iteration_ <= kLastRemoteIteration)
        map_.Puts(TruthTableLine(c_));
    return 0;
}

int MapStage::Line(const std::string& raw) {
    // The flag was raised before this line was read, so the error shows up one line after its
    // cause.
    if (c_.m_spiScopeError) return Fail(kErrGatewaySpiScope);
    std::string marker;
    std::string work = raw;
    if (raw.size() > kMarkerLength && raw.starts_with("  {") && raw[3] >= '1' && raw[3] <= '3' &&
        raw.compare(4, 2, "}\t") == 0) {
        marker = raw.substr(0, kMarkerLength);
        // The tab after the marker stays at the front of work and is removed further down, so that
        // the prefix is compared from "PLC[" on. The marker is kept for the listing.
        work = raw.substr(kMarkerLength);
        const int plc = raw[3] - '0';
        if (plc != plc_) {
            // Just Instruction uses pendingPlc_, so a change seen in a later pass has no effect on
            // the blocks.
            plc_ = pendingPlc_ = plc;
            if (iteration_ == 0)
                map_.Printf(
                    "/////////////////////////////////////////////////////////////////////\n// ===== NEW PLC "
                    "SELECTED & COUNTER COUNTER RESET: PLC%d[%03d] =====\n",
                    plc, 1);
        }
    }
    if (work.size() > kMaxWorkLine) return Fail(kErrLineTooLong);
    const std::size_t cut = work.find_first_of(std::string_view("\n\r\0", 3));
    if (cut != std::string::npos && cut < kWorkLineCut) work.resize(cut);
    if (work.starts_with('\t')) work.erase(0, 1);
    if (iteration_ == 0 && work.starts_with('[')) map_.Puts(work + "\n");
    const std::size_t pass = static_cast<std::size_t>(std::min(iteration_, kMapIterations - 1));
    const std::string_view prefix =
        iteration_ >= kDecodeFailed ? kIterations[0].prefix : kIterations[pass].prefix;
    if (!work.starts_with(prefix)) return 0;
    map_.Puts(marker + "\t" + work + "\n");
    // After a failure the value matches no case, so PLC lines fall to the default and are listed
    // without decoding.
    switch (iteration_) {
    case 0:
        return Instruction(work);
    case 1:
        return db_.EepromLine(kObjADF, work);
    case 2:
        return db_.EepromLine(kObjADI, work);
    case 3:
        return db_.EepromLine(kObjADB, work);
    case 4:
        return db_.ScheduleLine(work);
    case 7:
        return db_.LabelLine(work);
    case 8:
        return db_.TrendLine(work);
    default:
        return 0; // listed only
    }
}

int MapStage::Instruction(const std::string& work) {
    const long number = ScanInteger(std::string_view(work).substr(kIterations[0].prefix.size())).value_or(0);
    if (number < 1 || number > kProgramBlocks) return Fail(kErrLinkerBlockRange);
    if (DecodeMapInstruction(c_, work, map_)) {
        // The result of Fail is dropped on purpose of the return below: a nonzero value would make
        // Run stop and cut the listing short.
        Fail(kErrMapDecoding);
        iteration_ = kDecodeFailed; // the rest of the file is only listed
        return 0;
    }
    const std::vector<std::string> words =
        SplitWords(std::string_view(work).substr(std::min(work.size(), kMapMnemonicColumn)));
    // Cleared before the call so that one block carries the change: on going from PLC 1 to PLC 2
    // the first block gets 2 and the next one 0.
    const int plcSwitch = pendingPlc_;
    pendingPlc_ = 0;
    return db_.WriteBlock(plcSwitch, static_cast<int>(number), words.empty() ? std::string() : words[0]);
}

} // namespace

int WriteMapAndDatabase(CompilerState& compiler, TextFile& lkr, TextFile& map) {
    // A new stage starts with the first pass, which reads from the file's present position, so lkr
    // must stand at its beginning.
    MapStage stage(compiler, lkr, map);
    return stage.Run();
}

int RunMapStage(CompilerState& compiler, TextFile& lkr, TextFile& map) {
    // The copies must exist before the stage can touch the section files.
    BackupSectionFiles(compiler);
    const int result = WriteMapAndDatabase(compiler, lkr, map);
    // The flag decides, not the result: a stage that fails after writing keeps its backups.
    if (!compiler.m_sectionFilesWritten) RemoveSectionBackups(compiler);
    // Selects the three kinds of EEPROM set points for download, and does so after success alone.
    if (result == 0 && compiler.m_forceDownloadAll) {
        DownloadSelection& d = g_downloadSelection;
        d.adf = d.adi = d.adb = 1;
    }
    return result;
}
