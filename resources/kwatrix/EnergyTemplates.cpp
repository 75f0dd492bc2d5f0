#include "resources/kwatrix/EnergyTemplates.h"

#include "platform/ui/DialogTemplate.h"

namespace kwatrix {

namespace {

using K = ControlKind;

DialogTemplate AjustePrecios() {
    DialogTemplate t{IDD_AJUSTE_PRECIOS, "Energy cost", {}};
    const char* labels[] = {"Price KWH base",          "Price KWH intermediate", "Price KWH peak",
                            "Price KW maximum demand", "FRI K by region",        "FRB K by region"};
    for (int i = 0; i < 6; ++i) {
        t.controls.push_back({0, K::Static, labels[i], 0, 1 + 2 * i, 1, 26, 2});
        t.controls.push_back({IDC_PRICE_BASE + i, K::Edit, "", ES_AUTOHSCROLL, 1 + 2 * i, 28, 12, 2});
    }
    t.controls.push_back({IDC_PRICES_OK, K::Button, "OK", BS_DEFPUSHBUTTON, 15, 1, 12, 2});
    t.controls.push_back({IDC_PRICES_DEFAULT, K::Button, "Default values", 0, 15, 14, 14, 2});
    t.controls.push_back({IDCANCEL, K::Button, "Cancel", 0, 15, 30, 10, 2});
    return t;
}

} // namespace

void RegisterEnergyTemplates() {
    RegisterDialogTemplates({AjustePrecios()});
}

} // namespace kwatrix
