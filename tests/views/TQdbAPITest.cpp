// The object API viewer against the simulated controller (and the gateway's own
// database at bus address 254).

#include <gtest/gtest.h>

#include "views/TQdbAPI.h"

#include "link/ControllerFacts.h"
#include "link/Tables.h"
#include "platform/io/Encoding.h"
#include "platform/ui/WaitCursor.h"
#include "tests/support/CurrentFolder.h"
#include "tests/views/ViewFixtures.h"
#include "tests/views/ViewsTestSupport.h"

namespace {

// The tests queue a script on desktop and then call DoModal, which runs the queued clicks and
// checks inside the dialog; the closing Escape ends it, so the frames sent and the files written
// can be examined afterwards. Object data, refused commands and message box answers therefore have
// to be in place before DoModal. Numbers in the dialog count from 1, while the frames and the
// simulated tables count from 0: object 3 is 02 in the frame and index 2 in the table.
class ApiViewer : public ApiAndQuery {};

TEST_F(ApiViewer, ConfigurationAndValueOfOneObjectInTheLongForm) {
    // Units 2, integration 3 and type 1 come first, then the calibration as the big-endian float
    // 3FC00000 (1.5), then 7 and 9. The reply carries the bytes in this order, so a shifted field
    // would show up in the decoded text.
    Device().ObjectSettings(kSimAI, 2) = {2, 3, 1, 0x3F, 0xC0, 0x00, 0x00, 7, 9};
    Device().Point(kSimAI, 2).value = 21.5f;
    desktop.When(IDD_TQ_DB_API)
        .Do([](CDialog& d) {
            EXPECT_EQ(TextOf(d, IDC_API_RESULT), "Select an TQ database object and press read");
            EXPECT_EQ(TextOf(d, IDC_API_CONTROLLER), "Standard TQ controller");
            EXPECT_FALSE(d.GetDlgItem(IDC_API_SCOPE_NOTE)->IsWindowVisible());
        })
        .SetText(IDC_API_NUMBER, "3")
        .Click(IDC_API_READ)
        .Do([](CDialog& d) {
            const std::string result = TextOf(d, IDC_API_RESULT);
            // The FF ahead of the settings is the label, shown as 256. The reply ends with status
            // 00 and 41AC0000, which is 21.5. Matching the start and the end separately leaves the
            // characters between the reply and the decoded text open.
            EXPECT_TRUE(result.starts_with("Configuration query\n  TX: >FF11020Fcc\r\n  RX: "
                                           "A0FF0203013FC0000007090041AC0000"))
                << result;
            EXPECT_TRUE(result.ends_with(
                "\r\n+Decode AI configuration:\n\tLabel(tag):     \t256, Segment:[0]\t\"--NO LABEL TAG "
                "ASSIGNED--\"\n\tUnits:          \t2\n\tAI integration: \t3\n\tAI type:        \t1\n\tAI "
                "calibration: \t1.500\n\tAI shared integ.\t7\n\tTQSF zero offset:\t9\n\tStatus: "
                "\t\t0\n\tCurrent "
                "value:    \t21.500000"))
                << result;
        })
        .Click(IDC_API_VALUE)
        .Do([](CDialog& d) {
            const std::string result = TextOf(d, IDC_API_RESULT);
            // The last byte of the query, 02 instead of 0F, asks for the value. The reply is then
            // just status 00 and the float, and the decoded value has three decimals where the
            // configuration text has six.
            EXPECT_TRUE(result.starts_with("Value query\n  TX: >FF110202cc\r\n  RX: A0041AC0000")) << result;
            EXPECT_TRUE(result.ends_with(
                "\r\n+Decode AI value:\n\tStatus:         \t0\n\tCurrent value:    \t21.500"))
                << result;
        })
        .Click(IDC_API_NEXT)
        .Do([](CDialog& d) { EXPECT_EQ(TextOf(d, IDC_API_NUMBER), "4"); })
        .SetText(IDC_API_NUMBER, "255")
        .Click(IDC_API_NEXT)
        .SetText(IDC_API_NUMBER, "1")
        .Click(IDC_API_PREVIOUS)
        .Do([](CDialog& d) { EXPECT_EQ(TextOf(d, IDC_API_NUMBER), "1"); })
        .Escape();
    CTQdbAPI dialog;
    dialog.DoModal();
    // Next and Previous repeat the last kind of query, here the value, for the number they arrive
    // at. At 255 the number stays and is read again, which gives the one frame with FE (254); at 1
    // the same happens with 00.
    EXPECT_EQ(FramesOf("11FE02").size(), 1u) << "\">>\" stops at 255";
    EXPECT_EQ(FramesOf("110002").size(), 1u) << "\"<<\" stops at 1";
}

TEST_F(ApiViewer, ResultIsShownInAFixedPitchFont) {
    desktop.When(IDD_TQ_DB_API)
        .Do([](CDialog& d) {
            const CFont* font = d.GetDlgItem(IDC_API_RESULT)->GetFont();
            LOGFONT shown;
            ASSERT_NE(font, nullptr);
            // The structure is uninitialised until GetLogFont succeeds, so the checks below depend
            // on this one. A failed ASSERT returns from the lambda, not from the test, and the
            // queued Escape is still there to close the dialog.
            ASSERT_NE(font->GetLogFont(&shown), 0);
            EXPECT_STREQ(shown.lfFaceName, "Courier new");
            // GDI takes a positive height as the cell height; -12 would ask for a character height
            // and give a different size.
            EXPECT_EQ(shown.lfHeight, 12);
        })
        .Escape();
    CTQdbAPI dialog;
    dialog.DoModal();
}

TEST_F(ApiViewer, RefusedNumbersAndFailedQueries) {
    // Object 5 is 04 in the frame and 0F asks for the configuration, so this refuses the second
    // read below.
    FailCommand("11040F");
    desktop.AnswerMessageBox(IDOK, "Object number must be between 1 and 255");
    desktop.When(IDD_TQ_DB_API)
        .SetText(IDC_API_NUMBER, "256")
        .Click(IDC_API_READ)
        .Do([](CDialog& d) {
            EXPECT_EQ(TextOf(d, IDC_API_RESULT), "Select an TQ database object and press read")
                << "nothing sent";
        })
        .SetText(IDC_API_NUMBER, "5")
        .Click(IDC_API_READ)
        .Do([](CDialog& d) {
            const std::string result = TextOf(d, IDC_API_RESULT);
            EXPECT_TRUE(result.find("  RX: N10\r\n-Decode error") != std::string::npos) << result;
        })
        .Escape();
    CTQdbAPI dialog;
    dialog.DoModal();
    // Object 256 would go out as 255, or FF. No such frame means the range check comes before
    // sending.
    EXPECT_TRUE(FramesOf("11FF0F").empty());
}

TEST_F(ApiViewer, GatewayDatabaseMapsScopedNumbersAndAddressesTheGateway) {
    Controller& gateway = AddGatewayDatabase();
    link.Site().With([&gateway](SimSite&) {
        gateway.ObjectSettings(kSimResFlt, 4) = {5};
        gateway.Point(kSimResFlt, 4).value = 21.5f;
    });
    // Set before the dialog opens, because the first step already expects the gateway caption, the
    // number label and the disabled value button.
    g_gtw7DatabaseMode = 1;
    desktop.When(IDD_TQ_DB_API)
        .Do([](CDialog& d) {
            EXPECT_EQ(d.GetWindowText(), "GTW7 database API viewer");
            EXPECT_EQ(TextOf(d, IDC_API_NUMBER_LABEL), "Object nr. sc.(1..255) uns.(1001..2048)");
            EXPECT_FALSE(d.GetDlgItem(IDC_API_VALUE)->IsWindowEnabled());
            EXPECT_TRUE(d.GetDlgItem(IDC_API_SCOPE_NOTE)->IsWindowVisible());
        })
        .SetText(IDC_API_NUMBER, "5") // AI 5
        .Click(IDC_API_READ)
        .Do([](CDialog& d) {
            // The read turns AI 5 into RES_FLT 1500 + 5 = 1505 and shows the new type and number.
            // The frame carries 1504 as the four digits 05E0, and the simulated table answers from
            // index 4, filled above.
            EXPECT_EQ(dynamic_cast<CComboBox*>(d.GetDlgItem(IDC_API_TYPE))->GetCurSel(), kObjResFlt);
            EXPECT_EQ(TextOf(d, IDC_API_NUMBER), "1505");
            const std::string result = TextOf(d, IDC_API_RESULT);
            EXPECT_TRUE(
                result.starts_with("Configuration query\n** GTW7 database API **\n\n  TX: >FE19FF0F05E0cc\r"))
                << result;
            EXPECT_TRUE(
                result.ends_with("+Decode ADF configuration:\n\tLabel(tag):     \t256, Segment:[0]\t\"--NO "
                                 "LABEL TAG ASSIGNED--\"\n\tLimit:          \t5\n\tStatus: \t\t0\n\tCurrent "
                                 "value:    \t21.500000"))
                << result;
        })
        .SetText(IDC_API_NUMBER, "2048")
        .Click(IDC_API_NEXT)
        .Do([](CDialog& d) { EXPECT_EQ(TextOf(d, IDC_API_NUMBER), "2048"); })
        .Escape();
    CTQdbAPI dialog;
    dialog.DoModal();
    // One frame is the read of 1505, the other comes from Next at 2048, which keeps the number but
    // queries again. The gateway's address is in use just for its own queries; left in
    // g_busAddress, it would send later controller queries to the gateway.
    EXPECT_EQ(FramesTo(g_gtw7BusAddress).size(), 2u);
    EXPECT_EQ(g_busAddress, 255) << "the controller's address again";
}

TEST_F(ApiViewer, ReportOfOneTypeCoversItsNumbersAndShowsTheFile) {
    // The wait after the report button gives the work time to finish before the number, the button
    // and the cursor are checked.
    desktop.When(IDD_TQ_DB_API)
        .Select(IDC_API_TYPE, kObjResFlt)
        .Click(IDC_API_REPORT)
        .After(kAfterWork)
        .Do([](CDialog& d) {
            EXPECT_EQ(TextOf(d, IDC_API_NUMBER), "1") << "back at the first object";
            EXPECT_TRUE(d.GetDlgItem(IDC_API_REPORT)->IsWindowEnabled());
            EXPECT_EQ(WaitCursorDepth(), 0) << "the normal cursor again";
        })
        .Escape();
    CTQdbAPI dialog;
    dialog.DoModal();
    const std::string report = LocalFile("TQ_db_API_log-RF.TXT");
    EXPECT_TRUE(report.starts_with("Configuration for [RF]:\r\n\r\n[RF-1] - A0FF")) << report.substr(0, 80);
    // The heading reads [RF] without a dash, so it is not counted. The first entry is, because a
    // line break stands before it.
    EXPECT_EQ(Occurrences(report, "\r\n[RF-"), 40) << "a standard controller has 40 RES_FLT";
    EXPECT_NE(report.find("\r\n[RF-40] - A0"), std::string::npos);
    EXPECT_NE(report.find("+Decode RES_FLT configuration (Plain result float register):"), std::string::npos);
    EXPECT_EQ(viewer.Opened(), "TQ_db_API_log-RF.TXT");
    EXPECT_EQ(FramesOf("F").size(), 1u) << "the link check";
}

class ApiViewerDualCore : public ApiAndQuery {
protected:
    // Static because the result goes to the base class constructor, which runs before this
    // object's own part exists.
    static ControllerConfig DualCore() {
        ControllerConfig config = Firmware(3020);
        config.dualCore = true;
        return config;
    }
    ApiViewerDualCore() : ApiAndQuery(DualCore()) {}
};

TEST_F(ApiViewerDualCore, ReportGoesUpTo255) {
    desktop.When(IDD_TQ_DB_API)
        .Do([](CDialog& d) { EXPECT_EQ(TextOf(d, IDC_API_CONTROLLER), "Dual core active"); })
        .Select(IDC_API_TYPE, kObjADB)
        .Click(IDC_API_REPORT)
        .After(kAfterWork)
        .Escape();
    CTQdbAPI dialog;
    dialog.DoModal();
    const std::string report = LocalFile("TQ_db_API_log-DB.TXT");
    EXPECT_EQ(Occurrences(report, "\r\n[DB-"), 255) << "100 on a standard controller";
    // The last number is checked besides the count, so that 255 entries with wrong numbers would
    // not pass.
    EXPECT_NE(report.find("\r\n[DB-255] - A0"), std::string::npos);
}

TEST_F(ApiViewer, ReportOfAllTypesStopsATypeAtItsFirstFailure) {
    FailCommand("11010F"); // AI 2
    // The manual range is ticked before the limits are typed, since the script expects those
    // fields to be enabled from then on.
    desktop.When(IDD_TQ_DB_API)
        .Check(IDC_API_ALL_TYPES)
        .Check(IDC_API_MANUAL_RANGE)
        .Do([](CDialog& d) { EXPECT_TRUE(d.GetDlgItem(IDC_API_RANGE_FROM)->IsWindowEnabled()); })
        .SetText(IDC_API_RANGE_FROM, "1")
        .SetText(IDC_API_RANGE_TO, "3")
        .Click(IDC_API_REPORT)
        .After(kAfterWork)
        .Escape();
    CTQdbAPI dialog;
    dialog.DoModal();
    const std::string ai = LocalFile("TQ_db_API_log-AI.TXT");
    // The raw reply keeps its CR.
    EXPECT_NE(ai.find("\r\n[AI-2] - N10\r\r\n-Decode error\r\n"), std::string::npos) << ai;
    // AI 3 lies inside the range but is not reported, because the refusal of AI 2 ends that type.
    EXPECT_EQ(ai.find("[AI-3]"), std::string::npos);
    // The failure ends one type and not the whole report: these types still list objects 1 to 3.
    for (const char* name : {"BI", "AO", "BO", "DF", "DI", "DB", "RB", "RF", "TM", "RP"}) {
        const std::string report = LocalFile(Format("TQ_db_API_log-%s.TXT", name));
        EXPECT_EQ(Occurrences(report, Format("\r\n[%s-", name)), 3) << name;
    }
}

TEST_F(ApiViewer, ReportWithoutTheLinkCheckQueriesNothingMore) {
    FailCommand("F");
    desktop.When(IDD_TQ_DB_API).Check(IDC_API_ALL_TYPES).Click(IDC_API_REPORT).After(kAfterWork).Escape();
    CTQdbAPI dialog;
    dialog.DoModal();
    // The heading is written although the link check fails. It ends with one line break; the
    // second one seen in a full report belongs to the first entry.
    EXPECT_EQ(LocalFile("TQ_db_API_log-AI.TXT"), "Configuration for [AI]:\r\n");
    EXPECT_FALSE(std::filesystem::exists(folder / "TQ_db_API_log-BI.TXT"));
    // Queries for objects 1 to 16 start with 1100 to 110F, so an empty list shows that not even
    // the first object of a type was asked for.
    EXPECT_TRUE(FramesOf("110").empty());
    EXPECT_EQ(viewer.Opened(), "TQ_db_API_log-AI.TXT");
}

} // namespace
