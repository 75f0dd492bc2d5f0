/*
 * Runs three password dialogs and converts controller passwords between text and record bytes.
 * CPassword turns a typed password into a service level, first from the PC's own passwords and
 * then, on newer firmware, from two held in the controller. CPasswordTQ8write edits the
 * controller's three passwords, its power-on level and its open time in EEPROM. CpassrordTQ8open
 * sends a password to the access table and polls the same table once a second to show the
 * resulting level. Their traffic passes through Read and Write, which wait for the reply before
 * returning.
 */
#include "device/Passwords.h"

#include <algorithm>
#include <cstdint>
#include <optional>

#include "device/DeviceTexts.h"
#include "link/Frame.h"
#include "link/SendAndWait.h"
#include "link/Tables.h"
#include "platform/io/Encoding.h"
#include "platform/io/TextFile.h"
#include "resources/celmora/LinkTemplates.h"
#include "state/Identity.h"
#include "state/Language.h"
#include "state/RunMode.h"

namespace {

// CPassword skips the controller's passwords below this version, and CpassrordTQ8open closes at
// once.
constexpr float kAccessControlFirmware = 2.18f;
// Width of one password slot in EEPROM and of the unlock record. The slots lie back to back, so
// the password of level n starts at kEepromPasswords + 8 * n.
constexpr int kPasswordLength = 8;
constexpr UINT_PTR kTimerId = 1;
// Indexed by the radio's distance from the first one, so the order must follow the control IDs.
constexpr int kPowerOnValues[] = {0, 1, 2, 3, 255}; // radios 1562..1566; 255 disables access control

// --- texts ---

const Texts6 kPasswordTitle = {W("Introducir contraseña"), "Password entry",
                                  "Saisie du mot de passe",   "Passworteingabe",
                                  "Inserimento password",     "Wachtwoord invoeren"};
const Texts6 kInputPassword = {
    W("Introduzca la contraseña:"), "Input password:",       "Saisir le mot de passe :",
    "Passwort eingeben:",           "Inserire la password:", "Voer wachtwoord in:"};

const Texts6 kAccessKeysTitle = {"Claves de acceso",    "Access keys",       W("Clés d'accès"),
                                    W("Zugangsschlüssel"), "Chiavi di accesso", "Toegangssleutels"};
const Texts6 kSaveChanges = {"Guardar cambios",         "Save changes",    "Enregistrer les modifications",
                                W("Änderungen speichern"), "Salva modifiche", "Wijzigingen opslaan"};
const Texts6 kAccessSettings = {"Ajustes de nivel de acceso",          "Access level settings",
                                   W("Réglages du niveau d'accès"),       "Einstellungen der Zugriffsebene",
                                   "Impostazioni del livello di accesso", "Instellingen toegangsniveau"};
const Texts6 kEnterPasswords = {W("Introduzca las contraseñas (distingue mayúsculas y minúsculas)"),
                                   "Enter passwords (it is case-sensitive)",
                                   W("Saisir les mots de passe (sensible à la casse)"),
                                   W("Passwörter eingeben (Groß-/Kleinschreibung beachten)"),
                                   "Inserire le password (distingue maiuscole e minuscole)",
                                   "Wachtwoorden invoeren (hoofdlettergevoelig)"};
const Texts6 kPowerOnLevel = {"Nivel de acceso al arrancar",
                                 "Power-on access level",
                                 W("Niveau d'accès à la mise sous tension"),
                                 "Zugriffsebene beim Einschalten",
                                 "Livello di accesso all'accensione",
                                 "Toegangsniveau bij inschakelen"};
const Texts6 kMinutesOpen = {"Minutos que el acceso permanece abierto",
                                "Minutes access is open",
                                W("Minutes d'ouverture de l'accès"),
                                "Minuten, die der Zugriff offen bleibt",
                                "Minuti di accesso aperto",
                                "Minuten dat de toegang open blijft"};
const Texts6 kLevel0Label = {
    "Nivel 0: Acceso total, administrador",        "Level 0: Full Access Administrator",
    W("Niveau 0 : Accès complet, administrateur"), "Ebene 0: Vollzugriff, Administrator",
    "Livello 0: Accesso completo, amministratore", "Niveau 0: Volledige toegang, beheerder"};
const Texts6 kLevel1Label = {W("Nivel 1: Operar y forzar salidas binarias y analógicas"),
                                "Level 1: Operate and force binary and analog outputs",
                                "Niveau 1 : Commander et forcer les sorties binaires et analogiques",
                                W("Ebene 1: Binäre und analoge Ausgänge bedienen und übersteuern"),
                                "Livello 1: Comandare e forzare le uscite binarie e analogiche",
                                "Niveau 1: Binaire en analoge uitgangen bedienen en forceren"};
const Texts6 kLevel2Label = {W("Nivel 2: Modificar parámetros, horarios y gráficas"),
                                "Level 2: Modify Parameters, Schedules, and Charts",
                                W("Niveau 2 : Modifier les paramètres, horaires et graphiques"),
                                W("Ebene 2: Parameter, Zeitpläne und Diagramme ändern"),
                                "Livello 2: Modificare parametri, orari e grafici",
                                "Niveau 2: Parameters, schema's en grafieken wijzigen"};
const Texts6 kLevel3Radio = {"Nivel 3, solo lectura", "Level 3, Read Only",      "Niveau 3, lecture seule",
                                "Ebene 3, nur Lesen",    "Livello 3, sola lettura", "Niveau 3, alleen lezen"};
const Texts6 kDisabledRadio = {"Control de acceso desactivado (equivale al nivel 0)",
                                  "Access control disabled (Equivalent to Level-0)",
                                  W("Contrôle d'accès désactivé (équivaut au niveau 0)"),
                                  "Zugriffskontrolle deaktiviert (entspricht Ebene 0)",
                                  "Controllo di accesso disattivato (equivale al livello 0)",
                                  "Toegangscontrole uitgeschakeld (gelijk aan niveau 0)"};
const Texts6 kPasswordsSaved = {W("Claves de acceso y configuración guardadas correctamente."),
                                   "Passwords have been saved.",
                                   W("Les mots de passe ont été enregistrés."),
                                   W("Die Passwörter wurden gespeichert."),
                                   "Le password sono state salvate.",
                                   "De wachtwoorden zijn opgeslagen."};

const Texts6 kUnlockTitle = {
    W("Contraseña para cambiar la configuración"), "Password to change configuration",
    "Mot de passe pour modifier la configuration", W("Passwort zum Ändern der Konfiguration"),
    "Password per modificare la configurazione",   "Wachtwoord om de configuratie te wijzigen"};
const Texts6 kOkAndContinue = {"Aceptar y continuar", "Ok and continue", "Ok et continuer",
                                  "Ok und weiter",       "Ok e continua",   "Ok en doorgaan"};
const Texts6 kInputAccessPassword = {
    W("Introduzca la contraseña de acceso:"), "Input acces password:",
    W("Saisir le mot de passe d'accès :"),    "Zugangspasswort eingeben:",
    "Inserire la password di accesso:",       "Voer het toegangswachtwoord in:"};
const Texts6 kMinimumVersion = {
    W("La versión mínima que debe tener cargada el controlador para la función de control de acceso por "
      "contraseña es la 2.18.b"),
    "The minimum version that needs to have loaded the driver for the password access control function is "
    "2.18.b",
    W("La version minimale que le contrôleur doit avoir chargée pour la fonction de contrôle d'accès par mot "
      "de "
      "passe est la 2.18.b"),
    W("Die Mindestversion, die der Regler für die Zugriffskontrolle per Passwort geladen haben muss, ist "
      "2.18.b"),
    W("La versione minima che il controllore deve avere caricata per la funzione di controllo di accesso con "
      "password è la 2.18.b"),
    "De minimale versie die de regelaar geladen moet hebben voor de toegangscontrole met wachtwoord is "
    "2.18.b"};
const Texts6 kStartupSettings = {
    "Ajustes de arranque:",      "Startup Settings:",       W("Réglages au démarrage :"),
    "Einstellungen beim Start:", "Impostazioni all'avvio:", "Opstartinstellingen:"};
const Texts6 kLevelWord = {"Nivel", "Level", "Niveau", "Ebene", "Livello", "Niveau"};
const Texts6 kCurrent = {"Actual:", "Current:", "Actuel :", "Aktuell:", "Attuale:", "Huidig:"};
const Texts6 kMinutesRemaining = {"Minutos restantes:",    "Minutes remaining:", "Minutes restantes :",
                                     "Verbleibende Minuten:", "Minuti rimanenti:",  "Resterende minuten:"};
// Indexed by access level 0..3; entry 4 stands for disabled access control, so raw bytes such as
// 255 must be reduced to 4 first.
const Texts6 kLevelNames[5] = {
    {"Acceso total, administrador", "Full Access, administrator", W("Accès complet, administrateur"),
     "Vollzugriff, Administrator", "Accesso completo, amministratore", "Volledige toegang, beheerder"},
    {W("Mandar y forzar las salidas binarias y analógicas"),
     "Command and override the binary and analog outputs",
     "Commander et forcer les sorties binaires et analogiques",
     W("Binäre und analoge Ausgänge schalten und übersteuern"),
     "Comandare e forzare le uscite binarie e analogiche",
     "Binaire en analoge uitgangen bedienen en forceren"},
    {W("Modificar parámetros, horarios y gráficas"), "Modify parameters, schedules and graphs",
     W("Modifier les paramètres, horaires et graphiques"), W("Parameter, Zeitpläne und Diagramme ändern"),
     "Modificare parametri, orari e grafici", "Parameters, schema's en grafieken wijzigen"},
    {"Solo lectura", "Read only", "Lecture seule", "Nur Lesen", "Sola lettura", "Alleen lezen"},
    {"Control de acceso desactivado (equivale al nivel 0)", "Access control disabled (Equivalent to Level-0)",
     W("Contrôle d'accès désactivé (équivaut au niveau 0)"),
     "Zugriffskontrolle deaktiviert (entspricht Ebene 0)",
     "Controllo di accesso disattivato (equivale al livello 0)",
     "Toegangscontrole uitgeschakeld (gelijk aan niveau 0)"},
};

// Reads one record: the reply, or nothing when the transaction failed.
std::optional<std::string> Read(const std::string& frame) {
    std::string reply;
    // Zero means success. The empty optional lets a caller tell a failed read from a record full
    // of zeros and keep the values it already has.
    if (SendAndWait(frame, reply) != 0) return std::nullopt;
    return reply;
}

// Sends a frame for its effect; the reply is received, which completes the exchange, and then
// dropped.
void Write(const std::string& frame) {
    std::string reply;
    SendAndWait(frame, reply); // the routine reports link failures itself
}

} // namespace

// --- wire format ---

std::string ControllerPasswordFromReply(std::string_view reply, int firstByte) {
    // The reply carries each byte as two hex digits from position 1 on, so byte n is at 1 + 2 * n.
    // With firstByte 8 the first character is read at position 17. A password shorter than eight
    // characters ends at a zero byte or at 0xFF, the value of erased EEPROM; one of eight
    // characters has no terminator. A slot that starts with either value gives an empty password.
    std::string password;
    for (int i = 0; i < kPasswordLength; ++i) {
        const int byte = HexToByte(static_cast<std::size_t>(1 + 2 * (firstByte + i)), reply);
        if (byte == 0 || byte == 0xFF) break;
        password.push_back(static_cast<char>(byte));
    }
    return password;
}

bool ControllerPasswordMatches(std::string_view stored, std::string_view typed) {
    // An empty slot means that no password is set, and without this test an empty entry would
    // match it.
    if (stored.empty()) return false;
    // Both texts are compared as if padded with zeros to eight characters, so "abc" and "abcd"
    // differ at the fourth. The comparison is case-sensitive and looks at no character past the
    // eighth, the width of a slot.
    for (std::size_t i = 0; i < kPasswordLength; ++i) {
        const char s = i < stored.size() ? stored[i] : '\0';
        const char t = i < typed.size() ? typed[i] : '\0';
        if (s != t) return false;
        // The characters are equal here, so a zero in one means that both texts have ended.
        if (s == '\0') return true;
    }
    return true;
}

std::string UnlockFrame(std::string_view password) {
    // The record has a fixed length: a short password is followed by zeros and anything past eight
    // characters is left out. "abc" becomes three character bytes and five zeros.
    std::uint8_t bytes[kPasswordLength] = {};
    for (std::size_t i = 0; i < password.size() && i < kPasswordLength; ++i)
        bytes[i] = static_cast<std::uint8_t>(password[i]);
    return TableWriteFrame(kTableAccess, 0, 0, bytes);
}

// --- CPassword ---

CPassword::CPassword() : CDialog(IDD_PASSWORD) {
    ON_BN_CLICKED(IDC_PASSWORD_OK, &CPassword::OnOk);
}

void CPassword::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_PASSWORD_TEXT, m_typed);
    // Longer than the controller's eight characters because the same entry is also checked against
    // the PC's own passwords.
    DDV_MaxChars(pDX, m_typed, 50);
}

BOOL CPassword::OnInitDialog() {
    CDialog::OnInitDialog();
    m_passwords.Load(LevelPasswords::DefaultPath());
    // The level a caller finds when the dialog is closed without OnOk.
    m_grantedLevel = 1;
    SetWindowText(Tr6(kPasswordTitle));
    SetDlgItemText(IDC_PASSWORD_LABEL, Tr6(kInputPassword));
    return TRUE;
}

void CPassword::OnOk() {
    // A failed validation leaves the dialog open for another try.
    if (!UpdateData(TRUE)) return;
    // The PC's passwords give the starting level, which stands when the firmware is too old, the
    // read fails or neither controller password matches.
    m_grantedLevel = PcLevelFor(m_passwords, m_typed, g_language == 0);
    if (g_firmwareVersion >= kAccessControlFirmware) {
        // Two of the controller's own passwords also open the service levels; a
        // later match overrides an earlier one.
        if (const auto reply = Read(EepromReadFrame(kEepromPasswords))) {
            // One EEPROM read returns two slots: the controller's level 0 password in bytes 0..7
            // gives level 5, and its level 1 password in bytes 8..15 gives level 4. If both slots
            // hold the same text, the result is 4.
            if (ControllerPasswordMatches(ControllerPasswordFromReply(*reply, 0), m_typed))
                m_grantedLevel = 5;
            if (ControllerPasswordMatches(ControllerPasswordFromReply(*reply, 8), m_typed))
                m_grantedLevel = 4;
        }
    }
    // IDOK says only that an entry was made; the outcome is in m_grantedLevel.
    EndDialog(IDOK);
}

// --- CPasswordTQ8write ---

CPasswordTQ8write::CPasswordTQ8write() : CDialog(IDD_PASSWORD_TQ8_WRITE) {
    // One handler serves the five radios. Their IDs must be consecutive, because OnPowerOnLevel
    // uses the distance from the first as an index.
    ON_CONTROL_RANGE(BN_CLICKED, IDC_POWER_ON_LEVEL_0, IDC_POWER_ON_DISABLED,
                     &CPasswordTQ8write::OnPowerOnLevel);
    ON_BN_CLICKED(IDC_SAVE_CHANGES, &CPasswordTQ8write::OnSaveChanges);
}

void CPasswordTQ8write::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    // Holds the position of the chosen radio, 0..4, and not the stored byte: disabled is 4 here
    // but 255 in EEPROM.
    DDX_Radio(pDX, IDC_POWER_ON_LEVEL_0, m_powerOnIndex);
    DDX_Text(pDX, IDC_ACCESS_MINUTES, m_minutes);
    DDV_MinMaxInt(pDX, m_minutes, 1, 60);
    // Listed by level, so that edits[n] goes with m_passwords[n] and with slot n in EEPROM.
    const int edits[3] = {IDC_LEVEL0_PASSWORD, IDC_LEVEL1_PASSWORD, IDC_LEVEL2_PASSWORD};
    for (int level = 0; level < 3; ++level) {
        DDX_Text(pDX, edits[level], m_passwords[level]);
        DDV_MaxChars(pDX, m_passwords[level], kPasswordLength);
    }
}

// Levels 0..2 use one text both for the password label and for the power-on radio, so a change of
// wording shows in both places. Level 3 and disabled appear only as radios, since they have no
// password to edit.
void CPasswordTQ8write::SetCaptions() {
    SetWindowText(Tr6(kAccessKeysTitle));
    SetDlgItemText(IDCANCEL, Tr6(kCaptionExit));
    SetDlgItemText(IDC_SAVE_CHANGES, Tr6(kSaveChanges));
    SetDlgItemText(IDC_ACCESS_GROUP, Tr6(kAccessSettings));
    SetDlgItemText(IDC_PASSWORDS_GROUP, Tr6(kEnterPasswords));
    SetDlgItemText(IDC_POWER_ON_GROUP, Tr6(kPowerOnLevel));
    SetDlgItemText(IDC_MINUTES_LABEL, Tr6(kMinutesOpen));
    SetDlgItemText(IDC_LEVEL0_LABEL, Tr6(kLevel0Label));
    SetDlgItemText(IDC_LEVEL1_LABEL, Tr6(kLevel1Label));
    SetDlgItemText(IDC_LEVEL2_LABEL, Tr6(kLevel2Label));
    SetDlgItemText(IDC_POWER_ON_LEVEL_0, Tr6(kLevel0Label));
    SetDlgItemText(IDC_POWER_ON_LEVEL_1, Tr6(kLevel1Label));
    SetDlgItemText(IDC_POWER_ON_LEVEL_2, Tr6(kLevel2Label));
    SetDlgItemText(IDC_POWER_ON_LEVEL_3, Tr6(kLevel3Radio));
    SetDlgItemText(IDC_POWER_ON_DISABLED, Tr6(kDisabledRadio));
}

BOOL CPasswordTQ8write::OnInitDialog() {
    CDialog::OnInitDialog();
    SetCaptions();
    if (const auto state = Read(TableReadFrame(kTableAccess, 0, 0))) {
        // Byte 0 of the access record is the power-on level. Values above 3 select the fifth
        // radio, so 255 shows as access control disabled.
        const int powerOn = HexToByte(1, *state);
        m_powerOnIndex = powerOn > 3 ? 4 : powerOn;
        // Position 7 is byte 3, the minutes that access stays open. The minutes still remaining
        // are in byte 2, which ShowAccessState reads.
        m_minutes = HexToByte(7, *state);
    }
    if (const auto reply = Read(EepromReadFrame(kEepromPasswords))) {
        // The first read covers slots 0 and 1; slot 2 begins 16 bytes on and needs a read of its
        // own.
        m_passwords[0] = ControllerPasswordFromReply(*reply, 0);
        m_passwords[1] = ControllerPasswordFromReply(*reply, 8);
    }
    if (const auto reply = Read(EepromReadFrame(kEepromPasswords + 2 * kPasswordLength)))
        m_passwords[2] = ControllerPasswordFromReply(*reply, 0);
    // Comes after the reads so that their values reach the controls. Where a read failed, the
    // member's earlier value is shown.
    UpdateData(FALSE);
    return TRUE;
}

void CPasswordTQ8write::OnPowerOnLevel(UINT id) {
    // The level is written as soon as a radio is clicked, without waiting for the save button, and
    // leaving the dialog does not undo it. The level 3 radio has index 3 and writes 3; the
    // disabled radio has index 4 and writes 255.
    Write(EepromWriteFrame(kEepromPowerOnLevel, kPowerOnValues[id - IDC_POWER_ON_LEVEL_0]));
}

void CPasswordTQ8write::OnSaveChanges() {
    // Nothing is written unless the minutes and the password lengths pass the checks in
    // DoDataExchange.
    if (!UpdateData(TRUE)) return;
    for (int level = 0; level < 3; ++level) {
        const std::string& password = m_passwords[level];
        // The whole slot is written, one byte per frame, and the zeros after the text matter: when
        // "abcdefgh" is replaced by "abc", they clear the old "defgh". An empty field writes eight
        // zeros, which later read back as no password.
        for (int i = 0; i < kPasswordLength; ++i) {
            // The cast to unsigned char keeps accented characters within 128..255; where char is
            // signed they would otherwise become negative numbers.
            const int byte =
                i < static_cast<int>(password.size()) ? static_cast<unsigned char>(password[i]) : 0;
            // For example, the fourth character of the level 2 password goes to offset 8 * 2 + 3 =
            // 19.
            Write(EepromWriteFrame(kEepromPasswords + kPasswordLength * level + i, byte));
        }
    }
    // The power-on level is not saved here because OnPowerOnLevel has already written it.
    Write(EepromWriteFrame(kEepromAccessMinutes, m_minutes));
    AfxMessageBox(Tr6(kPasswordsSaved), MB_ICONINFORMATION);
    EndDialog(IDOK);
}

// --- CpassrordTQ8open ---

CpassrordTQ8open::CpassrordTQ8open() : CDialog(IDD_PASSWORD_TQ8_OPEN) {
    // This button sends the password and leaves the dialog open, so the new access state can be
    // watched; the other one also starts the countdown that closes it.
    ON_BN_CLICKED(IDC_PASSWORD_OK, &CpassrordTQ8open::OnOk);
    ON_BN_CLICKED(IDC_OK_AND_CONTINUE, &CpassrordTQ8open::OnOkAndContinue);
}

void CpassrordTQ8open::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_ACCESS_PROGRESS, m_progress);
    DDX_Text(pDX, IDC_PASSWORD_TEXT, m_typed);
    // Matches the eight bytes that UnlockFrame carries, so nothing typed is cut off.
    DDV_MaxChars(pDX, m_typed, kPasswordLength);
}

BOOL CpassrordTQ8open::OnInitDialog() {
    CDialog::OnInitDialog();
    SetWindowText(Tr6(kUnlockTitle));
    SetDlgItemText(IDC_OK_AND_CONTINUE, Tr6(kOkAndContinue));
    SetDlgItemText(IDC_PASSWORD_LABEL, Tr6(kInputAccessPassword));
    SetDlgItemText(IDCANCEL, Tr6(kCaptionExit));
    // The upper end, 5, is the position OnTimer sets on the tick that closes the dialog.
    m_progress.SetRange(0, 5);
    // Zero means that no closing is under way; OnTimer then only refreshes the state.
    m_closeCountdown = 0;
    if (g_firmwareVersion >= kAccessControlFirmware) {
        // The one-second timer drives both the state display and the closing countdown, so neither
        // runs if it can't be started.
        if (SetTimer(kTimerId, 1000) == 0) AfxMessageBox(Tr6(kTimerFailureText));
    } else {
        AfxMessageBox(Tr6(kMinimumVersion));
        // Older firmware has no access control to unlock, so the dialog ends after the message,
        // before a password can be typed.
        EndDialog(IDOK);
    }
    return TRUE;
}

void CpassrordTQ8open::OnOk() {
    if (!UpdateData(TRUE)) return;
    const std::string frame = UnlockFrame(m_typed);
    // The eight counts repetitions of the same complete frame, not characters; each frame already
    // holds the whole password.
    for (int i = 0; i < 8; ++i)
        Write(frame);
}

void CpassrordTQ8open::OnOkAndContinue() {
    OnOk();
    // Set after the password has been sent. The ticks take it through 4, 3 and 2 to 1, so the
    // dialog closes on the fourth tick, about four seconds later.
    m_closeCountdown = 5;
    // A second click would send the password again and restart the countdown.
    if (CWnd* button = GetDlgItem(IDC_OK_AND_CONTINUE)) button->EnableWindow(FALSE);
}

void CpassrordTQ8open::ShowAccessState() {
    const auto state = Read(TableReadFrame(kTableAccess, 0, 0));
    if (!state) return; // the last state stays on show
    // Bytes 0, 1 and 2 of the access record are the startup level, the current level and the
    // remaining minutes. The limit of 4 keeps the index inside kLevelNames: a stored 255 becomes
    // 4, shown as number 4 with the text for disabled access control.
    const int startup = std::min(HexToByte(1, *state), 4);
    const int current = std::min(HexToByte(3, *state), 4);
    const int minutes = HexToByte(5, *state);
    const std::string& level = Tr6(kLevelWord);
    // Two blocks give the startup and the current level, each as a number and its name, and a last
    // one the minutes. The arguments must keep the order of the format.
    SetDlgItemText(IDC_ACCESS_STATUS,
                   Format("%s\n\t[%s-%d]\t  %s\n%s\n\t[%s-%d]\t  %s\n%s\n\t[%d]",
                          Tr6(kStartupSettings).c_str(), level.c_str(), startup,
                          Tr6(kLevelNames[startup]).c_str(), Tr6(kCurrent).c_str(), level.c_str(),
                          current, Tr6(kLevelNames[current]).c_str(),
                          Tr6(kMinutesRemaining).c_str(), minutes));
}

void CpassrordTQ8open::OnTimer(UINT_PTR idEvent) {
    if (idEvent != kTimerId) return;
    // Runs on each tick, also during the countdown, so the level reached by the password is shown
    // before the dialog closes.
    ShowAccessState();
    if (m_closeCountdown != 0) {
        // The bar moves through 2, 3, 4 and 5 as the countdown falls from 5 to 2, so it is full on
        // the closing tick.
        m_progress.SetPos(7 - m_closeCountdown);
        // The count is lowered before the test, so the dialog ends at 1 and the count doesn't
        // reach the idle value 0 here.
        if (--m_closeCountdown == 1) EndDialog(IDOK);
    }
}
