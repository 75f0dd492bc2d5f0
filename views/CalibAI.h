#pragma once
// CCalibAI: the type and calibration value of each of the 40 analog inputs, the
// input integration time, the NTC curves A and B with the NTC reference input,
// the 1 kOhm calibration constant, and a current-transformer calculator. Saves
// the inputs to "CALIB_AI.INI", restores them, lists them in "CALIB_AI.TXT";
// takes part in project saves and restores. Opens the serial port when it opens
// and closes it when it ends.

#include <array>
#include <optional>
#include <string>

#include "device/DeviceDialog.h"

inline constexpr int kCalibInputs = 40;

// The calibration objects of input n (1..40), zero-based object numbers.
constexpr int CalibTypeObject(int input) {
    return 99 + input; // ADI
}
constexpr int CalibValueObject(int input) {
    return 139 + input; // ADF
}

// EEPROM bytes of the calibration.
inline constexpr int kEepromIntegrationRead = 16;        // the integration time is data byte 4 of this read
inline constexpr int kEepromIntegrationTime = 20;        // units of 200 ms
inline constexpr int kEepromResistorCalibration = 32337; // low byte; 32338 high byte
inline constexpr int kEepromNtcReference = 32459;        // then curve A: A, B, C
inline constexpr int kEepromNtcCurveA = 32460;
inline constexpr int kEepromNtcCurveB = 32472;

// The curve constants as stored: three singles, least significant byte first,
// from data byte firstByte of an accepted EEPROM read.
std::array<float, 3> DecodeNtcCurve(const std::string& reply, int firstByte);

// "CALIB_AI.INI": per input its "[CALIB_AI %03d]" line (not examined by a
// restore), its type code and its value. A record is the input's type as the
// ADI reply carries it (two bytes) and its value as the ADF reply carries it
// (four). An input without a listed type (erased memory reads 65535) is an
// unused slot. Every type 0..65535 and every value a save writes, no number
// (NaN) included, is written back as it stands; a line that holds no number
// refuses the file.
extern const SectionCodec kCalibCodec;

class CCalibAI : public CDeviceDialog {
public:
    explicit CCalibAI(CWnd* parent = nullptr);

    BOOL OnInitDialog() override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnTimer(UINT_PTR idEvent) override;
    void OnCancel() override { CloseDeviceDialog(*this); }

    void ReadFromDevice() override;
    void WriteToDevice() override;
    void SaveToDisk() override;
    void RestoreFromDisk() override;
    void TransferSave() override;

private:
    // Marks the dialog busy while an operation exchanges frames, so that a tick
    // pumped meanwhile only re-arms itself.
    class Busy {
    public:
        explicit Busy(CCalibAI& dialog) : dialog_(dialog) { ++dialog_.m_busy; }
        ~Busy() { --dialog_.m_busy; }
        Busy(const Busy&) = delete;
        Busy& operator=(const Busy&) = delete;

    private:
        CCalibAI& dialog_;
    };

    // Type and value of the selected input into the fields; false when either
    // read failed (the field then shows nothing).
    bool ReadInput();
    // Value and type of the selected input; a field never read is not written.
    void WriteInput();
    // Shows input n and reads it, for the loops over all inputs.
    bool ShowAndReadInput(int input);
    void StepInput(int delta);
    void OnPrevious() { StepInput(-1); }
    void OnNext() { StepInput(+1); }
    void OnTypeChanged();
    // The value label and help text of the type; with gate, a type that needs
    // newer firmware runs the firmware gate first and a refusal leaves them.
    void ShowInputTypeHelp(bool gate);
    bool Unattended() const;
    void ReadIntegrationTime();
    void WriteIntegrationTime();
    void ShowIntegrationTime();
    void OnChangeIntegration() { WriteIntegrationTime(); }
    void OnPreset(UINT id);
    void ShowIntegrationHelp();
    void ReadResistorCalibration();
    void WriteResistorCalibration();
    void SetDefaultResistorCalibration();
    void ReadNtcConstants();
    void WriteNtcConstants();
    void LoadNtcType(int curve, int index);
    void ApplyNtcTypeA();
    void ApplyNtcTypeB();
    void OnReferenceChanged();
    void SetDefaultNtcCurves();
    void ShowNtcHelp();
    void CalculateCtMultiplier();
    void DocumentCalibration();
    void OnLink(NMHDR* header, LRESULT* result);
    void RunFactoryStep(int integration, const char* message);
    void SendCheckFrame();
    static void Report(const std::string& text);
    void SetStatus(const std::string& text);

    // fields bound to the controls
    UINT m_input = 1;  // AI-1..AI-40
    float m_value = 0; // offset or multiplier, -9999..9999
    bool m_valueKnown = true;
    int m_type = 0;         // combo index; as read it may be a code the list does not hold
    int m_ntcReference = 0; // 0 none, 1..8 UI-1..UI-8; -1 not known
    UINT m_integration = 0; // units of 200 ms
    bool m_integrationKnown = false;
    float m_resistorCalibration = 975;              // 900..1100, checked when written
    std::array<std::array<float, 3>, 2> m_curves{}; // curve A, curve B: Steinhart-Hart A, B, C
    std::array<std::array<bool, 3>, 2> m_curvesKnown{{{true, true, true}, {true, true, true}}};
    int m_ntcTypeA = -1;
    int m_ntcTypeB = -1;
    UINT m_ctPrimary = 100;   // A
    UINT m_ctSecondary = 100; // mA
    // live state
    int m_busy = 0;
};
