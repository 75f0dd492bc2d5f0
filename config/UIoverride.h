#pragma once
// CUIoverride: "UI-%d override", the override values of one universal input: an
// analog value and an off/on state. The caller fills the three members, runs the
// dialog, and overrides the input only when it ends with OK ("Override"), reading
// the edited value and state from the same members.

#include "platform/ui/Framework.h"

class CUIoverride : public CDialogEx {
public:
    CUIoverride();

    BOOL OnInitDialog() override;

    int m_uiNumber = 1;          // the universal input, 1..40
    float m_aiOverrideValue = 0; // "AI override value"
    int m_biOverrideState = 0;   // "BI override value": 0 "Off", 1 "On"

protected:
    void DoDataExchange(CDataExchange* pDX) override;
};
