#pragma once
// Templates of the energy dialogs of the older meters: the energy prices.

namespace kwatrix {

enum : int {
    // CAjustePrecios "Energy cost"
    IDD_AJUSTE_PRECIOS = 144,
    IDC_PRICE_BASE = 1172, // 1172..1177: the six prices and factors in file order
    IDC_PRICES_OK = 1178,
    IDC_PRICES_DEFAULT = 1253,
};

void RegisterEnergyTemplates();

} // namespace kwatrix
