/*
 * Provides what the schedule dialogs have in common: the names file, the explanatory picture with
 * its text, the exchange between controls and members, and the handling of captions and buttons. A
 * record's values travel from ScheduleFields through SetCommonFields into the members and from
 * there to the controls by UpdateData; the way back ends in CommonFields. The month choice decides
 * which day controls can be used, and action, period type and inversion decide which illustration
 * is drawn. Texts are picked with Tr6 at the moment they are shown.
 */
#include "schedules/ScheduleDialog.h"

#include <cstdio>

#include "device/DeviceTexts.h"
#include "device/DrawnPanels.h"
#include "device/ShellHooks.h"
#include "link/Status.h"
#include "platform/io/Encoding.h"
#include "platform/io/TextFile.h"
#include "platform/io/TextFileHolds.h"
#include "resources/celmora/ScheduleTemplates.h"
#include "schedules/LabelTexts.h"
#include "state/Language.h"
#include "state/Project.h"
#include "state/RunMode.h"
#include "state/Settings.h"

namespace {

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kGreen = RGB(0, 128, 0);
constexpr COLORREF kRed = RGB(255, 0, 0);
// Text rows start at y 90, below the picture drawn at y 15 with a height of 60, and follow each
// other every 10 units: row 3 is at 120. A longer text is not wrapped, so it has to be split over
// rows by hand.
constexpr int kLineX = 5;
constexpr int kFirstLineY = 90;
constexpr int kLineStep = 10;
// The names file: its header, 400 names and "[FIN]", each at most a buffer's width.
constexpr std::uintmax_t kNamesFileLargest = (kScheduleCount + 2) * 256;

const Texts6 kTurnOffText = {
    "Comanda apagar (= CERO) a la hora seleccionada:", "Commands to turn off (= ZERO) at the selected time:",
    W("Commande d'éteindre (= ZÉRO) à l'heure choisie:"), W("Befehl zum Ausschalten (= NULL) zur gewählten Zeit:"),
    "Comanda di spegnere (= ZERO) all'ora selezionata:", "Opdracht tot uitschakelen (= NUL) op de gekozen tijd:",
};
const Texts6 kTurnOnText = {
    "Comanda encender (= UNO) a la hora seleccionada:", "Commands to turn on (= ONE) at the selected time:",
    W("Commande d'allumer (= UN) à l'heure choisie:"), W("Befehl zum Einschalten (= EINS) zur gewählten Zeit:"),
    "Comanda di accendere (= UNO) all'ora selezionata:", "Opdracht tot inschakelen (= EEN) op de gekozen tijd:",
};
const Texts6 kBlinkText = {
    "Aviso de apagado de 5 minutos:", "5-minute turn-off warning:", W("Avertissement d'extinction de 5 minutes:"),
    "5-Minuten-Ausschaltwarnung:", "Avviso di spegnimento di 5 minuti:", "Waarschuwing 5 minuten voor uitschakelen:",
};
// Shown for period type 0, where the schedule acts at the two moments only. The inverted variant
// below swaps which of the two switches on.
const Texts6 kPeriodOnOffText = {
    "Se enciende a la hora de inicio y se apaga a la hora de fin:",
    "Turns on at the start time and turns off at the end time:",
    W("S'allume à l'heure de début et s'éteint à l'heure de fin:"),
    "Schaltet zur Startzeit ein und zur Endzeit aus:",
    W("Si accende all'ora di inizio e si spegne all'ora di fine:"),
    "Schakelt in op de starttijd en uit op de eindtijd:",
};
const Texts6 kPeriodOnOffInvertedText = {
    "(*Invertido) Se enciende a la hora de fin y se apaga a la de inicio:",
    "(*Inverted) Turns on at the end time and off the start time:",
    W("(*Inversé) S'allume à l'heure de fin et s'éteint à l'heure de début:"),
    "(*Invertiert) Schaltet zur Endzeit ein und zur Startzeit aus:",
    W("(*Invertito) Si accende all'ora di fine e si spegne all'ora di inizio:"),
    "(*Omgekeerd) Schakelt in op de eindtijd en uit op de starttijd:",
};
// Shown for the period types other than 0, where the state depends on the time lying between start
// and end. The inverted variant means off inside the period.
const Texts6 kPeriodInsideText = {
    "Encendido si la hora esta entre el inicio y el fin del periodo:",
    "Turns on if the time is between the start and end period:",
    W("Allumé si l'heure est entre le début et la fin de la période:"),
    "Ein, wenn die Zeit zwischen Start und Ende des Zeitraums liegt:",
    "Acceso se l'ora e' tra l'inizio e la fine del periodo:",
    "Aan als de tijd tussen begin en einde van de periode ligt:",
};
const Texts6 kPeriodInsideInvertedText = {
    "(*Invertido) Apagado si la hora esta entre INICIO y FIN:",
    "(*Inverted) Will be off if the time is between the START and END period:",
    W("(*Inversé) Éteint si l'heure est entre le DÉBUT et la FIN de la période:"),
    "(*Invertiert) Aus, wenn die Zeit zwischen START und ENDE liegt:",
    "(*Invertito) Spento se l'ora e' tra l'INIZIO e la FINE del periodo:",
    "(*Omgekeerd) Uit als de tijd tussen BEGIN en EINDE van de periode ligt:",
};
// Drawn in green for period types other than 1; type 1 takes kNoteOtherCannot in red instead.
const Texts6 kNoteOtherCan = {
    "Nota: Otros horarios PUEDEN actuar entre el INICIO y el FIN del periodo.",
    "Note: Other schedules CAN operate between the START and END period.",
    W("Note: D'autres horaires PEUVENT agir entre DÉBUT et FIN."),
    W("Hinweis: Andere Zeitpläne KÖNNEN im Zeitraum schalten."),
    "Nota: Altri orari POSSONO agire tra l'INIZIO e la FINE del periodo.",
    "Opmerking: Andere schema's KUNNEN schakelen in de periode.",
};
const Texts6 kNoteOtherCannot = {
    "NOTA: Otros horarios no pueden actuar entre el inicio y el fin del periodo",
    W("NOTE: Other schedules can´t operate between the start and end period"),
    W("NOTE: D'autres horaires ne peuvent agir entre début et fin"),
    W("HINWEIS: Andere Zeitpläne können im Zeitraum nicht schalten"),
    "NOTA: Altri orari non possono agire tra l'inizio e la fine del periodo",
    "LET OP: Andere schema's kunnen niet schakelen in de periode",
};
// Listed for general schedules only. The outputs from 41 on are the lighting groups of the next
// line, which are listed for both kinds of schedule.
const Texts6 kBinaryOutputsLine = {
    "   Las salidas binarias SB-1..40", "   The binary outputs BO-1..40", "   Les sorties binaires SB-1..40",
    W("   Die Binärausgänge BA-1..40"),    "   Le uscite binarie UB-1..40",  "   De binaire uitgangen BU-1..40",
};
const Texts6 kLightingGroupsLine = {
    W("   Grupos de iluminación 1-20 (SB-41..60)"), "   Lighting Groups 1-20 (BO-41..60)",
    W("   Groupes d'éclairage 1-20 (SB-41..60)"),   "   Lichtgruppen 1-20 (BA-41..60)",
    "   Gruppi di illuminazione 1-20 (UB-41..60)", "   Verlichtingsgroepen 1-20 (BU-41..60)",
};
const Texts6 kResultBitsLine = {
    "   Bits de resultado RES_BIT-1..255",    "   Binary result bits RES_BIT-1..255",
    W("   Bits de résultat RES_BIT-1..255"), "   Ergebnisbits RES_BIT-1..255",
    "   Bit di risultato RES_BIT-1..255",    "   Resultaatbits RES_BIT-1..255",
};
// First half of a sentence that kBlinkInvalid2 finishes on the next row. Each language must be
// split so that the two halves still read on.
const Texts6 kBlinkInvalid1 = {
    W("Apagar con parpadeo no es válido para"), "Off with blinking invalid for",
    "Eteindre avec clignotement invalide pour", W("Ausschalten mit Blinken ungültig für"),
    "Spegnimento con lampeggio non valido per", "Uit met knipperen ongeldig voor",
};
const Texts6 kBlinkInvalid2 = {
    "horarios generales.",  "general schedules.",  W("horaires généraux."),
    W("allgemeine Zeitpläne."), "programmi generali.", "algemene schema's.",
};
const Texts6 kAdjustText = {
    W("A la hora seleccionada se ajustará el valor del parámetro seleccionado.."),
    "At the selected time, you will set the value of the selected parameter..",
    W("À l'heure choisie, la valeur du paramètre choisi sera réglée.."),
    W("Zur gewählten Zeit wird der Wert des gewählten Parameters gesetzt.."),
    "All'ora selezionata verra' impostato il valore del parametro selezionato..",
    "Op de gekozen tijd wordt de waarde van de gekozen parameter ingesteld..",
};
const Texts6 kAdjustNote1 = {"Nota:", "Note:", "Note:", "Hinweis:", "Nota:", "Opmerking:"};
const Texts6 kAdjustNote2 = {
    W("Este comando solo es válido para comandar lo siguiente:"),
    "This command is only valid to command the following:",
    "Cette commande ne vaut que pour commander ce qui suit:",
    W("Dieser Befehl gilt nur für Folgendes:"),
    "Questo comando vale solo per comandare quanto segue:",
    "Deze opdracht geldt alleen voor het volgende:",
};
// Names of point types and ranges only, so one text serves all languages. The RES_FLT range ends
// at 40, the same limit the label listing uses.
constexpr const char* kAdjustNote3 = "  RES_FLT-1..40,  ADF-1..100,  ADI-1..100,  ADB-1..100.";


void Line(CDC& dc, int row, const std::string& text, COLORREF colour) {
    DrawText(dc, kLineX, kFirstLineY + row * kLineStep, text, colour, kWhite);
}

// The captions both dialogs share (the lists keep their English texts).
const Texts6 kNumberGroupCaption = {"Horario #", "Schedule #", "Horaire #", "Zeitplan #", "Orario #", "Schema #"};
const Texts6 kConfigGroupCaption = {W("Configuración de horarios"), "Schedules configuration",
                                    "Configuration des horaires", "Zeitplan-Konfiguration",
                                    "Configurazione orari", "Configuratie van schema's"};
const Texts6 kTypeCaption = {"Tipo horario", "Schedule type", "Type d'horaire",
                             "Zeitplantyp", "Tipo di orario", "Type schema"};
// The range in the caption is plain text; the limits that count are the DDV checks in
// DoDataExchange, 0 to 23 and 0 to 59. Change both together.
const Texts6 kStartCaption = {"Hora inicio   (0:00 .. 23:59)", "Start time   (0:00 .. 23:59)",
                              W("Heure début (0:00 .. 23:59)"), "Startzeit   (0:00 .. 23:59)",
                              "Ora inizio   (0:00 .. 23:59)", "Starttijd   (0:00 .. 23:59)"};
const Texts6 kEndCaption = {"Hora fin   (0:00 ..  23:59)", "End time   (0:00 ..  23:59)",
                            "Heure fin   (0:00 ..  23:59)", "Endzeit   (0:00 ..  23:59)",
                            "Ora fine   (0:00 ..  23:59)", "Eindtijd   (0:00 ..  23:59)"};
const Texts6 kPeriodCaption = {"Tipo periodo", "Period type", W("Type période"),
                               "Zeitraumtyp", "Tipo periodo", "Type periode"};
const Texts6 kDateCaption = {W("Fecha concreta o semanal"), "Specific date or weekly",
                             W("Date précise ou hebdo."), W("Datum oder wöchentlich"),
                             "Data precisa o settimanale", "Vaste datum of wekelijks"};
const Texts6 kMonthDayCaption = {W("Día del mes"), "Month day", "Jour du mois", "Monatstag", "Giorno mese",
                                 "Dag v.d. maand"};
const Texts6 kWeekDayCaption = {W("Día semana"), "Week day", "Jour semaine", "Wochentag", "Giorno sett.",
                                "Weekdag"};
// The index is shared with m_dayChecks, ScheduleFields::days and the control ids counted up from
// IDC_SCH_SUNDAY. Sunday is 0, Saturday 6 and the holiday check 7, so reordering the rows would
// label the wrong boxes.
const Texts6 kDayCaptions[kDayChecks] = {
    {"Domingo", "Sunday", "Dimanche", "Sonntag", "Domenica", "Zondag"},
    {"Lunes", "Monday", "Lundi", "Montag", W("Lunedì"), "Maandag"},
    {"Martes", "Tuesday", "Mardi", "Dienstag", W("Martedì"), "Dinsdag"},
    {W("Miércoles"), "Wednesday", "Mercredi", "Mittwoch", W("Mercoledì"), "Woensdag"},
    {"Jueves", "Thursday", "Jeudi", "Donnerstag", W("Giovedì"), "Donderdag"},
    {"Viernes", "Friday", "Vendredi", "Freitag", W("Venerdì"), "Vrijdag"},
    {W("Sábado"), "Saturday", "Samedi", "Samstag", "Sabato", "Zaterdag"},
    {"Festivo", "Holiday", W("Férié"), "Feiertag", "Festivo", "Feestdag"},
};
const Texts6 kNameCaption = {"Nombre (opcional):", "Name (optional):", "Nom (facultatif):", "Name (optional):",
                             "Nome (facoltativo):", "Naam (optioneel):"};
const Texts6 kCopyCaption = {"Copiar", "Copy", "Copier", "Kopieren", "Copia", W("Kopiëren")};
const Texts6 kPasteCaption = {"Pegar", "Paste", "Coller", W("Einfügen"), "Incolla", "Plakken"};
const Texts6 kDocumentCaption = {"Documentar", "Document", "Documenter", "Dokumentieren", "Documenta",
                                 "Documenteren"};
const Texts6 kDocDisabledCaption = {"Docum. inactivos", "Docum. disabled", W("Docum. désactivés"),
                                    "Dok. deaktivierte", "Docum. disabilitati", "Doc. uitgeschakeld"};
const Texts6 kAllowDisableCaption = {"Permitir deshab.", "Allow disable all", W("Autoriser désact."),
                                     "Deakt. erlauben", "Consenti disabil.", "Uitschak. toestaan"};
const Texts6 kViewMenuCaption = {W("Menú ver"), "View menu", "Menu voir", "Ansicht", "Menu vedi", "Weergave"};
const Texts6 kAdjMenuCaption = {W("Menú aj."), "Adj. menu", W("Menu rég."), "Einstell.", "Menu reg.", "Instell."};
const Texts6 kClockCaption = {"Reloj", "Clock", "Horloge", "Uhr", "Orologio", "Klok"};

} // namespace

const Texts6 kScheduleEnabledCaption = {"Habilitado", "Enabled",  W("Activé"),
                                        "Aktiviert",  "Abilitato", "Ingeschakeld"};
// Each translation takes the schedule number as its single %d.
const Texts6 kScheduleNumberText = {"Horario %d", "Schedule %d", "Horaire %d",
                                    W("Zeitpläne %d"), "Orari %d", "Schema %d"};

// --- names ---

void LoadScheduleNames() {
    // The defaults in the current language go in first, so a project without a names file still
    // has a name for each schedule. What the file holds is then read over them.
    g_scheduleNames = DefaultScheduleNames(g_language);
    std::string text;
    if (ReadTextFile(ProjectFilePath(kScheduleNamesFile), text, kNamesFileLargest))
        ReadScheduleNames(text, g_scheduleNames);
}

void SaveScheduleNames() {
    // A long run saves the names with every record, mostly unchanged; a file that
    // already holds them stays, since replacing a file written a moment before
    // waits for the disk to take the old one.
    const std::string path = ProjectFilePath(kScheduleNamesFile);
    // The complete file text is built before anything is written, because it is also what the
    // existing file is compared with.
    const std::string text = ScheduleNamesText(g_scheduleNames);
    if (!TextFileHolds(path, text)) WriteTextFile(path, text);
}

// Exchanges a combo box's selected index with an int, and does nothing if the control is not a
// combo box. A value the list cannot show survives the round trip: with four items, value 4 is
// displayed as no selection, and saving without a choice leaves it at 4.
void DDX_ListValue(CDataExchange* pDX, int id, int& value) {
    auto* list = dynamic_cast<CComboBox*>(pDX->Control(id));
    if (!list) return;
    if (pDX->m_bSaveAndValidate) {
        const int selected = list->GetCurSel();
        // No selection gives a negative index, which must not overwrite the value.
        if (selected >= 0) value = selected;
    } else {
        // The value is checked against the items present now, so the list has to be filled before
        // the first exchange; otherwise the selection is cleared.
        list->SetCurSel(value >= 0 && value < list->GetCount() ? value : -1);
    }
}

// --- the illustration ---

IllustrationCase LightingIllustration(int action, int periodType, bool inverted) {
    // Picks picture, x position, first line and whether the note on other schedules follows.
    // Period type and inversion matter only for kOnPeriod; the other actions ignore them.
    switch (action) {
    case kTurnOff:
        return {IDB_SCH_OFF_AFTER_ON, 25, &kTurnOffText, false};
    case kTurnOn:
        return {IDB_SCH_ON_AFTER_OFF, 25, &kTurnOnText, false};
    case kTurnOffBlink:
        return {IDB_SCH_BLINK_OFF, 25, &kBlinkText, false};
    case kOnPeriod:
        // Type 0 switches at the start and end moments; any other value is treated as the state
        // inside the period.
        if (periodType == 0)
            return inverted ? IllustrationCase{IDB_SCH_OFF_START_ON_END, 5, &kPeriodOnOffInvertedText, true}
                            : IllustrationCase{IDB_SCH_ON_START_OFF_END, 5, &kPeriodOnOffText, true};
        return inverted ? IllustrationCase{IDB_SCH_OFF_INSIDE, 25, &kPeriodInsideInvertedText, true}
                        : IllustrationCase{IDB_SCH_ON_INSIDE, 25, &kPeriodInsideText, true};
    default:
        // The empty case has no first line, which DrawScheduleIllustration takes as the sign to
        // draw nothing. The set-value action ends up here for a schedule that is not general.
        return {};
    }
}

// Handles first the two actions that mean something else for a general schedule: blinking off,
// which is refused there in red, and setting a value, which exists only there. The rest is drawn
// from LightingIllustration.
void DrawScheduleIllustration(CDC& dc, int action, int periodType, bool inverted, bool general) {
    CFont font;
    CreatePanelFont(font, 12, FW_THIN, false, "Arial");
    // The previous font is kept because the local one has to be out of the device context before
    // it is destroyed at the end of the function.
    CFont* previous = dc.SelectObject(&font);
    if (general && action == kTurnOffBlink) {
        DrawPicture(dc, IDB_SCH_BLINK_OFF, 25, 15, 150, 60);
        Line(dc, 0, Tr6(kBlinkInvalid1), kRed);
        Line(dc, 1, Tr6(kBlinkInvalid2), kRed);
    } else if (general && action == kSetValue) {
        DrawPicture(dc, IDB_SCH_ADJUST_VALUE, 25, 15, 150, 60);
        Line(dc, 0, Tr6(kAdjustText), kBlack);
        Line(dc, 1, Tr6(kAdjustNote1), kRed);
        Line(dc, 2, Tr6(kAdjustNote2), kRed);
        Line(dc, 3, kAdjustNote3, kRed);
    } else {
        const IllustrationCase c = LightingIllustration(action, periodType, inverted);
        // Also guards the dereference of c.first below.
        if (c.first) {
            DrawPicture(dc, c.picture, c.x, 15, 150, 60);
            Line(dc, 0, Tr6(*c.first), kBlack);
            // The row is counted because the output line appears only for general schedules. There
            // the note lands on row 4, y 130; without that line it moves up to row 3, y 120.
            int row = 1;
            if (general) Line(dc, row++, Tr6(kBinaryOutputsLine), kGreen);
            Line(dc, row++, Tr6(kLightingGroupsLine), kGreen);
            Line(dc, row++, Tr6(kResultBitsLine), kGreen);
            // The note depends on period type 1 alone, for both the normal and the inverted texts.
            if (c.note)
                Line(dc, row, Tr6(periodType == 1 ? kNoteOtherCannot : kNoteOtherCan),
                     periodType == 1 ? kRed : kGreen);
        }
    }
    // Must stay on the common path after all branches: GDI does not delete a font that is still
    // selected.
    dc.SelectObject(previous);
}

// --- the dialog ---

CScheduleDialog::CScheduleDialog(UINT templateId, const SectionCodec& codec, int pictureId, int highestAction)
    : CDeviceDialog(templateId, codec), m_pictureId(pictureId), m_highestAction(highestAction) {
    // Only the shortcuts to other windows are connected here; they need nothing from the record
    // being edited.
    ON_BN_CLICKED(IDC_SCH_VIEW_MENU, &CScheduleDialog::OnViewMenu);
    ON_BN_CLICKED(IDC_SCH_ADJ_MENU, &CScheduleDialog::OnAdjMenu);
    ON_BN_CLICKED(IDC_SCH_CLOCK, &CScheduleDialog::OnClock);
}

// Runs in both directions: from members to controls when showing, back again when saving. Each DDV
// check comes right after the DDX of the same value, the order MFC asks for, so that a refused
// value is tied to its own control.
void CScheduleDialog::DoDataExchange(CDataExchange* pDX) {
    CDeviceDialog::DoDataExchange(pDX);
    DDX_Check(pDX, IDC_SCH_ENABLED, m_enabled);
    DDX_ListValue(pDX, IDC_SCH_ACTION, m_action);
    DDX_Text(pDX, IDC_SCH_START_HOUR, m_startHour);
    DDV_MinMaxInt(pDX, m_startHour, 0, 23);
    DDX_Text(pDX, IDC_SCH_START_MINUTE, m_startMinute);
    DDV_MinMaxInt(pDX, m_startMinute, 0, 59);
    DDX_ListValue(pDX, IDC_SCH_MONTH, m_month);
    DDX_Text(pDX, IDC_SCH_DAY, m_day);
    // The check does not look at the month, so even for a weekly schedule, where the field is
    // disabled, the day has to stay within 1 to 31.
    DDV_MinMaxInt(pDX, m_day, 1, 31);
    // Relies on the eight check boxes having consecutive ids, starting with Sunday.
    for (int d = 0; d < kDayChecks; ++d)
        DDX_Check(pDX, IDC_SCH_SUNDAY + d, m_dayChecks[static_cast<std::size_t>(d)]);
    DDX_Text(pDX, IDC_SCH_END_HOUR, m_endHour);
    DDV_MinMaxInt(pDX, m_endHour, 0, 23);
    DDX_Text(pDX, IDC_SCH_END_MINUTE, m_endMinute);
    DDV_MinMaxInt(pDX, m_endMinute, 0, 59);
    DDX_ListValue(pDX, IDC_SCH_PERIOD_TYPE, m_periodType);
    DDX_Text(pDX, IDC_SCH_NAME, m_name);
    // The name is limited to 50 characters at entry.
    DDV_MaxChars(pDX, m_name, 50);
    DDX_Check(pDX, IDC_SCH_ALLOW_DISABLE, m_allowDisableAll);
    DDX_Check(pDX, IDC_SCH_DOC_DISABLED, m_docDisabled);
}

BOOL CScheduleDialog::OnInitDialog() {
    auto fill = [this](int id, const char* const* items, int count) {
        if (auto* list = dynamic_cast<CComboBox*>(GetDlgItem(id)))
            for (int i = 0; i < count; ++i)
                list->AddString(items[i]);
    };
    // The highest action is itself a valid index, hence the + 1: a dialog whose highest action is
    // 3 offers items 0 to 3. The list indexes are the action values, so only the tail of the list
    // can be left out.
    fill(IDC_SCH_ACTION, kScheduleActionItems, m_highestAction + 1);
    // Thirteen entries because index 0 means weekly; the months follow as 1 to 12.
    fill(IDC_SCH_MONTH, kScheduleMonthItems, 13);
    fill(IDC_SCH_PERIOD_TYPE, kSchedulePeriodItems, 2);
    // Called last, since the base class shows the members through DoDataExchange: DDX_ListValue
    // would find empty lists and clear the selections.
    return CDeviceDialog::OnInitDialog();
}

void CScheduleDialog::OnPaint() {
    // The base class paints first; the illustration is then drawn on top and would otherwise be
    // covered.
    CDeviceDialog::OnPaint();
    RedrawIllustration();
}

// Collects the members, not the controls, so what the user has just typed is included only after
// an UpdateData(TRUE) that succeeded.
ScheduleFields CScheduleDialog::CommonFields() const {
    ScheduleFields f;
    f.enabled = m_enabled != 0;
    f.action = m_action;
    f.startHour = m_startHour;
    f.startMinute = m_startMinute;
    f.month = m_month;
    f.day = m_day;
    for (int d = 0; d < kDayChecks; ++d)
        f.days[static_cast<std::size_t>(d)] = m_dayChecks[static_cast<std::size_t>(d)] != 0;
    f.endHour = m_endHour;
    f.endMinute = m_endMinute;
    // A period type without a valid selection counts as type 0, so the result never carries a
    // negative one.
    f.periodType = m_periodType < 0 ? 0 : m_periodType;
    return f;
}

// The counterpart of CommonFields. It changes only the members; the controls follow with
// UpdateData(FALSE), and the day controls' state with EnableDaySelector.
void CScheduleDialog::SetCommonFields(const ScheduleFields& f) {
    m_enabled = f.enabled ? 1 : 0;
    m_action = f.action;
    m_startHour = f.startHour;
    m_startMinute = f.startMinute;
    m_month = f.month;
    m_day = f.day;
    for (int d = 0; d < kDayChecks; ++d)
        m_dayChecks[static_cast<std::size_t>(d)] = f.days[static_cast<std::size_t>(d)] ? 1 : 0;
    m_endHour = f.endHour;
    m_endMinute = f.endMinute;
    m_periodType = f.periodType;
}

// Works out the day and the day checks again from the record's byte 4, the day selector. The free
// function of the same name does this on a copy of the fields, and only the day and the checks are
// taken back from it.
void CScheduleDialog::ApplyDaySelector() {
    ScheduleFields f = CommonFields();
    ::ApplyDaySelector(f, m_record[4]);
    m_day = f.day;
    for (int d = 0; d < kDayChecks; ++d)
        m_dayChecks[static_cast<std::size_t>(d)] = f.days[static_cast<std::size_t>(d)] ? 1 : 0;
    // Refreshes all controls from the members, not just the days, so entries not yet taken over
    // with UpdateData(TRUE) are replaced.
    UpdateData(FALSE);
    EnableDaySelector(m_enabled != 0);
}

// Month index 0 means weekly: the day checks are then open and the day of the month is closed, and
// any real month reverses this. With enabled false both groups are closed. It goes by m_month, so
// that member must be current.
void CScheduleDialog::EnableDaySelector(bool enabled) {
    const bool weekly = m_month == 0;
    EnableControl(IDC_SCH_DAY, enabled && !weekly);
    for (int d = 0; d < kDayChecks; ++d)
        EnableControl(IDC_SCH_SUNDAY + d, enabled && weekly);
}

void CScheduleDialog::EnableControl(int id, bool enable) {
    // An id the dialog's template does not contain is skipped, so one list of ids can serve
    // different templates.
    if (CWnd* control = GetDlgItem(id)) control->EnableWindow(enable ? TRUE : FALSE);
}

void CScheduleDialog::ShowStatus(const std::string& text) {
    SetDlgItemText(IDC_SCH_STATUS, text);
}

// Draws directly into the picture frame, outside the frame's own painting, so it has to run again
// after each OnPaint and whenever a field that affects the picture changes.
void CScheduleDialog::RedrawIllustration() {
    CWnd* frame = GetDlgItem(m_pictureId);
    if (!frame) return;
    CDC* dc = frame->GetDC();
    if (!dc) return;
    // The scale has to be set before drawing, since the illustration uses fixed coordinates.
    ScaleDrawnPanel(*dc, *this, *frame);
    DrawIllustration(*dc);
    // Pairs with GetDC; an early return added between the two would leak the device context.
    frame->ReleaseDC(dc);
}

// Copies the record's bytes, not the controls: edits that have not reached m_record are not part
// of the copy. Paste is opened here at once because there is now something to paste.
void CScheduleDialog::KeepCopy() {
    m_copy = m_record;
    m_copyAvailable = true;
    EnableControl(IDC_SCH_PASTE, true);
}

// Closes the buttons while a transfer runs and opens them afterwards. Exit is among them, so the
// dialog cannot be left with that button halfway. The ids in own are the calling dialog's
// additional buttons.
void CScheduleDialog::EnableWorkingButtons(bool enable, std::initializer_list<int> own) {
    const int working[] = {IDC_SCH_READ,         IDC_SCH_SAVE_CHANGES,      IDC_SCH_COPY, IDC_SCH_DOCUMENT,
                           IDC_SCH_SAVE_TO_DISK, IDC_SCH_RESTORE_FROM_DISK, IDCANCEL};
    for (int id : working)
        EnableControl(id, enable);
    // Opened only if KeepCopy has run; it closes along with the others in any case.
    EnableControl(IDC_SCH_PASTE, enable && m_copyAvailable);
    for (int id : own)
        EnableControl(id, enable);
}

void CScheduleDialog::CheckWritten(int schedule, bool sent, const std::optional<ScheduleBytes>& readBack,
                                   const ScheduleBytes& wanted) {
    // Problems are collected only during a project transfer; at other times this does nothing.
    if (!InProjectTransfer()) return;
    // The tests go from the earliest failure to the latest, so one write reports at most one
    // problem. The read-back has to be tested for presence before it is dereferenced, and then the
    // whole record must match what was sent.
    if (!sent)
        NoteProblem(Format("schedule %d: the controller refused the write", schedule));
    else if (!readBack)
        NoteProblem(Format("schedule %d: the write could not be read back", schedule));
    else if (*readBack != wanted)
        NoteProblem(Format("schedule %d: the controller holds another record than the one written", schedule));
}

// Pairs control ids with pointers to text sets, so a caption for a new shared control takes one
// more row. The text is chosen in the loop, not when the table is built.
void CScheduleDialog::SetCommonCaptions() {
    for (const CaptionText& caption : std::initializer_list<CaptionText>{
             {IDC_SCH_READ, &kCaptionRead},
             {IDC_SCH_SAVE_CHANGES, &kCaptionSaveChanges},
             {IDC_SCH_SAVE_TO_DISK, &kCaptionSaveToDisk},
             {IDC_SCH_RESTORE_FROM_DISK, &kCaptionRestoreFromDisk},
             {IDC_SCH_ENABLED, &kScheduleEnabledCaption},
             {IDC_SCH_NUMBER_GROUP, &kNumberGroupCaption},
             {IDC_SCH_CONFIG_GROUP, &kConfigGroupCaption},
             {IDC_SCH_TYPE_CAPTION, &kTypeCaption},
             {IDC_SCH_START_CAPTION, &kStartCaption},
             {IDC_SCH_END_CAPTION, &kEndCaption},
             {IDC_SCH_PERIOD_CAPTION, &kPeriodCaption},
             {IDC_SCH_DATE_CAPTION, &kDateCaption},
             {IDC_SCH_DAY_CAPTION, &kMonthDayCaption},
             {IDC_SCH_WEEKDAY_CAPTION, &kWeekDayCaption},
             {IDC_SCH_NAME_CAPTION, &kNameCaption},
             {IDC_SCH_COPY, &kCopyCaption},
             {IDC_SCH_PASTE, &kPasteCaption},
             {IDC_SCH_DOCUMENT, &kDocumentCaption},
             {IDC_SCH_DOC_DISABLED, &kDocDisabledCaption},
             {IDC_SCH_ALLOW_DISABLE, &kAllowDisableCaption},
             {IDC_SCH_VIEW_MENU, &kViewMenuCaption},
             {IDC_SCH_ADJ_MENU, &kAdjMenuCaption},
             {IDC_SCH_CLOCK, &kClockCaption},
             {IDCANCEL, &kCaptionExit}})
        SetDlgItemText(caption.id, Tr6(*caption.text));
    // The day boxes are set apart from the table because their ids and texts both follow the
    // index.
    for (int d = 0; d < kDayChecks; ++d)
        SetDlgItemText(IDC_SCH_SUNDAY + d, Tr6(kDayCaptions[d]));
}

// The window is opened through a hook that may be unset; the user then gets a message instead of a
// click without effect. OnAdjMenu follows the same pattern.
void CScheduleDialog::OnViewMenu() {
    if (g_shellHooks.openIoStatusMenu)
        g_shellHooks.openIoStatusMenu();
    else
        AfxMessageBox(Tr6(kNotAvailableText), MB_ICONINFORMATION);
}

void CScheduleDialog::OnAdjMenu() {
    if (g_shellHooks.openSettingsMenu)
        g_shellHooks.openSettingsMenu();
    else
        AfxMessageBox(Tr6(kNotAvailableText), MB_ICONINFORMATION);
}

void CScheduleDialog::OnClock() {
    // In emulator mode the notice replaces the clock, which is why this comes first and returns.
    // If no notice hook is set, the click goes on to the clock as in normal operation.
    if (g_emulatorMode && g_shellHooks.showEmulatorNotice) {
        g_shellHooks.showEmulatorNotice();
        return;
    }
    if (g_shellHooks.openClock)
        g_shellHooks.openClock();
    else
        AfxMessageBox(Tr6(kNotAvailableText), MB_ICONINFORMATION);
}
