#pragma once
// Cpw31: the Pw31's commissioning and service panel (identity, clock, values,
// calibration, special message, erase, factory reset, memory view) and its
// energy history with the CSV files for a spreadsheet.

#include <array>
#include <optional>
#include <string>

#include "meter/EnergyHistory.h"
#include "meter/Pw31Service.h"
#include "platform/ui/Framework.h"

namespace kwatrix {

inline constexpr const char* kInstantCsvFile = "capture.csv";
inline constexpr const char* kEnergyCsvFile = "Pw31energy.csv";
inline constexpr const char* kWaveformCsvFile = "Pw31waveform.csv";
inline constexpr const char* kFullCaptureFile = "Pw31captureFull.csv";

class Cpw31 : public CDialog {
public:
    Cpw31();
    ~Cpw31() override;

    // fields bound to controls
    std::array<float, 3> m_voltCal{1.0f, 1.0f, 1.0f};         // 1214, 1233, 1234
    std::array<float, 3> m_ctRating{100.0f, 100.0f, 100.0f}; // 1211..1213
    int m_ctSecondary = -1;                                   // combo 1215
    int m_period = 16;                                        // combo 1217
    int m_total = 1, m_periods = 1, m_days = 1, m_months = 1; // 1222, 1223, 1225, 1224
    std::array<int, 3> m_inv{};                               // 1227..1229
    float m_special = 0;                                      // 1230
    int m_openAfterCapture = 1;                               // 1084
    std::string m_excelPath;                                  // 1085
    int m_includeCost = 1;                                    // 1254
    int m_openExcel = 1;                                      // 1086

    // live state
    bool m_calibrationRead = false;
    bool m_readAbort = false; // set when the user gives up after a failed period read
    PeriodRecord m_record;
    HourReadings m_hours; // the last good value of each
    DayReadings m_days7;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;

private:
    // service
    void ReadMeterClock();
    void SetMeterClock();
    void ShowThreePhaseValues();
    void ShowFrequency();
    void ReadCalibration();
    void WriteCalibration();
    void ReadBipMessage();
    void EraseEnergyRegisters();
    void ResetMeterToFactory();
    void OpenMemoryDump();
    // energy history and files
    void ReadPeriodRecord();
    bool ReadPeriodSub(int sub, std::string& reply);
    void ShowSelectedPeriod();
    void ShowLast24Hours();
    void ShowLast7Days();
    bool WritePointsFile(const char* name, int first, int last, const char* (*pointName)(int));
    void ExportInstantValues();
    void ExportEnergyPoints();
    void ExportWaveformCsv();
    void ExportFullCapture();
    // The prices of one press of "Create Excel file": the file is read at its
    // first report with a cost, and a cost that cannot be given is told once.
    struct PressPrices {
        bool read = false;
        std::optional<TariffPrices> prices;
        TariffRefusal why = TariffRefusal::Overflow;
        bool told = false;
    };
    std::string WritePeriodReport(PressPrices& press);
    HourReadings ReadHours(const char* progress);
    DayReadings ReadDays(const char* progress);
    void OpenOrSay(const char* file, bool open, const std::string& created);

    void Text(const std::string& text);  // the large panel, 1197
    void Panel(const std::string& text); // the identification panel, 1216
};

} // namespace kwatrix
