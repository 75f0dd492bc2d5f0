/*
 * Describes the application shell's seven dialogs as plain data, which RegisterShellTemplates
 * hands over together. Each builder in the unnamed namespace returns one DialogTemplate by value,
 * with every control given as id, kind, text, style, row, column, width and height. The order of
 * the controls counts as well as their places, because WS_GROUP splits the radio buttons into sets
 * by that order. The table of direct buttons stands outside the namespace, since the header
 * declares it for other code too, and the main window's last loop turns it into controls.
 */
#include "resources/celmora/ShellTemplates.h"

#include "platform/io/Encoding.h"
#include "platform/ui/DialogTemplate.h"

// The place in this table decides the place on the screen: MainWindow fills rows of five from it,
// so an entry put in the middle moves every later button. An id has to be unique only within the
// main window; 1388, for one, is also the Ok button of the directory dialog. The header's extern
// declaration gives this const array external linkage, so the include must stay above it.
const DirectButton kDirectButtons[] = {
    {1000, "E/S analógicas 1..40"},
    {1007, "E/S binarias 1..60"},
    {1289, "RES_BITS-1..255"},
    {1290, "RES_FLOATS-1..40"},
    {1027, "RAM Timers TMR-1..16"},
    {1022, "EEPROM bytes ADB-1..100"},
    {1023, "EEPROM words ADI-1..100"},
    {1024, "EEPROM floats  ADF-1..100"},
    {1324, "RES_BIT-1..255 modificar"},
    {1325, "RES_FLT-1..40 modificar"},
    {1434, "Calibrar entradas analógicas"},
    {1568, "TQ8"},
    {1569, "TQ8 #100"},
    {1570, "TQ8 #101"},
    {1572, "TQ8 #102"},
    {1573, "TQ8 #103"},
    {1279, "Operar circ. 1..40 grupos 1..20"},
    {1385, "Prioridad BO-1..60"},
    {1415, "Log de eventos"},
    {1156, "Reset controlador"},
    {1577, "Alarmas TQ8 y LCD"},
    {1698, "Exportar datos de Brenzia "},
    {1183, "Bloques lógicos LOGIC-1..400"},
    {1354, "Graficas GRAPH-1..16"},
    {1400, "Etiq. nombres LABEL-1..200"},
    {1381, "Días festivos 1..25"},
    {1243, "Horarios iluminación SCH-1..200"},
    {1244, "Horarios grls. SCH-201..400"},
    {1275, "Servidor páginas web"},
    {1326, "Inalámbricos 1..10"},
    {1403, "Horario de verano"},
    {1388, "Etiquetas LCD puntos remotos"},
    {1387, "Inicializar RAM @ PowerOn"},
    {1386, "Valores de fábrica EEPROM "},
    {1425, "Parámetros de sistema"},
    {IDC_SAVE_RESTORE, "Salvar configuración TQ8 -> PC"},
    {IDC_REMOTE_POINTS, "Puntos remotos REMOTE-1..50"},
    // The expansion modules behind AUX-B and the memory programmer.
    {1140, "Humedad y temp. sHX 17..24"},
    {1141, "Expansiones remotas AUX-B"},
    {1142, "AUX-C voltaje y amperaje"},
    {1143, "AUX-F leds y switches"},
    {1144, "Programador memoria EEPROM"},
};
// Taken from the array, so a new entry is laid out without another change. The present 42 entries
// make nine rows, the last at row 53. Fifty would fit; a 51st would start at row 57 and run past
// the window's height of 58.
const int kDirectButtonCount = static_cast<int>(sizeof kDirectButtons / sizeof kDirectButtons[0]);

namespace {

using K = ControlKind;

// Wraps the text in the anchor markup that a link control parses. Both strings go in as they are,
// so a double quote in the address would end the attribute early. Neither pointer may be null, as
// both are appended to a std::string.
std::string Link(const char* address, const char* text) {
    return std::string("<a href=\"") + address + "\">" + text + "</a>";
}

// The reference c is bound to t.controls, so each push_back fills the template that is returned.
// Each frame is added before the controls it surrounds. A radio set runs from one control with
// WS_GROUP to the next one that has it, so a control inserted between radio buttons can join or
// split a set.
DialogTemplate MainWindow() {
    DialogTemplate t{IDD_CELMORA_DIALOG, "Celmora", {}, 150, 58};
    auto& c = t.controls;
    c.push_back({IDC_LANGUAGE, K::ComboBox, "", CBS_DROPDOWNLIST | WS_TABSTOP, 0, 1, 16, 2});
    c.push_back({IDC_LANGUAGE_NAME, K::Static, "English", 0, 0, 18, 14, 2});
    c.push_back({IDC_DOWNLOAD_LINK, K::Link, Link(kDownloadAddress, "Download updates..."), 0, 0, 96, 26, 2});
    c.push_back({IDC_WEB_LINK, K::Link, Link(kWebSiteAddress, "helvane.example"), 0, 0, 124, 24, 2});

    // The link to the device.
    c.push_back({IDC_GROUP_ADDRESS, K::GroupBox, "Address for communications", 0, 2, 0, 46, 20});
    c.push_back({IDC_COMM_ADDRESS, K::Edit, "1", ES_AUTOHSCROLL, 3, 2, 8, 2});
    c.push_back({IDC_USB, K::CheckBox, "USB", 0, 3, 12, 8, 2});
    c.push_back({IDC_WINXP, K::CheckBox, "WinXP", 0, 3, 21, 9, 2});
    c.push_back({IDC_K_WINXP, K::Edit, "", ES_AUTOHSCROLL, 3, 31, 12, 2});
    // Two columns of five: i = 6 gives row 5 + 2 * 1 = 7, column 17 and the caption COM7. The id
    // must come from PortButtonId, because COM10 (1029) does not follow COM9 (1021). Only the
    // first button carries WS_GROUP, which makes all ten one set.
    for (int i = 0; i < 10; ++i)
        c.push_back({PortButtonId(i), K::RadioButton, "COM" + std::to_string(i + 1), i == 0 ? WS_GROUP : 0u,
                     5 + 2 * (i % 5), i < 5 ? 2 : 17, 14, 2});
    // This WS_GROUP ends the set of port buttons, so the arrow keys do not run on from COM10 into
    // the check boxes.
    c.push_back({IDC_AUTOSEARCH, K::CheckBox, "Autosearch COMM", WS_GROUP, 5, 32, 13, 2});
    c.push_back({IDC_COMM_LOCK, K::CheckBox, "Lock COMM #", 0, 7, 32, 13, 2});
    c.push_back({IDC_EMULATOR, K::CheckBox, "Emulator", 0, 9, 32, 13, 2});
    c.push_back({IDC_GTW7, K::CheckBox, "GTW7", WS_DISABLED, 11, 32, 13, 2});
    c.push_back({IDC_USE_IP, K::CheckBox, "Use IP       ( URL or IP add)", 0, 15, 2, 34, 2});
    c.push_back({IDC_IP_TEXT, K::Edit, "", ES_AUTOHSCROLL, 17, 2, 34, 2});
    c.push_back({IDC_IP_BUTTON, K::Button, "IP", 0, 17, 37, 7, 2});
    // Starts the second radio set, three buttons long; the WS_GROUP on the device frame below ends
    // it.
    c.push_back({IDC_SPI_TQ, K::RadioButton, "SPI_TQ", WS_GROUP, 19, 2, 12, 2});
    c.push_back({IDC_GTW7_COM1, K::RadioButton, "GTW7/COM1", 0, 19, 15, 14, 2});
    c.push_back({IDC_GTW7_COM2, K::RadioButton, "GTW7/COM2", 0, 19, 30, 14, 2});

    // The device's state.
    c.push_back({IDC_GROUP_DEVICE, K::GroupBox, "Device state", WS_GROUP, 2, 47, 60, 20});
    c.push_back({IDC_STATUS_PICTURE, K::Picture, "", 0, 3, 48, 58, 13});
    c.push_back({IDC_STATUS_TEXT, K::Static, "", 0, 16, 48, 58, 5});

    // The project.
    c.push_back({IDC_GROUP_PROJECT, K::GroupBox, "Active project", 0, 2, 108, 42, 20});
    c.push_back({IDC_PROJECT_TEXT, K::Edit, "", ES_AUTOHSCROLL, 3, 109, 40, 2});
    c.push_back({IDC_PROJECT_FOLDER, K::Static, "", 0, 5, 109, 40, 4});
    c.push_back({IDC_CHANGE_PROJECT, K::Button, "Cambiar", 0, 9, 109, 12, 2});
    c.push_back({IDC_PROJECT_LIST, K::Button, "Lista", 0, 9, 122, 12, 2});
    c.push_back({IDC_AUTO_DETECT, K::CheckBox, "Auto detect", 0, 11, 109, 24, 2});
    c.push_back({IDC_NO_AUTO_UPDATE, K::CheckBox, "No auto update", 0, 13, 109, 34, 2});
    c.push_back({IDC_CONNECT, K::Button, "COMM START", 0, 16, 109, 18, 2});
    c.push_back({IDC_STATS, K::Button, "Stats.", 0, 16, 128, 10, 2});
    c.push_back({IDC_IP_DIAG, K::Button, "IP diag.", WS_DISABLED, 16, 139, 10, 2});
    c.push_back({IDC_ICON_SERIAL, K::Picture, "", 0, 19, 109, 5, 2});
    // Hidden at creation, like the emulator icon after it, so the window opens with the serial
    // icon alone. Each of the three has its own column, so showing one never covers another.
    c.push_back({IDC_ICON_IP, K::Picture, "", TS_HIDDEN, 19, 115, 5, 2});
    c.push_back({IDC_ICON_EMULATOR, K::Picture, "", TS_HIDDEN, 19, 121, 5, 2});

    // The menu buttons, painted with their pictures.
    const int top[] = {IDC_MENU_OPERATE,   IDC_MENU_VIEW,   IDC_MENU_LABELS,
                       IDC_MENU_SCHEDULES, IDC_MENU_TRENDS, IDC_MENU_WEB};
    // Steps of 15 for buttons 14 wide leave a gap of one unit; the sixth starts at column 76 and
    // ends at 90.
    for (int i = 0; i < 6; ++i)
        c.push_back({top[i], K::Button, "", 0, 22, 1 + 15 * i, 14, 7});
    const int bottom[] = {IDC_MENU_PLC, IDC_MENU_SETUP, IDC_MENU_CONFIG, IDC_MENU_PASSWORDS};
    // The same steps as in the row above, but only four buttons, ending at column 60. That leaves
    // room for the two wide ones, at columns 61 and 88.
    for (int i = 0; i < 4; ++i)
        c.push_back({bottom[i], K::Button, "", 0, 29, 1 + 15 * i, 14, 7});
    c.push_back({IDC_QJ, K::Button, "qJ", 0, 29, 61, 26, 7});
    // Windows also sends IDCANCEL when Esc is pressed in a dialog, so the key and this button
    // arrive as the same command.
    c.push_back({IDCANCEL, K::Button, "Exit", 0, 29, 88, 26, 7});

    // State buttons.
    c.push_back({IDC_ALARMS, K::Button, "Alarms present, press here to view", TS_HIDDEN, 22, 116, 33, 3});
    c.push_back({IDC_SET_CLOCK, K::Button, "Ajustar reloj", 0, 26, 116, 16, 2});
    c.push_back({IDC_FIRMWARE_VERSION, K::Button, "V.fw", 0, 26, 133, 8, 2});
    c.push_back({IDC_RZ_HW, K::Button, "RZ HW", TS_HIDDEN, 26, 142, 7, 2});
    c.push_back({IDC_INFO, K::Button, "Info", 0, 29, 116, 10, 2});
    c.push_back({IDC_VERSIONES, K::Button, "Versiones", 0, 29, 127, 12, 2});
    c.push_back({IDC_V2, K::Button, "V2", 0, 29, 140, 9, 2});
    c.push_back({IDC_VERSIONS, K::Button, "TQ versions", 0, 31, 116, 16, 2});
    c.push_back({IDC_COMLOG_RESET, K::Button, "ComLogRst", 0, 31, 133, 16, 2});
    c.push_back({IDC_LOG_TRENDS, K::Button, "Log trends", 0, 33, 116, 33, 2});

    // The direct buttons of the data areas.
    for (int i = 0; i < kDirectButtonCount; ++i)
        c.push_back({kDirectButtons[i].id, K::Button, W(kDirectButtons[i].caption), 0, 37 + 2 * (i / 5),
                     1 + 30 * (i % 5), 29, 2});
    return t;
}

// Width and height are left out here, as in several dialogs below, so the defaults of
// DialogTemplate apply to them.
DialogTemplate About() {
    return {IDD_ABOUTBOX,
            "Acerca de..",
            {
                {IDC_ABOUT_ICON, K::Picture, "", 0, 1, 1, 5, 3},
                {IDC_ABOUT_NAME, K::Static, "Celmora, version 3.17.0 (5/Nov/2024)", 0, 1, 8, 36, 2},
                {IDOK, K::Button, "Aceptar", BS_DEFPUSHBUTTON, 5, 32, 12, 2},
            }};
}

// Sixteen rows of three controls under fixed column titles. The controls start blank, since the
// projects are known only at run time.
DialogTemplate ProjectList() {
    DialogTemplate t{IDD_PROJECT_LIST, "Recent opened project list", {}, 104, 47};
    auto& c = t.controls;
    c.push_back({IDC_PROJECT_QUESTION, K::Static, "", 0, 0, 1, 102, 10});
    c.push_back({IDC_TITLE_LAST_USED, K::Static, "Last used", 0, 10, 1, 9, 2});
    c.push_back({IDC_TITLE_DEVICE, K::Static, "Device name", 0, 10, 11, 22, 2});
    c.push_back({IDC_TITLE_FOLDER, K::Static, "Project directory", 0, 10, 34, 68, 2});
    // Row 1 lands at 12 and row 16 at 42, just above the buttons at 45. A 17th row would not only
    // overlap them: its folder id, 1861 + 3 * 17 = 1912, is already IDC_CLEAR_LIST.
    for (int row = 1; row <= 16; ++row) {
        const int r = 10 + 2 * row;
        // The three ids of a row are neighbours, 1865, 1866 and 1867 for row 2. Row 1 is the
        // exception: its pick id is 1861, because the formula would give 1862, which belongs to
        // the button that selects an existing project.
        c.push_back({RecentPickId(row), K::Button, " ", 0, r, 1, 9, 2});
        c.push_back({RecentNameId(row), K::Static, "", 0, r, 11, 22, 2});
        c.push_back({RecentFolderId(row), K::Static, "", 0, r, 34, 68, 2});
    }
    c.push_back({IDC_SELECT_EXISTING, K::Button, "Select existing project", 0, 45, 1, 26, 2});
    c.push_back({IDC_CLEAR_LIST, K::Button, "Clear project list", 0, 45, 29, 22, 2});
    c.push_back({IDCANCEL, K::Button, "Exit", 0, 45, 90, 12, 2});
    return t;
}

// The default button has its own id instead of IDOK, so Enter arrives as IDC_DIRECTORIES_OK. That
// id and those of the two labels also occur in the main window, so a control must be looked up in
// the right dialog.
DialogTemplate Directorios() {
    return {IDD_DIRECTORIOS,
            "Directory setup",
            {
                {IDC_EXCEL_LABEL, K::Static, "Path to locate Excel", 0, 0, 1, 60, 2},
                {IDC_EXCEL_PATH, K::Edit, "", ES_AUTOHSCROLL, 2, 1, 72, 2},
                {IDC_BROWSER_LABEL, K::Static, "Path to locate web browser", 0, 4, 1, 60, 2},
                {IDC_BROWSER_PATH, K::Edit, "", ES_AUTOHSCROLL, 6, 1, 72, 2},
                {IDC_INTERNET_EXPLORER, K::Button, "Internet Explorer", 0, 9, 1, 17, 2},
                {IDC_FIREFOX, K::Button, "Mozzilla Firefox", 0, 9, 19, 17, 2},
                {IDC_CHROME, K::Button, "Google Chrome", 0, 9, 37, 17, 2},
                {IDC_SAFARI, K::Button, "Apple Safari", 0, 9, 55, 18, 2},
                {IDC_DIRECTORIES_OK, K::Button, "Ok", BS_DEFPUSHBUTTON, 12, 47, 12, 2},
                {IDCANCEL, K::Button, "Exit", 0, 12, 61, 12, 2},
            }};
}

DialogTemplate PathVerify() {
    return {IDD_PATH_VERIFY,
            "Path Verify",
            {
                {IDOK, K::Button, "OK", BS_DEFPUSHBUTTON, 2, 10, 10, 2},
            }};
}

// Gives its size explicitly, 55 by 10: the second icon ends at column 54 and the button at row 9.
// The question marks are a placeholder for the text set at run time.
DialogTemplate VersionId() {
    return {IDD_VERSION_ID,
            "Firmware revison verify",
            {
                {IDC_VERSION_ICON1, K::Picture, "", 0, 1, 1, 5, 3},
                {IDC_VERSION_TEXT, K::Static, "???", 0, 1, 8, 40, 5},
                {IDC_VERSION_ICON2, K::Picture, "", 0, 1, 49, 5, 3},
                {IDOK, K::Button, "Ok", BS_DEFPUSHBUTTON, 7, 22, 10, 2},
            },
            55,
            10};
}

// The three revisions form one radio set, ended by the WS_GROUP on the stored value's text. OK is
// created disabled, so the dialog's code has to enable it before a choice can be confirmed.
DialogTemplate HwRevision() {
    return {IDD_HW_REVISION,
            W("Revisión de HW"),
            {
                {IDC_HW_REV0, K::RadioButton, "HW revision 0, no DOWNLOAD button", WS_GROUP, 1, 1, 40, 2},
                {IDC_HW_REV1, K::RadioButton, "HW revision 1, with DOWNLOAD button", 0, 3, 1, 40, 2},
                {IDC_HW_REV2, K::RadioButton, "HW revision 2, Helvane", 0, 5, 1, 40, 2},
                {IDC_HW_STORED, K::Static, "HW=0x??", WS_GROUP, 8, 1, 20, 2},
                {IDC_HW_PICTURE1, K::Picture, "", 0, 1, 43, 12, 5},
                {IDC_HW_PICTURE2, K::Picture, "", 0, 7, 43, 12, 5},
                {IDOK, K::Button, "OK", WS_DISABLED | BS_DEFPUSHBUTTON, 11, 20, 10, 2},
                {IDCANCEL, K::Button, "Cancel", 0, 11, 32, 10, 2},
            }};
}

} // namespace

// Builds all seven templates anew at each call and keeps nothing here. A new dialog of the shell
// needs its builder added to this list, or its id is never registered.
void RegisterShellTemplates() {
    RegisterDialogTemplates(
        {MainWindow(), About(), ProjectList(), Directorios(), PathVerify(), VersionId(), HwRevision()});
}
