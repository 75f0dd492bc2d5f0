// The memory-sharing dialog against tq8sim: the map read, decoded and written in
// both modes, the erased map, the force save, the PLC clear, a map that cannot be
// read or written; and the script storage, stored and recovered by a person and
// by the command line.

#include <gtest/gtest.h>

#include "config/MemorySharing.h"

#include <sys/stat.h>

#include <filesystem>
#include <functional>

#include "device/DeviceTexts.h"
#include "link/Status.h"
#include "platform/io/ProcessExit.h"
#include "resources/celmora/CelmoraTemplates.h"
#include "resources/celmora/MemorySharingTemplates.h"
#include "tests/views/ViewFixtures.h"
#include "tests/views/ViewsTestSupport.h"

namespace {

// Asked before a map write when the dialog is shown; a No leaves the controller's map unwritten.
// The automatic mode writes without it.
constexpr const char* kShareQuestion = "If you accept the changes, memory will be shared";
// Unlike the question above, this message also appears in the automatic mode, so a test with a
// conflicting map must queue answers for it there too.
constexpr const char* kConflictText = "Changes to conflicting configuration setup were made";

// Describes the simulated controller: the fitted memories as a bit mask and the firmware in
// thousandths, so 2790 stands for 2.79.
SimLinkOptions Fitted(int memories, int firmware = 2790, std::string model = "TQ5") {
    SimLinkOptions options;
    options.controller.fittedMemories = static_cast<std::uint8_t>(memories);
    options.controller.firmware = firmware;
    options.controller.model = std::move(model);
    return options;
}

class MemorySharingTest : public ViewTest {
protected:
    // The firmware and identity globals are derived from the simulated controller's own
    // configuration, so the two cannot disagree. For the default, 2790 / 1000 gives 2.79 and 2790
    // % 1000 / 10 gives 79, which makes the text "TQ5-2.79, Hw1". A derived fixture therefore
    // changes the controller through Fitted and leaves the globals alone.
    explicit MemorySharingTest(SimLinkOptions options = Fitted(0x01)) : ViewTest(std::move(options)) {
        RegisterCelmoraTemplates();
        const int firmware = link.Device().Config().firmware;
        g_firmwareVersion = static_cast<float>(firmware) / 1000.0f;
        g_identityText = Format("%s-%d.%02d, Hw1", link.Device().Config().model.c_str(), firmware / 1000,
                                firmware % 1000 / 10);
        // The transfer state is global and outlives a dialog. It is reset here and again in the
        // destructor so that one test's outcome is not taken for another's.
        ResetScriptTransfer();
    }
    ~MemorySharingTest() override { ResetScriptTransfer(); }

    // Puts the bytes straight into the simulated EEPROM without going over the link, so the setup
    // does not show up in MapWrites.
    void SetMap(const MemoryMap& map) {
        for (int i = 0; i < kMemoryMapBytes; ++i)
            Device().SetEeprom(kMemoryMapAddress + i, map[static_cast<std::size_t>(i)]);
    }
    // Stores a valid map with the given codes and bytes 1 to 5 left at zero. That is enough for
    // decoding tests; a map composed by the dialog may fill those bytes.
    void SetCodes(int seg1, int seg2, int seg3) {
        SetMap({kMapWritten, 0, 0, 0, 0, 0, Byte(seg1), Byte(seg2), Byte(seg3)});
    }
    static std::uint8_t Byte(int v) { return static_cast<std::uint8_t>(v); }
    MemoryMap Map() {
        MemoryMap map{};
        for (int i = 0; i < kMemoryMapBytes; ++i)
            map[static_cast<std::size_t>(i)] = Device().Eeprom(kMemoryMapAddress + i);
        return map;
    }
    // The map writes the controller took: one counted write of nine bytes at 32250.
    std::vector<std::vector<std::uint8_t>> MapWrites() {
        // Script storage is written through the same table, so the bank and the address are both
        // needed to tell a map write from a script record.
        std::vector<std::vector<std::uint8_t>> writes;
        for (const WriteRecord& w : TableWrites(kTableExtMemory))
            if (w.sub == 0 && w.address == kMemoryMapAddress) writes.push_back(w.data);
        return writes;
    }
    // Runs the dialog; `steps` while it is up (nothing: it must end by itself).
    struct Run {
        // Copies of what the dialog answered, taken while it still exists, so that a test can
        // check them after Open has returned.
        INT_PTR result = 0;
        MemorySharingResult answers;
        int emailSelected = 0;
    };
    // Runs one dialog from start to end. The script is registered before DoModal, because the call
    // returns only when the dialog has ended. The preset comes after m_autoClose is set and before
    // the dialog opens, so it can set the memory flags that the opening works with.
    Run Open(bool automatic, std::function<void(ScriptedDesktop::Script&)> steps = {},
             std::function<void(CMemorySharing&)> preset = {}) {
        if (steps) {
            auto script = desktop.When(IDD_MEMORY_SHARING);
            steps(script);
        }
        CMemorySharing dialog;
        dialog.m_autoClose = automatic ? 1 : 0;
        if (preset) preset(dialog);
        Run run;
        run.result = dialog.DoModal();
        run.answers = dialog.Result();
        run.emailSelected = dialog.m_emailSelected;
        return run;
    }
    static bool Enabled(CDialog& d, int id) { return d.GetDlgItem(id)->IsWindowEnabled() != FALSE; }
};

TEST_F(MemorySharingTest, AnErasedMapGetsTheDefaultsUnaskedInTheAutomaticMode) {
    ASSERT_EQ(Map()[0], kMapErased) << "a fresh controller's map is erased";
    const Run run = Open(true);
    EXPECT_EQ(run.result, IDOK);
    // Here both writes carry the same bytes, since the composed map of a base memory is zero after
    // its mark. Only the count shows that there were two.
    const auto writes = MapWrites();
    ASSERT_EQ(writes.size(), 2u) << "the all-zero map, then the map composed";
    EXPECT_EQ(writes[0], (std::vector<std::uint8_t>{0xCD, 0, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(Map(), (MemoryMap{0xCD, 0, 0, 0, 0, 0, 0, 0, 0})) << "a base memory: every segment on trends";
    EXPECT_EQ(run.answers.mapConfigured, 1);
    EXPECT_TRUE(desktop.MessageBoxes().empty());
}

TEST_F(MemorySharingTest, AnErasedMapAsksTwiceWhenShown) {
    // One Yes for the all-zero map and one for the composed map, matching the two writes counted
    // below.
    desktop.AnswerMessageBox(IDYES, kShareQuestion);
    desktop.AnswerMessageBox(IDYES, kShareQuestion);
    EXPECT_EQ(Open(false).result, IDOK);
    EXPECT_EQ(MapWrites().size(), 2u);
    EXPECT_EQ(Map()[0], kMapWritten);

    // No to the first question: nothing is written and the dialog stays.
    SetMap({0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF});
    // Drops the two writes of the first half, which would otherwise make the empty check below
    // fail.
    Device().ClearWrites();
    desktop.AnswerMessageBox(IDNO, kShareQuestion);
    EXPECT_EQ(Open(false, [](auto& s) { s.Click(IDCANCEL); }).result, IDCANCEL);
    EXPECT_TRUE(MapWrites().empty());
}

TEST_F(MemorySharingTest, AControllerThatRefusesTheDefaultsGetsThemOnceAnOpening) {
    // The prefix is a write to table 71, bank 00, at address 7DFA, which is 32250. Both map writes
    // begin with it, so both are refused, yet one message is expected. A third frame would mean
    // that the opening keeps trying.
    FailCommand("2E71007DFA");
    desktop.AnswerMessageBox(IDOK, "Error opening serial communication port.");
    EXPECT_EQ(Open(true).result, IDCANCEL);
    EXPECT_EQ(FramesOf("2E71007DFA").size(), 2u) << "the all-zero map, then the map composed";
}

TEST_F(MemorySharingTest, TheAutomaticModeWritesOnlyAConflict) {
    struct Case {
        const char* name;
        std::array<int, 3> codes;
        bool written;
        MemoryMap after;
    };
    // In the first row the options fit the controller and the map is left alone, so its last field
    // is not looked at. In the second, segments 2 and 3 both hold the labels: segment 2 keeps
    // them, segment 3 falls back to trends, and the map written has 5 in byte 7 and 0 in byte 8.
    const Case cases[] = {
        {"valid, nothing to change", {1, 0, 4}, false, {}},
        {"labels in segments 2 and 3", {0, 5, 5}, true, {0xCD, 0, 0, 0, 0, 0, 0, 5, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The rows share one controller, so the writes of the row before must not be counted
        // again.
        Device().ClearWrites();
        SetCodes(c.codes[0], c.codes[1], c.codes[2]);
        // Told at opening, and again by the write's own check.
        for (int told = 0; c.written && told < 2; ++told)
            desktop.AnswerMessageBox(IDOK, kConflictText);
        const Run run = Open(true);
        EXPECT_EQ(run.result, IDOK);
        EXPECT_EQ(run.answers.mapConfigured, 1);
        EXPECT_EQ(MapWrites().size(), c.written ? 1u : 0u);
        if (c.written) {
            EXPECT_EQ(Map(), c.after);
        }
    }
    // The PLC-2 of segment 3 is an answer.
    SetCodes(0, 0, 4);
    // Code 4 in segment 3 sets the first of the six flags, the place of PLC-2 in the base memory.
    EXPECT_EQ(Open(true).answers.allotment, (std::array<int, 6>{1, 0, 0, 0, 0, 0}));
}

class MemorySharingExpansion : public MemorySharingTest {
protected:
    MemorySharingExpansion() : MemorySharingTest(Fitted(0x05)) {}
};

TEST_F(MemorySharingExpansion, AMovedOptionIsNotWrittenUnseen) {
    // Segment 1's 8K storage gives way to the 32K one, which is not chosen: trends.
    SetCodes(1, 0, 0);
    // Stored code 1 is a valid choice, so there is no conflict. With the expansion present the
    // option still moves to trends and no longer matches the map. The automatic mode must not
    // write such a difference, because nobody has seen it.
    const Run run = Open(true, {}, [](CMemorySharing& d) { d.m_memExpansion1 = 1; });
    EXPECT_EQ(run.result, IDOK);
    EXPECT_TRUE(MapWrites().empty());
}

TEST_F(MemorySharingTest, TheEmailStorageReadsAsTrendsAndIsNoAnswer) {
    // Code 2 in segment 3 opens as option 0 without a conflict. The controller therefore keeps the
    // 2 in its map until a person saves another choice.
    SetCodes(0, 0, 2);
    const Run run = Open(true);
    EXPECT_EQ(run.emailSelected, 0);
    EXPECT_TRUE(MapWrites().empty());
}

TEST_F(MemorySharingTest, OkWritesOnlyAChangeAndForceSaveAlways) {
    SetCodes(0, 0, 0);
    // Unchanged: no question, no write.
    EXPECT_EQ(Open(false, [](auto& s) { s.Click(IDOK); }).result, IDOK);
    EXPECT_TRUE(MapWrites().empty());

    desktop.AnswerMessageBox(IDYES, kShareQuestion);
    EXPECT_EQ(Open(false, [](auto& s) { s.Click(IDC_MS_FORCE_SAVE); }).result, IDOK);
    ASSERT_EQ(MapWrites().size(), 1u);
    // The 09 after the address is the byte count, so the map goes out as one write and is not
    // split. The unchanged run before it sent no such frame, which is why the total is one.
    EXPECT_EQ(FramesOf("2E71007DFA09").size(), 1u) << "one frame, nine bytes at 32250";

    // PLC-3 in segment 2 is code 4 from firmware 2.79.
    desktop.AnswerMessageBox(IDYES, kShareQuestion);
    // The change is found against the map just saved, which has trends in segment 2. PLC-3 puts 4
    // in byte 7 and the mark 0x02 in byte 2, and sets the second of the six flags.
    const Run run = Open(false, [](auto& s) { s.Click(IDC_MS_SEG2_PLC3).Click(IDOK); });
    EXPECT_EQ(Map(), (MemoryMap{0xCD, 0, 0x02, 0, 0, 0, 0, 4, 0}));
    EXPECT_EQ(run.answers.allotment, (std::array<int, 6>{0, 1, 0, 0, 0, 0}));

    // No to the question: the dialog stays, the map as it was.
    Device().ClearWrites();
    desktop.AnswerMessageBox(IDNO, kShareQuestion);
    // The map now holds PLC-3, so choosing trends is a real change and brings the question. The
    // dialog stays open after the No, so the script needs a Cancel to end it.
    Open(false, [](auto& s) { s.Click(IDC_MS_SEG2).Click(IDOK).Click(IDCANCEL); });
    EXPECT_TRUE(MapWrites().empty());
}

class MemorySharingOldFirmware : public MemorySharingTest {
protected:
    MemorySharingOldFirmware() : MemorySharingTest(Fitted(0x01, 2750)) {}
};

TEST_F(MemorySharingOldFirmware, Code4ReadsAsTrendsAndPlc3IsStoredAsCode2) {
    // At 2.75 code 4 has no meaning in segment 2, so the trends button is the one checked.
    // Choosing PLC-3 then changes the option, and the save uses the code this firmware knows, 2.
    SetCodes(0, 4, 0);
    desktop.AnswerMessageBox(IDYES, kShareQuestion);
    Open(false, [](auto& s) {
        s.Do([](CDialog& d) { EXPECT_TRUE(d.IsDlgButtonChecked(IDC_MS_SEG2)); })
            .Click(IDC_MS_SEG2_PLC3)
            .Click(IDOK);
    });
    EXPECT_EQ(Map()[7], 2);
}

class MemorySharingSms : public MemorySharingTest {
protected:
    MemorySharingSms() : MemorySharingTest(Fitted(0x01, 2790, "TQM")) {}
};

TEST_F(MemorySharingSms, TheSmsControllerAlwaysKeepsSegment3ForSms) {
    // The stored map says trends, so the checked SMS button comes from the controller's model and
    // not from the map. The other choices of segment 3 are disabled, which leaves no way to move
    // it.
    SetCodes(0, 0, 0);
    Open(false, [](auto& s) {
        s.Do([](CDialog& d) {
             EXPECT_TRUE(d.IsDlgButtonChecked(IDC_MS_SEG3_SMS));
             for (int id : {IDC_MS_SEG3, IDC_MS_SEG3_SCRIPT, IDC_MS_SEG3_EMAIL, IDC_MS_SEG3_PLC2})
                 EXPECT_FALSE(Enabled(d, id)) << id;
             EXPECT_NE(d.GetDlgItemText(IDC_MS_INFO).find("SMS text messages:\t20"), std::string::npos);
         }).Click(IDCANCEL);
    });
}

TEST_F(MemorySharingTest, SmsOnAnotherControllerIsAConflict) {
    SetCodes(0, 0, 3);
    // The first box comes at the opening, where code 3 is dropped. Segment 3 then goes back to the
    // controller as trends, code 0.
    desktop.AnswerMessageBox(IDOK, kConflictText);
    desktop.AnswerMessageBox(IDOK, kConflictText); // asked again by the write's own check
    Open(true);
    EXPECT_EQ(Map()[8], 0);
}

TEST_F(MemorySharingTest, ClearingPlc2AloneWritesItsFourHundredBlocks) {
    SetCodes(0, 2, 4);
    desktop.AnswerMessageBox(IDYES, "Are you sure you want to erase PLC2 and PLC3?");
    Open(false, [](auto& s) {
        // PLC-2's box is already ticked when the dialog opens, so unticking PLC-3 is enough to
        // clear PLC-2 alone.
        s.Check(IDC_MS_CLEAR_PLC3, false)
            .Click(IDC_MS_CLEAR_PLCS)
            .Do([](CDialog& d) { EXPECT_EQ(d.GetDlgItemText(IDC_MS_CLEAR_STATUS), "Done."); })
            .Click(IDCANCEL);
    });
    const auto writes = TableWrites(kTableLogicBlocks);
    ASSERT_EQ(writes.size(), 400u);
    // The first address digit selects the PLC and the rest is the block counted from zero: 0x1000
    // is block 1 and 0x118F, 399 further on, is block 400. The simulated PLC counts its blocks
    // from one.
    EXPECT_EQ(writes.front().address, 0x1000);
    EXPECT_EQ(writes.back().address, 0x118F);
    // A cleared block is 0xFF followed by nine zeros, not ten bytes of 0xFF.
    EXPECT_EQ(writes.front().data, (std::vector<std::uint8_t>{0xFF, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(Device().Plc().Block(1, 400).bytes[0], 0xFF);
    // After table 69 and 00 comes the address 1000 and then directly the first data byte FF;
    // unlike the map's frame, this one has no byte count.
    EXPECT_EQ(FramesOf("2E6900").front().substr(0, 15), ">FF2E6900100"
                                                        "0FF")
        << "the PLC digit";

    // Both unticked: nothing; a refused block stops the clear and is named.
    Device().ClearWrites();
    desktop.AnswerMessageBox(IDYES, "Are you sure you want to erase PLC2 and PLC3?");
    Open(false, [](auto& s) {
        s.Check(IDC_MS_CLEAR_PLC2, false)
            .Check(IDC_MS_CLEAR_PLC3, false)
            .Click(IDC_MS_CLEAR_PLCS)
            .Click(IDCANCEL);
    });
    EXPECT_TRUE(TableWrites(kTableLogicBlocks).empty());

    // Blocks 1 to 6 are taken before block 7 is refused, hence six writes. The clear stops there
    // and does not go on to the next PLC, although both boxes are ticked.
    Device().Plc().refusedBlocks = {7};
    desktop.AnswerMessageBox(IDYES, "Are you sure you want to erase PLC2 and PLC3?");
    desktop.AnswerMessageBox(IDOK, "Error clearing PLC2: the controller did not take block 7.");
    Open(false, [](auto& s) { s.Click(IDC_MS_CLEAR_PLCS).Click(IDCANCEL); });
    EXPECT_EQ(TableWrites(kTableLogicBlocks).size(), 6u) << "PLC-3 is not touched";
}

TEST_F(MemorySharingTest, NothingUnreadIsDecodedOrWritten) {
    SetCodes(0, 2, 4);
    // The prefix is the read of the map at 32250. The stored code 4 in segment 3 would set the
    // first flag, so six zero flags show that nothing was decoded. The automatic mode ends without
    // a message; the shown mode reports the failed read and then closes too.
    FailCommand("1E6B007DFA");
    Run run = Open(true);
    EXPECT_EQ(run.result, IDCANCEL);
    EXPECT_EQ(run.answers.mapConfigured, 0);
    EXPECT_EQ(run.answers.allotment, (std::array<int, 6>{}));
    EXPECT_TRUE(MapWrites().empty());

    desktop.AnswerMessageBox(IDOK, Tr6(kTextReadDevice));
    run = Open(false);
    EXPECT_EQ(run.result, IDCANCEL);
}

TEST_F(MemorySharingTest, AFailedMapWriteEndsWithTheMapAsRead) {
    SetCodes(0, 0, 4);
    // The shorter prefix refuses any write to bank 0 of the table, wherever it starts.
    FailCommand("2E7100");
    desktop.AnswerMessageBox(IDYES, kShareQuestion);
    desktop.AnswerMessageBox(IDOK, "Error opening serial communication port.");
    // The screen now has PLC-3 in segment 2 and no PLC-2, which would answer {0, 1, 0, 0, 0, 0}.
    // After the failed write the answers must come from the map as read, because that is what the
    // controller still holds.
    const Run run = Open(false, [](auto& s) { s.Click(IDC_MS_SEG2_PLC3).Click(IDC_MS_SEG3).Click(IDOK); });
    EXPECT_EQ(run.result, IDCANCEL);
    EXPECT_EQ(run.answers.allotment, (std::array<int, 6>{1, 0, 0, 0, 0, 0})) << "PLC-2 as the map holds it";
}

// --- the script storage ---

class ScriptStorageDialog : public MemorySharingTest {
protected:
    // The 32 KB NVRAM: area 0, 16 KB in bank 4 from 5000.
    ScriptStorageDialog() : MemorySharingTest(Fitted(0x41)) { SetCodes(0, 0, 0); }

    // The header takes 10 records of 16 bytes, so 16000 - 160 = 15840 bytes are left for data. A
    // file must stay below this number: 15839 fits and 15840 is refused.
    static constexpr int kAvailable = 16 * 1000 - kScriptHeaderBytes;
    // As 7 and 256 have no common factor, the pattern takes on all 256 byte values before it
    // repeats. Zeros and line ends are among them, and a record lost or moved by one place would
    // show.
    static std::string Content(std::size_t size) {
        std::string bytes;
        for (std::size_t i = 0; i < size; ++i)
            bytes += static_cast<char>(i * 7 % 256);
        return bytes;
    }
    // Clicks one transfer button in the shown mode. No closing click follows, so the dialog must
    // end by itself after the transfer; a case where it stays open has to call Open with its own
    // Cancel. The NVRAM flag is set first, so a preset can still override it.
    Run Transfer(int button, std::function<void(CMemorySharing&)> preset = {}) {
        return Open(
            false, [button](auto& s) { s.Click(button); },
            [&preset](CMemorySharing& d) {
                d.m_memNvram = 1;
                if (preset) preset(d);
            });
    }
};

TEST_F(ScriptStorageDialog, AFileOfAvailableLessOneComesBackByteForByte) {
    const std::string content = Content(kAvailable - 1);
    Write("plant.txt", content);
    desktop.AnswerMessageBox(IDOK, "Total space for script storage: 16 KB");
    desktop.AnswerFileDialog(ProjectFile("plant.txt"));
    EXPECT_EQ(Transfer(IDC_MS_STORE_SCRIPT).result, IDOK);
    const auto writes = TableWrites(kTableExtMemory);
    // The file fills 989 data records and 15 bytes of the 990th. Together with the 10 of the
    // header that makes 1000 records of 16 bytes, the 16000 bytes from 5000 to 21000.
    ASSERT_EQ(writes.size(), 1000u) << "the whole area: 10 header records and 990 of data";
    EXPECT_EQ(writes.back().address, 21000 - 16);
    EXPECT_EQ(g_scriptTransfer.outcome, ScriptTransferOutcome::Done);

    desktop.AnswerMessageBox(IDYES, "Script stored:\tplant.txt\nFile size:\t\t15839 bytes");
    desktop.AnswerFileDialog(ProjectFile("back.txt"));
    EXPECT_EQ(Transfer(IDC_MS_RECOVER_SCRIPT).result, IDOK);
    EXPECT_EQ(Read("back.txt"), content);
    EXPECT_EQ(desktop.FileDialogs().back().request.fileName, "plant.txt") << "the stored name is offered";
}

TEST_F(ScriptStorageDialog, TooLargeAFileIsRefusedBeforeAnythingIsWritten) {
    Write("plant.txt", Content(kAvailable));
    desktop.AnswerMessageBox(IDOK, "Total space for script storage: 16 KB");
    desktop.AnswerFileDialog(ProjectFile("plant.txt"));
    desktop.AnswerMessageBox(IDOK, "Not enough space to save file, try compressing it and retry.");
    // A refused file leaves the dialog open, hence the Cancel that Transfer does not give.
    Open(
        false, [](auto& s) { s.Click(IDC_MS_STORE_SCRIPT).Click(IDCANCEL); },
        [](CMemorySharing& d) { d.m_memNvram = 1; });
    EXPECT_TRUE(TableWrites(kTableExtMemory).empty());
}

TEST_F(ScriptStorageDialog, AnErasedOrEmptyStorageIsNotRecovered) {
    // The mismatch is found in the header, before a file is asked for, so no file dialog opens.
    desktop.AnswerMessageBox(IDOK, "Segment information mismatches:\t");
    EXPECT_EQ(Transfer(IDC_MS_RECOVER_SCRIPT).result, IDOK);
    EXPECT_TRUE(desktop.FileDialogs().empty());

    // An empty file is stored (one data record) and refused by its size.
    Write("empty.txt", "");
    desktop.AnswerMessageBox(IDOK, "Total space for script storage");
    desktop.AnswerFileDialog(ProjectFile("empty.txt"));
    Transfer(IDC_MS_STORE_SCRIPT);
    // The 10 records of the header and the single data record.
    EXPECT_EQ(TableWrites(kTableExtMemory).size(), 11u);
    desktop.AnswerMessageBox(IDOK, "File size:    \t0 bytes");
    Transfer(IDC_MS_RECOVER_SCRIPT);
}

TEST_F(ScriptStorageDialog, AStoreThatFailsLeavesAHeaderOfSizeZero) {
    Write("plant.txt", Content(100));
    // Address 5000 + 12 * 16 = 5192 is the third data record, as the header takes records 0 to 9.
    // The 100 bytes need seven data records, so the store does reach it. The fault repeats, so
    // another try at the record fails too, while the header's addresses stay writable and the size
    // can still be put back to zero.
    link.Site().AddFault({.match = FaultMatch::Prefix,
                          .text = Format(">FF2E7104%04X", 5000 + 12 * 16),
                          .kind = FaultKind::NReply,
                          .code = "12",
                          .repeat = true});
    desktop.AnswerMessageBox(IDOK, "Total space for script storage");
    desktop.AnswerFileDialog(ProjectFile("plant.txt"));
    desktop.AnswerMessageBox(IDOK, "Error downloading file to controller.");
    Transfer(IDC_MS_STORE_SCRIPT);
    EXPECT_EQ(g_scriptTransfer.outcome, ScriptTransferOutcome::Failed);
    // Record 6 (at 5096) written twice, the second time with size 0.
    std::vector<std::vector<std::uint8_t>> sizeRecords;
    for (const WriteRecord& w : TableWrites(kTableExtMemory))
        if (w.address == 5096) sizeRecords.push_back(w.data);
    // The size is the last four bytes of the record. With zero there, a later recovery refuses the
    // storage instead of returning a part of the file as if it were whole.
    ASSERT_EQ(sizeRecords.size(), 2u);
    EXPECT_EQ(std::vector<std::uint8_t>(sizeRecords[1].begin() + 12, sizeRecords[1].end()),
              (std::vector<std::uint8_t>{0, 0, 0, 0}));
}

TEST_F(ScriptStorageDialog, OtherOptionsSinceTheStoreAreAMismatch) {
    Write("plant.txt", Content(64));
    desktop.AnswerMessageBox(IDOK, "Total space for script storage");
    desktop.AnswerFileDialog(ProjectFile("plant.txt"));
    Transfer(IDC_MS_STORE_SCRIPT);
    // Segment 2 now holds 4K of storage too: the same file's fields differ.
    SetCodes(0, 1, 0);
    desktop.AnswerMessageBox(IDOK, "Segment information mismatches:\t3");
    Transfer(IDC_MS_RECOVER_SCRIPT);
}

TEST_F(ScriptStorageDialog, NoToTheMapQuestionKeepsTheAreasTheControllerHolds) {
    Write("plant.txt", Content(64));
    // Choosing scripts for segment 3 makes the options differ from the map, so the store first
    // asks to save them. After the No the total must still be 16 KB: the unsaved segment adds
    // nothing, and the file goes to bank 4.
    desktop.AnswerMessageBox(IDNO, kShareQuestion);
    desktop.AnswerMessageBox(IDOK, "Total space for script storage: 16 KB");
    desktop.AnswerFileDialog(ProjectFile("plant.txt"));
    Open(
        false, [](auto& s) { s.Click(IDC_MS_SEG3_SCRIPT).Click(IDC_MS_STORE_SCRIPT); },
        [](CMemorySharing& d) { d.m_memNvram = 1; });
    EXPECT_TRUE(MapWrites().empty());
    for (const WriteRecord& w : TableWrites(kTableExtMemory))
        EXPECT_EQ(w.sub, 4) << "nothing written into segment 3 at bank 0";
}

// --- the command line's transfers, in process ---

TEST_F(ScriptStorageDialog, TheCommandLineStoresAndRecoversTheProjectsFile) {
    CommandLine();
    g_cliFilePath = "plant.txt";
    const std::string content = Content(300);
    Write("plant.txt", content);
    // Action 8 stores the file and action 9 recovers it. Both run in the automatic mode, and what
    // a person would read in a box goes to the console.
    g_batchSaveAction = 8;
    Run run = Open(true, {}, [](CMemorySharing& d) { d.m_memNvram = 1; });
    EXPECT_EQ(g_scriptTransfer.outcome, ScriptTransferOutcome::Done);
    EXPECT_EQ(run.answers.mapConfigured, 1);
    EXPECT_NE(desktop.Console().find("\nFile size: 300 bytes\n"), std::string::npos);
    EXPECT_NE(desktop.Console().find("[100 pct.]done\n"), std::string::npos) << desktop.Console();

    g_cliFilePath = "copy.txt";
    g_batchSaveAction = 9;
    // Without the reset, the Done left by the store could pass for the outcome of the recovery.
    ResetScriptTransfer();
    Open(true, {}, [](CMemorySharing& d) { d.m_memNvram = 1; });
    EXPECT_EQ(g_scriptTransfer.outcome, ScriptTransferOutcome::Done);
    EXPECT_EQ(Read("copy.txt"), content);
    EXPECT_NE(Read("status_log.txt").find("-FILE_R...file will be created."), std::string::npos);
}

TEST_F(ScriptStorageDialog, TheCommandLineStoreEndsWith19Or18) {
    CommandLine();
    g_batchSaveAction = 8;
    struct Case {
        const char* file;
        std::size_t size;
        int code;
        // Must end with a line break: the console check looks for the whole text, while the log
        // check cuts off the last character.
        std::string said;
        std::function<void(const std::string& path)> make = nullptr;
    };
    // Code 19 covers a missing path and one that is no regular file, and 18 a file that does not
    // fit. The large file has exactly the 15840 bytes available, which shows that equal is already
    // too much. The fifo has to be recognised before it is opened, since opening one for reading
    // normally waits for a writer.
    const Case cases[] = {
        {"missing.txt", 0, 19, "File not found: " + ProjectFile("missing.txt") + "\n"},
        {"large.txt", kAvailable, 18,
         "-FILE_S...Not enough space to save file [15840 bytes], available [15840 bytes], try compressing it "
         "and retry.\n"},
        // There, but no file to store: said so, with the code of a file not found.
        {"fifo.txt", 0, 19, "Not a regular file: " + ProjectFile("fifo.txt") + "\n",
         [](const std::string& path) { ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0); }},
        {"folder.txt", 0, 19, "Not a regular file: " + ProjectFile("folder.txt") + "\n",
         [](const std::string& path) { std::filesystem::create_directory(path); }},
        {"device.txt", 0, 19, "Not a regular file: " + ProjectFile("device.txt") + "\n",
         [](const std::string& path) { std::filesystem::create_symlink("/dev/null", path); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        g_cliFilePath = c.file;
        // A size of zero creates no file, so the missing one stays missing and the special ones
        // are made by their own function.
        if (c.size) Write(c.file, Content(c.size));
        if (c.make) c.make(ProjectFile(c.file));
        // The end of the process arrives as an exception here, so its code can be checked and the
        // loop can go on. If Open returns normally, the row fails.
        try {
            Open(true, {}, [](CMemorySharing& d) { d.m_memNvram = 1; });
            ADD_FAILURE() << "the run goes on";
        } catch (const ProcessExit& exit) {
            EXPECT_EQ(exit.code, c.code);
        }
        EXPECT_NE(desktop.Console().find("\n" + c.said), std::string::npos) << desktop.Console();
        EXPECT_NE(Read("status_log.txt").find(c.said.substr(0, c.said.size() - 1)), std::string::npos);
        // The file is judged before the first header record goes out, so a refused store leaves
        // the storage as it was.
        EXPECT_TRUE(TableWrites(kTableExtMemory).empty());
    }
}

} // namespace
