/*
 * Builds the layouts of the PLC block editor and of the PLC chooser and registers them, together
 * with those of the tool and instruction dialogs. Each builder appends controls to one list,
 * placed by row, column, width and height, and returns the list with the dialog's id and title.
 * Only the button rows work out their columns; the other positions are literals, so a control that
 * moves or grows has to be checked against its neighbours by hand. The order of the list counts as
 * well, because radio buttons are grouped by it.
 */
#include "resources/celmora/PlcTemplates.h"

#include "platform/io/Encoding.h"
#include "platform/ui/DialogTemplate.h"
#include "platform/ui/Framework.h"
#include "resources/celmora/InstructionTemplates.h"
#include "resources/celmora/PlcToolTemplates.h"
#include "resources/celmora/TemplateControls.h"

namespace {

using namespace template_controls;

// A radio group runs from a control with WS_GROUP to the next one that has it, so first is true
// for the first button of a set and false for the rest. Without the style a set would join the one
// before it, and a choice in one would clear the choice in the other. The cast keeps both arms of
// the condition unsigned.
ControlTemplate Radio(int id, const char* text, int row, int col, int width, bool first) {
    return {id, ControlKind::RadioButton, text, first ? static_cast<unsigned>(WS_GROUP) : 0u, row, col, width,
            2};
}

// A row of buttons of one width from a column on.
void ButtonRow(Controls& c, int row, int col, std::initializer_list<std::pair<int, const char*>> buttons,
               int width = 14) {
    // col is the function's own copy and moves on by the width plus one free column: from column
    // 87 with width 8 the buttons stand at 87, 96, 105 and so on. A row doesn't wrap, so the
    // caller has to see that it fits.
    for (const auto& [id, text] : buttons) {
        c.push_back(Button(id, text, row, col, width));
        col += width + 1;
    }
}

// A row of buttons, each as wide as its label needs.
struct Sized {
    int id;
    const char* text;
    int width;
};
// The step uses each button's own width, so a wider button shifts those after it in the same call,
// but nothing that is pushed separately. From column 17 the widths 6, 5, 5, 8 and 6 give the
// columns 17, 24, 30, 36 and 45.
void SizedRow(Controls& c, int row, int col, std::initializer_list<Sized> buttons) {
    for (const Sized& b : buttons) {
        c.push_back(Button(b.id, b.text, row, col, b.width));
        col += b.width + 1;
    }
}

// Laid out for a laptop's screen (1366 x 768): the header, the search and the
// options on the left, the block picture beside them with the picture buttons
// and the zoom below it, and the command rows across the whole width under both.
DialogTemplate LogicTemplate() {
    Controls c;
    // The block, its navigation and the texts the editor writes.
    c.push_back(Group(IDC_LOGIC_GROUP_BLOCK, "Block # 1..400", 0, 0, 16, 5));
    // ES_NUMBER keeps letters from being typed but sets no range; the 1..400 of the frame is only
    // text.
    c.push_back(Edit(IDC_LOGIC_BLOCK_NUMBER, 2, 1, 10, ES_NUMBER));
    SizedRow(c, 2, 17,
             {{IDC_LOGIC_FIRST, "| <<", 6},
              {IDC_LOGIC_PREVIOUS, "<<", 5},
              {IDC_LOGIC_NEXT, ">>", 5},
              {IDC_LOGIC_FIRST_TO_END, "1-->> |", 8},
              {IDC_LOGIC_TO_END, ">> |", 6}});
    // Column 52 follows from the row before: its last button starts at 45, is 6 wide and leaves
    // one column free. If one of those five grows, this button and the two controls after it have
    // to move.
    c.push_back(Button(IDC_LOGIC_READ, "Read", 2, 52, 7));
    c.push_back(Button(IDC_LOGIC_ON_OFF_LINE, "On/Off line", 2, 60, 12));
    c.push_back(Check(IDC_LOGIC_AUTO_ON_LINE, "Auto", 2, 73, 9));
    c.push_back(Button(IDC_LOGIC_PLC, "PLC", 5, 0, 6));
    c.push_back(Static(IDC_LOGIC_PLC_CURRENT, "", 5, 7, 22));
    // 30 + 55 ends at column 85, the right edge of the Search and Options frames below.
    c.push_back(Progress(IDC_LOGIC_PROGRESS, 5, 30, 55));
    c.push_back(Static(IDC_LOGIC_STATUS, "", 7, 0, 42));
    // Ten rows from 9 on fill the space down to the Search frame at row 19. The width of 52 leaves
    // the columns from 53 on to the three notes beside it.
    c.push_back(Static(IDC_LOGIC_DESCRIPTION, "", 9, 0, 52, 10));
    c.push_back(Static(IDC_LOGIC_DUAL_CORE_NOTE, "", 9, 53, 32));
    c.push_back(Static(IDC_LOGIC_SEARCH_RANGE, "", 11, 53, 32));
    c.push_back(Static(IDC_LOGIC_SEARCH_STATUS, "", 7, 43, 42));
    c.push_back(Static(IDC_LOGIC_SEARCH_BLOCK, "", 13, 53, 32));
    // Placed at 87, 96 and 105, these end at column 113, just before the zoom caption at 114.
    ButtonRow(c, 37, 87,
              {{IDC_LOGIC_ZOOM_OUT, "Zoom--"}, {IDC_LOGIC_ZOOM_IN, "Zoom++"}, {IDC_LOGIC_ZOOM_1X, "1X"}}, 8);

    // Block commands.
    SizedRow(c, 39, 0,
             {{IDC_LOGIC_ERASE, "Delete instruction", 16},
              {IDC_LOGIC_DISABLE, "Instruction disable", 17},
              {IDC_LOGIC_ENABLE, "Instruction re-enable", 19},
              {IDC_LOGIC_PROGRAM_END, "Program END instruction", 22},
              {IDC_LOGIC_MODIFY, "Modify", 8},
              {IDC_LOGIC_COPY, "Copy", 7},
              {IDC_LOGIC_PASTE, "Paste", 7},
              {IDC_LOGIC_PASTE_INCREMENT, "Paste ++", 9}});
    // 167 columns reach the right edge of the block picture (87 + 80). The two button rows at 42
    // and 44 lie inside the frame's rows 41 to 46.
    c.push_back(Group(IDC_LOGIC_GROUP_CREATE, "Create new", 41, 0, 167, 6));
    SizedRow(c, 42, 1,
             {{IDC_LOGIC_MATH, "Math instructions", 16},
              {IDC_LOGIC_LOGICAL, "Logical instructions", 18},
              {IDC_LOGIC_COMPARE, "Compare instructions", 19},
              {IDC_LOGIC_LIGHT_GROUP, "Lighting group", 14},
              {IDC_LOGIC_TIMER, "Timer instruction", 16},
              {IDC_LOGIC_OUTPUT_ASSIGN, "Output assignament", 19},
              {IDC_LOGIC_JUMP, "Jump instructions", 16},
              {IDC_LOGIC_PROPORTIONAL, "Proportional control", 18}});
    SizedRow(c, 44, 1,
             {{IDC_LOGIC_TOTALIZER, "Totalizer", 9},
              {IDC_LOGIC_STAGER, "Alternate and paralleling", 22},
              {IDC_LOGIC_HOUR_METER, "Hour counter", 13},
              {IDC_LOGIC_SECTION_LABEL, "Section label", 13},
              {IDC_LOGIC_SUB_CALL, "Subroutine call", 14},
              {IDC_LOGIC_AHU_STAGE, "AHU and RTU stage (HVAC)", 24},
              {IDC_LOGIC_SPECIAL, "User special instructions", 22}});
    // The picture buttons, under the block picture: each as large as its icon.
    ButtonRow(c, 31, 87,
              {{IDC_LOGIC_SHORT_LOGIC, "Logic"},
               {IDC_LOGIC_SHORT_MATH, "Math"},
               {IDC_LOGIC_SHORT_COMPARE, "Comp"},
               {IDC_LOGIC_SHORT_JUMP, "Jump"},
               {IDC_LOGIC_SHORT_CALL, "Call"},
               {IDC_LOGIC_SHORT_TOTAL, "Total"},
               {IDC_LOGIC_SHORT_LIGHT_GROUP, "L.Grp."},
               {IDC_LOGIC_SHORT_TIMER, "Timer"}},
              8);
    // Same start column and width as the rows at 31 and 35, so the buttons line up in columns.
    // Eight buttons of width 8 end at 158, within the picture's right edge at 167; a ninth would
    // still fit, a tenth would not.
    ButtonRow(c, 33, 87,
              {{IDC_LOGIC_SHORT_OUTPUT, "Output"},
               {IDC_LOGIC_SHORT_PROP, "Prop"},
               {IDC_LOGIC_SHORT_ALTER, "Alter"},
               {IDC_LOGIC_SHORT_AHU, "AHU"},
               {IDC_LOGIC_SHORT_HOUR, "Hour"},
               {IDC_LOGIC_SHORT_LABEL, "Label"},
               {IDC_LOGIC_SHORT_END, "End"},
               {IDC_LOGIC_SHORT_DISABLE, "Disable"}},
              8);
    ButtonRow(c, 35, 87,
              {{IDC_LOGIC_SHORT_ENABLE, "Enable"},
               {IDC_LOGIC_SHORT_CLEAR, "Clear"},
               {IDC_LOGIC_SHORT_COPY, "Copy"},
               {IDC_LOGIC_SHORT_MOVE, "Move"},
               {IDC_LOGIC_SHORT_CLEAR_BLOCKS, "ClrBlk"},
               {IDC_LOGIC_SHORT_SPECIAL, "Special"}},
              8);

    // Files, library and tools.
    c.push_back(Group(IDC_LOGIC_GROUP_STORAGE, "Storage", 47, 0, 167, 7));
    // These five end at column 85, which leaves one column before the templates button at 86. That
    // button is five rows high and also stands beside the row at 50, whose left part ends at 83.
    SizedRow(c, 48, 1,
             {{IDC_LOGIC_SAVE_TO_DISK, "Save to disk", 12},
              {IDC_LOGIC_RESTORE_FROM_DISK, "Restore from disk", 16},
              {IDC_LOGIC_DOCUMENTATION, "Generate PLC documentation", 26},
              {IDC_LOGIC_LIBRARY_EXPORT, "Library export", 13},
              {IDC_LOGIC_LIBRARY_IMPORT, "Library import", 13}});
    // Its picture is larger than a row of buttons.
    c.push_back({IDC_LOGIC_TEMPLATES, ControlKind::Button, "Pgm. templates", 0, 48, 86, 14, 5});
    // The templates button covers the columns 86 to 99, so the buttons to its right start at 101
    // in both rows of the frame.
    SizedRow(c, 48, 101, {{IDC_LOGIC_CHECKSUM, "Checksum", 11}, {IDC_LOGIC_DB_CHECK, "DB chk", 8}});
    SizedRow(c, 50, 1,
             {{IDC_LOGIC_COPY_BLOCKS, "Copy instruction block", 20},
              {IDC_LOGIC_MOVE_BLOCKS, "Move instruction block", 21},
              {IDC_LOGIC_ERASE_BLOCKS, "Delete instruction block", 21},
              {IDC_LOGIC_LABELS, "Labels", 8},
              {IDC_LOGIC_ADJUST, "Adjust", 8}});
    // Exit carries IDCANCEL, the command that Escape sends in a dialog too, so one handler answers
    // both.
    SizedRow(c, 50, 101,
             {{IDC_LOGIC_VIEW_STATUS, "View St.", 9}, {IDC_LOGIC_OPERATE, "Oper.1X", 9}, {IDCANCEL, "Exit", 8}});

    // Search.
    c.push_back(Group(IDC_LOGIC_GROUP_SEARCH, "Search", 19, 0, 85, 10));
    // Starts the first radio set: what to search for, a function or a variable.
    c.push_back(Radio(IDC_LOGIC_SEARCH_FUNCTION, "Function", 20, 1, 11, true));
    c.push_back(Radio(IDC_LOGIC_SEARCH_VARIABLE, "Variable", 22, 1, 11, false));
    c.push_back(Combo(IDC_LOGIC_SEARCH_FUNCTION_LIST, 20, 13, 22));
    c.push_back(Static(IDC_LOGIC_SEARCH_TYPE_LABEL, "Type", 22, 13, 5));
    c.push_back(Combo(IDC_LOGIC_SEARCH_TYPE, 22, 18, 17));
    c.push_back(Static(IDC_LOGIC_SEARCH_NUMBER_LABEL, "Number (0=any)", 24, 1, 14));
    c.push_back(Edit(IDC_LOGIC_SEARCH_NUMBER, 24, 16, 6, ES_NUMBER));
    // The new group keeps the place to search apart from the choice between function and variable,
    // so that one button of each set can be on at the same time.
    c.push_back(Radio(IDC_LOGIC_SEARCH_IN_RESULT, "Search in result", 20, 36, 20, true));
    c.push_back(Radio(IDC_LOGIC_SEARCH_IN_OPERANDS, "Search in operands", 22, 36, 20, false));
    c.push_back(Radio(IDC_LOGIC_SEARCH_IN_BOTH, "Search in both", 24, 36, 20, false));
    // The three labels stand at columns 57, 65 and 73, the same ones that the loop below gives to
    // the arrow buttons. Move a label and its button together.
    c.push_back(Static(IDC_LOGIC_SEARCH_BACK_LABEL, "Back", 22, 57, 7));
    c.push_back(Static(IDC_LOGIC_SEARCH_START_LABEL, "Start", 22, 65, 7));
    c.push_back(Static(IDC_LOGIC_SEARCH_FORWARD_LABEL, "Forward", 22, 73, 8));
    // Arrows drawn a little below the top of their faces: three rows high.
    for (const auto& [id, col] : {std::pair{IDC_LOGIC_SEARCH_BACKWARD, 57}, std::pair{IDC_LOGIC_SEARCH_FROM_START, 65},
                                  std::pair{IDC_LOGIC_SEARCH_FORWARD, 73}})
        c.push_back({id, ControlKind::Button, id == IDC_LOGIC_SEARCH_BACKWARD     ? "<--"
                                              : id == IDC_LOGIC_SEARCH_FROM_START ? "|-->"
                                                                                  : "-->",
                     0, 24, col, 7, 3});
    c.push_back(Check(IDC_LOGIC_SEARCH_END_AUTO, "Search END auto", 20, 57, 20));

    // Options.
    c.push_back(Group(IDC_LOGIC_GROUP_OPTIONS, "Options", 29, 0, 85, 10));
    // Starts a third radio set. Without the group these two would belong to the set of search
    // places, and choosing how to show operands would clear it.
    c.push_back(Radio(IDC_LOGIC_SHOW_NUMBERS, "Variable", 30, 1, 11, true));
    c.push_back(Radio(IDC_LOGIC_SHOW_NAMES, "Name", 30, 13, 9, false));
    c.push_back(Check(IDC_LOGIC_STOP_AT_FIRST_END, "Stop when finding 1st.", 30, 23, 24));
    c.push_back(Static(IDC_LOGIC_END_INSTRUCTION, "END instruction", 30, 48, 16));
    c.push_back(Check(IDC_LOGIC_LADDER_LAYOUT, "PLC ladder diagram document", 32, 1, 30));
    c.push_back(Check(IDC_LOGIC_VIEW_ON_SAVE, "View on save", 32, 32, 16));
    c.push_back(Check(IDC_LOGIC_CHECK_OUTPUT_ASSIGN, "Check output assignament", 32, 49, 28));
    c.push_back(Check(IDC_LOGIC_EXPANDED_REMOTES, "Expanded remote points active", 34, 1, 30));
    c.push_back(Check(IDC_LOGIC_CORE2_ACTIVE, "Core 2 active", 30, 65, 16));
    // Starts disabled, so it can't be ticked until the program enables it.
    c.push_back(Check(IDC_LOGIC_GTW7_DATABASE, "Access Gtw7 database", 34, 32, 24, WS_DISABLED));
    c.push_back(Check(IDC_LOGIC_INC_RESULT, "Auto increment RES", 36, 1, 21));
    // The boxes for operands 1 to 3 have no text of their own; the label of the fourth, "Op-1..4",
    // speaks for the whole row. They stand four columns apart, three for the box and one free.
    c.push_back(Check(IDC_LOGIC_INC_OPERAND1, "", 36, 23, 3));
    c.push_back(Check(IDC_LOGIC_INC_OPERAND2, "", 36, 27, 3));
    c.push_back(Check(IDC_LOGIC_INC_OPERAND3, "", 36, 31, 3));
    c.push_back(Check(IDC_LOGIC_INC_OPERAND4, "Op-1..4", 36, 35, 10));

    // The block picture beside it all, and its zoom.
    c.push_back({IDC_LOGIC_SYMBOL, ControlKind::Picture, "", SS_WHITERECT, 0, 87, 80, 30});
    c.push_back(Static(IDC_LOGIC_ZOOM_CAPTION, "Zoom=1.00", 37, 114, 12));
    // The title has accented letters and goes through W, while the plain ASCII captions are passed
    // as they are.
    return {IDD_LOGIC, W("Bloques lógicos TQ8   LOGIC-1..400"), c};
}

// Stacks four frames of width 60 with one free row between them: they start at rows 0, 10, 15 and
// 20 and are 9, 4, 4 and 20 rows high. Making one of them taller moves everything below it, down
// to the Cancel button at row 44.
DialogTemplate PlcSelectTemplate() {
    Controls c;
    c.push_back(Group(IDC_PLCSEL_LADDER_GROUP, "Ladder logic, Programmable Logic Controller", 0, 0, 60, 9));
    // Width 18 puts the buttons at columns 1, 20 and 39, where the notes below them stand with the
    // same width.
    ButtonRow(c, 1, 1, {{IDC_PLCSEL_PLC1, "PLC-1"}, {IDC_PLCSEL_PLC2, "PLC-2"}, {IDC_PLCSEL_PLC3, "PLC-3"}},
              18);
    c.push_back(Static(IDC_PLCSEL_PLC1_NOTE, "Primary PLC \nCore #1", 4, 1, 18, 4));
    c.push_back(
        {IDC_PLCSEL_PLC2_NOTE, ControlKind::Static, "Secondary PLC \nCore #1", WS_DISABLED, 4, 20, 18, 4});
    // Written out as a full entry to carry WS_DISABLED: this note and that of PLC-2 start grayed,
    // the primary one doesn't.
    c.push_back({IDC_PLCSEL_PLC3_NOTE, ControlKind::Static, "PLC\nCore #2", WS_DISABLED, 4, 39, 18, 4});
    c.push_back(Group(IDC_PLCSEL_WIZARD_GROUP, "Wizard App generator for building automation", 10, 0, 60, 4));
    c.push_back(Button(IDC_PLCSEL_WIZARD, "Easy HVAC application wizard", 11, 1, 40));
    c.push_back(Group(IDC_PLCSEL_SCRIPT_GROUP, "Script programming and program loader", 15, 0, 60, 4));
    c.push_back(Button(IDC_PLCSEL_SCRIPT, "Script programming", 16, 1, 40));
    c.push_back(Group(IDC_PLCSEL_SYSTEM_GROUP, "System and memory information", 20, 0, 60, 20));
    c.push_back(Static(IDC_PLCSEL_FIRMWARE, "", 21, 1, 40));
    // This frame and the one for expansion memories both have id 0, so neither can be told apart
    // by its id. They take the rows 23 to 29 and 30 to 38, inside the outer frame that ends with
    // row 39.
    c.push_back(Group(0, "TQ controller base memory detected", 23, 1, 58, 7));
    c.push_back(Check(IDC_PLCSEL_OS_FLASH, "OS memory 128K FLASH", 24, 2, 40, WS_DISABLED));
    c.push_back(Check(IDC_PLCSEL_DB_32K, "Database memory 32K EEPROM", 26, 2, 40));
    c.push_back(Check(IDC_PLCSEL_DB_64K, "Database memory 64K EEPROM", 28, 2, 40));
    c.push_back(Group(0, "Expansion memories detected", 30, 1, 58, 9));
    c.push_back(Check(IDC_PLCSEL_EXP_128K_1, "Memory expansion 128K EEPROM (1st)", 31, 2, 40));
    c.push_back(Check(IDC_PLCSEL_EXP_128K_2, "Memory expansion 128K EEPROM (2nd)", 33, 2, 40));
    c.push_back(Check(IDC_PLCSEL_NVRAM_32K, "Memory expansion 32K NVRAM", 35, 2, 40));
    c.push_back(Check(IDC_PLCSEL_NVRAM_8K, "Memory expansion 8K NVRAM", 37, 2, 40));
    c.push_back(
        Button(IDC_PLCSEL_MEMORY_SHARING, "Manage memory sharing between database objects", 41, 0, 60));
    c.push_back(Button(IDCANCEL, "Cancel", 44, 46, 14));
    return {IDD_PLC_SELECT, W("Seleccionar PLC del TQ8 con doble núcleo"), c};
}

} // namespace

// Passes on to the tool and instruction templates, so one call registers all three sets. It has to
// run before one of these dialogs is opened.
void RegisterPlcTemplates() {
    RegisterDialogTemplates({LogicTemplate(), PlcSelectTemplate()});
    RegisterPlcToolTemplates();
    RegisterInstructionTemplates();
}
