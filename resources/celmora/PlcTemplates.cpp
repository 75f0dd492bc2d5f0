#include "resources/celmora/PlcTemplates.h"

#include "platform/io/Encoding.h"
#include "platform/ui/DialogTemplate.h"
#include "platform/ui/Framework.h"
#include "resources/celmora/InstructionTemplates.h"
#include "resources/celmora/PlcToolTemplates.h"
#include "resources/celmora/TemplateControls.h"

namespace {

using namespace template_controls;

ControlTemplate Radio(int id, const char* text, int row, int col, int width, bool first) {
    return {id, ControlKind::RadioButton, text, first ? static_cast<unsigned>(WS_GROUP) : 0u, row, col, width,
            2};
}

// A row of buttons of one width from a column on.
void ButtonRow(Controls& c, int row, int col, std::initializer_list<std::pair<int, const char*>> buttons,
               int width = 14) {
    for (const auto& [id, text] : buttons) {
        c.push_back(Button(id, text, row, col, width));
        col += width + 1;
    }
}

DialogTemplate LogicTemplate() {
    Controls c;
    // The block, its navigation and the symbol area on top.
    c.push_back(Group(IDC_LOGIC_GROUP_BLOCK, "Block # 1..400", 0, 0, 15, 2));
    c.push_back(Edit(IDC_LOGIC_BLOCK_NUMBER, 0, 6, 8, ES_NUMBER));
    ButtonRow(c, 0, 16,
              {{IDC_LOGIC_FIRST, "| <<"},
               {IDC_LOGIC_PREVIOUS, "<<"},
               {IDC_LOGIC_NEXT, ">>"},
               {IDC_LOGIC_FIRST_TO_END, "1-->> |"},
               {IDC_LOGIC_TO_END, ">> |"}},
              6);
    c.push_back(Button(IDC_LOGIC_READ, "Read", 0, 52, 10));
    c.push_back(Button(IDC_LOGIC_ON_OFF_LINE, "On/Off line", 0, 63, 12));
    c.push_back(Check(IDC_LOGIC_AUTO_ON_LINE, "Auto", 0, 76, 8));
    c.push_back(Button(IDC_LOGIC_PLC, "PLC", 0, 85, 6));
    c.push_back(Static(IDC_LOGIC_PLC_CURRENT, "", 0, 92, 20));
    c.push_back(Progress(IDC_LOGIC_PROGRESS, 2, 0, 60));
    c.push_back(Static(IDC_LOGIC_STATUS, "", 2, 61, 51));
    c.push_back(Static(IDC_LOGIC_DESCRIPTION, "", 4, 0, 60, 10));
    c.push_back(Static(IDC_LOGIC_DUAL_CORE_NOTE, "", 4, 61, 25));
    c.push_back(Static(IDC_LOGIC_SEARCH_RANGE, "", 4, 87, 25));
    c.push_back(Static(IDC_LOGIC_SEARCH_STATUS, "", 6, 61, 51));
    c.push_back(Static(IDC_LOGIC_SEARCH_BLOCK, "", 8, 61, 25));
    ButtonRow(c, 10, 61,
              {{IDC_LOGIC_ZOOM_OUT, "Zoom--"}, {IDC_LOGIC_ZOOM_IN, "Zoom++"}, {IDC_LOGIC_ZOOM_1X, "1X"}}, 8);

    // Block commands.
    ButtonRow(c, 14, 0,
              {{IDC_LOGIC_ERASE, "Delete instruction"},
               {IDC_LOGIC_DISABLE, "Instruction disable"},
               {IDC_LOGIC_ENABLE, "Instruction re-enable"},
               {IDC_LOGIC_PROGRAM_END, "Program END instruction"},
               {IDC_LOGIC_MODIFY, "Modify"},
               {IDC_LOGIC_COPY, "Copy"},
               {IDC_LOGIC_PASTE, "Paste"},
               {IDC_LOGIC_PASTE_INCREMENT, "Paste ++"}});
    c.push_back(Group(IDC_LOGIC_GROUP_CREATE, "Create new", 15, 0, 112, 9));
    ButtonRow(c, 16, 0,
              {{IDC_LOGIC_MATH, "Math instructions"},
               {IDC_LOGIC_LOGICAL, "Logical instructions"},
               {IDC_LOGIC_COMPARE, "Compare instructions"},
               {IDC_LOGIC_LIGHT_GROUP, "Lighting group"},
               {IDC_LOGIC_TIMER, "Timer instruction"},
               {IDC_LOGIC_OUTPUT_ASSIGN, "Output assignament"},
               {IDC_LOGIC_JUMP, "Jump instructions"},
               {IDC_LOGIC_PROPORTIONAL, "Proportional control"}});
    ButtonRow(c, 18, 0,
              {{IDC_LOGIC_TOTALIZER, "Totalizer"},
               {IDC_LOGIC_STAGER, "Alternate and paralleling"},
               {IDC_LOGIC_HOUR_METER, "Hour counter"},
               {IDC_LOGIC_SECTION_LABEL, "Section label"},
               {IDC_LOGIC_SUB_CALL, "Subroutine call"},
               {IDC_LOGIC_AHU_STAGE, "AHU and RTU stage (HVAC)"},
               {IDC_LOGIC_SPECIAL, "User special instructions"}});
    ButtonRow(c, 20, 0,
              {{IDC_LOGIC_SHORT_LOGIC, "Logic"},
               {IDC_LOGIC_SHORT_MATH, "Math"},
               {IDC_LOGIC_SHORT_COMPARE, "Comp"},
               {IDC_LOGIC_SHORT_JUMP, "Jump"},
               {IDC_LOGIC_SHORT_CALL, "Call"},
               {IDC_LOGIC_SHORT_TOTAL, "Total"},
               {IDC_LOGIC_SHORT_LIGHT_GROUP, "L.Grp."},
               {IDC_LOGIC_SHORT_TIMER, "Timer"},
               {IDC_LOGIC_SHORT_OUTPUT, "Output"},
               {IDC_LOGIC_SHORT_PROP, "Prop"},
               {IDC_LOGIC_SHORT_ALTER, "Alter"},
               {IDC_LOGIC_SHORT_AHU, "AHU"}},
              8);
    ButtonRow(c, 22, 0,
              {{IDC_LOGIC_SHORT_HOUR, "Hour"},
               {IDC_LOGIC_SHORT_LABEL, "Label"},
               {IDC_LOGIC_SHORT_END, "End"},
               {IDC_LOGIC_SHORT_DISABLE, "Disable"},
               {IDC_LOGIC_SHORT_ENABLE, "Enable"},
               {IDC_LOGIC_SHORT_CLEAR, "Clear"},
               {IDC_LOGIC_SHORT_COPY, "Copy"},
               {IDC_LOGIC_SHORT_MOVE, "Move"},
               {IDC_LOGIC_SHORT_CLEAR_BLOCKS, "ClrBlk"},
               {IDC_LOGIC_SHORT_SPECIAL, "Special"}},
              8);

    // Files, library and tools.
    c.push_back(Group(IDC_LOGIC_GROUP_STORAGE, "Storage", 24, 0, 112, 6));
    ButtonRow(c, 25, 0,
              {{IDC_LOGIC_SAVE_TO_DISK, "Save to disk"},
               {IDC_LOGIC_RESTORE_FROM_DISK, "Restore from disk"},
               {IDC_LOGIC_DOCUMENTATION, "Generate PLC documentation"},
               {IDC_LOGIC_LIBRARY_EXPORT, "Library export"},
               {IDC_LOGIC_LIBRARY_IMPORT, "Library import"},
               {IDC_LOGIC_TEMPLATES, "Pgm. templates"},
               {IDC_LOGIC_CHECKSUM, "Checksum"},
               {IDC_LOGIC_DB_CHECK, "DB chk"}});
    ButtonRow(c, 27, 0,
              {{IDC_LOGIC_COPY_BLOCKS, "Copy instruction block"},
               {IDC_LOGIC_MOVE_BLOCKS, "Move instruction block"},
               {IDC_LOGIC_ERASE_BLOCKS, "Delete instruction block"},
               {IDC_LOGIC_LABELS, "Labels"},
               {IDC_LOGIC_ADJUST, "Adjust"},
               {IDC_LOGIC_VIEW_STATUS, "View St."},
               {IDC_LOGIC_OPERATE, "Oper.1X"},
               {IDCANCEL, "Exit"}});

    // Search.
    c.push_back(Group(IDC_LOGIC_GROUP_SEARCH, "Search", 30, 0, 112, 8));
    c.push_back(Radio(IDC_LOGIC_SEARCH_FUNCTION, "Function", 31, 1, 12, true));
    c.push_back(Radio(IDC_LOGIC_SEARCH_VARIABLE, "Variable", 33, 1, 12, false));
    c.push_back(Combo(IDC_LOGIC_SEARCH_FUNCTION_LIST, 31, 14, 20));
    c.push_back(Static(IDC_LOGIC_SEARCH_TYPE_LABEL, "Type", 33, 14, 6));
    c.push_back(Combo(IDC_LOGIC_SEARCH_TYPE, 33, 20, 14));
    c.push_back(Static(IDC_LOGIC_SEARCH_NUMBER_LABEL, "Number (0=any)", 33, 35, 14));
    c.push_back(Edit(IDC_LOGIC_SEARCH_NUMBER, 33, 50, 6, ES_NUMBER));
    c.push_back(Radio(IDC_LOGIC_SEARCH_IN_RESULT, "Search in result", 31, 58, 18, true));
    c.push_back(Radio(IDC_LOGIC_SEARCH_IN_OPERANDS, "Search in operands", 33, 58, 18, false));
    c.push_back(Radio(IDC_LOGIC_SEARCH_IN_BOTH, "Search in both", 35, 58, 18, false));
    c.push_back(Static(IDC_LOGIC_SEARCH_BACK_LABEL, "Back", 33, 78, 6));
    c.push_back(Static(IDC_LOGIC_SEARCH_START_LABEL, "Start", 33, 85, 6));
    c.push_back(Static(IDC_LOGIC_SEARCH_FORWARD_LABEL, "Forward", 33, 92, 8));
    ButtonRow(c, 35, 78,
              {{IDC_LOGIC_SEARCH_BACKWARD, "<--"},
               {IDC_LOGIC_SEARCH_FROM_START, "|-->"},
               {IDC_LOGIC_SEARCH_FORWARD, "-->"}},
              6);
    c.push_back(Check(IDC_LOGIC_SEARCH_END_AUTO, "Search END auto", 31, 78, 18));

    // Options.
    c.push_back(Group(IDC_LOGIC_GROUP_OPTIONS, "Options", 38, 0, 112, 7));
    c.push_back(Radio(IDC_LOGIC_SHOW_NUMBERS, "Variable", 39, 0, 12, true));
    c.push_back(Radio(IDC_LOGIC_SHOW_NAMES, "Name", 39, 13, 10, false));
    c.push_back(Check(IDC_LOGIC_STOP_AT_FIRST_END, "Stop when finding 1st.", 39, 24, 22));
    c.push_back(Static(IDC_LOGIC_END_INSTRUCTION, "END instruction", 39, 47, 16));
    c.push_back(Check(IDC_LOGIC_LADDER_LAYOUT, "PLC ladder diagram document", 39, 64, 26));
    c.push_back(Check(IDC_LOGIC_VIEW_ON_SAVE, "View on save", 41, 0, 14));
    c.push_back(Check(IDC_LOGIC_CHECK_OUTPUT_ASSIGN, "Check output assignament", 41, 15, 24));
    c.push_back(Check(IDC_LOGIC_EXPANDED_REMOTES, "Expanded remote points active", 41, 40, 28));
    c.push_back(Check(IDC_LOGIC_CORE2_ACTIVE, "Core 2 active", 41, 69, 14));
    c.push_back(Check(IDC_LOGIC_GTW7_DATABASE, "Access Gtw7 database", 41, 84, 22, WS_DISABLED));
    c.push_back(Check(IDC_LOGIC_INC_RESULT, "Auto increment RES", 43, 0, 20));
    c.push_back(Check(IDC_LOGIC_INC_OPERAND1, "", 43, 21, 3));
    c.push_back(Check(IDC_LOGIC_INC_OPERAND2, "", 43, 25, 3));
    c.push_back(Check(IDC_LOGIC_INC_OPERAND3, "", 43, 29, 3));
    c.push_back(Check(IDC_LOGIC_INC_OPERAND4, "Op-1..4", 43, 33, 10));

    // The block picture beside it all, and its zoom.
    c.push_back({IDC_LOGIC_SYMBOL, ControlKind::Picture, "", SS_WHITERECT, 0, 114, 80, 52});
    c.push_back(Static(IDC_LOGIC_ZOOM_CAPTION, "Zoom=1.00", 10, 86, 12));
    return {IDD_LOGIC, W("Bloques lógicos TQ8   LOGIC-1..400"), c};
}

DialogTemplate PlcSelectTemplate() {
    Controls c;
    c.push_back(Group(IDC_PLCSEL_LADDER_GROUP, "Ladder logic, Programmable Logic Controller", 0, 0, 60, 9));
    ButtonRow(c, 1, 1, {{IDC_PLCSEL_PLC1, "PLC-1"}, {IDC_PLCSEL_PLC2, "PLC-2"}, {IDC_PLCSEL_PLC3, "PLC-3"}},
              18);
    c.push_back(Static(IDC_PLCSEL_PLC1_NOTE, "Primary PLC \nCore #1", 4, 1, 18, 4));
    c.push_back(
        {IDC_PLCSEL_PLC2_NOTE, ControlKind::Static, "Secondary PLC \nCore #1", WS_DISABLED, 4, 20, 18, 4});
    c.push_back({IDC_PLCSEL_PLC3_NOTE, ControlKind::Static, "PLC\nCore #2", WS_DISABLED, 4, 39, 18, 4});
    c.push_back(Group(IDC_PLCSEL_WIZARD_GROUP, "Wizard App generator for building automation", 10, 0, 60, 4));
    c.push_back(Button(IDC_PLCSEL_WIZARD, "Easy HVAC application wizard", 11, 1, 40));
    c.push_back(Group(IDC_PLCSEL_SCRIPT_GROUP, "Script programming and program loader", 15, 0, 60, 4));
    c.push_back(Button(IDC_PLCSEL_SCRIPT, "Script programming", 16, 1, 40));
    c.push_back(Group(IDC_PLCSEL_SYSTEM_GROUP, "System and memory information", 20, 0, 60, 20));
    c.push_back(Static(IDC_PLCSEL_FIRMWARE, "", 21, 1, 40));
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

void RegisterPlcTemplates() {
    RegisterDialogTemplates({LogicTemplate(), PlcSelectTemplate()});
    RegisterPlcToolTemplates();
    RegisterInstructionTemplates();
}
