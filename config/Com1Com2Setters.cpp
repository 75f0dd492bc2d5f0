// CCom1Com2's controls that change one parameter at once (the single-byte
// setters, the Modbus and USB debug radios, the local-override boxes) and the
// buttons that open the related dialogs.

#include "config/Com1Com2.h"

#include "config/Com3.h"
#include "config/Com3_RZ.h"
#include "config/LCDshow.h"
#include "config/SystemHelpTexts.h"
#include "device/DeviceTexts.h"
#include "device/Passwords.h"
#include "link/SendAndWait.h"
#include "link/Tables.h"
#include "platform/io/Clock.h"
#include "platform/io/Encoding.h"
#include "remote/BacnetDiscoverySize.h"
#include "remote/BelimoMPbus.h"
#include "resources/celmora/SystemConfigTemplates.h"
#include "views/HwRevision.h"
#include "state/Identity.h"
#include "views/RZsettings.h"

namespace {

// Milliseconds OnModbusRadio waits between its write and the OnRead that follows.
constexpr int kModbusPauseMs = 50;

// The entries below keep only a pointer to this text, so it has to stay an object that outlives
// them. OnHighPriority and OnModbusRadio also show it directly.
const Texts6 kModeFailure = {
    "Fallo al seleccionar el modo de operación.", "Failed to select operating mode.",
    W("Échec de la sélection du mode de fonctionnement."), "Betriebsart konnte nicht gewählt werden.",
    W("Impossibile selezionare la modalità operativa."), "Selecteren van de werkingsmodus mislukt.",
};
// Failure text for the two on/off network options, I-Am and MSTP master, which also hold it by
// pointer.
const Texts6 kSetFailure = {"Fallo al configurar.", "Failed to set.", W("Échec de la configuration."),
                            "Einstellen fehlgeschlagen.", "Impostazione non riuscita.", "Instellen mislukt."};

// The messages of one setter, handed to RunSetter together with the address and the byte. An entry
// whose message does not depend on the new state leaves `off` as {}.
struct SetterTexts {
    Texts6 on;  // ticked (or the only success text)
    // RunSetter decides whether this is empty by looking at element 1 alone, the English text. An
    // entry that fills the other languages but not English would therefore show `on` in both
    // states.
    Texts6 off; // cleared; empty: `on` in both states
    // Not owned. RunSetter dereferences it when the write fails, so it may be null only in an
    // entry that never goes through RunSetter.
    const Texts6* failure;
    // Applies to the failure box only, since the success box has a fixed information icon. An
    // entry that ends before this member gets the default.
    UINT failureIcon = MB_ICONINFORMATION;
};

// OnDualCoreLanguage takes only `on` from here and picks its failure text itself. Because the
// failure pointer is null, this entry must not be passed to RunSetter.
const SetterTexts kLanguageTexts = {
    {"Idioma cambiado.", "Language changed.", W("Langue modifiée."), "Sprache geändert.", "Lingua cambiata.",
     "Taal gewijzigd."},
    {},
    nullptr, // its own failure text below
};
const Texts6 kLanguageFailure = {"Fallo al seleccionar el idioma.", "Failed to select labguage.",
                                 W("Échec de la sélection de la langue."), "Sprache konnte nicht gewählt werden.",
                                 "Impossibile selezionare la lingua.", "Selecteren van de taal mislukt."};
// Both texts are filled, so the box follows the tick: byte 255 goes with the first text and byte 0
// with the second.
const SetterTexts kAutoResetTexts = {
    {W("Borrado automático periódico de estadísticas en COM2 habilitado.\n\nLas estadísticas se borran cada 250 "
       "puntos de cada controlador y cada 1024 puntos en un doble núcleo."),
     "Auto clear statistics periodically in COM2 enabled.\n\nThe statistics are cleared every 250 points for each "
     "controller and every 1024 points for a dual core.",
     W("Effacement automatique périodique des statistiques sur COM2 activé.\n\nLes statistiques sont effacées tous "
       "les 250 points pour chaque contrôleur et tous les 1024 points pour un double cœur."),
     W("Periodisches automatisches Löschen der Statistik an COM2 aktiviert.\n\nDie Statistik wird alle 250 Punkte "
       "je Steuerung und alle 1024 Punkte bei einem Doppelkern gelöscht."),
     "Azzeramento automatico periodico delle statistiche su COM2 abilitato.\n\nLe statistiche vengono azzerate "
     "ogni 250 punti per ogni controllo e ogni 1024 punti per un doppio core.",
     "Periodiek automatisch wissen van de statistieken op COM2 ingeschakeld.\n\nDe statistieken worden gewist "
     "elke 250 punten per regelaar en elke 1024 punten bij een dubbele kern."},
    {W("Borrado automático periódico de estadísticas en COM2 deshabilitado."),
     "Auto clear statistics periodically in COM2 disabled.",
     W("Effacement automatique périodique des statistiques sur COM2 désactivé."),
     W("Periodisches automatisches Löschen der Statistik an COM2 deaktiviert."),
     "Azzeramento automatico periodico delle statistiche su COM2 disabilitato.",
     "Periodiek automatisch wissen van de statistieken op COM2 uitgeschakeld."},
    &kModeFailure,
};
// The LED list has three choices but one message: the text says that the allocation changed, not
// which one was taken.
const SetterTexts kLedTexts = {
    {W("La asignación de LED´s de los puertos de comunicación fue modificada."),
     W("The allocation LED´s of communication ports was modified."),
     W("L'affectation des LED des ports de communication a été modifiée."),
     W("Die LED-Zuordnung der Kommunikationsschnittstellen wurde geändert."),
     "L'assegnazione dei LED delle porte di comunicazione è stata modificata.",
     "De toewijzing van de LED's van de communicatiepoorten is gewijzigd."},
    {},
    &kModeFailure,
};
// OnHighPriority makes two writes and so does not use RunSetter; it reads only `on` from this
// entry.
const SetterTexts kPriorityTexts = {
    {"Prioridad alta de COM2 cambiada.", "COM2 high priority changed.", W("Priorité haute de COM2 modifiée."),
     W("Hohe Priorität von COM2 geändert."), W("Priorità alta di COM2 modificata."),
     "Hoge prioriteit van COM2 gewijzigd."},
    {},
    &kModeFailure,
};
const SetterTexts kPlc2Texts = {
    {W("PLC2 en el segundo núcleo habilitado."), "PLC2 the second core enabled.",
     W("PLC2 sur le second cœur activé."), "PLC2 im zweiten Kern aktiviert.", "PLC2 nel secondo core abilitato.",
     "PLC2 in de tweede kern ingeschakeld."},
    {W("PLC2 en el segundo núcleo deshabilitado."), "PLC2 the second core disabled.",
     W("PLC2 sur le second cœur désactivé."), "PLC2 im zweiten Kern deaktiviert.",
     "PLC2 nel secondo core disabilitato.", "PLC2 in de tweede kern uitgeschakeld."},
    &kModeFailure,
};
const Texts6 kRelayFailure = {
    "Fallo al seleccionar el modo de operación de los relevadores.", "Failed to select relays operating mode.",
    W("Échec de la sélection du mode de fonctionnement des relais."),
    "Betriebsart der Relais konnte nicht gewählt werden.",
    W("Impossibile selezionare la modalità operativa dei relè."),
    "Selecteren van de werkingsmodus van de relais mislukt.",
};
// Here `on` belongs to byte 255 and `off` to byte 253. The second text is more than a
// confirmation, as it warns that a relay can be damaged once the protection is gone.
const SetterTexts kRelayMinTexts = {
    {W("La protección para que los ocho relevadores locales de este control no operen más de 5 veces por segundo "
       "está activa."),
     "The protection for the eight local relays of this control to not operate more than 5 times per second is "
     "active.",
     W("La protection empêchant les huit relais locaux de ce contrôleur de commuter plus de 5 fois par seconde est "
       "active."),
     W("Der Schutz, der die acht lokalen Relais dieser Steuerung nicht öfter als 5 Mal pro Sekunde schalten lässt, "
       "ist aktiv."),
     W("La protezione che impedisce agli otto relè locali di questo controllo di commutare più di 5 volte al "
       "secondo è attiva."),
     "De beveiliging die de acht lokale relais van deze regelaar niet meer dan 5 keer per seconde laat schakelen "
     "is actief."},
    {W("La protección para que los ocho relevadores locales de este equipo no operen más de 5 veces por segundo fue "
       "desactivada, esto puede dañar un relevador cuando la lógica del PLC comanda el relevador encendido y "
       "apagado con demasiada frecuencia."),
     "The protection for the eight local relays of this equipment to not operate more than 5 times per second was "
     "deactivated, this can damage a relay when the logic of the PLC comands the relay on and off too frequently.",
     W("La protection empêchant les huit relais locaux de cet équipement de commuter plus de 5 fois par seconde a "
       "été désactivée, ce qui peut endommager un relais quand la logique du PLC le commande trop souvent."),
     W("Der Schutz, der die acht lokalen Relais dieses Geräts nicht öfter als 5 Mal pro Sekunde schalten lässt, "
       "wurde deaktiviert; ein Relais kann beschädigt werden, wenn die PLC-Logik es zu häufig schaltet."),
     W("La protezione che impedisce agli otto relè locali di questo apparecchio di commutare più di 5 volte al "
       "secondo è stata disattivata, un relè può danneggiarsi se la logica del PLC lo comanda troppo spesso."),
     "De beveiliging die de acht lokale relais van dit apparaat niet meer dan 5 keer per seconde laat schakelen is "
     "uitgeschakeld; een relais kan beschadigd raken als de PLC-logica het te vaak schakelt."},
    &kRelayFailure,
};
const Texts6 kInvertFailure = {"Fallo al invertir los relevadores TQ32R.", "Failed to invert relays TQ32R.",
                               W("Échec de l'inversion des relais TQ32R."),
                               "Relais TQ32R konnten nicht invertiert werden.",
                               W("Impossibile invertire i relè TQ32R."), "Omkeren van de relais TQ32R mislukt."};
// Setting and clearing the inversion give the same text, because in both cases the relay status is
// only right after two manual commands or a controller reset. This entry replaces the default
// failure icon with a warning.
const SetterTexts kInvertTexts = {
    {"Los relevadores TQ32R fueron invertidos, debe comandar manualmente los relevadores dos veces o reiniciar el "
     "controlador para que el nuevo estado refleje los cambios.",
     "Relays TQ32R were inverted, must manually command relays twice or reset controller for new status to reflect "
     "changes.",
     W("Les relais TQ32R ont été inversés, commandez les relais deux fois ou redémarrez le contrôleur pour que le "
       "nouvel état apparaisse."),
     W("Die Relais TQ32R wurden invertiert; Relais zweimal manuell schalten oder die Steuerung neu starten, damit "
       "der neue Zustand wirkt."),
     W("I relè TQ32R sono stati invertiti, comandare i relè due volte o riavviare il controllo perché il nuovo "
       "stato sia visibile."),
     "De relais TQ32R zijn omgekeerd; schakel de relais twee keer handmatig of herstart de regelaar om de nieuwe "
     "toestand te zien."},
    {},
    &kInvertFailure,
    MB_ICONWARNING,
};
const Texts6 kRs485Failure = {
    W("Fallo al seleccionar el puerto COMx de control TQ8-SF/TQ8-ECO."),
    "Failed to select the COMx port control TQ8-SF/TQ8-ECO.",
    W("Échec de la sélection du port COMx du contrôleur TQ8-SF/TQ8-ECO."),
    W("COMx-Schnittstelle der Steuerung TQ8-SF/TQ8-ECO konnte nicht gewählt werden."),
    "Impossibile selezionare la porta COMx del controllo TQ8-SF/TQ8-ECO.",
    "Selecteren van de COMx-poort van regelaar TQ8-SF/TQ8-ECO mislukt.",
};
// The two texts name two ports rather than enabled and disabled: `on` stands for COM1 (byte 1) and
// `off` for COM2 (byte 255).
const SetterTexts kRs485Texts = {
    {W("El control TQ8-SF/TQ8-ECO fue seleccionado para usar COM1."),
     "Control was selected to TQ8-SF/TQ8-ECO use COM1.", W("Le contrôleur TQ8-SF/TQ8-ECO utilisera COM1."),
     "Die Steuerung TQ8-SF/TQ8-ECO verwendet COM1.", "Il controllo TQ8-SF/TQ8-ECO userà COM1.",
     "Regelaar TQ8-SF/TQ8-ECO gebruikt COM1."},
    {W("El control TQ8-SF/TQ8-ECO fue seleccionado para usar COM2."),
     "Control was selected to TQ8-SF/TQ8-ECO use COM2.", W("Le contrôleur TQ8-SF/TQ8-ECO utilisera COM2."),
     "Die Steuerung TQ8-SF/TQ8-ECO verwendet COM2.", "Il controllo TQ8-SF/TQ8-ECO userà COM2.",
     "Regelaar TQ8-SF/TQ8-ECO gebruikt COM2."},
    &kRs485Failure,
};
const SetterTexts kIAmTexts = {
    {W("Difundirá I-Am periódicamente."), "Will broadcast I-Am periodically.", W("Diffusera I-Am périodiquement."),
     "Sendet I-Am periodisch.", "Invierà I-Am periodicamente.", "Zendt I-Am periodiek uit."},
    {W("No difundirá I-Am periódicamente."), "Will not broadcast I-Am periodically.",
     W("Ne diffusera pas I-Am périodiquement."), "Sendet I-Am nicht periodisch.", "Non invierà I-Am periodicamente.",
     "Zendt I-Am niet periodiek uit."},
    &kSetFailure,
};
// Clearing the box does not turn the network off. The second text describes passive listening
// until a master appears.
const SetterTexts kMstpTexts = {
    {"Iniciara la red como maestro BACnet/mstp.", "Will start network as BACnet/mstp master.",
     W("Démarrera le réseau en maître BACnet/mstp."), "Startet das Netz als BACnet/mstp-Master.",
     "Avvierà la rete come master BACnet/mstp.", "Start het netwerk als BACnet/mstp-master."},
    {"Escucha pasivamente en la red BACnet / MSTP esperando un maestro.",
     "Passively listens in the BACnet / MSTP network expecting a master.",
     W("Écoute passivement le réseau BACnet / MSTP en attendant un maître."),
     "Hört passiv im BACnet / MSTP-Netz und wartet auf einen Master.",
     "Ascolta passivamente la rete BACnet / MSTP in attesa di un master.",
     "Luistert passief in het BACnet / MSTP-netwerk en wacht op een master."},
    &kSetFailure,
};
// The text tells the user that the change is already in the EEPROM, so no separate save is needed
// for it.
const SetterTexts kNpduTexts = {
    {"El cambio de variante NPDU en BACnet / MSTP se guardo directamente en la EEPROM",
     "The change to NPDU variant in BACnet / MSTP stored directly in the EEPROM",
     W("Le changement de variante NPDU en BACnet / MSTP a été enregistré directement dans l'EEPROM"),
     "Die Änderung der NPDU-Variante in BACnet / MSTP wurde direkt im EEPROM gespeichert",
     W("La modifica della variante NPDU in BACnet / MSTP è stata salvata direttamente nella EEPROM"),
     "De wijziging van de NPDU-variant in BACnet / MSTP is direct in de EEPROM opgeslagen"},
    {},
    &kModeFailure,
};
const SetterTexts kDiscoveryTexts = {
    {"Cambio de modo de mapeo AUTO_DISCOVERY en BACnet / MSTP guardado directamente en la EEPROM.",
     "Changing mapping mode AUTO_DISCOVERY in BACnet / MSTP directly stored in the EEPROM.",
     W("Changement du mode de mappage AUTO_DISCOVERY en BACnet / MSTP enregistré directement dans l'EEPROM."),
     W("Änderung der Zuordnungsart AUTO_DISCOVERY in BACnet / MSTP direkt im EEPROM gespeichert."),
     W("Modifica della modalità di mappatura AUTO_DISCOVERY in BACnet / MSTP salvata direttamente nella EEPROM."),
     "Wijziging van de toewijzingsmodus AUTO_DISCOVERY in BACnet / MSTP direct in de EEPROM opgeslagen."},
    {},
    &kModeFailure,
};
// The two override scopes are separate buttons with separate handlers, so each has its own entry
// with only `on` filled instead of sharing one on/off pair.
const SetterTexts kScope8Texts = {
    {W("Se seleccionó que el botón de forzado opere solo sobre las primeras 8 salidas binarias."),
     "It was selected that the override button to work only on the first 8 binary outputs.",
     W("Le bouton de forçage agira seulement sur les 8 premières sorties binaires."),
     W("Die Übersteuerungstaste wirkt nur auf die ersten 8 Binärausgänge."),
     "Il pulsante di forzatura agirà solo sulle prime 8 uscite binarie.",
     "De forceerknop werkt alleen op de eerste 8 binaire uitgangen."},
    {},
    &kModeFailure,
};
const SetterTexts kScope40Texts = {
    {W("Se seleccionó que el botón de forzado opere sobre las 40 salidas binarias.."),
     "It was selected that the override button to work on all 40  binary outputs..",
     W("Le bouton de forçage agira sur les 40 sorties binaires.."),
     W("Die Übersteuerungstaste wirkt auf alle 40 Binärausgänge.."),
     "Il pulsante di forzatura agirà su tutte le 40 uscite binarie..",
     "De forceerknop werkt op alle 40 binaire uitgangen.."},
    {},
    &kModeFailure,
};

// A Modbus radio: its byte and its note (English only, no icon).
struct ModbusRadio {
    // The key OnModbusRadio searches by. It has to be unique in the table, because the search does
    // not stop at the first match and would write each row that has the same id.
    int id;
    // The two radios of a pair share one address and differ only in the value, so choosing one
    // replaces the other's setting.
    int address;
    int value;
    const char* note;
};
// The values follow no common pattern, so copy them with care: for the master, the single coil is
// 255 and multiple coils 1, while the single register is 1 and multiple registers 255. MapSetters
// and OnModbusRadio both walk this table, so a new row is mapped and handled without further code
// here, provided its control id exists in the dialog.
constexpr ModbusRadio kModbusRadios[] = {
    {IDC_SYS_MB_MASTER_COIL, 32201, 255, "Modbus master uses function 05: WRITE_SINGLE_COIL\nwhen commanding slaves."},
    {IDC_SYS_MB_MASTER_COIL + 1, 32201, 1,
     "Modbus master uses function 15: WRITE_MULTIPLE_COILS\nwhen commanding slaves."},
    {IDC_SYS_MB_MASTER_REG, 32484, 1,
     "Modbus master uses function 06: CODE_WRITE_SINGLE_REGISTER\nwhen commanding slaves."},
    {IDC_SYS_MB_MASTER_REG + 1, 32484, 255,
     "Modbus master uses function 16: CODE_WRITE_MULTIPLE_REGISTERS\nwhen commanding slaves."},
    {IDC_SYS_MB_SLAVE_F5, 32341, 0, "Modbus slave function 05: WRITE_SINGLE_COIL\nImplemented as write"},
    {IDC_SYS_MB_SLAVE_F5 + 1, 32341, 255, "Modbus slave function 05: WRITE_SINGLE_COIL\nImplemented as override"},
    {IDC_SYS_MB_SLAVE_F15, 32342, 0, "Modbus slave function 15: WRITE_MULTIPLE_COILS\nImplemented as write"},
    {IDC_SYS_MB_SLAVE_F15 + 1, 32342, 255,
     "Modbus slave function 15: WRITE_MULTIPLE_COILS\nImplemented as override"},
};

// Sends one EEPROM write and waits for the answer. SendAndWait reports success as 0, which is
// turned into true here; the reply text itself is dropped, so callers learn only whether the
// exchange worked.
bool WriteByte(int address, int value) {
    std::string reply;
    return SendAndWait(EepromWriteFrame(address, value), reply) == 0;
}

// Writes the byte, tells the outcome and shows the fields again.
bool RunSetter(CWnd& dialog, int address, int value, const SetterTexts& texts, bool ticked) {
    // The value was worked out by the caller, which must have called UpdateData(TRUE) first. This
    // function does not read the controls.
    const bool ok = WriteByte(address, value);
    // Example: for kPlc2Texts with `ticked` false, the English `off` is filled, so the "disabled"
    // text is shown. For kLedTexts `off` is empty, so `on` is shown whatever `ticked` says.
    if (ok)
        AfxMessageBox(Tr6(ticked || texts.off[1].empty() ? texts.on : texts.off), MB_ICONINFORMATION);
    else
        AfxMessageBox(Tr6(*texts.failure), texts.failureIcon);
    // Runs after success and failure alike, and only once the message box has been closed.
    dialog.UpdateData(FALSE);
    return ok;
}

} // namespace

// Ties each control to its handler. A handler that is not listed here is never reached by its
// control through this function, so a new setter needs a line here as well as its method.
void CCom1Com2::MapSetters() {
    ON_CBN_SELCHANGE(IDC_SYS_DUAL_LANGUAGE, &CCom1Com2::OnDualCoreLanguage);
    ON_BN_CLICKED(IDC_SYS_AUTO_RESET, &CCom1Com2::OnAutoReset);
    // CBN_CLOSEUP comes whenever the list closes, even if the choice stayed the same, whereas
    // CBN_SELCHANGE comes when the selection changes. The LED and priority bytes are therefore
    // written again each time their list is opened and closed.
    ON_CBN_CLOSEUP(IDC_SYS_COMM_LEDS, &CCom1Com2::OnCommLeds);
    ON_CBN_CLOSEUP(IDC_SYS_HIGH_PRIORITY, &CCom1Com2::OnHighPriority);
    ON_BN_CLICKED(IDC_SYS_PLC2, &CCom1Com2::OnPlc2);
    ON_BN_CLICKED(IDC_SYS_RELAY_MIN, &CCom1Com2::OnRelayMin);
    ON_BN_CLICKED(IDC_SYS_INVERT_TQ32R, &CCom1Com2::OnInvertRelays);
    ON_BN_CLICKED(IDC_SYS_RS485_COM1, &CCom1Com2::OnRs485);
    ON_BN_CLICKED(IDC_SYS_BROADCAST_IAM, &CCom1Com2::OnBroadcastIAm);
    ON_BN_CLICKED(IDC_SYS_MSTP_MASTER, &CCom1Com2::OnMstpMaster);
    ON_CBN_SELCHANGE(IDC_SYS_NPDU, &CCom1Com2::OnNpdu);
    ON_CBN_SELCHANGE(IDC_SYS_DISCOVERY, &CCom1Com2::OnDiscovery);
    ON_BN_CLICKED(IDC_SYS_SCOPE_8X, &CCom1Com2::OnScope8);
    ON_BN_CLICKED(IDC_SYS_SCOPE_40X, &CCom1Com2::OnScope40);
    // A range whose first and last id are equal is used because range handlers receive the id of
    // the control, which a plain BN_CLICKED handler does not. One handler can then serve all the
    // radios, and their ids need not be consecutive.
    for (const ModbusRadio& radio : kModbusRadios)
        ON_CONTROL_RANGE(BN_CLICKED, radio.id, radio.id, &CCom1Com2::OnModbusRadio);
    // Seven radios with consecutive ids. OnUsbDebug turns the id into an index from 0 to 6 by
    // subtraction, so the resource ids must stay in sequence and in the order of kUsbDebugCodes.
    ON_CONTROL_RANGE(BN_CLICKED, IDC_SYS_USB_DEBUG, IDC_SYS_USB_DEBUG + 6, &CCom1Com2::OnUsbDebug);
    ON_BN_CLICKED(IDC_SYS_PB1_OVERRIDE, &CCom1Com2::OnPb1Override);
    ON_BN_CLICKED(IDC_SYS_BI12_OVERRIDE, &CCom1Com2::OnBi12Override);
    ON_BN_CLICKED(IDC_SYS_VIEW_LCD, &CCom1Com2::OnViewLcd);
    ON_BN_CLICKED(IDC_SYS_HW_VIEW, &CCom1Com2::OnHwView);
    ON_BN_CLICKED(IDC_SYS_MP_BUS, &CCom1Com2::OnMpBus);
    ON_BN_CLICKED(IDC_SYS_RZ, &CCom1Com2::OnRzSettings);
    ON_BN_CLICKED(IDC_SYS_BACNET_DISCOVERY, &CCom1Com2::OnBacnetDiscovery);
    ON_BN_CLICKED(IDC_SYS_COM3_DUAL, &CCom1Com2::OnCom3DualCore);
    ON_BN_CLICKED(IDC_SYS_COM3_RZ, &CCom1Com2::OnCom3Rz);
    // The help buttons come from a table too, with the same one-id ranges, so OnHelp can find the
    // text by id.
    for (const SystemHelp& help : SystemHelpButtons())
        ON_CONTROL_RANGE(BN_CLICKED, help.buttonId, help.buttonId, &CCom1Com2::OnHelp);
}

// Searches the same table that MapSetters registered, so each id that arrives has an entry. An
// entry with a null text stands for the help that depends on the firmware version and is built by
// LcdScreenHelp at the time of the click.
void CCom1Com2::OnHelp(UINT id) {
    for (const SystemHelp& help : SystemHelpButtons())
        if (help.buttonId == static_cast<int>(id))
            AfxMessageBox(help.text ? Tr6(*help.text) : LcdScreenHelp(g_firmwareVersion), MB_ICONINFORMATION);
}

// Does by hand what RunSetter does for the other setters, because the language entry carries no
// failure text. The list index is written as it is, with no translation to a device code.
void CCom1Com2::OnDualCoreLanguage() {
    if (!UpdateData(TRUE)) return;
    if (WriteByte(32154, m_fields.dualCoreLanguage))
        AfxMessageBox(Tr6(kLanguageTexts.on), MB_ICONINFORMATION);
    else
        AfxMessageBox(Tr6(kLanguageFailure), MB_ICONINFORMATION);
    UpdateData(FALSE);
}

// This handler shows the pattern of most setters below: take the controls, stop without writing if
// a field is refused, then translate the tick into the device's byte. The same field is passed
// twice, once as the byte and once to choose the message, and the two must agree.
void CCom1Com2::OnAutoReset() {
    if (!UpdateData(TRUE)) return;
    RunSetter(*this, 32150, m_fields.autoResetStats ? 255 : 0, kAutoResetTexts, m_fields.autoResetStats != 0);
}

void CCom1Com2::OnCommLeds() {
    if (!UpdateData(TRUE)) return;
    // Bytes by list position: the second choice, index 1, writes 6 and the third writes 24.
    // Reordering the items of the list means reordering this array.
    static constexpr int kLedBytes[] = {255, 6, 24};
    // Anything outside 0 to 2, such as the -1 of a list without a selection, falls back to index 0
    // and writes 255. This also keeps the array access within bounds.
    const int index = m_fields.commLeds >= 0 && m_fields.commLeds <= 2 ? m_fields.commLeds : 0;
    RunSetter(*this, 9589, kLedBytes[index], kLedTexts, true);
}

// Writes two bytes and reports them with a single message, so success is announced only when both
// were taken.
void CCom1Com2::OnHighPriority() {
    if (!UpdateData(TRUE)) return;
    // The polling time goes with it, only once the priority is taken.
    const bool ok = WriteByte(9587, m_fields.highPriority) && WriteByte(9588, m_fields.pollingTime);
    AfxMessageBox(Tr6(ok ? kPriorityTexts.on : kModeFailure), MB_ICONINFORMATION);
    UpdateData(FALSE);
}

// Ticked is 255 and cleared is 0, as for the automatic reset. Other boxes clear with a different
// byte, so the pair has to be checked for each address.
void CCom1Com2::OnPlc2() {
    if (!UpdateData(TRUE)) return;
    RunSetter(*this, 9599, m_fields.plc2SecondCore ? 255 : 0, kPlc2Texts, m_fields.plc2SecondCore != 0);
}

// The cleared state is 253 here and not 0, so this pair cannot be swapped for the 255/0 pair of
// the neighbouring boxes.
void CCom1Com2::OnRelayMin() {
    if (!UpdateData(TRUE)) return;
    RunSetter(*this, 32153, m_fields.relayMin200 ? 255 : 253, kRelayMinTexts, m_fields.relayMin200 != 0);
}

// The byte follows the tick, but `ticked` is passed as true: with an empty `off` text the message
// is the same either way.
void CCom1Com2::OnInvertRelays() {
    if (!UpdateData(TRUE)) return;
    RunSetter(*this, 32198, m_fields.invertTq32r ? 255 : 0, kInvertTexts, true);
}

// The sense is turned round compared with the boxes above: ticked writes 1 and cleared writes 255.
// The I-Am and MSTP master boxes use the same pair.
void CCom1Com2::OnRs485() {
    if (!UpdateData(TRUE)) return;
    RunSetter(*this, 9586, m_fields.rs485Com1 ? 1 : 255, kRs485Texts, m_fields.rs485Com1 != 0);
}

void CCom1Com2::OnBroadcastIAm() {
    if (!UpdateData(TRUE)) return;
    RunSetter(*this, 32170, m_fields.broadcastIAm ? 1 : 255, kIAmTexts, m_fields.broadcastIAm != 0);
}

// Ticked writes 1 and announces a start as master; cleared writes 255 and announces passive
// listening.
void CCom1Com2::OnMstpMaster() {
    if (!UpdateData(TRUE)) return;
    RunSetter(*this, 32171, m_fields.startMstpMaster ? 1 : 255, kMstpTexts, m_fields.startMstpMaster != 0);
}

// Only index 1 writes 1. Any other index, including no selection at all, writes 255.
void CCom1Com2::OnNpdu() {
    if (!UpdateData(TRUE)) return;
    RunSetter(*this, 86, m_fields.npdu == 1 ? 1 : 255, kNpduTexts, true);
}

// Index 1 writes 77 and anything else 37. The device gets these codes and not the list index, so
// new list items need a code here.
void CCom1Com2::OnDiscovery() {
    if (!UpdateData(TRUE)) return;
    RunSetter(*this, 88, m_fields.discovery == 1 ? 77 : 37, kDiscoveryTexts, true);
}

// Shares address 89 with OnScope40, so the later click wins. The value does not come from a field:
// the button itself is the choice, 255 for the first 8 outputs and 40 for all 40.
void CCom1Com2::OnScope8() {
    if (!UpdateData(TRUE)) return;
    RunSetter(*this, 89, 255, kScope8Texts, true);
}

void CCom1Com2::OnScope40() {
    if (!UpdateData(TRUE)) return;
    RunSetter(*this, 89, 40, kScope40Texts, true);
}

// The byte comes from the table row and not from the fields. UpdateData(TRUE) still runs first, so
// a field that is refused stops the write.
void CCom1Com2::OnModbusRadio(UINT id) {
    if (!UpdateData(TRUE)) return;
    for (const ModbusRadio& radio : kModbusRadios) {
        if (radio.id != static_cast<int>(id)) continue;
        const bool ok = WriteByte(radio.address, radio.value);
        // The pause and OnRead come before the message and also run after a failed write. The
        // result is kept in `ok` beforehand because the box is shown last.
        Sleep(kModbusPauseMs);
        OnRead();
        AfxMessageBox(ok ? std::string(radio.note) : Tr6(kModeFailure));
    }
}

// The id becomes a table index without a range check, which holds because MapSetters registers
// exactly the seven ids this handler expects. For example, the third radio gives index 2 and sends
// kUsbDebugCodes[2].
void CCom1Com2::OnUsbDebug(UINT id) {
    // The fields are not taken: edits typed since the last read are shown over.
    const int index = static_cast<int>(id) - IDC_SYS_USB_DEBUG;
    WriteByte(93, kUsbDebugCodes[static_cast<std::size_t>(index)]);
    // The index is stored by hand because the controls were not read; without it,
    // UpdateData(FALSE) would put the previously stored radio back.
    m_fields.usbDebug = index;
    UpdateData(FALSE);
}

// Keeps the two override boxes exclusive: ticking this one clears BI12, and clearing it leaves the
// other alone. Nothing is sent to the device here; only the fields and the display change.
void CCom1Com2::OnPb1Override() {
    if (!UpdateData(TRUE)) return;
    if (m_fields.pb1Override) m_fields.bi12Override = 0;
    UpdateData(FALSE);
}

// The mirror image of OnPb1Override. Both boxes may be empty, but a click can never leave both
// ticked.
void CCom1Com2::OnBi12Override() {
    if (!UpdateData(TRUE)) return;
    if (m_fields.bi12Override) m_fields.pb1Override = 0;
    UpdateData(FALSE);
}

// --- the buttons that open other dialogs ---

void CCom1Com2::OnViewLcd() {
    CLCDshow viewer;
    viewer.DoModal();
}

// Asks for a password before opening the hardware revision dialog. What DoModal returns is not
// looked at; only the granted level counts, and it must be 5 or higher.
void CCom1Com2::OnHwView() {
    CPassword password;
    password.DoModal();
    if (password.m_grantedLevel < 5) {
        AfxMessageBox(Tr6(kAdministratorLevelText));
        return;
    }
    // The flag is 1 only while the dialog is open. DoModal blocks until the dialog closes, so the
    // reset to 0 must stay after it, and an early return added in between would leave the flag
    // set.
    g_hwRevisionKeepOpen = 1;
    CHwRevision revision;
    revision.DoModal();
    g_hwRevisionKeepOpen = 0;
}

void CCom1Com2::OnMpBus() {
    RunMpBusConfigurator();
}

void CCom1Com2::OnRzSettings() {
    CRZsettings settings;
    settings.DoModal();
}

void CCom1Com2::OnBacnetDiscovery() {
    RunBacnetDiscoverySize();
}

// Opens the COM3 dialog of the dual core, which reads its own record from the device when it
// starts; no fields of this dialog are passed to it.
void CCom1Com2::OnCom3DualCore() {
    CCom3 com3;
    com3.DoModal();
}

void CCom1Com2::OnCom3Rz() {
    CCom3_RZ com3;
    com3.DoModal();
}
