// The controller's factory clear: what each section code erases at once, a clear
// answered by a restart, and the sections marked in EEPROM byte 99 erased at the
// next restart (only while bytes 0 and 1 hold 0x55 and 0xAA).

#include <gtest/gtest.h>

#include "sim/Controller.h"
#include "tests/sim/SimTestSupport.h"

namespace {

// Fills a simulated controller with registers, a schedule, a log event and PLC blocks, then checks
// what a clear or a restart takes away. Commands go in through HandleFrame as whole frames, while
// most results are read straight from the model's state. Each case works on a newly built
// controller, so no erasure carries over into the next one.
std::string Send(Controller& controller, const std::string& frame) {
    return controller.HandleFrame(frame);
}
std::string Clear(Controller& controller, int code) {
    return Send(controller, BuildFrame(255, ">aa2E6F0F%04Xcc\r", code));
}
std::string Schedule3(Controller& controller) {
    return Send(controller, BuildFrame(255, ">aa1E66000003cc\r"));
}

// A controller with something in every section.
Controller Filled(ControllerConfig config = {}) {
    Controller c(std::move(config));
    // The checks recognise an erasure by these values changing: the point goes from 9 to 0, the
    // log head from 1 to 0 and the first byte of a PLC block from 2 to 0xFF.
    c.Point(kSimADB, 4).value = 9;
    c.SetRecord(0x66, 0, 3, {1, 2, 3});
    c.SetRecord(0x68, 5, 0, {7, 1, 'T'});
    c.AddLogEvent(5);
    for (int plc = 0; plc < 3; ++plc)
        c.Plc().Block(plc, 1).bytes = {2, 1, 0, 1, 1, 0, 0, 0, 0, 0};
    return c;
}

TEST(FactoryClear, EachCodeErasesItsSectionsAtOnce) {
    struct Case {
        int code;
        bool registers, schedules, log;
        std::array<bool, 3> plcs;
    };
    const Case cases[] = {
        {0x02, true, false, false, {false, false, false}}, {0x90, false, true, true, {false, false, false}},
        {0x40, false, false, false, {true, false, false}}, {0x81, false, false, false, {false, true, false}},
        {0x82, false, false, false, {false, false, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        Controller controller = Filled();
        // Read before the clear and compared after it, so the test need not know how an erased
        // schedule reads.
        const std::string schedule = Schedule3(controller);
        EXPECT_EQ(Clear(controller, c.code), "A\r");
        EXPECT_EQ(controller.Point(kSimADB, 4).value == 0, c.registers);
        EXPECT_EQ(Schedule3(controller) != schedule, c.schedules);
        EXPECT_EQ(controller.LogHead() == 0, c.log);
        for (int plc = 0; plc < 3; ++plc)
            EXPECT_EQ(controller.Plc().Block(plc, 1).bytes[0] == 0xFF, c.plcs[static_cast<std::size_t>(plc)]);
    }
    Controller controller;
    EXPECT_EQ(Clear(controller, 0), "N10\r") << "no section";
}

TEST(FactoryClear, AControllerThatRestartsWhileClearingAnswersNothing) {
    ControllerConfig config;
    config.clearRestarts = true;
    Controller controller = Filled(config);
    // The empty reply is no refusal: the point is cleared all the same and one restart is counted.
    EXPECT_EQ(Clear(controller, 0x02), "");
    EXPECT_EQ(controller.Point(kSimADB, 4).value, 0);
    EXPECT_EQ(controller.Restarts(), 1);
}

TEST(FactoryClear, MarkedSectionsGoAtTheNextRestartOnly) {
    Controller controller = Filled();
    controller.SetEeprom(99, 0x02);
    EXPECT_EQ(Send(controller, BuildFrame(255, ">aa0800cc\r")), "A\r");
    EXPECT_EQ(controller.Point(kSimADB, 4).value, 9) << "marks without the 0x55/0xAA pair are none";

    // Byte 99 is not written again: the mark set above outlived the first restart, and only the
    // pair was lacking.
    controller.SetEeprom(0, 0x55);
    controller.SetEeprom(1, 0xAA);
    EXPECT_EQ(Send(controller, BuildFrame(255, ">aa0800cc\r")), "A\r");
    EXPECT_EQ(controller.Point(kSimADB, 4).value, 0);
    EXPECT_EQ(controller.LogHead(), 1) << "only the marked section";
    // The restart zeroes the mark and the pair, so another restart would find no valid marks.
    EXPECT_EQ((std::array<int, 3>{controller.Eeprom(99), controller.Eeprom(0), controller.Eeprom(1)}),
              (std::array<int, 3>{0, 0, 0}));
}

} // namespace
