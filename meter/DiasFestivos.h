#pragma once
// CDiasFestivos: the meter's twenty holidays (block 0x06), with Mexico's
// holidays as a fill-in.

#include <array>

#include "meter/SetupFrames.h"
#include "platform/ui/Framework.h"

namespace kwatrix {

class CDiasFestivos : public CDialog {
public:
    CDiasFestivos();

    std::array<Holiday, kHolidays> m_holidays{}; // day 0..31, month 0..12

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;

private:
    void OnApply();
    void OnHolidaysMexico();
};

} // namespace kwatrix
