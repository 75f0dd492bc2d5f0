#pragma once
// CSms: the twenty message slots of the SMS controller (model letter "M"), kept
// in its EEPROM; the live sending state of a slot; the report "SMS.TXT" and the
// PC-only copy "SMS.INI". Opened from the main window on the link as it stands.

#include <array>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "device/DeviceDialog.h"

inline constexpr int kSmsSlots = 20;
inline constexpr std::size_t kSmsPhoneBytes = 20;
inline constexpr std::size_t kSmsTextBytes = 64;
inline constexpr float kSmsBlockWriteFirmware = 2.27f;

// One slot as the dialog shows it.
struct SmsSlot {
    int enabled = 0;
    int resBit = 1;
    int repeatCount = 0;
    int repeatMinutes = 0;
    std::string phone;
    std::string text;
};

// The first EEPROM byte of slot n (1..20).
int SmsSlotBase(int slot);

// A field as it is written: the digit pattern, the value and its zero over its start.
std::vector<std::uint8_t> SmsPatternField(const std::string& value, std::size_t size);
// A field as it is read: 0xFF counts as 0, the text ends at the first 0.
std::string SmsFieldText(const std::vector<std::uint8_t>& bytes);
// The four head bytes (enabled, RES_BIT - 1, count, minutes), out-of-range values replaced.
void DecodeSmsHead(const std::array<int, 4>& bytes, SmsSlot& slot);
// The head bytes a write stores.
std::array<int, 4> SmsHeadBytes(const SmsSlot& slot);

// The frames of the phone and text fields: one byte a frame before the block
// writes, then 10-byte (phone) and 16-byte (text) frames through table 0x71.
std::vector<std::string> SmsFieldFrames(int slot, const SmsSlot& values, bool blockWrites);

// "SMS.INI": the seven lines of a slot.
std::vector<std::string> SmsIniSlotLines(int slot, const SmsSlot& values);
// "SMS.INI" slot by slot: its "[SMS %d]" line (a line out of its place refuses
// the file: a field with a line break would have shifted every slot after it),
// the four head values and the two fields. A record is the slot's head bytes
// and its two fields as the controller holds them (a field as read: up to its
// first 0 or 0xFF); a restore writes each field in its pattern. A slot that is
// not enabled (an erased one too) is an unused slot. A value outside the
// dialog's range, or a field longer than it takes, refuses the file.
extern const SectionCodec kSmsCodec;
// The fields as a restore writes a record of the file.
SmsSlot SmsSlotOfWrittenRecord(std::span<const std::uint8_t> record);

// "SMS.TXT": one slot's line, the telephone at column 34 and the text at 57.
std::string SmsReportLine(int slot, const SmsSlot& values);

class CSms : public CDeviceDialog {
public:
    CSms();

    BOOL OnInitDialog() override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnTimer(UINT_PTR idEvent) override;

private:
    void CheckSmsController();
    bool ReadSmsSlot();
    bool WriteSmsSlot();
    void ShowLiveState();
    void OnRead();
    void OnSave();
    void OnPrevious();
    void OnNext();
    void ShowSlot(int slot);
    void SaveSmsIni();
    void RestoreSmsIni();
    void WriteSmsReport();
    SmsSlot Fields() const;
    void SetFields(const SmsSlot& values);
    CProgressCtrl* Progress();

    // fields bound to the controls
    int m_smsSlot = 1;
    int m_smsEnabled = 0;
    int m_smsResBit = 1;
    int m_smsRepeatCount = 0;
    int m_smsRepeatMinutes = 0;
    std::string m_smsPhone;
    std::string m_smsText;
    // live state
    SectionBytes m_readRecord; // the slot the last whole read got, as held
    bool m_firstTick = true;
};
