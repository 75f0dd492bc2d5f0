// The jump and call graph at the end of the documentation report: jumps past
// a program end, subroutine frames and their indentation, calls inside a
// subroutine, targets the walk never cached, and the cache's own limits.

#include <gtest/gtest.h>

#include <string_view>

#include "device/ReportWriter.h"
#include "plc/JumpCallGraph.h"
#include "tests/platform/io/TestSupport.h"

namespace {

const std::string kStars(107, '*');
const std::string kDashes = "        " + std::string(58, '-') + "\n";
const std::string kPluses = "        " + std::string(91, '+') + "\n";
const std::string kColumns =
    " #      Instruction     Notes\n===     ===========     ========================================\n";

class JumpCallGraph : public testing::Test {
protected:
    void Put(int index, LogicBlock block, const char* name = "         ") {
        cache.blocks[static_cast<std::size_t>(index)] = block;
        auto& label = cache.labels[static_cast<std::size_t>(index)];
        label.fill('\0');
        std::string_view(name).copy(label.data(), label.size() - 1);
        cache.lastIndex = index;
        cache.cached = true;
    }
    std::string Graph(int language = 1, float firmware = 3.0f) {
        {
            ReportWriter report(folder / "GRAPH.TXT");
            EXPECT_TRUE(report.Open());
            WriteJumpCallGraph(report, cache, language, firmware, [](int kind, int number) {
                return "L" + std::to_string(kind) + "." + std::to_string(number);
            });
            EXPECT_TRUE(report.Close());
        }
        return FileText(folder / "GRAPH.TXT");
    }
    static std::string Heading(int lastBlock) {
        return "\n\n\n\n" + kStars +
               "\n    Jump and subroutine call graph\n    Last used instruction number = (" +
               std::to_string(lastBlock) + ")\n" + kStars + "\n";
    }

    BlockCache cache;
    TempFolder folder;
};

TEST_F(JumpCallGraph, AJumpOverAProgramEndAndItsLandingBlock) {
    Put(0, {2});
    Put(1, {20, 0, 0});
    Put(2, {255});
    Put(3, {2});
    Put(4, {255});
    EXPECT_EQ(Graph(),
              Heading(5) + kColumns +
                  "001     [AND         ]\n"
                  "002     [JUMP        ]  ---( Jump to instruction         [  4] )---> [         ]\n\n"
                  "003     [PROGRAM_END ]  ***( Last PLC instruction if no jump           )***\n\n"
                  "004     [AND         ]\n"
                  "005     [PROGRAM_END ]  ***( Last PLC instruction     )***\n");

    // With a second end in block 4 the first has no empty line, and the landing
    // block is an end of its own.
    Put(3, {255});
    Put(4, {255});
    EXPECT_EQ(Graph(),
              Heading(5) + kColumns +
                  "001     [AND         ]\n"
                  "002     [JUMP        ]  ---( Jump to instruction         [  4] )---> [         ]\n\n"
                  "003     [PROGRAM_END ]  ***( Last PLC instruction if no jump           )***\n"
                  "004     [PROGRAM_END ]  ***( Last PLC instruction     )***\n"
                  "005     [PROGRAM_END ]  ***( Last PLC instruction     )***\n");
}

TEST_F(JumpCallGraph, SubroutineFramesIndentationAndACallInsideASubroutine) {
    Put(0, {30, 0, 0, 0, 0, 0, 3, 0, 2}); // call block 4 on PLC 2
    Put(1, {30, 1, 0, 8, 4, 0, 0, 1, 0}); // a conditional call back to block 1: no frame follows
    Put(2, {255});
    Put(3, {29}, "FANS     ");      // the subroutine's name is its section label's
    Put(4, {30, 0, 0, 0, 0, 0, 1}); // a call inside the subroutine
    Put(5, {255});
    Put(6, {2});
    EXPECT_EQ(
        Graph(1, 3.13f),
        Heading(7) + kColumns +
            "001     [SUB_CALL    ]  ===( Subroutine call in block    [  4]-->[PLC2] )===> [FANS     ]\n"
            "002     [SUB_CALL    ]  ===( Conditional subroutine call [  1]          )===> [         ]  "
            "operand:  RES_BIT-5  (L8.5), inv=[1]\n"
            "003     [PROGRAM_END ]  ***( Last PLC instruction     )***\n"
            "\n" +
            kDashes + "        [ SUBROUTINE START ]    Name: [FANS     ]\n" + kDashes +
            "        004     [SECTIO_LABEL]  Name:   [FANS     ]\n"
            "        " +
            kPluses +
            "        005     [SUB_CALL    ]  !!! -ERROR-, You can not call a subroutine within another "
            "subroutine.\n" +
            kPluses + "        006     [SUB_END     ]  <===( Subroutine ends      )=== \n" + kDashes +
            "\n"
            "007     [AND         ]\n");
    EXPECT_EQ(cache.marks[3], 1);
    EXPECT_EQ(cache.marks[0], 1);
    EXPECT_EQ(cache.marks[1], 1);
}

TEST_F(JumpCallGraph, OddBlocksTargetsOutsideTheCacheAndTheCachesLimits) {
    Put(0, {0x85, 1, 2, 3});
    Put(1, {50});
    Put(2, {99});
    Put(3, {101});
    Put(4, {20, 1, 255, 0x15, 4, 0, 0, 1}); // packed kind byte, target far past the cache
    Put(5, {255});
    const std::string blocks =
        "001     [**DISABLED**]\n"
        "002     [***ERROR*** ]  ***( ?\?\? )***\n"
        "003     [COMMENT     ]\n"
        "004     [SPECIAL #101]\n"
        "005     [JUMP        ]  ---( Conditional jump to instr.  [262] )---> [         ]  "
        "operand:  ?\?\?-21[5]  (L21.5), inv=[1]\n\n";
    EXPECT_EQ(Graph(), Heading(6) + kColumns + blocks +
                           "006     [PROGRAM_END ]  ***( Last PLC instruction if no jump           )***\n\n");

    // A last index past the program is corrected after the heading shows it.
    cache.lastIndex = 450;
    const std::string corrupt = Graph();
    EXPECT_EQ(corrupt.substr(0, Heading(451).size() + 37 + kColumns.size()),
              Heading(451) + "    Index to program end is corrupt.\n" + kColumns);
    EXPECT_EQ(cache.lastIndex, 399);
    EXPECT_NE(corrupt.find("\n400     [NULL        ]\n"), std::string::npos);

    // Nothing cached: the heading with 0 and no block lines.
    cache = BlockCache{};
    EXPECT_EQ(Graph(), Heading(0) + kColumns);
}

TEST_F(JumpCallGraph, TextsByLanguage) {
    Put(0, {20, 0, 0});
    Put(1, {30, 0, 0, 0, 0, 0, 0});
    Put(2, {255});
    const std::string spanish = Graph(0);
    EXPECT_NE(spanish.find("Brinco a bloque             [  3]"), std::string::npos);
    EXPECT_NE(spanish.find("\xDAltimo bloque utilizado = (3)"), std::string::npos); // cp1252
    const std::string french = Graph(2);
    EXPECT_NE(french.find("===( Appel de sous-routine bloc  [  1]"), std::string::npos);
    EXPECT_EQ(Graph(7), Graph(1));
}

} // namespace
