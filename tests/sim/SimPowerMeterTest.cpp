// Kwatrix's simulated meters: the Pw31 and the older-map meter on the bus,
// their identity, clock, points and blocks, and the command-line options that
// place them.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "SimTestSupport.h"
#include "sim/SimOptions.h"
#include "sim/SimPowerMeter.h"
#include "sim/SimRecords.h"
#include "sim/SimSite.h"

namespace {

// The data of an accepted reply.
std::string Data(const std::string& reply) {
    EXPECT_TRUE(reply.size() >= 4 && reply[0] == 'A') << reply;
    return reply.size() >= 4 ? reply.substr(1, reply.size() - 4) : std::string();
}

float FloatAt(const std::string& data, std::size_t byte) {
    std::uint32_t bits = 0;
    for (std::size_t i = 0; i < 4; ++i)
        bits = bits << 8 | static_cast<std::uint32_t>(std::stoul(data.substr(2 * (byte + i), 2), nullptr, 16));
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

int ByteAt(const std::string& data, std::size_t byte) {
    return static_cast<int>(std::stoul(data.substr(2 * byte, 2), nullptr, 16));
}

std::string PointRead(SimPowerMeter& meter, int address, int type, int index) {
    return meter.HandleFrame(BuildFrame(address, ">%02X1%X%02X02cc\r", address, type, index));
}

TEST(SimPowerMeter, IdentifiesItselfAndAnswersItsAddresses) {
    SimPowerMeter pw31({.busAddress = 12, .daysInService = 412});
    EXPECT_TRUE(pw31.Answers(12));
    EXPECT_FALSE(pw31.Answers(255));
    const std::string id = Data(pw31.HandleFrame(BuildFrame(12, ">nn09cc\r")));
    EXPECT_EQ(id.substr(0, 16), "50573331322E3830"); // "PW312.80"
    EXPECT_EQ(id.substr(16, 4), "019C");             // 412 days at reply offset 17
    EXPECT_EQ(id.size(), 24u);
    EXPECT_EQ(pw31.HandleFrame(BuildFrame(12, ">nnFcc\r")), "A\r");
    EXPECT_EQ(pw31.HandleFrame(BuildFrame(13, ">nnFcc\r")), ""); // another meter's

    SimPowerMeter direct({.model = PowerMeterModel::Pw29, .busAddress = 3, .direct = true, .firmware = "1.90"});
    EXPECT_TRUE(direct.Answers(255));
    EXPECT_EQ(Data(direct.HandleFrame(BuildFrame(255, ">nn09cc\r"))).substr(0, 16), "50573239312E3930");
}

TEST(SimPowerMeter, ItsClockRunsAndCanBeSet) {
    ManualClock clock;
    ScopedClock installed(clock);
    SimPowerMeter meter({});
    // 31 December 2023, 23:59:58, a Sunday.
    EXPECT_EQ(meter.HandleFrame(BuildFrame(1, ">nn0007E70C1F01173B3Acc\r")), "A\r");
    clock.Advance(3000);
    const std::string data = Data(meter.HandleFrame(BuildFrame(1, ">nn1E00cc\r")));
    EXPECT_EQ(data, "07E8010102000001"); // 1 January 2024, a Monday, 00:00:01
    EXPECT_EQ(Data(meter.HandleFrame(BuildFrame(1, ">nn1E0700cc\r"))), data);
    EXPECT_EQ(meter.Writes().size(), 1u);
}

// The Pw31's instantaneous block and its type-5 points come from one state.
TEST(SimPowerMeter, Pw31PointsAndBlocksAgree) {
    SimPowerMeter meter({.direct = true});
    static constexpr int kColumns[4][7] = {
        {0, 4, 8, 12, 16, 20, 30}, {1, 5, 9, 13, 17, 21, 31}, {2, 6, 10, 14, 18, 22, 32}, {3, 7, 11, 15, 19, 23, 33}};
    for (int sub = 0; sub < 4; ++sub) {
        const std::string block = Data(meter.HandleFrame(BuildFrame(255, ">nn1E0B%02Xcc\r", sub)));
        ASSERT_EQ(block.size(), 56u) << sub;
        for (int column = 0; column < 7; ++column) {
            const int point = kColumns[sub][column];
            const std::string read = Data(PointRead(meter, 255, 5, point));
            EXPECT_EQ(ByteAt(read, 0), 0) << point; // a measurement's status
            EXPECT_EQ(FloatAt(read, 1), FloatAt(block, static_cast<std::size_t>(4 * column))) << point;
        }
    }
    const std::string summary = Data(meter.HandleFrame(BuildFrame(255, ">nn1E0B04cc\r")));
    EXPECT_FLOAT_EQ(FloatAt(summary, 0), 60.0f);
    EXPECT_EQ(FloatAt(summary, 4), FloatAt(Data(PointRead(meter, 255, 5, 26)), 1)); // power factor
    EXPECT_EQ(ByteAt(summary, 16), 123);                                            // phase rotation
    // kW of a phase is volts times amperes times its power factor, and the total their sum.
    EXPECT_NEAR(meter.Point(5, 15), meter.Point(5, 12) + meter.Point(5, 13) + meter.Point(5, 14), 1e-4);
    EXPECT_NEAR(meter.Point(5, 12), meter.Point(5, 0) * meter.Point(5, 8) * 0.95f / 1000.0f, 1e-4);

    // Block 0x16: four floats, the ratings of points 100..102 and the calibration of 126.
    const std::string ct = Data(meter.HandleFrame(BuildFrame(255, ">nn1E1600cc\r")));
    ASSERT_EQ(ct.size(), 32u);
    for (int phase = 0; phase < 3; ++phase)
        EXPECT_EQ(FloatAt(ct, static_cast<std::size_t>(4 * phase)), meter.Point(5, 100 + phase));
    EXPECT_EQ(FloatAt(ct, 12), meter.Point(5, 126));
}

TEST(SimPowerMeter, PointReadsByTypeAndStatus) {
    SimPowerMeter meter({.busAddress = 4});
    const std::string setting = Data(PointRead(meter, 4, 5, 109));
    EXPECT_EQ(ByteAt(setting, 0), 0x02); // a stored setting: bit 1 keeps the value valid
    EXPECT_FLOAT_EQ(FloatAt(setting, 1), 4.0f);
    const std::string missing = Data(PointRead(meter, 4, 5, 60));
    EXPECT_EQ(ByteAt(missing, 0), 0x80);
    const std::string hour = Data(PointRead(meter, 4, 1, 9));
    EXPECT_EQ(ByteAt(hour, 0), 0);
    EXPECT_GT(FloatAt(hour, 1), 0.0f);
    EXPECT_EQ(ByteAt(Data(PointRead(meter, 4, 7, 0)), 0), 0x80); // no type-7 map on a Pw31
    EXPECT_EQ(PointRead(meter, 4, 9, 0), "N05\r");
}

TEST(SimPowerMeter, TypeFiveWritesAndTheAddressPoint) {
    SimPowerMeter meter({.busAddress = 12});
    // The address point moves the meter; the reply comes from the old address.
    EXPECT_EQ(meter.HandleFrame(BuildFrame(12, ">nn256D41A00000cc\r")), "A\r"); // 20.0
    EXPECT_EQ(meter.BusAddress(), 20);
    EXPECT_EQ(meter.HandleFrame(BuildFrame(12, ">nnFcc\r")), "");
    EXPECT_FLOAT_EQ(FloatAt(Data(PointRead(meter, 20, 5, 109)), 1), 20.0f);
    EXPECT_EQ(meter.HandleFrame(BuildFrame(20, ">nn256D437F0000cc\r")), "N10\r"); // 255 is no bus address
    // A setting takes its value; a measurement is not written.
    EXPECT_EQ(meter.HandleFrame(BuildFrame(20, ">nn257A41F00000cc\r")), "A\r"); // point 122 = 30.0
    EXPECT_FLOAT_EQ(meter.Point(5, 122), 30.0f);
    EXPECT_EQ(meter.HandleFrame(BuildFrame(20, ">nn250042000000cc\r")), "N12\r");
    EXPECT_EQ(meter.Writes().size(), 2u);
}

// Period 16 is the current period of points 200..208; sub-block 3 its span.
TEST(SimPowerMeter, PeriodRecordsAgreeWithTheCurrentPeriodPoints) {
    SimPowerMeter meter({.busAddress = 12});
    for (int tariff = 0; tariff < 3; ++tariff) {
        const std::string data = Data(meter.HandleFrame(BuildFrame(12, ">nn1E1F10%02Xcc\r", tariff)));
        ASSERT_EQ(data.size(), 32u) << tariff;
        EXPECT_FLOAT_EQ(FloatAt(data, 0), meter.Point(5, 200 + tariff));
        EXPECT_FLOAT_EQ(FloatAt(data, 4), meter.Point(5, 203 + tariff));
        EXPECT_FLOAT_EQ(FloatAt(data, 8), meter.Point(5, 206 + tariff));
    }
    EXPECT_EQ(Data(meter.HandleFrame(BuildFrame(12, ">nn1E1F0203cc\r"))), "00000102173B1C02");
    EXPECT_EQ(meter.HandleFrame(BuildFrame(12, ">nn1E1F1100cc\r")), "N10\r"); // no period 17
}

// Only the guard byte clears the energy; the erase is logged.
TEST(SimPowerMeter, TheEraseTakesOnlyItsGuardByte) {
    SimPowerMeter meter({.busAddress = 12});
    EXPECT_EQ(meter.HandleFrame(BuildFrame(12, ">nn1E205A00cc\r")), "N10\r");
    EXPECT_FLOAT_EQ(meter.Point(5, 200), 1520.25f);
    EXPECT_TRUE(meter.Writes().empty());
    EXPECT_EQ(meter.HandleFrame(BuildFrame(12, ">nn1E20A500cc\r"))[0], 'A');
    EXPECT_FLOAT_EQ(meter.Point(5, 200), 0.0f);
    EXPECT_FLOAT_EQ(meter.Point(1, 0), 0.0f);
    EXPECT_FLOAT_EQ(meter.Period(16).kwh[0], 0.0f);
    EXPECT_EQ(meter.Writes().size(), 1u);
}

// Reads of 16 bytes in each area (past its end they read 0); counted writes.
TEST(SimPowerMeter, ItsThreeMemoryAreas) {
    SimPowerMeter meter({.busAddress = 12});
    EXPECT_EQ(Data(meter.HandleFrame(BuildFrame(12, ">nn1E220003FCcc\r"))).substr(0, 10), "E7EEF5FC00");
    EXPECT_EQ(Data(meter.HandleFrame(BuildFrame(12, ">nn1E2201003Fcc\r"))), "FF" + std::string(30, '0'));
    EXPECT_EQ(meter.HandleFrame(BuildFrame(12, ">nn1E22010040cc\r")), "N10\r");
    EXPECT_EQ(meter.HandleFrame(BuildFrame(12, ">nn2E22010200101112131415161718191A1B1C1D1E1F20cc\r")), "A\r");
    EXPECT_EQ(meter.Memory(1, 0x10), 0x11);
    EXPECT_EQ(meter.Memory(1, 0x11), 0x12);
    EXPECT_EQ(meter.Memory(1, 0x12), 0xC0 ^ 0x12); // past the count
    EXPECT_EQ(meter.HandleFrame(BuildFrame(12, ">nn2E220102003F0102030405060708090A0B0C0D0E0F10cc\r")), "N10\r");
}

TEST(SimPowerMeter, TheOlderMapKeepsThreeWordsAndAFloat) {
    SimPowerMeter meter({.model = PowerMeterModel::Pw29, .busAddress = 9});
    const std::string ct = Data(meter.HandleFrame(BuildFrame(9, ">nn1E1600cc\r")));
    ASSERT_EQ(ct.size(), 20u);
    EXPECT_EQ(ct.substr(0, 12), "009600960096");
    EXPECT_FLOAT_EQ(FloatAt(ct, 6), 1.0f);
    // Volts of phase A at 28, the tariff 1..6 at 40; its energy registers take writes.
    EXPECT_FLOAT_EQ(meter.Point(5, 28), 127.3f);
    EXPECT_GE(meter.Point(5, 40), 1.0f);
    EXPECT_EQ(meter.HandleFrame(BuildFrame(9, ">nn250044FA0000cc\r")), "A\r"); // kWh base = 2000
    EXPECT_FLOAT_EQ(meter.Point(5, 0), 2000.0f);
    const std::string stamp = Data(PointRead(meter, 9, 7, 1));
    EXPECT_EQ(ByteAt(stamp, 0), 0);
    EXPECT_EQ(stamp.size(), 4u);
    EXPECT_EQ(meter.HandleFrame(BuildFrame(9, ">nn1E0B00cc\r")), "N10\r"); // no instantaneous block
}

// On the site, a meter attached directly answers 255 in place of the controller;
// others answer their bus address; the faults reach them too.
TEST(SimPowerMeter, OnTheSiteBus) {
    SimSite site;
    site.AddPowerMeter({.busAddress = 1, .direct = true});
    site.AddPowerMeter({.model = PowerMeterModel::Pw29, .busAddress = 5});
    EXPECT_TRUE(Data(site.Exchange(SimDevice::Bridge, BuildFrame(255, ">nn09cc\r")).bytes).starts_with("50573331"));
    EXPECT_TRUE(Data(site.Exchange(SimDevice::Bridge, BuildFrame(5, ">nn09cc\r")).bytes).starts_with("50573239"));
    EXPECT_TRUE(site.Exchange(SimDevice::Bridge, BuildFrame(6, ">nn09cc\r")).silent);
    site.AddFault({.match = FaultMatch::Writes, .kind = FaultKind::NReply, .code = "EE", .repeat = true});
    EXPECT_EQ(site.Exchange(SimDevice::Bridge, BuildFrame(5, ">nn250044FA0000cc\r")).bytes, "NEE\r");
    site.AddFault({.kind = FaultKind::HighCr});
    EXPECT_EQ(site.Exchange(SimDevice::Bridge, BuildFrame(255, ">nnFcc\r")).bytes, "A\x8D\r");
}

TEST(SimOptions, PlacesTheMeters) {
    SimOptions options;
    std::string error;
    ASSERT_TRUE(ParseSimOptions({"--pw31", "1,direct", "--pw31", "7", "--pw29", "9"}, options, error)) << error;
    ASSERT_EQ(options.powerMeters.size(), 3u);
    EXPECT_TRUE(options.powerMeters[0].direct);
    EXPECT_EQ(options.powerMeters[1].busAddress, 7);
    EXPECT_EQ(options.powerMeters[2].model, PowerMeterModel::Pw29);
    for (const std::vector<std::string>& bad :
         {std::vector<std::string>{"--pw31", "0"}, {"--pw31", "255"}, {"--pw29", "3,near"}, {"--pw31"},
          {"--pw31", "1,direct", "--pw29", "2,direct"}}) {
        SimOptions rejected;
        EXPECT_FALSE(ParseSimOptions(bad, rejected, error)) << bad[0];
    }
    EXPECT_NE(std::string(SimUsage()).find("--pw31 N[,direct]"), std::string::npos);
}

} // namespace
