#pragma once
// CExportarDatosExcel: the older meters' energy registers, their cost and the
// instantaneous values to a CSV file, then a PDF of it and the spreadsheet.

#include <string>

#include "platform/io/Process.h"
#include "platform/io/TextFile.h"
#include "platform/ui/Framework.h"

namespace kwatrix {

inline constexpr const char* kSpreadsheetPathFile = "pw31xl.ini";
inline constexpr const char* kDefaultSpreadsheet = "C:\\Program files\\Microsoft Office\\Office12\\excel.exe";
inline constexpr const char* kPdfConverter = "a2pcons.exe"; // looked up on PATH

// The first line of "pw31xl.ini" up to its line end, or the default path.
std::string ReadSpreadsheetPath();
// Rewrites "pw31xl.ini" with the path; a failure is of no consequence.
void SaveSpreadsheetPath(const std::string& path);
// Opens the file in the spreadsheet program that the path names (a Windows path,
// mapped) when this computer has it, else (the Windows default here) with the
// desktop's program for it, or with the text viewer where that program runs in a
// terminal or the desktop has none. Either way detached from the terminal. When
// nothing shows the file, started is false and the error names the file and why.
ProcessResult OpenInSpreadsheet(const std::string& programPath, const std::string& file);
// The box for a program that did not start: the text and why, on its own line.
std::string StartFailureText(const char* text, const ProcessResult& result);

// An export file, written under a temporary name in its folder and put in place
// whole by Close, so that a failed export leaves no cut file.
class ExportFile {
public:
    bool Open(const std::string& name) { return file_.Open(name, TextMode::Write); }
    void Put(const std::string& text) { written_ = file_.Puts(text) && written_; }
    // False when anything failed; nothing is left then.
    bool Close() {
        if (!written_) file_.Abandon();
        return file_.Close() && written_;
    }

private:
    TextFile file_;
    bool written_ = true;
};

class CExportarDatosExcel : public CDialog {
public:
    CExportarDatosExcel();

    std::string m_fileName = "Datos_Pw29.CSV"; // edit 1010
    std::string m_excelPath;                   // edit 1085
    int m_energy = 1;    // 1161 "Energy values"
    int m_instant = 1;   // 1003 "Instantaneous values"
    int m_openExcel = 1; // 1084 "Open Excel after capture"
    int m_cost = 1;      // 1179 "Energy cost"
    int m_pdf;           // 1180 "Create PDF file": ticked where the converter is installed

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;

private:
    void ExportEnergyData();
    void Status(const std::string& text);
    void Progress(int position);
};

} // namespace kwatrix
