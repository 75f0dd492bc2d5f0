// The Optomux/N2 remote points: record formats, then CRemote against the
// simulated controller and its field bus.

#include <gtest/gtest.h>

#include "remote/Remote.h"

#include <algorithm>

#include "link/LinkState.h"
#include "platform/io/Encoding.h"
#include "remote/RemoteFormats.h"
#include "tests/remote/RemoteTestSupport.h"

namespace {

// --- record formats ---

TEST(RemoteRecords, AReadGivesTheFieldsByTheTypeRuleOfTheList) {
    // The eight bytes of `data` are one status byte, a four-byte big-endian float, then address,
    // code and number - 1. "0041480000050106" reads as status 00, value 12.5 (41480000), address
    // 5, code 1 and number 06 + 1 = 7. Status and value play no part in the expected mapping.
    struct Case {
        const char* data; // status, value, address, code, number - 1
        RemoteMapping fields;
    } const cases[] = {
        {"0041480000050106", {5, 1, 7}},
        {"0000000000000000", {1, 0, 1}},    // no address and no type: address 1
        {"0000000000000500", {0, 5, 1}},    // an address of 0 with a type stays
        {"00000000000C6609", {12, 8, 10}},  // 102: the slave expansion
        {"0000000000FD6600", {253, 8, 1}},
        {"0000000000076714", {254, 9, 21}}, // 103: a wireless point is always at 254
        {"0000000000073200", {7, 0, 1}},    // a code the list does not hold is NULL
    };
    // The mapping holds an index into the type list, not the code on the wire: code 0x66 (102)
    // becomes index 8 and 0x67 (103) becomes index 9. In "0000000000076714" the address byte 07 is
    // dropped for 254, while number 0x14 gives 20 + 1 = 21. An unlisted code such as 0x32 falls to
    // index 0 but keeps its address 7.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.data);
        const std::optional<RemoteRecord> record = DecodeRemoteReply(ReplyOf(c.data));
        ASSERT_TRUE(record);
        EXPECT_EQ(MappingFromRecord(*record), c.fields);
    }
    // Seven bytes, so the number is absent. Decoding must give no value rather than a mapping with
    // a made-up number.
    EXPECT_FALSE(DecodeRemoteReply(ReplyOf("00414800000501"))) << "a short record is no record";
}

// The reverse of the read test: index and number go back to code and number - 1. A point is also
// sent counted from 0 in four hex digits, so RMT-50 travels as 0031 and RMT-17 as 0010. The list
// frame is the read frame with one more 00 byte, which lets later tests tell the two kinds of
// request apart by their text.
TEST(RemoteRecords, AWriteSendsTheCodeAndAddressOfTheType) {
    // The list index is the code up to ADB, then the slave expansion and the wireless point.
    const std::vector<std::string>& types = RemoteTypeItems();
    // The index is what REMOTE.INI stores and what the dialog's type box selects, so the order and
    // length of this list are part of the file format. Inserting an entry would change the meaning
    // of saved files.
    ASSERT_EQ(types.size(), 10u);
    EXPECT_EQ(types[7], "ADB_________EE-Byte 8 bit    (1..100)");
    EXPECT_EQ(types[8], "Slave expansion (Helvane/TQ8)");
    EXPECT_EQ(types[9], "WIRELESS point via I2C bus");
    EXPECT_EQ(RemoteWriteFrame(1, {5, 1, 7}), ">aa2E6F040000050106cc\r");
    EXPECT_EQ(RemoteWriteFrame(50, {9, 0, 3}), ">aa2E6F040031000002cc\r") << "NULL goes with address 0";
    EXPECT_EQ(RemoteWriteFrame(2, {253, 8, 1}), ">aa2E6F040001FD6600cc\r");
    EXPECT_EQ(RemoteWriteFrame(3, {1, 9, 15}), ">aa2E6F040002FE670Ecc\r") << "wireless: 254 whatever the field";
    EXPECT_EQ(RemoteReadFrame(17), ">aa1E6F040010cc\r");
    EXPECT_EQ(RemoteListFrame(17), ">aa1E6F04001000cc\r");
    // 254 is refused here although wireless points live there: the check concerns slaves, and the
    // write frame puts 254 in by itself for type index 9.
    for (int address : {99, 104, 252, 254})
        EXPECT_FALSE(SlaveAddressAllowed(address)) << address;
    for (int address : {100, 103, 253})
        EXPECT_TRUE(SlaveAddressAllowed(address)) << address;
}

// A value the fields refuse passes the record over, named; a line that is no
// number, or a type the list lacks, is no record.
TEST(RemoteRecords, TheSectionReaderTakesWhatTheFieldsWouldTake) {
    // Three outcomes are told apart. A usable record gives a mapping and an empty `refused`;
    // numbers out of range give no mapping but name the offending values; lines that cannot be a
    // record give neither. A restore depends on the difference: it passes over a named point and
    // goes on, but rejects a whole file for the third kind.
    struct Case {
        std::vector<std::string> values;
        std::optional<RemoteMapping> mapping;
        std::string refused;
    } const cases[] = {
        {{"12\n", "1\n", "7\n"}, RemoteMapping{12, 1, 7}, ""},
        {{"254\r\n", "9\r\n", "150\r\n"}, RemoteMapping{254, 9, 150}, ""},
        {{"0\n", "0\n", "0\n"}, RemoteMapping{0, 0, 1}, ""}, // the compiler's unused point
        {{"0\n", "0\n", "1\n"}, RemoteMapping{0, 0, 1}, ""},
        {{"255\n", "1\n", "7\n"}, std::nullopt, "address 255"}, // address 0..254
        {{"12\n", "1\n", "0\n"}, std::nullopt, "number 0"},     // number 1..255 for a used point
        {{"12\n", "1\n", "256\n"}, std::nullopt, "number 256"},
        {{"255\n", "8\n", "256\n"}, std::nullopt, "address 255, number 256"},
        {{"-1\n", "1\n", "7\n"}, std::nullopt, "address -1"},
        {{"255\n", "0\n", "7\n"}, std::nullopt, "address 255"}, // unused too
        {{"12\n", "10\n", "7\n"}, std::nullopt, ""},            // type index 0..9, not the code
        {{"12\n", "102\n", "7\n"}, std::nullopt, ""},
        {{"x\n", "1\n", "7\n"}, std::nullopt, ""},
        {{"\n", "1\n", "7\n"}, std::nullopt, ""},
        {{"300\n", "1\n", "[FIN]\n"}, std::nullopt, ""},
    };
    // The order of the checks matters in the last case: address 300 is out of range, yet nothing
    // is named, because "[FIN]" in the place of the number makes the three lines no record at all.
    // A number of 0 is taken as 1 for the unused point 0/0/0 but refused for the used point
    // 12/1/0.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.values[0] + c.values[1] + c.values[2]);
        const RemoteValues read = RemoteFromSectionLines(c.values);
        EXPECT_EQ(read.mapping, c.mapping);
        EXPECT_EQ(read.refused, c.refused);
    }
    // The file holds the type index 9 and the number as shown, 150, not the wire's 103 and 149.
    // The point number in the heading is padded to three digits.
    EXPECT_EQ(RemoteSectionLines(7, {12, 9, 150}),
              (std::vector<std::string>{"[REMOTO 007]", "12", "9", "150"}));
}

// The live list pads the number to three digits (_AI-007) and the listing does not (ADF-100,
// _BE-1). The last argument chooses the set of type names: code 1 prints as _AI with 1 and as _EA
// with 0.
TEST(RemoteRecords, RowsOfTheLiveListAndTheListing) {
    RemoteRecord r{0x00, 21.5f, 12, 1, 7};
    EXPECT_EQ(RemoteListRow(3, r, 2.79f, 1), "3    \t12    \t\t_AI-007    \tOK    \t    \t21.50");
    EXPECT_EQ(RemoteListRow(3, r, 2.79f, 0), "3    \t12    \t\t_EA-007    \tOK    \t    \t21.50");
    // The same status 0xA0 counts as an error for an ordinary address; at 253 the row says BBT
    // instead and still prints the value.
    r = {0xA0, 1.0f, 253, 102, 1};
    EXPECT_EQ(RemoteListRow(41, r, 2.79f, 1), "41    \t253    \t\tTQ8-001    \tBBT    \t\t1.00")
        << "a broadcast slave shows BBT in the status column";
    r = {0xA0, 0.0f, 0, 0, 1};
    EXPECT_EQ(RemoteListRow(2, r, 2.79f, 1), "2    \t0    \t\tXXX-001    \t--    \t    \t0.00");
    // An unlisted code prints like an empty point, XXX and "--", even though its address is 5 and
    // its status is 00.
    r = {0x00, 0.0f, 5, 200, 4};
    EXPECT_EQ(RemoteListRow(2, r, 2.79f, 1), "2    \t5    \t\tXXX-004    \t--    \t    \t0.00");

    EXPECT_EQ(RemoteListingLine(7, {12, 5, 100}, "Boiler", 1), "RMT- 7     12     ADF-100     [Boiler]\n");
    EXPECT_EQ(RemoteListingLine(50, {254, 9, 150}, "", 3), "RMT-50    254     WLS-150     []\n");
    EXPECT_EQ(RemoteListingLine(1, {1, 2, 1}, "x", 3), "RMT- 1      1     _BE-1       [x]\n");
}

// Rows and pages count from 0 and are shown from 1, so index 10 prints as 11. In the totals the
// off-line events come first and the on-line events second, and the percentage is the on-line
// share: 3 / (1 + 3) = 75.0%.
TEST(RemoteRecords, StatisticsRowsPagesAndTotals) {
    EXPECT_EQ(StatisticsRow(10, {7, true, 2, 5}), "11 \t7 \t \tOn Line \t2 \t\t5");
    EXPECT_EQ(StatisticsRow(0, {3, false, 300, 1}), "1 \t3 \t \tOFF Line \t300 \t\t1");
    // With no events at all the share would be 0 / 0; the line has to print 100.0% instead.
    EXPECT_EQ(StatisticsTotalsLine(0, 0), "\t\t\tTOTALES:\t0\t\t0\t\t100.0%");
    EXPECT_EQ(StatisticsTotalsLine(1, 3), "\t\t\tTOTALES:\t1\t\t3\t\t75.0%");
    // The firmware decides how many entries exist. Below 2.03 the last page is 1 and its last row
    // 5, so the last entry is 1 * 10 + 5 + 1 = 16. From 2.03 it is page 2, row 4, so entry 25.
    // Pages before the last one run to row 9.
    EXPECT_EQ(StatisticsLastPage(2.02f), 1);
    EXPECT_EQ(StatisticsLastRow(1, 2.02f), 5);
    EXPECT_EQ(StatisticsLastRow(0, 2.02f), 9);
    EXPECT_EQ(StatisticsLastPage(2.03f), 2);
    EXPECT_EQ(StatisticsLastRow(2, 2.03f), 4);
    // The offset changes at firmware 2.57: from there RMT-1 maps to object 180, that is n + 179,
    // while with 2.56 RMT-50 maps to 230, that is n + 180. A wrong offset would command the
    // neighbouring point.
    EXPECT_EQ(RemoteCommandObject(1, RemoteCommandOffset(2.57f)), 180);
    EXPECT_EQ(RemoteCommandObject(50, RemoteCommandOffset(2.56f)), 230);
}

// Each of the fifteen quantities owns ten consecutive numbers, one for each wireless point 1 to
// 10, which is why the numbers end at 150. Number 15 thus falls in the range 11..20, degrees F.
TEST(RemoteRecords, TheWirelessHelpInEnglish) {
    EXPECT_EQ(WirelessHelpText(1),
              "Mapping of wireless points 1 to 10:\n\nDegrees C\t\tNr.-1..10\nDegrees F\t\tNr.-11..20\nRel. "
              "Humidity\tNr.-21..30\nMode   \t\tNr.-31..40\nFan    \t\tNr.-41..50\nKeyboard\t\tNr.-51..60\nspTemp "
              "\t\tNr.-61..70\nspHum  \t\tNr.-71..80\nspT1   \t\tNr.-81..90\nspPb   \t\tNr.-91..100\nspUnocc\t\tNr.-"
              "101..110\nvBatt  \t\tNr.-111..120\nanInp  \t\tNr.-121..130\nlinkTimer \t\tNr.-131..140\nsecLinkLost "
              "\tNr.-141..150\n");
}

// --- the dialog ---

class Remotes : public RemoteTest {
protected:
    // The options must reach the base constructor, because the simulated controller and the
    // firmware version the dialog sees are both set up there. The default 2790 stands for 2.79,
    // past both the 2.03 and the 2.57 limits.
    explicit Remotes(SimLinkOptions options = ControllerAt(2790)) : RemoteTest(std::move(options)) {}

    // RMT-n's Optomux/N2 mapping as the controller holds it: address, code, number - 1.
    void Map(int n, int address, int code, int number0) {
        // Sets the simulated point directly, without a frame, so it leaves no entry in
        // MappingWrites. Tests can prepare or spoil a mapping and still count just what the dialog
        // sent. It takes the raw code and number - 1, unlike RemoteMapping: a wireless point 15 is
        // (254, 103, 14).
        SimRemotePoint& p = Bus().Point(n);
        p.address = address;
        p.code = code;
        p.number = number0;
    }
    std::vector<std::uint8_t> Mapping(int n) {
        // Reads the same three bytes back from the bus, to show what the controller really ended
        // up with, whatever the dialog reported.
        const SimRemotePoint& p = Bus().Point(n);
        return {static_cast<std::uint8_t>(p.address), static_cast<std::uint8_t>(p.code),
                static_cast<std::uint8_t>(p.number)};
    }
    // The mapping writes the controller accepted, as (point, bytes).
    std::vector<std::pair<int, std::vector<std::uint8_t>>> MappingWrites() {
        // Sub-block 4 is the one the mapping frames address (6F 04). The recorded address counts
        // from 0, hence the + 1, and the order is the order of arrival, which several tests
        // compare.
        std::vector<std::pair<int, std::vector<std::uint8_t>>> found;
        for (const WriteRecord& w : RamWrites(4))
            found.emplace_back(w.address + 1, w.data);
        return found;
    }
    // When each frame beginning with `command` reached the controller.
    std::vector<std::int64_t> WriteTimes(const std::string& command) const {
        // The comparison starts at position 3 to skip ">" and the two address characters, so
        // `command` begins with the command code. Matching by prefix leaves out the checksum, and
        // repeated tries of one frame each add a time.
        std::vector<std::int64_t> times;
        for (const LineEvent& e : link.Events())
            if (e.kind == LineEvent::Write && e.bytes.compare(3, command.size(), command) == 0)
                times.push_back(e.atMs);
        return times;
    }
    // Takes the scratch folder of the base fixture, which is already built when this member is. It
    // lets the project-save test ask which document was opened.
    TextViewerGuard viewer{folder.Path()};
};

using MappingList = std::vector<std::pair<int, std::vector<std::uint8_t>>>;

// RMT-49 is mapped as number 7 (byte 6). With auto-save on, a click first saves the point as
// shown, then steps and saves the result, so two clicks give four writes. The second click has no
// RMT-51 to go to, so it stays on 50 while the number still rises from 8 to 9 (byte 8).
TEST_F(Remotes, PointPlusNumbersTheNextPointAndStaysOnTheLast) {
    Map(49, 12, 1, 6);
    // The steps are queued here and played while DoModal runs below; Escape closes the dialog so
    // that the call returns. Checks on controls therefore sit inside Do, where the window still
    // exists, and checks on the bus come after DoModal.
    desktop.When(IDD_REMOTE)
        .SetText(IDC_RMT_POINT, "49")
        .Click(IDC_RMT_READ_POINT)
        .Check(IDC_RMT_AUTO_SAVE)
        .Click(IDC_RMT_POINT_PLUS)
        .Do([](CDialog& d) {
            EXPECT_EQ(d.GetDlgItemText(IDC_RMT_POINT), "50");
            EXPECT_EQ(d.GetDlgItemText(IDC_RMT_NUMBER), "8");
        })
        .Click(IDC_RMT_POINT_PLUS)
        .Escape();
    CRemote dialog;
    dialog.DoModal();
    EXPECT_EQ(MappingWrites(), (MappingList{{49, {12, 1, 6}}, {50, {12, 1, 7}}, {50, {12, 1, 7}}, {50, {12, 1, 8}}}))
        << "RMT-49 as shown, RMT-50 with number 8, then the increment on RMT-50 itself";
}

// The read button is not clicked here: address 13 can only be RMT-3's own 12 plus one, so the
// dialog has to fetch the mapping before it counts up. The number stays at 10, since this button
// steps the point and the address, while point-plus steps the point and the number.
TEST_F(Remotes, AddressPlusWithoutAutoSaveOnlyShowsTheNextAddress) {
    Map(3, 12, 5, 9);
    desktop.When(IDD_REMOTE)
        .SetText(IDC_RMT_POINT, "3")
        .Click(IDC_RMT_ADDRESS_PLUS)
        .Do([](CDialog& d) {
            EXPECT_EQ(d.GetDlgItemText(IDC_RMT_POINT), "4");
            EXPECT_EQ(d.GetDlgItemText(IDC_RMT_ADDRESS), "13");
            EXPECT_EQ(d.GetDlgItemText(IDC_RMT_NUMBER), "10");
        })
        .Escape();
    CRemote dialog;
    dialog.DoModal();
    EXPECT_TRUE(MappingWrites().empty());
}

TEST_F(Remotes, SlaveAddressesOutsideTheirSetAreRefusedAndAWirelessPointGoesTo254) {
    const char* note = "NOTE:\n\nThe addresses for slaves remotes should be 100, 101, 102 or 103 only, or 253 for BBT.";
    auto script = desktop.When(IDD_REMOTE).SetText(IDC_RMT_POINT, "5").Select(IDC_RMT_TYPE, kSlaveTypeIndex);
    // 99 and 104 are refused and write nothing; 100 and 253 are accepted, giving the first two
    // expected writes with code 102. The refused ones come first, which also shows that a refusal
    // does not block the next save.
    for (const char* address : {"99", "104", "100", "253"})
        script.SetText(IDC_RMT_ADDRESS, address).Click(IDC_RMT_SAVE_CHANGES);
    script.Select(IDC_RMT_TYPE, kWirelessTypeIndex)
        .Do([](CDialog& d) {
            // For a wireless point the address box is disabled and shows 1, yet the write carries
            // 254. The box is no source for the address once this type is selected; the number box
            // still is, and 15 goes out as byte 14.
            EXPECT_EQ(d.GetDlgItemText(IDC_RMT_ADDRESS), "1");
            EXPECT_FALSE(d.GetDlgItem(IDC_RMT_ADDRESS)->IsWindowEnabled());
            EXPECT_TRUE(d.GetDlgItem(IDC_RMT_NUMBER)->IsWindowEnabled());
        })
        .SetText(IDC_RMT_NUMBER, "15")
        .Click(IDC_RMT_SAVE_CHANGES)
        .Escape();
    // One answer for each refused address, 99 and 104. The accepted saves raise no such note.
    desktop.AnswerMessageBox(IDOK, note);
    desktop.AnswerMessageBox(IDOK, note);
    CRemote dialog;
    dialog.DoModal();
    EXPECT_EQ(MappingWrites(), (MappingList{{5, {100, 102, 0}}, {5, {253, 102, 0}}, {5, {254, 103, 14}}}));
}

TEST_F(Remotes, ATimeOutBelowFiveReadFromTheControllerStopsEveryValidatedOperation) {
    // Cell 9587 holds the priority group's index and 9588 its time-out, as the first Do step
    // confirms. The 3 is below the allowed 5 to 50, so the dialog starts with a field that fails
    // validation although the user typed nothing.
    Device().SetEeprom(9587, 2);
    Device().SetEeprom(9588, 3);
    desktop.When(IDD_REMOTE)
        .Do([](CDialog& d) {
            EXPECT_EQ(d.GetDlgItemText(IDC_RMT_PRIORITY_TIMEOUT), "3");
            EXPECT_EQ(dynamic_cast<CComboBox*>(d.GetDlgItem(IDC_RMT_PRIORITY_GROUP))->GetCurSel(), 2);
        })
        .SetText(IDC_RMT_POINT, "2")
        .Click(IDC_RMT_READ_POINT)
        .Click(IDC_RMT_SAVE_CHANGES)
        .SetText(IDC_RMT_PRIORITY_TIMEOUT, "50")
        .Click(IDC_RMT_PRIORITY_SAVE)
        .Escape();
    // Two messages, one for the read click and one for the save click. Saving the group after 50
    // is typed raises none, since the upper limit itself is valid.
    desktop.AnswerMessageBox(IDOK, "5 and 50");
    desktop.AnswerMessageBox(IDOK, "5 and 50");
    CRemote dialog;
    dialog.DoModal();
    EXPECT_TRUE(FramesOf("1E6F040001").empty()) << "RMT-2 was never read";
    EXPECT_TRUE(MappingWrites().empty());
    EXPECT_EQ(Device().Eeprom(9587), 2);
    EXPECT_EQ(Device().Eeprom(9588), 50) << "once corrected, the group is saved";
}

// Four points cover four kinds of row: a normal value, a device off line, a broadcast slave and an
// overridden point. The wait of 3000 ms gives the timer-driven list time to reach all four before
// the rows are copied.
TEST_F(Remotes, TheLiveListShowsEachPointsStatusAndValueAsTheBusGivesIt) {
    SimFieldDevice& meter = Bus().AddDevice(12);
    // Device objects are keyed by code and number - 1, the same two bytes as in the mapping.
    // Map(1, 12, 1, 6) therefore reads this value and shows it as _AI-007.
    meter.objects[{1, 6}] = 21.5f;
    Bus().AddDevice(13, false);
    Map(1, 12, 1, 6);
    Map(2, 13, 1, 0);
    Map(3, 253, 102, 0);
    // Map changes just address, code and number, so an override set before it survives. The row
    // must show the forced 7.00, not a value from device 12.
    Bus().Override(4, 7.0f);
    Map(4, 12, 5, 0);
    std::vector<std::string> rows(4);
    desktop.When(IDD_REMOTE)
        .After(3000)
        .Do([&rows](CDialog& d) {
            for (int k = 0; k < 4; ++k)
                rows[static_cast<std::size_t>(k)] = d.GetDlgItemText(IDC_RMT_ROW_FIRST + k);
            EXPECT_EQ(d.GetDlgItemText(IDC_RMT_LIST_HEADER), "#\tAddress  \tType/Nr.\tStatus\t\tCurr. value ");
        })
        .Escape();
    CRemote dialog;
    dialog.DoModal();
    EXPECT_EQ(rows[0], "1    \t12    \t\t_AI-007    \tOK    \t    \t21.50");
    EXPECT_EQ(rows[1], "2    \t13    \t\t_AI-001    \tErr 0xA0\t    \t0.00") << "its device is off line";
    EXPECT_EQ(rows[2], "3    \t253    \t\tTQ8-001    \tBBT    \t\t0.00");
    EXPECT_EQ(rows[3], "4    \t12    \t\tADF-001    \tOvr 0x40\t    \t7.00");
}

TEST_F(Remotes, AFailedListReadRestsTwoHundredFiftyMillisecondsAndTheListGoesOn) {
    // The text is the list frame of RMT-4 (point 0003 plus the extra 00). The fault repeats, so
    // the point stays silent for the whole run and the list can go on only by giving up on it.
    link.Site().AddFault(
        {.match = FaultMatch::Command, .text = "1E6F04000300", .kind = FaultKind::Silence, .repeat = true});
    desktop.When(IDD_REMOTE).After(8000).Escape();
    CRemote dialog;
    dialog.DoModal();
    const std::vector<std::int64_t> failed = WriteTimes("1E6F04000300");
    const std::vector<std::int64_t> first = WriteTimes("1E6F04000000");
    ASSERT_FALSE(failed.empty());
    // The first request for RMT-1 after RMT-4 first failed marks the moment the list resumed.
    // Earlier requests for RMT-1 belong to the pass before the failure and must not be taken.
    const auto after = std::find_if(first.begin(), first.end(), [&](std::int64_t t) { return t > failed[0]; });
    ASSERT_NE(after, first.end()) << "the list went on from RMT-1";
    // The rest is measured from the last try before the list resumed. Counted from failed[0], the
    // time spent on further tries would be part of the gap and could hide a missing rest.
    std::int64_t lastTry = failed[0];
    for (std::int64_t t : failed)
        if (t < *after) lastTry = t;
    EXPECT_GE(*after - lastTry, 500) << "250 ms of rest, then the timer at 250 ms";
    // A silent point in the list must not be counted as a communication failure of the link.
    EXPECT_EQ(commFail, 0);
}

class RemotesBefore203 : public Remotes {
protected:
    // 2020 gives firmware 2.02, just under the limit where the statistics grow from 16 to 25
    // entries.
    RemotesBefore203() : Remotes(ControllerAt(2020)) {}
};

TEST_F(RemotesBefore203, TheStatisticsViewOffersTwoPagesAndTheSecondEndsAtEntry16) {
    // Devices fill exactly the 16 entries this firmware has. Their event counts are set to 0, so
    // the totals line has to take the no-events path and print 100.0%.
    for (int address = 1; address <= 16; ++address) {
        SimFieldDevice& d = Bus().AddDevice(address);
        d.onlineEvents = 0;
    }
    std::vector<std::string> rows(10);
    std::vector<std::string> labels(10);
    std::string totals;
    desktop.When(IDD_REMOTE)
        .Click(IDC_RMT_VIEW)
        .Click(IDC_RMT_PAGE_FIRST + 2) // "21": past the last page before 2.03
        .After(6000)
        .Do([&](CDialog& d) {
            for (int k = 0; k < 10; ++k) {
                rows[static_cast<std::size_t>(k)] = d.GetDlgItemText(IDC_RMT_ROW_FIRST + k);
                labels[static_cast<std::size_t>(k)] = d.GetDlgItemText(ListLabelId(k));
            }
            totals = d.GetDlgItemText(IDC_RMT_TOTALS);
        })
        .Escape();
    CRemote dialog;
    dialog.DoModal();
    // The click on "21" ends on the second page: rows 0 to 5 carry entries 11 to 16. The four rows
    // beyond must have both text and label empty, or leftovers of a full page would look like
    // devices.
    for (int k = 0; k < 6; ++k) {
        EXPECT_EQ(rows[static_cast<std::size_t>(k)], Format("%d \t%d \t \tOn Line \t0 \t\t0", 11 + k, 11 + k));
        EXPECT_EQ(labels[static_cast<std::size_t>(k)], "Stat. HW");
    }
    for (int k = 6; k < 10; ++k) {
        EXPECT_EQ(rows[static_cast<std::size_t>(k)], "") << k;
        EXPECT_EQ(labels[static_cast<std::size_t>(k)], "") << k;
    }
    EXPECT_EQ(totals, "\t\t\tTOTALES:\t0\t\t0\t\t100.0%");
    // Entries count from 0 in the frame, so 16 asks for the seventeenth and 24 for the
    // twenty-fifth, the last one newer firmware has. None of them may be requested here.
    for (int entry = 16; entry <= 24; ++entry)
        EXPECT_TRUE(FramesOf(Format("1E6F05%04X", entry)).empty()) << "no entry past 16: " << entry;
}

TEST_F(Remotes, TheStatisticsTotalsSumAPageCycleOfOnLineDevices) {
    // With firmware 2.79 the third page exists. Device 22 is off line, and the events sit on
    // device 21 alone, 3 on line and 1 off line, so the expected totals 1, 3 and 75.0% can be
    // traced to that one entry.
    for (int address = 1; address <= 25; ++address) {
        SimFieldDevice& d = Bus().AddDevice(address, address != 22);
        d.onlineEvents = address == 21 ? 3 : 0;
        d.offlineEvents = address == 21 ? 1 : 0;
    }
    std::string totals;
    std::string lastRow;
    desktop.When(IDD_REMOTE)
        .Click(IDC_RMT_VIEW)
        .Click(IDC_RMT_PAGE_FIRST + 2)
        .After(6000)
        .Do(ReadText(IDC_RMT_TOTALS, totals))
        .Do(ReadText(IDC_RMT_ROW_FIRST + 4, lastRow))
        .Escape();
    CRemote dialog;
    dialog.DoModal();
    EXPECT_EQ(totals, "\t\t\tTOTALES:\t1\t\t3\t\t75.0%");
    EXPECT_EQ(lastRow, "25 \t25 \t \tOn Line \t0 \t\t0") << "the third page serves entries 21..25";
}

TEST_F(Remotes, CommandsGoThroughTheCommandObjectOfThePoint) {
    SimFieldDevice& d = Bus().AddDevice(12);
    d.objects[{1, 3}] = 21.5f;
    Map(4, 12, 1, 3);
    // Stepping from 3 to 4 must also load the value of RMT-4, which is object {1, 3} of device 12.
    // Write, override and auto then follow in turn, and the final auto is why the point ends up
    // not overridden.
    desktop.When(IDD_REMOTE)
        .SetText(IDC_RMT_COMMAND_POINT, "3")
        .Click(IDC_RMT_COMMAND_NEXT)
        .Do([](CDialog& d) { EXPECT_EQ(d.GetDlgItemText(IDC_RMT_COMMAND_VALUE), "21.5"); })
        .SetText(IDC_RMT_COMMAND_VALUE, "30")
        .Click(IDC_RMT_WRITE)
        .Click(IDC_RMT_OVERRIDE)
        .Click(IDC_RMT_AUTO)
        .Escape();
    CRemote dialog;
    dialog.DoModal();
    std::vector<std::pair<WriteKind, int>> commands;
    for (const WriteRecord& w : Writes())
        if (w.type == kSimADF) commands.emplace_back(w.kind, w.number);
    // With firmware 2.79 the command object is 4 + 179 = 183. All three commands go to it, not to
    // the mapping table.
    EXPECT_EQ(commands, (std::vector<std::pair<WriteKind, int>>{
                            {WriteKind::Write, 183}, {WriteKind::Override, 183}, {WriteKind::Release, 183}}));
    EXPECT_EQ(Device().FieldBus().Devices()[0].objects.at({1, 3}), 30.0f) << "the write reached the device";
    EXPECT_FALSE(Bus().Point(4).overridden);
}

// A save that could not read every point leaves the previous file, says which
// point failed and reports the section failed to a project save.
TEST_F(Remotes, ASaveWithAPointNotReadKeepsThePreviousFile) {
    const std::string previous = "[INICIO REMOTOS]\r\n[REMOTO 001]\r\n5\r\n1\r\n7\r\n[FIN]\r\n";
    Write("REMOTE.INI", previous);
    FailCommand("1E6F040010"); // RMT-17
    // Transfer(false) asks for a project save and Transfer(true) for a restore. The dialog then
    // does the work and ends by itself, so no steps are scripted, and its result is left in
    // g_sectionTransfers.
    Transfer(false);
    g_createDocumentation = 0;
    CRemote dialog;
    dialog.DoModal();
    // Keeping the old file is the safer result: a file written with RMT-17 missing or guessed
    // would put a wrong mapping on the controller at the next restore.
    EXPECT_EQ(Read("REMOTE.INI"), previous);
    ASSERT_EQ(g_sectionTransfers.size(), 1u);
    EXPECT_FALSE(g_sectionTransfers[0].ok);
    EXPECT_NE(g_sectionTransfers[0].problems.find("not read: RMT-17; "), std::string::npos)
        << g_sectionTransfers[0].problems;
}

// An erased point (a code the list lacks) is saved without a word as the unused
// point its restore writes; a point whose restore writes nothing (a slave at an
// address no slave takes, an address of 255, a number of 256: the fields refuse
// them) is saved as read and named as a warning, never as another point, and its
// restore passes it over by name while writing the others.
TEST_F(Remotes, ErasedPointsSaveAsUnusedAndPointsTheFileCannotCarryAreNamed) {
    // The two groups differ in what the file can express. RMT-7 (code 255) and RMT-8 (code 0)
    // become type 0 with address 1, RMT-8 keeping its number 7. RMT-9 to RMT-11 have a listed code
    // but an address or number outside the limits, so they keep their values and get a warning.
    Map(7, 255, 255, 255);
    Map(8, 5, 0, 6);
    Map(9, 5, 102, 0);
    Map(10, 255, 1, 3);
    Map(11, 12, 1, 255);
    Transfer(false);
    g_createDocumentation = 0;
    CRemote save;
    save.DoModal();
    ASSERT_EQ(g_sectionTransfers.size(), 1u);
    EXPECT_TRUE(g_sectionTransfers[0].ok) << g_sectionTransfers[0].problems;
    EXPECT_EQ(g_sectionTransfers[0].warnings,
              "RMT-9 (a slave at address 5) is saved as read (05 66 00); a restore passes it over\n"
              "RMT-10 (address 255) is saved as read (FF 01 03); a restore passes it over\n"
              "RMT-11 (number 256) is saved as read (0C 01 FF); a restore passes it over\n");
    const std::string file = Read("REMOTE.INI");
    EXPECT_NE(
        file.find(
            "[REMOTO 007]\r\n1\r\n0\r\n1\r\n[REMOTO 008]\r\n1\r\n0\r\n7\r\n[REMOTO 009]\r\n5\r\n8\r\n1\r\n"
            "[REMOTO 010]\r\n255\r\n1\r\n4\r\n[REMOTO 011]\r\n12\r\n1\r\n256\r\n"),
        std::string::npos)
        << file;

    // Spoils all mappings with 9, 9, 9, so that a point the restore passes over can be told from
    // one it wrote.
    for (int n = 1; n <= 50; ++n)
        Map(n, 9, 9, 9);
    Transfer(true);
    desktop.AnswerMessageBox(IDOK, "RMT-9 (a slave at address 5), RMT-10 (address 255), RMT-11 (number 256)");
    CRemote restore;
    restore.DoModal();
    EXPECT_EQ(Mapping(7), (std::vector<std::uint8_t>{0, 0, 0}));
    EXPECT_EQ(Mapping(8), (std::vector<std::uint8_t>{0, 0, 6}));
    for (int n : {9, 10, 11})
        EXPECT_EQ(Mapping(n), (std::vector<std::uint8_t>{9, 9, 9})) << "RMT-" << n << " not written";
    // 50 points less the three that were passed over. Stopping at the first refused one would give
    // a smaller count.
    EXPECT_EQ(MappingWrites().size(), 47u);
    EXPECT_NE(g_sectionTransfers.at(1).problems.find(
                  "not written: RMT-9 (a slave at address 5), RMT-10 (address 255), RMT-11 (number 256)"),
              std::string::npos)
        << g_sectionTransfers[1].problems;
}

TEST_F(Remotes, AProjectSaveWritesTheSectionAndTheListingAndARestoreWritesItBack) {
    // One point of each special kind: a normal input, a broadcast slave, a wireless point, and
    // address 0 with a type, which must stay 0 and not turn into 1 as it does for an unused point.
    Map(2, 12, 1, 4);
    Map(3, 253, 102, 0);
    Map(4, 254, 103, 14);
    Map(5, 0, 7, 99);
    g_controllerModelText = "Plant room";
    Transfer(false);
    g_createDocumentation = 1;
    g_openCreatedDocuments = 1; // the listing opens
    CRemote save;
    save.DoModal();
    ASSERT_TRUE(g_sectionTransfers.at(0).ok) << g_sectionTransfers[0].problems;

    // The file carries index and shown number: code 102 is written as 8, 103 as 9, and byte 14 as
    // 15. Points that were not mapped come out as 1, 0, 1.
    std::string expected = "[INICIO REMOTOS]\r\n[REMOTO 001]\r\n1\r\n0\r\n1\r\n[REMOTO 002]\r\n12\r\n1\r\n5\r\n"
                           "[REMOTO 003]\r\n253\r\n8\r\n1\r\n[REMOTO 004]\r\n254\r\n9\r\n15\r\n"
                           "[REMOTO 005]\r\n0\r\n7\r\n100\r\n";
    for (int n = 6; n <= 50; ++n)
        expected += Format("[REMOTO %03d]\r\n1\r\n0\r\n1\r\n", n);
    EXPECT_EQ(Read("REMOTE.INI"), expected + "[FIN]\r\n");

    const std::string listing = Read("REMOTOS.TXT");
    const std::string rule(53, '=');
    EXPECT_TRUE(listing.starts_with(rule + "\r\n  Device name:              \t[Plant room]\r\n"
                                           "  Device address:           \t[USB]\r\n" +
                                    rule + "\r\n\r\n" + rule + "\r\n  [REMOTE POINTS: OPTO22/N2-BUS 1-50]\r\n" + rule +
                                    "\r\n\r\n  #       Adr     ID          [Name]\r\n"
                                    "----      ----    ----        --------\r\n"
                                    "RMT- 1      1     XXX-1       [    ]\r\n"
                                    "RMT- 2     12     _AI-5       [    ]\r\n"
                                    "RMT- 3    253     TQ8-1       [    ]\r\n"
                                    "RMT- 4    254     WLS-15      [    ]\r\n"))
        << listing.substr(0, 600);
    EXPECT_TRUE(listing.ends_with("RMT-50      1     XXX-1       [    ]\r\n\r\n[End]\r\n\r\n"));
    EXPECT_EQ(viewer.Opened(), ProjectFile("REMOTOS.TXT"));

    // Back from the file onto a controller that forgot them.
    for (int n = 1; n <= 50; ++n)
        Map(n, 9, 9, 9);
    // The write log is emptied so that the final count of 50 belongs to the restore alone.
    Device().ClearWrites();
    Transfer(true);
    CRemote restore;
    restore.DoModal();
    EXPECT_TRUE(g_sectionTransfers.at(1).ok) << g_sectionTransfers[1].problems;
    // The unused point stands in the file as address 1 but goes back as address 0, the value the
    // controller had, so a save followed by a restore changes nothing.
    EXPECT_EQ(Mapping(1), (std::vector<std::uint8_t>{0, 0, 0}));
    EXPECT_EQ(Mapping(2), (std::vector<std::uint8_t>{12, 1, 4}));
    EXPECT_EQ(Mapping(3), (std::vector<std::uint8_t>{253, 102, 0}));
    EXPECT_EQ(Mapping(4), (std::vector<std::uint8_t>{254, 103, 14}));
    EXPECT_EQ(Mapping(5), (std::vector<std::uint8_t>{0, 7, 99}));
    EXPECT_EQ(MappingWrites().size(), 50u);
}

// A file that holds a record no restore takes (a value that is no number, a line
// too long) is refused whole before any write; a value the fields refuse passes
// that point over, named, and the others are written; a whole file that ends at
// "[FIN]" leaves the points after it, and a write the controller refuses is counted.
TEST_F(Remotes, ARestoreRefusesAFileWithARecordItCannotTakeEndsAtFinAndCountsRefusedWrites) {
    Map(6, 9, 9, 9);
    // RMT-1's record is valid in both files and still must not be written. That shows the whole
    // file is checked before the first write, so a damaged file cannot leave the controller half
    // restored.
    for (const std::string& bad : {std::string("x"), std::string(300, '9')}) {
        SCOPED_TRACE(bad.substr(0, 5));
        Write("REMOTE.INI", "[INICIO REMOTOS]\n[REMOTO 001]\n12\n1\n7\n[REMOTO 002]\n12\n1\n" + bad + "\n[FIN]\n");
        Transfer(true);
        desktop.AnswerMessageBox(IDOK, "Error reading REMOTE.INI");
        CRemote dialog;
        dialog.DoModal();
        EXPECT_TRUE(MappingWrites().empty());
        EXPECT_FALSE(g_sectionTransfers.back().ok);
        EXPECT_NE(g_sectionTransfers.back().problems.find("cannot be restored: line "), std::string::npos)
            << g_sectionTransfers.back().problems;
    }
    // 300 is a number, only out of range, so this file is accepted: RMT-1 is written, RMT-2 is
    // named, and the section is still reported as not ok.
    Write("REMOTE.INI", "[INICIO REMOTOS]\n[REMOTO 001]\n12\n1\n7\n[REMOTO 002]\n12\n1\n300\n[FIN]\n");
    Transfer(true);
    desktop.AnswerMessageBox(IDOK, "not written:\nRMT-2 (number 300)");
    CRemote passing;
    passing.DoModal();
    EXPECT_EQ(MappingWrites(), (MappingList{{1, {12, 1, 6}}}));
    EXPECT_FALSE(g_sectionTransfers.back().ok);
    EXPECT_EQ(g_sectionTransfers.back().problems, "not written: RMT-2 (number 300)\n");
    Device().ClearWrites();

    Write("REMOTE.INI", "[INICIO REMOTOS]\n[REMOTO 001]\n12\n1\n7\n[REMOTO 002]\n12\n2\n8\n[FIN]\n");
    FailCommand("2E6F040001"); // RMT-2's write
    Transfer(true);
    desktop.AnswerMessageBox(IDOK, "1 remote points were not written; the first: RMT-2.");
    CRemote dialog;
    dialog.DoModal();
    // RMT-2 appears in the bus record as well, but the dialog goes by the reply, so it counts the
    // point as not written and reports the section as failed.
    EXPECT_EQ(MappingWrites(), (MappingList{{1, {12, 1, 6}}, {2, {12, 2, 7}}})) << "RMT-2's reply refused it";
    EXPECT_EQ(Mapping(6), (std::vector<std::uint8_t>{9, 9, 9})) << "points after [FIN] keep their mapping";
    EXPECT_FALSE(g_sectionTransfers.back().ok);
}

TEST_F(Remotes, TheCompilersFileLoadsItsUnusedPointsAsNull) {
    // The headings differ from those the dialog writes: [START REMOTES] with text after it, and
    // [REMOTE nnn] in place of [REMOTO nnn]. The reader must accept both forms.
    std::string file = "[START REMOTES]  > 1 // active RMT\r\n[REMOTE 001]\r\n12\r\n5\r\n3\r\n";
    for (int n = 2; n <= 50; ++n)
        file += Format("[REMOTE %03d]\r\n0\r\n0\r\n0\r\n", n);
    Write("REMOTE.INI", file + "[FIN]\r\n");
    Transfer(true);
    CRemote dialog;
    dialog.DoModal();
    EXPECT_TRUE(g_sectionTransfers.at(0).ok) << g_sectionTransfers[0].problems;
    const MappingList writes = MappingWrites();
    ASSERT_EQ(writes.size(), 50u);
    EXPECT_EQ(writes[0], (std::pair<int, std::vector<std::uint8_t>>{1, {12, 5, 2}}));
    // The record 0, 0, 0 is read as number 1 and sent as byte 0. Without that correction number -
    // 1 would fall below zero.
    EXPECT_EQ(writes[49], (std::pair<int, std::vector<std::uint8_t>>{50, {0, 0, 0}}));
}

TEST_F(Remotes, AnInteractiveSaveAsksBeforeOverwritingAndTheCommandLineMarksTheRestore) {
    Write("REMOTE.INI", "old");
    // The wait after the click leaves time for the question and its answer before Escape closes
    // the dialog. With No, the file must stay exactly as it was.
    desktop.When(IDD_REMOTE).Click(IDC_RMT_SAVE_TO_DISK).After(kAfterWork).Escape();
    desktop.AnswerMessageBox(IDNO, "Overwrite existing file ?");
    CRemote dialog;
    dialog.DoModal();
    EXPECT_EQ(Read("REMOTE.INI"), "old");

    // From here the run is in command-line mode, where progress goes to the console: a line when
    // the loading starts and ".done" at its end.
    CommandLine();
    Transfer(true);
    Write("REMOTE.INI", "[INICIO REMOTOS]\n[REMOTO 001]\n12\n1\n7\n[FIN]\n");
    CRemote restore;
    restore.DoModal();
    const std::string console = desktop.Console();
    EXPECT_NE(console.find("\n=>Loading remote points O22/N2...\n"), std::string::npos) << console;
    EXPECT_NE(console.find(".done\n"), std::string::npos) << console;
}

} // namespace
