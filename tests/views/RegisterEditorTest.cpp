// The single-register editors (RES_BIT, RES_FLT) and the limit records against
// the simulated controller.

#include "views/AjustarResBit.h"
#include "views/AjustarResFlt.h"
#include "views/Limites.h"

#include "link/Tables.h"
#include "platform/io/Encoding.h"
#include "state/Identity.h"
#include "state/RunMode.h"
#include "state/Settings.h"
#include "tests/views/ViewsTestSupport.h"

namespace {

// Shared base for the register editors and the limits dialog. The tests look at the result from
// two sides: FramesOf shows what was sent, including reads and failed writes, and the filters
// below show what the simulated controller recorded as written.
class RegisterEditors : public ViewTest {
protected:
    explicit RegisterEditors(SimLinkOptions options = {}) : ViewTest(std::move(options)) {}

    // Keeps the order of writing and returns copies, so the result stays usable whatever the
    // device does later. RES_BIT writes are found here, as they go to a table.
    std::vector<WriteRecord> TableWrites(int table, int sub) {
        std::vector<WriteRecord> found;
        for (const WriteRecord& w : Writes())
            if (w.kind == WriteKind::TableWrite && w.table == table && w.sub == sub) found.push_back(w);
        return found;
    }
    // Picks out the writes to points, as opposed to tables. RES_FLT values on the controller
    // arrive this way, as points of type ADF.
    std::vector<WriteRecord> ObjectWrites() {
        std::vector<WriteRecord> found;
        for (const WriteRecord& w : Writes())
            if (w.kind == WriteKind::Write) found.push_back(w);
        return found;
    }
};

// --- RES_BIT ---

TEST(ResBitProtection, FixedAndPowerOnTimersAreNeverWritten) {
    // Covers every register, so the borders 36/37, 39/40, 250/251 and 253/254 are checked as well.
    // An unprotected register yields an empty text and not a null pointer, which is why the result
    // can be dereferenced.
    for (int n = 1; n <= 255; ++n) {
        const bool isProtected = (n >= 37 && n <= 39) || (n >= 251 && n <= 253);
        EXPECT_EQ(*ResBitProtection(n) != '\0', isProtected) << n;
    }
    EXPECT_NE(std::string(ResBitProtection(38)).find("timers fijos"), std::string::npos);
    EXPECT_NE(std::string(ResBitProtection(252)).find("bits de reset"), std::string::npos);
}

TEST_F(RegisterEditors, ResBitModifyWritesTheRegisterAndReadsItBack) {
    // Sets the neighbour of the register under test. Reading 40 must show 0; a 1 would mean that
    // the index is off by one.
    Device().SetResBit(38, true); // RES_BIT-39
    desktop.When(IDD_AJUSTAR_RES_BIT)
        .SetText(IDC_REG_NUMBER, "40")
        .Focus(IDC_REG_VALUE) // leaving the number reads register 40
        .Do([](CDialog& d) { EXPECT_EQ(TextOf(d, IDC_REG_VALUE), "0"); })
        .Click(IDC_REG_VALUE_1)
        .Do([](CDialog& d) { EXPECT_EQ(TextOf(d, IDC_REG_VALUE), "1"); })
        .SetText(IDC_REG_NUMBER, "38")
        .Click(IDC_REG_VALUE_0) // refused: a fixed timer
        .Click(IDC_REG_GREEN_1)
        .Escape();
    // Answers are kept apart from the steps, so they may be queued after the script as long as
    // this happens before DoModal. Only the attempt on register 38 uses one.
    desktop.AnswerMessageBox(IDOK, "RES_BIT-37..39 son timers fijos");
    CAjustarResBit dialog;
    dialog.DoModal();

    // Two writes are left, because the refused one never reaches the controller. Addresses count
    // from 0: RES_BIT-40 is 39 and RES_BIT-254 is 253.
    const std::vector<WriteRecord> writes = TableWrites(kTableRam, kRamResBitGroups);
    ASSERT_EQ(writes.size(), 2u);
    EXPECT_EQ(writes[0].address, 39);
    EXPECT_EQ(writes[0].data, std::vector<std::uint8_t>{1});
    EXPECT_EQ(writes[1].address, 253) << "the green LED is RES_BIT-254";
    EXPECT_EQ(Device().ResBit(39), 1);
    EXPECT_EQ(Device().ResBit(253), 1);
    EXPECT_EQ(Device().ResBit(37), 0);
}

TEST_F(RegisterEditors, ResBitClearAllSkipsTheTimersButClearsTheLeds) {
    for (int i = 0; i < 255; ++i)
        Device().SetResBit(i, true);
    desktop.When(IDD_AJUSTAR_RES_BIT)
        .Check(IDC_REG_CLEAR_ENABLE)
        .Click(IDC_REG_CLEAR_ALL)
        .After(kAfterWork)
        .Do([](CDialog& d) {
            EXPECT_EQ(TextOf(d, IDC_REG_CLEAR_PROGRESS), "Ok");
            EXPECT_EQ(TextOf(d, IDC_REG_NUMBER), "1");
        })
        .Escape();
    CAjustarResBit dialog;
    dialog.DoModal();
    // 255 registers less the six protected ones, 37 to 39 and 251 to 253. The LEDs lie just above
    // the second range and are therefore cleared.
    EXPECT_EQ(TableWrites(kTableRam, kRamResBitGroups).size(), 249u);
    for (int n = 1; n <= 255; ++n)
        EXPECT_EQ(Device().ResBit(n - 1), *ResBitProtection(n) != '\0' ? 1 : 0) << "RES_BIT-" << n;
}

TEST_F(RegisterEditors, ResBitClearAllStopsAtTheFirstWriteThatFails) {
    // The prefix holds no address, so it matches whichever register comes first. A single frame at
    // the end shows that the run neither went on to the next register nor repeated the write.
    FailCommand("2E6F03"); // every RES_BIT write
    desktop.AnswerMessageBox(IDOK, "Error al escribir valor");
    desktop.When(IDD_AJUSTAR_RES_BIT)
        .Check(IDC_REG_CLEAR_ENABLE)
        .Click(IDC_REG_CLEAR_ALL)
        .After(kAfterWork)
        .Escape();
    CAjustarResBit dialog;
    dialog.DoModal();
    EXPECT_EQ(FramesOf("2E6F03").size(), 1u);
}

TEST_F(RegisterEditors, AResBitThatCannotBeReadShowsNoValueAndIsNotWritten) {
    // The address counts from 0, so 04 is RES_BIT-5. With the value box empty, Modify has nothing
    // to write and must not send a default in its place.
    FailCommand("1E6C04"); // RES_BIT-5
    desktop.When(IDD_AJUSTAR_RES_BIT)
        .SetText(IDC_REG_NUMBER, "5")
        .Click(IDC_REG_READ)
        .Do([](CDialog& d) { EXPECT_EQ(TextOf(d, IDC_REG_VALUE), ""); })
        .Click(IDC_REG_MODIFY)
        .Escape();
    CAjustarResBit dialog;
    dialog.DoModal();
    EXPECT_TRUE(FramesOf("2E").empty());
}

class DualCore : public RegisterEditors {
protected:
    // Options() is static because it is needed before the base class exists. The identity text is
    // set in the body, once the fixture underneath has been built, and names a dual core
    // controller for the dialogs opened later.
    DualCore() : RegisterEditors(Options()) { g_identityText = "TQ5-2.79 Hw1"; }
    static SimLinkOptions Options() {
        SimLinkOptions options;
        options.controller.dualCore = true;
        return options;
    }
};

TEST_F(DualCore, TheCore2BoxAddressesResBit2From0100) {
    // The identity stays the same in both rows and only the firmware number changes, which shows
    // that the box depends on the version too. The number is set before the dialog is created,
    // since the state of the box is checked right after opening.
    const struct {
        float firmware;
        bool offered;
    } cases[] = {{2.79f, true}, {2.48f, false}};
    for (const auto& c : cases) {
        g_firmwareVersion = c.firmware;
        desktop.When(IDD_AJUSTAR_RES_BIT)
            .Do([&c](CDialog& d) {
                EXPECT_EQ(d.GetDlgItem(IDC_REG_CORE2)->IsWindowEnabled() != FALSE, c.offered);
            })
            .Escape();
        CAjustarResBit dialog;
        dialog.DoModal();
    }
    Device().ClearWrites();
    // The second core's registers start at 0x100, so index 256 is RES_BIT2-1. Setting it to 1
    // tells it apart from RES_BIT-1 at index 0.
    Device().SetResBit(256, true);
    g_firmwareVersion = 2.79f;
    desktop.When(IDD_AJUSTAR_RES_BIT)
        .Check(IDC_REG_CORE2)
        .Do([](CDialog& d) {
            EXPECT_EQ(TextOf(d, IDC_REG_VALUE), "1");
            EXPECT_EQ(TextOf(d, IDC_REG_NAME), W("RES_BIT2 dobleNúcleo"));
            EXPECT_EQ(TextOf(d, IDC_REG_RANGE_CAPTION), W("RES_BIT2-1..255 dobleNúcleo"));
        })
        .Click(IDC_REG_VALUE_0)
        .Escape();
    CAjustarResBit dialog;
    dialog.DoModal();
    EXPECT_EQ(FramesOf("1E6C000100").size(), 2u) << "read, and read back after the write";
    const std::vector<WriteRecord> writes = TableWrites(kTableRam, kRamResBitGroups);
    ASSERT_EQ(writes.size(), 1u);
    EXPECT_EQ(writes[0].address, 0x100);
    EXPECT_EQ(Device().ResBit(256), 0);
}

// --- RES_FLT ---

TEST_F(RegisterEditors, ResFltLivesInAdfOnTheControllerAndInResFltOnTheGateway) {
    // On the controller RES_FLT-n is ADF point 100 + n - 1, so register 5 is 104, or 0x68 in the
    // frame. The gateway has a database of its own without this offset, where the same register is
    // object 4.
    Device().Point(kSimADF, 104).value = 12.5f;
    desktop.When(IDD_AJUSTAR_RES_FLT)
        .SetText(IDC_REG_NUMBER, "5")
        .Click(IDC_REG_READ)
        .Do([](CDialog& d) {
            EXPECT_EQ(TextOf(d, IDC_REG_VALUE), "12.5");
            d.GetDlgItem(IDC_VIEW_GATEWAY)->EnableWindow(TRUE); // offered on IP links only
        })
        .Check(IDC_VIEW_GATEWAY)
        .Escape();
    CAjustarResFlt dialog;
    dialog.DoModal();
    EXPECT_EQ(FramesOf("156802").size(), 2u)
        << "ADF object 104 (0x68): the read and the one on leaving the number";
    EXPECT_EQ(FramesOf("190402").size(), 1u) << "RES_FLT object 4 of the gateway's database";
    // Checked after the dialog has closed: choosing the gateway leaves these settings switched
    // over.
    EXPECT_EQ(g_gtw7DatabaseMode, 1);
    EXPECT_EQ(g_gtw7Standalone, 1);
    EXPECT_EQ(g_busAddress, 255) << "the register editors keep the bus address";
}

TEST_F(RegisterEditors, ResFltLimitsRefuseValuesFromOneHundredThousandOn) {
    desktop.When(IDD_AJUSTAR_RES_FLT)
        .Check(IDC_REG_LIMITS)
        .SetText(IDC_REG_VALUE, "100000")
        .Click(IDC_REG_MODIFY)
        .SetText(IDC_REG_VALUE, "-100000")
        .Click(IDC_REG_MODIFY)
        .SetText(IDC_REG_VALUE, "99999.9")
        .Click(IDC_REG_MODIFY)
        .Check(IDC_REG_LIMITS, false)
        .SetText(IDC_REG_VALUE, "250000")
        .Click(IDC_REG_MODIFY)
        .Escape();
    // Two answers for the two refused values, 100000 and -100000. The bound itself is already
    // refused, while 99999.9 passes. With the limits box cleared, 250000 is written without a
    // question.
    desktop.AnswerMessageBox(IDOK, "Valor fuera de rango.");
    desktop.AnswerMessageBox(IDOK, "Valor fuera de rango.");
    CAjustarResFlt dialog;
    dialog.DoModal();
    const std::vector<WriteRecord> writes = ObjectWrites();
    // The number was never typed, so both writes go to register 1, which is point 100.
    ASSERT_EQ(writes.size(), 2u);
    EXPECT_EQ(writes[0].type, kSimADF);
    EXPECT_EQ(writes[0].number, 100);
    EXPECT_FLOAT_EQ(writes[0].value, 99999.9f);
    EXPECT_FLOAT_EQ(writes[1].value, 250000.0f);
}

TEST_F(RegisterEditors, ResFltClearAllWritesAndReadsBackAllForty) {
    for (int i = 0; i < 40; ++i)
        Device().Point(kSimADF, 100 + i).value = 3;
    desktop.When(IDD_AJUSTAR_RES_FLT)
        .Check(IDC_REG_CLEAR_ENABLE)
        .Click(IDC_REG_CLEAR_ALL)
        .After(kAfterWork)
        .Do([](CDialog& d) { EXPECT_EQ(TextOf(d, IDC_REG_CLEAR_PROGRESS), "Ok"); })
        .Escape();
    CAjustarResFlt dialog;
    dialog.DoModal();
    EXPECT_EQ(ObjectWrites().size(), 40u);
    for (int i = 0; i < 40; ++i)
        EXPECT_EQ(Device().Point(kSimADF, 100 + i).value, 0) << i;
    // The reads add up to 42. Fewer would mean that some writes were not read back.
    EXPECT_EQ(FramesOf("15").size(), 1u + 40u + 1u)
        << "opening, one read-back per write, register 1 at the end";
}

// --- limits ---

TEST(LimitRecords, SaveChangesPutsTheRecordInOrder) {
    struct Case {
        LimitRecord entered;
        LimitRecord written;
    };
    // The fields are mode, type, start, end, minimum and maximum. A start above the end is
    // swapped, 10 and 5 becoming 5 and 10, but an end of 1 is raised to the start instead. Minimum
    // and maximum are swapped only in mode 3, where both apply.
    const Case cases[] = {
        {{1, 5, 10, 5, 0, 0}, {1, 5, 5, 10, 0, 0}},
        {{1, 5, 10, 1, 0, 0}, {1, 5, 10, 10, 0, 0}}, // an end of 1 only moves up
        {{3, 5, 1, 2, 20, 10}, {3, 5, 1, 2, 10, 20}},
        {{1, 5, 1, 2, 20, 10}, {1, 5, 1, 2, 20, 10}}, // MIN alone keeps the order
    };
    for (const Case& c : cases) {
        // OrderLimitRecord changes its argument, so it works on a copy. Comparing the frames
        // checks all the fields at once, in the form in which they are sent.
        LimitRecord r = c.entered;
        OrderLimitRecord(r);
        EXPECT_EQ(LimitWriteFrame(1, r), LimitWriteFrame(1, c.written));
    }
}

TEST(LimitRecords, FramesAndRepliesFollowTheRecordLayout) {
    const LimitRecord r{3, 9, 2, 40, -1.5f, 250.0f};
    // Record 16 goes out as 000F. Mode 03 and type 09 are sent as they are, start 2 and end 40 one
    // lower as 01 and 27, and the limits as IEEE 754 singles: BFC00000 is -1.5 and 437A0000 is
    // 250. The letters aa and cc hold the places of address and checksum.
    EXPECT_EQ(LimitWriteFrame(16, r), ">aa2E6F0E000F03090127BFC00000437A0000cc\r");
    // A disabled record has mode 0 in memory but FF on the wire.
    EXPECT_EQ(LimitWriteFrame(1, {0, 0, 1, 1, 0, 0}),
              ">aa2E6F0E0000FF000000" + std::string(16, '0') + "cc\r");

    // Reading adds the 1 back, so 02 becomes 3, but FF has no room for it in a byte and stays 255.
    // A complete record has 12 bytes; the short one further down ends after 8.
    const std::optional<LimitRecord> read = DecodeLimitReply(ReplyOf("FF0CFF02BFC00000437A0000"));
    ASSERT_TRUE(read);
    EXPECT_EQ(read->mode, 0) << "any mode above 3 shows as disabled";
    EXPECT_EQ(read->type, 0) << "a type the list does not hold";
    EXPECT_EQ(read->start, 255) << "a byte of 255 stays 255";
    EXPECT_EQ(read->end, 3);
    EXPECT_FLOAT_EQ(read->minimum, -1.5f);
    EXPECT_FLOAT_EQ(read->maximum, 250.0f);
    EXPECT_FALSE(DecodeLimitReply(ReplyOf("01050000BFC00000"))) << "a short record is no record";
}

class Limits : public RegisterEditors {
protected:
    // Record n on the device, as a write from the dialog would leave it.
    void PutRecord(int n, const LimitRecord& r) {
        // Hands the frame straight to the simulated device, past the link and the dialog.
        // FinishedAt255 has to complete the address and checksum first. A failed ASSERT leaves
        // only this helper and not the calling test.
        ASSERT_EQ(Device().HandleFrame(FinishedAt255(LimitWriteFrame(n, r))), "A\r");
    }
    TextViewerGuard viewer{folder.Path()};
};

TEST_F(Limits, DefaultsDisableEveryRecordAfterTheQuestion) {
    desktop.When(IDD_LIMITES).Click(IDC_LIMIT_DEFAULTS).Click(IDC_LIMIT_DEFAULTS).After(kAfterWork).Escape();
    // The same button is clicked twice. The first question is answered with No and must write
    // nothing, so the 16 writes counted below all belong to the second click.
    desktop.AnswerMessageBox(IDNO, "Limits will be set to default values.");
    desktop.AnswerMessageBox(IDYES, "Limits will be set to default values.");
    CLimites dialog;
    dialog.DoModal();
    const std::vector<std::string> writes = FramesOf("2E6F0E");
    ASSERT_EQ(writes.size(), 16u);
    // The first 37 characters are everything before the checksum: 13 up to and including the
    // record number, 8 for mode, type, start and end, and 16 for the two limits.
    for (int n = 0; n < 16; ++n)
        EXPECT_EQ(writes[static_cast<std::size_t>(n)].substr(0, 37),
                  Format(">FF2E6F0E%04XFF000000", n) + std::string(16, '0'));
}

TEST_F(Limits, ADisabledRecordIsWrittenBackDisabledAndAnInvalidRegionIsNamed) {
    PutRecord(1, {0, 5, 1, 10, 0, 0}); // mode 255 on the device
    desktop.When(IDD_LIMITES)
        .Do([](CDialog& d) {
            EXPECT_EQ(dynamic_cast<CComboBox*>(d.GetDlgItem(IDC_LIMIT_MODE))->GetCurSel(), 0);
        })
        .Click(IDC_VIEW_SAVE_CHANGES)
        .Select(IDC_LIMIT_OPERAND, 8) // RES_BIT: listed, not limited
        .Escape();
    desktop.AnswerMessageBox(IDOK, "Valid regions to limit values are:");
    CLimites dialog;
    dialog.DoModal();
    const std::vector<std::string> writes = FramesOf("2E6F0E");
    ASSERT_EQ(writes.size(), 1u);
    // Skips the 13 characters up to the record number. Only the mode turns to FF; type 05 and the
    // region 1 to 10, sent as 00 and 09, survive saving a disabled record.
    EXPECT_EQ(writes[0].substr(13, 8), "FF050009");
}

TEST_F(Limits, AProjectSaveWritesTheSectionAndTheReportAndARestoreWritesItBack) {
    PutRecord(1, {3, 5, 1, 100, -10, 50.5f});
    PutRecord(16, {2, 11, 51, 255, 0, 7});
    // No steps are scripted: during a project transfer the dialog does its work and closes by
    // itself. False selects saving, true restoring.
    Transfer(false);
    g_createDocumentation = 1;
    CLimites save;
    EXPECT_EQ(save.DoModal(), IDCANCEL);

    const std::string file = Read("LIMITES.INI");
    // The values stand in the order mode, type, end, start, minimum, maximum, so the end comes
    // before the start: 100 and then 1. A reader of the section has to keep this order, or the
    // regions come back reversed.
    EXPECT_TRUE(
        file.starts_with("[LIMITES MINIMO/MAXIMO]\r\n[LIMITE 1]\r\n3\r\n5\r\n100\r\n1\r\n-10.000000\r\n"
                         "50.500000\r\n[LIMITE 2]\r\n0\r\n0\r\n1\r\n1\r\n"))
        << file;
    EXPECT_TRUE(file.ends_with("[LIMITE 16]\r\n2\r\n11\r\n255\r\n51\r\n0.000000\r\n7.000000\r\n[FIN]\r\n"))
        << file;
    const std::string report = Read("LIMITES.TXT");
    EXPECT_TRUE(report.starts_with(std::string(53, '=') +
                                   "\r\n  MIN / MAX Limits                       \r\n" +
                                   std::string(53, '=') + "\r\n\r\n[LIMIT  #]\tTYPE \t\tREGION \t"))
        << report;
    // Unlike the section, the report gives the start before the end, and the limits with three
    // decimals instead of six.
    EXPECT_NE(report.find("[LIMIT  1]\tMin/Max \t__ADF \t1 \t100 \t-10.000 \t\t50.500\r\n"),
              std::string::npos);
    EXPECT_NE(report.find("[LIMIT  16]\tMAXIM.  \tREMOT. \t51 \t255 \t0.000 \t\t7.000\r\n"),
              std::string::npos);
    EXPECT_EQ(viewer.Opened(), ProjectFile("LIMITES.TXT"));

    // A restore writes the records back as the controller held them (255 stays 254, as written).
    const std::vector<std::string> saved = FramesOf("2E6F0E");
    Device().ClearWrites();
    Transfer(true);
    CLimites restore;
    restore.DoModal();
    const std::vector<std::string> restored = FramesOf("2E6F0E");
    // ClearWrites does not empty the frame log, so the frames of the restore follow those already
    // there. The earlier count serves as the offset to the first of them.
    ASSERT_EQ(restored.size(), saved.size() + 16u);
    EXPECT_EQ(restored[saved.size()], FinishedAt255(LimitWriteFrame(1, {3, 5, 1, 100, -10, 50.5f})));
    EXPECT_EQ(restored.back(), FinishedAt255(LimitWriteFrame(16, {2, 11, 51, 255, 0, 7})));
    EXPECT_TRUE(g_sectionTransfers.at(0).ok);
    EXPECT_TRUE(g_sectionTransfers.at(1).ok);
}

TEST_F(Limits, ARecordThatCannotBeReadIsSavedWithoutValuesAndRestoresAsAGap) {
    PutRecord(2, {1, 6, 1, 5, 10, 0});
    FailCommand("1E6F0E0002"); // record 3
    Transfer(false);
    g_createDocumentation = 0;
    desktop.AnswerMessageBox(IDOK, "LIMITE 3");
    CLimites save;
    save.DoModal();
    const std::string file = Read("LIMITES.INI");
    // The gap keeps its six value lines, all of them empty, so the records behind it stay at their
    // usual lines.
    EXPECT_NE(file.find("[LIMITE 3]\r\n\r\n\r\n\r\n\r\n\r\n\r\n[LIMITE 4]"), std::string::npos) << file;
    EXPECT_FALSE(g_sectionTransfers.at(0).ok);

    // The fault is lifted so that the restore meets a working controller. What it reports and
    // skips then comes from the file alone.
    link.Site().With([](SimSite& site) { site.Faults().Clear(); });
    const std::size_t before = FramesOf("2E6F0E").size();
    Transfer(true);
    desktop.AnswerMessageBox(IDOK, "LIMITE 3 (line 22)");
    CLimites restore;
    restore.DoModal();
    const std::vector<std::string> writes = FramesOf("2E6F0E");
    ASSERT_EQ(writes.size() - before, 15u);
    // The record number stands at characters 9 to 12, counted from 0, so 0002 is record 3. It must
    // not be written at all, since empty values could otherwise overwrite what the controller
    // holds.
    EXPECT_TRUE(std::none_of(writes.begin() + static_cast<std::ptrdiff_t>(before), writes.end(),
                             [](const std::string& f) { return f.substr(9, 4) == "0002"; }));
}

TEST_F(Limits, TheReportStillOpensWhenTheViewerIsMissingItSaysSo) {
    viewer.Missing();
    desktop.When(IDD_LIMITES).Click(IDC_LIMIT_REPORT).After(kAfterWork).Escape();
    desktop.AnswerMessageBox(IDOK, "Error loading NOTEPAD.");
    CLimites dialog;
    dialog.DoModal();
    const std::string report = Read("LIMITES.TXT");
    // The heading takes five lines: two rules with the title between them, a blank line and the
    // column names. One line for each of the 16 records follows, so the report is complete even
    // though no viewer could open it.
    EXPECT_EQ(std::count(report.begin(), report.end(), '\n'), 5 + 16);
}

} // namespace
