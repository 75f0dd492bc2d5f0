/*
 * Builds two dialogs for the links WLS-1 to WLS-10, a view with buttons to step between links and
 * a setup table with one row per link, and registers both in one call. Each builder fills a fresh
 * control list and moves it into the template it returns. Id 0 goes to fixed texts and a frame,
 * which therefore cannot be told apart by id.
 */
#include "resources/celmora/WirelessTemplates.h"

#include "platform/ui/DialogTemplate.h"
#include "resources/celmora/TemplateControls.h"

namespace {

using namespace template_controls;

DialogTemplate WirelessTemplate() {
    Controls c;
    c.push_back(Static(0, "WLS-", 1, 1, 6));
    c.push_back(Static(IDC_WLS_NUMBER, "1", 1, 8, 4));
    c.push_back(Button(IDC_WLS_PREVIOUS, "<<", 1, 14, 5));
    c.push_back(Button(IDC_WLS_NEXT, ">>", 1, 20, 5));
    c.push_back(Static(IDC_WLS_HEARTBEAT, "", 1, 28, 4));
    // Labels and values are two tall texts side by side; 30 rows from row 4 end at row 33, above
    // the buttons in row 35.
    c.push_back(Static(IDC_WLS_LABELS, "", 4, 1, 16, 30));
    c.push_back(Static(IDC_WLS_VALUES, "", 4, 18, 16, 30));
    c.push_back(Button(IDC_WLS_CLEAR, "Statistic clear", 35, 1, 16));
    c.push_back(Button(IDC_WLS_SETUP, "Setup", 35, 18, 10));
    c.push_back(Button(IDCANCEL, "Exit", 35, 29, 10));
    return {IDD_WIRELESS, "Wireless links WLS-1..10", std::move(c)};
}

DialogTemplate WirelessSetupTemplate() {
    Controls c;
    c.push_back(Static(0, "Link", 1, 1, 8));
    c.push_back(Static(0, "Group", 1, 22, 8));
    c.push_back(Static(0, "Address", 1, 31, 8));
    // Ids count from 0 and captions from 1: WLS-10 is k = 9, in row 21, with ids 1189, 1199 and
    // 1209. The id ranges touch, so an eleventh link's check box would take 1190, the first group
    // field.
    for (int k = 0; k < 10; ++k) {
        const int row = 3 + 2 * k;
        c.push_back(Static(0, "WLS-" + std::to_string(k + 1), row, 1, 8));
        c.push_back(Check(IDC_WLSS_ACTIVE + k, "Active", row, 10, 10));
        c.push_back(Edit(IDC_WLSS_GROUP + k, row, 22, 6, ES_NUMBER));
        c.push_back(Edit(IDC_WLSS_ADDRESS + k, row, 31, 6, ES_NUMBER));
    }
    c.push_back(Group(0, "RF-WIRELESS", 1, 42, 24, 5));
    c.push_back(Check(IDC_WLSS_ENABLE, "Enable", 3, 44, 14));
    c.push_back(Static(0, "Link T. sec.", 7, 42, 14));
    c.push_back(Edit(IDC_WLSS_LINK_TIMER, 7, 57, 6, ES_NUMBER));
    c.push_back(Button(IDC_WLSS_SET_TIMER, "Set link timer", 9, 42, 20));
    c.push_back(Button(IDC_WLSS_READ, "Read", 13, 42, 20));
    c.push_back(Button(IDC_WLSS_SAVE, "Save changes", 15, 42, 20));
    c.push_back(Button(IDC_WLSS_SAVE_DISK, "Save to disk", 17, 42, 20));
    c.push_back(Button(IDC_WLSS_RESTORE_DISK, "Restore from disk", 19, 42, 20));
    c.push_back(Button(IDCANCEL, "Cancel", 21, 42, 20));
    return {IDD_WIRELESS_SETUP, "Wireles link setup WLS-1..10", std::move(c)};
}

} // namespace

void RegisterWirelessTemplates() {
    RegisterDialogTemplates({WirelessTemplate(), WirelessSetupTemplate()});
}
