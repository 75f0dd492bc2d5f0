#pragma once
// CHorometro: the HOUR_METER dialog. Operand 1 is the RUN input, operand 2 the
// ADF that keeps the hours, the result the RES_FLT of the 5-minute partials;
// operands 3 and 4 are not used and go back as they came.

#include "instructions/InstructionDialog.h"

class CHorometro : public CInstructionDialog {
public:
    explicit CHorometro(CWnd* parent = nullptr);

    BOOL OnInitDialog() override;
    void OnAccept();
    void OnHoursRegisterChange(); // operand 2's kind list

    OperandKinds4 m_kind{-1, -1, -1, -1}; // 1225, 1227, 1229, 1231
    OperandNumbers4 m_number{};           // 1226, 1228, 1230, 1232
    UINT m_result = 0;                    // 1234: 1..40

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    bool EditsType(int type) const override;
};
