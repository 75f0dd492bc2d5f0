// tq8sim's table registry: the tables the controller knows, the refusal of any
// other, and a handler registered by hand reached by its table's frames.

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "SimTestSupport.h"
#include "sim/Controller.h"

namespace {

// What the hand-registered handlers saw last.
TableAccess g_seen;
// Counts handler runs, so a frame refused before its handler shows as an unchanged number.
int g_calls = 0;

// Shared by the handlers below. The access is copied because the tests look at it after
// HandleFrame has returned; its frame is a view, so that text must still exist then.
std::string Remember(const TableAccess& access, std::string_view reply) {
    g_seen = access;
    ++g_calls;
    return std::string(reply);
}

class SimTables : public ::testing::Test {
protected:
    SimTables() {
        // The globals outlive each fixture object, so they are cleared here; otherwise a count or
        // an access from an earlier test would show up in the next.
        g_seen = {};
        g_calls = 0;
    }
    std::string Send(const std::string& frame) {
        frame_ = frame; // the handlers keep a view of it
        return controller.HandleFrame(frame_);
    }

    Controller controller;

private:
    // Holds the text that g_seen.frame points into once Send has returned. The next Send
    // overwrites it, so a check on g_seen.frame belongs before that.
    std::string frame_;
};

TEST_F(SimTables, TheDeviceTablesAreKnownAndAnyOtherIdIsRefused) {
    std::vector<int> known = {0x64, 0x66, 0x67, 0x68, 0x69, 0x6A, 0x6B, 0x6C, 0x6E, 0x6F,
                              0x70, 0x71, 0x72, 0x73, 0x74, 0x75, 0x76, 0x77, 0x78, 0x79,
                              0x7A, 0x7B, 0x7C, 0xC8, 0xE6, 0xE8, 0xE9, 0xEA, 0xEC};
    // Adds the 18 ids 0xCE to 0xDF to the 29 listed above, so 47 of the 256 possible ids are known
    // and 209 must be refused.
    for (int bacnet = 0xCE; bacnet <= 0xDF; ++bacnet)
        known.push_back(bacnet);
    for (int table = 0; table < 256; ++table) {
        // A linear search is enough here, and it leaves the list free of any order.
        const bool isKnown = std::find(known.begin(), known.end(), table) != known.end();
        SCOPED_TRACE(table);
        EXPECT_EQ(controller.Tables().Find(table, 0) != nullptr, isKnown);
        if (isKnown) continue;
        // Three forms are tried on an unknown id: a read with sub-block and address, a read that
        // stops after two more digits, and a write of one byte. The id alone decides, so each gets
        // N05 and not a complaint about its form.
        EXPECT_EQ(Send(BuildFrame(255, ">aa1E%02X000000cc\r", table)), "N05\r");
        EXPECT_EQ(Send(BuildFrame(255, ">aa1E%02X00cc\r", table)), "N05\r");
        EXPECT_EQ(Send(BuildFrame(255, ">aa2E%02X00000001cc\r", table)), "N05\r");
    }
    // Refused writes leave no record in the log.
    EXPECT_TRUE(controller.Writes().empty());
}

TEST_F(SimTables, ARegisteredHandlerTakesItsTablesReadsAndWrites) {
    controller.Tables().Add(
        {.table = 0x65,
         .read = [](Controller&, const TableAccess& a) { return Remember(a, MakeReply("C0DE")); },
         .write =
             [](Controller&, TableAccess& a) {
                 // The access comes by non-const reference, so what is erased here is also gone
                 // from the logged data. Erasing needs at least one byte; this row does not set
                 // commands, and the write without data further down is refused before it gets
                 // here.
                 a.data.erase(a.data.begin()); // a count byte, say: the log keeps the rest
                 // With the first byte gone, a one-byte write has nothing left and is answered
                 // N12, while AA BB leaves BB and is accepted.
                 return Remember(a, a.data.empty() ? "N12\r" : "A\r");
             }});

    // After the table come two digits of sub-block, four of address and two of count, here 65 02
    // 0103 08. Four different values make a mix-up of fields visible.
    const std::string read = BuildFrame(255, ">aa1E%02X%02X%04X%02Xcc\r", 0x65, 2, 0x0103, 8);
    EXPECT_EQ(Send(read), MakeReply("C0DE"));
    EXPECT_EQ(g_seen.table, 0x65);
    EXPECT_EQ(g_seen.sub, 2);
    EXPECT_EQ(g_seen.address, 0x0103);
    EXPECT_EQ(g_seen.count, 8);
    EXPECT_EQ(g_seen.frame, read);
    // A count beyond a reply's room is refused before the handler.
    EXPECT_EQ(Send(BuildFrame(255, ">aa1E%02X%02X%04X%02Xcc\r", 0x65, 2, 0, 121)), "N05\r");
    EXPECT_EQ(g_calls, 1);

    // An accepted write is logged with the bytes the handler left; a refused one is not.
    const std::string write = BuildFrame(255, ">aa2E%02X%02X%04X%02X%02Xcc\r", 0x65, 1, 0x10, 0xAA, 0xBB);
    EXPECT_EQ(Send(write), "A\r");
    EXPECT_EQ(Send(BuildFrame(255, ">aa2E%02X%02X%04X%02Xcc\r", 0x65, 1, 0x10, 0xAA)), "N12\r");
    // One read and two writes: the write answered N12 did run its handler, unlike the read of 121
    // bytes.
    EXPECT_EQ(g_calls, 3);
    ASSERT_EQ(controller.Writes().size(), 1u);
    const WriteRecord& logged = controller.Writes()[0];
    EXPECT_EQ(logged.kind, WriteKind::TableWrite);
    EXPECT_EQ(logged.table, 0x65);
    EXPECT_EQ(logged.sub, 1);
    EXPECT_EQ(logged.address, 0x10);
    EXPECT_EQ(logged.data, (std::vector<std::uint8_t>{0xBB}));
    // The record's frame is the whole request with AA still in it, although its data has lost that
    // byte.
    EXPECT_EQ(logged.frame, write);

    // A write without data reaches only a table whose row takes commands.
    const std::string bare = BuildFrame(255, ">aa2E%02X%02X%04Xcc\r", 0x65, 4, 0);
    // The row added first names no sub-block, so it covers sub-block 4, but it takes no commands.
    EXPECT_EQ(Send(bare), "N05\r");
    EXPECT_EQ(g_calls, 3);
    // A second row for 0x65 is allowed because it names a sub-block of its own. From here on it,
    // and not the general row, answers for sub-block 4, so the same bare frame is now accepted.
    controller.Tables().Add({.table = 0x65,
                             .sub = 4,
                             .write = [](Controller&, TableAccess& a) { return Remember(a, "A\r"); },
                             .commands = true});
    EXPECT_EQ(Send(bare), "A\r");
    EXPECT_EQ(g_seen.sub, 4);
    EXPECT_TRUE(g_seen.data.empty());
}

TEST_F(SimTables, ASubBlockRowAnswersItsSubBlockOnly) {
    controller.Tables().Add({.table = 0x65, .read = [](Controller&, const TableAccess& a) {
                                 return Remember(a, MakeReply("01"));
                             }});
    // The general row is already there when this one is added. Sub-block 7 must go to the narrower
    // row, while 6 still falls back to the general one.
    controller.Tables().Add({.table = 0x65, .sub = 7, .read = [](Controller&, const TableAccess& a) {
                                 return Remember(a, MakeReply("07"));
                             }});
    EXPECT_EQ(Send(BuildFrame(255, ">aa1E%02X%02X%04Xcc\r", 0x65, 7, 0)), MakeReply("07"));
    EXPECT_EQ(Send(BuildFrame(255, ">aa1E%02X%02X%04Xcc\r", 0x65, 6, 0)), MakeReply("01"));
    // No read of its own: the stored record, as written.
    controller.Tables().Add({.table = 0x63});
    // A row with neither read nor write is served from stored bytes: 5A is kept at sub-block 1,
    // address 2.
    EXPECT_EQ(Send(BuildFrame(255, ">aa2E%02X%02X%04X%02Xcc\r", 0x63, 1, 2, 0x5A)), "A\r");
    // This read gives no count; the reply starts with the written 5A and is filled up with zero
    // bytes that nobody wrote.
    EXPECT_EQ(Send(BuildFrame(255, ">aa1E%02X%02X%04Xcc\r", 0x63, 1, 2)),
              MakeReply("5A000000000000000000000000000000"));
}

TEST_F(SimTables, AReadOfItsOwnFormGetsTheTextAfterTheId) {
    // Static, so that the lambda can reach it without a capture. The text arrives as a view and is
    // copied for the check after the call.
    static std::string query;
    controller.Tables().Add({.table = 0x65, .ownForm = [](Controller&, std::string_view text) {
                                 query = std::string(text);
                                 return MakeReply("");
                             }});
    // The handler gets neither the table id before the text nor the checksum and CR after it,
    // which leaves Q9R.
    EXPECT_EQ(Send(BuildFrame(255, ">aa1E65Q9Rcc\r")), MakeReply(""));
    EXPECT_EQ(query, "Q9R");
}

TEST_F(SimTables, TwoRowsForOneTableAndSubBlockAreAMistake) {
    // A table the controller brings with it counts as taken too, so a handler cannot silently
    // replace it.
    EXPECT_THROW(controller.Tables().Add({.table = 0x69}), std::logic_error); // the logic blocks' own
    // The first row for sub-block 1 must go in without a throw; it is the repeat that fails.
    controller.Tables().Add({.table = 0x65, .sub = 1});
    EXPECT_THROW(controller.Tables().Add({.table = 0x65, .sub = 1}), std::logic_error);
}

// Schedules: ten bytes at sub 0 by index 0..399; holidays: two bytes at sub 0..24.
TEST_F(SimTables, SchedulesAndHolidaysKeepTheirRecordsAsWritten) {
    // 0x018F is 399, the last valid index, written with the ten bytes 01 to 0A.
    EXPECT_EQ(Send(BuildFrame(255, ">aa2E6600018F0102030405060708090Acc\r")), "A\r");
    EXPECT_EQ(Send(BuildFrame(255, ">aa1E6600018Fcc\r")), MakeReply("0102030405060708090A"));
    // The neighbour at index 398 still reads as ten zero bytes, so the write stayed within its own
    // record and an unwritten record is no error.
    EXPECT_EQ(Send(BuildFrame(255, ">aa1E6600018Ecc\r")), MakeReply("00000000000000000000"));
    EXPECT_EQ(Send(BuildFrame(255, ">aa1E66000190cc\r")), "N10\r");                         // index 400
    EXPECT_EQ(Send(BuildFrame(255, ">aa1E66010000cc\r")), "N10\r");                         // sub 1
    EXPECT_EQ(Send(BuildFrame(255, ">aa2E660000000102030405060708cc\r")), "N10\r"); // nine bytes
    // Sub 0x18 is 24, the last holiday; its two bytes are 1E and 04.
    EXPECT_EQ(Send(BuildFrame(255, ">aa2E6E1800001E04cc\r")), "A\r");
    EXPECT_EQ(Send(BuildFrame(255, ">aa1E6E180000cc\r")), MakeReply("1E04"));
    EXPECT_EQ(Send(BuildFrame(255, ">aa1E6E190000cc\r")), "N10\r"); // holiday 26
    // The two accepted writes are logged, one schedule and one holiday; the one answered N10 is
    // not.
    EXPECT_EQ(controller.Writes().size(), 2u);
}

} // namespace
