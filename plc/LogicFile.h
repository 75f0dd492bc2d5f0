#pragma once
// The section file of one PLC program and what a restore leaves behind: the
// program checksum, end block and time stamp that the controller keeps, and the
// check line of the restore check file. Pure functions over text and blocks.
//
// Section file: "[INICIO LOGICA]", then per block "[BLOQUE %03d]" and ten lines
// (type, p1..p9 in decimal), then "[FIN]". Records go to blocks by position.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "device/LogicBlock.h"
#include "device/SectionCodec.h"
#include "platform/io/Clock.h"

// "LOGIC.INI", "LOGIC2.INI", "LOGIC3.INI"; on the gateway "LOGIC-GTW7.INI" and
// "LOGIC-GTW7-2.INI". Empty for the gateway's PLC-3 and for a PLC outside 0..2.
std::optional<std::string> LogicSectionFileName(int plc, bool gateway);
// "LOGIC1_CHK.TXT".."LOGIC3_CHK.TXT"; "LOGIC1_GTW7_CHK.TXT", "LOGIC2_GTW7_CHK.TXT".
std::optional<std::string> LogicCheckFileName(int plc, bool gateway);

inline constexpr const char* kLogicSectionHeader = "[INICIO LOGICA]";
inline constexpr const char* kLogicSectionEnd = "[FIN]";

// The lines of a section file, without line ends (the text file adds CR LF),
// for blocks 1 .. blocks.size(). Values go as the device takes them (low byte).
std::vector<std::string> LogicSectionLines(std::span<const LogicBlock> blocks);
// One record: "[BLOQUE %03d]" and the ten value lines.
std::vector<std::string> LogicRecordLines(int blockNumber, const LogicBlock& block);

// A block as a record of the section file holds it: its ten values, low byte each.
SectionBytes LogicBlockBytes(const LogicBlock& block);
LogicBlock LogicBlockFromBytes(std::span<const std::uint8_t> bytes);

// The record codec of a PLC program's section file, with the reader below: every
// block's bytes come back as they are, so no record is an unused slot; a program
// ends early, and the blocks after it keep what the controller held.
extern const SectionCodec kLogicCodec;

// --- reading ---

// A line is read into 250 characters (at most 249, its line end included).
inline constexpr std::size_t kLogicLineBuffer = 250;
// The most a valid section file of a program holds: the header, 400 records of
// eleven lines and "[FIN]", each line as long as the reader takes (CR LF included).
inline constexpr std::uintmax_t kLogicSectionLargest = (2 + kProgramBlocks * 11) * kLogicLineBuffer;

enum class LogicFileProblem {
    None,
    LineTooLong,     // the reader's buffer would cut a line in two
    StrayByte,       // a line holds a CR that does not end it or a NUL
    ValueOutOfRange, // a value line holds a number outside 0..255
    RecordCutShort,  // the file ends, or "[FIN]" stands, inside a record's ten values
    NoEnd,           // the file ends before "[FIN]"
    PastTheLastBlock, // a line other than "[FIN]" follows the 400th record
};

const char* LogicFileProblemText(LogicFileProblem problem); // "a record is cut short"

// The ten value lines of one record, over `previous`: a line without a number
// keeps that field. `at`: the value line (0 the first) of the problem; fewer
// than ten lines are a record cut short at the first one missing.
struct LogicValuesRead {
    LogicBlock block;
    LogicFileProblem problem = LogicFileProblem::None;
    std::size_t at = 0;
};
LogicValuesRead ReadLogicValues(std::span<const std::string> lines, const LogicBlock& previous);

struct LogicSectionRead {
    std::vector<LogicBlock> blocks; // the records, block 1 first
    LogicFileProblem problem = LogicFileProblem::None;
    int line = 0; // where the problem is (1 = header; one past the last line for the file's end)
};

// Reads the whole text ("\n" or CR LF line ends) before any block is used. The
// first line is skipped whatever it holds; each record line is skipped (its
// number is not used) and followed by ten value lines; a line beginning with
// "[FIN]" in place of a record line ends the list; after the 400th record that
// line must follow, as in every other section file. A value line without a number
// keeps that field's previous value: the previous record's, or `start`'s for the
// first record. A file with a problem gives no blocks.
LogicSectionRead ReadLogicSection(std::string_view text, const LogicBlock& start);

// --- what a restore stores ---

// The program checksum starts at 1; each block adds its number (1..400), the
// PLC index, 1, the type and p1..p9, keeping the low 16 bits.
inline constexpr int kChecksumStart = 1;
int AddBlockToChecksum(int checksum, int blockNumber, const LogicBlock& block, int plc);
int ProgramChecksum(std::span<const LogicBlock> blocks, int plc); // blocks 1 .. size()

// Time stamp bits: 0-4 seconds / 2, 5-10 minutes, 11-15 hours, 16-20 day,
// 21-24 month, 25-31 the year - 2000 (seven bits).
std::uint32_t PackProgramTimeStamp(const LocalTime& time);
struct ProgramTimeFields {
    int yearField = 0; // years since 2000, two digits in the check line
    int month = 0;
    int day = 0;
    int hour = 0;
    int minute = 0;
    int second = 0; // even: the stamp keeps seconds / 2
};
ProgramTimeFields UnpackProgramTimeStamp(std::uint32_t timeStamp);

// "PLC%d: Checksum:[0x%04X]-[1-%d], Time stamp:[%02d/%02d/%02d]-[%02d:%02d:%02d]"
std::string ProgramCheckLine(int plc, int checksum, int endBlock, std::uint32_t timeStamp);

// --- the backup walk ---

// Where the backup stops with "Stop when finding 1st." ticked: every JUMP raises
// the reach to its block + p2 + 3 and every SUB_CALL to its target; a program
// end (255) whose number is not below the reach is the last block saved.
class BackupReach {
public:
    // After block `blockNumber` has been saved: true when the walk ends here.
    bool EndsAfter(int blockNumber, const LogicBlock& block, bool stopAtFirstEnd);
    int Reach() const { return reach_; }

private:
    int reach_ = 1;
};

// How many of blocks 1 .. blocks.size() the backup saves.
int BackupBlockCount(std::span<const LogicBlock> blocks, bool stopAtFirstEnd);

// "Check output assignament": a single OUT_ASSIGN (p9 not 127) is saved with p5
// to p9 cleared and counted; a dual one is saved as read and counted whether or
// not the check is on. Other blocks pass unchanged.
struct OutputAssignCounts {
    int single = 0;
    int dual = 0;
};
LogicBlock CheckOutputAssign(const LogicBlock& block, bool checkOutputAssign, OutputAssignCounts& counts);
