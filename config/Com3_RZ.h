#pragma once
// CCom3_RZ: the third serial port of the RZ controller model (table 0x71, bank 0:
// the port at 0x8002, the Modbus format type of the alternate regions at 0x7EE5).
// Opened by the system parameters, whose serial port it uses.

#include <string>

#include "device/DeviceDialog.h"

inline constexpr int kRzPortAddress = 0x8002;
inline constexpr int kRzFormatAddress = 0x7EE5;
inline constexpr int kRzLastFormat = 11;

std::string Com3RzPortFrame(int address, int baud, int stop, int parity, int protocol);
std::string Com3RzFormatFrame(int format);

class CCom3_RZ : public CDeviceDialog {
public:
    CCom3_RZ();

    BOOL OnInitDialog() override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    void ReadFromDevice() override;
    void WriteToDevice() override;

    // fields bound to the controls
    int m_address = 0;
    int m_baud = -1;
    int m_stop = -1;
    int m_parity = -1;
    int m_protocol = -1;
    int m_format = -1;
};
