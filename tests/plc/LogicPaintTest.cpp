// The PLC editor's block picture. The scene of a pass is drawn through a CDC
// onto the recording canvas (one logical unit a pixel) and compared with the
// recordings under data/paint, one per drawing family; the cases assert the
// positions, pictures and colours the family is about. A few pictures are also
// rendered to PNG into the build's artifacts/plc.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <map>
#include <string>

#include "platform/io/Encoding.h"
#include "platform/io/TextFile.h"
#include "platform/ui/Gdi.h"
#include "platform/ui/PngWriter.h"
#include "platform/ui/Raster.h"
#include "platform/ui/RecordingCanvas.h"
#include "plc/LogicPaint.h"
#include "resources/celmora/PanelPictures.h"
#include "resources/celmora/PlcPictures.h"
#include "resources/celmora/PlcTemplates.h"
#include "tests/plc/PlcTestSupport.h"

namespace {

// One drawing pass: the block's view and the editor's context around it.
struct Pass {
    // A pass writes back into it, for example the idle count or bounded operands, so tests read it
    // again after drawing.
    BlockView view;
    // What the editor knows apart from the block: language, firmware version, on-line state,
    // status banks, labels switch.
    ViewContext context;
};

// The recordings are read from the test data; the PNG pictures go to the build's own folder and
// are compared with nothing.
const std::filesystem::path kGoldens = std::filesystem::path(PLC_TEST_DATA) / "paint";
const std::filesystem::path kShots = std::filesystem::path(CELMORA_ARTIFACT_DIR) / "plc";

// Each test copies the template `in` through Shown, adjusts the copy and passes it to Draw, which
// builds the scene and replays it on a recording canvas. Badge position and blink state live in
// globals and move on from pass to pass, so the number and order of Draw calls in a test matter.
class BlockPicture : public ::testing::Test {
protected:
    BlockPicture() {
        ResetBlockDrawing();
        RegisterPanelPictures();
        RegisterPlcPictures();
        // Language 1 gives the English texts most cases look for; 3.2 lies above the firmware
        // limits tested below, so old-version behaviour appears only where a test asks for it.
        in.context.language = 1;
        in.context.firmwareVersion = 3.2f;
        // A pointer into the fixture: passes copied from `in` share the one array, so changing
        // bits affects passes already prepared.
        in.context.statusBits = &bits;
    }
    // The drawing state is global, so it is reset after the test too and does not reach whatever
    // runs next in the process.
    ~BlockPicture() override { ResetBlockDrawing(); }

    // Returns a copy, so what a pass writes into its view never gets back into the template. The
    // shown type follows the block's, as if no other type were being displayed.
    Pass Shown(const LogicBlock& block) {
        Pass shown = in;
        shown.view.block = block;
        shown.view.shownType = block.type;
        return shown;
    }
    // Labels come from the test's map; a missing one is four blanks, which a special block then
    // shows as "[    ]".
    BlockScene Scene(Pass& shown) {
        return BuildBlockScene(shown.view, shown.context, [this](int kind, int number) {
            const auto it = labels.find({kind, number});
            return it == labels.end() ? std::string("    ") : it->second;
        });
    }
    // Takes the pass by reference so that the caller sees what the drawing changed in it. Each
    // call is one pass and may move the badge and the blink state.
    RecordingCanvas Draw(Pass& shown) {
        const BlockScene scene = Scene(shown);
        RecordingCanvas canvas(700, 420);
        CDC dc(canvas);
        DrawBlockScene(dc, scene.steps);
        return canvas;
    }
    // The recording against its golden file.
    void Golden(const std::string& name, const RecordingCanvas& canvas) {
        ExpectGolden(kGoldens / (name + ".txt"), canvas.Dump());
    }
    // For looking at by eye: the test fails if the PNG cannot be written, not if the picture looks
    // different.
    void Shot(const std::string& name, const RecordingCanvas& canvas) {
        std::filesystem::create_directories(kShots);
        EXPECT_TRUE(WritePng((kShots / (name + ".png")).string(), RenderToImage(canvas)));
    }

    // Matches the exact upper left corner, so a picture moved by one pixel counts as absent.
    static std::vector<BitmapOp> PicturesAt(const RecordingCanvas& c, int x, int y) {
        std::vector<BitmapOp> found;
        for (const BitmapOp& b : c.All<BitmapOp>())
            if (b.destination.left == x && b.destination.top == y) found.push_back(b);
        return found;
    }
    // When pictures are drawn over each other the last one is what remains visible; 0 means none
    // was drawn there.
    static int PictureAt(const RecordingCanvas& c, int x, int y) {
        const std::vector<BitmapOp> found = PicturesAt(c, x, y);
        return found.empty() ? 0 : found.back().resourceId;
    }
    // The ladder cells: pictures 48 x 48 copied into 50 x 50 blocks, in drawing order.
    static std::vector<std::tuple<int, int, int>> Cells(const RecordingCanvas& c) {
        std::vector<std::tuple<int, int, int>> cells;
        for (const BitmapOp& b : c.All<BitmapOp>())
            if (b.source == CanvasRect{0, 0, 48, 48})
                cells.emplace_back(b.resourceId, b.destination.left, b.destination.top);
        return cells;
    }

    // The template for the passes; a test sets what its passes have in common here before calling
    // Shown.
    Pass in;
    // Two banks of 256 flags: the outputs start at 0 and the inputs at 256.
    std::array<std::uint8_t, 512> bits{};
    // Keyed by object kind and displayed number, which is one more than the number stored in a
    // block: BI-1 is {kObjBI, 1} but operand 0.
    std::map<std::pair<int, int>, std::string> labels;
};

using Cell = std::tuple<int, int, int>;

// The first text equal to `text`; a failure and an empty text when there is none.
TextOp Find(const RecordingCanvas& c, std::string_view text) {
    if (const TextOp* found = c.FindText(text)) return *found;
    // Does not stop the test. The returned position (-1, -1) makes the caller's comparison fail as
    // well, instead of a null pointer being followed.
    ADD_FAILURE() << "no text \"" << text << "\" in\n" << c.Dump();
    return TextOp{{-1, -1}, {}, {}, {}};
}

// --- the frame ---

TEST(BlockPictureZoom, StepsInSinglePrecisionAndTheCaptionShowsTheInverse) {
    // One step is 0.03. Sixteen steps out give 1.48, still under 1.5, so the seventeenth is taken
    // and ends at 1.51; after that the value no longer moves.
    float f = 1.0f;
    for (int i = 0; i < 17; ++i)
        f = ZoomedOut(f);
    EXPECT_EQ(Format("%1.2f", static_cast<double>(f)), "1.51") << "the step that passes 1.5 still happens";
    EXPECT_EQ(ZoomedOut(f), f);
    // 25 steps in would be exactly 0.25, but rounding in float leaves a little more, so one
    // further step is allowed and ends at 0.22. The caption shows 1 / 0.22 = 4.55.
    f = 1.0f;
    for (int i = 0; i < 25; ++i)
        f = ZoomedIn(f);
    EXPECT_GT(f, 0.25f);
    f = ZoomedIn(f);
    EXPECT_EQ(Format("%1.2f", static_cast<double>(f)), "0.22");
    EXPECT_EQ(ZoomCaption(f), "Zoom=4.55");
    EXPECT_EQ(ZoomedIn(f), f);
    // 1 - 17 * 0.03 = 0.49, and 1 / 0.49 rounds to 2.04.
    f = 1.0f;
    for (int i = 0; i < 17; ++i)
        f = ZoomedIn(f);
    EXPECT_EQ(ZoomCaption(f), "Zoom=2.04");
    EXPECT_EQ(ZoomCaption(1.0f), "Zoom=1.00");
}

// Sixty passes cover the first run, which begins at 40, and a full later run, which begins at 10.
// The two runs end at different places, and that pins the limit down.
TEST_F(BlockPicture, TheBadgeMovesTwentyUnitsAPassAndStartsAgainAtTheLeft) {
    std::vector<int> xs;
    for (int i = 0; i < 60; ++i) {
        Pass shown = Shown(Block({kTypeEnd}));
        const RecordingCanvas c = Draw(shown);
        // The badge is the last picture of a pass, which is why back() finds it whatever the block
        // draws.
        const BitmapOp badge = c.All<BitmapOp>().back();
        EXPECT_EQ(badge.resourceId, IDB_PLC_BADGE_1);
        EXPECT_EQ(badge.destination.top, 309);
        xs.push_back(badge.destination.left);
    }
    // 40 + 27 * 20 = 580 is still drawn, while the 600 after it starts again at 10. The next run
    // ends at 10 + 28 * 20 = 570, as 590 is too far already.
    EXPECT_EQ(xs.front(), 40);
    EXPECT_EQ(xs[27], 580);
    EXPECT_EQ(xs[28], 10);
    EXPECT_EQ(xs[56], 570);
    EXPECT_EQ(xs[57], 10);

    // The badge of the active PLC, the gateway's in gateway mode.
    struct Case {
        int plc, gateway, badge;
    };
    // The third PLC has no gateway badge of its own and keeps the PLC one in gateway mode.
    for (const Case& k :
         {Case{0, 0, IDB_PLC_BADGE_1}, Case{1, 0, IDB_PLC_BADGE_2}, Case{2, 0, IDB_PLC_BADGE_3},
          Case{0, 1, IDB_GTW_BADGE_1}, Case{1, 1, IDB_GTW_BADGE_2}, Case{2, 1, IDB_PLC_BADGE_3}}) {
        Pass shown = Shown(Block({kTypeEnd}));
        shown.context.activePlc = k.plc;
        shown.context.gtw7Database = k.gateway;
        EXPECT_EQ(Draw(shown).All<BitmapOp>().back().resourceId, k.badge) << k.plc << " " << k.gateway;
    }
}

// On line the blink follows a counter and off line a state of its own; the test takes both in turn
// and also checks the background and the translated positions.
TEST_F(BlockPicture, TheHeaderBlinksOnLineEverySecondPassAndOffLineEveryPass) {
    in.context.onLine = 1;
    in.context.firmwareVersion = 1.13f;
    std::vector<COLORREF> colours;
    for (int i = 0; i < 6; ++i) {
        Pass shown = Shown(Block({kTypeNull}));
        const RecordingCanvas c = Draw(shown);
        const TextOp* text = c.FindText("On line");
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(text->at, (CanvasPoint{500, 2}));
        EXPECT_EQ(text->style.background, kPaintWhite) << "below 1.14 the activity does not colour it";
        colours.push_back(text->style.color);
    }
    // Each colour lasts two passes, but the first green appears once: the order fits bit 1 of a
    // count that runs 1, 2, 3, 4, 5, 6 and so gives 0, 1, 1, 0, 0, 1.
    EXPECT_EQ(colours, (std::vector<COLORREF>{kPaintGreen, kPaintBlinkGreen, kPaintBlinkGreen, kPaintGreen,
                                              kPaintGreen, kPaintBlinkGreen}));

    in.context.firmwareVersion = 1.14f;
    // From 1.14 on the background tells whether the PLC is active: yellow while nothing has
    // changed, white once it has.
    for (int changed : {0, 1}) {
        Pass shown = Shown(Block({kTypeNull}));
        shown.context.plcActivityChanged = changed;
        EXPECT_EQ(Draw(shown).FindText("On line")->style.background, changed ? kPaintWhite : kPaintYellow);
    }

    // The note about the second core makes the line longer, so it begins at 375 instead of 500.
    in.context.dualCoreActive = 1;
    in.context.language = 5;
    Pass dutch = Shown(Block({kTypeNull}));
    EXPECT_EQ(Draw(dutch).FindText("On Line  + Kern 2 actief")->at, (CanvasPoint{375, 2}));

    in = Pass{};
    // Assigning a fresh Pass also cleared the pointer to the status banks, so it has to be set
    // again before the next drawing.
    in.context.statusBits = &bits;
    // Kept across the reset, so that the comparison after two off-line passes is made with the
    // value the on-line part ended on.
    const std::uint8_t counter = g_blinkCounter;
    ResetBlockDrawing();
    g_blinkCounter = counter;
    in.context.language = 1;
    // Two separate copies: the change of colour has to come from the global blink state, not from
    // anything kept in a pass.
    Pass first = Shown(Block({kTypeNull})), second = first;
    const TextOp a = *Draw(first).FindText("Off line");
    const TextOp b = *Draw(second).FindText("Off line");
    EXPECT_EQ(g_blinkCounter, counter) << "off line the counter stands still";
    // Text and background swap between red and white from one pass to the next, so one of the two
    // always stands out.
    EXPECT_EQ(a.style.color, kPaintRed);
    EXPECT_EQ(a.style.background, kPaintWhite);
    EXPECT_EQ(b.style.color, kPaintWhite);
    EXPECT_EQ(b.style.background, kPaintRed);
    in.context.language = 0;
    Pass spanish = Shown(Block({kTypeNull}));
    EXPECT_EQ(Draw(spanish).FindText(W("Fuera de línea"))->at, (CanvasPoint{475, 2}));
    in.context.language = 2;
    Pass french = Shown(Block({kTypeNull}));
    EXPECT_EQ(Draw(french).FindText("Hors ligne")->at, (CanvasPoint{500, 2}));
}

// Two idle reads are tolerated. At three the warning is drawn and the pass itself raises the count
// to 4, so drawing is not free of effects on the view.
TEST_F(BlockPicture, TheExecutionWarningComesFromTheThirdIdleReadAndRaisesTheCount) {
    Pass two = Shown(Block({kTypeAnd}));
    two.view.plcIdleReads = 2;
    // Texts finds parts of a text, so this covers the warning whatever blanks surround it.
    EXPECT_TRUE(Draw(two).Texts("Instruction does not run").empty());
    EXPECT_EQ(two.view.plcIdleReads, 2);

    Pass three = Shown(Block({kTypeAnd}));
    three.view.plcIdleReads = 3;
    const RecordingCanvas c = Draw(three);
    const TextOp* first = c.FindText(" Instruction does not run, by incorrect operands    ");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->at, (CanvasPoint{15, 275}));
    EXPECT_EQ(first->style.background, kPaintRed);
    EXPECT_EQ(Find(c, " and/or remote or wireless points that are offline.  ").at, (CanvasPoint{15, 288}));
    EXPECT_EQ(three.view.plcIdleReads, 4);

    // A call into PLC-2 gets an explanatory note in maroon in place of the warning; with 0 or 4 in
    // that field the ordinary warning stays.
    for (int plc : {0, 2, 4}) {
        Pass call = Shown(Block({kTypeSubCall, 1, 0, 8, 0, 1, 44, 0, plc}));
        call.view.plcIdleReads = 3;
        const RecordingCanvas drawn = Draw(call);
        const TextOp* note = drawn.FindText(" Calling a subroutine on PLC2 ");
        EXPECT_EQ(note != nullptr, plc == 2) << plc;
        if (note) {
            EXPECT_EQ(note->style.background, kPaintMaroon);
        }
        EXPECT_EQ(drawn.Texts("Instruction does not run").empty(), plc == 2) << plc;
    }
}

TEST_F(BlockPicture, EveryButtonGetsItsIconAndTheGatewayScopeItsMark) {
    Pass shown = Shown(Block({kTypeNull}));
    shown.context.gtw7Database = 1;
    // The icons are a separate list of the scene. They belong to the dialog's buttons, so they are
    // checked here and not on the canvas.
    const BlockScene scene = Scene(shown);
    ASSERT_EQ(scene.icons.size(), 26u);
    // Spot checks at the places where the list changes: up to index 22 the sampled icons sit at
    // (2, 2), while the three search buttons at the end use (8, 4).
    EXPECT_EQ(scene.icons.front(), (ButtonIcon{IDC_LOGIC_TEMPLATES, IDB_ICON_TEMPLATES, 2, 2}));
    EXPECT_EQ(scene.icons[15], (ButtonIcon{IDC_LOGIC_SHORT_SPECIAL, IDB_ICON_SPECIAL, 2, 2}));
    EXPECT_EQ(scene.icons[22], (ButtonIcon{IDC_LOGIC_SHORT_CLEAR_BLOCKS, IDB_ICON_CLEAR_BLOCKS, 2, 2}));
    EXPECT_EQ(scene.icons[23], (ButtonIcon{IDC_LOGIC_SEARCH_BACKWARD, IDB_ICON_LEFT, 8, 4}));
    EXPECT_EQ(scene.icons[24], (ButtonIcon{IDC_LOGIC_SEARCH_FROM_START, IDB_ICON_FROM_START, 8, 4}));
    EXPECT_EQ(scene.icons[25], (ButtonIcon{IDC_LOGIC_SEARCH_FORWARD, IDB_ICON_RIGHT, 8, 4}));
    const RecordingCanvas c = Draw(shown);
    // The mark is cyan on black at the same height as the header, to the left of the on-line or
    // off-line text.
    const TextOp* scope = c.FindText("[GTW7 scope]");
    ASSERT_NE(scope, nullptr);
    EXPECT_EQ(scope->at, (CanvasPoint{400, 2}));
    EXPECT_EQ(scope->style.color, kPaintCyan);
    EXPECT_EQ(scope->style.background, kPaintBlack);
    // Every picture the pass names is registered.
    for (const BitmapOp& b : c.All<BitmapOp>())
        EXPECT_NE(FindBitmap(b.resourceId), nullptr) << b.resourceId;
    for (const ButtonIcon& icon : scene.icons)
        EXPECT_NE(FindBitmap(icon.icon), nullptr) << icon.icon;
}

TEST_F(BlockPicture, TheSymbolPictureOfEachType) {
    struct Case {
        int type, picture;
    };
    // The pairs 99 and 100, 126 and 127, 254 and 255 stand on both sides of a limit: 100 and 126
    // share the special symbol, and types without a symbol of their own fall back to the atom.
    for (const Case& k :
         {Case{0, IDB_PLC_EMPTY}, Case{2, IDB_PLC_AND}, Case{8, IDB_PLC_INVERT}, Case{12, IDB_PLC_DIVIDE},
          Case{18, IDB_PLC_NOT_EQUAL}, Case{27, IDB_PLC_ALTER_PARALL}, Case{42, IDB_PLC_ONLINE_RMT},
          Case{43, IDB_PLC_ATOM}, Case{99, IDB_PLC_COMMENT}, Case{100, IDB_PLC_SPECIAL},
          Case{126, IDB_PLC_SPECIAL}, Case{127, IDB_PLC_ATOM}, Case{130, IDB_PLC_ATOM},
          Case{254, IDB_PLC_ATOM}, Case{255, IDB_PLC_END}})
        EXPECT_EQ(SymbolPicture(k.type), k.picture) << k.type;
    // Every symbol is registered, at most as large as its 150 x 150 block.
    for (int type = 0; type <= 255; ++type) {
        // The whole byte range is tried, so an unknown type must also lead to a registered
        // picture.
        const auto picture = FindBitmap(SymbolPicture(type));
        ASSERT_NE(picture, nullptr) << type;
        EXPECT_LE(picture->width, 200);
    }
}

// Type 255 and a disabled AND: the symbol, the header and the badge, nothing else.
TEST_F(BlockPicture, TheProgramEndAndADisabledBlockShowOnlyTheirSymbol) {
    for (int type : {static_cast<int>(kTypeEnd), DisabledType(kTypeAnd)}) {
        // The block carries operands and a result on purpose: a type that was wrongly treated as a
        // rung would show cells.
        Pass shown = Shown(Block({type, 1, 0, 2, 1, 0, 0, 0, 0, 4}));
        const RecordingCanvas c = Draw(shown);
        EXPECT_TRUE(Cells(c).empty()) << type;
        // The symbol and the moving badge; one more picture would mean that part of a rung was
        // drawn.
        ASSERT_EQ(c.Count<BitmapOp>(), 2u) << type;
        EXPECT_EQ(c.All<BitmapOp>().front().resourceId, type == kTypeEnd ? IDB_PLC_END : IDB_PLC_ATOM);
        EXPECT_EQ(c.All<BitmapOp>().front().destination.left, 3);
        EXPECT_EQ(c.All<BitmapOp>().front().destination.top, 20);
        EXPECT_EQ(c.Count<TextOp>(), 1u) << "only the header";
        Golden(type == kTypeEnd ? "end" : "disabled_and", c);
    }
}

// --- the cell painter ---

TEST_F(BlockPicture, TheCellPainterSplitsLongLabelsAndSkipsTheRail) {
    // Eighteen characters are cut into nine and nine, "PUMP-NORT" above "H-SUPPLY1".
    labels[{kObjBI, 1}] = "PUMP-NORTH-SUPPLY1"; // eighteen characters
    labels[{kObjBI, 2}] = "FAN";
    labels[{kObjResBit, 5}] = "ALARM";
    in.context.showNames = 1;
    Pass shown = Shown(Block({kTypeAnd, kObjBI, 0, kObjBI, 1, 0, 0, 0, 0, 4}));
    // Operands three and four are empty, so they have neither a label nor a name to write.
    shown.view.opValid = {1, 1, 0, 0};
    const RecordingCanvas c = Draw(shown);
    // Texts begin 5 units inside their cell: 198 + 5 = 203 for the first contact, 246 + 5 = 251
    // for the second and 390 + 5 = 395 for the coil. The label takes y 14 and 22, the object name
    // 30.
    EXPECT_EQ(Find(c, "PUMP-NORT").at, (CanvasPoint{203, 14}));
    EXPECT_EQ(Find(c, "H-SUPPLY1").at, (CanvasPoint{203, 22}));
    EXPECT_EQ(Find(c, "FAN").at, (CanvasPoint{251, 14}));
    EXPECT_EQ(c.Texts("FAN").size(), 1u) << "a short label has only its upper line";
    EXPECT_EQ(Find(c, "BI-1").at, (CanvasPoint{203, 30}));
    EXPECT_EQ(Find(c, "BI-1").style.background, kPaintSilver);
    EXPECT_EQ(Find(c, "R_BIT-5").at, (CanvasPoint{395, 30}));
    EXPECT_EQ(Find(c, "ALARM").font.height, Find(c, "FAN").font.height);
    // The rail's cell begins at 150, so a text of its own would stand at 155.
    for (const TextOp& t : c.Texts())
        EXPECT_FALSE(t.at.x == 155 && t.at.y >= 14 && t.at.y <= 30)
            << "the rail cell has no texts: " << t.text;
}

TEST_F(BlockPicture, TheSixteenBitSetFormLabelsItsResultCell) {
    // An AND whose first operand is empty is drawn as a 16-bit operation; the fourth operand
    // decides between setting a bit and testing one. Stored numbers 2, 3, 6 and 9 appear as 03,
    // 04, 07 and 10.
    Pass set = Shown(Block({kTypeAnd, 0, 0, kObjResFlt, 2, kObjADI, 3, kObjResBit, 6, 9}));
    set.view.resultBit = 1;
    const RecordingCanvas c = Draw(set);
    EXPECT_NE(c.FindText("bit[&ADI]"), nullptr);
    EXPECT_EQ(Find(c, "BIT_SET_16_bit").at, (CanvasPoint{10, 120}));
    EXPECT_EQ(Find(c, "BIT_SET_16_bit").style.background, kPaintYellow);
    EXPECT_NE(c.FindText("RES_BIT:[ 10 ]=1 -> RES_FLT[ ADI_mask ]"), nullptr);
    EXPECT_NE(c.FindText("OP2:[ RES_FLT-03 ] 16 bits variable"), nullptr);
    EXPECT_NE(c.FindText("OP3:[ ADI-04 ] 16 bits mask"), nullptr);
    EXPECT_EQ(Find(c, "OP4:[ RES_BIT-07 ] bit for SET/RESET").at, (CanvasPoint{10, 200}));

    // The same block without a fourth operand is the test form: the result cell goes back to its
    // plain name and the result bit reads 0.
    Pass test = Shown(Block({kTypeAnd, 0, 0, kObjResFlt, 2, kObjADI, 3, 0, 0, 9}));
    const RecordingCanvas t = Draw(test);
    EXPECT_EQ(t.FindText("bit[&ADI]"), nullptr);
    EXPECT_NE(t.FindText("R_BIT-10"), nullptr);
    EXPECT_EQ(Find(t, "BIT_TEST_16_bit").style.color, kPaintRed);
    EXPECT_NE(t.FindText("RES_BIT:[ 10 ] = 0"), nullptr);
}

// --- the rungs ---

TEST_F(BlockPicture, AndWithoutOperandsThreeAndFourReachesTheCoilOverGreenWires) {
    // An empty operand is drawn as a green wire, so the rung stays connected up to the coil. The
    // coil itself shows the result bit, which is 0 here.
    Pass shown = Shown(Block({kTypeAnd, kObjBI, 0, kObjBI, 1, 0, 0, 0, 0, 4}));
    shown.view.opValid = {1, 1, 0, 0};
    shown.view.opState = {1, 0, 0, 0};
    const RecordingCanvas c = Draw(shown);
    // Cells follow each other 48 units apart from 150. The first contact is closed by state 1 and
    // the second, valid but 0, is open.
    EXPECT_EQ(Cells(c), (std::vector<Cell>{{IDB_CELL_RAIL, 150, 40},
                                           {IDB_CELL_CLOSED, 198, 40},
                                           {IDB_CELL_OPEN, 246, 40},
                                           {IDB_CELL_WIRE_ON, 294, 40},
                                           {IDB_CELL_WIRE_ON, 342, 40},
                                           {IDB_CELL_COIL_OFF, 390, 40}}));
    Golden("and_invalid_op3_op4", c);
    Shot("and", c);

    // The third operand now names AI-3 but has no valid value: it must not pass for a wire like an
    // unused one, so it gets the unknown picture.
    Pass used = Shown(Block({kTypeAnd, kObjBI, 0, kObjBI, 1, kObjAI, 2, 0, 0, 4}));
    used.view.opValid = {1, 1, 0, 0};
    EXPECT_EQ(PictureAt(Draw(used), 294, 40), IDB_CELL_UNKNOWN_ON) << "a used operand without a value";
}

TEST_F(BlockPicture, NandAllSetShowsFourGreenContactsAndTheRedInvertedCoil) {
    // All four contacts conduct, so the NAND result is 0, the default of the view, and the
    // inverted coil is drawn as off.
    Pass shown = Shown(Block({kTypeNand, kObjBI, 0, kObjBI, 1, kObjBI, 2, kObjBI, 3, 4}));
    shown.view.opValid = {1, 1, 1, 1};
    shown.view.opState = {1, 1, 1, 1};
    const RecordingCanvas c = Draw(shown);
    EXPECT_EQ(Cells(c), (std::vector<Cell>{{IDB_CELL_RAIL, 150, 40},
                                           {IDB_CELL_CLOSED, 198, 40},
                                           {IDB_CELL_CLOSED, 246, 40},
                                           {IDB_CELL_CLOSED, 294, 40},
                                           {IDB_CELL_CLOSED, 342, 40},
                                           {IDB_CELL_INV_COIL_OFF, 390, 40}}));
    Golden("nand_all_set", c);
}

// Each operand has a row of its own, 70 units apart: 40, 110, 180 and 250. The unused ones still
// draw an empty cell.
TEST_F(BlockPicture, OrWithTwoOperandsStacksItsBranches) {
    Pass shown = Shown(Block({kTypeOr, kObjBI, 0, kObjBO, 1, 0, 0, 0, 0, 4}));
    shown.view.opValid = {1, 1, 0, 0};
    shown.view.opState = {0, 1, 0, 0};
    // The wire and the coil behind the branches follow this bit, which the test sets to agree with
    // the second operand being on.
    shown.view.resultBit = 1;
    const RecordingCanvas c = Draw(shown);
    EXPECT_EQ(Cells(c), (std::vector<Cell>{{IDB_CELL_RAIL, 150, 40},
                                           {IDB_CELL_OPEN, 198, 40},
                                           {IDB_CELL_BRANCH_ON, 198, 110},
                                           {IDB_CELL_EMPTY, 198, 180},
                                           {IDB_CELL_EMPTY, 198, 250},
                                           {IDB_CELL_WIRE_ON, 246, 40},
                                           {IDB_CELL_COIL_ON, 294, 40}}));
    // The row distance is a global that outlives the pass; the start/stop case further down checks
    // a drawing that must not depend on it.
    EXPECT_EQ(g_cellStepY, 70);
    Golden("or_two_branches", c);
    Shot("or", c);
}

// Operand two is named but has no value, so both rows show it as unknown, the coil stands at 342
// and no arrow joins the second row to the first.
TEST_F(BlockPicture, XorWithoutOperandTwoMovesTheCoilLeftAndDropsTheArrow) {
    Pass shown = Shown(Block({kTypeXor, kObjBI, 0, kObjBI, 1, 0, 0, 0, 0, 2}));
    shown.view.opValid = {1, 0, 0, 0};
    shown.view.opState = {1, 0, 0, 0};
    const RecordingCanvas c = Draw(shown);
    EXPECT_EQ(Cells(c), (std::vector<Cell>{{IDB_CELL_RAIL, 150, 40},
                                           {IDB_CELL_CLOSED, 198, 40},
                                           {IDB_CELL_UNKNOWN_OFF, 246, 40},
                                           {IDB_CELL_WIRE_OFF, 294, 40},
                                           {IDB_CELL_COIL_OFF, 342, 40},
                                           {IDB_CELL_RAIL, 150, 110},
                                           {IDB_CELL_NC_OPEN, 198, 110},
                                           {IDB_CELL_UNKNOWN_OFF, 246, 110}}));
    // The second row's contacts are labelled with the first row's operands.
    EXPECT_EQ(c.Texts("BI-1").size(), 2u);
    EXPECT_EQ(c.Texts("BI-2").size(), 2u);
    Golden("xor_op2_invalid", c);

    Pass valid = Shown(Block({kTypeXor, kObjBI, 0, kObjBI, 1, 0, 0, 0, 0, 2}));
    valid.view.opValid = {1, 1, 0, 0};
    // With operand one off and two on, the second row is the one that conducts, so its arrow up to
    // the first row is lit.
    valid.view.opState = {0, 1, 0, 0};
    const std::vector<Cell> cells = Cells(Draw(valid));
    EXPECT_EQ(cells.size(), 10u);
    // Two more cells than without a valid second operand; the last one drawn is the arrow.
    EXPECT_EQ(cells.back(), (Cell{IDB_CELL_UP_ON, 294, 110}));
}

TEST_F(BlockPicture, InvertShowsItsContactEvenWithoutAValidOperand) {
    // opValid stays all zero here. Other rungs would draw an unknown contact, but this one still
    // follows opState and shows it closed.
    Pass shown = Shown(Block({kTypeInvert, kObjBI, 0, 0, 0, 0, 0, 0, 0, 2}));
    shown.view.opState = {1, 0, 0, 0};
    EXPECT_EQ(Cells(Draw(shown)), (std::vector<Cell>{{IDB_CELL_RAIL, 150, 40},
                                                     {IDB_CELL_CLOSED, 198, 40},
                                                     {IDB_CELL_WIRE_ON, 246, 40},
                                                     {IDB_CELL_INV_COIL_OFF, 294, 40}}));
}

// The line of values picks its sign from the two numbers and not from the type of comparison: a
// "greater" block still writes "=" and "<".
TEST_F(BlockPicture, CompareWritesItsTwoValuesInTheirThreeForms) {
    struct Case {
        float a, b;
        const char* text;
    };
    // Numbers the recordings compare_0 to compare_2 in the order of the cases.
    int i = 0;
    for (const Case& k : {Case{3.5f, 3.5f, "3.500 = 3.500"}, Case{4.0f, 12.25f, "4.000 < 12.250"},
                          Case{12.25f, 4.0f, "12.250 > 4.000"}}) {
        Pass shown = Shown(Block({kTypeCompareGreater, kObjAI, 0, kObjADF, 4, 0, 0, 0, 0, 7}));
        shown.view.opValue = {k.a, k.b, 0, 0};
        // Set by the test in place of the controller; the equal pair gives 0, as 3.5 is not
        // greater than 3.5.
        shown.view.resultBit = k.a > k.b;
        const RecordingCanvas c = Draw(shown);
        const TextOp* values = c.FindText(k.text);
        ASSERT_NE(values, nullptr) << k.text;
        EXPECT_EQ(values->at, (CanvasPoint{150, 130}));
        EXPECT_EQ(values->style.color, kPaintPurple);
        EXPECT_EQ(Find(c, "AI-1").at, (CanvasPoint{150, 110}));
        EXPECT_EQ(Find(c, "ADF-5").at, (CanvasPoint{320, 110}));
        EXPECT_EQ(PictureAt(c, 198, 40), k.a > k.b ? IDB_CELL_COMP_ON : IDB_CELL_COMP_OFF);
        Golden("compare_" + std::to_string(i++), c);
    }
}

TEST_F(BlockPicture, JumpInvertedLogicNeedsFirmwareTwoSevenFour) {
    // Block 10, conditional on RES_BIT-3 with inverted logic; the condition is 0.
    in.context.blockNumber = 10;
    // Exactly the limit, which checks that 2.74 itself is accepted when compared in single
    // precision.
    in.context.firmwareVersion = 2.74f;
    // The first number makes the jump conditional and the 1 behind the two zeros inverts the
    // condition. The stored 4 means 5 instructions: blocks 11 to 15 are skipped and the target is
    // 10 + 5 + 1 = 16.
    Pass now = Shown(Block({kTypeJump, 1, 4, kObjResBit, 2, 0, 0, 1, 0, 0}));
    const RecordingCanvas c = Draw(now);
    EXPECT_EQ(Find(c, "***INVERTED LOGIC***").style.background, kPaintBlue);
    const TextOp* jump = c.FindText("Jump 5 instr., jump to:[16]");
    ASSERT_NE(jump, nullptr);
    EXPECT_EQ(jump->at, (CanvasPoint{165, 127}));
    EXPECT_EQ(jump->style.color, kPaintRed);
    // The operand is 0 and the coil is off, although the inverted condition makes the jump happen.
    EXPECT_EQ(Cells(c), (std::vector<Cell>{{IDB_CELL_COIL_OFF, 150, 40}})) << "the coil shows the operand";
    EXPECT_NE(c.FindText("R_BIT-3"), nullptr);
    Golden("jump_274", c);

    // One hundredth below the limit the same block is drawn with a warning and without the
    // inversion: the condition is 0, so there is no jump.
    in.context.firmwareVersion = 2.73f;
    Pass old = Shown(Block({kTypeJump, 1, 4, kObjResBit, 2, 0, 0, 1, 0, 0}));
    const RecordingCanvas o = Draw(old);
    const TextOp* needs = o.FindText("***INVERTED LOGIC needs version >= v2.74***");
    ASSERT_NE(needs, nullptr);
    EXPECT_EQ(needs->style.background, kPaintRed);
    EXPECT_EQ(Find(o, "No jump").style.color, kPaintGray);
    Golden("jump_273", o);

    // A first number of 0 makes the jump unconditional. There is no coil to draw, and the text
    // moves up from 127 to 77.
    Pass always = Shown(Block({kTypeJump, 0, 4}));
    const RecordingCanvas u = Draw(always);
    EXPECT_EQ(Find(u, "Jump 5 instr., jump to:[16]").at, (CanvasPoint{165, 77}));
    EXPECT_TRUE(Cells(u).empty()) << "no coil without a condition";
}

TEST_F(BlockPicture, SubCallNamesTheTargetAndItsPlc) {
    in.context.firmwareVersion = 3.13f;
    // The target is kept in two bytes, 1 * 256 + 44 = 300, and shown as block 301; the 2 after
    // them names the PLC.
    Pass shown = Shown(Block({kTypeSubCall, kObjResBit, 0, kObjResBit, 0, 1, 44, 0, 2, 0}));
    // Stands for the condition's value and turns the coil on.
    shown.view.operandValue = 1.0f;
    const RecordingCanvas c = Draw(shown);
    EXPECT_NE(c.FindText("Call subroutine in block number:[301]-->[PLC2]"), nullptr);
    EXPECT_EQ(PictureAt(c, 150, 40), IDB_CELL_COIL_ON);
    Golden("sub_call_plc2", c);

    in.context.language = 2;
    // Without a condition operand the French text uses a shorter wording, but target and PLC are
    // worked out in the same way.
    Pass always = Shown(Block({kTypeSubCall, 0, 0, 0, 0, 1, 44, 0, 2, 0}));
    EXPECT_NE(Draw(always).FindText("Appel sous-programme dans le bloc:[301]-->[PLC2]"), nullptr);
}

TEST_F(BlockPicture, OutAssignOfADualValueAndOfALocallyOverriddenOutput) {
    // Both operand pairs are filled, which together with this result field gives the dual form;
    // the first pair, AI-1 to ADF-8, is the one whose places are checked.
    Pass dual = Shown(Block({kTypeOutAssign, kObjAI, 0, kObjADF, 7, kObjAI, 1, kObjADF, 8, 127}));
    dual.view.resultValue = 21.5f;
    dual.view.opValid = {1, 1, 0, 0};
    const RecordingCanvas d = Draw(dual);
    EXPECT_EQ(Find(d, "** Operation to assign dual outputs **").at, (CanvasPoint{80, 250}));
    EXPECT_EQ(Find(d, "Value out").at, (CanvasPoint{200, 180}));
    EXPECT_EQ(Find(d, "Input").at, (CanvasPoint{200, 130}));
    EXPECT_EQ(Find(d, "AI-1").at, (CanvasPoint{200, 155}));
    EXPECT_EQ(Find(d, "ADF-8").at, (CanvasPoint{200, 225}));
    // A transfer to an analogue object shows the bar graph and its scale; the one to a binary
    // output below shows a rung.
    EXPECT_EQ(d.Count<RectangleOp>(), 13u) << "the bar graph";
    Golden("out_assign_dual", d);

    in.context.language = 4;
    Pass italian = Shown(Block({kTypeOutAssign, kObjAI, 0, kObjADF, 7}));
    EXPECT_EQ(Draw(italian).FindText("Ingresso")->at, (CanvasPoint{200, 130}));
    // Back to English, because the texts of the next part are compared in that language.
    in.context.language = 1;

    Pass local = Shown(Block({kTypeOutAssign, kObjBI, 0, kObjBO, 2}));
    local.view.resultValue = 1.0f;
    // A local override on the output: the input no longer drives it, so its contact is dashed and
    // a padlock is drawn.
    local.view.destOverride = 0x80;
    const RecordingCanvas l = Draw(local);
    const std::vector<BitmapOp> padlock = PicturesAt(l, 350, 30);
    ASSERT_EQ(padlock.size(), 1u);
    EXPECT_EQ(padlock[0].resourceId, IDB_PLC_PADLOCK_LOCAL);
    // The picture is not stretched to the block reserved for it: the right edge is 350 + 48 = 398.
    EXPECT_EQ(padlock[0].destination.right, 350 + 48) << "a 48 x 64 picture in a 75 x 75 block";
    EXPECT_EQ(Cells(l), (std::vector<Cell>{{IDB_CELL_RAIL, 150, 40},
                                           {IDB_CELL_DASHED, 198, 40},
                                           {IDB_CELL_WIRE_ON, 246, 40},
                                           {IDB_CELL_COIL_ON, 294, 40}}));
    // Worked out by the pass from the result value 1.0; the test never sets the bit.
    EXPECT_EQ(local.view.resultBit, 1);
    EXPECT_NE(l.FindText("    1 = Output value"), nullptr);
    Golden("out_assign_bo_local", l);

    // 0x01 holds no override bit, so the pass clears the byte and draws the usual contact, open
    // because its state is 0.
    Pass plain = Shown(Block({kTypeOutAssign, kObjBI, 0, kObjBO, 2}));
    plain.view.destOverride = 0x01;
    EXPECT_EQ(PictureAt(Draw(plain), 198, 40), IDB_CELL_OPEN);
    EXPECT_EQ(plain.view.destOverride, 0) << "a byte without override bits counts as no override";
}

TEST_F(BlockPicture, HysteresisRowsFollowTheRowColourRule) {
    // One row for each case of the colour rule: operand one is valid, two is used without a value,
    // three is empty, and the fourth holds the flags.
    Pass shown = Shown(Block({kTypeHystInRange, kObjADF, 0, kObjADF, 1, 0, 0, kObjKByte, 0, 3}));
    shown.view.opValid = {1, 0, 0, 1};
    shown.view.opValue = {10, 20, 15, 7};
    const RecordingCanvas c = Draw(shown);
    EXPECT_EQ(Find(c, "Check for: LOW < PV < HIGH").at, (CanvasPoint{270, 50}));
    EXPECT_EQ(Find(c, "Check if InRange").at, (CanvasPoint{270, 60}));
    const TextOp* low = c.FindText("ADF-1");
    EXPECT_EQ(low->style.color, kPaintBlue);
    const TextOp* high = c.FindText("20.000");
    EXPECT_EQ(high->style.color, kPaintSilver);
    EXPECT_EQ(high->style.background, kPaintYellow) << "a used operand without a value stands out";
    const TextOp* pv = c.FindText("PV");
    EXPECT_EQ(pv->style.color, kPaintSilver);
    EXPECT_EQ(pv->style.background, kPaintWhite) << "an empty operand";
    // The empty operand's name is grey on white, yet its number is still written on the usual
    // green.
    EXPECT_EQ(Find(c, "15.000").style.background, kPaintValueGreen);
    // The flags row is grey even though its operand is marked valid.
    const TextOp* flags = c.FindText("Flags");
    EXPECT_EQ(flags->style.color, kPaintSilver);
    EXPECT_EQ(flags->style.background, kPaintWhite);
    EXPECT_EQ(Find(c, "K_BYT-1").style.color, kPaintSilver);
    // One flag at a time: 1 inverts the coil, 2 includes the limits in the range, 4 names the
    // hysteresis mode. Each check also runs for the other two flags, so a flag that shows up in
    // the wrong place fails.
    for (int flags : {1, 2, 4}) {
        Pass options = Shown(Block({kTypeHystInRange, kObjADF, 0, kObjADF, 1, 0, 0, kObjKByte, flags, 3}));
        const RecordingCanvas o = Draw(options);
        EXPECT_EQ(PictureAt(o, 198, 40), flags == 1 ? IDB_CELL_INV_COIL_OFF : IDB_CELL_COIL_OFF) << flags;
        EXPECT_EQ(o.FindText("Check for: LOW <= PV <= HIGH") != nullptr, flags == 2) << flags;
        EXPECT_EQ(o.FindText("Hysteresis mode") != nullptr, flags == 4) << flags;
    }
    Golden("hysteresis_empty_op3", c);
}

TEST_F(BlockPicture, StartStopDrawsItsSealInBranchAtAFixedDistance) {
    for (int step : {20, 58, 70}) {
        // Sets the row distance an earlier pass might have left: 70 comes from an OR and 20 from
        // the alternation panel. The seal-in branch has to stay at 127 with each of them.
        g_cellStepY = step;
        Pass shown = Shown(Block({kTypeStartStop, kObjBI, 0, kObjBI, 1, kObjBI, 2, 0, 0, 5}));
        shown.view.opValid = {1, 1, 1, 0};
        shown.view.resultBit = 1;
        const RecordingCanvas c = Draw(shown);
        EXPECT_EQ(Cells(c).back(), (Cell{IDB_CELL_BRANCH_ON, 246, 127})) << step;
        EXPECT_EQ(c.Texts("R_BIT-6").back().at, (CanvasPoint{251, 117})) << "the seal-in is the result's";
        // The recording is taken for one distance; the checks above cover the others.
        if (step == 58) Golden("start_stop", c);
    }
}

TEST_F(BlockPicture, AndOrDrawsTwoRowsWithTheArrowUpOfOperandFour) {
    Pass shown = Shown(Block({kTypeAndNorInv, kObjBI, 0, kObjBI, 1, kObjBI, 2, kObjBI, 3, 5}));
    shown.view.opValid = {1, 1, 1, 1};
    // Operand three is off and four is on, which tells the two apart: the arrow at the end of the
    // second row is lit, so it follows operand four alone.
    shown.view.opState = {1, 1, 0, 1};
    const RecordingCanvas c = Draw(shown);
    EXPECT_EQ(Cells(c), (std::vector<Cell>{{IDB_CELL_RAIL, 150, 40},
                                           {IDB_CELL_CLOSED, 198, 40},
                                           {IDB_CELL_CLOSED, 246, 40},
                                           {IDB_CELL_WIRE_OFF, 294, 40},
                                           {IDB_CELL_INV_COIL_OFF, 342, 40},
                                           {IDB_CELL_RAIL, 150, 110},
                                           {IDB_CELL_OPEN, 198, 110},
                                           {IDB_CELL_CLOSED, 246, 110},
                                           {IDB_CELL_UP_ON, 294, 110}}));
}

TEST_F(BlockPicture, LightingGroupNamesItsRelaysAndItsControllingOutput) {
    // Eight relay numbers, then the result. Relay numbers are shown as stored, while the result 44
    // appears as BO-45.
    Pass shown = Shown(Block({kTypeLightGroup, 3, 0, 7, 0, 0, 0, 0, 12, 44}));
    shown.view.resultBit = 1;
    const RecordingCanvas c = Draw(shown);
    // Slots are 20 units apart in two columns of four: slot three stands at 100 + 2 * 20 = 140,
    // and slot eight is the last of the column at 260.
    EXPECT_EQ(Find(c, "Relay-3").at, (CanvasPoint{160, 100}));
    EXPECT_EQ(Find(c, "Relay-7").at, (CanvasPoint{160, 140}));
    EXPECT_EQ(Find(c, "Relay-12").at, (CanvasPoint{260, 160}));
    EXPECT_EQ(Find(c, "Relay-3").style.color, kPaintGreen);
    EXPECT_NE(c.FindText("BO-45"), nullptr) << "the result shown as the controlling BO";
}

// --- the panels ---

TEST_F(BlockPicture, TheBarGraphScalesByDecades) {
    struct Case {
        float value;
        int right;
        const char* half;
        const char* full;
        int offset;
    };
    // The right edge is 150 + 1 + 300 * value / full, cut to a whole number: 0.5 of 1 gives 301,
    // and 25 of 100 gives 226. 1.01 still keeps the scale of 1 and runs slightly past it to 453,
    // while 1.02 changes to 10 and drops to 181. The largest value is bounded to full scale, 451.
    for (const Case& k :
         {Case{0.5f, 301, "0.5", "1.0", 0}, Case{1.01f, 453, "0.5", "1.0", 0}, Case{1.02f, 181, "5", "10", 0},
          Case{-25.0f, 226, "-50", "-100", -10}, Case{2000000.0f, 211, "5000000", "10000000", 0},
          Case{50000000.0f, 451, "5000000", "10000000", 0}}) {
        Pass shown = Shown(Block({kTypeAdd, kObjADF, 0, kObjADF, 1, 0, 0, 0, 0, 3}));
        shown.view.resultValue = k.value;
        const RecordingCanvas c = Draw(shown);
        // The bar is the first rectangle of the pass; the marks of its scale follow.
        const RectangleOp bar = c.All<RectangleOp>().front();
        EXPECT_EQ(bar.rect, (CanvasRect{150, 20, k.right, 70})) << k.value;
        EXPECT_EQ(bar.brush.color, k.value < 0 ? kPaintRed : RGB(192, 192, 192)) << k.value;
        // Negative scales carry a minus sign, so their numbers begin 10 units further left.
        EXPECT_EQ(Find(c, k.half).at, (CanvasPoint{288 + k.offset, 90})) << k.value;
        EXPECT_EQ(Find(c, k.full).at, (CanvasPoint{429 + k.offset, 90})) << k.value;
        // The value is bounded while the bar is drawn, so it has to be restored afterwards, or the
        // caller would go on with the bounded number.
        EXPECT_EQ(shown.view.resultValue, k.value) << "put back at the end of the pass";
        EXPECT_NE(c.FindText(Format("%5.3f", static_cast<double>(k.value))), nullptr)
            << "the remembered value";
    }
    // ">1M" while bit 1 of the blink counter is set.
    for (std::uint8_t counter : {0, 2}) {
        // Off line a pass leaves this counter alone, so the value set here is the one the text is
        // drawn with.
        g_blinkCounter = counter;
        Pass shown = Shown(Block({kTypeAdd}));
        shown.view.resultValue = 2000000.0f;
        EXPECT_EQ(Draw(shown).FindText(">1M") != nullptr, counter == 2);
    }
    // A value that is not a number draws an empty bar, nothing undefined.
    Pass nan = Shown(Block({kTypeAdd}));
    // Converting a NaN to a whole number is undefined in C++, so it has to be caught before the
    // scaling. The bar is then as wide as for 0: 150 + 0 + 1 = 151.
    nan.view.resultValue = std::numeric_limits<float>::quiet_NaN();
    EXPECT_EQ(Draw(nan).All<RectangleOp>().front().rect, (CanvasRect{150, 20, 151, 70}));
}

TEST_F(BlockPicture, DivisionByZeroAlternatesItsPicturesEverySecondPass) {
    std::vector<int> shown;
    for (int i = 0; i < 6; ++i) {
        Pass divide = Shown(Block({kTypeDivide, kObjADF, 0, kObjADF, 1, 0, 0, 0, 0, 3}));
        // The second value is the divisor. The alternation is kept in a global, so the six
        // separate passes share it.
        divide.view.opValue = {5, 0, 0, 0};
        shown.push_back(PictureAt(Draw(divide), 10, 160));
    }
    EXPECT_EQ(shown, (std::vector<int>{IDB_PLC_DIV_ZERO, IDB_PLC_DIV_ZERO, IDB_PLC_INFINITY, IDB_PLC_INFINITY,
                                       IDB_PLC_DIV_ZERO, IDB_PLC_DIV_ZERO}));
    // A small divisor is not zero: no picture is drawn and the alternation does not move on, so
    // the next real division by zero continues where the last one stopped.
    const float blink = g_divZeroBlink;
    Pass small = Shown(Block({kTypeDivide, kObjADF, 0, kObjADF, 1, 0, 0, 0, 0, 3}));
    small.view.opValue = {5, 0.0001f, 0, 0};
    EXPECT_EQ(PictureAt(Draw(small), 10, 160), 0);
    EXPECT_EQ(g_divZeroBlink, blink);
}

TEST_F(BlockPicture, ValueRowsBoundTheirOperands) {
    Pass shown = Shown(Block({kTypeMaximum, kObjADF, 0, kObjADF, 1, kObjADF, 2, 0, 0, 3}));
    shown.view.opValid = {1, 1, 1, 0};
    // Two values lie outside the limit of ten million on either side, the third inside it.
    shown.view.opValue = {3e7f, -3e7f, 2, 0};
    const RecordingCanvas c = Draw(shown);
    EXPECT_NE(c.FindText("10000000.000"), nullptr);
    EXPECT_NE(c.FindText("-10000000.000"), nullptr);
    // The bounding is written back into the view and not just into the text.
    EXPECT_EQ(shown.view.opValue[0], 1e7f);
    EXPECT_EQ(Find(c, "Max").at, (CanvasPoint{150, 130}));
    EXPECT_EQ(Find(c, "RES_FLT-4").at, (CanvasPoint{333, 205}));
    // The separator is drawn after the bar graph, so it is the last rectangle of the pass.
    EXPECT_EQ(c.All<RectangleOp>().back().rect, (CanvasRect{150, 200, 350, 203})) << "the separator";
}

TEST_F(BlockPicture, TimerModeZeroWithItsControlBitClear) {
    // The result field 4 names timer 5. The view is left at its defaults, so the control bit reads
    // 0 and the off picture is used.
    Pass shown = Shown(Block({kTypeTimer, 0, 0, 0, 0, 0, 0, 0, 0, 4}));
    // Adding the label after Shown still works, because labels are looked up when the scene is
    // built.
    labels[{kObjTimer, 5}] = "DELAY";
    const RecordingCanvas c = Draw(shown);
    EXPECT_EQ(Find(c, "Timer-5: RES_BIT-25:[=0] cnt. dn.").at, (CanvasPoint{180, 180}));
    EXPECT_EQ(PictureAt(c, 300, 140), IDB_PLC_CONTROL_OFF);
    EXPECT_EQ(Find(c, "TM_ST-5").at, (CanvasPoint{280, 205}));
    EXPECT_EQ(Find(c, "DELAY").at, (CanvasPoint{300, 230}));
    Golden("timer_mode0", c);
}

TEST_F(BlockPicture, MultipleTransferKeepsTheEnglishKindNames) {
    in.context.language = 3;
    // The stored 9 at the end stands for ten objects: AI 4 becomes 5 to 14 and BO 9 becomes 10 to
    // 19.
    Pass shown = Shown(Block({kTypeMultiTransfer, kObjAI, 4, kObjBO, 9, 0, 0, 0, 0, 9}));
    const RecordingCanvas c = Draw(shown);
    EXPECT_EQ(Find(c, "Source (AI-[5..14]) -->").at, (CanvasPoint{150, 230}));
    EXPECT_NE(c.FindText("--> Destination (BO-[10..19])"), nullptr);
    EXPECT_NE(c.FindText("Objects being transfered: 10"), nullptr);
    EXPECT_EQ(c.Count<RectangleOp>(), 0u) << "no bar graph";
    Golden("multi_transfer_german", c);
}

TEST_F(BlockPicture, ProportionalStagerListsItsStages) {
    Pass shown = Shown(Block({kTypePropStager}));
    shown.view.stagerMainStages = 3;
    shown.view.stagerSubStages = 2;
    shown.view.stagerEnable = {1, 0, 1};
    // Two bits for each of three stages: "10", "11", "00". Stage two is disabled, so its bits give
    // way to "Disab.". The zeros fill the text up to forty bits.
    shown.view.stageOutputBits = "101100" + std::string(34, '0');
    shown.view.stagerLeader = 2;
    // The count is cut and not rounded: 17.9 is shown as 17.
    shown.view.stagerTimerCount = 17.9f;
    const RecordingCanvas c = Draw(shown);
    EXPECT_EQ(Find(c, "10").at, (CanvasPoint{550, 130}));
    EXPECT_EQ(Find(c, "Disab.").at, (CanvasPoint{550, 155}));
    EXPECT_EQ(Find(c, "00").at, (CanvasPoint{550, 180}));
    EXPECT_NE(c.FindText("Timer=17"), nullptr);
    EXPECT_NE(c.FindText("Leader=2"), nullptr);
    Golden("prop_stager", c);

    // Stages past the eight the editor holds, or outputs past the bits read, are not read.
    Pass many = Shown(Block({kTypePropStager}));
    // Nine outputs a stage use up the forty bits early: four stages take 36, and the fifth gets
    // the remaining four.
    many.view.stagerMainStages = 40;
    many.view.stagerSubStages = 9;
    many.view.stagerEnable.fill(1);
    many.view.stageOutputBits = std::string(40, '1');
    const RecordingCanvas m = Draw(many);
    // Texts finds parts, so the four full stages and the short fifth one count alike; the stages
    // after them have no bits to show.
    EXPECT_EQ(m.Texts("111").size(), 5u);
    // Rows are 25 units apart, so the fifth stands at 130 + 4 * 25 = 230.
    EXPECT_EQ(Find(m, "1111").at, (CanvasPoint{550, 230})) << "the fifth stage keeps what is left";
}

TEST_F(BlockPicture, SectionLabelEndsAtACharacterOfCodeZero) {
    Pass shown =
        Shown(Block({kTypeSectionLabel, 'P', 'U' - 1, 'M', 255, 'X', 'Y' - 1, 'Z', 'Z' - 1, 'Z' - 1}));
    const RecordingCanvas c = Draw(shown);
    // Letters at the second, fourth and later even places are stored one lower, like object
    // numbers. 'U' - 1 therefore reads as U, and 255 + 1 wraps to 0 in a byte and ends the name
    // before the X.
    const TextOp* name = c.FindText("PUM");
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->at, (CanvasPoint{15, 150}));
    EXPECT_EQ(name->style.background, kPaintBlack);
    Golden("section_label_255", c);
}

TEST_F(BlockPicture, CommentsFillLinesOfForty) {
    // 105 characters make two lines of 40 and one of 25; at 25 units a line the third stands at
    // 100.
    const std::string text105(105, 'c');
    Pass long_ = Shown(Block({kTypeComment}));
    long_.context.commentText = text105;
    const RecordingCanvas c = Draw(long_);
    EXPECT_EQ(Find(c, std::string(40, 'c')).at, (CanvasPoint{105, 50}));
    EXPECT_EQ(c.Texts(std::string(40, 'c')).size(), 2u);
    EXPECT_EQ(Find(c, std::string(25, 'c')).at, (CanvasPoint{105, 100}));
    Golden("comment_105", c);
    Pass short_ = Shown(Block({kTypeComment}));
    // Exactly one full line: no empty second line may follow it.
    short_.context.commentText = std::string(40, 'd');
    const RecordingCanvas s = Draw(short_);
    EXPECT_EQ(s.Texts("d").size(), 1u);
    Golden("comment_40", s);
}

TEST_F(BlockPicture, HourMeterAndSpecialBlockTexts) {
    Pass hours = Shown(Block({kTypeHourMeter, kObjBI, 2, kObjADF, 3}));
    // The first value is the running state, which turns the "Run" text green; the second is the
    // hours, shown with two decimals.
    hours.view.opValue = {1, 1234.5f, 0, 0};
    const RecordingCanvas h = Draw(hours);
    EXPECT_EQ(Find(h, "1234.50").at, (CanvasPoint{150, 150}));
    EXPECT_EQ(Find(h, "[ BI-03 ]").at, (CanvasPoint{150, 90}));
    EXPECT_EQ(Find(h, "Run/Courir/Corre...").style.color, kPaintGreen);

    // A type from the special range: each of the four operands has its name and its value on one
    // line, 20 units above its meaning.
    Pass special = Shown(Block({105, kObjADF, 0, kObjADF, 1, kObjADF, 2, kObjADF, 3}));
    special.view.opValue = {1, 2, 3, 4};
    const RecordingCanvas s = Draw(special);
    EXPECT_EQ(Find(s, "Operand 3").at, (CanvasPoint{150, 170}));
    EXPECT_EQ(Find(s, "ADF-4").at, (CanvasPoint{250, 230}));
    EXPECT_EQ(Find(s, "4.000").at, (CanvasPoint{350, 230}));
    EXPECT_EQ(Find(s, "Process variable").at, (CanvasPoint{350, 250}));
    // None of the operands has a label in this test, so the four blanks from Scene appear once for
    // each.
    EXPECT_EQ(s.Texts("[    ]").size(), 4u);
    EXPECT_EQ(PictureAt(s, 3, 20), IDB_PLC_SPECIAL);
}

TEST_F(BlockPicture, AlternationPanelTakesItsFlagsFromTheStatusBanks) {
    // Inputs from BI-3, outputs from BO-5, three stages, options: feedback inputs and enables.
    Pass shown = Shown(Block({kTypeAlterParall, kObjBI, 2, kObjBO, 4, kObjADI, 0, 0, 0, 12 | 1}));
    // The number of stages also places the enable flags, which follow directly behind the inputs.
    shown.view.alterStages = 3;
    shown.context.alterLeader = 2;
    shown.view.alterStageTimer = 4;
    shown.view.alterStageTimerCount = 37;
    // BI-3 is stored as 2 and the inputs begin at 256. Three inputs later come the enables, so
    // stage 1 has its enable at 256 + 2 + 3.
    bits[256 + 2] = 1;     // input of stage 1
    bits[256 + 2 + 3] = 1; // enable of stage 1
    bits[4] = 1;           // output of stage 1
    // The output flag is on but its enable at 256 + 2 + 4 is not, so the panel must show the stage
    // as not enabled and not as running.
    bits[5] = 1;           // output of stage 2, not enabled
    const RecordingCanvas c = Draw(shown);
    // Stages are 40 units apart from 130; the row at 180 holds the inputs and the one at 220 the
    // outputs. A fourth stage would stand at 250.
    EXPECT_EQ(PictureAt(c, 130, 180), IDB_PLC_POWER_ON);
    EXPECT_EQ(PictureAt(c, 170, 180), IDB_PLC_POWER_OFF);
    EXPECT_EQ(PictureAt(c, 130, 220), IDB_PLC_POWER_ON);
    EXPECT_EQ(PictureAt(c, 170, 220), IDB_PLC_NOT_ENABLED);
    EXPECT_EQ(PictureAt(c, 250, 220), 0) << "three stages";
    EXPECT_NE(c.FindText("BI-3..5 (Feedback.)"), nullptr);
    EXPECT_NE(c.FindText("BO-5..7"), nullptr);
    EXPECT_EQ(Find(c, "Stage Tm.: TM-4=[37]").style.color, kPaintBlue);
    EXPECT_EQ(Find(c, "Set.P:   0.00").style.color, kPaintSilver);
    // Left behind in the global row distance; it is the smallest of the three values the
    // start/stop test tries.
    EXPECT_EQ(g_cellStepY, 20);
    Golden("alter_parall_12", c);
    Shot("alter_parall", c);

    // Without input options: no input row, the outputs straight from bank 0.
    Pass plain = Shown(Block({kTypeAlterParall, kObjBI, 2, kObjBO, 4, kObjADI, 0, 0, 0, 0}));
    plain.view.alterStages = 3;
    const RecordingCanvas p = Draw(plain);
    EXPECT_EQ(PictureAt(p, 130, 180), 0);
    EXPECT_EQ(p.FindText("Inputs:"), nullptr);
    EXPECT_EQ(PictureAt(p, 170, 220), IDB_PLC_POWER_ON);

    // Flags past the end of their bank are drawn as off.
    bits.fill(1);
    // Number 254 leaves two flags in each bank, 254 and 255. The third input would lie behind the
    // array, at 512, and the third output would take the first input's flag at 256, which is on.
    Pass edge = Shown(Block({kTypeAlterParall, kObjBI, 254, kObjBO, 254, kObjADI, 0, 0, 0, 4}));
    edge.view.alterStages = 8;
    const RecordingCanvas e = Draw(edge);
    EXPECT_EQ(PictureAt(e, 130, 180), IDB_PLC_POWER_ON);
    // Stage 3 is the first one past the end, in the input row here and in the output row below.
    EXPECT_EQ(PictureAt(e, 210, 180), IDB_PLC_POWER_OFF);
    EXPECT_EQ(PictureAt(e, 170, 220), IDB_PLC_POWER_ON);
    EXPECT_EQ(PictureAt(e, 210, 220), IDB_PLC_POWER_OFF);
}

} // namespace
