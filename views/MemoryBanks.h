#pragma once
// The controller's memory banks as the memory programmer sees them: where each
// is read and written, its size and paging, its signature, its description, and
// the installed-memory byte built from what was found. Pure functions.

#include <cstdint>
#include <span>
#include <string>

// The banks of the bank radio group.
inline constexpr int kBankBase32k = 0; // table 0x6B
inline constexpr int kBank1A = 1;      // table 0x71, sub-byte = bank
inline constexpr int kBank1B = 2;
inline constexpr int kBank2A = 3;
inline constexpr int kBank2B = 4;
inline constexpr int kBank8k = 5;
inline constexpr int kBankBase64k = 6; // table 0x71, sub-byte 0
inline constexpr int kMemoryBanks = 7;
inline constexpr int kPageBytes = 64;
inline constexpr int kReadBytes = 16; // one read answers sixteen bytes

// What was found: the installed flags and the two that change the banks' sizes.
struct FittedMemories {
    bool base = true;
    bool base64k = false;
    bool bank1A = false;
    bool bank1B = false;
    bool bank2A = false;
    bool bank2B = false;
    bool nvram32k = false;
    bool nvram8k = false;
};

int BankSubByte(int bank);
// Where paging wraps: 32768 for the base, 8192 for the 8 KB NVRAM, else 65536, or
// 32768 while the 32 KB NVRAM is fitted on a 32 KB base.
int BankSize(int bank, const FittedMemories& fitted);
int PageBack(int pageStart, int step, int bank, const FittedMemories& fitted);
int PageForward(int pageStart, int step, int bank, const FittedMemories& fitted);
// ">>" on the byte address: the base always steps (its reads refuse past 32767),
// the other banks stop at their last address.
unsigned NextByteAddress(unsigned address, int bank, const FittedMemories& fitted);

std::string BankReadFrame(int bank, int address);
std::string BankByteWriteFrame(int bank, int address, int value);
// Sixteen copies of a byte (or sixteen bytes) at an address of the base, through table 0x71.
std::string BaseBlockWriteFrame(int address, std::span<const std::uint8_t> bytes);
// A counted two-byte write of a signature.
std::string SignatureWriteFrame(int sub, int address, std::uint8_t first, std::uint8_t second);

// "Serial EEPROM base 32 KB in %s..." and the others, filled with the page's range.
std::string BankDescription(int bank, int pageStart, bool gatewayDatabase, bool nvram32k);

// EEPROM byte 44 from the flags.
int InstalledMemoryByte(const FittedMemories& fitted);

// Bytes 60..85: the controller's access passwords and settings.
inline constexpr int kAccessBytesFirst = 60;
inline constexpr int kAccessBytesLast = 85;
// Whether a byte of the bank is one of them (the base EEPROM, either form).
bool IsAccessByte(int bank, int address);
