/*
 * Shows and changes the 16-entry priority array of one binary output at a time. A one-shot timer
 * starts each periodic read and is armed again once the read is over; the update and step buttons
 * and the end of a release lead to the same read. That read handles window messages between
 * entries, so other handlers can run in the middle of it: m_busy keeps reads and single writes
 * apart, and m_releaseRunning holds off the timer's read during a release. Each loop also watches
 * IsEnded(), because the dialog may be closed while it runs.
 */
#include "remote/BACnetPriority.h"

#include <algorithm>
#include <utility>

#include "link/Frame.h"
#include "link/SendAndWait.h"
#include "link/Tables.h"
#include "platform/io/Clock.h"
#include "platform/io/Encoding.h"
#include "platform/io/TextFile.h"
#include "remote/RemoteTexts.h"
#include "resources/celmora/RemoteTemplates.h"
#include "state/Language.h"
#include "state/Settings.h"

namespace {

constexpr int kReleasedPriorities = 15; // priority 16 is never released
constexpr int kBacnetProtocol = 4;      // COM1 protocol code of BACnet MS/TP
// Zero-based position in the first EEPROM block, so a usable reply needs at least seven bytes.
constexpr int kCom1ProtocolByte = 6;    // EEPROM system byte
constexpr int kOpeningPauseMs = 250;
constexpr UINT kFirstRefreshMs = 250;
constexpr UINT kRefreshMs = 5000;
constexpr int kEntryPauseMs = 25;
constexpr const char* kBusyText = "System busy, try again later.";

const Texts6 kNotActive = {
    W("BACnet no está activo en COM1, por lo tanto las prioridades de BACnet no están activas"),
    "BACnet is not active in COM1, therefore BACnet priorities are not active",
    W("BACnet n'est pas actif dans COM1, les priorités BACnet ne sont donc pas actives."),
    W("BACnet ist in COM1 nicht aktiv, daher sind BACnet-Prioritäten nicht aktiv"),
    W("BACnet non è attivo in COM1, pertanto le priorità BACnet non sono attive"),
    "BACnet is niet actief in COM1, daarom zijn de BACnet-prioriteiten niet actief",
};

// The controls a read of the array disables meanwhile.
constexpr int kLockedDuringRead[] = {IDC_PRIO_RELEASE,  IDC_PRIO_RELEASE_RANGE, IDC_PRIO_UPDATE,
                                     IDC_PRIO_PREVIOUS, IDC_PRIO_NEXT,          IDCANCEL};

} // namespace

// Outputs count from 1 on screen and from 0 in the table: BO-1 is row 0 and BO-60 is row 59. The
// priority goes into the frame as it is, counted from 1.
std::string PriorityReadFrame(int output, int priority) {
    return TableReadFrame(kTableRam, kRamBoPriorities, output - 1, priority);
}

// The row is the output less one, as in the read; the priority travels as the first data byte and
// the new entry as the second.
std::string PriorityWriteFrame(int output, int priority, int value) {
    const std::uint8_t bytes[2] = {static_cast<std::uint8_t>(priority), static_cast<std::uint8_t>(value)};
    return TableWriteFrame(kTableRam, kRamBoPriorities, output - 1, bytes);
}

// The first byte is the entry asked for, the second the priority in command. A reply too short for
// both gives no reading at all, so a caller never sees half of one.
std::optional<PriorityReading> DecodePriorityReply(const std::string& reply) {
    if (!ReplyHasBytes(reply, 2)) return std::nullopt;
    return PriorityReading{HexToByte(ReplyByteOffset(0), reply), HexToByte(ReplyByteOffset(1), reply)};
}

// Three consecutive ids per priority, in the order Null, Off, On. Priority 3 with On is 3 * 2 + 2
// = 8 ids after the first button. The resource ids must stay consecutive for this and for
// PriorityOfButton.
int PriorityButtonId(int priority, int value) {
    return IDC_PRIO_FIRST_BUTTON + 3 * (priority - 1) + value;
}

// Inverse of PriorityButtonId: offset 8 gives priority 8 / 3 + 1 = 3 and value 8 % 3 = 2. For an
// id outside the buttons it returns false and leaves both results untouched.
bool PriorityOfButton(int id, int& priority, int& value) {
    if (id < IDC_PRIO_FIRST_BUTTON || id > IDC_PRIO_LAST_BUTTON) return false;
    priority = (id - IDC_PRIO_FIRST_BUTTON) / 3 + 1;
    value = (id - IDC_PRIO_FIRST_BUTTON) % 3;
    return true;
}

CBACnetPriority::CBACnetPriority() : CDeviceDialog(IDD_BACNET_PRIORITY) {
    ON_COMMAND_RANGE(IDC_PRIO_FIRST_BUTTON, IDC_PRIO_LAST_BUTTON, &CBACnetPriority::OnPriorityButton);
    ON_BN_CLICKED(IDC_PRIO_UPDATE, &CBACnetPriority::OnUpdate);
    ON_BN_CLICKED(IDC_PRIO_PREVIOUS, &CBACnetPriority::OnPreviousOutput);
    ON_BN_CLICKED(IDC_PRIO_NEXT, &CBACnetPriority::OnNextOutput);
    ON_BN_CLICKED(IDC_PRIO_RELEASE, &CBACnetPriority::OnReleaseAll);
    ON_BN_CLICKED(IDC_PRIO_RELEASE_RANGE, &CBACnetPriority::OnReleaseRange);
}

// Each radio group is bound through its Null button, so the index within the group equals the
// entry value. The range checks make UpdateData(TRUE) fail for an output outside 1..60, and the
// handlers that call it then stop before sending.
void CBACnetPriority::DoDataExchange(CDataExchange* pDX) {
    CDeviceDialog::DoDataExchange(pDX);
    for (int k = 1; k <= kBacnetPriorities; ++k)
        DDX_Radio(pDX, PriorityButtonId(k, kEntryNull), m_entries[static_cast<std::size_t>(k - 1)]);
    DDX_Text(pDX, IDC_PRIO_OUTPUT, m_output);
    DDV_MinMaxInt(pDX, m_output, 1, kBacnetOutputs);
    DDX_Text(pDX, IDC_PRIO_FROM, m_from);
    DDV_MinMaxInt(pDX, m_from, 1, kBacnetOutputs);
    DDX_Text(pDX, IDC_PRIO_TO, m_to);
    DDV_MinMaxInt(pDX, m_to, 1, kBacnetOutputs);
}

// Both messages only inform: the dialog opens whether or not the protocol could be read or is the
// expected one. The first read of the array is left to the timer, so the window can appear before
// the 16 exchanges start.
BOOL CBACnetPriority::OnInitDialog() {
    CDeviceDialog::OnInitDialog();
    std::string reply;
    if (SendAndWait(EepromReadFrame(0), reply) != 0 || !ReplyHasBytes(reply, kCom1ProtocolByte + 1))
        AfxMessageBox(Tr6(kRemoteReadDeviceText));
    else if (HexToByte(ReplyByteOffset(kCom1ProtocolByte), reply) != kBacnetProtocol && !g_emulatorMode)
        AfxMessageBox(Tr6(kNotActive));
    Sleep(kOpeningPauseMs);
    m_busy = 0;
    SetTimer(1, kFirstRefreshMs);
    return TRUE;
}

// Stops the timer before the dialog closes, so that no new refresh is started for it.
void CBACnetPriority::OnCancel() {
    KillTimer(1);
    CDeviceDialog::OnCancel();
}

// The timer is stopped for the length of the read, which handles messages and could otherwise
// receive the next tick inside itself. Arming it afterwards makes the 5 s run from the end of one
// refresh to the start of the next.
void CBACnetPriority::OnTimer(UINT_PTR idEvent) {
    if (idEvent != 1) return;
    KillTimer(1);
    if (!m_refreshRunning && !m_releaseRunning) {
        m_refreshRunning = true;
        ReadBoPriorities();
        m_refreshRunning = false;
    }
    // The dialog may have been closed during the read; a timer set then would belong to a window
    // that is going away.
    if (!IsEnded()) SetTimer(1, kRefreshMs);
}

void CBACnetPriority::EnableControls(bool enable) {
    for (int id : kLockedDuringRead)
        GetDlgItem(id)->EnableWindow(enable);
}

// Reads the 16 entries of m_output one by one and shows them together at the end. A call made
// while a read or write runs returns at once, which matters because PumpMessage can deliver a
// click or a tick in the middle of the loop.
void CBACnetPriority::ReadBoPriorities() {
    if (m_busy) return;
    m_busy = 1;
    // Takes the output number from the edit. If the text is refused, m_busy must be cleared again,
    // or every later read and command would be turned away.
    if (!UpdateData(TRUE)) {
        m_busy = 0;
        return;
    }
    EnableControls(false);
    if (m_output < 1 || m_output > kBacnetOutputs) m_output = 1;
    UpdateData(FALSE);
    BeginWaitCursor();
    // Each good reply carries the priority in command, and the last one wins. It stays empty when
    // no entry could be read, and the number on screen is then left alone.
    std::optional<int> active;
    for (int k = 1; k <= kBacnetPriorities && !IsEnded(); ++k) {
        PumpMessage();
        std::string reply;
        std::optional<PriorityReading> reading;
        if (SendAndWait(PriorityReadFrame(m_output, k), reply) == 0) reading = DecodePriorityReply(reply);
        Sleep(kEntryPauseMs);
        // an entry that could not be read keeps what it showed
        if (reading) {
            // The value becomes a radio index, so it is held within the three buttons: a reply of
            // 7 would show as On.
            m_entries[static_cast<std::size_t>(k - 1)] = std::clamp(reading->entry, 0, 2);
            active = reading->activePriority;
        }
        SetDlgItemText(IDC_PRIO_PROGRESS, Format("Reading BO-%d pr.%d", m_output, k));
    }
    EndWaitCursor();
    m_busy = 0;
    // After a close during the loop the controls are no longer touched; m_busy has already been
    // cleared by then.
    if (IsEnded()) return;
    UpdateData(FALSE);
    if (active) SetDlgItemText(IDC_PRIO_ACTIVE, Format("%d", *active));
    EnableControls(true);
}

// Sends one entry for the current output. The result of the exchange is not looked at; the next
// refresh shows what the controller holds.
void CBACnetPriority::WriteBoPriority(int priority, int value) {
    m_busy = 1;
    BeginWaitCursor();
    std::string reply;
    SendAndWait(PriorityWriteFrame(m_output, priority, value), reply);
    EndWaitCursor();
    m_busy = 0;
}

void CBACnetPriority::OnPriorityButton(UINT id) {
    int priority = 0;
    int value = 0;
    if (!PriorityOfButton(static_cast<int>(id), priority, value)) return;
    // The radio buttons are not among the controls locked during a read, so a click can arrive
    // while one runs. It is refused with a message and not queued.
    if (m_busy) {
        AfxMessageBox(kBusyText);
        return;
    }
    WriteBoPriority(priority, value);
}

// Stops at the ends instead of wrapping: Previous on BO-1 stays on BO-1 and reads it again. The
// control must be updated first, since ReadBoPriorities takes the output back from it.
void CBACnetPriority::StepOutput(int delta) {
    if (!UpdateData(TRUE)) return;
    m_output = std::clamp(m_output + delta, 1, kBacnetOutputs);
    UpdateData(FALSE);
    ReadBoPriorities();
}

// Writes Null to priorities 1 to 15 in turn and leaves 16 as it is. With pumpBetweenWrites the
// window stays responsive and can be closed between writes, which ends the loop early.
void CBACnetPriority::ReleasePriorities(int output, bool pumpBetweenWrites) {
    SetDlgItemText(IDC_PRIO_PROGRESS, Format("Releasing priorities BO-%d", output));
    for (int k = 1; k <= kReleasedPriorities && !IsEnded(); ++k) {
        std::string reply;
        SendAndWait(PriorityWriteFrame(output, k, kEntryNull), reply);
        if (pumpBetweenWrites) PumpMessage();
    }
}

// Releases the output now in the edit, then reads the array back so that the buttons show the
// result.
void CBACnetPriority::OnReleaseAll() {
    if (m_busy) {
        AfxMessageBox(kBusyText);
        return;
    }
    if (!UpdateData(TRUE)) return;
    m_releaseRunning = true;
    ReleasePriorities(m_output, false);
    m_releaseRunning = false;
    ReadBoPriorities();
}

void CBACnetPriority::OnReleaseRange() {
    if (m_busy) {
        AfxMessageBox(kBusyText);
        return;
    }
    if (!UpdateData(TRUE)) return;
    // Limits given in reverse are exchanged, so 8 to 3 runs as 3 to 8, and the controls then show
    // them in order.
    if (m_to < m_from) std::swap(m_from, m_to);
    UpdateData(FALSE);
    m_releaseRunning = true;
    for (int output = m_from; output <= m_to && !IsEnded(); ++output) {
        // The output shown follows the loop. The dialog is thus left on the last output released,
        // and the closing read shows that one.
        m_output = output;
        UpdateData(FALSE);
        ReleasePriorities(output, true);
    }
    m_releaseRunning = false;
    ReadBoPriorities();
}
