/*
 * Asks whether a failed transaction is to be tried again and leaves the answer in m_result: 1 to
 * retry, 0 to give up. A one-second timer moves the progress bar and retries by itself at the
 * tenth tick. The button, the timer and cancelling all end in Finish, which balances the
 * open-dialog count raised in OnInitDialog.
 */
#include "link/ReintentarComm.h"

#include "link/LinkState.h"
#include "platform/io/TextFile.h"
#include "resources/celmora/LinkTemplates.h"
#include "state/Language.h"

namespace {
constexpr UINT_PTR kTimerId = 1;
constexpr int kAutoRetryTicks = 10;
constexpr int kMostOpenAtOnce = 3;
} // namespace

CReintentarComm::CReintentarComm() : CDialog(IDD_REINTENTAR_COMM) {
    ON_BN_CLICKED(IDC_RETRY, &CReintentarComm::OnRetry);
}

void CReintentarComm::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_RETRY_PROGRESS, m_progress);
}

BOOL CReintentarComm::OnInitDialog() {
    CDialog::OnInitDialog();
    ++g_retryDialogsOpen;
    m_progress.SetRange(1, kAutoRetryTicks);
    SetDlgItemText(IDC_RETRY_MESSAGE, m_message);
    SetDlgItemText(IDC_RETRY_COUNT, Format("Retry: [%u]", static_cast<unsigned>(g_retryDialogCount + 1)));
    ++g_retryDialogCount;
    RestartTimer();
    return TRUE;
}

void CReintentarComm::RestartTimer() {
    if (SetTimer(kTimerId, 1000) == 0) AfxMessageBox(Tr6(kTimerFailureText));
}

void CReintentarComm::OnTimer(UINT_PTR idEvent) {
    if (idEvent != kTimerId || m_finished) return;
    ++m_ticks;
    m_progress.SetPos(m_ticks);
    RestartTimer();
    // The tenth tick retries even with more than three dialogs open; that limit gives up at ticks
    // 1 to 9.
    if (m_ticks >= kAutoRetryTicks)
        Finish(1);
    else if (g_retryDialogsOpen > kMostOpenAtOnce)
        Finish(0);
}

void CReintentarComm::OnRetry() {
    Finish(1);
}

void CReintentarComm::OnCancel() {
    Finish(0);
}

void CReintentarComm::Finish(int result) {
    // A second call must not lower the open-dialog count again or replace the first result.
    if (m_finished) return;
    m_finished = true;
    m_result = result;
    if (g_retryDialogsOpen > 0) --g_retryDialogsOpen;
    EndDialog(IDOK);
}
