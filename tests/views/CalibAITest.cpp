// The analog input calibration against the simulated controller.

#include <gtest/gtest.h>

#include "views/CalibAI.h"
#include "views/CalibAITables.h"

#include <unistd.h>

#include <bit>
#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "device/FactoryTest.h"
#include "link/Frame.h"
#include "link/Tables.h"
#include "platform/io/Encoding.h"
#include "platform/io/Paths.h"
#include "resources/celmora/CelmoraTemplates.h"
#include "resources/celmora/ConfigTemplates.h"
#include "resources/celmora/MaintenanceTemplates.h"
#include "resources/celmora/PanelTemplates.h"
#include "resources/celmora/ProjectTemplates.h"
#include "resources/celmora/ShellTemplates.h"
#include "shell/PCsave.h"
#include "state/Identity.h"
#include "state/RunMode.h"
#include "state/Settings.h"
#include "tests/support/CurrentFolder.h"
#include "tests/views/ViewFixtures.h"
#include "tests/views/ViewsTestSupport.h"

namespace {

// A float as it comes back from an edit field: six significant digits.
float SixDigits(float value) {
    // Constants pass through edit fields as text, so a stored value equals the table's constant
    // only after the same rounding: 0.123456789 comes back as 0.123457. With this applied to the
    // expected side, the tests can compare exactly.
    return std::strtof(Format("%.6g", static_cast<double>(value)).c_str(), nullptr);
}

// Fixture for the calibration dialog on current firmware. Tests set up the simulated controller,
// queue the desktop's script and message box answers, and only then call DoModal, which runs the
// queued steps; the checks on memory and frames follow once it returns.
class Calibration : public CurrentFirmwareView {
protected:
    // Notes which document gets opened, so a test can ask for it through Opened(). It works on the
    // project folder, so that folder has to exist first, which the base class sees to.
    TextViewerGuard viewer{folder.Path()};
};

TEST_F(Calibration, ReadAndWriteEachKindOfInputType) {
    struct Case {
        int input;
        // The type code doubles as the position in the type list, which is why it is compared with
        // GetCurSel directly.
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
    // 25 units of 200 ms are the 5.0 seconds expected in the text. The dialog reads them on
    // opening, before any button is pressed.
    Device().SetEeprom(kEepromIntegrationTime, 25);

    // The script is kept by reference so that the loop below can append one read per case to the
    // same sequence.
    auto script = desktop.When(IDD_CALIB_AI);
    script.Do([](CDialog& d) {
        EXPECT_EQ(TextOf(d, IDC_CALIB_INTEGRATION), "25");
        EXPECT_EQ(TextOf(d, IDC_CALIB_INTEGRATION_TEXT), "(x 200 ms.) Integration time 5.0 sec.");
    });
    for (const Case& c : cases) {
        // Typing a number does not load the input; Read does. The case is captured by value
        // because the step runs later, inside DoModal, when this loop is over.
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

    EXPECT_EQ(TypeOf(40), 5);
    EXPECT_FLOAT_EQ(ValueOf(40), 25.0f);
    const std::vector<std::string> typeWrites = FramesOf(Format("26%02X", CalibTypeObject(40)));
    const std::vector<std::string> valueWrites = FramesOf(Format("25%02X", CalibValueObject(40)));
    // Exactly one write of each kind shows that the five reads wrote nothing. These are assertions
    // because the next check indexes the list.
    ASSERT_EQ(typeWrites.size(), 1u);
    ASSERT_EQ(valueWrites.size(), 1u);
    // 8B is the object number that holds the type of AI-40, and 0005 is the chosen type as a
    // 16-bit word.
    EXPECT_EQ(typeWrites[0], FinishedAt255(">FF268B0005cc\r"));
    // The last byte, 19 hex, is the integration time's 25 units. It has nothing to do with the
    // multiplier 25 entered above, which goes to the value object.
    EXPECT_EQ(FramesOf("2E6B00001419").size(), 1u) << "the integration time goes with Save changes";
}

// An arrow first writes the input on show and then moves, so stepping through the inputs also
// saves them. At AI-1 and AI-40 the write still happens but the number stays.
TEST_F(Calibration, ArrowsWriteTheInputAndStopAtBothEnds) {
    SetInput(1, 3, 0.5f);
    SetInput(2, 6, -2.0f);
    desktop.When(IDD_CALIB_AI)
        .SetText(IDC_CALIB_VALUE, "1.5")
        .Click(IDC_CALIB_PREVIOUS) // at AI-1: writes it and reads it again
        .Do([](CDialog& d) { EXPECT_EQ(TextOf(d, IDC_CALIB_INPUT), "1"); })
        .Click(IDC_CALIB_NEXT)
        .Do([](CDialog& d) {
            // AI-2 shows its own stored -2, not the 1.5 typed for AI-1, so the move includes a
            // fresh read.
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
    EXPECT_FLOAT_EQ(ValueOf(1), 1.5f);
    EXPECT_EQ(FramesOf(Format("25%02X", CalibValueObject(1))).size(), 2u) << "both presses at AI-1 write it";
    // Next at AI-40 writes it once and does not run on to an input 41.
    EXPECT_EQ(FramesOf(Format("25%02X", CalibValueObject(40))).size(), 1u);
}

TEST_F(Calibration, ChoosingAnNtcPresetWritesBothCurvesAndTheReferenceAsShown) {
    // The reference is set to 3 so that it can be told from the default 0 and must come through
    // the rewrite unchanged.
    Device().SetEeprom(kEepromNtcReference, 3);
    desktop.When(IDD_CALIB_AI)
        .Do([](CDialog& d) {
            EXPECT_EQ(TextOf(d, IDC_CALIB_NTC_A_FIRST), "0.00102963")
                << "curve A as the board left the factory";
            // The stored reference number is the list position as it stands, without an offset.
            EXPECT_EQ(dynamic_cast<CComboBox*>(d.GetDlgItem(IDC_CALIB_NTC_REFERENCE))->GetCurSel(), 3);
            EXPECT_FALSE(d.GetDlgItem(IDC_CALIB_1K_VALUE)->IsWindowVisible())
                << "no 1 kOhm constant from 3.08";
        })
        .Select(IDC_CALIB_NTC_TYPE_A, 3) // "20K - Dwyer"
        .Escape();
    CCalibAI dialog;
    dialog.DoModal();

    // Choosing a preset for curve A alone sends the whole NTC block as it is shown: both curves,
    // then the reference.
    const std::vector<WriteRecord> writes = WritesOf(WriteKind::TableWrite, kTableExtMemory);
    ASSERT_EQ(writes.size(), 7u) << "six constants and the reference";
    // Curve A takes 32460 to 32471 and curve B 32472 to 32483, three floats of four bytes each.
    // The reference is a single byte just before curve A, yet it is written last.
    const int addresses[7] = {32460, 32464, 32468, 32472, 32476, 32480, 32459};
    for (std::size_t i = 0; i < 7; ++i) {
        EXPECT_EQ(writes[i].address, addresses[i]);
        EXPECT_EQ(writes[i].data.size(), i < 6 ? 4u : 1u);
    }
    const NtcType& dwyer = NtcTypeInfo(3);
    // Curve B was not touched in the dialog, so it must still hold its default type, now rounded
    // to what its edit fields showed.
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

// Faulty constants are found while the dialog opens. The user is told once, and the bad constants
// are replaced one by one rather than curve by curve.
TEST_F(Calibration, ConstantsOutOfRangeAreRepairedWithTheDefaultCurves) {
    // Offsets 4 and 8 are the second and third float of a curve. One negative and one NaN cover
    // both ways a constant can fail, one in each curve.
    SetEepromFloat(kEepromNtcCurveA + 4, -0.5f);         // curve A's B
    SetEepromFloat(kEepromNtcCurveB + 8, std::nanf("")); // curve B's C
    SetEepromFloat(kEepromNtcCurveB, 0.0011f);           // a valid constant of its own
    Device().SetEeprom(kEepromNtcReference, 12);         // no such input: none
    desktop.AnswerMessageBox(IDOK, "NTC constants had errors, initializing with default values.");
    desktop.When(IDD_CALIB_AI)
        .Do([](CDialog& d) {
            // The lists show the default presets, entries 0 and 1, even though curve B keeps a
            // first constant that differs from its preset.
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
    // Curve A's first constant was valid and is written back from its field, so it equals the
    // default in six digits.
    EXPECT_EQ(EepromFloat(kEepromNtcCurveA), SixDigits(typeIII.constants[0]));
    // A reference outside the inputs falls back to 0, which means none.
    EXPECT_EQ(Device().Eeprom(kEepromNtcReference), 0);
    // The console gives the order on the link: three identity checks, then the six constants and
    // the reference. Even with two bad constants, all seven values are written.
    EXPECT_NE(
        desktop.Console().find("SelfID_1 SelfID_2 SelfID_3 NTC_writeNTC_1 NTC_writeNTC_2 NTC_writeNTC_3 "
                               "NTC_writeNTC_4 NTC_writeNTC_5 NTC_writeNTC_6 NTC_writeNTC_F "),
        std::string::npos)
        << desktop.Console();
}

// A project save never writes to the controller, and constants that could not be
// read are neither judged nor written.
TEST_F(Calibration, NoRepairDuringAProjectSaveOrAfterAFailedRead) {
    // This constant must still be 2.0 after both runs, so a repair in either one would show.
    SetEepromFloat(kEepromNtcCurveA, 2.0f);
    // Transfer(false) prepares a project save and Transfer(true) a restore. The dialog then does
    // its work and closes without a script.
    Transfer(false);
    g_createDocumentation = 0;
    {
        CCalibAI save;
        save.DoModal();
    }
    // The save must still produce its section file while leaving the external memory alone.
    EXPECT_TRUE(WritesOf(WriteKind::TableWrite, kTableExtMemory).empty());
    EXPECT_EQ(EepromFloat(kEepromNtcCurveA), 2.0f);
    EXPECT_FALSE(Read("CALIB_AI.INI").empty());

    Transfer(false);
    // With the transfer flag cleared, the dialog opens as it does for a user, so the script below
    // applies.
    g_projectTransferActive = 0;
    // 7ECB is 32459, the reference's address. One request fetches it together with curve A, so a
    // single failure leaves both unknown while curve B is still read.
    FailCommand("1E6B007ECB"); // the reference and curve A
    desktop.When(IDD_CALIB_AI)
        .Do([](CDialog& d) {
            EXPECT_EQ(TextOf(d, IDC_CALIB_NTC_A_FIRST), "");
            // -1 is no selection: an unknown reference must not look like a stored 0.
            EXPECT_EQ(dynamic_cast<CComboBox*>(d.GetDlgItem(IDC_CALIB_NTC_REFERENCE))->GetCurSel(), -1);
        })
        .Click(IDC_CALIB_NTC_WRITE) // nothing known, nothing written
        .Select(IDC_CALIB_NTC_TYPE_B, 2)
        .Escape();
    CCalibAI dialog;
    dialog.DoModal();
    const std::vector<WriteRecord> writes = WritesOf(WriteKind::TableWrite, kTableExtMemory);
    // Compare the seven writes when everything was read: curve A and the reference are left out
    // here because their contents are unknown.
    ASSERT_EQ(writes.size(), 3u) << "only the curve the user chose";
    EXPECT_EQ(writes[0].address, kEepromNtcCurveB);
    EXPECT_EQ(EepromFloat(kEepromNtcCurveB + 4), SixDigits(NtcTypeInfo(2).constants[1]));
    EXPECT_EQ(EepromFloat(kEepromNtcCurveA), 2.0f);
}

// Only four of the forty inputs are set; the others must still appear, with type 0 and value
// 0.000000. The file is compared as a whole, so a changed line end or digit count shows up here.
TEST_F(Calibration, SaveToDiskWritesTheSectionFileByteForByteAndTheListing) {
    SetInput(1, 1, -1.25f);
    SetInput(2, 4, 20.0f);
    SetInput(3, 9, 7.0f);
    SetInput(40, 23, 0.5f);
    // The listing's header repeats this text as the controller name.
    g_controllerModelText = "TQ8-RZ";
    Transfer(false);
    g_createDocumentation = 1;
    g_openCreatedDocuments = 1; // the listing opens
    CCalibAI save;
    // The save runs without a script: the dialog closes itself and returns IDCANCEL even though it
    // succeeded.
    EXPECT_EQ(save.DoModal(), IDCANCEL);

    std::string expected = "[INICIO CALIB_AI]\r\n";
    for (int n = 1; n <= 40; ++n) {
        const int type = n == 1 ? 1 : n == 2 ? 4 : n == 3 ? 9 : n == 40 ? 23 : 0;
        const char* value = n == 1    ? "-1.250000"
                            : n == 2  ? "20.000000"
                            : n == 3  ? "7.000000"
                            : n == 40 ? "0.500000"
                                      : "0.000000";
        // The number is padded to three digits and the value has six decimals, as the section
        // records carry them.
        expected += Format("[CALIB_AI %03d]\r\n%d\r\n%s\r\n", n, type, value);
    }
    expected += "[FIN]\r\n";
    EXPECT_EQ(Read("CALIB_AI.INI"), expected);
    ASSERT_EQ(g_sectionTransfers.size(), 1u);
    EXPECT_TRUE(g_sectionTransfers[0].ok);

    // The heading rules are 53 characters long, and the expected start below is built from them.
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
        "[AI-003]\tRatiom. 5V\t7.000000\r\n"))
        << listing;
    // The listing ends with AI-040; unlike the section file, it has no closing mark.
    EXPECT_TRUE(listing.ends_with("[AI-040]\tNTC B 5VPU\t0.500000\r\n")) << listing;
    EXPECT_EQ(viewer.Opened(), ProjectFile("CALIB_AI.TXT"));
}

// One unreadable input is enough to give up the whole save, since a file with a gap would look
// like a complete backup on restore.
TEST_F(Calibration, AnInputThatCannotBeReadKeepsThePreviousFile) {
    SetInput(7, 5, 25.0f);
    Write("CALIB_AI.INI", "previous\r\n");
    // The type of AI-6 fails, while AI-7 right after it holds a real setting and could be read.
    FailCommand(Format("16%02X", CalibTypeObject(6)));
    Transfer(false);
    g_createDocumentation = 0;
    CCalibAI save;
    save.DoModal();
    EXPECT_EQ(Read("CALIB_AI.INI"), "previous\r\n");
    ASSERT_FALSE(g_sectionTransfers.at(0).ok);
    // The problem text names the input with the same three digits as its record header.
    EXPECT_NE(g_sectionTransfers.at(0).problems.find("not read: CALIB_AI 006; "), std::string::npos);
}

// An input without a listed type (a code the list does not hold; erased memory
// reads 65535 and a value that is no number) is an unused slot: saved as it is,
// without a word, written back as it stands; the listing shows it.
TEST_F(Calibration, AnInputWithoutAListedTypeIsSavedAndWrittenBackAsItIs) {
    SetInput(3, 30, 7.0f);
    // All bits set is a NaN with its sign bit on, which is why the file shows -nan.
    SetInput(4, 65535, std::bit_cast<float>(0xFFFFFFFFu));
    Transfer(false);
    g_createDocumentation = 1;
    CCalibAI save;
    save.DoModal();
    const std::string file = Read("CALIB_AI.INI");
    EXPECT_NE(file.find("[CALIB_AI 003]\r\n30\r\n7.000000\r\n[CALIB_AI 004]\r\n65535\r\n-nan\r\n"),
              std::string::npos)
        << file;
    EXPECT_TRUE(g_sectionTransfers.at(0).ok) << g_sectionTransfers.at(0).problems;
    // An unused slot is normal, so it must not raise a warning either.
    EXPECT_EQ(g_sectionTransfers.at(0).warnings, "");
    EXPECT_NE(Read("CALIB_AI.TXT").find("[AI-003]\tUknown ?  \t7.000000\r\n"), std::string::npos);

    // Both slots get a listed type first; otherwise the checks below would pass even if the
    // restore skipped them.
    SetInput(3, 1, 0.0f);
    SetInput(4, 1, 0.0f);
    Transfer(true);
    CCalibAI restore;
    restore.DoModal();
    EXPECT_EQ(TypeOf(3), 30);
    EXPECT_FLOAT_EQ(ValueOf(3), 7.0f);
    EXPECT_EQ(TypeOf(4), 65535);
    // The text -nan comes back as FF C0 00 00, not as the original four FF bytes, so the test asks
    // for a NaN rather than for the same bits.
    EXPECT_TRUE(std::isnan(ValueOf(4)));
    Transfer(false);
    CCalibAI again;
    again.DoModal();
    // The second save still matches byte for byte, because either NaN is written as -nan.
    EXPECT_EQ(Read("CALIB_AI.INI"), file);
}

// The records are found by their headers, and an unrelated first line is passed over. Code 99 is
// not listed but is written all the same.
TEST_F(Calibration, RestoreWritesEachRecordTheIntegrationTimeOnceAndStopsAtFin) {
    Device().SetEeprom(kEepromIntegrationTime, 50);
    Write("CALIB_AI.INI", "[ANY HEADER]\r\n"
                          "[CALIB_AI 001]\r\n13\r\n12.500000\r\n"
                          "[CALIB_AI 002]\r\n99\r\n1.000000\r\n"
                          "[CALIB_AI 003]\r\n20\r\n-0.750000\r\n"
                          "[FIN]\r\n"
                          "[CALIB_AI 004]\r\n4\r\n1.000000\r\n");
    SetInput(2, 1, 3.0f);
    // AI-4 starts with type 0, so a record read beyond [FIN] would turn it into type 4.
    SetInput(4, 0, 0.0f);
    CommandLine();
    Transfer(true);
    CCalibAI restore;
    restore.DoModal();

    EXPECT_EQ(TypeOf(1), 13);
    EXPECT_FLOAT_EQ(ValueOf(1), 12.5f);
    EXPECT_EQ(TypeOf(2), 99) << "a type the list does not hold, as the file has it";
    EXPECT_FLOAT_EQ(ValueOf(2), 1.0f);
    EXPECT_EQ(TypeOf(3), 20);
    EXPECT_FLOAT_EQ(ValueOf(3), -0.75f);
    EXPECT_EQ(TypeOf(4), 0) << "nothing after [FIN]";
    // The pattern stops before the value, so it counts writes of the integration time whatever
    // they carry.
    EXPECT_EQ(FramesOf("2E6B0000").size(), 1u) << "the integration time once, not once per input";
    // The file has no integration time; the value already in the controller must survive the
    // restore.
    EXPECT_EQ(Device().Eeprom(kEepromIntegrationTime), 50);
    std::string console = desktop.Console();
    std::erase(console, ','); // one after each transaction of a command-line run
    EXPECT_NE(console.find("....done\n"), std::string::npos) << console;
    EXPECT_NE(desktop.Console().find("\n=>Loading analog input calibration...\n"), std::string::npos);
    EXPECT_TRUE(g_sectionTransfers.at(0).ok) << g_sectionTransfers.at(0).problems;
}

// A line longer than the reader takes is no line of the file: the whole file is
// refused before its first write.
TEST_F(Calibration, ALineLongerThanTheReaderTakesRefusesTheFile) {
    // The overlong line sits in the second record, behind a first one that is perfectly good.
    Write("CALIB_AI.INI", "[INICIO CALIB_AI]\r\n"
                          "[CALIB_AI 001]\r\n13\r\n12.500000\r\n"
                          "[CALIB_AI 002]\r\n" +
                              std::string(300, '9') +
                              "\r\n1.000000\r\n"
                              "[CALIB_AI 003]\r\n20\r\n-0.750000\r\n"
                              "[FIN]\r\n");
    SetInput(1, 1, 3.0f);
    Transfer(true);
    desktop.AnswerMessageBox(IDOK, "Error reading CALIB_AI.INI");
    CCalibAI restore;
    restore.DoModal();
    // AI-1 keeps type 1 instead of the file's 13, which shows that the file is read to the end
    // before anything is written.
    EXPECT_EQ(TypeOf(1), 1);
    EXPECT_TRUE(WritesOf(WriteKind::Write, kObjADI).empty());
    EXPECT_FALSE(g_sectionTransfers.at(0).ok);
}

// Outside a project transfer, both file buttons ask before they act, and No leaves the disk and
// the controller as they were.
TEST_F(Calibration, TheFileOperationsAskFirstOutsideAProject) {
    Write("CALIB_AI.INI", "[INICIO CALIB_AI]\r\n[CALIB_AI 001]\r\n2\r\n1.000000\r\n[FIN]\r\n");
    desktop.When(IDD_CALIB_AI)
        .Click(IDC_CALIB_SAVE_TO_DISK)
        .Click(IDC_CALIB_RESTORE_FROM_DISK)
        .Click(IDC_CALIB_RESTORE_FROM_DISK)
        .After(kAfterWork)
        .Escape();
    // The answers are taken in the order of the clicks: No to the save, No to the first restore,
    // Yes to the second.
    desktop.AnswerMessageBox(IDNO, "Overwrite existing file ?");
    desktop.AnswerMessageBox(IDNO, "Do you want to replace with data from disk ?");
    desktop.AnswerMessageBox(IDYES, "Do you want to replace with data from disk ?");
    CCalibAI dialog;
    dialog.DoModal();
    // Type 2 can only come from the file, by way of the restore that was confirmed.
    EXPECT_EQ(TypeOf(1), 2);
    // A save would have put [CALIB_AI 002] where [FIN] stands, since it writes forty records.
    EXPECT_TRUE(
        Read("CALIB_AI.INI").starts_with("[INICIO CALIB_AI]\r\n[CALIB_AI 001]\r\n2\r\n1.000000\r\n[FIN]"))
        << "kept: the overwrite was refused";
}

// Runs the calibration through the project backup dialog in both directions, so the files, the
// transfer state and the outcome are tested together.
TEST_F(Calibration, AProjectSaveAndAProjectRestoreCarryTheCalibration) {
    CurrentFolderGuard here(folder.Path());
    std::filesystem::create_directories(JoinPath(link.HelvaneFolder(), "TQ8"));
    // The project file holds the path of the project folder, ending in a slash and a newline; the
    // section files are expected there.
    PutFileBytes(JoinPath(link.HelvaneFolder(), "TQ8/project.TQ8"), folder.Path() + "/\n");
    SetInput(5, 12, 1.5f);
    SetInput(6, 9, 25.0f);

    desktop.When(IDD_PCSAVE)
        .Click(IDC_PCSAVE_NONE)
        .Check(1359)
        .Check(IDC_PCSAVE_OPEN_DOCUMENTS)
        .Click(IDC_PCSAVE_SAVE_TO_DISK);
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
    EXPECT_EQ(viewer.Opened(), ProjectFile("CALIB_AI.TXT"))
        << "documentation is on by default; \"Open created documents\" opens it";
    EXPECT_TRUE(WritesOf(WriteKind::Write, kObjADF).empty()) << "a save writes nothing to the controller";

    // The controller loses its calibration; a command-line restore brings it back.
    SetInput(5, 0, 0.0f);
    // Both inputs are cleared so that the values checked at the end can only come from the
    // restore.
    SetInput(6, 0, 0.0f);
    CommandLine();
    g_batchRunActive = 1;
    // Together with the batch flag, action 4 starts the restore, which runs here without a script.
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
    // The restore covers the forty inputs, not just the two that were set.
    EXPECT_EQ(WritesOf(WriteKind::Write, kObjADI).size(), 40u);
}

class OldFirmwareCalibration : public CurrentFirmwareView {
protected:
    // The simulated controller's 2790 and the program's 2.79 are the same version in two notations
    // and have to agree. The global is set in the body, after the base class has been built.
    OldFirmwareCalibration() : CurrentFirmwareView(WithFirmware(2790)) { g_firmwareVersion = 2.79f; }
};

// Firmware before 3.08 lacks the NTC curves but has the 1 kOhm constant. Selecting a newer type
// opens the version notice on top of the calibration, so the script changes to that dialog and
// comes back after Escape.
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
            // The text is still that of type 2, the stored one, although type 19 is now selected.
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
    // One message is expected: 1200 is out of range, while 1000.7 is accepted.
    desktop.AnswerMessageBox(IDOK, "900 <= Calib <= 1100\nDefault = 975");
    CCalibAI dialog;
    dialog.DoModal();
    EXPECT_EQ(TypeOf(1), 19);
    // 1000 is 03E8 hex, sent low byte first as E8 and then 03. One frame per address also shows
    // that neither the refused 1200 nor the Default button wrote anything.
    EXPECT_EQ(FramesOf("2E6B007E51"), (std::vector<std::string>{FinishedAt255(">aa2E6B007E51E8cc\r")}));
    EXPECT_EQ(FramesOf("2E6B007E52"), (std::vector<std::string>{FinishedAt255(">aa2E6B007E5203cc\r")}));
    // E8 and 03 are 232 + 256 * 3 = 1000, so the fraction of 1000.7 is cut off; rounding would
    // have given 1001.
    EXPECT_EQ(Device().Eeprom(kEepromResistorCalibration) +
                  256 * Device().Eeprom(kEepromResistorCalibration + 1),
              1000);
}

TEST_F(Calibration, IntegrationPresetsLiveValueAndTheCalculator) {
    // The simulator counts points from 0, so index 2 is AI-3.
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
            // The wait before this step gives the live read time to run for the newly chosen
            // input; the value has three decimals.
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
            // The refusal replaces the earlier result in the same field, so no outdated figures
            // stay on show.
            EXPECT_EQ(TextOf(d, IDC_CALIB_CT_RESULT), " Secondary CT current must be:\n\n20 <= mA. <= 500 )");
        })
        .Click(IDC_CALIB_INTEGRATION_HELP)
        .Escape();
    desktop.AnswerMessageBox(IDOK, "Each unit represents 200 milliseconds.");
    CCalibAI dialog;
    dialog.DoModal();
    // Save changes was not pressed, so the preset reaches the controller without it.
    EXPECT_EQ(Device().Eeprom(kEepromIntegrationTime), 25);
    EXPECT_TRUE(desktop.MessageBoxes().back().type & MB_ICONINFORMATION);
}

// The fault is set from inside the script so that the opening reads still succeed. It lasts until
// it is cleared, and the longer second wait lets a later tick bring the value back.
TEST_F(Calibration, AFailedLiveReadSaysSoAndTheNextTickReadsAgain) {
    desktop.When(IDD_CALIB_AI)
        .Do([this](CDialog&) { FailCommand("1100"); })
        .After(600)
        .Do([](CDialog& d) { EXPECT_EQ(TextOf(d, IDC_CALIB_STATUS), "Actual EA-1 = OFFLINE"); })
        .Do([this](CDialog&) { link.Site().With([](SimSite& site) { site.Faults().Clear(); }); })
        .After(1600)
        .Do([](CDialog& d) { EXPECT_EQ(TextOf(d, IDC_CALIB_STATUS), "Actual EA-1 = [0.000]"); })
        .Escape();
    // One answer covers the failure; the tick that succeeds has nothing to report.
    desktop.AnswerMessageBox(IDOK, "Comm error, please retry! ");
    CCalibAI dialog;
    dialog.DoModal();
}

// In factory test mode the dialog needs no user: it sets the time for the step, reports it and
// closes.
TEST_F(Calibration, TheFactoryTestSetsTheIntegrationTimeAndCloses) {
    struct Step {
        int step;
        int units;
        const char* message;
    };
    for (const Step& s :
         {Step{7, 0, "Integration time auto set to ZERO"}, Step{700, 10, "auto restored to 10."}}) {
        // 33 is neither of the expected results, so both 0 and 10 must really have been written.
        Device().SetEeprom(kEepromIntegrationTime, 33);
        g_factoryTestMode = 1;
        g_factoryTestStep = s.step;
        desktop.AnswerMessageBox(IDOK, s.message);
        CCalibAI dialog;
        EXPECT_EQ(dialog.DoModal(), IDCANCEL);
        EXPECT_EQ(Device().Eeprom(kEepromIntegrationTime), s.units) << s.step;
    }
}

} // namespace
