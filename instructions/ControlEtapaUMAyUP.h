#pragma once
// CControlEtapaUMAyUP: the AHU_STAGE dialog, one heating or cooling stage of an
// air-handling or rooftop unit. Its set point, differential, three timers and
// mode live in six registers from operand 3, not in the block.

#include "instructions/ControllerRegisters.h"
#include "instructions/InstructionDialog.h"

// The refusal of operand 3's six registers running past its kind's last one;
// empty when they fit.
std::string SixRegisterFault(const DialogOperand& operand3);

class CControlEtapaUMAyUP : public CInstructionDialog {
public:
    explicit CControlEtapaUMAyUP(CWnd* parent = nullptr);

    BOOL OnInitDialog() override;
    void OnOK() override;
    // Says when operand 3 cannot hold the registers, then names them; false
    // when the fields or the kind are wrong.
    bool ShowRegisterMap();
    void OnRegisterFieldChange();

    OperandKinds4 m_kind{-1, -1, -1, -1}; // 1225, 1227, 1229, 1231
    OperandNumbers4 m_number{};           // 1226, 1228, 1230, 1232
    int m_offTimer = -1;                  // 1234: 0 not used, else TM-n
    int m_onTimer = -1;                   // 1237
    float m_setpoint = 0;                 // 1520
    float m_differential = 0;             // 1521
    int m_stageTimer = -1;                // 1238
    int m_mode = -1;                      // 1809/1810: 0 heating, 1 cooling

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    bool EditsType(int type) const override;

private:
    ControllerRegisters m_registers;
};
