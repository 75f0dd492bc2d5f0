/*
 * Builds dialog layouts and list texts as plain data, without creating a window. Each builder in
 * the anonymous namespace fills a Controls list in order and moves it, with a dialog id and a
 * title, into a DialogTemplate. RegisterViews3Templates then runs the builders and passes the
 * results to RegisterDialogTemplates in a single call. Positions are rows and columns of a
 * character-like grid, and repeated controls take consecutive ids from a _FIRST constant, so a
 * loop index ties a control to its channel, module or bank. The item functions at the end return
 * lists built on first use, where an entry's position matters as much as its text.
 */
#include "resources/celmora/Views3Templates.h"

#include "platform/io/Encoding.h"
#include "platform/io/TextFile.h"
#include "platform/ui/DialogTemplate.h"
#include "resources/celmora/TemplateControls.h"

namespace {

using namespace template_controls;

// A radio button; the first of a group carries WS_GROUP.
ControlTemplate Radio(int id, std::string text, int row, int col, int width, bool first = false) {
    // A radio group runs from a WS_GROUP control to the next one that has the style, so radios
    // must be added in sequence with the first flagged. The height is fixed at 2, which is why
    // stacked radios in the builders below advance two rows at a time.
    return {id, ControlKind::RadioButton, std::move(text), first ? WS_GROUP : 0u, row, col, width, 2};
}
// Takes an explicit height, unlike Radio, for text areas several rows tall. The text starts empty.
ControlTemplate Panel(int id, int row, int col, int width, int height) {
    return {id, ControlKind::Static, "", 0, row, col, width, height};
}
// "Access Gtw7 database": disabled until the link is IP.
ControlTemplate Gateway3(int row, int col) {
    // The id is fixed, so this box can appear only once in a dialog. The EEPROM and DDX templates
    // both use it, which works because control ids need to be unique only within their own dialog.
    return Check(2501, "Access Gtw7 database", row, col, 24, WS_DISABLED);
}
// ES_READONLY still lets the user select and copy the text. Without ES_AUTOHSCROLL, a long line
// wraps at the edge of the box instead of scrolling sideways.
ControlTemplate MultiLine(int id, int row, int col, int width, int height) {
    return {id, ControlKind::Edit, "", ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL, row, col, width, height};
}

// One row per sensor address from 17 to 24, with the checkbox, humidity, Celsius and Fahrenheit
// controls of a row sharing the same id offset. The headings use the columns 12, 23 and 32 of the
// readings beneath them, so both must move together.
DialogTemplate HumedadTempShxTemplate() {
    Controls c;
    c.push_back(Static(IDC_SHX_HEAD_FIRST, "Humedad", 1, 12, 10));
    c.push_back(Static(IDC_SHX_HEAD_FIRST + 1, W("°C"), 1, 23, 8));
    c.push_back(Static(IDC_SHX_HEAD_FIRST + 2, W("°F"), 1, 32, 8));
    for (int i = 0; i < 8; ++i) {
        // Two grid rows per sensor: i = 0 gives row 3 for "Dir. 17", and i = 7 gives row 17 for
        // "Dir. 24", which leaves the status line at row 20 free.
        const int row = 3 + 2 * i;
        c.push_back(Check(IDC_SHX_PRESENT_FIRST + i, "Dir. " + std::to_string(17 + i), row, 1, 10, WS_DISABLED));
        c.push_back(Static(IDC_SHX_HUMIDITY_FIRST + i, "???", row, 12, 10));
        c.push_back(Static(IDC_SHX_CELSIUS_FIRST + i, "???", row, 23, 8));
        c.push_back(Static(IDC_SHX_FAHRENHEIT_FIRST + i, "???", row, 32, 8));
    }
    c.push_back(Static(IDC_SHX_STATUS, "", 20, 1, 24));
    c.push_back(Button(IDCANCEL, "Salir", 20, 30, 10));
    return {IDD_HUMEDAD_TEMP_SHX, "Humedad y temperatura sensores sHX", std::move(c)};
}

DialogTemplate RemoteExpConfigTemplate() {
    // The tests rise and the first match wins, so each needs only its upper bound. Address 9 has
    // to be tested before the <= 12 range: it yields "ZOR remoto", while 10 falls through to
    // "Aux-E" and 17 and above to "sHX".
    auto name = [](int address) {
        const char* kind = address <= 4    ? "Aux-C"
                           : address <= 8  ? "Aux-D"
                           : address == 9  ? "ZOR remoto"
                           : address <= 12 ? "Aux-E"
                           : address <= 16 ? "Aux-F"
                                           : "sHX";
        // The std::string in the middle is what makes the concatenation legal, since two C strings
        // cannot be added. W is applied to the finished text because it holds an accented letter.
        return W(kind + std::string(" dirección ") + std::to_string(address));
    };
    Controls c;
    c.push_back(Group(IDC_EXP_GROUP, "Expansiones remotas conectadas a AUX-B", 1, 1, 76, 27));
    // Addresses count from 1 while the id offsets count from 0, hence the a - 1. Two columns of
    // twelve: a = 12 lands on row 24, column 2, and a = 13 wraps back to row 2, column 40.
    for (int a = 1; a <= 24; ++a) {
        const int row = 2 + 2 * ((a - 1) % 12);
        const int col = a <= 12 ? 2 : 40;
        c.push_back(Check(IDC_EXP_PRESENT_FIRST + a - 1, name(a), row, col, 24));
        c.push_back(Static(IDC_EXP_COMM_FIRST + a - 1, "Comm: ????", row, col + 25, 11));
    }
    c.push_back(Static(IDC_EXP_STATUS, "", 29, 1, 24));
    c.push_back(Button(IDC_EXP_SAVE, "Guardar cambios", 29, 40, 18));
    c.push_back(Button(IDCANCEL, "Salir", 29, 65, 12));
    return {IDD_REMOTE_EXP_CONFIG, "Configurar expansiones remotas", std::move(c)};
}

DialogTemplate AuxCTemplate() {
    // Indexed by the same k as the label and reading ids. The loop below also places entries by
    // index: 0 to 2 and 3 to 5 in the two voltage groups, 6 to 9 under Amperes, and 10 and 11
    // below them. Reordering a label therefore changes both its reading and its place.
    static const char* const kLabels[12] = {"V1", "V2", "V3", "V1-2", "V2-3", "V3-1",
                                            "A", "B", "C", "D", "% Desb. V", "% Desb. A"};
    // The position is the offset from IDC_AUXC_ALARM_FIRST, so moving a text here attaches it to
    // another checkbox id.
    static const char* const kAlarms[8] = {"Voltaje alto",     "Voltaje bajo", "Amps A hi", "Amps B hi",
                                           "Amps C hi",        "Amps D hi",    "Desbalanceo Volts",
                                           "Desbalanceo Amps"};
    Controls c;
    c.push_back(Group(IDC_AUXC_GROUP_FIRST, "Volts F-neu.", 1, 1, 24, 8));
    c.push_back(Group(IDC_AUXC_GROUP_FIRST + 1, "Volts F-F", 1, 26, 24, 8));
    c.push_back(Group(IDC_AUXC_GROUP_FIRST + 2, "Amperes", 10, 1, 49, 6));
    for (int k = 0; k < 12; ++k) {
        int row = 0, col = 0;
        if (k < 6) {
            // The voltages fill two columns of three: k = 4 gives row 2 + 2 * 1 = 4 and column 27,
            // inside the second group.
            row = 2 + 2 * (k % 3);
            col = k < 3 ? 2 : 27;
        } else if (k < 10) {
            // The currents fill two rows of two, left to right: k = 8 gives row 11 + 2 * 1 = 13
            // and column 2.
            row = 11 + 2 * ((k - 6) / 2);
            col = (k - 6) % 2 == 0 ? 2 : 27;
        } else {
            // The Amperes group starts at row 10 and is 6 high, so row 17 puts the two imbalance
            // readings just below its frame.
            row = 17;
            col = k == 10 ? 2 : 27;
        }
        c.push_back(Static(IDC_AUXC_LABEL_FIRST + k, kLabels[k], row, col, 10));
        c.push_back(Static(IDC_AUXC_READING_FIRST + k, "????", row, col + 11, 10));
    }
    c.push_back(Group(IDC_AUXC_GROUP_FIRST + 3, "Alarmas", 1, 52, 24, 18));
    for (int bit = 0; bit < 8; ++bit)
        c.push_back(Check(IDC_AUXC_ALARM_FIRST + bit, kAlarms[bit], 2 + 2 * bit, 53, 22, WS_DISABLED));
    // One column per module, holding its view button, enabled mark and settings button, all at id
    // offset m. Columns step by 19 for controls 18 wide, so module 4 starts at column 58. The
    // captions count from 1.
    for (int m = 0; m < 4; ++m) {
        const int col = 1 + 19 * m;
        c.push_back(Button(IDC_AUXC_VIEW_FIRST + m, "Ver dir. " + std::to_string(m + 1), 20, col, 18));
        c.push_back(Check(IDC_AUXC_PRESENT_FIRST + m, "Habilitado", 22, col, 18, WS_DISABLED));
        c.push_back(Button(IDC_AUXC_SETTINGS_FIRST + m, "Ajustes " + std::to_string(m + 1), 24, col, 18));
    }
    c.push_back(Static(IDC_AUXC_STATUS, "", 27, 1, 20));
    c.push_back(Static(IDC_AUXC_MODULE, "1", 27, 22, 6));
    c.push_back(Button(IDCANCEL, "Salir", 27, 64, 12));
    return {IDD_AUX_C, "Medicion voltaje y amperaje AUX-C", std::move(c)};
}

DialogTemplate AjustesAuxCTemplate() {
    // In setting order (objects 24m+89 + 2k): the edit and its label.
    static const struct {
        // Stored per entry because the ids do not follow setting order: entry 8 is edit 1164, and
        // 1162 and 1163 come last. Computing 1154 + k would connect the last four settings to the
        // wrong boxes. The label ids, by contrast, do run with k.
        int edit;
        const char* label;
    } kSettings[12] = {
        {1154, "Voltaje mínimo F-F   "},
        {1155, "Voltaje máximo F-F   "},
        {1156, "Corriente máxima circuito A   "},
        {1157, "Corriente máxima circuito B   "},
        {1158, "Corriente máxima circuito C   "},
        {1159, "Corriente máxima circuito D   "},
        {1160, "% Máximo desbalanceo voltaje   "},
        {1161, "% Máximo desbalanceo amperaje   "},
        {1164, "Retraso de alarmas en segundos   "},
        {1165, "4 monofásicos = 0, Trifásico = 1   "},
        {1162, "Relación TC-1,2  xxx:5   "},
        {1163, "Relación TC-3,4  xxx:5   "},
    };
    Controls c;
    c.push_back(Static(IDC_AUXC_SET_MODULE, "1", 1, 1, 6));
    for (int k = 0; k < 12; ++k) {
        c.push_back(Static(IDC_AUXC_SET_LABEL_FIRST + k, W(kSettings[k].label), 3 + 2 * k, 1, 36));
        // ES_NUMBER blocks typed non-digits, including a sign or decimal point, but it sets no
        // range and does not stop pasted text. Whoever reads the box still has to check the value.
        c.push_back(Edit(kSettings[k].edit, 3 + 2 * k, 38, 8, ES_NUMBER));
    }
    c.push_back(Button(IDC_AUXC_SET_APPLY, "Aplicar", 28, 1, 12));
    c.push_back(Button(IDCANCEL, "Salir", 28, 34, 12));
    return {IDD_AJUSTES_AUX_C, "Ajustes de AUX-C", std::move(c)};
}

// Modules are offered by bus address, 13 to 16, the same addresses that RemoteExpConfigTemplate
// names "Aux-F". The radio for index m and the row of readings for index m belong to the same
// address.
DialogTemplate TestAuxFTemplate() {
    Controls c;
    for (int m = 0; m < 4; ++m)
        c.push_back(Radio(IDC_AUXF_MODULE_FIRST + m, std::to_string(13 + m), 1, 1 + 7 * m, 6, m == 0));
    c.push_back(Button(IDC_AUXF_SET_ADDRESS, W("Programar dirección"), 4, 1, 20));
    c.push_back(Button(IDC_AUXF_READ_INPUTS, "Leer entradas", 4, 22, 16));
    c.push_back(Button(IDC_AUXF_LED_TEST, "Prueba LED's", 4, 39, 16));
    c.push_back(Button(IDC_AUXF_READ_STOP, "Leer/Parar", 4, 56, 14));
    c.push_back(Static(IDC_AUXF_STATE, "OFF-LINE", 7, 1, 30));
    c.push_back(Static(IDC_AUXF_PATTERN, "??????", 7, 32, 16));
    c.push_back(Static(IDC_AUXF_INPUTS, "??????", 9, 1, 30));
    for (int m = 0; m < 4; ++m) {
        const int row = 12 + 2 * m;
        c.push_back(Static(IDC_AUXF_ROW_CAPTION_FIRST + m, "Aux-F " + std::to_string(13 + m), row, 1, 10));
        c.push_back(Static(IDC_AUXF_OUTPUTS_ROW_FIRST + m, "????" "-???" "?", row, 12, 22));
        c.push_back(Static(IDC_AUXF_INPUTS_ROW_FIRST + m, "????" "-????" "-????", row, 35, 26));
    }
    c.push_back(Button(IDCANCEL, "Salir", 21, 58, 12));
    return {IDD_TEST_AUX_F, "Aux-F Leds y switches", std::move(c)};
}


DialogTemplate InfoTq8ExpandedTemplate() {
    Controls c;
    // Left: the status panel, a line of text a row, 44 lines, blank from its
    // 23rd to its 33rd, where the exceptions, the voltage bars and the PLC
    // buttons stand.
    c.push_back(Panel(IDC_INFO_PANEL, 1, 1, 53, 45));
    // Five rows high, so it covers rows 24 to 28 and ends right above the progress bars at row 29.
    c.push_back(Static(IDC_INFO_EXCEPTIONS, "", 24, 1, 40, 5));
    c.push_back(Progress(IDC_INFO_CORE_BAR, 29, 1, 25));
    c.push_back(Progress(IDC_INFO_BAND_GAP_BAR, 29, 28, 25));
    c.push_back(Button(IDC_INFO_RESET_MAX, "Reset ms. max", 31, 1, 13));
    c.push_back(Button(IDC_INFO_STOP_PLC, "Stop PLC", 31, 15, 11));
    c.push_back(Button(IDC_INFO_START_PLC, "Start PLC", 31, 27, 11));
    c.push_back(Button(IDC_INFO_OPERATE, "Operate outputs", 31, 39, 15));
    // Middle: the options.
    constexpr int m = 56;
    c.push_back(Check(IDC_INFO_PLC2, "PLC2 with dual core enabled", 1, m, 40, WS_DISABLED));
    c.push_back(Check(IDC_INFO_LOCK_I2C, "Lock PLC during I2C bus collision exception", 3, m, 50));
    // The caption's id is derived from the edit's id, so the value IDC_INFO_GLITCH + 1000 must
    // stay unused by the other controls of this dialog.
    c.push_back(Static(IDC_INFO_GLITCH + 1000, "Glitch lock (x200 ms)", 5, m, 22));
    c.push_back(Edit(IDC_INFO_GLITCH, 5, m + 23, 6, ES_NUMBER | WS_DISABLED));
    c.push_back(Button(IDC_INFO_GLITCH_CHANGE, "Change", 5, m + 30, 10, WS_DISABLED));
    c.push_back(Group(IDC_INFO_USB_GROUP, "USB storage in dual core", 7, m, 50, 14));
    // These four boxes use consecutive offsets from IDC_INFO_USB_FIRST. The two after them have
    // ids of their own, so a loop over the run must stop at offset 3.
    c.push_back(Check(IDC_INFO_USB_FIRST, "Graphics 1..16", 8, m + 1, 40));
    c.push_back(Check(IDC_INFO_USB_FIRST + 1, "Remote points 1..50", 10, m + 1, 40));
    c.push_back(Check(IDC_INFO_USB_FIRST + 2, "Remote points RMT-51..255", 12, m + 1, 40));
    c.push_back(Check(IDC_INFO_USB_FIRST + 3, "Remote points RES_FLT-41..255", 14, m + 1, 40));
    c.push_back(Check(IDC_INFO_USB_STATUS, "Binary input / output status", 16, m + 1, 40));
    c.push_back(Check(IDC_INFO_CSV_HEADERS, "Include headers in CSV files", 18, m + 1, 40));
    c.push_back(Group(IDC_INFO_OUTPUT_GROUP, "Binary outputs integration", 22, m, 50, 8));
    // Eight boxes 5 wide at a step of 6: the last starts at column 56 + 1 + 42 = 99 and ends
    // inside the group's 50 columns. A ninth would not fit. The input integration boxes further
    // down use the same spacing.
    for (int i = 0; i < 8; ++i)
        c.push_back(Edit(IDC_INFO_OUTPUT_INTEG_FIRST + i, 23, m + 1 + 6 * i, 5, ES_NUMBER));
    c.push_back(Combo(IDC_INFO_INTEG_MODE, 26, m + 1, 16));
    c.push_back(Button(IDC_INFO_OUTPUT_INTEG_SAVE, "Save", 26, m + 38, 10));
    c.push_back(Group(IDC_INFO_INPUT_GROUP, "Universal inputs integration", 31, m, 50, 8));
    for (int i = 0; i < 8; ++i)
        c.push_back(Edit(IDC_INFO_INPUT_INTEG_FIRST + i, 32, m + 1 + 6 * i, 5, ES_NUMBER));
    c.push_back(Combo(IDC_INFO_TQSF_BLOCK, 35, m + 1, 16));
    c.push_back(Button(IDC_INFO_INPUT_INTEG_SAVE, "Save", 35, m + 38, 10));
    c.push_back(Check(IDC_INFO_INVERTED_INPUTS, "Inverted binary inputs logic", 40, m, 44));
    // Right: PLC stall debug, the factory test, the version check and the
    // gateway's USB memory.
    constexpr int r = 108;
    c.push_back(Group(IDC_INFO_STALL_GROUP, "PLC stop on RES_BIT = 1 (debug)", 1, r, 40, 6));
    c.push_back(Edit(IDC_INFO_STALL_RES_BIT, 2, r + 1, 6, ES_NUMBER));
    c.push_back(Button(IDC_INFO_STALL_WRITE, "Wr.", 2, r + 8, 5));
    c.push_back(Button(IDC_INFO_STALL_CLEAR, "0", 2, r + 14, 4));
    c.push_back(Button(IDC_INFO_STALL_SET, "1", 2, r + 19, 4));
    c.push_back(Button(IDC_INFO_STALL_HELP, "?", 2, r + 24, 4));
    c.push_back(Check(IDC_INFO_AUTO_START, "Auto start on debug clear", 4, r + 1, 30));
    c.push_back(Group(IDC_INFO_FACTORY_GROUP, "Factory test", 8, r, 40, 14));
    c.push_back(Combo(IDC_INFO_FACTORY_STEP, 9, r + 1, 22));
    c.push_back(Button(IDC_INFO_FACTORY_TEST, "Factory test", 9, r + 24, 15));
    c.push_back(Check(IDC_INFO_AUTOMATED, "Automated test mode", 11, r + 1, 22));
    c.push_back(Button(IDC_INFO_CLEAR_FT, "Clear FT", 11, r + 24, 15, WS_DISABLED));
    c.push_back(Edit(IDC_INFO_SERIAL, 13, r + 1, 22));
    c.push_back(Button(IDC_INFO_SERIAL_WRITE, "Write", 13, r + 24, 15, WS_DISABLED));
    c.push_back(Check(IDC_INFO_SERIAL_AUTO, "Serial # auto increment", 15, r + 1, 22));
    c.push_back(Check(IDC_INFO_TEST_REPORT, "Test report", 17, r + 1, 22));
    c.push_back(Button(IDC_INFO_UPDATE_CHECK, "Check for updates on line", 23, r, 30));
    // Written out field by field as id, kind, text, style, row, column, width and height. The text
    // is link markup, so only the words between the tags are displayed.
    c.push_back({IDC_INFO_DOWNLOAD_LINK, ControlKind::Link,
                 "<a href=\"https://www.helvane.com/downloads\">Download updates...</a>", 0, 25, r, 30, 2});
    // This button and the file name box below both carry TS_HIDDEN, so code that reveals one has
    // to reveal the other as well.
    c.push_back(Button(IDC_INFO_USB_DELETE, "Del GTW7 USB file", 28, r, 20, TS_HIDDEN));
    c.push_back(Edit(IDC_INFO_USB_FILE, 30, r, 20, ES_AUTOHSCROLL | TS_HIDDEN));
    c.push_back(Button(IDCANCEL, "Exit", 43, r + 28, 12));
    return {IDD_INFO_TQ8_EXPANDED, "Expanded device information", std::move(c)};
}


DialogTemplate EepromTemplate() {
    // Shares its index with kInstalled and with the bank radio ids, so an entry has to be added or
    // moved in both tables at once, and kBank8kRow has to follow the 8K entry.
    static const char* const kBanks[7] = {"32K base EEPROM memory",  "64K ID_x11 expansion 1A",
                                          "64K ID_x22 expansion 1B", "64K ID_x33 expansion 2A",
                                          "64K ID_x44 expansion 2B", "8K ID_xA4 expansion 8K",
                                          "64K base EEPROM memory"};
    constexpr int kBank8kRow = 5; // the 8 KB NVRAM: its box is "NV-8K"
    // Listed by name because each bank's mark has its own constant, and the 8K bank uses the NV-8K
    // box in place of an "Installed" one.
    static const int kInstalled[7] = {IDC_EE_INSTALLED_BASE, IDC_EE_INSTALLED_1A, IDC_EE_INSTALLED_1B,
                                      IDC_EE_INSTALLED_2A,   IDC_EE_INSTALLED_2B, IDC_EE_NV_8K,
                                      IDC_EE_INSTALLED_BASE_64K};
    Controls c;
    // The page: four rows of two half-rows.
    c.push_back(Panel(IDC_EE_DESCRIPTION, 1, 1, 50, 6));
    // Each row has one address and two halves, so the half-row ids advance by two: row 2 uses
    // offsets 4 and 5, at grid row 12.
    for (int row = 0; row < 4; ++row) {
        c.push_back(Static(IDC_EE_ROW_ADDRESS_FIRST + row, "0000", 8 + 2 * row, 1, 6));
        c.push_back(Static(IDC_EE_HALF_ROW_FIRST + 2 * row, "", 8 + 2 * row, 8, 22));
        c.push_back(Static(IDC_EE_HALF_ROW_FIRST + 2 * row + 1, "", 8 + 2 * row, 31, 22));
    }
    // The ids give the step in decimal units and the captions in hex: 0x1000 is 4096, 0x0400 is
    // 1024 and 0x0040 is 64. The buttons run from the largest step back to the largest step
    // forward.
    c.push_back(Button(IDC_EE_BACK_4K, "< 0x1000", 17, 1, 10));
    c.push_back(Button(IDC_EE_BACK_1K, "< 0x0400", 17, 12, 10));
    c.push_back(Button(IDC_EE_BACK_64, "< 0x0040", 17, 23, 10));
    c.push_back(Button(IDC_EE_FORWARD_64, "0x0040 >", 17, 34, 10));
    c.push_back(Button(IDC_EE_FORWARD_1K, "0x0400 >", 17, 45, 10));
    c.push_back(Button(IDC_EE_FORWARD_4K, "0x1000 >", 17, 56, 10));
    // Direct jumps spaced 0x4000, or 16K, apart, which are the quarter points of a 64K address
    // range.
    c.push_back(Button(IDC_EE_PAGE_0000, "0x0000", 19, 1, 10));
    c.push_back(Button(IDC_EE_PAGE_4000, "0x4000", 19, 12, 10));
    c.push_back(Button(IDC_EE_PAGE_8000, "0x8000", 19, 23, 10));
    c.push_back(Button(IDC_EE_PAGE_C000, "0xC000", 19, 34, 10));
    // Byte access.
    c.push_back(Static(IDC_EE_ADDRESS_LABEL, "Decimal address", 22, 1, 16));
    c.push_back(Button(IDC_EE_ADDRESS_DOWN, "<<", 22, 18, 5));
    c.push_back(Edit(IDC_EE_ADDRESS, 22, 24, 10, ES_NUMBER));
    c.push_back(Button(IDC_EE_ADDRESS_UP, ">>", 22, 35, 5));
    c.push_back(Static(IDC_EE_DATA_LABEL, "Decimal data", 24, 1, 16));
    c.push_back(Edit(IDC_EE_DATA, 24, 24, 10, ES_NUMBER));
    c.push_back(Button(IDC_EE_READ, "Read", 26, 1, 10));
    c.push_back(Button(IDC_EE_WRITE, "Write", 26, 12, 10));
    c.push_back(Button(IDC_EE_VIEW_SEGMENT, "View segment", 26, 23, 14));
    c.push_back(Static(IDC_EE_STATUS, "", 28, 1, 40));
    // Banks and their markings.
    for (int bank = 0; bank < 7; ++bank) {
        // The marks are added between the radios, so giving one of them WS_GROUP would split the
        // banks into separate groups and allow two banks to be selected at once.
        c.push_back(Radio(IDC_EE_BANK_FIRST + bank, kBanks[bank], 1 + 2 * bank, 68, 28, bank == 0));
        c.push_back(Check(kInstalled[bank], bank == kBank8kRow ? "NV-8K" : "Installed", 1 + 2 * bank, 97, 12));
    }
    // Row 9 is the row of bank index 4 (1 + 2 * 4), so this box stands to the right of that bank's
    // "Installed" mark.
    c.push_back(Check(IDC_EE_NV_32K, "NV-32K", 9, 110, 10));
    c.push_back(Button(IDC_EE_UPDATE, "Update", 15, 68, 12));
    c.push_back(Static(IDC_EE_INSTALLED_ID, "", 15, 81, 30));
    c.push_back(Static(IDC_EE_XEE_LABEL, "readWriteXEE( )", 17, 68, 16));
    c.push_back(Static(IDC_EE_XEE_VALUE, "", 17, 85, 10));
    // The gateway's bus enables.
    static const char* const kBuses[4] = {"SPI bus", "I2C lcd", "I2C ctX", "I2C ioX"};
    for (int bus = 0; bus < 4; ++bus) {
        // Two ids per bus, the even offset for Disable and the odd one for Enable: bus 2 uses
        // offsets 4 and 5. The captions sit 100 above, clear of the radio ids.
        const int first = IDC_EE_SPI_FIRST + 2 * bus;
        c.push_back(Static(first + 100, kBuses[bus], 20 + 2 * bus, 68, 10));
        // Every Disable radio opens a new group, so a choice for one bus leaves the other three
        // alone.
        c.push_back(Radio(first, "Disable", 20 + 2 * bus, 79, 10, true));
        c.push_back(Radio(first + 1, "Enable", 20 + 2 * bus, 90, 10));
    }
    c.push_back(Gateway3(28, 68));
    c.push_back(Button(IDC_EE_TEST, "Test -- EEPROM", 30, 1, 16));
    c.push_back(Button(IDCANCEL, "Exit", 30, 97, 12));
    return {IDD_EEPROM, "EEPROM memory programmer", std::move(c)};
}


// The configuration and value radios form one group and have to stay adjacent in this order. The
// number box accepts any digits: 255 in its caption is the widest limit in ObjectTypeItems, and
// several types stop earlier, such as timers at 16.
DialogTemplate TqDbApiTemplate() {
    Controls c;
    c.push_back(Static(IDC_API_TYPE_LABEL, "Object type", 1, 1, 56));
    c.push_back(Combo(IDC_API_TYPE, 3, 1, 56));
    c.push_back(Static(IDC_API_NUMBER_LABEL, "Object number (1..255)", 5, 1, 40));
    c.push_back(Button(IDC_API_PREVIOUS, "<<", 7, 1, 5));
    c.push_back(Edit(IDC_API_NUMBER, 7, 7, 8, ES_NUMBER));
    c.push_back(Button(IDC_API_NEXT, ">>", 7, 16, 5));
    c.push_back(Radio(IDC_API_CONFIGURATION, "Configuration", 7, 24, 16, true));
    c.push_back(Radio(IDC_API_VALUE, "Value", 7, 41, 10));
    // As the default push button, Read also answers the Enter key, so a number can be typed and
    // read without the mouse.
    c.push_back(Button(IDC_API_READ, "Read", 7, 52, 10, BS_DEFPUSHBUTTON));
    c.push_back(Static(IDC_API_CONTROLLER, "", 9, 1, 60));
    c.push_back(MultiLine(IDC_API_RESULT, 11, 1, 80, 30));
    c.push_back(Check(IDC_API_ALL_TYPES, "Include all types", 42, 1, 20));
    c.push_back(Check(IDC_API_MANUAL_RANGE, "Manual range", 42, 22, 16));
    // Both limits start disabled, matching a "Manual range" box that starts unchecked.
    c.push_back(Edit(IDC_API_RANGE_FROM, 42, 39, 7, ES_NUMBER | WS_DISABLED));
    c.push_back(Edit(IDC_API_RANGE_TO, 42, 47, 7, ES_NUMBER | WS_DISABLED));
    c.push_back(Button(IDC_API_REPORT, "Generate report", 44, 1, 20));
    c.push_back(Progress(IDC_API_PROGRESS, 44, 22, 40));
    c.push_back(Button(IDC_API_SCOPE_NOTE, "GTW7 scope (?)", 46, 1, 20));
    c.push_back(Button(IDCANCEL, "Cancel", 46, 69, 12));
    return {IDD_TQ_DB_API, "TQ database API viewer", std::move(c)};
}

DialogTemplate TqDdxTemplate() {
    Controls c;
    c.push_back(Static(IDC_DDX_BLOCKS_LABEL, "Number of blocks", 1, 1, 18));
    c.push_back(Combo(IDC_DDX_BLOCKS, 1, 20, 6));
    c.push_back(Button(IDC_DDX_TEST, "Test", 1, 30, 10));
    c.push_back(Button(IDC_DDX_ON_LINE, "On line", 1, 41, 10, WS_DISABLED));
    c.push_back(Static(IDC_DDX_CONTROLLER, "", 1, 54, 26));
    // The headings repeat the columns 10, 56 and 66 used for the region, start and quantity
    // controls in the loop below, so a change of layout has to touch both places.
    c.push_back(Static(IDC_DDX_HEAD_FIRST, "Region", 3, 10, 44));
    c.push_back(Static(IDC_DDX_HEAD_FIRST + 1, "Start", 3, 56, 8));
    c.push_back(Static(IDC_DDX_HEAD_FIRST + 2, "Quantity", 3, 66, 10));
    // Four blocks, with ids counted from 0 and captions from 1: b = 3 is "Block 4" at row 11.
    // Region, start and quantity of a block share the offset b.
    for (int b = 0; b < 4; ++b) {
        const int row = 5 + 2 * b;
        c.push_back(Static(IDC_DDX_BLOCK_LABEL_FIRST + b, "Block " + std::to_string(b + 1), row, 1, 8));
        c.push_back(Combo(IDC_DDX_REGION_FIRST + b, row, 10, 44));
        c.push_back(Edit(IDC_DDX_START_FIRST + b, row, 56, 8, ES_NUMBER));
        c.push_back(Edit(IDC_DDX_QUANTITY_FIRST + b, row, 66, 6, ES_NUMBER));
    }
    c.push_back(Check(IDC_DDX_LOG, "Log read data to file", 14, 1, 26));
    c.push_back(Check(IDC_DDX_SHOW_ENCODING, "Show encoding of TX and RX buffer", 14, 28, 36));
    c.push_back(Check(IDC_DDX_FLOAT24, "Use reduced resolution 24 bit floats", 16, 1, 36));
    c.push_back(Check(IDC_DDX_ONE_SECOND, "1 sec capture", 16, 38, 16));
    c.push_back(Gateway3(16, 56));
    c.push_back(Button(IDC_DDX_SAVE, "Save to disk", 18, 1, 18));
    c.push_back(Button(IDC_DDX_RESTORE, "Restore from disk", 18, 20, 18));
    c.push_back(Button(IDC_DDX_OPEN_LOG, "Open log file", 20, 1, 18));
    c.push_back(Button(IDC_DDX_OPEN_CSV, "Open CSV file", 20, 20, 18));
    c.push_back(Button(IDC_DDX_CLEAR_LOG, "Clear log", 20, 39, 18));
    c.push_back(Button(IDC_DDX_CLEAR_CSV, "Clear CSV", 20, 58, 18));
    c.push_back(MultiLine(IDC_DDX_ENCODING, 23, 1, 80, 8));
    c.push_back(MultiLine(IDC_DDX_DECODING, 32, 1, 80, 14));
    c.push_back(Button(IDCANCEL, "Cancel", 47, 68, 12));
    return {IDD_TQ_DDX, "TQ database Dynamic Data eXchange Query", std::move(c)};
}

// Each of the four groups holds one tall text control instead of a control per channel. Groups are
// 15 wide at a step of 16, so the last covers columns 49 to 63.
DialogTemplate RzHardwareViewerTemplate() {
    static const char* const kGroups[4] = {"Entradas analógicas", "Entradas binarias", "Salidas binarias",
                                           "Salidas analógicas"};
    static const char* const kColumns[4] = {"AI", "BI", "BO", "AO"};
    Controls c;
    for (int g = 0; g < 4; ++g) {
        const int col = 1 + 16 * g;
        c.push_back(Group(IDC_RZHW_GROUP_FIRST + g, W(kGroups[g]), 1, col, 15, 52));
        // Starting at row 3 with a height of 49, the text ends at row 51, just within the group
        // frame that starts at row 1 and is 52 high.
        c.push_back(Static(IDC_RZHW_COLUMN_FIRST + g, kColumns[g], 3, col + 2, 6, 49));
    }
    c.push_back(Button(IDCANCEL, "Salir", 54, 52, 12));
    return {IDD_RZ_HARDWARE_VIEWER, "RZ Hardware viewer", std::move(c)};
}

DialogTemplate RzSettingsTemplate() {
    Controls c;
    c.push_back(Static(IDC_RZ_OUTPUTS_LABEL, "Soft PWM analog outputs", 1, 1, 36));
    c.push_back(Combo(IDC_RZ_OUTPUTS, 3, 1, 36));
    c.push_back(Check(IDC_RZ_INVERT, "Invert PWM output polarity", 6, 1, 36));
    c.push_back(Button(IDOK, "Ok", 9, 1, 12, BS_DEFPUSHBUTTON));
    c.push_back(Button(IDCANCEL, "Cancel", 9, 25, 12));
    return {IDD_RZ_SETTINGS, "RZ settings", std::move(c)};
}

DialogTemplate BrenziaTemplate() {
    Controls c;
    // The index selects the meter, and only the first eight follow a formula: m = 7 gives "Dir 38,
    // Local 8". Indexes 8 and 9 are the substations at addresses 21 and 23, so an address cannot
    // be computed as 31 + m for the whole list.
    for (int m = 0; m < 10; ++m) {
        const std::string text = m < 8   ? Format("Dir %d, Local %d", 31 + m, m + 1)
                                 : m == 8 ? W("Dir 21, Subestaciòn 1 (440)")
                                          : W("Dir 23, Subestaciòn 2 (220)");
        c.push_back(Radio(IDC_BRZ_METER_FIRST + m, text, 1 + 2 * m, 1, 36, m == 0));
    }
    c.push_back(Static(IDC_BRZ_PATH_LABEL, "Ruta a Excel", 22, 1, 14));
    c.push_back(Edit(IDC_BRZ_PATH, 22, 16, 50));
    c.push_back(Static(IDC_BRZ_STATUS, "Exportar datos", 25, 1, 40));
    c.push_back(Progress(IDC_BRZ_PROGRESS, 27, 1, 65));
    c.push_back(Button(IDC_BRZ_EXPORT, "Exportar", 29, 1, 14));
    c.push_back(Button(IDCANCEL, "Salir", 29, 52, 14));
    return {IDD_BRENZIA, "Exportar datos de Brenzia", std::move(c)};
}

} // namespace

// Entries are in step order, so the index is the step minus one within section 5. The leading
// spaces from 5.6 on are part of the strings and count in a comparison by text. The list is built
// once, and the returned reference stays valid until the program ends.
const std::vector<std::string>& FactoryStepItems() {
    static const std::vector<std::string> items = {
        "5.1 USB (Start)",      "5.2 core voltage",   "5.3 real time clock",
        "5.4 binary inputs",    "5.5 binary outputs", " 5.6 analog outputs",
        " 5.7 analog inputs",   " 5.8 IP network",    " 5.9 comm ports"};
    return items;
}

// Entries have fixed positions, 0 to 11. DdxRegionItems copies this list and replaces entries 9
// and 11 by number, so inserting or removing a type here would make it overwrite the wrong ones.
// New types also shift the regions it appends.
const std::vector<std::string>& ObjectTypeItems() {
    static const std::vector<std::string> items = {
        "NULL",
        "EA/AI/EA_____EntAnl/AnlgInp/EntAnl. (1..40)  <--[a]",
        "EB/BI/EB_____EntBin/BinInp/EntBin.   (1..40)  <--[d]",
        "SA/AO/SA____SalAnl/AnlOut/SorAnl.   (1..10)      [a]-->",
        "SB/BO/SB____SalBin/Bin/Out/SorBin. (1..60)      [d]-->",
        "ADF_________EE-Float 32 bit  (1..100)",
        "ADI_________ EE-Word 16 bit (1..100)",
        "ADB_________EE-Byte 8 bit    (1..100)",
        "RES-BIT_____RAM-Result. bit (1..255)",
        "RES-FLT_____RAM-Result. float (1..255)",
        "TIMER______Timer (1..16)",
        "RMT________PunRem/RemPnt/PoiElo. (1..255)"};
    return items;
}

const std::vector<std::string>& DdxRegionItems() {
    static const std::vector<std::string> items = [] {
        // A copy, so the narrower ranges set below do not reach the list that ObjectTypeItems
        // shares with its other callers.
        std::vector<std::string> regions = ObjectTypeItems();
        // Same types as in the base list with smaller limits: floats stop at 40 and remote points
        // at 50, where the base list gives 255 for both.
        regions[9] = "RES-FLT_____RAM-Result. float (1..40)";
        regions[11] = "RMT________PunRem/RemPnt/PoiElo. (1..50)";
        // The base list has twelve entries, so this one becomes region 12 and the three
        // placeholders after it 13 to 15, for sixteen in all.
        regions.push_back("K_BYTE+1___Val. K = (0..254) + 1");
        // Regions 13 to 15 have no data; a settings file may still name them.
        for (const char* unnamed : {"???x", "???y", "???z"})
            regions.push_back(unnamed);
        return regions;
    }();
    return items;
}

// The index is the number of outputs added to the first four. Index 3 adds AO_5 to AO_7 on UIO-17
// to UIO-19: the last output is 4 + index and the last input point 16 + index. Keep the order, or
// a selected index will stand for another output count.
const std::vector<std::string>& RzOutputItems() {
    static const std::vector<std::string> items = {
        "AO_1..4",
        "AO_1..4 + AO_5 (UIO-17)",
        "AO_1..4 + AO_5..6 (UIO-17..18)",
        "AO_1..4 + AO_5..7 (UIO-17..19)",
        "AO_1..4 + AO_5..8 (UIO-17..20)",
        "AO_1..4 + AO_5..9 (UIO-17..21)",
        "AO_1..4 + AO_5..10 (UIO-17..22)"};
    return items;
}

// The builders are local to this source file, so this call is their only way out: a new template
// has to be listed here to become available. All of them are built anew on each call.
void RegisterViews3Templates() {
    RegisterDialogTemplates({
        HumedadTempShxTemplate(),
        RemoteExpConfigTemplate(),
        AuxCTemplate(),
        AjustesAuxCTemplate(),
        TestAuxFTemplate(),
        InfoTq8ExpandedTemplate(),
        EepromTemplate(),
        TqDbApiTemplate(),
        TqDdxTemplate(),
        RzHardwareViewerTemplate(),
        RzSettingsTemplate(),
        BrenziaTemplate(),
    });
}
