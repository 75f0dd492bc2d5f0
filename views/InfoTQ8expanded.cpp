/*
 * Runs the expanded device information dialog: a status panel refreshed by a timer, and controls
 * that change the controller's options, start and stop its PLC and drive the factory test.
 * OnInitDialog opens the port, reads the option bytes into the members once and starts the timer;
 * from then on each tick asks for the status again, and a failed read ends the dialog. The
 * handlers write their values as soon as they are used and share the port with the tick, some of
 * them guarded by m_busy. With m_closeAfterRead set, the dialog only fetches the address and the
 * controller kind and ends.
 */
#include "views/InfoTQ8expanded.h"

#include <algorithm>
#include <vector>

#include "device/DeviceTexts.h"
#include "device/ExternalPrograms.h"
#include "device/FactoryTest.h"
#include "device/IdentityDecode.h"
#include "device/Passwords.h"
#include "device/PortReport.h"
#include "device/VersionID.h"
#include "link/CommPort.h"
#include "link/ControllerFacts.h"
#include "link/Frame.h"
#include "link/LinkState.h"
#include "link/SendAndWait.h"
#include "link/Status.h"
#include "link/Tables.h"
#include "platform/io/Console.h"
#include "platform/io/Encoding.h"
#include "platform/io/Paths.h"
#include "platform/io/ProcessExit.h"
#include "resources/celmora/MaintenanceTemplates.h"
#include "state/Identity.h"
#include "state/RunMode.h"
#include "state/Settings.h"
#include "views/InfoDialogs.h"

namespace {

// On a serial link the first tick comes after 500 ms and the following ones run at 1000 ms; over
// IP the period is 2000 ms from the start.
constexpr UINT kFirstPeriodMs = 500;
constexpr UINT kPeriodMs = 1000;
constexpr UINT kIpPeriodMs = 2000;
// Stall numbers are 1 to 256 on screen and are stored less one: RES_BIT-1 is kept as 0,
// RES_BIT-255 as 254, and 256, which means off, as 255, the erased value.
constexpr int kStallOff = 256;
constexpr int kGatewayStallArmed = 90;
// The value of an erased EEPROM byte, which the options read as a state of its own: PLC2 enabled,
// I2C lock off, inputs not inverted, PLC stall off, USB boxes ticked.
constexpr int kErased = 255;
constexpr int kGlitchLimit = 25;
constexpr int kFactoryLevel = 6;
constexpr int kWalkEnd = 10;
// Each version gates the reads or controls that need it. The 2.6 gate covers two things, the
// integration bytes in ReadOptions and page 3 of the port statistics in StatusTick.
constexpr float kIntegrationFirmware = 2.6f;
constexpr float kWebServerFirmware = 2.39f;
constexpr float kSerialFirmware = 2.67f;
constexpr float kInvertedInputsFirmware = 2.74f;
constexpr float kStallFirmware = 3.14f;
constexpr int kStatisticsPage3 = 3;

// The option boxes that are one EEPROM byte each, and whether a ticked box writes 0.
struct OptionBox {
    int id;
    int address;
    // With true, a tick writes 0 and an untick 255; with false it is the other way round.
    bool tickedIsZero;
};
// The constructor registers a handler for each row and OnOptionBox finds the address here, so a
// new row is enough to have a box written. Showing its stored state also takes a member, a line in
// DoDataExchange and a read in ReadOptions.
constexpr OptionBox kOptionBoxes[] = {
    {IDC_INFO_LOCK_I2C, kEepromI2cLock, true},
    {IDC_INFO_USB_FIRST, kEepromUsbFirst, false},
    {IDC_INFO_USB_FIRST + 1, kEepromUsbFirst + 1, false},
    {IDC_INFO_USB_FIRST + 2, kEepromUsbFirst + 2, false},
    {IDC_INFO_USB_FIRST + 3, kEepromUsbFirst + 3, false},
    {IDC_INFO_USB_STATUS, kEepromUsbStatus, false},
    {IDC_INFO_CSV_HEADERS, kEepromCsvHeaders, false},
};

// --- texts ---

const Texts6 kTitle = {W("Información ampliada del dispositivo"), "Expanded device information",
                       W("Informations étendues sur l'appareil"), W("Erweiterte Geräteinformationen"),
                       W("Informazioni estese sul dispositivo"),  "Uitgebreide apparaatinformatie"};
// Each text holds Spanish, English, French, German, Italian and Dutch in that order. The place
// alone tells the language, so a translation must not be left out or swapped. Entries with letters
// outside ASCII go through W().
const Texts6 kUsbGroup = {W("Almacenamiento USB en doble núcleo"), "USB storage in dual core",
                          W("Stockage USB en double cœur"),        W("USB-Speicherung im Doppelkern"),
                          "Memorizzazione USB in doppio core",     "USB-opslag in dubbele kern"};
const Texts6 kOutputGroup = {W("Integración de salidas binarias"),  "Binary outputs integration",
                             W("Intégration des sorties binaires"), W("Integration der Binärausgänge"),
                             "Integrazione uscite binarie",         "Integratie binaire uitgangen"};
const Texts6 kInputGroup = {W("Integración de entradas universales"),  "Universal inputs integration",
                            W("Intégration des entrées universelles"), W("Integration der Universaleingänge"),
                            "Integrazione ingressi universali",        "Integratie universele ingangen"};
const Texts6 kPlc2 = {W("PLC2 con doble núcleo habilitado"), "PLC2 with dual core enabled",
                      W("PLC2 avec double cœur activé"),     "PLC2 mit Doppelkern aktiviert",
                      "PLC2 con doppio core abilitato",      "PLC2 met dubbele kern ingeschakeld"};
const Texts6 kLockI2c = {W("Bloquear el PLC durante una excepción de colisión del bus I2C"),
                         "Lock PLC during I2C bus collision exception",
                         W("Bloquer le PLC lors d'une exception de collision du bus I2C"),
                         "SPS bei I2C-Buskollision sperren",
                         "Blocca il PLC durante un'eccezione di collisione del bus I2C",
                         "PLC blokkeren bij een I2C-busbotsing"};
const Texts6 kCsvHeaders = {"Incluir encabezados en archivos CSV",
                            "Include headers in CSV files",
                            W("Inclure les en-têtes dans les fichiers CSV"),
                            "Kopfzeilen in CSV-Dateien aufnehmen",
                            "Includi intestazioni nei file CSV",
                            "Kopteksten opnemen in CSV-bestanden"};
const Texts6 kRemote1to50 = {"Puntos remotos 1..50", "Remote points 1..50", "Points distants 1..50",
                             "Fernpunkte 1..50",     "Punti remoti 1..50",  "Externe punten 1..50"};
const Texts6 kRemote51 = {"Puntos remotos RMT-51..255",  "Remote points RMT-51..255",
                          "Points distants RMT-51..255", "Fernpunkte RMT-51..255",
                          "Punti remoti RMT-51..255",    "Externe punten RMT-51..255"};
const Texts6 kGraphics = {W("Gráficas 1..16"), "Graphics 1..16", "Graphiques 1..16",
                          "Grafiken 1..16",    "Grafici 1..16",  "Grafieken 1..16"};
const Texts6 kIoStatus = {"Estado de entradas / salidas binarias",  "Binary input / output status",
                          W("État des entrées / sorties binaires"), W("Status der Binärein- / -ausgänge"),
                          "Stato ingressi / uscite binari",         "Status binaire in- / uitgangen"};
const Texts6 kRemoteResFlt = {"Puntos remotos RES_FLT-41..255",  "Remote points RES_FLT-41..255",
                              "Points distants RES_FLT-41..255", "Fernpunkte RES_FLT-41..255",
                              "Punti remoti RES_FLT-41..255",    "Externe punten RES_FLT-41..255"};
const Texts6 kResetMax = {"Reset ms. max", "Reset ms. max",  W("RAZ ms. max"),
                          "Reset ms. max", "Azzera ms. max", "Reset ms. max"};
const Texts6 kStopPlc = {"Detener PLC", "Stop PLC",  W("Arrêter le PLC"),
                         "SPS stoppen", "Ferma PLC", "PLC stoppen"};
const Texts6 kStartPlc = {"Arrancar PLC", "Start PLC", W("Démarrer le PLC"),
                          "SPS starten",  "Avvia PLC", "PLC starten"};
const Texts6 kOperate = {"Operar salidas",       "Operate outputs", "Commander les sorties",
                         W("Ausgänge bedienen"), "Comanda uscite",  "Uitgangen bedienen"};
const Texts6 kChange = {"Cambiar", "Change", "Modifier", W("Ändern"), "Cambia", "Wijzigen"};
const Texts6 kSave = {"Guardar", "Save", "Enregistrer", "Speichern", "Salva", "Opslaan"};
const Texts6 kUpdateCheck = {W("Buscar actualizaciones en línea"),
                             "Check for updates on line",
                             W("Rechercher des mises à jour en ligne"),
                             "Online nach Updates suchen",
                             "Cerca aggiornamenti online",
                             "Online op updates controleren"};
const Texts6 kDownload = {"Descargar actualizaciones...",       "Download updates...",
                          W("Télécharger les mises à jour..."), "Updates herunterladen...",
                          "Scarica aggiornamenti...",           "Updates downloaden..."};

const Texts6 kConfirmStart = {"Confirme que desea arrancar el PLC.",
                              "Confirm that you want to start the PLC.",
                              W("Confirmez que vous voulez démarrer le PLC."),
                              W("Bestätigen Sie, dass Sie die SPS starten wollen."),
                              "Confermare l'avvio del PLC.",
                              "Bevestig dat u de PLC wilt starten."};
const Texts6 kReleaseOutputs = {W("¿Desea liberar las salidas que han sido bloqueadas?"),
                                "You want to release outputs that have been locked ?",
                                W("Voulez-vous libérer les sorties qui ont été bloquées ?"),
                                W("Wollen Sie die gesperrten Ausgänge freigeben?"),
                                "Si vogliono rilasciare le uscite bloccate?",
                                "Wilt u de vergrendelde uitgangen vrijgeven?"};
const Texts6 kStopWarning = {
    W("Atención:  \n\nDeshabilitar el PLC detendrá el proceso que corre en el control. ¿Está seguro de que "
      "desea continuar?"),
    "Attention:  \n\nDisabling the PLC will stop the process running in the control. Are you sure you want "
    "to "
    "continue?",
    W("Attention :  \n\nDésactiver le PLC arrêtera le processus qui tourne dans le contrôleur. Voulez-vous "
      "vraiment continuer ?"),
    W("Achtung:  \n\nDas Deaktivieren der SPS stoppt den Prozess, der in der Steuerung läuft. Wollen Sie "
      "wirklich fortfahren?"),
    W("Attenzione:  \n\nDisabilitare il PLC fermerà il processo in esecuzione nel controllore. Continuare?"),
    "Let op:  \n\nHet uitschakelen van de PLC stopt het proces dat in de regelaar draait. Weet u zeker dat u "
    "wilt "
    "doorgaan?"};
const Texts6 kStopNote = {
    W("Nota:    \n\nAntes de deshabilitar el PLC se recomienda poner las salidas en un estado definido, ya "
      "que el "
      "PLC que controla las salidas del proceso no correrá. \n\nSegún la aplicación puede forzarlas a: OFF / "
      "ON / "
      "o dejar el estado actual. Detener el PLC también detiene la lectura de los puntos remotos de COM1 y "
      "COM2, "
      "los horarios y el almacenamiento de gráficas."),
    "Note:    \n\nBefore disabling the PLC it is recommended to set the output to a specific state, as the "
    "PLC "
    "that controls the process outputs will not run. \n\nDepending on the application you can force them to: "
    "OFF / ON / or leave the current state. Stopping the PLC will also stop polling the remote points for "
    "COM1 "
    "and COM2, schedules and graphic storage.",
    W("Remarque :    \n\nAvant de désactiver le PLC, il est recommandé de mettre les sorties dans un état "
      "défini, "
      "car le PLC qui commande les sorties du processus ne tournera plus. \n\nSelon l'application, vous "
      "pouvez "
      "les forcer à : OFF / ON / ou laisser l'état actuel. L'arrêt du PLC arrête aussi la lecture des points "
      "distants de COM1 et COM2, les horaires et l'enregistrement des graphiques."),
    W("Hinweis:    \n\nVor dem Deaktivieren der SPS wird empfohlen, die Ausgänge in einen bestimmten Zustand "
      "zu "
      "setzen, da die SPS, die die Prozessausgänge steuert, nicht mehr läuft. \n\nJe nach Anwendung können "
      "Sie "
      "sie erzwingen: OFF / ON / oder den aktuellen Zustand belassen. Das Stoppen der SPS beendet auch das "
      "Abfragen der Fernpunkte an COM1 und COM2, die Zeitpläne und die Grafikspeicherung."),
    W("Nota:    \n\nPrima di disabilitare il PLC si consiglia di portare le uscite in uno stato definito, "
      "poiché "
      "il PLC che comanda le uscite del processo non sarà in esecuzione. \n\nA seconda dell'applicazione è "
      "possibile forzarle a: OFF / ON / o lasciare lo stato attuale. Fermare il PLC interrompe anche la "
      "lettura "
      "dei punti remoti di COM1 e COM2, gli orari e la memorizzazione dei grafici."),
    "Opmerking:    \n\nVoordat u de PLC uitschakelt, is het raadzaam de uitgangen in een bepaalde toestand "
    "te "
    "zetten, omdat de PLC die de procesuitgangen stuurt niet meer draait. \n\nAfhankelijk van de toepassing "
    "kunt "
    "u ze forceren naar: OFF / ON / of de huidige toestand laten. Het stoppen van de PLC stopt ook het "
    "uitlezen "
    "van de externe punten op COM1 en COM2, de schema's en de opslag van grafieken."};
const Texts6 kConfirmStop = {"Confirme que desea detener el PLC.",
                             "Confirm that you want to stop the PLC.",
                             W("Confirmez que vous voulez arrêter le PLC."),
                             W("Bestätigen Sie, dass Sie die SPS stoppen wollen."),
                             "Confermare l'arresto del PLC.",
                             "Bevestig dat u de PLC wilt stoppen."};
const Texts6 kInvertQuestion = {
    W("Si acepta los cambios, la lógica de las entradas binarias se invertirá inmediatamente.\n\n¿Está "
      "seguro de "
      "que desea continuar?"),
    "If you accept the changes, the logic for the binary inputs will be immediately reversed.\n\nAre you "
    "sure "
    "you want to proceed?",
    W("Si vous acceptez les modifications, la logique des entrées binaires sera immédiatement inversée.\n\n"
      "Voulez-vous vraiment continuer ?"),
    W("Wenn Sie die Änderungen annehmen, wird die Logik der Binäreingänge sofort umgekehrt.\n\nWollen Sie "
      "wirklich fortfahren?"),
    W("Se si accettano le modifiche, la logica degli ingressi binari verrà invertita immediatamente.\n\n"
      "Continuare?"),
    "Als u de wijzigingen aanvaardt, wordt de logica van de binaire ingangen onmiddellijk omgekeerd.\n\nWeet "
    "u "
    "zeker dat u wilt doorgaan?"};
const Texts6 kInverted = {
    W("La lógica de las entradas binarias ahora está invertida, el DIP-SW debe estar en ON y el común es "
      "0V."),
    "The logic for binary inputs is now inverted, DIP-SW must be in ON and the common terminal is 0V.",
    W("La logique des entrées binaires est maintenant inversée, le DIP-SW doit être sur ON et la borne "
      "commune "
      "est à 0V."),
    W("Die Logik der Binäreingänge ist jetzt invertiert, der DIP-SW muss auf ON stehen und die gemeinsame "
      "Klemme "
      "ist 0V."),
    W("La logica degli ingressi binari è ora invertita, il DIP-SW deve essere su ON e il comune è a 0V."),
    "De logica van de binaire ingangen is nu omgekeerd, de DIP-SW moet op ON staan en de gemeenschappelijke "
    "klem is 0V."};
const Texts6 kNormal = {
    W("La lógica de las entradas binarias es normal, el DIP-SW debe estar en OFF y el común es +12V."),
    "Logic for binary inputs is normal, DIP-SW must be in OFF and the common terminal is +12V.",
    W("La logique des entrées binaires est normale, le DIP-SW doit être sur OFF et la borne commune est à "
      "+12V."),
    W("Die Logik der Binäreingänge ist normal, der DIP-SW muss auf OFF stehen und die gemeinsame Klemme ist "
      "+12V."),
    W("La logica degli ingressi binari è normale, il DIP-SW deve essere su OFF e il comune è a +12V."),
    "De logica van de binaire ingangen is normaal, de DIP-SW moet op OFF staan en de gemeenschappelijke klem "
    "is "
    "+12V."};
constexpr const char* kDownloadAddress = "https://www.helvane.com/downloads";
// The messages from here on are shown in English whatever the language.
constexpr const char* kOkSaving = "Ok saving.";
constexpr const char* kErrorSaving = "Error saving.";
constexpr const char* kBusy = "System busy, please retry again.";
constexpr const char* kStallHelp =
    "Firmware v3.14 or higher is required to use this feature.\n\nSelect a RES_BIT to stall the PLC when its "
    "value is ONE.\n\nIt must be in the range 1..255, set it to 256 to disable this feature (automatically "
    "set at "
    "power on).\n\n";
constexpr const char* kFactoryEnded = "FACTORY TEST:\n\nFactory tests ended, insert new DUT";
// Shown one after the other when RunFactoryWalk reaches its end; the automated run shows
// kFactoryEnded instead.
constexpr const char* kWalkMessages[] = {
    "FACTORY TEST:\n\nCheck comm ports 1, 2 and optionally 3, then...",
    "FACTORY TEST:\n\nWrite serial number, then...",
    "FACTORY TEST:\n\nFactory tests ended if serial ports are OK and serial number has been written.",
};

// --- device access ---

std::optional<std::string> Read(const std::string& frame) {
    // Gives a reply only when the exchange succeeded and the text starts with A, so callers need
    // to check just for nullopt. The empty test comes before the look at the first character.
    std::string reply;
    if (SendAndWait(frame, reply) != 0 || reply.empty() || reply[0] != 'A') return std::nullopt;
    return reply;
}

// `count` EEPROM bytes from `address` (one read answers 16).
std::optional<std::vector<std::uint8_t>> ReadEeprom(int address, int count) {
    // There is no second read for longer data, so a count above the 16 bytes of one answer would
    // fail the length check. A short answer gives nullopt, not a partly filled vector.
    const std::optional<std::string> reply = Read(EepromReadFrame(address));
    if (!reply || !ReplyHasBytes(*reply, count)) return std::nullopt;
    std::vector<std::uint8_t> bytes;
    for (int i = 0; i < count; ++i)
        bytes.push_back(static_cast<std::uint8_t>(HexToByte(ReplyByteOffset(i), *reply)));
    return bytes;
}

// Success here means that SendAndWait returned 0; the reply text itself is dropped.
bool Write(const std::string& frame) {
    std::string reply;
    return SendAndWait(frame, reply) == 0;
}

bool WriteEeprom(int address, int value) {
    return Write(EepromWriteFrame(address, value));
}

// Sends several bytes in one frame, as the integration times and the serial number need, where
// WriteEeprom carries a single value.
bool WriteBlock(int address, std::span<const std::uint8_t> bytes) {
    return Write(ExtMemoryWriteFrame(kBankSystem, address, bytes));
}

// The three bytes together are one command: OnResetMaxima uses the first, OnStopPlc the second and
// OnStartPlc the third, with the other two at 0.
bool WriteIdentityCommand(std::uint8_t a, std::uint8_t b, std::uint8_t c) {
    const std::uint8_t data[3] = {a, b, c};
    return Write(TableWriteFrame(kTableIdentity, 0, 0, data));
}

// RES_BIT numbers start at 1 and the table index at 0, so RES_BIT-20 is written at index 19.
// Callers check the range first, since 0 would give index -1.
bool WriteResBit(int number, int value) {
    const std::uint8_t data = static_cast<std::uint8_t>(value);
    return Write(
        TableWriteFrame(kTableRam, kRamResBitGroups, number - 1, std::span<const std::uint8_t>(&data, 1)));
}

// Narrowing loses nothing for values that came through DoDataExchange, which holds both sets of
// edits to 0..255.
std::array<std::uint8_t, 8> Bytes8(const std::array<int, 8>& values) {
    std::array<std::uint8_t, 8> bytes{};
    for (std::size_t i = 0; i < 8; ++i)
        bytes[i] = static_cast<std::uint8_t>(values[i]);
    return bytes;
}

} // namespace

// Builds a field of fixed size: the text, then a zero if there is room, then spaces. Longer text
// is cut at kSerialNumberChars, so the write covers the whole field and nothing of an earlier,
// longer number remains.
std::array<std::uint8_t, kSerialNumberChars> SerialNumberBytes(const std::string& text) {
    std::array<std::uint8_t, kSerialNumberChars> bytes;
    bytes.fill(' ');
    const std::size_t length = std::min(text.size(), kSerialNumberChars);
    std::copy_n(text.begin(), length, bytes.begin());
    // The zero marks the end for SerialNumberText, which would otherwise return the padding spaces
    // too. A text that fills the field has no zero and ends with the field.
    if (length < kSerialNumberChars) bytes[length] = 0;
    return bytes;
}

// Reverses SerialNumberBytes and also copes with a field never written: reading stops at the first
// 255, so an erased field gives an empty text. Bytes from 128 to 254 become spaces.
std::string SerialNumberText(const std::uint8_t* bytes, std::size_t count) {
    std::string text;
    for (std::size_t i = 0; i < count && bytes[i] != kErased; ++i)
        text += bytes[i] > 127 ? ' ' : static_cast<char>(bytes[i]);
    // Cuts at the zero: the bytes 41 42 00 20 FF are first collected as AB, zero, space and then
    // returned as AB. Without a zero, find gives npos and the whole text is kept.
    return text.substr(0, text.find('\0'));
}

// The name goes out as two hex digits per character in a field of kUsbFileNameChars, filled up
// with 00, so the frame has the same length for any name. Characters beyond the field are dropped.
std::string UsbDeleteFrame(const std::string& name) {
    std::string frame = Format(">aa2E%02X", kTableGatewayUsbDelete);
    for (std::size_t i = 0; i < kUsbFileNameChars; ++i)
        frame += Format("%02X", i < name.size() ? static_cast<unsigned char>(name[i]) : 0u);
    return frame + "00cc\r";
}

CInfoTQ8expanded::CInfoTQ8expanded() : CDeviceDialog(IDD_INFO_TQ8_EXPANDED) {
    ON_BN_CLICKED(IDC_INFO_RESET_MAX, &CInfoTQ8expanded::OnResetMaxima);
    ON_BN_CLICKED(IDC_INFO_START_PLC, &CInfoTQ8expanded::OnStartPlc);
    ON_BN_CLICKED(IDC_INFO_STOP_PLC, &CInfoTQ8expanded::OnStopPlc);
    ON_BN_CLICKED(IDC_INFO_OPERATE, &CInfoTQ8expanded::OnOperate);
    ON_BN_CLICKED(IDC_INFO_PLC2, &CInfoTQ8expanded::OnPlc2);
    // One range of a single id per box, since the ids come from the table; OnOptionBox receives
    // the id and looks its row up again.
    for (const OptionBox& box : kOptionBoxes)
        ON_COMMAND_RANGE(static_cast<UINT>(box.id), static_cast<UINT>(box.id),
                         &CInfoTQ8expanded::OnOptionBox);
    ON_BN_CLICKED(IDC_INFO_GLITCH_CHANGE, &CInfoTQ8expanded::OnGlitchChange);
    ON_BN_CLICKED(IDC_INFO_OUTPUT_INTEG_SAVE, &CInfoTQ8expanded::OnSaveOutputIntegration);
    ON_BN_CLICKED(IDC_INFO_INPUT_INTEG_SAVE, &CInfoTQ8expanded::OnSaveInputIntegration);
    ON_CBN_SELCHANGE(IDC_INFO_INTEG_MODE, &CInfoTQ8expanded::OnIntegrationMode);
    ON_CBN_SELCHANGE(IDC_INFO_TQSF_BLOCK, &CInfoTQ8expanded::OnTqsfBlock);
    ON_BN_CLICKED(IDC_INFO_INVERTED_INPUTS, &CInfoTQ8expanded::OnInvertedInputs);
    ON_BN_CLICKED(IDC_INFO_STALL_WRITE, &CInfoTQ8expanded::OnStallWrite);
    ON_BN_CLICKED(IDC_INFO_STALL_SET, &CInfoTQ8expanded::OnStallSet);
    ON_BN_CLICKED(IDC_INFO_STALL_CLEAR, &CInfoTQ8expanded::OnStallClear);
    ON_BN_CLICKED(IDC_INFO_STALL_HELP, &CInfoTQ8expanded::OnStallHelp);
    ON_BN_CLICKED(IDC_INFO_AUTO_START, &CInfoTQ8expanded::OnAutoStart);
    ON_BN_CLICKED(IDC_INFO_SERIAL_WRITE, &CInfoTQ8expanded::OnSerialWrite);
    ON_BN_CLICKED(IDC_INFO_FACTORY_TEST, &CInfoTQ8expanded::OnFactoryTest);
    ON_BN_CLICKED(IDC_INFO_CLEAR_FT, &CInfoTQ8expanded::OnClearFactoryTest);
    ON_BN_CLICKED(IDC_INFO_UPDATE_CHECK, &CInfoTQ8expanded::OnUpdateCheck);
    ON_BN_CLICKED(IDC_INFO_USB_DELETE, &CInfoTQ8expanded::OnUsbDelete);
    ON_NOTIFY(NM_CLICK, IDC_INFO_DOWNLOAD_LINK, &CInfoTQ8expanded::OnDownloadLink);
}

// UpdateData moves all the fields at once, so a value out of range in one edit makes
// UpdateData(TRUE) fail for each handler that calls it, whichever button was pressed. Handlers
// that ask IsDlgButtonChecked do not depend on it.
void CInfoTQ8expanded::DoDataExchange(CDataExchange* pDX) {
    CDeviceDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_INFO_CORE_BAR, m_coreBar);
    DDX_Control(pDX, IDC_INFO_BAND_GAP_BAR, m_bandGapBar);
    DDX_Control(pDX, IDC_INFO_TQSF_BLOCK, m_tqsfCombo);
    DDX_Control(pDX, IDC_INFO_FACTORY_STEP, m_stepCombo);
    DDX_Control(pDX, IDC_INFO_INTEG_MODE, m_modeCombo);
    DDX_Check(pDX, IDC_INFO_PLC2, m_plc2);
    DDX_Check(pDX, IDC_INFO_LOCK_I2C, m_lockI2c);
    DDX_Text(pDX, IDC_INFO_GLITCH, m_glitchLock);
    DDV_MinMaxInt(pDX, m_glitchLock, 0, kGlitchLimit);
    for (int i = 0; i < 4; ++i)
        DDX_Check(pDX, IDC_INFO_USB_FIRST + i, m_usbStorage[static_cast<std::size_t>(i)]);
    DDX_Check(pDX, IDC_INFO_USB_STATUS, m_usbStatus);
    DDX_Check(pDX, IDC_INFO_CSV_HEADERS, m_csvHeaders);
    for (int i = 0; i < 8; ++i) {
        int& output = m_outputIntegration[static_cast<std::size_t>(i)];
        DDX_Text(pDX, IDC_INFO_OUTPUT_INTEG_FIRST + i, output);
        DDV_MinMaxInt(pDX, output, 0, 255);
    }
    for (int i = 0; i < 8; ++i) {
        int& input = m_inputIntegration[static_cast<std::size_t>(i)];
        DDX_Text(pDX, IDC_INFO_INPUT_INTEG_FIRST + i, input);
        DDV_MinMaxInt(pDX, input, 0, 255);
    }
    DDX_CBIndex(pDX, IDC_INFO_INTEG_MODE, m_integrationMode);
    DDX_Check(pDX, IDC_INFO_INVERTED_INPUTS, m_invertedInputs);
    // No range is set here, unlike the other number edits: OnStallWrite tests 1..256 itself and
    // answers a wrong number with the help text.
    DDX_Text(pDX, IDC_INFO_STALL_RES_BIT, m_stallResBit);
    DDX_Check(pDX, IDC_INFO_AUTO_START, m_autoStart);
    DDX_CBIndex(pDX, IDC_INFO_TQSF_BLOCK, m_tqsfBlock);
    DDX_CBIndex(pDX, IDC_INFO_FACTORY_STEP, m_factoryStepIndex);
    DDX_Text(pDX, IDC_INFO_SERIAL, m_serialNumber);
    DDV_MaxChars(pDX, m_serialNumber, static_cast<int>(kSerialNumberChars));
    DDX_Text(pDX, IDC_INFO_USB_FILE, m_usbFileName);
    DDV_MaxChars(pDX, m_usbFileName, static_cast<int>(kUsbFileNameChars));
    DDX_Check(pDX, IDC_INFO_AUTOMATED, m_automatedTest);
    DDX_Check(pDX, IDC_INFO_SERIAL_AUTO, m_serialAutoIncrement);
    DDX_Check(pDX, IDC_INFO_TEST_REPORT, m_testReport);
}

// --- opening ---

BOOL CInfoTQ8expanded::OnInitDialog() {
    auto fill = [this](int id, const std::vector<std::string>& items) {
        if (auto* combo = dynamic_cast<CComboBox*>(GetDlgItem(id)))
            for (const std::string& item : items)
                combo->AddString(item);
    };
    // The lists are filled before the base OnInitDialog, so that its first data exchange finds
    // items for the DDX_CBIndex lines to select.
    fill(IDC_INFO_FACTORY_STEP, FactoryStepItems());
    fill(IDC_INFO_TQSF_BLOCK, {"TQSF_AI", "TQSF_BI"});
    fill(IDC_INFO_INTEG_MODE, {"Integ.", "Min ON/OFF"});
    CDeviceDialog::OnInitDialog();
    if (g_commandLineMode) ShowWindow(SW_MINIMIZE);
    m_webServer = "0.0.0.0";
    m_readWebServer = true;
    SetTexts();
    if (!OpenPortOrReport()) {
        // With the port closed there are three ways out. A command line run reports status 100 and
        // ends the process with that code, a caller that only asks gets IDCANCEL, and otherwise
        // the window stays open with no option read and no timer started.
        if (g_commandLineMode) {
            ReportStatus("ComPortErr in infoTQexpanded", 100);
            ConsoleWrite("Press any key to continue\n");
            EndProcess(100);
        }
        if (m_closeAfterRead) EndDialog(IDCANCEL);
        return TRUE;
    }
    // Read at once, so that the window never shows.
    if (m_closeAfterRead) {
        // Set to 0 first, so that a failed ReadInformation does not leave the kind of an earlier
        // read behind. The result reaches the caller as IDOK or IDCANCEL, and the timer is never
        // started on this path.
        m_controllerKind = 0;
        EndDialog(ReadInformation() ? IDOK : IDCANCEL);
        return TRUE;
    }
    // The bars count hundredths of a volt, as VoltageBarPosition does: 2.39 to 2.61 V for the core
    // and 1.14 to 1.26 V for the band gap. A core at 2.50 V stands at 250, the middle.
    m_coreBar.SetRange32(239, 261);
    m_bandGapBar.SetRange32(114, 126);
    ReadOptions();
    if (g_firmwareVersion < kStallFirmware)
        for (int id :
             {IDC_INFO_STALL_RES_BIT, IDC_INFO_STALL_WRITE, IDC_INFO_STALL_CLEAR, IDC_INFO_STALL_SET})
            GetDlgItem(id)->EnableWindow(FALSE);
    // The choice lives in a global that OnAutoStart updates, so it is still there when the dialog
    // is opened again.
    m_autoStart = g_autoStartOnDebugClear;
    m_releaseOnStart = true;
    // ReadOptions changes mostly members, so the controls show the stored options only after this.
    // It must follow the assignment of m_autoStart as well.
    UpdateData(FALSE);
    GetDlgItem(IDC_INFO_PLC2)->EnableWindow(g_dualCoreActive != 0);
    GetDlgItem(IDC_INFO_CLEAR_FT)->EnableWindow(FALSE);
    StartTimer(g_useIp ? kIpPeriodMs : kFirstPeriodMs);
    // Writing the serial number belongs to the factory test: the button works at once if that mode
    // is already on, and otherwise OnFactoryTest enables it after the password.
    GetDlgItem(IDC_INFO_SERIAL_WRITE)->EnableWindow(g_factoryTestMode == 1);
    return TRUE;
}

// Each control id is paired with its text in the current language. The four boxes from
// IDC_INFO_USB_FIRST must keep this order, since box i is stored in the EEPROM byte
// kEepromUsbFirst + i.
void CInfoTQ8expanded::SetTexts() {
    SetCaptions(kTitle, {{IDC_INFO_USB_GROUP, &kUsbGroup},     {IDC_INFO_OUTPUT_GROUP, &kOutputGroup},
                         {IDC_INFO_INPUT_GROUP, &kInputGroup}, {IDC_INFO_PLC2, &kPlc2},
                         {IDC_INFO_LOCK_I2C, &kLockI2c},       {IDC_INFO_CSV_HEADERS, &kCsvHeaders},
                         {IDC_INFO_USB_FIRST, &kGraphics},     {IDC_INFO_USB_FIRST + 1, &kRemote1to50},
                         {IDC_INFO_USB_FIRST + 2, &kRemote51}, {IDC_INFO_USB_FIRST + 3, &kRemoteResFlt},
                         {IDC_INFO_USB_STATUS, &kIoStatus},    {IDCANCEL, &kCaptionExit},
                         {IDC_INFO_RESET_MAX, &kResetMax},     {IDC_INFO_STOP_PLC, &kStopPlc},
                         {IDC_INFO_START_PLC, &kStartPlc},     {IDC_INFO_OPERATE, &kOperate},
                         {IDC_INFO_GLITCH_CHANGE, &kChange},   {IDC_INFO_OUTPUT_INTEG_SAVE, &kSave},
                         {IDC_INFO_INPUT_INTEG_SAVE, &kSave},  {IDC_INFO_UPDATE_CHECK, &kUpdateCheck},
                         {IDC_INFO_DOWNLOAD_LINK, &kDownload}});
}

// The option bytes, each by its firmware; a read that fails leaves its control as it was.
void CInfoTQ8expanded::ReadOptions() {
    const float fw = g_firmwareVersion;
    // PLC2 is read as the byte at offset 13 of its block but written through kEepromPlc2, so the
    // two constants have to name the same byte.
    if (auto b = ReadEeprom(kEepromPlc2Block, 14)) m_plc2 = (*b)[13] == kErased;
    if (auto b = ReadEeprom(kEepromI2cLock, 1)) m_lockI2c = (*b)[0] != kErased;
    // An erased byte, 255, becomes 25. Left as it is, it would break the range in DoDataExchange
    // and make UpdateData(TRUE) fail until the user corrected the edit.
    if (auto b = ReadEeprom(kEepromGlitchLock, 1)) m_glitchLock = std::min<int>((*b)[0], kGlitchLimit);
    if (auto b = ReadEeprom(kEepromUsbFirst, 4))
        for (std::size_t i = 0; i < 4; ++i)
            m_usbStorage[i] = (*b)[i] != 0;
    // Two bytes in one read: the second is taken for the CSV headers box, which OnOptionBox writes
    // at kEepromCsvHeaders, so that address must follow kEepromUsbStatus directly.
    if (auto b = ReadEeprom(kEepromUsbStatus, 2)) {
        m_usbStatus = (*b)[0] != 0;
        m_csvHeaders = (*b)[1] != 0;
    }
    if (fw >= kIntegrationFirmware) {
        if (auto b = ReadEeprom(kEepromOutputIntegration, 8))
            std::copy(b->begin(), b->end(), m_outputIntegration.begin());
        if (auto b = ReadEeprom(kEepromInputIntegration, 8))
            std::copy(b->begin(), b->end(), m_inputIntegration.begin());
        // Any stored value other than 0, the erased 255 included, selects the second item, as the
        // list has only indexes 0 and 1.
        if (auto b = ReadEeprom(kEepromIntegrationMode, 1)) m_integrationMode = (*b)[0] == 0 ? 0 : 1;
    }
    if (fw >= kSerialFirmware) {
        if (auto b = ReadEeprom(kEepromSerialNumber, static_cast<int>(kSerialNumberChars)))
            m_serialNumber = SerialNumberText(b->data(), b->size());
    } else {
        m_serialNumber = "Ver < 2.67";
    }
    if (fw >= kInvertedInputsFirmware) {
        // Only 1 means inverted, so an erased byte shows the normal logic.
        if (auto b = ReadEeprom(kEepromInvertedInputs, 1)) m_invertedInputs = (*b)[0] == 1;
    } else {
        m_invertedInputs = 0;
        GetDlgItem(IDC_INFO_INVERTED_INPUTS)->EnableWindow(FALSE);
    }
    // The byte holds the number less one: 19 shows RES_BIT-20 and 255 shows 256, stall off.
    // m_activeStallResBit remembers the number the controller holds, while m_stallResBit follows
    // the edit.
    if (auto b = ReadEeprom(kEepromStallResBit, 1)) m_stallResBit = m_activeStallResBit = (*b)[0] + 1;
}

// --- status tick ---

void CInfoTQ8expanded::OnTimer(UINT_PTR idEvent) {
    // m_busy is up while a tick or a guarded handler uses the port. Messages can be dispatched
    // during a wait, so a second tick could otherwise start inside the first.
    if (idEvent != 1 || m_busy) return;
    // A tick inside another dialog's transaction (an IP wait dispatches messages)
    // would only get the busy answer and close the panel: it waits for the next.
    if (g_reentryLock) return;
    m_busy = true;
    if (!StatusTick()) {
        // The rearm below is skipped on this path; CloseAfterFailedRead lowers m_busy itself.
        CloseAfterFailedRead();
        return;
    }
    RearmTimer(g_useIp ? kIpPeriodMs : kPeriodMs);
    m_busy = false;
}

// Reads what the panel shows, then fills the controls. False means a reply was missing or too
// short, upon which OnTimer closes the port and the dialog; no default values are shown in place
// of a failed read.
bool CInfoTQ8expanded::StatusTick() {
    const float fw = g_firmwareVersion;
    const int show = g_gtw7Standalone ? SW_SHOW : SW_HIDE;
    GetDlgItem(IDC_INFO_USB_DELETE)->ShowWindow(show);
    GetDlgItem(IDC_INFO_USB_FILE)->ShowWindow(show);
    PumpMessage();
    // The message just pumped may have ended the dialog. Returning true stops the tick before it
    // uses the port, and keeps OnTimer from treating this as a failed read.
    if (IsEnded()) return true;

    if (m_readWebServer && fw >= kWebServerFirmware) {
        const auto reply = Read(TableReadFrame(kTableWebServerIp, 0, 0));
        const auto text = reply ? DecodeWebServerAddress(*reply) : std::nullopt;
        if (!text) return false;
        m_webServer = *text;
    }
    m_readWebServer = false;
    // This page must be in m_page3 before the panel text is built. On firmware below 2.6 it is not
    // read and the panel shows what the member already holds.
    if (fw >= kIntegrationFirmware) {
        const auto reply = Read(TableReadFrame(kTablePortStats, kStatisticsPage3, 0));
        const auto page = reply ? DecodeStatisticsPage3(*reply, fw) : std::nullopt;
        if (!page) return false;
        m_page3 = *page;
    }
    const auto status = Read(TableReadFrame(kTableIdentity, 0, 0));
    const auto record = status ? DecodeStatusRecord(*status, fw) : std::nullopt;
    if (!record) return false;

    int tq30l = 0;
    // The kind comes from the raw status reply, not from the decoded record, and tq30l is filled
    // by the same call. SaveInputIntegration later uses m_controllerKind to choose the address.
    m_controllerKind = GetControllerKind(*status, tq30l);
    GetDlgItem(IDC_INFO_TQSF_BLOCK)->ShowWindow(m_controllerKind == kTqsfKind ? SW_SHOW : SW_HIDE);
    m_coreBar.SetPos(VoltageBarPosition(record->coreVolts));
    m_bandGapBar.SetPos(VoltageBarPosition(record->bandGapVolts));
    StatusPanel panel;
    // Only the kind used for the model name is replaced, by the gateway's own or by 0 when it is
    // beyond the known ones; m_controllerKind keeps what the controller reported.
    panel.kind = g_gtw7Standalone ? kGatewayModelKind : m_controllerKind;
    if (panel.kind >= kUnknownModelKind) panel.kind = 0;
    panel.tq30lMark = tq30l != 0;
    panel.identityText = g_identityText;
    panel.record = *record;
    panel.page3 = m_page3;
    panel.webServer = m_webServer;
    panel.tickCount = g_infoTickCount;
    SetDlgItemText(IDC_INFO_PANEL, StatusPanelText(panel));
    // Raised after the text is built, so that the next tick has the other parity and a stopped PLC
    // blinks between NO and ***.
    ++g_infoTickCount;

    const bool running = record->plcRun == '1';
    // The two buttons exclude each other and follow the flag the controller sent, not the last
    // button pressed, so a start or stop shows up here with a later tick.
    GetDlgItem(IDC_INFO_STOP_PLC)->EnableWindow(running);
    GetDlgItem(IDC_INFO_START_PLC)->EnableWindow(!running);

    if (fw >= kIntegrationFirmware) {
        // The same page is read a second time, so the exceptions text is newer than the panel just
        // shown, and m_page3 keeps this later copy.
        const auto reply = Read(TableReadFrame(kTablePortStats, kStatisticsPage3, 0));
        const auto page = reply ? DecodeStatisticsPage3(*reply, fw) : std::nullopt;
        if (!page) return false;
        m_page3 = *page;
        SetDlgItemText(IDC_INFO_EXCEPTIONS, ExceptionsText(m_page3));
    }
    return true;
}

// The web server's address and the controller kind, for a caller that only asks.
bool CInfoTQ8expanded::ReadInformation() {
    if (g_firmwareVersion >= kWebServerFirmware) {
        const auto reply = Read(TableReadFrame(kTableWebServerIp, 0, 0));
        const auto text = reply ? DecodeWebServerAddress(*reply) : std::nullopt;
        if (!text) return false;
        m_webServer = *text;
    }
    const auto status = Read(TableReadFrame(kTableIdentity, 0, 0));
    // The status record is not decoded here, since GetControllerKind takes the raw reply.
    if (!status) return false;
    int tq30l = 0;
    m_controllerKind = GetControllerKind(*status, tq30l);
    return true;
}

std::string CInfoTQ8expanded::ModelName() const {
    return ControllerModelName(m_controllerKind);
}

// A status read failed: the dialog ends, closing the serial port.
void CInfoTQ8expanded::CloseAfterFailedRead() {
    m_busy = false;
    ClosePort();
    EndDialog(IDCANCEL);
}

// --- PLC ---

void CInfoTQ8expanded::OnResetMaxima() {
    WriteIdentityCommand(0x01, 0x00, 0x00);
}

void CInfoTQ8expanded::OnStartPlc() {
    // The command goes out only after a yes. The question about locked outputs comes after the
    // start, so answering no to it leaves the PLC started and just skips the output panel.
    if (!AskYesNo(Tr6(kConfirmStart))) return;
    WriteIdentityCommand(0x00, 0x00, kIdentityRun);
    // OnStallClear lowers this flag before it calls here, so that clearing a stall does not bring
    // up the question about outputs. The last line raises it again for the next ordinary start.
    if (m_releaseOnStart) {
        if (!AskYesNo(Tr6(kReleaseOutputs))) return;
        RunOperatePanel();
    }
    m_releaseOnStart = true;
}

void CInfoTQ8expanded::OnStopPlc() {
    // Two questions with a note between them, and a no to either returns before anything is sent.
    // The stop command must stay last, behind the output panel.
    if (!AskYesNo(Tr6(kStopWarning))) return;
    Tell(Tr6(kStopNote));
    if (!AskYesNo(Tr6(kConfirmStop))) return;
    RunOperatePanel(); // the user sets the outputs before the PLC stops
    WriteIdentityCommand(0x00, kIdentityStop, 0x00);
}

void CInfoTQ8expanded::OnOperate() {
    RunOperatePanel();
}

void CInfoTQ8expanded::OnPlc2() {
    // The box has already changed when its click arrives, so ticked is the state the user wants. A
    // no has to put the old state back by hand.
    const bool ticked = IsDlgButtonChecked(IDC_INFO_PLC2) != BST_UNCHECKED;
    if (!AskYesNo(
            "Attention:  \n\nEnabling or disabling the PLC2 of the dual core can affect the process running "
            "in the control, are you sure you want to continue?")) {
        CheckDlgButton(IDC_INFO_PLC2, ticked ? BST_UNCHECKED : BST_CHECKED);
        return;
    }
    // The enabled state is the erased value 255 and the disabled one 0, matching ReadOptions,
    // which ticks the box for 255 only.
    WriteEeprom(kEepromPlc2, ticked ? kErased : 0);
    m_plc2 = ticked;
    if (!ticked) Tell("Attention:  \n\nThe PLC2 is now disabled.");
}

// --- options ---

void CInfoTQ8expanded::OnOptionBox(UINT id) {
    for (const OptionBox& box : kOptionBoxes) {
        if (box.id != static_cast<int>(id)) continue;
        const bool ticked = IsDlgButtonChecked(box.id) != BST_UNCHECKED;
        // Worked through: the I2C lock has tickedIsZero true, so a tick gives 0 and an untick 255;
        // a USB box has false, so a tick gives 255 and an untick 0. Both fit the tests in
        // ReadOptions.
        const int value = ticked == box.tickedIsZero ? 0 : kErased;
        Tell(WriteEeprom(box.address, value) ? kOkSaving : kErrorSaving);
    }
}

void CInfoTQ8expanded::OnGlitchChange() {
    // The exchange also checks the 0..25 range, so a value outside it is not written.
    if (!UpdateData(TRUE)) return;
    WriteEeprom(kEepromGlitchLock, m_glitchLock);
}

void CInfoTQ8expanded::OnSaveOutputIntegration() {
    if (!UpdateData(TRUE)) return;
    const auto bytes = Bytes8(m_outputIntegration);
    Tell(WriteBlock(kEepromOutputIntegration, bytes) ? kOkSaving : kErrorSaving);
}

void CInfoTQ8expanded::OnIntegrationMode() {
    if (!UpdateData(TRUE)) return;
    Tell(WriteEeprom(kEepromIntegrationMode, m_integrationMode) ? kOkSaving : kErrorSaving);
}

void CInfoTQ8expanded::OnSaveInputIntegration() {
    if (!UpdateData(TRUE)) return;
    SaveInputIntegration(m_tqsfBlock);
}

// The eight input integrations into the block that the edits hold.
void CInfoTQ8expanded::SaveInputIntegration(int block) {
    // Only a TQSF controller has a second block. For other kinds the block is ignored, and the
    // values go to kEepromInputIntegration with the plain message.
    const bool tqsf = m_controllerKind == kTqsfKind;
    const int address = tqsf && block == 1 ? kEepromTqsfInputIntegration : kEepromInputIntegration;
    const auto bytes = Bytes8(m_inputIntegration);
    if (!WriteBlock(address, bytes)) {
        Tell(kErrorSaving);
    } else if (!tqsf) {
        Tell(kOkSaving);
    } else {
        Tell(block == 1 ? "Ok saving TQSF BI integration." : "Ok saving TQSF AI integration.");
    }
}

void CInfoTQ8expanded::OnTqsfBlock() {
    // The eight edits serve both blocks in turn. The exchange below puts the new choice into
    // m_tqsfBlock, so the block whose values are still in the edits has to be known from
    // m_shownTqsfBlock.
    const int previous = m_shownTqsfBlock;
    if (!UpdateData(TRUE)) return;
    // Saved before the other block is read: the read overwrites m_inputIntegration, and the times
    // typed for the previous block would be lost.
    SaveInputIntegration(previous);
    const int address = m_tqsfBlock == 1 ? kEepromTqsfInputIntegration : kEepromInputIntegration;
    m_shownTqsfBlock = m_tqsfBlock;
    if (auto b = ReadEeprom(address, 8)) std::copy(b->begin(), b->end(), m_inputIntegration.begin());
    // The exchange at the start took in all the edits, so this shows the new block without undoing
    // what the user typed in other fields.
    UpdateData(FALSE);
}

void CInfoTQ8expanded::OnInvertedInputs() {
    const bool inverted = IsDlgButtonChecked(IDC_INFO_INVERTED_INPUTS) != BST_UNCHECKED;
    if (!AskYesNo(Tr6(kInvertQuestion))) {
        // Each way out without a completed write, here and below, sets the box back, so that it
        // goes on showing the logic the controller has.
        CheckDlgButton(IDC_INFO_INVERTED_INPUTS, inverted ? BST_UNCHECKED : BST_CHECKED);
        return;
    }
    // The version dialog runs after the question and before the write, with 2.74 as the required
    // version; m_versionOk tells whether to go on.
    CVersionID gate;
    gate.m_requiredVersion = kInvertedInputsFirmware;
    gate.DoModal();
    if (!gate.m_versionOk) {
        CheckDlgButton(IDC_INFO_INVERTED_INPUTS, inverted ? BST_UNCHECKED : BST_CHECKED);
        return;
    }
    // Inverted is stored as 1 and normal as the erased 255, the pair that ReadOptions tells apart
    // by testing for 1.
    const std::uint8_t value = inverted ? 1 : kErased;
    if (!WriteBlock(kEepromInvertedInputs, std::span<const std::uint8_t>(&value, 1))) {
        CheckDlgButton(IDC_INFO_INVERTED_INPUTS, inverted ? BST_UNCHECKED : BST_CHECKED);
        Tell(kErrorSaving);
        return;
    }
    m_invertedInputs = inverted;
    Tell(Tr6(inverted ? kInverted : kNormal));
}

// --- PLC stall debug ---

void CInfoTQ8expanded::OnStallHelp() {
    Tell(kStallHelp);
}

void CInfoTQ8expanded::OnStallWrite() {
    if (!UpdateData(TRUE)) return;
    // 256 passes, because it is the number that turns the stall off.
    if (m_stallResBit < 1 || m_stallResBit > kStallOff) {
        OnStallHelp();
        return;
    }
    // On the gateway RES_BIT-1 is refused before anything is written; its numbers start at 2.
    if (g_gtw7Standalone && m_stallResBit == 1) {
        Tell("Added on v3.16.0:\n\nRES_BIT-1 is excluded from being used for PLC stop.\nUse RES_BIT-2 thru "
             "255 "
             "only.");
        return;
    }
    // A mode the controller did not take is not reported as set.
    if (!WriteEeprom(kEepromStallResBit, m_stallResBit - 1)) {
        Tell("Error setting PLC stop mode.");
        return;
    }
    if (m_stallResBit == kStallOff) {
        if (g_gtw7Standalone) WriteEeprom(kEepromGatewayStall, kErased);
        Tell("PLC stall debug is disabled, to enable select a RES_BIT in the range 1-255.");
        // m_activeStallResBit still names the bit armed before. If that was 20, this sets
        // RES_BIT-20 to 0, so that the PLC is not left held by a stall that has been turned off.
        OnStallClear();
        return;
    }
    if (g_gtw7Standalone) WriteEeprom(kEepromGatewayStall, kGatewayStallArmed);
    m_activeStallResBit = m_stallResBit;
    Tell(Format("RES_BIT-%d will stall the PLC when its value is = 1", m_stallResBit));
}

void CInfoTQ8expanded::OnStallSet() {
    // A tick or another guarded handler is using the port, so the user is asked to try again; the
    // request is not queued.
    if (m_busy) {
        Tell(kBusy);
        return;
    }
    if (m_stallResBit < 1 || m_stallResBit >= kStallOff) { // 256 names no RES_BIT
        OnStallHelp();
        return;
    }
    m_busy = true;
    const bool set = WriteResBit(m_stallResBit, 1);
    // Lowered before the message, so that ticks can go on while the message box is open.
    m_busy = false;
    Tell(set ? Format("RES_BIT-%d was set, PLC is now stalled.", m_stallResBit) : "Error setting RES_BIT");
}

void CInfoTQ8expanded::OnStallClear() {
    if (m_busy) {
        Tell(kBusy);
        return;
    }
    m_busy = true;
    // Clears the number the controller was given, not the one in the edit, which may have been
    // changed since without being written. With 256 there is no bit to clear, and that counts as
    // success.
    const bool cleared = m_activeStallResBit >= 1 && m_activeStallResBit < kStallOff
                             ? WriteResBit(m_activeStallResBit, 0)
                             : true; // stall debug off: no RES_BIT holds the PLC
    m_busy = false;
    if (!cleared) {
        Tell("Error setting RES_BIT");
        return;
    }
    if (IsDlgButtonChecked(IDC_INFO_AUTO_START) != BST_UNCHECKED) {
        // With the box ticked the start follows at once, but still with the confirmation in
        // OnStartPlc; the lowered flag only drops the question about outputs. m_busy is already
        // down here, since those dialogs may stay open for long.
        m_releaseOnStart = false;
        OnStartPlc();
    } else {
        m_releaseOnStart = true;
        Tell(Format("RES_BIT-%d was cleared, PLC can be started now if it is stalled.", m_stallResBit));
    }
}

void CInfoTQ8expanded::OnAutoStart() {
    // Kept in the global, from which OnInitDialog restores the box.
    g_autoStartOnDebugClear = IsDlgButtonChecked(IDC_INFO_AUTO_START) != BST_UNCHECKED ? 1 : 0;
}

// --- serial number ---

void CInfoTQ8expanded::OnSerialWrite() {
    if (!UpdateData(TRUE)) return;
    // The same version limit as in ReadOptions, which puts the text Ver < 2.67 into this edit;
    // without the test that text could be written as the number.
    if (g_firmwareVersion < kSerialFirmware) {
        Tell("Controller must have version 2.67 or higher to write serial number.");
        return;
    }
    const auto bytes = SerialNumberBytes(m_serialNumber);
    Tell(WriteBlock(kEepromSerialNumber, bytes) ? "Serial # write Ok." : "Error writing serial #.");
}

// --- factory test ---

void CInfoTQ8expanded::OnFactoryTest() {
    if (!UpdateData(TRUE)) return;
    // The password is asked once: the mode stays at 1 in a global, also after the dialog closes,
    // until OnClearFactoryTest sets it back. A wrong level leaves both mode and step as they were.
    if (g_factoryTestMode == 0) {
        CPassword login;
        login.DoModal();
        if (login.m_grantedLevel != kFactoryLevel) {
            Tell("Wrong password.");
            return; // no factory step runs without the factory level
        }
        g_factoryTestMode = 1;
        g_factoryTestStep = 1;
        GetDlgItem(IDC_INFO_CLEAR_FT)->EnableWindow(TRUE);
    }
    if (g_factoryTestMode != 1) return;
    GetDlgItem(IDC_INFO_SERIAL_WRITE)->EnableWindow(TRUE);
    if (m_automatedTest) {
        // The step is set before each dialog runs, as it tells the dialog what to do. The PLC
        // editor at steps 4 and 8 does its work by timer and closes itself, so this sequence needs
        // no choice from the list.
        g_factoryTestStep = 4;
        RunPlcEditor();
        g_factoryTestStep = 7;
        RunIoStatusMenu();
        g_factoryTestStep = 8;
        RunPlcEditor();
        Tell(kFactoryEnded);
        return;
    }
    if (!UpdateData(TRUE)) return;
    RunFactoryWalk();
}

// From the chosen step to the end: each index sets its step and runs its dialog.
void CInfoTQ8expanded::RunFactoryWalk() {
    struct WalkStep {
        int step; // 0 keeps the step as it is
        void (*run)();
    };
    static constexpr WalkStep kWalk[] = {
        {1, nullptr}, {2, nullptr}, {2, RunConfigurationMenu}, {4, RunPlcEditor}, {0, RunIoStatusMenu},
        {6, nullptr}, {7, nullptr}, {0, RunIoStatusMenu},      {8, RunPlcEditor}, {kWalkEnd, nullptr},
    };
    // Starts at the index chosen in the list, with no selection, -1, taken as 0. The start stops
    // at 8, the last row that runs a dialog, and the closing row is then reached from any start.
    for (std::size_t index = static_cast<std::size_t>(std::clamp(m_factoryStepIndex, 0, 8));
         index < std::size(kWalk); ++index) {
        // From index 3 the step becomes 4 and the PLC editor runs; index 4 keeps 4 for the I/O
        // status menu; 5 sets 6; 6 sets 7, which index 7 keeps for the same menu; 8 sets 8 for the
        // editor and the last row sets 10.
        if (kWalk[index].step != 0) g_factoryTestStep = kWalk[index].step;
        if (kWalk[index].run) kWalk[index].run();
    }
    for (const char* message : kWalkMessages)
        Tell(message);
    // Back to 0 only after the messages; during them the step is still 10, the end of the walk.
    g_factoryTestStep = 0;
}

void CInfoTQ8expanded::OnClearFactoryTest() {
    // With the mode at 0, the next OnFactoryTest asks for the password again.
    g_factoryTestMode = 0;
    GetDlgItem(IDC_INFO_CLEAR_FT)->EnableWindow(FALSE);
}

// --- update check and the gateway's USB memory ---

void CInfoTQ8expanded::OnUpdateCheck() {
    StartManualUpdateCheck();
}

void CInfoTQ8expanded::OnDownloadLink(NMHDR*, LRESULT* result) {
    StartBrowser(kDownloadAddress);
    *result = 0;
}

void CInfoTQ8expanded::OnUsbDelete() {
    if (m_busy) {
        Tell(kBusy);
        return;
    }
    // Raised before the exchange, which can open a message box about a wrong value and so let
    // timer messages in. Each way out has to lower it again, or the status ticks would stop.
    m_busy = true;
    if (!UpdateData(TRUE)) {
        m_busy = false;
        return;
    }
    std::string reply;
    // Stricter than Write: the exchange must succeed and the reply must also start with A before
    // the file is reported as deleted.
    const bool deleted = SendAndWait(UsbDeleteFrame(m_usbFileName), reply) == 0 && reply.starts_with("A");
    m_busy = false;
    Tell(deleted ? "File was deleted." : "Error deleting file.");
}

// --- Exit ---

void CInfoTQ8expanded::OnCancel() {
    // The test goes by the number now in the edit. If the exchange fails, the question is not
    // asked and the dialog just closes.
    if (UpdateData(TRUE) && m_stallResBit != kStallOff &&
        AskYesNo(
            "Debug mode for stopping PLC on a breakpoint is enabled, it is potentially dangerous to leave it "
            "on in a production controller.\n\nDo you want to disable it?")) {
        m_stallResBit = kStallOff;
        // OnStallWrite begins by reading the edits, so 256 has to be on screen first; otherwise
        // the old number would come back and be armed again. The call then stores 255 and clears
        // the bit that was active.
        UpdateData(FALSE);
        OnStallWrite();
    }
    EndDialog(IDCANCEL); // the serial port stays open for the next dialog
}
