// The instruction dialogs opened from the PLC editor against tq8sim: a create
// writes exactly the dialog's block, Cancel writes nothing and reads the block
// again, "Modify" opens a block with its values (and OK gives them back byte for
// byte), and the comment chains through the editor's read and its quiet decode.

#include <gtest/gtest.h>

#include <algorithm>

#include "tests/instructions/InstructionTestSupport.h"

namespace {

using InstructionEditor = InstructionDialogTest;

// Each create starts from an empty block 5 and must send exactly one write frame, compared as a
// whole. That pins the block number, the conversion to stored form and the bytes the dialog leaves
// alone.
TEST_F(InstructionEditor, ACreateWritesTheDialogsBlock) {
    using Command = void (CLogic::*)();
    struct Case {
        const char* name;
        Command command;
        int dialog;
        std::function<void(ScriptedDesktop::Script&)> steps; // ends with the accept
        const char* written;                                 // the write frame, without checksum
    };
    // In the math row block 5 travels as 000004, followed by type 09, ADF-3 as 05 02, the constant
    // 200 as 0C C7 (199) and result 12 as 0B.
    const Case cases[] = {
        {"math", &CLogic::CreateMathBlock, IDD_LOGIC_MATH_COMP,
         [](auto& s) {
             s.Select(IDC_INSTR_KIND1, kObjADF)
                 .SetText(IDC_INSTR_NUMBER1, "3")
                 .Select(IDC_INSTR_KIND2, kObjKByte)
                 .SetText(IDC_INSTR_NUMBER2, "200")
                 .SetText(IDC_INSTR_RESULT, "12")
                 .Click(IDC_INSTR_ACCEPT);
         },
         ">FF2E690000040905020CC7000000000B"},
        {"compare", &CLogic::CreateCompareBlock, IDD_LOGIC_MATH_COMP,
         [](auto& s) {
             // Only the kinds are chosen; the operand numbers and the result keep their initial 1
             // and travel as 00.
             s.Select(IDC_INSTR_KIND1, kObjAI).Select(IDC_INSTR_KIND2, kObjADF).Click(IDC_INSTR_ACCEPT);
         },
         ">FF2E690000040E010005000000000000"},
        {"hour meter", &CLogic::CreateHourMeterBlock, IDD_HOUR_METER,
         [](auto& s) {
             s.Select(IDC_INSTR_KIND1, kObjBI)
                 .SetText(IDC_INSTR_NUMBER1, "2")
                 .Select(IDC_INSTR_KIND2, kObjADF)
                 .SetText(IDC_INSTR_NUMBER2, "20")
                 .SetText(IDC_INSTR_RESULT, "7")
                 .Click(IDC_INSTR_ACCEPT);
         },
         ">FF2E690000041C020105130000000006"},
        {"special", &CLogic::CreateSpecialBlock, IDD_SPECIAL,
         [](auto& s) {
             // The code typed here becomes the type byte itself: 123 is sent as 7B.
             s.SetText(IDC_SPECIAL_CODE, "123")
                 .Select(IDC_INSTR_KIND2, kObjResFlt)
                 .SetText(IDC_INSTR_NUMBER2, "4")
                 .SetText(IDC_INSTR_RESULT, "3")
                 .Click(IDC_INSTR_ACCEPT);
         },
         ">FF2E690000047B000009030000000002"},
        {"section label", &CLogic::CreateSectionLabelBlock, IDD_SECTION_LABEL,
         [](auto& s) {
             // Text goes through the same conversion as numbers. A in p1 stays 41, B in p2 goes
             // from 42 to 41, and the padding blanks alternate between 20 and 1F, with 1F in both
             // p8 and p9.
             s.Select(IDC_INSTR_TYPE, kTypeSectionLabel)
                 .SetText(IDC_SECT_LABEL, "AB")
                 .Click(IDC_INSTR_ACCEPT);
         },
         ">FF2E690000041D4141201F201F201F1F"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetBlock(0, 5, LogicBlock{});
        std::vector<std::string> written;
        InEditor([&](CLogic& e) {
            Open(e, 5);
            // Only frames after this mark are counted, so what was sent while opening the block
            // stays out of the comparison.
            MarkFrames();
            // The script must be queued before the command runs, because the command opens the
            // dialog and returns only after it has closed.
            ScriptedDesktop::Script script = desktop.When(c.dialog);
            c.steps(script);
            (e.*c.command)();
            written = LogicFrames("2E");
        });
        EXPECT_EQ(written, std::vector<std::string>{c.written});
    }
}

// After a cancel the editor must fetch the block again from the controller. The mark is set after
// Open, so the read found below is one caused by the cancelled command and not the one that first
// showed the block.
TEST_F(InstructionEditor, CancelWritesNothingAndReadsTheBlockAgain) {
    const std::pair<int, void (CLogic::*)()> commands[] = {
        {IDD_LOGIC_MATH_COMP, &CLogic::CreateLogicBlock},
        {IDD_HOUR_METER, &CLogic::CreateHourMeterBlock},
        {IDD_TOTALIZER, &CLogic::CreateTotalizerBlock},
        {IDD_SECTION_LABEL, &CLogic::CreateSectionLabelBlock},
        {IDD_SPECIAL, &CLogic::CreateSpecialBlock},
    };
    for (const auto& entry : commands) {
        const int dialog = entry.first;
        const auto command = entry.second;
        SCOPED_TRACE(dialog);
        InEditor([&](CLogic& e) {
            Open(e, 6);
            MarkFrames();
            desktop.When(dialog).Click(IDCANCEL);
            // A new totalizer's NULL input is said at once.
            if (dialog == IDD_TOTALIZER) desktop.AnswerMessageBox(IDOK, "Type allowed for the input operand");
            (e.*command)();
            EXPECT_TRUE(LogicFrames("2E").empty());
            const auto reads = LogicFrames("1E");
            // Other reads may be sent too, so one frame ending in 0005, the zero-based number of
            // block 6, is enough.
            EXPECT_TRUE(std::any_of(reads.begin(), reads.end(), [](const std::string& f) {
                return f.ends_with("0005");
            })) << "block 6 read again";
        });
    }
}

// OK without any change still sends one write, and what it sends must match the stored block in
// every byte. A field that is lost or shifted between stored form, controls and record shows up
// here.
TEST_F(InstructionEditor, ModifyOpensTheBlockAndOkGivesItBackByteForByte) {
    // These blocks are in stored form, so kObjADF, 0 is ADF-1. In the label "Pump Room" the
    // characters in p2, p4, p6, p8 and p9 are therefore one lower.
    const std::pair<LogicBlock, int> blocks[] = {
        {Block({kTypeHystInRange, kObjADF, 0, kObjADF, 1, kObjAI, 2, 0, 6, 8}), IDD_LOGIC_MATH_COMP},
        {Block({kTypeDivide, kObjResFlt, 39, kObjKByte, 9, 0, 0, 0, 0, 39}), IDD_LOGIC_MATH_COMP},
        {Block({kTypeHourMeter, kObjBI, 3, kObjADF, 99, 0, 0, 0, 0, 39}), IDD_HOUR_METER},
        {Block({kTypeTotalizer, kObjBO, 44, 60, 2, kObjResFlt, 7, 0, 0, 8}), IDD_TOTALIZER},
        {Block({kTypeTotalizer, kObjBI, 0, 0, 0, 0, 0, kObjADF, 1, 0}), IDD_TOTALIZER},
        {Block({kTypeSectionLabel, 'P', 'u' - 1, 'm', 'p' - 1, ' ', 'R' - 1, 'o', 'o' - 1, 'm' - 1}),
         IDD_SECTION_LABEL},
        {Block({125, kObjNone, 0, kObjResFlt, 3, kObjADF, 4, kObjAI, 5, 9}), IDD_SPECIAL},
    };
    for (const auto& entry : blocks) {
        const LogicBlock& stored = entry.first;
        const int dialog = entry.second;
        SCOPED_TRACE(stored.type);
        SetBlock(0, 9, stored);
        InEditor([&](CLogic& e) {
            Open(e, 9);
            MarkFrames();
            desktop.When(dialog).Click(IDC_INSTR_ACCEPT);
            e.ModifyBlock();
        });
        EXPECT_EQ(Stored(0, 9), stored);
        EXPECT_EQ(LogicFrames("2E").size(), 1u);
    }
}

// A comment of 35 characters fills blocks 20 to 24, and the new text of ten needs only two. The
// rewrite has to start at the head of the chain and empty the blocks left over, or the tail of the
// old comment would remain in the program.
TEST_F(InstructionEditor, AChainRewrittenThroughModify) {
    const std::vector<LogicBlock> chain = CommentChainBlocks(std::string(35, 'c'));
    for (std::size_t i = 0; i < chain.size(); ++i)
        SetBlock(0, 20 + static_cast<int>(i), chain[i]);
    // The question names the range the new text will take, blocks 20 to 21, and the rewrite goes
    // ahead on Yes.
    desktop.AnswerMessageBox(IDYES, "[20-21]");
    InEditor([&](CLogic& e) {
        // Block 22 is in the middle of the chain; the dialog still works from its first block, 20.
        Open(e, 22);
        MarkFrames();
        desktop.When(IDD_SECTION_LABEL).SetText(IDC_SECT_LONG_TEXT, "0123456789").Click(IDC_INSTR_ACCEPT);
        e.ModifyBlock();
        EXPECT_EQ(LogicFrames("2E").size(), 5u)
            << "two written, three emptied; the editor writes nothing more";
    });
    // The high digit of p1 is the length of the chain and the low digit the position in it: 0x21
    // is the first of two blocks, 0x22 the second.
    EXPECT_EQ(Stored(0, 20).p1, 0x21);
    EXPECT_EQ(Stored(0, 21).p1, 0x22);
    for (int block = 22; block <= 24; ++block)
        EXPECT_EQ(Stored(0, block), LogicBlock{}) << block;
}

// Merely reading the first block of a comment makes the editor follow the chain and collect the
// whole text in m_chains, without opening the label dialog.
TEST_F(InstructionEditor, TheQuietDecodeReadsTheChainAndShowsNoWindow) {
    const std::vector<LogicBlock> chain = CommentChainBlocks("Chiller plant start");
    // The frames expected below name three blocks, so the text must really fill three.
    ASSERT_EQ(chain.size(), 3u);
    for (std::size_t i = 0; i < chain.size(); ++i)
        SetBlock(0, 20 + static_cast<int>(i), chain[i]);
    Run([&](CLogic& e) {
        // Starts on the block before the chain, so that the reads of the chain come after the
        // mark.
        Open(e, 19);
        MarkFrames();
        Show(e, 20);
        e.ReadBlock();
        const auto reads = LogicFrames("1E");
        // Hex 13, 14 and 15 are 19, 20 and 21, the zero-based numbers of blocks 20, 21 and 22.
        for (const char* frame : {">FF1E69000013", ">FF1E69000014", ">FF1E69000015"})
            EXPECT_NE(std::find(reads.begin(), reads.end(), frame), reads.end()) << frame;
        EXPECT_EQ(e.m_chains.text, "Chiller plant start");
    });
    EXPECT_FALSE(Opened(IDD_SECTION_LABEL));
}

// The timer's reload register is written before the editor writes the block.
TEST_F(InstructionEditor, TheTimerWritesItsReloadRegisterThenTheBlock) {
    SetBlock(0, 5, LogicBlock{});
    InEditor([&](CLogic& e) {
        Open(e, 5);
        MarkFrames();
        // LogicFrames would give only the block frames. The order of register and block writes can
        // be seen only in the full list, so the test remembers where that list stood.
        const std::size_t before = link.Frames().size();
        desktop.When(IDD_TIMER)
            .Select(IDC_TIMER_MODE, 1)
            .SetText(IDC_TIMER_ADI, "5")
            .SetText(IDC_TIMER_RELOAD, "300")
            .SetText(IDC_INSTR_RESULT, "3")
            .Click(IDC_INSTR_ACCEPT);
        e.CreateTimerBlock();
        const std::vector<std::string> frames = link.Frames();
        std::vector<std::string> writes;
        // Keeps the two kinds of write, FF26 for the register and FF2E69 for the block, in the
        // order they were sent.
        for (std::size_t i = before; i < frames.size(); ++i)
            if (frames[i].starts_with(">FF26") || frames[i].starts_with(">FF2E69")) writes.push_back(frames[i]);
        ASSERT_EQ(writes.size(), 2u);
        // 04 is ADI-5 counted from 0, and 012C is 300.
        EXPECT_TRUE(writes[0].starts_with(">FF2604012C")) << writes[0];
        EXPECT_TRUE(writes[1].starts_with(">FF2E69")) << writes[1];
    });
    // Stored form again: mode 1 as it is, ADI-5 as 4 and timer 3 as 2.
    EXPECT_EQ(Stored(0, 5), (LogicBlock{kTypeTimer, 1, 4, 0, 0, 0, 0, 0, 0, 2}));
    EXPECT_EQ(link.Device().Point(kSimADI, 4).value, 300.0f);
}

// The register goes first, so when its write fails no block has been sent yet. The dialog then
// ends as cancelled and block 5 stays empty, so no timer is stored without its reload value.
TEST_F(InstructionEditor, AFailedReloadWriteLeavesTheBlockUnwritten) {
    SetBlock(0, 5, LogicBlock{});
    link.Site().AddFault(
        {.match = FaultMatch::Prefix, .text = ">FF2604", .kind = FaultKind::NReply, .code = "10", .repeat = true});
    desktop.AnswerMessageBox(IDOK, "Error writing p-1");
    InEditor([&](CLogic& e) {
        Open(e, 5);
        MarkFrames();
        desktop.When(IDD_TIMER)
            .Select(IDC_TIMER_MODE, 1)
            .SetText(IDC_TIMER_ADI, "5")
            .SetText(IDC_TIMER_RELOAD, "300")
            .Click(IDC_INSTR_ACCEPT);
        e.CreateTimerBlock();
        EXPECT_TRUE(LogicFrames("2E").empty());
    });
    EXPECT_EQ(Stored(0, 5), LogicBlock{});
}

TEST_F(InstructionEditor, MoreCreatesStoreTheirBlocks) {
    struct Case {
        const char* name;
        void (CLogic::*command)();
        int dialog;
        std::function<void(ScriptedDesktop::Script&)> steps;
        LogicBlock stored;
    };
    // The blocks are compared in stored form: a jump over 5 keeps 4 in p2, and BO-60 is kept as 59
    // while circuit 7 in p1 is not shifted.
    const Case cases[] = {
        {"call to 256 calls 257", &CLogic::CreateSubCallBlock, IDD_SUB_CALL,
         [this](auto& s) {
             // A target of 256 is not accepted as typed: the message appears and the call goes to
             // 257. Counted from 0 that is 256, or 0x0100, whose high byte is the 1 in p5.
             desktop.AnswerMessageBox(IDOK, "blocks multiple of 256 can not be stored");
             s.SetText(IDC_CALL_TARGET, "256").Click(IDC_INSTR_ACCEPT);
         },
         LogicBlock{kTypeSubCall, 0, 0, 0, 0, 1, 0, 0, 0, 0}},
        {"jump over 5", &CLogic::CreateJumpBlock, IDD_JUMP,
         [](auto& s) { s.SetText(IDC_JUMP_DISTANCE, "5").Click(IDC_INSTR_ACCEPT); },
         LogicBlock{kTypeJump, 0, 4, 0, 0, 0, 0, 0, 0, 0}},
        {"lighting group from BO-60", &CLogic::CreateLightGroupBlock, IDD_LIGHT_GROUP,
         [](auto& s) {
             s.SetText(IDC_LIGHT_CIRCUIT1, "7")
                 .SetText(IDC_INSTR_RESULT, "60")
                 .Click(IDC_LIGHT_SOURCE_BO)
                 .Click(IDC_INSTR_ACCEPT);
         },
         LogicBlock{kTypeLightGroup, 7, 0, 0, 0, 0, 0, 0, 0, 59}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetBlock(0, 10, LogicBlock{});
        InEditor([&](CLogic& e) {
            Open(e, 10);
            ScriptedDesktop::Script script = desktop.When(c.dialog);
            c.steps(script);
            (e.*c.command)();
        });
        EXPECT_EQ(Stored(0, 10), c.stored);
    }
}

// The chooser decides which dialog follows. Cancelling it must open neither of the two; choosing
// single/double leads on to the assignment dialog, whose block is then stored.
TEST_F(InstructionEditor, TheOutputChooserOpensItsChoiceOrNothing) {
    SetBlock(0, 5, LogicBlock{});
    InEditor([&](CLogic& e) {
        Open(e, 5);
        MarkFrames();
        desktop.When(IDD_OUTPUT_CHOOSER).Click(IDCANCEL);
        e.CreateOutputAssignBlock();
        // This has to be checked before the second round, which does open the assignment dialog.
        EXPECT_FALSE(Opened(IDD_ASSIGN_OUTPUT));
        EXPECT_FALSE(Opened(IDD_MULTI_TRANSFER));
        desktop.When(IDD_OUTPUT_CHOOSER).Click(IDC_CHOOSE_SINGLE_DOUBLE);
        desktop.When(IDD_ASSIGN_OUTPUT)
            .Select(IDC_INSTR_KIND1, kObjBI)
            .Select(IDC_INSTR_KIND2, kObjBO)
            .Click(IDC_INSTR_ACCEPT);
        e.CreateOutputAssignBlock();
    });
    // Only the kinds were chosen, so BI-1 is assigned to BO-1 and both numbers are stored as 0.
    EXPECT_EQ(Stored(0, 5), (LogicBlock{kTypeOutAssign, kObjBI, 0, kObjBO, 0, 0, 0, 0, 0, 0}));
}

TEST_F(InstructionEditor, CancelledNewDialogsWriteNothing) {
    const std::pair<int, void (CLogic::*)()> commands[] = {
        {IDD_TIMER, &CLogic::CreateTimerBlock},
        {IDD_JUMP, &CLogic::CreateJumpBlock},
        {IDD_SUB_CALL, &CLogic::CreateSubCallBlock},
        {IDD_LIGHT_GROUP, &CLogic::CreateLightGroupBlock},
    };
    for (const auto& entry : commands) {
        SCOPED_TRACE(entry.first);
        // Taken before the editor opens, so the check covers the whole session, from opening the
        // block to leaving the editor.
        const std::size_t before = link.Frames().size();
        InEditor([&](CLogic& e) {
            Open(e, 6);
            desktop.When(entry.first).Click(IDCANCEL);
            (e.*entry.second)();
        });
        const std::vector<std::string> frames = link.Frames();
        // The short prefix matches block writes (FF2E) and register writes (FF26) alike, so a
        // cancelled timer must not touch its reload register either.
        for (std::size_t i = before; i < frames.size(); ++i)
            EXPECT_FALSE(frames[i].starts_with(">FF2")) << frames[i];
    }
}

class OldFirmwareEditor : public InstructionEditor {
protected:
    // Hands 2730 to the shared fixture in place of its default; the test below needs a controller
    // without long comments.
    OldFirmwareEditor() : InstructionEditor(2730) {}
};

// The same chain is stored as in the quiet decode test above, but here the editor must not follow
// it: the text stays empty and no dialog opens.
TEST_F(OldFirmwareEditor, BelowTheLongCommentsTheQuietDecodeReadsNothing) {
    const std::vector<LogicBlock> chain = CommentChainBlocks("Chiller plant start");
    for (std::size_t i = 0; i < chain.size(); ++i)
        SetBlock(0, 20 + static_cast<int>(i), chain[i]);
    Run([&](CLogic& e) {
        Show(e, 20);
        MarkFrames();
        e.ReadBlock();
        const auto reads = LogicFrames("1E");
        // Hex 14 is block 21, the second of the chain. Block 20 is the one being shown, so a read
        // of it would prove nothing.
        EXPECT_EQ(std::count(reads.begin(), reads.end(), ">FF1E69000014"), 0);
        EXPECT_EQ(e.m_chains.text, "");
    });
    EXPECT_FALSE(Opened(IDD_SECTION_LABEL));
}

} // namespace
