#include "remote/RemotosDobleNucleo.h"

#include <algorithm>

#include "device/DeviceTexts.h"
#include "device/FactoryTest.h"
#include "device/ReportWriter.h"
#include "link/ControllerFacts.h"
#include "link/Frame.h"
#include "link/LinkState.h"
#include "link/Points.h"
#include "link/SendAndWait.h"
#include "link/Tables.h"
#include "platform/io/Clock.h"
#include "platform/io/Encoding.h"
#include "platform/io/TextFile.h"
#include "remote/Remote.h"
#include "remote/RemoteFormats.h"
#include "remote/RemoteTexts.h"
#include "resources/celmora/RemoteTemplates.h"
#include "state/BusAddress.h"
#include "state/Identity.h"
#include "state/Project.h"
#include "state/RunMode.h"
#include "state/Settings.h"

namespace {

constexpr float kDualCoreFirmware = 2.48f;
constexpr float kRangeQueryFirmware = 2.77f;
constexpr int kPortAddress = 2; // bank 3: the port byte is data byte 11 of this read
constexpr int kPortByte = 11;
constexpr int kCorePort = 3;    // COM3: the second core polls
constexpr int kReadOnlyPoint = 55; // RMT-55 is never overridden
constexpr int kListRows = 20;
constexpr int kLastFirstListed = kExpandedLastPoint - kListRows + 1;
constexpr int kListingHeadWidth = 30;
constexpr const char* kHeader = "[INICIO REMOTOS DOBLE NUCLEO]";
constexpr const char* kListingFile = "REMOTE_DUAL_CORE.TXT";

// Timer 1.
constexpr UINT kFirstTickMs = 300;
constexpr UINT kFastTickMs = 50;
constexpr UINT kTickMs = 400;
constexpr UINT kGatewayTickMs = 500;
constexpr int kFailedPauseMs = 200;
constexpr int kClearPauseMs = 50;

const Texts6 kTitle = {
    W("Puntos para comunicaciones remotas doble núcleo 51..255"),
    "Points for remote communications dual core 51..255",
    W("Points pour communications à distance double noyau 51..255"),
    "Punkte für Fernkommunikation Dual-Core 51..255",
    "Punti per comunicazioni remote doppio nucleo 51..255",
    "Punten voor communicatie op afstand dual core 51..255",
};
const Texts6 kMappingGroup = {
    "Modificar mapeo del punto", "Modify point mapping", "Modifier le mappage du point",
    "Punktzuordnung bearbeiten", "Modifica mappatura del punto", "Punttoewijzing wijzigen",
};
const Texts6 kCommandGroup = {
    "Comandar el valor de un punto remoto", "Command a remote point value",
    "Commander la valeur d'un point distant", "Wert eines Fernpunkts befehlen",
    "Comandare il valore di un punto remoto", "Waarde van een extern punt bedienen",
};
const Texts6 kClearGroup = {
    "Inicializar (borrar) todos los puntos remotos", "Initialize (clear) all remote points",
    W("Initialiser (effacer) tous les points distants"), W("Alle Fernpunkte initialisieren (löschen)"),
    "Inizializzare (cancellare) tutti i punti remoti", "Alle externe punten initialiseren (wissen)",
};
const Texts6 kRangesGroup = {
    "Seleccionar rangos", "Select ranges", W("Sélectionner les plages"),
    W("Bereiche auswählen"), "Selezionare gli intervalli", "Bereiken selecteren",
};
const Texts6 kSaveChanges = {
    "Guardar cambios", "Save changes", "Enregistrer les modifications",
    W("Änderungen speichern"), "Salva modifiche", "Wijzigingen opslaan",
};
const Texts6 kRead = {"Leer", "Read", "Lire", "Lesen", "Leggi", "Lezen"};
const Texts6 kExit = {"Salir", "Exit", "Quitter", "Beenden", "Esci", "Afsluiten"};
const Texts6 kAutoText = {
    "Auto++ texto", "Auto++ text", "Auto++ texte", "Auto++ Text", "Auto++ testo", "Auto++ tekst",
};
const Texts6 kCacheInfo = {
    W("Info caché"), "Cache info", "Info cache", "Cache-Info", "Info cache", "Cache-info",
};

const Texts6 kFirmware248Refusal = {
    W("Se necesita la versión 2.48 ó mayor para acceder a esta función."),
    "Version 2.48 or higher is required to access this feature.",
    W("Version 2.48 ou ultérieure pour utiliser cette fonction est nécessaire."),
    W("Version 2.48 oder höher, um diese Funktion nutzen zu können benötigt."),
    W("è necessaria la versione 2.48 o superiore per utilizzare questa funzione."),
    "Versie 2.48 of hoger om deze functie te gebruiken is nodig.",
};
const Texts6 kDualCoreRefusal = {
    W("El control no es un TQ-dobleNúcleo ó el segundo núcleo no esta operativo."),
    "The control is not an TQ-dual core or the second core is not operative.",
    W("Le contrôle est pas un TQ de noyau-double ou le second noyau ne fonctionne pas."),
    "Die Steuerung wird kein TQ-Dual-Core oder der zweite Kern nicht in Betrieb ist.",
    W("Controllo non è un nucleo TQ-duale o il secondo core non funziona."),
    "Controle is geen TQ-dual core of de tweede kern werkt niet.",
};
const Texts6 kReservedPoints = {
    W("Los puntos remotos:\n\n\tRMT-51..54\n\tRES_FLT-41..44\n\nSon reservados sólo para esclavos TQ8 con las "
      "direcciones 100..103."),
    "Remote points: RMT-41..44 51..54 and RES_FLT-sn reserved only for slaves with addresses 100..103.",
    W("Points éloignés: RMT-41..44 51..54 et RES_FLT-SN réservé uniquement pour les esclaves avec des adresses "
      "100..103."),
    W("Remote-Punkte: RMT-41..44 51..54 und RES_FLT-Sn nur für Slaves mit Adressen 100..103 vorbehalten."),
    "Punti remoti: RMT-41..44 51..54 e RES_FLT-sn riservato solo per slave con gli indirizzi 100..103.",
    "Remote punten: RMT-41..44 51..54 en RES_FLT-sn gereserveerd voor slaves met adressen 100..103.",
};
const Texts6 kSlaveAddressNote = {
    W("NOTA:\n\nLas direcciones para los TQ8 remotos por modbus deben de ser 100, 101, 102 ó 103 solamente."),
    "NOTE:\n\nThe addresses for slaves remotes should be 100, 101, 102 or 103 only.",
    W("NOTA:\n\nLas direcciones para los controles esclavos remotos deben de ser 100, 101, 102 ó 103 solamente."),
    W("HINWEIS:\n\nDie Adressen für Slaves Fernbedienungen sollte 100, 101, 102 oder 103 nur sein."),
    "NOTA:\n\nGli indirizzi per slave telecomandi dovrebbero essere 100, 101, 102 o 103 solo.",
    "OPMERKING:\n\nDe adressen voor slaven afstandsbedieningen moet 100, 101, 102 of 103 alleen.",
};
const Texts6 kCom3Warning = {
    W("Asegúrese de no registrar en COM3 un esclavo con la misma dirección que uno ya existente en COM2. Si "
      "ocurre, habrá problemas de comunicación con los esclavos de dirección repetida en COM2 / COM3. Se permite "
      "registrar en COM3 uno o más esclavos TQ8 con una dirección distinta que no se haya registrado antes en "
      "COM2 y viceversa."),
    "Be sure not to register a slave in the same address in COM3 with one that already exists on COM2. If it does "
    "occur communication problems with the slaves who repeated direction in the COM2 / COM3. It is allowed to "
    "register one or more slaves TQ8 with a different address in COM3 that has not been previously registered in "
    "COM2 and vice versa.",
    W("Veillez à ne pas enregistrer sur COM3 un esclave à la même adresse qu'un esclave déjà présent sur COM2. "
      "Sinon, les esclaves à l'adresse répétée sur COM2 / COM3 auront des problèmes de communication. Il est permis "
      "d'enregistrer sur COM3 un ou plusieurs esclaves TQ8 à une adresse différente qui n'a pas été enregistrée "
      "sur COM2, et inversement."),
    W("Registrieren Sie an COM3 keinen Slave mit einer Adresse, die an COM2 bereits vorhanden ist. Sonst haben "
      "die Slaves mit der doppelten Adresse an COM2 / COM3 Kommunikationsprobleme. Erlaubt ist, an COM3 einen oder "
      "mehrere TQ8-Slaves mit einer anderen Adresse zu registrieren, die an COM2 noch nicht registriert ist, und "
      "umgekehrt."),
    W("Non registrare su COM3 uno slave con lo stesso indirizzo di uno già presente su COM2. Altrimenti gli "
      "slave con l'indirizzo ripetuto su COM2 / COM3 avranno problemi di comunicazione. È consentito registrare su "
      "COM3 uno o più slave TQ8 con un indirizzo diverso non ancora registrato su COM2 e viceversa."),
    "Registreer op COM3 geen slave met hetzelfde adres als een slave die al op COM2 bestaat. Anders krijgen de "
    "slaves met het dubbele adres op COM2 / COM3 communicatieproblemen. Het is toegestaan op COM3 een of meer "
    "TQ8-slaves te registreren met een ander adres dat nog niet op COM2 is geregistreerd, en omgekeerd.",
};
const Texts6 kClearRmtQuestion = {
    W("¿Seguro quiere borrar todos los puntos RMT-51..255 del doble núcleo?"),
    "Are you sure you want to delete all RMT-51..255 points from the dual core?",
    W("Êtes-vous sûr de vouloir supprimer tous les points RMT-51..255 du double noyau ?"),
    W("Sind Sie sicher, dass Sie alle RMT-51..255 Punkte des Dual-Core löschen möchten?"),
    "Sei sicuro di voler eliminare tutti i punti RMT-51..255 dal doppio nucleo?",
    "Weet u zeker dat u alle RMT-51..255 punten van de dual core wilt verwijderen?",
};
const Texts6 kClearResFltQuestion = {
    W("¿Seguro quiere borrar todos los puntos RST_FLT-41..255 del doble núcleo?"),
    "Are you sure you want to delete all RST_FLT-41..255 points from the dual core?",
    W("Êtes-vous sûr de vouloir supprimer tous les points RST_FLT-41..255 du double noyau ?"),
    W("Sind Sie sicher, dass Sie alle RST_FLT-41..255 Punkte des Dual-Core löschen möchten?"),
    "Sei sicuro di voler eliminare tutti i punti RST_FLT-41..255 dal doppio nucleo?",
    "Weet u zeker dat u alle RST_FLT-41..255 punten van de dual core wilt verwijderen?",
};
const Texts6 kInfoText = {
    W("Los puntos remotos DC \n%s-51..255 \nson comandados por COM%d \nen el núcleo %d."),
    "The DC remote points \n%s-51..255 \nare commanded by COM%d \nin core %d.",
    "Les points distants DC \n%s-51..255 \nsont pilotés par COM%d \ndans le noyau %d.",
    "Die DC-Fernpunkte \n%s-51..255 \nwerden von COM%d \nim Kern %d gesteuert.",
    "I punti remoti DC \n%s-51..255 \nsono comandati da COM%d \nnel nucleo %d.",
    "De DC externe punten \n%s-51..255 \nworden bestuurd door COM%d \nin kern %d.",
};
// Spanish in every language, as the controller's users know them.
constexpr const char* kSaveFailed = "Error al guardar cambios.";
constexpr const char* kSlaveStepRefusal = "Direccion válida para TQ8 remoto 100..103";
constexpr const char* kReadOnlyText = "El punto remoto RMT-55 es de solo lectura.";

const char* KindName(ExpandedKind kind) {
    return kind == ExpandedKind::Rmt ? "RMT" : "RES_FLT";
}

int ObjectTypeOf(ExpandedKind kind) {
    return kind == ExpandedKind::Rmt ? kObjAO : kObjAI;
}

int LabelTypeOf(ExpandedKind kind) {
    return kind == ExpandedKind::Rmt ? kObjRemote : kObjResFlt;
}

int SlotOf(ExpandedKind kind, int n) {
    return RemoteLabelSlot(LabelTypeOf(kind), n, true);
}

} // namespace

// --- record formats ---

int DualCoreTypeIndex(int code) {
    if (code == kSlaveCode) return kSlaveTypeIndex;
    return code >= 0 && code <= kWirelessTypeIndex ? code : 0;
}

int DualCoreTypeCode(int typeIndex) {
    return typeIndex == kSlaveTypeIndex ? kSlaveCode : typeIndex;
}

DualCoreMapping DualCoreMappingOf(const ExpandedRecord& r) {
    DualCoreMapping m{r[0], DualCoreTypeIndex(r[1]), r[2] * 256 + r[3] + 1};
    if (m.typeIndex == 0 && m.address == 0) m.address = 1;
    return m;
}

ExpandedRecord DualCoreRecordOf(const DualCoreMapping& m) {
    return {static_cast<std::uint8_t>(m.address), static_cast<std::uint8_t>(DualCoreTypeCode(m.typeIndex)), 0,
            static_cast<std::uint8_t>(m.number - 1)};
}

bool DualCoreReservedPoint(ExpandedKind kind, int n) {
    return kind == ExpandedKind::Rmt ? n >= 51 && n <= 54 : n >= 41 && n <= 44;
}

ExpandedKind DualCoreRecordKind(int record) {
    return record <= kDualCoreRmtRecords ? ExpandedKind::Rmt : ExpandedKind::ResFlt;
}

int DualCorePointOfRecord(int record) {
    return record <= kDualCoreRmtRecords ? record + 50 : record - kDualCoreRmtRecords + 40;
}

std::string DualCoreRecordName(int record) {
    return Format("%s-%d", KindName(DualCoreRecordKind(record)), DualCorePointOfRecord(record));
}

std::string DualCoreListRow(ExpandedKind kind, int n, int status, float value, const DualCoreMapping& m,
                            float firmware, int language) {
    const bool unmapped = m.address == 0 || m.typeIndex == 0;
    const std::string statusText = unmapped ? "---     \t" : OptomuxStatusText(status, firmware, false);
    return Format("%s-%d    \t%d    \t\t%s-%03d    \t%s    \t%3.2f", kind == ExpandedKind::Rmt ? "RMT" : "REF_FLT",
                  n, m.address, RemoteShortName(m.typeIndex, language).c_str(), m.number, statusText.c_str(),
                  static_cast<double>(value));
}

std::string DualCoreListingLine(ExpandedKind kind, int n, const DualCoreMapping& m, const std::string& label,
                                int language) {
    std::string head = Format("%s-%2d\t %3d     %s-%d", KindName(kind), n, m.address,
                              RemoteShortName(m.typeIndex, language).c_str(), m.number);
    head.resize(kListingHeadWidth, ' ');
    return head + "\t[" + label + "]\n";
}

// --- the dialog: construction and opening ---

CRemotosDobleNucleo::CRemotosDobleNucleo() : CRemotePointDialog(IDD_REMOTOS_DOBLE_NUCLEO, "REMOTE_DUAL_CORE.INI") {
    ON_BN_CLICKED(IDC_XP_LIST_RMT, &CRemotosDobleNucleo::OnListRmt);
    ON_BN_CLICKED(IDC_XP_LIST_RESFLT, &CRemotosDobleNucleo::OnListResFlt);
    ON_BN_CLICKED(IDC_XP_LIST_DOWN, &CRemotosDobleNucleo::OnListDown);
    ON_BN_CLICKED(IDC_XP_LIST_UP, &CRemotosDobleNucleo::OnListUp);
    ON_BN_CLICKED(IDC_XP_LIST_DOWN20, &CRemotosDobleNucleo::OnListDown20);
    ON_BN_CLICKED(IDC_XP_LIST_UP20, &CRemotosDobleNucleo::OnListUp20);
    ON_BN_CLICKED(IDC_XP_LIST_UPDATE, &CRemotosDobleNucleo::OnListUpdate);
    ON_BN_CLICKED(IDC_XP_EDIT_RMT, &CRemotosDobleNucleo::OnEditRmt);
    ON_BN_CLICKED(IDC_XP_EDIT_RESFLT, &CRemotosDobleNucleo::OnEditResFlt);
    ON_BN_CLICKED(IDC_RMT_READ_POINT, &CRemotosDobleNucleo::OnReadPoint);
    ON_BN_CLICKED(IDC_RMT_SAVE_CHANGES, &CRemotosDobleNucleo::OnSaveChanges);
    ON_BN_CLICKED(IDC_XP_POINT_DOWN, &CRemotosDobleNucleo::OnPointDown);
    ON_BN_CLICKED(IDC_XP_POINT_UP, &CRemotosDobleNucleo::OnPointUp);
    ON_BN_CLICKED(IDC_RMT_POINT_PLUS, &CRemotosDobleNucleo::OnPointPlus);
    ON_BN_CLICKED(IDC_RMT_ADDRESS_PLUS, &CRemotosDobleNucleo::OnAddressPlus);
    ON_CBN_SELCHANGE(IDC_RMT_TYPE, &CRemotosDobleNucleo::ApplyTypeRule);
    ON_BN_CLICKED(IDC_XP_COMMAND_DOWN, &CRemotosDobleNucleo::OnCommandDown);
    ON_BN_CLICKED(IDC_XP_COMMAND_UP, &CRemotosDobleNucleo::OnCommandUp);
    ON_BN_CLICKED(IDC_XP_COMMAND_READ, &CRemotosDobleNucleo::OnCommandRead);
    ON_BN_CLICKED(IDC_RMT_WRITE, &CRemotosDobleNucleo::OnWriteCommand);
    ON_BN_CLICKED(IDC_RMT_OVERRIDE, &CRemotosDobleNucleo::OnOverrideCommand);
    ON_BN_CLICKED(IDC_RMT_AUTO, &CRemotosDobleNucleo::OnReleaseCommand);
    ON_BN_CLICKED(IDC_XP_CLEAR_RMT, &CRemotosDobleNucleo::OnClearRmt);
    ON_BN_CLICKED(IDC_XP_CLEAR_RESFLT, &CRemotosDobleNucleo::OnClearResFlt);
    ON_BN_CLICKED(IDC_XP_SYNCH, &CRemotosDobleNucleo::OnSynchCache);
    ON_BN_CLICKED(IDC_RMT_MAX_TO_POLL, &CRemotosDobleNucleo::OnMaxToPoll);
    ON_BN_CLICKED(IDC_RMT_DOCUMENT, &CRemotosDobleNucleo::GenerateDocumentation);
    ON_BN_CLICKED(IDC_RMT_SAVE_TO_DISK, &CRemotosDobleNucleo::SaveToDisk);
    ON_BN_CLICKED(IDC_RMT_RESTORE_FROM_DISK, &CRemotosDobleNucleo::RestoreFromDisk);
}

void CRemotosDobleNucleo::DoDataExchange(CDataExchange* pDX) {
    CRemotePointDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_XP_FIRST, m_firstListed);
    DDV_MinMaxInt(pDX, m_firstListed, 1, kExpandedLastPoint);
    DDX_Radio(pDX, IDC_XP_LIST_RMT, m_listKind);
    DDX_Text(pDX, IDC_XP_POINT, m_point);
    DDV_MinMaxInt(pDX, m_point, 1, kExpandedLastPoint);
    DDX_Radio(pDX, IDC_XP_EDIT_RMT, m_pointKind);
    DDX_Text(pDX, IDC_RMT_ADDRESS, m_address);
    DDV_MinMaxInt(pDX, m_address, 0, 254);
    DDX_CBIndex(pDX, IDC_RMT_TYPE, m_typeIndex);
    DDX_Text(pDX, IDC_RMT_NUMBER, m_number);
    DDV_MinMaxInt(pDX, m_number, 1, 255);
    DDX_Text(pDX, IDC_XP_LABEL, m_label);
    DDV_MaxChars(pDX, m_label, static_cast<int>(kRemoteLabelChars));
    DDX_Check(pDX, IDC_RMT_AUTO_SAVE, m_autoSave);
    DDX_Check(pDX, IDC_XP_AUTO_TEXT, m_autoText);
    DDX_Check(pDX, IDC_XP_CACHE_INFO, m_cacheInfo);
    DDX_Text(pDX, IDC_RMT_COMMAND_POINT, m_commandPoint);
    DDV_MinMaxInt(pDX, m_commandPoint, 1, kExpandedLastPoint);
    DDX_Text(pDX, IDC_RMT_COMMAND_VALUE, m_commandValue);
}

BOOL CRemotosDobleNucleo::OnInitDialog() {
    if (auto* combo = dynamic_cast<CComboBox*>(GetDlgItem(IDC_RMT_TYPE)))
        for (const std::string& item : RemoteTypeItems())
            combo->AddString(item);
    CRemotePointDialog::OnInitDialog();
    SetCaptions(kTitle, {{IDC_XP_MAPPING_GROUP, &kMappingGroup},
                         {IDC_XP_COMMAND_GROUP, &kCommandGroup},
                         {IDC_XP_CLEAR_GROUP, &kClearGroup},
                         {IDC_XP_RANGES_GROUP, &kRangesGroup},
                         {IDC_XP_ADDRESS_CAPTION, &kRemoteCaptionAddress},
                         {IDC_XP_TYPE_CAPTION, &kRemoteCaptionType},
                         {IDC_RMT_READ_POINT, &kRead},
                         {IDC_XP_COMMAND_READ, &kRead},
                         {IDC_RMT_SAVE_CHANGES, &kSaveChanges},
                         {IDC_RMT_POINT_PLUS, &kRemoteCaptionPointPlus},
                         {IDC_RMT_ADDRESS_PLUS, &kRemoteCaptionAddressPlus},
                         {IDC_RMT_AUTO_SAVE, &kRemoteCaptionAutoSave},
                         {IDC_XP_AUTO_TEXT, &kAutoText},
                         {IDC_XP_CACHE_INFO, &kCacheInfo},
                         {IDC_RMT_WRITE, &kRemoteCaptionWrite},
                         {IDC_RMT_MAX_TO_POLL, &kRemoteCaptionMaxToPoll},
                         {IDC_RMT_DOCUMENT, &kRemoteCaptionDocument},
                         {IDC_RMT_SAVE_TO_DISK, &kCaptionSaveToDisk},
                         {IDC_RMT_RESTORE_FROM_DISK, &kCaptionRestoreFromDisk},
                         {IDCANCEL, &kExit}});
    if (!OpenRemotePort()) {
        AbandonTransferIfAny();
        return TRUE;
    }
    const bool refused = g_firmwareVersion < kDualCoreFirmware || !DetectDualCore();
    if (refused) {
        if (!g_commandLineMode) Tell(Tr6(g_firmwareVersion < kDualCoreFirmware ? kFirmware248Refusal : kDualCoreRefusal));
        NoteProblem("the controller has no working second core, or its firmware is below 2.48");
        if (InProjectTransfer())
            AbandonProjectTransfer();
        else
            OnCancel();
        return TRUE;
    }
    OpenForCommandLine("dual core remote points O22/N2", 45);
    m_progress.SetRange(1, kListRows);
    m_paused = false;
    m_busy = false;
    m_row = 0;
    m_fastFill = true;
    for (std::string& label : m_labels)
        label.clear();
    if (!InProjectTransfer()) {
        const bool loaded = ReadRemoteLabels(ProjectFilePath(kDualCoreLabelsFile), m_labels);
        if (!loaded && !g_commandLineMode) Tell(std::string("Error reading ") + kDualCoreLabelsFile);
    }
    RefreshListKind(ExpandedKind::ResFlt);
    RefreshListKind(ExpandedKind::Rmt);
    UpdateData(FALSE);
    if (!SetListTimer(kFirstTickMs)) AbandonTransferIfAny();
    return TRUE;
}

void CRemotosDobleNucleo::OnCancel() {
    KillTimer(1);
    CloseDeviceDialog(*this);
}

// --- the list ---

void CRemotosDobleNucleo::RefreshListKind(ExpandedKind kind) {
    m_listKind = kind == ExpandedKind::Rmt ? 0 : 1;
    for (int row = 0; row < kListRows; ++row)
        SetDlgItemText(RowId(row), "???");
    SetDlgItemText(IDC_XP_LIST_RANGE, kind == ExpandedKind::Rmt ? "RMT-51..255" : "RES_FLT-41..255");
    m_firstListed = kExpandedFirstRmt;
    std::string reply;
    int port = 0;
    if (SendAndWait(TableReadFrame(kTableExtMemory, kBankDualCoreRemotes, kPortAddress), reply) == 0 &&
        ReplyHasBytes(reply, kPortByte + 1))
        port = HexToByte(ReplyByteOffset(kPortByte), reply) == 2 ? 2 : 3;
    int core = port - 1;
    if (g_firmwareVersion >= kRangeQueryFirmware) {
        ReadRemoteRange(kind == ExpandedKind::ResFlt ? kObjResFlt : kObjRemote, port);
        core = port == kCorePort ? 2 : 1;
        m_rangeMode = kind == ExpandedKind::ResFlt && port != kCorePort ? 1 : 2;
        const char* resFltRange = m_rangeMode == 1 ? "RES_FLT-51..255" : "RES_FLT-41..255";
        SetDlgItemText(IDC_XP_LIST_RESFLT, resFltRange);
        SetDlgItemText(IDC_XP_EDIT_RESFLT, resFltRange);
    } else {
        m_rangeMode = 0;
    }
    SetDlgItemText(IDC_XP_INFO, Format(Tr6(kInfoText).c_str(), kind == ExpandedKind::Rmt ? "RMT_X" : "RMT_X_RF",
                                       port, core));
    if (kind == ExpandedKind::ResFlt) m_firstListed = m_rangeMode == 1 ? kNvramFirstResFlt : kDualCoreFirstResFlt;
}

void CRemotosDobleNucleo::OnListRmt() {
    if (!UpdateData(TRUE)) return;
    RefreshListKind(ExpandedKind::Rmt);
    RestartList();
    UpdateData(FALSE);
}

void CRemotosDobleNucleo::OnListResFlt() {
    if (!UpdateData(TRUE)) return;
    RefreshListKind(ExpandedKind::ResFlt);
    RestartList();
    UpdateData(FALSE);
}

int CRemotosDobleNucleo::ListLowerBound() const {
    if (m_listKind == 0) return kExpandedFirstRmt;
    return m_rangeMode == 1 ? kNvramFirstResFlt : kDualCoreFirstResFlt;
}

void CRemotosDobleNucleo::MoveList(int delta, bool restart) {
    if (!UpdateData(TRUE)) return;
    m_firstListed = std::clamp(m_firstListed + delta, ListLowerBound(), kLastFirstListed);
    if (restart) {
        for (int row = 0; row < kListRows; ++row)
            SetDlgItemText(RowId(row), "???");
        RestartList();
    }
    UpdateData(FALSE);
}

void CRemotosDobleNucleo::RestartList() {
    m_row = 0;
    m_fastFill = true;
}

int CRemotosDobleNucleo::RowId(int row) const {
    return row < 10 ? IDC_XP_ROW_FIRST + row : IDC_XP_ROW_SECOND + row - 10;
}

void CRemotosDobleNucleo::OnTimer(UINT_PTR idEvent) {
    if (idEvent != 1 || ListRests() || m_paused) return; // the timer keeps running
    if (InProjectTransfer()) {
        if (TakeTransferTick()) RunProjectTransfer();
        return;
    }
    if (!ListTick()) {
        Sleep(kFailedPauseMs); // the row is tried again on the next tick
        return;
    }
    SetListTimer(g_gtw7Standalone ? kGatewayTickMs : m_fastFill ? kFastTickMs : kTickMs);
}

bool CRemotosDobleNucleo::ListTick() {
    const ExpandedKind kind = m_listKind == 0 ? ExpandedKind::Rmt : ExpandedKind::ResFlt;
    m_firstListed = std::clamp(m_firstListed, ListLowerBound(), kLastFirstListed);
    const int n = m_firstListed + m_row;
    SetDlgItemText(IDC_XP_LIST_RANGE, Format("%s-%d..%d [%d]", KindName(kind), m_firstListed,
                                             m_firstListed + kListRows - 1, n));
    m_progress.SetPos(m_row);

    std::string reply;
    if (SendAndWait(ObjectQueryFrame(g_busAddress, ObjectTypeOf(kind), n - 1), reply) != 0 ||
        !ReplyHasBytes(reply, 5))
        return false;
    const int status = HexToByte(ReplyByteOffset(0), reply);
    const float value = HexToFloat(ReplyByteOffset(1), reply);
    std::optional<ExpandedRecord> record;
    if (SendAndWait(ExpandedRecordReadFrame(ExpandedStore::DualCore, kind, n), reply) == 0)
        record = DecodeExpandedRecord(reply);
    if (!record) return false;
    SetDlgItemText(RowId(m_row),
                   DualCoreListRow(kind, n, status, value, DualCoreMappingOf(*record), g_firmwareVersion, g_language));

    if (++m_row >= kListRows) {
        m_row = 0;
        m_fastFill = false;
        if (m_cacheInfo && !m_busy) ShowStamp();
    }
    ShowListLabels();
    return true;
}

void CRemotosDobleNucleo::ShowListLabels() {
    const ExpandedKind kind = m_listKind == 0 ? ExpandedKind::Rmt : ExpandedKind::ResFlt;
    for (int k = 0; k < kListRows; ++k) {
        const int slot = SlotOf(kind, m_firstListed + k);
        SetDlgItemText(IDC_XP_LABEL_FIRST + k, slot >= 0 ? m_labels[static_cast<std::size_t>(slot)] : "");
    }
}

void CRemotosDobleNucleo::ShowStamp() {
    std::string reply;
    if (SendAndWait(LabelStampReadFrame(), reply) != 0) return;
    if (const std::optional<LabelStamp> stamp = DecodeLabelStamp(reply))
        SetDlgItemText(IDC_XP_STAMP, LabelStampText(*stamp));
}

// --- the edited point ---

int CRemotosDobleNucleo::EditedLowerBound() const {
    if (m_pointKind == 0) return kExpandedFirstRmt;
    return m_rangeMode == 1 ? kNvramFirstResFlt : kDualCoreFirstResFlt;
}

int CRemotosDobleNucleo::EditedSlot() const {
    return SlotOf(EditedKind(), m_point);
}

void CRemotosDobleNucleo::SetFields(const DualCoreMapping& m) {
    m_address = m.address;
    m_typeIndex = m.typeIndex;
    m_number = m.number;
}

void CRemotosDobleNucleo::SelectEditedKind(ExpandedKind kind) {
    if (!UpdateData(TRUE)) return;
    m_pointKind = kind == ExpandedKind::Rmt ? 0 : 1;
    m_point = EditedLowerBound();
    SetDlgItemText(IDC_XP_EDIT_RANGE, kind == ExpandedKind::Rmt ? "RMT-51..255" : "RES_FLT-41..255");
    UpdateData(FALSE);
    ReadMapping();
}

bool CRemotosDobleNucleo::ReadMapping() {
    if (!InProjectTransfer() && !UpdateData(TRUE)) return false;
    // Read raises to 51 or 41 whatever the range mode: RES_FLT-41..50 stay readable.
    m_point = std::max(m_point, m_pointKind == 0 ? kExpandedFirstRmt : kDualCoreFirstResFlt);
    std::string reply;
    bool read = false;
    if (SendAndWait(ExpandedRecordReadFrame(ExpandedStore::DualCore, EditedKind(), m_point), reply) == 0)
        if (const std::optional<ExpandedRecord> record = DecodeExpandedRecord(reply)) {
            SetFields(DualCoreMappingOf(*record));
            read = true;
        }
    if (m_typeIndex == 0 && m_address == 0) m_address = 1;
    if (const int slot = EditedSlot(); slot >= 0) m_label = m_labels[static_cast<std::size_t>(slot)];
    UpdateData(FALSE);
    ApplyTypeRule();
    return read;
}

void CRemotosDobleNucleo::ApplyTypeRule() {
    if (InProjectTransfer() || !UpdateData(TRUE)) return;
    GetDlgItem(IDC_RMT_ADDRESS)->EnableWindow(m_typeIndex != 0);
    GetDlgItem(IDC_RMT_NUMBER)->EnableWindow(m_typeIndex != 0);
}

bool CRemotosDobleNucleo::SaveMapping() {
    if (!UpdateData(TRUE)) return false;
    const bool quiet = (InProjectTransfer() && g_projectRestore) || g_commandLineMode;
    if (m_typeIndex != 0 && m_typeIndex != kSlaveTypeIndex && DualCoreReservedPoint(EditedKind(), m_point)) {
        Tell(Tr6(kReservedPoints));
        return false;
    }
    if (m_typeIndex == kSlaveTypeIndex) {
        if (m_address < 100 || m_address > 103) {
            if (!quiet) Tell(Tr6(kSlaveAddressNote));
            return false;
        }
        if (!quiet) Tell(Tr6(kCom3Warning));
    }
    m_point = std::max(m_point, m_pointKind == 0 ? kExpandedFirstRmt : kDualCoreFirstResFlt);
    std::string reply;
    const bool written = SendAndWait(ExpandedRecordWriteFrame(ExpandedStore::DualCore, EditedKind(), m_point,
                                                              DualCoreRecordOf(Fields())),
                                     reply) == 0;
    if (!InProjectTransfer()) {
        if (!written) Tell(kSaveFailed);
        RestartList();
    }
    const int slot = EditedSlot();
    if (slot >= 0) m_labels[static_cast<std::size_t>(slot)] = m_label;
    if (!InProjectTransfer() && !WriteLabelFile()) Tell(Tr6(kRemoteWriteDiscText));
    StampLabels(slot);
    UpdateData(FALSE);
    return written;
}

bool CRemotosDobleNucleo::WriteLabelFile() {
    return WriteRemoteLabels(ProjectFilePath(kDualCoreLabelsFile), kDualCoreLabelsHeader, m_labels);
}

void CRemotosDobleNucleo::StampLabels(int slot) {
    LabelStamp stamp;
    if (m_busy) {
        // A whole range is written: the second core learns it once, at the range's last slot.
        if (slot != kDualCoreRmtRecords - 1 && slot != kDualCoreRecords - 1) return;
        MarkStampAll(stamp);
    } else {
        std::string reply;
        if (SendAndWait(LabelStampReadFrame(), reply) != 0) return;
        const std::optional<LabelStamp> read = DecodeLabelStamp(reply);
        if (!read) return;
        stamp = *read;
        MarkStampSlot(stamp, slot);
    }
    const LocalTime now = GetLocalTime();
    SetStampTime(stamp, now.day, now.hour, now.minute, now.second);
    std::string reply;
    if (SendAndWait(LabelStampWriteFrame(stamp), reply) == 0) SetDlgItemText(IDC_XP_STAMP, LabelStampText(stamp));
}

bool CRemotosDobleNucleo::SlaveAddressBad() {
    if (m_typeIndex != kSlaveTypeIndex || (m_address >= 100 && m_address <= 103)) return false;
    Tell(kSlaveStepRefusal);
    return true;
}

void CRemotosDobleNucleo::StepPoint(int delta) {
    if (!UpdateData(TRUE) || SlaveAddressBad()) return;
    SaveMapping();
    m_point = std::clamp(m_point + delta, EditedLowerBound(), kExpandedLastPoint);
    UpdateData(FALSE);
    ReadMapping();
}

void CRemotosDobleNucleo::AutoNumber(bool pointPlus) {
    if (!UpdateData(TRUE)) return;
    if (m_autoSave) SaveMapping();
    std::string label = m_label;
    ReadMapping();
    const DualCoreMapping kept = Fields();
    StepPoint(+1);
    if (pointPlus)
        SetFields({kept.address, kept.typeIndex, std::min(kept.number + 1, 255)});
    else
        SetFields({std::min(kept.address + 1, 254), kept.typeIndex, kept.number});
    if (m_autoText) IncrementNameNumber(label);
    m_label = label;
    UpdateData(FALSE);
    ApplyTypeRule();
    if (m_autoSave) SaveMapping();
}

// --- commanding a point ---

int CRemotosDobleNucleo::CommandType() const {
    return m_pointKind == 0 ? kObjAO : kObjAI;
}

void CRemotosDobleNucleo::ReadCommandValue() {
    float value = 0;
    if (ReadPointValue(0, g_busAddress, CommandType(), m_commandPoint - 1, value) == 0) m_commandValue = value;
}

void CRemotosDobleNucleo::OnCommandRead() {
    if (!UpdateData(TRUE)) return;
    ReadCommandValue();
    UpdateData(FALSE);
}

void CRemotosDobleNucleo::StepCommandPoint(int delta) {
    if (!UpdateData(TRUE)) return;
    m_commandPoint = std::clamp(m_commandPoint + delta, EditedLowerBound(), kExpandedLastPoint);
    ReadCommandValue();
    UpdateData(FALSE);
}

void CRemotosDobleNucleo::CommandPoint(int mode) {
    if (!UpdateData(TRUE)) return;
    if (mode == kOverride && m_pointKind == 0 && m_commandPoint == kReadOnlyPoint) {
        Tell(kReadOnlyText);
        return;
    }
    WritePoint(0, g_busAddress, CommandType(), m_commandPoint - 1, m_commandValue, mode);
}

// --- whole ranges and the cache ---

void CRemotosDobleNucleo::ClearRange(ExpandedKind kind) {
    if (!UpdateData(TRUE)) return;
    const bool rmt = kind == ExpandedKind::Rmt;
    if (g_factoryTestMode != 1 && !AskYesNo(Tr6(rmt ? kClearRmtQuestion : kClearResFltQuestion))) return;
    BusyScope busy(*this);
    const std::size_t from = rmt ? 0 : kDualCoreRmtRecords;
    const std::size_t to = rmt ? kDualCoreRmtRecords : kRemoteLabelCount;
    for (std::size_t slot = from; slot < to; ++slot)
        m_labels[slot].clear();
    m_label.clear();
    UpdateData(FALSE);
    SaveMapping();
    m_paused = true;
    for (int row = 0; row < kListRows; ++row)
        SetDlgItemText(RowId(row), "???");
    RestartList();
    {
        LongOperation work(*this, &m_progress);
        for (const ClearWrite& write : ClearPlan(ExpandedStore::DualCore, kind)) {
            if (!work.Pump()) break;
            SetDlgItemText(IDC_XP_LIST_RANGE, Format(rmt ? "clr: RMT=%d" : "clr: RES_FLT=%d", write.firstPoint));
            std::string reply;
            const bool written = SendAndWait(ClearFrame(ExpandedStore::DualCore, write, false), reply) == 0;
            Sleep(kClearPauseMs);
            if (!written) {
                NoteProblem(Format("the clear stopped at %s-%d", KindName(kind), write.firstPoint));
                break;
            }
        }
    }
    m_paused = false;
    if (IsEnded()) return;
    m_pointKind = rmt ? 0 : 1;
    m_point = kExpandedLastPoint;
    UpdateData(FALSE);
    ReadMapping();
    SaveMapping(); // the label file, and the stamp with every change bit
}

void CRemotosDobleNucleo::OnSynchCache() {
    if (!UpdateData(TRUE)) return;
    m_pointKind = 1;
    m_point = kExpandedLastPoint;
    UpdateData(FALSE);
    ReadMapping();
    SaveMapping();
    ReadMapping();
}

// --- files ---

void CRemotosDobleNucleo::ReturnToFirstPoint() {
    m_pointKind = 0;
    m_point = kExpandedFirstRmt;
    UpdateData(FALSE);
}

void CRemotosDobleNucleo::SaveToDisk() {
    if (!InProjectTransfer() && !UpdateData(TRUE)) return;
    SaveSection({kHeader, kDualCoreRecords, DualCoreRecordName}, [this](int record, std::vector<std::string>& lines) {
        const ExpandedKind kind = DualCoreRecordKind(record);
        m_pointKind = kind == ExpandedKind::Rmt ? 0 : 1;
        m_point = DualCorePointOfRecord(record);
        SetFields({1, 1, 1}); // what a point not read would show
        UpdateData(FALSE);
        const bool read = ReadMapping();
        lines = {Format("[%s-%03d]", KindName(kind), m_point), Format("%d", m_address), Format("%d", m_typeIndex),
                 Format("%d", m_number)};
        return read;
    });
}

void CRemotosDobleNucleo::RestoreFromDisk() {
    if (!InProjectTransfer() && !UpdateData(TRUE)) return;
    OpenForCommandLine("dual core remote points O22/N2", 45);
    RestoreLimit limit;
    RestoreSection({kHeader, kDualCoreRecords, DualCoreRecordName}, 3, 0,
                   [this, &limit](int record, const std::string&, const std::vector<std::string>& values) {
                       if (record == 1) limit = HeaderRestoreLimit(ExpandedSection::DualCore, RestoredHeader());
                       const std::optional<RemoteMapping> mapping = RemoteFromSectionLines(values);
                       if (!mapping) return RecordResult::Invalid;
                       const ExpandedKind kind = DualCoreRecordKind(record);
                       const int n = DualCorePointOfRecord(record);
                       if (!RestoresPoint(ExpandedSection::DualCore, limit, kind, n)) return RecordResult::Skipped;
                       m_pointKind = kind == ExpandedKind::Rmt ? 0 : 1;
                       m_point = n;
                       SetFields({mapping->address, mapping->typeIndex, mapping->number});
                       m_label = m_labels[static_cast<std::size_t>(SlotOf(kind, n))]; // each point keeps its label
                       UpdateData(FALSE);
                       return SaveMapping() ? RecordResult::Written : RecordResult::NotWritten;
                   });
}

void CRemotosDobleNucleo::TransferSave() {
    SaveToDisk();
    if (g_createDocumentation) WriteDualCoreListing();
}

void CRemotosDobleNucleo::GenerateDocumentation() {
    if (!UpdateData(TRUE)) return;
    WriteDualCoreListing();
}

void CRemotosDobleNucleo::WriteDualCoreListing() {
    const int language = g_language;
    g_dualCoreActive = 1;
    GetPointLabel(kObjRemote, kExpandedFirstRmt, 1);
    WriteListing(
        kListingFile, kDualCoreRecords,
        [](ReportWriter& report) {
            WriteSpanishListingHead(report);
            report.Banner({"  [PUNTOS REMOTOS DOBLE NUCLEO RMT-51..255]"});
            report.Row("");
            report.Row("  #       Dir     ID        \t[Nombre]");
            report.Row("----      ----    ----      \t--------");
        },
        [this, language](ReportWriter& report, int record) {
            const ExpandedKind kind = DualCoreRecordKind(record);
            const int n = DualCorePointOfRecord(record);
            if (record == kDualCoreRmtRecords + 1) {
                report.Text("\n\n");
                report.Banner({"  [PUNTOS REMOTOS DOBLE NUCLEO RES_FLT-41..255]"});
                report.Row("");
                report.Row("  #              Dir     ID      \tNombre]");
                report.Row("----             ----    ----    \t--------");
            }
            m_pointKind = kind == ExpandedKind::Rmt ? 0 : 1;
            m_point = n;
            UpdateData(FALSE);
            if (ReadMapping())
                report.Text(DualCoreListingLine(kind, n, Fields(),
                                                GetPointLabel(static_cast<std::uint8_t>(LabelTypeOf(kind)),
                                                              static_cast<std::uint8_t>(n), 0),
                                                language));
            else
                report.NotRead(Format("%s-%2d", KindName(kind), n));
        },
        "\n[FIN]\n\n", Tr6(kRemoteNotepadText));
    ReturnToFirstPoint();
}
