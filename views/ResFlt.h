#pragma once
// CResFlt: the bit registers RES_BIT-1..255 in eight groups of eight per page,
// with the fixed legend of the system bits.

#include "device/DeviceDialog.h"

// Kept for the whole run; as a fresh program has it: ResetResBitViewer puts it back.
struct ResBitViewerState {
    int resBitBeat = 0; // advances every tick of the viewer, for the beat mark

    bool operator==(const ResBitViewerState&) const = default;
};
inline ResBitViewerState g_resBitViewer;
inline int& g_resBitBeat = g_resBitViewer.resBitBeat;

inline void ResetResBitViewer() {
    g_resBitViewer = {};
}

class CResFlt : public CDeviceDialog {
public:
    CResFlt();

    BOOL OnInitDialog() override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnTimer(UINT_PTR idEvent) override;
    void OnCancel() override { CloseDeviceDialog(*this); }

private:
    void OnPage(UINT id);
    void OnGatewayBox();

    // fields bound to the controls
    int m_gatewayBox = 0;
    // live state
    int m_start = 0; // offset of the page's first RES_BIT: 0, 64, 128, 192
};
