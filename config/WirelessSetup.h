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
// The setup write: group and address of links 1..10, inactive ones with group 0.
std::string WirelessSetupFrame(const WirelessLinks& links);
std::string WirelessLinkTimerFrame(int seconds);

// "WIRELESS.INI": per link its active flag (0 or 1), group and address. A
// record is the link's live record as its first three bytes give them (active,
// group, address). A link that is not active, or whose group is none of 1..10
// (erased memory), is an unused slot, saved as its restore writes it back: not
// active, group 0. An address above 199 shows, and comes back, as 0. Either
// header is taken: ours or the compiler's; a value out of its field's range
// refuses the file.
extern const SectionCodec kWirelessCodec;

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
    std::array<std::optional<SectionBytes>, kWirelessLinks> m_readRecords; // as the last read got them
};
