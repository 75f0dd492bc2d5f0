// The label editor against the simulated controller: what a save, the navigation
// and Copy ++ send, leaving after a write, the project save of "LABELS.INI" and
// both restores with their frames in order, the refusal of a malformed file, the
// record restore's repetition, the import of the LCD names and the gateway's labels.

#include <gtest/gtest.h>

#include <algorithm>

#include "link/LinkLog.h"
#include "link/Tables.h"
#include "platform/io/Encoding.h"
#include "resources/celmora/LabelTemplates.h"
#include "schedules/PointLabels.h"
#include "tests/schedules/LabelTestSupport.h"

namespace {

using Sent = std::tuple<int, int, int, std::string>; // index, type, number, name

// Leaving after any write writes label 200 from the controller-name field.
const Sent kNameWrite{199, 0, 200, "TQ8 simulator"};

// Adds nothing to LabelTest; it gives the editor's tests their own name and the default link,
// where the restore and gateway fixtures pass one of their own.
class LabelEditor : public LabelTest {};

// Saving compares the fields with the label as read and sends nothing when they agree, yet still
// clears the loaded flag and rewrites the cache file with stamp 0 and no end mark.
TEST_F(LabelEditor, AnUnchangedSaveSendsNothingYetMakesTheCacheStale) {
    PutLabel(0, kObjAI, 1, "Outdoor");
    Device().ClearWrites();
    // The steps are only recorded here and run once DoModal opens the dialog, so the script has to
    // be set up before that call.
    desktop.When(IDD_LABEL)
        .Click(IDC_LABEL_SAVE)
        .Do([this](CDialog&) {
            EXPECT_TRUE(LabelWrites().empty());
            EXPECT_EQ(g_labelCacheLoaded, 0);
            EXPECT_TRUE(CacheFile().starts_with("[INICIO ETIQUETAS, timeStamp=0] \r\n[ETIQUETA 1]\r\n"));
            EXPECT_EQ(CacheFile().find("[FIN]"), std::string::npos)
                << "a stale cache file never looks current";
        })
        .Escape();
    CLabel dialog;
    // The checks inside the script see the state before leaving; the name write comes from the
    // Escape, so it can only be checked after DoModal returns.
    dialog.DoModal();
    // Leaving after a save writes the controller's name back.
    EXPECT_EQ(LabelWrites(), (std::vector<Sent>{{199, 0, 200, "TQ8 simulator"}}));
}

// PutLabel takes the index from 0 and the point from 1, so index 1 is the label shown as 2. Moving
// off it after the name was changed saves it; moving off label 1 unchanged does not.
TEST_F(LabelEditor, NavigationWritesAChangedLabelOnceAndAnUnchangedOneNever) {
    PutLabel(0, kObjAI, 1, "One");
    PutLabel(1, kObjAI, 2, "Two");
    Device().ClearWrites();
    desktop.When(IDD_LABEL)
        .Click(IDC_LABEL_NEXT) // unchanged: nothing sent
        .SetText(IDC_LABEL_NAME, "Second")
        .Click(IDC_LABEL_PREVIOUS)
        .Do([](CDialog& d) {
            EXPECT_EQ(TextOf(d, IDC_LABEL_NUMBER), "1");
            EXPECT_EQ(TextOf(d, IDC_LABEL_NAME), "One");
        })
        .Escape();
    CLabel dialog;
    dialog.DoModal();
    // Two moves and one edit give a single label write, followed by the name write that any write
    // causes on leaving.
    EXPECT_EQ(LabelWrites(), (std::vector<Sent>{{1, kObjAI, 2, "Second"}, kNameWrite}));
}

// Copy takes the label shown, raises the number at the end of its name and its point by one, and
// saves into the next label. "Fan9" with point 9 becomes "Fan10" with point 10, so the name may
// grow by a digit.
TEST_F(LabelEditor, CopyIncrementWritesTheNextLabelWithTheNextNameAndNumber) {
    PutLabel(4, kObjBI, 9, "Fan9");
    Device().ClearWrites();
    desktop.When(IDD_LABEL)
        .SetText(IDC_LABEL_NUMBER, "5")
        .Click(IDC_LABEL_READ)
        .Check(IDC_LABEL_AUTO_SAVE)
        .Check(IDC_LABEL_AUTO_INCREMENT)
        .Click(IDC_LABEL_COPY)
        .Do([](CDialog& d) { EXPECT_EQ(TextOf(d, IDC_LABEL_NUMBER), "6"); })
        .Escape();
    CLabel dialog;
    dialog.DoModal();
    EXPECT_EQ(LabelWrites(), (std::vector<Sent>{{5, kObjBI, 10, "Fan10"}, kNameWrite}));
    // The frame carries the point from 0, so BI-10 goes out as 9, while the tuples above hold 10.
    // The command text ends in the label index, 05 for label 6.
    EXPECT_EQ(FramesOf("2E6805").at(0),
              FinishedAt255(LabelWriteFrame(5, kObjBI, 9, LabelNameField("Fan10", '_'))));
}

// The first save is stopped by the limit of 40 before anything is sent. RES_BIT has no limit, so
// the second one goes through with 255.
TEST_F(LabelEditor, NumbersATypeCannotHoldAreRefusedUnlessTheGatewayLabelsAreShown) {
    Device().ClearWrites();
    desktop.When(IDD_LABEL)
        .Select(IDC_LABEL_TYPE, kObjBI)
        .SetText(IDC_LABEL_POINT_NUMBER, "41")
        .SetText(IDC_LABEL_NAME, "Too far")
        .Click(IDC_LABEL_SAVE)
        .Select(IDC_LABEL_TYPE, kObjResBit)
        .SetText(IDC_LABEL_POINT_NUMBER, "255")
        .Click(IDC_LABEL_SAVE)
        .Escape();
    desktop.AnswerMessageBox(IDOK, "Analog inputs must be 1 to 40");
    CLabel dialog;
    dialog.DoModal();
    // The refusal leaves the fields as they were, which is why the accepted label still carries
    // the name typed for the refused one.
    EXPECT_EQ(LabelWrites(), (std::vector<Sent>{{0, kObjResBit, 255, "Too far"}, kNameWrite}));
}

TEST_F(LabelEditor, LeavingAfterAWriteRewritesTheNameAndReloadsTheWholeCache) {
    PutLabel(0, kObjAI, 1, "One");
    PutLabel(2, kObjADF, 7, "Setpoint");
    Device().ClearWrites();
    // Declared ahead of the scripts because the second one reads the editor's status text while
    // the editor is still leaving.
    CLabel dialog;
    desktop.When(IDD_LABEL)
        .SetText(IDC_LABEL_CONTROLLER_NAME, "Plant room")
        .SetText(IDC_LABEL_NAME, "Changed")
        .Click(IDC_LABEL_SAVE)
        .Escape();
    // Leaving takes a while: the editor says so, with the wait cursor, until it has gone.
    bool busyShown = false;
    // The reload opens this dialog from within the editor's leaving, which makes it the place to
    // look at the status text and the cursor midway.
    desktop.When(IDD_GET_LABEL).Do([&](CDialog&) {
        busyShown = desktop.WaitCursorShown() &&
                    TextOf(dialog, IDC_LABEL_STATUS) == "Saving the device name and reloading the labels...";
    });
    dialog.DoModal();
    EXPECT_TRUE(busyShown);
    EXPECT_FALSE(desktop.WaitCursorShown());
    // The order matters: the edited label first, then the controller's name in label 200, and the
    // reload last, so that the cache already holds both.
    EXPECT_EQ(LabelWrites(), (std::vector<Sent>{{0, kObjAI, 1, "Changed"}, {199, 0, 200, "Plant room"}}));
    EXPECT_EQ(g_labelCacheLoaded, 1);
    // The cache is read back from the controller, so it shows the edited name and also label 3,
    // which the editor never displayed.
    EXPECT_EQ(g_labelCache[0].Name(), "Changed");
    EXPECT_EQ(g_labelCache[2].Name(), "Setpoint");
    EXPECT_EQ(g_mainWindowTextStale, 1);
    EXPECT_TRUE(CacheFile().ends_with("[FIN]\r\n")) << "the reload wrote a current cache file";
}

TEST_F(LabelEditor, TheArrowGoesToTheLabelAfterTheLastUsedOne) {
    // With an empty table the last label is 0 and the arrow goes to 1. The script then fills label
    // 10 behind the editor's back; the editor learns the new last index only from the next read,
    // and the arrow then goes to 11.
    desktop.When(IDD_LABEL)
        .Do([](CDialog& d) { EXPECT_EQ(TextOf(d, IDC_LABEL_STATUS), "Last label = 0"); })
        .Click(IDC_LABEL_AFTER_LAST)
        .Do([](CDialog& d) { EXPECT_EQ(TextOf(d, IDC_LABEL_NUMBER), "1"); })
        .Do([this](CDialog&) { PutLabel(9, kObjAI, 3, "Tenth"); })
        .Click(IDC_LABEL_READ)
        .Click(IDC_LABEL_AFTER_LAST)
        .Do([](CDialog& d) {
            EXPECT_EQ(TextOf(d, IDC_LABEL_NUMBER), "11");
            EXPECT_EQ(TextOf(d, IDC_LABEL_STATUS), "Last label = 10");
        })
        .Escape();
    CLabel dialog;
    dialog.DoModal();
}

TEST_F(LabelEditor, SearchSelectsTheLabelOfAPointFromTheCache) {
    PutLabel(6, kObjTimer, 4, "Pump delay");
    // The search looks in the cache, so the entry is set by hand to match the controller. Here the
    // number is the point as the user types it, from 1. The name is left out: the one shown comes
    // from reading the label found.
    g_labelCache[6].type = kObjTimer;
    g_labelCache[6].number = 4;
    desktop.When(IDD_LABEL)
        .Select(IDC_LABEL_SEARCH_TYPE, kObjTimer)
        .SetText(IDC_LABEL_SEARCH_NUMBER, "4")
        .Click(IDC_LABEL_SEARCH)
        .Do([](CDialog& d) {
            EXPECT_EQ(TextOf(d, IDC_LABEL_NUMBER), "7");
            EXPECT_EQ(TextOf(d, IDC_LABEL_NAME), "Pump delay");
        })
        .SetText(IDC_LABEL_SEARCH_NUMBER, "5")
        .Click(IDC_LABEL_SEARCH)
        .Escape();
    // Point 5 is not in the cache, so the second search ends in this message.
    desktop.AnswerMessageBox(IDOK, "No label defined for this specific point.");
    CLabel dialog;
    dialog.DoModal();
}

TEST_F(LabelEditor, ReindexingSortsTheUsedLabelsAndSetsTheLcdFinder) {
    // Three of the five labels are worth keeping. The NULL one and the K_BYTE one are the two the
    // message counts as removed, which leaves 3 as the last used label.
    PutLabel(0, kObjBI, 2, "Pump");
    PutLabel(1, kObjNone, 1, "");
    PutLabel(2, kObjAI, 7, "Temp");
    PutLabel(3, kObjKByte, 3, "Three");
    PutLabel(4, kObjAI, 1, "Outdoor");
    Device().ClearWrites();
    desktop.When(IDD_LABEL).Click(IDC_LABEL_REINDEX).After(kAfterWork).Escape();
    desktop.AnswerMessageBox(
        IDOK, "5 labels were re-indexed.\n2 NULL type and K_BYTE labels were removed.\nLast used label is 3.");
    CLabel dialog;
    dialog.DoModal();
    const std::vector<Sent> writes = LabelWrites();
    // Guards the fixed indexes below, the highest of which is 4.
    ASSERT_GE(writes.size(), 5u);
    EXPECT_EQ(writes[0], (Sent{0, kObjAI, 1, "Outdoor"}));
    EXPECT_EQ(writes[1], (Sent{1, kObjAI, 7, "Temp"}));
    EXPECT_EQ(writes[2], (Sent{2, kObjBI, 2, "Pump"}));
    // The places freed by the removed labels are written too, as type 0, since the old labels
    // would otherwise remain behind the sorted ones.
    EXPECT_EQ(std::get<1>(writes[3]), 0);
    EXPECT_EQ(std::get<3>(writes[4]), std::string(18, ' ')) << "an empty entry: 18 blanks";
    // These three bytes are the older finder for ADB, ADI and ADF; 255 says the type has no label.
    for (int address : {9590, 9591, 9592})
        EXPECT_EQ(Device().Eeprom(address), 255) << address;
    // The newer finder has one byte per type from address 32202 on, holding the index of its first
    // label. With AI-1 and AI-7 at 0 and 1, BI starts at 2.
    EXPECT_EQ(Device().Eeprom(32202), 0) << "the first AI label";
    EXPECT_EQ(Device().Eeprom(32203), 2) << "the first BI label";
    EXPECT_EQ(Device().Eeprom(32204), 255);
}

// --- the project save ---

TEST_F(LabelEditor, AProjectSaveWritesLabelsIniAndAFailedReadKeepsThePreviousFile) {
    PutLabel(0, kObjAI, 1, "Outdoor temp");
    // The raw form takes the point from 0, so 11 is BO-12. Together with the comma in a name, the
    // setpoint at its limit of 100 and a name that fills the field without a zero byte, these
    // labels cover the edges of the saved text.
    PutRawLabel(1, kObjBO, 11, "Pump");
    PutLabel(4, kObjADF, 100, "Setpoint, max");
    PutLabel(5, kObjResBit, 255, std::string(18, 'R'));
    Device().ClearWrites();
    // False asks for a save and true for a restore. In a project transfer the dialog does its work
    // and closes without a script.
    Transfer(false);
    g_createDocumentation = 0;
    CLabel save;
    save.DoModal();
    const std::string saved = Read("LABELS.INI");
    ExpectGoldenBytes("LABELS.INI", saved);
    ASSERT_EQ(g_sectionTransfers.size(), 1u);
    EXPECT_TRUE(g_sectionTransfers[0].ok) << g_sectionTransfers[0].problems;
    EXPECT_TRUE(LabelWrites().empty()) << "a project save writes no label";

    // The command holds the label index in hex: 0x38 = 56, which is label 57.
    FailCommand("1E683800"); // label 57
    desktop.AnswerMessageBox(IDOK, "Error reading label");
    CLabel failing;
    failing.DoModal();
    // The failed save must not touch the file of the earlier one, so a project never ends up with
    // part of a table.
    EXPECT_EQ(Read("LABELS.INI"), saved);
    ASSERT_EQ(g_sectionTransfers.size(), 2u);
    EXPECT_FALSE(g_sectionTransfers[1].ok);
    EXPECT_NE(g_sectionTransfers[1].problems.find("not read: label 57; "), std::string::npos)
        << g_sectionTransfers[1].problems;
}

// A line end in a name would end the name there on a restore: the save writes
// the name up to it, never splits a record, and names the label. An erased label
// (no point type, name bytes 0xFF) is saved as its restore writes it back, without
// a word; a name "[FIN]" is a name.
TEST_F(LabelEditor, AProjectSaveWritesEveryLabelAndNamesOneItsLinesCannotCarry) {
    // Old content is put there so that the checks below can only pass on a file this save has
    // written.
    Write("LABELS.INI", "previous\r\n");
    PutRawLabel(1, kObjBO, 11, "Pump\nA");
    PutRawLabel(2, 0xFF, 0xFF, std::string(18, '\xFF'));
    PutLabel(3, kObjResBit, 4, "[FIN]");
    Transfer(false);
    g_createDocumentation = 0;
    CLabel save;
    save.DoModal();
    ASSERT_EQ(g_sectionTransfers.size(), 1u);
    // A label that can't be carried exactly is a warning and not a failure; the transfer still
    // counts as done.
    EXPECT_TRUE(g_sectionTransfers[0].ok) << g_sectionTransfers[0].problems;
    // The warning lists the raw bytes: type 04, number 0B, then the name with the line feed 0A and
    // the A after it, which the file itself leaves out.
    EXPECT_EQ(g_sectionTransfers[0].warnings, "label 2 holds bytes its lines cannot carry exactly (04 0B 50 75 6D 70 0A 41)\n");
    const std::string file = Read("LABELS.INI");
    // Three cases lie next to each other: the name cut at its line feed, the erased label as type
    // 255, number 255 + 1 = 256 and 18 underscores, and a name that looks like the end mark but is
    // followed by label 5.
    EXPECT_NE(file.find("[ETIQUETA 2]\r\n4\r\n12\r\nPump\r\n[ETIQUETA 3]\r\n255\r\n256\r\n" + std::string(18, '_') +
                        "\r\n[ETIQUETA 4]\r\n8\r\n4\r\n[FIN]\r\n[ETIQUETA 5]"),
              std::string::npos)
        << file.substr(0, 300);
}

// A name byte above 0x7F of a label in use is saved as read (Windows-1252, as
// the controller holds it) and named, since either restore writes another byte
// in its place: "_" record by record, "?" with reindexing. Once restored, the
// label saves as the controller then holds it, and stays so. An unused label's
// byte is saved as its restore writes it back.
TEST_F(LabelEditor, ANameByteAbove0x7FIsSavedAsReadAndTheRestoreWritesItsOwnInItsPlace) {
    // The firmware version decides which restore runs, and with it the replacement character:
    // below 3.0 record by record, from 3.0 on with the table rewritten.
    for (const auto& [firmware, replaced] :
         {std::pair{2.9f, std::string("Caf_")}, std::pair{3.0f, std::string("Caf?")}}) {
        SCOPED_TRACE(replaced);
        PutRawLabel(0, kObjAI, 0, "Caf\xE9");
        // Type 0 marks the label as unused, so its byte 0x80 is already saved as an underscore and
        // gives no warning.
        PutRawLabel(3, 0, 0, "x\x80");
        g_firmwareVersion = firmware;
        const auto save = [this] {
            Transfer(false);
            g_createDocumentation = 0;
            CLabel dialog;
            dialog.DoModal();
            EXPECT_TRUE(g_sectionTransfers.back().ok) << g_sectionTransfers.back().problems;
            const std::string file = Read("LABELS.INI");
            // The restores in between change the stamp, so the header line is cut off; otherwise
            // two equal tables would compare as different.
            return file.substr(file.find("\r\n")); // the header holds the controller's stamp
        };
        const auto restore = [] {
            Transfer(true);
            CLabel dialog;
            dialog.DoModal();
            EXPECT_TRUE(g_sectionTransfers.back().ok) << g_sectionTransfers.back().problems;
        };
        // From here the steps build on each other: save with the odd byte, restore it as the
        // replacement, save again without a warning. A further restore and save must give the same
        // text, which shows that the replacement happens only once.
        const std::string first = save();
        EXPECT_NE(first.find("[ETIQUETA 1]\r\n1\r\n1\r\nCaf\xE9\r\n"), std::string::npos)
            << first.substr(0, 200);
        EXPECT_NE(first.find("[ETIQUETA 4]\r\n0\r\n1\r\nx_\r\n"), std::string::npos);
        EXPECT_EQ(g_sectionTransfers.back().warnings,
                  "label 1 holds bytes its lines cannot carry exactly (01 00 43 61 66 E9)\n");
        restore();
        EXPECT_EQ(DeviceLabel(0), (std::tuple<int, int, std::string>{kObjAI, 1, replaced}));
        const std::string second = save();
        EXPECT_NE(second.find("[ETIQUETA 1]\r\n1\r\n1\r\n" + replaced + "\r\n"), std::string::npos);
        EXPECT_EQ(g_sectionTransfers.back().warnings, "");
        restore();
        EXPECT_EQ(save(), second);
    }
}

// --- the restores ---

const std::string kRestoredName = "Restored name";

// Prepares a file with three filled records and a controller that holds something else, so that a
// restore has to both write the new labels and remove the old one.
class LabelRestore : public LabelTest {
protected:
    LabelRestore() : LabelTest(LabelLink(true)) {
        // BI-2, NULL, AI-7 and the controller's name; a stale label at 150 on the controller.
        Write("LABELS.INI",
              LabelsIni({{1, {kObjBI, 2, "Pump"}}, {3, {kObjAI, 7, "Temp"}}, {200, {0, 1, kRestoredName}}}));
        PutLabel(149, kObjAO, 3, "Stale");
        // Forgets the write that planted the stale label, so the writes a test counts come from
        // the restore alone.
        Device().ClearWrites();
        Transfer(true);
    }
    // Returns the number of transfers recorded so far, not a result of this run; a second call in
    // the same test gives 2.
    int Restore(float firmware) {
        g_firmwareVersion = firmware;
        CLabel restore;
        restore.DoModal();
        return static_cast<int>(g_sectionTransfers.size());
    }
    // When a frame of the command reached the controller, in order (virtual ms).
    std::vector<std::int64_t> TimesOf(const std::string& command) const {
        std::vector<std::int64_t> times;
        // The comparison starts at position 3 to skip the ">aa" in front of the command.
        for (const LineEvent& e : link.Events())
            if (e.kind == LineEvent::Write && e.bytes.compare(3, command.size(), command) == 0)
                times.push_back(e.atMs);
        return times;
    }
};

TEST_F(LabelRestore, BeforeFirmware3TheRecordsAreWrittenOneByOneThenReindexed) {
    ASSERT_EQ(Restore(2.9f), 1);
    EXPECT_TRUE(g_sectionTransfers[0].ok) << g_sectionTransfers[0].problems;
    const std::vector<Sent> writes = LabelWrites();
    // 200 records as they stand in the file, three from the reindexing and the name on leaving
    // make 204.
    ASSERT_EQ(writes.size(), 204u);
    EXPECT_EQ(writes[0], (Sent{0, kObjBI, 2, "Pump"}));
    EXPECT_EQ(writes[1], (Sent{1, 0, 1, ""}));
    EXPECT_EQ(writes[2], (Sent{2, kObjAI, 7, "Temp"}));
    // The stale label 150 goes because NULL records are written like any others, without being
    // skipped.
    EXPECT_EQ(writes[149], (Sent{149, 0, 1, ""}));
    EXPECT_EQ(writes[199], (Sent{199, 0, 1, kRestoredName}));
    // The reindexing of the three used labels, written back after ">aaFcc".
    EXPECT_EQ(writes[200], (Sent{0, kObjAI, 7, "Temp"}));
    EXPECT_EQ(writes[201], (Sent{1, kObjBI, 2, "Pump"}));
    EXPECT_EQ(std::get<1>(writes[202]), 0);
    EXPECT_EQ(FramesOf("F").size(), 1u);
    // The restored name stays: the editor's name field took it from the file.
    EXPECT_EQ(writes[203], (Sent{199, 0, 200, kRestoredName}));
    // The finder: no ADB, ADI or ADF label; the enhanced one with AI first and BI second.
    for (int address : {9590, 9591, 9592})
        EXPECT_EQ(Device().Eeprom(address), 255) << address;
    EXPECT_EQ(Device().Eeprom(32202), 0);
    EXPECT_EQ(Device().Eeprom(32203), 1);
    EXPECT_EQ(Device().Eeprom(32204), 255);
    // The last two records wait 800 ms first.
    const std::vector<std::int64_t> times = TimesOf("2E68");
    // The times have the same indexes as the writes, so 198 and 199 are the last two records. The
    // check on 197 shows that the wait does not apply to the one before them.
    EXPECT_GE(times[198] - times[197], 800);
    EXPECT_GE(times[199] - times[198], 800);
    EXPECT_LT(times[197] - times[196], 800);
    EXPECT_EQ(g_mainWindowTextStale, 1);
}

TEST_F(LabelRestore, FromFirmware3TheTableIsClearedAndWrittenReindexed) {
    ASSERT_EQ(Restore(3.0f), 1);
    EXPECT_TRUE(g_sectionTransfers[0].ok) << g_sectionTransfers[0].problems;
    // The frames in order: clear, ">aaFcc", the kept labels, the name, the finder.
    const auto body = [](const std::string& frame) { return frame.substr(3, frame.size() - 6); };
    std::vector<std::string> sent;
    for (const std::string& frame : link.Frames())
        if (frame.compare(3, 2, "2E") == 0 || (frame.size() == 7 && frame[3] == 'F'))
            sent.push_back(body(frame));
    // The clear has to come first, since only the kept labels and the name are written after it.
    // Points count from 0, so AI-7 is 6. 0x2576 to 0x2578 are the addresses 9590 to 9592, and the
    // last frame gives AI index 0, BI index 1 and FF for the other nine types.
    const std::vector<std::string> expected = {
        "2E6F0F0008",
        "F",
        body(LabelWriteFrame(0, kObjAI, 6, LabelNameField("Temp", '?'))),
        body(LabelWriteFrame(1, kObjBI, 1, LabelNameField("Pump", '?'))),
        body(LabelWriteFrame(199, 0, 0, LabelNameField(kRestoredName, '?'))),
        "2E6B002576FF",
        "2E6B002577FF",
        "2E6B002578FF",
        "2E71007DCA0B0001FFFFFFFFFFFFFFFFFF00",
    };
    EXPECT_EQ(sent, expected);
    EXPECT_EQ(std::get<0>(DeviceLabel(149)), 0) << "the clear command emptied the table";
    EXPECT_EQ(std::get<2>(DeviceLabel(199)), kRestoredName);
    // The label cache and its file describe the restored table.
    EXPECT_EQ(g_labelCache[0].type, kObjAI);
    EXPECT_EQ(g_labelCache[1].Name(), "Pump");
    EXPECT_EQ(g_labelCache[2].type, 0);
    // The stamp lies low byte first at 33 and 34. The cache file has to carry the same value the
    // controller holds, since a stamp that differs would make it look out of date.
    const unsigned stamp = Device().Eeprom(33) + 256u * Device().Eeprom(34);
    EXPECT_TRUE(CacheFile().starts_with(
        Format("[INICIO ETIQUETAS, timeStamp=%u] \r\n[ETIQUETA 1]\r\n1\r\n7\r\nTemp", stamp)))
        << CacheFile().substr(0, 80);
    EXPECT_TRUE(CacheFile().ends_with("[FIN]\r\n"));
    EXPECT_NE(link.Log("CommSeq.LOG").find("] --->[CLabel::OnEfficientRestore]--->[done here!]\r\n"),
              std::string::npos);
}

TEST_F(LabelRestore, AMalformedFileIsRefusedAndTheControllerKeptAsItWas) {
    struct Case {
        std::string file;
        std::string fault;
    };
    const Case cases[] = {
        {LabelsIni({}, 150), "line 603: label 151 is cut short"},
        {LabelsIni({{4, {kObjAI, 257, "x"}}}), "line 14: label 4: no number 0..256"},
        {LabelsIni({{2, {300, 1, "x"}}}), "line 6: label 2: no type 0..255"},
        {LabelsIni({{2, {kObjAI, 1, std::string(300, 'n')}}}),
         "line 9: the line is too long or holds a CR or a NUL"},
    };
    for (float firmware : {2.9f, 3.0f})
        for (const Case& c : cases) {
            SCOPED_TRACE(Format("%.1f %s", static_cast<double>(firmware), c.fault.c_str()));
            Write("LABELS.INI", c.file);
            // Drops the frames of the case before, so the check for writes looks at this run only.
            link.ClearEvents();
            // The list of transfers grows over the cases, so the new entry is found by its growth
            // and read from the back.
            const std::size_t before = g_sectionTransfers.size();
            desktop.AnswerMessageBox(IDOK, "Error reading from disk");
            Restore(firmware);
            ASSERT_EQ(g_sectionTransfers.size(), before + 1);
            EXPECT_FALSE(g_sectionTransfers.back().ok);
            EXPECT_NE(g_sectionTransfers.back().problems.find(c.fault), std::string::npos)
                << g_sectionTransfers.back().problems;
            EXPECT_TRUE(FramesOf("2E").empty()) << "nothing is written from a file that is not whole";
        }
    // Not cleared in the loop, this covers the eight runs together.
    EXPECT_TRUE(Writes().empty());
}

TEST_F(LabelRestore, ARecordRestoreRepeatsAFailedWriteOnceAndEndsWhenTheRepetitionFails) {
    // This fault hits label 11, index 0x0A, once, so the repetition succeeds. FailCommand below
    // keeps failing, so the repetition fails as well.
    link.Site().AddFault(
        {.match = FaultMatch::Command, .text = "2E680A", .kind = FaultKind::NReply, .code = "10"});
    ASSERT_EQ(Restore(2.9f), 1);
    EXPECT_TRUE(g_sectionTransfers[0].ok) << g_sectionTransfers[0].problems;
    EXPECT_EQ(FramesOf("2E680A").size(), 2u) << "the write, and once more";
    EXPECT_EQ(FramesOf("F").size(), 2u) << "the line brought back, and the reindexing's";
    EXPECT_EQ(std::get<0>(DeviceLabel(199)), 0);
    EXPECT_EQ(std::get<2>(DeviceLabel(199)), kRestoredName) << "the restore went on to the end";

    // The second half counts its writes from here; the frames of the first restore stay in the
    // link's log.
    Device().ClearWrites();
    FailCommand("2E680A");
    Restore(2.9f);
    ASSERT_EQ(g_sectionTransfers.size(), 2u);
    EXPECT_FALSE(g_sectionTransfers[1].ok);
    EXPECT_NE(g_sectionTransfers[1].problems.find("label 11 not written"), std::string::npos);
    // The simulator takes a write before the fault spoils its reply: label 11 is
    // seen twice, then nothing more.
    const std::vector<Sent> writes = LabelWrites();
    // Labels 1 to 10 make ten writes and label 11 two. After the failed repetition neither the
    // reindexing nor the name write follows.
    ASSERT_EQ(writes.size(), 12u);
    EXPECT_EQ(std::get<0>(writes[10]), 10);
    EXPECT_EQ(std::get<0>(writes[11]), 10);
}

TEST_F(LabelRestore, AnInteractiveRestoreThatFailsSaysWhere) {
    // Without a project transfer the dialog opens as the editor, and the restore has to be started
    // by its button and confirmed.
    g_projectTransferActive = 0;
    g_firmwareVersion = 2.9f;
    FailCommand("2E68C7"); // the name record: "Finished."
    // The script has no Escape: the failed restore closes the editor itself, which the IDCANCEL
    // below confirms.
    desktop.When(IDD_LABEL).Click(IDC_LABEL_RESTORE_FROM_DISK);
    desktop.AnswerMessageBox(IDYES, "Do you want to replace with data from disk ?");
    desktop.AnswerMessageBox(IDOK, "Finished.");
    CLabel dialog;
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(LabelWrites().size(), 201u) << "every record, the last one twice, and nothing after it";
    // The one frame belongs to the repetition, as in the test above. The reindexing would have
    // sent a second.
    EXPECT_EQ(FramesOf("F").size(), 1u);
}

// --- the LCD names and the gateway ---

TEST_F(LabelEditor, ImportingTheLcdNamesWritesRemotePointLabelsUpToTheLastLabel) {
    Device().ClearWrites();
    // The import starts at the label shown, so 197 leaves only the places 197, 198 and 199 for the
    // fifty names.
    desktop.When(IDD_LABEL)
        .SetText(IDC_LABEL_NUMBER, "197")
        .Click(IDC_LABEL_READ)
        .Click(IDC_LABEL_IMPORT_LCD)
        .After(kAfterWork)
        .Escape();
    desktop.AnswerMessageBox(IDYES, "The current labels will be overwritten with the fifty labels");
    CLabel dialog;
    dialog.DoModal();
    const std::vector<Sent> writes = LabelWrites();
    ASSERT_GE(writes.size(), 3u);
    // The names keep the trailing blanks of their eight characters, and the points are numbered
    // from 1 whatever the label they land in.
    EXPECT_EQ(writes[0], (Sent{196, kObjRemote, 1, "RMT-1   "}));
    EXPECT_EQ(writes[1], (Sent{197, kObjRemote, 2, "RMT-2   "}));
    EXPECT_EQ(writes[2], (Sent{198, kObjRemote, 3, "RMT-3   "}));
    // Counts by type, because the name write on leaving is in the list as well. Label 200 holds
    // that name, so the import may not reach it.
    EXPECT_EQ(std::count_if(writes.begin(), writes.end(),
                            [](const Sent& w) { return std::get<1>(w) == kObjRemote; }),
              3)
        << "the import stops at label 199";
}

class GatewayLabels : public LabelTest {
protected:
    GatewayLabels() : LabelTest(Gateway()) {}
    // Static because it is called for the base class's argument, before any part of the fixture
    // has been constructed.
    static SimLinkOptions Gateway() {
        SimLinkOptions options;
        options.controller.gatewayDatabase = true;
        return options;
    }
};

TEST_F(GatewayLabels, TheGatewaysLabelsShowTheirStampAndCacheStatus) {
    g_useIp = 0;
    g_gtw7Standalone = 1;
    // The version is a plain number: 3.164 stands for 3.16.4, the first that offers the cache
    // status, and the 3.16 of the next test lies below it.
    g_firmwareVersion = 3.164f;
    desktop.When(IDD_LABEL)
        .Do([](CDialog& d) {
            auto* types = dynamic_cast<CComboBox*>(d.GetDlgItem(IDC_LABEL_TYPE));
            // With the gateway's own labels the same type index gets another text and the full
            // range of 255, which is why the point 200 further down is accepted where an AI would
            // end at 40.
            EXPECT_EQ(types->GetLBText(kObjAI), "GTW7.IP remote point 1 to 255");
            EXPECT_TRUE(d.GetDlgItem(IDC_LABEL_GATEWAY_SYNC)->IsWindowVisible());
            EXPECT_EQ(TextOf(d, IDC_LABEL_GATEWAY_STATUS), "idx=0 ctr=0 last=255 ts=0 Nc=0 cD=0");
        })
        .Select(IDC_LABEL_TYPE, kObjAI)
        .SetText(IDC_LABEL_POINT_NUMBER, "200") // no limit on the gateway's own points
        .SetText(IDC_LABEL_NAME, "IP point")
        .Click(IDC_LABEL_SAVE)
        .Do([this](CDialog& d) {
            // The gateway's stamp lies at 27 and 28, low byte first, not at the 33 and 34 that the
            // restore test reads. A save has to change it and show the new time at once.
            const unsigned stamp = Device().Eeprom(27) + 256u * Device().Eeprom(28);
            EXPECT_NE(stamp, 0u);
            EXPECT_EQ(TextOf(d, IDC_LABEL_STAMP), LabelStampText(stamp));
        })
        .Click(IDC_LABEL_GATEWAY_SYNC)
        .Do([](CDialog& d) {
            EXPECT_EQ(TextOf(d, IDC_LABEL_GATEWAY_STATUS), "GTW7 label cache synching with SPI::TQ");
        })
        .Escape();
    CLabel dialog;
    dialog.DoModal();
    // One click sends the synchronising command once; the status text alone would not prove that
    // it went out.
    EXPECT_EQ(FramesOf("1E6F6A0002").size(), 1u);
    EXPECT_EQ(std::get<2>(DeviceLabel(0)), "IP point");
}

TEST_F(GatewayLabels, OlderGatewaysSayWhichVersionTheCacheNeeds) {
    g_gtw7Standalone = 1;
    g_firmwareVersion = 3.16f;
    desktop.When(IDD_LABEL)
        .Do([](CDialog& d) {
            EXPECT_EQ(TextOf(d, IDC_LABEL_GATEWAY_STATUS), "Version >= 3.16.4 needed");
            EXPECT_FALSE(d.GetDlgItem(IDC_LABEL_GATEWAY_SYNC)->IsWindowEnabled());
        })
        .Escape();
    CLabel dialog;
    dialog.DoModal();
    // On an older version the cache commands are not sent at all, not even to ask for the status.
    EXPECT_TRUE(FramesOf("1E6F6A").empty());
}

} // namespace

// --- the listings ---

class LabelListing : public LabelTest {
protected:
    // The folder belongs to the base class, which is constructed before this member, so its path
    // is ready here. The guard records which file the listing opens.
    TextViewerGuard viewer{folder.Path()};
};

TEST_F(LabelListing, TheThreeListingsOfTheLabelsWithTheirValues) {
    PutLabel(0, kObjAI, 1, "Outdoor temp");
    // The names hold what the three formats treat differently: comma and quotes for the CSV, angle
    // brackets, ampersand and apostrophe for the HTML.
    PutLabel(1, kObjBI, 2, "Door, \"main\"");
    PutLabel(2, kObjADF, 3, "T<set> & 'x'");
    PutLabel(3, kObjADI, 1, "Flow");
    PutLabel(4, kObjADB, 2, "Mode");
    PutLabel(5, kObjResBit, 5, "ETIQUETA vieja"); // left out as empty
    PutLabel(6, kObjTimer, 2, "   spare");        // left out as empty
    PutLabel(7, kObjRemote, 50, "Roof unit");
    // Type 13 has no name, so this label shows how the listings deal with a type they don't know.
    PutLabel(8, 13, 4, "odd type");
    // The simulator counts points from 0, so 2 is ADF-3, the point label 3 names. The two lines
    // below set ADI-1 and ADB-2 in the same way.
    Device().Point(kSimADF, 2).value = 2.5f;
    Device().Point(kSimADI, 0).value = 1234;
    Device().Point(kSimADB, 1).value = 7;
    Device().ClearWrites();
    desktop.When(IDD_LABEL).Click(IDC_LABEL_DOCUMENT).After(kAfterWork).Escape();
    CLabel dialog;
    dialog.DoModal();
    ExpectGoldenBytes("LABELS.TXT", Read("LABELS.TXT"));
    ExpectGoldenBytes("LABELS.CSV", Read("LABELS.CSV"));
    ExpectGoldenBytes("LABELS.HTML", Read("LABELS.HTML"));
    EXPECT_EQ(viewer.Opened(), ProjectFile("LABELS.TXT"));
    EXPECT_EQ(LabelWrites(), (std::vector<Sent>{kNameWrite})) << "the label shown was unchanged";
}

TEST_F(LabelListing, AnEmptyTableListsOnlyTheRegionsAndTheChosenProgramIsStarted) {
    desktop.When(IDD_LABEL)
        .Click(IDC_LABEL_DOC_SHEET)
        .Click(IDC_LABEL_DOC_VALUES) // no values
        .Click(IDC_LABEL_DOCUMENT)
        .After(kAfterWork)
        .Escape();
    // The listing is written before the program is started, so a failed start costs only this
    // message and the files can still be checked.
    desktop.AnswerMessageBox(IDOK, "Error loading the selected program:\n\nNOTEPAD / EXCEL / EXPLORER");
    CLabel dialog;
    dialog.DoModal();
    const std::string txt = Read("LABELS.TXT");
    // With no labels the range ends at 0, and the listing still has its header and the regions.
    EXPECT_NE(txt.find("  [LABEL 1-0]\r\n"), std::string::npos) << txt.substr(0, 400);
    EXPECT_NE(txt.find("  Device address:           \t[USB]\r\n"), std::string::npos);
    EXPECT_NE(txt.find("\tANALOG INPUTS\r\n"), std::string::npos);
    // A K_BYTE constant is one less than its number, 255 giving 254, so its text needs no read
    // from the controller.
    EXPECT_NE(txt.find("K_BYTE-255 \t\t[K_BYTE   Val.=254]\r\n"), std::string::npos) << "constants only here";
    EXPECT_EQ(Read("LABELS.CSV").find("K_BYTE"), std::string::npos);
    // The chosen program is kept in a global and so outlasts the dialog.
    EXPECT_EQ(g_labelDocTarget, 1);
    EXPECT_TRUE(FramesOf("15").empty()) << "no value read without the option";
}
