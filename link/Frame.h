#pragma once
// Frame grammar of the device protocol: ">" address command data checksum CR.
// Pure text functions; the only state read is g_busAddress.

#include <cstdint>
#include <string>
#include <string_view>

#include "state/BusAddress.h"

inline constexpr std::size_t kMaxFrameLength = 250; // characters before the terminator
inline constexpr std::size_t kFrameBufferSize = 256;

enum ReplyCheck : int {
    kReplyAccepted = 0,
    kReplyNegative = 1,   // "N" + code
    kReplyMalformed = 2,
    kReplyBadChecksum = 3,
};

// Puts g_busAddress (when not 0) and the checksum into a finished template.
// Returns 0, or 7 when the frame is longer than 250 characters (or too short to
// hold a checksum); the address has then already been written.
int SetFrameChecksum(std::string& frame);

// Classifies a reply and normalises it in place: a leading 0xFF is dropped,
// anything after the first CR is cut, a lone "A" becomes "A\r".
int CheckReply(std::string& reply);

// Readers. A character outside the text reads as NUL: no reader ever fails, and a
// damaged reply yields garbage values rather than an out-of-range access.
int HexDigitValue(char c);
int HexToByte(std::size_t offset, std::string_view text);
int HexToWord(std::size_t offset, std::string_view text);
float HexToFloat(std::size_t offset, std::string_view text);
unsigned HexToUInt(std::string_view text);

// Writers overwrite characters inside an existing template and never add or remove
// characters: a field that would not fit inside the text is not written.
void ByteToHex(int value, std::size_t offset, std::string& buffer);
void WordToHex(int value, std::size_t offset, std::string& buffer);  // only at offset <= 248
void FloatToHex(float value, std::size_t offset, std::string& buffer); // only at offset <= 246
void PutHexByte(int value, std::size_t offset, std::string& buffer);
void PutHexWord(int value, std::size_t offset, std::string& buffer);   // offset 0..255

// Sum of the character codes from position 1 to length-4, modulo 256.
unsigned FrameChecksumOf(std::string_view text);
