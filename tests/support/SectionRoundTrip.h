#pragma once
// The property every section file keeps, one record at a time. For the sections
// still on their dialogs' own codecs: from the bytes a controller holds, what the
// section's save writes is either named by the save as a record the file cannot
// carry (the save fails and keeps the previous file), or its restore takes it and
// writes back the same bytes. Each codec composes the
// section's own pure steps (the decode of the read, the save's lines and their
// refusal, the restore's reading of the lines and the frames it writes), so that
// a table of edge bytes and the fuzz target test the code the dialogs run.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "device/SectionCodec.h"

using Bytes = std::vector<std::uint8_t>;

struct RoundTrip {
    std::string refusal;          // what the save names; "" when it writes the record
    Bytes held;                   // the property's bytes as the controller holds them
    std::optional<Bytes> written; // what the restore writes back; nullopt: it refuses the lines
    std::vector<std::string> lines; // what the save writes

    bool Exact() const { return written && *written == held; }
    // Refused exactly when the bytes would not come back.
    bool Holds() const { return refusal.empty() == Exact(); }
};

// The sections whose dialogs keep a file loop of their own (their codecs move into
// the product one at a time: see device/SectionCodec.h).
struct PendingCodec {
    const char* name;
    std::size_t recordBytes;
    // A record that comes back as it is, and per byte the values worth trying
    // besides 0x00 and 0xFF (the ends of its range and one past them).
    Bytes base;
    std::vector<Bytes> edges;
    RoundTrip (*trip)(std::span<const std::uint8_t> record);
    // The round trip through the file: a line with a line break carries nothing.
    RoundTrip Trip(std::span<const std::uint8_t> record) const;
};

std::span<const PendingCodec> PendingCodecs();

// The records worth trying: all 0x00, all 0xFF, and the base with each byte in
// turn set to 0x00, 0xFF and each of its edges.
std::vector<Bytes> EdgeRecords(const Bytes& base, const std::vector<Bytes>& edges);
std::vector<Bytes> EdgeRecords(const PendingCodec& codec);

// One line per record that breaks the property, for a test's message.
std::string Describe(const PendingCodec& codec, std::span<const std::uint8_t> record, const RoundTrip& trip);

// The product's own codecs, every one the project save's table names, each with
// its edge bytes (a record in use that comes back as it is, and per byte the
// values worth trying besides 0x00 and 0xFF); a codec without them has an empty
// base.
struct ProductCodec {
    const SectionCodec* codec;
    Bytes base;
    std::vector<Bytes> edges;
};
std::vector<ProductCodec> ProductCodecs();

// The promise of a section file for one record, "" when it holds: every line a
// save writes its restore takes; a record in use comes back byte for byte or the
// save names it; an unused slot comes back as an unused slot that saves as the
// same lines.
std::string ProductTripFault(const SectionCodec& codec, int index, std::span<const std::uint8_t> record);
