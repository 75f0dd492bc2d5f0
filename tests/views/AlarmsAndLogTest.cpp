// The system alarms and the historic event log against the simulated controller.

#include "views/Alarmas.h"
#include "views/Log.h"


#include "link/Tables.h"
#include "platform/io/Encoding.h"
#include "shell/RunMode.h"
#include "tests/support/CurrentFolder.h"
#include "tests/views/ViewsTestSupport.h"

namespace {

// --- alarms ---

// The alarms a test uses are put into an erased alarm memory.
SimLinkOptions ErasedAlarms(SimLinkOptions options = {}) {
    // The other options pass through untouched, so a test can combine erased alarms with, for
    // example, a port that does not open.
    options.controller.erasedAlarms = true;
    return options;
}

// The helpers set up the controller's memory directly and pick the alarm writes out of the
// device's record. Memory set up this way is not recorded as a write, so the counts in the tests
// are those of the dialog alone.
class Alarms : public ViewTest {
protected:
    explicit Alarms(SimLinkOptions options = ErasedAlarms()) : ViewTest(std::move(options)) {}

    // Alarm a (1..8) bound to RES_BIT `resBit` with a message, in the controller's EEPROM.
    void PutAlarm(int a, int resBit, const std::string& message) {
        // Stored numbers are one lower than shown ones: RES_BIT-20 is the byte 19. Only 1..255 is
        // meant for resBit, since the cast keeps just eight bits.
        Device().SetEeprom(kAlarmNumbersAddress + a - 1, static_cast<std::uint8_t>(resBit - 1));
        // The rest of the field is filled with zero bytes, not spaces. The dialog has to turn them
        // into spaces when it saves, so "First" appears in the file with 11 spaces after it.
        for (std::size_t i = 0; i < kAlarmMessageChars; ++i)
            Device().SetEeprom(AlarmMessageAddress(a) + static_cast<int>(i),
                               i < message.size() ? static_cast<std::uint8_t>(message[i]) : 0);
    }
    // The counted writes of the extended memory bank 0, by address.
    std::vector<WriteRecord> EepromWrites() {
        // The device's order is kept, as several tests rely on the numbers being the first record.
        std::vector<WriteRecord> found;
        for (const WriteRecord& w : Writes())
            if (w.kind == WriteKind::TableWrite && w.table == kTableExtMemory && w.sub == kBankSystem)
                found.push_back(w);
        return found;
    }
    static std::string Message(const WriteRecord& w) { return std::string(w.data.begin(), w.data.end()); }
};

TEST(AlarmMessages, SixteenCharactersOfPrintableText) {
    EXPECT_EQ(AlarmMessageForDevice("Pump fail"), "Pump fail       ");
    EXPECT_EQ(AlarmMessageForDevice("Boiler\t1"), "Boiler 1        ");
    EXPECT_EQ(AlarmMessageForDevice("A very long alarm message"), "A very long alar");
    // 0x7F is 127, the last character the device accepts, so it stays. The two bytes above it
    // become spaces.
    EXPECT_EQ(AlarmMessageForDevice("\x7F\x80\xE9"), "\x7F               ") << "the device takes 32..127";
    EXPECT_EQ(AlarmMessageFromFile("abc\n"), "abc             ") << "the line end too becomes a space";
    EXPECT_EQ(AlarmMessageFromFile("\x7F"
                                   "x"),
              " x              ")
        << "the file takes 32..126";
}

TEST_F(Alarms, ActiveAlarmsFollowTheirResBitsInTheLanguage) {
    // Alarm 2 is left erased on purpose. Its number byte wraps round to RES_BIT-1, whose bit is
    // not set, so it must show as inactive between two active alarms.
    PutAlarm(1, 5, "");
    PutAlarm(3, 7, "");
    Device().SetResBit(4, true);
    Device().SetResBit(6, true);
    for (const auto& [language, yes] : {std::pair{1, "Yes"}, std::pair{0, "Si"}, std::pair{2, "Oui"}}) {
        g_language = language;
        desktop.When(IDD_ALARMAS)
            .After(300)
            .Do([yes = std::string(yes)](CDialog& d) {
                EXPECT_EQ(TextOf(d, IDC_ALARM_ACTIVE_FIRST), yes);
                EXPECT_EQ(TextOf(d, IDC_ALARM_ACTIVE_FIRST + 1), "--");
                EXPECT_EQ(TextOf(d, IDC_ALARM_ACTIVE_FIRST + 2), yes);
                EXPECT_EQ(TextOf(d, IDC_ALARM_CAPTION_FIRST), "RES_BIT-5");
                EXPECT_EQ(TextOf(d, IDC_ALARM_NUMBER_FIRST + 2), "1")
                    << "255 in the table wraps to 0: RES_BIT-1";
            })
            .Escape();
        CAlarmas dialog;
        dialog.DoModal();
    }
}

TEST_F(Alarms, SaveChangesWritesOnlyTheMessagesThatChanged) {
    PutAlarm(2, 10, "Filter dirty");
    desktop.When(IDD_ALARMAS)
        .Click(IDC_ALARM_SAVE_CHANGES) // nothing edited: numbers and settings only
        .SetText(IDC_ALARM_MESSAGE_FIRST + 3, "Boiler\t1")
        .Click(IDC_ALARM_DISABLE_ALL)
        .Click(IDC_ALARM_SAVE_CHANGES)
        .Escape();
    CAlarmas dialog;
    dialog.DoModal();
    const std::vector<WriteRecord> writes = EepromWrites();
    // Two records come from the first save and three from the second, whose extra one is the
    // edited message.
    ASSERT_EQ(writes.size(), 2u + 3u);
    EXPECT_EQ(writes[0].address, kAlarmNumbersAddress);
    // The erased alarms are written as 0, the stored form of the RES_BIT-1 they show, and alarm 2
    // as 10 - 1 = 9.
    EXPECT_EQ(writes[0].data, (std::vector<std::uint8_t>{0, 9, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(writes[1].address, kAlarmSettingsAddress);
    // 0xFA is 250, the stored form of 251.
    EXPECT_EQ(writes[2].data, std::vector<std::uint8_t>(8, 0xFA)) << "disabled: RES_BIT-251 each";
    EXPECT_EQ(writes[3].address, AlarmMessageAddress(4));
    EXPECT_EQ(Message(writes[3]), "Boiler 1        ");
    EXPECT_EQ(writes[4].address, kAlarmSettingsAddress);
}

TEST_F(Alarms, AProjectSaveShowsTheAlarmsOnceWritesTheFileAndEnds) {
    PutAlarm(1, 200, "Smoke detected");
    for (int a = 2; a <= 7; ++a)
        PutAlarm(a, 1, "");
    PutAlarm(8, 9, "");
    Device().SetResBit(199, true);
    // The argument chooses the direction: false saves to the project file, true restores from it.
    // It must be called before each dialog that is to run as a transfer, and that dialog then ends
    // without a script.
    Transfer(false);
    CAlarmas dialog;
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    std::string expected = "[LCD ALARMAS]\r\n200\r\nSmoke detected  \r\n";
    // The messages put in as zero bytes are expected as 16 spaces.
    for (int a = 2; a <= 7; ++a)
        expected += "1\r\n" + std::string(16, ' ') + "\r\n";
    expected += "9\r\n" + std::string(16, ' ') + "\r\n[FIN]\r\n";
    EXPECT_EQ(Read("LCD_ALARMAS.INI"), expected);
    EXPECT_EQ(FramesOf("178C02").size(), 1u) << "the active alarms, once";
    ASSERT_EQ(g_sectionTransfers.size(), 1u);
    EXPECT_TRUE(g_sectionTransfers[0].ok);
}

TEST_F(Alarms, AProjectRestoreWritesAllEightMessages) {
    // The file holds two alarms only and ends early. The first is bound to RES_BIT-12 and the
    // second has a text of 18 characters, two more than fit.
    Write("LCD_ALARMAS.INI", "; written by the compiler\n12\nabc\n13\nHeat pump fault!!!\n[FIN]\n");
    Transfer(true);
    CAlarmas dialog;
    dialog.DoModal();
    const std::vector<WriteRecord> writes = EepromWrites();
    // All eight messages are written although the file has two. The other six go back with what
    // was read from the controller, erased text going out as spaces.
    ASSERT_EQ(writes.size(), 10u);
    // Number 12 in the file is stored as 11.
    EXPECT_EQ(writes[0].data[0], 11);
    EXPECT_EQ(writes[0].data[1], 12);
    EXPECT_EQ(Message(writes[1]), "abc             ");
    EXPECT_EQ(Message(writes[2]), "Heat pump fault!");
    EXPECT_EQ(Message(writes[3]), std::string(16, ' ')) << "an alarm the file does not hold stays as read";
}

TEST_F(Alarms, AnAlarmThatCannotBeReadIsSavedEmptyAndSkippedOnRestore) {
    PutAlarm(1, 20, "First");
    PutAlarm(2, 21, "Second");
    // The failure stays in force for the restore below as well, so the dialog never learns the
    // message of alarm 2.
    FailCommand("1E6B002502"); // the message of alarm 2
    Transfer(false);
    desktop.AnswerMessageBox(IDOK, "alarm 2");
    CAlarmas save;
    save.DoModal();
    // The alarm that could not be read leaves an empty number line and an empty text line. They
    // hold its place, so the lines of alarm 3, starting with 1, are still found as the third pair.
    EXPECT_TRUE(
        Read("LCD_ALARMAS.INI").starts_with("[LCD ALARMAS]\r\n20\r\nFirst           \r\n\r\n\r\n1\r\n"));
    EXPECT_FALSE(g_sectionTransfers.at(0).ok);

    Transfer(true);
    desktop.AnswerMessageBox(IDOK, "alarm 2 (line 4)");
    CAlarmas restore;
    restore.DoModal();
    const std::vector<WriteRecord> writes = EepromWrites();
    ASSERT_EQ(writes.size(), 9u) << "the numbers, seven messages, the settings";
    EXPECT_EQ(writes[0].data[0], 19) << "alarm 1 takes the file's number";
    EXPECT_EQ(writes[0].data[1], 20) << "alarm 2 keeps the number the controller holds";
    // Writing a blank here would destroy a message that the controller still holds, so this
    // address must not appear at all.
    EXPECT_TRUE(std::none_of(writes.begin(), writes.end(), [](const WriteRecord& w) {
        return w.address == AlarmMessageAddress(2);
    })) << "a message neither read nor in the file is not blanked";
    // The first letter of "Second" is still in the EEPROM after both transfers.
    EXPECT_EQ(Device().Eeprom(AlarmMessageAddress(2)), 'S');
    // Results are appended in order: the save is entry 0 and this restore entry 1.
    EXPECT_FALSE(g_sectionTransfers.at(1).ok);
}

TEST_F(Alarms, AMessageLineLongerThanTheReaderTakesIsRefusedAndTheAlarmsAfterItKeepTheirPlaces) {
    Write("LCD_ALARMAS.INI", "[LCD ALARMAS]\n12\nabc\n13\n" + std::string(300, 'x') + "\n14\nHeat\n[FIN]\n");
    Transfer(true);
    desktop.AnswerMessageBox(IDOK, "alarm 2 (line 4)");
    CAlarmas dialog;
    dialog.DoModal();
    const std::vector<WriteRecord> writes = EepromWrites();
    // The indexing below needs at least one record.
    ASSERT_FALSE(writes.empty());
    EXPECT_EQ(writes[0].data[0], 11);
    // The erased byte 255 was read as RES_BIT-1, and that goes back as 0.
    EXPECT_EQ(writes[0].data[1], 0) << "alarm 2 keeps the number the controller holds";
    EXPECT_EQ(writes[0].data[2], 13) << "alarm 3 takes its own number";
    // The test leaves open whether alarm 2 is written. If it is, the text must be the blank one
    // that was read, with nothing of the long line.
    for (const WriteRecord& w : writes) {
        if (w.address == AlarmMessageAddress(2)) {
            EXPECT_EQ(Message(w), std::string(16, ' ')) << "as read";
        }
    }
    // The record is found by its address because the number of writes before it is not fixed here.
    const auto third = std::find_if(writes.begin(), writes.end(),
                                    [](const WriteRecord& w) { return w.address == AlarmMessageAddress(3); });
    ASSERT_NE(third, writes.end());
    EXPECT_EQ(Message(*third), "Heat            ");
    EXPECT_FALSE(g_sectionTransfers.at(0).ok);
}

TEST_F(Alarms, AFileThatCannotBeReadRestoresNothing) {
    // With no file in the project folder, the question still comes first; the error follows when
    // the read fails.
    desktop.AnswerMessageBox(IDYES, "Do you want to replace with data from disk ?");
    desktop.AnswerMessageBox(IDOK, "Error reading from disk");
    desktop.When(IDD_ALARMAS).Click(IDC_VIEW_RESTORE_FROM_DISK).Escape();
    CAlarmas dialog;
    dialog.DoModal();
    EXPECT_TRUE(EepromWrites().empty());
}

class AlarmsWithoutPort : public Alarms {
protected:
    // Only the port differs from the base fixture; the alarm memory is erased here too.
    AlarmsWithoutPort() : Alarms(ErasedAlarms({.openFails = true})) {}
};

TEST_F(AlarmsWithoutPort, ATransferEndsAtOnceWithAnError) {
    CommandLine();
    Transfer(false);
    CAlarmas dialog;
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    // On the command line the outcome goes to the console, so no message box has to be answered.
    EXPECT_TRUE(desktop.Console().ends_with("\n=>Loading alarms...\nComPortErr,"));
    ASSERT_EQ(g_sectionTransfers.size(), 1u);
    EXPECT_FALSE(g_sectionTransfers[0].ok);
    EXPECT_EQ(g_sectionTransfers[0].section, "LCD_ALARMAS.INI");
    // The save ends before it creates the file.
    EXPECT_FALSE(FileExists(ProjectFile("LCD_ALARMAS.INI")));
}

// --- event log ---

class EventLog : public ViewTest {
protected:
    CurrentFolderGuard here{folder.Path()}; // "LOG.INI" goes to the current folder

    // The values are hour, minute, day, month, event number and three data bytes. The default
    // shows as 8:05 on 14/03, event 2.
    void AddEvents(int count, SimLogEvent event = {8, 5, 14, 3, 2, 0, 0, 0}) {
        for (int i = 0; i < count; ++i)
            Device().AddLogEvent(event);
    }
    std::string Export() const { return FileBytes(folder / "LOG.INI"); }
    // A shown line begins with its entry number, and atoi stops at the tab after it. A line such
    // as "End (4)" gives 0.
    int FirstShown(CDialog& d) { return std::atoi(TextOf(d, IDC_LOG_LINE_FIRST).c_str()); }

    // The export opens its file in the user's viewer. This puts a script in its place for the test
    // and sets the VISUAL variable back afterwards.
    TextViewerGuard viewer{folder.Path()};
};

TEST(EventLogFormats, CountsNamesAndLines) {
    // A tail of 0 means the buffer has not wrapped yet, and the head is the count. With any other
    // tail all 200 places are in use, whatever the head.
    EXPECT_EQ(LogEntryCount(3, 0), 3);
    EXPECT_EQ(LogEntryCount(200, 0), 200);
    EXPECT_EQ(LogEntryCount(17, 18), 200) << "wrapped";
    EXPECT_STREQ(LogEventName(40), "UNKNOWN");
    LogEntry e{1, 7, 5, 3, 13, 40, 0, 1, 22, 255};
    EXPECT_EQ(LogScreenLine(12, e), "12\t 7:05\t 3/13\t\t[000],  1, 22,255,\t  UNKNOWN (40)");
    EXPECT_EQ(LogFileLine(12, e), "12\t 7:05\t 3/???\t\t[000],  1, 22,255,  UNKNOWN (40)");
}

TEST_F(EventLog, ThreeEntriesShowThenTheEndAndExportLikewise) {
    AddEvents(2);
    Device().AddLogEvent({23, 59, 31, 12, 19, 23, 31, 12});
    desktop.When(IDD_LOG)
        .Do([](CDialog& d) {
            EXPECT_EQ(TextOf(d, IDC_LOG_STATUS), "LOG events: 3, circular buffer [head:3/tail:0]");
            EXPECT_EQ(TextOf(d, IDC_LOG_LINE_FIRST), "1\t 8:05\t14/03\t\t[002],  0,  0,  0,\t  POWER_ON (2)");
            EXPECT_EQ(TextOf(d, IDC_LOG_LINE_FIRST + 2),
                      "3\t23:59\t31/12\t\t[019], 23, 31, 12,\t  CLOCK SET*USB h:d/m (19)");
            // The page has five lines. Those after the last entry show the end mark with the
            // number their entry would have had.
            EXPECT_EQ(TextOf(d, IDC_LOG_LINE_FIRST + 3), "End (4)");
            EXPECT_EQ(TextOf(d, IDC_LOG_LINE_FIRST + 4), "End (5)");
        })
        .Click(IDC_LOG_EXPORT)
        .After(kAfterWork)
        .Escape();
    CLog dialog;
    dialog.DoModal();
    // The file names the months where the screen gives numbers, and it closes with a single end
    // line whose number is one past the last entry.
    EXPECT_EQ(Export(), "[Start event log]\r\n[Head=3 / Tail=0]\r\n"
                        "1\t 8:05\t14/Mar\t\t[002],  0,  0,  0,  POWER_ON (2)\r\n"
                        "2\t 8:05\t14/Mar\t\t[002],  0,  0,  0,  POWER_ON (2)\r\n"
                        "3\t23:59\t31/Dec\t\t[019], 23, 31, 12,  CLOCK SET*USB h:d/m (19)\r\n"
                        "[End (4)]\r\n");
    // Opened() waits until the script has noted a name and has ended. The name has no folder
    // because the export goes to the current one.
    EXPECT_EQ(viewer.Opened(), "LOG.INI");
}

TEST_F(EventLog, DutchExportStartsInEnglishAndEndsInDutch) {
    g_language = 5;
    AddEvents(1);
    desktop.When(IDD_LOG).Click(IDC_LOG_EXPORT).After(kAfterWork).Escape();
    CLog dialog;
    dialog.DoModal();
    EXPECT_EQ(viewer.Opened(), "LOG.INI");
    // The month and the end line follow the language. The start line, the head and tail line and
    // the event names stay as they are.
    EXPECT_EQ(Export(), "[Start event log]\r\n[Head=1 / Tail=0]\r\n"
                        "1\t 8:05\t14/Maa\t\t[002],  0,  0,  0,  POWER_ON (2)\r\n[Einde (2)]\r\n");
}

TEST_F(EventLog, PagingStaysBetweenTheFirstAndTheLastFiveEntries) {
    AddEvents(201); // wrapped: all 200 count
    std::vector<int> shown;
    // The step reads the dialog when it runs, not when it is queued. It keeps a reference to the
    // list, which therefore has to outlive DoModal.
    auto note = [&](CDialog& d) { shown.push_back(FirstShown(d)); };
    auto script = desktop.When(IDD_LOG);
    script.Do([](CDialog& d) {
        EXPECT_EQ(TextOf(d, IDC_LOG_STATUS), "LOG events: 200, circular buffer [head:1/tail:2]");
    });
    // 38 steps of five lead from entry 1 to entry 191. The notes at the line ends count from 0, so
    // their 190 is the 191 in the list checked below.
    for (int i = 0; i < 38; ++i)
        script.Click(IDC_LOG_FORWARD_FIVE);
    script.Do(note).Click(IDC_LOG_FORWARD_ONE).Click(IDC_LOG_FORWARD_FIVE).Do(note); // 190, 191 -> 195
    // The last page starts at 196 and shows 196 to 200. From 192, five more would be 197, so the
    // step is held at 196, and further steps stay there.
    script.Click(IDC_LOG_FORWARD_ONE).Do(note).Click(IDC_LOG_FORWARD_FIVE).Do(note); // stays at 195
    script.Do([](CDialog& d) { EXPECT_TRUE(TextOf(d, IDC_LOG_LINE_FIRST + 4).starts_with("200\t")); });
    // Together with the loop this makes 40 steps back from 196. The first 39 reach entry 1, and
    // the last one must not go below it.
    script.Click(IDC_LOG_BACK_FIVE);
    for (int i = 0; i < 39; ++i)
        script.Click(IDC_LOG_BACK_FIVE);
    script.Click(IDC_LOG_FORWARD_ONE).Click(IDC_LOG_FORWARD_ONE).Click(IDC_LOG_FORWARD_ONE).Do(note); // 3
    // Five back from entry 4 would be -1, so the page stops at 1, and one more step back changes
    // nothing.
    script.Click(IDC_LOG_BACK_FIVE).Do(note).Click(IDC_LOG_BACK_ONE).Do(note).Escape();               // 0, 0
    CLog dialog;
    dialog.DoModal();
    EXPECT_EQ(shown, (std::vector<int>{191, 196, 196, 196, 4, 1, 1}));
}

TEST_F(EventLog, EraseAsksFirstAndTheControllerLogsTheErase) {
    AddEvents(5);
    // The answers are used in this order: the first click on erase is declined, the second
    // confirmed.
    desktop.AnswerMessageBox(IDNO, "Are you sure you want to delete the events");
    desktop.AnswerMessageBox(IDYES, "Are you sure you want to delete the events");
    desktop.When(IDD_LOG)
        .Click(IDC_LOG_ERASE)
        .Do([](CDialog& d) {
            EXPECT_EQ(TextOf(d, IDC_LOG_STATUS), "LOG events: 5, circular buffer [head:5/tail:0]");
        })
        .Click(IDC_LOG_ERASE)
        .Do([](CDialog& d) {
            // The log is not empty after the erase, because the controller enters the erase itself
            // as the first new event.
            EXPECT_EQ(TextOf(d, IDC_LOG_STATUS), "LOG events: 1, circular buffer [head:1/tail:0]");
            EXPECT_NE(TextOf(d, IDC_LOG_LINE_FIRST).find("ERASE_LOG (10)"), std::string::npos);
        })
        .Escape();
    CLog dialog;
    dialog.DoModal();
    // One frame for two clicks: the declined one sent nothing.
    EXPECT_EQ(FramesOf("2E6A010001").size(), 1u);
}

TEST_F(EventLog, AnEntryThatCannotBeReadIsNeverTheEntryBeforeAgain) {
    AddEvents(4);
    FailCommand("1E6A000003", "10"); // entry 3
    desktop.When(IDD_LOG).Click(IDC_LOG_EXPORT).After(kAfterWork).Escape();
    for (int i = 0; i < 2; ++i) // the refresh, then the export
        desktop.AnswerMessageBox(IDOK, "Error al leer LOG de eventos");
    CLog dialog;
    dialog.DoModal();
    EXPECT_EQ(viewer.Opened(), "LOG.INI");
    const std::string file = Export();
    EXPECT_NE(file.find("\r\n2\t 8:05\t14/Mar\t\t[002]"), std::string::npos);
    // Entry 3 keeps its number and its line, and entry 4 follows with its own data. If the buffer
    // of the last good read were used again, entry 2 would appear a second time as entry 3.
    EXPECT_NE(file.find("\r\n3\t[Read error]\r\n4\t 8:05"), std::string::npos) << file;
    EXPECT_TRUE(file.ends_with("[End (5)]\r\n"));
}

TEST_F(EventLog, ThreeFailedReadsInARowCloseTheLog) {
    FailCommand("1E6A", "10");
    for (int i = 0; i < 3; ++i)
        desktop.AnswerMessageBox(IDOK, "Error al leer LOG de eventos");
    // No script closes this dialog. DoModal returns only because the log gives up after the third
    // failure.
    CLog dialog;
    EXPECT_EQ(dialog.DoModal(), IDOK);
    // Each message box belongs to one read, and there is no fourth attempt.
    EXPECT_EQ(FramesOf("1E6A").size(), 3u);
}

} // namespace
