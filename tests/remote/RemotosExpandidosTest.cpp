// The NVRAM-expanded remote points: record formats, then CRemotosExpandidos
// against a simulated single-core controller with the 32K NVRAM, whose bank 4
// holds the mappings.

#include <gtest/gtest.h>

#include "remote/RemotosExpandidos.h"

#include "tests/remote/RemoteTestSupport.h"

namespace {

using enum ExpandedKind;

// Checks the pure formatting functions of the expanded points with no dialog and no controller.
// The fourth byte of a record holds the number less one, so {12, 1, 0, 6} reads as number 7. Types
// above the plain ones have a code in the record that differs from their list index, so reading
// and saving are tabulated separately.
TEST(NvramRecords, TypesMarkersAndRecordOrder) {
    const struct {
        ExpandedRecord record;
        ExpandedMapping mapping;
    } reads[] = {
        {{12, 1, 0, 6}, {12, 1, 7}},
        {{100, 102, 0, 0}, {100, 8, 1}}, // the slave expansion is list entry 8
        {{254, 9, 0, 2}, {254, 0, 3}},   // no wireless entry here: NULL
        {{0, 0, 0, 0}, {0, 0, 1}},       // the last-point marker keeps address 0
    };
    for (const auto& c : reads)
        EXPECT_EQ(NvramMappingOf(c.record), c.mapping) << int(c.record[1]);

    // Saving can replace the address it is given: index 9 with address 7 stores address 254 and
    // code 103. A NULL mapping stores address 0 when the last-point box is ticked and address 1
    // when it is not, because the address byte alone tells the marker from an erased record.
    const struct {
        ExpandedMapping mapping;
        bool lastPoint;
        ExpandedRecord record;
    } saves[] = {
        {{100, 8, 1}, false, {100, 102, 0, 0}},
        {{7, 9, 3}, false, {254, 103, 0, 2}}, // a restored wireless point
        {{7, 0, 1}, true, {0, 0, 0, 0}},
        {{7, 0, 1}, false, {1, 0, 0, 0}},
        {{7, 1, 1}, true, {7, 1, 0, 0}}, // the box marks NULL records only
    };
    for (const auto& c : saves)
        EXPECT_EQ(NvramRecordOf(c.mapping, c.lastPoint), c.record) << c.mapping.typeIndex << c.lastPoint;

    // Both ranges share one index that starts at 1. Indexes 1 to 205 are RMT-51..255, so the name
    // is the index plus 50. From 206 on it is the index less 155, which gives 51 for 206 and 255
    // for 410.
    EXPECT_EQ(From51RecordName(205), "RMT-255");
    EXPECT_EQ(From51RecordName(206), "RES_FLT-51");
    EXPECT_EQ(From51RecordName(410), "RES_FLT-255");

    // The three rows show the order of precedence. A mapped record is formatted with its value, an
    // all-zero record gives the marker text, and a false enabled argument wins over a record that
    // is itself a good mapping.
    EXPECT_EQ(NvramListRow(ResFlt, 60, 0, 1.5f, {12, 5, 0, 2}, true, 2.79f, 1),
              "RES_FLT-60    \t12    \t\tADF-003    \tOK    \t    \t1.50");
    EXPECT_EQ(NvramListRow(Rmt, 60, 0, 0, {0, 0, 0, 0}, true, 2.79f, 1), "\t---> Last active remote point <--- ");
    EXPECT_EQ(NvramListRow(Rmt, 60, 0, 0, {12, 5, 0, 2}, false, 2.79f, 1), "\tDisabled remote expanded points");

    // Twelve different byte values are used so that a swapped field would show in the text. The
    // flags are printed out of order: xp takes the last byte, dr the two before it and tm the
    // first two.
    EXPECT_EQ(NvramDiagnosticsText({1, 2, 3, 4, 5, 6}, {10, 11, 12, 13, 14, 15}),
              "Indice:\t\t1\tstM:(2) hdix:(6)\nDirecci\xF3n:\t3\nReg/Obj:\t4/5\nFlags:\t\txp=[15] dr=[13,14] "
              "tm=[10.11]");
}

// The default fittedMemories value has the 0x40 bit that the expansion dialog needs. NvramRefusals
// passes 0x01, without that bit, to get the refusal.
SimLinkOptions NvramController(int firmware = 2790, std::uint8_t memories = 0x41) {
    SimLinkOptions options = ControllerAt(firmware);
    options.controller.fittedMemories = memories;
    return options;
}

// EEPROM address that switches the expanded points on. The value 100 enables them, and the dialog
// writes 0 here when Enabled is unticked.
constexpr int kEnableByte = 32120;

// Fixture for a controller whose expanded points are fitted and enabled, with a label file already
// in the project folder. Tests set up and inspect bank 4 directly through Map and Record, and use
// BankWrites to see what the dialog itself sent over the link.
class NvramRemotes : public RemoteTest {
protected:
    explicit NvramRemotes(SimLinkOptions options = NvramController()) : RemoteTest(std::move(options)) {
        Device().SetEeprom(kEnableByte, 100);
        // The label table is indexed from 0 with RMT first, so entry 4 belongs to RMT-55 and entry
        // 205, just after the 205 RMT labels, to RES_FLT-51.
        RemoteLabelTable labels;
        labels[4] = "Boiler 5";
        labels[205] = "Float 51";
        WriteRemoteLabels(ProjectFile(kExpandedLabelsFile), kExpandedLabelsHeader, labels);
    }

    // Reads the four bytes straight from the simulated memory, without the link. The tests below
    // rely on RMT records lying at 4n - 194 and RES_FLT records at 4n + 806, so RMT-52 is at 14
    // and RES_FLT-51 at 1010.
    std::vector<int> Record(ExpandedKind kind, int n) {
        const int at = ExpandedRecordAddress(ExpandedStore::Nvram, kind, n);
        std::vector<int> bytes;
        for (int i = 0; i < 4; ++i)
            bytes.push_back(Device().Bank(4).Read(at + i));
        return bytes;
    }
    // Stores a record behind the controller's back, so it does not show up in BankWrites. The list
    // must hold at least four values, since the loop indexes it without checking.
    void Map(ExpandedKind kind, int n, std::vector<int> bytes) {
        const int at = ExpandedRecordAddress(ExpandedStore::Nvram, kind, n);
        for (int i = 0; i < 4; ++i)
            Device().Bank(4).Write(at + i, static_cast<std::uint8_t>(bytes[static_cast<std::size_t>(i)]));
    }
    // Writes to bank 4 the controller accepted, as (address, byte count).
    std::vector<std::pair<int, int>> BankWrites() {
        std::vector<std::pair<int, int>> found;
        // For this table the sub field of a write is the bank number, so writes to other banks are
        // left out of the counts.
        for (const WriteRecord& w : TableWrites(0x71))
            if (w.sub == 4) found.emplace_back(w.address, static_cast<int>(w.data.size()));
        return found;
    }
    TextViewerGuard viewer{folder.Path()};
};

using BankWriteList = std::vector<std::pair<int, int>>;

TEST_F(NvramRemotes, CommandsCarryTheFirmwaresOffset) {
    // From 2.57 the point number goes out one lower. RMT-60 is 3C in the frame for 2.56 and 3B for
    // 2.57, and the version text shows the same offset in brackets.
    const struct {
        float firmware;
        const char* version;
        const char* frame; // the override of RMT-60
    } cases[] = {{2.56f, "Ver=2.56(-0)", "72033C"}, {2.57f, "Ver=2.57(-1)", "72033B"}};
    for (const auto& c : cases) {
        g_firmwareVersion = c.firmware;
        std::string version;
        // The steps are queued before DoModal, which runs them while the dialog is open and
        // returns at the Escape step.
        desktop.When(IDD_REMOTOS_EXPANDIDOS)
            .Do(ReadText(IDC_RMT_VERSION, version))
            .SetText(IDC_RMT_COMMAND_POINT, "60")
            .SetText(IDC_RMT_COMMAND_VALUE, "7")
            .Click(IDC_RMT_OVERRIDE)
            .Escape();
        CRemotosExpandidos dialog;
        dialog.DoModal();
        EXPECT_EQ(version, c.version);
        EXPECT_EQ(FramesOf(c.frame).size(), 1u) << c.firmware;
    }
}

TEST_F(NvramRemotes, TheLastPointBoxKeepsAddressZeroAndTheListNamesIt) {
    // RMT-52 holds the marker, so the list should stop being ordinary after RMT-51, which is
    // mapped below to a live value on the bus.
    Map(Rmt, 52, {0, 0, 0, 0});
    Bus().SetObject(12, 1, 6, 21.5f);
    Map(Rmt, 51, {12, 1, 0, 6});
    // Starts at a value no check box returns, so a step that never ran cannot pass for a ticked or
    // an unticked box.
    int box = -1;
    std::string row0, row1, label4;
    desktop.When(IDD_REMOTOS_EXPANDIDOS)
        .After(2000)
        .Do(ReadText(IDC_XP_ROW_FIRST, row0))
        .Do(ReadText(IDC_XP_ROW_FIRST + 1, row1))
        .Do(ReadText(IDC_XP_LABEL_FIRST + 4, label4))
        .SetText(IDC_XP_POINT, "52")
        .Click(IDC_RMT_READ_POINT)
        .Do([&box](CDialog& d) { box = d.IsDlgButtonChecked(IDC_XP_LAST_POINT); })
        .SetText(IDC_XP_LABEL, "End")
        .Click(IDC_RMT_SAVE_CHANGES)
        .Escape();
    CRemotosExpandidos dialog;
    dialog.DoModal();
    EXPECT_EQ(row0, "RMT-51    \t12    \t\t_AI-007    \tOK    \t    \t21.50");
    EXPECT_EQ(row1, "\t---> Last active remote point <--- ");
    EXPECT_EQ(label4, "Boiler 5");
    EXPECT_EQ(box, 1);
    // One write only, of the four bytes at 4 * 52 - 194 = 14. Had the box been lost on reading the
    // point, the save would have stored address 1 and the marker would be gone.
    EXPECT_EQ(BankWrites(), (BankWriteList{{14, 4}}));
    EXPECT_EQ(Record(Rmt, 52), (std::vector<int>{0, 0, 0, 0}));
    RemoteLabelTable labels;
    ASSERT_TRUE(ReadRemoteLabels(ProjectFile(kExpandedLabelsFile), labels));
    // Saving one point's label rewrites the file with the other labels kept. RMT-52 is entry 1.
    EXPECT_EQ(labels[1], "End");
    EXPECT_EQ(labels[205], "Float 51");
}

// The diagnostics show the Optomux master's last poll (RMT-51 from object 7 of
// device 12); the first point 240 lists 236..255.
TEST_F(NvramRemotes, TheDiagnosticsShowTheMastersPollAndTheListEndsAt255) {
    Bus().SetObject(12, 1, 6, 21.5f);
    Map(Rmt, 51, {12, 1, 0, 6});
    // The list shows twenty rows, so a first point of 240 is pulled back to 236, the highest start
    // that still fills them all up to 255.
    std::string diagnostics, range;
    desktop.When(IDD_REMOTOS_EXPANDIDOS)
        .After(3000)
        .Do(ReadText(IDC_XP_DIAGNOSTICS, diagnostics))
        .SetText(IDC_XP_FIRST, "240")
        .Click(IDC_XP_LIST_UPDATE)
        .After(300)
        .Do(ReadText(IDC_XP_LIST_RANGE, range))
        .Escape();
    CRemotosExpandidos dialog;
    dialog.DoModal();
    EXPECT_TRUE(diagnostics.starts_with("Indice:\t\t51\tstM:(2) hdix:(0)\n")) << diagnostics;
    EXPECT_NE(diagnostics.find(":\t12\nReg/Obj:\t1/6\n"), std::string::npos) << diagnostics;
    EXPECT_TRUE(range.starts_with("RMT-236..255 [")) << range;
}

TEST_F(NvramRemotes, UntickingEnabledWritesZeroAndEveryRowSaysSo) {
    std::string row0;
    desktop.When(IDD_REMOTOS_EXPANDIDOS)
        .After(300)
        .Check(IDC_XP_ENABLED, false)
        .After(2000)
        .Do(ReadText(IDC_XP_ROW_FIRST, row0))
        .Escape();
    // The confirmation is queued before the dialog runs, because the box opens in the middle of
    // the script.
    desktop.AnswerMessageBox(IDOK, "The remote XP points have been disabled.");
    CRemotosExpandidos dialog;
    dialog.DoModal();
    EXPECT_EQ(Device().Eeprom(kEnableByte), 0);
    EXPECT_EQ(row0, "\tDisabled remote expanded points");
}

TEST_F(NvramRemotes, EraseAllWritesEmptyRecordsUpToEachRangesLastByte) {
    // Guard bytes just past each range. The last RMT record starts at 826 and ends at 829, so an
    // erase that rounded its last block up to sixteen bytes would overwrite 830.
    Device().Bank(4).Write(830, 0x77);  // the byte after RMT-255
    Device().Bank(4).Write(1830, 0x77); // and after RES_FLT-255
    desktop.When(IDD_REMOTOS_EXPANDIDOS).Click(IDC_XP_CLEAR_RMT).After(20000).Escape();
    desktop.AnswerMessageBox(IDYES, "Are you sure you want to delete all RMT-51..255 + RES_FLT-51..255?");
    CRemotosExpandidos dialog;
    dialog.DoModal();
    const BankWriteList writes = BankWrites();
    // Each range has 205 records of 4 bytes, 820 in all. That is 51 blocks of 16 and a last one of
    // 4, hence 52 writes, the last of them at 10 + 51 * 16 = 826.
    ASSERT_EQ(writes.size(), 1u + 52u + 52u) << "the shown point, then both ranges";
    EXPECT_EQ(writes[1], (std::pair<int, int>{10, 16}));
    EXPECT_EQ(writes[52], (std::pair<int, int>{826, 4}));
    EXPECT_EQ(writes[53], (std::pair<int, int>{1010, 16}));
    EXPECT_EQ(writes[104], (std::pair<int, int>{1826, 4}));
    // Erased records carry address 1, not four zeros. A zero address would make the first erased
    // point the last active one.
    EXPECT_EQ(Record(Rmt, 255), (std::vector<int>{1, 0, 0, 0}));
    EXPECT_EQ(Record(ResFlt, 100), (std::vector<int>{1, 0, 0, 0}));
    EXPECT_EQ(Device().Bank(4).Read(830), 0x77);
    EXPECT_EQ(Device().Bank(4).Read(1830), 0x77);
    RemoteLabelTable labels;
    ASSERT_TRUE(ReadRemoteLabels(ProjectFile(kExpandedLabelsFile), labels));
    // The erase clears the stored labels along with the mappings.
    EXPECT_EQ(labels[4], "");
}

TEST_F(NvramRemotes, AFailedListExchangeClosesTheDialog) {
    // No script is queued, so the dialog has to close by itself when the read of bank 4 fails.
    FailCommand("1E7104"); // the list's record reads
    CRemotosExpandidos dialog;
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_TRUE(TableWrites(0x71).empty());
}

TEST_F(NvramRemotes, AProjectSaveAndARestoreWithTheCompilersMarkers) {
    Map(Rmt, 51, {12, 1, 0, 6});
    Map(Rmt, 52, {1, 0, 0, 0}); // as an erase leaves it
    Map(Rmt, 53, {0, 0, 0, 0});
    // Transfer(false) asks for a save and Transfer(true) for a restore. Each dialog run then adds
    // one entry to g_sectionTransfers, which is why the checks below go through at(0), at(1) and
    // at(2).
    Transfer(false);
    g_createDocumentation = 1;
    CRemotosExpandidos save;
    save.DoModal();
    ASSERT_TRUE(g_sectionTransfers.at(0).ok) << g_sectionTransfers[0].problems;
    const std::string file = Read("REMOTE_EXPANDIDOS.INI");
    // Each record is saved as address, type index and number. The erased RMT-52 and the marker at
    // RMT-53 differ only in the address line, 1 against 0, and the restore needs that difference
    // to rebuild them.
    EXPECT_TRUE(file.starts_with("[INICIO REMOTOS EXPANDIDOS]\r\n[RMT-051]\r\n12\r\n1\r\n7\r\n[RMT-052]\r\n1\r\n0\r\n1\r\n"
                                 "[RMT-053]\r\n0\r\n0\r\n1\r\n"));
    EXPECT_NE(file.find("[RMT-255]\r\n0\r\n0\r\n1\r\n[RES_FLT-051]\r\n"), std::string::npos);
    EXPECT_TRUE(file.ends_with("[RES_FLT-255]\r\n0\r\n0\r\n1\r\n[FIN]\r\n"));
    const std::string listing = Read("REMOTE_EXPANDIDAS.TXT");
    EXPECT_NE(listing.find("RMT-51\t  12     _AI-7         \t[]"), std::string::npos) << "labels held, none loaded";
    EXPECT_NE(listing.find("\t---> Last active remote point <--- \r\n"), std::string::npos);
    EXPECT_NE(listing.find("  [PUNTOS REMOTOS EXPANDIDOS RES_FLT-51..255]"), std::string::npos);

    // Its own file brings the marker back where it was, and the erased record as it was.
    Map(Rmt, 52, {9, 9, 9, 9});
    // Both records are spoiled first, so the values checked after the restore can only have come
    // from the file.
    Map(Rmt, 53, {9, 9, 9, 9});
    Transfer(true);
    CRemotosExpandidos own;
    own.DoModal();
    EXPECT_TRUE(g_sectionTransfers.at(1).ok) << g_sectionTransfers[1].problems;
    EXPECT_EQ(Record(Rmt, 52), (std::vector<int>{1, 0, 0, 0}));
    EXPECT_EQ(Record(Rmt, 53), (std::vector<int>{0, 0, 0, 0}));

    // The compiler's counts 10 and 4: RMT-51..61 and RES_FLT-51..61, with
    // RMT-61 and RES_FLT-55 ending the polled ranges.
    std::string compiled = "[START NVRAM REMOTES_EXPANDED] > 10, 4 // active RMT_X, RMT_X_RF\r\n";
    for (int n = 51; n <= 255; ++n)
        compiled += Format("[RMT-%03d]\r\n20\r\n5\r\n%d\r\n", n, n - 50);
    for (int n = 51; n <= 255; ++n)
        compiled += Format("[RES_FLT-%03d]\r\n21\r\n%d\r\n%d\r\n", n, n <= 55 ? 6 : 0, n - 50);
    Write("REMOTE_EXPANDIDOS.INI", compiled + "[FIN]\r\n");
    // Forgets the writes of the restore before, so that the counts below cover this one alone.
    Device().ClearWrites();
    Transfer(true);
    CRemotosExpandidos restore;
    restore.DoModal();
    EXPECT_TRUE(g_sectionTransfers.at(2).ok) << g_sectionTransfers[2].problems;
    const BankWriteList writes = BankWrites();
    // One write per record here, eleven for each range, unlike the sixteen-byte blocks of the
    // erase.
    ASSERT_EQ(writes.size(), 11u + 11u);
    EXPECT_EQ(writes[10].first, 4 * 61 - 194);
    EXPECT_EQ(writes.back().first, 4 * 61 + 806);
    EXPECT_EQ(Record(Rmt, 60), (std::vector<int>{20, 5, 0, 9}));
    EXPECT_EQ(Record(Rmt, 61), (std::vector<int>{0, 0, 0, 0}));
    EXPECT_EQ(Record(ResFlt, 54), (std::vector<int>{21, 6, 0, 3}));
    EXPECT_EQ(Record(ResFlt, 55), (std::vector<int>{0, 0, 0, 0}));
    // The file gives RES_FLT-58 type 0 and number 8. It keeps its number byte, 7, but its address
    // is stored as 0 in place of the file's 21.
    EXPECT_EQ(Record(ResFlt, 58), (std::vector<int>{0, 0, 0, 7})) << "after the marker NULL records end the range too";
    EXPECT_EQ(Record(Rmt, 62), (std::vector<int>{0, 0, 0, 0})) << "beyond the counts";
}

// A compiler's file "> 3, 2" restores RMT-51..54 and RES_FLT-51..54 with RMT-54
// and RES_FLT-53 as the last points to poll, whatever the records before and at
// them hold. A record whose fields are refused ("0 0 300") within the counts is
// named and the others written; at a marker, or beyond the counts, where the
// restore writes nothing of its fields, it fails nothing.
TEST_F(NvramRemotes, TheCompilersCountsAndMarkersHoldWhateverARefusedRecordHeld) {
    const std::vector<int> inUse = {7, 1, 0, 3};
    const std::vector<int> marker = {0, 0, 0, 0};
    const struct {
        const char* name;
        int refused;       // the RMT point whose lines are "0 0 300"
        const char* named; // nullptr: the restore is whole
    } cases[] = {
        {"the first record", 51, "RMT-51"},
        {"the last point's record", 54, nullptr},
        {"a record beyond the counts", 100, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Puts the records back in use before each case, because the restore of the previous case
        // has already changed the first four.
        for (int n = 51; n <= 60; ++n)
            Map(Rmt, n, inUse);
        std::string file = "[START NVRAM REMOTES_EXPANDED] > 3, 2 // active RMT_X, RMT_X_RF\r\n";
        // The second letter tells RMT from RES_FLT, so only the RMT record with the chosen number
        // gets the refused lines.
        for (const char* kind : {"RMT", "RES_FLT"})
            for (int n = 51; n <= 255; ++n)
                file += kind[1] == 'M' && n == c.refused ? Format("[RMT-%03d]\r\n0\r\n0\r\n300\r\n", n)
                                                         : Format("[%s-%03d]\r\n20\r\n5\r\n%d\r\n", kind, n, n - 50);
        Write("REMOTE_EXPANDIDOS.INI", file + "[FIN]\r\n");
        RestoreSection<CRemotosExpandidos>(c.named);
        // The larger count, 3, plus the marker gives four records in each range, eight writes.
        // Refusing RMT-51 drops just that one, while a refusal at the marker or past the counts
        // drops none.
        EXPECT_EQ(BankWrites().size(), c.refused == 51 ? 7u : 8u);
        EXPECT_EQ(Record(Rmt, 51), c.refused == 51 ? inUse : (std::vector<int>{20, 5, 0, 0}));
        EXPECT_EQ(Record(Rmt, 53), (std::vector<int>{20, 5, 0, 2}));
        EXPECT_EQ(Record(Rmt, 54), marker) << "the last RMT point to poll";
        EXPECT_EQ(Record(Rmt, 55), inUse) << "beyond the counts";
        EXPECT_EQ(Record(ResFlt, 53), marker) << "the last RES_FLT point to poll";
        // RES_FLT-54 lies after its range's marker but within the larger count, so it is still
        // written from the file.
        EXPECT_EQ(Record(ResFlt, 54), (std::vector<int>{20, 5, 0, 3}));
    }
}

class NvramRefusals : public RemoteTest {
protected:
    NvramRefusals() : RemoteTest(NvramController(2790, 0x01)) {}
};

// The second case still lacks the NVRAM yet gets the version message, so the firmware is checked
// before the memory. Neither case needs a script, since the dialog closes on its own.
TEST_F(NvramRefusals, NoNvramOrOldFirmwareCloseAtOnce) {
    const struct {
        float firmware;
        const char* message;
    } cases[] = {
        {2.79f, "The control does not have the i2c bus expansion memory with 32K-NVRAM required for expanded remote "
                "points."},
        {2.54f, "Version 2.55 or higher is required to access this feature."},
    };
    for (const auto& c : cases) {
        g_firmwareVersion = c.firmware;
        desktop.AnswerMessageBox(IDOK, c.message);
        CRemotosExpandidos dialog;
        EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    }
    EXPECT_TRUE(TableWrites(0x71).empty());
    EXPECT_EQ(desktop.MessageBoxes().size(), 2u);
}

// The 32K NVRAM fitted, its expanded points not enabled: the dialog says so and
// stays open, Enabled unticked and every row saying that the points are off.
class NvramNotEnabled : public RemoteTest {
protected:
    NvramNotEnabled() : RemoteTest(NvramController()) {
        WriteRemoteLabels(ProjectFile(kExpandedLabelsFile), kExpandedLabelsHeader, RemoteLabelTable{});
    }
};

TEST_F(NvramNotEnabled, TheDialogSaysSoAndStaysOpen) {
    // The character 'd' has the value 100, the number that NvramRemotes writes to enable the
    // points. This fixture leaves the byte alone.
    ASSERT_NE(Device().Eeprom(kEnableByte), 'd');
    int enabled = -1;
    std::string row0;
    desktop.When(IDD_REMOTOS_EXPANDIDOS)
        .After(2000)
        .Do([&](CDialog& d) { enabled = static_cast<int>(d.IsDlgButtonChecked(IDC_XP_ENABLED)); })
        .Do(ReadText(IDC_XP_ROW_FIRST, row0))
        .Escape();
    desktop.AnswerMessageBox(
        IDOK, "Attention: \n\nThe 32K-NVRAM memory is installed but the expanded remote points are not enabled.");
    CRemotosExpandidos dialog;
    dialog.DoModal();
    EXPECT_EQ(enabled, BST_UNCHECKED);
    EXPECT_EQ(row0, "\tDisabled remote expanded points");
    // One box in two seconds of running: the notice belongs to the opening and is not repeated as
    // the list refreshes.
    EXPECT_EQ(desktop.MessageBoxes().size(), 1u);
}

} // namespace
