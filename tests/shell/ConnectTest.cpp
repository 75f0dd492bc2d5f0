// Connect-and-identify against the simulated controller: the identification
// count and the feature buttons, the port walk, the firmware versions the routine
// tells apart, the hardware revision dialog, an unknown device, and the clock.

#include <gtest/gtest.h>

#include <optional>

#include "device/IdentityDecode.h"
#include "link/CommPort.h"
#include "link/LinkState.h"
#include "platform/io/SerialPort.h"
#include "platform/io/TextFile.h"
#include "sim/SimRecords.h"
#include "state/Identity.h"
#include "state/RunMode.h"
#include "state/Settings.h"
#include "tests/shell/ShellTestSupport.h"
#include "views/HwRevision.h"

namespace {

// The control must exist in the dialog, because the looked-up pointer is used as it is.
bool Enabled(CDialog& d, int id) {
    return d.GetDlgItem(id)->IsWindowEnabled() != FALSE;
}

// Puts the example project in place before each test body runs. The helpers below cover the two
// things that vary between tests: which simulated controller answers, and what is done while the
// main window is up.
class Connect : public ShellTest {
protected:
    Connect() { MakeExampleProject(); }

    // A main window that runs `step` once it is up, then ends.
    void WithMainWindow(std::function<void(TestMainWindow&)> step) {
        // The window lives only for this call. Whatever a test checks afterwards has to come from
        // the globals, the desktop's records or the link; the window's controls and members can be
        // read only inside the step.
        TestMainWindow window;
        RunMainWindow(window, 0, std::move(step));
    }
    // Starts from default link options and replaces only the controller, then builds the example
    // project again on the new link. Tests call it before opening the window and add their faults
    // after it, since the faults are set on the link it has just put in place.
    void UseController(const ControllerConfig& controller) {
        SimLinkOptions options;
        options.controller = controller;
        Relink(options);
        MakeExampleProject();
    }
};

// One good answer marks the controller as identified but leaves the feature buttons disabled; only
// the second in a row enables them. The checks between the two calls are what tell these states
// apart.
TEST_F(Connect, TheSecondIdentificationInARowEnablesTheFeatureButtons) {
    WithMainWindow([](TestMainWindow& w) {
        EXPECT_FALSE(Enabled(w, IDC_MENU_OPERATE));
        w.OnTq8OnLineAbout();
        EXPECT_EQ(g_identifyCount, 1);
        EXPECT_EQ(g_controllerIdentified, 1);
        EXPECT_FALSE(Enabled(w, IDC_MENU_OPERATE));
        EXPECT_FALSE(Enabled(w, 1000));

        w.OnTq8OnLineAbout();
        EXPECT_EQ(g_identifyCount, 2);
        // A sample of the feature buttons. IDC_MENU_OPERATE and 1000 were seen disabled after the
        // first identification, so for these two the change is the second one's doing.
        for (int id : std::initializer_list<int>{IDC_MENU_OPERATE, IDC_MENU_PASSWORDS, 1000, 1183,
                                                 IDC_SET_CLOCK, IDC_FIRMWARE_VERSION})
            EXPECT_TRUE(Enabled(w, id)) << id;
        EXPECT_EQ(w.GetDlgItemText(IDC_STATUS_TEXT),
                  "COM2 (USB) Ok\nVer.: TQ5-2.79, Hw1\nVolts: 24.0\nDays in service: 120");
    });
    EXPECT_EQ(g_identityText, "TQ5-2.79, Hw1");
    // The first seven characters of the model text TQ512.79: TQ5, the hardware mark 1, then the
    // version cut before its last digit.
    EXPECT_EQ(g_identityPrefix, "TQ512.7");
    // An exact float comparison, so the literal needs its f: the double 2.79 would not equal the
    // stored float.
    EXPECT_EQ(g_firmwareVersion, 2.79f);
    EXPECT_EQ(g_controllerModelText, "TQ8 simulator");
    EXPECT_EQ(g_alarmsPresent, 0);
    EXPECT_EQ(g_plcStopped, 0);
    EXPECT_EQ(g_pinnedAddress, 255);
    // After the A comes the year in hex: 07EA is 7 * 256 + 234 = 2026.
    EXPECT_TRUE(g_lastClockReply.starts_with("A07EA")) << g_lastClockReply; // the device clock, 2026
    EXPECT_TRUE(desktop.MessageBoxes().empty());
}

TEST_F(Connect, FailureAndUnknownDeviceStartTheCountAgain) {
    ControllerConfig meter;
    // A model the program does not recognise, though it answers the identify command properly.
    meter.model = "PW3";
    UseController(meter);
    desktop.AnswerMessageBox(IDOK, "unrecognized");
    WithMainWindow([this](TestMainWindow& w) {
        w.OnTq8OnLineAbout();
        w.OnTq8OnLineAbout(); // one message per run of unrecognised answers
        EXPECT_EQ(g_identifyCount, 0);
        EXPECT_EQ(g_controllerIdentified, 0);
        EXPECT_FALSE(Enabled(w, IDC_MENU_OPERATE));

        // From here the identify command itself fails, and repeat keeps the fault in force for
        // further tries. This separates no usable answer from an answer by an unknown device: the
        // status text reports an error and the version goes back to 0.
        link->Site().AddFault({.match = FaultMatch::Command, .text = "09", .repeat = true});
        w.OnTq8OnLineAbout();
        EXPECT_EQ(w.GetDlgItemText(IDC_STATUS_TEXT), "Error in COM2\nAddress:255 (USB)");
        EXPECT_EQ(g_firmwareVersion, 0.0f);
    });
    // One box over all three calls: the two unrecognised answers share it and the failed read adds
    // none.
    EXPECT_EQ(desktop.MessageBoxes().size(), 1u);
}

// An answer the reply check takes that holds no identity is a failed
// identification, as no answer is: no version, no unknown-device box, no hardware
// revision dialog, and the count starts again.
TEST_F(Connect, AnAnswerWithoutAnIdentityIsAFailedIdentification) {
    // dataBytes matters only to the Short faults and says how much of the reply's data is left.
    // Eight bytes are exactly the model text, such as TQ512.79, so that case has a readable
    // version and still has to fail for want of the fields behind it.
    struct Case {
        const char* name;
        FaultKind kind;
        int dataBytes = 0;
    } const cases[] = {
        {"a bare A", FaultKind::Bare},
        {"four data bytes", FaultKind::Short, 4},
        {"the model text alone", FaultKind::Short, 8},
        {"the frame before's reply", FaultKind::Previous},
        {"a NUL after the A", FaultKind::Nul},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new link for each case. The repeating fault of the case before would otherwise spoil
        // the good identification that each case begins with.
        UseController({});
        WithMainWindow([this, &c](TestMainWindow& w) {
            w.OnTq8OnLineAbout();
            // The count has to reach 1 first, so that the 0 expected below is a reset and not
            // merely the starting value.
            EXPECT_EQ(g_identifyCount, 1);
            link->Site().AddFault({.match = FaultMatch::Command,
                                   .text = "09",
                                   .kind = c.kind,
                                   .dataBytes = c.dataBytes,
                                   .repeat = true});
            w.OnTq8OnLineAbout();
            EXPECT_EQ(g_identifyCount, 0);
            EXPECT_EQ(g_controllerIdentified, 0);
            EXPECT_EQ(g_firmwareVersion, 0.0f);
            EXPECT_EQ(w.GetDlgItemText(IDC_STATUS_TEXT), "Error in COM2\nAddress:255 (USB)");
        });
        EXPECT_TRUE(desktop.MessageBoxes().empty());
        // The desktop's list of opened dialogs is not cleared between cases, so this also holds
        // for the cases already run.
        EXPECT_EQ(std::count(desktop.OpenedDialogs().begin(), desktop.OpenedDialogs().end(), IDD_HW_REVISION),
                  0);
    }
}

// Only COM5 exists: every other port fails to open.
class OnlyOnePort final : public SerialPort {
public:
    // Takes ownership of the real simulated line and passes everything on to it. Only opening is
    // filtered, by comparing the path with the one given here.
    OnlyOnePort(std::unique_ptr<SerialPort> line, std::string path)
        : line_(std::move(line)), path_(std::move(path)) {}
    // A refused path never reaches the wrapped line. The text left in error_ also serves as the
    // mark that the last failure was this class's own, which LastError and LastErrno go by.
    bool Open(const std::string& path) override {
        if (path != path_) {
            error_ = "open " + path + ": No such device";
            return false;
        }
        // Without this, the refusal of an earlier port would go on hiding the line's own errors
        // after the right port is opened.
        error_.clear();
        return line_->Open(path);
    }
    bool IsOpen() const override { return line_->IsOpen(); }
    bool Close() override { return line_->Close(); }
    bool SetRts(bool on) override { return line_->SetRts(on); }
    bool Purge() override { return line_->Purge(); }
    int QueuedInput() override { return line_->QueuedInput(); }
    bool Write(std::string_view bytes, int timeoutMs) override { return line_->Write(bytes, timeoutMs); }
    bool WaitForInput(int timeoutMs) override { return line_->WaitForInput(timeoutMs); }
    ssize_t Read(char* buffer, std::size_t maxBytes) override { return line_->Read(buffer, maxBytes); }
    // Both arms are existing strings, so the conditional yields a reference to one of them and not
    // to a temporary.
    const std::string& LastError() const override { return error_.empty() ? line_->LastError() : error_; }
    // 19 is the errno that goes with the "No such device" text set in Open.
    int LastErrno() const override { return error_.empty() ? line_->LastErrno() : 19; }

private:
    std::unique_ptr<SerialPort> line_;
    std::string path_;
    std::string error_;
};

TEST_F(Connect, AutosearchWalksToThePortThatAnswers) {
    // Written before the window is created, so that the program starts on COM2 and has to walk on
    // from there. The same first line is read back at the end to see that the port found was
    // saved.
    WriteTextFile(Here("tq8Comm.ini"),
                  "2 <CommPort>\n255 <CommAddress>\n0 <WinXP>\n10000 <K_winXP>\n0 <USB>\n"
                  "IP_CONFIG:\n0 <Use IP>\nhost\nPR_CHG:\n1 <AutoProgChange>\n1 <language>\n"
                  "0 <CommOpenCloseLock>\n");
    // Setting an empty factory is the way to get hold of the current one, which is returned. The
    // next line wraps it, so each port the program makes is a simulated line that opens only under
    // COM5's path.
    SerialPortFactory simulated = SetSerialPortFactory({});
    SetSerialPortFactory([simulated] { return std::make_unique<OnlyOnePort>(simulated(), *ComPortPath(5)); });
    TestMainWindow window;
    RunMainWindow(window, 0, [](TestMainWindow& w) {
        // Ticking the box connects at once.
        w.CheckDlgButton(IDC_AUTOSEARCH, BST_CHECKED);
        // CheckDlgButton only changes the box's state and sends no notification, so the click has
        // to be sent separately for the handler to run.
        w.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_AUTOSEARCH, BN_CLICKED), 0);
        EXPECT_EQ(g_controllerIdentified, 1);
        // Ports are numbered from 0 here, so 4 is COM5. The button ids follow the same numbering:
        // button 1 is COM2, shown as dashes after it stayed silent, and button 4 is COM5.
        EXPECT_EQ(w.m_commPort, 4);
        EXPECT_EQ(g_portName, "COM5");
        // The search switches itself off once a port has answered, in the member as well as in the
        // check box.
        EXPECT_EQ(w.m_autoSearch, 0);
        EXPECT_EQ(w.IsDlgButtonChecked(IDC_AUTOSEARCH), 0u);
        EXPECT_EQ(w.GetDlgItemText(PortButtonId(1)), "----");
        EXPECT_EQ(w.GetDlgItemText(PortButtonId(4)), "COM5");
    });
    // The factory is global and outlives the test, so the plain one goes back before anything else
    // opens a port.
    SetSerialPortFactory(simulated);
    // COM2 was tried first and stayed silent; the walk found COM5.
    EXPECT_NE(FileBytes(Here("tq8Comm.ini")).find("5 <CommPort>"), std::string::npos);
}

// The firmware is configured in thousandths, 3153 being 3.153. The model text has room for two
// decimals only, 3.15, so the third digit has to come from the separate exact-version read, which
// is sent from 2.79 up.
TEST_F(Connect, FirmwareVersionsTheRoutineTellsApart) {
    struct Case {
        int firmware;
        float version;
        bool notice;
    } cases[] = {{2760, 2.76f, false},
                 {2770, 2.77f, true},
                 {2780, 2.78f, true},
                 {2790, 2.79f, false},
                 {3153, 3.153f, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.firmware);
        ControllerConfig controller;
        controller.firmware = c.firmware;
        UseController(controller);
        // The notice belongs to versions 2.77.0 to 2.78.3, so an answer is prepared for 2770 and
        // 2780 but not for 2760 or 2790 on either side.
        if (c.notice) desktop.AnswerMessageBox(IDOK, "2.77.0 thru 2.78.3");
        WithMainWindow([](TestMainWindow& w) { w.OnTq8OnLineAbout(); });
        EXPECT_EQ(g_firmwareVersion, c.version);
        const auto frames = link->Frames();
        // The frame starts with address 255 as FF, followed by the exact-version command 1E77.
        const bool exactRead = std::any_of(frames.begin(), frames.end(),
                                           [](const std::string& f) { return f.starts_with(">FF1E77"); });
        EXPECT_EQ(exactRead, c.firmware >= 2790);
    }
}

TEST_F(Connect, UnknownHardwareRevisionIsAskedForAndWritten) {
    ControllerConfig controller;
    controller.hardware = '?';
    UseController(controller);
    desktop.When(IDD_HW_REVISION)
        .Do([](CDialog& d) {
            EXPECT_EQ(d.GetDlgItemText(IDC_HW_STORED), "HW=0xFF");
            // OK stays disabled while no revision is chosen; the click on revision 1 that follows
            // is what makes the click on OK possible.
            EXPECT_FALSE(Enabled(d, IDOK));
        })
        .Click(IDC_HW_REV1)
        .Click(IDOK);
    TestMainWindow window;
    // The step makes no identification of its own. The delay leaves the window time to identify
    // twice by itself, with the revision dialog answered in between.
    RunMainWindow(window, 2500, [](TestMainWindow&) {
        EXPECT_EQ(g_identifyCount, 2);
        EXPECT_EQ(g_hwRevisionOpen, 0);
    });
    EXPECT_EQ(link->Device().Eeprom(kEepromHardwareRevision), 1);
    // The second identification found the revision the first one stored.
    EXPECT_EQ(g_identityText, "TQ5-2.79, Hw1");
    EXPECT_EQ(std::count(desktop.OpenedDialogs().begin(), desktop.OpenedDialogs().end(), IDD_HW_REVISION), 1);

    // Version 9.00 counts as hardware 1 and asks nothing.
    controller.firmware = 9000;
    // The controller still carries the '?' mark, and the identity text still says Hw?. The
    // unchanged dialog count below is therefore due to the version alone.
    UseController(controller);
    WithMainWindow([](TestMainWindow& w) { w.OnTq8OnLineAbout(); });
    EXPECT_EQ(g_identityText, "TQ5-9.00, Hw?");
    EXPECT_EQ(std::count(desktop.OpenedDialogs().begin(), desktop.OpenedDialogs().end(), IDD_HW_REVISION), 1);
}

TEST_F(Connect, HardwareRevisionDialogClosesOnAKnownRevisionOnlyAfterThePortSettingsRanIt) {
    link->Device().SetEeprom(kEepromHardwareRevision, 2);
    {
        // While g_hwRevisionKeepOpen still has its starting value, the dialog stays up even though
        // revision 2 is known: it shows the stored value with its button ticked and waits until
        // Escape cancels it.
        CHwRevision stays;
        desktop.When(IDD_HW_REVISION)
            .Do([](CDialog& d) {
                EXPECT_EQ(d.GetDlgItemText(IDC_HW_STORED), "HW=0x02");
                EXPECT_EQ(d.IsDlgButtonChecked(IDC_HW_REV2), 1u);
            })
            .Escape();
        EXPECT_EQ(stays.DoModal(), IDCANCEL);
    }
    g_hwRevisionKeepOpen = 0;
    CHwRevision closes;
    // No script is prepared for this dialog, so it has to end by itself. With the flag at 0, a
    // known stored revision closes it with OK.
    EXPECT_EQ(closes.DoModal(), IDOK);
    EXPECT_EQ(closes.m_revision, 2);
    // The dialog offers revisions 0 to 2 only. With 7 stored no radio button is ticked, and the
    // dialog waits for the user although the flag is still 0.
    link->Device().SetEeprom(kEepromHardwareRevision, 7);
    CHwRevision unknown;
    desktop.When(IDD_HW_REVISION)
        .Do([](CDialog& d) {
            EXPECT_EQ(d.GetDlgItemText(IDC_HW_STORED), "HW=0x07");
            EXPECT_EQ(d.GetCheckedRadioButton(IDC_HW_REV0, IDC_HW_REV2), 0);
        })
        .Escape();
    EXPECT_EQ(unknown.DoModal(), IDCANCEL);
}

TEST_F(Connect, WrongClockIsShownThenOfferedOnceAndCorrected) {
    ControllerConfig controller;
    controller.clockOffsetMinutes = -24 * 60; // a day behind
    UseController(controller);
    // Two boxes are expected in turn: the question whether to correct the clock, then the
    // confirmation that it was done.
    desktop.AnswerMessageBox(IDYES, "real-time clock");
    desktop.AnswerMessageBox(IDOK, "synchronized");
    TestMainWindow window;
    // The step is empty because the window does everything itself: the long run leaves it time to
    // show the wrong clock, offer the correction and paint the corrected time.
    RunMainWindow(window, 30000, [](TestMainWindow&) {});

    // 2 means the correction has been offered; a mismatch that was not offered stays at 1, as the
    // unattended run further down shows.
    EXPECT_EQ(g_clockMismatch, 2);
    const auto writes = link->Device().Writes();
    const auto set = std::find_if(writes.begin(), writes.end(),
                                  [](const WriteRecord& r) { return r.kind == WriteKind::SetClock; });
    // Must stop the test here, since the lines below read through the iterator.
    ASSERT_NE(set, writes.end());
    EXPECT_EQ(set->clock.day, 15); // the PC's date: 15 January 2026
    // Thursday counted from Sunday as 0. The clock frame and the status area count from 1, so the
    // same day appears there as 5.
    EXPECT_EQ(set->clock.dayOfWeek, 4);

    // The status area showed the wrong clock on red, then the corrected one on blue.
    bool wrongShown = false;
    // The warning is gone by the end of the run, so every paint recorded is searched, and one red
    // occurrence is enough.
    for (const PaintRecord& paint : desktop.Paints())
        for (const TextOp& text : paint.canvas.Texts(" Wrong clock setting !"))
            wrongShown = wrongShown || text.style.background == RGB(255, 0, 0);
    EXPECT_TRUE(wrongShown);
    // The last paint of the status picture shows the final state, after the correction.
    const PaintRecord* last = desktop.LastPaint(IDD_CELMORA_DIALOG, IDC_STATUS_PICTURE);
    ASSERT_NE(last, nullptr);
    const auto clockLines = last->canvas.Texts("/Jan/2026 [5]");
    ASSERT_EQ(clockLines.size(), 1u) << last->canvas.Dump();
    EXPECT_EQ(clockLines[0].style.background, RGB(0, 0, 255));
}

TEST_F(Connect, ClockSetButtonSendsThePcTime) {
    desktop.AnswerMessageBox(IDOK, "synchronized");
    WithMainWindow(
        [](TestMainWindow& w) { w.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_SET_CLOCK, BN_CLICKED), 0); });
    const auto frames = link->Frames();
    // three command-F frames, then the clock: 2026-01-15, Thursday (5), 10:00:xx
    ASSERT_GE(frames.size(), 4u);
    const std::string clock = frames.back();
    // After the address FF and a 00 come the fields in hex: 07EA is 2026, 01 the month, 0F the
    // 15th, 05 Thursday, 0A 10 hours and 00 minutes. The comparison stops before the seconds,
    // which depend on when the click is handled.
    EXPECT_TRUE(clock.starts_with(">FF0007EA010F050A00")) << clock;
    // Looks at exactly the three frames before the last one, which is why at least four frames
    // were asserted above.
    EXPECT_EQ(std::count_if(frames.end() - 4, frames.end() - 1,
                            [](const std::string& f) { return f == ">FFFD2\r"; }),
              3);
}

// "V.fw" shows the exact version's four digits; a reply that does not hold them
// is a failed read, never a version made of whatever it holds.
TEST_F(Connect, FirmwareVersionButtonShowsOnlyFourDigits) {
    // A case without a fault reads the controller's real digits: 3153 is shown as 3.15.3, the last
    // digit set apart. The gateway case uses 3063, just below the 3.064 from which IP settings are
    // available, so it gets the upgrade hint.
    struct Case {
        const char* name;
        std::optional<FaultKind> fault;
        const char* shown;
        int firmware = 3153;
        int gateway = 0; // "GTW7" ticked
    } const cases[] = {
        {"the controller's digits", std::nullopt, "Firmware version: 3.15.3"},
        {"a gateway before 3.064", std::nullopt, "Firmware version: 3.06.3\n\nNo IP info, upgrade GTW7", 3063,
         1},
        {"a NUL after the A", FaultKind::Nul, "Error reading firmware version"},
        {"a bare A", FaultKind::Bare, "Error reading firmware version"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ControllerConfig controller;
        controller.firmware = c.firmware;
        UseController(controller);
        desktop.AnswerMessageBox(IDOK, c.shown);
        // Boxes add up over the cases, so each case is checked for exactly one more than before,
        // which also makes reading the last one valid.
        const std::size_t before = desktop.MessageBoxes().size();
        WithMainWindow([this, &c](TestMainWindow& w) {
            w.m_gtw7StandaloneCheck = c.gateway;
            // The gate reads the version too: the model text's 3.15 passes it.
            if (c.fault)
                link->Site().AddFault(
                    {.match = FaultMatch::Command, .text = "1E77", .kind = *c.fault, .repeat = true});
            w.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_FIRMWARE_VERSION, BN_CLICKED), 0);
        });
        const auto boxes = desktop.MessageBoxes();
        ASSERT_EQ(boxes.size(), before + 1);
        EXPECT_EQ(boxes.back().text, c.shown);
    }
}

// The model text has fixed places: three characters of model, one hardware code, four of version.
// TQ823.15 splits into TQ8, 2 and 3.15 and gives "TQ8-3.15, Hw2". Some codes depend on the
// database flag: 9 is hardware 1 with it and unknown without it.
TEST(IdentityDecode, ModelTextGivesTheIdentityAndVersion) {
    struct Case {
        const char* model;
        bool database;
        const char* identity;
        float version;
    } cases[] = {
        {"TQ812.79", false, "TQ8-2.79, Hw1", 2.79f}, {"TQ8?2.79", false, "TQ8-2.79, Hw?", 2.79f},
        {"TQ892.55", true, "TQ8-2.55, Hw1", 2.55f},  {"TQ892.55", false, "TQ8-2.55, Hw?", 2.55f},
        {"TQ823.15", false, "TQ8-3.15, Hw2", 3.15f}, {"TQG83.07", true, "TQG-3.07, Hw1", 3.07f},
    };
    for (const Case& c : cases) {
        const std::string model = c.model;
        EXPECT_EQ(IdentityTextFor(model, HardwareMark(model[3], c.database)), c.identity) << c.model;
        EXPECT_EQ(VersionFromModelText(model), c.version) << c.model;
    }
    // The version without its point, as a whole number: 1.02 gives 102.
    EXPECT_EQ(ThreeDigitVersion("TQ5?1.02"), 102);
    // Each digit arrives as the hex of its ASCII code: 32 37 39 31 are the characters 2, 7, 9 and
    // 1, hence 2.791.
    EXPECT_EQ(VersionFromExactReply("A32373931cc\r"), 2.791f);
    // Four ASCII digits or no exact version: an identify reply read as table 0x77 is none.
    EXPECT_EQ(VersionFromExactReply(MakeReply(HexText().Chars("TQ51").Text())), std::nullopt);
    EXPECT_EQ(VersionFromExactReply(MakeReply(HexText().Chars("279").Text())), std::nullopt);
}

TEST(IdentityDecode, AReplyHoldsAnIdentityOnlyWithEveryFieldItsConnectReads) {
    // Builds a framed reply from the model text and a tail already in hex. The default tail is
    // four bytes, the least that is accepted behind the model text: 00F00078 passes, while the
    // three bytes 00F000 below do not.
    const auto identity = [](const char* model, std::string tail = "00F00078") {
        return MakeReply(HexText().Chars(model).Raw(tail).Text());
    };
    // The last case puts a NUL behind the A and takes the reply's own A off with substr. The
    // string keeps its full length, so the check has to reject the byte itself and cannot rely on
    // the text ending there.
    struct Case {
        std::string reply;
        bool holds;
    } const cases[] = {
        {identity("TQ512.79", "007800F0050000000000"), true}, // as a controller gives it
        {identity("PW311.05"), true},                         // another device: unrecognised, yet identified
        {identity("TQ5?0.00"), true},
        {"A\r", false},
        {MakeReply(HexText().Chars("TQ51").Text()), false},     // too short for the version
        {MakeReply(HexText().Chars("TQ512.79").Text()), false}, // no days in service, no supply
        {identity("TQ512.79", "00F000"), false},
        {identity("TQ51?.79"), false}, // the version's digits
        {identity("TQ512.7x"), false},
        {identity("TQ512.79", "00f00078"), false}, // digits HexToByte cannot read
        {"A" + std::string(1, '\0') + identity("TQ512.79").substr(1), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(HoldsIdentity(c.reply), c.holds) << c.reply;
}

} // namespace

namespace {

// Here the gateway is real on both sides: the controller has the gateway database and "GTW7" is
// ticked. 3070 is new enough to list the IP settings, 3050 is not, and a plain controller shows
// the version alone.
TEST_F(Connect, FirmwareButtonShowsTheExactVersionAndTheGatewaysIpSettings) {
    struct Case {
        bool gateway;
        int firmware;
        std::string shown;
    } cases[] = {
        {false, 2791, "Firmware version: 2.79.1"},
        {true, 3070,
         "Firmware version: 3.07.0\n\nIP info GTW7:\nDHCP:\t\t N\nIP address:\t 192.168.1.100\nMask:\t\t "
         "255.255.255.0\nGateway:\t\t 192.168.1.1\n"},
        {true, 3050, "Firmware version: 3.05.0\n\nNo IP info, upgrade GTW7"},
    };
    for (const Case& c : cases) {
        ControllerConfig controller;
        controller.gatewayDatabase = c.gateway;
        controller.firmware = c.firmware;
        UseController(controller);
        desktop.AnswerMessageBox(IDOK, "Firmware version");
        WithMainWindow([&c](TestMainWindow& w) {
            w.m_gtw7StandaloneCheck = c.gateway ? 1 : 0;
            w.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_FIRMWARE_VERSION, BN_CLICKED), 0);
        });
        EXPECT_EQ(desktop.MessageBoxes().back().text, c.shown);
        // The type also holds the button bits, so only the icon part is compared.
        EXPECT_EQ(desktop.MessageBoxes().back().type & MB_ICONMASK, MB_ICONINFORMATION);
    }
    // Below 2.79 the gate refuses and nothing is read.
    ControllerConfig old;
    old.firmware = 2780;
    UseController(old);
    // The boxes of the cases above are still in the list; the refused click must leave this number
    // unchanged.
    const std::size_t boxes = desktop.MessageBoxes().size();
    TestMainWindow window;
    // One script across two dialogs, run in order: the click in the main window opens
    // IDD_VERSION_ID in place of the version box, OK closes that, and only then is the main window
    // ended.
    desktop.When(IDD_CELMORA_DIALOG)
        .Do([](CDialog& d) { d.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_FIRMWARE_VERSION, BN_CLICKED), 0); })
        .When(IDD_VERSION_ID)
        .Click(IDOK)
        .When(IDD_CELMORA_DIALOG)
        .Do([](CDialog& d) { d.EndDialog(IDOK); });
    EXPECT_EQ(window.DoModal(), IDOK);
    EXPECT_EQ(desktop.MessageBoxes().size(), boxes);
}

TEST_F(Connect, UnattendedRunsAskNothing) {
    ControllerConfig controller;
    // The device is a day ahead, so there is a wrong clock that an attended run would ask about.
    controller.clockOffsetMinutes = 24 * 60;
    controller.modelCode = 5; // RZ: its button is only for a person using the Spanish interface
    UseController(controller);
    WithMainWindow([](TestMainWindow& w) {
        // Set inside the step, with the window already up and before the first identification, so
        // both connects run in unattended mode.
        g_commandLineMode = 1;
        g_language = 0;
        g_clockMismatch = 1;
        w.OnTq8OnLineAbout();
        w.OnTq8OnLineAbout();
        EXPECT_EQ(g_identifyCount, 2);
        EXPECT_EQ(g_clockMismatch, 1); // not offered
        EXPECT_FALSE(w.GetDlgItem(IDC_RZ_HW)->IsWindowVisible());

        // Only the mode changes here. The button appearing now shows that the unattended run, and
        // not the model or the language, had kept it hidden.
        g_commandLineMode = 0;
        w.EnableFeatureButtons(TRUE);
        EXPECT_TRUE(w.GetDlgItem(IDC_RZ_HW)->IsWindowVisible());
        // The language is a global that outlives this window, so it is put back.
        g_language = 1;
    });
    EXPECT_TRUE(desktop.MessageBoxes().empty());
}

} // namespace
