// The question-and-answer wizard: its first opening, the role and protocol rules,
// the run-mode and schedule controls, the refusals of Next, and the answers kept
// from one run to the next.

#include <gtest/gtest.h>

#include "wizards/qaWizard.h"

#include "resources/celmora/WizardTemplates.h"
#include "tests/support/ScriptedDesktop.h"

namespace {

// The answers live in the global g_qaWizard, which outlasts a single test. Resetting in both the
// constructor and the destructor keeps answers from leaking in from an earlier test or out to a
// later one.
class QaWizardTest : public DialogTest {
protected:
    QaWizardTest() {
        RegisterWizardTemplates();
        ResetQaWizardAnswers();
    }
    ~QaWizardTest() override { ResetQaWizardAnswers(); }
};

// The id must belong to a control of d. Comparing with 0 turns the BOOL into a bool, so the result
// can be compared directly with the bool fields of a case table.
bool Enabled(CDialog& d, int id) {
    return d.GetDlgItem(id)->IsWindowEnabled() != 0;
}

// A sample of the schedule block: an hour, a minute, a weekday, the holiday box and the group
// itself. The same ids are expected disabled under 24/7 and enabled without it.
constexpr int kScheduleControls[] = {IDC_QA_START_HOUR, IDC_QA_STOP_MINUTE, IDC_QA_MONDAY, IDC_QA_HOLIDAY,
                                     IDC_QA_GROUP_SCHEDULE};

// Two DoModal runs on the same object: the first is accepted, and the second must open with what
// the first stored.
TEST_F(QaWizardTest, TheFirstOpeningOffersTheDefaultsAndASecondRunKeepsTheAnswers) {
    desktop.When(IDD_QA_WIZARD)
        .Do([](CDialog& d) {
            EXPECT_EQ(d.GetWindowText(), "qJ App Wizard Q&A");
            EXPECT_EQ(d.IsDlgButtonChecked(IDC_QA_RUN_ALWAYS), 1u);
            // While 24/7 is ticked, the three other run modes must be both unticked and disabled.
            for (int id : {IDC_QA_RUN_SCHEDULE, IDC_QA_RUN_EXTERNAL, IDC_QA_RUN_REMOTE}) {
                EXPECT_EQ(d.IsDlgButtonChecked(id), 0u) << id;
                EXPECT_FALSE(Enabled(d, id)) << id;
            }
            for (int id : kScheduleControls)
                EXPECT_FALSE(Enabled(d, id)) << id;
            // The four fields are joined so that a mismatch prints the whole schedule at once.
            // Hours carry no leading zero: "8", not "08".
            EXPECT_EQ(d.GetDlgItemText(IDC_QA_START_HOUR) + ":" + d.GetDlgItemText(IDC_QA_START_MINUTE) + "-" +
                          d.GetDlgItemText(IDC_QA_STOP_HOUR) + ":" + d.GetDlgItemText(IDC_QA_STOP_MINUTE),
                      "8:30-18:30");
            EXPECT_EQ(d.IsDlgButtonChecked(IDC_QA_FRIDAY), 1u);
            EXPECT_EQ(d.IsDlgButtonChecked(IDC_QA_SATURDAY), 0u);
            EXPECT_EQ(d.GetDlgItemText(IDC_QA_SLAVE_ADDRESS), "1");
            EXPECT_EQ(d.IsDlgButtonChecked(IDC_QA_CREATE_TRENDS), 1u);
            auto* interval = dynamic_cast<CComboBox*>(d.GetDlgItem(IDC_QA_TREND_INTERVAL));
            // A failed ASSERT returns from this lambda only: the remaining checks of the step are
            // skipped, but the script goes on to its clicks.
            ASSERT_NE(interval, nullptr);
            EXPECT_EQ(interval->GetLBText(interval->GetCurSel()), "15 min.");
            EXPECT_TRUE(Enabled(d, IDC_QA_TREND_INTERVAL));
            EXPECT_EQ(d.IsDlgButtonChecked(IDC_QA_ROLE_STANDALONE), 1u);
            // Standalone is neither slave nor master, so controls of both sides must be disabled.
            for (int id : {IDC_QA_SLAVE_OPTO22, IDC_QA_SLAVE_ADDRESS, IDC_QA_MASTER_MODBUS, IDC_QA_MASTER_BACNET,
                           IDC_QA_DUAL_CORE})
                EXPECT_FALSE(Enabled(d, id)) << id;
        })
        .Click(IDC_QA_ROLE_SLAVE)
        .Click(IDC_QA_SLAVE_MODBUS)
        .SetText(IDC_QA_SLAVE_ADDRESS, "17")
        .Check(IDC_QA_RUN_ALWAYS, false)
        .Check(IDC_QA_RUN_REMOTE, false)
        .Check(IDC_QA_CREATE_TRENDS, false)
        .Click(IDOK);
    EXPECT_EQ(g_qaWizard.DoModal(), IDOK);
    // With trends unticked, accepting stores an interval of 1 instead of the 15 offered at the
    // opening.
    EXPECT_EQ(g_qaWizard.m_trendMinutes, 1);
    EXPECT_EQ(g_qaWizard.m_runByRemoteCommand, 0);

    // Puts back a value that contradicts the unticked trends box, so that the 1 expected after the
    // second run can only come from that run.
    g_qaWizard.m_trendMinutes = 15;
    desktop.When(IDD_QA_WIZARD)
        .Do([](CDialog& d) {
            EXPECT_EQ(d.IsDlgButtonChecked(IDC_QA_ROLE_SLAVE), 1u);
            EXPECT_EQ(d.IsDlgButtonChecked(IDC_QA_SLAVE_MODBUS), 1u);
            EXPECT_EQ(d.GetDlgItemText(IDC_QA_SLAVE_ADDRESS), "17");
            EXPECT_TRUE(Enabled(d, IDC_QA_SLAVE_ADDRESS));
            // The interval follows the trends box, which is still unticked from the first run.
            EXPECT_FALSE(Enabled(d, IDC_QA_TREND_INTERVAL));
            // Without 24/7 the opening offers all three other run modes again.
            EXPECT_EQ(d.IsDlgButtonChecked(IDC_QA_RUN_REMOTE), 1u);
            for (int id : kScheduleControls)
                EXPECT_TRUE(Enabled(d, id)) << id;
        })
        .Click(IDCANCEL);
    EXPECT_EQ(g_qaWizard.DoModal(), IDCANCEL);
    // The second run ended in Cancel, so the interval is forced back to 1 without the answers
    // being accepted.
    EXPECT_EQ(g_qaWizard.m_trendMinutes, 1);
}

// One dialog goes through all four roles in a row, and the order matters: slave comes after two
// roles that tick the examples, so its 0 proves that the flags are cleared and not merely left
// alone.
TEST_F(QaWizardTest, TheRoleDecidesTheProtocolControlsAndTheExamples) {
    struct Case {
        int button;
        // Whether the controls of each side must be enabled under this role.
        bool slave, master;
        int examples; // both example flags after the click
    } cases[] = {
        {IDC_QA_ROLE_MASTER, false, true, 1},
        {IDC_QA_ROLE_BOTH, true, true, 1},
        {IDC_QA_ROLE_SLAVE, true, false, 0},
        {IDC_QA_ROLE_STANDALONE, false, false, 0},
    };
    // Set before the opening so that there is a dual core to lose; the last role clicked is
    // standalone, which has no master.
    g_qaWizard.m_useDualCore = 1;
    // The script is kept in a variable so that the loop can append to it; the steps are queued
    // here, ahead of DoModal.
    auto script = desktop.When(IDD_QA_WIZARD);
    for (const Case& c : cases) {
        // The case is captured by value, so each queued check carries its own copy of the
        // expectations.
        script.Click(c.button).Do([c](CDialog& d) {
            for (int id : {IDC_QA_GROUP_SLAVE, IDC_QA_SLAVE_OPTO22, IDC_QA_SLAVE_BACNET, IDC_QA_SLAVE_ADDRESS})
                EXPECT_EQ(Enabled(d, id), c.slave) << c.button << " " << id;
            for (int id : {IDC_QA_GROUP_MASTER, IDC_QA_MASTER_OPTO22, IDC_QA_MASTER_N2, IDC_QA_MASTER_MODBUS,
                           IDC_QA_DUAL_CORE, IDC_QA_WIRED_EXAMPLES, IDC_QA_WIRELESS_EXAMPLES})
                EXPECT_EQ(Enabled(d, id), c.master) << c.button << " " << id;
            // The BACnet master button stays disabled under all four roles, even those with a
            // master.
            EXPECT_FALSE(Enabled(d, IDC_QA_MASTER_BACNET));
            EXPECT_EQ(d.IsDlgButtonChecked(IDC_QA_WIRED_EXAMPLES), static_cast<unsigned>(c.examples));
            EXPECT_EQ(d.IsDlgButtonChecked(IDC_QA_WIRELESS_EXAMPLES), static_cast<unsigned>(c.examples));
        });
    }
    script.Click(IDCANCEL);
    g_qaWizard.DoModal();
    EXPECT_EQ(g_qaWizard.m_useDualCore, 0) << "a role without a master drops the dual core";
}

TEST_F(QaWizardTest, ASlaveProtocolClampsTheAddressIntoItsRange) {
    // Protocol 2 allows 1 to 247, protocol 3 allows 5 to 127, and 0 and 1 allow 1 to 253. The
    // cases push past both ends, and the last one checks that 200, already in range, comes back
    // unchanged.
    struct Case {
        int protocol;
        int address, clamped;
    } cases[] = {{2, 250, 247}, {3, 1, 5}, {3, 200, 127}, {0, 0, 1}, {1, 254, 253}, {0, 200, 200}};
    for (const Case& c : cases)
        EXPECT_EQ(ClampSlaveAddress(c.protocol, c.address), c.clamped) << c.protocol << " " << c.address;

    // The same clamp through the dialog: it acts when a protocol is clicked, so the typed 250
    // becomes 247 on Modbus, and 1 becomes 5 on BACnet.
    desktop.When(IDD_QA_WIZARD)
        .Click(IDC_QA_ROLE_SLAVE)
        .SetText(IDC_QA_SLAVE_ADDRESS, "250")
        .Click(IDC_QA_SLAVE_MODBUS)
        .Do([](CDialog& d) { EXPECT_EQ(d.GetDlgItemText(IDC_QA_SLAVE_ADDRESS), "247"); })
        .SetText(IDC_QA_SLAVE_ADDRESS, "1")
        .Click(IDC_QA_SLAVE_BACNET)
        .Do([](CDialog& d) { EXPECT_EQ(d.GetDlgItemText(IDC_QA_SLAVE_ADDRESS), "5"); })
        .Click(IDCANCEL);
    g_qaWizard.DoModal();
}

// Each case starts from the defaults and breaks one rule, so the message shows which check
// answered. That is why the BACnet slave case also sets address 5: the default 1 lies below the
// BACnet range and would break the address rule as well.
TEST_F(QaWizardTest, NextRefusesInItsOrderAndStaysOpen) {
    struct Case {
        const char* why;
        void (*prepare)(QaWizardAnswers&);
        const char* message;
    } cases[] = {
        {"Modbus address", [](QaWizardAnswers& a) { a.m_slaveProtocol = 2, a.m_slaveAddress = 248; },
         "Address for Modbus RTU:\n1 - 247"},
        {"Opto-22 address, whatever the role", [](QaWizardAnswers& a) { a.m_slaveAddress = 254; },
         "Address for Opto-22 and N2-Open:\n1 - 253"},
        {"BACnet address", [](QaWizardAnswers& a) { a.m_slaveProtocol = 3, a.m_slaveAddress = 4; },
         "Address for BACnet/MSTP:\n5 - 127"},
        {"Modbus on both sides",
         [](QaWizardAnswers& a) { a.m_role = 3, a.m_slaveProtocol = 2, a.m_masterProtocol = 2; },
         "master and slave of modbus without a dual core"},
        {"BACnet slave, Modbus master",
         [](QaWizardAnswers& a) { a.m_role = 3, a.m_slaveProtocol = 3, a.m_slaveAddress = 5, a.m_masterProtocol = 2; },
         "master of modbus and use BACnet/MSTP without dual core"},
        {"start hour 24", [](QaWizardAnswers& a) { a.m_startHour = 24; },
         "Wrong time format, must be from 0:00 to 23:59"},
        {"stop minute 60", [](QaWizardAnswers& a) { a.m_stopMinute = 60; },
         "Wrong time format, must be from 0:00 to 23:59"},
        {"no day, schedule off",
         [](QaWizardAnswers& a) {
             // The defaults have 24/7 on and Saturday off, so clearing Monday to Friday leaves no
             // working day. The refusal must come even though the schedule is not in use.
             a.m_runOnMonday = a.m_runOnTuesday = a.m_runOnWednesday = a.m_runOnThursday = a.m_runOnFriday = 0;
         },
         "At least one week day must be selected for the working schedule"},
    };
    for (const auto& c : cases) {
        ResetQaWizardAnswers();
        c.prepare(g_qaWizard);
        desktop.AnswerMessageBox(IDOK, c.message);
        // Cancel is clicked only to end the script. Had Next been accepted, DoModal would return
        // IDOK, so the IDCANCEL below proves that the dialog stayed open.
        desktop.When(IDD_QA_WIZARD).Click(IDOK).Click(IDCANCEL);
        EXPECT_EQ(g_qaWizard.DoModal(), IDCANCEL) << c.why;
    }

    // No run mode at all: 24/7 ticked off and the three others unticked by hand.
    ResetQaWizardAnswers();
    // After this refusal the script ticks 24/7 again, and the second Next must succeed in the same
    // dialog.
    desktop.AnswerMessageBox(IDOK, "At least one run mode must be selected");
    desktop.When(IDD_QA_WIZARD)
        .Check(IDC_QA_RUN_ALWAYS, false)
        .Check(IDC_QA_RUN_SCHEDULE, false)
        .Check(IDC_QA_RUN_EXTERNAL, false)
        .Check(IDC_QA_RUN_REMOTE, false)
        .Click(IDOK)
        .Click(IDC_QA_RUN_ALWAYS)
        .Click(IDOK);
    EXPECT_EQ(g_qaWizard.DoModal(), IDOK);
    // One box per refusal: eight cases plus the missing run mode make nine. An extra box, for
    // instance on the accepted Next, would fail here.
    EXPECT_EQ(desktop.MessageBoxes().size(), std::size(cases) + 1);
}

} // namespace
