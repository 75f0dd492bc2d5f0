#pragma once
// What every instruction dialog shares: the operand range check with its
// variants, the type selector and its check, the labels button, the kind and
// type lists, the "Dual core active." note and the texts the dialogs share.
// A dialog takes its block from g_instructionExchange when it opens and, when
// its user accepts, writes it back there and sets g_instructionAccepted.

#include <array>
#include <span>

#include "platform/ui/Framework.h"
#include "state/Language.h"

extern const Texts6 kTypeNotAllowedText; // "Type not allowed for this instruction."
extern const Texts6 kDualCoreActiveText; // "Dual core active."

// One operand as the dialogs hold it: kind 0..12 and its one-based number.
struct DialogOperand {
    int kind = 0;
    UINT number = 0;
};

struct OperandRangeRules {
    bool raised = false;          // RES_FLT and RMT up to 255 instead of 40 and 50
    bool skipIoAndRemote = false; // AI, BI, AO, BO and RMT are not tested
    unsigned raisedOperands = ~0u; // the operands (bit k for the k-th) the raised limits apply to
};
// Raised limits while the controller runs its second core or its expanded memory.
OperandRangeRules RaisedWhileExpanded();

// The message of the first kind, in the order AI/BI, AO, BO, data, RES_FLT, TM,
// RMT, with an operand past its limit; empty when every operand is within.
std::string OperandRangeFault(std::span<const DialogOperand> operands, OperandRangeRules rules);
// Shows that message with OK; true when there was none.
bool CheckOperandRanges(std::span<const DialogOperand> operands, OperandRangeRules rules);

// The four operand pairs of the dialogs that edit p1/p2 .. p7/p8 as operands.
using OperandKinds4 = std::array<int, 4>;
using OperandNumbers4 = std::array<UINT, 4>;

// An operand that starts an array of `count` objects: the array's last element
// is held to the same limits as its first (slot 1..4).
struct OperandArray {
    int slot = 1;
    UINT count = 1;
};
// CheckOperandRanges over the four operands and the last elements of `arrays`.
bool CheckOperandRanges(const OperandKinds4& kinds, const OperandNumbers4& numbers,
                        std::span<const OperandArray> arrays, OperandRangeRules rules);
// From g_instructionExchange, and back into it.
void LoadOperands(OperandKinds4& kinds, OperandNumbers4& numbers);
void StoreOperands(const OperandKinds4& kinds, const OperandNumbers4& numbers);
std::array<DialogOperand, 4> Operands(const OperandKinds4& kinds, const OperandNumbers4& numbers);
// Binds them to the kind lists 1225.. and the number edits 1226.. (every other
// id), with the number range 1..255 except for the slots in `unlimited` (bit n - 1).
void ExchangeOperands(CDataExchange* pDX, OperandKinds4& kinds, OperandNumbers4& numbers,
                      unsigned unlimited = 0);
// One of them (slot 1..4), for the dialogs with fewer operands.
void ExchangeOperand(CDataExchange* pDX, int slot, int& kind, UINT& number, bool unlimited = false);

// The 43 instruction types into the selector 1233, the 13 kinds into a kind list.
void FillTypeList(CWnd& dialog);
void FillKindList(CWnd& dialog, int listId);
// A dialog's own fixed list, in order.
void FillList(CWnd& dialog, int listId, std::span<const char* const> entries);
// The note in `staticId` while the second core runs.
void ShowDualCoreNote(CWnd& dialog, int staticId);
void EnableControl(CWnd& dialog, int id, bool enabled);
void ShowControl(CWnd& dialog, int id, bool shown);

// The conditional jump's and call's "Invert" box (disabled in the templates):
// enabled from firmware 2.74; below, an inversion already stored is said and
// keeps its tick, so OK stores it unchanged.
void GateLogicInversion(CWnd& dialog, int checkId, bool inverted);

// The choosers' picture buttons: each button's bitmap as a block of `block`
// size at (8, 4), in the mapping that scales the dialog's client width by
// `share` (and g_zoomFactor).
struct ChooserPicture {
    int buttonId = 0;
    int bitmapId = 0;
};
void DrawChooserPictures(CWnd& chooser, std::span<const ChooserPicture> pictures, float share, CSize block);

// The point-label editor, as the feature buttons open it.
void OpenLabelsEditor();

// The base of the instruction dialogs with a type selector (1233) and a labels
// button (1356). `m_type` is the selector's index, which is the type.
class CInstructionDialog : public CDialog {
public:
    CInstructionDialog(UINT templateId, CWnd* parent);

    // Reads the fields; a type the dialog does not edit puts the one before back
    // and says so. Then lays the dialog out for the type.
    void OnTypeChange();
    void OpenLabelsEditor();

    int m_type = -1;

protected:
    virtual bool EditsType(int type) const = 0;
    virtual void LayOutForType() {}
};
