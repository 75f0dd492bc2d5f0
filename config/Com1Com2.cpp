/*
 * Runs the dialog for a controller's system settings and serial ports. Opening it opens the port
 * and calls OnRead, which fetches EEPROM blocks, decodes them into m_fields and keeps the raw
 * bytes in m_readBytes. DoDataExchange moves values between m_fields and the controls and enforces
 * their ranges. WriteSystemParameters sends m_fields back byte by byte and counts refused writes.
 * Saving to disk rereads the controller and stores the raw bytes, while a restore fills m_fields
 * from the file, writes them and reads again. During a project transfer a timer drives the work
 * and several messages and warnings are held back.
 */
#include "config/Com1Com2.h"

#include <array>

#include "config/PortFields.h"
#include "device/DeviceTexts.h"
#include "link/ControllerFacts.h"
#include "link/SendAndWait.h"
#include "link/Status.h"
#include "link/Tables.h"
#include "platform/io/Clock.h"
#include "platform/io/Encoding.h"
#include "platform/io/TextFile.h"
#include "resources/celmora/SystemConfigTemplates.h"
#include "state/Identity.h"
#include "state/Project.h"
#include "state/RunMode.h"

namespace {

// Interval of the timer that OnInitDialog starts during a project transfer and OnTimer answers.
constexpr UINT kTransferTickMs = 300;
// Waited after each EEPROM byte, so the writes set a lower bound on the duration: 100 bytes take
// at least 5 seconds.
constexpr int kWritePauseMs = 50;
constexpr const char* kRestoreTag = "Com1Com2(2723)";
// Shown for a failed block after the first and for a failed identity read. When the very first
// block fails, the translated kTextReadDevice appears instead.
constexpr const char* kBlockReadFailure = "COMM_ERR CCom1Com2::OnRead()";
// Kinds as GetControllerKind returns them. ReadControllerKind switches controls by them, and
// CheckCom2Protocol lets the two RZ kinds use a protocol that it refuses on the others.
constexpr int kKindDualCore = 2;
constexpr int kKindTqsf = 4;
constexpr int kKindEco = 10;
constexpr int kKindRz1 = 18;
constexpr int kKindRz2 = 19;
constexpr int kKindVav = 23;

// The six texts stand in the order Spanish, English, French, German, Italian, Dutch. The other
// six-language tables here use the same order, so a text put in the wrong place would appear under
// another language.
const Texts6 kTitle = {
    W(" Configuración del sistema y puertos de comunicación COM1, COM2, COM3"),
    " System configuration and communication ports COM1, COM2, COM3",
    W(" Configuration du système et ports de communication COM1, COM2, COM3"),
    " Systemkonfiguration und Kommunikationsschnittstellen COM1, COM2, COM3",
    " Configurazione del sistema e porte di comunicazione COM1, COM2, COM3",
    " Systeemconfiguratie en communicatiepoorten COM1, COM2, COM3",
};

// Texts of the controls that follow the language.
const std::vector<DialogCaption>& Captions() {
    // Built on the first call and reused afterwards. A row is a control id followed by its six
    // texts; rows with a bare number from 1660 to 1683 address their control by that number. A new
    // control whose text should follow the language needs its own row.
    static const std::vector<DialogCaption> captions = {
        {IDT_SYS_GROUP_COM1, {"Config. COM1", "Config. COM1", "Config. COM1", "Konfig. COM1", "Config. COM1", "Config. COM1"}},
        {IDT_SYS_GROUP_COM2, {"Config. COM2", "Config. COM2", "Config. COM2", "Konfig. COM2", "Config. COM2", "Config. COM2"}},
        {IDT_SYS_GROUP_SYSTEM,
         {W("Configuración del sistema"), "System configuration", W("Configuration du système"), "Systemkonfiguration",
          "Configurazione del sistema", "Systeemconfiguratie"}},
        {IDT_SYS_GROUP_LOADED,
         {"Protocolos cargados: USB, COM1, COM2, I2C, SPI", "Loaded protocols for comm. ports: USB, COM1, COM2, I2C, SPI",
          W("Protocoles chargés: USB, COM1, COM2, I2C, SPI"), "Geladene Protokolle: USB, COM1, COM2, I2C, SPI",
          "Protocolli caricati: USB, COM1, COM2, I2C, SPI", "Geladen protocollen: USB, COM1, COM2, I2C, SPI"}},
        {IDT_SYS_GROUP_FAILSAFE,
         {"Estado de salidas si falla la COM configurada como esclavo",
          "Local output state if equipment fails on COM configured as slaves",
          W("État des sorties si la COM esclave tombe en panne"), "Ausgangszustand bei Ausfall der Slave-COM",
          "Stato delle uscite se cade la COM slave", "Uitgangsstatus bij uitval van de slave-COM"}},
        {IDT_SYS_GROUP_BACNET,
         {W("Configuración BACnet/MSTP en COM1"), "BACnet/MSTP setup for COM1", "Configuration BACnet/MSTP sur COM1",
          "BACnet/MSTP-Einstellung an COM1", "Impostazione BACnet/MSTP su COM1", "BACnet/MSTP-instelling op COM1"}},
        {IDT_SYS_GROUP_USB_DEBUG,
         {"Debug USB en terminal", "USB Debug in Terminal", "Debug USB dans le terminal", "USB-Debug im Terminal",
          "Debug USB nel terminale", "USB-debug in terminal"}},
        {IDT_SYS_COM1_ADDRESS, {W("Dirección"), "Address", "Adresse", "Adresse", "Indirizzo", "Adres"}},
        {IDT_SYS_COM2_ADDRESS, {W("Dirección"), "Adress", "Adresse", "Adresse", "Indirizzo", "Adres"}},
        {IDT_SYS_COM1_SLAVE, {"Esclavo", "Slave", "Esclave", "Slave", "Slave", "Slave"}},
        {IDT_SYS_COM2_SLAVE, {"Esclavo", "Slave", "Esclave", "Slave", "Slave", "Slave"}},
        {IDT_SYS_COM1_STOP, {"Bits de paro", "Stop bits", W("Bits d'arrêt"), "Stoppbits", "Bit di stop", "Stopbits"}},
        {IDT_SYS_COM2_STOP, {"Bits de paro", "Stop bits", W("Bits d'arrêt"), "Stoppbits", "Bit di stop", "Stopbits"}},
        {IDT_SYS_COM1_PARITY, {"Paridad", "Parity", W("Parité"), W("Parität"), W("Parità"), "Pariteit"}},
        {IDT_SYS_COM2_PARITY, {"Paridad", "Parity", W("Parité"), W("Parität"), W("Parità"), "Pariteit"}},
        {IDT_SYS_COM1_PROTOCOL, {"Protocolo", "Protocol", "Protocole", "Protokoll", "Protocollo", "Protocol"}},
        {IDT_SYS_COM2_PROTOCOL, {"Protocolo", "Protocol", "Protocole", "Protokoll", "Protocollo", "Protocol"}},
        {IDT_SYS_COM1_BRIDGING,
         {"Puente Min/Max entre: COM1/SPI <-> COM2", "Bridging Min/Max between: COM1/SPI <-> COM2",
          "Pont Min/Max entre: COM1/SPI <-> COM2", W("Brücke Min/Max zwischen: COM1/SPI <-> COM2"),
          "Ponte Min/Max tra: COM1/SPI <-> COM2", "Brug Min/Max tussen: COM1/SPI <-> COM2"}},
        {IDT_SYS_COM2_STATUS,
         {"Estado de comm. en RES_BITS.", "Comm status mapping in RES_BITS.", W("État de comm. dans RES_BITS."),
          "Komm.-Status in RES_BITS.", "Stato comm. in RES_BITS.", "Comm.-status in RES_BITS."}},
        {IDT_SYS_COM2_QTTY, {"Cant.", "Qtty.", W("Qté."), "Anz.", "Q.tà", "Aant."}},
        {IDT_SYS_COM2_PRIORITY,
         {"Prioridad", "Poll priority", W("Priorité"), W("Priorität"), W("Priorità"), "Prioriteit"}},
        {IDT_SYS_LCD_ADDRESS, {W("Dirección LCD"), "LCD address", "Adresse LCD", "LCD-Adresse", "Indirizzo LCD", "LCD-adres"}},
        {IDT_SYS_LCD_ADDRESS_NOTE,
         {"255=i2c,  0=sin LCD", "255=i2c,  0=no LCD", "255=i2c,  0=sans LCD", "255=i2c,  0=kein LCD",
          "255=i2c,  0=senza LCD", "255=i2c,  0=geen LCD"}},
        {IDT_SYS_OVERRIDE_SCOPE,
         {"Forzado de salidas binarias", "Binary outputs override", W("Forçage des sorties binaires"),
          W("Übersteuerung Binärausgänge"), "Forzatura uscite binarie", "Forceren binaire uitgangen"}},
        {IDT_SYS_TRIM,
         {W("Ajuste del reloj +/- seg. x día"), "Real time clock adjust +/- sec. x day",
          W("Réglage horloge +/- sec. x jour"), "Uhrkorrektur +/- Sek. x Tag", "Regolazione orologio +/- sec. x giorno",
          "Klokcorrectie +/- sec. x dag"}},
        {IDT_SYS_TRIM_UP,
         {"1..25 = incremento", "1..25 = increment", "1..25 = avance", "1..25 = vor", "1..25 = avanti", "1..25 = vooruit"}},
        {IDT_SYS_TRIM_DOWN,
         {"101.125 = decremento-100", "101.125 = decrement-100", "101.125 = retard-100", "101.125 = nach-100",
          "101.125 = indietro-100", "101.125 = achteruit-100"}},
        {IDT_SYS_RELAY_TIME,
         {"Tiempo entre relevadores ( x50ms )", "Inter relay time ( x50ms )", "Temps entre relais ( x50ms )",
          "Zeit zwischen Relais ( x50ms )", W("Tempo tra relè ( x50ms )"), "Tijd tussen relais ( x50ms )"}},
        {IDT_SYS_AI_INTEGRATION,
         {W("Integración entradas analógicas (x200ms)"), "Analog input integ. (x200ms)",
          W("Intégration entrées analog. (x200ms)"), "Integration Analogeing. (x200ms)",
          "Integrazione ingressi anal. (x200ms)", "Integratie analoge ingangen (x200ms)"}},
        {IDT_SYS_LCD_SCREEN,
         {"Pantalla LCD por defecto, defecto = 1", "LCD default screen, default = 1",
          W("Écran LCD par défaut, défaut = 1"), "LCD-Startbild, Standard = 1", "Schermata LCD predefinita, pred. = 1",
          "Standaard LCD-scherm, standaard = 1"}},
        {IDT_SYS_BBT,
         {W("Dirección BBT (Broadcast Block Transfer)"), "BBT address (Broadcast Block Transfer)",
          "Adresse BBT (Broadcast Block Transfer)", "BBT-Adresse (Broadcast Block Transfer)",
          "Indirizzo BBT (Broadcast Block Transfer)", "BBT-adres (Broadcast Block Transfer)"}},
        {IDT_SYS_AO1, {"AO1", "AO1", "AO1", "AO1", "AO1", "AO1"}},
        {IDT_SYS_AO2, {"AO2", "AO2", "AO2", "AO2", "AO2", "AO2"}},
        {IDT_SYS_TIMEOUT,
         {"Segundos TO (3..255)", "Seconds TO (3..255)", "Secondes TO (3..255)", "Sekunden TO (3..255)",
          "Secondi TO (3..255)", "Seconden TO (3..255)"}},
        {IDT_SYS_TIMEOUT_NOTE,
         {"255 = Deshabilitado", "255 = Disabled", W("255 = Désactivé"), "255 = Deaktiviert", "255 = Disabilitato",
          "255 = Uitgeschakeld"}},
        {IDC_SYS_COM1_DIP,
         {W("Usar DIP-SW para dirección"), "Use DIP-SW for address", "Utiliser DIP-SW pour l'adresse",
          W("DIP-SW für Adresse"), "Usa DIP-SW per l'indirizzo", "DIP-SW voor adres gebruiken"}},
        {IDC_SYS_COM2_DIP,
         {W("Usar DIP-SW para dirección"), "Use DIP-SW for address", "Utiliser DIP-SW pour l'adresse",
          W("DIP-SW für Adresse"), "Usa DIP-SW per l'indirizzo", "DIP-SW voor adres gebruiken"}},
        {IDC_SYS_AUTO_RESET,
         {W("Reinicio automático de estadísticas"), "Auto reset statistics", W("Remise à zéro auto des statistiques"),
          W("Statistik automatisch zurücksetzen"), "Azzeramento automatico statistiche", "Statistieken automatisch wissen"}},
        {IDC_SYS_PB1_OVERRIDE,
         {"Habilitar forzado local PB1 LUC8", "Enable PB1 local override LUC8", W("Activer forçage local PB1 LUC8"),
          W("Lokale Übersteuerung PB1 LUC8"), "Abilita forzatura locale PB1 LUC8", "Lokaal forceren PB1 LUC8"}},
        {IDC_SYS_BI12_OVERRIDE,
         {W("Habilitar forzado local BI-1,2 40 BO´s"), W("Enable BI-1,2 local override 40 BO´s"),
          W("Activer forçage local BI-1,2 40 BO"), W("Lokale Übersteuerung BI-1,2 40 BO"),
          "Abilita forzatura locale BI-1,2 40 BO", "Lokaal forceren BI-1,2 40 BO"}},
        {IDC_SYS_PLC2,
         {W("Habilitar PLC2 en doble núcleo"), "Enable PLC2 in dual core", W("Activer PLC2 en double cœur"),
          "PLC2 im Doppelkern aktivieren", "Abilita PLC2 nel doppio core", "PLC2 in dubbele kern inschakelen"}},
        {IDC_SYS_BROADCAST_IAM,
         {W("Difundir I-Am periódicamente"), "Periodically broadcast I-Am", W("Diffuser I-Am périodiquement"),
          "I-Am periodisch senden", "Invia I-Am periodicamente", "I-Am periodiek uitzenden"}},
        {IDC_SYS_MSTP_MASTER,
         {"Iniciar red como maestro MSTP", "Start network as MSTP master", W("Démarrer le réseau en maître MSTP"),
          "Netz als MSTP-Master starten", "Avvia la rete come master MSTP", "Netwerk starten als MSTP-master"}},
        {IDC_SYS_USB_DEBUG, {"Deshabilitar", "Disable", W("Désactiver"), "Deaktivieren", "Disabilita", "Uitschakelen"}},
        {1660, {"Opto-22 (esclavo)", "Opto-22 (slave)", "Opto-22 (esclave)", "Opto-22 (Slave)", "Opto-22 (slave)", "Opto-22 (slave)"}},
        {1661, {"JCI N2-Bus (esclavo)", "JCI N2-Bus (slave)", "JCI N2-Bus (esclave)", "JCI N2-Bus (Slave)", "JCI N2-Bus (slave)", "JCI N2-Bus (slave)"}},
        {1662, {"Modbus RTU (esclavo)", "Modbus RTU (slave)", "Modbus RTU (esclave)", "Modbus RTU (Slave)", "Modbus RTU (slave)", "Modbus RTU (slave)"}},
        {1663, {"BACnet/MSTP (maestro/esclavo)", "BACnet/MSTP (master/slave)", W("BACnet/MSTP (maître/esclave)"),
                "BACnet/MSTP (Master/Slave)", "BACnet/MSTP (master/slave)", "BACnet/MSTP (master/slave)"}},
        {1664, {"Opto-22 (maestro)", "Opto-22 (master)", W("Opto-22 (maître)"), "Opto-22 (Master)", "Opto-22 (master)", "Opto-22 (master)"}},
        {1665, {"Modbus RTU (maestro)", "Modbus RTU (master)", W("Modbus RTU (maître)"), "Modbus RTU (Master)", "Modbus RTU (master)", "Modbus RTU (master)"}},
        {1666, {"I2C Phillips 400 KHz", "I2C Phillips 400 KHz", "I2C Phillips 400 KHz", "I2C Phillips 400 KHz", "I2C Phillips 400 KHz", "I2C Phillips 400 KHz"}},
        {1679, {"SPI esclavo TCP/IP", "SPI slave TCP/IP", "SPI esclave TCP/IP", "SPI Slave TCP/IP", "SPI slave TCP/IP", "SPI slave TCP/IP"}},
        {1680, {"SPI maestro FLASH", "SPI master FLASH", W("SPI maître FLASH"), "SPI Master FLASH", "SPI master FLASH", "SPI master FLASH"}},
        {1681, {"SPI esclavo SRAM", "SPI slave SRAM", "SPI esclave SRAM", "SPI Slave SRAM", "SPI slave SRAM", "SPI slave SRAM"}},
        {1683, {"Terminal ASCII en COM2", "ASCII Terminal in COM2", "Terminal ASCII sur COM2", "ASCII-Terminal an COM2",
                "Terminale ASCII su COM2", "ASCII-terminal op COM2"}},
        {IDC_SYS_VIEW_LCD, {"Ver LCD", "View LCD", "Voir LCD", "LCD anzeigen", "Vedi LCD", "LCD bekijken"}},
        {IDC_SYS_COM3_DUAL,
         {W("COM3 en doble núcleo"), "COM3 in dual core", W("COM3 en double cœur"), "COM3 im Doppelkern",
          "COM3 nel doppio core", "COM3 in dubbele kern"}},
        {IDC_SYS_READ,
         {W("Leer configuración del equipo"), "Read configuration from device", "Lire la configuration de l'appareil",
          W("Konfiguration vom Gerät lesen"), "Leggi configurazione dal dispositivo", "Configuratie van apparaat lezen"}},
        {IDC_SYS_SAVE_CHANGES,
         {"Guardar cambios", "Save changes", "Enregistrer", W("Änderungen speichern"), "Salva modifiche", "Wijzigingen opslaan"}},
    };
    return captions;
}

// ShowStatusLabel passes exactly one integer to this format, so a translation must keep exactly
// one %d. With 41 the English text reads "Start RES_BIT-41".
const Texts6 kStartResBit = {"Inicio RES_BIT-%d", "Start RES_BIT-%d", W("Début RES_BIT-%d"),
                             "Anfang RES_BIT-%d", "Inizio RES_BIT-%d", "Begin RES_BIT-%d"};

// German shows the Italian text of both "not supported" messages.
const Texts6 kCom1NotSupported = {
    "Este protocolo no es soportado en COM1.", "This protocol is not supported on COM1.",
    W("Ce protocole n'est pas supporté sur COM1."), W("Questo protocollo non è supportato su COM1."),
    W("Questo protocollo non è supportato su COM1."), "Dit protocol wordt niet ondersteund op COM1.",
};
const Texts6 kCom2NotSupported = {
    "Este protocolo no es soportado en COM2.", "This protocol is not supported on COM2.",
    W("Ce protocole n'est pas supporté sur COM2."), W("Questo protocollo non è supportato su COM2."),
    W("Questo protocollo non è supportato su COM2."), "Dit protocol wordt niet ondersteund op COM2.",
};
// Shown when COM1 is set to list position 3 while the controller reports that protocol as not
// loaded.
const Texts6 kModbusSlaveNotLoaded = {
    "El protocolo Modbus RTU esclavo no esta cargado en memoria.",
    "The Modbus RTU slave protocol is not loaded into memory.",
    W("Le protocole Modbus RTU esclave n'est pas chargé en mémoire."),
    "Das Modbus-RTU-Slave-Protokoll ist nicht in den Speicher geladen.",
    W("Il protocollo Modbus RTU slave non è caricato in memoria."),
    "Het Modbus RTU-slaveprotocol is niet in het geheugen geladen.",
};
const Texts6 kBacnetNotLoaded = {
    "El protocolo BACnet/MSTP no esta cargado en memoria.",
    "The BACnet/MSTP protocol is not loaded into memory.",
    W("Le protocole BACnet/MSTP n'est pas chargé en mémoire."),
    "Das BACnet/MSTP-Protokoll ist nicht in den Speicher geladen.",
    W("Il protocollo BACnet/MSTP non è caricato in memoria."),
    "Het BACnet/MSTP-protocol is niet in het geheugen geladen.",
};
const Texts6 kModbusMasterNotLoaded = {
    "El protocolo Modbus RTU maestro no esta cargado en memoria.",
    "The Modbus RTU master protocol is not loaded into memory.",
    W("Le protocole Modbus RTU maître n'est pas chargé en mémoire."),
    "Das Modbus-RTU-Master-Protokoll ist nicht in den Speicher geladen.",
    W("Il protocollo Modbus RTU master non è caricato in memoria."),
    "Het Modbus RTU-masterprotocol is niet in het geheugen geladen.",
};
// Belongs to COM2, list position 0. The three "not loaded" texts above are used for COM1.
const Texts6 kAsciiNotLoaded = {
    "El protocolo Terminal ASCII no esta cargado en memoria.",
    "The Terminal ASCII protocol is not loaded into memory.",
    W("Le protocole Terminal ASCII n'est pas chargé en mémoire."),
    "Das Terminal-ASCII-Protokoll ist nicht in den Speicher geladen.",
    W("Il protocollo Terminale ASCII non è caricato in memoria."),
    "Het Terminal ASCII-protocol is niet in het geheugen geladen.",
};
// Shared by both ports for list position 7, when the firmware version is below 2.70.
const Texts6 kVersion270 = {
    W("Se requiere la versión 2.70 o superior para acceder a este protocolo."),
    "Version 2.70 or higher is required to access this protocol.",
    W("La version 2.70 ou supérieure est requise pour accéder à ce protocole."),
    W("Version 2.70 oder höher ist für dieses Protokoll erforderlich."),
    W("Per accedere a questo protocollo è richiesta la versione 2.70 o superiore."),
    "Versie 2.70 of hoger is vereist voor dit protocol.",
};
// A notice, not a refusal: the selection stays as it is. CheckCom1Protocol shows it when COM1
// stands at position 6 and COM2 at position 5, but not during a project transfer.
const Texts6 kDualMaster = {
    W("Está seleccionando los puertos COM1 y COM2 simultáneamente como maestros. Esta funcionalidad solo es "
      "soportada por controles de doble núcleo o por un control estándar con la 32K-NVRAM instalada y versión 2.61 o "
      "superior. Cada puerto manejará: \n COM1 los puntos RMT-1..50 Modbus. \n COM2 los puntos RMT-Opto 22 51..255. "
      "\n\n NOTA: los controles de doble núcleo deben configurarse para que COM2 maneje los puntos remotos "
      "RMT-51..255  y no COM3 para que este modo opere correctamente, COM3 siempre será maestro de los puntos "
      "remotos RES_FLT-41. .255."),
    "You are selecting the COM1 and COM2 ports simultaneously as master. This functionality is supported only for "
    "controls with dual core or by a standard control having the 32K-NVRAM installed and version 2.61 or higher. "
    "Each port will handle: \n COM1 the RMT-1..50 Modbus points. \n COM2 the RMT-Opto 22 51..255 points. \n\n NOTE: "
    "dual-core controls must be configured so COM2 manages the remote points RMT-51..255  and not COM3 for this mode "
    "to operate properly, COM3 will always be master of remote points RES_FLT-41. .255.",
    W("Vous sélectionnez les ports COM1 et COM2 simultanément comme maîtres. Cette fonction n'est supportée que par "
      "les contrôleurs double cœur ou par un contrôleur standard avec la 32K-NVRAM installée et la version 2.61 ou "
      "supérieure. Chaque port gérera : \n COM1 les points RMT-1..50 Modbus. \n COM2 les points RMT-Opto 22 51..255. "
      "\n\n NOTE : les contrôleurs double cœur doivent être configurés pour que COM2 gère les points distants "
      "RMT-51..255  et non COM3 pour que ce mode fonctionne correctement, COM3 sera toujours maître des points "
      "distants RES_FLT-41. .255."),
    W("Sie wählen die Schnittstellen COM1 und COM2 gleichzeitig als Master. Diese Funktion wird nur von "
      "Doppelkern-Steuerungen oder von einer Standardsteuerung mit eingebautem 32K-NVRAM und Version 2.61 oder höher "
      "unterstützt. Jede Schnittstelle bedient: \n COM1 die Modbus-Punkte RMT-1..50. \n COM2 die Punkte RMT-Opto 22 "
      "51..255. \n\n HINWEIS: Doppelkern-Steuerungen müssen so konfiguriert werden, dass COM2 die Fernpunkte "
      "RMT-51..255  bedient und nicht COM3, damit dieser Modus richtig arbeitet; COM3 ist immer Master der "
      "Fernpunkte RES_FLT-41. .255."),
    W("Si stanno selezionando le porte COM1 e COM2 contemporaneamente come master. Questa funzione è supportata solo "
      "dai controlli a doppio core o da un controllo standard con la 32K-NVRAM installata e versione 2.61 o "
      "superiore. Ogni porta gestirà: \n COM1 i punti RMT-1..50 Modbus. \n COM2 i punti RMT-Opto 22 51..255. \n\n "
      "NOTA: i controlli a doppio core devono essere configurati in modo che COM2 gestisca i punti remoti "
      "RMT-51..255  e non COM3 perché questa modalità funzioni correttamente, COM3 sarà sempre master dei punti "
      "remoti RES_FLT-41. .255."),
    "U selecteert de poorten COM1 en COM2 tegelijk als master. Deze functie wordt alleen ondersteund door "
    "regelaars met dubbele kern of door een standaardregelaar met het 32K-NVRAM en versie 2.61 of hoger. Elke poort "
    "bedient: \n COM1 de Modbus-punten RMT-1..50. \n COM2 de punten RMT-Opto 22 51..255. \n\n OPMERKING: regelaars "
    "met dubbele kern moeten zo worden ingesteld dat COM2 de externe punten RMT-51..255  bedient en niet COM3, "
    "zodat deze modus goed werkt; COM3 is altijd master van de externe punten RES_FLT-41. .255.",
};
// Shown after a read or a write when an override option is on and the relay time is 0. It changes
// no value.
const Texts6 kRelayTimeZero = {
    W("Una de las opciones para habilitar forzados locales con PB1 o las entradas binarias 1 y 2 está activa, pero "
      "el tiempo entre relevadores es cero.\n\nPara que esta función opere correctamente el tiempo entre "
      "relevadores debe ser distinto de cero."),
    "One of the options to enable local overrides using PB1 or binary inputs 1 and 2 is active, but inter relay "
    "time is zero.\n\nFor this feature to operate correctly the inter time relay must be non zero.",
    W("L'une des options de forçage local par PB1 ou par les entrées binaires 1 et 2 est active, mais le temps "
      "entre relais est nul.\n\nPour que cette fonction opère correctement, le temps entre relais doit être non "
      "nul."),
    W("Eine der Optionen für lokale Übersteuerung mit PB1 oder den Binäreingängen 1 und 2 ist aktiv, aber die Zeit "
      "zwischen Relais ist null.\n\nDamit diese Funktion richtig arbeitet, muss die Zeit zwischen Relais ungleich "
      "null sein."),
    W("Una delle opzioni di forzatura locale con PB1 o con gli ingressi binari 1 e 2 è attiva, ma il tempo tra relè "
      "è zero.\n\nPerché questa funzione operi correttamente il tempo tra relè deve essere diverso da zero."),
    "Een van de opties voor lokaal forceren met PB1 of de binaire ingangen 1 en 2 is actief, maar de tijd tussen "
    "relais is nul.\n\nVoor een goede werking van deze functie moet de tijd tussen relais groter dan nul zijn.",
};
// English only.
constexpr const char* kBacnetIdLimit =
    "For firmware version < 3.16.4 BACnetID is limited to a value between 0 and 65535.\nFor firmware version >= "
    "3.16.4 the full range of 0 to 4194303 is available.\n\nBoth top ranges 65535 and 4194303 will use the MAC "
    "address as the BACnet_ID instead.";

// For this and the next four lists the position of the chosen item is what goes into m_fields, not
// its text. Reordering or inserting items would change the meaning of values already stored in
// controllers.
const std::vector<std::string> kLedItems = {"USB/COM1/COM2", "USB/COM1", "COM2"};
const std::vector<std::string> kPriorityItems = {"RMT-1", "RMT-1..2", "RMT-1..3", "RMT-1..4", "RMT-1..5", "Null"};
const std::vector<std::string> kNpduItems = {"Local (NAE)", "Remote"};
const std::vector<std::string> kDiscoveryItems = {"36 = HW+10 Rmt", "76 = HW+50 Rmt"};
// The first entry gives position 0 a name of its own, so the languages start at 1: Español is 1,
// English 2, Nederlands 6.
const std::vector<std::string> kLanguageItems = {"NULL",    W("Español"), "English",   W("Français"),
                                                 "Deutsch", "Italiano",   "Nederlands"};

// The buttons a read or write disables while it runs.
constexpr int kOperationButtons[] = {IDCANCEL, IDC_SYS_READ, IDC_SYS_SAVE_CHANGES, IDC_SYS_SAVE_DISK,
                                     IDC_SYS_RESTORE_DISK};

// Converts the hex text of a reply into 16 bytes and stops at the first byte the reply lacks,
// leaving the rest 0. ReadBlock accepts a reply only with all 16 present, so blocks that come
// through it are not padded.
std::array<std::uint8_t, 16> DataBytes(const std::string& reply) {
    std::array<std::uint8_t, 16> bytes{};
    for (int i = 0; i < 16 && ReplyHasBytes(reply, i + 1); ++i)
        bytes[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(HexToByte(ReplyByteOffset(i), reply));
    return bytes;
}

// Both ends count: 100 and 103 are slave addresses, 99 and 104 are not. UpdateAddressControls uses
// it to decide whether the fail-safe fields can be edited.
bool IsSlaveAddress(int address) {
    return address >= 100 && address <= 103;
}

} // namespace

// Connects the four standard buttons, in the order read, write, save to disk, restore from disk,
// and the handlers of this dialog. The protocol checks run as soon as a list selection changes;
// OnCancel and WriteSystemParameters run them again.
CCom1Com2::CCom1Com2() : CDeviceDialog(IDD_COM1COM2, kSystemIniCodec) {
    MapStandardButtons(IDC_SYS_READ, IDC_SYS_SAVE_CHANGES, IDC_SYS_SAVE_DISK, IDC_SYS_RESTORE_DISK);
    ON_CBN_SELCHANGE(IDC_SYS_COM1_PROTOCOL, &CCom1Com2::CheckCom1Protocol);
    ON_CBN_SELCHANGE(IDC_SYS_COM2_PROTOCOL, &CCom1Com2::CheckCom2Protocol);
    ON_BN_CLICKED(IDC_SYS_COM1_DIP, &CCom1Com2::OnCom1Dip);
    ON_BN_CLICKED(IDC_SYS_COM2_DIP, &CCom1Com2::OnCom2Dip);
    MapSetters();
}

// Works in both directions: UpdateData(FALSE) fills the controls from m_fields, UpdateData(TRUE)
// reads them back. A value outside its limits makes UpdateData(TRUE) return FALSE, and the callers
// here then stop before they use the fields.
void CCom1Com2::DoDataExchange(CDataExchange* pDX) {
    CDeviceDialog::DoDataExchange(pDX);
    SystemParameters& p = m_fields;
    // Shortens the many bounded integer fields to one line each: control, field, lowest and
    // highest value allowed.
    const auto edit = [pDX](int id, int& value, int low, int high) { DDX_BoundedInt(pDX, id, value, low, high); };
    // The port helper takes the control ids and the fields as two lists in the same order:
    // address, baud rate, stop bits, parity, protocol. Swapping entries in one list alone would
    // exchange two settings.
    DDX_SerialPort(pDX,
                   {IDC_SYS_COM1_ADDRESS, IDC_SYS_COM1_BAUD, IDC_SYS_COM1_STOP, IDC_SYS_COM1_PARITY,
                    IDC_SYS_COM1_PROTOCOL},
                   {p.com1Address, p.com1Baud, p.com1Stop, p.com1Parity, p.com1Protocol}, 0, 255);
    DDX_SerialPort(pDX,
                   {IDC_SYS_COM2_ADDRESS, IDC_SYS_COM2_BAUD, IDC_SYS_COM2_STOP, IDC_SYS_COM2_PARITY,
                    IDC_SYS_COM2_PROTOCOL},
                   {p.com2Address, p.com2Baud, p.com2Stop, p.com2Parity, p.com2Protocol}, 0, 255);
    DDX_Check(pDX, IDC_SYS_COM1_DIP, p.com1Dip);
    DDX_Check(pDX, IDC_SYS_COM2_DIP, p.com2Dip);
    // According to the caption beside it, 255 selects an LCD on i2c and 0 means there is none.
    edit(IDC_SYS_LCD_ADDRESS, p.lcdAddress, 0, 255);
    // The captions define two bands: 1 to 25 advances the clock by that many seconds a day, and
    // 101 to 125 sets it back by the value less 100. So 105 means 5 seconds back per day.
    edit(IDC_SYS_CLOCK_TRIM, p.clockTrim, 0, 125);
    // Counted in steps of 50 ms by its caption, so the limit of 10 is half a second. The next
    // field counts steps of 200 ms, where 255 makes 51 seconds.
    edit(IDC_SYS_RELAY_TIME, p.relayTime, 0, 10);
    edit(IDC_SYS_AI_INTEGRATION, p.aiIntegration, 0, 255);
    edit(IDC_SYS_LCD_SCREEN, p.lcdScreen, 0, 255);
    DDX_Check(pDX, IDC_SYS_PB1_OVERRIDE, p.pb1Override);
    DDX_Check(pDX, IDC_SYS_BI12_OVERRIDE, p.bi12Override);
    // Relies on the eight check boxes having consecutive ids from IDC_SYS_FAILSAFE_BO1 on; box n
    // belongs to failSafeBo[n].
    for (int n = 0; n < 8; ++n)
        DDX_Check(pDX, IDC_SYS_FAILSAFE_BO1 + n, p.failSafeBo[static_cast<std::size_t>(n)]);
    edit(IDC_SYS_FAILSAFE_AO1, p.failSafeAo1, 0, 100);
    edit(IDC_SYS_FAILSAFE_AO2, p.failSafeAo2, 0, 100);
    // The timeout is in seconds, from 3 upwards; by its caption 255 switches it off.
    edit(IDC_SYS_SLAVE_TIMEOUT, p.slaveTimeout, 3, 255);
    edit(IDC_SYS_LCD_CHRX, p.lcdChRx, 1, 255);
    edit(IDC_SYS_OVERRIDE_BLOCK, p.overrideBlock, 0, 255);
    edit(IDC_SYS_MAX_MASTER, p.maxMaster, 5, 127);
    edit(IDC_SYS_BRIDGE_MIN, p.bridgeMin, 0, 255);
    edit(IDC_SYS_BRIDGE_MAX, p.bridgeMax, 0, 255);
    edit(IDC_SYS_BBT_ADDRESS, p.bbtAddress, 0, 255);
    edit(IDC_SYS_STATUS_FIRST, p.statusFirstResBit, 1, 255);
    edit(IDC_SYS_STATUS_COUNT, p.statusCount, 1, 255);
    // The id list and p.loaded share one index. The protocol checks read the same array through
    // constants such as kLoadedModbusSlave, so the order of the ids has to agree with those
    // constants.
    for (std::size_t i = 0; i < kLoadedProtocolIds.size(); ++i)
        DDX_Check(pDX, kLoadedProtocolIds[i], p.loaded[i]);
    // A radio group is stored as the zero-based position of the chosen button, counted from the
    // first id given here, and -1 stands for no choice.
    DDX_Radio(pDX, IDC_SYS_USB_DEBUG, p.usbDebug);
    DDX_CBIndex(pDX, IDC_SYS_NPDU, p.npdu);
    DDX_CBIndex(pDX, IDC_SYS_DISCOVERY, p.discovery);
    DDX_Radio(pDX, IDC_SYS_SCOPE_8X, p.overrideScope);
    DDX_Check(pDX, IDC_SYS_RS485_COM1, p.rs485Com1);
    DDX_CBIndex(pDX, IDC_SYS_COMM_LEDS, p.commLeds);
    DDX_CBIndex(pDX, IDC_SYS_HIGH_PRIORITY, p.highPriority);
    edit(IDC_SYS_POLLING_TIME, p.pollingTime, 10, 50);
    edit(IDC_SYS_LCD_STANDBY, p.lcdStandby, 0, 255);
    DDX_Check(pDX, IDC_SYS_PLC2, p.plc2SecondCore);
    DDX_CBIndex(pDX, IDC_SYS_DUAL_LANGUAGE, p.dualCoreLanguage);
    DDX_Check(pDX, IDC_SYS_AUTO_RESET, p.autoResetStats);
    DDX_Check(pDX, IDC_SYS_RELAY_MIN, p.relayMin200);
    DDX_Check(pDX, IDC_SYS_BROADCAST_IAM, p.broadcastIAm);
    DDX_Check(pDX, IDC_SYS_MSTP_MASTER, p.startMstpMaster);
    edit(IDC_SYS_MAX_XP, p.maxXpPoint, 0, 255);
    edit(IDC_SYS_TQSF_OFFSET, p.tqsfAdcOffset, 0, 255);
    DDX_Check(pDX, IDC_SYS_INVERT_TQ32R, p.invertTq32r);
    edit(IDC_SYS_MAX_REMOTE_COM2, p.maxRemoteCom2, 0, 255);
    DDX_Radio(pDX, IDC_SYS_MB_MASTER_COIL, p.mbMasterCoil);
    DDX_Radio(pDX, IDC_SYS_MB_SLAVE_F5, p.mbSlaveF5);
    DDX_Radio(pDX, IDC_SYS_MB_SLAVE_F15, p.mbSlaveF15);
    DDX_Radio(pDX, IDC_SYS_MB_MASTER_REG, p.mbMasterRegister);
    // The range goes up to 256, one more than a byte can hold. WriteSystemParameters uses 256 for
    // a count that OfflineMinutesByte does not return unchanged.
    edit(IDC_SYS_OFFLINE_MINUTES, p.offlineMinutes, 2, 256);
    edit(IDC_SYS_OFFLINE_RESFLT, p.offlineResFlt, 1, 256);
    DDX_Text(pDX, IDC_SYS_BACNET_ID, p.bacnetId);
    // 4194303 is 2^22 - 1, the largest BACnet instance number. Older firmware takes less, and that
    // narrower limit is applied only when writing, in WriteSystemParameters.
    DDV_MinMaxUInt(pDX, p.bacnetId, 0, 4194303);
}

// The lists are filled before the base class call because that call does the first transfer to the
// controls, and a list position can only be selected once the items exist. Captions follow, then
// the port is opened, and the controller is read last.
BOOL CCom1Com2::OnInitDialog() {
    const auto fill = [this](int id, const std::vector<std::string>& items) { FillCombo(*this, id, items); };
    for (int id : {IDC_SYS_COM1_BAUD, IDC_SYS_COM2_BAUD})
        fill(id, SystemBaudItems());
    for (int id : {IDC_SYS_COM1_STOP, IDC_SYS_COM2_STOP})
        fill(id, SystemStopItems());
    for (int id : {IDC_SYS_COM1_PARITY, IDC_SYS_COM2_PARITY})
        fill(id, SystemParityItems());
    fill(IDC_SYS_COM1_PROTOCOL, Com1ProtocolItems());
    fill(IDC_SYS_COM2_PROTOCOL, Com2ProtocolItems());
    fill(IDC_SYS_COMM_LEDS, kLedItems);
    fill(IDC_SYS_HIGH_PRIORITY, kPriorityItems);
    fill(IDC_SYS_NPDU, kNpduItems);
    fill(IDC_SYS_DISCOVERY, kDiscoveryItems);
    fill(IDC_SYS_DUAL_LANGUAGE, kLanguageItems);
    CDeviceDialog::OnInitDialog();
    OpenForCommandLine("comunication setup", 60);
    SetCaptions(kTitle, {});
    SetDialogCaptions(*this, Captions());
    SetDlgItemText(IDCANCEL, Tr6(kCaptionExit));
    SetDlgItemText(IDC_SYS_SAVE_DISK, Tr6(kCaptionSaveToDisk));
    SetDlgItemText(IDC_SYS_RESTORE_DISK, Tr6(kCaptionRestoreFromDisk));

    m_portOpen = OpenPort();
    // Without a port the dialog stays open for a person but holds no data read from the
    // controller: m_readDone remains false, and OnCancel skips the protocol checks.
    if (!m_portOpen) {
        // A project transfer never waits for a person: the section fails at once.
        if (InProjectTransfer()) AbandonProjectTransfer();
        return TRUE;
    }
    // Assume a single core until ReadControllerKind has looked at the identity record.
    m_dualCore = false;
    // These two settings need firmware 2.721 or later. The group has two buttons with consecutive
    // ids, and both are disabled.
    if (g_firmwareVersion < 2.721f)
        for (int id : {int(IDC_SYS_MB_MASTER_COIL), IDC_SYS_MB_MASTER_COIL + 1})
            Enable(id, false);
    // Covers the F5 pair and the F15 pair in a single run of ids, up to the second F15 button. A
    // control given an id inside that run would be disabled along with them on firmware below
    // 2.75.
    if (g_firmwareVersion < 2.75f)
        for (int id = IDC_SYS_MB_SLAVE_F5; id <= IDC_SYS_MB_SLAVE_F15 + 1; ++id)
            Enable(id, false);
    OnRead();
    // Started only after the first read, so the transfer's first tick finds the fields filled when
    // that read succeeded.
    if (InProjectTransfer()) StartTimer(kTransferTickMs);
    return TRUE;
}

// The transfer runs from the timer rather than from OnInitDialog, so the dialog is fully set up
// before the section work begins. A tick that TakeTransferTick does not accept is ignored.
void CCom1Com2::OnTimer(UINT_PTR idEvent) {
    if (idEvent == 1 && TakeTransferTick()) RunProjectTransfer();
}

void CCom1Com2::OnCancel() {
    // Fields never read hold no protocol to check (and would fail their ranges).
    if (m_readDone) {
        // The checks may show a message, but their outcome does not keep the dialog open.
        CheckCom1Protocol();
        CheckCom2Protocol();
    }
    if (m_portOpen) ClosePort();
    // Cleared after closing, so a second pass through here does not close the port again.
    m_portOpen = false;
    EndDialog(IDCANCEL);
}

// An id without a control in the dialog is ignored, which lets callers loop over id ranges.
void CCom1Com2::Enable(int id, bool enable) {
    if (CWnd* control = GetDlgItem(id)) control->EnableWindow(enable);
}

// The COM3 button is left alone unless com3 is set, because its normal state depends on the
// controller kind. A write disables it through this flag and later restores it from m_dualCore;
// enabling it here in general would offer it on single-core controllers.
void CCom1Com2::EnableOperationButtons(bool enable, bool com3) {
    for (int id : kOperationButtons)
        Enable(id, enable);
    if (com3) Enable(IDC_SYS_COM3_DUAL, enable);
}

// Counts as read only when the exchange returned 0 and the reply holds 16 data bytes. A short
// reply is a failure, so callers can decode the whole block without checking lengths.
bool CCom1Com2::ReadBlock(int address, std::string& reply) {
    return SendAndWait(EepromReadFrame(address), reply) == 0 && ReplyHasBytes(reply, 16);
}

// Finds the controller kind and switches the controls that depend on it. A failure is reported and
// noted but does not make the surrounding read incomplete, since OnRead gets no result from here.
void CCom1Com2::ReadControllerKind() {
    std::string reply;
    int flag = 0;
    const bool read = SendAndWait(TableReadFrame(kTableIdentity, 0, 0), reply) == 0;
    if (!read) {
        Tell(kBlockReadFailure);
        NoteProblem("the identity record was not read");
    }
    // After a failed read the kind is 0, which matches none of the constants: the model label, the
    // RS485 box and the dual-core controls are then disabled.
    m_controllerKind = read ? GetControllerKind(reply, flag) : 0;
    const int kind = m_controllerKind;
    // The RS485 box and the model label stay usable on two kinds, kKindEco and kKindTqsf; the
    // first also gets its own label text. On other kinds both are disabled.
    if (kind == kKindEco)
        SetDlgItemText(IDC_SYS_MODEL_LABEL, "TQ8-ECO");
    else if (kind != kKindTqsf) {
        Enable(IDC_SYS_MODEL_LABEL, false);
        Enable(IDC_SYS_RS485_COM1, false);
    }
    if (kind == kKindVav) Enable(IDC_SYS_MP_BUS, true);
    if (kind == kKindRz1 || kind == kKindRz2) {
        Enable(IDC_SYS_COM3_RZ, true);
        Enable(IDC_SYS_RZ, true);
    }
    // Kept in a member because WriteSystemParameters needs it to put the COM3 button back into the
    // right state.
    m_dualCore = kind == kKindDualCore;
    Enable(IDC_SYS_COM3_DUAL, m_dualCore);
    Enable(IDC_SYS_PLC2, m_dualCore);
}

// Reads the blocks in the order of SystemReadBlocks and shows partial results on the way. It
// returns true only when no EEPROM block failed, which is what SaveSystemIni relies on.
bool CCom1Com2::OnRead() {
    BeginWaitCursor();
    std::string reply;
    // The first block also tests the connection. If it fails, the function returns before anything
    // was cleared or disabled, so the fields and the bytes of an earlier read survive.
    if (!ReadBlock(0, reply)) {
        Tell(Tr6(kTextReadDevice));
        NoteProblem("the system parameters were not read");
        EndWaitCursor();
        return false;
    }
    EnableOperationButtons(false);
    m_readDone = true;
    // Emptied before the new bytes arrive, so a save cannot mix bytes of two reads.
    m_readBytes.clear();
    // The raw bytes are kept as well as the decoded fields: m_readBytes supplies the file record,
    // m_fields the dialog.
    KeepSystemBlock(0, DataBytes(reply), m_readBytes);
    DecodeSystemBlock(0, DataBytes(reply), m_fields);
    bool complete = true;
    for (const SystemReadBlock& block : SystemReadBlocks()) {
        if (block.pauseMs) Sleep(block.pauseMs);
        // A negative address is no block but a marker for the point in the sequence where the
        // identity record is read.
        if (block.address < 0) {
            ReadControllerKind();
            continue;
        }
        if (!ReadBlock(block.address, reply)) {
            // Its fields keep what they held: nothing of a failed reply is decoded.
            Tell(kBlockReadFailure);
            NoteProblem(Format("EEPROM block %d was not read", block.address));
            // The remaining blocks are still read, so the dialog shows as much as possible, but
            // the result is false and a save is given up.
            complete = false;
            continue;
        }
        KeepSystemBlock(block.address, DataBytes(reply), m_readBytes);
        DecodeSystemBlock(block.address, DataBytes(reply), m_fields);
        // Block 91 tells whether USB debugging is loaded in the controller; without it the whole
        // radio group is disabled.
        if (block.address == 91)
            for (int i = 0; i < static_cast<int>(kUsbDebugCodes.size()); ++i)
                Enable(IDC_SYS_USB_DEBUG + i, m_fields.usbDebugLoaded != 0);
        // Shows what has been decoded so far while the later blocks are still being read. The
        // controls have to be filled first, because UpdateAddressControls reads the DIP boxes and
        // the addresses from them.
        if (block.address == 86) {
            UpdateData(FALSE);
            ShowStatusLabel();
            UpdateAddressControls();
        }
        // Gives the buttons back before the remaining blocks are in. If this block fails, the loop
        // skips this step and the call after the loop enables them.
        if (block.address == 9586) {
            UpdateData(FALSE);
            EnableOperationButtons(true);
        }
    }
    UpdateData(FALSE);
    EnableOperationButtons(true);
    WarnRelayTime();
    EndWaitCursor();
    // Runs after the last UpdateData(FALSE), so it works on the final contents of the controls.
    UpdateAddressControls();
    return complete;
}

// Counts a failed frame instead of stopping, so one refused byte does not prevent the rest from
// being sent. WriteSystemParameters evaluates the count at its end and ignores the single results.
bool CCom1Com2::SendChecked(const std::string& frame) {
    std::string reply;
    if (SendAndWait(frame, reply) == 0) return true;
    ++m_refusedWrites;
    return false;
}

// With takeFields the values come from the controls and pass the range and protocol checks.
// Without it m_fields is written as it stands, which the restore uses for values the controls
// would refuse. Returns true when no write was refused.
bool CCom1Com2::WriteSystemParameters(bool takeFields) {
    // Checked before anything is sent, so an out-of-range entry leaves the controller unchanged.
    if (takeFields && !UpdateData(TRUE)) {
        NoteProblem("the fields refused a value: nothing was written");
        return false;
    }
    BeginWaitCursor();
    // Runs before the bytes are built from m_fields, so an unsuitable protocol is dealt with
    // before it could be sent.
    if (takeFields) {
        CheckCom1Protocol();
        CheckCom2Protocol();
    }
    EnableOperationButtons(false, true);
    // The counter belongs to one write; without the reset, failures of an earlier attempt would
    // make this one fail too.
    m_refusedWrites = 0;
    for (const auto& [address, value] : SystemByteWrites(m_fields)) {
        SendChecked(EepromWriteFrame(address, value));
        Sleep(kWritePauseMs);
    }
    // The identifier that this firmware version can hold. When it differs from the entered one,
    // the user is told and the field takes the value actually sent.
    const unsigned id = BacnetIdForFirmware(m_fields.bacnetId, g_firmwareVersion);
    if (id != m_fields.bacnetId) {
        Tell(kBacnetIdLimit);
        m_fields.bacnetId = id;
    }
    for (const std::string& frame : BacnetIdFrames(id))
        SendChecked(frame);
    Sleep(kWritePauseMs);
    // A count that does not come back unchanged from the byte conversion becomes 256, and the
    // control is redrawn so that it shows what the frame below is built from.
    if (OfflineMinutesByte(m_fields.offlineMinutes) != m_fields.offlineMinutes) {
        m_fields.offlineMinutes = 256;
        UpdateData(FALSE);
    }
    SendChecked(OfflineFrame(m_fields.offlineMinutes, m_fields.offlineResFlt));
    Sleep(kWritePauseMs);
    ShowStatusLabel();
    EnableOperationButtons(true);
    // The call above re-enables the ordinary buttons only. COM3 was disabled for the write and
    // comes back just for a dual-core controller.
    Enable(IDC_SYS_COM3_DUAL, m_dualCore);
    WarnRelayTime();
    EndWaitCursor();
    UpdateAddressControls();
    if (m_refusedWrites == 0) return true;
    NoteProblem(Format("%d writes were refused", m_refusedWrites));
    // During a project transfer the noted problem is the only report, because a message box would
    // wait for an answer.
    if (!InProjectTransfer()) Tell(Tr6(kTextWriteDevice));
    return false;
}

void CCom1Com2::SaveSystemIni() {
    // The save writes nothing to the controller: it reads it, all blocks.
    RunSectionSave([this](int) -> std::optional<SectionBytes> {
        // An incomplete read yields no record, so bytes missing from the controller's answer do
        // not end up in the file.
        if (!OnRead()) return std::nullopt;
        // Built from the raw bytes, not from m_fields, so the file gets what the controller sent
        // rather than what may since have been edited in the dialog.
        return SystemIniRecord(m_readBytes);
    });
}

// The lambda uses the first record alone, so it needs at least one. The order is fields, controls,
// write, then read.
void CCom1Com2::RestoreSystemIni() {
    RunSectionRestore(kRestoreTag, [this](const std::vector<RecordFromLines>& records) {
        SetSystemIniFields(records.front().bytes, m_fields);
        // Must come before the write: when the values are within limits, WriteSystemParameters
        // reads the controls back, and stale ones would overwrite the restored values.
        UpdateData(FALSE);
        // A value beyond the fields' limits is one the controller held when it was
        // saved: written as it stands, past the fields and their protocol checks.
        WriteSystemParameters(SystemIniWithinLimits(m_fields));
        // Reads the controller again, so the dialog ends up showing what it holds after the
        // restore, including any byte whose write was refused.
        OnRead();
    });
}

// Compares the chosen list position with what the controller can do. Position 5 is refused
// outright; 3, 4 and 6 need their protocol loaded, and 7 needs firmware 2.70. If a field is out of
// range the check is skipped, because m_fields would not match the controls.
void CCom1Com2::CheckCom1Protocol() {
    if (!UpdateData(TRUE)) return;
    SystemParameters& p = m_fields;
    const Texts6* refusal = nullptr;
    if (p.com1Protocol == 5)
        refusal = &kCom1NotSupported;
    else if (p.com1Protocol == 3 && !p.loaded[kLoadedModbusSlave])
        refusal = &kModbusSlaveNotLoaded;
    else if (p.com1Protocol == 4 && !p.loaded[kLoadedBacnet])
        refusal = &kBacnetNotLoaded;
    else if (p.com1Protocol == 6 && !p.loaded[kLoadedModbusMaster])
        refusal = &kModbusMasterNotLoaded;
    else if (p.com1Protocol == 7 && g_firmwareVersion < 2.70f)
        refusal = &kVersion270;
    // Called even when nothing is wrong; refusal is then null and stands for an accepted choice.
    RefuseProtocol(*this, p.com1Protocol, refusal, Tell);
    // Tested after RefuseProtocol, on the value it leaves behind. The matching test is not made in
    // CheckCom2Protocol, so the notice comes from the COM1 check alone.
    if (!InProjectTransfer() && p.com1Protocol == 6 && p.com2Protocol == 5) Tell(Tr6(kDualMaster));
}

// COM2 has its own rules: 4 and 6 are refused, 3 is accepted on the two RZ kinds only, 0 needs the
// ASCII terminal loaded and 7 needs firmware 2.70. It depends on m_controllerKind, which
// ReadControllerKind sets during a read.
void CCom1Com2::CheckCom2Protocol() {
    if (!UpdateData(TRUE)) return;
    SystemParameters& p = m_fields;
    const bool rz = m_controllerKind == kKindRz1 || m_controllerKind == kKindRz2;
    const Texts6* refusal = nullptr;
    if ((p.com2Protocol == 3 && !rz) || p.com2Protocol == 4 || p.com2Protocol == 6)
        refusal = &kCom2NotSupported;
    else if (p.com2Protocol == 0 && !p.loaded[kLoadedAsciiCom2])
        refusal = &kAsciiNotLoaded;
    else if (p.com2Protocol == 7 && g_firmwareVersion < 2.70f)
        refusal = &kVersion270;
    RefuseProtocol(*this, p.com2Protocol, refusal, Tell);
}

// Ticking the box puts 0 in the address field, since the address then comes from the switches.
// Unticking leaves the 0 there and only makes the field editable again.
void CCom1Com2::OnCom1Dip() {
    const bool ticked = IsDlgButtonChecked(IDC_SYS_COM1_DIP) != 0;
    if (ticked) SetDlgItemText(IDC_SYS_COM1_ADDRESS, "0");
    UpdateAddressControls();
}

void CCom1Com2::OnCom2Dip() {
    const bool ticked = IsDlgButtonChecked(IDC_SYS_COM2_DIP) != 0;
    if (ticked) SetDlgItemText(IDC_SYS_COM2_ADDRESS, "0");
    UpdateAddressControls();
}

// Brings the address fields and the fail-safe group in line with the DIP boxes. It reads the
// controls directly, so after a change to m_fields UpdateData(FALSE) has to run first.
void CCom1Com2::UpdateAddressControls() {
    const bool dip1 = IsDlgButtonChecked(IDC_SYS_COM1_DIP) != 0;
    const bool dip2 = IsDlgButtonChecked(IDC_SYS_COM2_DIP) != 0;
    // The stored address is cleared along with the disabled field, so a later write from m_fields
    // cannot send an old address while the DIP box is ticked.
    if (dip1) m_fields.com1Address = 0;
    if (dip2) m_fields.com2Address = 0;
    Enable(IDC_SYS_COM1_ADDRESS, !dip1);
    Enable(IDC_SYS_COM2_ADDRESS, !dip2);
    // Takes the number as typed, without the range checks of UpdateData. Empty or non-numeric text
    // gives -1, which is no slave address.
    auto shownAddress = [this](int id) {
        const auto value = ScanInteger(GetDlgItemText(id));
        return value ? static_cast<int>(*value) : -1;
    };
    // One slave port is enough. COM1 at 101 and COM2 at 5 enables the fail-safe fields; 50 and 5
    // with both DIP boxes clear disables them.
    const bool slave = dip1 || dip2 || IsSlaveAddress(shownAddress(IDC_SYS_COM1_ADDRESS)) ||
                       IsSlaveAddress(shownAddress(IDC_SYS_COM2_ADDRESS));
    // Uses the ids from the first fail-safe output to the timeout field as one block, so a control
    // numbered in between is switched with them.
    for (int id = IDC_SYS_FAILSAFE_BO1; id <= IDC_SYS_SLAVE_TIMEOUT; ++id)
        Enable(id, slave);
}

// The label shows the first RES_BIT from m_fields, not the text being typed, so it changes only
// after a read or a write.
void CCom1Com2::ShowStatusLabel() {
    SetDlgItemText(IDC_SYS_STATUS_FIRST_LABEL, Format(Tr6(kStartResBit).c_str(), m_fields.statusFirstResBit));
}

void CCom1Com2::WarnRelayTime() {
    // A project transfer skips the warning, since nobody is there to close the message.
    if (InProjectTransfer()) return;
    if ((m_fields.pb1Override || m_fields.bi12Override) && m_fields.relayTime == 0) Tell(Tr6(kRelayTimeZero));
}
