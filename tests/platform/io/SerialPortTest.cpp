/*
 * Runs the serial port class against a pseudo terminal, so that no hardware is needed, and checks
 * how COM names become device paths. The fixture opens the pty, then opens the port on its slave
 * path; bytes written at one end are read at the other. Failures are told apart by return value,
 * LastError and LastErrno together, since a wait that returns false may mean silence or a broken
 * line.
 */
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "platform/io/PseudoTerminal.h"
#include "platform/io/SerialPort.h"

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <string>

namespace {

class SerialOverPty : public ::testing::Test {
protected:
    void SetUp() override {
        // The pty must be open first, as its slave path is what the port opens. A failed assertion
        // here keeps the test body from running.
        ASSERT_TRUE(pty.Open()) << pty.LastError();
        ASSERT_TRUE(port.Open(pty.SlavePath())) << port.LastError();
    }

    // Waits for `count` bytes to be queued on the port side (pty delivery is asynchronous).
    int WaitQueued(int count) {
        // The wait's own result is dropped and the count returned, so that a caller's failed
        // comparison shows how many bytes did arrive.
        WaitUntil([&] { return port.WaitForInput(5) && port.QueuedInput() >= count; });
        return port.QueuedInput();
    }

    PseudoTerminal pty;
    // Declared after pty and so destroyed before it: the port goes while its device still exists.
    TermiosSerialPort port;
};

TEST_F(SerialOverPty, BytesTravelBothWaysUntranslated) {
    // CR, LF and bytes above 0x7F must pass untouched in raw mode.
    const std::string frame = ">FF09F5\r\n\x80\xE9\x11\x13";
    // The last two bytes of the frame, 0x11 and 0x13, are XON and XOFF, which software flow
    // control would swallow.
    ASSERT_TRUE(port.Write(frame, ScaledMs(1000))) << port.LastError();
    EXPECT_EQ(pty.Read(frame.size(), 1000), frame);

    // The length is given because the text holds a NUL, which would otherwise end the string after
    // 8 of its 10 bytes.
    const std::string reply("A0102F3\r\x00\xFF", 10);
    ASSERT_TRUE(pty.Write(reply));
    ASSERT_TRUE(port.WaitForInput(ScaledMs(1000))) << port.LastError();
    EXPECT_EQ(WaitQueued(10), 10);

    char buffer[4];
    // Four of the ten bytes are taken, and the other six must stay queued for the next read.
    ASSERT_EQ(port.Read(buffer, sizeof buffer), 4) << "reads stop at the buffer size";
    EXPECT_EQ(std::string(buffer, 4), "A010");
    EXPECT_EQ(port.QueuedInput(), 6);
    char rest[64];
    ASSERT_EQ(port.Read(rest, sizeof rest), 6);
    EXPECT_EQ(std::string(rest, 6), std::string("2F3\r\x00\xFF", 6));
    EXPECT_EQ(port.Read(rest, sizeof rest), 0) << "an empty line reads 0 without blocking";
    EXPECT_TRUE(port.LastError().empty());
}

TEST_F(SerialOverPty, WaitOnSilenceTimesOutWithoutError) {
    EXPECT_FALSE(port.WaitForInput(20));
    // An empty error text is what marks a false result as plain silence.
    EXPECT_TRUE(port.LastError().empty()) << port.LastError();
    EXPECT_EQ(port.QueuedInput(), 0);
}

TEST_F(SerialOverPty, PurgeDropsPendingInput) {
    ASSERT_TRUE(pty.Write("noise before the frame"));
    // All 22 bytes must have arrived before the purge; any still on their way would turn up after
    // it and spoil the zero count.
    ASSERT_EQ(WaitQueued(22), 22);
    ASSERT_TRUE(port.Purge()) << port.LastError();
    EXPECT_EQ(port.QueuedInput(), 0);
    EXPECT_FALSE(port.WaitForInput(10));

    ASSERT_TRUE(pty.Write("A\r"));
    ASSERT_TRUE(port.WaitForInput(ScaledMs(1000)));
    EXPECT_EQ(WaitQueued(2), 2) << "input after the purge still arrives";
}

TEST_F(SerialOverPty, RtsOnPtyFailsWithReasonAndPortStaysUsable) {
    EXPECT_FALSE(port.SetRts(true));
    EXPECT_NE(port.LastError().find(pty.SlavePath()), std::string::npos) << port.LastError();
    EXPECT_FALSE(port.SetRts(false));
    // The refused RTS change must not have closed the port or blocked later writes.
    ASSERT_TRUE(port.Write("x", ScaledMs(1000))) << port.LastError();
    EXPECT_EQ(pty.Read(1, ScaledMs(1000)), "x");
}

TEST_F(SerialOverPty, WriteIntoAStuckLineGivesUpAtItsTimeOut) {
    // Nobody drains the device side, so the line's buffers fill up.
    const std::string lots(1 << 20, 'x');
    const auto start = std::chrono::steady_clock::now();
    // The 50 ms limit is unscaled because running out of time is the expected result; just the
    // upper bound on the elapsed time stretches for slow machines.
    EXPECT_FALSE(port.Write(lots, 50));
    const auto took = std::chrono::steady_clock::now() - start;
    EXPECT_EQ(port.LastErrno(), ETIMEDOUT);
    EXPECT_LT(took, std::chrono::milliseconds(ScaledMs(2000)));
}

TEST_F(SerialOverPty, SecondOpenOfTheSameLineFails) {
    EXPECT_FALSE(port.Open(pty.SlavePath())) << "already open";
    // The refused second open must leave the first one and its path as they were.
    EXPECT_TRUE(port.IsOpen());
    EXPECT_EQ(port.Path(), pty.SlavePath());

    // A separate object is refused too, so the line is held exclusively until the first port
    // closes.
    TermiosSerialPort second;
    EXPECT_FALSE(second.Open(pty.SlavePath()));
    EXPECT_FALSE(second.IsOpen());
    EXPECT_NE(second.LastError().find(pty.SlavePath()), std::string::npos);

    ASSERT_TRUE(port.Close());
    EXPECT_TRUE(second.Open(pty.SlavePath())) << "free again after close: " << second.LastError();
}

TEST_F(SerialOverPty, OperationsOnAClosedPortFailCleanly) {
    ASSERT_TRUE(port.Close());
    char buffer[8];
    EXPECT_FALSE(port.Close());
    EXPECT_FALSE(port.Write("x", 10));
    // -1 marks a failure here, whereas an open but silent line reads 0.
    EXPECT_EQ(port.Read(buffer, sizeof buffer), -1);
    EXPECT_EQ(port.QueuedInput(), -1);
    EXPECT_FALSE(port.WaitForInput(0));
    EXPECT_FALSE(port.LastError().empty());
}

TEST_F(SerialOverPty, DeviceGoneIsAFailureNotSilence) {
    pty.Close();
    // The result is false as on a time-out, so the error text has to make the difference.
    EXPECT_FALSE(port.WaitForInput(1000));
    EXPECT_FALSE(port.LastError().empty());
}

TEST(SerialPort, NonexistentDeviceGivesErrorNamingThePath) {
    TermiosSerialPort port;
    EXPECT_FALSE(port.Open("/dev/celmora-no-such-port"));
    EXPECT_FALSE(port.IsOpen());
    EXPECT_EQ(port.LastErrno(), ENOENT);
    EXPECT_EQ(port.LastError(), "open /dev/celmora-no-such-port: No such file or directory");
}

TEST(SerialPort, RegularFileIsNotALine) {
    TermiosSerialPort port;
    EXPECT_FALSE(port.Open("/dev/null")) << "no termios on /dev/null";
    // The path itself can be opened, so the port has to let go of it again once the terminal
    // settings fail.
    EXPECT_FALSE(port.IsOpen());
    EXPECT_NE(port.LastError().find("/dev/null"), std::string::npos);
}

TEST(ComPortPath, NamesAndEnvironmentMapping) {
    ::unsetenv("CELMORA_COM3");
    ::setenv("CELMORA_COM12", "/dev/pts/77", 1);
    ::setenv("CELMORA_COM4", "", 1);
    struct Case {
        const char* name;
        // COM numbers count from 1 and ttyS from 0, so COM3 gives ttyS2. The range ends at 255. A
        // variable for the number wins, as for COM12, but an empty one counts as unset, as for
        // COM4. Leading zeros, lower case and trailing spaces are refused.
        const char* path; // nullptr: no path
    } const cases[] = {
        {"COM1", "/dev/ttyS0"},     {"COM3", "/dev/ttyS2"}, {"COM12", "/dev/pts/77"}, {"COM4", "/dev/ttyS3"},
        {"COM255", "/dev/ttyS254"}, {"COM256", nullptr},    {"COM0", nullptr},        {"COM", nullptr},
        {"COM01", nullptr},         {"com1", nullptr},      {"COM1 ", nullptr},       {"LPT1", nullptr},
        {"COM-1", nullptr},         {"", nullptr},
    };
    for (const Case& c : cases) {
        const auto path = ComPortPath(std::string_view(c.name));
        if (c.path) {
            // Stops the test before an empty optional would be dereferenced.
            ASSERT_TRUE(path.has_value()) << c.name;
            EXPECT_EQ(*path, c.path) << c.name;
        } else {
            EXPECT_FALSE(path.has_value()) << c.name << " -> " << path.value_or("");
        }
    }
    // The overload taking a number follows the same mapping and range.
    EXPECT_EQ(ComPortPath(12).value_or(""), "/dev/pts/77");
    EXPECT_FALSE(ComPortPath(0).has_value());
    ::unsetenv("CELMORA_COM12");
    ::unsetenv("CELMORA_COM4");
}

TEST(ComPortPath, MappedPtyOpensAsComPort) {
    PseudoTerminal pty;
    ASSERT_TRUE(pty.Open()) << pty.LastError();
    ::setenv("CELMORA_COM1", pty.SlavePath().c_str(), 1);
    TermiosSerialPort port;
    EXPECT_TRUE(port.Open(ComPortPath("COM1").value())) << port.LastError();
    ::unsetenv("CELMORA_COM1");
}

} // namespace
