#pragma once
// CqaWizard: "qJ App Wizard Q&A", the general questions every application of the
// HVAC application wizard needs: the controller's role and protocols, the slave
// address, how the application is started, the working schedule and the trends.
// It talks to no device and writes no file. One object, g_qaWizard, lives as long
// as the process, so the answers of one run are the starting values of the next.
//
//   if (g_qaWizard.DoModal() != IDCANCEL)
//       UseRole(g_qaWizard.m_role);   // the answers are plain members

#include "platform/ui/Framework.h"

// The answers, with the values a fresh program starts from.
struct QaWizardAnswers {
    // --- role and communication ---
    int m_role = 0;           // 0 standalone, 1 networked slave, 2 networked master, 3 slave and master
    int m_addEthernet = 0;    // Ethernet network controller wanted
    int m_addSms = 0;         // SMS text message generator wanted
    int m_slaveProtocol = 0;  // 0 Opto-22, 1 N2-Open, 2 Modbus, 3 BACnet MS/TP
    int m_masterProtocol = 0; // 0 Opto-22, 1 N2-Open, 2 Modbus, 3 BACnet (never enabled)
    // --- run modes ---
    int m_runAlways = 1;
    int m_runBySchedule = 0;
    int m_runByExternalEnable = 0; // while binary input 1 is on
    int m_runByRemoteCommand = 0;  // while the remote command register is on
    // --- working schedule ---
    int m_startMinute = 30;
    int m_startHour = 8;
    int m_stopHour = 18;
    int m_stopMinute = 30;
    int m_runOnSunday = 0;
    int m_runOnMonday = 1;
    int m_runOnTuesday = 1;
    int m_runOnWednesday = 1;
    int m_runOnThursday = 1;
    int m_runOnFriday = 1;
    int m_runOnSaturday = 0;
    int m_runOnHoliday = 0;
    // --- slave address, core and remote-point examples ---
    int m_slaveAddress = 1;
    int m_useDualCore = 0;
    int m_addWiredRemoteExamples = 0;
    int m_addWirelessRemoteExamples = 0; // only with the wired ones, for an Opto-22 or N2-Open master
    // --- trends ---
    int m_createTrends = 1;
    int m_trendMinutes = 0;       // 1 after each opening; the HVAC wizard computes it from the index
    int m_trendIntervalIndex = 3; // "1 min." .. "60 min.", index 0..6

    bool operator==(const QaWizardAnswers&) const = default;
};

// A slave address clamped into the protocol's range: Opto-22 and N2-Open
// 1..253, Modbus 1..247, BACnet MS/TP 5..127.
int ClampSlaveAddress(int protocol, int address);

class CqaWizard : public CDialogEx, public QaWizardAnswers {
public:
    explicit CqaWizard(CWnd* parent = nullptr);

    BOOL OnInitDialog() override;
    // Next: closes with OK only when the answers pass the checks.
    void OnOK() override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    void SetCaptions();
    void OnRole();
    void OnSlaveProtocol();
    void OnRunAlways();
    void OnSchedule();
    void OnTrends();
    // The first refusal's message, or nullptr when Next may close.
    const std::string* NextRefusal() const;
};

// The one wizard of the process (item 7 of shell/ProcessObjects.cpp's order).
inline CqaWizard g_qaWizard;

// Back to the answers a fresh program starts from.
inline void ResetQaWizardAnswers() {
    static_cast<QaWizardAnswers&>(g_qaWizard) = {};
}
