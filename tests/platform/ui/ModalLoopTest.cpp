// The modal loop, the pump, timers and nesting, driven through the scripted desktop.

#include <gtest/gtest.h>

#include <gmock/gmock.h>

#include <gtest/gtest-spi.h>

#include <thread>

#include "platform/io/ProcessExit.h"
#include "platform/ui/MessageLoop.h"
#include "tests/platform/ui/ProbeDialog.h"
#include "tests/support/ScriptedDesktop.h"

using ::testing::ElementsAre;

namespace {

// Runs dialogs through DoModal on a scripted desktop with a virtual clock, so timers and Sleep
// advance time without real waiting and log entries carry exact stamps. Handlers hooked into the
// probe dialog set timers, pump messages, open nested dialogs or end the loop, while scripts
// queued before DoModal supply the clicks. The tests then compare the dialog's result and the
// order of its log.
class ModalLoop : public DialogTest {
protected:
    void SetUp() override { RegisterProbeTemplates(); }
};

TEST_F(ModalLoop, FirstTickAfterTheShortPeriodThenTheNewPeriod) {
    CProbeDlg dialog;
    dialog.timeStamps = true;
    dialog.onInit = [](CProbeDlg& d) {
        EXPECT_EQ(d.SetTimer(1, 250), 1u);
        return TRUE;
    };
    int ticks = 0;
    dialog.onTimer = [&](CProbeDlg& d, UINT_PTR id) {
        d.Log("timer " + std::to_string(id));
        if (++ticks == 1) d.SetTimer(1, 1000); // restarting only changes the period
        if (ticks == 3) d.EndDialog(IDOK);
    };
    EXPECT_EQ(dialog.DoModal(), IDOK);
    // The new period counts from the tick that set it: 250 + 1000 = 1250, then 2250.
    EXPECT_THAT(dialog.log, ElementsAre("paint @0", "timer 1 @250", "timer 1 @1250", "timer 1 @2250"));
}

// The loop looks at the dialogs and at the windows that set a timer, not at
// every control: a control's own timer is due like the dialog's.
TEST_F(ModalLoop, AControlsOwnTimerIsDueLikeADialogs) {
    CProbeDlg dialog;
    dialog.onInit = [](CProbeDlg& d) {
        CWnd* control = d.GetDlgItem(IDC_NAME);
        // Can be compared exactly later on, because virtual time stands still while the handler
        // runs.
        const std::int64_t now = MonotonicMs();
        EXPECT_EQ(NextTimerDueMs(), std::nullopt);
        control->SetTimer(7, 300);
        EXPECT_EQ(NextTimerDueMs(), now + 300);
        d.SetTimer(1, 500);
        // The nearest timer wins, whichever window owns it: 300 on the control comes before 500 on
        // the dialog, until the control's timer is killed.
        EXPECT_EQ(NextTimerDueMs(), now + 300);
        control->KillTimer(7);
        EXPECT_EQ(NextTimerDueMs(), now + 500);
        d.EndDialog(IDOK);
        return TRUE;
    };
    EXPECT_EQ(dialog.DoModal(), IDOK);
}

TEST_F(ModalLoop, BusyTickIsCoalescedAndTheGridKept) {
    CProbeDlg dialog;
    dialog.timeStamps = true;
    dialog.onInit = [](CProbeDlg& d) {
        d.SetTimer(3, 100);
        return TRUE;
    };
    int ticks = 0;
    dialog.onTimer = [&](CProbeDlg& d, UINT_PTR) {
        d.Log("tick");
        if (++ticks == 1) Sleep(350); // misses the ticks due at 200, 300 and 400
        if (ticks == 3) d.EndDialog(IDOK);
    };
    dialog.DoModal();
    // The first tick sleeps from 100 to 450. The ticks missed meanwhile arrive as a single one at
    // 450, and the next comes at 500, on the old grid of hundreds, not at 550.
    EXPECT_THAT(dialog.log, ElementsAre("paint @0", "tick @100", "tick @450", "tick @500"));
}

TEST_F(ModalLoop, LongOperationPumpsTicksAndClicksGuardedByItsFlag) {
    CProbeDlg dialog;
    dialog.timeStamps = true;
    bool busy = false;
    dialog.onInit = [](CProbeDlg& d) {
        d.SetTimer(1, 250);
        return TRUE;
    };
    dialog.onTimer = [&](CProbeDlg& d, UINT_PTR) { d.Log(busy ? "tick while busy" : "tick"); };
    dialog.onRun = [&](CProbeDlg& d) {
        if (busy) {
            d.Log("run refused");
            return;
        }
        // Must be set before the first PumpMessage, since a pumped click can enter this handler
        // again while the loop below is running.
        busy = true;
        d.BeginWaitCursor();
        EXPECT_TRUE(desktop.WaitCursorShown());
        for (int step = 0; step < 10; ++step) {
            Sleep(100);
            // Events are handled only here, one per call, at the end of each 100 ms step. The tick
            // due at 250 is thus logged at 300, and the click due at 450 takes the turn at 500,
            // pushing the tick due then to 600.
            PumpMessage();
            d.m_progress.SetPos(step);
        }
        d.EndWaitCursor();
        busy = false;
        d.Log("run done");
    };
    desktop.When(IDD_PROBE).After(100).Click(IDC_RUN).After(350).Click(IDC_RUN).After(200).Click(IDCANCEL);
    // The cancel at 700 arrives inside the running operation. DoModal can return only after that
    // handler is done at 1100, so ticks are still logged in between.
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_THAT(dialog.log,
                ElementsAre("paint @0", "click run @100", "tick while busy @300", "click run @500",
                            "run refused @500", "tick while busy @600", "OnCancel @700",
                            "tick while busy @800", "tick while busy @1000", "run done @1100"));
    EXPECT_FALSE(desktop.WaitCursorShown());
}

TEST_F(ModalLoop, NestedDialogFromATickWhileTheOuterTimerKeepsTicking) {
    CProbeDlg outer;
    outer.timeStamps = true;
    bool nestedUp = false;
    outer.onInit = [](CProbeDlg& d) {
        d.SetTimer(1, 200);
        return TRUE;
    };
    int innerResult = 0;
    outer.onTimer = [&](CProbeDlg& d, UINT_PTR) {
        if (nestedUp) {
            d.Log("outer tick, inner up");
            return;
        }
        d.Log("outer tick");
        // Set before the inner DoModal, whose loop also delivers the outer timer's ticks; without
        // it, each of those would open another dialog.
        nestedUp = true;
        CProbeDlg inner(IDD_INNER);
        innerResult = static_cast<int>(inner.DoModal());
        nestedUp = false;
        d.Log("inner closed");
    };
    desktop.When(IDD_INNER)
        .Do([&](CDialog& top) { EXPECT_EQ(TopModalDialog(), &top); })
        .After(500)
        .Click(IDOK);
    // No delay is set, yet the log shows this taking effect at 700, when the inner dialog that
    // opened at 200 closes after its 500 ms.
    desktop.When(IDD_PROBE).Escape();
    EXPECT_EQ(outer.DoModal(), IDCANCEL);
    EXPECT_EQ(innerResult, IDOK);
    EXPECT_THAT(outer.log, ElementsAre("paint @0", "outer tick @200", "outer tick, inner up @400",
                                       "outer tick, inner up @600", "inner closed @700", "OnCancel @700"));
    EXPECT_THAT(desktop.OpenedDialogs(), ElementsAre(IDD_PROBE, IDD_INNER));
}

TEST_F(ModalLoop, ProcessExitFromNestedHandlersLeavesTheModelClean) {
    CProbeDlg outer;
    outer.onInit = [](CProbeDlg& d) {
        d.SetTimer(1, 100);
        return TRUE;
    };
    outer.onTimer = [](CProbeDlg&, UINT_PTR) {
        CProbeDlg inner(IDD_INNER);
        // The return type is spelled out because the body returns nothing: EndProcess leaves by
        // throwing ProcessExit.
        inner.onInit = [](CProbeDlg&) -> BOOL { EndProcess(24); };
        inner.DoModal();
    };
    // The exception has to pass through the inner DoModal, the outer timer handler and the outer
    // DoModal; an ordinary return is a failure.
    try {
        outer.DoModal();
        ADD_FAILURE() << "the exit did not come through";
    } catch (const ProcessExit& exit) {
        EXPECT_EQ(exit.code, 24);
    }
    EXPECT_TRUE(RunningDialogs().empty());
    EXPECT_FALSE(outer.IsAttached());
    CProbeDlg next;
    // Stays open for five periods of the earlier 100 ms timer, so a timer left behind would show
    // in the log.
    desktop.When(IDD_PROBE).After(500).Escape();
    EXPECT_EQ(next.DoModal(), IDCANCEL);
    EXPECT_THAT(next.log, ElementsAre("paint", "OnCancel")) << "no tick of the dead dialog's timer";
}

TEST_F(ModalLoop, EndedInOnInitDialogNeverShowsAndReturnsAtOnce) {
    CProbeDlg dialog;
    dialog.onInit = [](CProbeDlg& d) {
        // Started so that a loop that ran in spite of EndDialog would log a tick or move the
        // clock.
        d.SetTimer(1, 100);
        d.EndDialog(42);
        return TRUE;
    };
    EXPECT_EQ(dialog.DoModal(), 42);
    EXPECT_TRUE(desktop.OpenedDialogs().empty());
    EXPECT_TRUE(dialog.log.empty()) << "no paint and no tick";
    EXPECT_FALSE(dialog.m_progress.IsAttached()) << "the control members are let go";
    EXPECT_EQ(desktop.Clock().MonotonicMs(), 0);
}

TEST_F(ModalLoop, MissingTemplateGivesMinusOne) {
    // Relies on no template being registered under this id.
    CProbeDlg dialog(4711);
    EXPECT_EQ(dialog.DoModal(), -1);
    EXPECT_TRUE(dialog.log.empty());
}

TEST_F(ModalLoop, TimersDieWithTheirWindow) {
    CProbeDlg first;
    first.onInit = [](CProbeDlg& d) {
        d.SetTimer(1, 100);
        return TRUE;
    };
    // Closes before the first tick is due at 100. The second dialog then runs for 1000 ms, long
    // enough for a surviving timer to reach the first log.
    desktop.When(IDD_PROBE).After(50).Escape();
    first.DoModal();
    CProbeDlg second(IDD_INNER);
    desktop.When(IDD_INNER).After(1000).Escape();
    second.DoModal();
    EXPECT_THAT(first.log, ElementsAre("paint", "OnCancel"));
}

TEST_F(ModalLoop, FailingSetTimerReturnsZeroAndNothingTicks) {
    desktop.FailTimers(true);
    CProbeDlg dialog;
    dialog.onInit = [](CProbeDlg& d) {
        EXPECT_EQ(d.SetTimer(1, 250), 0u);
        return TRUE;
    };
    // 2000 ms would have room for eight ticks of 250 ms.
    desktop.When(IDD_PROBE).After(2000).Escape();
    dialog.DoModal();
    EXPECT_THAT(dialog.log, ElementsAre("paint", "OnCancel"));
}

TEST_F(ModalLoop, WorkerThreadPostReachesItsHandler) {
    CProbeDlg dialog;
    std::thread worker;
    dialog.onInit = [&](CProbeDlg& d) {
        // The worker gets the window handle by value and never touches the dialog object, which
        // belongs to this thread.
        HWND window = d.GetSafeHwnd();
        worker = std::thread([window] { ::PostMessage(window, WM_WORKER_DONE, 7, 99); });
        return TRUE;
    };
    // No script closes this dialog; the posted message alone ends it, with its first parameter as
    // the result.
    EXPECT_EQ(dialog.DoModal(), 7);
    worker.join();
    ASSERT_FALSE(dialog.log.empty());
    EXPECT_EQ(dialog.log.back(), "worker done 7 99");
    EXPECT_FALSE(::PostMessage(dialog.m_hWnd, WM_WORKER_DONE, 0, 0)) << "the window is gone";
}

TEST_F(ModalLoop, WaitingForeverFailsTheTestAndEndsTheDialog) {
    // Without a grace period the loop does not wait for a post from another thread, and with no
    // timer or script left nothing could wake it.
    desktop.SetThreadGrace(0);
    CProbeDlg dialog;
    INT_PTR result = 0;
    EXPECT_NONFATAL_FAILURE(result = dialog.DoModal(), "would wait forever");
    EXPECT_EQ(result, IDCANCEL);
}

TEST_F(ModalLoop, VirtualTimeLimitEndsAPollingDialog) {
    desktop.SetVirtualTimeLimit(10'000);
    CProbeDlg dialog;
    dialog.onInit = [](CProbeDlg& d) {
        d.SetTimer(1, 1000);
        return TRUE;
    };
    INT_PTR result = 0;
    EXPECT_NONFATAL_FAILURE(result = dialog.DoModal(), "virtual-time limit");
    EXPECT_EQ(result, IDCANCEL);
    // The tick due exactly at the limit still counts: 1000 to 10000 makes ten.
    EXPECT_EQ(dialog.log.size(), 11u) << "the paint and ten ticks";
}

TEST_F(ModalLoop, ScriptLeftUnusedFailsTheTest) {
    // The inner desktop is destroyed inside the macro's statement, so the failure it reports for
    // the unused click is caught there.
    EXPECT_NONFATAL_FAILURE(
        {
            ScriptedDesktop inner;
            inner.When(IDD_INNER).Click(IDOK);
        },
        "action: dialog 901: click 1");
}

} // namespace
