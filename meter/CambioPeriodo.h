#pragma once
// CCambioPeriodo: the billing-period change date (points 122..125) and the last
// month register (point 129).

#include "platform/ui/Framework.h"

namespace kwatrix {

class CCambioPeriodo : public CDialog {
public:
    CCambioPeriodo();

    int m_month = 0;     // edit 1019, 0..12 (0 every month)
    int m_day = 1;       // edit 1011, 1..31
    int m_hour = 0;      // edit 1012, 0..23
    int m_minute = 0;    // edit 1013, 0..59
    int m_lastMonth = 0; // edit 1020, 0..12
    int m_overwrite = 0; // check box 1232: the last month register is written too

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;

private:
    void OnApply();
};

} // namespace kwatrix
