/*
 * Turns a click on an application button into a script program for the active project. The click
 * runs a chain of modal dialogs whose answers feed WizardProgram, and the English text it returns
 * is written to kProgramFile. TranslateWizardScript then opens that file again and writes
 * kTranslatedFile in the target language. The program travels between the two steps through the
 * disk, so it must be closed before the translation starts. At the end the user may go on to the
 * script compiler, after which this dialog closes.
 */
#include "wizards/WizardHVACappGenerator.h"

#include "compiler/ScriptWords.h"
#include "platform/io/Encoding.h"
#include "platform/io/Process.h"
#include "platform/io/TextFile.h"
#include "resources/celmora/AppWizardTemplates.h"
#include "state/CompileStatus.h"
#include "state/Language.h"
#include "state/Project.h"
#include "state/RunMode.h"
#include "wizards/HvacAppScripts.h"
#include "wizards/ScriptCompiler.h"
#include "wizards/qJsetPoint.h"

namespace {

constexpr const char* kProgramFile = "script_autoRun.txt";
constexpr const char* kTranslatedFile = "script_1.txt";

// One text per interface language, in the order Spanish, English, French, German, Italian, Dutch.
// Texts with letters outside ASCII pass through W() and plain ones do not, so a translation that
// gains an accent needs the wrapper as well.
const Texts6 kTitle = {W("Generador de aplicaciones App Wizard para automatización de edificios y HVAC"),
                       "App Wizard generator for building automation and HVAC application",
                       W("Générateur App Wizard d'applications de gestion technique du bâtiment et CVC"),
                       W("App-Wizard-Generator für Gebäudeautomation und HLK-Anwendungen"),
                       "Generatore App Wizard di applicazioni per building automation e HVAC",
                       "App Wizard-generator voor gebouwautomatisering en HVAC-toepassingen"};
const Texts6 kGroup = {W("Soluciones específicas por aplicación"), "Application specific solutions",
                       W("Solutions spécifiques par application"), W("Anwendungsspezifische Lösungen"),
                       "Soluzioni specifiche per applicazione", "Toepassingsspecifieke oplossingen"};
const Texts6 kProject = {"Proyecto activo", "Active project", "Projet actif",
                         "Aktives Projekt", "Progetto attivo", "Actief project"};
const Texts6 kTranslate = {W("Generar scripts en inglés (lenguaje de script por defecto)"),
                           "Generate scripts in english (default script language)",
                           W("Générer les scripts en anglais (langage de script par défaut)"),
                           "Skripte auf Englisch erzeugen (Standard-Skriptsprache)",
                           "Genera gli script in inglese (linguaggio di script predefinito)",
                           "Scripts in het Engels genereren (standaard scripttaal)"};
const Texts6 kCancel = {"Cancelar", "Cancel", "Annuler", "Abbrechen", "Annulla", "Annuleren"};
// Used as a format string with the path as its argument, so each translation must keep exactly one
// %s.
const Texts6 kOpenError = {"Error abriendo el archivo\n\n%s", "Error opening file\n\n%s",
                           "Erreur d'ouverture du fichier\n\n%s", W("Fehler beim Öffnen der Datei\n\n%s"),
                           "Errore nell'apertura del file\n\n%s", "Fout bij het openen van het bestand\n\n%s"};
const Texts6 kCompileQuestion = {
    W("El asistente HVAC App generó todos los archivos de script necesarios.\n\n¿Ir al compilador de scripts y "
      "cargador del controlador?"),
    "HVAC App wizard generated all necessary script files.\n\nGo to script compiler and controller loader?",
    W("L'assistant HVAC App a généré tous les fichiers de script nécessaires.\n\nAller au compilateur de scripts "
      "et chargeur du contrôleur ?"),
    W("Der HVAC-App-Assistent hat alle nötigen Skriptdateien erzeugt.\n\nZum Skript-Compiler und Controller-Lader "
      "wechseln?"),
    "La procedura guidata HVAC App ha generato tutti i file di script necessari.\n\nAndare al compilatore di "
    "script e al caricatore del controllore?",
    "De HVAC App-wizard heeft alle benodigde scriptbestanden gemaakt.\n\nNaar de scriptcompiler en de "
    "controllerlader gaan?"};
constexpr const char* kWriteError = "WR_ERR: There was a problem translating script_autoRun.txt from english to "
                                    "other language into: script_1.txt.";
constexpr const char* kReadError = "RD_ERR: There was a problem translating script_autoRun.txt from english to "
                                   "other language into: script_1.txt.";
constexpr const char* kNotepadError = "Error loading NOTEPAD.";

// A language number outside 0 to 5 counts as English too, so an unknown value disables the
// translation check box.
bool IsEnglish(int language) {
    return language < 0 || language > 5 || language == kLanguageEnglish;
}

void ShowInNotepad(const std::string& path) {
    if (!OpenTextViewer(path).started) AfxMessageBox(kNotepadError);
}

} // namespace

CWizardHVACappGenerator::CWizardHVACappGenerator(CWnd* parent) : CDialogEx(IDD_APP_WIZARD, parent) {
    // One handler serves the whole table: each row registers its button as a range of a single id,
    // and that id tells OnApplicationButton which row was clicked. A new row needs a matching
    // button in the dialog template, but no change here.
    for (const HvacApplication& row : HvacApplications()) {
        const auto id = static_cast<UINT>(row.button);
        ON_CONTROL_RANGE(BN_CLICKED, id, id, &CWizardHVACappGenerator::OnApplicationButton);
    }
}

void CWizardHVACappGenerator::DoDataExchange(CDataExchange* pDX) {
    CDialogEx::DoDataExchange(pDX);
    DDX_Check(pDX, IDC_AW_TRANSLATE, m_translateScripts);
}

BOOL CWizardHVACappGenerator::OnInitDialog() {
    CDialogEx::OnInitDialog();
    SetDlgItemText(IDC_AW_PROJECT_FOLDER, g_ProyectoTq8);
    SetWindowText(Tr6(kTitle));
    SetDlgItemText(IDC_AW_GROUP, Tr6(kGroup));
    SetDlgItemText(IDC_AW_PROJECT_LABEL, Tr6(kProject));
    SetDlgItemText(IDC_AW_TRANSLATE, Tr6(kTranslate));
    SetDlgItemText(IDCANCEL, Tr6(kCancel));
    for (const HvacApplication& row : HvacApplications())
        SetDlgItemText(row.button, Tr6(row.caption));
    // English scripts need no translation.
    if (IsEnglish(g_language)) GetDlgItem(IDC_AW_TRANSLATE)->EnableWindow(FALSE);
    return TRUE;
}

// --- the run of one application ---

void CWizardHVACappGenerator::OnApplicationButton(UINT id) {
    const HvacApplication* application = FindHvacApplication(static_cast<int>(id));
    if (!application) return;
    const HvacKind kind = application->kind;

    // The questions all come before the file is opened, so cancelling one of these dialogs leaves
    // the program file of an earlier run as it was.
    if (g_qaWizard.DoModal() == IDCANCEL) return;

    HvacSetPoint setPoint;
    if (AsksSetPoint(kind)) {
        CqJsetPoint dialog;
        PresetSetPointNames(setPoint);
        dialog.m_setPointName = setPoint.name;
        dialog.m_propBandName = setPoint.bandName;
        if (dialog.DoModal() == IDCANCEL) return;
        // Matched by position, so the order must stay that of the members of HvacSetPoint.
        setPoint = {dialog.m_setPointName, dialog.m_propBandName, dialog.m_setPoint, dialog.m_propBand};
    }

    // The dialog object is created for every kind, because its reset lists serve as the names when
    // AsksNames() is false. Otherwise the presets go into the dialog and the user's edits come
    // back out. The order inputs, binary outputs, analog outputs must agree in both
    // initialisations of names.
    CqJnameIO namesDialog;
    namesDialog.ResetEntries();
    HvacNames names{namesDialog.m_entries, namesDialog.m_binaryOutputNames, namesDialog.m_analogOutputNames};
    if (AsksNames(kind)) {
        PresetNames(kind, names);
        namesDialog.m_entries = names.inputs;
        namesDialog.m_binaryOutputNames = names.binaryOutputs;
        namesDialog.m_analogOutputNames = names.analogOutputs;
        if (namesDialog.DoModal() == IDCANCEL) return;
        names = {namesDialog.m_entries, namesDialog.m_binaryOutputNames, namesDialog.m_analogOutputNames};
    }

    const std::string path = ProjectFilePath(kProgramFile);
    TextFile file;
    if (!file.Open(path, TextMode::Write)) {
        AfxMessageBox(Format(Tr6(kOpenError).c_str(), path.c_str()));
        return;
    }
    // Taken from the final names, after the user's edits, and held in a member so that it can be
    // read once this handler has returned.
    m_externalEnableName = ExternalEnableName(kind, names);
    QaWizardAnswers& answers = g_qaWizard;
    file.Puts(WizardProgram(*application, answers, names, setPoint));
    // A write that failed leaves the previous program: nothing to translate from it.
    if (!file.Close()) {
        AfxMessageBox(Format(Tr6(kOpenError).c_str(), path.c_str()));
        return;
    }
    TranslateWizardScript();
}

// --- the translation ---

void CWizardHVACappGenerator::TranslateWizardScript() {
    ScriptWords words;

    // Brings the check box state into m_translateScripts, which holds its earlier value until
    // then. The dialog window must therefore exist when this method is called.
    UpdateData(TRUE);
    // The target language is held apart: g_language itself never changes here.
    const int language = m_translateScripts ? g_language : kLanguageEnglish;

    const std::string translatedPath = ProjectFilePath(kTranslatedFile);
    TextFile out;
    if (!out.Open(translatedPath, TextMode::Write)) {
        AfxMessageBox(kWriteError);
    } else {
        out.Puts(ScriptLanguageHeader(language));
        TextFile in;
        if (!in.Open(ProjectFilePath(kProgramFile), TextMode::Read)) {
            out.Close();
            AfxMessageBox(kReadError);
            return;
        }
        TranslateScriptLines(words, language, in, out);
        if (!out.Close()) AfxMessageBox(kWriteError);
    }

    if (AfxMessageBox(Tr6(kCompileQuestion), MB_YESNO | MB_ICONQUESTION) == IDYES) {
        ShowInNotepad(translatedPath);
        // Both flags are set before the compiler dialog is created, so they are in place when it
        // starts.
        g_autoRunScript = 0;
        g_compileRequested = 1;
        {
            // The inner block destroys the compiler dialog before EndDialog ends this one.
            CScriptCompiler dialog;
            dialog.DoModal();
        }
        EndDialog(IDOK);
    }
    ShowInNotepad(translatedPath);
}
