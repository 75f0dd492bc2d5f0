/*
 * Shows 64 bit registers a page, fetched as eight bytes with one table read per tick. OnPage only
 * moves m_start, and the next tick reads and shows that page. The gateway box sets its flags when
 * clicked, and each tick sets the database-mode flag from it again before sending the request.
 */
#include "views/ResFlt.h"

#include "device/DeviceTexts.h"
#include "link/Frame.h"
#include "link/SendAndWait.h"
#include "link/Tables.h"
#include "resources/celmora/ViewsTemplates.h"
#include "state/Settings.h"
#include "views/LiveFormats.h"

namespace {

// The first tick comes early so the page fills soon; a successful read then changes to the longer
// period.
constexpr UINT kFirstPeriodMs = 250;
constexpr UINT kPeriodMs = 1000;
constexpr int kGroups = 8;
constexpr int kPageBits = 64;

const Texts6 kTitle = {"Estado de registros RES_BIT", "Status RES_BIT registers",
                       "État des registres RES_BIT",  "Status der RES_BIT-Register",
                       "Stato dei registri RES_BIT",  "Status RES_BIT-registers"};

} // namespace

CResFlt::CResFlt() : CDeviceDialog(IDD_RES_BIT_VIEW) {
    ON_COMMAND_RANGE(IDC_RESBIT_PAGE_FIRST, IDC_RESBIT_PAGE_FIRST + 3, &CResFlt::OnPage);
    ON_BN_CLICKED(IDC_VIEW_GATEWAY, &CResFlt::OnGatewayBox);
}

void CResFlt::DoDataExchange(CDataExchange* pDX) {
    CDeviceDialog::DoDataExchange(pDX);
    DDX_Check(pDX, IDC_VIEW_GATEWAY, m_gatewayBox);
}

BOOL CResFlt::OnInitDialog() {
    CDeviceDialog::OnInitDialog();
    m_gatewayBox = g_gtw7Standalone;
    UpdateData(FALSE);
    EnableGatewayBox();
    SetCaptions(kTitle, {{IDCANCEL, &kCaptionExit}});
    for (std::size_t i = 0; i < kResBitLegend.size(); ++i)
        SetDlgItemText(IDC_RESBIT_LEGEND_FIRST + static_cast<int>(i), Tr6(kResBitLegend[i]));
    if (!OpenPort()) return TRUE;
    m_start = 0;
    StartTimer(kFirstPeriodMs);
    return TRUE;
}

void CResFlt::OnTimer(UINT_PTR idEvent) {
    if (idEvent != 1) return;
    UpdateData(TRUE);
    g_gtw7DatabaseMode = m_gatewayBox;
    UpdateData(FALSE);
    std::string reply;
    // All eight bytes must be there before a row is written, so a failed or short reply leaves the
    // old rows standing.
    const bool ok = SendAndWait(TableReadFrame(kTableRam, kRamResBitGroups, m_start), reply) == 0 &&
                    ReplyHasBytes(reply, kGroups);
    // Byte g holds the eight bits from m_start + 8g: on the second page, byte 2 starts at offset
    // 80.
    if (ok)
        for (int g = 0; g < kGroups; ++g)
            SetDlgItemText(IDC_RESBIT_ROW_FIRST + g,
                           ResBitRowText(m_start + 8 * g, HexToByte(ReplyByteOffset(g), reply)));
    // The mark changes on failed ticks too: it shows that the timer runs, not that reads succeed.
    SetDlgItemText(IDC_RESBIT_BEAT, g_resBitBeat % 2 == 0 ? "|" : "--");
    ++g_resBitBeat;
    if (ok) RearmTimer(kPeriodMs); // after a failure the period stays as it was
}

void CResFlt::OnPage(UINT id) {
    // The page ids are consecutive, so the third button gives offset 128.
    m_start = static_cast<int>(id - IDC_RESBIT_PAGE_FIRST) * kPageBits;
}

void CResFlt::OnGatewayBox() {
    UpdateData(TRUE);
    g_gtw7Standalone = m_gatewayBox;
    g_gtw7DatabaseMode = m_gatewayBox;
}
