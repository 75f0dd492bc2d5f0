// Point reads and writes of the meter link against the simulated meters.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "meter/KwatrixState.h"
#include "meter/MeterMap.h"
#include "meter/Points.h"
#include "tests/meter/MeterTestSupport.h"
#include "tests/support/ScriptedDesktop.h"

namespace {

using namespace kwatrix;

using MeterPoints = DialogTest;

TEST_F(MeterPoints, ReadsTypesOneFiveAndSeven) {
    MeterLink link({.meters = {{.direct = true}, {.model = PowerMeterModel::Pw29, .busAddress = 9}}});
    struct Case {
        int address;
        int type;
        int index;
        int result;
        float value;
    };
    const Case cases[] = {
        {255, kPointFloat, 0, 0, 127.3f},              // volts of phase 1
        {255, kPointFloat, kPw31BusAddress, 0, 1.0f},  // a setting: status bit 1, the value stands
        {255, kPointFloat, 60, 0, 0.0f},               // no such point: its status voids it
        {255, kPointHistory, 9, 0, link.Meter().Point(kPointHistory, 9)},
        {9, kPointFloat, 28, 0, 127.3f},               // the older map
        {9, kPointByte, 1, 0, link.Meter(1).Point(kPointByte, 1)},
        {255, 8, 0, 20, -5.0f},                        // no traffic for other types
        {255, 0, 0, 20, -5.0f},
    };
    for (const Case& c : cases) {
        float value = -5.0f;
        EXPECT_EQ(ReadPoint(c.address, c.type, c.index, value), c.result) << c.type << "/" << c.index;
        EXPECT_FLOAT_EQ(value, c.value) << c.type << "/" << c.index;
        EXPECT_EQ(g_busAddress, c.result == 20 ? g_busAddress : c.address);
    }
    EXPECT_EQ(link.Frames().size(), 6u);
}

TEST_F(MeterPoints, AFailedReadLeavesTheValue) {
    MeterLink link;
    link.Site().AddFault({.kind = FaultKind::Silence, .repeat = true});
    desktop.AnswerMessageBox(IDCANCEL, "Communication error");
    float value = 42.0f;
    EXPECT_EQ(ReadPoint(255, kPointFloat, 0, value), 1);
    EXPECT_FLOAT_EQ(value, 42.0f);
}

// The address point moves the meter: writes are type-5 floats of the integer.
TEST_F(MeterPoints, WritingTheAddressPointMovesTheMeter) {
    MeterLink link({.meters = {{.busAddress = 12}}, .busAddress = 12});
    EXPECT_EQ(WritePoint(12, kPointFloat, kPw31BusAddress, 20.0f), 0);
    EXPECT_EQ(link.Frames().back(), Finished(WriteFloatPointFrame(12, kPw31BusAddress, 20.0f), 12));
    EXPECT_EQ(link.Meter().BusAddress(), 20);
    float address = 0;
    EXPECT_EQ(ReadPoint(20, kPointFloat, kPw31BusAddress, address), 0);
    EXPECT_FLOAT_EQ(address, 20.0f);
    EXPECT_EQ(g_busAddress, 20);
    EXPECT_EQ(WritePoint(20, kPointByte, 0, 1.0f), 20);
    EXPECT_EQ(WritePoint(20, 9, 0, 1.0f), 20);
    EXPECT_EQ(link.Frames().size(), 2u);
}

// A line may bring a setting write back spoiled at both ends, or late, in the
// window of the frame after it; or, where the write is lost at its first try
// and at its retry, the write before's echo late in the retry's window (not its
// own first try's). Where the meter never got the write, no echo is an
// acknowledgement: the write goes again and the meter holds, and reads back,
// the new rating. Each write's only "A" is the last character of its checksum,
// so that its echo's remains read as a bare "A" after noise.
TEST_F(MeterPoints, ASpoiledOrLateEchoOfASettingWriteIsNoAcknowledgement) {
    // The echo in each lost try's window.
    const std::vector<std::vector<EchoForm>> lostTries = {
        {EchoForm::NulNul},  {EchoForm::Nul00},      {EchoForm::NoMarkNul},
        {EchoForm::LateNul}, {EchoForm::LateNoMark}, {EchoForm::None, EchoForm::PriorNul}};
    for (const std::vector<EchoForm>& echoes : lostTries) {
        SCOPED_TRACE(testing::Message() << "echo form " << static_cast<int>(echoes.back()));
        MeterLink link;
        std::vector<float> written;
        for (int index = kPw31CtRating1; index <= kPw31CtRating3; ++index) {
            float value = 200.0f;
            std::string frame = Finished(WriteFloatPointFrame(255, index, value));
            while (frame.find_first_of("AN") != frame.size() - 2)
                frame = Finished(WriteFloatPointFrame(255, index, ++value));
            ASSERT_NE(link.Meter().Point(kPointFloat, index), value);
            for (const EchoForm echo : echoes)
                link.Site().AddFault({.match = FaultMatch::Prefix,
                                      .text = frame.substr(0, frame.size() - 1),
                                      .kind = FaultKind::Lost,
                                      .echo = echo});
            const std::size_t sent = link.Frames().size();
            EXPECT_EQ(WritePoint(255, kPointFloat, index, value), 0) << frame;
            // the lost tries, and the one taken
            EXPECT_EQ(link.Frames().size() - sent, echoes.size() + 1) << frame;
            written.push_back(value);
        }
        for (int index = kPw31CtRating1; index <= kPw31CtRating3; ++index) {
            float readBack = 0;
            EXPECT_EQ(ReadPoint(255, kPointFloat, index, readBack), 0);
            EXPECT_EQ(readBack, written.at(static_cast<std::size_t>(index - kPw31CtRating1))) << index;
        }
    }
}

// Reads back to back, the first try of each answered 1.8 to 2.4 s late and its
// retry at once, of a meter attached directly (one reply window a try) and of
// one on the bus (three): every value read is the meter's own, never the late
// answer to the read before.
TEST_F(MeterPoints, ALateAnswerToOneReadIsNeverTheNextReadsValue) {
    constexpr int kReads = 8;
    for (const int address : {255, 7}) {
        for (const int lateMs : {1800, 2000, 2200, 2400}) {
            SCOPED_TRACE(testing::Message() << "address " << address << ", " << lateMs << " ms late");
            MeterLink link({.meters = {{.busAddress = 7, .direct = address == 255}}, .busAddress = address});
            bool differ = false;
            for (int index = 0; index < kReads; ++index) {
                const std::string frame = Finished(ReadPointFrame(address, kPointFloat, index), address);
                link.Site().AddFault({.match = FaultMatch::Prefix,
                                      .text = frame.substr(0, frame.size() - 1),
                                      .kind = FaultKind::Late,
                                      .delayMs = lateMs,
                                      .overtaken = true});
                differ = differ || (index > 0 && link.Meter().Point(kPointFloat, index) !=
                                                     link.Meter().Point(kPointFloat, index - 1));
            }
            ASSERT_TRUE(differ) << "no two reads in a row differ";
            for (int index = 0; index < kReads; ++index) {
                float value = -1.0f;
                EXPECT_EQ(ReadPoint(address, kPointFloat, index, value), 0) << index;
                EXPECT_EQ(value, link.Meter().Point(kPointFloat, index)) << index;
            }
        }
    }
}

} // namespace
