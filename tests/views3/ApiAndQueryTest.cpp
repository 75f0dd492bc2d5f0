// The object API viewer, the multi-block query and the RZ dialogs against the
// simulated controller (and the gateway's own database at bus address 254).

#include "views/RZsettings.h"
#include "views/RzHardwareViewer.h"
#include "views/TQdbAPI.h"
#include "views/TQddx.h"

#include "link/ControllerFacts.h"
#include "link/Tables.h"
#include "platform/io/Encoding.h"
#include "platform/ui/WaitCursor.h"
#include "shell/FeatureTable.h"
#include "tests/platform/io/TestSupport.h"
#include "tests/support/CurrentFolder.h"
#include "tests/views3/Views3TestSupport.h"

namespace {

// Takes the controller by value and moves it into otherwise default link options, so a fixture can
// pass a temporary such as Firmware(3020) straight through to its base class.
SimLinkOptions WithController(ControllerConfig controller) {
    SimLinkOptions options;
    options.controller = std::move(controller);
    return options;
}

// The version is an integer in thousandths, so 3020 means 3.02. The fixture below divides it by
// 1000 for the application's float.
ControllerConfig Firmware(int thousandths) {
    ControllerConfig config;
    config.firmware = thousandths;
    return config;
}

// A dialog test in the scratch folder, with the user's text viewer noted and the
// dual-core flag given back.
class ApiAndQuery : public Views3Test {
protected:
    // The base class builds the simulated link first, so Device() is usable in the body. The two
    // globals are copied in the initialiser list, before the body overwrites the identity text;
    // copying them later would save the test's own value.
    explicit ApiAndQuery(ControllerConfig controller = Firmware(3020))
        : Views3Test(WithController(std::move(controller))), here(folder.Path()), viewer(folder.Path()),
          dualCore_(g_dualCoreActive), identity_(g_identityText) {
        // The globals are derived from the simulated device, so the dialogs and the controller
        // agree on the version: 3020 gives 3.02f and the identity "TQ5-3.02 Hw1". A test that
        // needs another version passes another config to the constructor instead of setting these.
        g_firmwareVersion = static_cast<float>(Device().Config().firmware) / 1000.0f;
        g_identityText = "TQ5-" + Format("%.2f", static_cast<double>(g_firmwareVersion)) + " Hw1";
    }
    ~ApiAndQuery() override {
        g_dualCoreActive = dualCore_;
        g_identityText = identity_;
    }

    // The gateway's own database, at 254 on the same line.
    Controller& AddGatewayDatabase() {
        // Adds a second controller beside Device() and returns a reference to the one held by the
        // site. A test that needs it must call this before the dialog opens, and must also set the
        // GTW7 global for the dialog it tests, since this function only creates the device.
        ControllerConfig config;
        config.busAddress = g_gtw7BusAddress;
        config.gatewayDatabase = true;
        config.firmware = 3020;
        return link.Site().AddBusController(config);
    }
    // Reads from the scratch folder by bare file name. The dialogs' log files turn up there
    // because the folder guard below was given the same path.
    std::string LocalFile(const std::string& name) const { return FileBytes(folder / name); }

    CurrentFolderGuard here;
    TextViewerGuard viewer;

private:
    int dualCore_;
    std::string identity_;
};

// --- object API viewer ---

class ApiViewer : public ApiAndQuery {};

TEST_F(ApiViewer, ConfigurationAndValueOfOneObjectInTheLongForm) {
    // Index 2 is object 3, as simulator indices start at 0. The bytes come back in this order in
    // the decoded text: units 2, integration 3, type 1, calibration 3FC00000 (the float 1.5),
    // shared integration 7 and zero offset 9.
    Device().ObjectSettings(kSimAI, 2) = {2, 3, 1, 0x3F, 0xC0, 0x00, 0x00, 7, 9};
    // 21.5 has an exact binary form, 41AC0000, so both the raw reply and the printed decimals can
    // be compared as text.
    Device().Point(kSimAI, 2).value = 21.5f;
    // The steps are only queued here and are played while DoModal runs, so the script must be
    // complete before the dialog is opened.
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
            // The wire carries the object number less one: object 3 goes out as 02 after the
            // command 11, with 0F asking for the configuration. The reply repeats the nine setting
            // bytes, then status 00 and the value 41AC0000. Label byte FF is decoded as 256, again
            // one more than the byte.
            EXPECT_TRUE(result.starts_with("Configuration query\n  TX: >FF11020Fcc\r\n  RX: "
                                           "A0FF0203013FC0000007090041AC0000"))
                << result;
            EXPECT_TRUE(result.ends_with(
                "\r\n+Decode AI configuration:\n\tLabel(tag):     \t256, Segment:[0]\t\"--NO LABEL TAG "
                "ASSIGNED--\"\n\tUnits:          \t2\n\tAI integration: \t3\n\tAI type:        \t1\n\tAI "
                "calibration: \t1.500\n\tAI shared integ.\t7\n\tTQSF zero offset:\t9\n\tStatus: \t\t0\n\tCurrent "
                "value:    \t21.500000"))
                << result;
        })
        .Click(IDC_API_VALUE)
        .Do([](CDialog& d) {
            const std::string result = TextOf(d, IDC_API_RESULT);
            // The same object is asked for with 02 in place of 0F, and the reply holds just the
            // status and the float.
            EXPECT_TRUE(result.starts_with("Value query\n  TX: >FF110202cc\r\n  RX: A0041AC0000")) << result;
            EXPECT_TRUE(result.ends_with("\r\n+Decode AI value:\n\tStatus:         \t0\n\tCurrent value:    \t21.500"))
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
    // Object 255 is FE on the wire and object 1 is 00. A step at either end leaves the number
    // alone but still sends one query, of the value kind because that was the last one chosen.
    // Hence one frame each, not none.
    EXPECT_EQ(FramesOf("11FE02").size(), 1u) << "\">>\" stops at 255";
    EXPECT_EQ(FramesOf("110002").size(), 1u) << "\"<<\" stops at 1";
}

TEST_F(ApiViewer, ResultIsShownInAFixedPitchFont) {
    desktop.When(IDD_TQ_DB_API)
        .Do([](CDialog& d) {
            const CFont* font = d.GetDlgItem(IDC_API_RESULT)->GetFont();
            LOGFONT shown;
            // An assertion that fails here leaves only this lambda, so the Escape step that
            // follows still closes the dialog.
            ASSERT_NE(font, nullptr);
            ASSERT_NE(font->GetLogFont(&shown), 0);
            EXPECT_STREQ(shown.lfFaceName, "Courier new");
            // The sign matters: in a LOGFONT a positive height is the cell height, while a
            // negative one would be the character height and give another size.
            EXPECT_EQ(shown.lfHeight, 12);
        })
        .Escape();
    CTQdbAPI dialog;
    dialog.DoModal();
}

TEST_F(ApiViewer, RefusedNumbersAndFailedQueries) {
    // AI is the type the viewer starts with, so 04 is AI 5. This query is the one the second half
    // of the script sends, and the simulated refusal comes back as N10.
    FailCommand("11040F");
    desktop.AnswerMessageBox(IDOK, "Object number must be between 1 and 255");
    desktop.When(IDD_TQ_DB_API)
        .SetText(IDC_API_NUMBER, "256")
        .Click(IDC_API_READ)
        .Do([](CDialog& d) {
            EXPECT_EQ(TextOf(d, IDC_API_RESULT), "Select an TQ database object and press read") << "nothing sent";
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
    // Had 256 been accepted, it would have gone out as FF (256 - 1), so this is the frame that
    // must be absent.
    EXPECT_TRUE(FramesOf("11FF0F").empty());
}

TEST_F(ApiViewer, GatewayDatabaseMapsScopedNumbersAndAddressesTheGateway) {
    Controller& gateway = AddGatewayDatabase();
    link.Site().With([&gateway](SimSite&) {
        // Index 4 of the RES_FLT points is what the viewer reads as number 1505, the place AI 5 is
        // mapped to. The setting byte 5 shows up as the limit in the decoded text.
        gateway.ObjectSettings(kSimResFlt, 4) = {5};
        gateway.Point(kSimResFlt, 4).value = 21.5f;
    });
    // Must be set before the dialog opens, as the first script step already expects the GTW7
    // title, the wider number range and the disabled value button.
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
            // Typing 5 with AI selected changes both fields on reading: the type moves to RES_FLT
            // and the number becomes 1505, so what is shown is the place in the gateway's database
            // and not the number typed.
            EXPECT_EQ(dynamic_cast<CComboBox*>(d.GetDlgItem(IDC_API_TYPE))->GetCurSel(), kObjResFlt);
            EXPECT_EQ(TextOf(d, IDC_API_NUMBER), "1505");
            const std::string result = TextOf(d, IDC_API_RESULT);
            // Address FE is 254, and the number takes four hex digits here: 1505 - 1 = 1504 =
            // 05E0. The FF in front of 0F is not the object number, unlike in the short form.
            EXPECT_TRUE(result.starts_with("Configuration query\n** GTW7 database API **\n\n  TX: >FE19FF0F05E0cc\r"))
                << result;
            EXPECT_TRUE(result.ends_with("+Decode ADF configuration:\n\tLabel(tag):     \t256, Segment:[0]\t\"--NO "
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
    // One frame is the read of 1505. The other comes from the step at 2048, where the number stays
    // but a query is still sent.
    EXPECT_EQ(FramesTo(g_gtw7BusAddress).size(), 2u);
    // The viewer works on the gateway at 254, so this checks that the shared address is back at
    // its former value once the dialog has closed. Code that runs later would otherwise talk to
    // the gateway.
    EXPECT_EQ(g_busAddress, 255) << "the controller's address again";
}

TEST_F(ApiViewer, ReportOfOneTypeCoversItsNumbersAndShowsTheFile) {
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
    // The count relies on the dash: the heading holds "[RF]" and so is not counted, leaving one
    // match per object.
    EXPECT_EQ(Occurrences(report, "\r\n[RF-"), 40) << "a standard controller has 40 RES_FLT";
    EXPECT_NE(report.find("\r\n[RF-40] - A0"), std::string::npos);
    EXPECT_NE(report.find("+Decode RES_FLT configuration (Plain result float register):"), std::string::npos);
    EXPECT_EQ(viewer.Opened(), "TQ_db_API_log-RF.TXT");
    // The check is made once for the whole report, not once for each of the 40 objects.
    EXPECT_EQ(FramesOf("F").size(), 1u) << "the link check";
}

class ApiViewerDualCore : public ApiAndQuery {
protected:
    static ControllerConfig DualCore() {
        ControllerConfig config = Firmware(3020);
        // The flag belongs to the simulated controller. The dialog has to find it out for itself,
        // which the "Dual core active" text confirms before the report is started.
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
    // With two cores the report runs to the highest number the short form can carry, 255, sent as
    // FE.
    EXPECT_EQ(Occurrences(report, "\r\n[DB-"), 255) << "100 on a standard controller";
    EXPECT_NE(report.find("\r\n[DB-255] - A0"), std::string::npos);
}

TEST_F(ApiViewer, ReportOfAllTypesStopsATypeAtItsFirstFailure) {
    // Refusing the middle number of the range 1 to 3 tells the cases apart: AI 1 is logged, AI 2
    // is logged as an error and AI 3 must not appear.
    FailCommand("11010F"); // AI 2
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
    EXPECT_EQ(ai.find("[AI-3]"), std::string::npos);
    // The failure ends AI alone. The other ten types go on, and each file must hold all three
    // numbers of the manual range.
    for (const char* name : {"BI", "AO", "BO", "DF", "DI", "DB", "RB", "RF", "TM", "RP"}) {
        const std::string report = LocalFile(Format("TQ_db_API_log-%s.TXT", name));
        EXPECT_EQ(Occurrences(report, Format("\r\n[%s-", name)), 3) << name;
    }
}

TEST_F(ApiViewer, ReportWithoutTheLinkCheckQueriesNothingMore) {
    // The link check itself is refused here, so the report has to give up before its first object
    // query.
    FailCommand("F");
    desktop.When(IDD_TQ_DB_API).Check(IDC_API_ALL_TYPES).Click(IDC_API_REPORT).After(kAfterWork).Escape();
    CTQdbAPI dialog;
    dialog.DoModal();
    // The heading is written before the link is checked, so the first type leaves a file with
    // nothing but that line. The missing BI file shows that the remaining types are given up as
    // well.
    EXPECT_EQ(LocalFile("TQ_db_API_log-AI.TXT"), "Configuration for [AI]:\r\n");
    EXPECT_FALSE(std::filesystem::exists(folder / "TQ_db_API_log-BI.TXT"));
    // The prefix 110 covers AI 1 to 16, whose numbers go out as 00 to 0F.
    EXPECT_TRUE(FramesOf("110").empty());
}

// --- multi-block query ---

class DdxQuery : public ApiAndQuery {
protected:
    // 2.79 is above the 2.71 that the query dialog demands. With a lower version the dialog would
    // close at once and no script step could work.
    DdxQuery() : ApiAndQuery(Firmware(2790)) {
        // BI 1 and 3, BO 2, AI 1..2, AO 1..2.
        Device().Point(kSimBI, 0).value = 1;
        Device().Point(kSimBI, 2).value = 1;
        Device().Point(kSimBO, 1).value = 1;
        // 21.51 and 1000.3 have no exact binary form, which is what makes the loss in the 24-bit
        // mode visible. 50 and -3.5 are exact and survive it unchanged.
        Device().Point(kSimAI, 0).value = 21.51f;
        Device().Point(kSimAI, 1).value = 1000.3f;
        Device().Point(kSimAO, 0).value = 50.0f;
        Device().Point(kSimAO, 1).value = -3.5f;
    }
    // Static, so the script lambdas can call it without capturing the fixture.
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
            // Each block is a region digit, a count digit and the start less one: 2800 is BI,
            // eight points from 1. In the reply the digital points take one character each,
            // 10100000 for BI 1 and 3 and 01000000 for BO 2, and are followed by four floats of
            // eight hex digits.
            EXPECT_TRUE(encoding.starts_with(">aa1E7B402800480012003200cc\r\nA1010000001000000"
                                             "41AC147B447A133342480000C0600000"))
                << encoding;
            EXPECT_TRUE(encoding.ends_with("\rLength = 52, count = 1")) << encoding;
            EXPECT_EQ(TextOf(d, IDC_DDX_DECODING),
                      "Decoding data test mode\nBlock 1: BI-1..8 =[ 1,0,1,0,0,0,0,0, ]\nBlock 2: BO-1..8 =[ "
                      "0,1,0,0,0,0,0,0, ]\nBlock 3: AI-1..2 =[ 21.510, 1000.300,  ]\nBlock 4: AO-1..2 =[ "
                      "50.000, -3.500,  ]");
        })
        .Check(IDC_DDX_FLOAT24)
        .Click(IDC_DDX_TEST)
        .Do([](CDialog& d) {
            // The last byte of each float is dropped: 1000.3 is 447A1333, and 447A1300 reads as
            // 1000.297. 21.51 loses a byte too, but the change is too small for three decimals.
            EXPECT_TRUE(TextOf(d, IDC_DDX_DECODING).find("AI-1..2 =[ 21.510, 1000.297,  ]") != std::string::npos);
            // Four floats lose two hex digits each, so the reply shrinks from 52 to 52 - 8 = 44
            // characters.
            EXPECT_TRUE(TextOf(d, IDC_DDX_ENCODING).ends_with("\rLength = 44, count = 2"));
        })
        .Escape();
    CTQddx dialog;
    dialog.DoModal();
    // The digit after 1E7B4 is the float mode, 0 for full floats and 1 for truncated ones, so each
    // click must have sent its own form once.
    EXPECT_EQ(FramesOf("1E7B40").size(), 1u);
    EXPECT_EQ(FramesOf("1E7B41").size(), 1u);

    const std::string csv = LocalFile("TqDDX data log.CSV");
    EXPECT_EQ(Occurrences(csv, "-END-\r\n"), 2);
    EXPECT_TRUE(csv.starts_with("10:00:00,15/01/2026,Sample:,1,1.000000,0.000000,1.000000,")) << csv.substr(0, 80);
    EXPECT_NE(csv.find(",Sample:,2,"), std::string::npos);
    const std::string text = LocalFile("TqDDX data log.TXT");
    EXPECT_TRUE(text.starts_with("\r\nTime: 10:00:00.")) << text.substr(0, 40);
    // Only the second sample was taken with 24-bit floats, so the note must appear once although
    // two samples are logged.
    EXPECT_EQ(Occurrences(text, "(Truncated 24 bit floats)\r\n"), 1);
    EXPECT_EQ(Occurrences(text, "Encoded data:\r\n>aa1E7B4"), 2);
    EXPECT_EQ(Occurrences(text, std::string(67, '-') + "\r\n"), 2);
}

// The waits follow the dialog's own ticks, counted from its opening. The first tick comes at 3 s;
// after going on line, samples fall at 6, 7 and 8 s, inside 3.1 + 5.4 = 8.5 s. The refused query
// falls at 9 s and the switch to off line at 10 s. Changing one wait shifts all the steps after
// it.
TEST_F(DdxQuery, OnLinePollsUntilAFailureTakesItOffLine) {
    desktop.AnswerMessageBox(IDOK, "Index fields invalid ranges");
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
            EXPECT_TRUE(TextOf(d, IDC_DDX_DECODING).starts_with("Decoding data ON-LINE...\nBlock 1: BI-1..8 ="));
            // The count starts afresh when going on line. If the earlier test query were still
            // included, this would read 4.
            EXPECT_TRUE(TextOf(d, IDC_DDX_ENCODING).ends_with("count = 3")) << TextOf(d, IDC_DDX_ENCODING);
            EXPECT_FALSE(Item(d, IDC_DDX_TEST)->IsWindowEnabled());
            EXPECT_FALSE(Item(d, IDC_DDX_REGION_FIRST)->IsWindowEnabled());
            EXPECT_FALSE(Item(d, IDC_DDX_BLOCKS)->IsWindowEnabled());
        })
        .Do([this](CDialog&) { FailCommand("1E7B"); })
        .After(1100)
        .Do([](CDialog& d) {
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
    EXPECT_EQ(FramesOf("1E7B").size(), 5u) << "the test, three on-line samples and the failed one";
}

// Two blocks are selected, so the boxes of block 3 are disabled, and its start is put in through
// the window because a user could not type there. Start 40 with quantity 2 reaches 41, and that
// alone makes the dialog reject the whole query and reset the fields.
TEST_F(DdxQuery, BlocksPastTheCountStillTakePartInTheFieldCheck) {
    desktop.AnswerMessageBox(IDOK, "Operands are out of range.");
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
    // The check comes before sending, so even the two valid blocks are not queried.
    EXPECT_TRUE(FramesOf("1E7B").empty());
}

TEST_F(DdxQuery, SettingsFilesAreSavedAndRestored) {
    const std::string saved = folder / "query.DDX";
    const std::string old = folder / "old.DDX";
    // Every region, the first two starts and the first quantity differ from what the script saves,
    // so the second restore has to replace real differences. The stored block count of 0 is a
    // special case that must come up as four blocks.
    PutFileBytes(old, "C:\\old.DDX\r\n1\t[bLogToFile]\r\n0\t[m_bUse24bitFloat]\r\n1\t[bShowEncoding]\r\n0\t["
                      "mNumberOfBlocks]\r\n11\t[mRegion1]\r\n9\t[mRegion2]\r\n1\t[mRegion3]\r\n3\t["
                      "mRegion4]\r\n20\t[mStart1]\r\n41\t[mStart2]\r\n1\t[mStart3]\r\n1\t[mStart4]\r\n4\t["
                      "mQtty1]\r\n2\t[mQtty2]\r\n2\t[mQtty3]\r\n2\t[mQtty4]\r\n[END]\r\n");
    // Answers are used in the order they are queued: save, restore of the old file, restore of the
    // saved one. They must stay in step with the three clicks in the script.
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
            EXPECT_EQ(dynamic_cast<CComboBox*>(Item(d, IDC_DDX_BLOCKS))->GetCurSel(), 3);
            EXPECT_EQ(dynamic_cast<CComboBox*>(Item(d, IDC_DDX_REGION_FIRST))->GetCurSel(), 11);
            EXPECT_EQ(TextOf(d, IDC_DDX_START_FIRST + 1), "41");
            EXPECT_EQ(d.IsDlgButtonChecked(IDC_DDX_FLOAT24), BST_UNCHECKED);
        })
        .Click(IDC_DDX_RESTORE)
        .Do([](CDialog& d) {
            // The list index is the block count less one, so the 2 in the file selects index 1.
            EXPECT_EQ(dynamic_cast<CComboBox*>(Item(d, IDC_DDX_BLOCKS))->GetCurSel(), 1);
            EXPECT_EQ(dynamic_cast<CComboBox*>(Item(d, IDC_DDX_REGION_FIRST))->GetCurSel(), 7);
            EXPECT_EQ(TextOf(d, IDC_DDX_START_FIRST), "10");
            EXPECT_EQ(TextOf(d, IDC_DDX_QUANTITY_FIRST), "15");
            // The old file had put 41 here. Seeing 1 again proves that a restore also covers
            // blocks the script never edited.
            EXPECT_EQ(TextOf(d, IDC_DDX_START_FIRST + 1), "1");
            EXPECT_EQ(d.IsDlgButtonChecked(IDC_DDX_FLOAT24), BST_CHECKED);
            EXPECT_EQ(d.IsDlgButtonChecked(IDC_DDX_LOG), BST_UNCHECKED);
        })
        .Escape();
    CTQddx dialog;
    dialog.DoModal();
    // The first line is the file's own path, followed by one value, tab and bracketed name per
    // setting. The block count is stored as a count and not as the list index, and the fields of
    // the two unused blocks are written too.
    EXPECT_EQ(FileBytes(saved),
              saved + "\r\n0\t[bLogToFile]\r\n1\t[m_bUse24bitFloat]\r\n1\t[bShowEncoding]\r\n2\t[mNumberOfBlocks]\r\n7\t["
                      "mRegion1]\r\n4\t[mRegion2]\r\n1\t[mRegion3]\r\n3\t[mRegion4]\r\n10\t[mStart1]\r\n1\t["
                      "mStart2]\r\n1\t[mStart3]\r\n1\t[mStart4]\r\n15\t[mQtty1]\r\n8\t[mQtty2]\r\n2\t[mQtty3]\r\n2\t["
                      "mQtty4]\r\n[END]\r\n");
    const std::vector<FileDialogRecord> dialogs = desktop.FileDialogs();
    // Asserted before indexing, since element 0 is read on the next line.
    ASSERT_EQ(dialogs.size(), 3u);
    EXPECT_EQ(dialogs[0].request.fileName, "multipleReadCommand.DDX");
}

TEST_F(DdxQuery, LogsAreShownAndCleared) {
    PutFileBytes(folder / "TqDDX data log.TXT", "old samples\r\n");
    // The answers are taken in order, so the first click is declined and must leave the seeded
    // text alone, while the second is confirmed.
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
    // Clearing replaces the content with this one line and does not remove the file, so the viewer
    // still has something to open.
    EXPECT_EQ(LocalFile("TqDDX data log.TXT"), "Log cleared\r\n");
    EXPECT_EQ(viewer.Opened(), "TqDDX data log.TXT");
}

TEST_F(DdxQuery, GatewayDatabaseTakesFourDigitStarts) {
    Controller& gateway = AddGatewayDatabase();
    link.Site().With([&gateway](SimSite&) {
        // Indices count from number 1001 in the gateway: index 0 is ADB-1001, and index 1 of ADF
        // is ADF-1002. Using the second ADF point shows that the values are not shifted by one.
        gateway.Point(kSimADB, 0).value = 7;
        gateway.Point(kSimADF, 1).value = 2.5f;
    });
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
            EXPECT_TRUE(TextOf(d, IDC_DDX_DECODING).starts_with("Decoding data test mode\nBlock 1: ADB-1001..1008 "
                                                                 "=[ 7,0,0,0,0,0,0,0, ]\nBlock 2: ADI-1001..1008"))
                << TextOf(d, IDC_DDX_DECODING);
            EXPECT_TRUE(TextOf(d, IDC_DDX_DECODING).find("ADF-1001..1002 =[ 0.000, 2.500,  ]") != std::string::npos);
            EXPECT_EQ(TextOf(d, IDC_DDX_CONTROLLER), "GTW7 database.");
        })
        .Escape();
    CTQddx dialog;
    dialog.DoModal();
    const std::vector<std::string> frames = FramesTo(g_gtw7BusAddress);
    ASSERT_EQ(frames.size(), 1u);
    // The literals are split by block. In 7803E8 the 7 is the region, the 8 the quantity and 03E8
    // = 1000 the start 1001 less one, in four hex digits where the controller's own query uses
    // two.
    EXPECT_TRUE(frames[0].starts_with(">FE1E7B40" "7803E8" "6803E8" "5203E8" "9203E8")) << frames[0];
    EXPECT_EQ(g_busAddress, 255);
}

// Stands outside the fixture, so it builds the desktop, link and templates itself and sets the
// version by hand. No script is given for the dialog: it has to close by itself after the message,
// with the result IDCANCEL.
TEST(DdxQueryFirmware, BelowVersion271TheDialogCloses) {
    ScriptedDesktop desktop;
    SimLinkOptions options;
    options.controller.firmware = 2700;
    SimLink link(options);
    RegisterViews3Templates();
    g_firmwareVersion = 2.70f;
    // Without the fixture's destructor the flag has to be given back by hand at the end, so that
    // later tests do not see what the dialog left in it.
    const int dualCore = g_dualCoreActive;
    desktop.AnswerMessageBox(IDOK, "Version 2.71 or higher is required to access DDX-TQ.");
    CTQddx dialog;
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    g_dualCoreActive = dualCore;
}

// --- RZ dialogs ---

TEST_F(ApiAndQuery, RzHardwareViewerShowsThePointNumbersAndReadsNothing) {
    desktop.When(IDD_RZ_HARDWARE_VIEWER)
        .Do([](CDialog& d) {
            // Each of the four columns lists 1 to 24 by last digit only, so 10 and 20 both appear
            // as 0.
            for (int column = 0; column < 4; ++column)
                EXPECT_EQ(TextOf(d, IDC_RZHW_COLUMN_FIRST + column),
                          "1\n2\n3\n4\n5\n6\n7\n8\n9\n0\n1\n2\n3\n4\n5\n6\n7\n8\n9\n0\n1\n2\n3\n4");
        })
        .Click(IDCANCEL);
    CRzHardwareViewer dialog;
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_TRUE(link.Frames().empty());
}

class RzSettings : public ApiAndQuery {
protected:
    // Both settings matter: the model code makes the device an RZ, and the larger memory makes
    // room for the settings at 0x8010, which lies just above the first 32 KB (0x0000 to 0x7FFF).
    static ControllerConfig Rz() {
        ControllerConfig config;
        config.modelCode = 5;
        config.fittedMemories = 0x03; // a 64 KB base memory
        return config;
    }
    RzSettings() : ApiAndQuery(Rz()) {}
};

TEST_F(RzSettings, ShowsTheStoredOutputsAndWritesTheChoice) {
    EXPECT_EQ(Device().Bank(0).Read(kRzSettingsAddress), 4) << "the RZ leaves the factory with AO 1..4";
    // 12 is more than the largest choice, 10 outputs, so the dialog has to show the last entry,
    // index 6. The next byte holds the invert flag.
    Device().Bank(0).Write(kRzSettingsAddress, 12);
    Device().Bank(0).Write(kRzSettingsAddress + 1, 1);
    desktop.When(IDD_RZ_SETTINGS)
        .Do([](CDialog& d) {
            auto* combo = dynamic_cast<CComboBox*>(d.GetDlgItem(IDC_RZ_OUTPUTS));
            EXPECT_EQ(combo->GetCurSel(), 6);
            EXPECT_EQ(TextOf(d, IDC_RZ_OUTPUTS), "AO_1..4 + AO_5..10 (UIO-17..22)");
            EXPECT_EQ(d.IsDlgButtonChecked(IDC_RZ_INVERT), BST_CHECKED);
        })
        .Click(IDOK);
    CRZsettings dialog;
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(FramesOf("1E71008010").size(), 1u);
    // After the address 008010 come the count 02, then 0A for ten outputs and 01 for inverted. The
    // stored 12 is not written back, because the value is worked out from the selected entry.
    EXPECT_EQ(FramesOf("2E710080100" "20A01").size(), 1u) << "count 2, ten outputs, inverted";
    EXPECT_EQ(Device().Bank(0).Read(kRzSettingsAddress), 10);
}

TEST_F(RzSettings, AFailedReadLeavesTheDefaultsAndCancelWritesNothing) {
    // Refuses the memory read while writing would still work, so the absence of a write at the end
    // is due to Cancel and not to a failing device.
    FailCommand("1E71");
    desktop.AnswerMessageBox(IDOK, "Error reading from device");
    desktop.When(IDD_RZ_SETTINGS)
        .Do([](CDialog& d) {
            EXPECT_EQ(dynamic_cast<CComboBox*>(d.GetDlgItem(IDC_RZ_OUTPUTS))->GetCurSel(), 0);
            EXPECT_EQ(d.IsDlgButtonChecked(IDC_RZ_INVERT), BST_UNCHECKED);
        })
        .Select(IDC_RZ_OUTPUTS, 2)
        .Click(IDCANCEL);
    CRZsettings dialog;
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    // The choice was changed before Cancel, so a dialog that wrote on each change would be caught
    // here.
    EXPECT_TRUE(FramesOf("2E").empty());
}

// The list starts at four outputs, so the index is the count less 4: 5 gives 1 and 10 gives 6.
// Counts below 4 are held at 0 and those above 10 at 6, which keeps an erased byte of 255 inside
// the list.
TEST(RzOutputs, StoredCountsToComboIndex) {
    EXPECT_EQ(RzOutputIndex(0), 0);
    EXPECT_EQ(RzOutputIndex(4), 0);
    EXPECT_EQ(RzOutputIndex(5), 1);
    EXPECT_EQ(RzOutputIndex(10), 6);
    EXPECT_EQ(RzOutputIndex(12), 6);
    EXPECT_EQ(RzOutputIndex(255), 6);
}

TEST(RzModel, ASmallBaseMemoryKeepsTheLcdByte) {
    ControllerConfig config;
    config.modelCode = 5;
    Controller rz(config); // 32 KB base: 0x8010 would land on EEPROM byte 16
    // 0x8010 - 0x8000 = 0x10, so in a 32 KB memory the factory setting would wrap round to byte 16
    // and the invert flag to byte 17. Both must still read as erased, 0xFF.
    EXPECT_EQ(rz.Eeprom(16), 0xFF);
    EXPECT_EQ(rz.Eeprom(17), 0xFF);
}

// --- wiring ---

TEST_F(ApiAndQuery, TheirButtonsOpenTheseDialogs) {
    const struct {
        FeaturePanel panel;
        int control;
        int dialog;
    } buttons[] = {
        {kViewPanel, 1327, IDD_TQ_DB_API},
        {kViewPanel, 1028, IDD_TQ_DDX},
        {kMainWindowPanel, 2868, IDD_RZ_HARDWARE_VIEWER},
        {kMainWindowPanel, 1698, IDD_BRENZIA},
    };
    for (const auto& b : buttons) {
        const FeatureRow* row = FindFeature(b.panel, b.control);
        // Fatal assertions, because the row and its function pointer are used just below and a
        // null one would crash the test program.
        ASSERT_NE(row, nullptr) << b.control;
        ASSERT_NE(row->open, nullptr) << b.control;
        // Queued before the button's function is called, as the dialog it opens is modal and would
        // otherwise have no step to close it.
        desktop.When(b.dialog).Escape();
        row->open(FeatureContext{});
        EXPECT_EQ(desktop.OpenedDialogs().back(), b.dialog) << b.control;
    }
}

} // namespace
