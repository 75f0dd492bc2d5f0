#pragma once
// The editors of the controller's EEPROM data registers ADB, ADI and ADF: one
// page of 20 of the 100 registers, read, written, saved to and restored from
// the section files "ADB.INI", "ADI.INI" and "ADF.INI". CDatoByte, CDatoWord
// and CDatoFloat are this editor with their own register kind.

#include <array>
#include <optional>
#include <span>
#include <string>

#include "device/DeviceDialog.h"
#include "link/SendAndWait.h"

enum class RegisterWidth { Byte, Word, Float };

struct RegisterEditorKind {
    int templateId;
    RegisterWidth width;
    int objectType;      // 7 ADB, 6 ADI, 5 ADF
    int firstValueEdit;  // register 1 of the page; the other 19 follow
    const char* name;    // "ADB": captions, point names and the command-line word
    const SectionCodec* codec; // its section file
    const char* tag;     // the restore's source tag for CliFileOpenError
    int percentage;      // of the command-line status report
    const Texts6* title;
};

// --- record format of the section files ---

inline constexpr int kRegisterCount = 100;
inline constexpr int kRegistersPerPage = 20;
inline constexpr int kRegisterPages = 5;

// A register read from the device as the file line holds it: "%u" of the low 8
// or 16 bits of the truncated value, or the float as FloatLine writes it.
std::string RegisterLine(RegisterWidth width, float value);
// The device value as the editor keeps it: the byte and word editors truncate
// and keep the low 8 or 16 bits.
float RegisterValueFromDevice(RegisterWidth width, float value);
// A register as its record of the section file: the data bytes its point reply
// carries (one, two high byte first, or the float's four high byte first).
SectionBytes RegisterBytes(RegisterWidth width, float value);
float RegisterValueOfBytes(RegisterWidth width, std::span<const std::uint8_t> bytes);

// The section files "ADB.INI", "ADI.INI" and "ADF.INI". A line a register cannot
// hold (no number, or a byte or word out of range) refuses the file. A register
// is always in use, but an ADF that holds no number (erased: 0xFF bytes) is an
// unused slot; its line ("nan") is written back as a NaN.
extern const SectionCodec kAdbCodec;
extern const SectionCodec kAdiCodec;
extern const SectionCodec kAdfCodec;

class CDataRegisterEditor : public CDeviceDialog {
public:
    explicit CDataRegisterEditor(const RegisterEditorKind& kind);

    BOOL OnInitDialog() override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnTimer(UINT_PTR idEvent) override;

    void ReadFromDevice() override;
    void WriteToDevice() override;
    void SaveToDisk() override;
    void RestoreFromDisk() override;
    void TransferSave() override;

    void ReadRegisterPage();

private:
    void OnPreviousPage();
    void OnNextPage();
    void OnGatewayBox();
    std::string RegisterName(int number) const; // "ADB-%d"
    float FieldValue(int row) const;
    void SetField(int row, float value);
    static bool ZeroValueSkipOn();

    const RegisterEditorKind& m_kind;
    // fields bound to the controls
    std::array<int, kRegistersPerPage> m_intValues{};
    std::array<float, kRegistersPerPage> m_floatValues{};
    std::array<bool, kRegistersPerPage> m_known{}; // a row not read (or failed) shows empty
    int m_gatewayBox = 0;
    CProgressCtrl m_progress;
    // live state
    int m_page = 0; // 0..4: registers 20p+1 .. 20p+20
    // While the gateway box is ticked: the gateway's own database (bus address 254);
    // its end gives the previous bus address back.
    std::optional<ScopedDeviceAddress> m_gatewayAddress;
};
