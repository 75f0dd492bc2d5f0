#pragma once
// The commands of the PLC editor's instruction buttons, as data. A create
// command hands the current block to its instruction dialog (through the
// template it names, plc/InstructionDialogs.h), writes back what the dialog
// accepted and reads the block again; a chooser command first asks its chooser
// which instruction to create. Each family writes the commands of its types
// and names them in its rows' modify column; the editor's buttons are the
// buttons of the commands the rows name (EditorCommands).

#include <array>
#include <vector>

#include "device/LogicBlock.h"
#include "state/Language.h"

struct EditorCommand {
    std::array<int, 2> buttons{}; // the editor's buttons that run it (0: none)
    int dialog = 0;               // the instruction dialog's template, or the chooser's
    // The types it edits besides an empty block.
    bool (*accepts)(const LogicBlock& block) = nullptr;
    int type = 0;   // handed over; the default type of CLogicMathComp's family
    int family = 0; // CLogicMathComp's selector, 0 for the other dialogs
    // The type to hand over, when the editor's block decides it.
    int (*handOver)(const LogicBlock& block) = nullptr;
    // A chooser's commands: choice n at n - 1; and the choices (bit n - 1)
    // that need firmware 2.74.
    std::array<const EditorCommand*, 4> choices{};
    unsigned gated = 0;
    const Texts6* caption = nullptr; // the first button's caption
    // Said instead of creating the block at block 1, where it may not stand.
    const Texts6* refusedAtFirstBlock = nullptr;
    // The dialog edits comment chains: the editor decodes the chain's text again.
    bool editsChain = false;

    bool IsChooser() const { return choices[0] != nullptr; }
};

// The commands rows of more than one family name: the math command (the
// arithmetic family's, also MINIMUM, MAXIMUM and AVERAGE), the logic command
// (the logic family's, also LIMITS) and the stager chooser (the control
// family's, also ALTER_PARALL).
extern const EditorCommand kMathCommand;
extern const EditorCommand kLogicCommand;
extern const EditorCommand kStagerChooserCommand;
// The alternation's command, a choice of the stager chooser.
extern const EditorCommand kAlterParallCommand;

// The commands the catalogue's rows name, each once, choosers before the
// commands they choose between.
std::vector<const EditorCommand*> EditorCommands();
// The templates they open.
std::vector<int> EditorCommandTemplates();
// The command of an editor's button; nullptr for a button of no command.
const EditorCommand* EditorCommandOfButton(int button);
