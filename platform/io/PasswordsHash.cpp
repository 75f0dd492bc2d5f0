/*
 * Computes SHA-256 and builds HMAC and PBKDF2 on it, with hex conversion and a comparison for the
 * results. Pbkdf2Sha256 calls HmacSha256 repeatedly, and each of those runs two Sha256State
 * objects, an inner and an outer hash. A Sha256State serves one message: any number of Update
 * calls, then Finish once, since Finish pads and alters the state.
 */
#include "platform/io/PasswordsHash.h"

namespace {

// One constant per round, in order, fixed by the SHA-256 standard; changing one would make stored
// hashes stop matching.
constexpr std::uint32_t kRoundConstants[64] = {
    0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5,
    0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174,
    0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da,
    0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967,
    0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85,
    0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070,
    0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
    0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2,
};

// n must be 1 to 31, as a shift by 32 is undefined; the callers here use 2 to 25.
std::uint32_t Rotr(std::uint32_t x, int n) {
    return (x >> n) | (x << (32 - n));
}

// Between calls used_ stays below 64, because Compress runs as soon as the block is full and sets
// it back to 0. So there is always room for the first padding byte.
class Sha256State {
public:
    void Update(std::string_view data) {
        for (const char c : data) {
            block_[used_++] = static_cast<std::uint8_t>(c);
            if (used_ == 64) Compress();
        }
        // Counts message bits only; Finish writes its padding straight into block_, so padding
        // never enters the length.
        bits_ += 8 * static_cast<std::uint64_t>(data.size());
    }

    // Pads with 0x80, zeros and the 64-bit message length. For "abc" used_ goes from 3 to 4, zeros
    // fill up to 56, and the last eight bytes hold 24.
    Sha256Digest Finish() {
        const std::uint64_t bits = bits_;
        block_[used_++] = 0x80;
        // The length needs the last 8 bytes of a block. A 55-byte remainder gives used_ 56 and
        // still fits; 56 bytes give 57, so this block is zero-filled and the length goes into
        // another.
        if (used_ > 56) {
            while (used_ < 64)
                block_[used_++] = 0;
            Compress();
        }
        while (used_ < 56)
            block_[used_++] = 0;
        // Highest byte first, as the standard requires.
        for (int i = 7; i >= 0; --i)
            block_[used_++] = static_cast<std::uint8_t>(bits >> (8 * i));
        Compress();
        Sha256Digest digest;
        for (int i = 0; i < 8; ++i)
            for (int b = 0; b < 4; ++b)
                digest[static_cast<std::size_t>(4 * i + b)] =
                    static_cast<std::uint8_t>(h_[i] >> (24 - 8 * b));
        return digest;
    }

private:
    void Compress() {
        std::uint32_t w[64];
        // Each byte is widened to unsigned before shifting; as a promoted int, a byte of 0x80 or
        // more shifted by 24 would not fit.
        for (int i = 0; i < 16; ++i)
            w[i] = static_cast<std::uint32_t>(block_[4 * i]) << 24 |
                   static_cast<std::uint32_t>(block_[4 * i + 1]) << 16 |
                   static_cast<std::uint32_t>(block_[4 * i + 2]) << 8 | block_[4 * i + 3];
        // Extends 16 words to 64, each from four earlier ones: w[16] uses w[0], w[1], w[9] and
        // w[14]. Sums wrap modulo 2^32, which the algorithm relies on.
        for (int i = 16; i < 64; ++i) {
            const std::uint32_t s0 = Rotr(w[i - 15], 7) ^ Rotr(w[i - 15], 18) ^ (w[i - 15] >> 3);
            const std::uint32_t s1 = Rotr(w[i - 2], 17) ^ Rotr(w[i - 2], 19) ^ (w[i - 2] >> 10);
            w[i] = w[i - 16] + s0 + w[i - 7] + s1;
        }
        std::uint32_t a = h_[0], b = h_[1], c = h_[2], d = h_[3], e = h_[4], f = h_[5], g = h_[6], h = h_[7];
        for (int i = 0; i < 64; ++i) {
            const std::uint32_t t1 = h + (Rotr(e, 6) ^ Rotr(e, 11) ^ Rotr(e, 25)) + ((e & f) ^ (~e & g)) +
                                     kRoundConstants[i] + w[i];
            const std::uint32_t t2 = (Rotr(a, 2) ^ Rotr(a, 13) ^ Rotr(a, 22)) + ((a & b) ^ (a & c) ^ (b & c));
            // The order matters: each variable takes its neighbour's old value before that is
            // overwritten, and t1 and t2 were worked out from the old values.
            h = g;
            g = f;
            f = e;
            e = d + t1;
            d = c;
            c = b;
            b = a;
            a = t1 + t2;
        }
        // Adding to the previous state, not replacing it, chains each block to those before.
        h_[0] += a;
        h_[1] += b;
        h_[2] += c;
        h_[3] += d;
        h_[4] += e;
        h_[5] += f;
        h_[6] += g;
        h_[7] += h;
        used_ = 0;
    }

    std::uint32_t h_[8] = {0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a,
                           0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19};
    std::uint8_t block_[64] = {};
    std::size_t used_ = 0;
    std::uint64_t bits_ = 0;
};

// The view borrows the digest's bytes, so the digest must outlive it.
std::string_view AsText(const Sha256Digest& digest) {
    return {reinterpret_cast<const char*>(digest.data()), digest.size()};
}

} // namespace

Sha256Digest Sha256(std::string_view data) {
    Sha256State state;
    state.Update(data);
    return state.Finish();
}

// A key over 64 bytes is replaced by its 32-byte hash; a shorter one is filled up with zeros, and
// one of exactly 64 is used as it is.
Sha256Digest HmacSha256(std::string_view key, std::string_view data) {
    std::string block(64, '\0');
    if (key.size() > 64) {
        const Sha256Digest hashed = Sha256(key);
        std::copy(hashed.begin(), hashed.end(), block.begin());
    } else {
        std::copy(key.begin(), key.end(), block.begin());
    }
    std::string inner(64, '\0'), outer(64, '\0');
    for (std::size_t i = 0; i < 64; ++i) {
        inner[i] = static_cast<char>(block[i] ^ 0x36);
        outer[i] = static_cast<char>(block[i] ^ 0x5c);
    }
    Sha256State innerHash;
    innerHash.Update(inner);
    innerHash.Update(data);
    const Sha256Digest innerDigest = innerHash.Finish();
    Sha256State outerHash;
    outerHash.Update(outer);
    outerHash.Update(AsText(innerDigest));
    return outerHash.Finish();
}

// Output comes in 32-byte blocks numbered from 1: a length of 32 takes one block, 40 takes two and
// uses 8 bytes of the second. Each block costs the full iteration count.
std::vector<std::uint8_t> Pbkdf2Sha256(std::string_view password, std::string_view salt, unsigned iterations,
                                       std::size_t length) {
    std::vector<std::uint8_t> out;
    for (std::uint32_t block = 1; out.size() < length; ++block) {
        std::string first(salt);
        // Appends the block number to the salt, highest byte first: 0, 0, 0, 1 for the first
        // block.
        for (int shift = 24; shift >= 0; shift -= 8)
            first.push_back(static_cast<char>((block >> shift) & 0xFF));
        Sha256Digest u = HmacSha256(password, first);
        Sha256Digest t = u;
        // Starts at 1 because the HMAC above was the first iteration; a count of 1000 runs this
        // loop 999 times.
        for (unsigned i = 1; i < iterations; ++i) {
            u = HmacSha256(password, AsText(u));
            for (std::size_t k = 0; k < t.size(); ++k)
                t[k] ^= u[k];
        }
        for (std::size_t k = 0; k < t.size() && out.size() < length; ++k)
            out.push_back(t[k]);
    }
    return out;
}

std::string BytesToHex(const std::uint8_t* bytes, std::size_t count) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string hex;
    for (std::size_t i = 0; i < count; ++i) {
        // High half first, so 0x1f becomes "1f", the order HexToBytes reads.
        hex.push_back(kDigits[bytes[i] >> 4]);
        hex.push_back(kDigits[bytes[i] & 0xF]);
    }
    return hex;
}

// Takes either letter case. An odd length leaves bytes untouched, but a bad digit leaves those
// converted before it, so use the result only on true. Empty text gives true and no bytes.
bool HexToBytes(std::string_view hex, std::vector<std::uint8_t>& bytes) {
    const auto value = [](char c) {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    };
    if (hex.size() % 2 != 0) return false;
    bytes.clear();
    for (std::size_t i = 0; i < hex.size(); i += 2) {
        const int high = value(hex[i]);
        const int low = value(hex[i + 1]);
        if (high < 0 || low < 0) return false;
        bytes.push_back(static_cast<std::uint8_t>(high * 16 + low));
    }
    return true;
}

bool EqualInConstantTime(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b) {
    if (a.size() != b.size()) return false;
    std::uint8_t difference = 0;
    // Differences are gathered without leaving early, so the time taken does not tell where the
    // first unequal byte lies.
    for (std::size_t i = 0; i < a.size(); ++i)
        difference |= static_cast<std::uint8_t>(a[i] ^ b[i]);
    return difference == 0;
}
