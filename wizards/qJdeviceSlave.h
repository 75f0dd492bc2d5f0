#pragma once
// CqJdeviceSlave: "qJ device slave setup". Each port button makes the connected
// controller a bus slave at the address typed (1..253, narrower for Modbus and
// BACnet) through a one-statement script that the compiler compiles and
// downloads at once (qJdeviceScripts.h); "Advanced setup" opens the system
// parameters.

#include "platform/ui/Framework.h"

class CqJdeviceSlave : public CDialogEx {
public:
    explicit CqJdeviceSlave(CWnd* parent = nullptr);

    BOOL OnInitDialog() override;

    // --- fields bound to controls ---
    int m_slaveAddress = 1; // edit 1617, 1..253

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    void OnPortButton(UINT id);
    void OnAdvancedSetup();
};
