#include "meter/KwatrixApp.h"

#include "meter/IpLink.h"
#include "meter/KwatrixDlg.h"
#include "platform/io/ProcessExit.h"

namespace kwatrix {

BOOL CKwatrixApp::InitInstance() {
    CKwatrixDlg dialog;
    dialog.DoModal();
    return FALSE;
}

// The thread goes before the process's own clean-up (libcurl's) runs.
int CKwatrixApp::Run() {
    int code = 0;
    try {
        InitInstance();
    } catch (const ProcessExit& exit) {
        code = exit.code;
    } catch (...) {
        StopIpLinkThread();
        throw;
    }
    StopIpLinkThread();
    return code;
}

} // namespace kwatrix
