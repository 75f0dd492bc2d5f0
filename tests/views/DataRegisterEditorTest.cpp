// The EEPROM data-register editors against the simulated controller: their
// section files byte for byte, reading by position, the page, the gateway box,
// the zero-value skip, the command-line transfer and the failures that must not
// pass for data.

#include <gtest/gtest.h>

#include "views/DatoByte.h"

#include <bit>
#include <cmath>
#include <limits>

#include "views/DatoFloat.h"
#include "views/DatoWord.h"

#include "link/Points.h"
#include "platform/io/ProcessExit.h"
#include "state/CompileStatus.h"
#include "state/Identity.h"
#include "state/RunMode.h"
#include "state/Settings.h"
#include "tests/views/ViewsTestSupport.h"

namespace {

// Drives the byte, word and float register dialogs through saves, restores and page edits, and
// checks the files, writes and frames that result. A test prepares the device points and the
// section file, calls Transfer(false) for a save or Transfer(true) for a restore, or scripts a
// user's clicks, and then runs the dialog. Answers to message boxes must be queued before that
// run, since DoModal returns only when the dialog is over. Results come back through shared state:
// g_sectionTransfers, the device's write list and the link's frames. These grow within a test, so
// a count needs them cleared first or a difference taken.
struct EditorCase {
    const char* name; // ADB, ADI, ADF
    int type;
    int templateId;
    int firstEdit;
    int (*run)();
};

// Gives each dialog class the same plain signature, so the table below can hold it as a function
// pointer. A new dialog is built for each call, so nothing but the global state, the file and the
// device passes from one run to the next.
template <class Dialog> int RunDialog() {
    Dialog dialog;
    return static_cast<int>(dialog.DoModal());
}

// The row order matters: the save test picks its cases by index 0, 1 and 2.
const EditorCase kEditors[] = {
    {"ADB", kSimADB, IDD_DATO_BYTE, IDC_BYTE_VALUE_FIRST, &RunDialog<CDatoByte>},
    {"ADI", kSimADI, IDD_DATO_WORD, IDC_WORD_VALUE_FIRST, &RunDialog<CDatoWord>},
    {"ADF", kSimADF, IDD_DATO_FLOAT, IDC_FLOAT_VALUE_FIRST, &RunDialog<CDatoFloat>},
};

class DataRegisters : public ViewTest {
protected:
    explicit DataRegisters(SimLinkOptions options = {}) : ViewTest(std::move(options)) {}
    std::string File(const char* name) const { return Read(std::string(name) + ".INI"); }
    // Keeps only the records of kind Write, in their recorded order, so that other kinds do not
    // upset the counts and positions the tests compare.
    std::vector<WriteRecord> ObjectWrites() {
        std::vector<WriteRecord> writes;
        for (const WriteRecord& w : Writes())
            if (w.kind == WriteKind::Write) writes.push_back(w);
        return writes;
    }
};

// The file as a save must write it: header, 100 lines, "[FIN]", CR LF line ends.
std::string SectionText(const std::string& header, const std::vector<std::string>& lines) {
    std::string text = header + "\r\n";
    for (const std::string& line : lines)
        text += line + "\r\n";
    return text + "[FIN]\r\n";
}

TEST_F(DataRegisters, AProjectSaveWritesAllHundredRegistersAndEnds) {
    struct Case {
        EditorCase editor;
        std::vector<std::pair<int, float>> values; // object number, value on the device
        std::vector<std::pair<int, std::string>> lines;
    };
    const Case cases[] = {
        {kEditors[0], {{0, 7}, {50, 128}, {99, 255}}, {{0, "7"}, {50, "128"}, {99, "255"}}},
        {kEditors[1], {{0, 65535}, {1, 1234}}, {{0, "65535"}, {1, "1234"}}},
        {kEditors[2],
         {{0, 21.5f}, {1, -3.25f}, {99, 1e6f}},
         {{0, "21.500000"}, {1, "-3.250000"}, {99, "1000000.000000"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.editor.name);
        g_sectionTransfers.clear();
        for (const auto& [number, value] : c.values)
            Device().Point(c.editor.type, number).value = value;
        Transfer(false);
        EXPECT_EQ(c.editor.run(), IDCANCEL);

        // Registers the case does not set read as 0, which a float file spells with six decimals
        // and the integer files without any. The listed lines then replace their own positions, so
        // 21.5 on object 0 becomes "21.500000" as the first line after the header.
        std::vector<std::string> lines(100, c.editor.type == kSimADF ? "0.000000" : "0");
        for (const auto& [number, line] : c.lines)
            lines[static_cast<std::size_t>(number)] = line;
        EXPECT_EQ(File(c.editor.name), SectionText(std::string("[INICIO ") + c.editor.name + "]", lines));
        ASSERT_EQ(g_sectionTransfers.size(), 1u);
        EXPECT_EQ(g_sectionTransfers[0].section, std::string(c.editor.name) + ".INI");
        EXPECT_TRUE(g_sectionTransfers[0].ok) << g_sectionTransfers[0].problems;
        EXPECT_FALSE(FileExists(ProjectFile(std::string(c.editor.name) + ".INI.tmp")));
    }
    EXPECT_TRUE(desktop.MessageBoxes().empty());
}

TEST_F(DataRegisters, ARestoreReadsByPositionAndStopsWhereTheFileDoes) {
    struct Case {
        const char* what;
        std::string file;
        std::vector<float> written; // registers 1, 2, ... in order
    };
    std::string full = "[INICIO ADF]\n";
    for (int i = 0; i < 100; ++i)
        full += Format("%d.5\n", i);
    full += "[FIN]\n";
    std::vector<float> hundred;
    for (int i = 0; i < 100; ++i)
        hundred.push_back(static_cast<float>(i) + 0.5f);
    // The header's wording does not matter, a short file writes only as many registers as it has
    // values, and the 9 after "[FIN]" is not read as a fourth.
    const Case cases[] = {
        {"a compiler-written header",
         "; ADF section written by the script compiler\r\n21.500000\r\n-2\r\n3\r\n[FIN]\r\n9\r\n",
         {21.5f, -2, 3}},
        {"a header and its end", "[INICIO ADF]\r\n[FIN]\r\n", {}},
        {"a hundred values", full, hundred},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Device().ClearWrites();
        Write("ADF.INI", c.file);
        Transfer(true);
        EXPECT_EQ(RunDialog<CDatoFloat>(), IDCANCEL);
        const std::vector<WriteRecord> writes = ObjectWrites();
        ASSERT_EQ(writes.size(), c.written.size());
        for (std::size_t i = 0; i < writes.size(); ++i) {
            EXPECT_EQ(writes[i].type, kSimADF);
            // The file carries no register numbers: the first value goes to object 0, the next to
            // object 1.
            EXPECT_EQ(writes[i].number, static_cast<int>(i));
            EXPECT_FLOAT_EQ(writes[i].value, c.written[i]);
        }
    }
    EXPECT_TRUE(desktop.MessageBoxes().empty());

    // Cut short without "[FIN]", no more than a header, or a value past the
    // hundredth where the end belongs: nothing is written.
    const std::string overfull = full.substr(0, full.size() - 6) + "7\n[FIN]\n";
    // The last six characters of full are "[FIN]" and its line feed. Cutting them and adding "7"
    // puts a 101st value where the end mark should stand. The first text stops in mid-file after
    // two good values, which must not be written either.
    for (const std::string& cut : {std::string("[INICIO ADF]\n1.25\n2.5"), std::string("[INICIO ADF]\r\n"), overfull}) {
        SCOPED_TRACE(cut.substr(0, 30));
        Device().ClearWrites();
        Write("ADF.INI", cut);
        Transfer(true);
        desktop.AnswerMessageBox(IDOK, "Error reading from disk");
        EXPECT_EQ(RunDialog<CDatoFloat>(), IDCANCEL);
        EXPECT_TRUE(ObjectWrites().empty());
    }
}

TEST_F(DataRegisters, WhatASaveWroteARestoreWritesBackByteForByte) {
    for (const EditorCase& editor : kEditors) {
        SCOPED_TRACE(editor.name);
        // The floats run from -20 to 128.5 in steps of 1.5, all exact in binary and in six
        // decimals, so the text loses nothing. The integers stay within 0..255 to fit the byte
        // editor too: i = 7 gives 259 % 256 = 3.
        for (int i = 0; i < 100; ++i)
            Device().Point(editor.type, i).value = editor.type == kSimADF ? i * 1.5f - 20 : (i * 37) % 256;
        Transfer(false);
        editor.run();
        const std::string saved = File(editor.name);

        // Zeroing the device puts the restore to the test: the second save can match the first
        // only if the restore brought the values back.
        for (int i = 0; i < 100; ++i)
            Device().Point(editor.type, i).value = 0;
        Transfer(true);
        editor.run();
        Transfer(false);
        editor.run();
        EXPECT_EQ(File(editor.name), saved);
    }
}

// A float the editor's field would refuse, and an erased one (no number), are
// saved all the same, as they are, and written back so.
TEST_F(DataRegisters, ASaveTakesEveryFloatAndItsRestoreWritesItBack) {
    Device().Point(kSimADF, 3).value = std::bit_cast<float>(0xFFFFFFFFu);
    // The float nearest to 1e20 is 100000002004087734272, and the save must print all of its
    // digits.
    Device().Point(kSimADF, 7).value = 1e20f;
    Transfer(false);
    RunDialog<CDatoFloat>();
    const std::string file = File("ADF");
    EXPECT_NE(file.find("\r\n0.000000\r\n-nan\r\n0.000000\r\n"), std::string::npos) << file;
    EXPECT_NE(file.find("\r\n100000002004087734272.000000\r\n"), std::string::npos) << file;
    ASSERT_EQ(g_sectionTransfers.size(), 1u);
    EXPECT_TRUE(g_sectionTransfers[0].ok) << g_sectionTransfers[0].problems;
    EXPECT_EQ(g_sectionTransfers[0].warnings, "") << "an erased register is no record in use the file loses";

    Device().ClearWrites();
    Transfer(true);
    RunDialog<CDatoFloat>();
    const std::vector<WriteRecord> writes = ObjectWrites();
    ASSERT_EQ(writes.size(), 100u);
    EXPECT_TRUE(std::isnan(writes[3].value));
    EXPECT_FLOAT_EQ(writes[7].value, 1e20f);
    EXPECT_TRUE(desktop.MessageBoxes().empty());
}

// A register that cannot be read keeps the previous backup byte for byte: a file
// with a gap would replace it, and its restore would refuse it.
TEST_F(DataRegisters, AFailedReadKeepsThePreviousFileAndSaysWhichRegisters) {
    const std::string previous = "[INICIO ADB]\r\nthe previous backup\r\n[FIN]\r\n";
    Write("ADB.INI", previous);
    FailCommand("170502"); // ADB-6
    Transfer(false);
    RunDialog<CDatoByte>();
    EXPECT_EQ(File("ADB"), previous);
    ASSERT_EQ(g_sectionTransfers.size(), 1u);
    EXPECT_FALSE(g_sectionTransfers[0].ok);
    EXPECT_EQ(g_sectionTransfers[0].problems, "not read: ADB-6; " + ProjectFile("ADB.INI") + " was left as it was\n");
    EXPECT_TRUE(desktop.MessageBoxes().empty()) << "the project save's report says it";

    // A person's "Save to disk" is told.
    g_sectionTransfers.clear();
    // With the flag cleared the dialog no longer ends by itself, so the script has to press the
    // buttons. The page read comes first and meets the same failing register, which is why three
    // boxes come up: the page's, the overwrite question and the save's.
    g_projectTransferActive = 0;
    // The first timer tick comes at 250 ms, so a wait of 300 ms lets the page be read before the
    // first click.
    desktop.When(IDD_DATO_BYTE).After(300).Click(IDC_VIEW_SAVE_TO_DISK).After(600000).Escape();
    desktop.AnswerMessageBox(IDOK, "These registers could not be read; they are left empty:\nADB-6"); // the page
    desktop.AnswerMessageBox(IDYES, "Overwrite existing file");
    desktop.AnswerMessageBox(IDOK, "These records could not be read:\nADB-6\n\n" + ProjectFile("ADB.INI") + " was left as it was.");
    RunDialog<CDatoByte>();
    EXPECT_EQ(File("ADB"), previous);
}

// A line that is no value of its register refuses the whole file before any write.
TEST_F(DataRegisters, AFileWithALineThatIsNoRegisterValueIsRefusedWhole) {
    // No number at all, above 255, below 0, and an empty line: four ways for a line to be no byte
    // value.
    for (const char* line : {"abc", "300", "-1", ""}) {
        SCOPED_TRACE(line);
        Device().ClearWrites();
        g_sectionTransfers.clear();
        Write("ADB.INI", std::string("[INICIO ADB]\n12\n") + line + "\n7.9\n[FIN]\n");
        Transfer(true);
        desktop.AnswerMessageBox(IDOK, "Error reading from disk");
        RunDialog<CDatoByte>();
        EXPECT_TRUE(ObjectWrites().empty());
        ASSERT_EQ(g_sectionTransfers.size(), 1u);
        EXPECT_NE(g_sectionTransfers[0].problems.find("line 3: ADB-2: no number in 0..255"), std::string::npos)
            << g_sectionTransfers[0].problems;
    }
    // A byte register takes the truncated value.
    Write("ADB.INI", "[INICIO ADB]\n12\n7.9\n[FIN]\n");
    Transfer(true);
    RunDialog<CDatoByte>();
    const std::vector<WriteRecord> writes = ObjectWrites();
    ASSERT_EQ(writes.size(), 2u);
    EXPECT_FLOAT_EQ(writes[1].value, 7);
}

TEST_F(DataRegisters, PagesWrapAroundBothWays) {
    Device().Point(kSimADB, 80).value = 81;
    Device().Point(kSimADB, 0).value = 1;
    // A page shows 20 registers and there are 5 pages, so Previous on the first one lands on
    // objects 80 to 99, captioned ADB-81 to ADB-100.
    desktop.When(IDD_DATO_BYTE)
        .After(300)
        .Click(IDC_VIEW_PREVIOUS)
        .Do([](CDialog& d) {
            EXPECT_EQ(TextOf(d, RegisterCaptionId(1)), "ADB-81");
            EXPECT_EQ(TextOf(d, RegisterCaptionId(20)), "ADB-100");
            EXPECT_EQ(TextOf(d, IDC_BYTE_VALUE_FIRST), "81");
        })
        .Click(IDC_VIEW_NEXT)
        .Do([](CDialog& d) {
            EXPECT_EQ(TextOf(d, RegisterCaptionId(1)), "ADB-1");
            EXPECT_EQ(TextOf(d, IDC_BYTE_VALUE_FIRST), "1");
        })
        .Escape();
    RunDialog<CDatoByte>();
    // The first page, page 4 (objects 80..99) and the first page again; the byte
    // editor's extra read of object 255 each time.
    EXPECT_EQ(FramesOf("17").size(), 3u * 21u);
    EXPECT_EQ(FramesOf("1750").size(), 1u);
}

TEST_F(DataRegisters, SaveChangesWritesThePageButNoRegisterItCouldNotRead) {
    FailCommand("160202"); // ADI-3
    desktop.AnswerMessageBox(IDOK, "ADI-3");
    desktop.When(IDD_DATO_WORD)
        .After(300)
        .Do([](CDialog& d) {
            EXPECT_EQ(TextOf(d, IDC_WORD_VALUE_FIRST + 2), "");
            // The address is cleared only after the page has been read, so the fallback to 255 is
            // left to the write.
            g_busAddress = 0;
        })
        .SetText(IDC_WORD_VALUE_FIRST, "40000")
        .Click(IDC_VIEW_SAVE_CHANGES)
        .Escape();
    RunDialog<CDatoWord>();
    const std::vector<WriteRecord> writes = ObjectWrites();
    ASSERT_EQ(writes.size(), 19u);
    EXPECT_FLOAT_EQ(writes[0].value, 40000);
    EXPECT_TRUE(
        std::none_of(writes.begin(), writes.end(), [](const WriteRecord& w) { return w.number == 2; }));
    EXPECT_EQ(g_busAddress, 255) << "the word editor writes to 255 when no address is set";
}

TEST_F(DataRegisters, AnInteractiveSaveWritesThePageFirstAndAsksBeforeReplacingAFile) {
    Write("ADB.INI", "old\r\n");
    desktop.When(IDD_DATO_BYTE)
        .After(300)
        .SetText(IDC_BYTE_VALUE_FIRST, "99")
        .Click(IDC_VIEW_SAVE_TO_DISK)
        .Click(IDC_VIEW_SAVE_TO_DISK)
        .After(600000) // Exit once the save is over (pressed during it, it would stop it)
        .Escape();
    desktop.AnswerMessageBox(IDNO, "Overwrite existing file ?");
    desktop.AnswerMessageBox(IDYES, "Overwrite existing file ?");
    RunDialog<CDatoByte>();
    const std::string file = File("ADB");
    // 99 was only typed into the edit, not put on the device by the test. It is in the file
    // because the page goes to the device first and the save then reads the registers from there.
    EXPECT_TRUE(file.starts_with("[INICIO ADB]\r\n99\r\n")) << file;
}

// Each read takes its wire time, as on a real line: an Exit can come during the save.
class DataRegistersOnAPacedLine : public DataRegisters {
protected:
    DataRegistersOnAPacedLine() : DataRegisters({.pace = true}) {}
};

TEST_F(DataRegistersOnAPacedLine, ExitDuringASaveStopsItAndKeepsThePreviousFile) {
    Write("ADB.INI", "previous\r\n");
    desktop.When(IDD_DATO_BYTE).After(300).Click(IDC_VIEW_SAVE_TO_DISK).After(1).Escape();
    desktop.AnswerMessageBox(IDYES, "Overwrite");
    RunDialog<CDatoByte>();
    EXPECT_EQ(File("ADB"), "previous\r\n");
    EXPECT_FALSE(FileExists(ProjectFile("ADB.INI.tmp")));
    // A page takes 21 reads, object 255 included, and a full save 100 more; fewer than 121 shows
    // the save was cut off.
    EXPECT_LT(FramesOf("17").size(), 21u + 100u);
}

TEST_F(DataRegisters, TheZeroValueSkipNeedsTheDownloadTheFirmwareAndTheClearedRegisters) {
    struct Case {
        float firmware;
        int download;
        std::uint8_t skip;
        std::vector<int> written;
        bool pageReadAfter;
    };
    // The first row meets all three conditions; each later row breaks one of them: firmware below
    // 3.0, no download, skip flag off. Of the file's 0, 5, 0, a skipping restore writes object 1
    // alone, while the others write objects 0, 1 and 2.
    const Case cases[] = {
        {3.0f, 1, 1, {1}, false},
        {2.99f, 1, 1, {0, 1, 2}, true},
        {3.0f, 0, 1, {0, 1, 2}, true},
        {3.0f, 1, 0, {0, 1, 2}, true},
    };
    Write("ADI.INI", "[INICIO ADI]\n0\n5\n0\n[FIN]\n");
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.firmware << " " << c.download << " " << int(c.skip));
        Device().ClearWrites();
        g_firmwareVersion = c.firmware;
        g_compilerDownloadActive = c.download;
        g_skipZeroValues = c.skip;
        Transfer(true);
        // Frames are kept across the loop, so the reads of this run are the difference. The
        // skipping run reads no page, the others read the word editor's 20 registers.
        const std::size_t readsBefore = FramesOf("16").size();
        RunDialog<CDatoWord>();
        std::vector<int> written;
        for (const WriteRecord& w : ObjectWrites())
            written.push_back(w.number);
        EXPECT_EQ(written, c.written);
        EXPECT_EQ(FramesOf("16").size() - readsBefore, c.pageReadAfter ? 20u : 0u);
    }
}

TEST_F(DataRegisters, ACommandLineTransferTalksToTheConsoleAndEndsOnItsFirstTick) {
    // The link adds a "," per transaction in a command-line run; the views' texts are the rest.
    auto console = [this] {
        std::string text = desktop.Console();
        std::erase(text, ',');
        return text;
    };
    CommandLine();
    Transfer(false);
    RunDialog<CDatoFloat>();
    const std::string opening = "\n=>[" + g_ProyectoTq8 + "] \n=>Loading ADF...\n";
    EXPECT_EQ(console(), opening + "start ADF\n");
    EXPECT_EQ(FileBytes(folder / "status.txt"), "=>Loading ADF...\r\n");
    EXPECT_EQ(FileBytes(folder / "status_pct.txt"), "15");
    const std::vector<LineEvent> events = link.Events();
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.front().kind, LineEvent::Open);
    EXPECT_EQ(events.front().atMs, 250) << "nothing before the first tick, all of the work on it";
    // 20 reads for the page and 100 for the save; the float editor has no extra read of object
    // 255.
    EXPECT_EQ(FramesOf("15").size(), 120u);

    Write("ADF.INI", "[INICIO ADF]\n1\n2\n3\n[FIN]\n");
    Transfer(true);
    RunDialog<CDatoFloat>();
    // Console output adds up over the runs, so the first run's text is expected again in front.
    EXPECT_EQ(console(), opening + "start ADF\n" + opening + "start ADF\n....done\n");

    g_quietMode = 1;
    Write("ADB.INI", "[INICIO ADB]\n1\n2\n[FIN]\n");
    RunDialog<CDatoByte>();
    EXPECT_TRUE(desktop.Console().ends_with("\n=>Loading ADB...\ndone\n")) << "quiet: no dots";
}

TEST_F(DataRegisters, AMissingSectionFileEndsACommandLineRunWithExitCode23) {
    CommandLine();
    Transfer(true);
    // A ProcessExit is thrown where the program would end, so the test can read the exit code;
    // reaching ADD_FAILURE means DoModal returned normally.
    try {
        RunDialog<CDatoWord>();
        ADD_FAILURE() << "the run went on";
    } catch (const ProcessExit& exit) {
        EXPECT_EQ(exit.code, 23);
    }
    EXPECT_NE(desktop.Console().find("\n=>ERROR OPENING FILE: [" + ProjectFile("ADI.INI") + "]\n"),
              std::string::npos);
}

TEST_F(DataRegisters, WithoutATimerAProjectTransferEndsAtOnceAsFailed) {
    // The transfer does its work on the timer's tick. Without a timer no tick will come, so the
    // dialog has to report the failure and close by itself instead of waiting.
    desktop.FailTimers(true);
    Transfer(false);
    desktop.AnswerMessageBox(IDOK, "Error setting timer.");
    EXPECT_EQ(RunDialog<CDatoByte>(), IDCANCEL);
    ASSERT_EQ(g_sectionTransfers.size(), 1u);
    EXPECT_FALSE(g_sectionTransfers[0].ok);
    EXPECT_FALSE(FileExists(ProjectFile("ADB.INI")));
}

class PortFailure : public ViewTest {
protected:
    PortFailure() : ViewTest({.openFails = true}) {}
};

TEST_F(PortFailure, AProjectTransferWithoutAPortEndsWithAnError) {
    Transfer(false);
    desktop.AnswerMessageBox(IDOK, "Error opening serial communication port."); // the page read
    desktop.AnswerMessageBox(IDOK, "Error opening serial communication port."); // the save
    EXPECT_EQ(RunDialog<CDatoByte>(), IDCANCEL);
    ASSERT_EQ(g_sectionTransfers.size(), 1u);
    EXPECT_FALSE(g_sectionTransfers[0].ok);
    EXPECT_NE(g_sectionTransfers[0].problems.find("COM1"), std::string::npos);
    EXPECT_FALSE(FileExists(ProjectFile("ADB.INI")));

    // In a command-line run the error goes to the console as "ComPortErr" and no box is scripted;
    // the dialog still has to end and record a failed transfer.
    CommandLine();
    g_sectionTransfers.clear();
    Write("ADB.INI", "[INICIO ADB]\n1\n[FIN]\n");
    Transfer(true);
    EXPECT_EQ(RunDialog<CDatoByte>(), IDCANCEL);
    EXPECT_TRUE(desktop.Console().ends_with("\n=>Loading ADB...\nComPortErr,"));
    EXPECT_FALSE(g_sectionTransfers.at(0).ok);
}

// A controller that answers at 254 as well stands in for the gateway's own database.
class GatewayBox : public DataRegisters {
protected:
    GatewayBox() : DataRegisters(Options()) {}
    // Static because it runs while the base class is still to be constructed, when no member may
    // be used.
    static SimLinkOptions Options() {
        SimLinkOptions options;
        options.controller.busAddress = 254;
        return options;
    }
};

TEST_F(GatewayBox, TickedItAddressesTheGatewayDatabaseAndGivesTheAddressBack) {
    desktop.When(IDD_DATO_BYTE)
        .After(300)
        .Do([](CDialog& d) {
            EXPECT_FALSE(d.GetDlgItem(IDC_VIEW_GATEWAY)->IsWindowEnabled()) << "serial link";
            // The box is greyed on a serial link, so the test enables it by hand to reach its
            // handler.
            d.GetDlgItem(IDC_VIEW_GATEWAY)->EnableWindow(TRUE);
        })
        .Check(IDC_VIEW_GATEWAY)
        .Do([](CDialog&) {
            EXPECT_EQ(g_busAddress, g_gtw7BusAddress);
            EXPECT_EQ(g_gtw7Standalone, 1);
            EXPECT_EQ(g_gtw7DatabaseMode, 1);
        })
        .Check(IDC_VIEW_GATEWAY, false)
        .Do([](CDialog&) { EXPECT_EQ(g_busAddress, 255); })
        .Check(IDC_VIEW_GATEWAY)
        .Escape();
    RunDialog<CDatoByte>();

    EXPECT_EQ(g_busAddress, 255) << "leaving the dialog gives the controller's address back";
    EXPECT_EQ(g_gtw7Standalone, 1) << "the gateway settings stay as the box left them";
    EXPECT_EQ(g_gtw7DatabaseMode, 1);
    std::vector<std::string> pages;
    const std::vector<std::string> reads = FramesOf("17");
    // Four page reads: on opening, on ticking, on unticking and on ticking again, each with 21
    // frames. Escape reads nothing more, though it restores the address.
    ASSERT_EQ(reads.size(), 4u * 21u);
    // Characters 1 and 2 of a frame, after the start sign, are the address in hex. One is taken
    // per page and all 21 frames of that page must agree with it, which gives FF (255) and FE
    // (254) in turn.
    for (std::size_t i = 0; i < reads.size(); i += 21)
        pages.push_back(reads[i].substr(1, 2));
    for (std::size_t i = 0; i < reads.size(); ++i)
        EXPECT_EQ(reads[i].substr(1, 2), pages[i / 21]) << reads[i];
    EXPECT_EQ(pages, (std::vector<std::string>{"FF", "FE", "FF", "FE"}));
}

TEST_F(DataRegisters, TheGatewayBoxIsOfferedOnIpLinksOnly) {
    g_useIp = 1;
    g_gtw7Standalone = 1;
    desktop.When(IDD_DATO_BYTE)
        .Do([](CDialog& d) {
            EXPECT_TRUE(d.GetDlgItem(IDC_VIEW_GATEWAY)->IsWindowEnabled());
            EXPECT_EQ(d.IsDlgButtonChecked(IDC_VIEW_GATEWAY), BST_CHECKED);
        })
        .Escape();
    // The script has no wait, so Escape comes before the tick at 250 ms.
    RunDialog<CDatoByte>();
    EXPECT_TRUE(link.Frames().empty()) << "no traffic before the first tick";
}

} // namespace
