/*
 * Shows a controller's port statistics in a dialog that refreshes itself by polling. Each timer
 * tick asks the controller for one page, decodes the reply into the global g_portStatistics and
 * redraws the panels from there, then moves on to the next page. The buttons work alongside that
 * loop: clearing leaves a flag for the next poll to carry, while the two COS commands send their
 * own frames at once. COS tests and the bridge cache hold the polling back through m_pauseTicks
 * and m_bridgeCacheOpen, which the timer checks before it sends anything.
 */
#include "views/CommSatusExpanded.h"

#include "device/DeviceTexts.h"
#include "device/ShellHooks.h"
#include "link/LinkState.h"
#include "link/SendAndWait.h"
#include "link/Tables.h"
#include "platform/io/Encoding.h"
#include "resources/celmora/MaintenanceTemplates.h"
#include "state/Identity.h"
#include "state/Settings.h"
#include "views/PortStatistics.h"

namespace {

// The first serial poll comes after 250 ms, the later ones every 500 ms; over IP 2000 ms applies
// from the start.
constexpr UINT kFirstSerialMs = 250;
constexpr UINT kSerialMs = 500;
constexpr UINT kIpMs = 2000;
constexpr UINT kPauseMs = 1000;
// Counted in timer ticks of kPauseMs, so 3 means about three seconds without polls.
constexpr int kPauseAfterCosTest = 3;

// Entries run Spanish, English, French, German, Italian, Dutch; those with accented letters go
// through W().
const Texts6 kTitle = {W("Estadísticas de los puertos de comunicación"), "Comm ports statistics",
                       "Statistiques des ports de communication",      "Statistik der Kommunikationsschnittstellen",
                       "Statistiche delle porte di comunicazione",      "Statistieken van de communicatiepoorten"};
// The titled groups, in the template's order of IDC_STATS_GROUP_FIRST + i.
const Texts6 kGroupTitles[11] = {
    {W("Estado de comunicación"), "Comm status", W("État de la communication"), "Kommunikationsstatus",
     "Stato comunicazione", "Communicatiestatus"},
    {"Paquetes USB", "USB packets", "Paquets USB", "USB-Pakete", "Pacchetti USB", "USB-pakketten"},
    {"USB <--> COM2  (puente)", "USB <--> COM2  (bridging)", "USB <--> COM2  (pont)", W("USB <--> COM2  (Brücke)"),
     "USB <--> COM2  (ponte)", "USB <--> COM2  (brug)"},
    {"Paquetes SPI (servidor web)", "SPI (Web server) packets", "Paquets SPI (serveur web)",
     "SPI-Pakete (Webserver)", "Pacchetti SPI (server web)", "SPI-pakketten (webserver)"},
    {"SPI (servidor web) <--> COM2  (puente)", "SPI (Web server) <--> COM2  (bridging)",
     "SPI (serveur web) <--> COM2  (pont)", W("SPI (Webserver) <--> COM2  (Brücke)"),
     "SPI (server web) <--> COM2  (ponte)", "SPI (webserver) <--> COM2  (brug)"},
    {"Paquetes COM1", "COM1 packets", "Paquets COM1", "COM1-Pakete", "Pacchetti COM1", "COM1-pakketten"},
    {"COM1  <--> COM2  (puente)", "COM1  <--> COM2  (bridging)", "COM1  <--> COM2  (pont)",
     W("COM1  <--> COM2  (Brücke)"), "COM1  <--> COM2  (ponte)", "COM1  <--> COM2  (brug)"},
    {"COM1 maestro modbus RTU", "COM1 modbus RTU master", W("COM1 maître modbus RTU"), "COM1 Modbus-RTU-Master",
     "COM1 master modbus RTU", "COM1 modbus RTU-master"},
    {"Paquetes COM2", "COM2 packets", "Paquets COM2", "COM2-Pakete", "Pacchetti COM2", "COM2-pakketten"},
    {"Maestro COM1 o COM2: tiempo de barrido", "COM1 or COM2 master: scan time",
     W("Maître COM1 ou COM2 : temps de scrutation"), "COM1- oder COM2-Master: Abfragezeit",
     "Master COM1 o COM2: tempo di scansione", "COM1- of COM2-master: scantijd"},
    {"COM2 maestro Opto-22/N2-Bus", "COM2 Opto-22/N2-Bus master", W("COM2 maître Opto-22/N2-Bus"),
     "COM2 Opto-22/N2-Bus-Master", "COM2 master Opto-22/N2-Bus", "COM2 Opto-22/N2-Bus-master"},
};
const Texts6 kAll = {"Todos", "All", "Tous", "Alle", "Tutti", "Alle"};
const Texts6 kClear = {W("Borrar estadísticas"), "Clear statistics", "Effacer les statistiques",
                       W("Statistik löschen"),    "Cancella statistiche", "Statistieken wissen"};
const Texts6 kCosTest = {"Prueba COS Metasys", "COS test Metasys", "Test COS Metasys",
                         "COS-Test Metasys",   "Test COS Metasys", "COS-test Metasys"};
const Texts6 kCosInit = {"Inic. COS", "COS init.", "Init. COS", "COS-Init.", "Iniz. COS", "COS-init."};
// Evaluated at each rearming, because the first serial period differs from the regular one.
UINT TickPeriod() {
    return g_useIp ? kIpMs : kSerialMs;
}

} // namespace

CCommSatusExpanded::CCommSatusExpanded() : CDeviceDialog(IDD_COMM_STATUS_EXPANDED) {
    ON_BN_CLICKED(IDC_STATS_CLEAR, &CCommSatusExpanded::ClearStatistics);
    ON_BN_CLICKED(IDC_STATS_COS_TEST, &CCommSatusExpanded::CosTest);
    ON_BN_CLICKED(IDC_STATS_COS_INIT, &CCommSatusExpanded::CosInit);
    ON_BN_CLICKED(IDC_STATS_BRIDGE_CACHE, &CCommSatusExpanded::OpenBridgeCache);
}

// The range check must directly follow the exchange of the count, as it applies to the control
// exchanged last. A count outside 1..100 makes UpdateData(TRUE) fail, and both COS handlers then
// return without sending.
void CCommSatusExpanded::DoDataExchange(CDataExchange* pDX) {
    CDeviceDialog::DoDataExchange(pDX);
    DDX_Check(pDX, IDC_STATS_COS_ACK, m_cosAck);
    DDX_Check(pDX, IDC_STATS_COS_ALL, m_cosAll);
    DDX_Text(pDX, IDC_STATS_COS_COUNT, m_cosCount);
    DDV_MinMaxInt(pDX, m_cosCount, 1, 100);
}

BOOL CCommSatusExpanded::OnInitDialog() {
    CDeviceDialog::OnInitDialog();
    m_clearRequested = 0;
    m_bridgeCacheOpen = 0;
    m_pauseTicks = 0;
    SetCaptions(kTitle, {{IDC_STATS_COS_ALL, &kAll},
                         {IDC_STATS_CLEAR, &kClear},
                         {IDC_STATS_COS_TEST, &kCosTest},
                         {IDC_STATS_COS_INIT, &kCosInit},
                         {IDCANCEL, &kCaptionExit}});
    for (int i = 0; i < 11; ++i)
        SetDlgItemText(IDC_STATS_GROUP_FIRST + i, Tr6(kGroupTitles[i]));
    // The bridge cache can be opened only over an IP connection.
    GetDlgItem(IDC_STATS_BRIDGE_CACHE)->EnableWindow(g_useIp != 0);
    ShowPanels(); // what an earlier opening read, until each page is read again
    // If the port does not open, no timer starts: the dialog stays up with the values from before
    // and never polls.
    if (OpenPort()) StartTimer(g_useIp ? kIpMs : kFirstSerialMs);
    return TRUE;
}

// Performs one poll per tick and sets the next period itself, so a tick that only waits can use a
// different period from one that polls.
void CCommSatusExpanded::OnTimer(UINT_PTR idEvent) {
    if (idEvent != 1) return;
    // After a COS test m_pauseTicks is 3: three ticks count it down to 2, 1 and 0, each rearming
    // for 1000 ms, and the fourth polls again.
    if (m_pauseTicks != 0 || m_bridgeCacheOpen == 1) {
        --m_pauseTicks;
        RearmTimer(kPauseMs);
        return;
    }
    // Pending messages run first, so a click on the clear button still reaches this poll, and a
    // close is noticed before anything is sent.
    PumpMessage();
    if (IsEnded()) return;
    // The clear request travels in the address field of an ordinary page read. The flag is reset
    // right after, so one click clears once.
    const int address = m_clearRequested ? kPortStatsClear : 0;
    m_clearRequested = 0;
    ShowCommStatus();
    std::string reply;
    // A failed exchange and a reply that does not decode are treated alike: either one cancels the
    // dialog.
    if (SendAndWait(TableReadFrame(kTablePortStats, g_portStatisticsPage, address), reply) != 0 ||
        !DecodeStatisticsPage(g_portStatisticsPage, reply, g_firmwareVersion, g_portStatistics)) {
        OnCancel();
    } else {
        ShowPanels();
    }
    // The page is global, so a reopened dialog carries on where the last one stopped; after
    // kPortStatsPages - 1 it wraps to 0.
    g_portStatisticsPage = (g_portStatisticsPage + 1) % kPortStatsPages;
    RearmTimer(TickPeriod());
}

void CCommSatusExpanded::ShowCommStatus() {
    SetDlgItemText(IDC_STATS_COMM_STATUS,
                   Format("Addr.:\t\t[ %d ]\nName: \t\t[ %s ]\nVer.:\t%1.2f\t[ %s]", g_busAddress,
                          g_controllerModelText.c_str(), static_cast<double>(g_firmwareVersion),
                          g_identityText.c_str()));
}

// Redraws all panels although a poll renews one page only; the others keep showing what their own
// last read left in g_portStatistics.
void CCommSatusExpanded::ShowPanels() {
    PortStatistics& s = g_portStatistics;
    SetDlgItemText(IDC_STATS_USB, PacketsText(s.usb));
    SetDlgItemText(IDC_STATS_COM1, PacketsText(s.com1));
    SetDlgItemText(IDC_STATS_COM3, PacketsText(s.com3));
    SetDlgItemText(IDC_STATS_SPI, SpiPacketsText(s.spi));
    SetDlgItemText(IDC_STATS_COM2, Com2PacketsText(s.com2));
    SetDlgItemText(IDC_STATS_SCAN_TIME, ScanTimeText(s.scanTime));
    SetDlgItemText(IDC_STATS_USB_BRIDGE, BridgeText(s.usbBridge));
    SetDlgItemText(IDC_STATS_SPI_BRIDGE, BridgeText(s.spiBridge));
    SetDlgItemText(IDC_STATS_COM1_BRIDGE, BridgeText(s.com1Bridge));
    SetDlgItemText(IDC_STATS_MODBUS, ModbusMasterText(s));
    SetDlgItemText(IDC_STATS_OPTO, OptoMasterText(s));
    SetDlgItemText(IDC_STATS_XEEPROM, XeepromText(s));
}

// Resets the program's own g_commStats at once, but the controller is told only by the next poll.
// The panels keep their old figures until pages are read again.
void CCommSatusExpanded::ClearStatistics() {
    m_clearRequested = 1;
    g_commStats = CommStats{};
}

// Sends m_cosCount test frames one after another within the click handler, pumping messages before
// each so that the dialog can be closed midway.
void CCommSatusExpanded::CosTest() {
    if (!UpdateData(TRUE)) return;
    for (int i = 0; i < m_cosCount; ++i) {
        PumpMessage();
        if (IsEnded()) return;
        const std::string frame = CosTestFrame(m_cosAck == 1);
        std::string reply;
        if (SendAndWait(frame, reply) == 0) {
            // Counts answered frames only and carries on over later runs: from 0, four answers and
            // one failure leave it at 4.
            ++g_cosTestCount;
            SetDlgItemText(IDC_STATS_COS_RESULT,
                           Format("# %d\nMSG: %s\nACK: %s", g_cosTestCount, frame.c_str(), reply.c_str()));
        } else {
            SetDlgItemText(IDC_STATS_COS_RESULT, "Error");
        }
        // Set anew after each frame, answered or not, so the full pause starts from the last one.
        m_pauseTicks = kPauseAfterCosTest;
    }
}

// The page field of the frame carries the choice: 1 for all, 0 otherwise. The count is validated
// here too, though the frame does not use it.
void CCommSatusExpanded::CosInit() {
    if (!UpdateData(TRUE)) return;
    const std::string frame = TableReadFrame(kTableCosInit, m_cosAll ? 1 : 0, 0);
    std::string reply;
    SendAndWait(frame, reply);
    SetDlgItemText(IDC_STATS_COS_RESULT, Format("INIT\nMSG: %s\nACK: %s", frame.c_str(), reply.c_str()));
}

// The cache lives in the gateway: its own database answers while the cache dialog runs.
void CCommSatusExpanded::OpenBridgeCache() {
    // Keeps OnTimer from polling while the device address points at the gateway.
    m_bridgeCacheOpen = 1;
    g_gtw7DatabaseMode = 1;
    {
        // The inner block ends the address override before the database mode is switched back.
        ScopedDeviceAddress gateway(g_gtw7BusAddress);
        if (g_shellHooks.openSpiBridgeCache) g_shellHooks.openSpiBridgeCache();
        else Tell(Tr6(kNotAvailableText));
    }
    g_gtw7DatabaseMode = 0;
    // The statistics dialog closes afterwards in either case, even when only the not-available
    // text was shown.
    EndDialog(IDOK);
}
