#pragma once
// Facts about the connected controller that features gate themselves on: dual
// core, kind of controller, fitted NVRAM, expanded remote points, the status bit
// banks and the range of the expanded points. A failed transaction gives the
// "false" (or 0) answer and changes no state.

#include <array>
#include <cstdint>
#include <optional>
#include <string>

// As a fresh program has them: ResetControllerFacts puts them back.
struct ControllerFactsState {
    int dualCoreActive = 0; // the connected controller runs two cores
    // Two banks of 256 one-byte flags: bank 0 at index 0, bank 1 at index 256.
    std::array<std::uint8_t, 512> statusBits{};

    bool operator==(const ControllerFactsState&) const = default;
};
inline ControllerFactsState g_controllerFacts;
inline int& g_dualCoreActive = g_controllerFacts.dualCoreActive;
inline std::array<std::uint8_t, 512>& g_statusBits = g_controllerFacts.statusBits;

inline void ResetControllerFacts() {
    g_controllerFacts = {};
}

// Reads the identity record; dual core when the model letter is "5" and the
// record says so. Sets g_dualCoreActive; a failed read leaves it as it was.
bool DetectDualCore();
// The same, telling a refused or failed read (empty) from the controller's answer:
// only an answer shows the second core absent.
std::optional<bool> CheckDualCore();

// The first data byte of an EEPROM system byte (table 0x6B); false when the read failed.
bool ReadEepromByte(int address, int& byte);

// The core digit of the identity record (reply character 38): '0' for one core,
// anything else for a second one. Empty when the read failed.
std::optional<char> ReadCoreDigit();

// Kind code 0..24 from the model letter of g_identityText, g_firmwareVersion and,
// from 2.76 on, g_identityRecord; identityReply is the accepted reply of the
// identity record read (table 0x73). flag gets the TQ30L mark (0 below 2.76).
int GetControllerKind(const std::string& identityReply, int& flag);

// EEPROM byte 44, bit 6: the 32 KB NVRAM is fitted. 0 on a failed read.
int Nvram32kFitted();
// The same, empty when the read was refused or failed.
std::optional<bool> CheckNvram32k();

// A check of a part the controller may lack, with the words a report names its
// outcome in: only the controller's answer shows the part absent; a check read
// that was refused or failed tells nothing, and is a failure of what needed it.
struct HardwareCheck {
    std::optional<bool> (*fitted)(); // empty: the read was refused or failed
    const char* lacking;
    const char* unread;
};
inline constexpr HardwareCheck kSecondCoreCheck = {
    CheckDualCore, "the controller has no working second core",
    "not read: the identity record, which tells whether the controller has a working second core"};
inline constexpr HardwareCheck kNvram32kCheck = {
    CheckNvram32k, "the controller has no 32K NVRAM",
    "not read: EEPROM byte 44, which tells whether the controller has the 32K NVRAM"};

// EEPROM byte 32120 holds "d": the expanded remote points are enabled.
bool ExpandedRemotesEnabled();

// From firmware 2.77, for RES_FLT or REMOTE on a dual-core or NVRAM controller:
// the range query of the expanded points. Returns the byte at reply offset 6 and
// puts the byte at offset 8 into `last`; 0 (and last 0) when not available.
int ReadRemoteRange(int type, int& last);

// Table 0x6F sub 1 (five bytes into bank 1) and sub 2 (eight bytes into bank 0).
// With openPort set the serial port is opened first and closed afterwards.
void ReadStatusBits1(int openPort);
void ReadStatusBits2(int openPort);

// Bank 1 takes positions up to 32 (flags 256 + position ..), bank 0 up to 56;
// bit 0 of the byte goes to the first flag. Other positions are ignored.
void UnpackStatusBits(int bank, int position, int byte);

// Increments the trailing decimal number of a name ("x9" becomes "x10"); names of
// 32 characters or more, and empty ones, stay as they are.
void IncrementNameNumber(std::string& name);

// --- wire formats ---

bool DecodeDualCore(const std::string& identityText, const std::string& identityReply);
int ControllerKindFromIdentity(const std::string& identityText, float firmwareVersion,
                               const std::string& identityRecord, const std::string& identityReply,
                               int& flag);
