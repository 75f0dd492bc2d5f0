// A project save over the serial line from every state a controller can hold
// (configured, memory that reads 00 or FF where nothing was written, erased
// alarms, system blocks older firmware never wrote, each factory clear, a
// compiled program downloaded), then a restore of that folder into a fresh
// controller and a second save: every save ends with exit 0 and no section
// fails, and each section on the product's codec table
// (shell/PCsaveSections.cpp, the rows that name a codec) comes back the same file
// from the second save. A section joins this table by naming its codec in its
// row: nothing here changes.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <regex>
#include <set>

#include "config/LcdLabels.h"
#include "config/WirelessSetup.h"
#include "link/Points.h"
#include "link/Tables.h"
#include "remote/Remote.h"
#include "schedules/Festivos.h"
#include "schedules/LabelRecord.h"
#include "schedules/ScheduleRecord.h"
#include "schedules/TrendRecord.h"
#include "shell/PCsaveSections.h"
#include "tests/platform/io/TestSupport.h"
#include "tests/shell/ProgramRunner.h"
#include "views/Alarmas.h"
#include "views/CalibAI.h"

namespace {

struct ControllerState {
    const char* name;
    std::vector<std::string> options; // tq8sim's
    // What the controller is fitted with: the fresh controller of the restore has it too.
    std::vector<std::string> hardware = {};
    // Before the save, the example project's script compiled and downloaded into it.
    bool compiled = false;
};

// A second core and the 32K NVRAM: the expanded remote points are saved too.
const std::vector<std::string> kExpandedHardware = {"--dual-core", "--memories", "65"};

const ControllerState kStates[] = {
    {"Configured", {}},
    {"Zeroed", {"--blank-memory", "00"}},
    {"Erased", {"--blank-memory", "FF"}},
    {"ErasedAlarms", {"--erased-alarms"}},
    // Configured under firmware older than every versioned system block, updated since.
    {"SystemBlocksNeverWritten", {"--system-written-by", "1.99"}},
    {"Clear1", {"--clear", "1"}},
    {"Clear2", {"--clear", "2"}},
    {"Clear4", {"--clear", "4"}},
    {"Clear8", {"--clear", "8"}},
    {"Clear16", {"--clear", "16"}},
    {"Clear32", {"--clear", "32"}},
    {"Clear64", {"--clear", "64"}},
    {"Clear128", {"--clear", "128"}},
    {"Clear129", {"--clear", "129"}},
    {"Clear130", {"--clear", "130"}},
    {"Clear255", {"--clear", "255"}},
    {"ZeroedThenClear255", {"--blank-memory", "00", "--clear", "255"}},
    {"Clear16ThenCompiled", {"--clear", "16"}, {}, true},
    {"ErasedThenCompiled", {"--blank-memory", "FF"}, {}, true},
    {"ExpandedPoints", {}, kExpandedHardware},
    {"ExpandedPointsZeroed", {"--blank-memory", "00"}, kExpandedHardware},
    {"ExpandedPointsErased", {"--blank-memory", "FF"}, kExpandedHardware},
};

bool Has(const std::vector<std::string>& options, const std::string& option) {
    return std::find(options.begin(), options.end(), option) != options.end();
}

// The section files a "save -all" of this controller writes whose dialogs save and
// restore through the product's codec (the sections of a second core or the NVRAM
// only where the controller has them).
std::set<std::string> CodecFiles(const ControllerState& state) {
    std::set<std::string> files;
    for (const TransferStep& step : SaveOrder()) {
        const ProjectSectionRow& row = SectionRow(step.section);
        if (!row.codec || (step.secondCoreOnly && !Has(state.hardware, "--dual-core")) ||
            (step.nvramOnly && !Has(state.hardware, "--memories")))
            continue;
        files.insert(row.file);
    }
    return files;
}

class SectionFilesOverTheSerialLine : public ::testing::Test {
protected:
    SectionFilesOverTheSerialLine() {
        for (TempFolder* folder : {&first, &second})
            PutFileBytes(*folder / "project.TQ8", "C:\\Helvane\\Projects\\Demo\\\r\n");
    }

    struct Run {
        int code = -1;
        std::string out;
    };

    // celmora with each of `runs` in turn against one tq8sim of `options` on its serial line.
    std::vector<Run> AgainstSim(const std::vector<std::string>& options,
                                const std::vector<std::vector<std::string>>& runs) {
        std::vector<std::string> simArgs = {TQ8SIM_PATH, "--emulator-port", "0", "--no-http", "--serial"};
        simArgs.insert(simArgs.end(), options.begin(), options.end());
        Program sim(simArgs, {}, work.Path());
        std::vector<Run> done(runs.size());
        const std::optional<std::string> serial = sim.WaitForOutput(std::regex("serial (\\S+)\n"), 10000, 1);
        if (!serial) {
            ADD_FAILURE() << "tq8sim did not start: " << sim.Output();
            return done;
        }
        auto env = CelmoraEnvironment(home.Path());
        env["CELMORA_COM1"] = *serial;
        env["DISPLAY"] = std::nullopt;
        env["WAYLAND_DISPLAY"] = std::nullopt;
        for (std::size_t i = 0; i < runs.size(); ++i) {
            std::vector<std::string> argv = {CELMORA_PATH};
            argv.insert(argv.end(), runs[i].begin(), runs[i].end());
            Program celmora(argv, env, work.Path());
            done[i].code = celmora.Wait(400000);
            done[i].out = celmora.Output();
        }
        simOutput = sim.Output(100);
        sim.Stop();
        return done;
    }
    // The write trace of the last tq8sim run with "--log-writes", one line each.
    std::vector<std::string> Writes(const std::string& fields) const {
        std::vector<std::string> writes;
        for (std::size_t at = simOutput.find("write bridge "); at != std::string::npos;
             at = simOutput.find("write bridge ", at + 1)) {
            const std::string line = simOutput.substr(at, simOutput.find('\n', at) - at);
            if (line.find(fields) != std::string::npos) writes.push_back(line);
        }
        return writes;
    }

    // The files of the "=>Not saved: FILE (...)" lines.
    static std::set<std::string> NotSaved(const std::string& out) {
        std::set<std::string> files;
        const std::regex line("=>Not (saved|restored)[^:]*: (\\S+) \\(");
        for (auto it = std::sregex_iterator(out.begin(), out.end(), line); it != std::sregex_iterator(); ++it)
            files.insert((*it)[2].str());
        return files;
    }

    TempFolder home;
    TempFolder work;
    TempFolder first;
    TempFolder second;
    std::string simOutput;
};

// What a section file means, as a save of the restored controller gives it again.
// A restore of the labels reindexes them (sorted by type and number, NULL, erased
// and constant entries dropped) and writes the controller's name again, and the
// header holds the minute the labels last changed: a labels file means its used
// points' labels and the controller's name. Every other file is compared whole.
// The system parameters' LCD default screen (EEPROM byte 32, line 16) is the
// byte the user LCD screen's restore writes after them: 200 (its screen at
// power-up) or else 0, so a value other than 200 comes back as 0.
std::string Compared(const std::string& file, const std::string& bytes) {
    if (file == "TQ8_SYS.INI") {
        std::size_t at = 0;
        for (int line = 1; line < 16; ++line) {
            at = bytes.find("\r\n", at);
            if (at == std::string::npos) return bytes;
            at += 2;
        }
        const std::size_t end = bytes.find("\r\n", at);
        if (end == std::string::npos) return bytes;
        const std::string screen = bytes.substr(at, end - at);
        std::string meaning = bytes;
        return meaning.replace(at, end - at, screen == std::to_string(kLcdPowerOnScreen) ? screen : "0");
    }
    if (file != "LABELS.INI") return bytes;
    std::vector<std::string> lines;
    for (std::size_t at = 0; at < bytes.size();) {
        const std::size_t end = bytes.find("\r\n", at);
        if (end == std::string::npos) break;
        lines.push_back(bytes.substr(at, end - at));
        at = end + 2;
    }
    EXPECT_EQ(lines.size(), 2u + 4u * 200u) << bytes.substr(0, 80);
    if (lines.size() != 2u + 4u * 200u) return bytes;
    std::vector<std::string> used;
    for (std::size_t r = 0; r < 199; ++r) {
        const int type = std::stoi(lines[2 + 4 * r]);
        const int number = std::stoi(lines[3 + 4 * r]);
        if (type >= kObjAI && type <= kObjRemote && number >= 1 && number <= 256)
            used.push_back(Format("%02d %03d %s", type, number, lines[4 + 4 * r].c_str()));
    }
    std::sort(used.begin(), used.end());
    std::string meaning = "name: " + lines[4 + 4 * 199] + "\n";
    for (const std::string& label : used)
        meaning += label + "\n";
    return meaning;
}

class SaveFromEveryState : public SectionFilesOverTheSerialLine,
                           public ::testing::WithParamInterface<ControllerState> {};

TEST_P(SaveFromEveryState, EachCodecSectionSavesRestoresAndSavesTheSameFile) {
    const ControllerState& state = GetParam();
    const std::set<std::string> moved = CodecFiles(state);
    std::vector<std::string> options = state.hardware;
    options.insert(options.end(), state.options.begin(), state.options.end());
    std::vector<std::vector<std::string>> runs = {{first.Path(), "-a:COM1/255", "save", "-all"}};
    TempFolder compile;
    if (state.compiled) {
        PutFileBytes(compile / "project.TQ8", "C:\\Helvane\\Projects\\Demo\\\r\n");
        std::filesystem::copy_file(std::string(CELMORA_COMPILER_TEST_DATA) + "/example/script_1.txt",
                                   compile / "script_1.txt");
        runs.insert(runs.begin(), {compile.Path(), "-a:COM1/255", "compile_d"});
    }
    const std::vector<Run> done = AgainstSim(options, runs);
    if (state.compiled) ASSERT_EQ(done.front().code, 0) << done.front().out;
    const Run& save = done.back();
    const std::set<std::string> failed = NotSaved(save.out);
    for (const std::string& file : moved) {
        EXPECT_EQ(failed.count(file), 0u) << file << "\n" << save.out;
        EXPECT_TRUE(std::filesystem::exists(first / file)) << file;
        EXPECT_EQ(save.out.find("=>Saved with a warning: " + file), std::string::npos)
            << "an unused slot is no warning\n" << save.out;
    }
    // Every section, not only those above: no state of the memory fails a save.
    EXPECT_EQ(failed, std::set<std::string>()) << save.out;
    EXPECT_EQ(save.code, 0) << save.out;

    // Into a fresh controller, and saved from it again.
    const std::vector<Run> back = AgainstSim(
        state.hardware, {{first.Path(), "-a:COM1/255", "restore"}, {second.Path(), "-a:COM1/255", "save", "-all"}});
    EXPECT_EQ(back[1].code, 0) << back[1].out;
    for (const std::string& file : moved) {
        EXPECT_EQ(NotSaved(back[0].out).count(file), 0u) << file << "\n" << back[0].out;
        EXPECT_EQ(NotSaved(back[1].out).count(file), 0u) << file << "\n" << back[1].out;
        ASSERT_TRUE(std::filesystem::exists(second / file)) << file;
        EXPECT_EQ(Compared(file, FileBytes(second / file)), Compared(file, FileBytes(first / file))) << file;
    }
}

INSTANTIATE_TEST_SUITE_P(States, SaveFromEveryState, ::testing::ValuesIn(kStates),
                         [](const ::testing::TestParamInfo<ControllerState>& info) { return info.param.name; });

// The command and data of a frame, as tq8sim's fault rules pick frames by them.
std::string CommandOf(const std::string& frame) {
    return frame.substr(3, frame.size() - 3 - 3);
}

// One record's read refused in each section: the previous file stays byte for
// byte, and the run says which record, that the file was left, and no "Not saved"
// of a file that was written.
TEST_F(SectionFilesOverTheSerialLine, ASaveWithAnUnreadRecordKeepsEachPreviousFile) {
    struct Case {
        const char* file;
        std::string frame; // the read that is refused
        const char* record;
    };
    const Case cases[] = {
        {"ADB.INI", ReadPointFrame(255, kObjADB, 10), "ADB-11"},
        {"HOR_ILUM.INI", ScheduleReadFrame(2), "schedule 3"},
        {"LCD_ALARMAS.INI", EepromReadFrame(AlarmMessageAddress(3)), "alarm 3"},
        {"REMOTE.INI", RemoteReadFrame(17), "RMT-17"},
        {"LIMITES.INI", TableReadFrame(kTableRam, kRamLimits2, 7), "LIMITE 8"},
        {"CALIB_AI.INI", ReadPointFrame(255, kObjADI, CalibTypeObject(6)), "CALIB_AI 006"},
        {"TQ8_SYS.INI", EepromReadFrame(55), "the system parameters"},
        {"WIRELESS.INI", WirelessRecordFrame(5), "wireless link 5"},
        {"LCD_REMOTO.INI", EepromReadFrame(LcdLabelAddress(20)), "label 20"},
        {"HOR_GRLS.INI", ScheduleReadFrame(200), "schedule 201"},
        {"FESTIVOS.INI", HolidayReadFrame(2), "holiday 3"},
        {"GRAFICAS.INI", TrendHeaderReadFrame(3), "trend 3"},
        {"LABELS.INI", TableReadFrame(kTableLabels, 56, 0), "label 57"},
        {"LCD_PERSONALIZADO.INI", EepromReadFrame(kLcdHeaderLabel), "the LCD screen (EEPROM 9593..9597)"},
    };
    std::vector<std::string> options;
    for (const Case& c : cases) {
        options.insert(options.end(), {"--fault", "nreply=10,command=" + CommandOf(c.frame)});
        PutFileBytes(first / c.file, std::string("[PREVIOUS]\r\n") + c.file + "\r\n[FIN]\r\n");
    }
    const Run save = AgainstSim(options, {{first.Path(), "-a:COM1/255", "save", "-all"}})[0];
    EXPECT_EQ(save.code, 100) << save.out;
    for (const Case& c : cases) {
        EXPECT_EQ(FileBytes(first / c.file), std::string("[PREVIOUS]\r\n") + c.file + "\r\n[FIN]\r\n");
        const std::string said = Format("\n=>Not saved: %s (", c.file);
        const std::size_t at = save.out.find(said);
        ASSERT_NE(at, std::string::npos) << save.out;
        const std::string line = save.out.substr(at + 1, save.out.find('\n', at + 1) - at - 1);
        // (The system parameters name their EEPROM block first.)
        EXPECT_NE(
            line.find(Format("not read: %s; %s was left as it was", c.record, (first / c.file).c_str())),
            std::string::npos)
            << line;
    }
    for (const char* written : {"ADI.INI", "ADF.INI"}) {
        EXPECT_TRUE(std::filesystem::exists(first / written)) << written;
        EXPECT_EQ(save.out.find(Format("=>Not saved: %s", written)), std::string::npos) << save.out;
    }
}

// A save of every section from a controller without a second core or the 32K
// NVRAM, into the folder of one that has both: the expanded points' files of the
// first save stay byte for byte and the run names each as left as it was, with
// exit 0. A restore of that folder into the same controller still refuses them:
// the folder holds points this controller cannot take.
TEST_F(SectionFilesOverTheSerialLine, ASaveOfEverySectionNamesTheFilesItsControllerCannotGive) {
    const Run expanded = AgainstSim(kExpandedHardware, {{first.Path(), "-a:COM1/255", "save", "-all"}})[0];
    ASSERT_EQ(expanded.code, 0) << expanded.out;
    struct Kept {
        const char* file;
        const char* box;
        const char* lacking;
        std::string bytes;
    };
    std::vector<Kept> kept = {
        {"REMOTE_DUAL_CORE.INI",
         "Remote points Dual Core (Optomux)",
         "the controller has no working second core",
         {}},
        {"REMOTE_EXPANDIDOS.INI", "Remote points NVRAM (Optomux)", "the controller has no 32K NVRAM", {}},
    };
    for (Kept& k : kept) {
        ASSERT_TRUE(std::filesystem::exists(first / k.file)) << k.file;
        k.bytes = FileBytes(first / k.file);
    }

    const std::vector<Run> plain = AgainstSim({}, {{first.Path(), "-a:COM1/255", "save", "-all"},
                                                   {first.Path(), "-a:COM1/255", "restore"},
                                                   {second.Path(), "-a:COM1/255", "save", "-all"}});
    const Run& save = plain[0];
    EXPECT_EQ(save.code, 0) << save.out;
    EXPECT_NE(save.out.find("-SAVE process finished OK"), std::string::npos) << save.out;
    for (const Kept& k : kept) {
        EXPECT_EQ(FileBytes(first / k.file), k.bytes) << k.file;
        EXPECT_NE(save.out.find(Format("\n=>Passed over: %s (%s): %s; %s was left as it was\n", k.file, k.box,
                                       k.lacking, (first / k.file).c_str())),
                  std::string::npos)
            << save.out;
    }
    EXPECT_EQ(NotSaved(save.out), std::set<std::string>()) << save.out;

    const Run& restore = plain[1];
    EXPECT_EQ(restore.code, 100) << restore.out;
    EXPECT_EQ(NotSaved(restore.out), (std::set<std::string>{"REMOTE_DUAL_CORE.INI", "REMOTE_EXPANDIDOS.INI"}))
        << restore.out;

    // Into a folder without their files: each is named all the same, before the run's closing lines.
    const Run& fresh = plain[2];
    EXPECT_EQ(fresh.code, 0) << fresh.out;
    std::string named;
    for (const Kept& k : kept) {
        EXPECT_FALSE(std::filesystem::exists(second / k.file)) << k.file;
        named += Format("\n=>Passed over: %s (%s): %s\n", k.file, k.box, k.lacking);
    }
    EXPECT_NE(fresh.out.find(named + "\n=>[" + second.Path()), std::string::npos) << fresh.out;
    EXPECT_NE(fresh.out.find("\n-SAVE process finished OK\n"), std::string::npos) << fresh.out;
}

// A controller with a second core and the 32K NVRAM that refuses the read that
// tells whether it has the part: the save does not take the refusal for a missing
// part. It fails that section, names the read, keeps the folder's file byte for
// byte and ends 100, where passing the section over would end 0 with the file
// never saved. A "save" of the folder's sections, whose dialogs check for
// themselves, names the read the same way. (The system parameters read the
// identity record too, and fail.)
TEST_F(SectionFilesOverTheSerialLine, ARefusedHardwareCheckFailsItsSectionInsteadOfPassingItOver) {
    const Run expanded = AgainstSim(kExpandedHardware, {{first.Path(), "-a:COM1/255", "save", "-all"}})[0];
    ASSERT_EQ(expanded.code, 0) << expanded.out;
    struct Case {
        std::string checkRead;
        const char* file;
        const char* box;
        const char* unread;
        std::set<std::string> failed;
    };
    const Case cases[] = {
        {TableReadFrame(kTableIdentity, 0, 0), "REMOTE_DUAL_CORE.INI", "Remote points Dual Core (Optomux)",
         "not read: the identity record, which tells whether the controller has a working second core",
         {"REMOTE_DUAL_CORE.INI", "TQ8_SYS.INI"}},
        {EepromReadFrame(kEepromInstalledMemory), "REMOTE_EXPANDIDOS.INI", "Remote points NVRAM (Optomux)",
         "not read: EEPROM byte 44, which tells whether the controller has the 32K NVRAM",
         {"REMOTE_EXPANDIDOS.INI"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string kept = FileBytes(first / c.file);
        std::vector<std::string> options = kExpandedHardware;
        options.insert(options.end(), {"--fault", "nreply=05,command=" + CommandOf(c.checkRead)});
        const std::vector<Run> saves = AgainstSim(
            options, {{first.Path(), "-a:COM1/255", "save", "-all"}, {first.Path(), "-a:COM1/255", "save"}});
        EXPECT_NE(saves[0].out.find(Format("\n=>Not saved: %s (%s): %s; %s was left as it was\n", c.file, c.box,
                                           c.unread, (first / c.file).c_str())),
                  std::string::npos)
            << saves[0].out;
        EXPECT_NE(saves[1].out.find(Format("\n=>Not saved: %s (%s): %s", c.file, c.box, c.unread)),
                  std::string::npos)
            << saves[1].out;
        for (const Run& save : saves) {
            EXPECT_EQ(save.code, 100) << save.out;
            EXPECT_EQ(NotSaved(save.out), c.failed) << save.out;
            EXPECT_EQ(save.out.find("=>Passed over: "), std::string::npos) << save.out;
            EXPECT_EQ(save.out.find("finished OK"), std::string::npos) << save.out;
        }
        EXPECT_EQ(FileBytes(first / c.file), kept);
    }
}

// A limit of -0 (what the float writer gives for -0.0): its restore writes -0.0,
// and a save of that controller reads every record back through the dialog's
// fields and gives the file again, with no "Please enter a number.".
TEST_F(SectionFilesOverTheSerialLine, ALimitOfMinusZeroIsRestoredAndSavedAgain) {
    std::string file = "[LIMITES MINIMO/MAXIMO]\r\n";
    for (int n = 1; n <= 16; ++n)
        file += Format("[LIMITE %d]\r\n%d\r\n5\r\n10\r\n1\r\n%s\r\n20.000000\r\n", n, n == 8 ? 1 : 0,
                       n == 8 ? "-0.000000" : "0.000000");
    file += "[FIN]\r\n";
    PutFileBytes(first / "LIMITES.INI", file);
    const std::vector<Run> runs =
        AgainstSim({"--log-writes"}, {{first.Path(), "-a:COM1/255", "restore"},
                                      {second.Path(), "-a:COM1/255", "save", "-all"}});
    EXPECT_EQ(runs[0].code, 0) << runs[0].out;
    EXPECT_EQ(runs[1].code, 0) << runs[1].out;
    for (const Run& run : runs)
        EXPECT_EQ(run.out.find("Please enter a number."), std::string::npos) << run.out;
    EXPECT_EQ(FileBytes(second / "LIMITES.INI"), file);
}

// Any 16 printable characters are an alarm's text, "[FIN] PUMP FAULT" too: the
// restore writes all eight alarms, and a save of that controller gives the file
// again. The same file cut right after that line is refused before any write.
TEST_F(SectionFilesOverTheSerialLine, AnAlarmTextThatBeginsAsTheEndLineIsRestoredWithTheAlarmsAfterIt) {
    std::string file = "[LCD ALARMAS]\r\n";
    for (int a = 1; a <= kAlarmCount; ++a)
        file += Format("%d\r\n%s\r\n", 10 + a, a == 3 ? "[FIN] PUMP FAULT" : Format("Alarm %-10d", a).c_str());
    file += "[FIN]\r\n";
    PutFileBytes(first / "LCD_ALARMAS.INI", file);
    const std::vector<Run> runs = AgainstSim(
        {"--log-writes"}, {{first.Path(), "-a:COM1/255", "restore"}, {second.Path(), "-a:COM1/255", "save", "-all"}});
    EXPECT_EQ(runs[0].code, 0) << runs[0].out;
    EXPECT_NE(runs[0].out.find("-RESTORE process finished OK"), std::string::npos) << runs[0].out;
    const std::vector<std::string> writes = Writes("table=0x71 sub=0 ");
    EXPECT_EQ(writes.size(), 10u) << simOutput;
    EXPECT_EQ(FileBytes(second / "LCD_ALARMAS.INI"), file);

    std::string cut;
    for (std::size_t at = 0, line = 0; line < 7; ++line) {
        const std::size_t end = file.find('\n', at) + 1;
        cut += file.substr(at, end - at);
        at = end;
    }
    ASSERT_TRUE(cut.ends_with("[FIN] PUMP FAULT\r\n"));
    PutFileBytes(first / "LCD_ALARMAS.INI", cut);
    const Run refused = AgainstSim({"--log-writes"}, {{first.Path(), "-a:COM1/255", "restore"}})[0];
    EXPECT_EQ(refused.code, 23) << refused.out;
    EXPECT_TRUE(Writes("table=0x71 sub=0 ").empty()) << simOutput;
}

} // namespace
