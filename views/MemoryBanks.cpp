/*
 * Builds the link frames, paging arithmetic and texts for the controller's memory banks, keyed by
 * a bank number and the flags of what is fitted. The 32 KB base is read and written with the
 * EEPROM frames, while other banks go through the ExtMemory frames with the sub-byte from
 * BankSubByte. Both paging functions take their wrap point from BankSize, and so does the address
 * stepper for its stop, so a change there moves them together. Nothing here keeps state.
 */
#include "views/MemoryBanks.h"

#include "link/Tables.h"
#include "platform/io/TextFile.h"

namespace {

constexpr int kSize32k = 32768;
constexpr int kSize64k = 65536;
constexpr int kSize8k = 8192;

} // namespace

// The 64 KB base is number 6 in the radio group but 0 on the link; numbers 1 to 5 go out
// unchanged.
int BankSubByte(int bank) {
    return bank == kBankBase64k ? 0 : bank;
}

int BankSize(int bank, const FittedMemories& fitted) {
    if (bank == kBankBase32k) return kSize32k;
    if (bank == kBank8k) return kSize8k;
    // base64k wins: with both flags set the size stays 65536, and only a 32 KB base with the 32 KB
    // NVRAM gives 32768.
    return fitted.nvram32k && !fitted.base64k ? kSize32k : kSize64k;
}

int PageBack(int pageStart, int step, int bank, const FittedMemories& fitted) {
    // Wraps to the bank's last page: in the 8 KB bank with step 64, start 0 gives 8192 - 64 =
    // 8128.
    if (pageStart < step) return BankSize(bank, fitted) - step;
    return pageStart - step;
}

int PageForward(int pageStart, int step, int bank, const FittedMemories& fitted) {
    const int next = pageStart + step;
    return next >= BankSize(bank, fitted) ? 0 : next;
}

unsigned NextByteAddress(unsigned address, int bank, const FittedMemories& fitted) {
    if (bank == kBankBase32k) return address + 1;
    const unsigned last = static_cast<unsigned>(BankSize(bank, fitted)) - 1;
    // The >= also pulls back an address already past the end, such as 9000 to 8191 in the 8 KB
    // bank.
    return address >= last ? last : address + 1;
}

std::string BankReadFrame(int bank, int address) {
    if (bank == kBankBase32k) return EepromReadFrame(address);
    return TableReadFrame(kTableExtMemory, BankSubByte(bank), address);
}

std::string BankByteWriteFrame(int bank, int address, int value) {
    if (bank == kBankBase32k) return EepromWriteFrame(address, value);
    const std::uint8_t byte = static_cast<std::uint8_t>(value);
    return ExtMemoryWriteFrame(BankSubByte(bank), address, std::span<const std::uint8_t>(&byte, 1));
}

std::string BaseBlockWriteFrame(int address, std::span<const std::uint8_t> bytes) {
    return ExtMemoryWriteFrame(kBankSystem, address, bytes);
}

std::string SignatureWriteFrame(int sub, int address, std::uint8_t first, std::uint8_t second) {
    const std::uint8_t bytes[2] = {first, second};
    return ExtMemoryWriteFrame(sub, address, bytes);
}

std::string BankDescription(int bank, int pageStart, bool gatewayDatabase, bool nvram32k) {
    const unsigned first = static_cast<unsigned>(pageStart);
    const unsigned last = first + kPageBytes - 1;
    const char* format = nullptr;
    // Each case that breaks has set format and the default returns, so the final call never gets a
    // null format. Page start 64 gives 0x0040 - 0x007F and (64 - 127).
    switch (bank) {
    case kBankBase32k:
        return Format("Serial EEPROM base 32 KB in %s\n0x%04X - 0x%04X\n(%u - %u) decimal",
                      gatewayDatabase ? "GTW7" : "TQ8", first, last, first, last);
    case kBank1A:
        format = "128K EEPROM lower 64K_ID1 in eXPansion 1A\n0x%04X - 0x%04X\n(%u - %u) decimal";
        break;
    case kBank1B:
        format = "128K EEPROM upper 64K_ID2 in eXPansion 1B\n0x%04X - 0x%04X\n(%u - %u) decimal";
        break;
    case kBank2A:
        format = "128K EEPROM lower 64K_ID3 in eXPansion 2A\n0x%04X - 0x%04X\n(%u - %u) decimal";
        break;
    case kBank2B:
        format = nvram32k ? "32K NVRAM  in eXPansion 2B\n0x%04X - 0x%04X\n(%u - %u) decimal"
                          : "128K EEPROM upper 64K_ID4 in eXPansion 2B\n0x%04X - 0x%04X\n(%u - %u) decimal";
        break;
    case kBank8k:
        format = "8K NVRAM in QHVAC\n0x%04X - 0x%04X\n(%u - %u) decimal";
        break;
    case kBankBase64k:
        format = "Serial EEPROM base 64 KB in TQ8\n0x%04X - 0x%04X\n(%u - %u) decimal";
        break;
    default:
        return "Uknown EEPROM configuration.";
    }
    return Format(format, first, last, first, last);
}

int InstalledMemoryByte(const FittedMemories& f) {
    int byte = kMemBase;
    if (f.base64k) byte |= kMemBase64k;
    if (f.bank1A) byte |= kMemBank1A;
    if (f.bank1B) byte |= kMemBank1B;
    if (f.bank2A) byte |= kMemBank2A;
    if (f.bank2B) byte |= kMemBank2B;
    if (f.nvram32k) byte |= kMemNvram32k;
    if (f.nvram8k) byte |= kMemNvram8k;
    return byte;
}

bool IsAccessByte(int bank, int address) {
    return (bank == kBankBase32k || bank == kBankBase64k) && address >= kAccessBytesFirst &&
           address <= kAccessBytesLast;
}
