/*
 * Converts a schedule between its forms: the bytes of the device's table, the ScheduleFields a
 * dialog shows, the lines of the section files and the text of the listings. Bytes from a reply
 * pass through UnpackSchedule for display and through PackSchedule on the way back, while general
 * backups go through RecordFields, which keeps odd values. The two codecs at the end of the
 * section-file part hand the line and byte converters to the code that saves and restores
 * sections. The functions keep no state between calls, so what matters is that line order, byte
 * layout and lookup tables stay in step.
 */
#include "schedules/ScheduleRecord.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <span>

#include "device/SectionFile.h"
#include "link/Frame.h"
#include "link/Tables.h"
#include "platform/io/Encoding.h"
#include "platform/io/TextFile.h"

namespace {

// The numbered lines of a record, without its header: CommonLines writes 7 values, 8 day checks
// and 3 more, which makes 18. General records add the type and the number, and their float line is
// counted apart.
constexpr std::size_t kLightingValues = 18;
constexpr std::size_t kGeneralValues = 20;

// Used as a format string with one integer argument, so a translation must keep exactly one %d.
const Texts6 kDefaultName = {
    "Nombre horario %d",          "Name of the schedule %d",      "Nom de l'horaire %d",
    "Name des Zeitplans %d",      "nome della pianificazione %d", "Naam van de schema %d",
};

// Indexed by the month field: 0 is weekly, 1 to 12 are the months and 13 is the last entry.
// UnpackSchedule's limit of 13 matches this table.
const char* const kMonthShort[14] = {"Week", "Jan", "Feb", "Mar", "Apr", "May",    "Jun",
                                     "Jul",  "Aug", "Sep", "Oct", "Nov", "Dec", "c.mnth"};
// ScheduleDayText overwrites letters by position, so a pattern must stay ten single-byte
// characters: bracket, Monday to Saturday, Sunday, holiday, bracket.
const Texts6 kWeekPattern = {"[LMMJVSDF]", "[MTWTFSSH]", "[LMMJVSDF]", "[MDMDFSSF]", "[LMMGVSDV]", "[MDWDVZZF]"};
const Texts6 kBoName = {"SB", "BO", "SB", "BA", "UB", "BU"};
const char* const kActionWords[4] = {"-- OFF -- ", "-- ON --", "OFF+BLNK ", "ON PERIOD"};

// Period descriptions: type 0, type 0 inverted, type 1, type 1 inverted.
const std::array<Texts6, 4> kPeriodWords = {{
    {" : [Se enciende a la hora de inicio y se apaga a la hora de fin]",
     " : [Turns on at the start time and turns off at the end time]",
     W(" : [S'allume à l'heure de début et s'éteint à l'heure de fin]"),
     " : [Schaltet zur Startzeit ein und zur Endzeit aus]",
     W(" : [Si accende all'ora di inizio e si spegne all'ora di fine]"),
     " : [Schakelt in op de starttijd en uit op de eindtijd]"},
    {" : [(*Invertido),  OFF al inicio,  ON al final]", " : [(*Inverted),  OFF at start,  ON at end]",
     W(" : [(*Inversé),  OFF au début,  ON à la fin]"), " : [(*Invertiert),  OFF am Start,  ON am Ende]",
     " : [(*Invertito),  OFF all'inizio,  ON alla fine]", " : [(*Omgekeerd),  OFF bij start,  ON bij einde]"},
    {" : [Encendido si la hora esta entre el inicio y el fin del periodo]",
     " : [Turns on if the time is between the start and end period]",
     W(" : [Allumé si l'heure est entre le début et la fin de la période]"),
     " : [Ein, wenn die Zeit zwischen Start und Ende des Zeitraums liegt]",
     " : [Acceso se l'ora e' tra l'inizio e la fine del periodo]",
     " : [Aan als de tijd tussen begin en einde van de periode ligt]"},
    {" : [(*Invertido) Apagado si la hora esta entre el INICIO y el FIN del periodo]",
     " : [(*Inverted) Will be off if the time is between the START and END period]",
     W(" : [(*Inversé) Éteint si l'heure est entre le DÉBUT et la FIN de la période]"),
     " : [(*Invertiert) Aus, wenn die Zeit zwischen START und ENDE des Zeitraums liegt]",
     " : [(*Invertito) Spento se l'ora e' tra l'INIZIO e la FINE del periodo]",
     " : [(*Omgekeerd) Uit als de tijd tussen BEGIN en EINDE van de periode ligt]"},
}};

const Texts6 kColumnLine = {
    "Nr. \th/d \thh:mm - hh:mm \tDia/Mes    \tComandar\n", "Nr. \te/d \thh:mm - hh:mm \tDay/Month \tCommand\n",
    "Nr. \ta/d \thh:mm - hh:mm \tJour/Mois \tCommande \n", "Nr. \ta/d \thh:mm - hh:mm \tTag/Monat \tBefehl\n",
    "Nr. \ta/d \thh:mm - hh:mm \tGio./Mese \tComando\n",   "Nr. \ti/u \thh:mm - hh:mm \tDag/Maand \tCommand\n",
};
// Types 1 to 4, looked up at type - 1; the fourth row is the BO type that LightingTypeOf returns
// as 4.
const std::array<Texts6, 4> kIoNames = {{
    {"EA", "AI", "EA", "AE", "IA", "AI"},
    {"EB", "BI", "EB", "BE", "IB", "BI"},
    {"SA", "AO", "SA", "AA", "UA", "AU"},
    {"SB", "BO", "SB", "BA", "UB", "BU"},
}};
// Types 5 to 15, looked up at type - 5. The eleven entries cover the rest of the four-bit type, so
// type 8 gives R_BIT.
const char* const kOtherTypeNames[] = {"ADF", "ADI", "ADB", "R_BIT", "R_FLT", "TmST", "RMT",
                                       "???w", "???x", "???y", "???z"};

// A value above the limit becomes 0, not the limit: hour 24 with a limit of 23 gives 0. Negative
// values pass unchanged, which does not arise for the unsigned bytes passed in here.
int ClampTo(int value, int highest) {
    return value > highest ? 0 : value;
}

// "%u" of one line: a value within lowest..highest, else nullopt.
std::optional<int> LineValue(const std::string& line, long lowest, long highest) {
    // The range is tested while the value is still a long, so the cast to int below cannot cut off
    // a large number.
    const std::optional<long> value = ScanInteger(line);
    if (!value || *value < lowest || *value > highest) return std::nullopt;
    return static_cast<int>(*value);
}

// The name goes into the fault text, and both limits are inclusive. The table's order must match
// what CommonLines and GeneralRecordLines write, because ParseRecord pairs rule and line by
// position alone.
struct ValueRule {
    const char* name;
    long lowest;
    long highest;
};
// The values of a record in file order; each must fit its place in the record.
constexpr ValueRule kRules[kGeneralValues] = {
    {"enabled", 0, 255},   {"destination", 1, 255}, {"action", 0, 7},      {"start hour", 0, 255},
    {"start minute", 0, 255}, {"month", 0, 255},    {"day", 0, 255},       {"Sunday", 0, 255},
    {"Monday", 0, 255},    {"Tuesday", 0, 255},     {"Wednesday", 0, 255}, {"Thursday", 0, 255},
    {"Friday", 0, 255},    {"Saturday", 0, 255},    {"holiday", 0, 255},   {"end hour", 0, 255},
    {"end minute", 0, 255}, {"period type", 0, 255}, {"type", 0, 15},      {"Nr.", 1, kLargestScheduleNumber + 1},
};

// One record: its header line and its values; nullopt and `why` for lines that are no record.
std::optional<ScheduleFileRecord> ParseRecord(std::span<const std::string> lines, std::size_t values,
                                              bool withValue, std::string& why) {
    // Lighting records fill the first 18 places and general ones all 20. The header at lines[0] is
    // skipped without checking its text, hence the 1 + i below; the caller must supply the header,
    // the values and, when withValue is set, the float line.
    std::array<int, kGeneralValues> v{};
    for (std::size_t i = 0; i < values; ++i) {
        const ValueRule& rule = kRules[i];
        const std::optional<int> value = LineValue(lines[1 + i], rule.lowest, rule.highest);
        if (!value) {
            why = Format("the %s is no number in %ld..%ld", rule.name, rule.lowest, rule.highest);
            return std::nullopt;
        }
        v[i] = *value;
    }
    ScheduleFileRecord r;
    // The raw number is kept beside the yes/no field because 255 in this line marks the end of the
    // general list, which a bool could not tell from an ordinary 1.
    r.enabled = v[0];
    r.destination = v[1];
    ScheduleFields& f = r.fields;
    f.enabled = v[0] != 0;
    f.action = v[2];
    f.startHour = v[3];
    f.startMinute = v[4];
    f.month = v[5];
    f.day = v[6];
    for (int d = 0; d < kDayChecks; ++d)
        f.days[static_cast<std::size_t>(d)] = v[7 + static_cast<std::size_t>(d)] != 0;
    f.endHour = v[15];
    f.endMinute = v[16];
    f.periodType = v[17];
    if (withValue) {
        f.type = v[18];
        f.number = v[19];
        const std::optional<float> value = ScanFloat(lines[1 + values]);
        if (!value) {
            why = "the value is no number";
            return std::nullopt;
        }
        f.value = *value;
    } else {
        // A lighting record has no number line of its own, so its destination serves as the
        // number.
        f.number = r.destination;
    }
    return r;
}

ScheduleSection ParseSection(const std::vector<std::string>& lines, std::size_t values, bool withValue) {
    ScheduleSection section;
    // A lighting record takes 1 + 18 = 19 lines and one with a value 1 + 20 + 1 = 22. With 40
    // lighting lines, two records use 38 and the last 2 give "record 3 is cut short".
    const std::size_t recordLines = 1 + values + (withValue ? 1 : 0);
    std::size_t at = 0;
    // Reading stops at the table's size, and lines after that are ignored. On a fault the records
    // already parsed stay in the section, so a caller has to look at the fault and not just at
    // whether records came back.
    while (at < lines.size() && section.records.size() < static_cast<std::size_t>(kLightingSchedules)) {
        const int record = static_cast<int>(section.records.size()) + 1;
        if (lines.size() - at < recordLines) {
            section.fault = Format("record %d is cut short", record);
            return section;
        }
        std::string why;
        const std::optional<ScheduleFileRecord> r =
            ParseRecord(std::span(lines).subspan(at, recordLines), values, withValue, why);
        if (!r) {
            section.fault = Format("record %d: %s", record, why.c_str());
            return section;
        }
        section.records.push_back(*r);
        at += recordLines;
    }
    return section;
}

// Writes the 18 values both kinds of file share, in the order of kRules. A line added or moved
// here must be changed there and in ParseRecord's indexes too, or old and new files would be read
// into the wrong fields.
std::vector<std::string> CommonLines(const ScheduleFields& f, int destination) {
    std::vector<std::string> lines = {
        Format("%d", f.enabled ? 1 : 0), Format("%d", destination), Format("%d", f.action),
        Format("%d", f.startHour),       Format("%d", f.startMinute), Format("%d", f.month),
        Format("%d", f.day),
    };
    for (bool d : f.days)
        lines.push_back(Format("%d", d ? 1 : 0));
    lines.push_back(Format("%d", f.endHour));
    lines.push_back(Format("%d", f.endMinute));
    lines.push_back(Format("%d", f.periodType));
    return lines;
}

} // namespace

std::string ScheduleReadFrame(int index) {
    return TableReadFrame(kTableSchedules, 0, index);
}

std::string ScheduleWriteFrame(int index, const ScheduleBytes& bytes) {
    return TableWriteFrame(kTableSchedules, 0, index, bytes);
}

std::optional<ScheduleBytes> ScheduleFromReply(const std::string& reply) {
    // The length is checked before decoding, so a short or failed reply yields nullopt and not a
    // record made of stray characters.
    if (!ReplyHasBytes(reply, static_cast<int>(kScheduleBytes))) return std::nullopt;
    ScheduleBytes bytes{};
    for (std::size_t i = 0; i < kScheduleBytes; ++i)
        bytes[i] = static_cast<std::uint8_t>(HexToByte(ReplyByteOffset(static_cast<int>(i)), reply));
    return bytes;
}

// The value is an IEEE float with its high byte first in bytes 6 to 9: 3F 80 00 00 reads as 1.0.
// Those bytes otherwise hold the end time and the period type, so the result has meaning only for
// the set-value action.
float ScheduleValue(const ScheduleBytes& bytes) {
    const std::uint32_t word = (std::uint32_t{bytes[6]} << 24) | (std::uint32_t{bytes[7]} << 16) |
                               (std::uint32_t{bytes[8]} << 8) | std::uint32_t{bytes[9]};
    return std::bit_cast<float>(word);
}

// Counterpart of ScheduleValue: the shifts are 24, 16, 8 and 0, so 1.0 is stored as 3F 80 00 00.
// It overwrites the end hour, end minute and period type.
void PutScheduleValue(ScheduleBytes& bytes, float value) {
    const auto word = std::bit_cast<std::uint32_t>(value);
    for (int i = 0; i < 4; ++i)
        bytes[static_cast<std::size_t>(6 + i)] = static_cast<std::uint8_t>(word >> (24 - 8 * i));
}

// Byte 4 has two meanings, chosen by the month, so f.month must be set before the call. With a
// month it is the day, and anything outside 1 to 31 becomes 1; in weekly mode bit 0 is Sunday,
// bits 1 to 6 Monday to Saturday and bit 7 the holiday. Weekly 0x41 therefore checks Sunday and
// Saturday and leaves f.day as it was.
void ApplyDaySelector(ScheduleFields& f, int byte4) {
    if (f.month != 0) {
        f.day = byte4 >= 1 && byte4 <= 31 ? byte4 : 1;
        f.days = {};
    } else {
        for (int d = 0; d < kDayChecks; ++d)
            f.days[static_cast<std::size_t>(d)] = ((byte4 >> d) & 1) != 0;
    }
}

// Makes fields fit to show: out-of-range times, months and actions become 0, so packing the result
// may not give back the same bytes. Use RecordFields where the stored values must survive. The
// period type is passed through unlimited.
ScheduleFields UnpackSchedule(const ScheduleBytes& b, int highestAction) {
    ScheduleFields f;
    f.enabled = (b[0] & kDisabledBit) == 0;
    f.action = ClampTo((b[0] >> 4) & 0x07, highestAction);
    f.type = b[0] & 0x0F;
    f.number = b[1] + 1;
    f.startHour = ClampTo(b[2], 23);
    f.startMinute = ClampTo(b[3], 59);
    f.month = ClampTo(b[5], 13);
    ApplyDaySelector(f, b[4]);
    f.endHour = ClampTo(b[6], 23);
    f.endMinute = ClampTo(b[7], 59);
    f.periodType = b[8];
    if (f.action == kSetValue) {
        // Types 6 and 7 are limited to 16-bit and 8-bit ranges. The comparisons are negated so
        // that a NaN, for which both are false, also becomes 0.
        f.value = ScheduleValue(b);
        // What the register cannot hold shows as 0.
        if ((f.type == 6 && !(f.value >= 0.0f && f.value <= 65535.0f)) ||
            (f.type == 7 && !(f.value >= 0.0f && f.value <= 255.0f)))
            f.value = 0.0f;
    }
    return f;
}

// Inverse of ApplyDaySelector: the day itself when a month is set, otherwise one bit for each
// checked day. Sunday and Saturday give 1 + 64 = 65. No checks give 0, which LightingUnused takes
// as a schedule that does not run.
int DaySelectorByte(const ScheduleFields& f) {
    if (f.month != 0) return f.day & 0xFF;
    int mask = 0;
    for (int d = 0; d < kDayChecks; ++d)
        if (f.days[static_cast<std::size_t>(d)]) mask |= 1 << d;
    return mask;
}

// Byte 0 joins the type in bits 0 to 3, the action in bits 4 to 6 and the disabled bit: an enabled
// action 3 of type 4 gives 0x34. Numbers count from 1 in the fields and from 0 in the record, so
// 41 is stored as 40. Apart from the masked action and type, ranges are not checked; a larger
// number is cut to its low byte.
ScheduleBytes PackSchedule(const ScheduleFields& f) {
    ScheduleBytes b{};
    b[0] = static_cast<std::uint8_t>(((f.action & 0x07) << 4) + (f.type & 0x0F) + (f.enabled ? 0 : kDisabledBit));
    b[1] = static_cast<std::uint8_t>(f.number - 1);
    b[2] = static_cast<std::uint8_t>(f.startHour);
    b[3] = static_cast<std::uint8_t>(f.startMinute);
    b[4] = static_cast<std::uint8_t>(DaySelectorByte(f));
    b[5] = static_cast<std::uint8_t>(f.month);
    b[6] = static_cast<std::uint8_t>(f.endHour);
    b[7] = static_cast<std::uint8_t>(f.endMinute);
    b[8] = static_cast<std::uint8_t>(f.periodType);
    b[9] = 0;
    // Must come after bytes 6 to 9 are filled, since the value replaces the end time and the
    // period type there.
    if (f.action == kSetValue) PutScheduleValue(b, f.value);
    return b;
}

// Compares minutes since midnight: 22:00 to 06:00 is 360 < 1320, so inverted. Equal start and end
// times are not.
bool IsInvertedPeriod(const ScheduleFields& f) {
    return f.endHour * 60 + f.endMinute < f.startHour * 60 + f.startMinute;
}

// Byte 1 counts from 0, so 40 stands for BO 41. For a RES_BIT the stored byte is disregarded and
// the schedule's own group is returned.
std::pair<int, int> LightingDestination(int byte1, int group) {
    if (byte1 >= 40 && byte1 <= 60) return {kKindBo, byte1 + 1};
    return {kKindResBit, group};
}

// These are record type codes, and they match ScheduleTypeName: 4 is the BO entry and 8 is R_BIT.
int LightingTypeOf(int kind) {
    return kind == kKindBo ? 4 : 8;
}

// --- names ---

ScheduleNames DefaultScheduleNames(int language) {
    ScheduleNames names;
    for (int n = 1; n <= kScheduleCount; ++n)
        names[static_cast<std::size_t>(n - 1)] = Format(Tr6(kDefaultName, language).c_str(), n);
    return names;
}

// Cuts the text at the first control character, which also drops the carriage return of a Windows
// line end, or at the length limit. The unsigned cast keeps accented letters, negative where char
// is signed, from counting as control characters.
std::string ScheduleName(const std::string& text) {
    std::string name;
    for (char c : text) {
        if (static_cast<unsigned char>(c) < 32 || name.size() == kScheduleNameChars) break;
        name.push_back(c);
    }
    return name;
}

std::string ScheduleNamesText(const ScheduleNames& names) {
    std::string text = "[NOMBRE HORARIOS]\n";
    for (const std::string& name : names)
        text += name + "\n";
    return text + "[FIN]\n";
}

// Skips the first line as the header, then fills the names in order. Where the text ends early the
// remaining names keep what the caller put there, so defaults have to be loaded first. An empty
// line gives an empty name.
void ReadScheduleNames(const std::string& text, ScheduleNames& names) {
    std::size_t at = text.find('\n');
    for (std::size_t n = 0; n < names.size() && at != std::string::npos && at + 1 < text.size(); ++n) {
        const std::size_t end = text.find('\n', at + 1);
        // A last line without a line break is still taken; at then becomes npos and ends the loop.
        names[n] = ScheduleName(text.substr(at + 1, end == std::string::npos ? std::string::npos : end - at - 1));
        at = end;
    }
}

// --- section files ---

std::vector<std::string> LightingRecordLines(int index, const ScheduleFields& f, int destination) {
    // The index counts from 0 while the header counts from 1: index 0 is written as schedule 001,
    // group 01, number 01.
    std::vector<std::string> lines = {Format("[HORARIO_ILUMINACION-%03d, GR-%02d, NR-%02d]", index + 1,
                                             index / kSchedulesPerGroup + 1, index % kSchedulesPerGroup + 1)};
    for (std::string& line : CommonLines(f, destination))
        lines.push_back(std::move(line));
    return lines;
}

std::vector<std::string> GeneralRecordLines(int number, const ScheduleFields& f, int hiddenDestination) {
    std::vector<std::string> lines = {Format("[HORARIO_GRAL-%03d]", number)};
    for (std::string& line : CommonLines(f, hiddenDestination))
        lines.push_back(std::move(line));
    lines.push_back(Format("%d", f.type));
    lines.push_back(Format("%d", f.number));
    lines.push_back(FloatLine(f.value));
    return lines;
}

// Keeps bytes as they are where UnpackSchedule would replace them, so a start hour of 99 goes into
// a backup as 99 and can be written back. With a month set, the day is also copied unchecked.
ScheduleFields RecordFields(const ScheduleBytes& b) {
    ScheduleFields f;
    f.enabled = (b[0] & kDisabledBit) == 0;
    f.action = (b[0] >> 4) & 0x07;
    f.type = b[0] & 0x0F;
    f.number = b[1] + 1;
    f.startHour = b[2];
    f.startMinute = b[3];
    f.month = b[5];
    if (f.month != 0)
        f.day = b[4];
    else
        ApplyDaySelector(f, b[4]);
    f.endHour = b[6];
    f.endMinute = b[7];
    f.periodType = b[8];
    if (f.action == kSetValue) {
        // Bytes 6..9 hold the value: the end time shows as a read shows it.
        f.value = ScheduleValue(b);
        // These bytes belong to the float, so the end time is just for show: 1.0 starts with 3F
        // 80, that is 63 and 128, and both show as 0. On the way back PackSchedule writes the
        // value over them.
        f.endHour = ClampTo(b[6], 23);
        f.endMinute = ClampTo(b[7], 59);
    }
    return f;
}

std::vector<std::string> GeneralEndRecordLines(int number) {
    // The compiler's closing record: enabled 255, 1, 0, 0, 0, 0, 1, eleven 0, 4, 1, 0.0.
    ScheduleFields f;
    f.type = 4;
    std::vector<std::string> lines = GeneralRecordLines(number, f, 1);
    lines[1] = Format("%d", kEndOfGeneralList);
    return lines;
}

std::vector<std::string> GeneralRecordLinesOf(int number, const ScheduleBytes& bytes, int hiddenDestination) {
    // Byte 0 alone decides, and it is tested before unpacking; the other bytes of a closing record
    // are not carried into the file.
    if (bytes[0] == kEndOfGeneralList) return GeneralEndRecordLines(number);
    ScheduleFields f = RecordFields(bytes);
    if (f.action == kSetValue) {
        // Byte 8, the period type's, is one of the value's: it shows as the value's
        // line gives it back, so that what the line drops (a NaN's payload) is not
        // kept in another line that a restore cannot write.
        ScheduleBytes restored = bytes;
        PutScheduleValue(restored, ScanFloat(FloatLine(f.value)).value_or(f.value));
        f.periodType = restored[8];
    }
    return GeneralRecordLines(number, f, hiddenDestination);
}

ScheduleBytes GeneralScheduleBytes(const ScheduleFields& f, bool endOfList) {
    ScheduleBytes bytes = PackSchedule(f);
    // Replaces the packed action, type and disabled bit as a whole; the remaining bytes still come
    // from the fields.
    if (endOfList) bytes[0] = kEndOfGeneralList;
    return bytes;
}

std::vector<std::string> LightingRecordLinesOf(int index, const ScheduleBytes& bytes) {
    const int group = index / kSchedulesPerGroup + 1;
    return LightingRecordLines(index, UnpackSchedule(bytes, kOnPeriod), LightingDestination(bytes[1], group).second);
}

namespace {

// The span must hold at least kScheduleBytes bytes, as the copy does not check its length.
ScheduleBytes ScheduleOf(std::span<const std::uint8_t> record) {
    ScheduleBytes bytes{};
    std::copy_n(record.begin(), kScheduleBytes, bytes.begin());
    return bytes;
}

std::vector<std::string> LightingLines(int index, std::span<const std::uint8_t> record) {
    return LightingRecordLinesOf(index, ScheduleOf(record));
}

RecordFromLines LightingRecordOfLines(int index, std::span<const std::string> lines) {
    RecordFromLines record;
    // On a parse failure the fault text is set and bytes stays empty. A refused record is
    // different: it has its bytes and a passedOver text, so the rest of the file can still be
    // restored.
    const std::optional<ScheduleFileRecord> r = ParseRecord(lines, kLightingValues, false, record.fault);
    if (!r) return record;
    const ScheduleBytes bytes = LightingScheduleBytes(r->fields, r->destination);
    record.bytes.assign(bytes.begin(), bytes.end());
    switch (LightingWriteRefusal(r->fields.action, r->destination)) {
    case LightingRefusal::Blink:
        record.passedOver = Format("schedule %d (it blinks a RES_BIT)", index + 1);
        break;
    case LightingRefusal::Destination:
        record.passedOver = Format("schedule %d (destination %d)", index + 1, r->destination);
        break;
    case LightingRefusal::None:
        break;
    }
    return record;
}

// Disabled, or weekly on no day: a schedule that never switches.
bool LightingUnused(int, std::span<const std::uint8_t> record) {
    const ScheduleFields f = UnpackSchedule(ScheduleOf(record), kOnPeriod);
    return !f.enabled || (f.month == 0 && DaySelectorByte(f) == 0);
}

} // namespace

namespace {

std::vector<std::string> GeneralLines(int index, std::span<const std::uint8_t> record) {
    // The 1 fills the destination line, which general schedules do not use but ParseRecord
    // requires to be at least 1.
    return GeneralRecordLinesOf(kFirstGeneralSchedule + index, ScheduleOf(record), 1);
}

// An erased record (all 0xFF) as a save that writes the dialog's fields shows it:
// disabled, action 7 shown as 0, 00:00 weekly on every day, period type 255,
// type 15, Nr. 256. Written back as the fields say it would be a disabled record
// that no longer ends the list, and the records behind the end would run.
bool ErasedSlotForm(const ScheduleFileRecord& r) {
    const ScheduleFields& f = r.fields;
    return r.enabled == 0 && f.action == kTurnOff && f.startHour == 0 && f.startMinute == 0 && f.month == 0 &&
           std::all_of(f.days.begin(), f.days.end(), [](bool d) { return d; }) && f.endHour == 0 &&
           f.endMinute == 0 && f.periodType == 0xFF && f.type == 0x0F && f.number == kLargestScheduleNumber + 1;
}

RecordFromLines GeneralRecordOfLines(int, std::span<const std::string> lines) {
    RecordFromLines record;
    const std::optional<ScheduleFileRecord> r = ParseRecord(lines, kGeneralValues, true, record.fault);
    if (!r) return record;
    ScheduleBytes bytes;
    // Tested before the normal conversion, because packing these fields would give an ordinary
    // disabled record. All 0xFF makes byte 0 the end marker again.
    if (ErasedSlotForm(*r))
        bytes.fill(0xFF);
    else
        bytes = GeneralScheduleBytes(r->fields, r->enabled == kEndOfGeneralList);
    record.bytes.assign(bytes.begin(), bytes.end());
    return record;
}

bool GeneralListEnd(int, std::span<const std::uint8_t> record) {
    return record[0] == kEndOfGeneralList;
}

// The list's end, and a disabled schedule; not the one disabled record whose
// lines read as an erased slot, which a restore would make the list's end.
bool GeneralUnused(int index, std::span<const std::uint8_t> record) {
    if (GeneralListEnd(index, record)) return true;
    if ((record[0] & kDisabledBit) == 0) return false;
    std::string why;
    // The record is turned into lines and parsed back to learn what a restore would make of it. A
    // disabled record counts as unused unless that form would be taken for an erased slot.
    const std::vector<std::string> lines = GeneralLines(index, record);
    const std::optional<ScheduleFileRecord> r = ParseRecord(lines, kGeneralValues, true, why);
    return !r || !ErasedSlotForm(*r);
}

} // namespace

// The members are set by position. The function entries receive an index from 0 within the general
// part, so index 0 is schedule kFirstGeneralSchedule. The line count is the header, 20 values and
// the float line, 22 in all, and must agree with GeneralRecordLines.
const SectionCodec kGeneralCodec = {
    "HOR_GRLS.INI",
    "[INICIO HORARIOS_GENERALES]",
    kScheduleCount - kLightingSchedules,
    2 + static_cast<int>(kGeneralValues),
    true, // the compiler's file holds its schedules and the list's end
    [](int index) { return Format("schedule %d", kFirstGeneralSchedule + index); },
    GeneralLines,
    GeneralRecordOfLines,
    GeneralUnused,
    GeneralListEnd,
};

// Has 19 lines a record. The last member, which the general codec sets to GeneralListEnd, is left
// at its default because lighting records carry no end marker.
const SectionCodec kLightingCodec = {
    "HOR_ILUM.INI",
    "[INICIO HORARIOS_ILUMINACION]",
    kLightingSchedules,
    1 + static_cast<int>(kLightingValues),
    true, // a file of fewer records leaves the others as they are
    [](int index) { return Format("schedule %d", index + 1); },
    LightingLines,
    LightingRecordOfLines,
    LightingUnused,
};

int LightingKindOf(int destination) {
    return destination > kLightingBoOffset && destination <= kLightingBoOffset + kLightingGroups ? kKindBo
                                                                                               : kKindResBit;
}

// Type and number are derived from the destination, overriding whatever the fields held, so the
// two cannot disagree in the packed record.
ScheduleBytes LightingScheduleBytes(const ScheduleFields& fields, int destination) {
    ScheduleFields f = fields;
    f.type = LightingTypeOf(LightingKindOf(destination));
    f.number = destination;
    return PackSchedule(f);
}

// Blinking is tested first, so a blink action on a destination that is not a BO is reported as
// Blink even when the destination itself is out of range.
LightingRefusal LightingWriteRefusal(int action, int destination) {
    if (action == kTurnOffBlink && LightingKindOf(destination) != kKindBo) return LightingRefusal::Blink;
    if (!((destination >= 1 && destination <= kLightingGroups) || LightingKindOf(destination) == kKindBo))
        return LightingRefusal::Destination;
    return LightingRefusal::None;
}

ScheduleSection ParseLightingSection(const std::vector<std::string>& lines) {
    return ParseSection(lines, kLightingValues, false);
}

// --- listings ---

std::string ScheduleTimeText(const ScheduleFields& f, const char* separator) {
    // With a three-character separator both forms are 13 characters wide, as the blanks stand in
    // for the end time, which keeps the listing's columns aligned.
    if (f.action == kOnPeriod)
        return Format("%02d:%02d%s%02d:%02d", f.startHour, f.startMinute, separator, f.endHour, f.endMinute);
    return Format("%02d:%02d        ", f.startHour, f.startMinute);
}

std::string ScheduleDayText(const ScheduleFields& f, int language) {
    if (f.month != 0) {
        // A month outside the table takes its last entry, so a raw record cannot index past the
        // end.
        const int month = f.month >= 0 && f.month <= 13 ? f.month : 13;
        return Format(" %02d/%s   ", f.day, kMonthShort[month]);
    }
    std::string pattern = Tr6(kWeekPattern, language);
    // Positions 1..8: Monday .. Saturday, Sunday, holiday; record bits 1..6, 0, 7.
    constexpr int kBitAt[kDayChecks] = {1, 2, 3, 4, 5, 6, 0, 7};
    for (int p = 0; p < kDayChecks; ++p)
        if (!f.days[static_cast<std::size_t>(kBitAt[p])]) pattern[static_cast<std::size_t>(p + 1)] = '-';
    return pattern;
}

std::string ScheduleActionText(const ScheduleFields& f, int language) {
    if (f.action < 0 || f.action > kOnPeriod) return "";
    std::string text = kActionWords[f.action];
    // The index is type * 2 plus 1 when inverted: type 1 from 22:00 to 06:00 picks entry 3. Other
    // period types get no description, which also keeps the index within the four entries.
    if (f.action == kOnPeriod && (f.periodType == 0 || f.periodType == 1))
        text += Tr6(kPeriodWords[static_cast<std::size_t>(f.periodType * 2 + (IsInvertedPeriod(f) ? 1 : 0))],
                    language);
    return text;
}

std::string LightingListingLine(int numberInGroup, const ScheduleFields& f, int kind, int destination,
                                int language) {
    const std::string name = kind == kKindBo ? Tr6(kBoName, language) : std::string("R_BIT");
    return Format(" #%02d \t[%d] \t%s \t%s \t%s-%d\t", numberInGroup, f.enabled ? 1 : 0,
                  ScheduleTimeText(f, " a ").c_str(), ScheduleDayText(f, language).c_str(), name.c_str(),
                  destination) +
           ScheduleActionText(f, language) + "\n";
}

std::string ScheduleTypeName(int type, int language) {
    if (type <= 0) return "NULL";
    if (type <= 4) return Tr6(kIoNames[static_cast<std::size_t>(type - 1)], language);
    // Types above 15 share the last name, so the index stays between 0 and 10.
    return kOtherTypeNames[std::min(type, 15) - 5];
}

std::string GeneralListingLine(int number, const ScheduleFields& f, int language) {
    std::string line = Format("#%03d \t[%d] \t%s \t%s \t%s-%d\t", number, f.enabled ? 1 : 0,
                              ScheduleTimeText(f, " - ").c_str(), ScheduleDayText(f, language).c_str(),
                              ScheduleTypeName(f.type, language).c_str(), f.number);
    // For a set-value action the number takes the place of the action words: 1.5 is listed as
    // (1.500).
    if (f.action == kSetValue) return line + Format("(%1.3f)\n", static_cast<double>(f.value));
    return line + ScheduleActionText(f, language) + "\n";
}

// No line break is added between the title and the second rule, so the title's text has to end
// with its own.
std::string ScheduleListingHead(const Texts6& title, int language) {
    const std::string rule(53, '=');
    return rule + "\n" + Tr6(title, language) + rule + "\n\n" + Tr6(kColumnLine, language) +
           "--- \t--- \t------------- \t---------- \t--------\n";
}
