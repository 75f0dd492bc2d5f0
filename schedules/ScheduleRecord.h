#pragma once
// The controller's time schedules: the ten-byte record of table 0x66 (schedules
// 1..200 lighting, 201..400 general), its frames, the fields a dialog shows of it,
// the schedule names kept on the PC, the section-file records of both schedule
// dialogs and their listing lines. Pure functions: the dialogs add the traffic.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "device/SectionCodec.h"
#include "state/Language.h"

inline constexpr int kScheduleCount = 400;
inline constexpr int kLightingSchedules = 200;
inline constexpr int kFirstGeneralSchedule = 201;
inline constexpr int kLightingGroups = 20;
inline constexpr int kSchedulesPerGroup = 10;
inline constexpr std::size_t kScheduleBytes = 10;
inline constexpr std::size_t kScheduleNameChars = 49;
inline constexpr std::uint8_t kEndOfGeneralList = 0xFF;
inline constexpr std::uint8_t kDisabledBit = 0x80;
inline constexpr int kLargestScheduleNumber = 255; // "Nr." of a general schedule
inline constexpr int kLightingBoOffset = 40;       // BO-41..60 are the lighting groups' outputs

using ScheduleBytes = std::array<std::uint8_t, kScheduleBytes>;

// Actions (bits 4-6 of byte 0).
enum ScheduleAction : int { kTurnOff = 0, kTurnOn = 1, kTurnOffBlink = 2, kOnPeriod = 3, kSetValue = 4 };
// Weekday checks in record order: Sunday .. Saturday, then holiday.
inline constexpr int kDayChecks = 8;

// Index of a lighting schedule of group g (1..20), number k (1..10).
constexpr int LightingIndex(int group, int number) {
    return (group - 1) * kSchedulesPerGroup + (number - 1);
}

// The frames: read at sub 0 with the index as address; write the ten bytes
// (byte 6..9 at frame positions 25..32).
std::string ScheduleReadFrame(int index);
std::string ScheduleWriteFrame(int index, const ScheduleBytes& bytes);
// The record of an accepted read reply; nullopt for a reply too short to hold it.
std::optional<ScheduleBytes> ScheduleFromReply(const std::string& reply);

// The value of a set-value record: bytes 6..9, IEEE single, high byte first.
float ScheduleValue(const ScheduleBytes& bytes);
void PutScheduleValue(ScheduleBytes& bytes, float value);

// What a schedule dialog shows of a record. Values without a list entry (a month
// of 13, a period type above 1, a type above 9) are kept as they are.
struct ScheduleFields {
    bool enabled = false;
    int action = 0;
    int type = 0;        // object type of the destination, bits 0-3 of byte 0
    int number = 1;      // destination point number, byte 1 + 1
    int startHour = 0;
    int startMinute = 0;
    int month = 0;       // 0 weekly, 1..12
    int day = 1;         // day of the month, with a month
    std::array<bool, kDayChecks> days{}; // weekly: Sunday..Saturday, holiday
    int endHour = 0;
    int endMinute = 0;
    int periodType = 0;
    float value = 0.0f;  // set value (action 4)

    bool operator==(const ScheduleFields&) const = default;
};

// The record as the dialogs show it: actions above `highestAction` show 0,
// hours above 23 and minutes above 59 show 0, a month above 13 shows 0; the day
// selector from byte 4 (a day 1..31 with a month, else 1; the checks weekly);
// for action 4 the value of bytes 6..9, else 0.
ScheduleFields UnpackSchedule(const ScheduleBytes& bytes, int highestAction);
// Byte 4 as the fields give it: the day with a month, else the check mask.
int DaySelectorByte(const ScheduleFields& f);
// Day and checks from byte 4 for the month shown.
void ApplyDaySelector(ScheduleFields& f, int byte4);
// The record: byte 0 = action x 16 + type (+0x80 disabled), byte 1 = number - 1,
// bytes 2..8 the times, day selector, month and period type, byte 9 = 0; for
// action 4 the value over bytes 6..9.
ScheduleBytes PackSchedule(const ScheduleFields& f);

// An end time before the start time inverts the period.
bool IsInvertedPeriod(const ScheduleFields& f);

// --- lighting schedules ---
enum LightingKind : int { kKindResBit = 0, kKindBo = 1 };
// Destination kind and number of a read: byte 1 = 40..60 is BO byte 1 + 1,
// anything else the group's RES_BIT.
std::pair<int, int> LightingDestination(int byte1, int group);
// The low bits of byte 0 for a kind: 8 RES_BIT, 4 BO.
int LightingTypeOf(int kind);

// --- schedule names (PC only) ---
using ScheduleNames = std::array<std::string, kScheduleCount>;
ScheduleNames DefaultScheduleNames(int language);
// "HORARIOS_NOMBRES.INI": the names file's text, and the names read from one
// over the defaults (a line cut at its first control character and after 49).
std::string ScheduleNamesText(const ScheduleNames& names);
void ReadScheduleNames(const std::string& text, ScheduleNames& names);
// A name as a schedule keeps it: at most 49 characters.
std::string ScheduleName(const std::string& text);

// --- section files ---
// One record of "HOR_ILUM.INI": 18 values; of "HOR_GRLS.INI": 20 values and the value.
// `enabled` of a general record holds 255 for the end of the list.
struct ScheduleFileRecord {
    int enabled = 0;
    int destination = 1; // lighting: the destination number; general: the hidden destination
    ScheduleFields fields;
};
std::vector<std::string> LightingRecordLines(int index, const ScheduleFields& f, int destination);
std::vector<std::string> GeneralRecordLines(int number, const ScheduleFields& f, int hiddenDestination);

// What a save writes for a general record read as `bytes`: every value as its
// byte says (an hour of 24 stays 24, a byte 1 of 255 is "Nr." 256), for a project
// restore writes each record as the file holds it. A record whose byte 0 is 0xFF
// is the list's end: it is written as the compiler closes its list (the enabled
// line 255), so that the restore writes the end again.
std::vector<std::string> GeneralRecordLinesOf(int number, const ScheduleBytes& bytes, int hiddenDestination);
// The fields of a record as its bytes hold them, without the dialogs' display rules.
ScheduleFields RecordFields(const ScheduleBytes& bytes);
// The record a general schedule's write sends: its fields packed, byte 0 the
// list's end once a restore has met it.
ScheduleBytes GeneralScheduleBytes(const ScheduleFields& f, bool endOfList);
// "HOR_GRLS.INI": the list up to its end (byte 0 = 0xFF), which closes the file;
// what lies behind the end is no schedule, and a restore leaves it as it is. A
// disabled record and the end are unused slots. A restore takes the compiler's
// closing record (enabled 255) and the erased slot as a save of the dialog's
// fields writes it (type 15, "Nr." 256, period type 255) as the list's end.
// Records in use the lines cannot carry: a reserved byte 9 other than 0, or a set
// value whose bits "%f" does not keep.
extern const SectionCodec kGeneralCodec;
std::vector<std::string> LightingRecordLinesOf(int index, const ScheduleBytes& bytes);
// "HOR_ILUM.INI": each record as the dialog shows it. A disabled schedule, or a
// weekly one on no day, is an unused slot; a record its restore refuses to write
// (a blinking RES_BIT, a destination other than 1..20 and 41..60) is named and
// passed over.
extern const SectionCodec kLightingCodec;
// Why a lighting record's write is refused: blinking without a BO destination,
// or a destination other than RES_BIT 1..20 and BO-41..60; "" when it is not.
enum class LightingRefusal { None, Blink, Destination };
LightingRefusal LightingWriteRefusal(int action, int destination);
// The destination kind of a lighting destination number: BO for 41..60.
int LightingKindOf(int destination);
// The record a lighting schedule's write sends for its fields and destination.
ScheduleBytes LightingScheduleBytes(const ScheduleFields& f, int destination);

// A whole lighting section file parsed before anything is written: the records up
// to "[FIN]" (or `most` of them), or the fault that refuses the file.
struct ScheduleSection {
    std::vector<ScheduleFileRecord> records;
    std::string fault; // empty when the file is whole
};
// `lines`: the lines after the header, without line ends, up to "[FIN]".
ScheduleSection ParseLightingSection(const std::vector<std::string>& lines);

// --- listings ---
std::string ScheduleTimeText(const ScheduleFields& f, const char* separator);
std::string ScheduleDayText(const ScheduleFields& f, int language);
// The action text with the period description of action 3.
std::string ScheduleActionText(const ScheduleFields& f, int language);
// " #%02d \t[%d] \t%s \t%s \t%s-%d\t" and the action: one lighting line.
std::string LightingListingLine(int numberInGroup, const ScheduleFields& f, int kind, int destination,
                                int language);
// "#%03d \t[%d] \t%s \t%s \t%s-%d\t" and the value or the action: one general line.
std::string GeneralListingLine(int number, const ScheduleFields& f, int language);
// Object-type names of the general listing by the low bits of byte 0.
std::string ScheduleTypeName(int type, int language);
// The listing's head: rule, title, rule, column line, dash line.
std::string ScheduleListingHead(const Texts6& title, int language);
