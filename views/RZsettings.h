#pragma once
// CRZsettings: how many analog outputs the RZ model has (AO 1..4 and up to six
// soft-PWM outputs on the universal points UIO-17..22) and their polarity, kept
// in two bytes of the system memory at 0x8010.

#include "device/DeviceDialog.h"

// The settings' place in bank 0 of the extended memory table.
inline constexpr int kRzSettingsAddress = 0x8010;
inline constexpr int kRzFirstOutputs = 4;  // AO 1..4 are always there
inline constexpr int kRzMostOutputs = 10;

// Combo index of a stored output count: counts above 4 up to 10 (larger ones as 10), else 0.
int RzOutputIndex(int storedCount);

class CRZsettings : public CDeviceDialog {
public:
    CRZsettings();

    BOOL OnInitDialog() override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;

private:
    // fields bound to the controls
    int m_outputIndex = 0; // outputs - 4
    int m_invert = 0;      // "Invert PWM output polarity"
};
