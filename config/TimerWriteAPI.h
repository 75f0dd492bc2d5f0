#pragma once
// CTimerWriteAPI: "Timer write". Reads and sets one of the controller's sixteen
// system timers through the timer object ("TMR") or through its 16-bit register
// ADI 100 + channel ("ADI + 100"), optionally refreshed every second. Needs
// firmware later than 3.14.0. Uses the link as its caller leaves it.

#include "device/DeviceDialog.h"

class CTimerWriteAPI : public CDeviceDialog {
public:
    CTimerWriteAPI();

    BOOL OnInitDialog() override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnTimer(UINT_PTR idEvent) override;

private:
    void ReadTimerValue();
    void WriteTimerValue();
    void UpdateFromControls() { UpdateData(TRUE); }
    int ObjectType() const;
    int ObjectNumber() const;

    // fields bound to the controls
    int m_timerChannel = 0;     // "Timer 1".."Timer 16"
    UINT m_timerValue = 0;      // 0..65535
    bool m_valueKnown = false;  // empty while no read got it
    int m_timerAutoRefresh = 0; // "Auto refresh"
    int m_timerApi = 0;         // 0 "ADI + 100", 1 "TMR"
};
