/*
 * Shares the work of the dialogs for the expanded remote points RMT and RES_FLT: a live list, the
 * editing of one point's mapping, and saving and restoring. The timer reads one list row per tick
 * with two exchanges and arms itself again after a success. The edited point lives in m_pointKind,
 * m_point and the three mapping fields; ReadMapping loads them and WriteRecord sends a record for
 * them. Labels are held in m_labels, apart from the mapping records. Methods that read the
 * controls must call UpdateData(TRUE) first, while a project transfer sets the members itself and
 * skips that step.
 */
#include "remote/ExpandedPointsDialog.h"

#include <algorithm>

#include "device/DeviceTexts.h"
#include "link/ControllerFacts.h"
#include "link/Frame.h"
#include "link/LinkState.h"
#include "link/Points.h"
#include "link/SendAndWait.h"
#include "link/Tables.h"
#include "platform/io/Clock.h"
#include "platform/io/Encoding.h"
#include "remote/Remote.h"
#include "remote/RemoteTexts.h"
#include "resources/celmora/RemoteTemplates.h"
#include "state/BusAddress.h"
#include "state/Project.h"
#include "state/Settings.h"

namespace {

constexpr int kEnableByte = 32120;
constexpr int kEnabledValue = 100; // "d"
constexpr int kDualCoreLastRmtSlot = 204;
constexpr int kDualCoreLastSlot = 419;
// The highest start that still gives a full page. With a last point of 255 and 20 rows it would be
// 236, for the page 236..255.
constexpr int kLastFirstListed = kExpandedLastPoint - kExpandedListRows + 1;
// The first pass over a new page uses the fast tick and later passes the normal one. A standalone
// gateway has its own period for both.
constexpr UINT kFastTickMs = 50;
constexpr UINT kTickMs = 400;
constexpr UINT kGatewayTickMs = 500;
constexpr const char* kSlaveStepRefusal = "Direccion válida para TQ8 remoto 100..103"; // Spanish in every language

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
const Texts6 kExit = {"Salir", "Exit", "Quitter", "Beenden", "Esci", "Afsluiten"};

} // namespace

const Texts6 kExpandedSlaveAddressNote = {
    W("NOTA:\n\nLas direcciones para los TQ8 remotos por modbus deben de ser 100, 101, 102 ó 103 solamente."),
    "NOTE:\n\nThe addresses for slaves remotes should be 100, 101, 102 or 103 only.",
    W("NOTA:\n\nLas direcciones para los controles esclavos remotos deben de ser 100, 101, 102 ó 103 solamente."),
    W("HINWEIS:\n\nDie Adressen für Slaves Fernbedienungen sollte 100, 101, 102 oder 103 nur sein."),
    "NOTA:\n\nGli indirizzi per slave telecomandi dovrebbero essere 100, 101, 102 o 103 solo.",
    "OPMERKING:\n\nDe adressen voor slaven afstandsbedieningen moet 100, 101, 102 of 103 alleen.",
};
const Texts6 kExpandedFirmware248Text = {
    W("Se necesita la versión 2.48 ó mayor para acceder a esta función."),
    "Version 2.48 or higher is required to access this feature.",
    W("Version 2.48 ou ultérieure pour utiliser cette fonction est nécessaire."),
    W("Version 2.48 oder höher, um diese Funktion nutzen zu können benötigt."),
    W("è necessaria la versione 2.48 o superiore per utilizzare questa funzione."),
    "Versie 2.48 of hoger om deze functie te gebruiken is nodig.",
};
const Texts6 kExpandedNoDualCoreText = {
    W("El control no es un TQ-dobleNúcleo ó el segundo núcleo no esta operativo."),
    "The control is not an TQ-dual core or the second core is not operative.",
    W("Le contrôle est pas un TQ de noyau-double ou le second noyau ne fonctionne pas."),
    "Die Steuerung wird kein TQ-Dual-Core oder der zweite Kern nicht in Betrieb ist.",
    W("Controllo non è un nucleo TQ-duale o il secondo core non funziona."),
    "Controle is geen TQ-dual core of de tweede kern werkt niet.",
};
const Texts6 kExpandedNoNvramText = {
    W("El control no tiene instalada la memoria de expansión por bus i2c con 32K-NVRAM que es necesaria para los "
      "puntos remotos expandidos."),
    "The control does not have the i2c bus expansion memory with 32K-NVRAM required for expanded remote points.",
    W("Le contrôle est pas installé bus d'extension de mémoire i2c avec 32K-NVRAM qui est nécessaire pour les "
      "points distants élargis."),
    W("Die Steuerung hebt nicht die Expansion Speicherbus i2c 32K-NVRAM installiert, die für Remote-Punkte "
      "notwendig ist, erweitert."),
    W("Il controllo non è installato l'espansione bus di memoria I2C con 32K-NVRAM che è necessario per punti "
      "remoti espansi."),
    W("De besturing is niet geïnstalleerd uitbreidingsgeheugen I2C bus met 32K-NVRAM die nodig is voor externe "
      "punten uitgebreid."),
};
const Texts6 kExpandedNotEnabledText = {
    W("Atención:\n\nLa memoria 32K-NVRAM está instalada pero los puntos remotos expandidos  no están habilitados."),
    "Attention: \n\nThe 32K-NVRAM memory is installed but the expanded remote points are not enabled.",
    W("Attention: \n\nLa mémoire 32K-NVRAM est pars installé, mais des points distants élargis ne sont pas "
      "activés."),
    "Achtung: \n\n32K-NVRAM-Speicher ist installiert, aber erweitert Remote-Punkte sind nicht aktiviert.",
    W("Attenzione: \n\nmemoria 32k-NVRAM è installato ma punti remoti espanso non sono abilitati."),
    W("Let op: \n\n32K-NVRAM geheugen is geïnstalleerd, maar uitgebreid remote punten zijn niet ingeschakeld."),
};
const Texts6 kExpandedDisabledText = {
    "Los puntos remotos expandidos fueron deshabilitados.", "The remote XP points have been disabled.",
    W("Les points XP distants ont été désactivés."),      "Die Remote-XP-Punkte wurden deaktiviert.",
    "I punti XP remoti sono stati disabilitati.",          "De externe XP-punten zijn uitgeschakeld.",
};
// A format string whose arguments are a text, a COM number and a text. Each translation must keep
// %s, %d, %s in that order.
const Texts6 kExpandedXpInfoText = {
    "Los puntos remotos XP \n%s-51..255 \nson comandados por COM%d \nen %s",
    "The XP remote points \n%s-51..255 \nare commanded by COM%d \nin %s",
    W("Les points distants XP \n%s-51..255 \nsont pilotés par COM%d \nen %s"),
    "Die XP-Fernpunkte \n%s-51..255 \nwerden von COM%d \nin %s gesteuert",
    "I punti remoti XP \n%s-51..255 \nsono comandati da COM%d \nin %s",
    "De XP externe punten \n%s-51..255 \nworden bestuurd door COM%d \nin %s",
};
const Texts6 kExpandedCaptionRead = {"Leer", "Read", "Lire", "Lesen", "Leggi", "Lezen"};

// The store and the label file are fixed for the life of the dialog. The store decides which
// records are addressed and which label slot a point has.
CExpandedPointsDialog::CExpandedPointsDialog(UINT templateId, const SectionCodec& codec, ExpandedStore store,
                                             LabelFile labels)
    : CRemotePointDialog(templateId, codec), m_store(store), m_labelFile(labels) {
    ON_BN_CLICKED(IDC_XP_LIST_RMT, &CExpandedPointsDialog::OnListRmt);
    ON_BN_CLICKED(IDC_XP_LIST_RESFLT, &CExpandedPointsDialog::OnListResFlt);
    ON_BN_CLICKED(IDC_XP_LIST_DOWN, &CExpandedPointsDialog::OnListDown);
    ON_BN_CLICKED(IDC_XP_LIST_UP, &CExpandedPointsDialog::OnListUp);
    ON_BN_CLICKED(IDC_XP_LIST_DOWN20, &CExpandedPointsDialog::OnListDown20);
    ON_BN_CLICKED(IDC_XP_LIST_UP20, &CExpandedPointsDialog::OnListUp20);
    ON_BN_CLICKED(IDC_XP_LIST_UPDATE, &CExpandedPointsDialog::OnListUpdate);
    ON_BN_CLICKED(IDC_XP_EDIT_RMT, &CExpandedPointsDialog::OnEditRmt);
    ON_BN_CLICKED(IDC_XP_EDIT_RESFLT, &CExpandedPointsDialog::OnEditResFlt);
    ON_BN_CLICKED(IDC_RMT_READ_POINT, &CExpandedPointsDialog::OnReadPoint);
    ON_BN_CLICKED(IDC_RMT_SAVE_CHANGES, &CExpandedPointsDialog::OnSaveChanges);
    ON_BN_CLICKED(IDC_XP_POINT_DOWN, &CExpandedPointsDialog::OnPointDown);
    ON_BN_CLICKED(IDC_XP_POINT_UP, &CExpandedPointsDialog::OnPointUp);
    ON_BN_CLICKED(IDC_RMT_POINT_PLUS, &CExpandedPointsDialog::OnPointPlus);
    ON_BN_CLICKED(IDC_RMT_ADDRESS_PLUS, &CExpandedPointsDialog::OnAddressPlus);
    ON_CBN_SELCHANGE(IDC_RMT_TYPE, &CExpandedPointsDialog::ApplyTypeRule);
    ON_BN_CLICKED(IDC_RMT_MAX_TO_POLL, &CExpandedPointsDialog::OnMaxToPoll);
    ON_BN_CLICKED(IDC_XP_COMMAND_DOWN, &CExpandedPointsDialog::OnCommandDown);
    ON_BN_CLICKED(IDC_XP_COMMAND_UP, &CExpandedPointsDialog::OnCommandUp);
    ON_BN_CLICKED(IDC_RMT_DOCUMENT, &CExpandedPointsDialog::OnDocument);
    ON_BN_CLICKED(IDC_RMT_SAVE_TO_DISK, &CExpandedPointsDialog::OnSaveToDisk);
    ON_BN_CLICKED(IDC_RMT_RESTORE_FROM_DISK, &CExpandedPointsDialog::OnRestoreFromDisk);
}

void CExpandedPointsDialog::DoDataExchange(CDataExchange* pDX) {
    CRemotePointDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_XP_FIRST, m_firstListed);
    DDV_MinMaxInt(pDX, m_firstListed, 1, kExpandedLastPoint);
    // The radio index is the kind: 0 for RMT, 1 for RES_FLT. The kind helpers in this class depend
    // on that order of the buttons.
    DDX_Radio(pDX, IDC_XP_LIST_RMT, m_listKind);
    DDX_Text(pDX, IDC_XP_POINT, m_point);
    // The limits of point, address and number are members, not constants, so they can be set
    // before the controls are read. m_pointMin is one bound for the field; the first point of the
    // chosen kind comes from EditedLowerBound.
    DDV_MinMaxInt(pDX, m_point, m_pointMin, kExpandedLastPoint);
    DDX_Radio(pDX, IDC_XP_EDIT_RMT, m_pointKind);
    DDX_Text(pDX, IDC_RMT_ADDRESS, m_address);
    DDV_MinMaxInt(pDX, m_address, 0, m_addressMax);
    DDX_CBIndex(pDX, IDC_RMT_TYPE, m_typeIndex);
    DDX_Text(pDX, IDC_RMT_NUMBER, m_number);
    DDV_MinMaxInt(pDX, m_number, 1, m_numberMax);
    DDX_Text(pDX, IDC_XP_LABEL, m_label);
    DDV_MaxChars(pDX, m_label, static_cast<int>(kRemoteLabelChars));
    DDX_Check(pDX, IDC_RMT_AUTO_SAVE, m_autoSave);
    DDX_Check(pDX, IDC_XP_AUTO_TEXT, m_autoText);
    DDX_Text(pDX, IDC_RMT_COMMAND_POINT, m_commandPoint);
    DDV_MinMaxInt(pDX, m_commandPoint, 1, kExpandedLastPoint);
    DDX_Text(pDX, IDC_RMT_COMMAND_VALUE, m_commandValue);
}

// The title is passed in, while the captions of the controls are common to the dialogs that call
// this.
void CExpandedPointsDialog::SetExpandedCaptions(const Texts6& title) {
    SetCaptions(title, {{IDC_XP_MAPPING_GROUP, &kMappingGroup},
                        {IDC_XP_COMMAND_GROUP, &kCommandGroup},
                        {IDC_XP_CLEAR_GROUP, &kClearGroup},
                        {IDC_XP_RANGES_GROUP, &kRangesGroup},
                        {IDC_XP_ADDRESS_CAPTION, &kRemoteCaptionAddress},
                        {IDC_XP_TYPE_CAPTION, &kRemoteCaptionType},
                        {IDC_RMT_READ_POINT, &kExpandedCaptionRead},
                        {IDC_RMT_SAVE_CHANGES, &kSaveChanges},
                        {IDC_RMT_POINT_PLUS, &kRemoteCaptionPointPlus},
                        {IDC_RMT_ADDRESS_PLUS, &kRemoteCaptionAddressPlus},
                        {IDC_RMT_AUTO_SAVE, &kRemoteCaptionAutoSave},
                        {IDC_RMT_WRITE, &kRemoteCaptionWrite},
                        {IDC_RMT_MAX_TO_POLL, &kRemoteCaptionMaxToPoll},
                        {IDC_RMT_DOCUMENT, &kRemoteCaptionDocument},
                        {IDC_RMT_SAVE_TO_DISK, &kCaptionSaveToDisk},
                        {IDC_RMT_RESTORE_FROM_DISK, &kCaptionRestoreFromDisk},
                        {IDCANCEL, &kExit}});
}

// Tells the user, notes the reason and leaves. During a project transfer the whole transfer is
// abandoned, not just this dialog. It returns true, meaning refused, so that a caller can return
// its result directly.
bool CExpandedPointsDialog::RefuseOpening(const std::string& why, const std::string& text) {
    Tell(text);
    NoteProblem(why);
    if (InProjectTransfer())
        AbandonProjectTransfer();
    else
        OnCancel();
    return true;
}

// The check has three outcomes. A fitted part gives false and opening goes on; a part known to be
// lacking is refused with lackingText; an empty optional means that the device did not answer and
// is refused as a read error.
bool CExpandedPointsDialog::RefuseWithout(const HardwareCheck& part, const Texts6& lackingText) {
    const std::optional<bool> fitted = part.fitted();
    if (fitted.value_or(false)) return false;
    return fitted ? RefuseOpening(part.lacking, Tr6(lackingText)) : RefuseOpening(part.unread, Tr6(kTextReadDevice));
}

// Notes the cause before closing, since no message is shown to the user here.
void CExpandedPointsDialog::CloseOnListFailure() {
    NoteProblem("a list exchange failed; the dialog closed");
    OnCancel();
}

// A failed exchange, a short reply and a value other than 100 count alike as not enabled. The
// length is tested before the byte is decoded, so a short reply is not read past its end.
bool CExpandedPointsDialog::ReadEnabled() {
    std::string reply;
    return SendAndWait(EepromReadFrame(kEnableByte), reply) == 0 && ReplyHasBytes(reply, 1) &&
           HexToByte(ReplyByteOffset(0), reply) == kEnabledValue;
}

void CExpandedPointsDialog::OnEnabled() {
    if (!UpdateData(TRUE)) return;
    std::string reply;
    // Enabling writes 100 and disabling writes 0, the counterpart of the test in ReadEnabled.
    if (SendAndWait(EepromWriteFrame(kEnableByte, m_enabled ? kEnabledValue : 0), reply) != 0) {
        NoteProblem("EEPROM byte 32120 could not be written");
        Tell("Error al guardar cambios."); // Spanish in every language
        return;
    }
    // Just the disabling is announced; enabling succeeds without a message.
    if (!m_enabled) Tell(Tr6(kExpandedDisabledText));
    UpdateData(FALSE);
}

void CExpandedPointsDialog::OnCancel() {
    // The timer goes first, so that no further tick starts an exchange on a closing dialog.
    KillTimer(1);
    CloseDeviceDialog(*this);
}

// --- the list ---

void CExpandedPointsDialog::OnListKind(ExpandedKind kind) {
    if (!UpdateData(TRUE)) return;
    // The kind is changed before the list restarts, because the rows and the lower bound follow
    // from it.
    RefreshListKind(kind);
    RestartList();
    UpdateData(FALSE);
}

// RMT starts at the same point in each mode. The start of RES_FLT depends on m_rangeMode: 1 takes
// the NVRAM start, other values the dual core's lower one.
int CExpandedPointsDialog::ListLowerBound() const {
    if (m_listKind == 0) return kExpandedFirstRmt;
    return m_rangeMode == 1 ? kNvramFirstResFlt : kDualCoreFirstResFlt;
}

// Moves the page by delta points and keeps it full at both ends: from 230, a step of 20 stops at
// 236 if that is the last full page. With restart the rows are blanked and filled from the top;
// without it the ticks go on from the current row with the new numbering.
void CExpandedPointsDialog::MoveList(int delta, bool restart) {
    if (!UpdateData(TRUE)) return;
    m_firstListed = std::clamp(m_firstListed + delta, ListLowerBound(), kLastFirstListed);
    if (restart) {
        BlankRows();
        RestartList();
    }
    UpdateData(FALSE);
}

// The next tick reads row 0 again, and the fast period holds until the page has been filled once.
void CExpandedPointsDialog::RestartList() {
    m_row = 0;
    m_fastFill = true;
}

void CExpandedPointsDialog::BlankRows() {
    // The placeholder marks rows not yet read, so values of the previous page do not appear under
    // new point numbers.
    for (int row = 0; row < kExpandedListRows; ++row)
        SetDlgItemText(RowId(row), "???");
}

int CExpandedPointsDialog::RowId(int row) const {
    // The row controls have ids in two runs of ten, which need not adjoin. Row 9 is the last of
    // the first run, and row 13 is IDC_XP_ROW_SECOND + 3.
    return row < 10 ? IDC_XP_ROW_FIRST + row : IDC_XP_ROW_SECOND + row - 10;
}

void CExpandedPointsDialog::OnTimer(UINT_PTR idEvent) {
    if (idEvent != 1 || ListRests() || m_paused) return; // the timer keeps running
    // A transfer shares this timer: its ticks go to the transfer and the list does not advance
    // meanwhile.
    if (InProjectTransfer()) {
        if (TakeTransferTick()) RunProjectTransfer();
        return;
    }
    // After a failure the timer is not set again here; what follows is up to ListFailed.
    if (!ListTick()) {
        ListFailed();
        return;
    }
    // The gateway period is tested first, so a standalone gateway is not polled at the fast rate
    // even while the page is filling.
    SetListTimer(g_gtw7Standalone ? kGatewayTickMs : m_fastFill ? kFastTickMs : kTickMs);
}

bool CExpandedPointsDialog::ListTick() {
    const ExpandedKind kind = ListKind();
    // The field accepts numbers from 1, and the kind may have changed since, so the start is
    // brought into range before use. A typed 1 becomes the first RMT point when RMT is listed.
    m_firstListed = std::clamp(m_firstListed, ListLowerBound(), kLastFirstListed);
    const int n = m_firstListed + m_row;
    SetDlgItemText(IDC_XP_LIST_RANGE, Format("%s-%d..%d [%d]", ExpandedKindName(kind),
                                             m_firstListed, m_firstListed + kExpandedListRows - 1, n));
    m_progress.SetPos(m_row);

    std::string reply;
    // Objects are queried counting from 0 and records from 1: point 51 is object 50 here, but
    // record 51 in the second exchange.
    if (SendAndWait(ObjectQueryFrame(g_busAddress, ExpandedObjectType(kind), n - 1), reply) != 0)
        return false;
    // The reading must be decoded before the next exchange, which overwrites reply.
    const PointReading reading = DecodePointReply(ExpandedObjectType(kind), reply);
    if (reading.result != kPointOk) return false;
    std::optional<ExpandedRecord> record;
    // The row needs both the value and the mapping. If either is lacking the tick fails and the
    // row keeps its old text, not half of a new one.
    if (SendAndWait(ExpandedRecordReadFrame(m_store, kind, n), reply) == 0) record = DecodeExpandedRecord(reply);
    if (!record) return false;
    SetDlgItemText(RowId(m_row), ListRow(kind, n, reading.status, reading.value, *record));

    // After the last row the list starts over and refreshes without end. The first full pass also
    // ends the fast fill.
    if (++m_row >= kExpandedListRows) {
        m_row = 0;
        m_fastFill = false;
        ListCycleEnded();
    }
    ShowListLabels();
    ListTicked();
    return true;
}

// Labels come from memory without an exchange, so the full page can be renewed on each tick. A
// point without a slot gets an empty label.
void CExpandedPointsDialog::ShowListLabels() {
    for (int k = 0; k < kExpandedListRows; ++k) {
        const int slot = SlotOf(ListKind(), m_firstListed + k);
        SetDlgItemText(IDC_XP_LABEL_FIRST + k, slot >= 0 ? m_labels[static_cast<std::size_t>(slot)] : "");
    }
}

// --- the edited point ---

int CExpandedPointsDialog::EditedLowerBound() const {
    // Follows the edited kind, which can differ from the listed one; otherwise the rule is that of
    // ListLowerBound.
    if (m_pointKind == 0) return kExpandedFirstRmt;
    return m_rangeMode == 1 ? kNvramFirstResFlt : kDualCoreFirstResFlt;
}

// The result is negative for a point that has no label, and callers must test it before indexing
// m_labels.
int CExpandedPointsDialog::SlotOf(ExpandedKind kind, int n) const {
    return RemoteLabelSlot(ExpandedLabelType(kind), n, m_store == ExpandedStore::DualCore);
}

// Changes the members only. The controls follow when the caller runs UpdateData(FALSE).
void CExpandedPointsDialog::SetFields(const ExpandedMapping& m) {
    m_address = m.address;
    m_typeIndex = m.typeIndex;
    m_number = m.number;
}

// Names the point without reading it, so the mapping fields still belong to the previous point
// until the caller fills them.
void CExpandedPointsDialog::SelectPoint(ExpandedKind kind, int n) {
    m_pointKind = kind == ExpandedKind::Rmt ? 0 : 1;
    m_point = n;
    UpdateData(FALSE);
}

void CExpandedPointsDialog::SelectEditedKind(ExpandedKind kind) {
    if (!UpdateData(TRUE)) return;
    m_pointKind = kind == ExpandedKind::Rmt ? 0 : 1;
    // Each kind has its own first point, so a change of kind goes back to the start instead of
    // keeping a number that the new kind may lack.
    m_point = EditedLowerBound();
    // The text follows the store's first record, not m_rangeMode, and so names what ReadMapping
    // can reach.
    SetDlgItemText(IDC_XP_EDIT_RANGE, kind == ExpandedKind::Rmt                                 ? "RMT-51..255"
                                      : ExpandedFirstPoint(m_store, kind) == kNvramFirstResFlt ? "RES_FLT-51..255"
                                                                                                : "RES_FLT-41..255");
    UpdateData(FALSE);
    ReadMapping();
}

// Reads the record of the edited point and shows it with its label. It returns false when the
// controls are invalid or no record came.
bool CExpandedPointsDialog::ReadMapping() {
    // In a transfer the point has been set in the members, and reading the controls would add a
    // validation that can fail.
    if (!InProjectTransfer() && !UpdateData(TRUE)) return false;
    // Read raises to the store's first record whatever the range mode: the dual
    // core's RES_FLT-41..50 stay readable.
    m_point = std::max(m_point, ExpandedFirstPoint(m_store, EditedKind()));
    std::string reply;
    std::optional<ExpandedRecord> record;
    if (SendAndWait(ExpandedRecordReadFrame(m_store, EditedKind(), m_point), reply) == 0)
        record = DecodeExpandedRecord(reply);
    // Kept also when empty, so after a failed read the record of an earlier point cannot be taken
    // for this one.
    m_lastRecord = record;
    // A null pointer tells TakeRecord that nothing was read.
    TakeRecord(record ? &*record : nullptr);
    if (const int slot = EditedSlot(); slot >= 0) m_label = m_labels[static_cast<std::size_t>(slot)];
    UpdateData(FALSE);
    // Comes after the fields are shown, because ApplyTypeRule reads the controls back and would
    // otherwise bring in the old type.
    ApplyTypeRule();
    return record.has_value();
}

// Sends one record to the edited point and returns whether the exchange succeeded. The point is
// raised to the store's first record as in ReadMapping, so both address the same one. The label is
// not part of it; KeepLabel handles that.
bool CExpandedPointsDialog::WriteRecord(const ExpandedRecord& record) {
    m_point = std::max(m_point, ExpandedFirstPoint(m_store, EditedKind()));
    std::string reply;
    return SendAndWait(ExpandedRecordWriteFrame(m_store, EditedKind(), m_point, record), reply) == 0;
}

// Type index 0 uses neither address nor number, so both are disabled for it. Transfers skip this,
// as they do not depend on the controls.
void CExpandedPointsDialog::ApplyTypeRule() {
    if (InProjectTransfer() || !UpdateData(TRUE)) return;
    GetDlgItem(IDC_RMT_ADDRESS)->EnableWindow(m_typeIndex != 0);
    GetDlgItem(IDC_RMT_NUMBER)->EnableWindow(m_typeIndex != 0);
}

// Puts the edited label into its slot and rewrites the label file. In a transfer just the memory
// changes, which avoids writing the file once for each point.
void CExpandedPointsDialog::KeepLabel(int slot) {
    if (slot >= 0) m_labels[static_cast<std::size_t>(slot)] = m_label;
    if (!InProjectTransfer() && !WriteLabelFile()) Tell(Tr6(kRemoteWriteDiscText));
}

void CExpandedPointsDialog::StepCommandPoint(int delta) {
    if (!UpdateData(TRUE)) return;
    // Steps stay within the expanded points, although the field itself accepts numbers from 1:
    // from 1, a step either way lands on the first expanded point.
    m_commandPoint = std::clamp(m_commandPoint + delta, kExpandedFirstRmt, kExpandedLastPoint);
    UpdateData(FALSE);
}

// Writes the complete label table, so m_labels must be up to date before the call.
bool CExpandedPointsDialog::WriteLabelFile() {
    return WriteRemoteLabels(ProjectFilePath(m_labelFile.name), m_labelFile.header, m_labels);
}

// Marks changed labels in the stamp held by the device and sets its time. Without a good read or
// write it returns silently, and the shown stamp stays as it was.
void CExpandedPointsDialog::StampLabels(int slot) {
    LabelStamp stamp;
    if (m_busy) {
        // A whole range is written: the second core learns it once, at the range's last slot.
        if (slot != kDualCoreLastRmtSlot && slot != kDualCoreLastSlot) return;
        MarkStampAll(stamp);
    } else {
        std::string reply;
        // For a single label the stamp is read first and one slot is marked in it, so that marks
        // already set for other slots survive the write.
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

bool CExpandedPointsDialog::SlaveAddressBad() {
    // The rule concerns the slave type alone. For it 100 and 103 pass while 99 and 104 are
    // refused; other types pass with whatever address they have.
    if (m_typeIndex != kSlaveTypeIndex || (m_address >= 100 && m_address <= 103)) return false;
    Tell(kSlaveStepRefusal);
    return true;
}

void CExpandedPointsDialog::StepPoint(int delta) {
    if (!UpdateData(TRUE) || SlaveAddressBad()) return;
    // Saving comes before the move, while m_point still names the point to which the fields
    // belong. The read at the end then replaces them with the new point's mapping.
    SaveMapping();
    // At either end the number stays where it is, and the same point is saved and read again.
    m_point = std::clamp(m_point + delta, EditedLowerBound(), kExpandedLastPoint);
    UpdateData(FALSE);
    ReadMapping();
}

// Carries a mapping on to the next point. With pointPlus the number goes up by one, otherwise the
// address: address 5, number 7 gives 5 and 8, or 6 and 7. Both stop at their maximum.
void CExpandedPointsDialog::AutoNumber(bool pointPlus) {
    if (!UpdateData(TRUE)) return;
    if (m_autoSave) SaveMapping();
    // The label is copied first because ReadMapping replaces m_label with the stored one.
    std::string label = m_label;
    ReadMapping();
    // Taken from the record just read, before StepPoint loads the next point's mapping over the
    // fields.
    const ExpandedMapping kept = Fields();
    StepPoint(+1);
    if (pointPlus)
        SetFields({kept.address, kept.typeIndex, std::min(kept.number + 1, m_numberMax)});
    else
        SetFields({std::min(kept.address + 1, m_addressMax), kept.typeIndex, kept.number});
    // With automatic text the number in the name goes up too; otherwise the next point gets the
    // same label.
    if (m_autoText) IncrementNameNumber(label);
    m_label = label;
    UpdateData(FALSE);
    // The type was copied from the previous point, so the enabled state of address and number must
    // be worked out again.
    ApplyTypeRule();
    if (m_autoSave) SaveMapping();
}

// Shows the point being saved and returns its raw record bytes, or nullopt when the read failed.
std::optional<SectionBytes> CExpandedPointsDialog::ReadRecordForSave(ExpandedKind kind, int n) {
    SelectPoint(kind, n);
    // Neutral values replace the mapping of the previous point before the read starts.
    SetFields({1, 1, 1});
    UpdateData(FALSE);
    if (!ReadMapping()) return std::nullopt;
    // Dereferencing is sound here, as ReadMapping returns true only when m_lastRecord holds a
    // value.
    return SectionBytes(m_lastRecord->begin(), m_lastRecord->end());
}

// Shows a restored point without sending anything to the device.
void CExpandedPointsDialog::ShowRestoredPoint(ExpandedKind kind, int n, const ExpandedMapping& mapping) {
    SelectPoint(kind, n);
    SetFields(mapping);
    const int slot = SlotOf(kind, n);
    m_label = slot >= 0 ? m_labels[static_cast<std::size_t>(slot)] : ""; // each point keeps its label
    UpdateData(FALSE);
}

// Restores records as far as the saved header's counts allow. kindOf and pointOf turn a record
// number, counted from 1, into a point, and write sends it. The two callbacks given to
// RestoreRecords handle records that are present and records that are passed over.
void CExpandedPointsDialog::RestoreWithinCounts(ExpandedSection section, ExpandedKind (*kindOf)(int record),
                                                int (*pointOf)(int record), const PointRestorer& write) {
    // Worked out at the first use and then kept, so the records are measured against one limit
    // throughout.
    std::optional<RestoreLimit> counts;
    // The header is read before either callback is first asked.
    const auto limit = [&]() -> const RestoreLimit& {
        if (!counts) counts = HeaderRestoreLimit(section, RestoredSectionHeader());
        return *counts;
    };
    RestoreRecords(
        [&](int i, const SectionBytes& bytes) {
            // RestoreRecords counts from 0, so index 0 is record 1 for the two mapping functions.
            const ExpandedKind kind = kindOf(i + 1);
            const int n = pointOf(i + 1);
            if (!RestoresPoint(section, limit(), kind, n)) return RecordResult::Skipped;
            // The record starts zeroed and takes at most its own size: a shorter saved record
            // leaves zeros at the end, and surplus bytes of a longer one are dropped.
            ExpandedRecord record{};
            std::copy_n(bytes.begin(), std::min(bytes.size(), record.size()), record.begin());
            return write(kind, n, limit(), record) ? RecordResult::Written : RecordResult::NotWritten;
        },
        Beats::Named,
        [&](int i) {
            const ExpandedKind kind = kindOf(i + 1);
            const int n = pointOf(i + 1);
            // The marker is tested first, since it takes precedence even when the same point would
            // also be restored.
            if (IsLastPointMarker(limit(), kind, n)) return PassedOverUse::Replaced;
            return RestoresPoint(section, limit(), kind, n) ? PassedOverUse::Named : PassedOverUse::Unwritten;
        });
}

// The listing follows the save and is written only when documentation was asked for.
void CExpandedPointsDialog::TransferSave() {
    SaveToDisk();
    if (g_createDocumentation) WriteSectionListing();
}

void CExpandedPointsDialog::OnDocument() {
    // An invalid field stops the listing, so it is not written from members that disagree with the
    // controls.
    if (UpdateData(TRUE)) WriteSectionListing();
}

// Only selects the point; its mapping is not read here.
void CExpandedPointsDialog::ReturnToFirstPoint() {
    SelectPoint(ExpandedKind::Rmt, kExpandedFirstRmt);
}
