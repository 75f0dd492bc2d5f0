#pragma once
// Wire format of the simulated controller: frame checking, reply building and the
// record layouts it answers with. Pure functions; the model (Controller) only glues
// them to its state.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/io/Clock.h"

// "N" replies of the device. The PC treats N05, N10, N11 and N12 as final (no
// retry), N00 as a request to resynchronise and any other code as worth a retry, so
// transient faults (checksum, garbled frame) use retryable codes and refusals of a
// well-formed request use final ones.
namespace sim_reply {
inline constexpr std::string_view kPowerUp = "N00\r";        // fault injection default
inline constexpr std::string_view kUnknownCommand = "N01\r"; // command not in the vocabulary
inline constexpr std::string_view kChecksum = "N02\r";       // checksum digits do not match
inline constexpr std::string_view kOverlong = "N03\r";       // longer than 250 characters
inline constexpr std::string_view kBadForm = "N04\r";    // no ">", no final CR, non-printable or non-hex text
inline constexpr std::string_view kBadData = "N05\r";    // known command, data of the wrong length or kind
inline constexpr std::string_view kOutOfRange = "N10\r"; // index or address outside the object or table
inline constexpr std::string_view kNotAccepted = "N12\r"; // well formed, but this device does not take it
inline constexpr std::string_view kAccessLevel = "NEE\r"; // the current access level is too low
inline constexpr std::string_view kAck = "A\r";
} // namespace sim_reply

inline constexpr std::size_t kSimMaxFrame = 250; // characters of a frame, its CR included

enum class FrameVerdict {
    Ok,
    NotForUs,   // another bus address: the device stays silent
    BadForm,    // N04
    Overlong,   // N03
    BadChecksum // N02
};

struct FrameCheck {
    FrameVerdict verdict = FrameVerdict::BadForm;
    int address = -1;
    std::string body; // command and data, between the address and the checksum
};

// A device answers its own address and 255 (the directly attached device); frames
// for other addresses belong to other devices on the bus.
FrameCheck CheckFrame(std::string_view frame, int ownAddress);

// What a device answers a frame the check did not pass: nothing to another
// device's frame, else the verdict's "N" reply; nullopt for a good frame.
std::optional<std::string> RefusedFrameReply(FrameVerdict verdict);

// Uppercase hexadecimal pairs only; false for odd length or any other character.
bool ParseHexBytes(std::string_view hex, std::vector<std::uint8_t>& out);
bool ParseHexNumber(std::string_view hex, int& value); // 1..8 uppercase digits

// Appends upper-case hexadecimal fields, most significant byte first.
class HexText {
public:
    HexText& Byte(int value);
    HexText& Word(int value);
    HexText& Float(float value);
    HexText& Bytes(const std::vector<std::uint8_t>& bytes);
    HexText& Chars(std::string_view text); // each character as one byte
    HexText& Raw(std::string_view text);   // plain characters, as some records carry them
    const std::string& Text() const { return text_; }

private:
    std::string text_;
};

// "A" + data + checksum + CR, or the bare acknowledgement "A\r" for no data.
std::string MakeReply(std::string_view data);

// Identify reply (">aa09"): model text, days in service, supply voltage, model code.
struct IdentityFields {
    std::string model = "TQ5"; // three characters; the third is the model letter
    char hardware = '1';
    int firmware = 2790; // thousandths of a version
    int daysInService = 0;
    int supplyTenths = 240; // tenths of a volt
    int modelCode = 0;      // 5 marks the RZ model
    int identityFlags = 0;  // data byte 13; a high digit of 1 marks the TQ30L
};
std::string IdentityModelText(const IdentityFields& fields); // 8 characters, e.g. "TQ512.79"
std::string IdentifyData(const IdentityFields& fields);

// Status record of table 0x73 (sub 0, address 0): two floats and five words in hex,
// then plain characters (37 PLC running, 38 dual core, 39..41 expander states), then
// the identity character and the stack depth as hex bytes.
struct StatusFields {
    float coreSupply = 4060.0f; // ~3.30 V after the PC's scaling
    float bandGap = 1500.0f;    // ~1.20 V
    int loopsPerSecond = 1850;
    int cycleMs = 5;
    int cycleMaxMs = 12;
    int plcCyclesPerSecond = 200;
    int plcInstructionsPerSecond = 9000;
    bool plcRunning = true;
    bool dualCore = false;
    char expanderStates[3] = {'1', '1', '1'};
    int identityChar = '5';
    int stackDepth = 9;
};
std::string StatusRecordData(const StatusFields& fields);

// Exact firmware of table 0x77: four ASCII digits, 2.791 is "2791".
std::string FirmwareRecordData(int firmware);

// Clock: year word, month, day, weekday (1 = Sunday), hour, minute, second; the same
// order in the set-clock frame data and in the clock record of table 0x6F sub 7.
std::string ClockData(const LocalTime& time);
bool ParseClockData(std::string_view hex, LocalTime& time);

// Firmware given as "2.79" or "2.791" to thousandths; -1 when malformed.
int ParseFirmwareText(std::string_view text);
