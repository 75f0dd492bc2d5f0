// Kwatrix's point writes and reads end to end on tq8sim's serial line, in real
// time, on a line as hostile as a site's: every echo damaged at random, another
// master's frames between ours, frames the meter never gets and replies that
// come late, after the replies to the frames after them.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "meter/KwatrixState.h"
#include "meter/MeterMap.h"
#include "meter/MeterPort.h"
#include "meter/Points.h"
#include "platform/ui/HeadlessDesktop.h"
#include "sim/SimServer.h"
#include "tests/meter/MeterTestSupport.h"
#include "tests/support/CurrentFolder.h"

namespace {

using namespace kwatrix;

// Takes the retry question a few times, then declines it; what it was asked is kept.
class RetryingDesktop final : public HeadlessDesktop {
public:
    RetryingDesktop() : HeadlessDesktop([this](const std::string& text) { said += text; }) {}
    int MessageBox(const MessageBoxRequest& request) override {
        HeadlessDesktop::MessageBox(request);
        return ++questions <= 5 ? IDRETRY : IDCANCEL;
    }
    std::string said;
    int questions = 0;
};

// Kwatrix on COM1, the serial line of a tq8sim with a Pw31 attached directly;
// seed 0: a line that brings no echo.
class MeterOnHostileLine {
public:
    MeterOnHostileLine(std::uint32_t seed, const std::vector<FaultRule>& faults)
        : here_(folder_.Path()), previousDesktop_(SetDesktop(&desktop_)), previousFactory_(SetSerialPortFactory({})) {
        meter_ = &sim_.Site().AddPowerMeter({.direct = true});
        for (const FaultRule& fault : faults)
            sim_.Site().AddFault(fault);
        sim_.Start({.emulator = false,
                    .http = false,
                    .serial = true,
                    .echo = seed == 0 ? EchoSpec() : EchoSpec(EchoForm::Random, 1, seed),
                    .chatter = {.periodMs = 15}});
        ForgetCommPort();
        ResetKwatrixState();
        ::setenv("CELMORA_COM1", sim_.SerialPath().c_str(), 1);
        g_busAddress = 255;
        g_portName = "COM1"; // the port a failed try reopens
        opened_ = OpenCommPort(g_portName, 1) == 0;
    }
    ~MeterOnHostileLine() {
        OpenCommPort("COM1", 0);
        ForgetCommPort();
        ResetKwatrixState();
        ::unsetenv("CELMORA_COM1");
        SetSerialPortFactory(previousFactory_);
        SetDesktop(previousDesktop_);
    }
    bool Opened() const { return opened_; }
    SimPowerMeter& Meter() { return *meter_; }
    std::string Said() const { return desktop_.said; }

private:
    TempFolder folder_; // Kwatrix's logs
    CurrentFolderGuard here_;
    RetryingDesktop desktop_;
    Desktop* previousDesktop_;
    SerialPortFactory previousFactory_;
    SimServer sim_;
    SimPowerMeter* meter_ = nullptr;
    bool opened_ = false;
};

// The meter never gets every fourth frame, and the line damages every echo: the
// echo of a write it never got is no acknowledgement, however damaged. Each
// write's only "A" is the last character of its checksum, so that most of an
// echo read from that "A" is the bare acknowledgement. A write ends 0 only with
// the meter holding the value.
class MeterWritesOnHostileLine : public ::testing::TestWithParam<std::uint32_t> {};

TEST_P(MeterWritesOnHostileLine, AWriteNeverEndsWellWithTheMeterUnchanged) {
    MeterOnHostileLine line(GetParam(), {{.match = FaultMatch::EveryNth, .n = 4, .kind = FaultKind::Lost,
                                          .repeat = true}});
    ASSERT_TRUE(line.Opened());
    float value = 200.0f;
    for (int write = 0; write < 12; ++write) {
        const int index = kPw31CtRating1 + write % 3;
        std::string frame;
        do {
            frame = Finished(WriteFloatPointFrame(255, index, ++value));
        } while (frame.find_first_of("AN") != frame.size() - 2);
        if (WritePoint(255, kPointFloat, index, value) == 0) {
            EXPECT_EQ(line.Meter().Point(kPointFloat, index), value) << frame << line.Said();
        }
    }
}

// The same line, or one without echo, and the reply to every second frame
// 700 ms late, overtaken by the reply to the read's retry: it comes in the
// window of the read after it. A read ends 0 only with the value the meter holds.
class MeterReadsOnHostileLine : public ::testing::TestWithParam<std::uint32_t> {};

TEST_P(MeterReadsOnHostileLine, AReadNeverEndsWellWithAnotherValue) {
    MeterOnHostileLine line(GetParam(), {{.match = FaultMatch::EveryNth, .n = 2, .kind = FaultKind::Late,
                                          .delayMs = 700, .overtaken = true, .repeat = true}});
    ASSERT_TRUE(line.Opened());
    for (int index = 0; index < 6; ++index) { // volts: no two alike in a row
        float value = -1.0f;
        if (ReadPoint(255, kPointFloat, index, value) == 0) {
            EXPECT_EQ(value, line.Meter().Point(kPointFloat, index)) << "point " << index << line.Said();
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Seeds, MeterWritesOnHostileLine, ::testing::Values(1u, 2u, 3u));
INSTANTIATE_TEST_SUITE_P(Seeds, MeterReadsOnHostileLine, ::testing::Values(0u, 1u, 2u, 3u));

} // namespace
