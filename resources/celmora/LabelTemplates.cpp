/*
 * Lays out a progress window for a label update, the label editor and the setup of a customized
 * LCD screen. The progress window is written as one nested initializer, while the two larger
 * dialogs append controls to a list and move it into the result. RegisterLabelTemplates builds the
 * three and registers them together. Nothing here reads or stores labels; the templates fix only
 * ids, texts, styles and positions, so behaviour has to be attached to the controls by id.
 */
#include "resources/celmora/LabelTemplates.h"

#include "platform/io/Encoding.h"
#include "platform/ui/DialogTemplate.h"
#include "resources/celmora/TemplateControls.h"

namespace {

using namespace template_controls;

DialogTemplate GetLabelTemplate() {
    // Each entry gives id, kind, text, style, row, column, width and height. The step text covers
    // rows 5 to 8, just above the progress bar in row 9, and ends at column 35, where the activity
    // text begins; widening it would overlap that text.
    return DialogTemplate{
        IDD_GET_LABEL,
        "Actualizando buffer de etiquetas",
        {
            {IDC_LABEL_FILE_INFO, ControlKind::Static, "Info de archivo:", 0, 1, 1, 40, 2},
            {IDC_LABEL_FILE_PATH, ControlKind::Static, "Buffer...", 0, 3, 1, 40, 2},
            {IDC_LABEL_STEP, ControlKind::Static, "1 de 200", 0, 5, 1, 34, 4},
            {IDC_LABEL_ACTIVITY, ControlKind::Static, "[...]", 0, 5, 35, 6, 2},
            {IDC_LABEL_PROGRESS, ControlKind::Progress, "", 0, 9, 1, 40, 1},
            {IDCANCEL, ControlKind::Button, W("Abortar actualización"), 0, 11, 11, 20, 2},
        },
    };
}

// The left part spans columns 1 to 63 and the right part 65 to 107. The label group starts at row
// 7 and is 24 rows high, so its last row is 30; a control added to it must end there, before the
// progress bar in row 32.
DialogTemplate LabelTemplate() {
    Controls c;
    // The controller's name (label 200).
    c.push_back(Group(IDC_LABEL_NAME_GROUP, "Device name (Label tag #200)", 1, 1, 62, 5));
    c.push_back(Edit(IDC_LABEL_CONTROLLER_NAME, 2, 3, 26));
    c.push_back(Button(IDC_LABEL_SAVE_NAME, "Save device name", 2, 31, 29));
    // One label.
    c.push_back(Group(IDC_LABEL_CONFIG_GROUP, "Label configuration", 7, 1, 62, 24));
    c.push_back(Static(IDC_LABEL_LABEL_CAPTION, "Label", 8, 3, 8));
    c.push_back(Button(IDC_LABEL_PREVIOUS, "<<", 8, 12, 5));
    c.push_back(Edit(IDC_LABEL_NUMBER, 8, 18, 6, ES_NUMBER));
    c.push_back(Button(IDC_LABEL_NEXT, ">>", 8, 25, 5));
    c.push_back(Button(IDC_LABEL_AFTER_LAST, "|-->", 8, 31, 6));
    c.push_back(Static(IDC_LABEL_AFTER_LAST_CAPTION, "Search last valid label", 8, 38, 23));
    c.push_back(Static(IDC_LABEL_TYPE_CAPTION, "Type", 11, 3, 8));
    c.push_back(Combo(IDC_LABEL_TYPE, 11, 12, 49));
    c.push_back(Static(0, "N.", 14, 3, 8));
    c.push_back(Edit(IDC_LABEL_POINT_NUMBER, 14, 12, 7, ES_NUMBER));
    // Takes free text, so it has no ES_NUMBER, unlike the point number beside it. The width of 26
    // is only the size on screen and does not limit the length of the name.
    c.push_back(Edit(IDC_LABEL_NAME, 14, 21, 26));
    c.push_back(Button(IDC_LABEL_ERASE, "Erase", 14, 49, 12));
    c.push_back(Button(IDC_LABEL_READ, "Read", 17, 3, 14));
    c.push_back(Button(IDC_LABEL_SAVE, "Save changes", 17, 18, 22));
    c.push_back(Button(IDC_LABEL_COPY, "Copy ++", 20, 3, 14));
    c.push_back(Check(IDC_LABEL_AUTO_SAVE, "Auto save", 20, 18, 20));
    c.push_back(Check(IDC_LABEL_AUTO_INCREMENT, "Auto increment text", 20, 39, 22));
    c.push_back(Combo(IDC_LABEL_SEARCH_TYPE, 23, 3, 58));
    c.push_back(Edit(IDC_LABEL_SEARCH_NUMBER, 26, 3, 7, ES_NUMBER));
    c.push_back(Button(IDC_LABEL_SEARCH, "Search -->", 26, 12, 16));
    c.push_back(Static(IDC_LABEL_STATUS, "", 28, 3, 58));
    // Uses the same id as the bar in GetLabelTemplate, so an update by id must go to the right
    // dialog.
    c.push_back(Progress(IDC_LABEL_PROGRESS, 32, 1, 62));
    c.push_back(Static(IDC_LABEL_STAMP, "", 34, 1, 30));
    c.push_back(Static(IDC_LABEL_GATEWAY_STATUS, "", 36, 1, 62));
    c.push_back(Gateway(38, 1));
    // Starts hidden through TS_HIDDEN, yet it keeps its place in row 38, columns 27 to 56. Another
    // control put there would collide with it once it is shown.
    c.push_back(Button(IDC_LABEL_GATEWAY_SYNC, "SPI::TQ label cache update", 38, 27, 30, TS_HIDDEN));
    // The listings and the whole table.
    c.push_back(Group(IDC_LABEL_DOC_GROUP, "Generate documentation", 1, 65, 42, 15));
    c.push_back(Check(IDC_LABEL_DOC_EMPTY, "Document empty labels", 2, 67, 38));
    c.push_back(Check(IDC_LABEL_DOC_VALUES, "Document current values ADB,ADI,ADF", 4, 67, 38));
    // Only this first radio passes true. In Windows dialogs a radio group runs from its marked
    // first button through the ones that follow, so the three formats should stay together and in
    // this order.
    c.push_back(Radio(IDC_LABEL_DOC_NOTEPAD, "Notepad", 6, 67, 12, true));
    c.push_back(Radio(IDC_LABEL_DOC_SHEET, "Excel/CSV", 6, 80, 14));
    c.push_back(Radio(IDC_LABEL_DOC_HTML, "HTML", 6, 95, 9));
    c.push_back(Button(IDC_LABEL_DOCUMENT, "View all labels", 9, 67, 38));
    c.push_back(Button(IDC_LABEL_BROWSE, "Browse folders", 12, 67, 38));
    c.push_back(Button(IDC_LABEL_IMPORT_LCD, "Import LCD labels", 17, 65, 42));
    c.push_back(Button(IDC_LABEL_REINDEX, "Reindex", 20, 65, 42));
    c.push_back(Button(IDC_LABEL_SAVE_TO_DISK, "Save to disk", 23, 65, 42));
    c.push_back(Button(IDC_LABEL_RESTORE_FROM_DISK, "Restore from disk", 26, 65, 42));
    // In Windows dialogs the Escape key and the close box also send IDCANCEL, so work tied to this
    // button runs on those paths too.
    c.push_back(Button(IDCANCEL, "Exit", 38, 89, 18));
    return {IDD_LABEL, "Labels with tag names LABEL-1..200", std::move(c)};
}

DialogTemplate LcdPersonalizadoTemplate() {
    Controls c;
    c.push_back(Static(IDC_LCD_HEADER_CAPTION, "Static text header to add on the top LCD line", 1, 1, 58));
    c.push_back(Static(IDC_LCD_LABEL_CAPTION, "Label selected as LCD header (1..200)", 3, 1, 44));
    // The caption's range of 1 to 200 is only a hint to the user; ES_NUMBER would also accept 0 or
    // 999.
    c.push_back(Edit(IDC_LCD_HEADER_LABEL, 3, 46, 8, ES_NUMBER));
    c.push_back(Button(IDC_LCD_MODIFY_LABELS, "Modify existing labels", 5, 1, 32));
    c.push_back(Static(IDC_LCD_RES_FLT_CAPTION, "RES_FLT-registers 1.254 (255=Disabled)", 8, 1, 58));
    // Places four fields in row 10 at columns 1, 11, 21 and 31, each 8 wide with a gap of 2. Their
    // ids are counted up from IDC_LCD_RES_FLT1, so the three values after it must stay reserved
    // for these fields.
    for (int i = 0; i < 4; ++i)
        c.push_back(Edit(IDC_LCD_RES_FLT1 + i, 10, 1 + 10 * i, 8, ES_NUMBER));
    c.push_back(
        Check(IDC_LCD_POWER_ON, "Enable this customized screen as the default at power on", 13, 1, 64));
    c.push_back(Static(IDC_LCD_PREVIEW_CAPTION, "Current LCD view as set", 16, 1, 58));
    // Four rows high from row 18, so it ends in row 21, clear of the buttons in row 23.
    c.push_back(Static(IDC_LCD_PREVIEW, "", 18, 1, 30, 4));
    c.push_back(Button(IDC_LCD_READ, "Read", 23, 1, 14));
    c.push_back(Button(IDC_LCD_SAVE_CHANGES, "Save changes", 23, 16, 22));
    c.push_back(Button(IDC_LCD_SAVE_TO_DISK, "Save to disk", 26, 1, 22));
    c.push_back(Button(IDC_LCD_RESTORE_FROM_DISK, "Restore from disk", 26, 24, 24));
    c.push_back(Button(IDCANCEL, "Exit", 26, 50, 14));
    return {IDD_LCD_PERSONALIZADO, "Create user customized LCD screen", std::move(c)};
}

} // namespace

// The templates are built anew on each call, since nothing here keeps them or checks for an
// earlier registration.
void RegisterLabelTemplates() {
    RegisterDialogTemplates({GetLabelTemplate(), LabelTemplate(), LcdPersonalizadoTemplate()});
}
