// The dual-core remote points: record formats, then CRemotosDobleNucleo against a
// simulated dual-core controller whose bank 3 holds the mappings.

#include <gtest/gtest.h>

#include "remote/RemotosDobleNucleo.h"

#include <algorithm>
#include <filesystem>

#include "device/FactoryTest.h"
#include "remote/Remote.h"
#include "link/ControllerFacts.h"
#include "tests/remote/RemoteTestSupport.h"

namespace {

using enum ExpandedKind;

// A stored record is four bytes: address, type, a zero in all these cases, and the number less
// one. So {12, 1, 0, 6} reads as type 1, number 7 at address 12.
TEST(DualCoreRecords, TypesNumbersAndRecordOrder) {
    struct Case {
        ExpandedRecord record;
        ExpandedMapping mapping;
    } const cases[] = {
        {{12, 1, 0, 6}, {12, 1, 7}},
        {{100, 102, 0, 0}, {100, 8, 1}}, // the slave expansion is list entry 8
        {{7, 9, 0, 2}, {7, 9, 3}},       // a wireless point keeps its entry
        {{7, 150, 0, 0}, {7, 0, 1}},     // above 9: NULL
        {{0, 0, 0, 0}, {1, 0, 1}},       // nothing mapped shows address 1
    };
    for (const Case& c : cases)
        EXPECT_EQ(DualCoreMappingOf(c.record), c.mapping) << int(c.record[1]);
    // The way back must undo both shifts: list entry 8 is stored as 102 and number 1 as 0.
    EXPECT_EQ(DualCoreRecordOf({100, 8, 1}), (ExpandedRecord{100, 102, 0, 0}));
    EXPECT_EQ(RemoteShortName(DualCoreTypeIndex(9), 1), "WLS");
    EXPECT_EQ(RemoteShortName(DualCoreTypeIndex(150), 1), "XXX");

    // Records are counted from 1 across both kinds. 1 to 205 are RMT-51 to RMT-255 (record + 50),
    // and 206 to 420 are RES_FLT-41 to RES_FLT-255 (record - 165).
    EXPECT_EQ(DualCoreRecordName(1), "RMT-51");
    EXPECT_EQ(DualCoreRecordName(205), "RMT-255");
    EXPECT_EQ(DualCoreRecordName(206), "RES_FLT-41");
    EXPECT_EQ(DualCoreRecordName(420), "RES_FLT-255");
    EXPECT_EQ(DualCoreListingLine(Rmt, 51, {12, 1, 7}, "Fan 9", 1), "RMT-51\t  12     _AI-7         \t[Fan 9]\n");
    EXPECT_EQ(DualCoreListRow(ResFlt, 45, 0, 1.5f, {12, 5, 3}, 2.79f, 1),
              "REF_FLT-45    \t12    \t\tADF-003    \tOK    \t    \t1.50");
    // This point has address 0 and type 0, so its status column shows dashes even with status
    // 0xA0. The live list test below shows the same status as an error for a mapped point.
    EXPECT_EQ(DualCoreListRow(Rmt, 60, 0xA0, 0, {0, 0, 1}, 2.79f, 1),
              "RMT-60    \t0    \t\tXXX-001    \t---     \t    \t0.00");
}

// The firmware is given in thousandths, so 2790 goes with the 2.79 of the identity text.
SimLinkOptions DualCoreController(int firmware = 2790, bool dualCore = true) {
    SimLinkOptions options = ControllerAt(firmware);
    options.controller.dualCore = dualCore;
    return options;
}

class DualCoreRemotes : public RemoteTest {
protected:
    // The labels file has to exist before a dialog opens, so it is written here. Label slots count
    // from 0 over both kinds: slot 4 is RMT-55 and slot 205, after the 205 RMT points, is
    // RES_FLT-41.
    explicit DualCoreRemotes(SimLinkOptions options = DualCoreController()) : RemoteTest(std::move(options)) {
        g_identityText = "TQ5-2.79 Hw1";
        RemoteLabelTable labels;
        labels[4] = "Boiler 5";
        labels[205] = "Float 41";
        WriteRemoteLabels(ProjectFile(kDualCoreLabelsFile), kDualCoreLabelsHeader, labels);
    }

    // Point n's record in bank 3, as the controller holds it.
    std::vector<int> Record(ExpandedKind kind, int n) {
        // Records lie four bytes apart, RMT-51 at 30000 and RES_FLT-41 at 31000. RMT-55 is
        // therefore at 30000 + 4 * 4 = 30016 and RES_FLT-45 at 31016.
        const int at = ExpandedRecordAddress(ExpandedStore::DualCore, kind, n);
        std::vector<int> bytes;
        for (int i = 0; i < 4; ++i)
            bytes.push_back(Device().Bank(3).Read(at + i));
        return bytes;
    }
    // Sets a record directly in the simulated bank, not over the link, so BankWrites does not
    // count it. The vector must hold at least four bytes, since they are read by index without a
    // check.
    void Map(ExpandedKind kind, int n, std::vector<int> bytes) {
        const int at = ExpandedRecordAddress(ExpandedStore::DualCore, kind, n);
        for (int i = 0; i < 4; ++i)
            Device().Bank(3).Write(at + i, static_cast<std::uint8_t>(bytes[static_cast<std::size_t>(i)]));
    }
    // Writes to bank 3 the controller accepted, as (address, byte count).
    std::vector<std::pair<int, int>> BankWrites() {
        std::vector<std::pair<int, int>> found;
        for (const WriteRecord& w : TableWrites(0x71))
            if (w.sub == 3) found.emplace_back(w.address, static_cast<int>(w.data.size()));
        return found;
    }
    // A label stamp is a write of eight bytes to address 80 of sub 8: four bytes of time, then
    // four bytes of change bits.
    std::vector<WriteRecord> StampWrites() {
        std::vector<WriteRecord> found;
        for (const WriteRecord& w : TableWrites(0x75))
            if (w.sub == 8 && w.address == 80) found.push_back(w);
        return found;
    }
    // The base class is built before this member, so the project folder already exists when its
    // path is taken.
    TextViewerGuard viewer{folder.Path()};
};

using BankWriteList = std::vector<std::pair<int, int>>;

TEST_F(DualCoreRemotes, ReservedPointsAndSlaveAddressesDecideWhatIsWritten) {
    const char* reserved = "Remote points: RMT-41..44 51..54 and RES_FLT-sn reserved only for slaves";
    const char* note = "NOTE:\n\nThe addresses for slaves remotes should be 100, 101, 102 or 103 only.";
    // Script and message box answers are queued before DoModal, because that call does not return
    // until the dialog has closed.
    auto script = desktop.When(IDD_REMOTOS_DOBLE_NUCLEO);
    // Fills the editor's fields and saves, for whichever kind of point is being edited at that
    // moment. The number 3 is the same in every save, so each record written ends in 2.
    auto save = [&script](const char* point, int type, const char* address) {
        script.SetText(IDC_XP_POINT, point).Select(IDC_RMT_TYPE, type).SetText(IDC_RMT_ADDRESS, address)
            .SetText(IDC_RMT_NUMBER, "3").Click(IDC_RMT_SAVE_CHANGES);
    };
    save("52", 1, "12");  // AI on a reserved point: refused
    save("55", 1, "12");  // written
    save("53", 8, "99");  // a slave at 99: refused
    save("53", 8, "101"); // the COM3 warning, then written as 102
    // From here the same fields edit RES_FLT points, so 44 and 45 below no longer mean RMT points.
    script.Click(IDC_XP_EDIT_RESFLT);
    save("44", 5, "12");  // ADF on RES_FLT-44: refused
    save("45", 5, "12");
    script.Escape();
    // The answers follow the order of the saves: RMT-52, the slave at 99, the COM3 warning for the
    // slave at 101, then RES_FLT-44.
    desktop.AnswerMessageBox(IDOK, reserved);
    desktop.AnswerMessageBox(IDOK, note);
    desktop.AnswerMessageBox(IDOK, "Be sure not to register a slave in the same address in COM3");
    desktop.AnswerMessageBox(IDOK, reserved);
    CRemotosDobleNucleo dialog;
    dialog.DoModal();
    // Five saves were tried and two more were not refused outright by the rules only when the
    // point and address fit: the writes are RMT-55, RMT-53 and RES_FLT-45, in the order they were
    // saved.
    EXPECT_EQ(BankWrites(), (BankWriteList{{30016, 4}, {30008, 4}, {31016, 4}}));
    EXPECT_EQ(Record(Rmt, 55), (std::vector<int>{12, 1, 0, 2}));
    EXPECT_EQ(Record(Rmt, 53), (std::vector<int>{101, 102, 0, 2}));
    EXPECT_EQ(Record(ResFlt, 45), (std::vector<int>{12, 5, 0, 2}));
    EXPECT_EQ(Record(Rmt, 52), (std::vector<int>{0, 0, 0, 0}));
    // each save stamps the label cache: the change bit of its slot, the PC's time
    const std::vector<WriteRecord> stamps = StampWrites();
    // Stops the test here if a stamp is missing, since back() on an empty vector is undefined.
    ASSERT_EQ(stamps.size(), 3u);
    // The change bits gather over the saves. They fit sixteen slots to a bit: slots 4 and 2 give
    // bit 0 (0x01 in the first byte), and 209 / 16 = 13 gives bit 5 of the second byte, 0x20.
    EXPECT_EQ(stamps.back().data, (std::vector<std::uint8_t>{15, 10, 0, 0, 0x01, 0x20, 0, 0}))
        << "slots 4, 2 and 209 (RES_FLT-45): bits 0 and 13";
}

TEST_F(DualCoreRemotes, TheLiveListShowsTheMirroredValuesAndEndsAt255) {
    // The bus object's instance is 6, counted from 0 like the record's last byte, and the list
    // shows it as AI-007.
    Bus().SetObject(12, 1, 6, 21.5f);
    Map(Rmt, 51, {12, 1, 0, 6});
    Map(Rmt, 52, {13, 1, 0, 0}); // nobody at 13
    std::string row0, row1, range, label4;
    // The two seconds let the list collect its values before the rows are read.
    desktop.When(IDD_REMOTOS_DOBLE_NUCLEO)
        .After(2000)
        .Do(ReadText(IDC_XP_ROW_FIRST, row0))
        .Do(ReadText(IDC_XP_ROW_FIRST + 1, row1))
        .Do(ReadText(IDC_XP_LABEL_FIRST + 4, label4))
        .SetText(IDC_XP_FIRST, "240")
        .Click(IDC_XP_LIST_UPDATE)
        .After(300)
        .Do(ReadText(IDC_XP_LIST_RANGE, range))
        .Escape();
    CRemotosDobleNucleo dialog;
    dialog.DoModal();
    EXPECT_EQ(row0, "RMT-51    \t12    \t\t_AI-007    \tOK    \t    \t21.50");
    EXPECT_EQ(row1, "RMT-52    \t13    \t\t_AI-001    \tErr 0xA0\t    \t0.00");
    EXPECT_EQ(label4, "Boiler 5");
    // The list has 20 rows. Starting at 240 would run past 255, so the start is drawn back to 255
    // - 19 = 236.
    EXPECT_TRUE(range.starts_with("RMT-236..255 [")) << range;
}

// A project folder without the labels file: the dialog says that it could not read
// it (a missing file too, as the dialog's own rule has it) and opens with empty names.
TEST_F(DualCoreRemotes, AFolderWithoutTheLabelsFileSaysSoAndOpensWithEmptyNames) {
    // The fixture's constructor has already written the labels, so the file must be removed before
    // the dialog opens.
    std::filesystem::remove(ProjectFile(kDualCoreLabelsFile));
    // The starting text tells an empty label that was read from a label that was never read.
    std::string label4 = "unread";
    desktop.When(IDD_REMOTOS_DOBLE_NUCLEO).After(2000).Do(ReadText(IDC_XP_LABEL_FIRST + 4, label4)).Escape();
    desktop.AnswerMessageBox(IDOK, "Error reading REMOTE_DUAL_CORE_LABELS.INI");
    CRemotosDobleNucleo dialog;
    dialog.DoModal();
    EXPECT_EQ(label4, "");
    EXPECT_EQ(desktop.MessageBoxes().size(), 1u);
}

TEST_F(DualCoreRemotes, ClearingResFltEndsAtItsLastRecordAndEmptiesItsLabels) {
    // The last RMT point lies below the RES_FLT block, at 30816, and must survive the clearing.
    Map(Rmt, 255, {9, 9, 0, 9});
    Device().Bank(3).Write(31860, 0x77); // the byte after RES_FLT-255
    g_factoryTestMode = 1;               // no question
    desktop.When(IDD_REMOTOS_DOBLE_NUCLEO).Click(IDC_XP_CLEAR_RESFLT).After(10000).Escape();
    CRemotosDobleNucleo dialog;
    dialog.DoModal();
    const BankWriteList writes = BankWrites();
    ASSERT_EQ(writes.size(), 1u + 54u + 1u) << "the shown point, 54 frames, RES_FLT-255";
    // A full frame carries 16 bytes, which is four records.
    EXPECT_EQ(writes[1], (std::pair<int, int>{31000, 16}));
    // 53 full frames cover 212 of the 215 records and end at 31848. The last frame is cut to the
    // three that remain, 12 bytes, because a full one would overwrite the byte at 31860.
    EXPECT_EQ(writes[54], (std::pair<int, int>{31848, 12}));
    EXPECT_EQ(writes[55], (std::pair<int, int>{31856, 4}));
    EXPECT_EQ(Device().Bank(3).Read(31860), 0x77) << "nothing past RES_FLT-255 is touched";
    EXPECT_EQ(Record(Rmt, 255), (std::vector<int>{9, 9, 0, 9}));

    RemoteLabelTable labels;
    ASSERT_TRUE(ReadRemoteLabels(ProjectFile(kDualCoreLabelsFile), labels));
    EXPECT_EQ(labels[4], "Boiler 5");
    EXPECT_EQ(labels[205], "");
    ASSERT_FALSE(StampWrites().empty());
    const std::vector<std::uint8_t> all = StampWrites().back().data;
    // Clearing marks every change bit, not just those of the RES_FLT slots. Comparing the whole
    // tail also fixes the stamp's length at eight bytes.
    EXPECT_EQ(std::vector<std::uint8_t>(all.begin() + 4, all.end()), (std::vector<std::uint8_t>(4, 0xFF)));
}

TEST_F(DualCoreRemotes, AProjectSaveAndARestoreWithinTheCompilersCounts) {
    Map(Rmt, 55, {12, 1, 0, 6});
    Map(ResFlt, 41, {100, 102, 0, 0});
    g_controllerModelText = "Plant room";
    // False asks for a save and true for a restore. The dialog then does its work and closes
    // without a script, and each run adds an entry to g_sectionTransfers.
    Transfer(false);
    g_createDocumentation = 1;
    CRemotosDobleNucleo save;
    save.DoModal();
    ASSERT_TRUE(g_sectionTransfers.at(0).ok) << g_sectionTransfers[0].problems;
    // A cleared point keeps its address 0, which its restore writes back.
    const std::string file = Read("REMOTE_DUAL_CORE.INI");
    EXPECT_TRUE(file.starts_with("[INICIO REMOTOS DOBLE NUCLEO]\r\n[RMT-051]\r\n0\r\n0\r\n1\r\n[RMT-052]\r\n0\r\n0\r\n1\r\n"));
    EXPECT_NE(file.find("[RMT-055]\r\n12\r\n1\r\n7\r\n"), std::string::npos);
    // The file holds list values, not stored bytes: type byte 102 is saved as 8 and the number
    // counts from 1.
    EXPECT_NE(file.find("[RMT-255]\r\n0\r\n0\r\n1\r\n[RES_FLT-041]\r\n100\r\n8\r\n1\r\n"), std::string::npos);
    EXPECT_TRUE(file.ends_with("[RES_FLT-255]\r\n0\r\n0\r\n1\r\n[FIN]\r\n"));
    const std::string listing = Read("REMOTE_DUAL_CORE.TXT");
    EXPECT_NE(listing.find("RMT-55\t  12     _AI-7         \t["), std::string::npos);
    EXPECT_NE(listing.find("  [PUNTOS REMOTOS DOBLE NUCLEO RES_FLT-41..255]"), std::string::npos);
    EXPECT_TRUE(listing.ends_with("\r\n[FIN]\r\n\r\n"));

    // The compiler's counts 3 and 2: RMT-51..62 and RES_FLT-41..62.
    std::string compiled = "[START DUAL CORE REMOTES_EXPANDED] > 3, 2 // active RMT_X, RMT_X_RF\r\n";
    // (the points kept for slaves carry no type)
    for (int n = 51; n <= 255; ++n)
        compiled += Format("[RMT-%03d]\r\n20\r\n%d\r\n%d\r\n", n, n <= 54 ? 0 : 5, n - 50);
    for (int n = 41; n <= 255; ++n)
        compiled += Format("[RES_FLT-%03d]\r\n21\r\n%d\r\n%d\r\n", n, n <= 44 ? 0 : 6, n - 40);
    Write("REMOTE_DUAL_CORE.INI", compiled + "[FIN]\r\n");
    // Forgets earlier writes so that the counts below belong to the restore alone.
    Device().ClearWrites();
    Transfer(true);
    CRemotosDobleNucleo restore;
    restore.DoModal();
    EXPECT_TRUE(g_sectionTransfers.at(1).ok) << g_sectionTransfers[1].problems;
    const BankWriteList writes = BankWrites();
    // The file lists all 205 and 215 points, but only 12 RMT and 22 RES_FLT records may be
    // written.
    ASSERT_EQ(writes.size(), 12u + 22u);
    // 30000 + 4 * (62 - 51) = 30044, and in the same way 31000 + 4 * (62 - 41) = 31084 for
    // RES_FLT-62.
    EXPECT_EQ(writes[11].first, 30044) << "RMT-62";
    EXPECT_EQ(writes.back().first, 31084) << "RES_FLT-62";
    EXPECT_EQ(Record(ResFlt, 62), (std::vector<int>{21, 6, 0, 21}));
    // RMT-63 has a type in the file, so a zero record here shows that the counts stopped the
    // restore.
    EXPECT_EQ(Record(Rmt, 63), (std::vector<int>{0, 0, 0, 0}));
}

// The compiler's counts 3 and 2 hold whatever the first record holds: RMT-51
// with a type, which the points kept for slaves refuse, is named and RMT-52..62
// and RES_FLT-41..62 are written; a record whose address no field takes beyond
// the counts, which the restore never writes, fails nothing.
TEST_F(DualCoreRemotes, TheCompilersCountsHoldWhateverARefusedRecordHeld) {
    const struct {
        const char* name;
        int point;          // the RMT point whose record is refused
        const char* lines;  // its address, type and number
        const char* named;  // nullptr: the restore is whole
    } cases[] = {
        {"the first record, kept for slaves", 51, "20\r\n5\r\n1", "RMT-51 (kept for slaves)"},
        {"a record beyond the counts", 100, "255\r\n5\r\n50", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string file = "[START DUAL CORE REMOTES_EXPANDED] > 3, 2 // active RMT_X, RMT_X_RF\r\n";
        // Every record is the ordinary one except the point under test, whose three lines come
        // from the case.
        for (int n = 51; n <= 255; ++n)
            file += n == c.point ? Format("[RMT-%03d]\r\n%s\r\n", n, c.lines)
                                 : Format("[RMT-%03d]\r\n20\r\n%d\r\n%d\r\n", n, n <= 54 ? 0 : 5, n - 50);
        for (int n = 41; n <= 255; ++n)
            file += Format("[RES_FLT-%03d]\r\n21\r\n%d\r\n%d\r\n", n, n <= 44 ? 0 : 6, n - 40);
        Write("REMOTE_DUAL_CORE.INI", file + "[FIN]\r\n");
        RestoreSection<CRemotosDobleNucleo>(c.named);
        const BankWriteList writes = BankWrites();
        // The count starts afresh with each restore. Refusing RMT-51 leaves 11 RMT writes, the
        // first at RMT-52's 30004, while the refused RMT-100 takes nothing away from the 12.
        ASSERT_EQ(writes.size(), (c.point == 51 ? 11u : 12u) + 22u);
        EXPECT_EQ(writes.front().first, c.point == 51 ? 30004 : 30000);
        EXPECT_EQ(writes.back().first, 31084) << "RES_FLT-62";
        EXPECT_EQ(Record(Rmt, 63), (std::vector<int>{0, 0, 0, 0})) << "beyond the counts";
    }
}

TEST_F(DualCoreRemotes, ARestoreReportsTheRecordsTheControllerRefused) {
    std::string file = "[INICIO REMOTOS DOBLE NUCLEO]\r\n";
    // Slaves at address 100 are allowed on the reserved points, so these three records pass the
    // dialog's own checks and are sent.
    for (int n = 51; n <= 53; ++n)
        file += Format("[RMT-%03d]\r\n100\r\n8\r\n1\r\n", n);
    file += "[RMT-054]\r\n99\r\n8\r\n1\r\n[FIN]\r\n"; // a slave at 99: left out, by name
    Write("REMOTE_DUAL_CORE.INI", file);
    // The text is the start of the write command: 2E, table 71, bank 03, address 0x7538 = 30008,
    // which is RMT-53.
    FailCommand("2E71037538"); // RMT-53
    Transfer(true);
    // The record left out by the dialog is reported first and is not part of the count of 1 in the
    // next message.
    desktop.AnswerMessageBox(IDOK, "RMT-54 (a slave at address 99)");
    desktop.AnswerMessageBox(IDOK, "1 remote points were not written; the first: RMT-53.");
    CRemotosDobleNucleo dialog;
    dialog.DoModal();
    // RMT-53 is in this list although its reply was a refusal, so an entry here does not prove
    // that the controller took the record.
    EXPECT_EQ(BankWrites(), (BankWriteList{{30000, 4}, {30004, 4}, {30008, 4}}))
        << "RMT-53's reply refused it; RMT-54 was never sent";
    ASSERT_EQ(g_sectionTransfers.size(), 1u);
    EXPECT_FALSE(g_sectionTransfers[0].ok);
    EXPECT_NE(g_sectionTransfers[0].problems.find("the first RMT-53"), std::string::npos)
        << g_sectionTransfers[0].problems;
}

// The hidden link-test buttons, enabled as a developer would: "Write1X" writes its
// pattern without a count between reads of both cores' views; "WriteAll" overrides
// every mirrored point and stops at the first refusal.
TEST_F(DualCoreRemotes, TheHiddenLinkTestsWriteThePatternAndOverrideThePoints) {
    // 72 is the override command, 01 the type AI and C7 the index counted from 0: 0xC7 = 199,
    // which is AI-200.
    FailCommand("7201C7"); // AI-200
    const auto enable = [](int id) {
        // The id is captured by value because the script runs this function after enable has
        // returned.
        return [id](CDialog& d) {
            d.GetDlgItem(id)->ShowWindow(SW_SHOW);
            d.GetDlgItem(id)->EnableWindow(TRUE);
        };
    };
    std::string title;
    desktop.When(IDD_REMOTOS_DOBLE_NUCLEO)
        .Do(enable(IDC_XP_WRITE_1X))
        .Click(IDC_XP_WRITE_1X)
        .Do(enable(IDC_XP_WRITE_ALL))
        .Click(IDC_XP_WRITE_ALL)
        .Do(ReadText(IDC_XP_LIST_RANGE, title))
        .Escape();
    CRemotosDobleNucleo dialog;
    dialog.DoModal();

    std::vector<std::string> tests; // the link test's frames, from their command to their data
    // Picks the frames for table 75 at address 0x1F40 (8000), whatever their sub, then cuts three
    // characters from each end. Frames must be at least five characters long, since compare throws
    // when it starts past the end.
    for (const std::string& frame : link.Frames())
        if (frame.compare(5, 2, "75") == 0 && frame.compare(9, 4, "1F40") == 0) tests.push_back(frame.substr(3, frame.size() - 6));
    ASSERT_EQ(tests.size(), 6u);
    // Three reads come first, of subs 10, 01 and 02. The write to sub 10 follows, then two more
    // reads of sub 10.
    EXPECT_EQ(tests[0], "1E75101F40");
    EXPECT_EQ(tests[1], "1E75011F40");
    EXPECT_EQ(tests[2], "1E75021F40");
    EXPECT_EQ(tests[3], "2E75101F40000102030004050600070809000A0B0C") << "the pattern alone, no count";
    EXPECT_EQ(tests[4], "1E75101F40");
    EXPECT_EQ(tests[5], "1E75101F40");

    EXPECT_FLOAT_EQ(Device().Point(kSimAI, 40).forced, 410.0f) << "RES_FLT-41";
    // RES_FLT-199 is the last point overridden, with ten times its number.
    EXPECT_FLOAT_EQ(Device().Point(kSimAI, 198).forced, 1990.0f);
    EXPECT_TRUE(FramesOf("7201C8").empty()) << "stopped at AI-200's refusal";
    // 0x32 is index 50, which is RMT-51, the first point of the AO pass that would have followed.
    EXPECT_TRUE(FramesOf("720332").empty()) << "no RMT after the refusal";
    EXPECT_EQ(title, "RES_FLT-200");
}

TEST_F(DualCoreRemotes, WriteAllOverridesAiWithTenTimesAndAoWithATenth) {
    const auto enable = [](CDialog& d) {
        d.GetDlgItem(IDC_XP_WRITE_ALL)->ShowWindow(SW_SHOW);
        d.GetDlgItem(IDC_XP_WRITE_ALL)->EnableWindow(TRUE);
    };
    desktop.When(IDD_REMOTOS_DOBLE_NUCLEO).Do(enable).Click(IDC_XP_WRITE_ALL).Escape();
    CRemotosDobleNucleo dialog;
    dialog.DoModal();
    EXPECT_FLOAT_EQ(Device().Point(kSimAI, 254).forced, 2550.0f) << "RES_FLT-255";
    EXPECT_FLOAT_EQ(Device().Point(kSimAO, 50).forced, 5.1f) << "RMT-51";
    EXPECT_FLOAT_EQ(Device().Point(kSimAO, 254).forced, 25.5f) << "RMT-255";
    EXPECT_FALSE(Device().Point(kSimAO, 49).overridden) << "RMT-50 is no expanded point";
    // One frame for each point: 255 - 40 = 215 RES_FLT points and 255 - 50 = 205 RMT points.
    EXPECT_EQ(FramesOf("7201").size(), 215u);
    EXPECT_EQ(FramesOf("7203").size(), 205u);
}

// The simulated controller has recent firmware but no second core, so the first case below can
// fail only on the core.
class DualCoreRefusals : public RemoteTest {
protected:
    DualCoreRefusals() : RemoteTest(DualCoreController(2790, false)) { g_identityText = "TQ5-2.79 Hw1"; }
};

TEST_F(DualCoreRefusals, NoSecondCoreOrOldFirmwareCloseAtOnce) {
    const struct {
        float firmware;
        const char* message;
    } cases[] = {{2.79f, "The control is not an TQ-dual core or the second core is not operative."},
                 {2.47f, "Version 2.48 or higher is required to access this feature."}};
    for (const auto& c : cases) {
        // The second case lacks the second core too, yet gets the version message, so the version
        // is checked before the core.
        g_firmwareVersion = c.firmware;
        desktop.AnswerMessageBox(IDOK, c.message);
        CRemotosDobleNucleo dialog;
        EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    }
    EXPECT_TRUE(TableWrites(0x71).empty());
    EXPECT_EQ(desktop.MessageBoxes().size(), 2u);
}

// A dual-core board whose second core does not run is refused as one without.
class SecondCoreOff : public RemoteTest {
protected:
    SecondCoreOff() : RemoteTest(SecondCoreDown()) { g_identityText = "TQ5-2.79 Hw1"; }
    // Static, because it runs to build the base class's argument, before the object itself exists.
    static SimLinkOptions SecondCoreDown() {
        SimLinkOptions options = DualCoreController();
        options.controller.secondCoreOff = true;
        return options;
    }
};

TEST_F(SecondCoreOff, TheDualCoreDialogRefusesToOpen) {
    desktop.AnswerMessageBox(IDOK, "The control is not an TQ-dual core or the second core is not operative.");
    CRemotosDobleNucleo dialog;
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_TRUE(TableWrites(0x71).empty());
    // 1E7103 is a read of table 71, bank 3, so the refusal must come before the dialog touches the
    // mappings.
    EXPECT_TRUE(FramesOf("1E7103").empty()) << "no record read";
}

} // namespace
