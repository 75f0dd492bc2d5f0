// The expansion-module dialogs against the simulated controller and its AUX-F
// modules: what each polls and shows, what it writes, and to which bus address
// each frame goes.

#include <gtest/gtest.h>

#include "views/AjustesAuxC.h"
#include "views/HumedadTempSHX.h"
#include "views/ModuleFormats.h"
#include "views/RemoteExpConfig.h"
#include "views/TestAuxF.h"
#include "views/auxC.h"

#include "link/Tables.h"
#include "platform/io/Encoding.h"
#include "tests/views/ViewsTestSupport.h"

namespace {

// A dialog whose timer fires once more while the line carries the first frame of
// `command`: as a tick that an IP exchange dispatches while it waits for the reply.
template <class Dialog> struct Ticked : Dialog {
    // The observer captures this and calls OnTimer from within the exchange. It is set once the
    // Dialog base is built, and the dialog must not be moved or copied while it is in place.
    Ticked(SimSite& site, std::string command) : site_(site) {
        site_.SetFrameObserver([this, command](SimDevice, std::string_view frame) {
            // The command starts at position 3, after the start sign and two address digits.
            if (nested || frame.substr(3, command.size()) != command) return;
            // Set before the tick, since a frame sent by that tick comes back through this
            // observer and would otherwise nest again.
            nested = true;
            this->OnTimer(1);
        });
    }
    // The site outlives the dialog, so the observer has to go before the object it points to.
    ~Ticked() override { site_.SetFrameObserver(nullptr); }
    bool nested = false;

private:
    SimSite& site_;
};

TEST(ModuleFormats, InputAndLedRowsReadLeftToRightFromTheLowestBit) {
    EXPECT_EQ(AuxFInputsText(0x00, 0x00), "EB1..12 = 0000-0000-0000");
    // Bit 0 of the first byte is input 1, at the left, and bit 3 of the second byte is input 12,
    // at the right.
    EXPECT_EQ(AuxFInputsText(0x01, 0x08), "EB1..12 = 1000-0000-0001");
    EXPECT_EQ(AuxFInputsText(0xF0, 0xF3), "EB1..12 = 0000-1111-1100")
        << "only inputs 9..12 of the second byte";
    // 0x41 has bits 0 and 6 set, which are LEDs 1 and 7. The eighth bit has no place in the text,
    // as 0xFF shows below.
    EXPECT_EQ(AuxFLedsText(0x41), "LED1..7 = 1000-001");
    EXPECT_EQ(AuxFLedsText(0xFF), "LED1..7 = 1111-111");
}

TEST(ModuleFormats, TheLedWalkAndTheShxRows) {
    int pattern = 0;
    std::vector<int> walk;
    for (int i = 0; i < 8; ++i)
        walk.push_back(pattern = NextLedPattern(pattern));
    EXPECT_EQ(walk, (std::vector<int>{1, 2, 4, 8, 16, 32, 64, 1}));
    // A pattern with more than one LED lit is no step of the walk, so it starts again at 1.
    EXPECT_EQ(NextLedPattern(3), 1);

    // 77 °F is (77 - 32) * 5 / 9 = 25.0 °C, and the humidity is rounded to a whole percentage.
    const ShxRow warm = ShxRowText(45.4f, 77.0f);
    EXPECT_EQ(warm.humidity, "45%");
    EXPECT_EQ(warm.celsius, "25.0");
    EXPECT_EQ(warm.fahrenheit, "77");
    const ShxRow none = ShxRowText(60.0f, 0.0f);
    EXPECT_EQ(none.humidity, "???") << "no temperature: the whole row is unknown";
    EXPECT_EQ(none.celsius, "???");
    EXPECT_EQ(none.fahrenheit, "???");
}

class Modules : public ViewTest {};

TEST_F(Modules, ShxSensorsShowPresenceAndOneSensorPerTick) {
    SetAdb(kAdbModulesPresent17, 0x05); // sensors 17 and 19
    SetAdb(kAdbShxHumidity + 0, 45);
    SetAdb(kAdbShxFahrenheit + 0, 77);
    SetAdb(kAdbShxHumidity + 1, 50); // sensor 18 reads no temperature
    // Sensor 24 is not marked present, yet its row has to fill in: 50 °F is 10.0 °C.
    SetAdb(kAdbShxHumidity + 7, 30);
    SetAdb(kAdbShxFahrenheit + 7, 50);
    desktop.When(IDD_HUMEDAD_TEMP_SHX)
        .After(300)
        .Do([](CDialog& d) {
            EXPECT_EQ(d.IsDlgButtonChecked(IDC_SHX_PRESENT_FIRST), BST_CHECKED);
            EXPECT_EQ(d.IsDlgButtonChecked(IDC_SHX_PRESENT_FIRST + 1), BST_UNCHECKED);
            EXPECT_EQ(d.IsDlgButtonChecked(IDC_SHX_PRESENT_FIRST + 2), BST_CHECKED);
            EXPECT_EQ(TextOf(d, IDC_SHX_HUMIDITY_FIRST), "45%");
            EXPECT_EQ(TextOf(d, IDC_SHX_STATUS), "Updating     dir.: 17");
            EXPECT_EQ(TextOf(d, IDC_SHX_HUMIDITY_FIRST + 7), "???") << "not polled yet";
        })
        .After(3000) // every sensor is polled, present or not
        .Do([](CDialog& d) {
            EXPECT_EQ(TextOf(d, IDC_SHX_CELSIUS_FIRST), "25.0");
            EXPECT_EQ(TextOf(d, IDC_SHX_FAHRENHEIT_FIRST), "77");
            EXPECT_EQ(TextOf(d, IDC_SHX_HUMIDITY_FIRST + 1), "???");
            EXPECT_EQ(TextOf(d, IDC_SHX_HUMIDITY_FIRST + 7), "30%");
            EXPECT_EQ(TextOf(d, IDC_SHX_CELSIUS_FIRST + 7), "10.0");
        })
        .Escape();
    CHumedadTempSHX dialog;
    dialog.DoModal();
    EXPECT_FALSE(FramesOf(Format("17%02X02", kAdbShxFahrenheit + 7)).empty());
    EXPECT_EQ(FramesTo(255).size(), link.Frames().size()) << "everything through the controller";
}

TEST_F(Modules, ShxReadingsThatFailKeepTheLastValues) {
    SetAdb(kAdbShxHumidity, 40);
    SetAdb(kAdbShxFahrenheit, 68);
    desktop.When(IDD_HUMEDAD_TEMP_SHX)
        .After(300)
        .Do([this](CDialog&) { FailCommand(Format("17%02X", kAdbShxFahrenheit)); })
        .After(2500)
        .Do([](CDialog& d) {
            EXPECT_EQ(TextOf(d, IDC_SHX_CELSIUS_FIRST), "20.0") << "the last temperature read stays";
        })
        .Escape();
    CHumedadTempSHX dialog;
    dialog.DoModal();
}

TEST_F(Modules, ExpansionConfigurationShowsPresenceAndCommunicationAndSavesTheBoxes) {
    // Each presence byte covers eight addresses from its lowest bit, so 0x81 is bits 0 and 7.
    SetAdb(kAdbModulesPresent1, 0x81);  // addresses 1 and 8
    SetAdb(kAdbModulesPresent9, 0x10);  // 13
    SetAdb(kAdbModulesPresent17, 0x80); // 24
    SetAdb(kAdbCommError1, 0x01);
    SetAdb(kAdbCommError17, 0x80);
    desktop.When(IDD_REMOTE_EXP_CONFIG)
        .Do([](CDialog& d) {
            EXPECT_EQ(TextOf(d, IDC_EXP_COMM_FIRST), "Comm: ????") << "before the first tick";
        })
        .After(400)
        .Do([](CDialog& d) {
            // Controls count from address 1, hence the a - 1.
            for (int a : {1, 8, 13, 24})
                EXPECT_EQ(d.IsDlgButtonChecked(IDC_EXP_PRESENT_FIRST + a - 1), BST_CHECKED) << a;
            EXPECT_EQ(d.IsDlgButtonChecked(IDC_EXP_PRESENT_FIRST + 1), BST_UNCHECKED);
            EXPECT_EQ(TextOf(d, IDC_EXP_COMM_FIRST), "Comm: ERR");
            EXPECT_EQ(TextOf(d, IDC_EXP_COMM_FIRST + 1), "Comm: OK");
            EXPECT_EQ(TextOf(d, IDC_EXP_COMM_FIRST + 23), "Comm: ERR");
            EXPECT_TRUE(TextOf(d, IDC_EXP_STATUS).starts_with("Updating    : "));
        })
        .Check(IDC_EXP_PRESENT_FIRST + 7, false) // 8 gone
        .Check(IDC_EXP_PRESENT_FIRST + 9)        // 10 added
        .Click(IDC_EXP_SAVE);
    CRemoteExpConfig dialog;
    EXPECT_EQ(dialog.DoModal(), IDOK);
    // All three bytes are written, changed or not. 0x81 loses bit 7 for address 8, 0x10 gains bit
    // 1 for address 10, and the third stays 0x80.
    EXPECT_EQ(ObjectWrites(kObjADB), (std::vector<std::pair<int, int>>{{1, 0x01}, {5, 0x12}, {6, 0x80}}));
}

TEST_F(Modules, ExpansionConfigurationThatCannotBeSavedStaysOpen) {
    FailCommand("27"); // the byte writes
    desktop.AnswerMessageBox(IDOK, "Error writing to device");
    desktop.When(IDD_REMOTE_EXP_CONFIG)
        .After(300)
        .Check(IDC_EXP_PRESENT_FIRST)
        .Click(IDC_EXP_SAVE)
        .After(300)
        .Escape();
    CRemoteExpConfig dialog;
    // A successful save ends the dialog with IDOK, so IDCANCEL can only come from the later
    // Escape.
    EXPECT_EQ(dialog.DoModal(), IDCANCEL) << "left by Exit, not ended as saved";
}

TEST_F(Modules, AuxCPollsOneReadingPerTickAndTheAlarmsLast) {
    // Module 3's registers start at ADI 24.
    const int base = 24;
    SetAdi(base + 3, 440); // phase-to-phase 1: the first reading
    SetAdi(base + 0, 1);   // phase-to-neutral 1: exactly 1 is read twice
    SetAdi(base + 6, 650); // circuit A: beyond the range of the field
    SetAdi(base + 11, 7);
    // Alarm bytes are indexed by the module number itself, not from zero. 0x81 sets the first and
    // the eighth alarm.
    SetAdb(kAdbAuxCAlarms + 3, 0x81);
    SetAdb(kAdbModulesPresent1, 0x04);
    desktop.When(IDD_AUX_C)
        .After(2000) // module 1 meanwhile
        .Click(IDC_AUXC_VIEW_FIRST + 2)
        .Do([this](CDialog& d) {
            // Changing the module must blank every field at once, or readings of module 1 would
            // stand under module 3.
            for (int k = 0; k < kAuxCReadings; ++k)
                EXPECT_EQ(TextOf(d, IDC_AUXC_READING_FIRST + k), "????");
            link.ClearEvents();
        })
        .After(260)
        .Do([this](CDialog& d) {
            // Only one reading fits into 260 ms, and it is register 3 of the module, not register
            // 0.
            EXPECT_EQ(TextOf(d, IDC_AUXC_READING_FIRST + 3), "440");
            EXPECT_EQ(TextOf(d, IDC_AUXC_MODULE), "3");
            ASSERT_FALSE(link.Events().empty());
        })
        .After(4000)
        .Do([](CDialog& d) {
            EXPECT_EQ(TextOf(d, IDC_AUXC_READING_FIRST + 0), "1");
            EXPECT_EQ(TextOf(d, IDC_AUXC_READING_FIRST + 6), "????") << "600 or more is not shown";
            EXPECT_EQ(TextOf(d, IDC_AUXC_READING_FIRST + 11), "7");
            EXPECT_EQ(d.IsDlgButtonChecked(IDC_AUXC_ALARM_FIRST), BST_CHECKED);
            EXPECT_EQ(d.IsDlgButtonChecked(IDC_AUXC_ALARM_FIRST + 1), BST_UNCHECKED);
            EXPECT_EQ(d.IsDlgButtonChecked(IDC_AUXC_ALARM_FIRST + 7), BST_CHECKED);
            EXPECT_EQ(d.IsDlgButtonChecked(IDC_AUXC_PRESENT_FIRST + 2), BST_CHECKED);
        })
        .Escape();
    CauxC dialog;
    dialog.DoModal();
    const std::vector<std::string> reads = FramesOf("16");
    // Matches the complete frame with its checksum, so that one register is counted and not every
    // read that starts alike.
    const auto count = [&reads](int number) {
        return std::count(reads.begin(), reads.end(), FinishedAt255(Format(">FF16%02X02cc\r", number)));
    };
    EXPECT_GE(count(base + 0), 2 * count(base + 11)) << "a value of 1 is read twice";
    EXPECT_EQ(count(base + 6), count(base + 11)) << "other values once";
}

// A tick that comes while the previous one waits for its reply (an IP exchange
// dispatches messages meanwhile) must not move the poll past its thirteen steps.
TEST_F(Modules, AuxCTickDuringAReadKeepsTheStepsInOrder) {
    Ticked<CauxC> dialog(link.Site(), "160B02"); // step 11: the current unbalance
    desktop.When(IDD_AUX_C).After(8000).Escape();
    dialog.DoModal();
    // Without a nested tick the checks below would pass and prove nothing.
    ASSERT_TRUE(dialog.nested);
    // Twelve readings and the alarms make thirteen steps. A step counted past them would read on
    // into register 12 and beyond, which belong to the next modules.
    for (int number = 12; number < 48; ++number)
        EXPECT_TRUE(FramesOf(Format("16%02X02", number)).empty()) << "module 2's register " << number;
    EXPECT_FALSE(FramesOf(Format("17%02X02", kAdbAuxCAlarms + 1)).empty()) << "the alarm step is reached";
}

TEST_F(Modules, AuxCSettingsLoadApplyAndTellTheController) {
    // Module 2: objects 137..160, low byte first.
    Device().Point(kSimADB, AuxCSettingObject(2, 0)).value = 0xB8; // 440
    Device().Point(kSimADB, AuxCSettingObject(2, 0) + 1).value = 0x01;
    Device().Point(kSimADB, AuxCSettingObject(2, 9)).value = 1;
    desktop.When(IDD_AUX_C)
        .After(300)
        .Click(IDC_AUXC_SETTINGS_FIRST + 1)
        .When(IDD_AJUSTES_AUX_C)
        .Do([](CDialog& d) {
            EXPECT_EQ(TextOf(d, IDC_AUXC_SET_MODULE), "2");
            EXPECT_EQ(TextOf(d, 1154), "440");
            // The control numbers do not follow the order of the settings: 1165 shows setting 9,
            // while 1163 is written to object 159, which is setting 11.
            EXPECT_EQ(TextOf(d, 1165), "1");
        })
        .SetText(1155, "700") // above 600: refused
        .Click(IDC_AUXC_SET_APPLY)
        .SetText(1155, "480")
        .SetText(1163, "100")
        .Do([this](CDialog&) { Device().ClearWrites(); })
        .Click(IDC_AUXC_SET_APPLY)
        .Do([](CDialog& d) { EXPECT_EQ(TextOf(d, 1155), "480") << "loaded again after the writes"; })
        .Escape()
        .When(IDD_AUX_C)
        .Escape();
    desktop.AnswerMessageBox(IDOK, "between 0 and 600");
    CauxC dialog;
    dialog.DoModal();
    const auto writes = ObjectWrites(kObjADB);
    // Twelve settings of two bytes each, plus the write that names the module.
    ASSERT_EQ(writes.size(), 25u);
    for (int i = 0; i < 24; ++i)
        EXPECT_EQ(writes[static_cast<std::size_t>(i)].first, 137 + i);
    // 480 is 0x01E0, so E0 goes out first and 01 second.
    EXPECT_EQ(writes[2], (std::pair<int, int>{139, 480 & 0xFF}));
    EXPECT_EQ(writes[3], (std::pair<int, int>{140, 480 >> 8}));
    EXPECT_EQ(writes[22], (std::pair<int, int>{159, 100}));
    // The module number must follow the 24 bytes, so that the controller is told only when the
    // whole set is there.
    EXPECT_EQ(writes[24], (std::pair<int, int>{kAdbAuxCApplied, 2})) << "module 2 last";
}

TEST_F(Modules, AuxCPausesItsPollingWhileTheSettingsAreOpen) {
    std::size_t readings = 0;
    desktop.When(IDD_AUX_C)
        .After(300)
        .Click(IDC_AUXC_SETTINGS_FIRST)
        .When(IDD_AJUSTES_AUX_C)
        .Do([&](CDialog&) { readings = FramesOf("16").size(); })
        .After(3000)
        .Do([&](CDialog&) { EXPECT_EQ(FramesOf("16").size(), readings) << "no readings meanwhile"; })
        .Escape()
        .When(IDD_AUX_C)
        .After(1000)
        .Do([&](CDialog&) { EXPECT_GT(FramesOf("16").size(), readings) << "polling again"; })
        .Escape();
    CauxC dialog;
    dialog.DoModal();
}

// --- AUX-F ---

class AuxF : public ViewTest {
protected:
    AuxF() {
        for (int address = 13; address <= 16; ++address)
            modules_.push_back(&link.Site().AddLedModule(address));
    }
    // Accepts 13 to 16 only, as the index is not checked.
    SimLedModule& Module(int address) { return *modules_[static_cast<std::size_t>(address - 13)]; }

private:
    std::vector<SimLedModule*> modules_;
};

TEST_F(AuxF, TheLedTestWalksTheLedsOfTheChosenModuleAndShowsItsInputs) {
    // Bits 0 and 8 are inputs 1 and 9, the first place of the first and of the third group.
    Module(14).SetInputs(0x0101); // inputs 1 and 9
    desktop.When(IDD_TEST_AUX_F)
        .After(600)
        .Do([](CDialog& d) { EXPECT_EQ(TextOf(d, IDC_AUXF_STATE), "OFF-LINE"); })
        .Check(IDC_AUXF_MODULE_FIRST + 1)
        .Click(IDC_AUXF_LED_TEST)
        .After(1600) // three ticks
        .Do([](CDialog& d) {
            EXPECT_EQ(TextOf(d, IDC_AUXF_STATE), "ON-LINE-AUX-F");
            EXPECT_EQ(TextOf(d, IDC_AUXF_PATTERN), "Shifter = 4");
            EXPECT_EQ(TextOf(d, IDC_AUXF_INPUTS), "EB1..12 = 1000-0000-1000");
        })
        .Click(IDC_AUXF_READ_INPUTS) // while testing: stops instead of switching
        .After(600)
        .Do([](CDialog& d) { EXPECT_EQ(TextOf(d, IDC_AUXF_STATE), "OFF-LINE"); })
        .Escape();
    CTestAuxF dialog;
    dialog.DoModal();
    // One frame per tick, with the pattern sent twice in each: 1, 2 and then 4. The LEDs end on 4,
    // as the Shifter text says.
    EXPECT_EQ(Module(14).Frames(), (std::vector<std::string>{FinishedAt(14, ">aa2700010100cc\r"),
                                                             FinishedAt(14, ">aa2700020200cc\r"),
                                                             FinishedAt(14, ">aa2700040400cc\r")}));
    EXPECT_EQ(FramesTo(0x0E).size(), 3u);
    EXPECT_EQ(Module(14).Leds(), 4);
    EXPECT_TRUE(Module(13).Frames().empty());
    EXPECT_EQ(g_busAddress, 255) << "the module was addressed for its frames only";
}

TEST_F(AuxF, TheLedWalkGoesOnWhereTheLastOpeningStopped) {
    // Each opening builds a new dialog and gets two ticks, so only the global g_ledPattern can
    // carry the walk over from 2 to 4.
    for (int opening = 0; opening < 2; ++opening) {
        desktop.When(IDD_TEST_AUX_F).Click(IDC_AUXF_READ_INPUTS).After(1100).Escape();
        CTestAuxF dialog;
        dialog.DoModal();
    }
    EXPECT_EQ(g_ledPattern, 8) << "1, 2, then 4, 8";
}

TEST_F(AuxF, AFailedDirectExchangeStopsTheTest) {
    FailCommand("2700");
    desktop.When(IDD_TEST_AUX_F)
        .Click(IDC_AUXF_READ_INPUTS)
        .After(600)
        .Do([](CDialog& d) {
            EXPECT_EQ(TextOf(d, IDC_AUXF_INPUTS), "EB1..12 = ????"
                                                  "-????"
                                                  "-????");
        })
        .After(1000)
        .Do([](CDialog& d) { EXPECT_EQ(TextOf(d, IDC_AUXF_STATE), "OFF-LINE"); })
        .Escape();
    CTestAuxF dialog;
    dialog.DoModal();
    EXPECT_EQ(FramesTo(13).size(), 1u) << "one final refusal, no further test frame";
}

// A tick while the module's reply is awaited (an IP exchange dispatches messages)
// is no failed exchange: the test goes on.
TEST_F(AuxF, ATickDuringADirectExchangeDoesNotStopTheTest) {
    Ticked<CTestAuxF> dialog(link.Site(), "2700");
    desktop.When(IDD_TEST_AUX_F)
        .Click(IDC_AUXF_LED_TEST)
        .After(1600)
        .Do([](CDialog& d) { EXPECT_EQ(TextOf(d, IDC_AUXF_STATE), "ON-LINE-AUX-F"); })
        .Escape();
    dialog.DoModal();
    ASSERT_TRUE(dialog.nested);
    // Three regular ticks give three frames, so the nested tick neither sent a frame nor moved the
    // LEDs on.
    EXPECT_EQ(Module(13).Frames().size(), 3u) << "one frame a tick, the LEDs one step each";
    EXPECT_EQ(g_ledPattern, 4);
}

TEST_F(AuxF, TheControllerSideTestShowsTheMirrorsOfEveryModule) {
    // Bits 0 and 11 are inputs 1 and 12. On module 16, 0x0F00 sets inputs 9 to 12.
    Module(13).SetInputs(0x0801);
    Module(16).SetInputs(0x0F00);
    desktop.When(IDD_TEST_AUX_F)
        .Check(IDC_AUXF_MODULE_FIRST + 2)
        .Click(IDC_AUXF_LED_TEST) // module 15's LEDs move, the controller mirrors them
        .After(1100)
        .Click(IDC_AUXF_LED_TEST)
        .Click(IDC_AUXF_READ_STOP)
        .After(600) // past its first tick (one each 500 ms), before its second
        .Do([](CDialog& d) { EXPECT_EQ(TextOf(d, IDC_AUXF_STATE), "ON-LINE-QZ/PLKV/R8HN (1)"); })
        .After(4000)
        .Do([](CDialog& d) {
            EXPECT_EQ(TextOf(d, IDC_AUXF_OUTPUTS_ROW_FIRST + 2), "LED1..7 = 0100-000");
            EXPECT_EQ(TextOf(d, IDC_AUXF_OUTPUTS_ROW_FIRST), "LED1..7 = 0000-000");
            EXPECT_EQ(TextOf(d, IDC_AUXF_INPUTS_ROW_FIRST), "EB1..12 = 1000-0000-0001");
            EXPECT_EQ(TextOf(d, IDC_AUXF_INPUTS_ROW_FIRST + 3), "EB1..12 = 0000-0000-1111");
        })
        .Escape();
    CTestAuxF dialog;
    dialog.DoModal();
    // Only the two frames of the LED test went to module 15 itself. The mirrors are read from the
    // controller.
    EXPECT_EQ(FramesTo(15).size(), 2u);
    for (int u = 0; u < 8; ++u)
        EXPECT_FALSE(FramesOf(Format("17%02X02", kAdbAuxFLeds + u)).empty()) << u;
}

TEST_F(Modules, TheAddressChangeGoesToTheModuleOnTheLineAndTheTestFollowsIt) {
    // This test uses the Modules fixture because AuxF would put four modules on the line, and the
    // new address must reach a single one.
    SimLedModule& fresh = link.Site().AddLedModule(13);
    desktop.AnswerMessageBox(IDOK, W("Dirección modificada"));
    desktop.When(IDD_TEST_AUX_F)
        .Check(IDC_AUXF_MODULE_FIRST + 2)
        .Click(IDC_AUXF_SET_ADDRESS)
        .Click(IDC_AUXF_LED_TEST)
        .After(600)
        .Escape();
    CTestAuxF dialog;
    dialog.DoModal();
    EXPECT_EQ(fresh.BusAddress(), 15);
    ASSERT_EQ(fresh.Frames().size(), 2u);
    // The change is sent to address 255, not to the module's own 13, and 0F is the new address 15.
    EXPECT_EQ(fresh.Frames()[0], FinishedAt255(">aa27010F0F00cc\r"));
    // The first LED frame already goes to 0F, so the test uses the new address without a new
    // choice.
    EXPECT_TRUE(fresh.Frames()[1].starts_with(">0F2700"));
}

// --- no serial port ---

class ModulesWithoutPort : public ViewTest {
protected:
    ModulesWithoutPort() : ViewTest(SimLinkOptions{.openFails = true}) {}
    template <class Dialog> void Open(int dialogId) {
        // Three seconds are several timer periods for these dialogs, so a poll that did start
        // would leave frames behind.
        desktop.When(dialogId).After(3000).Escape();
        Dialog dialog;
        dialog.DoModal();
    }
};

TEST_F(ModulesWithoutPort, EachDialogSaysSoAndStaysOpenWithoutPolling) {
    // The interactive run comes first, since nothing in the loop leaves command line mode again.
    for (int run = 0; run < 2; ++run) {
        const bool commandLine = run == 1;
        SCOPED_TRACE(commandLine ? "command line" : "interactive");
        if (commandLine) CommandLine();
        for (int i = 0; i < 4 && !commandLine; ++i)
            desktop.AnswerMessageBox(IDOK, "Error opening serial communication port.");
        Open<CHumedadTempSHX>(IDD_HUMEDAD_TEMP_SHX);
        Open<CRemoteExpConfig>(IDD_REMOTE_EXP_CONFIG);
        Open<CauxC>(IDD_AUX_C);
        Open<CTestAuxF>(IDD_TEST_AUX_F);
    }
    EXPECT_TRUE(link.Frames().empty());
    EXPECT_EQ(desktop.Console(), "ComPortErr,ComPortErr,ComPortErr,ComPortErr,");
    // Four boxes for eight openings: the command line run reported on the console alone, once per
    // dialog.
    EXPECT_EQ(desktop.MessageBoxes().size(), 4u);
}

} // namespace
