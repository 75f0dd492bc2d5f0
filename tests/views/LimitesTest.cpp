// The limit records against the simulated controller.

#include <gtest/gtest.h>

#include "views/Limites.h"

#include <cmath>

#include "link/Tables.h"
#include "platform/io/Encoding.h"
#include "state/Identity.h"
#include "state/RunMode.h"
#include "state/Settings.h"
#include "tests/views/ViewFixtures.h"
#include "tests/views/ViewsTestSupport.h"

namespace {

// Checks the limit records at two levels. Plain tests pin the ordering rule, the write frame and
// the decoded reply, while the Limits fixture runs the whole dialog against the simulated
// controller. There the device, the globals and the files are prepared first, then any script and
// message box answers are queued, and DoModal plays them, so frames and files are checked after it
// returns. Project saves and restores run through the same dialog, which then exchanges the
// records with LIMITES.INI.
TEST(LimitRecords, SaveChangesPutsTheRecordInOrder) {
    struct Case {
        LimitRecord entered;
        LimitRecord written;
    };
    const Case cases[] = {
        {{1, 5, 10, 5, 0, 0}, {1, 5, 5, 10, 0, 0}},
        {{1, 5, 10, 1, 0, 0}, {1, 5, 10, 10, 0, 0}}, // an end of 1 only moves up
        {{3, 5, 1, 2, 20, 10}, {3, 5, 1, 2, 10, 20}},
        {{1, 5, 1, 2, 20, 10}, {1, 5, 1, 2, 20, 10}}, // MIN alone keeps the order
    };
    for (const Case& c : cases) {
        LimitRecord r = c.entered;
        OrderLimitRecord(r);
        // Comparing whole frames checks what the controller would receive. Record 1 entered as 10
        // to 5 must give the frame of 5 to 10, and the two values change places in mode 3 but not
        // in mode 1.
        EXPECT_EQ(LimitWriteFrame(1, r), LimitWriteFrame(1, c.written));
    }
}

TEST(LimitRecords, FramesAndRepliesFollowTheRecordLayout) {
    const LimitRecord r{3, 9, 2, 40, -1.5f, 250.0f};
    // Record and object numbers go out one lower than shown: record 16 is 000F, start 2 is 01 and
    // end 40 is 27 hex. The limits follow as IEEE single floats, -1.5 being BFC00000.
    EXPECT_EQ(LimitWriteFrame(16, r), ">aa2E6F0E000F03090127BFC00000437A0000cc\r");
    // Mode 0 is sent as FF, not as 00.
    EXPECT_EQ(LimitWriteFrame(1, {0, 0, 1, 1, 0, 0}),
              ">aa2E6F0E0000FF000000" + std::string(16, '0') + "cc\r");

    // Coming back, an end byte of 02 is object 3, but a start byte of FF is not raised to 256.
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
        // The frame goes straight into the device, not over the link, so FramesOf does not count
        // it. A failed ASSERT leaves only this helper, and the calling test runs on.
        ASSERT_EQ(Device().HandleFrame(FinishedAt255(LimitWriteFrame(n, r))), "A\r");
    }
    TextViewerGuard viewer{folder.Path()};
};

TEST_F(Limits, DefaultsDisableEveryRecordAfterTheQuestion) {
    // The first click is answered No and the second Yes. Sixteen writes in total therefore prove
    // that the refusal sent nothing.
    desktop.When(IDD_LIMITES).Click(IDC_LIMIT_DEFAULTS).Click(IDC_LIMIT_DEFAULTS).After(kAfterWork).Escape();
    desktop.AnswerMessageBox(IDNO, "Limits will be set to default values.");
    desktop.AnswerMessageBox(IDYES, "Limits will be set to default values.");
    CLimites dialog;
    dialog.DoModal();
    const std::vector<std::string> writes = FramesOf("2E6F0E");
    ASSERT_EQ(writes.size(), 16u);
    // 37 characters are the start and address (3), the command (6), the record (4), mode to end
    // (8) and two zero limits (16). The checksum after them is left out.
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
    // One frame means that the save wrote just the record on display, and that choosing the
    // invalid region wrote nothing.
    ASSERT_EQ(writes.size(), 1u);
    // Thirteen characters of address, command and record number come first. Then FF is the
    // disabled mode, 05 the type, and 00 and 09 stand for objects 1 to 10.
    EXPECT_EQ(writes[0].substr(13, 8), "FF050009");
}

TEST_F(Limits, AProjectSaveWritesTheSectionAndTheReportAndARestoreWritesItBack) {
    PutRecord(1, {3, 5, 1, 100, -10, 50.5f});
    PutRecord(16, {2, 11, 51, 255, 0, 7});
    Transfer(false);
    g_createDocumentation = 1;
    g_openCreatedDocuments = 1; // the report opens
    CLimites save;
    EXPECT_EQ(save.DoModal(), IDCANCEL);

    const std::string file = Read("LIMITES.INI");
    // The file holds the end before the start, so 100 comes ahead of 1, whereas the report below
    // prints 1 and then 100. Records never written appear with mode 0 and the range 1 to 1.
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
    // FramesOf still returns the frames of the save, if there were any, so the sixteen of the
    // restore start at index saved.size(). ASSERT guards the indexing that follows.
    ASSERT_EQ(restored.size(), saved.size() + 16u);
    EXPECT_EQ(restored[saved.size()], FinishedAt255(LimitWriteFrame(1, {3, 5, 1, 100, -10, 50.5f})));
    EXPECT_EQ(restored.back(), FinishedAt255(LimitWriteFrame(16, {2, 11, 51, 255, 0, 7})));
    // Each run adds one entry: the save is at 0 and the restore at 1.
    EXPECT_TRUE(g_sectionTransfers.at(0).ok);
    EXPECT_TRUE(g_sectionTransfers.at(1).ok);
}

// A record whose read fails leaves no gap in a new file: the previous file stays.
TEST_F(Limits, ARecordThatCannotBeReadKeepsThePreviousFile) {
    Write("LIMITES.INI", "previous\r\n");
    // Reads use 1E where writes use 2E, and 0002 is record 3 counted from zero.
    FailCommand("1E6F0E0002"); // record 3
    Transfer(false);
    g_createDocumentation = 0;
    CLimites save;
    save.DoModal();
    EXPECT_EQ(Read("LIMITES.INI"), "previous\r\n");
    ASSERT_FALSE(g_sectionTransfers.at(0).ok);
    EXPECT_NE(g_sectionTransfers.at(0).problems.find("not read: LIMITE 3; "), std::string::npos)
        << g_sectionTransfers.at(0).problems;
}

// A limit of -0 and limits that are no number (an erased record) are what the
// dialog shows and takes back: a restore of "-0.000000" is saved again as it
// was, with no message; the arrows leave a record that shows "nan".
TEST_F(Limits, MinusZeroAndLimitsThatAreNoNumberReadBackThroughTheFields) {
    // Each section lists mode, type, end, start, minimum and maximum. Record 1 alone is enabled,
    // in mode 3, and has the negative zero.
    std::string file = "[LIMITES MINIMO/MAXIMO]\r\n";
    for (int n = 1; n <= 16; ++n)
        file += Format("[LIMITE %d]\r\n%d\r\n5\r\n10\r\n1\r\n%s\r\n20.000000\r\n", n, n == 1 ? 3 : 0,
                       n == 1 ? "-0.000000" : "0.000000");
    file += "[FIN]\r\n";
    Write("LIMITES.INI", file);
    Transfer(true);
    CLimites restore;
    restore.DoModal();
    // The sign of the zero must reach the controller: 80000000 is -0 and 41A00000 is 20.
    EXPECT_EQ(FramesOf("2E6F0E").front().substr(13, 24), "0305000980000000"
                                                         "41A00000");
    Transfer(false);
    g_createDocumentation = 0;
    CLimites save;
    save.DoModal();
    EXPECT_EQ(Read("LIMITES.INI"), file);
    EXPECT_TRUE(g_sectionTransfers.back().ok) << g_sectionTransfers.back().problems;
    // The text after << is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(desktop.MessageBoxes().empty()) << desktop.MessageBoxes().front().text;

    const float nan = std::nanf("");
    // A NaN is unequal even to itself, so a check for edits that compares values would see a
    // change in an untouched record.
    PutRecord(1, {0, 0, 1, 1, nan, -nan});
    desktop.When(IDD_LIMITES)
        .Do([](CDialog& d) { EXPECT_EQ(d.GetDlgItemText(IDC_LIMIT_MINIMUM), "nan"); })
        .Click(IDC_VIEW_NEXT)
        .Do([](CDialog& d) { EXPECT_EQ(d.GetDlgItemText(IDC_LIMIT_RECORD), "2"); })
        .Escape();
    CLimites dialog;
    dialog.DoModal();
    EXPECT_TRUE(desktop.MessageBoxes().empty()) << desktop.MessageBoxes().front().text;
}

TEST_F(Limits, TheReportStillOpensWhenTheViewerIsMissingItSaysSo) {
    viewer.Missing();
    desktop.When(IDD_LIMITES).Click(IDC_LIMIT_REPORT).After(kAfterWork).Escape();
    desktop.AnswerMessageBox(IDOK, "Error loading NOTEPAD.");
    CLimites dialog;
    dialog.DoModal();
    const std::string report = Read("LIMITES.TXT");
    // Five lines make up the heading (two rules, the title, a blank line and the column names),
    // then comes one line for each of the 16 records.
    EXPECT_EQ(std::count(report.begin(), report.end(), '\n'), 5 + 16);
}

} // namespace
