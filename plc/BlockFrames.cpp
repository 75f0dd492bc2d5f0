/*
 * Builds the link frames for PLC logic blocks and program words and turns the replies back into
 * values, without sending anything or keeping state. Block requests pass through one address
 * check, so a PLC or index out of range yields no frame. The reply decoders first test the
 * transaction result, the leading "A" and the length, and only then read fields at fixed byte
 * positions. The echo tests serve the emulator, whose write replies repeat the data sent.
 */
#include "plc/BlockFrames.h"

#include "link/Points.h"
#include "platform/io/TextFile.h"

namespace {

constexpr int kChecksumWordBase = 32270;
constexpr int kEndBlockWordBase = 32276;
constexpr int kTimeStampWordBase = 32366;
constexpr int kLiveReplyBytes = 28;  // type, p1..p9, flags, four floats, activity
constexpr int kResultReplyBytes = 9; // type and two floats
// An echo is "A" at 0, the twenty data characters at 1..20, the index digits at 21..24, two
// checksum characters at 25..26 and CR at 27.
constexpr std::size_t kEchoIndexOffset = 21;
constexpr std::size_t kEchoEnd = 27;

bool Accepted(int result, const std::string& reply, int bytes) {
    return result == 0 && reply.starts_with('A') && ReplyHasBytes(reply, bytes);
}

LogicBlock BlockAt(const std::string& reply) {
    LogicBlock block;
    for (int i = 0; i < kBlockBytes; ++i)
        block[i] = HexToByte(ReplyByteOffset(i), reply);
    return block;
}

} // namespace

std::optional<int> LogicBlockAddress(int plc, int index) {
    // The index limit is the PLC's whole address range, not the 400 program blocks, so a jump
    // target past 400 can still be read; plc 2 with index 399 gives 0x218F.
    if (plc < 0 || plc >= kPlcCount || index < 0 || index >= kLogicPlcStride) return std::nullopt;
    return plc * kLogicPlcStride + index;
}

std::optional<std::string> LogicReadFrame(int plc, int sub, int index) {
    const std::optional<int> address = LogicBlockAddress(plc, index);
    if (!address) return std::nullopt;
    return TableReadFrame(kTableLogicBlocks, sub, *address);
}

std::optional<std::string> LogicWriteFrame(int plc, int index, const LogicBlock& block) {
    const std::optional<int> address = LogicBlockAddress(plc, index);
    if (!address) return std::nullopt;
    std::array<std::uint8_t, kBlockBytes> data{};
    for (int i = 0; i < kBlockBytes; ++i)
        data[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(block[i] & 0xFF);
    return TableWriteFrame(kTableLogicBlocks, 0, *address, data);
}

std::optional<LogicBlock> DecodeBlockDefinition(int result, const std::string& reply) {
    if (!Accepted(result, reply, kBlockBytes)) return std::nullopt;
    return BlockAt(reply);
}

std::optional<BlockLiveReply> DecodeBlockLive(int result, const std::string& reply) {
    if (!Accepted(result, reply, kLiveReplyBytes)) return std::nullopt;
    BlockLiveReply live;
    live.block = BlockAt(reply);
    live.flags = HexToByte(ReplyByteOffset(10), reply);
    // Each float takes four bytes, so the values start at bytes 11, 15, 19 and 23, and the
    // activity byte follows at 27, the last of the 28 checked above.
    for (int i = 0; i < 4; ++i)
        live.opValue[static_cast<std::size_t>(i)] = HexToFloat(ReplyByteOffset(11 + 4 * i), reply);
    live.activity = HexToByte(ReplyByteOffset(27), reply);
    return live;
}

std::optional<BlockResultReply> DecodeBlockResults(int result, const std::string& reply) {
    if (!Accepted(result, reply, kResultReplyBytes)) return std::nullopt;
    return BlockResultReply{HexToByte(ReplyByteOffset(0), reply), HexToFloat(ReplyByteOffset(1), reply),
                            HexToFloat(ReplyByteOffset(5), reply)};
}

std::string BlockResultText(const std::optional<BlockResultReply>& results) {
    if (!results) return "(ERR)";
    const InstructionInfo* info = FindInstruction(results->type);
    // A type without an entry gives a null info, which counts as None and ends as "(na)".
    switch (info ? info->liveResult : LiveResult::None) {
    case LiveResult::Bit:
        return Format("(RB=%d)", TruncateToInt(results->bitResult));
    case LiveResult::Float:
        return Format("(RF=%1.3f)", static_cast<double>(results->floatResult));
    case LiveResult::None:
        break;
    }
    return "(na)";
}

bool IsEmulatorWriteEcho(const std::string& reply, const std::string& frame, int index) {
    // The size test stands before the access at offset 27, so a short reply is rejected without
    // being indexed.
    if (!reply.starts_with('A') || reply.size() <= kEchoEnd || reply[kEchoEnd] != '\r') return false;
    // With a frame shorter than the data offset, the compare below would throw std::out_of_range.
    if (frame.size() < kLogicWriteDataOffset + kLogicWriteDataLength) return false;
    return HexToWord(kEchoIndexOffset, reply) == index &&
           reply.compare(1, kLogicWriteDataLength, frame, kLogicWriteDataOffset, kLogicWriteDataLength) == 0;
}

bool IsBareAcknowledge(const std::string& reply) {
    return reply == "A\r";
}

int ChecksumWordAddress(int plc) {
    // plc has to be 0..2: the words lie at 32270, 32272 and 32274, and one step further is already
    // PLC 0's end block word.
    return kChecksumWordBase + 2 * plc;
}

int EndBlockWordAddress(int plc) {
    return kEndBlockWordBase + 2 * plc;
}

int TimeStampWordAddress(int plc) {
    return kTimeStampWordBase + 4 * plc;
}

std::string ProgramWordReadFrame(int address) {
    return TableReadFrame(kTableExtMemory, kBankSystem, address);
}

std::string ProgramWordWriteFrame(int address, int value) {
    // High byte first, as DecodeProgramWord reads it: 0x1234 goes out as 0x12, 0x34.
    const std::uint8_t data[] = {static_cast<std::uint8_t>(value >> 8), static_cast<std::uint8_t>(value)};
    return ExtMemoryWriteFrame(kBankSystem, address, data);
}

std::string TimeStampWriteFrame(int address, std::uint32_t timeStamp) {
    const std::uint8_t data[] = {
        static_cast<std::uint8_t>(timeStamp >> 24), static_cast<std::uint8_t>(timeStamp >> 16),
        static_cast<std::uint8_t>(timeStamp >> 8), static_cast<std::uint8_t>(timeStamp)};
    return ExtMemoryWriteFrame(kBankSystem, address, data);
}

std::optional<int> DecodeProgramWord(int result, const std::string& reply) {
    if (!Accepted(result, reply, 2)) return std::nullopt;
    return HexToWord(ReplyByteOffset(0), reply);
}

std::optional<std::uint32_t> DecodeTimeStamp(int result, const std::string& reply) {
    if (!Accepted(result, reply, 4)) return std::nullopt;
    // The cast comes before the shift so that a high word of 0x8000 or more does not reach an
    // int's sign bit; 0x1234 and 0x5678 give 0x12345678.
    return static_cast<std::uint32_t>(HexToWord(ReplyByteOffset(0), reply)) << 16 |
           static_cast<std::uint32_t>(HexToWord(ReplyByteOffset(2), reply));
}
