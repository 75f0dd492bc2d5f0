#pragma once
// CIPajustes: the GTW7 gateway's IP settings (DHCP client and server, address,
// mask, default gateway, two DNS servers) in its IP block, table 0x71 bank 0 at
// 32700 (the status and command byte, the flags and addresses) and 32716 (DNS).
// The gateway publishes its settings into the block on request, and takes a
// block written with the command byte 2, restarting. The dialog opens the port
// for each read or write. Its hidden e-mail buttons lead to the e-mail dialogs
// (EmailSetup.h) behind CheckEmailMemory.

#include <array>
#include <string>

#include "device/DeviceDialog.h"

using IpOctets = std::array<int, 4>;

struct GatewayIpSettings {
    int dhcpClient = 0;
    int dhcpServer = 0;
    IpOctets address{};
    IpOctets mask{};
    IpOctets gateway{};
    IpOctets dns1{};
    IpOctets dns2{};
    bool operator==(const GatewayIpSettings&) const = default;
};

inline constexpr int kIpBlockAddress = 32700;
inline constexpr int kIpDnsAddress = 32716;
inline constexpr int kIpPublishCommand = 1;
inline constexpr int kIpApplyCommand = 2;

std::string IpBlockReadFrame();
std::string IpDnsReadFrame();
std::string IpPublishFrame();
// The whole block with the apply command; the flags written as 0 or 1.
std::string IpBlockWriteFrame(const GatewayIpSettings& settings);
// The two DNS servers and eight zero bytes.
std::string IpDnsWriteFrame(const GatewayIpSettings& settings);
// An accepted read of the block (its 16 bytes) and of the DNS block into settings.
void DecodeIpBlock(const std::string& reply, GatewayIpSettings& settings);
void DecodeIpDns(const std::string& reply, GatewayIpSettings& settings);

// Refuses (false) unless the firmware is 2.74 or later and the memory map gives
// e-mail its segment; then the memory-sharing dialog is reopened for the user.
bool CheckEmailMemory();

class CIPajustes : public CDeviceDialog {
public:
    CIPajustes();

    BOOL OnInitDialog() override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnTimer(UINT_PTR idEvent) override;

private:
    void ReadFromDevice() override;
    bool PublishAndTake();
    void WriteToDevice() override;
    void SetDefaultValues();
    void ApplyDhcpRules();
    void ViewCurrentAddress();
    void OpenEmailServer();
    void OnEmailButton(UINT id);
    void OpenEmail(int number);
    bool OpenPortOrEnd(); // the dialog ends when the port does not open
    void ShowStatus(const std::string& text);

    // fields bound to the controls
    GatewayIpSettings m_settings;
    IpOctets m_targetSector{};
    std::string m_hostName;
    std::array<std::string, 6> m_mac;
    // live state
    bool m_firstReadDone = false;
};
