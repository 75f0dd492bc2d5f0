// The stager command of the PLC editor against tq8sim: the chooser and its
// refusals, and each dialog's setpoint writes before the block.

#include <gtest/gtest.h>

#include <algorithm>

#include "instructions/StagerSelector.h"
#include "resources/celmora/PlcPictures.h"
#include "resources/celmora/StagerTemplates.h"
#include "sim/Controller.h"
#include "tests/instructions/InstructionTestSupport.h"

namespace {

// Runs the editor's stager commands from end to end and judges them by what the controller
// received. A test stores a block, opens the editor on it and notes how many frames have arrived,
// then scripts the chooser and the dialog before calling the command, which shows both before it
// returns. FramesFrom picks the setpoint and block writes out of the later frames, so their order
// and their absence can both be checked. A derived fixture passes another number to the base
// constructor to meet the version dialog.
class StagerEditor : public InstructionDialogTest {
protected:
    using InstructionDialogTest::InstructionDialogTest;

    // The frames the controller received since `from` that start with one of `prefixes`.
    std::vector<std::string> FramesFrom(std::size_t from, std::initializer_list<const char*> prefixes) const {
        // Prefixes must not overlap: a frame that starts with two of them would be listed twice.
        // The last two characters are cut off, and the order of arrival is kept.
        std::vector<std::string> found;
        const std::vector<std::string> frames = link.Frames();
        for (std::size_t i = from; i < frames.size(); ++i)
            for (const char* prefix : prefixes)
                if (frames[i].starts_with(prefix)) found.push_back(frames[i].substr(0, frames[i].size() - 2));
        return found;
    }
};

TEST_F(StagerEditor, ANewStaggeredStartWritesItsSetpointsThenTheBlock) {
    SetBlock(0, 5, LogicBlock{});
    std::vector<std::string> writes;
    desktop.AnswerMessageBox(IDOK, "Incorrect indexes, setting default values!");
    InEditor([&](CLogic& e) {
        Open(e, 5);
        // Counted after Open, so any traffic of loading the editor stays out of the comparison.
        const std::size_t before = link.Frames().size();
        desktop.When(IDD_STAGER_CHOOSER).Click(IDC_CHOOSE_STAGGERED_START);
        desktop.When(IDD_STAGGERED_START).Click(IDC_INSTR_ACCEPT);
        e.CreateStagerBlock();
        writes = FramesFrom(before, {">FF27", ">FF2E69"});
    });
    // Checked outside the lambda because a failed ASSERT only returns from the function it stands
    // in; here it ends the test before writes is indexed.
    ASSERT_EQ(writes.size(), 6u);
    // After >FF27 come the register, counted from zero, and then its value: >FF270108 puts 8, the
    // stage count, into ADB-2.
    const char* const setpoints[] = {">FF270001", ">FF270108", ">FF270201", ">FF270300", ">FF270403"};
    for (std::size_t k = 0; k < 5; ++k)
        EXPECT_TRUE(writes[k].starts_with(setpoints[k])) << writes[k];
    EXPECT_TRUE(writes[5].starts_with(">FF2E69")) << writes[5];
    EXPECT_EQ(Stored(0, 5),
              (LogicBlock{kTypeStaggeredStart, kObjBO, 0, kObjResFlt, 0, kObjADB, 0, kObjBI, 0, 4}));
}

TEST_F(StagerEditor, AFailedFifthSetpointWriteLeavesTheBlockUnwritten) {
    SetBlock(0, 5, LogicBlock{});
    // With repeat set the fault stays in force, so another attempt at the fifth register would be
    // refused too; the count of five below shows that none was made.
    link.Site().AddFault({.match = FaultMatch::Prefix,
                          .text = ">FF2704",
                          .kind = FaultKind::NReply,
                          .code = "10",
                          .repeat = true});
    desktop.AnswerMessageBox(IDOK, "Incorrect indexes, setting default values!");
    desktop.AnswerMessageBox(IDOK, "Error writing p-5");
    std::vector<std::string> writes;
    InEditor([&](CLogic& e) {
        Open(e, 5);
        const std::size_t before = link.Frames().size();
        desktop.When(IDD_STAGER_CHOOSER).Click(IDC_CHOOSE_PROP_STAGER);
        desktop.When(IDD_PROP_STAGER).Click(IDC_INSTR_ACCEPT);
        e.CreateStagerBlock();
        writes = FramesFrom(before, {">FF27", ">FF2E69"});
    });
    ASSERT_EQ(writes.size(), 5u) << "four written, the fifth refused, no block";
    EXPECT_TRUE(writes[4].starts_with(">FF2704"));
    // The second setpoint, 4 main stages, stays in the controller: a failure further on does not
    // take back what was already written.
    EXPECT_EQ(link.Device().Point(kSimADB, 1).value, 4.0f);
    EXPECT_EQ(Stored(0, 5), LogicBlock{});
}

TEST_F(StagerEditor, TheChooserShowsFourPicturesAndCancelOpensNothing) {
    SetBlock(0, 5, LogicBlock{});
    InEditor([&](CLogic& e) {
        Open(e, 5);
        const std::size_t before = link.Frames().size();
        desktop.When(IDD_STAGER_CHOOSER).Click(IDCANCEL);
        e.CreateStagerBlock();
        for (int dialog : std::initializer_list<int>{IDD_ALTER_PARALL, IDD_PROP_STAGER, IDD_LEADER_CALC,
                                                     IDD_STAGGERED_START})
            EXPECT_FALSE(Opened(dialog)) << dialog;
        // The prefix >FF2 covers both the setpoint writes of >FF27 and the block write of >FF2E69.
        EXPECT_TRUE(FramesFrom(before, {">FF2"}).empty());
    });
}

TEST_F(StagerEditor, TheChooserDrawsOnePicturePerButton) {
    RegisterPlcPictures();
    desktop.When(IDD_STAGER_CHOOSER).Click(IDC_CHOOSE_LEADER_CALC);
    CStagerSelector chooser;
    EXPECT_EQ(chooser.DoModal(), IDOK);
    EXPECT_EQ(chooser.m_choice, 3);
    // The list takes its element type from the entry that names std::pair; the bare braces of the
    // others cannot supply one.
    for (const auto& [button, bitmap] : {std::pair{IDC_CHOOSE_ALTER_PARALL, IDB_PLC_ALTER_PARALL},
                                         {IDC_CHOOSE_PROP_STAGER, IDB_PLC_PROP_STAGER},
                                         {IDC_CHOOSE_LEADER_CALC, IDB_PLC_LEADER_CALC},
                                         {IDC_CHOOSE_STAGGERED_START, IDB_PLC_STAGGERED_START}}) {
        const PaintRecord* paint = desktop.LastPaint(IDD_STAGER_CHOOSER, button);
        ASSERT_NE(paint, nullptr) << button;
        const auto blits = paint->canvas.All<BitmapOp>();
        ASSERT_FALSE(blits.empty()) << button;
        EXPECT_EQ(blits.back().resourceId, bitmap);
    }
}

TEST_F(StagerEditor, AlternateAtBlockOneIsRefusedAndCancelWritesNothing) {
    SetBlock(0, 1, LogicBlock{});
    desktop.AnswerMessageBox(IDOK, "Do not use instruction # 1 for alternate and paralleling.");
    InEditor([&](CLogic& e) {
        Open(e, 1);
        // Taken once for all three commands, so the refusal and both cancelled dialogs together
        // must leave the controller unwritten.
        const std::size_t before = link.Frames().size();
        desktop.When(IDD_STAGER_CHOOSER).Click(IDC_CHOOSE_ALTER_PARALL);
        e.CreateStagerBlock();
        EXPECT_FALSE(Opened(IDD_ALTER_PARALL));
        desktop.When(IDD_STAGER_CHOOSER).Click(IDC_CHOOSE_LEADER_CALC);
        desktop.AnswerMessageBox(IDOK, "Incorrect indexes, setting default values!");
        desktop.When(IDD_LEADER_CALC).Click(IDCANCEL);
        e.CreateStagerBlock();
        desktop.When(IDD_STAGER_CHOOSER).Click(IDC_CHOOSE_STAGGERED_START);
        desktop.AnswerMessageBox(IDOK, "Incorrect indexes, setting default values!");
        desktop.When(IDD_STAGGERED_START).Click(IDCANCEL);
        e.CreateStagerBlock();
        EXPECT_TRUE(FramesFrom(before, {">FF2"}).empty());
    });
    EXPECT_EQ(Stored(0, 1), LogicBlock{});
}

TEST_F(StagerEditor, ModifyOpensTheStoredTypesDialog) {
    // Operand 4 carries the lagger mode as KByte, numbered 1 here and 2 in the dialog, since
    // stored numbers count from zero. An accept without edits must lead back to the same block.
    const LogicBlock stored{kTypeLeaderCalc, kObjADF, 0, kObjResFlt, 2, kObjADB, 9, kObjKByte, 1, 3};
    SetBlock(0, 9, stored);
    InEditor([&](CLogic& e) {
        Open(e, 9);
        desktop.When(IDD_LEADER_CALC).Click(IDC_INSTR_ACCEPT);
        e.ModifyBlock();
    });
    EXPECT_FALSE(Opened(IDD_STAGER_CHOOSER));
    EXPECT_EQ(Stored(0, 9), stored);
}

class OldStagerEditor : public StagerEditor {
protected:
    OldStagerEditor() : StagerEditor(2730) {}
};

TEST_F(OldStagerEditor, ChoicesTwoToFourNeedFirmware274) {
    SetBlock(0, 5, LogicBlock{});
    InEditor([&](CLogic& e) {
        Open(e, 5);
        for (int button : {IDC_CHOOSE_PROP_STAGER, IDC_CHOOSE_LEADER_CALC, IDC_CHOOSE_STAGGERED_START}) {
            desktop.When(IDD_STAGER_CHOOSER).Click(button);
            desktop.When(IDD_VERSION_ID).Click(IDOK);
            e.CreateStagerBlock();
            // Cleared so that no round depends on a choice the round before left in the editor.
            e.m_presetChoice = 0;
        }
    });
    for (int dialog : std::initializer_list<int>{IDD_PROP_STAGER, IDD_LEADER_CALC, IDD_STAGGERED_START})
        EXPECT_FALSE(Opened(dialog)) << dialog;
}

} // namespace
