#pragma once
// The instruction families, one file each, holding the whole behaviour of
// their types (plc/InstructionBehaviour.h). The catalogue's rows name them;
// each answers its own types only (NotOfFamily for any other).

#include <stdexcept>
#include <string>

#include "plc/InstructionBehaviour.h"

// A family's file: the behaviour row of each of its types.
using InstructionFamilyLookup = const InstructionBehaviour& (*)(int type);
// The file of a catalogue row's family.
InstructionFamilyLookup LookupOf(InstructionFamily family);

// What a family answers for a type that is not its own: the catalogue and the
// family disagree, and no row of another type may stand in.
[[noreturn]] inline void NotOfFamily(const char* family, int type) {
    throw std::logic_error(std::string(family) + " holds no behaviour of type " + std::to_string(type));
}

// AND .. INVERT, the six compares, HYST/InRANGE, START/STOP, AND/OR, AND/NOR
// inverted and ONLINE_RMT.
const InstructionBehaviour& LogicInstructions(int type);
// ADD, SUBTRACT, MULTIPLY, DIVIDE and LIMITS.
const InstructionBehaviour& ArithmeticInstructions(int type);
const InstructionBehaviour& TimerInstruction(int type);
// JUMP and SUB_CALL.
const InstructionBehaviour& JumpCallInstructions(int type);
// OUT_ASSIGN and MULTI_TRANSF.
const InstructionBehaviour& AssignTransferInstructions(int type);
// PROP_CONTROL, AHU_STAGE, PID, PROP_STAGER, LEADER_CALC and STAGGD_START.
const InstructionBehaviour& ControlInstructions(int type);
// The plant boxes, types 23..28: the pulse counter, minimum, maximum and
// average, the alternation and the hour meter.
const InstructionBehaviour& PlantInstructions(int type);
// SECTIO_LABEL and the comment chain blocks.
const InstructionBehaviour& LabelCommentInstructions(int type);
// NULL, LIGHT_GROUP, the user special blocks, the program end, the disabled
// blocks and the bytes that name no instruction.
const InstructionBehaviour& SpecialInstructions(int type);
