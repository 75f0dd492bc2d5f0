/*
 * Shows the gateway's SPI cache figures in a dialog, refreshed by timer, and writes three cache
 * settings to its EEPROM. Opening reads the firmware version first, and polling starts only if
 * that version is new enough. Each poll decodes one reply and hands it to ShowCache, then sets the
 * timer again. Two flags tie polling to editing: m_busy refuses a write while a poll runs, and
 * m_loadEdits lets the next answered poll fill the edits once.
 */
#include "remote/GTW7spiBridgeCache.h"

#include <string>

#include "link/SendAndWait.h"
#include "link/Tables.h"
#include "platform/io/Clock.h"
#include "platform/io/Encoding.h"
#include "resources/celmora/GatewayDiagnosticsTemplates.h"

namespace {

// The first poll comes soon after opening. Later ones follow 2 s after the previous exchange
// ended, because the timer is set again only then.
constexpr UINT kFirstTickMs = 500;
constexpr UINT kPollMs = 2000;

// Every table here lists Spanish, English, French, German, Italian and Dutch in this order, and a
// new text must keep it.
const Texts6 kTitle = {
    W("Estadísticas de la caché del puente SPI del GTW7"), "GTW7 SPI bridge cache statistics",
    "Statistiques du cache du pont SPI du GTW7",           W("Statistik des SPI-Brückencaches des GTW7"),
    "Statistiche della cache del ponte SPI del GTW7",      "Statistieken van de SPI-brugcache van de GTW7",
};
const Texts6 kFirmwareTooOld = {
    W("Esta instrucción necesita la versión >= 3.07.0 del firmware instalado en GTW7"),
    "This instruction needs version >= 3.07.0 of firmware installed in GTW7",
    W("Cette instruction nécessite la version >= 3.07.0 du firmware installé a GTW7 "),
    W("Diese Anleitung benötigt Version >= 3.07.0 der Firmware installiert im GTW7"),
    "Questa istruzione ha bisogno la versione >= 3.07.0 del firmware installato al GTW7",
    W("Deze instructie heeft versie >= 3.07.0 van de firmware geïnstalleerd nodig in GTW7"),
};
const Texts6 kSet = {"Fijar", "Set", "Appliquer", "Setzen", "Imposta", "Instellen"};
const Texts6 kClear = {W("Borrar estadísticas"), "Clear statistics",     "Effacer les statistiques",
                       W("Statistik löschen"),   "Cancella statistiche", "Statistieken wissen"};
const Texts6 kExit = {"Salir", "Exit", "Quitter", "Beenden", "Esci", "Afsluiten"};

constexpr const char* kBusyText = "Busy, please retry";
constexpr const char* kWriteErrorText = "Error writing";

} // namespace

CGTW7spiBridgeCache::CGTW7spiBridgeCache() : CDeviceDialog(IDD_SPI_BRIDGE_CACHE) {
    ON_BN_CLICKED(IDC_CACHE_SET_PAUSE, &CGTW7spiBridgeCache::SetPause);
    ON_BN_CLICKED(IDC_CACHE_SET_READ, &CGTW7spiBridgeCache::SetReadExpiry);
    ON_BN_CLICKED(IDC_CACHE_SET_WRITE, &CGTW7spiBridgeCache::SetWriteExpiry);
    ON_BN_CLICKED(IDC_CACHE_CLEAR, &CGTW7spiBridgeCache::ClearStatistics);
}

// UpdateData(TRUE) checks all three edits, so one value out of range stops any of the Set buttons.
// Each DDV check must directly follow the DDX of its own control. The expiry limits 2 and 75 stand
// for 200 ms and 7500 ms.
void CGTW7spiBridgeCache::DoDataExchange(CDataExchange* pDX) {
    CDeviceDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_CACHE_PAUSE, m_pause);
    DDV_MinMaxInt(pDX, m_pause, 20, 250);
    DDX_Text(pDX, IDC_CACHE_READ_EXPIRY, m_readExpiry);
    DDV_MinMaxInt(pDX, m_readExpiry, 2, 75);
    DDX_Text(pDX, IDC_CACHE_WRITE_EXPIRY, m_writeExpiry);
    DDV_MinMaxInt(pDX, m_writeExpiry, 2, 75);
}

BOOL CGTW7spiBridgeCache::OnInitDialog() {
    CDeviceDialog::OnInitDialog();
    SetCaptions(kTitle, {{IDC_CACHE_SET_PAUSE, &kSet},
                         {IDC_CACHE_SET_READ, &kSet},
                         {IDC_CACHE_SET_WRITE, &kSet},
                         {IDC_CACHE_CLEAR, &kClear},
                         {IDCANCEL, &kExit}});
    // Until the first answered poll the edits show the member defaults 100, 5 and 3.
    UpdateData(FALSE);
    OpenPort();
    std::string reply;
    // No answer counts as version 0, so a silent gateway takes the same way out as old firmware.
    const int firmware = SendAndWait(EepromReadFrame(kGatewayVersionAddress), reply) == 0
                             ? GatewayFirmwareThousandths(reply)
                             : 0;
    // The bars take the percentages of CacheBarPercent, where 75 entries give 100.
    for (int bar : {IDC_CACHE_READ_BAR, IDC_CACHE_WRITE_BAR})
        static_cast<CProgressCtrl*>(GetDlgItem(bar))->SetRange(0, 100);
    if (firmware < kSpiCacheFirmware) {
        Tell(Tr6(kFirmwareTooOld));
        CloseDeviceDialog(*this);
        return TRUE;
    }
    m_loadEdits = true;
    StartTimer(kFirstTickMs);
    return TRUE;
}

void CGTW7spiBridgeCache::OnTimer(UINT_PTR idEvent) {
    if (idEvent == 1) PollSpiBridgeCache();
}

void CGTW7spiBridgeCache::OnCancel() {
    CloseDeviceDialog(*this);
}

// The timer is stopped for the length of the exchange and set again afterwards, unless the dialog
// was ended meanwhile.
void CGTW7spiBridgeCache::PollSpiBridgeCache() {
    m_busy = true;
    KillTimer(1);
    std::string reply;
    // What the gateway did not answer leaves the last figures as they were.
    if (SendAndWait(SpiCacheFrame(), reply) == 0)
        if (const std::optional<SpiCache> cache = DecodeSpiCache(reply)) ShowCache(*cache);
    if (!IsEnded()) SetTimer(1, kPollMs);
    m_busy = false;
}

void CGTW7spiBridgeCache::ShowCache(const SpiCache& c) {
    SetDlgItemText(IDC_CACHE_SUMMARY, SpiCacheSummaryText(c));
    SetDlgItemText(IDC_CACHE_READ, CacheSideText(c.readExpiry, c.readSize, c.readHits, c.readMisses));
    SetDlgItemText(IDC_CACHE_WRITE, CacheSideText(c.writeExpiry, c.writeSize, c.writeHits, c.writeMisses));
    static_cast<CProgressCtrl*>(GetDlgItem(IDC_CACHE_READ_BAR))->SetPos(CacheBarPercent(c.readSize));
    static_cast<CProgressCtrl*>(GetDlgItem(IDC_CACHE_WRITE_BAR))->SetPos(CacheBarPercent(c.writeSize));
    // Figures are refreshed at every answered poll, but the edits only on request, as
    // UpdateData(FALSE) would otherwise overwrite what the user is typing.
    if (!m_loadEdits) return;
    m_loadEdits = false;
    m_pause = c.missPause;
    m_readExpiry = c.readExpiry;
    m_writeExpiry = c.writeExpiry;
    UpdateData(FALSE);
}

// value must stay a reference. The setters pass the bound member itself, and UpdateData(TRUE)
// below changes that member after the call: with 100 stored and 120 typed, the reference sends 120
// where a copy would send 100.
void CGTW7spiBridgeCache::WriteSetting(int address, const int& value) {
    if (m_busy) {
        AfxMessageBox(kBusyText, MB_ICONWARNING);
        return;
    }
    if (!UpdateData(TRUE)) return;
    std::string reply;
    if (SendAndWait(EepromWriteFrame(address, value), reply) != 0)
        AfxMessageBox(kWriteErrorText, MB_ICONERROR);
    Sleep(100);
    // Set after a failed write too, so the next answered poll shows what the gateway really holds.
    m_loadEdits = true;
}

// A failed clear ends the dialog, whereas a failed poll is passed over and a failed write only
// reported. After a successful clear the display changes with the next poll.
void CGTW7spiBridgeCache::ClearStatistics() {
    std::string reply;
    if (SendAndWait(SpiCacheClearFrame(), reply) != 0) CloseDeviceDialog(*this);
}
