#pragma once
// The hand-off between the PLC editor and the instruction dialogs: one block in
// the shown form (operand indices and the result one-based; for LIGHT_GROUP only
// p9, for ALTER_PARALL not p9), the flag an accepting dialog sets, and the
// section-label dialog's quiet decode of a comment chain, whose text the block
// refresh and the documentation read.

#include <cstdint>
#include <string>

struct InstructionExchangeRecord {
    int blockNumber = 0; // one-based; set by the editor's create commands
    int family = 0;      // CLogicMathComp only: 1 math, 2 logic, 3 compare
    int type = 0;
    int p1 = 0, p2 = 0, p3 = 0, p4 = 0, p5 = 0, p6 = 0, p7 = 0, p8 = 0, p9 = 0;
    // False after a live read failed for this block: the create commands hand
    // no stale block to a dialog.
    bool filled = false;
};

// What the section-label dialog holds of its quiet decode.
struct SectionLabelDialogState {
    std::uint8_t quiet = 0; // the caller asks for the quiet decode
    int firstBlock = 1;     // one-based first block of the chain
    std::string text;       // chain count x 7 characters
    int blockCount = 0;     // blocks the decode read
};

// Process-wide state of the hand-off; initial values here only.
struct InstructionExchangeState {
    InstructionExchangeRecord exchange; // the record
    int accepted = 0;                   // the dialog's user accepted
    SectionLabelDialogState sectionLabel;
    std::uint8_t showScopingWarnings = 1; // the output assignment's "Show scoping warnings", for the run
};
inline InstructionExchangeState g_instructionExchangeState;
inline InstructionExchangeRecord& g_instructionExchange = g_instructionExchangeState.exchange;
inline int& g_instructionAccepted = g_instructionExchangeState.accepted;
inline SectionLabelDialogState& g_sectionLabelDialog = g_instructionExchangeState.sectionLabel;
inline std::uint8_t& g_showScopingWarnings = g_instructionExchangeState.showScopingWarnings;
inline void ResetInstructionExchangeState() {
    g_instructionExchangeState = {};
}
