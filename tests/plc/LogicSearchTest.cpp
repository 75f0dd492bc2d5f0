// The block search against tq8sim: the blocks examined at the edges, comment
// chains crossed whole, the program end found first ("Search END auto") or not,
// block 1 in the search from the start, the status texts, the view mode after a
// search, and Exit during a search.

#include <gtest/gtest.h>

#include <algorithm>

#include "tests/plc/PlcEditorTestSupport.h"

namespace {

class Search : public PlcEditor {
protected:
    void RunAndExit(std::function<void(CLogic&)> steps) {
        Run(
            [&](CLogic& e) {
                e.ToggleOnLine(); // off line, as the buttons find it
                MarkFrames();
                steps(e);
                e.ExitEditor();
            },
            false);
    }
    static void ForFunction(CLogic& e, int type, int endAuto = 0) {
        e.m_searchByVariable = 0;
        e.m_searchFunction = type;
        e.m_searchEndAuto = endAuto;
        e.UpdateData(FALSE);
    }
    static void ForVariable(CLogic& e, int kind, int number, int where, int endAuto) {
        e.m_searchByVariable = 1;
        e.m_searchType = kind;
        e.m_searchNumber = static_cast<UINT>(number);
        e.m_searchWhere = where;
        e.m_searchEndAuto = endAuto;
        e.UpdateData(FALSE);
    }
    // Blocks the refresh read (its live read, sub 1) since MarkFrames, in order, each once.
    std::vector<int> BlocksShown() const {
        std::vector<int> blocks;
        for (const std::string& frame : LogicFrames("1E")) {
            if (frame.compare(7, 2, "01") != 0) continue;
            const int block = std::stoi(frame.substr(10, 3), nullptr, 16) + 1;
            if (blocks.empty() || blocks.back() != block) blocks.push_back(block);
        }
        return blocks;
    }
    bool DefinitionsRead() const {
        for (const std::string& frame : LogicFrames("1E"))
            if (frame.compare(7, 2, "00") == 0) return true;
        return false;
    }
    void PutChain(int first) {
        const std::vector<LogicBlock> chain = CommentChainBlocks("Boiler room sequence"); // three blocks
        for (std::size_t i = 0; i < chain.size(); ++i)
            SetBlock(0, first + static_cast<int>(i), chain[i]);
    }
};

TEST_F(Search, Block400AndBlock1AreExaminedAlone) {
    SetBlock(0, 400, Block({kTypeAnd}));
    SetBlock(0, 1, Block({kTypeOr}));
    RunAndExit([&](CLogic& e) {
        ForFunction(e, kTypeAnd);
        Show(e, 400);
        e.SearchForward();
        EXPECT_EQ(e.m_blockNumber, 400u);
        EXPECT_EQ(BlocksShown(), std::vector<int>{400});
        EXPECT_EQ(e.GetDlgItemText(IDC_LOGIC_SEARCH_STATUS), "Search [AND] >>> [400]");
        EXPECT_EQ(e.GetDlgItemText(IDC_LOGIC_SEARCH_BLOCK), "Search: [400]");

        MarkFrames();
        Show(e, 1);
        e.SearchBackward();
        EXPECT_EQ(BlocksShown(), std::vector<int>{1}) << "not found: block 1 shown again";
        EXPECT_EQ(e.m_blockNumber, 1u);
        EXPECT_EQ(e.GetDlgItemText(IDC_LOGIC_SEARCH_STATUS), "Search [AND] <<< [1]");
    });
    EXPECT_FALSE(DefinitionsRead());
}

TEST_F(Search, ACommentChainIsCrossedWhole) {
    PutChain(9); // blocks 9..11
    SetBlock(0, 8, Block({kTypeAnd}));
    SetBlock(0, 12, Block({kTypeAnd}));
    RunAndExit([&](CLogic& e) {
        ForFunction(e, kTypeAnd);
        e.m_autoOnLine = 0;
        Show(e, 8);
        e.SearchForward();
        EXPECT_EQ(e.m_blockNumber, 12u);
        const std::vector<int> shown = BlocksShown();
        for (int inside : {10, 11})
            EXPECT_EQ(std::count(shown.begin(), shown.end(), inside), 0) << inside;

        MarkFrames();
        e.SearchBackward(); // from 12: 11 is shown as its chain's first block 9, then 8
        EXPECT_EQ(e.m_blockNumber, 8u);
        EXPECT_EQ(e.m_onLine, 0) << "Auto unticked: off line";
    });
}

// With "Auto" ticked the navigation's view-mode return puts the editor on line
// at the chain, and it ends on line.
TEST_F(Search, WithAutoTheSearchEndsOnLine) {
    PutChain(5);
    SetBlock(0, 9, Block({kTypeTimer}));
    RunAndExit([&](CLogic& e) {
        ForFunction(e, kTypeTimer);
        Show(e, 2);
        e.SearchForward();
        EXPECT_EQ(e.m_blockNumber, 9u);
        EXPECT_EQ(e.m_onLine, 1);
        EXPECT_FALSE(e.GetDlgItem(IDC_LOGIC_MODIFY)->IsWindowEnabled());
    });
}

// A main program ending at block 10 and a subroutine (blocks 25..27) that block 1 calls.
class SearchWithSubroutine : public Search {
protected:
    SearchWithSubroutine() {
        SetBlock(0, 1, Block({kTypeSubCall, 0, 0, 0, 0, 0, 24}));
        SetBlock(0, 10, Block({kTypeEnd}));
        SetBlock(0, 25, Block({kTypeAnd, kObjBI, 0, 0, 0, 0, 0, 0, 0, 4}));
        SetBlock(0, 27, Block({kTypeEnd}));
    }
};

TEST_F(SearchWithSubroutine, WithoutThePreWalkTheFirstEndStopsAVariableSearch) {
    RunAndExit([&](CLogic& e) {
        ForVariable(e, kObjResBit, 200, 2, 0);
        e.SearchFromStart();
        EXPECT_EQ(e.m_blockNumber, 10u) << "the subroutine's caller's end";
        EXPECT_EQ(e.m_searchLimit, 0);
        EXPECT_EQ(e.GetDlgItemText(IDC_LOGIC_SEARCH_STATUS), "Search [RES_BIT-200] >>> [10]");
    });
    EXPECT_FALSE(DefinitionsRead());
}

TEST_F(SearchWithSubroutine, SearchEndAutoFindsTheProgramEndFirst) {
    RunAndExit([&](CLogic& e) {
        ForVariable(e, kObjResBit, 200, 0, 1);
        Show(e, 2);
        e.SearchForward();
        EXPECT_EQ(e.m_searchLimit, 27);
        EXPECT_EQ(e.m_blockNumber, 27u) << "past the end at block 10";
        EXPECT_EQ(e.GetDlgItemText(IDC_LOGIC_SEARCH_BLOCK), "Search: [27]");
        EXPECT_EQ(e.m_onLine, 1);

        MarkFrames();
        ForVariable(e, kObjResBit, 5, 0, 1);
        e.SearchBackward();
        EXPECT_EQ(e.m_blockNumber, 25u);
        EXPECT_FALSE(DefinitionsRead()) << "the end is known: no second walk";
    });
}

TEST_F(SearchWithSubroutine, TheSearchFromTheStartExaminesBlock1) {
    RunAndExit([&](CLogic& e) {
        ForFunction(e, kTypeSubCall);
        Show(e, 30);
        e.SearchFromStart();
        EXPECT_EQ(e.m_blockNumber, 1u);
        EXPECT_EQ(BlocksShown().front(), 1);
        EXPECT_EQ(e.GetDlgItemText(IDC_LOGIC_SEARCH_STATUS), "Search [CALL_SUB] >>> [1]");
    });
}

// The PID's outputs come from its sixth set point in the controller.
TEST_F(Search, APidIsFoundByTheOutputItsSetPointNames) {
    SetBlock(0, 4, Block({kTypePid, kObjResFlt, 0, kObjResFlt, 1, kObjADF, 9, kObjAI, 0, 5}));
    link.Device().Point(kSimADF, 14).value = 30; // ADF-15: the base
    RunAndExit([&](CLogic& e) {
        ForVariable(e, kObjResFlt, 31, 0, 0);
        e.SearchFromStart();
        EXPECT_EQ(e.m_blockNumber, 4u);
        link.Device().Point(kSimADF, 14).value = 40;
        e.SearchFromStart();
        EXPECT_EQ(e.m_blockNumber, 1u) << "not found";
    });
}

// A function outside the list is taken as NULL: the search finds an empty block.
TEST_F(Search, AFunctionOutsideTheListSearchesForEmptyBlocks) {
    SetBlock(0, 1, Block({kTypeAnd}));
    SetBlock(0, 2, Block({kTypeOr}));
    RunAndExit([&](CLogic& e) {
        ForFunction(e, -1);
        e.SearchFromStart();
        EXPECT_EQ(e.m_blockNumber, 3u);
        EXPECT_EQ(e.m_searchFunction, 0);
        EXPECT_EQ(e.GetDlgItemText(IDC_LOGIC_SEARCH_STATUS), "Search [NULL] >>> [3]");
    });
}

TEST_F(Search, ExitDuringASearchEndsItAtOnce) {
    SetBlock(0, 300, Block({kTypeAnd}));
    const int result = Run([&](CLogic& e) {
        e.ToggleOnLine();
        ForFunction(e, kTypeAnd);
        MarkFrames();
        e.SearchForward(); // the queued Exit comes in at the search's first pump
        EXPECT_LT(e.m_blockNumber, 300u);
        EXPECT_TRUE(BlocksShown().empty());
    });
    EXPECT_EQ(result, IDCANCEL);
}

} // namespace
