#pragma once
// The behaviour columns of the instruction catalogue (device/LogicBlock.h): for
// each block type, what the PLC editor, the documentation report, the block
// search and the script compiler do with it. One file per instruction family
// fills the rows of its types (plc/InstructionFamilies.h); the modules that
// work on a block call through the row of its type (BehaviourOf).
//
// Adding a type: its data row in device/LogicBlock.cpp naming its family, and
// its behaviour row in that family's file. A column a type has no use for stays
// empty, and `without` says why ("scene: NULL draws only its symbol").

#include <optional>
#include <string>
#include <string_view>

#include "device/LogicBlock.h"
#include "plc/BlockView.h"

class BlockText;        // plc/BlockDescription.h
class BlockPainter;     // plc/BlockPainter.h
struct DocEntryContext; // plc/DocEntry.h
struct WalkBlock;       // plc/ProgramWalk.h
class BlockReferences;  // plc/ReportCells.h
struct SearchPlaces;    // plc/SearchPlaces.h
struct EditorCommand;   // plc/EditorCommands.h
class ScriptLine;       // device/ScriptDecoding.h
struct ScriptDecode;    // device/ScriptDecoding.h
enum class ScriptRefusal : int;

// When the editor's panel reads the registers behind its block.
enum class PanelMoment { BeforePaint, TimerTick };

struct InstructionBehaviour {
    // --- the PLC editor's view of the current block ---
    // The description (static 1214); nothing for a block without its own.
    std::optional<std::string> (*describe)(const BlockText& text) = nullptr;
    // The refresh's reads after the live read: the result value and bit, and
    // what the description and the drawing show besides, into the view.
    BlockView (*liveRead)(BlockView view) = nullptr;
    // Registers the panel reads before a drawing pass and on the editor's tick.
    BlockView (*panelRead)(BlockView view, PanelMoment moment) = nullptr;
    // The symbol picture of the type (resources/celmora/PlcPictures.h).
    int symbol = 0;
    // The rung or panel of the picture, after its symbol and header, from the
    // painter's view and context.
    void (*scene)(BlockPainter& painter) = nullptr;
    // The execution warning's own text, drawn on maroon; nothing: the usual one.
    std::optional<std::string> (*sceneWarning)(const LogicBlock& block) = nullptr;

    // --- the documentation report ---
    // The walk's reads for the entry (result bit, value, timer control bit,
    // operand values) into the walked block's view, in the report's layout.
    BlockView (*reportReads)(BlockView view, const WalkBlock& walked, bool ladder) = nullptr;
    void (*reportEntry)(DocEntryContext& entry) = nullptr;
    // The objects the block reads and writes, for the cross references.
    void (*references)(BlockReferences& references) = nullptr;

    // --- the block search ---
    const SearchPlaces* resultPlaces = nullptr;
    const SearchPlaces* operandPlaces = nullptr;

    // --- the editor's commands ---
    // What "Modify" runs: the command that created the type (a chooser's with
    // the choice of this type). `modifyAfresh`: the block is read again first
    // and handed over as read (type, p1, p2 + 1), a comment from its chain's
    // first block.
    const EditorCommand* modifyCommand = nullptr;
    int modifyChoice = 0;
    bool modifyAfresh = false;

    // --- the script compiler ---
    // The block of a linked instruction line whose mnemonic is one of the row's.
    ScriptRefusal (*decode)(ScriptLine& line, ScriptDecode& decoded) = nullptr;

    // Why a column above is empty, one "column: reason" each.
    std::string_view without;
};

// The behaviour of a stored type byte, from its catalogue row's family.
const InstructionBehaviour& BehaviourOf(int storedType);
