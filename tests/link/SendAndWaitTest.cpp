// The transaction routine against the simulated controller: results, retries,
// recoveries, the policy per link kind, the retry dialog, command-line
// accounting and its logs.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "link/CommIO.h"
#include "link/CommPort.h"
#include "link/LinkLog.h"
#include "link/LinkState.h"
#include "link/SendAndWait.h"
#include "link/Status.h"
#include "link/Tables.h"
#include "platform/io/ProcessExit.h"
#include "platform/io/TextFile.h"
#include "platform/ui/HeadlessDesktop.h"
#include "resources/celmora/LinkTemplates.h"
#include "tests/link/LinkTestSupport.h"
#include "tests/platform/io/TestSupport.h"
#include "tests/support/ScriptedDesktop.h"
#include "tests/support/SimLink.h"

namespace {

constexpr const char* kIdentify = ">aa09cc\r";

class Transaction : public DialogTest {
protected:
    Transaction() { RegisterLinkTemplates(); }

    int Send(const std::string& frame = kIdentify) { return SendAndWait(frame, reply); }
    std::string Answer(const std::string& frame = kIdentify) {
        return link.Device().HandleFrame(Finished(frame));
    }
    std::size_t FrameCount() { return link.Frames().size(); }
    // Puts the controller on line, as a first accepted reply does.
    void GoOnLine() {
        ASSERT_EQ(Send(), 0);
        ASSERT_EQ(g_deviceOpenedAndOnLine, 2);
    }
    // The bytes of a status file in the status folder.
    std::string StatusFile(const char* name) {
        std::ifstream file(link.HelvaneFolder() + "/" + name, std::ios::binary);
        std::ostringstream text;
        text << file.rdbuf();
        return text.str();
    }
    void CommandLineRun() {
        g_commandLineMode = 1;
        g_statusFilesPath = link.HelvaneFolder();
    }

    LinkSettingsGuard settings;
    SimLink link{{.logs = true}};
    std::string reply;
};

// --- the results table ---

TEST_F(Transaction, ResultsForWhatTheControllerAnswers) {
    struct Case {
        const char* what;
        FaultRule fault;
        int result;
        std::string replyStart; // empty: the controller's own reply
        std::size_t frames;     // frames sent, resynchronisations included
    };
    const Case cases[] = {
        {"accepted", {.match = FaultMatch::Prefix, .text = "never"}, 0, "", 1},
        {"N05 final", {.kind = FaultKind::NReply, .code = "05", .repeat = true}, 1, "N05\r", 1},
        {"N10 final", {.kind = FaultKind::NReply, .code = "10", .repeat = true}, 1, "N10\r", 1},
        {"N11 final", {.kind = FaultKind::NReply, .code = "11", .repeat = true}, 1, "N11\r", 1},
        {"N12 final", {.kind = FaultKind::NReply, .code = "12", .repeat = true}, 1, "N12\r", 1},
        {"N02 retried", {.kind = FaultKind::NReply, .code = "02", .repeat = true}, 1, "N02\r", 10},
        {"N00 resynchronised", {.kind = FaultKind::NReply, .code = "00", .repeat = true}, 1, "N00\r", 20},
        {"silence", {.kind = FaultKind::Silence, .repeat = true}, 4, "N00\r", 10},
        {"partial reply", {.kind = FaultKind::Partial, .repeat = true}, 3, "A", 10},
        {"bad checksum", {.kind = FaultKind::BadChecksum, .repeat = true}, 3, "A", 10},
        {"leading 0xFF", {.kind = FaultKind::LeadingFF, .repeat = true}, 0, "", 1},
        {"noise", {.kind = FaultKind::Noise, .repeat = true}, 0, "", 1},
        {"late within the window", {.kind = FaultKind::Late, .delayMs = 150, .repeat = true}, 0, "", 1},
        {"N02 once", {.kind = FaultKind::NReply, .code = "02"}, 0, "", 2},
        // An acknowledgement without data answers no read: tried again as a bad checksum is.
        {"a line A ahead once", {.kind = FaultKind::LineA}, 0, "", 2},
        {"a bare A once", {.kind = FaultKind::Bare}, 0, "", 2},
        {"a reply without data once", {.kind = FaultKind::Short, .dataBytes = 0}, 0, "", 2},
        {"a bare A to every try", {.kind = FaultKind::Bare, .repeat = true}, 2, "A\r", 10},
    };
    for (const Case& c : cases) {
        SimLink fresh({.logs = false});
        fresh.Site().AddFault(c.fault);
        const int result = Send();
        EXPECT_EQ(result, c.result) << c.what;
        EXPECT_EQ(reply.back(), '\r') << c.what;
        if (c.replyStart.empty())
            EXPECT_EQ(reply, fresh.Device().HandleFrame(Finished(kIdentify))) << c.what;
        else
            EXPECT_TRUE(reply.starts_with(c.replyStart)) << c.what << ": " << reply;
        EXPECT_EQ(fresh.Frames().size(), c.frames) << c.what;
        EXPECT_EQ(g_reentryLock, 0) << c.what;
        EXPECT_EQ(commFail, c.result == 0 || c.frames == 1 ? 0 : 1) << c.what;
    }
}

// A record table's read needs the record's bytes, so an acknowledgement without
// them is tried again; a read of another table may be a command the controller
// acknowledges bare, and is taken at once.
TEST_F(Transaction, ABareAcknowledgementToARecordTablesReadIsTriedAgain) {
    struct Case {
        const char* what;
        std::string frame;
        std::size_t frames;
    };
    const Case cases[] = {
        {"schedule", TableReadFrame(kTableSchedules, 0, 0), 2},
        {"label", TableReadFrame(kTableLabels, 0, 1), 2},
        {"EEPROM byte", EepromReadFrame(60), 2},
        {"extended memory", TableReadFrame(kTableExtMemory, 3, 0, 4), 2},
        {"change-of-state set-up", TableReadFrame(kTableCosInit, 0, 0), 1},
    };
    for (const Case& c : cases) {
        SimLink fresh({.logs = false});
        fresh.Site().AddFault({.kind = FaultKind::Bare});
        EXPECT_EQ(Send(c.frame), 0) << c.what;
        EXPECT_EQ(fresh.Frames().size(), c.frames) << c.what;
        if (c.frames == 2)
            EXPECT_EQ(reply, fresh.Device().HandleFrame(Finished(c.frame))) << c.what;
        else
            EXPECT_EQ(reply, "A\r") << c.what;
    }
}

TEST_F(Transaction, AnN00ReplyIsAnsweredWithAResynchronisationFrame) {
    link.Site().AddFault({.kind = FaultKind::NReply, .code = "00"});
    ASSERT_EQ(Send(), 0);
    EXPECT_EQ(link.Frames(), (std::vector<std::string>{">FF09F5\r", ">FFFD2\r", ">FF09F5\r"}));
    EXPECT_EQ(g_commStats.n00Recoveries, 1);
    EXPECT_NE(link.Log("CommErr.LOG").find("==N00_SELF_ID="), std::string::npos);
}

TEST_F(Transaction, TheOnLineControllerAndTheMainPollingGetFourTries) {
    GoOnLine();
    link.Site().AddFault({.kind = FaultKind::Silence, .repeat = true});
    EXPECT_EQ(Send(), 4);
    EXPECT_EQ(FrameCount(), 1u + 4u);
    EXPECT_EQ(g_deviceOpenedAndOnLine, 0);

    commFail = 0;
    g_mainPollingEnabled = 1;
    EXPECT_EQ(Send(), 4);
    EXPECT_EQ(FrameCount(), 1u + 4u + 4u);
}

TEST_F(Transaction, BusyAndBridgingRepliesWaitBeforeTheNextTry) {
    link.Site().AddFault({.kind = FaultKind::NReply, .code = "8A"});
    std::int64_t start = MonotonicMs();
    ASSERT_EQ(Send(), 0);
    EXPECT_GE(MonotonicMs() - start, 6000);
    link.Site().AddFault({.kind = FaultKind::NReply, .code = "82"});
    start = MonotonicMs();
    ASSERT_EQ(Send(), 0);
    EXPECT_GE(MonotonicMs() - start, 3000);
    EXPECT_EQ(Occurrences(link.Log("CommOK.LOG"), "Bridging busy reported, retrying communication."), 2);
}

// --- the policy per link kind ---

// Each link kind and situation against a silent device, and a refusing one on the
// serial port: the tries a transaction makes, the virtual time it takes, the
// reply window of its last try and the emulator log's retry marks. IP links run
// in process without their thread, so each of their tries runs out its windows
// (and the exchange sets the window it logs).
TEST_F(Transaction, TriesWaitsAndWindowsFollowTheLinkKind) {
    struct Case {
        const char* what;
        int useIp, emulator;
        int busAddress;
        bool onLine, polling, gatewayDatabase, refused;
        int tries;
        std::int64_t elapsedMs;
        int lastWindow;
        int emulatorRetries;
    };
    const Case cases[] = {
        {"serial", 0, 0, 255, false, false, false, false, 10, 14720, 154, 0},
        {"serial, on line", 0, 0, 255, true, false, false, false, 4, 5880, 55, 0},
        {"serial, behind the controller", 0, 0, 7, false, false, false, false, 10, 25130, 154, 0},
        {"serial, polling", 0, 0, 255, true, true, false, false, 4, 5900, 60, 0},
        {"serial, polling behind", 0, 0, 7, false, true, false, false, 4, 10102, 80, 0},
        {"serial, refused", 0, 0, 255, false, false, false, true, 10, 2020, 154, 0},
        {"IP relay", 1, 0, 255, false, false, false, false, 4, 16312, 28, 0},
        {"IP relay, on line, polling", 1, 0, 255, true, true, false, false, 4, 16292, 28, 0},
        {"IP relay, behind", 1, 0, 7, false, false, false, false, 4, 16372, 28, 0},
        {"IP relay, gateway database", 1, 0, 255, false, false, true, false, 4, 15762, 28, 0},
        {"IP relay, the gateway's own database at 254", 1, 0, 254, false, false, true, false, 4, 15792, 28, 0},
        {"emulator", 1, 1, 255, false, false, false, false, 5, 19555, 28, 5},
        {"emulator, behind", 1, 1, 7, false, false, false, false, 5, 19615, 28, 5},
        {"emulator, serial port still in use", 0, 1, 255, false, false, false, false, 5, 7270, 50, 5},
        {"emulator, serial port, polling behind", 0, 1, 7, false, true, false, false, 5, 12610, 50, 5},
        {"emulator, serial port, refused", 0, 1, 255, false, false, false, true, 5, 1020, 50, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SimLink fresh({.controller = {.busAddress = c.busAddress}, .busAddress = c.busAddress, .logs = true});
        // The serial port is open and the device on line before the situation is set up.
        if (!c.useIp) {
            ASSERT_EQ(Send(), 0);
        }
        const std::size_t framesBefore = fresh.Frames().size();
        fresh.Site().AddFault(c.refused ? FaultRule{.kind = FaultKind::NReply, .code = "02", .repeat = true}
                                        : FaultRule{.kind = FaultKind::Silence, .repeat = true});
        g_useIp = c.useIp;
        g_emulatorMode = c.emulator;
        g_mainPollingEnabled = c.polling ? 1 : 0;
        g_gtw7DatabaseMode = c.gatewayDatabase ? 1 : 0;
        g_deviceOpenedAndOnLine = c.onLine ? 2 : 1;
        best = 20;
        const int noReply = g_commStats.noReply;
        const std::int64_t start = MonotonicMs();
        EXPECT_EQ(Send(), c.refused ? 1 : 4);
        EXPECT_EQ(MonotonicMs() - start, c.elapsedMs);
        EXPECT_EQ(c.useIp ? g_commStats.noReply - noReply : static_cast<int>(fresh.Frames().size() - framesBefore),
                  c.tries);
        EXPECT_EQ(g_rxTimeout, c.lastWindow);
        const std::string emulatorLog = fresh.Log("IP-Emulator.LOG");
        EXPECT_EQ(Occurrences(emulatorLog, "MessageRetry") + Occurrences(emulatorLog, "CheksumError"),
                  c.emulatorRetries);
        EXPECT_EQ(Occurrences(emulatorLog, "Emulator called at TIME"), c.emulator ? 1 : 0);
        g_mainPollingEnabled = 0;
    }
}

// Each link kind's transport, with a device that always answers: whether the
// program opens a serial port of its own, and the delay between frames the
// connection settles on (measured on a serial port, no less than the emulator's
// least there; fixed on IP, without a frame).
TEST_F(Transaction, ThePortAndTheLinkDelayFollowTheLinkKind) {
    struct Case {
        const char* what;
        int useIp, emulator;
        bool opensPort;
        int best;
        bool measured;
    };
    const Case cases[] = {
        {"serial", 0, 0, true, 0, true},
        {"IP relay", 1, 0, false, 10, false},
        {"emulator", 1, 1, false, 10, false},
        {"emulator, serial port still in use", 0, 1, false, 10, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SimLink fresh({.logs = true});
        g_useIp = c.useIp;
        g_emulatorMode = c.emulator;
        EXPECT_EQ(OpenCommPort(g_portName, 1), 0);
        EXPECT_EQ(CommPortHandle() != nullptr, c.opensPort);
        if (c.measured && !c.opensPort) { // the port the serial link opened before the emulator was chosen
            g_emulatorMode = 0;
            ASSERT_EQ(OpenCommPort(g_portName, 1), 0);
            g_emulatorMode = c.emulator;
        }
        best = 30;
        const std::size_t before = fresh.Frames().size();
        CalibrateLinkDelay();
        EXPECT_EQ(best, c.best);
        EXPECT_EQ(fresh.Frames().size() > before, c.measured);
    }
}

// --- flags a dialog sets ---

TEST_F(Transaction, IgnoredErrorsPassAsABareAcknowledgement) {
    link.Site().AddFault({.kind = FaultKind::Silence, .repeat = true});
    g_ignoreCommErrors = 1;
    EXPECT_EQ(Send(), 0);
    EXPECT_EQ(reply, "A\r");
    EXPECT_EQ(FrameCount(), 10u);
}

TEST_F(Transaction, AResetRequestEndsTheTransactionAtTheFirstFailedTry) {
    GoOnLine();
    link.Site().AddFault({.kind = FaultKind::Silence, .repeat = true});
    g_resetRequested = 1;
    EXPECT_EQ(Send(), 1);
    EXPECT_EQ(reply, "NFF-RESET_REQUEST_SENT\r");
    EXPECT_EQ(FrameCount(), 2u);
    EXPECT_EQ(g_resetRequested, 0);
    EXPECT_EQ(g_reentryLock, 0);
}

TEST_F(Transaction, AnUnansweredLabelWriteCountsAsDoneAfterTheReindexWait) {
    GoOnLine();
    link.Site().AddFault({.kind = FaultKind::Silence, .repeat = true});
    const std::string labelWrite = ">aa2E68C70000" + std::string(40, '0') + "cc\r";
    const std::int64_t start = MonotonicMs();
    EXPECT_EQ(Send(labelWrite), 0);
    EXPECT_EQ(reply, "A\r");
    EXPECT_GE(MonotonicMs() - start, 3000);
    EXPECT_EQ(commFail, 0);
}

TEST_F(Transaction, ACompileOnlyRunSendsNothing) {
    g_compileOnly = 1;
    EXPECT_EQ(Send(), 1);
    EXPECT_EQ(reply, "NCC-COMPILE_CLI\r");
    EXPECT_EQ(FrameCount(), 0u);
}

TEST_F(Transaction, AFailedSerialLinkRefusesAtOnceUntilCleared) {
    link.Site().AddFault({.kind = FaultKind::Silence});
    link.Site().AddFault({.kind = FaultKind::Silence, .repeat = true});
    ASSERT_EQ(Send(), 4);
    EXPECT_EQ(commFail, 1);
    const std::size_t sent = FrameCount();
    EXPECT_EQ(Send(), 4);
    EXPECT_EQ(reply, "N00\r");
    EXPECT_EQ(FrameCount(), sent);
    EXPECT_NE(link.Log("CommErr.LOG").find("commFail SET, sequence="), std::string::npos);
}

// --- refused nested transactions ---

TEST_F(Transaction, ANestedTransactionIsRefusedAndTheSixthCollisionAsksOnce) {
    g_reentryLock = 1; // a transaction runs
    desktop.AnswerMessageBox(IDNO, "Reentrancy colission, retry?");
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(Send(), 4);
        EXPECT_EQ(reply, "NFB\r");
    }
    EXPECT_EQ(desktop.MessageBoxes().size(), 1u);
    EXPECT_EQ(FrameCount(), 0u);
    EXPECT_EQ(g_reentryLock, 1); // the refusal leaves the running one's flag
    g_reentryLock = 0;
}

// --- address pinning ---

TEST_F(Transaction, FramesGoToThePinnedAddressUnlessAScopeNamesAnother) {
    SimLink slave({.controller = {.busAddress = 7}});
    ASSERT_EQ(Send(), 0); // pins 255
    g_busAddress = 7;     // a stale address set by some dialog
    ASSERT_EQ(Send(), 0);
    EXPECT_EQ(g_busAddress, 255);
    {
        ScopedDeviceAddress module(7);
        ASSERT_EQ(Send(), 0);
    }
    EXPECT_EQ(g_busAddress, 255);
    ASSERT_EQ(Send(), 0);
    std::vector<std::string> addresses;
    for (const std::string& frame : slave.Frames())
        addresses.push_back(frame.substr(1, 2));
    EXPECT_EQ(addresses, (std::vector<std::string>{"FF", "FF", "07", "FF"}));

    // A command-line run pins its own bus address.
    ResetLinkStateForTest();
    g_commandLineMode = 1;
    g_statusFilesPath = slave.HelvaneFolder();
    g_cliBusAddress = 7;
    g_busAddress = 255;
    ASSERT_EQ(Send(), 0);
    EXPECT_EQ(slave.Frames().back().substr(1, 2), "07");
}

// --- the retry dialog ---

class RetryDialog : public Transaction {
protected:
    RetryDialog() {
        g_controllerIdentified = 1;
        link.Site().AddFault({.kind = FaultKind::Silence, .repeat = true});
    }
};

TEST_F(RetryDialog, CancelGivesUpAndMarksTheSerialLinkFailed) {
    desktop.When(IDD_REINTENTAR_COMM).Do([](CDialog& dialog) {
        EXPECT_EQ(dialog.GetDlgItemText(IDC_RETRY_COUNT), "Retry: [1]");
        EXPECT_TRUE(dialog.GetDlgItemText(IDC_RETRY_MESSAGE)
                        .starts_with("Communication error, retry?\n\nTX_buf:\t>FF09F5\r"));
    });
    desktop.When(IDD_REINTENTAR_COMM).Click(IDCANCEL);
    EXPECT_EQ(Send(), 4);
    EXPECT_EQ(commFail, 1);
    EXPECT_EQ(FrameCount(), 10u);
}

TEST_F(RetryDialog, RetryGivesOneTryLessAndIsNotAskedTwice) {
    desktop.When(IDD_REINTENTAR_COMM).Click(IDC_RETRY);
    EXPECT_EQ(Send(), 4);
    EXPECT_EQ(FrameCount(), 10u + 9u);
    EXPECT_EQ(desktop.OpenedDialogs(), (std::vector<int>{IDD_REINTENTAR_COMM}));
    EXPECT_EQ(g_retryDialogCount, 1);
    EXPECT_EQ(commFail, 1);
}

TEST_F(RetryDialog, ChoosesRetryByItselfAfterTenSeconds) {
    EXPECT_EQ(Send(), 4);
    EXPECT_EQ(FrameCount(), 19u);
    EXPECT_EQ(g_retryDialogsOpen, 0);
}

TEST_F(RetryDialog, MoreThanThreeOpenAtOnceChooseCancel) {
    g_retryDialogsOpen = 3;
    EXPECT_EQ(Send(), 4);
    EXPECT_EQ(FrameCount(), 10u);
    EXPECT_EQ(g_retryDialogsOpen, 3);
}

// --- the access level ---

class AccessLevel : public Transaction {
protected:
    AccessLevel() {
        g_firmwareVersion = 2.5f;
        // Level-2 password "PASS" and a read-only controller.
        const std::string password = "PASS";
        for (int i = 0; i < 8; ++i)
            link.Device().SetEeprom(76 + i, i < 4 ? static_cast<std::uint8_t>(password[i]) : 0);
        link.Device().SetEeprom(84, 3);
        link.Device().ApplyPowerOnAccess();
    }
    const std::string write = ">aa25053F800000cc\r"; // ADF 5 := 1.0
};

// (The password typed into the unlock dialog, which the program's hook opens:
// tests/device/PasswordsTest.cpp.)

TEST_F(AccessLevel, DecliningThePasswordEndsTheTransaction) {
    desktop.AnswerMessageBox(IDNO, "Password level insuficent");
    EXPECT_EQ(Send(write), 1);
    EXPECT_EQ(reply, "NEE\r");
    EXPECT_EQ(FrameCount(), 1u);
}

TEST_F(AccessLevel, AnUnattendedRunDeclinesByDefault) {
    std::string reports;
    HeadlessDesktop headless([&](const std::string& text) { reports += text; });
    Desktop* previous = SetDesktop(&headless);
    EXPECT_EQ(Send(write), 1);
    SetDesktop(previous);
    EXPECT_NE(reports.find("input password and retry ?\n  -> No (default answer"), std::string::npos)
        << reports;
    EXPECT_EQ(FrameCount(), 1u);
}

// --- command-line runs ---

TEST_F(Transaction, CommandLineFailuresEndTheRunWithExitCode24) {
    const auto expectExit = [this](char letter, const std::function<void()>& run) {
        try {
            run();
            ADD_FAILURE() << "no exit on path " << letter;
        } catch (const ProcessExit& exit) {
            EXPECT_EQ(exit.code, 24) << letter;
        }
        EXPECT_EQ(StatusFile("status.txt"), Format("=> COMM error exceeded (%c)", letter)) << letter;
        EXPECT_NE(
            desktop.Console().find(Format("\nCOMM error exceeded (%c)\nPress any key to continue\n", letter)),
            std::string::npos)
            << letter;
    };

    // (a) eight failed transactions in a row
    {
        SimLink fresh;
        CommandLineRun();
        fresh.Site().AddFault({.kind = FaultKind::NReply, .code = "05", .repeat = true});
        expectExit('a', [&] {
            for (int i = 0; i < 8; ++i)
                Send();
        });
        EXPECT_EQ(g_cliFailCount, 8);
        EXPECT_NE(desktop.Console().find("!{7}"), std::string::npos);
    }
    // (b) nine failed tries in a row
    {
        SimLink fresh;
        CommandLineRun();
        fresh.Site().AddFault({.kind = FaultKind::NReply, .code = "02", .repeat = true});
        expectExit('b', [&] { Send(); });
        EXPECT_EQ(fresh.Frames().size(), 9u);
    }
    // (c) the retry dialog's Retry after more than five failed tries
    {
        SimLink fresh;
        CommandLineRun();
        g_mainPollingEnabled = 1; // four tries each
        fresh.Site().AddFault({.kind = FaultKind::NReply, .code = "02", .repeat = true});
        EXPECT_EQ(Send(), 1);
        commFail = 0; // as the connect routine does
        g_controllerIdentified = 1;
        desktop.When(IDD_REINTENTAR_COMM).Click(IDC_RETRY);
        expectExit('c', [&] { Send(); });
    }
}

TEST_F(Transaction, AnAcceptedReplyStartsTheCommandLineCountsAgain) {
    CommandLineRun();
    link.Site().AddFault({.kind = FaultKind::NReply, .code = "05"});
    EXPECT_EQ(Send(), 1);
    EXPECT_EQ(g_cliFailCount, 1);
    EXPECT_EQ(Send(), 0);
    EXPECT_EQ(g_cliFailCount, 0);
    EXPECT_EQ(desktop.Console(), ",!{1},");
    const std::string log = StatusFile("status_log.txt");
    EXPECT_NE(log.find("\r\n\t-OK sequence: ["), std::string::npos);
    EXPECT_NE(log.find("\t    Acknowledge: N05\r"), std::string::npos);
}

// --- logs ---

TEST_F(Transaction, OneTransactionsLogsByteForByte) {
    ASSERT_EQ(Send(), 0);
    const std::string tx = ">FF09F5\r";
    EXPECT_EQ(link.Log("CommSeq.LOG"),
              "\r\n\r\n[TIME: 10:00:00.000 DATE: 15/01/2026] [n2seq = 1][IP=0],\tmessage\t\t"
              ">aa09cc\r\t\t\t\t\t\t\t,\tacknlg.\t\t" +
                  reply + "\r\n");
    EXPECT_EQ(link.Log("CommOK.LOG"),
              "\r\n\r\n[n2seq = 1][IP=0]\r\n"
              "======> COMM Open: ++\t[g_CommDeviceOpen No ] [g_deviceOpenedAndOnLine 0] --- O P E N ---\r\n"
              "TIME: 10:00:00.050 DATE: 15/01/2026\r\n"
              "\tLOG v3.17, sequence=[00000] /To Open=COM1 COM1-Dir=[255] \r\n\r\n\r\n"
              "\r\n\r\n[n2seq = 1][IP=0]\r\n"
              "--ln2265------------------------------------------------------------\r\n"
              "TIME: 10:00:00.050 DATE: 15/01/2026\r\n"
              "LOG v3.17, sequence=[00001] / COM1-Dir=[255], okCnt=[1]\r\n"
              "TX=" +
                  tx + "\r\nRX=" + reply +
                  "\r\n\r\n"
                  "\r\n\r\n[n2seq = 1][IP=0]\r\n"
                  "======> COMM  g_deviceOpenedAndOnLine set to --- 2 ---\r\n\r\n\r\n");
}

TEST_F(Transaction, AFailedTryIsLoggedWithTheCounters) {
    GoOnLine();
    link.Site().AddFault({.kind = FaultKind::NReply, .code = "02"});
    ASSERT_EQ(Send(), 0);
    const std::string errors = link.Log("CommErr.LOG");
    const std::size_t entry = errors.find("[n2seq = 2]\r\n==NFF-RESET_REQUEST_SENT");
    ASSERT_NE(entry, std::string::npos) << errors;
    EXPECT_EQ(errors.substr(entry),
              "[n2seq = 2]\r\n"
              "==NFF-RESET_REQUEST_SENT============================================\r\n"
              "TIME: 10:00:00.250 DATE: 15/01/2026\r\n" // reply at 50, then 50 + 100 + 50 reopening the port
              "LOG v3.17, sequence=[00004] / COM1-Dir=[255]\r\n" // the close and the open took 2 and 3
              "okCnt=[1], errCnt[1], chkCnt[1], n00Cnt=[0], impl_N2err[0]\r\n"
              "ERR_FLG=[1]\r\n"
              "TX=>FF09F5\r\r\n"
              "RX=N02\r\r\n\r\n");
}

TEST_F(Transaction, PasswordBytesAreMaskedInEveryLog) {
    CommandLineRun();
    ASSERT_EQ(Send(">aa2E6B00003C50cc\r"), 0); // EEPROM 60, the first password byte
    ASSERT_EQ(Send(">aa1E6B00003Acc\r"), 0);   // EEPROM 58..73
    const std::string reading = reply;
    for (const char* name : {"CommSeq.LOG", "CommOK.LOG"}) {
        const std::string log = link.Log(name);
        EXPECT_NE(log.find("2E6B00003C**"), std::string::npos) << name;
        EXPECT_EQ(log.find("2E6B00003C50"), std::string::npos) << name;
        // Bytes 58 and 59 stay, 60..73 are masked.
        EXPECT_NE(log.find(reading.substr(0, 5) + std::string(28, '*')), std::string::npos) << name;
    }
    const std::string status = StatusFile("status_log.txt");
    EXPECT_NE(status.find("2E6B00003C**"), std::string::npos);
    EXPECT_EQ(status.find("2E6B00003C50"), std::string::npos);
}

// --- status files ---

TEST_F(Transaction, StatusFilesByteForByte) {
    g_statusFilesPath = link.HelvaneFolder();
    ReportStatus("=>Saving project\n", 40);
    ReportStatus("-step\n", 0);
    ReportStatus("=>ignored\n", 101);
    EXPECT_EQ(StatusFile("status.txt"), "=>Saving project\r\n");
    EXPECT_EQ(StatusFile("status_pct.txt"), "40");
    EXPECT_EQ(StatusFile("status_log.txt"),
              "[TIME: 10:00:00.000 DATE: 15/01/2026] (40%)(40%) =>Saving project\r\n"
              "[TIME: 10:00:00.000 DATE: 15/01/2026] (0%)(40%) -step\r\n");

    // A folder that cannot be written leaves a note in the TQ8 folder.
    g_statusFilesPath = link.HelvaneFolder() + "/missing";
    ReportStatus("=>Done\n", 100);
    EXPECT_EQ(link.Log("status.txt"), "WRONG PATH IN COMMAND LINE: " + g_statusFilesPath);
    EXPECT_EQ(link.Log("status_log.txt"), "\r\nWRONG PATH IN COMMAND LINE: " + g_statusFilesPath);
}

// A rewrite is a temporary renamed over the file: the file's inode tells whether
// one happened.
TEST_F(Transaction, AStatusFileIsRewrittenOnlyWhenItsTextChanges) {
    g_statusFilesPath = link.HelvaneFolder();
    const auto inode = [this](const char* name) {
        struct stat info {};
        return ::stat((link.HelvaneFolder() + "/" + name).c_str(), &info) == 0 ? info.st_ino : 0;
    };
    ReportStatus("=>Saving\n", 40);
    const auto status = inode("status.txt");
    const auto percent = inode("status_pct.txt");
    ASSERT_NE(status, 0u);
    ReportStatus("-step\n", 0); // the same percentage: nothing to rewrite
    ReportStatus("=>Saving\n", 40);
    EXPECT_EQ(inode("status.txt"), status);
    EXPECT_EQ(inode("status_pct.txt"), percent);
    ReportStatus("=>Saving\n", 50);
    EXPECT_EQ(inode("status.txt"), status);
    EXPECT_NE(inode("status_pct.txt"), percent);
    EXPECT_EQ(StatusFile("status_pct.txt"), "50");
    // A file someone removed comes back with the next report, though its text is the same.
    std::filesystem::remove(link.HelvaneFolder() + "/status.txt");
    ReportStatus("=>Saving\n", 50);
    EXPECT_EQ(StatusFile("status.txt"), "=>Saving\r\n");
    EXPECT_EQ(Occurrences(StatusFile("status_log.txt"), "=>Saving"), 4); // the log has every report
    // The log is kept open, yet each report goes where its name leads.
    std::filesystem::rename(link.HelvaneFolder() + "/status_log.txt", link.HelvaneFolder() + "/status_log.old");
    ReportStatus("-after\n", 0);
    EXPECT_EQ(StatusFile("status_log.txt"), "[TIME: 10:00:00.000 DATE: 15/01/2026] (0%)(50%) -after\r\n");
    EXPECT_EQ(Occurrences(FileBytes(link.HelvaneFolder() + "/status_log.old"), "-after"), 0);
}

// The logs stay open while the run goes on: each entry is in the file at once; a
// log moved away is started afresh at the next transaction (the rest of the one
// under way goes after its entries), and a link planted in its place is not followed.
TEST_F(Transaction, ALinkLogKeptOpenLosesNothingAndFollowsItsName) {
    const std::string path = link.HelvaneFolder() + "/TQ8/CommOK.LOG";
    ASSERT_TRUE(AppendLinkLog(kCommOkLog, "first\n"));
    EXPECT_EQ(link.Log("CommOK.LOG"), "first\r\n");
    std::filesystem::rename(path, path + ".old");
    ASSERT_TRUE(AppendLinkLog(kCommOkLog, "same transaction\n"));
    EXPECT_EQ(link.Log("CommOK.LOG.old"), "first\r\nsame transaction\r\n");
    EXPECT_FALSE(std::filesystem::exists(path));

    RecheckLinkLogs();
    ASSERT_TRUE(AppendLinkLog(kCommOkLog, "second\n"));
    EXPECT_EQ(link.Log("CommOK.LOG"), "second\r\n");
    EXPECT_EQ(link.Log("CommOK.LOG.old"), "first\r\nsame transaction\r\n");

    // Outside transactions the name is looked at again after a second.
    std::filesystem::rename(path, path + ".older");
    link.Clock().Advance(1000);
    ASSERT_TRUE(AppendLinkLog(kCommOkLog, "idle\n"));
    EXPECT_EQ(link.Log("CommOK.LOG"), "idle\r\n");
    EXPECT_EQ(link.Log("CommOK.LOG.older"), "second\r\n");

    std::filesystem::remove(path);
    std::filesystem::create_symlink(path + ".old", path);
    RecheckLinkLogs();
    EXPECT_FALSE(AppendLinkLog(kCommOkLog, "third\n"));
    EXPECT_EQ(link.Log("CommOK.LOG.old"), "first\r\nsame transaction\r\n");
}

// Each transaction looks at its logs' names again: one that was moved away between
// two transactions gets the second one's entries in a fresh file.
TEST_F(Transaction, ALogMovedBetweenTransactionsIsStartedAfresh) {
    std::string reply;
    ASSERT_EQ(SendAndWait(">aa09cc\r", reply), 0);
    const std::string path = link.HelvaneFolder() + "/TQ8/CommSeq.LOG";
    const std::string before = link.Log("CommSeq.LOG");
    ASSERT_FALSE(before.empty());
    std::filesystem::rename(path, path + ".old");
    ASSERT_EQ(SendAndWait(">aa09cc\r", reply), 0);
    EXPECT_EQ(link.Log("CommSeq.LOG.old"), before);
    EXPECT_NE(link.Log("CommSeq.LOG").find("message\t\t>aa09cc"), std::string::npos);
}

TEST_F(Transaction, AFileThatCannotBeOpenedEndsACommandLineRunWith23) {
    CliFileOpenError("/x/LABELS.INI", "Label(1260)"); // interactive: nothing
    EXPECT_EQ(StatusFile("status_log.txt"), "");
    CommandLineRun();
    ReportStatus("=>Loading\n", 10);
    try {
        CliFileOpenError("/x/LABELS.INI", "Label(1260)");
        ADD_FAILURE() << "no exit";
    } catch (const ProcessExit& exit) {
        EXPECT_EQ(exit.code, 23);
    }
    EXPECT_EQ(StatusFile("status.txt"), "=>Loading\r\n");
    EXPECT_EQ(StatusFile("status_pct.txt"), "100");
    const std::string log = StatusFile("status_log.txt");
    EXPECT_NE(log.find("(100%)(100%) \r\n=>ERROR opening file called from: "), std::string::npos);
    EXPECT_NE(log.find("(100%)(100%) Label(1260)"), std::string::npos);
    EXPECT_EQ(desktop.Console(), "\n=>ERROR OPENING FILE: [/x/LABELS.INI]\n");

    // A reason the caller knows follows on its own line.
    EXPECT_THROW(CliFileOpenError("/x/LOGIC.INI", "Logic(4922)", "cannot open /x/LOGIC.INI: No such file"),
                 ProcessExit);
    EXPECT_TRUE(desktop.Console().ends_with(
        "\n=>ERROR OPENING FILE: [/x/LOGIC.INI]\ncannot open /x/LOGIC.INI: No such file\n"))
        << desktop.Console();
}

// A file that opened and was refused for what it holds is said so, not as one
// that cannot be opened; the exit code is the same.
TEST_F(Transaction, AFileRefusedForWhatItHoldsIsSaidSo) {
    TempFolder folder;
    const std::string path = folder / "LOGIC.INI";
    PutFileBytes(path, "[INICIO LOGICA]\r\n[BLOQUE 001]\r\n9\r\n300\r\n");
    CommandLineRun();
    EXPECT_THROW(CliFileOpenError(path, "Logic(4922)", "line 4: a value lies outside 0..255"), ProcessExit);
    EXPECT_EQ(desktop.Console(), "\n=>FILE REFUSED, NOTHING WRITTEN FROM IT: [" + path +
                                     "]\nline 4: a value lies outside 0..255\n");
    const std::string log = StatusFile("status_log.txt");
    EXPECT_NE(log.find("(100%)(100%) \r\n=>File refused for what it holds, called from: "),
              std::string::npos);
    EXPECT_EQ(log.find("ERROR opening file"), std::string::npos) << log;
}

} // namespace
