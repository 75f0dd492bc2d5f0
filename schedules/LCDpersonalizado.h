#pragma once
// CLCDpersonalizado: the user LCD screen, a header line taken from one of the 200
// point labels and four RES_FLT registers, held in the controller's EEPROM
// (byte 32: shown at power-up; 9593: the label; 9594..9597: the registers).
// Read, written, saved to "LCD_PERSONALIZADO.INI" and restored; its labels are
// changed in the label editor. Needs firmware 2.49. As the section dialog of a
// project save or restore it does its file work inside its initialisation and
// ends. It never opens or closes the serial port.

#include <array>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "device/DeviceDialog.h"
#include "device/SectionCodec.h"

inline constexpr const char* kLcdSectionFile = "LCD_PERSONALIZADO.INI";
inline constexpr int kLcdRegisters = 4;

// The five values of the screen as the dialog shows them.
struct LcdScreen {
    int headerLabel = 1;                               // 1..200
    std::array<int, kLcdRegisters> resFlt{1, 1, 1, 1}; // 1..255, 255 not used

    bool operator==(const LcdScreen&) const = default;
};

// Bytes 9593..9597 as shown: label byte + 1 (at most 200), register byte + 1 (255
// for 254 and 255).
LcdScreen LcdScreenFromBytes(const std::array<int, 5>& bytes);
// The bytes written: each value - 1 (a register of 255 is stored as 254).
std::array<int, 5> LcdScreenBytes(const LcdScreen& screen);
// "%s\n%03d %03d %03d %03d": the header label's name (all 18 bytes, each outside
// 0x20..0x7F as "_"; a blank line when the label could not be read) and the registers.
std::string LcdPreviewText(const std::optional<std::string>& nameBytes, const LcdScreen& screen);
// The section file's lines and their reading back: five values, one a line, of at
// most 19 characters each; empty when one is no number in the field's range.
std::vector<std::string> LcdSectionLines(const LcdScreen& screen);
std::optional<LcdScreen> LcdScreenFromLines(const std::vector<std::string>& lines);
// "LCD_PERSONALIZADO.INI": one record, bytes 9593..9597, as the dialog shows them.
// A register byte of 255 comes back as 254 and a label byte above 199 as 199: the
// same screen as the read shows it (a place not used, the last label), so the
// record is an unused slot there; every other screen comes back byte for byte.
extern const SectionCodec kLcdScreenCodec;
SectionBytes ScreenRecord(const std::array<int, 5>& bytes);
std::array<int, 5> ScreenBytesOf(std::span<const std::uint8_t> record);

class CLCDpersonalizado : public CDeviceDialog {
public:
    CLCDpersonalizado();

    BOOL OnInitDialog() override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void ReadFromDevice() override;
    void WriteToDevice() override;
    void SaveToDisk() override;
    void RestoreFromDisk() override;
    void TransferSave() override;
    void TransferRestore() override;

private:
    void OnModifyLabels();
    LcdScreen Screen() const;
    void SetScreen(const LcdScreen& screen);
    void ShowPreview();

    // fields bound to the controls
    int m_headerLabel = 1;
    std::array<int, kLcdRegisters> m_resFlt{1, 1, 1, 1};
    int m_powerOnDefault = 0;
    // the header label of the last read (kept, not shown)
    int m_headerType = 0;
    int m_headerNumber = 0;
    int m_headerLastUsed = 0;
    std::optional<std::string> m_headerNameBytes; // empty after a failed read
    // live state
    bool m_lastReadOk = false; // every read of the last Read was answered
    std::array<int, 5> m_readBytes{}; // bytes 9593..9597 as the last Read found them
    bool m_lastRestoreOk = false;
};
