#pragma once
// CCallSub: the SUB_CALL dialog. The block stores the target's high byte and
// its low byte minus one, so a multiple of 256 cannot be stored: the next block
// is called instead. From firmware 3.13 the call may go to another PLC.

#include "instructions/InstructionDialog.h"

class CCallSub : public CInstructionDialog {
public:
    explicit CCallSub(CWnd* parent = nullptr);

    BOOL OnInitDialog() override;
    void OnAccept();

    UINT m_target = 0;                // 1806: 1..400
    DialogOperand m_condition{-1, 0}; // 1227, 1228
    int m_conditional = 0;            // 1536
    int m_inverted = 0;               // 1537
    int m_targetPlc = 0;              // 2809: 0 the same PLC, 1..3 PLC-1..3

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    bool EditsType(int type) const override;
};
