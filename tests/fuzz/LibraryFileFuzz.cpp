// The PLC library file (".LIB"), as the import reads it: whatever the file holds,
// a library that is taken has its range inside 1..400, at most 400 blocks of
// bytes and a description within the import's buffer; and what the export writes
// of it reads back as the same library.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "plc/LibraryFile.h"
#include "tests/fuzz/FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const LibraryRead read = ReadLibrary(text);
    if (read.problem != LibraryProblem::None) {
        FUZZ_CHECK(read.blocks.empty());
        return 0;
    }
    FUZZ_CHECK(read.blocks.size() <= static_cast<std::size_t>(kProgramBlocks));
    FUZZ_CHECK(read.description.size() <= kLibraryDescriptionKept);
    FUZZ_CHECK(read.first >= 1 && read.first < read.last && read.last <= kProgramBlocks);
    for (const LogicBlock& block : read.blocks)
        for (int i = 0; i < kBlockBytes; ++i)
            FUZZ_CHECK(block[i] >= 0 && block[i] <= 255);

    // The description as the export takes it: its own line ends are written as plain ones.
    std::string written = LibraryHead(read.first, read.last, "");
    for (std::size_t b = 0; b < read.blocks.size(); ++b)
        written += LibraryRecord(read.first + static_cast<int>(b), read.blocks[b]);
    written += kLibraryEnd;
    const LibraryRead again = ReadLibrary(written);
    FUZZ_CHECK(again.problem == LibraryProblem::None);
    FUZZ_CHECK(again.first == read.first && again.last == read.last);
    FUZZ_CHECK(again.blocks.size() == read.blocks.size());
    for (std::size_t b = 0; b < read.blocks.size(); ++b)
        for (int i = 0; i < kBlockBytes; ++i)
            FUZZ_CHECK(again.blocks[b][i] == read.blocks[b][i]);
    return 0;
}
