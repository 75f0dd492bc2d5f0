/*
 * Captures 64 samples of six channels from the meter, scales them and plots one phase. The first
 * timer tick checks the meter and loads m_calibration, which CaptureWaveform turns into channel
 * scales before it fills m_samples two samples at a time. ViewPhase then copies the chosen phase
 * into m_plot, works out its power and draws. OnPaint redraws from m_plot alone, so switching
 * phases or repainting needs no meter traffic. While m_phase is 0 nothing is drawn.
 */
#include "meter/CapturarExcel.h"

#include <algorithm>

#include "link/Frame.h"
#include "meter/DrawingArea.h"
#include "meter/ExportarDatosExcel.h"
#include "meter/KwatrixState.h"
#include "meter/MeterIdentify.h"
#include "meter/MeterMap.h"
#include "meter/Points.h"
#include "meter/SendAndWait.h"
#include "platform/io/Clock.h"
#include "platform/io/Numbers.h"
#include "platform/io/TextFile.h"
#include "platform/ui/Controls.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/MessageLoop.h"
#include "platform/ui/WaitCursor.h"
#include "resources/kwatrix/EnergyTemplates.h"
#include "state/BusAddress.h"

namespace kwatrix {

namespace {

constexpr UINT_PTR kFirstTickTimer = 1;
constexpr int kPlotWidth = 700;
constexpr int kPlotHeight = 500;

} // namespace

CCapturarExcel::CCapturarExcel() : CDialog(IDD_CAPTURAR_EXCEL) {
    ON_BN_CLICKED(IDC_WAVE_CAPTURE, &CCapturarExcel::CaptureWaveform);
    ON_COMMAND_RANGE(IDC_VIEW_PHASE_A, IDC_VIEW_PHASE_A + 2, &CCapturarExcel::OnViewButton);
}

CCapturarExcel::~CCapturarExcel() = default;

void CCapturarExcel::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Check(pDX, IDC_VIEW_A_CHECK, m_viewA);
    DDX_Check(pDX, IDC_VIEW_B_CHECK, m_viewB);
    DDX_Check(pDX, IDC_VIEW_C_CHECK, m_viewC);
    DDX_Text(pDX, IDC_WAVE_FILE, m_fileName);
    DDX_Check(pDX, IDC_WAVE_OPEN_EXCEL, m_openExcel);
    DDX_Text(pDX, IDC_WAVE_EXCEL_PATH, m_excelPath);
    for (int i = 0; i < 3; ++i)
        DDX_Check(pDX, IDC_INV_1 + i, m_inv[static_cast<std::size_t>(i)]);
}

BOOL CCapturarExcel::OnInitDialog() {
    m_firstTick = true;
    m_phase = 0;
    m_calibration = {};
    CDialog::OnInitDialog();
    // The meter is first read from this timer, once the dialog is set up. Without the timer
    // FirstTick does not run, and the calibration stays at its defaults.
    if (!SetTimer(kFirstTickTimer, 250)) AfxMessageBox("Error setting timer. ");
    return TRUE;
}

void CCapturarExcel::OnTimer(UINT_PTR idEvent) {
    // KillTimer does not remove a tick that is already queued, so m_firstTick is what holds
    // FirstTick to one run per opening.
    if (idEvent != kFirstTickTimer || !m_firstTick) return;
    KillTimer(kFirstTickTimer);
    FirstTick();
}

// A failed calibration read keeps its default.
void CCapturarExcel::FirstTick() {
    m_firstTick = false;
    m_excelPath = ReadSpreadsheetPath();
    {
        CWaitCursor wait;
        // Another kind of meter, or none, closes the dialog before any calibration point is read.
        if (!IdentifiesAsPw31()) {
            EndDialog(IDCANCEL);
            return;
        }
        auto read = [](int point, float& into) {
            float value = 0;
            if (ReadPoint(g_busAddress, kPointFloat, point, value) == 0) into = value;
        };
        WaveformCalibration& c = m_calibration;
        for (int k = 0; k < 3; ++k)
            read(kPw31CtRating1 + k, c.ctRating[static_cast<std::size_t>(k)]);
        read(kPw31VoltCalibration1, c.voltCalibration[0]);
        read(kPw31VoltCalibration2, c.voltCalibration[1]);
        read(kPw31VoltCalibration3, c.voltCalibration[2]);
        // These two are integers in the calibration but are read as floats. Seeding them with the
        // current values means a failed read truncates back to the default.
        float code = static_cast<float>(c.ctSecondary), invert = static_cast<float>(c.ctInvert);
        read(kPw31CtSecondary, code);
        read(kPw31CtInversion, invert);
        read(kPw31SpecialFactor, c.specialFactor);
        c.ctSecondary = TruncateToInt(code);
        c.ctInvert = TruncateToInt(invert);
        // Bit k belongs to box k: a ctInvert of 5 ticks the first and the third.
        for (std::size_t k = 0; k < 3; ++k)
            m_inv[k] = (c.ctInvert >> k) & 1;
        m_viewA = m_viewB = m_viewC = 0;
    }
    UpdateData(FALSE);
}

void CCapturarExcel::EnableButtons(BOOL enable) {
    // CaptureWaveform pumps messages between blocks, so a button left enabled could start a second
    // capture or close the dialog in the middle of one.
    for (int id : {int{IDC_VIEW_PHASE_A}, IDC_VIEW_PHASE_A + 1, IDC_VIEW_PHASE_A + 2, int{IDC_WAVE_CAPTURE}, int{IDCANCEL}})
        GetDlgItem(id)->EnableWindow(enable);
}

// A block whose read failed leaves its samples from the last capture.
void CCapturarExcel::CaptureWaveform() {
    SetDlgItemText(IDC_WAVE_STATUS, "Capturing waveform.");
    EnableButtons(FALSE);
    UpdateData(TRUE);
    const ChannelScales scales = ComputeChannelScales(m_calibration);
    commFail = 0;
    std::string reply;
    SendAndWait(ReadBlockFrame(g_busAddress, kTableCapture, 1), reply);
    Sleep(400);
    {
        CWaitCursor wait;
        auto* bar = static_cast<CProgressCtrl*>(GetDlgItem(IDC_WAVE_PROGRESS));
        bar->SetRange32(0, 64);
        bar->SetPos(0);
        // Each block holds two samples of all six channels and n is the index of the first: the
        // last block, n = 62, fills 62 and 63.
        for (int n = 0; n < 64; n += 2) {
            PumpMessage();
            bar->SetPos(n);
            const bool ok = SendAndWait(ReadBlockFrame(g_busAddress, kTableWaveform, n), reply) == 0;
            SetDlgItemText(IDC_WAVE_STATUS, Format("(%d de 64), %s", n, ok ? reply.c_str() : ""));
            const auto pair = ok ? DecodeWaveformBlock(reply, scales) : std::nullopt;
            if (!pair) continue;
            // The block is ordered by sample and then channel, m_samples the other way round, so
            // the indices swap: n = 10 with s = 1 lands at index 11 of each channel.
            for (std::size_t s = 0; s < 2; ++s)
                for (std::size_t channel = 0; channel < 6; ++channel)
                    m_samples[channel][static_cast<std::size_t>(n) + s] = pair->samples[s][channel];
        }
        bar->SetPos(64);
    }
    SetDlgItemText(IDC_WAVE_STATUS, "Data stored'");
    EnableButtons(TRUE);
    ViewPhase(1);
}

void CCapturarExcel::OnViewButton(UINT id) {
    ViewPhase(static_cast<int>(id) - IDC_VIEW_PHASE_A + 1);
}

void CCapturarExcel::ViewPhase(int phase) {
    m_viewA = phase == 1;
    m_viewB = phase == 2;
    m_viewC = phase == 3;
    m_phase = phase;
    UpdateData(FALSE);
    // Phase 2 gives k = 1, so volts come from row 1 and amperes from row 4.
    const std::size_t k = static_cast<std::size_t>(phase - 1);
    for (std::size_t i = 0; i < 64; ++i) {
        m_plot[0][i] = m_samples[k][i];
        m_plot[1][i] = m_samples[k + 3][i];
        // Instantaneous power in thousands: 120 V and 5 A give 0.6.
        m_plot[2][i] = m_plot[0][i] * m_plot[1][i] / 1000.0f;
    }
    DrawPlot();
}

void CCapturarExcel::OnPaint() {
    // Constructing CPaintDC validates the window although nothing is drawn through dc; without it
    // the paint messages would keep coming.
    CPaintDC dc(this);
    DrawPlot();
}

void CCapturarExcel::DrawPlot() {
    if (m_phase == 0) return;
    DrawInto(GetDlgItem(IDC_WAVE_PLOT), kPlotWidth, kPlotHeight, [this](CDC& dc) { DrawPlot(dc); });
}

void CCapturarExcel::DrawPlot(CDC& dc) {
    // Each curve gets a full scale of its own, which the labels below print, so heights compare
    // within a curve and not between curves.
    const PlotScales s = ComputePlotScales(m_plot[0], m_plot[1], m_plot[2]);
    CFont font;
    font.CreateFont(22, 0, 0, 0, 900, TRUE, FALSE, FALSE, ANSI_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                    DEFAULT_QUALITY, FIXED_PITCH | FF_MODERN, "Courier");
    dc.SelectObject(&font);
    dc.SetBkColor(RGB(255, 255, 255));
    auto text = [&](COLORREF color, int x, int y, const std::string& t) {
        dc.SetTextColor(color);
        dc.TextOut(x, y, t);
    };
    constexpr COLORREF kBlack = RGB(0, 0, 0), kRed = RGB(255, 0, 0), kBlue = RGB(0, 0, 255);
    text(kBlack, 12, 12, Format("Line-%d", m_phase));
    text(kBlack, 560, 240, "Zero");
    text(kBlack, 425, 30, Format("+%1.0f KVA", static_cast<double>(s.power)));
    text(kBlack, 425, 450, Format("-%1.0f KVA", static_cast<double>(s.power)));
    text(kRed, 560, 30, Format("+%1.0f V", static_cast<double>(s.volts)));
    text(kRed, 560, 430, Format("-%1.0f V", static_cast<double>(s.volts)));
    text(kBlue, 560, 50, Format("+%1.0f A", static_cast<double>(s.amps)));
    text(kBlue, 560, 450, Format("-%1.0f A", static_cast<double>(s.amps)));
    CPen grid{PS_DASHDOT, 1, RGB(66, 180, 66)};
    dc.SelectObject(&grid);
    // Five lines, 100 pixels apart; the middle one, at 250, is the one labelled Zero.
    for (int y = 50; y <= 450; y += 100) {
        dc.MoveTo(10, y);
        dc.LineTo(550, y);
    }
    CPen red{PS_SOLID, 3, kRed}, blue{PS_SOLID, 3, kBlue}, dotted{PS_DOT, 1, kBlack};
    // Same order as the rows of m_plot, since c indexes both.
    const std::pair<CPen*, float> curves[] = {{&red, s.volts}, {&blue, s.amps}, {&dotted, s.power}};
    for (std::size_t c = 0; c < 3; ++c) {
        dc.SelectObject(curves[c].first);
        // Starts each curve on the zero line, so the first LineTo joins that point to sample 0.
        dc.MoveTo(25, 250);
        for (int i = 0; i < 64; ++i)
            dc.LineTo(CurveX(i), CurveY(m_plot[c][static_cast<std::size_t>(i)], curves[c].second));
    }
}

} // namespace kwatrix
