#pragma once
// CAjustesAuxC: the twelve settings of one AUX-C module, kept by the controller
// as 16-bit values in pairs of byte objects; "Aplicar" writes them and tells the
// controller to pass them on to the module.

#include <array>

#include "device/DeviceDialog.h"

inline constexpr int kAuxCSettings = 12;

// The byte object holding the low byte of setting k (0..11) of module m (1..4).
constexpr int AuxCSettingObject(int module, int k) {
    return 24 * module + 89 + 2 * k;
}

class CAjustesAuxC : public CDeviceDialog {
public:
    CAjustesAuxC();

    int m_moduleAddress = 1; // set by the caller: module 1..4

    BOOL OnInitDialog() override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    void LoadSettings();
    void OnApply();

    // fields bound to the controls
    std::array<int, kAuxCSettings> m_settings{};
    std::array<bool, kAuxCSettings> m_known{}; // a setting not read shows empty and is not written
};
