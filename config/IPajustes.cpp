/*
 * Reads a gateway's network settings into a dialog and writes edited ones back, through two
 * adjacent 16-byte blocks of external memory. The functions before the dialog class convert
 * between GatewayIpSettings and those blocks; the dialog methods decide when frames go out. A read
 * asks the gateway to publish, polls the first block until its status byte is 0, then fills
 * m_settings and the controls. A write takes the controls into m_settings and sends the DNS block
 * before the main one, whose command byte makes the gateway act. The port is opened and closed
 * around each exchange.
 */
#include "config/IPajustes.h"

#include <vector>

#include "config/EmailSetup.h"
#include "config/MemorySharing.h"
#include "device/DeviceTexts.h"
#include "device/VersionID.h"
#include "link/SendAndWait.h"
#include "link/Tables.h"
#include "platform/io/Clock.h"
#include "platform/io/Encoding.h"
#include "platform/io/TextFile.h"
#include "platform/ui/MessageLoop.h"
#include "resources/celmora/GatewayIpTemplates.h"
#include "state/Identity.h"
#include "state/Language.h"
#include "state/Settings.h"
#include "views/InfoTQ8expanded.h"

namespace {

constexpr float kEmailFirmware = 2.74f;
constexpr UINT kFirstReadTimer = 1;
constexpr UINT kFirstReadDelayMs = 250;
// Together with kPublishWaitMs this bounds the polling: 5 tries of 2000 ms give about 10 seconds
// of waiting, besides the time on the link, before a read is given up.
constexpr int kPublishTries = 5;
constexpr int kPublishWaitMs = 2000;
constexpr int kRestartWaitMs = 5000;
// Both blocks have this size, so the DNS block starts right after the main one: 32700 + 16 =
// 32716.
constexpr int kBlockBytes = 16;

const Texts6 kReadError = {
    "Error leyendo datos IP",         "Error reading IP data",         W("Erreur de lecture des données IP"),
    "Fehler beim Lesen der IP-Daten", "Errore di lettura dei dati IP", "Fout bij het lezen van de IP-gegevens",
};
const Texts6 kReadError5x = {
    "Error leyendo datos IP (5X)",         "Error reading IP data (5X)",         W("Erreur de lecture des données IP (5X)"),
    "Fehler beim Lesen der IP-Daten (5X)", "Errore di lettura dei dati IP (5X)", "Fout bij het lezen van de IP-gegevens (5X)",
};
const Texts6 kOldFirmware = {
    W("Parece que el firmware del GTW7 es menor a 3.06.0, actualícelo para que los ajustes IP se actualicen "
      "correctamente."),
    "It looks like the firmware in the GTW7 is less than 3.06.0, update for the IP settings to be correcly updated.",
    W("Il semble que le firmware du GTW7 soit antérieur à 3.06.0 ; mettez-le à jour pour que les réglages IP soient "
      "correctement mis à jour."),
    W("Die Firmware des GTW7 scheint älter als 3.06.0 zu sein; aktualisieren Sie sie, damit die IP-Einstellungen "
      "richtig übernommen werden."),
    "Sembra che il firmware del GTW7 sia precedente alla 3.06.0: aggiornarlo perché le impostazioni IP vengano "
    "aggiornate correttamente.",
    "Het lijkt erop dat de firmware van de GTW7 ouder is dan 3.06.0; werk deze bij zodat de IP-instellingen goed "
    "worden bijgewerkt.",
};
const Texts6 kWriteQuestion = {
    W("¡ATENCIÓN! \n\nSi cambia la dirección IP del GTW7 se reiniciará automáticamente. \n\n¿Está seguro de que "
      "desea continuar?"),
    "ATTENTION! \n\nIf you change the GTW7 IP address it will be automatically reset. \n\nAre you sure you want to "
    "continue?",
    W("ATTENTION ! \n\nSi vous changez l'adresse IP du GTW7, il redémarrera automatiquement. \n\nVoulez-vous vraiment "
      "continuer ?"),
    W("ACHTUNG! \n\nWenn Sie die IP-Adresse des GTW7 ändern, wird er automatisch neu gestartet. \n\nMöchten Sie "
      "wirklich fortfahren?"),
    "ATTENZIONE! \n\nSe si cambia l'indirizzo IP del GTW7, verrà riavviato automaticamente. \n\nContinuare davvero?",
    "LET OP! \n\nAls u het IP-adres van de GTW7 wijzigt, wordt deze automatisch herstart. \n\nWeet u zeker dat u wilt "
    "doorgaan?",
};
const Texts6 kFlagsWriteError = {
    "Error escribiendo banderas IP.",       "Error writing IP flags.",          W("Erreur d'écriture des indicateurs IP."),
    "Fehler beim Schreiben der IP-Flags.", "Errore di scrittura dei flag IP.", "Fout bij het schrijven van de IP-vlaggen.",
};
const Texts6 kResetNotice = {
    W("El GTW7 se reiniciará, espere 10 segundos.\n\nSi cambió la dirección IP, regrese a la pantalla principal y "
      "seleccione la nueva dirección."),
    "GTW7 will reset, wait 10 seconds.\n\nIf the IP address has been changed, go back to the main screen and select "
    "the new address.",
    W("Le GTW7 va redémarrer, attendez 10 secondes.\n\nSi l'adresse IP a été changée, revenez à l'écran principal et "
      "choisissez la nouvelle adresse."),
    W("Der GTW7 wird neu gestartet, warten Sie 10 Sekunden.\n\nWenn die IP-Adresse geändert wurde, kehren Sie zum "
      "Hauptbildschirm zurück und wählen Sie die neue Adresse."),
    "Il GTW7 si riavvierà, attendere 10 secondi.\n\nSe l'indirizzo IP è stato cambiato, tornare alla schermata "
    "principale e selezionare il nuovo indirizzo.",
    "De GTW7 wordt herstart, wacht 10 seconden.\n\nAls het IP-adres is gewijzigd, ga dan terug naar het hoofdscherm "
    "en kies het nieuwe adres.",
};
const Texts6 kEmailNotSelected = {
    W("e-mail no seleccionado en la configuración de memoria."),
    "e-mail not slected in memory configuration.",
    W("e-mail non sélectionné dans la configuration de la mémoire."),
    W("E-Mail ist in der Speicherkonfiguration nicht ausgewählt."),
    "e-mail non selezionata nella configurazione della memoria.",
    "e-mail niet gekozen in de geheugenconfiguratie.",
};

// Each octet is narrowed to one byte, so a value outside 0..255 would wrap silently; the range
// check in DoDataExchange keeps edited values within it.
void PutOctets(std::vector<std::uint8_t>& bytes, const IpOctets& octets) {
    for (int octet : octets)
        bytes.push_back(static_cast<std::uint8_t>(octet));
}

// The position first counts data bytes, not characters of the reply. Nothing is checked here, so
// the reply must already be known to hold byte first + 3.
IpOctets TakeOctets(const std::string& reply, int first) {
    IpOctets octets{};
    for (int i = 0; i < 4; ++i)
        octets[static_cast<std::size_t>(i)] = HexToByte(ReplyByteOffset(first + i), reply);
    return octets;
}

// A reply counts only when the exchange succeeded and all 16 bytes arrived, because the decoders
// index up to byte 15 without looking at the length.
bool ReadBlock(const std::string& frame, std::string& reply) {
    return SendAndWait(frame, reply) == 0 && ReplyHasBytes(reply, kBlockBytes);
}

} // namespace

std::string IpBlockReadFrame() {
    return TableReadFrame(kTableExtMemory, kBankSystem, kIpBlockAddress);
}

std::string IpDnsReadFrame() {
    return TableReadFrame(kTableExtMemory, kBankSystem, kIpDnsAddress);
}

std::string IpPublishFrame() {
    const std::uint8_t command[] = {kIpPublishCommand};
    return ExtMemoryWriteFrame(kBankSystem, kIpBlockAddress, command);
}

std::string IpBlockWriteFrame(const GatewayIpSettings& s) {
    // Byte 0 is the command, 1 and 2 the DHCP flags, 3 a zero; the address follows at 4, the mask
    // at 8 and the gateway at 12, so 4 + 3 * 4 = 16 bytes. DecodeIpBlock uses the same positions,
    // and the two must change together.
    std::vector<std::uint8_t> bytes = {kIpApplyCommand, static_cast<std::uint8_t>(s.dhcpClient ? 1 : 0),
                                       static_cast<std::uint8_t>(s.dhcpServer ? 1 : 0), 0};
    PutOctets(bytes, s.address);
    PutOctets(bytes, s.mask);
    PutOctets(bytes, s.gateway);
    return ExtMemoryWriteFrame(kBankSystem, kIpBlockAddress, bytes);
}

std::string IpDnsWriteFrame(const GatewayIpSettings& s) {
    std::vector<std::uint8_t> bytes;
    PutOctets(bytes, s.dns1);
    PutOctets(bytes, s.dns2);
    bytes.resize(kBlockBytes, 0);
    return ExtMemoryWriteFrame(kBankSystem, kIpDnsAddress, bytes);
}

// Byte 0 is left to the caller, which uses it as the status. A nonzero flag becomes 1, so that it
// fits the check boxes and compares equal with a flag set in the dialog.
void DecodeIpBlock(const std::string& reply, GatewayIpSettings& s) {
    s.dhcpClient = HexToByte(ReplyByteOffset(1), reply) != 0 ? 1 : 0;
    s.dhcpServer = HexToByte(ReplyByteOffset(2), reply) != 0 ? 1 : 0;
    s.address = TakeOctets(reply, 4);
    s.mask = TakeOctets(reply, 8);
    s.gateway = TakeOctets(reply, 12);
}

void DecodeIpDns(const std::string& reply, GatewayIpSettings& s) {
    s.dns1 = TakeOctets(reply, 0);
    s.dns2 = TakeOctets(reply, 4);
}

// The map is looked up by running the memory-sharing dialog in its self-closing mode and reading
// m_emailSelected, which that dialog sets when segment 3 has the e-mail option. When the user gets
// the dialog afterwards, the answer is still false: a change made there counts only at the next
// call.
bool CheckEmailMemory() {
    if (g_firmwareVersion < kEmailFirmware) {
        CVersionID gate;
        gate.m_requiredVersion = kEmailFirmware;
        gate.DoModal();
        return false; // whatever the gate decided
    }
    {
        CMemorySharing query;
        query.m_autoClose = 1;
        query.DoModal();
        if (query.m_emailSelected) return true;
    }
    AfxMessageBox(Tr6(kEmailNotSelected));
    CMemorySharing sharing;
    sharing.DoModal();
    return false;
}

CIPajustes::CIPajustes() : CDeviceDialog(IDD_IP_AJUSTES) {
    ON_BN_CLICKED(IDC_IP_READ, &CIPajustes::ReadFromDevice);
    ON_BN_CLICKED(IDC_IP_WRITE, &CIPajustes::WriteToDevice);
    ON_BN_CLICKED(IDC_IP_DEFAULTS, &CIPajustes::SetDefaultValues);
    ON_BN_CLICKED(IDC_IP_DHCP_CLIENT, &CIPajustes::ApplyDhcpRules);
    ON_BN_CLICKED(IDC_IP_DHCP_SERVER, &CIPajustes::ApplyDhcpRules);
    ON_BN_CLICKED(IDC_IP_VIEW_CURRENT, &CIPajustes::ViewCurrentAddress);
    ON_BN_CLICKED(IDC_IP_EMAIL_SERVER, &CIPajustes::OpenEmailServer);
    ON_COMMAND_RANGE(IDC_IP_EMAIL_1, IDC_IP_EMAIL_1 + 3, &CIPajustes::OnEmailButton);
}

void CIPajustes::DoDataExchange(CDataExchange* pDX) {
    CDeviceDialog::DoDataExchange(pDX);
    DDX_Check(pDX, IDC_IP_DHCP_CLIENT, m_settings.dhcpClient);
    DDX_Check(pDX, IDC_IP_DHCP_SERVER, m_settings.dhcpServer);
    // The position in this array is the group number passed to IpOctetId, so the order has to
    // match the group constants that ApplyDhcpRules uses.
    IpOctets* const groups[kIpGroups] = {&m_settings.address, &m_settings.mask, &m_settings.gateway,
                                         &m_settings.dns1,    &m_settings.dns2, &m_targetSector};
    for (int g = 0; g < kIpGroups; ++g)
        for (int i = 0; i < 4; ++i) {
            int& octet = (*groups[g])[static_cast<std::size_t>(i)];
            DDX_Text(pDX, IpOctetId(g, i), octet);
            DDV_MinMaxInt(pDX, octet, 0, 255);
        }
    DDX_Text(pDX, IDC_IP_HOST_NAME, m_hostName);
    DDV_MaxChars(pDX, m_hostName, 20);
    for (int i = 0; i < 6; ++i) {
        DDX_Text(pDX, IDC_IP_MAC + i, m_mac[static_cast<std::size_t>(i)]);
        DDV_MaxChars(pDX, m_mac[static_cast<std::size_t>(i)], 2);
    }
}

BOOL CIPajustes::OnInitDialog() {
    CDeviceDialog::OnInitDialog();
    // The first read waits until the window is drawn.
    ArmTimer(kFirstReadTimer, kFirstReadDelayMs);
    return TRUE;
}

void CIPajustes::OnTimer(UINT_PTR idEvent) {
    if (idEvent != kFirstReadTimer) return;
    // The timer is stopped before the read, because the read can take seconds and pumps messages,
    // and another tick in that time would start a second read inside the first.
    KillTimer(kFirstReadTimer);
    ReadFromDevice();
    if (!m_firstReadDone) {
        m_firstReadDone = true;
        ApplyDhcpRules();
    }
}

void CIPajustes::ShowStatus(const std::string& text) {
    SetDlgItemText(IDC_IP_STATUS, text);
}

bool CIPajustes::OpenPortOrEnd() {
    if (OpenPort()) return true;
    EndDialog(IDOK);
    return false;
}

void CIPajustes::ReadFromDevice() {
    BeginWaitCursor();
    if (!OpenPortOrEnd()) {
        EndWaitCursor();
        return;
    }
    std::string reply;
    // This read only tests that the block can be read; its reply is thrown away. It separates a
    // gateway that does not answer (the first message) from one that answers but does not deliver
    // its settings (the 5X message).
    if (!ReadBlock(IpBlockReadFrame(), reply))
        AfxMessageBox(Tr6(kReadError));
    else if (!PublishAndTake())
        AfxMessageBox(Tr6(kReadError5x));
    ClosePort();
    EndWaitCursor();
}

// Asks the gateway to publish its settings and takes them once it says they are
// there. Both blocks must be read before "Write changes" is offered: a block
// that was not read would be written back as the dialog last showed it.
bool CIPajustes::PublishAndTake() {
    std::string reply;
    // The result is ignored because the loop decides: only a status byte of 0 is taken as a sign
    // that the settings are there.
    SendAndWait(IpPublishFrame(), reply);
    for (int attempt = 0; attempt < kPublishTries; ++attempt) {
        ShowStatus(Format("Wait, reading GTW7 %d...", attempt));
        PumpMessage();
        Sleep(kPublishWaitMs);
        if (!ReadBlock(IpBlockReadFrame(), reply) || HexToByte(ReplyByteOffset(0), reply) != 0) continue;
        // Decoding goes into a copy, so a failure in either of the next two reads leaves
        // m_settings as it was and does not mix new addresses with old DNS servers.
        GatewayIpSettings read = m_settings;
        // The block is read again and only this second reply is decoded. Its status byte can
        // differ from the 0 that the poll saw, and that case leads to the old-firmware message,
        // with the settings still taken.
        if (!ReadBlock(IpBlockReadFrame(), reply)) return false;
        const int flag = HexToByte(ReplyByteOffset(0), reply);
        ShowStatus(Format("Flag TQ8-NET: [0x%02X]", flag));
        DecodeIpBlock(reply, read);
        if (!ReadBlock(IpDnsReadFrame(), reply)) return false;
        DecodeIpDns(reply, read);
        m_settings = read;
        if (flag != 0) AfxMessageBox(Tr6(kOldFirmware));
        if (CWnd* write = GetDlgItem(IDC_IP_WRITE)) write->EnableWindow(TRUE);
        // Must come before ApplyDhcpRules, which looks at the check boxes on screen and not at
        // m_settings.
        UpdateData(FALSE);
        ApplyDhcpRules();
        return true;
    }
    return false;
}

void CIPajustes::WriteToDevice() {
    if (!UpdateData(TRUE)) return;
    if (AfxMessageBox(Tr6(kWriteQuestion), MB_YESNO) != IDYES) return;
    BeginWaitCursor();
    if (!OpenPortOrEnd()) {
        EndWaitCursor();
        return;
    }
    std::string reply;
    // The apply command would restart the gateway with DNS servers it never took.
    if (SendAndWait(IpDnsWriteFrame(m_settings), reply) != 0) {
        ClosePort();
        EndWaitCursor();
        AfxMessageBox(Tr6(kTextWriteDevice));
        return;
    }
    // Success needs both a completed exchange and a reply that starts with 'A'; the test for an
    // empty reply protects the index.
    if (SendAndWait(IpBlockWriteFrame(m_settings), reply) != 0 || reply.empty() || reply[0] != 'A') {
        // Nothing was applied: no restart to announce or wait for.
        ClosePort();
        EndWaitCursor();
        AfxMessageBox(Tr6(kFlagsWriteError));
        return;
    }
    ClosePort();
    EndWaitCursor();
    AfxMessageBox(Tr6(kResetNotice));
    BeginWaitCursor();
    Sleep(kRestartWaitMs);
    if (g_useIp)
        EndDialog(IDOK); // the gateway restarts, perhaps at a new address
    else
        ReadFromDevice();
    EndWaitCursor();
}

// Changes the dialog only; nothing reaches the gateway until the user writes. The address fields
// are filled although the DHCP client is on, so they show greyed values that become editable once
// it is switched off.
void CIPajustes::SetDefaultValues() {
    m_settings.dhcpClient = 1;
    m_settings.dhcpServer = 0;
    m_settings.address = {192, 168, 1, 51};
    m_settings.mask = {255, 255, 255, 0};
    m_settings.gateway = {192, 168, 1, 254};
    m_settings.dns1 = {192, 168, 1, 254};
    m_settings.dns2 = {0, 0, 0, 0};
    m_targetSector = {192, 168, 0, 0};
    m_mac = {"00", "04", "A3", "00", "00", "00"};
    // Cut to the 20 characters that DoDataExchange allows; a longer name would fail validation at
    // the next UpdateData(TRUE) and block the write.
    m_hostName = LoadEmailDefaults().hostName.substr(0, 20);
    UpdateData(FALSE);
    ApplyDhcpRules();
}

// Looks at the live check boxes because a click calls it without UpdateData. With the DHCP client
// on, the greyed fields keep their values and a write still sends them. Of the target sector only
// the first two octets are switched, following the DHCP server box.
void CIPajustes::ApplyDhcpRules() {
    const BOOL client = IsDlgButtonChecked(IDC_IP_DHCP_CLIENT) == BST_CHECKED;
    const BOOL server = IsDlgButtonChecked(IDC_IP_DHCP_SERVER) == BST_CHECKED;
    for (int g : {kIpAddress, kIpMask, kIpGateway, kIpDns1, kIpDns2})
        for (int i = 0; i < 4; ++i)
            if (CWnd* octet = GetDlgItem(IpOctetId(g, i))) octet->EnableWindow(!client);
    for (int i = 0; i < 2; ++i)
        if (CWnd* octet = GetDlgItem(IpOctetId(kIpTargetSector, i))) octet->EnableWindow(server);
}

void CIPajustes::ViewCurrentAddress() {
    CInfoTQ8expanded info;
    info.DoModal();
}

void CIPajustes::OpenEmailServer() {
    if (!CheckEmailMemory()) return;
    CemailServer server;
    server.DoModal();
    ReadFromDevice();
}

void CIPajustes::OnEmailButton(UINT id) {
    // Turns the control id into a number from 1 to 4: the id IDC_IP_EMAIL_1 + 2 gives 3.
    OpenEmail(static_cast<int>(id) - IDC_IP_EMAIL_1 + 1);
}

void CIPajustes::OpenEmail(int number) {
    if (!CheckEmailMemory()) return;
    CEmailSetup mail(number);
    mail.DoModal();
}
