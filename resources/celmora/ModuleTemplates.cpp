/*
 * Builds the dialogs for remote modules, sensors and RZ hardware as lists of controls and
 * registers them together. Repeated items such as addresses, meters and readings are laid out by
 * loops that derive id, text and grid position from one index, so a changed bound or base touches
 * all three. Text with accents or a degree sign passes through W before it enters a template, and
 * new text of that kind should do the same. Question marks stand where a value is still unknown
 * when the dialog opens.
 */
#include "resources/celmora/ModuleTemplates.h"

#include "platform/io/Encoding.h"
#include "platform/io/TextFile.h"
#include "platform/ui/DialogTemplate.h"
#include "resources/celmora/TemplateControls.h"

namespace {

using namespace template_controls;

// One line per sensor, with the heading columns 12, 23 and 32 repeated by the readings so that
// they line up. The boxes are disabled and can only be changed by code.
DialogTemplate HumedadTempShxTemplate() {
    Controls c;
    c.push_back(Static(IDC_SHX_HEAD_FIRST, "Humedad", 1, 12, 10));
    c.push_back(Static(IDC_SHX_HEAD_FIRST + 1, W("°C"), 1, 23, 8));
    c.push_back(Static(IDC_SHX_HEAD_FIRST + 2, W("°F"), 1, 32, 8));
    for (int i = 0; i < 8; ++i) {
        // Sensor i has address 17 + i: i = 3 gives "Dir. 20" on row 9, with offset 3 in each of
        // the four id series.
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
    // The tests run upwards and the first match wins, so each one needs only its upper limit: 10
    // fails at 4, 8 and 9 and becomes "Aux-E". Whatever lies above 16 counts as "sHX", so the
    // order of the tests must not change.
    auto name = [](int address) {
        const char* kind = address <= 4    ? "Aux-C"
                           : address <= 8  ? "Aux-D"
                           : address == 9  ? "ZOR remoto"
                           : address <= 12 ? "Aux-E"
                           : address <= 16 ? "Aux-F"
                                           : "sHX";
        // The std::string in the middle is needed because kind is a plain char pointer and two of
        // those cannot be joined with +.
        return W(kind + std::string(" dirección ") + std::to_string(address));
    };
    Controls c;
    c.push_back(Group(IDC_EXP_GROUP, "Expansiones remotas conectadas a AUX-B", 1, 1, 76, 27));
    // Addresses count from 1 and ids from 0, hence the a - 1. The modulo starts a second column
    // after 12 entries: address 13 gets id offset 12, row 2 and column 40, and address 24 ends at
    // row 24.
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

// Shows the readings of one module at a time, with "1" as the module at the start, and gives each
// of the four modules a view button, a presence box and a settings button.
DialogTemplate AuxCTemplate() {
    static const char* const kLabels[12] = {"V1", "V2", "V3", "V1-2", "V2-3", "V3-1",
                                            "A", "B", "C", "D", "% Desb. V", "% Desb. A"};
    static const char* const kAlarms[8] = {"Voltaje alto",     "Voltaje bajo", "Amps A hi", "Amps B hi",
                                           "Amps C hi",        "Amps D hi",    "Desbalanceo Volts",
                                           "Desbalanceo Amps"};
    Controls c;
    c.push_back(Group(IDC_AUXC_GROUP_FIRST, "Volts F-neu.", 1, 1, 24, 8));
    c.push_back(Group(IDC_AUXC_GROUP_FIRST + 1, "Volts F-F", 1, 26, 24, 8));
    c.push_back(Group(IDC_AUXC_GROUP_FIRST + 2, "Amperes", 10, 1, 49, 6));
    // The index k selects label, ids and place. Voltages 0 to 5 fill two columns of three: k = 4,
    // "V2-3", is row 4, column 27. Currents 6 to 9 fill two by two: k = 9, "D", is row 11 + 2 * (3
    // / 2) = 13, column 27. The two unbalance figures share row 17, below the frames.
    for (int k = 0; k < 12; ++k) {
        int row = 0, col = 0;
        if (k < 6) {
            row = 2 + 2 * (k % 3);
            col = k < 3 ? 2 : 27;
        } else if (k < 10) {
            row = 11 + 2 * ((k - 6) / 2);
            col = (k - 6) % 2 == 0 ? 2 : 27;
        } else {
            row = 17;
            col = k == 10 ? 2 : 27;
        }
        c.push_back(Static(IDC_AUXC_LABEL_FIRST + k, kLabels[k], row, col, 10));
        c.push_back(Static(IDC_AUXC_READING_FIRST + k, "????", row, col + 11, 10));
    }
    c.push_back(Group(IDC_AUXC_GROUP_FIRST + 3, "Alarmas", 1, 52, 24, 18));
    // The loop index is both the position in kAlarms and the id offset, so reordering the texts
    // would put a name on another alarm's box.
    for (int bit = 0; bit < 8; ++bit)
        c.push_back(Check(IDC_AUXC_ALARM_FIRST + bit, kAlarms[bit], 2 + 2 * bit, 53, 22, WS_DISABLED));
    // Each module has its own block, 18 wide and 19 apart: m = 2 is labelled 3 and starts at
    // column 39. Texts count from 1 and ids from 0.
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
        // The ids are not in ascending order: 1164 and 1165 come before 1162 and 1163. Go through
        // this table to find a field, as 1154 + k would pick the wrong one from k = 8 on.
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
    // Setting k stands on row 3 + 2k, so the last one, k = 11, is on row 25, above the buttons.
    // ES_NUMBER accepts digits only, so neither a sign nor a decimal point can be typed.
    for (int k = 0; k < 12; ++k) {
        c.push_back(Static(IDC_AUXC_SET_LABEL_FIRST + k, W(kSettings[k].label), 3 + 2 * k, 1, 36));
        c.push_back(Edit(kSettings[k].edit, 3 + 2 * k, 38, 8, ES_NUMBER));
    }
    c.push_back(Button(IDC_AUXC_SET_APPLY, "Aplicar", 28, 1, 12));
    c.push_back(Button(IDCANCEL, "Salir", 28, 34, 12));
    return {IDD_AJUSTES_AUX_C, "Ajustes de AUX-C", std::move(c)};
}

DialogTemplate TestAuxFTemplate() {
    Controls c;
    // Index m stands for address 13 + m, the range that the expansion dialog names Aux-F. Only the
    // first radio passes true and opens the group.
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

DialogTemplate RzHardwareViewerTemplate() {
    static const char* const kGroups[4] = {"Entradas analógicas", "Entradas binarias", "Salidas binarias",
                                           "Salidas analógicas"};
    static const char* const kColumns[4] = {"AI", "BI", "BO", "AO"};
    Controls c;
    // Index g ties frame and column text together. Frames are 15 wide and 16 apart, so the last
    // runs from column 49 to 63, where the Salir button ends too.
    for (int g = 0; g < 4; ++g) {
        const int col = 1 + 16 * g;
        c.push_back(Group(IDC_RZHW_GROUP_FIRST + g, W(kGroups[g]), 1, col, 15, 52));
        // One static 49 rows high serves a whole column, from row 3 to 51 inside the frame. It
        // starts with just the heading.
        c.push_back(Static(IDC_RZHW_COLUMN_FIRST + g, kColumns[g], 3, col + 2, 6, 49));
    }
    c.push_back(Button(IDCANCEL, "Salir", 54, 52, 12));
    return {IDD_RZ_HARDWARE_VIEWER, "RZ Hardware viewer", std::move(c)};
}

DialogTemplate RzSettingsTemplate() {
    Controls c;
    c.push_back(Static(IDC_RZ_OUTPUTS_LABEL, "Soft PWM analog outputs", 1, 1, 36));
    // Created without entries; RzOutputItems supplies texts for a choice of analog outputs.
    c.push_back(Combo(IDC_RZ_OUTPUTS, 3, 1, 36));
    c.push_back(Check(IDC_RZ_INVERT, "Invert PWM output polarity", 6, 1, 36));
    c.push_back(Button(IDOK, "Ok", 9, 1, 12, BS_DEFPUSHBUTTON));
    c.push_back(Button(IDCANCEL, "Cancel", 9, 25, 12));
    return {IDD_RZ_SETTINGS, "RZ settings", std::move(c)};
}

DialogTemplate BrenziaTemplate() {
    Controls c;
    // The first eight follow a formula, so m = 7 reads "Dir 38, Local 8". The last two have fixed
    // numbers, 21 and 23, so the Dir number cannot be computed from m alone.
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

// Index n stands for 4 + n outputs, the last of them on UIO-(16 + n) when n is above 0: index 3
// means 7 outputs, up to UIO-19. Keep the order, as the index carries the count. The list is built
// once and the reference stays valid.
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

// Calls the builders and passes their results on together. Since they are local to this file, one
// left out of this list would never be registered.
void RegisterModuleTemplates() {
    RegisterDialogTemplates({
        HumedadTempShxTemplate(),
        RemoteExpConfigTemplate(),
        AuxCTemplate(),
        AjustesAuxCTemplate(),
        TestAuxFTemplate(),
        RzHardwareViewerTemplate(),
        RzSettingsTemplate(),
        BrenziaTemplate(),
    });
}
