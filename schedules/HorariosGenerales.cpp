/*
 * Edits the general schedules SCH-201..400 held in a controller: one record at a time in a dialog,
 * or in loops that disable, save, restore or list them. ReadGeneralSchedule is the centre: it
 * fetches the record of the number shown into m_record, unpacks it into the field members and
 * shows them. WriteGeneralSchedule goes the other way, packing the members and handing the bytes
 * to SendSchedule, which sends them and then reads the schedule again. Both work on
 * m_scheduleNumber, so each loop calls ShowNumber first. Interactively the controls are the source
 * of the members; during a project transfer the members alone count.
 */
#include "schedules/HorariosGenerales.h"

#include <algorithm>

#include "device/DeviceTexts.h"
#include "device/ReportWriter.h"
#include "link/SendAndWait.h"
#include "link/Tables.h"
#include "platform/io/Encoding.h"
#include "platform/io/TextFile.h"
#include "platform/ui/MessageLoop.h"
#include "resources/celmora/ScheduleTemplates.h"
#include "schedules/LabelTexts.h"
#include "state/Project.h"
#include "state/RunMode.h"
#include "state/Settings.h"

namespace {

constexpr const char* kListingFile = "HORARIOS_GRLS.TXT";
// Schedule numbers start at 1, so the last number equals the count and is included in the loops.
// Tables and frames take number - 1: SCH-400 is index 399.
constexpr int kLastGeneralSchedule = kScheduleCount;
// Bounds the value field on both sides, from -1e13 to 1e13. The narrower limits of ADB and ADI
// depend on the action and are checked in DestinationAllowed.
constexpr float kValueLimit = 1e13f;

const Texts6 kWriteFileError = EveryLanguage("Error writing HOR_GRLS.INI");
const Texts6 kReadFileError = EveryLanguage("Error reading HOR_GRLS.INI");
constexpr const char* kRestoreTag = "HorariosGenerales(1243)";
constexpr const char* kListingError = "Error writing HORARIOS_GRLS.TXT";

const Texts6 kTitle = {
    "Horarios generales SCH-201..400", "General schedules SCH-201..400", W("Horaires généraux SCH-201..400"),
    W("Allgemeine Zeitpläne SCH-201..400"), "Orari generali SCH-201..400", "Algemene schema's SCH-201..400",
};
const Texts6 kListingTitle = {
    "  [HORARIOS GENERALES 201..400]\n", "  [GENERAL SCHEDULES 201..400]\n",
    W("  [HORAIRES GÉNÉRAUX 201..400]\n"), "  [ALLGEMEINE ZEITPLAN 201..400]\n",
    "  [ORARI GENERALI 201..400]\n",      "  [ALGEMEEN SCHEMA 201..400]\n",
};
const Texts6 kLastActive = {
    "\n*** Ultimo horario general activo [%03d] ***\n", "\n*** Last active general schedule [%03d] ***\n",
    W("\n*** Dernier programme général actif [%03d] ***\n"), "\n*** Letzte aktive allgemeine Zeitplan [%03d] ***\n",
    "\n*** Ultimo orario generale attiva [%03d] ***\n",  "\n*** Laatst actief algemene schema [%03d] ***\n",
};
const Texts6 kTypeNotValid = {
    W("Tipo no válido para horarios generales."), "Type not valid for general schedules.",
    W("Type non valide pour les horaires généraux."), W("Ungültiger Typ für allgemeine Zeitpläne."),
    "Tipo non valido per i programmi generali.",  "Ongeldig type voor algemeen schema.",
};
const Texts6 kBoRefused = {
    "Salidas binarias debe ser SB-1..60.",    "Binary outputs should be BO-1..60",
    W("sorties binaires doivent être SB-1..60"), W("Binärausgänge müssen BA-1..60 sein"),
    "Uscite binarie devono essere UB-1..60",  "Binaire uitgangen moeten BU-1..60 zijn",
};
const Texts6 kCommandRefused = {
    W("Para este comando el valor debe ser: SB-1..60 ó RES_BIT-1..255"),
    "For this command the value must be: BO-1..60 or RES_BIT-1..255",
    W("Pour cette commande, la valeur doit être: SB-1..60 ou RES_BIT-1..255"),
    W("Für diesen Befehl sollte der Wert sein: BA-1..60 oder RES_BIT-1..255"),
    "Per questo comando, il valore dovrebbe essere: UB-1..60 o RES_BIT-1..255",
    "Voor deze opdracht, moet de waarde ervan: BU-1..60 of RES_BIT-1..255",
};
const Texts6 kAdbValueRefused = {
    "Para Registro byte ADB-1..100 el valor debe ser de 0 a 255",
    "For ADB-1..100 Byte Register the value must be 0 to 255",
    W("Pour vous inscrire ADB-1..100 valeur doit être entre 0 et 255"),
    "Um sich zu registrieren ADB-1..100 Wert muss von 0 bis 255 sein",
    "Per registrare ADB-1..100 valore deve essere tra 0 e 255",
    "ADB-1..100 registreren waarde moet 0-255 zijn",
};
const Texts6 kAdiValueRefused = {
    "Para Registro byte ADI-1..100 el valor debe ser de 0 a 65535",
    "For ADI-1..100 Byte Register the value must be 0 to 65535",
    W("Pour vous inscrire ADI-1..100 valeur doit être entre 0 et 65535"),
    "Um sich zu registrieren ADI-1..100 Wert muss von 0 bis 65535 sein",
    "Per registrare ADI-1..100 valore deve essere tra 0 e 65535",
    "ADI-1..100 registreren waarde moet 0-65535 zijn",
};
const Texts6 kRegisterNumberRefused = {
    "El numero de registro para ADF, ADI y ADB debe ser entre 1 y 100",
    "The register number for ADF, ADI and ADB must be between 1 and 100",
    W("Le numéro de l'enregistrement pour le ADF, ADI et la ADB doit être comprise entre 1 et 100"),
    W("Die Nummer des Datensatzes für ADF, ADI und ADB muss zwischen 1 und 100"),
    "Il numero di record per ADF, ADI e ADB deve essere compreso tra 1 e 100",
    "Het nummer van de plaat voor de ADF, ADI en ADB moet tussen de 1 en 100",
};
const Texts6 kResFltNumberRefused = {
    "El numero de registro para RES_FLT debe ser entre 1 y 40",
    "The register number for RES_FLT must be between 1 and 40",
    W("Le numéro de l'enregistrement pour le RES_FLT doit être comprise entre 1 et 40"),
    W("Die Nummer des Datensatzes für RES_FLT muss zwischen 1 und 40"),
    "Il numero di record per RES_FLT deve essere compreso tra 1 e 40",
    "Het nummer van de plaat voor de RES_FLT moet tussen de 1 en 40",
};
const Texts6 kAdjustRefused = {
    W("Para el comando de ajustar valor, solo los siguientes rangos están permitidos:\nADF-1..100\nADI-1..100\n "
      "ADB-1..100\nRegistro float RES_FLT-1..40\n"),
    "For the adjust value command, only the following ranges are allowed:\nADF, ADI and ADB must be between 1 "
    "and 100 or RES_FLT 1-40",
    W("Pour la commande adjust value, seules les plages suivantes sont autorisées:\nADF, ADI et la ADB doit être "
      "comprise entre 1 et 100 ou RES_FLT 1-40"),
    W("Für den Befehl 'Wert anpassen' sind nur die folgenden Bereiche zulässig:\nADF, ADI und ADB muss zwischen "
      "1 und 100 oder RES_FLT 1-40"),
    "Per il comando di regolazione del valore, sono consentiti solo i seguenti intervalli:\nADF, ADI e ADB deve "
    "essere compreso tra 1 e 100 o RES_FLT 1-40",
    "Voor het commando waarde aanpassen zijn alleen de volgende bereiken toegestaan:\nADF, ADI en ADB moet "
    "tussen de 1 en 100 of RES_FLT 1-40",
};
const Texts6 kDisableAllCaption = {"Deshabilitar todos", "Disable all", W("Tout désactiver"),
                                   "Alle deaktivieren", "Disabilita tutti", "Alles uitschakelen"};
const Texts6 kValueGroupCaption = {"Comandar un valor", "Command a value", "Commander une valeur",
                                   "Einen Wert befehlen", "Comandare un valore", "Een waarde sturen"};
const Texts6 kObjectTypeCaption = {"Tipo", "Type", "Type", "Typ", "Tipo", "Type"};
const Texts6 kValueCaption = {"Valor", "Value", "Valeur", "Wert", "Valore", "Waarde"};

// Tells which types can be the target of kSetValue. DestinationAllowed refuses any other type for
// that action.
bool IsValueType(int type) {
    return type == kObjADF || type == kObjADI || type == kObjADB || type == kObjResFlt;
}

} // namespace

CHorariosGenerales::CHorariosGenerales()
    : CScheduleDialog(IDD_HORARIOS_GENERALES, kGeneralCodec, IDC_SCH_GENERAL_PICTURE, kSetValue) {
    UseSectionFileTexts({&kLabelOverwrite, &kWriteFileError, nullptr, &kReadFileError});
    m_action = kTurnOn;
    m_periodType = 1;
    m_enabled = 0;
    m_month = 1;
    m_day = 1;
    ON_BN_CLICKED(IDC_SCH_READ, &CHorariosGenerales::OnRead);
    ON_BN_CLICKED(IDC_SCH_SAVE_CHANGES, &CHorariosGenerales::OnSaveChanges);
    ON_BN_CLICKED(IDC_SCH_PREV, &CHorariosGenerales::OnPrevious);
    ON_BN_CLICKED(IDC_SCH_NEXT, &CHorariosGenerales::OnNext);
    ON_CBN_SELCHANGE(IDC_SCH_ACTION, &CHorariosGenerales::OnActionChange);
    // The times share the action's handler because the illustration depends on them:
    // DrawIllustration asks IsInvertedPeriod about the current fields, so a changed hour or minute
    // needs a redraw.
    for (int id : {IDC_SCH_START_HOUR, IDC_SCH_START_MINUTE, IDC_SCH_END_HOUR, IDC_SCH_END_MINUTE})
        ON_EN_CHANGE(id, &CHorariosGenerales::OnActionChange);
    ON_CBN_SELCHANGE(IDC_SCH_OBJECT_TYPE, &CHorariosGenerales::OnTypeChange);
    ON_CBN_SELCHANGE(IDC_SCH_PERIOD_TYPE, &CHorariosGenerales::OnTypeChange);
    ON_CBN_SELCHANGE(IDC_SCH_MONTH, &CHorariosGenerales::OnMonthChange);
    ON_BN_CLICKED(IDC_SCH_ENABLED, &CHorariosGenerales::OnEnabled);
    ON_BN_CLICKED(IDC_SCH_COPY, &CHorariosGenerales::OnCopy);
    ON_BN_CLICKED(IDC_SCH_PASTE, &CHorariosGenerales::OnPaste);
    ON_BN_CLICKED(IDC_SCH_ALLOW_DISABLE, &CHorariosGenerales::OnAllowDisable);
    ON_BN_CLICKED(IDC_SCH_DISABLE_ALL, &CHorariosGenerales::OnDisableAll);
    ON_BN_CLICKED(IDC_SCH_SAVE_TO_DISK, &CHorariosGenerales::OnSaveToDisk);
    ON_BN_CLICKED(IDC_SCH_RESTORE_FROM_DISK, &CHorariosGenerales::OnRestoreFromDisk);
    ON_BN_CLICKED(IDC_SCH_DOCUMENT, &CHorariosGenerales::OnDocument);
}

// The range checks matter beyond the display: when TakeFields gets false from UpdateData, its
// callers stop. That keeps m_scheduleNumber - 1 a valid index for the name table when the number
// was typed in.
void CHorariosGenerales::DoDataExchange(CDataExchange* pDX) {
    CScheduleDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_SCH_NUMBER, m_scheduleNumber);
    DDV_MinMaxInt(pDX, m_scheduleNumber, kFirstGeneralSchedule, kLastGeneralSchedule);
    DDX_Text(pDX, IDC_SCH_DESTINATION, m_hiddenDestination);
    DDV_MinMaxInt(pDX, m_hiddenDestination, 1, 255);
    DDX_ListValue(pDX, IDC_SCH_OBJECT_TYPE, m_type);
    DDX_Text(pDX, IDC_SCH_POINT_NUMBER, m_pointNumber);
    DDV_MinMaxInt(pDX, m_pointNumber, 1, 255);
    DDX_Text(pDX, IDC_SCH_VALUE, m_value);
    DDV_MinMaxFloat(pDX, m_value, -kValueLimit, kValueLimit);
}

BOOL CHorariosGenerales::OnInitDialog() {
    // The list gets its items before the base class runs and before the first exchange, so that
    // DDX_ListValue has entries to select from.
    if (auto* list = dynamic_cast<CComboBox*>(GetDlgItem(IDC_SCH_OBJECT_TYPE)))
        for (const char* item : kScheduleTypeItems)
            list->AddString(item);
    CScheduleDialog::OnInitDialog();
    OpenForCommandLine("general schedules", 25);
    LoadScheduleNames();
    m_scheduleNumber = kFirstGeneralSchedule;
    // Puts the first number into its control before the read. Outside a project transfer
    // ReadGeneralSchedule starts by taking the fields from the controls, and would otherwise not
    // see the number just assigned.
    UpdateData(FALSE);
    ReadGeneralSchedule();
    m_copyAvailable = false;
    m_pastePending = false;
    m_valuePastePending = false;
    RedrawIllustration();
    StartTimer(100);
    SetCaptions(kTitle, {{IDC_SCH_DISABLE_ALL, &kDisableAllCaption},
                         {IDC_SCH_VALUE_GROUP, &kValueGroupCaption},
                         {IDC_SCH_OBJECT_TYPE_CAPTION, &kObjectTypeCaption},
                         {IDC_SCH_VALUE_CAPTION, &kValueCaption}});
    SetCommonCaptions();
    if (g_gtw7Standalone) SetWindowText(Tr6(kTitle) + " / GTW7");
    return TRUE;
}

void CHorariosGenerales::OnTimer(UINT_PTR idEvent) {
    if (idEvent != 1) return;
    // The timer serves once. It is stopped before the work starts, so a further tick cannot start
    // the transfer a second time while the first is still running.
    KillTimer(1);
    if (TakeTransferTick()) RunProjectTransfer();
}

// Draws from the members, not from the controls, so the edit handlers call TakeFields before they
// ask for a redraw.
void CHorariosGenerales::DrawIllustration(CDC& dc) {
    DrawScheduleIllustration(dc, m_action, m_periodType, IsInvertedPeriod(CommonFields()), true);
}

// Brings the members up to date with the controls; false means that a field did not pass its check
// and the caller must stop. In a project transfer it succeeds without touching the controls,
// because there the code sets the members itself and an exchange would overwrite them.
bool CHorariosGenerales::TakeFields() {
    return InProjectTransfer() || UpdateData(TRUE);
}

// Sets the member and the control together. With the member alone, the next TakeFields outside a
// transfer would bring the old number back, and the read or write would go to the wrong schedule.
void CHorariosGenerales::ShowNumber(int number) {
    m_scheduleNumber = number;
    SetDlgItemInt(IDC_SCH_NUMBER, static_cast<UINT>(number));
}

// --- one record ---

bool CHorariosGenerales::ReadGeneralSchedule() {
    if (!TakeFields()) return false;
    const int index = m_scheduleNumber - 1;
    ShowStatus(Format(Tr6(kScheduleNumberText).c_str(), m_scheduleNumber));
    // The name comes from the local table, not from the controller, and is loaded before the port
    // is opened. WriteGeneralSchedule stores m_name under the current number, so it has to belong
    // to this schedule even when the controller does not answer.
    m_name = g_scheduleNames[static_cast<std::size_t>(index)];
    SetDlgItemText(IDC_SCH_NAME, m_name);
    OperationPort port(*this);
    if (!port) return false;
    BeginWaitCursor();
    std::string reply;
    std::optional<ScheduleBytes> bytes;
    // The reply is decoded only after a successful exchange. A failed exchange and a reply that
    // cannot be decoded both leave bytes empty and take the same way out below.
    if (SendAndWait(ScheduleReadFrame(index), reply) == 0) bytes = ScheduleFromReply(reply);
    EndWaitCursor();
    if (!bytes) {
        // Marks the fields as not belonging to this schedule, which keeps Navigate from writing
        // them back and OnCopy from copying them.
        m_recordKnown = false;
        return false;
    }
    // Kept from the controller's own reply, before a paste can replace the bytes. The listing
    // looks here for the end mark.
    m_byte0 = (*bytes)[0];
    if (m_pastePending) {
        *bytes = m_copy;
        m_pastePending = false;
    }
    m_record = *bytes;
    m_recordKnown = true;
    ScheduleFields f = UnpackSchedule(m_record, kSetValue);
    // The copied value replaces the unpacked one only if the record's action is kSetValue. The
    // flag is cleared either way, so it cannot affect a later read.
    if (m_valuePastePending && f.action == kSetValue) f.value = m_copyValue;
    m_valuePastePending = false;
    SetCommonFields(f);
    m_pointNumber = f.number;
    m_type = f.type;
    m_value = f.value;
    const bool valueType = IsValueType(m_type);
    for (int id : {IDC_SCH_OBJECT_TYPE, IDC_SCH_POINT_NUMBER, IDC_SCH_VALUE})
        EnableControl(id, valueType);
    UpdateData(FALSE);
    ApplyEnabledState();
    return true;
}

// Checks the type, number and value against the action and tells the user the first reason for
// refusal. The value is tested before the number: ADI-120 with 70000 is refused for the value, and
// with 500 for the number. The lower limit of the number is not tested here; for typed input the
// exchange keeps it at 1 or more.
bool CHorariosGenerales::DestinationAllowed() {
    const Texts6* refusal = nullptr;
    if (m_action == kSetValue) {
        // Written as a negated range so that a NaN, which fails every comparison, is refused too.
        if (m_type == kObjADB && !(m_value >= 0.0f && m_value <= 255.0f))
            refusal = &kAdbValueRefused;
        else if (m_type == kObjADI && !(m_value >= 0.0f && m_value <= 65535.0f))
            refusal = &kAdiValueRefused;
        else if ((m_type == kObjADF || m_type == kObjADI || m_type == kObjADB) && m_pointNumber > 100)
            refusal = &kRegisterNumberRefused;
        else if (m_type == kObjResFlt && m_pointNumber > 40)
            refusal = &kResFltNumberRefused;
        else if (!IsValueType(m_type))
            refusal = &kAdjustRefused;
    } else if (m_type == kObjBO) {
        // Only binary outputs have a limit here. RES_BIT passes with any number, its 1..255 range
        // being kept by the field exchange.
        if (m_pointNumber > 60) refusal = &kBoRefused;
    } else if (m_type != kObjResBit) {
        refusal = &kCommandRefused;
    }
    if (!refusal) return true;
    Tell(Tr6(*refusal));
    return false;
}

// Packs the shown fields and sends them to the schedule shown. The name is stored before the
// checks, so it is kept even when the destination is refused. Only enabled schedules are checked;
// a disabled one is sent with whatever destination it has. The result is false when the fields are
// invalid, the destination is refused or the sending failed.
bool CHorariosGenerales::WriteGeneralSchedule() {
    if (!TakeFields()) return false;
    const int number = m_scheduleNumber;
    g_scheduleNames[static_cast<std::size_t>(number - 1)] = ScheduleName(m_name);
    SaveScheduleNames();
    // The checks are the user's guard; a project restore writes the file as it is.
    if (!InProjectTransfer() && m_enabled && !DestinationAllowed()) return false;
    ScheduleFields f = CommonFields();
    f.type = m_type;
    f.number = m_pointNumber;
    f.value = m_value;
    return SendSchedule(number, PackSchedule(f));
}

// Sends the given bytes unchanged, then reads the schedule again. The number passed must also be
// the one shown, because the read back uses m_scheduleNumber. The result tells whether the write
// was sent, not whether the stored record matches; the comparison is left to CheckWritten.
bool CHorariosGenerales::SendSchedule(int number, const ScheduleBytes& wanted) {
    bool sent = false;
    {
        // The port object lives only in this block. ReadGeneralSchedule makes its own, so this one
        // has to be gone before the read back starts.
        OperationPort port(*this);
        if (!port) return false;
        BeginWaitCursor();
        std::string reply;
        sent = SendAndWait(ScheduleWriteFrame(number - 1, wanted), reply) == 0;
        EndWaitCursor();
    }
    // The controller's record is shown as it stored it.
    const bool readBack = ReadGeneralSchedule();
    // After a failed read back m_record still holds older bytes, so an empty optional is passed
    // instead of letting them count as the controller's answer.
    CheckWritten(number, sent, readBack ? std::optional(m_record) : std::nullopt, wanted);
    return sent;
}

// --- the fields' rules ---

void CHorariosGenerales::ApplyActionRules() {
    if (m_action == kTurnOffBlink) {
        // A project save reads such a record as it is: the file takes its bytes.
        if (!InProjectTransfer()) Tell(Tr6(kTypeNotValid));
        // Changes the field only. m_record keeps the bytes as read, and SaveToDisk takes its data
        // from there.
        m_action = kTurnOff;
        UpdateData(FALSE);
    }
    const bool enabled = m_enabled != 0;
    const bool period = m_action == kOnPeriod;
    const bool value = m_action == kSetValue;
    for (int id : {IDC_SCH_END_HOUR, IDC_SCH_END_MINUTE, IDC_SCH_PERIOD_TYPE})
        EnableControl(id, enabled && period);
    EnableControl(IDC_SCH_VALUE, enabled && value);
    EnableControl(IDC_SCH_OBJECT_TYPE, enabled);
    EnableControl(IDC_SCH_POINT_NUMBER, enabled);
    RedrawIllustration();
}

// Enables or disables the fields to suit m_enabled. For an enabled schedule the action and the
// month decide the rest, so their rules run after the common controls are switched on.
void CHorariosGenerales::ApplyEnabledState() {
    const bool enabled = m_enabled != 0;
    for (int id : {IDC_SCH_ACTION, IDC_SCH_START_HOUR, IDC_SCH_START_MINUTE, IDC_SCH_DESTINATION, IDC_SCH_MONTH})
        EnableControl(id, enabled);
    if (enabled) {
        ApplyActionRules();
        ApplyDaySelector();
    } else {
        for (int id : {IDC_SCH_END_HOUR, IDC_SCH_END_MINUTE, IDC_SCH_PERIOD_TYPE, IDC_SCH_OBJECT_TYPE,
                       IDC_SCH_POINT_NUMBER, IDC_SCH_VALUE})
            EnableControl(id, false);
        EnableDaySelector(false);
    }
    // Takes the controls back into the members once the rules have run, so that both agree. In a
    // transfer the members lead and are left alone.
    if (!InProjectTransfer()) UpdateData(TRUE);
}

void CHorariosGenerales::OnActionChange() {
    if (!TakeFields()) return;
    ApplyActionRules();
}

void CHorariosGenerales::OnTypeChange() {
    if (!TakeFields()) return;
    RedrawIllustration();
}

void CHorariosGenerales::OnMonthChange() {
    if (!TakeFields()) return;
    ApplyDaySelector();
}

void CHorariosGenerales::OnEnabled() {
    if (!TakeFields()) return;
    ApplyEnabledState();
}

// --- navigation, copy and paste ---

void CHorariosGenerales::Navigate(int step) {
    if (!TakeFields()) return;
    // A record never read is not written back: constructor defaults would overwrite a schedule.
    if (m_recordKnown) WriteGeneralSchedule();
    // The number stops at either end: Next on SCH-400 stays there and reads the same schedule
    // again.
    ShowNumber(std::clamp(m_scheduleNumber + step, kFirstGeneralSchedule, kLastGeneralSchedule));
    ReadGeneralSchedule();
}

void CHorariosGenerales::OnCopy() {
    if (!TakeFields() || !m_recordKnown) return;
    // Writing first makes the copy match what the controller stored, edits included. The write
    // ends with a read, which can fail and clear m_recordKnown, so the flag is tested a second
    // time.
    WriteGeneralSchedule();
    if (!m_recordKnown) return;
    KeepCopy();
    // The value is kept beside the bytes, and the next paste puts it back for a kSetValue record.
    m_copyValue = m_value;
}

// Shows the copy in the schedule on screen without sending it. The controller gets it with a later
// write, by saving the changes or by moving to another schedule.
void CHorariosGenerales::OnPaste() {
    if (!m_copyAvailable) return;
    m_pastePending = true;
    m_valuePastePending = true;
    ReadGeneralSchedule();
}

void CHorariosGenerales::OnAllowDisable() {
    if (!TakeFields()) return;
    EnableControl(IDC_SCH_DISABLE_ALL, m_allowDisableAll != 0);
}

void CHorariosGenerales::OnDisableAll() {
    if (!TakeFields() || !m_allowDisableAll) return;
    for (int number = kFirstGeneralSchedule; number <= kLastGeneralSchedule; ++number) {
        // Lets the dialog handle its messages between records. Closing it during the loop ends the
        // work before the next schedule, and those already cleared stay cleared.
        PumpMessage();
        if (IsEnded()) return;
        ShowNumber(number);
        // The fields are overwritten just below, but the read is still needed: it loads this
        // schedule's name. Without it the write would store the previous schedule's name under
        // this number.
        ReadGeneralSchedule();
        m_value = 0.0f;
        m_dayChecks = {};
        m_startHour = m_startMinute = m_endHour = m_endMinute = 0;
        m_action = kTurnOff;
        m_periodType = 1;
        m_hiddenDestination = 1;
        m_month = 1;
        m_day = 1;
        m_pointNumber = 1;
        m_type = kObjResBit;
        m_enabled = 0;
        // The write begins with TakeFields, so the cleared members must be in the controls first,
        // or the old contents would be taken back and sent.
        UpdateData(FALSE);
        WriteGeneralSchedule();
    }
}

// --- section file ---

void CHorariosGenerales::WorkingButtons(bool enable) {
    EnableWorkingButtons(enable, {IDC_SCH_PREV, IDC_SCH_NEXT});
}

void CHorariosGenerales::TransferSave() {
    SaveToDisk();
    if (g_documentOnSave && !IsEnded()) DocumentGeneralSchedules();
}

void CHorariosGenerales::SaveToDisk() {
    WorkingButtons(false);
    // The callback supplies the record of position i, counted from 0, so position 0 is the first
    // general schedule. A failed read returns no bytes, so stale data from m_record is not handed
    // over as this schedule's record.
    RunSectionSave([this](int i) -> std::optional<SectionBytes> {
        const int number = kFirstGeneralSchedule + i;
        ShowNumber(number);
        if (!ReadGeneralSchedule()) return std::nullopt;
        // Shown after the read, because ReadGeneralSchedule writes its own status text and would
        // replace this one.
        ShowStatus(Format("Save: %d", number));
        return SectionBytes(m_record.begin(), m_record.end());
    });
    if (!IsEnded()) WorkingButtons(true);
}

// Sends the file's bytes through SendSchedule, not WriteGeneralSchedule, so they are not rebuilt
// from the fields and the transfer does not depend on what the dialog can show.
void CHorariosGenerales::RestoreFromDisk() {
    WorkingButtons(false);
    bool endOfList = false;
    const bool taken = RunSectionRestore(kRestoreTag, [&](int i, const SectionBytes& record) {
        const int number = kFirstGeneralSchedule + i;
        ShowNumber(number);
        ScheduleBytes wanted{};
        std::copy_n(record.begin(), kScheduleBytes, wanted.begin());
        // Once the list has ended, every record behind it is written as its end.
        if (wanted[0] == kEndOfGeneralList) endOfList = true;
        if (endOfList) wanted[0] = kEndOfGeneralList;
        if (!InProjectTransfer() && !endOfList) {
            // Interactively the checks see what the file holds, as for a record typed in.
            const ScheduleFields f = RecordFields(wanted);
            // DestinationAllowed judges the members, so the file's values are placed there first.
            // They need not reach the controls, since the check itself does not call TakeFields.
            m_enabled = f.enabled ? 1 : 0;
            m_action = f.action;
            m_type = f.type;
            m_pointNumber = f.number;
            m_value = f.value;
            // Leaves only this record out: nothing is sent, and the controller keeps the schedule
            // it has.
            if (m_enabled && !DestinationAllowed()) return;
        }
        SendSchedule(number, wanted);
        ShowStatus(Format("Restore: %d", number));
    });
    // Each write keeps the schedule's name in the names file, as a person's does.
    if (taken) SaveScheduleNames();
    if (!IsEnded()) WorkingButtons(true);
}

// --- listing ---

void CHorariosGenerales::DocumentGeneralSchedules() {
    if (!TakeFields()) return;
    WorkingButtons(false);
    ReportWriter report = ReportWriter::InProject(kListingFile, {.failureText = std::string(kListingError)});
    if (report.Open()) {
        LongOperation work(*this, nullptr);
        report.Text(ScheduleListingHead(kListingTitle, g_language));
        for (int number = kFirstGeneralSchedule; number <= kLastGeneralSchedule; ++number) {
            if (!work.Pump()) break;
            ShowNumber(number);
            if (!ReadGeneralSchedule()) {
                // An unreadable schedule gets its own note in the report and the listing goes on
                // with the next number.
                report.NotRead(Format("#%03d", number));
                continue;
            }
            // The end mark stops the listing unless disabled schedules are wanted too. With the
            // mark at SCH-215 the closing line names 214 as the last active one.
            if (m_byte0 == kEndOfGeneralList && !m_docDisabled) {
                report.Text(Format(Tr6(kLastActive).c_str(), number - 1));
                break;
            }
            if (m_enabled || m_docDisabled) {
                ScheduleFields f = CommonFields();
                // The type is taken from the low four bits of the record's first byte, not from
                // m_type: a byte of 0x25 gives 5.
                f.type = m_record[0] & 0x0F;
                f.number = m_pointNumber;
                f.value = m_value;
                report.Text(GeneralListingLine(number, f, g_language));
            }
        }
        report.Close();
    }
    // The dialog may have been ended while the loop was pumping messages; its controls are then
    // left alone and the report is not shown.
    if (IsEnded()) return;
    WorkingButtons(true);
    ShowNumber(kFirstGeneralSchedule);
    ReadGeneralSchedule();
    report.Show();
}
