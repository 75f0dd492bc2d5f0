#pragma once
// CLCDshow: the operator LCD mirrored on the PC. Polls the controller's two
// 16-character lines (table 0x76) and sends the panel's keys from the PC, one
// per poll. Opened by the system parameters, whose serial port it uses.

#include <string>

#include "device/DeviceDialog.h"

// Key codes of the panel, sent once in the address field of the second line's read.
enum LcdKey : int { kLcdKeyDec = 1, kLcdKeyInc = 2, kLcdKeyIncDec = 3, kLcdKeyHome = 4, kLcdKeyEnter = 8 };

class CLCDshow : public CDeviceDialog {
public:
    CLCDshow();

    BOOL OnInitDialog() override;

protected:
    void OnTimer(UINT_PTR idEvent) override;

private:
    void PollLcdPanel();
    void OnKey(UINT id);
    void QueueKey(int key);

    // live state
    int m_pendingKey = 0;
    bool m_stopped = false;
    std::string m_firstLine;
    std::string m_secondLine;
};
