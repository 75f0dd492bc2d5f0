#pragma once
// CAjustarTCs: the Pw31's current-transformer ratios and voltage calibration
// (block 0x16, four floats).

#include <array>

#include "platform/ui/Framework.h"

namespace kwatrix {

class CAjustarTCs : public CDialog {
public:
    CAjustarTCs();

    std::array<float, 3> m_ratio{}; // edits 1020..1022, 25..5500
    float m_voltageCalibration = 0; // edit 1023, 0.5..1.5

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;

private:
    void OnApply();
};

} // namespace kwatrix
