/*
 * Checks incoming command frames, turns hex text into numbers and back, and builds the replies and
 * data records of a simulated device. A frame passes through CheckFrame; a refused one gets its
 * answer from RefusedFrameReply, while an accepted one yields its body with address and checksum
 * removed. Record builders chain HexText calls, so the order of the calls is the layout on the
 * wire, and MakeReply puts the finished data between the leading letter and the checksum. The
 * functions share no state.
 */
#include "sim/SimRecords.h"

#include <cstdio>
#include <cstring>

#include "link/Frame.h"

namespace {

bool IsPrintable(char c) {
    return static_cast<unsigned char>(c) >= 0x20 && static_cast<unsigned char>(c) < 0x7F;
}

// Callers test the character with IsHexDigit first, as nothing is rejected here; letters count
// from uppercase 'A', so 'F' gives 15.
int DigitValue(char c) {
    return c <= '9' ? c - '0' : c - 'A' + 10;
}

} // namespace

FrameCheck CheckFrame(std::string_view frame, int ownAddress) {
    FrameCheck check;
    if (frame.size() > kSimMaxFrame) {
        check.verdict = FrameVerdict::Overlong;
        return check;
    }
    // ">" + address + at least one command character + checksum + CR.
    if (frame.size() < 7 || frame.front() != '>' || frame.back() != '\r') return check;
    // The final CR is cut off because it would fail the printable test below.
    const std::string_view text = frame.substr(0, frame.size() - 1);
    for (std::size_t i = 1; i < text.size(); ++i)
        if (!IsPrintable(text[i])) return check;
    if (!IsHexDigit(text[1]) || !IsHexDigit(text[2])) return check;
    const std::size_t length = frame.size();
    if (!IsHexDigit(frame[length - 3]) || !IsHexDigit(frame[length - 2])) return check;

    check.address = DigitValue(text[1]) * 16 + DigitValue(text[2]);
    // The address is compared before the checksum, so a damaged frame for another address is still
    // NotForUs and stays unanswered. 255 is accepted whatever the own address is.
    if (check.address != ownAddress && check.address != 255) {
        check.verdict = FrameVerdict::NotForUs;
        return check;
    }
    const unsigned given =
        static_cast<unsigned>(DigitValue(frame[length - 3]) * 16 + DigitValue(frame[length - 2]));
    if (FrameChecksumOf(frame) != given) {
        check.verdict = FrameVerdict::BadChecksum;
        return check;
    }
    // Five characters go: '>', two address digits and two checksum digits. The shortest frame of 7
    // leaves a text of 6 and a body of 1.
    check.body = std::string(text.substr(3, text.size() - 5));
    check.verdict = FrameVerdict::Ok;
    return check;
}

// An empty string means stay silent, whereas nullopt means the frame was accepted and the caller
// has to produce the reply itself.
std::optional<std::string> RefusedFrameReply(FrameVerdict verdict) {
    switch (verdict) {
    case FrameVerdict::NotForUs:
        return std::string();
    case FrameVerdict::BadForm:
        return std::string(sim_reply::kBadForm);
    case FrameVerdict::Overlong:
        return std::string(sim_reply::kOverlong);
    case FrameVerdict::BadChecksum:
        return std::string(sim_reply::kChecksum);
    case FrameVerdict::Ok:
        break;
    }
    return std::nullopt;
}

// Empty input succeeds with no bytes. On a bad digit the result is false, but out keeps the pairs
// decoded before it.
bool ParseHexBytes(std::string_view hex, std::vector<std::uint8_t>& out) {
    out.clear();
    if (hex.size() % 2 != 0) return false;
    for (std::size_t i = 0; i < hex.size(); i += 2) {
        if (!IsHexDigit(hex[i]) || !IsHexDigit(hex[i + 1])) return false;
        out.push_back(static_cast<std::uint8_t>(DigitValue(hex[i]) * 16 + DigitValue(hex[i + 1])));
    }
    return true;
}

bool ParseHexNumber(std::string_view hex, int& value) {
    // Eight digits fill 32 bits, so a larger number is refused before it can overflow; value is
    // left untouched on failure.
    if (hex.empty() || hex.size() > 8) return false;
    unsigned long v = 0;
    for (char c : hex) {
        if (!IsHexDigit(c)) return false;
        v = v * 16 + static_cast<unsigned long>(DigitValue(c));
    }
    value = static_cast<int>(v);
    return true;
}

HexText& HexText::Byte(int value) {
    char digits[4];
    // The mask keeps the low eight bits, so the output is two digits even for negative input: -1
    // gives FF and 256 gives 00.
    std::snprintf(digits, sizeof digits, "%02X", static_cast<unsigned>(value) & 0xFFu);
    text_ += digits;
    return *this;
}

HexText& HexText::Word(int value) {
    char digits[8];
    std::snprintf(digits, sizeof digits, "%04X", static_cast<unsigned>(value) & 0xFFFFu);
    text_ += digits;
    return *this;
}

HexText& HexText::Float(float value) {
    std::uint32_t bits;
    // Copies the bit pattern rather than converting the number, so 1.0f is written as 3F800000.
    std::memcpy(&bits, &value, sizeof bits);
    char digits[12];
    std::snprintf(digits, sizeof digits, "%08X", static_cast<unsigned>(bits));
    text_ += digits;
    return *this;
}

HexText& HexText::Bytes(const std::vector<std::uint8_t>& bytes) {
    for (std::uint8_t b : bytes)
        Byte(b);
    return *this;
}

// Each character becomes two hex digits, 'A' turning into 41; Raw appends text unencoded.
HexText& HexText::Chars(std::string_view text) {
    for (char c : text)
        Byte(static_cast<unsigned char>(c));
    return *this;
}

HexText& HexText::Raw(std::string_view text) {
    text_ += text;
    return *this;
}

std::string MakeReply(std::string_view data) {
    if (data.empty()) return std::string(sim_reply::kAck);
    std::string reply = "A";
    reply += data;
    // The two letters hold the place of the checksum, so that it is computed over a reply of final
    // length and then written over them.
    reply += "cc\r";
    char digits[4];
    std::snprintf(digits, sizeof digits, "%02X", FrameChecksumOf(reply));
    reply[reply.size() - 3] = digits[0];
    reply[reply.size() - 2] = digits[1];
    return reply;
}

std::string IdentityModelText(const IdentityFields& fields) {
    std::string model = fields.model;
    model.resize(3, ' ');
    char version[16];
    // Firmware counts in thousandths and the last digit is dropped: 2800 becomes 280 and prints as
    // 2.80.
    const int hundredths = (fields.firmware / 10) % 1000;
    std::snprintf(version, sizeof version, "%d.%02d", (hundredths / 100) % 10, hundredths % 100);
    return model + fields.hardware + version;
}

std::string IdentifyData(const IdentityFields& fields) {
    HexText data;
    data.Chars(IdentityModelText(fields))
        .Word(fields.daysInService)
        .Word(fields.supplyTenths)
        .Byte(fields.modelCode)
        .Byte(fields.identityFlags)
        .Word(0); // reserved: the PC keeps the rest of the record without reading it
    return data.Text();
}

std::string StatusRecordData(const StatusFields& fields) {
    // The two flags and three expander states are single characters, not hex pairs, so the fields
    // after them start at an odd offset, 41.
    HexText data;
    data.Float(fields.coreSupply)
        .Float(fields.bandGap)
        .Word(fields.loopsPerSecond)
        .Word(fields.cycleMs)
        .Word(fields.cycleMaxMs)
        .Word(fields.plcCyclesPerSecond)
        .Word(fields.plcInstructionsPerSecond)
        .Raw(fields.plcRunning ? "1" : "0")
        .Raw(fields.dualCore ? "1" : "0")
        .Raw(std::string_view(fields.expanderStates, 3))
        .Byte(fields.identityChar)
        .Byte(fields.stackDepth);
    return data.Text();
}

std::string FirmwareRecordData(int firmware) {
    char digits[8];
    std::snprintf(digits, sizeof digits, "%04d", firmware % 10000);
    return HexText().Chars(digits).Text();
}

std::string ClockData(const LocalTime& time) {
    return HexText()
        .Word(time.year)
        .Byte(time.month)
        .Byte(time.day)
        .Byte(time.dayOfWeek + 1)
        .Byte(time.hour)
        .Byte(time.minute)
        .Byte(time.second)
        .Text();
}

// Takes the 16 digits ClockData produces, with the year high byte first: 07E8 is 7 * 256 + 232 =
// 2024. The caller's time changes only once every field has passed its range check.
bool ParseClockData(std::string_view hex, LocalTime& time) {
    std::vector<std::uint8_t> b;
    if (hex.size() != 16 || !ParseHexBytes(hex, b)) return false;
    LocalTime t;
    t.year = b[0] * 256 + b[1];
    t.month = b[2];
    t.day = b[3];
    t.dayOfWeek = b[4] - 1;
    t.hour = b[5];
    t.minute = b[6];
    t.second = b[7];
    if (t.month < 1 || t.month > 12 || t.day < 1 || t.day > 31 || t.dayOfWeek < 0 || t.dayOfWeek > 6 ||
        t.hour > 23 || t.minute > 59 || t.second > 59)
        return false;
    time = t;
    return true;
}

int ParseFirmwareText(std::string_view text) {
    // d.dd or d.ddd
    if (text.size() != 4 && text.size() != 5) return -1;
    if (text[1] != '.') return -1;
    int value = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (i == 1) continue;
        if (text[i] < '0' || text[i] > '9') return -1;
        value = value * 10 + (text[i] - '0');
    }
    // Both forms end up in thousandths: "2.80" reads as 280 and is scaled to 2800, while "2.805"
    // is 2805 already.
    return text.size() == 4 ? value * 10 : value;
}
