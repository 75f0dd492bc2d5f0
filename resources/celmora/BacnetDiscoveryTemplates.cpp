/*
 * Builds the BACnet discovery dialog's layout in code and registers it. The class rows are made in
 * a loop from the labels here and the edit ids in kBacnetClassEdits, joined by index; the size
 * presets and the device id sources follow as radio groups on the right.
 */
#include "resources/celmora/BacnetDiscoveryTemplates.h"

#include "platform/ui/DialogTemplate.h"
#include "resources/celmora/TemplateControls.h"

namespace {

using namespace template_controls;

DialogTemplate BacnetDiscoveryTemplate() {
    // Must keep the order of kBacnetClassEdits, or a caption would stand beside another class's
    // edits.
    const char* const labels[kBacnetDiscoveryClasses] = {
        "Analog inputs",      "Binary inputs",  "Analog outputs", "Binary outputs",       "32 bit floats DF",
        "16 bit integers DI", "8 bit bytes DB", "Result bits",    "32 bit result floats", "Timers",
        "Remote points"};
    Controls c;
    c.push_back(Static(IDC_BD_START_HEADING, "Start", 1, 30, 9));
    c.push_back(Static(IDC_BD_END_HEADING, "End", 1, 40, 9));
    for (int i = 0; i < kBacnetDiscoveryClasses; ++i) {
        // Every second row is used: the eleven classes take rows 3 to 23, which leaves row 26 free
        // for the check box.
        const int row = 3 + 2 * i;
        const BacnetClassEdits& edits = kBacnetClassEdits[static_cast<std::size_t>(i)];
        // Label ids run on from IDC_BD_CLASS_LABEL, while the edit ids follow no such sequence and
        // must come from the table.
        c.push_back(Static(IDC_BD_CLASS_LABEL + i, labels[i], row, 1, 28));
        c.push_back(Edit(edits.start, row, 30, 8, ES_NUMBER));
        c.push_back(Edit(edits.end, row, 40, 8, ES_NUMBER));
    }
    c.push_back(Check(IDC_BD_NON_LISTED, "Enable non listed objects to be accessed", 26, 1, 48));

    c.push_back(Group(IDC_BD_SIZE_GROUP, "Size", 1, 52, 36, 13));
    const char* const presets[kBacnetDiscoveryPresets] = {"Small", "Medium", "Full standard",
                                                          "Full dual core", "Manual/Script"};
    // Ids are counted up from IDC_BD_PRESET, so the order of the captions fixes which id means
    // which size.
    for (int i = 0; i < kBacnetDiscoveryPresets; ++i)
        c.push_back(Radio(IDC_BD_PRESET + i, presets[i], 3 + 2 * i, 54, 32, i == 0));
    c.push_back(Static(IDC_BD_POINTS, "", 15, 52, 18));
    c.push_back(Button(IDC_BD_RECALC, "Recalculate", 15, 71, 17));

    c.push_back(Group(IDC_BD_ID_GROUP, "BACnet device ID over IP", 18, 52, 36, 17));
    const char* const sources[kBacnetIdSources] = {"Use last digit of IP", "Use NVRAM in GTW7/QPplus",
                                                   "Use EEPROM in TQ"};
    // Numbered in the same way: the third source gets IDC_BD_SOURCE + 2, which is 2731.
    for (int i = 0; i < kBacnetIdSources; ++i)
        c.push_back(Radio(IDC_BD_SOURCE + i, sources[i], 20 + 2 * i, 54, 32, i == 0));
    c.push_back(Static(IDC_BD_INSTANCE_LABEL, "Device instance", 27, 54, 18));
    c.push_back(Edit(IDC_BD_INSTANCE, 27, 73, 10, ES_NUMBER));
    c.push_back(Button(IDC_BD_SAVE_ID, "Save ID", 30, 54, 16));
    c.push_back(Static(IDC_BD_ID_LINE, "", 32, 54, 32));

    c.push_back(Button(IDOK, "Ok", 37, 52, 17, BS_DEFPUSHBUTTON));
    c.push_back(Button(IDCANCEL, "Cancel", 37, 71, 17));
    return {IDD_BACNET_DISCOVERY, "Bacnet database discovery ranges", std::move(c)};
}

} // namespace

void RegisterBacnetDiscoveryTemplates() {
    RegisterDialogTemplates({BacnetDiscoveryTemplate()});
}
