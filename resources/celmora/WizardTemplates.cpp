#include "resources/celmora/WizardTemplates.h"

#include "platform/io/Encoding.h"
#include "platform/ui/DialogTemplate.h"
#include "resources/celmora/TemplateControls.h"

namespace {

using namespace template_controls;

constexpr int kLeft = 1;
constexpr int kRight = 56;
constexpr int kColumn = 52;

// The template generator, the editor and the project: the left column.
void TemplateColumn(Controls& c) {
    c.push_back(Static(IDC_SC_PROJECT_LABEL, "Active project", 0, kLeft, 14));
    c.push_back(Static(IDC_SC_PROJECT_FOLDER, "", 0, kLeft + 15, 90));
    c.push_back(Group(IDC_SC_GROUP_TEMPLATES, "Script template generator", 3, kLeft, kColumn, 38));
    const int in = kLeft + 1;
    c.push_back(Check(IDC_SC_TEMPLATE_OPTIONS, "Enable template generator options", 5, in, 48));
    c.push_back(Check(IDC_SC_MULTIPLE_FILES, "Use multiple script and external definition files", 7, in, 48));
    c.push_back(Static(IDC_SC_FILE_COUNT_LABEL, "Number of script files to create 1-10", 9, in, 38));
    c.push_back(Edit(IDC_SC_FILE_COUNT, 9, in + 40, 6, ES_NUMBER));
    c.push_back(Static(IDC_SC_HARDWARE_LABEL, "Select hardware to use as template", 11, in, 48));
    c.push_back(Combo(IDC_SC_HARDWARE, 13, in, 48));
    c.push_back(Check(IDC_SC_OVERWRITE, "Overwrite existing files without asking for confirmation", 15, in, 48));
    c.push_back(Group(IDC_SC_GROUP_ADD, "Select what to add when creating templates", 17, in, 48, 16));
    const int add = in + 1;
    c.push_back(Check(IDC_SC_ADD_COMMENTS, "Add comments and section separators", 18, add, 46));
    c.push_back(Check(IDC_SC_ADD_BASIC_DEFINITIONS, "Add basic variable definition templates", 20, add, 46));
    c.push_back(Check(IDC_SC_ADD_SAMPLE_CODE, "Add sample code with all available instructions", 22, add, 46));
    c.push_back(Check(IDC_SC_ADD_ALL_DEFINITIONS, "Add all variable definition templates", 24, add, 46));
    c.push_back(Check(IDC_SC_ADD_DUAL_CORE, "Add variable definitions for dual core processor", 26, add, 46));
    c.push_back(Check(IDC_SC_ADD_EMAIL, "Add e-mail messaages templates", 28, add, 46));
    c.push_back(Check(IDC_SC_ADD_SMS, "Add SMS text messagees templates", 30, add, 46));
    c.push_back(Button(IDC_SC_GENERATE_TEMPLATES, "Generate initial script template file(s)", 34, in, 48));
    c.push_back(Button(IDC_SC_CONFIG_REGISTERS, "Generate configuration registers file", 37, in, 48));
    c.push_back(Button(IDC_SC_OPEN_SCRIPTS, "Open existing script file(s) for editing", 42, kLeft, kColumn));
    c.push_back(Check(IDC_SC_NOTEPAD_PP, "Edit with Notepad++", 45, kLeft, 36));
    c.push_back(Button(IDC_SC_BROWSE_EDITOR, "Browse", 45, kLeft + 38, 14));
    c.push_back(Button(IDC_SC_CHANGE_PROJECT, "Change project", 48, kLeft, 25));
    c.push_back(Button(IDC_SC_UPLOAD_DOWNLOAD, "Upload <--> Download", 48, kLeft + 27, 25));
}

// The compile, its intermediate files and its download: the right column.
void CompileColumn(Controls& c) {
    c.push_back(Group(IDC_SC_GROUP_COMPILE, "Script compile and download", 3, kRight, kColumn, 58));
    const int in = kRight + 1;
    c.push_back(Group(IDC_SC_GROUP_INTERMEDIATE, "Intermediate output files generated during compile", 5, in,
                      48, 8));
    c.push_back(Check(IDC_SC_LADDER_LISTING, "Create detailed PLC ladder listing file (script.map)", 6, in + 1, 46,
                      WS_DISABLED));
    c.push_back(
        Check(IDC_SC_OPEN_MAP, "Open generated PLC instruction file (MAP FILE) after compile", 8, in + 1, 46));
    c.push_back(Check(IDC_SC_OPEN_INTERMEDIATE, "Open all created intermediate files for viewing", 10, in + 1, 46));
    c.push_back(Check(IDC_SC_DOWNLOAD_DATABASE, "Download generated database to controller", 14, in, 48));
    c.push_back(Group(IDC_SC_GROUP_DOWNLOAD, "Downoad to controller after compiling scripts", 16, in, 48, 22));
    const int dl = in + 1;
    c.push_back(Check(IDC_SC_DOWNLOAD_PLC, "Download generated PLC instructions", 17, dl, 46));
    c.push_back(Check(IDC_SC_FORCE_UNDECLARED, "Force initialization of undeclared setpoints", 19, dl, 46));
    c.push_back(Check(IDC_SC_INIT_SETPOINTS, "Initialize created  setpoints", 21, dl, 46));
    c.push_back(Check(IDC_SC_INIT_LABELS, W("Initialize created text lables with ID´s"), 23, dl, 46));
    c.push_back(Check(IDC_SC_INIT_SCHEDULES, "Initialize created schedules", 25, dl, 46));
    c.push_back(Check(IDC_SC_INIT_TRENDS, "Initialize created trend with graphics", 27, dl, 46));
    c.push_back(Check(IDC_SC_INIT_REMOTES, "Initialize created remote points", 29, dl, 46));
    c.push_back(Check(IDC_SC_INIT_COMM_PORTS, "Initialize created communication ports settings", 31, dl, 46));
    c.push_back(Check(IDC_SC_INIT_AI_CALIBRATION, "Initialize created calibration for analog inputs", 33, dl, 46));
    c.push_back(Button(IDC_SC_CLEAR_INIT, "---", 35, dl, 8));
    c.push_back(Button(IDC_SC_SET_INIT, "+", 35, dl + 10, 8));
    c.push_back(Check(IDC_SC_FORCE_DOWNLOAD_ALL, "Force download of all generated sections", 39, in, 48));
    c.push_back(Check(IDC_SC_SMALL_STACK, "Use small stack for RES_BIT (overlapped)", 41, in, 48));
    c.push_back(Check(IDC_SC_SUPPRESS_WARNINGS, "Supress compiler warnings", 43, in, 48));
    c.push_back(Check(IDC_SC_SUPPRESS_JUMP_LABELS,
                      "Supress generation of PLC labels for jump placholders to save code", 45, in, 48));
    c.push_back(
        Check(IDC_SC_INVERTED_JUMPS, "Use inverted logic in jumps and subroutine calls to save space", 47, in, 48));
    c.push_back(Check(IDC_SC_DUAL_ASSIGNMENTS, "Use dual output assignments to save space", 49, in, 48));
    c.push_back(Check(IDC_SC_CROSS_PLC_CALLS, "Allow subroutines with CALL instruction to span multiple PLCs", 51,
                      in, 48));
    c.push_back(Check(IDC_SC_USE_PLC1, "Use PLC1", 53, in, 14));
    c.push_back(Check(IDC_SC_USE_PLC2, "Use PLC2", 53, in + 16, 14));
    c.push_back(Check(IDC_SC_USE_PLC3, "Use PLC3", 53, in + 32, 14));
    c.push_back(Check(IDC_SC_GTW7_DATABASE, "GTW7 database ", 55, in, 22, WS_DISABLED));
    c.push_back(Static(IDC_SC_FIRMWARE, "", 57, in, 48));
    c.push_back(Button(IDC_SC_COMPILE, "Compile scripts and download to controller", 62, kRight, 38, BS_DEFPUSHBUTTON));
    c.push_back(Button(IDCANCEL, "Cancel", 62, kRight + 40, 12));
}

DialogTemplate ScriptCompilerTemplate() {
    Controls c;
    TemplateColumn(c);
    CompileColumn(c);
    return {IDD_SCRIPT_COMPILER, "HVAC script template generator and compiler", std::move(c)};
}

} // namespace

const std::vector<std::string>& ScriptHardwareItems() {
    static const std::vector<std::string> items = {
        "Helvane-HV-TQ4AO   0-UI,  4-AO,  0-BO analog output expantion",
        "Helvane-HV-TQSF     8-UI,  0-AO,  0-BO input exp. with TC current meter +8 BI's",
        "Helvane-HV-TQHALF  4-UI,  2-AO,  4-BO small HVAC controller",
        "Helvane-HV-TQ30P   8-UI,  2-AO,  8-BO HVAC controller",
        "Helvane-HV-TQ30P  16-UI,  4-AO, 16-BO (+ 1 TQ30P slave)",
        "Helvane-HV-TQ30P  24-UI,  6-AO, 24-BO (+ 2 TQ30P slaves)",
        "Helvane-HV-TQ30P  32-UI,  8-AO, 32-BO (+ 3 TQ30P slaves)",
        "Helvane-HV-TQ30P  40-UI, 10-AO, 40-BO (+ 4 TQ30P slaves)",
        "Helvane-HV-TQ32R   1-UI,  0-AO, 12-BO Lighting controller",
        "Helvane-HV-TQ32R   2-UI,  0-AO, 24-BO (+ 1 TQ32R slave)",
        "Helvane-HV-TQ32R   3-UI,  0-AO, 36-BO (+ 2 TQ32R slaves)",
    };
    return items;
}

void RegisterWizardTemplates() {
    RegisterDialogTemplates({ScriptCompilerTemplate()});
}
