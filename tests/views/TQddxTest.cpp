// The multi-block query against the simulated controller (and the gateway's own
// database at bus address 254).

#include <gtest/gtest.h>

#include "views/TQddx.h"

#include "link/ControllerFacts.h"
#include "link/Tables.h"
#include "platform/io/Encoding.h"
#include "platform/ui/WaitCursor.h"
#include "tests/support/CurrentFolder.h"
#include "tests/views/ViewFixtures.h"
#include "tests/views/ViewsTestSupport.h"

namespace {

// The fixture gives the simulated controller a few known points, and the tests script the dialog
// to query them as blocks, compare the encoded and decoded text, and then examine frames, logs and
// settings files once DoModal has returned. Indexes are zero-based, so BI index 2 is read back as
// BI-3. Firmware 2790 lies above the 2.71 that the dialog demands. The float values are chosen so
// that one of them visibly changes when its last byte is dropped.
class DdxQuery : public ApiAndQuery {
protected:
    DdxQuery() : ApiAndQuery(Firmware(2790)) {
        // BI 1 and 3, BO 2, AI 1..2, AO 1..2.
        Device().Point(kSimBI, 0).value = 1;
        Device().Point(kSimBI, 2).value = 1;
        Device().Point(kSimBO, 1).value = 1;
        Device().Point(kSimAI, 0).value = 21.51f;
        Device().Point(kSimAI, 1).value = 1000.3f;
        Device().Point(kSimAO, 0).value = 50.0f;
        Device().Point(kSimAO, 1).value = -3.5f;
    }
    static CWnd* Item(CDialog& d, int id) { return d.GetDlgItem(id); }
};

TEST_F(DdxQuery, TestReadsFourBlocksInBothFloatModesAndLogsEachSample) {
    desktop.When(IDD_TQ_DDX)
        .Do([](CDialog& d) {
            EXPECT_FALSE(Item(d, IDC_DDX_ON_LINE)->IsWindowEnabled());
            EXPECT_EQ(TextOf(d, IDC_DDX_START_FIRST + 2), "1");
            EXPECT_EQ(TextOf(d, IDC_DDX_QUANTITY_FIRST + 1), "8");
        })
        .Click(IDC_DDX_TEST)
        .Do([](CDialog& d) {
            const std::string encoding = TextOf(d, IDC_DDX_ENCODING);
            // For a controller a block takes four digits: region, quantity and a two-digit start
            // counted from 0. 2800 is thus BI, eight points from BI 1, and 1200 is AI, two points
            // from AI 1. In the reply the first 16 digits after A are the BI and BO states, one
            // digit a point, and four floats of eight digits follow.
            EXPECT_TRUE(encoding.starts_with(">aa1E7B402800480012003200cc\r\nA1010000001000000"
                                             "41AC147B447A133342480000C0600000"))
                << encoding;
            // The length covers the whole reply: A, 16 states and 4 x 8 float digits make 49, and
            // three more characters run to the final CR.
            EXPECT_TRUE(encoding.ends_with("\rLength = 52, count = 1")) << encoding;
            EXPECT_EQ(TextOf(d, IDC_DDX_DECODING),
                      "Decoding data test mode\nBlock 1: BI-1..8 =[ 1,0,1,0,0,0,0,0, ]\nBlock 2: BO-1..8 =[ "
                      "0,1,0,0,0,0,0,0, ]\nBlock 3: AI-1..2 =[ 21.510, 1000.300,  ]\nBlock 4: AO-1..2 =[ "
                      "50.000, -3.500,  ]");
        })
        .Check(IDC_DDX_FLOAT24)
        .Click(IDC_DDX_TEST)
        .Do([](CDialog& d) {
            // Dropping the last byte turns 447A1333 into 447A1300, and 1000.300 into 1000.297. For
            // 21.51 the loss is too small to show in three decimals.
            EXPECT_TRUE(TextOf(d, IDC_DDX_DECODING).find("AI-1..2 =[ 21.510, 1000.297,  ]") !=
                        std::string::npos);
            // Four floats that are two digits shorter take 8 off the length of 52. The sample
            // count goes on from the first test query.
            EXPECT_TRUE(TextOf(d, IDC_DDX_ENCODING).ends_with("\rLength = 44, count = 2"));
        })
        .Escape();
    CTQddx dialog;
    dialog.DoModal();
    // The digit after 1E7B4 selects the float format: 0 for full floats, 1 for truncated ones.
    EXPECT_EQ(FramesOf("1E7B40").size(), 1u);
    EXPECT_EQ(FramesOf("1E7B41").size(), 1u);

    const std::string csv = LocalFile("TqDDX data log.CSV");
    EXPECT_EQ(Occurrences(csv, "-END-\r\n"), 2);
    // The states of the BI points are logged as floats too, hence 1.000000 and 0.000000 for BI 1
    // and BI 2.
    EXPECT_TRUE(csv.starts_with("10:00:00,15/01/2026,Sample:,1,1.000000,0.000000,1.000000,"))
        << csv.substr(0, 80);
    EXPECT_NE(csv.find(",Sample:,2,"), std::string::npos);
    const std::string text = LocalFile("TqDDX data log.TXT");
    EXPECT_TRUE(text.starts_with("\r\nTime: 10:00:00.")) << text.substr(0, 40);
    // The note belongs to the second sample; the first was taken with full floats.
    EXPECT_EQ(Occurrences(text, "(Truncated 24 bit floats)\r\n"), 1);
    EXPECT_EQ(Occurrences(text, "Encoded data:\r\n>aa1E7B4"), 2);
    EXPECT_EQ(Occurrences(text, std::string(67, '-') + "\r\n"), 2);
}

TEST_F(DdxQuery, OnLinePollsUntilAFailureTakesItOffLine) {
    desktop.AnswerMessageBox(IDOK, "Index fields invalid ranges");
    // The waits end shortly after a timer tick. The first, 3100 ms, passes the 3 s tick; from
    // there the next ticks fall at about 6, 7 and 8 s, and the 5400 ms wait ends at 8.5 s with
    // three samples taken.
    desktop.When(IDD_TQ_DDX)
        .Click(IDC_DDX_TEST)
        .After(3100) // the tick enables "On line" after a good query
        .Do([](CDialog& d) {
            EXPECT_TRUE(Item(d, IDC_DDX_ON_LINE)->IsWindowEnabled());
            EXPECT_EQ(TextOf(d, IDC_DDX_CONTROLLER), "Dual core inactive.");
        })
        .Check(IDC_DDX_ONE_SECOND)
        .Click(IDC_DDX_ON_LINE)
        .After(5400) // the 3 s period runs out, then 1 s ticks: three samples
        .Do([](CDialog& d) {
            EXPECT_TRUE(
                TextOf(d, IDC_DDX_DECODING).starts_with("Decoding data ON-LINE...\nBlock 1: BI-1..8 ="));
            // The earlier test query is not included, so the count starts again when the dialog
            // goes on line.
            EXPECT_TRUE(TextOf(d, IDC_DDX_ENCODING).ends_with("count = 3")) << TextOf(d, IDC_DDX_ENCODING);
            EXPECT_FALSE(Item(d, IDC_DDX_TEST)->IsWindowEnabled());
            EXPECT_FALSE(Item(d, IDC_DDX_REGION_FIRST)->IsWindowEnabled());
            EXPECT_FALSE(Item(d, IDC_DDX_BLOCKS)->IsWindowEnabled());
        })
        .Do([this](CDialog&) { FailCommand("1E7B"); })
        .After(1100)
        .Do([](CDialog& d) {
            // The tick that meets the error reports it while still on line; the following tick
            // takes the dialog off line.
            EXPECT_EQ(TextOf(d, IDC_DDX_DECODING), "Currently ON-LINE\n *** Error reading data ***");
        })
        .After(1000)
        .Do([](CDialog& d) {
            EXPECT_FALSE(Item(d, IDC_DDX_ON_LINE)->IsWindowEnabled()) << "off line after the failure";
            EXPECT_TRUE(Item(d, IDC_DDX_TEST)->IsWindowEnabled());
        })
        .After(6000) // five quiet ticks after the last query
        .Do([](CDialog& d) {
            EXPECT_EQ(TextOf(d, IDC_DDX_DECODING), "Currently OFF-LINE, press ON-LINE to start reading data");
        })
        .Escape();
    CTQddx dialog;
    dialog.DoModal();
    // The tick that goes off line and the quiet ones after it send nothing, which keeps the total
    // at 1 + 3 + 1.
    EXPECT_EQ(FramesOf("1E7B").size(), 5u) << "the test, three on-line samples and the failed one";
}

TEST_F(DdxQuery, BlocksPastTheCountStillTakePartInTheFieldCheck) {
    desktop.AnswerMessageBox(IDOK, "Operands are out of range.");
    // The list holds 1 to 4 blocks, so index 1 means two blocks, and the fields from block 3 on
    // are disabled.
    desktop.When(IDD_TQ_DDX)
        .Select(IDC_DDX_BLOCKS, 1)
        .Do([](CDialog& d) {
            EXPECT_TRUE(Item(d, IDC_DDX_START_FIRST + 1)->IsWindowEnabled());
            EXPECT_FALSE(Item(d, IDC_DDX_START_FIRST + 2)->IsWindowEnabled());
        })
        .Do([](CDialog& d) { d.SetDlgItemText(IDC_DDX_START_FIRST + 2, "40"); }) // AI 40..41 in block 3
        .Click(IDC_DDX_TEST)
        .Do([](CDialog& d) {
            EXPECT_EQ(TextOf(d, IDC_DDX_ENCODING), "Error in fields!");
            // Back to BI, AI, BO, AO from 1.
            EXPECT_EQ(dynamic_cast<CComboBox*>(Item(d, IDC_DDX_REGION_FIRST + 1))->GetCurSel(), 1);
            EXPECT_EQ(dynamic_cast<CComboBox*>(Item(d, IDC_DDX_REGION_FIRST + 2))->GetCurSel(), 4);
            EXPECT_EQ(TextOf(d, IDC_DDX_START_FIRST + 2), "1");
            EXPECT_EQ(TextOf(d, IDC_DDX_QUANTITY_FIRST + 1), "8");
        })
        .Escape();
    CTQddx dialog;
    dialog.DoModal();
    // A field error stops the query before anything is sent, even though the two active blocks
    // were valid.
    EXPECT_TRUE(FramesOf("1E7B").empty());
}

TEST_F(DdxQuery, SettingsFilesAreSavedAndRestored) {
    const std::string saved = folder / "query.DDX";
    const std::string old = folder / "old.DDX";
    // A settings file holds its path, then a value, a tab and a bracketed name on each line, up to
    // [END]. The path in the first line is not where this file lies, and it is restored all the
    // same.
    PutFileBytes(old, "C:\\old.DDX\r\n1\t[bLogToFile]\r\n0\t[m_bUse24bitFloat]\r\n1\t[bShowEncoding]\r\n0\t["
                      "mNumberOfBlocks]\r\n11\t[mRegion1]\r\n9\t[mRegion2]\r\n1\t[mRegion3]\r\n3\t["
                      "mRegion4]\r\n20\t[mStart1]\r\n41\t[mStart2]\r\n1\t[mStart3]\r\n1\t[mStart4]\r\n4\t["
                      "mQtty1]\r\n2\t[mQtty2]\r\n2\t[mQtty3]\r\n2\t[mQtty4]\r\n[END]\r\n");
    // The answers are used in the order of the clicks: save, restore the old file, restore the
    // saved one. Loading the old file in between changes the fields, so the last restore has to
    // bring the saved values back by itself.
    desktop.AnswerFileDialog(saved);
    desktop.AnswerFileDialog(old);
    desktop.AnswerFileDialog(saved);
    desktop.When(IDD_TQ_DDX)
        .Select(IDC_DDX_BLOCKS, 1)
        .Select(IDC_DDX_REGION_FIRST, 7)
        .SetText(IDC_DDX_START_FIRST, "10")
        .SetText(IDC_DDX_QUANTITY_FIRST, "15")
        .Check(IDC_DDX_FLOAT24)
        .Check(IDC_DDX_LOG, false)
        .Click(IDC_DDX_SAVE)
        .Click(IDC_DDX_RESTORE) // the old file: four blocks from a count of 0
        .Do([](CDialog& d) {
            // A stored count of 0 selects index 3, four blocks.
            EXPECT_EQ(dynamic_cast<CComboBox*>(Item(d, IDC_DDX_BLOCKS))->GetCurSel(), 3);
            EXPECT_EQ(dynamic_cast<CComboBox*>(Item(d, IDC_DDX_REGION_FIRST))->GetCurSel(), 11);
            EXPECT_EQ(TextOf(d, IDC_DDX_START_FIRST + 1), "41");
            EXPECT_EQ(d.IsDlgButtonChecked(IDC_DDX_FLOAT24), BST_UNCHECKED);
        })
        .Click(IDC_DDX_RESTORE)
        .Do([](CDialog& d) {
            EXPECT_EQ(dynamic_cast<CComboBox*>(Item(d, IDC_DDX_BLOCKS))->GetCurSel(), 1);
            EXPECT_EQ(dynamic_cast<CComboBox*>(Item(d, IDC_DDX_REGION_FIRST))->GetCurSel(), 7);
            EXPECT_EQ(TextOf(d, IDC_DDX_START_FIRST), "10");
            EXPECT_EQ(TextOf(d, IDC_DDX_QUANTITY_FIRST), "15");
            // The old file had put 41 here. Blocks that were not edited are saved as well, so
            // their defaults return.
            EXPECT_EQ(TextOf(d, IDC_DDX_START_FIRST + 1), "1");
            EXPECT_EQ(d.IsDlgButtonChecked(IDC_DDX_FLOAT24), BST_CHECKED);
            EXPECT_EQ(d.IsDlgButtonChecked(IDC_DDX_LOG), BST_UNCHECKED);
        })
        .Escape();
    CTQddx dialog;
    dialog.DoModal();
    // The comparison covers every byte, which fixes the order of the names as well. The block
    // count is stored as 2 for list index 1, and blocks 3 and 4 are written although they are
    // beyond it.
    EXPECT_EQ(
        FileBytes(saved),
        saved +
            "\r\n0\t[bLogToFile]\r\n1\t[m_bUse24bitFloat]\r\n1\t[bShowEncoding]\r\n2\t[mNumberOfBlocks]"
            "\r\n7\t["
            "mRegion1]\r\n4\t[mRegion2]\r\n1\t[mRegion3]\r\n3\t[mRegion4]\r\n10\t[mStart1]\r\n1\t["
            "mStart2]\r\n1\t[mStart3]\r\n1\t[mStart4]\r\n15\t[mQtty1]\r\n8\t[mQtty2]\r\n2\t[mQtty3]\r\n2\t["
            "mQtty4]\r\n[END]\r\n");
    const std::vector<FileDialogRecord> dialogs = desktop.FileDialogs();
    // An ASSERT, because the next line reads the first record and would go out of bounds on an
    // empty list.
    ASSERT_EQ(dialogs.size(), 3u);
    EXPECT_EQ(dialogs[0].request.fileName, "multipleReadCommand.DDX");
}

TEST_F(DdxQuery, LogsAreShownAndCleared) {
    PutFileBytes(folder / "TqDDX data log.TXT", "old samples\r\n");
    // The first clear is declined and must leave the file as it was; the second is confirmed and
    // replaces its content with one line.
    desktop.AnswerMessageBox(IDNO, "Are you sure you want to delete the history?");
    desktop.AnswerMessageBox(IDYES, "Are you sure you want to delete the history?");
    desktop.When(IDD_TQ_DDX)
        .Click(IDC_DDX_CLEAR_LOG)
        .Do([this](CDialog&) { EXPECT_EQ(LocalFile("TqDDX data log.TXT"), "old samples\r\n"); })
        .Click(IDC_DDX_CLEAR_LOG)
        .Click(IDC_DDX_OPEN_LOG)
        .Escape();
    CTQddx dialog;
    dialog.DoModal();
    EXPECT_EQ(LocalFile("TqDDX data log.TXT"), "Log cleared\r\n");
    EXPECT_EQ(viewer.Opened(), "TqDDX data log.TXT");
}

TEST_F(DdxQuery, GatewayDatabaseTakesFourDigitStarts) {
    Controller& gateway = AddGatewayDatabase();
    // ADB index 0 and ADF index 1 come back as ADB 1001 and ADF 1002: the gateway's numbers in
    // these blocks start at 1001.
    link.Site().With([&gateway](SimSite&) {
        gateway.Point(kSimADB, 0).value = 7;
        gateway.Point(kSimADF, 1).value = 2.5f;
    });
    // Set before the dialog opens, since the first step already expects the gateway box to be
    // ticked and locked and the starts to be 1001.
    g_gtw7Standalone = 1;
    desktop.When(IDD_TQ_DDX)
        .Do([](CDialog& d) {
            EXPECT_EQ(d.IsDlgButtonChecked(kGatewayBoxId), BST_CHECKED);
            EXPECT_FALSE(Item(d, kGatewayBoxId)->IsWindowEnabled()) << "a serial link";
            EXPECT_EQ(TextOf(d, IDC_DDX_START_FIRST + 3), "1001");
        })
        .Click(IDC_DDX_TEST)
        .After(3100)
        .Do([](CDialog& d) {
            EXPECT_TRUE(TextOf(d, IDC_DDX_DECODING)
                            .starts_with("Decoding data test mode\nBlock 1: ADB-1001..1008 "
                                         "=[ 7,0,0,0,0,0,0,0, ]\nBlock 2: ADI-1001..1008"))
                << TextOf(d, IDC_DDX_DECODING);
            EXPECT_TRUE(TextOf(d, IDC_DDX_DECODING).find("ADF-1001..1002 =[ 0.000, 2.500,  ]") !=
                        std::string::npos);
            EXPECT_EQ(TextOf(d, IDC_DDX_CONTROLLER), "GTW7 database.");
        })
        .Escape();
    CTQddx dialog;
    dialog.DoModal();
    const std::vector<std::string> frames = FramesTo(g_gtw7BusAddress);
    ASSERT_EQ(frames.size(), 1u);
    // A gateway block has a four-digit start instead of two: 7803E8 is region 7, quantity 8 and
    // start 1000, that is 1001 counted from 0.
    EXPECT_TRUE(frames[0].starts_with(">FE1E7B40"
                                      "7803E8"
                                      "6803E8"
                                      "5203E8"
                                      "9203E8"))
        << frames[0];
    // The query goes to the gateway's address, and the controller's own address has to be back
    // afterwards for later queries.
    EXPECT_EQ(g_busAddress, 255);
}

// Built without the fixture, because its constructor sets firmware 2790. The desktop, the link and
// the dialog templates are therefore set up here by hand.
TEST(DdxQueryFirmware, BelowVersion271TheDialogCloses) {
    ScriptedDesktop desktop;
    SimLinkOptions options;
    options.controller.firmware = 2700;
    SimLink link(options);
    RegisterModuleTemplates();
    RegisterMaintenanceTemplates();
    RegisterDatabaseTemplates();
    // The version is given twice, as 2700 for the simulated controller and as 2.70 in the global,
    // so both are below 2.71.
    g_firmwareVersion = 2.70f;
    const int dualCore = g_dualCoreActive;
    desktop.AnswerMessageBox(IDOK, "Version 2.71 or higher is required to access DDX-TQ.");
    CTQddx dialog;
    // No script is queued for this dialog. It has to end by itself with IDCANCEL once the message
    // box is answered.
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    // The flag is global and outlives this test, so the value from before the dialog is put back.
    g_dualCoreActive = dualCore;
}

} // namespace
