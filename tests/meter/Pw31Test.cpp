// The Pw31 service dialog against the simulated Pw31: identity and clock,
// calibration, erase and factory reset with their confirmations, the memory
// view's navigation, and the CSV files byte for byte.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <set>
#include <sstream>
#include <vector>

#include "meter/KwatrixState.h"
#include "meter/MemoryDump.h"
#include "meter/MeterMap.h"
#include "meter/Pw31.h"
#include "platform/io/TextFile.h"
#include "resources/kwatrix/KwatrixTemplates.h"
#include "resources/kwatrix/Pw31Templates.h"
#include "tests/meter/MeterTestSupport.h"
#include "tests/support/ScriptedDesktop.h"
#include "tests/support/TextViewerGuard.h"

namespace {

using namespace kwatrix;

// Drives Cpw31 and CMemoryDump by scripted steps and checks what is left on screen, on the line
// and on disk: control texts, message boxes, frames sent, registers and files. A test first queues
// its faults and the answers to message boxes, in the order the boxes will come. Run or RunDump
// then queues the dialog's steps and calls DoModal, which returns once the closing Escape is
// played. Checks inside Do steps see the open dialog; those after the run see what it left.
// MemoryView extends Pw31Dialog and uses the same link.
std::size_t Count(const std::string& text, const std::string& part) {
    std::size_t n = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++n;
    return n;
}

// Six prices, one a line, in the order the cost report uses them: energy for base, intermediate
// and peak, then the demand price, then the factors the report prints as FRI (0.3) and FRB (0.15).
constexpr const char* kTariffs = "0.7129\n0.8527\n1.8143\n188.6700\n0.3000\n0.1500\n";

// Fixture for the service dialog. GoogleTest builds a new one for each test, so the link, its
// meter and its frame count start afresh every time. The templates are registered in the
// constructor, before any test body opens a dialog.
class Pw31Dialog : public DialogTest {
protected:
    Pw31Dialog() { RegisterKwatrixTemplates(); }

    // Runs the dialog with the steps given, then leaves it.
    void Run(const std::function<void(ScriptedDesktop::Script&)>& steps) {
        // The script must be complete before DoModal, which does not return until the dialog
        // closes. Steps queued after that call would come too late.
        auto script = desktop.When(IDD_PW31);
        steps(script);
        // Escape goes last, behind the caller's steps; it is what ends the modal loop.
        script.Escape();
        Cpw31 dialog;
        dialog.DoModal();
    }
    // Frames sent since `from`.
    std::vector<std::string> FramesSince(std::size_t from) const {
        const auto all = link.Frames();
        return {all.begin() + static_cast<std::ptrdiff_t>(std::min(from, all.size())), all.end()};
    }
    // The boxes of "Create Excel file" ticked as given, the others cleared.
    static void Tick(ScriptedDesktop::Script& s, const std::vector<int>& ticked) {
        // Every box is set one way or the other, so the dialog's own starting ticks cannot add a
        // section to the file. The two boxes that open a file are cleared too unless a test asks
        // for them.
        for (int box : {IDC_PW31_TOTAL, IDC_PW31_PERIODS, IDC_PW31_DAYS, IDC_PW31_MONTHS, IDC_PW31_INCLUDE_COST,
                        IDC_PW31_OPEN_EXCEL, IDC_PW31_OPEN_AFTER_CAPTURE})
            s.Check(box, std::find(ticked.begin(), ticked.end(), box) != ticked.end());
    }

    // Some tests build a second MeterLink of their own while this one exists. The dialog then
    // talks to the newer one, which is why those tests count frames and writes on their local
    // link.
    MeterLink link;
};

TEST_F(Pw31Dialog, OpensWithTheIdentityAndTheClock) {
    // Indexed by the clock's dayOfWeek, so Sunday must stay at 0.
    static const char* const kDays[] = {"Domingo", "Lunes", "Martes", "Miercoles", "Jueves", "Viernes", "Sabado"};
    Run([this](ScriptedDesktop::Script& s) {
        s.Do([this](CDialog& d) {
            // The text holds single-byte characters, \xF3 and \xED, not UTF-8. The literal is
            // broken after \xED because the next letter, a, is also a hex digit: written without
            // the break, the escape would take it in and the text would no longer match.
            EXPECT_EQ(d.GetDlgItemText(IDC_PW31_PANEL),
                      "Device ID:\t\tPW31\nVersi\xF3n:\t\t\t2.80\nD\xED" "as en servicio:\t412");
            const LocalTime t = link.Meter().Clock();
            EXPECT_EQ(d.GetDlgItemText(IDC_PW31_TEXT),
                      Format("Real time clock and calendar:\t%d:%02d:%02d  %d/%02d/%04d %s", t.hour, t.minute,
                             t.second, t.day, t.month, t.year, kDays[t.dayOfWeek]));
            EXPECT_EQ(d.GetDlgItemText(IDC_PW31_PERIOD), "Actual / Curent period");
            EXPECT_FALSE(d.GetDlgItem(IDC_PW31_WRITE_CAL)->IsWindowEnabled());
            EXPECT_FALSE(d.GetDlgItem(IDC_PW31_UNUSED1)->IsWindowEnabled());
        });
    });
    // Opening costs exactly two frames, identity and then clock. The frame counts of later tests
    // start from this 2.
    EXPECT_EQ(link.Frames(), (std::vector<std::string>{Finished(kIdentityFrame), Finished(">FF1E0700cc\r")}));
}

TEST_F(Pw31Dialog, AnotherMeterClosesItAtOnce) {
    // A local link with a directly attached Pw29 takes the place of the fixture's Pw31 for this
    // test.
    MeterLink older{{.meters = {PowerMeterConfig{.model = PowerMeterModel::Pw29, .direct = true}}}};
    desktop.AnswerMessageBox(IDOK, "Invalid PW31 power meter detected on this address.");
    Cpw31 dialog;
    // No script is queued, since the dialog has to end by itself. A version that stayed open would
    // have no Escape to close it.
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    // The identity alone decides: the clock is not asked for once the model is found to be wrong.
    EXPECT_EQ(older.Frames().size(), 1u);
}

// Writing is refused until every calibration register was read; Inv-1 and
// Inv-3 give register 105 the value 5, and the values are read back.
TEST_F(Pw31Dialog, CalibrationIsWrittenOnlyAfterARead) {
    Run([](ScriptedDesktop::Script& s) {
        // The controls of the three phases have consecutive ids, so IDC_PW31_INV1 + 2 is Inv-3 and
        // IDC_PW31_CT_RATING1 + 1 is the second rating. Renumbering them apart would break these
        // steps.
        s.Click(IDC_PW31_WRITE_CAL) // disabled: ignored
            .Click(IDC_PW31_READ_CAL)
            .Do([](CDialog& d) {
                EXPECT_TRUE(d.GetDlgItem(IDC_PW31_WRITE_CAL)->IsWindowEnabled());
                EXPECT_EQ(d.GetDlgItemText(IDC_PW31_CT_RATING1), "150");
                EXPECT_EQ(d.GetDlgItemText(IDC_PW31_CT_SECONDARY), "Sec. curr 5A (0.1 Ohm burden)");
                EXPECT_EQ(d.GetDlgItemText(IDC_PW31_TEXT),
                          "AMPS:\t 41.2 \t 39.8 \t43.1\nTCS \t 150 \t 150 \t 150\nVAC\t 1.00 calib 1.\nVAC:\t 127.3 "
                          "\t 126.9 \t127.8\nInvert\t 0 \t 0 \t0");
            })
            .Check(IDC_PW31_INV1)
            .Check(IDC_PW31_INV1 + 2)
            .SetText(IDC_PW31_CT_RATING1 + 1, "200")
            .Click(IDC_PW31_WRITE_CAL)
            .Do([](CDialog& d) { EXPECT_TRUE(d.GetDlgItemText(IDC_PW31_TEXT).ends_with("Invert\t 1 \t 0 \t1")); });
    });
    EXPECT_EQ(link.Meter().Point(5, 105), 5.0f);
    // The ratings lie in consecutive registers from 100, so the second box, set to 200, lands in
    // 101.
    EXPECT_EQ(link.Meter().Point(5, 101), 200.0f);
    const auto& writes = link.Meter().Writes();
    // Nine writes for one accepted click. Only three controls were changed, so the whole set goes
    // out, not just the differences.
    ASSERT_EQ(writes.size(), 9u);
    // The first rating was left at the 150 read from the meter and is still written, ahead of the
    // rest; the inversion bits in register 105 come last.
    EXPECT_EQ(writes[0], Finished(WriteFloatPointFrame(255, 100, 150.0f)));
    EXPECT_EQ(writes[8], Finished(WriteFloatPointFrame(255, 105, 5.0f)));
}

TEST_F(Pw31Dialog, AFailedCalibrationReadKeepsWritingDisabled) {
    // With repeat set, the refusal also meets the retries, so the read cannot recover and ends in
    // the message box, which is answered with Cancel.
    link.Site().AddFault({.match = FaultMatch::Command, .text = "158202", .kind = FaultKind::NReply, .code = "03", .repeat = true});
    desktop.AnswerMessageBox(IDCANCEL, "Communication error, retry?");
    Run([](ScriptedDesktop::Script& s) {
        // commFail is a global that outlives a single read. It is cleared once the dialog is open,
        // so that the read starts from a clear flag and its own failure is what keeps the button
        // disabled.
        s.Do([](CDialog&) { commFail = 0; }).Click(IDC_PW31_READ_CAL).Do([](CDialog& d) {
            EXPECT_FALSE(d.GetDlgItem(IDC_PW31_WRITE_CAL)->IsWindowEnabled());
        });
    });
    EXPECT_TRUE(link.Meter().Writes().empty());
}

// Erase and factory reset run only after two Yes, and say they were done only
// when the meter took the frame; the erase carries the meter's guard byte.
TEST_F(Pw31Dialog, EraseAndFactoryResetAskTwiceAndReportTheOutcome) {
    // One row is one press of a button. The answers are those to the confirmations only; the boxes
    // for a refusal and for the outcome are queued in the loop.
    struct Case {
        int button;
        std::vector<int> answers;
        bool refused; // every try answered N
        std::string write; // "" nothing written
        std::string outcome;
    };
    // FF is 255, the address of the directly attached meter, written out here; Finished completes
    // the frame with its checksum in place of cc.
    const std::string erase = Finished(">FF1E20A500cc\r");
    const std::string factory = Finished(">FF2E1E0000cc\r");
    const Case cases[] = {
        {IDC_PW31_ERASE, {IDNO}, false, "", ""},
        {IDC_PW31_ERASE, {IDYES, IDNO}, false, "", ""},
        {IDC_PW31_ERASE, {IDYES, IDYES}, false, erase, "Energy data has been reset."},
        {IDC_PW31_ERASE, {IDYES, IDYES}, true, "", "Error writing."},
        {IDC_PW31_FACTORY, {IDYES, IDNO}, false, "", ""},
        {IDC_PW31_FACTORY, {IDYES, IDYES}, false, factory, "Pw31 reset to factory defaults."},
        {IDC_PW31_FACTORY, {IDYES, IDYES}, true, "", "Error writing."},
    };
    for (const Case& c : cases) {
        // A new link for each row: otherwise the frames of one erase would still be in Writes()
        // for the next row, and its energy registers would already be zero.
        MeterLink meter;
        for (int answer : c.answers)
            desktop.AnswerMessageBox(answer);
        // A refused row meets one more box between the confirmations and the outcome. Its answer
        // has to be queued here, after the Yes answers and before the outcome, because answers are
        // used in order.
        if (c.refused) {
            meter.Site().AddFault({.match = FaultMatch::Command, .text = c.button == IDC_PW31_ERASE ? "1E20" : "2E1E",
                                   .kind = FaultKind::NReply, .code = "03", .repeat = true});
            desktop.AnswerMessageBox(IDCANCEL, "Communication error, retry?");
        }
        // Rows that stop at a No have an empty outcome and queue nothing, as the dialog then
        // reports nothing.
        if (!c.outcome.empty()) desktop.AnswerMessageBox(IDOK, c.outcome);
        const int button = c.button;
        Run([button](ScriptedDesktop::Script& s) { s.Click(button); });
        if (!c.refused) // a refusal's frame may have reached the meter
            EXPECT_EQ(meter.Meter().Writes(), c.write.empty() ? std::vector<std::string>{}
                                                              : std::vector<std::string>{c.write})
                << c.button << " " << c.answers.size();
        // The frame being taken is not enough: register 200 must read zero afterwards. Rows with
        // an empty write are left out, since there the energy was not erased.
        if (c.button == IDC_PW31_ERASE && !c.write.empty()) EXPECT_EQ(meter.Meter().Point(5, 200), 0.0f);
    }
}

// The instantaneous and energy points, one line each, byte for byte.
TEST_F(Pw31Dialog, InstantAndEnergyPointFiles) {
    // Two files are written but only one box is queued. The points file reports through the text
    // control, which is left showing its last line; the energy file has its message box when it is
    // not to be opened.
    desktop.AnswerMessageBox(IDOK, "Pw31energy.csv file created.");
    Run([](ScriptedDesktop::Script& s) {
        s.Click(IDC_PW31_INSTANT_CSV)
            .Do([](CDialog& d) { EXPECT_EQ(d.GetDlgItemText(IDC_PW31_TEXT), "ADF-37,1.000,Curr_tariff__BIP"); })
            .Check(IDC_PW31_OPEN_EXCEL, false)
            .Click(IDC_PW31_ENERGY_CSV);
    });
    const std::string instant = link.File(kInstantCsvFile);
    EXPECT_TRUE(instant.starts_with("ADF-1,127.300,Volts_L1_N\r\nADF-2,126.900,Volts_L2_N\r\n")) << instant;
    EXPECT_NE(instant.find("\r\nADF-26,60.000,Freq_Hz\r\n"), std::string::npos);
    // 37 line ends, in step with the last line, ADF-37: one line a point, no heading, and the last
    // line is ended too.
    EXPECT_EQ(std::count(instant.begin(), instant.end(), '\n'), 37);
    // The figures can be checked against each other. Total energy is 1520.25 + 2840.5 + 960.75 =
    // 5321.5, while the total demand is the largest of the three, 110, not their sum. Power factor
    // is 5321.5 / 5630.75 = 0.945. Times and dates are packed into one number: 1830 is 18:30 and
    // 312 is month 3, day 12.
    EXPECT_EQ(link.File(kEnergyCsvFile),
              "ADF-201,1520.250,KWh base\r\nADF-202,2840.500,KWh intermediate\r\nADF-203,960.750,KWh peak\r\n"
              "ADF-204,1610.000,KVAh base\r\nADF-205,3010.250,KVAh intermediate\r\nADF-206,1010.500,KVAh peak\r\n"
              "ADF-207,62.500,Maximum demand base\r\nADF-208,91.250,Maximum demand intermedia\r\n"
              "ADF-209,110.000,Maximum demand  peak\r\nADF-210,5321.500,KWh Total\r\nADF-211,5630.750,KVAh Total\r\n"
              "ADF-212,110.000,Maximum demand Total\r\nADF-213,1.000,Multiplier KWh/KVAh modbus x1000\r\n"
              "ADF-214,1830.000,MD hr:min base\r\nADF-215,312.000,MD month/day base\r\n"
              "ADF-216,1015.000,MD hr:min intermediate\r\nADF-217,314.000,MD month/day intermediate\r\n"
              "ADF-218,1945.000,MD hr:min  peak\r\nADF-219,309.000,MD month/day  punta\r\n"
              "ADF-220,0.945,Period power factor\r\n");
}

// "Open Excel " opens the file with the desktop's program (the path field keeps
// the Windows default); without that program or a text viewer, one box says why.
TEST_F(Pw31Dialog, TheEnergyFileOpensWithTheDesktopsProgram) {
    Run([](ScriptedDesktop::Script& s) { s.Check(IDC_PW31_OPEN_EXCEL, true).Click(IDC_PW31_ENERGY_CSV); });
    EXPECT_EQ(link.Desktop().Opened(), std::vector<std::string>{kEnergyCsvFile});
    // A file that opens is its own confirmation, so no box says that it was created.
    EXPECT_TRUE(desktop.MessageBoxes().empty());

    // From here on there is no opener, and the viewer set up below is missing as well, so both
    // ways to show the file fail and the box has to give both reasons, the opener's first.
    DesktopPrograms none(false);
    TextViewerGuard viewer(link.Folder());
    viewer.Missing();
    desktop.AnswerMessageBox(IDOK, "Error loading Excel.\nPw31energy.csv was written but not opened: cannot start "
                                   "xdg-open: No such file or directory; cannot start /nonexistent/viewer: No such "
                                   "file or directory.");
    Run([](ScriptedDesktop::Script& s) { s.Check(IDC_PW31_OPEN_EXCEL, true).Click(IDC_PW31_ENERGY_CSV); });
    // The list holds the boxes of the whole test. It was empty after the first run, so this one is
    // the error, with no "created" box beside it.
    EXPECT_EQ(desktop.MessageBoxes().size(), 1u);
}

// An opener that starts and then finds no program for the file (xdg-open's exit
// status 3 on a desktop without a spreadsheet) gives way to the text viewer of
// the reports; where that is missing too, a box names the file and both reasons.
TEST_F(Pw31Dialog, AWaveformTheDesktopCannotOpenIsShownAsTheReportsAreOrSaid) {
    struct Case {
        const char* what;
        int openerStatus;
        bool viewerThere;
        const char* box; // nullptr: none
    };
    const Case cases[] = {
        {"the opener found a program", 0, true, nullptr},
        {"no program for the file", 3, true, nullptr},
        {"its program failed", 4, true, nullptr},
        {"nothing shows it", 3, false,
         "Error loading Excel.\nPw31waveform.csv was written but not opened: xdg-open ended with exit status 3; "
         "cannot start /nonexistent/viewer: No such file or directory."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Fresh for each row, so that Opened() below holds this row's file alone.
        DesktopPrograms programs;
        programs.OpenerEndsWith(c.openerStatus);
        TempFolder notes;
        TextViewerGuard viewer(notes.Path());
        if (!c.viewerThere) viewer.Missing();
        // Boxes add up over the rows, so the count is taken before the run and only the difference
        // is checked.
        const std::size_t boxes = desktop.MessageBoxes().size();
        if (c.box) desktop.AnswerMessageBox(IDOK, c.box);
        Run([](ScriptedDesktop::Script& s) {
            s.Check(IDC_PW31_OPEN_AFTER_CAPTURE, true).Click(IDC_PW31_WAVEFORM_CSV);
        });
        // The opener is tried first in every row, also in those where it fails afterwards.
        EXPECT_EQ(programs.Opened(), std::vector<std::string>{kWaveformCsvFile});
        EXPECT_EQ(desktop.MessageBoxes().size(), boxes + (c.box ? 1 : 0));
        // The viewer is expected to have the file only where the opener ended with an error and a
        // viewer exists.
        if (c.viewerThere && c.openerStatus != 0) EXPECT_EQ(viewer.Opened(), kWaveformCsvFile);
    }
}

// A point whose read failed is written as "(not read)".
TEST_F(Pw31Dialog, AFailedPointReadIsMarked) {
    // The fault matches the read behind ADF-26 alone and repeats, so the retry fails as well and
    // the box comes up.
    link.Site().AddFault({.match = FaultMatch::Command, .text = "151902", .kind = FaultKind::NReply, .code = "03", .repeat = true});
    desktop.AnswerMessageBox(IDCANCEL, "Communication error, retry?");
    Run([](ScriptedDesktop::Script& s) { s.Click(IDC_PW31_INSTANT_CSV); });
    // The line keeps its number and name and only the value gives way to the mark, so a reader of
    // the file still finds each point on its usual line.
    EXPECT_NE(link.File(kInstantCsvFile).find("\r\nADF-26,(not read),Freq_Hz\r\n"), std::string::npos);
}

// Sample 16 of phase 1 is the crest of its voltage: 127.3 V x sqrt 2 = 180 V,
// the current 41.2 A x sqrt 2 x 0.95 = 55 A (the simulated meter's counts of
// 0.749 A), and their product; the zero reference is the raw word.
TEST_F(Pw31Dialog, WaveformFile) {
    desktop.AnswerMessageBox(IDOK, "Pw31waveform.csv file created.");
    Run([](ScriptedDesktop::Script& s) { s.Check(IDC_PW31_OPEN_AFTER_CAPTURE, false).Click(IDC_PW31_WAVEFORM_CSV); });
    std::istringstream file(link.File(kWaveformCsvFile));
    std::vector<std::string> lines;
    // getline splits at \n and leaves the \r of each line in place, which is why the heading and
    // the last field below are compared with a \r at the end.
    for (std::string line; std::getline(file, line);)
        lines.push_back(line);
    // One heading and 64 samples.
    ASSERT_EQ(lines.size(), 65u);
    EXPECT_EQ(lines[0], "V-L1,V-L2,V-L3,A-L1,A-L2,A-L3,W-L1,W-L2,W-L3,ref_amps\r");
    std::vector<std::string> fields;
    std::istringstream sample(lines[17]);
    for (std::string field; std::getline(sample, field, ',');)
        fields.push_back(field);
    ASSERT_EQ(fields.size(), 10u) << lines[17];
    EXPECT_EQ(fields[0], "180");
    EXPECT_EQ(fields[3], "55");
    // The power is the product of the whole numbers written beside it, 180 x 55 = 9900.
    // Multiplying before rounding would give about 180.03 x 55.35 = 9965.
    EXPECT_EQ(fields[6], "9900");
    EXPECT_EQ(fields[9], "2048\r");
    // calibration read first, then the start, 32 blocks
    EXPECT_EQ(link.Frames().size(), 2u + 15u + 1u + 32u);
    // The program path from the dialog's field is kept in this file even when the waveform is not
    // to be opened.
    EXPECT_EQ(link.File("pw31xl.ini"), "C:\\Program files\\Microsoft Office\\Office12\\excel.exe\r\n");
}

// One period's report, to the byte, including its uneven commas and the tab after the totals.
// Energy totals are sums, 1000 + 2000 + 800 = 3800, and the demand total is the largest, 110. The
// cost case expects this same text with the prices after it, so a change to the layout shows up in
// both cases.
constexpr const char* kTotalReport =
    " ( Pw31 ) ,----------------------------------------------------------\r\n"
    "Period:,[ Accumulated (Total) ]\r\n\r\ntariff,Base,Intermediate,Peak\r\n"
    "KWh,1000.000,2000.000,800.000\r\nKVAh,1050.000,2050.000,850.000,\r\nDM,60.000,90.000,110.000\r\n"
    "TOTAL,KWh,KVAh, DM (max)\r\n,3800.000,3950.000,110.000\t\r\n\r\n"
    "Max demand,Hora,Fecha\r\nDM-Base,09:15,01/03\r\nDM-Inter,10:25,01/03\r\nDM-Peak,11:35,01/03\r\n"
    ",Time,Date\r\nStart,00:00,01/03\r\nEnd,23:59,28/03\r\n\r\n";

TEST_F(Pw31Dialog, FullCaptureFileByTheBoxes) {
    PutFileBytes("tarifas.ini", kTariffs);
    struct Case {
        const char* what;
        std::vector<int> ticked;
        std::function<void(const std::string&)> check;
    };
    const Case cases[] = {
        {"none ticked: an empty file", {}, [](const std::string& f) { EXPECT_EQ(f, ""); }},
        {"the total alone", {IDC_PW31_TOTAL}, [](const std::string& f) { EXPECT_EQ(f, kTotalReport); }},
        {"the total with its cost", {IDC_PW31_TOTAL, IDC_PW31_INCLUDE_COST},
         [](const std::string& f) {
             // Energy costs are quantity times price: 1000 x 0.7129 = 712.90. Demand is billed as
             // DF, the peak demand plus a share of what the other tariffs have above it. Here
             // intermediate (90) and base (60) lie below the peak (110), so both differences count
             // as 0 rather than negative, DF stays 110, and the charge is 110 x 188.67 = 20753.70.
             EXPECT_TRUE(f.starts_with(
                 std::string(kTotalReport) +
                 "tariff prices:\r\nKWh,Price.,Total $\r\n1000.000,0.7129,712.90,KWh BASE\r\n"
                 "2000.000,0.8527,1705.40,KWh INTERMEDIATE\r\n800.000,1.8143,1451.44,KWh PEAK\r\n"
                 "60.000,,,DB  BASE\r\n90.000,,,DI  INTERMEDIATE\r\n110.000,,,DP  PEAK\r\n"
                 "110.000,188.67,20753.70,Demand KW,DF[110.000] = DP[110.000] + (FRI[0.300] * dDI_DP[0.000]) + "
                 "(FRB[0.150] * dDB_DPI[0.000])\r\n"))
                 << f;
             EXPECT_NE(f.find("2000.000,0.8527,1705.40,KWh INTERMEDIATE\r\n"), std::string::npos) << f;
             EXPECT_NE(f.find("\r\n90.000,,,DI  INTERMEDIATE\r\n"), std::string::npos) << f;
             EXPECT_TRUE(f.ends_with(",$$$ TOTAL period cost.\r\n\r\n")) << f;
         }},
        {"the months: February's equal base and intermediate demands are its maximum", {IDC_PW31_MONTHS},
         [](const std::string& f) {
             EXPECT_EQ(Count(f, "Period:,[ "), 12u);
             // The tie is the edge case: a rule that looks for one tariff strictly above both
             // others would find none here. The maximum must still come out as 120.5. The energy
             // totals are sums as usual, 1075 + 2082.5 + 825 = 3982.5.
             EXPECT_NE(f.find("Period:,[ February ]\r\n\r\ntariff,Base,Intermediate,Peak\r\nKWh,1075.000,2082.500,"
                              "825.000\r\nKVAh,1135.000,2142.500,885.000,\r\nDM,120.500,120.500,100.000\r\n"
                              "TOTAL,KWh,KVAh, DM (max)\r\n,3982.500,4162.500,120.500\t\r\n"),
                       std::string::npos)
                 << f;
             EXPECT_NE(f.find("Period:,[ December ]"), std::string::npos);
         }},
        {"the current and last periods, in their order", {IDC_PW31_PERIODS},
         [](const std::string& f) {
             // The closing bracket belongs to the search, so that "Previous" does not also match
             // "Previous 2" or "Previous 3".
             const auto at = [&f](const char* name) { return f.find(std::string("Period:,[ ") + name + " ]"); };
             EXPECT_LT(at("Current"), at("Previous"));
             EXPECT_LT(at("Previous"), at("Previous 2"));
             EXPECT_LT(at("Previous 2"), at("Previous 3"));
             // npos is the largest size_t, so the comparisons above would also hold if the last
             // heading were missing. Finding it here, together with that chain, proves that all
             // four are present.
             EXPECT_NE(at("Previous 3"), std::string::npos);
             EXPECT_NE(f.find("KWh,1520.250,2840.500,960.750\r\n"), std::string::npos);
         }},
        {"the last 24 hours and 7 days", {IDC_PW31_DAYS},
         [](const std::string& f) {
             const std::string separator = " ( Pw31 ) ," + std::string(58, '-') + "\r\n";
             // The whole file is compared, so no period report may slip in. Each section has its
             // own separator, the hours stand six to a line, and the last line has no line end.
             EXPECT_EQ(f, separator +
                              "KWh 24 hr:\r\n00..05 hrs,6.500,6.200,6.000,6.100,6.400,7.800\r\n"
                              "06..11 hrs,10.500,14.200,17.900,19.600,20.300,21.000\r\n"
                              "12..17 hrs,20.800,19.900,20.400,20.900,19.700,18.200\r\n"
                              "18..23 hrs,16.000,13.500,11.200,9.400,8.100,7.000\r\n\r\n" +
                              separator +
                              "KWh 7 days,Sunday,Monday,Tuesday,Wednesday,Thursday,Friday,Saturday\r\n"
                              ",182.500,318.250,322.000,315.750,320.500,311.000,190.250");
         }},
    };
    for (const Case& c : cases) {
        desktop.AnswerMessageBox(IDOK, "Pw31captureFull.csv file created.");
        const std::vector<int> ticked = c.ticked;
        // Capturing by reference is enough, because Run plays the script to its end before it
        // returns. The boxes must be set before the click, which reads them.
        Run([&ticked](ScriptedDesktop::Script& s) {
            Tick(s, ticked);
            s.Click(IDC_PW31_FULL_CSV);
        });
        // All rows write the same file name, so each is checked before the next run replaces it.
        c.check(link.File(kFullCaptureFile));
    }
}

// One press writes up to 17 period reports: a price file that does not load, or
// prices whose totals overflow, is told once a press and marked in each report.
TEST_F(Pw31Dialog, TariffsThatGiveNoCostAreToldOnceAPress) {
    struct Case {
        const char* what;
        const char* prices; // nullptr: no file
        const char* told;
    };
    // 3e38 still fits in a float, whose limit is about 3.4e38, so the second file loads without
    // error. The overflow appears only once a price is multiplied: 1000 kWh at 3e38 is far past
    // the limit.
    const Case cases[] = {
        {"no price file", nullptr, "There is no tarifas.ini here: \"Energy cost\" sets the prices."},
        {"prices whose totals overflow", "3e38\n3e38\n3e38\n3e38\n0.3\n0.15\n",
         "The prices of tarifas.ini are too large: a total overflows."},
    };
    for (const Case& c : cases) {
        // Clears what an earlier row or test may have left, so that the first row really has no
        // price file. Removing a file that is not there is no error.
        std::filesystem::remove("tarifas.ini");
        if (c.prices) PutFileBytes("tarifas.ini", c.prices);
        const std::size_t boxes = desktop.MessageBoxes().size();
        // The tariff box comes before the one that closes the export. Just one of it is queued
        // although many reports need the prices.
        desktop.AnswerMessageBox(IDOK, std::string("Error loading tariffs.\n") + c.told);
        desktop.AnswerMessageBox(IDOK, "Pw31captureFull.csv file created.");
        Run([](ScriptedDesktop::Script& s) {
            Tick(s, {IDC_PW31_TOTAL, IDC_PW31_PERIODS, IDC_PW31_MONTHS, IDC_PW31_INCLUDE_COST});
            s.Click(IDC_PW31_FULL_CSV);
        });
        EXPECT_EQ(desktop.MessageBoxes().size() - boxes, 2u) << c.what;
        const std::string file = link.File(kFullCaptureFile);
        // 1 total, 4 periods and 12 months make 17. The reports are written in full even when no
        // cost can be given.
        EXPECT_EQ(Count(file, "Period:,[ "), 17u) << c.what;
        EXPECT_EQ(Count(file, "\r\n*** Error loading tariffs ***\r\n\r\n"), 17u) << c.what;
        // An overflow that got through would be printed as inf, and a difference of two such
        // values as nan. Neither may reach the file.
        EXPECT_EQ(file.find("nan"), std::string::npos) << c.what;
        EXPECT_EQ(file.find("inf"), std::string::npos) << c.what;
    }
}

// "Yes" after a failed read goes on: the tariff not read is marked, and no cost
// is computed from it. (The read fails by a declined password, which leaves the
// link's latch clear.)
TEST_F(Pw31Dialog, AFailedPeriodReadIsMarkedAndCostsNothing) {
    // The prices are good here, so a missing cost can come only from the failed read.
    PutFileBytes("tarifas.ini", kTariffs);
    // This fault has no repeat: it hits the read of the intermediate tariff once, and the peak
    // tariff after it is read normally.
    link.Site().AddFault({.match = FaultMatch::Command, .text = "1E1F0001", .kind = FaultKind::NReply, .code = "EE"});
    // Declining the password makes the read fail, and only then does the dialog ask whether to go
    // on; the answers are queued in that order.
    desktop.AnswerMessageBox(IDNO, "Password level insuficent");
    desktop.AnswerMessageBox(IDYES, "Error reding, continue?");
    desktop.AnswerMessageBox(IDOK, "Pw31captureFull.csv file created.");
    Run([](ScriptedDesktop::Script& s) {
        Tick(s, {IDC_PW31_TOTAL, IDC_PW31_INCLUDE_COST});
        s.Click(IDC_PW31_FULL_CSV);
    });
    const std::string f = link.File(kFullCaptureFile);
    // The totals are marked along with the tariff. A sum of base and peak alone, 1800, would look
    // like a real total but leave out the 2000 of the tariff not read.
    EXPECT_NE(f.find("KWh,1000.000,(not read),800.000\r\nKVAh,1050.000,(not read),850.000,\r\nDM,60.000,(not read),"
                     "110.000\r\nTOTAL,KWh,KVAh, DM (max)\r\n,(not read),(not read),(not read)\t\r\n"),
              std::string::npos)
        << f;
    // Each part of a time and date is marked by itself, hour, minute, day and month, so the layout
    // holds. The neighbouring tariffs and the start of the period keep their values.
    EXPECT_NE(f.find("DM-Base,09:15,01/03\r\nDM-Inter,(not read):(not read),(not read)/(not read)\r\nDM-Peak,11:35,"
                     "01/03\r\n,Time,Date\r\nStart,00:00,01/03\r\n"),
              std::string::npos)
        << f;
    EXPECT_TRUE(f.ends_with("tariff prices:\r\nKWh,Price.,Total $\r\n(not read): no cost computed\r\n\r\n")) << f;
}

// "No" at a period's first sub-block gives up the reads of the rest of the
// file: nothing more is sent, and every value is marked, none taken from the
// period read before.
TEST_F(Pw31Dialog, GivingUpAfterAFailedReadMarksTheRestOfTheFile) {
    // Matches the first read of the first period, so nothing has been read when the user gives up
    // and every value in the file has to be a mark.
    link.Site().AddFault({.match = FaultMatch::Command, .text = "1E1F1000", .kind = FaultKind::NReply, .code = "EE"});
    desktop.AnswerMessageBox(IDNO, "Password level insuficent");
    desktop.AnswerMessageBox(IDNO, "Error reding, continue?");
    desktop.AnswerMessageBox(IDOK, "Pw31captureFull.csv file created.");
    Run([](ScriptedDesktop::Script& s) {
        Tick(s, {IDC_PW31_PERIODS});
        s.Click(IDC_PW31_FULL_CSV);
    });
    const std::string f = link.File(kFullCaptureFile);
    EXPECT_EQ(link.Frames().size(), 2u + 1u); // identity, clock, the one failed read
    // All four headings are still written: giving up stops the reads, not the file.
    EXPECT_EQ(Count(f, "Period:,[ "), 4u);
    // 32 marks a report: 9 for the tariff table, 3 totals, 12 for the time and date of three
    // maximum demands (4 parts each), and 8 for start and end.
    EXPECT_EQ(Count(f, "(not read)"), 4u * 32u);
}

// An export file that cannot be put in place (a folder of its name) is
// reported and leaves neither it nor a temporary behind.
TEST_F(Pw31Dialog, AnUnwritableFileLeavesNothing) {
    for (const char* name : {kInstantCsvFile, kEnergyCsvFile, kFullCaptureFile}) {
        // A folder that already has the export's name cannot be replaced by a file, so the write
        // fails at the point where the finished file should take its place.
        std::filesystem::create_directory(name);
        auto listing = [] {
            std::set<std::string> names;
            // Log files are left out of the listing, since they may appear during a run without
            // being part of the export.
            for (const auto& entry : std::filesystem::directory_iterator("."))
                if (!entry.path().filename().string().ends_with(".LOG")) names.insert(entry.path().filename().string());
            return names;
        };
        // Taken after the folder is made, so the folder counts as already there and any other new
        // name is a leftover.
        const std::set<std::string> before = listing();
        desktop.AnswerMessageBox(IDOK, "Error opening file.");
        // Both sides are plain character pointers; making one a std::string compares the text
        // instead of the addresses.
        const int button = name == std::string(kInstantCsvFile)  ? IDC_PW31_INSTANT_CSV
                           : name == std::string(kEnergyCsvFile) ? IDC_PW31_ENERGY_CSV
                                                                 : IDC_PW31_FULL_CSV;
        Run([button](ScriptedDesktop::Script& s) { s.Click(button); });
        EXPECT_EQ(listing(), before) << name;
        EXPECT_TRUE(std::filesystem::is_directory(name)) << name;
        // Clears the name for the next round. remove throws on a folder that is not empty, so
        // something written inside it would also fail the test.
        std::filesystem::remove(name);
    }
}

TEST_F(Pw31Dialog, ViewsOfAPeriodAndTheHistory) {
    Run([](ScriptedDesktop::Script& s) {
        // Choosing a period is enough to read and show it; no button is pressed.
        s.Select(IDC_PW31_PERIOD, 2)
            .Do([](CDialog& d) {
                EXPECT_EQ(d.GetDlgItemText(IDC_PW31_TEXT),
                          "Period:\t[ February ]\n\nTariff\t B - I - P\nKWh\t 1075.00\t 2082.50\t 825.00\t\nKVAh\t "
                          "1135.00\t 2142.50\t 885.00\t\nDM\t 120.50\t 120.50\t 100.00\t\n\nTOTAL KWh,KVAh,DM\n\t3982.50\t "
                          "4162.50\t 120.50\t\n");
                EXPECT_EQ(d.GetDlgItemText(IDC_PW31_PANEL),
                          "Tariff\t B - I - P\nMax.D. Base \t09:15 from 03/02\nMax.D. Inter.\t10:25 from "
                          "03/02\nMax.D. Peak\t11:35 from 03/02\n\n\t\tStart\t\t\tal\tEnd\nPeriod from:\t00:00 date "
                          "01/02\t\tto\t23:59 date 28/02");
            })
            .Click(IDC_PW31_VIEW_7D)
            .After(1000) // the view dispatches pending input as it reads
            .Do([](CDialog& d) {
                // The same readings as in the CSV file, at one decimal instead of three. 318.25
                // and 315.75 are exact ties and go to the even digit, giving 318.2 and 315.8.
                EXPECT_EQ(d.GetDlgItemText(IDC_PW31_TEXT),
                          "KWh 7 days:\n\nSunday to Saturday\t182.5\t318.2\t322.0\t315.8\t320.5\t311.0\t190.2");
                EXPECT_EQ(d.GetDlgItemText(IDC_PW31_PANEL), "Lee dia [7]");
            });
    });
}

// --- the memory view ---

class MemoryView : public Pw31Dialog {
protected:
    // `boxes`: messages that come after the opening warning, each answered OK.
    void RunDump(const std::function<void(ScriptedDesktop::Script&)>& steps, const std::vector<std::string>& boxes = {}) {
        // The warning comes before the memory view takes any step, so its answer must be first in
        // the queue, ahead of the caller's boxes.
        desktop.AnswerMessageBox(IDOK, "WARNING!");
        for (const std::string& box : boxes)
            desktop.AnswerMessageBox(IDOK, box);
        auto script = desktop.When(IDD_MEMORY_DUMP);
        steps(script);
        script.Escape();
        // The view is opened by itself, without Cpw31 around it; only the fixture's link and
        // templates are shared.
        CMemoryDump dialog;
        dialog.DoModal();
    }
    static std::string Title(CDialog& d) { return d.GetDlgItemText(IDC_MEM_TITLE); }
};

TEST_F(MemoryView, NavigatesTheAreas) {
    RunDump([](ScriptedDesktop::Script& s) {
        // The steps build on one another: each title depends on the area and segment that the
        // earlier steps left. RAM has a single segment, so a step forward stays on it, while XEE
        // has two and comes back to the first.
        s.Do([](CDialog& d) {
             EXPECT_EQ(Title(d), "PIC [0000-003F] Hex. (0-63) Decimal");
             EXPECT_EQ(d.GetDlgItemText(IDC_MEM_BYTE), "PIC [0x0000] = 0x03");
             const std::string rows = d.GetDlgItemText(IDC_MEM_ROWS);
             // The simulated PIC memory starts at 03 and rises by 7 a byte, so the last byte of
             // this row is 3 + 15 x 7 = 108, or 6C. A byte shown in the wrong place breaks the
             // pattern.
             EXPECT_TRUE(rows.starts_with("  Address. hex.\t\t\t\t\t\t\t\t\t Dir. decimal\n[0000-000F] \t03 0A 11 18 "
                                          "\t1F 26 2D 34 \t3B 42 49 50 \t57 5E 65 6C \t(0000-0015)\n[0010-001F] "))
                 << rows;
         })
            .Click(IDC_MEM_SEGMENT_BACK) // wraps to the last segment
            .Do([](CDialog& d) { EXPECT_EQ(Title(d), "PIC [03C0-03FF] Hex. (960-1023) Decimal"); })
            .Click(IDC_MEM_SEGMENT_FORWARD)
            .Do([](CDialog& d) { EXPECT_EQ(Title(d), "PIC [0000-003F] Hex. (0-63) Decimal"); })
            .Select(IDC_MEM_AREA, 1)
            .Click(IDC_MEM_SEGMENT_FORWARD)
            .Do([](CDialog& d) { EXPECT_EQ(Title(d), "RAM [0000-003F] Hex. (0-63) Decimal"); })
            .SetText(IDC_MEM_ADDRESS, "62")
            .Click(IDC_MEM_NEXT)
            .Click(IDC_MEM_NEXT) // stops at 63
            .Do([](CDialog& d) {
                EXPECT_EQ(d.GetDlgItemText(IDC_MEM_ADDRESS), "63");
                EXPECT_EQ(d.GetDlgItemText(IDC_MEM_BYTE), "RAM [0x003F] = 0xFF");
            })
            .Select(IDC_MEM_AREA, 2)
            .Click(IDC_MEM_SEGMENT_FORWARD)
            .Do([](CDialog& d) { EXPECT_EQ(Title(d), "XEE [0040-007F] Hex. (64-127) Decimal"); })
            .Click(IDC_MEM_SEGMENT_FORWARD)
            .Do([](CDialog& d) { EXPECT_EQ(Title(d), "XEE [0000-003F] Hex. (0-63) Decimal"); });
    });
}

// An address past the area's last reads address 0, with the area's message,
// and is not written at all.
TEST_F(MemoryView, AnAddressPastTheAreaIsRefused) {
    RunDump([](ScriptedDesktop::Script& s) {
        // The two messages are expected in the order of the steps, first the read in RAM, then the
        // write in XEE.
        s.Select(IDC_MEM_AREA, 1)
            .SetText(IDC_MEM_ADDRESS, "64")
            .Click(IDC_MEM_READ)
            .Do([](CDialog& d) { EXPECT_EQ(d.GetDlgItemText(IDC_MEM_ADDRESS), "0"); })
            .Select(IDC_MEM_AREA, 2)
            .SetText(IDC_MEM_ADDRESS, "128")
            .SetText(IDC_MEM_VALUE, "7")
            .Click(IDC_MEM_WRITE);
    }, {"RAM eeprom 0..64", "XEE eeprom 0..128"});
    EXPECT_TRUE(link.Meter().Writes().empty());
    // Address 128 is turned into 0, and a write that went on from there would put the 7 here. The
    // byte must be untouched.
    EXPECT_EQ(link.Meter().Memory(2, 0), 0);
}

// A write stores one byte; "Re-read on write" decides whether the dump follows.
TEST_F(MemoryView, AWriteStoresOneByteAndRereadsWhenAsked) {
    for (bool reread : {true, false}) {
        // A new link for each round, so that the byte stored in the first is not already there in
        // the second.
        MeterLink meter;
        std::size_t before = 0;
        // before lives outside the lambda because it is set while the dialog runs and read after
        // it has closed. It is taken just ahead of the click, so the frames sent for opening the
        // view and choosing the area are not counted.
        RunDump([&](ScriptedDesktop::Script& s) {
            s.Select(IDC_MEM_AREA, 2)
                .Check(IDC_MEM_REREAD, reread)
                .SetText(IDC_MEM_ADDRESS, "9")
                .SetText(IDC_MEM_VALUE, "171")
                .Do([&](CDialog&) { before = meter.Frames().size(); })
                .Click(IDC_MEM_WRITE);
        });
        const auto frames = meter.Frames();
        // An ASSERT, because the next check indexes frames[before] and would read past the end if
        // nothing had been sent.
        ASSERT_GT(frames.size(), before);
        // Address 9 is sent as 0009 and the value 171 as AB. The write comes ahead of any frame of
        // the re-read.
        EXPECT_EQ(frames[before], Finished(">FF2E2202010009AB010203" + std::string(22, '0') + "0Fcc\r"));
        // The write is one frame and the dump that follows it five more; with the box cleared, the
        // write stands alone.
        EXPECT_EQ(frames.size() - before, reread ? 1u + 5u : 1u) << reread;
        EXPECT_EQ(meter.Meter().Memory(2, 9), 0xAB);
        // The frame carries 01 right after AB, so a meter that stored more than one byte would
        // show 1 here.
        EXPECT_EQ(meter.Meter().Memory(2, 10), 0) << "only the first byte is stored";
    }
}

} // namespace
