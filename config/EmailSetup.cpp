/*
 * Backs two dialogs, one for the mail account and one for a single message, and supplies their
 * defaults from a key=value text. The defaults buttons load the settings anew on each press, cut
 * the file's values to the lengths the field checks accept, and push the result to the controls
 * with UpdateData(FALSE). Both OnInitDialog methods fill their combo box before the base call,
 * whose data exchange selects an entry by index. In the account dialog OnSave is the step that
 * pulls the controls back into the fields and closes with IDOK.
 */
#include "config/EmailSetup.h"

#include <iterator>

#include <sstream>

#include "platform/io/Encoding.h"
#include "platform/io/Paths.h"
#include "platform/io/TextFile.h"
#include "resources/celmora/GatewayIpTemplates.h"

namespace {

// Size limit handed to ReadTextFile; when that read fails, the defaults come back empty.
constexpr std::uintmax_t kDefaultsLargest = 8192;
constexpr int kDefaultPort = 587;
// Index into kModes, so it must move along with the 190-character entry.
constexpr int kSmallEmails = 1;

// The position of a text is the number DDX_CBIndex exchanges with m_mode; reordering the entries
// changes what a stored mode means.
const char* const kModes[] = {
    "Correos deshabilitados",
    "Usar correos pequeños 190 caracteres, usa área de 2 gráficas 15 y 16 para almacenarlos",
    "Usar correos grandes 690 caracteres, usa área de 4 gráficas 13 a 16 para almacenarlos",
};
const char* const kEmails[] = {"e-mail 1", "e-mail 2", "e-mail 3", "e-mail 4"};

constexpr const char* kServerHelp =
    "Para poder usar el servicio de correos (e-mail) del TQ8-NET-ETH en cualquier control TQ8 se deshabilitan las "
    "dos ó cuatro últimas gráficas, dependiendo del tamaño del correo deseado.\n\nPor lo que si selecciona correos "
    "con un cuerpo de hasta 190 caracteres, se usara el espacio de las gráficas 15 y 16 para almacenar los cuatro "
    "correos.\n\nSi se usan los correos con capacidad de hasta 690 caracteres entonces se usará el espacio de "
    "cuatro gráficas: 13, 14, 15 y 16.\n\nSi la función de correos no es usada, se podrán usar las gráficas "
    "normalmente.";
constexpr const char* kDefaultBody = "Escribir cuerpo del mensaje aquí, este mensaje se enviará cada vez que el bit "
                                     "de control RES_BIT-1..255 esté en uno. ";
constexpr const char* kDynamicHelp =
    "Si se habilita la opción de insertar contenido dinámico en el correo, se podrán usar los mismos comandos que "
    "cuando se programan las páginas web del servidor para acceder a variables e insertarlas en el cuerpo del "
    "correo.\n\nEl cuerpo del correo puede contener texto simple ó HTML para formatear el mensaje que será enviado.";

// The cast gives null when the id has no control or names another kind of control; the list is
// then left unfilled without a message.
void FillCombo(CWnd& dialog, int id, const char* const* items, std::size_t count) {
    if (auto* combo = dynamic_cast<CComboBox*>(dialog.GetDlgItem(id)))
        for (std::size_t i = 0; i < count; ++i)
            combo->AddString(W(items[i]));
}

} // namespace

// Splits each line at its first "=", so "password=a=b" gives the key "password" and the value
// "a=b". Keys are compared exactly, with no trimming or case folding: "host =x" yields the key
// "host " and is skipped.
EmailDefaults ParseEmailDefaults(const std::string& text) {
    EmailDefaults d;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        // getline removes only the line feed; with CRLF line ends the carriage return would
        // otherwise become part of the value.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const auto equals = line.find('=');
        if (equals == std::string::npos) continue;
        const std::string key = line.substr(0, equals);
        const std::string value = line.substr(equals + 1);
        // Points at the member to fill, or null for an unknown key. A new key needs a branch here
        // as well as a member in EmailDefaults.
        std::string* field = key == "host"       ? &d.hostName
                             : key == "server"   ? &d.server
                             : key == "user"     ? &d.user
                             : key == "password" ? &d.password
                             : key == "sender"   ? &d.sender
                             : key == "to"       ? &d.to
                             : key == "cc"       ? &d.cc
                             : key == "bcc"      ? &d.bcc
                             : key == "header"   ? &d.header
                                                 : nullptr;
        // Plain assignment: when a key is repeated, its last line wins, and "cc=" empties the
        // value.
        if (field) *field = value;
    }
    return d;
}

// After a failed read the caller gets empty strings, so a defaults button then clears the texts
// instead of keeping what was typed.
EmailDefaults LoadEmailDefaults() {
    std::string text;
    if (!ReadTextFile(MapWindowsPath(kEmailDefaultsFile), text, kDefaultsLargest)) return {};
    return ParseEmailDefaults(text);
}

// --- the mail account ---

CemailServer::CemailServer() : CDialog(IDD_EMAIL_SERVER) {
    ON_BN_CLICKED(IDC_EMS_SAVE, &CemailServer::OnSave);
    ON_BN_CLICKED(IDC_EMS_DEFAULTS, &CemailServer::SetDefaultValues);
    ON_BN_CLICKED(IDC_EMS_HELP, &CemailServer::ShowHelp);
}

// Runs in both directions: UpdateData(FALSE) shows the fields, UpdateData(TRUE) reads them back
// and checks them. Each DDV stands right after the DDX of its own field, because MFC ties a
// refused check to the control exchanged last.
void CemailServer::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_CBIndex(pDX, IDC_EMS_MODE, m_mode);
    DDX_Text(pDX, IDC_EMS_SERVER, m_server);
    DDV_MaxChars(pDX, m_server, 50);
    DDX_Text(pDX, IDC_EMS_USER, m_user);
    DDV_MaxChars(pDX, m_user, 50);
    DDX_Text(pDX, IDC_EMS_PASSWORD, m_password);
    DDV_MaxChars(pDX, m_password, 50);
    DDX_Text(pDX, IDC_EMS_SENDER, m_sender);
    DDV_MaxChars(pDX, m_sender, 100);
    DDX_Text(pDX, IDC_EMS_PORT, m_port);
    DDV_MinMaxInt(pDX, m_port, 0, 65535);
}

BOOL CemailServer::OnInitDialog() {
    FillCombo(*this, IDC_EMS_MODE, kModes, std::size(kModes));
    CDialog::OnInitDialog();
    return TRUE;
}

// When a check refuses a field, UpdateData returns false and the dialog stays open for correction.
void CemailServer::OnSave() {
    if (UpdateData(TRUE)) EndDialog(IDOK);
}

// Replaces all six account fields. The cuts repeat the DDV limits of DoDataExchange, so a long
// value from the file cannot be refused later; change both together. substr(0, 50) returns a
// shorter text whole.
void CemailServer::SetDefaultValues() {
    const EmailDefaults d = LoadEmailDefaults();
    m_mode = kSmallEmails;
    m_server = d.server.substr(0, 50);
    m_user = d.user.substr(0, 50);
    m_password = d.password.substr(0, 50);
    m_sender = d.sender.substr(0, 100);
    m_port = kDefaultPort;
    UpdateData(FALSE);
}

void CemailServer::ShowHelp() {
    AfxMessageBox(W(kServerHelp));
}

// --- one message ---

CEmailSetup::CEmailSetup(int number) : CDialog(IDD_EMAIL_SETUP), m_opening(number) {
    ON_CBN_SELCHANGE(IDC_EML_NUMBER, &CEmailSetup::OnSelectEmail);
    ON_BN_CLICKED(IDC_EML_DEFAULTS, &CEmailSetup::SetDefaultValues);
    ON_BN_CLICKED(IDC_EML_HELP, &CEmailSetup::ShowHelp);
}

void CEmailSetup::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_CBIndex(pDX, IDC_EML_NUMBER, m_email);
    DDX_Text(pDX, IDC_EML_TRIGGER, m_trigger);
    DDV_MinMaxInt(pDX, m_trigger, 1, 255);
    DDX_Text(pDX, IDC_EML_TO, m_to);
    DDV_MaxChars(pDX, m_to, 50);
    DDX_Text(pDX, IDC_EML_CC, m_cc);
    DDV_MaxChars(pDX, m_cc, 50);
    DDX_Text(pDX, IDC_EML_BCC, m_bcc);
    DDV_MaxChars(pDX, m_bcc, 50);
    DDX_Text(pDX, IDC_EML_HEADER, m_header);
    DDV_MaxChars(pDX, m_header, 100);
    DDX_Text(pDX, IDC_EML_BODY, m_body);
    DDV_MaxChars(pDX, m_body, 689);
    DDX_Check(pDX, IDC_EML_DYNAMIC, m_dynamic);
}

BOOL CEmailSetup::OnInitDialog() {
    FillCombo(*this, IDC_EML_NUMBER, kEmails, std::size(kEmails));
    CDialog::OnInitDialog();
    // Turns the 1-based number into a combo index: 3 selects index 2, while 0 or 7 falls back to
    // index 0, the first e-mail.
    m_email = m_opening >= 1 && m_opening <= 4 ? m_opening - 1 : 0;
    m_trigger = 1;
    m_to = "x";
    m_cc = "y";
    m_bcc = "z";
    m_header = "a";
    m_body = "b";
    m_dynamic = 0;
    // The base call has already exchanged the data once, so the values set after it need this
    // second push to appear.
    UpdateData(FALSE);
    return TRUE;
}

void CEmailSetup::OnSelectEmail() {
    UpdateData(TRUE);
}

// Leaves m_email alone, so the selected message number stays. As in the account dialog, the cuts
// must match the DDV limits.
void CEmailSetup::SetDefaultValues() {
    const EmailDefaults d = LoadEmailDefaults();
    m_trigger = 1;
    m_to = d.to.substr(0, 50);
    m_cc = d.cc.substr(0, 50);
    m_bcc = d.bcc.substr(0, 50);
    m_header = d.header.substr(0, 100);
    // The body comes from the built-in text, not the settings file; it is well under the
    // 689-character limit and needs no cut.
    m_body = W(kDefaultBody);
    m_dynamic = 0;
    UpdateData(FALSE);
}

void CEmailSetup::ShowHelp() {
    AfxMessageBox(W(kDynamicHelp));
}
