// The system alarms against the simulated controller.

#include "views/Alarmas.h"

#include "link/Tables.h"
#include "platform/io/Encoding.h"
#include "state/RunMode.h"
#include "tests/support/CurrentFolder.h"
#include "tests/views/ViewsTestSupport.h"

namespace {

// The alarms a test uses are put into an erased alarm memory.
SimLinkOptions ErasedAlarms(SimLinkOptions options = {}) {
    options.controller.erasedAlarms = true;
    return options;
}

class Alarms : public ViewTest {
protected:
    explicit Alarms(SimLinkOptions options = ErasedAlarms()) : ViewTest(std::move(options)) {}

    // Alarm a (1..8) bound to RES_BIT `resBit` with a message, in the controller's EEPROM.
    void PutAlarm(int a, int resBit, const std::string& message) {
        Device().SetEeprom(kAlarmNumbersAddress + a - 1, static_cast<std::uint8_t>(resBit - 1));
        for (std::size_t i = 0; i < kAlarmMessageChars; ++i)
            Device().SetEeprom(AlarmMessageAddress(a) + static_cast<int>(i),
                               i < message.size() ? static_cast<std::uint8_t>(message[i]) : ' ');
    }
    // The counted writes of the extended memory bank 0, by address.
    std::vector<WriteRecord> EepromWrites() {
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
    EXPECT_EQ(AlarmMessageForDevice("\x7F\x80\xE9"), "\x7F               ") << "the device takes 32..127";
    EXPECT_EQ(AlarmMessageFromFile("abc\n"), "abc             ") << "the line end too becomes a space";
    EXPECT_EQ(AlarmMessageFromFile("\x7F"
                                   "x"),
              " x              ")
        << "the file takes 32..126";
}

TEST_F(Alarms, ActiveAlarmsFollowTheirResBitsInTheLanguage) {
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
    ASSERT_EQ(writes.size(), 2u + 3u);
    EXPECT_EQ(writes[0].address, kAlarmNumbersAddress);
    EXPECT_EQ(writes[0].data, (std::vector<std::uint8_t>{0, 9, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(writes[1].address, kAlarmSettingsAddress);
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
    Transfer(false);
    CAlarmas dialog;
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    std::string expected = "[LCD ALARMAS]\r\n200\r\nSmoke detected  \r\n";
    for (int a = 2; a <= 7; ++a)
        expected += "1\r\n" + std::string(16, ' ') + "\r\n";
    expected += "9\r\n" + std::string(16, ' ') + "\r\n[FIN]\r\n";
    EXPECT_EQ(Read("LCD_ALARMAS.INI"), expected);
    EXPECT_EQ(FramesOf("178C02").size(), 1u) << "the active alarms, once";
    ASSERT_EQ(g_sectionTransfers.size(), 1u);
    EXPECT_TRUE(g_sectionTransfers[0].ok);
}

TEST_F(Alarms, AProjectRestoreWritesAllEightMessages) {
    Write("LCD_ALARMAS.INI", "; written by the compiler\n12\nabc\n13\nHeat pump fault!!!\n[FIN]\n");
    Transfer(true);
    CAlarmas dialog;
    dialog.DoModal();
    const std::vector<WriteRecord> writes = EepromWrites();
    ASSERT_EQ(writes.size(), 10u);
    EXPECT_EQ(writes[0].data[0], 11);
    EXPECT_EQ(writes[0].data[1], 12);
    EXPECT_EQ(Message(writes[1]), "abc             ");
    EXPECT_EQ(Message(writes[2]), "Heat pump fault!");
    EXPECT_EQ(Message(writes[3]), std::string(16, ' ')) << "an alarm the file does not hold stays as read";
}

TEST_F(Alarms, AnAlarmThatCannotBeReadIsSavedEmptyAndSkippedOnRestore) {
    PutAlarm(1, 20, "First");
    PutAlarm(2, 21, "Second");
    for (int a = 3; a <= kAlarmCount; ++a)
        PutAlarm(a, 1, "");
    FailCommand("1E6B002502"); // the message of alarm 2
    Transfer(false);
    desktop.AnswerMessageBox(IDOK, "alarm 2");
    CAlarmas save;
    save.DoModal();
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
    EXPECT_TRUE(std::none_of(writes.begin(), writes.end(), [](const WriteRecord& w) {
        return w.address == AlarmMessageAddress(2);
    })) << "a message neither read nor in the file is not blanked";
    EXPECT_EQ(Device().Eeprom(AlarmMessageAddress(2)), 'S');
    EXPECT_FALSE(g_sectionTransfers.at(1).ok);
}

TEST_F(Alarms, AMessageLineLongerThanTheReaderTakesIsRefusedAndTheAlarmsAfterItKeepTheirPlaces) {
    Write("LCD_ALARMAS.INI", "[LCD ALARMAS]\n12\nabc\n13\n" + std::string(300, 'x') + "\n14\nHeat\n[FIN]\n");
    Transfer(true);
    desktop.AnswerMessageBox(IDOK, "alarm 2 (line 4)");
    CAlarmas dialog;
    dialog.DoModal();
    const std::vector<WriteRecord> writes = EepromWrites();
    ASSERT_FALSE(writes.empty());
    EXPECT_EQ(writes[0].data[0], 11);
    EXPECT_EQ(writes[0].data[1], 0) << "alarm 2 keeps the number the controller holds";
    EXPECT_EQ(writes[0].data[2], 13) << "alarm 3 takes its own number";
    for (const WriteRecord& w : writes) {
        if (w.address == AlarmMessageAddress(2)) {
            EXPECT_EQ(Message(w), std::string(16, ' ')) << "as read";
        }
    }
    const auto third = std::find_if(writes.begin(), writes.end(),
                                    [](const WriteRecord& w) { return w.address == AlarmMessageAddress(3); });
    ASSERT_NE(third, writes.end());
    EXPECT_EQ(Message(*third), "Heat            ");
    EXPECT_FALSE(g_sectionTransfers.at(0).ok);
}

TEST_F(Alarms, AFileThatCannotBeReadRestoresNothing) {
    desktop.AnswerMessageBox(IDYES, "Do you want to replace with data from disk ?");
    desktop.AnswerMessageBox(IDOK, "Error reading from disk");
    desktop.When(IDD_ALARMAS).Click(IDC_VIEW_RESTORE_FROM_DISK).Escape();
    CAlarmas dialog;
    dialog.DoModal();
    EXPECT_TRUE(EepromWrites().empty());
}

class AlarmsWithoutPort : public Alarms {
protected:
    AlarmsWithoutPort() : Alarms(ErasedAlarms({.openFails = true})) {}
};

TEST_F(AlarmsWithoutPort, ATransferEndsAtOnceWithAnError) {
    CommandLine();
    Transfer(false);
    CAlarmas dialog;
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_TRUE(desktop.Console().ends_with("\n=>Loading alarms...\nComPortErr,"));
    ASSERT_EQ(g_sectionTransfers.size(), 1u);
    EXPECT_FALSE(g_sectionTransfers[0].ok);
    EXPECT_EQ(g_sectionTransfers[0].section, "LCD_ALARMAS.INI");
    EXPECT_FALSE(FileExists(ProjectFile("LCD_ALARMAS.INI")));
}

} // namespace
