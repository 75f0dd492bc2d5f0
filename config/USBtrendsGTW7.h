#pragma once
// CUSBtrendsGTW7: the ten trend definitions the GTW7 gateway records on its USB
// memory (table 0x71 bank 0, four bytes from 30536 + 4t) and the clear of one
// trend's recorded data (its number written at 68). Opened over IP to the
// gateway's own database, on the link as its caller leaves it.

#include <string>

#include "device/DeviceDialog.h"

inline constexpr int kUsbTrends = 10;

// The period box's index for a stored period in minutes, and back.
int UsbTrendPeriodIndex(int minutes);
int UsbTrendPeriodMinutes(int index);

int UsbTrendAddress(int trend);
std::string UsbTrendWriteFrame(int trend, int periodIndex, int type, int variable);
std::string UsbTrendClearFrame(int trend);

class CUSBtrendsGTW7 : public CDeviceDialog {
public:
    CUSBtrendsGTW7();

    BOOL OnInitDialog() override;
    void OnOK() override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    void ReadUsbTrend();
    bool WriteUsbTrend();
    void OnSave();
    void ClearUsbTrendData();
    void OnPrevious();
    void OnNext();

    // fields bound to the controls
    int m_usbTrendNumber = 1;
    int m_usbTrendType = 0;
    int m_usbTrendVariable = 1;
    int m_usbTrendPeriod = 1;
};
