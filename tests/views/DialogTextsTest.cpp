// The captions, help texts and messages of the dialogs, in every language:
// Windows-1252, never UTF-8 that skipped the conversion.

#include <gtest/gtest.h>

#include "views/CalibAI.h"
#include "views/CalibAITables.h"
#include "views/CommSatusExpanded.h"
#include "views/Reset.h"

#include <unistd.h>

#include <bit>
#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "device/FactoryTest.h"
#include "link/Frame.h"
#include "link/SendAndWait.h"
#include "link/Tables.h"
#include "platform/io/Encoding.h"
#include "platform/io/Paths.h"
#include "platform/ui/DialogTemplate.h"
#include "resources/celmora/CelmoraTemplates.h"
#include "resources/celmora/ConfigTemplates.h"
#include "resources/celmora/MaintenanceTemplates.h"
#include "resources/celmora/PanelPictures.h"
#include "resources/celmora/PanelTemplates.h"
#include "resources/celmora/ProjectTemplates.h"
#include "resources/celmora/ShellTemplates.h"
#include "state/Identity.h"
#include "state/RunMode.h"
#include "state/Settings.h"
#include "tests/support/CurrentFolder.h"
#include "tests/views/ViewFixtures.h"
#include "tests/views/ViewsTestSupport.h"
#include "views/Operar.h"
#include "views/Priority.h"
#include "views/TQ8.h"

namespace {

// One list collects the texts of three dialogs in all six languages and is judged only at the end,
// so one wrong string does not hide the next.
TEST_F(CurrentFirmwareView, CaptionsHelpTextsAndMessagesAreWindows1252InEveryLanguage) {
    std::vector<std::string> texts;
    // Makes a step for a dialog script that adds the open dialog's texts to the list. It holds the
    // list by reference, so the list has to outlive the scripts.
    auto collect = [&texts](int templateId) { return CollectDialogTexts(texts, templateId); };
    for (int language = 0; language < 6; ++language) {
        g_language = language;
        // Answers and steps are queued before DoModal, because DoModal returns only once the
        // dialog has closed. The answers are used up in the order the boxes appear.
        desktop.AnswerMessageBox(IDNO); // the restart question
        desktop.AnswerMessageBox(IDOK); // the bootloader help
        desktop.When(IDD_RESET).Do(collect(IDD_RESET)).Click(IDC_RESET_DEVICE).Click(IDC_RESET_HELP).Escape();
        CReset reset;
        reset.DoModal();

        desktop.When(IDD_COMM_STATUS_EXPANDED).Do(collect(IDD_COMM_STATUS_EXPANDED)).Escape();
        CCommSatusExpanded statistics;
        statistics.DoModal();

        desktop.AnswerMessageBox(IDOK); // the integration help
        desktop.AnswerMessageBox(IDOK); // the NTC help
        desktop.When(IDD_CALIB_AI)
            .Do(collect(IDD_CALIB_AI))
            .Click(IDC_CALIB_INTEGRATION_HELP)
            .Click(IDC_CALIB_NTC_HELP)
            .Escape();
        CCalibAI calibration;
        calibration.DoModal();
        // Runs from -1 to kInputTypeCount inclusive, one code past each end of 0..kInputTypeCount
        // - 1, so the texts given for codes outside the table are checked too.
        for (int code = -1; code <= kInputTypeCount; ++code) {
            texts.push_back(InputTypeHelp(code));
            texts.push_back(ValueLabel(code));
        }
    }
    // Four boxes per language, restart question, bootloader help, integration help and NTC help,
    // make 4 * 6 = 24. A box that failed to open would otherwise leave its text unchecked.
    EXPECT_EQ(desktop.MessageBoxes().size(), 24u);
    for (const MessageBoxRecord& box : desktop.MessageBoxes())
        texts.push_back(box.text);
    // These tables are added whole, all six languages at once, because the dialog runs above need
    // not bring each of their entries on screen.
    for (const Texts6* six : {&kCalibNtcRepaired, &kCalibListName, &kCalibListUsb, &kCalibListAddress,
                              &kCalibListTitle, &kCalibListColumns, &kCalibIntegrationText})
        texts.insert(texts.end(), six->begin(), six->end());
    // The failing text is converted to UTF-8 for the report, so that its accented letters can be
    // read in the test output.
    for (const std::string& text : texts)
        EXPECT_FALSE(HoldsUtf8(text)) << Cp1252ToUtf8(text);
}

TEST_F(PanelTest, CaptionsStatusTextsAndMessagesAreWindows1252InEveryLanguage) {
    std::vector<std::string> texts;
    auto collect = [&texts](int templateId) { return CollectDialogTexts(texts, templateId); };
    for (int language = 0; language < 6; ++language) {
        g_language = language;
        // The previous language ended with writes to table 6B refused. That fault lasts until it
        // is cleared, and would make the first lock of this round fail.
        link.Site().With([](SimSite& site) { site.Faults().Clear(); });
        Device().SetEeprom(kLockAddress, 0xFF); // the refused write of the last round still took
        // Five boxes per language: lock and unlock on the first panel, lock and unlock on the
        // operator panel, and the refused lock at the end.
        for (int i = 0; i < 5; ++i) // the lock messages of both panels and the operator panel's error
            desktop.AnswerMessageBox(IDOK);
        desktop.When(IDD_TQ8)
            .Do(collect(IDD_TQ8))
            .Check(IDC_TQ8_LOCK, true)
            .Check(IDC_TQ8_LOCK, false)
            .Escape();
        CTQ8 panel;
        panel.DoModal();

        auto operate = desktop.When(IDD_OPERAR);
        operate.Do(collect(IDD_OPERAR));
        // The five buttons of each row have consecutive ids, so the first id plus b reaches them.
        // Texts are collected after each click because the next click may replace the status text.
        for (int b = 0; b < 5; ++b)
            operate.Click(IDC_OPER_ALL_ON + b)
                .Do(collect(IDD_OPERAR))
                .Click(IDC_OPER_GROUPS_ON + b)
                .Do(collect(IDD_OPERAR));
        // Continues the script begun above. The fault is set after the unlock, so the first two
        // lock changes succeed and the third brings up the error message.
        operate.Check(IDC_OPER_LOCK, true)
            .Check(IDC_OPER_LOCK, false)
            .Do([this](CDialog&) { FailCommand("2E6B"); })
            .Check(IDC_OPER_LOCK, true)
            .Escape();
        COperar operatorPanel;
        operatorPanel.DoModal();

        // Time runs for 400 ms before the texts are collected, so that those filled in by a timer
        // by then are included.
        desktop.When(IDD_PRIORITY).After(400).Do(collect(IDD_PRIORITY)).Escape();
        CPriority priorities;
        priorities.DoModal();
    }
    // Five boxes in each of six languages: 5 * 6 = 30.
    EXPECT_EQ(desktop.MessageBoxes().size(), 30u);
    for (const MessageBoxRecord& box : desktop.MessageBoxes())
        texts.push_back(box.text);
    for (const std::string& text : texts)
        EXPECT_FALSE(HoldsUtf8(text)) << Cp1252ToUtf8(text);
}

} // namespace
