/*
 * Runs a dialog that finds the BACnet MS/TP devices on COM1 of a GTW7 gateway, lists their objects
 * and reads or writes one present value. Each step feeds the next: the on-line map in m_online,
 * the device instances in m_instances, the names, then a point discovery file that is parsed into
 * m_list and written to the gateway as point records. Names, objects and present values go through
 * RunGatewayQuery, which starts a query in the gateway and polls for its end. The walks pump
 * window messages, so button handlers can run inside them; disabled controls, m_cancel and
 * g_mstpPointDiscoveryRunning keep those calls apart.
 */
#include "remote/BACnetMSTPonLineMACs.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "device/DeviceTexts.h"
#include "device/ReportWriter.h"
#include "device/VersionID.h"
#include "link/Frame.h"
#include "link/SendAndWait.h"
#include "link/Status.h"
#include "link/Tables.h"
#include "platform/io/Clock.h"
#include "platform/io/Encoding.h"
#include "platform/io/PacedWaits.h"
#include "platform/io/Paths.h"
#include "platform/io/TextFile.h"
#include "platform/ui/FileDialog.h"
#include "platform/ui/MessageLoop.h"
#include "remote/GatewayRecord.h"
#include "remote/IPclientRecords.h"
#include "remote/RemoteTexts.h"
#include "resources/celmora/MstpDiscoveryTemplates.h"
#include "state/Language.h"
#include "state/Project.h"

namespace {

// Handed to the CVersionID gate in OnInitDialog; if the gate does not pass, the timer that does
// the first refresh is not started.
constexpr float kRequiredFirmware = 3.1f;
constexpr UINT kFirstTickMs = 200;
constexpr UINT kIdleTickMs = 2000;
// Limits the text shown, not the text kept: ShowResult cuts from the end, while m_resultText stays
// whole for the export.
constexpr std::size_t kMostResultChars = 3000;
constexpr int kRepeatWaitMs = 1000;
constexpr int kNamePauseMs = 200;
constexpr int kQueryPauseMs = 100;
constexpr int kWriteNotReadyMs = 10;
// For a device object's present value, state 1 counts as an answer from this poll of an attempt
// on.
constexpr int kDeviceOnLinePolls = 57;
// 20 steps of kWaitStepMs (250 ms) make the 5 s wait after the first refresh.
constexpr int kInitialWaitSteps = 20;
constexpr int kWaitStepMs = 250;
constexpr int kObjectPauseMs = 50;
constexpr int kCancelPauseMs = 500;
constexpr int kRecordPauseMs = 20;
// 2^22 - 1, the top of BACnet's 22-bit instance number. The instance field accepts it, but the
// device lookup in ChoosePointDiscoveryTarget stops one below.
constexpr int kMostInstance = 4194303;
constexpr int kFullQueryReply = 27; // data bytes: the object count needs them all
constexpr int kRangeAddress = 10;
// 4 x 2^20 = 4,194,304 bytes, the limit given to ReadTextFile both when a discovery file is parsed
// and when it is cleaned.
constexpr std::uintmax_t kMostDiscoveryFileBytes =
    4u << 20; // EEPROM: COM1 first and last point - 1, low byte first
// One EEPROM byte, read by ReadDiscoverySettings and written by OnSet; the form holds it to 1 to
// 255, so it fits.
constexpr int kMaxInfoFramesAddress = 80;

// Tables of the gateway's BACnet services.
constexpr int kTableMap = 0xCE;
constexpr int kTableDeviceName = 0xCF;
constexpr int kTableInstance = 0xD0;
constexpr int kTableWhoIs = 0xD1;
constexpr int kTableVendorName = 0xD2;
constexpr int kTableModelName = 0xD3;
constexpr int kTableObjectName = 0xDD;
constexpr int kTablePresentValue = 0xDE;

// Reply offsets of the device-instance table.
constexpr std::size_t kInstanceGatewayMac = 1;
// These offsets are character positions in the hex text, used without ReplyByteOffset. The MAC
// takes 2 digits at 1, the float 8 digits from 3 to 10 and the I-Am count 2 digits at 11: 6 bytes,
// which is what DiscoverDeviceIds requires of the reply.
constexpr std::size_t kInstanceValue = 3;
constexpr std::size_t kInstanceIAms = 11;

const Texts6 kTitle = {
    W("Dispositivos BACnet/MSTP en línea en GTW7/COM1 y descubrimiento de dispositivos/puntos"),
    "BACnet/MSTP on line devices in GTW7/COM1 and device/point discovery",
    W("Appareils BACnet/MSTP en ligne sur GTW7/COM1 et découverte d'appareils/points"),
    W("BACnet/MSTP-Online-Geräte an GTW7/COM1 und Geräte-/Punkterkennung"),
    "Dispositivi BACnet/MSTP in linea su GTW7/COM1 e rilevamento di dispositivi/punti",
    "BACnet/MSTP-apparaten online op GTW7/COM1 en apparaat-/puntdetectie",
};

// "Point discovery", the discovery button's caption while none runs.
const Texts6 kPointDiscoveryText = {"Descubrimiento de puntos", "Point discovery",
                                    W("Découverte de points"),  "Punkterkennung",
                                    "Rilevamento punti",        "Puntdetectie"};

// The captions of the controls, in six languages.
const DialogCaption kCaptions[] = {
    {IDC_MSTP_GROUP_DEVICES,
     {W("Dispositivos en línea"), "On-line devices", "Appareils en ligne", W("Online-Geräte"),
      "Dispositivi in linea", "Online apparaten"}},
    {IDC_MSTP_REFRESH,
     {W("Actualizar MACs en línea"), "Refresh on-line MACs", "Actualiser les MAC en ligne",
      "Online-MACs aktualisieren", "Aggiorna MAC in linea", "Online MAC's vernieuwen"}},
    {IDC_MSTP_EXPORT,
     {W("Exportar MACs en línea"), "Export on-line MACs", "Exporter les MAC en ligne",
      "Online-MACs exportieren", "Esporta MAC in linea", "Online MAC's exporteren"}},
    {IDC_MSTP_CLEAR_PREVIOUS,
     {"Borrar resultados anteriores", "Clear previous results", W("Effacer les résultats précédents"),
      W("Vorherige Ergebnisse löschen"), "Cancella risultati precedenti", "Vorige resultaten wissen"}},
    {IDC_MSTP_DISCOVER_DEVICES,
     {"Descubrir dispositivos", "Discover devices", W("Découvrir les appareils"), W("Geräte erkennen"),
      "Rileva dispositivi", "Apparaten detecteren"}},
    {IDC_MSTP_NAMES_ON_DISCOVERY,
     {"Obtener nombres al descubrir", "Get names on discovery", W("Noms lors de la découverte"),
      "Namen bei der Erkennung abfragen", "Nomi durante il rilevamento", "Namen ophalen bij detectie"}},
    {IDC_MSTP_DEVICE_NAMES,
     {"Obtener nombres de dispositivo", "Get device names", "Noms des appareils", W("Gerätenamen abfragen"),
      "Nomi dei dispositivi", "Apparaatnamen ophalen"}},
    {IDC_MSTP_VENDOR_NAMES,
     {"Obtener nombres de fabricante", "Get vendor names", "Noms des fabricants", "Herstellernamen abfragen",
      "Nomi dei produttori", "Fabrikantnamen ophalen"}},
    {IDC_MSTP_MODEL_NAMES,
     {"Obtener nombres de modelo", "Get model names", W("Noms des modèles"), "Modellnamen abfragen",
      "Nomi dei modelli", "Modelnamen ophalen"}},
    {IDC_MSTP_OPEN_DEVICE_FILES,
     {"Abrir archivos de descubrimiento de dispositivos", "Open generated device discovery files",
      W("Ouvrir les fichiers de découverte d'appareils"), W("Geräteerkennungsdateien öffnen"),
      "Apri i file di rilevamento dispositivi", "Apparaatdetectiebestanden openen"}},
    {IDC_MSTP_REMOVE_ERRORS,
     {W("Quitar errores de los archivos automáticamente"), "Remove errors from discovery files automatically",
      "Retirer les erreurs des fichiers automatiquement", "Fehler automatisch aus den Dateien entfernen",
      "Rimuovi gli errori dai file automaticamente", "Fouten automatisch uit bestanden verwijderen"}},
    {IDC_MSTP_LABEL_MAX_INFO,
     {"MSTP Max_Info_Frames", "MSTP Max_Info_Frames", "MSTP Max_Info_Frames", "MSTP Max_Info_Frames",
      "MSTP Max_Info_Frames", "MSTP Max_Info_Frames"}},
    {IDC_MSTP_SET, {"Fijar", "Set", W("Régler"), "Setzen", "Imposta", "Instellen"}},
    {IDC_MSTP_GROUP_ADD,
     {W("Base de datos del GTW7 (COM1)"), "GTW7 database (COM1)", W("Base de données du GTW7 (COM1)"),
      "GTW7-Datenbank (COM1)", "Database del GTW7 (COM1)", "GTW7-database (COM1)"}},
    {IDC_MSTP_LABEL_COM1,
     {"Puntos COM1", "COM1 points", "Points COM1", "COM1-Punkte", "Punti COM1", "COM1-punten"}},
    {IDC_MSTP_LABEL_POINTS,
     {"Puntos a agregar", "Points to add", W("Points à ajouter"), W("Punkte hinzufügen"),
      "Punti da aggiungere", "Toe te voegen"}},
    {IDC_MSTP_LABEL_FROM, {"Desde", "From", "De", "Von", "Da", "Van"}},
    {IDC_MSTP_LABEL_TO, {"A", "To", W("À"), "Bis", "A", "Tot"}},
    {IDC_MSTP_LABEL_REPEAT,
     {"Repetir para las MACs siguientes", "Repeat for next MACs", W("Répéter pour les MAC suivantes"),
      W("Für folgende MACs wiederholen"), "Ripeti per i MAC successivi", "Herhalen voor volgende MAC's"}},
    {IDC_MSTP_GROW,
     {W("Ampliar la base de datos según los puntos"), "Grow RMT point DB as needed by added points",
      W("Agrandir la base selon les points ajoutés"), W("Datenbank nach Bedarf vergrößern"),
      "Ingrandisci il database se necessario", "Database vergroten indien nodig"}},
    {IDC_MSTP_ADD_POINTS,
     {"Agregar a la base de datos de remotos", "Add to remotes database",
      W("Ajouter à la base des points distants"), W("Zur Datenbank hinzufügen"),
      "Aggiungi al database remoto", "Aan database toevoegen"}},
    {IDC_MSTP_GROUP_POINTS,
     {"Objetos de un dispositivo", "Objects of one device", W("Objets d'un appareil"), W("Objekte eines Geräts"),
      "Oggetti di un dispositivo", "Objecten van een apparaat"}},
    {IDC_MSTP_USE_MAC,
     {W("Usar dirección MAC"), "Use MAC address", "Adresse MAC", "MAC-Adresse", "Indirizzo MAC",
      "MAC-adres"}},
    {IDC_MSTP_USE_DEVICE_ID,
     {"Usar DEVICE-ID", "Use DEVICE-ID", "DEVICE-ID", "DEVICE-ID", "DEVICE-ID", "DEVICE-ID"}},
    {IDC_MSTP_LABEL_ENTRY,
     {"MAC / DEVICE-ID", "MAC / DEVICE-ID", "MAC / DEVICE-ID", "MAC / DEVICE-ID", "MAC / DEVICE-ID",
      "MAC / DEVICE-ID"}},
    {IDC_MSTP_ADD_NAME,
     {"Agregar nombre", "Add point name", "Ajouter le nom", "Punktname", "Aggiungi nome", "Naam toevoegen"}},
    {IDC_MSTP_ADD_VALUE,
     {"Agregar valor actual", "Add point present val.", "Ajouter la valeur", "Aktueller Wert",
      "Aggiungi valore", "Waarde toevoegen"}},
    {IDC_MSTP_POINT_DISCOVERY, kPointDiscoveryText},
    {IDC_MSTP_OPEN_POINT_FILES,
     {"Abrir archivos de descubrimiento de puntos", "Open generated point discovery files",
      W("Ouvrir les fichiers de découverte de points"), W("Punkterkennungsdateien öffnen"),
      "Apri i file di rilevamento punti", "Puntdetectiebestanden openen"}},
    {IDC_MSTP_GROUP_VALUE, {"Un objeto", "One object", "Un objet", "Ein Objekt", "Un oggetto", "Een object"}},
    {IDC_MSTP_LABEL_MAC,
     {W("Dirección MAC"), "MAC address", "Adresse MAC", "MAC-Adresse", "Indirizzo MAC", "MAC-adres"}},
    {IDC_MSTP_LABEL_TYPE,
     {"Tipo de objeto", "Object type", "Type d'objet", "Objekttyp", "Tipo di oggetto", "Objecttype"}},
    {IDC_MSTP_LABEL_INSTANCE,
     {"Instancia", "Object instance", "Instance", "Instanz", "Istanza", "Instantie"}},
    {IDC_MSTP_LABEL_PRIORITY,
     {"Prioridad", "Priority", W("Priorité"), W("Priorität"), W("Priorità"), "Prioriteit"}},
    {IDC_MSTP_LABEL_VALUE,
     {"Valor actual", "Present value", "Valeur actuelle", "Aktueller Wert", "Valore attuale",
      "Huidige waarde"}},
    {IDC_MSTP_READ_VALUE,
     {"Leer valor actual", "Read present value", "Lire la valeur actuelle", "Aktuellen Wert lesen",
      "Leggi valore attuale", "Huidige waarde lezen"}},
    {IDC_MSTP_WRITE,
     {"Escribir valor nuevo", "Write new value", W("Écrire la valeur"), "Neuen Wert schreiben",
      "Scrivi nuovo valore", "Nieuwe waarde schrijven"}},
    {IDC_MSTP_RELINQUISH,
     {"Auto (liberar, predet.)", "Auto (Relinquish  def.)", W("Auto (libérer, défaut)"),
      "Auto (freigeben, Std.)", "Auto (rilascia, pred.)", "Auto (vrijgeven, std.)"}},
    {IDC_MSTP_ALL_PRIORITIES,
     {"Auto las 16 prioridades", "Auto all 16  priorities", W("Auto les 16 priorités"),
      W("Auto alle 16 Prioritäten"), W("Auto tutte le 16 priorità"), "Auto alle 16 prioriteiten"}},
};

// Shown when m_grow is off: the records are written, but the COM1 range in the EEPROM stays as it
// was.
const Texts6 kNotGrownText = {
    W("Los puntos descubiertos se agregaron a la base de datos pero su tamaño no se modificó."),
    "The discovered points were added to the database but its size was not modified.",
    W("Les points découverts ont été ajoutés à la base de données mais sa taille n'a pas été modifiée."),
    W("Die gefundenen Punkte wurden der Datenbank hinzugefügt, aber ihre Größe wurde nicht geändert."),
    W("I punti rilevati sono stati aggiunti al database ma la sua dimensione non è stata modificata."),
    "De ontdekte punten zijn aan de database toegevoegd, maar de grootte ervan is niet gewijzigd.",
};

// The controls of the present-value commands, disabled while one runs.
constexpr int kCommandControls[] = {IDC_MSTP_READ_VALUE, IDC_MSTP_PREVIOUS,      IDC_MSTP_NEXT,
                                    IDC_MSTP_WRITE,      IDC_MSTP_RELINQUISH,    IDC_MSTP_WRITE_0,
                                    IDC_MSTP_WRITE_1,    IDC_MSTP_ALL_PRIORITIES};
// Enabled once device names were asked for.
constexpr int kPointDiscoveryControls[] = {
    IDC_MSTP_USE_MAC,          IDC_MSTP_USE_DEVICE_ID, IDC_MSTP_DISCOVERY_ENTRY, IDC_MSTP_POINT_DISCOVERY,
    IDC_MSTP_OPEN_POINT_FILES, IDC_MSTP_ADD_NAME,      IDC_MSTP_ADD_VALUE};
// Enabled once the device instances were discovered.
constexpr int kNameControls[] = {IDC_MSTP_DEVICE_NAMES, IDC_MSTP_VENDOR_NAMES, IDC_MSTP_MODEL_NAMES,
                                 IDC_MSTP_EXPORT};

// Instances travel as floats. Both comparisons are false for a NaN, so a garbled float counts as
// unknown, as do negative numbers and the kMstpNoInstance marker.
bool KnownInstance(float value) {
    return value >= 0.0f && value < kMstpNoInstance;
}

// Suffix for a report line. The gateway's own MAC is learned from the instance replies in
// DiscoverDeviceIds, and the name reports use the value left from there.
const char* ThisGateway(int mac, int gatewayMac) {
    return mac == gatewayMac ? " **THIS GTW7**" : "";
}

// What one name query needs: the gateway table to ask, the report file, and a header that is a
// format string. The header must keep exactly one %d, which receives the count of on-line devices.
struct NameService {
    int table;
    const char* file;
    const char* header;
};
// Takes BACnet property numbers: 121 is vendor-name and 70 model-name. Other numbers, such as the
// 77 (object-name) passed by DiscoverDeviceIds, get the device name table.
NameService NameServiceOf(int property) {
    switch (property) {
    case 121:
        return {kTableVendorName, "BACNET_DISC_VEND_NAME.TXT",
                "Vendor name discovery result of %d devices:\n\n"};
    case 70:
        return {kTableModelName, "BACNET_DISC_MODEL_NAME.TXT",
                "Model name discovery result of %d devices:\n\n"};
    default:
        return {kTableDeviceName, "BACNET_DISC_DEV_NAME.TXT",
                "Device name discovery result of %d devices:\n\n"};
    }
}

// The discovery files are written as the walks go; a failed exchange keeps what
// was written so far.
ReportOptions QuietReport() {
    // The callers test TryOpen and Close and show their own write error message.
    ReportOptions options;
    options.failureText = "";
    return options;
}

} // namespace

CBACnetMSTPonLineMACs::CBACnetMSTPonLineMACs() : CDeviceDialog(IDD_BACNET_MSTP_ONLINE) {
    // With the marker in every slot, a search by DEVICE-ID finds no MAC until DiscoverDeviceIds
    // has stored real instances.
    m_instances.fill(kMstpNoInstance);
    ON_BN_CLICKED(IDC_MSTP_REFRESH, &CBACnetMSTPonLineMACs::DiscoverOnlineMacs);
    ON_BN_CLICKED(IDC_MSTP_EXPORT, &CBACnetMSTPonLineMACs::ExportOnlineMacs);
    ON_BN_CLICKED(IDC_MSTP_DISCOVER_DEVICES, &CBACnetMSTPonLineMACs::DiscoverDeviceIds);
    ON_BN_CLICKED(IDC_MSTP_DEVICE_NAMES, &CBACnetMSTPonLineMACs::OnDeviceNames);
    ON_BN_CLICKED(IDC_MSTP_VENDOR_NAMES, &CBACnetMSTPonLineMACs::OnVendorNames);
    ON_BN_CLICKED(IDC_MSTP_MODEL_NAMES, &CBACnetMSTPonLineMACs::OnModelNames);
    ON_BN_CLICKED(IDC_MSTP_OPEN_DEVICE_FILES, &CBACnetMSTPonLineMACs::OpenDeviceDiscoveryFiles);
    ON_BN_CLICKED(IDC_MSTP_SET, &CBACnetMSTPonLineMACs::OnSet);
    ON_BN_CLICKED(IDC_MSTP_POINT_DISCOVERY, &CBACnetMSTPonLineMACs::DiscoverPoints);
    ON_BN_CLICKED(IDC_MSTP_OPEN_POINT_FILES, &CBACnetMSTPonLineMACs::ParseDiscoveryFile);
    ON_BN_CLICKED(IDC_MSTP_ADD_POINTS, &CBACnetMSTPonLineMACs::AddDiscoveredPoints);
    ON_BN_CLICKED(IDC_MSTP_READ_VALUE, &CBACnetMSTPonLineMACs::ReadBacnetPresentValue);
    ON_BN_CLICKED(IDC_MSTP_PREVIOUS, &CBACnetMSTPonLineMACs::OnPreviousInstance);
    ON_BN_CLICKED(IDC_MSTP_NEXT, &CBACnetMSTPonLineMACs::OnNextInstance);
    ON_BN_CLICKED(IDC_MSTP_WRITE, &CBACnetMSTPonLineMACs::OnWriteValue);
    ON_BN_CLICKED(IDC_MSTP_WRITE_0, &CBACnetMSTPonLineMACs::OnWriteZero);
    ON_BN_CLICKED(IDC_MSTP_WRITE_1, &CBACnetMSTPonLineMACs::OnWriteOne);
    ON_BN_CLICKED(IDC_MSTP_RELINQUISH, &CBACnetMSTPonLineMACs::OnRelinquish);
}

// Copies between controls and members; UpdateData(TRUE) returns false when a field fails its
// check, and the handlers then return. The whole form is checked each time, so a command MAC out
// of range also stops a refresh or a point discovery. Each DDV check must directly follow the DDX
// line of its own field.
void CBACnetMSTPonLineMACs::DoDataExchange(CDataExchange* pDX) {
    CDeviceDialog::DoDataExchange(pDX);
    DDX_Check(pDX, IDC_MSTP_CLEAR_PREVIOUS, m_clearPrevious);
    DDX_Text(pDX, IDC_MSTP_COM1_FIRST, m_com1First);
    DDX_Text(pDX, IDC_MSTP_COM1_LAST, m_com1Last);
    DDX_Text(pDX, IDC_MSTP_DISCOVERY_ENTRY, m_entry);
    // The member is the index within the radio group: 0 selects by MAC, the next button by
    // DEVICE-ID.
    DDX_Radio(pDX, IDC_MSTP_USE_MAC, m_useDeviceId);
    DDX_Check(pDX, IDC_MSTP_GROW, m_grow);
    DDX_Check(pDX, IDC_MSTP_ADD_NAME, m_addName);
    DDX_Check(pDX, IDC_MSTP_ADD_VALUE, m_addValue);
    DDX_Text(pDX, IDC_MSTP_POINTS, m_points);
    DDX_Text(pDX, IDC_MSTP_FROM, m_from);
    DDX_Text(pDX, IDC_MSTP_TO, m_to);
    DDX_Check(pDX, IDC_MSTP_NAMES_ON_DISCOVERY, m_namesOnDiscovery);
    DDX_Check(pDX, IDC_MSTP_REMOVE_ERRORS, m_removeErrors);
    DDX_Text(pDX, IDC_MSTP_COMMAND_MAC, m_commandMac);
    DDV_MinMaxInt(pDX, m_commandMac, 0, kMstpMacs - 1);
    // Gives the list index, or -1 with nothing selected; the read and write commands test for that
    // before turning the index into a BACnet type.
    DDX_CBIndex(pDX, IDC_MSTP_OBJECT_TYPE, m_objectType);
    DDX_Text(pDX, IDC_MSTP_INSTANCE, m_instance);
    DDV_MinMaxInt(pDX, m_instance, 0, kMostInstance);
    // The list index itself goes into the write frame as the priority, so the order of the list
    // items matters. OnRelinquish steps it from 1 to 16.
    DDX_CBIndex(pDX, IDC_MSTP_PRIORITY, m_priority);
    DDX_Text(pDX, IDC_MSTP_VALUE, m_value);
    DDX_Text(pDX, IDC_MSTP_REPEAT, m_repeat);
    DDX_Check(pDX, IDC_MSTP_ALL_PRIORITIES, m_allPriorities);
    DDX_Text(pDX, IDC_MSTP_MAX_INFO_FRAMES, m_maxInfoFrames);
    DDV_MinMaxInt(pDX, m_maxInfoFrames, 1, 255);
}

BOOL CBACnetMSTPonLineMACs::OnInitDialog() {
    CDeviceDialog::OnInitDialog();
    SetWindowText(Tr6(kTitle));
    SetDialogCaptions(*this, kCaptions);
    SetDlgItemText(IDCANCEL, Tr6(kCaptionExit));
    // Empties the list before filling it. Entries must keep the order of the source list, because
    // the members hold an index and not the text.
    auto fill = [this](int id, const std::vector<std::string>& items) {
        auto* list = static_cast<CComboBox*>(GetDlgItem(id));
        list->ResetContent();
        for (const std::string& item : items)
            list->AddString(item);
    };
    fill(IDC_MSTP_OBJECT_TYPE, MstpObjectTypeItems());
    fill(IDC_MSTP_PRIORITY, MstpPriorityItems());
    // The controls open in stages as their data arrives: these after an instance discovery, the
    // point discovery ones after a name query, and "add" after a file was parsed. Export belongs
    // to this first group, so it waits for the instance discovery too.
    EnableControls(kNameControls, false);
    for (int id : kPointDiscoveryControls)
        GetDlgItem(id)->EnableWindow(FALSE);
    GetDlgItem(IDC_MSTP_ADD_POINTS)->EnableWindow(FALSE);
    // Must come after the lists are filled: the exchange selects combo entries by index, which an
    // empty list cannot do.
    UpdateData(FALSE);
    OpenPort();
    CVersionID gate;
    gate.m_requiredVersion = kRequiredFirmware;
    gate.DoModal();
    // If the gate refuses, the dialog stays open, but neither the automatic refresh nor the
    // reading of the EEPROM settings takes place.
    if (gate.m_versionOk) StartTimer(kFirstTickMs);
    return TRUE;
}

void CBACnetMSTPonLineMACs::OnTimer(UINT_PTR) {
    if (!TakeFirstTick()) return; // later ticks only keep the timer alive
    // Re-armed before the long work starts. The discovery pumps messages, so further ticks can
    // arrive inside it, and the test above sends them back.
    RearmTimer(kIdleTickMs);
    DiscoverOnlineMacs();
    ReadDiscoverySettings();
}

void CBACnetMSTPonLineMACs::OnCancel() {
    // Tests the flag and not the button: StopPointDiscovery enables Exit while the walk is still
    // on the call stack, and closing then would pull the dialog from under it.
    if (g_mstpPointDiscoveryRunning) return; // "Exit" waits for the discovery to stop
    CloseDeviceDialog(*this);
}

// Replaces the whole result field, so callers that build up a list pass the full text each time.
// Beyond kMostResultChars the newest lines are the ones that drop out of view.
void CBACnetMSTPonLineMACs::ShowResult(const std::string& text) {
    SetDlgItemText(IDC_MSTP_RESULT, text.substr(0, kMostResultChars));
}

void CBACnetMSTPonLineMACs::EnableControls(std::span<const int> ids, bool enable) {
    for (int id : ids)
        GetDlgItem(id)->EnableWindow(enable ? TRUE : FALSE);
}

CProgressCtrl* CBACnetMSTPonLineMACs::Progress() {
    return static_cast<CProgressCtrl*>(GetDlgItem(IDC_MSTP_PROGRESS));
}

// --- the gateway query ---

MstpQueryEnd CBACnetMSTPonLineMACs::RunGatewayQuery(const Query& query, MstpQueryReply& reply) {
    // Shared end for a broken exchange or an unreadable reply: it tells the user once, and callers
    // stop their walk on Failed without another message.
    auto failed = [&query] {
        AfxMessageBox(query.commError);
        return MstpQueryEnd::Failed;
    };
    MstpQueryEnd end = MstpQueryEnd::Exhausted;
    // One attempt is a start frame followed by up to kMstpQueryPolls polls. Setting "again" leaves
    // the poll loop and uses up one attempt; when the attempts run out the result is Exhausted,
    // and reply holds the last answer decoded.
    for (int tries = kMstpQueryTries; tries > 0; --tries) {
        std::string text;
        // frame(1) starts the query in the gateway, and its answer is not decoded. frame(0) below
        // asks how that query stands. Swapping them would restart the query at each poll.
        if (SendAndWait(query.frame(1), text) != 0) return failed();
        bool again = false;
        for (int poll = 1; poll <= kMstpQueryPolls && !again; ++poll) {
            if (SendAndWait(query.frame(0), text) != 0) return failed();
            const std::optional<MstpQueryReply> decoded = DecodeMstpQueryReply(text);
            if (!decoded) return failed(); // too short to hold the fields read
            reply = *decoded;
            // From the exchange's end; the next frame's own waits run on from its deadline.
            PacedSleep(query.pauseMs);
            // Lets the window handle clicks during the polling. This is how a press of "Stop"
            // reaches StopPointDiscovery, which is why m_cancel is tested after this call and not
            // before.
            PumpMessage();
            ShowResult(Format("Query %d%% of %d polls, tries left %d, gateway progress %d",
                              poll * 100 / kMstpQueryPolls, kMstpQueryPolls, tries - 1, reply.progress));
            if (m_cancel) return MstpQueryEnd::Cancelled;
            // A device object is judged here, ahead of the normal classification: a finished query
            // counts as success without looking at its result code, and so does state 1 from poll
            // kDeviceOnLinePolls on. Moved below the switch, such replies could be taken for
            // errors or retries first.
            if (query.deviceOnLine &&
                (reply.state == kMstpFinished || (reply.state == 1 && poll >= kDeviceOnLinePolls)))
                return MstpQueryEnd::Success;
            switch (ClassifyMstpReply(reply)) {
            case MstpQueryStep::Success:
                return MstpQueryEnd::Success;
            // Starts a new attempt after a second without reporting anything; the caller sees it
            // only if the attempts run out.
            case MstpQueryStep::Repeat:
                Sleep(kRepeatWaitMs);
                again = true;
                break;
            // Like Repeat, but the caller's errorLine is told first, so one query can leave
            // several error lines in a report and still succeed later.
            case MstpQueryStep::RetryError:
                if (query.errorLine) query.errorLine(reply);
                Sleep(kRepeatWaitMs);
                again = true;
                break;
            case MstpQueryStep::Error:
            // Both cases show the code, value and text of the reply. Error then ends the query,
            // while ErrorRetry starts the next attempt at once, without the one-second wait of the
            // cases above.
            case MstpQueryStep::ErrorRetry:
                ShowResult(Format("E(%d/%1.0f)[%s] =\t**ERROR: BACNET_QUERY_ERROR\n", reply.code,
                                  static_cast<double>(reply.value), reply.text.c_str()));
                if (ClassifyMstpReply(reply) == MstpQueryStep::Error) return MstpQueryEnd::Error;
                again = true;
                break;
            case MstpQueryStep::Poll:
                // A finished query whose answer is not ready yet is polled again after this wait;
                // present-value writes shorten it to kWriteNotReadyMs. Other states go on with
                // just the normal pause.
                if (reply.state == kMstpFinished) Sleep(query.notReadyWaitMs);
                break;
            }
        }
        end = MstpQueryEnd::Exhausted;
    }
    return end;
}

// --- on-line MACs ---

bool CBACnetMSTPonLineMACs::SendWhoIs(int& listeningTenths) {
    std::string reply;
    // The first argument is 1 when "clear previous results" is checked, else 0.
    if (SendAndWait(TableReadFrame(kTableWhoIs, m_clearPrevious ? 1 : 0, 0), reply) != 0 ||
        !ReplyHasBytes(reply, 1)) {
        AfxMessageBox("Comm error with GTW7 doing Who-Is.");
        return false;
    }
    // The first data byte is a listening time in tenths of a second; DiscoverDeviceIds turns it
    // into its wait.
    listeningTenths = HexToByte(ReplyByteOffset(0), reply);
    return true;
}

void CBACnetMSTPonLineMACs::DiscoverOnlineMacs() {
    if (!UpdateData(TRUE)) return;
    GetDlgItem(IDC_MSTP_REFRESH)->EnableWindow(FALSE);
    // Remembered in a local because the global flag is cleared as soon as the Who-Is succeeds,
    // while the wait cursor and the initial wait below still depend on it. After a failed Who-Is
    // the flag stays set, so the next refresh sends it again.
    const bool first = g_mstpFirstRefreshPending;
    if (first) {
        BeginWaitCursor();
        int tenths = 0;
        if (SendWhoIs(tenths)) g_mstpFirstRefreshPending = false;
    }
    EnableControls(std::array<int, 2>{IDC_MSTP_DISCOVER_DEVICES, IDC_MSTP_SET}, false);
    if (!ReadOnlineMap()) {
        if (first) EndWaitCursor();
        return; // the buttons stay disabled
    }
    if (first) {
        // Waits a fixed time, whatever listening time the Who-Is returned.
        WaitForInitialDiscovery();
        EndWaitCursor();
    }
    EnableControls(std::array<int, 3>{IDC_MSTP_DISCOVER_DEVICES, IDC_MSTP_REFRESH, IDC_MSTP_SET}, true);
}

bool CBACnetMSTPonLineMACs::ReadOnlineMap() {
    m_resultText.clear();
    // Cleared up front, because the loop only sets entries and can stop before the last block;
    // MACs it does not reach then count as off line.
    m_online.fill(0);
    int count = 0;
    int maxMaster = 0;
    for (int start = 0; start < kMstpMacs; start += kMstpMapBlock) {
        std::string reply;
        std::optional<MstpMapBlock> block;
        // A failed exchange and an undecodable block both leave "block" empty, so the one test
        // below covers the two.
        if (SendAndWait(TableReadFrame(kTableMap, start, 0), reply) == 0) block = DecodeMstpMapBlock(reply);
        if (!block) {
            AfxMessageBox("Comm error with GTW7 doing BACnet/MSTP discovery.");
            return false;
        }
        // MaxMaster is taken from the first block, since it decides how many more blocks are read.
        if (start == 0) {
            maxMaster = block->maxMaster;
            m_resultText = Format("MaxMaster = %d\n", maxMaster);
        }
        for (int j = 0; j < kMstpMapBlock; ++j) {
            if (!block->online[static_cast<std::size_t>(j)]) continue;
            m_resultText += Format("\nMAC[%3d] is on line", start + j);
            m_online[static_cast<std::size_t>(start + j)] = 1;
            ++count;
        }
        ShowResult(m_resultText);
        PumpMessage();
        // Stops once the next block would begin above MaxMaster, which saves exchanges for MACs no
        // master uses. A block that contains MaxMaster is still read in full.
        if (start + kMstpMapBlock > maxMaster) break;
    }
    m_resultText += Format("\n\nTotal ON-LINE devices = %d", count);
    // Sizes the progress bars and headers of the later walks; which MACs they visit comes from
    // m_online.
    m_onlineCount = count;
    ShowResult(m_resultText);
    return true;
}

// Adds the waiting line and one dot per step to m_resultText itself, so this text stays below the
// device list, and in an export, until the next map read clears it.
void CBACnetMSTPonLineMACs::WaitForInitialDiscovery() {
    m_resultText += "\n\nWaiting for initial device discovery.";
    for (int step = 0; step < kInitialWaitSteps; ++step) {
        PumpMessage();
        ShowResult(m_resultText);
        Sleep(kWaitStepMs);
        m_resultText += ".";
    }
}

void CBACnetMSTPonLineMACs::ExportOnlineMacs() {
    if (!UpdateData(TRUE)) return;
    ReportWriter report = ReportWriter::InProject(kMstpOnlineFile, QuietReport());
    if (!report.TryOpen()) {
        AfxMessageBox(Tr6(kRemoteWriteDiscText));
        return;
    }
    // Writes the kept text of the last map read, not the result field, which may be cut or show a
    // later message.
    report.Text("GTW7/COM1 BACnet-MSTP:\n\n" + m_resultText);
    if (!report.Close()) AfxMessageBox(Tr6(kRemoteWriteDiscText));
    report.Show();
}

void CBACnetMSTPonLineMACs::ReadDiscoverySettings() {
    std::string reply;
    // A failed or short reply leaves the members as they were, and the form then shows the earlier
    // values.
    if (SendAndWait(EepromReadFrame(kRangeAddress), reply) == 0 && ReplyHasBytes(reply, 4)) {
        // The EEPROM holds both numbers less 1, low byte first. Bytes 2B 01 for the last point
        // give 43 + 1 x 256 + 1 = 300.
        m_com1First = HexToByte(ReplyByteOffset(0), reply) + HexToByte(ReplyByteOffset(1), reply) * 256 + 1;
        m_com1Last = HexToByte(ReplyByteOffset(2), reply) + HexToByte(ReplyByteOffset(3), reply) * 256 + 1;
    }
    if (SendAndWait(EepromReadFrame(kMaxInfoFramesAddress), reply) == 0 && ReplyHasBytes(reply, 1)) {
        m_maxInfoFrames = HexToByte(ReplyByteOffset(0), reply);
        if (m_maxInfoFrames < 4)
            AfxMessageBox(
                "it is recommended to set Nmax_info_frames above 4 to have reliable queries with improved "
                "bandwidth.");
    }
    // Writes the whole form, so fields the user has typed in but that were not yet read with
    // UpdateData(TRUE) go back to the members' values.
    UpdateData(FALSE);
}

void CBACnetMSTPonLineMACs::OnSet() {
    if (!UpdateData(TRUE)) return;
    std::string reply;
    if (SendAndWait(EepromWriteFrame(kMaxInfoFramesAddress, m_maxInfoFrames), reply) != 0)
        AfxMessageBox(Tr6(kTextWriteDevice));
    Sleep(kRecordPauseMs);
}

// --- device instances and names ---

void CBACnetMSTPonLineMACs::DiscoverDeviceIds() {
    if (!UpdateData(TRUE)) return;
    ReportWriter file = ReportWriter::InProject(kMstpIdsFile, QuietReport());
    // The file is opened before the Who-Is is sent, so an unwritable project folder shows up
    // before the user waits for the network.
    if (!file.TryOpen()) {
        AfxMessageBox(Tr6(kRemoteWriteDiscText));
        AfxMessageBox(file.Path());
        return;
    }
    int tenths = 0;
    // Must stay ahead of the disabling of the buttons: this return has nothing to restore.
    if (!SendWhoIs(tenths)) return;
    EnableControls(std::array<int, 2>{IDC_MSTP_DISCOVER_DEVICES, IDC_MSTP_SET}, false);
    BeginWaitCursor();
    std::string waiting = "Discovery send Who-Is\nWaiting for devices to reply with I-Am ";
    // The gateway's listening time plus 40 tenths of margin, in milliseconds. A reply of 30 gives
    // (30 + 40) x 100 = 7000 ms, that is 28 steps of 250 ms. Only the sleeps are counted, so the
    // real wait is somewhat longer.
    const int waitMs = (tenths + 40) * 100;
    for (int waited = 0; waited < waitMs; waited += kWaitStepMs) {
        waiting += ".";
        ShowResult(waiting);
        PumpMessage();
        Sleep(kWaitStepMs);
    }
    file.Text(Format("ID discovery result of %d devices:\n\n", m_onlineCount));
    // The lower limit of 1 keeps the range valid when no device is on line.
    Progress()->SetRange32(1, std::max(1, m_onlineCount));
    bool walked = true;
    int asked = 0;
    for (int mac = 0; mac < kMstpMacs && walked; ++mac) {
        // Reset before the on-line test, so a device that has left the network loses its old
        // instance and can no longer be found by DEVICE-ID.
        m_instances[static_cast<std::size_t>(mac)] = kMstpNoInstance;
        if (m_online[static_cast<std::size_t>(mac)]) {
            std::string reply;
            if (SendAndWait(TableReadFrame(kTableInstance, mac, 0), reply) != 0 || !ReplyHasBytes(reply, 6)) {
                AfxMessageBox("Comm error with GTW7 doing name query.");
                walked = false;
                break;
            }
            ++asked;
            m_gatewayMac = HexToByte(kInstanceGatewayMac, reply);
            const float instance = HexToFloat(kInstanceValue, reply);
            m_instances[static_cast<std::size_t>(mac)] = instance;
            if (mac == 0) file.Text(Format("I-AM acknowledge(s) = %d\n\n", HexToByte(kInstanceIAms, reply)));
            file.Text(Format("MAC[%3d] =\tDEV_ID[%5d]%s\n", mac, WholeInstance(instance),
                             ThisGateway(mac, m_gatewayMac)));
            // The line is already in the report at this point, so the file shows which MAC gave
            // the bad instance. One such reply ends the whole walk.
            if (!KnownInstance(instance)) {
                AfxMessageBox(
                    Format("MAC[%3d] =\tDEV_ID[%5d]\nDevice instance error!\nCanceling current discovery, "
                           "start a new one.",
                           mac, WholeInstance(instance)));
                walked = false;
            }
            Progress()->SetPos(asked);
        }
        PumpMessage();
        ShowResult(Format("Querying DEVICE_IDs MAC[%d] - %d of %d", mac, asked, m_onlineCount));
    }
    // Reached however the walk ended, so the buttons, cursor and progress bar are restored and the
    // lines written so far are kept after a failure too.
    EnableControls(std::array<int, 2>{IDC_MSTP_DISCOVER_DEVICES, IDC_MSTP_SET}, true);
    Progress()->SetPos(0);
    EndWaitCursor();
    if (!file.Close()) AfxMessageBox(Tr6(kRemoteWriteDiscText));
    Sleep(kQueryPauseMs);
    EnableControls(kNameControls, true);
    if (!walked) return; // a failed exchange or a wrong instance ends the discovery here
    // The option works once. Otherwise the instance report is opened here; with the option on,
    // QueryDeviceNames opens its own report instead.
    if (m_namesOnDiscovery) {
        QueryDeviceNames(77);
        m_namesOnDiscovery = 0;
        // The check box must be cleared along with the member: DiscoverOnlineMacs below calls
        // UpdateData(TRUE), which would read the tick back.
        CheckDlgButton(IDC_MSTP_NAMES_ON_DISCOVERY, 0);
    } else {
        file.Show();
    }
    DiscoverOnlineMacs();
}

// Visits the MACs marked in m_online and asks each for one name. The instance from m_instances
// only labels the report lines. A device that answers with an error or never finishes is passed
// over; a failed exchange ends the walk.
void CBACnetMSTPonLineMACs::QueryDeviceNames(int property) {
    if (!UpdateData(TRUE)) return;
    m_property = property;
    const NameService service = NameServiceOf(property);
    ReportWriter file = ReportWriter::InProject(service.file, QuietReport());
    if (!file.TryOpen()) {
        AfxMessageBox(Tr6(kRemoteWriteDiscText));
        return;
    }
    file.Text(Format(service.header, m_onlineCount));
    Progress()->SetRange32(1, std::max(1, m_onlineCount));
    int asked = 0;
    bool failed = false;
    for (int mac = 0; mac < kMstpMacs && !failed; ++mac) {
        if (!m_online[static_cast<std::size_t>(mac)]) continue;
        const float instance = m_instances[static_cast<std::size_t>(mac)];
        Query query;
        // The frame callback gets 1 to start and 0 to poll from RunGatewayQuery; table and MAC
        // stay the same within one query.
        query.frame = [&](int address) { return TableReadFrame(service.table, mac, address); };
        query.pauseMs = kNamePauseMs;
        query.commError = "Comm error with GTW7 doing name query.";
        query.errorLine = [&](const MstpQueryReply& r) {
            // The leading '*' marks an error line, and CleanDiscoveryFile removes lines by that
            // character. Changing it here would leave errors in the cleaned files.
            file.Text(Format("*MAC[%3d] \tDevID[%1.0f] =\t**ERROR: %s\n", mac, static_cast<double>(instance),
                             MstpQueryErrorName(r.code)));
        };
        MstpQueryReply reply;
        const MstpQueryEnd end = RunGatewayQuery(query, reply);
        if (end == MstpQueryEnd::Success)
            file.Text(Format("MAC[%3d] \tDevID[%7d] =\t[%s]%s\n", mac, WholeInstance(instance),
                             reply.text.c_str(), ThisGateway(mac, m_gatewayMac)));
        failed = end == MstpQueryEnd::Failed;
        Progress()->SetPos(++asked);
        ShowResult(Format("Querying name MAC[%d] - %d of %d", mac, asked, m_onlineCount));
    }
    Progress()->SetPos(0);
    if (!file.Close()) AfxMessageBox(Tr6(kRemoteWriteDiscText));
    // Returns ahead of the cleaning, so the error lines survive, and leaves the point discovery
    // controls as they were.
    if (failed) return; // what was written stays
    // The order matters: the file is closed first, then rewritten without errors, and only then
    // opened for the user.
    if (m_removeErrors) CleanDiscoveryFile(file.Path());
    file.Show();
    for (int id : kPointDiscoveryControls)
        GetDlgItem(id)->EnableWindow(TRUE);
}

void CBACnetMSTPonLineMACs::OpenDeviceDiscoveryFiles() {
    // This pattern matches the name reports but not the BACNET_DISCOVERY_* files of the point
    // discovery, where "DISC" is not followed by an underscore.
    CFileDialog choice(TRUE, "TXT", "BACNET_DISC_*.TXT", OFN_HIDEREADONLY, "Text (*.TXT)|*.TXT||");
    choice.SetInitialFolder(MapWindowsPath(g_ProyectoTq8));
    if (choice.DoModal() == IDOK) ShowInTextViewer(choice.GetPathName());
}

// --- point discovery ---

namespace {

constexpr const char* kObjectInfoCommError = "Comm error with GTW7 doing object index query.";

// A failed exchange or the user's stop ends the walk over the objects.
bool EndsTheWalk(MstpQueryEnd end) {
    // Exhausted and Error are left out on purpose: they cost one object, and the walk goes on with
    // the next.
    return end == MstpQueryEnd::Failed || end == MstpQueryEnd::Cancelled;
}

} // namespace

// The button runs a discovery, or stops the one that runs.
void CBACnetMSTPonLineMACs::DiscoverPoints() {
    // A second click arrives while the first call is still waiting inside RunGatewayQuery, through
    // its message pump. It only asks for the stop; the first call closes the file and resets the
    // state.
    if (g_mstpPointDiscoveryRunning) {
        StopPointDiscovery();
        return;
    }
    if (!UpdateData(TRUE)) return;
    // The target and the file are settled before the running state is set, so a refusal leaves the
    // buttons and flags untouched.
    const std::optional<PointDiscoveryTarget> target = ChoosePointDiscoveryTarget();
    if (!target) return;
    ReportWriter file = ReportWriter::InProject(PointDiscoveryFileName(m_useDeviceId != 0, m_entry), QuietReport());
    if (!file.TryOpen()) {
        AfxMessageBox(Tr6(kRemoteWriteDiscText));
        return;
    }
    ShowPointDiscoveryRunning(true);
    file.Text(PointDiscoveryTitle(target->mac, target->instance));
    WalkDeviceObjects(*target, file);
    // Must come before ShowPointDiscoveryRunning(false), which clears m_cancel.
    if (m_cancel) file.Text(kPointDiscoveryCancelledLine);
    Progress()->SetPos(0);
    if (!file.Close()) AfxMessageBox(Tr6(kRemoteWriteDiscText));
    if (m_removeErrors) CleanDiscoveryFile(file.Path());
    file.Show();
    ShowPointDiscoveryRunning(false);
}

void CBACnetMSTPonLineMACs::StopPointDiscovery() {
    // Shrinks the loop limit of WalkDeviceObjects as well, so the walk has no further objects to
    // reach even apart from the flag.
    m_objectCount = 1;
    m_cancel = true;
    SetDlgItemText(IDC_MSTP_POINT_DISCOVERY, Tr6(kPointDiscoveryText));
    GetDlgItem(IDCANCEL)->EnableWindow(TRUE);
    // This runs nested inside the walk, which goes on only after the pause and then finds m_cancel
    // set.
    Sleep(kCancelPauseMs);
}

// The device of the entry field, by MAC or by device instance; nothing after the
// refusal's message.
std::optional<CBACnetMSTPonLineMACs::PointDiscoveryTarget> CBACnetMSTPonLineMACs::ChoosePointDiscoveryTarget() {
    if (m_useDeviceId == 0) {
        if (m_entry < 0 || m_entry >= kMstpMacs) {
            AfxMessageBox("MAC range 0 to 127.");
            return std::nullopt;
        }
        return PointDiscoveryTarget{m_entry, m_instances[static_cast<std::size_t>(m_entry)]};
    }
    // The lookup covers 0 to 4194302; BACnet keeps 4194303 to mean "no particular instance".
    if (m_entry < 0 || m_entry >= kMostInstance) {
        AfxMessageBox("DeviceID range 0 to 4194302.");
        return std::nullopt;
    }
    // Comparing floats for equality is exact here, as whole numbers up to 2^24 have exact float
    // values. If two devices share an instance, the lower MAC is taken, because the array index is
    // the MAC.
    const auto found = std::find(m_instances.begin(), m_instances.end(), static_cast<float>(m_entry));
    if (found == m_instances.end()) {
        AfxMessageBox("Failed to get MAC with device ID");
        return std::nullopt;
    }
    return PointDiscoveryTarget{static_cast<int>(found - m_instances.begin()), *found};
}

// While a discovery runs its button stops it and Exit waits.
void CBACnetMSTPonLineMACs::ShowPointDiscoveryRunning(bool running) {
    g_mstpPointDiscoveryRunning = running;
    // Cleared at the start and at the end. RunGatewayQuery tests the flag for every kind of query,
    // so one left set would cancel the next name query or present-value command at its first poll.
    m_cancel = false;
    SetDlgItemText(IDC_MSTP_POINT_DISCOVERY, running ? std::string("Stop") : Tr6(kPointDiscoveryText));
    GetDlgItem(IDCANCEL)->EnableWindow(running ? FALSE : TRUE);
}

// Object 0 gives the count; each further object its info, then its name and
// present value as asked.
void CBACnetMSTPonLineMACs::WalkDeviceObjects(const PointDiscoveryTarget& target, ReportWriter& file) {
    Progress()->SetRange32(1, 2);
    // A provisional limit until object 0 has given the real one. A count of 40 lets n run from 0
    // to 40; if the count query ends without success but does not end the walk, object 1 alone is
    // still tried.
    m_objectCount = 1;
    for (int n = 0; n <= m_objectCount && !m_cancel; ++n) {
        // Holds n by value and the file by reference, so it is valid for this pass only.
        // RunGatewayQuery calls it for replies it will retry.
        const ErrorLine errorLine = [&file, n](const MstpQueryReply& r) { file.Text(PointQueryErrorLine(n, r)); };
        MstpQueryReply info;
        const MstpQueryEnd end = QueryObjectInfo(target, n, errorLine, info);
        if (EndsTheWalk(end)) break;
        // Object 0 is handled as the count and the others as objects. Without success there is
        // nothing to store, and the loop moves on after the status line.
        if (end == MstpQueryEnd::Success &&
            !(n == 0 ? TakeObjectCount(info, file) : DiscoverObject(target, n, info, errorLine, file)))
            break;
        ShowResult(Format("Querying points %d of %d -- [%d]\nWaiting query acknowledge %1.0f\n%s", n, m_objectCount,
                          target.mac, static_cast<double>(info.value), info.text.c_str()));
    }
}

// False when the reply holds no count to walk by.
bool CBACnetMSTPonLineMACs::TakeObjectCount(const MstpQueryReply& info, ReportWriter& file) {
    if (info.length < ReplyByteOffset(kFullQueryReply) + 3) {
        AfxMessageBox("Network busy, try again.");
        return false;
    }
    file.Text(ObjectCountText(info.word));
    const ObjectCountCheck check = CheckObjectCount(info.word);
    // A doubtful count is reported, but the walk goes on with check.count. The progress bar gets
    // that count only if it was in range and otherwise keeps its 1 to 2.
    if (check.message) AfxMessageBox(check.message);
    if (check.inRange) Progress()->SetRange32(1, check.count);
    // After a stop the limit of 1 set by StopPointDiscovery must not be overwritten with the full
    // count.
    if (!m_cancel) m_objectCount = check.count;
    return true;
}

// False when the walk ends here.
bool CBACnetMSTPonLineMACs::DiscoverObject(const PointDiscoveryTarget& target, int n, const MstpQueryReply& info,
                                           const ErrorLine& errorLine, ReportWriter& file) {
    if (!info.hasObject) {
        AfxMessageBox(kObjectInfoCommError); // too short to hold the object
        return false;
    }
    file.Text(PointInfoLine(n, info.text));
    bool stop = false;
    // Uses the instance and type found in the info reply, so the name and value queries depend on
    // that query having succeeded.
    if (m_addName) {
        MstpQueryReply named;
        const MstpQueryEnd end = QueryObjectTable(kTableObjectName, target, info,
                                                  "Comm error with GTW7 doing point name read.", errorLine, named);
        if (end == MstpQueryEnd::Success) file.Text(PointNameLine(n, named.text));
        stop = EndsTheWalk(end);
    }
    // Not asked when the name query ended the walk; a name that was merely refused does not
    // prevent it.
    if (m_addValue && !stop) {
        MstpQueryReply valued;
        const MstpQueryEnd end = QueryObjectTable(kTablePresentValue, target, info,
                                                  "Comm error with GTW7 doing point present value read.", errorLine,
                                                  valued);
        if (end == MstpQueryEnd::Success) file.Text(PresentValueLine(n, info.objectType, valued.value));
        stop = EndsTheWalk(end);
    }
    // Written ahead of the stop test, so the object's group of lines is closed off in the file
    // even when the walk ends here.
    if (m_addName || m_addValue) file.Text("\n");
    if (stop) return false;
    Progress()->SetPos(n);
    return true;
}

MstpQueryEnd CBACnetMSTPonLineMACs::QueryObjectInfo(const PointDiscoveryTarget& target, int n,
                                                    const ErrorLine& errorLine, MstpQueryReply& reply) {
    Query query;
    // The callback refers to this function's parameters, so the query must not outlive the call;
    // it is used up by RunGatewayQuery below.
    query.frame = [&](int address) { return MstpObjectInfoFrame(target.mac, address, target.instance, n); };
    query.commError = kObjectInfoCommError;
    query.errorLine = errorLine;
    return RunGatewayQuery(query, reply);
}

// The object's name (table 0xDD) or present value (0xDE); a device object's
// present value only tells that it is on line.
MstpQueryEnd CBACnetMSTPonLineMACs::QueryObjectTable(int table, const PointDiscoveryTarget& target,
                                                     const MstpQueryReply& info, const char* commError,
                                                     const ErrorLine& errorLine, MstpQueryReply& reply) {
    PacedSleep(kObjectPauseMs);
    Query query;
    query.frame = [&](int address) {
        return MstpObjectFrame(table, target.mac, address, info.objectInstance, info.objectType);
    };
    query.commError = commError;
    query.errorLine = errorLine;
    // A BACnet device object has no present-value property, so the usual success test does not
    // suit it; this switches on the special test in RunGatewayQuery.
    query.deviceOnLine = table == kTablePresentValue && info.objectType == kBacnetDeviceType;
    return RunGatewayQuery(query, reply);
}

// --- the discovery file and the gateway's database ---

void CBACnetMSTPonLineMACs::ParseDiscoveryFile() {
    if (!UpdateData(TRUE)) return;
    CFileDialog choice(TRUE, "TQ8", "BACNET_DISCOVERY_*.TXT", OFN_HIDEREADONLY, "Text (*.TXT)|*.TXT||");
    choice.SetInitialFolder(MapWindowsPath(g_ProyectoTq8));
    // Cancelling the picker keeps the path chosen earlier, and that file is parsed again. With no
    // path yet, the read error below is shown.
    if (choice.DoModal() == IDOK) {
        m_discoveryPath = choice.GetPathName();
        ShowResult(m_discoveryPath);
        ShowInTextViewer(m_discoveryPath);
    }
    // Switched off before the reading, so after a failed parse the user cannot add points from it;
    // the last line of this method switches it on again.
    GetDlgItem(IDC_MSTP_ADD_POINTS)->EnableWindow(FALSE);
    std::string text;
    if (m_discoveryPath.empty() || !ReadTextFile(m_discoveryPath, text, kMostDiscoveryFileBytes)) {
        CliFileOpenError(m_discoveryPath, "BACnetMSTPonLineMACs(1351)");
        AfxMessageBox(Tr6(kRemoteReadDiskText));
        return;
    }
    std::vector<std::string> lines;
    for (std::size_t at = 0; at < text.size();) {
        // find returns npos on a last line without a newline, and min turns that into the text's
        // end. For "a\nbc" the lines are "a" (0 to 1) and "bc" (2 to 4), and the next start, 5,
        // ends the loop.
        const std::size_t end = std::min(text.find('\n', at), text.size());
        lines.push_back(text.substr(at, end - at));
        at = end + 1;
    }
    // Emptied first, so a file with a wrong MAC address does not leave the previous list behind.
    m_list = DiscoveryList{};
    const std::optional<DiscoveryList> list = ParseDiscoveryLines(lines);
    if (!list) {
        AfxMessageBox("MAC address in discovery file incorrect.");
        return;
    }
    m_list = *list;
    const int entries = static_cast<int>(m_list.entries.size());
    // Suggests the range right after the present last point. With a last point of 120 and 30
    // entries the fields show 121 to 150; the user may change them before adding.
    m_from = m_com1Last + 1;
    m_to = m_com1Last + entries;
    m_points = entries;
    m_repeat = 0;
    UpdateData(FALSE);
    // Nine counters in threes: input, output and value, for analog, binary and multi-state.
    // Devices are counted apart and are not among the points to be added, though the total shown
    // includes them.
    const auto& t = m_list.perType;
    AfxMessageBox(
        Format("MAC address %d\nTotal point objects discovered = %d\n\nTo be added: %d\nAnalog \tI = %d\tO = "
               "%d\tV = %d\nBinary \tI = %d\tO = %d\tV = %d\nM.state \tI = %d\tO = %d\tV = %d\n\nInformative "
               "only\nDevice \tD = %d\nUnkown \tU = %d\nW. Err. \tE = %d",
               m_list.mac, entries + m_list.devices, entries, t[0], t[1], t[2], t[3], t[4], t[5], t[6], t[7],
               t[8], m_list.devices, m_list.unknown, m_list.wrongLines),
        MB_ICONINFORMATION);
    GetDlgItem(IDC_MSTP_ADD_POINTS)->EnableWindow(TRUE);
}

void CBACnetMSTPonLineMACs::AddDiscoveredPoints() {
    if (!UpdateData(TRUE)) return;
    // The fields can be edited after the parse, so they are checked again here. Nothing has been
    // written yet when the plan refuses.
    const AddPointsPlan plan = PlanAddedPoints({m_com1First, m_com1Last, m_points, m_repeat, m_from, m_to});
    if (plan.refusal != nullptr) {
        AfxMessageBox(plan.refusal);
        return;
    }
    Progress()->SetRange32(1, plan.total);
    // Runs on across the repeats, so the points follow each other without gaps. From 121 with 30
    // points and one repeat, the first MAC gets 121 to 150 and the next MAC 151 to 180.
    int k = 0;
    int disabled = 0;
    for (int r = 0; r <= m_repeat; ++r) {
        const int mac = m_list.mac + r;
        for (int i = 0; i < m_points; ++i, ++k) {
            // The user may ask for more points than the list holds; the rest are filled with
            // default entries.
            const DiscoveryEntry entry = i < static_cast<int>(m_list.entries.size())
                                             ? m_list.entries[static_cast<std::size_t>(i)]
                                             : DiscoveryEntry{};
            const int instance = WholeInstance(entry.instance);
            int code = GatewayCodeOfBacnetType(entry.type);
            int number = instance;
            // The database numbers objects from 1: an instance 0 cannot be polled.
            if (instance < 1) {
                // Counts only entries that would have been active: a type with code 0 is not
                // reported as newly disabled.
                if (code != 0) ++disabled;
                code = 0;
                number = 1;
            }
            const int point = m_from + k;
            ShowResult(Format("Adding point %d of %d to RMT-%d = %s\nMAC-%d repeat %d of %d", k + 1,
                              plan.total, point, GatewayPointName(entry.type, instance).c_str(), mac, r,
                              m_repeat));
            std::string reply;
            const StoredPoint stored = GatewayStoredPoint(kGtwBacnetMstp, mac, code, number);
            SendAndWait(GatewayRecordWriteFrame(point, stored), reply); // its result is not reported
            Sleep(kRecordPauseMs);
            PumpMessage();
            Progress()->SetPos(k + 1);
        }
    }
    Progress()->SetPos(0);
    // Reads the form again, so m_grow follows the check box as it stands after the writes.
    if (!UpdateData(TRUE)) return;
    if (disabled > 0)
        ShowResult(Format("%d points of instance 0 were added disabled: the database numbers objects from 1.",
                          disabled));
    if (!m_grow) {
        AfxMessageBox(Tr6(kNotGrownText));
        return;
    }
    const int first = m_com1First - 1;
    const int last = plan.newLast - 1;
    // Each number less 1, low byte first, the reverse of ReadDiscoverySettings. First 1 and last
    // 300 become 0 and 299, that is 00 00 2B 01.
    const std::uint8_t range[4] = {static_cast<std::uint8_t>(first), static_cast<std::uint8_t>(first >> 8),
                                   static_cast<std::uint8_t>(last), static_cast<std::uint8_t>(last >> 8)};
    std::string reply;
    if (SendAndWait(ExtMemoryWriteFrame(0, kRangeAddress, range), reply) != 0)
        AfxMessageBox(Tr6(kTextWriteDevice));
    m_repeat = m_points = m_from = m_to = 0;
    UpdateData(FALSE);
    // Reads the range back from the gateway, so the form shows what is stored there and not what
    // was sent.
    ReadDiscoverySettings();
    // Prevents the same list from being added a second time; another parse switches the button on
    // again.
    GetDlgItem(IDC_MSTP_ADD_POINTS)->EnableWindow(FALSE);
}

void CBACnetMSTPonLineMACs::CleanDiscoveryFile(const std::string& path) {
    std::string text;
    if (!ReadTextFile(path, text, kMostDiscoveryFileBytes)) {
        CliFileOpenError(path, "BACnetMSTPonLineMACs(1336)");
        AfxMessageBox(Tr6(kRemoteReadDiskText));
        return;
    }
    std::string kept;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t end = std::min(text.find('\n', at), text.size());
        // Drops the error lines, which the walks begin with '*'. The length takes in the newline,
        // and substr stops at the text's end for a last line without one. Empty lines are kept.
        if (text[at] != '*') kept += text.substr(at, end + 1 - at);
        at = end + 1;
    }
    const std::string clean = ProjectFilePath(kMstpCleanFile);
    // The kept text goes to a separate file that then replaces the original. If the writing fails,
    // the replacement is not tried and the original stays as it was.
    if (!WriteTextFile(clean, kept) || !ReplaceFile(clean, path)) {
        CliFileOpenError(clean, "BACnetMSTPonLineMACs(1351)");
        AfxMessageBox(Tr6(kRemoteWriteDiscText));
    }
}

// --- present value ---

void CBACnetMSTPonLineMACs::ReadBacnetPresentValue() {
    if (!UpdateData(TRUE)) return;
    if (m_objectType < 0 || m_objectType >= kMstpObjectTypes) {
        AfxMessageBox("Wrong object type");
        return;
    }
    const int type = BacnetTypeOfEntry(m_objectType);
    // The query pumps messages, so without this a second click could start another command in the
    // middle of this one.
    EnableControls(kCommandControls, false);
    BeginWaitCursor();
    const std::string object = BacnetObjectText(m_objectType, m_instance);
    Query query;
    query.frame = [&](int address) {
        return MstpObjectFrame(kTablePresentValue, m_commandMac, address, static_cast<float>(m_instance),
                               type);
    };
    query.commError = "Comm error with GTW7 doing point present value read.";
    query.errorLine = [&](const MstpQueryReply& r) {
        ShowResult(Format("[%s] =\t**ERROR: %s\n", object.c_str(), MstpQueryErrorName(r.code)));
    };
    MstpQueryReply reply;
    if (RunGatewayQuery(query, reply) == MstpQueryEnd::Success) {
        // Puts the value into the edit field too, where it can be changed and written back. If the
        // read does not succeed, the field keeps its earlier value.
        m_value = reply.value;
        UpdateData(FALSE);
        if (IsBinaryBacnetType(type))
            ShowResult(Format("%s = [%d] PRESENT-VALUE = %s\n", object.c_str(), WholeInstance(reply.value),
                              reply.value != 0.0f ? "active" : "inactive"));
        else
            ShowResult(
                Format("%s = [%1.3f] PRESENT-VALUE\n", object.c_str(), static_cast<double>(reply.value)));
    }
    EnableControls(kCommandControls, true);
    EndWaitCursor();
}

void CBACnetMSTPonLineMACs::WriteBacnetPresentValue(int command) {
    if (!UpdateData(TRUE)) return;
    if (m_objectType < 0 || m_objectType >= kMstpObjectTypes) {
        AfxMessageBox("Wrong object type");
        return;
    }
    const int type = BacnetTypeOfEntry(m_objectType);
    // Only a real write needs a valid value; relinquishing skips the check.
    if (command == kWriteCommand) {
        const PresentValueCheck check = CheckPresentValue(type, m_value);
        // The checked value replaces the entered one even when it is refused, so the form then
        // shows what the check returned, and nothing is sent.
        m_value = check.value;
        if (!check.ok) {
            AfxMessageBox(check.message);
            UpdateData(FALSE);
            return;
        }
    }
    Query query;
    query.frame = [&](int address) {
        return MstpWriteFrame(m_commandMac, address, static_cast<float>(m_instance), type, m_priority,
                              command, m_value);
    };
    query.notReadyWaitMs = kWriteNotReadyMs;
    query.commError = "Comm error with GTW7 doing point present value write.";
    query.errorLine = [&](const MstpQueryReply& r) {
        ShowResult(Format("[%s] =\t**ERROR: %s\n", BacnetObjectText(m_objectType, m_instance).c_str(),
                          MstpQueryErrorName(r.code)));
    };
    MstpQueryReply reply;
    if (RunGatewayQuery(query, reply) == MstpQueryEnd::Success)
        ShowResult(Format("Write result = %s\n", reply.text.c_str()));
    Sleep(kWaitStepMs);
    // Reads the value back to show the effect of the command. With "all 16 priorities" checked
    // this is skipped: the read would enable the command controls again in the middle of the
    // OnRelinquish loop.
    if (!m_allPriorities) ReadBacnetPresentValue();
}

void CBACnetMSTPonLineMACs::OnPreviousInstance() {
    if (!UpdateData(TRUE)) return;
    m_instance = std::max(0, m_instance - 1);
    // The new instance must reach the form first, because ReadBacnetPresentValue begins by reading
    // the form and would otherwise restore the old number. At 0 the instance stays and is simply
    // read again.
    UpdateData(FALSE);
    ReadBacnetPresentValue();
}

void CBACnetMSTPonLineMACs::OnNextInstance() {
    if (!UpdateData(TRUE)) return;
    // Stops at 4194303, the highest number the field check lets through.
    m_instance = std::min(kMostInstance, m_instance + 1);
    UpdateData(FALSE);
    ReadBacnetPresentValue();
}

void CBACnetMSTPonLineMACs::OnWriteFixed(const char* value) {
    // Sets the control and not m_value, since the write command reads the form first and would
    // overwrite the member.
    SetDlgItemText(IDC_MSTP_VALUE, value);
    WriteBacnetPresentValue(kWriteCommand);
}

void CBACnetMSTPonLineMACs::OnRelinquish() {
    if (!UpdateData(TRUE)) return;
    if (!m_allPriorities) {
        WriteBacnetPresentValue(kRelinquishCommand);
        return;
    }
    EnableControls(kCommandControls, false);
    Progress()->SetRange32(1, 16);
    for (int priority = 1; priority <= 16; ++priority) {
        m_priority = priority;
        // Each write reads the priority back from the form, so without this all 16 passes would
        // use the priority selected there.
        UpdateData(FALSE);
        Progress()->SetPos(priority);
        // Each pass ends with a 250 ms pause, so the loop takes at least 16 x 250 = 4000 ms. A
        // priority that fails does not stop the ones after it.
        WriteBacnetPresentValue(kRelinquishCommand);
    }
    Progress()->SetPos(0);
    EnableControls(kCommandControls, true);
}
