#include "resources/celmora/MemorySharingTemplates.h"

#include "platform/ui/DialogTemplate.h"
#include "resources/celmora/TemplateControls.h"

namespace {

using namespace template_controls;

// Three columns: the base memory's segments, the expansions' indicators and the
// information text; the PLC clear, the script storage and the buttons below.
DialogTemplate MemorySharingTemplate() {
    constexpr int a = 1;   // the segments
    constexpr int b = 59;  // the expansions
    constexpr int c = 113; // the information
    Controls k;
    k.push_back(Group(IDC_MS_BASE_GROUP, "Database memory stored on base 32K EEPROM", 1, a, 56, 41));
    k.push_back(Group(IDC_MS_SEG1_GROUP, "Segment 1", 3, a + 1, 54, 10));
    k.push_back(Radio(IDC_MS_SEG1, "Graphic trending 1..8", 4, a + 2, 50, true));
    k.push_back(Radio(IDC_MS_SEG1_SCRIPT, "Script storage 8K Bytes", 6, a + 2, 50));
    k.push_back(Radio(IDC_MS_SEG1_SCRIPT32K, "Script storage 32K Bytes in 128K EEPROM", 8, a + 2, 50));
    k.push_back({IDC_MS_SEG1_LABELS, ControlKind::RadioButton, "Alternate +200 labels", WS_DISABLED, 10,
                 a + 2, 50, 2});
    k.push_back(Group(IDC_MS_SEG2_GROUP, "Segment 2", 14, a + 1, 54, 10));
    k.push_back(Radio(IDC_MS_SEG2, "Graphic trending 9..12", 15, a + 2, 50, true));
    k.push_back(Radio(IDC_MS_SEG2_SCRIPT, "Script storage 4K Bytes", 17, a + 2, 50));
    k.push_back(Radio(IDC_MS_SEG2_PLC3, "PLC-3 additional 400 instructions", 19, a + 2, 50));
    k.push_back({IDC_MS_SEG2_LABELS, ControlKind::RadioButton, "Alternate +200 labels", WS_DISABLED, 21,
                 a + 2, 50, 2});
    k.push_back(Group(IDC_MS_SEG3_GROUP, "Segment 3", 25, a + 1, 54, 14));
    k.push_back(Radio(IDC_MS_SEG3, "Graphic trending 13-16", 26, a + 2, 50, true));
    k.push_back(Radio(IDC_MS_SEG3_SCRIPT, "Script storage 4K Bytes", 28, a + 2, 50));
    k.push_back({IDC_MS_SEG3_EMAIL, ControlKind::RadioButton, "e-mail storage for GTWQP", WS_DISABLED, 30,
                 a + 2, 50, 2});
    k.push_back(Radio(IDC_MS_SEG3_SMS, "SMS messages", 32, a + 2, 50));
    k.push_back(Radio(IDC_MS_SEG3_PLC2, "PLC-2 additional 400 instructions", 34, a + 2, 50));
    k.push_back({IDC_MS_SEG3_LABELS, ControlKind::RadioButton, "Alternate +200 labels", WS_DISABLED, 36,
                 a + 2, 50, 2});

    k.push_back(Group(IDC_MS_NVRAM_GROUP, "Memory expansion 32K NVRAM", 1, b, 52, 14));
    k.push_back(Check(IDC_MS_NVRAM_REMOTES, "Remote points 51..255", 2, b + 1, 50, WS_GROUP));
    k.push_back(Check(IDC_MS_NVRAM_RESFLT, "Result float registers 51..255", 4, b + 1, 50));
    k.push_back(Check(IDC_MS_NVRAM_PLC2, "PLC2 running in core 1 with +400 instr.", 6, b + 1, 50));
    k.push_back(Check(IDC_MS_NVRAM_PLC3, "PLC3 running in core 1 with +400 instr.", 8, b + 1, 50));
    k.push_back(Check(IDC_MS_NVRAM_SCRIPT, "Script storage 16K", 10, b + 1, 50));
    k.push_back(Check(IDC_MS_NVRAM_LABELS, "+200 alternate labels", 12, b + 1, 50));
    k.push_back(Group(IDC_MS_EXP1_GROUP, "Memory expansion 128K 1st expansion", 15, b, 52, 14));
    k.push_back(Check(IDC_MS_EXP1_TRENDS1, "Extended trends 1..8", 16, b + 1, 50, WS_GROUP));
    k.push_back(Check(IDC_MS_EXP1_TRENDS2, "Extended trends 9..12", 18, b + 1, 50));
    k.push_back(Check(IDC_MS_EXP1_TRENDS3, "Extended trends 13..15", 20, b + 1, 50));
    k.push_back(Check(IDC_MS_EXP1_SCRIPT1, "Script 64K", 22, b + 1, 50));
    k.push_back(Check(IDC_MS_EXP1_SCRIPT2, "Script 32K", 24, b + 1, 50));
    k.push_back(Check(IDC_MS_EXP1_SCRIPT3, "Script 32K", 26, b + 1, 50));
    k.push_back(Group(IDC_MS_EXP2_GROUP, "Memory expansion 128K 2nd exp. in dual core", 29, b, 52, 14));
    k.push_back(Check(IDC_MS_EXP2_REMOTES, "Remote points 51..255", 30, b + 1, 50, WS_GROUP));
    k.push_back(Check(IDC_MS_EXP2_RESFLT, "Result float registers 41..255", 32, b + 1, 50));
    k.push_back(Check(IDC_MS_EXP2_PLC2, "PLC2 running in core 1 with 400 instr.", 34, b + 1, 50));
    k.push_back(Check(IDC_MS_EXP2_PLC3, "PLC3 running in core 2 with 400 instr.", 36, b + 1, 50));
    k.push_back(Check(IDC_MS_EXP2_SCRIPT, "Script storage 21K", 38, b + 1, 50));
    k.push_back(Check(IDC_MS_EXP2_LABELS, "+200 alternate labels", 40, b + 1, 50));

    k.push_back(Static(IDC_MS_INFO, "", 1, c, 50, 58));

    k.push_back(Check(IDC_MS_PLC1_PRIORITY, "PLC1 high priority (run: 1,2,1,3)", 43, a, 40,
                      WS_GROUP | WS_DISABLED | TS_HIDDEN));
    k.push_back(Button(IDC_MS_CLEAR_PLCS, "Initialize (clear) PLC2 + PLC3", 45, a, 34));
    k.push_back(Check(IDC_MS_CLEAR_PLC2, "Clr. PLC2", 45, a + 36, 14, WS_GROUP));
    k.push_back(Check(IDC_MS_CLEAR_PLC3, "Clr. PLC3", 45, a + 51, 14));
    k.push_back(Static(IDC_MS_CLEAR_STATUS, "", 48, a, 64));

    k.push_back(Group(IDC_MS_SCRIPT_GROUP, "Script storage", 51, a, 110, 10));
    k.push_back(Button(IDC_MS_STORE_SCRIPT, "Download script file --> to controller", 52, a + 1, 42));
    k.push_back(Button(IDC_MS_RECOVER_SCRIPT, "Upload script file <-- from controller", 52, a + 45, 42));
    k.push_back(Progress(IDC_MS_PROGRESS, 55, a + 1, 106));
    k.push_back(Static(IDC_MS_SCRIPT_STATUS, "", 57, a + 1, 106));

    k.push_back(Button(IDOK, "Ok", 62, a, 14, BS_DEFPUSHBUTTON));
    k.push_back(Button(IDC_MS_FORCE_SAVE, "Ok (force save)", 62, a + 16, 20));
    k.push_back(Button(IDC_MS_DEFAULTS, "Default values", 62, a + 38, 20));
    k.push_back(Button(IDCANCEL, "Cancel", 62, a + 60, 14));
    return {IDD_MEMORY_SHARING, "Database memory sharing ", std::move(k)};
}

DialogTemplate RamClearTemplate() {
    Controls k;
    k.push_back(Check(IDC_RAM_CLEAR_BITS, "Erase bit registers BIT RES_BIT-1..255   (= 0)", 1, 1, 144));
    k.push_back(Check(IDC_RAM_CLEAR_FLOATS,
                      "Erase float registers RES_FLT-1..40, binary inputs status BI-1..40, analog inputs "
                      "AI-1..40, and outputs AO-1..10   (= 0)",
                      3, 1, 144));
    k.push_back(Check(IDC_RAM_CLEAR_LOCAL,
                      "Erase local overrides (from LCD operator) of binary outputs BO-1..60    (= 0)", 5, 1,
                      144));
    k.push_back(
        Check(IDC_RAM_CLEAR_REMOTE,
              "Erase overrides to remote points (by COMM) of binary and analog outputs BO-1..60 +AO-1..10", 7,
              1, 144));
    k.push_back(
        Static(IDC_RAM_CLEAR_NOTE,
               "When options are enabled, all selected registers will be set to cero every time power is "
               "restored or a reset is issued by software.",
               10, 1, 144));
    k.push_back(Static(IDC_RAM_CLEAR_WARNING,
                       "NOTE:\nSetting this option can adversly affect some instructions such as totalizers, "
                       "counters, etc.",
                       13, 1, 144, 5));
    k.push_back(Button(IDC_RAM_CLEAR_OK, "Ok", 19, 1, 14, BS_DEFPUSHBUTTON));
    k.push_back(Button(IDCANCEL, "Cancel", 19, 17, 14));
    return {IDD_RAM_CLEAR, "Power on configuration options", std::move(k)};
}

} // namespace

void RegisterMemorySharingTemplates() {
    RegisterDialogTemplates({
        MemorySharingTemplate(),
        RamClearTemplate(),
    });
}
