#pragma once
// Cbinarios: the binary inputs and outputs 1..40 of the master controller and
// its four slave units, and the lighting groups 1..20, from the two status
// banks, read alternately once a second.

#include "device/DeviceDialog.h"

// Which status bank the next tick reads: kept for the whole run, so a reopened
// viewer goes on where the last one stopped.
inline int g_binaryBankToggle = 0;

class Cbinarios : public CDeviceDialog {
public:
    Cbinarios();
    ~Cbinarios() override;

    BOOL OnInitDialog() override;

protected:
    void OnTimer(UINT_PTR idEvent) override;
};
