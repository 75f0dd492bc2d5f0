#pragma once
// CAjustarPw27: the setup hub of "Advanced setup". Buttons only: each opens a
// setup dialog, the energy-data adjustment behind its password, or restores
// the factory values.

#include "platform/ui/Framework.h"

namespace kwatrix {

class CAjustarPw27 : public CDialog {
public:
    CAjustarPw27();

private:
    void OnClock();
    void OnPeriodChange();
    void OnHolidays();
    void OnTariffs();
    void OnCommSettings();
    void OnBusAddress();
    void OnTransformers();
    void OnEnergyData();
    void OnFactoryValues();
};

} // namespace kwatrix
