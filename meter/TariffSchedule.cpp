/*
 * Converts schedules between packed bytes, hour codes, letters and meter frames. EncodeDayType and
 * DecodeDayType are inverses for codes 0 to 2 and carry the bit layout; RegionSchedule builds on
 * them by turning the letter rows into a table. The frame builders overwrite placeholders in a
 * fixed text at fixed positions, and the reply decoders check the length before they read. Day
 * type and region arguments index arrays unchecked, so callers keep them within 0..5 and 0..4.
 */
#include "meter/TariffSchedule.h"

#include "link/Frame.h"
#include "meter/MeterMap.h"
#include "platform/io/Encoding.h"

namespace kwatrix {

namespace {

// Indexed by TariffCode, so the order must follow the enum.
constexpr char kLetters[] = {'B', 'I', 'P'};

// Hours 0..23 of each day type, summer Monday to Friday first.
constexpr const char* kRegionHours[kRegions][kDayTypes] = {
    {"IIIIIIIIIIIIPPPPPPIIIIII", "IIIIIIIIIIIIIIIIIIIIIIII", "IIIIIIIIIIIIIIIIIIIIIIII",
     "BBBBBBBBBBBBBBBBBIIIIIBB", "BBBBBBBBBBBBBBBBBBIIIBBB", "BBBBBBBBBBBBBBBBBBBBBBBB"},
    {"IIIIIIIIIIIIPPPPPPPPPPII", "IIIIIIIIIIIIIIIIIIIPPPII", "IIIIIIIIIIIIIIIIIIIIIIII",
     "BBBBBBBBBBBBBBBBBBIIIIBB", "BBBBBBBBBBBBBBBBBBIIIBBB", "BBBBBBBBBBBBBBBBBBBIIBBB"},
    {"BBBBBBIIIIIIIIIIIIIIPPII", "BBBBBBBIIIIIIIIIIIIIIIII", "BBBBBBBBBBBBBBBBBBBIIIII",
     "BBBBBBIIIIIIIIIIIIPPPPII", "BBBBBBBBIIIIIIIIIIIPPIII", "BBBBBBBBBBBBBBBBBBIIIIII"},
    {"IIIIIIIIIIIIIPPPPIIIPPPI", "IIIIIIIIIIIIIIIIIIIIIIII", "IIIIIIIIIIIIIIIIIIIIIIII",
     "BBBBBBBBBBBBBBBBBIIIIIBB", "BBBBBBBBBBBBBBBBBBIIIIBB", "BBBBBBBBBBBBBBBBBBBIIBBB"},
    {"BBBBBBBBIIIIIIIIIIIPPPII", "BBBBBBBBBIIIIIIIIIIIIIII", "BBBBBBBBBBBBBBBBBBIIIIII",
     "BBBBBBBBBIIIIIIIIIPPPIIB", "BBBBBBBBBBBBBBBBBIIIIIII", "BBBBBBBBBBBBBBBBBBIIIIIB"},
};

constexpr const char* kWinterRule = "Saturday befor last Sunday of October.";
// Must stand above kRegionDates, which stores its c_str(): objects of one source file are
// initialized in order of definition, and the pointer stays valid as long as this string is not
// changed.
const std::string kWinterRuleSpanish = W("Sábado anterior al último Domingo de Octubre.");

const RegionDates kRegionDates[kRegions] = {
    {1, 5, "May 1st", 30, 10, kWinterRule},
    {1, 4, "First Sunday of April.", 30, 10, kWinterRule},
    {1, 4, "First Sunday of April.", 30, 10, kWinterRule},
    {16, 5, "May 16.", 30, 10, kWinterRule},
    {7, 4, "First Sunday of April.", 30, 10, kWinterRuleSpanish.c_str()},
};

// Day type 2 starts at byte 12.
constexpr std::size_t kDayOffset(int dayType) {
    return static_cast<std::size_t>(dayType) * kScheduleBytesPerDay;
}

// Offsets of the reply's data bytes.
constexpr std::size_t kReplyByte(int i) {
    // One leading character, then two hex digits per byte: byte 0 is at 1, byte 6 at 13.
    return 1 + 2 * static_cast<std::size_t>(i);
}

} // namespace

const char* const kRegionNames[kRegions] = {"Baja California", "Baja California Sur",
                                            "Central, Noreste, Norte y Sur", "Noroeste", "Peninsular"};

HourCodes DecodeDayType(const TariffTable& table, int dayType) {
    HourCodes codes{};
    for (int hour = 0; hour < kHoursPerDay; ++hour) {
        const int byte = table[kDayOffset(dayType) + static_cast<std::size_t>(hour / 4)];
        // Hour 5 is the second hour of byte 1, so it is shifted down by 4. A byte 0x1A (00 01 10
        // 10) gives base, intermediate, peak, peak.
        const int code = (byte >> (6 - 2 * (hour % 4))) & 3;
        codes[static_cast<std::size_t>(hour)] = code == 3 ? kTariffIntermediate : code;
    }
    return codes;
}

void EncodeDayType(TariffTable& table, int dayType, const HourCodes& codes) {
    for (int b = 0; b < kScheduleBytesPerDay; ++b) {
        int byte = 0;
        for (int i = 0; i < 4; ++i) {
            const int code = codes[static_cast<std::size_t>(4 * b + i)];
            // The range test comes before the shift because a -1 would set the bits of
            // neighbouring hours. Codes 0, 1, 2, 2 pack to 0x1A.
            byte |= (code >= kTariffBase && code <= kTariffPeak ? code : kTariffBase) << (6 - 2 * i);
        }
        table[kDayOffset(dayType) + static_cast<std::size_t>(b)] = static_cast<std::uint8_t>(byte);
    }
}

std::string HourLetters(const HourCodes& codes) {
    std::string letters;
    // An hour without a valid code shows as '-', which CodesFromLetters refuses, so such a text
    // does not convert back.
    for (const int code : codes)
        letters.push_back(code >= kTariffBase && code <= kTariffPeak ? kLetters[code] : '-');
    return letters;
}

std::optional<HourCodes> CodesFromLetters(std::string_view letters) {
    if (letters.size() != kHoursPerDay) return std::nullopt;
    HourCodes codes{};
    for (std::size_t i = 0; i < letters.size(); ++i) {
        const char c = letters[i];
        if (c == 'B')
            codes[i] = kTariffBase;
        else if (c == 'I')
            codes[i] = kTariffIntermediate;
        else if (c == 'P')
            codes[i] = kTariffPeak;
        else
            return std::nullopt;
    }
    return codes;
}

TariffTable RegionSchedule(int region) {
    TariffTable table{};
    for (int t = 0; t < kDayTypes; ++t)
        EncodeDayType(table, t, *CodesFromLetters(kRegionHours[region][t]));
    return table;
}

const RegionDates& RegionSwitchDates(int region) {
    return kRegionDates[region];
}

std::string ReadDayTypeFrame(int dayType) {
    // The two '#' stand at position 7, after the seven characters ">dd1E15".
    std::string frame = ">dd1E15##cc\r";
    ByteToHex(dayType, 7, frame);
    return frame;
}

std::string WriteDayTypeFrame(int dayType, const TariffTable& table, int region) {
    std::string frame = ">dd2E15##001122334455rrcc\r";
    ByteToHex(dayType, 7, frame);
    // The placeholder pairs 00 to 55 start at 9, 11 and so on to 19, which puts the region at 21.
    for (int b = 0; b < kScheduleBytesPerDay; ++b)
        ByteToHex(table[kDayOffset(dayType) + static_cast<std::size_t>(b)],
                  9 + 2 * static_cast<std::size_t>(b), frame);
    ByteToHex(region & 0xFF, 21, frame);
    return frame;
}

std::optional<int> DecodeDayTypeReply(std::string_view reply, int dayType, TariffTable& table) {
    // Needs 15 characters: the leading one, six schedule bytes and the region byte. A reply that
    // fails here leaves the table unchanged.
    if (!ReplyHolds(reply, kReplyByte(kScheduleBytesPerDay) + 2)) return std::nullopt;
    for (int b = 0; b < kScheduleBytesPerDay; ++b)
        table[kDayOffset(dayType) + static_cast<std::size_t>(b)] =
            static_cast<std::uint8_t>(HexToByte(kReplyByte(b), reply));
    // The raw byte is returned; the caller gives 0xFF its meaning.
    return HexToByte(kReplyByte(kScheduleBytesPerDay), reply);
}

std::string WriteDstFrame(const DstDates& d) {
    // Lower-case placeholders are the summer switch, upper-case the winter one; each pair is two
    // characters wide, hence the steps of 2 from 7 to 17.
    std::string frame = ">dd2E05hhddmmHHDDMMcc\r";
    ByteToHex(d.summerHour, 7, frame);
    ByteToHex(d.summerDay, 9, frame);
    ByteToHex(d.summerMonth, 11, frame);
    ByteToHex(d.winterHour, 13, frame);
    ByteToHex(d.winterDay, 15, frame);
    ByteToHex(d.winterMonth, 17, frame);
    return frame;
}

std::optional<DstDates> DecodeDstReply(std::string_view reply) {
    // kReplyByte(6) is 13: the leading character and six bytes of two digits.
    if (!ReplyHolds(reply, kReplyByte(6))) return std::nullopt;
    return DstDates{HexToByte(1, reply), HexToByte(3, reply), HexToByte(5, reply),
                    HexToByte(7, reply), HexToByte(9, reply), HexToByte(11, reply)};
}

} // namespace kwatrix
