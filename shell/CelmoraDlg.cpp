// The main window: construction, start-up, the language, About and Exit.

#include "shell/CelmoraDlg.h"

#include "link/IpLink.h"
#include "link/LinkLog.h"
#include "link/LinkState.h"
#include "link/Tables.h"
#include "platform/io/Clock.h"
#include "platform/io/Console.h"
#include "platform/io/Paths.h"
#include "platform/io/ProcessExit.h"
#include "platform/io/TextFile.h"
#include "resources/celmora/ShellTemplates.h"
#include "shell/AboutDlg.h"
#include "shell/BatchMode.h"
#include "shell/CommSettingsFile.h"
#include "shell/MainWindow.h"
#include "shell/RecentProjects.h"
#include "shell/ShellTexts.h"
#include "shell/UpdateCheck.h"
#include "state/NetworkProject.h"
#include "state/Project.h"
#include "state/RunMode.h"
#include "state/Settings.h"
#include "state/Version.h"
#include "wizards/DorvQJ.h"

namespace {

// Steps of the start-up that happen once per process, however often the window starts.
struct StartupOnce {
    bool addressChecked = false; // the address fix of a stored IP link
    bool threadStarted = false;  // the second start of the IP link thread
    bool networkProjectShown = false; // the network-project window at start-up
};
StartupOnce g_startupOnce;

void ConsoleBanner() {
    const std::string stars(39, '*');
    ConsoleWrite("\n" + stars + "\nCelmora\n" +
                 Format("version %d.%02d.%s dated %s\n", g_programVersion.major, g_programVersion.minor,
                        g_programVersion.subRevision, g_programVersion.date) +
                 stars + "\n");
}

} // namespace

void ResetStartupOnceForTest() {
    g_startupOnce = StartupOnce{};
}

void CCelmoraDlg::ShowNetworkProjectOnce() {
    if (!g_networkProjectEnabled || g_commandLineMode || g_startupOnce.networkProjectShown) return;
    g_startupOnce.networkProjectShown = true;
    CDorvQJ network;
    ShowWindow(SW_MINIMIZE);
    network.DoModal();
    ShowWindow(SW_RESTORE);
}

void DeleteOldLogs() {
    for (const char* log : {kCommErrLog, kCommOkLog, kIpDebugLog, kIpBridgeLog,
                            "c:\\helvane\\TQ8\\status_log.txt", kEmulatorLog, kCommSeqLog})
        RemoveFile(LinkLogPath(log));
}

CCelmoraDlg::CCelmoraDlg(CWnd* parent) : CDialog(IDD_CELMORA_DIALOG, parent) {
    RegisterHandlers();
}

void CCelmoraDlg::RegisterHandlers() {
    ON_BN_CLICKED(IDC_CONNECT, &CCelmoraDlg::OnTq8OnLineAbout);
    ON_CBN_SELCHANGE(IDC_LANGUAGE, &CCelmoraDlg::OnLanguageChange);
    // Connection fields and boxes.
    ON_EN_SETFOCUS(IDC_COMM_ADDRESS, &CCelmoraDlg::OnAddressFocus);
    ON_EN_SETFOCUS(IDC_IP_TEXT, &CCelmoraDlg::OnAddressFocus);
    ON_EN_KILLFOCUS(IDC_COMM_ADDRESS, &CCelmoraDlg::OnAddressFocusLost);
    ON_EN_KILLFOCUS(IDC_IP_TEXT, &CCelmoraDlg::OnIpFieldFocusLost);
    ON_BN_CLICKED(IDC_USE_IP, &CCelmoraDlg::OnUseIp);
    ON_BN_CLICKED(IDC_EMULATOR, &CCelmoraDlg::OnEmulator);
    ON_BN_CLICKED(IDC_GTW7, &CCelmoraDlg::OnGtw7);
    ON_BN_CLICKED(IDC_USB, &CCelmoraDlg::OnUsb);
    ON_COMMAND_RANGE(IDC_COM1, IDC_COM9, &CCelmoraDlg::OnPortButton);
    ON_COMMAND_RANGE(IDC_COM10, IDC_COM10, &CCelmoraDlg::OnPortButton);
    ON_BN_CLICKED(IDC_AUTOSEARCH, &CCelmoraDlg::OnAutoSearch);
    ON_BN_CLICKED(IDC_SPI_TQ, &CCelmoraDlg::OnSpiTq);
    ON_BN_CLICKED(IDC_GTW7_COM1, &CCelmoraDlg::OnGtw7Com1);
    ON_BN_CLICKED(IDC_GTW7_COM2, &CCelmoraDlg::OnGtw7Com2);
    ON_BN_CLICKED(IDC_IP_BUTTON, &CCelmoraDlg::OnIpButton);
    // The controller's clock and firmware.
    ON_BN_CLICKED(IDC_SET_CLOCK, &CCelmoraDlg::OnSetClock);
    ON_BN_CLICKED(IDC_FIRMWARE_VERSION, &CCelmoraDlg::OnFirmwareVersion);
    // Logs.
    ON_BN_CLICKED(IDC_LOG_TRENDS, &CCelmoraDlg::ToggleTrendLog);
    ON_BN_CLICKED(IDC_COMLOG_RESET, &CCelmoraDlg::ResetCommLogs);
    // Projects.
    ON_BN_CLICKED(IDC_PROJECT_LIST, &CCelmoraDlg::OnProjectList);
    ON_BN_CLICKED(IDC_CHANGE_PROJECT, &CCelmoraDlg::OnChangeProject);
    // The features.
    RegisterFeatureHandlers();
}

void CCelmoraDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_COMM_ADDRESS, m_commAddress);
    DDX_Radio(pDX, IDC_COM1, m_commPort);
    DDX_Text(pDX, IDC_K_WINXP, m_kWinXp);
    DDV_MinMaxInt(pDX, m_kWinXp, 1000, 100000);
    DDX_Check(pDX, IDC_WINXP, m_winXp);
    DDX_Check(pDX, IDC_USB, m_usb);
    DDX_Check(pDX, IDC_AUTOSEARCH, m_autoSearch);
    DDX_Check(pDX, IDC_COMM_LOCK, m_commLock);
    DDX_Text(pDX, IDC_PROJECT_TEXT, m_projectText);
    DDX_Check(pDX, IDC_USE_IP, m_useIpCheck);
    DDX_Text(pDX, IDC_IP_TEXT, m_ipText);
    DDV_MaxChars(pDX, m_ipText, 99);
    DDX_Check(pDX, IDC_AUTO_DETECT, m_autoProgChange);
    DDX_Check(pDX, IDC_NO_AUTO_UPDATE, m_noAutoUpdate);
    DDX_CBIndex(pDX, IDC_LANGUAGE, m_language);
    DDX_Radio(pDX, IDC_SPI_TQ, m_gtw7PortChoice);
    DDX_Check(pDX, IDC_GTW7, m_gtw7StandaloneCheck);
    DDX_Check(pDX, IDC_EMULATOR, m_emulatorCheck);
}

BOOL CCelmoraDlg::OnInitDialog() {
    // 1. The framework's initialisation; the language list first, so that it takes its index.
    if (auto* languages = static_cast<CComboBox*>(GetDlgItem(IDC_LANGUAGE)))
        for (const char* name : kLanguageNames)
            languages->AddString(name);
    CDialog::OnInitDialog();

    // 2., 3. No feature until a controller answers; the counters of this run.
    EnableFeatureButtons(FALSE);
    m_emulatorConnects = 0;
    g_mainWindow = GetSafeHwnd();
    g_commStats = CommStats{};

    // 4., 5. The console is the process's standard output.
    ConsoleWrite("\nOnInitDialog()");
    DeleteOldLogs();

    // 6. Captions in the initial language; the connect routine sets the stored one.
    SetDlgItemText(IDC_CONNECT, "COMM START");
    ApplyLanguageTexts();
    SetDlgItemText(IDC_CONNECT, "==>   COMM START");
    SetDlgItemText(IDC_STATS, "Stats.");

    // 7., 8. The first ApplyCommSettings probes every port.
    g_portSearchPending.fill(1);
    m_checkProjectRunning = 0;
    m_portQuestionOpen = 0;
    g_mainPollingEnabled = 1;
    m_editingConnection = 0;
    m_clearTexts = 1;
    m_trendLogOn = 0;
    m_trendSampleNo = 0;
    m_trendTick = 0;
    m_trendSampleDue = 0;
    m_trendLogReady = 0;
    m_trendIndex = 0;
    for (int i = 0; i < 16; ++i) {
        m_trendType[i] = 0;
        m_trendPoint[i] = 0;
        m_trendValue[i] = 0.0f;
    }

    // 9., 10. The dialog model has no system menu: About is the system command
    // IDM_ABOUTBOX (OnSysCommand). The icon is the program's, IDR_MAINFRAME.

    // 11., 12. The project.
    m_projectText = "   <--- SELECCIONAR PROYECTO";
    if (m_argCount >= 2) {
        g_ProyectoTq8 = "C:\\Helvane\\TQ8\\";
    } else {
        g_ProyectoTq8 = "C:\\Helvane\\Projects\\Example\\";
        CheckProjectFile();
    }

    // 13., 14.
    CreateFolder(MapWindowsPath("c:\\Helvane"));
    CreateFolder(MapWindowsPath("c:\\Helvane\\TQ8"));
    g_recentProjects = RecentProjects{};

    // 15. The settings file, and the IP question.
    CommSettings settings{m_commPort,   m_commAddress, m_winXp,          m_kWinXp,   m_usb,
                          m_useIpCheck, m_ipText,      m_autoProgChange, m_language, m_commLock};
    if (const auto text = ReadCommSettingsFile()) {
        float zoom = g_zoomFactor;
        const int storedUseIp = ParseCommSettings(*text, settings, zoom);
        g_zoomFactor = zoom;
        g_language = settings.language;
        if (storedUseIp != 0 && m_argCount < 2) {
            if (AfxMessageBox(Tr6(kUseIpQuestion), MB_YESNO) == IDYES) {
                settings.useIpCheck = 1;
                BeginWaitCursor();
                if (!g_emulatorMode) g_gtw7Standalone = 1; // with the emulator there is no gateway
                Sleep(500);
                EndWaitCursor();
            }
        }
    } else {
        CreateDefaultCommSettingsFile();
        settings = DefaultCommSettings();
        g_zoomFactor = 1.0f;
    }
    m_commPort = settings.commPort;
    m_commAddress = settings.commAddress;
    m_winXp = settings.winXp;
    m_kWinXp = settings.kWinXp;
    m_usb = settings.usb;
    m_useIpCheck = settings.useIpCheck;
    m_ipText = settings.ipText;
    m_autoProgChange = settings.autoProgChange;
    m_language = settings.language;
    m_commLock = settings.commLock;

    // 16., 17.
    UpdateData(FALSE);
    if (!g_startupOnce.addressChecked) {
        g_startupOnce.addressChecked = true;
        if (m_commAddress != 255 && m_useIpCheck == 1) {
            m_commAddress = 255;
            UpdateData(FALSE);
        }
    }

    // 18., 19.
    ApplyCommSettings();
    EnableConnectionControls();
    if (g_useIp) {
        PostIpRequest(kCommandFAddress255);
        ConsoleWrite("\nAfxBeginThread(1)");
        StartIpLinkThread();
        Sleep(500);
    }

    // 20., 21. The main timer's first tick makes the first connection.
    UpdateData(FALSE);
    m_firstConnectPending = 1;
    m_timerId = SetTimer(kMainTimer, 2000);
    if (m_timerId == 0) AfxMessageBox(Tr6(kTimerFailureText));

    // 22. - 24.
    ConsoleWrite("\nAfxBeginThread(2)");
    StartUpdateCheckThread();
    ConsoleBanner();
    g_statusFilesPath = "c:\\helvane\\TQ8";
    g_quietMode = 0;

    // 25. A start with arguments ends in the batch mode.
    if (m_argCount >= 2 && !g_commandLineMode) RunBatchMode(*this);

    // 26. Interactive work begins. The thread runs from its first start; on serial
    // links this start makes it ready for later IP use.
    if (!g_startupOnce.threadStarted) {
        g_startupOnce.threadStarted = true;
        StartIpLinkThread();
        Sleep(500);
    }
    if (m_startOnEmulator) {
        // As if the person ticked "Emulator" once the window runs.
        CheckDlgButton(IDC_EMULATOR, BST_CHECKED);
        PostMessage(WM_COMMAND, MAKEWPARAM(IDC_EMULATOR, BN_CLICKED), 0);
    }
    return TRUE;
}

void CCelmoraDlg::ApplyLanguageTexts() {
    UpdateStatusLine();
    Sleep(10);
    SetDlgItemText(IDC_QJ, "qJ");
    for (const MainCaption& caption : kMainCaptions)
        SetDlgItemText(caption.id, Tr6(caption.texts));
}

void CCelmoraDlg::OnLanguageChange() {
    if (!UpdateData(TRUE)) return;
    g_language = m_language;
    SetDlgItemText(IDC_LANGUAGE_NAME, LanguageName(m_language));
    ApplyLanguageTexts();
}

void CCelmoraDlg::OnSysCommand(UINT id, LPARAM lParam) {
    if ((id & 0xFFF0) == IDM_ABOUTBOX) {
        CAboutDlg about;
        about.DoModal();
        return;
    }
    CDialog::OnSysCommand(id, lParam);
}

void CCelmoraDlg::OnCancel() {
    if (g_emulatorMode) {
        m_useIpCheck = 0;
        UpdateData(FALSE);
    }
    ApplyCommSettings();
    EndProcess(0);
}
