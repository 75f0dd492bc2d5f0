/*
 * Erases parts of the controller's memory. A section button passes a version gate and, after a
 * question, sends the clear command at once. OK instead writes the ticked sections as a bit mask
 * to EEPROM byte 99, with a marker pair in bytes 0 and 1, and offers the restart that acts on
 * them. Remote-point areas are overwritten with zeros, at addresses that depend on the memory
 * found when the dialog opened. A command-line run does a single clear during opening and leaves
 * its result in g_clearFlags.
 */
#include "config/XeepromClear.h"

#include "config/XeepromClearGTW7.h"
#include "device/DeviceTexts.h"
#include "device/Passwords.h"
#include "device/VersionID.h"
#include "link/ControllerFacts.h"
#include "link/LinkState.h"
#include "link/SendAndWait.h"
#include "link/Tables.h"
#include "platform/io/Clock.h"
#include "platform/io/Console.h"
#include "platform/io/Encoding.h"
#include "platform/io/ScopedValue.h"
#include "platform/ui/MessageLoop.h"
#include "platform/ui/WaitCursor.h"
#include "resources/celmora/FactoryDefaultsTemplates.h"
#include "state/Identity.h"
#include "state/Language.h"
#include "state/RunMode.h"
#include "state/Settings.h"
#include "views/Reset.h"

namespace {

constexpr int kClearSub = 15;       // table 0x6F: the clear command
constexpr int kEepromMarks = 99;    // the sections erased at the next restart
constexpr int kEepromMarkPair0 = 0; // 0x55 while byte 99 holds marks
constexpr int kEepromMarkPair1 = 1; // 0xAA while byte 99 holds marks
constexpr int kRemoteRecords = 50;  // RMT-1..50
constexpr int kServiceLevel = 5;    // the forced clear needs the service level
constexpr float kClearFirmware = 2.76f;
constexpr std::uint8_t kEveryByte = 0xFF;

// The index is the bit in byte 99 and the place in m_sections, so the three must keep one order:
// System at 0 gives 0x01, Log at 7 gives 0x80.
constexpr int kSectionBoxes[8] = {IDC_XC_SYSTEM,    IDC_XC_SETPOINTS, IDC_XC_AI_CONFIG, IDC_XC_LABELS,
                                  IDC_XC_SCHEDULES, IDC_XC_TRENDS,    IDC_XC_PLC,       IDC_XC_LOG};
struct SectionButton {
    int id;
    int code;
};
// Eight codes are the bit of the matching box, with PLC1 on the PLC box's 0x40. The codes for PLC2
// and PLC3, 0x81 and 0x82, are numbers of their own and not masks of two sections, so codes must
// not be combined with OR.
constexpr SectionButton kSectionButtons[] = {
    {IDC_XC_CLEAR_SYSTEM, 0x01}, {IDC_XC_CLEAR_SETPOINTS, 0x02},      {IDC_XC_CLEAR_AI_CONFIG, 0x04},
    {IDC_XC_CLEAR_LABELS, 0x08}, {IDC_XC_CLEAR_SCHEDULES, 0x10},      {IDC_XC_CLEAR_TRENDS, 0x20},
    {IDC_XC_CLEAR_PLC1, 0x40},   {IDC_XC_CLEAR_PLC2, kClearPlc2Code}, {IDC_XC_CLEAR_PLC3, kClearPlc3Code},
    {IDC_XC_CLEAR_LOG, 0x80},
};

const Texts6 kEraseSectionQuestion = {
    W("¿Desea borrar la sección seleccionada?"),        "Do you want to erase the selected section?",
    W("Voulez-vous effacer la section sélectionnée ?"), W("Möchten Sie den ausgewählten Bereich löschen?"),
    "Vuole cancellare la sezione selezionata?",         "Wilt u de geselecteerde sectie wissen?",
};
const Texts6 kRestartQuestion = {
    W("Las secciones a borrar han sido marcadas, para realizar el borrado tiene que forzar un reinicio del "
      "sistema.\n\n¿Desea hacerlo ahora?"),
    "The sections to be deleted have been marked, to carry out the deletion you have to force a system "
    "reset.\n\nDo you want to do it now?",
    W("Les sections à effacer ont été marquées ; pour effectuer l'effacement, vous devez forcer un "
      "redémarrage du système.\n\nVoulez-vous le faire maintenant ?"),
    W("Die zu löschenden Bereiche wurden markiert; um sie zu löschen, müssen Sie einen Neustart des Systems "
      "erzwingen.\n\nMöchten Sie das jetzt tun?"),
    "Le sezioni da cancellare sono state marcate; per eseguire la cancellazione occorre forzare un riavvio "
    "del sistema.\n\nVuole farlo adesso?",
    "De te wissen secties zijn gemarkeerd; om ze te wissen moet u een herstart van het systeem "
    "forceren.\n\nWilt u dat nu doen?",
};
const Texts6 kForcedClearQuestion = {
    W("¿Está seguro de que desea borrar toda la EEPROM? \nPara ello es necesario forzar un reinicio del "
      "controlador."),
    "Are you sure you want to delete the entire EEPROM? \nTo do this, you need to force a reset of the "
    "controller.",
    W("Êtes-vous sûr de vouloir effacer toute l'EEPROM ? \nPour cela, vous devez forcer un redémarrage du "
      "contrôleur."),
    W("Möchten Sie wirklich das gesamte EEPROM löschen? \nDazu müssen Sie einen Neustart der Steuerung "
      "erzwingen."),
    W("È sicuro di voler cancellare tutta la EEPROM? \nPer farlo occorre forzare un riavvio del "
      "controllore."),
    "Weet u zeker dat u de hele EEPROM wilt wissen? \nDaarvoor moet u een herstart van de regelaar forceren.",
};

// English only, in every run: the console's line in a command-line run.
void TellPlain(const std::string& text) {
    if (g_commandLineMode)
        ConsoleWrite(text + "\n");
    else
        AfxMessageBox(text);
}

} // namespace

// --- shared with the gateway's dialog ---

std::string ClearSectionFrame(int code) {
    return TableWriteFrame(kTableRam, kClearSub, code, {});
}

// Any non-zero flag sets its bit: with System and Labels ticked, 1 << 0 and 1 << 3 give 0x09. No
// ticks give 0 and all eight give 0xFF, two values the OK handlers test for.
int SectionMarks(std::span<const int, 8> sections) {
    int byte = 0;
    for (std::size_t bit = 0; bit < sections.size(); ++bit)
        if (sections[bit]) byte |= 1 << bit;
    return byte;
}

// Each block is 16 bytes, so the NVRAM area runs from 10 to 10 + 52 * 16 - 1 = 841 and ends short
// of the ResFlt area in the same bank, which starts at 1010. Changing a start or a block count
// needs this checked again.
RemoteArea ExtendedRemoteArea(bool nvram) {
    return nvram ? RemoteArea{kBankNvramRemotes, 10, 52} : RemoteArea{kBankDualCoreRemotes, 30000, 52};
}

RemoteArea ExtendedResFltArea(bool nvram) {
    return nvram ? RemoteArea{kBankNvramRemotes, 1010, 54} : RemoteArea{kBankDualCoreRemotes, 31000, 54};
}

bool AskToEraseSection() {
    return AfxMessageBox(Tr6(kEraseSectionQuestion), MB_YESNO) == IDYES;
}

bool AskForRestart() {
    return AfxMessageBox(Tr6(kRestartQuestion), MB_YESNO) == IDYES;
}

// The controller may restart while it answers: the link then ends the
// transaction with its local reply, which counts as taken.
int SendClearCommand(int code) {
    CWaitCursor wait;
    g_extraWriteDelay = 1;
    g_resetRequested = 1;
    std::string reply;
    const int result = SendAndWait(ClearSectionFrame(code), reply);
    g_resetRequested = 0;
    Sleep(1000);
    // A restart can make the send return non-zero, so the reply text is checked too. Only its
    // start is compared, and whatever follows is ignored.
    if (result == 0 || reply.starts_with("NFF-RESET_REQUEST_SENT")) return 0;
    return 1;
}

bool WriteMarkByte(int address, int value) {
    std::string reply;
    if (SendAndWait(EepromWriteFrame(address, value), reply) == 0) return true;
    TellPlain("Error writing XEEPROM");
    return false;
}

// --- the dialog ---

CXeepromClear::CXeepromClear() : CDeviceDialog(IDD_XEEPROM_CLEAR) {
    ON_BN_CLICKED(IDC_XC_ALL, &CXeepromClear::OnBnClickedAll);
    ON_BN_CLICKED(IDC_XC_NONE, &CXeepromClear::OnBnClickedNone);
    for (int id : kSectionBoxes)
        ON_BN_CLICKED(id, &CXeepromClear::OnBnClickedSectionBox);
    // A range of a single id is used because a range handler receives the id, which lets one
    // method serve all ten buttons.
    for (const SectionButton& button : kSectionButtons)
        ON_COMMAND_RANGE(button.id, button.id, &CXeepromClear::OnBnClickedClearSectionButton);
    ON_BN_CLICKED(IDC_XC_CLEAR_REMOTES, &CXeepromClear::OnBnClickedClearRemotes);
    ON_BN_CLICKED(IDC_XC_OK, &CXeepromClear::OnBnClickedOk);
    ON_BN_CLICKED(IDC_XC_EXIT, &CXeepromClear::OnCancel);
    ON_BN_CLICKED(IDC_XC_GTW7, &CXeepromClear::OnBnClickedGtw7ClearApi);
    ON_BN_CLICKED(IDC_XC_FORCE_CLEAR, &CXeepromClear::OnBnClickedForceClear);
}

CXeepromClear::~CXeepromClear() = default;

void CXeepromClear::DoDataExchange(CDataExchange* pDX) {
    CDeviceDialog::DoDataExchange(pDX);
    for (std::size_t bit = 0; bit < m_sections.size(); ++bit)
        DDX_Check(pDX, kSectionBoxes[bit], m_sections[bit]);
    DDX_Check(pDX, IDC_XC_REMOTE_OPTOMUX, m_clearRemoteOptomux);
    DDX_Check(pDX, IDC_XC_REMOTE_MODBUS, m_clearRemoteModbus);
    DDX_Check(pDX, IDC_XC_REMOTE_EXTENDED, m_clearRemoteExtended);
    DDX_Check(pDX, IDC_XC_RESFLT_EXTENDED, m_clearResFltExtended);
    DDX_Control(pDX, IDC_XC_PROGRESS, m_progress);
}

// The port must be open before the two reads. Without a port an interactive run keeps the dialog
// open with nothing read.
BOOL CXeepromClear::OnInitDialog() {
    CDeviceDialog::OnInitDialog();
    GetDlgItem(IDC_XC_GTW7)->EnableWindow(g_useIp ? TRUE : FALSE);
    m_noConfirm = 0;
    if (!OpenPort()) {
        if (g_commandLineMode) {
            // Nobody could answer: the run ends with the link's failure.
            g_clearFlags = kClearResultNoPort;
            EndDialog(IDCANCEL);
        }
        return TRUE;
    }
    ReadMarks();
    ReadControllerFacts();
    if (g_commandLineMode && g_clearFlags != 0) {
        // Only the low byte is the section code: 0x140 would clear 0x40. The result then replaces
        // the request in the same variable, 0 when taken and 1 otherwise.
        g_clearFlags = ClearSection(g_clearFlags & 0xFF);
        EndDialog(IDOK);
        return TRUE;
    }
    OnBnClickedAll();
    return TRUE;
}

void CXeepromClear::ReadMarks() {
    int marks = 0;
    if (!ReadEepromByte(kEepromMarks, marks)) {
        TellPlain("Error reading XEEPROM");
        return;
    }
    for (std::size_t bit = 0; bit < m_sections.size(); ++bit)
        m_sections[bit] = (marks >> bit) & 1;
    UpdateData(FALSE);
}

// The expanded remote points: in the NVRAM expansion (EEPROM 44 bit 6) or in the
// dual core's memory.
void CXeepromClear::ReadControllerFacts() {
    int installed = 0;
    m_expandedRemotes =
        ReadEepromByte(kEepromInstalledMemory, installed) && (installed & kMemNvram32k) ? 1 : 0;
    const std::optional<char> core = ReadCoreDigit();
    // Both signs are needed: '8' as the third character of the identity and a core digit of '1'.
    // The length test guards the index, and an unread digit compares unequal to '1'.
    g_dualCoreActive = g_identityText.size() > 2 && g_identityText[2] == '8' && core == '1' ? 1 : 0;
    if (g_dualCoreActive || m_expandedRemotes) {
        GetDlgItem(IDC_XC_REMOTE_EXTENDED)->EnableWindow(TRUE);
        GetDlgItem(IDC_XC_RESFLT_EXTENDED)->EnableWindow(TRUE);
    }
}

void CXeepromClear::OnCancel() {
    CloseDeviceDialog(*this);
}

// --- the section boxes ---

bool CXeepromClear::AllSectionsTicked() const {
    for (int ticked : m_sections)
        if (!ticked) return false;
    return true;
}

void CXeepromClear::ShowForcedClearState() {
    // Takes the click just made from the controls into m_sections before the test; without it the
    // button would follow the previous ticks.
    if (!UpdateData(TRUE)) return;
    GetDlgItem(IDC_XC_FORCE_CLEAR)->EnableWindow(AllSectionsTicked() ? TRUE : FALSE);
}

void CXeepromClear::OnBnClickedAll() {
    m_sections.fill(1);
    // The new ticks must reach the controls first: ShowForcedClearState reads the controls back
    // and would otherwise bring the old ticks into m_sections again.
    UpdateData(FALSE);
    ShowForcedClearState();
}

void CXeepromClear::OnBnClickedNone() {
    m_sections.fill(0);
    UpdateData(FALSE);
    ShowForcedClearState();
}

void CXeepromClear::OnBnClickedSectionBox() {
    ShowForcedClearState();
}

// --- erasing at once ---

int CXeepromClear::ClearSection(int code) {
    // A result of 1 covers a failed exchange and a No to the question as well as a refusal by the
    // device.
    if (!UpdateData(TRUE)) return 1;
    if (!g_commandLineMode && !m_noConfirm && !AskToEraseSection()) return 1;
    return SendClearCommand(code);
}

// The result tells only whether the version gate was passed; a No afterwards or a refused clear
// still gives true. ClearSection runs after the gate, so the question is not asked when the
// version falls short.
bool CXeepromClear::ClearSectionAfterGate(int code) {
    CVersionID gate;
    gate.m_requiredVersion = kClearFirmware;
    gate.DoModal();
    if (!gate.m_versionOk) return false;
    ClearSection(code);
    return true;
}

void CXeepromClear::OnBnClickedClearSectionButton(UINT id) {
    for (const SectionButton& button : kSectionButtons)
        if (button.id == static_cast<int>(id)) ClearSectionAfterGate(button.code);
}

// --- the remote areas ---

void CXeepromClear::ClearRemoteRecords(int sub, int dataBytes, CProgressCtrl& bar, int& position) {
    // dataBytes may be at most 4, the size of the zero buffer the span looks into; the callers
    // pass 3 and 4. Records 0 to 49 stand for RMT-1 to RMT-50.
    const std::array<std::uint8_t, 4> zeros{};
    for (int record = 0; record < kRemoteRecords; ++record) {
        std::string reply;
        // The send result is not looked at, so a refused record does not stop the ones after it,
        // unlike a refused block below.
        SendAndWait(
            TableWriteFrame(kTableRam, sub, record,
                            std::span<const std::uint8_t>(zeros.data(), static_cast<std::size_t>(dataBytes))),
            reply);
        bar.SetPos(++position);
        PumpMessage();
    }
}

// A block the controller does not take ends its area.
void CXeepromClear::ClearRemoteBlocks(const RemoteArea& area, CProgressCtrl& bar, int& position) {
    const std::array<std::uint8_t, 16> zeros{};
    for (int block = 0; block < area.blocks; ++block) {
        std::string reply;
        const bool taken =
            SendAndWait(ExtMemoryWriteFrame(area.bank, area.first + 16 * block, zeros), reply) == 0;
        bar.SetPos(++position);
        PumpMessage();
        Sleep(50);
        if (!taken) return;
    }
}

void CXeepromClear::OnBnClickedClearRemotes() {
    if (!UpdateData(TRUE)) return;
    CWaitCursor wait;
    const bool nvram = m_expandedRemotes != 0;
    const RemoteArea remotes = ExtendedRemoteArea(nvram);
    const RemoteArea resFlt = ExtendedResFltArea(nvram);
    // Must count just what the calls below step through. With all four boxes ticked it is 50 + 50
    // + 52 + 54 = 206; with none, the range falls back to 1..1 so that its upper end is not below
    // its lower.
    const int steps =
        (m_clearRemoteOptomux ? kRemoteRecords : 0) + (m_clearRemoteModbus ? kRemoteRecords : 0) +
        (m_clearRemoteExtended ? remotes.blocks : 0) + (m_clearResFltExtended ? resFlt.blocks : 0);
    m_progress.SetRange32(1, steps > 0 ? steps : 1);
    int position = 0;
    if (m_clearRemoteOptomux) ClearRemoteRecords(kRamRemoteRecord, 3, m_progress, position);
    if (m_clearRemoteModbus) ClearRemoteRecords(kRamModbusRemote, 4, m_progress, position);
    if (m_clearRemoteExtended) ClearRemoteBlocks(remotes, m_progress, position);
    if (m_clearResFltExtended) ClearRemoteBlocks(resFlt, m_progress, position);
    m_progress.SetPos(1);
}

// --- marking for the next restart ---

void CXeepromClear::OnBnClickedOk() {
    if (!UpdateData(TRUE)) return;
    const int marks = SectionMarks(m_sections);
    WriteMarkByte(kEepromMarks, marks);
    if (marks == 0) {
        // With nothing marked the pair is taken down too, so that marks from an earlier run do not
        // stay announced. No restart is offered.
        WriteMarkByte(kEepromMarkPair0, 0);
        WriteMarkByte(kEepromMarkPair1, 0);
        ClosePort();
        EndDialog(IDOK);
        return;
    }
    WriteMarkByte(kEepromMarkPair0, 0x55);
    WriteMarkByte(kEepromMarkPair1, 0xAA);
    // The port is not held while the question waits. On No the dialog ends and the marks stay in
    // EEPROM for a later restart.
    ClosePort();
    if (!AskForRestart()) {
        EndDialog(IDOK);
        return;
    }
    // PLC-2 and PLC-3 go at once, but only when the PLC program was chosen.
    if ((g_dualCoreActive || m_expandedRemotes) && m_clearPlc) {
        // The user has already agreed to the restart, so ClearSection skips its question; the
        // version gate still appears for each of the two.
        m_noConfirm = 1;
        ClearSectionAfterGate(kClearPlc2Code);
        ClearSectionAfterGate(kClearPlc3Code);
    }
    OnBnClickedClearRemotes();
    RunRestartDialog();
    // The clears and the restart used the port again: it goes with the dialog.
    ClosePort();
    EndDialog(IDOK);
}

void CXeepromClear::RunRestartDialog() {
    Sleep(100);
    CReset reset;
    reset.DoModal();
    Sleep(1000);
}

// --- the gateway and the forced clear ---

void CXeepromClear::OnBnClickedGtw7ClearApi() {
    {
        CXeepromClearGTW7 gateway;
        const ScopedValue databaseMode(g_gtw7DatabaseMode, 1);
        gateway.DoModal();
    }
    EndDialog(IDOK);
}

void CXeepromClear::OnBnClickedForceClear() {
    CPassword login;
    login.DoModal();
    if (login.m_grantedLevel < kServiceLevel) {
        AfxMessageBox(Tr6(kAdministratorLevelText));
        return;
    }
    if (AfxMessageBox(Tr6(kForcedClearQuestion), MB_YESNO) != IDYES) return;
    // The forced clear writes 0xFF to the mark byte and to both pair bytes, in place of the 0x55
    // and 0xAA that OK writes for chosen sections.
    WriteMarkByte(kEepromMarks, kEveryByte);
    Sleep(100);
    WriteMarkByte(kEepromMarkPair0, kEveryByte);
    Sleep(100);
    WriteMarkByte(kEepromMarkPair1, kEveryByte);
    CReset reset;
    reset.DoModal();
}
