/*
 * Judges a proposed variable name in a fixed order: length, emptiness, first character, allowed
 * characters, then clashes with database objects and keywords. The dialog around it runs that
 * check as soon as it opens and again at each press of its button; a pass ends it with IDOK,
 * anything else shows the matching message and leaves it open. The edit field is read back before
 * each check, so the field decides what is judged, and a proposed correction has to be written
 * into it.
 */
#include "wizards/qJnameChecker.h"

#include <algorithm>
#include <cctype>

#include "compiler/ScriptWords.h"
#include "platform/io/Encoding.h"
#include "resources/celmora/WizardTemplates.h"
#include "state/Language.h"
#include "state/RunMode.h"

namespace {

const Texts6 kTitle = {"qJ verificador de nombres de variables", "qJ variable name checker",
                       W("qJ vérificateur de noms de variables"), W("qJ Variablennamen-Prüfung"),
                       "qJ verifica dei nomi delle variabili", "qJ controle van variabelenamen"};
const Texts6 kLabel = {"Error de sintaxis en la variable", "Syntax error in the variable",
                       "Erreur de syntaxe dans la variable", "Syntaxfehler in der Variablen",
                       "Errore di sintassi nella variabile", "Syntaxfout in de variabele"};
const Texts6 kButton = {"Corregir el nombre de la variable", "Correct the variable name",
                        "Corriger le nom de la variable", "Variablennamen korrigieren",
                        "Correggere il nome della variabile", "De variabelenaam corrigeren"};

const Texts6 kTooLong = {"El nombre de la variable es demasiado largo.", "Variable name is too long.",
                         "Le nom de la variable est trop long.", "Der Variablenname ist zu lang.",
                         W("Il nome della variabile è troppo lungo."), "De variabelenaam is te lang."};
const Texts6 kEmpty = {W("El nombre de la variable está vacío."), "The variable name is empty.",
                       "Le nom de la variable est vide.", "Der Variablenname ist leer.",
                       W("Il nome della variabile è vuoto."), "De variabelenaam is leeg."};
const Texts6 kLeadingDigit = {
    W("El nombre de la variable no puede empezar con un número."), "The variable name can not start with a number.",
    W("Le nom de la variable ne peut pas commencer par un chiffre."),
    "Der Variablenname darf nicht mit einer Ziffer beginnen.",
    W("Il nome della variabile non può iniziare con un numero."), "De variabelenaam mag niet met een cijfer beginnen."};
const Texts6 kInvalid = {
    W("El nombre de la variable contenía caracteres no válidos, valide el cambio propuesto."),
    "The variable name contained invalid characters, validate proposed change.",
    W("Le nom de la variable contenait des caractères non valides, validez la modification proposée."),
    W("Der Variablenname enthielt ungültige Zeichen, bestätigen Sie die vorgeschlagene Änderung."),
    "Il nome della variabile conteneva caratteri non validi, confermare la modifica proposta.",
    "De variabelenaam bevatte ongeldige tekens, bevestig de voorgestelde wijziging."};
const Texts6 kDatabaseObject = {
    "El nombre de la variable es igual a un objeto de la base de datos, por favor corrija.",
    "The name of the variable is the same as an object in the database, please correct.",
    W("Le nom de la variable est identique à un objet de la base de données, veuillez corriger."),
    "Der Variablenname ist gleich einem Objekt der Datenbank, bitte korrigieren.",
    W("Il nome della variabile è uguale a un oggetto del database, correggere."),
    "De naam van de variabele is gelijk aan een object in de database, corrigeer dit."};
const Texts6 kKeyword = {
    "El nombre de la variable es igual a una palabra clave, por favor corrija.",
    "The variable name is same as a keyword, please correct.",
    W("Le nom de la variable est identique à un mot-clé, veuillez corriger."),
    W("Der Variablenname ist gleich einem Schlüsselwort, bitte korrigieren."),
    W("Il nome della variabile è uguale a una parola chiave, correggere."),
    "De variabelenaam is gelijk aan een sleutelwoord, corrigeer dit."};

const Texts6& VerdictText(NameVerdict verdict) {
    switch (verdict) {
    case NameVerdict::TooLong: return kTooLong;
    case NameVerdict::Empty: return kEmpty;
    case NameVerdict::LeadingDigit: return kLeadingDigit;
    case NameVerdict::InvalidCharacters: return kInvalid;
    case NameVerdict::DatabaseObject: return kDatabaseObject;
    // Keyword lands here. Passed would too, but CheckName returns before it asks for a text.
    default: return kKeyword;
    }
}

bool NameCharacter(char c) {
    const auto u = static_cast<unsigned char>(c);
    // Plain ASCII ranges, so a byte of 0x80 or above, such as an accented letter in a single-byte
    // code page, fails whatever the locale.
    return (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9') || c == '_';
}

} // namespace

// Returns at the first rule broken, so a name with several errors reveals them one at a time.
// "9-lives" gives LeadingDigit and stays as it is; "room-temp" becomes "room_temp" and gives
// InvalidCharacters, and only a second call with the new text reaches the lookups.
NameVerdict CheckVariableName(std::string& name, int language) {
    // The limit itself is allowed: 32 characters go on, 33 are refused.
    if (name.size() > kMaxVariableName) return NameVerdict::TooLong;
    if (name.empty()) return NameVerdict::Empty;
    if (name[0] >= '0' && name[0] <= '9') return NameVerdict::LeadingDigit;
    bool replaced = false;
    for (char& c : name)
        if (!NameCharacter(c)) {
            c = '_';
            replaced = true;
        }
    // Refused although the text now fits the character rule, because the user has to confirm the
    // change. One character replaces one, so the length stays within the limit.
    if (replaced) return NameVerdict::InvalidCharacters;

    // Names are case-insensitive in scripts: "ai_1" and "timer" clash as their capitals do.
    std::string upper = name;
    // std::toupper needs a value that fits an unsigned char, hence the parameter type of the
    // lambda.
    std::transform(upper.begin(), upper.end(), upper.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    ScriptWords words; // no file, no device; keyword language none, no DEFINE names
    if (words.DatabaseObject(upper).type != 0) return NameVerdict::DatabaseObject;
    std::string translated;
    // Only the return value counts here; the translated word is dropped.
    if (words.TranslateKeyword(language, upper, translated) != 0) return NameVerdict::Keyword;
    return NameVerdict::Passed;
}

CqJnameChecker::CqJnameChecker(CWnd* parent) : CDialogEx(IDD_QJ_NAME_CHECKER, parent) {}

void CqJnameChecker::DoDataExchange(CDataExchange* pDX) {
    CDialogEx::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_QJ_CHECKED_NAME, m_name);
    DDV_MaxChars(pDX, m_name, static_cast<int>(kMaxVariableName));
}

BOOL CqJnameChecker::OnInitDialog() {
    // The base call loads m_name into the field, and CheckName reads the field back, so the check
    // has to come after it.
    CDialogEx::OnInitDialog();
    SetWindowText(Tr6(kTitle));
    SetDlgItemText(IDC_QJ_CHECKER_LABEL, Tr6(kLabel));
    SetDlgItemText(IDOK, Tr6(kButton));
    CheckName();
    return TRUE;
}

// Takes the place of the base OnOK, which would close the dialog on a refused name as well.
void CqJnameChecker::OnOK() {
    CheckName();
}

// A name too long for the field draws the framework's length message first; the
// check still goes on with the whole name.
void CqJnameChecker::CheckName() {
    UpdateData(TRUE);
    const NameVerdict verdict = CheckVariableName(m_name, g_language);
    if (verdict == NameVerdict::Passed) {
        EndDialog(IDOK);
        return;
    }
    // m_name now has the proposal while the field still shows the old text. Without this write the
    // next check would read the invalid characters again and propose the same change once more.
    if (verdict == NameVerdict::InvalidCharacters) SetDlgItemText(IDC_QJ_CHECKED_NAME, m_name);
    AfxMessageBox(Tr6(VerdictText(verdict)), MB_ICONEXCLAMATION);
}
