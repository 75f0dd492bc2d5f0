/*
 * Builds the layouts of fourteen live data dialogs in code and registers them in one call. Each
 * builder fills a Controls list using the small helpers from template_controls, then moves it into
 * a DialogTemplate with its id and title. Repeated rows come from loops that compute both position
 * and control id, so the loop bounds and the id ranges in the header must change together. Ids
 * need to be unique only within one dialog: 2198, for instance, serves in three of them. The item
 * lists for the limits dialog's combo boxes are kept here as well.
 */
#include "resources/celmora/LiveDataTemplates.h"

#include "platform/io/Encoding.h"
#include "platform/ui/DialogTemplate.h"
#include "resources/celmora/TemplateControls.h"

namespace {

using namespace template_controls;

// The three data-register editors share one layout; only the value edits' ids differ.
DialogTemplate DataRegisterTemplate(int id, std::string title, int firstValueEdit) {
    Controls c;
    // Twenty registers fill two columns of ten. For k = 10 the row is 1 + 2 * 9 = 19 in the left
    // column; for k = 11 the remainder is 0 again, so it starts at row 1 in the column at 47.
    for (int k = 1; k <= 20; ++k) {
        const int row = 1 + 2 * ((k - 1) % 10);
        const int col = k <= 10 ? 1 : 47;
        c.push_back(Static(RegisterCaptionId(k), "ADB-" + std::to_string(k), row, col, 9));
        // Value edits take consecutive ids, so the byte editor uses 1065..1084 and the word editor
        // 1066..1085. These ranges overlap, which works because each belongs to a different
        // dialog. Captions and labels have gaps in their numbering and go through the header's
        // functions instead: caption 2 is 1183, as 1182 is label 1.
        c.push_back(Edit(firstValueEdit + k - 1, row, col + 10, 14));
        c.push_back(Static(RegisterLabelId(k), "", row, col + 25, 19));
    }
    c.push_back(Progress(IDC_VIEW_PROGRESS, 22, 1, 91));
    c.push_back(Button(IDC_VIEW_PREVIOUS, "<<", 24, 1, 6));
    c.push_back(Button(IDC_VIEW_NEXT, ">>", 24, 8, 6));
    c.push_back(Button(IDC_VIEW_READ, "Leer", 24, 16, 12));
    c.push_back(Button(IDC_VIEW_SAVE_CHANGES, "Guardar cambios", 24, 29, 16));
    c.push_back(Button(IDC_VIEW_SAVE_TO_DISK, "Respaldar: TQ8  -->  PC", 27, 1, 24));
    c.push_back(Button(IDC_VIEW_RESTORE_FROM_DISK, "Restaurar: TQ8  <--  PC", 27, 26, 24));
    c.push_back(Gateway(27, 52));
    c.push_back(Button(IDCANCEL, "Salir", 27, 80, 12));
    return {id, std::move(title), std::move(c)};
}

// One builder serves both adjusters, and resBit selects the middle part. The controls before and
// after the branch keep the same ids and places, so code for either dialog can address them alike.
// Controls of the other branch don't exist in the finished dialog.
DialogTemplate RegisterAdjusterTemplate(int id, std::string title, bool resBit) {
    Controls c;
    c.push_back(Static(IDC_REG_RANGE_CAPTION, resBit ? "RES_BIT-1..255" : "RES_FLT-1..40", 1, 1, 28));
    c.push_back(Button(IDC_REG_DOWN, "<<", 3, 1, 5));
    c.push_back(Edit(IDC_REG_NUMBER, 3, 7, 8, ES_NUMBER));
    c.push_back(Button(IDC_REG_UP, ">>", 3, 16, 5));
    c.push_back(Static(IDC_REG_VALUE_LABEL, resBit ? "Valor actual 1/0" : "Valor actual", 6, 1, 16));
    // Unlike the register number above, this edit isn't given ES_NUMBER, which would keep out the
    // sign and decimal point that a RES_FLT value may need.
    c.push_back(Edit(IDC_REG_VALUE, 6, 18, 14));
    if (resBit) {
        c.push_back(Button(IDC_REG_VALUE_0, "0", 6, 33, 4));
        c.push_back(Button(IDC_REG_VALUE_1, "1", 6, 38, 4));
        c.push_back(Static(IDC_REG_NAME_LABEL, "Nombre:", 9, 1, 10));
        c.push_back(Static(IDC_REG_NAME, "", 9, 12, 30));
        c.push_back(Static(IDC_REG_GREEN_LABEL, "LED verde", 12, 1, 12));
        c.push_back(Button(IDC_REG_GREEN_0, "0", 12, 14, 4));
        c.push_back(Button(IDC_REG_GREEN_1, "1", 12, 19, 4));
        c.push_back(Static(IDC_REG_RED_LABEL, "LED rojo", 14, 1, 12));
        c.push_back(Button(IDC_REG_RED_0, "0", 14, 14, 4));
        c.push_back(Button(IDC_REG_RED_1, "1", 14, 19, 4));
        // Starts greyed out, so the dialog's code has to enable it before it can be ticked. W
        // wraps the literals with accented letters; plain ASCII texts are passed directly.
        c.push_back(Check(IDC_REG_CORE2, W("RES_BIT2 Núcleo 2"), 16, 1, 24, WS_DISABLED));
        // The legend forms its own column from 46, right of the other controls, with rows 1 to 21.
        // Its ids aren't consecutive, so ResBitLegendId supplies them.
        for (int i = 0; i < 11; ++i)
            c.push_back(Static(ResBitLegendId(i), "", 1 + 2 * i, 46, 56));
    } else {
        c.push_back(Check(IDC_REG_LIMITS, "Habilitar limites MIN/MAX", 9, 1, 28));
    }
    c.push_back(Button(IDC_REG_READ, "Leer", 18, 1, 10));
    c.push_back(Button(IDC_REG_MODIFY, "Modificar", 18, 12, 12));
    c.push_back(Check(IDC_REG_CLEAR_ENABLE, "", 21, 1, 3));
    // Starts disabled, beside a checkbox without text; the button can't be pressed until the
    // dialog's code enables it.
    c.push_back(Button(IDC_REG_CLEAR_ALL, "Borrar todos a cero", 21, 5, 20, WS_DISABLED));
    c.push_back(Static(IDC_REG_CLEAR_PROGRESS, "", 21, 26, 18));
    c.push_back(Gateway(24, 1));
    c.push_back(Button(IDCANCEL, "Salir", 24, 30, 12));
    return {id, std::move(title), std::move(c)};
}

DialogTemplate LimitsTemplate() {
    Controls c;
    c.push_back(Static(IDC_LIMIT_RECORD_LABEL, "Nr", 1, 1, 6));
    c.push_back(Button(IDC_VIEW_PREVIOUS, "<<", 1, 8, 5));
    c.push_back(Edit(IDC_LIMIT_RECORD, 1, 14, 6, ES_NUMBER));
    c.push_back(Button(IDC_VIEW_NEXT, ">>", 1, 21, 5));
    c.push_back(Static(IDC_LIMIT_MODE_LABEL, "Limites", 4, 1, 12));
    // Only id and place are set for the two combo boxes; their texts are in LimitModeItems and
    // LimitOperandItems.
    c.push_back(Combo(IDC_LIMIT_MODE, 4, 14, 16));
    c.push_back(Static(IDC_LIMIT_OPERAND_LABEL, "Operando", 6, 1, 12));
    c.push_back(Combo(IDC_LIMIT_OPERAND, 6, 14, 40));
    c.push_back(Static(IDC_LIMIT_START_LABEL, "Inicio", 8, 1, 12));
    // Start and end accept digits only, whereas minimum and maximum are left without ES_NUMBER so
    // that signed or fractional limits can be entered.
    c.push_back(Edit(IDC_LIMIT_START, 8, 14, 8, ES_NUMBER));
    c.push_back(Static(IDC_LIMIT_END_LABEL, "Fin", 8, 24, 8));
    c.push_back(Edit(IDC_LIMIT_END, 8, 33, 8, ES_NUMBER));
    c.push_back(Static(IDC_LIMIT_MINIMUM_LABEL, W("Mínimo"), 10, 1, 12));
    c.push_back(Edit(IDC_LIMIT_MINIMUM, 10, 14, 14));
    c.push_back(Static(IDC_LIMIT_MAXIMUM_LABEL, W("Máximo"), 10, 30, 10));
    c.push_back(Edit(IDC_LIMIT_MAXIMUM, 10, 41, 14));
    c.push_back(Progress(IDC_VIEW_PROGRESS, 13, 1, 54));
    c.push_back(Button(IDC_VIEW_READ, "Leer", 15, 1, 12));
    c.push_back(Button(IDC_VIEW_SAVE_CHANGES, "Guardar cambios", 15, 14, 18));
    c.push_back(Button(IDC_LIMIT_REPORT, "Generar reporte", 15, 33, 22));
    c.push_back(Button(IDC_VIEW_SAVE_TO_DISK, "Respaldar: TQ8  -->  PC", 18, 1, 26));
    c.push_back(Button(IDC_VIEW_RESTORE_FROM_DISK, "Restaurar: TQ8  <--  PC", 18, 29, 26));
    c.push_back(Button(IDC_LIMIT_DEFAULTS, "Inicializar con valores por defecto", 21, 1, 36));
    c.push_back(Button(IDCANCEL, "Salir", 21, 43, 12));
    return {IDD_LIMITES, W("Limites mínimos y máximos de datos del sistema"), std::move(c)};
}

DialogTemplate AlarmsTemplate() {
    Controls c;
    c.push_back(Static(IDC_ALARM_PRIORITY, "Prioridad", 1, 1, 9));
    c.push_back(Static(IDC_ALARM_NUMBER_HEAD, "RES_BIT que controla la alarma", 1, 11, 30));
    c.push_back(Static(IDC_ALARM_MESSAGE_HEAD, "Mensaje de alarma en LCD", 1, 42, 20));
    c.push_back(Static(IDC_ALARM_ACTIVE_HEAD, "Activa", 1, 63, 7));
    // Here a counts from 0, while the header's formula counts alarms from 1. Number edits step by
    // two (1579, 1581 .. 1593); the other runs step by one. Eight is the limit of these ids: a
    // ninth row would give its message 1625, the status text, and its erase button 1634, the
    // disable-all button.
    for (int a = 0; a < 8; ++a) {
        const int row = 3 + 2 * a;
        // Only the first and last rows carry a priority word, at rows 3 and 17, marking the ends
        // of a scale that falls from top to bottom.
        if (a == 0) c.push_back(Static(IDC_ALARM_HIGH, "Alta", row, 1, 9));
        if (a == 7) c.push_back(Static(IDC_ALARM_LOW, "Baja", row, 1, 9));
        c.push_back(Edit(IDC_ALARM_NUMBER_FIRST + 2 * a, row, 11, 6, ES_NUMBER));
        c.push_back(Static(IDC_ALARM_CAPTION_FIRST + a, "RES_BIT-1", row, 18, 12));
        c.push_back(Edit(IDC_ALARM_MESSAGE_FIRST + a, row, 42, 20));
        c.push_back(Static(IDC_ALARM_ACTIVE_FIRST + a, "--", row, 63, 7));
        c.push_back(Button(IDC_ALARM_ERASE_FIRST + a, "Borrar", row, 71, 9));
    }
    c.push_back(Group(IDC_ALARM_INDEXED_GROUP, "Additional indexed LCD messages", 20, 1, 79, 6));
    c.push_back(Static(IDC_ALARM_UPPER_LABEL_CAPTION, "Label to use on higher LCD 16 chars", 21, 2, 40));
    c.push_back(Edit(IDC_ALARM_UPPER_LABEL, 21, 43, 8, ES_NUMBER));
    c.push_back(Static(IDC_ALARM_INDEX_CAPTION, "RES_FLT to manage indexed messages", 23, 2, 40));
    c.push_back(Edit(IDC_ALARM_INDEX_RES_FLT, 23, 43, 8, ES_NUMBER));
    c.push_back(Static(IDC_ALARM_STATUS, "", 27, 1, 40));
    c.push_back(Button(IDC_ALARM_DISABLE_ALL, "Deshabilitar todas las alarmas", 27, 45, 35));
    c.push_back(Button(IDC_ALARM_READ, "Leer", 30, 1, 12));
    c.push_back(Button(IDC_ALARM_SAVE_CHANGES, "Guardar cambios", 30, 14, 17, BS_DEFPUSHBUTTON));
    c.push_back(Button(IDC_VIEW_SAVE_TO_DISK, "Respaldar: TQ8  -->  PC", 30, 32, 24));
    c.push_back(Button(IDC_VIEW_RESTORE_FROM_DISK, "Restaurar: TQ8  <--  PC", 33, 32, 24));
    c.push_back(Button(IDCANCEL, "Salir", 33, 68, 12));
    return {IDD_ALARMAS, "Alarmas del sistema", std::move(c)};
}

DialogTemplate LogTemplate() {
    Controls c;
    // Tabs separate the headings, with two after Date, so the log lines must use matching tabs to
    // stay under them.
    c.push_back(Static(IDC_LOG_HEAD, "#\tTime\tDate\t\tEvent type (code)", 1, 1, 90));
    // The five lines use ids 1416..1420 and the heading has 1421, so there is no room for a sixth.
    // Each shows question marks until its text is set.
    for (int k = 0; k < 5; ++k)
        c.push_back(Static(IDC_LOG_LINE_FIRST + k, "????", 3 + 2 * k, 1, 90));
    c.push_back(Static(IDC_LOG_STATUS, "", 14, 1, 90));
    c.push_back(Progress(IDC_LOG_PROGRESS, 16, 1, 90));
    c.push_back(Button(IDC_LOG_BACK_FIVE, "<<<", 18, 1, 6));
    c.push_back(Button(IDC_LOG_BACK_ONE, "<<", 18, 8, 6));
    c.push_back(Button(IDC_LOG_FORWARD_ONE, ">>", 18, 15, 6));
    c.push_back(Button(IDC_LOG_FORWARD_FIVE, ">>>", 18, 22, 6));
    c.push_back(Button(IDC_LOG_EXPORT, "Generate log file", 18, 30, 18));
    c.push_back(Button(IDC_LOG_ERASE, "Erase log", 18, 49, 12));
    c.push_back(Button(IDC_LOG_HELP, "Log help", 18, 62, 12));
    c.push_back(Button(IDCANCEL, "Exit", 18, 79, 12));
    return {IDD_LOG, "Historic log register", std::move(c)};
}

DialogTemplate AnalogTemplate() {
    Controls c;
    c.push_back(Static(IDC_AI_HEAD, "Entrada\tValor", 1, 1, 24));
    c.push_back(Static(IDC_AI_NAME_HEAD, "Nombre", 1, 26, 20));
    c.push_back(Static(IDC_AO_HEAD, "Salida\tValor", 1, 48, 24));
    c.push_back(Static(IDC_AO_NAME_HEAD, "Nombre", 1, 73, 20));
    // Inputs are on the left and outputs on the right of the same row. The six id runs are ten
    // apart (3000, 3010 .. 3050), so an eleventh row would run into the next field's ids.
    for (int i = 0; i < 10; ++i) {
        const int row = 3 + 2 * i;
        c.push_back(Static(IDC_AI_LABEL_FIRST + i, "", row, 1, 8));
        c.push_back(Static(IDC_AI_VALUE_FIRST + i, "", row, 10, 14));
        c.push_back(Static(IDC_AI_NAME_FIRST + i, "", row, 26, 20));
        c.push_back(Static(IDC_AO_LABEL_FIRST + i, "", row, 48, 8));
        c.push_back(Static(IDC_AO_VALUE_FIRST + i, "", row, 57, 14));
        c.push_back(Static(IDC_AO_NAME_FIRST + i, "", row, 73, 20));
    }
    c.push_back(Static(IDC_ANALOG_STATUS, "", 24, 1, 24));
    c.push_back(Button(IDC_ANALOG_PREVIOUS, "<<", 24, 26, 6));
    c.push_back(Button(IDC_ANALOG_NEXT, ">>", 24, 33, 6));
    // Salir carries IDOK here and in the binary view, whereas the other dialogs' exit button is
    // IDCANCEL. As the default button it also answers Enter.
    c.push_back(Button(IDOK, "Salir", 24, 81, 12, BS_DEFPUSHBUTTON));
    return {IDD_ANALOGICOS, W("E/S analógicas"), std::move(c)};
}

DialogTemplate BinaryTemplate() {
    static const char* const kUnits[5] = {"TQ8", "TQ8 #100", "TQ8 #101", "TQ8 #102", "TQ8 #103"};
    static const char* const kGroups[3] = {"1..8", "9..16", "17..20"};
    Controls c;
    c.push_back(Group(IDC_BI_GROUP, "Entradas binarias", 1, 1, 30, 14));
    c.push_back(Group(IDC_BO_GROUP, "Salidas binarias", 1, 33, 30, 14));
    c.push_back(Group(IDC_LG_GROUP, "Grupos de alumbrado", 1, 65, 30, 14));
    // Heads land at columns 14, 46 and 78, the same columns as the state texts below, so each
    // digit of 1234-5678 stands over its own bit.
    for (int g = 0; g < 3; ++g)
        c.push_back(Static(IDC_BIN_HEAD_FIRST + g, "1234-5678", 2, 14 + 32 * g, 14));
    for (int u = 0; u < 5; ++u) {
        const int row = 4 + 2 * u;
        c.push_back(Static(IDC_BIN_UNIT_FIRST + u, kUnits[u], row, 2, 11));
        c.push_back(Static(IDC_BI_ROW_FIRST + u, "0000-0000", row, 14, 14));
        // Output captions follow the five input captions in one run: 3113..3117, then 3118..3122.
        // The lighting captions begin at 3123, so a sixth unit would collide.
        c.push_back(Static(IDC_BIN_UNIT_FIRST + 5 + u, kUnits[u], row, 34, 11));
        c.push_back(Static(IDC_BO_ROW_FIRST + u, "0000-0000", row, 46, 14));
    }
    // Twenty lighting groups need three rows of eight places; the last row covers 17..20 and so
    // needs just four of them.
    for (int g = 0; g < 3; ++g) {
        c.push_back(Static(IDC_LG_CAPTION_FIRST + g, kGroups[g], 4 + 2 * g, 66, 11));
        c.push_back(Static(IDC_LG_ROW_FIRST + g, "0000-0000", 4 + 2 * g, 78, 14));
    }
    c.push_back(Static(IDC_BIN_STATUS, "", 16, 1, 30));
    c.push_back(Button(IDOK, "Salir", 16, 83, 12, BS_DEFPUSHBUTTON));
    return {IDD_BINARIOS, "E/S binarias", std::move(c)};
}

DialogTemplate ControlBytesTemplate() {
    Controls c;
    for (int b = 1; b <= 4; ++b) {
        const int col = 1 + 16 * (b - 1);
        c.push_back(Group(IDC_CONTROL_BYTE_GROUP_FIRST + b - 1, "Byte " + std::to_string(b), 1, col, 15, 19));
        // Bits are numbered from 1 on screen but from 0 in the ids. Bit 3.5 gets 3200 + 16 + 4 =
        // 3220, at row 10 and column 34. The last one, 4.8, gets 3231, directly below the group
        // boxes' first id.
        for (int k = 1; k <= 8; ++k)
            c.push_back(Check(IDC_CONTROL_BIT_FIRST + 8 * (b - 1) + (k - 1),
                              "Bit " + std::to_string(b) + "." + std::to_string(k), 2 + 2 * (k - 1), col + 1,
                              12));
    }
    c.push_back(Button(IDC_CONTROL_READ, "Leer", 21, 1, 12));
    c.push_back(Button(IDC_CONTROL_WRITE, "Escribir", 21, 14, 12));
    c.push_back(Button(IDCANCEL, "Salir", 21, 50, 12));
    return {IDD_CONTROL_BYTES, "Bytes de control...", std::move(c)};
}

DialogTemplate TimerTemplate() {
    Controls c;
    for (int i = 0; i < 16; ++i) {
        const int row = 1 + 2 * i;
        c.push_back(Static(IDC_TIMER_CAPTION_FIRST + i, "Timer " + std::to_string(i + 1), row, 1, 10));
        // Read-only keeps the value selectable but blocks typing into it; setting a timer has a
        // separate button below.
        c.push_back(Edit(IDC_TIMER_VALUE_FIRST + i, row, 12, 10, ES_READONLY));
        c.push_back(Static(IDC_TIMER_NAME_FIRST + i, "", row, 23, 20));
    }
    c.push_back(Progress(IDC_TIMER_PROGRESS, 34, 1, 42));
    c.push_back(Button(IDC_TIMER_UPDATE, "Actualizar", 36, 1, 12));
    c.push_back(Button(IDC_TIMER_SET_VALUE, "Set value", 36, 14, 12));
    c.push_back(Gateway(38, 1));
    c.push_back(Button(IDCANCEL, "Salir", 38, 31, 12));
    return {IDD_TIMER, "Timers del sistema", std::move(c)};
}

DialogTemplate ResFltViewTemplate() {
    Controls c;
    // This heading is aligned with spaces rather than tabs, so its padding must match the row
    // texts, which hold variable and value in a single static.
    c.push_back(Static(IDC_RESFLT_HEAD, "Variable                       Valor actual ", 1, 1, 34));
    c.push_back(Static(IDC_RESFLT_NAME_HEAD, "Nombre", 1, 36, 20));
    // Twenty rows serve forty registers: the two page buttons below choose between 1..20 and
    // 21..40, so row k isn't tied to one register.
    for (int k = 0; k < 20; ++k) {
        c.push_back(Static(IDC_RESFLT_ROW_FIRST + k, "", 3 + 2 * k, 1, 34));
        c.push_back(Static(IDC_RESFLT_NAME_FIRST + k, "", 3 + 2 * k, 36, 20));
    }
    c.push_back(Button(IDC_RESFLT_PAGE_1, "RES_FLT-1..20", 44, 1, 16));
    c.push_back(Button(IDC_RESFLT_PAGE_2, "RES_FLT-21..40", 44, 18, 16));
    c.push_back(Check(IDC_RESFLT_LIMITS, "Habilitar limites MIN/MAX", 46, 1, 28));
    c.push_back(Gateway(46, 30));
    c.push_back(Static(IDC_RESFLT_STATUS, "", 48, 1, 34));
    c.push_back(Button(IDCANCEL, "Salir", 48, 44, 12));
    return {IDD_RES_FLT_VIEW, "Estado registros RES_FLT", std::move(c)};
}

DialogTemplate ResBitViewTemplate() {
    static const char* const kPages[4] = {"1..64", "65..128", "129-192", "193-255"};
    Controls c;
    // A page of 64 bits over eight rows makes eight bits a row. The fourth page, 193-255, has 63
    // bits and leaves one place over.
    for (int g = 0; g < 8; ++g)
        c.push_back(Static(IDC_RESBIT_ROW_FIRST + g, "", 1 + 2 * g, 1, 44));
    for (int p = 0; p < 4; ++p)
        c.push_back(Button(IDC_RESBIT_PAGE_FIRST + p, kPages[p], 18, 1 + 11 * p, 10));
    c.push_back(Static(IDC_RESBIT_BEAT, "", 18, 46, 4));
    // Same eleven-line legend layout as in the RES_BIT adjuster, but with consecutive ids from
    // 3513, so ResBitLegendId must not be used for this dialog.
    for (int i = 0; i < 11; ++i)
        c.push_back(Static(IDC_RESBIT_LEGEND_FIRST + i, "", 1 + 2 * i, 52, 56));
    c.push_back(Gateway(21, 1));
    c.push_back(Button(IDCANCEL, "Salir", 21, 33, 12));
    return {IDD_RES_BIT_VIEW, "Estado registros RES_BIT", std::move(c)};
}

} // namespace

int ResBitLegendId(int index) {
    static constexpr int kIds[11] = {2204, 2205, 2206, 2207, 2208, 2209, 2210, 2211, 1691, 1692, 1793};
    return index >= 0 && index < 11 ? kIds[index] : 0;
}

// The list is built on the first call and lives until the program ends, so the returned reference
// stays valid. By position the entries read as two bits: 1 is MIN, 2 is MAX and 3 is both.
const std::vector<std::string>& LimitModeItems() {
    static const std::vector<std::string> items = {"Disabled", "MIN", "MAX", "MIN+MAX"};
    return items;
}

// Twelve entries, with NULL at position 0 and REMOTE at 11. Code that works with the selected
// index depends on this order; RES_BIT, for example, is 8. Inserting an entry shifts all those
// after it.
const std::vector<std::string>& LimitOperandItems() {
    static const std::vector<std::string> items = {
        "+ NULL",
        "- AI / analog input (1..40)",
        "- BI / Binary input (1..40)",
        "- AO / Analog output (1..10)",
        "- BO / Binary output (1..60)",
        "+ ADF / Float 32 bit (1..100)",
        "+ ADI / Word 16 bit (1..100)",
        "+ ADB / Byte 8 bit (1..100)",
        "- RES_BIT / RAM 1 bit (1..255)",
        "+ RES_FLT / RAM Float 32 bit (1..40)",
        "- TIMER / System timer (1..16)",
        "+ REMOTE / Remote point (1..50)",
    };
    return items;
}

// The builders are private to this file, so their templates come into being only through this
// call. A new builder has to be added to the list to take effect. The three data-register entries
// differ just in dialog id, title and first edit id.
void RegisterLiveDataTemplates() {
    RegisterDialogTemplates({
        DataRegisterTemplate(IDD_DATO_BYTE, "Datos BYTE control TQ8 del 1 al 100", IDC_BYTE_VALUE_FIRST),
        DataRegisterTemplate(IDD_DATO_WORD, "Datos WORD control TQ8 del 1 al 100", IDC_WORD_VALUE_FIRST),
        DataRegisterTemplate(IDD_DATO_FLOAT, "Datos FLOAT control TQ8 del 1 al 100", IDC_FLOAT_VALUE_FIRST),
        RegisterAdjusterTemplate(IDD_AJUSTAR_RES_BIT,
                                 W("Modificar registros bit RES_BIT y RES_BIT2 de doble núcleo"), true),
        RegisterAdjusterTemplate(IDD_AJUSTAR_RES_FLT, "Modificar registros floar RES_FLT", false),
        LimitsTemplate(),
        AlarmsTemplate(),
        LogTemplate(),
        AnalogTemplate(),
        BinaryTemplate(),
        ControlBytesTemplate(),
        TimerTemplate(),
        ResFltViewTemplate(),
        ResBitViewTemplate(),
    });
}
