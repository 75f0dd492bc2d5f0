#pragma once
// CReloj: the meter's real-time clock, shown live from a one-second timer, its
// daylight-saving dates and mode, firmware and days in service; sets the clock
// from the PC's.

#include "platform/ui/Framework.h"

namespace kwatrix {

class CReloj : public CDialog {
public:
    CReloj();
    ~CReloj() override;

    // fields bound to controls
    int m_summerHour = 0;  // edit 1101, 0..22
    int m_summerDay = 1;   // edit 1100, 1..31
    int m_summerMonth = 0; // edit 1099, 0..12
    int m_winterHour = 1;  // edit 1107, 1..23
    int m_winterDay = 1;   // edit 1106, 1..31
    int m_winterMonth = 0; // edit 1105, 0..12
    int m_dstMode = -1;    // combo 1785

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnTimer(UINT_PTR idEvent) override;
    void OnDestroy() override;

private:
    void FirstTick();
    void RefreshClock();
    void OnModeChange();
    void OnSyncWithPc();
    void OnApply();

    // live state
    bool m_firstTick = true;
    bool m_busy = false; // a tick waits in a question of the link: later ticks only count
    int m_waitCount = 0;
};

} // namespace kwatrix
