// The editor's block commands against tq8sim, with a stand-in that plays every
// instruction dialog and chooser: the create commands' type check and hand-off,
// the copy-back byte for byte, the choosers' presets and firmware gate, "Modify",
// disable and enable, the program end, copy and the gateway paste, "Paste ++".

#include <gtest/gtest.h>

#include "device/DeviceTexts.h"
#include "instructions/DialogRegistration.h"
#include "plc/EditorCommands.h"
#include "plc/InstructionDialogs.h"
#include "resources/celmora/CelmoraTemplates.h"
#include "resources/celmora/InstructionTemplates.h"
#include "resources/celmora/ShellTemplates.h"
#include "resources/celmora/StagerTemplates.h"
#include "tests/plc/PlcEditorTestSupport.h"
#include "tests/support/StateGroups.h"

namespace {

// Text of the refusal box. A test queues it before a command that must refuse, since the box comes
// up while the command is still running.
constexpr const char* kNotEmpty = "Block is not empty, delete and re-create";

bool IsChooser(int templateId) {
    return templateId == IDD_OUTPUT_CHOOSER || templateId == IDD_PROPORTIONAL_CHOOSER ||
           templateId == IDD_STAGER_CHOOSER;
}

// Fixture that replaces the dialogs with one function, so that a command runs through without user
// input. Each opening is logged in order in opened; edit and choice decide how the dialog ends.
class BlockCommands : public PlcEditor {
protected:
    KeptStateGroups keptStandIn_{g_instructionDialogStandIn};

    explicit BlockCommands(SimLinkOptions options = {}) : PlcEditor(std::move(options)) {
        RegisterCelmoraTemplates(); // the firmware gate
        g_instructionDialogStandIn = [this](int templateId) {
            // The record is copied before edit can change it, so opened shows what the command
            // handed over and not what the dialog made of it.
            opened.push_back({templateId, g_instructionExchange});
            if (IsChooser(templateId)) return choice;
            // Only an edit function that is set accepts the dialog. With an empty one the record
            // and the accepted flag stay as the command left them, which plays Cancel.
            if (edit) {
                edit(g_instructionExchange);
                g_instructionAccepted = 1;
            }
            return 0;
        };
    }

    // Showing a block only sets its number here; the explicit read brings in its contents. The
    // paste tests call Show alone for their targets, which need no read first.
    static void Open(CLogic& e, int blockNumber) {
        Show(e, blockNumber);
        e.ReadBlock();
    }
    std::vector<int> OpenedTemplates() const {
        std::vector<int> ids;
        for (const auto& o : opened)
            ids.push_back(o.templateId);
        return ids;
    }

    struct Opened {
        int templateId;
        InstructionExchangeRecord record; // as the dialog found it
    };
    // Grows over the whole test, so a test that loops over cases must clear it before each one.
    std::vector<Opened> opened;
    std::function<void(InstructionExchangeRecord&)> edit; // empty: the dialog is cancelled
    int choice = 0;                                       // what the choosers answer
};

using Command = void (CLogic::*)();

// No edit is set, so every dialog that opens is cancelled. What is tested is the hand-over alone:
// the type check, the record the dialog receives and the read that follows it.
TEST_F(BlockCommands, CreateCommandsCheckTheTypeAndHandTheBlockOver) {
    struct Case {
        const char* name;
        LogicBlock stored;
        Command command;
        int dialog; // 0: refused
        int type;   // handed over
        int family;
    };
    // Three situations mix here. An empty block gets the command's default type, so
    // CreateMathBlock hands over kTypeAdd; a block the command accepts keeps its own type, as
    // SUBTRACT does; a block of another kind is refused. Special has no default, so its type stays
    // 0 on an empty block.
    const Case cases[] = {
        {"ADD on an empty block", Block({}), &CLogic::CreateMathBlock, IDD_LOGIC_MATH_COMP, kTypeAdd, 1},
        {"AND on an empty block", Block({}), &CLogic::CreateLogicBlock, IDD_LOGIC_MATH_COMP, kTypeAnd, 2},
        {"COMPARE >= on an empty block", Block({}), &CLogic::CreateCompareBlock, IDD_LOGIC_MATH_COMP,
         kTypeCompareGreaterEqual, 3},
        {"SUBTRACT keeps its type", Block({kTypeSubtract, kObjADF, 1}), &CLogic::CreateMathBlock,
         IDD_LOGIC_MATH_COMP, kTypeSubtract, 1},
        {"LIMITS is also a logic block", Block({kTypeLimits, kObjADF, 1}), &CLogic::CreateLogicBlock,
         IDD_LOGIC_MATH_COMP, kTypeLimits, 2},
        {"math on an AND block", Block({kTypeAnd, kObjBI, 1}), &CLogic::CreateMathBlock, 0, 0, 0},
        {"jump on a timer", Block({kTypeTimer, kObjBI, 1}), &CLogic::CreateJumpBlock, 0, 0, 0},
        {"timer on an empty block", Block({}), &CLogic::CreateTimerBlock, IDD_TIMER, kTypeTimer, 0},
        {"jump on a jump", Block({kTypeJump, kObjBI, 1, 0, 3}), &CLogic::CreateJumpBlock, IDD_JUMP, kTypeJump,
         0},
        {"special on an empty block", Block({}), &CLogic::CreateSpecialBlock, IDD_SPECIAL, 0, 0},
        {"special on a special block", Block({105, kObjADF, 2}), &CLogic::CreateSpecialBlock, IDD_SPECIAL,
         105, 0},
        {"special on an ADD block", Block({kTypeAdd, kObjADF, 2}), &CLogic::CreateSpecialBlock, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        opened.clear();
        SetBlock(0, 5, c.stored);
        if (c.dialog == 0) desktop.AnswerMessageBox(IDOK, kNotEmpty);
        Run([&](CLogic& e) {
            Open(e, 5);
            // The record is global and outlives a case. The LIMITS case expects family 2, and
            // without this reset that 2 could still be there when the timer case expects 0.
            g_instructionExchange.family = 0;
            // Marked after Open, so that the read done by Open is not counted as the read after
            // the dialog.
            MarkFrames();
            (e.*c.command)();
            EXPECT_TRUE(LogicFrames("2E").empty()) << "a cancelled or refused dialog writes nothing";
            EXPECT_EQ(LogicFrames("1E").empty(), c.dialog == 0) << "read again exactly when a dialog ran";
        });
        if (c.dialog == 0) {
            EXPECT_TRUE(opened.empty());
            continue;
        }
        // An ASSERT, because the lines below index opened[0], which must exist.
        ASSERT_EQ(OpenedTemplates(), std::vector<int>{c.dialog});
        EXPECT_EQ(opened[0].record.blockNumber, 5);
        EXPECT_EQ(opened[0].record.type, c.type);
        EXPECT_EQ(opened[0].record.family, c.family);
        EXPECT_EQ(opened[0].record.p1, c.stored.p1) << "the dialog starts from the block's parameters";
    }
}

// Stored numbers are converted for the dialog and converted back on writing. Accepting without a
// change must therefore give the same bytes, whatever parameter layout the type uses.
TEST_F(BlockCommands, AnAcceptedBlockIsWrittenBackByteForByte) {
    struct Case {
        const char* name;
        LogicBlock stored;
        Command command;
    };
    // LIGHT_GROUP and ALTER_PARALL fill all nine parameters. ADD and HOUR_METER leave gaps, whose
    // zero bytes must come back as 0 and not be shifted by the conversion.
    const Case cases[] = {
        {"LIGHT_GROUP", Block({kTypeLightGroup, 1, 2, 3, 4, 5, 6, 7, 8, 9}), &CLogic::CreateLightGroupBlock},
        {"ALTER_PARALL", Block({kTypeAlterParall, kObjBI, 3, kObjBO, 4, kObjADI, 9, kObjADI, 6, 3}),
         &CLogic::ModifyBlock},
        {"ADD", Block({kTypeAdd, kObjADF, 3, kObjADF, 4, 0, 0, 0, 0, 10}), &CLogic::CreateMathBlock},
        {"HOUR_METER", Block({kTypeHourMeter, kObjBO, 2, 0, 0, 0, 0, 0, 0, 7}),
         &CLogic::CreateHourMeterBlock},
    };
    edit = [](InstructionExchangeRecord&) {};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetBlock(0, 6, c.stored);
        Run([&](CLogic& e) {
            Open(e, 6);
            // Block 6 was read, but the field now says 9. The command must write to 6 and put 6
            // back in the field.
            e.SetDlgItemText(IDC_LOGIC_BLOCK_NUMBER, "9"); // typed meanwhile
            MarkFrames();
            (e.*c.command)();
            EXPECT_EQ(LogicFrames("2E").size(), 1u);
            EXPECT_EQ(e.GetDlgItemText(IDC_LOGIC_BLOCK_NUMBER), "6");
        });
        EXPECT_EQ(Stored(0, 6), c.stored);
        EXPECT_EQ(Stored(0, 9), Block({})) << "the block shown is written, not the one typed";
    }
}

TEST_F(BlockCommands, TheDialogsValuesAreStoredZeroBased) {
    // The type is changed too: CreateMathBlock hands over kTypeAdd for an empty block, and the
    // type left in the record is the one stored.
    edit = [](InstructionExchangeRecord& r) {
        r.type = kTypeMultiply;
        r.p1 = kObjADF;
        r.p2 = 5;
        r.p3 = kObjKByte;
        r.p4 = 200;
        r.p9 = 12;
    };
    Run([&](CLogic& e) {
        Open(e, 4);
        e.CreateMathBlock();
    });
    // Numbers are stored one lower than the dialog shows them: p2 5 becomes 4, p4 200 becomes 199,
    // p9 12 becomes 11. The object kinds in p1 and p3 are stored as they are, and the unused p5 to
    // p8 stay 0.
    EXPECT_EQ(Stored(0, 4), Block({kTypeMultiply, kObjADF, 4, kObjKByte, 199, 0, 0, 0, 0, 11}));
}

TEST_F(BlockCommands, EveryDialogIsInTheBuildAndABlockOfAnotherFamilyOpensNone) {
    g_instructionDialogStandIn = nullptr;
    RegisterInstructionDialogs();
    for (const int templateId : EditorCommandTemplates())
        EXPECT_TRUE(InstructionDialogAvailable(templateId)) << templateId;
    desktop.AnswerMessageBox(IDOK, kNotEmpty);
    SetBlock(0, 3, Block({kTypeAnd, kObjBI, 1}));
    Run([&](CLogic& e) {
        Open(e, 3);
        MarkFrames();
        e.CreateTimerBlock(); // the type check comes first
        EXPECT_TRUE(LogicFrames("2E").empty());
    });
    EXPECT_EQ(desktop.MessageBoxes().size(), 1u);
}

TEST_F(BlockCommands, AFailedRefreshHandsNothingOn) {
    // Accepts any dialog that opens, so a command that went on despite the failed read would also
    // send a write and be caught by the frame check.
    edit = [](InstructionExchangeRecord&) {};
    Run([&](CLogic& e) {
        Open(e, 2);
        g_instructionExchange.filled = false; // as a failed live read leaves it
        MarkFrames();
        e.CreateMathBlock();
        EXPECT_TRUE(LogicFrames("2E").empty());
    });
    EXPECT_TRUE(opened.empty());
}

// At block 1 the first stager choice ends in the message and opens no dialog, while the third
// opens LEADER_CALC and is stored there. At block 2 a chooser answer of 0 opens nothing further,
// and 2 leads to MULTI_TRANSFER.
TEST_F(BlockCommands, ChoosersAndAlterParallAtBlock1) {
    edit = [](InstructionExchangeRecord&) {};
    desktop.AnswerMessageBox(IDOK, "Do not use instruction # 1 for alternate and paralleling.");
    Run([&](CLogic& e) {
        Open(e, 1);
        choice = 1;
        e.CreateStagerBlock();
        choice = 3;
        e.CreateStagerBlock(); // firmware 2.79 passes the gate
        Open(e, 2);
        choice = 0;
        e.CreateOutputAssignBlock(); // closed without a choice
        choice = 2;
        e.CreateOutputAssignBlock();
    });
    // Read in order: the refused choice leaves one chooser, the next leaves a chooser and its
    // dialog, the closed chooser stands alone, and the last again has its dialog. Hence indexes 2
    // and 5 below are the instruction dialogs.
    EXPECT_EQ(OpenedTemplates(),
              (std::vector<int>{IDD_STAGER_CHOOSER, IDD_STAGER_CHOOSER, IDD_LEADER_CALC, IDD_OUTPUT_CHOOSER,
                                IDD_OUTPUT_CHOOSER, IDD_MULTI_TRANSFER}));
    EXPECT_EQ(opened[2].record.type, kTypeLeaderCalc);
    EXPECT_EQ(opened[5].record.type, kTypeMultiTransfer);
    EXPECT_EQ(Stored(0, 1).type, kTypeLeaderCalc);
}

TEST_F(BlockCommands, ModifyOpensTheDialogOfTheBlocksType) {
    struct Case {
        LogicBlock stored;
        std::vector<int> dialogs; // empty: the "not empty" message
    };
    // In the section label the characters in p2 and p4 are stored one lower, like operand numbers,
    // so these bytes spell PUMP. The last four cases open nothing: an empty block, a type with the
    // disabled bit, a program end and type 60.
    const Case cases[] = {
        {Block({kTypeAdd, kObjADF, 1}), {IDD_LOGIC_MATH_COMP}},
        {Block({kTypeOnlineRmt, kObjAI, 1}), {IDD_LOGIC_MATH_COMP}},
        {Block({kTypeCompareEqual, kObjADF, 1}), {IDD_LOGIC_MATH_COMP}},
        {Block({kTypeLightGroup, 1}), {IDD_LIGHT_GROUP}},
        {Block({kTypeOutAssign, kObjADF, 1, kObjADF, 2}), {IDD_ASSIGN_OUTPUT}},
        {Block({kTypeMultiTransfer, kObjADF, 1}), {IDD_MULTI_TRANSFER}},
        {Block({kTypePropControl, kObjADF, 1}), {IDD_PROPORTIONAL}},
        {Block({kTypePid, kObjADF, 1}), {IDD_PID}},
        {Block({kTypePropStager, kObjADF, 1}), {IDD_PROP_STAGER}},
        {Block({kTypeStaggeredStart, kObjBI, 1}), {IDD_STAGGERED_START}},
        {Block({kTypeTotalizer, kObjADF, 1}), {IDD_TOTALIZER}},
        {Block({kTypeSubCall, 0, 0, 0, 0, 0, 3}), {IDD_SUB_CALL}},
        {Block({kTypeAhuStage, kObjBI, 1}), {IDD_AHU_STAGE}},
        {Block({kTypeHourMeter, kObjBO, 1}), {IDD_HOUR_METER}},
        {Block({126, kObjADF, 1}), {IDD_SPECIAL}},
        {Block({kTypeSectionLabel, 'P', 'U' - 1, 'M', 'P' - 1}), {IDD_SECTION_LABEL}},
        {Block({}), {}},
        {Block({kTypeAdd | kTypeDisabledBit, kObjADF, 1}), {}},
        {Block({kTypeEnd}), {}},
        {Block({60}), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored.type);
        opened.clear();
        SetBlock(0, 7, c.stored);
        if (c.dialogs.empty()) desktop.AnswerMessageBox(IDOK, kNotEmpty);
        Run([&](CLogic& e) {
            Open(e, 7);
            e.ModifyBlock();
            // A preset left behind would make the next create command skip its chooser and take
            // the old choice.
            EXPECT_EQ(e.m_presetChoice, 0) << "a preset is used by its command";
            if (c.dialogs.empty()) {
                EXPECT_EQ(e.m_onLine, 0) << "left off line after the message";
            }
        });
        // The whole list is compared, so a chooser opened ahead of the right dialog fails the case
        // as well.
        EXPECT_EQ(OpenedTemplates(), c.dialogs) << "no chooser for a preset choice";
    }
}

TEST_F(BlockCommands, ModifyOnACommentEditsItsChainFromTheFirstBlock) {
    // This text takes three blocks, here 9 to 11. Opening 10 starts in the middle, and the command
    // has to find its way back to 9.
    const std::vector<LogicBlock> chain = CommentChainBlocks("Boiler room sequence");
    for (std::size_t i = 0; i < chain.size(); ++i)
        SetBlock(0, 9 + static_cast<int>(i), chain[i]);
    Run([&](CLogic& e) {
        Open(e, 10);
        e.ModifyBlock();
    });
    ASSERT_EQ(OpenedTemplates(), std::vector<int>{IDD_SECTION_LABEL});
    EXPECT_EQ(opened[0].record.type, kTypeComment);
    EXPECT_EQ(opened[0].record.blockNumber, 9);
}

TEST_F(BlockCommands, DisableAndEnableKeepTheStoredOperands) {
    // OUT_ASSIGN from ADF-1 to gateway point 301 (zero-based 300).
    const LogicBlock assign = Block({kTypeOutAssign, kObjADF, 0, 0x10 | kObjAO, 0x2C});
    SetBlock(0, 6, assign);
    // The parameters of this END are not zero, so a rewrite that cleared them would show in the
    // last check.
    SetBlock(0, 7, Block({kTypeEnd, 1, 2}));
    SetBlock(0, 8, Block({}));
    Run([&](CLogic& e) {
        Open(e, 6);
        e.DisableBlock();
        // Only bit 0x80 is added to the type, 0x15 becoming 0x95. Point 300 is 0x12C: its high
        // part 1 sits in the upper half of the object byte and 0x2C in the number byte, and both
        // must survive.
        EXPECT_EQ(Stored(0, 6), Block({0x95, kObjADF, 0, 0x10 | kObjAO, 0x2C}));
        e.EnableBlock();
        EXPECT_EQ(Stored(0, 6), assign);
        Open(e, 7);
        MarkFrames();
        e.DisableBlock();
        e.EnableBlock();
        EXPECT_TRUE(LogicFrames("2E").empty()) << "a program end stays as it is";
        Open(e, 8);
        e.DisableBlock();
        EXPECT_EQ(Stored(0, 8).type, 0x80);
    });
    EXPECT_EQ(Stored(0, 7), Block({kTypeEnd, 1, 2}));
}

TEST_F(BlockCommands, ProgramEndAsksOnlyForABlockInUse) {
    SetBlock(0, 2, Block({kTypeAnd, kObjBI, 1, kObjBI, 2, 0, 0, 0, 0, 4}));
    SetBlock(0, 4, Block({kTypeEnd, 9}));
    // The answers are used in order: the first try on block 2 is declined and leaves the AND, the
    // second is confirmed and replaces only the type.
    desktop.AnswerMessageBox(IDNO, "overwrite it with a program END instruction");
    desktop.AnswerMessageBox(IDYES, "overwrite it with a program END instruction");
    Run([&](CLogic& e) {
        Open(e, 2);
        e.SetProgramEnd();
        EXPECT_EQ(Stored(0, 2).type, kTypeAnd);
        e.SetProgramEnd();
        EXPECT_EQ(Stored(0, 2), Block({kTypeEnd, kObjBI, 1, kObjBI, 2, 0, 0, 0, 0, 4})) << "parameters kept";
        Open(e, 3);
        e.SetProgramEnd();
        EXPECT_EQ(Stored(0, 3).type, kTypeEnd);
        Open(e, 4);
        MarkFrames();
        e.SetProgramEnd();
        EXPECT_TRUE(LogicFrames("2E").empty());
    });
    // Both questions came from block 2. The empty block 3 was overwritten without asking, and
    // block 4 was already an END.
    EXPECT_EQ(desktop.MessageBoxes().size(), 2u);
}

TEST_F(BlockCommands, CopyAndPasteWithTheGatewayDatabase) {
    // Remote points 257 and 1001 (zero-based 256 and 1000), stored packed.
    const LogicBlock assign =
        Block({kTypeOutAssign, 0x10 | kObjAO, 0x00, 0x30 | kObjAO, 0xE8, 0, 0, 0, 0, 127});
    // Zero-based 256 is 0x100, stored as 0x10 in the object byte and 0x00 as number; 1000 is
    // 0x3E8, stored as 0x30 and 0xE8.
    SetBlock(0, 10, assign);
    Run([&](CLogic& e) {
        e.ToggleOnLine(); // off line: the editing controls are enabled
        EXPECT_FALSE(e.GetDlgItem(IDC_LOGIC_PASTE)->IsWindowEnabled()) << "nothing copied yet";
        Open(e, 10);
        e.CopyBlock();
        EXPECT_TRUE(e.GetDlgItem(IDC_LOGIC_PASTE)->IsWindowEnabled());
        // Switched on only after the copy, so the packing has to happen when pasting.
        e.m_gtw7Database = 1;
        Show(e, 11);
        e.PasteBlock();
        Show(e, 12);
        e.PasteBlock(); // the clipboard is packed only once
        e.m_gtw7Database = 0;
    });
    EXPECT_EQ(Stored(0, 11), assign);
    EXPECT_EQ(Stored(0, 12), assign);
}

// Each paste moves one block on and raises the clipboard itself, so the steps add up. From p2 4
// and p9 10 in block 20, the pastes give 5 and 11, 6 and 12, then 7 and 13. The second operand is
// not ticked and stays 7.
TEST_F(BlockCommands, PasteIncrementRaisesTheClipboardEachTime) {
    SetBlock(0, 20, Block({kTypeAdd, kObjADF, 4, kObjADF, 7, 0, 0, 0, 0, 10}));
    SetBlock(0, 30, Block({kTypeOutAssign, kObjADF, 4, kObjADF, 7, 0, 0, 0, 0, 0}));
    Run([&](CLogic& e) {
        e.m_autoOnLine = 0;
        Open(e, 20);
        e.CopyBlock();
        e.m_incResult = 1;
        e.m_incOperand1 = 1;
        // Carries the members set above to the controls; a command that starts by reading the
        // controls would otherwise bring back their old values.
        e.UpdateData(FALSE);
        for (int i = 0; i < 3; ++i)
            e.PasteBlockIncrement();
        EXPECT_EQ(e.m_blockNumber, 23u);
        // The increment options are still on, so p2 rises from 4 to 5 here as well, while p9 must
        // stay 0.
        Open(e, 30);
        e.CopyBlock();
        e.PasteBlockIncrement();
    });
    EXPECT_EQ(Stored(0, 21), Block({kTypeAdd, kObjADF, 5, kObjADF, 7, 0, 0, 0, 0, 11}));
    EXPECT_EQ(Stored(0, 22), Block({kTypeAdd, kObjADF, 6, kObjADF, 7, 0, 0, 0, 0, 12}));
    EXPECT_EQ(Stored(0, 23), Block({kTypeAdd, kObjADF, 7, kObjADF, 7, 0, 0, 0, 0, 13}));
    EXPECT_EQ(Stored(0, 31), Block({kTypeOutAssign, kObjADF, 5, kObjADF, 7, 0, 0, 0, 0, 0}))
        << "an OUT_ASSIGN's p9 is never raised";
}

TEST_F(BlockCommands, PasteIncrementRefusesAtTheLastBlock) {
    desktop.AnswerMessageBox(IDOK, "Instruction number is = 400 it is not posible to copy and paste.");
    Run([&](CLogic& e) {
        Open(e, 400);
        e.CopyBlock();
        // From block 400 the next target would be 401. The refusal must come before the number
        // moves or anything is written.
        MarkFrames();
        e.PasteBlockIncrement();
        EXPECT_EQ(e.m_blockNumber, 400u);
        EXPECT_TRUE(LogicFrames("2E").empty());
    });
}

// The option buttons only move members and controls; the names wait for the next drawing.
TEST_F(BlockCommands, OptionButtonsKeepMembersAndControlsTogether) {
    Run([&](CLogic& e) {
        // Sends only the notification a parent window gets from a button, not a click on the
        // button itself, so the check mark moves only if the handler moves it.
        const auto click = [&](int id) {
            e.SendMessage(WM_COMMAND, MAKEWPARAM(static_cast<unsigned>(id), BN_CLICKED), 0);
        };
        // The starting value is read and not assumed; 1 minus it is the other state, and the
        // second click must lead back to it.
        const int autoOnLine = e.m_autoOnLine;
        click(IDC_LOGIC_AUTO_ON_LINE);
        EXPECT_EQ(e.m_autoOnLine, 1 - autoOnLine);
        EXPECT_EQ(e.IsDlgButtonChecked(IDC_LOGIC_AUTO_ON_LINE), static_cast<UINT>(1 - autoOnLine));
        click(IDC_LOGIC_AUTO_ON_LINE);
        EXPECT_EQ(e.m_autoOnLine, autoOnLine);

        const std::size_t frames = link.Frames().size();
        click(IDC_LOGIC_SHOW_NAMES);
        EXPECT_EQ(e.m_showNames, 1);
        EXPECT_EQ(e.GetDlgItemText(IDC_LOGIC_STATUS), "Reading names, please wait....");
        click(IDC_LOGIC_SHOW_NUMBERS);
        EXPECT_EQ(e.m_showNames, 0);
        EXPECT_EQ(link.Frames().size(), frames) << "no label is read by the buttons themselves";
    });
}

class OldFirmwareEditor : public BlockCommands {
protected:
    OldFirmwareEditor() : BlockCommands(Options()) {}
    // Static because it runs as an argument of the base constructor, before the base part of the
    // object exists.
    static SimLinkOptions Options() {
        SimLinkOptions options;
        options.controller.firmware = 2700;
        return options;
    }
};

TEST_F(OldFirmwareEditor, AChoiceBelowItsFirmwareKeepsThePreset) {
    SetBlock(0, 5, Block({kTypePid, kObjADF, 1}));
    edit = [](InstructionExchangeRecord&) {};
    Run(
        [&](CLogic& e) {
            // One version dialog for each pass through the gate: the first from ModifyBlock, the
            // second from CreateProportionalBlock.
            desktop.When(IDD_VERSION_ID).Click(IDOK).When(IDD_VERSION_ID).Click(IDOK);
            Open(e, 5);
            e.ModifyBlock();
            // The gate stops the command before the preset is used up, so the 2 set for the PID
            // block remains, unlike after a successful Modify.
            EXPECT_EQ(e.m_presetChoice, 2);
            e.CreateProportionalBlock(); // straight to the gate again, no chooser
            EXPECT_EQ(e.m_presetChoice, 2);
            // The body leaves the editor itself, which goes with the false passed to Run below.
            e.ExitEditor();
        },
        false);
    // Neither the proportional chooser nor the PID dialog was reached, although edit would have
    // accepted one.
    EXPECT_TRUE(opened.empty());
}

} // namespace
