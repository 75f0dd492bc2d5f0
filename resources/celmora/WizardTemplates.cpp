/*
 * Lays out the dialogs of the script compiler, the question-and-answer wizard and the qJ tools as
 * control lists, and registers them in one call. Each template builder returns a finished
 * template; the compiler dialog is split over two helpers that append to one shared list. The
 * names dialog takes its row ids from QjNameRowControls, which is public, so other code can find
 * the same controls by row number. The list functions supply the texts for two combo boxes that
 * the templates leave empty, and there the order of the texts is the index.
 */
#include "resources/celmora/WizardTemplates.h"

#include "platform/io/Encoding.h"
#include "platform/ui/DialogTemplate.h"
#include "resources/celmora/TemplateControls.h"

namespace {

using namespace template_controls;

// The left column covers 1 to 52 and the right one 56 to 107, which leaves three free columns
// between them. Both helpers derive their positions from these values, so a wider kColumn needs a
// larger kRight too.
constexpr int kLeft = 1;
constexpr int kRight = 56;
constexpr int kColumn = 52;

// The template generator, the editor and the project: the left column.
void TemplateColumn(Controls& c) {
    c.push_back(Static(IDC_SC_PROJECT_LABEL, "Active project", 0, kLeft, 14));
    // The folder text runs from column 16 to 105 and so reaches over the right column as well; the
    // frames of both columns start at row 3 to stay below it.
    c.push_back(Static(IDC_SC_PROJECT_FOLDER, "", 0, kLeft + 15, 90));
    c.push_back(Group(IDC_SC_GROUP_TEMPLATES, "Script template generator", 3, kLeft, kColumn, 38));
    const int in = kLeft + 1;
    c.push_back(Check(IDC_SC_TEMPLATE_OPTIONS, "Enable template generator options", 5, in, 48));
    c.push_back(Check(IDC_SC_MULTIPLE_FILES, "Use multiple script and external definition files", 7, in, 48));
    c.push_back(Static(IDC_SC_FILE_COUNT_LABEL, "Number of script files to create 1-10", 9, in, 38));
    // ES_NUMBER limits typing to digits but does not hold the number to the 1-10 of the label.
    c.push_back(Edit(IDC_SC_FILE_COUNT, 9, in + 40, 6, ES_NUMBER));
    c.push_back(Static(IDC_SC_HARDWARE_LABEL, "Select hardware to use as template", 11, in, 48));
    c.push_back(Combo(IDC_SC_HARDWARE, 13, in, 48));
    c.push_back(Check(IDC_SC_OVERWRITE, "Overwrite existing files without asking for confirmation", 15, in, 48));
    // Each nested frame moves its content in by one column and narrows it by two: 52 wide at
    // column 1, 48 at column 2, 46 at column 3. The frame covers rows 17 to 32, so the next
    // control can stand in row 34.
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

// The compile, its intermediate files and its download: the right column, 57
// rows at most so that a laptop's screen (768 high) shows the dialog whole; the
// compile's buttons stand under the left one.
void CompileColumn(Controls& c) {
    c.push_back(Group(IDC_SC_GROUP_COMPILE, "Script compile and download", 3, kRight, kColumn, 54));
    const int in = kRight + 1;
    c.push_back(Group(IDC_SC_GROUP_INTERMEDIATE, "Intermediate output files generated during compile", 5, in,
                      48, 7));
    // WS_DISABLED shows the box greyed, and the user cannot change it unless code enables the
    // control. The GTW7 box further down starts the same way.
    c.push_back(Check(IDC_SC_LADDER_LISTING, "Create detailed PLC ladder listing file (script.map)", 6, in + 1, 46,
                      WS_DISABLED));
    c.push_back(
        Check(IDC_SC_OPEN_MAP, "Open generated PLC instruction file (MAP FILE) after compile", 8, in + 1, 46));
    c.push_back(Check(IDC_SC_OPEN_INTERMEDIATE, "Open all created intermediate files for viewing", 10, in + 1, 46));
    c.push_back(Check(IDC_SC_DOWNLOAD_DATABASE, "Download generated database to controller", 13, in, 48));
    // The frame takes rows 15 to 36, so row 37 is the first one free for options outside it. A
    // further box inside needs a taller frame and a shift of all that follows.
    c.push_back(Group(IDC_SC_GROUP_DOWNLOAD, "Downoad to controller after compiling scripts", 15, in, 48, 22));
    const int dl = in + 1;
    c.push_back(Check(IDC_SC_DOWNLOAD_PLC, "Download generated PLC instructions", 16, dl, 46));
    c.push_back(Check(IDC_SC_FORCE_UNDECLARED, "Force initialization of undeclared setpoints", 18, dl, 46));
    c.push_back(Check(IDC_SC_INIT_SETPOINTS, "Initialize created  setpoints", 20, dl, 46));
    // The text holds the non-ASCII sign ´, so it goes through W, while the plain ASCII captions
    // are passed directly.
    c.push_back(Check(IDC_SC_INIT_LABELS, W("Initialize created text lables with ID´s"), 22, dl, 46));
    c.push_back(Check(IDC_SC_INIT_SCHEDULES, "Initialize created schedules", 24, dl, 46));
    c.push_back(Check(IDC_SC_INIT_TRENDS, "Initialize created trend with graphics", 26, dl, 46));
    c.push_back(Check(IDC_SC_INIT_REMOTES, "Initialize created remote points", 28, dl, 46));
    c.push_back(Check(IDC_SC_INIT_COMM_PORTS, "Initialize created communication ports settings", 30, dl, 46));
    c.push_back(Check(IDC_SC_INIT_AI_CALIBRATION, "Initialize created calibration for analog inputs", 32, dl, 46));
    c.push_back(Button(IDC_SC_CLEAR_INIT, "---", 34, dl, 8));
    c.push_back(Button(IDC_SC_SET_INIT, "+", 34, dl + 10, 8));
    c.push_back(Check(IDC_SC_FORCE_DOWNLOAD_ALL, "Force download of all generated sections", 37, in, 48));
    c.push_back(Check(IDC_SC_SMALL_STACK, "Use small stack for RES_BIT (overlapped)", 39, in, 48));
    c.push_back(Check(IDC_SC_SUPPRESS_WARNINGS, "Supress compiler warnings", 41, in, 48));
    c.push_back(Check(IDC_SC_SUPPRESS_JUMP_LABELS,
                      "Supress generation of PLC labels for jump placholders to save code", 43, in, 48));
    c.push_back(
        Check(IDC_SC_INVERTED_JUMPS, "Use inverted logic in jumps and subroutine calls to save space", 45, in, 48));
    c.push_back(Check(IDC_SC_DUAL_ASSIGNMENTS, "Use dual output assignments to save space", 47, in, 48));
    c.push_back(Check(IDC_SC_CROSS_PLC_CALLS, "Allow subroutines with CALL instruction to span multiple PLCs", 49,
                      in, 48));
    // Three boxes share the row at columns 57, 73 and 89. The last ends at column 102, inside the
    // 48 columns from 57 to 104.
    c.push_back(Check(IDC_SC_USE_PLC1, "Use PLC1", 51, in, 14));
    c.push_back(Check(IDC_SC_USE_PLC2, "Use PLC2", 51, in + 16, 14));
    c.push_back(Check(IDC_SC_USE_PLC3, "Use PLC3", 51, in + 32, 14));
    c.push_back(Check(IDC_SC_GTW7_DATABASE, "GTW7 database ", 53, in, 22, WS_DISABLED));
    c.push_back(Static(IDC_SC_FIRMWARE, "", 55, in, 48));
    // The two buttons fill the left column exactly: 38 columns from 1, a gap of two, then 12 from
    // 41 to 52. Row 52 lies below the last left-hand buttons in row 48.
    c.push_back(Button(IDC_SC_COMPILE, "Compile scripts and download to controller", 52, kLeft, 38, BS_DEFPUSHBUTTON));
    c.push_back(Button(IDCANCEL, "Cancel", 52, kLeft + 40, 12));
}

// Both helpers append to the same list, so the order of the calls is the order of the controls in
// the template: the left column first, then the right one with the compile and cancel buttons at
// its end.
DialogTemplate ScriptCompilerTemplate() {
    Controls c;
    TemplateColumn(c);
    CompileColumn(c);
    return {IDD_SCRIPT_COMPILER, "HVAC script template generator and compiler", std::move(c)};
}

// The question-and-answer wizard: communication on the left, operation,
// schedule and trends on the right.
DialogTemplate QaWizardTemplate() {
    Controls c;
    c.push_back(Group(IDC_QA_GROUP_COMMUNICATION, "Communication features", 0, 1, 50, 14));
    // The first radio button of each set passes true, the others leave it out. The ids of a set
    // run without a gap in screen order, so a choice can be read as a distance from the first:
    // master is 2323 - 2321 = 2.
    c.push_back(Radio(IDC_QA_ROLE_STANDALONE, "Standalone controller", 1, 2, 48, true));
    c.push_back(Radio(IDC_QA_ROLE_SLAVE, "Networked controller as slave", 3, 2, 48));
    c.push_back(Radio(IDC_QA_ROLE_MASTER, "Networked controller as master", 5, 2, 48));
    c.push_back(Radio(IDC_QA_ROLE_BOTH, "Networked controller as slave and master", 7, 2, 48));
    c.push_back(Check(IDC_QA_ADD_ETHERNET, "Add Ethernet network controller", 9, 2, 48));
    c.push_back(Check(IDC_QA_ADD_SMS, "Add SMS text message generator", 11, 2, 48));
    c.push_back(Group(IDC_QA_GROUP_SLAVE, "Slave protocol", 15, 1, 24, 12));
    c.push_back(Radio(IDC_QA_SLAVE_OPTO22, "Opto-22", 16, 2, 22, true));
    c.push_back(Radio(IDC_QA_SLAVE_N2, "N2-Open", 18, 2, 22));
    c.push_back(Radio(IDC_QA_SLAVE_MODBUS, "Modbus", 20, 2, 22));
    c.push_back(Radio(IDC_QA_SLAVE_BACNET, "BACnet", 22, 2, 22));
    c.push_back(Static(IDC_QA_SLAVE_ADDRESS_LABEL, "Slave address", 24, 2, 13));
    c.push_back(Edit(IDC_QA_SLAVE_ADDRESS, 24, 16, 7, ES_NUMBER));
    // The master set has the same four protocols in the same order and rows as the slave set, but
    // its own ids from 2330. Id 2329 lies between the two ranges, so the distance from a slave
    // button to its master twin is 5.
    c.push_back(Group(IDC_QA_GROUP_MASTER, "Master protocol", 15, 27, 24, 12));
    c.push_back(Radio(IDC_QA_MASTER_OPTO22, "Opto-22", 16, 28, 22, true));
    c.push_back(Radio(IDC_QA_MASTER_N2, "N2-Open", 18, 28, 22));
    c.push_back(Radio(IDC_QA_MASTER_MODBUS, "Modbus", 20, 28, 22));
    c.push_back(Radio(IDC_QA_MASTER_BACNET, "BACnet", 22, 28, 22));
    c.push_back(Check(IDC_QA_DUAL_CORE, "Use dual core", 28, 1, 50));
    c.push_back(Check(IDC_QA_WIRED_EXAMPLES, "Add remote points wired examples", 30, 1, 50));
    c.push_back(Check(IDC_QA_WIRELESS_EXAMPLES, "Add remote points wireless examples", 32, 1, 50));

    // The right half starts at column 54, past the left frames, which end at column 50. The modes
    // are check boxes and not radio buttons, so several can be ticked at once.
    c.push_back(Group(IDC_QA_GROUP_OPERATION, "Operation modes", 0, 54, 44, 10));
    c.push_back(Check(IDC_QA_RUN_ALWAYS, "Runs always, 24/7", 1, 55, 42));
    c.push_back(Check(IDC_QA_RUN_SCHEDULE, "Runs based on schedules", 3, 55, 42));
    c.push_back(Check(IDC_QA_RUN_EXTERNAL, "Runs with local external enable", 5, 55, 42));
    c.push_back(Check(IDC_QA_RUN_REMOTE, "Runs with remote command", 7, 55, 42));
    c.push_back(Group(IDC_QA_GROUP_SCHEDULE, "Schedule of operation", 11, 54, 44, 14));
    // Start and stop time are split into four digit-only fields in one row, with fixed texts
    // between them. ES_NUMBER keeps out letters and signs but sets no upper limit for hours or
    // minutes.
    c.push_back(Edit(IDC_QA_START_HOUR, 12, 55, 5, ES_NUMBER));
    c.push_back(Static(IDC_QA_TIME_SEPARATOR_1, ":", 12, 61, 2));
    c.push_back(Edit(IDC_QA_START_MINUTE, 12, 63, 5, ES_NUMBER));
    c.push_back(Static(IDC_QA_TIME_TO, "to", 12, 70, 4));
    c.push_back(Edit(IDC_QA_STOP_HOUR, 12, 75, 5, ES_NUMBER));
    c.push_back(Static(IDC_QA_TIME_SEPARATOR_2, ":", 12, 81, 2));
    c.push_back(Edit(IDC_QA_STOP_MINUTE, 12, 83, 5, ES_NUMBER));
    // Eight boxes stand in two columns of four, Sunday to Wednesday at 55 and Thursday to Holiday
    // at 77. The ids do not follow the order of the days (Monday 1260, Tuesday 1263, Wednesday
    // 1262), so a day's id has to be named and cannot be computed from its number.
    c.push_back(Check(IDC_QA_SUNDAY, "Sunday", 15, 55, 20));
    c.push_back(Check(IDC_QA_MONDAY, "Monday", 17, 55, 20));
    c.push_back(Check(IDC_QA_TUESDAY, "Tuesday", 19, 55, 20));
    c.push_back(Check(IDC_QA_WEDNESDAY, "Wednesday", 21, 55, 20));
    c.push_back(Check(IDC_QA_THURSDAY, "Thursday", 15, 77, 20));
    c.push_back(Check(IDC_QA_FRIDAY, "Friday", 17, 77, 20));
    c.push_back(Check(IDC_QA_SATURDAY, "Saturday", 19, 77, 20));
    c.push_back(Check(IDC_QA_HOLIDAY, "Holiday", 21, 77, 20));
    c.push_back(Group(IDC_QA_GROUP_TRENDS, "Trend information", 26, 54, 44, 7));
    c.push_back(Check(IDC_QA_CREATE_TRENDS, "Create a graphic with trend data", 27, 55, 42));
    c.push_back(Static(IDC_QA_TREND_INTERVAL_LABEL, "Sampling time", 30, 55, 14));
    // The list starts empty; its texts are those of QaTrendIntervalItems.
    c.push_back(Combo(IDC_QA_TREND_INTERVAL, 30, 70, 16));
    c.push_back(Button(IDOK, "Next  >>>", 35, 54, 20, BS_DEFPUSHBUTTON));
    c.push_back(Button(IDCANCEL, "Cancel", 35, 78, 20));
    return {IDD_QA_WIZARD, "qJ App Wizard Q&A", std::move(c)};
}

// Builds a table of ten rows with inputs on the left, binary outputs in the middle and analog
// outputs on the right. The row labels are created empty, so their text has to be set at run time.
DialogTemplate QjNameIoTemplate() {
    Controls c;
    c.push_back(Static(IDC_QJ_TITLE_INPUTS, "Universal inputs", 0, 8, 40));
    c.push_back(Static(IDC_QJ_TITLE_OUTPUTS, "Binary outputs", 0, 58, 30));
    c.push_back(Static(IDC_QJ_TITLE_AO, "Analog outputs", 0, 98, 30));
    for (int r = 1; r <= kQjNameRows; ++r) {
        // Taking the ids from the public function keeps the template in step with code that looks
        // a control up by row. Row r stands at 1 + 2 * r: row 1 at 3 and row 10 at 21, above the
        // buttons in row 25.
        const QjNameRow row = QjNameRowControls(r);
        const int y = 1 + 2 * r;
        c.push_back(Static(row.inputLabel, "", y, 1, 7));
        c.push_back(Edit(row.inputName, y, 8, 26));
        c.push_back(Check(row.analog, "Analog", y, 35, 10));
        c.push_back(Button(row.config, "Config.", y, 46, 10));
        c.push_back(Static(row.outputLabel, "", y, 58, 7));
        c.push_back(Edit(row.outputName, y, 65, 26));
        c.push_back(Static(row.aoLabel, "", y, 93, 6));
        c.push_back(Edit(row.aoName, y, 99, 26));
    }
    c.push_back(Button(IDC_QJ_PREVIOUS, "<<<", 25, 8, 10));
    c.push_back(Button(IDC_QJ_NEXT, ">>> ", 25, 20, 10));
    c.push_back(Button(IDC_QJ_NAMES_OK, "Ok", 25, 99, 12));
    c.push_back(Button(IDCANCEL, "Exit", 25, 113, 12));
    return {IDD_QJ_NAME_IO, "qJ Name inputs and outputs", std::move(c)};
}

// The name field's id 2468 is also that of a label in the set point dialog. This works because a
// control id has to be unique only within its own dialog.
DialogTemplate QjNameCheckerTemplate() {
    Controls c;
    c.push_back(Static(IDC_QJ_CHECKER_LABEL, "Syntax error in the variable", 1, 1, 40));
    c.push_back(Edit(IDC_QJ_CHECKED_NAME, 4, 1, 40));
    c.push_back(Button(IDOK, "Correct the variable name", 7, 1, 40, BS_DEFPUSHBUTTON));
    return {IDD_QJ_NAME_CHECKER, "qJ variable name checker", std::move(c)};
}

// None of the fields has ES_NUMBER, so a decimal point or a minus sign can be typed; the text has
// to be checked when it is read.
DialogTemplate QjSetPointTemplate() {
    Controls c;
    c.push_back(Static(IDC_QJ_SP_LABEL, "Set point", 1, 1, 14));
    c.push_back(Edit(IDC_QJ_SET_POINT, 1, 16, 10));
    c.push_back(Static(IDC_QJ_PB_LABEL, "Prop. band", 4, 1, 14));
    c.push_back(Edit(IDC_QJ_PROP_BAND, 4, 16, 10));
    c.push_back(Static(IDC_QJ_SP_NAME_LABEL, "Set point name", 7, 1, 24));
    c.push_back(Edit(IDC_QJ_SP_NAME, 9, 1, 36));
    c.push_back(Static(IDC_QJ_PB_NAME_LABEL, "Proportional band name", 12, 1, 24));
    c.push_back(Edit(IDC_QJ_PB_NAME, 14, 1, 36));
    c.push_back(Button(IDC_QJ_SP_OK, "OK", 18, 1, 12, BS_DEFPUSHBUTTON));
    c.push_back(Button(IDCANCEL, "Exit", 18, 25, 12));
    return {IDD_QJ_SET_POINT, "Set point adjust", std::move(c)};
}

// Shares three ids with the set point dialog, two of them for another kind of control: 2462 is a
// field here and a label there, 2464 a label here and a field there. Code that handles these ids
// must know which dialog it serves.
DialogTemplate QjStagesTemplate() {
    Controls c;
    c.push_back(Static(IDC_QJ_STAGES_LABEL, "Stages", 1, 1, 10));
    c.push_back(Edit(IDC_QJ_STAGES, 1, 12, 10, ES_NUMBER));
    c.push_back(Button(IDC_QJ_SP_OK, "OK", 5, 1, 10, BS_DEFPUSHBUTTON));
    c.push_back(Button(IDCANCEL, "Cancel", 5, 13, 10));
    return {IDD_QJ_STAGES, "Stages", std::move(c)};
}

DialogTemplate QjAiConfigTemplate() {
    Controls c;
    // Disabled, so the field can show a number that the user cannot edit.
    c.push_back(Edit(IDC_QJ_AI_NUMBER, 1, 1, 6, WS_DISABLED));
    c.push_back(Static(IDC_QJ_AI_TYPE_LABEL, "Select type of analog input", 1, 9, 40));
    c.push_back(Combo(IDC_QJ_AI_TYPE, 3, 1, 80));
    c.push_back(Static(IDC_QJ_AI_VALUE_KIND, "", 6, 1, 34));
    c.push_back(Edit(IDC_QJ_AI_CALIBRATION, 6, 36, 12));
    // The help text has 14 rows, 9 to 22, and like the value kind above it starts empty.
    c.push_back(Static(IDC_QJ_AI_HELP, "", 9, 1, 80, 14));
    c.push_back(Button(IDC_QJ_AI_OK, "Ok", 25, 1, 12, BS_DEFPUSHBUTTON));
    c.push_back(Button(IDCANCEL, "Exit", 25, 15, 12));
    return {IDD_QJ_AI_CONFIG, "Analog input configuration", std::move(c)};
}

} // namespace

// Maps a table row to its eight control ids. Row 1 is listed by name because its ids are not
// consecutive: 2362, 2363 and 2365 among them belong to the column titles. A row below 1 also
// yields row 1, while there is no upper check, so callers must stay within kQjNameRows.
QjNameRow QjNameRowControls(int row) {
    if (row <= 1)
        return {IDC_QJ_INPUT_NAME_1, IDC_QJ_ANALOG_1,  IDC_QJ_CONFIG_1,       IDC_QJ_OUTPUT_NAME_1,
                IDC_QJ_AO_NAME_1,    IDC_QJ_INPUT_LABEL_1, IDC_QJ_OUTPUT_LABEL_1, IDC_QJ_AO_LABEL_1};
    // Row 2 starts at 2370 and row 10 at 2370 + 8 * 8 = 2434, ending at 2441. The next id, 2442,
    // is the Previous button, so the table cannot grow without new ids.
    const int base = kQjNameRowBase + 8 * (row - 2);
    // The values fill QjNameRow in the order its members are declared, so reordering the struct
    // would swap controls. For row 3 the base is 2378, the analog output name 2382 and its label
    // 2385.
    return {base, base + 1, base + 2, base + 3, base + 4, base + 5, base + 6, base + 7};
}

// The list is built on the first call and lives until the program ends, so the reference stays
// valid. Index 0 is 1 minute and index 3 is 15 minutes; the steps are uneven, so the minutes
// cannot be computed from the index.
const std::vector<std::string>& QaTrendIntervalItems() {
    static const std::vector<std::string> items = {"1 min.",  "5 min.",  "10 min.", "15 min.",
                                                   "20 min.", "30 min.", "60 min."};
    return items;
}

// The position of a text is its meaning to code that works with the index, so a new entry in the
// middle would shift all later ones. Entries 3 to 7 are one controller with 0 to 4 slaves, each
// adding 8 UI, 2 AO and 8 BO: entry 5 has two slaves and 24, 6 and 24. Entries 8 to 10 grow in the
// same way by 1 UI and 12 BO.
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

// All seven templates are built during this call and passed on together as one list.
void RegisterWizardTemplates() {
    RegisterDialogTemplates({ScriptCompilerTemplate(), QaWizardTemplate(), QjNameIoTemplate(),
                             QjNameCheckerTemplate(), QjSetPointTemplate(), QjStagesTemplate(),
                             QjAiConfigTemplate()});
}
