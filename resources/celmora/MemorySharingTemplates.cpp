/*
 * Describes two dialogs as data, one for sharing memory between features and one for what is
 * erased at power-on, and registers both in one call. The larger one is built from column
 * constants and two small lambdas that fix width and indentation, so its rows differ only in id,
 * text, row and a few styles. The order in which controls are pushed matters, because WS_GROUP
 * splits the radio buttons into independent sets by that order. The ids come from the header and
 * are not all consecutive within a set.
 */
#include "resources/celmora/MemorySharingTemplates.h"

#include "platform/ui/DialogTemplate.h"
#include "resources/celmora/TemplateControls.h"

namespace {

using namespace template_controls;

// Three columns: the base memory's segments, the expansions' indicators and the
// information text; the PLC clear, the script storage and the buttons below.
// Options and indicators take one row each, so that the dialog fits a small screen.
DialogTemplate MemorySharingTemplate() {
    // Left edges of the columns. The frames at a and b are 56 and 52 wide and end at columns 56
    // and 110, so widening one means moving the columns to its right.
    constexpr int a = 1;   // the segments
    constexpr int b = 59;  // the expansions
    constexpr int c = 113; // the information
    // The radio sits two cells in from a, inside both the outer and the segment frame. WS_GROUP on
    // the first one starts a new set; without it, choosing an option in Segment 2 would release
    // the one in Segment 1. The empty capture list works because a is constexpr; a run-time value
    // would have to be captured.
    const auto radio = [](int id, const char* text, int row, bool first = false, unsigned style = 0) {
        return ControlTemplate{id, ControlKind::RadioButton, text, (first ? WS_GROUP : 0u) | style, row, a + 2, 50, 1};
    };
    // Same idea for the expansion column, without a style parameter. WS_GROUP on the first box
    // also ends the set before it, so Segment 3's radios do not run on into the boxes.
    const auto box = [](int id, const char* text, int row, bool first = false) {
        return ControlTemplate{id, ControlKind::CheckBox, text, first ? WS_GROUP : 0u, row, b + 1, 50, 1};
    };
    // Named k because c is already the third column here.
    Controls k;
    k.push_back(Group(IDC_MS_BASE_GROUP, "Database memory stored on base 32K EEPROM", 0, a, 56, 24));
    k.push_back(Group(IDC_MS_SEG1_GROUP, "Segment 1", 1, a + 1, 54, 6));
    k.push_back(radio(IDC_MS_SEG1, "Graphic trending 1..8", 2, true));
    k.push_back(radio(IDC_MS_SEG1_SCRIPT, "Script storage 8K Bytes", 3));
    k.push_back(radio(IDC_MS_SEG1_SCRIPT32K, "Script storage 32K Bytes in 128K EEPROM", 4));
    k.push_back(radio(IDC_MS_SEG1_LABELS, "Alternate +200 labels", 5, false, WS_DISABLED));
    k.push_back(Group(IDC_MS_SEG2_GROUP, "Segment 2", 8, a + 1, 54, 6));
    // Option numbers do not map to base id plus index here: option 3 is IDC_MS_SEG2_LABELS, 2568,
    // while 2558 + 3 = 2561 is the first radio of Segment 3.
    k.push_back(radio(IDC_MS_SEG2, "Graphic trending 9..12", 9, true));
    k.push_back(radio(IDC_MS_SEG2_SCRIPT, "Script storage 4K Bytes", 10));
    k.push_back(radio(IDC_MS_SEG2_PLC3, "PLC-3 additional 400 instructions", 11));
    k.push_back(radio(IDC_MS_SEG2_LABELS, "Alternate +200 labels", 12, false, WS_DISABLED));
    k.push_back(Group(IDC_MS_SEG3_GROUP, "Segment 3", 15, a + 1, 54, 8));
    // There is a gap in this set too: option 3 is 2565, since 2564 belongs to the script box of
    // the second 128K expansion. Code that turns a radio into an option number needs a list of
    // ids.
    k.push_back(radio(IDC_MS_SEG3, "Graphic trending 13-16", 16, true));
    k.push_back(radio(IDC_MS_SEG3_SCRIPT, "Script storage 4K Bytes", 17));
    k.push_back(radio(IDC_MS_SEG3_EMAIL, "e-mail storage for GTWQP", 18, false, WS_DISABLED));
    k.push_back(radio(IDC_MS_SEG3_SMS, "SMS messages", 19));
    k.push_back(radio(IDC_MS_SEG3_PLC2, "PLC-2 additional 400 instructions", 20));
    k.push_back(radio(IDC_MS_SEG3_LABELS, "Alternate +200 labels", 21, false, WS_DISABLED));

    k.push_back(Group(IDC_MS_NVRAM_GROUP, "Memory expansion 32K NVRAM", 0, b, 52, 8));
    k.push_back(box(IDC_MS_NVRAM_REMOTES, "Remote points 51..255", 1, true));
    k.push_back(box(IDC_MS_NVRAM_RESFLT, "Result float registers 51..255", 2));
    k.push_back(box(IDC_MS_NVRAM_PLC2, "PLC2 running in core 1 with +400 instr.", 3));
    k.push_back(box(IDC_MS_NVRAM_PLC3, "PLC3 running in core 1 with +400 instr.", 4));
    k.push_back(box(IDC_MS_NVRAM_SCRIPT, "Script storage 16K", 5));
    k.push_back(box(IDC_MS_NVRAM_LABELS, "+200 alternate labels", 6));
    k.push_back(Group(IDC_MS_EXP1_GROUP, "Memory expansion 128K 1st expansion", 8, b, 52, 8));
    k.push_back(box(IDC_MS_EXP1_TRENDS1, "Extended trends 1..8", 9, true));
    k.push_back(box(IDC_MS_EXP1_TRENDS2, "Extended trends 9..12", 10));
    k.push_back(box(IDC_MS_EXP1_TRENDS3, "Extended trends 13..15", 11));
    k.push_back(box(IDC_MS_EXP1_SCRIPT1, "Script 64K", 12));
    k.push_back(box(IDC_MS_EXP1_SCRIPT2, "Script 32K", 13));
    k.push_back(box(IDC_MS_EXP1_SCRIPT3, "Script 32K", 14));
    k.push_back(Group(IDC_MS_EXP2_GROUP, "Memory expansion 128K 2nd exp. in dual core", 16, b, 52, 8));
    k.push_back(box(IDC_MS_EXP2_REMOTES, "Remote points 51..255", 17, true));
    k.push_back(box(IDC_MS_EXP2_RESFLT, "Result float registers 41..255", 18));
    k.push_back(box(IDC_MS_EXP2_PLC2, "PLC2 running in core 1 with 400 instr.", 19));
    k.push_back(box(IDC_MS_EXP2_PLC3, "PLC3 running in core 2 with 400 instr.", 20));
    k.push_back(box(IDC_MS_EXP2_SCRIPT, "Script storage 21K", 21));
    k.push_back(box(IDC_MS_EXP2_LABELS, "+200 alternate labels", 22));

    k.push_back(Static(IDC_MS_INFO, "", 0, c, 50, 38));

    // Starts both disabled and hidden, so it must be shown and enabled before it can be used. Its
    // place to the right of the clear boxes, columns 69 to 108, stays reserved meanwhile.
    k.push_back(Check(IDC_MS_PLC1_PRIORITY, "PLC1 high priority (run: 1,2,1,3)", 25, a + 68, 40,
                      WS_GROUP | WS_DISABLED | TS_HIDDEN));
    k.push_back(Button(IDC_MS_CLEAR_PLCS, "Initialize (clear) PLC2 + PLC3", 25, a, 34));
    k.push_back(Check(IDC_MS_CLEAR_PLC2, "Clr. PLC2", 25, a + 36, 14, WS_GROUP));
    k.push_back(Check(IDC_MS_CLEAR_PLC3, "Clr. PLC3", 25, a + 51, 14));
    k.push_back(Static(IDC_MS_CLEAR_STATUS, "", 27, a, 64));

    // Covers rows 29 to 35 and columns 1 to 110, so it spans the first two columns and leaves the
    // third to the information text, which reaches down to row 37.
    k.push_back(Group(IDC_MS_SCRIPT_GROUP, "Script storage", 29, a, 110, 7));
    k.push_back(Button(IDC_MS_STORE_SCRIPT, "Download script file --> to controller", 30, a + 1, 42));
    k.push_back(Button(IDC_MS_RECOVER_SCRIPT, "Upload script file <-- from controller", 30, a + 45, 42));
    k.push_back(Progress(IDC_MS_PROGRESS, 32, a + 1, 106));
    k.push_back(Static(IDC_MS_SCRIPT_STATUS, "", 33, a + 1, 106));

    k.push_back(Button(IDOK, "Ok", 37, a, 14, BS_DEFPUSHBUTTON));
    // Has its own id next to IDOK, so a handler can tell a forced save from an ordinary one.
    k.push_back(Button(IDC_MS_FORCE_SAVE, "Ok (force save)", 37, a + 16, 20));
    k.push_back(Button(IDC_MS_DEFAULTS, "Default values", 37, a + 38, 20));
    k.push_back(Button(IDCANCEL, "Cancel", 37, a + 60, 14));
    return {IDD_MEMORY_SHARING, "Database memory sharing ", std::move(k)};
}

// The four boxes are pushed in id order, 1391 to 1394, so id minus 1391 gives the box's index: the
// remote overrides are 1394, index 3. Code that maps the boxes to bits depends on this run, so
// keep it unbroken.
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
    // Five rows high, because the text has a line break and can wrap; it ends at row 17, above the
    // buttons at row 19.
    k.push_back(Static(IDC_RAM_CLEAR_WARNING,
                       "NOTE:\nSetting this option can adversly affect some instructions such as totalizers, "
                       "counters, etc.",
                       13, 1, 144, 5));
    // This default button has its own id, unlike the Ok of the memory dialog. A handler for IDOK
    // does not cover a click on it.
    k.push_back(Button(IDC_RAM_CLEAR_OK, "Ok", 19, 1, 14, BS_DEFPUSHBUTTON));
    k.push_back(Button(IDCANCEL, "Cancel", 19, 17, 14));
    return {IDD_RAM_CLEAR, "Power on configuration options", std::move(k)};
}

} // namespace

// The only way out of this file for both builders; it has to run before either dialog is opened.
void RegisterMemorySharingTemplates() {
    RegisterDialogTemplates({
        MemorySharingTemplate(),
        RamClearTemplate(),
    });
}
