// The command line's compile and compile-and-download end to end: celmora as a
// subprocess on a project folder, tq8sim over the emulator link, and what the
// run leaves (exit code, console text, "script_error.txt", section files,
// "DOWNLOAD.INI") and writes into the controller (its write trace).

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <regex>

#include <sys/stat.h>

#include "device/LogicBlock.h"
#include "platform/io/TextFile.h"
#include "tests/platform/io/TestSupport.h"
#include "tests/shell/ProgramRunner.h"

namespace {

class CompileCommandLine : public ::testing::Test {
protected:
    CompileCommandLine() { PutFileBytes(project / "project.TQ8", "C:\\Helvane\\Projects\\Demo\\\r\n"); }

    void StartSim(std::vector<std::string> options = {}) {
        std::vector<std::string> args = {TQ8SIM_PATH, "--emulator-port", "0", "--no-http", "--log-writes"};
        args.insert(args.end(), options.begin(), options.end());
        sim_ =
            std::make_unique<Program>(args, std::map<std::string, std::optional<std::string>>{}, work.Path());
        ASSERT_TRUE(sim_->Started());
        ASSERT_TRUE(sim_->WaitForOutput(std::regex("\nready\n"), 10000)) << sim_->Output();
        std::smatch match;
        const std::string& said = sim_->Output();
        ASSERT_TRUE(std::regex_search(said, match, std::regex(R"(emulator 127\.0\.0\.1:(\d+)\n)")));
        emulatorPort_ = match[1].str();
    }

    struct Run {
        int code = -1;
        std::string out;
    };
    Run Celmora(const std::vector<std::string>& args) {
        auto env = CelmoraEnvironment(home.Path());
        env["CELMORA_EMULATOR_PORT"] = emulatorPort_;
        env["DISPLAY"] = std::nullopt;
        env["WAYLAND_DISPLAY"] = std::nullopt;
        std::vector<std::string> argv{CELMORA_PATH};
        argv.insert(argv.end(), args.begin(), args.end());
        Program celmora(argv, env, work.Path());
        Run run;
        run.code = celmora.Wait(120000);
        run.out = celmora.Output();
        return run;
    }
    Run CompileAndDownload() { return Celmora({project.Path(), "-a:SEM1/255", "compile_d"}); }

    // The controller's table writes so far, "table=0x6B sub=0 address=2 frame=>FF2E...".
    std::vector<std::string> TableWrites() {
        std::vector<std::string> writes;
        const std::string& out = sim_->Output(100);
        for (std::size_t at = out.find("kind=table "); at != std::string::npos;
             at = out.find("kind=table ", at + 1))
            writes.push_back(out.substr(at + 11, out.find('\n', at) - at - 11));
        return writes;
    }
    static bool Wrote(const std::vector<std::string>& writes, const std::string& fields) {
        for (const std::string& w : writes)
            if (w.starts_with(fields + " frame=")) return true;
        return false;
    }
    std::string Text(const std::string& name) { return FileBytes(project / name); }
    bool Exists(const std::string& name) { return std::filesystem::exists(project / name); }

    TempFolder home;
    TempFolder work;
    TempFolder project;
    std::unique_ptr<Program> sim_;

private:
    std::string emulatorPort_ = "1";
};

// The example project compiles as it is: its section files, the map with the
// configuration part, and no intermediate file left.
TEST_F(CompileCommandLine, CompilingTheExampleLeavesTheSectionFilesAndTheMap) {
    std::filesystem::copy_file(std::string(CELMORA_COMPILER_TEST_DATA) + "/example/script_1.txt",
                               project / "script_1.txt");
    const Run run = Celmora({project.Path(), "compile"});
    EXPECT_EQ(run.code, 0) << run.out;
    EXPECT_NE(run.out.find("-COMPILE process finished OK\n"), std::string::npos) << run.out;
    EXPECT_EQ(Text("script_error.txt"), "None\r\n");
    for (const char* name : {"LOGIC.INI", "ADF.INI", "ADI.INI", "ADB.INI", "GRAFICAS.INI", "HOR_GRLS.INI",
                             "REMOTE.INI", "WIRELESS.INI", "CALIB_AI.INI", "SYSTEM_SCRIPT.INI", "script.map",
                             "script_usage.txt", "DOWNLOAD.INI"})
        EXPECT_TRUE(Exists(name)) << name;
    for (const char* name : {"script.pre", "script.pr2", "script.pr3", "script.pr4", "script.lkr"})
        EXPECT_FALSE(Exists(name)) << name;
    EXPECT_NE(Text("script.map").find("// STAGE 7, System configuration registers present on script."),
              std::string::npos);
    EXPECT_TRUE(Text("script_usage.txt").starts_with("Results of compilation process:\r\nPLC1 instr."));
}

// One script of each statement family: it compiles cleanly, leaves its section
// files with the records its statements define, keeps the map and removes the
// stage files.
struct CompileExample {
    const char* name;
    std::vector<std::string> script;                      // lines of "script_1.txt"
    std::vector<std::pair<std::string, std::string>> has; // section file, text it holds (lines end in "\n")
    std::vector<int> blockTypes;                          // PLC-1 block types, in this order, others between
    std::vector<std::string> absent;                      // files the compile removes
    std::vector<std::string> saved;                       // limit files a project save left
};

// The start of a register file whose registers before `first` are zero.
std::string Registers(const std::string& header, const std::string& zero, int first,
                      const std::vector<std::string>& values) {
    std::string text = header + "\n";
    for (int n = 1; n < first; ++n)
        text += zero + "\n";
    for (const std::string& value : values)
        text += value + "\n";
    return text;
}
std::string Adf(int first, const std::vector<std::string>& values) {
    return Registers("[START ADF]", "0.000000", first, values);
}
std::string Adi(int first, const std::vector<std::string>& values) {
    return Registers("[START ADI]", "0", first, values);
}
std::string Adb(int first, const std::vector<std::string>& values) {
    return Registers("[START ADB]", "0", first, values);
}

void PrintTo(const CompileExample& example, std::ostream* out) {
    *out << example.name;
}

class CompileExamples : public CompileCommandLine, public ::testing::WithParamInterface<CompileExample> {
protected:
    // A section file's text with its line ends as "\n".
    std::string Lines(const std::string& name) {
        std::string text = Text(name);
        std::erase(text, '\r');
        return text;
    }
    // The type of each block of "LOGIC.INI", in block order.
    std::vector<int> BlockTypes() {
        std::vector<int> types;
        const std::string text = Lines("LOGIC.INI");
        for (std::size_t at = text.find("[BLOQUE "); at != std::string::npos;
             at = text.find("[BLOQUE ", at + 1)) {
            const std::size_t value = text.find('\n', at) + 1;
            types.push_back(std::stoi(text.substr(value, text.find('\n', value) - value)));
        }
        return types;
    }
};

TEST_P(CompileExamples, CompilesToItsSectionFiles) {
    const CompileExample& example = GetParam();
    std::string script;
    for (const std::string& line : example.script)
        script += line + "\r\n";
    PutFileBytes(project / "script_1.txt", script);
    for (const std::string& name : example.saved)
        PutFileBytes(project / name, "[LIMITES MINIMO/MAXIMO]\r\n");
    const Run run = Celmora({project.Path(), "compile"});
    ASSERT_EQ(run.code, 0) << run.out;
    EXPECT_EQ(Text("script_error.txt"), "None\r\n");
    for (const char* name :
         {"LOGIC.INI", "ADF.INI", "ADI.INI", "ADB.INI", "HOR_GRLS.INI", "GRAFICAS.INI", "WIRELESS.INI",
          "CALIB_AI.INI", "SYSTEM_SCRIPT.INI", "script.map", "DOWNLOAD.INI"})
        EXPECT_TRUE(Exists(name)) << name;
    for (const char* name : {"script.pre", "script.pr2", "script.pr3", "script.pr4", "script.lkr"})
        EXPECT_FALSE(Exists(name)) << name;
    EXPECT_NE(Lines("script.map").find("\n// STAGE 6, END\n"), std::string::npos);
    for (const auto& [name, text] : example.has)
        EXPECT_NE(Lines(name).find(text), std::string::npos) << name << " lacks\n"
                                                             << text << "\nin\n"
                                                             << Lines(name);
    for (const std::string& name : example.absent)
        EXPECT_FALSE(Exists(name)) << name;
    const std::vector<int> types = BlockTypes();
    auto at = types.begin();
    for (int type : example.blockTypes) {
        at = std::find(at, types.end(), type);
        ASSERT_NE(at, types.end()) << "no block of type " << type
                                   << " in its place: " << ::testing::PrintToString(types);
        ++at;
    }
}

INSTANTIATE_TEST_SUITE_P(
    StatementFamilies, CompileExamples,
    ::testing::Values(
        CompileExample{"AssignmentsLogicArithmeticAndTimers",
                       {"BO_5 = AI_3", "RES_FLT_2 = AI_1 + AI_2", "ADF_7 = 12.5 INITIALIZE",
                        "BO_1 = NAND BI_1 BI_2", "BO_2 = START BI_1 STOP BI_2",
                        "RES_BIT_5 = OUTSIDE AI_1 ADF_1 ADF_2 INVERT", "TMR_3 = TIMER 3 ADI_10 60 SEC_1_10",
                        "BO_3 = TIMER 2 OSCILLATOR 5"},
                       {{"ADF.INI", Adf(7, {"12.500000"})}, {"ADI.INI", Adi(10, {"60"})}},
                       {kTypeOutAssign, kTypeAdd, kTypeOutAssign, kTypeAnd, kTypeInvert, kTypeStartStop,
                        kTypeHystInRange, kTypeTimer, kTypeTimer, kTypeEnd},
                       {},
                       {}},
        CompileExample{
            "SchedulesAndFunctionBlocks",
            {"BO_1 = SCHEDULE WEEK {mtwtf---} ON {7:30}", "RES_BIT_3 = SCHEDULE DAY 29 MONTH 2 ON {8:00}",
             "AO_1 = PROP_CTRL AI_1 ADF_10 20 2 0 100 5", "RES_BIT_10 = LT_GROUP BO_1 BO_2"},
            // 1, 1, kind, first time, month, day, Sunday..Saturday, holiday, second
            // time, period, destination type and number, value
            {{"HOR_GRLS.INI",
              "[HORARIO_GRAL-201]\n1\n1\n1\n7\n30\n0\n1\n0\n1\n1\n1\n1\n1\n0\n0\n0\n0\n0\n4\n1\n"
              "0.000000\n"},
             {"HOR_GRLS.INI",
              "[HORARIO_GRAL-202]\n1\n1\n1\n8\n0\n2\n29\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n8\n3\n"
              "0.000000\n"},
             {"HOR_GRLS.INI", "[HORARIO_GRAL-203]\n255\n"},
             {"ADF.INI", Adf(10, {"20.000000", "2.000000", "0.000000", "100.000000", "5.000000"})}},
            {kTypePropControl, kTypeLightGroup, kTypeEnd},
            {},
            {}},
        CompileExample{"ConditionsAndCompares",
                       {"IF AI_1 > 25.5 THEN BO_1 = ON", "IF AI_2 IS NOT AI_3 THEN BO_2 = ON ELSE BO_2 = OFF",
                        "IF AI_1 < AI_2 OR AI_3 < AI_4 AND AI_5 < AI_6 THEN BO_3 = ON"},
                       {{"ADF.INI", Adf(100, {"25.500000"})}},
                       {kTypeCompareGreater, kTypeJump, kTypeOutAssign, kTypeCompareNotEqual, kTypeJump,
                        kTypeCompareLess, kTypeCompareLess, kTypeOr, kTypeCompareLess, kTypeAnd, kTypeJump,
                        kTypeOutAssign, kTypeEnd},
                       {},
                       {}},
        // Consecutive output assignments go in pairs, the instructions after them move up.
        CompileExample{"PairedOutputAssignments",
                       {"BO_1 = BI_1", "BO_2 = BI_2", "BO_3 = BI_3", "BO_4 = NOR BI_4 BI_5"},
                       {{"LOGIC.INI", "[BLOQUE 002]\n21\n2\n0\n4\n0\n2\n1\n4\n1\n"},
                        {"LOGIC.INI", "[BLOQUE 003]\n21\n2\n2\n4\n2\n0\n0\n0\n0\n"},
                        {"LOGIC.INI", "[BLOQUE 004]\n4\n"}},
                       {kTypeSectionLabel, kTypeOutAssign, kTypeOutAssign, kTypeOr, kTypeInvert,
                        kTypeOutAssign, kTypeEnd},
                       {},
                       {}},
        // The label's name is stored in its block, every other character one lower.
        CompileExample{"JumpsCallsAndLabels",
                       {"CALL SUB1", "JUMP LOOP1", "BO_1 = BI_1", "[LOOP1]", "BO_2 = BI_2", "END",
                        "SUB_BEGIN SUB1", "BO_3 = BI_3", "SUB_END"},
                       {{"LOGIC.INI", "\n29\n76\n78\n79\n79\n49\n0\n32\n31\n31\n"}},
                       {kTypeSubCall, kTypeJump, kTypeOutAssign, kTypeSectionLabel, kTypeOutAssign, kTypeEnd,
                        kTypeSectionLabel, kTypeOutAssign, kTypeEnd},
                       {},
                       {}},
        // No schedule: the schedule file still closes. No limit: the limit file of a
        // project save stays as it was, its backup goes.
        CompileExample{"NoSchedulesNoLimits",
                       {"BO_1 = BI_1", "DEFINE ADF_5 SP_ROOM 21.5 INITIALIZE",
                        "DEFINE ADI_3 DELAY 30 INITIALIZE", "DEFINE ADB_7 MODE 2 INITIALIZE"},
                       {{"HOR_GRLS.INI", "[INICIO HORARIOS_GENERALES]\n[HORARIO_GRAL-201]\n255\n"},
                        {"HOR_GRLS.INI", "[FIN]"},
                        {"ADF.INI", Adf(5, {"21.500000"})},
                        {"ADI.INI", Adi(3, {"30"})},
                        {"ADB.INI", Adb(7, {"2"})},
                        {"LIMITES.INI", "[LIMITES MINIMO/MAXIMO]\n"}},
                       {kTypeOutAssign, kTypeEnd},
                       {"LIMITES.BAK"},
                       {"LIMITES.INI", "LIMITES.BAK"}},
        CompileExample{"PortsTrendsRemotesAndCalibration",
                       {"COMM 1 PROTOCOL_BACNET_MSTP DEVICE_ADDRESS 10", "COMM 2 PROTOCOL_OPTO22_MASTER",
                        "TREND AI_3 INTERVAL_MINUTES = 15", "TREND BO_7", "REMOTE COM2 AI_1 DEVICE_ADDRESS 5",
                        "WIRELESS_LINK 3 WLS_GROUP 2 WLS_ADDRESS 45",
                        "AI_CONFIGURATION AI_4 = AI_TYPE_4_20_ma AI_CALIBRATION = 0.5", "BO_1 = BI_1"},
                       {{"GRAFICAS.INI", "[TREND 001]\n1\n3\n"},
                        {"GRAFICAS.INI", "[TREND 002]\n4\n7\n1\n0\n"},
                        {"REMOTE.INI", "[REMOTE 001]\n5\n1\n1\n"},
                        {"WIRELESS.INI", "[START WIRELESS]\n0\n1\n1\n0\n1\n1\n1\n2\n45\n"},
                        {"CALIB_AI.INI", "[CALIB_AI 004]\n5\n0.500000\n"}},
                       {kTypeOutAssign, kTypeEnd},
                       {},
                       {}}),
    [](const ::testing::TestParamInfo<CompileExample>& info) { return std::string(info.param.name); });

TEST_F(CompileCommandLine, AnErrorEndsWith20AndNamesTheStageFileThatHoldsIt) {
    PutFileBytes(project / "script_1.txt", "TREND BO_1\r\nBO_3 = FROBNICATE BI_1\r\n");
    const Run run = Celmora({project.Path(), "compile"});
    EXPECT_EQ(run.code, 20) << run.out;
    EXPECT_NE(run.out.find("-COMPILE failed due to compilation errors\n"), std::string::npos) << run.out;
    const std::string named = Text("script_error.txt");
    ASSERT_TRUE(named.ends_with("\r\n")) << named;
    const std::string stageFile = named.substr(0, named.size() - 2);
    EXPECT_NE(FileBytes(stageFile).find("***** ERROR ["), std::string::npos) << stageFile;
}

// Every float constant a script holds, wherever it stands, is read as a float
// holds it or refused by name: one past a float's range (about 3.4E38) is error
// 234 with the constant, never the 0 that would compile and download. One too
// small for a float reads as 0, as the controller's float would hold it.
TEST_F(CompileCommandLine, AFloatConstantPastAFloatsRangeIsRefusedByName) {
    struct Case {
        const char* line;
        const char* refused; // the constant named; nullptr: the script compiles
        const char* limit;   // then the record of LIMITES.INI after "[LIMITE 1]", lines ending "\n"
    };
    const Case cases[] = {
        {"config.limitValue = LIMIT_MIN_MAX ADF_1 ADF_2 -5 -1E39", "-1E39", nullptr},
        {"config.limitValue = LIMIT_MIN_MAX ADF_1 ADF_2 -1E39 1", "-1E39", nullptr},
        {"config.limitValue = LIMIT_MIN_MAX ADF_1 ADF_2 0 1E39", "1E39", nullptr},
        {"config.limitValue = LIMIT_MIN_MAX ADF_1 ADF_2 -5 3.5E38", "3.5E38", nullptr},
        {"config.limitValue = LIMIT_MIN_MAX ADF_1 ADF_2 -5 3.4E38", nullptr,
         "3\n5\n2\n1\n-5.000000\n339999995214436424907732413799364296704.000000\n"},
        {"config.limitValue = LIMIT_MIN_MAX ADF_1 ADF_2 -1E-50 1", nullptr, "3\n5\n2\n1\n0.000000\n1.000000\n"},
        {"RES_FLT_2 = AI_1 + 1E39", "1E39", nullptr},
        {"ADF_7 = -2E40 INITIALIZE", "-2E40", nullptr},
        {"IF AI_1 > 1E300 THEN BO_1 = ON", "1E300", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        std::filesystem::remove(project / "LIMITES.INI");
        PutFileBytes(project / "script_1.txt", std::string(c.line) + "\r\nBO_3 = BI_3\r\n");
        const Run run = Celmora({project.Path(), "compile", "quiet"});
        if (!c.refused) {
            EXPECT_EQ(run.code, 0) << run.out;
            std::string limits = Text("LIMITES.INI");
            std::erase(limits, '\r');
            EXPECT_NE(limits.find(std::string("[LIMITE 1]\n") + c.limit), std::string::npos) << limits;
            continue;
        }
        EXPECT_EQ(run.code, 20) << run.out;
        const std::string named = Text("script_error.txt");
        const std::string stageFile = named.substr(0, named.find('\r'));
        EXPECT_NE(FileBytes(stageFile).find(Format(
                      "***** ERROR [234]:\t FLOAT CONSTANT [%s] OUT OF RANGE, MUST BE WITHIN +/-3.4E38 *****",
                      c.refused)),
                  std::string::npos)
            << FileBytes(stageFile);
        EXPECT_FALSE(Exists("LIMITES.INI"));
    }
}

// A compile that stops before its stages, after a good one, names what stopped it:
// nothing of the good compile's "None" stays. A script that is no regular file is
// refused unread: a FIFO would hang the run, a link to a device would never end.
TEST_F(CompileCommandLine, AnEarlyEndNamesItsFailureInsteadOfTheLastCompilesNone) {
    const std::string script = project / "script_1.txt";
    const auto goodCompile = [&] {
        std::filesystem::remove_all(script);
        PutFileBytes(script, "TREND BO_1\r\n");
        const Run good = Celmora({project.Path(), "compile"});
        ASSERT_EQ(good.code, 0) << good.out;
        ASSERT_EQ(Text("script_error.txt"), "None\r\n");
        std::filesystem::remove(script);
    };
    struct Case {
        const char* what;
        std::function<void()> make;
        std::string named; // what script_error.txt begins with
    };
    const std::string opening = "Error opening file\r\n\r\n" + script + "\r\n";
    const Case cases[] = {
        {"a line over the limit", [&] { PutFileBytes(script, std::string(901, 'x').append("\r\n")); },
         (project / "script.pre") + "\r\n"},
        {"a missing script", [] {}, opening + "cannot open " + script + ": No such file or directory\r\n"},
        {"a script that is a folder", [&] { std::filesystem::create_directory(script); },
         opening + "cannot open " + script + ": not a regular file\r\n"},
        {"a script that is a FIFO", [&] { ASSERT_EQ(::mkfifo(script.c_str(), 0600), 0); },
         opening + "cannot open " + script + ": not a regular file\r\n"},
        {"a script that links to a device", [&] { std::filesystem::create_symlink("/dev/zero", script); },
         opening + "cannot open " + script + ": not a regular file\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        goodCompile();
        c.make();
        const Run run = Celmora({project.Path(), "compile", "quiet"});
        EXPECT_EQ(run.code, 20) << run.out;
        EXPECT_EQ(Text("script_error.txt"), c.named);
    }
}

// The download writes the configuration registers and the statistics frame
// before the restore, which loads the PLC program. The emulator is an IP link:
// the port's line settings go only with their permission.
TEST_F(CompileCommandLine, CompileAndDownloadWritesTheRegistersAndTheStatistics) {
    StartSim();
    PutFileBytes(project / "script_1.txt",
                 "config.com1.setOverIP = ENABLE\r\nconfig.com1.address = 5\r\nconfig.map.time = 7\r\n"
                 "BO_3 = AND BI_3 BI_4\r\n"
                 "DEFINE ADF_5 SP_ROOM 21.5 INITIALIZE\r\n");
    const Run run = CompileAndDownload();
    const std::vector<std::string> writes = TableWrites();
    EXPECT_TRUE(Wrote(writes, "table=0x6B sub=0 address=32260")) << sim_->Output(); // map.time, 0x7E04
    EXPECT_TRUE(Wrote(writes, "table=0x6B sub=0 address=2"));
    EXPECT_TRUE(Wrote(writes, "table=0x6B sub=0 address=5"));
    EXPECT_TRUE(Wrote(writes, "table=0x71 sub=0 address=32435"));
    EXPECT_EQ(Text("script_error.txt"), "None\r\n");
    EXPECT_EQ(run.code, 0) << run.out;
    EXPECT_NE(run.out.find("-COMPILE process with download finished OK\n"), std::string::npos) << run.out;
    EXPECT_EQ(run.out.find("LOGIC"), std::string::npos) << run.out;
    EXPECT_TRUE(std::any_of(writes.begin(), writes.end(),
                            [](const std::string& w) { return w.starts_with("table=0x69 "); }));
    EXPECT_TRUE(Text("DOWNLOAD.INI").starts_with("0\r\n")) << Text("DOWNLOAD.INI"); // PLC1 loaded
}

// The restore of the download writes the BACnet discovery ranges the stored
// labels give: per class the highest number labelled (1 where none is), held to
// the class's largest end, and the preset their sum stands for.
TEST_F(CompileCommandLine, CompileAndDownloadWritesTheDiscoveryRangesOfTheLabels) {
    StartSim();
    PutFileBytes(project / "script_1.txt",
                 "DEFINE AI_12 T_ROOM\r\nDEFINE BI_3 FAN_FB\r\nDEFINE BO_5 FAN\r\nDEFINE RES_FLT_20 CALC\r\n"
                 "DEFINE RES_FLT_7 OFFSET\r\nBO_5 = BI_3\r\n");
    const Run run = CompileAndDownload();
    EXPECT_EQ(Text("script_error.txt"), "None\r\n");
    EXPECT_EQ(run.code, 0) << run.out;
    EXPECT_NE(run.out.find("\n=>Loading BACnet discovery...\n"), std::string::npos) << run.out;
    std::vector<std::string> ranges;
    for (const std::string& w : TableWrites())
        if (w.starts_with("table=0x71 sub=0 address=32213 ") || w.starts_with("table=0x71 sub=0 address=32228 "))
            ranges.push_back(w.substr(w.find(" frame=") + 7));
    ASSERT_EQ(ranges.size(), 2u) << sim_->Output();
    // 12 + 3 + 5 + 20 objects and the device: 41 points, preset 4. The counts say 16
    // and 10 bytes; 17 and 11 are sent.
    EXPECT_TRUE(ranges[0].starts_with(">FF2E71007DD5" "10" "04" "2900" "010C" "0103" "0101" "0105" "0101" "0101"
                                      "0000"))
        << ranges[0];
    EXPECT_EQ(ranges[0].size(), std::string(">FF2E71007DD510").size() + 2 * 17 + 2) << "the checksum last";
    EXPECT_TRUE(ranges[1].starts_with(">FF2E71007DE4" "0A" "0101" "0101" "0114" "0101" "0101" "00")) << ranges[1];
    EXPECT_EQ(ranges[1].size(), std::string(">FF2E71007DE40A").size() + 2 * 11 + 2);
}

TEST_F(CompileCommandLine, ATargetMismatchEndsWith21AndSaysWhy) {
    StartSim();
    PutFileBytes(project / "script_1.txt", "config.target = Helvane_HV_TQ30D\r\nBO_3 = BI_3\r\n");
    const Run run = CompileAndDownload();
    EXPECT_EQ(run.code, 21) << run.out;
    const std::string text =
        "Target mismatch: model selected [s4]: Helvane_HV_TQ30D, model found [f1]: Helvane-HV-TQ30P\n";
    EXPECT_NE(run.out.find("\n" + text), std::string::npos) << run.out;
    EXPECT_EQ(Text("script_error.txt"), "Target mismatch: model selected [s4]: Helvane_HV_TQ30D, model found "
                                        "[f1]: Helvane-HV-TQ30P\r\n");
    EXPECT_TRUE(TableWrites().empty()) << sim_->Output();
    EXPECT_NE(Text("DOWNLOAD.INI").find("1\r\n"), std::string::npos); // the changes wait for a download
}

TEST_F(CompileCommandLine, AFailedRegisterWriteEndsWith100KeepingTheSectionsPending) {
    StartSim({"--fault", "nreply=12,command=2E6B000003"}); // refused outright: no retry mends it
    // The emulator is an IP link: the port's line settings need their permission.
    PutFileBytes(project / "script_1.txt",
                 "config.com1.setOverIP = ENABLE\r\nconfig.com1.address = 5\r\nBO_3 = BI_3\r\n");
    const Run run = CompileAndDownload();
    EXPECT_EQ(run.code, 100) << run.out;
    EXPECT_NE(run.out.find("-COMPILE process with download failed: the configuration registers were not "
                           "written (224)\n"),
              std::string::npos)
        << run.out;
    EXPECT_FALSE(Wrote(TableWrites(), "table=0x71 sub=0 address=32435")); // no statistics, no restore
    EXPECT_TRUE(Text("DOWNLOAD.INI").starts_with("1\r\n")) << Text("DOWNLOAD.INI");
    EXPECT_EQ(Text("script_error.txt"),
              "Script_download_error: the configuration registers were not written (224)\r\n");
}

// The controller refuses every write of table 0x71: the compile was good, the
// download was not, and "script_error.txt" says which sections it left out.
TEST_F(CompileCommandLine, ARefusedDiscoveryRangeWriteIsNamedInTheErrorFile) {
    StartSim({"--fault", "nreply=12,command=2E71"});
    PutFileBytes(project / "script_1.txt", "DEFINE AI_12 T_ROOM\r\nDEFINE BO_5 FAN\r\nBO_5 = BI_3\r\n");
    const Run run = CompileAndDownload();
    EXPECT_EQ(run.code, 100) << run.out;
    const std::string failure = "not restored: BACnet discovery ranges, LOGIC";
    EXPECT_NE(run.out.find("-COMPILE process with download failed: " + failure + "\n"), std::string::npos)
        << run.out;
    EXPECT_EQ(Text("script_error.txt"), "Script_download_error: " + failure + "\r\n");
}

} // namespace
