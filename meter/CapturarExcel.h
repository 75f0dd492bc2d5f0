#pragma once
// CCapturarExcel: the Pw31 captures one cycle of its three voltages and
// currents; the samples are scaled with its calibration and one phase plotted
// with its power.

#include <array>
#include <string>

#include "meter/WaveformScales.h"
#include "platform/ui/Framework.h"

namespace kwatrix {

class CCapturarExcel : public CDialog {
public:
    CCapturarExcel();
    ~CCapturarExcel() override;

    int m_viewA = 1, m_viewB = 1, m_viewC = 1; // 1007, 1009, 1008: the phase shown
    std::string m_fileName = "Graficas_V-A-KW.CSV";
    int m_openExcel = 1;
    std::string m_excelPath = "C:\\Program files\\Microsoft Office\\Office\\excel.exe";
    std::array<int, 3> m_inv{}; // 1227..1229: the meter's CT-invert bits, shown only

    // Volts of phases 1..3, then amperes of phases 1..3.
    std::array<std::array<float, 64>, 6> m_samples{};
    int m_phase = 0; // shown: 0 none, 1..3
    WaveformCalibration m_calibration;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnTimer(UINT_PTR idEvent) override;
    void OnPaint() override;

private:
    void FirstTick();
    void CaptureWaveform();
    void OnViewButton(UINT id);
    void ViewPhase(int phase);
    void EnableButtons(BOOL enable);
    void DrawPlot();
    void DrawPlot(CDC& dc);

    bool m_firstTick = true;
    std::array<std::array<float, 64>, 3> m_plot{}; // volts, amperes, power of the phase shown
};

} // namespace kwatrix
