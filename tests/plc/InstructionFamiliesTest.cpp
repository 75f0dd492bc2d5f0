// The instruction families on their own: every catalogue row's behaviour
// columns filled or excused, each family answering the types whose row names
// it and refusing any other, and each family's reads filling a block view
// from tq8sim with no editor around it.

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "link/CommPort.h"
#include "link/LinkState.h"
#include "plc/BlockTransfer.h"
#include "plc/BlockView.h"
#include "plc/InstructionFamilies.h"
#include "plc/ProgramWalk.h"
#include "state/Identity.h"
#include "state/Settings.h"
#include "tests/plc/PlcTestSupport.h"
#include "tests/support/SimLink.h"

namespace {

// Checks the behaviour rows that the instruction families supply, first as a table and then by
// running their read functions against a simulated controller. kFamilies pairs each family value
// with its lookup, and the first two tests use LookupOf and BehaviourOf to check that rows are
// complete and that each type byte has one owner. The read tests describe a block, the read to
// make and the expected view in a ReadCase. Run prepares the simulator, opens the port, calls the
// function from the block's behaviour row, counts the frames sent and closes the port. Cases
// within one test share a simulator, so points set by one stay set for the next.
struct Family {
    const char* name;
    InstructionFamily family;
    // Returns a reference to the row for a stored type and throws std::logic_error for a type of
    // another family. The tests compare the addresses of the rows, so a lookup has to hand out the
    // shared row and not a copy.
    InstructionFamilyLookup lookup;
};
// A new family has to be listed here too: its types would otherwise find no owner in the test
// below, which demands exactly one for each byte.
const Family kFamilies[] = {
    {"LogicInstructions", InstructionFamily::Logic, LogicInstructions},
    {"ArithmeticInstructions", InstructionFamily::Arithmetic, ArithmeticInstructions},
    {"TimerInstruction", InstructionFamily::Timer, TimerInstruction},
    {"JumpCallInstructions", InstructionFamily::JumpCall, JumpCallInstructions},
    {"AssignTransferInstructions", InstructionFamily::AssignTransfer, AssignTransferInstructions},
    {"ControlInstructions", InstructionFamily::Control, ControlInstructions},
    {"PlantInstructions", InstructionFamily::Plant, PlantInstructions},
    {"LabelCommentInstructions", InstructionFamily::LabelComment, LabelCommentInstructions},
    {"SpecialInstructions", InstructionFamily::Special, SpecialInstructions},
};

// Every catalogue row, 0..42 and the rows of the bytes beyond, names its
// family, and has every behaviour column filled or says in `without` why not; a
// column both filled and excused is a stale excuse. A row with a script
// mnemonic decodes it: the compiler has no decoding of its own.
TEST(BehaviourColumns, FilledOrExcusedForEveryRow) {
    // Takes the row and the stored type separately, because bytes beyond the catalogue are passed
    // with the row CatalogueRowOf finds for them, whose own type may be another number.
    const auto check = [](const InstructionInfo& row, int storedType) {
        // A failed ASSERT returns from this lambda only, so the remaining rows are still checked.
        ASSERT_NO_THROW(LookupOf(row.family)) << storedType;
        const InstructionBehaviour& behaviour = BehaviourOf(storedType);
        EXPECT_EQ(&behaviour, &LookupOf(row.family)(storedType)) << storedType;
        // These strings are the keys looked for in `without`, so they must be spelled as the
        // excuses spell them; modifyCommand goes by the name modify. The symbol is compared with
        // 0, where the other columns are tested for null.
        const struct {
            std::string_view column;
            bool filled;
        } columns[] = {
            {"describe", behaviour.describe != nullptr},
            {"liveRead", behaviour.liveRead != nullptr},
            {"panelRead", behaviour.panelRead != nullptr},
            {"symbol", behaviour.symbol != 0},
            {"scene", behaviour.scene != nullptr},
            {"reportReads", behaviour.reportReads != nullptr},
            {"reportEntry", behaviour.reportEntry != nullptr},
            {"references", behaviour.references != nullptr},
            {"resultPlaces", behaviour.resultPlaces != nullptr},
            {"operandPlaces", behaviour.operandPlaces != nullptr},
            {"modify", behaviour.modifyCommand != nullptr},
            {"decode", behaviour.decode != nullptr},
        };
        for (const auto& c : columns) {
            // The colon belongs to the search, so a column name that merely occurs in the wording
            // of an excuse does not count as one.
            const bool excused =
                behaviour.without.find(std::string(c.column) + ":") != std::string_view::npos;
            // Exactly one of the two must hold. An empty column without an excuse gives false and
            // false and fails; a filled column with an excuse gives true and true and fails as
            // well.
            EXPECT_NE(c.filled, excused) << "type " << storedType << ", column " << c.column;
        }
        // Unused mnemonic places are empty and ask for no decoder.
        for (const std::string_view mnemonic : row.mnemonics)
            if (!mnemonic.empty()) EXPECT_NE(behaviour.decode, nullptr) << storedType << " " << mnemonic;
    };
    int rows = 0;
    // The running count doubles as the expected type, so a row missing, repeated or out of order
    // shows at the first place where the two part.
    for (const InstructionInfo& row : InstructionCatalogue()) {
        EXPECT_EQ(row.type, rows) << "the row of type n stands at n";
        check(row, row.type);
        ++rows;
    }
    EXPECT_EQ(rows, kTypeLastInstruction + 1);
    // A comment, a user special block, the end, a disabled block, a byte that names nothing.
    for (const int stored : {int{kTypeComment}, int{kTypeSpecialFirst}, int{kTypeSpecialLast}, int{kTypeEnd},
                             DisabledType(kTypeAnd), kTypeLastInstruction + 1})
        check(CatalogueRowOf(stored), stored);
}

TEST(InstructionFamilies, EachAnswersItsOwnTypesAndRefusesEveryOther) {
    for (const Family& f : kFamilies)
        EXPECT_EQ(LookupOf(f.family), f.lookup) << f.name;
    // Goes through all 256 stored bytes, those of comments, disabled blocks and unknown types
    // included, since a lookup may be handed any of them.
    for (int type = 0; type <= 0xFF; ++type) {
        int owners = 0;
        for (const Family& f : kFamilies) {
            if (CatalogueRowOf(type).family == f.family) {
                ++owners;
                EXPECT_EQ(&f.lookup(type), &BehaviourOf(type)) << f.name << " " << type;
            } else {
                // A foreign type must throw rather than yield some default row, so that a wrong
                // family in the catalogue is noticed at once.
                EXPECT_THROW(f.lookup(type), std::logic_error) << f.name << " answered type " << type;
            }
        }
        EXPECT_EQ(owners, 1) << "type " << type;
    }
}

// --- the reads, against tq8sim ---

enum class Read { Live, PanelBeforePaint, PanelTick, ReportText, ReportLadder };

// One read to run and what it should leave in the view. A null setUp means the simulator is used
// as it stands. Run does not call check, so a test that only counts frames may leave it null, but
// the table loop calls it without looking.
struct ReadCase {
    const char* name;
    LogicBlock block;
    Read read;
    std::function<void(Controller&)> setUp;
    std::function<void(const BlockView&)> check;
    // Placed in the view before the read. Some types hand it on as their result bit, as ADD and
    // the section label do below; AND replaces it with the bit it reads.
    int liveFlags = 0;
};

class FamilyReads : public testing::Test {
protected:
    // The simulated link is a member, so it already exists when the firmware version is set here.
    FamilyReads() {
        ResetBlockRefreshState();
        g_firmwareVersion = 3.2f;
    }
    // The body runs before the members are destroyed, so the shared link state is reset while the
    // simulator still exists.
    ~FamilyReads() override {
        ResetBlockRefreshState();
        ResetLinkStateForTest();
    }

    // The case's read on a fresh view of its block; the frames it sent.
    BlockView Run(const ReadCase& c, std::size_t& frames) {
        if (c.setUp) c.setUp(link.Device());
        const InstructionBehaviour& row = BehaviourOf(c.block.type);
        BlockView view{.block = c.block, .shownType = c.block.type, .liveFlags = c.liveFlags};
        EXPECT_EQ(OpenCommPort(g_portName, 1), 0);
        // Taken after the port is opened, and compared before it is closed, so only frames of the
        // read itself are counted.
        const std::size_t before = link.Frames().size();
        switch (c.read) {
        case Read::Live:
            // The read functions take the view by value and return it filled in, so the result
            // must be assigned back; the moved-from view is not to be used.
            view = row.liveRead(std::move(view));
            break;
        case Read::PanelBeforePaint:
            view = row.panelRead(std::move(view), PanelMoment::BeforePaint);
            break;
        case Read::PanelTick:
            view = row.panelRead(std::move(view), PanelMoment::TimerTick);
            break;
        case Read::ReportText:
        case Read::ReportLadder:
            // Report reads also get the block's place in the program. Index 6 is the seventh
            // block, which is why the HOUR_METER case prepares the simulator's block 7.
            view = row.reportReads(std::move(view), WalkBlock{.index = 6, .block = c.block},
                                   c.read == Read::ReportLadder);
            break;
        }
        frames = link.Frames().size() - before;
        OpenCommPort(g_portName, 0);
        return view;
    }

    SimLink link;
};

TEST_F(FamilyReads, EachFamilyFillsTheViewFromTheController) {
    const ReadCase cases[] = {
        {"AND: its RES_BIT-5", Block({kTypeAnd, kObjBI, 0, kObjBI, 1, 0, 0, 0, 0, 4}), Read::Live,
         [](Controller& c) { c.SetResBit(4, true); },
         [](const BlockView& v) {
             EXPECT_EQ(v.resultBit, 1);
             EXPECT_EQ(v.resultValue, 0.0f);
         },
         0x30},
        {"ADD: RES_FLT-12 read as ADF-112, the live flags as its bit",
         Block({kTypeAdd, kObjADF, 0, 0, 0, 0, 0, 0, 0, 11}), Read::Live,
         [](Controller& c) { c.Point(kSimADF, 111).value = 7.5f; },
         [](const BlockView& v) {
             // The block stores result index 11, and the value is taken from ADF index 111, an
             // offset of 100. Index 111 is ADF-112 when counted from one.
             EXPECT_FLOAT_EQ(v.resultValue, 7.5f);
             EXPECT_EQ(v.resultBit, 0x31);
         },
         0x31},
        {"TIMER 3: count and control bit", Block({kTypeTimer, 1, 5, 0, 0, 0, 0, 0, 0, 2}), Read::Live,
         [](Controller& c) {
             // Timer 3 is stored as index 2. Its count is read at ADI index 100 + 2 and its
             // control bit at RES_BIT index 20 + 2.
             c.Point(kSimADI, 102).value = 30;
             c.SetResBit(22, true);
         },
         [](const BlockView& v) {
             EXPECT_FLOAT_EQ(v.resultValue, 30);
             EXPECT_EQ(v.timerControlBit, 1);
         }},
        {"TIMER 3 in the report: the same two reads", Block({kTypeTimer, 1, 5, 0, 0, 0, 0, 0, 0, 2}),
         Read::ReportLadder,
         [](Controller& c) {
             // The count differs from the 30 of the case before, so a value left over from that
             // read would fail here.
             c.Point(kSimADI, 102).value = 12;
             c.SetResBit(22, true);
         },
         [](const BlockView& v) {
             EXPECT_FLOAT_EQ(v.resultValue, 12);
             EXPECT_EQ(v.timerControlBit, 1);
         }},
        {"conditional JUMP on K_BYTE 5: the condition's value", Block({kTypeJump, 1, 3, kObjKByte, 4}),
         Read::Live, nullptr,
         [](const BlockView& v) {
             // A constant's value is its stored index byte, so K_BYTE 5, stored as 4, yields 4
             // without asking the controller.
             EXPECT_FLOAT_EQ(v.operandValue, 4);
             EXPECT_FLOAT_EQ(v.resultValue, 4);
         }},
        {"OUT_ASSIGN to BO-4: value and override byte", Block({kTypeOutAssign, kObjADF, 0, kObjBO, 3}),
         Read::Live,
         [](Controller& c) {
             // Only the override and its forced value are set, so the 1 expected as the result bit
             // comes from the forced value.
             c.Point(kSimBO, 3).overridden = true;
             c.Point(kSimBO, 3).forced = 1;
         },
         [](const BlockView& v) {
             EXPECT_EQ(v.resultBit, 1);
             EXPECT_EQ(v.destOverride, 0x45);
         }},
        {"PID: every operand, its output the shown value",
         Block({kTypePid, kObjADF, 20, kObjADF, 21, kObjADF, 30, kObjAI, 2, 3}), Read::Live,
         [](Controller& c) {
             c.Point(kSimADF, 20).value = 1;
             c.Point(kSimADF, 21).value = 55.5f;
         },
         [](const BlockView& v) {
             // The second operand, ADF index 21, is the PID's output, so its 55.5 must appear both
             // among the operand values and as the shown result.
             EXPECT_FLOAT_EQ(v.opValue[1], 55.5f);
             EXPECT_FLOAT_EQ(v.resultValue, 55.5f);
             EXPECT_EQ(v.opValid, (std::array<int, 4>{1, 1, 1, 1}));
         }},
        {"ALTER_PARALL before a drawing: its register block",
         Block({kTypeAlterParall, kObjBI, 0, kObjBO, 0, kObjADF, 10, 0, 0, 16}), Read::PanelBeforePaint,
         [](Controller& c) {
             // Six consecutive registers from ADF index 10, the block's third operand. In order
             // they give the stages, one value not checked here, the stage timer, the alarm timer,
             // the set point and the proportional band.
             const float registers[] = {3, 2, 4, 5, 21.5f, 1.5f};
             for (int i = 0; i < 6; ++i)
                 c.Point(kSimADF, 10 + i).value = registers[i];
         },
         [](const BlockView& v) {
             EXPECT_TRUE(v.alterSetupRead);
             EXPECT_EQ(v.alterStages, 3);
             EXPECT_EQ(v.alterStageTimer, 4);
             EXPECT_EQ(v.alterAlarmTimer, 5);
             EXPECT_FLOAT_EQ(v.alterSetPoint, 21.5f);
             EXPECT_FLOAT_EQ(v.alterPropBand, 1.5f);
         }},
        {"ALTER_PARALL on the tick: the timers' counts",
         Block({kTypeAlterParall, kObjBI, 0, kObjBO, 0, kObjADF, 10, 0, 0, 16}), Read::PanelTick,
         [](Controller& c) {
             // Timers 4 and 5 are the ones the registers of the case before name, and this case
             // sets only their counts, at ADI index 100 + 4 - 1 = 103 and 104. Keep the two cases
             // in this order.
             c.Point(kSimADI, 103).value = 17;
             c.Point(kSimADI, 104).value = 9;
         },
         [](const BlockView& v) {
             EXPECT_FLOAT_EQ(v.alterStageTimerCount, 17);
             EXPECT_FLOAT_EQ(v.alterAlarmTimerCount, 9);
         }},
        {"HOUR_METER's text record: the walked block's operand values",
         Block({kTypeHourMeter, kObjBI, 2, kObjADF, 3}), Read::ReportText,
         [](Controller& c) {
             c.Plc().Block(0, 7).opValue = {1.0f, 12.5f, 0, 0};
         },
         [](const BlockView& v) {
             EXPECT_EQ(v.opValue, (std::array<float, 4>{1.0f, 12.5f, 0, 0}));
         }},
        {"SECTIO_LABEL: nothing read, the live flags its bit", Block({kTypeSectionLabel, 'A'}), Read::Live,
         nullptr, [](const BlockView& v) { EXPECT_EQ(v.resultBit, 0x12); }, 0x12},
        {"LIGHT_GROUP under BO-46: that output's value", Block({kTypeLightGroup, 1, 2, 3, 4, 5, 6, 7, 8, 45}),
         Read::Live, [](Controller& c) { c.Point(kSimBO, 45).value = 1; },
         [](const BlockView& v) { EXPECT_EQ(v.resultBit, 1); }},
    };
    for (const ReadCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::size_t frames = 0;
        const BlockView view = Run(c, frames);
        c.check(view);
        EXPECT_EQ(view.block, c.block) << "the reads leave the block as it was";
        // The section label has no point to read and this jump's condition is a constant, so
        // neither may send a frame.
        const bool readsNothing = c.block.type == kTypeSectionLabel || c.block.type == kTypeJump;
        // Works both ways: the two types above must send nothing, and each other case must send at
        // least one frame, so a view filled without asking the controller would fail.
        EXPECT_EQ(frames == 0, readsNothing) << frames << " frames";
    }
}

// The register block of the alternation's panel is read once for the block
// shown; a read before the next drawing asks the controller nothing.
TEST_F(FamilyReads, TheAlternationPanelReadsItsRegistersOnce) {
    // No check is needed, as Run does not call it and the test looks at the returned view itself.
    const ReadCase panel{"ALTER_PARALL",
                         Block({kTypeAlterParall, kObjBI, 0, kObjBO, 0, kObjADF, 10, 0, 0, 16}),
                         Read::PanelBeforePaint, nullptr, nullptr};
    std::size_t frames = 0;
    BlockView view = Run(panel, frames);
    EXPECT_EQ(frames, 5u);
    EXPECT_TRUE(view.alterSetupRead);
    // Run closed the port, so it is opened again. The frame count can then show that the filled
    // view spared the read, not that the link was down.
    ASSERT_EQ(OpenCommPort(g_portName, 1), 0);
    const std::size_t before = link.Frames().size();
    view = BehaviourOf(kTypeAlterParall).panelRead(std::move(view), PanelMoment::BeforePaint);
    EXPECT_EQ(link.Frames().size(), before);
    OpenCommPort(g_portName, 0);
}

// An HOUR_METER's operands are read for its text record only; the ladder box
// shows none.
TEST_F(FamilyReads, TheHourMeterReadsItsOperandsForTheTextRecordOnly) {
    // The two runs differ only in the report form, so the single frame can be put down to the text
    // record.
    const LogicBlock hours = Block({kTypeHourMeter, kObjBI, 2, kObjADF, 3});
    std::size_t frames = 0;
    Run({"ladder", hours, Read::ReportLadder, nullptr, nullptr}, frames);
    EXPECT_EQ(frames, 0u);
    Run({"text", hours, Read::ReportText, nullptr, nullptr}, frames);
    EXPECT_EQ(frames, 1u);
    // The quoted start ends in 0006, in line with the walk index 6 that Run passes. The rest of
    // the frame is left unchecked.
    EXPECT_TRUE(link.Frames().back().starts_with(">FF1E69010006")) << link.Frames().back();
}

} // namespace
