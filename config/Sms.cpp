/*
 * Edits the controller's SMS slots one at a time, and saves, restores and reports them all. A slot
 * is read in several exchanges, decoded into the dialog's fields and, when every part arrived,
 * also kept as raw bytes for SMS.INI. Writing goes by blocks or by single bytes, depending on the
 * firmware version. Both directions take the slot number from the dialog's control, so code that
 * changes slot must set the control as well as the variable. The first timer tick checks the
 * controller before the first slot is read.
 */
#include "config/Sms.h"

#include "device/DeviceTexts.h"
#include "device/ReportWriter.h"
#include "device/SectionFile.h"
#include "link/SendAndWait.h"
#include "link/Status.h"
#include "link/Tables.h"
#include "platform/io/Clock.h"
#include "platform/io/Encoding.h"
#include "platform/io/Paths.h"
#include "platform/io/TextFile.h"
#include "platform/ui/MessageLoop.h"
#include "resources/celmora/SmsTemplates.h"
#include "state/Identity.h"
#include "state/Language.h"
#include "state/Project.h"

namespace {

// A slot has its four head values at bytes 0 to 3, the telephone number from 8 and the text from
// 28, out of 100. Slot 1 starts at 24008, so its text is at 24036.
constexpr int kFirstSlotByte = 24008;
constexpr int kSlotBytes = 100;
constexpr int kFieldsOffset = 8;
constexpr int kTextOffset = 28;
// Six reads of 16 bytes cover 96 bytes from offset 8; ReadSmsSlot leaves out what lies beyond the
// text.
constexpr int kFieldReads = 6;
constexpr int kReadBytes = 16;
constexpr std::size_t kPhoneFrameBytes = 10;
constexpr std::size_t kTextFrameBytes = 16;
constexpr int kCom2ProtocolByte = 11;
constexpr int kCom2OptoMaster = 5;
constexpr UINT kCheckTimer = 1;
constexpr UINT kCheckMs = 300;
constexpr int kRestorePauseMs = 50;
constexpr std::size_t kPhoneColumn = 34;
constexpr std::size_t kTextColumn = 57;
// The section line and the six values that SmsIniSlotLines returns; SmsRecordOfLines picks them by
// index 0 to 6, so all three must change together.
constexpr int kIniSlotLines = 7;
constexpr const char* kSmsIni = "SMS.INI";
constexpr const char* kSmsTxt = "SMS.TXT";
constexpr const char* kIniHeader = "[INICIO SMS] ";
const Texts6 kIniWriteErrorText = {"Error writing SMS.INI", "Error writing SMS.INI", "Error writing SMS.INI",
                                   "Error writing SMS.INI", "Error writing SMS.INI", "Error writing SMS.INI"};
const Texts6 kIniReadErrorText = {"Error reading SMS.INI", "Error reading SMS.INI", "Error reading SMS.INI",
                                  "Error reading SMS.INI", "Error reading SMS.INI", "Error reading SMS.INI"};
constexpr const char* kTxtWriteError = "Error writing SMS.TXT";
constexpr const char* kDigits = "0123456789";

const Texts6 kTimerText = {
    "Error setting TIMER. ",          "Error setting timer.",
    "Erreur de configuration du minuteur.", "Fehler beim Setzen des Timers.",
    "Errore nell'impostare il timer.", "Fout bij het instellen van de timer.",
};
const Texts6 kNotSmsController = {
    "El control instalado no es un TQ8SMS.",    "The installed control is not an TQSMS.",
    W("Le contrôleur installé n'est pas un TQSMS."), "Die installierte Steuerung ist kein TQSMS.",
    "Il controllo installato non è un TQSMS.",  "De geïnstalleerde regelaar is geen TQSMS.",
};
const Texts6 kEepromReadError = {
    "Error al leer los datos de la EEPROM del sistema.", "Error reading system EEPROM data.",
    W("Erreur de lecture des données EEPROM du système."), "Fehler beim Lesen der System-EEPROM-Daten.",
    "Errore nella lettura dei dati EEPROM di sistema.",    "Fout bij het lezen van de systeem-EEPROM-gegevens.",
};
const Texts6 kCom2Warning = {
    W("ATENCIÓN: \n\nEl protocolo del COM2 para que el TQSMS funcione correctamente debe estar configurado como "
      "maestro Opto22 / N2-Bus. \n\nDebe cambiarlo para enviar mensajes SMS."),
    "ATTENTION: \n\nThe COM2 protocol for the TQSMS to operate correctly must be set as an Opto22 / N2-Bus "
    "master. \n\nYou need to change it to send SMS messages.",
    W("ATTENTION : \n\nLe protocole du COM2 doit être configuré en maître Opto22 / N2-Bus pour que le TQSMS "
      "fonctionne correctement. \n\nVous devez le modifier pour envoyer des messages SMS."),
    W("ACHTUNG: \n\nDas COM2-Protokoll muss für den korrekten Betrieb des TQSMS als Opto22 / N2-Bus-Master "
      "eingestellt sein. \n\nSie müssen es ändern, um SMS-Nachrichten zu senden."),
    W("ATTENZIONE: \n\nIl protocollo della COM2 deve essere impostato come master Opto22 / N2-Bus perché il "
      "TQSMS funzioni correttamente. \n\nÈ necessario cambiarlo per inviare messaggi SMS."),
    "LET OP: \n\nHet COM2-protocol moet als Opto22 / N2-Bus-master ingesteld zijn om de TQSMS correct te laten "
    "werken. \n\nU moet het wijzigen om SMS-berichten te versturen.",
};
const Texts6 kOverwriteFile = {
    W("¿Sobrescribir el archivo existente?\n\n%s"), "Overwrite existing file?\n\n%s",
    W("Écraser le fichier existant ?\n\n%s"),       W("Vorhandene Datei überschreiben?\n\n%s"),
    "Sovrascrivere il file esistente?\n\n%s",       "Bestaand bestand overschrijven?\n\n%s",
};
const Texts6 kRestoreQuestion = {
    W("¿Está seguro de que desea sobrescribir los mensajes del TQSMS con los del archivo?\n\n%s"),
    "Are you sure you want to overwrite the messages on the TQSMS with those in the file?\n\n%s",
    W("Êtes-vous sûr de vouloir écraser les messages du TQSMS par ceux du fichier ?\n\n%s"),
    W("Sollen die Nachrichten im TQSMS wirklich durch die der Datei ersetzt werden?\n\n%s"),
    "Sei sicuro di voler sovrascrivere i messaggi del TQSMS con quelli del file?\n\n%s",
    "Weet u zeker dat u de berichten in de TQSMS wilt overschrijven met die uit het bestand?\n\n%s",
};

std::uint8_t Low(int value) {
    return static_cast<std::uint8_t>(value);
}

} // namespace

int SmsSlotBase(int slot) {
    return kFirstSlotByte + kSlotBytes * (slot - 1);
}

// Lays a value out at full field length: the value, a zero, then digits that follow the position
// in the field. "555" in ten bytes gives 5 5 5 0 4 5 6 7 8 9, the 0 being a zero byte. A value
// that fills the field gets no zero, and a longer one is cut.
std::vector<std::uint8_t> SmsPatternField(const std::string& value, std::size_t size) {
    std::vector<std::uint8_t> field(size);
    for (std::size_t i = 0; i < size; ++i)
        field[i] = static_cast<std::uint8_t>(kDigits[i % 10]);
    const std::size_t length = std::min(value.size(), size);
    std::copy_n(value.begin(), length, field.begin());
    if (length < size) field[length] = 0;
    return field;
}

std::string SmsFieldText(const std::vector<std::uint8_t>& bytes) {
    std::string text;
    for (std::uint8_t byte : bytes) {
        // 0xFF ends the text too, so a field filled with 0xFF reads as empty.
        if (byte == 0 || byte == 0xFF) break;
        text += static_cast<char>(byte);
    }
    return text;
}

void DecodeSmsHead(const std::array<int, 4>& b, SmsSlot& slot) {
    slot.enabled = b[0] == 1 ? 1 : 0;
    // The stored RES_BIT is one less than the one shown: 0 becomes 1 and 254 becomes 255. A stored
    // 255 would give 256, beyond the dialog's range, and becomes 1. Repeat values out of range
    // become 0, so the results pass the limits in DoDataExchange.
    slot.resBit = b[1] + 1 > 255 ? 1 : b[1] + 1;
    slot.repeatCount = b[2] > 10 ? 0 : b[2];
    slot.repeatMinutes = b[3] > 60 ? 0 : b[3];
}

// The reverse of DecodeSmsHead for values in range; resBit must be at least 1, as 0 would give -1.
std::array<int, 4> SmsHeadBytes(const SmsSlot& s) {
    return {s.enabled, s.resBit - 1, s.repeatCount, s.repeatMinutes};
}

// The frames come in address order, number first and text second, and WriteSmsSlot counts on this
// for its progress bar. By blocks the number takes two frames of ten bytes; otherwise each byte
// has an EEPROM write of its own, filler included.
std::vector<std::string> SmsFieldFrames(int slot, const SmsSlot& values, bool blockWrites) {
    const std::vector<std::uint8_t> phone = SmsPatternField(values.phone, kSmsPhoneBytes);
    const std::vector<std::uint8_t> text = SmsPatternField(values.text, kSmsTextBytes);
    std::vector<std::string> frames;
    auto add = [&](const std::vector<std::uint8_t>& field, int address, std::size_t perFrame) {
        for (std::size_t at = 0; at < field.size(); at += perFrame) {
            // Each part has perFrame bytes, so a field's size must be a multiple of that;
            // otherwise the last part would reach past the field.
            const std::span<const std::uint8_t> part(field.data() + at, perFrame);
            const int where = address + static_cast<int>(at);
            frames.push_back(blockWrites ? ExtMemoryWriteFrame(kBankSystem, where, part)
                                         : EepromWriteFrame(where, part[0]));
        }
    };
    const int base = SmsSlotBase(slot);
    add(phone, base + kFieldsOffset, blockWrites ? kPhoneFrameBytes : 1);
    add(text, base + kTextOffset, blockWrites ? kTextFrameBytes : 1);
    return frames;
}

// The order is the file format, since SmsRecordOfLines reads the values back by their position.
std::vector<std::string> SmsIniSlotLines(int slot, const SmsSlot& v) {
    return {Format("[SMS %d]", slot),
            std::to_string(v.enabled),
            std::to_string(v.resBit),
            std::to_string(v.repeatCount),
            std::to_string(v.repeatMinutes),
            v.phone,
            v.text};
}

namespace {

// A record is the four head bytes, the number and the text with nothing between them; bytes 4 to 7
// of the slot are left out.
constexpr std::size_t kSmsRecordBytes = 4 + kSmsPhoneBytes + kSmsTextBytes;

std::string SmsName(int index) {
    return Format("SMS %d", index + 1);
}

// A field as a restore wrote it: its value up to the zero after it.
std::string WrittenFieldValue(std::span<const std::uint8_t> field) {
    // Unlike SmsFieldText this does not stop at 0xFF, so a character with that code in a restored
    // file does not cut the text.
    const auto end = std::find(field.begin(), field.end(), 0);
    return std::string(field.begin(), end);
}

// Decoding first brings out-of-range head bytes into the limits, so the numbers written here are
// ones that SmsRecordOfLines accepts.
std::vector<std::string> SmsRecordLines(int index, std::span<const std::uint8_t> record) {
    SmsSlot slot;
    DecodeSmsHead({record[0], record[1], record[2], record[3]}, slot);
    slot.phone = SmsFieldText({record.begin() + 4, record.begin() + 4 + kSmsPhoneBytes});
    slot.text = SmsFieldText({record.begin() + 4 + kSmsPhoneBytes, record.end()});
    return SmsIniSlotLines(index + 1, slot);
}

RecordFromLines SmsRecordOfLines(int index, std::span<const std::string> lines) {
    RecordFromLines record;
    // The number in the section line must match its position, so a section that is missing or out
    // of order is a fault and does not end up in another slot.
    if (WithoutLineEnd(lines[0]) != Format("[SMS %d]", index + 1)) {
        record.fault = Format("its line is not \"[SMS %d]\"", index + 1);
        return record;
    }
    // The first fault is kept and later ones do not replace it. A bad line yields 0 or its
    // out-of-range number, but the record is returned before that value is packed into bytes.
    auto number = [&record](const std::string& line, const char* what, int low, int high) {
        const std::optional<long> n = ScanInteger(line);
        if (record.fault.empty() && (!n || *n < low || *n > high))
            record.fault = Format("its %s is no number in %d..%d", what, low, high);
        return n ? static_cast<int>(*n) : 0;
    };
    // A field is text: a zero byte ends it, as it ends the reader's string.
    auto text = [&record](const std::string& line, const char* what, std::size_t most) {
        const std::string_view value = WithoutLineEnd(line);
        const std::string field(value.substr(0, value.find('\0')));
        if (record.fault.empty() && field.size() > most)
            record.fault = Format("its %s is longer than %zu", what, most);
        return field;
    };
    SmsSlot slot;
    slot.enabled = number(lines[1], "enabled flag", 0, 1);
    slot.resBit = number(lines[2], "RES_BIT", 1, 255);
    slot.repeatCount = number(lines[3], "repetition count", 0, 10);
    slot.repeatMinutes = number(lines[4], "repetition interval", 0, 60);
    slot.phone = text(lines[5], "telephone number", kSmsPhoneBytes);
    slot.text = text(lines[6], "text", kSmsTextBytes);
    if (!record.fault.empty()) return record;
    for (int b : SmsHeadBytes(slot))
        record.bytes.push_back(Low(b));
    for (const std::vector<std::uint8_t>& field :
         {SmsPatternField(slot.phone, kSmsPhoneBytes), SmsPatternField(slot.text, kSmsTextBytes)})
        record.bytes.insert(record.bytes.end(), field.begin(), field.end());
    return record;
}

bool SmsRecordUnused(int, std::span<const std::uint8_t> record) {
    // Decided by the enabled byte alone; the number and the text may still be filled in.
    return record[0] != 1;
}

} // namespace

const SectionCodec kSmsCodec = {
    kSmsIni, kIniHeader,     kSmsSlots,        kIniSlotLines,   false,
    SmsName, SmsRecordLines, SmsRecordOfLines, SmsRecordUnused,
};

SmsSlot SmsSlotOfWrittenRecord(std::span<const std::uint8_t> record) {
    SmsSlot slot;
    DecodeSmsHead({record[0], record[1], record[2], record[3]}, slot);
    slot.phone = WrittenFieldValue(record.subspan(4, kSmsPhoneBytes));
    slot.text = WrittenFieldValue(record.subspan(4 + kSmsPhoneBytes, kSmsTextBytes));
    return slot;
}

std::string SmsReportLine(int slot, const SmsSlot& v) {
    std::string line = Format("[SMS-%2d]\t[%2d]\t[%3d]\t[%2d]\t[%2d]", slot, v.enabled, v.resBit, v.repeatCount,
                              v.repeatMinutes);
    // Pads up to the column without cutting, as max keeps a longer line whole. With each tab
    // counted as one character the part so far takes 29, so 5 blanks bring it to 34. A
    // 20-character number with its brackets then ends at 56, one short of the text column.
    line.resize(std::max(line.size(), kPhoneColumn), ' ');
    line += "[" + v.phone + "]";
    line.resize(std::max(line.size(), kTextColumn), ' ');
    return line + "[" + v.text + "]";
}

// --- the dialog ---

CSms::CSms() : CDeviceDialog(IDD_SMS, kSmsCodec) {
    // The dialog asks its own question before a restore: its Part reads slot 1 in between.
    UseSectionFileTexts({.overwrite = &kOverwriteFile,
                         .writeFailure = &kIniWriteErrorText,
                         .cliTag = nullptr,
                         .readFailure = &kIniReadErrorText,
                         .asksReplace = false});
    ON_BN_CLICKED(IDC_SMS_READ, &CSms::OnRead);
    ON_BN_CLICKED(IDC_SMS_SAVE, &CSms::OnSave);
    ON_BN_CLICKED(IDC_SMS_PREVIOUS, &CSms::OnPrevious);
    ON_BN_CLICKED(IDC_SMS_NEXT, &CSms::OnNext);
    ON_BN_CLICKED(IDC_SMS_REPORT, &CSms::WriteSmsReport);
    ON_BN_CLICKED(IDC_SMS_SAVE_DISK, &CSms::SaveSmsIni);
    ON_BN_CLICKED(IDC_SMS_RESTORE_DISK, &CSms::RestoreSmsIni);
}

void CSms::DoDataExchange(CDataExchange* pDX) {
    CDeviceDialog::DoDataExchange(pDX);
    // UpdateData fails at a field outside its limits, and the methods that begin with
    // UpdateData(TRUE) then return without using the link.
    DDX_Text(pDX, IDC_SMS_SLOT, m_smsSlot);
    DDV_MinMaxInt(pDX, m_smsSlot, 1, kSmsSlots);
    DDX_Check(pDX, IDC_SMS_ENABLED, m_smsEnabled);
    DDX_Text(pDX, IDC_SMS_RES_BIT, m_smsResBit);
    DDV_MinMaxInt(pDX, m_smsResBit, 1, 255);
    DDX_Text(pDX, IDC_SMS_REPEAT_COUNT, m_smsRepeatCount);
    DDV_MinMaxInt(pDX, m_smsRepeatCount, 0, 10);
    DDX_Text(pDX, IDC_SMS_REPEAT_MINUTES, m_smsRepeatMinutes);
    DDV_MinMaxInt(pDX, m_smsRepeatMinutes, 0, 60);
    DDX_Text(pDX, IDC_SMS_PHONE, m_smsPhone);
    DDV_MaxChars(pDX, m_smsPhone, static_cast<int>(kSmsPhoneBytes));
    DDX_Text(pDX, IDC_SMS_TEXT, m_smsText);
    DDV_MaxChars(pDX, m_smsText, static_cast<int>(kSmsTextBytes));
}

BOOL CSms::OnInitDialog() {
    CDeviceDialog::OnInitDialog();
    m_firstTick = true;
    // The controller is checked from the timer, when OnInitDialog has returned and the dialog can
    // show its messages and progress.
    ArmTimer(kCheckTimer, kCheckMs, kTimerText);
    return TRUE;
}

void CSms::OnTimer(UINT_PTR idEvent) {
    if (idEvent != kCheckTimer || !m_firstTick) return;
    // Cleared before the check, because its message boxes run a message loop of their own and a
    // further tick would otherwise start a second check meanwhile.
    m_firstTick = false;
    CheckSmsController();
}

void CSms::CheckSmsController() {
    // The third character must be M; a text shorter than three characters counts as another
    // controller.
    if (g_identityText.size() < 3 || g_identityText[2] != 'M') {
        AfxMessageBox(Tr6(kNotSmsController));
        EndDialog(IDOK);
        return;
    }
    std::string reply;
    // The reply must hold twelve bytes because the COM2 protocol is byte 11, counted from 0.
    if (SendAndWait(EepromReadFrame(0), reply) != 0 || !ReplyHasBytes(reply, kCom2ProtocolByte + 1)) {
        AfxMessageBox(Tr6(kEepromReadError));
        EndDialog(IDOK);
        return;
    }
    if (HexToByte(ReplyByteOffset(kCom2ProtocolByte), reply) != kCom2OptoMaster) AfxMessageBox(Tr6(kCom2Warning));
    ReadSmsSlot();
}

CProgressCtrl* CSms::Progress() {
    return dynamic_cast<CProgressCtrl*>(GetDlgItem(IDC_SMS_PROGRESS));
}

SmsSlot CSms::Fields() const {
    return {m_smsEnabled, m_smsResBit, m_smsRepeatCount, m_smsRepeatMinutes, m_smsPhone, m_smsText};
}

void CSms::SetFields(const SmsSlot& v) {
    m_smsEnabled = v.enabled;
    m_smsResBit = v.resBit;
    m_smsRepeatCount = v.repeatCount;
    m_smsRepeatMinutes = v.repeatMinutes;
    m_smsPhone = v.phone;
    m_smsText = v.text;
}

// Reads slot m_smsSlot into the fields. A part whose read failed keeps what the
// fields held; the answer says whether every part was read.
bool CSms::ReadSmsSlot() {
    // This takes the slot number from its control and also checks the other fields, so one outside
    // its limits stops the read. Past this point m_readRecord is emptied, and it is filled again
    // only when the head and the fields have all arrived.
    if (!UpdateData(TRUE)) return false;
    CProgressCtrl* bar = Progress();
    BeginWaitCursor();
    if (bar) bar->SetRange32(1, 7), bar->SetPos(1);
    const int base = SmsSlotBase(m_smsSlot);
    SmsSlot slot = Fields();
    std::string reply;
    m_readRecord.clear();
    bool ok = SendAndWait(EepromReadFrame(base), reply) == 0 && ReplyHasBytes(reply, 4);
    std::array<int, 4> head{};
    if (ok) {
        for (int i = 0; i < 4; ++i)
            head[static_cast<std::size_t>(i)] = HexToByte(ReplyByteOffset(i), reply);
        DecodeSmsHead(head, slot);
    }
    std::vector<std::uint8_t> fields;
    bool fieldsRead = true;
    // For slot 1 the reads start at 24016, 24032 and so on up to 24096. One failure discards the
    // bytes already collected, so number and text are replaced together or not at all.
    for (int i = 0; i < kFieldReads; ++i) {
        if (bar) bar->SetPos(i + 2);
        if (SendAndWait(EepromReadFrame(base + kFieldsOffset + kReadBytes * i), reply) != 0 ||
            !ReplyHasBytes(reply, kReadBytes)) {
            fieldsRead = false;
            break;
        }
        for (int b = 0; b < kReadBytes; ++b)
            fields.push_back(static_cast<std::uint8_t>(HexToByte(ReplyByteOffset(b), reply)));
    }
    if (fieldsRead) {
        slot.phone = SmsFieldText({fields.begin(), fields.begin() + kSmsPhoneBytes});
        slot.text = SmsFieldText({fields.begin() + kSmsPhoneBytes, fields.begin() + kSmsPhoneBytes + kSmsTextBytes});
    }
    if (ok && fieldsRead) {
        for (int b : head)
            m_readRecord.push_back(Low(b));
        // Copies the bytes of the number and the text; what the last read brought beyond them
        // stays out of the record.
        m_readRecord.insert(m_readRecord.end(), fields.begin(),
                            fields.begin() + static_cast<std::ptrdiff_t>(kSmsRecordBytes - 4));
    }
    if (bar) bar->SetPos(0);
    SetFields(slot);
    UpdateData(FALSE);
    EndWaitCursor();
    if (g_firmwareVersion >= kSmsBlockWriteFirmware) ShowLiveState();
    return ok && fieldsRead;
}

void CSms::ShowLiveState() {
    std::string reply;
    // The RAM table is asked with the slot counted from 0. A failed or short answer leaves the
    // three texts as they were.
    if (SendAndWait(TableReadFrame(kTableRam, kRamSms, m_smsSlot - 1), reply) != 0 || !ReplyHasBytes(reply, 3))
        return;
    auto b = [&reply](int i) { return HexToByte(ReplyByteOffset(i), reply); };
    SetDlgItemText(IDC_SMS_STATE, Format("Estado = %d", b(0)));
    SetDlgItemText(IDC_SMS_SENDS_DUE, Format("X enviar = %d", b(1)));
    SetDlgItemText(IDC_SMS_NEXT_SEND, Format("Dentro de = %d minutos", b(2)));
}

bool CSms::WriteSmsSlot() {
    if (!UpdateData(TRUE)) return false;
    CProgressCtrl* bar = Progress();
    BeginWaitCursor();
    if (bar) bar->SetRange32(1, 84), bar->SetPos(1);
    const int base = SmsSlotBase(m_smsSlot);
    std::string reply;
    // The four head bytes go whatever their answers; the fields stop at the first failure.
    const std::array<int, 4> head = SmsHeadBytes(Fields());
    for (int i = 0; i < 4; ++i)
        SendAndWait(EepromWriteFrame(base + i, Low(head[static_cast<std::size_t>(i)])), reply);
    const bool blocks = g_firmwareVersion >= kSmsBlockWriteFirmware;
    const std::vector<std::string> frames = SmsFieldFrames(m_smsSlot, Fields(), blocks);
    bool ok = true;
    for (std::size_t i = 0; i < frames.size() && ok; ++i) {
        // The first two frames carry the number, ten bytes each, and the others sixteen bytes of
        // text, so the bar counts bytes whichever way the slot is written.
        if (blocks && bar) bar->OffsetPos(i < 2 ? static_cast<int>(kPhoneFrameBytes) : static_cast<int>(kTextFrameBytes));
        PumpMessage();
        ok = SendAndWait(frames[i], reply) == 0;
        if (!blocks && bar) bar->OffsetPos(1);
    }
    if (ok && bar) bar->SetPos(1);
    EndWaitCursor();
    return ok;
}

void CSms::OnRead() {
    ReadSmsSlot();
}

void CSms::OnSave() {
    WriteSmsSlot();
}

// Sets both the variable and its control. The UpdateData(TRUE) at the start of ReadSmsSlot and
// WriteSmsSlot copies the control over the variable, which would otherwise bring back the old
// number.
void CSms::ShowSlot(int slot) {
    m_smsSlot = slot;
    SetDlgItemInt(IDC_SMS_SLOT, static_cast<UINT>(slot));
}

void CSms::OnPrevious() {
    if (!UpdateData(TRUE)) return;
    // At slot 1 the number stays and the slot is just read again.
    if (m_smsSlot > 1) ShowSlot(m_smsSlot - 1);
    ReadSmsSlot();
}

void CSms::OnNext() {
    if (!UpdateData(TRUE)) return;
    if (m_smsSlot < kSmsSlots) ShowSlot(m_smsSlot + 1);
    ReadSmsSlot();
}

// --- the files ---

void CSms::SaveSmsIni() {
    if (!UpdateData(TRUE)) return;
    CProgressCtrl* bar = Progress();
    bool read = false;
    // The callback sets `read` when it is first called. If RunSectionSave ends without calling it,
    // the controls still hold what the user had, and slot 1 is not loaded over them.
    RunSectionSave([this, bar, &read](int i) -> std::optional<SectionBytes> {
        read = true;
        if (bar) bar->SetRange32(1, kSmsSlots), bar->SetPos(i + 1);
        ShowSlot(i + 1);
        // The file takes the controller's values, not the fields on screen.
        if (!ReadSmsSlot()) return std::nullopt;
        return m_readRecord;
    });
    if (!read) return;
    if (bar) bar->SetPos(0);
    ShowSlot(1);
    ReadSmsSlot();
}

void CSms::RestoreSmsIni() {
    if (!g_projectTransferActive &&
        AfxMessageBox(Format(Tr6(kRestoreQuestion).c_str(), SectionPath().c_str()), MB_YESNO) != IDYES)
        return;
    ShowSlot(1);
    ReadSmsSlot();
    // The whole file is checked first: a restore never stops half-way on a bad value.
    RunSectionRestore("Sms", [this](const std::vector<RecordFromLines>& slots) {
        for (std::size_t k = 0; k < slots.size(); ++k) {
            PumpMessage();
            ShowSlot(static_cast<int>(k) + 1);
            // WriteSmsSlot takes its values from the controls, so the decoded record has to go
            // through the fields and UpdateData(FALSE) first.
            SetFields(SmsSlotOfWrittenRecord(slots[k].bytes));
            UpdateData(FALSE);
            if (!WriteSmsSlot()) {
                AfxMessageBox(Tr6(kTextWriteDevice));
                break;
            }
            // Moves on and reads the next slot, whose fields the following pass replaces with its
            // own record. At the last slot it reads back the slot just written.
            OnNext();
            ProcessClock().Sleep(kRestorePauseMs);
        }
    });
    ShowSlot(1);
    ReadSmsSlot();
}

void CSms::WriteSmsReport() {
    if (!UpdateData(TRUE)) return;
    ReportWriter report = ReportWriter::InProject(kSmsTxt, {.failureText = std::string(kTxtWriteError)});
    if (report.Open()) {
        report.Row("[Reporte de mensajes SMS] ");
        report.Row("[SMS #]      [HABIL.] [RES_BIT] [REPET.][MIN.]   [NUMERO TELEFONO]      [MENSAJE]");
        report.Row("--------     -------- --------- ------- ------   --------------------   "
                   "-----------------------------");
        CProgressCtrl* bar = Progress();
        if (bar) bar->SetRange32(1, kSmsSlots);
        for (int n = 1; n <= kSmsSlots; ++n) {
            PumpMessage();
            if (bar) bar->SetPos(n);
            ShowSlot(n);
            // A slot that cannot be read gets a row of its own and the loop goes on, so one
            // failure does not end the report.
            if (ReadSmsSlot())
                report.Row(SmsReportLine(n, Fields()));
            else
                report.NotRead(Format("[SMS-%2d]", n));
        }
        report.Row(kSectionEnd);
        report.Close();
        if (bar) bar->SetPos(0);
    }
    // The dialog returns to slot 1 before the report is shown, also when the report could not be
    // opened.
    ShowSlot(1);
    ReadSmsSlot();
    report.Show();
}
