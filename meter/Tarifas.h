#pragma once
// CTarifas: the meter's time-of-use schedule, one day type at a time, with the
// five regions' schedules and the daylight-saving switch dates.

#include "meter/TariffSchedule.h"
#include "platform/ui/Framework.h"

namespace kwatrix {

class CTarifas : public CDialog {
public:
    CTarifas();

    // fields bound to controls
    int m_region = -1;  // combo 1041
    int m_dayType = -1; // radio buttons 1035..1040
    HourCodes m_hours;  // 24 radio groups: 0 base, 1 intermediate, 2 peak
    int m_summerDay = 1;
    int m_summerMonth = 1;
    int m_winterDay = 1;
    int m_winterMonth = 1;

    // the schedule as read, applied or written; the day type shown is stored only by a write
    TariffTable m_table{};

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;

private:
    void OnShowDayType();
    void OnReadFromMeter();
    void OnWriteToMeter();
    void OnApplyRegion();

    void ShowChosenDayType(); // the fields and the chosen day type's hours
    int ChosenDayType() const { return m_dayType < 0 ? 0 : m_dayType; }
    void Status(const std::string& text);
};

} // namespace kwatrix
