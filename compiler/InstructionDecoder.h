#pragma once
// Stage 6's instruction decoder: one linked instruction line of "script.lkr"
// ("PLC[nnn] " with the mnemonic and its operand words, the PLC marker already
// taken off) into the ten values of one logic block. The mnemonic names the
// block type and its line form through the instruction catalogue; one decoder
// per form checks each operand's kind and range and fills p1..p9.
//
//   DecodedBlock d;
//   DecodeInstructionLine(compiler, "PLC[004] AND RES_BIT_5 BI_1 BI_2 NULL_1 NULL_1", d);
//   // d.block: type 2, p1..p8 = 2, 0, 2, 1, 0, 0, 0, 0, p9 = 4

#include <string_view>

#include "compiler/CompilerState.h"
#include "compiler/Diagnostics.h"
#include "device/LogicBlock.h"

class TextFile;

struct DecodedBlock {
    LogicBlock block;
    bool temporaryLabel = false; // the LABEL of a jump placeholder (LAB_T_...)
};

// Where the mnemonic of a work line stands, after "PLC[nnn] ".
inline constexpr std::size_t kMapMnemonicColumn = 9;
// Operand words longer than this are refused rather than cut.
inline constexpr std::size_t kMaxOperandWord = 34;

// kNoCompileError with `decoded` filled, or the refusal (errors 92, 93, 94, 187,
// 202, 203, 206, 207, 208). A word that is no mnemonic gives an empty block of
// type 0. The register an instruction writes goes to TrackMaxRegisterUse.
CompileError DecodeInstructionLine(CompilerState& compiler, std::string_view workLine, DecodedBlock& decoded);

// The same into m_decodedInstruction and m_decodedTempLabel: 0, or 1 after the
// refusal and error 90 were reported into the map file.
int DecodeMapInstruction(CompilerState& compiler, std::string_view workLine, TextFile& map);
