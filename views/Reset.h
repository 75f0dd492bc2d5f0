#pragma once
// CReset: "Reset Helvane", restarts the controller or the GTW7 gateway, and puts
// the controller into bootloader mode. Both actions end the dialog as cancelled.

#include "device/DeviceDialog.h"

class CReset : public CDeviceDialog {
public:
    CReset();

    BOOL OnInitDialog() override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    void Restart();
    void EnterBootloader();
    void OnBootloaderEnable();
    void ShowBootloaderHelp();

    // fields bound to the controls
    int m_bootloaderEnable = 0; // "Enable bootloader mode"
    int m_resetGateway = 0;     // "Reset Gtw7 ": the restart goes to the gateway's own address
};
