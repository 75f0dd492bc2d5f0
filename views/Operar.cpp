/*
 * Runs the dialog that commands binary outputs and lighting groups and polls the state of the
 * selected one. OnInitDialog opens the port, starts the timer and reads the override lock. Each
 * tick then saves the fields, reads the output's status into the members, lets ShowStatus set the
 * text and buttons, redraws the panel and rearms the timer. The buttons reach WritePoint through
 * kCommands, for one point or in a loop over many. While that loop runs, m_busy keeps ticks from
 * reading the status.
 */
#include "views/Operar.h"

#include <algorithm>
#include <charconv>

#include "device/DeviceTexts.h"
#include "device/DrawnPanels.h"
#include "link/Points.h"
#include "platform/io/Encoding.h"
#include "resources/celmora/Views2Pictures.h"
#include "resources/celmora/Views2Templates.h"
#include "schedules/PointLabels.h"
#include "state/RunMode.h"
#include "state/Settings.h"
#include "views/OutputStatus.h"

namespace {

constexpr UINT kFirstPeriodMs = 750;
constexpr UINT kPeriodMs = 1000;
constexpr int kOutputs = 60;
// Points 1..40 are circuits and 41..60 the twenty lighting groups, so a group's own number is the
// point number less 40.
constexpr int kCircuits = 40;
// The override lock concerns points 1 to 8, which are also the outputs of the first unit check
// box.
constexpr int kLockedOutputs = 8;
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kGreen = RGB(0, 128, 0);
constexpr COLORREF kMagenta = RGB(255, 0, 255);
constexpr COLORREF kGrey = RGB(128, 128, 128);
constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr int kPictureCopy = 150;

// Each Texts6 here lists Spanish, English, French, German, Italian and Dutch in that order; a new
// text must keep it, as nothing checks the language of an entry.
const Texts6 kTitle = {"Operar salidas binarias y grupos de alumbrado",
                       "Operate binary outputs and lighting groups",
                       W("Commander les sorties binaires et les groupes d'éclairage"),
                       W("Binärausgänge und Beleuchtungsgruppen bedienen"),
                       "Comandare uscite binarie e gruppi di illuminazione",
                       "Binaire uitgangen en verlichtingsgroepen bedienen"};
const Texts6 kSingleGroup = {"Operar individualmente",        "Operate individually",
                             W("Commander individuellement"), "Einzeln bedienen",
                             "Comandare singolarmente",       "Afzonderlijk bedienen"};
const Texts6 kAllGroup = {"Todas las salidas 1..40", "All outputs 1..40",     "Toutes les sorties 1..40",
                          W("Alle Ausgänge 1..40"),  "Tutte le uscite 1..40", "Alle uitgangen 1..40"};
const Texts6 kGroupsGroup = {"Todos los grupos 1..20", "All groups 1..20",     "Tous les groupes 1..20",
                             "Alle Gruppen 1..20",     "Tutti i gruppi 1..20", "Alle groepen 1..20"};
const Texts6 kHint = {
    W("Circuito 1..40 Grupo de alumbrado 41..60"),   "Circuit 1..40 Lighting group 41..60",
    W("Circuit 1..40 Groupe d'éclairage 41..60"),    "Kreis 1..40 Beleuchtungsgruppe 41..60",
    "Circuito 1..40 Gruppo di illuminazione 41..60", "Circuit 1..40 Verlichtingsgroep 41..60"};
const Texts6 kLockOn = {
    W("Anulación activa. Las salidas no se pueden controlar por el puerto de comunicación."),
    "Override active. The outputs cannot be controlled via the communication port.",
    W("Forçage actif. Les sorties ne peuvent pas être commandées par le port de communication."),
    W("Übersteuerung aktiv. Die Ausgänge können nicht über die Kommunikationsschnittstelle gesteuert "
      "werden."),
    "Forzatura attiva. Le uscite non possono essere comandate dalla porta di comunicazione.",
    "Override actief. De uitgangen kunnen niet via de communicatiepoort worden bediend.",
};
const Texts6 kLockOff = {
    W("Anulación liberada. Las salidas se pueden controlar por el puerto de comunicación."),
    "Override released. The outputs can be controlled via the communication port.",
    W("Forçage libéré. Les sorties peuvent être commandées par le port de communication."),
    W("Übersteuerung aufgehoben. Die Ausgänge können über die Kommunikationsschnittstelle gesteuert werden."),
    "Forzatura rilasciata. Le uscite possono essere comandate dalla porta di comunicazione.",
    "Override vrijgegeven. De uitgangen kunnen via de communicatiepoort worden bediend.",
};
const Texts6 kLockError = {"Error al modificar el indicador de bloqueo.",
                           "Error modifying lock flag.",
                           "Erreur de modification de l'indicateur de verrouillage.",
                           W("Fehler beim Ändern des Sperrkennzeichens."),
                           "Errore nella modifica del flag di blocco.",
                           "Fout bij het wijzigen van de vergrendelingsvlag."};
const Texts6 kNo = {"NO", "NO", "NON", "NEIN", "NO", "NEE"};
const Texts6 kYes = {"SI", "YES", "OUI", "JA", "SI", "JA"};

// The five commands in button order: value, write mode and the status texts of
// the group commands (outputs, lighting groups).
struct CommandKind {
    float value;
    int mode;
    Texts6 outputText;
    Texts6 groupText;
};
// The handlers index this table by a button's distance from the first ID of its row, so the order
// must stay on, off, override on, override off, release. Each text takes one %d, the point number.
const CommandKind kCommands[5] = {
    {1,
     kWrite,
     {"Encender BO-%d", "Turn on BO-%d", "Allumer BO-%d", "BO-%d einschalten", "Accendere BO-%d",
      "BO-%d aanzetten"},
     {"Encender LG-%d", "Turn on LG-%d", "Allumer LG-%d", "LG-%d einschalten", "Accendere LG-%d",
      "LG-%d aanzetten"}},
    {0,
     kWrite,
     {"Apagar BO-%d", "Turn off BO-%d", W("Éteindre BO-%d"), "BO-%d ausschalten", "Spegnere BO-%d",
      "BO-%d uitzetten"},
     {"Apagar LG-%d", "Turn off LG-%d", W("Éteindre LG-%d"), "LG-%d ausschalten", "Spegnere LG-%d",
      "LG-%d uitzetten"}},
    {1,
     kOverride,
     {W("Encender con anulación BO-%d"), "Turn on override BO-%d", W("Allumer en forçage BO-%d"),
      W("BO-%d übersteuert einschalten"), "Accendere in forzatura BO-%d", "BO-%d met override aanzetten"},
     {W("Encender con anulación LG-%d"), "Turn on override LG-%d", W("Allumer en forçage LG-%d"),
      W("LG-%d übersteuert einschalten"), "Accendere in forzatura LG-%d", "LG-%d met override aanzetten"}},
    {0,
     kOverride,
     {W("Apagar con anulación BO-%d"), "Turn off override BO-%d", W("Éteindre en forçage BO-%d"),
      W("BO-%d übersteuert ausschalten"), "Spegnere in forzatura BO-%d", "BO-%d met override uitzetten"},
     {W("Apagar con anulación LG-%d"), "Turn off override LG-%d", W("Éteindre en forçage LG-%d"),
      W("LG-%d übersteuert ausschalten"), "Spegnere in forzatura LG-%d", "LG-%d met override uitzetten"}},
    {0,
     kRelease,
     {W("Liberar anulación BO-%d"), "Release override BO-%d", W("Libérer le forçage BO-%d"),
      W("Übersteuerung BO-%d aufheben"), "Rilasciare la forzatura BO-%d", "Override BO-%d vrijgeven"},
     {W("Liberar anulación LG-%d"), "Release override LG-%d", W("Libérer le forçage LG-%d"),
      W("Übersteuerung LG-%d aufheben"), "Rilasciare la forzatura LG-%d", "Override LG-%d vrijgeven"}},
};

// The output number as the edit box holds it, when it is one the dialog takes.
bool ValidNumberText(const std::string& text) {
    int value = 0;
    // from_chars skips no blanks and takes no plus sign, and the end check refuses trailing
    // characters. So "60" passes, while "", " 5", "5a" and "61" fail.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size() && value >= 1 && value <= kOutputs;
}

} // namespace

COperar::COperar() : CDeviceDialog(IDD_OPERAR) {
    ON_BN_CLICKED(IDC_OPER_PREVIOUS, &COperar::OnPrevious);
    ON_BN_CLICKED(IDC_OPER_NEXT, &COperar::OnNext);
    // The three ranges need consecutive control IDs in the order of kCommands, because the
    // handlers subtract the first ID to get the index.
    ON_COMMAND_RANGE(IDC_OPER_ON, IDC_OPER_AUTO, &COperar::OnSingle);
    ON_COMMAND_RANGE(IDC_OPER_ALL_ON, IDC_OPER_ALL_AUTO, &COperar::OnAllOutputs);
    ON_COMMAND_RANGE(IDC_OPER_GROUPS_ON, IDC_OPER_GROUPS_AUTO, &COperar::OnAllGroups);
    ON_BN_CLICKED(IDC_OPER_LOCK, &COperar::ToggleOutputLock);
}

void COperar::DoDataExchange(CDataExchange* pDX) {
    CDeviceDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_OPER_NUMBER, m_outputNumber);
    // The check must directly follow the exchange of its field. A refused number ends the exchange
    // here, so the check boxes below keep their old member values.
    DDV_MinMaxInt(pDX, m_outputNumber, 1, kOutputs);
    DDX_Check(pDX, IDC_OPER_OPER, m_operOverride);
    for (int u = 0; u < 5; ++u)
        DDX_Check(pDX, IDC_OPER_UNIT_FIRST + u, m_units[static_cast<std::size_t>(u)]);
    DDX_Check(pDX, IDC_OPER_LOCK, m_overrideLock);
}

BOOL COperar::OnInitDialog() {
    CDeviceDialog::OnInitDialog();
    SetCaptions(kTitle, {{IDC_OPER_SINGLE_GROUP, &kSingleGroup},
                         {IDC_OPER_ALL_GROUP, &kAllGroup},
                         {IDC_OPER_GROUPS_GROUP, &kGroupsGroup},
                         {IDC_OPER_HINT, &kHint},
                         {IDCANCEL, &kCaptionExit}});
    m_busy = false;
    // Without a port no timer starts, so the status is not polled. The first period is shorter
    // than the later ones, to fill the panel sooner.
    if (OpenPort()) StartTimer(kFirstPeriodMs);
    // A failed read gives no value and leaves m_overrideLock at 0, so the box then shows
    // unchecked.
    if (const std::optional<bool> locked = ReadOverrideLock(); locked && *locked) m_overrideLock = 1;
    // Copies the members to the controls, so the lock has to be read before it; UpdateLockControls
    // then works from the same members.
    UpdateData(FALSE);
    UpdateLockControls();
    return TRUE;
}

void COperar::UpdateLockControls() {
    const bool locked = m_overrideLock != 0;
    // With the lock on, number 8 loses its two override buttons and number 9 keeps them. This is
    // why a change of number has to come through here as well as a change of lock.
    const BOOL overrides = !(locked && m_outputNumber <= kLockedOutputs);
    GetDlgItem(IDC_OPER_OVERRIDE_ON)->EnableWindow(overrides);
    GetDlgItem(IDC_OPER_OVERRIDE_OFF)->EnableWindow(overrides);
    if (locked) {
        // The first unit covers outputs 1..8, so the lock takes it out of the group commands. The
        // control is cleared along with the member because RunGroupCommand reads the boxes afresh.
        // Releasing the lock enables the box again but does not check it.
        m_units[0] = 0;
        CheckDlgButton(IDC_OPER_UNIT_FIRST, BST_UNCHECKED);
    }
    GetDlgItem(IDC_OPER_UNIT_FIRST)->EnableWindow(!locked);
}

// A refused field leaves the number the commands would use out of range: they
// keep the last number that passed instead.
bool COperar::SaveFields() {
    const int number = m_outputNumber;
    if (UpdateData(TRUE)) return true;
    m_outputNumber = number;
    return false;
}

void COperar::Step(int delta) {
    // Saving first makes a number just typed the starting point of the step; a refused one cancels
    // the step.
    if (!SaveFields()) return;
    // Stops at the ends instead of wrapping: Next at 60 stays at 60 and Previous at 1 stays at 1.
    m_outputNumber = std::clamp(m_outputNumber + delta, 1, kOutputs);
    UpdateData(FALSE);
    UpdateLockControls();
}

// --- commands ---

void COperar::Command(float value, int mode) {
    // Point indexes on the link start at zero, so number 41, the first lighting group, is sent as
    // 40.
    WritePoint(0, g_busAddress, kObjBO, m_outputNumber - 1, value, mode);
}

void COperar::OnSingle(UINT id) {
    const CommandKind& kind = kCommands[id - IDC_OPER_ON];
    Command(kind.value, kind.mode);
}

void COperar::OnAllOutputs(UINT id) {
    RunGroupCommand(1, kCircuits, static_cast<int>(id - IDC_OPER_ALL_ON), false);
}

void COperar::OnAllGroups(UINT id) {
    RunGroupCommand(kCircuits + 1, kOutputs, static_cast<int>(id - IDC_OPER_GROUPS_ON), true);
}

void COperar::RunGroupCommand(int first, int last, int button, bool groups) {
    const CommandKind& kind = kCommands[button];
    // Reads the boxes directly rather than through UpdateData, so an invalid number in the edit
    // box cannot hold up a group command that does not use it.
    for (int u = 0; u < 5; ++u)
        m_units[static_cast<std::size_t>(u)] = IsDlgButtonChecked(IDC_OPER_UNIT_FIRST + u) == BST_CHECKED;
    // Has to be set before the first write and cleared after the last: a tick handled in between
    // would send a status read among the writes and replace the progress text.
    m_busy = true;
    for (int n = first; n <= last; ++n) {
        // Eight outputs per unit: 1..8 give index 0, 9..16 give 1 and 33..40 give 4. The test of
        // groups must come first, since point 41 would give index 5, past the end of the five
        // units.
        if (!groups && !m_units[static_cast<std::size_t>((n - 1) / 8)]) continue;
        WritePoint(0, g_busAddress, kObjBO, n - 1, kind.value, kind.mode);
        SetDlgItemText(IDC_OPER_STATUS, Format(Tr6(groups ? kind.groupText : kind.outputText).c_str(), n));
    }
    m_busy = false;
}

void COperar::ToggleOutputLock() {
    if (!SaveFields()) {
        // The click has already changed the box while m_overrideLock still holds the former state,
        // so the box is put back to match and nothing is written.
        CheckDlgButton(IDC_OPER_LOCK, m_overrideLock ? BST_CHECKED : BST_UNCHECKED);
        return;
    }
    if (!WriteOverrideLock(m_overrideLock != 0))
        Tell(Tr6(kLockError));
    else
        Tell(Tr6(m_overrideLock ? kLockOn : kLockOff));
    UpdateLockControls();
}

// --- polling ---

// The tick saves the fields; the range message comes once for a number that
// stays out of range rather than on every tick.
bool COperar::SaveNumberForTick() {
    // Looks at the raw text before any exchange, because UpdateData would put up the range message
    // again at each tick while the number stays wrong.
    if (!ValidNumberText(GetDlgItemText(IDC_OPER_NUMBER))) {
        if (!m_rangeShown) {
            // Set before SaveFields, since the message box it can raise handles messages, and a
            // tick arriving meanwhile must not raise a second one.
            m_rangeShown = true;
            SaveFields();
        }
        return false;
    }
    // A valid number arms the message again, so the next bad entry is reported once more.
    m_rangeShown = false;
    return SaveFields();
}

void COperar::OnTimer(UINT_PTR idEvent) {
    if (idEvent != 1) return;
    if (!m_busy && SaveNumberForTick()) {
        const std::optional<OutputStatus> status = ReadOutputStatus(m_outputNumber - 1);
        // After a failed read the members keep the last good status. ShowStatus then leaves the
        // text alone, and the drawing goes on showing the old state.
        if (status) {
            m_priority = status->Priority();
            m_localOverride = status->LocalOverride();
            m_commOverride = status->CommOverride();
            m_state = status->state;
        }
        ShowStatus(status.has_value());
    }
    // Drawing and rearming also happen when the read was skipped, so polling carries on after a
    // group command or once a bad number is corrected.
    DrawOutput();
    RearmTimer(kPeriodMs);
}

void COperar::ShowStatus(bool read) {
    if (read) {
        SetDlgItemText(
            IDC_OPER_STATUS,
            Format("BO-%d\nOvrLocal =\t %s \nOvrComm =\t %s \nPriority =\t %s (%d) \nCurr. status =\t %s",
                   m_outputNumber, Tr6(m_localOverride ? kYes : kNo).c_str(),
                   Tr6(m_commOverride ? kYes : kNo).c_str(), PriorityName(m_priority), m_priority,
                   StateName(m_state).c_str()));
        if (m_localOverride) {
            for (int id = IDC_OPER_ON; id <= IDC_OPER_AUTO; ++id)
                GetDlgItem(id)->EnableWindow(FALSE);
            // Leaves before the code below, which would enable the buttons again. A local override
            // therefore keeps all five single commands disabled, release included.
            return;
        }
    }
    const bool oper = m_operOverride != 0;
    // Plain on and off need the Oper. box, except when a good read shows no communication override
    // and a priority above 1. Level 3 (SCHED.__ON_) thus enables them without the box, and level 1
    // (LOGIC_ON___) does not.
    const bool plain = read ? (m_commOverride ? oper : (m_priority > 1 || oper)) : oper;
    GetDlgItem(IDC_OPER_ON)->EnableWindow(plain);
    GetDlgItem(IDC_OPER_OFF)->EnableWindow(plain);
    for (int id : {IDC_OPER_OVERRIDE_ON, IDC_OPER_OVERRIDE_OFF, IDC_OPER_AUTO})
        GetDlgItem(id)->EnableWindow(TRUE);
    // Must come after the loop, which enables the override buttons regardless of the lock; this
    // disables them again for a locked output 1..8.
    UpdateLockControls();
}

void COperar::DrawOutput() {
    CWnd* frame = GetDlgItem(IDC_OPER_PANEL);
    if (!frame) return;
    CDC* dc = frame->GetDC();
    ScaleDrawnPanel(*dc, *this, *frame);
    CFont fontE, fontF;
    CreatePanelFont(fontE, 14, FW_HEAVY, false, "Courier");
    CreatePanelFont(fontF, 12, FW_THIN, false, "Courier");

    dc->SelectObject(&fontE);
    // Only 0 draws as off; any other state byte draws as on. Before the first good read m_state is
    // 0, so the panel starts as OFF.
    const bool off = m_state == 0;
    DrawPicture(*dc, off ? IDB_OUTPUT_OFF : IDB_OUTPUT_ON, 40, 50, kPictureCopy, kPictureCopy);
    DrawText(*dc, 34, 90, off ? " OFF " : " ON  ", kWhite, off ? kRed : kGreen);
    if (m_commOverride) DrawPicture(*dc, IDB_PADLOCK_COMM_WORD, 110, 40, kPictureCopy, kPictureCopy);
    // Drawn at the same place as the communication padlock and after it, so the local one lies on
    // top when both overrides are set.
    if (m_localOverride) DrawPicture(*dc, IDB_PADLOCK_LOCAL_WORD, 110, 40, kPictureCopy, kPictureCopy);
    dc->SelectObject(&fontF);
    DrawText(*dc, 2, 15,
             Format("[%s]", GetPointLabel(4, static_cast<std::uint8_t>(m_outputNumber), 0).c_str()), kMagenta,
             kWhite);
    dc->SelectObject(&fontE);
    if (m_outputNumber <= kCircuits)
        DrawText(*dc, 2, 2, Format("RELAY-%d", m_outputNumber), kGrey, kWhite);
    else
        DrawText(*dc, 2, 2, Format("GPO.ILUM-%02d", m_outputNumber - kCircuits), kWhite, kBlue);
    // Takes fontE out of the device context before the CFont objects are destroyed on return, as
    // GDI must not delete a font that is still selected.
    dc->SelectStockObject(SYSTEM_FONT);
    frame->ReleaseDC(dc);
}
