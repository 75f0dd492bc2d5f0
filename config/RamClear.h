#pragma once
// CRamClear: "Power on configuration options". The four clearing options of
// EEPROM byte 98: which registers and overrides the controller sets to zero
// every time power returns or a software reset restarts it.

#include <array>
#include <cstdint>

#include "device/DeviceDialog.h"

// EEPROM byte 98 from the four boxes (bits 0..3; bits 4..7 are written as 0), and back.
int PowerOnOptionsByte(const std::array<int, 4>& boxes);
std::array<int, 4> PowerOnOptionBoxes(int byte);

class CRamClear : public CDeviceDialog {
public:
    CRamClear();

    BOOL OnInitDialog() override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnCancel() override; // closes the serial port

private:
    void WritePowerOnOptions();
    void OnRemoteOverrides() {} // the box of bit 3 has nothing to do when clicked

    // fields bound to the controls: bits 0..3 of byte 98
    std::array<int, 4> m_clearOnPowerOn{};
};
