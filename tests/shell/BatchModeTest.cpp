// The command-line batch mode: its address and database-expression grammar, and
// celmora run end to end as other tools run it, against tq8sim on the emulator
// link, with $HELVANE_HOME in a folder of the test's own: exit codes, console
// texts, status files, section files and the frames the controller took.

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <ostream>
#include <regex>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include "link/Frame.h"
#include "platform/io/Paths.h"
#include "plc/LogicFile.h"
#include "remote/Remote.h"
#include "remote/RemotoModbus.h"
#include "schedules/ScheduleRecord.h"
#include "schedules/TrendRecord.h"
#include "shell/BatchActions.h"
#include "shell/BatchMode.h"
#include "tests/platform/io/Loopback.h"
#include "tests/platform/io/TestSupport.h"
#include "tests/shell/ProgramRunner.h"
#include "tests/shell/ShellTestSupport.h"

namespace {

// --- the grammar ---

TEST(CliAddress, FormsAndTheirRefusals) {
    const std::string wrong =
        "Bus address wrong format -A:IPaddress/BusAdd --or -A:En/IPaddress/BusAdd --or -A:COMx/BusAdd\n";
    const std::string wrongGateway =
        "Bus address wrong format -A:E1/IPaddress/BusAdd --or -A:E2/IPaddress/BusAdd\n";
    struct Case {
        std::string text;
        int linkKind; // 0: refused
        std::string host;
        int bus;
        int gtw7Port;
        bool direct;
        std::string refusal;
    } const cases[] = {
        {"COM3/255", kCliLinkSerial, "COM3", 255, 0, false, ""},
        {"com12/7", kCliLinkSerial, "COM12", 7, 0, false, ""},
        {"10.0.0.5/3", kCliLinkIp, "10.0.0.5", 3, 0, false, ""},
        {"E1/10.0.0.5/3", kCliLinkIp, "10.0.0.5", 3, 1, false, ""},
        {"e2/gateway.example/200", kCliLinkIp, "gateway.example", 200, 2, false, ""},
        {"ET/10.0.0.5/255", kCliLinkIp, "10.0.0.5", 255, 0, true, ""},
        {"SEM1/1", kCliLinkEmulator, "SEM1", 1, 0, false, ""},
        {"COM3", 0, "", 0, 0, false, wrong},
        {"/3", 0, "", 0, 0, false, wrong},
        {"COM0/3", 0, "", 0, 0, false, wrong},
        {"COM3/300", 0, "", 0, 0, false, "Bus address out of range 300, must be (1..255) from: {300}\n"},
        {"COM3/0", 0, "", 0, 0, false, "Bus address out of range 0, must be (1..255) from: {0}\n"},
        {"COM3/x", 0, "", 0, 0, false, "Bus address out of range 0, must be (1..255) from: {x}\n"},
        {"EQ/10.0.0.5/3", 0, "", 0, 0, false, wrongGateway},
        {"E1", 0, "", 0, 0, false, wrongGateway},
        {std::string(100, 'h') + "/3", 0, "", 0, 0, false,
         "Bus address host too long (100 characters, at most 99): {" + std::string(100, 'h') + "}\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        CliAddress address;
        std::string refusal;
        const bool parsed = ParseCliAddress(c.text, address, refusal);
        EXPECT_EQ(parsed, c.linkKind != 0);
        if (!parsed) {
            EXPECT_EQ(refusal, c.refusal);
            continue;
        }
        EXPECT_EQ(address.linkKind, c.linkKind);
        EXPECT_EQ(address.host, c.host);
        EXPECT_EQ(address.busAddress, c.bus);
        EXPECT_EQ(address.gtw7Port, c.gtw7Port);
        EXPECT_EQ(address.gtw7Direct, c.direct);
    }
    CliAddress serial;
    std::string refusal;
    ASSERT_TRUE(ParseCliAddress("COM12/7", serial, refusal));
    EXPECT_EQ(serial.portNumber, 12);
}

TEST(DbExpression, ObjectOperatorValueAndTimeOut) {
    struct Case {
        std::string text;
        int result;
        DbExpression e;
    } const cases[] = {
        {":AI-3>=20:30", 0, {1, 3, 14, 20, 30, "20"}},
        {":AI-3>=20", 0, {1, 3, 14, 20, 0, "20"}},
        {":DB-5!=0", 0, {7, 5, 18, 0, 0, "0"}},
        {":db-5==7", 0, {7, 5, 17, 7, 0, "7"}},
        {":DF-100=-4", 0, {5, 100, 17, -4, 0, "-4"}},
        {":DF-1=1e39", 0, {5, 1, 17, 1, 0, "1e39"}}, // read as "%d" reads it
        {":RM-256<3:999", 0, {11, 256, 15, 3, 999, "3"}},
        {":TM-1<=+8", 0, {10, 1, 16, 8, 0, "+8"}},
        {":BO-2>1", 0, {4, 2, 13, 1, 0, "1"}},
        {":RB-9", 0, {8, 9, 0, 0, 0, ""}}, // no operator: never true
        {"AI-3>1", 1, {}},                 // no leading ":"
        {":AI3>1", 1, {}},                 // no "-"
        {":XX-3>1", 1, {}},                // no such type
        {":AI", 1, {}},
        {":AI-0>1", 2, {}},
        {":AI-257>1", 2, {}},
        {":AI-3>1:1000", 3, {}},
        {":AI-3>1:-1", 3, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        DbExpression e;
        ASSERT_EQ(ParseDbExpression(c.text, e), c.result);
        if (c.result != 0) continue;
        EXPECT_EQ(e.type, c.e.type);
        EXPECT_EQ(e.number, c.e.number);
        EXPECT_EQ(e.op, c.e.op);
        EXPECT_EQ(e.value, c.e.value);
        EXPECT_EQ(e.timeout, c.e.timeout);
        EXPECT_EQ(e.valueText, c.e.valueText);
    }
}

TEST(DbExpression, ASetWritesOnlyWhatTheObjectHolds) {
    struct Case {
        const char* text;
        std::optional<float> value;
    } const cases[] = {
        {":DB-1=255", 255.0f},         {":DB-1=+7", 7.0f},
        {":DB-1=0:5", 0.0f},           {":DB-1=256", std::nullopt},
        {":DB-1=300", std::nullopt},   {":DB-1=-5", std::nullopt},
        {":DB-1=2.5", std::nullopt},   {":DB-1=7x", std::nullopt},
        {":DB-1=", std::nullopt},      {":BI-1=1", 1.0f},
        {":BO-2=256", std::nullopt},   {":DI-1=65535", 65535.0f},
        {":DI-1=70000", std::nullopt}, {":TM-1=65536", std::nullopt},
        {":DF-1=-2.5", -2.5f},         {":DF-1=1e30", 1e30f},
        {":DF-1=1e39", std::nullopt},  {":DF-1=nan", std::nullopt},
        {":DF-1=inf", std::nullopt},   {":AO-1=12.25", 12.25f},
        {":RF-1=-1", -1.0f},           {":RB-1=1", std::nullopt},
        {":RM-1=1", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        DbExpression e;
        ASSERT_EQ(ParseDbExpression(c.text, e), 0);
        EXPECT_EQ(DbSetValue(e), c.value);
    }
}

// A test compares with the value as written: a float object's fraction counts, and
// a fraction for an object that holds whole numbers is refused, never cut off.
TEST(DbExpression, ATestComparesWithTheValueAsWritten) {
    struct Case {
        const char* text;
        std::optional<float> value;
    } const cases[] = {
        {":DF-1>21.5", 21.5f},       {":DF-1>=21.9:0", 21.9f},     {":AI-3<-0.25", -0.25f},
        {":AO-1==+12.75", 12.75f},   {":RF-2!=.5", 0.5f},          {":DF-1>20abc", 20.0f},
        {":DF-1>", 0.0f},            {":RB-9", 0.0f},              {":DF-1>2e3", 2.0f},
        {":DB-1>21.5", std::nullopt}, {":DI-1<=0.1", std::nullopt}, {":TM-1>1.000001", std::nullopt},
        {":BO-1==0.5", std::nullopt}, {":DB-1>21.0", 21.0f},        {":DB-1>-3", -3.0f},
        {":DB-1>300", 300.0f},       {":DF-1>1e39", 1.0f},
        {":DF-1>999999999999999999999999999999999999999.5", std::nullopt},
        {":DF-1>nan", std::nullopt}, {":DF-1>inf", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        DbExpression e;
        ASSERT_EQ(ParseDbExpression(c.text, e), 0);
        EXPECT_EQ(DbTestValue(e), c.value);
    }
}

TEST(DbExpression, ComparisonsAsSinglePrecision) {
    struct Case {
        float read;
        int op;
        float value;
        bool holds;
    } const cases[] = {
        {21, 13, 20, true}, {20, 13, 20, false},    {20, 14, 20, true}, {19.5f, 14, 20, false},
        {19, 15, 20, true}, {20, 15, 20, false},    {20, 16, 20, true}, {20.1f, 16, 20, false},
        {7, 17, 7, true},   {7.001f, 17, 7, false}, {0, 18, 0, false},  {1, 18, 0, true},
        {1, 0, 1, false},   {1, 19, 1, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CompareDbValue(c.read, c.op, c.value), c.holds)
            << c.read << " op " << c.op << " " << c.value;
}

// --- in process, on the simulated serial line ---

class BatchInProcess : public ShellTest {};

// Every frame of a run goes to the command line's bus address.
TEST_F(BatchInProcess, EveryFrameGoesToTheCommandLineBusAddress) {
    SimLinkOptions options;
    options.controller.busAddress = 7;
    Relink(options);
    link->Device().Point(7, 4).value = 3;
    TestMainWindow window;
    window.m_args = {"celmora", "-a:COM1/7", "db_test:DB-5==3"};
    window.m_argCount = 3;
    EXPECT_EQ(ExitCodeOf(window), 0);
    EXPECT_NE(desktop.Console().find("Test is true, value is 3.000, :DB-5==3\n"), std::string::npos)
        << desktop.Console();
    const auto frames = link->Frames();
    ASSERT_FALSE(frames.empty());
    for (const std::string& frame : frames)
        EXPECT_TRUE(frame.starts_with(">07")) << frame;
}

// --- the table of actions ---

// A run's arguments with "FOLDER" for a project folder and "ADDRESS" for an
// address, and the refusal it ends with.
struct RefusalCase {
    std::vector<std::string> args;
    int code;
    std::string said;
};
void PrintTo(const RefusalCase& c, std::ostream* out) {
    for (const std::string& a : c.args)
        *out << a << ' ';
}

// Each action's checks, in their order: what one refuses when nothing is given,
// what the next refuses once the first is met.
const RefusalCase kRefusalOrder[] = {
    {{"compile"}, 14, "-COMPILE no path provided\n"},
    {{"compile", "ADDRESS"}, 14, "-COMPILE no path provided\n"},
    {{"-cd"}, 16, "-COMPILE_D no address provided\n"},
    {{"FOLDER", "compile_d"}, 16, "-COMPILE_D no address provided\n"},
    {{"-COMPILE_D", "ADDRESS"}, 14, "-COMPILE no path provided\n"},
    {{"save"}, 14, "-SAVE no path provided\n"},
    {{"-s", "ADDRESS"}, 14, "-SAVE no path provided\n"},
    {{"FOLDER", "-SAVE"}, 13, "-SAVE no valid address specified provided\n"},
    {{"restore"}, 14, "-RESTORE no path provided\n"},
    {{"ADDRESS", "-r"}, 14, "-RESTORE no path provided\n"},
    {{"-restore", "FOLDER"}, 13, "-RESTORE no valid address specified provided\n"},
    {{"test", "FOLDER"}, 13, "\n-TEST No valid address specified \n"},
    {{"-T"}, 13, "\n-TEST No valid address specified \n"},
    {{"-clear:3"}, 16, "-CLEAR no address provided\n"},
    {{"FOLDER", "-CLEAR:255"}, 16, "-CLEAR no address provided\n"},
    {{"-clear:256", "ADDRESS"}, 15, "-CLEAR no valid clear code\n"},
    {{"-clear:x"}, 15, "-CLEAR no valid clear code\n"},
    {{"file_s:x.txt"}, 16, "FILE_S no address provided\n"},
    {{"FILE_S:x.txt", "FOLDER"}, 16, "FILE_S no address provided\n"},
    {{"ADDRESS", "file_s:x.txt"}, 14, "-FILE_S no path provided\n"},
    {{"file_r:x.txt"}, 16, "FILE_R no address provided\n"},
    {{"FOLDER", "File_R:x.txt"}, 16, "FILE_R no address provided\n"},
    {{"file_r:x.txt", "ADDRESS"}, 14, "-FILE_R no path provided\n"},
    {{"db_test:AI-1>5", "FOLDER"}, 13, "\nDB_XXX No valid address specified \n"},
    {{"DB_WAIT:AI-1>5:2"}, 13, "\nDB_XXX No valid address specified \n"},
    {{"db_set:DF-3=7"}, 13, "\nDB_XXX No valid address specified \n"},
    {{"-GTW7_MSTP_DIAG", "FOLDER"}, 16, "-GTW7_MSTP_DIAG no address provided\n"},
    // The last action asked for is the one checked.
    {{"-clear:3", "save"}, 14, "-SAVE no path provided\n"},
    {{"save", "-clear:3", "FOLDER"}, 16, "-CLEAR no address provided\n"},
};

class BatchRefusalOrder : public ShellTest, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(BatchRefusalOrder, RefusedInTheActionsOrderBeforeAnyFrame) {
    const std::filesystem::path folder = cwd / "project";
    std::filesystem::create_directories(folder);
    WriteTextFile((folder / "project.TQ8").string(), "C:\\Helvane\\Projects\\Demo\\\n");
    TestMainWindow window;
    window.m_args = {"celmora"};
    for (const std::string& a : GetParam().args)
        window.m_args.push_back(a == "FOLDER" ? folder.string() : a == "ADDRESS" ? "-a:COM1/255" : a);
    window.m_argCount = static_cast<int>(window.m_args.size());
    EXPECT_EQ(ExitCodeOf(window), GetParam().code);
    const std::string& console = desktop.Console();
    EXPECT_NE(console.find(GetParam().said + "Press any key to continue\n"), std::string::npos) << console;
    EXPECT_TRUE(link->Frames().empty());
}

INSTANTIATE_TEST_SUITE_P(Actions, BatchRefusalOrder, ::testing::ValuesIn(kRefusalOrder));

// A new action comes with the cases of its refusals.
TEST(BatchActionTable, EveryActionHasItsRefusalCases) {
    for (const BatchActionRow& row : BatchActions()) {
        bool covered = false;
        for (const RefusalCase& c : kRefusalOrder)
            for (const std::string& a : c.args) {
                std::string_view operand;
                covered = covered || MatchBatchAction(a, operand) == &row;
            }
        EXPECT_TRUE(covered) << row.name;
    }
}

// --- end to end ---

class CommandLine : public ::testing::Test {
protected:
    CommandLine() {
        PutFileBytes(project / "project.TQ8", "C:\\Helvane\\Projects\\Demo\\\r\n");
        emulatorPort_ = std::to_string(RefusingPort()); // no emulator until StartSim
    }

    // tq8sim on a free emulator port (and, when the options ask for them, the relay
    // pages on a free HTTP port and a serial line), tracing the changes its controller accepts.
    void StartSim(std::vector<std::string> options = {}) {
        std::vector<std::string> args = {TQ8SIM_PATH, "--emulator-port", "0", "--log-writes"};
        if (std::find(options.begin(), options.end(), "--http-port") == options.end())
            args.push_back("--no-http");
        args.insert(args.end(), options.begin(), options.end());
        sim_ =
            std::make_unique<Program>(args, std::map<std::string, std::optional<std::string>>{}, work.Path());
        ASSERT_TRUE(sim_->Started());
        ASSERT_TRUE(sim_->WaitForOutput(std::regex("\nready\n"), 10000)) << sim_->Output();
        const std::string& said = sim_->Output();
        std::smatch match;
        ASSERT_TRUE(std::regex_search(said, match, std::regex(R"(emulator 127\.0\.0\.1:(\d+)\n)")));
        emulatorPort_ = match[1].str();
        if (std::regex_search(said, match, std::regex(R"(http 127\.0\.0\.1:(\d+)\n)")))
            httpPort = match[1].str();
        if (std::regex_search(said, match, std::regex(R"(serial (\S+)\n)"))) serialPath = match[1].str();
    }

    struct Run {
        int code = -1;
        std::string out;
    };
    // wrapper: a shell command line that execs celmora, given as "$@" (a full disk, say).
    Run Celmora(const std::vector<std::string>& args, int timeoutMs = 90000,
                const std::string& wrapper = "") {
        auto env = CelmoraEnvironment(home.Path());
        env["CELMORA_EMULATOR_PORT"] = emulatorPort_;
        env["DISPLAY"] = std::nullopt;
        env["WAYLAND_DISPLAY"] = std::nullopt;
        if (!serialPath.empty()) env["CELMORA_COM1"] = serialPath;
        std::vector<std::string> argv;
        if (!wrapper.empty()) argv = {"/bin/sh", "-c", wrapper + "; exec \"$@\"", "sh"};
        argv.push_back(CELMORA_PATH);
        argv.insert(argv.end(), args.begin(), args.end());
        Program celmora(argv, env, work.Path());
        Run run;
        run.code = celmora.Wait(timeoutMs);
        run.out = celmora.Output();
        return run;
    }
    // Every regular file the run writes fails as on a full disk (the size limit 0).
    static constexpr const char* kFullDisk = "trap '' XFSZ; ulimit -f 0";

    // The write trace of tq8sim so far.
    std::vector<std::string> Writes() {
        std::vector<std::string> writes;
        const std::string& out = sim_->Output(100);
        for (std::size_t at = out.find("write bridge "); at != std::string::npos;
             at = out.find("write bridge ", at + 1))
            writes.push_back(out.substr(at, out.find('\n', at) - at));
        return writes;
    }
    static bool HasWrite(const std::vector<std::string>& writes, const std::string& fields) {
        for (const std::string& w : writes)
            if (w.find(fields + " frame=") != std::string::npos) return true;
        return false;
    }
    static std::string Sem() { return "-a:SEM1/255"; }

    TempFolder home;
    TempFolder work;
    TempFolder project;
    std::unique_ptr<Program> sim_;
    std::string httpPort;   // the relay pages, when started
    std::string serialPath; // the serial line (COM1), when started

private:
    std::string emulatorPort_;
};

// What is refused is refused before any link work: no address, no folder, a
// malformed address, a folder without project.TQ8, an action not in this build.
// Each refusal starts the program once: one test per case, so that they run side by side.
class CommandLineRefusal : public CommandLine, public ::testing::WithParamInterface<std::size_t> {
protected:
    struct Case {
        std::vector<std::string> args;
        int code;
        std::string said;
    };
    std::vector<Case> Cases(const std::string& bareFolder) {
        const std::string p = project.Path();
        const std::string longFolder = "/tmp/" + std::string(250, 'f');
        return {
            {{"-a:COM3", "test"},
             13,
             "Bus address wrong format -A:IPaddress/BusAdd --or -A:En/IPaddress/BusAdd --or "
             "-A:COMx/BusAdd\n"},
            {{"-a:COM3/300", "test"}, 13, "Bus address out of range 300, must be (1..255) from: {300}\n"},
            {{"-A:EQ/10.0.0.5/3", "test"},
             13,
             "Bus address wrong format -A:E1/IPaddress/BusAdd --or -A:E2/IPaddress/BusAdd\n"},
            {{"-address:" + std::string(120, 'h') + "/3", "test"},
             13,
             "Bus address host too long (120 characters"},
            {{p, "save"}, 13, "-SAVE no valid address specified provided\n"},
            {{p, "-R"}, 13, "-RESTORE no valid address specified provided\n"},
            {{"test"}, 13, "\n-TEST No valid address specified \n"},
            {{"db_wait:AI-3>=20:2"}, 13, "\nDB_XXX No valid address specified \n"},
            {{Sem(), "save"}, 14, "-SAVE no path provided\n"},
            {{Sem(), "-restore"}, 14, "-RESTORE no path provided\n"},
            {{"compile"}, 14, "-COMPILE no path provided\n"},
            {{Sem(), "file_r:x.txt"}, 14, "-FILE_R no path provided\n"},
            {{"-clear:3"}, 16, "-CLEAR no address provided\n"},
            {{p, "file_s:script_1.txt"}, 16, "FILE_S no address provided\n"},
            {{"-GTW7_MSTP_DIAG"}, 16, "-GTW7_MSTP_DIAG no address provided\n"},
            {{p, "-cd"}, 16, "-COMPILE_D no address provided\n"},
            {{Sem(), "-clear:0"}, 15, "-CLEAR no valid clear code\n"},
            {{p, Sem(), "-clear:512"}, 15, "-CLEAR no valid clear code\n"},
            {{p, Sem(), "file_r:../x.txt"},
             22,
             "-FILE_R file name must name a file in the project folder: [../x.txt]\n"},
            {{longFolder, "test"},
             22,
             "-Project folder too long (256 characters with its closing backslash, at most 250)"},
            {{"-DB_TEST:AI-1>5"}, 22, "-No project.tq8 file in, -DB_TEST:AI-1>5\n"},
            {{bareFolder, Sem(), "save"}, 22, "-No project.tq8 file in, " + bareFolder + "\n"},
            {{"help", "version"}, 0, "Help requested:\n"},
            {{"VERSION", "frobnicate"}, 0, "Version requested:\nTQ version 3.17.0 from date 5/Nov/2024\n"},
        };
    }
};
constexpr std::size_t kRefusalCases = 24;

TEST_P(CommandLineRefusal, ComesBeforeAnyLinkWork) {
    TempFolder bare;
    const std::vector<Case> cases = Cases(bare.Path());
    ASSERT_EQ(cases.size(), kRefusalCases);
    const Case& c = cases[GetParam()];
    const Run run = Celmora(c.args, 20000);
    std::string shown;
    for (const std::string& a : c.args)
        shown += a.substr(0, 40) + " ";
    SCOPED_TRACE(shown);
    EXPECT_EQ(run.code, c.code) << run.out;
    EXPECT_NE(run.out.find(c.said), std::string::npos) << run.out;
    EXPECT_EQ(run.out.find("AfxBeginThread(SEM1)"), std::string::npos) << run.out;
    EXPECT_EQ(run.out.find("Communication"), std::string::npos) << run.out;
}
INSTANTIATE_TEST_SUITE_P(EachAction, CommandLineRefusal, ::testing::Range<std::size_t>(0, kRefusalCases));

// Compile without an address: no link, the scripts of the folder, exit 0 or 20.
TEST_F(CommandLine, CompileOnly) {
    PutFileBytes(project / "script_1.txt", "TREND BO_1\r\nPLC_3_START\r\n");
    Run run = Celmora({project.Path(), "-c", "quiet"});
    EXPECT_EQ(run.code, 0) << run.out;
    EXPECT_NE(run.out.find("-COMPILE process finished OK\nPress any key to continue\n"), std::string::npos)
        << run.out;
    EXPECT_EQ(FileBytes(project / "script_error.txt"), "None\r\n");
    EXPECT_EQ(FileBytes(project / "status_pct.txt"), "100");
    EXPECT_FALSE(std::filesystem::exists(project / "script.pre"));

    PutFileBytes(project / "script_1.txt", "TREND BO_1\r\nTREND BO_99\r\n");
    run = Celmora({project.Path(), "compile"});
    EXPECT_EQ(run.code, 20) << run.out;
    EXPECT_NE(run.out.find("-COMPILE failed due to compilation errors\nPress any key to continue\n"),
              std::string::npos)
        << run.out;
    EXPECT_EQ(FileBytes(project / "script_error.txt"), project / "script.pr2\r\n");
    EXPECT_NE(FileBytes(project / "script.pr2").find("***** ERROR [129]"), std::string::npos);
    EXPECT_EQ(run.out.find("Communication"), std::string::npos) << run.out;
}

// Compile with an address: the compiler dialog compiles, then downloads what
// the compile changed; a compile that fails downloads nothing.
TEST_F(CommandLine, CompileWithAnAddressDownloads) {
    StartSim({"--firmware", "3.153"});
    PutFileBytes(project / "script_1.txt", "TREND AI_3 INTERVAL_MINUTES 5\r\n");
    Run run = Celmora({project.Path(), "-c", Sem()});
    EXPECT_NE(run.out.find("Compile action requested:\n"), std::string::npos) << run.out;
    EXPECT_EQ(run.code, 0) << run.out;
    EXPECT_EQ(run.out.find("Not restored"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("-COMPILE process with download finished OK\nPress any key to continue\n"),
              std::string::npos)
        << run.out;
    EXPECT_EQ(FileBytes(project / "script_error.txt"), "None\r\n");
    EXPECT_FALSE(Writes().empty()) << sim_->Output();

    PutFileBytes(project / "script_1.txt", "TREND BO_1\r\nTREND BO_99\r\n");
    const std::size_t before = Writes().size();
    run = Celmora({"compile_d", Sem(), project.Path()});
    EXPECT_EQ(run.code, 20) << run.out;
    EXPECT_NE(run.out.find("-COMPILE process with download failed due to compilation errors\n"),
              std::string::npos)
        << run.out;
    EXPECT_EQ(Writes().size(), before) << sim_->Output();
}

TEST_F(CommandLine, HelpPrintsTheSyntaxAndArgumentsAfterItAreNotExamined) {
    const Run run = Celmora({"-H", "-a:COM3", "version"});
    EXPECT_EQ(run.code, 0);
    const std::size_t help =
        run.out.find("\nCommand line parameters are case insensitive:\n\n{HELP -HELP -H}\n");
    ASSERT_NE(help, std::string::npos) << run.out;
    EXPECT_NE(
        run.out.find("\t\t[COM1..9/255] for serial + bus address (255 for USB)\n\n\t\t[SEM1] for software "
                     "emulator\n\nPress any key to continue\n"),
        std::string::npos);
    EXPECT_EQ(run.out.find("Bus address wrong format"), std::string::npos);
    EXPECT_EQ(run.out.find("Version requested"), std::string::npos);
    // The header names every argument, the program's name first.
    EXPECT_NE(run.out.find("\n\n-----------------------------------------\n"), std::string::npos);
    EXPECT_NE(run.out.find("Full command line: -H -a:COM3 version\n Argument count: 4\n\tArgv[0]='"),
              std::string::npos);
    EXPECT_NE(run.out.find("\tArgv[3]='version'\n"), std::string::npos);
}

TEST_F(CommandLine, FolderWithoutProjectMarkerIsRefusedAndSaysSoInTheFolder) {
    TempFolder bare;
    const Run run = Celmora({project.Path(), "-a:COM1/255", bare.Path(), "save"});
    EXPECT_EQ(run.code, 22);
    const std::string text = "-No project.tq8 file in, " + bare.Path() + "\n";
    EXPECT_NE(run.out.find(text + "Press any key to continue\n"), std::string::npos) << run.out;
    EXPECT_EQ(FileBytes(bare / "script_error.txt"), "-No project.tq8 file in, " + bare.Path() + "\r\n\r\n");
    // A valid folder came first: the refusal is in the status log too (default folder: the Helvane TQ8
    // folder).
    EXPECT_NE(FileBytes(home / "TQ8/status_log.txt").find("-No project.tq8 file in, " + bare.Path() + "\r\n"),
              std::string::npos);
}

TEST_F(CommandLine, TestActionAndQuietMode) {
    StartSim();
    const Run loud = Celmora({Sem(), "test", project.Path()});
    EXPECT_EQ(loud.code, 0) << loud.out;
    EXPECT_NE(loud.out.find("Address selected: (3) [SEM1]:[255]\n"), std::string::npos);
    EXPECT_NE(loud.out.find("\nAfxBeginThread(SEM1)"), std::string::npos);
    EXPECT_NE(loud.out.find("-TEST Communication passed, A"), std::string::npos) << loud.out;
    EXPECT_NE(loud.out.find(",-TEST Communication passed"), std::string::npos); // a mark per transaction
    EXPECT_EQ(FileBytes(project / "status_pct.txt"), "100");
    EXPECT_NE(FileBytes(project / "status_log.txt").find("-TEST Communication passed, A"), std::string::npos);

    // The emulator is the controller at 255 whatever bus address the command line gave.
    const Run quiet = Celmora({"-Q", "-a:SEM1/1", "test"});
    EXPECT_EQ(quiet.code, 0) << quiet.out;
    const std::size_t selected = quiet.out.find("Quiet mode selected.\n");
    ASSERT_NE(selected, std::string::npos) << quiet.out;
    const std::size_t passed = quiet.out.find("-TEST Communication passed, A");
    ASSERT_NE(passed, std::string::npos);
    EXPECT_EQ(quiet.out.substr(selected, passed - selected).find(','), std::string::npos) << quiet.out;
}

TEST_F(CommandLine, DatabaseTestSetAndSyntaxError) {
    StartSim({"--point", "ADB-5=0"});
    const Run set = Celmora({Sem(), "db_set:DB-5=42"});
    EXPECT_EQ(set.code, 0) << set.out;
    EXPECT_NE(set.out.find("Set value is 42.000, [:DB-5=42]\nPress any key to continue\n"), std::string::npos)
        << set.out;
    EXPECT_TRUE(HasWrite(Writes(), "kind=write type=7 number=4 value=42")) << sim_->Output();

    const Run holds = Celmora({Sem(), "db_test:DB-5==42"});
    EXPECT_EQ(holds.code, 0) << holds.out;
    EXPECT_NE(holds.out.find("Test is true, value is 42.000, :DB-5==42\nPress any key to continue\n"),
              std::string::npos)
        << holds.out;

    const Run fails = Celmora({Sem(), "DB_TEST:DB-5!=42"});
    EXPECT_EQ(fails.code, 1) << fails.out;
    EXPECT_NE(
        fails.out.find("Test is false, value is 42.000, [:DB-5!=42], wait=0\nPress any key to continue\n"),
        std::string::npos)
        << fails.out;

    const Run syntax = Celmora({Sem(), "db_test:XX-5>1"});
    EXPECT_EQ(syntax.code, 100) << syntax.out;
    EXPECT_NE(syntax.out.find("DB_XXX Communication passed, A"), std::string::npos);
    // The last words of the run (a sanitizer's report may follow them).
    EXPECT_NE(syntax.out.find("Press any key to continue, syntax or comm error\n"), std::string::npos)
        << syntax.out;
}

TEST_F(CommandLine, DatabaseTestsKeepTheFractionAsWritten) {
    StartSim({"--point", "ADF-1=21.25", "--point", "ADB-2=21"});
    struct Case {
        const char* expression;
        int code;
        const char* said;
    } const cases[] = {
        {"db_test:DF-1>21.5", 1, "Test is false, value is 21.250, [:DF-1>21.5], wait=0\n"},
        {"db_test:DF-1>21.2", 0, "Test is true, value is 21.250, :DF-1>21.2\n"},
        {"db_wait:DF-1>=21.9:0", 100, "Test is false, value is 21.250, [:DF-1>=21.9:0], wait=0\n"},
        {"db_test:DB-2>20.5", 100, "Press any key to continue, syntax or comm error\n"},
        {"db_wait:DB-2==21.0:0", 0, "Test is true, value is 21.000, :DB-2==21.0:0\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expression);
        const Run run = Celmora({Sem(), c.expression});
        EXPECT_EQ(run.code, c.code) << run.out;
        EXPECT_NE(run.out.find(c.said), std::string::npos) << run.out;
        if (c.code == 100) EXPECT_EQ(run.out.find("Test is true"), std::string::npos) << run.out;
    }
}

TEST_F(CommandLine, DatabaseWaitGivesUpAfterItsTimeOut) {
    StartSim({"--point", "AI-3=12"});
    const Run run = Celmora({Sem(), "db_wait:AI-3>=20:2"});
    EXPECT_EQ(run.code, 100) << run.out;
    const std::string expected = "Test is false, value is 12.000, [:AI-3>=20:2], wait=";
    std::size_t reads = 0;
    for (std::size_t at = run.out.find(expected); at != std::string::npos;
         at = run.out.find(expected, at + 1))
        ++reads;
    EXPECT_EQ(reads, 3u) << run.out; // time-out + 1 reads, one second apart
    EXPECT_NE(run.out.find(expected + "0\nPress any key to continue, syntax or comm error\n"),
              std::string::npos);
}

TEST_F(CommandLine, ControllerFirmwareOlderThan277) {
    StartSim({"--firmware", "2.70"});
    const Run run = Celmora({Sem(), "test"});
    EXPECT_EQ(run.code, 17) << run.out;
    EXPECT_NE(run.out.find(
                  "-Firmware detected is 2.70 is less than 2.77 update controller firmware check the device "
                  "is online and the project.tq8 file exists in the script directory.\n"
                  "Press any key to continue\n"),
              std::string::npos)
        << run.out;
}

TEST_F(CommandLine, NoControllerOnTheLinkIsACommunicationFailure) {
    const Run run = Celmora({project.Path(), Sem(), "save"}); // nobody listens on the emulator port
    EXPECT_EQ(run.code, 100) << run.out;
    // The frame as the run wrote it and the reply as it came, each with its CR.
    EXPECT_NE(run.out.find(
                  "-[CRS] Communication failed, >aa09cc\r NFF_NO_TQ_EMULATOR\r\nPress any key to continue\n"),
              std::string::npos)
        << run.out;
    EXPECT_NE(FileBytes(project / "status_log.txt").find("-[CRS] Communication failed"), std::string::npos);
    EXPECT_FALSE(FileExists(project / "ADB.INI"));
}

// A link that fails while the controller is identified is a communication
// failure, never an old firmware: no firmware was read. So is an answer without
// an identity, whatever passes the reply check. Only a firmware read ends 17.
struct IdentifyFailureCase {
    const char* name;
    std::vector<std::string> sim;
    const char* link; // "serial", "relay" or "emulator"
    const char* action;
    int code = 100;
};
std::ostream& operator<<(std::ostream& out, const IdentifyFailureCase& c) {
    return out << c.name;
}

class CommandLineIdentifyFailure : public CommandLine,
                                   public ::testing::WithParamInterface<IdentifyFailureCase> {};

TEST_P(CommandLineIdentifyFailure, EndsAsACommunicationFailure) {
    const IdentifyFailureCase& c = GetParam();
    StartSim(c.sim);
    PutFileBytes(project / "ADB.INI", "old\r\n");
    const std::string link = c.link;
    const std::string address = link == "serial"  ? "-a:COM1/255"
                                : link == "relay" ? "-a:127.0.0.1:" + httpPort + "/255"
                                                  : Sem();
    const Run run = Celmora({project.Path(), address, c.action});
    EXPECT_EQ(run.code, c.code) << run.out;
    const char* said = c.code == 100 ? "-[CRS] Communication failed, >aa09cc\r "
                                     : "-Firmware detected is 2.70 is less than 2.77 update controller";
    const char* unsaid = c.code == 100 ? "Firmware detected" : "Communication failed";
    EXPECT_NE(run.out.find(said), std::string::npos) << run.out;
    EXPECT_EQ(run.out.find(unsaid), std::string::npos) << run.out;
    EXPECT_NE(FileBytes(project / "status_log.txt").find(said), std::string::npos);
    EXPECT_EQ(FileBytes(project / "ADB.INI"), "old\r\n");
}

std::vector<std::string> Options(std::vector<std::string> options, const char* link) {
    if (std::string(link) == "serial") options.insert(options.begin(), "--serial");
    if (std::string(link) == "relay") options.insert(options.begin(), {"--http-port", "0"});
    return options;
}

// The save's link check takes the identify reply its retries wait for; the
// identification's four tries give up before its 2 s come.
INSTANTIATE_TEST_SUITE_P(
    TheWaysItFails, CommandLineIdentifyFailure,
    ::testing::Values(
        IdentifyFailureCase{"serial save, identify reply too slow",
                            {"--serial", "--firmware", "3.153", "--fault", "late=2000,command=09"},
                            "serial",
                            "save"},
        IdentifyFailureCase{
            "test, relay answers garbage", {"--http-port", "0", "--fault", "checksum"}, "relay", "test"},
        IdentifyFailureCase{"test, emulator answers garbage", {"--fault", "checksum"}, "emulator", "test"},
        // Answers the reply check takes that hold no identity.
        IdentifyFailureCase{"test, serial line A ahead of every reply",
                            Options({"--fault", "aline"}, "serial"), "serial", "test"},
        IdentifyFailureCase{"test, relay NUL inside the reply pair", Options({"--fault", "nul"}, "relay"),
                            "relay", "test"},
        IdentifyFailureCase{"test, relay answers [A][id] to every frame",
                            Options({"--fault", "bare"}, "relay"), "relay", "test"},
        IdentifyFailureCase{"test, relay reply pair longer than any reply",
                            Options({"--fault", "overlong300"}, "relay"), "relay", "test"},
        IdentifyFailureCase{"test, emulator answers a bare A", Options({"--fault", "bare"}, "emulator"),
                            "emulator", "test"},
        IdentifyFailureCase{"test, serial identify reply of four data bytes",
                            Options({"--fault", "short=4,command=09"}, "serial"), "serial", "test"},
        IdentifyFailureCase{"save, relay identify reply of the model text alone",
                            Options({"--fault", "short=8,command=09"}, "relay"), "relay", "save"},
        IdentifyFailureCase{"test, serial identify answered by the frame before's late reply",
                            Options({"--fault", "previous,command=09"}, "serial"), "serial", "test"},
        // A firmware actually read: still too old.
        IdentifyFailureCase{"test, serial old firmware", Options({"--firmware", "2.70"}, "serial"), "serial",
                            "test", 17},
        IdentifyFailureCase{"test, relay old firmware", Options({"--firmware", "2.70"}, "relay"), "relay",
                            "test", 17},
        IdentifyFailureCase{"test, emulator old firmware", Options({"--firmware", "2.70"}, "emulator"),
                            "emulator", "test", 17}));

std::string RegisterFile(const char* header, const std::vector<std::string>& first, const std::string& rest) {
    std::string text = std::string(header) + "\r\n";
    for (std::size_t i = 0; i < 100; ++i)
        text += (i < first.size() ? first[i] : rest) + "\r\n";
    return text + "[FIN]\r\n";
}

// An acknowledgement without data answers no read: a line "A" ahead of a read's
// reply fails that try alone, and the next try takes the reply that was on its
// way. A read that gets one at every try still fails, its file left as it was:
// a save's ten tries on the serial line end the run at the ninth failed try in a
// row. (The identify's every try spoiled: CommandLineIdentifyFailure.)
struct DatalessReplyCase {
    const char* name;
    const char* link;   // "serial" or "relay"
    const char* action; // "test" (the identify) or "save" (ADB-60's read spoiled, past the page shown)
    bool everyTry;
    int code;
    const char* said;
};
std::ostream& operator<<(std::ostream& out, const DatalessReplyCase& c) {
    return out << c.name;
}

class CommandLineDatalessReply : public CommandLine, public ::testing::WithParamInterface<DatalessReplyCase> {};

TEST_P(CommandLineDatalessReply, IsAFailedTryThatTheNextTryMends) {
    const DatalessReplyCase& c = GetParam();
    const bool save = std::string(c.action) == "save";
    const std::string spoiled = save ? "command=173B02" : "command=09"; // ADB-60's query, or the identify
    StartSim(Options({"--firmware", "3.153", "--point", "ADB-1=7", "--point", "ADB-60=9", "--fault",
                      "aline," + spoiled + (c.everyTry ? "" : ",once")},
                     c.link));
    PutFileBytes(project / "ADB.INI", "old\r\n");
    const std::string address =
        std::string(c.link) == "serial" ? "-a:COM1/255" : "-a:127.0.0.1:" + httpPort + "/255";
    const Run run = Celmora({project.Path(), address, c.action});
    EXPECT_EQ(run.code, c.code) << run.out;
    EXPECT_NE(run.out.find(c.said), std::string::npos) << run.out;
    EXPECT_EQ(run.out.find(c.code == 0 ? "Communication failed" : "finished OK"), std::string::npos) << run.out;
    std::vector<std::string> values(60, "0");
    values.front() = "7";
    values.back() = "9";
    if (save)
        EXPECT_EQ(FileBytes(project / "ADB.INI"), c.code == 0 ? RegisterFile("[INICIO ADB]", values, "0") : "old\r\n");
}

INSTANTIATE_TEST_SUITE_P(
    ReadsAndLinks, CommandLineDatalessReply,
    ::testing::Values(
        DatalessReplyCase{"serial identify, one try spoiled", "serial", "test", false, 0,
                          "-TEST Communication passed, A"},
        DatalessReplyCase{"relay identify, one try spoiled", "relay", "test", false, 0,
                          "-TEST Communication passed, A"},
        DatalessReplyCase{"serial save, one try spoiled", "serial", "save", false, 0, "-SAVE process finished OK\n"},
        DatalessReplyCase{"serial save, every try spoiled", "serial", "save", true, 24,
                          "\nCOMM error exceeded (b)\n"}));

// A board that does not know its revision ("?") makes the identification open
// the hardware revision dialog. It reads the stored byte as it opens; nobody can
// choose one in an unattended run, so it ends as cancelled (nothing written) and
// the run goes on to its own end: it never waits, whatever the main window's
// timer does meanwhile.
class CommandLineUnknownBoard : public CommandLine, public ::testing::WithParamInterface<const char*> {};

TEST_P(CommandLineUnknownBoard, TheRevisionDialogNeverWaitsForAPerson) {
    StartSim({"--firmware", "3.153", "--hardware", "?", "--log-frames"});
    PutFileBytes(project / "ADB.INI", RegisterFile("[INICIO ADB]", {"9"}, "0"));
    const Run run = Celmora({project.Path(), Sem(), GetParam()}, 60000);
    ASSERT_EQ(run.code, 0) << run.out; // -1: still running at the time limit
    EXPECT_NE(run.out.find("Dialog 261 \"Revisi\xF3n de HW\" waits for input that an unattended run cannot "
                           "give: ended with Cancel\n"),
              std::string::npos)
        << run.out;
    EXPECT_NE(sim_->Output(100).find(">FF1E6B000061"), std::string::npos) << sim_->Output(); // byte 97 read
    for (const std::string& w : Writes())
        EXPECT_EQ(w.find("table=0x6B sub=0 address=97 "), std::string::npos) << w;
}
INSTANTIATE_TEST_SUITE_P(EachAction, CommandLineUnknownBoard, ::testing::Values("test", "save", "restore"));

// A save writes the section files of the sections the folder holds, a restore
// writes the section files into the controller. Firmware 3 skips the label reload.
TEST_F(CommandLine, SaveWritesTheSectionFilesOfTheProject) {
    StartSim({"--firmware", "3.153", "--point", "ADB-1=7", "--point", "ADB-3=255", "--point", "ADI-2=1234",
              "--point", "ADF-3=2.5"});
    for (const char* name : {"ADB.INI", "ADF.INI"})
        PutFileBytes(project / name, "old\r\n");
    PutFileBytes(project / "LIMITES.INI", "kept\r\n"); // not served by the emulator: left alone

    const Run save = Celmora({project.Path(), Sem(), "-s"});
    ASSERT_EQ(save.code, 0) << save.out;
    EXPECT_NE(save.out.find("Save action is requested\n"), std::string::npos);
    EXPECT_NE(save.out.find("\n=>Loading overriding Q/A session after save...\n-SAVE process finished OK\n"),
              std::string::npos)
        << save.out;
    EXPECT_EQ(FileBytes(project / "ADB.INI"), RegisterFile("[INICIO ADB]", {"7", "0", "255"}, "0"));
    EXPECT_FALSE(FileExists(project / "ADI.INI")); // not in the folder: not saved
    EXPECT_EQ(FileBytes(project / "ADF.INI"),
              RegisterFile("[INICIO ADF]", {"0.000000", "0.000000", "2.500000"}, "0.000000"));
    EXPECT_EQ(FileBytes(project / "LIMITES.INI"), "kept\r\n");
    EXPECT_TRUE(Writes().empty()); // a save changes nothing in the controller
    // The status files: in the project folder by default.
    EXPECT_EQ(FileBytes(project / "status_pct.txt"), "100");
    EXPECT_TRUE(FileBytes(project / "status.txt").starts_with("=>")) << FileBytes(project / "status.txt");
    const std::string log = FileBytes(project / "status_log.txt");
    EXPECT_NE(log.find("-SAVE selected\r\n"), std::string::npos);
    EXPECT_NE(log.find("-SAVE process finished OK\r\n"), std::string::npos);
}

TEST_F(CommandLine, RestoreWritesTheSectionFilesIntoTheController) {
    StartSim({"--firmware", "3.153"});
    PutFileBytes(project / "status_log.txt", "earlier\r\n");
    // Restored into the controller, with the status files where -statpath: says.
    PutFileBytes(project / "ADB.INI", RegisterFile("[INICIO ADB]", {"9", "0", "255"}, "0"));
    PutFileBytes(project / "ADF.INI",
                 RegisterFile("[INICIO ADF]", {"0.000000", "0.000000", "-1.250000"}, "0.000000"));
    TempFolder status;
    const Run restore = Celmora({"restore", Sem(), "-statpath:" + status.Path(), project.Path()});
    ASSERT_EQ(restore.code, 0) << restore.out;
    EXPECT_NE(
        restore.out.find("\n-All selected sections restored to device [-OL:0]...\n-RESTORE process finished "
                         "OK\n"),
        std::string::npos)
        << restore.out;
    const auto writes = Writes();
    EXPECT_TRUE(HasWrite(writes, "kind=write type=7 number=0 value=9")) << sim_->Output();
    EXPECT_TRUE(HasWrite(writes, "kind=write type=7 number=2 value=255"));
    EXPECT_TRUE(HasWrite(writes, "kind=write type=5 number=2 value=-1.25"));
    for (const std::string& w : writes)
        EXPECT_EQ(w.find("type=6 "), std::string::npos) << w; // no ADI.INI: nothing restored
    EXPECT_EQ(FileBytes(status / "status_pct.txt"), "100");
    EXPECT_NE(FileBytes(status / "status_log.txt").find("-RESTORE process finished OK"), std::string::npos);
    EXPECT_EQ(FileBytes(project / "status_log.txt"), "earlier\r\n"); // not the status folder of this run
}

// A two-wire RS-485 adapter brings every frame back ahead of its reply. The echo
// is never the reply, not even that of a write whose checksum holds an "A"
// (">FF271479CA", ADB-21 = 121): every register is written, and when the
// controller leaves that write unanswered the restore fails.
TEST_F(CommandLine, RestoreOverALineThatEchoesItsFrames) {
    std::vector<std::string> values;
    for (int n = 1; n <= 100; ++n)
        values.push_back(std::to_string(n == 21 ? 121 : n * 7 % 256));
    PutFileBytes(project / "ADB.INI", RegisterFile("[INICIO ADB]", values, "0"));
    const std::vector<std::string> echoing = {"--firmware", "3.153", "--serial", "--serial-echo"};
    StartSim(echoing);
    ASSERT_FALSE(serialPath.empty()) << sim_->Output();
    const Run restore = Celmora({project.Path(), "-a:COM1/255", "restore"});
    ASSERT_EQ(restore.code, 0) << restore.out;
    EXPECT_NE(restore.out.find("-RESTORE process finished OK"), std::string::npos) << restore.out;
    const auto writes = Writes();
    for (int n = 0; n < 100; ++n)
        EXPECT_TRUE(HasWrite(writes, Format("kind=write type=7 number=%d value=%s", n, values[n].c_str())))
            << "ADB-" << n + 1;
    EXPECT_NE(sim_->Output().find("number=20 value=121 frame=>FF271479CA"), std::string::npos)
        << sim_->Output();

    std::vector<std::string> unanswered = echoing;
    unanswered.insert(unanswered.end(), {"--fault", "silence,prefix=>FF271479CA"});
    StartSim(unanswered);
    ASSERT_FALSE(serialPath.empty()) << sim_->Output();
    const Run failed = Celmora({project.Path(), "-a:COM1/255", "restore"});
    EXPECT_EQ(failed.code, 24) << failed.out;
    EXPECT_NE(failed.out.find("\nCOMM error exceeded (a)\n"), std::string::npos) << failed.out;
    EXPECT_EQ(failed.out.find("finished OK"), std::string::npos) << failed.out;
}

// The frame that writes `value` into ADB-n at a bus address.
std::string AdbWriteFrame(int address, int n, int value) {
    std::string frame = Format(">%02X27%02X%02Xcc\r", address, n - 1, value);
    frame.replace(frame.size() - 3, 2, Format("%02X", FrameChecksumOf(frame)));
    return frame;
}

// An adapter that echoes may also spoil the echo: a NUL or a 0xFF byte before
// it, its ">" lost, bytes added before its CR too, or it may come late, in the
// next frame's window. It is still no reply. The only "A" of five writes is the
// last character of their checksum, so that their echo reads as "A" CR after
// noise (ADB-21, 36, 48, 51 and 90; no other write ends in "A"): where only
// they come back, spoiled, or their echo comes late in the window of the write
// after them, and the controller leaves those writes unanswered or never gets
// them, the restore fails, or writes them at the next try where the controller
// then takes them; where it refuses them ("N05") the restore ends 100; and on a
// line that spoils the echo of every frame the restore writes every register.
struct SpoiledEchoCase {
    const char* line;  // --serial-echo's form for every frame; "" none
    const char* fault; // what the controller does with the five ("" takes them), and their echo
    int address;
    int code;
    const char* ending;
    bool writeAfter = false; // the fault is the write's after each of the five
    const char* retry = "";  // a second rule, for the try after the first rule's
};
std::ostream& operator<<(std::ostream& out, const SpoiledEchoCase& c) {
    return out << "line echo " << c.line << ", fault " << c.fault << " " << c.retry
               << (c.writeAfter ? " (the write after)" : "") << ", address " << c.address;
}

class CommandLineSpoiledEcho : public CommandLine, public ::testing::WithParamInterface<SpoiledEchoCase> {};

TEST_P(CommandLineSpoiledEcho, TheEchoIsNeverTheControllersAcknowledgement) {
    const SpoiledEchoCase& c = GetParam();
    const std::vector<int> endingInA = {21, 36, 48, 51, 90};
    std::vector<std::string> values;
    std::vector<std::string> sim = {"--firmware", "3.153", "--serial", "--address",
                                    std::to_string(c.address)};
    if (*c.line) sim.insert(sim.end(), {"--serial-echo", c.line});
    for (int n = 1; n <= 100; ++n) {
        const bool wanted = std::find(endingInA.begin(), endingInA.end(), n) != endingInA.end();
        const auto readsAsAcknowledgement = [&](int value) {
            const std::string frame = AdbWriteFrame(c.address, n, value);
            return frame.find_first_of("AN") == frame.size() - 2;
        };
        int value = n * 7 % 256;
        while (wanted ? !readsAsAcknowledgement(value) : AdbWriteFrame(c.address, n, value).ends_with("A\r"))
            value = (value + 1) % 256;
        values.push_back(std::to_string(value));
    }
    for (const int n : endingInA) {
        if (!*c.fault) break;
        const int faulted = c.writeAfter ? n + 1 : n;
        const std::string frame = AdbWriteFrame(c.address, faulted, std::stoi(values[faulted - 1]));
        sim.insert(sim.end(), {"--fault", Format(c.fault, frame.substr(0, frame.size() - 1).c_str())});
        if (*c.retry)
            sim.insert(sim.end(), {"--fault", Format(c.retry, frame.substr(0, frame.size() - 1).c_str())});
    }
    PutFileBytes(project / "ADB.INI", RegisterFile("[INICIO ADB]", values, "0"));
    StartSim(sim);
    ASSERT_FALSE(serialPath.empty()) << sim_->Output();
    const Run restore = Celmora({project.Path(), Format("-a:COM1/%d", c.address), "restore"});
    EXPECT_EQ(restore.code, c.code) << restore.out;
    EXPECT_NE(restore.out.find(c.ending), std::string::npos) << restore.out;
    if (c.code != 0) {
        EXPECT_EQ(restore.out.find("finished OK"), std::string::npos) << restore.out;
        return;
    }
    const auto writes = Writes();
    for (int n = 0; n < 100; ++n)
        EXPECT_TRUE(HasWrite(writes, Format("kind=write type=7 number=%d value=%s", n, values[n].c_str())))
            << "ADB-" << n + 1;
}

INSTANTIATE_TEST_SUITE_P(
    FormsAndAddresses, CommandLineSpoiledEcho,
    ::testing::Values(
        SpoiledEchoCase{"", "silence,prefix=%s,echo=nul", 255, 24, "\nCOMM error exceeded (a)\n"},
        SpoiledEchoCase{"", "silence,prefix=%s,echo=ff", 255, 24, "\nCOMM error exceeded (a)\n"},
        SpoiledEchoCase{"", "silence,prefix=%s,echo=nomark", 255, 24, "\nCOMM error exceeded (a)\n"},
        SpoiledEchoCase{"", "silence,prefix=%s,echo=nul", 5, 24, "\nCOMM error exceeded (a)\n"},
        SpoiledEchoCase{"", "nreply=05,prefix=%s,echo=clean", 255, 100,
                        "-RESTORE process finished with errors"},
        SpoiledEchoCase{"", "nreply=05,prefix=%s,echo=nul", 255, 100,
                        "-RESTORE process finished with errors"},
        SpoiledEchoCase{"nul", "", 255, 0, "-RESTORE process finished OK"},
        SpoiledEchoCase{"nomark", "", 5, 0, "-RESTORE process finished OK"},
        // Spoiled at both ends, and kept from the controller, or refused by it.
        SpoiledEchoCase{"", "lost,prefix=%s,echo=nulnul", 255, 24, "\nCOMM error exceeded (a)\n"},
        SpoiledEchoCase{"", "lost,prefix=%s,echo=nul00,once", 255, 0, "-RESTORE process finished OK"},
        SpoiledEchoCase{"", "lost,prefix=%s,echo=nomarknul,once", 5, 0, "-RESTORE process finished OK"},
        SpoiledEchoCase{"", "nreply=05,prefix=%s,echo=nul00", 255, 100,
                        "-RESTORE process finished with errors"},
        // The echo of each of the five late, in the window of the write after it.
        SpoiledEchoCase{"", "lost,prefix=%s,echo=latenul,once", 255, 0, "-RESTORE process finished OK", true},
        SpoiledEchoCase{"", "nreply=05,prefix=%s,echo=latenul", 255, 100,
                        "-RESTORE process finished with errors", true},
        SpoiledEchoCase{"", "nreply=05,prefix=%s,echo=latenomark", 5, 100,
                        "-RESTORE process finished with errors", true},
        // The write after each of the five lost at its first try, and at its
        // retry too, with the echo of the write before (not of its own first try)
        // late in the retry's window.
        SpoiledEchoCase{"", "lost,prefix=%s,once", 255, 0, "-RESTORE process finished OK", true,
                        "lost,prefix=%s,echo=priornul,once"},
        SpoiledEchoCase{"", "lost,prefix=%s,once", 5, 0, "-RESTORE process finished OK", true,
                        "lost,prefix=%s,echo=priornul,once"},
        // Every frame's echo spoiled so, the controller taking every write.
        SpoiledEchoCase{"nulnul", "", 255, 0, "-RESTORE process finished OK"},
        SpoiledEchoCase{"nomarknul", "", 5, 0, "-RESTORE process finished OK"},
        SpoiledEchoCase{"latenul", "", 255, 0, "-RESTORE process finished OK"},
        SpoiledEchoCase{"latenomark", "", 5, 0, "-RESTORE process finished OK"}));

// A line that damages echoes at random, by one or two edits anywhere (a byte
// inserted, lost or changed, a CR inserted or put in place of a byte), to a
// controller that never gets every fortieth frame (each costs the waits of a
// silence, seconds): the echo of a write it never got is no acknowledgement,
// however damaged, so the restore writes every register or fails, never
// "finished OK" with one unwritten. Every write's checksum ends in "A", so that
// most of an echo read from its last "A" on is the bare acknowledgement. The line
// damages the echo of every frame, or of the frames the controller never gets
// alone (the identification then passes). The seeds are ones whose damage a
// reader that took lines from their first "A" took for acknowledgements.
struct DamagedEchoCase {
    bool everyFrame;
    int seed;
};
std::ostream& operator<<(std::ostream& out, const DamagedEchoCase& c) {
    return out << (c.everyFrame ? "every frame's echo" : "the lost frames' echo") << ", seed " << c.seed;
}

class CommandLineDamagedEcho : public CommandLine, public ::testing::WithParamInterface<DamagedEchoCase> {};

TEST_P(CommandLineDamagedEcho, ARestoreNeverEndsWellWithARegisterUnwritten) {
    const DamagedEchoCase& c = GetParam();
    std::vector<std::string> values;
    for (int n = 1; n <= 100; ++n) {
        int value = n * 7 % 256;
        while (!AdbWriteFrame(255, n, value).ends_with("A\r"))
            value = (value + 1) % 256;
        values.push_back(std::to_string(value));
    }
    PutFileBytes(project / "ADB.INI", RegisterFile("[INICIO ADB]", values, "0"));
    const std::string random = Format("random=%d", c.seed);
    std::vector<std::string> sim = {"--firmware", "3.153", "--serial", "--fault", "lost,every=40"};
    if (c.everyFrame)
        sim.insert(sim.end(), {"--serial-echo", random});
    else
        sim.back() += ",echo=" + random;
    StartSim(sim);
    ASSERT_FALSE(serialPath.empty()) << sim_->Output();
    const Run restore = Celmora({project.Path(), "-a:COM1/255", "restore"});
    if (restore.code != 0) {
        EXPECT_EQ(restore.out.find("finished OK"), std::string::npos) << restore.out;
        return;
    }
    const auto writes = Writes();
    for (int n = 0; n < static_cast<int>(values.size()); ++n)
        EXPECT_TRUE(HasWrite(writes, Format("kind=write type=7 number=%d value=%s", n, values[n].c_str())))
            << "ADB-" << n + 1 << " unwritten, yet:\n" << restore.out;
}

INSTANTIATE_TEST_SUITE_P(Seeds, CommandLineDamagedEcho,
                         ::testing::Values(DamagedEchoCase{true, 4}, DamagedEchoCase{true, 6},
                                           DamagedEchoCase{true, 10}, DamagedEchoCase{false, 4},
                                           DamagedEchoCase{false, 7}, DamagedEchoCase{false, 9}));

// A line longer than any reply is noise: a read that gets one (every 25th frame
// here, a 10 KB line whose first 254 characters pass the reply check) is tried
// again, and the save holds the values the controller has.
TEST_F(CommandLine, ASaveWhoseReadsGetLinesTooLongForAReplySavesTheRightValues) {
    StartSim({"--firmware", "3.153", "--serial", "--point", "ADB-1=7", "--point", "ADB-3=255", "--fault",
              "overlong,every=25"});
    ASSERT_FALSE(serialPath.empty()) << sim_->Output();
    PutFileBytes(project / "ADB.INI", "old\r\n");
    const Run save = Celmora({project.Path(), "-a:COM1/255", "save"});
    EXPECT_EQ(save.code, 0) << save.out;
    EXPECT_EQ(FileBytes(project / "ADB.INI"), RegisterFile("[INICIO ADB]", {"7", "0", "255"}, "0"));
}

// A value read answered with a line of a length no such read has, whose
// checksum fits (every 4th frame: a line run on to 253 or 254 characters, or cut
// to one data byte), is tried again, and the save holds the values the
// controller has.
TEST_F(CommandLine, ASaveWhoseReadsGetRepliesOfTheWrongLengthSavesTheRightValues) {
    for (const char* fault : {"long=253,every=4", "long=254,every=4", "short=1,every=4"}) {
        SCOPED_TRACE(fault);
        StartSim({"--firmware", "3.153", "--serial", "--point", "ADB-1=7", "--point", "ADB-3=255", "--fault",
                  fault});
        ASSERT_FALSE(serialPath.empty()) << sim_->Output();
        PutFileBytes(project / "ADB.INI", "old\r\n");
        const Run save = Celmora({project.Path(), "-a:COM1/255", "save"});
        EXPECT_EQ(save.code, 0) << save.out;
        EXPECT_EQ(FileBytes(project / "ADB.INI"), RegisterFile("[INICIO ADB]", {"7", "0", "255"}, "0"));
    }
}

// A section that failed is named and the run fails, never reported as saved. On a
// full disk every file keeps what it held: the section files, "status.txt" and
// "status_pct.txt" (each rewritten whole or not at all) and the appended
// "status_log.txt".
TEST_F(CommandLine, SaveOnAFullDiskNamesWhatItCouldNotSaveAndKeepsEveryFile) {
    StartSim({"--firmware", "3.153"});
    PutFileBytes(project / "ADB.INI", "old\r\n");
    PutFileBytes(project / "LABELS.INI", "x\r\n");
    PutFileBytes(project / "status.txt", "=>earlier\r\n");
    PutFileBytes(project / "status_pct.txt", "42");
    PutFileBytes(project / "status_log.txt", "earlier\r\n");
    const Run run = Celmora({project.Path(), Sem(), "save"}, 90000, kFullDisk);
    EXPECT_EQ(run.code, 100) << run.out;
    EXPECT_NE(run.out.find("\n=>Not saved: ADB.INI (EEPROM byte (8 bit) ADB-1..100): "), std::string::npos)
        << run.out;
    EXPECT_NE(run.out.find("\n=>Not saved: LABELS.INI (Label tags LABEL-1.200): "), std::string::npos)
        << run.out;
    EXPECT_NE(run.out.find("-SAVE process finished with errors\n"), std::string::npos);
    EXPECT_EQ(run.out.find("finished OK"), std::string::npos);
    EXPECT_EQ(FileBytes(project / "LABELS.INI"), "x\r\n");
    EXPECT_EQ(FileBytes(project / "ADB.INI"), "old\r\n"); // the earlier file is kept
    EXPECT_EQ(FileBytes(project / "status.txt"), "=>earlier\r\n");
    EXPECT_EQ(FileBytes(project / "status_pct.txt"), "42");
    EXPECT_EQ(FileBytes(project / "status_log.txt"), "earlier\r\n");
    std::vector<std::string> left;
    for (const auto& entry : std::filesystem::directory_iterator(project.Path()))
        left.push_back(entry.path().filename().string());
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"ADB.INI", "LABELS.INI", "project.TQ8", "status.txt",
                                              "status_log.txt", "status_pct.txt"}))
        << "no temporary is left behind";
}

// Project and status folders are often shared: a link planted where a file is
// written, or at the name a temporary once had, never carries the write elsewhere.
TEST_F(CommandLine, PlantedLinksNeverCarryAWriteElsewhere) {
    StartSim({"--firmware", "3.153", "--point", "ADB-1=7"});
    TempFolder elsewhere;
    for (const char* victim : {"a", "b", "c"})
        PutFileBytes(elsewhere / victim, "precious\r\n");
    PutFileBytes(project / "ADB.INI", "old\r\n");
    std::filesystem::create_symlink(elsewhere / "a", project / "ADB.INI.tmp");
    std::filesystem::create_symlink(elsewhere / "b", project / "status.txt");
    std::filesystem::create_symlink(elsewhere / "c", project / "status_log.txt");
    const Run run = Celmora({project.Path(), Sem(), "save"});
    EXPECT_EQ(run.code, 0) << run.out;
    for (const char* victim : {"a", "b", "c"})
        EXPECT_EQ(FileBytes(elsewhere / victim), "precious\r\n") << victim;
    EXPECT_EQ(FileBytes(project / "ADB.INI"), RegisterFile("[INICIO ADB]", {"7"}, "0"));
    EXPECT_FALSE(std::filesystem::is_symlink(project / "status.txt"));
    EXPECT_TRUE(FileBytes(project / "status.txt").starts_with("=>")) << FileBytes(project / "status.txt");
    // The log is only ever appended: a link in its place is not followed, and the
    // fallback folder says where the log could not go.
    EXPECT_TRUE(std::filesystem::is_symlink(project / "status_log.txt"));
    EXPECT_NE(FileBytes(home / "TQ8/status_log.txt").find("WRONG PATH IN COMMAND LINE: " + project.Path()),
              std::string::npos);
}

// A line longer than the reader's buffer, or lines that end in CR alone: the file
// is refused whole before its first write, the line or the reason named.
TEST_F(CommandLine, RestoreRefusesLinesItCannotReadWhole) {
    StartSim({"--firmware", "3.153"});
    PutFileBytes(project / "ADB.INI",
                 "[INICIO ADB]\r\n7\r\n" + std::string(300, ' ') + "9\r\n5\r\n[FIN]\r\n");
    const Run longLine = Celmora({project.Path(), Sem(), "restore"});
    EXPECT_EQ(longLine.code, 23) << longLine.out;
    EXPECT_NE(longLine.out.find("=>FILE REFUSED, NOTHING WRITTEN FROM IT: [" + (project / "ADB.INI") +
                                "]\nline 3: the line is too long or holds a CR or a NUL\n"),
              std::string::npos)
        << longLine.out;
    EXPECT_EQ(longLine.out.find("finished OK"), std::string::npos);
    const std::size_t before = Writes().size();
    for (const std::string& w : Writes())
        EXPECT_EQ(w.find("type=7 "), std::string::npos) << w;

    PutFileBytes(project / "ADB.INI", "[INICIO ADB]\r7\r9\r5\r[FIN]\r");
    const Run crOnly = Celmora({project.Path(), Sem(), "restore"});
    EXPECT_EQ(crOnly.code, 23) << crOnly.out;
    EXPECT_NE(crOnly.out.find("=>FILE REFUSED, NOTHING WRITTEN FROM IT: [" + (project / "ADB.INI") + "]\n" +
                              (project / "ADB.INI") + " is not valid: its lines end in CR alone\n"),
              std::string::npos)
        << crOnly.out;
    EXPECT_EQ(Writes().size(), before) << sim_->Output();
}

// A limit record the limits dialog's fields refuse (a start or end outside 1..255)
// is named and not written; a minimum or maximum that is no finite number is what
// a save writes of such a limit, and is written as it stands.
TEST_F(CommandLine, RestoreNamesLimitRecordsTheDialogRefuses) {
    StartSim({"--firmware", "3.153", "--serial"});
    ASSERT_FALSE(serialPath.empty()) << sim_->Output();
    const std::vector<std::vector<std::string>> records = {
        {"3", "5", "10", "2", "1.000000", "9.000000"}, // valid
        {"1", "5", "999", "0", "0.000000", "0.000000"},
        {"1", "5", "4", "3", "nan", "1.000000"},
        {"2", "5", "4", "3", "0.000000", "inf"},
        {"1", "6", "8", "1", "-2.500000", "0.000000"}, // valid
    };
    std::string text = "[LIMITES MINIMO/MAXIMO]\r\n";
    for (std::size_t r = 0; r < records.size(); ++r) {
        text += Format("[LIMITE %zu]\r\n", r + 1);
        for (const std::string& line : records[r])
            text += line + "\r\n";
    }
    PutFileBytes(project / "LIMITES.INI", text + "[FIN]\r\n");
    const Run run = Celmora({project.Path(), "-a:COM1/255", "restore"});
    EXPECT_EQ(run.code, 100) << run.out;
    EXPECT_NE(run.out.find("=>Not restored: LIMITES.INI (Limits, minimum and maximum): not written: LIMITE 2 "
                           "(start 0, end 999)\n"),
              std::string::npos)
        << run.out;
    EXPECT_EQ(run.out.find("finished OK"), std::string::npos);
    std::vector<int> written;
    for (const std::string& w : Writes()) {
        std::smatch match;
        if (std::regex_search(w, match, std::regex(R"(kind=table table=0x6F sub=14 address=(\d+))")))
            written.push_back(std::stoi(match[1].str()));
    }
    EXPECT_EQ(written, (std::vector<int>{0, 2, 3, 4})) << sim_->Output();
}

// "REMOTE_IP.INI" with socket 1 (Modbus-TCP, 10.0.0.1:502) and points 1 (on it) and 2.
std::string TwoIpClientPoints() {
    std::string file = "[IP_SOCKETS]\r\n1 6 167772161 502 5 1 0 0\r\n";
    for (int n = 2; n <= 20; ++n)
        file += Format("%d 0 0 0 20 1 0 0\r\n", n);
    return file + "2 [List of IP remote points]\r\n1 2 1 3 40 1 0 6 3\r\n2 0 1 0 1 0 0 0 0\r\n[END]\r\n";
}

// The gateway's IP client points restore from "REMOTE_IP.INI" without anybody
// to press "Restore from disk": its sockets and points reach the gateway.
TEST_F(CommandLine, RestoreOfTheIpClientPointsAsksNobody) {
    StartSim({"--http-port", "0"});
    ASSERT_FALSE(httpPort.empty()) << sim_->Output();
    PutFileBytes(project / "REMOTE_IP.INI", TwoIpClientPoints());

    const Run run = Celmora({project.Path(), "-a:ET/127.0.0.1:" + httpPort + "/254", "restore"}, 180000);
    EXPECT_EQ(run.code, 0) << run.out;
    std::vector<std::string> sockets, points;
    const std::string& out = sim_->Output(100);
    for (std::size_t at = out.find("write gateway "); at != std::string::npos; at = out.find("write gateway ", at + 1)) {
        const std::string w = out.substr(at, out.find('\n', at) - at);
        if (w.find("table=0xE6 ") != std::string::npos) sockets.push_back(w);
        if (w.find("table=0xE8 ") != std::string::npos) points.push_back(w);
    }
    ASSERT_EQ(sockets.size(), 20u) << out;
    EXPECT_NE(sockets[0].find("2EE600000006" "01F6" "0A000001" "05" "01" "00" "0000"), std::string::npos) << sockets[0];
    ASSERT_EQ(points.size(), 2u) << out;
    EXPECT_NE(points[0].find("2EE8000000" "00" "06" "03" "01" "0027" "06" "03" "02"), std::string::npos) << points[0];
    EXPECT_NE(points[1].find("2EE801" "00000000000000000000" "02"), std::string::npos) << points[1];
}

// The gateway refuses point 2's write: the run names that point and ends 100.
TEST_F(CommandLine, ARestoreNamesTheIpClientPointTheGatewayRefused) {
    StartSim({"--http-port", "0", "--fault", "nreply=05,command=2EE801"});
    ASSERT_FALSE(httpPort.empty()) << sim_->Output();
    PutFileBytes(project / "REMOTE_IP.INI", TwoIpClientPoints());
    const Run run = Celmora({project.Path(), "-a:ET/127.0.0.1:" + httpPort + "/254", "restore"}, 180000);
    EXPECT_EQ(run.code, 100) << run.out;
    const std::size_t at = run.out.find("\n=>Not restored: REMOTE_IP.INI (");
    ASSERT_NE(at, std::string::npos) << run.out;
    const std::string line = run.out.substr(at + 1, run.out.find('\n', at + 1) - at - 1);
    EXPECT_NE(line.find("): not written: point 2"), std::string::npos) << line;
}

// The gateway's own remote-point database restores from "REMOTE_GTW7.INI" with
// nobody to press "Restore from disk": each record reaches the point of its place
// in the file, in its short or long form, and the dialog closes by itself.
TEST_F(CommandLine, RestoreOfTheGatewayDatabaseAsksNobody) {
    StartSim({"--http-port", "0"});
    ASSERT_FALSE(httpPort.empty()) << sim_->Output();
    PutFileBytes(project / "REMOTE_GTW7.INI",
                 "[REMOTE_GTW7]\r\nm_com1Min=1\r\nm_com1Max=2\r\nm_com2Min=1001\r\nm_com2Max=1002\r\n"
                 "[REMOTE_GTW7-COM1]\r\nRemote-1\r\n12\r\n1\r\n65537\r\nRemote-2\r\n0\r\n0\r\n1\r\n"
                 "[REMOTE_GTW7-COM2]\r\nRemote-1001\r\n9\r\n3\r\n40001\r\nRemote-1002\r\n0\r\n0\r\n1\r\n"
                 "[END]\r\n");

    const Run run = Celmora({project.Path(), "-a:ET/127.0.0.1:" + httpPort + "/254", "restore"}, 180000);
    EXPECT_EQ(run.code, 0) << run.out;
    EXPECT_EQ(run.out.find("Not restored"), std::string::npos) << run.out;
    std::vector<std::string> records;
    const std::string& out = sim_->Output(100);
    for (std::size_t at = out.find("write gateway "); at != std::string::npos; at = out.find("write gateway ", at + 1)) {
        const std::string w = out.substr(at, out.find('\n', at) - at);
        if (w.find("2E6F04") != std::string::npos) records.push_back(w);
    }
    ASSERT_EQ(records.size(), 4u) << out;
    EXPECT_NE(records[0].find("2E6F04" "0000" "0C" "81" "0000" "01" "FE"), std::string::npos) << records[0];
    EXPECT_NE(records[1].find("2E6F04" "0001" "00" "00" "0000"), std::string::npos) << records[1];
    EXPECT_NE(records[2].find("2E6F04" "03E8" "09" "03" "9C40"), std::string::npos) << records[2];
    EXPECT_NE(records[3].find("2E6F04" "03E9" "00" "00" "0000"), std::string::npos) << records[3];
}

// A gateway database file a restore refuses writes nothing, not even the ranges
// the dialog's opening writes back: a record short of its port's range, a record
// more than it, and a NUL in the header end the run with 23 and the line.
TEST_F(CommandLine, ARefusedGatewayDatabaseFileWritesNothing) {
    StartSim({"--http-port", "0"});
    ASSERT_FALSE(httpPort.empty()) << sim_->Output();
    const std::string head = "[REMOTE_GTW7]\r\nm_com1Min=1\r\nm_com1Max=2\r\nm_com2Min=1001\r\nm_com2Max=1002\r\n"
                             "[REMOTE_GTW7-COM1]\r\nRemote-1\r\n12\r\n1\r\n7\r\n";
    const std::string com2 = "[REMOTE_GTW7-COM2]\r\nRemote-1001\r\n9\r\n3\r\n1\r\nRemote-1002\r\n0\r\n0\r\n1\r\n";
    struct Case {
        std::string file;
        const char* reason;
    } const cases[] = {
        {head + com2 + "[END]\r\n", "line 11: no record of the port's range where one belongs"},
        {std::string(head).insert(1, 1, '\0') + "Remote-2\r\n0\r\n0\r\n1\r\n" + com2 + "[END]\r\n",
         "line 1: the line is too long or holds a CR or a NUL"},
        {head + "Remote-2\r\n0\r\n0\r\n1\r\n" + com2 + "Remote-1003\r\n0\r\n0\r\n1\r\n[END]\r\n",
         "line 24: \"[END]\" is missing after the last record"},
    };
    const std::string path = project / "REMOTE_GTW7.INI";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        PutFileBytes(path, c.file);
        const Run run = Celmora({project.Path(), "-a:ET/127.0.0.1:" + httpPort + "/254", "restore"}, 180000);
        EXPECT_EQ(run.code, 23) << run.out;
        EXPECT_NE(run.out.find("=>FILE REFUSED, NOTHING WRITTEN FROM IT: [" + path + "]\n" + c.reason + "\n"),
                  std::string::npos)
            << run.out;
        EXPECT_EQ(sim_->Output(100).find("write gateway "), std::string::npos) << sim_->Output();
    }
}

// A socket line of "REMOTE_IP.INI" the reader cannot take whole (a line too long,
// one number, a NUL byte), or a NUL in its header, refuses the file before its
// first write, the line named.
TEST_F(CommandLine, AnIpClientFileWithASocketLineItCannotTakeWritesNothing) {
    StartSim({"--http-port", "0"});
    ASSERT_FALSE(httpPort.empty()) << sim_->Output();
    const auto file = [](const std::string& socket3) {
        std::string text = "[IP_SOCKETS]\r\n";
        for (int n = 1; n <= 20; ++n)
            text += (n == 3 ? socket3 : Format("%d 0 0 0 20 1 0 0", n)) + "\r\n";
        return text + "1 [List of IP remote points]\r\n1 2 1 3 40 1 0 0 0\r\n[END]\r\n";
    };
    std::string nul = "3 0 0 0 20 1 0 0";
    nul[9] = '\0';
    std::string nulHeader = file("3 0 0 0 20 1 0 0");
    nulHeader.insert(1, 1, '\0');
    struct Case {
        std::string file;
        const char* reason;
    } const cases[] = {
        {file("3 0 0 0 20 1 0 0 " + std::string(282, ' ') + "7"), "line 4: the line is too long or holds a CR or a NUL"},
        {file("99999"), "line 4: socket 3 is no eight numbers its fields take"},
        {file(nul), "line 4: the line is too long or holds a CR or a NUL"},
        {nulHeader, "line 1: the line is too long or holds a CR or a NUL"},
    };
    const std::string path = project / "REMOTE_IP.INI";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        PutFileBytes(path, c.file);
        const Run run = Celmora({project.Path(), "-a:ET/127.0.0.1:" + httpPort + "/254", "restore"}, 180000);
        EXPECT_EQ(run.code, 23) << run.out;
        EXPECT_NE(run.out.find("=>FILE REFUSED, NOTHING WRITTEN FROM IT: [" + path + "]\n" + c.reason + "\n"),
                  std::string::npos)
            << run.out;
        EXPECT_EQ(sim_->Output(100).find("write gateway "), std::string::npos) << sim_->Output();
    }
}

// "REMOTE.INI" with RMT-2 at bus address 255, which no address field takes, and
// RMT-3 at address 5, AI-4: the restore passes RMT-2 over and names it, writes
// RMT-1 and RMT-3, and ends saying that REMOTE.INI was not wholly restored.
TEST_F(CommandLine, ARestorePassesOverAPointItsFieldsRefuseAndWritesTheOthers) {
    StartSim({"--serial"});
    ASSERT_FALSE(serialPath.empty()) << sim_->Output();
    PutFileBytes(project / "REMOTE.INI",
                 "[INICIO REMOTOS]\r\n[REMOTO 001]\r\n12\r\n1\r\n7\r\n"
                 "[REMOTO 002]\r\n255\r\n1\r\n4\r\n[REMOTO 003]\r\n5\r\n1\r\n4\r\n[FIN]\r\n");
    const Run restore = Celmora({project.Path(), "-a:COM1/255", "restore"}, 120000);
    EXPECT_EQ(restore.code, 100) << restore.out;
    EXPECT_NE(restore.out.find("\n=>Not restored: REMOTE.INI (Remote points RMT-1..50 (Optomux)): not "
                               "written: RMT-2 (address 255)\n"),
              std::string::npos)
        << restore.out;
    std::vector<std::string> mappings;
    for (const std::string& w : Writes())
        if (w.find(" table=0x6F sub=4 ") != std::string::npos)
            mappings.push_back(w.substr(w.find("address=")));
    EXPECT_EQ(mappings, (std::vector<std::string>{"address=0 frame=>FF2E6F0400000C0106DD",
                                                  "address=2 frame=>FF2E6F040002050103CE"}))
        << "RMT-1 (12, AI, 7) and RMT-3 (5, AI, 4); nothing for RMT-2";
}

// A section file that is there but cannot be opened (a link loop, a link through
// a file, no permission) is no missing section: the restore ends with 23 and the
// reason, nothing written. Only "no such file" means the section is left out.
enum class Unopenable { LinkLoop, NotADirectory, NoPermission };
struct UnopenableCase {
    const char* file;
    bool gateway; // the gateway's own database over the relay, else the controller on the serial line
    Unopenable kind;
};

class UnopenableSectionFile : public CommandLine, public ::testing::WithParamInterface<UnopenableCase> {};

TEST_P(UnopenableSectionFile, EndsTheRestoreWith23AndTheReason) {
    const UnopenableCase& c = GetParam();
    const std::string path = project / c.file;
    int error = 0;
    switch (c.kind) {
    case Unopenable::LinkLoop:
        std::filesystem::create_symlink(c.file, path);
        error = ELOOP;
        break;
    case Unopenable::NotADirectory:
        PutFileBytes(project / "plain", "x\r\n");
        std::filesystem::create_symlink("plain/inside", path);
        error = ENOTDIR;
        break;
    case Unopenable::NoPermission:
        if (::geteuid() == 0) GTEST_SKIP() << "no permission stops no one running as root";
        PutFileBytes(path, "[ANY]\r\n[FIN]\r\n[END]\r\n");
        ASSERT_EQ(::chmod(path.c_str(), 0), 0);
        error = EACCES;
        break;
    }
    StartSim(c.gateway ? std::vector<std::string>{"--http-port", "0"} : std::vector<std::string>{"--serial"});
    const std::string address = c.gateway ? "-a:ET/127.0.0.1:" + httpPort + "/254" : "-a:COM1/255";
    const Run run = Celmora({project.Path(), address, "restore"}, 180000);
    EXPECT_EQ(run.code, 23) << run.out;
    EXPECT_NE(run.out.find("=>ERROR OPENING FILE: [" + path + "]\ncannot open " + path + ": " + std::strerror(error) +
                           "\n"),
              std::string::npos)
        << run.out;
    EXPECT_EQ(run.out.find("finished OK"), std::string::npos) << run.out;
    const std::string& sim = sim_->Output(100);
    EXPECT_EQ(sim.find("write bridge "), std::string::npos) << sim;
    EXPECT_EQ(sim.find("write gateway "), std::string::npos) << sim;
}

std::vector<UnopenableCase> UnopenableCases() {
    std::vector<UnopenableCase> cases;
    for (const auto& [file, gateway] : {std::pair{"HOR_ILUM.INI", false}, std::pair{"LABELS.INI", false},
                                        std::pair{"TQ8_SYS.INI", false}, std::pair{"REMOTE_GTW7.INI", true},
                                        std::pair{"REMOTE_IP.INI", true}})
        for (Unopenable kind : {Unopenable::LinkLoop, Unopenable::NotADirectory, Unopenable::NoPermission})
            cases.push_back({file, gateway, kind});
    return cases;
}

std::string UnopenableCaseName(const ::testing::TestParamInfo<UnopenableCase>& info) {
    static const char* const kKinds[] = {"LinkLoop", "NotADirectory", "NoPermission"};
    std::string name = info.param.file;
    name = name.substr(0, name.find('.'));
    name.erase(std::remove(name.begin(), name.end(), '_'), name.end());
    return name + kKinds[static_cast<int>(info.param.kind)];
}

INSTANTIATE_TEST_SUITE_P(Sections, UnopenableSectionFile, ::testing::ValuesIn(UnopenableCases()), UnopenableCaseName);

// The gateway's MSTP diagnostic at its own database, over the relay: one poll,
// then the report written whole by the next, and the run ends.
TEST_F(CommandLine, MstpDiagnosticWritesTheGatewaysReport) {
    StartSim({"--http-port", "0"});
    ASSERT_FALSE(httpPort.empty()) << sim_->Output();
    TempFolder status;
    const Run run = Celmora({project.Path(), "-a:ET/127.0.0.1:" + httpPort + "/254", "-GTW7_MSTP_DIAG",
                             "-statpath:" + status.Path()},
                            120000);
    EXPECT_EQ(run.code, 0) << run.out;
    EXPECT_NE(run.out.find("Generate diagnostic file for MSTP in GTW7->COM1:\n"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("\n=>[" + project.Path() + "] \n=>Generating diagnostics for MSTP...\n"),
              std::string::npos)
        << run.out;
    EXPECT_TRUE(run.out.ends_with("\n-GTW7_MSTP_DIAG process finished OK\nPress any key to continue\n")) << run.out;
    EXPECT_EQ(FileBytes(status / "status.txt"), "=>Generating diagnostics for MSTP...\r\n");
    EXPECT_NE(FileBytes(status / "status_log.txt").find("-GTW7_MSTP_DIAG process finished OK"), std::string::npos);
    const std::string report = FileBytes(project / "GTW7_MSTP_DIAGNOSTIC.TXT");
    const std::string rule(63, '-');
    EXPECT_TRUE(report.starts_with(rule + "\r\n  Map of online MAC addresses (nodes) in the MSTP bus, v3.17.0 \r\n"))
        << report;
    for (const char* part : {"  MSTP nodes diagnosed in the MAC address range of 0 to 127\r\n",
                             " 1/ 1,    [  0],", " <== This GTW7\r\n",
                             "  MSTP information on COM1 v3.17.0.5/Nov/2024\r\n",
                             "  COM1 tunneling and bridging diagnostics\r\n",
                             "  COM2 tunneling and bridging diagnostics\r\n", " SPI.TQ bridging diagnostics\r\n"})
        EXPECT_NE(report.find(part), std::string::npos) << part << "\n" << report;
    EXPECT_TRUE(report.ends_with("    0 \t Query no-master-error counter  \r\n")) << report;
}

// A poll the gateway does not answer whole, or a report that cannot be put in
// place, ends the run with 25 and leaves no report.
TEST_F(CommandLine, MstpDiagnosticEndsWith25WithoutItsReport) {
    // The SPI counters are read by the report's poll only; the first run takes the fault.
    StartSim({"--http-port", "0", "--fault", "nreply=10,command=1E6F6E,once"});
    ASSERT_FALSE(httpPort.empty()) << sim_->Output();
    const std::string address = "-a:ET/127.0.0.1:" + httpPort + "/254";
    TempFolder status;
    const Run unread =
        Celmora({project.Path(), address, "-GTW7_MSTP_DIAG", "-statpath:" + status.Path()}, 120000);
    EXPECT_EQ(unread.code, 25) << unread.out;
    EXPECT_TRUE(unread.out.ends_with("Error reading from device\nPress any key to continue\n")) << unread.out;
    EXPECT_NE(FileBytes(status / "status_log.txt").find("Error reading from device"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(project / "GTW7_MSTP_DIAGNOSTIC.TXT"));

    // A folder in the report's place: nothing can be written there, whoever runs the test.
    std::filesystem::create_directory(project / "GTW7_MSTP_DIAGNOSTIC.TXT");
    const Run unwritable =
        Celmora({project.Path(), address, "-GTW7_MSTP_DIAG", "-statpath:" + status.Path()}, 120000);
    EXPECT_EQ(unwritable.code, 25) << unwritable.out;
    EXPECT_TRUE(unwritable.out.ends_with("Error writing to disc\nPress any key to continue\n"))
        << unwritable.out;
    EXPECT_NE(FileBytes(status / "status_log.txt").find("Error writing to disc"), std::string::npos);
    EXPECT_TRUE(std::filesystem::is_directory(project / "GTW7_MSTP_DIAGNOSTIC.TXT"));
    std::size_t files = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(project.Path()))
        ++files;
    EXPECT_EQ(files, 2u) << "project.TQ8 and the folder: no temporary left";
}

// The expanded remote points restore only the records within the counts the
// compiler wrote into their headers, the NVRAM's last points as markers.
TEST_F(CommandLine, RestoreOfTheExpandedPointsKeepsToTheCompilersCounts) {
    StartSim({"--firmware", "2.790", "--serial", "--dual-core", "--memories", "65"});
    ASSERT_FALSE(serialPath.empty()) << sim_->Output();
    std::string dualCore = "[START DUAL CORE REMOTES_EXPANDED] > 3, 2 // active RMT_X, RMT_X_RF\r\n";
    for (int n = 51; n <= 255; ++n)
        dualCore += Format("[RMT-%03d]\r\n20\r\n%d\r\n%d\r\n", n, n <= 54 ? 0 : 5, n - 50);
    for (int n = 41; n <= 255; ++n)
        dualCore += Format("[RES_FLT-%03d]\r\n21\r\n%d\r\n%d\r\n", n, n <= 44 ? 0 : 6, n - 40);
    PutFileBytes(project / "REMOTE_DUAL_CORE.INI", dualCore + "[FIN]\r\n");
    std::string nvram = "[START NVRAM REMOTES_EXPANDED] > 10, 4 // active RMT_X, RMT_X_RF\r\n";
    for (const char* kind : {"RMT", "RES_FLT"})
        for (int n = 51; n <= 255; ++n)
            nvram += Format("[%s-%03d]\r\n22\r\n5\r\n%d\r\n", kind, n, n - 50);
    PutFileBytes(project / "REMOTE_EXPANDIDOS.INI", nvram + "[FIN]\r\n");

    const Run run = Celmora({project.Path(), "-a:COM1/255", "restore"}, 180000);
    EXPECT_EQ(run.code, 0) << run.out;
    std::map<int, std::vector<int>> written; // bank: record addresses
    for (const std::string& w : Writes()) {
        std::smatch match;
        if (std::regex_search(w, match, std::regex(R"(kind=table table=0x71 sub=([34]) address=(\d+))")))
            written[std::stoi(match[1].str())].push_back(std::stoi(match[2].str()));
    }
    ASSERT_EQ(written[3].size(), 12u + 22u) << sim_->Output();
    EXPECT_EQ(written[3][11], 30044) << "RMT-62";
    EXPECT_EQ(written[3].back(), 31084) << "RES_FLT-62";
    ASSERT_EQ(written[4].size(), 11u + 11u);
    EXPECT_EQ(written[4][10], 4 * 61 - 194) << "RMT-61";
    EXPECT_EQ(written[4].back(), 4 * 61 + 806) << "RES_FLT-61";
    const std::vector<std::string> writes = Writes();
    EXPECT_TRUE(std::any_of(writes.begin(), writes.end(), [](const std::string& w) {
        return w.find("2E710400320400000000") != std::string::npos;
    })) << "RMT-61 ends the polled range: NULL at address 0";
}

// The compiler's counts are read before the first record and hold whatever a
// record its fields refuse held. NVRAM "> 3, 2" whose RMT-54 is "0 0 300": RMT-54
// and RES_FLT-53 are written as the last points to poll, eight records in all,
// and the run ends 0. Dual core "> 3, 2" whose RMT-51 has a type, which the points
// kept for slaves refuse: RMT-51 is named, RMT-52..62 and RES_FLT-41..62 written.
TEST_F(CommandLine, ARefusedExpandedPointTakesNeitherTheCountsNorTheMarkersWithIt) {
    StartSim({"--firmware", "2.790", "--serial", "--dual-core", "--memories", "65"});
    ASSERT_FALSE(serialPath.empty()) << sim_->Output();
    const auto bankWrites = [this](int bank) {
        std::vector<std::string> found;
        for (const std::string& w : Writes())
            if (w.find(Format("kind=table table=0x71 sub=%d ", bank)) != std::string::npos) found.push_back(w);
        return found;
    };
    std::string nvram = "[START NVRAM REMOTES_EXPANDED] > 3, 2 // active RMT_X, RMT_X_RF\r\n";
    for (const char* kind : {"RMT", "RES_FLT"})
        for (int n = 51; n <= 255; ++n)
            nvram += kind[1] == 'M' && n == 54 ? "[RMT-054]\r\n0\r\n0\r\n300\r\n"
                                               : Format("[%s-%03d]\r\n7\r\n1\r\n%d\r\n", kind, n, n - 50);
    PutFileBytes(project / "REMOTE_EXPANDIDOS.INI", nvram + "[FIN]\r\n");
    const Run nvramRun = Celmora({project.Path(), "-a:COM1/255", "restore"}, 180000);
    EXPECT_EQ(nvramRun.code, 0) << nvramRun.out;
    const std::vector<std::string> nvramWrites = bankWrites(4);
    EXPECT_EQ(nvramWrites.size(), 8u) << sim_->Output();
    // RMT-54's record at 22 and RES_FLT-53's at 1018: NULL at address 0.
    for (const char* last : {"2E7104001604" "00000000", "2E710403FA04" "00000000"})
        EXPECT_TRUE(std::any_of(nvramWrites.begin(), nvramWrites.end(),
                                [&](const std::string& w) { return w.find(last) != std::string::npos; }))
            << last;
    std::filesystem::remove(project / "REMOTE_EXPANDIDOS.INI");

    std::string dualCore = "[START DUAL CORE REMOTES_EXPANDED] > 3, 2 // active RMT_X, RMT_X_RF\r\n";
    for (int n = 51; n <= 255; ++n)
        dualCore += Format("[RMT-%03d]\r\n20\r\n%d\r\n%d\r\n", n, n == 51 || n > 54 ? 5 : 0, n - 50);
    for (int n = 41; n <= 255; ++n)
        dualCore += Format("[RES_FLT-%03d]\r\n21\r\n%d\r\n%d\r\n", n, n <= 44 ? 0 : 6, n - 40);
    PutFileBytes(project / "REMOTE_DUAL_CORE.INI", dualCore + "[FIN]\r\n");
    const Run dualCoreRun = Celmora({project.Path(), "-a:COM1/255", "restore"}, 180000);
    EXPECT_EQ(dualCoreRun.code, 100) << dualCoreRun.out;
    EXPECT_NE(dualCoreRun.out.find("not written: RMT-51 (kept for slaves)"), std::string::npos) << dualCoreRun.out;
    EXPECT_EQ(bankWrites(3).size(), 11u + 22u) << sim_->Output();
}

// The dual-core and NVRAM points as the compiler's counts restore them (RMT-51..60
// and RES_FLT-41..60; RMT-51..54 and RES_FLT-51..54 with the last as markers),
// then saved by "-all" byte for byte as the dialogs save them: a record never
// written reads as nothing mapped (dual core address 0 as it is held, NVRAM a
// marker). clearedFrom: the first point saved as never written, 0 for the
// restored file.
std::string DualCoreSection(const std::string& header, int clearedFrom) {
    const auto unused = [clearedFrom](const char* kind, int n) {
        return Format("[%s-%03d]\r\n%d\r\n0\r\n1\r\n", kind, n, clearedFrom != 0 && n >= clearedFrom ? 0 : 1);
    };
    std::string text = header + "\r\n";
    for (int n = 51; n <= 255; ++n)
        text += n == 55 ? "[RMT-055]\r\n20\r\n5\r\n7\r\n" : unused("RMT", n);
    for (int n = 41; n <= 255; ++n)
        text += n == 45 ? "[RES_FLT-045]\r\n100\r\n8\r\n3\r\n" : unused("RES_FLT", n);
    return text + "[FIN]\r\n";
}

// markersFrom: the first point saved as a marker (address 0), 0 for the restored file.
std::string NvramSection(const std::string& header, int markersFrom) {
    std::string text = header + "\r\n";
    for (const char* kind : {"RMT", "RES_FLT"})
        for (int n = 51; n <= 255; ++n)
            text += n == 51                            ? Format("[%s-051]\r\n22\r\n%d\r\n9\r\n", kind, kind[1] == 'M' ? 5 : 1)
                    : markersFrom != 0 && n >= markersFrom ? Format("[%s-%03d]\r\n0\r\n0\r\n1\r\n", kind, n)
                                                           : Format("[%s-%03d]\r\n1\r\n0\r\n1\r\n", kind, n);
    return text + "[FIN]\r\n";
}

TEST_F(CommandLine, SaveAllWritesTheDualCoreAndNvramPointsTheRestoreLeft) {
    StartSim({"--firmware", "2.790", "--serial", "--dual-core", "--memories", "65"});
    ASSERT_FALSE(serialPath.empty()) << sim_->Output();
    PutFileBytes(project / "REMOTE_DUAL_CORE.INI",
                 DualCoreSection("[START DUAL CORE REMOTES_EXPANDED] > 5, 0 // active RMT_X, RMT_X_RF", 0));
    PutFileBytes(project / "REMOTE_EXPANDIDOS.INI",
                 NvramSection("[START NVRAM REMOTES_EXPANDED] > 3, 3 // active RMT_X, RMT_X_RF", 0));
    const Run restore = Celmora({project.Path(), "-a:COM1/255", "restore"}, 180000);
    ASSERT_EQ(restore.code, 0) << restore.out;
    const std::vector<std::string> writes = Writes();
    EXPECT_EQ(std::count_if(writes.begin(), writes.end(),
                            [](const std::string& w) { return w.find("kind=table table=0x71 ") != std::string::npos; }),
              30 + 8)
        << sim_->Output();
    PutFileBytes(project / "REMOTE_DUAL_CORE.INI", "old\r\n");
    PutFileBytes(project / "REMOTE_EXPANDIDOS.INI", "old\r\n");

    const Run save = Celmora({project.Path(), "-a:COM1/255", "save", "-all"}, 240000);
    EXPECT_EQ(save.code, 0) << save.out;
    EXPECT_NE(save.out.find("\n=>Loading dual core remote points O22/N2...\n"), std::string::npos) << save.out;
    EXPECT_EQ(FileBytes(project / "REMOTE_DUAL_CORE.INI"), DualCoreSection("[INICIO REMOTOS DOBLE NUCLEO]", 61));
    EXPECT_EQ(FileBytes(project / "REMOTE_EXPANDIDOS.INI"), NvramSection("[INICIO REMOTOS EXPANDIDOS]", 54));
    EXPECT_FALSE(FileExists(project / "REMOTE_MB_DUAL_CORE.INI")) << "restored only, never saved";
    EXPECT_FALSE(FileExists(project / "REMOTE_DUAL_CORE.TXT")) << "no listing in a command-line run";
}

// The Modbus expanded points are restored only after a compile that chose their
// store; an unattended restore says so, writes nothing and does not wait.
TEST_F(CommandLine, RestoreLeavesTheModbusExpandedPointsWithoutAStore) {
    StartSim({"--firmware", "2.790", "--serial", "--dual-core"});
    ASSERT_FALSE(serialPath.empty()) << sim_->Output();
    std::string file = "[INICIO REMOTOS MODBUS DOBLE NUCLEO]\r\n";
    for (int n = 51; n <= 255; ++n)
        file += Format("[REMOTE-%03d] - 0 0\r\n12\r\n3\r\n%d\r\n", n, n);
    PutFileBytes(project / "REMOTE_MB_DUAL_CORE.INI", file + "[FIN]\r\n");
    const Run restore = Celmora({project.Path(), "-a:COM1/255", "restore"}, 60000);
    EXPECT_NE(restore.code, 0) << restore.out;
    EXPECT_NE(restore.out.find("No XP or DC selected for remotes"), std::string::npos) << restore.out;
    EXPECT_NE(restore.out.find("REMOTE_MB_DUAL_CORE.INI"), std::string::npos) << restore.out;
    EXPECT_EQ(restore.out.find("finished OK"), std::string::npos) << restore.out;
    for (const std::string& w : Writes())
        EXPECT_EQ(w.find("table=0x71"), std::string::npos) << w;
}

// A gateway that answers every frame with an empty reply pair gets each frame
// again, but never sooner than the link's post delay after the last: no storm of
// requests before the run gives up as it always did.
TEST_F(CommandLine, AnEmptyRelayReplyIsSentAgainAfterThePostDelay) {
    StartSim({"--http-port", "0", "--log-frames", "--fault", "empty"});
    ASSERT_FALSE(httpPort.empty()) << sim_->Output();
    const auto start = std::chrono::steady_clock::now();
    const Run run = Celmora({"-a:127.0.0.1:" + httpPort + "/255", "test"});
    const auto elapsedMs =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start)
            .count();
    EXPECT_EQ(run.code, 24) << run.out;
    EXPECT_NE(run.out.find("\nIP COMM error exceeded (d)\n"), std::string::npos) << run.out;
    const std::string& said = sim_->Output(200);
    std::size_t frames = 0;
    for (std::size_t at = said.find("frame bridge "); at != std::string::npos;
         at = said.find("frame bridge ", at + 1))
        ++frames;
    EXPECT_GT(frames, 6u) << said.substr(0, 2000);
    EXPECT_LE(frames, static_cast<std::size_t>(elapsedMs / 15)) << "in " << elapsedMs << " ms";
}

// db_set writes nothing that the object cannot hold: no low bits of a value too
// large, no wrapped negative, no float beyond single precision.
TEST_F(CommandLine, DatabaseSetRefusesValuesTheObjectCannotHold) {
    StartSim();
    for (const char* expression :
         {"db_set:DB-1=300", "db_set:DB-1=-5", "db_set:DI-1=70000", "db_set:DF-1=1e39"}) {
        const Run run = Celmora({Sem(), expression});
        SCOPED_TRACE(expression);
        EXPECT_EQ(run.code, 100) << run.out;
        EXPECT_NE(run.out.find("Press any key to continue, syntax or comm error\n"), std::string::npos)
            << run.out;
        EXPECT_EQ(run.out.find("Set value is"), std::string::npos) << run.out;
    }
    EXPECT_TRUE(Writes().empty()) << sim_->Output();

    struct Accepted {
        const char* expression;
        const char* said;
        const char* written;
    } const accepted[] = {
        {"db_set:DB-1=255", "Set value is 255.000, [:DB-1=255]\n", "kind=write type=7 number=0 value=255"},
        {"db_set:DF-3=-2.5", "Set value is -2.500, [:DF-3=-2.5]\n", "kind=write type=5 number=2 value=-2.5"},
    };
    for (const Accepted& a : accepted) {
        const Run run = Celmora({Sem(), a.expression});
        SCOPED_TRACE(a.expression);
        EXPECT_EQ(run.code, 0) << run.out;
        EXPECT_NE(run.out.find(a.said), std::string::npos) << run.out;
        EXPECT_TRUE(HasWrite(Writes(), a.written)) << sim_->Output();
    }
}

// --- PLC programs in a project save and restore ---

// A section file of blocks given as their ten values.
std::string LogicFile(const std::vector<std::vector<int>>& blocks, bool end = true) {
    std::string text = "[INICIO LOGICA]\r\n";
    for (std::size_t b = 0; b < blocks.size(); ++b) {
        char head[32];
        std::snprintf(head, sizeof head, "[BLOQUE %03zu]\r\n", b + 1);
        text += head;
        for (std::size_t i = 0; i < 10; ++i)
            text += std::to_string(i < blocks[b].size() ? blocks[b][i] : 0) + "\r\n";
    }
    return end ? text + "[FIN]\r\n" : text;
}

TEST_F(CommandLine, SaveAllWritesThePlcPrograms) {
    const std::string program1 = LogicFile({{9, 5, 0, 5, 1, 0, 0, 0, 0, 9}, {255}});
    const std::string program2 = LogicFile({{255}});
    const std::string program3 = LogicFile({{20}, {255}, {2, 1, 1}, {255}}); // the jump passes block 2
    PutFileBytes(work / "plc1.ini", program1);
    PutFileBytes(work / "plc2.ini", program2);
    PutFileBytes(work / "plc3.ini", program3);
    StartSim({"--firmware", "3.153", "--plc-load", "1=" + (work / "plc1.ini"), "--plc-load",
              "2=" + (work / "plc2.ini"), "--plc-load", "3=" + (work / "plc3.ini")});
    const Run save = Celmora({project.Path(), Sem(), "save", "-all"});
    EXPECT_EQ(save.code, 0) << save.out; // every section the emulator link serves is built
    EXPECT_EQ(save.out.find("Not saved: LOGIC"), std::string::npos) << save.out;
    EXPECT_EQ(save.out.find("LOGIC (PLC program"), std::string::npos) << save.out;
    // What the link passed over is said, without failing the run.
    for (const char* skipped :
         {"FESTIVOS.INI (Holiday configuration HOLIDAY-1..25)", "LIMITES.INI (Limits, minimum and maximum)"})
        EXPECT_NE(save.out.find(std::string("\n=>Passed over, the emulator link does not carry it (a serial or "
                                            "IP link does): ") +
                                skipped + "\n"),
                  std::string::npos)
            << skipped;
    EXPECT_TRUE(FileBytes(project / "LOGIC.INI") == program1);
    EXPECT_TRUE(FileBytes(project / "LOGIC2.INI") == program2);
    EXPECT_TRUE(FileBytes(project / "LOGIC3.INI") == program3) << "the jump reaches the second end";
    EXPECT_NE(save.out.find("\n=>Loading PLC...\n"), std::string::npos);
    EXPECT_TRUE(Writes().empty());
}

TEST_F(CommandLine, RestoreLoadsThePlcPrograms) {
    const std::string program1 = LogicFile({{9, 5, 0, 5, 1, 0, 0, 0, 0, 9}, {255}});
    const std::string program2 = LogicFile({{255}});
    PutFileBytes(project / "LOGIC.INI", program1);
    PutFileBytes(project / "LOGIC2.INI", program2);
    StartSim({"--firmware", "3.153", "--plc-dump", "1=" + (work / "dump1.ini"), "--plc-dump",
              "2=" + (work / "dump2.ini")});
    const Run restore = Celmora({"restore", Sem(), project.Path()});
    ASSERT_EQ(restore.code, 0) << restore.out;
    // "Wait," on the first tick, a mark per record and one for the step that meets
    // "[FIN]" among the link's, "done" after each PLC.
    const std::string plcPart = restore.out.substr(restore.out.find("=>Loading PLC...\n"));
    std::smatch marks;
    ASSERT_TRUE(std::regex_search(plcPart, marks, std::regex("Wait,([.,]*)done\n([.,]*)done\n"))) << plcPart;
    EXPECT_EQ(std::count(marks[1].first, marks[1].second, '.'), 3) << plcPart;
    EXPECT_EQ(std::count(marks[2].first, marks[2].second, '.'), 2) << plcPart;
    EXPECT_NE(restore.out.find("-RESTORE process finished OK\n"), std::string::npos) << restore.out;
    EXPECT_TRUE(FileBytes(project / "LOGIC1_CHK.TXT").starts_with("PLC1: Checksum:[0x"))
        << FileBytes(project / "LOGIC1_CHK.TXT");
    EXPECT_TRUE(FileBytes(project / "LOGIC2_CHK.TXT").starts_with("PLC2: Checksum:[0x0103]-[1-1], Time stamp:["))
        << FileBytes(project / "LOGIC2_CHK.TXT");
    sim_->Stop();
    const std::string dump1 = FileBytes(work / "dump1.ini");
    EXPECT_TRUE(dump1.starts_with(program1.substr(0, program1.size() - 7))) << dump1.substr(0, 200);
    EXPECT_TRUE(FileBytes(work / "dump2.ini").starts_with("[INICIO LOGICA]\r\n[BLOQUE 001]\r\n255\r\n"));
}

TEST_F(CommandLine, RestoreEndsWith21AtABlockTheControllerRefuses) {
    PutFileBytes(project / "LOGIC.INI", LogicFile({{2}, {3}, {255}}));
    StartSim({"--firmware", "3.153", "--plc-refuse-write", "2"});
    const Run restore = Celmora({"restore", Sem(), project.Path()});
    EXPECT_EQ(restore.code, 21) << restore.out;
    EXPECT_EQ(FileBytes(project / "script_error.txt"), "Script_PLC-1_load_error\r\n");
    EXPECT_FALSE(FileExists(project / "LOGIC1_CHK.TXT"));
}

TEST_F(CommandLine, RestoreEndsWith23AtAFileItCannotTake) {
    PutFileBytes(project / "LOGIC.INI", LogicFile({{2, 300}, {255}}));
    StartSim({"--firmware", "3.153"});
    const Run restore = Celmora({"restore", Sem(), project.Path()});
    EXPECT_EQ(restore.code, 23) << restore.out;
    // The reader's line and reason follow the reader's own text.
    EXPECT_NE(restore.out.find("=>FILE REFUSED, NOTHING WRITTEN FROM IT: [" + (project / "LOGIC.INI") +
                               "]\nline 4: a value lies outside 0..255\n"),
              std::string::npos)
        << restore.out;
    for (const std::string& w : Writes())
        EXPECT_EQ(w.find("table=69"), std::string::npos) << w; // nothing written half-way
}

// A section file that is no regular file is refused unread, with its section's
// error: a FIFO no longer hangs the restore, a link to a device no longer grows it.
TEST_F(CommandLine, RestoreRefusesSectionFilesThatAreNoRegularFiles) {
    StartSim({"--firmware", "3.153"});
    for (const char* name : {"ADB.INI", "LOGIC.INI"}) {
        SCOPED_TRACE(name);
        const std::string path = project / name;
        if (std::string(name) == "ADB.INI")
            ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
        else
            std::filesystem::create_symlink("/dev/zero", path);
        const Run restore = Celmora({"restore", Sem(), project.Path()}, 60000);
        EXPECT_EQ(restore.code, 23) << restore.out;
        EXPECT_NE(restore.out.find("=>ERROR OPENING FILE: [" + path + "]\ncannot open " + path +
                                   ": not a regular file\n"),
                  std::string::npos)
            << restore.out;
        std::filesystem::remove(path);
    }
    EXPECT_TRUE(Writes().empty()) << sim_->Output();
}

// --- late answers ---

// Block and register answers carry no address: the answer to a read that came
// late, or to its retry, never becomes the next item's, over any link and at any
// delay around the link's time-out. A save either holds every item in its place
// and says OK, or fails, says so, and keeps the earlier file or leaves what it
// could not read empty.
enum class LateItem { Block, Register };
enum class LateLink { Emulator, Serial, Relay };
struct LateCase {
    LateItem item;
    LateLink link;
    int delayMs;
    bool mustSucceed; // the retry takes its own late answer, or the answer is in time
};
std::ostream& operator<<(std::ostream& out, const LateCase& c) {
    static const char* const kLinks[] = {"emulator", "serial", "relay"};
    return out << (c.item == LateItem::Block ? "block" : "register") << " over the "
               << kLinks[static_cast<int>(c.link)] << ", " << c.delayMs << " ms late";
}

class CommandLineLateAnswer : public CommandLine, public ::testing::WithParamInterface<LateCase> {
protected:
    // The lines of a saved file without their CR LF.
    static std::vector<std::string> Lines(const std::string& text) {
        std::vector<std::string> lines;
        for (std::size_t at = 0, end; (end = text.find("\r\n", at)) != std::string::npos; at = end + 2)
            lines.push_back(text.substr(at, end - at));
        return lines;
    }
};

TEST_P(CommandLineLateAnswer, NeverLandsInTheNextItem) {
    const LateCase& c = GetParam();
    const bool block = c.item == LateItem::Block;
    // Twenty distinct items; the read of the tenth (block 10, ADB-11) is answered late.
    std::vector<std::string> options = {"--firmware", "3.153", "--fault",
                                        "late=" + std::to_string(c.delayMs) +
                                            (block ? ",prefix=>FF1E69000009" : ",prefix=>FF170A02")};
    std::vector<std::string> expectedLines; // the file as a good save writes it
    std::string expected;
    if (block) {
        std::vector<std::vector<int>> blocks;
        for (int b = 1; b <= 20; ++b)
            blocks.push_back({1, b, b + 1, b + 2, b + 3, b + 4, 0, 0, 0, b + 100});
        blocks.push_back({255});
        expected = LogicFile(blocks);
        PutFileBytes(work / "plc1.ini", expected);
        options.insert(options.end(), {"--plc-load", "1=" + (work / "plc1.ini")});
    } else {
        std::vector<std::string> values;
        for (int r = 1; r <= 20; ++r) {
            values.push_back(std::to_string(40 + r));
            options.insert(options.end(), {"--point", "ADB-" + std::to_string(r) + "=" + values.back()});
        }
        expected = RegisterFile("[INICIO ADB]", values, "0");
    }
    if (c.link == LateLink::Serial) options.insert(options.end(), {"--serial", "--pace"});
    if (c.link == LateLink::Relay) options.insert(options.end(), {"--http-port", "0"});
    StartSim(options);
    const std::string file = project / (block ? "LOGIC.INI" : "ADB.INI");
    PutFileBytes(file, "old\r\n");
    const std::string address = c.link == LateLink::Emulator ? Sem()
                                : c.link == LateLink::Serial ? "-a:COM1/255"
                                                             : "-a:127.0.0.1:" + httpPort + "/255";
    const Run save = Celmora({project.Path(), address, "save"});

    const std::string saved = FileBytes(file);
    if (c.mustSucceed) EXPECT_EQ(save.code, 0) << save.out;
    if (save.code == 0) {
        EXPECT_NE(save.out.find("-SAVE process finished OK"), std::string::npos) << save.out;
        EXPECT_TRUE(saved == expected) << saved;
        return;
    }
    EXPECT_EQ(save.out.find("finished OK"), std::string::npos) << save.out;
    if (saved == "old\r\n") return;
    // Whatever was written stands where the good file has it, or is empty.
    const std::vector<std::string> good = Lines(expected);
    const std::vector<std::string> lines = Lines(saved);
    for (std::size_t i = 0; i < lines.size(); ++i)
        EXPECT_TRUE((i < good.size() && lines[i] == good[i]) || lines[i].empty())
            << "line " << i + 1 << ": " << lines[i];
}

// The emulator polls 1.5 s for each try, the relay waits out its 2.4 s windows,
// the serial line its reply window: delays from before the time-out to past the
// retry's. Where the answer comes within the first try, or the retry takes the
// late answer to its own frame on the emulator link, the save must succeed. The
// relay refuses an answer to an earlier request, so there a late answer may fail
// the save.
INSTANTIATE_TEST_SUITE_P(
    AroundTheTimeOut, CommandLineLateAnswer,
    ::testing::Values(LateCase{LateItem::Block, LateLink::Emulator, 1200, true},
                      LateCase{LateItem::Block, LateLink::Emulator, 2600, true},
                      LateCase{LateItem::Block, LateLink::Emulator, 3000, false},
                      LateCase{LateItem::Block, LateLink::Emulator, 3500, false},
                      LateCase{LateItem::Block, LateLink::Serial, 2600, false},
                      LateCase{LateItem::Block, LateLink::Relay, 2600, false},
                      LateCase{LateItem::Register, LateLink::Emulator, 2600, true},
                      LateCase{LateItem::Register, LateLink::Serial, 1500, true},
                      LateCase{LateItem::Register, LateLink::Serial, 2600, false},
                      LateCase{LateItem::Register, LateLink::Serial, 3100, false},
                      LateCase{LateItem::Register, LateLink::Relay, 2600, false},
                      LateCase{LateItem::Register, LateLink::Relay, 3500, false}));

// --- the script storage and the EEPROM clear ---

// A script of `size` bytes, every byte value in it.
std::string ScriptBytes(std::size_t size) {
    std::string bytes;
    for (std::size_t i = 0; i < size; ++i)
        bytes += static_cast<char>(i * 13 % 256);
    return bytes;
}

// A base memory whose map gives segment 3 to scripts: 4 KB of storage at
// EEPROM 22000, 3840 bytes after the header.
const std::vector<std::string> kScriptStorageSim = {"--serial", "--memory-map", "205,0,0,0,0,0,0,0,1"};
constexpr std::size_t kScriptStorage = 4000 - 160;

TEST_F(CommandLine, AStoredScriptComesBackByteForByte) {
    StartSim(kScriptStorageSim);
    ASSERT_FALSE(serialPath.empty()) << sim_->Output();
    // An erased storage holds no file.
    Run run = Celmora({project.Path(), "-a:COM1/255", "file_r:copy.txt"});
    EXPECT_EQ(run.code, 19) << run.out;
    EXPECT_NE(run.out.find("-FILE_R...The information of the stored file is incomplete or mismatched.\n"),
              std::string::npos);
    EXPECT_FALSE(FileExists(project / "copy.txt"));

    const std::string script = ScriptBytes(kScriptStorage - 1);
    PutFileBytes(project / "plant.txt", script);
    run = Celmora({project.Path(), "-a:COM1/255", "file_s:plant.txt"});
    EXPECT_EQ(run.code, 0) << run.out;
    EXPECT_NE(run.out.find("\nFile size: 3839 bytes\n"), std::string::npos);
    EXPECT_NE(run.out.find("[100 pct.]done\n"), std::string::npos);
    EXPECT_NE(run.out.find("-FILE_S process finished OK\n"), std::string::npos);

    run = Celmora({"-a:COM1/255", "file_r:copy.txt", project.Path()});
    EXPECT_EQ(run.code, 0) << run.out;
    EXPECT_TRUE(FileBytes(project / "copy.txt") == script) << "the file comes back byte for byte";
    EXPECT_NE(FileBytes(project / "status_log.txt").find("-FILE_R process finished OK"), std::string::npos);
}

TEST_F(CommandLine, AStoreThatCannotBeDoneNeverEndsWith0) {
    StartSim(kScriptStorageSim);
    ASSERT_FALSE(serialPath.empty()) << sim_->Output();
    PutFileBytes(project / "large.txt", ScriptBytes(kScriptStorage));
    Run run = Celmora({project.Path(), "-a:COM1/255", "file_s:large.txt"});
    EXPECT_EQ(run.code, 18) << run.out;
    EXPECT_NE(
        run.out.find("\n-FILE_S...Not enough space to save file [3840 bytes], available [3840 bytes], try "
                     "compressing it and retry.\n"),
        std::string::npos)
        << run.out;
    run = Celmora({project.Path(), "-a:COM1/255", "file_s:missing.txt"});
    EXPECT_EQ(run.code, 19) << run.out;
    EXPECT_NE(FileBytes(project / "status_log.txt").find("File not found: "), std::string::npos);
    for (const std::string& w : Writes())
        EXPECT_EQ(w.find("table=0x71"), std::string::npos) << "nothing stored: " << w;

    // No storage at all, and the emulator, which has none.
    StartSim({"--serial"});
    PutFileBytes(project / "small.txt", "x");
    run = Celmora({project.Path(), "-a:COM1/255", "file_s:small.txt"});
    EXPECT_EQ(run.code, 18) << run.out;
    run = Celmora({project.Path(), Sem(), "file_s:small.txt"});
    EXPECT_EQ(run.code, 18) << run.out;
    EXPECT_NE(run.out.find("-FILE_S process failed: the emulator has no script storage\n"), std::string::npos)
        << run.out;
}

TEST_F(CommandLine, ClearSendsOneClearCommandAndEndsWithItsResult) {
    StartSim();
    Run run = Celmora({Sem(), "-clear:3"});
    EXPECT_EQ(run.code, 0) << run.out;
    EXPECT_NE(run.out.find("-CLEAR process OK\nPress any key to continue\n"), std::string::npos);
    std::vector<std::string> clears;
    for (const std::string& w : Writes())
        if (w.find("table=0x6F sub=15") != std::string::npos) clears.push_back(w);
    ASSERT_EQ(clears.size(), 1u);
    EXPECT_NE(clears[0].find("address=3 "), std::string::npos) << clears[0];

    StartSim({"--fault", "nreply=12,command=2E6F0F"});
    run = Celmora({Sem(), "-clear:16"});
    EXPECT_EQ(run.code, 1) << run.out;
    EXPECT_NE(run.out.find("-CLEAR process error code 1\n"), std::string::npos);
}

// The remote points of both kinds go to the controller and come back byte for
// byte over the serial line; a point that cannot be read keeps the previous file.
TEST_F(CommandLine, RemotePointSectionsRestoreAndSaveByteForByte) {
    std::string optomux = "[INICIO REMOTOS]\r\n[REMOTO 001]\r\n12\r\n1\r\n7\r\n[REMOTO 002]\r\n253\r\n8\r\n1\r\n"
                          "[REMOTO 003]\r\n254\r\n9\r\n15\r\n";
    std::string modbus = "[INICIO REMOTOS MODBUS]\r\n[REMOTO 001]- 0 0\r\n3\r\n3\r\n40001\r\n"
                         "[REMOTO 002]- 0 0\r\n101\r\n5\r\n1\r\n[REMOTO 003]- 0 0\r\n1\r\n0\r\n1\r\n";
    for (int n = 4; n <= 50; ++n) {
        optomux += Format("[REMOTO %03d]\r\n1\r\n0\r\n1\r\n", n);
        modbus += Format("[REMOTO %03d]- 0 0\r\n1\r\n0\r\n1\r\n", n);
    }
    optomux += "[FIN]\r\n";
    modbus += "[FIN]\r\n";
    PutFileBytes(project / "REMOTE.INI", optomux);
    PutFileBytes(project / "REMOTE_MODBUS.INI", modbus);
    StartSim({"--serial"});
    ASSERT_FALSE(serialPath.empty()) << sim_->Output();

    const Run restore = Celmora({project.Path(), "-a:COM1/255", "restore", "-ol:64"});
    EXPECT_EQ(restore.code, 0) << restore.out;
    EXPECT_NE(restore.out.find("=>Loading remote points O22/N2...\n"), std::string::npos) << restore.out;
    EXPECT_NE(restore.out.find("=>Loading remote points modbus...\n"), std::string::npos) << restore.out;
    const std::vector<std::string> writes = Writes();
    EXPECT_TRUE(HasWrite(writes, "kind=table table=0x6F sub=4 address=0"));
    EXPECT_TRUE(HasWrite(writes, "kind=table table=0x6F sub=10 address=49"));
    const auto count = [&writes](const std::string& fields) {
        return std::count_if(writes.begin(), writes.end(),
                             [&fields](const std::string& w) { return w.find(fields) != std::string::npos; });
    };
    EXPECT_EQ(count("table=0x6F sub=4 "), 50);
    EXPECT_EQ(count("table=0x6F sub=10 "), 50);
    EXPECT_NE(sim_->Output().find(">FF2E6F0400000C0106"), std::string::npos) << "RMT-1 as AI-7 of device 12";

    std::filesystem::remove(project / "REMOTE.INI");
    std::filesystem::remove(project / "REMOTE_MODBUS.INI");
    PutFileBytes(project / "REMOTE.INI", "");
    PutFileBytes(project / "REMOTE_MODBUS.INI", "");
    const Run save = Celmora({project.Path(), "-a:COM1/255", "save"});
    EXPECT_EQ(save.code, 0) << save.out;
    EXPECT_NE(save.out.find("=>Loading remote points O22/N2...\n"), std::string::npos);
    EXPECT_NE(save.out.find("=>Loading remote points modbus...\n"), std::string::npos);
    EXPECT_EQ(FileBytes(project / "REMOTE.INI"), optomux);
    EXPECT_EQ(FileBytes(project / "REMOTE_MODBUS.INI"), modbus);
    EXPECT_FALSE(FileExists(project / "REMOTOS.TXT")) << "no listing in a command-line run";

    sim_->Stop();
    StartSim({"--serial", "--fault", "nreply=10,command=1E6F040010"});
    const Run failing = Celmora({project.Path(), "-a:COM1/255", "save"});
    EXPECT_EQ(failing.code, 100) << failing.out;
    EXPECT_NE(
        failing.out.find("=>Not saved: REMOTE.INI (Remote points RMT-1..50 (Optomux)): not read: RMT-17; " +
                         (project / "REMOTE.INI") + " was left as it was"),
        std::string::npos)
        << failing.out;
    EXPECT_EQ(FileBytes(project / "REMOTE.INI"), optomux) << "the previous file stays";
}

// --- labels and the user LCD screen in a project save and restore ---

// A "LABELS.INI" of 200 records: BI-2 "Pump", AI-7 "Temp", the rest NULL, and the
// controller's name; or only its first `records`.
std::string LabelsFile(int records = 200) {
    std::string text = "[INICIO ETIQUETAS, timeStamp=0]\r\n"; // as the compiler writes it
    for (int n = 1; n <= records; ++n) {
        const char* record = n == 1 ? "2\r\n2\r\nPump" : n == 3 ? "1\r\n7\r\nTemp" : n == 200 ? "0\r\n1\r\nRestored" : "0\r\n1\r\n";
        text += "[ETIQUETA " + std::to_string(n) + "]\r\n" + record + "\r\n";
    }
    return text + "[FIN]\r\n";
}

// The frames of the label writes the simulator accepted, in order.
std::vector<std::string> LabelWriteFrames(const std::vector<std::string>& writes) {
    std::vector<std::string> frames;
    for (const std::string& w : writes)
        if (w.find("kind=table table=0x68 ") != std::string::npos) frames.push_back(w.substr(w.find("frame=") + 6));
    return frames;
}

TEST_F(CommandLine, SaveAllWritesTheLabelsAndTheUserLcdScreen) {
    StartSim({"--serial", "--name", "Boiler house"});
    ASSERT_FALSE(serialPath.empty()) << sim_->Output();
    const Run save = Celmora({project.Path(), "-a:COM1/255", "save", "-all"}, 180000);
    EXPECT_EQ(save.code, 0) << save.out;
    EXPECT_EQ(save.out.find("LABELS.INI"), std::string::npos) << save.out;
    EXPECT_EQ(save.out.find("LCD_PERSONALIZADO.INI"), std::string::npos) << save.out;
    EXPECT_NE(save.out.find("\n=>Loading labels...\n"), std::string::npos);
    EXPECT_NE(save.out.find("\n=>Loading customized LCD...\n"), std::string::npos);
    const std::string labels = FileBytes(project / "LABELS.INI");
    EXPECT_TRUE(labels.starts_with("[INICIO ETIQUETAS, timeStamp=0] \r\n[ETIQUETA 1]\r\n0\r\n1\r\n\r\n")) << labels.substr(0, 100);
    EXPECT_TRUE(labels.ends_with("[ETIQUETA 200]\r\n0\r\n1\r\nBoiler house\r\n[FIN]\r\n")) << labels.substr(labels.size() - 100);
    EXPECT_EQ(FileBytes(project / "LCD_PERSONALIZADO.INI"),
              "[INICIO LCD_Personalizado] \r\n200\r\n1\r\n2\r\n3\r\n255\r\n[FIN] \r\n");
    EXPECT_FALSE(FileExists(project / "LABELS.TXT")) << "no listing in a command-line run";
    EXPECT_TRUE(Writes().empty());
}

TEST_F(CommandLine, RestoreOfTheLabelsWritesRecordByRecordBeforeFirmware3) {
    StartSim({"--firmware", "2.90"});
    PutFileBytes(project / "LABELS.INI", LabelsFile());
    PutFileBytes(project / "ADB.INI", "not selected by -ol:8\r\n");
    const Run restore = Celmora({project.Path(), Sem(), "restore", "-ol:8"}, 180000);
    EXPECT_EQ(restore.code, 0) << restore.out;
    EXPECT_EQ(restore.out.find("Not restored: LABELS.INI"), std::string::npos) << restore.out;
    EXPECT_NE(restore.out.find("\n=>Loading labels...\n"), std::string::npos);
    const std::vector<std::string> frames = LabelWriteFrames(Writes());
    ASSERT_EQ(frames.size(), 205u) << sim_->Output();
    EXPECT_NE(frames[0].find(">FF2E680000000201" "50756D70" "00"), std::string::npos) << frames[0];
    EXPECT_NE(frames[199].find(">FF2E68C700000000" "526573746F726564" "00"), std::string::npos) << frames[199];
    // Then reindexed: AI-7 first, BI-2 second.
    EXPECT_NE(frames[200].find(">FF2E680000000106" "54656D70" "00"), std::string::npos) << frames[200];
    EXPECT_NE(frames[201].find(">FF2E680100000201" "50756D70" "00"), std::string::npos) << frames[201];
    // And the name, as "Save device name" writes it (type 0, number 200), after the
    // reindexing and when the editor is left.
    for (std::size_t i : {203u, 204u})
        EXPECT_NE(frames[i].find(">FF2E68C7000000C7" "526573746F726564" "00"), std::string::npos) << frames[i];
    for (const std::string& w : Writes())
        EXPECT_EQ(w.find("type=7 "), std::string::npos) << "no ADB restored: " << w;
}

TEST_F(CommandLine, RestoreOfTheLabelsClearsAndWritesThemReindexedFromFirmware3) {
    StartSim({"--firmware", "3.153"});
    PutFileBytes(project / "LABELS.INI", LabelsFile());
    const Run restore = Celmora({project.Path(), Sem(), "restore", "-ol:8"}, 180000);
    EXPECT_EQ(restore.code, 0) << restore.out;
    EXPECT_EQ(restore.out.find("Not restored: LABELS.INI"), std::string::npos) << restore.out;
    const std::vector<std::string> writes = Writes();
    EXPECT_TRUE(HasWrite(writes, "kind=table table=0x6F sub=15 address=8")) << sim_->Output();
    const std::vector<std::string> frames = LabelWriteFrames(writes);
    ASSERT_EQ(frames.size(), 3u) << sim_->Output();
    EXPECT_NE(frames[0].find(">FF2E680000000106" "54656D70" "00"), std::string::npos) << frames[0];
    EXPECT_NE(frames[1].find(">FF2E680100000201" "50756D70" "00"), std::string::npos) << frames[1];
    EXPECT_NE(frames[2].find(">FF2E68C700000000" "526573746F726564" "00"), std::string::npos) << frames[2];
    EXPECT_TRUE(FileBytes(project / "LABELS_F255.INI").ends_with("[FIN]\r\n"));
}

TEST_F(CommandLine, RestoreEndsWith23AtALabelsFileThatIsNotWhole) {
    StartSim({"--firmware", "3.153"});
    PutFileBytes(project / "LABELS.INI", LabelsFile(150));
    const Run restore = Celmora({project.Path(), Sem(), "restore", "-ol:8"});
    EXPECT_EQ(restore.code, 23) << restore.out;
    EXPECT_NE(restore.out.find("LABELS.INI cannot be restored: line 603: label 151 is cut short\n"), std::string::npos)
        << restore.out;
    EXPECT_NE(
        restore.out.find("=>FILE REFUSED, NOTHING WRITTEN FROM IT: [" + (project / "LABELS.INI") + "]\n"),
        std::string::npos)
        << restore.out;
    EXPECT_NE(FileBytes(project / "status_log.txt").find("Label(1324)"), std::string::npos);
    for (const std::string& w : Writes())
        EXPECT_EQ(w.find("kind=table"), std::string::npos) << "the controller is left as it was: " << w;
}

// The frames of the writes to one table the simulator accepted, in order.
std::vector<std::string> TableWriteFrames(const std::vector<std::string>& writes, const std::string& table) {
    std::vector<std::string> frames;
    for (const std::string& w : writes)
        if (w.find("kind=table table=" + table + " ") != std::string::npos) frames.push_back(w.substr(w.find("frame=") + 6));
    return frames;
}

TEST_F(CommandLine, SaveAllWritesTheSchedulesTheHolidaysAndTheTrends) {
    StartSim({"--serial"});
    ASSERT_FALSE(serialPath.empty()) << sim_->Output();
    const Run save = Celmora({project.Path(), "-a:COM1/255", "save", "-all"}, 180000);
    EXPECT_EQ(save.code, 0) << save.out;
    EXPECT_EQ(save.out.find("FESTIVOS.INI"), std::string::npos) << save.out;
    EXPECT_TRUE(FileBytes(project / "FESTIVOS.INI").ends_with("[FESTIVO 025]\r\n0\r\n0\r\n[FIN]\r\n"));
    for (const char* file : {"HOR_ILUM.INI", "HOR_GRLS.INI"})
        EXPECT_EQ(save.out.find(file), std::string::npos) << file << "\n" << save.out;
    EXPECT_NE(save.out.find("\n=>Loading lighting schedules...\n"), std::string::npos);
    EXPECT_NE(save.out.find("\n=>Loading general schedules...\n"), std::string::npos);
    const std::string lighting = FileBytes(project / "HOR_ILUM.INI");
    EXPECT_TRUE(lighting.starts_with("[INICIO HORARIOS_ILUMINACION]\r\n[HORARIO_ILUMINACION-001, GR-01, NR-01]\r\n"))
        << lighting.substr(0, 100);
    EXPECT_TRUE(lighting.ends_with("[HORARIO_ILUMINACION-200, GR-20, NR-10]\r\n0\r\n20\r\n0\r\n0\r\n0\r\n0\r\n1\r\n"
                                   "0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n[FIN]\r\n"))
        << lighting.substr(lighting.size() - 120);
    EXPECT_TRUE(FileBytes(project / "HOR_GRLS.INI").ends_with("[HORARIO_GRAL-400]\r\n1\r\n1\r\n0\r\n0\r\n0\r\n0\r\n1\r\n"
                                                             "0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n1\r\n"
                                                             "0.000000\r\n[FIN]\r\n"));
    EXPECT_FALSE(FileExists(project / "HORARIOS_ILUM.TXT")) << "no listing in a command-line run";
    EXPECT_EQ(save.out.find("GRAFICAS.INI"), std::string::npos) << save.out;
    EXPECT_NE(save.out.find("\n=>Loading trend logs (graphs)...\n"), std::string::npos);
    const std::string trends = FileBytes(project / "GRAFICAS.INI");
    EXPECT_TRUE(trends.starts_with("[INICIO GRAFICAS]\r\n[GRAFICA 001]\r\n0\r\n1\r\n0\r\n1\r\n")) << trends;
    EXPECT_TRUE(trends.ends_with("[GRAFICA 016]\r\n0\r\n1\r\n0\r\n1\r\n[FIN]\r\n")) << trends;
    EXPECT_TRUE(Writes().empty());
}

TEST_F(CommandLine, RestoreWithBit5LoadsTheTrendsOnly) {
    StartSim({"--serial"}); // the trends are not restored to the emulator
    ASSERT_FALSE(serialPath.empty()) << sim_->Output();
    PutFileBytes(project / "GRAFICAS.INI", "[INICIO GRAFICAS]\r\n[GRAFICA 001]\r\n1\r\n7\r\n4\r\n3\r\n"
                                           "[GRAFICA 002]\r\n2\r\n3\r\n1\r\n2\r\n[FIN]\r\n");
    PutFileBytes(project / "ADB.INI", "not selected by -ol:32\r\n");
    const Run restore = Celmora({project.Path(), "-a:COM1/255", "restore", "-ol:32"}, 180000);
    EXPECT_EQ(restore.code, 0) << restore.out;
    EXPECT_NE(restore.out.find("\n=>Loading trend logs (graphs)...\n"), std::string::npos) << restore.out;
    const std::vector<std::string> frames = TableWriteFrames(Writes(), "0x67");
    ASSERT_EQ(frames.size(), 2u) << sim_->Output();
    // AI-7 every 15 minutes, value, time and date; BI-3 every minute, one byte a sample.
    EXPECT_NE(frames[0].find(">FF2E67000000" "01060F08"), std::string::npos) << frames[0];
    EXPECT_NE(frames[1].find(">FF2E67010000" "02020101"), std::string::npos) << frames[1];
    for (const std::string& w : Writes())
        EXPECT_EQ(w.find("type=7 "), std::string::npos) << "no ADB restored: " << w;
}

TEST_F(CommandLine, RestoreWithBit4LoadsTheGeneralSchedulesOnly) {
    StartSim({"--firmware", "3.153"});
    std::string general = "[INICIO HORARIOS_GENERALES]\r\n";
    const char* records[][3] = {{"1", "1", "4"}, {"1", "0", "8"}, {"0", "1", "2"}, {"255", "0", "4"}};
    for (int i = 0; i < 4; ++i)
        general += Format("[HORARIO_GRAL-%03d]\r\n%s\r\n1\r\n%s\r\n6\r\n30\r\n0\r\n1\r\n0\r\n1\r\n0\r\n0\r\n"
                          "0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n%s\r\n61\r\n0.000000\r\n",
                          201 + i, records[i][0], records[i][1], records[i][2]);
    PutFileBytes(project / "HOR_GRLS.INI", general + "[FIN]\r\n");
    PutFileBytes(project / "ADB.INI", "not selected by -ol:16\r\n");
    const Run restore = Celmora({project.Path(), Sem(), "restore", "-ol:16"}, 180000);
    EXPECT_EQ(restore.code, 0) << restore.out;
    const std::size_t loading = restore.out.find("\n=>Loading general schedules...\n");
    ASSERT_NE(loading, std::string::npos) << restore.out;
    const std::size_t done = restore.out.find("done\n", loading);
    ASSERT_NE(done, std::string::npos) << restore.out;
    const std::string marks = restore.out.substr(loading, done - loading);
    // "..." of the line, one per record and one for the end line met where a record would start.
    EXPECT_EQ(std::count(marks.begin(), marks.end(), '.'), 3 + 4 + 1) << marks;
    EXPECT_EQ(restore.out.find("=>Loading ADB"), std::string::npos) << restore.out;
    const std::vector<std::string> frames = TableWriteFrames(Writes(), "0x66");
    ASSERT_EQ(frames.size(), 4u) << sim_->Output();
    // As the file holds them (no checks in a project restore): BO-61, and the end of the list.
    EXPECT_NE(frames[0].find(">FF2E660000C814" "3C061E0200000000" "00"), std::string::npos) << frames[0];
    EXPECT_NE(frames[1].find(">FF2E660000C908" "3C061E0200000000" "00"), std::string::npos) << frames[1];
    EXPECT_NE(frames[2].find(">FF2E660000CA92" "3C061E0200000000" "00"), std::string::npos) << frames[2];
    EXPECT_NE(frames[3].find(">FF2E660000CBFF" "3C061E0200000000" "00"), std::string::npos) << frames[3];
    for (const std::string& w : Writes())
        EXPECT_EQ(w.find("type=7 "), std::string::npos) << "no ADB restored: " << w;
}

} // namespace

// --- the system parameters and the LCD labels in a project save and restore ---

namespace {

std::size_t CountWrites(const std::vector<std::string>& writes, const std::string& fields) {
    return static_cast<std::size_t>(std::count_if(writes.begin(), writes.end(), [&](const std::string& w) {
        return w.find(fields) != std::string::npos;
    }));
}

} // namespace

// A save over the serial line of the two sections the folder holds (every section of
// "-all" at 9600 baud would outlast the test's time), then their restore.
TEST_F(CommandLine, SaveThenRestoreCarryTheSystemAndLcdLabelFiles) {
    StartSim({"--firmware", "3.153", "--serial"});
    ASSERT_FALSE(serialPath.empty()) << sim_->Output();
    PutFileBytes(project / "TQ8_SYS.INI", "old\r\n");
    PutFileBytes(project / "LCD_REMOTO.INI", "old\r\n");
    const Run save = Celmora({project.Path(), "-a:COM1/255", "save"});
    EXPECT_EQ(save.code, 0) << save.out;
    EXPECT_EQ(save.out.find("TQ8_SYS.INI"), std::string::npos) << save.out;
    EXPECT_EQ(save.out.find("LCD_REMOTO.INI"), std::string::npos) << save.out;
    const std::string system = FileBytes(project / "TQ8_SYS.INI");
    const std::string labels = FileBytes(project / "LCD_REMOTO.INI");
    EXPECT_TRUE(system.starts_with("[INICIO SISTEMA_TQ8 ver.1.01]\r\n1\r\n2\r\n1\r\n0\r\n1\r\n")) << system;
    EXPECT_TRUE(system.ends_with("<VER 2.21>\r\n1\r\n1\r\n[FIN]\r\n")) << system;
    EXPECT_TRUE(labels.starts_with("[LCD REMOTO]\r\nRMT-1   \r\nRMT-2   \r\n")) << labels;
    EXPECT_TRUE(labels.ends_with("RMT-50  \r\n[FIN]\r\n")) << labels;
    EXPECT_TRUE(Writes().empty());

    const Run restore = Celmora({project.Path(), "-a:COM1/255", "restore"});
    EXPECT_EQ(restore.code, 0) << restore.out;
    const std::vector<std::string> writes = Writes();
    EXPECT_EQ(CountWrites(writes, "table=0x6B "), 36u + 400u) << sim_->Output();
    EXPECT_EQ(CountWrites(writes, "table=0x71 sub=0 "), 3u);

    const Run again = Celmora({project.Path(), "-a:COM1/255", "save"});
    EXPECT_EQ(FileBytes(project / "TQ8_SYS.INI"), system);
    EXPECT_EQ(FileBytes(project / "LCD_REMOTO.INI"), labels) << "the blank marks went back as written";
}

TEST_F(CommandLine, RestoreRefusesASystemFileWithAValueNoByteHolds) {
    StartSim({"--firmware", "3.153", "--serial"});
    ASSERT_FALSE(serialPath.empty()) << sim_->Output();
    std::string file = "[INICIO SISTEMA_TQ8 ver.1.01]\r\n";
    for (const char* value : {"1", "2", "1", "0", "300", "5", "2", "1", "0", "5", "255", "0", "2", "5", "1"})
        file += std::string(value) + "\r\n"; // COM1 protocol 300: no save writes it
    PutFileBytes(project / "TQ8_SYS.INI", file + "[FIN]\r\n");
    const Run restore = Celmora({project.Path(), "-a:COM1/255", "restore"});
    EXPECT_EQ(restore.code, 23) << restore.out;
    EXPECT_NE(
        restore.out.find("=>FILE REFUSED, NOTHING WRITTEN FROM IT: [" + (project / "TQ8_SYS.INI") + "]"),
        std::string::npos)
        << restore.out;
    EXPECT_EQ(CountWrites(Writes(), "table=0x6B "), 0u) << sim_->Output();
}

// The wireless links' section: saved from the controller, restored under the
// compiler's header, and a file with a value out of range refused before any write.
TEST_F(CommandLine, SaveAndRestoreCarryTheWirelessLinks) {
    StartSim({"--firmware", "3.153", "--serial"});
    ASSERT_FALSE(serialPath.empty()) << sim_->Output();
    PutFileBytes(project / "WIRELESS.INI", "old\r\n");
    const Run save = Celmora({project.Path(), "-a:COM1/255", "save"});
    EXPECT_EQ(save.code, 0) << save.out;
    std::string file = "[INICIO INALAMBRICOS]\r\n";
    for (int k = 1; k <= 10; ++k)
        file += "0\r\n0\r\n0\r\n";
    EXPECT_EQ(FileBytes(project / "WIRELESS.INI"), file + "[FIN]\r\n");

    PutFileBytes(project / "WIRELESS.INI", "[START WIRELESS]\r\n1\r\n4\r\n33\r\n" + file.substr(32) + "[FIN]\r\n");
    const Run restore = Celmora({project.Path(), "-a:COM1/255", "restore"});
    EXPECT_EQ(restore.code, 0) << restore.out;
    EXPECT_TRUE(HasWrite(Writes(), "table=0x70 sub=1 address=0")) << sim_->Output();

    PutFileBytes(project / "WIRELESS.INI", "[START WIRELESS]\r\n1\r\n11\r\n33\r\n" + file.substr(32) + "[FIN]\r\n");
    const Run refused = Celmora({project.Path(), "-a:COM1/255", "restore"});
    EXPECT_EQ(refused.code, 23) << refused.out;
    EXPECT_NE(
        refused.out.find("=>FILE REFUSED, NOTHING WRITTEN FROM IT: [" + (project / "WIRELESS.INI") + "]"),
        std::string::npos)
        << refused.out;
}

// --- section files that are not whole ---

namespace {

// A TQ8_SYS.INI whose versioned blocks hold other values than a fresh controller:
// MaxMaster 50, bridging 10 and 20, status RES_BIT 100, count 20.
std::string SystemFileOtherThanTheDefaults() {
    const char* const lines[] = {"[INICIO SISTEMA_TQ8 ver.1.01]", "1", "2", "1", "0", "1", "5", "2", "1", "0", "5",
                                 "255", "0", "2", "5", "0", "<VER 2.00>", "0", "0", "0", "0", "10", "255", "255",
                                 "50", "10", "20", "<VER 2.09>", "0", "255", "<VER 2.10>", "100", "20",
                                 "<VER 2.21>", "1", "1", "[FIN]"};
    std::string text;
    for (const char* line : lines)
        text += std::string(line) + "\r\n";
    return text;
}

// Bytes that hold no line of any layout (and no "[FIN]"), the same on every run.
std::string BinaryBytes(std::size_t size) {
    std::string bytes;
    unsigned state = 2463534242u;
    while (bytes.size() < size) {
        state ^= state << 13, state ^= state >> 17, state ^= state << 5;
        bytes.push_back(static_cast<char>(state & 0xFF));
    }
    EXPECT_EQ(bytes.find("[FIN]"), std::string::npos);
    return bytes;
}

} // namespace

// Over the IP relay, as it was found: a controller given other system parameters
// than the defaults keeps them when a TQ8_SYS.INI that is not whole is restored:
// the run ends with 23 and the reason, and nothing is written.
TEST_F(CommandLine, ASystemFileNotWholeLeavesTheParametersAsTheyWere) {
    StartSim({"--http-port", "0"});
    ASSERT_FALSE(httpPort.empty()) << sim_->Output();
    const std::string address = "-a:127.0.0.1:" + httpPort + "/255";
    const std::string path = project / "TQ8_SYS.INI";
    const std::string full = SystemFileOtherThanTheDefaults();
    PutFileBytes(path, full);
    const Run set = Celmora({project.Path(), address, "restore"}, 120000);
    ASSERT_EQ(set.code, 0) << set.out;
    const std::size_t written = Writes().size();
    ASSERT_EQ(written, 39u) << sim_->Output();

    struct Case {
        const char* what;
        std::string bytes;
        std::string reason;
    };
    const Case cases[] = {
        {"empty", "", path + " is empty"},
        {"4 KB of random bytes", BinaryBytes(4096), ""},
        {"cut inside its first block", full.substr(0, full.find("255\r\n")),
         path + " ends without \"[FIN]\""},
        {"no values at all", "[INICIO SISTEMA_TQ8 ver.1.01]\r\n[FIN]\r\n",
         "line 3: the system parameters is cut short"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PutFileBytes(path, c.bytes);
        const Run restore = Celmora({project.Path(), address, "restore"}, 120000);
        EXPECT_EQ(restore.code, 23) << restore.out;
        const std::string opening = "=>FILE REFUSED, NOTHING WRITTEN FROM IT: [" + path + "]\n";
        EXPECT_NE(restore.out.find(opening + c.reason), std::string::npos) << restore.out;
        EXPECT_EQ(restore.out.find("finished OK"), std::string::npos) << restore.out;
        EXPECT_EQ(Writes().size(), written) << "nothing written";
    }

    PutFileBytes(path, "old\r\n");
    const Run save = Celmora({project.Path(), address, "save"}, 120000);
    EXPECT_EQ(save.code, 0) << save.out;
    EXPECT_EQ(FileBytes(path), full) << "the parameters as they were set";
}

// The hostile files from outside, end to end, one table for the sections: empty,
// cut at a record's end without "[FIN]", a folder, a FIFO, a link to a device,
// random bytes, a line too long, a line with a NUL byte inside, a header line
// with one, a value out of range. A file that is not whole ends the run with 23 and the reason, nothing
// written; a value that one record's fields refuse is named, the rest restored,
// and the run ends with 100.
enum class Hostile { Empty, Cut, Folder, Fifo, Device, Binary, LongLine, Nul, NulHeader, OutOfRange };

struct HostileSection {
    const char* file;
    std::vector<std::string> lines; // a whole file of the section, its header first and "[FIN]" last
    std::size_t valueLine;          // a value line to spoil
    const char* outOfRange;         // a value no field there takes; nullptr: the layout has no range
    const char* namedRecord;        // the record named when its fields refuse it; nullptr: refused whole
    std::vector<Hostile> cases;
};

std::vector<std::string> RecordsOf(const char* header, int records,
                                   const std::function<std::vector<std::string>(int n)>& record,
                                   const char* end = "[FIN]") {
    std::vector<std::string> lines{header};
    for (int n = 1; n <= records; ++n)
        for (const std::string& line : record(n))
            lines.push_back(line);
    lines.emplace_back(end);
    return lines;
}

const std::vector<HostileSection>& HostileSections() {
    using H = Hostile;
    const std::vector<H> all = {H::Empty,    H::Cut, H::Folder,    H::Fifo,      H::Binary, H::Device,
                                H::LongLine, H::Nul, H::NulHeader, H::OutOfRange};
    const std::vector<H> notWhole = {H::Empty, H::Cut, H::Binary, H::Folder, H::Nul, H::NulHeader};
    static const std::vector<HostileSection> sections = {
        {"HOR_ILUM.INI",
         RecordsOf("[INICIO HORARIOS_ILUMINACION]", 3,
                   [](int n) { return LightingRecordLines(n - 1, ScheduleFields{}, 1); }),
         4, "8", nullptr, notWhole},
        {"HOR_GRLS.INI",
         RecordsOf("[INICIO HORARIOS_GENERALES]", 3,
                   [](int n) {
                       ScheduleFields f;
                       f.type = 8;
                       return GeneralRecordLines(200 + n, f, 1);
                   }),
         21, "256", nullptr, notWhole},
        {"FESTIVOS.INI",
         RecordsOf("[INICIO FESTIVOS]", 3,
                   [](int n) {
                       return std::vector<std::string>{Format("[FESTIVO %03d]", n), "1", "1"};
                   }),
         2, "32", nullptr, notWhole},
        {"GRAFICAS.INI", RecordsOf("[INICIO GRAFICAS]", 3, [](int n) { return TrendSectionLines(n, {}); }), 2, "13",
         nullptr, notWhole},
        {"REMOTE.INI",
         RecordsOf("[INICIO REMOTOS]", 3, [](int n) { return RemoteSectionLines(n, {1, 1, 1}); }), 2, "255",
         "RMT-1 (address 255)", all},
        {"REMOTE_MODBUS.INI",
         RecordsOf("[INICIO REMOTOS MODBUS]", 3,
                   [](int n) { return ModbusSectionLines(n, {1, 3, 100, {}}); }),
         3, "9", nullptr, all},
        {"LCD_REMOTO.INI",
         RecordsOf("[LCD REMOTO]", 50, [](int n) { return std::vector<std::string>{Format("RMT-%d", n)}; }), 3,
         nullptr, nullptr, all},
        {"LCD_PERSONALIZADO.INI", {"[INICIO LCD_Personalizado] ", "1", "2", "3", "4", "5", "[FIN] "}, 1, "201",
         nullptr, all},
        {"ADB.INI", {}, 0, nullptr, nullptr, {H::Folder}},
        {"LABELS.INI", {}, 0, nullptr, nullptr, {H::Folder}},
        {"TQ8_SYS.INI", {}, 0, nullptr, nullptr, {H::Folder}},
        {"CALIB_AI.INI", {}, 0, nullptr, nullptr, {H::Folder}},
        {"WIRELESS.INI", {}, 0, nullptr, nullptr, {H::Folder}},
        {"LCD_ALARMAS.INI", {}, 0, nullptr, nullptr, {H::Folder}},
        {"LIMITES.INI", {}, 0, nullptr, nullptr, {H::Folder}},
        // Every block: cut, it lacks only "[FIN]".
        {"LOGIC.INI",
         RecordsOf(kLogicSectionHeader, kProgramBlocks,
                   [](int n) {
                       LogicBlock block;
                       block.type = 12;
                       block.p1 = n % 256;
                       return LogicRecordLines(n, block);
                   }),
         2, "256", nullptr, {H::Empty, H::Cut, H::Folder, H::LongLine, H::Nul, H::NulHeader, H::OutOfRange}},
    };
    return sections;
}

struct HostileCase {
    std::size_t section;
    Hostile kind;
};

std::vector<HostileCase> HostileCases() {
    std::vector<HostileCase> cases;
    for (std::size_t s = 0; s < HostileSections().size(); ++s)
        for (Hostile kind : HostileSections()[s].cases)
            if (kind != Hostile::OutOfRange || HostileSections()[s].outOfRange) cases.push_back({s, kind});
    return cases;
}

std::string HostileCaseName(const ::testing::TestParamInfo<HostileCase>& info) {
    static const char* const kKinds[] = {"Empty",    "Cut", "Folder",    "Fifo",      "Device",
                                         "Binary",   "LongLine", "Nul", "NulHeader", "OutOfRange"};
    std::string name = HostileSections()[info.param.section].file;
    name = name.substr(0, name.find('.'));
    name.erase(std::remove(name.begin(), name.end(), '_'), name.end());
    return name + kKinds[static_cast<int>(info.param.kind)];
}

class HostileSectionFile : public CommandLine, public ::testing::WithParamInterface<HostileCase> {};

TEST_P(HostileSectionFile, IsRefusedBeforeAnyWriteOrNamed) {
    const HostileSection& s = HostileSections()[GetParam().section];
    const Hostile kind = GetParam().kind;
    const std::string path = project / s.file;
    auto text = [](const std::vector<std::string>& lines) {
        std::string t;
        for (const std::string& line : lines)
            t += line + "\r\n";
        return t;
    };
    std::vector<std::string> lines = s.lines;
    switch (kind) {
    case Hostile::Empty:
        PutFileBytes(path, "");
        break;
    case Hostile::Cut: // at a record's end, without "[FIN]"
        lines.pop_back();
        PutFileBytes(path, text(lines));
        break;
    case Hostile::Folder:
        std::filesystem::create_directory(path);
        break;
    case Hostile::Fifo:
        ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
        break;
    case Hostile::Device:
        std::filesystem::create_symlink("/dev/zero", path);
        break;
    case Hostile::Binary:
        PutFileBytes(path, BinaryBytes(4096));
        break;
    case Hostile::LongLine:
        lines[s.valueLine] = std::string(300, '7');
        PutFileBytes(path, text(lines));
        break;
    case Hostile::Nul: // "8" NUL, "R" NUL "MT-3": a C reader would take the value up to the NUL
        lines[s.valueLine].insert(1, 1, '\0');
        PutFileBytes(path, text(lines));
        break;
    case Hostile::NulHeader: // where a compiler's header carries counts
        lines[0].insert(1, 1, '\0');
        PutFileBytes(path, text(lines));
        break;
    case Hostile::OutOfRange:
        lines[s.valueLine] = s.outOfRange;
        PutFileBytes(path, text(lines));
        break;
    }
    StartSim({"--firmware", "3.153", "--serial"});
    ASSERT_FALSE(serialPath.empty()) << sim_->Output();
    const Run restore = Celmora({project.Path(), "-a:COM1/255", "restore"}, 120000);
    EXPECT_EQ(restore.out.find("finished OK"), std::string::npos) << restore.out;
    const bool oneRecord = s.namedRecord && kind == Hostile::OutOfRange;
    if (oneRecord) {
        EXPECT_EQ(restore.code, 100) << restore.out;
        EXPECT_NE(restore.out.find(std::string("not written: ") + s.namedRecord), std::string::npos)
            << restore.out;
        EXPECT_FALSE(Writes().empty()) << "the records after it are restored";
        return;
    }
    EXPECT_EQ(restore.code, 23) << restore.out;
    // What cannot be opened as a file is said so; a file read and refused for what it holds, so.
    const bool unopened = kind == Hostile::Folder || kind == Hostile::Fifo || kind == Hostile::Device;
    const std::string opening =
        (unopened ? "=>ERROR OPENING FILE: [" : "=>FILE REFUSED, NOTHING WRITTEN FROM IT: [") + path + "]\n";
    const std::size_t at = restore.out.find(opening);
    ASSERT_NE(at, std::string::npos) << restore.out;
    const std::string reason = restore.out.substr(at + opening.size(), restore.out.find('\n', at + opening.size()) - at - opening.size());
    EXPECT_FALSE(reason.empty()) << "the reason follows";
    if (kind == Hostile::Empty) EXPECT_EQ(reason, path + " is empty");
    if (kind == Hostile::Cut) EXPECT_EQ(reason, path + " ends without \"[FIN]\": it was cut short");
    if (kind == Hostile::Folder || kind == Hostile::Fifo || kind == Hostile::Device)
        EXPECT_EQ(reason, "cannot open " + path + ": not a regular file");
    if (kind == Hostile::Nul)
        EXPECT_EQ(reason, Format("line %zu: the line is too long or holds a CR or a NUL", s.valueLine + 1));
    if (kind == Hostile::NulHeader) EXPECT_EQ(reason, "line 1: the line is too long or holds a CR or a NUL");
    EXPECT_TRUE(Writes().empty()) << sim_->Output();
}
INSTANTIATE_TEST_SUITE_P(Sections, HostileSectionFile, ::testing::ValuesIn(HostileCases()), HostileCaseName);
