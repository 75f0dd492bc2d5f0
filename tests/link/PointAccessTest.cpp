// Object access and controller facts through SendAndWait against the simulated
// controller: the frames on the line, what the device made of them, and failures
// that must leave the caller's values alone.

#include <gtest/gtest.h>

#include "link/LinkState.h"
#include "link/SendAndWait.h"
#include "tests/link/PointsFixtures.h"
#include "tests/support/ScriptedDesktop.h"
#include "tests/support/SimLink.h"

namespace {

// Drives the point and controller-fact helpers down to a simulated device and checks both ends of
// the line. A test prepares points, EEPROM bytes or faults, calls a helper such as ReadPoint, then
// compares the last frame sent, the caller's variables and what the device recorded. The first
// transaction pins the bus address for those after it, so the order of calls within a test
// matters. The StatusBits test builds its own link, because it needs a port that fails to open.
class PointAccess : public DialogTest {
protected:
    PointAccess() : link(Options()) {}
    static SimLinkOptions Options() {
        SimLinkOptions options;
        options.controller.dualCore = true;
        options.controller.fittedMemories = 0x41; // base memory and the 32 KB NVRAM
        return options;
    }
    // Gives an empty string when nothing was sent, so a comparison fails cleanly instead of
    // calling back() on an empty list.
    std::string LastFrame() const {
        const auto frames = link.Frames();
        return frames.empty() ? std::string() : frames.back();
    }
    std::size_t FrameCount() const { return link.Frames().size(); }
    // The fault repeats because SendAndWait tries again after silence or a bad checksum, and a
    // fault that struck once would be recovered by the second try. A reply of N05 is final after
    // one try.
    void Fail(FaultKind kind, std::string code = "05") {
        link.Site().AddFault(
            {.match = FaultMatch::Any, .kind = kind, .code = std::move(code), .repeat = true});
    }

    // Must be declared before link: members are built in order and destroyed in reverse, so the
    // guard keeps the state from before the simulation and gives it back once the link is gone.
    PointStateGuard guard;
    SimLink link;
};

TEST_F(PointAccess, ReadsEveryTypeAsTheDeviceHoldsIt) {
    Controller& device = link.Device();
    device.Point(kSimAI, 3).value = 21.5f;
    device.Point(kSimBI, 2).forced = 1;
    // The point's own value is left alone, so the 1.0 expected below has to come from the forced
    // state, and status 1 from the override.
    device.Point(kSimBI, 2).overridden = true;
    device.Point(kSimAO, 1).value = 7.25f;
    device.Point(kSimBO, 4).value = 1;
    device.Point(kSimADF, 10).value = -3.5f;
    device.Point(kSimADF, 104).value = 9.5f; // where RES_FLT-5 lives
    device.Point(kSimResFlt, 45).value = 2.25f;
    device.Point(kSimADI, 20).value = 1234;
    device.Point(kSimADB, 30).value = 200;
    device.Point(kSimTimer, 2).value = 600;
    device.SetResBit(7, true);

    struct Case {
        int type;
        int number;
        std::string frame;
        float value;
        int status;
    };
    // In >FF110302, FF is address 255, the next 1 means read, the second 1 is the type digit of AI
    // and 03 is the number. RES_FLT 4 goes out as ADF 104, hex 68, while RES_FLT 45 keeps its own
    // type 9 with number 2D.
    const Case cases[] = {
        {kObjAI, 3, ">FF110302", 21.5f, 0},        {kObjBI, 2, ">FF120202", 1.0f, 1},
        {kObjAO, 1, ">FF130102", 7.25f, 0},        {kObjBO, 4, ">FF140402", 1.0f, 0},
        {kObjADF, 10, ">FF150A02", -3.5f, 0},      {kObjResFlt, 4, ">FF156802", 9.5f, 0},
        {kObjResFlt, 45, ">FF192D02", 2.25f, 0},   {kObjADI, 20, ">FF161402", 1234.0f, 0},
        {kObjADB, 30, ">FF171E02", 200.0f, 0},     {kObjTimer, 2, ">FF1A0202", 600.0f, 0},
        {kObjResBit, 7, ">FF1E6C070007", 1.0f, 0},
    };
    for (const Case& c : cases) {
        // No row expects -1, so a read that reports success without storing its results is caught.
        float value = -1;
        int status = -1;
        EXPECT_EQ(ReadPoint(0, 255, c.type, c.number, value, status), kPointOk) << c.frame;
        EXPECT_EQ(LastFrame(), FinishedAt255(c.frame + "cc\r"));
        EXPECT_FLOAT_EQ(value, c.value) << c.frame;
        EXPECT_EQ(status, c.status) << c.frame;
    }
}

TEST_F(PointAccess, AoAutoFlagFollowsTheLastAnalogRead) {
    link.Device().Point(kSimAO, 0).overridden = true; // the device reports bit 1
    float value = 0;
    ASSERT_EQ(ReadPointValue(0, 255, kObjAO, 0, value), kPointOk);
    EXPECT_EQ(g_aoAutoFlag, 1);
    // A byte read between the two analog ones shows that the flag keeps its last analog result
    // instead of being cleared by whatever is read next.
    ASSERT_EQ(ReadPointValue(0, 255, kObjADB, 0, value), kPointOk);
    EXPECT_EQ(g_aoAutoFlag, 1) << "only analog reads touch it";
    ASSERT_EQ(ReadPointValue(0, 255, kObjAI, 0, value), kPointOk);
    EXPECT_EQ(g_aoAutoFlag, 0);
}

TEST_F(PointAccess, ReadsWithoutTraffic) {
    g_busAddress = 255;
    float value = 0;
    int status = 0;
    // The constant type sends nothing: its value is the point number itself, here 7.
    EXPECT_EQ(ReadPoint(0, 12, kObjKByte, 7, value, status), kPointOk);
    EXPECT_FLOAT_EQ(value, 7.0f);
    EXPECT_EQ(g_busAddress, 255) << "a constant does not even take the address";

    // The value is preset so that the read with the flag set can be seen to leave it alone while
    // still returning kPointOk.
    value = 3;
    EXPECT_EQ(ReadPoint(1, 12, kObjADF, 7, value, status), kPointOk);
    EXPECT_EQ(g_busAddress, 12) << "the no-traffic flag stores the address only";
    EXPECT_FLOAT_EQ(value, 3.0f);
    EXPECT_EQ(WritePoint(1, 13, kObjADF, 7, 1.0f, kWrite), kPointOk);
    EXPECT_EQ(g_busAddress, 13);
    // kObjNone has no read frame, and that counts as success, not as a failure. The frame count
    // after it covers all the calls of this test.
    EXPECT_EQ(ReadPoint(0, 255, kObjNone, 7, value, status), kPointOk);
    EXPECT_EQ(FrameCount(), 0u);
}

TEST_F(PointAccess, RemoteIsNotDecoded) {
    link.Device().Point(kSimRemote, 9).value = 5;
    float value = 1.5f;
    int status = 3;
    // The query does go out and is answered; only the decoding is refused, so the caller gets
    // kPointNotDecoded and keeps its old value and status.
    EXPECT_EQ(ReadPoint(0, 255, kObjRemote, 9, value, status), kPointNotDecoded);
    EXPECT_EQ(LastFrame(), FinishedAt255(">FF1B0902cc\r"));
    EXPECT_FLOAT_EQ(value, 1.5f);
    EXPECT_EQ(status, 3);
}

TEST_F(PointAccess, FailedReadsLeaveValueAndStatus) {
    for (FaultKind kind :
         {FaultKind::NReply, FaultKind::Silence, FaultKind::BadChecksum, FaultKind::Partial}) {
        // Rules pile up on the site, and a repeating one from the round before would still be in
        // force next to the new kind.
        link.Site().Faults().Clear();
        Fail(kind);
        // A serial link that has failed all its tries sets commFail and then refuses later
        // transactions without sending. Left set, it would make the next round fail without ever
        // meeting its own fault.
        commFail = 0;
        float value = 1.5f;
        int status = 3;
        EXPECT_EQ(ReadPoint(0, 255, kObjAI, 0, value, status), kPointFailed) << static_cast<int>(kind);
        EXPECT_FLOAT_EQ(value, 1.5f);
        EXPECT_EQ(status, 3);
    }
}

TEST_F(PointAccess, WritesReachTheDeviceAsMeant) {
    struct Case {
        int type;
        int number;
        float value;
        int mode;
        std::string frame;
        WriteKind kind;
        float stored;
    };
    // Floats travel as their four IEEE bytes, high byte first: 12.5 is 41480000. Inputs and AO
    // turn a plain write into an override (72), whereas ADI, ADB and the timer have one write form
    // whatever the mode. ADI 1000.7 is cut to 1000, sent as 03E8, and the device then holds 1000.
    const Case cases[] = {
        {kObjAI, 1, 12.5f, kWrite, ">FF72010141480000", WriteKind::Override, 12.5f},
        {kObjBI, 2, 1.0f, kOverride, ">FF72020201", WriteKind::Override, 1.0f},
        {kObjAO, 0, 50.0f, kOverride, ">FF72030042480000", WriteKind::Override, 50.0f},
        {kObjAO, 0, 0.0f, kRelease, ">FF730300", WriteKind::Release, 0.0f},
        {kObjBO, 3, 1.0f, kWrite, ">FF24030201", WriteKind::Write, 1.0f},
        {kObjBO, 3, 0.0f, kOverride, ">FF72040300", WriteKind::Override, 0.0f},
        {kObjADF, 9, -1.0f, kWrite, ">FF2509BF800000", WriteKind::Write, -1.0f},
        {kObjADF, 9, 4.0f, kOverride, ">FF72050940800000", WriteKind::Override, 4.0f},
        {kObjResFlt, 41, 0.5f, kWrite, ">FF29293F000000", WriteKind::Write, 0.5f},
        {kObjADI, 4, 1000.7f, kRelease, ">FF260403E8", WriteKind::Write, 1000.0f},
        {kObjADB, 5, 255.0f, kOverride, ">FF2705FF", WriteKind::Write, 255.0f},
        {kObjTimer, 6, 30.0f, kWrite, ">FF2A06001E", WriteKind::Write, 30.0f},
    };
    for (const Case& c : cases) {
        // Forgets the previous row's write, so that the count of one below speaks for this row
        // alone.
        link.Device().ClearWrites();
        EXPECT_EQ(WritePoint(0, 255, c.type, c.number, c.value, c.mode), kPointOk) << c.frame;
        EXPECT_EQ(LastFrame(), FinishedAt255(c.frame + "cc\r"));
        const auto writes = link.Device().Writes();
        ASSERT_EQ(writes.size(), 1u) << c.frame;
        EXPECT_EQ(writes[0].kind, c.kind) << c.frame;
        EXPECT_EQ(writes[0].type, c.type) << c.frame;
        EXPECT_EQ(writes[0].number, c.number) << c.frame;
        EXPECT_FLOAT_EQ(writes[0].value, c.stored) << c.frame;
    }
}

TEST_F(PointAccess, UnwritableTypesAndFailedWrites) {
    EXPECT_EQ(WritePoint(0, 255, kObjResBit, 1, 1, kWrite), kPointNotDecoded);
    EXPECT_EQ(WritePoint(0, 255, kObjRemote, 1, 1, kWrite), kPointNotDecoded);
    EXPECT_EQ(WritePoint(0, 255, kObjBO, 1, 1, 3), kPointNotDecoded);
    EXPECT_EQ(FrameCount(), 0u);
    // Added only after the frame count was checked: the calls above are turned down before the
    // line, this one by the device, and the two results must stay distinct.
    Fail(FaultKind::NReply);
    EXPECT_EQ(WritePoint(0, 255, kObjADF, 1, 1, kWrite), kPointFailed);
}

TEST_F(PointAccess, WordInTwoByteObjects) {
    // The low byte goes to the given number and the high byte to the next: 0x1234 puts 0x34 in ADB
    // 40 and 0x12 in ADB 41, and reading joins them again as 0x12 * 256 + 0x34.
    EXPECT_EQ(WritePointWord(40, 0x1234), 0);
    EXPECT_FLOAT_EQ(link.Device().Point(kSimADB, 40).value, 0x34);
    EXPECT_FLOAT_EQ(link.Device().Point(kSimADB, 41).value, 0x12);
    EXPECT_EQ(ReadPointWord(40), 0x1234);
    bool ok = false;
    EXPECT_EQ(ReadPointWord(40, ok), 0x1234);
    EXPECT_TRUE(ok);
}

TEST_F(PointAccess, WordFailuresAreReported) {
    link.Device().Point(kSimADB, 40).value = 0x34;
    link.Device().Point(kSimADB, 41).value = 0x12;
    // The high byte's transaction fails: the word is not made up from the low byte.
    link.Site().AddFault({.match = FaultMatch::Command,
                          .text = "1729",
                          .kind = FaultKind::NReply,
                          .code = "05",
                          .repeat = true});
    // Starts true, so the false expected below can only come from the call.
    bool ok = true;
    EXPECT_EQ(ReadPointWord(40, ok), 0);
    EXPECT_FALSE(ok);
    // Without the flag a failed read gives 0, which a caller cannot tell from a stored zero.
    EXPECT_EQ(ReadPointWord(40), 0);

    // Command 27 writes an ADB and 29 is hex for 41, so only the high byte's write is refused.
    link.Site().AddFault({.match = FaultMatch::Command,
                          .text = "2729",
                          .kind = FaultKind::NReply,
                          .code = "05",
                          .repeat = true});
    // A failure can leave half a word behind: the low byte CD reaches ADB 40 although the call
    // reports 1.
    EXPECT_EQ(WritePointWord(40, 0xABCD), 1) << "a failed write is reported";
    EXPECT_FLOAT_EQ(link.Device().Point(kSimADB, 40).value, 0xCD) << "both writes are still tried";
}

TEST_F(PointAccess, FramesGoToThePinnedControllerUnlessScoped) {
    float value = 0;
    ASSERT_EQ(ReadPointValue(0, 255, kObjADF, 1, value), kPointOk); // the first transaction pins 255
    EXPECT_EQ(ReadPointValue(0, 1, kObjADF, 1, value), kPointOk);
    EXPECT_EQ(g_busAddress, 255) << "the transaction put the pinned address back";
    EXPECT_EQ(LastFrame(), FinishedAt255(">FF150102cc\r")) << "a stray address does not leave the controller";
    {
        // The scope outranks the pinned address for as long as it lives; without it this read
        // would go to 255 and succeed, as the one above does.
        ScopedDeviceAddress module(1); // deliberately another device
        EXPECT_EQ(ReadPointValue(0, 1, kObjADF, 1, value), kPointFailed) << "nobody answers at 1";
        EXPECT_EQ(LastFrame().substr(0, 7), ">011501");
    }
}

TEST_F(PointAccess, ControllerFactsFromTheDevice) {
    g_identityText = "TQ5-2.79 Hw1";
    g_firmwareVersion = 2.79f;
    g_dualCoreActive = 0;
    EXPECT_TRUE(DetectDualCore());
    EXPECT_EQ(g_dualCoreActive, 1);
    EXPECT_EQ(LastFrame(), ">FF1E730000008C\r");
    EXPECT_EQ(Nvram32kFitted(), 1);
    EXPECT_EQ(LastFrame(), ">FF1E6B00002CAF\r");
    EXPECT_FALSE(ExpandedRemotesEnabled());
    // The letter d is 0x64, the mark that switches expanded remotes on; before it is set the same
    // query answers false.
    link.Device().SetEeprom(kEepromExpandedRemotes, 'd');
    EXPECT_TRUE(ExpandedRemotesEnabled());

    int last = -1;
    // The first number is the return value and the last comes back through the argument, so remote
    // RES_FLT points run from 41 to 255 here.
    EXPECT_EQ(ReadRemoteRange(kObjResFlt, last), 41);
    EXPECT_EQ(last, 255);
    EXPECT_EQ(LastFrame(), FinishedAt255(">FF19320Fcc\r"));
    // last still holds 255 at this point, so the 0 expected below proves that the call overwrites
    // it even when it sends no query.
    g_firmwareVersion = 2.76f;
    const std::size_t before = FrameCount();
    EXPECT_EQ(ReadRemoteRange(kObjRemote, last), 0);
    EXPECT_EQ(last, 0);
    EXPECT_EQ(FrameCount(), before) << "older firmware has no range query";
}

TEST_F(PointAccess, FailedFactsChangeNothing) {
    g_identityText = "TQ5-2.79 Hw1";
    g_firmwareVersion = 2.79f;
    g_dualCoreActive = 1;
    // A stored bit is 0 or 1, so 7 shows up any entry that a failed read touched.
    g_statusBits.fill(7);
    // N05 ends a transaction after one try without setting commFail, so each call below meets the
    // refusal itself and not a link already given up.
    Fail(FaultKind::NReply);
    EXPECT_FALSE(DetectDualCore());
    // DetectDualCore returns false for a failed query too, so the flag, not the result, tells what
    // was last known about the controller.
    EXPECT_EQ(g_dualCoreActive, 1);
    EXPECT_EQ(Nvram32kFitted(), 0);
    EXPECT_FALSE(ExpandedRemotesEnabled());
    int last = -1;
    EXPECT_EQ(ReadRemoteRange(kObjResFlt, last), 0);
    EXPECT_EQ(last, 0);
    ReadStatusBits1(0);
    ReadStatusBits2(0);
    for (std::uint8_t flag : g_statusBits)
        ASSERT_EQ(flag, 7);
}

TEST_F(PointAccess, StatusBitsOfInputsAndOutputs) {
    link.Device().Point(kSimBI, 0).value = 1;
    link.Device().Point(kSimBI, 39).value = 1;
    link.Device().Point(kSimBO, 9).value = 1;
    // The output's own value stays off and only the override is on, so entry 63 must come from the
    // forced state.
    link.Device().Point(kSimBO, 63).overridden = true;
    link.Device().Point(kSimBO, 63).forced = 1;
    g_statusBits.fill(0);

    // Inputs land from entry 256 upwards, so input 39 is entry 295. Outputs, read by
    // ReadStatusBits2 below, start at entry 0, and neither read may disturb the other's half.
    ReadStatusBits1(1);
    EXPECT_EQ(LastFrame(), FinishedAt255(">FF1E6F010000cc\r"));
    EXPECT_EQ(g_statusBits[256], 1);
    EXPECT_EQ(g_statusBits[256 + 39], 1);
    EXPECT_EQ(g_statusBits[256 + 1], 0);
    const auto events = link.Events();
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.front().kind, LineEvent::Open) << "the port is opened before the read";

    ReadStatusBits2(0);
    EXPECT_EQ(LastFrame(), FinishedAt255(">FF1E6F020000cc\r"));
    EXPECT_EQ(g_statusBits[9], 1);
    EXPECT_EQ(g_statusBits[63], 1);
    EXPECT_EQ(g_statusBits[8], 0);
    EXPECT_EQ(g_statusBits[256 + 39], 1) << "the other bank stays";
}

TEST(StatusBits, NothingWhenThePortCannotBeOpened) {
    ScriptedDesktop desktop;
    PointStateGuard guard;
    SimLinkOptions options;
    options.openFails = true;
    SimLink link(options);
    // The input is on, so a read that got through would store 1 over the 7.
    link.Device().Point(kSimBI, 0).value = 1;
    g_statusBits.fill(7);
    ReadStatusBits1(1);
    EXPECT_TRUE(link.Frames().empty());
    EXPECT_EQ(g_statusBits[256], 7);
}

} // namespace
