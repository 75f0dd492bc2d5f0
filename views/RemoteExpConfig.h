#pragma once
// CRemoteExpConfig: which of the 24 expansion-bus addresses the controller
// expects a module at, and the communication state of each, refreshed every
// 250 ms.

#include <array>

#include "device/DeviceDialog.h"

class CRemoteExpConfig : public CDeviceDialog {
public:
    CRemoteExpConfig();
    ~CRemoteExpConfig() override;

    BOOL OnInitDialog() override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnTimer(UINT_PTR idEvent) override;

private:
    void OnSaveChanges();

    // fields bound to the controls
    std::array<int, 24> m_present{}; // bus addresses 1..24
    // live state
    int m_updateCount = 0;
    bool m_portOpen = false;
};
