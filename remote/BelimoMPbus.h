#pragma once
// CBelimoMPbus: the controller's Belimo MP-Bus of up to eight devices (a main and
// a secondary actuator, a main and a secondary room sensor, four data pool
// devices), one configuration byte each in the extended EEPROM at 32496.
// RunMpBusConfigurator is what the "MP-BUS" button of the system parameters runs.

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "device/DeviceDialog.h"

inline constexpr int kMpBusDevices = 8;

// One device of the block as the dialog's fields hold it.
struct MpBusDevice {
    int address = 0;      // 0 "--None--", 1..15 "MP1" .. "MP15 *DP"
    int disabled = 0;     // bit 7
    int fixedMapping = 0; // bit 6, devices 0..3
    int invert = 0;       // bit 4, actuators
    int alternateAo = 0;  // bit 5, actuators: AO-9 / AO-10 instead of AO-1 / AO-2
    int variables = 0;    // bits 4..5, sensors: 0 temperature .. 3 with the set point
    bool operator==(const MpBusDevice&) const = default;
};
using MpBusBlock = std::array<MpBusDevice, kMpBusDevices>;
using MpBusBytes = std::array<std::uint8_t, kMpBusDevices>;

MpBusBytes EncodeMpBusBlock(const MpBusBlock& block);
MpBusBlock DecodeMpBusBlock(const MpBusBytes& bytes);
std::string MpBusReadFrame();
std::string MpBusWriteFrame(const MpBusBytes& bytes);
std::optional<MpBusBytes> DecodeMpBusReply(const std::string& reply);

// Runs the configurator modally.
void RunMpBusConfigurator();

class CBelimoMPbus : public CDeviceDialog {
public:
    CBelimoMPbus();

    BOOL OnInitDialog() override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override; // Enter ends the dialog without writing, as Cancel does

private:
    void OnSaveChanges();
    void OnHelp(UINT id);

    // fields bound to the controls
    MpBusBlock m_block{};
    std::string m_serialNumber;
    int m_manualAddress = 0;
};
