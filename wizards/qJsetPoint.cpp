/*
 * Collects a set point, a proportional band and two names, and ends with IDOK only after the band
 * and both names are accepted. OnClickedOk reads the controls, tests the band, then sends the
 * names one after the other to the name checker. CheckNameWithChecker is the bridge to that
 * checker and also serves the dialog that names inputs and outputs.
 */
#include "wizards/qJsetPoint.h"

#include "platform/io/Encoding.h"
#include "resources/celmora/WizardTemplates.h"
#include "state/Language.h"
#include "wizards/qJnameChecker.h"

namespace {

constexpr float kSmallestBand = 0.25f;

const Texts6 kTitle = {"Ajuste de punto de consigna", "Set point adjust", W("Réglage de la consigne"),
                       "Sollwerteinstellung", "Regolazione del setpoint", "Instelling van het setpoint"};
const Texts6 kSetPoint = {"Punto de consigna", "Set point", "Consigne", "Sollwert", "Setpoint", "Setpoint"};
const Texts6 kPropBand = {"Banda prop.", "Prop. band", "Bande prop.", "P-Band", "Banda prop.", "P-band"};
const Texts6 kSetPointName = {"Nombre del punto de consigna", "Set point name", "Nom de la consigne",
                              "Name des Sollwerts", "Nome del setpoint", "Naam van het setpoint"};
const Texts6 kPropBandName = {"Nombre de la banda proporcional", "Proportional band name",
                              "Nom de la bande proportionnelle", "Name des Proportionalbereichs",
                              "Nome della banda proporzionale", "Naam van de proportionele band"};
const Texts6 kOk = {"Aceptar", "OK", "OK", "OK", "OK", "OK"};
const Texts6 kExit = {"Salir", "Exit", "Quitter", "Beenden", "Esci", "Afsluiten"};
const Texts6 kBandText = {"La banda proporcional debe ser >= +/-0.25", "Proportional band must be >= +/-0.25",
                          W("La bande proportionnelle doit être >= +/-0.25"),
                          "Der Proportionalbereich muss >= +/-0.25 sein",
                          "La banda proporzionale deve essere >= +/-0.25",
                          "De proportionele band moet >= +/-0.25 zijn"};

} // namespace

bool CheckNameWithChecker(std::string& name) {
    CqJnameChecker checker;
    checker.m_name = name;
    // Closing the checker on a refused name gives IDCANCEL and leaves `name` untouched. Otherwise
    // its text is taken over, so "ROOM-SP" can come back as "ROOM_SP".
    if (checker.DoModal() == IDCANCEL) return false;
    name = checker.m_name;
    return true;
}

CqJsetPoint::CqJsetPoint(CWnd* parent) : CDialogEx(IDD_QJ_SET_POINT, parent) {
    ON_BN_CLICKED(IDC_QJ_SP_OK, &CqJsetPoint::OnClickedOk);
}

void CqJsetPoint::DoDataExchange(CDataExchange* pDX) {
    CDialogEx::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_QJ_SET_POINT, m_setPoint);
    DDX_Text(pDX, IDC_QJ_PROP_BAND, m_propBand);
    DDX_Text(pDX, IDC_QJ_SP_NAME, m_setPointName);
    DDX_Text(pDX, IDC_QJ_PB_NAME, m_propBandName);
}

BOOL CqJsetPoint::OnInitDialog() {
    CDialogEx::OnInitDialog();
    SetWindowText(Tr6(kTitle));
    SetDlgItemText(IDC_QJ_SP_LABEL, Tr6(kSetPoint));
    SetDlgItemText(IDC_QJ_PB_LABEL, Tr6(kPropBand));
    SetDlgItemText(IDC_QJ_SP_NAME_LABEL, Tr6(kSetPointName));
    SetDlgItemText(IDC_QJ_PB_NAME_LABEL, Tr6(kPropBandName));
    SetDlgItemText(IDC_QJ_SP_OK, Tr6(kOk));
    SetDlgItemText(IDCANCEL, Tr6(kExit));
    return TRUE;
}

void CqJsetPoint::OnClickedOk() {
    if (!UpdateData(TRUE)) return;
    // Both ends are open: 0.25 and -0.25 pass, 0.2 and 0 do not. 0.25 is exact in binary, so
    // rounding does not shift the limit.
    if (m_propBand > -kSmallestBand && m_propBand < kSmallestBand) {
        AfxMessageBox(Tr6(kBandText), MB_ICONEXCLAMATION);
        return;
    }
    // The second name is checked only if the first passed. The fields are refreshed in either
    // case, so a correction to the first name survives a refusal of the second.
    const bool passed = CheckNameWithChecker(m_setPointName) && CheckNameWithChecker(m_propBandName);
    UpdateData(FALSE); // a corrected name shows in its field
    if (passed) EndDialog(IDOK);
}
