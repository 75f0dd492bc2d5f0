// Stages 3 to 5: the dual-assignment optimiser and the label remapping over
// stage 2's output, the capacity check on the final counts, and the linker
// over hand-written "script.pr4" files with label tables built for the case.

#include <gtest/gtest.h>

#include "compiler/Linker.h"

#include "compiler/CodeCounters.h"
#include "compiler/Diagnostics.h"
#include "compiler/InstructionLine.h"
#include "compiler/Optimiser.h"
#include "tests/compiler/CompilerTestSupport.h"

namespace {

// The text a refused stage is expected to end its output with, so the tests can compare it with
// ends_with.
std::string ErrorLine(int code) {
    return CompileErrorLine(code) + "\n";
}

class LinkStages : public CompilerTest {
protected:
    // Sets the options these stages read: PLC 1 in use, label blocks kept and the optimiser on.
    // Tests that call ResetCompileState set the options they depend on again afterwards.
    LinkStages() {
        g_quietMode = 1;
        compiler.m_usePlc1 = 1;
        compiler.m_suppressJumpLabels = 0;
        compiler.m_dualOutputAssignments = 1;
        SetResBitStack(compiler, true);
    }

    // Runs `stage` from the file `in` holding `text`; the result and what it wrote.
    template <class Stage> std::pair<int, std::string> Run(Stage stage, const std::string& text) {
        WriteTextFile(stageFolder / "in.txt", text);
        int result = 0;
        {
            // The inner scope closes both files before the output is read back; otherwise text
            // still held in the write buffer could be missing.
            TextFile in(stageFolder / "in.txt", TextMode::Read);
            TextFile out(stageFolder / "out.txt", TextMode::Write);
            result = stage(compiler, in, out);
        }
        std::string written;
        ReadTextFile(stageFolder / "out.txt", written);
        return {result, written};
    }

    // Stages 2, 3 and 4 over `script`: "script.pr3" and "script.pr4".
    struct Optimised {
        int result;
        std::string pr2, pr3, pr4;
    };
    Optimised Optimise(const std::string& script) {
        const Stages s = RunStages(script);
        // Not fatal, so a stage 2 failure is reported together with its listing and the later
        // stages still run on what it wrote.
        EXPECT_EQ(s.stage2, 0) << s.pr2;
        const auto [r3, pr3] = Run(OptimiseDualAssignments, s.pr2);
        // Stage 4 must not see a refused listing, as its block numbers are incomplete.
        if (r3) return {r3, s.pr2, pr3, ""};
        const auto [r4, pr4] = Run(RemapLabels, pr3);
        return {r4, s.pr2, pr3, pr4};
    }
};

// --- the optimiser and the remapper ---

TEST_F(LinkStages, APairBecomesOneDualAssignmentAndTheBlocksAfterItMoveDown) {
    // Stage 2 numbers START_PLC 1, the three inversions 2 to 4, the two assignments 5 and 6, the
    // fourth inversion 7 and NEXT 8. Merging 5 and 6 into block 5 moves everything after it down
    // by one, so the inversion becomes 6 and NEXT becomes 7.
    const Optimised o = Optimise("RES_BIT_1 = INVERT BI_3\nRES_BIT_2 = INVERT BI_4\nRES_BIT_3 = INVERT BI_5\n"
                                 "BO_1 = BI_1\nBO_2 = BI_2\nRES_BIT_4 = INVERT BI_6\n[NEXT]\nJUMP NEXT\n");
    ASSERT_EQ(o.result, 0) << o.pr4;
    // The source comment of the second assignment comes before the merged instruction, because the
    // first one is held back until its partner has been read.
    EXPECT_NE(o.pr3.find("[01][0005][0005]-[003]\tBO_2 = BI_2\n" +
                         InstructionLine(1, 5, "OUT_ASSG_2 BI_1 BO_1 BI_2 BO_2") +
                         "[01][0006][0006]-[004]\tRES_BIT_4 = INVERT BI_6\n" +
                         InstructionLine(1, 6, "INVERT RES_BIT_4 BI_6 NULL_1 NULL_1 NULL_1")),
              std::string::npos)
        << o.pr3;
    EXPECT_NE(o.pr3.find(InstructionLine(1, 7, "LABEL NEXT\t// Full label: [NEXT]")), std::string::npos);
    EXPECT_NE(o.pr3.find("// STAGE 3 END, Optimization of DualAssignments on all PLC's = 1\n"),
              std::string::npos);
    // The label table holds the new numbers; the old listing is a comment now.
    EXPECT_NE(o.pr4.find("// LABEL[001] @ PLC1[008] NEXT\n"), std::string::npos) << o.pr4;
    EXPECT_NE(o.pr4.find("\n// ------------------ TEMP_LABELS = 2 ------------------\n"
                         "LABEL[001] @ PLC1[001] START_PLC\nLABEL[002] @ PLC1[007] NEXT\n\n"
                         "\n// STAGE 4 END, remapping of labels\n"),
              std::string::npos)
        << o.pr4;
    // The table counts from zero, so the entry printed as LABEL[002] is index 1.
    EXPECT_EQ(compiler.m_labelCount, 2);
    EXPECT_EQ(compiler.m_labelName[1], "NEXT");
    EXPECT_EQ(compiler.m_labelInstruction[1], 7);
    // START_PLC, four inversions, one dual assignment, the label, the jump and END make 9.
    EXPECT_EQ(compiler.m_plcInstructionCount[1], 9); // END and SCRIPT_LAST
}

TEST_F(LinkStages, ThreeAssignmentsInARowGiveOneDualAndOneSingle) {
    // Pairs are formed from the top: BO_1 and BO_2 share block 2, and BO_3 is still waiting when
    // END arrives, so it goes out alone as block 3.
    const Optimised o = Optimise("BO_1 = BI_1\nBO_2 = BI_2\nBO_3 = BI_3\n");
    ASSERT_EQ(o.result, 0) << o.pr4;
    EXPECT_NE(o.pr3.find(InstructionLine(1, 2, "OUT_ASSG_2 BI_1 BO_1 BI_2 BO_2") +
                         "[01][0003][0003]-[003]\tBO_3 = BI_3\n" +
                         InstructionLine(1, 3, "OUT_ASSGN BI_3 BO_3") + InstructionLine(1, 4, "END")),
              std::string::npos)
        << o.pr3;
}

TEST_F(LinkStages, AnAssignmentBeforeANonInstructionLineStandsAloneMarked) {
    // The DEFINE line has no instruction, yet it ends the wait for a partner. BO_1 is written at
    // once with the PR3-FIX mark, ahead of that line, and is not joined with BO_2 across it.
    const Optimised o = Optimise("BO_1 = BI_1\nDEFINE ADF_5 SP_ROOM\nBO_2 = BI_2\n");
    ASSERT_EQ(o.result, 0) << o.pr4;
    EXPECT_NE(o.pr3.find("  {1}\tPLC[002] OUT_ASSGN BI_1 BO_1 // PR3-FIX\n"
                         "[01][0002][0002]-[003]\tDEFINE ADF_5 SP_ROOM\n"
                         "\t\tDEFINE\t'SP_ROOM' is equal to 'ADF_5' TQ_STORE\n"),
              std::string::npos)
        << o.pr3;
}

TEST_F(LinkStages, AnEepromDestinationNeedsItsPermission) {
    // ADF_3 and ADI_4 are the destinations that need permission, and BO_1 is not. The single
    // permission is used up by the first assignment, so the EE_WR case fails on ADI_4, whereas the
    // global form covers both. The GTW7.SCOPE script passes without either statement.
    const struct {
        const char* script;
        int result;
    } cases[] = {
        {"ADF_3 = AI_1\nBO_1 = BI_1\n", 1},
        {"EEPROM_WRITE\nADF_3 = AI_1\nBO_1 = BI_1\n", 0},
        {"EE_WR\nADF_3 = AI_1\nADI_4 = AI_1\n", 1}, // the permission covers one assignment
        {"EEPROM_WRITE_GLOBAL\nADF_3 = AI_1\nADI_4 = AI_1\n", 0},
        {"GTW7.SCOPE\nADF_3 = AI_1\n", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(OneLine(c.script));
        // A global permission from one case would let the next one pass, so each case starts from
        // a reset state. The reset also makes it necessary to turn the optimiser on again.
        ResetCompileState(compiler);
        compiler.m_dualOutputAssignments = 1;
        const Optimised o = Optimise(c.script);
        EXPECT_EQ(o.result, c.result) << o.pr3;
        if (c.result) {
            // Error 210 has to be the last text in the output: the stage stops at the refused
            // assignment and writes no end line.
            EXPECT_TRUE(o.pr3.ends_with(ErrorLine(210))) << o.pr3;
        }
    }
}

TEST_F(LinkStages, WithoutTheOptionBothStagesCopy) {
    compiler.m_dualOutputAssignments = 0;
    const Optimised o = Optimise("BO_1 = BI_1\nBO_2 = BI_2\n[L]\nIF BI_1 == ON THEN BO_3 = ON\n");
    ASSERT_EQ(o.result, 0);
    // With the option off no block moves, so stage 2's label numbers remain right and each stage
    // adds nothing but its end line. The label and the IF are in the script to show that such
    // lines are copied too.
    EXPECT_EQ(o.pr3, o.pr2 + "// STAGE 3 END, No optimization of DualAssignments was selected\n");
    EXPECT_EQ(o.pr4, o.pr3 + "// STAGE 4 END, No optimization of DualAssignments was selected\n");
}

TEST_F(LinkStages, TheFinalCountMustFitThePlc) {
    std::string script;
    // Inversions are never paired, so 400 of them with START_PLC and END make 402 blocks, over the
    // limit of 400.
    for (int i = 0; i < 400; ++i)
        script += "RES_BIT_1 = INVERT BI_1\n";
    const Optimised o = Optimise(script);
    EXPECT_EQ(o.result, 1);
    EXPECT_TRUE(o.pr4.ends_with("**PLC INSTRUCTION NUMBER CAPACITY HAS BEEN EXCEEDED**\n" + kErrorBanner +
                                ErrorLine(74)));
    // Pairs that fit after the optimiser pass.
    script.clear();
    // Stage 2 counts 602 blocks here and must still return 0. The optimiser turns 600 assignments
    // into 300, and with START_PLC and END that gives 302. Checking the capacity before stage 3
    // would refuse scripts that fit in the end.
    for (int i = 0; i < 600; ++i)
        script += "BO_1 = BI_1\n";
    ResetCompileState(compiler);
    compiler.m_dualOutputAssignments = 1;
    EXPECT_EQ(Optimise(script).result, 0);
    EXPECT_EQ(compiler.m_plcInstructionCount[1], 302);
}

TEST_F(LinkStages, TheRemapperRefusesMoreNamedLabelsThanTheTable) {
    std::string pr3;
    // The labels go straight into stage 4, so its own check of the table size is what answers. The
    // names all differ, and there is just one more than the table holds.
    for (int i = 1; i <= kMaxLabels + 1; ++i)
        pr3 += InstructionLine(1, i, Format("LABEL L%d", i));
    const auto [result, pr4] = Run(RemapLabels, pr3);
    EXPECT_EQ(result, 1);
    EXPECT_TRUE(pr4.ends_with(ErrorLine(16))) << pr4.substr(pr4.size() - 200);
}

// --- the linker ---

class Linker : public LinkStages {
protected:
    // Appends one entry to the three parallel arrays, which share an index. The order of the
    // arguments is PLC, then block. Nothing is checked against the table size, so a test may add
    // only a few.
    void Label(const std::string& name, int plc, int block) {
        const auto at = static_cast<std::size_t>(compiler.m_labelCount++);
        compiler.m_labelName[at] = name;
        compiler.m_labelPlc[at] = plc;
        compiler.m_labelInstruction[at] = block;
    }
    // RecordTemporaryLabel takes the PLC from m_currentPlc, so that has to be set first. It keeps
    // this value afterwards. The number is the one in the LAB_T_ name.
    void TempLabel(int number, int plc, int block) {
        compiler.m_currentPlc = plc;
        RecordTemporaryLabel(compiler, block, number);
    }
    std::pair<int, std::string> Link(const std::string& pr4) { return Run(LinkJumpsAndCalls, pr4); }
};

// The linker writes this line before it reads any input, so it opens the output of refused runs as
// well.
constexpr const char* kLinkerHead = "// STAGE 3, LINKER RESOLVE JUMP AND CALL REFERENCES\n";

TEST_F(Linker, TheWorkedExample) {
    // The label is at block 15 and the jump at block 10. The distance counts from the block after
    // the jump, so the linker appends 15 - 10 - 1 = 4 behind the label name.
    TempLabel(4, 1, 15);
    const auto [result, lkr] = Link(InstructionLine(1, 10, "JUMP_C RES_BIT_3 LAB_T_004"));
    EXPECT_EQ(result, 0);
    EXPECT_EQ(lkr,
              std::string(kLinkerHead) +
                  "  {1}\tPLC[010] JUMP_C RES_BIT_3 LAB_T_004 4\t// @ PLC[010] JUMP_C if (RES_BIT_3) is not "
                  "ZERO, to (LAB_T_004) @ PLC[015] = (current)010 + (jump)4 + 1\n"
                  "// STAGE 3 END, LINKER NUMBER OF REFERENCES RESOLVED = 1\n");
}

TEST_F(Linker, JumpDistancesInBothLabelModes) {
    const struct {
        int target;
        int suppressed;
        // The error code expected at the end of the output, or 0. The linker itself returns only 0
        // or 1.
        int result;
    } cases[] = {
        {11, 0, 76},  {11, 1, 76}, // distance 0
        {210, 0, 0},  {210, 1, 0}, // 199
        {211, 0, 76}, {211, 1, 0}, // 200: only without label blocks
        {212, 1, 76},              // 201
        {5, 1, 76},   {10, 1, 76}, // backward
        {401, 1, 76},
    };
    // A distance must be at least 1 and at most 199, or 200 when label blocks are suppressed.
    // Target 211 gives 211 - 11 = 200 and so passes in one mode only. Backward targets give
    // negative distances: 5 gives -6, printed as -06.
    for (const auto& c : cases) {
        SCOPED_TRACE(Format("target %d, suppressed %d", c.target, c.suppressed));
        // The reset also empties the label table; without it TARGET would be entered again for
        // each case and an earlier block could be found.
        ResetCompileState(compiler);
        compiler.m_suppressJumpLabels = c.suppressed;
        Label("TARGET", 1, c.target);
        const auto [result, lkr] = Link(InstructionLine(1, 10, "JUMP TARGET"));
        EXPECT_EQ(result, c.result ? 1 : 0);
        const int jump = c.target - 11;
        if (c.result) {
            EXPECT_TRUE(lkr.ends_with(Format(" <-- OUT OF BOUNDS LINK [%03d] [%03d]\n", c.target, jump) +
                                      kErrorBanner + ErrorLine(c.result)))
                << lkr;
        } else {
            EXPECT_NE(lkr.find(Format(
                          "  {1}\tPLC[010] JUMP TARGET %d\t// @ PLC[010] JUMP to (TARGET) @ PLC[%03d] = "
                          "(current)010 + (jump)%d + 1\n",
                          jump, c.target, jump)),
                      std::string::npos)
                << lkr;
        }
    }
}

TEST_F(Linker, AnInvertedJump) {
    // The label belongs to PLC 2, and the input begins with a PLC 1 line, so the jump resolves
    // only if the linker follows the prefix of its own line. The distance is 30 - 20 - 1 = 9.
    TempLabel(1, 2, 30);
    const auto [result, lkr] =
        Link(InstructionLine(1, 3, "END") + InstructionLine(2, 20, "JUMP_CI RES_BIT_240 LAB_T_001"));
    EXPECT_EQ(result, 0);
    EXPECT_NE(
        lkr.find("  {2}\tPLC[020] JUMP_CI RES_BIT_240 LAB_T_001 9\t// @ PLC[020] JUMP_CI if (RES_BIT_240) is "
                 "ZERO, to (LAB_T_001) @ PLC[030] = (current)020 + (jump)9 + 1\n"),
        std::string::npos)
        << lkr;
}

TEST_F(Linker, CallsWithinAndAcrossPlcs) {
    Label("SUB", 2, 5);
    Label("LOCAL", 1, 40);
    // SUB lives in PLC 2 and the call in PLC 1. The same input is linked twice, first refused and
    // then accepted once calls across PLCs are enabled.
    const std::string pr4 = InstructionLine(1, 3, "CALL SUB");
    auto [refused, lkr] = Link(pr4);
    EXPECT_EQ(refused, 1);
    EXPECT_TRUE(lkr.ends_with("  {1}\tPLC[003] CALL SUB <-- MISSING LINK OR LABEL IS FROM DIFFERENT PLC\n" +
                              kErrorBanner + ErrorLine(75)))
        << lkr;

    // A call carries the absolute block of its target, here 40, and not a distance as jumps do.
    // The second number is 0 while calls to other PLCs are disabled.
    const auto [local, localLkr] = Link(InstructionLine(1, 3, "CALL LOCAL"));
    EXPECT_EQ(local, 0);
    EXPECT_NE(
        localLkr.find("  {1}\tPLC[003] CALL LOCAL 40 0\t// @ PLC[003] CALL (LOCAL) @ PLC[040] #[0], CALL to "
                      "other PLCs is disabled\n"),
        std::string::npos)
        << localLkr;

    // With the option on, the second number names the target's PLC: block 5 of PLC 2 gives "5 2".
    compiler.m_crossPlcCalls = 1;
    const auto [spanning, spanLkr] = Link(pr4);
    EXPECT_EQ(spanning, 0);
    EXPECT_NE(
        spanLkr.find("  {1}\tPLC[003] CALL SUB 5 2\t// @ PLC[003] CALL (SUB) @ PLC[005] #[2], CALL to other "
                     "PLCs is enabled, must use firmware >= 3.13 in controller\n"),
        std::string::npos)
        << spanLkr;
    // Jumps stay within their PLC.
    EXPECT_EQ(Link(InstructionLine(1, 3, "JUMP SUB")).first, 1);
}

TEST_F(Linker, TemporaryLabelOverflowStopsAtTheFirstReference) {
    TempLabel(1, 1, 20);
    // Recording number 251 marks the table as overflowed. LAB_T_001 is itself present, but the
    // overflow refuses the reference all the same. The check is made at a reference and not at the
    // start, which is why the comment line is still copied.
    TempLabel(251, 1, 30);
    const auto [result, lkr] = Link("// a comment\n" + InstructionLine(1, 10, "JUMP LAB_T_001"));
    EXPECT_EQ(result, 1);
    EXPECT_EQ(lkr, std::string(kLinkerHead) +
                       "// a comment\n\t(1) <-- MAXIMUM NUMBER OF TEMPORARY LABELS EXCEEDED\n" +
                       kErrorBanner + ErrorLine(75));
}

TEST_F(Linker, NamesCompareCaseSensitively) {
    Label("Loop", 1, 20);
    EXPECT_EQ(Link(InstructionLine(1, 10, "JUMP LOOP")).first, 1);
    EXPECT_EQ(Link(InstructionLine(1, 10, "JUMP Loop")).first, 0);
}

TEST_F(Linker, OtherLinesPassAndThePrefixSwitchesThePlc) {
    Label("TWO", 2, 8);
    // No line here is a jump or a call, so each is copied unchanged and the count of resolved
    // references stays 0, although the label TWO exists.
    const std::string pr4 = "// comment\n\tADF[001] 1.000000\n  {2}\tanything\n" +
                            InstructionLine(1, 2, "END") + InstructionLine(2, 3, "OUT_ASSGN AI_1 BO_1");
    const auto [result, lkr] = Link(pr4);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(lkr, kLinkerHead + pr4 + "// STAGE 3 END, LINKER NUMBER OF REFERENCES RESOLVED = 0\n");
    // The "  {2}" line made PLC 2 current for a reference without a PLC of its own.
    EXPECT_EQ(Link("  {2}\tx\n  {9}\tPLC[004] JUMP TWO\n").first, 0);
}

TEST_F(Linker, RefusedLines) {
    // The first two cases lie just outside the block range 1 to 400. Then come a label name and a
    // condition that are too long, a jump with no label at all, and a line of 951 characters,
    // which is refused for its length alone with error 5.
    const struct {
        std::string pr4;
        int code;
    } cases[] = {
        {InstructionLine(1, 401, "END"), 74},
        {InstructionLine(1, 0, "END"), 74},
        {InstructionLine(1, 2, std::string("JUMP ").append(49, 'L')), 75},
        {InstructionLine(1, 2, std::string("JUMP_C ").append(45, 'C').append(" L")), 75},
        {InstructionLine(1, 2, "JUMP"), 75},
        {std::string(951, 'x').append("\n"), 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pr4.substr(0, 40));
        // The cases share one compiler state without a reset, and each expects the error banner,
        // so the flag has to be armed again after the previous case's error.
        compiler.m_firstErrorPending = 1;
        const auto [result, lkr] = Link(c.pr4);
        EXPECT_EQ(result, 1);
        EXPECT_TRUE(lkr.ends_with(kErrorBanner + ErrorLine(c.code))) << lkr;
    }
}

} // namespace
