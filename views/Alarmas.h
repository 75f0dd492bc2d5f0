#pragma once
// CAlarmas: the controller's eight system alarms, each bound to the RES_BIT that
// triggers it and carrying a 16-character LCD message, ranked by position; two
// settings for indexed LCD messages; the active alarms every 1.5 s; the section
// file "LCD_ALARMAS.INI".

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "device/DeviceDialog.h"
#include "device/RecordCounts.h"

// --- record formats ---

// EEPROM addresses: the RES_BIT numbers - 1, alarm a's message, the two settings.
inline constexpr int kAlarmNumbersAddress = 9450;
inline constexpr int AlarmMessageAddress(int alarm) {
    return 9458 + 16 * (alarm - 1);
}
inline constexpr int kAlarmSettingsAddress = 32339;

// A message as the controller stores it: exactly 16 characters, the ones after
// its end and any below 32 or above 127 made spaces.
std::string AlarmMessageForDevice(std::string_view message);
// A message line of the section file: its first 16 characters, those below 32
// or above 126 (the line end among them) made spaces, padded to 16.
std::string AlarmMessageFromFile(std::string_view line);

// An alarm as the controller holds it: its RES_BIT number byte (the number - 1)
// and its 16 message bytes.
struct AlarmBytes {
    std::uint8_t number = 0;
    std::array<std::uint8_t, kAlarmMessageChars> message{};
};
// What a read shows: the number byte + 1 modulo 256, a 0 shown as 1; the
// message with a zero byte as a space.
int AlarmNumberOfByte(int byte);
std::string AlarmMessageOfBytes(std::span<const std::uint8_t> bytes);
// "LCD_ALARMAS.INI": per alarm its RES_BIT number and its message. An alarm
// whose message has no character to show (erased, zeroed, spaces) is an unused
// slot, saved with a message of 16 spaces; a message character outside 32..126
// comes back as a space, and a number byte of 255 as RES_BIT 1.
extern const SectionCodec kAlarmCodec;

class CAlarmas : public CDeviceDialog {
public:
    CAlarmas();

    BOOL OnInitDialog() override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnTimer(UINT_PTR idEvent) override;
    void OnCancel() override { CloseDeviceDialog(*this); }

    void ReadFromDevice() override;
    void WriteToDevice() override;
    void SaveToDisk() override;
    void RestoreFromDisk() override;
    void TransferSave() override { SaveToDisk(); }

private:
    void ShowActiveAlarms();
    void RefreshResBitCaptions();
    void EraseAlarmText(UINT id);
    void DisableAllAlarms();
    void SetStatus(const std::string& text);

    // fields bound to the controls
    std::array<int, kAlarmCount> m_numbers{1, 1, 1, 1, 1, 1, 1, 1}; // RES_BIT 1..255 of each alarm
    std::array<std::string, kAlarmCount> m_messages{};
    int m_upperLabel = 0;  // label on the upper LCD line with indexed messages
    int m_indexResFlt = 0; // RES_FLT that selects the indexed message
    // What no read, file or user gave shows empty and is never written.
    std::array<bool, kAlarmCount> m_numberKnown{};
    std::array<bool, kAlarmCount> m_messageKnown{};
    // live state
    std::array<std::string, kAlarmCount>
        m_readCopies{};                     // messages as last read: unchanged ones are not written
    std::array<bool, kAlarmCount> m_read{}; // alarm fully read by the last ReadFromDevice
    std::array<AlarmBytes, kAlarmCount> m_readBytes{}; // and what it read
};
