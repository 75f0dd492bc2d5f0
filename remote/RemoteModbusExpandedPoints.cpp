/*
 * Edits, lists, commands, clears, saves and restores the Modbus remote points RMT-51..255 and
 * RES_FLT-51..255, held in NVRAM (mode 1) or in a second core (mode 2). The free functions convert
 * a four-byte record to a mapping, to section lines and to list rows, and kModbusExpandedCodec
 * hands the file conversions to the base dialog. A record read from the controller reaches the
 * fields through TakeRecord; SaveMapping turns the fields back into a record, and StoreRecord
 * writes it and keeps its label. Opening must pass the port, firmware and store checks before the
 * list timer starts. List, clear and edit share the link, so a clear pauses the list while it
 * runs.
 */
#include "remote/RemoteModbusExpandedPoints.h"

#include <algorithm>
#include <optional>

#include "device/DeviceTexts.h"
#include "device/FactoryTest.h"
#include "device/ReportWriter.h"
#include "device/SectionFile.h"
#include "link/ControllerFacts.h"
#include "link/Frame.h"
#include "link/LinkState.h"
#include "link/Points.h"
#include "link/SendAndWait.h"
#include "link/Tables.h"
#include "platform/io/Clock.h"
#include "platform/io/Encoding.h"
#include "remote/Remote.h"
#include "remote/RemoteFormats.h"
#include "remote/RemoteTexts.h"
#include "resources/celmora/RemoteTemplates.h"
#include "state/BusAddress.h"
#include "state/Identity.h"
#include "state/Project.h"
#include "state/RunMode.h"

namespace {

// Used twice: OnInitDialog refuses to open below it, and StatusText masks the status byte from it
// on.
constexpr float kModbusFirmware = 2.48f;
constexpr float kRangeQueryFirmware = 2.77f;
constexpr int kCom1StatusPage = 1;
constexpr int kListingHeadWidth = 32;
constexpr UINT kFirstTickMs = 300;
constexpr int kOpeningPauseMs = 1000;
constexpr int kClearPauseMs = 50;
constexpr const char* kHeader = "[INICIO REMOTOS MODBUS DOBLE NUCLEO]";
constexpr const char* kListingFile = "REMOTE_MODBUS_DUAL_CORE.TXT";
constexpr const char* kSaveFailed = "Error saving remote point.";
constexpr const char* kNoStore = "No XP or DC selected for remotes";
constexpr int kModbusReadFunctions = 4; // codes 1..4 read a slave; the others are no mapping

const Texts6 kTitleNvram = {
    W("Puntos para comunicaciones remotas XP-NVRAM modbus 51..255"),
    "Points for remote communications XP-NVRAM modbus 51..255",
    W("Points pour communications à distance XP-NVRAM modbus 51..255"),
    W("Punkte für Fernkommunikation XP-NVRAM Modbus 51..255"),
    "Punti per comunicazioni remote XP-NVRAM modbus 51..255",
    "Punten voor communicatie op afstand XP-NVRAM modbus 51..255",
};
const Texts6 kTitleDualCore = {
    W("Puntos para comunicaciones remotas doble núcleo modbus 51..255"),
    "Points for remote communications Dual Core modbus 51..255",
    W("Points pour communications à distance double noyau modbus 51..255"),
    W("Punkte für Fernkommunikation Dual-Core Modbus 51..255"),
    "Punti per comunicazioni remote doppio nucleo modbus 51..255",
    "Punten voor communicatie op afstand dual core modbus 51..255",
};
const Texts6 kAutoText = {
    "Auto inc. texto", "Auto inc. text", "Auto inc. texte", "Auto inc. Text", "Auto inc. testo", "Auto inc. tekst",
};
const Texts6 kEnabledCaption = {"Habilitado", "Enabled", W("Activé"), "Aktiviert", "Abilitato", "Ingeschakeld"};
const Texts6 kHintNvram = {
    W("Para poder usar los puntos remotos XP por modbus:\n\nConfigure COM1 como maestro modbus \nCOM2 como esclavo"),
    "To be able to use the XP remote points for modbus:\n\nSet COM1 as modbus master \nCOM2 as slave",
    W("Pour utiliser les points distants XP en modbus :\n\nConfigurez COM1 comme maître modbus \nCOM2 comme esclave"),
    W("Um die XP-Fernpunkte für Modbus zu nutzen:\n\nCOM1 als Modbus-Master \nCOM2 als Slave einstellen"),
    "Per usare i punti remoti XP via modbus:\n\nImpostare COM1 come master modbus \nCOM2 come slave",
    "Om de XP externe punten voor modbus te gebruiken:\n\nStel COM1 in als modbus-master \nCOM2 als slave",
};
const Texts6 kHintDualCore = {
    W("Para poder usar los puntos remotos del doble núcleo por modbus:\n\nConfigure COM1 como maestro modbus \nCOM2 "
      "como esclavo y en \nCOM3 seleccione COM2 como maestro de RMT-51 a RMT-255."),
    "To be able to use the remote points of the dual core for modbus:\n\nSet COM1 as modbus master \nCOM2 as slave "
    "and in \nCOM3 select COM2 as master of RMT-51 to RMT-255.",
    W("Pour utiliser les points distants du double noyau en modbus :\n\nConfigurez COM1 comme maître modbus \nCOM2 "
      "comme esclave et dans \nCOM3 choisissez COM2 comme maître de RMT-51 à RMT-255."),
    W("Um die Fernpunkte des Dual-Core für Modbus zu nutzen:\n\nCOM1 als Modbus-Master \nCOM2 als Slave und in "
      "\nCOM3 COM2 als Master von RMT-51 bis RMT-255 einstellen."),
    "Per usare i punti remoti del doppio nucleo via modbus:\n\nImpostare COM1 come master modbus \nCOM2 come slave e "
    "in \nCOM3 selezionare COM2 come master da RMT-51 a RMT-255.",
    "Om de externe punten van de dual core voor modbus te gebruiken:\n\nStel COM1 in als modbus-master \nCOM2 als "
    "slave en in \nCOM3 kies COM2 als master van RMT-51 tot RMT-255.",
};
const Texts6 kClearRmtQuestion = {
    W("¿Seguro quiere borrar todos los puntos RMT-51..255 ?"),
    "Are you sure you want to delete all RMT-51..255 ?",
    W("Êtes-vous sûr de vouloir supprimer tous les RMT-51..255 ?"),
    "Sind Sie sicher, dass Sie alle RMT-51..255 Punkte löschen?",
    "Sei sicuro di voler eliminare tutte le RMT-51..255 punti ?",
    "Weet u zeker dat u alle RMT-51..255 punten te schrappen?",
};
const Texts6 kClearResFltQuestion = {
    W("¿Seguro quiere borrar todos los puntos RST_FLT-41..255 ?"),
    "Are you sure you want to delete all RST_FLT-41..255 points ?",
    W("Êtes-vous sûr de vouloir supprimer tous les RST_FLT-41..255 points ?"),
    "Sind Sie sicher, dass Sie alle RST_FLT-41..255 Punkte löschen?",
    "Sei sicuro di voler eliminare tutte le RST_FLT-41..255 punti ?",
    "Weet u zeker dat u alle RST_FLT-41..255 punten te schrappen?",
};

// Indexed by the protocol code that ReadRemoteRange returns, so the positions must not move.
// OnInitDialog also relies on entry 3 being "Modbus" as its default.
const char* const kProtocolNames[] = {"ASCII",        "Optomux",       "N2open",      "Modbus",
                                      "BACnet",       "Master-Opto/N2", "Master-Modbus", "ArduinoSQL",
                                      "Weight-NHSF",  "Weight-IQplus", "JSON",        "XML"};

// The argument is the raw function byte of a record, so it may be anything from 0 to 255; codes
// the table lacks read "XXX", but for 102.
std::string LiveShortName(int code) {
    static const char* const kNames[] = {"XXX", "_RC", "_DI", "_HR", "_IR", "er5", "er6", "er7", "er8", "er9"};
    if (code == kSlaveCode) return "er8";
    return code >= 0 && code <= 9 ? kNames[code] : "XXX";
}

// Codes outside 0..9 show as dashes, 102 included, which the live list names "er8". Names of nine
// characters keep the listing's columns aligned.
std::string ListingShortName(int code) {
    static const char* const kNames[] = {"---------", "READ-COIL", "RD-DISiNP", "HOLD-REG.", "INP_-REG.",
                                         "er6",       "er7",       "er8",       "er9",       ""};
    return kNames[code >= 0 && code <= 9 ? code : 0];
}

// Here a write code hides the error bits, the reverse of OptomuxStatusText: 0x83 reads "Wr  0x03".
// Bit 6 counts as an error, so 0x40 reads "Err 0x40". From firmware 2.48 on, bits 3 and 4 are
// dropped, so 0x08 reads "OK".
std::string StatusText(int status, float firmware) {
    if ((status & 0x07) != 0) return Format("Wr  0x%02X", status & 0x07);
    const int errors = firmware >= kModbusFirmware ? status & 0xE0 : status;
    if (errors != 0) return Format("Err 0x%02X", errors);
    return "OK    \t";
}

// Three unsigned decimal lines: the mapping, or the values the fields refuse
// (address 0..255, register 1..65535; 0 too for a point no function reads, as
// the compiler writes its unused points); neither when a line holds no number or
// the function no byte.
struct ExpandedValues {
    std::optional<ExpandedMapping> mapping;
    std::string refused;
};
// The span must hold at least three lines: address, function, register. Both members stay empty
// when a line is no number or the function does not fit a byte; the caller tells this apart from
// refused values.
ExpandedValues MappingFromLines(std::span<const std::string> values) {
    ExpandedValues read;
    const auto address = ScanInteger(values[0]);
    const auto function = ScanInteger(values[1]);
    const auto reg = ScanInteger(values[2]);
    if (!address || !reg || !function || *function < 0 || *function > 255) return read;
    const bool reads = *function >= 1 && *function <= kModbusReadFunctions;
    // Function 3 with register 0 is refused as "register 0", while function 0 with register 0
    // passes because nothing is read with it.
    read.refused = RefusedFields({{"address", *address, 0, 255}, {"register", *reg, reads ? 1 : 0, 65535}});
    if (read.refused.empty())
        read.mapping = ExpandedMapping{static_cast<int>(*address), static_cast<int>(*function),
                                       std::max(static_cast<int>(*reg), 1)};
    return read;
}

// Byte 1 is the function; only codes 1..4 read a slave, so a slot with another code is unused
// whatever its address or register.
bool ModbusExpandedRecordUnused(int, std::span<const std::uint8_t> bytes) {
    return bytes[1] < 1 || bytes[1] > kModbusReadFunctions;
}

// The codec counts records from 0, the From51 helpers from 1, hence index + 1. Register bytes FF
// FF decode to 255 * 256 + 255 + 1 = 65536, one above what MappingFromLines takes, so an unused
// slot holding them is saved with 1 and its restore does not pass it over.
std::vector<std::string> ModbusExpandedRecordLines(int index, std::span<const std::uint8_t> bytes) {
    const ExpandedRecord record{bytes[0], bytes[1], bytes[2], bytes[3]};
    ExpandedMapping m = ModbusExpandedMappingOf(record);
    // As read, a register of 65536 too (which its restore passes over), but an unused slot's.
    if (m.number > 65535 && ModbusExpandedRecordUnused(index, bytes)) m.number = 1;
    return ExpandedSectionLines(ModbusExpandedRecordLine(From51RecordKind(index + 1), From51PointOfRecord(index + 1)),
                                m);
}

RecordFromLines ModbusExpandedRecordOfLines(int index, std::span<const std::string> lines) {
    RecordFromLines record;
    // The record line at the front is skipped, so the format and byte order written in it have no
    // effect on the restored bytes.
    const ExpandedValues read = MappingFromLines(lines.subspan(1));
    // Refused values must be tested before the missing mapping, because a refusal leaves the
    // mapping empty too. Swapped, one value out of range would be reported as a fault of the
    // record instead of passing over that point.
    if (!read.refused.empty()) {
        record.passedOver = Format("%s (%s)", From51RecordName(index + 1).c_str(), read.refused.c_str());
        return record;
    }
    if (!read.mapping) {
        record.fault = "its address, function or register is no number, or its function no byte";
        return record;
    }
    const ExpandedRecord bytes = ModbusExpandedRecordOf(*read.mapping);
    record.bytes.assign(bytes.begin(), bytes.end());
    return record;
}

} // namespace

// --- record formats ---

ExpandedMapping ModbusExpandedMappingOf(const ExpandedRecord& r) {
    // The register is stored less 1, low byte first: bytes 2B 01 give 1 * 256 + 43 + 1 = 300.
    return {r[0], r[1], r[3] * 256 + r[2] + 1};
}

// Inverse of ModbusExpandedMappingOf: register 300 becomes 299, 0x012B, stored as 2B 01. The casts
// cut without a check, so the caller must pass an address and a function of 0..255 and a register
// of at least 1.
ExpandedRecord ModbusExpandedRecordOf(const ExpandedMapping& m) {
    const int index = m.number - 1;
    return {static_cast<std::uint8_t>(m.address), static_cast<std::uint8_t>(m.typeIndex),
            static_cast<std::uint8_t>(index & 0xFF), static_cast<std::uint8_t>((index >> 8) & 0xFF)};
}

std::string ModbusExpandedRecordLine(ExpandedKind kind, int n) {
    // the format index and byte order stay 0 for every expanded point
    return Format(kind == ExpandedKind::Rmt ? "[REMOTE-%03d] - %d %d" : "[RES_FLT-%03d]- %d %d", n, 0, 0);
}

// One codec serves both modes, so a file saved from NVRAM has the same name, header and layout as
// one from a dual core. The line writer and the line reader must stay inverses: a change to the
// order of the value lines in one needs the same change in the other.
const SectionCodec kModbusExpandedCodec = {
    "REMOTE_MB_DUAL_CORE.INI",
    kHeader,
    kFrom51Records,
    4,
    true,
    [](int i) { return From51RecordName(i + 1); },
    ModbusExpandedRecordLines,
    ModbusExpandedRecordOfLines,
    ModbusExpandedRecordUnused,
};

std::string ModbusExpandedListRow(ExpandedKind kind, int n, int status, float value, const ExpandedRecord& record,
                                  float firmware) {
    const ExpandedMapping m = ModbusExpandedMappingOf(record);
    // A point without address or function shows dashes whatever its status byte holds, so the
    // status of an unmapped slot is not shown as an error.
    const std::string statusText = m.address == 0 || m.typeIndex == 0 ? "--    \t" : StatusText(status, firmware);
    return Format("%s-%d    \t%d    \t\t%s-%03d     \t%s    \t%3.2f", kind == ExpandedKind::Rmt ? "RMT" : "REF_FLT",
                  n, m.address, LiveShortName(m.typeIndex).c_str(), m.number, statusText.c_str(),
                  static_cast<double>(value));
}

std::string ModbusExpandedListingLine(ExpandedKind kind, int n, const ExpandedMapping& m, const std::string& label) {
    std::string head = Format(kind == ExpandedKind::Rmt ? "RMT-%2d\t %3d     %s-%d" : "RFL-%2d\t %3d     %s-%d", n,
                              m.address, ListingShortName(m.typeIndex).c_str(), m.number);
    // Pads the head so that the labels line up. The longest head, point 255 at address 255 with a
    // five-digit register, takes 7 + 1 + 4 + 5 + 9 + 1 + 5 = 32 characters, so none is cut; a
    // longer name in ListingShortName would lose the end of the register.
    head.resize(kListingHeadWidth, ' ');
    return head + "\t[" + label + "]\n";
}

// The fields are not shown in the order of the reply. The word at byte 12 reaches into byte 13, so
// the reply must hold 14 bytes, which ListTicked checks before the call.
std::string ModbusCom1StatusText(const std::string& reply) {
    return Format("Idx.:\t\t%u [%d]\tstMch:(%u)\nAddr.:\t\t%u\nFunc.code:\t%u, Writes=%d",
                  static_cast<unsigned>(HexToWord(ReplyByteOffset(6), reply)), HexToByte(ReplyByteOffset(11), reply),
                  static_cast<unsigned>(HexToByte(ReplyByteOffset(8), reply)),
                  static_cast<unsigned>(HexToByte(ReplyByteOffset(9), reply)),
                  static_cast<unsigned>(HexToByte(ReplyByteOffset(10), reply)), HexToWord(ReplyByteOffset(12), reply));
}

// --- the dialog: construction and opening ---

namespace {

// A mode other than 1 gives the dual core, even one that is neither 1 nor 2; OnInitDialog refuses
// those before the list starts.
ExpandedStore StoreOf(int mode) {
    return mode == 1 ? ExpandedStore::Nvram : ExpandedStore::DualCore;
}

} // namespace

CRemoteModbusExpandedPoints::CRemoteModbusExpandedPoints(int mode)
    : CExpandedPointsDialog(IDD_REMOTE_MODBUS_EXPANDED, kModbusExpandedCodec, StoreOf(mode),
                            mode == 1 ? LabelFile{kExpandedLabelsFile, kExpandedLabelsHeader}
                                      : LabelFile{kDualCoreLabelsFile, kDualCoreLabelsHeader}),
      m_mode(mode) {
    m_rangeMode = mode == 1 ? 1 : 2; // the NVRAM keeps RES_FLT from 51
    m_pointMin = kExpandedFirstRmt;
    // These limits agree with the ranges in MappingFromLines, so a mapping that a restore accepts
    // also fits the dialog's fields. Change both together.
    m_addressMax = 255;
    m_numberMax = 65535;
    m_typeIndex = 0;
    m_autoSave = 0;
    m_autoText = 0;
    m_listUpdates = false;
    ON_BN_CLICKED(IDC_RMT_OVERRIDE, &CRemoteModbusExpandedPoints::OnOverride);
    ON_BN_CLICKED(IDC_XP_ENABLED, &CRemoteModbusExpandedPoints::OnEnabled);
    ON_BN_CLICKED(IDC_XP_CLEAR_RMT, &CRemoteModbusExpandedPoints::OnClearRmt);
    ON_BN_CLICKED(IDC_XP_CLEAR_RESFLT, &CRemoteModbusExpandedPoints::OnClearResFlt);
}

void CRemoteModbusExpandedPoints::DoDataExchange(CDataExchange* pDX) {
    CExpandedPointsDialog::DoDataExchange(pDX);
    DDX_Check(pDX, IDC_XP_ENABLED, m_enabled);
}

BOOL CRemoteModbusExpandedPoints::OnInitDialog() {
    // the format and byte order stay at their first entries for every expanded point
    const std::pair<int, const std::vector<std::string>*> lists[] = {
        {IDC_RMT_TYPE, &ModbusFunctionItems()}, {IDC_MB_FORMAT, &ModbusFormatItems()},
        {IDC_MB_ORDER, &ModbusByteOrderItems()}};
    // The lists are filled before the base's OnInitDialog, so they already hold their entries when
    // the base opens the dialog.
    for (const auto& [id, items] : lists)
        if (auto* combo = dynamic_cast<CComboBox*>(GetDlgItem(id))) {
            for (const std::string& item : *items)
                combo->AddString(item);
            combo->SetCurSel(0);
        }
    CExpandedPointsDialog::OnInitDialog();
    const Texts6& title = m_mode == 1 ? kTitleNvram : kTitleDualCore;
    SetExpandedCaptions(title);
    SetCaptions(title, {{IDC_XP_AUTO_TEXT, &kAutoText}, {IDC_XP_ENABLED, &kEnabledCaption}});
    // Without the port the rest of the opening is skipped and the list timer is not set, so the
    // dialog stays open without a live list.
    if (!OpenPort(kRemoteSerialPortText)) {
        AbandonTransferIfAny();
        return TRUE;
    }
    if (g_firmwareVersion < kModbusFirmware)
        return RefuseOpening("the controller's firmware is below 2.48", Tr6(kExpandedFirmware248Text));
    if (m_mode == 1 && RefuseWithout(kNvram32kCheck, kExpandedNoNvramText)) return TRUE;
    if (m_mode == 2 && RefuseWithout(kSecondCoreCheck, kExpandedNoDualCoreText)) return TRUE;
    // StoreOf has already mapped such a mode to the dual core, so without this refusal the dialog
    // would go on to address a second core the script did not choose.
    if (m_mode != 1 && m_mode != 2) return RefuseOpening("the script compiled neither NVRAM nor dual-core points", kNoStore);
    // Hints are shown only when somebody is there to close them; a project transfer or a
    // command-line run would stand still at the box.
    const bool attended = !InProjectTransfer() && !g_commandLineMode;
    if (attended) Tell(Tr6(m_mode == 1 ? kHintNvram : kHintDualCore));

    m_progress.SetRange(1, kExpandedListRows);
    m_busy = false;
    m_paused = false;
    m_row = 0;
    m_fastFill = true;
    for (std::string& label : m_labels)
        label.clear();
    if (!InProjectTransfer()) {
        const bool loaded = ReadRemoteLabels(ProjectFilePath(m_labelFile.name), m_labels);
        if (!loaded && !g_commandLineMode) Tell(std::string("Error reading ") + m_labelFile.name);
    }
    RefreshListKind(ExpandedKind::Rmt);
    // Below firmware 2.77 the range is not queried, and these defaults show "Modbus" on port 1. A
    // code outside the name table falls back to "Modbus" as well.
    int code = 3;
    int port = 1;
    if (g_firmwareVersion >= kRangeQueryFirmware) code = ReadRemoteRange(ExpandedLabelType(EditedKind()), port);
    const char* protocol =
        code >= 0 && code < static_cast<int>(std::size(kProtocolNames)) ? kProtocolNames[code] : "Modbus";
    SetDlgItemText(IDC_XP_INFO, Format(Tr6(kExpandedXpInfoText).c_str(), "RMT/RF", port, protocol));
    // Only the NVRAM store has an enabled flag to read; for the dual core the check box is simply
    // shown as set.
    if (m_mode == 1) {
        m_enabled = ReadEnabled();
        if (!m_enabled && attended) Tell(Tr6(kExpandedNotEnabledText));
    } else {
        m_enabled = 1;
    }
    UpdateData(FALSE);
    // Both combos stay locked because ModbusExpandedRecordLine writes 0 for format and byte order,
    // and the four-byte record has no room for either.
    GetDlgItem(IDC_MB_FORMAT)->EnableWindow(FALSE);
    GetDlgItem(IDC_MB_ORDER)->EnableWindow(FALSE);
    Sleep(kOpeningPauseMs);
    // The timer is set last, so the first tick finds the labels, the list kind and the range text
    // in place.
    if (!SetListTimer(kFirstTickMs)) AbandonTransferIfAny();
    return TRUE;
}

// --- the list ---

void CRemoteModbusExpandedPoints::RefreshListKind(ExpandedKind kind) {
    m_listKind = kind == ExpandedKind::Rmt ? 0 : 1;
    BlankRows();
    const char* range = kind == ExpandedKind::Rmt ? "RMT-51..255" : "RES_FLT-51..255";
    SetDlgItemText(IDC_XP_LIST_RANGE, range);
    SetDlgItemText(IDC_XP_EDIT_COLUMN, kind == ExpandedKind::Rmt ? "# RMT" : "# RES_FLT");
    m_firstListed = kExpandedFirstRmt;
    // A call for the kind already being edited leaves m_point alone; only a change of kind moves
    // it back to 51.
    if (m_pointKind != m_listKind) { // the edited point follows the list's kind
        m_pointKind = m_listKind;
        m_point = kExpandedFirstRmt;
        SetDlgItemText(IDC_XP_EDIT_RANGE, range);
    }
}

std::string CRemoteModbusExpandedPoints::ListRow(ExpandedKind kind, int n, int status, float value,
                                                 const ExpandedRecord& record) const {
    return ModbusExpandedListRow(kind, n, status, value, record, g_firmwareVersion);
}

void CRemoteModbusExpandedPoints::ListFailed() {
    CloseOnListFailure();
}

// Follows a list tick with one more read, of the COM1 status page. A failed or short reply only
// changes the status text and does not close the list, as ListFailed does.
void CRemoteModbusExpandedPoints::ListTicked() {
    std::string reply;
    const bool read = SendAndWait(TableReadFrame(kTablePortStats, kCom1StatusPage, 0), reply) == 0 &&
                      ReplyHasBytes(reply, 14);
    SetDlgItemText(IDC_MB_COM1_STATUS, read ? ModbusCom1StatusText(reply) : "Error reading COM1 status");
}

// --- the edited point ---

void CRemoteModbusExpandedPoints::TakeRecord(const ExpandedRecord* record) {
    if (record) SetFields(ModbusExpandedMappingOf(*record));
    if (m_typeIndex == 0 && m_address == 0) m_address = 1;
}

bool CRemoteModbusExpandedPoints::SaveMapping() {
    if (!UpdateData(TRUE)) return false;
    // A function the list does not hold (a record read with one) shows no
    // selection: it is saved as disabled, never as the byte 0xFF.
    if (m_typeIndex < 0) m_typeIndex = 0;
    return StoreRecord(ModbusExpandedRecordOf(Fields()));
}

// The label is kept, and in the dual core stamped, even when the record was not written; the
// result speaks for the record alone. The failure box is left out during a project transfer. The
// point is the one selected in the dialog, so callers must select it first.
bool CRemoteModbusExpandedPoints::StoreRecord(const ExpandedRecord& record) {
    const bool written = WriteRecord(record);
    if (!written && !InProjectTransfer()) Tell(kSaveFailed);
    const int slot = EditedSlot();
    KeepLabel(slot);
    if (m_mode == 2) StampLabels(slot);
    UpdateData(FALSE);
    return written;
}

// --- commanding a point, the feature ---

void CRemoteModbusExpandedPoints::OnOverride() {
    if (!UpdateData(TRUE)) return;
    CWaitCursor wait;
    // Commands the kind shown in the list, which may differ from the edited one. The object index
    // counts from 0, so point 51 goes out as 50.
    WritePoint(0, g_busAddress, ExpandedObjectType(ListKind()), m_commandPoint - 1, m_commandValue, kOverride);
}

// Clears the labels in memory first, then the records in the controller frame by frame, and
// finally reselects, reads and saves the last point. The closing part also runs after a clear that
// stopped early, unless the dialog has ended.
void CRemoteModbusExpandedPoints::ClearRange(ExpandedKind kind) {
    if (!UpdateData(TRUE)) return;
    const bool rmt = kind == ExpandedKind::Rmt;
    // Factory test mode 1 clears without asking.
    if (g_factoryTestMode != 1 && !AskYesNo(Tr6(rmt ? kClearRmtQuestion : kClearResFltQuestion))) return;
    BusyScope busy(*this);
    // The label slots hold the RMT points first and the RES_FLT points after them: with points
    // 51..255 the RMT take 255 - 51 + 1 = 205 slots, 0..204, and RES_FLT starts at 205.
    const std::size_t from = rmt ? 0 : kExpandedLastPoint - kExpandedFirstRmt + 1;
    const std::size_t to = rmt ? from + kExpandedLastPoint - kExpandedFirstRmt + 1 : kRemoteLabelCount;
    for (std::size_t slot = from; slot < to; ++slot)
        m_labels[slot].clear();
    if (rmt) {
        // The emptied label must reach the control here, because SaveMapping starts with
        // UpdateData(TRUE) and would otherwise bring the old text back and keep it.
        m_label.clear();
        UpdateData(FALSE);
    }
    SaveMapping();
    // The list stays paused while the clear frames use the link, and is released only after the
    // last of them.
    m_paused = true;
    BlankRows();
    RestartList();
    {
        // The inner block ends the LongOperation before the progress bar gets its list range back
        // below.
        LongOperation work(*this, &m_progress, 1, rmt ? 51 : 54);
        int frame = 0;
        for (const ClearWrite& write : ClearPlan(m_store, kind)) {
            if (!work.Pump()) break;
            work.Position(++frame);
            SetDlgItemText(IDC_XP_LIST_RANGE, Format(rmt ? "clr: RMT=%d" : "clr: RES_FLT=%d", write.firstPoint));
            std::string reply;
            const bool written = SendAndWait(ClearFrame(m_store, write, false), reply) == 0;
            Sleep(kClearPauseMs);
            // The first failed frame ends the clear: points of earlier frames are already cleared,
            // the later ones keep their mapping, and the problem note names where it stopped.
            if (!written) {
                NoteProblem(Format("the clear stopped at %s-%d", ExpandedKindName(kind), write.firstPoint));
                break;
            }
        }
    }
    m_progress.SetRange(1, kExpandedListRows);
    m_paused = false;
    // The dialog may have been closed while Pump ran during the clear; its fields and controls
    // must not be used after that.
    if (IsEnded()) return;
    SelectPoint(rmt ? EditedKind() : ExpandedKind::ResFlt, kExpandedLastPoint);
    // The read must come before the save, because SaveMapping writes the fields: without it, the
    // mapping edited before the clear would be written into the last point.
    ReadMapping();
    SaveMapping(); // the label file, and in the dual core the stamp with every change bit
}

// --- files ---

void CRemoteModbusExpandedPoints::SaveToDisk() {
    // During a project transfer the controls are not read, so an invalid entry in a field cannot
    // stop the save.
    if (!InProjectTransfer() && !UpdateData(TRUE)) return;
    SaveRecords(
        [this](int i) { return ReadRecordForSave(From51RecordKind(i + 1), From51PointOfRecord(i + 1)); },
        Beats::Named);
}

void CRemoteModbusExpandedPoints::RestoreFromDisk() {
    if (!InProjectTransfer() && !UpdateData(TRUE)) return;
    OpenForCommandLine("modbus expanded remote points", 45);
    RestoreWithinCounts(ExpandedSection::ModbusExpanded, From51RecordKind, From51PointOfRecord,
                        [this](ExpandedKind kind, int n, const RestoreLimit&, const ExpandedRecord& record) {
                            // The point must be shown before it is stored: StoreRecord takes no
                            // point number and writes to the one selected in the dialog, under
                            // whose slot the label is kept as well.
                            ShowRestoredPoint(kind, n, ModbusExpandedMappingOf(record));
                            return StoreRecord(record);
                        });
}

void CRemoteModbusExpandedPoints::WriteSectionListing() {
    // Only a second core's labels come from the dual-core file.
    if (m_mode == 2) g_dualCoreActive = 1;
    GetPointLabel(kObjRemote, kExpandedFirstRmt, 1);
    // Shared by both halves of the listing, so that the column heads of RMT and RES_FLT stay the
    // same.
    auto columns = [](ReportWriter& report) {
        report.Row("  #       Addr    ID        \t[Name]");
        report.Row("----      ----    ----      \t--------");
    };
    WriteListing(
        kListingFile, kFrom51Records,
        [&columns](ReportWriter& report) {
            WriteEnglishListingHead(report);
            report.Banner({"  [Modbus remote points RMT-51..255]"});
            report.Row("");
            columns(report);
        },
        [this, &columns](ReportWriter& report, int record) {
            const ExpandedKind kind = From51RecordKind(record);
            const int n = From51PointOfRecord(record);
            // Records count from 1 here with the RMT points first, so this is the first RES_FLT
            // record, and the second banner goes in before its line.
            if (record == kFrom51RmtRecords + 1) {
                report.Row("");
                report.Banner({"  [Modbus remote points RES_FLT-51..255]"});
                report.Row("");
                columns(report);
            }
            // ReadMapping works on the selected point and leaves its result in the fields, so the
            // selection comes first. When the read fails the fields are not used, as they could
            // still hold the point before; a line marks the point as not read instead.
            SelectPoint(kind, n);
            if (ReadMapping())
                report.Text(ModbusExpandedListingLine(
                    kind, n, Fields(),
                    GetPointLabel(static_cast<std::uint8_t>(ExpandedLabelType(kind)), static_cast<std::uint8_t>(n), 0)));
            else
                report.NotRead(Format("%s-%2d", ExpandedKindName(kind), n));
        },
        "\n[FIN]\n\n", "Error loading NOTEPAD.");
    // The listing has moved the edited point through all the records, so the dialog is put back to
    // its first point.
    ReturnToFirstPoint();
}
