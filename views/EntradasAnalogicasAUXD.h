#pragma once
// CEntradasAnalogicasAUXD: the float registers RES_FLT-1..40 (a page of twenty)
// with their names, one register read per tick.

#include "device/DeviceDialog.h"

// Kept for the whole run, so a reopened viewer goes on where the last one
// stopped; as a fresh program has it: ResetResFltViewer puts it back.
struct ResFltViewerState {
    int resFltRowCounter = 0; // the row the next tick reads (1..20)

    bool operator==(const ResFltViewerState&) const = default;
};
inline ResFltViewerState g_resFltViewer;
inline int& g_resFltRowCounter = g_resFltViewer.resFltRowCounter;

inline void ResetResFltViewer() {
    g_resFltViewer = {};
}

class CEntradasAnalogicasAUXD : public CDeviceDialog {
public:
    CEntradasAnalogicasAUXD();
    ~CEntradasAnalogicasAUXD() override;

    BOOL OnInitDialog() override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnTimer(UINT_PTR idEvent) override;

private:
    void OnFirstPage() { m_start = 0; }
    void OnSecondPage() { m_start = 20; }
    void OnLimitsBox() { UpdateData(TRUE); }
    void OnGatewayBox();

    // fields bound to the controls
    int m_limits = 0; // "Enable limits MIN/MAX": values shown clamped to +-100000
    int m_gatewayBox = 0;
    // live state
    BYTE m_busy = 0;
    int m_start = 0; // 0 or 20
};
