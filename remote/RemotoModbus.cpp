/*
 * Maps remote Modbus points to controller table records, to dialog fields and to lines of text. A
 * read builds a frame, sends it, decodes the reply into a ModbusRecord and turns that into a
 * ModbusMapping for the fields; a write goes back through ModbusRecordOf and a write frame. Saving
 * keeps the record's bytes as held, so it does not pass through the fields' mapping. The dialog
 * methods share the member fields, and UpdateData moves these to and from the controls, so a
 * changed m_point must be shown before a read or write that takes the controls back.
 * TakeFormatMode has to run before the first read, as it decides which table and record length are
 * used.
 */
#include "remote/RemotoModbus.h"

#include <algorithm>

#include "device/DeviceTexts.h"
#include "device/ReportWriter.h"
#include "device/SectionFile.h"
#include "device/VersionID.h"
#include "link/ControllerFacts.h"
#include "link/Frame.h"
#include "link/Points.h"
#include "link/SendAndWait.h"
#include "link/Tables.h"
#include "platform/io/Clock.h"
#include "platform/io/Encoding.h"
#include "platform/io/TextFile.h"
#include "remote/RemoteTexts.h"
#include "resources/celmora/RemoteTemplates.h"
#include "schedules/PointLabels.h"
#include "state/BusAddress.h"
#include "state/Identity.h"
#include "state/Project.h"
#include "state/RunMode.h"

namespace {

constexpr const char* kReportFile = "REMOTOS_modbus.TXT";
// Counted from 0 in "[REMOTO 007]- 2 1": the bracket closes at 11, the dash is at 12, the format
// digit at 14 and the byte order digit at 16.
constexpr std::size_t kRecordDash = 12; // of a record line: "-" before the format
constexpr std::size_t kRecordFormat = 14;
constexpr std::size_t kRecordOrder = 16;

// Timer 1.
constexpr UINT kFirstTickMs = 300;
// Used while m_ticks is 1 to 16, enough to fill the ten rows once soon after opening; later ticks
// come every kTickMs.
constexpr UINT kFastTickMs = 10;
constexpr UINT kTickMs = 250;
constexpr int kFastTicks = 16;
constexpr int kTransferPauseMs = 100;
constexpr int kRestorePauseMs = 100;

const Texts6 kTitle = {
    "Puntos remotos TQ ModbusRTU  RMT-1.50   (MODBUS)",       "TQ ModbusRTU remote points  RMT-1.50   (MODBUS)",
    W("Points distants TQ ModbusRTU  RMT-1.50   (MODBUS)"),   "TQ ModbusRTU Fernpunkte  RMT-1.50   (MODBUS)",
    "Punti remoti TQ ModbusRTU  RMT-1.50   (MODBUS)",         "TQ ModbusRTU externe punten  RMT-1.50   (MODBUS)",
};
const Texts6 kHeaderCaption = {
    W("#\tDirección\tTipo/Nr.\tEstado\tValor actual"), "#\tAddress\tType/Nr.\tStatus\tCurrent value",
    W("#\tAdresse\tType/Nr.\tÉtat\tValeur actuelle"),  "#\tAdresse\tTyp/Nr.\tZustand\tAktueller Wert",
    "#\tIndirizzo\tTipo/Nr.\tStato\tValore attuale",    "#\tAdres\tType/Nr.\tStatus\tActuele waarde",
};
const Texts6 kNames = {"Nombres", "Names", "Noms", "Namen", "Nomi", "Namen"};
const Texts6 kCommandGroup = {
    "Comando de punto remoto", "Remote point command", "Commande de point distant",
    "Fernpunktbefehl",         "Comando punto remoto", "Opdracht extern punt",
};

// Replaces kHeaderCaption at the first list tick; its extra tabs go with the wide columns of
// ModbusListRow.
const Texts6 kListHeader = {
    W("#\tDirección\tTipo/Nr.    \t\tEstado\t\tValor actual"),
    "#\tAddress  \tType/Nr.    \t\tStatus\t\tCurr. value ",
    W("#\tAdresse  \tType/Nr.    \t\tÉtat  \t\tvaleur courant"),
    "#\tAddres   \tTyp /Nr.    \t\tZustand\t\tAktueller  Wert ",
    "#\tIndirizzio\tTipo/Nr.    \t\tEstado\t\tValore attuale",
    "#\tAdres   \t\tType/Nr.    \t\tToest.\t\tActuele waarde",
};

// The function list: index 0 and 5 by language, 1..4 the same in all.
const Texts6 kDisabledFunction = {
    "INVALIDO / deshabilitado", "INVALID / disabled", "INVALIDE", "Deaktiviertert", "Disabilitato", "Gehandicapte",
};
const Texts6 kSlaveFunction = {
    "(102) esclavo TQ8 en modbus", "(102) TQ slave in modbus",  "(102) esclave TQ en modbus",
    "(102) TQ Sklave in modbus",   "(102) Schiavo TQ in modbus", "(102) TQ slaav in modbus",
};
constexpr const char* kReadFunctions[4] = {"(1)  READ_COIL", "(2)  READ_DISCRETE_INPUT",
                                           "(3)  READ_HOLDING_REGISTER", "(4)  READ_INPUT_REGISTER"};

const Texts6 kSlaveAddressNote = {
    W("NOTA:\n\nLas direcciones para los TQ8 remotos por modbus deben de ser 100, 101, 102 ó 103 solamente."),
    "NOTE:\n\nThe addresses for slaves remotes should be 100, 101, 102 or 103 only.",
    W("NOTA:\n\nLas direcciones para los controles esclavos remotos deben de ser 100, 101, 102 ó 103 solamente."),
    W("HINWEIS:\n\nDie Adressen für Slaves Fernbedienungen sollte 100, 101, 102 oder 103 nur sein."),
    "NOTA:\n\nGli indirizzi per slave telecomandi dovrebbero essere 100, 101, 102 o 103 solo.",
    "OPMERKING:\n\nDe adressen voor slaven afstandsbedieningen moet 100, 101, 102 of 103 alleen.",
};
// Spanish in every language.
const std::string kSlaveFirmwareNote =
    W("NOTA:\n\nLos puntos remotos de esclavos TQ8 en modbus requieren la versión 2.58 ó mayor tanto en el maestro "
      "como en los TQ8's esclavos para funcionar.");

// An empty value counts as out of range, so a line without a number needs no test of its own.
bool InRange(const std::optional<long>& value, long low, long high) {
    return value && *value >= low && *value <= high;
}

} // namespace

// --- record formats ---

std::optional<ModbusRecord> DecodeModbusReply(const std::string& reply, bool withFormat) {
    // The layout is status (1 byte), value (4), address (1), code (1) and register (2), nine bytes
    // in all; the format byte makes ten. A shorter reply gives no record rather than a partly
    // filled one.
    if (!ReplyHasBytes(reply, withFormat ? 10 : 9)) return std::nullopt;
    ModbusRecord r;
    r.status = HexToByte(ReplyByteOffset(0), reply);
    r.value = HexToFloat(ReplyByteOffset(1), reply);
    r.address = HexToByte(ReplyByteOffset(5), reply);
    r.code = HexToByte(ReplyByteOffset(6), reply);
    // The controller counts registers from 0 and the dialog from 1: a stored 99 becomes 100. A
    // stored 65535 becomes 65536, one more than the register field accepts.
    r.reg = HexToWord(ReplyByteOffset(7), reply) + 1;
    r.formatByte = withFormat ? HexToByte(ReplyByteOffset(9), reply) : 0;
    return r;
}

int FunctionIndexOfCode(int code) {
    // Tested first because 102 lies outside the list's range and would otherwise fall to 0,
    // disabled.
    if (code == kModbusSlaveCode) return kModbusSlaveIndex;
    return code >= 0 && code < kModbusFunctions ? code : 0;
}

// Differs from FunctionIndexOfCode for 6..9: code 7 is edited as function 0 but keeps its 7 here,
// so the list can show that something unknown is stored.
int ListedFunctionOfCode(int code) {
    if (code == kModbusSlaveCode) return kModbusSlaveIndex;
    return code >= 0 && code <= 9 ? code : 0;
}

ModbusMapping ModbusMappingFromRecord(const ModbusRecord& r, bool withFormat) {
    ModbusMapping m{r.address, FunctionIndexOfCode(r.code), r.reg, {}};
    if (withFormat) m.format = DecodeModbusFormatByte(r.formatByte);
    // The address field takes 1..255, so a disabled point's 0 would make the next UpdateData(TRUE)
    // fail. A point in use keeps its 0, and ModbusRecordOf turns a disabled point's address back
    // to 0.
    if (m.function == 0 && m.address == 0) m.address = 1;
    return m;
}

// Points count from 1 and table entries from 0. The reply must be decoded with the same
// formatMode, since the two tables differ in record length.
std::string ModbusReadFrame(int point, bool formatMode) {
    return TableReadFrame(kTableRam, formatMode ? kRamModbusRemote2 : kRamModbusRemote, point - 1);
}

// Reads the record without its format byte in either mode, so ListTick decodes it with withFormat
// false.
std::string ModbusListFrame(int point) {
    return TableReadFrame(kTableRam, kRamModbusRemote, point - 1);
}

// Function indexes 1..4 equal their codes, so only the slave index needs translating. Address 5,
// function 3, register 300 gives 5, 3, 1, 43 and the format byte, as 299 is 1 * 256 + 43.
ModbusRecordBytes ModbusRecordOf(const ModbusMapping& m) {
    int address = m.address;
    int code = m.function;
    int reg = m.reg;
    if (m.function == 0) address = 0;
    if (m.function == kModbusSlaveIndex) {
        code = kModbusSlaveCode;
        reg = 1;
    }
    return {static_cast<std::uint8_t>(address), static_cast<std::uint8_t>(code),
            static_cast<std::uint8_t>((reg - 1) >> 8 & 0xFF), static_cast<std::uint8_t>((reg - 1) & 0xFF),
            static_cast<std::uint8_t>(ModbusFormatByte(m.format))};
}

// Changes nothing on the way: an unknown code or a slave's odd register is kept as read. A
// register of 65536 fits again, since 65535 is stored.
ModbusRecordBytes ModbusRecordOf(const ModbusRecord& r) {
    return {static_cast<std::uint8_t>(r.address), static_cast<std::uint8_t>(r.code),
            static_cast<std::uint8_t>((r.reg - 1) >> 8 & 0xFF), static_cast<std::uint8_t>((r.reg - 1) & 0xFF),
            static_cast<std::uint8_t>(r.formatByte)};
}

// The span must hold at least five bytes in format mode and four otherwise, as first() does not
// check its count. Without formats the fifth byte is simply left off.
std::string ModbusRecordWriteFrame(int point, std::span<const std::uint8_t> bytes, bool formatMode) {
    return TableWriteFrame(kTableRam, formatMode ? kRamModbusRemote2 : kRamModbusRemote, point - 1,
                           bytes.first(formatMode ? 5 : 4));
}

std::string ModbusWriteFrame(int point, const ModbusMapping& m, bool formatMode) {
    return ModbusRecordWriteFrame(point, ModbusRecordOf(m), formatMode);
}

bool ModbusSlaveAddressAllowed(int address) {
    return address >= 100 && address <= 103;
}

// The record line's layout is what FormatFromRecordLine reads by fixed positions, so the
// three-digit point number and the single spaces must stay.
std::vector<std::string> ModbusSectionLines(int point, const ModbusMapping& m) {
    return {Format("[REMOTO %03d]- %d %d", point, m.format.index, m.format.order), Format("%d", m.address),
            Format("%d", m.function), Format("%d", m.reg)};
}

// Tells a line without a format, which gives 0 and 0, from one with a broken format, which gives
// nothing. "[REMOTO 007]- 2 1" gives format 2 and order 1 in format mode.
std::optional<ModbusFormat> FormatFromRecordLine(const std::string& line, bool formatMode) {
    const std::string_view text = WithoutLineEnd(line);
    if (!formatMode || text.size() < kRecordOrder || line[kRecordDash] != '-') return ModbusFormat{};
    if (text.size() <= kRecordOrder) return std::nullopt; // the dash promises a format it does not hold
    // One character each. Anything but a digit lands outside the range tested below: a space gives
    // 32 - 48 = -16.
    const int index = text[kRecordFormat] - '0';
    const int order = text[kRecordOrder] - '0';
    if (index < 0 || index >= kModbusFormats || order < 0 || order >= kModbusByteOrders) return std::nullopt;
    return ModbusFormat{index, order};
}

ModbusValues ModbusFromSectionLines(std::span<const std::string> values) {
    ModbusValues read;
    // Another number of lines returns both members empty, the same result as a line that holds no
    // number.
    if (values.size() != 3) return read;
    const auto address = ScanInteger(values[0]);
    const auto function = ScanInteger(values[1]);
    const auto reg = ScanInteger(values[2]);
    if (!address || !reg || !InRange(function, 0, kModbusFunctions - 1)) return read;
    // A disabled point may carry 0 for address and register; a point in use may not.
    const long lowest = *function == 0 ? 0 : 1;
    // The ranges are tested on the scanned numbers, before the casts to int below. "5", "3",
    // "65536" is refused for its register, while "0", "0", "0" is accepted and becomes address 1,
    // register 1.
    read.refused = RefusedFields({{"address", *address, lowest, 255}, {"register", *reg, lowest, 65535}});
    if (!read.refused.empty()) return read;
    // Nothing of a disabled point is used: its fields take their lowest values.
    read.mapping = ModbusMapping{std::max(static_cast<int>(*address), 1),
                                 static_cast<int>(*function),
                                 std::max(static_cast<int>(*reg), 1),
                                 {}};
    return read;
}

namespace {

// Goes by the code byte alone; a code outside the list, such as 7, counts as unused too.
bool ModbusRecordUnused(int, std::span<const std::uint8_t> bytes) {
    return FunctionIndexOfCode(bytes[1]) == 0;
}

std::vector<std::string> ModbusRecordLines(int index, std::span<const std::uint8_t> bytes) {
    // Bytes 1 and 44 give 256 + 44 + 1 = 301.
    const int reg = bytes[2] * 256 + bytes[3] + 1;
    // As read: an address of 0 or a register of 65536 too, which no other point stands for.
    ModbusMapping m{bytes[0], FunctionIndexOfCode(bytes[1]), reg, DecodeModbusFormatByte(bytes[4])};
    if (ModbusRecordUnused(index, bytes)) {
        // As its restore writes it back: no address, the register kept where the field takes it.
        m.address = 1;
        // A restore refuses 65536 even for a disabled point, so that one value is written as 1 to
        // let the record come back.
        m.reg = reg <= 65535 ? reg : 1;
    }
    return ModbusSectionLines(index + 1, m);
}

// Ends in one of three ways: bytes to write, passedOver for values that are readable but not
// accepted, or fault for lines that cannot be read as a record.
RecordFromLines ModbusRecordOfLines(int index, std::span<const std::string> lines) {
    RecordFromLines record;
    // Read as a controller with formats reads it: one without takes the rest alone.
    const std::optional<ModbusFormat> format = FormatFromRecordLine(lines[0], true);
    // The first line is the record line; the three after it hold address, function and register.
    const ModbusValues read = ModbusFromSectionLines(lines.subspan(1));
    if (!format) {
        record.fault = "its record line holds no format 0..7 and byte order 0..3";
        return record;
    }
    // Must come before the test for a missing mapping: a refused record has no mapping either, and
    // would be reported as holding no number.
    if (!read.refused.empty()) {
        record.passedOver = Format("RMT-%d (%s)", index + 1, read.refused.c_str());
        return record;
    }
    std::optional<ModbusMapping> m = read.mapping;
    if (!m) {
        record.fault = "its address, function or register is no number, or its function is not 0..5";
        return record;
    }
    m->format = *format;
    // The general range lets 1..255 through, so a slave at 104 gets this far and is stopped here.
    if (m->function == kModbusSlaveIndex && !ModbusSlaveAddressAllowed(m->address)) {
        record.passedOver = Format("RMT-%d (a slave at address %d)", index + 1, m->address);
        return record;
    }
    const ModbusRecordBytes bytes = ModbusRecordOf(*m);
    record.bytes.assign(bytes.begin(), bytes.end());
    return record;
}

} // namespace

// The functions receive an index from 0; the name adds 1, as ModbusRecordLines does, so index 0 is
// RMT-1.
const SectionCodec kModbusCodec = {
    "REMOTE_MODBUS.INI",    "[INICIO REMOTOS MODBUS]", kRemotePoints,      4, true,
    [](int i) { return Format("RMT-%d", i + 1); }, ModbusRecordLines, ModbusRecordOfLines, ModbusRecordUnused,
};

// Takes an index from ListedFunctionOfCode. Values below 0 or above 9 use the first name, so the
// array is not read past its end.
const char* ModbusListName(int listed) {
    static const char* const kNames[kModbusFunctions] = {"DISABLED  ", "READ_COIL", "RD_DISC_INP",
                                                         "RD_HLD_RG",  "RD_INP_RG", "TQ8_SLAVE  "};
    if (listed >= kModbusFunctions && listed <= 9) return "???";
    return kNames[listed >= 0 && listed < kModbusFunctions ? listed : 0];
}

const char* ModbusListingName(int listed) {
    static const char* const kNames[kModbusFunctions] = {"DESHABILIT", "READ_COIL", "READ_DIS_I",
                                                         "RD_HLD_RG",  "RD_INP_RG", "TQ8_ESCLAVO"};
    if (listed >= kModbusFunctions && listed <= 9) return "???";
    return kNames[listed >= 0 && listed < kModbusFunctions ? listed : 0];
}

std::string ModbusListRow(int point, const ModbusRecord& r) {
    const int listed = ListedFunctionOfCode(r.code);
    const std::string status = ModbusStatusText(r.status, listed == kModbusSlaveIndex);
    return Format("%d    \t%d      \t\t%s-%03d      \t%s      \t%3.2f", point, r.address, ModbusListName(listed),
                  r.reg, status.c_str(), static_cast<double>(r.value));
}

std::string ModbusListingLine(int point, const ModbusRecord& r, const std::string& label, bool formatMode) {
    const ModbusMapping m = ModbusMappingFromRecord(r, formatMode);
    std::string line = Format("RMT-%d\t\t%d\t%s-%d \t[%s]", point, m.address,
                              ModbusListingName(ListedFunctionOfCode(r.code)), m.reg, label.c_str());
    if (formatMode)
        line += Format("\t%s, %s", ModbusFormatName(m.format.index), ModbusByteOrderName(m.format.order));
    return line + "\n";
}

// RMT-1 is object 180 and RMT-50 is object 229.
int ModbusCommandObject(int point) {
    return 179 + point;
}

// --- the dialog: construction and opening ---

CRemotoModbus::CRemotoModbus() : CRemotePointDialog(IDD_REMOTO_MODBUS, kModbusCodec) {
    ON_BN_CLICKED(IDC_RMT_POINT_PREVIOUS, &CRemotoModbus::OnPreviousPoint);
    ON_BN_CLICKED(IDC_RMT_POINT_NEXT, &CRemotoModbus::OnNextPoint);
    ON_BN_CLICKED(IDC_RMT_READ_POINT, &CRemotoModbus::OnReadPoint);
    ON_BN_CLICKED(IDC_RMT_SAVE_CHANGES, &CRemotoModbus::OnWriteMapping);
    ON_BN_CLICKED(IDC_RMT_POINT_PLUS, &CRemotoModbus::OnPointPlus);
    ON_BN_CLICKED(IDC_RMT_ADDRESS_PLUS, &CRemotoModbus::OnAddressPlus);
    ON_BN_CLICKED(IDC_RMT_PAGE_PREVIOUS, &CRemotoModbus::OnPreviousPage);
    ON_BN_CLICKED(IDC_RMT_PAGE_NEXT, &CRemotoModbus::OnNextPage);
    ON_BN_CLICKED(IDC_RMT_COMMAND_PREVIOUS, &CRemotoModbus::OnPreviousCommand);
    ON_BN_CLICKED(IDC_RMT_COMMAND_NEXT, &CRemotoModbus::OnNextCommand);
    ON_BN_CLICKED(IDC_RMT_WRITE, &CRemotoModbus::OnWriteCommand);
    ON_BN_CLICKED(IDC_RMT_MAX_TO_POLL, &CRemotoModbus::OnMaxToPoll);
    ON_BN_CLICKED(IDC_RMT_DOCUMENT, &CRemotoModbus::GenerateDocumentation);
    ON_BN_CLICKED(IDC_RMT_SAVE_TO_DISK, &CRemotoModbus::SaveToDisk);
    ON_BN_CLICKED(IDC_RMT_RESTORE_FROM_DISK, &CRemotoModbus::RestoreFromDisk);
}

// Each range check applies to the field exchanged just before it, so the pairs must stay together.
// A failed check makes UpdateData(TRUE) return false, which the methods below use to stop before
// sending.
void CRemotoModbus::DoDataExchange(CDataExchange* pDX) {
    CRemotePointDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_RMT_POINT, m_point);
    DDV_MinMaxInt(pDX, m_point, 1, kRemotePoints);
    DDX_Text(pDX, IDC_RMT_ADDRESS, m_address);
    DDV_MinMaxInt(pDX, m_address, 1, 255);
    DDX_CBIndex(pDX, IDC_RMT_TYPE, m_function);
    DDX_Text(pDX, IDC_RMT_NUMBER, m_register);
    DDV_MinMaxInt(pDX, m_register, 1, 65535);
    DDX_Check(pDX, IDC_RMT_AUTO_SAVE, m_autoSave);
    DDX_Text(pDX, IDC_RMT_COMMAND_POINT, m_commandPoint);
    DDV_MinMaxInt(pDX, m_commandPoint, 1, kRemotePoints);
    DDX_Text(pDX, IDC_RMT_COMMAND_VALUE, m_commandValue);
    DDX_CBIndex(pDX, IDC_MB_ORDER, m_byteOrder);
    DDX_CBIndex(pDX, IDC_MB_FORMAT, m_formatIndex);
}

BOOL CRemotoModbus::OnInitDialog() {
    auto fill = [this](int id, const std::vector<std::string>& items) {
        if (auto* combo = dynamic_cast<CComboBox*>(GetDlgItem(id)))
            for (const std::string& item : items)
                combo->AddString(item);
    };
    // An entry's position is the value of m_function, so the order must match indexes 0..5:
    // disabled, the four reads, then the slave.
    std::vector<std::string> functions = {Tr6(kDisabledFunction)};
    functions.insert(functions.end(), std::begin(kReadFunctions), std::end(kReadFunctions));
    functions.push_back(Tr6(kSlaveFunction));
    fill(IDC_RMT_TYPE, functions);
    fill(IDC_MB_FORMAT, ModbusFormatItems());
    fill(IDC_MB_ORDER, ModbusByteOrderItems());
    // The lists are filled before this because a field bound by index can select an entry only
    // once it exists.
    CRemotePointDialog::OnInitDialog();
    OpenForCommandLine("remote points modbus", 80);
    SetCaptions(kTitle, {{IDC_RMT_LIST_HEADER, &kHeaderCaption},
                         {IDC_MB_NAMES_CAPTION, &kNames},
                         {IDC_MB_ADDRESS_CAPTION, &kRemoteCaptionAddress},
                         {IDC_MB_TYPE_CAPTION, &kRemoteCaptionType},
                         {IDC_MB_COMMAND_GROUP, &kCommandGroup},
                         {IDC_RMT_READ_POINT, &kRemoteCaptionReadPoint},
                         {IDC_RMT_SAVE_CHANGES, &kCaptionSaveChanges},
                         {IDC_RMT_POINT_PLUS, &kRemoteCaptionPointPlus},
                         {IDC_RMT_ADDRESS_PLUS, &kRemoteCaptionAddressPlus},
                         {IDC_RMT_AUTO_SAVE, &kRemoteCaptionAutoSave},
                         {IDC_RMT_WRITE, &kRemoteCaptionWrite},
                         {IDC_RMT_MAX_TO_POLL, &kRemoteCaptionMaxToPoll},
                         {IDC_RMT_DOCUMENT, &kRemoteCaptionDocument},
                         {IDC_RMT_SAVE_TO_DISK, &kCaptionSaveToDisk},
                         {IDC_RMT_RESTORE_FROM_DISK, &kCaptionRestoreFromDisk},
                         {IDCANCEL, &kCaptionExit}});
    m_busy = false;
    if (!OpenPort(kRemoteSerialPortText)) {
        AbandonTransferIfAny(); // the dialog stays open without its timer
        return TRUE;
    }
    m_page = 0;
    m_ticks = 0;
    // Needed before the read below, which uses m_formatMode to choose the table and the reply
    // length.
    TakeFormatMode();
    ReadModbusRemote();
    // A project transfer runs from this timer too, so if the timer cannot be set the transfer is
    // given up.
    if (!SetListTimer(kFirstTickMs)) AbandonTransferIfAny();
    return TRUE;
}

void CRemotoModbus::TakeFormatMode() {
    std::string reply;
    int flag = 0;
    // A failed exchange, another kind or older firmware all give false, and the points are then
    // handled without a format byte.
    m_formatMode = SendAndWait(TableReadFrame(kTableIdentity, 0, 0), reply) == 0 &&
                   GetControllerKind(reply, flag) == kModbusFormatKind &&
                   g_firmwareVersion >= kModbusFormatFirmware;
    GetDlgItem(IDC_MB_FORMAT)->EnableWindow(m_formatMode);
    GetDlgItem(IDC_MB_ORDER)->EnableWindow(m_formatMode);
    if (!m_formatMode) {
        // Cleared so that Fields() does not pass on a format the controller does not keep.
        m_formatIndex = 0;
        m_byteOrder = 0;
        UpdateData(FALSE);
    }
}

// Exit ends the dialog as the framework's cancel does: the serial port stays open.
void CRemotoModbus::OnCancel() {
    // Stopped first, so that no further list tick is due while the dialog ends.
    KillTimer(1);
    EndDialog(IDCANCEL);
}

// --- the edited point ---

ModbusMapping CRemotoModbus::Fields() const {
    // Reads the members, not the controls: call UpdateData(TRUE) first where typed values matter.
    return {m_address, m_function, m_register, {m_formatIndex, m_byteOrder}};
}

// Sets the members only; the caller shows them with UpdateData(FALSE).
void CRemotoModbus::SetFields(const ModbusMapping& m) {
    m_address = m.address;
    m_function = m.function;
    m_register = m.reg;
    m_formatIndex = m.format.index;
    m_byteOrder = m.format.order;
}

// Returns the record as held and leaves its mapping in the fields. When the exchange or the
// decoding fails, the fields keep what they had and the result is empty.
std::optional<ModbusRecord> CRemotoModbus::ReadModbusRemote() {
    // Outside a project transfer the point number comes from its control, and any field out of
    // range ends the read before it is sent. During a transfer m_point is used as set.
    if (!InProjectTransfer() && !UpdateData(TRUE)) return std::nullopt;
    std::string reply;
    std::optional<ModbusRecord> record;
    if (SendAndWait(ModbusReadFrame(m_point, m_formatMode), reply) == 0)
        record = DecodeModbusReply(reply, m_formatMode);
    if (record) SetFields(ModbusMappingFromRecord(*record, m_formatMode));
    if (!m_formatMode) {
        m_formatIndex = 0;
        m_byteOrder = 0;
    }
    if (m_function == 0 && m_address == 0) m_address = 1;
    UpdateData(FALSE);
    return record;
}

bool CRemotoModbus::WriteModbusRemote() {
    if (!UpdateData(TRUE)) return false;
    // Older firmware is left to WriteRecord, which refuses slaves altogether, so the address note
    // appears only where a slave could be written.
    if (m_function == kModbusSlaveIndex && g_firmwareVersion >= kModbusSlaveFirmware &&
        !ModbusSlaveAddressAllowed(m_address)) {
        BusyScope busy(*this);
        Tell(Tr6(kSlaveAddressNote));
        return false;
    }
    return WriteRecord(ModbusRecordOf(Fields()));
}

// Sends the bytes given, not the fields; the fields supply only m_point. They are still checked,
// so a caller with its own bytes must put acceptable values on screen first.
bool CRemotoModbus::WriteRecord(std::span<const std::uint8_t> bytes) {
    if (!UpdateData(TRUE)) return false;
    BusyScope busy(*this);
    if (bytes[1] == kModbusSlaveCode && g_firmwareVersion < kModbusSlaveFirmware) {
        CVersionID gate;
        gate.m_requiredVersion = kModbusSlaveFirmware;
        gate.DoModal();
        Tell(kSlaveFirmwareNote);
        return false;
    }
    std::string reply;
    return SendAndWait(ModbusRecordWriteFrame(m_point, bytes, m_formatMode), reply) == 0;
}

// Stops at 1 and 50. The mapping is set to 1, 1, 1 so that the read's field check passes and a
// failed read does not leave the former point's mapping on screen. Without UpdateData(FALSE) the
// read would take the old point number back from the control.
void CRemotoModbus::StepPoint(int delta) {
    m_point = std::clamp(m_point + delta, 1, kRemotePoints);
    m_address = 1;
    m_function = 1;
    m_register = 1;
    UpdateData(FALSE);
    ReadModbusRemote();
}

// Copies the current mapping to the next point with one number raised. From point 4 with address 7
// and register 100, pointPlus gives point 5 address 7 and register 101; otherwise it gets address
// 8 and register 100.
void CRemotoModbus::AutoNumber(bool pointPlus) {
    m_autoSave = IsDlgButtonChecked(IDC_RMT_AUTO_SAVE) != BST_UNCHECKED;
    ReadModbusRemote();
    // Taken before StepPoint, which overwrites the fields with the next point's own mapping.
    const ModbusMapping kept = Fields();
    StepPoint(+1);
    ModbusMapping next = kept;
    if (pointPlus)
        next.reg = kept.reg + 1;
    else
        next.address = kept.address + 1;
    if (!m_formatMode) next.format = {};
    SetFields(next);
    UpdateData(FALSE);
    // Without automatic saving the new numbers stay on screen only. With it, a number raised past
    // its range, such as register 65536, fails the field check and is not sent.
    if (m_autoSave) WriteModbusRemote();
}

// --- the live list ---

void CRemotoModbus::OnTimer(UINT_PTR idEvent) {
    if (idEvent != 1 || ListRests()) return; // the timer keeps running
    // Each tick stops the timer and sets it again when its work is done, so a slow exchange cannot
    // let ticks pile up.
    KillTimer(1);
    if (InProjectTransfer()) {
        if (!TakeTransferTick()) return;
        Sleep(kTransferPauseMs);
        // A restore waits twice, 200 ms in all; a save waits 100 ms.
        if (g_projectRestore) Sleep(kTransferPauseMs);
        RunProjectTransfer();
        return;
    }
    ++m_ticks;
    // A reference into shared state: ListTick moves the row on, and the position outlasts this
    // dialog object.
    int& row = g_remotePointsState.modbusListRow;
    const bool ok = ListTick(row);
    ShowBeat(row);
    if (!ok) return; // the list rests until the dialog is opened again
    SetListTimer(m_ticks <= kFastTicks ? kFastTickMs : kTickMs);
}

bool CRemotoModbus::ListTick(int& row) {
    SetDlgItemText(IDC_RMT_LIST_HEADER, Tr6(kListHeader));
    // Page 2, row 3 is point 2 * 10 + 3 + 1 = 24.
    const int point = m_page * 10 + row + 1;
    std::string reply;
    std::optional<ModbusRecord> record;
    if (SendAndWait(ModbusListFrame(point), reply) == 0) record = DecodeModbusReply(reply, false);
    if (!record) {
        // A failed read ends the ticks, so the next opening starts from the top row.
        row = 0;
        return false;
    }
    SetDlgItemText(IDC_RMT_ROW_FIRST + row, ModbusListRow(point, *record));
    row = row >= 9 ? 0 : row + 1;
    if (!g_commandLineMode) ShowListLabels(m_page);
    return true;
}

// Five pages of ten points. Only the number changes here; the following ticks rewrite the rows one
// by one, from whichever row is due.
void CRemotoModbus::StepPage(int delta) {
    m_page = std::clamp(m_page + delta, 0, 4);
}

// --- writing a point's value ---

void CRemotoModbus::StepCommandPoint(int delta) {
    // Takes a typed point and value first; otherwise UpdateData(FALSE) would overwrite them with
    // the old ones.
    if (!UpdateData(TRUE)) return;
    m_commandPoint = std::clamp(m_commandPoint + delta, 1, kRemotePoints);
    UpdateData(FALSE);
}

void CRemotoModbus::OnWriteCommand() {
    if (!UpdateData(TRUE)) return;
    // Uses the command's own point number, which is independent of the point being edited.
    WritePoint(0, g_busAddress, kObjADF, ModbusCommandObject(m_commandPoint), m_commandValue, kWrite);
}

// --- files ---

void CRemotoModbus::ReturnToFirstPoint() {
    // Moves the number only; no read is sent for point 1 here.
    m_point = 1;
    UpdateData(FALSE);
}

void CRemotoModbus::SaveToDisk() {
    SaveRecords([this](int i) -> std::optional<SectionBytes> {
        m_point = i + 1;
        // Outside a transfer ReadModbusRemote takes the point number from the control, so without
        // this each record would be read from the same point.
        UpdateData(FALSE);
        const std::optional<ModbusRecord> record = ReadModbusRemote();
        if (!record) return std::nullopt;
        // Made from the record, not from the fields, so that values the fields would alter are
        // saved as the controller holds them.
        const ModbusRecordBytes bytes = ModbusRecordOf(*record);
        return SectionBytes(bytes.begin(), bytes.end());
    });
}

void CRemotoModbus::RestoreFromDisk() {
    RestoreRecords([this](int i, const SectionBytes& bytes) {
        // One pause before the first write, not one per point.
        if (i == 0) Sleep(kRestorePauseMs);
        m_point = i + 1;
        // Status and value are placeholders, since the file keeps neither; the record exists only
        // to fill the fields through the same conversion as a read.
        const ModbusRecord held{0, 0.0f, bytes[0], bytes[1], bytes[2] * 256 + bytes[3] + 1, bytes[4]};
        SetFields(ModbusMappingFromRecord(held, m_formatMode));
        // WriteRecord takes the controls back, so the point number and mapping must be shown
        // before it is called.
        UpdateData(FALSE);
        return WriteRecord(bytes) ? RecordResult::Written : RecordResult::NotWritten;
    });
}

void CRemotoModbus::TransferSave() {
    SaveToDisk();
    // The listing reads the points from the controller again; it does not use the records just
    // saved.
    if (g_createDocumentation) WriteModbusListing();
}

void CRemotoModbus::GenerateDocumentation() {
    // A field out of range stops the listing before it begins.
    if (!UpdateData(TRUE)) return;
    WriteModbusListing();
}

// Steps m_point through the points and leaves each one's mapping in the fields. A point that
// cannot be read gets a line saying so in place of its values.
void CRemotoModbus::WriteModbusListing() {
    WriteListing(
        kReportFile, kRemotePoints,
        [](ReportWriter& report) {
            WriteSpanishListingHead(report);
            report.Banner({"  [PUNTOS REMOTOS MODBUS 1-50]"});
            report.Row("");
            report.Row("  # \t\tDir.\tID\t\t[Nombre]");
            report.Row("----\t\t----\t----\t\t--------");
        },
        [this](ReportWriter& report, int n) {
            m_point = n;
            UpdateData(FALSE);
            if (const std::optional<ModbusRecord> record = ReadModbusRemote())
                report.Text(ModbusListingLine(n, *record, GetPointLabel(kObjRemote, static_cast<std::uint8_t>(n), 0),
                                              m_formatMode));
            else
                report.NotRead(Format("RMT-%d", n));
        },
        "\n[FIN]\n\n", kNotepadError);
}
