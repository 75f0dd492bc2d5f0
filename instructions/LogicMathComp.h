#pragma once
// CLogicMathComp: the dialog of the logic, math and compare instructions (types
// 2..18, 24..26, 32..35, 39, 42): four operands and a result register, laid
// out by the type; HYST/InRANGE keeps its options in operand 4's number.

#include <array>

#include "instructions/InstructionDialog.h"

// HYST/InRANGE's options as operand 4 carries them (number - 1).
enum HystOption : int {
    kHystInvert = 1,    // bit 0
    kHystInclusive = 2, // bit 1: Low <= X <= High
    kHystMode = 4,      // bit 2: hysteresis, else in range
};
int HystOptionWord(bool invert, bool inclusive, bool hysteresis);

// The types the dialog edits.
bool IsLogicMathCompType(int type);

class CLogicMathComp : public CInstructionDialog {
public:
    explicit CLogicMathComp(CWnd* parent = nullptr);

    BOOL OnInitDialog() override;
    void OnAccept();
    void OnRangeMode();
    void OnHysteresisMode();
    void OnInvertOption();
    void OnInclusiveOption();
    void ShowEncodeHelp();
    void UpdateResultCaption();

    // --- fields bound to the controls ---
    OperandKinds4 m_kind{1, 1, 1, 1};     // 1225, 1227, 1229, 1231
    OperandNumbers4 m_number{1, 1, 1, 1}; // 1226, 1228, 1230, 1232: 1..255
    UINT m_result = 1;                    // 1234: 1..256
    int m_rangeMode = 0;                  // 0 In Range, 1 Hysteresis
    int m_invert = 0;
    int m_inclusive = 0;
    int m_family = 0; // 1 RES_FLT result, 2 RES_BIT (3 compare, as the editor hands it)

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    bool EditsType(int type) const override;
    void LayOutForType() override;

private:
    void SetOptionBit(int bit, bool set);
    void ShowNotes();
};
