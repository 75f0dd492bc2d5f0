/*
 * Restarts the controller or switches it to bootloader mode, in both cases after a yes/no
 * question. Restart takes up the gateway box, sends one restart frame, to the gateway's own bus
 * address when the box is ticked, and waits a fixed time before it ends the dialog.
 * EnterBootloader first has CVersionID check the firmware, then sends its command and tells the
 * outcome. The bootloader button follows its own check box, which OnInitDialog disables for some
 * hardware and for the standalone gateway.
 */
#include "views/Reset.h"

#include "device/DeviceTexts.h"
#include "device/VersionID.h"
#include "link/CommPort.h"
#include "link/LinkState.h"
#include "link/SendAndWait.h"
#include "link/Tables.h"
#include "platform/io/Clock.h"
#include "platform/io/Encoding.h"
#include "resources/celmora/Views2Templates.h"
#include "state/Identity.h"
#include "state/Settings.h"

namespace {

// Milliseconds that Restart sleeps after sending the frame; the gateway gets the longer wait.
constexpr int kControllerRestartMs = 5000;
constexpr int kGatewayRestartMs = 12000;
// The same version that kBootloaderHelp names in six languages, so a change here must be made
// there too.
constexpr float kBootloaderFirmware = 2.53f;
constexpr std::size_t kHardwareMarkAt = 10; // "Hw2" in the identity text: no bootloader switch

// The six texts of each table run Spanish, English, French, German, Italian, Dutch; one out of
// place would appear in the wrong language. Texts with letters outside ASCII go through W().
const Texts6 kWarning = {
    W("ATENCIÓN:\n\n¡Seleccionar reset hará que el dispositivo se reinicie!"),
    "WARNING:\n\nSelecting reset will cause the device to reboot !",
    W("ATTENTION :\n\nSélectionner la réinitialisation redémarrera l'appareil !"),
    W("WARNUNG:\n\nDas Zurücksetzen startet das Gerät neu!"),
    "ATTENZIONE:\n\nSelezionando il reset il dispositivo si riavvia!",
    "WAARSCHUWING:\n\nReset kiezen laat het apparaat opnieuw opstarten!",
};
const Texts6 kResetDevice = {"Reiniciar dispositivo", "Reset device",        W("Réinitialiser l'appareil"),
                             W("Gerät zurücksetzen"), "Resetta dispositivo", "Apparaat resetten"};
// Label of the check box that only unlocks the button; kBootloaderButton labels the button that
// sends the command.
const Texts6 kEnableBootloader = {"Habilitar modo bootloader",  "Enable bootloader mode",
                                  "Activer le mode bootloader", "Bootloader-Modus aktivieren",
                                  "Abilita modo bootloader",    "Bootloadermodus inschakelen"};
const Texts6 kBootloaderButton = {
    "Poner el dispositivo en modo bootloader y reiniciar",
    "Put device in bootloader mode and reset",
    W("Mettre l'appareil en mode bootloader et réinitialiser"),
    W("Gerät in den Bootloader-Modus versetzen und zurücksetzen"),
    "Metti il dispositivo in modo bootloader e resetta",
    "Apparaat in bootloadermodus zetten en resetten",
};
// Asked by both Restart and EnterBootloader, so the wording has to suit either command.
const Texts6 kQuestion = {
    W("Si envía un comando de RESET, el control TQ8 puede afectar al proceso, equipo o maquinaria que "
      "controla.\n\n¿Está seguro de que desea continuar?"),
    "If you send a RESET command control TQ8 can affect the process or equipment or machinery that "
    "controls.\n\nAre you sure you want to continue?",
    W("Si vous envoyez une commande RESET, le contrôleur TQ8 peut affecter le processus, l'équipement ou les "
      "machines qu'il commande.\n\nÊtes-vous sûr de vouloir continuer ?"),
    W("Wenn Sie einen RESET-Befehl senden, kann die TQ8-Steuerung den Prozess, die Anlage oder die Maschinen "
      "beeinflussen, die sie steuert.\n\nMöchten Sie wirklich fortfahren?"),
    W("Se si invia un comando di RESET, il controllo TQ8 può influire sul processo, sugli impianti o sui "
      "macchinari che controlla.\n\nSicuro di voler continuare?"),
    W("Als u een RESET-opdracht verstuurt, kan de TQ8-regelaar het proces, de installatie of de machines die "
      "hij regelt beïnvloeden.\n\nWeet u zeker dat u wilt doorgaan?"),
};
// Only shown, with nothing sent. It tells the user that a program must be loaded by USB after the
// switch; no handler of this dialog undoes the switch.
const Texts6 kBootloaderHelp = {
    W("A partir de la versión 2.53 se usan instrucciones de control extendidas; para ejecutar el cargador "
      "(Bootloader) es necesario invertir el estado de los bits de configuración a modo estándar con esta "
      "función. \n \n Una vez cambiado el modo a programación (Bootloader) es necesario cargar el programa "
      "por "
      "USB para volver al modo de operación.\n\nA partir de las versiones 2.66 se recomienda encarecidamente "
      "el "
      "bootloader extendido."),
    "From version 2.53 uses extended control instructions to run the loader (Bootloader) is necessary to "
    "reverse the state of the configuration bits to standard mode using this function. \n \n Once the mode "
    "is "
    "changed to program (Bootloader) is necessary to charge the program by USB so you can return to "
    "operating "
    "mode.\n\nStarting from versions 2.66 and above extended bootloader is highly reccommended.",
    W("À partir de la version 2.53, des instructions de contrôle étendues sont utilisées ; pour lancer le "
      "chargeur (Bootloader), il faut remettre les bits de configuration en mode standard avec cette "
      "fonction. "
      "\n \n Une fois le mode passé en programmation (Bootloader), il faut charger le programme par USB pour "
      "revenir au mode de fonctionnement.\n\nÀ partir des versions 2.66, le bootloader étendu est vivement "
      "recommandé."),
    W("Ab Version 2.53 werden erweiterte Steuerbefehle verwendet; um den Lader (Bootloader) zu starten, "
      "müssen "
      "die Konfigurationsbits mit dieser Funktion in den Standardmodus zurückgesetzt werden. \n \n Nach dem "
      "Wechsel in den Programmiermodus (Bootloader) muss das Programm über USB geladen werden, um in den "
      "Betriebsmodus zurückzukehren.\n\nAb Version 2.66 wird der erweiterte Bootloader dringend empfohlen."),
    W("Dalla versione 2.53 si usano istruzioni di controllo estese; per avviare il caricatore (Bootloader) è "
      "necessario riportare i bit di configurazione al modo standard con questa funzione. \n \n Una volta "
      "passati al modo programmazione (Bootloader) è necessario caricare il programma via USB per tornare al "
      "modo operativo.\n\nDalle versioni 2.66 in poi il bootloader esteso è vivamente consigliato."),
    W("Vanaf versie 2.53 worden uitgebreide besturingsinstructies gebruikt; om de lader (Bootloader) te "
      "starten "
      "moeten de configuratiebits met deze functie naar de standaardmodus worden teruggezet. \n \n Zodra de "
      "modus op programmeren (Bootloader) staat, moet het programma via USB worden geladen om naar de "
      "bedrijfsmodus terug te keren.\n\nVanaf versie 2.66 wordt de uitgebreide bootloader sterk aanbevolen."),
};
const Texts6 kInBootloader = {
    W("Ahora el control está en modo bootloader. \n \n Debe cargar el programa para volver al modo de "
      "operación."),
    "Now the control is in bootloader mode. \n \n You have to load the program to reenter operation mode.",
    W("Le contrôleur est maintenant en mode bootloader. \n \n Vous devez charger le programme pour revenir "
      "au "
      "mode de fonctionnement."),
    W("Die Steuerung ist jetzt im Bootloader-Modus. \n \n Sie müssen das Programm laden, um wieder in den "
      "Betriebsmodus zu wechseln."),
    W("Ora il controllo è in modo bootloader. \n \n È necessario caricare il programma per tornare al modo "
      "operativo."),
    "De regelaar staat nu in bootloadermodus. \n \n U moet het programma laden om terug te keren naar de "
    "bedrijfsmodus.",
};
// Shown for any nonzero result of SendAndWait, not for one particular code.
const Texts6 kBootloaderRefused = {
    W("El control no aceptó el comando de modo bootloader; sigue en modo de operación."),
    "The controller did not accept the bootloader command; it stays in operation mode.",
    W("Le contrôleur n'a pas accepté la commande du mode bootloader ; il reste en mode de fonctionnement."),
    W("Die Steuerung hat den Bootloader-Befehl nicht angenommen; sie bleibt im Betriebsmodus."),
    W("Il controllo non ha accettato il comando del modo bootloader; resta in modo operativo."),
    "De regelaar heeft de bootloaderopdracht niet aanvaard; hij blijft in bedrijfsmodus.",
};

} // namespace

CReset::CReset() : CDeviceDialog(IDD_RESET) {
    ON_BN_CLICKED(IDC_RESET_DEVICE, &CReset::Restart);
    ON_BN_CLICKED(IDC_RESET_BOOTLOADER, &CReset::EnterBootloader);
    ON_BN_CLICKED(IDC_RESET_BOOTLOADER_ENABLE, &CReset::OnBootloaderEnable);
    ON_BN_CLICKED(IDC_RESET_HELP, &CReset::ShowBootloaderHelp);
}

// Both boxes travel together: a click on the bootloader box refreshes m_resetGateway as well, and
// Restart exchanges once more to get the latest state.
void CReset::DoDataExchange(CDataExchange* pDX) {
    CDeviceDialog::DoDataExchange(pDX);
    DDX_Check(pDX, IDC_RESET_BOOTLOADER_ENABLE, m_bootloaderEnable);
    DDX_Check(pDX, IDC_RESET_GATEWAY, m_resetGateway);
}

BOOL CReset::OnInitDialog() {
    // Set before the base class runs, because its data exchange carries the field to the check
    // box; no UpdateData(FALSE) follows in this method to show a later change.
    m_resetGateway = g_gtw7Standalone != 0;
    CDeviceDialog::OnInitDialog();
    // The size is tested first because compare throws when its start lies beyond the end of the
    // string. The mark takes positions 10 to 12, so a text shorter than 13 characters counts as
    // not marked.
    const bool revision2 = g_identityText.size() >= kHardwareMarkAt + 3 &&
                           g_identityText.compare(kHardwareMarkAt, 3, "Hw2") == 0;
    // OnBootloaderEnable, which runs on a click of this box, is the one place in this class that
    // enables the bootloader button, so with the box disabled no handler unlocks it.
    if (revision2 || g_gtw7Standalone) GetDlgItem(IDC_RESET_BOOTLOADER_ENABLE)->EnableWindow(FALSE);
    // This only enables: without g_useIp the box keeps the state its template gives it, while its
    // tick still comes from g_gtw7Standalone.
    if (g_useIp) GetDlgItem(IDC_RESET_GATEWAY)->EnableWindow(TRUE);
    SetDlgItemText(IDC_RESET_WARNING, Tr6(kWarning));
    SetDlgItemText(IDC_RESET_DEVICE, Tr6(kResetDevice));
    SetDlgItemText(IDC_RESET_BOOTLOADER_ENABLE, Tr6(kEnableBootloader));
    SetDlgItemText(IDCANCEL, Tr6(kCaptionExit));
    SetDlgItemText(IDC_RESET_BOOTLOADER, Tr6(kBootloaderButton));
    return TRUE;
}

// Works both ways: removing the tick locks the button again.
void CReset::OnBootloaderEnable() {
    if (!UpdateData(TRUE)) return;
    GetDlgItem(IDC_RESET_BOOTLOADER)->EnableWindow(m_bootloaderEnable != 0);
}

void CReset::ShowBootloaderHelp() {
    Tell(Tr6(kBootloaderHelp));
}

void CReset::Restart() {
    // The question comes before the port is opened, so answering No leaves the port and the
    // gateway flag as they were.
    if (!AskYesNo(Tr6(kQuestion))) return;
    if (!OpenPort()) return;
    if (!UpdateData(TRUE)) return;
    // Unlike the bus address below, this flag is not put back when Restart ends.
    g_gtw7DatabaseMode = m_resetGateway;
    {
        CWaitCursor wait;
        // The gateway's own database has its own bus address, for this frame only.
        std::optional<ScopedDeviceAddress> gateway;
        // The optional stays empty for a plain controller restart, so the current address is
        // replaced only when the gateway is meant.
        if (m_resetGateway) gateway.emplace(g_gtw7BusAddress);
        std::string reply;
        g_resetRequested = 1; // an unanswered restart is not retried
        // The result is not looked at: a restart may go unanswered, and the wait below is the same
        // either way.
        SendAndWait(RestartFrame(), reply);
        // Has to be cleared right after the call, or later unanswered frames would go without a
        // retry too.
        g_resetRequested = 0;
        // Ends the address change here rather than at the end of the block, so it does not last
        // through the sleep.
        gateway.reset();
        // Holds the dialog for 5 seconds, or 12 for the gateway; inside the block, so the wait
        // cursor stays for all of it.
        Sleep(m_resetGateway ? kGatewayRestartMs : kControllerRestartMs);
    }
    // The same result as Exit gives, so a caller cannot tell from it that a restart was sent.
    EndDialog(IDCANCEL);
}

// The mode is reported only when the controller accepted the command: a
// controller that did not is still running its program.
void CReset::EnterBootloader() {
    // The required version must be set before DoModal, and m_versionOk is read only after it
    // returns.
    CVersionID gate;
    gate.m_requiredVersion = kBootloaderFirmware;
    gate.DoModal();
    if (!gate.m_versionOk) return;
    if (!AskYesNo(Tr6(kQuestion))) return;
    if (!OpenPort()) return;
    std::string reply;
    // The switch is requested with a table read frame, so reading kRamBootloader is a command and
    // not a harmless query.
    const bool accepted = SendAndWait(TableReadFrame(kTableRam, kRamBootloader, 0), reply) == 0;
    // Closed before either message, so the port is not held while the user reads it.
    ClosePort();
    if (!accepted) {
        Tell(Tr6(kBootloaderRefused));
        return;
    }
    Tell(Tr6(kInBootloader));
    // Reached only after acceptance; a refusal leaves the dialog open for another try.
    EndDialog(IDCANCEL);
}
