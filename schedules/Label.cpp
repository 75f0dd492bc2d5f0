/*
 * Edits the table of 200 point labels, one record at a time or as a whole, with label 200 holding
 * the device name. Nearly every action works through the bound fields: it sets members, pushes
 * them to the controls, and calls ReadLabelRecord or WriteLabelRecord, which take them from the
 * controls again. Two snapshots steer the writes: m_deviceValues decides whether a frame is sent,
 * m_shownValues whether stepping away saves first. The port is opened in OnInitDialog and closed
 * on leaving, and a project transfer starts from the timer in between. Whole-table save and
 * restore go through the section-file routines, and the restore method depends on the firmware.
 */
#include "schedules/Label.h"

#include <algorithm>
#include <cstdio>
#include <optional>

#include "device/DeviceTexts.h"
#include "device/Directorios.h"
#include "link/ControllerFacts.h"
#include "link/LinkState.h"
#include "link/SendAndWait.h"
#include "link/Status.h"
#include "link/Tables.h"
#include "platform/io/Clock.h"
#include "platform/io/Console.h"
#include "platform/io/Encoding.h"
#include "platform/io/TextFile.h"
#include "platform/ui/MessageLoop.h"
#include "resources/celmora/DatabaseTemplates.h"
#include "resources/celmora/LabelTemplates.h"
#include "schedules/LabelCache.h"
#include "schedules/LabelTexts.h"
#include "schedules/PointLabels.h"
#include "state/Identity.h"
#include "state/MainText.h"
#include "state/Project.h"
#include "state/RunMode.h"
#include "state/Settings.h"

namespace {

// Delay between the end of initialisation and the project transfer; OnTimer stops the timer at its
// first tick.
constexpr UINT kTransferTickMs = 200;
constexpr int kWriteSettleMs = 50;
constexpr int kLastRecordWaitMs = 800; // before the last two records of a record-by-record restore
// A record index counted from 0, so 198 and 199 mean labels 199 and 200. The next constant is a
// label number counted from 1.
constexpr int kFirstSlowRecord = 198;
constexpr int kLastReportedWriteFailure = 198; // labels 199 and 200 fail silently
constexpr int kLcdNames = 50;
constexpr int kLcdNameBytes = 8;
constexpr float kReindexedRestoreFirmware = 3.0f;
constexpr float kGatewayCacheFirmware = 3.164f;
constexpr int kGatewayCacheStatus = 0; // word address of a status read
constexpr int kGatewayCacheSync = 2;   // the read that starts a synchronisation

// The fields' "unknown" device values: a save after a failed read always sends.
constexpr int kUnreadType = 255;
// Lies outside the 1..255 the number field accepts, so no content of the fields can equal it.
constexpr int kUnreadNumber = 1000;

const Texts6 kTitle = {
    "Etiquetas con nombres ETIQUETA-1..200", "Labels with tag names LABEL-1..200",
    W("Étiquettes avec noms LABEL-1..200"),  "Etiketten mit Namen LABEL-1..200",
    "Etichette con nomi LABEL-1..200",       "Labels met namen LABEL-1..200",
};
const Texts6 kNameGroup = {
    "Nombre del dispositivo (etiqueta #200)", "Device name (Label tag #200)",
    W("Nom de l'appareil (étiquette #200)"),  W("Gerätename (Etikett #200)"),
    "Nome dispositivo (etichetta #200)",      "Naam van het apparaat (label #200)",
};
const Texts6 kConfigGroup = {
    W("Configuración de etiqueta"), "Label configuration",      W("Configuration d'étiquette"),
    "Etikettenkonfiguration",       "Configurazione etichetta", "Labelconfiguratie",
};
const Texts6 kDocGroup = {
    W("Generar documentación"), "Generate documentation", W("Générer la documentation"),
    "Dokumentation erstellen",  "Genera documentazione",  "Documentatie genereren",
};
const Texts6 kTypeCaption = {"Tipo", "Type", "Type", "Typ", "Tipo", "Type"};
const Texts6 kLabelCaption = {"Etiqueta", "Label", W("Étiquette"), "Etikett", "Etichetta", "Label"};
const Texts6 kAfterLastCaption = {
    W("Buscar última etiqueta válida"),
    "Search last valid label",
    W("Chercher la dernière étiquette valide"),
    W("Letztes gültiges Etikett suchen"),
    "Cerca ultima etichetta valida",
    "Laatste geldige label zoeken",
};
const Texts6 kAutoSave = {
    W("Guardado automático"), "Auto save",           "Enregistrement auto", "Automatisch speichern",
    "Salvataggio automatico", "Automatisch opslaan",
};
const Texts6 kAutoIncrement = {
    "Incrementar texto",  "Auto increment text", W("Incrémenter le texte"),
    W("Text hochzählen"), "Incrementa testo",    "Tekst ophogen",
};
const Texts6 kDocEmpty = {
    W("Documentar etiquetas vacías"), "Document empty labels",       W("Documenter les étiquettes vides"),
    "Leere Etiketten dokumentieren",  "Documentare etichette vuote", "Lege labels documenteren",
};
const Texts6 kDocValues = {
    "Documentar valores actuales ADB,ADI,ADF",      "Document current values ADB,ADI,ADF",
    "Documenter les valeurs actuelles ADB,ADI,ADF", "Aktuelle Werte ADB,ADI,ADF dokumentieren",
    "Documentare valori attuali ADB,ADI,ADF",       "Huidige waarden ADB,ADI,ADF documenteren",
};
const Texts6 kErase = {"Borrar", "Erase", "Effacer", W("Löschen"), "Cancella", "Wissen"};
const Texts6 kCopy = {"Copy ++", "Copy ++", "Copy ++", "Copy ++", "Copy ++", "Copy ++"};
const Texts6 kSearch = {"Buscar -->", "Search -->", "Chercher -->", "Suchen -->", "Cerca -->", "Zoeken -->"};
const Texts6 kSaveName = {
    "Guardar nombre del dispositivo", "Save device name",       "Enregistrer le nom de l'appareil",
    W("Gerätenamen speichern"),       "Salva nome dispositivo", "Apparaatnaam opslaan",
};
const Texts6 kImportLcd = {
    "Importar etiquetas del LCD", "Import LCD labels",     W("Importer les étiquettes LCD"),
    "LCD-Etiketten importieren",  "Importa etichette LCD", "LCD-labels importeren",
};
const Texts6 kViewAll = {
    "Ver todas las etiquetas", "View all labels",         W("Voir toutes les étiquettes"),
    "Alle Etiketten anzeigen", "Vedi tutte le etichette", "Alle labels bekijken",
};
const Texts6 kReindex = {"Reindexar",      "Reindex",     W("Réindexer"),
                         "Neu indizieren", "Reindicizza", "Herindexeren"};
const Texts6 kBrowse = {
    "Examinar carpetas",  "Browse folders",   "Parcourir les dossiers",
    "Ordner durchsuchen", "Sfoglia cartelle", "Mappen bladeren",
};

// The point types of the list, in type order 0..12.
const char* const kSerialTypes[kLabelPointTypes] = {
    "Null",
    "Analog input 1 to 40",
    "Binary input 1 to 40",
    "Analog output 1 to 10",
    "Binary output 1 to 60",
    "ADF setpoint 1 to 100",
    "ADI setpoint 1 to 100",
    "ADB setpoint 1 to 100",
    "Result bit 1 to 255",
    "Result float 1 to 40 (255 NVX/dual core)",
    "Timer 1 to 16",
    "Remote point 1 to 50 (255 NVX/dual core)",
    "K_BYTE 1 to 255 (Value 0 to 254)",
};
// Shares its indexes with kSerialTypes: the position in the list is the type stored in the record.
// An entry that does not apply therefore keeps its place, or every later type would shift.
const char* const kGatewayTypes[kLabelPointTypes] = {
    "Null",
    "GTW7.IP remote point 1 to 255",
    "GTW7.BO, Not applicable",
    "GTW7.COM1 remote point 1 to 255",
    "GTW7.BO, Not applicable",
    "GTW7.ADF setpoint 1 to 100",
    "GTW7.ADI setpoint 1 to 100",
    "GTW7.ADB setpoint 1 to 100",
    "GTW7.Result bit 1 to 255",
    "GTW7.Result float 1 to 255",
    "GTW7.Timer 1 to 16",
    "GTW7.COM2 remote point 1 to 255",
    "GTW7.K_BYTE 1 to 255 (Value 0 to 254)",
};

// The buttons the long operations disable and enable together.
constexpr int kTogetherButtons[] = {
    IDC_LABEL_PREVIOUS,     IDC_LABEL_NEXT,
    IDC_LABEL_READ,         IDC_LABEL_COPY,
    IDC_LABEL_AFTER_LAST,   IDC_LABEL_SAVE,
    IDC_LABEL_REINDEX,      IDC_LABEL_SEARCH,
    IDC_LABEL_DOCUMENT,     IDC_LABEL_IMPORT_LCD,
    IDC_LABEL_SAVE_TO_DISK, IDC_LABEL_RESTORE_FROM_DISK,
    IDC_LABEL_SAVE_NAME,    IDCANCEL,
};

} // namespace

CLabel::CLabel() : CDeviceDialog(IDD_LABEL, kLabelCodec) {
    // Each restore marks the records it writes itself.
    UseSectionFileTexts({&kLabelOverwrite, &kLabelWriteDisk, "Label(1260)", nullptr, nullptr, false});
    ON_BN_CLICKED(IDC_LABEL_READ, &CLabel::OnReadLabel);
    ON_BN_CLICKED(IDC_LABEL_SAVE, &CLabel::OnSaveLabel);
    ON_BN_CLICKED(IDC_LABEL_PREVIOUS, &CLabel::OnPrevious);
    ON_BN_CLICKED(IDC_LABEL_NEXT, &CLabel::OnNext);
    ON_BN_CLICKED(IDC_LABEL_ERASE, &CLabel::OnErase);
    ON_BN_CLICKED(IDC_LABEL_AFTER_LAST, &CLabel::OnAfterLastUsed);
    ON_BN_CLICKED(IDC_LABEL_COPY, &CLabel::OnCopyIncrement);
    ON_BN_CLICKED(IDC_LABEL_SEARCH, &CLabel::OnSearch);
    ON_BN_CLICKED(IDC_LABEL_SAVE_NAME, &CLabel::OnSaveDeviceNameButton);
    ON_BN_CLICKED(IDC_LABEL_IMPORT_LCD, &CLabel::OnImportLcdLabels);
    ON_BN_CLICKED(IDC_LABEL_GATEWAY, &CLabel::OnGatewayBox);
    ON_BN_CLICKED(IDC_LABEL_GATEWAY_SYNC, &CLabel::OnGatewaySync);
    ON_BN_CLICKED(IDC_LABEL_SAVE_TO_DISK, &CLabel::OnSaveToDiskButton);
    ON_BN_CLICKED(IDC_LABEL_RESTORE_FROM_DISK, &CLabel::OnRestoreFromDiskButton);
    ON_BN_CLICKED(IDC_LABEL_DOCUMENT, &CLabel::OnDocumentButton);
    ON_BN_CLICKED(IDC_LABEL_REINDEX, &CLabel::OnReindexButton);
    ON_BN_CLICKED(IDC_LABEL_BROWSE, &CLabel::OnBrowseFolders);
}

void CLabel::DoDataExchange(CDataExchange* pDX) {
    CDeviceDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_LABEL_PROGRESS, m_progress);
    DDX_Text(pDX, IDC_LABEL_NUMBER, m_labelNumber);
    DDV_MinMaxInt(pDX, m_labelNumber, 1, kLabelCount);
    DDX_Text(pDX, IDC_LABEL_NAME, m_labelName);
    DDV_MaxChars(pDX, m_labelName, static_cast<int>(kLabelNameBytes));
    DDX_Text(pDX, IDC_LABEL_POINT_NUMBER, m_pointNumber);
    DDV_MinMaxInt(pDX, m_pointNumber, 1, 255);
    // The list index is itself the point type, so FillTypeList has to add its items in type order.
    DDX_CBIndex(pDX, IDC_LABEL_TYPE, m_pointType);
    DDX_Check(pDX, IDC_LABEL_DOC_EMPTY, m_docEmptyLabels);
    DDX_Check(pDX, IDC_LABEL_DOC_VALUES, m_docCurrentValues);
    DDX_Text(pDX, IDC_LABEL_CONTROLLER_NAME, m_controllerName);
    DDV_MaxChars(pDX, m_controllerName, static_cast<int>(kLabelNameBytes));
    DDX_Check(pDX, IDC_LABEL_AUTO_SAVE, m_autoSave);
    DDX_Check(pDX, IDC_LABEL_AUTO_INCREMENT, m_autoIncText);
    DDX_Radio(pDX, IDC_LABEL_DOC_NOTEPAD, m_docTarget);
    DDX_CBIndex(pDX, IDC_LABEL_SEARCH_TYPE, m_searchType);
    DDX_Text(pDX, IDC_LABEL_SEARCH_NUMBER, m_searchNumber);
    DDV_MinMaxInt(pDX, m_searchNumber, 1, 255);
    DDX_Check(pDX, IDC_LABEL_GATEWAY, m_gtw7Database);
}

BOOL CLabel::OnInitDialog() {
    m_leaving = false;
    m_gtw7Database = g_gtw7Standalone;
    // Both lists are filled before the base class initialises, because its first exchange selects
    // entries by index and an empty list has nothing to select.
    if (auto* search = dynamic_cast<CComboBox*>(GetDlgItem(IDC_LABEL_SEARCH_TYPE)))
        for (const std::string& item : ControllerObjectTypeItems())
            search->AddString(item);
    FillTypeList();
    CDeviceDialog::OnInitDialog();
    OpenForCommandLine("labels", 34);
    EnableGatewayBox();
    SetCaptions(kTitle, {{IDC_LABEL_NAME_GROUP, &kNameGroup},
                         {IDC_LABEL_CONFIG_GROUP, &kConfigGroup},
                         {IDC_LABEL_DOC_GROUP, &kDocGroup},
                         {IDC_LABEL_TYPE_CAPTION, &kTypeCaption},
                         {IDC_LABEL_LABEL_CAPTION, &kLabelCaption},
                         {IDC_LABEL_AFTER_LAST_CAPTION, &kAfterLastCaption},
                         {IDC_LABEL_AUTO_SAVE, &kAutoSave},
                         {IDC_LABEL_AUTO_INCREMENT, &kAutoIncrement},
                         {IDC_LABEL_DOC_EMPTY, &kDocEmpty},
                         {IDC_LABEL_DOC_VALUES, &kDocValues},
                         {IDC_LABEL_READ, &kCaptionRead},
                         {IDC_LABEL_SAVE, &kCaptionSaveChanges},
                         {IDC_LABEL_ERASE, &kErase},
                         {IDC_LABEL_COPY, &kCopy},
                         {IDC_LABEL_SEARCH, &kSearch},
                         {IDC_LABEL_SAVE_NAME, &kSaveName},
                         {IDC_LABEL_IMPORT_LCD, &kImportLcd},
                         {IDC_LABEL_SAVE_TO_DISK, &kCaptionSaveToDisk},
                         {IDC_LABEL_RESTORE_FROM_DISK, &kCaptionRestoreFromDisk},
                         {IDC_LABEL_DOCUMENT, &kViewAll},
                         {IDC_LABEL_REINDEX, &kReindex},
                         {IDC_LABEL_BROWSE, &kBrowse},
                         {IDCANCEL, &kCaptionExit}});
    if (!OpenPort()) {
        // Without the port no tick would come to do a transfer: it ends here.
        if (InProjectTransfer()) AbandonProjectTransfer();
        return TRUE;
    }
    m_labelNumber = kLabelCount;
    UpdateData(FALSE);
    // Label 200 is read first for the device name. If that fails the name is not taken over, and
    // OnCancel later refuses to write an empty one.
    if (ReadLabelRecord()) m_controllerName = m_labelName;
    m_docTarget = g_labelDocTarget;
    m_labelNumber = 1;
    UpdateData(FALSE);
    ReadLabelRecord();
    // Started after the opening reads, so a transfer finds the port open and the first label
    // already in the fields.
    StartTimer(kTransferTickMs);
    m_labelWritten = 0;
    return TRUE;
}

void CLabel::OnTimer(UINT_PTR idEvent) {
    if (idEvent != 1) return;
    // Stopped before the transfer begins; a long transfer pumps messages, and another tick could
    // otherwise arrive in the middle of it.
    KillTimer(1);
    if (TakeTransferTick()) RunProjectTransfer();
}

void CLabel::TransferSave() {
    SaveToDisk();
    // A label that cannot be read makes SaveToDisk end the dialog and close down, so documentation
    // is produced only while the dialog is still running.
    if (g_createDocumentation && !IsEnded()) DocumentLabels();
}

void CLabel::TransferRestore() {
    RestoreFromDisk();
    // Firmware below 3.0 was restored record by record and is reindexed here as a separate step,
    // but only after a complete restore.
    if (m_lastRestoreOk && g_firmwareVersion < kReindexedRestoreFirmware) ReindexLabels();
    g_mainWindowTextStale = 1;
    GetPointLabel(kObjBI, 1, 1);
}

void CLabel::OnCancel() {
    // An Escape pumped by the leaving's own exchanges ends nothing twice.
    if (m_leaving) return;
    m_leaving = true;
    // Leaving after a write takes seconds: the person sees why until the dialog
    // has gone, instead of clicking on through to the window behind it.
    std::optional<LongOperation> busy;
    if (m_labelWritten) {
        g_mainWindowTextStale = 1;
        // An ordinary project transfer skips the name write, while a batch run does it like a
        // person leaving the dialog.
        if (!InProjectTransfer() || g_batchRunActive) {
            busy.emplace(*this, nullptr);
            SetDlgItemText(IDC_LABEL_STATUS, Tr6(kLabelLeavingText));
            // A name never read is not written back empty.
            if (!m_controllerName.empty()) {
                SaveDeviceName();
                SetDlgItemText(IDC_LABEL_STATUS, Tr6(kLabelLeavingText)); // over its "Last label"
            }
            GetPointLabel(kObjBI, 1, 1);
        }
    }
    KillTimer(1);
    // Comes after the name write and the label lookup above, since both may still need the link.
    // The timer is stopped first so that no tick starts work on a closed port.
    ClosePort();
    CDeviceDialog::OnCancel();
}

// --- helpers ---

void CLabel::FillTypeList() {
    auto* list = dynamic_cast<CComboBox*>(GetDlgItem(IDC_LABEL_TYPE));
    if (!list) return;
    // Emptying the list loses the selection. The index can be put back afterwards because both
    // sets of texts use the same type order.
    const int selected = list->GetCurSel();
    list->ResetContent();
    for (int type = 0; type < kLabelPointTypes; ++type) {
        std::string item = g_gtw7Standalone ? kGatewayTypes[type] : kSerialTypes[type];
        // Over IP the entries read like "SPI_TQ.Analog input 1 to 40". "Null" and the gateway's
        // own texts stay without the prefix.
        if (g_useIp && !g_gtw7Standalone && type != 0) item = "SPI_TQ." + item;
        list->AddString(item);
    }
    list->SetCurSel(selected);
}

void CLabel::EnableControl(int id, bool enable) {
    if (CWnd* control = GetDlgItem(id)) control->EnableWindow(enable ? TRUE : FALSE);
}

void CLabel::EnableButtons(bool enable) {
    for (int id : kTogetherButtons)
        EnableControl(id, enable);
}

void CLabel::ShowStatus(const std::string& text) {
    SetDlgItemText(IDC_LABEL_STATUS, text);
}

int CLabel::StampAddress() const {
    // The controller's and the gateway's label tables each have their own stamp, so the address
    // follows the database last selected by a read or by the gateway box.
    return g_gtw7DatabaseMode ? kGatewayLabelStamp : kControllerLabelStamp;
}

std::string CLabel::CacheFilePath() const {
    return ProjectFilePath(LabelCacheFileName(g_busAddress));
}

// Puts the entry fields back to label 1 after a command-line restore. The device name and the
// gateway box are left as they are.
void CLabel::ResetFields() {
    m_labelNumber = 1;
    m_labelName.clear();
    m_pointNumber = 1;
    m_pointType = 1;
    m_docEmptyLabels = 0;
    m_docCurrentValues = 1;
    m_autoSave = 0;
    m_autoIncText = 0;
    m_docTarget = 0;
    m_searchType = 1;
    m_searchNumber = 1;
}

void CLabel::EndAfterFailure(const std::string& problem) {
    if (!problem.empty()) NoteProblem(problem);
    if (!InProjectTransfer()) { // a transfer ends through OnCancel anyway
        KillTimer(1);
        ClosePort();
    }
    EndDialog(IDCANCEL);
}

// --- one label ---

bool CLabel::ReadLabelRecord() {
    // Refilled before the exchange because the texts depend on the gateway and IP settings, which
    // can change while the dialog is open.
    FillTypeList();
    if (!UpdateData(TRUE)) return false;
    EnableControl(IDC_LABEL_READ, false);
    g_gtw7DatabaseMode = m_gtw7Database;
    // Set to impossible values before the read. If the read fails they stay, and the next save
    // sends the fields whatever they hold.
    m_deviceValues = {kUnreadType, kUnreadNumber, {}};

    std::string reply;
    std::optional<LabelRecord> record;
    if (SendAndWait(TableReadFrame(kTableLabels, m_labelNumber - 1, 0), reply) == 0)
        record = DecodeLabelRecord(reply);
    if (!record) {
        Tell(Tr6(kLabelReadError));
        NoteProblem(Format("label %d not read", m_labelNumber));
    } else {
        m_pointType = record->type;
        // Point numbers are stored one lower: 0 shows as 1 and 254 as 255. A stored 255 wraps
        // round to 0.
        m_pointNumber = (record->number + 1) % 256;
        m_lastUsedLabel = ShownLastUsedLabel(record->lastUsed);
        m_labelName = ShownLabelName(record->nameBytes);
        UpdateData(FALSE);
        // Taken after the fields were filled, so it holds the record in the same form that
        // WriteLabelRecord later compares with.
        m_deviceValues = Fields();
        ShowStatus(Format(Tr6(kLastLabelText).c_str(), m_lastUsedLabel));

        if (CWnd* sync = GetDlgItem(IDC_LABEL_GATEWAY_SYNC))
            sync->ShowWindow(g_gtw7DatabaseMode ? SW_SHOW : SW_HIDE);
        if (!g_gtw7DatabaseMode) SetDlgItemText(IDC_LABEL_GATEWAY_STATUS, "");
        const std::optional<unsigned> stamp = ReadLabelStamp(StampAddress());
        SetDlgItemText(IDC_LABEL_STAMP, stamp ? LabelStampText(*stamp) : std::string());
        if (g_gtw7DatabaseMode) ShowGatewayCacheStatus(kGatewayCacheStatus);
    }
    if (g_commandLineMode) ReportStatus(Format("\n\t-Label read %d\n", m_labelNumber), 0);
    // Set after a failed read too, unlike m_deviceValues. Stepping away without an edit then
    // writes nothing, while an explicit save of the same fields is still sent.
    m_shownValues = Fields();
    EnableControl(IDC_LABEL_READ, true);
    return record.has_value();
}

// Checks the fields, sends the record if it differs from the last one read, then reads it back.
// The result is false when a field or point number is refused or the send fails, and true when
// nothing needed sending.
bool CLabel::WriteLabelRecord() {
    if (!UpdateData(TRUE)) return false;
    EnableControl(IDC_LABEL_SAVE, false);
    // Set before the checks and the send, so OnCancel does its closing work after any attempt,
    // even one that was refused or failed.
    m_labelWritten = 1;
    if (g_commandLineMode) ReportStatus(Format("\n\t-Label write %d\n", m_labelNumber), 0);
    // The limits per type hold for the controller's own points. The gateway allows up to 255 for
    // types where the controller stops earlier, so they are skipped there.
    if (!g_gtw7Standalone) {
        const std::optional<LabelNumberLimit> limit = LabelNumberLimitOf(m_pointType);
        if (limit && m_pointNumber > limit->largest) {
            Tell(Tr6(*limit->message));
            EnableControl(IDC_LABEL_SAVE, true);
            return false;
        }
    }
    // Whatever is sent, the cache file no longer vouches for the controller's table.
    WriteLabelCacheFile(CacheFilePath(), 0, false);
    // Built before the read at the end refreshes the fields. Both numbers go out one lower: label
    // 200 with point 1 becomes record 199 with point 0.
    const std::string frame =
        LabelWriteFrame(m_labelNumber - 1, m_pointType, m_pointNumber - 1, LabelNameField(m_labelName, '_'));
    Sleep(kWriteSettleMs);
    bool written = true;
    // An unchanged record costs no write. After a failed read m_deviceValues cannot match, so the
    // frame goes out.
    if (Fields() != m_deviceValues) {
        std::string reply;
        if (SendAndWait(frame, reply) != 0) {
            written = false;
            if (m_labelNumber <= kLastReportedWriteFailure) Tell(Format(kLabelWriteFailure, m_labelNumber));
            NoteProblem(Format("label %d not written", m_labelNumber));
        }
    }
    // The cached labels are dropped before the read-back, so later lookups do not rely on the text
    // from before the write.
    InvalidateLabelCache();
    ReadLabelRecord();
    EnableControl(IDC_LABEL_SAVE, true);
    return written;
}

void CLabel::OnReadLabel() {
    ReadLabelRecord();
}

void CLabel::OnSaveLabel() {
    WriteLabelRecord();
}

void CLabel::OnPrevious() {
    StepLabel(-1);
}

void CLabel::OnNext() {
    StepLabel(1);
}

void CLabel::StepLabel(int delta) {
    if (!UpdateData(TRUE)) return;
    EnableButtons(false);
    // Compares with what was last shown and not with the device, so stepping saves a person's
    // edits without asking.
    if (Fields() != m_shownValues) WriteLabelRecord();
    // At either end the number stays put: "previous" on label 1 reads label 1 again.
    m_labelNumber = std::clamp(m_labelNumber + delta, 1, kLabelCount);
    UpdateData(FALSE);
    ReadLabelRecord();
    EnableButtons(true);
}

// Clears only the text field. The controller keeps the name until the label is saved, or stepped
// away from, which saves the difference.
void CLabel::OnErase() {
    SetDlgItemText(IDC_LABEL_NAME, "");
}

void CLabel::OnAfterLastUsed() {
    // With label 37 as the last one used this goes to 38; with 200 in use it stays at 200.
    m_labelNumber = std::min(m_lastUsedLabel + 1, kLabelCount);
    // The number goes straight into its control because ReadLabelRecord starts by taking the
    // fields from the controls.
    SetDlgItemText(IDC_LABEL_NUMBER, Format("%d", m_labelNumber));
    ReadLabelRecord();
}

// Moves on to the next label and the next point while keeping the type and name. With auto save
// the current label is stored first and the copy right after it. Without it the copy is only
// shown, and the read in between replaces unsaved edits with the controller's record.
void CLabel::OnCopyIncrement() {
    if (!UpdateData(TRUE)) return;
    EnableButtons(false);
    if (m_autoSave) WriteLabelRecord();
    ReadLabelRecord();
    if (m_autoIncText && !m_labelName.empty()) {
        IncrementNameNumber(m_labelName);
        // A longer number can push the name past its field, so the end is cut off to keep the
        // length the exchange accepts.
        if (m_labelName.size() > kLabelNameBytes) m_labelName.resize(kLabelNameBytes);
    }
    m_labelNumber = std::min(m_labelNumber + 1, kLabelCount);
    m_pointNumber = std::min(m_pointNumber + 1, 255);
    UpdateData(FALSE);
    if (m_autoSave) WriteLabelRecord();
    EnableButtons(true);
}

// Searches the label cache in memory, sends nothing while looking, and stops at the lowest
// matching label. The record shown is then read from the controller. Type 0, an empty label, is no
// search target.
void CLabel::OnSearch() {
    if (!UpdateData(TRUE) || m_searchType == 0) return;
    for (int i = 0; i < kLabelCount; ++i) {
        const LabelCacheEntry& entry = g_labelCache[static_cast<std::size_t>(i)];
        if (entry.type == m_searchType && entry.number == m_searchNumber) {
            m_labelNumber = i + 1;
            UpdateData(FALSE);
            ReadLabelRecord();
            return;
        }
    }
    Tell(Tr6(kLabelNotDefined));
}

void CLabel::OnSaveDeviceNameButton() {
    if (UpdateData(TRUE)) SaveDeviceName();
}

// Borrows the entry fields to write label 200 with type 0 and the name, then returns to the label
// shown before and reads it again. Unsaved edits of that label are replaced by what the controller
// holds.
bool CLabel::SaveDeviceName() {
    const int shown = m_labelNumber;
    m_labelNumber = kLabelCount;
    m_pointType = 0;
    m_pointNumber = kLabelCount;
    m_labelName = m_controllerName;
    // WriteLabelRecord takes its values from the controls, so without this push it would send the
    // label that was on screen.
    UpdateData(FALSE);
    const bool written = WriteLabelRecord();
    m_labelNumber = shown;
    UpdateData(FALSE);
    ReadLabelRecord();
    return written;
}

// Copies the LCD names into consecutive labels, starting at the label now shown. Started at label
// 190, names 1 to 10 land in labels 190 to 199 and the rest are left out, because the device name
// in label 200 must survive. A failed EEPROM read ends the import, and labels already written
// stay.
void CLabel::OnImportLcdLabels() {
    if (!AskYesNo(Tr6(kLabelImportQuestion))) return;
    if (!UpdateData(TRUE)) return;
    LongOperation work(*this, nullptr);
    for (int n = 1; n <= kLcdNames; ++n) {
        std::string reply;
        // Names count from 1, so name 1 starts 8 bytes past the base address and name 50 starts
        // 400 bytes past it.
        if (SendAndWait(EepromReadFrame(kLcdRemoteNames + kLcdNameBytes * n), reply) != 0 ||
            !ReplyHasBytes(reply, kLcdNameBytes)) {
            Tell(Tr6(kLcdEepromReadError));
            return;
        }
        std::string name;
        for (int i = 0; i < kLcdNameBytes; ++i)
            name.push_back(static_cast<char>(HexToByte(ReplyByteOffset(i), reply)));
        // Loads the target label first, so that m_deviceValues belongs to it and WriteLabelRecord
        // can skip a label that already matches.
        ReadLabelRecord();
        m_pointType = kObjRemote;
        m_pointNumber = n;
        m_labelName = ShownLcdName(name);
        UpdateData(FALSE);
        WriteLabelRecord();
        // kControllerNameIndex counts from 0 while the label number counts from 1, so the loop
        // stops after writing label 199.
        if (m_labelNumber >= kControllerNameIndex || !work.Pump()) break;
        ++m_labelNumber;
        UpdateData(FALSE);
    }
}

// Switches the two global flags together and reads label 200 again, since each database has its
// own device name. The label that was shown is then read from the newly chosen database.
void CLabel::OnGatewayBox() {
    if (!UpdateData(TRUE)) return;
    g_gtw7DatabaseMode = g_gtw7Standalone = m_gtw7Database;
    const int shown = m_labelNumber;
    m_labelNumber = kLabelCount;
    UpdateData(FALSE);
    if (ReadLabelRecord()) m_controllerName = m_labelName;
    m_labelNumber = shown;
    UpdateData(FALSE);
    ReadLabelRecord();
}

// The address selects the effect: 0 only asks for the state, 2 also starts a synchronisation,
// although both are sent as reads. Old firmware gets neither; the button is disabled instead. An
// unanswered read leaves the previous text in place.
void CLabel::ShowGatewayCacheStatus(int address) {
    if (g_firmwareVersion < kGatewayCacheFirmware) {
        SetDlgItemText(IDC_LABEL_GATEWAY_STATUS, "Version >= 3.16.4 needed");
        EnableControl(IDC_LABEL_GATEWAY_SYNC, false);
        return;
    }
    EnableControl(IDC_LABEL_GATEWAY_SYNC, true);
    std::string reply;
    if (SendAndWait(TableReadFrame(kTableRam, kRamGatewayLabelCache, address), reply) != 0) return;
    if (const std::optional<std::string> status = GatewayLabelCacheText(reply))
        SetDlgItemText(IDC_LABEL_GATEWAY_STATUS, *status);
}

void CLabel::OnGatewaySync() {
    ShowGatewayCacheStatus(kGatewayCacheSync);
    // Replaces at once whatever state the starting read returned. The next label read in gateway
    // mode shows the real state again.
    SetDlgItemText(IDC_LABEL_GATEWAY_STATUS, "GTW7 label cache synching with SPI::TQ");
}

void CLabel::OnBrowseFolders() {
    CDirectorios folders;
    folders.DoModal();
}

void CLabel::OnDocumentButton() {
    DocumentLabels();
}

void CLabel::OnReindexButton() {
    ReindexLabels();
}

// --- the whole table ---

std::optional<LabelRecord> CLabel::ReadRecordAt(int index) {
    std::string reply;
    if (SendAndWait(TableReadFrame(kTableLabels, index, 0), reply) != 0) return std::nullopt;
    return DecodeLabelRecord(reply);
}

bool CLabel::WriteFrame(const std::string& frame) {
    std::string reply;
    return SendAndWait(frame, reply) == 0;
}

// A failed write is repeated once, after a frame that brings the line back.
bool CLabel::WriteWithRepetition(const std::string& frame) {
    if (WriteFrame(frame)) return true;
    // The result of this frame is ignored; the repeated write alone decides whether the record
    // counts as written.
    WriteFrame(kCommandFAddress255);
    return WriteFrame(frame);
}

void CLabel::SaveToDisk() {
    // A project save writes nothing: the fields of a failed first read hold no label.
    if (!InProjectTransfer()) {
        if (!UpdateData(TRUE)) return;
        // Sends pending edits first, so the file that follows contains them. The stamp is read
        // afterwards and so belongs to the table being saved.
        WriteLabelRecord();
    }
    const std::optional<unsigned> stamp = ReadLabelStamp(StampAddress());
    // Reduces the cache file to a header with stamp 0 and the end line, so no labels from an
    // earlier table remain in it during the save.
    WriteTextFile(CacheFilePath(), LabelSectionHeader(0) + "\n" + kSectionEnd + "\n");
    EnableButtons(false);
    bool unread = false;
    RunSectionSave(
        [&](int i) -> std::optional<SectionBytes> {
            const std::optional<LabelRecord> record = ReadRecordAt(i);
            if (!record) {
                // The message appears for the first unread label only; the flag also tells the
                // code after the save to end the dialog.
                if (!unread) Tell(Tr6(kLabelReadError));
                unread = true;
                return std::nullopt;
            }
            ShowStatus(Format("Saving: %d", i + 1));
            return LabelCodecRecord(*record);
        },
        &m_progress, LabelSectionHeader(stamp.value_or(0)));
    // A label that could not be read ends the dialog; the previous file stays.
    if (unread) EndAfterFailure("");
    if (IsEnded()) return;
    EnableButtons(true);
}

void CLabel::RestoreFromDisk() {
    m_lastRestoreOk = false;
    EnableButtons(false);
    m_lastRestoreOk =
        g_firmwareVersion >= kReindexedRestoreFirmware ? OnEfficientRestore() : RestoreRecordByRecord();
    // A failed write may have ended the dialog and closed the port, so nothing below may talk to
    // the controller.
    if (IsEnded()) return;
    if (g_commandLineMode) {
        Sleep(100);
        // Goes back to label 1 with default fields, so the read that follows does not depend on
        // what was in them before the restore.
        ResetFields();
        UpdateData(FALSE);
    }
    ReadLabelRecord();
    EnableButtons(true);
}

// Writes the 200 records in order and returns true only if every one was sent. Stopping or a
// second failure on the same record ends the run there, with the labels before it already replaced
// in the controller.
bool CLabel::RestoreRecordByRecord() {
    bool whole = false;
    RunSectionRestore("Label(1667)", [&](const std::vector<RecordFromLines>& records) {
        LongOperation work(*this, &m_progress, 1, kLabelCount);
        Sleep(100);
        for (int i = 0; i < kLabelCount; ++i) {
            MarkRecord();
            if (!work.Pump()) {
                NoteProblem(Format("the restore was stopped before label %d", i + 1));
                return;
            }
            work.Position(i + 1);
            const SectionBytes& r = records[static_cast<std::size_t>(i)].bytes;
            const std::string frame = LabelCodecWriteFrame(i, r, '_');
            if (i >= kFirstSlowRecord) Sleep(kLastRecordWaitMs);
            if (i == kControllerNameIndex) { // the fields show what the controller now holds
                // The first two bytes of the record come before the name, so they are skipped.
                m_controllerName.assign(r.begin() + 2, r.end());
                SetDlgItemText(IDC_LABEL_CONTROLLER_NAME, m_controllerName);
            }
            if (!WriteWithRepetition(frame)) {
                // A person gets a message, with its own text when the failure is on label 200; a
                // project transfer gets just the note left by EndAfterFailure.
                if (!InProjectTransfer())
                    Tell(Tr6(i == kControllerNameIndex ? kLabelFinished : kLabelWriteDevice));
                EndAfterFailure(Format("label %d not written; the restore ended there", i + 1));
                return;
            }
            ShowStatus(Format("Restoring %d", i + 1));
        }
        // Reached only after the last record, since the early exits return from the callback and
        // leave the restore unmarked and "whole" false.
        MarkRestoreDone();
        whole = true;
    });
    return whole;
}
