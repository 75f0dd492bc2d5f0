// What the main window reads besides the identity: the name in label 199, the
// alarm flag, the clock offset, the hardware revision byte, the gateway's IP
// settings; and the command's options that set them.

#include <gtest/gtest.h>

#include "SimTestSupport.h"
#include "platform/io/Clock.h"
#include "sim/Controller.h"
#include "sim/SimOptions.h"
#include "sim/SimSite.h"

namespace {

std::string Read(Controller& device, int busAddress, const char* format, int a, int b, int c) {
    int code = -1;
    std::string reply =
        Checked(device.HandleFrame(BuildFrame(busAddress, format, busAddress, a, b, c)), code);
    EXPECT_EQ(code, 0) << reply;
    return reply;
}

std::string TableRead(Controller& device, int table, int sub, int address, int busAddress = 255) {
    return Read(device, busAddress, ">%02X1E%02X%02X%04Xcc\r", table, sub, address);
}

TEST(ControllerIdentity, NameStandsInLabel199AfterTypeAndNumber) {
    ControllerConfig config;
    config.name = "Boiler room 3";
    Controller device(config);
    const std::string reply = TableRead(device, 0x68, 199, 0);
    // type 0, number 0, then the name's bytes and zeros up to 18
    EXPECT_EQ(reply.substr(1, 4 + 26), "0000" + std::string("426F696C657220726F6F6D2033"));
    EXPECT_EQ(reply.substr(31, 10), "0000000000");
    EXPECT_GE(reply.size(), 44u);
    // The name is no label: the last used label index stays "none".
    EXPECT_EQ(reply.substr(41, 2), "FF");
}

TEST(ControllerIdentity, AlarmFlagAndHardwareRevision) {
    struct Case {
        bool alarms;
        char hardware;
        const char* adb141;   // status and value of the ADB query
        const char* eeprom97; // first data byte of the EEPROM read at 97
    } cases[] = {{false, '1', "0000", "01"}, {true, '2', "0001", "02"}, {false, '?', "0000", "FF"}};
    for (const Case& c : cases) {
        ControllerConfig config;
        config.alarms = c.alarms;
        config.hardware = c.hardware;
        Controller device(config);
        EXPECT_EQ(Read(device, 255, ">%02X17%02X%02Xcc\r", 140, 2, 0).substr(1, 4), c.adb141) << c.hardware;
        EXPECT_EQ(TableRead(device, 0x6B, 0, 97).substr(1, 2), c.eeprom97) << c.hardware;
    }
}

// A configured controller's alarms have readable LCD messages and RES_BITs; the
// option leaves them as erased memory.
TEST(ControllerIdentity, AlarmSettingsAreReadableUnlessErased) {
    for (bool erased : {false, true}) {
        SCOPED_TRACE(erased ? "erased" : "configured");
        ControllerConfig config;
        config.erasedAlarms = erased;
        Controller device(config);
        std::string first, eighth;
        for (int i = 0; i < 16; ++i) {
            first += static_cast<char>(device.Eeprom(9458 + i));
            eighth += static_cast<char>(device.Eeprom(9458 + 7 * 16 + i));
        }
        EXPECT_EQ(first, erased ? std::string(16, '\xFF') : "Supply failure  ");
        EXPECT_EQ(eighth, erased ? std::string(16, '\xFF') : "Service due     ");
        EXPECT_EQ(device.Eeprom(9450), erased ? 0xFF : 200); // RES_BIT-201
        EXPECT_EQ(device.Eeprom(9457), erased ? 0xFF : 207);
    }
    SimOptions options;
    std::string error;
    ASSERT_TRUE(ParseSimOptions({"--erased-alarms"}, options, error)) << error;
    EXPECT_TRUE(options.controller.erasedAlarms);
}

// System parameters last written by older firmware: the bytes later firmware
// added read as erased memory, the older ones as configured.
TEST(ControllerIdentity, SystemBytesLaterFirmwareAddedAreErasedUnderTheOption) {
    struct Case {
        const char* writtenBy;
        std::vector<int> erased;
        std::vector<int> kept;
    };
    const Case cases[] = {
        {"2.21", {}, {29, 43, 48, 86, 88}},
        {"2.10", {86, 88}, {29, 43, 48}},
        {"2.09", {58, 59, 86, 88}, {29, 43, 48}},
        {"1.99", {29, 40, 41, 42, 43, 45, 46, 48, 55, 56, 57, 58, 59, 86, 88}, {2, 11, 20}},
    };
    const Controller configured{ControllerConfig{}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.writtenBy);
        SimOptions options;
        std::string error;
        ASSERT_TRUE(ParseSimOptions({"--system-written-by", c.writtenBy}, options, error)) << error;
        const Controller device(options.controller);
        for (int address : c.erased)
            EXPECT_EQ(device.Eeprom(address), 0xFF) << "EE " << address;
        for (int address : c.kept) {
            EXPECT_EQ(device.Eeprom(address), configured.Eeprom(address)) << "EE " << address;
            EXPECT_NE(device.Eeprom(address), 0xFF)
                << "EE " << address << " holds a value, not erased memory";
        }
    }
}

TEST(ControllerIdentity, ClockRunsTheConfiguredOffsetFromThePc) {
    ManualClock clock(LocalTime{2026, 3, 10, 12, 30, 0, 0, 2, 68});
    ScopedClock installed(clock);
    ControllerConfig config;
    config.clockOffsetMinutes = 24 * 60; // a day ahead
    Controller device(config);
    const std::string reply = TableRead(device, 0x6F, 7, 0);
    // year 2026, March 11, a Wednesday (4), 12:30:00
    EXPECT_EQ(reply.substr(1, 16), "07EA030B040C1E00");
}

TEST(ControllerIdentity, GatewayAnswersItsIpSettingsAndControllersTheirRecord) {
    SiteConfig site = MakeSiteConfig();
    site.gateway.dhcp = true;
    site.gateway.ipAddress = {10, 0, 0, 7};
    SimSite sim(site);
    const std::string gateway =
        sim.With([](SimSite& s) { return TableRead(s.Device(SimDevice::Gateway), 0xC8, 0, 0, 254); });
    EXPECT_EQ(gateway.substr(1, 28), "01000A000007FFFFFF00C0A80101");
    const std::string controller =
        sim.With([](SimSite& s) { return TableRead(s.Device(SimDevice::Bridge), 0xC8, 0, 0); });
    EXPECT_EQ(controller.substr(1, 32), std::string(32, '0'));
}

TEST(ControllerIdentity, CommandOptionsSetWhatTheMainWindowReads) {
    SimOptions options;
    std::string error;
    ASSERT_TRUE(ParseSimOptions({"--model", "PW3", "--model-code", "5", "--name", "North plant", "--alarms",
                                 "--plc-stopped", "--clock-offset", "-90", "--log-frames"},
                                options, error))
        << error;
    EXPECT_EQ(options.controller.model, "PW3");
    EXPECT_EQ(options.controller.modelCode, 5);
    EXPECT_EQ(options.controller.name, "North plant");
    EXPECT_TRUE(options.controller.alarms);
    EXPECT_FALSE(options.controller.plcRunning);
    EXPECT_EQ(options.controller.clockOffsetMinutes, -90);
    EXPECT_TRUE(options.logFrames);
    for (const std::vector<std::string>& bad : {std::vector<std::string>{"--model", "TQ"},
                                                {"--name", std::string(19, 'x')},
                                                {"--model-code", "256"}}) {
        SimOptions rejected;
        EXPECT_FALSE(ParseSimOptions(bad, rejected, error)) << bad[0];
    }
}

// What a compiler download checks a script's target against: the model code and
// the TQ30L mark of the identify reply, the dual-core mark of the identity
// record; a dual core also keeps its COM3 settings in bank 3.
TEST(ControllerIdentity, TheControllerKindComesFromTheOptionsAndBank3TakesTheCom3Settings) {
    SimOptions options;
    std::string error;
    ASSERT_TRUE(ParseSimOptions({"--identity-flags", "16", "--dual-core", "--model-code", "3"}, options, error))
        << error;
    EXPECT_EQ(options.controller.identityFlags, 16);
    Controller device(options.controller);
    int code = -1;
    const std::string identify = Checked(device.HandleFrame(BuildFrame(255, ">%02X09cc\r", 255)), code);
    EXPECT_EQ(identify.substr(25, 4), "0310"); // data byte 12 the model code, byte 13 the flags
    EXPECT_EQ(TableRead(device, 0x73, 0, 0)[38], '1');

    const std::string write = BuildFrame(255, ">%02X2E7103000205%02X%02X%02X%02X%02Xcc\r", 255, 9, 2, 0, 0, 1);
    EXPECT_EQ(device.HandleFrame(write), "A\r");
    EXPECT_EQ(device.Bank(3).Read(2), 9);
    EXPECT_EQ(device.Bank(3).Read(6), 1);
    EXPECT_FALSE(ParseSimOptions({"--identity-flags", "256"}, options, error));
}

} // namespace
