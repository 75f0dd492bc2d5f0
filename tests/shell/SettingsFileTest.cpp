// "tq8Comm.ini": written byte for byte, read back as the program reads it, and
// what the start-up does with it: a cold start creates it, a stored IP link asks.

#include <gtest/gtest.h>

#include "link/LinkState.h"
#include "schedules/PointLabels.h"
#include "shell/CommSettingsFile.h"
#include "state/Identity.h"
#include "state/RunMode.h"
#include "state/Settings.h"
#include "tests/shell/ShellTestSupport.h"

namespace {

const char* const kDefaultFile =
    "2 <CommPort>\r\n1 <CommAddress>\r\n0 <WinXP>\r\n10000 <K_winXP>\r\n1 <USB>\r\n"
    "IP_CONFIG:\r\n0 <Use IP>\r\n192.168.1.100\r\nPR_CHG:\r\n0 <AutoProgChange>\r\n"
    "1 <language>\r\n0 <CommOpenCloseLock>\r\n1.000000 <g_zoomFactor>\r\n";

TEST(CommSettingsFile, WrittenByteForByteAndReadBack) {
    TempFolder folder;
    const std::string before = std::filesystem::current_path().string();
    std::filesystem::current_path(folder.Path());
    CommSettings written{6, 17, 1, 25000, 0, 1, "gw.example:8080", 0, 4, 1};
    ASSERT_TRUE(WriteCommSettingsFile(written, 0.75f));
    EXPECT_EQ(FileBytes(folder / "tq8Comm.ini"),
              "7 <CommPort>\r\n17 <CommAddress>\r\n1 <WinXP>\r\n25000 <K_winXP>\r\n0 <USB>\r\nIP_CONFIG:\r\n"
              "1 <Use IP>\r\ngw.example:8080\r\nPR_CHG:\r\n0 <AutoProgChange>\r\n4 <language>\r\n"
              "1 <CommOpenCloseLock>\r\n0.750000 <g_zoomFactor>\r\n");

    CommSettings read;
    float zoom = 1.0f;
    const auto text = ReadCommSettingsFile();
    std::filesystem::current_path(before);
    ASSERT_TRUE(text);
    EXPECT_EQ(ParseCommSettings(*text, read, zoom), 1); // the stored "Use IP", for the start-up's question
    EXPECT_EQ(read.useIpCheck, 0);                      // the question decides the field
    read.useIpCheck = written.useIpCheck;
    EXPECT_EQ(read.commPort, written.commPort);
    EXPECT_EQ(read.commAddress, written.commAddress);
    EXPECT_EQ(read.winXp, written.winXp);
    EXPECT_EQ(read.kWinXp, written.kWinXp);
    EXPECT_EQ(read.usb, written.usb);
    EXPECT_EQ(read.ipText, written.ipText);
    EXPECT_EQ(read.autoProgChange, written.autoProgChange);
    EXPECT_EQ(read.language, written.language);
    EXPECT_EQ(read.commLock, written.commLock);
    EXPECT_FLOAT_EQ(zoom, 0.75f);
}

// The polling paint saves on every tick: unchanged settings leave the file
// untouched, a changed one is written.
TEST(CommSettingsFile, UnchangedSettingsLeaveTheFileAsItIs) {
    TempFolder folder;
    const std::string before = std::filesystem::current_path().string();
    std::filesystem::current_path(folder.Path());
    const std::filesystem::path file = folder / "tq8Comm.ini";
    CommSettings settings{1, 255, 0, 10000, 1, 0, "127.0.0.1", 1, 1, 0};
    ASSERT_TRUE(WriteCommSettingsFile(settings, 1.0f));
    const auto old = std::filesystem::last_write_time(file) - std::chrono::hours(1);
    std::filesystem::last_write_time(file, old);
    const std::string first = FileBytes(file);

    const bool unchanged = WriteCommSettingsFile(settings, 1.0f);
    const auto timeAfterSame = std::filesystem::last_write_time(file);
    settings.commAddress = 7;
    const bool changed = WriteCommSettingsFile(settings, 1.0f);
    const std::string second = FileBytes(file);
    // A file that another program changed since is found out and written again.
    PutFileBytes(file, std::string(second.size(), 'x'));
    const bool restored = WriteCommSettingsFile(settings, 1.0f);
    std::filesystem::current_path(before);

    EXPECT_TRUE(unchanged);
    EXPECT_EQ(timeAfterSame, old);
    EXPECT_TRUE(changed);
    EXPECT_NE(std::filesystem::last_write_time(file), old);
    EXPECT_NE(second.find("7 <CommAddress>"), std::string::npos);
    EXPECT_NE(second, first);
    EXPECT_TRUE(restored);
    EXPECT_EQ(FileBytes(file), second);
}

// One line replaced in an otherwise good file, and what the field reads.
TEST(CommSettingsFile, OutOfRangeAndMissingLines) {
    const std::string good =
        "3 <CommPort>\n7 <CommAddress>\n0 <WinXP>\n20000 <K_winXP>\n0 <USB>\nIP_CONFIG:\n"
        "0 <Use IP>\nhost\nPR_CHG:\n1 <AutoProgChange>\n2 <language>\n1 <CommOpenCloseLock>\n"
        "0.5 <g_zoomFactor>\n";
    auto withLine = [&](int number, const std::string& line) {
        std::string text;
        std::size_t start = 0;
        for (int n = 1; start < good.size(); ++n) {
            const std::size_t end = good.find('\n', start) + 1;
            text += n == number ? line : good.substr(start, end - start);
            start = end;
        }
        return text;
    };
    struct Case {
        std::string text;
        std::function<void(const CommSettings&, float)> check;
    } cases[] = {
        {withLine(1, "12 <CommPort>\n"), [](const CommSettings& s, float) { EXPECT_EQ(s.commPort, 0); }},
        {withLine(2, "0 <CommAddress>\n"), [](const CommSettings& s, float) { EXPECT_EQ(s.commAddress, 1); }},
        {withLine(4, "500 <K_winXP>\n"), [](const CommSettings& s, float) { EXPECT_EQ(s.kWinXp, 10000); }},
        {withLine(3, "9 <WinXP>\n"), [](const CommSettings& s, float) { EXPECT_EQ(s.winXp, 1); }},
        {withLine(11, "6 <language>\n"), [](const CommSettings& s, float) { EXPECT_EQ(s.language, 0); }},
        {withLine(11, "7 <language>\n"), [](const CommSettings& s, float) { EXPECT_EQ(s.language, 0); }},
        {withLine(12, "2 <CommOpenCloseLock>\n"),
         [](const CommSettings& s, float) { EXPECT_EQ(s.commLock, 0); }},
        {withLine(13, "2.0 <g_zoomFactor>\n"),
         [](const CommSettings&, float z) { EXPECT_FLOAT_EQ(z, 1.0f); }},
        {withLine(13, ""), [](const CommSettings&, float z) { EXPECT_FLOAT_EQ(z, 0.3f); }}, // 12 lines: kept
        {withLine(10, "0 <AutoProgChange>\n"),
         [](const CommSettings& s, float) { EXPECT_EQ(s.autoProgChange, 0); }},
        // Without the IP marker lines 7 and 8 are not read: line 7 is taken as line 9.
        {withLine(6, "IP_XXXXX:\n"),
         [](const CommSettings& s, float) {
             EXPECT_EQ(s.ipText, kDefaultIpHost);
             EXPECT_EQ(s.autoProgChange, 1); // line 10 ("0 <Use IP>" there) never read as such
         }},
        // Without the project marker line 10 is not read: line 10 is taken as line 11.
        {withLine(9, "PR_XXX:\n"),
         [](const CommSettings& s, float) {
             EXPECT_EQ(s.language, 1); // the "1 <AutoProgChange>" line
             EXPECT_EQ(s.commLock, 0); // the "2 <language>" line
         }},
        {withLine(8, std::string(120, 'h').append("\n")),
         [](const CommSettings& s, float) { EXPECT_EQ(s.ipText, std::string(99, 'h')); }},
    };
    for (const Case& c : cases) {
        CommSettings s;
        float zoom = 0.3f;
        ParseCommSettings(c.text, s, zoom);
        SCOPED_TRACE(c.text);
        c.check(s, zoom);
    }
}

class StartUp : public ShellTest {};

TEST_F(StartUp, ColdStartCreatesTheDefaultsAndAsksNothing) {
    MakeExampleProject();
    TestMainWindow window;
    RunMainWindow(window, 0, [&](TestMainWindow& w) {
        EXPECT_EQ(w.m_language, 1);
        EXPECT_EQ(w.m_usb, 1);
        EXPECT_EQ(w.m_commPort, 1);
        EXPECT_EQ(w.m_useIpCheck, 0);
        EXPECT_EQ(g_portName, "COM2");
    });
    EXPECT_EQ(FileBytes(Tq8("tq8Comm.ini")), kDefaultFile);
    // The start-up applied and saved them: USB makes the address 255.
    std::string applied = kDefaultFile;
    applied.replace(applied.find("1 <CommAddress>"), 1, "255");
    EXPECT_EQ(FileBytes(Here("tq8Comm.ini")), applied);
    EXPECT_EQ(g_busAddress, 255);
    EXPECT_EQ(g_language, 1);
    EXPECT_TRUE(desktop.MessageBoxes().empty());
}

TEST_F(StartUp, StoredIpLinkAsksAndYesWorksWithTheGatewayAtTheMasterAddress) {
    MakeExampleProject();
    // Yes means the gateway itself, unless the emulator is the device.
    struct Case {
        int answer;
        int emulator;
    } cases[] = {{IDYES, 0}, {IDNO, 0}, {IDYES, 1}};
    for (const Case& c : cases) {
        const int answer = c.answer;
        SCOPED_TRACE(testing::Message() << (answer == IDYES ? "Yes" : "No") << ", emulator " << c.emulator);
        ResetShellStateForTest();
        g_emulatorMode = c.emulator;
        WriteTextFile(Here("tq8Comm.ini"),
                      "1 <CommPort>\n5 <CommAddress>\n0 <WinXP>\n10000 <K_winXP>\n0 <USB>\n"
                      "IP_CONFIG:\n1 <Use IP>\n127.0.0.1:9\nPR_CHG:\n1 <AutoProgChange>\n"
                      "3 <language>\n0 <CommOpenCloseLock>\n");
        desktop.AnswerMessageBox(answer, "IP");
        // No emulator runs here: the link thread may offer to start it before the
        // window ends, or not, as the machine's load lets it.
        if (c.emulator) desktop.AnswerMessageBox(IDNO, "Emulator");
        const std::size_t boxesBefore = desktop.MessageBoxes().size();
        TestMainWindow window;
        RunMainWindow(window, 0, [&](TestMainWindow& w) {
            EXPECT_EQ(w.m_useIpCheck, answer == IDYES ? 1 : 0);
            EXPECT_EQ(w.m_commAddress, answer == IDYES ? 255 : 5);
        });
        ASSERT_GT(desktop.MessageBoxes().size(), boxesBefore);
        const auto question = desktop.MessageBoxes()[boxesBefore];
        EXPECT_NE(question.text.find("IP"), std::string::npos) << question.text;
        EXPECT_EQ(question.type & MB_TYPEMASK, MB_YESNO);
        EXPECT_EQ(g_gtw7Standalone, answer == IDYES && !c.emulator ? 1 : 0);
        EXPECT_EQ(g_useIp, answer == IDYES ? 1 : 0);
        EXPECT_EQ(g_language, 3);
        const std::string saved = FileBytes(Here("tq8Comm.ini"));
        EXPECT_NE(saved.find(answer == IDYES ? "1 <Use IP>" : "0 <Use IP>"), std::string::npos) << saved;
        link.reset(); // stops the IP link thread before the next round
        desktop.Forget(); // the emulator's offer, when it did not come
        link = std::make_unique<SimLink>();
        MakeExampleProject();
    }
}

TEST_F(StartUp, ExitSavesTheSettingsWithoutIpInEmulatorModeAndEndsWithCodeZero) {
    MakeExampleProject();
    TestMainWindow window;
    desktop.When(IDD_CELMORA_DIALOG)
        .Do([](CDialog& d) {
            auto& w = static_cast<TestMainWindow&>(d);
            w.m_useIpCheck = 1;
            w.UpdateData(FALSE);
            g_emulatorMode = 1;
        })
        .Click(IDCANCEL);
    EXPECT_EQ(ExitCodeOf(window), 0);
    EXPECT_NE(FileBytes(Here("tq8Comm.ini")).find("0 <Use IP>"), std::string::npos);
}

TEST_F(StartUp, LanguageChoiceSetsEveryCaption) {
    MakeExampleProject();
    TestMainWindow window;
    desktop.When(IDD_CELMORA_DIALOG).Select(IDC_LANGUAGE, 3).After(100).Do([](CDialog& d) {
        EXPECT_EQ(g_language, 3);
        EXPECT_EQ(d.GetDlgItemText(IDC_LANGUAGE_NAME), "Deutsch");
        EXPECT_EQ(d.GetDlgItemText(IDC_GROUP_DEVICE), W("Gerätezustand"));
        EXPECT_EQ(d.GetDlgItemText(IDCANCEL), "Beenden");
        EXPECT_EQ(d.GetDlgItemText(IDC_QJ), "qJ");
        d.EndDialog(IDOK);
    });
    EXPECT_EQ(window.DoModal(), IDOK);
}

// With arguments the start-up ends in the batch mode, which runs its action on
// the link the arguments name and ends the process with the action's code.
TEST_F(StartUp, StartWithArgumentsHandsOverToTheBatchMode) {
    TestMainWindow window;
    window.m_args = {"celmora", "-a:COM1/255", "test"};
    window.m_argCount = 3;
    window.m_commandLine = "-a:COM1/255 test";
    EXPECT_EQ(ExitCodeOf(window), 0);
    EXPECT_EQ(g_commandLineMode, 1);
    EXPECT_EQ(g_portName, "COM1");
    const std::string console = desktop.Console();
    EXPECT_NE(console.find("Address selected: (1) [COM1]:[255]\nTest for communication requested:\n"),
              std::string::npos)
        << console;
    EXPECT_NE(console.find("-TEST Communication passed, A"), std::string::npos) << console;
    EXPECT_FALSE(link->Frames().empty());
    EXPECT_TRUE(desktop.MessageBoxes().empty());
}

} // namespace

namespace {

TEST_F(StartUp, ApplyCommSettingsMarksThePortButtonsAndCutsTheAddress) {
    MakeExampleProject();
    TestMainWindow window;
    RunMainWindow(window, 0, [](TestMainWindow& w) {
        w.m_commLock = 1;
        w.m_commPort = 2;
        w.m_usb = 0;
        w.m_commAddress = 300;
        w.UpdateData(FALSE);
        w.ApplyCommSettings();
        EXPECT_EQ(w.GetDlgItemText(PortButtonId(2)), "COM3 [ X ]"); // found by the search
        EXPECT_EQ(g_busAddress, 255);
        EXPECT_EQ(g_portName, "COM3");

        g_deviceOpenedAndOnLine = 2; // a device is open: no search, the ports found before
        w.ApplyCommSettings();
        EXPECT_EQ(w.GetDlgItemText(PortButtonId(2)), "COM3  [ X ]");
        g_deviceOpenedAndOnLine = 0;
    });
    EXPECT_NE(FileBytes(Here("tq8Comm.ini")).find("255 <CommAddress>"), std::string::npos);
}

TEST_F(StartUp, IpLinkToASlaveAsksAboutTheMasterAddress) {
    MakeExampleProject();
    desktop.AnswerMessageBox(IDNO, "Currently the address is: [5]");
    desktop.AnswerMessageBox(IDNO, "slave device in COM2 of GTW7");
    TestMainWindow window;
    RunMainWindow(window, 0, [](TestMainWindow& w) {
        w.m_commAddress = 5;
        w.m_usb = 0;
        w.UpdateData(FALSE);
        w.CheckDlgButton(IDC_USE_IP, BST_CHECKED);
        w.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_USE_IP, BN_CLICKED), 0);
        EXPECT_EQ(w.m_commAddress, 255);
        EXPECT_EQ(g_identifyCount, 0);

        // The gateway's COM2 with address 255: 1 before the question; No goes back to SPI_TQ.
        g_labelDialogActive = 1; // keeps the connect routine out: no IP traffic in this test
        w.CheckRadioButton(IDC_SPI_TQ, IDC_GTW7_COM2, IDC_GTW7_COM2);
        w.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_GTW7_COM2, BN_CLICKED), 0);
        g_labelDialogActive = 0;
        EXPECT_EQ(w.m_commAddress, 1);
        EXPECT_EQ(w.m_gtw7PortChoice, 0);
        EXPECT_EQ(g_useIp, 1);
    });
}

TEST_F(StartUp, AboutComesFromTheSystemCommand) {
    MakeExampleProject();
    TestMainWindow window;
    desktop.When(IDD_CELMORA_DIALOG)
        .Do([](CDialog& d) { d.SendMessage(WM_SYSCOMMAND, IDM_ABOUTBOX, 0); })
        .When(IDD_ABOUTBOX)
        .Click(IDOK)
        .When(IDD_CELMORA_DIALOG)
        .Do([](CDialog& d) { d.EndDialog(IDOK); });
    EXPECT_EQ(window.DoModal(), IDOK);
    EXPECT_EQ(std::count(desktop.OpenedDialogs().begin(), desktop.OpenedDialogs().end(), IDD_ABOUTBOX), 1);
}

} // namespace
