#pragma once
// CFuncionTimer: the TIMER dialog: a timer, an oscillator or a value-to-
// frequency converter. The timer's reload value lives in the ADI register the
// block names, not in the block.

#include "instructions/ControllerRegisters.h"
#include "instructions/InstructionDialog.h"

class CFuncionTimer : public CInstructionDialog {
public:
    explicit CFuncionTimer(CWnd* parent = nullptr);

    BOOL OnInitDialog() override;
    void OnAccept();
    void OnTimerModeChange();
    void ShowTimerControlBit();

    int m_mode = -1;                      // 1225: 0 off, 1..2 timer, 3 oscillator, 4 converter
    UINT m_adi = 0;                       // 1226: 1..100, the reload register
    UINT m_reload = 0;                    // 1534: 0..9999
    UINT m_timer = 0;                     // 1234: 1..16
    std::array<DialogOperand, 2> m_operand{{{-1, 0}, {-1, 0}}}; // operands 2 and 3: 1227/1228, 1229/1230

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    bool EditsType(int type) const override;

private:
    int ReloadRegister() const; // zero-based, -1 outside 1..100
    ControllerRegisters m_registers;
};
