#pragma once
// The property every section file keeps, one record at a time, over the
// product's own codecs as the project save's table names them: a table of edge
// bytes per section, which the property tests and the fuzz target run.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "device/SectionCodec.h"

using Bytes = std::vector<std::uint8_t>;

// The records worth trying: all 0x00, all 0xFF, and the base with each byte in
// turn set to 0x00, 0xFF and each of its edges.
std::vector<Bytes> EdgeRecords(const Bytes& base, const std::vector<Bytes>& edges);

// The product's own codecs, every one the project save's table names, each with
// its edge bytes (a record in use that comes back as it is, and per byte the
// values worth trying besides 0x00 and 0xFF); a codec without them has an empty
// base.
struct ProductCodec {
    const SectionCodec* codec;
    Bytes base;
    std::vector<Bytes> edges;
    Bytes head; // of a file whose form writes one (the gateway's ranges): room for every record
};
std::vector<ProductCodec> ProductCodecs();

// The promise of a section file for one record, "" when it holds: every line a
// save writes its restore takes; a record in use comes back byte for byte or the
// save names it (one its restore passes over, by the record's name too); an
// unused slot comes back as an unused slot that saves as the same lines.
std::string ProductTripFault(const SectionCodec& codec, int index, std::span<const std::uint8_t> record);
