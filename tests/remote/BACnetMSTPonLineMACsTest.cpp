// The BACnet MS/TP discovery against tq8sim's segment behind the gateway's COM1,
// on the virtual clock: on-line MACs, device instances and names, a point
// discovery and its "Stop", adding a discovery list to the gateway's database,
// and the present value of one object.

#include <gtest/gtest.h>

#include "remote/BACnetMSTPonLineMACs.h"

#include <bit>

#include "remote/GatewayRecord.h"
#include "remote/RemotesGTW7.h"
#include "resources/celmora/GatewayRemotesTemplates.h"
#include "resources/celmora/MstpDiscoveryTemplates.h"
#include "tests/remote/RemoteTestSupport.h"

namespace {

// Long enough in virtual time for any walk of these tests to end first.
constexpr int kWalk = 120000;

// A simulated controller that holds a gateway database. The firmware is a parameter because the
// dialog does its automatic work only with a new enough one; OldMstpGateway passes 3090.
SimLinkOptions Gateway(int firmware = 3153) {
    SimLinkOptions options = ControllerAt(firmware);
    options.controller.gatewayDatabase = true;
    return options;
}

// The eight hex digits of the float's bits, as the frames carry instances and values: 3 becomes
// 40400000. Whole numbers are converted to float first, so callers may pass an instance directly.
std::string FloatHex(float value) {
    return Format("%08X", std::bit_cast<std::uint32_t>(value));
}

// Lets the expected texts use plain \n whatever line ends the file has.
std::string WithoutCr(std::string text) {
    std::erase(text, '\r');
    return text;
}

// Sets up a segment with the gateway at MAC 0 and devices at MACs 5 and 9, queues the user's steps
// as a script and runs the dialog modally. Tests then check three things: the frames sent, the
// files written and the dialog's members, which outlive DoModal because the dialog belongs to the
// fixture.
class MstpDiscovery : public RemoteTest {
protected:
    explicit MstpDiscovery(SimLinkOptions options = Gateway())
        : RemoteTest(std::move(options)), viewer(folder.Path()) {
        // The discovery keeps state for the whole process, such as whether the first Who-Is was
        // sent. It is cleared here and in the destructor, so that no test depends on the order
        // they run in.
        ResetMstpDiscoveryState();
        // COM1 points 1..100, Max_Info_Frames 4.
        Device().SetEeprom(10, 0);
        // Bytes 10 to 13 are two zero-based numbers, low byte first: 0, 0 is point 1 and 99, 0 is
        // point 100.
        Device().SetEeprom(11, 0);
        Device().SetEeprom(12, 99);
        Device().SetEeprom(13, 0);
        // 4 is enough to open without the warning about too few info frames, which would need an
        // answer in every test.
        Device().SetEeprom(80, 4);
        SimMstpDevice& boiler = Segment().AddDevice(5, 1005, "Boiler room");
        boiler.vendorName = "Acme";
        // The order of these calls is the point order. The device object comes first, so AI-3 is
        // objects[1], BO-1 objects[2] and MSV-2 objects[3], and a discovery finds four points.
        boiler.AddObject(kSimBacnetAI, 3, "Supply temp", 21.5f);
        boiler.AddObject(kSimBacnetBO, 1, "Pump", 1);
        boiler.AddObject(kSimBacnetMSV, 2, "Mode", 3);
        Segment().AddDevice(9, 1009, "AHU-9");
    }
    ~MstpDiscovery() override { ResetMstpDiscoveryState(); }

    SimMstpSegment& Segment() { return Device().Mstp(); }
    // The dialog run to its end; `script` queued first, Exit last.
    void Run(const std::function<void(ScriptedDesktop::Script&)>& script = {}) {
        ScriptedDesktop::Script s = desktop.When(IDD_BACNET_MSTP_ONLINE).After(kAfterWork);
        if (script) script(s);
        // Read while the window still exists; after DoModal returns there are no controls left to
        // ask.
        s.After(kAfterWork).Do([this](CDialog& d) {
            pointDiscoveryEnabled = d.GetDlgItem(IDC_MSTP_POINT_DISCOVERY)->IsWindowEnabled();
            exitEnabled = d.GetDlgItem(IDCANCEL)->IsWindowEnabled();
            discoveryCaption = d.GetDlgItemText(IDC_MSTP_POINT_DISCOVERY);
        });
        // Exit has to be queued before DoModal is called, since that call returns only once the
        // dialog is closed.
        s.Click(IDCANCEL);
        dialog.DoModal();
    }
    std::string File(const std::string& name) const { return WithoutCr(Read(name)); }

    TextViewerGuard viewer;
    CBACnetMSTPonLineMACs dialog;
    // as the dialog stood before Exit
    bool pointDiscoveryEnabled = false;
    bool exitEnabled = false;
    std::string discoveryCaption;
};

TEST_F(MstpDiscovery, TheFirstTickSendsWhoIsOnceAndReadsTheMapUpToMaxMaster) {
    // The map comes 16 MACs to a frame, so MaxMaster 20 takes the frames for 0 to 15 and 16 to 31
    // and stops before 32.
    Segment().maxMaster = 20;
    // MAC 25 is above MaxMaster but inside the second frame, so it is still listed and counted.
    Segment().AddDevice(25, 1025, "Above MaxMaster");
    std::string shown;
    // The text is taken before Refresh is clicked, so it shows the result of the automatic first
    // tick. The click then causes the second read of the map, hence two frames of each below.
    Run([&](ScriptedDesktop::Script& s) { s.Do(ReadText(IDC_MSTP_RESULT, shown)).Click(IDC_MSTP_REFRESH); });
    EXPECT_EQ(FramesOf("1ED1").size(), 1u) << "Who-Is only on the first refresh of the process";
    EXPECT_EQ(FramesOf("1ECE00").size(), 2u);
    EXPECT_EQ(FramesOf("1ECE10").size(), 2u) << "MACs 16..31 hold MaxMaster 20";
    EXPECT_TRUE(FramesOf("1ECE20").empty());
    EXPECT_EQ(shown,
              "MaxMaster = 20\n\nMAC[  0] is on line\nMAC[  5] is on line\nMAC[  9] is on line\nMAC[ 25] "
              "is on line\n\nTotal ON-LINE devices = 4\n\nWaiting for initial device "
              "discovery....................");
    // The gateway's own MAC 0 counts: 0, 5, 9 and 25.
    EXPECT_EQ(dialog.m_onlineCount, 4);
    EXPECT_EQ(dialog.m_com1First, 1);
    EXPECT_EQ(dialog.m_com1Last, 100);
    EXPECT_EQ(dialog.m_maxInfoFrames, 4);
}

// The same segment behind a gateway with older firmware, for which the dialog first shows the
// version box and then does nothing by itself.
class OldMstpGateway : public MstpDiscovery {
protected:
    OldMstpGateway() : MstpDiscovery(Gateway(3090)) {}
};

TEST_F(OldMstpGateway, EveryLanguageCaptionsTheDialogInItsOwnCharacters) {
    // The language is global, so it is put back after the loop.
    const int language = g_language;
    std::vector<std::string> english;
    for (int lang = 0; lang < 6; ++lang) {
        g_language = lang;
        std::vector<std::string> texts;
        // The version box comes up each time the dialog opens, so it needs an answer in every
        // round.
        desktop.When(IDD_VERSION_ID).Escape();
        desktop.When(IDD_BACNET_MSTP_ONLINE)
            .Do(CollectDialogTexts(texts, IDD_BACNET_MSTP_ONLINE))
            .Click(IDCANCEL);
        // A fresh dialog for each language, so its captions are set anew.
        CBACnetMSTPonLineMACs shown;
        shown.DoModal();
        // The captions must be in the language's single-byte code page; UTF-8 sequences would show
        // as wrong characters in the dialog.
        for (const std::string& text : texts)
            EXPECT_FALSE(HoldsUtf8(text)) << lang << ": " << text;
        // Language 1 is English. It runs before language 3, so the texts are there to compare
        // with.
        if (lang == 1) english = texts;
        if (lang == 3) EXPECT_NE(texts, english) << "German has captions of its own";
    }
    // Restored ahead of the ASSERT, which leaves the test at once when it fails. The ASSERT in
    // turn guards the access to english[0].
    g_language = language;
    ASSERT_FALSE(english.empty());
    EXPECT_EQ(english[0], "BACnet/MSTP on line devices in GTW7/COM1 and device/point discovery");
}

TEST_F(OldMstpGateway, StaysOpenWithNoAutomaticWork) {
    desktop.When(IDD_VERSION_ID).Escape();
    Run();
    // A prefix without a MAC, so that no map frame of any range may have been sent.
    EXPECT_TRUE(FramesOf("1ECE").empty());
    EXPECT_EQ(dialog.m_onlineCount, 0);
}

TEST_F(MstpDiscovery, FewInfoFramesAreWarnedAboutAndSetWritesEeprom80) {
    // Below the recommended number, so the warning appears on opening, before the script's own
    // steps.
    Device().SetEeprom(80, 2);
    desktop.AnswerMessageBox(IDOK, "it is recommended to set Nmax_info_frames above 4");
    Run([](ScriptedDesktop::Script& s) { s.SetText(IDC_MSTP_MAX_INFO_FRAMES, "8").Click(IDC_MSTP_SET); });
    EXPECT_EQ(Device().Eeprom(80), 8);
    // The frame names EEPROM byte 0x50 = 80 and the new value 08. It is sent once.
    EXPECT_EQ(FramesOf("2E6B00005008").size(), 1u);
}

TEST_F(MstpDiscovery, DeviceIdsWaitForTheIAmsThenListEveryOnLineMac) {
    // The Who-Is window in tenths of a second: 10 tenths plus the 40 the dialog adds make the 5 s
    // checked below.
    Segment().whoIsTenths = 10;
    Run([&](ScriptedDesktop::Script& s) {
        // Names are switched off so that the instance reads are the last thing the discovery does.
        s.Check(IDC_MSTP_NAMES_ON_DISCOVERY, false).Click(IDC_MSTP_DISCOVER_DEVICES);
    });
    // (10 + 40) x 100 ms in steps of 250 ms between the Who-Is and the first instance read.
    std::int64_t whoIs = -1;
    std::int64_t firstRead = -1;
    // Opening the dialog sends a Who-Is too. whoIs therefore keeps the latest one, and firstRead
    // the first instance read of MAC 0 that follows a Who-Is.
    for (const LineEvent& e : link.Events()) {
        if (e.kind != LineEvent::Write) continue;
        if (e.bytes.find("1ED1") != std::string::npos) whoIs = e.atMs;
        if (e.bytes.find("1ED000") != std::string::npos && firstRead < 0 && whoIs >= 0) firstRead = e.atMs;
    }
    // The lower bound proves that the whole wait was kept; the upper one that no further 250 ms
    // step was added.
    EXPECT_GE(firstRead - whoIs, 5000);
    EXPECT_LT(firstRead - whoIs, 5100);
    // Three devices but two acknowledges: the gateway, which sent the Who-Is, is listed without
    // being counted as an answer.
    EXPECT_EQ(File(kMstpIdsFile), "ID discovery result of 3 devices:\n\n"
                                  "I-AM acknowledge(s) = 2\n\n"
                                  "MAC[  0] =\tDEV_ID[ 7000] **THIS GTW7**\n"
                                  "MAC[  5] =\tDEV_ID[ 1005]\n"
                                  "MAC[  9] =\tDEV_ID[ 1009]\n");
    EXPECT_EQ(viewer.Opened(), ProjectFile(kMstpIdsFile));
    EXPECT_EQ(dialog.m_instances[5], 1005.0f);
    EXPECT_EQ(FramesOf("1ED1").size(), 2u) << "the discovery sends its own Who-Is";
}

TEST_F(MstpDiscovery, AnUnknownInstanceCancelsTheDiscoveryAfterItsMac) {
    // This device reports 4194303, one above the highest valid instance, 4194302.
    Segment().Device(5)->instance = kSimMstpNoInstance;
    desktop.AnswerMessageBox(IDOK, "MAC[  5] =\tDEV_ID[4194303]\nDevice instance error!");
    Run([](ScriptedDesktop::Script& s) { s.Click(IDC_MSTP_DISCOVER_DEVICES); });
    // The line of the failing MAC is still written, which shows where the discovery ended. MAC 9
    // is never asked.
    EXPECT_EQ(File(kMstpIdsFile), "ID discovery result of 3 devices:\n\nI-AM acknowledge(s) = 2\n\n"
                                  "MAC[  0] =\tDEV_ID[ 7000] **THIS GTW7**\nMAC[  5] =\tDEV_ID[4194303]\n");
    EXPECT_TRUE(FramesOf("1ED009").empty());
    EXPECT_TRUE(FramesOf("1ECF").empty()) << "no names after a cancelled discovery";
}

TEST_F(MstpDiscovery, NamesAreAskedAgainOnRepeatsAndErrorsAndTheErrorLinesAreCleanedAway) {
    // A busy device is tried three times and then given up, without ending the names of the other
    // MACs.
    Segment().Device(9)->busy = true;
    // The scripted replies are used up by the first queries, which go to MAC 0. The text asks for
    // a repeat although its code is 0.
    Segment().scripted = {{.code = 0, .text = "*# again"}, {.code = 0, .text = "*# again"}};
    Run([](ScriptedDesktop::Script& s) { s.Click(IDC_MSTP_DISCOVER_DEVICES); });
    EXPECT_EQ(FramesOf("1ECF000001").size(), 3u) << "the gateway's node: two repeats, then its name";
    EXPECT_EQ(FramesOf("1ECF090001").size(), 3u) << "busy three times";
    // MAC 9 is missing altogether: its error lines were removed at the end, and the helper file
    // used for that is gone as well.
    EXPECT_EQ(File("BACNET_DISC_DEV_NAME.TXT"),
              "Device name discovery result of 3 devices:\n\n"
              "MAC[  0] \tDevID[   7000] =\t[GTW7 gateway      ] **THIS GTW7**\n"
              "MAC[  5] \tDevID[   1005] =\t[Boiler room       ]\n");
    EXPECT_FALSE(FileExists(ProjectFile(kMstpCleanFile)));
    EXPECT_EQ(dialog.m_namesOnDiscovery, 0);
    // A device that gives no name does not block the point discovery; it is enough that all the
    // MACs were asked.
    EXPECT_TRUE(pointDiscoveryEnabled);
}

TEST_F(MstpDiscovery, WithoutCleaningTheFileKeepsAnErrorLinePerTry) {
    // Silent rather than busy, which gives the time-out text in the error lines.
    Segment().Device(9)->silent = true;
    // The vendor names are asked in a separate step, after the wait, because they need the device
    // instances from the discovery.
    Run([](ScriptedDesktop::Script& s) {
        s.Check(IDC_MSTP_NAMES_ON_DISCOVERY, false)
            .Check(IDC_MSTP_REMOVE_ERRORS, false)
            .Click(IDC_MSTP_DISCOVER_DEVICES)
            .After(kWalk)
            .Click(IDC_MSTP_VENDOR_NAMES);
    });
    // The leading * marks an error line. With cleaning off, the three tries leave three equal
    // lines.
    const std::string line = "*MAC[  9] \tDevID[1009] =\t**ERROR: BACNET_QUERY_TIMED_OUT\n";
    EXPECT_EQ(File("BACNET_DISC_VEND_NAME.TXT"),
              "Vendor name discovery result of 3 devices:\n\n"
              "MAC[  0] \tDevID[   7000] =\t[Helvane           ] **THIS GTW7**\n"
              "MAC[  5] \tDevID[   1005] =\t[Acme              ]\n" +
                  line + line + line);
}

TEST_F(MstpDiscovery, AFailedExchangeKeepsTheNamesWrittenSoFar) {
    // The exchange with the gateway itself fails here, not the device behind it. This ends the
    // walk, where an error reply from a device would have let it go on.
    FailCommand("1ECF09");
    desktop.AnswerMessageBox(IDOK, "Comm error with GTW7 doing name query.");
    Run([](ScriptedDesktop::Script& s) { s.Click(IDC_MSTP_DISCOVER_DEVICES); });
    EXPECT_EQ(File("BACNET_DISC_DEV_NAME.TXT"),
              "Device name discovery result of 3 devices:\n\n"
              "MAC[  0] \tDevID[   7000] =\t[GTW7 gateway      ] **THIS GTW7**\n"
              "MAC[  5] \tDevID[   1005] =\t[Boiler room       ]\n");
    EXPECT_FALSE(pointDiscoveryEnabled) << "the names were not all asked";
}

// Device instances and names, then a point discovery of MAC 5.
void DiscoverMac5(ScriptedDesktop::Script& s) {
    // The wait lets the instances and names finish, since the point discovery button is enabled
    // only after that. Present values have to be switched on; point names are on from the start.
    s.Click(IDC_MSTP_DISCOVER_DEVICES)
        .After(kWalk)
        .SetText(IDC_MSTP_DISCOVERY_ENTRY, "5")
        .Check(IDC_MSTP_ADD_VALUE);
}

TEST_F(MstpDiscovery, APointDiscoveryListsEachObjectWithItsNameAndPresentValue) {
    Run([](ScriptedDesktop::Script& s) {
        DiscoverMac5(s);
        s.Click(IDC_MSTP_POINT_DISCOVERY);
    });
    // The count of 4 includes the device object itself, whose present value is the text On line.
    // The other points follow in the order in which they were added to the device.
    EXPECT_EQ(File("BACNET_DISCOVERY_MAC_5.TXT"), "Point discovery of MAC 5, DeviceID 1005: found: 4\n\n"
                                                  "Point       1: [Dev-1005          ] POINT-INFO\n"
                                                  "Point       1: [Boiler room       ] POINT-NAME\n"
                                                  "Point       1: [On line] PRESENT-VALUE\n\n"
                                                  "Point       2: [AI-3              ] POINT-INFO\n"
                                                  "Point       2: [Supply temp       ] POINT-NAME\n"
                                                  "Point       2: [21.500] PRESENT-VALUE\n\n"
                                                  "Point       3: [BO-1              ] POINT-INFO\n"
                                                  "Point       3: [Pump              ] POINT-NAME\n"
                                                  "Point       3: [1] PRESENT-VALUE = active\n\n"
                                                  "Point       4: [MSV-2             ] POINT-INFO\n"
                                                  "Point       4: [Mode              ] POINT-NAME\n"
                                                  "Point       4: [3.000] PRESENT-VALUE\n\n");
    EXPECT_EQ(discoveryCaption, "Point discovery");
    // The running flag is global, so a discovery that ended has to clear it.
    EXPECT_FALSE(g_mstpPointDiscoveryRunning);
}

TEST_F(MstpDiscovery, ByDeviceIdTheMacIsFoundFromTheInstances) {
    // The answers are queued in the order of the clicks: 1006 is a valid number that no device
    // has, 4194303 is out of range, and only 1005 starts a discovery.
    desktop.AnswerMessageBox(IDOK, "Failed to get MAC with device ID");
    desktop.AnswerMessageBox(IDOK, "DeviceID range 0 to 4194302.");
    Run([](ScriptedDesktop::Script& s) {
        s.Click(IDC_MSTP_DISCOVER_DEVICES)
            .After(kWalk)
            .Check(IDC_MSTP_ADD_NAME, false)
            .Click(IDC_MSTP_USE_DEVICE_ID)
            .SetText(IDC_MSTP_DISCOVERY_ENTRY, "1006")
            .Click(IDC_MSTP_POINT_DISCOVERY)
            .SetText(IDC_MSTP_DISCOVERY_ENTRY, "4194303")
            .Click(IDC_MSTP_POINT_DISCOVERY)
            .SetText(IDC_MSTP_DISCOVERY_ENTRY, "1005")
            .Click(IDC_MSTP_POINT_DISCOVERY);
    });
    // The file is named after the device ID because the search was by ID, while its first line
    // also gives the MAC found.
    EXPECT_EQ(File("BACNET_DISCOVERY_DEV_ID_1005.TXT"),
              "Point discovery of MAC 5, DeviceID 1005: found: 4\n\n"
              "Point       1: [Dev-1005          ] POINT-INFO\n"
              "Point       2: [AI-3              ] POINT-INFO\n"
              "Point       3: [BO-1              ] POINT-INFO\n"
              "Point       4: [MSV-2             ] POINT-INFO\n");
    // With names switched off no name query may go out for any point.
    EXPECT_TRUE(FramesOf("1EDD").empty());
    EXPECT_TRUE(exitEnabled);
}

TEST_F(MstpDiscovery, ADeviceWithoutObjectsIsReportedAndItsFirstObjectAskedOnce) {
    // Clearing the list also removes the device object, so there is nothing at index 1.
    Segment().AddDevice(12, 1200, "Empty").objects.clear();
    desktop.AnswerMessageBox(IDOK, "Point discovery error, try again.");
    Run([](ScriptedDesktop::Script& s) {
        s.Click(IDC_MSTP_DISCOVER_DEVICES)
            .After(kWalk)
            .SetText(IDC_MSTP_DISCOVERY_ENTRY, "12")
            .Check(IDC_MSTP_ADD_NAME, false)
            .Click(IDC_MSTP_POINT_DISCOVERY);
    });
    // The frame holds MAC 12 as 0C, the instance as a float, 44960000 for 1200, and the object
    // index 0001. The error for a missing index is final, so there is no second try.
    EXPECT_EQ(FramesOf("1EDC0C0001" + FloatHex(1200) + "0001").size(), 1u) << "object 1 once (no such index)";
    EXPECT_TRUE(FramesOf("1EDC0C0001" + FloatHex(1200) + "0002").empty());
    EXPECT_EQ(File("BACNET_DISCOVERY_MAC_12.TXT"), "Point discovery of MAC 12, DeviceID 1200: found: 0\n\n");
}

TEST_F(MstpDiscovery, AShortObjectCountIsANetworkBusy) {
    // The reply with the number of objects is cut short, so the number itself is unknown.
    Segment().shortObjectCount = true;
    desktop.AnswerMessageBox(IDOK, "Network busy, try again.");
    Run([](ScriptedDesktop::Script& s) {
        DiscoverMac5(s);
        s.Click(IDC_MSTP_POINT_DISCOVERY);
    });
    // The first line is written in parts: it breaks off after "found: " because the count never
    // came.
    EXPECT_EQ(File("BACNET_DISCOVERY_MAC_5.TXT"), "Point discovery of MAC 5, DeviceID 1005: found: ");
}

TEST_F(MstpDiscovery, StopEndsTheDiscoveryWithTheCancelLineAndExitComesBack) {
    // Slow queries keep the walk busy well past the 15 s at which the script steps in.
    Segment().pollsToFinish = 20; // each query takes 2 s of polls
    // Starts as true, so the check below also fails if the step inside the walk never ran.
    bool exitWhileRunning = true;
    Run([&](ScriptedDesktop::Script& s) {
        DiscoverMac5(s);
        s.Click(IDC_MSTP_POINT_DISCOVERY)
            .After(15000) // inside the walk: its queries pump the messages
            .Do([&](CDialog& d) {
                // Exit is disabled during the walk, so the dialog cannot close underneath the
                // discovery that is still using it.
                exitWhileRunning = d.GetDlgItem(IDCANCEL)->IsWindowEnabled();
                EXPECT_EQ(d.GetDlgItemText(IDC_MSTP_POINT_DISCOVERY), "Stop");
            })
            .Click(IDC_MSTP_POINT_DISCOVERY);
    });
    EXPECT_FALSE(exitWhileRunning);
    EXPECT_TRUE(exitEnabled);
    const std::string file = File("BACNET_DISCOVERY_MAC_5.TXT");
    EXPECT_TRUE(file.starts_with("Point discovery of MAC 5, DeviceID 1005: found: 4\n\n")) << file;
    // The cancel line comes last, after whatever points were already written; the fourth point is
    // not reached.
    EXPECT_TRUE(file.ends_with("\n <-- discovery cancelled by user --->\n")) << file;
    EXPECT_EQ(file.find("Point       4"), std::string::npos) << file;
    EXPECT_FALSE(g_mstpPointDiscoveryRunning);
    // The request to stop is cleared together with the running flag, so it cannot end the next
    // discovery.
    EXPECT_FALSE(dialog.m_cancel);
    EXPECT_EQ(discoveryCaption, "Point discovery");
}

// --- the discovery list into the gateway's database ---

const char* const kListFile = "BACNET_DISCOVERY_MAC_5.TXT";
// Beside two plain objects the list holds three special ones: the device object, which is counted
// but not added, an instance above 65535, and instance 0. The POINT-NAME line must not be counted
// as a point.
const char* const kList = "Point discovery of MAC 5, DeviceID 1005: found: 5\r\n\r\n"
                          "Point       1: [Dev-1005          ] POINT-INFO\r\n"
                          "Point       2: [AI-3              ] POINT-INFO\r\n"
                          "Point       2: [Supply temp       ] POINT-NAME\r\n"
                          "Point       3: [BO-1              ] POINT-INFO\r\n"
                          "Point       4: [MSV-70000         ] POINT-INFO\r\n"
                          "Point       5: [AV-0              ] POINT-INFO\r\n";

class MstpAddPoints : public MstpDiscovery {
protected:
    // Runs after the base fixture, whose project folder the list is written to. The file choice
    // and the summary box are queued here, so each test of this fixture has to open the list
    // through AddList.
    MstpAddPoints() {
        Write(kListFile, kList);
        desktop.AnswerFileDialog(ProjectFile(kListFile));
        // Five objects less the device object leave four to be added. AV-0 counts as one of them,
        // under Analog V.
        desktop.AnswerMessageBox(IDOK, "MAC address 5\nTotal point objects discovered = 5\n\nTo be added: 4\n"
                                       "Analog \tI = 1\tO = 0\tV = 1\nBinary \tI = 0\tO = 1\tV = 0\n"
                                       "M.state \tI = 0\tO = 0\tV = 1\n\nInformative only\nDevice \tD = 1\n"
                                       "Unkown \tU = 0\nW. Err. \tE = 0");
    }
    // Names asked (which opens the point tools), the list read, then `more`.
    void AddList(const std::function<void(ScriptedDesktop::Script&)>& more) {
        Run([&](ScriptedDesktop::Script& s) {
            // The device discovery must be over before the list is opened, because it is what
            // enables the point tools.
            s.Click(IDC_MSTP_DISCOVER_DEVICES).After(kWalk).Click(IDC_MSTP_OPEN_POINT_FILES);
            more(s);
        });
    }
    // The record frames sent, without address and checksum: ">aa" cut, "cc\r" cut.
    std::vector<std::string> RecordFrames() {
        std::vector<std::string> found;
        // Three characters go at each end, which is why the length shrinks by six.
        for (const std::string& f : FramesOf("2E6F04"))
            found.push_back(f.substr(3, f.size() - 6));
        return found;
    }
    // Asks the gateway for the record directly, past the dialog. A reply that cannot be decoded
    // gives -1, which equals no value on the segment.
    float PolledValue(int point) {
        std::string reply;
        EXPECT_EQ(SendAndWait(GatewayRecordReadFrame(point), reply), 0);
        const std::optional<GatewayRecord> record = DecodeGatewayRecord(reply);
        return record ? record->value : -1.0f;
    }
};

TEST_F(MstpAddPoints, TheListIsWrittenForEachRepeatedMacAndTheDatabaseGrowsToHoldIt) {
    // One repeat means the list is written for MAC 5 and again for MAC 6. The value 40.0 differs
    // from MAC 5's 21.5, so the two records can be told apart.
    Segment().AddDevice(6, 1006, "Boiler 2").AddObject(kSimBacnetAI, 3, "Supply temp", 40.0f);
    AddList([](ScriptedDesktop::Script& s) {
        // Four points for two MACs from RMT-101 on end at RMT-108.
        s.After(kWalk).SetText(IDC_MSTP_REPEAT, "1").SetText(IDC_MSTP_TO, "108").Click(IDC_MSTP_ADD_POINTS);
    });
    // Numbers in the frames are zero-based: 0064 is point 101 and 0002 is instance 3. Instance
    // 70000 is sent as 69999 = 0x1116F, which does not fit 16 bits: the low word 116F comes first,
    // then 01 for the rest.
    EXPECT_EQ(RecordFrames(), (std::vector<std::string>{
                                  "2E6F04006405010002", // RMT-101: MAC 5, AI, instance 3
                                  "2E6F04006505050000", // BO-1
                                  "2E6F04006605891"
                                  "16F01FE",            // MSV-70000 in the long form
                                  "2E6F04006700000000", // AV-0: no object 0 in the database, added disabled
                                  "2E6F04006806010002", // MAC 6
                                  "2E6F04006906050000",
                                  "2E6F04006A06891"
                                  "16F01FE",
                                  "2E6F04006B00000000",
                              }));
    const std::vector<std::string> grown = FramesOf("2E7100000A04");
    // Stops the test here if the frame is missing, as grown[0] is read next.
    ASSERT_EQ(grown.size(), 1u);
    // Four bytes from EEPROM 10 on: 0000 is point 1 and 6B00 is 0x6B = 107, so point 108.
    EXPECT_EQ(grown[0].substr(3, 20), "2E7100000A0400006B00") << "COM1 1..108, low byte first";
    EXPECT_EQ(dialog.m_com1Last, 108);
    EXPECT_EQ(dialog.m_points, 0);
    EXPECT_FLOAT_EQ(PolledValue(101), 21.5f) << "the added point polls its object on the segment";
    // RMT-105 is the first point of the repeat, so its value comes from MAC 6.
    EXPECT_FLOAT_EQ(PolledValue(105), 40.0f);
}

TEST_F(MstpAddPoints, WithoutGrowingTheDatabaseItsSizeStays) {
    desktop.AnswerMessageBox(
        IDOK, "The discovered points were added to the database but its size was not modified.");
    AddList([](ScriptedDesktop::Script& s) {
        // The records are still written beyond point 100; only the range in the EEPROM is left as
        // it was.
        s.After(kWalk).Check(IDC_MSTP_GROW, false).Click(IDC_MSTP_ADD_POINTS);
    });
    EXPECT_EQ(RecordFrames().size(), 4u);
    EXPECT_TRUE(FramesOf("2E71").empty());
    // The next free point still follows from the old size: 100 + 1.
    EXPECT_EQ(dialog.m_from, 101);
}

TEST_F(MstpAddPoints, PointsBeyondTheDatabaseAreRefused) {
    // Ten points for the MAC and its two repeats need 30 places, 991 to 1020, which is past 1000.
    // The second click fails on the number of repeats instead.
    desktop.AnswerMessageBox(IDOK, "Total number of points exceed remote DB size.");
    desktop.AnswerMessageBox(IDOK, "Only from 0 and up to 10 MAC addresses can be repeated.");
    AddList([](ScriptedDesktop::Script& s) {
        s.After(kWalk)
            .SetText(IDC_MSTP_FROM, "991")
            .SetText(IDC_MSTP_TO, "1000")
            .SetText(IDC_MSTP_POINTS, "10")
            .SetText(IDC_MSTP_REPEAT, "2")
            .Click(IDC_MSTP_ADD_POINTS)
            .SetText(IDC_MSTP_REPEAT, "11")
            .Click(IDC_MSTP_ADD_POINTS);
    });
    // The checks come before the first write, so a refused list leaves no part of itself in the
    // database.
    EXPECT_TRUE(RecordFrames().empty());
}

TEST_F(MstpDiscovery, AFileWhoseFirstLineNamesNoMacGivesNothingToAdd) {
    // A file of device names: its first line has the look of a discovery file but no MAC in it.
    Write("BACNET_DISCOVERY_MAC_9.TXT", "Device name discovery result of 3 devices:\r\n");
    desktop.AnswerFileDialog(ProjectFile("BACNET_DISCOVERY_MAC_9.TXT"));
    desktop.AnswerMessageBox(IDOK, "MAC address in discovery file incorrect.");
    // Starts as true, so the check also fails if the dialog was never asked.
    bool addEnabled = true;
    Run([&](ScriptedDesktop::Script& s) {
        s.Click(IDC_MSTP_DISCOVER_DEVICES).After(kWalk).Click(IDC_MSTP_OPEN_POINT_FILES).Do([&](CDialog& d) {
            addEnabled = d.GetDlgItem(IDC_MSTP_ADD_POINTS)->IsWindowEnabled();
        });
    });
    EXPECT_FALSE(addEnabled);
    // 255 marks a list without a usable MAC; it is no address on the segment.
    EXPECT_EQ(dialog.m_list.mac, 255);
}

// --- present value ---

TEST_F(MstpDiscovery, PresentValuesAreReadAndWrittenWithTheirChecks) {
    // The boxes are expected in the order of the refused writes, first the BO and then the MSO.
    desktop.AnswerMessageBox(IDOK, "For binary outputs and values the present value must be only 0 or 1");
    desktop.AnswerMessageBox(
        IDOK, "For multistate outputs and values the present value must be an integer between 0 and 65535");
    std::string read;
    std::string written;
    std::string binaryBack;
    std::string multistateBack;
    Run([&](ScriptedDesktop::Script& s) {
        // The waits stand only after the steps that talk to the device. A refused value is
        // answered on the spot, so its field can be read at once.
        s.SetText(IDC_MSTP_COMMAND_MAC, "5")
            .Select(IDC_MSTP_OBJECT_TYPE, 0)
            .SetText(IDC_MSTP_INSTANCE, "3")
            .Click(IDC_MSTP_READ_VALUE)
            .After(kWalk)
            .Do(ReadText(IDC_MSTP_RESULT, read))
            .Select(IDC_MSTP_OBJECT_TYPE, 4) // BO-1: 2 is refused, the field goes back to 0
            .SetText(IDC_MSTP_INSTANCE, "1")
            .SetText(IDC_MSTP_VALUE, "2")
            .Click(IDC_MSTP_WRITE)
            .Do(ReadText(IDC_MSTP_VALUE, binaryBack))
            .Select(IDC_MSTP_OBJECT_TYPE, 7) // MSO: 70000 is refused, the field goes back to 1
            .SetText(IDC_MSTP_VALUE, "70000")
            .Click(IDC_MSTP_WRITE)
            .Do(ReadText(IDC_MSTP_VALUE, multistateBack))
            .Select(IDC_MSTP_OBJECT_TYPE, 8) // MSV-2: 3.7 is written as 3 at priority 8
            .SetText(IDC_MSTP_INSTANCE, "2")
            .Select(IDC_MSTP_PRIORITY, 8)
            .SetText(IDC_MSTP_VALUE, "3.7")
            .Click(IDC_MSTP_WRITE)
            .After(kWalk)
            .Do(ReadText(IDC_MSTP_RESULT, written));
    });
    EXPECT_EQ(read, "AI-3 = [21.500] PRESENT-VALUE\n");
    const std::vector<std::string> writes = FramesOf("1EDF050001");
    // The count also proves that neither refused value was sent before being checked.
    ASSERT_EQ(writes.size(), 1u) << "the two refused values sent nothing";
    // After the MAC come the instance 2 as a float, the object type 0x13 = 19, the priority 08 and
    // at the end the value, 3.7 cut to 3.
    EXPECT_EQ(writes[0].substr(3, 32), "1EDF050001" + FloatHex(2) + "130803" + FloatHex(3));
    // Priorities are stored from index 0, so priority 8 is entry 7.
    EXPECT_EQ(Segment().Device(5)->objects[3].priorities[7], 3.0f);
    EXPECT_EQ(written, "MSV-2 = [3.000] PRESENT-VALUE\n") << "read back after the write";
    // Compared as numbers, so the test does not depend on how many decimals the field shows.
    EXPECT_EQ(std::stof(binaryBack), 0.0f);
    EXPECT_EQ(std::stof(multistateBack), 1.0f);
}

TEST_F(MstpDiscovery, AQueryGivesUpAfterThreeTriesOfSixtyPollsAndCode255TriesAgain) {
    std::string shown;
    // The replies never come to an end, so the first read uses up its tries: 3 x 60 = 180 polls.
    Segment().neverFinish = true;
    Run([&](ScriptedDesktop::Script& s) {
        s.SetText(IDC_MSTP_COMMAND_MAC, "5")
            .SetText(IDC_MSTP_INSTANCE, "3")
            .Click(IDC_MSTP_READ_VALUE)
            .After(kWalk)
            .Do([this](CDialog&) {
                // Changed from inside the script, between the two reads, because the dialog stays
                // open for both.
                Segment().neverFinish = false;
                Segment().scripted = {{.code = 255, .text = "Overrun", .detail = 7}};
            })
            .Click(IDC_MSTP_READ_VALUE)
            .After(kWalk)
            .Do(ReadText(IDC_MSTP_RESULT, shown));
    });
    const std::string request = "1EDE050001" + FloatHex(3) + "00";
    // Request and poll differ in one place: 0001 starts a query, 0000 asks how far it is.
    const std::string poll = "1EDE050000" + FloatHex(3) + "00";
    EXPECT_EQ(FramesOf(request).size(), 3u + 2u) << "three tries, then one error and its retry";
    // The second click adds two finished replies, the scripted error and the real value, at two
    // polls each.
    EXPECT_EQ(FramesOf(poll).size(), 180u + 4u) << "two polls to each finished reply";
    EXPECT_EQ(shown, "AI-3 = [21.500] PRESENT-VALUE\n");
    EXPECT_FLOAT_EQ(dialog.m_value, 21.5f);
}

TEST_F(MstpDiscovery, AutoForAllPrioritiesRelinquishesSixteenTimesWithoutReadingBack) {
    // The device object is objects[0], so BO-1 is the third entry.
    SimMstpObject& pump = Segment().Device(5)->objects[2];
    // The first and the last priority are set, so a loop that misses either end leaves a value
    // behind.
    pump.priorities[0] = 1.0f;
    pump.priorities[15] = 1.0f;
    Run([](ScriptedDesktop::Script& s) {
        s.SetText(IDC_MSTP_COMMAND_MAC, "5")
            .Select(IDC_MSTP_OBJECT_TYPE, 4)
            .SetText(IDC_MSTP_INSTANCE, "1")
            .Check(IDC_MSTP_ALL_PRIORITIES)
            .Click(IDC_MSTP_RELINQUISH);
    });
    const std::vector<std::string> requests = FramesOf("1EDF050001");
    ASSERT_EQ(requests.size(), 16u);
    // One request for each priority in rising order. The text at 23 starts with the priority in
    // hex, so priority 10 reads 0A02.
    for (int p = 1; p <= 16; ++p)
        EXPECT_EQ(requests[static_cast<std::size_t>(p - 1)].substr(23, 4), Format("%02X02", p));
    EXPECT_EQ(pump.priorities, (std::array<std::optional<float>, 16>{}));
    // No present value is read back afterwards, unlike after a single write.
    EXPECT_TRUE(FramesOf("1EDE").empty());
    // The field stays at the last priority handled.
    EXPECT_EQ(dialog.m_priority, 16);
}

// --- opened from the gateway database ---

class MstpFromGatewayDatabase : public RemoteTest {
protected:
    // Here the gateway is a controller of its own on the bus, at the GTW7 address, because the
    // discovery is opened from the remotes dialog. The port has to be open before anything can
    // talk to it.
    MstpFromGatewayDatabase() {
        ResetMstpDiscoveryState();
        OpenPort();
        ControllerConfig config;
        config.busAddress = g_gtw7BusAddress;
        config.gatewayDatabase = true;
        config.firmware = 3151;
        gateway = &link.Site().AddBusController(config);
        gateway->SetEeprom(80, 4);
        // Two ranges of two numbers each, zero-based and low byte first: 0xE8, 0x03 is 1000, so
        // point 1001, and 0x4B, 0x04 is 1099, so point 1100.
        const std::uint8_t ranges[8] = {0, 0, 99, 0, 0xE8, 0x03, 0x4B, 0x04}; // 1..100, 1001..1100
        for (int i = 0; i < 8; ++i)
            gateway->SetEeprom(10 + i, ranges[i]);
    }
    ~MstpFromGatewayDatabase() override { ResetMstpDiscoveryState(); }
    // Looks only at frames to the gateway's address, so a command sent to another controller by
    // mistake is not counted. The command starts at character 3, after the start sign and the
    // address.
    std::vector<std::string> GatewayFrames(const std::string& command) {
        std::vector<std::string> found;
        for (const std::string& f : FramesTo(g_gtw7BusAddress))
            if (f.compare(3, command.size(), command) == 0) found.push_back(f);
        return found;
    }
    Controller* gateway = nullptr;
};

TEST_F(MstpFromGatewayDatabase, TheDiscoveryOpensOnlyWhileCom1IsBacnet) {
    // EEPROM byte 33 holds the COM1 protocol; the script changes it to 4 for BACnet between the
    // two clicks.
    gateway->SetEeprom(33, 6); // Modbus master
    // The first click gives the message box and no dialog, the second one opens the discovery.
    // After its Exit the script goes on in the remotes dialog, which reads its ranges again before
    // it is closed.
    desktop.When(IDD_REMOTES_GTW7)
        .After(6000)
        .Click(IDC_GR_DISCOVERY)
        .Do([this](CDialog&) { gateway->SetEeprom(33, 4); })
        .Click(IDC_GR_DISCOVERY)
        .When(IDD_BACNET_MSTP_ONLINE)
        .After(kWalk)
        .Click(IDCANCEL)
        .When(IDD_REMOTES_GTW7)
        .After(6000)
        .Escape();
    desktop.AnswerMessageBox(IDOK, "GTW7/COM1 must be set as BACnet to use this feature.");
    CRemotesGTW7 dialog;
    dialog.DoModal();
    EXPECT_EQ(GatewayFrames("1ECE00").size(), 1u) << "the discovery asked the gateway itself";
    EXPECT_GE(GatewayFrames("1E6B00000A").size(), 3u)
        << "opening, the discovery's settings, the ranges read again";
}

} // namespace
