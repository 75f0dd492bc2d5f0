#pragma once
// CMultipleTransfer: the MULTI_TRANSF dialog. The instruction copies a run of
// consecutive objects (from operand 1's) into another run (from operand 2's);
// operands 3 and 4 are not edited and go back as they came.

#include "instructions/InstructionDialog.h"

class CMultipleTransfer : public CDialog {
public:
    explicit CMultipleTransfer(CWnd* parent = nullptr);

    BOOL OnInitDialog() override;
    void OnAccept();
    // The range texts of both arrays; false when a field or the count is wrong.
    bool RefreshTransferRanges();
    void OnRangeFieldChange();
    void OpenLabelsEditor();

    int m_type = 0;
    OperandKinds4 m_kind{-1, -1, -1, -1}; // 1225, 1227, 1229, 1231
    OperandNumbers4 m_number{};           // 1226, 1228, 1230, 1232
    UINT m_count = 0;                     // 1234: 1..40 objects

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    bool m_sayingCount = false;
};
