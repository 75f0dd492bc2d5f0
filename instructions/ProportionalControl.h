#pragma once
// CProportionalControlSelector: the proportional-control chooser, "PI"
// (PROP_CONTROL, m_choice 1) or "PID " (PID, 2); closing it any other way
// leaves 0.
// CProportionalControl: the PROP_CONTROL dialog. The set point and band (a
// pair from operand 2) and the minimum, maximum and integration (a triple from
// operand 3) live in controller registers, not in the block.

#include "instructions/ControllerRegisters.h"
#include "instructions/InstructionDialog.h"

class CProportionalControlSelector : public CDialogEx {
public:
    explicit CProportionalControlSelector(CWnd* parent = nullptr);

    BOOL OnInitDialog() override;
    void OnPaint() override;
    void OnProportional();
    void OnPid();

    int m_choice = 0;

private:
    void DrawPictures();
};

class CProportionalControl : public CInstructionDialog {
public:
    explicit CProportionalControl(CWnd* parent = nullptr);

    BOOL OnInitDialog() override;
    void OnAccept();
    void ShowBandRegisters();
    void ShowLimitRegisters();
    void OnBandKindChange();
    void OnLimitKindChange();

    OperandKinds4 m_kind{-1, -1, -1, -1}; // 1225, 1227, 1229, 1231
    OperandNumbers4 m_number{};           // 1226, 1228, 1230, 1232
    UINT m_options = 0;                   // 1234: p9, handed back unchanged
    float m_sp = 0, m_pb = 0;             // 1520, 1521
    float m_min = 0, m_max = 0, m_int = 0; // 1522, 1523, 1524

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    bool EditsType(int type) const override;

private:
    // The names of `count` registers from operand `slot` into the statics from `firstId`.
    void ShowRegisterNames(int slot, int firstId, int count);
    ControllerRegisters m_registers;
};
