#pragma once
// CJump: the JUMP dialog. The jump at block b skips `distance` blocks (it goes
// to b + distance + 1); a conditional jump is taken while its operand is at
// least 1, or while it is 0 when inverted.

#include "instructions/InstructionDialog.h"

class CJump : public CInstructionDialog {
public:
    explicit CJump(CWnd* parent = nullptr);

    BOOL OnInitDialog() override;
    void OnAccept();

    UINT m_distance = 0;                  // 1241: 1..200
    DialogOperand m_condition{-1, 0};     // 1227, 1228
    int m_conditional = 0;                // 1536
    int m_inverted = 0;                   // 1537

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    bool EditsType(int type) const override;
};
