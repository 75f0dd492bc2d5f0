#pragma once
// The wire format of the PLC programs: the logic-block frames of table 0x69
// (definition, live and result reads, block write) and the per-PLC program words
// of table 0x71 (checksum, end block, time stamp), with their reply decoders.
// Pure functions; the transfers send them through SendAndWait.

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "device/LogicBlock.h"

// --- table 0x69 ---

// The address of block `index` (zero-based) of `plc` (0..2): plc * 0x1000 + index,
// so the first hex digit of the address is the PLC digit. Empty for a PLC outside
// 0..2 or an index of 0x1000 or more, which would address another PLC's block.
std::optional<int> LogicBlockAddress(int plc, int index);

// ">aa1E69" sub address: sub is kLogicDefinition, kLogicLive or kLogicResults.
std::optional<std::string> LogicReadFrame(int plc, int sub, int index);
// ">aa2E6900" address, then type and p1..p9 as two hex digits each (the low
// byte of each value, so an unpacked index field loses its high bits here).
std::optional<std::string> LogicWriteFrame(int plc, int index, const LogicBlock& block);

// Where the write frame carries its twenty data characters.
inline constexpr std::size_t kLogicWriteDataOffset = 13;
inline constexpr std::size_t kLogicWriteDataLength = 20;

// Decoders take the SendAndWait result with the reply: a failed transaction, a
// reply that is not "A" or one too short for its fields decodes to nothing.

// Sub 0: type and p1..p9.
std::optional<LogicBlock> DecodeBlockDefinition(int result, const std::string& reply);

// Sub 1: the definition, the live flags byte (bits 0..3 operand states, 4..7
// operand validity), the four operand values and the PLC activity byte.
struct BlockLiveReply {
    LogicBlock block;
    int flags = 0;
    std::array<float, 4> opValue{};
    int activity = 0;
};
std::optional<BlockLiveReply> DecodeBlockLive(int result, const std::string& reply);

// Sub 2: the stored type, the bit result (as a float) and the float result.
struct BlockResultReply {
    int type = 0;
    float bitResult = 0;
    float floatResult = 0;
};
std::optional<BlockResultReply> DecodeBlockResults(int result, const std::string& reply);

// The result text of the refresh's status line: "(RB=%d)", "(RF=%1.3f)" or
// "(na)" by the type read, "(ERR)" for a failed read.
std::string BlockResultText(const std::optional<BlockResultReply>& results);

// The local emulator answers a block write with "A", the twenty data characters,
// the four-digit block index (without the PLC digit), the checksum and CR.
bool IsEmulatorWriteEcho(const std::string& reply, const std::string& frame, int index);
// "A" followed directly by CR.
bool IsBareAcknowledge(const std::string& reply);

// Eight characters: "1" where bit i of the byte is set, else "0", bit 0 first.
std::string FlagsToBitString(int byte);

// --- the reads of a block's current values ---

// Object numbers travel in one byte: a number outside 0..255 makes no frame
// (the read is not sent and counts as failed).
// RES_BIT value: table 0x6C, the zero-based RES_BIT in the sub-byte; the value at reply offset 3.
std::optional<std::string> ResBitValueFrame(int number, int address);
std::optional<int> DecodeResBitValue(int result, const std::string& reply);
// Four bytes of RES_BIT states from a zero-based RES_BIT: table 0x6F sub 3.
std::string ResBitBankFrame(int first);
std::optional<std::array<int, 4>> DecodeResBitBank(int result, const std::string& reply);
// The override byte of a binary output: table 0x6F sub 6, the zero-based BO.
std::optional<std::string> BoOverrideFrame(int number);
std::optional<int> DecodeBoOverride(int result, const std::string& reply);
// A value of the gateway's own database: table 0x64, the kind as sub-byte, the
// zero-based number as address; the float at reply offset 3.
std::string GatewayValueFrame(int kind, int number);
std::optional<float> DecodeGatewayValue(int result, const std::string& reply);

// --- table 0x71, bank 0: three words per PLC ---

int ChecksumWordAddress(int plc);  // 32270 + 2 * plc, 16 bits
int EndBlockWordAddress(int plc);  // 32276 + 2 * plc, 16 bits
int TimeStampWordAddress(int plc); // 32366 + 4 * plc, 32 bits

std::string ProgramWordReadFrame(int address);
std::string ProgramWordWriteFrame(int address, int value);             // byte count 2
std::string TimeStampWriteFrame(int address, std::uint32_t timeStamp); // byte count 4

std::optional<int> DecodeProgramWord(int result, const std::string& reply);
// The word at offset 1 is the high half, the word at offset 5 the low half.
std::optional<std::uint32_t> DecodeTimeStamp(int result, const std::string& reply);
