/*
 * Shows and edits the customized LCD screen: one header label and four registers. The free
 * functions convert the same five values between stored bytes, shown numbers and text lines, and
 * the codec strings them together for the section file. In the dialog a read fills the fields and
 * the preview, a write sends the fields and then reads everything back, and a restore from disk
 * fills the fields without sending them. A project transfer runs inside OnInitDialog, after the
 * first read, because its save uses the bytes that read left behind. m_lastReadOk and
 * m_lastRestoreOk carry the outcome from one step to the next.
 */
#include "schedules/LCDpersonalizado.h"

#include <algorithm>

#include "device/DeviceTexts.h"
#include "link/SendAndWait.h"
#include "link/Status.h"
#include "link/Tables.h"
#include "platform/io/Console.h"
#include "platform/io/Encoding.h"
#include "platform/io/TextFile.h"
#include "resources/celmora/LabelTemplates.h"
#include "schedules/Label.h"
#include "schedules/LabelRecord.h"
#include "schedules/LabelTexts.h"
#include "state/Identity.h"
#include "state/Project.h"
#include "state/RunMode.h"

namespace {

// OnInitDialog repeats this number as text in its problem note, so the two have to change
// together.
constexpr float kLcdFirmware = 2.49f;
constexpr int kUnusedRegister = 255;
// Only this many leading characters of a value line are parsed; anything behind them is ignored.
constexpr std::size_t kValueLineChars = 19;
constexpr const char* kHeaderLine = "[INICIO LCD_Personalizado] ";
constexpr const char* kRestoreTag = "LCDpersonalizado";
constexpr const char* kEndLine = "[FIN] ";

// English in every language.
const Texts6 kReadFileError = {
    "Error reading LCD_PERSONALIZADO.INI", "Error reading LCD_PERSONALIZADO.INI",
    "Error reading LCD_PERSONALIZADO.INI", "Error reading LCD_PERSONALIZADO.INI",
    "Error reading LCD_PERSONALIZADO.INI", "Error reading LCD_PERSONALIZADO.INI",
};
constexpr const char* kSaveOk = "Save OK.";

const Texts6 kTitle = {
    "Crear pantalla LCD personalizada",   "Create user customized LCD screen",
    W("Créer un écran LCD personnalisé"), "Benutzerdefinierten LCD-Bildschirm erstellen",
    "Crea schermata LCD personalizzata",  "Aangepast LCD-scherm maken",
};
const Texts6 kHeaderCaption = {
    W("Texto fijo de cabecera en la línea superior del LCD"),
    "Static text header to add on the top LCD line",
    W("Texte d'en-tête fixe sur la ligne supérieure du LCD"),
    "Fester Kopftext in der oberen LCD-Zeile",
    "Testo fisso di intestazione sulla riga superiore del LCD",
    "Vaste koptekst op de bovenste LCD-regel",
};
const Texts6 kResFltCaption = {
    "Registros RES_FLT 1.254 (255=Deshabilitado)", "RES_FLT-registers 1.254 (255=Disabled)",
    W("Registres RES_FLT 1.254 (255=Désactivé)"),  "RES_FLT-Register 1.254 (255=Deaktiviert)",
    "Registri RES_FLT 1.254 (255=Disabilitato)",   "RES_FLT-registers 1.254 (255=Uitgeschakeld)",
};
const Texts6 kPreviewCaption = {
    "Vista actual del LCD", "Current LCD view as set", "Vue actuelle du LCD",
    "Aktuelle LCD-Ansicht", "Vista attuale del LCD",   "Huidige LCD-weergave",
};
const Texts6 kLabelCaption = {
    "Etiqueta de cabecera del LCD (1..200)",      "Label selected as LCD header (1..200)",
    W("Étiquette d'en-tête du LCD (1..200)"),     "Etikett als LCD-Kopfzeile (1..200)",
    "Etichetta di intestazione del LCD (1..200)", "Label als LCD-koptekst (1..200)",
};
const Texts6 kPowerOnCaption = {
    "Mostrar esta pantalla por defecto al encender",
    "Enable this customized screen as the default at power on",
    W("Afficher cet écran par défaut à la mise sous tension"),
    W("Diesen Bildschirm beim Einschalten standardmäßig anzeigen"),
    "Mostra questa schermata come predefinita all'accensione",
    "Dit scherm standaard tonen bij inschakelen",
};
const Texts6 kModifyLabels = {
    "Modificar etiquetas existentes", "Modify existing labels",       W("Modifier les étiquettes existantes"),
    W("Vorhandene Etiketten ändern"), "Modifica etichette esistenti", "Bestaande labels wijzigen",
};

} // namespace

// --- the screen's values ---

LcdScreen LcdScreenFromBytes(const std::array<int, 5>& bytes) {
    LcdScreen screen;
    // A stored 0 is label 1 and 199 is label 200. A stored 255 would come to 256, so the cap
    // brings it down to 200, which the field's range check accepts.
    screen.headerLabel = std::min(bytes[0] + 1, kLabelCount);
    for (std::size_t i = 0; i < kLcdRegisters; ++i) {
        const int byte = bytes[i + 1];
        // A stored 0 shows as 1 and 253 as 254. Both 254 and 255 show as 255, since a plain + 1
        // would turn 255 into 256, outside the field's range.
        screen.resFlt[i] = byte >= kUnusedRegister - 1 ? kUnusedRegister : byte + 1;
    }
    return screen;
}

// Expects values already within the field ranges, because a shown 0 would become -1 here. Label
// 200 gives 199 and a register of 255 gives 254, so a stored 255 does not survive a trip through
// the screen values.
std::array<int, 5> LcdScreenBytes(const LcdScreen& screen) {
    std::array<int, 5> bytes{screen.headerLabel - 1};
    for (std::size_t i = 0; i < kLcdRegisters; ++i)
        bytes[i + 1] = screen.resFlt[i] - 1;
    return bytes;
}

std::string LcdPreviewText(const std::optional<std::string>& nameBytes, const LcdScreen& s) {
    // A missing name becomes an empty string while the line break stays in the format, so the
    // registers keep their place on the second line. Registers 1, 2, 30 and 255 read "001 002 030
    // 255".
    const std::string name = nameBytes ? PreviewLabelName(*nameBytes) : std::string();
    return Format("%s\n%03d %03d %03d %03d", name.c_str(), s.resFlt[0], s.resFlt[1], s.resFlt[2],
                  s.resFlt[3]);
}

// The label comes first and the registers follow in order. LcdScreenFromLines relies on that
// position alone, since the lines carry no names.
std::vector<std::string> LcdSectionLines(const LcdScreen& screen) {
    std::vector<std::string> lines = {Format("%d", screen.headerLabel)};
    for (int r : screen.resFlt)
        lines.push_back(Format("%d", r));
    return lines;
}

std::optional<LcdScreen> LcdScreenFromLines(const std::vector<std::string>& lines) {
    // Needs exactly five lines, one label and four registers. With that settled, the indexes into
    // values below stay within the array.
    if (lines.size() != 1 + kLcdRegisters) return std::nullopt;
    std::array<long, 1 + kLcdRegisters> values{};
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::optional<long> value = ScanInteger(std::string_view(lines[i]).substr(0, kValueLineChars));
        if (!value) return std::nullopt;
        values[i] = *value;
    }
    // What the dialog's fields would refuse is no screen to write.
    if (values[0] < 1 || values[0] > kLabelCount) return std::nullopt;
    LcdScreen screen{static_cast<int>(values[0]), {}};
    for (std::size_t i = 0; i < kLcdRegisters; ++i) {
        if (values[i + 1] < 1 || values[i + 1] > kUnusedRegister) return std::nullopt;
        screen.resFlt[i] = static_cast<int>(values[i + 1]);
    }
    return screen;
}

// Each value has to be 0..255 already; the cast keeps the low eight bits, so 256 would silently
// become 0.
SectionBytes ScreenRecord(const std::array<int, 5>& bytes) {
    SectionBytes record;
    for (int b : bytes)
        record.push_back(static_cast<std::uint8_t>(b));
    return record;
}

// A record shorter than five bytes leaves the remaining places 0, and a longer one is cut after
// the fifth, so callers need not check the size.
std::array<int, 5> ScreenBytesOf(std::span<const std::uint8_t> record) {
    std::array<int, 5> bytes{};
    std::copy_n(record.begin(), std::min<std::size_t>(record.size(), bytes.size()), bytes.begin());
    return bytes;
}

namespace {

// Goes through the shown values instead of printing raw bytes plus one, so the file holds numbers
// that LcdScreenFromLines accepts. A stored register of 255 is written as "255", not "256". The
// record index is ignored because there is just one record.
std::vector<std::string> LcdLines(int, std::span<const std::uint8_t> record) {
    return LcdSectionLines(LcdScreenFromBytes(ScreenBytesOf(record)));
}

// Sets either a fault text or the bytes, never both. One bad value rejects the whole record, so a
// half-read screen does not reach the fields.
RecordFromLines LcdOfLines(int, std::span<const std::string> lines) {
    RecordFromLines record;
    const std::optional<LcdScreen> screen = LcdScreenFromLines({lines.begin(), lines.end()});
    if (!screen)
        record.fault = "a value is no number in its field's range (label 1..200, RES_FLT 1..255)";
    else
        record.bytes = ScreenRecord(LcdScreenBytes(*screen));
    return record;
}

// A RES_FLT byte of 254 or 255 is a place not used, a label byte above 198 the
// last label (the read shows 200 for all of them): what differs there is no change.
bool LcdUnused(int, std::span<const std::uint8_t> record) {
    const std::array<int, 5> bytes = ScreenBytesOf(record);
    return bytes[0] >= kLabelCount - 1 ||
           std::any_of(bytes.begin() + 1, bytes.end(), [](int b) { return b >= kUnusedRegister - 1; });
}

} // namespace

// linesPerRecord has to match what LcdSectionLines produces and LcdScreenFromLines demands: 1 + 4
// = 5 lines. A further value in the screen means changing all three.
const SectionCodec kLcdScreenCodec = {
    .file = kLcdSectionFile,
    .header = kHeaderLine,
    .records = 1,
    .linesPerRecord = 1 + kLcdRegisters,
    .endsEarly = false,
    .recordName = [](int) { return std::string("the LCD screen (EEPROM 9593..9597)"); },
    .toLines = LcdLines,
    .fromLines = LcdOfLines,
    .unused = LcdUnused,
    .endLine = kEndLine,
};

// --- the dialog ---

CLCDpersonalizado::CLCDpersonalizado() : CDeviceDialog(IDD_LCD_PERSONALIZADO, kLcdScreenCodec) {
    // Its restore fills the fields without a question and prints nothing.
    UseSectionFileTexts(
        {&kLabelOverwrite, &kLabelWriteDisc, nullptr, &kReadFileError, nullptr, false, false});
    MapStandardButtons(IDC_LCD_READ, IDC_LCD_SAVE_CHANGES, IDC_LCD_SAVE_TO_DISK, IDC_LCD_RESTORE_FROM_DISK);
    ON_BN_CLICKED(IDC_LCD_MODIFY_LABELS, &CLCDpersonalizado::OnModifyLabels);
}

void CLCDpersonalizado::DoDataExchange(CDataExchange* pDX) {
    CDeviceDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_LCD_HEADER_LABEL, m_headerLabel);
    DDV_MinMaxInt(pDX, m_headerLabel, 1, kLabelCount);
    for (std::size_t i = 0; i < kLcdRegisters; ++i) {
        // The register index is added to the first control's id, so the four edit fields need
        // consecutive ids in register order.
        DDX_Text(pDX, IDC_LCD_RES_FLT1 + static_cast<int>(i), m_resFlt[i]);
        DDV_MinMaxInt(pDX, m_resFlt[i], 1, kUnusedRegister);
    }
    DDX_Check(pDX, IDC_LCD_POWER_ON, m_powerOnDefault);
}

BOOL CLCDpersonalizado::OnInitDialog() {
    CDeviceDialog::OnInitDialog();
    SetCaptions(kTitle, {{IDC_LCD_HEADER_CAPTION, &kHeaderCaption},
                         {IDC_LCD_RES_FLT_CAPTION, &kResFltCaption},
                         {IDC_LCD_PREVIEW_CAPTION, &kPreviewCaption},
                         {IDC_LCD_LABEL_CAPTION, &kLabelCaption},
                         {IDC_LCD_POWER_ON, &kPowerOnCaption},
                         {IDC_LCD_MODIFY_LABELS, &kModifyLabels},
                         {IDC_LCD_READ, &kCaptionRead},
                         {IDC_LCD_SAVE_CHANGES, &kCaptionSaveChanges},
                         {IDCANCEL, &kCaptionExit},
                         {IDC_LCD_SAVE_TO_DISK, &kCaptionSaveToDisk},
                         {IDC_LCD_RESTORE_FROM_DISK, &kCaptionRestoreFromDisk}});
    if (g_commandLineMode) { // the console and the status files word it differently
        ConsoleWrite(Format("\n=>[%s] ", g_ProyectoTq8.c_str()));
        ConsoleWrite("\n=>Loading customized LCD...\n");
        ReportStatus("=>Loading personalized LCD...\n", 90);
        ShowWindow(SW_MINIMIZE);
    }
    // Older firmware stops here, before a single EEPROM read. In a project transfer the reason is
    // noted and the transfer abandoned; otherwise the dialog just closes after the message.
    if (g_firmwareVersion < kLcdFirmware) {
        Tell(Tr6(kLcdFirmwareText));
        if (InProjectTransfer()) {
            NoteProblem(Format("the controller's firmware %1.3f is older than 2.49",
                               static_cast<double>(g_firmwareVersion)));
            AbandonProjectTransfer();
        } else {
            EndDialog(IDCANCEL);
        }
        return TRUE;
    }
    // Has to come before the transfer: a project save takes its record from m_readBytes and checks
    // m_lastReadOk, and both are set by this read.
    ReadFromDevice();
    // No timer: a project transfer runs whole here.
    if (InProjectTransfer()) RunProjectTransfer();
    return TRUE;
}

LcdScreen CLCDpersonalizado::Screen() const {
    return {m_headerLabel, m_resFlt};
}

void CLCDpersonalizado::SetScreen(const LcdScreen& screen) {
    m_headerLabel = screen.headerLabel;
    m_resFlt = screen.resFlt;
}

// Called only at the end of a read, so the preview pairs the registers with the name fetched in
// that same read. Edits and values restored from disk appear in it after the next read.
void CLCDpersonalizado::ShowPreview() {
    SetDlgItemText(IDC_LCD_PREVIEW, LcdPreviewText(m_headerNameBytes, Screen()));
}

// Makes three independent reads: the power-on byte, the five screen bytes and the header label's
// record. A failure clears m_lastReadOk but does not stop the others. If the screen bytes fail,
// the label number still in the field decides which record is read.
void CLCDpersonalizado::ReadFromDevice() {
    if (!UpdateData(TRUE)) return;
    m_lastReadOk = true;
    std::string reply;
    if (SendAndWait(EepromReadFrame(kEepromUserLcd), reply) == 0 && ReplyHasBytes(reply, 1)) {
        // Only the exact power-on value ticks the box; any other byte counts as not set. An
        // unticked box is written back as 0.
        m_powerOnDefault = HexToByte(ReplyByteOffset(0), reply) == kLcdPowerOnScreen ? 1 : 0;
    } else {
        m_lastReadOk = false;
        NoteProblem("EEPROM byte 32 not read");
    }
    if (SendAndWait(EepromReadFrame(kLcdHeaderLabel), reply) == 0 && ReplyHasBytes(reply, 5)) {
        std::array<int, 5> bytes{};
        for (int i = 0; i < 5; ++i)
            bytes[static_cast<std::size_t>(i)] = HexToByte(ReplyByteOffset(i), reply);
        // The raw bytes are kept beside the screen because the conversion loses detail: a register
        // byte of 255 would come back from the fields as 254.
        m_readBytes = bytes;
        SetScreen(LcdScreenFromBytes(bytes));
    } else {
        m_lastReadOk = false;
        NoteProblem("EEPROM bytes 9593..9597 not read");
    }
    // Dropped before the label is read, so a failed read leaves a blank name in the preview and
    // not the name of an earlier label.
    m_headerNameBytes.reset();
    std::optional<LabelRecord> record;
    // Table records count from 0, so label 1 is record 0 and label 200 is record 199.
    if (SendAndWait(TableReadFrame(kTableLabels, m_headerLabel - 1, 0), reply) == 0)
        record = DecodeLabelRecord(reply);
    if (record) {
        m_headerType = record->type;
        m_headerNumber = record->number + 1;
        m_headerLastUsed = ShownLastUsedLabel(record->lastUsed);
        m_headerNameBytes = record->nameBytes;
    } else {
        m_lastReadOk = false;
        Tell(Tr6(kLabelReadError));
        NoteProblem(Format("label %d not read", m_headerLabel));
    }
    UpdateData(FALSE);
    ShowPreview();
}

void CLCDpersonalizado::WriteToDevice() {
    if (!UpdateData(TRUE)) return;
    std::string reply;
    bool written =
        SendAndWait(EepromWriteFrame(kEepromUserLcd, m_powerOnDefault ? kLcdPowerOnScreen : 0), reply) == 0;
    const std::array<int, 5> bytes = LcdScreenBytes(Screen());
    // The send stands to the left of "&& written" so that it runs for every byte. With the
    // operands swapped, one failure would short-circuit the rest and leave their bytes unsent.
    for (int i = 0; i < 5; ++i)
        written = SendAndWait(EepromWriteFrame(kLcdHeaderLabel + i, bytes[static_cast<std::size_t>(i)]),
                              reply) == 0 &&
                  written;
    if (!written) NoteProblem("not every byte of the LCD screen was written");
    if (!InProjectTransfer()) Tell(written ? std::string(kSaveOk) : Tr6(kLabelWriteDevice));
    // Reads back even after a failed write, so the fields end up showing what the controller
    // answers and not what was meant to be stored.
    ReadFromDevice();
}

void CLCDpersonalizado::SaveToDisk() {
    if (!UpdateData(TRUE)) return;
    RunSectionSave([this](int) -> std::optional<SectionBytes> {
        // A project save writes what the controller holds, from a whole read only; a
        // person's, the fields.
        if (!InProjectTransfer()) return ScreenRecord(LcdScreenBytes(Screen()));
        // The flag covers the power-on byte and the label name as well, so a failure in either
        // withholds the record even when the five screen bytes themselves arrived.
        if (!m_lastReadOk) return std::nullopt;
        return ScreenRecord(m_readBytes);
    });
}

void CLCDpersonalizado::RestoreFromDisk() {
    // Cleared first and set only inside the callback, so a refused field, or a file that yields no
    // records, leaves it false for TransferRestore.
    m_lastRestoreOk = false;
    if (!UpdateData(TRUE)) return;
    // The file fills the fields; "Save changes" writes the controller.
    RunSectionRestore(kRestoreTag, [this](const std::vector<RecordFromLines>& records) {
        SetScreen(LcdScreenFromBytes(ScreenBytesOf(records.front().bytes)));
        UpdateData(FALSE);
        m_lastRestoreOk = true;
    });
}

void CLCDpersonalizado::TransferSave() {
    SaveToDisk();
}

// Without the check, a failed restore would write the fields of the opening read back as if they
// came from the file. The file holds no power-on setting, so the write sends the box as it stands.
void CLCDpersonalizado::TransferRestore() {
    RestoreFromDisk();
    if (m_lastRestoreOk) WriteToDevice();
}

// The label editor may have renamed the header label, so everything is read again afterwards. That
// read also replaces unsaved edits in this dialog with the controller's values.
void CLCDpersonalizado::OnModifyLabels() {
    if (!UpdateData(TRUE)) return;
    CLabel labels;
    labels.DoModal();
    ReadFromDevice();
}
