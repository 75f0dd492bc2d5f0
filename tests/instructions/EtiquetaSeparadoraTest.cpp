// CEtiquetaSeparadora: the label and comment encoders, the label branch through
// the record, and the comment branch, which reads and writes the chain in
// tq8sim itself.

#include <gtest/gtest.h>

#include "instructions/EtiquetaSeparadora.h"
#include "tests/instructions/InstructionTestSupport.h"

namespace {

// A label is nine character codes, one for each parameter of the block. SectionLabelCodes pads a
// shorter text with blanks and puts '*' for codes outside its range; SectionLabelText turns codes
// back into text.
TEST(SectionLabelCodes, PaddedWithBlanksAndStarredOutsideThePrintables) {
    const auto ab = SectionLabelCodes("AB");
    EXPECT_EQ(ab, (std::array<int, 9>{'A', 'B', ' ', ' ', ' ', ' ', ' ', ' ', ' '}));
    // The copy-back stores the even places and the ninth one lower.
    LogicBlock shown{kTypeSectionLabel, ab[0], ab[1], ab[2], ab[3], ab[4], ab[5], ab[6], ab[7], ab[8]};
    // Places 2, 4, 6, 8 and 9 drop by one, so the 'B' is stored as 'B' - 1 and the blanks after it
    // alternate between 32 and 31.
    EXPECT_EQ(FromShownForm(shown), Block({kTypeSectionLabel, 'A', 'B' - 1, 32, 31, 32, 31, 32, 31, 31}));
    EXPECT_EQ(SectionLabelText(ab), "AB       ");

    EXPECT_EQ(SectionLabelCodes("A\x01Z\x80")[1], '*');
    EXPECT_EQ(SectionLabelCodes("A\x01Z\x80")[3], '*');
    EXPECT_EQ(SectionLabelCodes("~\x7F")[1], 0x7F);
    // Decoding uses the low byte, so 256 + 'S' reads as 'S'. 0, 31 and 200 come out as blanks,
    // while 127 is kept.
    EXPECT_EQ(SectionLabelText({'P', 0, 'Q', 200, 'R', 256 + 'S', 31, 127, 32}), "P Q RS \x7F ");
}

// A block holds seven characters, so 105 of them fill 15 blocks, and an empty text still counts as
// one block. CommentChainWrites takes the first block, the new text and the length of the chain
// that was there before, and empties what the new text no longer covers.
TEST(CommentChainWrites, BlocksNeededAndWhatIsEmptied) {
    EXPECT_EQ(CommentBlocksNeeded(0), 1);
    EXPECT_EQ(CommentBlocksNeeded(7), 1);
    EXPECT_EQ(CommentBlocksNeeded(8), 2);
    EXPECT_EQ(CommentBlocksNeeded(105), 15);

    // Ten characters need two blocks and the chain before had five, so 20 and 21 are written and
    // 22 to 24 emptied. The first parameter holds the number of blocks in its high hex digit and
    // the place in the low one: 0x21 is the first of two.
    const auto rewrite = CommentChainWrites(20, "0123456789", 5);
    ASSERT_EQ(rewrite.size(), 5u);
    EXPECT_EQ(rewrite[0],
              (CommentBlockWrite{20, Block({kTypeComment, 0x21, 1, '0', '1', '2', '3', '4', '5', '6'})}));
    EXPECT_EQ(rewrite[1], (CommentBlockWrite{21, Block({kTypeComment, 0x22, 1, '7', '8', '9'})}));
    for (int k = 2; k < 5; ++k)
        EXPECT_EQ(rewrite[static_cast<std::size_t>(k)], (CommentBlockWrite{20 + k, LogicBlock{}}));

    EXPECT_EQ(CommentChainWrites(10, "", 0), (std::vector<CommentBlockWrite>{{10, LogicBlock{}}}));
    // A longer chain read before is emptied up to block 400 and no further.
    const auto nearEnd = CommentChainWrites(398, "", 9);
    ASSERT_EQ(nearEnd.size(), 3u);
    EXPECT_EQ(nearEnd.back().blockNumber, 400);
    // A count read past 15 is a corrupt chain: no more than 15 blocks.
    EXPECT_EQ(CommentChainWrites(100, "x", 20).size(), 15u);
}

using SectionLabel = InstructionDialogTest;

// The shown form of a label whose stored parameters are all 0: places 2, 4, 6, 8 and 9 are one
// higher.
const LogicBlock kNewLabel = Block({kTypeSectionLabel, 0, 1, 0, 1, 0, 1, 0, 1, 1});

TEST_F(SectionLabel, ALabelGoesBackThroughTheRecord) {
    struct Case {
        const char* typed;
        const char* stored; // the label as the record holds it afterwards
    };
    // The literal is split after \x01 because a hex escape runs on as long as hex digits follow,
    // and B is one: unsplit it would be the single character 0x1B. 'Pump room' has nine characters
    // and gets no padding.
    const Case cases[] = {{"AB", "AB       "},
                          {"A\x01"
                           "B",
                           "A*B      "},
                          {"Pump room", "Pump room"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        Hand(kNewLabel, 12);
        const std::string typed = c.typed;
        RunDialog<CEtiquetaSeparadora>(
            IDD_SECTION_LABEL, [typed](auto& s) { s.SetText(IDC_SECT_LABEL, typed).Click(IDC_INSTR_ACCEPT); },
            false);
        ASSERT_EQ(g_instructionAccepted, 1);
        const LogicBlock r = Record();
        EXPECT_EQ(r.type, kTypeSectionLabel);
        EXPECT_EQ(SectionLabelText({r.p1, r.p2, r.p3, r.p4, r.p5, r.p6, r.p7, r.p8, r.p9}), c.stored);
    }
}

TEST_F(SectionLabel, OtherTypesAreRefusedAndEraseEmptiesTheTexts) {
    Hand(Block({kTypeSectionLabel, 'O', 'L', 'D', 32, 32, 32, 32, 32, 32}), 12);
    desktop.AnswerMessageBox(IDOK, "Type not allowed for this instruction.");
    RunDialog<CEtiquetaSeparadora>(
        IDD_SECTION_LABEL,
        [](auto& s) {
            s.Do([](CDialog& d) {
                EXPECT_EQ(d.GetDlgItemText(IDC_SECT_LABEL), "OLD      ");
                EXPECT_TRUE(d.GetDlgItem(IDC_SECT_LONG)->IsWindowEnabled());
                EXPECT_FALSE(d.GetDlgItem(IDC_SECT_LONG_TEXT)->IsWindowEnabled());
            });
            s.Select(IDC_INSTR_TYPE, kTypeJump).Click(IDC_SECT_ERASE);
            s.Do([](CDialog& d) {
                // Choosing the jump type does not stick: the dialog's type is the section label
                // again, and Erase has emptied the text.
                EXPECT_EQ(static_cast<CEtiquetaSeparadora&>(d).m_type, kTypeSectionLabel);
                EXPECT_EQ(d.GetDlgItemText(IDC_SECT_LABEL), "");
            });
            s.Check(IDC_SECT_LONG);
            s.Do([](CDialog& d) {
                EXPECT_TRUE(d.GetDlgItem(IDC_SECT_LONG_TEXT)->IsWindowEnabled());
                EXPECT_FALSE(d.GetDlgItem(IDC_SECT_LABEL)->IsWindowEnabled());
            });
        },
        true);
    EXPECT_EQ(g_instructionAccepted, 0);
}

// A chain of `text` stored from `first`.
class CommentChain : public SectionLabel {
protected:
    void Store(int first, const std::string& text) {
        const std::vector<LogicBlock> chain = CommentChainBlocks(text);
        for (std::size_t i = 0; i < chain.size(); ++i)
            SetBlock(0, first + static_cast<int>(i), chain[i]);
    }
    // The record ReadBlock makes of block `number`.
    void HandStored(int number) { Hand(ToShownForm(Stored(0, number)), number); }
};

// 35 characters fill blocks 20 to 24 and the new text takes two. The question names 20 to 21, the
// blocks that get text, yet 22 to 24 are emptied as well, which makes five block writes.
TEST_F(CommentChain, ARewriteWritesTheChainAndEmptiesWhatIsLeft) {
    Store(20, std::string(35, 'c'));
    HandStored(20);
    desktop.AnswerMessageBox(IDYES, "The next [2] instructions [20-21] will be overwritten");
    MarkFrames();
    RunDialog<CEtiquetaSeparadora>(
        IDD_SECTION_LABEL,
        [](auto& s) {
            s.Do([](CDialog& d) {
                EXPECT_EQ(d.GetDlgItemText(IDC_SECT_LONG_TEXT), std::string(35, 'c'));
                EXPECT_FALSE(d.GetDlgItem(IDC_SECT_LONG)->IsWindowEnabled());
            });
            s.SetText(IDC_SECT_LONG_TEXT, "0123456789").Click(IDC_INSTR_ACCEPT);
        },
        false);
    EXPECT_EQ(g_instructionAccepted, 0) << "the dialog wrote the chain itself";
    EXPECT_EQ(Stored(0, 20), Block({kTypeComment, 0x21, 1, '0', '1', '2', '3', '4', '5', '6'}));
    EXPECT_EQ(Stored(0, 21), Block({kTypeComment, 0x22, 1, '7', '8', '9'}));
    for (int block = 22; block <= 24; ++block)
        EXPECT_EQ(Stored(0, block), LogicBlock{}) << block;
    EXPECT_EQ(LogicFrames("2E").size(), 5u);
}

// 20 characters fill blocks 30 to 32, and the dialog is opened on the third. It goes back to the
// first one, so the new text lands in 30 and no start of the old chain is left behind.
TEST_F(CommentChain, OpenedOnAMiddleBlockItWritesFromTheFirst) {
    Store(30, std::string(20, 'm'));
    HandStored(32);
    RunDialog<CEtiquetaSeparadora>(
        IDD_SECTION_LABEL, [](auto& s) { s.SetText(IDC_SECT_LONG_TEXT, "short").Click(IDC_INSTR_ACCEPT); },
        false);
    EXPECT_EQ(Stored(0, 30), Block({kTypeComment, 0x11, 1, 's', 'h', 'o', 'r', 't'}));
    EXPECT_EQ(Stored(0, 31), LogicBlock{});
    EXPECT_EQ(Stored(0, 32), LogicBlock{});
}

// Five blocks from 396 would end at 400 and are refused; from 395 they end at 399. The low digits
// of 0x51 and 0x55 mark the first and the last of the five.
TEST_F(CommentChain, ItMustEndBeforeBlock400) {
    const std::string text(35, 'z'); // five blocks
    Hand(kNewLabel, 396);
    desktop.AnswerMessageBox(IDOK, "No space to store comment");
    RunDialog<CEtiquetaSeparadora>(
        IDD_SECTION_LABEL,
        [text](auto& s) { s.Check(IDC_SECT_LONG).SetText(IDC_SECT_LONG_TEXT, text).Click(IDC_INSTR_ACCEPT); },
        true);
    EXPECT_EQ(Stored(0, 396), LogicBlock{});

    Hand(kNewLabel, 395);
    desktop.AnswerMessageBox(IDYES, "[395-399]");
    RunDialog<CEtiquetaSeparadora>(
        IDD_SECTION_LABEL,
        [text](auto& s) { s.Check(IDC_SECT_LONG).SetText(IDC_SECT_LONG_TEXT, text).Click(IDC_INSTR_ACCEPT); },
        false);
    EXPECT_EQ(Stored(0, 395).p1, 0x51);
    EXPECT_EQ(Stored(0, 399).p1, 0x55);
}

// The question quotes the new text and its length, and answering No ends the attempt before the
// first block write.
TEST_F(CommentChain, NoToTheQuestionWritesNothing) {
    Store(40, std::string(10, 'n'));
    HandStored(40);
    MarkFrames();
    desktop.AnswerMessageBox(IDNO, "Comment length (12):\n[twelve chars]");
    RunDialog<CEtiquetaSeparadora>(
        IDD_SECTION_LABEL,
        [](auto& s) { s.SetText(IDC_SECT_LONG_TEXT, "twelve chars").Click(IDC_INSTR_ACCEPT); }, false);
    EXPECT_TRUE(LogicFrames("2E").empty());
}

TEST_F(CommentChain, UnreadBlocksShowAsBlanksAndUnwrittenOnesAreNamed) {
    Store(20, std::string(21, 'r'));
    HandStored(20);
    // Block numbers on the wire count from zero in hex: 14 is block 21, whose read fails, and 15
    // is block 22, whose write fails.
    link.Site().AddFault({.match = FaultMatch::Prefix,
                          .text = ">FF1E69000014",
                          .kind = FaultKind::NReply,
                          .code = "10",
                          .repeat = true});
    link.Site().AddFault({.match = FaultMatch::Prefix,
                          .text = ">FF2E69000015",
                          .kind = FaultKind::NReply,
                          .code = "10",
                          .repeat = true});
    desktop.AnswerMessageBox(IDOK, "The blocks 21 could not be read");
    desktop.AnswerMessageBox(IDYES, "Comment length (21)");
    desktop.AnswerMessageBox(IDOK, "The blocks 22 could not be written.");
    RunDialog<CEtiquetaSeparadora>(
        IDD_SECTION_LABEL,
        [](auto& s) {
            // The unread block leaves seven blanks in its place, so the text after it keeps its
            // position.
            s.Do(
                [](CDialog& d) { EXPECT_EQ(d.GetDlgItemText(IDC_SECT_LONG_TEXT), "rrrrrrr       rrrrrrr"); });
            s.Click(IDC_INSTR_ACCEPT);
        },
        false);
    EXPECT_EQ(Stored(0, 21).p1, 0x32) << "the writes go on after a failure";
}

class OldFirmwareComment : public InstructionDialogTest {
protected:
    OldFirmwareComment() : InstructionDialogTest(2730) {}
};

// With this firmware number a comment block can't be edited here: the type list has no selection,
// which GetCurSel reports as -1, the long-text box is disabled and accepting is refused.
TEST_F(OldFirmwareComment, ACommentIsNoLabelToStore) {
    Hand(ToShownForm(CommentChainBlocks("abc")[0]), 7);
    desktop.AnswerMessageBox(IDOK, "Type not allowed for this instruction.");
    RunDialog<CEtiquetaSeparadora>(
        IDD_SECTION_LABEL,
        [](auto& s) {
            s.Do([](CDialog& d) {
                EXPECT_EQ(dynamic_cast<CComboBox*>(d.GetDlgItem(IDC_INSTR_TYPE))->GetCurSel(), -1);
                EXPECT_FALSE(d.GetDlgItem(IDC_SECT_LONG)->IsWindowEnabled());
            });
            s.Click(IDC_INSTR_ACCEPT);
        },
        true);
    EXPECT_EQ(g_instructionAccepted, 0);
}

} // namespace
