#pragma once
// CEeprom: the memory programmer. Shows any 64-byte page of a memory bank, reads
// and writes single bytes, detects the fitted banks and keeps the installed-memory
// byte (EEPROM 44) up to date, marks banks as installed by their signatures, tests
// the base EEPROM, and edits the gateway's bus enables. Its callers may set
// m_closeAfterDetection: it then detects, updates byte 44 and closes by itself.
//
// The controller's access passwords and settings (bytes 60..85) are shown and
// written only once the PC login has granted the programmer level; until then
// they show as "**".

#include <array>
#include <cstdint>
#include <optional>

#include "device/DeviceDialog.h"
#include "link/SendAndWait.h"
#include "views/MemoryBanks.h"

class CEeprom : public CDialogEx {
public:
    CEeprom();
    ~CEeprom() override;

    std::uint8_t m_closeAfterDetection = 0;

    BOOL OnInitDialog() override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    // operations
    void DetectMemoryBanks();
    void ReadPage();
    void ReadByte();
    void WriteByte();
    void ViewSegment();
    void TestBaseEeprom();
    void ReadBusEnables();
    void WriteBusEnables();
    void ApplyGatewayAccess();
    // handlers
    void OnUpdate();
    void OnRead();
    void OnWrite();
    void OnViewSegment();
    void OnAddressDown();
    void OnAddressUp();
    void OnPageStep(UINT id);
    void OnPageJump(UINT id);
    void OnBank(UINT id);
    void OnMarkBase();
    void OnMark1A();
    void OnMark1B();
    void OnMark2A();
    void OnMark2B();
    void OnBusEnable(UINT id);
    void OnGatewayBox();
    void OnTest();
    // steps
    bool OpenPort(bool plainText = false); // plainText: "Write" and the test's English message
    void ClosePort();
    bool AddressValid();
    void Mark1B();
    void Mark2B();
    bool MayShowAccessBytes(); // asks for the login once
    void ShowPage();
    void ShowByteStatus(std::optional<std::uint8_t> value);
    void EnableBankControls();
    int TestPattern(std::span<const std::uint8_t> bytes);

    // fields bound to the controls
    std::array<std::optional<std::uint8_t>, kPageBytes> m_page{}; // a byte that could not be read is empty
    int m_pageStart = 0;
    int m_data = 0;      // "Decimal data"
    UINT m_address = 0;  // "Decimal address"
    int m_bank = 0;      // radio group, 0..6
    int m_spiEnable = 0; // radio pairs: 0 "Disable", 1 "Enable"
    int m_lcdEnable = 0;
    int m_ctxEnable = 0;
    int m_ioxEnable = 0;
    int m_gatewayByte67 = 0;
    int m_gatewayByte72 = 0;
    bool m_spiRead = false;          // the enables shown came from the gateway, not from the defaults
    bool m_gatewayBytesRead = false; // bytes 67..72; 67 and 72 also keep their other bits
    int m_gatewayBox = 0;
    std::array<int, 8> m_installed{}; // base, 1A, 1B, 2A, 2B, NV-32K, NV-8K, 64K base
    // live state
    FittedMemories m_fitted;
    std::optional<ScopedDeviceAddress> m_gatewayAddress; // the gateway's own database while ticked
    bool m_accessBytesAllowed = false;                   // the PC login granted the programmer level
};
