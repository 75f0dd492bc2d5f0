// The command line's compile and compile-and-download end to end: celmora as a
// subprocess on a project folder, tq8sim over the emulator link, and what the
// run leaves (exit code, console text, "script_error.txt", section files,
// "DOWNLOAD.INI") and writes into the controller (its write trace).

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <regex>

#include <gtest/gtest.h>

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

// The download writes the configuration registers and the statistics frame
// before the restore, which loads the PLC program; sections whose dialogs are
// not in this build stay pending and the run says so with 15. The emulator is an IP link:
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
    EXPECT_EQ(run.code, 15) << run.out;
    EXPECT_NE(run.out.find("-COMPILE process with download finished, not in this build: "),
              std::string::npos);
    EXPECT_EQ(run.out.find("LOGIC"), std::string::npos) << run.out;
    EXPECT_TRUE(std::any_of(writes.begin(), writes.end(),
                            [](const std::string& w) { return w.starts_with("table=0x69 "); }));
    EXPECT_TRUE(Text("DOWNLOAD.INI").starts_with("0\r\n")) << Text("DOWNLOAD.INI"); // PLC1 loaded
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
}

} // namespace
