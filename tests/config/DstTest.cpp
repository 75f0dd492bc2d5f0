// The clock and daylight-saving dialog: the rule corrections, the mode and remap
// rules as tables, and the dialog against tq8sim (the clock frame, the rules and
// the mode written, the remap refusal, the gateway's role and remap note).

#include <gtest/gtest.h>

#include "config/Dst.h"

#include "link/Tables.h"
#include "resources/celmora/CelmoraTemplates.h"
#include "resources/celmora/DstTemplates.h"
#include "tests/views/ViewFixtures.h"
#include "tests/views/ViewsTestSupport.h"

namespace {

// These are EEPROM addresses, and in hex they reappear inside the link frames checked below: 87 is
// the 57 that ends 1E6B000057, 32260 is 7E04 and 32456 is 7EC8. The year byte lies apart from the
// other six remap bytes, so it needs a frame of its own.
constexpr int kModeByte = 87;
constexpr int kRoleByte = 77;
constexpr int kRemapFirst = 32260;
constexpr int kRemapYear = 32456;

TEST(DstRules, StoredValuesOutOfRangeArePulledBack) {
    // The fields run summer hour, day, month, then winter hour, day, month. The two hours are
    // treated differently: a summer hour of 23 drops to its limit 22, while a winter hour of 0 or
    // 24 becomes 2. A day of 0 or 32 becomes 1, not 31, and a month of -1 stays -1.
    struct Case {
        DstRules stored;
        DstRules shown;
    } cases[] = {
        {{0, 0, -1, 0, 0, -1}, {0, 1, -1, 2, 1, -1}},        // a failed read: the start values
        {{23, 32, 13, 24, 32, 13}, {22, 1, 12, 2, 1, 12}},   // every field too high
        {{22, 31, 12, 23, 31, 12}, {22, 31, 12, 23, 31, 12}}, // the last accepted values
        {{2, 25, 3, 3, 28, 10}, {2, 25, 3, 3, 28, 10}},
    };
    for (const Case& c : cases) {
        DstRules r = c.stored;
        CorrectDstRules(r);
        EXPECT_EQ(std::tie(r.summerHour, r.summerDay, r.summerMonth, r.winterHour, r.winterDay, r.winterMonth),
                  std::tie(c.shown.summerHour, c.shown.summerDay, c.shown.summerMonth, c.shown.winterHour,
                           c.shown.winterDay, c.shown.winterMonth));
    }
}

// The two conversions are not exact inverses. A stored 254 shows entry 3, and entry 3 is written
// as 255, as is -1, an empty selection. Only 0, 1 and 2 come back unchanged.
TEST(DstMode, StoredBytesAndBoxEntries) {
    const std::pair<int, int> stored[] = {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {254, 3}, {255, 3}};
    for (auto [byte, entry] : stored)
        EXPECT_EQ(DstModeEntry(byte), entry) << byte;
    const std::pair<int, int> written[] = {{-1, 255}, {0, 0}, {1, 1}, {2, 2}, {3, 255}};
    for (auto [entry, byte] : written)
        EXPECT_EQ(DstModeByte(entry), byte) << entry;
}

TEST(ClockRemap, TheSixRegisterBlockMustFitOrBeOff) {
    // The block value is the first of six registers that must end by 250: 245 + 5 = 250 is
    // accepted, 246 + 5 = 251 is refused. 255 turns the block off and is the one value above 245
    // that passes.
    const std::pair<int, bool> cases[] = {{1, true},    {245, true},  {246, false},
                                          {250, false}, {254, false}, {255, true}};
    for (auto [block, accepted] : cases) {
        ClockRemap remap{1, 2, 3, 4, 5, block, 7};
        EXPECT_EQ(ClockRemapAccepted(remap), accepted) << block;
    }
    // The length byte 06 covers the values 10 to 15, sent as 0A to 0F. The seventh value, 16, goes
    // out as 10 hex in the separate one-byte year frame.
    EXPECT_EQ(ClockRemapWriteFrame({10, 11, 12, 13, 14, 15, 16}), ">aa2E71007E04060A0B0C0D0E0Fcc\r");
    EXPECT_EQ(ClockRemapYearWriteFrame({10, 11, 12, 13, 14, 15, 16}), ">aa2E71007EC80110cc\r");
}

TEST(ClockLine, DecodesTheClockRecord) {
    // After the A the record holds a two-byte year, month, day, weekday, hour, minute and second
    // in hex: 07EA 03 11 08 09 1E 05 is 2026, March, 17, weekday 8, 9:30:05. Weekday 1 is Sunday
    // and 8 is Holiday, while 0 and 9 both read as Invalid. Hour and day are not padded, but the
    // month, minutes and seconds are.
    struct Case {
        const char* reply;
        const char* line;
    } cases[] = {
        {"A07EA031108091E05cc\r", "9:30:05  17/03/2026 Holiday"},
        {"A07E9010101000000cc\r", "0:00:00  1/01/2025 Sunday"},
        {"A07EA0C1F09173B3Bcc\r", "23:59:59  31/12/2026 Invalid"}, // weekday 9 is no day
        {"A07EA0C1F00173B3Bcc\r", "23:59:59  31/12/2026 Invalid"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ClockLineText(c.reply), c.line) << c.reply;
}

class DstDialog : public ViewTest {
protected:
    DstDialog() : ViewTest(WithFirmware(3200)) {
        RegisterCelmoraTemplates();
        // The global is set to agree with the 3200 given to the simulated controller.
        g_firmwareVersion = 3.20f;
    }
    void SetRules(std::vector<std::uint8_t> bytes) { Device().SetRecord(kTableRam, kRamDst, 0, std::move(bytes)); }
    // The rule bytes of the last rules write the controller accepted.
    std::vector<std::uint8_t> Rules() {
        const std::vector<WriteRecord> writes = TableWrites(kTableRam);
        // The search runs from the newest write backwards, so an earlier write of the rules cannot
        // hide a later one.
        for (auto it = writes.rbegin(); it != writes.rend(); ++it)
            if (it->sub == kRamDst) return it->data;
        // Without any rules write the result is empty, which fails a comparison with six bytes
        // instead of crashing.
        return {};
    }
    std::vector<int> RemapBytes() {
        std::vector<int> bytes;
        for (int i = 0; i < 6; ++i)
            bytes.push_back(Device().Eeprom(kRemapFirst + i));
        bytes.push_back(Device().Eeprom(kRemapYear));
        return bytes;
    }
    // The stored values count upwards so that a swapped field shows: SetRemap(20) stores 20 to 25
    // in the six bytes and 26 as the year, the order in which RemapBytes returns them.
    void SetRemap(int value) {
        for (int i = 0; i < 6; ++i)
            Device().SetEeprom(kRemapFirst + i, static_cast<std::uint8_t>(value + i));
        Device().SetEeprom(kRemapYear, static_cast<std::uint8_t>(value + 6));
    }
};

TEST_F(DstDialog, AStoredManualModeEnablesTheRulesAndApplyingWrites255) {
    Device().SetEeprom(kModeByte, 200);
    SetRules({23, 0, 13, 0, 5, 10}); // summer hour 23, day 0, month 13; winter hour 0
    SetRemap(20);
    // The steps have to be queued before DoModal, because it does not return until the dialog
    // closes. The final Escape is what ends it.
    desktop.When(IDD_DST)
        .Do([](CDialog& d) {
            EXPECT_EQ(TextOf(d, IDC_DST_MODE_TEXT), "Daylight Saving Time change MANUAL.");
            EXPECT_TRUE(d.GetDlgItem(IDC_DST_SUMMER_HOUR)->IsWindowEnabled());
            EXPECT_EQ(TextOf(d, IDC_DST_SUMMER_HOUR), "22");
            EXPECT_EQ(TextOf(d, IDC_DST_SUMMER_DAY), "1");
            EXPECT_EQ(TextOf(d, IDC_DST_SUMMER_MONTH), "December");
            EXPECT_EQ(TextOf(d, IDC_DST_WINTER_HOUR), "2");
            EXPECT_EQ(TextOf(d, IDC_DST_WINTER_MONTH), "October");
            EXPECT_EQ(TextOf(d, IDC_DST_REMAP_HOURS), "20");
            EXPECT_EQ(TextOf(d, IDC_DST_REMAP_YEAR), "26");
            EXPECT_TRUE(TextOf(d, IDC_DST_IDENTITY).starts_with("Internal clock: Version: "));
            EXPECT_FALSE(d.GetDlgItem(IDC_DST_ROLE)->IsWindowVisible());
        })
        .SetText(IDC_DST_WINTER_DAY, "26")
        .Click(IDC_DST_APPLY)
        .Escape();
    CDst dialog;
    dialog.DoModal();
    // Applying stores the corrected values as well as the edited one: 23, 0, 13, 0 became 22, 1,
    // 12, 2, and only the winter day 26 was typed.
    EXPECT_EQ(Rules(), (std::vector<std::uint8_t>{22, 1, 12, 2, 26, 10}));
    EXPECT_EQ(Device().Eeprom(kModeByte), 255);
    EXPECT_EQ(FramesOf("1E6B000057").size(), 2u); // the mode is asked twice
}

TEST_F(DstDialog, TheModeBoxShowsItsTextAndLocksTheRules) {
    Device().SetEeprom(kModeByte, 1);
    desktop.When(IDD_DST)
        .Do([](CDialog& d) {
            EXPECT_TRUE(TextOf(d, IDC_DST_MODE_TEXT).starts_with("Daylight Saving Time AUTO. \nCurrent is summer"));
            EXPECT_FALSE(d.GetDlgItem(IDC_DST_WINTER_DAY)->IsWindowEnabled());
        })
        .Select(IDC_DST_MODE, 0)
        .Do([](CDialog& d) { EXPECT_EQ(TextOf(d, IDC_DST_MODE_TEXT), "Daylight Saving Time change is disabled."); })
        .Click(IDC_DST_APPLY)
        .Escape();
    CDst dialog;
    dialog.DoModal();
    EXPECT_EQ(Device().Eeprom(kModeByte), 0);
}

TEST_F(DstDialog, SynchronisingSendsThePcTimeAfterThreeWakeUps) {
    // The eighth LocalTime field is the weekday with Sunday as 0, and the frame counts it from 1,
    // so 0 is sent as 01 and 6 as 07. The year 1975 is sent as 2075, which is 081B.
    struct Case {
        LocalTime pc;
        const char* frame;
    } cases[] = {
        {LocalTime{2023, 1, 1, 8, 30, 5, 0, 0, 0}, ">aa0007E7010101081E05cc\r"},  // New Year, a Sunday
        {LocalTime{1975, 6, 14, 23, 0, 59, 0, 6, 164}, ">aa00081B060E0717003Bcc\r"}, // years below 81: 20xx
    };
    for (const Case& c : cases) {
        link.Frames();
        desktop.When(IDD_DST)
            .Do([this, &c](CDialog&) { desktop.Clock().SetLocalTime(c.pc); })
            .Click(IDC_DST_SYNC)
            .Do([this, &c](CDialog&) {
                const std::vector<std::string> set = FramesOf("00");
                // The assertion protects back() from an empty list. Inside a lambda it leaves only
                // this step, so the dialog still gets its Escape.
                ASSERT_FALSE(set.empty());
                EXPECT_EQ(set.back(), FinishedAt(255, c.frame));
            })
            .Escape();
        CDst dialog;
        dialog.DoModal();
    }
    // Three wake-ups for each of the two synchronisations.
    EXPECT_EQ(FramesOf("F").size(), 6u);
}

TEST_F(DstDialog, TheRemapRefusesABlockThatRunsPast250AndDisableAllWrites255) {
    SetRemap(1);
    desktop.AnswerMessageBox(IDOK, "Remapping of all clock must be 1..245 or 255 to disable.");
    // The sixth hours box holds the block start. 250 would run to 255, so Set leaves all seven
    // bytes as they were. 245 is accepted and goes out with the five untouched values and the new
    // year. Disable all then writes without another Set.
    desktop.When(IDD_DST)
        .SetText(IDC_DST_REMAP_HOURS + 5, "250")
        .Click(IDC_DST_SET)
        .Do([this](CDialog&) { EXPECT_EQ(RemapBytes(), (std::vector<int>{1, 2, 3, 4, 5, 6, 7})); })
        .SetText(IDC_DST_REMAP_HOURS + 5, "245")
        .SetText(IDC_DST_REMAP_YEAR, "99")
        .Click(IDC_DST_SET)
        .Do([this](CDialog&) { EXPECT_EQ(RemapBytes(), (std::vector<int>{1, 2, 3, 4, 5, 245, 99})); })
        .Click(IDC_DST_DISABLE_ALL)
        .Escape();
    CDst dialog;
    dialog.DoModal();
    EXPECT_EQ(RemapBytes(), std::vector<int>(7, 255));
}

TEST_F(DstDialog, TheClockLineFollowsTheDeviceAndSaysWhenItsReadFails) {
    desktop.Clock().SetLocalTime(LocalTime{2026, 3, 17, 9, 30, 5, 0, 2, 75});
    desktop.When(IDD_DST)
        .After(1500)
        .Do([](CDialog& d) {
            // The seconds are left open because the clock has moved on from 9:30:05 by the time of
            // the check. It is still short of 9:30:10, so the leading 0 holds.
            EXPECT_TRUE(TextOf(d, IDC_DST_CLOCK).starts_with("9:30:0")) << TextOf(d, IDC_DST_CLOCK);
            EXPECT_TRUE(TextOf(d, IDC_DST_CLOCK).ends_with("  17/03/2026 Tuesday"));
        })
        .Do([this](CDialog&) { FailCommand("1E6F07"); })
        .After(1100)
        .Do([](CDialog& d) { EXPECT_EQ(TextOf(d, IDC_DST_CLOCK), "Error reading RTCC"); })
        .Click(IDC_DST_I2C)
        .Do([](CDialog& d) { EXPECT_TRUE(TextOf(d, IDC_DST_I2C).starts_with("I2C: ")); })
        .Escape();
    CDst dialog;
    dialog.DoModal();
}

TEST_F(DstDialog, TheGatewayAloneSetsItsRoleAndKeepsItsOwnRemap) {
    g_gtw7Standalone = 1;
    Device().SetEeprom(kRoleByte, 1);
    SetRemap(1);
    desktop.AnswerMessageBox(IDOK, "automatically remapped into ADIs 201..210");
    desktop.AnswerMessageBox(IDOK, "Time synchronization service mode changed.");
    desktop.When(IDD_DST)
        .Do([](CDialog& d) {
            EXPECT_EQ(d.GetWindowText(), "-- GTW7--: Daylight saving time and real time clock setup");
            EXPECT_TRUE(d.GetDlgItem(IDC_DST_ROLE)->IsWindowVisible());
            EXPECT_EQ(TextOf(d, IDC_DST_ROLE), "Sends: Time-Syncronization-Service (Master)");
            // The box shows 255 although the EEPROM holds 1, and the click on Set further down
            // leaves the stored bytes alone.
            EXPECT_EQ(TextOf(d, IDC_DST_REMAP_HOURS), "255");
        })
        .Click(IDC_DST_SET)
        .Select(IDC_DST_ROLE, 2)
        .Escape();
    CDst dialog;
    dialog.DoModal();
    // The role is written on selection, with no click on Apply.
    EXPECT_EQ(Device().Eeprom(kRoleByte), 2);
    EXPECT_EQ(RemapBytes(), (std::vector<int>{1, 2, 3, 4, 5, 6, 7}));
    EXPECT_TRUE(FramesOf("1E6B007E04").empty()); // the remap is not read
}

} // namespace
