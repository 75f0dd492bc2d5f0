#include "meter/KwatrixApp.h"

#include "meter/IpLink.h"
#include "meter/KwatrixDlg.h"
#include "platform/io/ProcessExit.h"

namespace kwatrix {

BOOL CKwatrixApp::InitInstance() {
    CKwatrixDlg dialog;
    m_pMainWnd = &dialog;
    struct Forget {
        CWnd*& window;
        ~Forget() { window = nullptr; }
    } forget{m_pMainWnd};
    dialog.DoModal();
    return FALSE;
}

int CKwatrixApp::Run() {
    struct StopWorkers {
        ~StopWorkers() { StopIpLinkThread(); }
    } stop;
    try {
        InitInstance();
        return 0;
    } catch (const ProcessExit& exit) {
        return exit.code;
    }
}

} // namespace kwatrix
