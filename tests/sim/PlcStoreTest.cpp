// The PLCs' programs in tq8sim: table 0x69 by PLC and read kind, its refusals,
// the emulator's echo and the misbehaviours tests ask for, RES_BITs by sub-byte,
// the gateway values of table 0x64, and the section files it loads and dumps.

#include <gtest/gtest.h>

#include "link/Frame.h"
#include "sim/Controller.h"
#include "sim/SimOptions.h"
#include "sim/SimSite.h"
#include "tests/sim/SimTestSupport.h"

namespace {

// Sends a table read to the attached device and hands back the raw reply, checksum and CR
// included, so that callers can match an "N" refusal or pass an accepted one to Data(). The
// address goes out as four hex digits.
std::string Read(Controller& c, int table, int sub, int address) {
    return c.HandleFrame(BuildFrame(255, ">aa1E%02X%02X%04Xcc\r", table, sub, address));
}

// Only builds the frame, so that a test can send it to a bare Controller or to one device of a
// SimSite. The length of the list is not checked here, which lets the nine-byte case below reach
// the controller as it stands. Values must stay within 0..255: a larger one prints more than two
// digits and shifts the bytes behind it.
std::string WriteBlockFrame(int address, std::initializer_list<int> bytes) {
    std::string frame = ">aa2E6900";
    char field[8];
    std::snprintf(field, sizeof field, "%04X", address);
    frame += field;
    for (int b : bytes) {
        std::snprintf(field, sizeof field, "%02X", b);
        frame += field;
    }
    // The text itself is the format string here, which works because it holds hex digits and the
    // placeholders but no percent sign.
    return BuildFrame(255, (frame + "cc\r").c_str());
}

// The data digits of an accepted reply.
std::string Data(const std::string& reply) {
    // Checked() reports its verdict through code, 0 meaning accepted. EXPECT rather than ASSERT
    // lets the caller go on with whatever data can be cut out.
    int code = 0;
    const std::string checked = Checked(reply, code);
    EXPECT_EQ(code, 0) << reply;
    // Drops the leading "A", the two checksum digits and the CR: "A0102C3\r" has 8 characters, so
    // 4 are kept from position 1, "0102". A bare "A\r" is too short and gives an empty string.
    return reply.size() >= 4 ? reply.substr(1, reply.size() - 4) : std::string();
}

// The top hex digit of the address picks the PLC from 0 and the rest the block from 0, while
// Block() counts blocks from 1: 0x1004 is Block(1, 5). The same index under digits 0 and 2 must
// still read as zeros after the write.
TEST(SimPlcStore, EachPlcKeepsItsOwnBlocks) {
    Controller c;
    EXPECT_EQ(c.HandleFrame(WriteBlockFrame(0x1004, {9, 5, 1, 5, 2, 0, 0, 0, 0, 11})), "A\r");
    EXPECT_EQ(Data(Read(c, 0x69, 0, 0x1004)), "0905010502000000000B");
    EXPECT_EQ(Data(Read(c, 0x69, 0, 0x0004)), "00000000000000000000");
    EXPECT_EQ(Data(Read(c, 0x69, 0, 0x2004)), "00000000000000000000");
    EXPECT_EQ(c.Plc().Block(1, 5).bytes[9], 11);
    ASSERT_FALSE(c.Writes().empty());
    EXPECT_EQ(c.Writes().back().address, 0x1004);
}

// Tells two refusals apart: N10 where PLC, block or read kind does not exist, N05 where the data
// has the wrong length. Index 0x0190 is 400, one past the last block at 0x018F.
TEST(SimPlcStore, RefusesWhatNamesNoBlock) {
    Controller c;
    const struct {
        std::string frame;
        const char* reply;
    } cases[] = {
        {BuildFrame(255, ">aa1E%02X%02X%04Xcc\r", 0x69, 0, 0x0190),
         "N10\r"}, // index 400: never another block
        {BuildFrame(255, ">aa1E%02X%02X%04Xcc\r", 0x69, 0, 0x3000), "N10\r"}, // no fourth PLC
        {BuildFrame(255, ">aa1E%02X%02X%04Xcc\r", 0x69, 3, 0x0000), "N10\r"}, // no such read kind
        {WriteBlockFrame(0x0190, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}), "N10\r"},
        {WriteBlockFrame(0x0000, {1, 2, 3, 4, 5, 6, 7, 8, 9}), "N05\r"}, // nine bytes
    };
    for (const auto& k : cases)
        EXPECT_EQ(c.HandleFrame(k.frame), k.reply) << k.frame;
}

TEST(SimPlcStore, LiveAndResultReadsCarryTheRunningState) {
    Controller c;
    // Block 400 of the third PLC, read below at 0x218F: digit 2 for the PLC and 0x18F, 399, for
    // the block.
    SimLogicBlock& block = c.Plc().Block(2, 400);
    block.bytes = {2, 8, 0, 8, 1, 0, 0, 0, 0, 4};
    block.flags = 0x31;
    block.opValue = {1.0f, 0.0f, 0.0f, 0.0f};
    block.bitResult = 1.0f;
    block.floatResult = 2.5f;
    const std::string live = Data(Read(c, 0x69, 1, 0x218F));
    // 28 bytes: the ten program bytes, the flags at digit 20, four operand floats from digit 22
    // and the activity byte at digit 54.
    ASSERT_EQ(live.size(), 56u);
    EXPECT_EQ(live.substr(0, 22), "0208000801000000000431");
    EXPECT_EQ(HexToFloat(22, live), 1.0f);
    // The second read must show the counter one higher, so a read changes what the next one
    // answers. The mask covers the wrap from 255 to 0.
    const int activity = HexToByte(54, live);
    EXPECT_EQ(HexToByte(54, Data(Read(c, 0x69, 1, 0x218F))), (activity + 1) & 0xFF)
        << "a running PLC moves on";

    // A result read is shorter: the block's type, then the bit result at digit 2 and the float
    // result at digit 10, both as floats.
    const std::string results = Data(Read(c, 0x69, 2, 0x218F));
    EXPECT_EQ(results.substr(0, 2), "02");
    EXPECT_EQ(HexToFloat(2, results), 1.0f);
    EXPECT_EQ(HexToFloat(10, results), 2.5f);

    // With this switch the type answered for block 1 is off by one, wrapping as a byte: 255 comes
    // back as 00, and the untouched 0 of the second PLC as 01.
    c.Plc().wrongResultTypeOfBlock1 = true;
    c.Plc().Block(0, 1).bytes[0] = 255;
    EXPECT_EQ(Data(Read(c, 0x69, 2, 0x0000)).substr(0, 2), "00") << "block 1 answers another type";
    EXPECT_EQ(Data(Read(c, 0x69, 2, 0x1000)).substr(0, 2), "01") << "so does PLC-2's";
    EXPECT_EQ(Data(Read(c, 0x69, 2, 0x0001)).substr(0, 2), "00") << "block 2 answers its own";
}

TEST(SimPlcStore, WritesAnsweredAsTheEmulatorDoesAndRefusedOnRequest) {
    Controller c;
    c.Plc().writeReply = SimPlcWriteReply::Echo;
    std::string reply = c.HandleFrame(WriteBlockFrame(0x1011, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
    // "A", twenty digits for the ten bytes, four for the index, two of checksum and the CR make
    // 28.
    EXPECT_EQ(reply.size(), 28u);
    EXPECT_EQ(Data(reply), "0102030405060708090A0011") << "the index without the PLC digit";
    // The bad echo names the next index, 0012 for a write to 0011.
    c.Plc().writeReply = SimPlcWriteReply::BadEcho;
    EXPECT_EQ(Data(c.HandleFrame(WriteBlockFrame(0x0011, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}))).substr(20),
              "0012");

    c.Plc().writeReply = SimPlcWriteReply::Ack;
    // Refused blocks are listed by their number from 1, without a PLC: 7 stops the write to index
    // 6, here on the third PLC, and the block keeps its old bytes.
    c.Plc().refusedBlocks = {7};
    EXPECT_EQ(c.HandleFrame(WriteBlockFrame(0x2006, {9, 0, 0, 0, 0, 0, 0, 0, 0, 0})), "N12\r");
    EXPECT_EQ(c.Plc().Block(2, 7).bytes[0], 0);
}

TEST(SimPlcStore, ResBitsByTheirSubByteAndGatewayValues) {
    Controller c;
    // Bits 22 and 278 share the sub-byte 0x16, since 278 is 0x116, so only the address tells them
    // apart. They get opposite states to show which one was answered; the reply repeats the low
    // byte and then gives the state.
    c.SetResBit(22, true);
    c.SetResBit(256 + 22, false);
    EXPECT_EQ(Data(Read(c, 0x6C, 22, 0)), "1601") << "the condition read's address 0";
    EXPECT_EQ(Data(Read(c, 0x6C, 22, 22)), "1601");
    EXPECT_EQ(Data(Read(c, 0x6C, 22, 256 + 22)), "1600") << "core 2's bit";

    // Remote values come from this map, keyed by kind and number, whereas the BO below is answered
    // from the controller's own point. The float starts at digit 2, behind one leading byte.
    c.Plc().gatewayValues[{kSimRemote, 300}] = 4.5f;
    c.Point(kSimBO, 3).value = 1;
    EXPECT_EQ(HexToFloat(2, Data(Read(c, 0x64, kSimRemote, 300))), 4.5f);
    EXPECT_EQ(HexToFloat(2, Data(Read(c, 0x64, kSimBO, 3))), 1.0f);
}

TEST(SimPlcStore, ProgramWordsLiveInBank0) {
    Controller c;
    // PLC-2's checksum word (32272) and PLC-3's time stamp (32374).
    EXPECT_EQ(c.HandleFrame(BuildFrame(255, ">aa2E%02X%02X%04X%02X%04Xcc\r", 0x71, 0, 32272, 2, 0xBEEF)),
              "A\r");
    EXPECT_EQ(c.HandleFrame(BuildFrame(255, ">aa2E%02X%02X%04X%02X%08Xcc\r", 0x71, 0, 32374, 4, 0x12345678)),
              "A\r");
    EXPECT_EQ(Data(Read(c, 0x71, 0, 32272)).substr(0, 4), "BEEF");
    EXPECT_EQ(Data(Read(c, 0x71, 0, 32374)).substr(0, 8), "12345678");
}

TEST(SimPlcStore, SectionFilesLoadAndDump) {
    SimPlcStore store;
    // The PLC argument counts from 0. Each block header is followed by ten decimal lines, one per
    // byte, and a file holding a single block is accepted.
    EXPECT_TRUE(LoadSimPlcProgram(
        store, 1,
        "[INICIO LOGICA]\r\n[BLOQUE 001]\r\n20\r\n0\r\n3\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n[FIN]\r\n"));
    EXPECT_EQ(store.Block(1, 1).bytes[0], 20);
    EXPECT_EQ(store.Block(1, 1).bytes[2], 3);
    // The dump writes blocks up to 400 even though one was loaded, so its text can be loaded into
    // another PLC.
    const std::string dump = DumpSimPlcProgram(store, 1);
    EXPECT_TRUE(dump.starts_with("[INICIO LOGICA]\r\n[BLOQUE 001]\r\n20\r\n0\r\n3\r\n"));
    EXPECT_TRUE(
        dump.ends_with("[BLOQUE 400]\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n[FIN]\r\n"));
    SimPlcStore again;
    EXPECT_TRUE(LoadSimPlcProgram(again, 2, dump));
    // programs is indexed from 0 in both places, so [1][0] is the block that Block(1, 1) names.
    EXPECT_EQ(again.programs[2][0].bytes, store.programs[1][0].bytes);

    EXPECT_FALSE(LoadSimPlcProgram(store, 0, "[INICIO LOGICA]\r\n[BLOQUE 001]\r\n256\r\n")) << "not a byte";
    EXPECT_FALSE(LoadSimPlcProgram(store, 0, "[LOGIC]\r\n[FIN]\r\n"));
    EXPECT_FALSE(LoadSimPlcProgram(store, 3, dump));
    EXPECT_EQ(store.Block(0, 1).bytes[0], 0) << "a refused file changes nothing";
}

TEST(SimPlcStore, CommandLineOptions) {
    SimOptions options;
    std::string error;
    // On the command line PLCs count from 1, in the parsed options from 0: "2=prog.ini" becomes
    // {1, "prog.ini"}. Refused blocks keep their number from 1, so 401 below is out of range.
    ASSERT_TRUE(ParseSimOptions({"--plc-load", "2=prog.ini", "--plc-dump", "3=out.ini", "--plc-echo",
                                 "--plc-refuse-write", "12", "--plc-wrong-result-type"},
                                options, error))
        << error;
    EXPECT_EQ(options.plcLoads, (std::vector<std::pair<int, std::string>>{{1, "prog.ini"}}));
    EXPECT_EQ(options.plcDumps, (std::vector<std::pair<int, std::string>>{{2, "out.ini"}}));
    EXPECT_EQ(options.plcWriteReply, SimPlcWriteReply::Echo);
    EXPECT_EQ(options.plcRefusedBlocks, (std::set<int>{12}));
    EXPECT_TRUE(options.plcWrongResultType);
    for (const std::vector<std::string>& bad : std::vector<std::vector<std::string>>{
             {"--plc-load", "4=x"}, {"--plc-load", "1"}, {"--plc-refuse-write", "401"}})
        EXPECT_FALSE(ParseSimOptions(bad, options, error)) << bad[1];
}

// The gateway's own database keeps the programs of the gateway's PLCs, as a
// controller does, apart from the controller behind its SPI bridge: an output
// assignment with packed gateway numbers (AO-1005, RES_FLT-1507) reads back as
// written.
TEST(SimPlcStore, TheGatewaysDatabaseKeepsItsOwnPrograms) {
    SimSite site;
    // Each packed operand is two bytes, the upper digit of the first extending the second: 0x33
    // with 236 (0xEC) gives 0x3EC, 1004, which is AO-1005 counted from 0; 0x59 with 226 (0xE2)
    // gives 0x5E2, 1506, for RES_FLT-1507.
    const std::string frame = WriteBlockFrame(0x0004, {21, 0x33, 236, 0x59, 226, 0, 0, 0, 0, 0});
    EXPECT_EQ(site.With([&](SimSite& s) { return s.Device(SimDevice::Gateway).HandleFrame(frame); }), "A\r");
    const auto read = [](Controller& c) { return Data(Read(c, 0x69, 0, 0x0004)); };
    EXPECT_EQ(site.With([&](SimSite& s) { return read(s.Device(SimDevice::Gateway)); }), "1533EC59E20000000000");
    // The same block behind the bridge must stay zero, or both devices would be sharing one store.
    EXPECT_EQ(site.With([&](SimSite& s) { return read(s.Device(SimDevice::Bridge)); }), "00000000000000000000");
}

} // namespace
