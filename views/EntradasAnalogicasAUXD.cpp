/*
 * Shows a page of float registers by polling: a timer tick reads one register, writes its row and
 * moves a shared row counter on. The counter is global and survives the dialog, while the page
 * start belongs to the dialog and is changed by the page buttons. The gateway box selects the
 * object type and numbering used for the read. The port stays open from OnInitDialog until the
 * destructor, so ticks only read.
 */
#include "views/EntradasAnalogicasAUXD.h"

#include <algorithm>

#include "device/DeviceTexts.h"
#include "link/Points.h"
#include "platform/io/Encoding.h"
#include "platform/io/TextFile.h"
#include "resources/celmora/ViewsTemplates.h"
#include "schedules/PointLabels.h"
#include "state/Settings.h"
#include "views/LiveFormats.h"

namespace {

constexpr UINT kFirstPeriodMs = 250;
constexpr UINT kPeriodMs = 100;
constexpr UINT kGatewayPeriodMs = 250;
constexpr int kRows = 20;
constexpr int kAdfMirrorBase = 99; // RES_FLT-n is ADF object n+99 on a controller
constexpr float kShownLimit = 100000.0f;
constexpr char kProgressMark = '\xA9';

const Texts6 kTitle = {"Estado de registros RES_FLT",   "Status RES_FLT registers",
                       W("État des registres RES_FLT"), "Status der RES_FLT-Register",
                       "Stato dei registri RES_FLT",    "Status RES_FLT-registers"};
const Texts6 kHead = {
    "Variable                       Valor actual ",    "Variable                       Current value ",
    "Variable                       Valeur actuelle ", "Variable                       Aktueller Wert ",
    "Variabile                      Valore attuale ",  "Variabele                      Huidige waarde ",
};

} // namespace

CEntradasAnalogicasAUXD::CEntradasAnalogicasAUXD() : CDeviceDialog(IDD_RES_FLT_VIEW) {
    ON_BN_CLICKED(IDC_RESFLT_PAGE_1, &CEntradasAnalogicasAUXD::OnFirstPage);
    ON_BN_CLICKED(IDC_RESFLT_PAGE_2, &CEntradasAnalogicasAUXD::OnSecondPage);
    ON_BN_CLICKED(IDC_RESFLT_LIMITS, &CEntradasAnalogicasAUXD::OnLimitsBox);
    ON_BN_CLICKED(IDC_VIEW_GATEWAY, &CEntradasAnalogicasAUXD::OnGatewayBox);
}

CEntradasAnalogicasAUXD::~CEntradasAnalogicasAUXD() {
    ClosePort();
}

void CEntradasAnalogicasAUXD::DoDataExchange(CDataExchange* pDX) {
    CDeviceDialog::DoDataExchange(pDX);
    DDX_Check(pDX, IDC_RESFLT_LIMITS, m_limits);
    DDX_Check(pDX, IDC_VIEW_GATEWAY, m_gatewayBox);
}

BOOL CEntradasAnalogicasAUXD::OnInitDialog() {
    CDeviceDialog::OnInitDialog();
    m_busy = 0;
    m_gatewayBox = g_gtw7Standalone;
    UpdateData(FALSE);
    EnableGatewayBox();
    SetCaptions(kTitle, {{IDC_RESFLT_HEAD, &kHead},
                         {IDC_RESFLT_NAME_HEAD, &kCaptionName},
                         {IDC_RESFLT_LIMITS, &kCaptionLimitsBox},
                         {IDCANCEL, &kCaptionExit}});
    // Without a port the timer is never started, so the dialog stays open but idle.
    if (!OpenPort()) return TRUE;
    m_start = 0;
    GetPointLabel(kObjResFlt, 1, 0); // loads the label cache before the first tick
    StartTimer(kFirstPeriodMs);
    return TRUE;
}

void CEntradasAnalogicasAUXD::OnTimer(UINT_PTR idEvent) {
    // m_busy drops a tick that arrives while an earlier one is still being handled.
    if (idEvent != 1 || m_busy) return;
    m_busy = 1;
    UpdateData(TRUE);
    g_gtw7DatabaseMode = m_gatewayBox;
    UpdateData(FALSE);
    // The counter is kept between viewers, so it is brought into 0..19 before the increment; the
    // row is then always 1 to 20.
    if (g_resFltRowCounter < 0 || g_resFltRowCounter >= kRows) g_resFltRowCounter = 0;
    const int row = ++g_resFltRowCounter;
    const int number = m_start + row;

    float value = 0;
    // The gateway numbers the registers from 0, a controller keeps them in ADF from 100. RES_FLT-1
    // is object 0 or ADF 100, RES_FLT-40 is object 39 or ADF 139.
    const bool ok =
        m_gatewayBox ? ReadPointValue(0, g_busAddress, kObjResFlt, number - 1, value) == kPointOk
                     : ReadPointValue(0, g_busAddress, kObjADF, number + kAdfMirrorBase, value) == kPointOk;
    // After a failed read the row keeps its last text, and the counter still moves on to the next
    // register.
    if (ok) {
        if (m_limits) value = std::clamp(value, -kShownLimit, kShownLimit);
        SetDlgItemText(IDC_RESFLT_ROW_FIRST + row - 1,
                       Format("RES_FLT-%d\t\t%5.2f", number, static_cast<double>(value)));
    }
    if (row == kRows) g_resFltRowCounter = 0;

    for (int i = 0; i < 3; ++i)
        SetDlgItemText(IDC_RESFLT_NAME_FIRST + i, kUpdatingNames[i]);
    // All twenty names are rewritten at each tick, so after a page change the names switch at once
    // while the values follow row by row.
    for (int i = 0; i < kRows; ++i)
        SetDlgItemText(IDC_RESFLT_NAME_FIRST + i,
                       GetPointLabel(kObjResFlt, static_cast<std::uint8_t>(m_start + i + 1), 0));
    SetDlgItemText(IDC_RESFLT_STATUS, UpdatingText(row, kProgressMark));
    // The first period gives way to the working one only after a successful read; a failed read
    // leaves the timer as it is.
    if (ok) RearmTimer(m_gatewayBox ? kGatewayPeriodMs : kPeriodMs);
    m_busy = 0;
}

void CEntradasAnalogicasAUXD::OnGatewayBox() {
    UpdateData(TRUE);
    // Sets both modes at the click; OnTimer renews only the database mode.
    g_gtw7Standalone = m_gatewayBox;
    g_gtw7DatabaseMode = m_gatewayBox;
}
