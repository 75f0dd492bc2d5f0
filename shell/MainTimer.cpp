// The main timer: the first connection, the periodic identification, the IP link
// watchdog, the repaint and the status line; the trend log it clocks, and the
// reset of the communication logs.

#include "device/FactoryTest.h"
#include "link/IpLink.h"
#include "link/LinkLog.h"
#include "link/LinkState.h"
#include "link/Points.h"
#include "link/SendAndWait.h"
#include "link/Tables.h"
#include "platform/io/Clock.h"
#include "platform/io/Console.h"
#include "platform/io/TextFile.h"
#include "resources/celmora/ShellTemplates.h"
#include "shell/CelmoraDlg.h"
#include "shell/MainWindow.h"
#include "shell/ShellTexts.h"
#include "state/Identity.h"
#include "state/Project.h"
#include "state/RunMode.h"
#include "state/Settings.h"
#include "state/Version.h"

namespace {

// Counted in polling ticks, not seconds: 60 ticks of 1000 ms make one minute, but the 3000 ms
// ticks of an IP link stretch the same count to about three.
constexpr int kTrendTicks = 60;
constexpr int kTrendReadsPerStep = 8;
constexpr int kTrends = 16;
constexpr const char* kGraphLog = "GraphLog.CSV";

// The status line's text, from what it shows.
std::string StatusLineText(const std::string& linkText, const std::string& logText) {
    if (g_factoryTestMode == 1) return "*** FACTORY TEST MODE IS ACTIVE ***";
    // A blank sub-revision is joined with a space, so that the version does not end in a stray
    // point.
    const char separator = g_programVersion.subRevision[0] == ' ' ? ' ' : '.';
    const CommStats& s = g_commStats;
    return Format(
        "TQ v%d.%02d%c%s @ %s         [==>  %s  <==]        Threads:[%d] Comm stat.:[%d,%d,%d,%d,%d] %s",
        g_programVersion.major, g_programVersion.minor, separator, g_programVersion.subRevision,
        g_programVersion.date, linkText.c_str(), g_ipThreadCount.load(), s.transactions, s.accepted,
        s.noReply, s.rejected, s.n00Recoveries, logText.c_str());
}

} // namespace

void CCelmoraDlg::OnTimer(UINT_PTR /*idEvent*/) {
    const UINT rearm = g_useIp ? 3000 : 1000;
    PumpMessage();
    Sleep(10);
    if (g_reentryLock) { // a transaction runs: this tick came from inside its wait
        // Only the timer is rearmed. None of the counters below move on such a tick, so a long
        // transaction stretches every countdown instead of using it up.
        SetMainTimer(rearm, false);
        return;
    }
    // The emulator is identified on at least two ticks, even when the first already recognised a
    // controller. This stands ahead of the polling check below because IdentifyTagged itself
    // refuses while polling is off.
    if (g_emulatorMode && (!g_controllerRecognized || m_emulatorConnects < 2)) {
        ++m_emulatorConnects;
        IdentifyTagged(1);
    }
    ShowNetworkProjectOnce();
    UpdateStatusLine();
    if (g_identifyCount >= 2 && !g_controllerRecognized) {
        Sleep(50);
        IdentifyTagged(5);
        Sleep(50);
    }

    // The trend log's sampling clock: once a minute on serial links.
    if (g_mainPollingEnabled == 1 && m_trendLogOn == 1) {
        // The tick only marks a sample as due and numbers it. The reads over the link are left to
        // TrendLogStep, which spreads them over several calls.
        if (++m_trendTick >= kTrendTicks) {
            BeginWaitCursor();
            ++m_trendSampleNo;
            m_trendTick = 0;
            m_trendSampleDue = 1;
            EndWaitCursor();
        }
        if (m_trendLogReady == 1)
            SetDlgItemText(IDC_LOG_TRENDS,
                           Format("Log rd. [%d] sec %d", m_trendIndex + 1, kTrendTicks - m_trendTick));
    } else {
        // This branch also runs while polling is off, so after a pause the count restarts at 55
        // and does not resume where it stopped.
        m_trendTick = kTrendTicks - 5; // the first sample falls five ticks after logging starts
    }

    // With polling off or the connection being edited, the tick ends here: no connection, watchdog
    // or re-check may use the link. The timer is still rearmed, otherwise the ticks would not
    // resume afterwards.
    if (g_mainPollingEnabled == 0 || m_editingConnection == 1) {
        if (g_mainPollingEnabled == 1) {
            OnPaint();
            PumpMessage();
            Sleep(10);
        }
        SetMainTimer(g_useIp ? 3000 : 1000, false);
        return;
    }

    // The first connection: at once on serial links, after the countdown on IP.
    if (m_firstConnectPending) {
        // Forcing the count to 2 lets a serial link identify in this same tick. On IP a count of 0
        // goes to 1 here and to 2 in the step after the watchdog, so the next tick that gets this
        // far identifies.
        if (!g_useIp || m_emulatorCheck) g_ipStartCountdown = 2;
        if (g_ipStartCountdown >= 2) {
            m_firstConnectPending = 0;
            IdentifyTagged(2);
        } else {
            ++g_ipStartCountdown;
            SetStatusText(Format("IP comm.. %d", 2 - g_ipStartCountdown));
        }
    }

    // The IP link watchdog: the thread clears the count on every pass of its loop.
    const int idleTicks = g_ipThreadIdleTicks.fetch_add(1);
    // fetch_add returns the value before the increment, so from 0 the test first holds on the
    // seventh tick without a clear. The emulator takes this branch on every tick.
    if (idleTicks > 5 || g_emulatorMode) {
        if (g_useIp) {
            Sleep(20);
            // A new thread is started only when none is counted, so a thread that is merely slow
            // to clear the count does not get a second one beside it.
            if (g_ipThreadCount == 0) {
                StartIpLinkThread();
                Sleep(g_emulatorMode ? 100 : 500);
                ConsoleWrite("\nAfxBeginThread(4)");
            }
        }
        g_ipThreadIdleTicks = 0;
    }

    if (g_ipStartCountdown < 2) {
        ++g_ipStartCountdown;
        SetStatusText(Format("IP comm.. %d", 2 - g_ipStartCountdown));
    }

    // The periodic re-check: every 12th polling tick, every 22nd on IP links.
    const int recheck = g_recheckTicks++;
    // The post-increment hands over 0 on the first tick after a reset, so 11 > 10 falls on the
    // 12th tick. The count is reset even when an open network project suppresses the
    // identification.
    if (recheck > (g_useIp ? 20 : 10)) {
        if (!g_networkProjectOpen) IdentifyTagged(3);
        g_recheckTicks = 0;
    }

    if (!g_networkProjectOpen) OnPaint();

    // The first test keeps the count from dropping below 0. PaintStatusArea sets it back to 3
    // while m_lastLampGood is false, so it runs out only over ticks whose painting does not re-arm
    // it.
    if (g_retryIdentifyTicks != 0 && --g_retryIdentifyTicks == 0 && !g_networkProjectOpen) IdentifyTagged(4);

    SetMainTimer(g_useIp ? 3000 : 1000, true);
}

// The tag only labels the console line, to tell which step of OnTimer asked. Requests are dropped,
// not queued, during a batch run or while polling is off.
void CCelmoraDlg::IdentifyTagged(int tag) {
    if (g_batchRunActive == 1 || g_mainPollingEnabled == 0) {
        ConsoleWrite(Format("\nAvoided from (%d):\n", tag));
        return;
    }
    ConsoleWrite(Format("\nCalled from (%d):\n", tag));
    OnTq8OnLineAbout();
}

void CCelmoraDlg::UpdateStatusLine() {
    // The first call also switches trend logging off and restarts the sample numbers, so a log
    // cannot be running before the status line has appeared once.
    if (!m_statusLineShown) {
        m_statusLineShown = true;
        m_trendLogOn = 0;
        m_trendSampleNo = 0;
    }
    const std::string logText = m_trendLogOn ? Format("Log:[%d] ", m_trendSampleNo) : std::string("Log");
    // Emulator mode wins over the IP setting, here and in the link text below, so the icon and the
    // title agree.
    const int shown = g_emulatorMode ? IDC_ICON_EMULATOR : g_useIp ? IDC_ICON_IP : IDC_ICON_SERIAL;
    for (int icon : {IDC_ICON_SERIAL, IDC_ICON_IP, IDC_ICON_EMULATOR})
        GetDlgItem(icon)->ShowWindow(icon == shown ? SW_SHOW : SW_HIDE);
    const Texts6& link = g_emulatorMode ? kLinkEmulator : g_useIp ? kLinkIp : kLinkSerial;
    SetWindowText(StatusLineText(Tr6(link), logText));
    PumpMessage();
}

// --- the trend log ---

void CCelmoraDlg::TrendLogStep() {
    // The due flag stays set until TrendSampling finishes a row, so repeated calls carry on the
    // same work. With 16 usable trends and no failures, the first sample takes two steps of
    // initialisation and two of sampling.
    if (m_trendSampleDue != 1) return;
    if (m_trendLogReady == 0)
        TrendInitialisation();
    else
        TrendSampling();
}

// Reads the trend records, at most eight a step; once all 16 are in, the header line.
void CCelmoraDlg::TrendInitialisation() {
    if (m_trendIndex > kTrends - 1) m_trendIndex = kTrends - 1;
    for (int i = m_trendIndex; i < kTrends; ++i) {
        PumpMessage();
        SetDlgItemText(IDC_LOG_TRENDS, Format("Log init [%d]", i + 1));
        commFail = 0;
        std::string reply;
        // A failed read leaves m_trendIndex alone, and the next step starts again from that index.
        if (SendAndWait(TableReadFrame(kTableTrends, i, 0x00FF), reply) != 0 || !ReplyHasBytes(reply, 3))
            return;
        if (HexToByte(ReplyByteOffset(0), reply) == 0) {
            m_trendType[i] = static_cast<BYTE>(HexToByte(ReplyByteOffset(1), reply));
            m_trendPoint[i] = static_cast<BYTE>(HexToByte(ReplyByteOffset(2), reply) + 1);
            ++m_trendIndex;
        }
        if (++m_trendReads == kTrendReadsPerStep) {
            m_trendReads = 0;
            break;
        }
    }
    if (m_trendIndex == kTrends) {
        const LocalTime t = GetLocalTime();
        std::string header = Format("\nLog started at, %02d:%02d:%02d, %04d/%02d/%02d", t.hour, t.minute,
                                    t.second, t.year, t.month, t.day);
        for (int i = 1; i <= kTrends; ++i)
            header += Format(",GR-%d", i);
        AppendTextFile(ProjectFilePath(kGraphLog), header + "\n");
        // The index now changes its use from records loaded to position in the sample row, so it
        // has to start from 0 again.
        m_trendIndex = 0;
        m_trendLogReady = 1;
    }
}

// One step of a sample row: at most eight values, the row resumed by the next step.
void CCelmoraDlg::TrendSampling() {
    TextFile file;
    // If the file cannot be opened the due flag stays set, so the row is tried again on the next
    // step.
    if (!file.Open(ProjectFilePath(kGraphLog), TextMode::Append)) return;
    // The stamp belongs to the start of a row. A row resumed at a later index continues the same
    // line without a second stamp.
    if (m_trendIndex == 0) {
        const LocalTime t = GetLocalTime();
        file.Printf("Sample %u, %02d:%02d, %04d/%02d/%02d,", m_trendSampleNo, t.hour, t.minute, t.year,
                    t.month, t.day);
    }
    if (m_trendIndex > kTrends - 1) m_trendIndex = kTrends - 1;
    m_trendReads = 0;
    while (m_trendIndex < kTrends) {
        const int i = m_trendIndex;
        commFail = 0;
        PumpMessage();
        const int type = m_trendType[i];
        // Types that cannot be read still fill their column, which keeps the later values under
        // their GR headings. They cost no transaction and do not count towards the eight.
        if (type == 0 || type > kObjResFlt || type == kObjResBit) {
            if (type == 0)
                file.Printf("xxx(%d),", 0);
            else
                file.Printf("ERR(%d),", type);
            ++m_trendIndex;
            continue;
        }
        const int objectType = type == kObjResFlt ? kObjADF : type;
        // The stored point is the record's byte plus one. A byte of 4 is stored as 5 and read as
        // number 4, or as number 104 of kObjADF when the type is kObjResFlt.
        const int number = type == kObjResFlt ? m_trendPoint[i] + 99 : m_trendPoint[i] - 1;
        // Leaving before the index moves makes the next step read the same trend again, so a
        // failure delays the row and does not leave a gap in it.
        if (ReadPointValue(0, g_busAddress, objectType, number, m_trendValue[i]) != kPointOk) break;
        ++m_trendIndex;
        file.Printf("%1.3f,", static_cast<double>(m_trendValue[i]));
        if (m_trendIndex > kTrends - 1) break;
        if (++m_trendReads == kTrendReadsPerStep) break;
    }
    if (m_trendIndex > kTrends - 1) {
        m_trendIndex = 0;
        file.Puts("\n");
        // Only a finished row clears the flag; TrendLogStep then does nothing until the timer
        // marks the next sample.
        m_trendSampleDue = 0;
    }
}

void CCelmoraDlg::ToggleTrendLog() {
    // The controls are read into the members first, so that UpdateData(FALSE) does not overwrite
    // what the user has typed. Input that fails validation leaves the log as it was.
    if (!UpdateData(TRUE)) return;
    m_trendLogOn = m_trendLogOn ? 0 : 1;
    UpdateData(FALSE);
}

void CCelmoraDlg::ResetCommLogs() {
    DeleteOldLogs();
    const LocalTime t = GetLocalTime();
    // The entry is built once, so both logs carry the same reset time to the millisecond.
    std::string entry(68, '-');
    entry += Format("\nLOG RESET: TIME: %02d:%02d:%02d.%03d DATE: %02d/%02d/%04d\n", t.hour, t.minute,
                    t.second, t.millisecond, t.day, t.month, t.year);
    WriteTextFile(LinkLogPath(kCommOkLog), entry);
    WriteTextFile(LinkLogPath(kCommErrLog), entry);
    AfxMessageBox(Tr6(kLogsReset));
}
