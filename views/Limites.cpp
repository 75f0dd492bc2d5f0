/*
 * Edits the controller's minimum and maximum limits, twelve-byte records of a RAM table, one
 * record at a time. The free functions convert between link replies, raw bytes, shown values and
 * text lines without touching a control; the dialog adds the link traffic and the exchange with
 * its controls. A read goes from reply to bytes to fields to controls, and a typed edit goes the
 * other way. m_record selects the record of the next transfer, m_lastBytes keeps the raw bytes
 * last read or restored, and m_lastReadOk tells whether ShowRecord or ReadFromDevice got fresh
 * ones.
 */
#include "views/Limites.h"

#include <algorithm>
#include <bit>
#include <span>

#include "device/DeviceTexts.h"
#include "device/ReportWriter.h"
#include "link/Frame.h"
#include "link/SendAndWait.h"
#include "link/Tables.h"
#include "platform/io/Encoding.h"
#include "platform/io/TextFile.h"
#include "resources/celmora/LiveDataTemplates.h"
#include "state/Project.h"

namespace {

constexpr UINT kTransferTickMs = 500;
constexpr int kModeDisabled = 255; // written for every mode but MIN, MAX, MIN+MAX
constexpr int kModeMinMax = 3;
// Last valid index of kTypeNames; a new operand type has to extend both.
constexpr int kLastType = 11;
constexpr int kUnlimited = 255; // a start or end byte of 255 shows as 255
constexpr const char* kReportFile = "LIMITES.TXT";
constexpr const char* kRestoreTag = "Datoword(2864)";

// Indexed by the shown mode 0 to 3, so the order of the names is tied to the record format.
const char* const kModeNames[4] = {"DISABL.", "MINIM. ", "MAXIM. ", "Min/Max"};
const char* const kTypeNames[12] = {"xxxxxx", "___AI", "___BI",  "___AO",  "___BO", "__ADF",
                                    "__ADI",  "__ADB", "RES_BT", "RES_FL", "TIMER", "REMOT."};

// The Texts6 tables hold Spanish, English, French, German, Italian and Dutch, in that order.
const Texts6 kTitle = {
    W("Límites mínimos y máximos de datos del sistema"),
    "Minumum and maximum limits for system data",
    W("Limites minimales et maximales des données du système"),
    "Minimal- und Maximalgrenzen der Systemdaten",
    "Limiti minimi e massimi dei dati di sistema",
    "Minimum- en maximumgrenzen voor systeemgegevens",
};
const Texts6 kLimitsCaption = {W("Límites"), "Limits", "Limites", "Grenzen", "Limiti", "Grenzen"};
const Texts6 kOperand = {"Operando", "Operand", "Opérande", "Operand", "Operando", "Operand"};
const Texts6 kStart = {"Inicio", "Start", W("Début"), "Anfang", "Inizio", "Begin"};
const Texts6 kEnd = {"Fin", "End", "Fin", "Ende", "Fine", "Einde"};
const Texts6 kMinimum = {W("Mínimo"), "Minimum", "Minimum", "Minimum", "Minimo", "Minimum"};
const Texts6 kMaximum = {W("Máximo"), "Maximum", "Maximum", "Maximum", "Massimo", "Maximum"};
const Texts6 kReport = {"Generar reporte",   "Generate report", W("Générer le rapport"),
                        "Bericht erstellen", "Genera rapporto", "Rapport maken"};
const Texts6 kDefaults = {
    "Inicializar con valores por defecto",        "Initialize with default values",
    W("Initialiser avec les valeurs par défaut"), "Mit Standardwerten initialisieren",
    "Inizializza con i valori predefiniti",       "Initialiseren met standaardwaarden",
};
const Texts6 kValidRegions = {
    W("Las regiones válidas para limitar valores son:\n\nNULL (deshabilitado)\nADF (eeprom 32 bits)\nADI "
      "(eeprom 16 "
      "bits)\nADB (eeprom 8 bits)\nRES_FLT\nRMT"),
    "Valid regions to limit values are:\n\nNULL (disabled)\nADF (eeprom 32 bits)\nADI (eeprom 16 bits)\nADB "
    "(eeprom "
    "8 bits)\nRES_FLT\nRMT",
    W("Les régions valides pour limiter les valeurs sont :\n\nNULL (désactivé)\nADF (eeprom 32 bits)\nADI "
      "(eeprom 16 "
      "bits)\nADB (eeprom 8 bits)\nRES_FLT\nRMT"),
    W("Gültige Bereiche für Wertgrenzen sind:\n\nNULL (deaktiviert)\nADF (eeprom 32 bits)\nADI (eeprom 16 "
      "bits)\nADB (eeprom 8 bits)\nRES_FLT\nRMT"),
    "Le regioni valide per limitare i valori sono:\n\nNULL (disabilitato)\nADF (eeprom 32 bits)\nADI (eeprom "
    "16 "
    "bits)\nADB (eeprom 8 bits)\nRES_FLT\nRMT",
    "Geldige gebieden om waarden te begrenzen zijn:\n\nNULL (uitgeschakeld)\nADF (eeprom 32 bits)\nADI "
    "(eeprom 16 "
    "bits)\nADB (eeprom 8 bits)\nRES_FLT\nRMT",
};
const Texts6 kDefaultsQuestion = {
    W("Los límites se pondrán a los valores por defecto. ¿Desea continuar?"),
    "Limits will be set to default values. Do you want to continue?",
    W("Les limites seront remises aux valeurs par défaut. Voulez-vous continuer ?"),
    W("Die Grenzen werden auf die Standardwerte gesetzt. Möchten Sie fortfahren?"),
    "I limiti saranno impostati ai valori predefiniti. Continuare?",
    "De grenzen worden op de standaardwaarden gezet. Wilt u doorgaan?",
};
const Texts6 kReportTitle = {
    W("  Límites MIN / MAX                      "), "  MIN / MAX Limits                       ",
    "  Limites MIN / MAX                      ",    "  MIN / MAX Grenzwerte                   ",
    "  Limiti MIN / MAX                       ",    "  MIN / MAX limieten                     ",
};
// The columns follow LimitReportLine: TYPE stands over the mode name and REGION over the operand
// name.
const Texts6 kReportColumns = {
    "[LIMITE #]\tTIPO \t\tREGION \tDesde \tHasta \tVal.Min. \tVal.Max.",
    "[LIMIT  #]\tTYPE \t\tREGION \tFrom  \tTo    \tVal.Min. \tVal.Max.",
    W("[LIMITE #]\tTYPE \t\tREGION \tDe    \tÀ     \tVal.Min. \tVal.Max."),
    "[GRENZE #]\tTYP  \t\tBEREICH\tVon   \tBis   \tMin.Wert \tMax.Wert",
    "[LIMITE #]\tTIPO \t\tREGIONE\tDa    \tA     \tVal.Min. \tVal.Max.",
    "[LIMIET #]\tTYPE \t\tGEBIED \tVan   \tTot   \tMin.Waarde\tMax.Waarde",
};

// A byte beyond the last index falls back to entry 0, so a mode byte of 255 shows as mode 0.
int ShownIndex(int byte, int last) {
    return byte > last ? 0 : byte;
}

// Bounds are stored from 0 and shown from 1: byte 0 shows as 1, and both 254 and 255 show as 255.
int ShownBound(int byte) {
    return byte == kUnlimited ? kUnlimited : byte + 1;
}

} // namespace

// --- record format ---

std::optional<LimitBytes> LimitBytesOfReply(const std::string& reply) {
    // The length is checked before any byte is converted, so a short reply gives no record instead
    // of a partly filled one.
    if (!ReplyHasBytes(reply, 12)) return std::nullopt;
    LimitBytes bytes{};
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<std::uint8_t>(HexToByte(ReplyByteOffset(static_cast<int>(i)), reply));
    return bytes;
}

// Byte layout: mode, operand type, start, end, then minimum at 4 and maximum at 8, each a 32-bit
// float with its high byte first. The bytes 41 20 00 00, for example, join to 0x41200000, which is
// 10.0.
LimitRecord LimitOfBytes(const LimitBytes& b) {
    auto floatAt = [&b](std::size_t at) {
        return std::bit_cast<float>(std::uint32_t{b[at]} << 24 | std::uint32_t{b[at + 1]} << 16 |
                                    std::uint32_t{b[at + 2]} << 8 | std::uint32_t{b[at + 3]});
    };
    LimitRecord r;
    r.mode = ShownIndex(b[0], 3);
    // A type the combo box does not list would leave it without a selection.
    r.type = ShownIndex(b[1], kLastType);
    r.start = ShownBound(b[2]);
    r.end = ShownBound(b[3]);
    r.minimum = floatAt(4);
    r.maximum = floatAt(8);
    return r;
}

// Passes an unusable reply on as an empty result, so a caller can tell it from a record whose
// values are all zero.
std::optional<LimitRecord> DecodeLimitReply(const std::string& reply) {
    const std::optional<LimitBytes> bytes = LimitBytesOfReply(reply);
    if (!bytes) return std::nullopt;
    return LimitOfBytes(*bytes);
}

// Reverse of LimitOfBytes. Start and end must already lie in 1..255: 1 is stored as 0 and 255 as
// 254, while a 0 would wrap round to 255. Mode 0 is stored as 255, which LimitOfBytes shows as 0
// again.
LimitBytes LimitRecordBytes(const LimitRecord& record) {
    LimitBytes b = {
        static_cast<std::uint8_t>(record.mode >= 1 && record.mode <= 3 ? record.mode : kModeDisabled),
        static_cast<std::uint8_t>(record.type),
        static_cast<std::uint8_t>(record.start - 1),
        static_cast<std::uint8_t>(record.end - 1),
    };
    // k picks the float and i its byte, high byte first: a minimum of 1.0 is 0x3F800000 and fills
    // b[4] to b[7] with 3F 80 00 00.
    for (std::size_t k = 0; k < 2; ++k) {
        const auto bits = std::bit_cast<std::uint32_t>(k == 0 ? record.minimum : record.maximum);
        for (std::size_t i = 0; i < 4; ++i)
            b[4 + 4 * k + i] = static_cast<std::uint8_t>(bits >> (24 - 8 * i));
    }
    return b;
}

// The record number counts from 1 as in the dialog, the table index from 0.
std::string LimitWriteFrame(int number, const LimitRecord& record) {
    return TableWriteFrame(kTableRam, kRamLimits2, number - 1, LimitRecordBytes(record));
}

// Puts the bounds in ascending order. Start 20 with end 5 becomes 5 to 20, but an end of 1 is not
// taken over as the start: start 20 with end 1 becomes 20 to 20. The two limits are exchanged in
// mode 3 alone; in the other modes they stay as typed.
void OrderLimitRecord(LimitRecord& r) {
    if (r.end < r.start) {
        const int oldEnd = r.end;
        r.end = r.start;
        if (oldEnd != 1) r.start = oldEnd;
    }
    if (r.mode == kModeMinMax && r.maximum < r.minimum) std::swap(r.minimum, r.maximum);
}

bool IsLimitRegion(int type) {
    return type == kObjNone || type == kObjADF || type == kObjADI || type == kObjADB || type == kObjResFlt ||
           type == kObjRemote;
}

namespace {

std::string LimitName(int index) {
    return Format("LIMITE %d", index + 1);
}

// The span must hold at least twelve bytes, since copy_n does not check its length.
LimitBytes LimitBytesOf(std::span<const std::uint8_t> record) {
    LimitBytes bytes{};
    std::copy_n(record.begin(), bytes.size(), bytes.begin());
    return bytes;
}

// End is written before start. LimitRecordOfLines reads the lines by position, so both functions
// must change together.
std::vector<std::string> LimitRecordLines(int index, std::span<const std::uint8_t> record) {
    const LimitRecord r = LimitOfBytes(LimitBytesOf(record));
    return {Format("[LIMITE %d]", index + 1),
            Format("%d", r.mode),
            Format("%d", r.type),
            Format("%d", r.end),
            Format("%d", r.start),
            FloatLine(r.minimum),
            FloatLine(r.maximum)};
}

// Ends in one of three ways: a fault text for the first field that is unreadable or out of range,
// a passedOver note for a bound outside 1..255, or the twelve bytes to write. The heading in
// lines[0] is not looked at here.
RecordFromLines LimitRecordOfLines(int index, std::span<const std::string> lines) {
    RecordFromLines record;
    // Each scan result may be empty. The checks below test that before looking at a value, and the
    // values are used further down only once no fault was found.
    const auto mode = ScanInteger(lines[1]);
    const auto type = ScanInteger(lines[2]);
    const auto end = ScanInteger(lines[3]);
    const auto start = ScanInteger(lines[4]);
    const auto minimum = ScanFloat(lines[5]);
    const auto maximum = ScanFloat(lines[6]);
    if (!mode || *mode < 0 || *mode > kModeMinMax)
        record.fault = "its mode is no number in 0..3";
    else if (!type || *type < 0 || *type > kLastType)
        record.fault = "its operand type is no number in 0..11";
    else if (!end || !start)
        record.fault = "its end or start is no number";
    else if (!minimum || !maximum)
        record.fault = "its minimum or maximum is no number";
    if (!record.fault.empty()) return record;
    // The fields refuse a start or end outside 1..255: that record is not written.
    if (*start < 1 || *start > kUnlimited || *end < 1 || *end > kUnlimited) {
        record.passedOver = Format("%s (start %ld, end %ld)", LimitName(index).c_str(), *start, *end);
        return record;
    }
    // The range checks above make the narrowing to int and the later step to bytes lossless for
    // mode, type, start and end. A mode of 0 in the file becomes the byte 255.
    const LimitBytes bytes =
        LimitRecordBytes({static_cast<int>(*mode), static_cast<int>(*type), static_cast<int>(*start),
                          static_cast<int>(*end), *minimum, *maximum});
    record.bytes.assign(bytes.begin(), bytes.end());
    return record;
}

// Works on the raw mode byte, so 0 and 255 both count as unused, as does any other value outside
// 1..3.
bool LimitRecordUnused(int, std::span<const std::uint8_t> record) {
    return record[0] < 1 || record[0] > kModeMinMax;
}

} // namespace

// Ties the text form of a record to the section save and restore of the base class. The dialog
// hands over and receives raw bytes, and the functions listed here turn them into lines and back.
const SectionCodec kLimitCodec = {
    "LIMITES.INI",    "[LIMITES MINIMO/MAXIMO]", kLimitRecords,     7, true, LimitName,
    LimitRecordLines, LimitRecordOfLines,        LimitRecordUnused,
};

// Mode and type pass through ShownIndex so that a value above the end of a name table picks its
// entry 0 rather than reading past it.
std::string LimitReportLine(int number, const LimitRecord& r) {
    return Format("[LIMIT  %d]\t%s \t%s \t%d \t%d \t%5.3f \t\t%5.3f\n", number,
                  kModeNames[ShownIndex(r.mode, 3)], kTypeNames[ShownIndex(r.type, kLastType)], r.start,
                  r.end, static_cast<double>(r.minimum), static_cast<double>(r.maximum));
}

// --- the dialog ---

CLimites::CLimites() : CDeviceDialog(IDD_LIMITES, kLimitCodec) {
    MapStandardButtons();
    ON_BN_CLICKED(IDC_VIEW_PREVIOUS, &CLimites::OnPreviousRecord);
    ON_BN_CLICKED(IDC_VIEW_NEXT, &CLimites::OnNextRecord);
    ON_CBN_SELCHANGE(IDC_LIMIT_OPERAND, &CLimites::CheckLimitRegion);
    ON_BN_CLICKED(IDC_LIMIT_REPORT, &CLimites::GenerateLimitsReport);
    ON_BN_CLICKED(IDC_LIMIT_DEFAULTS, &CLimites::InitializeLimitDefaults);
}

// Each range check directly follows the exchange of its own field, as MFC requires. When a field
// is refused, UpdateData(TRUE) returns false and the fields listed after it keep their former
// values.
void CLimites::DoDataExchange(CDataExchange* pDX) {
    CDeviceDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_VIEW_PROGRESS, m_progress);
    DDX_Text(pDX, IDC_LIMIT_RECORD, m_record);
    DDV_MinMaxInt(pDX, m_record, 1, kLimitRecords);
    DDX_CBIndex(pDX, IDC_LIMIT_MODE, m_mode);
    DDX_CBIndex(pDX, IDC_LIMIT_OPERAND, m_type);
    DDX_Text(pDX, IDC_LIMIT_START, m_start);
    DDV_MinMaxInt(pDX, m_start, 1, 255);
    DDX_Text(pDX, IDC_LIMIT_END, m_end);
    DDV_MinMaxInt(pDX, m_end, 1, 255);
    DDX_Text(pDX, IDC_LIMIT_MINIMUM, m_minimum);
    DDX_Text(pDX, IDC_LIMIT_MAXIMUM, m_maximum);
}

BOOL CLimites::OnInitDialog() {
    auto fill = [this](int id, const std::vector<std::string>& items) {
        if (auto* combo = dynamic_cast<CComboBox*>(GetDlgItem(id)))
            for (const std::string& item : items)
                combo->AddString(item);
    };
    // The lists are filled before the base class starts up, so that an index put into a combo box
    // from then on finds its item.
    fill(IDC_LIMIT_MODE, LimitModeItems());
    fill(IDC_LIMIT_OPERAND, LimitOperandItems());
    CDeviceDialog::OnInitDialog();
    OpenForCommandLine("min/max limits", 85);
    SetCaptions(kTitle, {{IDC_LIMIT_MODE_LABEL, &kLimitsCaption},
                         {IDC_LIMIT_OPERAND_LABEL, &kOperand},
                         {IDC_LIMIT_START_LABEL, &kStart},
                         {IDC_LIMIT_END_LABEL, &kEnd},
                         {IDC_LIMIT_MINIMUM_LABEL, &kMinimum},
                         {IDC_LIMIT_MAXIMUM_LABEL, &kMaximum},
                         {IDC_LIMIT_REPORT, &kReport},
                         {IDC_LIMIT_DEFAULTS, &kDefaults}});
    SetStandardCaptions();
    m_record = 1;
    m_progress.SetRange32(1, kLimitRecords);
    // Record 1 must be in the control before ReadFromDevice, which takes the record number back
    // from there.
    UpdateData(FALSE);
    ReadFromDevice();
    // Started last, so no tick is due before the first record has been read.
    StartTimer(kTransferTickMs);
    return TRUE;
}

void CLimites::OnTimer(UINT_PTR idEvent) {
    // The timer serves only the project transfer.
    if (idEvent == 1 && TakeTransferTick()) RunProjectTransfer();
}

// The report does not reuse what the save read: it asks the controller for all records again.
void CLimites::TransferSave() {
    SaveToDisk();
    if (g_createDocumentation) GenerateLimitsReport();
}

LimitRecord CLimites::Fields() const {
    return {m_mode, m_type, m_start, m_end, m_minimum, m_maximum};
}

void CLimites::SetFields(const LimitRecord& r) {
    m_mode = r.mode;
    m_type = r.type;
    m_start = r.start;
    m_end = r.end;
    m_minimum = r.minimum;
    m_maximum = r.maximum;
}

// Fills the fields but not the controls, so the caller follows with UpdateData(FALSE). After a
// failure the fields and m_lastBytes still hold the previous record, which is why the result has
// to be checked before they are used.
bool CLimites::ReadLimitRecord() {
    if (m_record < 1 || m_record > kLimitRecords) {
        m_progress.SetPos(0);
        return false;
    }
    m_progress.SetPos(m_record);
    std::string reply;
    if (SendAndWait(TableReadFrame(kTableRam, kRamLimits2, m_record - 1), reply) != 0) return false;
    const std::optional<LimitBytes> bytes = LimitBytesOfReply(reply);
    if (!bytes) return false;
    m_lastBytes = *bytes;
    SetFields(LimitOfBytes(*bytes));
    return true;
}

// Takes the record number and the values from the controls, so a caller that changed the fields
// must show them with UpdateData(FALSE) first or its changes are overwritten. It does not put
// start and end in order; WriteToDevice does that beforehand.
bool CLimites::WriteLimitRecord() {
    if (!UpdateData(TRUE)) {
        NoteProblem(Format("limit record %d not written: the fields refused it", m_record));
        return false;
    }
    return WriteLimitBytes(LimitRecordBytes(Fields()));
}

// Sends the bytes unchanged to record m_record, without going through the controls.
bool CLimites::WriteLimitBytes(const LimitBytes& bytes) {
    if (m_record < 1 || m_record > kLimitRecords) {
        m_progress.SetPos(0);
        return false;
    }
    m_progress.SetPos(m_record);
    std::string reply;
    if (SendAndWait(TableWriteFrame(kTableRam, kRamLimits2, m_record - 1, bytes), reply) == 0) return true;
    // Not reported here (the link has); a project restore records it.
    NoteProblem(Format("limit record %d not written", m_record));
    return false;
}

void CLimites::ReadFromDevice() {
    // Cleared first, so a refused field does not leave the success of an earlier read standing.
    m_lastReadOk = false;
    if (!UpdateData(TRUE)) return;
    m_lastReadOk = ReadLimitRecord();
    UpdateData(FALSE);
}

// The fields are not taken back first: the record read replaces whatever they
// show, and a text they refuse would leave every record after it unread.
void CLimites::ShowRecord(int number) {
    m_record = number;
    // Shows the new number while the read waits for its reply; the second exchange then brings in
    // the values read.
    UpdateData(FALSE);
    m_lastReadOk = ReadLimitRecord();
    UpdateData(FALSE);
}

// Starts from the number in the control, which may have been typed. At record 1 the clamp reads
// record 1 again. Edits not yet written are replaced by the record shown.
void CLimites::OnPreviousRecord() {
    if (!UpdateData(TRUE)) return;
    ShowRecord(std::max(m_record - 1, 1));
}

void CLimites::OnNextRecord() {
    if (!UpdateData(TRUE)) return;
    ShowRecord(std::min(m_record + 1, kLimitRecords));
}

void CLimites::WriteToDevice() {
    if (!UpdateData(TRUE)) return;
    LimitRecord record = Fields();
    OrderLimitRecord(record);
    SetFields(record);
    // WriteLimitRecord takes the controls back into the fields, so the ordered values have to be
    // on screen before it runs.
    UpdateData(FALSE);
    WriteLimitRecord();
    // Reads the record back, so the dialog shows what the controller now holds even when the write
    // failed.
    ReadFromDevice();
}

// Informs only: the chosen operand stays selected and can still be written.
void CLimites::CheckLimitRegion() {
    if (!UpdateData(TRUE)) return;
    if (!IsLimitRegion(m_type)) Tell(Tr6(kValidRegions));
}

void CLimites::SaveToDisk() {
    // Outside a project transfer the edits on screen go to the controller first, because the save
    // reads each record from there and ShowRecord would replace them.
    if (!InProjectTransfer()) WriteLimitRecord();
    bool read = false;
    {
        // The port is held for this block alone and is given back before record 1 is shown again.
        OperationPort port(*this);
        if (!port) return;
        RunSectionSave(
            [this, &read](int i) -> std::optional<SectionBytes> {
                // Stays false when no record was asked for; the dialog then keeps the record it
                // was showing.
                read = true;
                ShowRecord(i + 1);
                if (!m_lastReadOk) return std::nullopt;
                return SectionBytes(m_lastBytes.begin(), m_lastBytes.end());
            },
            &m_progress);
    }
    // The dialog may have ended during the save, and its controls must not be touched after that.
    if (read && !IsEnded()) ShowRecord(1);
}

void CLimites::RestoreFromDisk() {
    bool taken = false;
    {
        OperationPort port(*this);
        if (!port) return;
        taken = RunSectionRestore(
            kRestoreTag,
            [this](int i, const SectionBytes& bytes) {
                // The section counts records from 0, the dialog from 1.
                m_record = i + 1;
                // The record as the file gives it, not as the fields show it: a
                // float field keeps six digits of a limit.
                m_lastBytes = LimitBytesOf(bytes);
                SetFields(LimitOfBytes(m_lastBytes));
                UpdateData(FALSE);
                WriteLimitBytes(m_lastBytes);
            },
            &m_progress);
    }
    if (taken && !IsEnded()) ShowRecord(1);
}

void CLimites::GenerateLimitsReport() {
    ReportWriter report = ReportWriter::InProject(kReportFile);
    if (report.Open()) {
        LongOperation work(*this, &m_progress);
        report.Banner({Tr6(kReportTitle)});
        report.Row("");
        report.Row(Tr6(kReportColumns));
        // The loop stops as soon as the dialog has ended, which can happen while messages are
        // pumped. A record that fails to read gets its own line, so the numbering in the report
        // has no gaps.
        for (int n = 1; n <= kLimitRecords && !IsEnded(); ++n) {
            ShowRecord(n);
            work.Position(n);
            work.Pump();
            if (m_lastReadOk)
                report.Row(LimitReportLine(n, Fields()));
            else
                report.NotRead(Format("[LIMIT  %d]", n));
        }
        report.Close();
    }
    // Reached also when the report could not be opened; after a normal run the file is already
    // closed here.
    report.Show();
    if (IsEnded()) return;
    m_progress.SetPos(0);
    ShowRecord(1);
}

void CLimites::InitializeLimitDefaults() {
    if (!AskYesNo(Tr6(kDefaultsQuestion))) return;
    // Mode 0, operand 0, bounds 1 to 1 and both limits 0 are stored as the byte 255 followed by
    // eleven zero bytes.
    SetFields(LimitRecord{0, 0, 1, 1, 0, 0});
    {
        LongOperation work(*this, &m_progress);
        for (int n = 1; n <= kLimitRecords && !IsEnded(); ++n) {
            m_record = n;
            // WriteLimitRecord reads the record number from the control too; without this exchange
            // it would write the previous record again. The default values survive each round
            // because they are shown and taken back unchanged.
            UpdateData(FALSE);
            // A failed write is noted and the loop goes on with the next record.
            WriteLimitRecord();
            work.Pump();
        }
    }
    if (!IsEnded()) ShowRecord(1);
}
