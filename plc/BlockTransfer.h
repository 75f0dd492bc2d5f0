#pragma once
// Single-block traffic with the controller, for the PLC editor and its tools:
// the write of one block with the emulator's echo check and the read-back of
// block 1, its failure report (in a command-line run the process ends with 21),
// the erase, the copy tool's reads and writes by block number, the reads of a
// block's current values, and the quiet decode of a comment chain. Every
// operation expects the port open; none shows anything unless it says so.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "device/LogicBlock.h"
#include "plc/BlockFrames.h"
#include "state/Language.h"

// --- texts the transfers and the refresh show ---
extern const Texts6 kPlcPortErrorText;      // "Error opening serial communication port."
extern const Texts6 kReadDeviceText;        // "Error reading from device"
extern const Texts6 kOverwriteText;         // "Overwrite existing file ?\n\n%s"
extern const Texts6 kPlcWriteFailedText;    // "Error saving PLC-%d instruction, ..."
extern const Texts6 kEraseQuestionText;     // "Current instruction is not empty, do you want to erase it?"
extern const Texts6 kEraseCommentChainText; // "%d multiple linked instructions must be cleared in block"

// A TIMER's count is ADI p9 + 100; its control bit is RES_BIT p9 + 20 (zero-based).
inline constexpr int kTimerCountBase = 100;
inline constexpr int kTimerControlBase = 20;

// --- writes ---

// Writes `block` to block `blockNumber` (1..400) of g_activePlc. With the local
// emulator, a bare "A" is sent once more and a reply that does not echo the
// block is rewritten once (and logged in CommSeq.LOG). Writing block 1 reads its
// type back. True when the controller took the block.
bool SendBlockWrite(int blockNumber, const LogicBlock& block);
// A refused write: in a command-line run "script_error.txt" of the project
// folder and the console get "Script_PLC-%d_load_error" and the process ends
// with 21; otherwise the message, with OK.
void ReportBlockWriteFailure();
// Ten zero bytes to the block; the reply is not looked at.
void SendBlockErase(int blockNumber);

// The copy tool's: nothing for a block number outside 1..400. A failed read
// leaves `block` as it was. Each answers whether the controller answered the
// read, or took the write.
bool ReadBlockAt(int blockNumber, LogicBlock& block);
bool WriteBlockAt(int blockNumber, const LogicBlock& block);

// The nine characters of block `index` (zero-based; a jump's target may lie
// past 400) of g_activePlc when it is a section label, else nine blanks, also
// for a failed read. One transaction.
std::string ReadSectionLabelAt(int index);

// --- the block refresh's reads; empty for a failed or unsent read ---

std::optional<BlockResultReply> ReadBlockResults(int blockNumber);
std::optional<BlockLiveReply> ReadBlockLive(int blockNumber);
std::optional<int> ReadResBitValue(int number, int address);
std::optional<std::array<int, 4>> ReadResBitBank(int first);
std::optional<int> ReadBoOverride(int number);
std::optional<float> ReadGatewayValue(int kind, int number);
// The program words of table 0x71 (BlockFrames.h): a word, or the time stamp's two.
std::optional<int> ReadProgramWord(int address);
std::optional<std::uint32_t> ReadProgramTimeStamp(int address);
// ReadPointValue at g_busAddress; an object number outside 0..255 is not sent.
std::optional<float> ReadObjectValue(int type, int number);
// The RES_FLT result register (zero-based) as the refresh reads an operand of
// that kind: the gateway's own, else ADF number + 100, or from 40 on with
// expanded points the extended register; an object number past 255 is not sent.
std::optional<float> ReadResultRegister(int number);

// The value of an operand (kind, zero-based number) as the refresh reads it.
enum class OperandRead {
    Base,
    Condition,       // JUMP and SUB_CALL: RES_BIT at address 0, no gateway branch for RES_FLT
    ProcessVariable, // PROP_CONTROL: RES_BIT and K_BYTE give 0 without a read
};
// A failed RES_BIT read gives 0; any other failed read gives nothing.
std::optional<float> ReadOperandValue(int kind, int number, OperandRead use);

// --- the comment chain ---

// Comment chains are decoded and written as long texts from this firmware on.
inline constexpr float kFirmwareQuietDecode = 2.74f;

// A comment chain read block by block from `firstBlock`: its text (seven blanks
// for a block whose read failed, cut at the first zero byte) and the blocks not
// read, in order.
struct CommentChainRead {
    std::string text;
    std::vector<int> unread;
};
CommentChainRead ReadCommentChain(int firstBlock, int count);

// The section-label dialog's quiet decode: with firmware 2.74 or later and a
// COMMENT in g_instructionExchange, reads the chain's blocks from
// g_sectionLabelDialog.firstBlock (seven blanks for a failed read) into its
// text and block count. Returns false when the quiet decode does not apply
// (the dialog would run as the ordinary label dialog).
bool RunSectionLabelQuietDecode();

// --- process-wide state of the block refresh; initial values here only ---
struct BlockRefreshState {
    std::uint8_t plcActivity = 0;         // activity byte of the last live read; the progress bar's position
    std::uint8_t plcActivityPrevious = 0; // the one of the read before
    int plcActivityChanged = 0;           // the last live read saw it change
    int blockFastScan = 0;                // the refresh stops after decoding the block
    std::array<float, 6> stagerSetpoints{}; // the last PROP_STAGER's first six set points
    int readFailShown = 0;                  // "Comm fail on read 2." was shown
    std::uint8_t chainErrorShown = 0;       // the corrupt-sequence message was shown
    int alterLivePhase = 0;                 // the ALTER_PARALL panel reads its inputs (0) or outputs (1)
    int alterLiveValue = 0;                 // the panel's leader: operand 3's point after its first
};
inline BlockRefreshState g_blockRefreshState;
inline std::uint8_t& g_plcActivity = g_blockRefreshState.plcActivity;
inline std::uint8_t& g_plcActivityPrevious = g_blockRefreshState.plcActivityPrevious;
inline int& g_plcActivityChanged = g_blockRefreshState.plcActivityChanged;
inline int& g_blockFastScan = g_blockRefreshState.blockFastScan;
inline int& g_walkingToEnd = g_blockFastScan; // the editor handlers' name
inline std::array<float, 6>& g_stagerSetpoints = g_blockRefreshState.stagerSetpoints;
inline int& g_readFailShown = g_blockRefreshState.readFailShown;
inline std::uint8_t& g_chainErrorShown = g_blockRefreshState.chainErrorShown;
inline int& g_alterLivePhase = g_blockRefreshState.alterLivePhase;
inline int& g_alterLiveValue = g_blockRefreshState.alterLiveValue;
inline int& g_alterLeader = g_alterLiveValue; // the editor handlers' name
inline void ResetBlockRefreshState() {
    g_blockRefreshState = {};
}
