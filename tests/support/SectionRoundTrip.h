#pragma once
// The property every section file keeps, one record at a time: from the bytes a
// controller holds, what the section's save writes is either named by the save as
// a record the file cannot carry (the save fails and keeps the previous file), or
// its restore takes it and writes back the same bytes. Each codec composes the
// section's own pure steps (the decode of the read, the save's lines and their
// refusal, the restore's reading of the lines and the frames it writes), so that
// a table of edge bytes and the fuzz target test the code the dialogs run.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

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

struct SectionCodec {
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

std::span<const SectionCodec> SectionCodecs();

// The records of a codec worth trying: all 0x00, all 0xFF, and the base with each
// byte in turn set to 0x00, 0xFF and each of its edges.
std::vector<Bytes> EdgeRecords(const SectionCodec& codec);

// One line per record that breaks the property, for a test's message.
std::string Describe(const SectionCodec& codec, std::span<const std::uint8_t> record, const RoundTrip& trip);
