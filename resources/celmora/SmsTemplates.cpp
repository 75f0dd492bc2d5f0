/*
 * Describes the dialog that edits one SMS entry at a time: its number with buttons to step back
 * and forth, the trigger bit, the repetitions, the telephone number and the message.
 * RegisterSmsTemplates builds the template and hands it over. Captions that need no lookup share
 * id 0, while the three state texts have ids of their own.
 */
#include "resources/celmora/SmsTemplates.h"

#include "platform/ui/DialogTemplate.h"
#include "resources/celmora/TemplateControls.h"

namespace {

using namespace template_controls;

DialogTemplate SmsTemplate() {
    Controls c;
    c.push_back(Static(0, "SMS #", 1, 1, 8));
    // ES_NUMBER keeps letters from being typed, but sets no range and lets the field be empty.
    c.push_back(Edit(IDC_SMS_SLOT, 1, 10, 5, ES_NUMBER));
    c.push_back(Button(IDC_SMS_PREVIOUS, "<<", 1, 16, 5));
    c.push_back(Button(IDC_SMS_NEXT, ">>", 1, 22, 5));
    c.push_back(Check(IDC_SMS_ENABLED, "Enable", 1, 30, 12));
    c.push_back(Static(0, "RES_BIT", 4, 1, 14));
    c.push_back(Edit(IDC_SMS_RES_BIT, 4, 16, 6, ES_NUMBER));
    c.push_back(Static(0, "Repetitions", 6, 1, 14));
    c.push_back(Edit(IDC_SMS_REPEAT_COUNT, 6, 16, 6, ES_NUMBER));
    c.push_back(Static(0, "Every (minutes)", 8, 1, 14));
    c.push_back(Edit(IDC_SMS_REPEAT_MINUTES, 8, 16, 6, ES_NUMBER));
    c.push_back(Static(0, "Full telephone number (only numbers)", 10, 1, 36));
    c.push_back(Edit(IDC_SMS_PHONE, 12, 1, 24));
    c.push_back(Static(0, "Message", 14, 1, 14));
    c.push_back(Edit(IDC_SMS_TEXT, 16, 1, 70));
    // The question marks show until a real state is written over them.
    c.push_back(Static(IDC_SMS_STATE, "???", 4, 30, 20));
    c.push_back(Static(IDC_SMS_SENDS_DUE, "???", 6, 30, 20));
    c.push_back(Static(IDC_SMS_NEXT_SEND, "???", 8, 30, 24));
    c.push_back(Progress(IDC_SMS_PROGRESS, 19, 1, 70));
    c.push_back(Button(IDC_SMS_READ, "Read", 21, 1, 16));
    c.push_back(Button(IDC_SMS_SAVE, "Save changes", 21, 19, 16));
    c.push_back(Button(IDC_SMS_REPORT, "Generate documentation", 21, 37, 24));
    c.push_back(Button(IDC_SMS_SAVE_DISK, "Save to disk", 24, 1, 16));
    c.push_back(Button(IDC_SMS_RESTORE_DISK, "Restore from disk", 24, 19, 18));
    c.push_back(Button(IDCANCEL, "Exit", 24, 55, 16));
    // The move matters: c is named inside a braced list, so without it the whole vector would be
    // copied.
    return {IDD_SMS, "SMS generator configuration", std::move(c)};
}

} // namespace

void RegisterSmsTemplates() {
    RegisterDialogTemplates({SmsTemplate()});
}
