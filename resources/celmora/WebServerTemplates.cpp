/*
 * Describes the virtual web server's dialog as a list of controls placed by row, column and width,
 * then registers it under IDD_WEB_SERVER.
 */
#include "resources/celmora/WebServerTemplates.h"

#include "platform/ui/DialogTemplate.h"
#include "resources/celmora/TemplateControls.h"

namespace {

using namespace template_controls;

DialogTemplate WebServerTemplate() {
    Controls c;
    c.push_back(Check(IDC_WEB_ANALOG_INPUTS, "Analog inputs", 1, 1, 26));
    c.push_back(Check(IDC_WEB_ANALOG_OUTPUTS, "Analog outputs", 3, 1, 26));
    c.push_back(Check(IDC_WEB_BINARY_INPUTS, "Binary inputs", 5, 1, 26));
    c.push_back(Check(IDC_WEB_BINARY_OUTPUTS, "Binary ouptuts", 7, 1, 26));
    c.push_back(Check(IDC_WEB_REMOTE_POINTS, "Remote points in COM2", 9, 1, 26));
    c.push_back(Check(IDC_WEB_TAG_LABELS, "Use tag labels", 11, 1, 26));
    // Six rows from row 1 end at row 6, which leaves room for a longer status text above the
    // buttons in row 8.
    c.push_back(Static(IDC_WEB_STATUS, "Web server offline...", 1, 29, 30, 6));
    c.push_back(Button(IDC_WEB_ON_LINE, "On line", 8, 29, 14));
    c.push_back(Button(IDCANCEL, "Cancel", 8, 45, 14));
    return {IDD_WEB_SERVER, "Virtual web server", std::move(c)};
}

} // namespace

void RegisterWebServerTemplates() {
    RegisterDialogTemplates({WebServerTemplate()});
}
