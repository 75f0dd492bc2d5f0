/*
 * Builds the templates of two small dialogs, registers them in one call and supplies the item
 * texts for the timer channel combo. Each builder fills a local control list and moves it into the
 * returned template, together with the dialog's id and title.
 */
#include "resources/celmora/ConfigTemplates.h"

#include "platform/ui/DialogTemplate.h"
#include "resources/celmora/TemplateControls.h"

namespace {

using namespace template_controls;

DialogTemplate TimerWriteTemplate() {
    Controls c;
    c.push_back(Combo(IDC_TIMER_API_CHANNEL, 1, 1, 16));
    c.push_back(Static(IDC_TIMER_API_VALUE_LABEL, "Value", 3, 1, 8));
    c.push_back(Edit(IDC_TIMER_API_VALUE, 3, 10, 10, ES_NUMBER));
    c.push_back(Check(IDC_TIMER_API_AUTO_REFRESH, "Auto refresh", 5, 1, 16));
    c.push_back(Group(IDC_TIMER_API_GROUP, "API to use", 7, 1, 24, 5));
    // WS_GROUP on the first radio button opens the group and the second goes without it, so the
    // two form one exclusive choice. Keep them next to each other in this order.
    c.push_back({IDC_TIMER_API_ADI, ControlKind::RadioButton, "ADI + 100", WS_GROUP, 8, 2, 20, 2});
    c.push_back({IDC_TIMER_API_TMR, ControlKind::RadioButton, "TMR", 0, 10, 2, 20, 2});
    c.push_back(Button(IDC_TIMER_API_READ, "Read value", 13, 1, 12));
    c.push_back(Button(IDC_TIMER_API_SET, "Set value", 13, 14, 12));
    c.push_back(Button(IDCANCEL, "Cancel", 16, 14, 12));
    return {IDD_TIMER_WRITE_API, "Timer write", std::move(c)};
}

DialogTemplate UiOverrideTemplate() {
    Controls c;
    c.push_back(Static(IDC_UI_OVERRIDE_VALUE_LABEL, "AI override value", 1, 1, 18));
    c.push_back(Edit(IDC_UI_OVERRIDE_VALUE, 1, 20, 12));
    c.push_back(Static(IDC_UI_OVERRIDE_STATE_LABEL, "BI override value", 4, 1, 18));
    // Has the same number as the timer channel combo, 2760; an id must be unique just within its
    // own dialog.
    c.push_back(Combo(IDC_UI_OVERRIDE_STATE, 4, 20, 12));
    c.push_back(Button(IDOK, "Override", 7, 1, 12, BS_DEFPUSHBUTTON));
    c.push_back(Button(IDCANCEL, "Cancel", 7, 20, 12));
    return {IDD_UI_OVERRIDE, "UI override", std::move(c)};
}

} // namespace

const std::vector<std::string>& TimerChannelItems() {
    // The lambda runs on the first call and later calls share its list. "Timer 1" is at index 0,
    // so an item's index is one less than its timer number.
    static const std::vector<std::string> items = [] {
        std::vector<std::string> list;
        for (int i = 1; i <= 16; ++i)
            list.push_back("Timer " + std::to_string(i));
        return list;
    }();
    return items;
}

void RegisterConfigTemplates() {
    RegisterDialogTemplates({
        TimerWriteTemplate(),
        UiOverrideTemplate(),
    });
}
