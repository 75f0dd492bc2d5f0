#pragma once
// The program walk: CLogic::WalkProgram reads the active PLC's program block by
// block (definition reads with the PLC digit), adds up the program checksum,
// fills the block cache, counts the block types, follows the reach of jumps and
// calls and stops by the stop rules. It serves the search's pre-walk (quiet),
// the checksum command (walks to the stored end block and sums every block,
// comment-chain blocks included) and the gateway database check (also writes
// the output-assign patch report).
//
// A documentation report rides on the same walk through ProgramWalkReport:
// CLogic::MakeWalkReport hands one to every walk, and the frame calls it at
// each step:
//
//   Prepare            before the port opens: names, limits, time, label cache, cross references
//   Open               creates the report and writes its start; false: no block is read
//   BlockHeading       before each block is read
//   ReadError          a block that could not be read (not in the checksum walk, which ends)
//   Disabled           a disabled block (type 128..254)
//   Entry              any other block: its box (a comment chain arrives once, with the
//                      blocks the walk steps over; an OUT_ASSIGN with the transfers the
//                      patch report takes, after their separator)
//   BlockEnd           after the entry: blank line, references (of the block's last index)
//   Cancelled          Exit during the walk: the cancel line, then the walk ends
//   Closing            after the last block: the end mark and the closing sections
//   Notices            after the block is shown again: the report's messages
//   Path               what the text viewer shows after a walk that is not quiet

#include <array>
#include <string>

#include "device/LogicBlock.h"
#include "state/Language.h"

class ReportWriter;

// Process-wide counters of the last walk; initial values here only.
struct WalkCounters {
    std::array<int, 256> typeCount{}; // blocks read, by stored type byte
    int otherTypeCount = 0;           // blocks of comment chains and special blocks
    int disabledCount = 0;            // disabled instructions (128..254)
};
inline WalkCounters g_walkCounters;
inline std::array<int, 256>& g_typeCount = g_walkCounters.typeCount;
inline int& g_otherTypeCount = g_walkCounters.otherTypeCount;
inline int& g_disabledCount = g_walkCounters.disabledCount;
inline void ResetWalkCounters() {
    g_walkCounters = {};
}

// --- the stop rules ---

struct WalkStopOptions {
    bool stopAtFirstEnd = false; // "Stop when finding 1st." END instruction
    bool toStoredEnd = false;    // the checksum walk goes on to the stored end block
    int storedEndBlock = 0;
};

// The reach (highest block a JUMP or SUB_CALL seen so far leads to, 1 at the
// start) and the stop after a block.
class WalkStops {
public:
    explicit WalkStops(WalkStopOptions options) : options_(options) {}
    // An enabled block `blockNumber` read: JUMP and SUB_CALL raise the reach.
    void Raise(int blockNumber, const LogicBlock& block);
    // After the block at `index` (0..399) of `type`: true when the walk ends
    // there. A program end stops it only beyond the reach (and, to the stored
    // end, from the stored end block on); after index 399 it always ends.
    bool EndsAfter(int index, int type) const;
    int Reach() const { return reach_; }

private:
    WalkStopOptions options_;
    int reach_ = 1;
};

// The blocks of a comment chain that the walk takes as one, counted from the
// block read: the rest of a sound chain, else the block alone; never past 400.
int CommentChainSpan(int blockNumber, const LogicBlock& comment);

// --- what the frame hands the report ---

struct WalkBlock {
    int index = 0;            // zero-based index of the block read
    LogicBlock block;         // as read; an OUT_ASSIGN of the gateway's database unpacked
    int chainBlocks = 1;      // a comment chain: the blocks taken with it (index .. index + chainBlocks - 1)
    bool patchFirst = false;  // an OUT_ASSIGN's first transfer goes into the patch report
    bool patchSecond = false; // its second transfer (p9 = 127) does
    ReportWriter* patch = nullptr; // the open patch report, during a database check
    int reach = 1;                 // the highest block a jump or call seen so far leads to

    int LastIndex() const { return index + chainBlocks - 1; } // the last block taken with it
};

class ProgramWalkReport {
public:
    virtual ~ProgramWalkReport() = default;
    virtual void Prepare() {}
    virtual bool Open() { return true; }
    virtual void BlockHeading(int /*index*/) {}
    virtual void ReadError(int /*index*/) {}
    virtual void Disabled(const WalkBlock& /*block*/) {}
    virtual void Entry(const WalkBlock& /*block*/) {}
    virtual void BlockEnd(const WalkBlock& /*block*/) {}
    virtual void Cancelled() {}
    virtual void Closing() {}
    virtual void Notices() {}
    virtual std::string Path() const { return {}; }
};

// How a walk ended.
enum class WalkResult {
    Completed,  // the stop rules ended it
    NotStarted, // fields that do not validate, or the port (the editor then closes)
    NoReport,   // the patch report or the report could not be created: no block read
    ReadFailed, // the checksum walk could not read a block
    Cancelled,  // Exit during the walk
};

// --- the patch report of the gateway database check ---

// "OUT_ASSGN_PATCH2.TXT" for PLC-2 (plc 1), else "OUT_ASSGN_PATCH.TXT".
const char* PatchReportName(int plc);
// Its heading, with the PLC's number.
std::string PatchReportHeading(int plc);
// The line before the box of an OUT_ASSIGN the report takes, with its one-based number.
std::string PatchSeparatorLine(int blockNumber);

// "Generating documentation %d of %d" by language.
extern const Texts6 kWalkProgressText;
