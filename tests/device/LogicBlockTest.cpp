// The block model: operand packing at its bit boundaries, type names of every
// type range, jump and call targets, the shown form of the hand-off, section
// labels, comment chains and the PLC tag with its process-wide state.

#include <gtest/gtest.h>

#include "device/LogicBlock.h"

#include <string>
#include <string_view>

#include "tests/plc/PlcTestSupport.h"

namespace {

// An operand travels as two bytes: the low eight bits of its zero-based index, and a kind byte
// with index bits 8 to 10 in bits 4 to 6 above a four-bit kind. PackOperandKind takes the number
// counted from 1 and subtracts one first. Number 301 of kind 4 is index 300, 0x12C, so its high
// part 1 gives 0x14; number 257 is the first to set a high bit.
TEST(OperandPacking, KindByteCarriesBitsEightToTenOfTheIndex) {
    struct Case {
        int number, kind, kindByte;
    };
    const Case cases[] = {
        {1, 1, 0x01},    {256, 8, 0x08},   {257, 8, 0x18},
        {2048, 9, 0x79}, {0, 2, 0x72}, // index -1: the arithmetic shift sets all three high bits
        {1, 0x13, 0x03},               // a kind of 16 or more keeps its low four bits
        {301, 4, 0x14},  {1001, 11, 0x3B},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PackOperandKind(c.number, c.kind), c.kindByte) << c.number << "/" << c.kind;
}

// The index is bits 4 to 6 of the second argument times 256, plus the first: 0x18 and 5 give 256 +
// 5 = 261. Setting bit 7 (0x98) or changing the low four bits (0x1F) must not move it. Three high
// bits and one byte end at 7 * 256 + 255 = 2047.
TEST(OperandPacking, UnpackIgnoresTheKindAndBitSeven) {
    EXPECT_EQ(UnpackOperandIndex(0xFF, 0x7F), 2047);
    EXPECT_EQ(UnpackOperandIndex(0x05, 0x18), 261);
    EXPECT_EQ(UnpackOperandIndex(0x05, 0x98), 261);
    EXPECT_EQ(UnpackOperandIndex(0x05, 0x1F), 261);
    EXPECT_EQ(UnpackOperandIndex(0x05, 0x08), 5);
}

TEST(OperandPacking, BlockOperandsRoundTripOverTheWholeIndexRange) {
    for (int index = 0; index <= kMaxOperandIndex; ++index) {
        // The indices run in opposite directions, one up and one down, with a third at half speed,
        // so the slots hold different high bits in the same pass. A packer that mixed up two slots
        // would fail here, where equal indices would hide it. The slot of kind kObjNone carries an
        // index too and must come back unchanged.
        LogicBlock editor = Block({kTypeOutAssign, kObjResFlt, index, kObjRemote, kMaxOperandIndex - index,
                                   kObjNone, index / 2, kObjBO, 0, 0});
        // Packing and unpacking rewrite the block in place, so each stage works on its own copy
        // and the editor form stays intact for the comparison.
        LogicBlock device = editor;
        PackBlockOperands(device);
        // A packed block must fit the wire: each index in one byte, and bit 7 of each kind byte
        // clear, since three index bits and four kind bits use up the other seven.
        for (int slot = 1; slot <= kOperandSlots; ++slot) {
            const OperandRef op = Operand(device, slot);
            ASSERT_GE(op.indexByte, 0);
            ASSERT_LE(op.indexByte, 0xFF);
            ASSERT_EQ(op.kindByte & 0x80, 0);
        }
        LogicBlock back = device;
        UnpackBlockOperands(back);
        ASSERT_EQ(back, editor) << index;
    }
}

TEST(OperandPacking, IndicesAroundTheByteBoundaryAndTheGatewayRange) {
    struct Case {
        int index, kindBits, indexByte;
    };
    // Index 255 still fits the index byte; 256 is the first to carry, leaving 0x00 there and 0x10
    // in the kind byte. Index 1000 is 0x3E8, which splits into 0x30 and 0xE8.
    const Case cases[] = {{255, 0x00, 0xFF}, {256, 0x10, 0x00}, {300, 0x10, 0x2C}, {1000, 0x30, 0xE8}};
    for (const Case& c : cases) {
        LogicBlock block = Block({kTypeOutAssign, kObjADF, 0, kObjRemote, c.index});
        PackBlockOperands(block);
        EXPECT_EQ(block.p3, c.kindBits | kObjRemote) << c.index;
        EXPECT_EQ(block.p4, c.indexByte) << c.index;
        // The other operand has index 0, so its kind byte must stay the bare kind: high bits of
        // one operand may not leak into its neighbour.
        EXPECT_EQ(block.p1, kObjADF);
    }
}

// The expected entry is a catalogue row for types 0 to 42 and a special name for the error,
// disabled and end ranges. Types 99, 100 and 126 give no entry at all, so a caller has to test the
// optional before it indexes the name table. The flag decides between the two names of type 255.
// Names are padded with blanks to twelve characters.
TEST(TypeNames, EveryTypeRangeNamesItsEntry) {
    struct Case {
        int type;
        bool subEnd;
        std::optional<int> entry;
        const char* name;
    };
    const Case cases[] = {
        {0, false, 0, "NULL        "},
        {27, false, 27, "ALTER_PARALL"},
        {29, false, 29, "SECTIO_LABEL"},
        {35, false, 35, "AND/NOR inv "},
        {42, false, 42, "ONLINE_RMT  "},
        {43, false, kNameNoInstruction, "***ERROR*** "},
        {98, false, kNameNoInstruction, "***ERROR*** "},
        {127, false, kNameNoInstruction, "***ERROR*** "},
        {128, false, kNameDisabled, "**DISABLED**"},
        {227, false, kNameDisabled, "**DISABLED**"}, // a disabled COMMENT block
        {254, false, kNameDisabled, "**DISABLED**"},
        {255, false, kNameProgramEnd, "PROGRAM_END "},
        {255, true, kNameSubEnd, "SUB_END     "},
        {99, false, std::nullopt, nullptr},
        {100, false, std::nullopt, nullptr},
        {126, false, std::nullopt, nullptr},
    };
    for (const Case& c : cases) {
        const std::optional<int> entry = TypeNameIndex(c.type, c.subEnd);
        EXPECT_EQ(entry, c.entry) << c.type;
        if (entry) {
            EXPECT_EQ(InstructionTypeName[static_cast<std::size_t>(*entry)], c.name) << c.type;
        }
    }
}

TEST(TypeNames, CatalogueCoversTypesZeroToFortyTwo) {
    EXPECT_EQ(InstructionCatalogue().size(), 43u);
    // Types just outside both ends give a null pointer, not a neighbouring row, so callers must
    // check the result before they read it.
    EXPECT_EQ(FindInstruction(-1), nullptr);
    EXPECT_EQ(FindInstruction(43), nullptr);
    ASSERT_NE(FindInstruction(kTypeOutAssign), nullptr);
    // The flag separates instructions whose parameters are kind and index pairs from those that
    // use the bytes in another way; packing the latter would corrupt their parameters.
    EXPECT_TRUE(FindInstruction(kTypeOutAssign)->packedOperands);
    EXPECT_FALSE(FindInstruction(kTypeMultiTransfer)->packedOperands);
}

// A script word leads to a row with the type, the form its arguments take and whether the gateway
// lacks the instruction. Matching is case-sensitive, so HYST_InRANGE is found and HYST_INRANGE is
// not. The empty word must find nothing, although some rows have an empty mnemonic.
TEST(TypeNames, ScriptMnemonicsNameTheirTypes) {
    struct Case {
        const char* word;
        int type;
        ScriptForm form;
        bool missingOnGateway;
    };
    const Case cases[] = {
        {"LT_GROUP", kTypeLightGroup, ScriptForm::LightGroup, false},
        {"CMP_LET", kTypeCompareLessEqual, ScriptForm::Logic, false},
        {"JUMP_CI", kTypeJump, ScriptForm::Jump, false},
        {"OUT_ASSG_2", kTypeOutAssign, ScriptForm::OutAssign, false},
        {"HYST_InRANGE", kTypeHystInRange, ScriptForm::Logic, false},
        {"ALTERNATE", kTypeAlterParall, ScriptForm::Alternate, true},
        {"LIMITS", kTypeLimits, ScriptForm::Logic, true},
        {"MULTI_TRANSFER", kTypeMultiTransfer, ScriptForm::Hvac, true},
        {"PLC_COMMENT", kTypeComment, ScriptForm::Comment, false},
        {"SPECIAL_PLC", kTypeSpecialFirst, ScriptForm::Special, true},
        {"END", kTypeEnd, ScriptForm::End, false},
    };
    for (const Case& c : cases) {
        const InstructionInfo* row = FindScriptMnemonic(c.word);
        ASSERT_NE(row, nullptr) << c.word;
        EXPECT_EQ(row->type, c.type) << c.word;
        EXPECT_EQ(row->scriptForm, c.form) << c.word;
        EXPECT_EQ(row->missingOnGateway, c.missingOnGateway) << c.word;
    }
    // Exact words only; the rows beyond 42 stay out of the per-type lookup.
    for (const char* word : {"", "and", "SCRIPT_LAST", "HYST_INRANGE", "JUMP_"})
        EXPECT_EQ(FindScriptMnemonic(word), nullptr) << word;
    // Comment and end blocks have script words, yet the lookup by type gives null for them. Code
    // that starts from a type therefore has to treat these two separately.
    EXPECT_EQ(FindInstruction(kTypeComment), nullptr);
    EXPECT_EQ(FindInstruction(kTypeEnd), nullptr);
    // Every instruction but NULL and ONLINE_RMT has a word.
    int named = 0;
    for (const InstructionInfo& row : InstructionCatalogue())
        named += row.mnemonics[0].empty() ? 0 : 1;
    // The catalogue has 43 rows, and the two without a word leave 41. A new instruction changes
    // this number and the size expected above.
    EXPECT_EQ(named, 41);
}

// Disabling sets bit 7 and keeps the rest, so 0x15 becomes 0x95, and doing it twice changes
// nothing. The end marker 255 already has that bit set and is exempt: it stays as it is and does
// not count as disabled. Enabling has no such exemption and masks it to 127, a type without an
// instruction.
TEST(DisableAndEnable, TheTypeKeepsItsLowSevenBits) {
    EXPECT_EQ(DisabledType(kTypeNull), 0x80);
    EXPECT_EQ(DisabledType(kTypeOutAssign), 0x95);
    EXPECT_EQ(DisabledType(0x95), 0x95);
    EXPECT_EQ(DisabledType(kTypeEnd), kTypeEnd);
    EXPECT_EQ(EnabledType(kTypeEnd), 127);
    EXPECT_EQ(EnabledType(0xE3), kTypeComment);
    EXPECT_TRUE(IsDisabledType(128));
    EXPECT_TRUE(IsDisabledType(254));
    EXPECT_FALSE(IsDisabledType(255));
}

// A jump lands at its own block number plus p2 plus 2, so a distance of 0 skips one block: 5 + 0 +
// 2 = 7. p1 takes no part, as 399 + 255 + 2 = 656 shows with p1 at 1. The result isn't limited to
// the program, so callers must check it. A call is absolute instead: p5 * 256 + p6 + 1, for
// example 256 + 44 + 1 = 301.
TEST(ProgramStructure, JumpAndCallTargets) {
    EXPECT_EQ(JumpTarget(5, Block({kTypeJump, 0, 0})), 7);
    EXPECT_EQ(JumpTarget(399, Block({kTypeJump, 1, 255})), 656); // outside the program
    EXPECT_EQ(JumpTarget(10, Block({kTypeJump, 0, 3})), 15);
    EXPECT_EQ(CallTarget(Block({kTypeSubCall, 0, 0, 0, 0, 1, 44})), 301);
    EXPECT_EQ(CallTarget(Block({kTypeSubCall, 0, 0, 0, 0, 0, 0})), 1);
    EXPECT_EQ(CallTarget(Block({kTypeSubCall, 0, 0, 0, 0, 1, 9})), 266);
}

// Stored indices count from 0 and shown ones from 1, but which bytes are indices depends on the
// type. A light group shifts p9 alone, the alternate block shifts p2, p4, p6 and p8 and leaves p9,
// and the standard case shifts these four and p9.
TEST(ShownForm, NumbersFromOneExceptWhereTheTypeSaysOtherwise) {
    const LogicBlock light = Block({kTypeLightGroup, 1, 2, 3, 4, 5, 6, 7, 8, 44});
    EXPECT_EQ(ToShownForm(light), Block({kTypeLightGroup, 1, 2, 3, 4, 5, 6, 7, 8, 45}));
    const LogicBlock alter = Block({kTypeAlterParall, 2, 10, 4, 20, 5, 30, 6, 40, 0x1B});
    EXPECT_EQ(ToShownForm(alter), Block({kTypeAlterParall, 2, 11, 4, 21, 5, 31, 6, 41, 0x1B}));
    const LogicBlock add = Block({kTypeAdd, 5, 0, 5, 1, 0, 0, 0, 0, 9});
    EXPECT_EQ(ToShownForm(add), Block({kTypeAdd, 5, 1, 5, 2, 0, 1, 0, 1, 10}));
    const LogicBlock disabled = Block({0x81, 1, 2, 3, 4, 5, 6, 7, 8, 9}); // by its type byte: standard
    EXPECT_EQ(ToShownForm(disabled), Block({0x81, 1, 3, 3, 5, 5, 7, 7, 9, 10}));
    // Going back must undo exactly the bytes that were shifted, so both directions have to agree
    // on the type's layout. A byte treated differently by one of them would drift by one at each
    // edit.
    for (const LogicBlock& stored : {light, alter, add, disabled})
        EXPECT_EQ(FromShownForm(ToShownForm(stored)), stored);
}

TEST(SectionLabel, EvenPlacesAndTheNinthHoldTheirCharacterLessOne) {
    // In p2 the stored 75 stands for character 76, L, while p3 holds 77, M, as it is. A blank is
    // therefore 32 in p1, p3, p5 and p7 but 31 in p2, p4, p6, p8 and p9.
    const LogicBlock label = Block({kTypeSectionLabel, 80, 75, 77, 80, 49, 31, 32, 31, 31});
    EXPECT_EQ(SectionLabelName(label), "PLMQ1    ");

    // Values that give no printable character turn into blanks, one for one, so the name keeps its
    // nine places and Q1 stays in its column.
    LogicBlock odd = label;
    odd.p1 = 0;   // below a blank
    odd.p2 = 255; // 256 is no character
    odd.p3 = 9;   // a tab would break the line it is printed in
    EXPECT_EQ(SectionLabelName(odd), "   Q1    ");

    LogicBlock ab = Block({kTypeSectionLabel});
    // A short name is filled up with blanks in the encoding of each place, and a long one is cut
    // after nine characters; neither is reported as an error.
    SetSectionLabelName(ab, "AB");
    EXPECT_EQ(ab, Block({kTypeSectionLabel, 'A', 'B' - 1, 32, 31, 32, 31, 32, 31, 31}));
    EXPECT_EQ(SectionLabelName(ab), "AB       ");
    SetSectionLabelName(ab, "LONGER THAN NINE");
    EXPECT_EQ(SectionLabelName(ab), "LONGER TH");
}

// Each block holds seven characters in p3 to p9. p1 has the number of blocks in its high four bits
// and the block's position, from 1, in its low four, so a chain cannot exceed 15 blocks. Eight
// characters need two blocks, 0x21 and 0x22, with zeros after the H. Text beyond the maximum is
// dropped silently, and an empty comment gives no blocks.
TEST(CommentChain, TextToBlocksAndBack) {
    EXPECT_TRUE(CommentChainBlocks("").empty());

    const std::vector<LogicBlock> seven = CommentChainBlocks("ABCDEFG");
    ASSERT_EQ(seven.size(), 1u);
    EXPECT_EQ(seven[0], Block({kTypeComment, 0x11, 1, 'A', 'B', 'C', 'D', 'E', 'F', 'G'}));

    const std::vector<LogicBlock> eight = CommentChainBlocks("ABCDEFGH");
    ASSERT_EQ(eight.size(), 2u);
    EXPECT_EQ(eight[0].p1, 0x21);
    EXPECT_EQ(eight[1], Block({kTypeComment, 0x22, 1, 'H', 0, 0, 0, 0, 0, 0}));

    const std::string longest(kCommentMaxLength, 'x');
    const std::vector<LogicBlock> full = CommentChainBlocks(longest + "cut");
    ASSERT_EQ(full.size(), 15u);
    EXPECT_EQ(full.front().p1, 0xF1);
    EXPECT_EQ(full.back().p1, 0xFF);

    // Reading back takes optionals because a block may fail to arrive. Its blanks keep later text
    // in its place, and they are not trimmed from the result.
    std::vector<std::optional<LogicBlock>> read(full.begin(), full.end());
    EXPECT_EQ(CommentChainText(read), longest);
    read = {eight[0], eight[1]};
    EXPECT_EQ(CommentChainText(read), "ABCDEFGH"); // cut at the first zero byte
    read = {eight[0], std::nullopt};
    EXPECT_EQ(CommentChainText(read), "ABCDEFG       "); // a failed read gives seven blanks
}

// The first block is the current one minus the position plus 1: 12 - 3 + 1 = 10. The next block
// after the chain is the current one plus the blocks still to come plus 1: 10 + 2 + 1 = 13. Both
// are clamped to 1 to 400, so 398 with fifteen blocks gives 400. The step is at least one block
// below that end, otherwise a damaged p1 could stall a walk through the program.
TEST(CommentChain, NavigationStaysInsideTheProgram) {
    EXPECT_EQ(ChainFirstBlock(12, 0x33), 10);
    EXPECT_EQ(ChainFirstBlock(10, 0x31), 10);
    EXPECT_EQ(ChainFirstBlock(2, 0x35), 1); // a position beyond the block number
    EXPECT_EQ(ChainNextBlock(10, 0x31), 13);
    EXPECT_EQ(ChainNextBlock(12, 0x33), 13);
    EXPECT_EQ(ChainNextBlock(10, 0x25), 11); // position past the count: still one block on
    EXPECT_EQ(ChainNextBlock(10, 0x00), 11);
    EXPECT_EQ(ChainNextBlock(398, 0xF1), 400);
    EXPECT_EQ(ChainNextBlock(400, 0x11), 400);

    // Count and position must both be at least 1. A zero in either half fails, as 0x10 and 0x01
    // show.
    EXPECT_TRUE(IsChainWellFormed(0x11));
    EXPECT_TRUE(IsChainWellFormed(0xFF));
    EXPECT_FALSE(IsChainWellFormed(0x00));
    EXPECT_FALSE(IsChainWellFormed(0x10));
    EXPECT_FALSE(IsChainWellFormed(0x01));
}

// Outside firmware 3.13 and later, or PLC numbers 1 to 3, the tag is nine blanks and not an empty
// string. It has the same width as a real tag, so text printed around it keeps its columns.
TEST(PlcCore, TagFromFirmwareThreeThirteen) {
    EXPECT_EQ(PlcCoreTagText(2, 3.13f), "-->[PLC2]");
    EXPECT_EQ(PlcCoreTagText(1, 3.2f), "-->[PLC1]");
    EXPECT_EQ(PlcCoreTagText(3, 3.13f), "-->[PLC3]");
    EXPECT_EQ(PlcCoreTagText(2, 3.12f), "         ");
    EXPECT_EQ(PlcCoreTagText(0, 3.13f), "         ");
    EXPECT_EQ(PlcCoreTagText(4, 3.13f), "         ");
}

TEST(PlcCore, TagAndActivePlcLiveInOneResettableGroup) {
    g_activePlc = 2;
    // The function stores its text in the shared tag and returns a reference to it, so a later
    // call overwrites what an earlier caller still holds. Asking for PLC 3 leaves the active PLC
    // at 2.
    EXPECT_EQ(&PlcCoreTag(3, 3.13f), &g_plcCoreTag);
    EXPECT_EQ(g_plcCoreTag, "-->[PLC3]");
    EXPECT_EQ(g_plcCoreState.activePlc, 2);
    // The globals are views into one state object, so a single reset clears both. It also keeps
    // the values set here from reaching the tests that run afterwards.
    ResetPlcCoreState();
    EXPECT_EQ(g_activePlc, 0);
    EXPECT_EQ(g_plcCoreTag, "         ");
}

} // namespace
