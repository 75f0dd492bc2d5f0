// The record codecs of the section files, from any controller state: the first
// byte picks the section, the rest are the bytes its read gives. For the sections
// on their dialogs' own codecs, the save names the record as one the file cannot
// carry exactly when what its restore would write back is not those bytes. For
// the product's codecs, the promise of the file holds for the record, and a whole
// file saved around it is taken back by the restore's reader record for record.
#include <cstddef>
#include <cstdint>

#include "tests/fuzz/FuzzInput.h"
#include "tests/support/SectionRoundTrip.h"

namespace {

void ProductRecord(const ProductCodec& product, FuzzInput& input) {
    const SectionCodec& codec = *product.codec;
    const int index = input.Byte() % codec.records;
    Bytes record(product.base.size());
    for (std::uint8_t& b : record)
        b = input.Byte();
    FUZZ_CHECK(ProductTripFault(codec, index, record).empty());
    std::vector<SectionBytes> records(static_cast<std::size_t>(codec.records), product.base);
    records[static_cast<std::size_t>(index)] = record;
    const SectionSaveText text = EncodeSection(codec, records);
    const DecodedSection back = DecodeSectionLines(codec, std::span(text.lines).subspan(1));
    FUZZ_CHECK(back.fault.empty() && back.records.size() == records.size());
    FUZZ_CHECK(back.records[static_cast<std::size_t>(index)].bytes ==
               codec.fromLines(index, SavedLines(codec, index, record)).bytes);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzInput input(data, size);
    static const std::vector<ProductCodec> products = ProductCodecs();
    const auto pending = PendingCodecs();
    const std::size_t pick = input.Byte() % (pending.size() + products.size());
    if (pick >= pending.size()) {
        ProductRecord(products[pick - pending.size()], input);
        return 0;
    }
    const PendingCodec& codec = pending[pick];
    Bytes record(codec.recordBytes);
    for (std::uint8_t& b : record)
        b = input.Byte();
    FUZZ_CHECK(codec.Trip(record).Holds());
    return 0;
}
