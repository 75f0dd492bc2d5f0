#pragma once
// CCommSatusExpanded: "Comm ports statistics", a live view of the controller's
// per-port statistics, one page a tick; clearing of the counters; the Metasys
// change-of-state test and its report set-up. Exit leaves the serial port open.

#include "device/DeviceDialog.h"

class CCommSatusExpanded : public CDeviceDialog {
public:
    CCommSatusExpanded();

    BOOL OnInitDialog() override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnTimer(UINT_PTR idEvent) override;

private:
    void ShowCommStatus();
    void ShowPanels();
    void ClearStatistics();
    void CosTest();
    void CosInit();
    void OpenBridgeCache();

    // fields bound to the controls
    int m_cosAck = 0;   // the acknowledged form of the test frame
    int m_cosAll = 0;   // the report set-up addresses every point
    int m_cosCount = 1; // test frames per press, 1..100
    // live state
    int m_clearRequested = 0; // the next request asks the controller to clear its counters
    int m_bridgeCacheOpen = 0;
    int m_pauseTicks = 0; // statistics ticks still to skip after a change-of-state test
};
