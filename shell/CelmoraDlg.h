#pragma once
// CCelmoraDlg: the main window, the program's only top-level window. It holds the
// choice of the link to the device, connects to the controller and identifies it,
// polls it from the main timer, paints its state and opens the features.
//
// The class is spread over the files of its parts:
//   CelmoraDlg.cpp    construction, start-up, language, About, Exit
//   CommSettings.cpp  connection fields, ApplyCommSettings and the port search, their handlers
//   Connect.cpp       connect-and-identify, enabling the feature buttons, clock and firmware buttons
//   FeatureButtons.cpp the feature buttons' handler families, qJ and the revision notes
//   MainTimer.cpp     the main timer, the status line, the trend log and the log reset
//   MainPaint.cpp     the status area and the menu buttons
//   MainProject.cpp   the project check, the recent-project list and the project change

#include <string>
#include <vector>

#include "platform/ui/Framework.h"

struct FeatureRow;

class CCelmoraDlg : public CDialog {
public:
    static constexpr UINT_PTR kMainTimer = 1; // the main window's only timer

    explicit CCelmoraDlg(CWnd* parent = nullptr);

    // --- set by the application object before DoModal ---
    std::string m_commandLine;       // the text after the program's name
    int m_argCount = 1;              // arguments, the program's name included
    std::vector<std::string> m_args; // the arguments themselves, for the batch mode
    bool m_startOnEmulator = false;  // the launcher asks for the emulator link once the window runs

    BOOL OnInitDialog() override;

    // --- routines the rest of the program runs on the main window ---
    void OnTq8OnLineAbout();
    void ApplyCommSettings();
    void EnableConnectionControls();
    void EnableFeatureButtons(BOOL enable);
    void ApplyLanguageTexts();
    void UpdateStatusLine();
    void TrendLogStep();
    void CheckProjectFile();
    void OnChangeProject();

    // --- fields bound to the controls ---
    int m_commAddress = 1;         // 1033
    int m_commPort = 1;            // radios 1013..1021, 1029: COM1..COM10
    int m_kWinXp = 10000;          // 1164, 1000..100000
    int m_winXp = 0;               // 1163
    int m_usb = 0;                 // 1439
    int m_autoSearch = 0;          // 1505 "Autosearch COMM"
    int m_commLock = 0;            // 1506 "Lock COMM #"
    std::string m_projectText;     // 1646
    int m_useIpCheck = 0;          // 1767 "Use IP"
    std::string m_ipText;          // 1768, at most 99 characters
    int m_autoProgChange = 1;      // 1824 "Auto detect"
    int m_noAutoUpdate = 0;        // 2135 "No auto update"
    int m_language = 0;            // 2195
    int m_gtw7PortChoice = 0;      // radios 2642 SPI_TQ, 2643 GTW7/COM1, 2644 GTW7/COM2
    int m_gtw7StandaloneCheck = 0; // 2501 "GTW7"
    int m_emulatorCheck = 0;       // 1769 "Emulator"

    // --- live state ---
    UINT_PTR m_timerId = 0;        // what setting the main timer returned
    int m_portQuestionOpen = 0;    // a gateway-port handler asks its question: no connecting meanwhile
    int m_emulatorConnects = 0;    // identifications the timer made in emulator mode
    int m_firstConnectPending = 0; // the first connection is due
    int m_editingConnection = 0;   // the address or IP field has the focus
    int m_clearTexts = 0;          // the paint clears the name lines once
    bool m_identifyAnswered = false; // the last identification's request was answered
    std::string m_identifyReply;     // ... and the reply of its last try, as it came

    // --- trend log ---
    int m_trendLogOn = 0;
    unsigned m_trendSampleNo = 0;
    int m_trendTick = 0;
    int m_trendIndex = 0;
    int m_trendReads = 0;
    int m_trendSampleDue = 0;
    int m_trendLogReady = 0;
    BYTE m_trendType[16] = {};
    BYTE m_trendPoint[16] = {};
    float m_trendValue[16] = {};

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnTimer(UINT_PTR idEvent) override;
    void OnPaint() override;
    void OnSysCommand(UINT id, LPARAM lParam) override;
    void OnCancel() override; // Exit, Esc and the close box

private:
    // Start-up and language.
    void OnLanguageChange();
    void RegisterHandlers();

    // Connection controls.
    void OnAddressFocus();
    void OnAddressFocusLost();
    void OnIpFieldFocusLost();
    void OnUseIp();
    void OnEmulator();
    void OnGtw7();
    void OnUsb();
    void OnPortButton(UINT id);
    void OnAutoSearch();
    void OnSpiTq();
    void OnGtw7Com1();
    void OnGtw7Com2();
    void OnGtw7Com(int port);
    bool BeginPortChoice();
    void EndPortChoice();
    void OnIpButton();
    bool ConfirmMasterAddress();
    void ShowPortButtons();
    void SearchPorts();
    void SetMainTimer(UINT periodMs, bool reportFailure);

    // Connect and identify.
    bool TryIdentify(int attempt, std::string& reply);
    void ReportIdentifyFailure();
    std::string DecodeIdentity(const std::string& reply, int attempt);
    void OfferProjectChange();
    void TakeRecentPick(int pick);
    bool OfferClockCorrection();
    void SetStatusText(const std::string& text);
    void OnSetClock();
    void OnFirmwareVersion();

    // Main timer.
    void IdentifyTagged(int tag);
    // The network-project window, once per process, when it is switched on.
    void ShowNetworkProjectOnce();
    void ToggleTrendLog();
    void ResetCommLogs();
    void TrendInitialisation();
    void TrendSampling();

    // Painting.
    void PaintStatusArea(CDC& dc);
    void PaintClockAndNames(CDC& dc);
    void PaintMenuButtons();
    void DrawCaption(CDC& dc, const std::string& caption, int pictureWidth);

    // Projects.
    void OnProjectList();

    // Feature buttons.
    void RegisterFeatureHandlers();
    void OnFeatureButton(UINT id);
    void RunMenuFeature(const FeatureRow& row);
    void RunDirectFeature(const FeatureRow& row);
    void RunMinimisedFeature(const FeatureRow& row);
    bool ReadyForMenuFeature(unsigned tests);
    void RestartMainTimer(bool identifyFirst);
    void OnRevisionNotes();

    int m_checkProjectRunning = 0;  // CheckProjectFile's re-entry guard
    bool m_statusLineShown = false; // UpdateStatusLine ran once

protected:
    // The paint's own state, kept from paint to paint.
    int m_blinkPhase = 0;        // the lamp's blink: 1 shows the off phase
    bool m_lastLampGood = false; // the last lamp shown was green or red
    int m_clockPaints = 0;       // paints of the clock line, for the blinking colon
};

// Puts back what the start-up does once per process (the address fix of a stored
// IP link, the second start of the IP link thread). For tests.
void ResetStartupOnceForTest();

// Removes the link's logs and the status log of the previous run from the TQ8
// folder; a file that does not exist is skipped.
void DeleteOldLogs();
