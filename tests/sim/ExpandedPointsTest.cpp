// tq8sim's expanded remote points and the link between the cores: AO/AI objects
// mirrored from bank 3 or bank 4 records by the protocol COM1 runs, the pollers'
// state in the port statistics, the label-cache stamp and the link-test buffer of
// table 0x75, frame by frame.

#include <gtest/gtest.h>

#include <cstdarg>
#include <string>
#include <vector>

#include "SimTestSupport.h"
#include "sim/Controller.h"

namespace {

// The base memory bit 0x01 together with the NVRAM bit 0x40. Tests with this configuration write
// their records to bank 4, while the dual-core ones use bank 3.
constexpr int kNvramFitted = 0x41;

ControllerConfig DualCore(bool secondCoreOff = false) {
    ControllerConfig config;
    config.dualCore = true;
    config.secondCoreOff = secondCoreOff;
    return config;
}

ControllerConfig Nvram() {
    ControllerConfig config;
    config.fittedMemories = kNvramFitted;
    return config;
}

// Send gives back a reply without its CR and, if it carries data, without its checksum, so tests
// compare plain text such as "A" or "N05". DataBytes then splits an accepted reply into numbers.
class ExpandedPoints : public ::testing::Test {
protected:
    std::string Send(Controller& controller, const char* format, ...) {
        char text[256];
        va_list args;
        va_start(args, format);
        std::vsnprintf(text, sizeof text, format, args);
        va_end(args);
        std::string reply = controller.HandleFrame(BuildFrame(255, "%s", text));
        if (reply.ends_with('\r')) reply.pop_back();
        // A bare "A" has no checksum left to remove and an N reply keeps its code, so only an A
        // with something after it loses two characters.
        if (reply.starts_with('A') && reply.size() > 1) reply.resize(reply.size() - 2); // the checksum
        return reply;
    }
    // Data bytes of an accepted reply.
    static std::vector<int> DataBytes(const std::string& reply) {
        std::vector<int> bytes;
        // The first character is skipped without a look at it. The reply must therefore be an
        // accepted one that Send has already stripped: "N05" would come back as the single byte 5.
        for (std::size_t at = 1; at + 2 <= reply.size(); at += 2)
            bytes.push_back(std::stoi(reply.substr(at, 2), nullptr, 16));
        return bytes;
    }
};

// The same record bytes mean an Optomux object or a Modbus register, by what COM1
// runs: 12/1/00 06 is AI-7 of device 12, or register 0x0600 + 1 of slave 12.
TEST_F(ExpandedPoints, RecordsAreReadByTheProtocolThatPollsThem) {
    // A reply is A, a status byte and a float: 41AC0000 is 21.5, the Optomux object, and 422A0000
    // is 42.5, the Modbus register. A point that gets no value answers with status A0 and zero.
    struct Case {
        const char* what;
        ControllerConfig config;
        int com1, com2;
        const char* recordWrite; // table 0x71, bank, address, count 4, the record
        const char* query;
        const char* reply;
    } const cases[] = {
        {"dual core, Optomux", DualCore(), 0, 0,
         ">aa2E7103753004"
         "0C010006cc\r",
         ">aa133202cc\r", "A0041AC0000"},
        {"dual core, Modbus: register 300 low byte first", DualCore(), 6, 0,
         ">aa2E7103753004"
         "07032B01cc\r",
         ">aa133202cc\r", "A00422A0000"},
        {"dual core, Modbus reads an Optomux record as register 0x601", DualCore(), 6, 0,
         ">aa2E7103753004"
         "0C010006cc\r",
         ">aa133202cc\r", "AA000000000"},
        {"NVRAM RES_FLT-51, Modbus", Nvram(), 6, 0,
         ">aa2E710403F204"
         "07032B01cc\r",
         ">aa113202cc\r", "A00422A0000"},
        {"NVRAM, COM2 keeps the expanded points on Optomux", Nvram(), 6, 5,
         ">aa2E7104000A04"
         "0C010006cc\r",
         ">aa133202cc\r", "A0041AC0000"},
        {"dual core whose second core is off: nothing polled", DualCore(true), 0, 0,
         ">aa2E7103753004"
         "0C010006cc\r",
         ">aa133202cc\r", "AA000000000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Controller controller(c.config);
        // EEPROM bytes 6 and 11 select the protocols of COM1 and COM2; in these cases 0 on COM1
        // goes with Optomux and 6 with Modbus.
        controller.SetEeprom(6, static_cast<std::uint8_t>(c.com1));
        controller.SetEeprom(11, static_cast<std::uint8_t>(c.com2));
        // Both devices are present in every case, with different values, so the reply shows which
        // way the record was read. Register 300 is stored as object 299: the record bytes 2B 01,
        // low byte first, give 0x012B = 299.
        controller.FieldBus().SetObject(12, 1, 6, 21.5f);
        controller.FieldBus().SetObject(7, 3, 299, 42.5f);
        ASSERT_EQ(Send(controller, c.recordWrite), "A");
        EXPECT_EQ(Send(controller, c.query), c.reply);
    }
}

TEST_F(ExpandedPoints, EachPollLeavesItsMastersStateInThePortStatistics) {
    Controller optomux(DualCore());
    optomux.FieldBus().SetObject(12, 1, 6, 21.5f);
    Send(optomux, ">aa2E71037918040C010006cc\r"); // RES_FLT-41
    // The reply is dropped; the read is sent for the poll it leaves in the statistics. The query
    // number 0x28 is 40, counted from 0, while the statistics report the point as 41.
    Send(optomux, ">aa112802cc\r");
    std::vector<int> page1 = DataBytes(Send(optomux, ">aa1E79010000cc\r"));
    ASSERT_GE(page1.size(), 14u);
    EXPECT_EQ(std::vector<int>(page1.begin(), page1.begin() + 6), (std::vector<int>{41, 2, 12, 1, 6, 1}))
        << "index, answered, slave, type, object, the RES_FLT half";
    EXPECT_EQ(DataBytes(Send(optomux, ">aa1E79020000cc\r")).at(14), 1) << "the master polls expanded points";

    Controller modbus(Nvram());
    modbus.SetEeprom(6, 6);
    modbus.SetEeprom(11, 0);
    // The records take four bytes each: the one for query number 50 is at 0x000A in the test
    // above, so number 52, or 0x34, is at 0x0012.
    Send(modbus, ">aa2E7104001204"
                 "09042B01cc\r"); // RMT-53: slave 9 (silent), function 4, register 300
    Send(modbus, ">aa133402cc\r");
    page1 = DataBytes(Send(modbus, ">aa1E79010000cc\r"));
    ASSERT_GE(page1.size(), 14u);
    // The Modbus master reports from byte 6 on, behind the six bytes of the Optomux master. Its
    // index is a word, so 53 arrives as 0 and 53.
    EXPECT_EQ(std::vector<int>(page1.begin() + 6, page1.begin() + 12), (std::vector<int>{0, 53, 5, 9, 4, 0}))
        << "index word, no answer, slave, function, the RMT half";
    EXPECT_EQ(page1[0], 0) << "the Optomux master untouched";
}

TEST_F(ExpandedPoints, TheLabelStampIsKeptAsWrittenByTheSecondCoreOnly) {
    Controller controller(DualCore());
    EXPECT_EQ(Send(controller, ">aa1E75080050cc\r"), "A0000000000000000");
    EXPECT_EQ(Send(controller, ">aa2E750800500F0A1E2D01200000cc\r"), "A");
    EXPECT_EQ(Send(controller, ">aa1E75080050cc\r"), "A0F0A1E2D01200000");
    // The stamp is exactly eight bytes without a count, so one byte more or fewer gives N05. The
    // address next to it and the neighbouring sub-table are refused with N10.
    const struct {
        const char* frame;
        const char* reply;
    } refused[] = {
        {">aa2E75080050080F0A1E2D01200000cc\r", "N05"}, // a count in front: nine bytes
        {">aa2E750800500F0A1E2D0120cc\r", "N05"},       // six bytes
        {">aa1E75080051cc\r", "N10"},
        {">aa1E75090050cc\r", "N10"},
    };
    for (const auto& r : refused)
        EXPECT_EQ(Send(controller, r.frame), r.reply) << r.frame;

    // A single core and a dual core whose second core is off must behave alike. For the write only
    // the leading N is checked, not the code.
    for (const ControllerConfig& config : {ControllerConfig{}, DualCore(true)}) {
        Controller without(config);
        EXPECT_EQ(Send(without, ">aa1E75080050cc\r"), "N10");
        EXPECT_EQ(Send(without, ">aa2E750800500102030405060708cc\r").substr(0, 1), "N");
    }
}

TEST_F(ExpandedPoints, TheLinkTestPatternComesWithoutACountAndBothCoresShowIt) {
    Controller controller(DualCore());
    // Sixteen bytes as 32 hex digits, every fourth of them zero from the first on and the others
    // counting up, so a shifted or swapped byte changes the text.
    const char* pattern = "000102030004050600070809000A0B0C";
    EXPECT_EQ(Send(controller, ">aa2E75101F40%scc\r", pattern), "A");
    // The pattern is written through sub 0x10 alone but must read the same there and in subs 1 and
    // 2, the views of the two cores.
    for (int sub : {0x10, 1, 2})
        EXPECT_EQ(Send(controller, ">aa1E75%02X1F40cc\r", sub), std::string("A").append(pattern)) << sub;
    EXPECT_EQ(Send(controller, ">aa2E75101F4010%scc\r", pattern), "N05") << "no count in front";
    EXPECT_EQ(Send(controller, ">aa2E75011F40%scc\r", pattern), "N12") << "the cores' views are read only";
    ASSERT_FALSE(controller.Writes().empty());
    // The accepted write was sent first, so it is the front entry, and all 16 of its bytes are
    // data.
    EXPECT_EQ(controller.Writes().front().data.size(), 16u);
}

} // namespace
