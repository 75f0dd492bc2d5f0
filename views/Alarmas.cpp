/*
 * Edits the eight alarms as parallel arrays of numbers and messages, each with a flag that tells
 * whether its value is known. A device read fills both the fields and a raw byte copy; the fields
 * feed the device write, while the raw copy feeds the section file. A restore goes the other way,
 * from file records into the fields and then through the same device write. Handlers that start
 * with UpdateData(TRUE) take the controls as the truth, so a value set only in a member is lost
 * unless it is also put in its control. A timer refreshes the active column and drives a project
 * transfer.
 */
#include "views/Alarmas.h"

#include <algorithm>
#include <vector>

#include "device/DeviceTexts.h"
#include "device/SectionFile.h"
#include "link/Frame.h"
#include "link/Points.h"
#include "link/SendAndWait.h"
#include "link/Tables.h"
#include "platform/io/Encoding.h"
#include "resources/celmora/LiveDataTemplates.h"
#include "state/Settings.h"

namespace {

constexpr UINT kFirstPeriodMs = 250;
constexpr UINT kPeriodMs = 1500;
constexpr int kActiveAlarmsRegister = 140; // ADB-141
constexpr int kDisabledResBit = 251;
constexpr double kAlarmShare = 12.5; // per cent of the message writes per alarm
// One sixteenth of an alarm's share: 16 x 0.78125 = 12.5, and eight alarms make 100.
constexpr double kCharacterShare = 0.78125;
constexpr const char* kRestoreTag = "CelmoraDlg(16818)";

const Texts6 kTitle = {"Configurar alarmas del sistema",       "Configure system alarms",
                       W("Configurer les alarmes du système"), "Systemalarme konfigurieren",
                       "Configura allarmi di sistema",         "Systeemalarmen configureren"};
const Texts6 kPriority = {"Prioridad",    "Priority",    W("Priorité"),
                          W("Priorität"), W("Priorità"), "Prioriteit"};
const Texts6 kNumberHead = {"RES_BIT que controla la alarma",  "RES_BIT controlling alarm",
                            "RES_BIT qui commande l'alarme",   "RES_BIT, das den Alarm steuert",
                            "RES_BIT che controlla l'allarme", "RES_BIT dat het alarm stuurt"};
const Texts6 kMessageHead = {
    "Mensaje de alarma en LCD", "Message alarm in LCD",        W("Message d'alarme sur l'écran LCD"),
    "Alarmmeldung im LCD",      "Messaggio di allarme su LCD", "Alarmbericht op LCD"};
const Texts6 kActiveHead = {"Activa", "Active", "Active", "Aktiv", "Attivo", "Actief"};
const Texts6 kHigh = {"Alta", "High", "Haute", "Hoch", "Alta", "Hoog"};
const Texts6 kLow = {"Baja", "Low", "Basse", "Niedrig", "Bassa", "Laag"};
const Texts6 kErase = {"Borrar", "Erase", "Effacer", W("Löschen"), "Cancella", "Wissen"};
const Texts6 kDisableAll = {"Deshabilitar todas las alarmas",   "Disable all alarms",
                            W("Désactiver toutes les alarmes"), "Alle Alarme deaktivieren",
                            "Disattiva tutti gli allarmi",      "Alle alarmen uitschakelen"};
const Texts6 kYes = {"Si", "Yes", "Oui", "Ja", "Si", "Ja"};

// Starts from sixteen spaces and copies in only the characters that pass, so short text is padded,
// long text is cut and a refused character keeps its position as a space. "AB", a tab and "C" give
// "AB C" and twelve spaces.
std::string SpacedMessage(std::string_view text, int highest) {
    std::string message(kAlarmMessageChars, ' ');
    for (std::size_t i = 0; i < kAlarmMessageChars && i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c >= 32 && c <= highest) message[i] = text[i];
    }
    return message;
}

std::string AlarmName(int alarm) {
    return Format("alarm %d", alarm);
}

} // namespace

std::string AlarmMessageForDevice(std::string_view message) {
    return SpacedMessage(message, 127);
}

std::string AlarmMessageFromFile(std::string_view line) {
    return SpacedMessage(line, 126);
}

// The byte holds the number less one: 250 gives 251. An erased byte of 255 would give 256, which
// wraps to 0 and is then raised to 1, so the result fits the edit's range of 1..255.
int AlarmNumberOfByte(int byte) {
    const int number = (byte + 1) % 256;
    return number == 0 ? 1 : number;
}

// Only zero bytes are replaced; other bytes, 0xFF among them, pass through unchanged. The length
// stays that of the input.
std::string AlarmMessageOfBytes(std::span<const std::uint8_t> bytes) {
    std::string message;
    for (std::uint8_t byte : bytes)
        message.push_back(byte == 0 ? ' ' : static_cast<char>(byte));
    return message;
}

namespace {

// Splits a record into its first byte, the number, and the sixteen message bytes after it. The
// record must hold at least 17 bytes, as no length is checked here.
AlarmBytes AlarmOf(std::span<const std::uint8_t> record) {
    AlarmBytes alarm;
    alarm.number = record[0];
    std::copy_n(record.begin() + 1, kAlarmMessageChars, alarm.message.begin());
    return alarm;
}

SectionBytes AlarmRecordOf(const AlarmBytes& alarm) {
    // The text first and its RES_BIT before it: GCC 12 -O2 takes an insert behind
    // a one-byte start for a copy out of its bounds.
    SectionBytes record(alarm.message.begin(), alarm.message.end());
    record.insert(record.begin(), alarm.number);
    return record;
}

// A message with no character to show: erased, zeroed or spaces.
bool AlarmRecordUnused(int, std::span<const std::uint8_t> record) {
    // The number byte is left out of the test, so an alarm with a RES_BIT but no visible text
    // still counts as unused.
    return std::all_of(record.begin() + 1, record.end(),
                       [](std::uint8_t b) { return b == 0x00 || b == ' ' || b == 0xFF; });
}

std::vector<std::string> AlarmRecordLines(int index, std::span<const std::uint8_t> record) {
    const AlarmBytes alarm = AlarmOf(record);
    // A blank message is written as its restore writes it back: spaces.
    if (AlarmRecordUnused(index, record))
        return {Format("%d", AlarmNumberOfByte(alarm.number)), std::string(kAlarmMessageChars, ' ')};
    return {Format("%d", AlarmNumberOfByte(alarm.number)), AlarmMessageOfBytes(alarm.message)};
}

// Turns the two lines of one alarm back into its 17 bytes. A bad number sets fault and returns
// before any bytes are made; a message is never refused, only cleaned.
RecordFromLines AlarmRecordOfLines(int, std::span<const std::string> lines) {
    RecordFromLines record;
    const std::optional<long> number = ScanInteger(lines[0]);
    // The number field takes nothing else, and the restore writes the fields.
    if (!number || *number < 1 || *number > 255) {
        record.fault = "its RES_BIT is no number in 1..255";
        return record;
    }
    AlarmBytes alarm;
    // The accepted range 1..255 becomes 0..254, so the byte cannot wrap: 251 is stored as 250.
    alarm.number = static_cast<std::uint8_t>(*number - 1);
    // The file rule already limits characters to 126, so the device rule changes nothing more.
    // Either one returns exactly sixteen characters, which the copy below relies on.
    const std::string message = AlarmMessageForDevice(AlarmMessageFromFile(lines[1]));
    std::copy_n(message.begin(), kAlarmMessageChars, alarm.message.begin());
    record.bytes = AlarmRecordOf(alarm);
    return record;
}

} // namespace

// The codec counts alarms from 0 while their names count from 1, so index 0 is "alarm 1". The 2
// matches the two lines that AlarmRecordLines returns and AlarmRecordOfLines reads.
const SectionCodec kAlarmCodec = {
    "LCD_ALARMAS.INI",   "[LCD ALARMAS]",    kAlarmCount,        2, false, [](int i) { return AlarmName(i + 1); },
    AlarmRecordLines,    AlarmRecordOfLines, AlarmRecordUnused,
};

CAlarmas::CAlarmas() : CDeviceDialog(IDD_ALARMAS, kAlarmCodec) {
    MapStandardButtons(IDC_ALARM_READ, IDC_ALARM_SAVE_CHANGES);
    // The number edits have ids two apart, unlike the message edits, whose ids follow one another.
    // Leaving any number edit refreshes all eight captions.
    for (int a = 0; a < kAlarmCount; ++a)
        ON_EN_KILLFOCUS(IDC_ALARM_NUMBER_FIRST + 2 * a, &CAlarmas::RefreshResBitCaptions);
    // One handler serves the eight erase buttons; it works out the alarm from the id, so these ids
    // must stay consecutive and in alarm order.
    ON_COMMAND_RANGE(IDC_ALARM_ERASE_FIRST, IDC_ALARM_ERASE_FIRST + kAlarmCount - 1,
                     &CAlarmas::EraseAlarmText);
    ON_BN_CLICKED(IDC_ALARM_DISABLE_ALL, &CAlarmas::DisableAllAlarms);
}

void CAlarmas::DoDataExchange(CDataExchange* pDX) {
    CDeviceDialog::DoDataExchange(pDX);
    for (int a = 0; a < kAlarmCount; ++a) {
        const auto i = static_cast<std::size_t>(a);
        DDX_KnownText(pDX, IDC_ALARM_NUMBER_FIRST + 2 * a, m_numbers[i], m_numberKnown[i]);
        // The checks run only on known values, so a field left empty after a failed read does not
        // block the whole dialog.
        if (m_numberKnown[i]) DDV_MinMaxInt(pDX, m_numbers[i], 1, 255);
        DDX_KnownText(pDX, IDC_ALARM_MESSAGE_FIRST + a, m_messages[i], m_messageKnown[i]);
        if (m_messageKnown[i]) DDV_MaxChars(pDX, m_messages[i], static_cast<int>(kAlarmMessageChars));
    }
    DDX_Text(pDX, IDC_ALARM_UPPER_LABEL, m_upperLabel);
    // Both settings are sent as single bytes, hence the limit of 255.
    DDV_MinMaxInt(pDX, m_upperLabel, 0, 255);
    DDX_Text(pDX, IDC_ALARM_INDEX_RES_FLT, m_indexResFlt);
    DDV_MinMaxInt(pDX, m_indexResFlt, 0, 255);
}

BOOL CAlarmas::OnInitDialog() {
    CDeviceDialog::OnInitDialog();
    OpenForCommandLine("alarms", 75);
    SetCaptions(kTitle, {{IDC_ALARM_PRIORITY, &kPriority},
                         {IDC_ALARM_NUMBER_HEAD, &kNumberHead},
                         {IDC_ALARM_MESSAGE_HEAD, &kMessageHead},
                         {IDC_ALARM_ACTIVE_HEAD, &kActiveHead},
                         {IDC_ALARM_HIGH, &kHigh},
                         {IDC_ALARM_LOW, &kLow},
                         {IDC_ALARM_DISABLE_ALL, &kDisableAll}});
    SetStandardCaptions(IDC_ALARM_READ, IDC_ALARM_SAVE_CHANGES);
    for (int a = 0; a < kAlarmCount; ++a) {
        SetDlgItemText(IDC_ALARM_ERASE_FIRST + a, Tr6(kErase));
        // Stops typing at sixteen characters; the check in DoDataExchange still covers text that
        // gets in another way.
        if (auto* edit = dynamic_cast<CEdit*>(GetDlgItem(IDC_ALARM_MESSAGE_FIRST + a)))
            edit->SetLimitText(kAlarmMessageChars);
    }
    if (!OpenPort()) {
        // No timer without a port: a project transfer must not wait for its tick.
        if (InProjectTransfer()) AbandonProjectTransfer();
        return TRUE;
    }
    // The read comes before the captions because RefreshResBitCaptions takes the numbers back from
    // the controls that the read has just filled.
    ReadFromDevice();
    RefreshResBitCaptions();
    StartTimer(kFirstPeriodMs);
    return TRUE;
}

// The register is a bit mask with alarm 1 in bit 0: a value of 5 marks alarms 1 and 3. A failed
// read counts as 0, so every line then shows "--", just as when no alarm is active.
void CAlarmas::ShowActiveAlarms() {
    float value = 0;
    const bool ok = ReadPointValue(0, g_busAddress, kObjADB, kActiveAlarmsRegister, value) == kPointOk;
    const int active = ok ? TruncateToInt(value) : 0;
    for (int a = 0; a < kAlarmCount; ++a)
        SetDlgItemText(IDC_ALARM_ACTIVE_FIRST + a, (active >> a) & 1 ? Tr6(kYes) : std::string("--"));
}

void CAlarmas::OnTimer(UINT_PTR idEvent) {
    if (idEvent != 1) return;
    ShowActiveAlarms();
    // The first tick comes early, after 250 ms, so that the active column fills soon after
    // opening; from here on the period is 1500 ms.
    RearmTimer(kPeriodMs);
    if (TakeTransferTick()) RunProjectTransfer();
}

// Takes the controls first because the UpdateData(FALSE) at the end rewrites them all: a field
// whose read fails thus keeps what was typed. If a control holds a refused value, nothing is read
// at all. Numbers, messages and settings fail independently of one another.
void CAlarmas::ReadFromDevice() {
    if (!UpdateData(TRUE)) return;
    CWaitCursor wait;
    std::string reply;
    const bool numbersRead =
        SendAndWait(EepromReadFrame(kAlarmNumbersAddress), reply) == 0 && ReplyHasBytes(reply, kAlarmCount);
    for (int a = 0; a < kAlarmCount; ++a) {
        const auto i = static_cast<std::size_t>(a);
        if (numbersRead) {
            m_readBytes[i].number = static_cast<std::uint8_t>(HexToByte(ReplyByteOffset(a), reply));
            m_numbers[i] = AlarmNumberOfByte(m_readBytes[i].number);
            m_numberKnown[i] = true;
        }
        // Keeps the number inside 1..255 when neither the controller nor the control gave one.
        if (m_numbers[i] == 0) m_numbers[i] = 1;
    }
    for (int a = 0; a < kAlarmCount; ++a) {
        const auto i = static_cast<std::size_t>(a);
        // Cleared before the read, so that a failure cannot leave an earlier record marked as
        // fresh for SaveToDisk.
        m_read[i] = false;
        if (SendAndWait(EepromReadFrame(AlarmMessageAddress(a + 1)), reply) != 0 ||
            !ReplyHasBytes(reply, static_cast<int>(kAlarmMessageChars)))
            continue;
        // The bytes are kept as received, so the section file is built from them and not from the
        // displayed text, where zeros have become spaces.
        for (std::size_t c = 0; c < kAlarmMessageChars; ++c)
            m_readBytes[i].message[c] =
                static_cast<std::uint8_t>(HexToByte(ReplyByteOffset(static_cast<int>(c)), reply));
        const std::string message = AlarmMessageOfBytes(m_readBytes[i].message);
        m_messages[i] = message;
        m_messageKnown[i] = true;
        // The copy is what WriteToDevice compares with to find changed messages.
        m_readCopies[i] = message;
        // An alarm is complete only with both parts: if the numbers failed, none of the eight is
        // marked as read even when its message arrived.
        m_read[i] = numbersRead;
    }
    if (SendAndWait(EepromReadFrame(kAlarmSettingsAddress), reply) == 0 && ReplyHasBytes(reply, 2)) {
        m_upperLabel = HexToByte(ReplyByteOffset(0), reply);
        m_indexResFlt = HexToByte(ReplyByteOffset(1), reply);
    }
    UpdateData(FALSE);
}

void CAlarmas::SetStatus(const std::string& text) {
    SetDlgItemText(IDC_ALARM_STATUS, text);
}

// Sends the numbers, then the messages, then the two settings, each in its own frame. A failed
// frame is noted and the rest still go out, so a write can end partly done.
void CAlarmas::WriteToDevice() {
    if (!UpdateData(TRUE)) return;
    CWaitCursor wait;
    auto write = [this](const std::string& frame, const std::string& what) {
        std::string reply;
        // The link reports a failure; a project restore records it.
        if (SendAndWait(frame, reply) != 0) NoteProblem(what + " not written");
    };
    SetStatus("guardando RES_BIT's");
    // The eight numbers go in one frame: only when every one of them is known.
    if (std::all_of(m_numberKnown.begin(), m_numberKnown.end(), [](bool known) { return known; })) {
        std::vector<std::uint8_t> numbers;
        for (int number : m_numbers)
            numbers.push_back(static_cast<std::uint8_t>(number - 1));
        write(ExtMemoryWriteFrame(kBankSystem, kAlarmNumbersAddress, numbers), "the alarms' RES_BIT numbers");
    } else {
        NoteProblem("the alarms' RES_BIT numbers are not known and were not written");
    }
    SetStatus("Guardando RES_BIT's");

    double progress = 0;
    for (int a = 0; a < kAlarmCount; ++a) {
        const auto i = static_cast<std::size_t>(a);
        // Outside a project transfer a message equal to the last one read is skipped. During a
        // transfer every known message is sent, changed or not. Zero bytes were read as spaces, so
        // an all-zero message compares equal to sixteen spaces and is not rewritten.
        if (!m_messageKnown[i] || (!InProjectTransfer() && m_messages[i] == m_readCopies[i])) {
            if (!m_messageKnown[i]) NoteProblem("the message of " + AlarmName(a + 1) + " is not known");
            // A skipped alarm still adds its full share, which keeps the percentage in step for
            // those that follow.
            progress += kAlarmShare;
            continue;
        }
        const std::string message = AlarmMessageForDevice(m_messages[i]);
        // The count runs ahead of the sending: it adds the alarm's 12.5 in sixteen steps, and only
        // then does the whole message go out in one frame.
        for (std::size_t c = 0; c < kAlarmMessageChars; ++c) {
            progress += kCharacterShare;
            SetStatus(Format("Guardando etiquetas %1.0f%c", progress, '%'));
        }
        const std::vector<std::uint8_t> bytes(message.begin(), message.end());
        write(ExtMemoryWriteFrame(kBankSystem, AlarmMessageAddress(a + 1), bytes),
              "the message of " + AlarmName(a + 1));
    }
    const std::uint8_t settings[2] = {static_cast<std::uint8_t>(m_upperLabel),
                                      static_cast<std::uint8_t>(m_indexResFlt)};
    write(ExtMemoryWriteFrame(kBankSystem, kAlarmSettingsAddress, settings), "the indexed message settings");
    SetStatus("");
}

void CAlarmas::SaveToDisk() {
    // Stops here on a refused field. ReadFromDevice would return early for the same reason, and
    // the save would then use the records of an earlier read.
    if (!UpdateData(TRUE)) return;
    // A fresh read makes the file hold what the controller has, not edits that were never written
    // to it.
    ReadFromDevice();
    RunSectionSave([this](int a) -> std::optional<SectionBytes> {
        const auto i = static_cast<std::size_t>(a);
        // An alarm that was not fully read gives no record, so its default bytes never pass for
        // data from the controller.
        if (!m_read[i]) return std::nullopt;
        return AlarmRecordOf(m_readBytes[i]);
    });
}

void CAlarmas::RestoreFromDisk() {
    // A file that cannot be read restores nothing: writing the fields as they
    // stand would be no restore (and blank alarms when the first read failed).
    RunSectionRestore(kRestoreTag, [this](const std::vector<RecordFromLines>& alarms) {
        for (std::size_t i = 0; i < alarms.size(); ++i) {
            const AlarmBytes alarm = AlarmOf(alarms[i].bytes);
            // No wrap is needed here, unlike for a device read: AlarmRecordOfLines makes bytes of
            // 0..254 only, which give 1..255.
            m_numbers[i] = alarm.number + 1;
            m_numberKnown[i] = true;
            m_messages[i] = std::string(alarm.message.begin(), alarm.message.end());
            m_messageKnown[i] = true;
        }
        // The fields first: the message box takes the focus from a number field, and
        // its focus-lost handler takes the fields from the controls.
        UpdateData(FALSE);
        WriteToDevice();
    });
}

// Reads all the fields, not just the one that lost the focus, so one refused value leaves every
// caption as it was.
void CAlarmas::RefreshResBitCaptions() {
    if (!UpdateData(TRUE)) return;
    for (int a = 0; a < kAlarmCount; ++a) {
        const auto i = static_cast<std::size_t>(a);
        SetDlgItemText(IDC_ALARM_CAPTION_FIRST + a,
                       m_numberKnown[i] ? Format("RES_BIT-%d", m_numbers[i]) : std::string("RES_BIT-"));
    }
}

void CAlarmas::EraseAlarmText(UINT id) {
    // The range given to ON_COMMAND_RANGE keeps this index within 0..7.
    const int a = static_cast<int>(id) - IDC_ALARM_ERASE_FIRST;
    m_messages[static_cast<std::size_t>(a)] = std::string(kAlarmMessageChars, ' ');
    // An erased message is known even if its read failed, so the next write sends the spaces.
    // Until then the controller keeps its old text.
    m_messageKnown[static_cast<std::size_t>(a)] = true;
    // Only this message: what is typed in the other fields stays.
    SetDlgItemText(IDC_ALARM_MESSAGE_FIRST + a, m_messages[static_cast<std::size_t>(a)]);
}

void CAlarmas::DisableAllAlarms() {
    for (int a = 0; a < kAlarmCount; ++a) {
        m_numbers[static_cast<std::size_t>(a)] = kDisabledResBit;
        m_numberKnown[static_cast<std::size_t>(a)] = true;
        // The control must be set as well as the member: RefreshResBitCaptions starts by reading
        // the controls and would otherwise bring the old numbers back. Nothing reaches the
        // controller until the fields are written.
        SetDlgItemText(IDC_ALARM_NUMBER_FIRST + 2 * a, Format("%d", kDisabledResBit));
    }
    RefreshResBitCaptions();
}
