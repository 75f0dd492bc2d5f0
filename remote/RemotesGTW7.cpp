/*
 * Runs the dialog that shows, edits and commands the remote points stored in a GTW7 gateway, one
 * record per exchange over the open port. Opening settles the firmware version, then the database
 * ranges, then the tree; picking an item reads its point, and saving writes it and reads it back.
 * The text in m_selectedItem decides which point is meant. Validating the ranges pulls the
 * controls into the members, so code that changes a member has to push it out before it calls a
 * read or a write. The flags m_readInProgress, m_batchRunning and m_reportRunning keep the timer,
 * the tree and closing out of a running operation.
 */
#include "remote/RemotesGTW7.h"

#include <algorithm>

#include "device/DeviceTexts.h"
#include "device/ShellHooks.h"
#include "link/CommPort.h"
#include "link/LinkState.h"
#include "link/Tables.h"
#include "platform/io/Clock.h"
#include "platform/io/Encoding.h"
#include "platform/io/ScopedValue.h"
#include "platform/io/TextFile.h"
#include "platform/ui/MessageLoop.h"
#include "remote/GatewayRemotesIni.h"
#include "remote/RemoteTexts.h"
#include "resources/celmora/GatewayRemotesTemplates.h"
#include "resources/celmora/RemoteTemplates.h"
#include "resources/celmora/ShellPictures.h"
#include "state/Identity.h"
#include "state/Language.h"
#include "state/Project.h"
#include "state/RunMode.h"
#include "state/Settings.h"

namespace {

constexpr UINT kTimer = 1;
constexpr UINT kTimerMs = 3000;
constexpr int kFirmwareTries = 3;
constexpr int kFirmwareTryPauseMs = 100;
constexpr int kFirmwareBadReplyPauseMs = 500;
constexpr int kProtocolPauseMs = 100;
// Added to the ordinary 100 ms pause when g_reentryLock is set, so the protocol read waits 350 ms
// in all to give the other transaction time to end.
constexpr int kProtocolBusyPauseMs = 250;
constexpr int kReadBackPauseMs = 200;
constexpr int kMostTickMark = 9;
constexpr int kMostTypeCode = 16;
constexpr int kClampedTypeCode = 15;
constexpr std::size_t kMostItemText = 99;
// A version already known but below this is read again from the gateway instead of being believed.
// The floor for using the dialog is the lower kLeastFirmware, so 2.735 is read again and still
// accepted.
constexpr double kReadFirmwareBelow = 2.74;
constexpr double kLeastFirmware = 2.731;
constexpr double kFormatFirmware = 3.151;
constexpr double kSystemStatisticsFirmware = 3.06;
constexpr int kBbtAddress = 253;

// The small tolerance absorbs float rounding: a version kept as a float can come back as slightly
// less than 2.731, and a plain comparison would then refuse it. A real step such as 2.730 against
// 2.731 is far larger and still fails.
bool AtLeast(double version, double required) {
    return version + 1e-6 >= required;
}

const Texts6 kRangeCorrectionText = {
    W("Corregir rangos mínimo / máximo de:\nCOM1 (1-1000) y COM2 (1001-2000) "),
    "Correct minimum / maximum ranges of:\nCOM1 (1-1000) y COM2 (1001-2000) ",
    "Corriger les plages minimum / maximum de:\nCOM1 (1-1000) y COM2 (1001-2000) ",
    "Korrekte minimale / maximale Bereiche von:\nCOM1 (1-1000) y COM2 (1001-2000) ",
    "Correggere gli intervalli minimo / massimo di:\nCOM1 (1-1000) y COM2 (1001-2000) ",
    "Juiste minimum / maximum bereiken van:\nCOM1 (1-1000) y COM2 (1001-2000) ",
};

const Texts6 kLimitsResetText = {
    W("Los valores del tamaño de la base de datos son inválidos, han sido inicializados al valor mínimo"),
    "The database size values are invalid, they have been initialized to the minimum value",
    W("Les valeurs de taille de base de données ne sont pas valides, elles ont été initialisées à la valeur "
      "minimale"),
    W("Die Werte für die Datenbankgröße sind ungültig, sie wurden auf den Mindestwert initialisiert"),
    "I valori delle dimensioni del database non sono validi, sono stati inizializzati sul valore minimo",
    W("De waarden voor de databasegrootte zijn ongeldig, ze zijn geïnitialiseerd op de minimumwaarde"),
};

const Texts6 kSizeQuestionText = {
    W("¿Está segureo de que quiere cambiar el tamaño de la base de datos?"),
    "Are you sure you want to change the size of the database?",
    W("Êtes-vous sûr de vouloir changer la taille de la base de données?"),
    W("Möchten Sie die Größe der Datenbank wirklich ändern?"),
    "Sei sicuro di voler cambiare la dimensione del database?",
    "Weet je zeker dat je de grootte van de database wilt wijzigen?",
};


const Texts6 kInstanceRangeText = {
    W("El número de instancia de BACnet debe estar en el rango de 1 a 4,194,303"),
    "BACnet instance number must be in the 1 to 4,194,303 range",
    W("Le numéro d'instance BACnet doit être compris entre 1 et 4 194 303"),
    W("Die BACnet-Instanznummer muss im Bereich von 1 bis 4.194.303 liegen"),
    "Il numero di istanza BACnet deve essere compreso tra 1 e 4.194.303",
    "BACnet-instantienummer moet tussen 1 en 4.194.303 liggen",
};

const Texts6 kModbusRangeText = {
    W("El número de registro Modbus debe estar en el rango de 1 a 65,535"),
    "Modbus register number must be in the 1 to 65,535 range",
    W("Le numéro de registre Modbus doit être compris entre 1 et 65 535"),
    "Die Modbus-Registernummer muss im Bereich von 1 bis 65.535 liegen",
    "Il numero di registro Modbus deve essere compreso tra 1 e 65.535",
    "Modbus-registernummer moet tussen 1 en 65.535 liggen",
};

const Texts6 kOptomuxRangeText = {
    W("El número de registro Optomux/N2-Open debe estar en el rango de 1 a 255"),
    "Optomux/N2-Open register number must be in the 1 to 255 range",
    W("Le numéro de registre Optomux/N2-Open doit être compris entre 1 et 255"),
    "Optomux/N2-Open-Registernummer muss im Bereich von 1 bis 255 liegen",
    "Il numero di registro Optomux/N2-Open deve essere compreso tra 1 e 255",
    "Het Optomux/N2-Open-registernummer moet tussen 1 en 255 liggen",
};

const Texts6 kMasterProtocolText = {
    "Seleccione un protocolo maestro",  "Select a master protocol",      W("Sélectionnez un protocole maître"),
    W("Wählen Sie ein Masterprotokoll"), "Seleziona un protocollo maestro", "Selecteer een meesterprotocol",
};

const Texts6 kGatewayFirmwareText = {
    W("Esta instrucción necesita la versión >= 2.73.1 del firmware instalado en GTW7"),
    "This instruction needs version >= 2.73.1 of firmware installed in GTW7",
    W("Cette instruction nécessite la version >= 2.73.1 du firmware installé a GTW7 "),
    W("Diese Anleitung benötigt Version >= 2.73.1 der Firmware installiert im GTW7"),
    "Questa istruzione ha bisogno la versione >= 2.73.1 del firmware installato al GTW7",
    W("Deze instructie heeft versie >= 2.73.1 van de firmware geïnstalleerd nodig in GTW7"),
};

// Every button of the dialog, and Exit: disabled while an operation runs.
constexpr int kButtons[] = {
    IDC_GR_READ,         IDC_GR_SAVE,          IDC_GR_PREVIOUS,      IDC_GR_NEXT,
    IDC_GR_FIRST,        IDC_GR_LAST,          IDC_GR_COPY_ADDRESS,  IDC_GR_COPY_NUMBER,
    IDC_GR_READ_CV,      IDC_GR_WRITE,         IDC_GR_OVERRIDE,      IDC_GR_RELEASE,
    IDC_GR_RESET_STATISTICS, IDC_GR_STATUS_DEC, IDC_GR_STATUS_INC,   IDC_GR_STATUS_DEC_S,
    IDC_GR_STATUS_INC_S, IDC_GR_PRESET_SMALL,  IDC_GR_PRESET_MED,    IDC_GR_PRESET_LARGE,
    IDC_GR_PRESET_FULL,  IDC_GR_PRESET_CUSTOM, IDC_GR_SET_CUSTOM,    IDC_GR_CLEAR,
    IDC_GR_PORT_SETTINGS, IDC_GR_DISCOVERY,    IDC_GR_SAVE_TO_DISK,  IDC_GR_RESTORE_FROM_DISK,
    IDC_GR_REPORT,       IDCANCEL,
};
// The order is a contract with EnableCommandButtons, whose on[] array uses the same positions: 0
// Read CV, 1 Write, 2 Override, 3 Release.
constexpr int kCommandButtons[] = {IDC_GR_READ_CV, IDC_GR_WRITE, IDC_GR_OVERRIDE, IDC_GR_RELEASE};
constexpr int kFormatControls[] = {IDC_GR_FORMAT, IDC_GR_ORDER, IDC_GR_FORMAT_LABEL, IDC_GR_ORDER_LABEL};

// A missing control or one that is not a combo box gives a null cast and is skipped. Emptying the
// list also drops its selection, so a caller that refills a visible list has to select the entry
// again, as FillTypeList does.
void FillCombo(CWnd* control, const std::vector<std::string>& items) {
    auto* combo = dynamic_cast<CComboBox*>(control);
    if (!combo) return;
    combo->ResetContent();
    for (const std::string& item : items)
        combo->AddString(item);
}

} // namespace

CRemotesGTW7::CRemotesGTW7() : CDeviceDialog(IDD_REMOTES_GTW7, kGatewayIniCodec) {
    ON_BN_CLICKED(IDC_GR_READ, &CRemotesGTW7::OnRead);
    ON_BN_CLICKED(IDC_GR_SAVE, &CRemotesGTW7::OnSave);
    ON_BN_CLICKED(IDC_GR_PREVIOUS, &CRemotesGTW7::OnPrevious);
    ON_BN_CLICKED(IDC_GR_NEXT, &CRemotesGTW7::OnNext);
    ON_BN_CLICKED(IDC_GR_FIRST, &CRemotesGTW7::OnFirst);
    ON_BN_CLICKED(IDC_GR_LAST, &CRemotesGTW7::OnLast);
    ON_BN_CLICKED(IDC_GR_COPY_ADDRESS, &CRemotesGTW7::OnCopyAddress);
    ON_BN_CLICKED(IDC_GR_COPY_NUMBER, &CRemotesGTW7::OnCopyNumber);
    ON_BN_CLICKED(IDC_GR_READ_CV, &CRemotesGTW7::OnReadCv);
    ON_BN_CLICKED(IDC_GR_WRITE, &CRemotesGTW7::OnCommandWrite);
    ON_BN_CLICKED(IDC_GR_OVERRIDE, &CRemotesGTW7::OnCommandOverride);
    ON_BN_CLICKED(IDC_GR_RELEASE, &CRemotesGTW7::OnCommandRelease);
    ON_BN_CLICKED(IDC_GR_RESET_STATISTICS, &CRemotesGTW7::OnResetStatistics);
    // The range entries need the resource ids to be consecutive and in this order, because one
    // handler serves the whole range and tells the buttons apart by id.
    ON_COMMAND_RANGE(IDC_GR_STATUS_DEC_S, IDC_GR_STATUS_INC_S, &CRemotesGTW7::OnStatusArrow);
    ON_COMMAND_RANGE(IDC_GR_STATUS_DEC, IDC_GR_STATUS_INC, &CRemotesGTW7::OnStatusArrow);
    ON_COMMAND_RANGE(IDC_GR_PRESET_SMALL, IDC_GR_PRESET_FULL, &CRemotesGTW7::OnPreset);
    ON_BN_CLICKED(IDC_GR_PRESET_CUSTOM, &CRemotesGTW7::OnCustomSize);
    ON_BN_CLICKED(IDC_GR_SET_CUSTOM, &CRemotesGTW7::OnCustomSize);
    ON_BN_CLICKED(IDC_GR_PORT_SETTINGS, &CRemotesGTW7::OnPortSettings);
    ON_BN_CLICKED(IDC_GR_DISCOVERY, &CRemotesGTW7::OnMstpDiscovery);
    ON_BN_CLICKED(IDC_GR_CLEAR, &CRemotesGTW7::ClearGatewayDatabase);
    ON_BN_CLICKED(IDC_GR_SAVE_TO_DISK, &CRemotesGTW7::SaveGatewayRemotesIni);
    ON_BN_CLICKED(IDC_GR_RESTORE_FROM_DISK, &CRemotesGTW7::RestoreGatewayRemotesIni);
    ON_BN_CLICKED(IDC_GR_REPORT, &CRemotesGTW7::WriteGatewayRemotesReport);
    ON_NOTIFY(TVN_SELCHANGED, IDC_GR_TREE, &CRemotesGTW7::OnTreeSelection);
    ON_CBN_SELCHANGE(IDC_GR_TYPE, &CRemotesGTW7::OnTypeChange);
    // These fields mark themselves as being edited while they have the focus, which stops OnTimer
    // from starting a read under the user's typing.
    for (int id : {IDC_GR_ADDRESS, IDC_GR_NUMBER, IDC_GR_COM1_MIN, IDC_GR_COM1_MAX, IDC_GR_COM2_MIN, IDC_GR_COM2_MAX}) {
        ON_EN_SETFOCUS(static_cast<UINT>(id), &CRemotesGTW7::OnFieldFocusGained);
        ON_EN_KILLFOCUS(static_cast<UINT>(id), &CRemotesGTW7::OnFieldFocusLost);
    }
}

CRemotesGTW7::~CRemotesGTW7() = default;

// The gateway's firmware version stands in for the controller's, and the
// gateway's address and database page hold, only while the dialog runs: all go
// back on every way out of the run, an exit on a refused file included.
INT_PTR CRemotesGTW7::DoModal() {
    const ScopedValue keptFirmware(g_firmwareVersion);
    // Declared after keptFirmware and therefore destroyed before it: the gateway is closed first
    // and the version is put back last. Where OnCancel or OnInitDialog has closed the gateway
    // already, the second CloseGateway finds nothing to reset.
    struct GatewayClosed {
        CRemotesGTW7& dialog;
        ~GatewayClosed() { dialog.CloseGateway(); }
    } const closed{*this};
    return CDeviceDialog::DoModal();
}

// Moves values both ways between controls and members, and a failed check makes UpdateData return
// false, which callers take as a reason to stop. A save covers all fields, not just the one a
// caller is interested in, so a member set in code but not yet shown is overwritten by the
// control's old content.
void CRemotesGTW7::DoDataExchange(CDataExchange* pDX) {
    CDeviceDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_GR_ADDRESS, m_address);
    DDV_MinMaxInt(pDX, m_address, 0, 254);
    // A type the list does not hold (a code of another port's protocol) keeps
    // its value: taking the empty selection would write the point as type -1.
    if (!pDX->m_bSaveAndValidate || (dynamic_cast<CComboBox*>(GetDlgItem(IDC_GR_TYPE)) &&
                                     dynamic_cast<CComboBox*>(GetDlgItem(IDC_GR_TYPE))->GetCurSel() >= 0))
        DDX_CBIndex(pDX, IDC_GR_TYPE, m_type);
    // The number has no range check here because its upper limit depends on the protocol of the
    // point's port; WriteGatewayRemotePoint checks it before sending.
    DDX_Text(pDX, IDC_GR_NUMBER, m_number);
    DDX_Text(pDX, IDC_GR_COM1_MIN, m_com1Min);
    // Each limit is held to its own port's part of the point numbers here. That the minimum lies
    // below the maximum is a check across two fields and is left to ValidateDatabaseRanges.
    DDV_MinMaxInt(pDX, m_com1Min, 1, kGatewayCom1Last);
    DDX_Text(pDX, IDC_GR_COM1_MAX, m_com1Max);
    DDV_MinMaxInt(pDX, m_com1Max, 1, kGatewayCom1Last);
    DDX_Text(pDX, IDC_GR_COM2_MIN, m_com2Min);
    DDV_MinMaxInt(pDX, m_com2Min, kGatewayCom2First, kGatewayPoints);
    DDX_Text(pDX, IDC_GR_COM2_MAX, m_com2Max);
    DDV_MinMaxInt(pDX, m_com2Max, kGatewayCom2First, kGatewayPoints);
    // The member is the zero-based index of the selected radio button, the same number OnPreset
    // gets by subtracting the first button's id.
    DDX_Radio(pDX, IDC_GR_PRESET_SMALL, m_sizePreset);
    DDX_Text(pDX, IDC_GR_COMMAND_VALUE, m_commandValue);
    DDX_Text(pDX, IDC_GR_REPORT_START, m_reportStart);
    DDV_MinMaxInt(pDX, m_reportStart, 0, kGatewayPoints);
    DDX_Text(pDX, IDC_GR_REPORT_END, m_reportEnd);
    DDV_MinMaxInt(pDX, m_reportEnd, 0, kGatewayPoints);
    DDX_Check(pDX, IDC_GR_ADD_STATUS, m_addStatusInfo);
    DDX_Check(pDX, IDC_GR_ADD_STATISTICS, m_addCommStatistics);
    DDX_CBIndex(pDX, IDC_GR_PRIORITY, m_priority);
    DDX_Check(pDX, IDC_GR_DISCARD_NULL, m_discardNull);
    DDX_Check(pDX, IDC_GR_SYSTEM_STATISTICS, m_showSystemStatistics);
    DDX_CBIndex(pDX, IDC_GR_FORMAT, m_format);
    DDX_CBIndex(pDX, IDC_GR_ORDER, m_byteOrder);
}

// --- opening and closing ---

BOOL CRemotesGTW7::OnInitDialog() {
    // The lists are filled before the base class initialises the dialog, so that a data exchange
    // made there finds entries for its indexes to select.
    FillCombo(GetDlgItem(IDC_GR_TYPE), RemoteTypeItems());
    FillCombo(GetDlgItem(IDC_GR_PRIORITY), GatewayPriorityItems());
    FillCombo(GetDlgItem(IDC_GR_FORMAT), ModbusFormatItems());
    FillCombo(GetDlgItem(IDC_GR_ORDER), ModbusByteOrderItems());
    CDeviceDialog::OnInitDialog();
    m_formatApplies = false;
    // No point has this number, so the first read counts as a change of selection.
    m_lastPointRead = -1;
    m_format = 0;
    m_byteOrder = 0;
    GetDlgItem(IDC_GR_FORMAT)->EnableWindow(FALSE);
    GetDlgItem(IDC_GR_ORDER)->EnableWindow(FALSE);
    m_readInProgress = m_reportRunning = m_batchRunning = m_fieldEditing = false;
    m_refreshFields = true;
    m_currentProtocol = 0;
    m_images.Create(24, 24, ILC_COLOR24, 3, 3);
    // The order of loading is the image index FillRemoteTree uses: 0 for the two port nodes, 1 and
    // 2 for a point's normal and selected picture.
    for (int icon : {IDB_CHIP_GATEWAY, IDB_LAMP_GOOD, IDB_LAMP_OFF})
        m_images.Add(icon);
    if (auto* tree = dynamic_cast<CTreeCtrl*>(GetDlgItem(IDC_GR_TREE))) tree->SetImageList(&m_images);

    OpenCommPort(g_portName, 1);
    // The gateway's own database, for the dialog's life: what it changes of the
    // link's state goes back at closing.
    const bool known = g_gtw7DatabaseMode != 0;
    m_gateway.emplace();
    // The global version counts as the gateway's if the link was in gateway database mode before
    // m_gateway was created. Otherwise it belongs to another device, and 0.0 lies below the
    // threshold, which forces a read.
    m_gatewayFirmware = known ? g_firmwareVersion : 0.0;
    if (m_gatewayFirmware < kReadFirmwareBelow) {
        // The result can be ignored because a failed read leaves the version at 0, which the check
        // below refuses just like firmware that is too old.
        ReadGatewayFirmware();
        if (!AtLeast(m_gatewayFirmware, kLeastFirmware)) {
            AfxMessageBox(Format("Detected version %1.3f", m_gatewayFirmware));
            AfxMessageBox(Tr6(kGatewayFirmwareText));
            ClosePort();
            CloseGateway();
            EndDialog(IDCANCEL);
            return TRUE;
        }
    }
    // Set after the version has been accepted, so code that consults the global sees the gateway's
    // firmware while the dialog runs. DoModal puts the earlier value back.
    g_firmwareVersion = static_cast<float>(m_gatewayFirmware);
    SetDlgItemText(IDC_GR_VERSION, Format("Remote point status view, ETH ver. %1.3f", m_gatewayFirmware));

    if (!CheckFileBeforeOpening()) return TRUE;
    // The ranges come before the tree, which is built from the range fields: ReadDatabaseRanges
    // ends by showing its values, and FillRemoteTree starts by taking them from the controls
    // again.
    ReadDatabaseRanges();
    FillRemoteTree();
    ShowStatus("Select remote point from list");
    // An unattended restore ends the opening here, before the timer is armed, so no periodic read
    // is started for it.
    if (RunUnattendedRestore()) return TRUE;
    m_timerRunning = ArmTimer(kTimer, kTimerMs, kRemoteTimerText);
    UpdateModbusFormatControls();
    return TRUE;
}

// Makes up to three attempts, each after a 100 ms pause, with another 500 ms after a reply that
// cannot be decoded. Three such replies therefore cost 1.8 seconds of pauses on top of the
// exchanges. On failure the version stays 0, so an earlier value is not mistaken for a fresh one.
bool CRemotesGTW7::ReadGatewayFirmware() {
    m_gatewayFirmware = 0;
    for (int attempt = 0; attempt < kFirmwareTries; ++attempt) {
        Sleep(kFirmwareTryPauseMs);
        std::string reply;
        if (SendAndWait(EepromReadFrame(kGatewayFirmwareAddress), reply) != 0) continue;
        const auto version = DecodeGatewayFirmware(reply);
        if (!version) {
            Sleep(kFirmwareBadReplyPauseMs);
            continue;
        }
        m_gatewayFirmware = *version;
        return true;
    }
    return false;
}

void CRemotesGTW7::CloseGateway() {
    m_gateway.reset();
}

void CRemotesGTW7::OnCancel() {
    // Esc and the close box while a walk or a read runs would end the gateway's
    // address under it, sending its remaining records to the controller.
    if (m_batchRunning || m_readInProgress || m_reportRunning) return;
    // The port and the timer are stopped before the gateway is released, so no tick can start a
    // read once the gateway's address is gone.
    ClosePort();
    if (m_timerRunning) KillTimer(kTimer);
    m_timerRunning = false;
    CloseGateway();
    EndDialog(IDCANCEL);
}

// --- shared ---

void CRemotesGTW7::ShowStatus(const std::string& text) {
    SetDlgItemText(IDC_GR_STATUS, text);
}

GatewayRanges CRemotesGTW7::Ranges() const {
    return {m_com1Min, m_com1Max, m_com2Min, m_com2Max};
}

// Changes the members alone. UpdateData(FALSE) has to follow before anything validates, or the old
// numbers in the fields come straight back.
void CRemotesGTW7::SetRanges(const GatewayRanges& ranges) {
    m_com1Min = ranges.com1Min;
    m_com1Max = ranges.com1Max;
    m_com2Min = ranges.com2Min;
    m_com2Max = ranges.com2Max;
}

// Derives the point from the selected item's text and returns 0 for text that gives no number
// between 1 and kGatewayPoints. Callers use 0 as "no point selected", which works because point
// numbers start at 1.
int CRemotesGTW7::SelectedPoint() const {
    const int point = GatewayItemPoint(m_selectedItem);
    return point >= 1 && point <= kGatewayPoints ? point : 0;
}

// The protocol belongs to the port, not to the point, so all points of one port share it. The
// answer is as recent as the last successful ReadPortProtocols.
int CRemotesGTW7::CurrentProtocolOf(int point) const {
    return GatewayPortOf(point) == 1 ? m_com1Protocol : m_com2Protocol;
}

void CRemotesGTW7::EnableButtons(bool enable) {
    for (int id : kButtons)
        if (CWnd* button = GetDlgItem(id)) button->EnableWindow(enable ? TRUE : FALSE);
}

// --- database ranges ---

int CRemotesGTW7::ValidateDatabaseRanges() {
    if (!UpdateData(TRUE)) return 0;
    // The comparison is strict, so a port keeps at least two points: 1 to 2 passes, 5 to 5 is
    // refused.
    if (m_com1Min >= m_com1Max || m_com2Min >= m_com2Max) {
        AfxMessageBox(Tr6(kRangeCorrectionText));
        return 0;
    }
    return 1;
}

// Returns 1 if a range had to be reset to its minimum size, which is a different matter from
// whether the gateway answered; that goes to the optional read argument. Without an answer the
// present members are kept and checked in the same way, so the dialog ends up with usable ranges
// in both cases.
int CRemotesGTW7::ReadDatabaseRanges(bool* read) {
    std::string reply;
    std::optional<GatewayRanges> ranges;
    if (SendAndWait(EepromReadFrame(kGatewayRangeAddress), reply) == 0) ranges = DecodeGatewayRanges(reply);
    if (read) *read = ranges.has_value();
    // Only ranges the gateway gave (or the user confirmed) are ever written back.
    m_rangesKnown = ranges.has_value();
    if (ranges) SetRanges(*ranges);
    GatewayRanges now = Ranges();
    int reset = 0;
    // The ports are checked separately, so a bad COM1 range becomes 1 to 100 while a valid COM2
    // range is left alone.
    if (!Com1RangeValid(now)) {
        now.com1Min = 1;
        now.com1Max = 100;
        reset = 1;
    }
    if (!Com2RangeValid(now)) {
        now.com2Min = kGatewayCom2First;
        now.com2Max = 1100;
        reset = 1;
    }
    SetRanges(now);
    if (reset) AfxMessageBox(Tr6(kLimitsResetText));
    // Worked out after the corrections, so the selected size button matches the ranges now shown.
    m_sizePreset = GatewayPresetOf(now);
    UpdateData(FALSE);
    return reset;
}

void CRemotesGTW7::WriteDatabaseRanges() {
    if (!UpdateData(TRUE)) return;
    std::string reply;
    if (SendAndWait(GatewayRangesWriteFrame(Ranges()), reply) != 0) ShowStatus("Comm error");
    // Reading back after the write, even a failed one, makes the fields show what the gateway
    // holds and not what was asked for. It also sets m_rangesKnown afresh.
    ReadDatabaseRanges();
}

// Rebuilds the tree from the range fields and then stores those ranges in the gateway. If
// validation refuses them, the old tree stays and nothing is sent.
void CRemotesGTW7::FillRemoteTree() {
    if (!ValidateDatabaseRanges()) return;
    if (auto* tree = dynamic_cast<CTreeCtrl*>(GetDlgItem(IDC_GR_TREE))) {
        tree->DeleteAllItems();
        const GatewayRanges r = Ranges();
        // Both ends belong to the range, hence the added one: 1 to 100 is announced as 100
        // remotes.
        const HTREEITEM com1 = tree->InsertItem(
            Format("%d remotes: GTW7-COM1 %d-%d", r.com1Max - r.com1Min + 1, r.com1Min, r.com1Max), 0, 0);
        for (int n = r.com1Min; n <= r.com1Max; ++n)
            tree->InsertItem(GatewayItemText(n), 1, 2, com1);
        const HTREEITEM com2 = tree->InsertItem(
            Format("%d remotes: GTW7-COM2 %d-%d", r.com2Max - r.com2Min + 1, r.com2Min, r.com2Max), 0, 0);
        for (int n = r.com2Min; n <= r.com2Max; ++n)
            tree->InsertItem(GatewayItemText(n), 1, 2, com2);
    }
    // Skipped while the ranges are just local defaults after a failed read; writing them would
    // replace a database size the dialog has never seen.
    if (m_rangesKnown) WriteDatabaseRanges();
}

// --- size presets ---

bool CRemotesGTW7::ConfirmSizeChange() {
    return AfxMessageBox(Tr6(kSizeQuestionText), MB_YESNO | MB_ICONQUESTION) == IDYES;
}

void CRemotesGTW7::OnPreset(UINT id) {
    if (!ConfirmSizeChange()) {
        UpdateData(FALSE); // the radio back on the size the gateway has
        return;
    }
    m_sizePreset = static_cast<int>(id) - IDC_GR_PRESET_SMALL;
    // The preset goes to the members and then to the controls, because FillRemoteTree validates
    // from the controls and would otherwise use the previous size.
    SetRanges(GatewayPresetRanges(m_sizePreset));
    UpdateData(FALSE);
    // The user's confirmation counts as much as a reading from the gateway, so the ranges may be
    // written even if the read at opening failed.
    m_rangesKnown = true;
    FillRemoteTree();
}

void CRemotesGTW7::OnCustomSize() {
    // Set during the question and the rebuild so that the timer, tree selections and Esc do
    // nothing meanwhile.
    m_readInProgress = true;
    EnableButtons(false);
    if (ConfirmSizeChange()) {
        // The typed limits are still in the controls at this point; FillRemoteTree takes them over
        // through its validation.
        m_rangesKnown = true;
        FillRemoteTree();
    } else {
        // A refusal discards the typed limits by showing the members again, which still hold the
        // earlier ones.
        UpdateData(FALSE);
    }
    EnableButtons(true);
    m_readInProgress = false;
}

// --- port protocols ---

int CRemotesGTW7::ReadPortProtocols() {
    Sleep(kProtocolPauseMs);
    if (g_reentryLock) Sleep(kProtocolBusyPauseMs); // a transaction is under way
    std::string reply;
    std::optional<GatewayPortProtocols> protocols;
    if (SendAndWait(EepromReadFrame(kGatewayProtocolAddress), reply) == 0) protocols = DecodeGatewayProtocols(reply);
    if (!protocols) {
        // Lets one waiting message through before the second attempt, so the window is not held up
        // for the whole retry.
        PumpMessage();
        Sleep(kProtocolPauseMs);
        if (SendAndWait(EepromReadFrame(kGatewayProtocolAddress), reply) == 0)
            protocols = DecodeGatewayProtocols(reply);
        if (!protocols) return m_currentProtocol;
    }
    m_com1Protocol = protocols->com1;
    m_com2Protocol = protocols->com2;
    m_currentProtocol = CurrentProtocolOf(SelectedPoint());
    return m_currentProtocol;
}

void CRemotesGTW7::FillTypeList() {
    FillCombo(GetDlgItem(IDC_GR_TYPE), GatewayTypeEntries(m_currentProtocol));
    // Remembers which protocol the entries belong to. ReadGatewayRemotePoint compares this with
    // the point's protocol and refills the list when a step crosses into the other port.
    m_listProtocol = m_currentProtocol;
    // If the new list has no entry for this code, the selection stays empty and DoDataExchange
    // keeps m_type unchanged.
    if (auto* combo = dynamic_cast<CComboBox*>(GetDlgItem(IDC_GR_TYPE))) combo->SetCurSel(m_type);
}

// --- the point ---

void CRemotesGTW7::OnTreeSelection(NMHDR* /*header*/, LRESULT* result) {
    if (result) *result = 0;
    // A walk names its points itself; a selection in the middle would send it elsewhere.
    if (m_batchRunning || m_readInProgress || m_reportRunning) return;
    auto* tree = dynamic_cast<CTreeCtrl*>(GetDlgItem(IDC_GR_TREE));
    if (!tree) return;
    const HTREEITEM item = tree->GetSelectedItem();
    if (!item) return;
    m_selectedItem = tree->GetItemText(item).substr(0, kMostItemText);
    SetDlgItemText(IDC_GR_SELECTED, m_selectedItem);
    // This first read supplies the value for the command field. The protocols and the type list
    // come next, and the second read then shows the point with the names and controls of its real
    // protocol.
    ReadGatewayRemotePoint();
    m_commandValue = m_currentValue;
    // Written to the control as well as the member, because the validation in the next read copies
    // the control back into m_commandValue.
    SetDlgItemText(IDC_GR_COMMAND_VALUE, Format("%.6g", static_cast<double>(m_commandValue)));
    ReadPortProtocols();
    FillTypeList();
    ReadGatewayRemotePoint();
}

// Reads the selected point's record into the members and the view, and returns true only if a
// record was decoded. It refuses to nest: while a read or another holder of m_readInProgress is
// active it returns false without touching the port. Because validation comes first, members not
// yet shown are lost before the record arrives.
bool CRemotesGTW7::ReadGatewayRemotePoint() {
    if (m_readInProgress) return false;
    if (!ValidateDatabaseRanges()) return false;
    m_readInProgress = true;
    // Releases the flag and the Read button on each return below. It is set up after the test for
    // a running read, so a refused call does not clear the flag of the one that holds it.
    struct Done {
        CRemotesGTW7& d;
        ~Done() {
            d.m_readInProgress = false;
            if (CWnd* read = d.GetDlgItem(IDC_GR_READ)) read->EnableWindow(TRUE);
        }
    } done{*this};

    // The view ends in a row of plus signs that grows with the timer ticks as a sign of life.
    // After nine it starts again, so a count of 10 shows one sign; the lower bound of 0 keeps a
    // negative count from turning into a huge length.
    if (m_tickCount > kMostTickMark) m_tickCount = 1;
    const std::string mark(static_cast<std::size_t>(std::max(0, m_tickCount)), '+');
    SetDlgItemText(IDC_GR_SELECTED, m_selectedItem);
    if (!IsGatewayPointItem(m_selectedItem)) {
        ShowStatus("Select a valid remote to read");
        return false;
    }
    const int point = GatewayItemPoint(m_selectedItem);
    if (point < 1 || point > kGatewayPoints) {
        ShowStatus("Select valid remote to read from the list");
        return false;
    }
    // Set before the record is decoded, since the type names, command buttons and format controls
    // below all depend on it.
    m_currentProtocol = CurrentProtocolOf(point);
    if (m_listProtocol >= 0 && m_listProtocol != m_currentProtocol) FillTypeList(); // stepped into the other port
    if (point != m_lastPointRead) {
        m_lastPointRead = point;
        ShowStatus("Remote selection changed, waiting to read updats.");
    }
    GetDlgItem(IDC_GR_READ)->EnableWindow(FALSE);

    std::string reply;
    std::optional<GatewayRecord> record;
    if (SendAndWait(GatewayRecordReadFrame(point), reply) == 0) record = DecodeGatewayRecord(reply);
    // A failed exchange and an undecodable reply end alike: the members are left without the new
    // record's values.
    if (!record) {
        ShowStatus("Comm error");
        return false;
    }
    // Type codes up to 16 pass unchanged and larger ones are taken as 15, so a stored 40 is shown
    // as 15.
    if (record->type > kMostTypeCode) record->type = kClampedTypeCode;
    m_status = record->status;
    m_timeOut = record->timeOut;
    m_currentValue = record->value;
    m_address = record->address;
    m_type = record->type;
    m_number = record->number;
    ShowPointView(point, *record, mark);
    EnableCommandButtons(m_type);
    UpdateModbusFormatControls();
    // The controls are updated first because that decides m_formatApplies for this point. If the
    // format byte cannot be read, both indexes fall to 0 so the previous point's format is not
    // shown for this one.
    if (m_formatApplies && !ReadFormatByte(point)) m_format = m_byteOrder = 0;
    // OnTimer clears this flag to leave the fields as they are on a periodic read. It holds for
    // one read and is set again at once, so a read started by a button fills the fields.
    if (m_refreshFields) UpdateData(FALSE);
    m_refreshFields = true;
    // The statistics need further exchanges, which a running report is spared.
    if (!m_reportRunning) ShowRemoteStatistics();
    return true;
}

// A point of type 0 gets the short form with address and number; other types also show value,
// status and time-out. The mark goes at the end of both.
void CRemotesGTW7::ShowPointView(int point, const GatewayRecord& record, const std::string& mark) {
    const int protocol = m_currentProtocol;
    const char* label = GatewayProtocolLabel(protocol);
    if (record.type != 0) {
        ShowStatus(Format("[%s]\nRemote:\t%d\nAddress:\t%d\nType:\t\t%s-%d\nCurr. value:\t%f\nStatus:\t\t%d (0x%02X) "
                          "(%s) - TimeOut: %d\n  %s",
                          label, point, record.address, GatewayTypeShortName(protocol, record.type).c_str(),
                          record.number, static_cast<double>(record.value), record.status, record.status,
                          FormatRemoteStatus(record.status).c_str(), record.timeOut, mark.c_str()));
    } else {
        ShowStatus(Format("[%s]\nRemote #%d: Address: %d, %s[%d] %s", label, point, record.address,
                          GatewayTypeShortName(protocol, 0).c_str(), record.number, mark.c_str()));
    }
}

// Starts from all four disabled, so a protocol not named here offers no commands. For the BACnet
// and Modbus masters a type other than 0 is enough.
void CRemotesGTW7::EnableCommandButtons(int type) {
    bool on[4] = {false, false, false, false}; // Read CV, Write, Override, Release
    switch (m_currentProtocol) {
    case kGtwBacnetMstp:
    case kGtwModbusMaster:
        std::fill(std::begin(on), std::end(on), type != 0);
        break;
    case kGtwOptomuxMaster:
        if (type == 1 || type == 2 || type == 5 || type == 6 || type == 7) std::fill(std::begin(on), std::end(on), true);
        // These two Optomux types get everything but Write.
        if (type == 3 || type == 4) on[0] = on[2] = on[3] = true;
        break;
    default:
        break;
    }
    for (int k = 0; k < 4; ++k)
        GetDlgItem(kCommandButtons[k])->EnableWindow(on[k] ? TRUE : FALSE);
}

// Showing and enabling are separate: the type decides whether the controls appear, the firmware
// whether they can be used. A suitable Modbus type on firmware 3.10 shows them greyed, and the
// format stays 0 because that version is below 3.151.
void CRemotesGTW7::UpdateModbusFormatControls() {
    const bool shown = GatewayFormatApplies(m_currentProtocol, m_type);
    const bool usable = shown && AtLeast(m_gatewayFirmware, kFormatFirmware);
    for (int id : kFormatControls)
        GetDlgItem(id)->ShowWindow(shown ? SW_SHOW : SW_HIDE);
    GetDlgItem(IDC_GR_FORMAT)->EnableWindow(usable ? TRUE : FALSE);
    GetDlgItem(IDC_GR_ORDER)->EnableWindow(usable ? TRUE : FALSE);
    m_formatApplies = usable;
    if (!m_formatApplies) m_format = m_byteOrder = 0;
}

// Changes the format members only on success; on false the caller has to choose the values.
bool CRemotesGTW7::ReadFormatByte(int point) {
    std::string reply;
    // At least three characters are required because the hex byte is taken from position 1, after
    // the leading character.
    if (SendAndWait(GatewayFormatReadFrame(point), reply) != 0 || reply.size() < 3) return false;
    m_formatByte = HexToByte(1, reply);
    const ModbusFormat format = DecodeModbusFormatByte(m_formatByte);
    m_format = format.index;
    m_byteOrder = format.order;
    return true;
}

// Makes all its checks before the first frame, so Refused means the gateway was sent nothing.
// CommError means at least one frame was not accepted, in which case another may still have been
// stored.
CRemotesGTW7::WriteResult CRemotesGTW7::WriteGatewayRemotePoint() {
    if (!ValidateDatabaseRanges()) return WriteResult::Refused;
    if (!IsGatewayPointItem(m_selectedItem)) {
        ShowStatus("Select a valid remote to read");
        return WriteResult::Refused;
    }
    const int point = GatewayItemPoint(m_selectedItem);
    if (point < 1 || point > kGatewayPoints) {
        ShowStatus("Select valid remotes to write from the list");
        return WriteResult::Refused;
    }
    // Looked up from the point itself and not from m_currentProtocol, which may still describe a
    // point on the other port.
    const int protocol = CurrentProtocolOf(point);
    // For an Optomux point of type 8, addresses 100, 101, 102, 103 and 253 pass, while 104 is
    // refused.
    if (protocol == kGtwOptomuxMaster && m_type == 8 && !(m_address >= 100 && m_address <= 103) &&
        m_address != kBbtAddress) {
        AfxMessageBox(Tr6(kRemoteSlaveAddressText));
        return WriteResult::Refused;
    }
    // A limit of 0 means the port's protocol takes no remote points, so the number does not matter
    // and the message asks for a master protocol.
    const int most = GatewayMostObjectNumber(protocol);
    if (most == 0 || m_number < 1 || m_number > most) {
        switch (protocol) {
        case kGtwBacnetMstp:
            AfxMessageBox(Tr6(kInstanceRangeText));
            break;
        case kGtwModbusMaster:
            AfxMessageBox(Tr6(kModbusRangeText));
            break;
        case kGtwOptomuxMaster:
            AfxMessageBox(Tr6(kOptomuxRangeText));
            break;
        default:
            AfxMessageBox(Tr6(kMasterProtocolText));
            break;
        }
        return WriteResult::Refused;
    }
    const StoredPoint stored = GatewayStoredPoint(protocol, m_address, m_type, m_number);
    // The stored form may carry a different address from the one typed, so the member takes it
    // over and the field shows what was sent.
    m_address = stored.address;
    GetDlgItem(IDC_GR_SAVE)->EnableWindow(FALSE);
    std::string reply;
    bool written = SendAndWait(GatewayRecordWriteFrame(point, stored), reply) == 0;
    if (protocol == kGtwModbusMaster) {
        // Where the format does not apply, byte 0 is written as well, so a format left from an
        // earlier use of this point does not survive.
        m_formatByte = m_formatApplies ? ModbusFormatByte({m_format, m_byteOrder}) : 0;
        // The earlier result stands on the right of the && so that the format frame is sent even
        // if the record frame failed; the other way round it would be skipped.
        written = SendAndWait(GatewayFormatWriteFrame(point, m_formatByte), reply) == 0 && written;
    }
    // Has to precede the read-back, whose validation would otherwise pick up the address as it was
    // typed.
    UpdateData(FALSE);
    // A walk over many points goes without the pause and read-back for each of them and relies on
    // the returned result.
    if (!m_batchRunning) {
        Sleep(kReadBackPauseMs);
        ReadGatewayRemotePoint();
    }
    GetDlgItem(IDC_GR_SAVE)->EnableWindow(TRUE);
    return written ? WriteResult::Written : WriteResult::CommError;
}

void CRemotesGTW7::OnTypeChange() {
    // An empty selection leaves m_type alone. The new type is taken over at once, so the format
    // controls follow the choice before anything is saved.
    if (auto* combo = dynamic_cast<CComboBox*>(GetDlgItem(IDC_GR_TYPE)); combo && combo->GetCurSel() >= 0)
        m_type = combo->GetCurSel();
    UpdateModbusFormatControls();
}

void CRemotesGTW7::OnRead() {
    ReadGatewayRemotePoint();
}

void CRemotesGTW7::OnSave() {
    WriteGatewayRemotePoint();
}

// --- navigation and copies ---

void CRemotesGTW7::GoTo(int point) {
    m_selectedItem = GatewayItemText(point);
    ReadGatewayRemotePoint();
    m_commandValue = m_currentValue;
    SetDlgItemText(IDC_GR_COMMAND_VALUE, Format("%.6g", static_cast<double>(m_commandValue)));
}

void CRemotesGTW7::OnPrevious() {
    GoTo(GatewayPreviousPoint(SelectedPoint(), Ranges()));
}

void CRemotesGTW7::OnNext() {
    GoTo(GatewayNextPoint(SelectedPoint(), Ranges()));
}

void CRemotesGTW7::OnFirst() {
    GoTo(GatewayFirstOfPort(SelectedPoint(), Ranges()));
}

void CRemotesGTW7::OnLast() {
    GoTo(GatewayLastOfPort(SelectedPoint(), Ranges()));
}

void CRemotesGTW7::OnCopyAddress() {
    CopyToNext(true);
}

void CRemotesGTW7::OnCopyNumber() {
    CopyToNext(false);
}

// Copies the selected point to the next one, raising either the address or the number by one. From
// address 12, type 3, number 7 the next point gets 13, 3, 7 in the first case and 12, 3, 8 in the
// second.
void CRemotesGTW7::CopyToNext(bool addressPlus) {
    const int point = SelectedPoint();
    // The point's own record is the copy's source: without it there is nothing to copy.
    if (!point || !ReadGatewayRemotePoint()) return;
    // Kept in locals because OnNext reads the next point into the same members.
    const int address = m_address;
    const int type = m_type;
    const int number = m_number;
    const int next = GatewayNextPoint(point, Ranges());
    if (next == point) return; // the last point has no next one to copy to
    OnNext();
    m_readInProgress = true; // the reads are done: keep the timer off until the write
    m_type = type;
    if (addressPlus) {
        m_number = number;
        // From 253 upwards the address is not raised, and the next point keeps the one just read
        // from it.
        if (address < kBbtAddress) m_address = address + 1;
    } else {
        m_address = address;
        // On an Optomux port the number is raised up to 255, the protocol's highest; from 254 on
        // the next point keeps its own number.
        if (!(CurrentProtocolOf(next) == kGtwOptomuxMaster && number >= 254)) m_number = number + 1;
    }
    // The write starts by taking the controls, so the copied values have to be in them first. The
    // flag is then cleared because the read-back after the write would be refused while it is set.
    UpdateData(FALSE);
    m_readInProgress = false;
    WriteGatewayRemotePoint();
}

// --- commands and statistics ---

void CRemotesGTW7::OnReadCv() {
    m_commandValue = m_currentValue;
    SetDlgItemText(IDC_GR_COMMAND_VALUE, Format("%.6g", static_cast<double>(m_commandValue)));
}

void CRemotesGTW7::OnCommandWrite() {
    Command(kGtwCommandWrite);
}

void CRemotesGTW7::OnCommandOverride() {
    Command(kGtwCommandOverride);
}

void CRemotesGTW7::OnCommandRelease() {
    Command(kGtwCommandRelease);
}

// Pulls the typed command value and sends it with the mode to the selected point. With no point
// selected it ends without sending.
void CRemotesGTW7::Command(int mode) {
    if (!UpdateData(TRUE)) return;
    const int point = SelectedPoint();
    if (!point) return;
    std::string reply;
    if (SendAndWait(GatewayCommandFrame(point, mode, m_commandValue), reply) != 0) {
        SetDlgItemText(IDC_GR_REMOTE_STATUS, "Comm error");
        return;
    }
    // Follows a successful exchange, so the list shows the priority that belongs to the command
    // just sent.
    m_priority = GatewayCommandPriority(mode);
    UpdateData(FALSE);
}

void CRemotesGTW7::ShowRemoteStatistics() {
    if (!UpdateData(TRUE)) return;
    const int point = SelectedPoint();
    // Both sets start at zero and a failed read leaves them so, which means zeros in the system
    // view can also stand for no data. The same goes for firmware below 3.06, where the reads are
    // skipped.
    TaskWords tasks1{};
    TaskWords tasks2{};
    const bool system = m_showSystemStatistics && AtLeast(m_gatewayFirmware, kSystemStatisticsFirmware);
    if (system) {
        std::string reply;
        if (SendAndWait(TableReadFrame(kTableRam, kRamGatewayTasks1, 0), reply) == 0)
            tasks1 = DecodeTaskWords(reply).value_or(TaskWords{});
        if (SendAndWait(TableReadFrame(kTableRam, kRamGatewayTasks2, 0), reply) == 0)
            tasks2 = DecodeTaskWords(reply).value_or(TaskWords{});
    }
    std::string reply;
    std::optional<SlaveStatistics> s;
    if (SendAndWait(GatewayStatisticsFrame(point, m_address), reply) == 0) s = DecodeSlaveStatistics(reply);
    if (!s) {
        SetDlgItemText(IDC_GR_REMOTE_STATUS, "Comm error");
    } else {
        // The percent signs are passed as %c arguments. The cycle counters are divided by 20 to
        // give seconds, so a count of 50 shows as 2.50.
        std::string text = Format(
            "Protocol: %s\nCOM%d latency avg = %d ms.,  max = %d ms.\nRMT-%d\nAddress:\t%d\nStatus:\t\t%d\t(0x%02X)\n"
            "offLinePolls:\t%d\t(%5.2f%c)\nonLinePollsRx:\t%d\t(%5.2f%c)\nonLinePollsTx:\t%d\n",
            GatewayProtocolName(m_currentProtocol), GatewayPortOf(point), s->latencyAvg, s->latencyMax, point,
            m_address, s->status, s->status, s->offLinePolls, PollShare(s->offLinePolls, s->onLinePollsTx), '%',
            s->onLinePollsRx, PollShare(s->onLinePollsRx, s->onLinePollsTx), '%', s->onLinePollsTx);
        text += Format("Points polled/10 sec:\tCurr: %3d\tLast: %3d/10 sec.\nPoll cycle time: \t\tCurr: %1.2f   \tLast: "
                       "%1.2f sec.\n",
                       s->polledCurrent, s->polledLast, s->cycleCurrent / 20.0, s->cycleLast / 20.0);
        if (s->bridgeShown)
            text += Format("bridgeTxMessages: \t%3d\nbridgeRxMessages: \t%3d\nbridgeOfflineMsg: \t%3d\n", s->bridgeTx,
                           s->bridgeRx, s->bridgeOffline);
        SetDlgItemText(IDC_GR_REMOTE_STATUS, text);
    }
    if (m_showSystemStatistics) {
        const TaskWords& a = tasks1;
        const TaskWords& b = tasks2;
        SetDlgItemText(
            IDC_GR_SYSTEM_STATUS,
            Format("GTW7 stat: \t msMax=%d \t mainCnt=%d \t tq8Cnt=%d \t msTQ8=%d \t msStTsk=%d \t msStApp=%d \n\t\t "
                   "msGTCPcl=%d \t msMbTCPse=%d \t msGTCPse=%d \t msSMTP=%d \t msCom=%d \t msComLatency=%d ",
                   a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7], a[8], a[9], a[10], a[11]) +
                Format("\n\t\t msBkTCPcl=%d \t msBkTCPse=%d \t msBkUDPcl=%d \t msPIO=%d \t msBACip=%d \t msDIP=%d "
                       "\n\t\t msAnIP=%d \t msUSBtsk=%d \t msUSBts2=%d \t msPing=%d \t SPIstallCt=%d \t x=%d",
                       b[0], b[1], b[2], b[3], b[4], b[5], b[6], b[7], b[8], b[9], b[10], b[11]));
    } else {
        SetDlgItemText(IDC_GR_SYSTEM_STATUS, "System statistics disabled");
    }
    // The reset works on a whole port, so the caption names the port of the point shown.
    SetDlgItemText(IDC_GR_RESET_STATISTICS, point > kGatewayCom1Last ? "Reset statistics COM2" : "Reset statistics COM1");
}

void CRemotesGTW7::OnResetStatistics() {
    if (!UpdateData(TRUE)) return;
    EnableButtons(false);
    std::string reply;
    // Clears the counters of the selected point's port, not just those of the point. The buttons
    // are off meanwhile so that no second operation starts on the link.
    if (SendAndWait(GatewayStatisticsResetFrame(GatewayPortOf(SelectedPoint())), reply) != 0)
        SetDlgItemText(IDC_GR_REMOTE_STATUS, "Comm error");
    EnableButtons(true);
}

void CRemotesGTW7::OnStatusArrow(UINT id) {
    switch (id) {
    case IDC_GR_STATUS_DEC:
        SetDlgItemText(IDC_GR_REMOTE_STATUS, "Updating remote points dec");
        break;
    case IDC_GR_STATUS_INC:
        SetDlgItemText(IDC_GR_REMOTE_STATUS, "Updating remote points inc");
        break;
    case IDC_GR_STATUS_DEC_S:
        SetDlgItemText(IDC_GR_REMOTE_STATUS, "Updating remote points dec-s");
        break;
    default:
        SetDlgItemText(IDC_GR_REMOTE_STATUS, "Updating remote points inc-s");
        break;
    }
}

// Hidden controls are disabled as well, so they cannot be reached with the keyboard.
void CRemotesGTW7::ShowPriorityList(bool shown) {
    for (int id : {IDC_GR_PRIORITY, IDC_GR_PRIORITY_LABEL}) {
        GetDlgItem(id)->ShowWindow(shown ? SW_SHOW : SW_HIDE);
        GetDlgItem(id)->EnableWindow(shown ? TRUE : FALSE);
    }
}

// --- tools, fields and the timer ---

void CRemotesGTW7::OnPortSettings() {
    // The hook is tested before the call because the shell may not have set it.
    if (g_shellHooks.openGatewayPortSettings)
        g_shellHooks.openGatewayPortSettings();
    else
        AfxMessageBox(Tr6(kNotAvailableText));
    // The settings dialog may have changed a port's protocol. The type list is not refilled here;
    // the next read sees the difference through m_listProtocol and does it.
    ReadPortProtocols();
}

void CRemotesGTW7::OnFieldFocusGained() {
    m_fieldEditing = true;
}

void CRemotesGTW7::OnFieldFocusLost() {
    m_fieldEditing = false;
}

void CRemotesGTW7::OnTimer(UINT_PTR idEvent) {
    if (idEvent != kTimer) return;
    KillTimer(kTimer);
    m_timerRunning = false;
    if (m_readInProgress || m_reportRunning) {
        ShowStatus("Busy doing something...");
        return;
    }
    ++m_tickCount;
    const int point = SelectedPoint();
    if (!point) {
        for (int id : {IDC_GR_READ, IDC_GR_SAVE, IDC_GR_COPY_ADDRESS, IDC_GR_COPY_NUMBER, IDC_GR_PRIORITY})
            GetDlgItem(id)->EnableWindow(FALSE);
    } else if (!m_batchRunning) { // a walk keeps its buttons disabled
        // The priority list is shown just for points on a BACnet MS/TP port and follows the
        // selection from tick to tick.
        ShowPriorityList(CurrentProtocolOf(point) == kGtwBacnetMstp);
        for (int id : {IDC_GR_READ, IDC_GR_SAVE, IDC_GR_COPY_ADDRESS, IDC_GR_COPY_NUMBER})
            GetDlgItem(id)->EnableWindow(TRUE);
        if (!m_fieldEditing) {
            // Asks the read to leave the fields alone, so the view and status move on without
            // replacing what they contain.
            m_refreshFields = false;
            ReadGatewayRemotePoint();
        }
    }
    if (m_fieldEditing) ShowStatus("Editing field, press 'Read' to update status.");
    // Comes last so that it replaces the editing note when both apply: the fields then still
    // belong to a point other than the selected one.
    if (point != m_lastPointRead) ShowStatus("Remote selection changed, waiting for update.");
}
