#pragma once
// CDirectorios: the paths of the spreadsheet program and the web browser that
// other features start, kept in "tq8_excel.ini" and "tq8_explorer.ini" (the
// current folder first, then the TQ8 folder). With m_autoClose set it only loads
// the two paths for its caller.

#include <optional>
#include <string>
#include <vector>

#include "platform/io/Process.h"
#include "platform/ui/Framework.h"

class CDirectorios : public CDialog {
public:
    CDirectorios();

    std::string m_excelPath;   // edit 2007, at most 400 characters
    std::string m_browserPath; // edit 2008, at most 400 characters
    int m_autoClose = 0;       // 1: load the paths and close

    BOOL OnInitDialog() override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    void ReadPathFiles();
    void SetBrowser(const char* path);
    void OnInternetExplorer();
    void OnFirefox();
    void OnChrome();
    void OnSafari();
    void OnOk();
};

inline constexpr const char* kExcelPathFile = "tq8_excel.ini";
inline constexpr const char* kBrowserPathFile = "tq8_explorer.ini";

// The first line of a path file (current folder, else the TQ8 folder), up to its
// first CR or LF and at most 399 characters; nothing when neither file opens.
std::optional<std::string> ReadPathFile(const char* name);

// Starts the spreadsheet program or the browser that the path files name, with
// the file or address as its one argument: an argument vector, never a command
// line, so nothing in either is ever taken as a command.
ProcessResult StartSpreadsheet(const std::string& file);
ProcessResult StartBrowser(const std::string& address);
