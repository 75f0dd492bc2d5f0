/*
 * Lets the user enter a slave address and start a port's slave protocol with a single button
 * press. The constructor routes the script buttons of this dialog to one handler, which validates
 * the address in two stages, first the field's general range and then the button's own rule,
 * before it hands the finished script to the compile run. Captions are filled in from a table when
 * the dialog opens.
 */
#include "wizards/qJdeviceSlave.h"

#include <utility>

#include "device/DeviceTexts.h"
#include "platform/io/Encoding.h"
#include "platform/ui/MessageBox.h"
#include "resources/celmora/QjSetupTemplates.h"
#include "wizards/qJdeviceScripts.h"

namespace {

const Texts6 kTitle = {W("qJ configuración de dispositivo esclavo"), "qJ device slave setup",
                       W("qJ configuration de l'appareil esclave"), "qJ Einrichtung als Slave-Gerät",
                       "qJ configurazione dispositivo slave", "qJ instelling slave-apparaat"};

const Texts6 kOpto22 = {"Esclavo Opto-22", "Slave Opto-22", "Esclave Opto-22",
                        "Slave Opto-22",   "Slave Opto-22", "Slave Opto-22"};
const Texts6 kN2 = {"Esclavo N2-Open", "Slave N2-Open", "Esclave N2-Open",
                    "Slave N2-Open",   "Slave N2-Open", "Slave N2-Open"};
const Texts6 kModbus = {"Esclavo Modbus RTU", "Slave Modbus RTU", "Esclave Modbus RTU",
                        "Slave Modbus RTU",   "Slave Modbus RTU", "Slave Modbus RTU"};
const Texts6 kAscii = {"Terminal ASCII", "Terminal ASCII", "Terminal ASCII",
                       "ASCII-Terminal", "Terminale ASCII", "ASCII-terminal"};

// Buttons offering the same protocol on different ports share one text. A new script button needs
// a row here for its translated caption as well as one in the script table.
const std::pair<int, Texts6> kCaptions[] = {
    {IDC_QJV_ADDRESS_LABEL,
     {W("Dirección de esclavo en el bus RS485"), "Slave address in RS485 bus",
      "Adresse de l'esclave sur le bus RS485", "Slave-Adresse am RS485-Bus", "Indirizzo slave nel bus RS485",
      "Slave-adres op de RS485-bus"}},
    {IDC_QJV_COM1_OPTO22, kOpto22},
    {IDC_QJV_COM1_N2, kN2},
    {IDC_QJV_COM1_MODBUS, kModbus},
    {IDC_QJV_COM1_BACNET,
     {"Esclavo BACnet/MSTP", "Slave BACnet/MSTP", "Esclave BACnet/MSTP", "Slave BACnet/MSTP",
      "Slave BACnet/MSTP", "Slave BACnet/MSTP"}},
    {IDC_QJV_COM2_ASCII, kAscii},
    {IDC_QJV_COM2_OPTO22, kOpto22},
    {IDC_QJV_COM2_N2, kN2},
    {IDC_QJV_COM3_ASCII, kAscii},
    {IDC_QJV_COM3_OPTO22, kOpto22},
    {IDC_QJV_COM3_N2, kN2},
    {IDC_QJV_COM3_MODBUS, kModbus},
    {IDC_QJV_ADVANCED, kQjAdvancedSetupText},
    {IDCANCEL, kCaptionCancel},
};

} // namespace

CqJdeviceSlave::CqJdeviceSlave(CWnd* parent) : CDialogEx(IDD_QJ_DEVICE_SLAVE, parent) {
    // Each range covers a single id; the range form is used because it passes the id to the
    // handler, which needs it to find the button. A slave row added to the script table is
    // therefore connected without a change here.
    for (const QjScriptButton& button : QjScriptButtons())
        if (button.dialog == IDD_QJ_DEVICE_SLAVE)
            ON_COMMAND_RANGE(static_cast<UINT>(button.control), static_cast<UINT>(button.control),
                             &CqJdeviceSlave::OnPortButton);
    ON_BN_CLICKED(IDC_QJV_ADVANCED, &CqJdeviceSlave::OnAdvancedSetup);
}

void CqJdeviceSlave::DoDataExchange(CDataExchange* pDX) {
    CDialogEx::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_QJV_ADDRESS, m_slaveAddress);
    // This is the general limit for every protocol; the narrower Modbus and BACnet limits depend
    // on the button and are applied in OnPortButton.
    DDV_MinMaxInt(pDX, m_slaveAddress, 1, 253);
}

BOOL CqJdeviceSlave::OnInitDialog() {
    // The base class goes first, since it carries out the initial data exchange with the controls.
    CDialogEx::OnInitDialog();
    SetWindowText(Tr6(kTitle));
    for (const auto& [id, texts] : kCaptions)
        SetDlgItemText(id, Tr6(texts));
    return TRUE;
}

void CqJdeviceSlave::OnPortButton(UINT id) {
    // Copies the field into m_slaveAddress and stops if it is not a number from 1 to 253, so the
    // code below can rely on that range.
    if (!UpdateData(TRUE)) return;
    const QjScriptButton* button = FindQjScriptButton(IDD_QJ_DEVICE_SLAVE, static_cast<int>(id));
    if (!button) return;
    // An address of 250 gets past the field check but is refused for Modbus, while the N2 and
    // Opto-22 buttons accept it.
    if (const Texts6* refusal = QjAddressRefusal(button->check, m_slaveAddress)) {
        AfxMessageBox(Tr6(*refusal));
        return;
    }
    // The result can be dropped because the run shows its own messages; the dialog stays open for
    // another press.
    RunQjAutoRunScript(QjScriptText(*button, m_slaveAddress));
}

void CqJdeviceSlave::OnAdvancedSetup() {
    RunQjAdvancedSetup();
}
