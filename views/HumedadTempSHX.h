#pragma once
// CHumedadTempSHX: the eight sHX room sensors on the expansion bus (addresses 17
// to 24), one sensor's humidity and temperature refreshed every 250 ms from the
// controller's mirror bytes.

#include <array>

#include "device/DeviceDialog.h"

class CHumedadTempSHX : public CDeviceDialog {
public:
    CHumedadTempSHX();
    ~CHumedadTempSHX() override;

    BOOL OnInitDialog() override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnTimer(UINT_PTR idEvent) override;

private:
    void ShowRow(int index);

    // fields bound to the controls
    std::array<int, 8> m_present{}; // the disabled boxes "Dir. 17" .. "Dir. 24"
    // live state
    std::array<float, 8> m_humidity{};
    std::array<float, 8> m_fahrenheit{};
    int m_sensorIndex = 0;
    bool m_portOpen = false;
};
