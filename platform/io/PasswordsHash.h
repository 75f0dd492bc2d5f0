#pragma once
// Password hashing for the PC-side level passwords: SHA-256, HMAC-SHA-256 and
// PBKDF2-HMAC-SHA-256 (salted and iterated). Pure functions.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

using Sha256Digest = std::array<std::uint8_t, 32>;

Sha256Digest Sha256(std::string_view data);
Sha256Digest HmacSha256(std::string_view key, std::string_view data);
std::vector<std::uint8_t> Pbkdf2Sha256(std::string_view password, std::string_view salt, unsigned iterations,
                                       std::size_t length);

// Lower-case hexadecimal, and back (false for odd length or other characters).
std::string BytesToHex(const std::uint8_t* bytes, std::size_t count);
bool HexToBytes(std::string_view hex, std::vector<std::uint8_t>& bytes);

// Compares in a time that does not depend on where the bytes differ.
bool EqualInConstantTime(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b);
