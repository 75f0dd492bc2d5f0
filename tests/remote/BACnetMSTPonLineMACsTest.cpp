// The BACnet MS/TP discovery against tq8sim's segment behind the gateway's COM1,
// on the virtual clock: on-line MACs, device instances and names, a point
// discovery and its "Stop", adding a discovery list to the gateway's database,
// and the present value of one object.

#include "remote/BACnetMSTPonLineMACs.h"

#include <bit>

#include "resources/celmora/MstpDiscoveryTemplates.h"
#include "tests/remote/RemoteTestSupport.h"

namespace {

// Long enough in virtual time for any walk of these tests to end first.
constexpr int kWalk = 120000;

SimLinkOptions Gateway(int firmware = 3153) {
    SimLinkOptions options = ControllerAt(firmware);
    options.controller.gatewayDatabase = true;
    return options;
}

std::string FloatHex(float value) {
    return Format("%08X", std::bit_cast<std::uint32_t>(value));
}

std::string WithoutCr(std::string text) {
    std::erase(text, '\r');
    return text;
}

class MstpDiscovery : public RemoteTest {
protected:
    explicit MstpDiscovery(SimLinkOptions options = Gateway()) : RemoteTest(std::move(options)), viewer(folder.Path()) {
        ResetMstpDiscoveryState();
        // COM1 points 1..100, Max_Info_Frames 4.
        Device().SetEeprom(10, 0);
        Device().SetEeprom(11, 0);
        Device().SetEeprom(12, 99);
        Device().SetEeprom(13, 0);
        Device().SetEeprom(80, 4);
        SimMstpDevice& boiler = Segment().AddDevice(5, 1005, "Boiler room");
        boiler.vendorName = "Acme";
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
        s.After(kAfterWork).Do([this](CDialog& d) {
            pointDiscoveryEnabled = d.GetDlgItem(IDC_MSTP_POINT_DISCOVERY)->IsWindowEnabled();
            exitEnabled = d.GetDlgItem(IDCANCEL)->IsWindowEnabled();
            discoveryCaption = d.GetDlgItemText(IDC_MSTP_POINT_DISCOVERY);
        });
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
    Segment().maxMaster = 20;
    Segment().AddDevice(25, 1025, "Above MaxMaster");
    std::string shown;
    Run([&](ScriptedDesktop::Script& s) { s.Do(ReadText(IDC_MSTP_RESULT, shown)).Click(IDC_MSTP_REFRESH); });
    EXPECT_EQ(FramesOf("1ED1").size(), 1u) << "Who-Is only on the first refresh of the process";
    EXPECT_EQ(FramesOf("1ECE00").size(), 2u);
    EXPECT_EQ(FramesOf("1ECE10").size(), 2u) << "MACs 16..31 hold MaxMaster 20";
    EXPECT_TRUE(FramesOf("1ECE20").empty());
    EXPECT_EQ(shown, "MaxMaster = 20\n\nMAC[  0] is on line\nMAC[  5] is on line\nMAC[  9] is on line\nMAC[ 25] "
                     "is on line\n\nTotal ON-LINE devices = 4\n\nWaiting for initial device discovery....................");
    EXPECT_EQ(dialog.m_onlineCount, 4);
    EXPECT_EQ(dialog.m_com1First, 1);
    EXPECT_EQ(dialog.m_com1Last, 100);
    EXPECT_EQ(dialog.m_maxInfoFrames, 4);
}

class OldMstpGateway : public MstpDiscovery {
protected:
    OldMstpGateway() : MstpDiscovery(Gateway(3090)) {}
};

TEST_F(OldMstpGateway, StaysOpenWithNoAutomaticWork) {
    desktop.When(IDD_VERSION_ID).Escape();
    Run();
    EXPECT_TRUE(FramesOf("1ECE").empty());
    EXPECT_EQ(dialog.m_onlineCount, 0);
}

TEST_F(MstpDiscovery, FewInfoFramesAreWarnedAboutAndSetWritesEeprom80) {
    Device().SetEeprom(80, 2);
    desktop.AnswerMessageBox(IDOK, "it is recommended to set Nmax_info_frames above 4");
    Run([](ScriptedDesktop::Script& s) { s.SetText(IDC_MSTP_MAX_INFO_FRAMES, "8").Click(IDC_MSTP_SET); });
    EXPECT_EQ(Device().Eeprom(80), 8);
    EXPECT_EQ(FramesOf("2E6B00005008").size(), 1u);
}

TEST_F(MstpDiscovery, DeviceIdsWaitForTheIAmsThenListEveryOnLineMac) {
    Segment().whoIsTenths = 10;
    Run([&](ScriptedDesktop::Script& s) {
        s.Check(IDC_MSTP_NAMES_ON_DISCOVERY, false).Click(IDC_MSTP_DISCOVER_DEVICES);
    });
    // (10 + 40) x 100 ms in steps of 250 ms between the Who-Is and the first instance read.
    std::int64_t whoIs = -1;
    std::int64_t firstRead = -1;
    for (const LineEvent& e : link.Events()) {
        if (e.kind != LineEvent::Write) continue;
        if (e.bytes.find("1ED1") != std::string::npos) whoIs = e.atMs;
        if (e.bytes.find("1ED000") != std::string::npos && firstRead < 0 && whoIs >= 0) firstRead = e.atMs;
    }
    EXPECT_GE(firstRead - whoIs, 5000);
    EXPECT_LT(firstRead - whoIs, 5100);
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
    Segment().Device(5)->instance = kSimMstpNoInstance;
    desktop.AnswerMessageBox(IDOK, "MAC[  5] =\tDEV_ID[4194303]\nDevice instance error!");
    Run([](ScriptedDesktop::Script& s) { s.Click(IDC_MSTP_DISCOVER_DEVICES); });
    EXPECT_EQ(File(kMstpIdsFile), "ID discovery result of 3 devices:\n\nI-AM acknowledge(s) = 2\n\n"
                                  "MAC[  0] =\tDEV_ID[ 7000] **THIS GTW7**\nMAC[  5] =\tDEV_ID[4194303]\n");
    EXPECT_TRUE(FramesOf("1ED009").empty());
    EXPECT_TRUE(FramesOf("1ECF").empty()) << "no names after a cancelled discovery";
}

TEST_F(MstpDiscovery, NamesAreAskedAgainOnRepeatsAndErrorsAndTheErrorLinesAreCleanedAway) {
    Segment().Device(9)->busy = true;
    Segment().scripted = {{.code = 0, .text = "*# again"}, {.code = 0, .text = "*# again"}};
    Run([](ScriptedDesktop::Script& s) { s.Click(IDC_MSTP_DISCOVER_DEVICES); });
    EXPECT_EQ(FramesOf("1ECF000001").size(), 3u) << "the gateway's node: two repeats, then its name";
    EXPECT_EQ(FramesOf("1ECF090001").size(), 3u) << "busy three times";
    EXPECT_EQ(File("BACNET_DISC_DEV_NAME.TXT"), "Device name discovery result of 3 devices:\n\n"
                                                "MAC[  0] \tDevID[   7000] =\t[GTW7 gateway      ] **THIS GTW7**\n"
                                                "MAC[  5] \tDevID[   1005] =\t[Boiler room       ]\n");
    EXPECT_FALSE(FileExists(ProjectFile(kMstpCleanFile)));
    EXPECT_EQ(dialog.m_namesOnDiscovery, 0);
    EXPECT_TRUE(pointDiscoveryEnabled);
}

TEST_F(MstpDiscovery, WithoutCleaningTheFileKeepsAnErrorLinePerTry) {
    Segment().Device(9)->silent = true;
    Run([](ScriptedDesktop::Script& s) {
        s.Check(IDC_MSTP_NAMES_ON_DISCOVERY, false)
            .Check(IDC_MSTP_REMOVE_ERRORS, false)
            .Click(IDC_MSTP_DISCOVER_DEVICES)
            .After(kWalk)
            .Click(IDC_MSTP_VENDOR_NAMES);
    });
    const std::string line = "*MAC[  9] \tDevID[1009] =\t**ERROR: BACNET_QUERY_TIMED_OUT\n";
    EXPECT_EQ(File("BACNET_DISC_VEND_NAME.TXT"), "Vendor name discovery result of 3 devices:\n\n"
                                                 "MAC[  0] \tDevID[   7000] =\t[Helvane           ] **THIS GTW7**\n"
                                                 "MAC[  5] \tDevID[   1005] =\t[Acme              ]\n" +
                                                     line + line + line);
}

TEST_F(MstpDiscovery, AFailedExchangeKeepsTheNamesWrittenSoFar) {
    FailCommand("1ECF09");
    desktop.AnswerMessageBox(IDOK, "Comm error with GTW7 doing name query.");
    Run([](ScriptedDesktop::Script& s) { s.Click(IDC_MSTP_DISCOVER_DEVICES); });
    EXPECT_EQ(File("BACNET_DISC_DEV_NAME.TXT"), "Device name discovery result of 3 devices:\n\n"
                                                "MAC[  0] \tDevID[   7000] =\t[GTW7 gateway      ] **THIS GTW7**\n"
                                                "MAC[  5] \tDevID[   1005] =\t[Boiler room       ]\n");
    EXPECT_FALSE(pointDiscoveryEnabled) << "the names were not all asked";
}

// Device instances and names, then a point discovery of MAC 5.
void DiscoverMac5(ScriptedDesktop::Script& s) {
    s.Click(IDC_MSTP_DISCOVER_DEVICES).After(kWalk).SetText(IDC_MSTP_DISCOVERY_ENTRY, "5").Check(IDC_MSTP_ADD_VALUE);
}

TEST_F(MstpDiscovery, APointDiscoveryListsEachObjectWithItsNameAndPresentValue) {
    Run([](ScriptedDesktop::Script& s) {
        DiscoverMac5(s);
        s.Click(IDC_MSTP_POINT_DISCOVERY);
    });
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
    EXPECT_FALSE(g_mstpPointDiscoveryRunning);
}

TEST_F(MstpDiscovery, ByDeviceIdTheMacIsFoundFromTheInstances) {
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
    EXPECT_EQ(File("BACNET_DISCOVERY_DEV_ID_1005.TXT"), "Point discovery of MAC 5, DeviceID 1005: found: 4\n\n"
                                                        "Point       1: [Dev-1005          ] POINT-INFO\n"
                                                        "Point       2: [AI-3              ] POINT-INFO\n"
                                                        "Point       3: [BO-1              ] POINT-INFO\n"
                                                        "Point       4: [MSV-2             ] POINT-INFO\n");
    EXPECT_TRUE(FramesOf("1EDD").empty());
    EXPECT_TRUE(exitEnabled);
}

TEST_F(MstpDiscovery, ADeviceWithoutObjectsIsReportedAndItsFirstObjectAskedOnce) {
    Segment().AddDevice(12, 1200, "Empty").objects.clear();
    desktop.AnswerMessageBox(IDOK, "Point discovery error, try again.");
    Run([](ScriptedDesktop::Script& s) {
        s.Click(IDC_MSTP_DISCOVER_DEVICES)
            .After(kWalk)
            .SetText(IDC_MSTP_DISCOVERY_ENTRY, "12")
            .Check(IDC_MSTP_ADD_NAME, false)
            .Click(IDC_MSTP_POINT_DISCOVERY);
    });
    EXPECT_EQ(FramesOf("1EDC0C0001" + FloatHex(1200) + "0001").size(), 1u) << "object 1 once (no such index)";
    EXPECT_TRUE(FramesOf("1EDC0C0001" + FloatHex(1200) + "0002").empty());
    EXPECT_EQ(File("BACNET_DISCOVERY_MAC_12.TXT"), "Point discovery of MAC 12, DeviceID 1200: found: 0\n\n");
}

TEST_F(MstpDiscovery, AShortObjectCountIsANetworkBusy) {
    Segment().shortObjectCount = true;
    desktop.AnswerMessageBox(IDOK, "Network busy, try again.");
    Run([](ScriptedDesktop::Script& s) {
        DiscoverMac5(s);
        s.Click(IDC_MSTP_POINT_DISCOVERY);
    });
    EXPECT_EQ(File("BACNET_DISCOVERY_MAC_5.TXT"), "Point discovery of MAC 5, DeviceID 1005: found: ");
}

TEST_F(MstpDiscovery, StopEndsTheDiscoveryWithTheCancelLineAndExitComesBack) {
    Segment().pollsToFinish = 20; // each query takes 2 s of polls
    bool exitWhileRunning = true;
    Run([&](ScriptedDesktop::Script& s) {
        DiscoverMac5(s);
        s.Click(IDC_MSTP_POINT_DISCOVERY)
            .After(15000) // inside the walk: its queries pump the messages
            .Do([&](CDialog& d) {
                exitWhileRunning = d.GetDlgItem(IDCANCEL)->IsWindowEnabled();
                EXPECT_EQ(d.GetDlgItemText(IDC_MSTP_POINT_DISCOVERY), "Stop");
            })
            .Click(IDC_MSTP_POINT_DISCOVERY);
    });
    EXPECT_FALSE(exitWhileRunning);
    EXPECT_TRUE(exitEnabled);
    const std::string file = File("BACNET_DISCOVERY_MAC_5.TXT");
    EXPECT_TRUE(file.starts_with("Point discovery of MAC 5, DeviceID 1005: found: 4\n\n")) << file;
    EXPECT_TRUE(file.ends_with("\n <-- discovery cancelled by user --->\n")) << file;
    EXPECT_EQ(file.find("Point       4"), std::string::npos) << file;
    EXPECT_FALSE(g_mstpPointDiscoveryRunning);
    EXPECT_FALSE(dialog.m_cancel);
    EXPECT_EQ(discoveryCaption, "Point discovery");
}

} // namespace
