/*
 * Shows one unit of the installation live and sends the operator's commands to it. A timer tick
 * reads part of the unit over the link, stores it in the members and g_statusBits, and redraws the
 * panel from there; painting reuses the same stored values. Handlers that write points first call
 * WaitForPollIdle, which announces the command and sets g_panelCommandActive so that further ticks
 * return at once. They must bring both command flags back to 0 when done, or polling stays
 * stopped. m_unitOffset picks the unit, and a point index is this offset plus the row, counted
 * from zero.
 */
#include "views/TQ8.h"

#include <algorithm>

#include "device/DeviceTexts.h"
#include "device/ShellHooks.h"
#include "link/CommPort.h"
#include "link/ControllerFacts.h"
#include "link/Frame.h"
#include "link/LinkState.h"
#include "link/Points.h"
#include "link/SendAndWait.h"
#include "link/Tables.h"
#include "platform/io/Clock.h"
#include "platform/io/Encoding.h"
#include "resources/celmora/PanelTemplates.h"
#include "schedules/PointLabels.h"
#include "state/Identity.h"
#include "state/Settings.h"
#include "views/AnalogOutputSettings.h"
#include "views/OutputStatus.h"

namespace {

constexpr UINT kSerialPeriodMs = 300;
constexpr UINT kIpPeriodMs = 2000;
constexpr float kUniversalInputFirmware = 3.15f;
constexpr float kAnalogReleaseFirmware = 2.13f;
constexpr int kSlaveStatusObject = 141; // ADB-142
// The highest offset that is polled, slave 103. Its last input has index 32 + 7 = 39, well inside
// the arrays of 100 entries.
constexpr int kLastOffset = 32;
constexpr int kOverrideEveryTicks = 5;
constexpr int kWaitPasses = 12;
constexpr int kWaitPassMs = 50;
constexpr int kSecondOutputSettleMs = 500; // the second output takes longer to report an OFF
constexpr int kAoCountAddress = 0x8010;
constexpr int kKindsWithAoCount[2] = {18, 19};

const Texts6 kTitle = {"Helvane maestro y expansiones esclavas",   "Helvane master and slave expansions",
                       W("Helvane maître et extensions esclaves"), "Helvane Master und Slave-Erweiterungen",
                       "Helvane master ed espansioni slave",       "Helvane master en slave-uitbreidingen"};
const Texts6 kMaster = {"Maestro", "Master", W("Maître"), "Master", "Master", "Master"};
const Texts6 kSlave = {"Esclavo %d", "Slave %d", "Esclave %d", "Slave %d", "Slave %d", "Slave %d"};
const Texts6 kForce = {"Forzar", "Force", "Forcer", "Erzwingen", "Forza", "Forceren"};
const Texts6 kLockBox = {W("Anulación BO-1..8"),     "Override BO-1..8",  W("Forçage BO-1..8"),
                         W("Übersteuerung BO-1..8"), "Forzatura BO-1..8", "Override BO-1..8"};
const Texts6 kOutputGroup = {"Forzar/Auto salidas",        "Force/Auto outputs", "Forcer/Auto sorties",
                             W("Ausgänge erzwingen/Auto"), "Forza/Auto uscite",  "Uitgangen forceren/auto"};
const Texts6 kLockOn = {
    W("Anulación activa. Las salidas binarias 1-8 ya no se pueden comandar por los puertos de comunicación."),
    "Override active. The binary outputs 1-8 can no longer be commanded via the communication ports.",
    W("Forçage actif. Les sorties binaires 1-8 ne peuvent plus être commandées par les ports de "
      "communication."),
    W("Übersteuerung aktiv. Die Binärausgänge 1-8 können nicht mehr über die Kommunikationsschnittstellen "
      "gesteuert werden."),
    W("Forzatura attiva. Le uscite binarie 1-8 non possono più essere comandate dalle porte di "
      "comunicazione."),
    "Override actief. De binaire uitgangen 1-8 kunnen niet meer via de communicatiepoorten worden bediend.",
};
const Texts6 kLockOff = {
    W("Anulación eliminada. Las salidas binarias 1-8 se pueden comandar por los puertos de comunicación"),
    "Override eliminated. The binary outputs 1-8 and can be commanded via the communication ports",
    W("Forçage supprimé. Les sorties binaires 1-8 peuvent être commandées par les ports de communication"),
    W("Übersteuerung aufgehoben. Die Binärausgänge 1-8 können über die Kommunikationsschnittstellen "
      "gesteuert "
      "werden"),
    "Forzatura eliminata. Le uscite binarie 1-8 possono essere comandate dalle porte di comunicazione",
    "Override opgeheven. De binaire uitgangen 1-8 kunnen via de communicatiepoorten worden bediend",
};
constexpr const char* kCommandError = "Error on command.";

// What each tick of a phase reads: an input of the unit (0..7) or one of its analog outputs.
struct PhaseRead {
    const char* status;
    int input; // -1: an analog output
    int output;
};
// Three ticks cover the unit: inputs 1 to 3, then 4 to 6, then 7 and 8 with both analog outputs.
// Splitting the reads keeps a tick short, so buttons are served in between.
constexpr PhaseRead kPhases[3][4] = {
    {{"RD: AI.", 0, 0}, {"RD: AI..", 1, 0}, {"RD: AI...", 2, 0}, {nullptr, 0, 0}},
    {{"RD: AI....", 3, 0}, {"RD: AI.....", 4, 0}, {"RD: AI.......", 5, 0}, {nullptr, 0, 0}},
    {{"RD: AI........", 6, 0}, {"RD: AI.........", 7, 0}, {"RD: AO.", -1, 0}, {"RD: AO..", -1, 1}},
};

UINT PollPeriod() {
    return g_useIp ? kIpPeriodMs : kSerialPeriodMs;
}

} // namespace

// The handlers work out the row from the control id, so the ids within a range must be
// consecutive. OnBinaryOutput also tells OFF, ON and Auto apart by id.
CTQ8::CTQ8() : CDeviceDialog(IDD_TQ8) {
    ON_COMMAND_RANGE(IDC_TQ8_UNIT_FIRST, IDC_TQ8_UNIT_FIRST + 4, &CTQ8::OnUnitButton);
    ON_COMMAND_RANGE(IDC_TQ8_UI_OVERRIDE_FIRST, IDC_TQ8_UI_OVERRIDE_FIRST + 7, &CTQ8::OnUiOverride);
    ON_COMMAND_RANGE(IDC_TQ8_UI_AUTO_FIRST, IDC_TQ8_UI_AUTO_FIRST + 7, &CTQ8::OnUiAuto);
    ON_COMMAND_RANGE(IDC_TQ8_BO_OFF_FIRST, IDC_TQ8_BO_OFF_FIRST + 7, &CTQ8::OnBinaryOutput);
    ON_COMMAND_RANGE(IDC_TQ8_BO_ON_FIRST, IDC_TQ8_BO_ON_FIRST + 7, &CTQ8::OnBinaryOutput);
    ON_COMMAND_RANGE(IDC_TQ8_BO_AUTO_FIRST, IDC_TQ8_BO_AUTO_FIRST + 7, &CTQ8::OnBinaryOutput);
    ON_COMMAND_RANGE(IDC_TQ8_AO_FORCE1, IDC_TQ8_AO_FORCE2, &CTQ8::OnAoForce);
    ON_COMMAND_RANGE(IDC_TQ8_AO_AUTO1, IDC_TQ8_AO_AUTO2, &CTQ8::OnAoAuto);
    ON_BN_CLICKED(IDC_TQ8_AO_SETTINGS, &CTQ8::OpenAnalogOutputSettings);
    ON_BN_CLICKED(IDC_TQ8_LOCK, &CTQ8::ToggleOverrideLock);
}

// A force value above 100 makes UpdateData(TRUE) fail, and the callers then send nothing. The lock
// box is exchanged last, so a rejected value leaves m_overrideLock as it was.
void CTQ8::DoDataExchange(CDataExchange* pDX) {
    CDeviceDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_TQ8_AO_VALUE1, m_aoForce1);
    DDV_MinMaxUInt(pDX, m_aoForce1, 0, 100);
    DDX_Text(pDX, IDC_TQ8_AO_VALUE2, m_aoForce2);
    DDV_MinMaxUInt(pDX, m_aoForce2, 0, 100);
    DDX_Check(pDX, IDC_TQ8_LOCK, m_overrideLock);
}

BOOL CTQ8::OnInitDialog() {
    CDeviceDialog::OnInitDialog();
    SetCaptions(kTitle, {{IDC_TQ8_UNIT_FIRST, &kMaster},
                         {IDC_TQ8_AO_FORCE1, &kForce},
                         {IDC_TQ8_AO_FORCE2, &kForce},
                         {IDC_TQ8_LOCK, &kLockBox},
                         {IDC_TQ8_OUTPUT_GROUP, &kOutputGroup},
                         {IDCANCEL, &kCaptionExit}});
    for (int u = 1; u < 5; ++u)
        SetDlgItemText(IDC_TQ8_UNIT_FIRST + u, Format(Tr6(kSlave).c_str(), 99 + u));
    if (g_firmwareVersion < kUniversalInputFirmware) {
        for (int k = 0; k < 8; ++k) {
            GetDlgItem(IDC_TQ8_UI_OVERRIDE_FIRST + k)->EnableWindow(FALSE);
            GetDlgItem(IDC_TQ8_UI_AUTO_FIRST + k)->EnableWindow(FALSE);
        }
        SetDlgItemText(IDC_TQ8_UI_HEAD, "FW < 3.15.0");
    }
    m_tickCount = 0;
    g_panelCommandActive = 0;
    GetPointLabel(2, 1, 0); // loads the label cache before the first drawing needs it

    if (const std::optional<bool> locked = ReadOverrideLock(); locked && *locked) m_overrideLock = 1;
    UpdateData(FALSE);

    m_aiValue.fill(0);
    m_aiStatus.fill(0);
    m_aoValue.fill(0);
    // g_statusBits is global and holds the binary outputs from index 0 and the binary inputs from
    // index 256. Earlier states are cleared so that they are not drawn before the first read.
    std::fill(g_statusBits.begin(), g_statusBits.begin() + 255, 0);
    std::fill(g_statusBits.begin() + 256, g_statusBits.begin() + 256 + 255, 0);
    m_overrideState.fill(0);
    m_aoOverride.fill(0);
    UpdateOverrideButtons();
    UpdateLockButtons();

    // -1 stands for not known: other controller kinds and failed reads keep it, and the drawing
    // then shows no pulse outputs.
    m_aoCountSetting = -1;
    std::string reply;
    if (SendAndWait(TableReadFrame(kTableIdentity, 0, 0), reply) == 0) {
        int flag = 0;
        const int kind = GetControllerKind(reply, flag);
        if (kind == kKindsWithAoCount[0] || kind == kKindsWithAoCount[1]) {
            // The setting is the byte at the address itself: the reply's first data byte.
            if (SendAndWait(TableReadFrame(kTableExtMemory, kBankSystem, kAoCountAddress), reply) == 0 &&
                ReplyHasBytes(reply, 1))
                m_aoCountSetting = HexToByte(ReplyByteOffset(0), reply);
        }
    }
    // The eight status reads of SelectUnit are left to the first tick, so they do not hold up the
    // opening of the dialog. The timer starts last, when the members it uses are set.
    m_firstTickDone = 0;
    StartTimer(PollPeriod());
    return TRUE;
}

void CTQ8::SetStatus(const std::string& text) {
    SetDlgItemText(IDC_TQ8_STATUS, text);
}

// --- polling ---

void CTQ8::OnTimer(UINT_PTR idEvent) {
    if (idEvent != 1) return;
    // A tick gives way to a waiting or running command and to a tick still in progress. The last
    // case can arise because PumpMessage below may deliver another timer message in the middle of
    // this one.
    if (g_panelCommandState != 0 || g_panelCommandActive || g_panelTickBusy) return;
    g_panelTickBusy = 1;
    PumpMessage(); // a button pressed meanwhile is handled now
    if (!g_panelCommandActive && !IsEnded()) {
        ++m_tickCount;
        if (!m_firstTickDone) {
            m_firstTickDone = 1;
            SelectUnit(m_unitOffset);
        }
        UpdateOverrideButtons();
        ShowUnitStates(PollUnit());
        // The override states cost eight transactions, so they are read on every fifth polling
        // tick instead of on each one.
        if (++g_panelOverrideCountdown >= kOverrideEveryTicks) {
            g_panelOverrideCountdown = 0;
            ReadOverrideStates();
        }
        DrawUnitPanel();
        RearmTimer(PollPeriod());
    }
    g_panelTickBusy = 0;
    // State 1 here means that a command is waiting for this tick to finish; 2 ends its wait.
    if (g_panelCommandState == 1) g_panelCommandState = 2;
}

// One status bank, then a third of the unit and the slave status; whether that
// last read succeeded.
bool CTQ8::PollUnit() {
    if (g_panelBankToggle == 0) {
        SetStatus("RD: BI.");
        ReadStatusBits1(1);
        g_panelBankToggle = 1;
    } else {
        SetStatus("RD: BO.");
        ReadStatusBits2(1);
        g_panelBankToggle = 0;
    }
    // Past this check the indexes are used on the arrays directly. For any other offset the phase
    // does not advance and the unit states show off line.
    if (m_unitOffset < 0 || m_unitOffset > kLastOffset) return false;

    // The port is opened once for the whole group of reads and closed below; a return added in
    // between would leave it open.
    OpenCommPort(g_portName, 1);
    const int phase = g_panelReadPhase;
    for (const PhaseRead& read : kPhases[phase]) {
        if (!read.status) break;
        SetStatus(read.status);
        if (read.input >= 0) {
            const auto i = static_cast<std::size_t>(m_unitOffset + read.input);
            ReadPoint(0, g_busAddress, kObjAI, static_cast<int>(i), m_aiValue[i], m_aiStatus[i]);
        } else {
            const auto j = static_cast<std::size_t>(FirstAnalogOutput() + read.output);
            int status = 0;
            // After a failed read the flag is still the previous output's: the old state stays.
            if (ReadPoint(0, g_busAddress, kObjAO, static_cast<int>(j), m_aoValue[j], status) == kPointOk)
                m_aoOverride[static_cast<std::size_t>(read.output)] = g_aoAutoFlag;
        }
    }
    // The phase moves on even when a read failed, so one silent point does not hold up the rest of
    // the unit.
    g_panelReadPhase = (phase + 1) % 3;
    float slaves = 0;
    const bool online = ReadPointValue(0, g_busAddress, kObjADB, kSlaveStatusObject, slaves) == kPointOk;
    OpenCommPort(g_portName, 0);
    if (online) m_slaveStatus = TruncateToInt(slaves) & 0xFF;
    return online;
}

// The slave states come from a point of the master, so when that read fails nothing is known about
// the slaves and they show question marks.
void CTQ8::ShowUnitStates(bool online) {
    if (!online) {
        SetDlgItemText(IDC_TQ8_UNIT_STATE_FIRST, "OFF_LINE");
        for (int s = 0; s < 4; ++s)
            SetDlgItemText(IDC_TQ8_UNIT_STATE_FIRST + 1 + s, "???");
        return;
    }
    SetDlgItemText(IDC_TQ8_UNIT_STATE_FIRST, "On Line");
    SetDlgItemText(IDC_TQ8_SLAVE_STATUS, Format("TQ8_SLV=%02Xhex", m_slaveStatus));
    // Bit s belongs to slave 100 + s: a status of 5 shows slaves 100 and 102 on line, 101 and 103
    // off line.
    for (int s = 0; s < 4; ++s)
        SetDlgItemText(IDC_TQ8_UNIT_STATE_FIRST + 1 + s, (m_slaveStatus >> s) & 1 ? "On line" : "OFF_LINE");
}

void CTQ8::OnUnitButton(UINT id) {
    SelectUnit(kUnitOffsets[id - IDC_TQ8_UNIT_FIRST]);
}

// Override states are kept per row, not per point, so those of the previous unit are cleared
// before the new ones are read. Measured values are indexed by point and can stay.
// UpdateData(FALSE) writes the members back to the force fields, which drops numbers typed but not
// yet taken over.
void CTQ8::SelectUnit(int offset) {
    m_unitOffset = offset;
    m_overrideState.fill(0);
    m_aoOverride.fill(0);
    UpdateData(FALSE);
    ReadOverrideStates();
    UpdateLockButtons();
    DrawUnitPanel();
}

void CTQ8::ReadOverrideStates() {
    for (int k = 0; k < 8; ++k) {
        SetStatus(Format("RD: Ovr. %d", k + 1));
        if (const std::optional<OutputStatus> status = ReadOutputStatus(m_unitOffset + k))
            m_overrideState[static_cast<std::size_t>(k)] = static_cast<std::uint8_t>(status->status);
        else
            commFail = 0; // the next transaction is tried again
    }
    // OnBinaryOutput and the universal input handlers count on this line to free the command
    // state; a handler that does not end with this read must set it to 0 itself.
    g_panelCommandState = 0;
}

// Auto is offered only where there is something to release. For binary outputs that is bit 0x40; a
// state of 0x80 alone leaves Auto disabled.
void CTQ8::UpdateOverrideButtons() {
    if (g_firmwareVersion >= kAnalogReleaseFirmware) {
        GetDlgItem(IDC_TQ8_AO_AUTO1)->EnableWindow(m_aoOverride[0] != 0);
        GetDlgItem(IDC_TQ8_AO_AUTO2)->EnableWindow(m_aoOverride[1] != 0);
    } else {
        for (int id : {IDC_TQ8_AO_AUTO1, IDC_TQ8_AO_AUTO2, IDC_TQ8_AO_FORCE1, IDC_TQ8_AO_FORCE2})
            GetDlgItem(id)->EnableWindow(FALSE);
    }
    for (int k = 0; k < 8; ++k)
        GetDlgItem(IDC_TQ8_BO_AUTO_FIRST + k)
            ->EnableWindow((m_overrideState[static_cast<std::size_t>(k)] & 0x40) != 0);
}

// The lock concerns outputs 1 to 8, which are the master's, so it blocks OFF and ON at offset 0
// and leaves them enabled for the slave units.
void CTQ8::UpdateLockButtons() {
    const BOOL enable = !(m_overrideLock && m_unitOffset == 0);
    for (int k = 0; k < 8; ++k) {
        GetDlgItem(IDC_TQ8_BO_OFF_FIRST + k)->EnableWindow(enable);
        GetDlgItem(IDC_TQ8_BO_ON_FIRST + k)->EnableWindow(enable);
    }
}

// UpdateData also checks the two force fields, so a number above 100 there stops the lock change
// as well.
void CTQ8::ToggleOverrideLock() {
    if (!UpdateData(TRUE)) {
        // The box shows what the controller has, not a change that was not written.
        CheckDlgButton(IDC_TQ8_LOCK, m_overrideLock ? BST_CHECKED : BST_UNCHECKED);
        return;
    }
    if (!WriteOverrideLock(m_overrideLock != 0))
        Tell(kCommandError);
    else
        Tell(Tr6(m_overrideLock ? kLockOn : kLockOff));
    UpdateLockButtons();
}

// --- commands ---

void CTQ8::WaitForPollIdle() {
    g_panelCommandState = 1;
    for (int pass = 0; pass < kWaitPasses; ++pass) {
        PumpMessage();
        Sleep(kWaitPassMs);
        if (g_panelCommandState == 2) break;
    }
    g_panelCommandActive = 1;
}

void CTQ8::OnBinaryOutput(UINT id) {
    const int button = static_cast<int>(id);
    // The remainder gives the row only if the OFF, ON and Auto ranges start ten ids apart, in that
    // order. The id 11 above the first OFF button then means row 11 % 10 = 1 and ON.
    const int k = (button - IDC_TQ8_BO_OFF_FIRST) % 10;
    const bool off = button < IDC_TQ8_BO_ON_FIRST;
    const bool on = !off && button < IDC_TQ8_BO_AUTO_FIRST;
    WaitForPollIdle();
    WritePoint(0, g_busAddress, kObjBO, m_unitOffset + k, on ? 1.0f : 0.0f, on || off ? kOverride : kRelease);
    if (off && k == 1) Sleep(kSecondOutputSettleMs);
    ReadOverrideStates();
    g_panelCommandActive = 0;
}

// The fields are checked before the wait, so a rejected number leaves the flags untouched. At
// offset 8, m = 1 writes index 8 / 4 + 1 = 3, the fourth analog output. Its padlock appears once
// the poll has read the outputs again.
void CTQ8::ForceAnalogOutput(int m) {
    if (!UpdateData(TRUE)) return;
    WaitForPollIdle();
    const UINT value = m == 0 ? m_aoForce1 : m_aoForce2;
    WritePoint(0, g_busAddress, kObjAO, FirstAnalogOutput() + m, static_cast<float>(value), kOverride);
    g_panelCommandState = 0;
    g_panelCommandActive = 0;
}

// ReadOverrideStates covers the binary outputs; the analog override state is refreshed by the
// third phase of the poll.
void CTQ8::ReleaseAnalogOutput(int m) {
    WaitForPollIdle();
    WritePoint(0, g_busAddress, kObjAO, FirstAnalogOutput() + m, 0, kRelease);
    ReadOverrideStates();
    g_panelCommandState = 0;
    g_panelCommandActive = 0;
}

// g_panelCommandActive stays set while the settings dialog is open, so timer ticks that arrive
// meanwhile return without using the link.
void CTQ8::OpenAnalogOutputSettings() {
    WaitForPollIdle();
    CAnalogOutputSettings settings;
    settings.DoModal();
    g_panelCommandState = 0;
    g_panelCommandActive = 0;
}

void CTQ8::OnAoForce(UINT id) {
    ForceAnalogOutput(static_cast<int>(id) - IDC_TQ8_AO_FORCE1);
}

void CTQ8::OnAoAuto(UINT id) {
    ReleaseAnalogOutput(static_cast<int>(id) - IDC_TQ8_AO_AUTO1);
}

void CTQ8::OnUiOverride(UINT id) {
    OverrideUniversalInput(static_cast<int>(id) - IDC_TQ8_UI_OVERRIDE_FIRST);
}

void CTQ8::OnUiAuto(UINT id) {
    ReleaseUniversalInput(static_cast<int>(id) - IDC_TQ8_UI_AUTO_FIRST);
}

// An input is both an analog and a binary point, so both are overridden together. The question
// starts from the last polled values, and polling is paused while it is open. Without a hook, or
// when the hook returns false, nothing is written, but the flags are still freed.
void CTQ8::OverrideUniversalInput(int k) {
    const int i = m_unitOffset + k;
    float aiValue = Entry(m_aiValue, i);
    // The test of i matters because 256 + i with i = -1 would be 255, an entry of the output half.
    int biState = i >= 0 && Entry(g_statusBits, 256 + i) != 0 ? 1 : 0;
    WaitForPollIdle();
    if (g_shellHooks.askInputOverride && g_shellHooks.askInputOverride(i + 1, aiValue, biState)) {
        WritePoint(0, g_busAddress, kObjAI, i, aiValue, kOverride);
        WritePoint(0, g_busAddress, kObjBI, i, static_cast<float>(biState), kOverride);
    }
    ReadOverrideStates();
    g_panelCommandActive = 0;
}

void CTQ8::ReleaseUniversalInput(int k) {
    const int i = m_unitOffset + k;
    WaitForPollIdle();
    WritePoint(0, g_busAddress, kObjAI, i, 0, kRelease);
    WritePoint(0, g_busAddress, kObjBI, i, 0, kRelease);
    ReadOverrideStates();
    g_panelCommandActive = 0;
}

void CTQ8::OnPaint() {
    CDeviceDialog::OnPaint();
    DrawUnitPanel();
}
