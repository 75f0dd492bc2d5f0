/*
 * Drives the dialog that writes script templates, opens script files in an editor and starts
 * compiles. The option fields it inherits are the shared state: handlers that depend on them first
 * pull them from the controls with UpdateData(TRUE), and code that changes them pushes them back
 * with UpdateData(FALSE). Opening runs in a fixed order: find the script files, set the controls,
 * ask for the memory byte, derive the usable PLCs, then perhaps compile at once. Global flags for
 * command-line, automatic, quiet and emulator runs decide which questions and controller requests
 * are left out.
 */
#include "wizards/ScriptCompiler.h"

#include <sstream>

#include "device/DeviceTexts.h"
#include "device/MemorySharingHook.h"
#include "device/ExternalPrograms.h"
#include "device/PathVerify.h"
#include "device/ShellHooks.h"
#include "link/Frame.h"
#include "link/SendAndWait.h"
#include "link/Status.h"
#include "link/Tables.h"
#include "platform/io/Encoding.h"
#include "platform/io/Paths.h"
#include "platform/io/Process.h"
#include "platform/io/TextFile.h"
#include "resources/celmora/WizardTemplates.h"
#include "state/BusAddress.h"
#include "state/CompileStatus.h"
#include "state/Identity.h"
#include "state/PlcEditor.h"
#include "state/Project.h"
#include "state/RunMode.h"
#include "state/Settings.h"
#include "wizards/ScriptTemplates.h"

namespace {

// Below this firmware ChoosePlcs leaves PLC 1 alone and turns inverted jump logic off; from it on
// the other PLCs are considered.
constexpr float kPlcChoiceFirmware = 2.74f;
// From this firmware on, opening the dialog ticks the cross-PLC call option; below it the field
// keeps the value it had.
constexpr float kCrossPlcCallFirmware = 3.13f;
// Bounds the file search at opening, the count field's validation and template generation. The
// range message in OnBnClickedGenerateTemplates spells out 10 itself, so it has to change together
// with this value.
constexpr int kMaxScriptFiles = 10;

// --- captions and messages ---

const Texts6 kTitleText = {
    "Generador de plantillas de script TQ y compilador    %s",
    "TQ script template generator and compiler    %s",
    W("Générateur de modèles de script TQ et compilateur    %s"),
    "TQ-Skriptvorlagen-Generator und Compiler    %s",
    "Generatore di modelli di script TQ e compilatore    %s",
    "TQ-scriptsjabloongenerator en compiler    %s",
};
const Texts6 kActiveProjectText = {
    "Proyecto activo", "Active project", "Projet actif", "Aktives Projekt", "Progetto attivo", "Actief project",
};
const Texts6 kTemplateGroupText = {
    "Generador de plantillas de script",   "Script template generator",
    W("Générateur de modèles de script"),  "Skriptvorlagen-Generator",
    "Generatore di modelli di script",     "Scriptsjabloongenerator",
};
const Texts6 kCompileGroupText = {
    "Compilar script y descargar",   "Script compile and download",
    W("Compiler le script et télécharger"), "Skript kompilieren und herunterladen",
    "Compilare lo script e scaricare",      "Script compileren en downloaden",
};
const Texts6 kAddGroupText = {
    W("Seleccione qué añadir al crear plantillas"),
    "Select what to add when creating templates",
    W("Sélectionnez ce qu'il faut ajouter lors de la création des modèles"),
    W("Wählen Sie, was beim Erstellen der Vorlagen hinzugefügt wird"),
    "Selezionare cosa aggiungere durante la creazione dei modelli",
    "Selecteer wat er bij het maken van sjablonen wordt toegevoegd",
};
const Texts6 kIntermediateGroupText = {
    W("Archivos intermedios generados durante la compilación"),
    "Intermediate output files generated during compile",
    W("Fichiers intermédiaires générés pendant la compilation"),
    W("Während der Kompilierung erzeugte Zwischendateien"),
    "File intermedi generati durante la compilazione",
    "Tussenbestanden die tijdens het compileren worden gemaakt",
};
const Texts6 kDownloadGroupText = {
    W("Descargar al controlador después de compilar los scripts"),
    "Downoad to controller after compiling scripts",
    W("Télécharger vers le contrôleur après la compilation des scripts"),
    "Nach dem Kompilieren der Skripte in die Steuerung laden",
    "Scaricare nel controllore dopo la compilazione degli script",
    "Na het compileren van de scripts naar de regelaar downloaden",
};
const Texts6 kCancelText = {"Cancelar", "Cancel", "Annuler", "Abbrechen", "Annulla", "Annuleren"};
const Texts6 kCompileQuestionText = {
    W("¿Desea compilar y descargar la solución generada por el asistente qJ App?"),
    "Do you want to compile and download the generated solution by the qJ App wizard?",
    W("Voulez-vous compiler et télécharger la solution générée par l'assistant qJ App ?"),
    W("Möchten Sie die vom qJ-App-Assistenten erzeugte Lösung kompilieren und herunterladen?"),
    "Vuole compilare e scaricare la soluzione generata dalla procedura guidata qJ App?",
    "Wilt u de door de qJ App-wizard gemaakte oplossing compileren en downloaden?",
};
const Texts6 kEditorErrorText = {
    "Error al cargar el editor notepad++.exe\nBusque la ruta correcta.",
    "Error loading the editor notepad++.exe\nBrowse to find the correct path.",
    W("Erreur de chargement de l'éditeur notepad++.exe\nParcourez pour trouver le chemin correct."),
    "Fehler beim Laden des Editors notepad++.exe\nSuchen Sie den richtigen Pfad.",
    "Errore nel caricamento dell'editor notepad++.exe\nCercare il percorso corretto.",
    "Fout bij het laden van de editor notepad++.exe\nZoek het juiste pad.",
};

// Asked once ahead of a multiple-file run that overwrites without asking; in that run it stands in
// for the question per file.
const Texts6 kOverwriteAllText = {
    W("¡ATENCIÓN! \n\nSe sobrescribirán archivos en el disco de su PC. \n\n¿Está seguro de que desea continuar?"),
    "ATTENTION! \n\nFiles in the drive of your PC will be overwritten. \n\nAre you sure you want to continue?",
    W("ATTENTION ! \n\nDes fichiers du disque de votre PC seront écrasés. \n\nVoulez-vous vraiment continuer ?"),
    W("ACHTUNG! \n\nDateien auf dem Laufwerk Ihres PCs werden überschrieben. \n\nMöchten Sie wirklich fortfahren?"),
    W("ATTENZIONE! \n\nI file sul disco del PC verranno sovrascritti. \n\nSiete sicuri di voler continuare?"),
    "LET OP! \n\nBestanden op de schijf van uw pc worden overschreven. \n\nWeet u zeker dat u wilt doorgaan?",
};
// Each translation must keep its single %s, which Format fills with the path of the file in
// question.
const Texts6 kOverwriteFileText = {
    W("¿Sobrescribir el archivo existente?\n\n%s"),
    "Overwrite existing file ?\n\n%s",
    W("Écraser le fichier existant ?\n\n%s"),
    W("Vorhandene Datei überschreiben?\n\n%s"),
    "Sovrascrivere il file esistente?\n\n%s",
    "Bestaand bestand overschrijven?\n\n%s",
};
const Texts6 kWriteErrorText = {
    "Error al escribir en el disco", "Error writing to disc", W("Erreur d'écriture sur le disque"),
    W("Fehler beim Schreiben auf den Datenträger"), "Errore di scrittura sul disco", "Fout bij het schrijven naar schijf",
};

// --- the enable groups ---

constexpr int kTemplateGroup[] = {
    IDC_SC_MULTIPLE_FILES,   IDC_SC_FILE_COUNT,           IDC_SC_HARDWARE,         IDC_SC_OVERWRITE,
    IDC_SC_GENERATE_TEMPLATES, IDC_SC_CONFIG_REGISTERS,   IDC_SC_ADD_COMMENTS,     IDC_SC_ADD_BASIC_DEFINITIONS,
    IDC_SC_ADD_SAMPLE_CODE,  IDC_SC_ADD_ALL_DEFINITIONS,  IDC_SC_ADD_DUAL_CORE,    IDC_SC_ADD_EMAIL,
    IDC_SC_ADD_SMS,          IDC_SC_FILE_COUNT_LABEL,     IDC_SC_HARDWARE_LABEL,   IDC_SC_GROUP_ADD,
};
// The controls usable only while the database download is ticked. The database tick box itself is
// not in the list, otherwise unticking it would lock it.
constexpr int kDownloadGroup[] = {
    IDC_SC_DOWNLOAD_PLC,  IDC_SC_FORCE_UNDECLARED, IDC_SC_INIT_SETPOINTS,      IDC_SC_INIT_LABELS,
    IDC_SC_INIT_SCHEDULES, IDC_SC_INIT_TRENDS,     IDC_SC_INIT_REMOTES,        IDC_SC_INIT_COMM_PORTS,
    IDC_SC_INIT_AI_CALIBRATION, IDC_SC_CLEAR_INIT, IDC_SC_SET_INIT,
};

// Existence is tested by opening for reading, so a file that is there but cannot be opened counts
// as absent.
bool ProjectFileReadable(const std::string& name) {
    TextFile file;
    return file.Open(ProjectFilePath(name), TextMode::Read);
}

// A command-line run that only compiles asks the controller nothing.
bool CompileOnlyRun() {
    // All three conditions are needed: a command-line compile with a compile request pending is
    // treated as a normal run and does talk to the controller.
    return g_commandLineMode && g_cliAction == kCompileAction && g_compileRequested == 0;
}

// The controller's memory-sharing map, read unseen with the four option bits as
// its memories (expansions 1 and 2, 32K and 8K NVRAM); its placement answers
// become g_plcSharing. Without the dialog in this build the answers stay as they
// are and the map counts as not valid.
bool ReadMemorySharingMap(const std::array<int, 4>& optionBits) {
    if (g_runMemorySharing == nullptr) return false;
    PlcMemoryFlags memories;
    // The indices follow the order of kMemoryOptionMasks; reordering that array would hand the map
    // the wrong memories.
    memories.exp128k1 = optionBits[0];
    memories.exp128k2 = optionBits[1];
    memories.nvram32k = optionBits[2];
    memories.nvram8k = optionBits[3];
    const MemorySharingResult sharing = g_runMemorySharing(memories, true);
    // Stored before validity is judged, so a map that is not configured still replaces the earlier
    // answers.
    g_plcSharing = sharing.allotment;
    return sharing.mapConfigured != 0;
}

} // namespace

// Tests the byte against each mask and reduces the result to 0 or 1, in mask order. For example
// 0x44 contains 0x04 and 0x40 but neither 0x10 nor 0x80, which gives {1, 0, 1, 0}.
std::array<int, 4> MemoryOptionBits(int installedMemoryByte) {
    std::array<int, 4> bits{};
    for (std::size_t i = 0; i < bits.size(); ++i)
        bits[i] = (installedMemoryByte & kMemoryOptionMasks[i]) ? 1 : 0;
    return bits;
}

// --- construction ---

CScriptCompiler::CScriptCompiler(CWnd* parent) : CDialogEx(IDD_SCRIPT_COMPILER, parent) {
    ON_BN_CLICKED(IDC_SC_COMPILE, &CScriptCompiler::CompileScripts);
    ON_BN_CLICKED(IDC_SC_GENERATE_TEMPLATES, &CScriptCompiler::OnBnClickedGenerateTemplates);
    ON_BN_CLICKED(IDC_SC_OPEN_SCRIPTS, &CScriptCompiler::OnBnClickedOpenScripts);
    ON_BN_CLICKED(IDC_SC_BROWSE_EDITOR, &CScriptCompiler::OnBnClickedBrowseEditor);
    ON_BN_CLICKED(IDC_SC_CHANGE_PROJECT, &CScriptCompiler::OnBnClickedChangeProject);
    ON_BN_CLICKED(IDC_SC_UPLOAD_DOWNLOAD, &CScriptCompiler::OnBnClickedUploadDownload);
    ON_BN_CLICKED(IDC_SC_CONFIG_REGISTERS, &CScriptCompiler::OnBnClickedConfigRegisters);
    ON_BN_CLICKED(IDC_SC_CLEAR_INIT, &CScriptCompiler::OnBnClickedClearInit);
    ON_BN_CLICKED(IDC_SC_SET_INIT, &CScriptCompiler::OnBnClickedSetInit);
    ON_BN_CLICKED(IDC_SC_TEMPLATE_OPTIONS, &CScriptCompiler::OnBnClickedTemplateOptions);
    ON_BN_CLICKED(IDC_SC_DOWNLOAD_DATABASE, &CScriptCompiler::OnBnClickedDownloadDatabase);
    ON_BN_CLICKED(IDC_SC_MULTIPLE_FILES, &CScriptCompiler::OnBnClickedMultipleFiles);
}

// Serves both directions: UpdateData(TRUE) copies the controls into the fields, UpdateData(FALSE)
// the fields into the controls. An option missing here would neither show its value nor take the
// user's change.
void CScriptCompiler::DoDataExchange(CDataExchange* pDX) {
    CDialogEx::DoDataExchange(pDX);
    DDX_Check(pDX, IDC_SC_TEMPLATE_OPTIONS, m_templateOptionsEnabled);
    DDX_Check(pDX, IDC_SC_MULTIPLE_FILES, m_multipleScriptFiles);
    DDX_Text(pDX, IDC_SC_FILE_COUNT, m_scriptFileCount);
    // A count outside 1 to 10 makes UpdateData(TRUE) fail, and the handlers that check its result
    // then return without acting.
    DDV_MinMaxUInt(pDX, m_scriptFileCount, 1, kMaxScriptFiles);
    DDX_CBIndex(pDX, IDC_SC_HARDWARE, m_templateHardware);
    DDX_Check(pDX, IDC_SC_OVERWRITE, m_overwriteWithoutAsking);
    DDX_Check(pDX, IDC_SC_ADD_COMMENTS, m_addComments);
    DDX_Check(pDX, IDC_SC_ADD_BASIC_DEFINITIONS, m_addBasicDefinitions);
    DDX_Check(pDX, IDC_SC_ADD_SAMPLE_CODE, m_addSampleCode);
    DDX_Check(pDX, IDC_SC_ADD_ALL_DEFINITIONS, m_addAllDefinitions);
    DDX_Check(pDX, IDC_SC_ADD_DUAL_CORE, m_addDualCoreDefinitions);
    DDX_Check(pDX, IDC_SC_ADD_EMAIL, m_addEmailTemplates);
    DDX_Check(pDX, IDC_SC_ADD_SMS, m_addSmsTemplates);
    DDX_Check(pDX, IDC_SC_LADDER_LISTING, m_createLadderListing);
    DDX_Check(pDX, IDC_SC_OPEN_MAP, m_openMapFile);
    DDX_Check(pDX, IDC_SC_OPEN_INTERMEDIATE, m_openIntermediateFiles);
    DDX_Check(pDX, IDC_SC_DOWNLOAD_DATABASE, m_downloadDatabase);
    DDX_Check(pDX, IDC_SC_DOWNLOAD_PLC, m_downloadPlcProgram);
    DDX_Check(pDX, IDC_SC_FORCE_UNDECLARED, m_forceUndeclaredSetpoints);
    DDX_Check(pDX, IDC_SC_INIT_SETPOINTS, m_initSetpoints);
    DDX_Check(pDX, IDC_SC_INIT_LABELS, m_initLabels);
    DDX_Check(pDX, IDC_SC_INIT_SCHEDULES, m_initSchedules);
    DDX_Check(pDX, IDC_SC_INIT_TRENDS, m_initTrends);
    DDX_Check(pDX, IDC_SC_INIT_REMOTES, m_initRemotePoints);
    DDX_Check(pDX, IDC_SC_INIT_COMM_PORTS, m_initCommPorts);
    DDX_Check(pDX, IDC_SC_INIT_AI_CALIBRATION, m_initAiCalibration);
    DDX_Check(pDX, IDC_SC_FORCE_DOWNLOAD_ALL, m_forceDownloadAll);
    DDX_Check(pDX, IDC_SC_SMALL_STACK, m_smallResBitStack);
    DDX_Check(pDX, IDC_SC_SUPPRESS_WARNINGS, m_suppressWarnings);
    DDX_Check(pDX, IDC_SC_SUPPRESS_JUMP_LABELS, m_suppressJumpLabels);
    DDX_Check(pDX, IDC_SC_INVERTED_JUMPS, m_invertedJumpLogic);
    DDX_Check(pDX, IDC_SC_DUAL_ASSIGNMENTS, m_dualOutputAssignments);
    DDX_Check(pDX, IDC_SC_CROSS_PLC_CALLS, m_crossPlcCalls);
    DDX_Check(pDX, IDC_SC_USE_PLC1, m_usePlc1);
    DDX_Check(pDX, IDC_SC_USE_PLC2, m_usePlc2);
    DDX_Check(pDX, IDC_SC_USE_PLC3, m_usePlc3);
    DDX_Check(pDX, IDC_SC_GTW7_DATABASE, m_gtw7Database);
    DDX_Check(pDX, IDC_SC_NOTEPAD_PP, m_editWithNotepadPP);
}

// --- initialisation ---

BOOL CScriptCompiler::OnInitDialog() {
    // The list is filled before the base class runs, because the base performs the first data
    // exchange and DDX_CBIndex can only select an entry that already exists.
    if (auto* hardware = dynamic_cast<CComboBox*>(GetDlgItem(IDC_SC_HARDWARE)))
        for (const std::string& item : ScriptHardwareItems())
            hardware->AddString(item);
    CDialogEx::OnInitDialog();
    // The registers start from their defaults: the dialog in reset mode ends at once.
    ResetConfigurationRegisters();

    GetDlgItem(IDC_SC_FILE_COUNT)->EnableWindow(FALSE);
    m_gtw7Database = g_gtw7Standalone;
    FindScriptFiles();

    // The fields must reach the controls here: the three handlers called next begin with
    // UpdateData(TRUE) and would otherwise overwrite the script files just found and the gateway
    // setting with the controls' old state.
    UpdateData(FALSE);
    OnBnClickedDownloadDatabase();
    OnBnClickedTemplateOptions();
    // Runs after the template options because their group also contains the file count; this way
    // the multiple-files tick has the last word on that field at opening.
    OnBnClickedMultipleFiles();
    SetCaptions();

    // Must come before ChoosePlcs, which passes these bits on to the memory-sharing map.
    m_memoryOptionBits = MemoryOptionBits(ReadOptionByte());
    ShowFirmware();
    ChoosePlcs();
    if (g_firmwareVersion >= kCrossPlcCallFirmware) m_crossPlcCalls = 1;
    // A second push, since ChoosePlcs and the firmware test have changed fields after the first
    // one. CompileScripts reads the controls back, so without it an immediate compile would lose
    // the PLC choice.
    UpdateData(FALSE);

    // Comes last because it may compile and end the dialog, which needs the finished options in
    // the controls.
    ApplyStartRule();
    return TRUE;
}

// The definitions file ticks the multiple-files option; the count is the last
// of an unbroken run of script files from 1, or 1.
void CScriptCompiler::FindScriptFiles() {
    if (ProjectFileReadable("script_def.txt")) m_multipleScriptFiles = 1;
    // With script_1, script_2 and script_4 present the loop stops at the missing third file and
    // leaves 2. Without script_1 the field is not touched.
    for (int n = 1; n <= kMaxScriptFiles && ProjectFileReadable(Format("script_%d.txt", n)); ++n)
        m_scriptFileCount = static_cast<unsigned>(n);
}

void CScriptCompiler::SetCaptions() {
    SetWindowText(Format(Tr6(kTitleText).c_str(), g_ProyectoTq8.c_str()));
    SetDlgItemText(IDC_SC_PROJECT_FOLDER, g_ProyectoTq8);
    SetDlgItemText(IDC_SC_PROJECT_LABEL, Tr6(kActiveProjectText));
    SetDlgItemText(IDC_SC_GROUP_TEMPLATES, Tr6(kTemplateGroupText));
    SetDlgItemText(IDC_SC_GROUP_COMPILE, Tr6(kCompileGroupText));
    SetDlgItemText(IDC_SC_GROUP_ADD, Tr6(kAddGroupText));
    SetDlgItemText(IDC_SC_GROUP_INTERMEDIATE, Tr6(kIntermediateGroupText));
    SetDlgItemText(IDC_SC_GROUP_DOWNLOAD, Tr6(kDownloadGroupText));
    SetDlgItemText(IDCANCEL, Tr6(kCancelText));
}

// EEPROM byte 44; 0 when it is not asked for or the read fails.
int CScriptCompiler::ReadOptionByte() {
    // Zero stands for no memory option at all, so MemoryOptionBits then yields four zeros.
    if (g_emulatorMode) return 0;
    if (CompileOnlyRun()) {
        ReportStatus("-COMPILE no comm test skipped, no dual core search\n", 0);
        return 0;
    }
    std::string reply;
    // A failed exchange and a reply too short to hold one byte both end as 0, which the caller
    // cannot tell from a controller that reports no expansions.
    if (SendAndWait(EepromReadFrame(kEepromInstalledMemory), reply) != 0 || !ReplyHasBytes(reply, 1)) return 0;
    return HexToByte(ReplyByteOffset(0), reply);
}

void CScriptCompiler::ShowFirmware() {
    SetDlgItemText(IDC_SC_FIRMWARE, Format("TQ firmware version: %1.2f %s", static_cast<double>(g_firmwareVersion),
                                           g_secondCoreFound ? "+ Dual Core" : ""));
}

// Which PLCs the compile may fill: from the controller's cores, the gateway and
// its memory-sharing map.
void CScriptCompiler::ChoosePlcs() {
    CWnd* plc2 = GetDlgItem(IDC_SC_USE_PLC2);
    CWnd* plc3 = GetDlgItem(IDC_SC_USE_PLC3);
    // PLC 1 is ticked on every path; the rest of the method decides only about PLC 2, PLC 3 and
    // inverted jumps.
    m_usePlc1 = 1;
    // Older firmware leaves early: the map is not asked for, the sharing answers are zeroed so
    // that none remain from before, and the command-line rule at the end is not reached, so PLC 2
    // and 3 stay off even there.
    if (g_firmwareVersion < kPlcChoiceFirmware) {
        GetDlgItem(IDC_SC_INVERTED_JUMPS)->EnableWindow(FALSE);
        plc2->EnableWindow(FALSE);
        plc3->EnableWindow(FALSE);
        m_invertedJumpLogic = 0;
        m_usePlc2 = m_usePlc3 = 0;
        g_plcSharing = {};
        return;
    }
    // Not valid until shown otherwise; the compile-only branch below leaves it that way.
    m_memoryMapValid = 0;
    if (CompileOnlyRun()) {
        ReportStatus("-COMPILE no comm test skipped, set CMemorySharing defaults\n", 0);
        // With the map still marked not valid, these answers do not enable PLC 2 or 3 by
        // themselves; a second core, the gateway or the command-line rule below has to do that.
        g_plcSharing = {1, 1, 0, 0, 0, 0};
    } else if (g_emulatorMode) {
        // The emulator has no map to read, so fixed answers are marked valid; entries 0 and 1 are
        // set, which makes both PLC 2 and PLC 3 available.
        g_plcSharing = {1, 1, 0, 0, 1, 1};
        m_memoryMapValid = 1;
    } else {
        m_memoryMapValid = ReadMemorySharingMap(m_memoryOptionBits) ? 1 : 0;
    }
    if (m_memoryMapValid || g_secondCoreFound || g_gtw7Standalone) {
        // Even entries of the sharing answers speak for PLC 2, odd ones for PLC 3. With a valid
        // map of {0, 1, 0, 0, 0, 0} and neither gateway nor second core, only PLC 3 is offered. A
        // second core grants both, the standalone gateway by itself only PLC 2.
        const bool second = g_gtw7Standalone || g_secondCoreFound || g_plcSharing[0] || g_plcSharing[2] ||
                            g_plcSharing[4];
        const bool third = g_secondCoreFound || g_plcSharing[1] || g_plcSharing[3] || g_plcSharing[5];
        m_usePlc2 = second ? 1 : 0;
        m_usePlc3 = third ? 1 : 0;
        plc2->EnableWindow(second);
        plc3->EnableWindow(third);
    } else {
        m_usePlc2 = m_usePlc3 = 0;
        plc2->EnableWindow(FALSE);
        plc3->EnableWindow(FALSE);
    }
    GetDlgItem(IDC_SC_INVERTED_JUMPS)->EnableWindow(TRUE);
    m_invertedJumpLogic = 1;
    // Overrides the ticks worked out above for every command-line run, but leaves the enabled
    // state of the two controls as it was set.
    if (g_commandLineMode) m_usePlc2 = m_usePlc3 = 1;
}

// An automatic or command-line compile runs at once (and closes the dialog);
// the wizard's request asks first.
void CScriptCompiler::ApplyStartRule() {
    // The automatic and command-line cases take precedence over a wizard request, which then stays
    // pending because its flag is not cleared in this branch.
    if (g_autoRunScript == 1 || g_commandLineMode == 1) {
        CompileScripts();
        // Cleared only after the compile, because CompileScripts tests this flag to decide whether
        // to end the dialog; clearing it earlier would leave the dialog open.
        g_autoRunScript = 0;
    } else if (g_compileRequested == 1) {
        if (AfxMessageBox(Tr6(kCompileQuestionText), MB_YESNO | MB_ICONQUESTION) == IDYES) CompileScripts();
        // Cleared whatever the answer, so one request leads to one question. The dialog stays open
        // after this compile, as neither condition for ending it holds.
        g_compileRequested = 0;
    }
}

// --- handlers ---

void CScriptCompiler::CompileScripts() {
    if (!UpdateData(TRUE)) return;
    m_outcome = CompileScriptFiles(*this);
    // Takes over the options as the compile returned them. The cast limits the assignment to the
    // CompilerOptions part, so the dialog's own members, such as m_editorPath, are untouched.
    static_cast<CompilerOptions&>(*this) = m_outcome.options;
    if (g_autoRunScript == 1 || g_commandLineMode == 1) EndDialog(IDOK);
}

// --- script templates ---

int CScriptCompiler::ConfirmOverwrite(const std::string& path) {
    TextFile existing;
    // A file that cannot be opened for reading needs no question, and a quiet run agrees to every
    // overwrite.
    if (!existing.Open(path, TextMode::Read) || g_quietMode) return 1;
    // Closed before the question, so this handle is no longer open when the caller writes the same
    // path.
    existing.Close();
    return AfxMessageBox(Format(Tr6(kOverwriteFileText).c_str(), path.c_str()), MB_YESNO | MB_ICONQUESTION) == IDNO
               ? 0
               : 1;
}

void CScriptCompiler::ReportWriteError() {
    if (!g_quietMode) AfxMessageBox(Tr6(kWriteErrorText), MB_ICONERROR);
}

// Creates the file with the text; false (and the error shown) when it cannot be
// created. A file that fails to open is neither written nor closed.
bool CScriptCompiler::WriteTemplateFile(const std::string& path, const std::string& text) {
    TextFile file;
    if (!file.Open(path, TextMode::Write)) {
        ReportWriteError();
        return false;
    }
    file.Puts(text);
    // A failing Close is treated like a failing Open: the error is shown and the caller gets
    // false, although by then the file has been created.
    if (!file.Close()) {
        ReportWriteError();
        return false;
    }
    return true;
}

std::string CScriptCompiler::DefinitionsTemplate() {
    std::ostringstream text;
    // On failure the message is shown unless the run is quiet, and the text gathered so far is
    // still returned; the callers write it like any other.
    if (!GenerateDefinitionsTemplate(text, *this) && !g_quietMode)
        AfxMessageBox(CompileErrorLine(kErrUnknownTarget));
    return text.str();
}

void CScriptCompiler::OnBnClickedGenerateTemplates() {
    if (!UpdateData(TRUE)) return;
    // Only the combination of several files and no per-file questions brings up this warning; a
    // single file with the overwrite option ticked is replaced without one.
    if (m_overwriteWithoutAsking && m_multipleScriptFiles && !g_quietMode &&
        AfxMessageBox(Tr6(kOverwriteAllText), MB_YESNO | MB_ICONWARNING) == IDNO)
        return;
    if (!m_multipleScriptFiles) {
        const std::string path = ProjectFilePath("script_1.txt");
        if (!m_overwriteWithoutAsking && !ConfirmOverwrite(path)) return;
        std::ostringstream script;
        GenerateScriptTemplates(script, *this, 1);
        // A single-file project has no script_def.txt, so the definitions go in front of the
        // script within the same file.
        WriteTemplateFile(path, DefinitionsTemplate() + script.str());
        OpenInEditor(path);
        return;
    }
    if (m_scriptFileCount < 1 || m_scriptFileCount > kMaxScriptFiles) {
        if (!g_quietMode) AfxMessageBox("***** ERROR [001]:\t Script_# <1 or >10. *****");
        return;
    }
    const std::string definitions = ProjectFilePath("script_def.txt");
    if (!m_overwriteWithoutAsking && !ConfirmOverwrite(definitions)) return;
    WriteTemplateFile(definitions, DefinitionsTemplate());
    for (unsigned n = 1; n <= m_scriptFileCount; ++n) {
        const std::string path = ProjectFilePath(Format("script_%u.txt", n));
        // A refusal ends the whole run, not just this file. With three files and No at script_2,
        // the new script_def and script_1 remain, script_2 and script_3 are left alone, and no
        // editor opens.
        if (!m_overwriteWithoutAsking && !ConfirmOverwrite(path)) return;
        std::ostringstream script;
        GenerateScriptTemplates(script, *this, static_cast<int>(n));
        if (!WriteTemplateFile(path, script.str())) return;
    }
    // Editors open only after every script file has been written, definitions first.
    OpenInEditor(definitions);
    for (unsigned n = 1; n <= m_scriptFileCount; ++n)
        OpenInEditor(ProjectFilePath(Format("script_%u.txt", n)));
}

void CScriptCompiler::OnBnClickedOpenScripts() {
    if (!UpdateData(TRUE)) return;
    g_compilerBusAddress = g_busAddress;
    if (!m_multipleScriptFiles) {
        OpenInEditor(ProjectFilePath("script_1.txt"));
        return;
    }
    OpenInEditor(ProjectFilePath("script_def.txt"));
    for (unsigned n = 1; n <= m_scriptFileCount; ++n)
        OpenInEditor(ProjectFilePath(Format("script_%u.txt", n)));
}

void CScriptCompiler::LoadEditorPath() {
    const std::string file = MapWindowsPath(kEditorPathFile);
    // A path read from the settings file replaces the one in memory; if none can be read, the file
    // is written with the current path, so the next call finds it there.
    if (std::optional<std::string> path = ReadPathLine(file))
        g_editorPath = *path;
    else
        WriteTextFile(file, g_editorPath + "\n");
    m_editorPath = g_editorPath;
}

void CScriptCompiler::OpenInEditor(const std::string& path) {
    // Reloaded for every file opened, so a change to the settings file takes effect without
    // reopening the dialog.
    LoadEditorPath();
    CPathVerify verify;
    verify.m_checkedPath = path;
    verify.DoModal();
    // The path dialog has the final say: if it reports the path as invalid, no editor is started.
    if (verify.m_pathInvalid) return;
    // The file is one argument of its own: nothing in its name reaches a shell.
    if (m_editWithNotepadPP) {
        if (StartConfiguredProgram(m_editorPath, path).started) return;
        if (!g_quietMode) AfxMessageBox(Tr6(kEditorErrorText));
        // Lets the user pick another editor after a failed start. The file is not opened again
        // afterwards; the new choice applies from the next call on.
        OnBnClickedBrowseEditor();
    } else if (!OpenTextViewer(path).started && !g_quietMode) {
        AfxMessageBox(Format("Error loading %s", kNotepadPath));
    }
}

void CScriptCompiler::OnBnClickedBrowseEditor() {
    CFileDialog dialog(TRUE, "Notepad++", "*.exe", OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT);
    // Cancelling keeps the present editor and leaves the settings file as it is.
    if (dialog.DoModal() != IDOK) return;
    // Both copies and the settings file must change together: LoadEditorPath reads the file again
    // at the next opening and would otherwise bring the old path back.
    m_editorPath = g_editorPath = dialog.GetPathName();
    WriteTextFile(MapWindowsPath(kEditorPathFile), m_editorPath + "\n");
}

// The question shows itself; the title and the folder follow its answer. The
// script files found at opening are not looked for again.
void CScriptCompiler::OnBnClickedChangeProject() {
    g_showProjectQuestion = 1;
    RunHook(g_shellHooks.runProjectQuestion);
    SetWindowText(Format(Tr6(kTitleText).c_str(), g_ProyectoTq8.c_str()));
    SetDlgItemText(IDC_SC_PROJECT_FOLDER, g_ProyectoTq8);
}

// The memory-sharing dialog as the user sees it, without presets.
void CScriptCompiler::OnBnClickedUploadDownload() {
    RunMemorySharingDialog();
}

void CScriptCompiler::OnBnClickedConfigRegisters() {
    EditConfigurationRegisters();
}

// Sets the PLC download, the undeclared set points option and the initialisation options to one
// value and shows them. The database download and the force-all option are not part of the set and
// keep their state.
void CScriptCompiler::SetInitOptions(int value) {
    m_downloadPlcProgram = m_forceUndeclaredSetpoints = value;
    m_initSetpoints = m_initLabels = m_initSchedules = m_initTrends = m_initRemotePoints = m_initCommPorts = value;
    m_initAiCalibration = value;
    UpdateData(FALSE);
}

void CScriptCompiler::OnBnClickedClearInit() {
    SetInitOptions(0);
}

void CScriptCompiler::OnBnClickedSetInit() {
    SetInitOptions(1);
}

void CScriptCompiler::OnBnClickedTemplateOptions() {
    if (!UpdateData(TRUE)) return;
    // Disabling only greys the controls; their ticks stay, so the exchange still reads the same
    // values and they reappear unchanged when the group is enabled again.
    for (int id : kTemplateGroup)
        GetDlgItem(id)->EnableWindow(m_templateOptionsEnabled != 0);
}

void CScriptCompiler::OnBnClickedDownloadDatabase() {
    if (!UpdateData(TRUE)) return;
    // As with the template group, a greyed option keeps its tick and its field keeps the value.
    for (int id : kDownloadGroup)
        GetDlgItem(id)->EnableWindow(m_downloadDatabase != 0);
}

void CScriptCompiler::OnBnClickedMultipleFiles() {
    if (!UpdateData(TRUE)) return;
    // The count stays in the control while disabled, so it must still be within 1 to 10 for later
    // exchanges to succeed.
    GetDlgItem(IDC_SC_FILE_COUNT)->EnableWindow(m_multipleScriptFiles != 0);
}
