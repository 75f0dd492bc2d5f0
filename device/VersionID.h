#pragma once
// CVersionID: the firmware-version gate. A feature that needs a minimum firmware
// stores it in m_requiredVersion and runs the gate; the gate identifies the
// controller afresh, stores g_firmwareVersion, and either closes at once (pass) or
// shows why it refuses. The caller opens the feature only while m_versionOk holds.

#include "platform/ui/Framework.h"

class CVersionID : public CDialogEx {
public:
    explicit CVersionID(CWnd* parent = nullptr);

    bool m_versionOk = true;     // cleared when the gate refuses
    float m_requiredVersion = 0; // set by the caller

    BOOL OnInitDialog() override;

private:
    void VerifyFirmwareVersion();
};
