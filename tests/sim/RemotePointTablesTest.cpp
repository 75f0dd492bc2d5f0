// tq8sim's remote points and field bus: the records of table 0x6F, the command
// objects of the remote points and the BACnet priority arrays, frame by frame.

#include <gtest/gtest.h>

#include <cstdarg>
#include <string>
#include <tuple>

#include "SimTestSupport.h"
#include "sim/Controller.h"

namespace {

class RemotePointTables : public ::testing::Test {
protected:
    explicit RemotePointTables(ControllerConfig config = {}) : controller(std::move(config)) {}
    // Formats the text first and passes it through "%s", then strips the reply down to what a test
    // compares: "A" with its data, or "N" with its code. Text beyond 255 characters would be cut
    // off by the buffer.
    std::string Send(const char* format, ...) {
        char text[256];
        va_list args;
        va_start(args, format);
        std::vsnprintf(text, sizeof text, format, args);
        va_end(args);
        frame_ = BuildFrame(255, "%s", text);
        std::string reply = controller.HandleFrame(frame_);
        if (reply.ends_with('\r')) reply.pop_back();
        // A bare "A" carries no checksum; without the size test the subtraction would wrap below
        // zero.
        if (reply.starts_with('A') && reply.size() > 1) reply.resize(reply.size() - 2); // the checksum
        return reply;
    }

    Controller controller;

private:
    std::string frame_;
};

TEST_F(RemotePointTables, ARemotePointTakesItsValueFromItsDeviceAndErrorsWhileItIsOffLine) {
    SimFieldBus& bus = controller.FieldBus();
    bus.AddDevice(12).objects[{1, 6}] = 21.5f;
    // After the address come device 0x0C, object type 1 and object 6, the same pair that keys the
    // device's objects.
    EXPECT_EQ(Send(">aa2E6F0400000C0106cc\r"), "A");
    EXPECT_EQ(Send(">aa1E6F040000cc\r"), "A0041AC00000C0106");
    bus.SetOnline(12, false);
    // Changed while the device is off line, so the next read can show that the point still holds
    // 21.5 (41AC0000) and did not fetch 3.0.
    bus.Device(12)->objects[{1, 6}] = 3.0f;
    EXPECT_EQ(Send(">aa1E6F040000cc\r"), "AA041AC00000C0106") << "error bits 5 and 7, the value as it was";
    EXPECT_EQ(Send(">aa1E6F050000cc\r"), "A0C0000010001") << "off line once, on line once";
    // Entries count from 0: 0x18 is the 25th and still answers, 0x19 is refused.
    EXPECT_EQ(Send(">aa1E6F050018cc\r"), "A000000000000") << "an entry without a device";
    EXPECT_EQ(Send(">aa1E6F050019cc\r"), "N10");
    EXPECT_EQ(Send(">aa2E6F04003200000000cc\r"), "N10") << "RMT-51 is no record of this table";
    // One data byte in place of three is a length error, N05, not an unknown record.
    EXPECT_EQ(Send(">aa2E6F04000001cc\r"), "N05");
}

TEST_F(RemotePointTables, TheCommandObjectsWriteOverrideAndReleaseTheirPoint) {
    SimFieldBus& bus = controller.FieldBus();
    bus.AddDevice(12);
    controller.HandleFrame(BuildFrame(255, ">aa2E6F0400020C0503cc\r")); // RMT-3: ADF-4 of device 12
    // 41480000 is 12.5. The write must arrive at the device's object {5, 3}, not merely in the
    // point's record.
    EXPECT_EQ(Send(">aa25B641480000cc\r"), "A");                      // ADF 182 = 180 + 3 - 1
    EXPECT_EQ(bus.Device(12)->objects.at({5, 3}), 12.5f);
    EXPECT_EQ(Send(">aa1E6F040002cc\r"), "A01414800000C0503") << "write code 1";
    // Forces 7.0 (40E00000). Status 41 in the next read is bit 6 on top of the write code 1
    // already there; the 73 command further down lifts the override again.
    EXPECT_EQ(Send(">aa7205B640E00000cc\r"), "A");
    EXPECT_EQ(Send(">aa1E6F040002cc\r"), "A4140E000000C0503") << "overridden: bit 6 and the forced value";
    EXPECT_EQ(Send(">aa15B602cc\r"), "A0240E00000");
    EXPECT_EQ(Send(">aa7305B6cc\r"), "A");
    EXPECT_FALSE(bus.Point(3).overridden);
}

TEST_F(RemotePointTables, ModbusRecordsCarryAFormatByteOnlyOnAControllerOfKind18From3119) {
    // The record holds slave, one more byte and a register word. Sub-table 0x12 adds a format
    // byte, and the default controller refuses both its read and its write with N05.
    EXPECT_EQ(Send(">aa2E6F0A000003039C40cc\r"), "A");
    EXPECT_EQ(Send(">aa1E6F0A0000cc\r"), "AA00000000003039C40") << "slave 3 is not on the bus";
    EXPECT_EQ(Send(">aa1E6F120000cc\r"), "N05");
    EXPECT_EQ(Send(">aa2E6F12000003039C4016cc\r"), "N05");
    EXPECT_FALSE(controller.KeepsModbusFormats());
    // Firmware, model code and model letter must all fit. The second and third rows each miss one
    // condition against the first, and the last shows that newer firmware does not make up for the
    // letter U.
    for (const auto& [firmware, modelCode, letter, keeps] :
         {std::tuple{3119, 5, '5', true}, {3118, 5, '5', false}, {3119, 4, '5', false}, {3119, 5, 'C', true},
          {3200, 5, 'U', false}}) {
        ControllerConfig config;
        config.firmware = firmware;
        config.modelCode = modelCode;
        config.model = std::string("TQ") + letter;
        EXPECT_EQ(Controller(config).KeepsModbusFormats(), keeps) << firmware << "/" << modelCode << letter;
    }
}

TEST_F(RemotePointTables, TheActivePriorityIsTheFirstWithAnEntry) {
    // The bytes after the sub-table are the BO counted from 0, so 4 is BO-5, and the priority. The
    // reply gives the entry at that priority and then the active priority, 0 while the array is
    // empty.
    EXPECT_EQ(Send(">aa1E6F11000410cc\r"), "A0000");
    EXPECT_EQ(Send(">aa2E6F1100040C01cc\r"), "A");
    EXPECT_EQ(Send(">aa2E6F1100040802cc\r"), "A");
    // Priority 12 still holds its 1, but the entry at 8 comes first, hence 01 and 08.
    EXPECT_EQ(Send(">aa1E6F1100040Ccc\r"), "A0108");
    // Value 0 removes the entry at priority 8, so the active priority falls back to 12, 0C in the
    // next reply.
    EXPECT_EQ(Send(">aa2E6F1100040800cc\r"), "A");
    EXPECT_EQ(Send(">aa1E6F11000408cc\r"), "A000C");
    EXPECT_EQ(Send(">aa2E6F1100041101cc\r"), "N10") << "priority 17";
    EXPECT_EQ(Send(">aa2E6F1100040803cc\r"), "N10") << "no value 3";
    EXPECT_EQ(Send(">aa1E6F11003C01cc\r"), "N10") << "BO-61";
    EXPECT_EQ(Send(">aa1E6F100000cc\r"), "A320000");
}

} // namespace
