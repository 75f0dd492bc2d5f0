#pragma once
// CCalibAI: the type and calibration value of each of the 40 analog inputs, the
// input integration time, the NTC curves A and B with the NTC reference input,
// the 1 kOhm calibration constant, and a current-transformer calculator. Saves
// the inputs to "CALIB_AI.INI", restores them, lists them in "CALIB_AI.TXT";
// takes part in project saves and restores.

#include <array>

#include "views/DeviceDialog.h"

class CCalibAI : public CDeviceDialog {
public:
    explicit CCalibAI(CWnd* parent = nullptr);

    BOOL OnInitDialog() override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnTimer(UINT_PTR idEvent) override;
    void OnCancel() override { CloseDeviceDialog(*this); }

    void ReadFromDevice() override { ReadInput(); }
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

    // Type and value of the selected input; false when either read failed.
    bool ReadInput();
    bool WriteInput(bool withIntegrationTime);
    void StepInput(int delta);
    void OnPrevious() { StepInput(-1); }
    void OnNext() { StepInput(+1); }
    void OnTypeChanged() { ShowInputTypeHelp(true); }
    void ShowInputTypeHelp(bool takeFields);
    void WriteIntegrationTime();
    void ShowIntegrationTime();
    void OnPreset(UINT id);
    void ShowIntegrationHelp();
    void ReadResistorCalibration();
    void WriteResistorCalibration();
    void SetDefaultResistorCalibration();
    void ReadNtcConstants();
    void WriteNtcConstants();
    void LoadNtcType(std::array<float, 3>& curve, int index);
    void ApplyNtcTypeA();
    void ApplyNtcTypeB();
    void OnReferenceChanged();
    void SetDefaultNtcCurves();
    void ShowNtcHelp();
    void CalculateCtMultiplier();
    void DocumentCalibration();
    void OnLink(NMHDR* header, LRESULT* result);
    void SendCheckFrame(const char* trace);
    void Report(const std::string& text);
    void SetStatus(const std::string& text);

    // fields bound to the controls
    UINT m_input = 1;  // AI-1..AI-40
    float m_value = 0; // offset or multiplier, -9999..9999
    bool m_valueKnown = true;
    int m_type = 0; // 0..23
    int m_ntcReference = 0; // 0 none, 1..8 UI-1..UI-8
    UINT m_integration = 0; // units of 200 ms
    bool m_integrationKnown = false;
    float m_resistorCalibration = 975; // 900..1100
    std::array<float, 3> m_curveA{};   // Steinhart-Hart A, B, C
    std::array<float, 3> m_curveB{};
    int m_ntcTypeA = -1;
    int m_ntcTypeB = -1;
    UINT m_ctPrimary = 100;   // A
    UINT m_ctSecondary = 100; // mA
    // live state
    int m_busy = 0;
};

// The curve constants as stored: four bytes each, least significant first.
std::array<float, 3> DecodeNtcCurve(const std::string& reply, int firstByte);
