// The editor's timer against tq8sim: the one-shot automation of a project save
// and restore (its tick, the PLC order, the load flags, g_activePlc afterwards,
// one record per PLC), the factory-test steps, "Comm fail with PLC." and the live
// values of an ALTER_PARALL block.

#include <gtest/gtest.h>

#include "device/DeviceDialog.h"
#include "device/FactoryTest.h"
#include "link/ControllerFacts.h"
#include "link/LinkState.h"
#include "plc/LogicFile.h"
#include "resources/celmora/PlcToolTemplates.h"
#include "tests/plc/PlcEditorTestSupport.h"

namespace {

class Automation : public PlcEditor {
protected:
    // Starts each test as an unattended project transfer with no records left over and
    // documentation off; a test then sets which PLCs take part and whether it is a restore.
    Automation() {
        ResetSectionTransfers();
        g_projectTransferActive = 1;
        g_createDocumentation = 0;
    }
    // The project state comes back with the editor's kept groups.
    ~Automation() override {
        ResetSectionTransfers();
        ResetFactoryTest();
    }
    // Opens the editor and lets its timer run until it ends the editor; the virtual time it took.
    std::int64_t RunUnattended() {
        // The time is taken from the desktop's virtual clock, so the result is in simulated
        // milliseconds. No step clicks Exit here: DoModal returns because the editor ends itself.
        const std::int64_t start = desktop.Clock().MonotonicMs();
        CLogic editor;
        EXPECT_EQ(editor.DoModal(), IDCANCEL);
        return desktop.Clock().MonotonicMs() - start;
    }
    std::vector<std::string> Records() const {
        std::vector<std::string> records;
        for (const SectionTransfer& t : g_sectionTransfers)
            records.push_back(t.section + (t.ok ? " ok" : " failed"));
        return records;
    }
};

TEST_F(Automation, ASaveBacksUpTheSelectedPlcsOnTheFourthTick) {
    SetBlock(0, 1, Block({kTypeEnd}));
    SetBlock(2, 1, Block({kTypeAdd, kObjADF, 1}));
    SetBlock(2, 2, Block({kTypeEnd}));
    // Entries are PLC indexes, so 0 and 2 are chosen; index 0 is saved as LOGIC.INI without a
    // number and index 2 as LOGIC3.INI. Stopping at the first END keeps each file to its program's
    // few blocks.
    g_plcTransferSelect = {1, 0, 1};
    g_stopAtFirstEnd = 1;
    const std::int64_t took = RunUnattended();
    // With a tick every 1.5 s the fourth falls at 6000 ms and the fifth would fall at 7500 ms, so
    // the bounds admit the fourth alone.
    EXPECT_GE(took, 6000);
    EXPECT_LT(took, 7500);
    EXPECT_EQ(FileBytes(folder / "LOGIC.INI"), SectionText({Block({kTypeEnd})}));
    EXPECT_EQ(FileBytes(folder / "LOGIC3.INI"),
              SectionText({Block({kTypeAdd, kObjADF, 1}), Block({kTypeEnd})}));
    EXPECT_FALSE(std::filesystem::exists(folder / "LOGIC2.INI"));
    EXPECT_EQ(g_activePlc, 2) << "left at the last PLC saved";
    EXPECT_EQ(Records(), (std::vector<std::string>{"LOGIC.INI ok", "LOGIC3.INI ok"}));
    EXPECT_TRUE(desktop.MessageBoxes().empty());
}

TEST_F(Automation, ARestoreLoadsTheFlaggedPlcsAndEndsOnPlc1) {
    PutFileBytes(folder / "LOGIC.INI", SectionText({Block({kTypeOr, kObjBI, 2}), Block({kTypeEnd})}));
    PutFileBytes(folder / "LOGIC3.INI", SectionText({Block({kTypeEnd})}));
    g_projectRestore = 1;
    g_plcTransferSelect = {1, 0, 1};
    // A PLC is loaded when both lists name it. Index 0 is in both; index 1 is flagged but not
    // selected; index 2 is selected but not flagged, so it gets neither a record nor a check file.
    g_plcLoadFlags = {1, 1, 0};
    g_activePlc = 1;
    RunUnattended();
    EXPECT_EQ(Stored(0, 1), Block({kTypeOr, kObjBI, 2}));
    EXPECT_EQ(Stored(2, 1), LogicBlock{}) << "PLC-3 takes part but is not loaded";
    EXPECT_EQ(g_activePlc, 0);
    EXPECT_EQ(Records(), std::vector<std::string>{"LOGIC.INI ok"});
    EXPECT_TRUE(std::filesystem::exists(folder / "LOGIC1_CHK.TXT"));
    EXPECT_FALSE(std::filesystem::exists(folder / "LOGIC3_CHK.TXT"));
}

TEST_F(Automation, AFailedPlcIsRecordedAndTheNextOneStillRuns) {
    PutFileBytes(folder / "LOGIC.INI", SectionText({Block({kTypeAnd}), Block({kTypeOr}), Block({kTypeEnd})}));
    PutFileBytes(folder / "LOGIC2.INI", SectionText({Block({kTypeEnd})}));
    // PLC-2's file has a single block, so the refusal of block 2 affects the PLC-1 load and leaves
    // the second one to succeed.
    Plc().refusedBlocks = {2};
    g_projectRestore = 1;
    g_plcTransferSelect = {1, 1, 0};
    desktop.AnswerMessageBox(IDOK, "Error saving PLC-1 instruction");
    RunUnattended();
    EXPECT_EQ(Records(), (std::vector<std::string>{"LOGIC.INI failed", "LOGIC2.INI ok"}));
    EXPECT_NE(g_sectionTransfers.at(0).problems.find("block 2"), std::string::npos);
    EXPECT_EQ(Stored(1, 1).type, kTypeEnd);
}

TEST_F(Automation, ATimerThatCannotStartFailsThePlcPart) {
    // With no timer there is no tick to do the transfer, so each selected PLC must still be
    // recorded as failed and the editor must end without one.
    g_plcTransferSelect = {1, 1, 0};
    desktop.FailTimers(true);
    desktop.AnswerMessageBox(IDOK, "Error setting timer.");
    RunUnattended();
    desktop.FailTimers(false);
    EXPECT_EQ(Records(), (std::vector<std::string>{"LOGIC.INI failed", "LOGIC2.INI failed"}));
}

TEST_F(Automation, FactoryStep4RestoresOnTheFirstTick) {
    g_projectTransferActive = 0;
    g_factoryTestMode = 1;
    g_factoryTestStep = 4;
    PutFileBytes(folder / "LOGIC.INI", SectionText({Block({kTypeEnd})}));
    desktop.AnswerMessageBox(IDOK, "FACTORY TEST:\n\nSelect RESTORE PROGRAM FROM DISK");
    desktop.AnswerMessageBox(IDYES, "Do you want to replace with data from disk ?");
    desktop.AnswerMessageBox(IDOK, "FACTORY TEST:\n\nNow that PLC program has been auto restored");
    // Below 2000 ms fits the first tick at 1.5 s, whereas a project transfer waits for the fourth.
    EXPECT_LT(RunUnattended(), 2000);
    EXPECT_EQ(Stored(0, 1).type, kTypeEnd);

    g_factoryTestStep = 8;
    desktop.AnswerMessageBox(IDOK, "FACTORY TEST:\n\nClear PLC program instructions 1..40 to END");
    desktop.When(IDD_COPY_MOVE_CLEAR).Escape();
    RunUnattended();
    EXPECT_EQ(Stored(0, 1).type, kTypeEnd) << "a cancelled erase tool erases nothing";
}

TEST_F(PlcEditor, CommFailOnLineEndsTheEditorOnce) {
    desktop.AnswerMessageBox(IDOK, "Comm fail with PLC.");
    desktop.When(IDD_LOGIC).Do([](CDialog&) { commFail = 1; });
    CLogic editor;
    EXPECT_EQ(editor.DoModal(), IDCANCEL);
    EXPECT_EQ(editor.m_closing, 1);
    commFail = 0;

    // Off line after the first tick: the editor only redraws until someone goes on line.
    desktop.When(IDD_LOGIC)
        .After(1600)
        .Do([](CDialog& d) {
            // At 1600 ms the first tick has passed. The failure raised now is followed by 4 s of
            // further ticks with neither a message nor an end, because the editor is off line.
            static_cast<CLogic&>(d).ToggleOnLine();
            commFail = 1;
        })
        .After(4000)
        .Do([](CDialog& d) { EXPECT_FALSE(d.IsEnded()); })
        .Click(IDCANCEL);
    CLogic offLine;
    offLine.DoModal();
    commFail = 0;
    EXPECT_EQ(desktop.MessageBoxes().size(), 1u);
}

TEST_F(PlcEditor, AlterParallLiveValuesAlternateTheirReads) {
    // Inputs BI from 1, outputs RES_BIT from 11, registers ADI-5.. (stages, value, timers).
    SetBlock(0, 1, Block({kTypeAlterParall, kObjBI, 0, kObjResBit, 10, kObjADI, 4}));
    // Parameters count from 0, so ADI 4 is the first of four registers: 4 holds the stages, 5 the
    // value, 6 and 7 the two timers.
    link.Device().Point(kObjADI, 4).value = 20; // clamped to eight stages
    link.Device().Point(kObjADI, 5).value = 7;
    link.Device().Point(kObjADI, 6).value = 1;
    link.Device().Point(kObjADI, 7).value = 2;
    link.Device().SetResBit(12, true);
    // Without repeat the fault refuses the first output read alone. Ticks at 1.5 and 4.5 s read
    // inputs, those at 3 and 6 s outputs, so bit 12 is still 0 at 3.1 s and 1 at 6.1 s.
    link.Site().AddFault(
        {.match = FaultMatch::Command, .text = "1E6F03", .kind = FaultKind::NReply, .code = "10"});
    desktop.When(IDD_LOGIC)
        .After(3100) // two ticks: inputs, then outputs (the read refused)
        .Do([](CDialog& d) {
            auto& e = static_cast<CLogic&>(d);
            EXPECT_EQ(e.m_view.alterStages, 8);
            EXPECT_EQ(e.m_view.alterStageTimer, 1);
            EXPECT_EQ(e.m_view.alterAlarmTimer, 2);
            EXPECT_EQ(g_statusBits[12], 0) << "a refused read unpacks nothing";
            EXPECT_EQ(g_alterLiveValue, 7);
        })
        .After(3000) // two more: the outputs read again
        .Do([](CDialog&) { EXPECT_EQ(g_statusBits[12], 1); })
        .Click(IDCANCEL);
    CLogic editor;
    editor.DoModal();
    int bankReads = 0, areaReads = 0;
    for (const std::string& frame : link.Frames()) {
        // The bank frame reads the inputs from 0; the area frame ends in 000A, which is 10, the
        // output parameter. Each comparison adds 1 when it holds.
        bankReads += frame.starts_with(">FF1E6F010000");
        areaReads += frame.starts_with(">FF1E6F03000A");
    }
    EXPECT_EQ(bankReads, 2);
    EXPECT_GE(areaReads, 2);
}

} // namespace
