/*
 * Lays out one wide dialog, with the clock and the daylight saving settings on the left and the
 * remapping of clock values into registers on the right. Controls given the id 0 share that
 * number, so code cannot address one of them by id; whatever is read or changed at run time needs
 * an id of its own. The remap column is placed by a running row, so one tall entry pushes the rest
 * down.
 */
#include "resources/celmora/DstTemplates.h"

#include "platform/ui/DialogTemplate.h"
#include "resources/celmora/TemplateControls.h"

namespace {

using namespace template_controls;

DialogTemplate DstTemplate() {
    Controls c;
    c.push_back(Group(0, "Real time clock", 0, 0, 60, 8));
    // Starts empty, like the clock line and the mode text; their ids let code fill them in.
    c.push_back(Static(IDC_DST_IDENTITY, "", 1, 1, 58));
    c.push_back(Static(IDC_DST_CLOCK, "", 3, 1, 40));
    c.push_back(Button(IDC_DST_SYNC, "Synch with PC", 3, 44, 14));
    c.push_back(Button(IDC_DST_I2C, "I2C debug string", 5, 1, 40));

    c.push_back(Group(0, "Daylight saving time", 8, 0, 60, 16));
    c.push_back(Combo(IDC_DST_MODE, 9, 1, 40));
    c.push_back(Static(IDC_DST_MODE_TEXT, "", 11, 1, 58, 4));
    c.push_back(Static(0, "Summer begins (+1 hour)", 15, 1, 24));
    c.push_back(Static(0, "Hour", 15, 26, 5));
    c.push_back(Edit(IDC_DST_SUMMER_HOUR, 15, 31, 4, ES_NUMBER));
    c.push_back(Static(0, "Day", 15, 36, 4));
    c.push_back(Edit(IDC_DST_SUMMER_DAY, 15, 40, 4, ES_NUMBER));
    c.push_back(Combo(IDC_DST_SUMMER_MONTH, 15, 45, 14));
    c.push_back(Static(0, "Winter begins (-1 hour)", 18, 1, 24));
    c.push_back(Static(0, "Hour", 18, 26, 5));
    c.push_back(Edit(IDC_DST_WINTER_HOUR, 18, 31, 4, ES_NUMBER));
    c.push_back(Static(0, "Day", 18, 36, 4));
    c.push_back(Edit(IDC_DST_WINTER_DAY, 18, 40, 4, ES_NUMBER));
    c.push_back(Combo(IDC_DST_WINTER_MONTH, 18, 45, 14));
    c.push_back(Button(IDC_DST_APPLY, "Apply changes DST", 21, 1, 20));

    c.push_back(Group(0, "Clock remapping into RES_FLT", 0, 62, 46, 32));
    // Label i stands beside the edit with id 1152 + i, so the order here must follow the ids. Two
    // swapped labels would name the wrong registers.
    static constexpr const char* kRemapLabels[] = {
        "Hours . minutes [0.00 - 23.59]",
        "Month . day [1.01 - 12.31]",
        "Minutes of day \t[0..1,440]",
        "Minutes of week [0..10,080]",
        "Minutes of month [0..44,640]",
        "Six consecutive registers:\nMin, hour, day, month, year\nand day of week as:\n0=Sunday\n1=Monday..\n6=Saturday",
        "Minutes of year \t[0..527,040]",
    };
    int row = 1;
    for (int i = 0; i < 7; ++i) {
        // Entry 5 has six lines of text and gets eight rows; the others get two.
        const int height = i == 5 ? 8 : 2;
        c.push_back(Static(0, kRemapLabels[i], row, 63, 34, height));
        c.push_back(Edit(IDC_DST_REMAP_HOURS + i, row, 99, 6, ES_NUMBER));
        // One row is left free below each entry. The rows come out as 1, 4, 7, 10, 13, 16 and 25,
        // and the loop ends with row at 28, which puts the two buttons on 29.
        row += height + 1;
    }
    c.push_back(Button(IDC_DST_SET, "Set", row + 1, 63, 14));
    c.push_back(Button(IDC_DST_DISABLE_ALL, "Disable all", row + 1, 79, 14));

    c.push_back(Static(IDC_DST_ROLE_LABEL, "GTW7 RTCC server", 25, 1, 18));
    c.push_back(Combo(IDC_DST_ROLE, 25, 20, 40));
    c.push_back(Button(IDCANCEL, "Close", 33, 94, 14));
    return {IDD_DST, "Daylight saving time and real time clock setup", std::move(c)};
}

} // namespace

void RegisterDstTemplates() {
    RegisterDialogTemplates({DstTemplate()});
}
