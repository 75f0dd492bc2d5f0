// The restart dialog, the port statistics and the analog input calibration
// against the simulated controller on virtual time: the frames each sends, what
// each shows, and the calibration's section file and listing on their own and
// inside a project save and restore.

#include "views/CalibAI.h"
#include "views/CalibAITables.h"
#include "views/CommSatusExpanded.h"
#include "views/PortStatistics.h"
#include "views/Reset.h"

#include <unistd.h>

#include <bit>
#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "link/Frame.h"
#include "link/Tables.h"
#include "platform/io/Encoding.h"
#include "platform/io/Paths.h"
#include "resources/celmora/CelmoraTemplates.h"
#include "resources/celmora/ProjectTemplates.h"
#include "resources/celmora/ShellTemplates.h"
#include "resources/celmora/Views2Templates.h"
#include "shell/FeatureTable.h"
#include "shell/Identity.h"
#include "shell/PCsave.h"
#include "shell/RunMode.h"
#include "shell/Settings.h"
#include "tests/views/ViewsTestSupport.h"
#include "tests/support/CurrentFolder.h"
#include "views/FactoryTest.h"

namespace {

// A template as SendAndWait finishes it for the controller at 255.
std::string Finished(std::string frame) {
    // The checksum step takes the bus address from the global g_busAddress, so the address is
    // swapped in for the one call and put back. The frame comes in by value, so a caller's
    // template stays as it was.
    const int saved = g_busAddress;
    g_busAddress = 255;
    SetFrameChecksum(frame);
    g_busAddress = saved;
    return frame;
}

// A float as it comes back from an edit field: six significant digits.
float SixDigits(float value) {
    // The calibration dialog writes NTC constants from its edit fields, so a table constant
    // reaches the controller rounded: 0.0010296312 would come back as 0.00102963. Rounding the
    // expected value in the same way lets the tests compare floats for exact equality.
    return std::strtof(Format("%.6g", static_cast<double>(value)).c_str(), nullptr);
}

// A controller with this firmware (thousandths) on the line.
SimLinkOptions WithFirmware(int firmware) {
    // Thousandths: 3200 stands for 3.200 and 2520 for 2.520. The number goes to the simulated
    // controller, not to the program's own g_firmwareVersion, which a fixture sets separately.
    SimLinkOptions options;
    options.controller.firmware = firmware;
    return options;
}

// Shared fixture of the restart, statistics and calibration tests. ViewTest is built first, then
// the copies of the globals at the end of this class are taken, and after that the constructor
// body and the subclasses' constructors run. A subclass can therefore overwrite the identity and
// model texts in its constructor and still have the old ones put back.
class DeviceViews2 : public ViewTest {
protected:
    // The default firmware on the line and g_firmwareVersion agree at 3.20. A subclass that passes
    // another firmware still gets 3.20 in the global from this body, and has to change it itself
    // if the dialog under test goes by the global.
    explicit DeviceViews2(SimLinkOptions options = WithFirmware(3200)) : ViewTest(std::move(options)) {
        RegisterCelmoraTemplates(); // the views', the firmware gate's and the project dialog's
        g_firmwareVersion = 3.20f;
        g_portStatistics = PortStatistics{};
        g_portStatisticsPage = 0;
        g_cosTestCount = 0;
        g_factoryTestStep = 0;
    }
    // The two texts and the batch flags go back to the values found at construction. The
    // statistics, the page number, the COS count and the factory test state are cleared to zero
    // instead, so the next test does not start in the middle of a page cycle.
    ~DeviceViews2() override {
        g_identityText = identity_;
        g_controllerModelText = model_;
        g_portStatistics = PortStatistics{};
        g_portStatisticsPage = 0;
        g_cosTestCount = 0;
        g_factoryTestMode = 0;
        g_factoryTestStep = 0;
        g_batchRunActive = batchRun_;
        g_batchSaveAction = batchSave_;
    }

    // Records of the accepted writes of one kind.
    std::vector<WriteRecord> WritesOf(WriteKind kind, int typeOrTable) {
        // The second argument is matched against the table number for table writes and against the
        // object type for other kinds, since one record type serves both. The records are copied,
        // so later writes do not change the result.
        std::vector<WriteRecord> found;
        for (const WriteRecord& w : Writes())
            if (w.kind == kind && (kind == WriteKind::TableWrite ? w.table : w.type) == typeOrTable)
                found.push_back(w);
        return found;
    }
    // The EEPROM bytes from address, as a float stored least significant byte first.
    float EepromFloat(int address) {
        // Reading starts at the highest address, so the byte at address ends up lowest. For 1.0f
        // the stored bytes are 00 00 80 3F, and bits grows as 3F, 3F80, 3F8000, 3F800000.
        std::uint32_t bits = 0;
        for (int b = 3; b >= 0; --b)
            bits = bits << 8 | Device().Eeprom(address + b);
        return std::bit_cast<float>(bits);
    }
    // The inverse of EepromFloat: byte b is the value shifted right by 8 * b. Working on the bit
    // pattern lets a test store a NaN too, which the repair test needs.
    void SetEepromFloat(int address, float value) {
        const auto bits = std::bit_cast<std::uint32_t>(value);
        for (int b = 0; b < 4; ++b)
            Device().SetEeprom(address + b, static_cast<std::uint8_t>(bits >> (8 * b)));
    }
    // Input n's type and calibration value on the controller.
    void SetInput(int n, int type, float value) {
        // One input is spread over two objects, an ADI holding the type code and an ADF holding
        // the offset or multiplier. Both are set straight in the model, so this preparation does
        // not show up among the writes the controller accepted.
        Device().Point(kSimADI, CalibTypeObject(n)).value = static_cast<float>(type);
        Device().Point(kSimADF, CalibValueObject(n)).value = value;
    }
    // Reads the model, not the line, so checking a result adds no frame to the ones being counted.
    // The type is held as a float there and is cast back to its code.
    int TypeOf(int n) { return static_cast<int>(Device().Point(kSimADI, CalibTypeObject(n)).value); }
    float ValueOf(int n) { return Device().Point(kSimADF, CalibValueObject(n)).value; }

private:
    // These initialisers run after ViewTest's constructor and before this class's constructor
    // body. Moving the copies into a subclass or after the assignments would save the test's own
    // values instead of the earlier ones.
    std::string identity_ = g_identityText;
    std::string model_ = g_controllerModelText;
    int batchRun_ = g_batchRunActive;
    int batchSave_ = g_batchSaveAction;
};

// ---------------------------------------------------------------- restart

class Restart : public DeviceViews2 {};

// Runs the dialog once for the controller and once for the gateway. The frame's address, the
// length of the wait and the database mode left behind differ between the two; refusing the
// question must send nothing in either.
TEST_F(Restart, ARestartIsOneFrameThenAWaitForTheDeviceToComeBack) {
    struct Case {
        bool gateway;
        const char* frame;
        int waitMs;
        int databaseMode;
    };
    // The controller round expects address FF and at least 5 s, the gateway round FE and at least
    // 12 s. The database mode is started at the opposite of the expected value below, 1 where 0 is
    // expected and 0 where 1 is, so a dialog that left it alone would fail.
    for (const Case& c : {Case{false, ">FF0800", 5000, 0}, Case{true, ">FE0800", 12000, 1}}) {
        g_gtw7Standalone = c.gateway ? 1 : 0;
        g_gtw7DatabaseMode = c.gateway ? 0 : 1;
        g_busAddress = 255;
        // The link keeps its frames across both rounds. Remembering the count here lets the
        // round's own frames be cut out later, so the second round does not count the first one's
        // restart.
        const std::size_t framesBefore = link.Frames().size();
        // Two presses meet two answers, No and then Yes. The script has no Escape: after the
        // accepted restart the dialog has to end by itself.
        desktop.When(IDD_RESET)
            .Do([c](CDialog& d) { EXPECT_EQ(d.IsDlgButtonChecked(IDC_RESET_GATEWAY), c.gateway ? 1 : 0); })
            .Click(IDC_RESET_DEVICE)
            .Click(IDC_RESET_DEVICE);
        desktop.AnswerMessageBox(IDNO, "If you send a RESET command control TQ8 can affect the process");
        desktop.AnswerMessageBox(IDYES, "If you send a RESET command control TQ8 can affect the process");
        std::int64_t slept = 0;
        {
            // The block destroys the dialog before the globals are checked, so the address and
            // database mode seen below are what remains after its destructor has run.
            CReset dialog;
            // TotalSlept counts virtual time since the desktop began, so the difference gives the
            // sleep of this run alone. No real seconds pass.
            const std::int64_t before = desktop.Clock().TotalSlept();
            EXPECT_EQ(dialog.DoModal(), IDCANCEL);
            slept = desktop.Clock().TotalSlept() - before;
        }
        std::vector<std::string> frames = link.Frames();
        frames.erase(frames.begin(), frames.begin() + static_cast<std::ptrdiff_t>(framesBefore));
        ASSERT_EQ(frames.size(), 1u) << c.frame << ": No sent nothing, Yes one frame, never retried";
        EXPECT_EQ(frames[0].substr(0, 7), c.frame);
        EXPECT_GE(slept, c.waitMs);
        EXPECT_EQ(g_gtw7DatabaseMode, c.databaseMode);
        EXPECT_EQ(g_busAddress, 255) << "the gateway's address does not outlive the dialog";
    }
    // Two restarts were confirmed but the controller counts one, because the gateway round's frame
    // was addressed to FE and not to it.
    EXPECT_EQ(Device().Restarts(), 1);
}

// The first press is refused by a scripted fault, which repeats until the script clears it; the
// second press then succeeds. The button stays disabled until the enabling box is ticked.
TEST_F(Restart, BootloaderModeOnlyWhenTheControllerTakesTheCommand) {
    FailCommand("1E6F0D");
    desktop.When(IDD_RESET)
        .Do([](CDialog& d) { EXPECT_FALSE(d.GetDlgItem(IDC_RESET_BOOTLOADER)->IsWindowEnabled()); })
        .Check(IDC_RESET_BOOTLOADER_ENABLE)
        .Do([](CDialog& d) { EXPECT_TRUE(d.GetDlgItem(IDC_RESET_BOOTLOADER)->IsWindowEnabled()); })
        .Click(IDC_RESET_BOOTLOADER)
        .Do([this](CDialog&) {
            // The reply refused it; the model took it all the same: put it back.
            link.Site().With([](SimSite& site) { site.Faults().Clear(); });
            Device().LeaveBootloader();
        })
        .Click(IDC_RESET_BOOTLOADER);
    // The answers are used in the order of the presses: question and refusal for the first,
    // question and success for the second. A changed order of messages in the dialog breaks the
    // match.
    desktop.AnswerMessageBox(IDYES, "If you send a RESET command");
    desktop.AnswerMessageBox(IDOK, "The controller did not accept the bootloader command");
    desktop.AnswerMessageBox(IDYES, "If you send a RESET command");
    desktop.AnswerMessageBox(IDOK,
                             "Now the control is in bootloader mode. \n \n You have to load the program");
    CReset dialog;
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    // The script took the model out of the bootloader after the refused attempt, so this holds
    // through the second press. Without that step the first frame alone would already satisfy it.
    EXPECT_TRUE(Device().InBootloader());
    // The command travels as a read from the RAM table. The last such frame is compared whole,
    // checksum included, with the template finished for address 255.
    EXPECT_EQ(FramesOf("1E6F0D0000").back(), Finished(TableReadFrame(kTableRam, kRamBootloader, 0)));
    EXPECT_EQ(FramesOf("09").size(), 2u) << "the firmware gate identifies before each";
}

// Opening the dialog in four combinations of board identity and gateway setting must enable or
// disable the switch without asking the controller anything.
TEST_F(Restart, TheBootloaderSwitchIsClosedToHw2BoardsAndTheGateway) {
    struct Case {
        const char* identity;
        int standalone;
        bool open;
    };
    // The first two rows each differ from the third in one field: Hw2 instead of Hw1, or
    // standalone 1 instead of 0. Either one alone closes the switch. An empty identity leaves it
    // open, so a board that has not been identified is not shut out.
    for (const Case& c : {Case{"TQ5 v3.20 Hw2 ...", 0, false}, Case{"TQ5 v3.20 Hw1 ...", 1, false},
                          Case{"TQ5 v3.20 Hw1 ...", 0, true}, Case{"", 0, true}}) {
        g_identityText = c.identity;
        g_gtw7Standalone = c.standalone;
        desktop.When(IDD_RESET)
            .Do([c](CDialog& d) {
                EXPECT_EQ(d.GetDlgItem(IDC_RESET_BOOTLOADER_ENABLE)->IsWindowEnabled(), c.open) << c.identity;
                EXPECT_FALSE(d.GetDlgItem(IDC_RESET_GATEWAY)->IsWindowEnabled()) << "a serial link";
            })
            .Click(IDC_RESET_HELP)
            .Escape();
        // Consumed by the press on Help in the script. It is queued once per round because each
        // round opens a new dialog.
        desktop.AnswerMessageBox(IDOK, "From version 2.53 uses extended control instructions");
        CReset dialog;
        dialog.DoModal();
    }
    EXPECT_TRUE(link.Frames().empty());
}

class OldFirmwareRestart : public DeviceViews2 {
protected:
    // g_firmwareVersion is still 3.20 here, set by DeviceViews2. The refusal expected below
    // therefore has to come from the 2.520 that the controller itself reports.
    OldFirmwareRestart() : DeviceViews2(WithFirmware(2520)) {}
};

TEST_F(OldFirmwareRestart, BelowVersion253TheGateRefusesAndNothingIsSent) {
    // The refusal opens the version dialog on top of the restart dialog, so the script changes to
    // that dialog, closes it and returns. Without the middle part the second Escape would have no
    // dialog of its own to close.
    desktop.When(IDD_RESET)
        .Check(IDC_RESET_BOOTLOADER_ENABLE)
        .Click(IDC_RESET_BOOTLOADER)
        .When(IDD_VERSION_ID)
        .Escape()
        .When(IDD_RESET)
        .Escape();
    CReset dialog;
    dialog.DoModal();
    EXPECT_TRUE(FramesOf("1E6F0D").empty());
    EXPECT_FALSE(Device().InBootloader());
}

// ---------------------------------------------------------------- port statistics

std::string Reply(const std::string& data) {
    // A is the accepting reply and the data follows as hex digits, two to a byte. The final 00
    // sits where a checksum goes and is fixed: replies with different data decode with the same
    // two digits.
    return "A" + data + "00\r";
}

// Feeds hand-made replies to the decoder without a controller or a dialog. The checks cover
// replies of different length, fields that depend on the firmware, and the COM2 percentages.
TEST(PortStatisticsPages, LongAndShortPagesFirmwareAndTheCom2Shares) {
    // 44 digits make 22 data bytes. The long form adds three words of four digits, which brings it
    // to 56 digits or 28 bytes, and those three words are the COM3 counters.
    const std::string page1Short = std::string(44, '0');
    const std::string page1Long = page1Short + "0003"
                                               "0002"
                                               "0001";
    PortStatistics stats;
    // Starting from 9s shows that a short page sets the COM3 counters to 0. With zeros here, a
    // decoder that merely skipped them would pass as well.
    stats.com3 = {9, 9, 9};
    ASSERT_TRUE(DecodeStatisticsPage(1, Reply(page1Short), 3.2f, stats));
    EXPECT_EQ(stats.com3, (std::array<unsigned, 3>{0, 0, 0})) << "22 data bytes: no COM3";
    ASSERT_TRUE(DecodeStatisticsPage(1, Reply(page1Long), 3.2f, stats));
    EXPECT_EQ(stats.com3, (std::array<unsigned, 3>{3, 2, 1}));

    // 30 zeros fill the first 15 bytes. Then 01F4 is 500 for the loop counter, 07 is the COS count
    // and 15 hex is 21 for the ID.
    const std::string page2 = std::string(30, '0') + "01F4"
                                                     "07"
                                                     "15";
    ASSERT_TRUE(DecodeStatisticsPage(2, Reply(page2), 2.58f, stats));
    EXPECT_EQ(stats.loopCounter, 500u);
    EXPECT_EQ(stats.metasysCos, 7u);
    EXPECT_EQ(stats.metasysId, 21u);
    // The same reply goes into the same record, which still holds 500 and 21 from the 2.58
    // decoding. The zeros below thus show that old values are cleared, not just left unread.
    ASSERT_TRUE(DecodeStatisticsPage(2, Reply(page2), 2.57f, stats));
    EXPECT_EQ(stats.loopCounter, 0u) << "before 2.58 these are 0 whatever the reply holds";
    EXPECT_EQ(stats.metasysId, 0u);

    // 46 digits are 23 bytes, one short of what page 0 needs. The copy taken here is there to show
    // that a refused page leaves the USB counters as they were.
    PortStatistics before = stats;
    EXPECT_FALSE(DecodeStatisticsPage(0, Reply(std::string(46, '0')), 3.2f, stats)) << "23 of 24 data bytes";
    EXPECT_EQ(stats.usb, before.usb);

    // The function changes its argument: a total of 0 becomes 1, which gives the percentages a
    // divisor. Lost is then 1 - 0 - 0 = 1, hence 100.0%.
    std::array<unsigned, 3> none{0, 0, 0};
    EXPECT_EQ(Com2PacketsText(none),
              "Total:\t\t1\nRxOK:\t\t0 \t(0.0%) \nRxErr:\t\t0 \t(0.0%)\nLost:\t\t1\t(100.0%)");
    EXPECT_EQ(none[0], 1u) << "a total of 0 is stored as 1";
}

// Loads the simulated controller with known counters that the dialog must fetch page by page. The
// identity and model texts set here are put back by DeviceViews2, which took its copies before
// this constructor ran.
class Statistics : public DeviceViews2 {
protected:
    Statistics() {
        SimPortStatistics& s = Device().PortStatistics();
        s.com1 = {100, 90, 10};
        // Total, good and bad packets. What is missing from the total is shown as lost: 200 - 150
        // - 30 = 20, which is 10.0% of 200.
        s.com2 = {200, 150, 30};
        // In units of 200 ms, so 5, 12 and 50 appear as 1.0, 2.4 and 10.0 seconds.
        s.scanTime = {5, 12, 50};
        s.optoMaster = {1, 2, 3, 4, 5, 6};
        s.optoTm = {7, 8};
        s.optoDr = {9, 10};
        s.optoXp = 11;
        s.loopCounter = 500;
        s.metasysId = 21;
        // Two different bytes, so that swapping them would show: 0102 hex is 258, while 0201 hex
        // would be 513.
        s.modbusIndex = 0x0102;
        s.modbusMaster = {3, 17, 6, 9};
        s.modbusWrites = 300;
        s.usbBridge = {1, 2};
        s.com1Bridge = {3, 4};
        s.spiBridge = {5, 6};
        s.spi = {12345, 7, 8};
        g_controllerModelText = "TQ5-S";
        g_identityText = "TQ5 v3.20";
    }
    // Ten characters: the command, two digits of page and four of address. That is why the tests
    // cut substr(3, 10) from a frame, past the > and the two address digits. Page(3, 100) gives
    // 1E79030064.
    static std::string Page(int page, int address = 0) { return Format("1E79%02X%04X", page, address); }
};

// Reads fall at about 250, 750, 1250 and 1750 ms, so at 2000 ms the four pages have arrived and
// each panel can be compared with the numbers set in the fixture. A second opening then checks
// what is kept between dialogs.
TEST_F(Statistics, EachTickReadsTheNextPageIntoItsPanels) {
    desktop.When(IDD_COMM_STATUS_EXPANDED)
        .After(2000) // the four pages: 250 ms, then every 500 ms
        .Do([](CDialog& d) {
            EXPECT_EQ(TextOf(d, IDC_STATS_COMM_STATUS),
                      "Addr.:\t\t[ 255 ]\nName: \t\t[ TQ5-S ]\nVer.:\t3.20\t[ TQ5 v3.20]");
            EXPECT_EQ(TextOf(d, IDC_STATS_COM1), "Total:\t\t100\nRxOK:\t\t90\nRxErr:\t\t10");
            EXPECT_EQ(TextOf(d, IDC_STATS_COM2),
                      "Total:\t\t200\nRxOK:\t\t150 \t(75.0%) \nRxErr:\t\t30 \t(15.0%)\n"
                      "Lost:\t\t20\t(10.0%)");
            EXPECT_EQ(TextOf(d, IDC_STATS_SCAN_TIME),
                      "Last:\t\t1.0 seg.\nCurr.:\t\t2.4 seg.\nMax.:\t\t10.0 sec.");
            EXPECT_EQ(TextOf(d, IDC_STATS_MODBUS),
                      "Idx.:\t\t258 [9]\tstMch:(3)\nAddr.:\t\t17\nFunc.code:\t6, Writes=300");
            // The six master values 1 to 6 are not shown in order: the index is 1, the state 2,
            // the address 3, register and object 4/5, and the sixth goes up to hdix on the first
            // line.
            EXPECT_EQ(TextOf(d, IDC_STATS_OPTO),
                      "Idx.:\t\t1\tstM:(2) hdix:(6)\nAddr.:\t\t3\nReg/Obj:\t4/5\n"
                      "Flags:\t\txp=[11] dr=[9,10] tm=[7.8]\nLoop ctr:\t500\nID/COS Metasys:\t21/0");
            // The first SPI value is divided by 1000 for display, so 12345 becomes 12.35 after
            // rounding to two decimals.
            EXPECT_EQ(TextOf(d, IDC_STATS_SPI), "Total:\t\t12.35 (K bytes)\nRxOK:\t\t7\nRxErr:\t\t8");
            EXPECT_EQ(TextOf(d, IDC_STATS_USB_BRIDGE), "Tx:\t\t1\nRx:\t\t2");
            EXPECT_EQ(TextOf(d, IDC_STATS_COM1_BRIDGE), "Tx:\t\t3\nRx:\t\t4");
            EXPECT_EQ(TextOf(d, IDC_STATS_SPI_BRIDGE), "Tx:\t\t5\nRx:\t\t6");
            EXPECT_EQ(TextOf(d, IDC_STATS_COM3), "Total:\t\t0\nRxOK:\t\t0\nRxErr:\t\t0") << "not an RZ";
            EXPECT_EQ(TextOf(d, IDC_STATS_XEEPROM), "XEEPROM write counter: 0");
            EXPECT_FALSE(d.GetDlgItem(IDC_STATS_BRIDGE_CACHE)->IsWindowEnabled()) << "a serial link";
        })
        .Escape();
    {
        CCommSatusExpanded dialog;
        EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    }
    const std::vector<std::string> reads = FramesOf("1E79");
    ASSERT_GE(reads.size(), 4u);
    for (int page = 0; page < 4; ++page)
        EXPECT_EQ(reads[static_cast<std::size_t>(page)].substr(3, 10), Page(page));

    // Reopened: the panels show what was read, and the pages go on where they stopped.
    const int next = g_portStatisticsPage;
    // The controller's counters change while the dialog is closed. The reopened dialog must still
    // show 100, since its panels are filled from g_portStatistics before the first tick has read
    // anything.
    Device().PortStatistics().com1 = {1, 1, 0};
    desktop.When(IDD_COMM_STATUS_EXPANDED)
        .Do([](CDialog& d) {
            EXPECT_EQ(TextOf(d, IDC_STATS_COM1), "Total:\t\t100\nRxOK:\t\t90\nRxErr:\t\t10");
        })
        .After(300)
        .Escape();
    CCommSatusExpanded again;
    again.DoModal();
    // The frames of both openings are in one list, so the index reads.size() picks the first
    // request of the second opening. It must ask for the page that was due when the first dialog
    // closed.
    EXPECT_EQ(FramesOf("1E79").at(reads.size()).substr(3, 10), Page(next));
}

// Page 2 is read at about 250 ms and Clear is pressed at 300. The following request, for page 3,
// carries address 100, which is 0064 in the frame, and makes the controller clear. Page 0 after
// that brings the zeros into the COM1 panel.
TEST_F(Statistics, ClearAsksTheControllerAndZeroesThePcCounters) {
    g_portStatisticsPage = 2;
    // The PC's own counters start at values other than zero. The script checks them right after
    // the press, before the next request goes out, so they have to be cleared by the button
    // itself.
    g_commStats = CommStats{7, 6, 1, 0, 0};
    desktop.When(IDD_COMM_STATUS_EXPANDED)
        .After(300)
        .Click(IDC_STATS_CLEAR)
        .Do([](CDialog&) { EXPECT_EQ(g_commStats.transactions, 0); })
        .After(1600)
        .Do([](CDialog& d) { EXPECT_EQ(TextOf(d, IDC_STATS_COM1), "Total:\t\t0\nRxOK:\t\t0\nRxErr:\t\t0"); })
        .Escape();
    CCommSatusExpanded dialog;
    dialog.DoModal();
    const std::vector<std::string> reads = FramesOf("1E79");
    ASSERT_GE(reads.size(), 3u);
    EXPECT_EQ(reads[0].substr(3, 10), Page(2));
    EXPECT_EQ(reads[1].substr(3, 10), Page(3, 100)) << "whatever the page, the next request clears";
    EXPECT_EQ(reads[2].substr(3, 10), Page(0));
}

// There is no script, so the dialog must close by itself, and it gives up at the first failed
// request without trying again.
TEST_F(Statistics, AFailedReadClosesTheDialog) {
    FailCommand("1E79");
    CCommSatusExpanded dialog;
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(FramesOf("1E79").size(), 1u);
}

// Counts of 0 and 101 lie just outside the limits and bring up the two messages. The count of 3 is
// then run with and without the acknowledge box, and Init comes last.
TEST_F(Statistics, ChangeOfStateTestAndInit) {
    // Virtual milliseconds. It has to outlast the three frames of one loop; a step that became due
    // earlier would run in the middle of it.
    constexpr int kLoopDone = 5000;
    desktop.When(IDD_COMM_STATUS_EXPANDED)
        .SetText(IDC_STATS_COS_COUNT, "0")
        .Click(IDC_STATS_COS_TEST)
        .SetText(IDC_STATS_COS_COUNT, "101")
        .Click(IDC_STATS_COS_TEST)
        .SetText(IDC_STATS_COS_COUNT, "3")
        .Check(IDC_STATS_COS_ACK)
        .Click(IDC_STATS_COS_TEST)
        .After(kLoopDone) // the loop takes one pending message per frame: the next actions wait for it
        .Do([](CDialog& d) { EXPECT_EQ(TextOf(d, IDC_STATS_COS_RESULT), "# 3\nMSG: >aa05cc\r\nACK: A\r"); })
        .Check(IDC_STATS_COS_ACK, false)
        .Click(IDC_STATS_COS_TEST)
        .After(kLoopDone)
        .Check(IDC_STATS_COS_ALL)
        .Click(IDC_STATS_COS_INIT)
        .Do([](CDialog& d) {
            // The panel shows the template as text, with aa and cc still in the places of address
            // and checksum, and not the finished frame that went over the line.
            EXPECT_EQ(TextOf(d, IDC_STATS_COS_RESULT), "INIT\nMSG: >aa1E7A010000cc\r\nACK: A\r");
        })
        .Escape();
    desktop.AnswerMessageBox(IDOK, "between 1 and 100");
    desktop.AnswerMessageBox(IDOK, "between 1 and 100");
    CCommSatusExpanded dialog;
    dialog.DoModal();
    // With the acknowledge box ticked the loop sends 05, without it 04. Both loops add to the same
    // counter, so it ends at 3 + 3 = 6, and the two refused counts add nothing.
    EXPECT_EQ(FramesOf("05").size(), 3u);
    EXPECT_EQ(FramesOf("04").size(), 3u);
    EXPECT_EQ(g_cosTestCount, 6);
    EXPECT_EQ(Device().CosInits(), 1);
    EXPECT_EQ(FramesOf("1E7A010000").size(), 1u);
}

// ---------------------------------------------------------------- calibration

class Calibration : public DeviceViews2 {
protected:
    // Built after the base class, so the scratch folder already exists, and destroyed before it.
    // Tests ask it which listing was opened in the viewer.
    TextViewerGuard viewer{folder.Path()};
};

TEST(CalibrationTables, InputTypesListHelpAndValueKind) {
    g_language = 1;
    // The padding is part of the entry: 15 blanks follow the 9 characters of the name and put the
    // remark at column 25.
    EXPECT_EQ(InputTypeEntry(0), "12bit_ADC" + std::string(15, ' ') + "// ADC 12-bits : 0 - 4095");
    EXPECT_EQ(InputTypeEntry(10), W("THERMOCOUPLE_J_°C\t\t// Thermocouple type J, 51.7 uV/°C x191 amp"));
    EXPECT_EQ(InputTypeEntry(17), W("NTC_20K_TSAPA20x_12V_°C // NTC Greystone  20K Ohms @ 25°C in °C"));
    // The abbreviations checked here are ten characters wide once W() has made the degree sign a
    // single byte, which keeps the columns of the listing aligned. Codes 24 and -1 have no entry
    // and get a text of the same width.
    EXPECT_EQ(ListingAbbreviation(1), W("Ni  1K °C "));
    EXPECT_EQ(ListingAbbreviation(23), "NTC B 5VPU");
    EXPECT_EQ(ListingAbbreviation(24), "Uknown ?  ");
    EXPECT_EQ(ListingAbbreviation(-1), "Uknown ?  ");
    // Voltage, current and similar types with codes 4, 5, 9 and 13 scale the reading, and the
    // codes sampled in the next loop shift it. Code 24, which has no entry, falls under offset.
    for (int code : {4, 5, 9, 13})
        EXPECT_EQ(ValueLabel(code), "The value is a multiplier (X)") << code;
    for (int code : {0, 1, 12, 20, 24})
        EXPECT_EQ(ValueLabel(code), "The value is an offset (+/-)") << code;
    // Help texts are put together from shared sentences: the joins must give the texts exactly.
    EXPECT_EQ(InputTypeHelp(1),
              W("Temperature Sensor 1000 Ohms \n@ 21 °C Nickel. \nThe DIP-SW must be ON. \nThe "
                "offset value is added or subtracted from the read value."));
    EXPECT_EQ(InputTypeHelp(11),
              W("Thermocouple type K, 40.6 uV / ° C \nUse x191 amplifier. \nThe DIP-SW must be "
                "OFF. \nThe offset value is added or subtracted from the read value."));
    EXPECT_EQ(InputTypeHelp(16),
              W("NTC 10K Ohms Type-III @ 25 ° C (in °F) Type III \nConnect one side of the sensor "
                "to +12 vdc \nThe DIP-SW must be OFF. \nThe offset value is added or subtracted "
                "to the value."));
    EXPECT_EQ(InputTypeHelp(21),
              "NTC use curve A settings PU-5V\nConnect one side of the sensor to 0V\nThe DIP-SW "
              "must be ON. \nThe offset value is added or subtracted to the value.");
    EXPECT_EQ(InputTypeHelp(24), "ERROR, analog input without specific type");
}

TEST(CalibrationTables, TheCtCalculatorsLines) {
    // 100 A to 100 mA is a ratio of 1000:1. Across 100 ohms, 0.1 A drops 10 V and gives 1.00 W,
    // and the multiplier is 100 A / 10 V = 10.
    EXPECT_EQ(CtCalculatorText(100, 100),
              "Multiplier= \t[10.00]\nResistor= \t100.0 ohms\n\t@1.00 Watts 1%\n"
              "Prim.:Sec. ratio=\t1000:1\nMax vDrop=\t10.00 Volts\nMax sec.=\t100.00 mA");
    // 200 A to 250 mA is 800:1. Across 15 ohms, 0.25 A drops 3.75 V, the power is 3.75 * 0.25 =
    // 0.9375, shown as 0.94 W, and the multiplier is 200 / 3.75 = 53.33.
    EXPECT_EQ(CtCalculatorText(200, 250),
              "Multiplier= \t[53.33]\nResistor= \t15.0 ohms\n\t@0.94 Watts 1%\n"
              "Prim.:Sec. ratio=\t800:1\nMax vDrop=\t3.75 Volts\nMax sec.=\t250.00 mA");
    EXPECT_TRUE(CtCalculatorText(600, 500).find("Resistor= \t3.9 ohms") != std::string::npos);
    // 101 mA is just past the 100 mA that still gets 100 ohms above, and the resistor falls to 15.
    // The next four lines stand one unit outside each limit.
    EXPECT_TRUE(CtCalculatorText(5, 101).find("Resistor= \t15.0 ohms") != std::string::npos);
    EXPECT_EQ(CtCalculatorText(4, 100), " Primary CT current must be:\n\n5 <= Amperes <= 600 )");
    EXPECT_EQ(CtCalculatorText(601, 100), " Primary CT current must be:\n\n5 <= Amperes <= 600 )");
    EXPECT_EQ(CtCalculatorText(100, 19), " Secondary CT current must be:\n\n20 <= mA. <= 500 )");
    EXPECT_EQ(CtCalculatorText(100, 501), " Secondary CT current must be:\n\n20 <= mA. <= 500 )");
}

TEST(CalibrationTables, SectionRecordsAndNtcConstantsAsStored) {
    // Lines may arrive with or without their line ends. A record is refused as a whole if either
    // line is bad, so a valid type does not get through with an unusable value.
    ASSERT_TRUE(CalibRecordFromLines("4\r\n", "2.500000\r\n"));
    EXPECT_EQ(CalibRecordFromLines("4\r\n", "2.500000\r\n")->type, 4);
    EXPECT_FLOAT_EQ(CalibRecordFromLines("23", "-9999")->value, -9999.0f);
    EXPECT_FALSE(CalibRecordFromLines("24", "0")) << "no listed type";
    EXPECT_FALSE(CalibRecordFromLines("-1", "0"));
    EXPECT_FALSE(CalibRecordFromLines("1", "10000")) << "outside the value field's range";
    EXPECT_FALSE(CalibRecordFromLines("", "1"));
    EXPECT_FALSE(CalibRecordFromLines("1", "nan"));

    // Data byte 0 is the reference input; the constants follow, least significant byte first.
    const std::string reply = "A03"
                              "0000803F"
                              "000000C0"
                              "0000C07F"
                              "CC";
    // The offset 1 skips the reference byte 03. The next four bytes 00 00 80 3F are 3F800000 or
    // 1.0, 00 00 00 C0 are -2.0, and 00 00 C0 7F are a NaN, which decoding passes on for
    // NtcConstantValid to refuse.
    const std::array<float, 3> curve = DecodeNtcCurve(reply, 1);
    EXPECT_FLOAT_EQ(curve[0], 1.0f);
    EXPECT_FLOAT_EQ(curve[1], -2.0f);
    EXPECT_TRUE(std::isnan(curve[2]));
    // Zero is still valid, while the smallest step below it and a NaN are not. The repair on
    // opening the dialog rests on this distinction.
    EXPECT_TRUE(NtcConstantValid(0.0f));
    EXPECT_TRUE(NtcConstantValid(1.0f));
    EXPECT_FALSE(NtcConstantValid(-1e-9f));
    EXPECT_FALSE(NtcConstantValid(std::nanf("")));
}

// Reads five inputs with different types through the dialog, checks the value, type, label and
// help shown for each, then changes the last one and checks the frames that carry the change.
TEST_F(Calibration, ReadAndWriteEachKindOfInputType) {
    struct Case {
        int input;
        int type;
        float value;
        const char* shownValue;
        const char* label;
        const char* helpStart;
    };
    const Case cases[] = {
        {1, 0, 0.0f, "0", "The value is an offset (+/-)", "Displays the value of the 12-bit"},
        {2, 1, -1.25f, "-1.25", "The value is an offset (+/-)", "Temperature Sensor 1000 Ohms \n@ 21"},
        {7, 4, 20.0f, "20", "The value is a multiplier (X)", "Voltage input 0 to 15 vdc."},
        {12, 13, 10.0f, "10", "The value is a multiplier (X)", "Current transformer with 1000: 1"},
        {40, 22, 0.5f, "0.5", "The value is an offset (+/-)", "NTC use curve B settings 12V"},
    };
    for (const Case& c : cases)
        SetInput(c.input, c.type, c.value);
    Device().SetEeprom(kEepromIntegrationTime, 25);

    // The script is kept in a variable so the loop can add steps to it. The steps run inside
    // DoModal, after the loop has ended, and each holds its own copy of its case.
    auto script = desktop.When(IDD_CALIB_AI);
    script.Do([](CDialog& d) {
        EXPECT_EQ(TextOf(d, IDC_CALIB_INTEGRATION), "25");
        EXPECT_EQ(TextOf(d, IDC_CALIB_INTEGRATION_TEXT), "(x 200 ms.) Integration time 5.0 sec.");
    });
    for (const Case& c : cases) {
        script.SetText(IDC_CALIB_INPUT, std::to_string(c.input)).Click(IDC_CALIB_READ).Do([c](CDialog& d) {
            EXPECT_EQ(TextOf(d, IDC_CALIB_VALUE), c.shownValue) << c.input;
            EXPECT_EQ(dynamic_cast<CComboBox*>(d.GetDlgItem(IDC_CALIB_TYPE))->GetCurSel(), c.type) << c.input;
            EXPECT_EQ(TextOf(d, IDC_CALIB_VALUE_LABEL), c.label) << c.input;
            EXPECT_TRUE(TextOf(d, IDC_CALIB_HELP).starts_with(c.helpStart)) << c.input;
        });
    }
    // AI-40 becomes a 4-20 mA input with a multiplier of 25.
    script.Select(IDC_CALIB_TYPE, 5).SetText(IDC_CALIB_VALUE, "25").Click(IDC_CALIB_SAVE_CHANGES).Escape();
    CCalibAI dialog;
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);

    // The last case left 40 in the input field, so Save changes applies to AI-40 although the
    // script does not name it again.
    EXPECT_EQ(TypeOf(40), 5);
    EXPECT_FLOAT_EQ(ValueOf(40), 25.0f);
    const std::vector<std::string> typeWrites = FramesOf(Format("26%02X", CalibTypeObject(40)));
    const std::vector<std::string> valueWrites = FramesOf(Format("25%02X", CalibValueObject(40)));
    ASSERT_EQ(typeWrites.size(), 1u);
    ASSERT_EQ(valueWrites.size(), 1u);
    // 26 writes an ADI object, 8B is the object holding AI-40's type, and 0005 is the new type.
    // Finished replaces cc with the checksum.
    EXPECT_EQ(typeWrites[0], Finished(">FF268B0005cc\r"));
    // The last byte, 19 hex, is the 25 read when the dialog opened. It is written back with the
    // input even though the script did not touch that field.
    EXPECT_EQ(FramesOf("2E6B00001419").size(), 1u) << "the integration time goes with Save changes";
}

// An arrow first writes the input on show, then moves and reads. At AI-1 and AI-40 there is
// nowhere to go, but the write still takes place.
TEST_F(Calibration, ArrowsWriteTheInputAndStopAtBothEnds) {
    SetInput(1, 3, 0.5f);
    SetInput(2, 6, -2.0f);
    desktop.When(IDD_CALIB_AI)
        .SetText(IDC_CALIB_VALUE, "1.5")
        .Click(IDC_CALIB_PREVIOUS) // at AI-1: writes it and reads it again
        .Do([](CDialog& d) { EXPECT_EQ(TextOf(d, IDC_CALIB_INPUT), "1"); })
        .Click(IDC_CALIB_NEXT)
        .Do([](CDialog& d) {
            EXPECT_EQ(TextOf(d, IDC_CALIB_INPUT), "2");
            EXPECT_EQ(TextOf(d, IDC_CALIB_VALUE), "-2");
            EXPECT_TRUE(d.GetDlgItem(IDC_CALIB_NEXT)->IsWindowEnabled());
        })
        .SetText(IDC_CALIB_INPUT, "40")
        .Click(IDC_CALIB_NEXT)
        .Do([](CDialog& d) { EXPECT_EQ(TextOf(d, IDC_CALIB_INPUT), "40"); })
        .Escape();
    CCalibAI dialog;
    dialog.DoModal();
    // The 1.5 typed over the stored 0.5 got there through the arrow press. The test does not press
    // Save changes.
    EXPECT_FLOAT_EQ(ValueOf(1), 1.5f);
    EXPECT_EQ(FramesOf(Format("25%02X", CalibValueObject(1))).size(), 2u) << "both presses at AI-1 write it";
    EXPECT_EQ(FramesOf(Format("25%02X", CalibValueObject(40))).size(), 1u);
}

// Choosing a preset for curve A alone still writes curve B and the reference, since the whole set
// goes out from the fields as displayed.
TEST_F(Calibration, ChoosingAnNtcPresetWritesBothCurvesAndTheReferenceAsShown) {
    Device().SetEeprom(kEepromNtcReference, 3);
    desktop.When(IDD_CALIB_AI)
        .Do([](CDialog& d) {
            EXPECT_EQ(TextOf(d, IDC_CALIB_NTC_A_FIRST), "0.00102963")
                << "curve A as the board left the factory";
            EXPECT_EQ(dynamic_cast<CComboBox*>(d.GetDlgItem(IDC_CALIB_NTC_REFERENCE))->GetCurSel(), 3);
            EXPECT_FALSE(d.GetDlgItem(IDC_CALIB_1K_VALUE)->IsWindowVisible())
                << "no 1 kOhm constant from 3.08";
        })
        .Select(IDC_CALIB_NTC_TYPE_A, 3) // "20K - Dwyer"
        .Escape();
    CCalibAI dialog;
    dialog.DoModal();

    const std::vector<WriteRecord> writes = WritesOf(WriteKind::TableWrite, kTableExtMemory);
    ASSERT_EQ(writes.size(), 7u) << "six constants and the reference";
    // Three floats of four bytes each from 32460 for curve A, and three from 32472 for curve B.
    // The reference is a single byte at 32459, in front of the curves, but is written last.
    const int addresses[7] = {32460, 32464, 32468, 32472, 32476, 32480, 32459};
    for (std::size_t i = 0; i < 7; ++i) {
        EXPECT_EQ(writes[i].address, addresses[i]);
        EXPECT_EQ(writes[i].data.size(), i < 6 ? 4u : 1u);
    }
    const NtcType& dwyer = NtcTypeInfo(3);
    const NtcType& typeII = NtcTypeInfo(kDefaultCurveB);
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(EepromFloat(kEepromNtcCurveA + 4 * k),
                  SixDigits(dwyer.constants[static_cast<std::size_t>(k)]));
        EXPECT_EQ(EepromFloat(kEepromNtcCurveB + 4 * k),
                  SixDigits(typeII.constants[static_cast<std::size_t>(k)]));
    }
    EXPECT_EQ(Device().Eeprom(kEepromNtcReference), 3);
    const std::vector<std::string> checks = FramesOf("F");
    EXPECT_EQ(checks.size(), 3u) << "two while reading the constants, one before writing them";
}

// Two bad constants and a bad reference are planted among good ones. The repair must replace the
// bad ones, tell the user once, and bring the valid constants through unchanged.
TEST_F(Calibration, ConstantsOutOfRangeAreRepairedWithTheDefaultCurves) {
    SetEepromFloat(kEepromNtcCurveA + 4, -0.5f);         // curve A's B
    SetEepromFloat(kEepromNtcCurveB + 8, std::nanf("")); // curve B's C
    SetEepromFloat(kEepromNtcCurveB, 0.0011f);           // a valid constant of its own
    Device().SetEeprom(kEepromNtcReference, 12);         // no such input: none
    desktop.AnswerMessageBox(IDOK, "NTC constants had errors, initializing with default values.");
    desktop.When(IDD_CALIB_AI)
        .Do([](CDialog& d) {
            EXPECT_EQ(dynamic_cast<CComboBox*>(d.GetDlgItem(IDC_CALIB_NTC_TYPE_A))->GetCurSel(), 0);
            EXPECT_EQ(dynamic_cast<CComboBox*>(d.GetDlgItem(IDC_CALIB_NTC_TYPE_B))->GetCurSel(), 1);
        })
        .Escape();
    CCalibAI dialog;
    dialog.DoModal();
    const NtcType& typeIII = NtcTypeInfo(kDefaultCurveA);
    const NtcType& typeII = NtcTypeInfo(kDefaultCurveB);
    EXPECT_EQ(EepromFloat(kEepromNtcCurveA + 4), SixDigits(typeIII.constants[1]));
    EXPECT_EQ(EepromFloat(kEepromNtcCurveB + 8), SixDigits(typeII.constants[2]));
    EXPECT_EQ(EepromFloat(kEepromNtcCurveB), 0.0011f) << "a valid constant stays";
    EXPECT_EQ(EepromFloat(kEepromNtcCurveA), SixDigits(typeIII.constants[0]));
    // 12 is not an input the reference can name, so it is repaired to 0, the entry for none.
    EXPECT_EQ(Device().Eeprom(kEepromNtcReference), 0);
    // The console names the steps in order: three identity checks, six constants, then the
    // reference. The six constants are all sent although two were bad; the valid ones go back with
    // the value they had.
    EXPECT_NE(
        desktop.Console().find("SelfID_1 SelfID_2 SelfID_3 NTC_writeNTC_1 NTC_writeNTC_2 NTC_writeNTC_3 "
                               "NTC_writeNTC_4 NTC_writeNTC_5 NTC_writeNTC_6 NTC_writeNTC_F "),
        std::string::npos)
        << desktop.Console();
}

// A project save never writes to the controller, and constants that could not be
// read are neither judged nor written.
TEST_F(Calibration, NoRepairDuringAProjectSaveOrAfterAFailedRead) {
    // A recognisable value that is neither of the default constants. It must still be there after
    // both halves of the test, so either half writing curve A would show.
    SetEepromFloat(kEepromNtcCurveA, 2.0f);
    Transfer(false);
    g_createDocumentation = 0;
    {
        CCalibAI save;
        save.DoModal();
    }
    EXPECT_TRUE(WritesOf(WriteKind::TableWrite, kTableExtMemory).empty());
    EXPECT_EQ(EepromFloat(kEepromNtcCurveA), 2.0f);
    EXPECT_FALSE(Read("CALIB_AI.INI").empty());

    // Transfer sets the direction back to saving, and clearing the active flag afterwards makes
    // the second dialog an ordinary one that the script can work.
    Transfer(false);
    g_projectTransferActive = 0;
    // 7ECB hex is 32459, the address of the reference. Matching this start of the command fails
    // the read of the reference and curve A, while curve B is still read.
    FailCommand("1E6B007ECB"); // the reference and curve A
    desktop.When(IDD_CALIB_AI)
        .Do([](CDialog& d) {
            EXPECT_EQ(TextOf(d, IDC_CALIB_NTC_A_FIRST), "");
            EXPECT_EQ(dynamic_cast<CComboBox*>(d.GetDlgItem(IDC_CALIB_NTC_REFERENCE))->GetCurSel(), -1);
        })
        .Click(IDC_CALIB_NTC_WRITE) // nothing known, nothing written
        .Select(IDC_CALIB_NTC_TYPE_B, 2)
        .Escape();
    CCalibAI dialog;
    dialog.DoModal();
    const std::vector<WriteRecord> writes = WritesOf(WriteKind::TableWrite, kTableExtMemory);
    // The write button found the reference and curve A unknown and sent nothing. Choosing a preset
    // for B then writes three constants, where the same choice with everything known writes seven.
    ASSERT_EQ(writes.size(), 3u) << "only the curve the user chose";
    EXPECT_EQ(writes[0].address, kEepromNtcCurveB);
    EXPECT_EQ(EepromFloat(kEepromNtcCurveB + 4), SixDigits(NtcTypeInfo(2).constants[1]));
    EXPECT_EQ(EepromFloat(kEepromNtcCurveA), 2.0f);
}

// Inputs with a listed type, an unlisted type and the last number are set, and the rest stay at
// zero. The section file is compared in full, because a restore depends on its exact line layout.
TEST_F(Calibration, SaveToDiskWritesTheSectionFileByteForByteAndTheListing) {
    SetInput(1, 1, -1.25f);
    SetInput(2, 4, 20.0f);
    SetInput(3, 30, 7.0f); // a code the controller may hold but the list does not
    SetInput(40, 23, 0.5f);
    g_controllerModelText = "TQ8-RZ";
    Transfer(false);
    g_createDocumentation = 1;
    CCalibAI save;
    EXPECT_EQ(save.DoModal(), IDCANCEL);

    // A header, three lines per input and a closing [FIN], with Windows line ends. Numbers are
    // padded to three digits and values have six decimals. Type 30 goes into the file as the
    // number it is.
    std::string expected = "[INICIO CALIB_AI]\r\n";
    for (int n = 1; n <= 40; ++n) {
        const int type = n == 1 ? 1 : n == 2 ? 4 : n == 3 ? 30 : n == 40 ? 23 : 0;
        const char* value = n == 1    ? "-1.250000"
                            : n == 2  ? "20.000000"
                            : n == 3  ? "7.000000"
                            : n == 40 ? "0.500000"
                                      : "0.000000";
        expected += Format("[CALIB_AI %03d]\r\n%d\r\n%s\r\n", n, type, value);
    }
    expected += "[FIN]\r\n";
    EXPECT_EQ(Read("CALIB_AI.INI"), expected);
    ASSERT_EQ(g_sectionTransfers.size(), 1u);
    EXPECT_TRUE(g_sectionTransfers[0].ok);

    // The frame line of the listing is 53 characters. The listing shows the same data in readable
    // form, so type 30 appears there as unknown while its value is kept.
    const std::string rule(53, '=');
    const std::string listing = Read("CALIB_AI.TXT");
    EXPECT_TRUE(listing.starts_with(
        rule + "\r\n  Controller name:    [TQ8-RZ]\r\n  Controller address: [USB]\r\n" + rule + "\r\n\r\n" +
        rule + "\r\n  [CALIBRATION DATA FOR ANALOG INPUTS 1-40]\r\n" + rule +
        "\r\n\r\n   #    \tType        \tK offset / multiplier\r\n"
        "======  \t========   \t===============================\r\n"
        "[AI-001]\t" +
        W("Ni  1K °C ") +
        "\t-1.250000\r\n"
        "[AI-002]\t0-10 vdc  \t20.000000\r\n"
        "[AI-003]\tUknown ?  \t7.000000\r\n"))
        << listing;
    EXPECT_TRUE(listing.ends_with("[AI-040]\tNTC B 5VPU\t0.500000\r\n")) << listing;
    EXPECT_EQ(viewer.Opened(), ProjectFile("CALIB_AI.TXT"));
}

// The refused read is the one for AI-6's type. The save goes on with the other inputs and tells
// the user which one is missing.
TEST_F(Calibration, AnInputThatCannotBeReadIsSavedWithoutValues) {
    SetInput(7, 5, 25.0f);
    FailCommand(Format("16%02X", CalibTypeObject(6)));
    Transfer(false);
    g_createDocumentation = 0;
    desktop.AnswerMessageBox(IDOK, "CALIB_AI 006");
    CCalibAI save;
    save.DoModal();
    const std::string file = Read("CALIB_AI.INI");
    // The record keeps its two lines, left empty, so the file still has three lines per input and
    // AI-7 follows in its place. An empty line is refused on restore, so no made-up value reaches
    // the controller.
    EXPECT_NE(file.find("[CALIB_AI 006]\r\n\r\n\r\n[CALIB_AI 007]\r\n5\r\n25.000000\r\n"), std::string::npos)
        << file;
    // The file was written, yet the section counts as failed because one input is missing from it.
    EXPECT_FALSE(g_sectionTransfers.at(0).ok);
}

TEST_F(Calibration, RestoreWritesEachRecordTheIntegrationTimeOnceAndStopsAtFin) {
    Device().SetEeprom(kEepromIntegrationTime, 50);
    // Record 2 has an unlisted type and record 4 stands behind [FIN]. The header is not the one a
    // save writes, and the restore still accepts the file.
    Write("CALIB_AI.INI", "[ANY HEADER]\r\n"
                          "[CALIB_AI 001]\r\n13\r\n12.500000\r\n"
                          "[CALIB_AI 002]\r\n99\r\n1.000000\r\n"
                          "[CALIB_AI 003]\r\n20\r\n-0.750000\r\n"
                          "[FIN]\r\n"
                          "[CALIB_AI 004]\r\n4\r\n1.000000\r\n");
    SetInput(2, 1, 3.0f);
    SetInput(4, 0, 0.0f);
    CommandLine();
    Transfer(true);
    desktop.AnswerMessageBox(IDOK, "CALIB_AI 002 (line 7)");
    CCalibAI restore;
    restore.DoModal();

    EXPECT_EQ(TypeOf(1), 13);
    EXPECT_FLOAT_EQ(ValueOf(1), 12.5f);
    EXPECT_EQ(TypeOf(2), 1) << "a record with no listed type is not written";
    EXPECT_FLOAT_EQ(ValueOf(2), 3.0f);
    EXPECT_EQ(TypeOf(3), 20);
    EXPECT_FLOAT_EQ(ValueOf(3), -0.75f);
    EXPECT_EQ(TypeOf(4), 0) << "nothing after [FIN]";
    // The value 50 was in the controller before the restore and is not part of the file. Writing
    // it once leaves it unchanged.
    EXPECT_EQ(FramesOf("2E6B0000").size(), 1u) << "the integration time once, not once per input";
    EXPECT_EQ(Device().Eeprom(kEepromIntegrationTime), 50);
    std::string console = desktop.Console();
    std::erase(console, ','); // one after each transaction of a command-line run
    EXPECT_NE(console.find("....done\n"), std::string::npos) << console;
    EXPECT_NE(desktop.Console().find("\n=>Loading analog input calibration...\n"), std::string::npos);
    EXPECT_FALSE(g_sectionTransfers.at(0).ok);
}

// 300 digits must count as one line, whatever the reader can hold. If the remainder were taken as
// a further line, the value of record 2 and everything in record 3 would shift by one.
TEST_F(Calibration, ALineLongerThanTheReaderTakesIsRefusedAndTheRecordsAfterItKeepTheirPlaces) {
    Write("CALIB_AI.INI", "[INICIO CALIB_AI]\r\n"
                          "[CALIB_AI 001]\r\n13\r\n12.500000\r\n"
                          "[CALIB_AI 002]\r\n" + std::string(300, '9') + "\r\n1.000000\r\n"
                          "[CALIB_AI 003]\r\n20\r\n-0.750000\r\n"
                          "[FIN]\r\n");
    SetInput(2, 1, 3.0f);
    Transfer(true);
    desktop.AnswerMessageBox(IDOK, "CALIB_AI 002 (line 7)");
    CCalibAI restore;
    restore.DoModal();
    EXPECT_EQ(TypeOf(1), 13);
    // The value line of record 2 is fine by itself, but without a usable type neither object is
    // written, so AI-2 keeps type 1 and 3.0.
    EXPECT_EQ(TypeOf(2), 1) << "nothing written for the refused record";
    EXPECT_FLOAT_EQ(ValueOf(2), 3.0f);
    EXPECT_EQ(TypeOf(3), 20);
    EXPECT_FLOAT_EQ(ValueOf(3), -0.75f);
    EXPECT_FALSE(g_sectionTransfers.at(0).ok);
}

// Three presses meet three answers: saving is refused, restoring is refused once and then
// accepted. The long wait before Escape lets the restore finish, as Exit would stop it half way.
TEST_F(Calibration, TheFileOperationsAskFirstOutsideAProject) {
    Write("CALIB_AI.INI", "[INICIO CALIB_AI]\r\n[CALIB_AI 001]\r\n2\r\n1.000000\r\n[FIN]\r\n");
    desktop.When(IDD_CALIB_AI)
        .Click(IDC_CALIB_SAVE_TO_DISK)
        .Click(IDC_CALIB_RESTORE_FROM_DISK)
        .Click(IDC_CALIB_RESTORE_FROM_DISK)
        .After(kAfterWork)
        .Escape();
    desktop.AnswerMessageBox(IDNO, "Overwrite existing file ?");
    desktop.AnswerMessageBox(IDNO, "Do you want to replace with data from disk ?");
    desktop.AnswerMessageBox(IDYES, "Do you want to replace with data from disk ?");
    CCalibAI dialog;
    dialog.DoModal();
    EXPECT_EQ(TypeOf(1), 2);
    EXPECT_TRUE(
        Read("CALIB_AI.INI").starts_with("[INICIO CALIB_AI]\r\n[CALIB_AI 001]\r\n2\r\n1.000000\r\n[FIN]"))
        << "kept: the overwrite was refused";
}

// Takes the calibration through the project dialog in both directions, first by script and then as
// a command-line run. The file written by the first half is what the second half reads.
TEST_F(Calibration, AProjectSaveAndAProjectRestoreCarryTheCalibration) {
    CurrentFolderGuard here(folder.Path());
    std::filesystem::create_directories(JoinPath(link.HelvaneFolder(), "TQ8"));
    // The stored project path points at the scratch folder, ending in a slash as g_ProyectoTq8
    // does, so the project dialog works on the test's own files.
    PutFileBytes(JoinPath(link.HelvaneFolder(), "TQ8/project.TQ8"), folder.Path() + "/\n");
    SetInput(5, 12, 1.5f);
    SetInput(6, 9, 25.0f);

    // Clears the whole selection and ticks one box, so the other sections of a project take no
    // part and need no answers here.
    desktop.When(IDD_PCSAVE).Click(IDC_PCSAVE_NONE).Check(1359).Click(IDC_PCSAVE_SAVE_TO_DISK);
    desktop.AnswerMessageBox(IDOK, folder.Path());
    desktop.AnswerMessageBox(IDYES, "ATTENTION!");
    desktop.AnswerMessageBox(IDOK, "The selected items were backed up to the PC drive.");
    {
        CPCsave save;
        save.DoModal();
        EXPECT_TRUE(save.Outcome().Complete());
    }
    const std::string saved = Read("CALIB_AI.INI");
    EXPECT_NE(saved.find("[CALIB_AI 005]\r\n12\r\n1.500000\r\n[CALIB_AI 006]\r\n9\r\n25.000000\r\n"),
              std::string::npos)
        << saved;
    EXPECT_EQ(viewer.Opened(), ProjectFile("CALIB_AI.TXT")) << "documentation is on by default";
    EXPECT_TRUE(WritesOf(WriteKind::Write, kObjADF).empty()) << "a save writes nothing to the controller";

    // The controller loses its calibration; a command-line restore brings it back.
    SetInput(5, 0, 0.0f);
    // The values are wiped in the model between the two halves. Without that, the checks at the
    // end would pass even if the restore wrote nothing.
    SetInput(6, 0, 0.0f);
    CommandLine();
    // With the batch flags set the project dialog runs without scripted presses and without
    // questions, so no further answers are queued.
    g_batchRunActive = 1;
    g_batchSaveAction = 4;
    {
        CPCsave restore;
        restore.DoModal();
        EXPECT_TRUE(restore.Outcome().Complete());
    }
    EXPECT_EQ(TypeOf(5), 12);
    EXPECT_FLOAT_EQ(ValueOf(5), 1.5f);
    EXPECT_EQ(TypeOf(6), 9);
    EXPECT_FLOAT_EQ(ValueOf(6), 25.0f);
    // The file has a record for each of the 40 inputs, and each type is written, including the
    // inputs that were at zero.
    EXPECT_EQ(WritesOf(WriteKind::Write, kObjADI).size(), 40u);
}

class OldFirmwareCalibration : public DeviceViews2 {
protected:
    // Both version values are set to 2.79, on the line and in the program. The base constructor
    // has just put 3.20 into g_firmwareVersion, so the assignment has to come after it, in this
    // body.
    OldFirmwareCalibration() : DeviceViews2(WithFirmware(2790)) { g_firmwareVersion = 2.79f; }
};

// Below 3.08 the NTC presets are disabled and the 1 kOhm constant is offered instead. Choosing a
// newer type brings up the version dialog, but the choice and its help text remain, and Save
// changes writes it.
TEST_F(OldFirmwareCalibration, NewTypesMeetTheGateAndTheOneKiloOhmConstantIsKept) {
    SetInput(1, 2, 0.0f);
    desktop.When(IDD_CALIB_AI)
        .Do([](CDialog& d) {
            EXPECT_TRUE(d.GetDlgItem(IDC_CALIB_1K_VALUE)->IsWindowVisible());
            EXPECT_EQ(TextOf(d, IDC_CALIB_1K_VALUE), "975");
            EXPECT_FALSE(d.GetDlgItem(IDC_CALIB_NTC_TYPE_A)->IsWindowEnabled());
        })
        .Select(IDC_CALIB_TYPE, 19)
        .When(IDD_VERSION_ID)
        .Do([](CDialog& d) {
            EXPECT_EQ(
                TextOf(d, IDC_VERSION_TEXT),
                "Detected firmware version: 2.790\n\nVersion 3.080 or higher is required to access this "
                "feature.");
        })
        .Escape()
        .When(IDD_CALIB_AI)
        .Do([](CDialog& d) {
            EXPECT_TRUE(
                TextOf(d, IDC_CALIB_HELP).starts_with(W("Temperature Sensor 1000 Ohms \n@ 21 °C Silicone")))
                << "the help text stays";
        })
        .Click(IDC_CALIB_SAVE_CHANGES) // the chosen type is still written
        .SetText(IDC_CALIB_1K_VALUE, "1200")
        .Click(IDC_CALIB_1K_WRITE)
        .Click(IDC_CALIB_1K_DEFAULT)
        .Do([](CDialog& d) { EXPECT_EQ(TextOf(d, IDC_CALIB_1K_VALUE), "975"); })
        .SetText(IDC_CALIB_1K_VALUE, "1000.7")
        .Click(IDC_CALIB_1K_WRITE)
        .Escape();
    desktop.AnswerMessageBox(IDOK, "900 <= Calib <= 1100\nDefault = 975");
    CCalibAI dialog;
    dialog.DoModal();
    EXPECT_EQ(TypeOf(1), 19);
    // Exactly one write per byte shows that the refused 1200 was not sent and that the Default
    // button fills the field without writing.
    EXPECT_EQ(FramesOf("2E6B007E51"), (std::vector<std::string>{Finished(">aa2E6B007E51E8cc\r")}));
    EXPECT_EQ(FramesOf("2E6B007E52"), (std::vector<std::string>{Finished(">aa2E6B007E5203cc\r")}));
    // 1000.7 is cut to 1000, which is 03E8 hex. The low byte E8 goes to the first address and 03
    // to the next, so the sum is 232 + 256 * 3 = 1000.
    EXPECT_EQ(Device().Eeprom(kEepromResistorCalibration) +
                  256 * Device().Eeprom(kEepromResistorCalibration + 1),
              1000);
}

TEST_F(Calibration, IntegrationPresetsLiveValueAndTheCalculator) {
    // Points are numbered from 0, so index 2 is the AI-3 that the script selects below.
    Device().Point(kSimAI, 2).value = 21.5f;
    desktop.When(IDD_CALIB_AI)
        .Click(IDC_CALIB_PRESET_FIRST + 2) // "5 s."
        .Do([](CDialog& d) {
            EXPECT_EQ(TextOf(d, IDC_CALIB_INTEGRATION), "25");
            EXPECT_EQ(TextOf(d, IDC_CALIB_INTEGRATION_TEXT), "(x 200 ms.) Integration time 5.0 sec.");
        })
        .SetText(IDC_CALIB_INPUT, "3")
        .Click(IDC_CALIB_READ)
        .After(600)
        .Do([](CDialog& d) {
            EXPECT_EQ(TextOf(d, IDC_CALIB_STATUS), "Actual EA-3 = [21.500]");
            EXPECT_EQ(TextOf(d, IDC_CALIB_NAME), "[      ] <-- Analog input name") << "no label: four blanks";
        })
        .SetText(IDC_CALIB_CT_PRIMARY, "100")
        .SetText(IDC_CALIB_CT_SECONDARY, "100")
        .Click(IDC_CALIB_CT_CALCULATE)
        .Do([](CDialog& d) { EXPECT_EQ(TextOf(d, IDC_CALIB_CT_RESULT), CtCalculatorText(100, 100)); })
        .SetText(IDC_CALIB_CT_SECONDARY, "10")
        .Click(IDC_CALIB_CT_CALCULATE)
        .Do([](CDialog& d) {
            EXPECT_EQ(TextOf(d, IDC_CALIB_CT_RESULT), " Secondary CT current must be:\n\n20 <= mA. <= 500 )");
        })
        .Click(IDC_CALIB_INTEGRATION_HELP)
        .Escape();
    desktop.AnswerMessageBox(IDOK, "Each unit represents 200 milliseconds.");
    CCalibAI dialog;
    dialog.DoModal();
    // The script does not press Save changes, so the preset button itself has written the 25
    // units: 25 * 200 ms = 5 s.
    EXPECT_EQ(Device().Eeprom(kEepromIntegrationTime), 25);
    EXPECT_TRUE(desktop.MessageBoxes().back().type & MB_ICONINFORMATION);
}

// The fault is added by the script once the dialog is running, so opening it is not affected. The
// failed read costs one message and an OFFLINE status, and the polling goes on until a read
// succeeds again.
TEST_F(Calibration, AFailedLiveReadSaysSoAndTheNextTickReadsAgain) {
    desktop.When(IDD_CALIB_AI)
        .Do([this](CDialog&) { FailCommand("1100"); })
        .After(600)
        .Do([](CDialog& d) { EXPECT_EQ(TextOf(d, IDC_CALIB_STATUS), "Actual EA-1 = OFFLINE"); })
        .Do([this](CDialog&) { link.Site().With([](SimSite& site) { site.Faults().Clear(); }); })
        .After(1600)
        .Do([](CDialog& d) { EXPECT_EQ(TextOf(d, IDC_CALIB_STATUS), "Actual EA-1 = [0.000]"); })
        .Escape();
    desktop.AnswerMessageBox(IDOK, "Comm error, please retry! ");
    CCalibAI dialog;
    dialog.DoModal();
}

TEST_F(Calibration, TheFactoryTestSetsTheIntegrationTimeAndCloses) {
    struct Step {
        int step;
        int units;
        const char* message;
    };
    // Step 7 sets the integration time to 0 and step 700 puts it at 10 units. The dialog closes by
    // itself after its message, so no script is needed.
    for (const Step& s :
         {Step{7, 0, "Integration time auto set to ZERO"}, Step{700, 10, "auto restored to 10."}}) {
        // 33 is neither 0 nor 10, so both steps have to write to pass.
        Device().SetEeprom(kEepromIntegrationTime, 33);
        g_factoryTestMode = 1;
        g_factoryTestStep = s.step;
        desktop.AnswerMessageBox(IDOK, s.message);
        CCalibAI dialog;
        EXPECT_EQ(dialog.DoModal(), IDCANCEL);
        EXPECT_EQ(Device().Eeprom(kEepromIntegrationTime), s.units) << s.step;
    }
}

// ---------------------------------------------------------------- texts

TEST_F(DeviceViews2, CaptionsHelpTextsAndMessagesAreWindows1252InEveryLanguage) {
    std::vector<std::string> texts;
    auto collect = [&texts](int templateId) { return CollectDialogTexts(texts, templateId); };
    for (int language = 0; language < 6; ++language) {
        g_language = language;
        // Answers are queued before the dialog runs and used in the order of the presses. No to
        // the restart shows the question without sending the frame or ending the dialog.
        desktop.AnswerMessageBox(IDNO); // the restart question
        desktop.AnswerMessageBox(IDOK); // the bootloader help
        desktop.When(IDD_RESET).Do(collect(IDD_RESET)).Click(IDC_RESET_DEVICE).Click(IDC_RESET_HELP).Escape();
        CReset reset;
        reset.DoModal();

        desktop.When(IDD_COMM_STATUS_EXPANDED).Do(collect(IDD_COMM_STATUS_EXPANDED)).Escape();
        CCommSatusExpanded statistics;
        statistics.DoModal();

        desktop.AnswerMessageBox(IDOK); // the integration help
        desktop.AnswerMessageBox(IDOK); // the NTC help
        desktop.When(IDD_CALIB_AI)
            .Do(collect(IDD_CALIB_AI))
            .Click(IDC_CALIB_INTEGRATION_HELP)
            .Click(IDC_CALIB_NTC_HELP)
            .Escape();
        CCalibAI calibration;
        calibration.DoModal();
        // The range goes one step past the list at both ends, so the error texts for codes without
        // an entry are examined as well.
        for (int code = -1; code <= kInputTypeCount; ++code) {
            texts.push_back(InputTypeHelp(code));
            texts.push_back(ValueLabel(code));
        }
    }
    // Four messages per language, two from the restart dialog and two from the calibration, times
    // six languages. A smaller number would mean that some message was not examined.
    EXPECT_EQ(desktop.MessageBoxes().size(), 24u);
    for (const MessageBoxRecord& box : desktop.MessageBoxes())
        texts.push_back(box.text);
    // These texts appear in the repair message, the listing or the status line, which the scripts
    // above do not all bring up, so they are added straight from their tables.
    for (const Texts6* six : {&kCalibNtcRepaired, &kCalibListName, &kCalibListUsb, &kCalibListAddress,
                              &kCalibListTitle, &kCalibListColumns, &kCalibIntegrationText})
        texts.insert(texts.end(), six->begin(), six->end());
    for (const std::string& text : texts)
        EXPECT_FALSE(HoldsUtf8(text)) << Cp1252ToUtf8(text);
}

// ---------------------------------------------------------------- the buttons that open them

TEST_F(DeviceViews2, TheMainWindowAndPanelButtonsOpenRestartStatisticsAndCalibration) {
    // The same control number may stand on more than one panel, as 1156 and 1434 do, so a button
    // is looked up by panel and number together.
    const struct {
        FeaturePanel panel;
        int control;
        int dialog;
    } buttons[] = {{kMainWindowPanel, 1156, IDD_RESET},
                   {kConfigurationPanel, 1156, IDD_RESET},
                   {kMainWindowPanel, 1801, IDD_COMM_STATUS_EXPANDED},
                   {kMainWindowPanel, 1434, IDD_CALIB_AI},
                   {kViewPanel, 1434, IDD_CALIB_AI}};
    for (const auto& b : buttons) {
        const FeatureRow* row = FindFeature(b.panel, b.control);
        // Stops the test on a missing row or a row without a function, because the next lines call
        // through it.
        ASSERT_TRUE(row && row->open) << b.control;
        desktop.When(b.dialog).Escape();
        row->open(FeatureContext{});
        // The list covers the whole test, so its last entry is the dialog this button has just
        // opened.
        EXPECT_EQ(desktop.OpenedDialogs().back(), b.dialog) << b.control;
    }
}

} // namespace
