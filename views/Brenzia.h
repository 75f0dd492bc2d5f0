#pragma once
// CBrenzia: exports the 50 data points of one of the site's ten energy meters
// to "brenzia_<bus address>.csv" in the current folder and opens it in the
// spreadsheet program. Its texts are the template's Spanish ones in every
// language.

#include <array>
#include <string>

#include "device/DeviceDialog.h"

inline constexpr int kBrenziaMeters = 10;
inline constexpr int kBrenziaPoints = 50;
// Bus address of the meter of each radio button.
inline constexpr std::array<int, kBrenziaMeters> kBrenziaAddresses{31, 32, 33, 34, 35, 36, 37, 38, 21, 23};
// Point p of a meter is its float data object p + 179 (as the object commands number it).
inline constexpr int kBrenziaFirstObject = 180;

// The export file's name for a meter, and its line for point p (1..50) read as
// `value` (the demand points scaled by 5).
std::string BrenziaFileName(int busAddress);
std::string BrenziaPointLine(int point, float value);

class CBrenzia : public CDeviceDialog {
public:
    CBrenzia();

    BOOL OnInitDialog() override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnCancel() override { CloseDeviceDialog(*this); }

private:
    void ExportMeterCsv();

    // fields bound to the controls
    int m_meter = 0;         // radio index 0..9
    std::string m_excelPath; // the spreadsheet program, at most 255 characters
    CProgressCtrl m_progress;
};
