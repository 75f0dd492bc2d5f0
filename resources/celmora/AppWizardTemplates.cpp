/*
 * Builds the layout of the application wizard dialog in code and registers it under its dialog id.
 * One function collects the controls in a list and moves it into the template; the other passes
 * that template to the registry.
 */
#include "resources/celmora/AppWizardTemplates.h"

#include "platform/ui/DialogTemplate.h"
#include "resources/celmora/TemplateControls.h"

namespace {

using namespace template_controls;

// The buttons have no captions here, so their ids alone tell them apart and the array order
// decides where each one stands.
DialogTemplate AppWizardTemplate() {
    // Two columns of eight, in the order of the application table.
    constexpr int kButtons[] = {IDC_AW_GENERIC,    IDC_AW_AHU,      IDC_AW_RTU,
                                IDC_AW_CHILLER,    IDC_AW_PUMPS,    IDC_AW_FAN_COIL,
                                IDC_AW_VAV,        IDC_AW_WIRELESS_THERMOSTATS,
                                IDC_AW_WIRED_THERMOSTATS, IDC_AW_LIGHTING, IDC_AW_POWER_METERING,
                                IDC_AW_VENTILATION, IDC_AW_TOUCH_SCREEN, IDC_AW_EMAIL,
                                IDC_AW_SMS,        IDC_AW_PROTOCOL_CONVERSION};
    Controls c;
    c.push_back(Static(IDC_AW_PROJECT_LABEL, "Active project", 1, 1, 14));
    c.push_back(Static(IDC_AW_PROJECT_FOLDER, "", 1, 16, 88));
    c.push_back(Group(IDC_AW_GROUP, "Application specific solutions", 4, 1, 104, 26));
    // The first eight go down the left column, the rest down the right: index 9, lighting, lands
    // on row 9 at column 54.
    for (int i = 0; i < 16; ++i)
        c.push_back(Button(kButtons[i], "", 6 + 3 * (i % 8), i < 8 ? 2 : 54, 50));
    c.push_back(Check(IDC_AW_TRANSLATE, "Generate scripts in english (default script language)", 31, 1, 60));
    c.push_back(Button(IDCANCEL, "Cancel", 31, 92, 13));
    return {IDD_APP_WIZARD, "App Wizard generator for building automation and HVAC application", std::move(c)};
}

} // namespace

void RegisterAppWizardTemplates() {
    RegisterDialogTemplates({AppWizardTemplate()});
}
