#include "link/LinkState.h"

#include "link/CommPort.h"
#include "link/IpLink.h"

void ResetLinkStateForTest() {
    StopIpLinkThread();
    ResetCommPortForTest();

    g_CommDeviceOpen = 0;
    g_deviceOpenedAndOnLine = 0;
    g_rxCharWarningShown = 0;

    commFail = 0;
    g_ignoreCommErrors = 0;
    g_resetRequested = 0;
    g_extraWriteDelay = 0;

    g_reentryLock = 0;
    g_pinnedAddress = 0;
    g_deviceAddressOverride = 0;
    g_reentryCount = 0;
    g_reentryAsked = 0;
    g_reentryQuestionOn = 1;
    g_retryDialogShown = 0;
    g_lastTransactionGood = 0;
    g_retryDialogCount = 0;
    g_retryDialogsOpen = 0;
    g_cliFailCount = 0;
    g_cliRetryCount = 0;
    g_statusPercent = 0;
    g_commStats = CommStats{};

    n2seq = 0;
    g_logSequence = 0;
    okCnt = errCnt = chkCnt = n00Cnt = impl_N2err = 0;
    g_ipDebugLine = 0;
    g_ipDebugHeaderWritten = 0;

    best = 50;
    g_ipPostDelay = 15;
    g_ipPostDelayB = 50;
    g_rxTimeout = 30;
    g_ipExchangeBusy = 0;

    {
        std::lock_guard<std::mutex> lock(g_ipHandOverMutex);
        g_ipExchangeState = 3;
        g_ipRequestFrame.clear();
        g_ipReplyText.clear();
        ++g_ipPostTag; // whatever was posted is stale now
    }
    gIP_sequenceIDnr = 0;
    g_ipThreadCount = 0;
    g_ipThreadIdleTicks = 5;

    g_ipRequestUrl.clear();
    g_ipLastHost.clear();
    g_firstIpRequest = 1;
    g_emulatorConnected = 0;
    g_emulatorOfferCountdown = 0;
    g_emulatorPort = 4242;
}
