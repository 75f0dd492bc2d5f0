#pragma once
// CWirelessSetup: which of the ten wireless links WLS-1..10 are active, with
// their group and address (table 0x70 sub 1), the link timer (sub 17) and the RF
// module switch (EEPROM 31); the section file "WIRELESS.INI" of the project save
// and restore. Opened by the live view and by the project save; it opens the
// serial port itself.

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "device/DeviceDialog.h"

inline constexpr int kWirelessLinks = 10;
inline constexpr int kWirelessRfSwitch = 31; // EEPROM byte: 0 the RF module is off

struct WirelessLink {
    int active = 0;
    int group = 0;   // 0..10
    int address = 0; // 0..199
};
using WirelessLinks = std::array<WirelessLink, kWirelessLinks>;

// The live record of link k (1..10): table 0x70 sub 19.
std::string WirelessRecordFrame(int link);
// Active, group and address as the setup takes them from a live record.
WirelessLink WirelessLinkFromRecord(int active, int group, int address);
// Why "WIRELESS.INI" cannot carry link k as the controller holds it: the setup's
// group (of an active link) or address a read shows, and a restore writes, as 0
// (a group above 10, an address above 199); "" when the restore writes them back.
std::string WirelessLinkUnrepresentable(int link, int active, int group, int address);
// The setup write: group and address of links 1..10, inactive ones with group 0.
std::string WirelessSetupFrame(const WirelessLinks& links);
std::string WirelessLinkTimerFrame(int seconds);

// "WIRELESS.INI": the 30 value lines, and the file checked whole (nullopt: a line
// missing or a value out of range; `why`, when given, says which). Either header
// is taken: ours or the compiler's.
std::vector<std::string> WirelessIniLines(const WirelessLinks& links);
std::optional<WirelessLinks> ReadWirelessIni(const std::string& path, std::string* why = nullptr);

class CWirelessSetup : public CDeviceDialog {
public:
    CWirelessSetup();

    BOOL OnInitDialog() override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnTimer(UINT_PTR idEvent) override;
    void OnCancel() override;

    void ReadFromDevice() override { ReadLinks(); }
    void WriteToDevice() override;
    void SaveToDisk() override;
    void RestoreFromDisk() override;
    void TransferSave() override { SaveToDisk(); }

private:
    // False when an exchange failed; what it could not read is left as it was.
    bool ReadLinks();
    void SetLinkTimer();
    void SetRfEnable();

    // fields bound to the controls
    WirelessLinks m_links{};
    int m_rfEnable = 0;
    int m_linkTimer = 90;
    // live state
    std::vector<std::string> m_uncarried; // links the last read found that the file cannot carry
};
