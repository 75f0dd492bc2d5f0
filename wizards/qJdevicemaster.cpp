/*
 * Three port buttons share one handler: the id of the pressed button is looked up together with
 * this dialog's id, and the script text found for the pair is run. On opening, the captions are
 * filled from a table that pairs control ids with their translations. The dialog holds no state of
 * its own, so each press stands alone.
 */
#include "wizards/qJdevicemaster.h"

#include <utility>

#include "device/DeviceTexts.h"
#include "platform/io/Encoding.h"
#include "resources/celmora/QjSetupTemplates.h"
#include "wizards/qJdeviceScripts.h"

namespace {

const Texts6 kTitle = {W("qJ configuración de dispositivo maestro"), "qJ device master setup",
                       W("qJ configuration de l'appareil maître"), "qJ Einrichtung als Master-Gerät",
                       "qJ configurazione dispositivo master", "qJ instelling master-apparaat"};

const std::pair<int, Texts6> kCaptions[] = {
    {IDC_QJM_COM1_MODBUS,
     {W("COM1 configurado como maestro Modbus RTU"), "COM1 setup as Modbus RTU master",
      W("COM1 configuré en maître Modbus RTU"), "COM1 als Modbus-RTU-Master einrichten",
      "COM1 configurata come master Modbus RTU", "COM1 instellen als Modbus RTU-master"}},
    {IDC_QJM_COM2_OPTO22,
     {W("COM2 configurado como maestro Opto-22 y N2-Open"), "COM2 setup as Opto-22 and N2-Open master",
      W("COM2 configuré en maître Opto-22 et N2-Open"), "COM2 als Opto-22- und N2-Open-Master einrichten",
      "COM2 configurata come master Opto-22 e N2-Open", "COM2 instellen als Opto-22- en N2-Open-master"}},
    {IDC_QJM_COM3_OPTO22,
     {W("COM3 configurado como maestro Opto-22 y N2-Open"), "COM3 setup as Opto-22 and N2-Open master",
      W("COM3 configuré en maître Opto-22 et N2-Open"), "COM3 als Opto-22- und N2-Open-Master einrichten",
      "COM3 configurata come master Opto-22 e N2-Open", "COM3 instellen als Opto-22- en N2-Open-master"}},
    {IDC_QJM_ADVANCED, kQjAdvancedSetupText},
    {IDCANCEL, kCaptionCancel},
};

} // namespace

CqJdevicemaster::CqJdevicemaster(CWnd* parent) : CDialogEx(IDD_QJ_DEVICE_MASTER, parent) {
    // The range takes in every id from the first constant to the second, so a port button added
    // later needs an id between them to reach OnPortButton.
    ON_COMMAND_RANGE(IDC_QJM_COM1_MODBUS, IDC_QJM_COM3_OPTO22, &CqJdevicemaster::OnPortButton);
    ON_BN_CLICKED(IDC_QJM_ADVANCED, &CqJdevicemaster::OnAdvancedSetup);
}

BOOL CqJdevicemaster::OnInitDialog() {
    CDialogEx::OnInitDialog();
    SetWindowText(Tr6(kTitle));
    for (const auto& [id, texts] : kCaptions)
        SetDlgItemText(id, Tr6(texts));
    return TRUE;
}

void CqJdevicemaster::OnPortButton(UINT id) {
    // A pair of ids without a script gives null, and the press then does nothing. There is no
    // number to type in this dialog, so the second argument of QjScriptText is a constant 0.
    if (const QjScriptButton* button = FindQjScriptButton(IDD_QJ_DEVICE_MASTER, static_cast<int>(id)))
        RunQjAutoRunScript(QjScriptText(*button, 0));
}

void CqJdevicemaster::OnAdvancedSetup() {
    RunQjAdvancedSetup();
}
