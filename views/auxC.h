#pragma once
// CauxC: the readings and alarms of the four AUX-C voltage and current modules
// (bus addresses 1 to 4), one reading every 250 ms from the controller's mirror
// registers; its "Ajustes" buttons open the settings of a module.

#include <array>

#include "device/DeviceDialog.h"

class CauxC : public CDeviceDialog {
public:
    CauxC();
    ~CauxC() override;

    BOOL OnInitDialog() override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnTimer(UINT_PTR idEvent) override;

private:
    void OnViewModule(UINT id);
    void OnSettings(UINT id);
    void ReadStep();

    // fields bound to the controls
    std::array<int, 4> m_present{}; // the disabled "Habilitado" boxes
    std::array<int, 8> m_alarms{};
    // live state
    int m_moduleAddress = 1;
    int m_readStep = 0;
    int m_paused = 0;       // the settings dialog runs its own transactions meanwhile
    bool m_reading = false; // a tick's read waits for its reply
    bool m_portOpen = false;
};
