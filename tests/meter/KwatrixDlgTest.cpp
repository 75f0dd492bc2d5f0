// Kwatrix's main dialog on the scripted desktop with the simulated meters:
// "pw31comm.ini", the port probe, the steps before each feature, the IP address
// rule, the identity check, the about box.

#include <gtest/gtest.h>

#include <cstdlib>

#include "meter/IpLink.h"
#include "meter/KwatrixDlg.h"
#include "meter/KwatrixFeatures.h"
#include "meter/KwatrixState.h"
#include "meter/MeterMap.h"
#include "platform/io/Encoding.h"
#include "platform/io/PseudoTerminal.h"
#include "platform/io/TextFile.h"
#include "resources/kwatrix/EnergyTemplates.h"
#include "resources/kwatrix/InstantValuesTemplates.h"
#include "resources/kwatrix/KwatrixTemplates.h"
#include "resources/kwatrix/Pw31Templates.h"
#include "resources/kwatrix/SetupTemplates.h"
#include "sim/SimServer.h"
#include "tests/meter/MeterTestSupport.h"
#include "tests/support/ScriptedDesktop.h"

namespace {

using namespace kwatrix;

constexpr const char* kAddressRule = "Address for IP bridge must be between 1 and 254, please correct.";
constexpr const char* kNotPw31 = "Device installed on this address is not an PW31";
constexpr const char* kCommissioning = "For setting up sure power meter field bus you must be connected directly";

class MainDialog : public DialogTest {
protected:
    MainDialog() { RegisterKwatrixTemplates(); }

    std::vector<std::string> Texts() {
        std::vector<std::string> texts;
        for (const MessageBoxRecord& box : desktop.MessageBoxes())
            texts.push_back(box.text.substr(0, 72));
        return texts;
    }
};

// What the dialog shows of a stored "pw31comm.ini", and what the first command
// that applies the settings writes back.
TEST_F(MainDialog, TheSettingsFileIsReadAndWrittenAsStored) {
    struct Case {
        const char* what;
        const char* stored; // nullptr: no file
        int checkedPort;    // index of the checked radio button, -1 none
        std::string address;
        int legacy;
        std::string legacyValue;
        const char* written;
        const char* portName;
    };
    const Case cases[] = {
        {"no file", nullptr, 1, "255", 0, "10000", "2\r\n255\r\n0\r\n10000\r\n", "COM2"},
        {"all kept", "3\r\n12\r\n1\r\n5000\r\n", 2, "12", 1, "5000", "3\r\n12\r\n1\r\n5000\r\n", "COM3"},
        {"LF lines", "9\n254\n0\n100000\n", 8, "254", 0, "100000", "9\r\n254\r\n0\r\n100000\r\n", "COM9"},
        {"port 0 and out of range", "0\r\n300\r\n7\r\n999\r\n", -1, "1", 1, "10000",
         "0\r\n1\r\n1\r\n10000\r\n", "COM2"},
        {"port above 9", "10\r\n0\r\n0\r\n100001\r\n", -1, "1", 0, "10000", "0\r\n1\r\n0\r\n10000\r\n",
         "COM2"},
        {"port past the int range", "2147483648\r\n4294967295\r\n", -1, "1", 0, "10000",
         "0\r\n1\r\n0\r\n10000\r\n", "COM2"},
        {"short file", "4\r\n", 3, "255", 0, "10000", "4\r\n255\r\n0\r\n10000\r\n", "COM4"},
        {"text lines", "x\r\ny\r\n", 1, "255", 0, "10000", "2\r\n255\r\n0\r\n10000\r\n", "COM2"},
    };
    for (const Case& c : cases) {
        MeterLink link;
        if (c.stored) PutFileBytes(link.Folder() + "/pw31comm.ini", c.stored);
        desktop.When(IDD_KWATRIX_DIALOG)
            .Do([&c](CDialog& d) {
                for (int i = 0; i < 9; ++i)
                    EXPECT_EQ(d.IsDlgButtonChecked(IDC_COM1 + i), i == c.checkedPort ? 1u : 0u) << c.what << i;
                EXPECT_EQ(d.GetDlgItemText(IDC_BUS_ADDRESS), c.address) << c.what;
                EXPECT_EQ(d.IsDlgButtonChecked(IDC_LEGACY_WINDOWS), static_cast<UINT>(c.legacy)) << c.what;
                EXPECT_EQ(d.GetDlgItemText(IDC_LEGACY_WINDOWS_VALUE), c.legacyValue) << c.what;
                EXPECT_EQ(d.GetDlgItemText(IDC_IP_ADDRESS), kDefaultBridgeAddress) << c.what;
            })
            .Click(IDC_ENERGY_COST); // applies the settings and sends nothing
        desktop.AnswerMessageBox(IDOK, "Error reading tariffs.");
        desktop.When(IDD_AJUSTE_PRECIOS).Escape();
        desktop.When(IDD_KWATRIX_DIALOG).Escape();
        CKwatrixDlg dialog;
        EXPECT_EQ(dialog.DoModal(), IDCANCEL) << c.what;
        EXPECT_EQ(link.File("pw31comm.ini"), c.written) << c.what;
        EXPECT_EQ(g_portName, c.portName) << c.what;
        EXPECT_EQ(g_busAddress, std::stoi(c.address)) << c.what;
    }
}

// The probe names each port that opens and shows "----" for one that does not,
// through the platform's COMn mapping.
TEST_F(MainDialog, ThePortProbeMarksThePortsThatDoNotOpen) {
    MeterLink link;
    const SerialPortFactory simulated = SetSerialPortFactory({}); // the termios ports
    PseudoTerminal line;
    ASSERT_TRUE(line.Open()) << line.LastError();
    for (int n = 1; n <= 9; ++n)
        ::setenv(Format("CELMORA_COM%d", n).c_str(), n == 4 ? line.SlavePath().c_str() : "/nonexistent/port", 1);
    desktop.When(IDD_KWATRIX_DIALOG)
        .Do([](CDialog& d) {
            for (int i = 0; i < 9; ++i)
                EXPECT_EQ(d.GetDlgItemText(IDC_COM1 + i), i == 3 ? "COM4" : "----") << i;
        })
        .Escape();
    CKwatrixDlg dialog;
    dialog.DoModal();
    EXPECT_EQ(g_CommDeviceOpen, 0); // closed again after the probe
    for (int n = 1; n <= 9; ++n)
        ::unsetenv(Format("CELMORA_COM%d", n).c_str());
    SetSerialPortFactory(simulated);
}

// Each feature button runs its steps, then opens its dialog (the prices dialog
// opens on a folder without "tarifas.ini"; the older meters' dialogs against a
// Pw29 identify it as they open); the presence check, and the identifications,
// stop at a silent meter.
TEST_F(MainDialog, FeatureButtonsRunTheirStepsFirst) {
    struct Case {
        int button;
        bool notice;        // the commissioning notice comes first
        std::size_t frames; // sent to a meter that answers; 0: none to a silent one either
        PowerMeterModel model = PowerMeterModel::Pw31;
    };
    const Case cases[] = {
        {IDC_VIEW_CONSUMPTION, false, 2, PowerMeterModel::Pw29},
        {IDC_ENERGY_COST, false, 0},
        {IDC_ADVANCED_SETUP, true, 0},
        {IDC_WAVEFORM_CAPTURE, false, 1},
        {IDC_EXPORT_EXCEL, false, 1, PowerMeterModel::Pw29},
        {IDC_PW31_SETUP, true, 2},
    };
    for (const Case& c : cases) {
        for (bool silent : {false, true}) {
            MeterLink link({.meters = {PowerMeterConfig{.model = c.model, .direct = true}}});
            if (silent) link.Site().AddFault({.kind = FaultKind::Silence, .repeat = true});
            commFail = 1; // the steps clear the latch
            desktop.When(IDD_KWATRIX_DIALOG).Click(c.button);
            if (c.button == IDC_ADVANCED_SETUP) desktop.When(IDD_AJUSTAR_PW27).Escape(); // the setup hub
            if (c.button == IDC_ENERGY_COST) desktop.When(IDD_AJUSTE_PRECIOS).Escape();
            if (c.button == IDC_EXPORT_EXCEL && !silent) desktop.When(IDD_EXPORTAR_DATOS_EXCEL).Escape();
            if (c.button == IDC_VIEW_CONSUMPTION && !silent) desktop.When(IDD_CONSUMOS).Escape();
            if (c.button == IDC_WAVEFORM_CAPTURE && !silent) desktop.When(IDD_CAPTURAR_EXCEL).Escape();
            if (c.button == IDC_PW31_SETUP && !silent) desktop.When(IDD_PW31).Escape();
            desktop.When(IDD_KWATRIX_DIALOG).Escape();
            if (c.notice) desktop.AnswerMessageBox(IDOK, kCommissioning);
            if (c.frames > 0 && silent) desktop.AnswerMessageBox(IDCANCEL, "Communication error, retry?");
            if (c.button == IDC_EXPORT_EXCEL && silent)
                desktop.AnswerMessageBox(IDOK, "\"Ver consumos\" and \"Exportar a Excel\" serve the older meters");
            if (c.button == IDC_ENERGY_COST) desktop.AnswerMessageBox(IDOK, "Error reading tariffs.");
            if (c.button == IDC_PW31_SETUP && silent)
                desktop.AnswerMessageBox(IDOK, "Invalid PW31 power meter detected on this address.");
            CKwatrixDlg dialog;
            dialog.DoModal();
            EXPECT_EQ(link.Frames().size(), silent && c.frames > 0 ? 10u : c.frames) << c.button;
            if (c.frames > 0 && !silent) {
                const bool identifiedFirst = c.button == IDC_PW31_SETUP || c.button == IDC_EXPORT_EXCEL;
                EXPECT_EQ(link.Frames()[0], identifiedFirst ? Finished(kIdentityFrame) : ">FFFD2\r") << c.button;
            }
            EXPECT_EQ(commFail, c.frames > 0 && silent ? 1 : 0) << c.button;
            EXPECT_TRUE(link.File("pw31comm.ini").starts_with("2\r\n255\r\n")) << c.button;
        }
    }
}

TEST_F(MainDialog, OnlyAPw31OpensTheInstantaneousValues) {
    struct Case {
        const char* what;
        PowerMeterConfig meter;
        bool silent;
    };
    const Case cases[] = {
        {"an older-map meter", {.model = PowerMeterModel::Pw29, .direct = true, .firmware = "1.90"}, false},
        {"a silent meter: its reply is not decoded", {.direct = true}, true},
    };
    for (const Case& c : cases) {
        MeterLink link({.meters = {c.meter}});
        if (c.silent) link.Site().AddFault({.kind = FaultKind::Silence, .repeat = true});
        desktop.When(IDD_KWATRIX_DIALOG).Click(IDC_VIEW_INSTANT).Escape();
        if (c.silent) desktop.AnswerMessageBox(IDCANCEL, "Communication error, retry?");
        desktop.AnswerMessageBox(IDOK, kNotPw31);
        CKwatrixDlg dialog;
        dialog.DoModal();
        EXPECT_EQ(link.Frames().front(), ">FF09F5\r") << c.what;
        EXPECT_EQ(std::count(desktop.OpenedDialogs().begin(), desktop.OpenedDialogs().end(),
                             static_cast<int>(IDD_VALORES_INSTANTANEOS)),
                  0)
            << c.what;
    }
}

// With IP on, the address 255 stops the commands that reach the bridge; the two
// that do not check it go on (to an older meter, which their dialogs identify).
// Unticking "Use IP" with 255 still says so.
TEST_F(MainDialog, TheBridgeAddressRule) {
    SimServer sim;
    sim.Site().AddPowerMeter({.model = PowerMeterModel::Pw29, .direct = true});
    TransportOptions transports;
    transports.emulator = false;
    sim.Start(transports);
    MeterLink link;
    const std::string bridge = Format("127.0.0.1:%d", sim.HttpPort());
    desktop.When(IDD_KWATRIX_DIALOG)
        .SetText(IDC_IP_ADDRESS, bridge)
        .Click(IDC_USE_IP)
        .Do([&sim](CDialog& d) {
            EXPECT_TRUE(WaitUntil([&sim] { return !sim.Site().Frames().empty(); }, 5000));
            EXPECT_EQ(g_useIp.load(), 1);
            for (int id = IDC_COM1; id <= IDC_COM9; ++id)
                EXPECT_FALSE(d.GetDlgItem(id)->IsWindowEnabled()) << id;
        })
        .Click(IDC_VIEW_INSTANT)
        .Click(IDC_ENERGY_COST)
        .Click(IDC_ADVANCED_SETUP)
        .Click(IDC_WAVEFORM_CAPTURE)
        .Click(IDC_PW31_SETUP)
        .Click(IDC_EXPORT_EXCEL); // no address check: on to its dialog
    desktop.When(IDD_EXPORTAR_DATOS_EXCEL).Escape();
    desktop.When(IDD_KWATRIX_DIALOG)
        .Click(IDC_VIEW_CONSUMPTION); // the same, after the meter answered through the bridge
    desktop.When(IDD_CONSUMOS).Escape();
    desktop.When(IDD_KWATRIX_DIALOG)
        .Click(IDC_USE_IP)
        .Do([](CDialog& d) {
            EXPECT_EQ(g_useIp.load(), 0);
            EXPECT_TRUE(d.GetDlgItem(IDC_COM1)->IsWindowEnabled());
        })
        .Escape();
    for (const char* text : {kAddressRule, kAddressRule, kAddressRule, kCommissioning, kAddressRule, kAddressRule,
                             kCommissioning, kAddressRule, kAddressRule})
        desktop.AnswerMessageBox(IDOK, text);
    CKwatrixDlg dialog;
    dialog.DoModal();
    // The first use of "Use IP" sent the IP comm test's frame to the bridge, with the address typed.
    EXPECT_EQ(g_ipAddressText, bridge);
    const auto frames = sim.Site().Frames();
    ASSERT_EQ(frames.size(), 4u);
    EXPECT_EQ(frames[0].frame, ">01FA7\r");
    EXPECT_EQ(frames[1].frame, ">FF09F5\r"); // the export dialog's identification
    EXPECT_EQ(frames[2].frame, ">FFFD2\r");  // the presence check before "Ver consumos"
    EXPECT_EQ(frames[3].frame, ">FF09F5\r");
    EXPECT_TRUE(link.Frames().empty());
    StopIpLinkThread();
}

TEST_F(MainDialog, TheAboutBoxComesFromTheSystemCommand) {
    MeterLink link;
    desktop.When(IDD_KWATRIX_DIALOG)
        .Do([](CDialog& d) { d.SendMessage(WM_SYSCOMMAND, IDM_ABOUTBOX); })
        .When(IDD_ABOUTBOX)
        .Do([](CDialog& d) {
            EXPECT_EQ(d.GetDlgItemText(IDC_ABOUT_TEXT), W("Kwatrix Versión 3 con soporte para PW27 y PW29"));
        })
        .Enter()
        .When(IDD_KWATRIX_DIALOG)
        .Escape();
    CKwatrixDlg dialog;
    dialog.DoModal();
    EXPECT_EQ(desktop.OpenedDialogs(), (std::vector<int>{IDD_KWATRIX_DIALOG, IDD_ABOUTBOX}));
}

} // namespace
