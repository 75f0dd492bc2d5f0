// The expanded device information: its records and panel text, then the dialog
// against the simulated controller (options, PLC run and stop, stall debug,
// serial number, the gateway's USB memory, the factory test and the
// command-line exit).

#include <gtest/gtest.h>

#include <sys/stat.h>

#include "device/PasswordsStore.h"
#include "link/LinkState.h"
#include "link/Tables.h"
#include "platform/io/Encoding.h"
#include "platform/io/ProcessExit.h"
#include "resources/celmora/LinkTemplates.h"
#include "resources/celmora/NavigationTemplates.h"
#include "resources/celmora/PanelTemplates.h"
#include "resources/celmora/PlcTemplates.h"
#include "resources/celmora/PlcToolTemplates.h"
#include "resources/celmora/ShellTemplates.h"
#include "shell/UpdateCheck.h"
#include "sim/SimRecords.h"
#include "state/Identity.h"
#include "tests/views/ViewsTestSupport.h"
#include "views/InfoStatus.h"
#include "views/InfoTQ8expanded.h"

namespace {

// --- records and panel ---

// A status record as the controller sends it: core 2.444 V, band gap 1.199 V,
// PLC stopped, dual core running, expanders SW+PB and VUSB answering.
std::string KnownStatusReply() {
    // After one leading character come two floats of 8 hex digits, five words of 4 and five single
    // characters. The identity byte therefore starts at 1 + 16 + 20 + 5 = 42, the offset that the
    // cut and altered replies further down rely on.
    return MakeReply(HexText()
                         .Float(3007.5f)
                         .Float(1500.0f)
                         .Word(2000)
                         .Word(5)
                         .Word(12)
                         .Word(250)
                         .Word(4000)
                         .Raw("0")
                         .Raw("1")
                         .Raw("101")
                         .Byte('5')
                         .Byte(9)
                         .Text());
}

std::string Page3Reply() {
    HexText page;
    // Starts with the three exception counters: count 7, seconds 30, and 4 in units of 200 ms.
    page.Word(7).Word(30).Byte(4);
    for (int i = 1; i <= 8; ++i)
        page.Byte(i);
    // Reset index 300, then the latency of COM1, with the maximum of 40 ms before the current 3
    // ms.
    page.Word(300).Byte(40).Byte(3).Word(1234);
    return MakeReply(page.Text());
}

TEST(InfoPanel, AKnownStatusRecordFillsThePanel) {
    const auto record = DecodeStatusRecord(KnownStatusReply(), 3.17f);
    ASSERT_TRUE(record);
    const auto page3 = DecodeStatisticsPage3(Page3Reply(), 3.17f);
    ASSERT_TRUE(page3);
    // The bar counts hundredths of a volt and drops the rest: 1.199 V gives 119, not 120.
    EXPECT_EQ(VoltageBarPosition(record->coreVolts), 244);
    EXPECT_EQ(VoltageBarPosition(record->bandGapVolts), 119);

    StatusPanel panel;
    // The kind picks the model name, and the mark below adds "+L" to it.
    panel.kind = 2;
    panel.tq30lMark = true;
    panel.identityText = "TQ5-3.17 Hw1";
    panel.record = *record;
    panel.page3 = *page3;
    panel.webServer = "10.0.0.7";
    // An even tick count shows the stopped PLC as NO. An odd one would show the blinked form, so
    // the count matters to the text below.
    panel.tickCount = 4;
    // The times in brackets are derived from the rates: 1000 / 2000 loops is 0.5 ms, 1000 / 250 is
    // 4.0 ms and 1000 / 4000 instructions is 0.25 ms.
    EXPECT_EQ(StatusPanelText(panel),
              "Model:_________________________  \t Helvane-HV-TQ30+DualCore +L\n"
              "ID:____________________________  \t TQ5-3.17 Hw1, [5] \n"
              "\n"
              "Core voltage:__________________  \t 2.444 vdc\n"
              "Band gap reg. voltage:_________  \t 1.199 vdc\n"
              "Stack pointer max:_____________  \t 9 of 32\n"
              "\n"
              "Processing in main():___________ \t 2000 Loop/sec. (0.5 ms.)\n"
              "Cycle time in main():___________ \t 5 ms. curr. / 12 ms. max.\n"
              "Latency time COM1 ms./max:______ \t 3 ms. curr. / 40 ms. max.\n"
              "\n"
              "PLC cycle time:_________________ \t 250 Loop/sec. (4.0 ms.)\n"
              "PLC instruction processing:_____ \t 4000 Inst./sec. (0.25 ms.)\n"
              "\n"
              "PLC run:_______________________  \t NO\t [ 0 ] \n"
              "Dual core operational:_________  \t YES\t [ 1 ]\n"
              "\n"
              "I2C IO expansion MCP23008 SW+PB: \t [ 0 ]\n"
              "I2C IO expansion MCP23008 SW2:   \t [ 1 ]\n"
              "I2C IO expansion MCP23008 VUSB:  \t [ 1 ]\n"
              "\n"
              "IP web server:_________________  \t [ 10.0.0.7 ]\n"
              "\n\n\n\n\n\n\n\n\n\n\n"
              "Min. / max. times for local binary outputs:\n"
              "SB-1 = 1\nSB-2 = 2\nSB-3 = 3\nSB-4 = 4\nSB-5 = 5\nSB-6 = 6\nSB-7 = 7\nSB-8 = 8\n"
              "\n"
              "Reset IDX=300 remote master in  COM2.");
    EXPECT_EQ(ExceptionsText(*page3),
              "Info exceptions in     N1<->N2:\nexcCnt:   \t7\nexcSec:   \t30\nexcTmrt:   \t4 (x200ms)");

    // A stopped PLC blinks; a running one says so; nothing per second gives no period.
    panel.tickCount = 5;
    EXPECT_NE(StatusPanelText(panel).find("PLC run:_______________________  \t ***\t [ 0 ] \n"),
              std::string::npos);
    panel.record.plcRun = '1';
    // A rate of zero must not be divided by, so the period is printed as 0.0 ms.
    panel.record.loopsPerSecond = 0;
    const std::string running = StatusPanelText(panel);
    EXPECT_NE(running.find("\t YES\t [ 1 ] \n"), std::string::npos);
    EXPECT_NE(running.find("\t 0 Loop/sec. (0.0 ms.)\n"), std::string::npos);
    // A kind outside the table still gives a usable line, and the "+L" mark is kept.
    panel.kind = 99;
    EXPECT_NE(StatusPanelText(panel).find("\t Unknown-type +L\n"), std::string::npos);
}

TEST(InfoPanel, OlderFirmwareAndShortRepliesReadLess) {
    const std::string reply = KnownStatusReply();
    // The same reply is decoded for different firmware versions. The version decides which fields
    // are read, even when the reply holds more of them.
    const auto old = DecodeStatusRecord(reply, 2.44f);
    ASSERT_TRUE(old);
    EXPECT_EQ(old->identity, ' ') << "no identity character before 2.45";
    EXPECT_EQ(old->stackMax, 0) << "no stack depth before 2.75";
    const auto mid = DecodeStatusRecord(reply, 2.74f);
    ASSERT_TRUE(mid);
    EXPECT_EQ(mid->identity, '5');
    EXPECT_EQ(mid->stackMax, 0);

    std::string low = reply;
    // Offset 42 is the identity byte. 0x1F is 31, just below the first printable character, and is
    // replaced by '0'.
    low.replace(42, 2, "1F");
    EXPECT_EQ(DecodeStatusRecord(low, 3.17f)->identity, '0') << "below 32 shows as 0";

    // Cut replies are no record at all: nothing past the reply's end is read.
    EXPECT_FALSE(DecodeStatusRecord("A" + reply.substr(1, 30) + "00\r", 3.17f));
    // 41 characters leave out the last of the single-character fields. With 42 the record is
    // complete for firmware 2.44, which has no identity byte to follow.
    EXPECT_FALSE(DecodeStatusRecord(reply.substr(0, 41) + "00\r", 3.17f));
    EXPECT_TRUE(DecodeStatusRecord(reply.substr(0, 42) + "00\r", 2.44f));
    EXPECT_FALSE(DecodeStatusRecord("N05\r", 3.17f));

    const auto before = DecodeStatisticsPage3(Page3Reply(), 2.74f);
    ASSERT_TRUE(before);
    // Before 2.75 the latencies are not taken from the reply: the maximum becomes 999 and the
    // current value 0, although this reply holds 40 and 3. The reset index is still read.
    EXPECT_EQ(before->latencyMax, 999);
    EXPECT_EQ(before->latencyCurrent, 0);
    EXPECT_EQ(before->resetIndex, 300);
    // One word is too little for page 3, and four characters are too few for the 15-character
    // address field. Both give no result instead of a partial one.
    EXPECT_FALSE(DecodeStatisticsPage3(MakeReply(HexText().Word(7).Text()), 3.17f));
    EXPECT_FALSE(DecodeWebServerAddress(MakeReply(HexText().Chars("10.0").Text())));
    // The eight characters of the address are followed by seven zeros to fill the field of 15, and
    // the text ends at the first zero.
    EXPECT_EQ(
        DecodeWebServerAddress(MakeReply(HexText().Chars(std::string("10.0.0.7\0\0\0\0\0\0\0", 15)).Text())),
        "10.0.0.7");
}

TEST(InfoPanel, SerialNumberAndUsbFileBytes) {
    struct Case {
        std::string text;
        std::string stored; // 16 bytes
    };
    // A short number is stored with a zero after it and blanks up to 16 bytes: four characters,
    // the zero and eleven blanks. Strings with zeros inside are built with an explicit length,
    // because a plain literal would end at the first one.
    const Case cases[] = {
        {"SN-7", std::string("SN-7\0", 5) + std::string(11, ' ')},
        {"", std::string(1, '\0') + std::string(15, ' ')},
        {"ABCDEFGHIJKLMNOP", "ABCDEFGHIJKLMNOP"}, // 16 characters: no room for the end mark
        {"ABCDEFGHIJKLMNOPQR", "ABCDEFGHIJKLMNOP"},
    };
    for (const Case& c : cases) {
        // Whatever the length of the text, 16 bytes come back, and the comparison includes the
        // zeros and blanks.
        const auto bytes = SerialNumberBytes(c.text);
        EXPECT_EQ(std::string(bytes.begin(), bytes.end()), c.stored) << c.text;
    }
    // Read in order: 'S', 'N', a byte above 127 that becomes a blank, '1', then 255, which ends
    // the text before 'X' and 'Y'.
    const std::uint8_t stored[16] = {'S', 'N', 0xE9, '1', 0xFF, 'X', 'Y', 0, 0, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(SerialNumberText(stored, 16), "SN 1") << "255 ends it, a byte above 127 is a blank";

    // The name field is 13 bytes, filled up with zeros. "log.csv" takes 7 and leaves 6 zeros; a
    // name of 14 letters is cut to 12, so that at least one zero remains.
    EXPECT_EQ(UsbDeleteFrame("log.csv"), ">aa2EEC6C6F672E637376000000000000cc\r");
    EXPECT_EQ(UsbDeleteFrame("ABCDEFGHIJKLMN"), ">aa2EEC4142434445464748494A4B4C00cc\r")
        << "12 bytes at most";
}

// --- the dialog ---

class Info : public ViewTest {
protected:
    // Takes the controller by value and moves it into the link options, so a derived fixture can
    // pass one of its own.
    explicit Info(ControllerConfig controller = Tq5())
        : ViewTest(SimLinkOptions{.controller = std::move(controller)}) {
        RegisterNavigationTemplates();
        RegisterLinkTemplates();
        RegisterShellTemplates();
        RegisterPanelTemplates();
        // Matches the firmware 3170 of the controller that Tq5 describes. Tests for older versions
        // change this global before they open the dialog.
        g_firmwareVersion = 3.17f;
        g_identityText = "TQ5-3.17 Hw1";
        // Identity, controller facts and the state kept by the dialog are globals. They are set
        // back here so that a test does not depend on which one ran before it.
        ResetControllerFacts();
        g_gtw7Standalone = 0;
        ResetExpandedInfo();
        ::mkdir((link.HelvaneFolder() + "/TQ8").c_str(), 0755);
    }
    // Clears the kept dialog state and the update check again, so that tests of other fixtures
    // start without them.
    ~Info() override {
        ResetExpandedInfo();
        ResetUpdateCheck();
    }
    // Static because it supplies the default argument of the constructor, when no object exists
    // yet.
    static ControllerConfig Tq5() {
        ControllerConfig config;
        config.firmware = 3170;
        config.webServerIp = "10.0.0.7";
        return config;
    }
    // Writes the bytes of the string as they are and adds no end mark. Zeros inside are written
    // too, provided the caller built the string with an explicit length.
    void SetEepromText(int address, const std::string& text) {
        for (std::size_t i = 0; i < text.size(); ++i)
            Device().SetEeprom(address + static_cast<int>(i), static_cast<std::uint8_t>(text[i]));
    }
    // Reads a fixed number of bytes and does not stop at 0 or 255, so padding and neighbouring
    // bytes can be compared as well.
    std::string EepromText(int address, int count) {
        std::string text;
        for (int i = 0; i < count; ++i)
            text.push_back(static_cast<char>(Device().Eeprom(address + i)));
        return text;
    }
    // Saves both level passwords in one file. A failed ASSERT in a helper leaves just the helper,
    // so the test itself would go on without passwords.
    void SetFactoryPassword(const std::string& password) {
        LevelPasswords settings;
        settings.Set("factory", password, LevelPasswords::kFewestIterations);
        settings.Set("programmer", "prog", LevelPasswords::kFewestIterations);
        ASSERT_TRUE(settings.Save(LevelPasswords::DefaultPath()));
    }
    static bool Enabled(CDialog& d, int id) { return d.GetDlgItem(id)->IsWindowEnabled() != FALSE; }
    static bool Visible(CDialog& d, int id) { return d.GetDlgItem(id)->IsWindowVisible() != FALSE; }
    // Counts how often a dialog was opened during the test, whatever was opened in between.
    std::size_t Opened(int dialogId) const {
        const auto& opened = desktop.OpenedDialogs();
        return static_cast<std::size_t>(std::count(opened.begin(), opened.end(), dialogId));
    }
};

TEST_F(Info, OpeningShowsTheOptionsAndEachTickThePanel) {
    Device().SetEeprom(kEepromPlc2, 255);
    Device().SetEeprom(kEepromI2cLock, 0);     // ticked: the PLC locks
    Device().SetEeprom(kEepromGlitchLock, 40); // shown clamped to 25
    // Four separate flags: 0 shows as clear, while both 1 and 0xFF show as ticked. The explicit
    // length is needed for the zeros.
    SetEepromText(kEepromUsbFirst, std::string("\0\1\0\xFF", 4));
    // Two neighbouring bytes, the USB status at 0 and the CSV headers at 7. Again a value other
    // than 0 counts as ticked.
    SetEepromText(kEepromUsbStatus, std::string("\0\7", 2));
    // The escapes are octal: \10 is 8 here, and \13 to \22 in the next line are 11 to 18.
    SetEepromText(kEepromOutputIntegration, "\1\2\3\4\5\6\7\10");
    SetEepromText(kEepromInputIntegration, "\13\14\15\16\17\20\21\22");
    Device().SetEeprom(kEepromIntegrationMode, 3);
    SetEepromText(kEepromSerialNumber, "SN-0042\xFF");
    Device().SetEeprom(kEepromInvertedInputs, 1);
    // The bit is stored counting from 0 and shown counting from 1, so 39 appears as 40.
    Device().SetEeprom(kEepromStallResBit, 39);
    SimPortStatistics& stats = Device().PortStatistics();
    // These values come back in page 3 of the statistics and are looked for in the panel text
    // after the first tick.
    stats.exceptions = {7, 30, 4};
    stats.outputTimes = {1, 2, 3, 4, 5, 6, 7, 8};
    stats.resetIndex = 300;
    stats.com1LatencyMax = 40;
    stats.com1Latency = 3;
    g_dualCoreActive = 1;
    // The options are read while the dialog opens, and the panel is filled by the timer. The first
    // step therefore finds the options set and the panel still empty.
    desktop.When(IDD_INFO_TQ8_EXPANDED)
        .Do([](CDialog& d) {
            EXPECT_EQ(d.IsDlgButtonChecked(IDC_INFO_PLC2), BST_CHECKED);
            EXPECT_TRUE(Enabled(d, IDC_INFO_PLC2)) << "the dual core is active";
            EXPECT_EQ(d.IsDlgButtonChecked(IDC_INFO_LOCK_I2C), BST_CHECKED);
            EXPECT_EQ(TextOf(d, IDC_INFO_GLITCH), "25");
            for (int i = 0; i < 4; ++i)
                EXPECT_EQ(d.IsDlgButtonChecked(IDC_INFO_USB_FIRST + i), i % 2 ? BST_CHECKED : BST_UNCHECKED)
                    << i;
            EXPECT_EQ(d.IsDlgButtonChecked(IDC_INFO_USB_STATUS), BST_UNCHECKED);
            EXPECT_EQ(d.IsDlgButtonChecked(IDC_INFO_CSV_HEADERS), BST_CHECKED);
            EXPECT_EQ(TextOf(d, IDC_INFO_OUTPUT_INTEG_FIRST + 7), "8");
            EXPECT_EQ(TextOf(d, IDC_INFO_INPUT_INTEG_FIRST), "11");
            EXPECT_EQ(TextOf(d, IDC_INFO_INTEG_MODE), "Min ON/OFF");
            EXPECT_EQ(TextOf(d, IDC_INFO_SERIAL), "SN-0042");
            EXPECT_EQ(d.IsDlgButtonChecked(IDC_INFO_INVERTED_INPUTS), BST_CHECKED);
            EXPECT_EQ(TextOf(d, IDC_INFO_STALL_RES_BIT), "40");
            EXPECT_EQ(d.IsDlgButtonChecked(IDC_INFO_AUTO_START), BST_CHECKED);
            EXPECT_FALSE(Enabled(d, IDC_INFO_SERIAL_WRITE)) << "only in factory test mode";
            EXPECT_FALSE(Enabled(d, IDC_INFO_CLEAR_FT));
            EXPECT_EQ(TextOf(d, IDC_INFO_PANEL), "");
        })
        .After(600)
        .Do([](CDialog& d) {
            const std::string panel = TextOf(d, IDC_INFO_PANEL);
            EXPECT_TRUE(panel.starts_with("Model:_________________________  \t Helvane-HV-TQ30P \n"
                                          "ID:____________________________  \t TQ5-3.17 Hw1, [5] \n"))
                << panel;
            EXPECT_NE(panel.find("Core voltage:__________________  \t 3.299 vdc\n"), std::string::npos);
            EXPECT_NE(panel.find("Latency time COM1 ms./max:______ \t 3 ms. curr. / 40 ms. max.\n"),
                      std::string::npos);
            EXPECT_NE(panel.find("PLC run:_______________________  \t YES\t [ 1 ] \n"), std::string::npos);
            EXPECT_NE(panel.find("[ 10.0.0.7 ]"), std::string::npos);
            EXPECT_TRUE(panel.ends_with("SB-8 = 8\n\nReset IDX=300 remote master in  COM2.")) << panel;
            EXPECT_EQ(
                TextOf(d, IDC_INFO_EXCEPTIONS),
                "Info exceptions in     N1<->N2:\nexcCnt:   \t7\nexcSec:   \t30\nexcTmrt:   \t4 (x200ms)");
            // The PLC is running, so Stop is offered and Start is not.
            EXPECT_TRUE(Enabled(d, IDC_INFO_STOP_PLC));
            EXPECT_FALSE(Enabled(d, IDC_INFO_START_PLC));
            EXPECT_FALSE(Visible(d, IDC_INFO_TQSF_BLOCK)) << "TQSF only";
            EXPECT_FALSE(Visible(d, IDC_INFO_USB_DELETE)) << "gateway only";
        })
        .After(3000)
        .Escape();
    // No leaves the stall debug armed and lets the dialog close all the same.
    desktop.AnswerMessageBox(IDNO, "Debug mode for stopping PLC"); // RES_BIT 40 is armed
    CInfoTQ8expanded dialog;
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(FramesOf("1E74").size(), 1u) << "the web server's address on the first tick only";
    // At least three status reads over the time that passes show that the timer keeps polling
    // after the first panel.
    EXPECT_GE(FramesOf("1E73").size(), 3u);
    EXPECT_EQ(FramesOf("1E79").size(), 2 * FramesOf("1E73").size()) << "page 3 twice a tick";
    EXPECT_TRUE(link.Events().back().kind != LineEvent::Close) << "Exit leaves the port open";
}

TEST_F(Info, OlderFirmwareReadsLess) {
    struct Case {
        float firmware;
        bool integrations; // and page 3 of the statistics, from 2.6
    };
    // 2.66 lies just below the 2.67 needed for the serial number and the stall debug, 2.5 also
    // below the 2.6 needed for the integration times.
    const Case cases[] = {{2.66f, true}, {2.5f, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.firmware);
        // Just the global changes. The simulated controller stays at 3170 and could answer more,
        // so what is not asked for is left out by the dialog.
        g_firmwareVersion = c.firmware;
        g_factoryTestMode = 1; // so that Write can be pressed
        // The link keeps the frames of both rounds, so counting starts where this round begins.
        const std::size_t first = link.Frames().size();
        // Counts this round's frames with a given command. The command starts at offset 3, after
        // the '>' and the two address digits.
        const auto sent = [&](const std::string& command) {
            const auto frames = link.Frames();
            return std::count_if(
                frames.begin() + static_cast<std::ptrdiff_t>(first), frames.end(),
                [&](const std::string& f) { return f.compare(3, command.size(), command) == 0; });
        };
        desktop.When(IDD_INFO_TQ8_EXPANDED)
            .Do([](CDialog& d) {
                EXPECT_EQ(TextOf(d, IDC_INFO_SERIAL), "Ver < 2.67");
                EXPECT_FALSE(Enabled(d, IDC_INFO_INVERTED_INPUTS));
                EXPECT_EQ(d.IsDlgButtonChecked(IDC_INFO_INVERTED_INPUTS), BST_UNCHECKED);
                for (int id :
                     {IDC_INFO_STALL_RES_BIT, IDC_INFO_STALL_WRITE, IDC_INFO_STALL_CLEAR, IDC_INFO_STALL_SET})
                    EXPECT_FALSE(Enabled(d, id)) << id;
            })
            .Click(IDC_INFO_SERIAL_WRITE)
            .After(600)
            .Do([](CDialog& d) {
                const std::string panel = TextOf(d, IDC_INFO_PANEL);
                // The values for firmware without latencies, 0 and 999, even though the controller
                // would send others. The output times stay at 0.
                EXPECT_NE(panel.find("\t 0 ms. curr. / 999 ms. max.\n"), std::string::npos) << panel;
                EXPECT_NE(panel.find("SB-1 = 0\n"), std::string::npos);
            })
            .Escape();
        desktop.AnswerMessageBox(IDOK, "Controller must have version 2.67 or higher to write serial number.");
        CInfoTQ8expanded dialog;
        dialog.DoModal();
        // The serial number is not read below 2.67, and no block write follows the click on Write:
        // the dialog stops at its message.
        EXPECT_EQ(sent(Format("1E6B00%04X", kEepromSerialNumber)), 0);
        EXPECT_EQ(sent(Format("1E6B00%04X", kEepromOutputIntegration)), c.integrations ? 1 : 0);
        EXPECT_EQ(sent("1E7903") > 0, c.integrations);
        EXPECT_EQ(sent("1E74"), 1) << "from 2.39";
        EXPECT_TRUE(TableWrites(kTableExtMemory).empty());
    }
}

TEST_F(Info, StopAndStartThePlc) {
    std::vector<std::string> runLines;
    // Cuts the line about the PLC state out of the panel, without its line end, so that the rest
    // of the panel does not matter.
    const auto runLine = [&runLines](CDialog& d) {
        const std::string panel = TextOf(d, IDC_INFO_PANEL);
        const std::size_t at = panel.find("PLC run:");
        runLines.push_back(panel.substr(at, panel.find('\n', at) - at));
    };
    // Stopping takes three answers and then the operator panel, all of which must be passed before
    // the PLC is stopped.
    desktop.When(IDD_INFO_TQ8_EXPANDED).After(600).Click(IDC_INFO_STOP_PLC);
    desktop.AnswerMessageBox(IDYES, "Disabling the PLC will stop the process");
    desktop.AnswerMessageBox(IDOK, "Before disabling the PLC");
    desktop.AnswerMessageBox(IDYES, "Confirm that you want to stop the PLC.");
    desktop.When(IDD_OPERAR)
        .Do([this](CDialog&) { EXPECT_TRUE(Device().PlcRunning()) << "the outputs are set first"; })
        .Escape();
    // Back in the dialog the PLC has stopped, but the buttons follow the status record, so they
    // are checked after the next ticks.
    desktop.When(IDD_INFO_TQ8_EXPANDED)
        .Do([this](CDialog&) { EXPECT_FALSE(Device().PlcRunning()); })
        .After(1100)
        .Do([&](CDialog& d) {
            EXPECT_FALSE(Enabled(d, IDC_INFO_STOP_PLC));
            EXPECT_TRUE(Enabled(d, IDC_INFO_START_PLC));
            runLine(d);
        })
        .After(1000)
        .Do(runLine)
        .Click(IDC_INFO_START_PLC);
    desktop.AnswerMessageBox(IDYES, "Confirm that you want to start the PLC.");
    // Yes opens the operator panel a second time, so that locked outputs can be released after the
    // start.
    desktop.AnswerMessageBox(IDYES, "You want to release outputs that have been locked ?");
    desktop.When(IDD_OPERAR).Escape();
    desktop.When(IDD_INFO_TQ8_EXPANDED)
        .After(1100)
        .Click(IDC_INFO_STOP_PLC) // a No to the first question does nothing
        .Click(IDC_INFO_RESET_MAX)
        .Escape();
    // Belongs to the second click on Stop. It is the first of the questions, so No leaves the PLC
    // running and no further box follows.
    desktop.AnswerMessageBox(IDNO, "Disabling the PLC");
    CInfoTQ8expanded dialog;
    dialog.DoModal();
    // The two samples were taken in opposite phases of the blinking. Which phase came first does
    // not matter, so they are sorted before the comparison.
    std::sort(runLines.begin(), runLines.end());
    EXPECT_EQ(runLines, (std::vector<std::string>{"PLC run:_______________________  \t ***\t [ 0 ] ",
                                                  "PLC run:_______________________  \t NO\t [ 0 ] "}))
        << "a stopped PLC blinks";
    EXPECT_TRUE(Device().PlcRunning());
    // The three commands in the order they were sent: stop the PLC, start it, reset the maximum
    // values. The declined stop adds none.
    std::vector<std::vector<std::uint8_t>> commands;
    for (const WriteRecord& w : TableWrites(kTableIdentity))
        commands.push_back(w.data);
    EXPECT_EQ(commands, (std::vector<std::vector<std::uint8_t>>{
                            {0x00, 0x5A, 0x00}, {0x00, 0x00, 0xA5}, {0x01, 0x00, 0x00}}));
    EXPECT_EQ(Opened(IDD_OPERAR), 2u);
}

TEST_F(Info, AFailedStatusReadClosesTheDialog) {
    // The fault is set after a first good tick, and no closing step is queued, so it is the next
    // status read that must end the dialog.
    desktop.When(IDD_INFO_TQ8_EXPANDED).After(600).Do([this](CDialog&) { FailCommand("1E73"); });
    CInfoTQ8expanded dialog;
    EXPECT_EQ(dialog.DoModal(), IDCANCEL) << "ended by itself";
    const auto frames = link.Frames();
    ASSERT_FALSE(frames.empty());
    EXPECT_EQ(frames.back().compare(3, 4, "1E73"), 0) << "nothing after the failed read";
}

TEST_F(Info, ATickDuringAnotherTransactionWaitsForTheNext) {
    std::size_t frames = 0;
    // The lock is held for 2000 ms, long enough for several ticks, each of which has to pass
    // without sending.
    desktop.When(IDD_INFO_TQ8_EXPANDED)
        .After(600)
        .Do([&](CDialog&) {
            frames = link.Frames().size();
            g_reentryLock = 1; // as while a nested dialog's IP exchange waits
        })
        .After(2000)
        .Do([&](CDialog&) {
            EXPECT_EQ(link.Frames().size(), frames);
            // Polling resumes only after the lock is released, which shows that a skipped tick
            // does not stop the timer.
            g_reentryLock = 0;
        })
        .After(1000)
        .Do([&](CDialog&) { EXPECT_GT(link.Frames().size(), frames) << "polling again"; })
        .Escape();
    CInfoTQ8expanded dialog;
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_TRUE(desktop.MessageBoxes().empty());
}

TEST_F(Info, OptionsAreWrittenOneByteOrOneBlockAtATime) {
    // Each option starts at the value opposite to the one it gets below, so that a write that did
    // not happen would show.
    Device().SetEeprom(kEepromI2cLock, 0);
    SetEepromText(kEepromUsbFirst, std::string(4, '\0'));
    Device().SetEeprom(kEepromIntegrationMode, 0);
    Device().SetEeprom(kEepromCsvHeaders, 0);
    Device().SetEeprom(kEepromPlc2, 255);
    g_dualCoreActive = 1;
    // The PLC2 box is cleared twice, first declined and then confirmed. The fault comes last, so
    // it affects just the CSV headers.
    desktop.When(IDD_INFO_TQ8_EXPANDED)
        .Check(IDC_INFO_PLC2, false) // No: the box goes back, nothing written
        .Do([this](CDialog& d) {
            EXPECT_EQ(d.IsDlgButtonChecked(IDC_INFO_PLC2), BST_CHECKED);
            EXPECT_EQ(Device().Eeprom(kEepromPlc2), 255);
        })
        .Check(IDC_INFO_PLC2, false)
        .Check(IDC_INFO_USB_FIRST + 2)
        .Check(IDC_INFO_LOCK_I2C, false)
        .SetText(IDC_INFO_OUTPUT_INTEG_FIRST, "300") // beyond a byte: refused
        .Click(IDC_INFO_OUTPUT_INTEG_SAVE)
        .SetText(IDC_INFO_OUTPUT_INTEG_FIRST, "25")
        .SetText(IDC_INFO_OUTPUT_INTEG_FIRST + 7, "200")
        .Click(IDC_INFO_OUTPUT_INTEG_SAVE)
        .Select(IDC_INFO_INTEG_MODE, 1)
        .Do([this](CDialog&) { FailCommand("2E6B"); })
        .Check(IDC_INFO_CSV_HEADERS)
        .Escape();
    // The answers follow the script: PLC2 declined, PLC2 confirmed with its notice, USB option,
    // I2C lock, the refused 300, the integration block, the integration mode, and the failed CSV
    // write.
    desktop.AnswerMessageBox(IDNO, "Enabling or disabling the PLC2 of the dual core");
    desktop.AnswerMessageBox(IDYES, "Enabling or disabling the PLC2 of the dual core");
    desktop.AnswerMessageBox(IDOK, "Attention:  \n\nThe PLC2 is now disabled.");
    desktop.AnswerMessageBox(IDOK, "Ok saving.");
    desktop.AnswerMessageBox(IDOK, "Ok saving.");
    desktop.AnswerMessageBox(IDOK, "between 0 and 255");
    desktop.AnswerMessageBox(IDOK, "Ok saving.");
    desktop.AnswerMessageBox(IDOK, "Ok saving.");
    desktop.AnswerMessageBox(IDOK, "Error saving.");
    CInfoTQ8expanded dialog;
    dialog.DoModal();
    EXPECT_EQ(Device().Eeprom(kEepromPlc2), 0);
    EXPECT_EQ(Device().Eeprom(kEepromUsbFirst + 2), 255);
    EXPECT_EQ(Device().Eeprom(kEepromI2cLock), 255) << "clear: the PLC does not lock";
    EXPECT_EQ(Device().Eeprom(kEepromIntegrationMode), 1);
    const auto blocks = TableWrites(kTableExtMemory);
    // The save with 300 sent nothing. The other options go out as single bytes through another
    // table and do not appear here.
    ASSERT_EQ(blocks.size(), 1u);
    EXPECT_EQ(blocks[0].address, kEepromOutputIntegration);
    // The block is written whole. The two edited values stand at its ends, and the six between
    // them are sent back as they were read, 255.
    EXPECT_EQ(blocks[0].data, (std::vector<std::uint8_t>{25, 255, 255, 255, 255, 255, 255, 200}));
}

TEST_F(Info, TheTqsfKeepsTwoInputIntegrationBlocks) {
    // The identity text makes the dialog treat the controller as a TQSF. The simulated controller
    // itself is unchanged.
    g_identityText = "TQS-3.17 Hw1";
    SetEepromText(kEepromInputIntegration, "\13\14\15\16\17\20\21\22");
    // Octal again: \25 to \34 are 21 to 28, which cannot be mistaken for the 11 to 18 of the other
    // block.
    SetEepromText(kEepromTqsfInputIntegration, "\25\26\27\30\31\32\33\34");
    // One row of edits serves both blocks. Choosing the other block must save the edits first, as
    // loading its values would overwrite them.
    desktop.When(IDD_INFO_TQ8_EXPANDED)
        .After(600)
        .Do([](CDialog& d) {
            EXPECT_TRUE(Visible(d, IDC_INFO_TQSF_BLOCK));
            EXPECT_TRUE(
                TextOf(d, IDC_INFO_PANEL).starts_with("Model:_________________________  \t Helvane-HV-TQSF"));
        })
        .SetText(IDC_INFO_INPUT_INTEG_FIRST, "50")
        .Select(IDC_INFO_TQSF_BLOCK, 1) // the AI edits are saved, the BI block shown
        .Do([](CDialog& d) { EXPECT_EQ(TextOf(d, IDC_INFO_INPUT_INTEG_FIRST), "21"); })
        .SetText(IDC_INFO_INPUT_INTEG_FIRST + 1, "60")
        .Click(IDC_INFO_INPUT_INTEG_SAVE)
        .Escape();
    desktop.AnswerMessageBox(IDOK, "Ok saving TQSF AI integration.");
    desktop.AnswerMessageBox(IDOK, "Ok saving TQSF BI integration.");
    CInfoTQ8expanded dialog;
    dialog.DoModal();
    // The character '2' is the edited value 50, followed by the unchanged 12 to 18.
    EXPECT_EQ(EepromText(kEepromInputIntegration, 8), "2\14\15\16\17\20\21\22");
    // The character '<' is 60, written to the second place of this block. The 50 typed for the
    // other block must not turn up here.
    EXPECT_EQ(EepromText(kEepromTqsfInputIntegration, 8), "\25<\27\30\31\32\33\34");
}

TEST_F(Info, InvertingTheBinaryInputsAsksAndPassesTheFirmwareGate) {
    // The first change is confirmed and written, the second declined. The box must end up showing
    // what is stored, not what was clicked.
    desktop.When(IDD_INFO_TQ8_EXPANDED)
        .Check(IDC_INFO_INVERTED_INPUTS)
        .Do([this](CDialog& d) {
            EXPECT_EQ(Device().Eeprom(kEepromInvertedInputs), 1);
            EXPECT_EQ(d.IsDlgButtonChecked(IDC_INFO_INVERTED_INPUTS), BST_CHECKED);
        })
        .Check(IDC_INFO_INVERTED_INPUTS, false)
        .Do([this](CDialog& d) {
            EXPECT_EQ(Device().Eeprom(kEepromInvertedInputs), 1) << "No: nothing written";
            EXPECT_EQ(d.IsDlgButtonChecked(IDC_INFO_INVERTED_INPUTS), BST_CHECKED) << "and the box put back";
        })
        .Escape();
    desktop.AnswerMessageBox(IDYES, "the logic for the binary inputs will be immediately reversed");
    desktop.AnswerMessageBox(IDOK,
                             "The logic for binary inputs is now inverted, DIP-SW must be in ON and the "
                             "common terminal is 0V.");
    desktop.AnswerMessageBox(IDNO, "immediately reversed");
    CInfoTQ8expanded dialog;
    dialog.DoModal();
    // The identification is asked for once, for the confirmed change. The declined one ends before
    // it reaches the gate.
    EXPECT_EQ(FramesOf("09").size(), 1u) << "the firmware gate identified the controller";
    const auto blocks = TableWrites(kTableExtMemory);
    ASSERT_EQ(blocks.size(), 1u);
    // The address is 7E0A, followed by the count 01 and the value 01.
    EXPECT_EQ(blocks[0].frame, FinishedAt(255, ">aa2E71007E0A0101cc\r")) << "through table 0x71, count 1";
}

TEST_F(Info, TheStallDebugArmsSetsAndClearsItsResBit) {
    // Goes through the whole cycle: refused while off, armed with bit 40, set, cleared, set again,
    // and disarmed on leaving. The auto-start box is cleared before the first clear, so no
    // question about starting the PLC follows it.
    desktop.When(IDD_INFO_TQ8_EXPANDED)
        .SetText(IDC_INFO_STALL_RES_BIT, "0")
        .Click(IDC_INFO_STALL_WRITE) // out of range: the help
        .Click(IDC_INFO_STALL_SET)   // off: no RES_BIT to set
        .SetText(IDC_INFO_STALL_RES_BIT, "40")
        .Click(IDC_INFO_STALL_WRITE)
        .Do([this](CDialog&) { EXPECT_EQ(Device().Eeprom(kEepromStallResBit), 39); })
        .Click(IDC_INFO_STALL_SET)
        .Do([this](CDialog&) { EXPECT_EQ(Device().ResBit(39), 1); })
        .Check(IDC_INFO_AUTO_START, false)
        .Click(IDC_INFO_STALL_CLEAR)
        .Do([this](CDialog&) {
            EXPECT_EQ(Device().ResBit(39), 0);
            EXPECT_EQ(g_autoStartOnDebugClear, 0) << "kept for the next opening";
        })
        .Click(IDC_INFO_STALL_SET)
        .Check(IDC_INFO_AUTO_START)
        .Escape(); // armed: Exit offers to disarm, which clears the RES_BIT and starts the PLC
    // The help comes twice, once for writing 0 and once for setting a bit while none is chosen.
    desktop.AnswerMessageBox(IDOK, "Select a RES_BIT to stall the PLC");
    desktop.AnswerMessageBox(IDOK, "Select a RES_BIT to stall the PLC");
    desktop.AnswerMessageBox(IDOK, "RES_BIT-40 will stall the PLC when its value is = 1");
    desktop.AnswerMessageBox(IDOK, "RES_BIT-40 was set, PLC is now stalled.");
    desktop.AnswerMessageBox(IDOK, "RES_BIT-40 was cleared, PLC can be started now if it is stalled.");
    desktop.AnswerMessageBox(IDOK, "RES_BIT-40 was set, PLC is now stalled.");
    desktop.AnswerMessageBox(IDYES, "Do you want to disable it?");
    desktop.AnswerMessageBox(IDOK,
                             "PLC stall debug is disabled, to enable select a RES_BIT in the range 1-255.");
    // Auto start was ticked again, so disarming also asks whether to start the PLC. It is declined
    // here.
    desktop.AnswerMessageBox(IDNO, "Confirm that you want to start the PLC.");
    // Read before the dialog opens, so the check at the end does not depend on the simulator's
    // default value.
    const std::uint8_t gatewayStallBefore = Device().Eeprom(kEepromGatewayStall);
    CInfoTQ8expanded dialog;
    dialog.DoModal();
    // 255 stands for no bit chosen, that is, stall debug off.
    EXPECT_EQ(Device().Eeprom(kEepromStallResBit), 255);
    EXPECT_EQ(Device().ResBit(39), 0);
    EXPECT_EQ(Device().Eeprom(kEepromGatewayStall), gatewayStallBefore) << "only the gateway has it";
}

TEST_F(Info, AStallModeTheControllerRefusesIsNotReportedAsSet) {
    // Refuses writes to byte 18, 0x0012, which is where the stall bit is stored.
    FailCommand("2E6B000012");
    desktop.When(IDD_INFO_TQ8_EXPANDED)
        .SetText(IDC_INFO_STALL_RES_BIT, "40")
        .Click(IDC_INFO_STALL_WRITE)
        .Escape();
    desktop.AnswerMessageBox(IDOK, "Error setting PLC stop mode.");
    // The question on leaving is asked even though the write was reported as failed.
    desktop.AnswerMessageBox(IDNO, "Do you want to disable it?");
    CInfoTQ8expanded dialog;
    dialog.DoModal();
    // Two boxes in all, so the message that RES_BIT-40 will stall the PLC did not appear after the
    // error.
    EXPECT_EQ(desktop.MessageBoxes().size(), 2u);
}

TEST_F(Info, TheGatewayShowsItsModelItsUsbDeleteAndKeepsResBit1) {
    // This global turns the dialog to the gateway: its model name, the USB delete controls and the
    // rule about RES_BIT 1.
    g_gtw7Standalone = 1;
    desktop.When(IDD_INFO_TQ8_EXPANDED)
        .After(600)
        .Do([](CDialog& d) {
            EXPECT_TRUE(TextOf(d, IDC_INFO_PANEL)
                            .starts_with("Model:_________________________  \t Helvane-NWK-GTW7"));
            EXPECT_TRUE(Visible(d, IDC_INFO_USB_DELETE));
            EXPECT_TRUE(Visible(d, IDC_INFO_USB_FILE));
            EXPECT_EQ(TextOf(d, IDC_INFO_USB_FILE), "fileName.txt");
        })
        .SetText(IDC_INFO_STALL_RES_BIT, "1")
        .Click(IDC_INFO_STALL_WRITE)
        .SetText(IDC_INFO_STALL_RES_BIT, "5")
        .Click(IDC_INFO_STALL_WRITE)
        .SetText(IDC_INFO_USB_FILE, "TREND_01.CSV1") // the edit takes 12 characters
        .Do([](CDialog& d) { EXPECT_EQ(TextOf(d, IDC_INFO_USB_FILE), "TREND_01.CSV"); })
        .SetText(IDC_INFO_USB_FILE, "log.csv")
        .Click(IDC_INFO_USB_DELETE)
        .Do([this](CDialog&) { FailCommand("2EEC"); })
        .Click(IDC_INFO_USB_DELETE)
        .SetText(IDC_INFO_STALL_RES_BIT, "256")
        .Escape();
    // Bit 1 is refused and the next try with bit 5 is accepted. Both deletes follow, the second
    // one against the fault.
    desktop.AnswerMessageBox(IDOK, "RES_BIT-1 is excluded from being used for PLC stop.");
    desktop.AnswerMessageBox(IDOK, "RES_BIT-5 will stall the PLC");
    desktop.AnswerMessageBox(IDOK, "File was deleted.");
    desktop.AnswerMessageBox(IDOK, "Error deleting file.");
    CInfoTQ8expanded dialog;
    dialog.DoModal();
    // Bit 5 is stored as 4, counting from 0. The gateway also gets its own stall byte, which stays
    // untouched on other controllers.
    EXPECT_EQ(Device().Eeprom(kEepromStallResBit), 4);
    EXPECT_EQ(Device().Eeprom(kEepromGatewayStall), 90);
    const auto deletes = FramesOf("2EEC");
    // The refused delete was sent as well. It differs from the first in its answer, not in its
    // frame.
    ASSERT_EQ(deletes.size(), 2u);
    EXPECT_EQ(deletes[0], FinishedAt(255, ">aa2EEC6C6F672E637376000000000000cc\r"));
}

TEST_F(Info, TheSerialNumberIsWrittenInFactoryTestMode) {
    g_factoryTestMode = 1;
    // The first number fills all 16 bytes, and the 255 after them must survive. The second is
    // shorter and replaces the first completely.
    desktop.When(IDD_INFO_TQ8_EXPANDED)
        .Do([](CDialog& d) { EXPECT_TRUE(Enabled(d, IDC_INFO_SERIAL_WRITE)); })
        .SetText(IDC_INFO_SERIAL, "ABCDEFGHIJKLMNOPQ") // the edit takes 16 characters
        .Do([](CDialog& d) { EXPECT_EQ(TextOf(d, IDC_INFO_SERIAL), "ABCDEFGHIJKLMNOP"); })
        .Click(IDC_INFO_SERIAL_WRITE)
        .Do([this](CDialog&) { EXPECT_EQ(EepromText(kEepromSerialNumber, 17), "ABCDEFGHIJKLMNOP\xFF"); })
        .SetText(IDC_INFO_SERIAL, "SN-7")
        .Click(IDC_INFO_SERIAL_WRITE)
        .Escape();
    desktop.AnswerMessageBox(IDOK, "Serial # write Ok.");
    desktop.AnswerMessageBox(IDOK, "Serial # write Ok.");
    CInfoTQ8expanded dialog;
    dialog.DoModal();
    // The zero and the blanks cover the old letters, so nothing of "ABCDEFGHIJKLMNOP" is left
    // behind "SN-7".
    EXPECT_EQ(EepromText(kEepromSerialNumber, 17), std::string("SN-7\0", 5) + std::string(11, ' ') + "\xFF");
    // One block write per click, with the 16 bytes sent together.
    EXPECT_EQ(TableWrites(kTableExtMemory).size(), 2u);
}

// --- the factory test ---

class FactoryTest : public Info {
protected:
    FactoryTest() {
        // The password file must exist before a test logs in. The helper is a separate function
        // because ASSERT cannot be used in a constructor.
        SetFactoryPassword("FT-2024");
        RegisterPlcTemplates(); // the PLC editor of steps 4 and 8
    }
    // Queues the typing of the password. It has to be called after the click that opens the
    // password dialog and before the steps that follow it.
    void Login(const std::string& typed) {
        desktop.When(IDD_PASSWORD).SetText(IDC_PASSWORD_TEXT, typed).Click(IDC_PASSWORD_OK);
    }
    // The I/O status panel at step 7: the calibration sets the integration time to
    // zero, the analog viewer runs at step 7, the calibration puts the time back.
    void ExpectAnalogStep() {
        // Adds its answers and its dialog to the queue in the order they appear. The step number
        // is checked inside the viewer, because it changes again afterwards.
        desktop.AnswerMessageBox(IDOK, "Integration time auto set to ZERO");
        desktop.When(IDD_ANALOGICOS).Do([](CDialog&) { EXPECT_EQ(g_factoryTestStep, 7); }).Escape();
        desktop.AnswerMessageBox(IDOK, "Integration time auto restored to 10.");
    }
    // The PLC editor at step 4 (its restore declined) or at step 8 (its erase tool
    // cancelled); each closes it.
    void ExpectPlcEditorStep(int step) {
        // Step 4 passes three boxes and step 8 passes one box and the erase tool. Any argument
        // other than 4 is taken as step 8.
        if (step == 4) {
            desktop.AnswerMessageBox(IDOK, "FACTORY TEST:\n\nSelect RESTORE PROGRAM FROM DISK");
            desktop.AnswerMessageBox(IDNO, "Do you want to replace with data from disk ?");
            desktop.AnswerMessageBox(IDOK, "FACTORY TEST:\n\nNow that PLC program has been auto restored");
        } else {
            desktop.AnswerMessageBox(IDOK, "FACTORY TEST:\n\nClear PLC program instructions 1..40 to END");
            desktop.When(IDD_COPY_MOVE_CLEAR).Escape(); // the erase tool, left without a run
        }
    }
};

TEST_F(FactoryTest, AWrongPasswordRunsNoStep) {
    // Automated mode is ticked on purpose: it would run several steps without further clicks if
    // the password were not checked first.
    desktop.When(IDD_INFO_TQ8_EXPANDED).Check(IDC_INFO_AUTOMATED).Click(IDC_INFO_FACTORY_TEST);
    Login("FT-2023");
    desktop.AnswerMessageBox(IDOK, "Wrong password.");
    desktop.When(IDD_INFO_TQ8_EXPANDED)
        .Do([](CDialog& d) {
            EXPECT_FALSE(Enabled(d, IDC_INFO_CLEAR_FT));
            EXPECT_FALSE(Enabled(d, IDC_INFO_SERIAL_WRITE));
        })
        .Escape();
    CInfoTQ8expanded dialog;
    dialog.DoModal();
    EXPECT_EQ(g_factoryTestMode, 0);
    EXPECT_EQ(g_factoryTestStep, 0);
    // The one box is the password message, so no step got as far as its first message.
    EXPECT_EQ(desktop.MessageBoxes().size(), 1u) << "automated mode ran nothing either";
    EXPECT_EQ(Opened(IDD_ANALOGICOS), 0u);
}

TEST_F(FactoryTest, TheManualWalkRunsEveryStepFromTheChosenOne) {
    // Notes how many boxes had appeared when the binary viewer opened, which shows where in the
    // walk it came.
    std::vector<std::size_t> boxesAt;
    // No step is chosen, so the walk starts at the beginning of the list.
    desktop.When(IDD_INFO_TQ8_EXPANDED).Click(IDC_INFO_FACTORY_TEST);
    Login("FT-2024");
    // Index 2: the configuration panel sets the clock and closes.
    desktop.AnswerMessageBox(IDOK, "Internal device clock was synchronized with PC.");
    // Index 3: the PLC editor at step 4; index 4: the binary viewer at step 4.
    ExpectPlcEditorStep(4);
    desktop.When(IDD_BINARIOS)
        .Do([&](CDialog&) {
            EXPECT_EQ(g_factoryTestStep, 4);
            boxesAt.push_back(desktop.MessageBoxes().size());
        })
        .Escape();
    // Index 7: the analog step at step 7; index 8: the PLC editor at step 8.
    ExpectAnalogStep();
    ExpectPlcEditorStep(8);
    // The last steps open no dialog. They ask for work at the device and wait for OK.
    desktop.AnswerMessageBox(IDOK, "FACTORY TEST:\n\nCheck comm ports 1, 2 and optionally 3, then...");
    desktop.AnswerMessageBox(IDOK, "FACTORY TEST:\n\nWrite serial number, then...");
    desktop.AnswerMessageBox(IDOK,
                             "FACTORY TEST:\n\nFactory tests ended if serial ports are OK and serial number "
                             "has been written.");
    desktop.When(IDD_INFO_TQ8_EXPANDED)
        .Do([](CDialog& d) {
            EXPECT_EQ(g_factoryTestMode, 1);
            // The mode stays on after the walk while the step goes back to 0, which keeps the
            // serial number and Clear available.
            EXPECT_EQ(g_factoryTestStep, 0) << "the end of a manual walk";
            EXPECT_TRUE(Enabled(d, IDC_INFO_CLEAR_FT));
            EXPECT_TRUE(Enabled(d, IDC_INFO_SERIAL_WRITE));
        })
        // Again from index 5, now without a password: steps 6, 7 (I/O status), 8 (PLC editor), 10.
        .Select(IDC_INFO_FACTORY_STEP, 5)
        .Click(IDC_INFO_FACTORY_TEST);
    ExpectAnalogStep();
    ExpectPlcEditorStep(8);
    desktop.AnswerMessageBox(IDOK, "Check comm ports");
    desktop.AnswerMessageBox(IDOK, "Write serial number");
    desktop.AnswerMessageBox(IDOK, "Factory tests ended if serial ports");
    // The list still shows the entry the second walk started from. Clear then ends the mode and
    // disables its own button.
    desktop.When(IDD_INFO_TQ8_EXPANDED)
        .Do([](CDialog& d) { EXPECT_EQ(TextOf(d, IDC_INFO_FACTORY_STEP), FactoryStepItems()[5]); })
        .Click(IDC_INFO_CLEAR_FT)
        .Do([](CDialog& d) {
            EXPECT_EQ(g_factoryTestMode, 0);
            EXPECT_FALSE(Enabled(d, IDC_INFO_CLEAR_FT));
        })
        .Escape();
    CInfoTQ8expanded dialog;
    dialog.DoModal();
    ASSERT_EQ(boxesAt.size(), 1u);
    // One box for the clock plus three from the PLC editor at step 4.
    EXPECT_EQ(boxesAt[0], 4u) << "the clock, then the PLC editor's three, then the binary viewer";
    EXPECT_EQ(Opened(IDD_BINARIOS), 1u);
    // The viewer of step 7 opened in both walks, the binary viewer just in the first, because the
    // second began after it.
    EXPECT_EQ(Opened(IDD_ANALOGICOS), 2u);
    // Two walks but one clock write: the second started beyond the configuration step.
    EXPECT_EQ(std::count_if(Writes().begin(), Writes().end(),
                            [](const WriteRecord& w) { return w.kind == WriteKind::SetClock; }),
              1)
        << "the configuration step set the clock";
    EXPECT_EQ(Opened(IDD_PASSWORD), 1u) << "the mode lasts: no second password";
}

TEST_F(FactoryTest, TheAutomatedTestRunsThePlcAndIoSteps) {
    // One click and one login run the whole series. It goes from step 4 to 7 and 8, without the
    // clock, the binary viewer or the serial number.
    desktop.When(IDD_INFO_TQ8_EXPANDED).Check(IDC_INFO_AUTOMATED).Click(IDC_INFO_FACTORY_TEST);
    Login("FT-2024");
    ExpectPlcEditorStep(4);
    ExpectAnalogStep(); // step 7
    ExpectPlcEditorStep(8);
    // One closing message takes the place of the three that end a manual walk.
    desktop.AnswerMessageBox(IDOK, "FACTORY TEST:\n\nFactory tests ended, insert new DUT");
    desktop.When(IDD_INFO_TQ8_EXPANDED).Escape();
    CInfoTQ8expanded dialog;
    dialog.DoModal();
    EXPECT_EQ(g_factoryTestMode, 1);
    // Unlike a manual walk, the automated one does not set the step back to 0.
    EXPECT_EQ(g_factoryTestStep, 8) << "the step stays at the last one";
    EXPECT_EQ(Opened(IDD_ANALOGICOS), 1u);
    EXPECT_EQ(Opened(IDD_BINARIOS), 0u);
}

// --- unattended and the version check ---

class InfoWithoutPort : public ViewTest {
protected:
    // Opening the port fails from the start, so the dialog never gets an answer from a controller.
    InfoWithoutPort() : ViewTest(SimLinkOptions{.openFails = true}) {}
};

TEST_F(InfoWithoutPort, ACommandLineRunEndsWithExitCode100) {
    CommandLine();
    CInfoTQ8expanded dialog;
    // In the tests the end of the process arrives as an exception, so the exit code can be
    // checked. Reaching the line after DoModal means that the run went on.
    try {
        dialog.DoModal();
        ADD_FAILURE() << "the process should have ended";
    } catch (const ProcessExit& exit) {
        EXPECT_EQ(exit.code, 100);
    }
    EXPECT_EQ(desktop.Console(), "ComPortErr,Press any key to continue\n");
    // The same failure is also noted in the log file, where an unattended run can be looked up
    // afterwards.
    EXPECT_NE(FileBytes(folder / "status_log.txt").find("(100%)(100%) ComPortErr in infoTQexpanded"),
              std::string::npos);
    // Nobody could answer a box in a command-line run, and waiting for one would hold it up.
    EXPECT_TRUE(desktop.MessageBoxes().empty());
}

TEST_F(InfoWithoutPort, AnInteractiveRunSaysSoAndStaysOpenWithoutTimer) {
    desktop.AnswerMessageBox(IDOK, "Error opening serial communication port.");
    // Five seconds pass with the dialog open. A running timer would have tried to poll in that
    // time and left frames behind.
    desktop.When(IDD_INFO_TQ8_EXPANDED).After(5000).Escape();
    CInfoTQ8expanded dialog;
    dialog.DoModal();
    EXPECT_TRUE(link.Frames().empty());
}

TEST_F(Info, CheckingForUpdatesStartsAManualCheck) {
    // Starts from a value other than 0, so the 0 expected at the end shows that the check set it
    // back.
    g_versionKeyCount = 6;
    // No version page is set here, so the check answers at once instead of asking one.
    desktop.AnswerMessageBox(IDOK, "URL not found: ");
    desktop.When(IDD_INFO_TQ8_EXPANDED).Click(IDC_INFO_UPDATE_CHECK).Escape();
    CInfoTQ8expanded dialog;
    dialog.DoModal();
    EXPECT_EQ(FileBytes(link.HelvaneFolder() + "/TQ8/dayCheck.ini"), "999\r\n"); // no day of the year
    // The mark for a manual check is taken back when the check ends, so it does not carry over to
    // a later one.
    EXPECT_EQ(g_manualUpdateCheck, 0);
    EXPECT_EQ(g_versionKeyCount, 0);
}

} // namespace
