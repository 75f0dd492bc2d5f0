#pragma once
// CCommSetupGTW7: the GTW7 gateway's configuration bytes for its two serial ports
// and the services on them (addresses, protocols, baud rates, stop bits, parity,
// BACnet/MSTP options, the BACnet device ID over IP, the fire-printer register
// mapping, the alternate mapping's float options, the Modbus master timing).
// Read with table 0x6B, written with counted writes of table 0x71 bank 0. The
// gateway remote-point dialog runs it on the link it holds open: this dialog
// never opens or closes the port.

#include <array>
#include <string>

#include "device/GatewayBacnetId.h" // BacnetIdOverIpFrame
#include "device/DeviceDialog.h"

inline constexpr int kGatewayProtocols = 16;
inline constexpr int kFloatTypes = 12;

// The combo-box items of the protocols (port 0 COM1, 1 COM2), baud rates,
// stop bits, parities and float types.
const std::array<const char*, kGatewayProtocols>& GatewayProtocolItems(int port);

// "%d ms" beside a timeout (units of 10 ms) or a poll delay (ms), or the minimum's note.
std::string ModbusTimeoutLabel(int value);
std::string ModbusPollDelayLabel(int value);

// The one message of the fire-printer check for the ports' protocols and the
// mapping's target and first register.
std::string FireParserMessage(int com1Protocol, int com2Protocol, bool remotePoints, int firstRegister);

class CCommSetupGTW7 : public CDeviceDialog {
public:
    CCommSetupGTW7();

    BOOL OnInitDialog() override;

    // fields bound to the controls; COM1 at [0], COM2 at [1]
    struct Port {
        int address = 0;
        int protocol = 0;
        int baud = 0;
        int stopBits = 0;
        int parity = 0;
        int timeout = 0;    // units of 10 ms
        int pollDelay = 0;  // ms
        int writeFunc = 0;  // 0 "Func. 16", 1 "Func. 06": shown, never written
    };
    std::array<Port, 2> m_ports{};
    int m_maxMaster = 127;
    int m_mstpId = 0;
    int m_breakNoToken = 0;
    int m_idSource = 0;
    int m_ipBacnetId = 0;
    int m_fireTarget = 0; // 0 RES_FLT, 1 remote points
    int m_fireFirstRegister = 0;
    int m_floatType = 0;
    int m_floatSupport = 0;
    // live state: the source buttons serve only once the gateway's ID bytes were read over IP
    bool m_idSourceKnown = false;

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    void ReadFromDevice() override;
    void ShowModbusTimings();
    void ShowBacnetIdSource();
    bool ListsSelected();
    void WriteToDevice() override;
    void SaveBacnetIdOverIp();
    void CheckFireParserMapping();
    void SaveAndRestart();
    void SetDefaultValues();
    void OnBaudChange();
    void OnStopBitsChange();
    void OnParityChange();
};
