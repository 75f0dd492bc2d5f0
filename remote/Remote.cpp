/*
 * Converts the controller's remote-point records to dialog fields, file sections, listing lines
 * and live rows, and runs the dialog that edits them. A reply becomes a RemoteRecord,
 * MappingFromRecord turns that into a RemoteMapping with a type list index, and RemoteRecordOf
 * makes the three bytes to write. The dialog works on the point in m_point, so save, restore and
 * listing set it and refresh the fields before each exchange. Once open, a timer polls one list
 * row per tick, with the row and the running totals kept in g_remotePointsState. The opening reads
 * come before the timer starts.
 */
#include "remote/Remote.h"

#include <algorithm>

#include "device/DeviceTexts.h"
#include "device/ReportWriter.h"
#include "device/SectionFile.h"
#include "link/CommPort.h"
#include "link/Frame.h"
#include "link/LinkState.h"
#include "link/Points.h"
#include "link/SendAndWait.h"
#include "link/Tables.h"
#include "platform/io/Clock.h"
#include "platform/io/Encoding.h"
#include "platform/io/TextFile.h"
#include "remote/RemoteFormats.h"
#include "remote/RemoteTexts.h"
#include "resources/celmora/RemoteTemplates.h"
#include "schedules/PointLabels.h"
#include "state/BusAddress.h"
#include "state/Identity.h"
#include "state/Project.h"
#include "state/RunMode.h"
#include "state/Settings.h"

namespace {

constexpr int kHighPriorityGroup = 9587;   // EEPROM: the group's selection
constexpr int kHighPriorityTimeout = 9588; // EEPROM: its time-out in fifths of a second
constexpr int kDisabledGroup = 10;
constexpr int kLongestTimeout = 50;
constexpr float kCommandOffsetFirmware = 2.57f;
// From this version the statistics run over pages 0..2 with 5 rows on the last, entries 0..24;
// before it over pages 0..1 with 6 rows on the last, entries 0..15.
constexpr float kStatisticsPagesFirmware = 2.03f;
constexpr int kListingHeadWidth = 30; // a listing line's columns before the label
constexpr const char* kReportFile = "REMOTOS.TXT";

// Timer 1.
constexpr UINT kFirstTickMs = 750;
constexpr UINT kFastTickMs = 150;
constexpr UINT kTickMs = 250;
constexpr UINT kGatewayTickMs = 500;
// The first sixteen ticks after opening are rearmed at the fast rate, enough to fill a page of ten
// rows quickly; later ticks use the normal rate.
constexpr int kFastTicks = 16;
constexpr int kRecoveryMs = 250;
constexpr int kStatisticsPauseMs = 50;
constexpr int kWrittenPauseMs = 20;
constexpr int kPriorityPauseMs = 50;

const Texts6 kTitle = {
    "Puntos para comunicaciones remotas RMT-1.50   (OPTOMUX/N2-BUS)",
    "Points for remote communications RMT-1.50   (OPTOMUX/N2-BUS)",
    W("Points pour communications à distance RMT-1.50   (OPTOMUX/N2-BUS)"),
    W("Punkte für Fernkommunikation RMT-1.50   (OPTOMUX/N2-BUS)"),
    "Punti per comunicazioni remote RMT-1.50   (OPTOMUX/N2-BUS)",
    "Punten voor communicatie op afstand RMT-1.50   (OPTOMUX/N2-BUS)",
};
const Texts6 kName = {"Nombre", "Name", "Nom", "Name", "Nome", "Naam"};
const Texts6 kCommandGroup = {
    "Comandar punto remoto", "Command remote point", "Commander un point distant",
    "Fernpunkt befehlen",    "Comandare punto remoto", "Extern punt bedienen",
};
const Texts6 kPriorityGroup = {
    "Alta prioridad RMT-1..5",    "High priority RMT-1..5", W("Haute priorité RMT-1..5"),
    W("Hohe Priorität RMT-1..5"), W("Alta priorità RMT-1..5"), "Hoge prioriteit RMT-1..5",
};
const Texts6 kClearStatistics = {
    W("Borrar estadísticas"), "Clear statistics", "Effacer les statistiques",
    W("Statistik löschen"),   "Azzera statistiche", "Statistieken wissen",
};
const Texts6 kView = {"RMT-xx  /  Hw", "RMT-xx  /  Hw", "RMT-xx  /  Hw", "RMT-xx  /  Hw", "RMT-xx  /  Hw", "RMT-xx  /  Hw"};
const Texts6 kOverrideCaption = {"Forzar", "Override", "Forcer", W("Übersteuern"), "Forza", "Forceren"};
const Texts6 kAuto = {"Auto", "Auto", "Auto", "Auto", "Auto", "Auto"};
const Texts6 kSave = {"Guardar", "Save", "Enregistrer", "Speichern", "Salva", "Opslaan"};
const Texts6 kWirelessHelp = {
    W("Ayuda mapeo inalámbrico"), "Help wireless mapping",   "Aide mappage sans fil",
    "Hilfe Funkzuordnung",        "Aiuto mappatura wireless", "Help draadloze toewijzing",
};

const Texts6 kPointListHeader = {
    W("#\tDirección\tTipo/Nr.\tEstado\t\tValor actual"),
    "#\tAddress  \tType/Nr.\tStatus\t\tCurr. value ",
    W("#\tAdresse  \tType/Nr.\tÉtat  \t\tvaleur courant"),
    "#\tAddres   \tTyp /Nr.\tZustand\t\tAktueller  Wert ",
    "#\tIndirizzio\tTipo/Nr.\tEstado\t\tValore attuale",
    "#\tAdres   \t\tType/Nr.\tToest.\t\tActuele waarde",
};
const Texts6 kStatisticsHeader = {
    W("#\tDirección\tEstado HW\tCntOFFline\tCntONline"),
    "#\tAddress  \tStatus HW\tCntOFFline\tCntONline",
    W("#\tAdresse  \tÉtat   HW\tCntOFFline\tCntONline"),
    "#\tAddres   \tZustand HW\tCntOFFline\tCntONline",
    "#\tIndirizzio\t\tStato HW\tCntOFFline\tCntONline",
    "#\tAdres   \t\tToestand HW\tCntOFFline\tCntONline",
};


// The listing.
const Texts6 kListingTitle = {
    "PUNTOS REMOTOS:", "REMOTE POINTS:", W("POINTS ÉLOIGNES:"), "FERNPUNKTE:", "PUNTI REMOTI:", "REMOTE PUNTEN:",
};
const Texts6 kListingColumns = {
    "  #       Dir     ID          [Nombre]", "  #       Adr     ID          [Name]",
    "  #       Adr     ID          [Nom]",    "  #       Adr     ID          [Name]",
    "  #       Ind     ID          [Nome]",   "  #       Adr     ID          [Naam]",
};
const Texts6 kListingEnd = {
    "\n[Fin]\n\n", "\n[End]\n\n", "\n[Fin]\n\n", "\n[Ende]\n\n", "\n[Fine]\n\n", "\n[Einde]\n\n",
};

// The wireless help: its heading and the names of the variables that have one in
// the language; each variable fills ten object numbers.
const Texts6 kWirelessHeading = {
    W("Mapeo de puntos inalámbricos 1 a 10:"),  "Mapping of wireless points 1 to 10:",
    "Mappage des points sans fil 1 à 10:",      "Zuordnung der Funkpunkte 1 bis 10:",
    "Mappatura dei punti wireless da 1 a 10:",  "Toewijzing van draadloze punten 1 tot 10:",
};
struct WirelessVariable {
    Texts6 name; // with the padding and tabs that set the column
};
// The order is part of the data: WirelessHelpText derives each variable's object numbers from its
// position, so an entry inserted or moved shifts the numbers of those after it.
const WirelessVariable kWirelessVariables[15] = {
    {{"Grados C\t\t", "Degrees C\t\t", "Degrés C\t\t", "Grad C\t\t", "Gradi C\t\t", "Graden C\t\t"}},
    {{"Grados F\t\t", "Degrees F\t\t", "Degrés F\t\t", "Grad F\t\t", "Gradi F\t\t", "Graden F\t\t"}},
    {{"Humedad rel.\t", "Rel. Humidity\t", "Humid. rel.\t", "Rel. Feuchte\t", W("Umidità rel.\t"), "Rel. vocht\t"}},
    {{"Modo   \t\t", "Mode   \t\t", "Mode   \t\t", "Modus  \t\t", W("Modalità\t\t"), "Modus  \t\t"}},
    {{"Ventilador\t\t", "Fan    \t\t", "Ventilateur\t\t", W("Lüfter \t\t"), "Ventilatore\t\t", "Ventilator\t\t"}},
    {{"Teclado\t\t", "Keyboard\t\t", "Clavier\t\t", "Tastatur\t\t", "Tastiera\t\t", "Toetsenbord\t\t"}},
    {{"spTemp \t\t", "spTemp \t\t", "spTemp \t\t", "spTemp \t\t", "spTemp \t\t", "spTemp \t\t"}},
    {{"spHum  \t\t", "spHum  \t\t", "spHum  \t\t", "spHum  \t\t", "spHum  \t\t", "spHum  \t\t"}},
    {{"spT1   \t\t", "spT1   \t\t", "spT1   \t\t", "spT1   \t\t", "spT1   \t\t", "spT1   \t\t"}},
    {{"spPb   \t\t", "spPb   \t\t", "spPb   \t\t", "spPb   \t\t", "spPb   \t\t", "spPb   \t\t"}},
    {{"spUnocc\t\t", "spUnocc\t\t", "spUnocc\t\t", "spUnocc\t\t", "spUnocc\t\t", "spUnocc\t\t"}},
    {{"vBatt  \t\t", "vBatt  \t\t", "vBatt  \t\t", "vBatt  \t\t", "vBatt  \t\t", "vBatt  \t\t"}},
    {{"anInp  \t\t", "anInp  \t\t", "anInp  \t\t", "anInp  \t\t", "anInp  \t\t", "anInp  \t\t"}},
    {{"linkTimer \t\t", "linkTimer \t\t", "linkTimer \t\t", "linkTimer \t\t", "linkTimer \t\t", "linkTimer \t\t"}},
    {{"secLinkLost \t", "secLinkLost \t", "secLinkLost \t", "secLinkLost \t", "secLinkLost \t", "secLinkLost \t"}},
};

// An empty value counts as out of range, so a text that is no number fails the same test as a
// wrong number.
bool InRange(const std::optional<long>& value, long low, long high) {
    return value && *value >= low && *value <= high;
}

} // namespace

// --- record formats ---

std::optional<RemoteRecord> DecodeRemoteReply(const std::string& reply) {
    // The record takes eight bytes: status, a four-byte float at 1..4, address, type code and
    // number. A shorter reply gives nothing instead of partly filled fields.
    if (!ReplyHasBytes(reply, 8)) return std::nullopt;
    RemoteRecord r;
    r.status = HexToByte(ReplyByteOffset(0), reply);
    r.value = HexToFloat(ReplyByteOffset(1), reply);
    r.address = HexToByte(ReplyByteOffset(5), reply);
    r.code = HexToByte(ReplyByteOffset(6), reply);
    // The device counts numbers from 0 and the dialog from 1: byte 11 is number 12. Byte 255
    // becomes 256, one above what the number field accepts.
    r.number = HexToByte(ReplyByteOffset(7), reply) + 1;
    return r;
}

// Slave and wireless points have codes of their own outside the list order, so they are translated
// first. Other codes equal their list index, and one outside the list reads as 0, the unused type.
int TypeIndexOfCode(int code) {
    if (code == kSlaveCode) return kSlaveTypeIndex;
    if (code == kWirelessCode) return kWirelessTypeIndex;
    return code >= 0 && code < kRemoteTypeIndices ? code : 0;
}

// Changes a record into what the fields can show, so it is not an exact copy: a wireless point
// gets the fixed wireless address whatever was stored, and an unused point at address 0 shows
// address 1.
RemoteMapping MappingFromRecord(const RemoteRecord& record) {
    RemoteMapping m{record.address, TypeIndexOfCode(record.code), record.number};
    if (record.code == kWirelessCode) m.address = kWirelessAddress;
    if (m.typeIndex == 0 && m.address == 0) m.address = 1;
    return m;
}

// Points count from 1 and table entries from 0, hence point - 1 here and in the other record
// frames.
std::string RemoteReadFrame(int point) {
    return TableReadFrame(kTableRam, kRamRemoteRecord, point - 1);
}

std::string RemoteListFrame(int point) {
    return TableReadFrame(kTableRam, kRamRemoteRecord, point - 1, 0);
}

// The reverse of MappingFromRecord, in the record's order of address, code and number. Address 5,
// type 1, number 3 gives the bytes 5, 1, 2. The number must be at least 1, as 0 would wrap to 255.
RemoteRecordBytes RemoteRecordOf(const RemoteMapping& m) {
    int address = m.address;
    int code = m.typeIndex;
    if (m.typeIndex == kSlaveTypeIndex) code = kSlaveCode;
    if (m.typeIndex == kWirelessTypeIndex) {
        code = kWirelessCode;
        address = kWirelessAddress;
    }
    // An unused point is stored with address 0, whatever the field shows; the 1 put there by
    // MappingFromRecord never reaches the device.
    if (m.typeIndex == 0) address = 0;
    return {static_cast<std::uint8_t>(address), static_cast<std::uint8_t>(code),
            static_cast<std::uint8_t>(m.number - 1)};
}

// Unlike the overload for a mapping, this one normalises nothing: the address and code go back as
// they were read, a code outside the type list included.
RemoteRecordBytes RemoteRecordOf(const RemoteRecord& r) {
    return {static_cast<std::uint8_t>(r.address), static_cast<std::uint8_t>(r.code),
            static_cast<std::uint8_t>(r.number - 1)};
}

std::string RemoteRecordWriteFrame(int point, std::span<const std::uint8_t> bytes) {
    return TableWriteFrame(kTableRam, kRamRemoteRecord, point - 1, bytes);
}

std::string RemoteWriteFrame(int point, const RemoteMapping& m) {
    return RemoteRecordWriteFrame(point, RemoteRecordOf(m));
}

bool SlaveAddressAllowed(int address) {
    return (address >= 100 && address <= 103) || address == kBbtAddress;
}

// The file holds the type's list index, not the device's code, and the number counted from 1.
// Point 7 with address 5, type 1, number 3 gives "[REMOTO 007]", "5", "1", "3".
std::vector<std::string> RemoteSectionLines(int point, const RemoteMapping& m) {
    return {Format("[REMOTO %03d]", point), Format("%d", m.address), Format("%d", m.typeIndex),
            Format("%d", m.number)};
}

// Has three outcomes: a mapping; a `refused` text naming the fields out of range; or neither, when
// a line is missing or no number, or the type is outside the list. Callers have to tell the last
// two apart.
RemoteValues RemoteFromSectionLines(std::span<const std::string> values) {
    RemoteValues read;
    if (values.size() != 3) return read;
    const auto address = ScanInteger(values[0]);
    const auto typeIndex = ScanInteger(values[1]);
    const auto number = ScanInteger(values[2]);
    if (!address || !number || !InRange(typeIndex, 0, kRemoteTypeIndices - 1)) return read;
    const bool unused = *typeIndex == 0;
    // Number 0 is accepted for an unused point only, and std::max below raises it to 1, so that
    // the later number - 1 cannot wrap.
    read.refused = RefusedFields({{"address", *address, 0, 254}, {"number", *number, unused ? 0 : 1, 255}});
    // Nothing of an unused point is sent but its type: the compiler writes its number as 0.
    if (read.refused.empty())
        read.mapping = RemoteMapping{static_cast<int>(*address), static_cast<int>(*typeIndex),
                                     std::max(static_cast<int>(*number), 1)};
    return read;
}

// Gives the mapping, or nothing with the reason in `record`: passedOver for values that are
// readable but not allowed, fault for lines that cannot be understood. `lines` begins with the
// section header, so it must not be empty. The slave address rule is the caller's, passed as a
// function.
std::optional<RemoteMapping> RemoteMappingToWrite(std::span<const std::string> lines, const std::string& name,
                                                  bool (*slaveAllowed)(int address), RecordFromLines& record) {
    const RemoteValues read = RemoteFromSectionLines(lines.subspan(1));
    // Tested before the missing mapping, because a refused section has no mapping either and would
    // otherwise be reported as unreadable.
    if (!read.refused.empty()) {
        record.passedOver = Format("%s (%s)", name.c_str(), read.refused.c_str());
        return std::nullopt;
    }
    const std::optional<RemoteMapping>& m = read.mapping;
    if (!m) {
        record.fault = "its address, type or number is no number, or its type is not 0..9";
        return std::nullopt;
    }
    if (m->typeIndex == kSlaveTypeIndex && !slaveAllowed(m->address)) {
        record.passedOver = Format("%s (a slave at address %d)", name.c_str(), m->address);
        return std::nullopt;
    }
    return m;
}

namespace {

// Judges by the code alone, so a code outside the type list counts as unused too, whatever address
// and number stand beside it.
bool RemoteRecordUnused(int, std::span<const std::uint8_t> bytes) {
    return TypeIndexOfCode(bytes[1]) == 0;
}

std::vector<std::string> RemoteRecordLines(int index, std::span<const std::uint8_t> bytes) {
    // Held as an int so that a stored 255 becomes 256 instead of wrapping to 0. For an unused
    // point 256 is then replaced by 1, which the file's reader accepts.
    const int number = bytes[2] + 1;
    // As its restore writes it back: no address, the number kept where the field takes it.
    if (RemoteRecordUnused(index, bytes)) return RemoteSectionLines(index + 1, {1, 0, number <= 255 ? number : 1});
    // As read: an address of 255 or a number of 256 too, which no other point stands for.
    return RemoteSectionLines(index + 1, MappingFromRecord({0, 0.0f, bytes[0], bytes[1], number}));
}

// When the section is not to be written, `bytes` stays empty and passedOver or fault says why.
// Otherwise it holds the three bytes ready for the record write.
RecordFromLines RemoteRecordOfLines(int index, std::span<const std::string> lines) {
    RecordFromLines record;
    const std::optional<RemoteMapping> m =
        RemoteMappingToWrite(lines, Format("RMT-%d", index + 1), SlaveAddressAllowed, record);
    if (!m) return record;
    const RemoteRecordBytes bytes = RemoteRecordOf(*m);
    record.bytes.assign(bytes.begin(), bytes.end());
    return record;
}

} // namespace

// Ties the file name and opening line to the conversions above. The functions take an index from
// 0, while names and section headers show the point from 1.
const SectionCodec kRemoteCodec = {
    "REMOTE.INI",           "[INICIO REMOTOS]",  kRemotePoints,      4, true,
    [](int i) { return Format("RMT-%d", i + 1); }, RemoteRecordLines, RemoteRecordOfLines, RemoteRecordUnused,
};

std::string RemoteShortName(int typeIndex, int language) {
    switch (typeIndex) {
    case 1:
    case 2:
    case 3:
    case 4:
        return IoShortName(typeIndex, language);
    case 5:
        return "ADF";
    case 6:
        return "ADI";
    case 7:
        return "ADB";
    case kSlaveTypeIndex:
        return "TQ8";
    case kWirelessTypeIndex:
        return "WLS";
    default:
        return "XXX";
    }
}

// Point 3 at address 5, type 5, number 12 gives "RMT- 3      5     ADF-12", 24 characters, filled
// with blanks to 30 before the label in brackets.
std::string RemoteListingLine(int point, const RemoteMapping& m, const std::string& label, int language) {
    std::string head = Format("RMT-%2d    %3d     %s-%d", point, m.address,
                              RemoteShortName(m.typeIndex, language).c_str(), m.number);
    // resize also cuts, so a head longer than the 30 columns would lose its end; the label's
    // column stays fixed either way.
    head.resize(kListingHeadWidth, ' ');
    return head + "[" + label + "]\n";
}

// Shows the address as the record holds it, not as MappingFromRecord would change it, so an unused
// point can appear with address 0 here and 1 in the edit field.
std::string RemoteListRow(int point, const RemoteRecord& r, float firmware, int language) {
    const int typeIndex = TypeIndexOfCode(r.code);
    const double value = static_cast<double>(r.value);
    // A slave at this one address gets the fixed text "BBT" in the status column; its status byte
    // is not translated.
    if (typeIndex == kSlaveTypeIndex && r.address == kBbtAddress)
        return Format("%d    \t%d    \t\t%s-%03d    \t%s    \t\t%3.2f", point, r.address, "TQ8", r.number, "BBT",
                      value);
    const std::string status = OptomuxStatusText(r.status, firmware, r.address == 0 || typeIndex == 0);
    return Format("%d    \t%d    \t\t%s-%03d    \t%s    \t%3.2f", point, r.address,
                  RemoteShortName(typeIndex, language).c_str(), r.number, status.c_str(), value);
}

// Six bytes make an entry: address, on-line flag, then two words with the off-line and on-line
// event counts. Any flag other than 0 means on line.
std::optional<BusDeviceStatistics> DecodeStatisticsReply(const std::string& reply) {
    if (!ReplyHasBytes(reply, 6)) return std::nullopt;
    BusDeviceStatistics d;
    d.address = HexToByte(ReplyByteOffset(0), reply);
    d.online = HexToByte(ReplyByteOffset(1), reply) != 0;
    d.offlineEvents = HexToWord(ReplyByteOffset(2), reply);
    d.onlineEvents = HexToWord(ReplyByteOffset(4), reply);
    return d;
}

std::string StatisticsRow(int entry, const BusDeviceStatistics& d) {
    return Format(d.online ? "%d \t%d \t \tOn Line \t%d \t\t%d" : "%d \t%d \t \tOFF Line \t%d \t\t%d", entry + 1,
                  d.address, d.offlineEvents, d.onlineEvents);
}

// The percentage is the on-line share of all events: 3 off-line and 9 on-line give 100 x (1 -
// 3/12) = 75.0%. With no events it is 100.0, which avoids a division by zero.
std::string StatisticsTotalsLine(int offline, int online) {
    // The sum is formed as a double, so two large counts cannot overflow an int.
    const double total = static_cast<double>(offline) + online;
    const double share = total == 0 ? 100.0 : 100.0 * (1.0 - offline / total);
    return Format("\t\t\tTOTALES:\t%d\t\t%d\t\t%1.1f%c", offline, online, share, '%');
}

int StatisticsLastPage(float firmware) {
    return firmware >= kStatisticsPagesFirmware ? 2 : 1;
}

// Pages before the last are full, rows 0..9; the last ends at row 4 or 5, depending on the
// firmware.
int StatisticsLastRow(int page, float firmware) {
    if (page < StatisticsLastPage(firmware)) return 9;
    return firmware >= kStatisticsPagesFirmware ? 4 : 5;
}

// With offset 0 point 1 is object 181 and point 20 is 200; with offset 1 they are 180 and 199. The
// offset must fit the firmware, or a command reaches the neighbouring point.
int RemoteCommandObject(int point, int offset) {
    return 180 + point - offset;
}

int RemoteCommandOffset(float firmware) {
    return firmware >= kCommandOffsetFirmware ? 1 : 0;
}

// Variable v covers the objects 10v + 1 to 10v + 10: the third line, v = 2, reads "Nr.-21..30".
std::string WirelessHelpText(int language) {
    std::string text = Tr6(kWirelessHeading, language) + "\n\n";
    for (int v = 0; v < 15; ++v)
        text += Tr6(kWirelessVariables[v].name, language) + Format("Nr.-%d..%d\n", 10 * v + 1, 10 * v + 10);
    return text;
}

// --- the dialog: construction and opening ---

CRemote::CRemote() : CRemotePointDialog(IDD_REMOTE, kRemoteCodec) {
    ON_BN_CLICKED(IDC_RMT_POINT_PREVIOUS, &CRemote::OnPreviousPoint);
    ON_BN_CLICKED(IDC_RMT_POINT_NEXT, &CRemote::OnNextPoint);
    ON_BN_CLICKED(IDC_RMT_READ_POINT, &CRemote::OnReadPoint);
    ON_BN_CLICKED(IDC_RMT_SAVE_CHANGES, &CRemote::OnWriteMapping);
    ON_BN_CLICKED(IDC_RMT_CLEAR_STATISTICS, &CRemote::OnWriteMapping);
    ON_CBN_SELCHANGE(IDC_RMT_TYPE, &CRemote::OnTypeChange);
    ON_BN_CLICKED(IDC_RMT_POINT_PLUS, &CRemote::OnPointPlus);
    ON_BN_CLICKED(IDC_RMT_ADDRESS_PLUS, &CRemote::OnAddressPlus);
    // The five page buttons need consecutive ids, because OnPage computes the page from the
    // distance to the first id.
    ON_COMMAND_RANGE(IDC_RMT_PAGE_FIRST, IDC_RMT_PAGE_FIRST + 4, &CRemote::OnPage);
    ON_BN_CLICKED(IDC_RMT_PAGE_PREVIOUS, &CRemote::OnPreviousPage);
    ON_BN_CLICKED(IDC_RMT_PAGE_NEXT, &CRemote::OnNextPage);
    ON_BN_CLICKED(IDC_RMT_VIEW, &CRemote::OnToggleView);
    ON_BN_CLICKED(IDC_RMT_COMMAND_PREVIOUS, &CRemote::OnPreviousCommand);
    ON_BN_CLICKED(IDC_RMT_COMMAND_NEXT, &CRemote::OnNextCommand);
    ON_BN_CLICKED(IDC_RMT_WRITE, &CRemote::OnWriteCommand);
    ON_BN_CLICKED(IDC_RMT_OVERRIDE, &CRemote::OnOverrideCommand);
    ON_BN_CLICKED(IDC_RMT_AUTO, &CRemote::OnReleaseCommand);
    ON_BN_CLICKED(IDC_RMT_PRIORITY_READ, &CRemote::ReadHighPriorityGroup);
    ON_BN_CLICKED(IDC_RMT_PRIORITY_SAVE, &CRemote::SaveHighPriorityGroup);
    ON_BN_CLICKED(IDC_RMT_WIRELESS_HELP, &CRemote::OnWirelessHelp);
    ON_BN_CLICKED(IDC_RMT_MAX_TO_POLL, &CRemote::OnMaxToPoll);
    ON_BN_CLICKED(IDC_RMT_DOCUMENT, &CRemote::GenerateDocumentation);
    ON_BN_CLICKED(IDC_RMT_SAVE_TO_DISK, &CRemote::SaveToDisk);
    ON_BN_CLICKED(IDC_RMT_RESTORE_FROM_DISK, &CRemote::RestoreFromDisk);
}

// One failed range check makes UpdateData(TRUE) return false for the whole dialog, so a bad
// priority time-out also stops a point from being read or written. Each DDV call has to follow the
// DDX call of its own field, so that the focus returns to the right control.
void CRemote::DoDataExchange(CDataExchange* pDX) {
    CRemotePointDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_RMT_ADDRESS, m_address);
    DDV_MinMaxInt(pDX, m_address, 0, 254);
    DDX_Text(pDX, IDC_RMT_NUMBER, m_number);
    DDV_MinMaxInt(pDX, m_number, 1, 255);
    DDX_CBIndex(pDX, IDC_RMT_TYPE, m_typeIndex);
    DDX_Text(pDX, IDC_RMT_POINT, m_point);
    DDV_MinMaxInt(pDX, m_point, 1, kRemotePoints);
    DDX_Text(pDX, IDC_RMT_COMMAND_POINT, m_commandPoint);
    DDV_MinMaxInt(pDX, m_commandPoint, 1, kRemotePoints);
    DDX_Text(pDX, IDC_RMT_COMMAND_VALUE, m_commandValue);
    DDX_Check(pDX, IDC_RMT_AUTO_SAVE, m_autoSave);
    DDX_Text(pDX, IDC_RMT_PRIORITY_TIMEOUT, m_priorityTimeout);
    // In fifths of a second, 5 to 50 is a time-out of 1 to 10 seconds.
    DDV_MinMaxInt(pDX, m_priorityTimeout, 5, kLongestTimeout);
    DDX_CBIndex(pDX, IDC_RMT_PRIORITY_GROUP, m_prioritySelection);
}

BOOL CRemote::OnInitDialog() {
    auto fill = [this](int id, const std::vector<std::string>& items) {
        if (auto* combo = dynamic_cast<CComboBox*>(GetDlgItem(id)))
            for (const std::string& item : items)
                combo->AddString(item);
    };
    // The lists are filled before the base class initialises the dialog, since an index can be
    // selected only in a list that already has its items.
    fill(IDC_RMT_TYPE, RemoteTypeItems());
    fill(IDC_RMT_PRIORITY_GROUP, HighPriorityGroupItems());
    CRemotePointDialog::OnInitDialog();
    OpenForCommandLine("remote points O22/N2", 45);
    SetCaptions(kTitle, {{IDC_RMT_NAME_CAPTION, &kName},
                         {IDC_RMT_ADDRESS_CAPTION, &kRemoteCaptionAddress},
                         {IDC_RMT_TYPE_CAPTION, &kRemoteCaptionType},
                         {IDC_RMT_COMMAND_GROUP, &kCommandGroup},
                         {IDC_RMT_PRIORITY_BOX, &kPriorityGroup},
                         {IDC_RMT_READ_POINT, &kRemoteCaptionReadPoint},
                         {IDC_RMT_SAVE_CHANGES, &kCaptionSaveChanges},
                         {IDC_RMT_CLEAR_STATISTICS, &kClearStatistics},
                         {IDC_RMT_POINT_PLUS, &kRemoteCaptionPointPlus},
                         {IDC_RMT_ADDRESS_PLUS, &kRemoteCaptionAddressPlus},
                         {IDC_RMT_AUTO_SAVE, &kRemoteCaptionAutoSave},
                         {IDC_RMT_VIEW, &kView},
                         {IDC_RMT_WRITE, &kRemoteCaptionWrite},
                         {IDC_RMT_OVERRIDE, &kOverrideCaption},
                         {IDC_RMT_AUTO, &kAuto},
                         {IDC_RMT_PRIORITY_READ, &kCaptionRead},
                         {IDC_RMT_PRIORITY_SAVE, &kSave},
                         {IDC_RMT_WIRELESS_HELP, &kWirelessHelp},
                         {IDC_RMT_MAX_TO_POLL, &kRemoteCaptionMaxToPoll},
                         {IDC_RMT_DOCUMENT, &kRemoteCaptionDocument},
                         {IDC_RMT_SAVE_TO_DISK, &kCaptionSaveToDisk},
                         {IDC_RMT_RESTORE_FROM_DISK, &kCaptionRestoreFromDisk},
                         {IDCANCEL, &kCaptionExit}});
    m_ticks = 0;
    if (!OpenPort(kRemoteSerialPortText)) {
        AbandonTransferIfAny(); // the dialog stays open without its timer
        return TRUE;
    }
    m_page = 0;
    m_statisticsView = false;
    m_busy = false;
    // Must be set before ReadCommandValue below, which uses it to choose the object to read.
    m_commandOffset = RemoteCommandOffset(g_firmwareVersion);
    SetDlgItemText(IDC_RMT_VERSION,
                   Format("Ver=%1.2f(-%d)", static_cast<double>(g_firmwareVersion), m_commandOffset));
    ReadRemoteMapping();
    ReadHighPriorityGroup();
    ReadCommandValue();
    // ReadCommandValue changes only the member, so the fields are refreshed here.
    UpdateData(FALSE);
    // A project transfer is run from OnTimer; without a timer it would never start, so it is
    // abandoned.
    if (!SetListTimer(kFirstTickMs)) AbandonTransferIfAny();
    return TRUE;
}

void CRemote::OnCancel() {
    KillTimer(1);
    CloseDeviceDialog(*this);
}

// --- the edited point ---

void CRemote::SetFields(const RemoteMapping& m) {
    m_address = m.address;
    m_typeIndex = m.typeIndex;
    m_number = m.number;
}

// Reads the record of m_point into the fields and returns whether that worked. On success
// m_lastRecord keeps the record as received, for callers that need its exact bytes.
bool CRemote::ReadRemoteMapping() {
    // Outside a transfer the point number is taken from its field, so code that sets m_point must
    // call UpdateData(FALSE) first or the new number is lost. During a transfer the member is used
    // directly.
    if (!InProjectTransfer() && !UpdateData(TRUE)) return false;
    std::string reply;
    bool read = false;
    // Cleared before the exchange, so that after a failure no record of an earlier point can be
    // taken for this one's.
    m_lastRecord.reset();
    if (SendAndWait(RemoteReadFrame(m_point), reply) == 0)
        if (const std::optional<RemoteRecord> record = DecodeRemoteReply(reply)) {
            SetFields(MappingFromRecord(*record));
            m_lastRecord = record;
            read = true;
        }
    // a failed read leaves the fields as they were
    if (m_typeIndex == 0 && m_address == 0) m_address = 1;
    UpdateData(FALSE);
    ApplyTypeRule();
    return read;
}

// An unused point has neither address nor number to edit, a slave no number and a wireless point
// no address. Nothing is enabled or disabled during a project transfer.
void CRemote::ApplyTypeRule() {
    if (InProjectTransfer() || !UpdateData(TRUE)) return;
    const bool address = m_typeIndex != 0 && m_typeIndex != kWirelessTypeIndex;
    const bool number = m_typeIndex != 0 && m_typeIndex != kSlaveTypeIndex;
    if (m_typeIndex == kWirelessTypeIndex) m_address = 1;
    GetDlgItem(IDC_RMT_ADDRESS)->EnableWindow(address);
    GetDlgItem(IDC_RMT_NUMBER)->EnableWindow(number);
    UpdateData(FALSE);
}

// Checks a slave's address before anything is sent; an address that is not allowed gives a message
// and leaves the device's record unchanged.
bool CRemote::WriteRemoteMapping() {
    if (!UpdateData(TRUE)) return false;
    if (m_typeIndex == kSlaveTypeIndex && !SlaveAddressAllowed(m_address)) {
        Tell(Tr6(kRemoteSlaveAddressText));
        return false;
    }
    return WriteRecord(RemoteRecordOf(Fields()));
}

// Sends the bytes it is given, not the fields, but takes the point from its field through
// UpdateData(TRUE). The caller must therefore have put m_point on screen beforehand.
bool CRemote::WriteRecord(std::span<const std::uint8_t> bytes) {
    // The fields validate as for a write by hand (a time-out out of range stops it too).
    if (!UpdateData(TRUE)) return false;
    std::string reply;
    const bool written = SendAndWait(RemoteRecordWriteFrame(m_point, bytes), reply) == 0;
    Sleep(kWrittenPauseMs);
    UpdateData(FALSE);
    return written;
}

void CRemote::StepPoint(int delta) {
    m_point = std::clamp(m_point + delta, 1, kRemotePoints);
    // Neutral values replace the previous point's mapping, because a failed read leaves the fields
    // alone and the old mapping would then stand under the new point number.
    SetFields({1, 1, 1});
    UpdateData(FALSE);
    ReadRemoteMapping();
}

// Moves to the next point and proposes a mapping that continues the current one. From address 5,
// type 1, number 3, point-plus proposes 5, 1, 4 and address-plus 6, 1, 3. With auto-save on, both
// the current point and the proposal are written.
void CRemote::AutoNumber(bool pointPlus) {
    m_autoSave = IsDlgButtonChecked(IDC_RMT_AUTO_SAVE) != BST_UNCHECKED;
    if (m_autoSave) WriteRemoteMapping();
    // The proposal builds on what the device holds: without auto-save, a successful read here
    // replaces edits not yet written.
    ReadRemoteMapping();
    const RemoteMapping kept = Fields();
    // This also reads the next point's own mapping, which the proposal then replaces in the
    // fields; the device keeps its record until a write.
    StepPoint(+1);
    if (pointPlus)
        SetFields({kept.address, kept.typeIndex, kept.number + 1});
    else
        SetFields({kept.address + 1, kept.typeIndex, kept.number});
    UpdateData(FALSE);
    ApplyTypeRule();
    if (m_autoSave) WriteRemoteMapping();
}

// --- the live list ---

void CRemote::OnTimer(UINT_PTR idEvent) {
    // While the list rests the timer is left alone, so polling resumes by itself at a later tick.
    if (idEvent != 1 || ListRests()) return; // the timer keeps running
    // Each tick works as a single shot: the timer is stopped before the exchange and set again by
    // RearmAfterTick, so a slow reply cannot let ticks pile up.
    KillTimer(1);
    if (InProjectTransfer()) {
        if (TakeTransferTick()) RunProjectTransfer();
        return;
    }
    ++m_ticks;
    // A reference into the shared state: the tick functions advance the row through it, and its
    // value outlives the dialog.
    int& row = g_remotePointsState.optomuxListRow;
    const bool ok = m_statisticsView ? StatisticsTick(row) : PointListTick(row);
    ShowBeat(row);
    RearmAfterTick(ok);
}

// Polls one point per tick: page 2, row 4 is point 2 x 10 + 4 + 1 = 25. Header and labels are set
// again each time, because the other view uses the same controls.
bool CRemote::PointListTick(int& row) {
    SetDlgItemText(IDC_RMT_LIST_HEADER, Tr6(kPointListHeader));
    const int point = m_page * 10 + row + 1;
    std::string reply;
    std::optional<RemoteRecord> record;
    if (SendAndWait(RemoteListFrame(point), reply) == 0) record = DecodeRemoteReply(reply);
    if (!record) {
        // After a failed exchange the walk starts again at the top of the page, whereas
        // StatisticsTick retries the same row.
        row = 0;
        return false;
    }
    SetDlgItemText(IDC_RMT_TOTALS, "");
    SetDlgItemText(IDC_RMT_ROW_FIRST + row, RemoteListRow(point, *record, g_firmwareVersion, g_language));
    row = row >= 9 ? 0 : row + 1;
    ShowListLabels(m_page);
    return true;
}

bool CRemote::StatisticsTick(int& row) {
    SetDlgItemText(IDC_RMT_LIST_HEADER, Tr6(kStatisticsHeader));
    // The page buttons go up to page 4, but the statistics end at page 1 or 2, so the page is
    // brought back before the entry is computed.
    m_page = std::min(m_page, StatisticsLastPage(g_firmwareVersion));
    const int lastRow = StatisticsLastRow(m_page, g_firmwareVersion);
    if (row > lastRow) row = 0; // the page changed under the row
    Sleep(kStatisticsPauseMs);
    // With a communication failure pending nothing is sent; RearmAfterTick clears the flag, and
    // the next tick tries this row again.
    if (commFail) return false;
    const int entry = m_page * 10 + row;
    std::string reply;
    std::optional<BusDeviceStatistics> device;
    if (SendAndWait(TableReadFrame(kTableRam, kRamRemoteValues, entry), reply) == 0)
        device = DecodeStatisticsReply(reply);
    if (!device) return false; // the row stays

    RemotePointsState& s = g_remotePointsState;
    // Only devices on line count towards the totals. The sums grow row by row and are shown when
    // row 0 is reached on line, its own counts included: rows 1 and 2 with 2 and 3 off-line events
    // and then row 0 with 1 show 6. The sums then restart from 0.
    if (device->online) {
        s.offlineSum += device->offlineEvents;
        s.onlineSum += device->onlineEvents;
        if (row == 0) {
            s.offlineShown = s.offlineSum;
            s.onlineShown = s.onlineSum;
            s.offlineSum = 0;
            s.onlineSum = 0;
        }
        SetDlgItemText(IDC_RMT_TOTALS, StatisticsTotalsLine(s.offlineShown, s.onlineShown));
    }
    SetDlgItemText(IDC_RMT_ROW_FIRST + row, StatisticsRow(entry, *device));
    for (int k = 0; k < 10; ++k)
        SetDlgItemText(ListLabelId(k), k > lastRow ? "" : "Stat. HW");
    // Rows beyond a short last page are blanked, or they would keep the texts of the page or view
    // shown before.
    for (int k = lastRow + 1; k < 10; ++k)
        SetDlgItemText(IDC_RMT_ROW_FIRST + k, "");
    row = row >= lastRow ? 0 : row + 1;
    return true;
}

void CRemote::RearmAfterTick(bool ok) {
    if (!ok) {
        Sleep(kRecoveryMs);
        // Must be cleared, because StatisticsTick gives up while it is set and the list would
        // never recover.
        commFail = 0;
        SetListTimer(kTickMs);
        return;
    }
    if (g_gtw7Standalone)
        SetListTimer(kGatewayTickMs);
    else
        SetListTimer(m_ticks <= kFastTicks ? kFastTickMs : kTickMs);
}

void CRemote::OnPage(UINT id) {
    // Nothing is read here: the next tick polls the new page, going on from the current row
    // instead of from the top.
    m_page = static_cast<int>(id) - IDC_RMT_PAGE_FIRST;
}

void CRemote::StepPage(int delta) {
    m_page = std::clamp(m_page + delta, 0, 4);
}

void CRemote::OnToggleView() {
    m_statisticsView = !m_statisticsView;
    m_page = 0;
}

// --- commanding a point ---

void CRemote::ReadCommandValue() {
    float value = 0;
    if (ReadPointValue(0, g_busAddress, kObjADF, RemoteCommandObject(m_commandPoint, m_commandOffset), value) != 0)
        value = 0;
    m_commandValue = value;
}

void CRemote::StepCommandPoint(int delta) {
    if (!UpdateData(TRUE)) return;
    m_commandPoint = std::clamp(m_commandPoint + delta, 1, kRemotePoints);
    ReadCommandValue();
    UpdateData(FALSE);
}

// The command point is separate from the edited point m_point, so stepping or commanding one
// leaves the other where it is. `mode` goes to WritePoint unchanged.
void CRemote::CommandPoint(int mode) {
    if (!UpdateData(TRUE)) return;
    WritePoint(0, g_busAddress, kObjADF, RemoteCommandObject(m_commandPoint, m_commandOffset), m_commandValue,
               mode);
}

// --- the high-priority group ---

void CRemote::ReadHighPriorityGroup() {
    std::string reply;
    // One read returns both settings, as the time-out lies in the byte after the selection. On a
    // failed or short reply the fields keep their values.
    if (SendAndWait(EepromReadFrame(kHighPriorityGroup), reply) != 0 || !ReplyHasBytes(reply, 2)) return;
    // Stored values above the limits are cut to them: a selection of 200 shows as 10, a time-out
    // of 80 as 50.
    m_prioritySelection = std::min(HexToByte(ReplyByteOffset(0), reply), kDisabledGroup);
    m_priorityTimeout = std::min(HexToByte(ReplyByteOffset(1), reply), kLongestTimeout);
    UpdateData(FALSE);
}

void CRemote::SaveHighPriorityGroup() {
    if (!UpdateData(TRUE)) return;
    std::string reply;
    // With no group chosen (its read failed) there is no selection to write.
    if (m_prioritySelection >= 0) SendAndWait(EepromWriteFrame(kHighPriorityGroup, m_prioritySelection), reply);
    // Separates the two EEPROM writes; the same pause after the second keeps a distance to the
    // next exchange.
    Sleep(kPriorityPauseMs);
    SendAndWait(EepromWriteFrame(kHighPriorityTimeout, m_priorityTimeout), reply);
    Sleep(kPriorityPauseMs);
}

// --- buttons ---

void CRemote::OnWirelessHelp() {
    AfxMessageBox(WirelessHelpText(g_language), MB_ICONINFORMATION);
}

// --- files ---

void CRemote::ReturnToFirstPoint() {
    m_point = 1;
    UpdateData(FALSE);
}

void CRemote::SaveToDisk() {
    SaveRecords([this](int i) -> std::optional<SectionBytes> {
        m_point = i + 1;
        // Needed before the read, which outside a transfer takes m_point back from its field.
        UpdateData(FALSE);
        if (!ReadRemoteMapping()) return std::nullopt;
        // Uses the record as received, not the fields, which MappingFromRecord may have altered. A
        // successful read has set m_lastRecord, so it can be dereferenced here.
        const RemoteRecordBytes bytes = RemoteRecordOf(*m_lastRecord);
        return SectionBytes(bytes.begin(), bytes.end());
    });
}

void CRemote::RestoreFromDisk() {
    RestoreRecords([this](int i, const SectionBytes& bytes) {
        m_point = i + 1;
        // The fields only show what is being restored; the bytes from the file are what gets
        // written. Status and value are filled with 0, as MappingFromRecord does not use them.
        SetFields(MappingFromRecord({0, 0.0f, bytes[0], bytes[1], bytes[2] + 1}));
        // WriteRecord reads the fields back, so without this refresh it would write to the point
        // shown before.
        UpdateData(FALSE);
        return WriteRecord(bytes) ? RecordResult::Written : RecordResult::NotWritten;
    });
}

void CRemote::TransferSave() {
    SaveToDisk();
    // The listing reads the points from the device again; it does not reuse what was just saved.
    if (g_createDocumentation) WriteRemoteListing();
}

void CRemote::GenerateDocumentation() {
    if (!UpdateData(TRUE)) return;
    WriteRemoteListing();
}

// Supplies two steps to WriteListing: one for the head and one per point, which makes that point
// current and reads it. A point that cannot be read gets its own not-read entry, so the fields
// left over from the previous point are not printed under its number.
void CRemote::WriteRemoteListing() {
    const int language = g_language;
    WriteListing(
        kReportFile, kRemotePoints,
        [language](ReportWriter& report) {
            WriteListingHead(report);
            report.Banner({Format("  [%s OPTO22/N2-BUS 1-50]", Tr6(kListingTitle, language).c_str())});
            report.Row("");
            report.Row(Tr6(kListingColumns, language));
            report.Row("----      ----    ----        --------");
        },
        [this, language](ReportWriter& report, int n) {
            m_point = n;
            UpdateData(FALSE);
            if (ReadRemoteMapping())
                report.Text(RemoteListingLine(n, Fields(), GetPointLabel(kObjRemote, static_cast<std::uint8_t>(n), 0),
                                              language));
            else
                report.NotRead(Format("RMT-%2d", n));
        },
        Tr6(kListingEnd, language), Tr6(kRemoteNotepadText));
}
