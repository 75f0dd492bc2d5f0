// The simulator's labels as the label tools use them: the clear command of the
// label table, the gateway's own labels with their stamp and label cache, the
// counted write of the enhanced LCD finder, and the user LCD screen a configured
// controller holds.

#include <gtest/gtest.h>

#include <string>

#include "sim/Controller.h"
#include "tests/sim/SimTestSupport.h"

namespace {

std::string Send(Controller& device, const char* format, ...) {
    char frame[256];
    va_list args;
    va_start(args, format);
    std::vsnprintf(frame, sizeof frame, format, args);
    va_end(args);
    return device.HandleFrame(BuildFrame(255, "%s", frame));
}

// Label index as the editor writes it: type, number byte, "AB" and zeros.
std::string WriteLabel(Controller& device, int index, int type) {
    return Send(device,
                ">aa2E68%02X0000%02X00"
                "4142"
                "%s"
                "cc\r",
                index, type, std::string(32, '0').c_str());
}

int LabelType(Controller& device, int index) {
    const std::string reply = Send(device, ">aa1E68%02X0000cc\r", index);
    return std::stoi(reply.substr(1, 2), nullptr, 16);
}

int LastUsedByte(Controller& device) {
    const std::string reply = Send(device, ">aa1E68000000cc\r");
    return std::stoi(reply.substr(41, 2), nullptr, 16);
}

TEST(SimLabels, TheClearCommandEmptiesTheTableButKeepsTheName) {
    Controller device;
    ASSERT_EQ(WriteLabel(device, 0, 1), "A\r");
    ASSERT_EQ(WriteLabel(device, 150, 4), "A\r");
    ASSERT_EQ(LastUsedByte(device), 150);
    device.SetEeprom(33, 0);
    EXPECT_EQ(Send(device, ">aa2E6F0F0008cc\r"), "A\r");
    EXPECT_EQ(LabelType(device, 0), 0);
    EXPECT_EQ(LabelType(device, 150), 0);
    EXPECT_EQ(LastUsedByte(device), 255);
    EXPECT_NE(Send(device, ">aa1E68C70000cc\r").find("5451382073696D756C61746F72"), std::string::npos)
        << "the controller's name stays";
    EXPECT_NE(device.Eeprom(33) + 256 * device.Eeprom(34), 0) << "the change moves the stamp";
    ASSERT_EQ(WriteLabel(device, 3, 2), "A\r");
    EXPECT_EQ(Send(device, ">aa2E6F0F0009cc\r"), "A\r") << "labels with another section";
    EXPECT_EQ(LabelType(device, 3), 0);
    EXPECT_NE(Send(device, ">aa1E68C70000cc\r").find("5451382073696D756C61746F72"), std::string::npos);
}

TEST(SimLabels, TheGatewayKeepsItsOwnStampAndItsLabelCache) {
    ControllerConfig config;
    config.gatewayDatabase = true;
    Controller gateway(config);
    EXPECT_EQ(Send(gateway, ">aa1E6F6A0000cc\r").substr(0, 15), "A0000FF00000000");
    // the gateway's bytes 33 and 34 are its COM1 protocol and the next port setting, not a stamp
    const int port = gateway.Eeprom(33) + 256 * gateway.Eeprom(34);
    ASSERT_EQ(WriteLabel(gateway, 4, 1), "A\r");
    EXPECT_NE(gateway.Eeprom(27) + 256 * gateway.Eeprom(28), 0);
    EXPECT_EQ(gateway.Eeprom(33) + 256 * gateway.Eeprom(34), port);
    char stamp[8];
    std::snprintf(stamp, sizeof stamp, "%02X%02X", gateway.Eeprom(28), gateway.Eeprom(27));
    // A read at word 2 starts a synchronisation: once, up to the last used label.
    const std::string synced = Send(gateway, ">aa1E6F6A0002cc\r");
    EXPECT_EQ(synced.substr(0, 15), "A050104" + std::string(stamp) + "0501") << synced;
    EXPECT_EQ(Send(gateway, ">aa1E6F6A0001cc\r"), "N10\r");
    EXPECT_EQ(Send(gateway, ">aa2E6F6A000001cc\r"), "N12\r");

    Controller controller;
    EXPECT_EQ(Send(controller, ">aa1E6F6A0000cc\r"), "N12\r") << "a controller has no label cache";
}

TEST(SimLabels, ACountedWriteTakesTheBytesItsCountNames) {
    Controller device;
    // The enhanced LCD finder: count 11, eleven indexes and one zero byte more,
    // which would land on the discovery preset.
    const std::uint8_t beyond = device.Eeprom(32213);
    ASSERT_NE(beyond, 0);
    EXPECT_EQ(Send(device, ">aa2E71007DCA0B00FFFF03FFFFFFFFFFFFFF00cc\r"), "A\r");
    EXPECT_EQ(device.Eeprom(32202), 0);
    EXPECT_EQ(device.Eeprom(32205), 3);
    EXPECT_EQ(device.Eeprom(32213), beyond) << "the byte beyond the count is not taken";
    EXPECT_EQ(Send(device, ">aa2E71007DCA0C00FFFF03FFFFFFFFFFFFFFcc\r"), "N05\r")
        << "fewer bytes than counted";
}

TEST(SimLabels, AConfiguredControllerHoldsAUserScreenAndTheLcdNames) {
    Controller device;
    EXPECT_EQ(device.Eeprom(32), 0);
    const int screen[] = {199, 0, 1, 2, 254};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(device.Eeprom(9593 + i), screen[i]) << 9593 + i;
    for (int address : {9590, 9591, 9592})
        EXPECT_EQ(device.Eeprom(address), 255) << address;
    std::string first, last;
    for (int i = 0; i < 8; ++i) {
        first.push_back(static_cast<char>(device.Eeprom(9600 + i)));
        last.push_back(static_cast<char>(device.Eeprom(9992 + i)));
    }
    EXPECT_EQ(first, "RMT-1   ");
    EXPECT_EQ(last, "RMT-50  ");
}

} // namespace
