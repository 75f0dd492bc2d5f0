/*
 * Tests the simulator's command line in two ways: the options parser is called directly, and the
 * built program is run as a child process. The parser tests compare the filled options with the
 * words given, and expect bad words to be refused with an error text. The process tests that talk
 * to the child start it on port 0, read its output up to "ready", take the address it chose from
 * there, exchange frames over a socket, then send SIGTERM and wait for the exit code. A child
 * still running when its test ends is killed and reaped by the destructor.
 */
#include <gtest/gtest.h>

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <map>
#include <string>
#include <vector>

#include "SimTestSupport.h"
#include "sim/SimOptions.h"

// POSIX leaves the declaration of environ to the program; posix_spawn gets it below so that the
// child runs in the test's own environment.
extern char** environ;

namespace {

TEST(SimOptions, ParsesTheCommandLine) {
    SimOptions options;
    std::string error;
    // --serial-echo stands right before another option here, so it has no form word and must come
    // out as Clean. The firmware loses its dot (3.153 becomes 3153), and the model letter M
    // becomes the last letter of "TQM".
    ASSERT_TRUE(ParseSimOptions({"--emulator-port", "0", "--http-port", "9090", "--serial", "--pace",
                                 "--serial-echo", "--firmware", "3.153", "--model-letter", "M", "--address",
                                 "17", "--dual-core", "--memories", "65", "--expanded-remotes"},
                                options, error))
        << error;
    EXPECT_EQ(options.transports.emulatorPort, 0);
    EXPECT_EQ(options.transports.httpPort, 9090);
    EXPECT_TRUE(options.transports.serial);
    EXPECT_TRUE(options.transports.pace);
    EXPECT_EQ(options.transports.echo, EchoForm::Clean);
    EXPECT_EQ(options.controller.firmware, 3153);
    EXPECT_EQ(options.controller.model, "TQM");
    EXPECT_EQ(options.controller.busAddress, 17);
    EXPECT_TRUE(options.controller.dualCore);
    EXPECT_EQ(options.controller.fittedMemories, 65);
    EXPECT_TRUE(options.controller.expandedRemotes);

    // An empty command line is valid and leaves the defaults. A separate object is needed, since
    // the first one already carries the values parsed above.
    SimOptions defaults;
    ASSERT_TRUE(ParseSimOptions({}, defaults, error));
    EXPECT_EQ(defaults.transports.emulatorPort, 4242);
    EXPECT_EQ(defaults.transports.httpPort, 8080);
    EXPECT_FALSE(defaults.transports.serial);
    EXPECT_EQ(defaults.transports.echo, EchoForm::None);

    // The echo's spoiled forms are the word after it; an option after it is the next option.
    for (const auto& [word, form] :
         {std::pair{"nul", EchoSpec(EchoForm::Nul)}, std::pair{"ff", EchoSpec(EchoForm::FF)},
          std::pair{"nomark", EchoSpec(EchoForm::NoMark)}, std::pair{"nulnul", EchoSpec(EchoForm::NulNul)},
          std::pair{"nul00", EchoSpec(EchoForm::Nul00)}, std::pair{"nomarknul", EchoSpec(EchoForm::NoMarkNul)},
          std::pair{"latenul", EchoSpec(EchoForm::LateNul)}, std::pair{"latenomark", EchoSpec(EchoForm::LateNoMark)},
          std::pair{"latenul=2", EchoSpec(EchoForm::LateNul, 2)}, std::pair{"priornul", EchoSpec(EchoForm::PriorNul)},
          std::pair{"latenomark=8", EchoSpec(EchoForm::LateNoMark, 8)},
          std::pair{"random=4294967295", EchoSpec(EchoForm::Random, 1, 4294967295u)}}) {
        // A fresh object for each word, so that no form can pass on what an earlier round left
        // behind. A number after a late form is the second part of the EchoSpec, a number after
        // random the third; 4294967295 is the largest that fits 32 bits.
        SimOptions spoiled;
        ASSERT_TRUE(ParseSimOptions({"--serial", "--serial-echo", word}, spoiled, error)) << error;
        EXPECT_EQ(spoiled.transports.echo, form) << word;
        EXPECT_TRUE(spoiled.transports.serial) << word;
    }
    EXPECT_FALSE(defaults.controller.expandedRemotes);
}

TEST(SimOptions, RejectsWhatItDoesNotKnow) {
    // Many rows stand just outside a limit: bus address 0 and 256, point 0 and 257, object number
    // 0 and 65537, late echo count 0 and 9, random 4294967296. Others leave out a value, add text
    // after a number (12x), or give a count to an echo form that takes none (nul=2).
    const std::vector<std::vector<std::string>> bad = {
        {"--frobnicate"},       {"--address", "0"},
        {"--address", "256"},   {"--address", "12x"},
        {"--http-port"},        {"--http-port", "70000"},
        {"--firmware", "2.7"},  {"--model-letter", "AB"},
        {"--memories", "-1"},   {"serial"},
        {"--point", "ADB-0=1"}, {"--point", "ADX-1=1"},
        {"--point", "ADB-1="},  {"--point", "ADB-257=1"},
        {"--field-device", "0"}, {"--field-device", "12,on"},
        {"--field-value", "12/1-7"}, {"--field-value", "12-7=1"},
        {"--field-value", "256/1-7=1"}, {"--field-value", "12/256-7=1"},
        {"--field-value", "12/3-0=1"}, {"--field-value", "12/3-65537=1"},
        {"--field-value", "12/3-7=x"},
        {"--serial-echo", "loud"}, {"--serial-echo", "random"},
        {"--serial-echo", "random=x"}, {"--serial-echo", "random=4294967296"},
        {"--serial-echo", "latenul=0"}, {"--serial-echo", "latenul=9"},
        {"--serial-echo", "nul=2"}, {"--serial-echo", "priornul=2"}, {"--chatter"},
        {"--chatter", "0"}, {"--chatter", "15,255"},
        {"--chatter", "15,"}, {"--chatter", "x"},
    };
    for (const auto& args : bad) {
        SimOptions options;
        // Starts empty for each row, so a text found in it afterwards comes from this refusal.
        std::string error;
        EXPECT_FALSE(ParseSimOptions(args, options, error)) << args[0];
        EXPECT_FALSE(error.empty()) << args[0];
    }
}

TEST(SimOptions, FieldBusDevicesAndTheirValues) {
    SimOptions options;
    std::string error;
    ASSERT_TRUE(ParseSimOptions({"--field-device", "12,off", "--field-value", "12/1-7=21.5", "--field-value",
                                 "3/3-40001=-2"},
                                options, error))
        << error;
    // Only --field-device fills this list. Address 3, named by a --field-value alone, is not in it
    // and reaches the bus through SetObject below.
    EXPECT_EQ(options.fieldDevices, (std::vector<std::pair<int, bool>>{{12, false}}));
    ASSERT_EQ(options.fieldValues.size(), 2u);
    EXPECT_EQ(options.fieldValues[1].address, 3);
    EXPECT_EQ(options.fieldValues[1].code, 3);
    EXPECT_EQ(options.fieldValues[1].number, 40000) << "zero-based, as the records keep it";
    EXPECT_FLOAT_EQ(options.fieldValues[1].value, -2.0f);

    // A value leaves a given device as it is and adds a missing one on line.
    SimFieldBus bus;
    // Device 12 is put on the bus off line before the values are applied: SetObject then meets one
    // device that exists and one, address 3, that it has to add.
    bus.AddDevice(12, false);
    for (const SimFieldValue& f : options.fieldValues)
        bus.SetObject(f.address, f.code, f.number, f.value);
    // An ASSERT, because the checks after it dereference what Device() returns for both addresses.
    ASSERT_EQ(bus.Devices().size(), 2u);
    EXPECT_FALSE(bus.Device(12)->online);
    // Objects are keyed by code and zero-based number, so "12/1-7" is found under {1, 6}.
    EXPECT_FLOAT_EQ(bus.Device(12)->objects.at({1, 6}), 21.5f);
    EXPECT_TRUE(bus.Device(3)->online);
    EXPECT_FLOAT_EQ(bus.Device(3)->objects.at({3, 40000}), -2.0f);
}

TEST(SimOptions, FaultRulesFromTheCommandLine) {
    struct Case {
        const char* text;
        FaultKind kind;
        FaultMatch match;
        // The count given with every= or nth=; 1 for rules that do not count.
        int n;
        // The text after prefix= or command=, empty for the other matches. The '>' in
        // "prefix=>FF2E" belongs to the text.
        const char* matchText;
        // The two hex digits given with nreply=; the other kinds keep "00".
        const char* code;
        int delayMs;
        // True unless the rule says "once".
        bool repeat;
    } const cases[] = {
        {"nreply=EE,prefix=>FF2E", FaultKind::NReply, FaultMatch::Prefix, 1, ">FF2E", "EE", 0, true},
        {"silence,every=3", FaultKind::Silence, FaultMatch::EveryNth, 3, "", "00", 0, true},
        {"late=1500,command=09,once", FaultKind::Late, FaultMatch::Command, 1, "09", "00", 1500, false},
        {"partial,nth=4", FaultKind::Partial, FaultMatch::NthFrame, 4, "", "00", 0, true},
        {"checksum", FaultKind::BadChecksum, FaultMatch::Any, 1, "", "00", 0, true},
        {"ff", FaultKind::LeadingFF, FaultMatch::Any, 1, "", "00", 0, true},
        {"noise,once", FaultKind::Noise, FaultMatch::Any, 1, "", "00", 0, false},
        {"trailing", FaultKind::Trailing, FaultMatch::Any, 1, "", "00", 0, true},
        {"empty,prefix=>FF09", FaultKind::Empty, FaultMatch::Prefix, 1, ">FF09", "00", 0, true},
        {"nreply=EE,writes", FaultKind::NReply, FaultMatch::Writes, 1, "", "EE", 0, true},
        {"cr8d,once", FaultKind::HighCr, FaultMatch::Any, 1, "", "00", 0, false},
        {"bare,command=09", FaultKind::Bare, FaultMatch::Command, 1, "09", "00", 0, true},
        {"aline", FaultKind::LineA, FaultMatch::Any, 1, "", "00", 0, true},
        {"nul,nth=2", FaultKind::Nul, FaultMatch::NthFrame, 2, "", "00", 0, true},
        {"previous,command=09", FaultKind::Previous, FaultMatch::Command, 1, "09", "00", 0, true},
        {"overlong,every=25", FaultKind::Overlong, FaultMatch::EveryNth, 25, "", "00", 0, true},
        {"overlong300,command=09", FaultKind::Overlong300, FaultMatch::Command, 1, "09", "00", 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        SimOptions options;
        std::string error;
        // The second --fault shows that the option may be repeated: rules are appended in the
        // order given, and the first keeps its own settings.
        ASSERT_TRUE(ParseSimOptions({"--fault", c.text, "--fault", "silence"}, options, error)) << error;
        ASSERT_EQ(options.faults.size(), 2u);
        const FaultRule& rule = options.faults[0];
        EXPECT_EQ(rule.kind, c.kind);
        EXPECT_EQ(rule.match, c.match);
        EXPECT_EQ(rule.n, c.n);
        EXPECT_EQ(rule.text, c.matchText);
        EXPECT_EQ(rule.code, c.code);
        EXPECT_EQ(rule.delayMs, c.delayMs);
        EXPECT_EQ(rule.repeat, c.repeat);
    }
    {
        SimOptions options;
        std::string error;
        // The number after a kind goes to a field of that kind: short=4 fills dataBytes, long=253
        // fills length, and late= fills delayMs.
        ASSERT_TRUE(ParseSimOptions({"--fault", "short=4,command=09"}, options, error)) << error;
        EXPECT_EQ(options.faults[0].kind, FaultKind::Short);
        EXPECT_EQ(options.faults[0].dataBytes, 4);
        SimOptions more;
        ASSERT_TRUE(
            ParseSimOptions({"--fault", "long=253,every=4", "--fault", "late=2000,overtaken"}, more, error))
            << error;
        EXPECT_EQ(more.faults.at(0).kind, FaultKind::Long);
        EXPECT_EQ(more.faults.at(0).length, 253);
        // "overtaken" marks only the rule it is written in, here the second. It is accepted with
        // late and refused with silence.
        EXPECT_FALSE(more.faults.at(0).overtaken);
        EXPECT_TRUE(more.faults.at(1).overtaken);
    }
    SimOptions echoed;
    std::string echoError;
    ASSERT_TRUE(ParseSimOptions({"--fault", "silence,prefix=>FF27,echo=nul"}, echoed, echoError))
        << echoError;
    // echo= is no match condition, so it can stand beside prefix= in one rule, and both are kept.
    EXPECT_EQ(echoed.faults.at(0).echo, EchoForm::Nul);
    EXPECT_EQ(echoed.faults.at(0).text, ">FF27");
    SimOptions lost;
    ASSERT_TRUE(ParseSimOptions({"--fault", "lost,prefix=>FF27,echo=latenomark"}, lost, echoError))
        << echoError;
    EXPECT_EQ(lost.faults.at(0).kind, FaultKind::Lost);
    EXPECT_EQ(lost.faults.at(0).echo, EchoForm::LateNoMark);
    SimOptions reaching;
    ASSERT_TRUE(ParseSimOptions({"--fault", "lost,writes,echo=latenul=2", "--fault", "silence,echo=random=9"},
                                reaching, echoError))
        << echoError;
    // The item is "echo=latenul=2": what follows the first '=' is an echo form with its own
    // number, read as --serial-echo reads it. The 2 lands in the count, the 9 of random=9 in the
    // third part, with the count left at 1.
    EXPECT_EQ(reaching.faults.at(0).echo, EchoSpec(EchoForm::LateNul, 2));
    EXPECT_EQ(reaching.faults.at(1).echo, EchoSpec(EchoForm::Random, 1, 9));
    SimOptions chatter;
    ASSERT_TRUE(ParseSimOptions({"--serial", "--chatter", "15", "--serial-echo", "random=3"}, chatter, echoError))
        << echoError;
    EXPECT_EQ(chatter.transports.chatter.periodMs, 15);
    // The address used when --chatter gives only a period.
    EXPECT_EQ(chatter.transports.chatter.address, 7);
    EXPECT_EQ(chatter.transports.echo, EchoSpec(EchoForm::Random, 1, 3));
    // Parsed into the same object again, so 12 and 200 must replace the 15 and 7 of the call
    // before.
    ASSERT_TRUE(ParseSimOptions({"--chatter", "12,200"}, chatter, echoError)) << echoError;
    EXPECT_EQ(chatter.transports.chatter.periodMs, 12);
    EXPECT_EQ(chatter.transports.chatter.address, 200);
    for (const char* bad :
         {"", "nreply", "nreply=E", "nreply=XY", "late", "late=0", "silence=1", "gremlins", "silence,every=0",
          "silence,every=x", "silence,prefix=", "silence,every=2,nth=3", "silence,sometimes",
          "silence,writes,every=2", "cr8d=1", "bare=A", "short", "short=x", "short=256", "silence,echo=loud",
          "silence,echo=latenul=9", "silence,echo=random", "long", "long=3", "long=255",
          "silence,overtaken"}) {
        // A rule takes one match condition, so every=2 with nth=3, or writes with every=2, is
        // refused. Numbers are checked per kind: silence=1 and cr8d=1 give one where none belongs,
        // short=256 is too large, and long refuses 3 and 255 though 253 passed above.
        SimOptions options;
        std::string error;
        EXPECT_FALSE(ParseSimOptions({"--fault", bad}, options, error)) << bad;
        EXPECT_FALSE(error.empty()) << bad;
    }
    // Every kind is in the help text.
    for (const char* name :
         {"nreply=CC", "silence", "partial", "checksum", "ff", "noise", "trailing", "late=MS", "empty",
          "cr8d", "bare", "aline", "nul", "short=N", "long=N", "overtaken", "previous", "overlong",
          "overlong300", "prefix=TEXT",
          "every=N", "writes", "echo=FORM"})
        EXPECT_NE(std::string(SimUsage()).find(name), std::string::npos) << name;
}

TEST(SimOptions, PointPresetsAndTheWriteTrace) {
    SimOptions options;
    std::string error;
    ASSERT_TRUE(
        ParseSimOptions({"--log-writes", "--point", "ADB-5=12", "--point", "RES_FLT-1=-2.5"}, options, error))
        << error;
    EXPECT_TRUE(options.logWrites);
    ASSERT_EQ(options.points.size(), 2u);
    // The name before the dash becomes a type number and the point number turns zero-based: ADB-5
    // is type 7, number 4.
    EXPECT_EQ(options.points[0].type, 7);
    EXPECT_EQ(options.points[0].number, 4);
    EXPECT_FLOAT_EQ(options.points[0].value, 12.0f);
    EXPECT_EQ(options.points[1].type, 9);
    EXPECT_FLOAT_EQ(options.points[1].value, -2.5f);

    // Every accepted change reaches the observer once, after the device took it.
    SimSite site;
    std::vector<std::string> trace;
    // The observer keeps a reference to trace, so trace has to live as long as exchanges are made.
    site.SetWriteObserver([&trace](SimDevice device, const WriteRecord& write) {
        trace.push_back(WriteTraceLine(device, write));
    });
    const std::string clear = BuildFrame(255, ">aa2E6F0F0002cc\r");
    site.Exchange(SimDevice::Bridge, clear);
    site.Exchange(SimDevice::Bridge, BuildFrame(255, ">aa09cc\r")); // a query changes nothing
    ASSERT_EQ(trace.size(), 1u);
    // The frame's 6F, 0F and 0002 appear as table 0x6F, sub 15 and address 2: the table stays
    // hexadecimal, the other two are decimal. The frame itself is printed without its carriage
    // return.
    EXPECT_EQ(trace[0], "write bridge kind=table table=0x6F sub=15 address=2 frame=" +
                            clear.substr(0, clear.find('\r')));
}

// tq8sim as a person runs it: a child process whose output we read through a pipe.
class Tq8simProcess {
public:
    // Takes the arguments by value because it puts the program path in front and hands out
    // pointers into the strings. If the pipe or the spawn fails, pid_ is -1, which tests detect
    // through Pid().
    explicit Tq8simProcess(std::vector<std::string> args) {
        int out[2];
        if (::pipe(out) != 0) return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // Standard output and standard error share one pipe, so ReadUntil sees error messages and
        // normal lines alike.
        posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
        posix_spawn_file_actions_adddup2(&actions, out[1], STDERR_FILENO);
        // The child has no use for the read end; only the parent reads.
        posix_spawn_file_actions_addclose(&actions, out[0]);
        args.insert(args.begin(), TQ8SIM_PATH);
        // posix_spawn wants non-const char pointers ended by a null one. They point into args,
        // which must not change once they are collected.
        std::vector<char*> argv;
        for (auto& a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        // posix_spawn returns an error number, and pid_ is unspecified after a failure, hence the
        // explicit -1.
        if (posix_spawn(&pid_, TQ8SIM_PATH, &actions, nullptr, argv.data(), environ) != 0) pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
        ::close(out[1]);
        // The parent's write end is closed by now. While it stayed open, read would never report
        // the end of the output after the child exits.
        out_ = out[0];
    }
    ~Tq8simProcess() {
        // Signals only a child that was started and not yet reaped: kill with -1 would address
        // every process the user may signal, and a reaped pid may belong to another process. The
        // waitpid after it leaves no zombie.
        if (pid_ > 0 && !exited_) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
        if (out_ >= 0) ::close(out_);
    }
    // Output up to a line that begins with `marker` (or everything before the time-out).
    std::string ReadUntil(const std::string& marker, int timeoutMs = 30000) {
        // One deadline for the whole call, however many reads it takes; the steady clock is not
        // moved by changes to the system time.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ScaledMs(timeoutMs));
        // Searches everything read since the start, at any position, so a marker that arrived in
        // an earlier call is found without reading again.
        while (output_.find(marker) == std::string::npos) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                deadline - std::chrono::steady_clock::now());
            pollfd p{out_, POLLIN, 0};
            // The remaining time is tested first, since a negative time-out would make poll wait
            // for ever.
            if (left.count() <= 0 || ::poll(&p, 1, static_cast<int>(left.count())) <= 0) break;
            char buffer[256];
            const ssize_t n = ::read(out_, buffer, sizeof buffer);
            // Zero means that the child closed its end, normally by exiting; the caller then gets
            // whatever had arrived.
            if (n <= 0) break;
            output_.append(buffer, static_cast<std::size_t>(n));
        }
        return output_;
    }
    // The exit code, or -1 when it does not end within the time-out (generous:
    // a loaded machine takes seconds to start and end a sanitizer build).
    int Wait(int timeoutMs = 30000) {
        // Polls every 10 ms, so a limit of 30000 means 3000 tries. Call it once per exit: after
        // the child is reaped, waitpid no longer returns its pid and a second call runs to the
        // time-out.
        for (int waited = 0; waited < ScaledMs(timeoutMs); waited += 10) {
            int status = 0;
            if (::waitpid(pid_, &status, WNOHANG) == pid_) {
                // Tells the destructor that the pid is no longer ours to signal.
                exited_ = true;
                // A death by signal is reported as the shell does, 128 plus its number: 137 for
                // SIGKILL. A crash thus cannot pass for exit code 0 or 2.
                return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            }
            ::usleep(10000);
        }
        return -1;
    }
    pid_t Pid() const { return pid_; }

private:
    pid_t pid_ = -1;
    int out_ = -1;
    bool exited_ = false;
    // All output so far, kept between calls of ReadUntil.
    std::string output_;
};

// The value after "name " on its own line of the output.
std::string Listed(const std::string& output, const std::string& name) {
    const std::size_t at = output.find(name + " ");
    if (at == std::string::npos) return {};
    const std::size_t end = output.find('\n', at);
    return output.substr(at + name.size() + 1, end - at - name.size() - 1);
}

TEST(Tq8simCommand, ServesUntilSigterm) {
    // Port 0 lets the system choose free ports, so test runs do not collide; the real ones are
    // read from the output.
    Tq8simProcess sim({"--emulator-port", "0", "--http-port", "0", "--serial", "--firmware", "2.791"});
    ASSERT_GT(sim.Pid(), 0);
    const std::string output = sim.ReadUntil("ready");
    const std::string emulator = Listed(output, "emulator");
    ASSERT_TRUE(emulator.starts_with("127.0.0.1:")) << output;
    EXPECT_TRUE(Listed(output, "http").starts_with("127.0.0.1:")) << output;
    EXPECT_TRUE(Listed(output, "serial").starts_with("/dev/")) << output;

    TestSocket client(std::stoi(emulator.substr(10)));
    const std::string frame = BuildFrame(255, ">aa1E%02X%02X%04Xcc\r", 0x77, 0, 0);
    // The frame's own carriage return is cut off and sent as the two characters backslash and r
    // inside the request; the real CR LF only ends the request line.
    ASSERT_TRUE(client.Send("http://127.0.0.1/opto22.htm?id=1&cmd=" + frame.substr(0, frame.size() - 1) +
                            "\\r&btn=Enviar\r\n"));
    const std::string reply = client.ReadUntil("\r");
    EXPECT_EQ(reply.substr(0, 9), "A32373931"); // "2791"

    ASSERT_EQ(::kill(sim.Pid(), SIGTERM), 0);
    // Zero shows that the program handled SIGTERM itself; killed by it, Wait would return 143.
    EXPECT_EQ(sim.Wait(), 0);
    // What the child wrote before it ended stays in the pipe, so it can still be read after Wait.
    EXPECT_NE(sim.ReadUntil("stopped").find("stopped"), std::string::npos);
}

// A person rehearses a failing controller from the command line.
TEST(Tq8simCommand, FaultsFromTheCommandLineSpoilTheReplies) {
    Tq8simProcess sim({"--emulator-port", "0", "--no-http", "--fault", "nreply=EE,command=09,once", "--fault",
                       "empty,every=3"});
    ASSERT_GT(sim.Pid(), 0);
    const std::string emulator = Listed(sim.ReadUntil("ready"), "emulator");
    ASSERT_TRUE(emulator.starts_with("127.0.0.1:"));
    TestSocket client(std::stoi(emulator.substr(10)));
    const std::string frame = BuildFrame(255, ">aa09cc\r");
    std::vector<std::string> replies;
    for (int i = 0; i < 4; ++i) {
        ASSERT_TRUE(client.Send("http://127.0.0.1/opto22.htm?id=1&cmd=" + frame.substr(0, frame.size() - 1) +
                                "\\r&btn=Enviar\r\n"));
        replies.push_back(client.ReadUntil("\r"));
    }
    // Four equal queries: the first meets the "once" rule, and the third is emptied by every=3.
    // The frame spoiled by the first rule therefore counts as number one for the second; otherwise
    // the fourth would be the empty one.
    EXPECT_EQ(replies[0], "NEE\r");
    EXPECT_TRUE(replies[1].starts_with("A5451")) << replies[1];
    EXPECT_EQ(replies[2], "\r");
    EXPECT_TRUE(replies[3].starts_with("A5451")) << replies[3];
    ::kill(sim.Pid(), SIGTERM);
    EXPECT_EQ(sim.Wait(), 0);
}

TEST(Tq8simCommand, UnknownOptionExitsWithCode2) {
    Tq8simProcess sim({"--no-such-option"});
    ASSERT_GT(sim.Pid(), 0);
    EXPECT_EQ(sim.Wait(), 2);
    // Reading ends at "usage" or when the child's output ends, so a missing text fails the check
    // without waiting for the time-out.
    EXPECT_NE(sim.ReadUntil("usage").find("unknown option: --no-such-option"), std::string::npos);
}

TEST(Tq8simCommand, BadNumberExitsWithCode2) {
    Tq8simProcess sim({"--emulator-port", "forty"});
    ASSERT_GT(sim.Pid(), 0);
    EXPECT_EQ(sim.Wait(), 2);
}

} // namespace

namespace {

// A person starts the controller with a PLC program and keeps what the PC wrote.
TEST(Tq8simCommand, LoadsAndDumpsAPlcProgram) {
    // A writable array, because mkdtemp replaces the six X in place.
    char folder[] = "/tmp/tq8sim-plc-XXXXXX";
    ASSERT_NE(::mkdtemp(folder), nullptr);
    const std::string load = std::string(folder) + "/LOGIC2.INI";
    const std::string dump = std::string(folder) + "/dump.ini";
    {
        // Binary mode, so the CR LF line ends are written exactly as given.
        FILE* file = std::fopen(load.c_str(), "wb");
        ASSERT_NE(file, nullptr);
        std::fputs("[INICIO LOGICA]\r\n[BLOQUE 001]\r\n255\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n[FIN]\r\n", file);
        std::fclose(file);
    }
    Tq8simProcess sim({"--emulator-port", "0", "--no-http", "--plc-load", "2=" + load, "--plc-dump", "2=" + dump,
                       "--plc-echo"});
    ASSERT_GT(sim.Pid(), 0);
    const std::string emulator = Listed(sim.ReadUntil("ready"), "emulator");
    ASSERT_TRUE(emulator.starts_with("127.0.0.1:"));
    TestSocket client(std::stoi(emulator.substr(10)));
    // EXPECT rather than ASSERT: ASSERT returns without a value, which a lambda returning a string
    // does not allow.
    const auto exchange = [&client](const std::string& frame) {
        EXPECT_TRUE(client.Send("http://127.0.0.1/opto22.htm?id=1&cmd=" + frame.substr(0, frame.size() - 1) +
                                "\\r&btn=Enviar\r\n"));
        return client.ReadUntil("\r");
    };
    // Address 0x1000 holds the first block of the loaded file; its 255 and the 0 after it read
    // back as FF00.
    EXPECT_TRUE(exchange(BuildFrame(255, ">aa1E%02X%02X%04Xcc\r", 0x69, 0, 0x1000)).starts_with("AFF00"));
    // Writes ten bytes, a 9 and nine zeros, to the next address, 0x1001. The reply has to repeat
    // them; the dump must show them as block 002, since the file counts blocks from 001.
    const std::string echo = exchange(BuildFrame(255, ">aa2E6900%04X%02X000000000000000000cc\r", 0x1001, 9));
    EXPECT_TRUE(echo.starts_with("A09" + std::string(18, '0') + "0001")) << echo;
    ::kill(sim.Pid(), SIGTERM);
    EXPECT_EQ(sim.Wait(), 0);

    // Opened only after Wait, when the program can no longer be writing to it.
    FILE* file = std::fopen(dump.c_str(), "rb");
    ASSERT_NE(file, nullptr);
    std::string text(20000, '\0');
    // Cuts the buffer to the bytes really read. A file beyond 20000 bytes would be cut short, but
    // the checks concern only its first two blocks.
    text.resize(std::fread(text.data(), 1, text.size(), file));
    std::fclose(file);
    EXPECT_TRUE(text.starts_with("[INICIO LOGICA]\r\n[BLOQUE 001]\r\n255\r\n")) << text.substr(0, 80);
    EXPECT_NE(text.find("[BLOQUE 002]\r\n9\r\n"), std::string::npos);
    // Both files have to go first, as rmdir removes only an empty folder; the run below also needs
    // the load file missing.
    std::remove(load.c_str());
    std::remove(dump.c_str());
    ::rmdir(folder);

    Tq8simProcess refused({"--plc-load", "1=" + load}); // the file is gone
    EXPECT_EQ(refused.Wait(), 2);
}

} // namespace
