// Stage 6 over hand-written "script.lkr" files: the map's header and its
// fourteen passes, the PLC programs with their switches, padding and jump
// placeholders, the object lines of each pass with their refusals, the remote
// files by configuration, and what a failed stage leaves behind.

#include <gtest/gtest.h>

#include "compiler/MapListing.h"

#include <filesystem>
#include <set>

#include "state/CompileStatus.h"
#include "compiler/CommConfig.h"
#include "compiler/ConfigSys.h"
#include "compiler/Diagnostics.h"
#include "compiler/InstructionLine.h"
#include "device/SectionCodec.h"
#include "plc/LogicFile.h"
#include "shell/PCsaveSections.h"
#include "state/Project.h"
#include "tests/compiler/CompilerTestSupport.h"
#include "tests/support/StateGroups.h"

namespace {

// Builds one instruction line as the stage reads it. The line brings its own line end, so calls
// can be joined with + into a script, and the same call gives the text expected back in the map's
// listing.
std::string L(int plc, int block, const std::string& body) {
    return InstructionLine(plc, block, body);
}

// The map's text for one compile error. The tests look for it with ends_with, so they also prove
// that nothing was listed after the refusal.
std::string ErrorLine(int code) {
    return CompileErrorLine(code) + "\n";
}

// Lets a braced list of blocks stand inside EXPECT_EQ: the preprocessor splits macro arguments at
// commas between bare braces, but not at commas inside a call's parentheses.
std::vector<LogicBlock> Blocks(std::initializer_list<LogicBlock> blocks) {
    return blocks;
}

// Fills a block from its first byte; the entries not given keep what a new LogicBlock holds. The
// loop has no bound of its own, so a caller must not pass more values than a block has. The
// longest lists here have ten, as many as the lines of one [BLOQUE] record.
LogicBlock B(std::initializer_list<int> values) {
    LogicBlock block;
    int i = 0;
    for (int v : values)
        block[i++] = v;
    return block;
}

// The block of an END instruction. The stage also writes it as padding for skipped block numbers
// and as the whole program of a PLC that the script leaves out, so a kEnd in an expected program
// need not match a line of the script.
const LogicBlock kEnd = B({255});

// The codec of the dialog whose restore takes `file`, as the project save names it.
const SectionCodec* RestoringCodec(const std::string& file) {
    // A row may have a second file name for the gateway and may leave it null, so the pointer is
    // tested before the comparison: comparing a std::string with a null pointer is undefined. A
    // file that no row names gives nullptr, which the caller has to check.
    for (const ProjectSectionRow& row : ProjectSections())
        if (file == row.file || (row.gatewayFile && file == row.gatewayFile)) return row.codec;
    return nullptr;
}

// A line the stage wrote and the line a save writes for what the restore read
// from it: the same text, or the same number ("0.500000" and "0.5").
bool SameValue(const std::string& written, const std::string& saved) {
    // Equal text settles names and whole numbers at once; only differing text is worth scanning as
    // a number.
    if (written == saved) return true;
    const std::optional<float> a = ScanFloat(written);
    const std::optional<float> b = ScanFloat(saved);
    // Both scans must succeed. Two empty optionals compare as equal, so without the first two
    // tests any two different words would pass as the same value.
    return a && b && *a == *b;
}

// A section file the stage wrote, read as its dialog's restore reads it: "", or
// why the restore refuses it, passes a record over, or takes a value other than
// the one the stage wrote. The values of every record in use are compared with
// the lines a save writes for it; the bracketed lines, which the reader does not
// read, are left out. An unused record need only be read.
std::string ReadBackFault(const std::filesystem::path& path, const SectionCodec& codec) {
    // Goes from the coarse faults to the fine ones: the file as a whole, then each record, then
    // each line of a record in use. It returns at the first fault, so the message names the
    // earliest place where file and restore disagree.
    const DecodedSection read = ReadSection(codec, path.string());
    if (!read.fault.empty()) return "refused: " + read.fault;
    std::string text;
    ReadTextFile(path, text);
    std::vector<std::string> lines;
    // Starts after the first line end, which skips the file's header line. In a text without a
    // line end, find gives npos and npos + 1 wraps to 0, so the whole text would count as one
    // line.
    for (std::size_t at = text.find('\n') + 1; at < text.size();) {
        // A last line without a line end gives npos here. The length passed to substr is then
        // larger than the rest, which substr cuts to the text's end, and the step below moves to
        // text.size() so that the loop stops.
        const std::size_t end = text.find('\n', at);
        lines.emplace_back(WithoutLineEnd(text.substr(at, end - at)));
        at = end == std::string::npos ? text.size() : end + 1;
    }
    // Records follow each other without gaps, so line k of record i is lines[i * per + k]. With
    // five lines to a record, as GRAFICAS.INI has, record 2 begins at lines[10]. The count
    // includes the bracketed line that opens a record.
    const auto per = static_cast<std::size_t>(codec.linesPerRecord);
    int inUse = 0;
    for (std::size_t i = 0; i < read.records.size(); ++i) {
        const int index = static_cast<int>(i);
        const RecordFromLines& record = read.records[i];
        if (!record.passedOver.empty()) return "passed over: " + record.passedOver;
        // Unused records are skipped before they are counted: the stage may write its own filler
        // there, which a save need not repeat.
        if (codec.unused(index, record.bytes)) continue;
        ++inUse;
        const std::vector<std::string> saved = SavedLines(codec, index, record.bytes);
        for (std::size_t k = 0; k < per; ++k) {
            // Tested before the line is taken, because the reader may give more records than the
            // file has lines for, and the index would then run past the vector.
            if (i * per + k >= lines.size()) return codec.recordName(index) + " is cut short";
            const std::string& written = lines[i * per + k];
            if (written.starts_with("[") || SameValue(written, saved[k])) continue;
            return Format("%s, line %zu: the stage wrote \"%s\", the restore reads \"%s\"",
                          codec.recordName(index).c_str(), k + 1, written.c_str(), saved[k].c_str());
        }
    }
    // A file with nothing but unused records would pass without a single comparison. Reporting it
    // as a fault forces the test's script to put something into every file it checks.
    return inUse == 0 ? "no record in use to compare" : "";
}

// Gives each test a folder of its own, where Run writes the script, runs the stage and loads the
// map. Settings made on the compiler and on the global state stay in force from one Run to the
// next within a test, and several tests rely on that.
class MapStage : public CompilerTest {
protected:
    // The project folder and the run mode the tests change.
    KeptStateGroups kept_{g_project, g_runMode};

    MapStage() {
        g_quietMode = 1;
        // The file names of the stage are appended to this folder, so it needs the closing slash.
        g_ProyectoTq8 = project.Path() + "/";
        // The clock stands still so that a whole map can be compared with a stored one, as the
        // first test does.
        desktop.Clock().SetLocalTime(LocalTime{2025, 3, 7, 9, 5, 3, 0, 5, 65});
        // Arms the banner that precedes the first error of a run; further errors of that run come
        // without it. A test with more than one failing run has to set it to 1 again before each,
        // or the expected text with kErrorBanner would not match.
        compiler.m_firstErrorPending = 1;
    }
    ~MapStage() override { ResetCompileStatus(); }

    // Stage 6 over `lkr`: its result and the map as read back.
    int Run(const std::string& lkr) {
        WriteTextFile(project / "script.lkr", lkr);
        int result = 0;
        {
            // The inner block closes both files before the map is read back; with the output still
            // open, its last lines could be missing from the text.
            TextFile in(project / "script.lkr", TextMode::Read);
            TextFile out(project / "script.map", TextMode::Write);
            result = RunMapStage(compiler, in, out);
        }
        ReadTextFile(project / "script.map", map);
        return result;
    }
    std::string Text(const std::string& name) {
        std::string text;
        ReadTextFile(project / name, text);
        return text;
    }
    bool Exists(const std::string& name) { return std::filesystem::exists(project / name); }
    // The blocks of a LOGIC file as the PLC editor's reader takes them.
    std::vector<LogicBlock> Program(const std::string& name) {
        const LogicSectionRead read = ReadLogicSection(Text(name), LogicBlock{});
        // Program returns a value, and googletest's ASSERT macros work only in functions that
        // return void. So a bad file is reported here with EXPECT, and the caller goes on with
        // whatever blocks were read.
        EXPECT_EQ(read.problem, LogicFileProblem::None) << name;
        return read.blocks;
    }
    // The map after the header, from iteration 1's own header on.
    std::string Listing() {
        // If the header is missing, the whole map is returned, so a failed comparison still shows
        // what the stage wrote.
        const std::size_t at = map.find("\n// STAGE 6, ITERATION [1] - ");
        return at == std::string::npos ? map : map.substr(at);
    }
    // The lines of one iteration's listing, without its header.
    std::string Pass(int iteration) {
        const std::string head = Format("// STAGE 6, ITERATION [%d] : ", iteration);
        std::size_t at = map.find(head);
        if (at == std::string::npos) return "<none>";
        at = map.find('\n', at) + 1;
        const std::size_t end = map.find("\n\n", at);
        // A listing ends at the first blank line. The + 1 keeps the line end of its last line: for
        // "a\nb\n\n" the pair is found at offset 3, and four characters are taken, "a\nb\n".
        return map.substr(at, end == std::string::npos ? std::string::npos : end - at + 1);
    }

    TempFolder project;
    std::string map;
};

TEST_F(MapStage, AProgramOfPlc1ListsEveryPassWithTheHelpHeader) {
    ASSERT_EQ(Run("// STAGE 3, LINKER RESOLVE JUMP AND CALL REFERENCES\n"
                  "[01][0001][0001]-[002]\tBO_1 = BI_1\n" +
                  L(1, 1, "OUT_ASSGN BI_1 BO_1") + L(1, 2, "END") + L(1, 2, "SCRIPT_LAST") +
                  "// STAGE 3 END, LINKER NUMBER OF REFERENCES RESOLVED = 0\n"),
              0);
    std::string expected;
    ASSERT_TRUE(ReadTextFile(std::string(CELMORA_COMPILER_TEST_DATA) + "/plc1_only.map", expected));
    EXPECT_EQ(map, expected);
    // BI_1 becomes 2, 0 and BO_1 becomes 4, 0: the type number the operand parser gives, then the
    // point's number less one. The same rule turns KBYT_2 into 12, 1 in the next test. SCRIPT_LAST
    // shares the number of END and adds no block.
    EXPECT_EQ(Program("LOGIC.INI"), Blocks({B({21, 2, 0, 4, 0}), kEnd}));
    // The PLCs the script leaves out end at once.
    EXPECT_EQ(Program("LOGIC2.INI"), Blocks({kEnd}));
    EXPECT_EQ(Text("LOGIC3.INI"), "[INICIO LOGICA]\n[BLOQUE 001]\n255\n0\n0\n0\n0\n0\n0\n0\n0\n0\n[FIN]\n");
    // Set once the section files are in place; a refused run leaves it at 0, as the refusal test
    // below checks.
    EXPECT_EQ(compiler.m_sectionFilesWritten, 1);
}

TEST_F(MapStage, PlcSwitchesPaddingAndJumpPlaceholders) {
    // Block 3 appears twice, first for the jump placeholder and then for the instruction that
    // takes the number. The step from 3 to 6 leaves blocks 4 and 5 to be padded. PLC 2 starts
    // counting at 1 again, and its last END follows SCRIPT_LAST, which does not close the program.
    const std::string lkr = L(1, 1, "LABEL START_PLC") + L(1, 2, "JUMP LAB_T_001 2") +
                            L(1, 3, "LABEL LAB_T_001") + L(1, 3, "OUT_ASSGN KBYT_2 BO_1") + L(1, 6, "END") +
                            L(1, 6, "SCRIPT_LAST") + L(2, 1, "LABEL START_PLC") + L(2, 2, "END") +
                            L(2, 2, "SCRIPT_LAST") + L(2, 3, "END");
    ASSERT_EQ(Run(lkr), 0) << map;
    // The note follows the line whose block it pads to.
    EXPECT_NE(Listing().find(L(1, 3, "OUT_ASSGN KBYT_2 BO_1") + L(1, 6, "END") +
                             "// Padding from PLC[004] to PLC[005] with END instructions\n"),
              std::string::npos)
        << map;
    const std::string banner = "/////////////////////////////////////////////////////////////////////\n"
                               "// ===== NEW PLC SELECTED & COUNTER COUNTER RESET: PLC2[001] =====\n";
    EXPECT_NE(map.find(L(1, 6, "SCRIPT_LAST") + banner + L(2, 1, "LABEL START_PLC")), std::string::npos)
        << map;
    EXPECT_EQ(map.find(banner), map.rfind(banner)); // in iteration 1 only
    const LogicBlock start = B({29, 83, 83, 65, 81, 84, 94, 80, 75, 66});
    // Six blocks for numbers 1 to 6: label, jump, assignment, the two padding ENDs for 4 and 5,
    // and the END the script gives as 6.
    EXPECT_EQ(Program("LOGIC.INI"), Blocks({start, B({20, 0, 1}), B({21, 12, 1, 4, 0}), kEnd, kEnd, kEnd}));
    EXPECT_EQ(Program("LOGIC2.INI"), Blocks({start, kEnd, kEnd}));
    EXPECT_EQ(Program("LOGIC3.INI"), Blocks({kEnd}));

    // After a gap too the placeholder leaves its number to the instruction.
    ASSERT_EQ(Run(L(1, 1, "END") + L(1, 3, "LABEL LAB_T_001") + L(1, 3, "OUT_ASSGN KBYT_2 BO_1")), 0) << map;
    EXPECT_EQ(Program("LOGIC.INI"), Blocks({kEnd, kEnd, B({21, 12, 1, 4, 0})}));

    // With a block for each label the placeholder takes its place.
    compiler.m_suppressJumpLabels = 0;
    // The compiler keeps the cleared setting, so this run must come last. The label now has number
    // 2 to itself, and END moves to 3; while labels are suppressed, the following instruction
    // would have used 2.
    ASSERT_EQ(Run(L(1, 1, "JUMP LAB_T_001 1") + L(1, 2, "LABEL LAB_T_001") + L(1, 3, "END")), 0) << map;
    EXPECT_EQ(Program("LOGIC.INI"),
              Blocks({B({20, 0, 1}), B({29, 76, 64, 66, 94, 84, 94, 48, 47, 48}), kEnd}));
}

TEST_F(MapStage, RefusedInstructionNumbersAndLines) {
    // Covers a number that goes back, one on either side of the allowed range, a line that is too
    // long, and a return to an earlier PLC. The bad line mostly follows good ones, so the refusal
    // happens with a program already partly built.
    const struct {
        std::string lkr;
        int code;
    } cases[] = {
        {L(1, 1, "END") + L(1, 2, "END") + L(1, 1, "END"), 74}, // only SCRIPT_LAST may go back
        {L(1, 401, "END"), 74},
        {L(1, 0, "END"), 74},
        {L(1, 1, "END") + L(1, 2, "OUT_ASSGN " + std::string(950, 'X')), 5},
        {L(1, 1, "END") + L(3, 1, "END") + L(1, 2, "END"), 89}, // no going back to PLC 1
    };
    for (const auto& c : cases) {
        // Cut to 60 characters because one of the scripts holds an instruction of more than 950.
        SCOPED_TRACE(c.lkr.substr(0, 60));
        // A refused run must leave an earlier program as it was: same bytes, no backup made, no
        // file counted as written. The file is put back for each case, so one case cannot hide the
        // damage of another.
        PutFileBytes(project / "LOGIC.INI", "previous\n");
        compiler.m_firstErrorPending = 1;
        EXPECT_EQ(Run(c.lkr), 1);
        EXPECT_TRUE(map.ends_with(ErrorLine(c.code))) << map;
        EXPECT_EQ(FileBytes(project / "LOGIC.INI"), "previous\n");
        EXPECT_FALSE(Exists("LOGIC.BAK"));
        EXPECT_EQ(compiler.m_sectionFilesWritten, 0);
    }
}

TEST_F(MapStage, AFailedDecodingListsTheRestAndLeavesThePreviousFiles) {
    // One file of each sort the stage writes: a program, initial values, schedules, labels and the
    // compiler's own file. They get carriage returns and are compared as raw bytes, so even a
    // rewrite with other line ends would show.
    const std::vector<std::string> names{"LOGIC.INI", "ADF.INI", "HOR_GRLS.INI", "LABELS.INI",
                                         "SYSTEM_SCRIPT.INI"};
    for (const std::string& name : names)
        PutFileBytes(project / name, "[INICIO] " + name + "\r\n1\r\n[FIN]\r\n");
    const std::string lkr = "[01][0001][0001]-[002]\tCALL X\n" + L(1, 1, "CALL X 256 0") +
                            "[01][0002][0002]-[002]\tBO_1 = BI_1\n" + L(1, 2, "OUT_ASSGN BI_1 BO_1") +
                            "\tADF[005] 21.500000\n" + L(1, 3, "END");
    EXPECT_EQ(Run(lkr), 1);
    // One bad instruction can report several errors, here three under a single banner. The stage
    // still lists the remaining instructions, so a user sees more than the first mistake, but the
    // closing notice follows pass 1 directly and no later pass is listed. Source lines and the ADF
    // line do not belong to this listing.
    EXPECT_TRUE(
        Listing().ends_with(L(1, 1, "CALL X 256 0") + kErrorBanner + ErrorLine(203) + ErrorLine(90) +
                            ErrorLine(90) + L(1, 2, "OUT_ASSGN BI_1 BO_1") + L(1, 3, "END") +
                            "\n// **************** COMPILER ERROR ****************\n" +
                            "// *************** LOOK FOR IT ABOVE **************\n\n// STAGE 6, END\n"))
        << map;
    for (const std::string& name : names)
        EXPECT_EQ(FileBytes(project / name), "[INICIO] " + name + "\r\n1\r\n[FIN]\r\n") << name;
    // New contents may exist only as .tmp files and old ones as .BAK files while the stage
    // replaces a set. After a failure neither may remain.
    for (const auto& entry : std::filesystem::directory_iterator(project.Path()))
        EXPECT_FALSE(entry.path().extension() == ".BAK" || entry.path().extension() == ".tmp")
            << entry.path();
}

TEST_F(MapStage, AnSpiOperandOutsideAnOutputAssignmentStopsAtTheNextLine) {
    compiler.m_gatewayScope = 1;
    // The first line shows that an SPI operand is accepted in an output assignment; the AND after
    // it is refused with 209. Neither the remark nor END reaches the map, so unlike an ordinary
    // decoding error this one ends the listing.
    EXPECT_EQ(Run(L(1, 1, "OUT_ASSGN SPI_TQ.AI_5 GTW7.RES_FLT_5") +
                  L(1, 2, "AND GTW7.RES_BIT_1 SPI_TQ.BI_1 NULL_1 NULL_1 NULL_1") + "// next\n" +
                  L(1, 3, "END")),
              1);
    EXPECT_TRUE(map.ends_with(L(1, 2, "AND GTW7.RES_BIT_1 SPI_TQ.BI_1 NULL_1 NULL_1 NULL_1") + kErrorBanner +
                              ErrorLine(209)))
        << map;
    // The flag must be cleared on the failing path too. While it is set, the operand parser
    // refuses SPI operands outside output assignments, and that would carry over to whatever is
    // parsed next.
    EXPECT_EQ(compiler.m_spiCheckActive, 0);
}

TEST_F(MapStage, InitialValues) {
    // The values come out of order and for three kinds of register. Each must land at its own
    // place, ADF[005] on the fifth line and ADB[100] on the last, with 0 everywhere else.
    ASSERT_EQ(Run(L(1, 1, "END") + "\tADF[005] 21.500000\n\tADI[003] 30\n\tADB[100] 2\n\tADI[001] -1\n"), 0);
    const std::string adf = Text("ADF.INI");
    EXPECT_TRUE(
        adf.starts_with("[START ADF]\n0.000000\n0.000000\n0.000000\n0.000000\n21.500000\n0.000000\n"));
    EXPECT_TRUE(adf.ends_with("\n0.000000\n[FIN]\n"));
    // The header, 100 values and [FIN] make 102 lines.
    EXPECT_EQ(std::count(adf.begin(), adf.end(), '\n'), 102);
    // ADI values are written as unsigned 32-bit numbers, so -1 becomes 2^32 - 1 = 4294967295.
    EXPECT_TRUE(Text("ADI.INI").starts_with("[START ADI]\n4294967295\n0\n30\n0\n"));
    EXPECT_TRUE(Text("ADB.INI").ends_with("\n0\n2\n[FIN]\n"));
    EXPECT_EQ(Pass(2), "\tADF[005] 21.500000\n");
    const DownloadSelection& d = g_downloadSelection;
    EXPECT_EQ((std::array<int, 3>{d.adf, d.adi, d.adb}), (std::array<int, 3>{1, 1, 1}));

    compiler.m_firstErrorPending = 1;
    // A second value for the same register is refused and does not replace the first; the
    // offending line is repeated after "==>". Trends behave differently: there the later line
    // wins.
    EXPECT_EQ(Run(L(1, 1, "END") + "\tADF[005] 1.0\n\tADF[005] 2.0\n"), 1);
    EXPECT_TRUE(map.ends_with("\tADF[005] 2.0\n==> ADF[005] 2.0\n" + kErrorBanner + ErrorLine(91))) << map;
    compiler.m_firstErrorPending = 1;
    EXPECT_EQ(Run(L(1, 1, "END") + "\tADB[101] 1\n"), 1);
    EXPECT_TRUE(map.ends_with(ErrorLine(78))) << map;
}

TEST_F(MapStage, GeneralSchedules) {
    ASSERT_EQ(Run(L(1, 1, "END") + "\tSCH[001] BO_5 WEEK {-1111--1} ON 8 30\n"
                                   "\tSCH[002] RES_BIT_7 DAY 25 MONTH 12 OFF 6 0\n"
                                   "\tSCH[003] BO_5 WEEK {11111111} ON_OFF 8 0 17 30\n"
                                   "\tSCH[004] BO_5 WEEK {--------} ON_PERIOD 8 0 9 15\n"
                                   "\tSCH[005] ADI_7 DAY 1 MONTH 1 VALUE 7 0 18.500000 \n"),
              0)
        << map;
    // SCH[n] becomes record 200 + n. ON_OFF and ON_PERIOD share action 3 and differ in the value
    // after the second time, 0 or 1. The mask {-1111--1} gives the day values 0 0 1 1 1 1 0 1: the
    // run of four ones moves one place on, while the eighth flag stays last. A record that begins
    // with 255 closes the list.
    const std::string expected =
        "[INICIO HORARIOS_GENERALES]\n"
        "[HORARIO_GRAL-201]\n1\n1\n1\n8\n30\n0\n1\n0\n0\n1\n1\n1\n1\n0\n1\n0\n0\n0\n4\n5\n0.000000\n"
        "[HORARIO_GRAL-202]\n1\n1\n0\n6\n0\n12\n25\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n8\n7\n0.000000\n"
        "[HORARIO_GRAL-203]\n1\n1\n3\n8\n0\n0\n1\n1\n1\n1\n1\n1\n1\n1\n1\n17\n30\n0\n4\n5\n0.000000\n"
        "[HORARIO_GRAL-204]\n1\n1\n3\n8\n0\n0\n1\n0\n0\n0\n0\n0\n0\n0\n0\n9\n15\n1\n4\n5\n0.000000\n"
        "[HORARIO_GRAL-205]\n1\n1\n4\n7\n0\n1\n1\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n6\n7\n18.500000\n"
        "[HORARIO_GRAL-206]\n255\n1\n0\n0\n0\n0\n1\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n4\n1\n0.000000\n"
        "[FIN]\n";
    EXPECT_EQ(Text("HOR_GRLS.INI"), expected);
    EXPECT_EQ(g_downloadSelection.generalSchedules, 1);

    // With no schedule the closing record moves up to 201, so the file is never without one, and
    // the download flag set by the run before goes back to 0.
    ASSERT_EQ(Run(L(1, 1, "END")), 0);
    EXPECT_EQ(Text("HOR_GRLS.INI"),
              "[INICIO HORARIOS_GENERALES]\n[HORARIO_GRAL-201]\n255\n1\n0\n0\n0\n0\n1\n0\n0\n0\n"
              "0\n0\n0\n0\n0\n0\n0\n0\n4\n1\n0.000000\n[FIN]\n");
    EXPECT_EQ(g_downloadSelection.generalSchedules, 0);

    // The object and the action are judged apart and together: BO_61 is out of range and AI_1
    // cannot be scheduled at all (137), while ADF_5 with ON (138) and BO_5 with VALUE (139) are
    // valid objects with the wrong kind of action.
    const struct {
        std::string line;
        int code;
    } refusals[] = {
        {"\tSCH[401] BO_5 WEEK {11111111} ON 8 0\n", 135},
        {"\tSCH[001] BO_61 WEEK {11111111} ON 8 0\n", 137},
        {"\tSCH[001] AI_1 WEEK {11111111} ON 8 0\n", 137},
        {"\tSCH[001] BO_5 MONTHLY {11111111} ON 8 0\n", 136},
        {"\tSCH[001] BO_5 WEEK {11111111} TOGGLE 8 0\n", 136},
        {"\tSCH[001] ADF_5 WEEK {11111111} ON 8 0\n", 138},
        {"\tSCH[001] BO_5 WEEK {11111111} VALUE 8 0 1.0\n", 139},
    };
    for (const auto& r : refusals) {
        compiler.m_firstErrorPending = 1;
        EXPECT_EQ(Run(L(1, 1, "END") + r.line), 1) << r.line;
        EXPECT_TRUE(map.ends_with(ErrorLine(r.code))) << map;
    }
}

TEST_F(MapStage, PointLabels) {
    compiler.m_labelCount = 0;
    std::string lkr = L(1, 1, "END") + "DEFINE[0001] AI_001 \tROOM_TEMPERATURE_SENSOR_1 \tTQ_STORE\n"
                                       "DEFINE[0002] BO_006 \tPUMP \tNO_TQ_STORE\n"
                                       "DEFINE[0003] KBYT_006 \tSIX \tTQ_STORE\n"
                                       "DEFINE[0004] RES_FLT_040 \tSTACK \tTQ_STORE\n";
    ASSERT_EQ(Run(lkr), 0) << map;
    std::string labels = Text("LABELS.INI");
    // The name is cut to 18 characters. Of the two definitions between AI_001 and RES_FLT_040 only
    // one takes a record, and that record is blank, so STACK lands in record 3 and not in 4.
    EXPECT_TRUE(labels.starts_with("[INICIO ETIQUETAS, timeStamp=0]\n[ETIQUETA 1]\n1\n1\nROOM_TEMPERATURE_S\n"
                                   "[ETIQUETA 2]\n0\n1\n               \n[ETIQUETA 3]\n9\n40\nSTACK\n"))
        << labels;
    // The last record holds the controller's name, not a point, and has this text when no name is
    // set.
    EXPECT_TRUE(labels.ends_with("[ETIQUETA 200]\n0\n1\nScript-generated\n[FIN]\n"));
    EXPECT_EQ(g_labelTypeMaxNumber[kObjKByte], 6);
    EXPECT_EQ(g_labelTypeMaxNumber[kObjResFlt], 40);
    EXPECT_EQ(g_labelTypeMaxNumber[kObjBO], 1); // not stored
    EXPECT_EQ(g_downloadSelection.labelsHaveContent, 1);

    // 201 stored labels: the 200th gives way to the name, the next is not kept.
    lkr = L(1, 1, "END");
    // i % 100 + 1 keeps the ADF number within 1 to 100 for any i: 199 gives 100, 200 gives 1 and
    // 201 gives 2.
    for (int i = 1; i <= 201; ++i)
        lkr += Format("DEFINE[%04d] ADF_%03d \tSP_%d \tTQ_STORE\n", i, i % 100 + 1, i);
    compiler.m_labelCount = 2;
    // A first label name alone does not replace the controller's name. That takes
    // m_firstBlockIsLabel as well, which the run further down sets.
    compiler.m_labelName[0] = "START_PLC";
    compiler.m_controllerName = "AHU-NORTH-WING";
    ASSERT_EQ(Run(lkr), 0) << map;
    EXPECT_NE(map.find("DEFINE[0200] ADF_001 \tSP_200 \tTQ_STORE\n"
                       "// Ignored label 200 ^^^ overwritten by controller name !!! \n"
                       "\tDEFINE[0201] ADF_002 \tSP_201 \tTQ_STORE\n"
                       "// Ignored label 201 ^^^ exceeds stored labels in controller !!! \n"),
              std::string::npos)
        << Pass(8);
    labels = Text("LABELS.INI");
    EXPECT_TRUE(
        labels.ends_with("[ETIQUETA 199]\n5\n100\nSP_199\n[ETIQUETA 200]\n0\n1\nAHU-NORTH-WING\n[FIN]\n"))
        << labels;
    compiler.m_firstBlockIsLabel = 1;
    ASSERT_EQ(Run(lkr), 0);
    EXPECT_TRUE(Text("LABELS.INI").ends_with("[ETIQUETA 200]\n0\n1\nSTART_PLC\n[FIN]\n"));

    compiler.m_firstErrorPending = 1;
    EXPECT_EQ(Run(L(1, 1, "END") + "DEFINE[0001] K_001 \tX \tTQ_STORE\n"), 1);
    EXPECT_TRUE(map.ends_with(ErrorLine(95))) << map;
}

TEST_F(MapStage, TheControllersPointsAreNoLabelsOfTheGateway) {
    compiler.m_gatewayScope = 1;
    // The controller's point is passed over without taking a record, so the gateway's own point
    // becomes label 1. Meeting an SPI name here must not count as a scope error, which the check
    // of m_spiScopeError confirms.
    ASSERT_EQ(Run(L(1, 1, "END") + "DEFINE[0001] SPI_TQ.AI_001 \tREMOTE_T \tTQ_STORE\n"
                                   "DEFINE[0002] GTW7.RES_FLT_010 \tLOCAL_T \tTQ_STORE\n"),
              0)
        << map;
    EXPECT_TRUE(
        Text("LABELS.INI").starts_with("[INICIO ETIQUETAS, timeStamp=0]\n[ETIQUETA 1]\n9\n10\nLOCAL_T\n"));
    EXPECT_EQ(compiler.m_spiScopeError, 0);
}

TEST_F(MapStage, Trends) {
    // Graph 1 is given twice and the later line wins: record 1 holds RMT_1 as type 11, number 1.
    // The period is stored as a code, 60 becoming 7 and 1 staying 1, and a period without a code,
    // such as 2, is refused with 134.
    ASSERT_EQ(Run(L(1, 1, "END") + "\tGRAPH[001] AI_3 5 1\n\tGRAPH[016] BO_7 1 0\n\tGRAPH[001] RMT_1 60 1\n"),
              0);
    const std::string trends = Text("GRAFICAS.INI");
    EXPECT_TRUE(trends.starts_with("[START TRENDS]\n[TREND 001]\n11\n1\n7\n3\n[TREND 002]\n0\n1\n0\n0\n"))
        << trends;
    EXPECT_TRUE(trends.ends_with("[TREND 016]\n4\n7\n1\n0\n[FIN]\n")) << trends;
    const struct {
        std::string line;
        int code;
    } refusals[] = {
        {"\tGRAPH[001] AI_3 2 1\n", 134},
        {"\tGRAPH[017] AI_3 5 1\n", 131},
        {"\tGRAPH[001] AI_41 5 1\n", 133},
    };
    for (const auto& r : refusals) {
        compiler.m_firstErrorPending = 1;
        EXPECT_EQ(Run(L(1, 1, "END") + r.line), 1) << r.line;
        EXPECT_TRUE(map.ends_with(ErrorLine(r.code))) << map;
    }
}

TEST_F(MapStage, RemoteFilesByConfiguration) {
    // Optomux/N2 on COM2 of a base controller.
    compiler.m_commConfigCode = 2;
    compiler.m_commPort[1].remotePoints = 2;
    // Only the first three values of a point go into the file; the fourth is left out. Two points
    // are declared active, which gives the count in the header and the last point to poll.
    compiler.m_remoteCom2[0] = {5, 1, 1, 2};
    compiler.m_remoteCom2[1] = {101, 8, 1, 2};
    ASSERT_EQ(Run(L(1, 1, "END") + "\tRMT[001] COM2 AI_1 DEVICE_ADDRESS KBYT_6\n"), 0);
    EXPECT_TRUE(Text("REMOTE.INI")
                    .starts_with("[START REMOTES]  > 2 // active RMT\n[REMOTE 001]\n5\n1\n1\n"
                                 "[REMOTE 002]\n101\n8\n1\n[REMOTE 003]\n0\n0\n0\n"));
    EXPECT_FALSE(Exists("REMOTE_MODBUS.INI"));
    EXPECT_EQ(Pass(10),
              "// Truth table configuration [COMM_CFG_B2] Base TQ: COM2 RMT, no expanded remotes allowed "
              "on this mode.\n\tRMT[001] COM2 AI_1 DEVICE_ADDRESS KBYT_6\n");
    EXPECT_EQ(g_configSys.Register(kCfgCom2LastRmtPoll), 2);

    // A dual-core controller with expanded points on COM3; the script set COM3's last point itself.
    g_configSys.m_register[kCfgTarget] = kTargetDualCore;
    g_configSys.m_register[kCfgCom3LastRmtPoll] = 200;
    // Marks the register as set by the script. The stage must then keep the 200 and not derive a
    // value from the six expanded points.
    g_configSys.m_present[kCfgCom3LastRmtPoll] = 1;
    compiler.m_commConfigCode = 107;
    compiler.m_commPort[1].remotePoints = 0;
    compiler.m_commPort[2].expandedPoints = 6; // RMT-51..56, the first four for the slaves
    compiler.m_commPort[2].rfPoints = 3;
    compiler.m_remoteExpanded[5] = {9, 2, 4, 3};
    // Slots after kExpandedRemoteSlots belong to the RF points and count from RES_FLT-41, so + 2
    // is 43. RF records 41 to 255 make 215.
    compiler.m_remoteExpanded[kExpandedRemoteSlots + 2] = {7, 1, 1, 3}; // RES_FLT-43
    ASSERT_EQ(Run(L(1, 1, "END")), 0);
    const std::string dc = Text("REMOTE_DUAL_CORE.INI");
    EXPECT_TRUE(dc.starts_with("[START DUAL CORE REMOTES_EXPANDED] > 6, 3 // active RMT_X, RMT_X_RF\n"))
        << dc;
    EXPECT_NE(dc.find("[RMT_X-056]\n9\n2\n4\n[RMT_X-057]\n"), std::string::npos);
    EXPECT_NE(dc.find("[RMT_X-255]\n0\n0\n0\n[RMT_X_RF-041]\n"), std::string::npos); // 215 RF records
    EXPECT_NE(dc.find("[RMT_X_RF-043]\n7\n1\n1\n"), std::string::npos);
    EXPECT_TRUE(dc.ends_with("[RMT_X_RF-255]\n0\n0\n0\n[FIN]\n"));
    EXPECT_EQ(g_downloadSelection.remoteDualCore, 1);
    EXPECT_EQ(g_configSys.Register(kCfgCom3LastRmtPoll), 200);

    // The NVRAM expansion with Modbus points of COM1: RF points from RES_FLT-51.
    g_configSys.m_register[kCfgTarget] = 0;
    g_configSys.m_register[kCfgAcc32KQ] = kConfigEnable;
    compiler.m_commConfigCode = 203;
    compiler.m_reservedRemoteCount = 10;
    compiler.m_commPort = {};
    compiler.m_commPort[0].remotePoints = 1;
    // Ten RF points less the ten reserved ones leave none, so the header counts 0 and no download
    // is asked for. The file is written all the same, with its RF records starting at 41 + 10 =
    // 51.
    compiler.m_commPort[0].rfPoints = 10; // only the reserved ones: none defined
    compiler.m_remoteCom1[0] = {7, 3, 40001, 1};
    ASSERT_EQ(Run(L(1, 1, "END")), 0);
    EXPECT_TRUE(Text("REMOTE_MODBUS.INI")
                    .starts_with("[START REMOTES MODBUS] > 1 // active RMT\n[REMOTE 001]\n7\n3\n40001\n"));
    const std::string nv = Text("REMOTE_MB_DUAL_CORE.INI");
    EXPECT_TRUE(nv.starts_with("[START NVRAM REMOTES_EXPANDED MODBUS] > 0, 0 // active RMT_X, RMT_X_RF\n"))
        << nv;
    EXPECT_NE(nv.find("[RMT_X-255]\n0\n0\n0\n[RMT_X_RF-051]\n"), std::string::npos);
    EXPECT_EQ(g_downloadSelection.remoteModbusDcNv, 0);
    EXPECT_EQ(g_downloadSelection.remoteDualCore, 0); // not this compile's
    EXPECT_EQ(g_configSys.Register(kCfgCom1LastRmtPoll), 1);
}

TEST_F(MapStage, OtherSectionFiles) {
    // The two tables count differently: wireless index 2 is the third of ten links, while
    // calibration index 4 is input 004. The link {2, 45, 1} is written as 1, 2, 45, its last
    // member first, and the first member of a calibration entry is not written.
    compiler.m_wirelessLinks[2] = {2, 45, 1};
    compiler.m_aiConfig[4] = {1, 5, 0.5f};
    compiler.m_aiCalibrationDefined = 1;
    ASSERT_EQ(Run(L(1, 1, "END")), 0);
    EXPECT_EQ(Text("WIRELESS.INI"),
              "[START WIRELESS]\n0\n1\n1\n0\n1\n1\n1\n2\n45\n0\n1\n1\n0\n1\n1\n0\n1\n1\n0\n1\n1\n"
              "0\n1\n1\n0\n1\n1\n0\n1\n1\n[FIN]\n");
    const std::string calibration = Text("CALIB_AI.INI");
    EXPECT_TRUE(calibration.starts_with("[START ANALOG INPUT CALIBRATION]\n[CALIB_AI 001]\n0\n0.000000\n"));
    EXPECT_NE(calibration.find("[CALIB_AI 004]\n5\n0.500000\n[CALIB_AI 005]\n"), std::string::npos);
    EXPECT_TRUE(calibration.ends_with("[CALIB_AI 040]\n0\n0.000000\n[FIN]\n"));
    EXPECT_TRUE(Exists("SYSTEM_SCRIPT.INI"));
    EXPECT_EQ(FileBytes(project / "SYSTEM_SCRIPT.INI"), "");
}

// The stage writes its own form of each file (its header and record lines,
// floats as "%f", HOR_GRLS.INI's compiled schedules and closing record, a
// wireless link the script leaves out as "0, 1, 1", Modbus points without their
// format and byte order): every file of every configuration is read back
// through the codec of the dialog that restores it.
TEST_F(MapStage, EveryFileTheStageWritesReadsBackThroughItsDialogsCodec) {
    // Puts at least one value into each kind of section, since ReadBackFault rejects a file that
    // has no record in use.
    const std::string lkr = L(1, 1, "END") + L(2, 1, "END") +
                            "\tADF[005] 21.500000\n\tADI[003] 30\n\tADB[100] 2\n"
                            "\tSCH[001] BO_5 WEEK {-1111--1} ON 8 30\n"
                            "\tSCH[002] BO_5 WEEK {11111111} ON_PERIOD 8 0 9 15\n"
                            "\tSCH[003] ADI_7 DAY 1 MONTH 1 VALUE 7 0 18.500000 \n"
                            "DEFINE[0001] AI_001 \tROOM_TEMPERATURE_SENSOR_1 \tTQ_STORE\n"
                            "DEFINE[0002] RES_FLT_040 \tSTACK \tTQ_STORE\n"
                            "\tGRAPH[001] AI_3 5 1\n\tGRAPH[016] BO_7 1 0\n";
    compiler.m_wirelessLinks[2] = {2, 45, 1};
    compiler.m_aiConfig[4] = {1, 5, 0.5f};
    compiler.m_aiCalibrationDefined = 1;
    compiler.m_remoteCom2[0] = {5, 1, 1, 2};
    compiler.m_remoteCom1[0] = {7, 3, 40001, 1};
    compiler.m_remoteExpanded[5] = {9, 2, 4, 3};                         // RMT-56
    compiler.m_remoteExpanded[kExpandedRemoteSlots + 12] = {7, 1, 1, 3}; // RES_FLT-53
    // What every configuration writes: the data registers, the labels, the
    // schedules, the graphs, the calibration, the wireless links and the compiler's
    // own file; each then its programs and its remote points.
    const std::set<std::string> common = {"ADB.INI",      "ADF.INI",    "ADI.INI",           "CALIB_AI.INI",
                                          "GRAFICAS.INI", "HOR_GRLS.INI", "LABELS.INI",      "SYSTEM_SCRIPT.INI",
                                          "WIRELESS.INI"};
    const std::set<std::string> plcs = {"LOGIC.INI", "LOGIC2.INI", "LOGIC3.INI"};
    // Captures common by reference, so the lambda may only be used while that set lives; it is
    // called just for the table below.
    const auto with = [&common](std::initializer_list<std::set<std::string>> parts) {
        std::set<std::string> files = common;
        for (const std::set<std::string>& part : parts)
            files.insert(part.begin(), part.end());
        return files;
    };
    const struct {
        const char* configuration;
        int commConfig;
        bool dualCore;
        bool nvram;
        bool gateway;
        std::set<std::string> files; // the section files it writes
    } cases[] = {
        {"Optomux/N2 on COM2", 2, false, false, false, with({plcs, {"REMOTE.INI"}})},
        {"the gateway's database", 2, false, false, true,
         with({{"LOGIC-GTW7.INI", "LOGIC-GTW7-2.INI", "REMOTE.INI"}})},
        {"the NVRAM's points", 2, false, true, false, with({plcs, {"REMOTE.INI", "REMOTE_EXPANDIDOS.INI"}})},
        {"the NVRAM's Modbus points", kCommConfigNv3, false, true, false,
         with({plcs, {"REMOTE_MODBUS.INI", "REMOTE_MB_DUAL_CORE.INI"}})},
        {"the second core's points", 107, true, false, false, with({plcs, {"REMOTE.INI", "REMOTE_DUAL_CORE.INI"}})},
        {"the second core's Modbus points", kCommConfigDc8, true, false, false,
         with({plcs, {"REMOTE_MODBUS.INI", "REMOTE_MB_DUAL_CORE.INI"}})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.configuration);
        // Empties the folder so that files from the configuration before are not counted in
        // `written`, which has to equal the expected set exactly.
        for (const auto& entry : std::filesystem::directory_iterator(project.Path()))
            std::filesystem::remove(entry.path());
        compiler.m_commConfigCode = c.commConfig;
        compiler.m_gtw7Database = c.gateway ? 1 : 0;
        // Both registers are set in every case, to 0 as well, because the global configuration
        // keeps its values from one case to the next.
        g_configSys.m_register[kCfgTarget] = c.dualCore ? kTargetDualCore : 0;
        g_configSys.m_register[kCfgAcc32KQ] = c.nvram ? kConfigEnable : 0;
        compiler.m_firstErrorPending = 1;
        ASSERT_EQ(Run(lkr), 0) << map;
        std::set<std::string> written;
        for (const auto& entry : std::filesystem::directory_iterator(project.Path())) {
            const std::string file = entry.path().filename().string();
            if (file.ends_with(".INI")) written.insert(file);
            // The compiler's own empty file, which no dialog restores.
            if (!file.ends_with(".INI") || file == "SYSTEM_SCRIPT.INI") continue;
            const SectionCodec* codec = RestoringCodec(file);
            // ASSERT and not EXPECT, since the next line dereferences the codec.
            ASSERT_NE(codec, nullptr) << file << " is in no row of the project save";
            EXPECT_EQ(ReadBackFault(entry.path(), *codec), "") << file;
        }
        EXPECT_EQ(written, c.files);
    }
}

TEST_F(MapStage, ACommandLineRestoreOfChosenSectionsFindsOnlyWhatTheScriptGave) {
    // Old files stand where the script gives nothing. They have to disappear, or the restore of
    // chosen sections would send their contents along with this compile's.
    for (const char* name : {"GRAFICAS.INI", "REMOTE_MODBUS.INI", "CALIB_AI.INI", "WIRELESS.INI"})
        PutFileBytes(project / name, "old\n");
    g_commandLineMode = 1;
    g_loadAreaFlags = 32;
    compiler.m_commPort[1].remotePoints = 1;
    // One ADF value and one active point on COM2 are all that is given, so of the optional
    // sections only ADF.INI and REMOTE.INI appear. The programs and the compiler's own file are
    // written regardless.
    ASSERT_EQ(Run(L(1, 1, "END") + "\tADF[001] 1.0\n"), 0);
    for (const char* name : {"GRAFICAS.INI", "REMOTE_MODBUS.INI", "CALIB_AI.INI", "WIRELESS.INI", "ADI.INI",
                             "ADB.INI", "LABELS.INI", "HOR_GRLS.INI", "REMOTE_DUAL_CORE.INI"})
        EXPECT_FALSE(Exists(name)) << name;
    for (const char* name : {"ADF.INI", "REMOTE.INI", "SYSTEM_SCRIPT.INI", "LOGIC.INI", "LOGIC3.INI"})
        EXPECT_TRUE(Exists(name)) << name;
}

TEST_F(MapStage, AForcedDownloadKeepsOnlyTheFilesOfThisCompile) {
    for (const char* name : {"REMOTE_MODBUS.INI", "REMOTE_EXPANDIDOS.INI", "LIMITES.INI", "ADF.INI"})
        PutFileBytes(project / name, "old\n");
    compiler.m_forceDownloadAll = 1;
    ASSERT_EQ(Run(L(1, 1, "END")), 0);
    EXPECT_FALSE(Exists("REMOTE_MODBUS.INI"));
    EXPECT_FALSE(Exists("REMOTE_EXPANDIDOS.INI"));
    EXPECT_FALSE(Exists("ADF.BAK")); // nothing is compared
    EXPECT_TRUE(Text("ADF.INI").starts_with("[START ADF]\n"));
    EXPECT_EQ(Text("LIMITES.INI"), "old\n"); // the configuration's own files are not the stage's
    // All three register sections are selected although the script gives no value for them: a
    // forced download does not depend on content.
    const DownloadSelection& d = g_downloadSelection;
    EXPECT_EQ((std::array<int, 3>{d.adf, d.adi, d.adb}), (std::array<int, 3>{1, 1, 1}));
}

TEST_F(MapStage, TheGatewaysPrograms) {
    compiler.m_gtw7Database = 1;
    // The gateway has two programs under names of its own. A script for PLC 1 and 2 fills both,
    // and a line for PLC 3 is refused with 205 in the second run.
    ASSERT_EQ(Run(L(1, 1, "END") + L(2, 1, "END")), 0);
    EXPECT_EQ(Program("LOGIC-GTW7.INI"), Blocks({kEnd}));
    EXPECT_EQ(Program("LOGIC-GTW7-2.INI"), Blocks({kEnd}));
    EXPECT_FALSE(Exists("LOGIC.INI"));
    EXPECT_FALSE(Exists("LOGIC3.INI"));
    compiler.m_firstErrorPending = 1;
    EXPECT_EQ(Run(L(1, 1, "END") + L(3, 1, "END")), 1);
    EXPECT_TRUE(map.ends_with(ErrorLine(205))) << map;
}

TEST_F(MapStage, SectionFilesThatCannotBeOpened) {
    std::filesystem::create_directory(project / "GRAFICAS.INI"); // no file can take its place
    EXPECT_EQ(Run(L(1, 1, "END")), 1);
    // The failure comes before the first instruction is listed, and ADF.INI is missing as well:
    // one file that cannot be opened stops the whole set.
    EXPECT_TRUE(map.ends_with("\n// STAGE 6, ITERATION [1] - PLC instruction generation.\n" + kErrorBanner +
                              ErrorLine(89)))
        << map;
    EXPECT_FALSE(Exists("ADF.INI"));
    // The directory is still in the way, so 89 comes again; with both the second core and the
    // NVRAM expansion configured, 226 is reported ahead of it under the same banner.
    g_configSys.m_register[kCfgTarget] = kTargetDualCore;
    g_configSys.m_register[kCfgAcc32KQ] = kConfigEnable;
    compiler.m_firstErrorPending = 1;
    EXPECT_EQ(Run(L(1, 1, "END")), 1);
    EXPECT_TRUE(map.ends_with(kErrorBanner + ErrorLine(226) + ErrorLine(89))) << map;
}

} // namespace
