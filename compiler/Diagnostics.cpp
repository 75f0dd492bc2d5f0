/*
 * Builds the texts of compile errors and driver messages and writes errors into the file a stage
 * is producing. Table texts are indexed by error code and framed by CompileErrorLine; where a
 * message needs a token, line or label, the caller builds a ready text first and
 * ReportCompileError prints it in place of the table line. The shared state is m_firstErrorPending
 * in the compiler state, which lets the banner through once. DriverText stands apart from this
 * path and picks a row by message and a column by language.
 */
#include "compiler/Diagnostics.h"

#include "compiler/CommConfig.h"
#include "platform/io/Encoding.h"
#include "platform/io/TextFile.h"
#include "platform/ui/MessageBox.h"
#include "state/Language.h"
#include "state/RunMode.h"

// Each row expands to its text alone, after the empty entry that keeps index and code equal. The
// size is tied to kErrFloatConstantRange, so a row added behind that one stops the build until
// kLastErrorCode names the new last row.
const std::array<std::string_view, kLastErrorCode + 1> kCompileErrorText{
    "",
#define COMPILE_ERROR(number, name, text) text,
#include "compiler/CompileErrors.def"
#undef COMPILE_ERROR
};

namespace {

// The rows stand in number order, so each name's number is its text's index.
constexpr bool ErrorRowsInOrder() {
    constexpr int numbers[] = {
#define COMPILE_ERROR(number, name, text) number,
#include "compiler/CompileErrors.def"
#undef COMPILE_ERROR
    };
    // Entry 0 holds number 1, so numbers[5] must be 6 for kErrTokenDecode to find its own text.
    // With too few rows the loop would read past the array, which a constant expression may not
    // do, so that stops the build as well.
    for (int i = 0; i < kLastErrorCode; ++i)
        if (numbers[i] != i + 1) return false;
    return std::size(numbers) == kLastErrorCode;
}
static_assert(ErrorRowsInOrder(), "compile errors are numbered 1.. in order");

constexpr const char* kBanner = "\n\n**************** COMPILER ERROR ****************\n";

bool HasTruthTableLine(CompileError code) {
    return code == kErrRemoteProtocolConflict || code == kErrCom3RemoteTarget ||
           code == kErrRemoteProtocolConfig || code == kErrExpandedConfiguration;
}

// One row per DriverMessage, in the order of the enum; the columns run Spanish, English, French,
// German, Italian, Dutch. A translation has to keep the %s of its row, six in the summary, because
// the same arguments fill whichever language is chosen. The German file error is split after \xD6
// because a hex escape takes every hex digit that follows, and the two f of the word would join
// it.
const std::array<Texts6, 10> kDriverTexts{{
    {"** ERROR, Cambio de idioma en el script solo es permitido una vez por compilaci\xF3n **\n\n%s",
     "** ERROR, Script language change allowed only one time per compile\n\n **%s",
     "** ERREUR, Le changement de langage de script est autoris\xE9 une seule fois par compilation **\n\n%s",
     "** FEHLER, Skriptsprache \xE4ndern erlaubt nur einmal pro Kompilieren **\n\n%s",
     "** ERRORE, cambiamento linguaggio di script consentita solo una volta per compilazione **\n\n%s",
     "** FOUT, script taalverandering stond slechts \xE9\xE9n keer per compile **\n\n%s"},
    {"Error al abrir archivo\n\n%s", "Error opening file\n\n%s", "Fichier d'ouverture d'erreur\n\n%s",
     "Fehler beim \xD6"
     "ffnen der Datei\n\n%s",
     "Errore di apertura file\n\n%s", "Fout bij openen bestand\n\n%s"},
    {"Script compilado sin errores.\n\n\n%s%s%s%s%s%s", "Script compiled with no errors.\n\n\n%s%s%s%s%s%s",
     W("Script compilé sans erreurs.\n\n\n%s%s%s%s%s%s"), "Skript kompiliert ohne Fehler.\n\n\n%s%s%s%s%s%s",
     "Script compilato senza errori.\n\n\n%s%s%s%s%s%s", "Script gecompileerd zonder fouten.\n\n\n%s%s%s%s%s%s"},
    {"Desea programar controlador?", "Do you want to download controller?",
     W("Voulez-vous télécharger le contrôleur?"), W("Möchten Sie Controller herunterladen?"),
     "Vuoi scaricare controllore?", "Wil je controller te downloaden?"},
    {"Sin cambios para descargar a controlador.", "No changes to download to controller.",
     W("Aucune modification à télécharger sur le contrôleur."),
     W("Keine Änderungen zum Herunterladen auf den Controller."), "Nessuna modifica da scaricare sul controller.",
     "Geen wijzigingen om te downloaden naar controller."},
    {"Programa cargado a controlador.\n\nDesea abrir PLC?",
     "Program loaded to controller.\n\nDo you want to open the PLC editor?",
     W("Programme chargé sur le contrôleur.\n\nVoulez-vous ouvrir l'éditeur PLC?"),
     W("Programm geladen, um Controller.\n\nWollen Sie den PLC-Editor zu öffnen?"),
     "Programma caricato al controllore.\n\nVuoi per aprire l'editor PLC?",
     "Programma geladen naar controller.\n\nWil je de PLC-editor te openen?"},
    {W("Esta opción necesita la versión 2.68 del firmware instalado"),
     "This option needs version 2.68 of firmware installed",
     W("Cette option a besoin de la version 2.68 du firmware installé"),
     W("Diese Auswahl benötigt Version 2.68 der Firmware installiert"),
     "Questa selezione ha bisogno la versione 2.68 del firmware installato",
     W("Deze keuze heeft versie 2.68 van de firmware geïnstalleerd nodig")},
    {"AVISO: Error al descargar el controlador, el tipo no coincide.",
     "WARNING: Error downloading controller, type mismatch.",
     W("ATTENTION: Erreur lors du téléchargement du contrôleur, incompatibilité de type."),
     W("WARNUNG: Fehler beim Herunterladen des Controllers, Typen stimmen nicht überein."),
     "AVVERTIMENTO: Errore durante il download del controller, tipo non corrispondente.",
     "WARSCHUWING: Fout bij downloaden van controller, type komt niet overeen."},
    {W("El puerto COM3 no puede configurarse por que el doble núcleo no está activo."),
     "The COM3 port can not be configured because the dual core is not active.",
     W("Le port COM3 ne peut pas être configuré car le dual core n'est pas actif."),
     "Der COM3-Port kann nicht konfiguriert werden, weil der Dual-Core nicht aktiv ist.",
     W("La porta COM3 non può essere configurato perché il dual core non è attivo."),
     "De COM3 poort kan niet worden geconfigureerd, omdat de dual core is niet actief."},
    {"Secciones modificadas:", "Modified sections:", W("Sections modifiées:"), W("Geänderte Abschnitte:"),
     "Sezioni modificate:", "Gewijzigde secties:"},
}};

} // namespace

// Error 6 prints as [006]. Codes 0 and 300 both miss the table, and 300 prints [300] followed by
// UKNOWN ERROR CODE [300]. The text is copied into a std::string because %s needs a terminated
// string, which a string_view does not promise.
std::string CompileErrorLine(int code) {
    if (code >= 1 && code <= kLastErrorCode)
        return Format("***** ERROR [%03d]:\t %s *****", code,
                      std::string(kCompileErrorText[static_cast<std::size_t>(code)]).c_str());
    const std::string unknown = Format("UKNOWN ERROR CODE [%d]", code);
    return Format("***** ERROR [%03d]:\t %s *****", code, unknown.c_str());
}

// Carries no error number, unlike the other ready texts, so the 5 does not show in the file.
std::string ReadyTextLostLines() {
    return "**PR3 buffered non instruction lines lost**";
}

std::string_view CrossPlcCallFirmwareText() {
    return "Script contains calls to other PLCs, firmware version 3.13 or greater is needed in controller "
           "for "
           "this feature to work correctly.";
}

// The number is part of the text and is not compared with the code given to ReportCompileError, so
// the two have to be kept in step by hand. The same holds for the numbered texts below.
std::string ReadyTextTokenDecode(std::string_view token) {
    return Format("***** ERROR [006]:\t TOKEN DECODE [%s] *****", std::string(token).c_str());
}

std::string ReadyTextKeyword(int keyword, std::string_view keywordText) {
    return Format("***** ERROR [008]:\t ERROR PROCESSING KEYWORD [%d] [%s] *****", keyword,
                  std::string(keywordText).c_str());
}

std::string ReadyTextDatabaseVariable(std::string_view token) {
    return Format("***** ERROR [019]:\t DATABASE VARIABLE INCORRECT [%s] *****", std::string(token).c_str());
}

std::string ReadyTextLabelIsKeyword(std::string_view label, bool shortForm) {
    if (shortForm)
        return Format("** ERROR [020]:\t CUSTOM ID LABEL IS SAME AS KEYWORD [%s] **",
                      std::string(label).c_str());
    return Format("***** ERROR [020]:\t CUSTOM ID LABEL IS SAME AS KEYWORD [%s] *****",
                  std::string(label).c_str());
}

std::string ReadyTextFloatConstantRange(std::string_view token) {
    return Format("***** ERROR [234]:\t FLOAT CONSTANT [%s] OUT OF RANGE, MUST BE WITHIN +/-3.4E38 *****",
                  std::string(token).c_str());
}

// gatewayScope adds a second line to the same string, so the message box shows it too. The text
// ends without a line break because ReportCompileError writes one.
std::string ReadyTextFirstToken(std::string_view token, int line, int scriptFile, bool gatewayScope) {
    std::string text =
        Format("***** ERROR [025]\t INCORRECT KEYWORD OR OPERAND [%s] IN FIRST TOKEN IN LINE [%d] "
               "OF FILE [SCRIPT_%d.TXT] *****",
               std::string(token).c_str(), line, scriptFile);
    if (gatewayScope) text += "\n***** GTW7 scoping is active *****";
    return text;
}

int ReportCompileError(CompilerState& compiler, TextFile& file, CompileError code,
                       std::string_view readyText) {
    const std::string line = readyText.empty() ? CompileErrorLine(code) : std::string(readyText);
    // The flag has to be 1 when a compile starts; clearing it here keeps the banner away from
    // later errors of every stage that shares this state.
    if (compiler.m_firstErrorPending == 1) {
        file.Puts(kBanner);
        compiler.m_firstErrorPending = 0;
    }
    file.Puts(line);
    file.Puts("\n");
    // The code decides this even when a ready text replaced the table line, so it has to be the
    // matching one. The box below shows the error line alone, without banner or truth table.
    if (HasTruthTableLine(code)) file.Puts(TruthTableLine(compiler));
    if (!g_quietMode) ui::ShowMessageBox(line, AfxGetAppName(), MB_OK);
    return 1;
}

// A text with %s comes back unfilled, as a format for the caller.
const std::string& DriverText(DriverMessage message) {
    return Tr6(kDriverTexts[static_cast<std::size_t>(message)]);
}
