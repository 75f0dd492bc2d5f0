#pragma once
// CReintentarComm: the retry dialog SendAndWait shows after all tries failed.
// Retry runs the tries again, Cancel gives the transaction up; after ten seconds
// the dialog chooses Retry by itself, so an unattended run never waits on it.

#include "platform/ui/Framework.h"

class CReintentarComm : public CDialog {
public:
    CReintentarComm();

    // Filled before DoModal: the retry text (frame, reply, time-out, tries).
    std::string m_message;
    // Read after DoModal: 1 Retry, 0 Cancel.
    int m_result = 0;

    BOOL OnInitDialog() override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnTimer(UINT_PTR idEvent) override;
    void OnCancel() override;

private:
    void OnRetry();
    void Finish(int result);
    void RestartTimer();

    CProgressCtrl m_progress;
    int m_ticks = 0;
    bool m_finished = false; // the nesting count was given back
};
