#pragma once
// CExportarDatosExcel: the older meters' energy registers, their cost and the
// instantaneous values to a CSV file, then a PDF of it and the spreadsheet.

#include <string>

#include "platform/ui/Framework.h"

namespace kwatrix {

inline constexpr const char* kSpreadsheetPathFile = "pw31xl.ini";
inline constexpr const char* kDefaultSpreadsheet = "C:\\Program files\\Microsoft Office\\Office12\\excel.exe";

// The first line of "pw31xl.ini" up to its line end, or the default path.
std::string ReadSpreadsheetPath();

class CExportarDatosExcel : public CDialog {
public:
    CExportarDatosExcel();

    std::string m_fileName = "Datos_Pw29.CSV"; // edit 1010
    std::string m_excelPath;                   // edit 1085
    int m_energy = 1;    // 1161 "Energy values"
    int m_instant = 1;   // 1003 "Instantaneous values"
    int m_openExcel = 1; // 1084 "Open Excel after capture"
    int m_cost = 1;      // 1179 "Energy cost"
    int m_pdf = 1;       // 1180 "Create PDF file"

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;

private:
    void ExportEnergyData();
    void Status(const std::string& text);
    void Progress(int position);
};

} // namespace kwatrix
