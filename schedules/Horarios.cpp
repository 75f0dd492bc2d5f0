/*
 * Edits lighting schedules in a dialog, one record at a time, addressed by a group and a number
 * that map to a single zero-based index. ReadScheduleRecord fetches a record into m_record,
 * unpacks it into the fields and notes its index in m_readIndex; WriteScheduleRecord packs the
 * fields, sends them to that index and reads the result back for comparison. Navigation, copying
 * and bulk disabling are built from these two calls, so a successful read has to come before a
 * write. Saving and listing walk the whole index range with reads alone, while a restore sends the
 * stored bytes itself and then reads them back. m_recordKnown tells whether the fields stand for a
 * record that was really read.
 */
#include "schedules/Horarios.h"

#include "device/DeviceTexts.h"
#include "device/ReportWriter.h"
#include "link/SendAndWait.h"
#include "platform/io/Encoding.h"
#include "platform/io/TextFile.h"
#include "resources/celmora/ScheduleTemplates.h"
#include "schedules/LabelTexts.h"
#include "state/Project.h"
#include "state/RunMode.h"

namespace {

constexpr const char* kListingFile = "HORARIOS_ILUM.TXT";

const Texts6 kWriteFileError = EveryLanguage("Error writing HOR_ILUM.INI");
const Texts6 kReadFileError = EveryLanguage("Error reading HOR_ILUM.INI");
constexpr const char* kRestoreTag = "Horarios(1243)";
constexpr const char* kListingError = "Error writing HORARIOS_ILUM.TXT";

const Texts6 kTitle = {
    W("Horarios de iluminación SCH-1..200"), "Lighting schedules SCH-1..200",
    W("Horaires d'éclairage SCH-1..200"),    W("Beleuchtungspläne SCH-1..200"),
    "Orari di illuminazione SCH-1..200",    "Verlichting schema SCH-1..200",
};
const Texts6 kListingTitle = {
    "  [HORARIOS DE ILUMINACION 1..200]\n", "  [LIGHTING SCHEDULES 1..200]\n",
    W("  [PROGRAMMES D'ÉCLAIRAGE 1..200]\n"), W("  [BELEUCHTUNGSPLÄNE 1..200]\n"),
    "  [ORARI DI ILLUMINAZIONE 1..200]\n",  "  [VERLICHTING'S SCHEMA 1..200]\n",
};
// Told to the user by WriteScheduleRecord. The two permitted ranges are spelled out in each
// translation, so a change to the destination check has to be repeated here.
const Texts6 kDestinationRefused = {
    W("Destino de control del horario debe de ser:\nRES_BIT-1..20 ó SB-41..60"),
    "Destination of control for schedule must be: \n RES_BIT-1..20 or BO-41..60",
    W("Destination de contrôle pour le calendrier doit être: \n RES_BIT-1..20 ou SB-41..60"),
    W("Ziel der Kontrolle für Zeitplan muss sein: \n RES_BIT-1..20 oder BA-41..60"),
    "Destinazione di controllo per il orario deve essere: \n RES_BIT-1..20 o UB-41..60",
    "Bestemming van Control for schema moet zijn: \n RES_BIT-1..20 of BU-41..60",
};
const Texts6 kBlinkRefused = {
    W("Apagar con parpadeo es para usar solo con grupos de iluminación:\nSB-41..60."),
    "Blinking is for use only with lighting groups: \nBO-41..60.",
    W("Eteindre avec le scintillement est destiné à être utilisé uniquement avec des groupes d'éclairage: "
      "\nSB-41..60."),
    W("Zum Löschen Flimmern für die Verwendung ist nur mit Lichtgruppen : \nBA-41..60."),
    W("Estinguere con sfarfallio è da utilizzare solo con i gruppi di illuminazione: \nUB-41..60."),
    "Blus met flikkering is uitsluitend bestemd voor gebruik met verlichting groepen: \nBU-41..60.",
};
const Texts6 kGroupCaption = {"Grupo de luces", "Lighting group", W("Groupe lumière"),
                              "Lichtgruppe",    "Gruppo luci",    "Lichtgroep"};
const Texts6 kNumberCaption = {"Horario #", "Schedule #", "Horaire #", "Zeitplan #", "Orario #", "Schema #"};
const Texts6 kResBitKindCaption = {
    "RES_BIT-1..20   para control simple.", "RES_BIT-1..20   for simple control.",
    "RES_BIT-1..20   pour commande simple.", W("RES_BIT-1..20   für einfache Steuerung."),
    "RES_BIT-1..20   per controllo semplice.", "RES_BIT-1..20   voor eenvoudige sturing.",
};
const Texts6 kBoKindCaption = {
    "SB-41..60       control por prioridad.", "BO-41..60       for priority based control.",
    W("SB-41..60       commande par priorité."), W("BA-41..60       Steuerung nach Priorität."),
    W("UB-41..60       controllo a priorità."), "BU-41..60       sturing op prioriteit.",
};
const Texts6 kDisableGroupCaption = {"Deshabilitar grupo actual", "Disable current group",
                                     W("Désactiver le groupe actuel"), "Aktuelle Gruppe deaktivieren",
                                     "Disabilita gruppo attuale", "Huidige groep uitschakelen"};
const Texts6 kDisableGroupsCaption = {"Deshabilitar los 20 grupos", "Disable all 20 groups",
                                      W("Désactiver les 20 groupes"), "Alle 20 Gruppen deaktivieren",
                                      "Disabilita tutti i 20 gruppi", "Alle 20 groepen uitschakelen"};
const Texts6 kDestinationCaption = {"Destino del horario", "Destination of schedule", "Destination de l'horaire",
                                    "Ziel des Zeitplans", "Destinazione dell'orario", "Bestemming van het schema"};

} // namespace

CHorarios::CHorarios() : CScheduleDialog(IDD_HORARIOS, kLightingCodec, IDC_SCH_LIGHTING_PICTURE, kOnPeriod) {
    UseSectionFileTexts({&kLabelOverwrite, &kWriteFileError, nullptr, &kReadFileError});
    ON_BN_CLICKED(IDC_SCH_READ, &CHorarios::OnRead);
    ON_BN_CLICKED(IDC_SCH_SAVE_CHANGES, &CHorarios::OnSaveChanges);
    ON_BN_CLICKED(IDC_SCH_GROUP_PREV, &CHorarios::OnGroupPrevious);
    ON_BN_CLICKED(IDC_SCH_GROUP_NEXT, &CHorarios::OnGroupNext);
    ON_BN_CLICKED(IDC_SCH_NUMBER_PREV, &CHorarios::OnNumberPrevious);
    ON_BN_CLICKED(IDC_SCH_NUMBER_NEXT, &CHorarios::OnNumberNext);
    ON_BN_CLICKED(IDC_SCH_RES_BIT, &CHorarios::OnKind);
    ON_BN_CLICKED(IDC_SCH_BO, &CHorarios::OnKind);
    ON_CBN_SELCHANGE(IDC_SCH_ACTION, &CHorarios::OnActionChange);
    ON_CBN_SELCHANGE(IDC_SCH_PERIOD_TYPE, &CHorarios::OnActionChange);
    // The four time fields share the handler of the action and period lists because each of them
    // changes the illustration.
    for (int id : {IDC_SCH_START_HOUR, IDC_SCH_START_MINUTE, IDC_SCH_END_HOUR, IDC_SCH_END_MINUTE})
        ON_EN_CHANGE(id, &CHorarios::OnActionChange);
    ON_CBN_SELCHANGE(IDC_SCH_MONTH, &CHorarios::OnMonthChange);
    ON_BN_CLICKED(IDC_SCH_ENABLED, &CHorarios::OnEnabled);
    ON_BN_CLICKED(IDC_SCH_COPY, &CHorarios::OnCopy);
    ON_BN_CLICKED(IDC_SCH_PASTE, &CHorarios::OnPaste);
    ON_BN_CLICKED(IDC_SCH_ALLOW_DISABLE, &CHorarios::OnAllowDisable);
    ON_BN_CLICKED(IDC_SCH_DISABLE_GROUP, &CHorarios::OnDisableGroup);
    ON_BN_CLICKED(IDC_SCH_DISABLE_GROUPS, &CHorarios::OnDisableAll);
    ON_BN_CLICKED(IDC_SCH_SAVE_TO_DISK, &CHorarios::OnSaveToDisk);
    ON_BN_CLICKED(IDC_SCH_RESTORE_FROM_DISK, &CHorarios::OnRestoreFromDisk);
    ON_BN_CLICKED(IDC_SCH_DOCUMENT, &CHorarios::OnDocument);
}

void CHorarios::DoDataExchange(CDataExchange* pDX) {
    CScheduleDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_SCH_GROUP, m_group);
    DDV_MinMaxInt(pDX, m_group, 1, kLightingGroups);
    DDX_Text(pDX, IDC_SCH_NUMBER, m_number);
    DDV_MinMaxInt(pDX, m_number, 1, kSchedulesPerGroup);
    // m_kind is the position of the checked button in the radio group that begins at
    // IDC_SCH_RES_BIT, so the tab order of the two buttons matters.
    DDX_Radio(pDX, IDC_SCH_RES_BIT, m_kind);
    DDX_Text(pDX, IDC_SCH_DESTINATION, m_destination);
    // This range only spans both kinds of destination. The narrower rule, with its gap between 20
    // and 41, is applied in WriteScheduleRecord.
    DDV_MinMaxInt(pDX, m_destination, 1, 60);
}

BOOL CHorarios::OnInitDialog() {
    CScheduleDialog::OnInitDialog();
    OpenForCommandLine("lighting schedules", 20);
    m_copyAvailable = false;
    m_pastePending = false;
    // The first record is not read here but on the first tick, once the fields below have their
    // starting values.
    StartTimer(100);
    LoadScheduleNames();
    m_group = 1;
    m_number = 1;
    m_readIndex = 0;
    m_record = {};
    UpdateData(FALSE);
    SetCaptions(kTitle, {{IDC_SCH_DISABLE_GROUP, &kDisableGroupCaption},
                         {IDC_SCH_DISABLE_GROUPS, &kDisableGroupsCaption},
                         {IDC_SCH_DESTINATION_GROUP, &kDestinationCaption},
                         {IDC_SCH_GROUP_CAPTION, &kGroupCaption},
                         {IDC_SCH_NUMBER_CAPTION, &kNumberCaption},
                         {IDC_SCH_RES_BIT, &kResBitKindCaption},
                         {IDC_SCH_BO, &kBoKindCaption}});
    SetCommonCaptions();
    return TRUE;
}

void CHorarios::OnTimer(UINT_PTR idEvent) {
    if (idEvent != 1) return;
    // The timer serves as a one-shot. It is stopped before the work starts, so a tick cannot start
    // a second transfer or read while the first still runs.
    KillTimer(1);
    if (TakeTransferTick())
        RunProjectTransfer();
    else if (!InProjectTransfer() && TakeFirstTick())
        ReadScheduleRecord();
}

void CHorarios::DrawIllustration(CDC& dc) {
    DrawScheduleIllustration(dc, m_action, m_periodType, IsInvertedPeriod(CommonFields()), false);
}

// --- one record ---

bool CHorarios::ReadScheduleRecord(bool takeFields) {
    // Loops that set m_group and m_number themselves pass false, so the controls are neither read
    // nor validated. Otherwise the numbers come from what the user typed.
    if (takeFields && !UpdateData(TRUE)) return false;
    const int index = LightingIndex(m_group, m_number);
    m_name = g_scheduleNames[static_cast<std::size_t>(index)];
    SetDlgItemText(IDC_SCH_NAME, m_name);
    ShowStatus(Format(Tr6(kScheduleNumberText).c_str(), index + 1));
    OperationPort port(*this);
    if (!port) return false;
    BeginWaitCursor();
    std::string reply;
    std::optional<ScheduleBytes> bytes;
    // An empty optional covers both a failed exchange and a reply that does not hold a schedule,
    // so the two share one failure path.
    if (SendAndWait(ScheduleReadFrame(index), reply) == 0) bytes = ScheduleFromReply(reply);
    EndWaitCursor();
    if (!bytes) {
        // Clearing the flag keeps Navigate and OnCopy from writing those stale fields back.
        m_recordKnown = false; // the fields still show another schedule
        return false;
    }
    // A paste replaces the bytes just read, in memory only; the name stays that of the target
    // schedule. The flag is dropped at once because WriteScheduleRecord reads back through this
    // method: were it still set, the copy would be compared with itself instead of with what the
    // controller stored.
    if (m_pastePending) {
        *bytes = m_copy;
        m_pastePending = false;
    }
    m_record = *bytes;
    m_recordKnown = true;
    m_readIndex = index;
    const ScheduleFields f = UnpackSchedule(m_record, kOnPeriod);
    SetCommonFields(f);
    // The destination is held in byte 1 of the record and is interpreted together with the group,
    // giving both the radio choice and the number shown.
    const auto [kind, destination] = LightingDestination(m_record[1], m_group);
    m_kind = kind;
    m_destination = destination;
    UpdateData(FALSE);
    // Needs the unpacked fields, since m_enabled and m_action decide which controls are usable.
    ApplyEnabledState();
    RedrawIllustration();
    return true;
}

// Writes to m_readIndex, the schedule last read, not to a group or number typed since. The result
// tells only whether the frame was sent successfully; a difference between the wanted and the
// stored record is left to CheckWritten.
bool CHorarios::WriteScheduleRecord(bool takeFields) {
    if (takeFields && !UpdateData(TRUE)) return false;
    if (m_action == kTurnOffBlink && m_kind != kKindBo) {
        // A project transfer also gets the problem noted with its schedule number, counted from 1:
        // index 23 is reported as schedule 24.
        if (InProjectTransfer()) NoteProblem(Format("schedule %d: blinking needs a BO destination", m_readIndex + 1));
        Tell(Tr6(kBlinkRefused));
        return false;
    }
    // The name is kept in the names file and is not part of the bytes sent, so it is saved even if
    // the destination is refused just below.
    g_scheduleNames[static_cast<std::size_t>(m_readIndex)] = ScheduleName(m_name);
    SaveScheduleNames();
    // Blinking has already been dealt with above, so a fixed action is passed and only the
    // destination verdict is acted on.
    if (LightingWriteRefusal(kTurnOff, m_destination) == LightingRefusal::Destination) {
        if (InProjectTransfer()) NoteProblem(Format("schedule %d: destination %d refused", m_readIndex + 1, m_destination));
        Tell(Tr6(kDestinationRefused));
        return false;
    }
    // Both the wanted bytes and the index are captured before the read-back, which overwrites the
    // fields and m_readIndex.
    const ScheduleBytes wanted = LightingScheduleBytes(CommonFields(), m_destination);
    const int index = m_readIndex;
    bool sent = false;
    {
        // The block releases the port before ReadScheduleRecord takes one of its own.
        OperationPort port(*this);
        if (!port) return false;
        std::string reply;
        sent = SendAndWait(ScheduleWriteFrame(index, wanted), reply) == 0;
    }
    // Runs even after a failed send, so that the dialog shows what the controller holds. If this
    // read fails too, CheckWritten receives no record.
    const bool readBack = ReadScheduleRecord(takeFields);
    CheckWritten(index + 1, sent, readBack ? std::optional(m_record) : std::nullopt, wanted);
    return sent;
}

// --- the fields' rules ---

void CHorarios::ApplyActionRules() {
    // Only an enabled schedule that switches on for a period has an end time and a period type;
    // for other actions these controls are greyed out.
    const bool period = m_action == kOnPeriod && m_enabled;
    for (int id : {IDC_SCH_END_HOUR, IDC_SCH_END_MINUTE, IDC_SCH_PERIOD_TYPE})
        EnableControl(id, period);
}

void CHorarios::ApplyEnabledState() {
    const bool enabled = m_enabled != 0;
    for (int id : {IDC_SCH_ACTION, IDC_SCH_START_HOUR, IDC_SCH_START_MINUTE, IDC_SCH_RES_BIT, IDC_SCH_BO,
                   IDC_SCH_MONTH})
        EnableControl(id, enabled);
    // ApplyActionRules tests m_enabled as well, so the end time stays disabled with the rest. The
    // day selector is handled apart because, on an enabled schedule, its state has rules of its
    // own.
    ApplyActionRules();
    if (enabled)
        ApplyDaySelector();
    else
        EnableDaySelector(false);
}

void CHorarios::OnKind() {
    if (!UpdateData(TRUE)) return;
    // Changing the kind replaces the destination with the one belonging to the group. Group 3
    // gives RES_BIT-3, or BO-43 with the offset of 40 that the 41..60 range implies.
    m_destination = m_kind == kKindBo ? m_group + kLightingBoOffset : m_group;
    UpdateData(FALSE);
}

void CHorarios::OnActionChange() {
    if (!UpdateData(TRUE)) return;
    ApplyActionRules();
    RedrawIllustration();
}

void CHorarios::OnMonthChange() {
    if (!UpdateData(TRUE)) return;
    ApplyDaySelector();
}

void CHorarios::OnEnabled() {
    if (!UpdateData(TRUE)) return;
    ApplyEnabledState();
    UpdateData(TRUE);
}

// --- navigation, copy and paste ---

void CHorarios::Navigate(int groupStep, int numberStep) {
    // A record never read is not written back: constructor defaults would overwrite a schedule.
    if (m_recordKnown) WriteScheduleRecord();
    // Clamping means a step past the end stays put: the last number does not roll over into the
    // next group, and the same schedule is simply read again.
    m_group = std::clamp(m_group + groupStep, 1, kLightingGroups);
    m_number = std::clamp(m_number + numberStep, 1, kSchedulesPerGroup);
    // The controls must be updated before the read, which takes the group and number from them and
    // would otherwise load the old schedule again.
    SetDlgItemInt(IDC_SCH_GROUP, static_cast<UINT>(m_group));
    SetDlgItemInt(IDC_SCH_NUMBER, static_cast<UINT>(m_number));
    ReadScheduleRecord();
}

void CHorarios::OnCopy() {
    if (!UpdateData(TRUE) || !m_recordKnown) return;
    // Pending edits are written first, so that the copy is taken from the record as read back.
    // That read can fail, hence the second test of m_recordKnown.
    WriteScheduleRecord();
    if (m_recordKnown) KeepCopy();
}

void CHorarios::OnPaste() {
    if (!m_copyAvailable) return;
    // Sends nothing to the controller. The read puts the copied bytes into the fields of the
    // current schedule, and they are stored by the next write, for instance when the user moves
    // on.
    m_pastePending = true;
    ReadScheduleRecord();
}

// --- disabling ---

void CHorarios::EnableDisableButtons() {
    // Both buttons follow the tick box that permits disabling. Their handlers test the same flag
    // again before starting.
    EnableControl(IDC_SCH_DISABLE_GROUP, m_allowDisableAll != 0);
    EnableControl(IDC_SCH_DISABLE_GROUPS, m_allowDisableAll != 0);
}

void CHorarios::OnAllowDisable() {
    if (!UpdateData(TRUE)) return;
    EnableDisableButtons();
}

void CHorarios::DisableGroups(int first, int last) {
    LongOperation work(*this, nullptr);
    for (int group = first; group <= last; ++group) {
        for (int number = 1; number <= kSchedulesPerGroup; ++number) {
            // A stop leaves the schedules handled so far disabled; nothing is rolled back.
            if (!work.Pump()) return;
            m_group = group;
            m_number = number;
            SetDlgItemInt(IDC_SCH_GROUP, static_cast<UINT>(group));
            SetDlgItemInt(IDC_SCH_NUMBER, static_cast<UINT>(number));
            if (!ReadScheduleRecord()) continue; // nothing read, nothing written back
            // Only the enabled flag changes after the read, so times, days and destination are
            // written back as they were.
            m_enabled = 0;
            // The write takes its fields from the controls, so the cleared tick has to be there
            // first or m_enabled would return to its old value.
            UpdateData(FALSE);
            WriteScheduleRecord();
        }
    }
}

void CHorarios::OnDisableGroup() {
    if (!UpdateData(TRUE) || !m_allowDisableAll) return;
    DisableGroups(m_group, m_group);
}

void CHorarios::OnDisableAll() {
    if (!UpdateData(TRUE) || !m_allowDisableAll) return;
    DisableGroups(1, kLightingGroups);
}

// --- section file ---

void CHorarios::ShowLighting(int index) {
    // Inverse of LightingIndex. With ten schedules to a group, index 23 gives group 23 / 10 + 1 =
    // 3 and number 23 % 10 + 1 = 4. The members are set along with the controls because the
    // callers then read without taking the fields.
    m_group = index / kSchedulesPerGroup + 1;
    m_number = index % kSchedulesPerGroup + 1;
    SetDlgItemInt(IDC_SCH_GROUP, static_cast<UINT>(m_group));
    SetDlgItemInt(IDC_SCH_NUMBER, static_cast<UINT>(m_number));
}

void CHorarios::TransferSave() {
    SaveToDisk();
    // The listing reads the schedules again, so it is skipped if the dialog ended during the save.
    if (g_documentOnSave && !IsEnded()) DocumentLightingSchedules();
}

void CHorarios::SaveToDisk() {
    EnableWorkingButtons(false, {IDC_SCH_GROUP_PREV, IDC_SCH_GROUP_NEXT, IDC_SCH_NUMBER_PREV, IDC_SCH_NUMBER_NEXT,
                                 IDC_SCH_DISABLE_GROUP, IDC_SCH_DISABLE_GROUPS});
    // The bytes saved are those the controller sent, not a repacking of the fields. A failed read
    // returns no value, which tells the section save that this record is absent.
    RunSectionSave([this](int i) -> std::optional<SectionBytes> {
        ShowLighting(i);
        if (!ReadScheduleRecord(false)) return std::nullopt;
        ShowStatus(Format("Save: %d %d", m_group, m_number));
        return SectionBytes(m_record.begin(), m_record.end());
    });
    if (IsEnded()) return;
    // The two disable buttons are left out here because their state depends on the tick box;
    // EnableDisableButtons sets them.
    EnableWorkingButtons(true, {IDC_SCH_GROUP_PREV, IDC_SCH_GROUP_NEXT, IDC_SCH_NUMBER_PREV, IDC_SCH_NUMBER_NEXT});
    EnableDisableButtons();
}

void CHorarios::RestoreFromDisk() {
    EnableWorkingButtons(false, {IDC_SCH_GROUP_PREV, IDC_SCH_GROUP_NEXT, IDC_SCH_NUMBER_PREV, IDC_SCH_NUMBER_NEXT,
                                 IDC_SCH_DISABLE_GROUP, IDC_SCH_DISABLE_GROUPS});
    // Records go out exactly as the file holds them, without passing through the fields, so the
    // blink and destination checks of WriteScheduleRecord do not apply here.
    const bool taken = RunSectionRestore(kRestoreTag, [this](int i, const SectionBytes& record) {
        ScheduleBytes wanted{};
        std::copy_n(record.begin(), kScheduleBytes, wanted.begin());
        ShowLighting(i);
        m_readIndex = i;
        bool sent = false;
        {
            OperationPort port(*this);
            if (!port) return;
            std::string reply;
            sent = SendAndWait(ScheduleWriteFrame(i, wanted), reply) == 0;
        }
        // The controller's record is shown as it stored it.
        const bool readBack = ReadScheduleRecord(false);
        CheckWritten(i + 1, sent, readBack ? std::optional(m_record) : std::nullopt, wanted);
        ShowStatus(Format("Restore: %d", i + 1));
    });
    // Each write keeps the schedule's name in the names file, as a person's does.
    if (taken) SaveScheduleNames();
    if (IsEnded()) return;
    EnableWorkingButtons(true, {IDC_SCH_GROUP_PREV, IDC_SCH_GROUP_NEXT, IDC_SCH_NUMBER_PREV, IDC_SCH_NUMBER_NEXT});
    EnableDisableButtons();
}

// --- listing ---

void CHorarios::DocumentLightingSchedules() {
    // Remembered because the walk below overwrites both members for each schedule it reads.
    const int group = m_group;
    const int number = m_number;
    if (!InProjectTransfer() && !UpdateData(TRUE)) return;
    EnableWorkingButtons(false, {IDC_SCH_GROUP_PREV, IDC_SCH_GROUP_NEXT, IDC_SCH_NUMBER_PREV, IDC_SCH_NUMBER_NEXT,
                                 IDC_SCH_DISABLE_GROUP, IDC_SCH_DISABLE_GROUPS});
    ReportWriter report = ReportWriter::InProject(kListingFile, {.failureText = std::string(kListingError)});
    if (report.Open()) {
        LongOperation work(*this, nullptr);
        report.Text(ScheduleListingHead(kListingTitle, g_language));
        for (int g = 1; g <= kLightingGroups && !work.Stopped(); ++g) {
            report.Text(Format("Grp. %d\n", g));
            for (int n = 1; n <= kSchedulesPerGroup; ++n) {
                // Leaves only the inner loop; the outer one then ends through its own Stopped
                // test, and the report is still closed with what it has.
                if (!work.Pump()) break;
                ShowLighting(LightingIndex(g, n));
                // A schedule that could not be read gets its own entry, so it cannot be mistaken
                // for a disabled one, which is left out unless m_docDisabled is set.
                if (!ReadScheduleRecord(false))
                    report.NotRead(Format(" #%02d", n));
                else if (m_enabled || m_docDisabled)
                    report.Text(LightingListingLine(n, CommonFields(), m_kind, m_destination, g_language));
            }
            report.Text("\n");
        }
        report.Close();
    }
    if (IsEnded()) return;
    EnableWorkingButtons(true, {IDC_SCH_GROUP_PREV, IDC_SCH_GROUP_NEXT, IDC_SCH_NUMBER_PREV, IDC_SCH_NUMBER_NEXT});
    EnableDisableButtons();
    m_group = group;
    m_number = number;
    SetDlgItemInt(IDC_SCH_GROUP, static_cast<UINT>(group));
    SetDlgItemInt(IDC_SCH_NUMBER, static_cast<UINT>(number));
    // Brings back the schedule shown before the listing. Without it, the fields and m_readIndex
    // would still belong to the last schedule listed, and the next write would go there.
    ReadScheduleRecord(!InProjectTransfer());
    report.Show();
}
