// The system alarms against the simulated controller.

#include <gtest/gtest.h>

#include "views/Alarmas.h"

#include "link/Tables.h"
#include "platform/io/Encoding.h"
#include "state/RunMode.h"
#include "tests/support/CurrentFolder.h"
#include "tests/views/ViewsTestSupport.h"

namespace {

// The alarms a test uses are put into an erased alarm memory.
SimLinkOptions ErasedAlarms(SimLinkOptions options = {}) {
    // Only this one flag is changed, so a caller can hand in other settings, such as a port that
    // fails to open, and keep them.
    options.controller.erasedAlarms = true;
    return options;
}

// Tests place alarms straight into the simulated EEPROM, which does not count as a write.
// EepromWrites() therefore returns only what the dialog sent, and its size can be compared
// exactly.
class Alarms : public ViewTest {
protected:
    explicit Alarms(SimLinkOptions options = ErasedAlarms()) : ViewTest(std::move(options)) {}

    // Alarm a (1..8) bound to RES_BIT `resBit` with a message, in the controller's EEPROM.
    void PutAlarm(int a, int resBit, const std::string& message) {
        // The table has one byte for each alarm and stores the number less 1: RES_BIT-200 is kept
        // as 199. resBit must be 1..255, as the cast would silently wrap other values.
        Device().SetEeprom(kAlarmNumbersAddress + a - 1, static_cast<std::uint8_t>(resBit - 1));
        // The whole message field is filled, with spaces after the text, so nothing of the erased
        // memory shows through. Text beyond the field is dropped.
        for (std::size_t i = 0; i < kAlarmMessageChars; ++i)
            Device().SetEeprom(AlarmMessageAddress(a) + static_cast<int>(i),
                               i < message.size() ? static_cast<std::uint8_t>(message[i]) : ' ');
    }
    // The counted writes of the extended memory bank 0, by address.
    std::vector<WriteRecord> EepromWrites() {
        // The records keep the order in which the device took them. Tests index into this list,
        // for example expecting the alarm numbers first.
        std::vector<WriteRecord> found;
        for (const WriteRecord& w : Writes())
            if (w.kind == WriteKind::TableWrite && w.table == kTableExtMemory && w.sub == kBankSystem)
                found.push_back(w);
        return found;
    }
    static std::string Message(const WriteRecord& w) { return std::string(w.data.begin(), w.data.end()); }
};

TEST(AlarmMessages, SixteenCharactersOfPrintableText) {
    // The result always has 16 characters: short text is filled up with spaces, long text is cut,
    // and a character outside the range becomes one space.
    EXPECT_EQ(AlarmMessageForDevice("Pump fail"), "Pump fail       ");
    EXPECT_EQ(AlarmMessageForDevice("Boiler\t1"), "Boiler 1        ");
    EXPECT_EQ(AlarmMessageForDevice("A very long alarm message"), "A very long alar");
    EXPECT_EQ(AlarmMessageForDevice("\x7F\x80\xE9"), "\x7F               ") << "the device takes 32..127";
    EXPECT_EQ(AlarmMessageFromFile("abc\n"), "abc             ") << "the line end too becomes a space";
    EXPECT_EQ(AlarmMessageFromFile("\x7F"
                                   "x"),
              " x              ")
        << "the file takes 32..126";
}

TEST_F(Alarms, ActiveAlarmsFollowTheirResBitsInTheLanguage) {
    // Alarm 2 stays erased between two used ones. Its byte 255 plus 1 wraps to 0, which is taken
    // as RES_BIT-1; that bit is clear, so the alarm shows as inactive.
    PutAlarm(1, 5, "");
    PutAlarm(3, 7, "");
    // The device counts bits from 0: RES_BIT-5 and RES_BIT-7 are indexes 4 and 6.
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
    // The first save sends the numbers and the settings. The second sends the numbers, the one
    // edited message and the settings.
    ASSERT_EQ(writes.size(), 2u + 3u);
    EXPECT_EQ(writes[0].address, kAlarmNumbersAddress);
    // RES_BIT-10 of alarm 2 is stored as 9. The erased alarms go out as 0, for RES_BIT-1, and not
    // as the 255 that was read.
    EXPECT_EQ(writes[0].data, (std::vector<std::uint8_t>{0, 9, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(writes[1].address, kAlarmSettingsAddress);
    EXPECT_EQ(writes[2].data, std::vector<std::uint8_t>(8, 0xFA)) << "disabled: RES_BIT-251 each";
    // Message controls count from 0 and alarms from 1, so the edited control, first + 3, belongs
    // to alarm 4.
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
    // Transfer(false) prepares a project save and Transfer(true) a restore. The next dialog then
    // does the work and closes by itself, which is why no script with Escape is queued here.
    Transfer(false);
    CAlarmas dialog;
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    // The file holds a header, two lines for each alarm (the number counted from 1, then the text
    // at its full 16 characters) and the end mark.
    std::string expected = "[LCD ALARMAS]\r\n200\r\nSmoke detected  \r\n";
    for (int a = 2; a <= 7; ++a)
        expected += "1\r\n" + std::string(16, ' ') + "\r\n";
    expected += "9\r\n" + std::string(16, ' ') + "\r\n[FIN]\r\n";
    EXPECT_EQ(Read("LCD_ALARMAS.INI"), expected);
    EXPECT_EQ(FramesOf("178C02").size(), 1u) << "the active alarms, once";
    ASSERT_EQ(g_sectionTransfers.size(), 1u);
    EXPECT_TRUE(g_sectionTransfers[0].ok);
}

// Eight alarms as the compiler writes them; alarm 3's text is any 16 printable
// characters, "[FIN] PUMP FAULT" too.
std::string EightAlarms(const std::string& third) {
    // The lines end in a bare line feed and a remark stands where a saved file has its header; the
    // reader has to accept both.
    std::string file = "; written by the compiler\n";
    for (int a = 1; a <= kAlarmCount; ++a)
        file += Format("%d\n%s\n", 10 + a, a == 3 ? third.c_str() : a == 2 ? "Heat pump fault!!!" : "abc");
    return file + "[FIN]\n";
}

TEST_F(Alarms, AProjectRestoreWritesAllEightMessagesWhateverTheirText) {
    // The text of alarm 3 begins like the end mark. A reader that stopped at any line starting
    // with it, without counting two lines for each alarm, would lose alarms 4 to 8.
    Write("LCD_ALARMAS.INI", EightAlarms("[FIN] PUMP FAULT"));
    Transfer(true);
    CAlarmas dialog;
    dialog.DoModal();
    const std::vector<WriteRecord> writes = EepromWrites();
    // Ten writes are the numbers, eight messages and the settings. The message of alarm a is
    // therefore writes[a].
    ASSERT_EQ(writes.size(), 10u);
    // The file's numbers 11..18 are stored less 1.
    EXPECT_EQ(writes[0].data, (std::vector<std::uint8_t>{10, 11, 12, 13, 14, 15, 16, 17}));
    EXPECT_EQ(Message(writes[1]), "abc             ");
    EXPECT_EQ(Message(writes[2]), "Heat pump fault!");
    EXPECT_EQ(Message(writes[3]), "[FIN] PUMP FAULT");
    EXPECT_EQ(Message(writes[8]), "abc             ") << "alarm 8, after the text";
    EXPECT_TRUE(g_sectionTransfers.at(0).ok) << g_sectionTransfers.at(0).problems;
}

// Refused before the first write: cut right after such a text, a line the reader
// cannot take, a number no RES_BIT.
TEST_F(Alarms, AFileThatIsNotWholeIsRefusedBeforeAnyWrite) {
    std::string cut = EightAlarms("[FIN] PUMP FAULT");
    // The 17 characters are the 16 of the text and its line feed. The file then ends right after
    // alarm 3, on a line that could be taken for the end mark.
    cut = cut.substr(0, cut.find("[FIN] PUMP FAULT\n") + 17);
    std::string longLine = EightAlarms(std::string(300, 'x'));
    std::string noNumber = EightAlarms("x");
    // The line feeds around 13 make the search match the whole number line of alarm 3. 256 is one
    // more than the highest RES_BIT.
    noNumber.replace(noNumber.find("\n13\n"), 4, "\n256\n");
    for (const std::string& file : {cut, longLine, noNumber}) {
        // The three cases run in one fixture, so the result of the case before has to go for the
        // count of one to hold.
        g_sectionTransfers.clear();
        Write("LCD_ALARMAS.INI", file);
        Transfer(true);
        desktop.AnswerMessageBox(IDOK, "Error reading from disk");
        CAlarmas dialog;
        dialog.DoModal();
        EXPECT_TRUE(EepromWrites().empty());
        ASSERT_EQ(g_sectionTransfers.size(), 1u);
        // Only the common start is compared, because the line named after it differs from case to
        // case.
        EXPECT_NE(g_sectionTransfers[0].problems.find("LCD_ALARMAS.INI cannot be restored: line "), std::string::npos)
            << g_sectionTransfers[0].problems;
    }
}

TEST_F(Alarms, AnAlarmThatCannotBeReadKeepsThePreviousFile) {
    PutAlarm(1, 20, "First");
    PutAlarm(2, 21, "Second");
    Write("LCD_ALARMAS.INI", "previous\r\n");
    FailCommand("1E6B002502"); // the message of alarm 2
    Transfer(false);
    CAlarmas save;
    save.DoModal();
    // The save must have all eight alarms before it touches the file. If it wrote while reading,
    // one failed read would cost the user the last complete copy.
    EXPECT_EQ(Read("LCD_ALARMAS.INI"), "previous\r\n");
    ASSERT_EQ(g_sectionTransfers.size(), 1u);
    EXPECT_EQ(g_sectionTransfers[0].problems,
              "not read: alarm 2; " + ProjectFile("LCD_ALARMAS.INI") + " was left as it was\n");
}

// Erased alarms are unused slots: saved with no warning, as their restore writes
// them back, so that a save of the restored controller gives the same file.
TEST_F(Alarms, ErasedAlarmsSaveAndComeBackAsBlankAlarms) {
    PutAlarm(4, 30, "Door open");
    Transfer(false);
    CAlarmas save;
    save.DoModal();
    const std::string saved = Read("LCD_ALARMAS.INI");
    std::string expected = "[LCD ALARMAS]\r\n";
    // An erased alarm is saved as number 1 with 16 spaces, the same lines that a blank alarm on
    // RES_BIT-1 gives.
    for (int a = 1; a <= kAlarmCount; ++a)
        expected += a == 4 ? "30\r\nDoor open       \r\n" : "1\r\n" + std::string(16, ' ') + "\r\n";
    EXPECT_EQ(saved, expected + "[FIN]\r\n");
    EXPECT_TRUE(g_sectionTransfers.at(0).ok);
    EXPECT_EQ(g_sectionTransfers.at(0).warnings, "");

    Transfer(true);
    CAlarmas restore;
    restore.DoModal();
    // By now the restore has replaced the erased bytes with real ones. The second save reads those
    // and must still give the same text.
    Transfer(false);
    CAlarmas again;
    again.DoModal();
    EXPECT_EQ(Read("LCD_ALARMAS.INI"), saved);
}

TEST_F(Alarms, AFileThatCannotBeReadRestoresNothing) {
    // No file was written in this test, so the restore is confirmed first and fails only when the
    // file is opened.
    desktop.AnswerMessageBox(IDYES, "Do you want to replace with data from disk ?");
    desktop.AnswerMessageBox(IDOK, "Error reading from disk");
    desktop.When(IDD_ALARMAS).Click(IDC_VIEW_RESTORE_FROM_DISK).Escape();
    CAlarmas dialog;
    dialog.DoModal();
    EXPECT_TRUE(EepromWrites().empty());
}

class AlarmsWithoutPort : public Alarms {
protected:
    // openFails is passed through ErasedAlarms, so this fixture differs from its base only in the
    // port.
    AlarmsWithoutPort() : Alarms(ErasedAlarms({.openFails = true})) {}
};

TEST_F(AlarmsWithoutPort, ATransferEndsAtOnceWithAnError) {
    CommandLine();
    Transfer(false);
    CAlarmas dialog;
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_TRUE(desktop.Console().ends_with("\n=>Loading alarms...\nComPortErr,"));
    // A transfer that never reached the controller still leaves a result with its section name, so
    // that the failure can be reported.
    ASSERT_EQ(g_sectionTransfers.size(), 1u);
    EXPECT_FALSE(g_sectionTransfers[0].ok);
    EXPECT_EQ(g_sectionTransfers[0].section, "LCD_ALARMAS.INI");
    // A failed save must not leave an empty or partial file behind.
    EXPECT_FALSE(FileExists(ProjectFile("LCD_ALARMAS.INI")));
}

} // namespace
