// The gateway's port settings: the timing labels, the fire-printer check and the
// BACnet-ID frame as tables; the dialog against tq8sim on a serial link (what the
// reads show, the save's writes and its two tested failures, the defaults).

#include <gtest/gtest.h>

#include "config/CommSetupGTW7.h"

#include "link/IpLink.h"
#include "resources/celmora/CelmoraTemplates.h"
#include "resources/celmora/GatewayPortTemplates.h"
#include "sim/SimServer.h"
#include "state/Identity.h"
#include "state/Settings.h"
#include "tests/link/LinkTestSupport.h"
#include "tests/support/StateGroups.h"
#include "tests/views/ViewFixtures.h"
#include "tests/views/ViewsTestSupport.h"

namespace {

TEST(GatewayPortRules, TimingLabelsFireParserRangesAndTheIdFrame) {
    const std::tuple<int, const char*, const char*> timings[] = {
        {0, "**Min 200 ms", "**Min 5 ms"}, {4, "**Min 200 ms", "**Min 5 ms"}, {5, "**Min 200 ms", "5 ms"},
        {19, "**Min 200 ms", "19 ms"},     {20, "200 ms", "20 ms"},           {255, "2550 ms", "255 ms"}};
    for (auto [value, timeout, delay] : timings) {
        EXPECT_EQ(ModbusTimeoutLabel(value), timeout) << value;
        EXPECT_EQ(ModbusPollDelayLabel(value), delay) << value;
    }

    const std::string rmtError = "E R R O R:\n\nThe start of the 60 registers should lie within RMT-1..940 or RMT-1001..1940";
    const std::string resFltError =
        "E R R O R:\n\nThe start of the 60 registers should lie within RES_FLT-1 and RES_FLT-1 and RES_FLT-195";
    const std::tuple<int, int, bool, int, std::string> fire[] = {
        {13, 14, true, 1, "E R R O R:\n\nOnly one port, COM1 or COM2 should be set to fire printer port parser"},
        {12, 0, true, 1, "E R R O R:\n\nAt least one port, COM1 or COM2 should be set to fire printer port parser"},
        {13, 0, true, 940, "The 60 registers will be from:\nRMT-940 to 999 that belong to COM1"},
        {13, 0, true, 941, rmtError},
        {0, 14, true, 1000, rmtError},
        {0, 14, true, 1001, "The 60 registers will be from:\nRMT-1001 to 1060 that belong to COM2"},
        {0, 14, true, 1941, rmtError},
        {14, 6, false, 0, resFltError},
        {14, 6, false, 195, "The 60 registers will be from:\nRES_FLT-195 to 254"},
        {14, 6, false, 196, resFltError}};
    for (const auto& [com1, com2, remotes, first, message] : fire)
        EXPECT_EQ(FireParserMessage(com1, com2, remotes, first), message) << com1 << " " << com2 << " " << first;

    EXPECT_EQ(BacnetIdOverIpFrame(1, 12345), ">aa2E71000038" "03" "01393000" "cc\r");
    EXPECT_EQ(std::string(GatewayProtocolItems(0)[4]), "+ BACNET-MSTP master/slave");
    EXPECT_EQ(std::string(GatewayProtocolItems(1)[4]), "- BACNET-MSTP master/slave");
}

class GatewayPorts : public ViewTest {
protected:
    GatewayPorts() {
        RegisterCelmoraTemplates();
        g_firmwareVersion = 3.20f;
        Set(32, {7, 6, 3, 1, 0, 0, 0, 9, 13, 4, 2}); // COM1 7 Modbus master 19,200 odd; COM2 9 KV-6100 38,400 even
        Set(50, {200});                                           // MAX_MASTER beyond 127
        // MSTP ID 12345, RES_FLT from 195, COM1 2 stop bits (78), break 30 (84)
        Set(70, {0x39, 0x30, 0, 9, 195, 0, 0, 0, 1, 0, 0, 0, 0, 0, 30});
        Set(850, {19, 20, 4, 5});
        Set(32456, {5, 0, 0, 1});
    }
    void Set(int address, std::initializer_list<int> bytes) {
        for (int b : bytes)
            Device().SetEeprom(address++, static_cast<std::uint8_t>(b));
    }
    // The counted writes the gateway took, as (address, bytes).
    std::vector<std::pair<int, std::vector<std::uint8_t>>> Saved() {
        std::vector<std::pair<int, std::vector<std::uint8_t>>> saved;
        for (const WriteRecord& w : TableWrites(kTableExtMemory))
            saved.emplace_back(w.address, w.data);
        return saved;
    }
};

TEST_F(GatewayPorts, TheReadsShowTheGatewayAndSaveWritesItBackInItsOrder) {
    desktop.When(IDD_COMM_SETUP_GTW7)
        .Do([](CDialog& d) {
            EXPECT_EQ(TextOf(d, IDC_GP_PROTOCOL), "+ MASTER_MODBUS");
            EXPECT_EQ(TextOf(d, IDC_GP_BAUD + IDC_GP_PORT_STEP), "38,400");
            EXPECT_EQ(TextOf(d, IDC_GP_STOP), "2 stop bits");
            EXPECT_EQ(TextOf(d, IDC_GP_MAX_MASTER), "127");
            EXPECT_EQ(TextOf(d, IDC_GP_MSTP_ID), "12345");
            EXPECT_EQ(TextOf(d, IDC_GP_FIRE_FIRST), "195");
            EXPECT_EQ(d.IsDlgButtonChecked(IDC_GP_FIRE_RESFLT), BST_CHECKED);
            EXPECT_EQ(TextOf(d, IDC_GP_FLOAT_TYPE), "Float32 - CD AB - Word swapped");
            EXPECT_EQ(d.IsDlgButtonChecked(IDC_GP_FLOAT_SUPPORT), BST_UNCHECKED) << "as the gateway holds it";
            EXPECT_EQ(TextOf(d, IDC_GP_TIMEOUT_NOTE), "**Min 200 ms");
            EXPECT_EQ(TextOf(d, IDC_GP_TIMEOUT_NOTE + IDC_GP_PORT_STEP), "200 ms");
            EXPECT_EQ(TextOf(d, IDC_GP_DELAY_NOTE), "**Min 5 ms");
            EXPECT_EQ(TextOf(d, IDC_GP_DELAY_NOTE + IDC_GP_PORT_STEP), "5 ms");
            EXPECT_EQ(d.IsDlgButtonChecked(IDC_GP_FUNC06 + IDC_GP_PORT_STEP), BST_CHECKED);
            EXPECT_EQ(TextOf(d, IDC_GP_ID_LINE), "Using serial, BACnetID: 0");
            EXPECT_FALSE(d.GetDlgItem(IDC_GP_ID_SOURCE)->IsWindowEnabled());
        })
        .Click(IDC_GP_SAVE)
        .Escape();
    CCommSetupGTW7 dialog;
    dialog.DoModal();
    using Bytes = std::vector<std::uint8_t>;
    const std::vector<std::pair<int, Bytes>> expected = {
        {32, {7, 6, 3, 1}},   {78, {1, 0}},       {32456, {5, 0}}, {850, {19, 20, 4, 5}}, {84, {30}},
        {39, {9, 13, 4, 2}}, {50, {127}},        {70, {0x39, 0x30}}, {73, {9, 195, 0}}};
    EXPECT_EQ(Saved(), expected) << "no BACnet ID over a serial link";
    EXPECT_TRUE(FramesOf("2E71000038").empty());
}

TEST_F(GatewayPorts, AFailedBreakWriteSkipsTheChainAndAFailedCom2WriteSkipsItsRest) {
    struct Case {
        const char* failing;
        std::vector<int> written;
        const char* message;
    };
    const Case cases[] = {{"2E71000054011E", {32, 78, 32456, 850, 84}, "Error saving settings."},
                          {"2E7100002704", {32, 78, 32456, 850, 84, 39, 73}, nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.failing);
        Device().ClearWrites();
        link.Site().With([](SimSite& s) {
            s.Faults() = FaultInjector();
            return 0;
        });
        FailCommand(c.failing);
        if (c.message) desktop.AnswerMessageBox(IDOK, c.message);
        desktop.When(IDD_COMM_SETUP_GTW7).Click(IDC_GP_SAVE).Escape();
        CCommSetupGTW7 dialog;
        dialog.DoModal();
        std::vector<int> written;
        for (const auto& [address, bytes] : Saved())
            written.push_back(address);
        EXPECT_EQ(written, c.written);
    }
}

TEST_F(GatewayPorts, DefaultsChangeOnlyThePortFieldsAndNotesFollowSelections) {
    desktop.AnswerMessageBox(IDOK, "NOTE: \n\nTo apply  the change to the baud rate you must reset the controller.");
    desktop.AnswerMessageBox(IDOK, "NOTE: \n\nTo apply  the change to parity you must reset the controller.");
    desktop.When(IDD_COMM_SETUP_GTW7)
        .Select(IDC_GP_BAUD + IDC_GP_PORT_STEP, 1)
        .Select(IDC_GP_PARITY, 0)
        .Click(IDC_GP_DEFAULTS)
        .Do([](CDialog& d) {
            EXPECT_EQ(TextOf(d, IDC_GP_ADDRESS), "1");
            EXPECT_EQ(TextOf(d, IDC_GP_ADDRESS + IDC_GP_PORT_STEP), "2");
            EXPECT_EQ(TextOf(d, IDC_GP_PROTOCOL + IDC_GP_PORT_STEP), "+ OPTOMUX slave");
            EXPECT_EQ(TextOf(d, IDC_GP_BAUD), "9,600");
            EXPECT_EQ(TextOf(d, IDC_GP_TIMEOUT), "20");
            EXPECT_EQ(TextOf(d, IDC_GP_DELAY + IDC_GP_PORT_STEP), "5");
            EXPECT_EQ(TextOf(d, IDC_GP_MSTP_ID), "12345") << "not a port field";
        })
        .Escape();
    CCommSetupGTW7 dialog;
    dialog.DoModal();
    EXPECT_TRUE(TableWrites(kTableExtMemory).empty());
}

// Over IP the BACnet ID lives in the gateway's own database at 254, read and
// written there with the controller's address given back after each exchange.
class GatewayPortsOverIp : public DialogTest {
protected:
    // The link kind, relay address and firmware version the tests set, given back
    // once the IP link thread has stopped.
    KeptStateGroups keptLink_{g_connection, g_identity};
    GatewayPortsOverIp() {
        RegisterCelmoraTemplates();
        ControllerConfig config;
        config.busAddress = g_gtw7BusAddress;
        config.gatewayDatabase = true;
        gateway = &server.Site().AddBusController(config);
        // The gateway's port bytes as the field checks accept them (the simulated
        // controller keeps other settings there).
        Controller& bridge = server.Site().Device(SimDevice::Bridge);
        for (auto [address, value] : {std::pair{32, 1}, {39, 2}, {84, 30}})
            bridge.SetEeprom(address, static_cast<std::uint8_t>(value));
        server.Start({.emulator = false, .http = true});
        g_useIp = 1;
        g_ipAddressText = "127.0.0.1:" + std::to_string(server.HttpPort());
        g_firmwareVersion = 3.20f;
    }
    ~GatewayPortsOverIp() override {
        StopIpLinkThread(); // the thread ends before the clock it sleeps on goes
    }
    std::vector<std::uint8_t> GatewayBytes(int address, int count) {
        return server.Site().With([&](SimSite&) {
            std::vector<std::uint8_t> bytes;
            for (int i = 0; i < count; ++i)
                bytes.push_back(gateway->Eeprom(address + i));
            return bytes;
        });
    }

    SimLink link{{.logs = true}};
    SimServer server;
    Controller* gateway = nullptr;
    FastClock fast{5};
    ScopedClock fastClock{fast};
};

TEST_F(GatewayPortsOverIp, TheIdComesFromAndGoesToTheGatewayAt254AndTheAddressIsGivenBack) {
    ASSERT_TRUE(StartIpLinkPastProtectedPage(link));
    int addressMeanwhile = -1;
    desktop.When(IDD_COMM_SETUP_GTW7)
        .Do([&](CDialog& d) {
            addressMeanwhile = g_busAddress;
            EXPECT_EQ(TextOf(d, IDC_GP_ID_LINE), "Using IP(NV), BACnetID: 12345");
            EXPECT_TRUE(d.GetDlgItem(IDC_GP_ID_SOURCE + 2)->IsWindowEnabled());
            EXPECT_EQ(d.IsDlgButtonChecked(IDC_GP_ID_SOURCE + 1), BST_CHECKED);
        })
        .SetText(IDC_GP_IP_ID, "777")
        .Click(IDC_GP_ID_SOURCE + 2)
        .Click(IDC_GP_SAVE_ID)
        .Escape();
    const int before = g_busAddress;
    CCommSetupGTW7 dialog;
    dialog.DoModal();
    EXPECT_EQ(addressMeanwhile, before) << "the controller's address between the exchanges";
    EXPECT_EQ(g_busAddress, before);
    EXPECT_EQ(GatewayBytes(56, 4), (std::vector<std::uint8_t>{2, 0x09, 0x03, 0xFF})) << "the three counted bytes only";
}

} // namespace
