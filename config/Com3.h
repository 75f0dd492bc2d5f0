#pragma once
// CCom3: the third serial port of the dual-core controller, a 13-byte record in
// table 0x71, bank 3, address 2. Opened by the system parameters, whose serial
// port it uses.

#include <array>
#include <optional>
#include <string>

#include "device/DeviceDialog.h"

// The record as the dialog shows it; byte 11 as the combo index (0 COM2, 1 COM3 master).
struct Com3Record {
    int address = 0, baud = -1, stop = -1, parity = -1, protocol = -1, maxMaster = 0;
    int discovery = -1, npdu = -1, alternate = 0, bridgeMin = 0, bridgeMax = 0, master = -1, maxRemote = 255;

    bool operator==(const Com3Record&) const = default;
};

std::string Com3ReadFrame();
// Empty when the reply carries fewer than 13 bytes. Byte 11: 2 is COM2, anything else COM3.
std::optional<Com3Record> DecodeCom3Reply(const std::string& reply);
// Byte 11 written as 2 for COM2 and 3 for COM3.
std::string Com3WriteFrame(const Com3Record& record);
// Protocols the second core does not run on COM3: 4, 6 and 7.
bool Com3ProtocolSupported(int protocol);
// "Default values": everything but the highest remote point.
void SetCom3Defaults(Com3Record& record);

class CCom3 : public CDeviceDialog {
public:
    CCom3();

    BOOL OnInitDialog() override;
    const Com3Record& Fields() const { return m_fields; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    void ReadFromDevice() override;
    void WriteToDevice() override;
    void SetDefaultValues();
    void CheckProtocol();
    void OnHelp(UINT id);

    // fields bound to the controls
    Com3Record m_fields;
};
