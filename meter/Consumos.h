#pragma once
// CConsumos: the older meters' energy registers of this and the last billing
// period, read once over three timer ticks, and the next period change.

#include <array>
#include <optional>
#include <string>

#include "platform/ui/Framework.h"

namespace kwatrix {

// The month's name for a period text; a register above 12 prints its number.
std::string MonthName(int month);

class CConsumos : public CDialog {
public:
    CConsumos();
    ~CConsumos() override;

    int m_month = 0;  // edit 1019, 0..12
    int m_minute = 0; // edit 1013, 0..59
    int m_day = 1;    // edit 1011, 1..31
    int m_hour = 0;   // edit 1012, 0..23

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnTimer(UINT_PTR idEvent) override;

private:
    void ApplyPeriodChange();
    void ReadPeriod(int first, int firstStamp, const int* values, const int* stamps, int text, bool current);
    std::optional<float> Read(int type, int index);
    void Arm(UINT periodMs);

    int m_tick = 0;
    // The last good value of each register of the older map (type 5, then type 7 at 128+).
    std::array<std::optional<float>, 160> m_good{};
};

} // namespace kwatrix
