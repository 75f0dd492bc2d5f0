#pragma once
// CGTW7spiBridgeCache: the read and write caches of the GTW7 gateway's SPI
// bridge to the controller and the controller's PLC timing, every 2 s, and the
// cache parameters in the gateway's EEPROM. Its opener addresses the gateway's
// own database while it runs.

#include <optional>

#include "device/DeviceDialog.h"
#include "remote/GatewayDiagnostics.h"

class CGTW7spiBridgeCache : public CDeviceDialog {
public:
    CGTW7spiBridgeCache();

    BOOL OnInitDialog() override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnTimer(UINT_PTR idEvent) override;
    void OnCancel() override;

private:
    void PollSpiBridgeCache();
    void ShowCache(const SpiCache& cache);
    void SetPause() { WriteSetting(kCacheMissPauseAddress, m_pause); }
    void SetReadExpiry() { WriteSetting(kCacheExpiryReadAddress, m_readExpiry); }
    void SetWriteExpiry() { WriteSetting(kCacheExpiryWriteAddress, m_writeExpiry); }
    void WriteSetting(int address, const int& value);
    void ClearStatistics();

    // fields bound to the controls
    int m_pause = 100;     // cache miss pause, ms
    int m_readExpiry = 5;  // x 100 ms
    int m_writeExpiry = 3; // x 100 ms
    // live state
    bool m_busy = false;     // a poll runs: the settings are not written meanwhile
    bool m_loadEdits = true; // the next poll puts the gateway's settings into the edits
};
