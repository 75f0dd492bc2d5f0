// The schedule record, the names file, the section records and the listing
// lines as pure functions; the holidays' day limit, records and lines; and the
// action illustration's primitives.

#include <gtest/gtest.h>

#include "platform/ui/PngWriter.h"
#include "platform/ui/Raster.h"
#include "platform/ui/RecordingCanvas.h"
#include "resources/celmora/ScheduleTemplates.h"
#include "schedules/Festivos.h"
#include "schedules/ScheduleDialog.h"
#include "schedules/ScheduleRecord.h"
#include "tests/schedules/LabelTestSupport.h"

namespace {

// Fills a record from the front and leaves the bytes not listed at 0, so a test can give just the
// leading ones. The loop does no bounds check, so the list must not be longer than ScheduleBytes.
ScheduleBytes Bytes(std::initializer_list<int> values) {
    ScheduleBytes bytes{};
    std::size_t i = 0;
    for (int v : values)
        bytes[i++] = static_cast<std::uint8_t>(v);
    return bytes;
}

TEST(ScheduleRecord, LightingIndexAndDestinationOfARead) {
    // Group and number count from 1 and the index from 0, ten places to a group: (3-1)*10 + (7-1)
    // = 26. The next line is the last place, 19*10 + 9 = 199.
    EXPECT_EQ(LightingIndex(3, 7), 26);
    EXPECT_EQ(LightingIndex(20, 10), 199);
    // A byte 1 of 40 to 60 is a BO, numbered one higher than the byte. Outside that range the byte
    // is ignored and the destination is the reserved bit of the record's group, so 7 in group 3
    // gives 3. The pairs 39/40 and 60/61 pin both edges.
    struct Case {
        int byte1, group, kind, destination;
    } cases[] = {{45, 3, kKindBo, 46}, {7, 3, kKindResBit, 3}, {40, 1, kKindBo, 41},
                 {60, 9, kKindBo, 61}, {39, 9, kKindResBit, 9}, {61, 2, kKindResBit, 2}};
    for (const Case& c : cases)
        EXPECT_EQ(LightingDestination(c.byte1, c.group), std::pair(c.kind, c.destination)) << c.byte1;
}

TEST(ScheduleRecord, PackWritesTheBytesTheControllerExpects) {
    ScheduleFields f;
    f.enabled = true;
    f.action = kTurnOffBlink;
    f.type = LightingTypeOf(kKindBo);
    f.number = 45; // BO in group 5
    // Byte 0 holds the type in its low four bits and the action in the three above: blink is 2 and
    // a BO is type 4, hence 0x24. Byte 1 is the number less one.
    EXPECT_EQ(PackSchedule(f)[0], 0x24);
    EXPECT_EQ(PackSchedule(f)[1], 44);
    f.enabled = false;
    // The top bit means disabled, not enabled: 0x24 becomes 0xA4 with the action and type
    // unchanged.
    EXPECT_EQ(PackSchedule(f)[0], 0xA4);
    f.type = LightingTypeOf(kKindResBit);
    f.number = 5;
    EXPECT_EQ(PackSchedule(f)[0] & 0x0F, 8);
    EXPECT_EQ(PackSchedule(f)[1], 4);

    // Set value 21.5 on ADF-12 at 06:30 every Monday.
    ScheduleFields adf;
    adf.enabled = true;
    adf.action = kSetValue;
    adf.type = 5;
    adf.number = 12;
    adf.startHour = 6;
    adf.startMinute = 30;
    adf.month = 0;
    adf.days[1] = true;
    // A set value shares bytes 6 to 9 with the end hour, end minute and period type. For this
    // action the value wins, so 23 must not appear in the packed bytes.
    adf.endHour = 23; // under the value
    adf.value = 21.5f;
    const ScheduleBytes packed = PackSchedule(adf);
    // Month 0 makes byte 4 a day mask, where Monday is bit 1 and gives 0x02. The number 12 is
    // stored as 0x0B, and 21.5 is the IEEE float 0x41AC0000 with its high byte first.
    EXPECT_EQ(packed, Bytes({0x45, 0x0B, 0x06, 0x1E, 0x02, 0x00, 0x41, 0xAC, 0x00, 0x00}));
    const std::string frame = ScheduleWriteFrame(200, packed);
    // The index 200 goes out as four hex digits, 00C8, directly before the ten record bytes.
    EXPECT_EQ(frame, ">aa2E660000C8450B061E020041AC0000cc\r");
    // The record starts at character 13 and each byte takes two, so the value in byte 6 begins at
    // 13 + 2*6 = 25.
    EXPECT_EQ(frame.substr(25, 8), "41AC0000");
    EXPECT_EQ(ScheduleReadFrame(399), ">aa1E6600018Fcc\r");
}

TEST(ScheduleRecord, UnpackShowsWhatTheListsAndFieldsCanShow) {
    // Weekly 0x81: Sunday and holiday.
    ScheduleFields weekly = UnpackSchedule(Bytes({0x18, 0, 7, 15, 0x81, 0, 0, 0, 1}), kOnPeriod);
    EXPECT_TRUE(weekly.enabled);
    EXPECT_EQ(weekly.action, kTurnOn);
    EXPECT_EQ(weekly.days, (std::array<bool, 8>{true, false, false, false, false, false, false, true}));
    // Month 3 with the same byte: no day of the month, day 1.
    ScheduleFields dated = UnpackSchedule(Bytes({0x18, 0, 7, 15, 0x81, 3}), kOnPeriod);
    EXPECT_EQ(dated.month, 3);
    // With a month set, byte 4 is a day number instead of a mask. 0x81 is 129, which no month has,
    // so the day falls back to 1 and no weekday is ticked.
    EXPECT_EQ(dated.day, 1);
    EXPECT_EQ(dated.days, (std::array<bool, 8>{}));
    EXPECT_EQ(UnpackSchedule(Bytes({0x18, 0, 7, 15, 20, 3}), kOnPeriod).day, 20);
    // Out of range bytes show 0; month 13 and period type 2 are kept (no list entry).
    ScheduleFields odd = UnpackSchedule(Bytes({0x48, 0, 24, 60, 1, 13, 24, 60, 2}), kOnPeriod);
    // 0x48 carries action 4, above the kOnPeriod limit given here. The same byte read with the
    // kSetValue limit further down keeps its action.
    EXPECT_EQ(odd.action, 0);
    EXPECT_EQ(odd.startHour, 0);
    EXPECT_EQ(odd.startMinute, 0);
    EXPECT_EQ(odd.month, 13);
    EXPECT_EQ(odd.endHour, 0);
    EXPECT_EQ(odd.endMinute, 0);
    EXPECT_EQ(odd.periodType, 2);
    // Packing writes the unlisted month and period type back as they were read, so opening and
    // saving such a record does not change them.
    EXPECT_EQ(PackSchedule(odd)[5], 13);
    EXPECT_EQ(PackSchedule(odd)[8], 2);
    EXPECT_EQ(UnpackSchedule(Bytes({0x48}), kSetValue).action, kSetValue);
    // The empty slot behind the last general schedule: a disabled turn-off of type 15.
    ScheduleFields slot = UnpackSchedule(Bytes({0xFF}), kSetValue);
    // In 0xFF the top bit disables the record, the action bits give 7, which is above kSetValue
    // and so shows as turn-off, and the low four bits give type 15.
    EXPECT_FALSE(slot.enabled);
    EXPECT_EQ(slot.action, kTurnOff);
    EXPECT_EQ(slot.type, 15);
}

TEST(ScheduleRecord, SetValuesTheRegisterCannotHoldShowZero) {
    // Sends a value through the record bytes and back. 0x40 is the set value action, and the type
    // is added into the low four bits, so it must stay in 0..15 or it would alter the action.
    auto valueOf = [](int type, float value) {
        ScheduleBytes b = Bytes({0x40 + type, 0});
        PutScheduleValue(b, value);
        return UnpackSchedule(b, kSetValue).value;
    };
    // The range depends on the type: 6 holds up to 65535 and 7 holds a byte, while 5 and 9 take
    // large, fractional and negative values. A value outside the range becomes 0 and is not
    // clamped to the limit.
    EXPECT_EQ(valueOf(6, 70000.0f), 0.0f);
    EXPECT_EQ(valueOf(6, 65535.0f), 65535.0f);
    EXPECT_EQ(valueOf(7, 256.0f), 0.0f);
    EXPECT_EQ(valueOf(7, -1.0f), 0.0f);
    EXPECT_EQ(valueOf(5, 70000.5f), 70000.5f);
    EXPECT_EQ(valueOf(9, -3.25f), -3.25f);
    // Another action carries no value.
    ScheduleBytes on = Bytes({0x18});
    PutScheduleValue(on, 12.0f);
    EXPECT_EQ(UnpackSchedule(on, kSetValue).value, 0.0f);
}

TEST(ScheduleNames, DefaultsAndAFileCutAtTheirPlaces) {
    ScheduleNames names = DefaultScheduleNames(1);
    // The argument picks the language, 1 for English and 0 for Spanish. Numbers in the text are
    // one above the array index.
    EXPECT_EQ(names[0], "Name of the schedule 1");
    EXPECT_EQ(names[399], "Name of the schedule 400");
    EXPECT_EQ(DefaultScheduleNames(0)[26], "Nombre horario 27");
    const std::string sixty(60, 'x');
    // A name is cut at 49 characters and also ends at a tab, so the 60 letters lose 11 and the
    // second line gives just Hall. Places the file does not reach keep what the array already
    // held, here the English defaults.
    ReadScheduleNames("[NOMBRE HORARIOS]\n" + sixty + "\nHall\tlights\n", names);
    EXPECT_EQ(names[0], std::string(49, 'x'));
    EXPECT_EQ(names[1], "Hall");
    EXPECT_EQ(names[2], "Name of the schedule 3"); // the file ended early
    const std::string text = ScheduleNamesText(names);
    EXPECT_TRUE(text.starts_with("[NOMBRE HORARIOS]\n" + std::string(49, 'x') + "\nHall\n"));
    EXPECT_TRUE(text.ends_with("Name of the schedule 400\n[FIN]\n"));
}

// Builds one record as the section files hold it, a heading followed by one value per line. The
// decoders fed with it accept the placeholder heading, so they go by the count of lines and not by
// its text.
std::vector<std::string> Record(std::initializer_list<const char*> values, const char* head = "[X]") {
    std::vector<std::string> lines = {head};
    for (const char* v : values)
        lines.emplace_back(v);
    return lines;
}
// Puts records one after another into the flat list of lines that the section parsers take.
std::vector<std::string> Join(std::vector<std::vector<std::string>> records) {
    std::vector<std::string> lines;
    for (auto& r : records)
        lines.insert(lines.end(), r.begin(), r.end());
    return lines;
}

TEST(ScheduleSections, RecordsReadBackAsWritten) {
    ScheduleFields f;
    f.enabled = true;
    f.action = kOnPeriod;
    f.startHour = 22;
    f.endHour = 6;
    f.periodType = 1;
    f.days = {false, true, true, true, true, true, false, false};
    const std::vector<std::string> lighting = LightingRecordLines(26, f, 43);
    // The heading is worked out from index 26: place 27 counted from 1, group 26/10 + 1 = 3 and
    // number 26%10 + 1 = 7.
    EXPECT_EQ(lighting.front(), "[HORARIO_ILUMINACION-027, GR-03, NR-07]");
    // A heading and 18 values. A general record has three more, the type, the number and the
    // value, which makes 22.
    ASSERT_EQ(lighting.size(), 19u);
    const ScheduleSection back = ParseLightingSection(lighting);
    ASSERT_TRUE(back.fault.empty()) << back.fault;
    ASSERT_EQ(back.records.size(), 1u);
    EXPECT_EQ(back.records[0].destination, 43);
    EXPECT_EQ(back.records[0].fields.days, f.days);
    EXPECT_EQ(back.records[0].fields.startHour, 22);

    f.action = kSetValue;
    f.type = 9;
    f.number = 40;
    f.value = -2.5f;
    const std::vector<std::string> general = GeneralRecordLines(201, f, 1);
    EXPECT_EQ(general.front(), "[HORARIO_GRAL-201]");
    EXPECT_EQ(general.back(), "-2.500000");
    ASSERT_EQ(general.size(), 22u);
    const RecordFromLines g = kGeneralCodec.fromLines(0, general);
    ASSERT_EQ(g.fault, "");
    // 0x49 is set value on type 9, 39 is number 40 less one, 0x3E is Monday to Friday
    // (2+4+8+16+32), and -2.5 is the float 0xC0200000. The end hour of 6 is lost because the value
    // takes its place.
    EXPECT_EQ(g.bytes, (SectionBytes{0x49, 39, 22, 0, 0x3E, 0, 0xC0, 0x20, 0, 0}));
}

TEST(ScheduleSections, AFileThatDoesNotFitItsPlacesIsRefusedWhole) {
    // One complete lighting record in which the action and the start hour can be made wrong.
    const auto lightingRecord = [](const char* action, const char* hour) {
        return Record({"1", "41", action, hour, "0", "0", "1", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0",
                       "0"});
    };
    // The check is on what the record's bits can hold, not on what makes sense: action 7 fills
    // three bits and hour 255 fills a byte, so both pass.
    EXPECT_TRUE(ParseLightingSection(Join({lightingRecord("7", "255")})).fault.empty());
    // Each fault names the record, counted from 1, and the first case shows that a good record 1
    // does not save a file whose record 2 is short. 8 and 256 are the first values past their
    // limits.
    struct Case {
        std::vector<std::string> lines;
        const char* fault;
    } cases[] = {
        {Join({lightingRecord("1", "6"), Record({"1", "41", "1"})}), "record 2 is cut short"},
        {Join({lightingRecord("8", "6")}), "record 1: the action is no number in 0..7"},
        {Join({lightingRecord("1", "x")}), "record 1: the start hour is no number in 0..255"},
        {Join({lightingRecord("1", "256")}), "record 1: the start hour is no number in 0..255"},
        {Join({lightingRecord("1", "-1")}), "record 1: the start hour is no number in 0..255"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ParseLightingSection(c.lines).fault, c.fault);

    // The general counterpart, with the enabled flag, the type and the value left open. The codec
    // sees a single record, so its faults carry no record number.
    const auto generalRecord = [](const char* enabled, const char* type, const char* value) {
        return Record({enabled, "1", "0", "0", "0", "0", "1", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0",
                       type, "1", value});
    };
    EXPECT_EQ(kGeneralCodec.fromLines(0, generalRecord("1", "16", "0.0")).fault, "the type is no number in 0..15");
    EXPECT_EQ(kGeneralCodec.fromLines(0, generalRecord("1", "5", "")).fault, "the value is no number");
    // The compiler's closing record (enabled 255) is the list's end.
    std::vector<std::string> compiled = Join({generalRecord("1", "8", "0.000000"), generalRecord("255", "4", "0.000000")});
    compiled.push_back("[FIN]");
    const DecodedSection g = DecodeSectionLines(kGeneralCodec, compiled);
    ASSERT_EQ(g.fault, "");
    ASSERT_EQ(g.records.size(), 2u);
    // The closing record is kept as a slot of its own: 0xFF and nine zeros, whatever its other
    // lines say, so the type 4 written there leaves no trace. These are the bytes that unpack as a
    // disabled turn-off of type 15.
    EXPECT_EQ(g.records[1].bytes, (SectionBytes{0xFF, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
}

TEST(ScheduleListings, LinesByLanguageWithThePeriodDescriptions) {
    ScheduleFields f;
    f.enabled = true;
    f.action = kOnPeriod;
    f.startHour = 22;
    f.endHour = 6;
    f.periodType = 1;
    f.month = 0;
    f.days = {true, true, false, false, false, false, true, true}; // Sunday, Monday, Saturday, holiday
    // The day text starts on Monday and ends with Saturday, Sunday and the holiday, although the
    // array starts on Sunday. An end of 06:00 before the start of 22:00 makes the period inverted,
    // which selects the longer description.
    EXPECT_EQ(LightingListingLine(7, f, kKindBo, 47, 1),
              " #07 \t[1] \t22:00 a 06:00 \t[M----SSH] \tBO-47\tON PERIOD : [(*Inverted) Will be off if the time "
              "is between the START and END period]\n");
    // Language 3 has its own letter for the holiday.
    EXPECT_EQ(ScheduleDayText(f, 3), "[M----SSF]");
    f.periodType = 0;
    f.endHour = 23;
    EXPECT_EQ(ScheduleActionText(f, 1), "ON PERIOD : [Turns on at the start time and turns off at the end time]");
    // Inverted means that the end is strictly earlier than the start, so 22:00 to 22:00 still gets
    // the normal text and 21:00 is the first hour to change it.
    f.endHour = 22; // equal times are not inverted
    EXPECT_EQ(ScheduleActionText(f, 1), "ON PERIOD : [Turns on at the start time and turns off at the end time]");
    f.endHour = 21;
    EXPECT_EQ(ScheduleActionText(f, 1), "ON PERIOD : [(*Inverted),  OFF at start,  ON at end]");

    ScheduleFields dated;
    dated.enabled = false;
    dated.action = kTurnOff;
    dated.startHour = 7;
    dated.startMinute = 5;
    dated.month = 13;
    dated.day = 4;
    // An action without a period leaves the end time blank but padded, which keeps the columns
    // aligned. Month 13 counts as dated, so the day is shown, with a fixed text where the month
    // name would be.
    EXPECT_EQ(LightingListingLine(1, dated, kKindResBit, 1, 0), " #01 \t[0] \t07:05         \t 04/c.mnth    \tR_BIT-1\t-- OFF -- \n");
    EXPECT_NE(LightingListingLine(1, dated, kKindBo, 41, 2).find("\tSB-41\t"), std::string::npos);

    ScheduleFields value;
    value.enabled = true;
    value.action = kSetValue;
    value.type = 5;
    value.number = 12;
    value.startHour = 6;
    value.startMinute = 30;
    value.days[1] = true;
    value.value = 21.5f;
    // The action column shows the value itself with three decimals, whereas the section file
    // writes six.
    EXPECT_EQ(GeneralListingLine(201, value, 1), "#201 \t[1] \t06:30         \t[M-------] \tADF-12\t(21.500)\n");
    value.type = 4;
    // The value of 21.5 is still set, but with another action the line shows the action text and
    // ignores it.
    value.action = kTurnOn;
    EXPECT_EQ(GeneralListingLine(202, value, 3), "#202 \t[1] \t06:30         \t[M-------] \tBA-12\t-- ON --\n");
    EXPECT_EQ(ScheduleTypeName(0, 1), "NULL");
    EXPECT_EQ(ScheduleTypeName(8, 1), "R_BIT");
    EXPECT_EQ(ScheduleTypeName(15, 1), "???z");
}

TEST(Holidays, TheDayIsLimitedToItsMonth) {
    // The date has no year, so February always allows 29. Day 0 and month 0 stand for an unset
    // holiday and pass through unchanged, as 0/2 and 31/0 show.
    struct Case {
        int day, month, written;
    } cases[] = {{31, 4, 30}, {31, 6, 30}, {31, 9, 30}, {31, 11, 30}, {30, 4, 30}, {30, 2, 29},
                 {31, 2, 29}, {29, 2, 29}, {31, 1, 31}, {31, 12, 31}, {0, 2, 0},   {31, 0, 31}};
    for (const Case& c : cases)
        EXPECT_EQ(LimitHolidayDay(c.day, c.month), c.written) << c.day << "/" << c.month;
}

TEST(Holidays, FramesRepliesAndLines) {
    // Index 24 is sent as 18, day 30 as 1E and month 4 as 04, all in hex.
    EXPECT_EQ(HolidayWriteFrame(24, 30, 4), ">aa2E6E1800001E04cc\r");
    EXPECT_EQ(HolidayReadFrame(0), ">aa1E6E000000cc\r");
    // Day and month are the two hex pairs after the letter. Values out of range become 0, while a
    // reply too short to hold them gives no result at all, so a caller can tell the two apart.
    EXPECT_EQ(HolidayFromReply("A280D00\r"), std::pair(0, 0)); // day 40, month 13
    EXPECT_EQ(HolidayFromReply("A1F0C00\r"), std::pair(31, 12));
    EXPECT_FALSE(HolidayFromReply("A1F\r").has_value());
    EXPECT_EQ(HolidayListingLine(3, 6, 1, 1), "[#03]  6, January \n");
    EXPECT_EQ(HolidayListingLine(25, 0, 0, 5), "[#25]  0, -- \n");
    EXPECT_EQ(HolidayListingLine(10, 5, 10, 5), "[#10]  5, OKtober \n");

    const auto decoded = [](std::vector<std::string> lines) { return DecodeSectionLines(kHolidayCodec, lines); };
    EXPECT_EQ(decoded({"[FESTIVO 001]", "1", "13", "[FIN]"}).fault, "line 2: holiday 1: the month is no number in 0..12");
    EXPECT_EQ(decoded({"[FESTIVO 001]", "40", "1", "[FIN]"}).fault, "line 2: holiday 1: the day is no number in 0..31");
    // The lines are taken by position, so with the month left out [FIN] is read as the month and
    // fails as a number.
    EXPECT_EQ(decoded({"[FESTIVO 001]", "4", "[FIN]"}).fault, "line 2: holiday 1: the month is no number in 0..12");
    EXPECT_EQ(decoded({"[FESTIVO 001]", "4"}).fault, "line 4: holiday 1 is cut short");
    const DecodedSection two = decoded({"[FESTIVO 001]", "1", "1", "[FESTIVO 002]", "31", "6", "[FIN]"});
    ASSERT_EQ(two.fault, "");
    ASSERT_EQ(two.records.size(), 2u);
    EXPECT_EQ(two.records[0].bytes, (SectionBytes{1, 1}));
    EXPECT_EQ(two.records[1].bytes, (SectionBytes{30, 6})) << "31 June is written as 30";
}

} // namespace

// --- the action illustration ---

namespace {

TEST(ScheduleIllustration, EachCaseDrawsItsPictureAndLines) {
    // The pictures are registered before anything is drawn, since the drawing below uses them.
    RegisterSchedulePictures();
    struct Case {
        const char* name;
        int action, periodType;
        bool inverted, general;
    } cases[] = {
        {"turn off", kTurnOff, 0, false, false},
        {"turn on", kTurnOn, 0, false, false},
        {"blink", kTurnOffBlink, 0, false, false},
        {"period 0", kOnPeriod, 0, false, false},
        {"period 0 inverted", kOnPeriod, 0, true, false},
        {"period 1", kOnPeriod, 1, false, false},
        {"period 1 inverted", kOnPeriod, 1, true, false},
        {"general turn on", kTurnOn, 0, false, true},
        {"general period 1", kOnPeriod, 1, false, true},
        {"general blink", kTurnOffBlink, 0, false, true},
        {"general set value", kSetValue, 0, false, true},
    };
    // All cases go into one text compared with a single golden file, so adding, renaming or
    // reordering a case changes the expected file too.
    std::string dump;
    for (const Case& c : cases) {
        // A new canvas for each case keeps the primitives of one picture out of the dump of the
        // next.
        RecordingCanvas canvas(320, 140);
        CDC dc(canvas);
        DrawScheduleIllustration(dc, c.action, c.periodType, c.inverted, c.general);
        dump += std::string("--- ") + c.name + "\n" + canvas.Dump();
        if (std::string(c.name) == "period 1 inverted")
            WritePng("schedule-illustration.png", RenderToImage(canvas)); // for people to look at
    }
    ExpectGoldenBytes("ScheduleIllustrations.txt", dump);
    // Checks the choice of picture and position directly, without going through the drawing or the
    // golden file.
    EXPECT_EQ(LightingIllustration(kOnPeriod, 1, true).picture, IDB_SCH_OFF_INSIDE);
    EXPECT_EQ(LightingIllustration(kOnPeriod, 0, true).x, 5);
}

} // namespace
