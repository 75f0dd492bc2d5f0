#pragma once
// CTimer: the sixteen system timers (ADI-101..116), refreshed every second, with
// "Set value", which opens the timer write dialog.

#include <array>

#include "device/DeviceDialog.h"

class CTimer : public CDeviceDialog {
public:
    CTimer();

    BOOL OnInitDialog() override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnTimer(UINT_PTR idEvent) override;

private:
    void ReadTimers();
    void OnUpdate();
    void OnSetValue();
    void OnGatewayBox();
    void EnableSetValue(BOOL enable);

    // fields bound to the controls
    std::array<UINT, 16> m_fields{}; // the whole 16-bit range the controller holds
    std::array<bool, 16> m_known{};  // empty until a read got the timer
    int m_gatewayBox = 0;
    CProgressCtrl m_progress;
    // live state
    std::array<unsigned, 16> m_timers{};
    BYTE m_busy = 0;
    BYTE m_writeDialogOpen = 0; // the timer write dialog runs: ticks read nothing
};
