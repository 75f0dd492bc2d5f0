/*
 * Edits six prices kept in a file: they are loaded before the base call shows them, and written
 * only by OnSave. OnDefaults changes the members and the edits, so the file keeps its old prices
 * until a save.
 */
#include "meter/AjustePrecios.h"

#include "platform/ui/MessageBox.h"
#include "resources/kwatrix/EnergyTemplates.h"

namespace kwatrix {

CAjustePrecios::CAjustePrecios() : CDialog(IDD_AJUSTE_PRECIOS) {
    ON_BN_CLICKED(IDC_PRICES_OK, &CAjustePrecios::OnSave);
    ON_BN_CLICKED(IDC_PRICES_DEFAULT, &CAjustePrecios::OnDefaults);
}

void CAjustePrecios::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    // The order must follow the edit ids: i = 3 ties IDC_PRICE_BASE + 3 to demand.
    float* fields[] = {&m_prices.base,   &m_prices.intermediate, &m_prices.peak,
                       &m_prices.demand, &m_prices.fri,          &m_prices.frb};
    for (int i = 0; i < 6; ++i)
        DDX_Text(pDX, IDC_PRICE_BASE + i, *fields[i]);
}

// A missing or corrupt file leaves every field at 0.
BOOL CAjustePrecios::OnInitDialog() {
    if (!ReadTariffPrices(kTariffPricesFile, m_prices)) {
        m_prices = {};
        AfxMessageBox("Error reading tariffs.");
    }
    return CDialog::OnInitDialog();
}

void CAjustePrecios::OnSave() {
    if (!UpdateData(TRUE)) return;
    if (!WriteTariffPrices(kTariffPricesFile, m_prices)) {
        // The dialog stays open, so the typed prices can be saved again.
        AfxMessageBox("Error saving tariffs.");
        return;
    }
    EndDialog(IDOK);
}

void CAjustePrecios::OnDefaults() {
    m_prices = kDefaultTariffPrices;
    UpdateData(FALSE);
}

} // namespace kwatrix
