#pragma once
// CHwRevision: reads and writes the controller's hardware revision byte (EEPROM
// byte 97): 0 without the DOWNLOAD button, 1 with it, 2 the Helvane board.

#include "platform/ui/Framework.h"

// While 0, the dialog closes as soon as it has read a known revision; the port
// settings dialog sets it around its own run of the dialog.
inline constexpr int kHwRevisionKeepOpenAtStart = 1;
inline int g_hwRevisionKeepOpen = kHwRevisionKeepOpenAtStart;

class CHwRevision : public CDialog {
public:
    CHwRevision();

    int m_revision = -1;         // radios 1562, 1563, 1565; -1 nothing chosen
    BYTE m_storedRevision = 255; // the controller's byte; 255 before the read and when it fails

    BOOL OnInitDialog() override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;

private:
    void OnRevision(UINT id);
    bool OpenPort();
};

inline constexpr int kEepromHardwareRevision = 97;
