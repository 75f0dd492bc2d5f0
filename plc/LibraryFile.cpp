/*
 * Turns a range of PLC blocks into library text and reads such text back. A writer puts out
 * LibraryHead, then LibraryRecord for each block, then the end line. ReadLibrary moves one Lines
 * cursor forward through the text, so its checks must stay in file order; the first that fails
 * ends the reading through Refused. The last three functions work out where the blocks go and how
 * many load, from plain numbers and without shared state.
 */
#include "plc/LibraryFile.h"

#include <algorithm>
#include <optional>

#include "device/SectionFile.h"
#include "platform/io/TextFile.h"
#include "plc/LogicFile.h"

namespace {

constexpr std::string_view kHeader = "[LIBRERIA TQ8]";
constexpr std::string_view kDescriptionHeader = "[DESCRIPCION LIBRERIA]";
constexpr std::string_view kLogicHeader = "[INICIO LOGICA]";
constexpr std::string_view kEnd = "[FIN]";
constexpr int kValueLines = kBlockBytes;

// The text's lines, each without its line end; a last line without one counts.
class Lines {
public:
    // Keeps only a view, as do the lines it hands out, so the text must outlive them all.
    explicit Lines(std::string_view text) : text_(text) {}
    bool Next(std::string_view& line) {
        if (at_ >= text_.size()) return false;
        const std::size_t end = text_.find('\n', at_);
        const std::size_t stop = end == std::string_view::npos ? text_.size() : end;
        line = WithoutLineEnd(text_.substr(at_, stop - at_));
        // Steps past the line feed, so a text ending in one yields no extra empty line, while an
        // empty line in the middle is still returned.
        at_ = end == std::string_view::npos ? text_.size() : end + 1;
        return true;
    }

private:
    std::string_view text_;
    std::size_t at_ = 0;
};

std::optional<int> BlockNumberAt(std::string_view line) {
    const std::optional<long> number = ScanInteger(line);
    // The limits are tested on the long, before the cast to int could alter a large number.
    if (!number || *number < 1 || *number > kProgramBlocks) return std::nullopt;
    return static_cast<int>(*number);
}

std::optional<int> ByteValue(std::string_view line) {
    const std::optional<long> value = ScanInteger(line);
    if (!value || *value < 0 || *value > 0xFF) return std::nullopt;
    return static_cast<int>(*value);
}

// Works on a copy and drops only the blocks. The range and description read so far stay, so after
// a Records problem both are still filled.
LibraryRead Refused(LibraryRead read, LibraryProblem problem) {
    read.problem = problem;
    read.blocks.clear();
    return read;
}

} // namespace

std::string LibraryHead(int first, int last, std::string_view description) {
    std::string typed;
    // Drops a carriage return only when a line feed follows; a lone one stays. The length test
    // comes first so that a final carriage return does not read past the end.
    for (std::size_t i = 0; i < description.size(); ++i)
        if (!(description[i] == '\r' && i + 1 < description.size() && description[i + 1] == '\n'))
            typed += description[i];
    return Format("[LIBRERIA TQ8]\n%d=[INICIO]\n%d=[FIN]\n", first, last) + "[DESCRIPCION LIBRERIA]\n" +
           typed + "\n[INICIO LOGICA]\n";
}

std::string LibraryRecord(int blockNumber, const LogicBlock& block) {
    std::string text;
    for (const std::string& line : LogicRecordLines(blockNumber, block))
        text += line + "\n";
    return text;
}

bool IsPlainLibraryName(std::string_view name) {
    if (name.empty() || name.size() > static_cast<std::size_t>(kLibraryNameMax)) return false;
    if (name == "." || name == "..") return false;
    // The colon is barred along with the slashes because on Windows it can name a drive.
    return name.find_first_of("/\\:") == std::string_view::npos;
}

LibraryRead ReadLibrary(std::string_view text) {
    LibraryRead read;
    Lines lines(text);
    std::string_view line;
    if (!lines.Next(line) || !line.starts_with(kHeader)) return Refused(read, LibraryProblem::Header);

    std::string_view firstLine;
    std::string_view lastLine;
    if (!lines.Next(firstLine) || !lines.Next(lastLine)) return Refused(read, LibraryProblem::Range);
    const std::optional<int> first = BlockNumberAt(firstLine);
    const std::optional<int> last = BlockNumberAt(lastLine);
    if (!first || !last || *first >= *last) return Refused(read, LibraryProblem::Range);
    read.first = *first;
    read.last = *last;

    if (!lines.Next(line) || !line.starts_with(kDescriptionHeader))
        return Refused(read, LibraryProblem::DescriptionHeader);
    // The description ends at "[INICIO LOGICA]"; a library without it, or with
    // more description than the reader takes, has no block list that can be trusted.
    bool logicFound = false;
    // Runs one turn beyond the 100 allowed lines, so the logic header may still follow a full
    // description as the 101st line. Any other line there ends the loop with logicFound false.
    for (int n = 0; n <= kLibraryDescriptionLines && lines.Next(line); ++n) {
        if (line.starts_with(kLogicHeader)) {
            logicFound = true;
            break;
        }
        if (n == kLibraryDescriptionLines) break;
        read.description += std::string(line) + "\n";
    }
    if (!logicFound) return Refused(read, LibraryProblem::Description);
    // Too many characters are cut, not refused: 1200 become 999. Too many lines are refused above.
    if (read.description.size() > kLibraryDescriptionKept) read.description.resize(kLibraryDescriptionKept);

    // The size test comes first, so after 400 records no further line is taken. Each turn consumes
    // the record's heading line here and its values in the inner loop.
    while (read.blocks.size() < static_cast<std::size_t>(kProgramBlocks) && lines.Next(line)) {
        if (line.starts_with(kEnd)) break;
        LogicBlock block;
        for (int i = 0; i < kValueLines; ++i) {
            std::optional<int> value;
            if (!lines.Next(line) || !(value = ByteValue(line)))
                return Refused(read, LibraryProblem::Records);
            block[i] = *value;
        }
        read.blocks.push_back(block);
    }
    return read;
}

int LibraryDestination(int startChoice, int startBlock, int first) {
    return startChoice == 1 ? first : startBlock;
}

bool LibraryFits(int destination, int first, int last) {
    // The range 10 to 20 fits at 390, since 390 + 10 is 400, but not at 391.
    return destination + (last - first) <= kProgramBlocks;
}

int LibraryBlocksLoaded(int destination, int records) {
    // From block 398 there is room for 401 - 398 = 3, so five records load three. A destination
    // past 400 gives 0. The record count must not be negative, as clamp needs ordered limits.
    return std::clamp(kProgramBlocks + 1 - destination, 0, records);
}
