// The SMS slots: field patterns, the head bytes' replacements, the report's
// columns and the SMS.INI check as tables; the dialog against an SMS controller
// in tq8sim (the write paths on both sides of firmware 2.27, the live state, the
// model and COM2 checks, SMS.INI saved and restored, unwritten slots, a refused
// file, a save that keeps the previous file when a slot cannot be read).

#include <gtest/gtest.h>

#include "config/Sms.h"

#include <sys/stat.h>

#include <filesystem>
#include <functional>

#include "device/SectionFile.h"
#include "link/Tables.h"
#include "resources/celmora/CelmoraTemplates.h"
#include "resources/celmora/SmsTemplates.h"
#include "tests/views/ViewFixtures.h"
#include "tests/views/ViewsTestSupport.h"

namespace {

// Tests the SMS slots in two layers: conversion functions on plain values, then the dialog working
// on a simulated controller. SmsFile feeds altered copies of a good file to the reader, while
// SmsDialog sets slots directly in the simulated EEPROM, queues the user's steps and expected
// message boxes, and then runs the dialog. Results are read from three places: the EEPROM bytes,
// the frames sent and the files written. Queued steps and answers must be in place before DoModal,
// which does not return until the dialog closes.
constexpr int kCom2Protocol = 11;
// As long as the phone field itself, so it is stored without a closing zero and the reader must
// stop at the field's end.
const std::string kFullPhone = "34912345678901234567"; // 20 characters

// Copies by iterator, so zeros inside a field survive; a C string conversion would stop at the
// first one.
std::string Bytes(const std::vector<std::uint8_t>& v) {
    return {v.begin(), v.end()};
}

TEST(SmsFields, PatternFilledWithTheValueAndItsZeroOverTheStart) {
    // The filler at index i is the digit i % 10, and the value with its zero covers the start. The
    // literal is split after the zero because \0 followed by a digit would be read as one octal
    // escape.
    EXPECT_EQ(Bytes(SmsPatternField("", 20)), std::string("\0" "1234567890123456789", 20));
    EXPECT_EQ(Bytes(SmsPatternField("555", 20)), std::string("555\0" "4567890123456789", 20));
    EXPECT_EQ(Bytes(SmsPatternField(kFullPhone, 20)), kFullPhone); // no room for the zero
    const std::string text = Bytes(SmsPatternField("Alarm", 64));
    EXPECT_EQ(text.size(), 64u);
    EXPECT_EQ(text.substr(0, 6), std::string("Alarm\0", 6));
    // Indexes 60 to 63 of the 64-byte text give the digits 0, 1, 2, 3.
    EXPECT_EQ(text.substr(60), "0123");

    // The text ends at the first 0 or 0xFF, whichever kind of unused byte comes first.
    EXPECT_EQ(SmsFieldText({'1', '2', 0, '4'}), "12");
    EXPECT_EQ(SmsFieldText({'1', 0xFF, '3'}), "1");
    EXPECT_EQ(SmsFieldText(std::vector<std::uint8_t>(20, 0xFF)), "");
}

// RES_BIT is stored one lower than it is shown, so byte 254 reads as 255, while 255 is out of
// range and reads as 1. The third case is one step past the limits: enabled 2, count 11 and 61
// minutes each fall back to 0.
TEST(SmsFields, HeadBytesOutOfRangeAreReplaced) {
    struct Case {
        std::array<int, 4> bytes;
        int enabled, resBit, count, minutes;
    } cases[] = {
        {{255, 255, 255, 255}, 0, 1, 0, 0}, // erased
        {{1, 254, 10, 60}, 1, 255, 10, 60},
        {{2, 0, 11, 61}, 0, 1, 0, 0},
    };
    for (const Case& c : cases) {
        SmsSlot slot;
        DecodeSmsHead(c.bytes, slot);
        EXPECT_EQ(std::tie(slot.enabled, slot.resBit, slot.repeatCount, slot.repeatMinutes),
                  std::tie(c.enabled, c.resBit, c.count, c.minutes));
    }
}

TEST(SmsFields, ReportLinePutsThePhoneAtColumn34AndTheTextAt57) {
    const std::string line = SmsReportLine(7, {1, 12, 3, 45, kFullPhone, "Boiler fault"});
    // The first 34 characters count each tab as one. A full phone with its brackets takes 22 more
    // and a blank follows, so the text starts at 34 + 22 + 1 = 57.
    EXPECT_EQ(line.substr(0, 34), "[SMS- 7]\t[ 1]\t[ 12]\t[ 3]\t[45]     ");
    EXPECT_EQ(line.substr(34), "[" + kFullPhone + "] [Boiler fault]");
    const std::string empty = SmsReportLine(20, {});
    // With both fields empty, the first pair of brackets is the phone and the last is the text;
    // the gap between them is padded so the text keeps its column.
    EXPECT_EQ(empty.find("[]"), 34u);
    EXPECT_EQ(empty.rfind("[]"), 57u);
}

class SmsFile : public ::testing::Test {
protected:
    TempFolder folder;
    std::string path = folder / "SMS.INI";

    // Values vary with the slot number, so a shifted or swapped line shows up. They also stay in
    // range: n % 11 gives 0 to 10, and n * 3 reaches exactly 60 at slot 20.
    static std::string Good() {
        std::string text = "[INICIO SMS] \r\n";
        for (int n = 1; n <= kSmsSlots; ++n)
            for (const std::string& line : SmsIniSlotLines(n, {n % 2, n, n % 11, n * 3, "600" + std::to_string(n),
                                                               "Slot " + std::to_string(n)}))
                text += line + "\r\n";
        return text + "[FIN]\r\n";
    }
};

TEST_F(SmsFile, IsTakenOnlyWhenEveryLineIsThereAndInRange) {
    // Takes the text by value, so the good file stays intact for the next case, and changes just
    // the first match. The searched text must occur: otherwise find returns npos and replace
    // throws.
    auto replaced = [](std::string text, const std::string& from, const std::string& to) {
        return text.replace(text.find(from), from.size(), to);
    };
    const std::string good = Good();
    struct Case {
        const char* what;
        std::string text;
        bool taken;
    } cases[] = {
        {"good", good, true},
        {"LF line ends", replaced(replaced(good, "\r\n", "\n"), "\r\n", "\n"), true},
        {"RES_BIT 0", replaced(good, "[SMS 20]\r\n0\r\n20\r\n", "[SMS 20]\r\n0\r\n0\r\n"), false},
        {"61 minutes", replaced(good, "\r\n60\r\n", "\r\n61\r\n"), false},
        {"enabled 2", replaced(good, "[SMS 3]\r\n1\r\n", "[SMS 3]\r\n2\r\n"), false},
        {"not a number", replaced(good, "[SMS 4]\r\n0\r\n", "[SMS 4]\r\nx\r\n"), false},
        {"phone of 21", replaced(good, "6005\r\n", "600512345678901234567\r\n"), false},
        {"cut short", good.substr(0, good.find("[SMS 19]")), false},
        {"cut short before its end", good.substr(0, good.find("[FIN]")), false},
        {"a slot line out of its place", replaced(good, "[SMS 7]", "[SMS 8]"), false},
        {"a line more after the last slot", replaced(good, "[FIN]", "extra\r\n[FIN]"), false},
        {"a message that begins \"[FIN]\"", replaced(good, "Slot 20", "[FIN] 20"), true},
        // As a save wrote slot 1's text with its line feeds: every later slot would shift.
        {"a text that held line feeds", replaced(good, "Slot 1\r\n", "A\r\nX\r\n1\r\n9\r\n3\r\n7\r\n555\r\nZ\r\n"), false},
    };
    for (const Case& c : cases) {
        PutFileBytes(path, c.text);
        // Refusal is all or nothing: a fault leaves no records at all, even when the slots before
        // the bad line were valid.
        const DecodedSection file = ReadSection(kSmsCodec, path);
        EXPECT_EQ(file.fault.empty(), c.taken) << c.what << ": " << file.fault;
        EXPECT_EQ(file.records.size(), c.taken ? 20u : 0u) << c.what;
        if (c.taken) {
            // Index 19 is slot 20, whose generated values are 20 % 2 = 0, RES_BIT 20, 20 % 11 = 9
            // and 60 minutes.
            const SmsSlot s = SmsSlotOfWrittenRecord(file.records[19].bytes);
            EXPECT_EQ(std::tie(s.enabled, s.resBit, s.repeatCount, s.repeatMinutes, s.phone),
                      std::make_tuple(0, 20, 9, 60, std::string("60020")));
            EXPECT_TRUE(s.text == "Slot 20" || s.text == "[FIN] 20") << s.text;
            // A record holds the four head bytes, then 20 phone bytes and 64 text bytes without a
            // gap. In the EEPROM the phone starts at offset 8 instead, so the two layouts must not
            // be mixed up.
            EXPECT_EQ(Bytes({file.records[19].bytes.begin() + 4, file.records[19].bytes.end()}),
                      Bytes(SmsPatternField("60020", 20)) + Bytes(SmsPatternField(s.text, 64)))
                << "each field written in its pattern";
        }
    }
}

ControllerConfig SmsController(int firmware) {
    ControllerConfig config;
    config.model = "TQM";
    config.firmware = firmware;
    return config;
}

// Fixture for the dialog on a controller of a chosen firmware. The number counts thousandths, so
// 3200 becomes version 3.2 in the global, and the simulated controller gets the same number. The
// identity text and the COM2 protocol are set to values the dialog accepts, so a test meets a
// model or COM2 message only after changing them.
class SmsDialog : public ViewTest {
protected:
    explicit SmsDialog(int firmware = 3200) : ViewTest(WithController(SmsController(firmware))) {
        RegisterCelmoraTemplates();
        g_firmwareVersion = static_cast<float>(firmware) / 1000.0f;
        g_identityText = "TQM-SMS";
        Device().SetEeprom(kCom2Protocol, 5);
    }
    // The identity text comes back with the link's kept groups.

    void SetSlot(int n, const SmsSlot& s) {
        const int base = SmsSlotBase(n);
        // RES_BIT goes in one lower than shown; a slot with RES_BIT 1 and the rest 0 has a head of
        // four zeros.
        const int head[] = {s.enabled, s.resBit - 1, s.repeatCount, s.repeatMinutes};
        for (int i = 0; i < 4; ++i)
            Device().SetEeprom(base + i, static_cast<std::uint8_t>(head[i]));
        const auto phone = SmsPatternField(s.phone, kSmsPhoneBytes);
        const auto text = SmsPatternField(s.text, kSmsTextBytes);
        for (std::size_t i = 0; i < phone.size(); ++i)
            Device().SetEeprom(base + 8 + static_cast<int>(i), phone[i]);
        for (std::size_t i = 0; i < text.size(); ++i)
            Device().SetEeprom(base + 28 + static_cast<int>(i), text[i]);
    }
    // Returns exactly the asked number of bytes, zeros and filler included, so tests can check
    // what lies behind the closing zero.
    std::string EepromText(int address, int length) {
        std::string text;
        for (int i = 0; i < length; ++i)
            text += static_cast<char>(Device().Eeprom(address + i));
        return text;
    }
    // Writes that reached the slot area of the EEPROM.
    std::size_t SlotWrites() {
        std::size_t count = 0;
        // Both tables are looked at because the firmware decides which one the field bytes are
        // written through. Writes below slot 1, such as other settings, are left out.
        for (const WriteRecord& w : Writes())
            if (w.kind == WriteKind::TableWrite && (w.table == kTableEeprom || w.table == kTableExtMemory) &&
                w.address >= SmsSlotBase(1))
                ++count;
        return count;
    }
};

TEST_F(SmsDialog, AnErasedSlotReadsEmptyAndAFullPhoneIsWrittenInBlocksAndReadBackWhole) {
    // Bit 11 counted from 0 is RES_BIT 12 as the dialog shows it. It is set beforehand, so the
    // state turns to 1 once the slot is pointed at 12.
    Device().SetResBit(11, true);
    desktop.When(IDD_SMS)
        .After(500)
        .Do([](CDialog& d) {
            EXPECT_EQ(d.IsDlgButtonChecked(IDC_SMS_ENABLED), 0u);
            EXPECT_EQ(TextOf(d, IDC_SMS_RES_BIT), "1");
            EXPECT_EQ(TextOf(d, IDC_SMS_REPEAT_COUNT), "0");
            EXPECT_EQ(TextOf(d, IDC_SMS_PHONE), "");
            EXPECT_EQ(TextOf(d, IDC_SMS_STATE), "Estado = 0");
        })
        .Check(IDC_SMS_ENABLED)
        .SetText(IDC_SMS_RES_BIT, "12")
        .SetText(IDC_SMS_REPEAT_COUNT, "2")
        .SetText(IDC_SMS_REPEAT_MINUTES, "15")
        .SetText(IDC_SMS_PHONE, kFullPhone)
        .SetText(IDC_SMS_TEXT, "Boiler fault")
        .Click(IDC_SMS_SAVE)
        .After(kAfterWork)
        .SetText(IDC_SMS_PHONE, "")
        .Click(IDC_SMS_READ)
        .Do([](CDialog& d) {
            // The phone box was emptied before the read, so this value must have come from the
            // controller.
            EXPECT_EQ(TextOf(d, IDC_SMS_PHONE), kFullPhone);
            EXPECT_EQ(TextOf(d, IDC_SMS_TEXT), "Boiler fault");
            EXPECT_EQ(TextOf(d, IDC_SMS_STATE), "Estado = 1");
            // The repeat count is 2, and one more than that is due.
            EXPECT_EQ(TextOf(d, IDC_SMS_SENDS_DUE), "X enviar = 3");
            EXPECT_EQ(TextOf(d, IDC_SMS_NEXT_SEND), "Dentro de = 15 minutos");
        })
        .Escape();
    CSms dialog;
    dialog.DoModal();
    const int base = SmsSlotBase(1);
    EXPECT_EQ(EepromText(base + 8, 20), kFullPhone);
    // The zero sits at index 12 and the filler goes on at index 13 with the digit 3.
    EXPECT_EQ(EepromText(base + 28, 14), std::string("Boiler fault\0" "3", 14));
    // RES_BIT 12 is stored as 11.
    EXPECT_EQ(Device().Eeprom(base + 1), 11);
    EXPECT_EQ(FramesOf("2E7100").size(), 6u); // two of 10 bytes, four of 16
    // The length byte 0A is ten, followed by the first ten characters, 3491234567, as hex.
    EXPECT_EQ(FramesOf("2E7100" + Format("%04X", base + 8)).front(),
              FinishedAt(255, ">aa2E7100" + Format("%04X", base + 8) + "0A33343931323334353637cc\r"));
    EXPECT_TRUE(desktop.MessageBoxes().empty());
}

TEST_F(SmsDialog, ArrowsStopAtTheEndsAndReReadTheSameSlot) {
    // Slot 20 gets a text of its own, so a Next that stays on 20 can be seen to have read the
    // slot.
    SetSlot(20, {1, 200, 1, 1, "5", "last"});
    desktop.When(IDD_SMS)
        .After(500)
        .Click(IDC_SMS_PREVIOUS)
        .Do([](CDialog& d) { EXPECT_EQ(TextOf(d, IDC_SMS_SLOT), "1"); })
        .SetText(IDC_SMS_SLOT, "20")
        .Click(IDC_SMS_NEXT)
        .Do([](CDialog& d) {
            EXPECT_EQ(TextOf(d, IDC_SMS_SLOT), "20");
            EXPECT_EQ(TextOf(d, IDC_SMS_TEXT), "last");
            EXPECT_EQ(TextOf(d, IDC_SMS_RES_BIT), "200");
        })
        .Escape();
    CSms dialog;
    dialog.DoModal();
}

TEST_F(SmsDialog, OtherModelsAreRefusedAndACom2NotMasterIsWarnedOnce) {
    // The fixture's value is 5; any warning here comes from this 3.
    Device().SetEeprom(kCom2Protocol, 3);
    desktop.AnswerMessageBox(IDOK, "must be set as an Opto22 / N2-Bus master");
    desktop.When(IDD_SMS).After(500).Click(IDC_SMS_NEXT).After(1000).Escape();
    CSms sms;
    sms.DoModal();
    // Moving to another slot after the warning brings no second one.
    EXPECT_EQ(desktop.MessageBoxes().size(), 1u);

    g_identityText = "TQ5-3.20";
    desktop.AnswerMessageBox(IDOK, "The installed control is not an TQSMS.");
    CSms other;
    EXPECT_EQ(other.DoModal(), IDOK);
    // The count runs on over both dialogs: one warning from the first and one refusal from the
    // second.
    EXPECT_EQ(desktop.MessageBoxes().size(), 2u);
}

TEST_F(SmsDialog, SavedFileRestoresTheSlots) {
    // The fresh EEPROM is not relied on: slots 2 to 19 are written as empty ones so the file's
    // content is fully known.
    for (int n = 2; n < kSmsSlots; ++n)
        SetSlot(n, {});
    SetSlot(1, {1, 7, 2, 30, "600111222", "Pump 1 fault"});
    // Everything at its upper limit, with phone and text both filling their fields without room
    // for a zero.
    SetSlot(20, {0, 255, 10, 60, kFullPhone, std::string(64, 'x')});
    desktop.When(IDD_SMS).After(500).Click(IDC_SMS_SAVE_DISK).After(kAfterWork).Escape();
    CSms save;
    save.DoModal();
    const std::string file = Read("SMS.INI");
    EXPECT_TRUE(file.starts_with("[INICIO SMS] \r\n[SMS 1]\r\n1\r\n7\r\n2\r\n30\r\n600111222\r\nPump 1 fault\r\n"
                                 "[SMS 2]\r\n0\r\n1\r\n0\r\n0\r\n\r\n\r\n"));
    EXPECT_TRUE(file.ends_with("[SMS 20]\r\n0\r\n255\r\n10\r\n60\r\n" + kFullPhone + "\r\n" +
                               std::string(64, 'x') + "\r\n[FIN]\r\n"));

    // Both slots are cleared first, so the values found afterwards can only come from the file.
    SetSlot(1, {});
    SetSlot(20, {});
    desktop.AnswerMessageBox(IDYES, "overwrite the messages on the TQSMS");
    desktop.When(IDD_SMS).After(500).Click(IDC_SMS_RESTORE_DISK).After(kAfterWork).Escape();
    CSms restore;
    restore.DoModal();
    EXPECT_EQ(EepromText(SmsSlotBase(1) + 28, 13), std::string("Pump 1 fault\0", 13));
    EXPECT_EQ(Device().Eeprom(SmsSlotBase(1) + 3), 30);
    EXPECT_EQ(EepromText(SmsSlotBase(20) + 8, 20), kFullPhone);
    // 255 in the file goes back to the EEPROM as 254.
    EXPECT_EQ(Device().Eeprom(SmsSlotBase(20) + 1), 254);
}

// A slot never written (a fresh EEPROM's 0xFF) reads as disabled, RES_BIT 1, 0
// and 0: the dialog's own save takes it as it takes every slot, without a word,
// a restore writes it as disabled (0, 0, 0, 0), and a save after that gives the
// same file.
TEST_F(SmsDialog, UnwrittenSlotsAreSavedAsDisabledAndComeBackSo) {
    for (int n = 1; n <= kSmsSlots; ++n)
        SetSlot(n, {});
    SetSlot(3, {1, 12, 2, 15, "600111222", "Boiler fault"});
    // 100 bytes are more than enough to erase the slot's head, phone and text, which end at offset
    // 92.
    for (int i = 0; i < 100; ++i)
        Device().SetEeprom(SmsSlotBase(7) + i, 0xFF);
    // A file already on disk makes the save ask before overwriting.
    Write("SMS.INI", "previous\r\n");
    desktop.AnswerMessageBox(IDYES, "Overwrite existing file?");
    desktop.When(IDD_SMS).After(500).Click(IDC_SMS_SAVE_DISK).After(kAfterWork).Escape();
    CSms save;
    save.DoModal();
    const std::string file = Read("SMS.INI");
    EXPECT_NE(file.find("[SMS 7]\r\n0\r\n1\r\n0\r\n0\r\n\r\n\r\n[SMS 8]"), std::string::npos) << file;
    EXPECT_NE(file.find("[SMS 3]\r\n1\r\n12\r\n2\r\n15\r\n600111222\r\nBoiler fault\r\n"), std::string::npos);
    EXPECT_EQ(desktop.MessageBoxes().size(), 1u) << "the overwrite question, no warning";

    // The answers are queued in the order the questions come: the restore asks first, then the
    // save.
    desktop.AnswerMessageBox(IDYES, "overwrite the messages on the TQSMS");
    desktop.AnswerMessageBox(IDYES, "Overwrite existing file?");
    desktop.When(IDD_SMS)
        .After(500)
        .Click(IDC_SMS_RESTORE_DISK)
        .After(kAfterWork)
        .Click(IDC_SMS_SAVE_DISK)
        .After(kAfterWork)
        .Escape();
    CSms restore;
    restore.DoModal();
    // The erased 0xFF bytes are not brought back. The file says disabled, RES_BIT 1, 0 and 0,
    // which is stored as four zeros, and the phone becomes the filler pattern of an empty value.
    EXPECT_EQ(EepromText(SmsSlotBase(7), 4), std::string(4, '\0'));
    EXPECT_EQ(EepromText(SmsSlotBase(7) + 8, 20), Bytes(SmsPatternField("", 20)));
    EXPECT_EQ(Read("SMS.INI"), file);
}

TEST_F(SmsDialog, ARefusedFileWritesNothingAndAFailedReadKeepsThePreviousFile) {
    // RES_BIT 300 is out of range and the file also stops inside slot 1.
    Write("SMS.INI", "[INICIO SMS] \r\n[SMS 1]\r\n1\r\n300\r\n");
    desktop.AnswerMessageBox(IDYES, "overwrite the messages");
    desktop.AnswerMessageBox(IDOK, "Error reading SMS.INI");
    for (int n = 1; n <= kSmsSlots; ++n)
        SetSlot(n, {});
    // Phone and text are read in 16-byte blocks from offset 8. This fails the third block, at
    // offset 40, so slot 5 breaks halfway through its text.
    FailCommand(Format("1E6B00%04X", SmsSlotBase(5) + 8 + 16 * 2));
    desktop.AnswerMessageBox(IDYES, "Overwrite existing file?");
    desktop.AnswerMessageBox(IDOK, "These records could not be read:\nSMS 5\n\n");
    desktop.When(IDD_SMS).After(500).Click(IDC_SMS_RESTORE_DISK).After(kAfterWork).Click(IDC_SMS_SAVE_DISK).After(kAfterWork).Escape();
    CSms dialog;
    dialog.DoModal();
    EXPECT_EQ(SlotWrites(), 0u);
    // The user agreed to overwrite, yet the old content is still there: one unreadable slot is
    // enough to leave the file alone.
    EXPECT_EQ(Read("SMS.INI"), "[INICIO SMS] \r\n[SMS 1]\r\n1\r\n300\r\n");
}

// A field that holds a line break would shift every later slot: its line holds
// a blank in its place, the slot is named as one the file cannot carry exactly,
// and the file is saved all the same, every slot on its own lines.
TEST_F(SmsDialog, AFieldWithALineBreakIsSavedWithABlankAndNamed) {
    for (int n = 1; n <= kSmsSlots; ++n)
        SetSlot(n, {});
    // Written as it is, this text would take eight lines, seven more than the slot has for it.
    SetSlot(1, {1, 7, 2, 30, "600111222", "A\nX\n1\n9\n3\n7\n555\nZ"});
    Write("SMS.INI", "previous\r\n");
    desktop.AnswerMessageBox(IDYES, "Overwrite existing file?");
    desktop.AnswerMessageBox(
        IDOK,
        "The file was saved, but a restore will not give these records back as read:\n\nSMS 1 holds bytes");
    desktop.When(IDD_SMS).After(500).Click(IDC_SMS_SAVE_DISK).After(kAfterWork).Escape();
    CSms dialog;
    dialog.DoModal();
    const std::string file = Read("SMS.INI");
    EXPECT_TRUE(
        file.starts_with("[INICIO SMS] \r\n[SMS 1]\r\n1\r\n7\r\n2\r\n30\r\n600111222\r\nA X 1 9 3 7 555 Z\r\n"
                         "[SMS 2]\r\n"))
        << file;
    // Reading the file back gives 20 records, so the blanks kept each slot in its place.
    EXPECT_EQ(ReadSection(kSmsCodec, ProjectFile("SMS.INI")).records.size(), 20u);
    EXPECT_EQ(desktop.MessageBoxes().size(), 2u);
}

// Files from outside that are no whole SMS.INI: each is refused with "Error
// reading SMS.INI" before any slot is written.
TEST_F(SmsDialog, AHostileFileWritesNoSlot) {
    std::string good = "[INICIO SMS] \r\n";
    for (int n = 1; n <= kSmsSlots; ++n)
        for (const std::string& line : SmsIniSlotLines(n, {1, n, 1, 5, "600", "Text " + std::to_string(n)}))
            good += line + "\r\n";
    good += "[FIN]\r\n";
    const std::string path = ProjectFile("SMS.INI");
    // Cases are functions rather than texts because two of them create a folder and a FIFO. The
    // FIFO has no writer, so an ordinary blocking open for reading would wait forever.
    struct Case {
        const char* what;
        std::function<void()> make;
    };
    const Case cases[] = {
        {"empty", [&] { Write("SMS.INI", ""); }},
        {"cut", [&] { Write("SMS.INI", good.substr(0, good.find("[SMS 11]"))); }},
        {"a folder", [&] { std::filesystem::create_directory(path); }},
        {"a FIFO", [&] { ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0); }},
        {"binary", [&] { Write("SMS.INI", std::string("\x7f\x00\xff\x01[FIN]\xfe\n\x00", 12)); }},
        {"a line too long", [&] {
             Write("SMS.INI", good.replace(good.find("Text 3"), 6, std::string(300, 'x')));
         }},
        {"a value out of range", [&] { Write("SMS.INI", good.replace(good.find("\r\n5\r\n"), 5, "\r\n61\r\n")); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears whatever the case before left at the path, which may be a folder, so remove_all
        // is used.
        std::filesystem::remove_all(path);
        c.make();
        // Restarts the write count, so SlotWrites speaks for this case alone.
        Device().ClearWrites();
        desktop.AnswerMessageBox(IDYES, "overwrite the messages");
        desktop.AnswerMessageBox(IDOK, "Error reading SMS.INI");
        // The refusal comes before any slot's work.
        desktop.When(IDD_SMS).After(500).Click(IDC_SMS_RESTORE_DISK).After(1000).Escape();
        CSms dialog;
        dialog.DoModal();
        EXPECT_EQ(SlotWrites(), 0u);
    }
}

TEST_F(SmsDialog, TheReportListsEverySlot) {
    // Stands in for the text viewer and records which file the dialog opened.
    TextViewerGuard viewer{folder.Path()};
    SetSlot(3, {1, 9, 1, 5, "600", "Door open"});
    desktop.When(IDD_SMS).After(500).Click(IDC_SMS_REPORT).After(kAfterWork).Escape();
    CSms dialog;
    dialog.DoModal();
    const std::string report = Read("SMS.TXT");
    EXPECT_TRUE(report.starts_with("[Reporte de mensajes SMS] \r\n[SMS #]      [HABIL.] [RES_BIT]"));
    EXPECT_NE(report.find("\r\n" + SmsReportLine(3, {1, 9, 1, 5, "600", "Door open"}) + "\r\n"), std::string::npos);
    // Slot 20 was never set, and its line equals that of a default slot.
    EXPECT_TRUE(report.ends_with(SmsReportLine(20, {}) + "\r\n[FIN]\r\n"));
    EXPECT_EQ(viewer.Opened(), ProjectFile("SMS.TXT"));
}

// The same fixture at version 2.2, below the 2.27 from which block writes are used.
class OldSmsDialog : public SmsDialog {
protected:
    OldSmsDialog() : SmsDialog(2200) {}
};

TEST_F(OldSmsDialog, BeforeBlockWritesEachFieldByteIsAFrameAndNoLiveStateIsRead) {
    desktop.When(IDD_SMS)
        .After(500)
        .SetText(IDC_SMS_PHONE, "12")
        .Click(IDC_SMS_SAVE)
        .After(kAfterWork)
        .Do([](CDialog& d) { EXPECT_EQ(TextOf(d, IDC_SMS_STATE), "???"); })
        .Escape();
    CSms dialog;
    dialog.DoModal();
    // Four head bytes plus 20 + 64 field bytes, one frame each. The empty text still costs its 64
    // frames because the whole pattern is written.
    EXPECT_EQ(FramesOf("2E6B00").size(), 4u + 84u);
    // No block write and no live state request may reach this firmware, which is why the state box
    // shows question marks.
    EXPECT_TRUE(FramesOf("2E71").empty());
    EXPECT_TRUE(FramesOf("1E6F0C").empty());
    EXPECT_EQ(EepromText(SmsSlotBase(1) + 8, 20), std::string("12\0" "34567890123456789", 20));
}

} // namespace
