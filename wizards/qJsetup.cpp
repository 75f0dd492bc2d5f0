/*
 * Start window for setting up a controller, whose buttons open further dialogs modally. Adding
 * slave devices first needs an answer from the controller: the COM1 protocol byte is read from its
 * EEPROM, and the value picks which of two remotes dialogs opens. Project handling goes through a
 * shell hook, run on opening and again, with a flag set, when the user asks to change the project.
 * The handlers pass no data from one dialog to another; the settings they make beforehand are
 * globals such as g_autoRunScript and g_showProjectQuestion.
 */
#include "wizards/qJsetup.h"

#include <utility>

#include "device/DeviceTexts.h" // kEepromReadErrorText
#include "device/PortReport.h"
#include "device/ShellHooks.h"
#include "link/CommPort.h"
#include "link/Frame.h"
#include "link/SendAndWait.h"
#include "link/Tables.h"
#include "platform/io/Encoding.h"
#include "platform/ui/MessageBox.h"
#include "remote/Remote.h"
#include "remote/RemotoModbus.h"
#include "resources/celmora/QjSetupTemplates.h"
#include "state/NetworkProject.h"
#include "state/Project.h"
#include "state/RunMode.h"
#include "state/Settings.h"
#include "wizards/DorvQJ.h"
#include "wizards/ScriptCompiler.h"
#include "wizards/WizardHVACappGenerator.h"
#include "wizards/qJdeviceScripts.h"
#include "wizards/qJdevicemaster.h"
#include "wizards/qJdeviceSlave.h"
#include "wizards/qJnameIO.h"

namespace {

constexpr const char* kUnderConstruction = "This section is under construction.";

const Texts6 kTitle = {"qJ setup", "qJ setup", "qJ setup", "qJ-Setup", "qJ setup", "qJ-setup"};

// The network-project box and button keep their template captions.
const std::pair<int, Texts6> kCaptions[] = {
    {IDC_QJS_GROUP_DEVICE,
     {W("Configuración básica en un paso del dispositivo conectado"),
      "One step, basic configuration of currently connected device",
      W("Configuration de base en une étape de l'appareil connecté"),
      W("Grundeinrichtung des angeschlossenen Geräts in einem Schritt"),
      "Configurazione di base in un passo del dispositivo collegato",
      "Basisconfiguratie in één stap van het aangesloten apparaat"}},
    {IDC_QJS_GROUP_WIZARD,
     {W("Asistente generador de aplicaciones para automatización de edificios"),
      "Wizard App generator for building automation",
      W("Assistant générateur d'applications pour l'automatisation des bâtiments"),
      "Anwendungsassistent für die Gebäudeautomation",
      "Procedura guidata per applicazioni di automazione degli edifici",
      "Applicatiewizard voor gebouwautomatisering"}},
    {IDC_QJS_GROUP_SCRIPT,
     {W("Programación de scripts y cargador de programas"), "Script programming and program loader",
      "Programmation de scripts et chargeur de programmes", "Skriptprogrammierung und Programmlader",
      "Programmazione di script e caricatore di programmi", "Scriptprogrammering en programmalader"}},
    {IDC_QJS_MASTER,
     {"Hacer este dispositivo maestro del bus", "Make this device a bus master",
      W("Faire de cet appareil un maître du bus"), "Dieses Gerät zum Bus-Master machen",
      "Rendere questo dispositivo master del bus", "Dit apparaat busmaster maken"}},
    {IDC_QJS_SLAVE,
     {"Hacer este dispositivo esclavo del bus", "Make this device a bus slave",
      "Faire de cet appareil un esclave du bus", "Dieses Gerät zum Bus-Slave machen",
      "Rendere questo dispositivo slave del bus", "Dit apparaat busslave maken"}},
    {IDC_QJS_ADD_SLAVES,
     {"Agregar dispositivos esclavos a este maestro", "Add slave devices to this bus master",
      W("Ajouter des appareils esclaves à ce maître"), W("Slave-Geräte zu diesem Bus-Master hinzufügen"),
      "Aggiungere dispositivi slave a questo master", "Slave-apparaten aan deze busmaster toevoegen"}},
    {IDC_QJS_NAME_IO,
     {"Nombrar entradas y salidas de este dispositivo", "Name inputs and outputs for this device",
      W("Nommer les entrées et sorties de cet appareil"), W("Ein- und Ausgänge dieses Geräts benennen"),
      "Assegnare i nomi a ingressi e uscite del dispositivo", "Ingangen en uitgangen van dit apparaat benoemen"}},
    {IDC_QJS_WIZARD,
     {W("Asistente fácil de aplicaciones HVAC"), "Easy HVAC application wizard",
      "Assistant simple d'applications CVC", "Einfacher HLK-Anwendungsassistent",
      "Procedura guidata semplice per applicazioni HVAC", "Eenvoudige HVAC-applicatiewizard"}},
    {IDC_QJS_SCRIPT,
     {W("Programación de scripts"), "Script programming", "Programmation de scripts", "Skriptprogrammierung",
      "Programmazione di script", "Scriptprogrammering"}},
    {IDC_QJS_CHANGE_PROJECT,
     {"Cambiar proyecto", "Change project", "Changer de projet", "Projekt wechseln", "Cambia progetto",
      "Project wijzigen"}},
    {IDCANCEL, kCaptionCancel},
};

// Data byte i of a table read stands at character 1 + 2i of the reply.
constexpr std::size_t kProtocolOffset = 1 + 2 * kCom1ProtocolByte;

} // namespace

std::optional<int> Com1ProtocolFromReply(const std::string& reply) {
    // The byte takes two hex characters, so the reply must reach past both. Were kCom1ProtocolByte
    // 5, the offset would be 11, the digits would stand at 11 and 12, and the reply would need at
    // least 13 characters. A shorter one gives no value instead of a read past its end.
    if (reply.size() < kProtocolOffset + 2) return std::nullopt;
    return HexToByte(kProtocolOffset, reply);
}

CqJsetup::CqJsetup(CWnd* parent) : CDialogEx(IDD_QJ_SETUP, parent) {
    ON_BN_CLICKED(IDC_QJS_MASTER, &CqJsetup::OnMaster);
    ON_BN_CLICKED(IDC_QJS_SLAVE, &CqJsetup::OnSlave);
    ON_BN_CLICKED(IDC_QJS_ADD_SLAVES, &CqJsetup::OnAddSlaveDevices);
    ON_BN_CLICKED(IDC_QJS_NAME_IO, &CqJsetup::OnNameInputsOutputs);
    ON_BN_CLICKED(IDC_QJS_WIZARD, &CqJsetup::OnWizard);
    ON_BN_CLICKED(IDC_QJS_SCRIPT, &CqJsetup::OnScriptProgramming);
    ON_BN_CLICKED(IDC_QJS_NETWORK, &CqJsetup::OnNetworkProject);
    ON_BN_CLICKED(IDC_QJS_CHANGE_PROJECT, &CqJsetup::OnChangeProject);
}

BOOL CqJsetup::OnInitDialog() {
    CDialogEx::OnInitDialog();
    SetWindowText(Tr6(kTitle));
    for (const auto& [id, texts] : kCaptions)
        SetDlgItemText(id, Tr6(texts));
    // Unseen unless asked for: it settles the project folder and its marker files.
    RunHook(g_shellHooks.runProjectQuestion);
    return TRUE;
}

void CqJsetup::OnMaster() {
    CqJdevicemaster master;
    master.DoModal();
}

void CqJsetup::OnSlave() {
    CqJdeviceSlave slave;
    slave.DoModal();
}

// Asks the controller anew on each call and keeps nothing. The result is empty when the port does
// not open, the exchange fails or the reply is too short, so a caller has to test it before use.
std::optional<int> CqJsetup::ReadCom1Protocol() {
    if (!OpenPortOrReport()) return std::nullopt;
    std::string reply;
    std::optional<int> protocol;
    // A nonzero result from SendAndWait and a reply too short for the byte both leave `protocol`
    // empty, so the single test below reports either with the same message.
    if (SendAndWait(EepromReadFrame(0), reply) == 0) protocol = Com1ProtocolFromReply(reply);
    if (!protocol) AfxMessageBox(Tr6(kEepromReadErrorText));
    // Runs after a failed read as well as a good one. A return added between the opening of the
    // port and this line would skip it.
    OpenCommPort(g_portName, 0);
    return protocol;
}

void CqJsetup::OnAddSlaveDevices() {
    if (!UpdateData(TRUE)) return;
    const std::optional<int> protocol = ReadCom1Protocol();
    // No message is needed for a failed read, since ReadCom1Protocol has shown one. Without the
    // protocol there is no basis for choosing a dialog.
    if (!protocol) return;
    // Only the Modbus master value leads to the Modbus dialog; every other value, even an
    // unexpected one, goes to CRemote.
    if (*protocol == kCom1ModbusMaster) {
        CRemotoModbus remotes;
        remotes.DoModal();
    } else {
        CRemote remotes;
        remotes.DoModal();
    }
}

void CqJsetup::OnNameInputsOutputs() {
    CqJnameIO names; // nothing preset; what is entered goes with it
    names.DoModal();
}

void CqJsetup::OnWizard() {
    CWizardHVACappGenerator wizard;
    wizard.DoModal();
}

void CqJsetup::OnScriptProgramming() {
    // The flag is global and outlives each dialog, so it is cleared before the compiler opens; a
    // value set earlier would otherwise still stand.
    g_autoRunScript = 0;
    CScriptCompiler compiler;
    compiler.DoModal();
}

void CqJsetup::OnNetworkProject() {
    if (!g_networkProjectEnabled) {
        AfxMessageBox(kUnderConstruction);
        return;
    }
    CDorvQJ network;
    // DoModal blocks this handler, so the window stays minimised for as long as the network dialog
    // is open. OnOK then follows whatever DoModal returned, so cancelling there has the same
    // effect here as finishing.
    ShowWindow(SW_MINIMIZE);
    network.DoModal();
    ShowWindow(SW_RESTORE);
    OnOK();
}

void CqJsetup::OnChangeProject() {
    // Has to be set before the hook runs. OnInitDialog calls the same hook without touching the
    // flag, and this assignment is the one thing that sets the two calls apart.
    g_showProjectQuestion = 1;
    RunHook(g_shellHooks.runProjectQuestion);
}
