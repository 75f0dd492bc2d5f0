#pragma once
// CWireless: the live record of one wireless link at a time (table 0x70 sub 19),
// refreshed every second, its statistics cleared (sub 20), and the setup opened.
// Opened from the main window; it opens the serial port itself.

#include <string>
#include <vector>

#include "device/DeviceDialog.h"

// The refresh count, kept for the whole program run: every other refresh shows
// the heartbeat and reads the RF switch again.
struct WirelessState {
    int heartbeat = 0;
};
inline WirelessState g_wirelessState;
inline int& g_wirelessHeartbeat = g_wirelessState.heartbeat;
inline void ResetWirelessState() {
    g_wirelessState = {};
}

inline constexpr int kWirelessRecordBytes = 24;

// The labels of the live view and the values of an accepted record of link k.
const std::vector<std::string>& WirelessRecordLabels();
std::vector<std::string> WirelessRecordValues(int link, const std::string& reply);
std::string WirelessClearFrame(int link);

class CWireless : public CDeviceDialog {
public:
    CWireless();

    BOOL OnInitDialog() override;
    void OnCancel() override;

protected:
    void OnTimer(UINT_PTR idEvent) override;

private:
    bool ShowWirelessLink();
    void CheckRfModule();
    void OnPrevious();
    void OnNext();
    void ClearLinkStatistics();
    void OpenSetup();

    // live state
    int m_link = 1;
    bool m_stop = false;
    bool m_rfWarningShown = false;
};
