// CFuncionTimer: the fields each mode opens, the control-bit line, and the
// reload register read at opening and written at OK (values, failed reads,
// failed writes).

#include <gtest/gtest.h>

#include "instructions/FuncionTimer.h"
#include "platform/io/Encoding.h"
#include "tests/instructions/InstructionTestSupport.h"

namespace {

// Runs the timer dialog against a simulated controller: each test hands over a block in shown
// form, scripts the controls, then looks at the dialog's fields, the record or the ADI registers.
// The dialog works on two stores, the block that goes back to the caller and the reload register,
// which it reads on opening and writes itself at OK. A failed register write turns OK into a
// cancel, so the block is not accepted.
class Timer : public InstructionDialogTest {
protected:
    // Takes the number as the dialog shows it; the device counts from 0, so ADI-5 is point 4. The
    // reference lets a test both set and check the register.
    float& Adi(int oneBased) { return link.Device().Point(kSimADI, oneBased - 1).value; }
};

TEST_F(Timer, EachModeEnablesItsFields) {
    struct Case {
        int mode;
        bool reload, operands;
    };
    // Modes 1 and 2 use the reload register, 3 and 4 the operands, and 0 neither, so no mode opens
    // both groups.
    const Case cases[] = {{0, false, false}, {1, true, false}, {2, true, false}, {3, false, true}, {4, false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        Hand(Block({kTypeTimer, 0, 1, 0, 1, 0, 1, 0, 1, 1}));
        RunDialog<CFuncionTimer>(
            IDD_TIMER,
            [&](auto& s) {
                s.Select(IDC_TIMER_MODE, c.mode).Do([&](CDialog& d) {
                    auto enabled = [&d](int id) { return d.GetDlgItem(id)->IsWindowEnabled() != 0; };
                    EXPECT_EQ(enabled(IDC_TIMER_ADI), c.reload);
                    EXPECT_EQ(enabled(IDC_TIMER_RELOAD), c.reload);
                    EXPECT_EQ(enabled(IDC_INSTR_KIND2), c.operands);
                    EXPECT_EQ(enabled(IDC_INSTR_NUMBER3), c.operands);
                });
            },
            true);
    }
}

TEST_F(Timer, LeavingTheTimerNumberNamesItsControlBit) {
    Hand(Block({kTypeTimer, 1, 5, 0, 1, 0, 1, 0, 1, 1}));
    RunDialog<CFuncionTimer>(
        IDD_TIMER,
        [](auto& s) {
            // Moving the focus off the number is what renews the line. The block is in mode 1,
            // where the reload field is enabled and can take the focus.
            s.SetText(IDC_INSTR_RESULT, "3").Focus(IDC_TIMER_RELOAD).Do([](CDialog& d) {
                EXPECT_EQ(d.GetDlgItemText(IDC_TIMER_CONTROL_BIT), "TM-3   bit de control  =  RES_BIT-23");
            });
        },
        true);
}

TEST_F(Timer, OpensWithTheReloadValueAndWritesItAtOk) {
    // The fraction is cut, not rounded: 120.9 is shown as 120.
    Adi(5) = 120.9f;
    Hand(Block({kTypeTimer, 1, 5, 0, 1, 0, 1, 7, 8, 2}), 12);
    RunDialog<CFuncionTimer>(
        IDD_TIMER,
        [](auto& s) {
            s.Do([](CDialog& d) {
                 EXPECT_EQ(d.GetDlgItemText(IDC_TIMER_RELOAD), "120");
                 EXPECT_EQ(d.GetDlgItemText(IDC_INSTR_CAPTION), W("Operación bloque [12] TIMER"));
             })
                .SetText(IDC_TIMER_RELOAD, "300")
                .Click(IDC_INSTR_ACCEPT);
        },
        false);
    EXPECT_EQ(g_instructionAccepted, 1);
    EXPECT_EQ(Adi(5), 300.0f);
    EXPECT_EQ(Record(), Block({kTypeTimer, 1, 5, 0, 1, 0, 1, 7, 8, 2})) << "p7 and p8 as they came";
}

TEST_F(Timer, AnUnreadRegisterIsSaidOnceAndWrittenOnlyWhenChanged) {
    Adi(5) = 77;
    // The unchanged pass has to come first: the register is set to 77 only once, and the changed
    // pass leaves 9 in it.
    for (const bool changed : {false, true}) {
        SCOPED_TRACE(changed);
        link.Site().AddFault({.match = FaultMatch::Prefix, .text = ">FF160402", .kind = FaultKind::NReply, .code = "10",
                              .repeat = true});
        desktop.AnswerMessageBox(IDOK, "Could not read from the controller: ADI-5.");
        Hand(Block({kTypeTimer, 1, 5, 0, 1, 0, 1, 0, 1, 1}));
        const auto texts = RunDialog<CFuncionTimer>(
            IDD_TIMER,
            [&](auto& s) {
                if (changed) s.SetText(IDC_TIMER_RELOAD, "9");
                s.Click(IDC_INSTR_ACCEPT);
            },
            false);
        // The fault repeats until it is cleared, and each pass adds its own.
        link.Site().With([](SimSite& site) { site.Faults().Clear(); });
        EXPECT_EQ(texts.size(), 1u);
        EXPECT_EQ(g_instructionAccepted, 1);
        EXPECT_EQ(Adi(5), changed ? 9.0f : 77.0f);
    }
}

TEST_F(Timer, AFailedReloadWriteEndsTheDialogWithoutTheBlock) {
    link.Site().AddFault(
        {.match = FaultMatch::Prefix, .text = ">FF2604", .kind = FaultKind::NReply, .code = "10", .repeat = true});
    desktop.AnswerMessageBox(IDOK, "Error writing p-1");
    Hand(Block({kTypeTimer, 1, 5, 0, 1, 0, 1, 0, 1, 1}));
    CFuncionTimer dialog;
    desktop.When(IDD_TIMER).SetText(IDC_TIMER_RELOAD, "300").Click(IDC_INSTR_ACCEPT);
    // OK was clicked, yet the caller gets IDCANCEL and so has no block to write.
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(g_instructionAccepted, 0);
}

} // namespace
