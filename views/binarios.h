#pragma once
// Cbinarios: the binary inputs and outputs 1..40 of the master controller and
// its four slave units, and the lighting groups 1..20, from the two status
// banks, read alternately once a second.

#include "device/DeviceDialog.h"

// Kept for the whole run, so a reopened viewer goes on where the last one
// stopped; as a fresh program has it: ResetBinaryViewer puts it back.
struct BinaryViewerState {
    int binaryBankToggle = 0; // which status bank the next tick reads

    bool operator==(const BinaryViewerState&) const = default;
};
inline BinaryViewerState g_binaryViewer;
inline int& g_binaryBankToggle = g_binaryViewer.binaryBankToggle;

inline void ResetBinaryViewer() {
    g_binaryViewer = {};
}

class Cbinarios : public CDeviceDialog {
public:
    Cbinarios();
    ~Cbinarios() override;

    BOOL OnInitDialog() override;

protected:
    void OnTimer(UINT_PTR idEvent) override;
};
