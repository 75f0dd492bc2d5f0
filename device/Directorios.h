#pragma once
// CDirectorios: edits the paths of the spreadsheet program and the web browser
// that other features start (ExternalPrograms.h). With m_autoClose set it only
// loads the two paths for its caller; features that only start a program read
// the paths through ExternalPrograms.h and need no dialog.

#include <string>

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
