// The setup hub and its dialogs against the simulated Pw31: the frames each
// sends, what it shows, the write log, the password gate, and the writes the
// meter does not take.

#include <gtest/gtest.h>

#include <cstdlib>

#include "link/Frame.h"
#include "meter/AjustarPw27.h"
#include "meter/AjustarTCs.h"
#include "meter/CambioPeriodo.h"
#include "meter/CommSetupDialog.h"
#include "meter/DiasFestivos.h"
#include "meter/Direccion.h"
#include "meter/KwatrixDlg.h"
#include "meter/KwatrixState.h"
#include "meter/MeterMap.h"
#include "meter/Password.h"
#include "meter/Reloj.h"
#include "meter/SetupFrames.h"
#include "platform/io/PasswordFile.h"
#include "platform/io/Paths.h"
#include "platform/io/TextFile.h"
#include "platform/ui/Controls.h"
#include "resources/kwatrix/KwatrixTemplates.h"
#include "resources/kwatrix/SetupTemplates.h"
#include "tests/meter/MeterTestSupport.h"
#include "tests/support/ScriptedDesktop.h"

namespace {

using namespace kwatrix;

using Frames = std::vector<std::string>;

// A refusal the link gives up on at once: the meter asks for a password, the user
// declines. (The simulated meter has taken the frame; only its answer is lost.)
FaultRule Refuse(std::string command) {
    // Without repeat the fault hits one frame only, so whatever the dialog sends next is answered
    // normally. Declining the password ends the transaction without setting commFail, which would
    // have blocked the later frames too. The command text may include the first data bytes, which
    // picks out a single holiday or point.
    return {
        .match = FaultMatch::Command, .text = std::move(command), .kind = FaultKind::NReply, .code = "EE"};
}
// A fragment of the question is enough for the scripted desktop to match.
constexpr const char* kPasswordQuestion = "Password level insuficent";

// Tests queue the user's steps and the message box answers first and then call DoModal, which
// plays them. Results are checked afterwards on the simulated meter, in the frames on the link and
// in the recorded message boxes.
class SetupHub : public DialogTest {
protected:
    // A dialog finds its layout by template id, so the templates are registered before a test
    // opens one.
    SetupHub() { RegisterKwatrixTemplates(); }

    // The frames sent since the last call.
    Frames NewFrames() {
        // The link keeps its whole history. seen_ marks how much of it was already handed out, so
        // after 40 returned frames the next call starts at index 40, and it returns an empty list
        // if nothing was sent since.
        const Frames all = link.Frames();
        Frames fresh(all.begin() + static_cast<std::ptrdiff_t>(seen_), all.end());
        seen_ = all.size();
        return fresh;
    }
    // The boxes come in the order they opened, so back() is the last message the user saw.
    std::vector<std::string> Texts() {
        std::vector<std::string> texts;
        for (const MessageBoxRecord& box : desktop.MessageBoxes())
            texts.push_back(box.text);
        return texts;
    }
    static int CurSel(CDialog& d, int id) { return static_cast<CComboBox*>(d.GetDlgItem(id))->GetCurSel(); }
    static bool Enabled(CDialog& d, int id) { return d.GetDlgItem(id)->IsWindowEnabled(); }

    MeterLink link;

private:
    // Number of frames already returned by NewFrames, and thus the index of the next new one.
    std::size_t seen_ = 0;
};

// "Advanced setup" of the main dialog opens the hub, and the hub takes the bus
// address a sub-dialog changed back into the main dialog.
TEST_F(SetupHub, TheMainDialogOpensTheHub) {
    // The click opens the hub inside the main dialog's own message handling, so the steps for the
    // hub and the address dialog run while this click is still in progress. The later steps for
    // the main dialog run once the hub has closed.
    desktop.When(IDD_KWATRIX_DIALOG).SetText(IDC_BUS_ADDRESS, "1").Click(IDC_ADVANCED_SETUP);
    desktop.AnswerMessageBox(IDOK, "For setting up sure power meter");
    desktop.When(IDD_AJUSTAR_PW27).Click(IDC_HUB_ADDRESS);
    desktop.When(IDD_DIRECCION).SetText(IDC_NEW_ADDRESS, "7").Click(IDC_ADDRESS_OK);
    desktop.AnswerMessageBox(IDOK, "Address was changed, go back to main menu.");
    desktop.When(IDD_AJUSTAR_PW27).Escape();
    desktop.When(IDD_KWATRIX_DIALOG)
        .Do([](CDialog& d) { EXPECT_EQ(d.GetDlgItemText(IDC_BUS_ADDRESS), "7"); })
        .Escape();
    CKwatrixDlg dialog;
    dialog.DoModal();
    EXPECT_EQ(g_busAddress, 7);
    EXPECT_EQ(link.Meter().BusAddress(), 7);
    // The write goes out under the old address 1, because the meter listens there until it has
    // taken the new one. This is the only write of the whole visit.
    EXPECT_EQ(link.Meter().Writes(), Frames{Finished(WriteFloatPointFrame(1, kPw31BusAddress, 7.0f), 1)});
}

// 0 and 255 lie just outside the range of 1 to 254. After the message the dialog stays open, so it
// takes the Escape to end it and DoModal returns IDCANCEL.
TEST_F(SetupHub, BusAddressOutsideItsRangeWritesNothing) {
    g_busAddress = 1;
    for (const char* typed : {"0", "255"}) {
        desktop.When(IDD_DIRECCION)
            .Do([](CDialog& d) { EXPECT_EQ(d.GetDlgItemText(IDC_NEW_ADDRESS), "1"); }) // point 109
            .SetText(IDC_NEW_ADDRESS, typed)
            .Click(IDC_ADDRESS_OK)
            .Escape();
        // Queued before DoModal, since the message opens while the dialog is running.
        desktop.AnswerMessageBox(IDOK, "between 1 and 254");
        CDireccion dialog;
        EXPECT_EQ(dialog.DoModal(), IDCANCEL) << typed;
        EXPECT_EQ(g_busAddress, 1) << typed;
    }
    EXPECT_TRUE(link.Meter().Writes().empty());
}

// A meter that does not take the new address keeps the dialog open and g_busAddress as it was.
TEST_F(SetupHub, AnAddressTheMeterRefusesStaysOpen) {
    g_busAddress = 1;
    // 25 is the write of a float point and 6D is 109, the bus address, so only this write is
    // refused.
    link.Site().AddFault(Refuse("256D"));
    // The two boxes come in this order: the link asks for the password inside the transaction, and
    // the dialog reports the failure once the transaction has returned.
    desktop.AnswerMessageBox(IDNO, kPasswordQuestion);
    desktop.AnswerMessageBox(IDOK, "Error writing.");
    desktop.When(IDD_DIRECCION).SetText(IDC_NEW_ADDRESS, "9").Click(IDC_ADDRESS_OK).Escape();
    CDireccion dialog;
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    // The global may change only after a successful write. Otherwise the PC would go on to call an
    // address the meter does not have.
    EXPECT_EQ(g_busAddress, 1);
    EXPECT_EQ(Texts().back(), "Error writing.");
}

// Opening the dialog reads twenty holidays and Apply writes all twenty, changed or not, which
// makes 40 frames.
TEST_F(SetupHub, HolidaysAreReadAndWrittenInOrder) {
    desktop.When(IDD_DIAS_FESTIVOS)
        .Do([](CDialog& d) {
            EXPECT_EQ(d.GetDlgItemText(HolidayDayEdit(2)), "25"); // the meter's factory holidays
            EXPECT_EQ(d.GetDlgItemText(HolidayMonthEdit(2)), "12");
            EXPECT_EQ(d.GetDlgItemText(HolidayDayEdit(19)), "0");
        })
        .SetText(HolidayDayEdit(19), "2")
        .SetText(HolidayMonthEdit(19), "11")
        .Click(IDC_HOLIDAY_APPLY)
        .Do([](CDialog& d) { EXPECT_EQ(d.GetDlgItemText(IDC_HOLIDAY_PROGRESS), "Storing OK."); })
        .Escape();
    CDiasFestivos dialog;
    dialog.DoModal();
    const Frames frames = NewFrames();
    ASSERT_EQ(frames.size(), 40u);
    EXPECT_EQ(frames[0], Finished(">nn1E0600cc\r"));
    // The last holiday is number 19, 13 in hexadecimal.
    EXPECT_EQ(frames[19], Finished(">nn1E0613cc\r"));
    EXPECT_EQ(frames[20], Finished(">nn2E06000101cc\r"));
    // Holiday 13 hexadecimal with day 02 and month 0B, the 2 and 11 typed above. It comes last
    // because the writes follow the order of the numbers.
    EXPECT_EQ(frames[39], Finished(">nn2E0613020Bcc\r"));
    EXPECT_EQ(link.Meter().Holidays()[19].day, 2);
    EXPECT_EQ(link.Meter().Holidays()[19].month, 11);
    // The dialog has to give the device back when it closes.
    EXPECT_EQ(g_CommDeviceOpen, 0);
}

// The button only fills the edits. Nothing reaches the meter without Apply, so leaving with Escape
// drops the preset.
TEST_F(SetupHub, HolidaysMexicoThenCancelWritesNothing) {
    desktop.When(IDD_DIAS_FESTIVOS)
        .SetText(HolidayDayEdit(12), "3")
        .Click(IDC_HOLIDAYS_MEXICO)
        .Do([](CDialog& d) {
            EXPECT_EQ(d.GetDlgItemText(HolidayDayEdit(2)), "21");
            EXPECT_EQ(d.GetDlgItemText(HolidayMonthEdit(8)), "12");
            EXPECT_EQ(d.GetDlgItemText(HolidayDayEdit(8)), "31");
            EXPECT_EQ(d.GetDlgItemText(HolidayDayEdit(12)), "3"); // holidays 10..20 as they were
        })
        .Escape();
    CDiasFestivos dialog;
    dialog.DoModal();
    EXPECT_TRUE(link.Meter().Writes().empty());
    // The edit showed 21 for this holiday, while the meter still holds its factory day.
    EXPECT_EQ(link.Meter().Holidays()[2].day, 25);
}

// The first holiday the meter does not take stops the writing and is named.
TEST_F(SetupHub, AFailedHolidayWriteIsNamedInPlaceOfStoringOk) {
    // The refused command names holiday 04, counted from 0. The message counts from 1 and so calls
    // it Holiday[5], followed by its day and month.
    link.Site().AddFault(Refuse("2E0604"));
    desktop.AnswerMessageBox(IDNO, kPasswordQuestion);
    desktop.When(IDD_DIAS_FESTIVOS)
        .Click(IDC_HOLIDAY_APPLY)
        .Do([](CDialog& d) {
            EXPECT_EQ(d.GetDlgItemText(IDC_HOLIDAY_PROGRESS), "Error writing. Holiday[5]=0/0");
        })
        .Escape();
    CDiasFestivos dialog;
    dialog.DoModal();
    // Holidays 0 to 4 were sent. The fifth counts as a write because the simulated meter had
    // already taken the frame when its answer was replaced.
    EXPECT_EQ(link.Meter().Writes().size(), 5u); // nothing after the fifth
}

// One read fills the two lists and Enter sends one write. The list positions are themselves the
// values on the wire: selecting 4 and 6 sends 04 and 06.
TEST_F(SetupHub, CommSettingsAreReadAndWritten) {
    desktop.When(IDD_COMM_SETUP)
        .Do([](CDialog& d) {
            EXPECT_EQ(CurSel(d, IDC_COMM_PROTOCOL), 3); // Modbus RTU
            EXPECT_EQ(CurSel(d, IDC_COMM_BAUD), 2);     // 9600
        })
        .Select(IDC_COMM_PROTOCOL, 4)
        .Select(IDC_COMM_BAUD, 6)
        .Enter();
    CCommSetupDialog dialog;
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(NewFrames(),
              (Frames{Finished(">FF1E22020005cc\r"), Finished(">FF2E220202000504060203040506070809"
                                                              "0A0B0C0D0E0Fcc\r")}));
    // The frame's offset 0005 is where the first byte lands, so the protocol is at 5 and the baud
    // index at 6.
    EXPECT_EQ(link.Meter().ClockEeprom(5), 4);
    EXPECT_EQ(link.Meter().ClockEeprom(6), 6);
    EXPECT_EQ(link.Meter().ClockEeprom(7), 0); // only the two bytes counted
}

// Unlike the address dialog, this one closes with IDOK even when the write was refused. The
// message is the only sign of the failure.
TEST_F(SetupHub, CommSettingsNotTakenSayErrorWriting) {
    link.Site().AddFault(Refuse("2E22"));
    desktop.AnswerMessageBox(IDNO, kPasswordQuestion);
    desktop.AnswerMessageBox(IDOK, "Error writing.");
    desktop.When(IDD_COMM_SETUP).Enter();
    CCommSetupDialog dialog;
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(Texts().back(), "Error writing.");
}

TEST_F(SetupHub, TransformersAreFourFloats) {
    desktop.When(IDD_AJUSTAR_TCS)
        .Do([](CDialog& d) { EXPECT_EQ(d.GetDlgItemText(IDC_CT_RATIO_A), "150"); })
        .SetText(IDC_CT_RATIO_A + 1, "200")
        .SetText(IDC_VAC_CALIBRATION, "1")
        .Click(IDC_CT_APPLY);
    CAjustarTCs dialog;
    EXPECT_EQ(dialog.DoModal(), IDOK);
    // Apply sends all four values in one frame, the untouched ones too: 150, 200, 150 and 1.0. An
    // edit that was not loaded correctly would therefore overwrite a good ratio.
    EXPECT_EQ(link.Meter().Writes(), Frames{Finished(">FF2E1600"
                                                     "43160000"
                                                     "43480000"
                                                     "43160000"
                                                     "3F800000"
                                                     "cc\r")});
    // The meter offers the same ratio as a float point, which shows that the block write reached
    // the stored value.
    EXPECT_EQ(link.Meter().Point(5, 101), 200.0f);
}

// The ranges are this dialog's: 25..5500 and 0.5..1.5.
TEST_F(SetupHub, TransformersOutOfRangeWriteNothing) {
    // Each pass puts one value just above its upper limit and leaves the others as loaded, so
    // either check alone has to stop the write. The dialog then stays open until Escape.
    for (const auto& [id, text] :
         {std::pair{IDC_CT_RATIO_A, "5501"}, std::pair{IDC_VAC_CALIBRATION, "1.6"}}) {
        desktop.When(IDD_AJUSTAR_TCS).SetText(id, text).Click(IDC_CT_APPLY).Escape();
        desktop.AnswerMessageBox(IDOK, "between");
        CAjustarTCs dialog;
        EXPECT_EQ(dialog.DoModal(), IDCANCEL) << text;
    }
    EXPECT_TRUE(link.Meter().Writes().empty());
}

// Both passes run on the same meter, so its list of writes grows over the two: four without the
// overwrite mark, then five with it.
TEST_F(SetupHub, PeriodChangeWritesTheLastMonthOnlyWhenOverwriting) {
    for (const bool overwrite : {false, true}) {
        desktop.When(IDD_CAMBIO_PERIODO)
            .Do([](CDialog& d) {
                EXPECT_EQ(d.GetDlgItemText(IDC_PERIOD_DAY), "1");
                EXPECT_EQ(d.GetDlgItemText(IDC_LAST_MONTH), "1");
            })
            .SetText(IDC_PERIOD_HOUR, "23")
            .Check(IDC_OVERWRITE, overwrite)
            .Click(IDC_PERIOD_APPLY)
            .Escape();
        CCambioPeriodo dialog;
        dialog.DoModal();
    }
    // Entries 0 to 3 belong to the first pass and 4 to 8 to the second.
    const std::vector<std::string>& writes = link.Meter().Writes();
    ASSERT_EQ(writes.size(), 4u + 5u);
    // Second write of the first pass: the hour typed above, sent to point 123.
    EXPECT_EQ(writes[1], Finished(WriteFloatPointFrame(255, 123, 23.0f)));
    // The extra write comes last in its pass, at index 4 + 4 = 8, and carries the month the dialog
    // showed.
    EXPECT_EQ(writes[8], Finished(WriteFloatPointFrame(255, 129, 1.0f)));
    EXPECT_EQ(link.Meter().Point(5, 123), 23.0f);
}

// The factory frame goes only after two Yes; the meter's settings go back to its defaults.
TEST_F(SetupHub, FactoryValuesAfterTwoYes) {
    constexpr const char* kFirst = "Restore popwer meter to factory defaults.\n\nDo you want to continue?";
    constexpr const char* kSecond = "Proceed with factory defaults.\n\nAre you sure?";
    // Sets holiday 0 to day 9, month 12, so that the return to the factory value can be seen. The
    // frame is handed straight to the meter and does not show up among the link's frames.
    link.Meter().HandleFrame(Finished(">nn2E0600090Ccc\r"));
    // A No to the first question ends it there, so no second answer is queued (0). The other pair
    // says Yes and then No.
    for (const std::pair<int, int>& answers : {std::pair{IDNO, 0}, std::pair{IDYES, IDNO}}) {
        desktop.AnswerMessageBox(answers.first, kFirst);
        if (answers.second) desktop.AnswerMessageBox(answers.second, kSecond);
        desktop.When(IDD_AJUSTAR_PW27).Click(IDC_HUB_FACTORY).Escape();
        CAjustarPw27 hub;
        hub.DoModal();
    }
    // Neither refusal may have sent anything. The call also moves the mark, so the check further
    // down sees only the frames of the confirmed run.
    EXPECT_TRUE(NewFrames().empty());
    desktop.AnswerMessageBox(IDYES, kFirst);
    desktop.AnswerMessageBox(IDYES, kSecond);
    desktop.AnswerMessageBox(IDOK, "Pw31 configured to factory values");
    desktop.When(IDD_AJUSTAR_PW27).Click(IDC_HUB_FACTORY).Escape();
    CAjustarPw27 hub;
    hub.DoModal();
    EXPECT_EQ(NewFrames(), Frames{Finished(">FF2E1E0000cc\r")});
    EXPECT_EQ(link.Meter().Holidays()[0].day, 1); // the written 9/12 is gone
    EXPECT_EQ(link.Meter().Holidays()[0].month, 1);
}

// Both confirmations are given before the link asks for the password, and the refusal then has to
// replace the success message.
TEST_F(SetupHub, FactoryValuesNotTakenSayErrorWriting) {
    link.Site().AddFault(Refuse("2E1E"));
    desktop.AnswerMessageBox(IDYES, "Restore popwer meter");
    desktop.AnswerMessageBox(IDYES, "Proceed with factory defaults");
    desktop.AnswerMessageBox(IDNO, kPasswordQuestion);
    desktop.AnswerMessageBox(IDOK, "Error writing.");
    desktop.When(IDD_AJUSTAR_PW27).Click(IDC_HUB_FACTORY).Escape();
    CAjustarPw27 hub;
    hub.DoModal();
    // Every box is searched, so the success text may not appear before or after the error either.
    for (const std::string& text : Texts())
        EXPECT_EQ(text.find("configured to factory"), std::string::npos);
}

// --- the clock ---

// The first tick loads the settings; later ticks show the meter's clock, which
// runs from the time "Sych with PC" set.
TEST_F(SetupHub, ClockLoadsOnTheFirstTickAndSyncsWithThePc) {
    // Filled by a step inside the dialog and compared after it has closed, so both strings have to
    // outlive DoModal.
    std::string shown, expected;
    // The edits are filled by a timer tick and not when the dialog opens, so the script lets 1100
    // ms of virtual time pass before it looks at them.
    desktop.When(IDD_RELOJ)
        .After(1100)
        .Do([](CDialog& d) {
            EXPECT_EQ(CurSel(d, IDC_DST_MODE), 1);
            EXPECT_FALSE(Enabled(d, IDC_SUMMER_DAY));
            EXPECT_EQ(d.GetDlgItemText(IDC_DST_MODE_TEXT), "DST auto change current: Summer");
            EXPECT_EQ(d.GetDlgItemText(IDC_SUMMER_DAY), "2");
            EXPECT_EQ(d.GetDlgItemText(IDC_WINTER_DAY), "29");
            EXPECT_EQ(d.GetDlgItemText(IDC_REVISION), "2.80");
            EXPECT_EQ(d.GetDlgItemText(IDC_DAYS_IN_SERVICE), "412");
        })
        .Click(IDC_SYNC_WITH_PC)
        .After(1000)
        .Do([&shown, &expected](CDialog& d) {
            // The text and the PC's time are taken in the same step, with no time passing between
            // them, so they can be compared to the second.
            shown = d.GetDlgItemText(IDC_CLOCK_TEXT);
            // The process clock counts weekdays from 0 for Sunday and ClockText from 1, hence the
            // + 1 below.
            const LocalTime pc = ProcessClock().Now();
            expected =
                ClockText({pc.year, pc.month, pc.day, pc.dayOfWeek + 1, pc.hour, pc.minute, pc.second});
            EXPECT_EQ(d.GetDlgItemText(IDC_VOLTAGE), "12.0");
        })
        .Escape();
    CReloj dialog;
    dialog.DoModal();
    const Frames frames = NewFrames();
    ASSERT_GE(frames.size(), 6u);
    // The first tick reads the settings first and the clock last. These four frames are compared
    // exactly.
    EXPECT_EQ(Frames(frames.begin(), frames.begin() + 4),
              (Frames{Finished(">FF1E05cc\r"), Finished(ReadPointFrame(255, 5, 116)), Finished(">FF09cc\r"),
                      Finished(">FF1E00cc\r")}));
    // The clock write carries the PC's time of that moment, so only its address and command are
    // compared.
    EXPECT_TRUE(frames[4].starts_with(">FF00")) << frames[4];
    EXPECT_EQ(shown, expected); // the meter's clock, set from the PC's, runs on
    EXPECT_EQ(g_CommDeviceOpen, 0);
}

// Manual mode opens the date edits; "Apply" writes the dates and the mode as 255.
TEST_F(SetupHub, ClockManualModeAndApply) {
    // Puts the mode to 7 before the dialog opens. Values of 3 and above are read as manual, index
    // 3.
    link.Meter().HandleFrame(Finished(WriteFloatPointFrame(255, kPw31DstMode, 7.0f)));
    desktop.When(IDD_RELOJ)
        .After(1100)
        .Do([](CDialog& d) {
            EXPECT_EQ(CurSel(d, IDC_DST_MODE), 3); // a read of 7
            EXPECT_TRUE(Enabled(d, IDC_SUMMER_DAY));
            EXPECT_TRUE(Enabled(d, IDC_WINTER_MONTH));
            EXPECT_EQ(d.GetDlgItemText(IDC_DST_MODE_TEXT), "Cambio de horario de verano / invierno MANUAL.");
        })
        .Select(IDC_DST_MODE, 0)
        .Do([](CDialog& d) {
            EXPECT_FALSE(Enabled(d, IDC_SUMMER_DAY));
            EXPECT_EQ(d.GetDlgItemText(IDC_DST_MODE_TEXT), "DST disabled.");
        })
        .Select(IDC_DST_MODE, 3)
        .SetText(IDC_SUMMER_DAY, "5")
        .Click(IDC_CLOCK_APPLY)
        .Escape();
    // The preset above may already count as a write, so only what the dialog adds after this point
    // is compared.
    const std::size_t before = link.Meter().Writes().size();
    CReloj dialog;
    dialog.DoModal();
    const Frames writes(link.Meter().Writes().begin() + static_cast<std::ptrdiff_t>(before),
                        link.Meter().Writes().end());
    // The block carries both dates: 05 is the summer day just typed and 1D the winter day 29 as it
    // was loaded. The mode follows as a separate point write, with index 3 sent as 255.
    EXPECT_EQ(writes, (Frames{Finished(">FF2E05020504021D0Acc\r"),
                              Finished(WriteFloatPointFrame(255, kPw31DstMode, 255.0f))}));
}

// The dates and the mode are two transactions, and a refusal of the first does not hold back the
// second.
TEST_F(SetupHub, ClockApplyNotTakenSaysErrorWriting) {
    link.Site().AddFault(Refuse("2E05"));
    desktop.AnswerMessageBox(IDNO, kPasswordQuestion);
    desktop.AnswerMessageBox(IDOK, "Error writing.");
    // Apply sends what the edits hold, so the first tick has to load them before the click.
    desktop.When(IDD_RELOJ).After(1100).Click(IDC_CLOCK_APPLY).Escape();
    CReloj dialog;
    dialog.DoModal();
    EXPECT_EQ(link.Meter().Writes().size(), 2u); // the mode still went
    EXPECT_EQ(Texts().back(), "Error writing.");
}

// A tick that comes while another waits in the link's retry question only counts.
TEST_F(SetupHub, ClockTicksDuringTheRetryQuestionOnlyCount) {
    std::string shown;
    // The silence is added only after the first tick, so that the settings and one clock reading
    // come through. It hits the clock command alone and repeats, which drives the next reading to
    // the retry question.
    desktop.When(IDD_RELOJ).After(1100).Do([this](CDialog&) {
        link.Site().AddFault(
            {.match = FaultMatch::Command, .text = "1E00", .kind = FaultKind::Silence, .repeat = true});
    });
    // The question stays open for 2500 ms while the timer runs on, so ticks arrive inside the
    // waiting transaction. Sending from them would mix two exchanges on one line.
    desktop.AnswerMessageBoxAfter(2500, IDCANCEL, "Communication error, retry?");
    desktop.When(IDD_RELOJ)
        .After(4000)
        .Do([&shown](CDialog& d) { shown = d.GetDlgItemText(IDC_CLOCK_TEXT); })
        .Escape();
    CReloj dialog;
    dialog.DoModal();
    EXPECT_EQ(shown.substr(0, 5), "Wait ");
    // This compares text, character by character, which orders the counts as long as they have one
    // digit: "Wait 3..." passes and "Wait 1..." does not.
    EXPECT_GE(shown, "Wait 2...");
    // Cancel ends the transaction after its first series, so no retried tries are added to the
    // count.
    int clockReads = 0;
    for (const std::string& frame : link.Frames())
        clockReads += frame == Finished(">FF1E00cc\r") ? 1 : 0;
    EXPECT_EQ(clockReads, 1 + 10); // the first tick's, then one transaction's ten tries: no second exchange
}

// --- the password gate ---

class EnergyGate : public SetupHub {
protected:
    // The password file is looked up under HELVANE_HOME, so the variable is turned to the link's
    // folder. The base class is built first, so the folder is already known here. The old value is
    // kept because the environment belongs to the whole test process.
    EnergyGate() {
        if (const char* home = std::getenv("HELVANE_HOME")) previousHome_ = home;
        ::setenv("HELVANE_HOME", link.Folder().c_str(), 1);
    }
    // A variable that was not set before is removed again instead of being left empty. This runs
    // before the base class destroys the link and its folder.
    ~EnergyGate() override {
        if (previousHome_)
            ::setenv("HELVANE_HOME", previousHome_->c_str(), 1);
        else
            ::unsetenv("HELVANE_HOME");
    }
    // Has to run before the hub opens the entry. It must return void, because the ASSERT macros
    // leave the function with a plain return.
    void StorePassword(const char* password) {
        PasswordFile file({"kwatrix_energy"});
        ASSERT_TRUE(file.Set("kwatrix_energy", password, PasswordFile::kFewestIterations));
        // The folder has to exist before Save writes the file into it.
        CreateFolder(link.Folder() + "/TQ8");
        ASSERT_TRUE(file.Save(PasswordFile::DefaultPath()));
    }
    // Types the text into the entry and closes it with the button given.
    void Enter(const char* typed, int button) {
        // This only queues steps; nothing runs until DoModal. The click in the hub opens the
        // entry, whose steps then run inside that click, so several calls play several attempts in
        // turn.
        desktop.When(IDD_AJUSTAR_PW27).Click(IDC_HUB_ENERGY);
        desktop.When(IDD_PASSWORD).SetText(IDC_PASSWORD, typed).Click(button);
    }
    bool Opened() {
        // The desktop keeps the ids of the dialogs it has opened, so this can be asked after they
        // have all closed.
        const std::vector<int>& opened = desktop.OpenedDialogs();
        return std::find(opened.begin(), opened.end(), IDD_AJUSTAR_DATOS_ENERGIA) != opened.end();
    }

private:
    // Empty when the variable was not set, which is different from set to an empty text.
    std::optional<std::string> previousHome_;
};

// No password file is written here, so a missing entry must count as a mismatch and not as an open
// door.
TEST_F(EnergyGate, NoStoredPasswordMatchesNothing) {
    Enter("abc", IDC_PASSWORD_OK);
    desktop.AnswerMessageBox(IDOK, "Password incorrecto.");
    desktop.When(IDD_AJUSTAR_PW27).Escape();
    CAjustarPw27 hub;
    hub.DoModal();
    EXPECT_FALSE(Opened());
}

TEST_F(EnergyGate, AWrongPasswordAndARightOne) {
    StorePassword("xyz");
    // Differs from the stored password only in the case of the last letter, so the comparison has
    // to respect case.
    Enter("xyZ", IDC_PASSWORD_OK);
    desktop.AnswerMessageBox(IDOK, "Password incorrecto.");
    Enter("xyz", IDC_PASSWORD_OK);
    desktop.When(IDD_AJUSTAR_DATOS_ENERGIA).Escape();
    desktop.When(IDD_AJUSTAR_PW27).Escape();
    CAjustarPw27 hub;
    hub.DoModal();
    EXPECT_TRUE(Opened());
    // One message for two attempts: the right password opens the energy dialog without any box.
    EXPECT_EQ(Texts(), std::vector<std::string>{"Password incorrecto."});
    // The entry is masked, and the file holds no password in the clear.
    EXPECT_NE(FindDialogTemplate(IDD_PASSWORD)->controls[1].style & ES_PASSWORD, 0u);
    std::string stored;
    // Reads the file as it lies on disk, so the search below covers its whole text, the entry's
    // name included.
    ASSERT_TRUE(ReadTextFile(PasswordFile::DefaultPath(), stored));
    EXPECT_EQ(stored.find("xyz"), std::string::npos);
}

// Whichever way the entry closes, what it took is compared.
TEST_F(EnergyGate, CancelComparesTheEntryAsTaken) {
    // The stored password is the very text typed, so only the way the entry is closed can make the
    // comparison fail.
    StorePassword("xyz");
    Enter("xyz", IDCANCEL); // Cancel takes nothing: the empty entry is compared
    desktop.AnswerMessageBox(IDOK, "Password incorrecto.");
    desktop.When(IDD_AJUSTAR_PW27).Escape();
    CAjustarPw27 hub;
    hub.DoModal();
    EXPECT_FALSE(Opened());
}

} // namespace
