// The call, control, totalizer, alternation and hour-meter entries on the
// documentation walk against tq8sim: the blocks they read, the values they
// read and what a failed read shows.

#include <gtest/gtest.h>

#include <algorithm>

#include "plc/DocumentationReport.h"
#include "tests/plc/PlcEditorTestSupport.h"

namespace {

// Each test seeds blocks and simulated points, lets Document run one complete documentation pass
// in an editor, and then checks two things: the text of the report file and the number of request
// frames the pass sent. Document sets a new frame mark on every call, so Sent always speaks of the
// latest pass. Faults and point values stay in the simulator between passes, which lets a test
// compare the ladder and text forms, or a good and a failed read, on the same program.
class PlantWalk : public PlcEditor {
protected:
    explicit PlantWalk(SimLinkOptions options = {}) : PlcEditor(std::move(options)) {}

    // The documentation of PLC-1 in the given form; `before` runs in the editor first.
    std::string Document(
        int ladder, const std::function<void()>& before = [] {}) {
        // The order matters: the editor goes on line first, `before` may then change global state,
        // and the layout is set and pushed to the dialog before the report is generated.
        Run(
            [&](CLogic& e) {
                e.ToggleOnLine();
                before();
                e.m_ladderLayout = ladder;
                e.UpdateData(FALSE);
                // Marking here keeps the frames of opening the editor and going on line out of the
                // counts that Sent gives.
                MarkFrames();
                e.GenerateDocumentation();
                EXPECT_EQ(e.m_blockNumber, 1u) << "the editor's block is put back";
                e.ExitEditor();
            },
            false);
        // The file name depends on g_gtw7Standalone, so the flag must still hold the value it had
        // during the walk.
        return FileBytes(folder / DocumentationReportName(0, g_gtw7Standalone != 0));
    }
    // Frames sent since the mark that begin with `prefix` (">FF..." as sent).
    std::size_t Sent(const std::string& prefix) const {
        // The local copy gives both iterators the same container. Requests are counted whether or
        // not they were answered, so a read that fails still counts.
        const std::vector<std::string> frames = link.Frames();
        return static_cast<std::size_t>(
            std::count_if(frames.begin() + static_cast<std::ptrdiff_t>(mark_), frames.end(),
                          [&](const std::string& f) { return f.starts_with(prefix); }));
    }
    static bool Has(const std::string& report, const std::string& part) {
        return report.find(part) != std::string::npos;
    }
};

TEST_F(PlantWalk, ACallShowsItsTargetsLabelAndBlanksWhenTheTargetCannotBeRead) {
    // SetBlock numbers blocks from 1, while call operands and request frames count from 0: operand
    // 9 names block 10, which is read with a frame ending in 0009.
    LogicBlock label = Block({kTypeSectionLabel});
    SetSectionLabelName(label, "MAIN LOOP");
    SetBlock(0, 1, Block({kTypeSubCall, 0, 0, 0, 0, 0, 9}));          // calls block 10
    SetBlock(0, 2, Block({kTypeSubCall, 1, 0, kObjAI, 0, 0, 10, 1})); // calls block 11, unreadable
    SetBlock(0, 3, Block({kTypeEnd}));
    SetBlock(0, 10, label);
    SetBlock(0, 12, Block({kTypeEnd}));
    // Only block 11 (index 000A) is refused. With `repeat` the refusal holds for the call's read,
    // the walk's read and the second pass below.
    link.Site().AddFault({.match = FaultMatch::Prefix,
                          .text = ">FF1E6900000A",
                          .kind = FaultKind::NReply,
                          .code = "10",
                          .repeat = true});

    const std::string ladder = Document(1);
    EXPECT_EQ(Sent(">FF1E69000009"), 2u) << "the walk's read of block 10 and the call's";
    EXPECT_TRUE(
        Has(ladder, "|                                                                   | [ MAIN LOOP ]"));
    EXPECT_TRUE(Has(ladder,
                    "+--------] [------------------------------------------------------->> SUBR. INSTR.  "
                    "            = 011  |--+"));
    // The search starts at the second call's entry, because the first call's entry comes earlier
    // in the report and has its own label field.
    const std::size_t second = ladder.find("<INSTR#-002>");
    ASSERT_NE(second, std::string::npos);
    EXPECT_NE(ladder.find("| [           ]", second), std::string::npos) << "not the earlier target's label";
    // The calls lead past the first end: the label block and the end of the subroutine are documented.
    EXPECT_TRUE(Has(ladder, "<INSTR#-012>"));
    EXPECT_TRUE(Has(ladder, "+========================================+      MAIN LOOP     +==="));

    const std::string text = Document(0);
    EXPECT_TRUE(Has(
        text, "[BLOCK  1]\r\n\r\nTYPE=30  [ SUB_CALL ] \r\nCURR_BLOCK [ 1 ]\r\nCALL SUB IN BLOCK [ 10 ]"));
    EXPECT_TRUE(Has(text, "CURR_BLOCK [ 2 ]\r\nCALL SUB IN BLOCK [ 11 ]            WHEN [AI-01] == 0 **INV"));
    EXPECT_TRUE(Has(text, "[BLOCK  10]\r\n\r\nTYPE=29 [ ETIQUETA SEPARADORA ]\r\n[MAIN LOOP]\r\n"));
}

// Result registers are stored from 0 and map to ADF 100 plus the index: index 4 prints as
// RES_FLT-5 and is read from ADF 104, hex 68 in the frame. AO results are read directly.
TEST_F(PlantWalk, ControlAndTotalizerResultsAreReadByTheRegisterRule) {
    // Block 1, which the editor shows, reads nothing of its own.
    SetBlock(0, 2, Block({kTypePropControl, kObjAI, 0, kObjADF, 0, kObjADF, 2, kObjAO, 0}));
    SetBlock(0, 3, Block({kTypePropControl, kObjAI, 0, kObjADF, 0, kObjADF, 2, kObjResFlt, 4}));
    SetBlock(0, 4, Block({kTypeTotalizer, kObjBI, 0, 0, 1, 0, 0, 0, 0, 5}));
    SetBlock(0, 5, Block({kTypePropControl, kObjAI, 0, kObjADF, 0, kObjADF, 2, kObjResFlt, 44}));
    SetBlock(0, 6, Block({kTypeEnd}));
    link.Device().Point(kSimAO, 0).value = 42.25f;
    link.Device().Point(kSimADF, 104).value = 12.5f;
    link.Device().Point(kSimADF, 105).value = 3.0f;
    link.Device().Point(kSimADF, 144).value = -1.0f;
    // AI 44 and ADF 144 hold different values, so the printed number shows which of the two
    // registers was read for RES_FLT-45.
    link.Device().Point(kSimAI, 44).value = 7.5f;

    std::string text = Document(0);
    EXPECT_EQ(Sent(">FF130002"), 1u);
    EXPECT_EQ(Sent(">FF156802"), 1u) << "RES_FLT-5 is ADF object 104";
    EXPECT_EQ(Sent(">FF156902"), 1u);
    EXPECT_TRUE(Has(text, "Resultado [ AO-1 ] = 42.250 "));
    EXPECT_TRUE(Has(text, "TYPE=22 [ CONTROL_PROPORCIONAL ]\r\nResultado [ RES_FLT-5 ] = 12.500 "));
    EXPECT_TRUE(
        Has(text, "TYPE=23 [ TOTALIZADOR, DETECTA CAMBIOS0>1   ] \r\nResultado [ RES_FLT-6 ] = 3.000 "));
    EXPECT_TRUE(Has(text, "Resultado [ RES_FLT-45 ] = -1.000 ")) << "ADF 144 on a single core";

    // On a dual core the registers past 40 are object type 1.
    text = Document(0, [] { g_dualCoreActive = 1; });
    // Hex 2C is 44: on a dual core the index is used as it stands, without the offset of 100.
    EXPECT_EQ(Sent(">FF112C02"), 1u);
    EXPECT_TRUE(Has(text, "Resultado [ RES_FLT-45 ] = 7.500 "));

    // A failed read shows 0, not the value read for the block before.
    g_dualCoreActive = 0;
    // AO-1 stays readable, so block 2 still prints 42.250 just before block 3 fails. A value
    // carried over would therefore show up as 42.250 instead of 0.000.
    for (const char* frame : {">FF156802", ">FF156902"})
        link.Site().AddFault({.match = FaultMatch::Prefix,
                              .text = frame,
                              .kind = FaultKind::NReply,
                              .code = "10",
                              .repeat = true});
    text = Document(0);
    EXPECT_TRUE(Has(text, "Resultado [ AO-1 ] = 42.250 "));
    EXPECT_TRUE(Has(text, "CONTROL_PROPORCIONAL ]\r\nResultado [ RES_FLT-5 ] = 0.000 "));
    EXPECT_TRUE(Has(text, "CAMBIOS0>1   ] \r\nResultado [ RES_FLT-6 ] = 0.000 "));

    // The control box reads nothing; the totalizer reads in either form.
    Document(1);
    EXPECT_EQ(Sent(">FF130002"), 0u);
    EXPECT_EQ(Sent(">FF156802"), 0u);
    EXPECT_EQ(Sent(">FF156902"), 1u);
}

TEST_F(PlantWalk, AlternationBoxDrawsTheStagesItsRegisterHolds) {
    SetBlock(0, 2, Block({kTypeAlterParall, kObjBI, 0, kObjBO, 0, kObjADF, 19, kObjAI, 0, 0x0C}));
    SetBlock(0, 3, Block({kTypeEnd}));
    // The register's value sets the number of stages: 3.0 gives S3 and feedback rows up to FB-3,
    // with no FB-4.
    link.Device().Point(kSimADF, 19).value = 3.0f;
    const std::string ladder = Document(1);
    EXPECT_TRUE(Has(ladder, "+--------] [-------->>> TM-SIG.ET       S3 >>>"));
    EXPECT_TRUE(Has(ladder, "+--------] [-------->>> TM-AL               |"));
    EXPECT_TRUE(Has(ladder, "+--------] [-------->>> FB-3 "));
    EXPECT_FALSE(Has(ladder, "+--------] [-------->>> FB-4 "));
    // Cutting at the end block limits the input checks to the block entries, so text later in the
    // report can neither satisfy nor spoil them. Three feedback and three enable inputs starting
    // at BI-1 end at BI-6.
    const std::string entries = ladder.substr(0, ladder.find("[FIN]"));
    EXPECT_TRUE(Has(entries, "|       BI-6     "))
        << "the third enable input follows the three feedback inputs";
    EXPECT_FALSE(Has(entries, "BI-7 "));
}

TEST_F(PlantWalk, HourMeterShowsTheLiveValuesOfItsOwnBlock) {
    SetBlock(0, 2, Block({kTypeHourMeter, kObjBI, 0, kObjADF, 9, 0, 0, 0, 0, 2}));
    SetBlock(0, 3, Block({kTypeEnd}));
    // The first value is the input state, printed as OP1 = [1], and the second is the hour count.
    Plc().Block(0, 2).opValue = {1.0f, 1.5f, 0.0f, 0.0f};
    EXPECT_TRUE(Has(Document(1), "+--------] [-------->>> CNT             HR >>>"));
    EXPECT_EQ(Sent(">FF1E69010001"), 0u) << "the box shows no live value";
    std::string text = Document(0);
    EXPECT_EQ(Sent(">FF1E69010001"), 1u);
    // 1.5 hours must also print as 1:30:00. The report is compared as raw bytes, with \xF3 as the
    // single-byte accented o.
    EXPECT_TRUE(
        Has(text, "RES_FLT:[ 3 ] = 1.5000 (    ) (1:30:00)  Horas de operaci\xF3n\r\nOP1:[ BI-01 ] = [1] "));

    // The refused frame has 01 where a block read has 00, so block 2 itself still loads and its
    // entry is printed, with zeros for the live values.
    link.Site().AddFault({.match = FaultMatch::Prefix,
                          .text = ">FF1E69010001",
                          .kind = FaultKind::NReply,
                          .code = "10",
                          .repeat = true});
    text = Document(0);
    EXPECT_TRUE(
        Has(text, "RES_FLT:[ 3 ] = 0.0000 (    ) (0:00:00)  Horas de operaci\xF3n\r\nOP1:[ BI-01 ] = [0] "));
}

// The gateway's own PLC: its assignments are read unpacked in every walk, by
// the entry and by the cross references alike.
class GatewayWalk : public PlantWalk {
protected:
    // Options is static because it runs before the base class is constructed. The flag is set only
    // after the base constructors have finished.
    GatewayWalk() : PlantWalk(Options()) { g_gtw7Standalone = 1; }
    static SimLinkOptions Options() {
        SimLinkOptions options;
        options.controller.gatewayDatabase = true;
        return options;
    }
};

TEST_F(GatewayWalk, AssignmentsOfTheGatewaysDatabaseAreUnpacked) {
    // The stored indexes, 1499 and 1199, are too large for one byte, so packing puts their upper
    // bits into the kind bytes. The walk must undo this to print AI-1500 and AO-1200.
    LogicBlock assign = Block({kTypeOutAssign, kObjAI, 1500 - 1, kObjAO, 1200 - 1});
    PackBlockOperands(assign);
    SetBlock(0, 2, assign);
    SetBlock(0, 3, Block({kTypeEnd}));
    const std::string text = Document(0);
    EXPECT_TRUE(Has(
        text, "TYPE=21  [ ASIGNAR_SALIDA ]\r\nOP1:[ AI-1500 ]src  (    ) -->  OP2:[ AO-1200 ]dest  (    )"));
    EXPECT_FALSE(Has(text, "Inconsistencies found in region type")) << "no kind byte carries index bits";
    const std::string ladder = Document(1);
    EXPECT_TRUE(Has(ladder, "|                                            GTW7 TRANSFER    "));
    EXPECT_TRUE(Has(ladder, "|       AI-1500                                                                 "
                            "            AO-1200 "));
}

} // namespace
