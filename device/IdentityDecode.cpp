/*
 * Turns the hexadecimal text of accepted controller replies into model text, versions, counters,
 * names and clock values, and builds the clock-set frame for the opposite direction. HoldsIdentity
 * is meant to run first on an identify reply: the readers of days, supply and model code go
 * straight to fixed byte offsets without a length check of their own. Version handling has two
 * paths, one over the characters of the model text and one over the four digits of the
 * exact-version reply. No function keeps state between calls; the model name table is constant.
 */
#include "device/IdentityDecode.h"

#include <vector>

#include "link/Frame.h"
#include "link/Tables.h"

namespace {

// A position past the end reads as code 0, so the version functions accept a short text without
// indexing outside it. The cast makes codes above 0x7F negative whether or not the platform's char
// is signed.
int CharCode(std::string_view text, std::size_t index) {
    return index < text.size() ? static_cast<signed char>(text[index]) : 0;
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

} // namespace

bool HoldsIdentity(const std::string& reply) {
    // The length test has to come first: the loop indexes the reply directly, and model[7] below
    // relies on ModelText returning all eight characters.
    if (!ReplyHasBytes(reply, kIdentifyReplyBytes)) return false;
    for (std::size_t i = ReplyByteOffset(0); i < ReplyByteOffset(kIdentifyReplyBytes); ++i)
        if (!IsHexDigit(reply[i])) return false;
    const std::string model = ModelText(reply);
    return IsDigit(model[4]) && IsDigit(model[6]) && IsDigit(model[7]);
}

std::string ModelText(const std::string& reply) {
    std::string text;
    for (int i = 0; i < 8 && ReplyHasBytes(reply, i + 1); ++i)
        text += static_cast<char>(HexToByte(ReplyByteOffset(i), reply));
    return text;
}

float VersionFromModelText(std::string_view modelText) {
    // The codes are weighted 100, 10 and 1, so the surplus of '0' is removed once as 111 times
    // '0'. For "2.79" that is 5000 + 550 + 57 - 5328 = 279.
    const long double hundredths =
        100 * CharCode(modelText, 4) + 10 * CharCode(modelText, 6) + CharCode(modelText, 7) - 111 * '0';
    return static_cast<float>(hundredths / 100.0L);
}

// Integer twin of VersionFromModelText, for comparisons without rounding. It does not validate: an
// empty text gives -5328, so check the identity beforehand.
int ThreeDigitVersion(std::string_view modelText) {
    return 100 * (CharCode(modelText, 4) - '0') + 10 * (CharCode(modelText, 6) - '0') +
           (CharCode(modelText, 7) - '0');
}

std::optional<ExactVersion> ExactVersionDigits(const std::string& reply) {
    if (!ReplyHasBytes(reply, 4)) return std::nullopt;
    ExactVersion digits{};
    for (int i = 0; i < 4; ++i) {
        const std::size_t at = ReplyByteOffset(i); // an ASCII digit is written "30".."39"
        // Testing the second hex character as a decimal digit refuses "3A" to "3F", which are not
        // digits although they start with '3'.
        if (reply[at] != '3' || !IsDigit(reply[at + 1])) return std::nullopt;
        digits[static_cast<std::size_t>(i)] = reply[at + 1] - '0';
    }
    return digits;
}

int ExactVersionNumber(const ExactVersion& d) {
    return 1000 * d[0] + 100 * d[1] + 10 * d[2] + d[3];
}

std::optional<float> VersionFromExactReply(const std::string& reply) {
    const std::optional<ExactVersion> digits = ExactVersionDigits(reply);
    if (!digits) return std::nullopt;
    const long double thousandths = ExactVersionNumber(*digits);
    return static_cast<float>(thousandths / 1000.0L);
}

char HardwareMark(char hardware, bool gatewayDatabase) {
    if (hardware == '0' || hardware == '1' || hardware == '2') return hardware;
    if (gatewayDatabase && (hardware == '8' || hardware == '9')) return '1';
    return '?';
}

std::string IdentityTextFor(std::string modelText, char mark) {
    // Only a text that reaches the hardware character is changed; a shorter one keeps its
    // characters and still gets the mark appended.
    if (modelText.size() > 3) modelText[3] = '-';
    return modelText + ", Hw" + mark;
}

int DaysInService(const std::string& reply) {
    const int days = HexToWord(ReplyByteOffset(8), reply);
    return days == 0xFFFF ? 0 : days;
}

double SupplyVolts(const std::string& reply) {
    return HexToWord(ReplyByteOffset(10), reply) / 10.0;
}

int ModelCode(const std::string& reply) {
    // Byte 12 lies just past bytes 0..11, so a true HoldsIdentity does not vouch for this read.
    return HexToByte(ReplyByteOffset(12), reply);
}

const std::string& ControllerModelName(int kind) {
    // The position in this list is the kind code, and kEmulatorModelKind (20), kGatewayModelKind
    // (22) and kUnknownModelKind (25) point into it, so a name inserted in the middle shifts them.
    // Negative or too large kinds fall back to entry 25. The list is static, which keeps the
    // returned reference valid.
    static const std::vector<std::string> names = {"TQ8 ???",
                                                   "Helvane-HV-TQ30P",
                                                   "Helvane-HV-TQ30+DualCore",
                                                   "Helvane-HV-TQUSB",
                                                   "Helvane-HV-TQSF",
                                                   "TQ8-RETRO",
                                                   "Helvane-HV-TQCORE",
                                                   "Helvane-HV-TQSMS",
                                                   "Helvane-HV-TQHALF",
                                                   "Helvane-LC-TQ32R",
                                                   "TQ8 eco",
                                                   "TQ8-QHVAC",
                                                   "TQ8-eco-QHVAC",
                                                   "Helvane-HV-TQ30P-!DualCore",
                                                   "Helvane-HV-TQLEARN",
                                                   "Helvane-HV-TQ4AO",
                                                   "TQ8+TQNET-noFlash",
                                                   "TQ8-luc40",
                                                   "RZ",
                                                   "RZ-JIGT",
                                                   "TQ-Emulator",
                                                   "Helvane-HV-TQ30L",
                                                   "Helvane-NWK-GTW7",
                                                   "Helvane-HV-TQVAVAP",
                                                   "TQ8-VAR-MONO",
                                                   "Unknown-type"};
    return names[kind >= 0 && kind < static_cast<int>(names.size()) ? static_cast<std::size_t>(kind)
                                                                    : kUnknownModelKind];
}

std::string ControllerNameFromLabel(const std::string& reply) {
    std::string name;
    // At most 18 characters are taken; a name that fills them all has no zero byte and ends with
    // the loop.
    for (int i = 2; i < 20; ++i) {
        const char c = static_cast<char>(HexToByte(ReplyByteOffset(i), reply));
        if (c == '\0') break;
        name += c;
    }
    return name;
}

std::string ClockSetFrameFor(const LocalTime& t) {
    const int yy = t.year % 100; // the clock keeps two digits of the year
    ClockFields fields;
    // Two-digit years pivot at 81: 80 becomes 2080 and 81 becomes 1981, so only PC years 1981 to
    // 2080 come through unchanged.
    fields.year = yy < 81 ? 2000 + yy : 1900 + yy;
    fields.month = t.month;
    fields.day = t.day;
    // LocalTime counts the weekday from 0 and the clock from 1 = Sunday; ClockDateMatches applies
    // the same shift.
    fields.weekday = t.dayOfWeek + 1;
    fields.hour = t.hour;
    fields.minute = t.minute;
    fields.second = t.second;
    return SetClockFrame(fields);
}

ControllerClock DecodeClockReply(const std::string& reply) {
    // Offsets here are character positions in the reply: the year takes four hex digits from
    // position 1, and each later field takes two.
    ControllerClock c;
    c.year = HexToWord(1, reply);
    c.month = HexToByte(5, reply);
    if (c.month > 12) c.month = 0;
    c.day = HexToByte(7, reply);
    c.weekday = HexToByte(9, reply);
    c.hour = HexToByte(11, reply);
    c.minute = HexToByte(13, reply);
    return c;
}

bool ClockDateMatches(const ControllerClock& clock, const LocalTime& pc) {
    return clock.year == pc.year && clock.month == pc.month && clock.day == pc.day &&
           clock.weekday == pc.dayOfWeek + 1;
}
