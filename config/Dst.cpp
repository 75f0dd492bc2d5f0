/*
 * Shows and sets a controller's real-time clock, its daylight saving rules and mode, and the
 * registers its clock is remapped to. Free functions turn values into frames and replies into
 * values; the dialog's methods exchange those frames and move the results through the members to
 * the controls. Opening the dialog reads everything once and then starts a timer that refreshes
 * the clock line, rearming itself after each exchange. A GTW7 gateway takes a different path: it
 * gets a time synchronization role, a slower refresh and no remap.
 */
#include "config/Dst.h"

#include "device/Identify.h"
#include "device/IdentityDecode.h"
#include "device/VersionID.h"
#include "link/SendAndWait.h"
#include "link/Tables.h"
#include "platform/io/Clock.h"
#include "platform/io/Encoding.h"
#include "platform/io/TextFile.h"
#include "resources/celmora/DstTemplates.h"
#include "state/Identity.h"
#include "state/Language.h"
#include "state/Settings.h"

namespace {

constexpr float kDstFirmware = 3.01f;
constexpr float kYearRemapFirmware = 3.062f;
constexpr int kEepromDstMode = 87;
constexpr int kGatewayTimeSyncRole = 77;
constexpr int kRemapFirst = 32260;
constexpr int kRemapBlock = 6;
// The year lies apart from the other six remap bytes and so needs a frame of its own. The GTW7
// port dialog uses the same address for its float options.
constexpr int kRemapYear = 32456;
constexpr int kSixRegisterField = 5;
constexpr int kLastBlockStart = 245;
constexpr UINT kClockTimer = 1;
constexpr UINT kControllerTickMs = 1000;
constexpr UINT kGatewayTickMs = 2000;
constexpr int kTickPauseMs = 20;
constexpr int kClockBytes = 8;
constexpr int kI2cFirst = 6;
constexpr int kI2cBytes = 8;

// Indexed by the weekday byte of the clock reply: 1 is Sunday, 7 Saturday, 8 a holiday. Entry 0
// also serves bytes above 8.
const std::array<Texts6, 9> kWeekdays = {{
    {"Invalido", "Invalid", "Invalide", "Ungültig", "Non valido", "Ongeldig"},
    {"Domingo", "Sunday", "Dimanche", "Sonntag", "Domenica", "Zondag"},
    {"Lunes", "Monday", "Lundi", "Montag", W("Lunedì"), "Maandag"},
    {"Martes", "Tuesday", "Mardi", "Dienstag", W("Martedì"), "Dinsdag"},
    {W("Miércoles"), "Wednesday", "Mercredi", "Mittwoch", W("Mercoledì"), "Woensdag"},
    {"Jueves", "Thursday", "Jeudi", "Donnerstag", W("Giovedì"), "Donderdag"},
    {"Viernes", "Friday", "Vendredi", "Freitag", W("Venerdì"), "Vrijdag"},
    {W("Sábado"), "Saturday", "Samedi", "Samstag", "Sabato", "Zaterdag"},
    {"Festivo", "Holiday", W("Férié"), "Feiertag", "Festivo", "Feestdag"},
}};

// Used as a format string, so each translation must keep one %s followed by one %1.1f.
const Texts6 kIdentityLine = {
    "Reloj interno: Version: %s, volts=%1.1f",      "Internal clock: Version: %s, volts=%1.1f",
    "Horloge interne : Version : %s, volts=%1.1f",  "Interne Uhr: Version: %s, volts=%1.1f",
    "Orologio interno: Versione: %s, volts=%1.1f",  "Interne klok: Versie: %s, volts=%1.1f",
};

const Texts6 kModeManual = {
    W("Cambio de horario de verano MANUAL."),  "Daylight Saving Time change MANUAL.",
    W("Changement d'heure d'été MANUEL."),     "Sommerzeitumstellung MANUELL.",
    "Cambio dell'ora legale MANUALE.",          "Zomertijdwissel HANDMATIG.",
};
const Texts6 kModeSummer = {
    W("Horario de verano AUTO. \nActual es verano \nEl cambio a invierno será el último domingo de octubre. "
      "\nEl reloj se atrasa una hora a las 3:00 AM."),
    "Daylight Saving Time AUTO. \nCurrent is summer \nThe change to Winter will be the last Sunday in October. "
    "\nThe clock is delayed by one hour at 3:00 AM.",
    W("Heure d'été AUTO. \nActuellement été \nLe passage à l'hiver aura lieu le dernier dimanche d'octobre. "
      "\nL'horloge est retardée d'une heure à 3:00 AM."),
    W("Sommerzeit AUTO. \nAktuell ist Sommer \nDie Umstellung auf Winter erfolgt am letzten Sonntag im Oktober. "
      "\nDie Uhr wird um 3:00 AM um eine Stunde zurückgestellt."),
    W("Ora legale AUTO. \nAttuale è estate \nIl passaggio all'inverno sarà l'ultima domenica di ottobre. "
      "\nL'orologio viene ritardato di un'ora alle 3:00 AM."),
    "Zomertijd AUTO. \nHuidig is zomer \nDe overgang naar winter is de laatste zondag van oktober. "
    "\nDe klok gaat om 3:00 AM een uur terug.",
};
const Texts6 kModeWinter = {
    W("Horario de verano AUTO. \nActual es invierno \nEl cambio a verano será el primer domingo de abril. "
      "\nEl reloj se adelanta una hora a las 2:00 AM"),
    "Daylight Saving Time AUTO. \nCurrent is winter \nThe change to summer will be the first Sunday in April. "
    "\nThe clock will be advanced one hour at 2:00 AM",
    W("Heure d'été AUTO. \nActuellement hiver \nLe passage à l'été aura lieu le premier dimanche d'avril. "
      "\nL'horloge sera avancée d'une heure à 2:00 AM"),
    W("Sommerzeit AUTO. \nAktuell ist Winter \nDie Umstellung auf Sommer erfolgt am ersten Sonntag im April. "
      "\nDie Uhr wird um 2:00 AM um eine Stunde vorgestellt"),
    W("Ora legale AUTO. \nAttuale è inverno \nIl passaggio all'estate sarà la prima domenica di aprile. "
      "\nL'orologio verrà avanzato di un'ora alle 2:00 AM"),
    "Zomertijd AUTO. \nHuidig is winter \nDe overgang naar zomer is de eerste zondag van april. "
    "\nDe klok gaat om 2:00 AM een uur vooruit",
};
const Texts6 kModeDisabled = {
    W("El cambio de horario de verano está deshabilitado."), "Daylight Saving Time change is disabled.",
    W("Le changement d'heure d'été est désactivé."),         "Die Sommerzeitumstellung ist deaktiviert.",
    W("Il cambio dell'ora legale è disabilitato."),           "De zomertijdwissel is uitgeschakeld.",
};
const Texts6 kRemapRefused = {
    "El remapeo de todo el reloj debe ser 1..245 o 255 para deshabilitar.",
    "Remapping of all clock must be 1..245 or 255 to disable.",
    W("Le remappage de toute l'horloge doit être 1..245 ou 255 pour le désactiver."),
    W("Die Umsetzung der ganzen Uhr muss 1..245 sein, oder 255 zum Abschalten."),
    "La rimappatura di tutto l'orologio deve essere 1..245 o 255 per disabilitare.",
    "Het hertoewijzen van de hele klok moet 1..245 zijn, of 255 om uit te schakelen.",
};
constexpr const char* kGatewayRemapNote =
    "On the GTW7 the RTCC is automatically remapped into ADIs 201..210 (GTW7 scope) ADI-1201..1210)";

// The position is the month byte, so "DISABLED" has to stay at 0 for January to be 1.
const char* const kMonths[] = {"DISABLED", "January", "February", "March",     "April",   "May",     "June",
                               "July",     "August",  "September", "October", "November", "December"};
// Entries 0 to 2 equal the stored mode byte. The manual entry does not, and DstModeEntry and
// DstModeByte translate it.
const char* const kModes[] = {"Daylight saving time DISABLED", " Automatic change, current = SUMMER",
                              " Automatic change, current = WINTER", " Daylight Saving Time change MANUAL"};
const char* const kRoles[] = {"Receives: Time-Syncronization-Service (Slave)",
                              "Sends: Time-Syncronization-Service (Master)",
                              "Sends and Receives: Time-Syncronization-Service (Master/Slave)"};

constexpr int kRuleIds[] = {IDC_DST_SUMMER_HOUR, IDC_DST_SUMMER_DAY, IDC_DST_SUMMER_MONTH,
                            IDC_DST_WINTER_HOUR, IDC_DST_WINTER_DAY, IDC_DST_WINTER_MONTH};

// Some reads are asked twice and the second answer taken: the clock chip's bus
// answers the first with what it held before.
int SendTwice(const std::string& frame, std::string& reply) {
    // The result of the first exchange is dropped; both the reply and the returned code come from
    // the second.
    SendAndWait(frame, reply);
    return SendAndWait(frame, reply);
}

int RuleByte(int value) {
    return value < 0 ? 0 : value; // a month never selected goes as "DISABLED"
}

} // namespace

// Brings bytes read from the controller into the ranges that DoDataExchange checks, so that a
// later UpdateData(TRUE) does not fail on them. Six bytes of 255 become 22, 1, 12 and 2, 1, 12.
// The hour limits differ because summer adds an hour and winter takes one off: 22 becomes 23 and 1
// becomes 0, both still on the same day. Month 0 is kept, as it means disabled.
void CorrectDstRules(DstRules& r) {
    if (r.summerHour > 22) r.summerHour = 22;
    if (r.summerDay == 0 || r.summerDay > 31) r.summerDay = 1;
    if (r.summerMonth > 12) r.summerMonth = 12;
    if (r.winterHour == 0 || r.winterHour > 23) r.winterHour = 2;
    if (r.winterDay == 0 || r.winterDay > 31) r.winterDay = 1;
    if (r.winterMonth > 12) r.winterMonth = 12;
}

std::string DstRulesWriteFrame(const DstRules& r) {
    // Summer hour, day and month, then the same for winter; ReadDstRules fills DstRules from the
    // same positions.
    const std::uint8_t bytes[] = {
        static_cast<std::uint8_t>(r.summerHour),           static_cast<std::uint8_t>(r.summerDay),
        static_cast<std::uint8_t>(RuleByte(r.summerMonth)), static_cast<std::uint8_t>(r.winterHour),
        static_cast<std::uint8_t>(r.winterDay),            static_cast<std::uint8_t>(RuleByte(r.winterMonth))};
    return TableWriteFrame(kTableRam, kRamDst, 0, bytes);
}

int DstModeEntry(int stored) {
    // 0, 1 and 2 are list positions already; a higher byte, such as 255, selects the manual entry.
    return stored > 2 ? kDstManualEntry : stored;
}

int DstModeByte(int entry) {
    // Manual and an empty list are both stored as 255. A stored 7 is therefore shown as manual and
    // goes back as 255.
    return entry < 0 || entry > 2 ? 255 : entry;
}

bool ClockRemapAccepted(const ClockRemap& remap) {
    // Only the field at position 5 has a gap in its range: 245 passes, 246 to 254 are refused, and
    // kClockRemapNone passes as the disabling value. The lower limit of 1 is checked in
    // DoDataExchange.
    const int block = remap[kSixRegisterField];
    return block <= kLastBlockStart || block == kClockRemapNone;
}

std::string ClockRemapWriteFrame(const ClockRemap& remap) {
    std::uint8_t bytes[kRemapBlock];
    // The first six fields go to consecutive addresses in array order; the year, last in the
    // array, is left to ClockRemapYearWriteFrame.
    for (int i = 0; i < kRemapBlock; ++i)
        bytes[i] = static_cast<std::uint8_t>(remap[static_cast<std::size_t>(i)]);
    return ExtMemoryWriteFrame(kBankSystem, kRemapFirst, bytes);
}

std::string ClockRemapYearWriteFrame(const ClockRemap& remap) {
    const std::uint8_t byte[] = {static_cast<std::uint8_t>(remap[kClockRemapFields - 1])};
    return ExtMemoryWriteFrame(kBankSystem, kRemapYear, byte);
}

std::string ClockLineText(const std::string& reply) {
    auto b = [&reply](int i) { return HexToByte(ReplyByteOffset(i), reply); };
    // The byte comes from the device, so it is checked before it indexes the table; a 9 shows the
    // "Invalid" name.
    const int weekday = b(4);
    const std::string& name = Tr6(kWeekdays[weekday < static_cast<int>(kWeekdays.size()) ? weekday : 0]);
    // The hour is not padded but minutes and seconds are, so 9, 5 and 7 in bytes 5 to 7 show as
    // 9:05:07. The year is a word, taken from the start of the reply.
    return Format("%d:%02d:%02d  %d/%02d/%04d %s", b(5), b(6), b(7), b(3), b(2), HexToWord(1, reply),
                  name.c_str());
}

CDst::CDst() : CDeviceDialog(IDD_DST) {
    ON_BN_CLICKED(IDC_DST_SYNC, &CDst::SyncClockWithPc);
    ON_BN_CLICKED(IDC_DST_APPLY, &CDst::ApplyDstRules);
    ON_CBN_SELCHANGE(IDC_DST_MODE, &CDst::ShowDstModeText);
    ON_BN_CLICKED(IDC_DST_SET, &CDst::SetClockRemap);
    ON_BN_CLICKED(IDC_DST_DISABLE_ALL, &CDst::DisableClockRemap);
    ON_CBN_SELCHANGE(IDC_DST_ROLE, &CDst::SetTimeSyncRole);
    ON_BN_CLICKED(IDC_DST_I2C, &CDst::ShowI2cDebug);
}

void CDst::DoDataExchange(CDataExchange* pDX) {
    CDeviceDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_DST_SUMMER_HOUR, m_rules.summerHour);
    DDV_MinMaxInt(pDX, m_rules.summerHour, 0, 22);
    DDX_Text(pDX, IDC_DST_SUMMER_DAY, m_rules.summerDay);
    DDV_MinMaxInt(pDX, m_rules.summerDay, 1, 31);
    DDX_CBIndex(pDX, IDC_DST_SUMMER_MONTH, m_rules.summerMonth);
    DDX_Text(pDX, IDC_DST_WINTER_HOUR, m_rules.winterHour);
    DDV_MinMaxInt(pDX, m_rules.winterHour, 1, 23);
    DDX_Text(pDX, IDC_DST_WINTER_DAY, m_rules.winterDay);
    DDV_MinMaxInt(pDX, m_rules.winterDay, 1, 31);
    DDX_CBIndex(pDX, IDC_DST_WINTER_MONTH, m_rules.winterMonth);
    DDX_CBIndex(pDX, IDC_DST_MODE, m_mode);
    // The control ids are consecutive and follow the order of m_remap, so a change in one order
    // needs the same change in the other.
    for (int i = 0; i < kClockRemapFields; ++i) {
        int& field = m_remap[static_cast<std::size_t>(i)];
        DDX_Text(pDX, IDC_DST_REMAP_HOURS + i, field);
        DDV_MinMaxInt(pDX, field, 1, 255);
    }
    DDX_CBIndex(pDX, IDC_DST_ROLE, m_role);
}

BOOL CDst::OnInitDialog() {
    auto fill = [this](int id, auto& items) {
        if (auto* combo = dynamic_cast<CComboBox*>(GetDlgItem(id)))
            for (const char* item : items)
                combo->AddString(item);
    };
    fill(IDC_DST_SUMMER_MONTH, kMonths);
    fill(IDC_DST_WINTER_MONTH, kMonths);
    fill(IDC_DST_MODE, kModes);
    fill(IDC_DST_ROLE, kRoles);
    // The lists are filled before this call, because DDX_CBIndex can select only positions that
    // exist.
    CDeviceDialog::OnInitDialog();
    ReadFromDevice();
    return TRUE;
}

void CDst::OnCancel() {
    CloseDeviceDialog(*this);
}

void CDst::OnTimer(UINT_PTR idEvent) {
    if (idEvent == kClockTimer) ShowRealTimeClock();
}

// --- initialisation ---

void CDst::ReadFromDevice() {
    CVersionID gate;
    gate.m_requiredVersion = kDstFirmware;
    gate.DoModal(); // informs only: the dialog goes on whatever it decides
    // The year can be typed only from firmware 3.062 on; with older firmware its field is
    // disabled.
    if (CWnd* year = GetDlgItem(IDC_DST_REMAP_YEAR)) year->EnableWindow(g_firmwareVersion >= kYearRemapFirmware);
    // Without a port nothing is read and the clock timer is not started.
    if (!OpenPort()) return;
    const int showRole = g_gtw7Standalone ? SW_SHOW : SW_HIDE;
    if (CWnd* role = GetDlgItem(IDC_DST_ROLE)) role->ShowWindow(showRole);
    if (CWnd* label = GetDlgItem(IDC_DST_ROLE_LABEL)) label->ShowWindow(showRole);
    std::string reply;
    if (g_gtw7Standalone) {
        SetWindowText("-- GTW7--: Daylight saving time and real time clock setup");
        if (SendAndWait(EepromReadFrame(kGatewayTimeSyncRole), reply) == 0 && ReplyHasBytes(reply, 1)) {
            const int role = HexToByte(ReplyByteOffset(0), reply);
            // A code beyond the three roles leaves the list empty, and SetTimeSyncRole sends
            // nothing for an empty list.
            m_role = role < static_cast<int>(std::size(kRoles)) ? role : -1;
        }
    }
    ReadIdentityLine();
    ReadDstRules();
    ReadDstMode();
    ReadClockRemap();
    // Has to come before ShowDstModeText, which starts by copying the controls back and would
    // otherwise lose the values just read.
    UpdateData(FALSE);
    ShowDstModeText();
    // Started last, so the first clock read comes after all the initial ones.
    StartClockTimer();
}

void CDst::ReadIdentityLine() {
    std::string reply;
    if (IdentifyController(reply) != 0) return;
    std::string version;
    // The version takes up to 8 characters; a shorter one ends at the first zero byte, and the
    // rest is cut off below.
    for (int i = 0; i < 8; ++i)
        version += static_cast<char>(HexToByte(ReplyByteOffset(i), reply));
    if (const auto end = version.find('\0'); end != std::string::npos) version.resize(end);
    // The voltage is a word in tenths of a volt, so 33 shows as 3.3.
    const double volts = HexToWord(ReplyByteOffset(10), reply) / 10.0;
    SetDlgItemText(IDC_DST_IDENTITY, Format(Tr6(kIdentityLine).c_str(), version.c_str(), volts));
}

void CDst::ReadDstRules() {
    std::string reply;
    if (SendAndWait(TableReadFrame(kTableRam, kRamDst, 0), reply) == 0 && ReplyHasBytes(reply, 6)) {
        auto b = [&reply](int i) { return HexToByte(ReplyByteOffset(i), reply); };
        // By position, in the order DstRulesWriteFrame sends them.
        m_rules = {b(0), b(1), b(2), b(3), b(4), b(5)};
    }
    // Runs after a failed read too, so the members lie within the checked ranges either way.
    CorrectDstRules(m_rules);
}

void CDst::ReadDstMode() {
    std::string reply;
    // If the read fails, m_mode keeps its value and the list shows that.
    if (SendTwice(EepromReadFrame(kEepromDstMode), reply) == 0 && ReplyHasBytes(reply, 1))
        m_mode = DstModeEntry(HexToByte(ReplyByteOffset(0), reply));
}

void CDst::ReadClockRemap() {
    // The gateway is not asked; all fields show the disabled value, as its remap is fixed and
    // cannot be set here.
    if (g_gtw7Standalone) {
        m_remap.fill(kClockRemapNone);
        return;
    }
    std::string reply;
    if (SendTwice(EepromReadFrame(kRemapFirst), reply) == 0 && ReplyHasBytes(reply, kRemapBlock))
        for (int i = 0; i < kRemapBlock; ++i)
            m_remap[static_cast<std::size_t>(i)] = HexToByte(ReplyByteOffset(i), reply);
    // Independent of the read above: if one fails, the other still fills its part of m_remap.
    if (SendTwice(EepromReadFrame(kRemapYear), reply) == 0 && ReplyHasBytes(reply, 1))
        m_remap[kClockRemapFields - 1] = HexToByte(ReplyByteOffset(0), reply);
}

// --- the clock ---

void CDst::StartClockTimer() {
    // The gateway is asked every 2 seconds, a controller every second.
    ArmTimer(kClockTimer, g_gtw7Standalone ? kGatewayTickMs : kControllerTickMs);
}

void CDst::ShowRealTimeClock() {
    // The timer is stopped for the exchange and rearmed at the end, so a slow reply cannot let
    // ticks pile up. The interval therefore counts from the end of one read to the start of the
    // next. A failed read also rearms it, and the line recovers with the next good reply.
    KillTimer(kClockTimer);
    std::string reply;
    if (SendAndWait(TableReadFrame(kTableRam, kRamClock, 0), reply) == 0 && ReplyHasBytes(reply, kClockBytes))
        SetDlgItemText(IDC_DST_CLOCK, ClockLineText(reply));
    else
        SetDlgItemText(IDC_DST_CLOCK, "Error reading RTCC");
    ProcessClock().Sleep(kTickPauseMs);
    StartClockTimer();
}

void CDst::SyncClockWithPc() {
    std::string reply;
    for (int i = 0; i < 3; ++i)
        SendAndWait(CommandFFrame(), reply);
    // The PC's time is taken after the three command frames, just before it is sent, so the time
    // they need does not make it late.
    SendAndWait(ClockSetFrameFor(ProcessClock().Now()), reply);
}

// --- daylight saving ---

void CDst::ApplyDstRules() {
    // The rules are sent in every mode, so their fields must be in range even while they are
    // disabled.
    if (!UpdateData(TRUE)) return;
    std::string reply;
    SendAndWait(DstRulesWriteFrame(m_rules), reply);
    // The mode is kept in EEPROM, apart from the rules in the RAM table, hence the second frame.
    SendAndWait(EepromWriteFrame(kEepromDstMode, DstModeByte(m_mode)), reply);
}

void CDst::ShowDstModeText() {
    UpdateData(TRUE);
    // The rule fields can be edited only in manual mode; the two automatic texts name fixed change
    // dates instead.
    const bool manual = m_mode == kDstManualEntry;
    for (int id : kRuleIds)
        if (CWnd* field = GetDlgItem(id)) field->EnableWindow(manual);
    const Texts6* text = manual ? &kModeManual
                         : m_mode == 1 ? &kModeSummer
                         : m_mode == 2 ? &kModeWinter
                         : m_mode == 0 ? &kModeDisabled
                                       : nullptr;
    // Without a selection the text is cleared, so no description of an earlier mode remains.
    SetDlgItemText(IDC_DST_MODE_TEXT, text ? Tr6(*text) : std::string());
}

// --- the remap ---

bool CDst::RefusedOnGateway() {
    // Tells the caller to stop and shows why. SetClockRemap and DisableClockRemap ask this before
    // they touch a field or send a frame.
    if (!g_gtw7Standalone) return false;
    AfxMessageBox(kGatewayRemapNote, MB_ICONINFORMATION);
    return true;
}

void CDst::SetClockRemap() {
    if (RefusedOnGateway()) return;
    if (!UpdateData(TRUE)) return;
    // Checked before either frame goes out, so a refused block start leaves the stored remap, the
    // year included, unchanged.
    if (!ClockRemapAccepted(m_remap)) {
        AfxMessageBox(Tr6(kRemapRefused));
        return;
    }
    std::string reply;
    SendAndWait(ClockRemapWriteFrame(m_remap), reply);
    SendAndWait(ClockRemapYearWriteFrame(m_remap), reply);
}

void CDst::DisableClockRemap() {
    if (RefusedOnGateway()) return;
    m_remap.fill(kClockRemapNone);
    // The controls need the value as well as m_remap, because SetClockRemap first copies the
    // controls back and would otherwise send the old numbers. Setting them one by one leaves edits
    // in the other controls alone.
    for (int i = 0; i < kClockRemapFields; ++i)
        SetDlgItemInt(IDC_DST_REMAP_HOURS + i, kClockRemapNone);
    SetClockRemap();
}

// --- the gateway ---

void CDst::SetTimeSyncRole() {
    // An empty list gives -1, which the cast below would turn into 255, so it is not sent.
    if (!UpdateData(TRUE) || m_role < 0) return;
    const std::uint8_t byte[] = {static_cast<std::uint8_t>(m_role)};
    std::string reply;
    if (SendAndWait(ExtMemoryWriteFrame(kBankSystem, kGatewayTimeSyncRole, byte), reply) == 0)
        AfxMessageBox("Time synchronization service mode changed.", MB_ICONINFORMATION);
}

void CDst::ShowI2cDebug() {
    std::string reply;
    // Reads the same record as ReadDstRules, but needs 14 bytes: 0 to 5 hold the rules, 6 to 13
    // the values shown here. A failed or short reply leaves the text as it was.
    if (SendTwice(TableReadFrame(kTableRam, kRamDst, 0), reply) != 0 || !ReplyHasBytes(reply, kI2cFirst + kI2cBytes))
        return;
    auto b = [&reply](int i) { return HexToByte(ReplyByteOffset(kI2cFirst + i), reply); };
    // The id is also that of the button that calls this method, so the values replace its caption.
    SetDlgItemText(IDC_DST_I2C, Format("I2C: %d, %d, %d, %d, %d, %d, %d, %d", b(0), b(1), b(2), b(3), b(4), b(5),
                                       b(6), b(7)));
}
