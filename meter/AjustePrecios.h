#pragma once
// CAjustePrecios: the energy and demand prices of "tarifas.ini".

#include "meter/TariffCost.h"
#include "platform/ui/Framework.h"

namespace kwatrix {

class CAjustePrecios : public CDialog {
public:
    CAjustePrecios();

    TariffPrices m_prices; // edits 1172..1177

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;

private:
    void OnSave();
    void OnDefaults();
};

} // namespace kwatrix
