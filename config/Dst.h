#pragma once
// CDst: the controller's real-time clock (set from the PC), the daylight-saving
// rules and mode (EEPROM 87), the clock's remapping into RES_FLT registers and,
// with the gateway alone, the gateway's time-synchronisation role (byte 77).
// Opened from the main window; it opens the serial port itself.

#include <array>
#include <string>

#include "device/DeviceDialog.h"

// The six rule bytes of table 0x6F sub 8: summer hour, day, month; winter hour, day, month.
struct DstRules {
    int summerHour = 0;
    int summerDay = 0;
    int summerMonth = -1; // 0 "DISABLED", 1..12; -1 none selected
    int winterHour = 0;
    int winterDay = 0;
    int winterMonth = -1;
};

// Values the controller cannot hold are pulled back into range.
void CorrectDstRules(DstRules& rules);
std::string DstRulesWriteFrame(const DstRules& rules);

// EEPROM 87: 0 disabled, 1 auto (summer), 2 auto (winter), 255 manual. The mode
// box lists four entries; the fourth stands for every stored value above 2.
inline constexpr int kDstManualEntry = 3;
int DstModeEntry(int stored);
int DstModeByte(int entry); // none selected (-1) or above 2: 255

// The remap registers in the order of their EEPROM bytes: 32260..32265, then 32456.
inline constexpr int kClockRemapFields = 7;
inline constexpr int kClockRemapNone = 255;
using ClockRemap = std::array<int, kClockRemapFields>;
// The six-register block must end within RES_FLT 1..250, or be off.
bool ClockRemapAccepted(const ClockRemap& remap);
std::string ClockRemapWriteFrame(const ClockRemap& remap);     // the six bytes at 32260
std::string ClockRemapYearWriteFrame(const ClockRemap& remap); // minutes of the year at 32456

// The clock line of an accepted 0x6F sub 7 reply, in the current language.
std::string ClockLineText(const std::string& reply);

class CDst : public CDeviceDialog {
public:
    CDst();

    BOOL OnInitDialog() override;
    void OnCancel() override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnTimer(UINT_PTR idEvent) override;

private:
    void ReadFromDevice() override;
    void ReadIdentityLine();
    void ReadDstRules();
    void ReadDstMode();
    void ReadClockRemap();
    void StartClockTimer();
    void ShowRealTimeClock();
    void SyncClockWithPc();
    void ApplyDstRules();
    void ShowDstModeText();
    void SetClockRemap();
    void DisableClockRemap();
    void SetTimeSyncRole();
    void ShowI2cDebug();
    bool RefusedOnGateway();

    // fields bound to the controls
    DstRules m_rules;
    int m_mode = -1;
    ClockRemap m_remap{1, 1, 1, 1, 1, 1, 1};
    int m_role = -1;
};
