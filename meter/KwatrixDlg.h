#pragma once
// CKwatrixDlg: Kwatrix's main dialog. The user chooses the serial port or the IP
// bridge and the meter's bus address, and opens every feature from here.

#include <string>

#include "meter/CommSettings.h"
#include "platform/ui/Framework.h"

namespace kwatrix {

// The bridge address the IP field starts with.
inline constexpr const char* kDefaultBridgeAddress = "192.168.1.100";

class CKwatrixDlg : public CDialog {
public:
    CKwatrixDlg();

    // fields bound to controls ("pw31comm.ini" holds the first four)
    CommSettings m_settings;
    int& m_busAddress = m_settings.busAddress;            // edit 1033, 1..255
    int& m_comPort = m_settings.comPort;                  // radio buttons 1013..1021
    int& m_legacyWindows = m_settings.legacyWindows;      // check box 1163, stored only
    UINT& m_legacyWindowsValue = m_settings.legacyWindowsValue; // edit 1164, 100..100000, stored only
    int m_useIp = 0;                                      // check box 1767
    std::string m_ipAddress;                              // edit 1768, at most 250 characters

    // Sets g_portName and g_busAddress from the fields and writes "pw31comm.ini".
    void ApplyCommSettings();

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnSysCommand(UINT id, LPARAM lParam) override;
    void OnPaint() override;

private:
    void OnViewConsumption();
    void OnViewInstantValues();
    void OnEnergyCost();
    void OnAdvancedSetup();
    void OnWaveformCapture();
    void OnExportExcel();
    void OnPw31Setup();
    void OnIpCommTest();
    void OnUseIp();
    LRESULT OnIpLinkNotice(WPARAM, LPARAM);

    void ProbePorts();
    // The steps before a feature dialog.
    bool AddressFitsBridge();
    void Apply(); // the settings applied and saved, the fail latch cleared
    bool PresenceAnswered();
    void CommissioningNotice();
    void StartIpCommTest();
    void TakeBackBusAddress();
};

} // namespace kwatrix
