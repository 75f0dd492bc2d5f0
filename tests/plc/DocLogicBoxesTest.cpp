// The report entries of the logic, start/stop, lighting-group, arithmetic,
// compare, limit, hysteresis, transfer and leader blocks: text records and
// ladder boxes against their golden rows, the choices each entry makes from
// the block, and the lighting group's output read.

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "device/LadderRows.h"
#include "device/ReportWriter.h"
#include "platform/io/Encoding.h"
#include "plc/DocumentationReport.h"
#include "tests/link/PointsFixtures.h"
#include "tests/platform/io/TestSupport.h"

namespace {

// What the walk hands an entry besides the block.
struct Walk {
    // Sets the language of titles and kind names: the tests expect the analogue input kind as "AI"
    // under 1 and 6, "EA" under 0 and 2, and "AE" under 3. Tests name members with designated
    // initializers, which C++20 accepts in declaration order alone, so moving a member here breaks
    // calls such as {.language = 3, .liveBit = 0}.
    int language = 1;
    // The bit a record prints after its result, as in "RES_BIT:[ 5 ] = 1". The inverting types
    // still print 1 here but write "~=" in front of it, so the default tells a swapped sign from a
    // swapped value.
    int liveBit = 1;
    // Four decimals on purpose: float results are expected as "12.346", so the golden records pin
    // both the three decimals and the rounding of the last one.
    float liveValue = 12.3456f;
    // Answers a request for a point by kind and index, with no value standing for a failed read.
    // It stays empty outside the lighting-group record test, and calling an empty std::function
    // throws std::bad_function_call, so a block whose record reads a point must be given one.
    std::function<std::optional<float>(int, int)> readPoint;
};

// Fixture that fills the global label tables with a small known set and renders one block at a
// time into a temporary file, whose text the tests compare. GoogleTest builds a new instance for
// each test, so a changed label or a written file does not depend on the order in which tests run.
// Written() does the rendering; Box(), Title() and Lines() cut its result into the part a test
// looks at.
class LogicEntries : public testing::Test {
protected:
    LogicEntries() {
        // Called before the table below is written, so that slots from 0 upwards can be filled
        // directly. A point missing from the list is expected with blank label rows, as AI-2 and
        // BO-42 are in the multiple transfer box.
        UseEmptyLoadedLabels();
        // Numbers here are the one-based numbers shown in the report, while a block holds
        // zero-based indexes: operand index 0 of kind AI finds the label of number 1. Result bit 0
        // is listed because index 255 is shown as 256, whose low eight bits are 0. "Outdoor
        // temperature" and "Hall lights" exceed nine characters and so test the split over two
        // label rows, and the percent sign in "Mask 100%" has to come out unchanged.
        const struct {
            int kind, number;
            const char* name;
        } labels[] = {
            {kObjAI, 1, "Outdoor temperature"}, {kObjResBit, 5, "Fan on"}, {kObjResBit, 0, "Bit zero"},
            {kObjBO, 41, "Hall lights"},        {kObjBO, 3, "Stairs"},     {kObjBO, 7, "Porch"},
            {kObjResFlt, 5, "Sum five"},        {kObjADI, 5, "Mask 100%"}, {kObjResFlt, 3, "Flow"},
            {kObjResBit, 9, "Set bit"},
        };
        int index = 0;
        for (const auto& l : labels) {
            // Taken by reference so that the assignments land in the global cache. The index is
            // advanced here, once per label, which places the labels in consecutive slots in the
            // order of the table.
            LabelCacheEntry& e = g_labelCache[static_cast<std::size_t>(index++)];
            e.type = static_cast<std::uint8_t>(l.kind);
            // The cache keeps the number in one byte, which is enough for this table, whose
            // largest number is 41. It also explains why a point shown as 256 has to be labelled
            // under 0.
            e.number = static_cast<std::uint8_t>(l.number);
            e.SetName(l.name);
        }
        // The remote labels start at point 51: a block's remote index 50 is shown as RMT-51 and
        // takes slot 0, and index 51 is shown as RMT-52 and takes slot 1.
        g_remoteLabels[0] = "Remote one"; // RMT-51
        g_remoteLabels[1] = "Remote two"; // RMT-52
    }

    // The entry of `block` as the walk's dispatch writes it, line ends as "\n".
    std::string Written(const LogicBlock& block, bool ladder, const Walk& walk = {}) {
        {
            // The inner scope makes the writer go away before the file is read back. The ladder
            // width is passed for text records too, so one helper serves both forms; a test that
            // writes several times reuses the same file name, and each call returns the text of
            // its own block.
            ReportWriter report(folder / "DOC.TXT", {.width = kLadderWidth});
            // A non-fatal check: the helper returns a string, and GoogleTest's ASSERT macros can
            // be used only in functions returning void. After a failed open the function therefore
            // runs on, and the comparison in the test is likely to fail as well.
            EXPECT_TRUE(report.Open());
            const BlockView view{.block = block, .resultValue = walk.liveValue, .resultBit = walk.liveBit};
            // The entry gets the report, the view of the block and the walk's settings together.
            // Index stays 0 in every case, since each file holds a single block.
            DocEntryContext entry{.report = report,
                                  .view = view,
                                  .index = 0,
                                  .ladder = ladder,
                                  .language = walk.language,
                                  .readPoint = walk.readPoint};
            WriteBlockEntry(entry);
            // Closing is checked before the text is read, so that a failure to finish the file is
            // reported here and not just as a difference in the golden text.
            EXPECT_TRUE(report.Close());
        }
        return FileText(folder / "DOC.TXT");
    }
    // Draws the ladder form with the remaining Walk members at their defaults, so the live bit is
    // 1, the live value is 12.3456 and there is no point reader.
    std::string Box(const LogicBlock& block, int language = 1) {
        return Written(block, true, {.language = language});
    }
    // Gives the rows without their line ends, so a normal ladder row has 107 characters here and
    // 108 in Title(). Text after the last line end is dropped: "a\nb\nc" would give two rows. That
    // suits boxes, which end in a line end, but it would lose the last line of a text record,
    // which has none.
    static std::vector<std::string> Lines(const std::string& text) {
        std::vector<std::string> lines;
        // The assignment inside the condition keeps the position of the line end for the body and
        // the step. Stepping to at + 1 skips the line end itself, so two line ends in a row yield
        // an empty row and row numbers stay true.
        for (std::size_t from = 0, at; (at = text.find('\n', from)) != std::string::npos; from = at + 1)
            lines.push_back(text.substr(from, at - from));
        return lines;
    }
    // The first row of a box.
    std::string Title(const LogicBlock& block, int language) {
        const std::string box = Box(block, language);
        // The + 1 keeps the line end in the result, which is why expected titles end in "\n". If
        // the box had no line end at all, npos + 1 wraps to 0 and the result is an empty string,
        // which fails the comparison without reading out of range.
        return box.substr(0, box.find('\n') + 1);
    }

    // As a member it is constructed before the constructor body touches the global label tables,
    // and it is destroyed after the test body has finished. Making it a local of the constructor
    // would end its life before the test runs.
    PointStateGuard guard;
    TempFolder folder;
};

// One block, its type changed: every operand kind a record meets (a labelled
// point, a remote point, an absent operand, a constant), the live bit 1 and
// the live value 12.3456.
TEST_F(LogicEntries, TextRecordsOfEveryType) {
    // After the type come four pairs of kind and zero-based index, then the result index. The
    // indexes 0, 50, 2 and 4 are shown one higher, as AI-01, RMT-51, NULL-03 and K_BYT-05, and
    // result index 4 as 5. The constant's value is the stored 4, not the shown 5. The type is 0 as
    // a placeholder that the loop replaces.
    const LogicBlock operands{0, kObjAI, 0, kObjRemote, 50, kObjNone, 2, kObjKByte, 4, 4};
    // Shared by OR, ONLINE RMT and NOR, whose four operand lines are expected to be identical. The
    // kind is spelt "AI-01", so a case using this tail needs a language with that spelling. The
    // absent third operand still gets its line, with four blanks for a label.
    const std::string tail4 = "OP1:[ AI-01 ] (Outdoor temperature) ||\nOP2:[ RMT-51 ] (Remote one) ||\n"
                              "OP3:[ NULL-03 ] (    ) ||\nOP4:[ K_BYT-05 ] (K_BYTE   Val.=4) ";
    // The expected records are compared byte for byte, including blanks at line ends, and these
    // differ between types: AND has a blank after "]" on its first line and NAND has none. Tidying
    // up the spacing in a record breaks the match.
    const struct {
        // The type decides how the same nine numbers are read. For the lighting group the first
        // eight are circuit numbers, so the kinds show up as numbers too: [01] [00] [11] [50] [00]
        // [02] [12] [04]. For the multiple transfer the last number, 4, becomes a count of 5
        // objects, and for the hysteresis block the eighth becomes the flags byte, 04.
        int type;
        // Changes the spelling of kinds but not the record's fixed wording: ADD is titled "SUMA"
        // under language 6 and DIVIDE "DIVISION" under 2, while the first operand turns from
        // "AI-01" into "EA-01" or "AE-01".
        int language;
        // The whole file content, from "TYPE=" to the last operand. There is no line end at the
        // end of a record, so a writer that added one would fail every case.
        std::string record;
    } cases[] = {
        {kTypeAnd, 0,
         "TYPE=2 [ AND ] \nRES_BIT:[ 5 ] = 1 (Fan on) \nOP1:[ EA-01 ] (Outdoor temperature) &&\nOP2:[ RMT-51 "
         "] "
         "(Remote one) &&\nOP3:[ NULL-03 ] (    ) &&\nOP4:[ K_BYT-05 ] (K_BYTE   Val.=4)"},
        {kTypeNand, 1,
         "TYPE=3 [ NAND ]\nRES_BIT:[ 5 ] ~= 1 (Fan on) \nOP1:[ AI-01 ] (Outdoor temperature) &&\nOP2:[ "
         "RMT-51 ] "
         "(Remote one) &&\nOP3:[ NULL-03 ] (    ) &&\nOP4:[ K_BYT-05 ]  (K_BYTE   Val.=4) "},
        {kTypeXor, 1,
         "TYPE=6 [ XOR ] \nRES_BIT:[ 5 ] = 1 (Fan on) \nOP1:[ AI-01 ] (Outdoor temperature) XOR\nOP2:[ "
         "RMT-51 ] "
         "(Remote one) "},
        {kTypeNxor, 1,
         "TYPE=7 [ NXOR ]\nRES_BIT:[ 5 ] ~= 1 (Fan on) \nOP1:[ AI-01 ] (Outdoor temperature) XOR\nOP2:[ "
         "RMT-51 ] "
         "(Remote one) "},
        {kTypeInvert, 1,
         "TYPE=8 [ INV ] \nRES_BIT:[ 5 ] ~= 1 (Fan on) \nOP1:[ AI-01 ] (Outdoor temperature) "},
        {kTypeOr, 1, "TYPE=4 [ OR ]  \nRES_BIT:[ 5 ] = 1 (Fan on)  \n" + tail4},
        {kTypeOnlineRmt, 1, "TYPE=42 [ ONLINE RMT ]  \nRES_BIT:[ 5 ] = 1 (Fan on)  \n" + tail4},
        {kTypeNor, 1, "TYPE=5 [ NOR ] \nRES_BIT:[ 5 ] ~= 1 (Fan on) \n" + tail4},
        {kTypeAndOr, 2,
         "TYPE=34 [ AND/OR ]\nRES_BIT:[ 5 ] \nOP1:[ EA-01 ] && OP2:[ RMT-51 ]\n ||\nOP3:[ NULL-03 ] && OP4:[ "
         "K_BYT-05 ]"},
        {kTypeAndNorInv, 1,
         "TYPE=35 [ AND/NOR inverted ]\nRES_BIT:[ 5 ] \nOP1:[ AI-01 ] && OP2:[ RMT-51 ]\n ||\nOP3:[ NULL-03 "
         "] && "
         "OP4:[ K_BYT-05 ]"},
        {kTypeStartStop, 3,
         "TYPE=33 [ START/STOP ]\nRES_BIT:[ 5 ] \nOP1:[ AE-01 ] emerg.stop\nOP2:[ RMT-51 ] start\nOP3:[ "
         "NULL-03 ] !stop"},
        {kTypeLightGroup, 1,
         "TYPE=1 [ GPO_ILUM_05 ]\nControl = RES_BIT:[ 5 ] = 1 \nCIRCUITOS: [01] [00] [11] [50] [00] [02] "
         "[12] [04]"},
        {kTypeAdd, 6,
         "TYPE=9 [ SUMA ]\nRES_FLT:[ 5 ] = 12.346 (Sum five) \nOP1:[ AI-01 ] (Outdoor temperature) +\nOP2:[ "
         "RMT-51 ] "
         "(Remote one) +\nOP3:[ NULL-03 ] (    ) +\nOP4:[ K_BYT-05 ] (K_BYTE   Val.=4) "},
        {kTypeSubtract, 1,
         "TYPE=10 [ RESTA ]\nRES_FLT:[ 5 ] = 12.346 (Sum five) \nOP1:[ AI-01 ] (Outdoor temperature) "
         "-\nOP2:[ RMT-51 ] "
         "(Remote one) -\nOP3:[ NULL-03 ] (    ) -\nOP4:[ K_BYT-05 ] (K_BYTE   Val.=4) "},
        {kTypeMultiply, 1,
         "TYPE=11 [ MULTIPLICACION ]\nRES_FLT:[ 5 ] = 12.346 (Sum five) \nOP1:[ AI-01 ] (Outdoor "
         "temperature) * "
         "OP2:[ RMT-51 ] (Remote one) "},
        {kTypeDivide, 2,
         "TYPE=12 [ DIVISION ]\nRES_FLT:[ 5 ] = 12.346 (Sum five) \nOP1:[ EA-01 ] (Outdoor temperature) / "
         "OP2:[ RMT-51 ] (Remote one) "},
        {kTypeLimits, 1,
         "TYPE=39 [ LIMITS ]\nRES_FLT:[ 5 ] = 12.346 (Sum five) \nOP1:[ AI-01 ] (Outdoor temperature) PV, "
         "OP2:[ "
         "RMT-51 ] (Remote one) min, OP2:[ NULL-03 ] (    ) max "},
        {kTypeHystInRange, 0,
         "TYPE=32 [ HYST/InRANGE ]\nRES_BIT:[ 5 ] \nOP1:[ EA-01 ] low limit\nOP2:[ RMT-51 ] high "
         "limit\nOP3:[ "
         "NULL-03 ] PV\nFlags:[ 04 ]"},
        {kTypeLeaderCalc, 1,
         "TYPE=38 [ LAGGER CALCULATOR ]\nOP1:[ AI-01 ] (Outdoor temperature) First element of run time "
         "array\n"
         "OP2:[ RMT-51 ] (Remote one) Current lagger\nOP3:[ NULL-03 ] (    ) First element of enable flag "
         "array"},
        {kTypeMultiTransfer, 1,
         "TYPE=41 [ MULTI_TRANSFER ]\nObjects transfered:  5\nOP1:[ AI-01 ] (Outdoor temperature) source, "
         "OP2:[ "
         "RMT-51 ] (Remote one) destination"},
    };
    for (const auto& c : cases) {
        // Adds the type number to the failures of this round; without it the long records of
        // neighbouring types are hard to tell apart.
        SCOPED_TRACE(testing::Message() << "type " << c.type);
        // Works on a copy so that a case cannot affect the next one; the template itself is const.
        LogicBlock block = operands;
        block.type = c.type;
        EXPECT_EQ(Written(block, false, {.language = c.language}), c.record);
    }
}

// Gives each of the four operands a different label from a kind that needs a computed or remote
// text. If the writer collected the label pointers first and printed them afterwards, a later
// look-up would overwrite an earlier one and two operands would show the same text.
TEST_F(LogicEntries, EachLabelOfARecordIsItsOwnPoint) {
    // Two remote points and two constants, whose labels the look-up answers in shared buffers.
    const LogicBlock block{kTypeOr, kObjRemote, 51, kObjRemote, 50, kObjKByte, 7, kObjKByte, 255, 255};
    // The expected text also pins the edges of the byte range. Result index 255 is shown as 256
    // and labelled from number 0, "Bit zero". Constant index 255 is shown as K_BYT-256 with the
    // value -1, since the stored byte is printed as a signed one, while 7 stays 7.
    EXPECT_EQ(
        Written(block, false),
        "TYPE=4 [ OR ]  \nRES_BIT:[ 256 ] = 1 (Bit zero)  \nOP1:[ RMT-52 ] (Remote two) ||\nOP2:[ RMT-51 ] "
        "(Remote one) ||\nOP3:[ K_BYT-08 ] (K_BYTE   Val.=7) ||\nOP4:[ K_BYT-256 ] (K_BYTE   Val.=-1) ");
}

// --- contacts in series and in parallel ---

TEST_F(LogicEntries, SeriesBoxesWireAnAbsentContactThrough) {
    // Two real contacts and two absent ones. The absent third and fourth become plain wire up to
    // the coil, so the series still reads as AI-1 and KByte-5 leading to RES_BIT-5. Labels are cut
    // at nine characters and continue for nine more: "Outdoor temperature" becomes "Outdoor t" and
    // "emperatur", and its last letter is not shown.
    EXPECT_EQ(Box({kTypeAnd, kObjAI, 0, kObjKByte, 4, kObjNone, 2, kObjNone, 0, 4}),
              std::string("|                                                 AND                             "
                          "                        |\n"
                          "|                                                                                 "
                          "                        |\n"
                          "|       AI-1              KByte-5                                                 "
                          "       RES_BIT-5        |\n"
                          "+--------] [------------------] "
                          "[----------------------------------------------------------( R )----------+\n"
                          "|    Outdoor t            K_BYTE                                                  "
                          "       Fan on           |\n"
                          "|    emperatur            Val.=4                                                  "
                          "                        |\n"
                          "|                                                                                 "
                          "                        |\n"
                          "|                                                                                 "
                          "                        |\n"));
    // Both paths of XOR run straight through an absent operand; index 255 is shown as 256.
    EXPECT_EQ(
        Box({kTypeXor, kObjAI, 0, kObjNone, 1, 0, 0, 0, 0, 255}),
        std::string(
            "|                                                 XOR                                           "
            "          |\n"
            "|                                                                                               "
            "          |\n"
            "|       AI-1                                                                             "
            "RES_BIT-256      |\n"
            "+--------] [----------------------------+--------------------------------------------------( R "
            ")----------+\n"
            "|    Outdoor t                          |                                                Bit "
            "zero         |\n"
            "|    emperatur                          |                                                       "
            "          |\n"
            "|                                       |                                                       "
            "          |\n"
            "|       AI-1                            |                                                       "
            "          |\n"
            "+--------]/[----------------------------+                                                       "
            "          |\n"
            "|    Outdoor t                                                                                  "
            "          |\n"
            "|    emperatur                                                                                  "
            "          |\n"
            "|                                                                                               "
            "          |\n"
            "|                                                                                               "
            "          |\n"));
    // An absent operand of INVERT keeps its contact.
    const std::string invert = Box({kTypeInvert, kObjNone, 0, 0, 0, 0, 0, 0, 0, 4});
    // Looks for one row instead of comparing the box. The line ends at both sides of the searched
    // text make it match a complete row and not a piece of a longer one, while the position of the
    // row in the box is left open. The coil is drawn as "( /R )" because the result is inverted.
    EXPECT_NE(invert.find("\n+--------] [-----------------------------------------------------------------"
                          "--------------( /R )---------+\n"),
              std::string::npos)
        << invert;
    // The title alone is enough here; it shows that NAND keeps its own name under language 0 and
    // does not fall into one of the register titles of AND.
    EXPECT_EQ(Title({kTypeNand, 1, 0, 0, 0, 0, 0, 0, 0, 0}, 0),
              "|                                                 NAND                                        "
              "            |\n");
}

// AND has two further forms that share its type number and are told apart by the operand kinds.
// The register forms need no first operand, a float result as second and an ADI as third; the
// fourth then decides: absent gives the bit test, a result bit gives set/reset, and another kind
// gives the plain AND. A kind byte with an extra bit set does not count as that kind.
TEST_F(LogicEntries, AndChoosesItsRegisterFormsByWholeKindBytes) {
    // The fallback title. Each near miss in the table has to end here, because a block wrongly
    // taken for a register form would be drawn with a function box in place of its contacts.
    const std::string plain = "|                                                 AND                         "
                              "                            |\n";
    const std::string bitTest = "|                                        AND (BIT_TEST_16_bit)              "
                                "                              |\n";
    const std::string bitSet = "|                                     AND (BIT_SET/RESET_16_bit)             "
                               "                             |\n";
    // The first two cases are the exact matches. The remaining five each spoil one condition: a
    // wrong fourth kind, an extra bit in the second, third or fourth kind, and a first operand
    // that is present.
    const struct {
        // The four operand kinds, at the odd positions of the block; the indexes between them are
        // the same in every case and have no influence on the choice.
        int p1, p3, p5, p7;
        // A reference to one of the three strings above, which are declared first in this function
        // and so outlive the table.
        const std::string& title;
    } cases[] = {
        {0, kObjResFlt, kObjADI, 0, bitTest},
        {0, kObjResFlt, kObjADI, kObjResBit, bitSet},
        {0, kObjResFlt, kObjADI, kObjKByte, plain},
        {0, kObjResFlt | 0x10, kObjADI, 0, plain},
        {0, kObjResFlt, kObjADI | 0x20, 0, plain},
        {kObjAI, kObjResFlt, kObjADI, 0, plain},
        {0, kObjResFlt, kObjADI, kObjResBit | 0x10, plain},
    };
    // Fills the indexes 2, 4 and 8 that the full register boxes in AndRegisterBoxes use as well.
    // The kinds are printed on failure as plain numbers, since several cases share the same
    // expected title.
    for (const auto& c : cases)
        EXPECT_EQ(Title({kTypeAnd, c.p1, 0, c.p3, 2, c.p5, 4, c.p7, 8, 8}, 1), c.title)
            << c.p1 << " " << c.p3 << " " << c.p5 << " " << c.p7;
}

// Branches in parallel must keep their places even when an operand is missing, because a reader
// counts rungs to find the operand. The test covers an absent branch in the middle, absent
// branches at the end, and the paired branches of the AND/OR forms.
TEST_F(LogicEntries, ParallelBoxesKeepEveryBranch) {
    // The third operand is absent, so its rung has no contact and no wire: a "+" at the rail, a
    // "+" on the bus and blanks between. A blank rung does not conduct, which is right for OR,
    // where drawing it as wire would make the result permanently true. The bus runs on past it to
    // the fourth branch, KByte-5.
    EXPECT_EQ(
        Box({kTypeOr, kObjAI, 0, kObjRemote, 50, kObjNone, 2, kObjKByte, 4, 4}),
        std::string(
            "|                                                 OR                                            "
            "          |\n"
            "|                                                                                               "
            "          |\n"
            "|       AI-1                                                                             "
            "RES_BIT-5        |\n"
            "+--------] [--------+----------------------------------------------------------------------( R "
            ")----------+\n"
            "|    Outdoor t      |                                                                    Fan on "
            "          |\n"
            "|    emperatur      |                                                                           "
            "          |\n"
            "|                   |                                                                           "
            "          |\n"
            "|       RMT-51      |                                                                           "
            "          |\n"
            "+--------] [--------+                                                                           "
            "          |\n"
            "|    Remote on      |                                                                           "
            "          |\n"
            "|    e              |                                                                           "
            "          |\n"
            "|                   |                                                                           "
            "          |\n"
            "|                   |                                                                           "
            "          |\n"
            "+                   +                                                                           "
            "          |\n"
            "|                   |                                                                           "
            "          |\n"
            "|                   |                                                                           "
            "          |\n"
            "|                   |                                                                           "
            "          |\n"
            "|    KByte-5        |                                                                           "
            "          |\n"
            "+--------] [--------+                                                                           "
            "          |\n"
            "|    K_BYTE                                                                                     "
            "          |\n"
            "|    Val.=4                                                                                     "
            "          |\n"
            "|                                                                                               "
            "          |\n"
            "|                                                                                               "
            "          |\n"));
    // AND/OR puts two contacts in series on each of its two branches. With both operands of the
    // lower pair absent, that branch is expected as unbroken wire from the rail to the bus, unlike
    // the blank rung of OR. The bracketed title sits between two blank rows, which moves the first
    // wire from row 3 to row 4.
    EXPECT_EQ(Box({kTypeAndOr, kObjAI, 0, kObjRemote, 50, 0, 0, 0, 0, 4}),
              std::string("|                                                                                 "
                          "                        |\n"
                          "|                                             [ AND / OR ]                        "
                          "                        |\n"
                          "|                                                                                 "
                          "                        |\n"
                          "|       AI-1                 RMT-51                                               "
                          "       RES_BIT-5        |\n"
                          "+--------] [------------------] "
                          "[--------+-------------------------------------------------( R )----------+\n"
                          "|    Outdoor t            Remote on      |                                        "
                          "       Fan on           |\n"
                          "|    emperatur            e              |                                        "
                          "                        |\n"
                          "|                                        |                                        "
                          "                        |\n"
                          "|                                        |                                        "
                          "                        |\n"
                          "+----------------------------------------+                                        "
                          "                        |\n"
                          "|                                                                                 "
                          "                        |\n"
                          "|                                                                                 "
                          "                        |\n"
                          "|                                                                                 "
                          "                        |\n"
                          "|                                                                                 "
                          "                        |\n"));
    // Only two branches: the other two keep their rungs, blank from the rail to the bus.
    const std::vector<std::string> two = Lines(Box({kTypeOr, kObjAI, 0, kObjBI, 1, 0, 0, 0, 0, 4}));
    // Fatal, because the checks below index up to row 20 and a shorter box would be read out of
    // bounds. The count follows from two title rows, four branches of five rows each and one
    // closing row: 2 + 4 * 5 + 1 = 23.
    ASSERT_EQ(two.size(), 23u);
    // The wires of the four branches are at rows 3, 8, 13 and 18, five apart, so these two are the
    // rungs of the absent third and fourth operands. The compared 21 characters reach from the
    // rail to the bus.
    for (std::size_t wire : {13u, 18u})
        EXPECT_EQ(two[wire].substr(0, 21), "+                   +") << wire;
    // Row 20 lies two below the last wire. The bus column, the 21st character, must be blank again
    // there, although the last branch has no operand of its own.
    EXPECT_EQ(two[20].substr(0, 21), "|                    ") << "the bus ends at the last branch";
    // Spot checks for types that share a drawing with OR or AND/OR and differ in the title or the
    // coil. One row per case is enough, as the full boxes above pin the common layout.
    const struct {
        int type;
        // Zero-based row in the box. Titles are on row 0 for the OR family and on row 1 for the
        // AND/OR family, and the first wires on rows 3 and 4.
        std::size_t row;
        // The full row without its line end. An inverted coil, "( /R )", is one character wider
        // than "( R )" and is followed by nine dashes and not ten, so the right rail stays in its
        // column.
        const char* text;
    } rows[] = {
        {kTypeOnlineRmt, 0,
         "|                                            ONLINE RMT                                            "
         "       |"},
        {kTypeNor, 3,
         "+--------] [--------+----------------------------------------------------------------------( /R "
         ")---------+"},
        {kTypeAndNorInv, 1,
         "|                                        [ AND / NOR (inverted) ]                                  "
         "       |"},
        {kTypeAndNorInv, 4,
         "+--------] [------------------] [--------+-------------------------------------------------( /R "
         ")---------+"},
    };
    for (const auto& r : rows) {
        // Four analogue inputs with indexes 0 to 3 and result index 0, so that no branch is
        // absent.
        const std::vector<std::string> lines = Lines(Box({r.type, 1, 0, 1, 1, 1, 2, 1, 3, 0}, 0));
        // Stops the test before an out-of-range access if a box comes out shorter than the row
        // under test.
        ASSERT_GT(lines.size(), r.row);
        EXPECT_EQ(lines[r.row], r.text) << r.type;
    }
}

// --- the start/stop latch and the lighting group ---

TEST_F(LogicEntries, StartStopSealsInOnItsOwnCoil) {
    // The absent emergency stop is wired through but keeps its heading. START then has a second
    // contact in parallel that carries the block's own result, RES_BIT-5, taken from the same
    // index as the coil, so the coil holds itself after START is released. The inverted STOP
    // contact, drawn as "]/[", follows the point where the two paths join, and therefore breaks
    // the holding path as well as the starting one.
    EXPECT_EQ(Box({kTypeStartStop, kObjNone, 0, kObjAI, 0, kObjRemote, 50, 0, 0, 4}, 5),
              std::string("|                                                                                 "
                          "                        |\n"
                          "|                                      [ START/STOP + ENERG.STOP ]                "
                          "                        |\n"
                          "|                                                                                 "
                          "                        |\n"
                          "|    EMERG.STOP           START                STOP (INVERTED)                    "
                          "                        |\n"
                          "|                            AI-1                 RMT-51                          "
                          "       RES_BIT-5        |\n"
                          "+-------------------+---------] "
                          "[--------+---------]/[-------------------------------------( R )----------+\n"
                          "|                   |     Outdoor t      |     Remote on                          "
                          "       Fan on           |\n"
                          "|                   |     emperatur      |     e                                  "
                          "                        |\n"
                          "|                   |                    |                                        "
                          "                        |\n"
                          "|                   |     RES_BIT-5      |                                        "
                          "                        |\n"
                          "|                   +---------] [--------+                                        "
                          "                        |\n"
                          "|                         Fan on                                                  "
                          "                        |\n"
                          "|                                                                                 "
                          "                        |\n"
                          "|                                                                                 "
                          "                        |\n"
                          "|                                                                                 "
                          "                        |\n"));
}

// The control number selects both the contact and the group. In the cases here 0 and 19 stand on
// result bits and give group control + 1, so 19 gives RES_BIT-20 and group 20. From 40 the contact
// is an output and the group is control - 39, so 40 gives BO-41 and group 01. The eight other
// numbers are circuit outputs, already one-based with 0 for an empty slot: 3 means BO-3.
TEST_F(LogicEntries, LightingGroupBoxesByControlAndSlots) {
    // All slots empty: one rung, its coil over an empty cell, no bus below the junction.
    EXPECT_EQ(
        Box({kTypeLightGroup, 0, 0, 0, 0, 0, 0, 0, 0, 19}, 6),
        std::string(
            "|                                         LIGHTING GROUP    20                                  "
            "          |\n"
            "|    RES_BIT-20                                                                                 "
            "          |\n"
            "+--------] [--------------------------------+----------------------------------------------( RY "
            ")---------+\n"
            "|                                            (circuit.          #1)                             "
            "          |\n"
            "|                                                                                               "
            "          |\n"
            "|                                                                                               "
            "          |\n"
            "|                                                                                               "
            "          |\n"));
    // Under an output; slots 2 and 3 empty: the next circuit row is numbered 4 and ends the bus.
    EXPECT_EQ(
        Box({kTypeLightGroup, 3, 0, 0, 7, 0, 0, 0, 0, 40}, 0),
        std::string(
            "|                                         GRUPO ILUMINACION 01                                  "
            "          |\n"
            "|       BO-41                                                                               "
            "BO-3          |\n"
            "+--------] [--------------------------------+----------------------------------------------( RY "
            ")---------+\n"
            "|    Hall ligh                              |(circuit.          #1)                      Stairs "
            "          |\n"
            "|    ts                                     |                                                   "
            "          |\n"
            "|                                           |                                                   "
            "          |\n"
            "|                                           |                                                   "
            "          |\n"
            "|                                           |                                               "
            "BO-7          |\n"
            "|                                           +----------------------------------------------( RY "
            ")---------+\n"
            "|                                            (circuit.          #4                       Porch  "
            "          |\n"
            "|                                                                                               "
            "          |\n"
            "|                                                                                               "
            "          |\n"
            "|                                                                                               "
            "          |\n"));
    // Covers the group number in the title at its edges, together with the translated titles.
    const struct {
        int control;
        // -1 lies outside the languages and is expected to give the English title, like 6 in the
        // box above.
        int language;
        std::string title;
    } titles[] = {
        {25, 1,
         "|                                         LIGHTING GROUP    ??                                     "
         "       |\n"},
        {59, 2,
         W("|                                         GROUPE D'ÉCLARIAG.20                                   "
           "         |\n")},
        {0, -1,
         "|                                         LIGHTING GROUP    01                                     "
         "       |\n"},
        {139, 3,
         "|                                         LICHTGRUPPE       100                                    "
         "        |\n"},
    };
    // A single circuit in the first slot is enough, as the title row does not depend on the slots.
    // The control number identifies the failing case.
    for (const auto& t : titles)
        EXPECT_EQ(Title({kTypeLightGroup, 1, 0, 0, 0, 0, 0, 0, 0, t.control}, t.language), t.title)
            << t.control;
}

// The text record shows the state of the control. For a group on an output the state has to be
// read through the walk's reader, since the live bit handed to the entry is not that output's; for
// a group on a result bit the live bit is used directly. The live values are chosen opposite to
// the expected state wherever the two could be confused.
TEST_F(LogicEntries, LightingGroupRecordReadsItsControlOutput) {
    // Collects each request as a pair of kind and number, so the test can check what was asked for
    // and also that nothing was asked.
    std::vector<std::pair<int, int>> reads;
    // Builds a reader with a fixed answer. The inner function keeps the answer by value, because
    // the parameter is gone once the outer call returns, and refers to the list above, which lives
    // until the end of the test.
    const auto reading = [&reads](std::optional<float> value) {
        return [&reads, value](int kind, int number) {
            reads.emplace_back(kind, number);
            return value;
        };
    };
    // Circuits 3 and 7 in slots 1 and 4 under control 40. The record lists all eight slots, with
    // [00] for the empty ones, whereas the ladder box skips the empty slots between them.
    const LogicBlock outputGroup{kTypeLightGroup, 3, 0, 0, 7, 0, 0, 0, 0, 40};
    // The live bit is 0 but the output reads 1.0, so "= 1" can come only from the reader.
    EXPECT_EQ(Written(outputGroup, false, {.liveBit = 0, .readPoint = reading(1.0f)}),
              "TYPE=1 [ GPO_ILUM_01 ]\nControl = BO:[ 41 ] = 1 \nCIRCUITOS: [03] [00] [00] [07] [00] [00] "
              "[00] [00]");
    // Checked right after the first record and before the next one adds to the list. One single
    // entry proves that the output is read once; the number asked for is 40 although the record
    // prints 41.
    EXPECT_EQ(reads, (std::vector<std::pair<int, int>>{{kObjBO, 40}})) << "the output's zero-based index";
    // A failed read shows 0, whatever the walk held.
    EXPECT_EQ(
        Written(outputGroup, false, {.liveBit = 1, .liveValue = 1.0f, .readPoint = reading(std::nullopt)}),
        "TYPE=1 [ GPO_ILUM_01 ]\nControl = BO:[ 41 ] = 0 \nCIRCUITOS: [03] [00] [00] [07] [00] [00] [00] "
        "[00]");
    EXPECT_EQ(Written({kTypeLightGroup, 0, 0, 0, 0, 0, 0, 0, 0, 25}, false, {.readPoint = reading(0.0f)}),
              "TYPE=1 [ GPO_ILUM_?? ]\nControl = BO:[ 26 ] = 0 \nCIRCUITOS: [00] [00] [00] [00] [00] [00] "
              "[00] [00]");
    // A group on a result bit shows the walk's live bit and reads nothing.
    reads.clear();
    // Here the reader would answer 0, so the expected 1 shows that the live bit was used. The 9 in
    // the eighth slot appears as [09] at the end, which pins the order of the slots.
    EXPECT_EQ(Written({kTypeLightGroup, 0, 0, 0, 0, 0, 0, 0, 9, 19}, false,
                      {.liveBit = 1, .readPoint = reading(0.0f)}),
              "TYPE=1 [ GPO_ILUM_20 ]\nControl = RES_BIT:[ 20 ] = 1 \nCIRCUITOS: [00] [00] [00] [00] [00] "
              "[00] [00] [09]");
    // Meaningful because the list was cleared just before this record was written; the earlier
    // records had left entries in it.
    EXPECT_TRUE(reads.empty());
}

// --- function boxes ---

TEST_F(LogicEntries, ArithmeticBoxesAndTheirTitles) {
    // Absent later inputs vanish from their rungs but keep their letters.
    EXPECT_EQ(Box({kTypeAdd, kObjAI, 0, kObjRemote, 50, kObjNone, 2, kObjNone, 0, 4}, 7),
              std::string("|                                                 ADDITION                        "
                          "                        |\n"
                          "|                                                                                 "
                          "                        |\n"
                          "|       AI-1         +----------------------+                                     "
                          "       RES_FLT-5        |\n"
                          "+--------] [-------->>> A                R "
                          ">>>---------------------------------------------( R )----------+\n"
                          "|    Outdoor t       |                      |                                     "
                          "       Sum five         |\n"
                          "|    emperatur       |                      |                                     "
                          "                        |\n"
                          "|                    |     R = A+B+C+D      |                                     "
                          "                        |\n"
                          "|       RMT-51       |                      |                                     "
                          "                        |\n"
                          "+--------] [-------->>> B                   |                                     "
                          "                        |\n"
                          "|    Remote on       |                      |                                     "
                          "                        |\n"
                          "|    e               |                      |                                     "
                          "                        |\n"
                          "|                    |                      |                                     "
                          "                        |\n"
                          "|                    |                      |                                     "
                          "                        |\n"
                          "+                   >>> C                   |                                     "
                          "                        |\n"
                          "|                    |                      |                                     "
                          "                        |\n"
                          "|                    |                      |                                     "
                          "                        |\n"
                          "|                    |                      |                                     "
                          "                        |\n"
                          "|                    |                      |                                     "
                          "                        |\n"
                          "+                   >>> D                   |                                     "
                          "                        |\n"
                          "|                    +----------------------+                                     "
                          "                        |\n"
                          "|                                                                                 "
                          "                        |\n"
                          "|                                                                                 "
                          "                        |\n"
                          "|                                                                                 "
                          "                        |\n"));
    // Titles are checked apart from the box because the word changes with the language while the
    // drawing stays the same.
    const struct {
        int type;
        // -1 gives the English title for SUBTRACT, as the unlisted language 7 does for ADD in the
        // box above. DIVIDE under 0 and 2 differs by an accent alone, so both are listed.
        int language;
        // The word does not start in the same column for every type, so the blanks before it are
        // part of what is checked.
        std::string title;
    } titles[] = {
        {kTypeDivide, 0,
         W("|                                               DIVISIÓN                                         "
           "         |\n")},
        {kTypeDivide, 2,
         "|                                               DIVISION                                           "
         "      |\n"},
        {kTypeMultiply, 2,
         "|                                             MULTIPLICATION                                       "
         "       |\n"},
        {kTypeMultiply, 5,
         "|                                           VERMENIGVULDIGING                                      "
         "       |\n"},
        {kTypeSubtract, -1,
         "|                                                 SUBTRACTION                                      "
         "       |\n"},
        {kTypeAdd, 3,
         "|                                                 SUMME                                            "
         "       |\n"},
    };
    // Two analogue inputs as A and B and nothing else, which suits the two-input types and leaves
    // C and D absent for the others.
    for (const auto& t : titles)
        EXPECT_EQ(Title({t.type, 1, 0, 1, 1, 0, 0, 0, 0, 0}, t.language), t.title)
            << t.type << " " << t.language;
    // MULTIPLY and DIVIDE keep an absent B's contact and close the box on its rung.
    const std::vector<std::string> divide = Lines(Box({kTypeDivide, kObjAI, 0, kObjNone, 0, 0, 0, 0, 0, 4}));
    // The two-input box has 13 rows: two for the title, five for each input and one closing row.
    // The check is fatal because rows up to 9 are indexed next.
    ASSERT_EQ(divide.size(), 13u);
    // Row 6 holds the formula, midway between the wire of A on row 3 and the wire of B on row 8.
    EXPECT_EQ(divide[6], "|                    |     R = A/B          |                                      "
                         "                       |");
    // B is absent but drawn with its contact, without a name above it. This differs from ADD,
    // where the rung of an absent C is blank up to the arrow.
    EXPECT_EQ(divide[8], "+--------] [-------->>> B                   |                                      "
                         "                       |");
    // The lower edge follows directly on the wire of B, where the four-input ADD box carries on to
    // C and D and closes after row 18.
    EXPECT_EQ(divide[9], "|                    +----------------------+                                      "
                         "                       |");
}

// Six types share one record layout, one title layout and one box and differ in the sign alone, so
// a table of signs drives all the checks. The second operand is absent throughout to show that its
// contact stays.
TEST_F(LogicEntries, CompareFamilyTitlesFormulasAndRecords) {
    const struct {
        int type;
        // Used three times per type: between the operands of the record, in the title and in the
        // formula inside the box.
        const char* sign;
        // The one-character signs have a blank after the bracket and the two-character signs have
        // none, which makes the first lines equally long. The word itself stays the same in every
        // language.
        const char* firstLine;
    } family[] = {
        {kTypeCompareGreater, ">", "TYPE=13 [ COMPARAR > ] "},
        {kTypeCompareGreaterEqual, ">=", "TYPE=14 [ COMPARAR >= ]"},
        {kTypeCompareLess, "<", "TYPE=15 [ COMPARAR < ] "},
        {kTypeCompareLessEqual, "<=", "TYPE=16 [ COMPARAR <= ]"},
        {kTypeCompareEqual, "==", "TYPE=17 [ COMPARAR == ]"},
        {kTypeCompareNotEqual, "!=", "TYPE=18 [ COMPARAR != ]"},
    };
    for (const auto& c : family) {
        SCOPED_TRACE(c.type);
        // Operand B has kind none but index 9, so the record still numbers it as NULL-10 while its
        // label is blank.
        const LogicBlock block{c.type, kObjAI, 0, kObjNone, 9, 0, 0, 0, 0, 4};
        const std::string sign = c.sign;
        // Language 3 turns the first operand into "AE-01", and a live bit of 0 makes sure that the
        // record prints the value passed in, since the default is 1.
        EXPECT_EQ(Written(block, false, {.language = 3, .liveBit = 0}),
                  std::string(c.firstLine) +
                      "\nRES_BIT:[ 5 ] = 0 (Fan on) \nOP1:[ AE-01 ] (Outdoor temperature) " + sign +
                      " OP2:[ NULL-10 ] (    ) ");
        // Goes through the languages 0 to 6 and the invalid -1, because the word in front of the
        // sign has a different length in each translation and must not push the sign out of place.
        for (int language : {0, 1, 2, 3, 4, 5, 6, -1}) {
            const std::string title = Title(block, language);
            // 107 columns plus the line end. It is fatal because the substr below would throw for
            // a title shorter than 56 characters.
            ASSERT_EQ(title.size(), 108u) << language;
            // The sign starts at column 56 in every language. Comparing one character more than
            // the sign, a blank, keeps ">" from passing when ">=" was written.
            EXPECT_EQ(title.substr(56, sign.size() + 1), sign + " ") << title;
        }
        const std::vector<std::string> rows = Lines(Box(block));
        ASSERT_EQ(rows.size(), 13u);
        // The 24 characters from one edge of the box to the other. A longer sign takes its room
        // from the blanks behind the formula: ">" leaves 10 and ">=" leaves 9, so the right edge
        // does not move.
        EXPECT_EQ(rows[6].substr(21, 24),
                  "|     R = A" + sign + "B" + std::string(11 - sign.size(), ' ') + "|");
        // Row 7 is the name row above B's wire, and the name field starts at column 5. An absent
        // operand must leave it blank and not print a NULL name there, although the text record
        // does.
        EXPECT_EQ(rows[7].substr(5, 12), std::string(12, ' ')) << "B's name is blank";
        // Like MULTIPLY and DIVIDE, the comparison keeps the contact of an absent second input,
        // drawn on row 8.
        EXPECT_EQ(rows[8].substr(0, 25), "+--------] [-------->>> B") << "B's contact stays";
    }
    // Full titles for a long and a short word show how the sign stays put: the word with its blank
    // is right-aligned to column 56, so "COMPARE  " starts at column 47 and "CONFRONTARE " at
    // column 44.
    EXPECT_EQ(Title({kTypeCompareGreaterEqual, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 1),
              "|                                              COMPARE  >=                                    "
              "            |\n");
    EXPECT_EQ(Title({kTypeCompareLess, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 4),
              "|                                           CONFRONTARE <                                     "
              "            |\n");
}

// The inputs are the value PV, the minimum A and the maximum B. An absent minimum leaves its rung
// without a contact, but the input keeps its letter, so the formula "R = LIM PV(A,B)" still
// matches the box and B is not moved up into A's place.
TEST_F(LogicEntries, LimitsBoxWithAnEmptyMinimum) {
    // The maximum is a constant with index 9, shown as KByte-10 with the value 9. Its second label
    // row falls below the box, because the lower edge comes right after the wire of the last input
    // and takes the first label row.
    EXPECT_EQ(Box({kTypeLimits, kObjAI, 0, kObjNone, 2, kObjKByte, 9, 0, 0, 4}, 2),
              std::string("|                                                 LIMITES                         "
                          "                        |\n"
                          "|                                                                                 "
                          "                        |\n"
                          "|       AI-1         +----------------------+                                     "
                          "       RES_FLT-5        |\n"
                          "+--------] [-------->>> PV               R "
                          ">>>---------------------------------------------( R )----------+\n"
                          "|    Outdoor t       |                      |                                     "
                          "       Sum five         |\n"
                          "|    emperatur       |                      |                                     "
                          "                        |\n"
                          "|                    |    R = LIM PV(A,B)   |                                     "
                          "                        |\n"
                          "|                    |                      |                                     "
                          "                        |\n"
                          "+                   >>> A                   |                                     "
                          "                        |\n"
                          "|                    |                      |                                     "
                          "                        |\n"
                          "|                    |                      |                                     "
                          "                        |\n"
                          "|                    |                      |                                     "
                          "                        |\n"
                          "|    KByte-10        |                      |                                     "
                          "                        |\n"
                          "+--------] [-------->>> B                   |                                     "
                          "                        |\n"
                          "|    K_BYTE          +----------------------+                                     "
                          "                        |\n"
                          "|    Val.=9                                                                       "
                          "                        |\n"
                          "|                                                                                 "
                          "                        |\n"
                          "|                                                                                 "
                          "                        |\n"));
}

// The flags byte is the eighth number of the block. Bit 2 selects hysteresis over the range
// compare, bit 1 selects "<=" over "<", and bit 0 inverts the range compare. The remaining bits
// have no effect on the row.
TEST_F(LogicEntries, HysteresisModeRowsFromTheFlagsByte) {
    // Flags 142 is 0x8E: bits 2 and 1 are set, giving hysteresis with "<=", and the set bits 3 and
    // 7 are ignored. The absent high limit keeps its contact and loses its name, unlike the absent
    // minimum of the limits box.
    EXPECT_EQ(Box({kTypeHystInRange, kObjAI, 0, kObjNone, 0, kObjADI, 4, 0, 142, 4}, 4),
              std::string("|                                                                                 "
                          "                        |\n"
                          "|                                           [ HYST/InRANGE ]                      "
                          "                        |\n"
                          "|                                                                                 "
                          "                        |\n"
                          "|                             MODE [HYSTERESIS]  COMPARE [LOW <= PV <= HIGH]      "
                          "                        |\n"
                          "|                                                                                 "
                          "                        |\n"
                          "|       AI-1         +----------------------+                                     "
                          "       RES_BIT-5        |\n"
                          "+--------] [-------->>> LOW LIMIT        R "
                          ">>>---------------------------------------------( R )----------+\n"
                          "|    Outdoor t       |                      |                                     "
                          "       Fan on           |\n"
                          "|    emperatur       |                      |                                     "
                          "                        |\n"
                          "|                    |                      |                                     "
                          "                        |\n"
                          "|                    |                      |                                     "
                          "                        |\n"
                          "+--------] [-------->>> HIGH LIMIT          |                                     "
                          "                        |\n"
                          "|                    |                      |                                     "
                          "                        |\n"
                          "|                    |                      |                                     "
                          "                        |\n"
                          "|                    |                      |                                     "
                          "                        |\n"
                          "|      ADI-5         |                      |                                     "
                          "                        |\n"
                          "+--------] [-------->>> PV                  |                                     "
                          "                        |\n"
                          "|    Mask 100%       +----------------------+                                     "
                          "                        |\n"
                          "|                                                                                 "
                          "                        |\n"
                          "|                                                                                 "
                          "                        |\n"
                          "|                                                                                 "
                          "                        |\n"));
    // The six values go through the combinations of mode and comparison, and for the range compare
    // both states of the inversion.
    const struct {
        // 0xFB has every bit set except bit 2, so it must still be a range compare, with "<=" and
        // inverted; code comparing the whole byte with small numbers would fail on it. 5 has bit 0
        // set along with hysteresis, and the row then shows no INVERT field.
        int flags;
        // The whole mode row. The shorter hysteresis wording starts further to the right, so that
        // COMPARE stands in the same column in both modes.
        const char* mode;
    } modes[] = {
        {0, "|                       MODE [IN RANGE COMPARE]  COMPARE [LOW <  PV <  HIGH]  INVERT [NO ]      "
            "          |"},
        {1, "|                       MODE [IN RANGE COMPARE]  COMPARE [LOW <  PV <  HIGH]  INVERT [YES]      "
            "          |"},
        {2, "|                       MODE [IN RANGE COMPARE]  COMPARE [LOW <= PV <= HIGH]  INVERT [NO ]      "
            "          |"},
        {0xFB, "|                       MODE [IN RANGE COMPARE]  COMPARE [LOW <= PV <= HIGH]  INVERT [YES]   "
               "             |"},
        {5, "|                             MODE [HYSTERESIS]  COMPARE [LOW <  PV <  HIGH]                    "
            "          |"},
        {6, "|                             MODE [HYSTERESIS]  COMPARE [LOW <= PV <= HIGH]                    "
            "          |"},
    };
    // The mode row is row 3, after the title and its blank rows; the indexing is on a box known
    // from the full comparison above to be longer than that.
    for (const auto& m : modes)
        EXPECT_EQ(Lines(Box({kTypeHystInRange, 1, 0, 1, 1, 1, 2, 0, m.flags, 0}))[3], m.mode) << m.flags;
    // Flags are printed as two hexadecimal digits in capitals: 6 needs the leading zero and 142
    // gives 8E. Checking the end of the text also pins that nothing, not even a line end, follows
    // the bracket.
    EXPECT_TRUE(Written({kTypeHystInRange, 1, 0, 1, 1, 1, 2, 0, 6, 0}, false).ends_with("\nFlags:[ 06 ]"));
    EXPECT_TRUE(Written({kTypeHystInRange, 1, 0, 1, 1, 1, 2, 0, 142, 0}, false).ends_with("\nFlags:[ 8E ]"));
}

// Draws in full the two register forms whose choice is tested in
// AndChoosesItsRegisterFormsByWholeKindBytes. They use function boxes with fixed Spanish notes
// beside them, and these notes are expected under the default language 1 as well.
TEST_F(LogicEntries, AndRegisterBoxes) {
    // The bit test reads the float result with index 2, shown as RES_FLT-3, against the mask in
    // ADI-5 and writes result bit 9, which comes from the last number, 8. The label "Mask 100%"
    // appears here with its percent sign intact.
    EXPECT_EQ(Box({kTypeAnd, 0, 0, kObjResFlt, 2, kObjADI, 4, 0, 0, 8}),
              std::string("|                                        AND (BIT_TEST_16_bit)                    "
                          "                        |\n"
                          "|                                                                                 "
                          "                        |\n"
                          "|    RES_FLT-3       +----------------------+                                     "
                          "       RES_BIT-9        |\n"
                          "+--------] [-------->>> VAR              R "
                          ">>>---------------------------------------------( R )----------+\n"
                          "|    Flow            |                      |                                     "
                          "       Set bit          |\n"
                          "|                    |  BITWISE TEST 16 bit |                                     "
                          "                        |\n"
                          "|                    |  R = VAR & MASK      | (PRUEBA EL ESTADO DEL BIT n DEL "
                          "REGISTRO RES_FLT INDEXADO-  |\n"
                          "|      ADI-5         |                      | -POR LA MASCARA DE BITS ALMACENADA "
                          "EN EL REGISTRO ADI)      |\n"
                          "+--------] [-------->>> MASK                |                                     "
                          "                        |\n"
                          "|    Mask 100%       +----------------------+                                     "
                          "                        |\n"
                          "|                                                                                 "
                          "                        |\n"
                          "|                                                                                 "
                          "                        |\n"
                          "|                                                                                 "
                          "                        |\n"));
    // The register is drawn again under the coil; p9 is not shown.
    EXPECT_EQ(Box({kTypeAnd, 0, 0, kObjResFlt, 2, kObjADI, 4, kObjResBit, 8, 200}),
              std::string("|                                     AND (BIT_SET/RESET_16_bit)                  "
                          "                        |\n"
                          "|                                                                                 "
                          "                        |\n"
                          "|    RES_FLT-3       +----------------------+                                     "
                          "       RES_FLT-3        |\n"
                          "+--------] [-------->>> VAR              R "
                          ">>>---------------------------------------------( R )----------+\n"
                          "|    Flow            |                      |                                     "
                          "       Flow             |\n"
                          "|                    |  BITWISE S/R 16 bit  |                                     "
                          "                        |\n"
                          "|                    |  VAR = VAR&MASK&BIT  | (PONE A UNO \xF3 Zero (SET/RESET) "
                          "EL BIT CORRESPONDIENTE DEL-  |\n"
                          "|      ADI-5         |                      | -REGISTRO RES_FLT INDEXADO POR LA "
                          "MASCARA ALMACENADA EN EL- |\n"
                          "+--------] [-------->>> MASK                | -REGISTRO ADI, DE ACUERDO AL ESTADO "
                          "DEL REGISTRO RES_BIT)   |\n"
                          "|    Mask 100%       |                      |                                     "
                          "                        |\n"
                          "|                    |                      |                                     "
                          "                        |\n"
                          "|                    |                      |                                     "
                          "                        |\n"
                          "|    RES_BIT-9       |                      |                                     "
                          "                        |\n"
                          "+--------] [-------->>> BIT                 |                                     "
                          "                        |\n"
                          "|    Set bit         +----------------------+                                     "
                          "                        |\n"
                          "|                                                                                 "
                          "                        |\n"
                          "|                                                                                 "
                          "                        |\n"
                          "|                                                                                 "
                          "                        |\n"));
    // In text form either register form is AND's record.
    EXPECT_TRUE(Written({kTypeAnd, 0, 0, kObjResFlt, 2, kObjADI, 4, kObjResBit, 8, 200}, false)
                    .starts_with("TYPE=2 [ AND ] \nRES_BIT:[ 201 ] = 1 "));
}

// --- runs of objects ---

TEST_F(LogicEntries, LeaderBoxStagesRangesAndWording) {
    // The last number is the count of stages less one: 3 gives "(4) #STAGES" and the constant
    // KByte-4 with Val.=3. The two arrays start at their operand and run for that many points, so
    // ADI index 4 gives ADI-[5..8]. The absent enable array has no contact on its rung but still
    // prints a range, NULL-[1..4]. The second operand is the output and stands at the coil.
    EXPECT_EQ(Box({kTypeLeaderCalc, kObjADI, 4, kObjRemote, 50, kObjNone, 0, 0, 0, 3}),
              std::string("|                                          LEADER CALCULATOR                      "
                          "                        |\n"
                          "|                                                                                 "
                          "                        |\n"
                          "|    KByte-4         +----------------------+                                     "
                          "          RMT-51        |\n"
                          "+--------] [-------->>> (4) #STAGES      R "
                          ">>>---------------------------------------------( R )----------+\n"
                          "|    K_BYTE          |                      |                                     "
                          "       Remote on        |\n"
                          "|    Val.=3          |    LEADER BASED ON   |                                     "
                          "       e                |\n"
                          "|                    |    RUN TIME & ENABLE |                                     "
                          "                        |\n"
                          "|      ADI-5         |                      |                                     "
                          "                        |\n"
                          "+--------] [-------->>> Run time 1st index  |                                     "
                          "                        |\n"
                          "|    Mask 100%       |  ADI-[5..8]          |                                     "
                          "                        |\n"
                          "|                    |                      |                                     "
                          "                        |\n"
                          "|                    |                      |                                     "
                          "                        |\n"
                          "|                    |                      |                                     "
                          "                        |\n"
                          "+                   >>> Enable 1st index    |                                     "
                          "                        |\n"
                          "|                    |  NULL-[1..4]         |                                     "
                          "                        |\n"
                          "|                    +----------------------+                                     "
                          "                        |\n"
                          "|                                                                                 "
                          "                        |\n"
                          "|                                                                                 "
                          "                        |\n"));
    // Varies the number of stages, the leader or lagger choice and the language, and checks the
    // cells that depend on them.
    const struct {
        // p7 chooses the wording: 0 gives LEADER, while 12 and 5 both give LAGGER, so any test for
        // one particular value would fail. p9 runs from 0, a single stage, to 9, the first count
        // with two digits.
        int p7, p9, language;
        // The blanks at the end of the titles and ranges are part of the check; they catch
        // leftovers of a longer text behind a shorter one.
        std::string title, stages, basedOn, runTimes;
    } cases[] = {
        {0, 0, 6, "LEADER CALCULATOR      ", ">>> (1) #STAGES      R >>>---", "LEADER BASED ON",
         "ADI-[5..5]   "},
        {12, 9, 0, "CALCULADOR DE REZAGO   ", ">>> (10) #STAGES      R >>>---", "LAGGER BASED ON",
         "ADI-[5..14]  "},
        {5, 3, 3, "Lagger Rechner         ", ">>> (4) #STAGES      R >>>---", "LAGGER BASED ON",
         "ADI-[5..8]   "},
        {0, 7, 3, W("Führer Rechner         "), ">>> (8) #STAGES      R >>>---", "LEADER BASED ON",
         "ADI-[5..12]  "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "p7 " << c.p7 << " p9 " << c.p9);
        const std::vector<std::string> rows =
            Lines(Box({kTypeLeaderCalc, kObjADI, 4, 0, 0, 0, 0, c.p7, 0, c.p9}, c.language));
        // Fatal ahead of the row accesses below. The box has the same 18 rows whatever the number
        // of stages, as the arrays are shown as ranges and not point by point.
        ASSERT_EQ(rows.size(), 18u);
        EXPECT_EQ(rows[0].substr(43, c.title.size()), c.title);
        EXPECT_EQ(rows[3].substr(20, c.stages.size()), c.stages);
        // Lines() removes the line end, so a normal row has 107 characters. From p9 = 9 the count
        // is written with two digits, "(10)", and moves the rest of this row one column to the
        // right; the expected width of 108 records that.
        EXPECT_EQ(rows[3].size(), c.p9 >= 9 ? 108u : 107u);
        EXPECT_EQ(rows[5].substr(26, 15), c.basedOn);
        // First number is the index plus 1, last number is the index plus the stage count: with
        // index 4, one stage gives 5..5 and ten stages give 5..14.
        EXPECT_EQ(rows[9].substr(24, c.runTimes.size()), c.runTimes);
    }
    // Arrays past number 255 are shown in full.
    const std::vector<std::string> past =
        Lines(Box({kTypeLeaderCalc, kObjADI, 250, 0, 0, kObjADB, 255, 0, 0, 7}));
    // Eight stages from index 250 run from 251 to 258. An end number kept in one byte would come
    // out as 2.
    EXPECT_EQ(past[9].substr(24, 14), "ADI-[251..258]");
    // The enable array starts at index 255, so even its first number, 256, is past the byte range.
    EXPECT_EQ(past[14].substr(24, 14), "ADB-[256..263]");
}

// A block copies a run of points, and the box draws one rung per point with source and destination
// both counting up by one. The last number holds the count less one, so 1 gives the two rungs AI-1
// to BO-41 and AI-2 to BO-42. The second pair has no labels in the fixture and its label rows stay
// blank.
TEST_F(LogicEntries, MultiTransferOneRungPerObject) {
    EXPECT_EQ(
        Box({kTypeMultiTransfer, kObjAI, 0, kObjBO, 40, 0, 0, 0, 0, 1}, 0),
        std::string(
            "|                                       TRANSFERENCIA MULTIPLE                                  "
            "          |\n"
            "|                                                                                               "
            "          |\n"
            "|       AI-1                                                                                "
            "BO-41         |\n"
            "+--------] [-------------------------------------------------------------------------------( R "
            ")----------+\n"
            "|    Outdoor t                                                                           Hall "
            "ligh        |\n"
            "|    emperatur                                                                           ts     "
            "          |\n"
            "|                                                                                               "
            "          |\n"
            "|       AI-2                                                                                "
            "BO-42         |\n"
            "+--------] [-------------------------------------------------------------------------------( R "
            ")----------+\n"
            "|                                                                                               "
            "          |\n"
            "|                                                                                               "
            "          |\n"
            "|                                                                                               "
            "          |\n"
            "|                                                                                               "
            "          |\n"));
    // The smallest box: a count of 0 still transfers one object. The sum spells out the layout as
    // two title rows, five rows per rung and one closing row, which makes 8.
    EXPECT_EQ(Lines(Box({kTypeMultiTransfer, kObjAI, 0, kObjBO, 40, 0, 0, 0, 0, 0})).size(), 2u + 5u + 1u);
    // 256 rungs; numbers past 255 in full, each label that of the low 8 bits.
    const std::vector<std::string> rows =
        Lines(Box({kTypeMultiTransfer, kObjAI, 0, kObjResBit, 250, 0, 0, 0, 0, 255}));
    // The largest count, 255, gives 256 rungs and 2 + 1280 + 1 = 1283 rows. A loop counter of one
    // byte would never reach the end of this run. The check is fatal because the rows below are
    // addressed far into the box.
    ASSERT_EQ(rows.size(), 2u + 256u * 5u + 1u);
    EXPECT_EQ(rows[2].substr(5, 12), "   AI-1     ");
    // Rung r starts at row 2 + 5 * r with its name row. The last one, r = 255, has destination
    // index 250 + 255 = 505, shown as 506.
    EXPECT_EQ(rows[2 + 255 * 5].substr(89, 12), "RES_BIT-506 ");
    // Rung 6 has index 256, the first that does not fit a byte, and must be shown as 257 and not
    // as 1.
    EXPECT_EQ(rows[2 + 6 * 5].substr(89, 12), "RES_BIT-257 ");
    // Rung 5 has index 255, shown as 256; two rows below its name row is the first label row. The
    // low eight bits of 256 are 0, which is the number "Bit zero" was stored under in the fixture.
    EXPECT_EQ(rows[2 + 5 * 5 + 2].substr(89, 9), "Bit zero ") << "RES_BIT-256 is looked up as 0";
    // A block of zeros is enough for the title, which depends on the type and the language but not
    // on the operands.
    EXPECT_EQ(Title({kTypeMultiTransfer, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 3),
              W("|                                       Mehrfachübertragung                                 "
                "              |\n"));
}

} // namespace
