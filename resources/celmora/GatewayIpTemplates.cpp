/*
 * Builds the control lists of three dialogs, IP address setup, e-mail server setup and e-mail
 * setup, and hands them over in one registration call. Each builder fills a local list by row and
 * column, then moves it into the returned template along with the dialog's id and title. The
 * builders share no state, and only RegisterGatewayIpTemplates is visible outside. The ids from
 * the header are what other code has to use to reach a control.
 */
#include "resources/celmora/GatewayIpTemplates.h"

#include "platform/ui/DialogTemplate.h"
#include "resources/celmora/TemplateControls.h"

namespace {

using namespace template_controls;

// Adds the label and four digit-only edits of one octet group. The ids are computed from the
// group, so it has to be an IpGroup value below kIpGroups: kIpDns1 is 3, which gives label 3863
// and edits 3832 to 3835.
void OctetRow(Controls& c, int group, const char* label, int row, unsigned style = 0) {
    c.push_back(Static(IDT_IP_GROUPS + group, label, row, 1, 26, 2));
    // Only the hidden bit is passed on to the label. Any other style bit reaches the edits alone.
    if (style & TS_HIDDEN) c.back().style |= TS_HIDDEN;
    // The edits start at columns 28, 35, 42 and 49 and are 6 wide, which leaves one free column
    // between neighbours.
    for (int i = 0; i < 4; ++i)
        c.push_back(Edit(IpOctetId(group, i), row, 28 + 7 * i, 6, ES_NUMBER | style));
}

// Hidden controls lie over the area of visible ones: the MAC edits share row 18 with the read and
// write buttons. Making one visible therefore also means giving it a place of its own.
DialogTemplate IpAjustesTemplate() {
    Controls c;
    c.push_back(Check(IDC_IP_DHCP_CLIENT, "Enable DHCP client", 1, 1, 26));
    c.push_back(Check(IDC_IP_DHCP_SERVER, "Enable DHCP server", 1, 28, 26));
    OctetRow(c, kIpAddress, "IP address", 4);
    OctetRow(c, kIpMask, "Subnet mask", 6);
    OctetRow(c, kIpGateway, "Default gateway", 8);
    OctetRow(c, kIpDns1, "Primary DNS IP address", 10);
    OctetRow(c, kIpDns2, "Secondary DNS IP address", 12);
    // Kept in the template, never shown: the gateway does not take them from here.
    OctetRow(c, kIpTargetSector, "Auto IP target sector", 14, TS_HIDDEN);
    c.push_back(Edit(IDC_IP_HOST_NAME, 16, 28, 27, ES_AUTOHSCROLL | TS_HIDDEN));
    // Without ES_NUMBER these fields take letters too, as hexadecimal MAC bytes need.
    for (int i = 0; i < 6; ++i)
        c.push_back(Edit(IDC_IP_MAC + i, 18, 28 + 5 * i, 4, TS_HIDDEN));
    c.push_back(Button(IDC_IP_EMAIL_SERVER, "E-mail server setup", 20, 1, 20, TS_HIDDEN));
    const char* const mails[] = {"E-mail #1", "E-mail  #2", "E-mail  #3", "E-mail  #4"};
    // Consecutive ids 3809 to 3812, so a button's id minus IDC_IP_EMAIL_1 is the index 0..3 of its
    // mail.
    for (int i = 0; i < 4; ++i)
        c.push_back(Button(IDC_IP_EMAIL_1 + i, mails[i], 22, 1 + 14 * i, 13, TS_HIDDEN));
    c.push_back(Static(IDC_IP_STATUS, "", 15, 1, 55));
    c.push_back(Button(IDC_IP_READ, "Read web server configuration", 18, 1, 30));
    // Created disabled, so it can't be clicked until code enables it by id.
    c.push_back(Button(IDC_IP_WRITE, "Write changes", 18, 33, 22, WS_DISABLED));
    c.push_back(Button(IDC_IP_DEFAULTS, "Default values", 21, 1, 30));
    c.push_back(Button(IDC_IP_VIEW_CURRENT, "View current IP address", 21, 33, 22));
    c.push_back(Button(IDCANCEL, "Exit", 24, 33, 22));
    return {IDD_IP_AJUSTES, "IP address setup", std::move(c)};
}

DialogTemplate EmailServerTemplate() {
    Controls c;
    // Id 0 is shared by the plain captions, so they can't be looked up individually. A caption
    // that has to change at run time needs an id of its own.
    c.push_back(Static(0, "Enable e-mails using local EEPROM storage", 1, 1, 60));
    c.push_back(Combo(IDC_EMS_MODE, 3, 1, 90));
    c.push_back(Static(0, "URL of SMTP mail server ", 6, 1, 24));
    c.push_back(Edit(IDC_EMS_SERVER, 6, 26, 50));
    c.push_back(Static(0, "User name", 8, 1, 24));
    c.push_back(Edit(IDC_EMS_USER, 8, 26, 50));
    c.push_back(Static(0, "Password", 10, 1, 24));
    // ES_PASSWORD masks only what is displayed; the control's text still reads back as typed.
    c.push_back(Edit(IDC_EMS_PASSWORD, 10, 26, 50, ES_AUTOHSCROLL | ES_PASSWORD));
    c.push_back(Static(0, "Outgoing mail", 12, 1, 24));
    c.push_back(Edit(IDC_EMS_SENDER, 12, 26, 50));
    c.push_back(Static(0, "Port", 14, 1, 24));
    c.push_back(Edit(IDC_EMS_PORT, 14, 26, 10, ES_NUMBER));
    c.push_back(Button(IDC_EMS_HELP, "?", 14, 70, 6));
    c.push_back(Button(IDC_EMS_READ, "Read", 17, 1, 18));
    c.push_back(Button(IDC_EMS_SAVE, "Save", 17, 20, 18));
    c.push_back(Button(IDC_EMS_DEFAULTS, "Default values", 17, 39, 18));
    c.push_back(Button(IDC_EMS_SAVE_DISK, "Save to disk", 20, 1, 18));
    c.push_back(Button(IDC_EMS_RESTORE_DISK, "Restore from disk", 20, 20, 18));
    c.push_back(Button(IDCANCEL, "Exit", 20, 58, 18));
    return {IDD_EMAIL_SERVER, "E-mail server setup", std::move(c)};
}

DialogTemplate EmailSetupTemplate() {
    Controls c;
    c.push_back(Static(0, "e-mail #", 1, 1, 12));
    c.push_back(Combo(IDC_EML_NUMBER, 1, 14, 14));
    c.push_back(Static(0, "RES_BIT that triggers e-mail", 1, 30, 30));
    c.push_back(Edit(IDC_EML_TRIGGER, 1, 61, 6, ES_NUMBER));
    c.push_back(Static(0, "TO", 4, 1, 12));
    c.push_back(Edit(IDC_EML_TO, 4, 14, 54));
    c.push_back(Static(0, "CC", 6, 1, 12));
    c.push_back(Edit(IDC_EML_CC, 6, 14, 54));
    c.push_back(Static(0, "BCC", 8, 1, 12));
    c.push_back(Edit(IDC_EML_BCC, 8, 14, 54));
    c.push_back(Static(0, "Header", 10, 1, 12));
    c.push_back(Edit(IDC_EML_HEADER, 10, 14, 54));
    c.push_back(Static(0, "Mail body", 12, 1, 12));
    // Edit takes no height, so the body is changed as a local before it is appended. Its 8 rows
    // cover 12 to 19, and a taller box would mean moving the controls from row 21 down.
    ControlTemplate body = Edit(IDC_EML_BODY, 12, 14, 54, ES_MULTILINE | ES_AUTOVSCROLL);
    body.height = 8;
    c.push_back(body);
    c.push_back(Check(IDC_EML_DYNAMIC, "Allow dynamic content", 21, 14, 26));
    c.push_back(Button(IDC_EML_HELP, "See help for dynamic content", 21, 41, 27));
    c.push_back(Static(IDC_EML_CHARS_LEFT, "Char. left.", 24, 1, 12));
    c.push_back(Progress(IDC_EML_PROGRESS, 24, 14, 54));
    c.push_back(Button(IDC_EML_READ, "Read", 27, 1, 16));
    c.push_back(Button(IDC_EML_SAVE, "Save changes", 27, 18, 16));
    c.push_back(Button(IDC_EML_DEFAULTS, "Default values", 27, 35, 16));
    c.push_back(Button(IDC_EML_SAVE_DISK, "Save to disk", 30, 1, 16));
    c.push_back(Button(IDC_EML_RESTORE_DISK, "Restore from disk", 30, 18, 16));
    c.push_back(Button(IDCANCEL, "Exit", 30, 52, 16));
    return {IDD_EMAIL_SETUP, "E-mail setup", std::move(c)};
}

} // namespace

// The builders are local to the source file and are called only here, so a new one has to be added
// to this list to be registered.
void RegisterGatewayIpTemplates() {
    RegisterDialogTemplates({IpAjustesTemplate(), EmailServerTemplate(), EmailSetupTemplate()});
}
