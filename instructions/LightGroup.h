#pragma once
// CLightGroup: the LIGHT_GROUP dialog: eight circuits (binary outputs BO-1..40,
// 0 for none) switched together from one control source, RES_BIT-1..20
// (without priorities) or a virtual output BO-41..60 (with priorities). The
// block keeps only the source's number; its range tells the kind.

#include "instructions/InstructionDialog.h"

class CLightGroup : public CInstructionDialog {
public:
    explicit CLightGroup(CWnd* parent = nullptr);

    BOOL OnInitDialog() override;
    void OnAccept();

    std::array<UINT, 8> m_circuit{}; // 1240..1247: 0..40
    UINT m_source = 0;               // 1234: 1..60
    int m_sourceKind = -1;           // radio 1499: 0 RES_BIT, 1 BO

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    bool EditsType(int type) const override;
};
