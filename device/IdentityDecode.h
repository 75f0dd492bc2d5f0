#pragma once
// The identify reply (">aa09cc\r") and the records read with it, decoded. Pure
// functions: the connect routine and the firmware gate glue them to SendAndWait.
//
// Identify reply data bytes: 0..7 the model text (model, hardware character,
// version "x.yy"), 8..9 days in service, 10..11 supply in tenths of a volt,
// 12 the model code (5: RZ).

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "platform/io/Clock.h"

// Whether an accepted identify reply holds the identity that is read from it: data
// bytes 0..11 (model text, days in service, supply) as hexadecimal digit pairs, and
// the model text's version characters 4, 6 and 7 as decimal digits. A bare "A", a
// cut reply or another frame's reply identifies nothing.
bool HoldsIdentity(const std::string& reply);

// The eight characters of the model text; shorter when the reply is short.
std::string ModelText(const std::string& reply);

// The firmware version x.yy of a model text: characters 4, 6 and 7 taken as digits
// (their codes less that of '0', whatever they hold), divided in extended
// precision and kept as a single-precision number, so 2.79 compares equal to 2.79f.
float VersionFromModelText(std::string_view modelText);
// The same version as a three-digit number: 2.79 is 279.
int ThreeDigitVersion(std::string_view modelText);
// The exact version of table 0x77: four ASCII digits, 2791 reads 2.791; nothing
// when the reply does not hold the four digits.
using ExactVersion = std::array<int, 4>;
std::optional<ExactVersion> ExactVersionDigits(const std::string& reply);
int ExactVersionNumber(const ExactVersion& digits); // 2791
std::optional<float> VersionFromExactReply(const std::string& reply);

// The hardware mark of an identity text: the hardware character when it is 0, 1
// or 2; 1 for 8 or 9 when the gateway's own database answered; otherwise "?".
char HardwareMark(char hardware, bool gatewayDatabase);
// "TQ8-2.79, Hw1": the model text with "-" for its hardware character.
std::string IdentityTextFor(std::string modelText, char mark);

int DaysInService(const std::string& reply); // 0xFFFF reads as 0
double SupplyVolts(const std::string& reply);
int ModelCode(const std::string& reply);

// The controller models by kind code (GetControllerKind); 25 stands for a type without a name.
const std::string& ControllerModelName(int kind);
inline constexpr int kUnknownModelKind = 25;
inline constexpr int kGatewayModelKind = 22;
inline constexpr int kEmulatorModelKind = 20;

// The controller's name: data bytes 2..19 of the label-199 record, up to a zero byte.
std::string ControllerNameFromLabel(const std::string& reply);

// The clock-set frame (">nn00yyyymmddwwhhmmsscc\r") for a local time.
std::string ClockSetFrameFor(const LocalTime& time);

// The controller's clock as the clock read answered it (table 0x6F sub 7).
struct ControllerClock {
    int year = 0;
    int month = 0; // a month above 12 counts as 0
    int day = 0;
    int weekday = 0; // 1 = Sunday
    int hour = 0;
    int minute = 0;
};
ControllerClock DecodeClockReply(const std::string& reply);
// Year, month, day and weekday equal the PC's; the time of day is not compared.
bool ClockDateMatches(const ControllerClock& clock, const LocalTime& pc);
