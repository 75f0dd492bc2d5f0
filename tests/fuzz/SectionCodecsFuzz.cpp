// The record codecs of the section files, from any controller state: the first
// byte picks the section, the rest are the bytes its read gives. Whatever they
// hold, the save names the record as one the file cannot carry exactly when what
// its restore would write back from the saved lines is not those bytes.
#include <cstddef>
#include <cstdint>

#include "tests/fuzz/FuzzInput.h"
#include "tests/support/SectionRoundTrip.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzInput input(data, size);
    const auto codecs = SectionCodecs();
    const SectionCodec& codec = codecs[input.Byte() % codecs.size()];
    Bytes record(codec.recordBytes);
    for (std::uint8_t& b : record)
        b = input.Byte();
    FUZZ_CHECK(codec.Trip(record).Holds());
    return 0;
}
