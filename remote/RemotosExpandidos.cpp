/*
 * Converts four-byte mapping records to and from dialog fields and file lines, and runs the dialog
 * that edits, lists, commands, erases, saves and restores the points. A record read from the
 * controller goes through NvramMappingOf into the fields; on an edit, NvramRecordOf builds the
 * bytes again and StoreRecord writes them. A restore hands its bytes straight to StoreRecord and
 * uses the fields only to show them. Editing, restore, erase and the listing share the edited
 * point, its fields and the labels. OnInitDialog starts the list timer last, after the port,
 * firmware and NVRAM checks have passed.
 */
#include "remote/RemotosExpandidos.h"

#include <algorithm>

#include "device/DeviceTexts.h"
#include "device/ReportWriter.h"
#include "link/ControllerFacts.h"
#include "link/Frame.h"
#include "link/LinkState.h"
#include "link/Points.h"
#include "link/SendAndWait.h"
#include "link/Tables.h"
#include "platform/io/Clock.h"
#include "platform/io/Encoding.h"
#include "remote/Remote.h"
#include "remote/RemotoModbus.h"
#include "remote/RemoteFormats.h"
#include "remote/RemoteTexts.h"
#include "remote/RemotosDobleNucleo.h"
#include "resources/celmora/RemoteTemplates.h"
#include "state/BusAddress.h"
#include "state/Identity.h"
#include "state/Project.h"
#include "state/RunMode.h"

namespace {

// Below this version OnInitDialog refuses to open the dialog.
constexpr float kNvramFirmware = 2.55f;
constexpr float kOffsetFirmware = 2.57f;   // commands carry n - 1 from here
// From this version ShowInfo asks the controller about the range and its port; below it the port
// shown is kNvramPort.
constexpr float kRangeQueryFirmware = 2.77f;
constexpr int kNvramPort = 2;
// Diagnostics cost two extra exchanges on the link, so they are read on ticks 4, 8, 12 and so on,
// not with every list tick.
constexpr int kDiagnosticsEvery = 4; // ticks
constexpr int kDiagnosticsPage1 = 1;
constexpr int kDiagnosticsPage2 = 2;
constexpr UINT kFirstTickMs = 300;
// Waited after each clearing write, a failed one too.
constexpr int kClearPauseMs = 50;
constexpr const char* kHeader = "[INICIO REMOTOS EXPANDIDOS]";
constexpr const char* kListingFile = "REMOTE_EXPANDIDAS.TXT";
constexpr const char* kSaveFailed = "Error al guardar cambios."; // Spanish in every language

// The six entries of this and the following tables stand in the order Spanish, English, French,
// German, Italian, Dutch; Tr6 picks one by language number, so the order must be kept.
const Texts6 kTitle = {
    W("Puntos para comunicaciones remotas XP-NVRAM Optomux 51..255"),
    "Points for remote communications XP-NVRAM Optomux 51..255",
    W("Points pour communications à distance XP-NVRAM Optomux 51..255"),
    W("Punkte für Fernkommunikation XP-NVRAM Optomux 51..255"),
    "Punti per comunicazioni remote XP-NVRAM Optomux 51..255",
    "Punten voor communicatie op afstand XP-NVRAM Optomux 51..255",
};
const Texts6 kAutoText = {
    "Auto inc. texto", "Auto inc. text", "Auto inc. texte", "Auto inc. Text", "Auto inc. testo", "Auto inc. tekst",
};
const Texts6 kEnabledCaption = {
    "Habilitado", "Enabled", W("Activé"), "Aktiviert", "Abilitato", "Ingeschakeld",
};
const Texts6 kLastPointCaption = {
    W("Último punto a interrogar RMT / RES_FLT"), "Last point to poll RMT / RES_FLT",
    W("Dernier point à interroger RMT / RES_FLT"), "Letzter abzufragender Punkt RMT / RES_FLT",
    "Ultimo punto da interrogare RMT / RES_FLT", "Laatste te pollen punt RMT / RES_FLT",
};
const Texts6 kEraseAllCaption = {
    W("Borrar toda la configuración de puntos remotos"), "Erase all remote point configuration",
    W("Effacer toute la configuration des points distants"), "Gesamte Fernpunkt-Konfiguration löschen",
    "Cancella tutta la configurazione dei punti remoti", "Alle configuratie van externe punten wissen",
};
const Texts6 kFirmware255Refusal = {
    W("Se necesita la versión 2.55 ó mayor para acceder a esta función."),
    "Version 2.55 or higher is required to access this feature.",
    W("Version 2.55 ou ultérieure pour utiliser cette fonction est nécessaire."),
    W("Version 2.55 oder höher, um diese Funktion nutzen zu können benötigt."),
    W("è necessaria la versione 2.55 o superiore per utilizzare questa funzione."),
    "Versie 2.55 of hoger om deze functie te gebruiken is nodig.",
};
const Texts6 kEraseQuestion = {
    W("¿Seguro quiere borrar todos los puntos RMT-51..255 + RES_FLT-51..255?"),
    "Are you sure you want to delete all RMT-51..255 + RES_FLT-51..255?",
    W("Êtes-vous sûr de vouloir supprimer tous les RMT-51..255 + RES_FLT-51..255?"),
    W("Sind Sie sicher, dass Sie alle RMT-51..255 + RES_FLT-51..255 löschen?"),
    "Sei sicuro di voler eliminare RMT-51..255 + RES_FLT-51..255?",
    "Weet u zeker dat u alle RMT-51..255 + RES_FLT-51..255 te schrappen?",
};
const Texts6 kDisabledRow = {
    "\tPuntos remotos expandidos deshabilitados", "\tDisabled remote expanded points",
    W("\tPoints distants élargis désactivés"),     "\tErweiterte Remote-Punkte deaktiviert",
    "\tPunti remoti espansi disabilitati",         "\tUitgebreide externe punten uitgeschakeld",
};
const Texts6 kLastPointRow = {
    W("\t---> Último punto remoto activo <--- "),  "\t---> Last active remote point <--- ",
    "\t---> Dernier point distant actif <--- ",    "\t---> Letzter aktiver Remote-Punkt <--- ",
    "\t---> Ultimo punto remoto attivo <--- ",     "\t---> Laatste actieve externe punt <--- ",
};

// Takes six consecutive data bytes, sent as hex text, starting at data byte first. The length is
// not checked here: the caller must have made sure that the reply holds at least first + 6 data
// bytes.
std::array<std::uint8_t, 6> ReplyBytes(const std::string& reply, int first) {
    std::array<std::uint8_t, 6> bytes{};
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<std::uint8_t>(HexToByte(ReplyByteOffset(first + static_cast<int>(i)), reply));
    return bytes;
}

} // namespace

// --- record formats ---

int NvramTypeIndex(int code) {
    // The slave code lies outside the 0..8 range of the list, so it is translated before the range
    // check, which would otherwise turn it into NULL. A stored 8 gives the same index but goes
    // back as the slave code, so reading and writing need not return the same byte.
    if (code == kSlaveCode) return kSlaveTypeIndex;
    return code >= 0 && code <= kSlaveTypeIndex ? code : 0;
}

// The number is stored less one, high byte first: bytes 0 and 9 give point 10, bytes 1 and 0 give
// 257. An unknown code becomes type 0, so the result no longer tells it from a real NULL; code
// that must know looks at the raw byte.
ExpandedMapping NvramMappingOf(const ExpandedRecord& r) {
    return {r[0], NvramTypeIndex(r[1]), r[2] * 256 + r[3] + 1};
}

// Both conditions are needed: a point with a real type at address 0 is not taken as a marker here.
bool NvramLastPointRecord(const ExpandedMapping& m) {
    return m.typeIndex == 0 && m.address == 0;
}

// Only the low byte of the number is written and the third byte is 0, so numbers from 1 to 256
// survive the trip: 10 is stored as 9.
ExpandedRecord NvramRecordOf(const ExpandedMapping& m, bool lastPoint) {
    int address = m.address;
    int code = m.typeIndex == kSlaveTypeIndex ? kSlaveCode : m.typeIndex;
    // A wireless point gets its fixed address whatever the mapping says. The lastPoint flag is
    // looked at only for NULL points, so a ticked box does nothing to a point with a type.
    if (m.typeIndex == kWirelessTypeIndex) {
        code = kWirelessCode;
        address = kWirelessAddress;
    } else if (m.typeIndex == 0) {
        // A NULL point's own address is dropped: 0 would end the polled range, so an ordinary
        // empty point has to carry 1.
        address = lastPoint ? 0 : 1;
    }
    return {static_cast<std::uint8_t>(address), static_cast<std::uint8_t>(code), 0,
            static_cast<std::uint8_t>(m.number - 1)};
}

namespace {

// NvramTypeIndex gives 0 for the wireless code as well, so the raw byte is tested to keep such a
// point among those in use.
bool NvramRecordUnused(int, std::span<const std::uint8_t> bytes) {
    return NvramTypeIndex(bytes[1]) == 0 && bytes[1] != kWirelessCode;
}

std::vector<std::string> NvramRecordLines(int index, std::span<const std::uint8_t> bytes) {
    // The codec counts records from 0 while the From51 functions count from 1, hence index + 1
    // here and in NvramRecordOfLines.
    const ExpandedKind kind = From51RecordKind(index + 1);
    const std::string recordLine = Format("[%s-%03d]", ExpandedKindName(kind), From51PointOfRecord(index + 1));
    const int address = bytes[0];
    // Bytes 7, 0, 1, 43 give number 300. Their type is 0, so the slot is unused and goes out as
    // address 1, type 0, number 1.
    const int number = bytes[2] * 256 + bytes[3] + 1;
    // As its restore writes it back: the last point to poll stays one, the number kept where the field takes it.
    if (NvramRecordUnused(index, bytes))
        return ExpandedSectionLines(recordLine, {address == 0 ? 0 : 1, 0, number <= 255 ? number : 1});
    // As read: an address of 255 or a number above 255 too, which no other point stands for.
    return ExpandedSectionLines(recordLine, {address, NvramTypeIndex(bytes[1]), number});
}

RecordFromLines NvramRecordOfLines(int index, std::span<const std::string> lines) {
    RecordFromLines record;
    // The address rule for slaves is handed in as ModbusSlaveAddressAllowed. When no mapping comes
    // back, record is returned without bytes being filled in here.
    const std::optional<RemoteMapping> m =
        RemoteMappingToWrite(lines, From51RecordName(index + 1), ModbusSlaveAddressAllowed, record);
    if (!m) return record;
    const ExpandedMapping mapping{m->address, m->typeIndex, m->number};
    // NvramRecordOf ignores the address of a NULL mapping, so an address of 0 read from the file
    // has to be passed on as the lastPoint flag or the marker would turn into an ordinary empty
    // point.
    const ExpandedRecord bytes = NvramRecordOf(mapping, NvramLastPointRecord(mapping));
    record.bytes.assign(bytes.begin(), bytes.end());
    return record;
}

} // namespace

// Ties the file name, header, record count and four-byte record size to the conversions above. The
// dialog's constructor passes it to the base class.
const SectionCodec kNvramCodec = {
    "REMOTE_EXPANDIDOS.INI", kHeader, kFrom51Records, 4, true,
    [](int i) { return From51RecordName(i + 1); }, NvramRecordLines, NvramRecordOfLines, NvramRecordUnused,
};

std::string NvramLastPointText(int language) {
    return Tr6(kLastPointRow, language);
}

std::string NvramListRow(ExpandedKind kind, int n, int status, float value, const ExpandedRecord& record,
                         bool enabled, float firmware, int language) {
    // The checks go from general to special: a disabled feature hides the record altogether, then
    // address 0 shows the end text whatever the type is, and only then is the point itself
    // formatted.
    if (!enabled) return Tr6(kDisabledRow, language);
    const ExpandedMapping m = NvramMappingOf(record);
    if (m.address == 0) return NvramLastPointText(language);
    // A NULL point is not polled for a device, so dashes take the place of its status; the value
    // column is still printed.
    const std::string statusText = m.typeIndex == 0 ? "---     \t" : OptomuxStatusText(status, firmware, false);
    return Format("%s-%d    \t%d    \t\t%s-%03d    \t%s    \t%3.2f", ExpandedKindName(kind), n, m.address,
                  RemoteShortName(m.typeIndex, language).c_str(), m.number, statusText.c_str(),
                  static_cast<double>(value));
}

// The arguments follow the layout of the text, not the byte order. From page 2, xp is data byte
// 15, dr is 13 and 14, and tm is 10 and 11; data byte 12 is not shown.
std::string NvramDiagnosticsText(const std::array<std::uint8_t, 6>& a, const std::array<std::uint8_t, 6>& b) {
    // page 2 gives its data bytes 10..15 as b[0..5]
    return Format(W("Indice:\t\t%u\tstM:(%u) hdix:(%u)\nDirección:\t%u\nReg/Obj:\t%u/%u\nFlags:\t\txp=[%u] "
                    "dr=[%u,%u] tm=[%u.%u]")
                      .c_str(),
                  a[0], a[1], a[5], a[2], a[3], a[4], b[5], b[3], b[4], b[0], b[1]);
}

// --- the dialog: construction and opening ---

CRemotosExpandidos::CRemotosExpandidos()
    : CExpandedPointsDialog(IDD_REMOTOS_EXPANDIDOS, kNvramCodec, ExpandedStore::Nvram,
                            {kExpandedLabelsFile, kExpandedLabelsHeader}) {
    m_rangeMode = 1; // both kinds start at 51
    // The write, override and release buttons all end in CommandPoint and differ only in the mode
    // they pass.
    ON_BN_CLICKED(IDC_RMT_WRITE, &CRemotosExpandidos::OnWriteCommand);
    ON_BN_CLICKED(IDC_RMT_OVERRIDE, &CRemotosExpandidos::OnOverrideCommand);
    ON_BN_CLICKED(IDC_RMT_AUTO, &CRemotosExpandidos::OnReleaseCommand);
    ON_BN_CLICKED(IDC_XP_ENABLED, &CRemotosExpandidos::OnEnabled);
    ON_BN_CLICKED(IDC_XP_CLEAR_RMT, &CRemotosExpandidos::OnEraseAll);
}

void CRemotosExpandidos::DoDataExchange(CDataExchange* pDX) {
    CExpandedPointsDialog::DoDataExchange(pDX);
    DDX_Check(pDX, IDC_XP_ENABLED, m_enabled);
    DDX_Check(pDX, IDC_XP_LAST_POINT, m_lastPoint);
}

BOOL CRemotosExpandidos::OnInitDialog() {
    // Entries go in by type index, so that an entry's place matches the index the fields hold. The
    // size test ends the loop early if the table is shorter than expected.
    if (auto* combo = dynamic_cast<CComboBox*>(GetDlgItem(IDC_RMT_TYPE))) {
        const std::vector<std::string>& items = RemoteTypeItems();
        for (int i = 0; i <= kSlaveTypeIndex && i < static_cast<int>(items.size()); ++i) // no wireless entry
            combo->AddString(items[static_cast<std::size_t>(i)]);
    }
    CExpandedPointsDialog::OnInitDialog();
    SetExpandedCaptions(kTitle);
    SetCaptions(kTitle, {{IDC_XP_AUTO_TEXT, &kAutoText},
                         {IDC_XP_ENABLED, &kEnabledCaption},
                         {IDC_XP_LAST_POINT, &kLastPointCaption},
                         {IDC_XP_CLEAR_RMT, &kEraseAllCaption}});
    SetDlgItemText(IDC_XP_LIST_RESFLT, "RES_FLT-51.255");
    SetDlgItemText(IDC_XP_EDIT_RESFLT, "RES_FLT-51.255");
    // Without a port nothing below can be read, so setup ends here with the list timer not
    // started, and a running project transfer is abandoned.
    if (!OpenPort(kRemoteSerialPortText)) {
        AbandonTransferIfAny();
        return TRUE;
    }
    if (g_firmwareVersion < kNvramFirmware)
        return RefuseOpening("the controller's firmware is below 2.55", Tr6(kFirmware255Refusal));
    if (RefuseWithout(kNvram32kCheck, kExpandedNoNvramText)) return TRUE;
    std::string reply;
    // A disabled feature is only reported; the dialog stays usable so that it can be switched on,
    // and the rows show the disabled text meanwhile.
    m_enabled = ReadEnabled();
    if (!m_enabled) Tell(Tr6(kExpandedNotEnabledText));

    m_progress.SetRange(1, kExpandedListRows);
    m_paused = false;
    m_busy = false;
    m_row = 0;
    m_ticks = 0;
    m_fastFill = true;
    // Emptied first so that a label missing from the file does not keep an older text.
    for (std::string& label : m_labels)
        label.clear();
    // During a project transfer the label file is not read here. In command line mode a failed
    // read goes unreported, as nobody is there to answer a message.
    if (!InProjectTransfer()) {
        const bool loaded = ReadRemoteLabels(ProjectFilePath(kExpandedLabelsFile), m_labels);
        if (!loaded && !g_commandLineMode) Tell(std::string("Error reading ") + kExpandedLabelsFile);
    }
    // The list kind and first row are set before the first tick can ask for them.
    RefreshListKind(ExpandedKind::Rmt);
    UpdateData(FALSE);
    ReadMapping();
    // With firmware 2.57 or later point 51 is commanded as 50; with older firmware it is sent as
    // 51.
    m_offset = g_firmwareVersion >= kOffsetFirmware ? 1 : 0;
    SetDlgItemText(IDC_RMT_VERSION, Format("Ver=%1.2f(-%d)", static_cast<double>(g_firmwareVersion), m_offset));
    // Started last because the ticks use the counters, labels and flags set above. Without a timer
    // a transfer could not go on, so it is abandoned.
    if (!SetListTimer(kFirstTickMs)) AbandonTransferIfAny();
    return TRUE;
}

// --- the list ---

void CRemotosExpandidos::RefreshListKind(ExpandedKind kind) {
    // The kind is switched before the rows are blanked and the range caption is set, so the list
    // does not show rows of one kind under the name of the other.
    m_listKind = kind == ExpandedKind::Rmt ? 0 : 1;
    BlankRows();
    SetDlgItemText(IDC_XP_LIST_RANGE, kind == ExpandedKind::Rmt ? "RMT-51..255" : "RES_FLT-51..255");
    // The RMT constant serves both kinds, since RES_FLT starts at 51 as well.
    m_firstListed = kExpandedFirstRmt;
}

// Only adds the dialog's state to NvramListRow, which keeps the formatting itself free of the
// dialog.
std::string CRemotosExpandidos::ListRow(ExpandedKind kind, int n, int status, float value,
                                        const ExpandedRecord& record) const {
    return NvramListRow(kind, n, status, value, record, m_enabled != 0, g_firmwareVersion, g_language);
}

void CRemotosExpandidos::ListFailed() {
    CloseOnListFailure();
}

void CRemotosExpandidos::ListTicked() {
    ShowInfo();
    // The counter is raised before the test and starts at 0, so the first diagnostics appear on
    // the fourth tick.
    if (++m_ticks % kDiagnosticsEvery == 0) ShowDiagnostics();
}

void CRemotosExpandidos::ShowInfo() {
    const ExpandedKind kind = ListKind();
    int port = kNvramPort;
    // The variable already holds kNvramPort, which is what older firmware shows.
    if (g_firmwareVersion >= kRangeQueryFirmware) ReadRemoteRange(ExpandedLabelType(kind), port);
    SetDlgItemText(IDC_XP_INFO, Format(Tr6(kExpandedXpInfoText).c_str(), ExpandedKindName(kind), port, "Optomux"));
}

void CRemotosExpandidos::ShowDiagnostics() {
    std::string page1;
    std::string page2;
    // A failed or short reply leaves the previous diagnostics on screen. Page 1 must hold bytes
    // 0..5.
    if (SendAndWait(TableReadFrame(kTablePortStats, kDiagnosticsPage1, 0), page1) != 0 || !ReplyHasBytes(page1, 6))
        return;
    // Sixteen bytes are needed because ReplyBytes reads data bytes 10..15 of this page.
    if (SendAndWait(TableReadFrame(kTablePortStats, kDiagnosticsPage2, 0), page2) != 0 || !ReplyHasBytes(page2, 16))
        return;
    SetDlgItemText(IDC_XP_DIAGNOSTICS, NvramDiagnosticsText(ReplyBytes(page1, 0), ReplyBytes(page2, 10)));
}

// --- the edited point ---

void CRemotosExpandidos::TakeRecord(const ExpandedRecord* record) {
    // With no record the fields stay as they were.
    if (!record) return;
    SetFields(NvramMappingOf(*record));
    // Must follow SetFields, which supplies the address tested here.
    m_lastPoint = m_address == 0;
}

bool CRemotosExpandidos::SaveMapping() {
    if (!UpdateData(TRUE)) return false;
    // Slaves are accepted only at addresses 100 to 103. Anything else is refused before a write,
    // with the note shown and the stored record unchanged.
    if (m_typeIndex == kSlaveTypeIndex && (m_address < 100 || m_address > 103)) {
        Tell(Tr6(kExpandedSlaveAddressNote));
        return false;
    }
    // With type NULL and number 10, a ticked last point box gives bytes 0, 0, 0, 9; unticked, 1,
    // 0, 0, 9.
    return StoreRecord(NvramRecordOf(Fields(), m_lastPoint != 0));
}

bool CRemotosExpandidos::StoreRecord(const ExpandedRecord& record) {
    const bool written = WriteRecord(record);
    // A project transfer runs unattended, so it gets neither a message nor a list restart; it
    // learns of a failure from the return value.
    if (!InProjectTransfer()) {
        if (!written) Tell(kSaveFailed);
        RestartList();
    }
    // The label goes to the edited point's slot whether or not the record was written, so the
    // caller must have set the point and label fields first.
    KeepLabel(EditedSlot());
    UpdateData(FALSE);
    return written;
}

// --- commanding a point ---

void CRemotosExpandidos::CommandPoint(int mode) {
    if (!UpdateData(TRUE)) return;
    SelectEditedKind(EditedKind());
    // Points below 51 are raised to 51, and the corrected number is put back on screen before the
    // command is sent.
    m_commandPoint = std::max(m_commandPoint, kExpandedFirstRmt);
    UpdateData(FALSE);
    // The offset is applied only to the number sent; the field keeps the number the user knows.
    WritePoint(0, g_busAddress, ExpandedObjectType(EditedKind()), m_commandPoint - m_offset, m_commandValue, mode);
}

// --- the feature and the whole mapping ---

void CRemotosExpandidos::OnEraseAll() {
    // Nothing has been changed yet when the user answers no.
    if (!UpdateData(TRUE) || !AskYesNo(Tr6(kEraseQuestion))) return;
    BusyScope busy(*this);
    for (std::string& label : m_labels)
        label.clear();
    m_label.clear();
    // The empty label must reach its control before SaveMapping, which begins by reading the
    // controls and would otherwise bring the old text back.
    UpdateData(FALSE);
    SaveMapping(); // the emptied label file
    m_paused = true;
    {
        // The progress range has 104 steps, 52 for each kind. The inner block ends the long
        // operation before the list is resumed.
        LongOperation work(*this, &m_progress, 1, 2 * 52);
        // RES_FLT is erased only if the dialog is still open after RMT.
        if (EraseRange(ExpandedKind::Rmt, work)) EraseRange(ExpandedKind::ResFlt, work);
    }
    m_paused = false;
}

// Returns false once the dialog has been ended meanwhile.
bool CRemotosExpandidos::EraseRange(ExpandedKind kind, LongOperation& work) {
    const std::vector<ClearWrite> plan = ClearPlan(ExpandedStore::Nvram, kind);
    // RES_FLT positions continue after the RMT ones: with a plan of 52 writes they start at 53.
    const int first = kind == ExpandedKind::Rmt ? 1 : static_cast<int>(plan.size()) + 1;
    for (std::size_t i = 0; i < plan.size(); ++i) {
        const ClearWrite& write = plan[i];
        // Messages are handled before each write, so closing the dialog stops the erase before the
        // next frame is sent.
        if (!work.Pump()) return false;
        work.Position(first + static_cast<int>(i));
        SetDlgItemText(IDC_XP_LIST_RANGE, Format(kind == ExpandedKind::Rmt ? "clr: RMT=%d @ %d" : "clr: RES_FLT=%d @ %d",
                                                 write.firstPoint, write.address));
        std::string reply;
        const bool written = SendAndWait(ClearFrame(ExpandedStore::Nvram, write, true), reply) == 0;
        Sleep(kClearPauseMs);
        // A failed write gives up the rest of this kind only. The result still depends on the
        // dialog being open, so OnEraseAll goes on to the other kind.
        if (!written) {
            NoteProblem(Format("the erase stopped at %s-%d", ExpandedKindName(kind), write.firstPoint));
            break;
        }
    }
    return !IsEnded();
}

// --- files ---

void CRemotosExpandidos::SaveToDisk() {
    // In a project transfer the controls are not read, so their contents cannot hold it up.
    if (!InProjectTransfer() && !UpdateData(TRUE)) return;
    // Records are read one by one from the controller, not taken from the fields; the index counts
    // from 0 and the From51 functions from 1.
    SaveRecords(
        [this](int i) { return ReadRecordForSave(From51RecordKind(i + 1), From51PointOfRecord(i + 1)); },
        Beats::Named);
}

// Writes the file's records within the limits that RestoreWithinCounts supplies. The two variables
// below live across the callbacks, so the records of one kind must arrive together and in
// ascending order for the marker logic to hold.
void CRemotosExpandidos::RestoreFromDisk() {
    if (!InProjectTransfer() && !UpdateData(TRUE)) return;
    ExpandedKind range = ExpandedKind::Rmt;
    bool markerPassed = false;
    RestoreWithinCounts(
        ExpandedSection::Nvram, From51RecordKind, From51PointOfRecord,
        [&](ExpandedKind kind, int n, const RestoreLimit& limit, ExpandedRecord record) {
            if (kind != range) markerPassed = false; // each range has its own marker
            range = kind;
            if (IsLastPointMarker(limit, kind, n)) {
                // The marker replaces whatever the file held for this point with four zero bytes:
                // address 0, type 0 and number 1 stored as 0.
                record = NvramRecordOf({0, 0, 1}, true);
                markerPassed = true;
            } else if (markerPassed && record[1] == 0) {
                // Points with a type keep their address even past the marker; only code 0 is
                // changed.
                record[0] = 0; // past the header's marker a NULL point marks the end too
            }
            ShowRestoredPoint(kind, n, NvramMappingOf(record));
            // Set from the raw bytes, so a wireless record, which NvramMappingOf shows as NULL, is
            // not mistaken for a marker.
            m_lastPoint = record[1] == 0 && record[0] == 0;
            UpdateData(FALSE);
            // The bytes are written as they are. Building them again from the fields would turn a
            // wireless point into a NULL one.
            return StoreRecord(record);
        });
}

// Reads each point afresh through the edited point's fields, so the listing shows what the
// controller holds and not unsaved edits.
void CRemotosExpandidos::WriteSectionListing() {
    const int language = g_language;
    WriteListing(
        kListingFile, kFrom51Records,
        [](ReportWriter& report) {
            WriteSpanishListingHead(report);
            report.Banner({"  [PUNTOS REMOTOS EXPANDIDOS RMT-51..255]"});
            report.Row("");
            report.Row("  #       Dir     ID        \t[Nombre]");
            report.Row("----      ----    ----      \t--------");
        },
        [this, language](ReportWriter& report, int record) {
            const ExpandedKind kind = From51RecordKind(record);
            const int n = From51PointOfRecord(record);
            // The listing counts records from 1, so this is the first RES_FLT record, where the
            // second table begins with a heading of its own.
            if (record == kFrom51RmtRecords + 1) {
                report.Text("\n\n");
                report.Banner({"  [PUNTOS REMOTOS EXPANDIDOS RES_FLT-51..255]"});
                report.Row("");
                report.Row("  #              Dir     ID      \tNombre]");
                report.Row("----             ----    ----    \t--------");
            }
            // ReadMapping works on the selected point, so the selection has to come first. A point
            // that cannot be read is noted and the listing goes on.
            SelectPoint(kind, n);
            if (!ReadMapping()) {
                report.NotRead(Format("%s-%2d", ExpandedKindName(kind), n));
            } else if (m_address == 0) {
                report.Text(NvramLastPointText(language) + "\n");
            } else {
                // A negative slot means that the point has no label entry; its name is then left
                // empty.
                const int slot = SlotOf(kind, n);
                report.Text(DualCoreListingLine(kind, n, Fields(),
                                                slot >= 0 ? m_labels[static_cast<std::size_t>(slot)] : "", language));
            }
        },
        "\n[FIN]\n\n", Tr6(kRemoteNotepadText));
    // The loop has moved the edited point through the whole range, so the dialog is brought back
    // to the first one.
    ReturnToFirstPoint();
}
