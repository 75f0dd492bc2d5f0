// The record codecs of the section files, from any controller state: the first
// byte picks the section of the product's table, the rest are the bytes its read
// gives. The promise of the file holds for the record, and a whole file saved
// around it is taken back by the restore's reader record for record.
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
    const SectionSaveText text = EncodeSection(codec, records, product.head);
    const DecodedSection back = DecodeSectionLines(codec, std::span(text.lines).subspan(1), product.head);
    FUZZ_CHECK(back.fault.empty() && back.records.size() == records.size());
    FUZZ_CHECK(back.records[static_cast<std::size_t>(index)].bytes ==
               codec.fromLines(index, SavedLines(codec, index, record)).bytes);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzInput input(data, size);
    static const std::vector<ProductCodec> products = ProductCodecs();
    ProductRecord(products[input.Byte() % products.size()], input);
    return 0;
}
