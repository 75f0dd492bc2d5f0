/*
 * Polls the meter on a window timer and shows the results as text and gauges. OnInitDialog opens
 * the port and starts the timer; each tick runs Poll, which reads the blocks one after another
 * into m_readings, updates the texts, rearms the timer and draws. Because m_readings outlives a
 * poll, painting needs no meter traffic and a failed read leaves the last good figures on screen.
 * The port stays open between polls until the destructor closes it.
 */
#include "meter/ValoresInstantaneos.h"

#include <algorithm>
#include <string>

#include "meter/DrawingArea.h"
#include "meter/KwatrixState.h"
#include "meter/MeterMap.h"
#include "meter/MeterPort.h"
#include "meter/MeterTransport.h"
#include "meter/Points.h"
#include "meter/SendAndWait.h"
#include "platform/io/Numbers.h"
#include "platform/io/TextFile.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/PaintDC.h"
#include "resources/kwatrix/InstantValuesTemplates.h"

namespace kwatrix {

namespace {

constexpr UINT_PTR kPollTimer = 1;
constexpr int kInstantSubBlocks = 4; // phases L1..L3 and the totals
// An index, not a count: the summary is the sub-block after the four numbered 0 to 3.
constexpr int kSummarySubBlock = 4;

} // namespace

CValoresInstantaneos::CValoresInstantaneos() : CDialog(IDD_VALORES_INSTANTANEOS) {}

CValoresInstantaneos::~CValoresInstantaneos() {
    OpenCommPort(g_portName, 0);
}

BOOL CValoresInstantaneos::OnInitDialog() {
    CDialog::OnInitDialog();
    OpenCommPort(g_portName, 1);
    // Zeros are shown until the first tick, since nothing is read from the meter here.
    m_readings = {};
    ShowValues();
    m_firstPoll = true;
    // The first tick has its own delay; Poll then switches the same timer to the regular period.
    if (!SetTimer(kPollTimer, MeterTransportNow().instantFirstPollMs)) AfxMessageBox("Error setting timer. ");
    return TRUE;
}

void CValoresInstantaneos::OnTimer(UINT_PTR idEvent) {
    if (idEvent == kPollTimer) Poll();
}

void CValoresInstantaneos::OnPaint() {
    // The device context looks unused but is needed: constructing it validates the window's update
    // region, without which Windows would keep sending paint messages. The drawing itself goes to
    // the gauge control.
    CPaintDC dc(this);
    DrawReadings();
}

// Six transactions, and the transformer block before the first.
void CValoresInstantaneos::Poll() {
    // Without this guard a tick handled while a read is waiting would start a second poll in the
    // middle of the first one's transactions.
    if (m_polling) return;
    m_polling = true;
    if (m_firstPoll) {
        ReadTransformers();
        // Cleared whether or not the read succeeded, so the ratings are asked for once per dialog.
        m_firstPoll = false;
    }
    commFail = 0; // every poll tries the meter again
    for (int sub = 0; sub < kInstantSubBlocks; ++sub) {
        ReadInstantBlock(sub);
        SetDlgItemText(IDC_POLL_STATUS, Format("Reading Pw31 [%d]", sub + 1));
    }
    ReadPowerFactor();
    SetDlgItemText(IDC_POLL_STATUS, "Reading Pw31...");
    // Shown before ShowTariff, which makes one more transaction, so the new figures don't wait for
    // that reply.
    ShowValues();
    ShowTariff();
    // Setting a timer with an id already in use replaces it and restarts its period, so the next
    // tick is counted from here and not from the start of the poll.
    RearmTimer(MeterTransportNow().instantPollMs);
    m_polling = false;
    DrawReadings();
}

// The Pw31 keeps its ratings as floats; a failed read leaves them at 0, and the
// amperes gauges then end at 50 A.
void CValoresInstantaneos::ReadTransformers() {
    std::string reply;
    if (SendAndWait(">dd1E1600cc\r", reply) != 0) return;
    const auto transformers = DecodePw31Transformers(reply);
    if (!transformers) return;
    // The fraction is cut off, not rounded: 99.9 becomes 99.
    for (std::size_t phase = 0; phase < 3; ++phase)
        m_readings.ctRatings[phase] = TruncateToInt(transformers->ratio[phase]);
}

// A failed read leaves the sub-block's values as the last good poll gave them.
void CValoresInstantaneos::ReadInstantBlock(int sub) {
    std::string reply;
    if (SendAndWait(ReadBlockFrame(g_busAddress, kTableInstant, sub), reply) != 0) return;
    const auto values = DecodeInstantBlock(reply);
    if (!values) return;
    // Sub-blocks 0 to 2 are the phases. From sub-block 3 only the total kW and kVA are taken.
    if (sub < 3) {
        const auto phase = static_cast<std::size_t>(sub);
        m_readings.voltsLn[phase] = (*values)[kVoltsLn];
        m_readings.voltsLl[phase] = (*values)[kVoltsLl];
        m_readings.amps[phase] = (*values)[kAmps];
        m_readings.kw[phase] = (*values)[kKw];
        m_readings.kva[phase] = (*values)[kKva];
    } else {
        m_readings.kwTotal = (*values)[kKw];
        m_readings.kvaTotal = (*values)[kKva];
    }
}

void CValoresInstantaneos::ReadPowerFactor() {
    std::string reply;
    if (SendAndWait(ReadBlockFrame(g_busAddress, kTableInstant, kSummarySubBlock), reply) != 0) return;
    if (const auto summary = DecodeInstantSummary(reply)) m_readings.powerFactor = summary->powerFactor;
}

void CValoresInstantaneos::ShowValues() {
    const auto show = [this](int id, const char* format, float value) {
        SetDlgItemText(id, Format(format, static_cast<double>(value)));
    };
    // The three controls of each quantity need consecutive ids, as the phase number is added to
    // the first one's id.
    for (int phase = 0; phase < 3; ++phase) {
        const auto p = static_cast<std::size_t>(phase);
        show(IDC_VOLTS_LN_A + phase, "%2.1f", m_readings.voltsLn[p]);
        show(IDC_VOLTS_LL_AB + phase, "%2.1f", m_readings.voltsLl[p]);
        show(IDC_AMPS_A + phase, "%2.1f", m_readings.amps[p]);
        show(IDC_KW_A + phase, "%2.3f", m_readings.kw[p]);
        show(IDC_KVA_A + phase, "%2.3f", m_readings.kva[p]);
    }
    show(IDC_KW_TOTAL, "%2.3f", m_readings.kwTotal);
    show(IDC_KVA_TOTAL, "%2.3f", m_readings.kvaTotal);
    show(IDC_POWER_FACTOR, "%2.2f", m_readings.powerFactor);
}

// A failed read leaves the text as it was.
void CValoresInstantaneos::ShowTariff() {
    float tariff = 0;
    // ReadPoint returns 0 on success; tariff is used only then.
    if (ReadPoint(g_busAddress, kPointFloat, kPw31Tariff, tariff) == 0)
        SetDlgItemText(IDC_TARIFF_TEXT, TariffText(tariff));
}

void CValoresInstantaneos::RearmTimer(UINT periodMs) {
    if (!SetTimer(kPollTimer, periodMs)) AfxMessageBox("Error setting timer. ");
}

// Called after a poll and from OnPaint; both draw whatever m_readings holds at that moment.
void CValoresInstantaneos::DrawReadings() {
    DrawInto(GetDlgItem(IDC_GAUGES), kGaugesWidth, kGaugesHeight, [this](CDC& dc) { DrawGauges(dc, m_readings); });
}

} // namespace kwatrix
