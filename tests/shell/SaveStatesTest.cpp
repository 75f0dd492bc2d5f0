// A project save over the serial line from every state a controller can hold
// (configured, memory that reads 00 or FF where nothing was written, erased
// alarms, each factory clear), then a restore of that folder into a fresh
// controller and a second save: each section on the product's codec table
// (shell/PCsaveSections.cpp, the rows that name a codec) is saved without a
// failure, restored, and saved again byte for byte. A section joins this table by
// naming its codec in its row: nothing here changes. Once every saved section has
// one, each state's save ends with exit 0.

#include <filesystem>
#include <gtest/gtest.h>
#include <regex>
#include <set>

#include "shell/PCsaveSections.h"
#include "tests/platform/io/TestSupport.h"
#include "tests/shell/ProgramRunner.h"

namespace {

struct ControllerState {
    const char* name;
    std::vector<std::string> options; // tq8sim's
};

const ControllerState kStates[] = {
    {"Configured", {}},
    {"Zeroed", {"--blank-memory", "00"}},
    {"Erased", {"--blank-memory", "FF"}},
    {"ErasedAlarms", {"--erased-alarms"}},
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
};

// The section files whose dialogs save and restore through the product's codec.
std::set<std::string> CodecFiles() {
    std::set<std::string> files;
    for (const ProjectSectionRow& row : ProjectSections())
        if (row.codec) files.insert(row.file);
    return files;
}

class SaveFromEveryState : public ::testing::TestWithParam<ControllerState> {
protected:
    SaveFromEveryState() {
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
        sim.Stop();
        return done;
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
};

TEST_P(SaveFromEveryState, EachCodecSectionSavesRestoresAndSavesTheSameFile) {
    const std::set<std::string> moved = CodecFiles();
    const Run save = AgainstSim(GetParam().options, {{first.Path(), "-a:COM1/255", "save", "-all"}})[0];
    const std::set<std::string> failed = NotSaved(save.out);
    for (const std::string& file : moved) {
        EXPECT_EQ(failed.count(file), 0u) << file << "\n" << save.out;
        EXPECT_TRUE(std::filesystem::exists(first / file)) << file;
        EXPECT_EQ(save.out.find("=>Saved with a warning: " + file), std::string::npos)
            << "an unused slot is no warning\n" << save.out;
    }
    if (failed.empty()) EXPECT_EQ(save.code, 0) << save.out;

    // Into a fresh controller, and saved from it again.
    const std::vector<Run> back = AgainstSim(
        {}, {{first.Path(), "-a:COM1/255", "restore"}, {second.Path(), "-a:COM1/255", "save", "-all"}});
    for (const std::string& file : moved) {
        EXPECT_EQ(NotSaved(back[0].out).count(file), 0u) << file << "\n" << back[0].out;
        EXPECT_EQ(NotSaved(back[1].out).count(file), 0u) << file << "\n" << back[1].out;
        ASSERT_TRUE(std::filesystem::exists(second / file)) << file;
        EXPECT_EQ(FileBytes(second / file), FileBytes(first / file)) << file;
    }
}

INSTANTIATE_TEST_SUITE_P(States, SaveFromEveryState, ::testing::ValuesIn(kStates),
                         [](const ::testing::TestParamInfo<ControllerState>& info) { return info.param.name; });

} // namespace
