// The section file of a PLC program (LOGIC.INI and the others), as a restore reads
// it: whatever the file holds, it gives at most 400 blocks of bytes, or no block
// at all with the line that stopped it; and what the save writes of those blocks
// reads back as the same blocks.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "plc/LogicFile.h"
#include "tests/fuzz/FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    LogicBlock start;
    start[0] = 7; // a value line without a number keeps the previous value: the first record keeps this
    const LogicSectionRead read = ReadLogicSection(text, start);
    if (read.problem != LogicFileProblem::None) {
        FUZZ_CHECK(read.blocks.empty());
        FUZZ_CHECK(read.line >= 1);
        return 0;
    }
    FUZZ_CHECK(read.blocks.size() <= static_cast<std::size_t>(kProgramBlocks));
    for (const LogicBlock& block : read.blocks)
        for (int i = 0; i < kBlockBytes; ++i)
            FUZZ_CHECK(block[i] >= 0 && block[i] <= 255);
    FUZZ_CHECK(BackupBlockCount(read.blocks, true) <= static_cast<int>(read.blocks.size()));

    std::string saved;
    for (const std::string& line : LogicSectionLines(read.blocks))
        saved += line + "\r\n";
    const LogicSectionRead again = ReadLogicSection(saved, LogicBlock{});
    FUZZ_CHECK(again.problem == LogicFileProblem::None);
    FUZZ_CHECK(again.blocks.size() == read.blocks.size());
    for (std::size_t b = 0; b < read.blocks.size(); ++b)
        for (int i = 0; i < kBlockBytes; ++i)
            FUZZ_CHECK(again.blocks[b][i] == read.blocks[b][i]);
    return 0;
}
