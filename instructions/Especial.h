#pragma once
// CEspecial: the dialog of the user's special blocks (types 100..126): the code
// the firmware runs, four operands and a count of indexed set points.

#include "instructions/InstructionDialog.h"

class CEspecial : public CDialog {
public:
    explicit CEspecial(CWnd* parent = nullptr);

    BOOL OnInitDialog() override;
    void OnAccept();
    void OpenLabelsEditor();

    UINT m_code = 0;                      // 2191: 100..126, the block's type
    OperandKinds4 m_kind{-1, -1, -1, -1}; // 1225, 1227, 1229, 1231
    OperandNumbers4 m_number{};           // 1226, 1228, 1230, 1232: 1..255
    UINT m_setpoints = 0;                 // 1234: 1..10

protected:
    void DoDataExchange(CDataExchange* pDX) override;
};
