/*
 * Wires the nine buttons of the setup hub to handlers that run one action at a time. Eight of them
 * end in RunModal, which clears commFail and blocks until the dialog closes; the clock first needs
 * an answer to the presence frame, and the energy data first needs the password gate. The factory
 * reset opens no setup dialog and sends its frame itself. The hub keeps no values of its own, so
 * the handlers share only commFail.
 */
#include "meter/AjustarPw27.h"

#include "meter/AjustarDatosEnergia.h"
#include "meter/AjustarTCs.h"
#include "meter/CambioPeriodo.h"
#include "meter/CommSetupDialog.h"
#include "meter/DiasFestivos.h"
#include "meter/Direccion.h"
#include "meter/KwatrixState.h"
#include "meter/MeterMap.h"
#include "meter/Password.h"
#include "meter/Reloj.h"
#include "meter/SendAndWait.h"
#include "meter/SetupFrames.h"
#include "meter/Tarifas.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/WaitCursor.h"
#include "resources/kwatrix/SetupTemplates.h"

namespace kwatrix {

namespace {

// Each button starts new work: the link's fail latch of an earlier one is cleared.
template <class Dialog> void RunModal() {
    commFail = 0;
    // Built anew on each click, so nothing typed in an earlier run carries over.
    Dialog dialog;
    dialog.DoModal();
}

} // namespace

CAjustarPw27::CAjustarPw27() : CDialog(IDD_AJUSTAR_PW27) {
    ON_BN_CLICKED(IDC_HUB_CLOCK, &CAjustarPw27::OnClock);
    ON_BN_CLICKED(IDC_HUB_PERIOD, &CAjustarPw27::OnPeriodChange);
    ON_BN_CLICKED(IDC_HUB_HOLIDAYS, &CAjustarPw27::OnHolidays);
    ON_BN_CLICKED(IDC_HUB_TARIFFS, &CAjustarPw27::OnTariffs);
    ON_BN_CLICKED(IDC_HUB_COMM, &CAjustarPw27::OnCommSettings);
    ON_BN_CLICKED(IDC_HUB_ADDRESS, &CAjustarPw27::OnBusAddress);
    ON_BN_CLICKED(IDC_HUB_CTS, &CAjustarPw27::OnTransformers);
    ON_BN_CLICKED(IDC_HUB_ENERGY, &CAjustarPw27::OnEnergyData);
    ON_BN_CLICKED(IDC_HUB_FACTORY, &CAjustarPw27::OnFactoryValues);
}

void CAjustarPw27::OnClock() {
    // Cleared here too, since the presence frame goes out before RunModal clears it.
    commFail = 0;
    std::string reply;
    if (SendAndWait(kPresenceFrame, reply) == 0) RunModal<CReloj>();
}

void CAjustarPw27::OnPeriodChange() {
    RunModal<CCambioPeriodo>();
}

void CAjustarPw27::OnHolidays() {
    RunModal<CDiasFestivos>();
}

void CAjustarPw27::OnTariffs() {
    RunModal<CTarifas>();
}

void CAjustarPw27::OnCommSettings() {
    RunModal<CCommSetupDialog>();
}

void CAjustarPw27::OnBusAddress() {
    RunModal<CDireccion>();
}

void CAjustarPw27::OnTransformers() {
    RunModal<CAjustarTCs>();
}

void CAjustarPw27::OnEnergyData() {
    if (EnergyPasswordGate()) RunModal<CAjustarDatosEnergia>();
}

void CAjustarPw27::OnFactoryValues() {
    // Any answer but Yes to either question returns before a frame is sent.
    if (AfxMessageBox("Restore popwer meter to factory defaults.\n\nDo you want to continue?", MB_YESNO) !=
        IDYES)
        return;
    if (AfxMessageBox("Proceed with factory defaults.\n\nAre you sure?", MB_YESNO) != IDYES) return;
    bool answered = false;
    commFail = 0;
    {
        // The block ends before the result is shown, so the wait cursor covers only the exchange.
        CWaitCursor wait;
        std::string reply;
        answered = SendAndWait(kFactoryValuesFrame, reply) == 0;
    }
    if (answered)
        AfxMessageBox("Pw31 configured to factory values", MB_ICONINFORMATION);
    else
        AfxMessageBox(ErrorWritingText());
}

} // namespace kwatrix
