/*
 * Turns a stored block type into its behaviour row in two steps: the catalogue row names the
 * family, and that family's lookup function answers for the type.
 */
#include "plc/InstructionBehaviour.h"

#include <stdexcept>
#include <string>

#include "plc/InstructionFamilies.h"

InstructionFamilyLookup LookupOf(InstructionFamily family) {
    switch (family) {
    case InstructionFamily::Logic:
        return LogicInstructions;
    case InstructionFamily::Arithmetic:
        return ArithmeticInstructions;
    case InstructionFamily::Timer:
        return TimerInstruction;
    case InstructionFamily::JumpCall:
        return JumpCallInstructions;
    case InstructionFamily::AssignTransfer:
        return AssignTransferInstructions;
    case InstructionFamily::Control:
        return ControlInstructions;
    case InstructionFamily::Plant:
        return PlantInstructions;
    case InstructionFamily::LabelComment:
        return LabelCommentInstructions;
    case InstructionFamily::Special:
        return SpecialInstructions;
    }
    // Reached only by a value that matches no case above; with no default label, a compiler can
    // warn when a new family lacks its case.
    throw std::logic_error("no instruction family " + std::to_string(static_cast<int>(family)));
}

const InstructionBehaviour& BehaviourOf(int type) {
    return LookupOf(CatalogueRowOf(type).family)(type);
}
