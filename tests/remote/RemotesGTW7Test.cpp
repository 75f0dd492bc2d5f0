// The gateway's remote-point database dialog against tq8sim: the gateway's own
// database answers at 254 on the line, beside the controller at 255.

#include <gtest/gtest.h>

#include "remote/RemotesGTW7.h"

#include "device/ShellHooks.h"
#include "platform/io/ProcessExit.h"
#include "resources/celmora/GatewayRemotesTemplates.h"
#include "tests/remote/RemoteTestSupport.h"

namespace {

constexpr int kExit = 6000; // virtual ms: past the one tick of the dialog's timer

class GatewayRemotes : public RemoteTest {
protected:
    // Notes the link's address, database mode and firmware version after the port is open and
    // before a dialog exists. ExpectStateGivenBack compares against these, so a test must not
    // change the three globals itself.
    explicit GatewayRemotes(int gatewayFirmware = 3151) {
        OpenPort();
        ControllerConfig config;
        config.busAddress = g_gtw7BusAddress;
        config.gatewayDatabase = true;
        config.firmware = gatewayFirmware;
        gateway_ = &link.Site().AddBusController(config);
        keptAddress_ = g_busAddress;
        keptMode_ = g_gtw7DatabaseMode;
        keptFirmware_ = g_firmwareVersion;
    }

    Controller& Gateway() { return *gateway_; }
    SimGatewayDatabase& Db() { return gateway_->GatewayDatabase(); }
    void SetProtocols(int com1, int com2) {
        Gateway().SetEeprom(33, static_cast<std::uint8_t>(com1));
        Gateway().SetEeprom(40, static_cast<std::uint8_t>(com2));
    }
    // Takes raw bytes where a test needs contents that no pair of limits would give, such as eight
    // times 0xFF. They lie at EEPROM 10..17 as four low-byte-first words, each a limit less one.
    void SetRangeBytes(std::array<std::uint8_t, 8> bytes) {
        for (int i = 0; i < 8; ++i)
            Gateway().SetEeprom(10 + i, bytes[static_cast<std::size_t>(i)]);
    }
    std::array<std::uint8_t, 8> RangeBytes() {
        std::array<std::uint8_t, 8> bytes{};
        for (int i = 0; i < 8; ++i)
            bytes[static_cast<std::size_t>(i)] = Gateway().Eeprom(10 + i);
        return bytes;
    }
    // Writes the gateway took to one sub-block of table 0x6F (or 0x71 bank 0: sub 0).
    std::vector<WriteRecord> GatewayWrites(int table, int sub) {
        // Filters by table and sub-block and keeps the order of arrival. A caller can therefore
        // count the range writes and format bytes of table 0x71 apart from the point records in
        // table 0x6F, sub 4.
        std::vector<WriteRecord> found;
        for (const WriteRecord& w : Gateway().Writes())
            if (w.kind == WriteKind::TableWrite && w.table == table && w.sub == sub) found.push_back(w);
        return found;
    }
    std::vector<std::string> Texts() {
        std::vector<std::string> texts;
        for (const auto& box : desktop.MessageBoxes())
            texts.push_back(box.text);
        return texts;
    }
    // Blocks until the scripted Escape or until the dialog ends by itself, so scripts, faults and
    // box answers have to be in place first.
    void Run() {
        CRemotesGTW7 dialog;
        dialog.DoModal();
    }
    // Whatever the dialog did, the link's state is as it was.
    void ExpectStateGivenBack() {
        // The dialog works on the gateway by changing these globals for a while. If one of them
        // stayed changed, later traffic meant for the controller would be handled with the
        // gateway's address, mode or version.
        EXPECT_EQ(g_busAddress, keptAddress_);
        EXPECT_EQ(g_gtw7DatabaseMode, keptMode_);
        EXPECT_EQ(g_firmwareVersion, keptFirmware_);
    }

private:
    Controller* gateway_ = nullptr;
    int keptAddress_ = 0;
    int keptMode_ = 0;
    float keptFirmware_ = 0;
};

// The part before the slash is the tree's top label and contains the range, so these paths hold
// only while the gateway has its 250 points per port. A test that changes the ranges cannot select
// by them.
const char* const kCom1Point3 = "250 remotes: GTW7-COM1 1-250/Remote-3";
const char* const kCom2Point1001 = "250 remotes: GTW7-COM2 1001-1250/Remote-1001";

// Words of 0xFFFF would mean a limit of 65536, so the stored size is refused and replaced by
// 1..100 and 1001..1100. In bytes, 99 0 is 100 - 1 and 4B 04 is 0x044B = 1099. The box, the tree
// label and the single write must all agree on that one rebuild.
TEST_F(GatewayRemotes, AFreshGatewayOpensSmallAndStoresItOnceThenTheStateGoesBack) {
    SetRangeBytes({0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF});
    std::string tree1;
    // The texts are read while the dialog is open, since its controls are gone once Run returns;
    // the label is copied to a local string for the check afterwards.
    desktop.When(IDD_REMOTES_GTW7).Do([&tree1](CDialog& d) {
        auto* tree = dynamic_cast<CTreeCtrl*>(d.GetDlgItem(IDC_GR_TREE));
        tree1 = tree->GetItemText(tree->GetRootItem());
        EXPECT_EQ(TextOf(d, IDC_GR_VERSION), "Remote point status view, ETH ver. 3.151");
        EXPECT_EQ(TextOf(d, IDC_GR_STATUS), "Select remote point from list");
    }).After(kExit).Escape();
    desktop.AnswerMessageBox(IDOK, "The database size values are invalid");
    Run();
    EXPECT_EQ(tree1, "100 remotes: GTW7-COM1 1-100");
    EXPECT_EQ(RangeBytes(), (std::array<std::uint8_t, 8>{0, 0, 99, 0, 0xE8, 0x03, 0x4B, 0x04}));
    EXPECT_EQ(GatewayWrites(0x71, 0).size(), 1u) << "the rebuild stores the ranges once";
    EXPECT_EQ(desktop.MessageBoxes().size(), 1u);
    EXPECT_FALSE(FramesOf("1E6B000004").empty()) << "the gateway's firmware is read at its address";
    ExpectStateGivenBack();
}

// A read that fails must not be taken for an invalid size. Were it treated like the fresh gateway
// above, 1..100 would be stored over the good ranges 1..300 and 1001..2000. Even the write that
// normally follows the opening has to be absent.
TEST_F(GatewayRemotes, AFailedRangeReadWritesNothing) {
    SetRangeBytes({0, 0, 43, 1, 0xE8, 0x03, 0xCF, 0x07}); // 1..300, 1001..2000
    // The fault answers the ten-byte read that covers the range words with a refusal, and repeat
    // makes a second try fail too.
    link.Site().AddFault({.match = FaultMatch::Command, .text = "1E6B00000A", .kind = FaultKind::NReply,
                          .code = "12", .repeat = true});
    desktop.When(IDD_REMOTES_GTW7).After(kExit).Escape();
    Run();
    EXPECT_TRUE(GatewayWrites(0x71, 0).empty());
    EXPECT_EQ(RangeBytes(), (std::array<std::uint8_t, 8>{0, 0, 43, 1, 0xE8, 0x03, 0xCF, 0x07}));
    ExpectStateGivenBack();
}

TEST_F(GatewayRemotes, AGatewayBelowTheLeastFirmwareIsRefusedAtOpening) {
    // These four bytes replace the firmware given in the constructor: 2, 7, 3 and 0 are reported
    // as 2.730, just under the 2.73.1 that is asked for. No script is queued for the dialog, so it
    // has to end by itself.
    Gateway().SetEeprom(4, 2);
    Gateway().SetEeprom(5, 7);
    Gateway().SetEeprom(6, 3);
    Gateway().SetEeprom(7, 0);
    desktop.AnswerMessageBox(IDOK, "Detected version 2.730");
    desktop.AnswerMessageBox(IDOK, "This instruction needs version >= 2.73.1 of firmware installed in GTW7");
    Run();
    EXPECT_TRUE(FramesOf("1E6B00000A").empty()) << "no range read";
    ExpectStateGivenBack();
}

// The gateway's firmware version stands in for the controller's only while the
// dialog runs: a command-line restore of a refused file ends the run at once
// (exit 23), and the version, the address and the database page are back as the
// run ends, while the dialog itself still stands.
TEST_F(GatewayRemotes, ARunEndedByARefusedFileGivesTheStateBack) {
    CommandLine();
    Transfer(true);
    // An empty file holds no ranges and no records, so the restore refuses it; in a command-line
    // run this ends the process instead of showing the dialog.
    Write(kGatewayIniFile, "");
    // Declared outside the try block so that it outlives the exception. The state checked at the
    // end must therefore have been given back while DoModal was being left, not by the dialog's
    // destructor.
    CRemotesGTW7 dialog;
    try {
        dialog.DoModal();
        // Reached only if DoModal returns normally, which would mean the run went on after the
        // refusal.
        ADD_FAILURE() << "the refused file did not end the run";
    } catch (const ProcessExit& exit) {
        EXPECT_EQ(exit.code, 23);
    }
    ExpectStateGivenBack();
}

// List position 9 is stored as type 103, and the address typed in, 7, is replaced by 254. The
// controls are read after the save to show that the dialog presents the stored point again as
// position 9 with address 254.
TEST_F(GatewayRemotes, AnOptomuxWirelessPointIsStoredAs103At254AndShowsAsType9) {
    SetProtocols(5, 6);
    int shownType = -1;
    std::string shownAddress;
    desktop.When(IDD_REMOTES_GTW7)
        .SelectTreeItem(IDC_GR_TREE, kCom1Point3)
        .Select(IDC_GR_TYPE, 9)
        .SetText(IDC_GR_ADDRESS, "7")
        .SetText(IDC_GR_NUMBER, "3")
        .Click(IDC_GR_SAVE)
        .Do([&](CDialog& d) {
            shownType = dynamic_cast<CComboBox*>(d.GetDlgItem(IDC_GR_TYPE))->GetCurSel();
            shownAddress = TextOf(d, IDC_GR_ADDRESS);
        })
        .After(kExit)
        .Escape();
    Run();
    const auto writes = GatewayWrites(0x6F, 4);
    ASSERT_EQ(writes.size(), 1u);
    // Remote-3 is sent as 2, counted from zero, and number 3 as 0, 2 for the same reason.
    EXPECT_EQ(writes[0].address, 2);
    EXPECT_EQ(writes[0].data, (std::vector<std::uint8_t>{254, 103, 0, 2}));
    EXPECT_EQ(shownType, 9);
    EXPECT_EQ(shownAddress, "254");
    EXPECT_TRUE(GatewayWrites(0x71, 0).size() == 1u) << "only the opening's ranges: no format byte under Optomux";
}

TEST_F(GatewayRemotes, ABacnetInstanceAbove65536TakesTheLongFormAndABadCheckByteReadsAsOne) {
    SetProtocols(4, 6);
    std::string number;
    std::string badNumber;
    // The order matters: the first reading of the number follows a good save, then the check byte
    // of point 3 is spoiled in the simulator, and only the read after that meets it.
    desktop.When(IDD_REMOTES_GTW7)
        .SelectTreeItem(IDC_GR_TREE, kCom1Point3)
        .Select(IDC_GR_TYPE, 8) // a multi-state output is written whatever its address
        .SetText(IDC_GR_ADDRESS, "9")
        .SetText(IDC_GR_NUMBER, "65537")
        .Click(IDC_GR_SAVE)
        .Do([&](CDialog& d) { number = TextOf(d, IDC_GR_NUMBER); })
        .Do([this](CDialog&) { Db().badCheckPoints.insert(3); })
        .Click(IDC_GR_READ)
        .Do([&](CDialog& d) { badNumber = TextOf(d, IDC_GR_NUMBER); })
        .After(kExit)
        .Escape();
    Run();
    const auto writes = GatewayWrites(0x6F, 4);
    ASSERT_EQ(writes.size(), 1u);
    // 65537 less one is 0x010000. The type 8 carries the long-form bit as 0x88, the two low bytes
    // are zero, the high byte is 1 and 0xFE is its complement.
    EXPECT_EQ(writes[0].data, (std::vector<std::uint8_t>{9, 0x88, 0, 0, 1, 0xFE}));
    EXPECT_EQ(number, "65537");
    EXPECT_EQ(badNumber, "1");
}

// Two saves in one run: the first on COM1, which has a master protocol, and the second on COM2,
// which has none. One record in the gateway's log shows that the refusal of the second left the
// first alone.
TEST_F(GatewayRemotes, AHoldingRegisterWritesItsFormatByteAndAPortWithoutMasterWritesNothing) {
    SetProtocols(6, 0);
    desktop.When(IDD_REMOTES_GTW7)
        .SelectTreeItem(IDC_GR_TREE, kCom1Point3)
        .Select(IDC_GR_TYPE, 3)
        .SetText(IDC_GR_ADDRESS, "12")
        .SetText(IDC_GR_NUMBER, "40001")
        .Select(IDC_GR_FORMAT, 6)
        .Select(IDC_GR_ORDER, 3)
        .Click(IDC_GR_SAVE)
        .SelectTreeItem(IDC_GR_TREE, kCom2Point1001)
        .Select(IDC_GR_TYPE, 0)
        .Click(IDC_GR_SAVE)
        .After(kExit)
        .Escape();
    desktop.AnswerMessageBox(IDOK, "Select a master protocol");
    Run();
    const auto records = GatewayWrites(0x6F, 4);
    ASSERT_EQ(records.size(), 1u) << "COM2 has no master: its point is not written";
    EXPECT_EQ(records[0].data, (std::vector<std::uint8_t>{12, 3, 0x9C, 0x40}));
    // Format 6 with order 3 gives (6 - 1) * 4 + 3 = 23. The address is 17000 plus the point
    // counted from zero, so Remote-3 is at 17002.
    EXPECT_EQ(Gateway().Eeprom(17002), 23) << "FLOAT32, little-endian byte swap, at point 3's address";
}

TEST_F(GatewayRemotes, PointsShowTheirSlavesValuesCommandsReachThePointAndASilentPointIsACommError) {
    SetProtocols(4, 6);
    Db().points[2].record = {9, 3, 0, 4}; // Remote-3: AV-5 of slave 9
    // The object belongs to port 1, slave 9, type 3 and the zero-based instance 4, matching the
    // record above, so the view can show 21.5 for AV-5.
    Db().SetObject(1, 9, 3, 4, 21.5f);
    std::string view;
    std::string silent;
    int priority = -1;
    desktop.When(IDD_REMOTES_GTW7)
        .SelectTreeItem(IDC_GR_TREE, kCom1Point3)
        .Do([&](CDialog& d) { view = TextOf(d, IDC_GR_STATUS); })
        .SetText(IDC_GR_COMMAND_VALUE, "30")
        .Click(IDC_GR_OVERRIDE)
        .Do([&](CDialog& d) { priority = dynamic_cast<CComboBox*>(d.GetDlgItem(IDC_GR_PRIORITY))->GetCurSel(); })
        .Do([this](CDialog&) {
            // Silences the record read of Remote-3 (0002 from zero) after the value and the
            // override have been handled. The faults are cleared again before Exit, so that the
            // closing runs on a working line.
            link.Site().AddFault(
                {.match = FaultMatch::Command, .text = "1E6F040002", .kind = FaultKind::Silence, .repeat = true});
        })
        .Click(IDC_GR_READ)
        .Do([&](CDialog& d) { silent = TextOf(d, IDC_GR_STATUS); })
        .Do([this](CDialog&) { link.Site().Faults().Clear(); })
        .After(kExit)
        .Escape();
    Run();
    EXPECT_EQ(view, "[BACnet/MSTP]\nRemote:\t3\nAddress:\t9\nType:\t\tAV-5\nCurr. value:\t21.500000\nStatus:\t\t0 (0x00) "
                    "(Ok) - TimeOut: 0\n  ");
    EXPECT_EQ(priority, 5);
    EXPECT_TRUE(Db().points[2].overridden);
    // COM1 point 3 is AO-1003 for the PLC, 1000 plus the point, and the simulator's key counts
    // from zero, hence 1002. Checking it as well as the override flag shows that the value itself
    // arrived.
    EXPECT_FLOAT_EQ((Gateway().Plc().gatewayValues[{kSimAO, 1002}]), 30.0f) << "the PLC reads COM1 point 3 as AO-1003";
    EXPECT_EQ(silent, "Comm error");
    ExpectStateGivenBack();
}

} // namespace

namespace {

// The answers are used in the order of the clicks: No for the full size, Yes for the small one. If
// the refused preset were stored too, three writes would be counted instead of two.
TEST_F(GatewayRemotes, SizePresetsAskFirstAndStoreTheirRanges) {
    desktop.When(IDD_REMOTES_GTW7)
        .Click(IDC_GR_PRESET_FULL)  // No: nothing changes
        .Click(IDC_GR_PRESET_SMALL) // Yes
        .After(kExit)
        .Escape();
    desktop.AnswerMessageBox(IDNO, "Are you sure you want to change the size of the database?");
    desktop.AnswerMessageBox(IDYES, "Are you sure you want to change the size of the database?");
    Run();
    EXPECT_EQ(GatewayWrites(0x71, 0).size(), 2u) << "the opening's rebuild and the confirmed preset";
    EXPECT_EQ(RangeBytes(), (std::array<std::uint8_t, 8>{0, 0, 99, 0, 0xE8, 0x03, 0x4B, 0x04}));
}

// After each copy the target becomes the selected point. Remote-4 gets address 9 + 1 with the
// number unchanged; the second copy starts there, so Remote-5 keeps address 10 and gets the next
// number, stored as 0, 5. Remote-1250 ends the database and its copy writes nothing.
TEST_F(GatewayRemotes, CopiesGoToTheNextPointAndTheLastPointHasNone) {
    SetProtocols(4, 4);
    Db().points[2].record = {9, 3, 0, 4}; // Remote-3: AV-5 of slave 9
    Db().points[1249].record = {4, 2, 0, 0}; // Remote-1250, the last of COM2
    desktop.When(IDD_REMOTES_GTW7)
        .SelectTreeItem(IDC_GR_TREE, kCom1Point3)
        .Click(IDC_GR_COPY_ADDRESS)
        .Click(IDC_GR_COPY_NUMBER) // from Remote-4 now
        .SelectTreeItem(IDC_GR_TREE, "250 remotes: GTW7-COM2 1001-1250/Remote-1250")
        .Click(IDC_GR_COPY_ADDRESS)
        .After(kExit)
        .Escape();
    Run();
    const auto writes = GatewayWrites(0x6F, 4);
    ASSERT_EQ(writes.size(), 2u) << "nothing after the last point";
    EXPECT_EQ(writes[0].address, 3);
    EXPECT_EQ(writes[0].data, (std::vector<std::uint8_t>{10, 3, 0, 4}));
    EXPECT_EQ(writes[1].address, 4);
    EXPECT_EQ(writes[1].data, (std::vector<std::uint8_t>{10, 3, 0, 5}));
}

TEST_F(GatewayRemotes, StatisticsShowTheBridgeOnlyForTheShortReplyAndThePortSettingsRereadTheProtocols) {
    SetProtocols(4, 6);
    Db().points[2].record = {9, 3, 0, 4};
    Db().SetObject(1, 9, 3, 4, 1.0f);
    Db().tasks1[0] = 77;
    std::string longForm;
    std::string shortForm;
    std::string system;
    std::string resetCaption;
    int settingsRuns = 0;
    // The hook is a global. The replacement holds references to this test's locals, so the former
    // one has to be put back before the test returns.
    const auto keptHook = g_shellHooks.openGatewayPortSettings;
    g_shellHooks.openGatewayPortSettings = [&] {
        ++settingsRuns;
        SetProtocols(5, 6);
    };
    // The long reply is shown by the first selection. The simulator is then switched to the short
    // one, and a new read is needed before the bridge lines can appear. Selecting a COM2 point
    // before the reset click is what directs the reset to COM2.
    desktop.When(IDD_REMOTES_GTW7)
        .SelectTreeItem(IDC_GR_TREE, kCom1Point3)
        .Do([&](CDialog& d) { longForm = TextOf(d, IDC_GR_REMOTE_STATUS); })
        .Do([this](CDialog&) { Db().longStatistics = false; })
        .Check(IDC_GR_SYSTEM_STATISTICS)
        .Click(IDC_GR_READ)
        .Do([&](CDialog& d) {
            shortForm = TextOf(d, IDC_GR_REMOTE_STATUS);
            system = TextOf(d, IDC_GR_SYSTEM_STATUS);
        })
        .SelectTreeItem(IDC_GR_TREE, kCom2Point1001)
        .Do([&](CDialog& d) { resetCaption = TextOf(d, IDC_GR_RESET_STATISTICS); })
        .Click(IDC_GR_RESET_STATISTICS)
        .Click(IDC_GR_PORT_SETTINGS)
        .After(kExit)
        .Escape();
    Run();
    g_shellHooks.openGatewayPortSettings = keptHook;
    EXPECT_NE(longForm.find("Protocol: BACnet/MSTP\nCOM1 latency avg = 12 ms.,  max = 40 ms.\nRMT-3\nAddress:\t9\n"),
              std::string::npos)
        << longForm;
    EXPECT_EQ(longForm.find("bridgeTxMessages"), std::string::npos);
    EXPECT_NE(shortForm.find("bridgeTxMessages: \t  5\nbridgeRxMessages: \t  4\nbridgeOfflineMsg: \t  1\n"),
              std::string::npos)
        << shortForm;
    // rfind from position 0 matches only at the very start of the text, and the 77 in it is the
    // value put into tasks1[0].
    EXPECT_EQ(system.rfind("GTW7 stat: \t msMax=77 \t", 0), 0u) << system;
    EXPECT_EQ(resetCaption, "Reset statistics COM2");
    // The first count is COM1's and stays 0, since the selected point was Remote-1001 when the
    // button was pressed.
    EXPECT_EQ(Db().statisticsResets, (std::array<int, 2>{0, 1}));
    EXPECT_EQ(settingsRuns, 1);
    EXPECT_EQ(FramesOf("1E6B000020").size(), 3u) << "the protocols read by both selections and after the settings";
}

} // namespace
