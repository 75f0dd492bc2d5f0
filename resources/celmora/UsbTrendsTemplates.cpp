/*
 * Builds the template of the USB trends dialog and registers it when RegisterUsbTrendsTemplates is
 * called. The controls choose a trend, then its variable and period, with the commands below. The
 * captions have ids of their own, unlike a caption with id 0, so code can address each one.
 */
#include "resources/celmora/UsbTrendsTemplates.h"

#include "platform/ui/DialogTemplate.h"
#include "resources/celmora/TemplateControls.h"

namespace {

using namespace template_controls;

DialogTemplate UsbTrendsTemplate() {
    Controls c;
    c.push_back(Static(IDT_USBT_NUMBER, "Trend #", 1, 1, 16));
    // Starts disabled, so the number cannot be typed unless the dialog's code enables the field;
    // the two buttons beside it start enabled.
    c.push_back(Edit(IDC_USBT_NUMBER, 1, 18, 5, ES_NUMBER | WS_DISABLED));
    c.push_back(Button(IDC_USBT_PREVIOUS, "<<", 1, 25, 5));
    c.push_back(Button(IDC_USBT_NEXT, ">>", 1, 31, 5));
    c.push_back(Static(IDT_USBT_TYPE, "Variablentyp", 4, 1, 16));
    c.push_back(Combo(IDC_USBT_TYPE, 4, 18, 52));
    c.push_back(Static(IDT_USBT_VARIABLE, "Var. #", 7, 1, 16));
    c.push_back(Edit(IDC_USBT_VARIABLE, 7, 18, 7, ES_NUMBER));
    c.push_back(Static(IDT_USBT_PERIOD, "Periode", 10, 1, 16));
    c.push_back(Combo(IDC_USBT_PERIOD, 10, 18, 16));
    c.push_back(Button(IDC_USBT_READ, "Lesen", 13, 1, 16));
    c.push_back(Button(IDC_USBT_SAVE, "Save chng.", 13, 18, 16));
    c.push_back(Button(IDC_USBT_CLEAR, "Clear", 13, 35, 30));
    c.push_back(Button(IDOK, "Ok", 16, 35, 14));
    c.push_back(Button(IDCANCEL, "Cancel", 16, 51, 14));
    return {IDD_USB_TRENDS_GTW7, "USB trends on GTW7", std::move(c)};
}

} // namespace

void RegisterUsbTrendsTemplates() {
    RegisterDialogTemplates({UsbTrendsTemplate()});
}
