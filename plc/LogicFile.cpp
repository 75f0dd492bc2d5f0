/*
 * Turns a PLC program into the text of its section file and back, and computes the checksum, time
 * stamp and extent that go with it. Reading runs from LineReader, which cuts and checks lines,
 * through ReadLogicSection, which gathers the value lines of a record, to ReadLogicValues, which
 * turns them into a block laid over the one before. The codec functions wrap the same readers and
 * writers in byte records and fault texts. BackupReach gathers state block by block, so a walk has
 * to feed it the blocks in ascending order.
 */
#include "plc/LogicFile.h"

#include <algorithm>
#include <array>
#include <cctype>

#include "device/SectionFile.h"
#include "platform/io/TextFile.h"

namespace {

constexpr std::array<const char*, kPlcCount> kSectionNames = {"LOGIC.INI", "LOGIC2.INI", "LOGIC3.INI"};
constexpr std::array<const char*, 2> kGatewaySectionNames = {"LOGIC-GTW7.INI", "LOGIC-GTW7-2.INI"};
constexpr std::array<const char*, kPlcCount> kCheckNames = {"LOGIC1_CHK.TXT", "LOGIC2_CHK.TXT",
                                                            "LOGIC3_CHK.TXT"};
constexpr std::array<const char*, 2> kGatewayCheckNames = {"LOGIC1_GTW7_CHK.TXT", "LOGIC2_GTW7_CHK.TXT"};

// The array length sets the range. The gateway arrays hold two names, so index 2 gives a name from
// the three-entry arrays and nothing from those. The negative test has to come before the cast,
// which would turn -1 into a huge index.
template <std::size_t N> std::optional<std::string> NameOf(const std::array<const char*, N>& names, int plc) {
    if (plc < 0 || static_cast<std::size_t>(plc) >= N) return std::nullopt;
    return names[static_cast<std::size_t>(plc)];
}

constexpr int kValueLines = kBlockBytes;
// Lies outside 0..255, so it cannot be mistaken for a value that was read.
constexpr int kOutOfRange = -1;

// Lines of the text as the reader's buffer takes them.
class LineReader {
public:
    // Only a view is kept: the text must outlive the reader and the lines it gives.
    explicit LineReader(std::string_view text) : rest_(text) {}

    // The next line without its line end; empty at the end of the text.
    std::optional<std::string_view> Next() {
        // Nothing is returned only when no text is left. A blank line comes back as an empty view,
        // so "A\n\nB" gives "A", "", "B" and then the end, and a final line end does not add
        // another line.
        if (rest_.empty()) return std::nullopt;
        const std::size_t end = rest_.find('\n');
        const bool hasLineEnd = end != std::string_view::npos;
        std::string_view line = rest_.substr(0, end);
        rest_.remove_prefix(hasLineEnd ? end + 1 : rest_.size());
        // One CR at most is taken off. Of "5\r\r\n" the line "5\r" remains, and the check below
        // gets to see that second CR.
        if (line.ends_with('\r')) line.remove_suffix(1); // CR LF counts as one line end
        // Counts only lines handed out. At the end of the text it stays on the last line, which is
        // why the reader's callers add 1 to name the place where a line was expected.
        ++number_;
        fault_ = CheckSectionLine(line, hasLineEnd);
        return line;
    }
    // What the section files' rule finds in the line Next gave last.
    LogicFileProblem Problem() const {
        switch (fault_) {
        case SectionLineFault::TooLong:
            return LogicFileProblem::LineTooLong;
        case SectionLineFault::StrayByte:
            return LogicFileProblem::StrayByte;
        case SectionLineFault::None:
            break;
        }
        return LogicFileProblem::None;
    }
    int Number() const { return number_; }

private:
    std::string_view rest_;
    int number_ = 0;
    SectionLineFault fault_ = SectionLineFault::None;
};

// The number at the start of a value line as the scanner takes it: empty
// without one, kOutOfRange for one outside 0..255 (also one too long to scan).
std::optional<int> ScanValue(std::string_view line) {
    // "255" gives 255, while "256" and "-1" both give kOutOfRange.
    if (const std::optional<long> value = ScanInteger(line))
        return *value < 0 || *value > 0xFF ? kOutOfRange : static_cast<int>(*value);
    // Reached when ScanInteger found no number. Blanks and one sign are skipped, and a digit
    // standing there means a number was present but could not be scanned, which is an error. "+x"
    // or a blank line has no digit there and counts as a line without a number.
    std::size_t at = line.find_first_not_of(" \t\r\n\v\f");
    if (at != std::string_view::npos && (line[at] == '+' || line[at] == '-')) ++at;
    // The cast keeps bytes above 127 from reaching isdigit as negative values, for which its
    // behaviour is undefined.
    const bool tooLong = at < line.size() && std::isdigit(static_cast<unsigned char>(line[at]));
    return tooLong ? std::optional<int>(kOutOfRange) : std::nullopt;
}

} // namespace

std::optional<std::string> LogicSectionFileName(int plc, bool gateway) {
    return gateway ? NameOf(kGatewaySectionNames, plc) : NameOf(kSectionNames, plc);
}

std::optional<std::string> LogicCheckFileName(int plc, bool gateway) {
    return gateway ? NameOf(kGatewayCheckNames, plc) : NameOf(kCheckNames, plc);
}

std::vector<std::string> LogicSectionLines(std::span<const LogicBlock> blocks) {
    std::vector<std::string> lines;
    // Header and end line, plus a record line and ten values per block: 400 blocks make 2 + 400 *
    // 11 = 4402 lines.
    lines.reserve(2 + blocks.size() * (1 + kValueLines));
    lines.emplace_back(kLogicSectionHeader);
    int number = 0;
    for (const LogicBlock& block : blocks) {
        const std::vector<std::string> record = LogicRecordLines(++number, block);
        lines.insert(lines.end(), record.begin(), record.end());
    }
    lines.emplace_back(kLogicSectionEnd);
    return lines;
}

std::vector<std::string> LogicRecordLines(int blockNumber, const LogicBlock& block) {
    std::vector<std::string> lines;
    lines.reserve(1 + kValueLines);
    lines.push_back(Format("[BLOQUE %03d]", blockNumber));
    // The mask makes every written value readable again, since the reader refuses anything outside
    // 0..255. A field of -1 is written as 255 and one of 300 as 44.
    for (int i = 0; i < kBlockBytes; ++i)
        lines.push_back(Format("%d", block[i] & 0xFF));
    return lines;
}

const char* LogicFileProblemText(LogicFileProblem problem) {
    switch (problem) {
    case LogicFileProblem::LineTooLong:
        return "a line is longer than the reader takes";
    case LogicFileProblem::StrayByte: {
        // Static because the caller receives a bare pointer into the string, which must stay valid
        // after the return.
        static const std::string why = Format("the line %s", kRefusedLineWhy); // as every section file says it
        return why.c_str();
    }
    case LogicFileProblem::ValueOutOfRange:
        return "a value lies outside 0..255";
    case LogicFileProblem::RecordCutShort:
        return "a record is cut short";
    case LogicFileProblem::NoEnd:
        return "the file ends before \"[FIN]\"";
    case LogicFileProblem::PastTheLastBlock:
        return "a record follows block 400 where \"[FIN]\" belongs";
    case LogicFileProblem::None:
        break;
    }
    return "";
}

// Starts from a copy of the previous block and overwrites the fields whose line holds a number.
// With a previous p1 of 7, a blank second line leaves p1 at 7. On a problem the block returned is
// a default one, so no half-read record gets out.
LogicValuesRead ReadLogicValues(std::span<const std::string> lines, const LogicBlock& previous) {
    LogicValuesRead read{previous};
    const auto fail = [](LogicFileProblem problem, std::size_t at) { return LogicValuesRead{{}, problem, at}; };
    for (std::size_t i = 0; i < static_cast<std::size_t>(kValueLines); ++i) {
        // Here `at` equals the number of lines given. ReadLogicSection relies on that to tell a
        // line that is not there from a bad line it did pass in.
        if (i >= lines.size()) return fail(LogicFileProblem::RecordCutShort, i);
        if (lines[i].starts_with(kLogicSectionEnd)) return fail(LogicFileProblem::RecordCutShort, i);
        const std::optional<int> value = ScanValue(lines[i]);
        if (!value) continue; // keeps the previous value
        if (*value == kOutOfRange) return fail(LogicFileProblem::ValueOutOfRange, i);
        read.block[static_cast<int>(i)] = *value;
    }
    return read;
}

// Gathers up to ten value lines per record and lets ReadLogicValues judge them, carrying each
// finished block into the next as its previous values. Success is possible only by meeting the end
// line, either in place of a record line or straight after block 400.
LogicSectionRead ReadLogicSection(std::string_view text, const LogicBlock& start) {
    LogicSectionRead read;
    LineReader in(text);
    // A refused file hands back no block at all: nothing is written half-way.
    const auto refuse = [](LogicFileProblem problem, int line) {
        return LogicSectionRead{{}, problem, line};
    };
    const auto fail = [&](LogicFileProblem problem) { return refuse(problem, in.Number()); };
    const auto failAtEnd = [&](LogicFileProblem problem) { return refuse(problem, in.Number() + 1); };
    if (!in.Next()) return failAtEnd(LogicFileProblem::NoEnd);
    if (in.Problem() != LogicFileProblem::None) return fail(in.Problem());
    LogicBlock record = start;
    std::vector<std::string> values;
    while (read.blocks.size() < static_cast<std::size_t>(kProgramBlocks)) {
        const std::optional<std::string_view> head = in.Next();
        if (!head) return failAtEnd(LogicFileProblem::NoEnd);
        if (in.Problem() != LogicFileProblem::None) return fail(in.Problem());
        // Any other line is taken as a record line, a blank one too, so a surplus line between
        // records shifts the values that follow.
        if (head->starts_with(kLogicSectionEnd)) return read;
        const int firstValueLine = in.Number() + 1;
        // The value lines up to the first that is missing, too long or the end line:
        // the record's own reading tells a problem before it first.
        values.clear();
        // A problem of the reader is only noted here, not returned. A bad value in a line gathered
        // earlier stands nearer the top of the file and is reported in its place.
        LogicFileProblem stop = LogicFileProblem::None;
        while (values.size() < static_cast<std::size_t>(kValueLines)) {
            const std::optional<std::string_view> line = in.Next();
            if (!line) {
                stop = LogicFileProblem::RecordCutShort;
                break;
            }
            // The end line goes into the values even if it has a problem of its own, so that
            // ReadLogicValues reports the record as cut short at exactly that line.
            const bool end = line->starts_with(kLogicSectionEnd);
            if (!end && in.Problem() != LogicFileProblem::None) {
                stop = in.Problem();
                break;
            }
            values.emplace_back(*line);
            if (end) break;
        }
        const LogicValuesRead block = ReadLogicValues(values, record);
        if (block.problem != LogicFileProblem::None && block.at < values.size())
            return refuse(block.problem, firstValueLine + static_cast<int>(block.at));
        // The text ran out, so the place named is one past the last line. Other reasons concern
        // the line read last.
        if (stop == LogicFileProblem::RecordCutShort) return failAtEnd(stop);
        if (stop != LogicFileProblem::None) return fail(stop);
        record = block.block;
        read.blocks.push_back(record);
    }
    // A file cut right after block 400 is as cut as any other.
    const std::optional<std::string_view> end = in.Next();
    if (!end) return failAtEnd(LogicFileProblem::NoEnd);
    if (in.Problem() != LogicFileProblem::None) return fail(in.Problem());
    if (!end->starts_with(kLogicSectionEnd)) return fail(LogicFileProblem::PastTheLastBlock);
    return read;
}

SectionBytes LogicBlockBytes(const LogicBlock& block) {
    SectionBytes bytes(kBlockBytes);
    for (int i = 0; i < kBlockBytes; ++i)
        bytes[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(block[i] & 0xFF);
    return bytes;
}

// Bytes past the tenth are ignored, and with fewer than ten the remaining fields keep what a
// default LogicBlock holds.
LogicBlock LogicBlockFromBytes(std::span<const std::uint8_t> bytes) {
    LogicBlock block;
    for (int i = 0; i < kBlockBytes && static_cast<std::size_t>(i) < bytes.size(); ++i)
        block[i] = bytes[static_cast<std::size_t>(i)];
    return block;
}

namespace {

// Indexes count from 0 and block numbers from 1, so index 0 is "block 1".
std::string LogicRecordName(int index) {
    return Format("block %d", index + 1);
}

std::vector<std::string> LogicToLines(int index, std::span<const std::uint8_t> bytes) {
    return LogicRecordLines(index + 1, LogicBlockFromBytes(bytes));
}

// The record line's number is not read: records go to blocks by position.
RecordFromLines LogicFromLines(int, std::span<const std::string> lines) {
    RecordFromLines record;
    // The first line is the record line and is stepped over. An empty list is passed on as it is,
    // because subspan(1) of an empty span is undefined, and then comes back as a record cut short.
    // A single record has no predecessor, so a line without a number leaves the default value.
    const LogicValuesRead read = ReadLogicValues(lines.empty() ? lines : lines.subspan(1), LogicBlock{});
    if (read.problem != LogicFileProblem::None)
        record.fault = LogicFileProblemText(read.problem);
    else
        record.bytes = LogicBlockBytes(read.block);
    return record;
}

bool LogicUnused(int, std::span<const std::uint8_t>) {
    return false;
}

// path: the file the text was read from, whose emptiness or cut end is named in
// the words of every section file's reader; empty for lines of no file.
DecodedSection DecodeLogicText(std::string_view text, std::span<const std::uint8_t> start,
                               const std::string& path = {}) {
    // The start bytes supply the previous values for the first record only; later records lean on
    // the one before them.
    const LogicSectionRead read =
        ReadLogicSection(text, start.empty() ? LogicBlock{} : LogicBlockFromBytes(start));
    DecodedSection section;
    section.header = WithoutLineEnd(text.substr(0, text.find('\n')));
    // Only a file that ends where a record line or the end line was due takes these words. One
    // that ends among a record's values is RecordCutShort and is reported by line below.
    if (read.problem == LogicFileProblem::NoEnd && !path.empty()) {
        section.fault = text.empty() ? EmptyFileWhy(path) : CutShortWhy(path, kLogicSectionEnd);
        return section;
    }
    if (read.problem != LogicFileProblem::None) {
        section.fault = Format("line %d: %s", read.line, LogicFileProblemText(read.problem));
        return section;
    }
    for (const LogicBlock& block : read.blocks)
        section.records.push_back({LogicBlockBytes(block), {}, {}});
    // Tells a program that closed with its end line before block 400 from one that fills all 400
    // blocks.
    section.endedEarly = read.blocks.size() < static_cast<std::size_t>(kProgramBlocks);
    return section;
}

// Its own reader: lines as its buffer takes them.
DecodedSection ReadLogicFile(const std::string& path, std::span<const std::uint8_t> start) {
    std::string text;
    std::string why;
    if (!ReadTextFile(path, text, kLogicSectionLargest, &why)) {
        DecodedSection refused;
        // The reader's own reason is preferred; the general wording serves when it left none.
        refused.fault = why.empty() ? path + " cannot be opened" : why;
        return refused;
    }
    return DecodeLogicText(text, start, path);
}

DecodedSection DecodeLogicLines(std::span<const std::string> lines, std::span<const std::uint8_t> start) {
    // Appended piece by piece: GCC 12 at -O2 takes a temporary's copy here for one out of bounds.
    std::string text(kLogicSectionHeader);
    text += '\n';
    for (const std::string& line : lines) {
        text += line;
        text += '\n';
    }
    return DecodeLogicText(text, start);
}

const SectionFileForm kLogicForm = {ReadLogicFile, DecodeLogicLines};

} // namespace

// The initialisers go by position, so their order must follow the members of SectionCodec. A
// record takes 1 + kBlockBytes lines, the record line and its values.
const SectionCodec kLogicCodec = {
    "LOGIC.INI",  kLogicSectionHeader, kProgramBlocks, 1 + kBlockBytes, true,    LogicRecordName,
    LogicToLines, LogicFromLines,      LogicUnused,    nullptr,         nullptr, &kLogicForm,
};

// From the start value 1, block 1 of PLC index 0 with all fields zero gives 1 + 1 + 0 + 1 = 3, and
// a second such block gives 3 + 2 + 0 + 1 = 6. The block number is part of the sum, so an added
// empty block changes it too.
int AddBlockToChecksum(int checksum, int blockNumber, const LogicBlock& block, int plc) {
    int sum = checksum + blockNumber + plc + 1;
    for (int i = 0; i < kBlockBytes; ++i)
        sum += block[i];
    // Cutting to 16 bits after each block gives the same result as cutting once at the end, and
    // keeps the running sum small.
    return sum & 0xFFFF;
}

int ProgramChecksum(std::span<const LogicBlock> blocks, int plc) {
    int checksum = kChecksumStart;
    int number = 0;
    for (const LogicBlock& block : blocks)
        checksum = AddBlockToChecksum(checksum, ++number, block, plc);
    return checksum;
}

// Each field is masked to its width, so a value too large for it cannot spill into its neighbour.
// Halving makes 59 seconds 29, which unpacks as 58. Seven bits of year reach from 2000 to 2127.
std::uint32_t PackProgramTimeStamp(const LocalTime& time) {
    const auto field = [](int value, unsigned bits, unsigned shift) {
        return (static_cast<std::uint32_t>(value) & ((1u << bits) - 1)) << shift;
    };
    return field(time.second / 2, 5, 0) | field(time.minute, 6, 5) | field(time.hour, 5, 11) |
           field(time.day, 5, 16) | field(time.month, 4, 21) | field(time.year - 2000, 7, 25);
}

ProgramTimeFields UnpackProgramTimeStamp(std::uint32_t timeStamp) {
    const auto field = [timeStamp](unsigned bits, unsigned shift) {
        return static_cast<int>((timeStamp >> shift) & ((1u << bits) - 1));
    };
    // The order is that of the members of ProgramTimeFields, year first, not that of the bits.
    return {field(7, 25), field(4, 21), field(5, 16), field(5, 11), field(6, 5), 2 * field(5, 0)};
}

std::string ProgramCheckLine(int plc, int checksum, int endBlock, std::uint32_t timeStamp) {
    const ProgramTimeFields t = UnpackProgramTimeStamp(timeStamp);
    return Format("PLC%d: Checksum:[0x%04X]-[1-%d], Time stamp:[%02d/%02d/%02d]-[%02d:%02d:%02d]", plc + 1,
                  static_cast<unsigned>(checksum), endBlock, t.yearField, t.month, t.day, t.hour, t.minute,
                  t.second);
}

// A JUMP in block 5 with p2 = 4 raises the reach to 5 + 4 + 3 = 12, so an end in block 8 does not
// stop the walk and one in block 12 does. The maximum keeps an earlier, farther target when a
// later jump is shorter or leads back. The reach grows even when stopping is off.
bool BackupReach::EndsAfter(int blockNumber, const LogicBlock& block, bool stopAtFirstEnd) {
    const BlockFlow flow = FlowOf(block.type);
    if (flow == BlockFlow::Jump) reach_ = std::max(reach_, blockNumber + block.p2 + 3);
    if (flow == BlockFlow::Call) reach_ = std::max(reach_, CallTarget(block));
    return stopAtFirstEnd && flow == BlockFlow::End && reach_ <= blockNumber;
}

int BackupBlockCount(std::span<const LogicBlock> blocks, bool stopAtFirstEnd) {
    BackupReach reach;
    // Blocks beyond the 400 a program can hold are never counted. If no end qualifies, this whole
    // count is the answer, and for no blocks it is 0.
    const int count = static_cast<int>(std::min<std::size_t>(blocks.size(), kProgramBlocks));
    for (int b = 1; b <= count; ++b)
        if (reach.EndsAfter(b, blocks[static_cast<std::size_t>(b - 1)], stopAtFirstEnd)) return b;
    return count;
}

// The counts are added to, not reset, so one struct can collect a whole backup. The dual mark is
// tested before the option, because dual blocks are counted either way. A single block counts as
// cleaned even if its fields were already zero.
LogicBlock CheckOutputAssign(const LogicBlock& block, bool checkOutputAssign, OutputAssignCounts& counts) {
    if (!HoldsPackedOperands(block.type)) return block;
    if (block.p9 == kDualAssignMark) {
        ++counts.dual;
        return block;
    }
    if (!checkOutputAssign) return block;
    ++counts.single;
    LogicBlock cleaned = block;
    cleaned.p5 = cleaned.p6 = cleaned.p7 = cleaned.p8 = cleaned.p9 = 0;
    return cleaned;
}
