// The user-interface side of an IP exchange, in process: nobody takes the post
// (the IP link thread is not started), so every exchange runs into its reply
// windows on the virtual clock while it keeps dispatching window messages.

#include <gtest/gtest.h>

#include "link/CommIO.h"
#include "link/IpLink.h"
#include "link/LinkState.h"
#include "link/SendAndWait.h"
#include "platform/io/ProcessExit.h"
#include "platform/ui/Framework.h"
#include "tests/link/LinkTestSupport.h"
#include "tests/support/ScriptedDesktop.h"
#include "tests/support/SimLink.h"

namespace {

// Checks what a caller of CommIO and SendAndWait gets back over IP when no answer comes: result
// code, reply text, time spent, log entry and the delay kept for the next post. The fixture
// switches IP mode on and times one exchange. A dialog with a running timer covers the case where
// a wait dispatches a tick that asks for a second exchange. The last tests go through SendAndWait,
// whose repeated tries add up in a command-line run.
constexpr int IDD_POLLER = 950;

// A dialog whose timer starts an exchange while an earlier one still waits.
class CPoller : public CDialog {
public:
    CPoller() : CDialog(IDD_POLLER) {}

    BOOL OnInitDialog() override {
        CDialog::OnInitDialog();
        SetTimer(1, 100);
        return TRUE;
    }
    void OnTimer(UINT_PTR) override {
        // Counted before any exchange starts, so a tick dispatched inside the first CommIO sees 2
        // and takes the other branch; from 3 on, ticks are only counted.
        ++ticks;
        std::string frame = Finished(">aa09cc\r");
        if (ticks == 1) {
            outerResult = CommIO(frame, outerReply);
            EndDialog(IDOK);
        } else if (ticks == 2) {
            nestedResult = CommIO(frame, nestedReply);
            transactionResult = SendAndWait(">aa09cc\r", transactionReply);
        }
    }

    int ticks = 0;
    // -1 marks a call that never ran, as the tests expect 0 or 4.
    int outerResult = -1, nestedResult = -1, transactionResult = -1;
    std::string outerReply, nestedReply, transactionReply;
};

class IpExchange : public DialogTest {
protected:
    // Set in the body, after the members are built, so SimLink's state reset cannot undo it.
    IpExchange() { g_useIp = 1; }

    int Exchange(std::string frame, std::string& reply) {
        const std::int64_t start = MonotonicMs();
        const int result = CommIO(frame, reply);
        elapsedMs = MonotonicMs() - start;
        return result;
    }

    LinkSettingsGuard settings;
    SimLink link{{.logs = true}};
    std::int64_t elapsedMs = 0;
};

TEST_F(IpExchange, NoAnswerInThreeWindowsIsATimeOutThatSlowsTheNextPost) {
    std::string reply;
    EXPECT_EQ(Exchange(Finished(">aa09cc\r"), reply), 4);
    EXPECT_EQ(reply, "N92-TQ8_WIN-IP_TIMEOUT\r");
    // 15 ms post delay, three windows of 800 and two gaps of 200 make 2815 ms; the upper bound
    // leaves 20 ms more.
    EXPECT_GE(elapsedMs, 15 + 3 * 800 + 2 * 200);
    EXPECT_LT(elapsedMs, 15 + 3 * 800 + 2 * 200 + 20);
    EXPECT_EQ(g_ipPostDelay.load(), 115);
    EXPECT_EQ(g_ipPostDelayB.load(), 150);
    EXPECT_EQ(g_ipExchangeBusy, 0);
    EXPECT_EQ(g_ipExchangeState.load(), 3); // the post was withdrawn: a thread starting now sends nothing
    const std::string errors = link.Log("CommErr.LOG");
    EXPECT_NE(errors.find(":: IP-OPTO22 bridging ::::"), std::string::npos);
    EXPECT_NE(errors.find("TX=>FF09F5\r\r\nRX=N92-TQ8_WIN-IP_TIMEOUT\r\r\n\r\n"), std::string::npos);

    EXPECT_EQ(Exchange(Finished(">aa09cc\r"), reply), 4);
    // The raised delay is now in use: 115 + 2400 + 400 = 2915 ms at least.
    EXPECT_GE(elapsedMs, 115 + 3 * 800 + 2 * 200);
}

TEST_F(IpExchange, AnUnansweredLabelWriteCountsAsAnswered) {
    std::string reply;
    EXPECT_EQ(Exchange(Finished(">aa2E68C70000" + std::string(40, '0') + "cc\r"), reply), 0);
    EXPECT_EQ(reply, "A\r");
    EXPECT_EQ(g_ipPostDelay.load(), 15);
    EXPECT_EQ(link.Log("CommErr.LOG"), "");
}

TEST_F(IpExchange, ATimerTickDuringTheWaitCannotStartAnotherExchange) {
    RegisterDialogTemplate(
        {IDD_POLLER, "Poller", {{IDCANCEL, ControlKind::Button, "Cancel", 0, 1, 1, 10, 2}}});
    CPoller poller;
    EXPECT_EQ(poller.DoModal(), IDOK);
    EXPECT_GE(poller.ticks, 3);
    EXPECT_EQ(poller.outerResult, 4);
    // Result 0 only says a reply text came back; the refusal shows in the text.
    EXPECT_EQ(poller.nestedResult, 0);
    EXPECT_EQ(poller.nestedReply, "NREENTRANCY\r");
    EXPECT_EQ(poller.transactionResult, 4);
    EXPECT_EQ(poller.transactionReply, "NFB\r");
    UnregisterDialogTemplate(IDD_POLLER);
}

TEST_F(IpExchange, ACommandLineRunEndsAfterSixTimeOuts) {
    g_commandLineMode = 1;
    g_statusFilesPath = link.HelvaneFolder();
    std::string reply;
    EXPECT_EQ(SendAndWait(">aa09cc\r", reply), 4); // four tries without reply
    EXPECT_EQ(g_cliRetryCount, 4);
    try {
        // The retry count carries over from the first transaction: 4 time-outs there and 2 here
        // reach six, so this call throws before its own four tries are done.
        SendAndWait(">aa09cc\r", reply);
        ADD_FAILURE() << "no exit";
    } catch (const ProcessExit& exit) {
        EXPECT_EQ(exit.code, 24);
    }
    EXPECT_EQ(g_ipExchangeBusy, 0);
    EXPECT_EQ(g_reentryLock, 0);
    const std::string console = desktop.Console();
    EXPECT_EQ(std::count(console.begin(), console.end(), '*'), 6);
    EXPECT_NE(console.find("\nIP COMM error exceeded (d)\nPress any key to continue\n"), std::string::npos);
}

TEST_F(IpExchange, AnIpTransactionClearsTheFailedSerialLink) {
    commFail = 1;
    std::string reply;
    EXPECT_EQ(SendAndWait(">aa09cc\r", reply), 4); // the tries ran, each without reply
    // The text matters, since a transaction refused outright also returns 4, but with "NFB".
    EXPECT_EQ(reply, "N92-TQ8_WIN-IP_TIMEOUT\r");
}

} // namespace
