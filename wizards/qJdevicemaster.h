#pragma once
// CqJdevicemaster: "qJ device master setup". Each port button makes the
// connected controller a bus master on that port through a one-statement
// script that the compiler compiles and downloads at once (qJdeviceScripts.h);
// "Advanced setup" opens the system parameters.

#include "platform/ui/Framework.h"

class CqJdevicemaster : public CDialogEx {
public:
    explicit CqJdevicemaster(CWnd* parent = nullptr);

    BOOL OnInitDialog() override;

private:
    void OnPortButton(UINT id);
    void OnAdvancedSetup();
};
