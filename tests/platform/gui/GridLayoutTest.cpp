// The layout of a dialog's controls from its template grid, as the screen's font
// needs it: room is made where a text needs it, and only there. Pure geometry:
// no display needed.

#include <gtest/gtest.h>

#include "platform/gui/GridLayout.h"

namespace {

using K = ControlKind;

GridMetrics Units() {
    GridMetrics m;
    m.unitX = 10;
    m.unitY = 20;
    m.comboHeight = 30;
    return m;
}

TEST(GridLayout, UnitsScaleToTheMetricsAndCombosKeepTheirHeight) {
    GridMetrics m;
    m.unitX = 9;
    m.unitY = 17;
    m.comboHeight = 30;
    const ControlTemplate edit{1, ControlKind::Edit, "", 0, 3, 2, 10, 2};
    EXPECT_EQ(ControlRect(edit, m), wxRect(18, 51, 90, 34));
    const ControlTemplate combo{2, ControlKind::ComboBox, "", CBS_DROPDOWNLIST, 5, 1, 10, 8};
    EXPECT_EQ(ControlRect(combo, m), wxRect(9, 85, 90, 30));
    const DialogTemplate fitted{7, "t", {edit, combo}};
    EXPECT_EQ(DialogClientSize(fitted, m), wxSize((12 + 1) * 9, (13 + 1) * 17));
    const DialogTemplate sized{8, "t", {edit}, 40, 20};
    EXPECT_EQ(DialogClientSize(sized, m), wxSize(40 * 9, 20 * 17));
    GridLayout layout(fitted, m);
    EXPECT_EQ(layout.Rect(0), ControlRect(edit, m));
    EXPECT_EQ(layout.ClientSize(), DialogClientSize(fitted, m));
}

// A form: labels in one column, fields in the next, a button far right in the
// first row, and a group below holding a check box with a field beside it.
DialogTemplate Form() {
    return {1, "form",
            {
                {10, K::Static, "Name", 0, 1, 1, 8, 2},        // 0
                {11, K::Edit, "", 0, 1, 10, 10, 2},            // 1
                {12, K::Static, "Address", 0, 3, 1, 8, 2},     // 2
                {13, K::Edit, "", 0, 3, 10, 10, 2},            // 3
                {14, K::Button, "Go", 0, 1, 30, 6, 2},         // 4
                {20, K::GroupBox, "Options", 0, 6, 1, 20, 6},  // 5
                {21, K::CheckBox, "Keep", 0, 7, 2, 8, 2},      // 6
                {22, K::Edit, "", 0, 7, 11, 6, 2},             // 7
                {23, K::Button, "Beside", 0, 7, 25, 8, 2},     // 8
                {30, K::Static, "Notes", 0, 13, 1, 20, 4},     // 9: several rows
                {31, K::Button, "Below", 0, 18, 1, 8, 2},      // 10
            }};
}

TEST(GridLayout, RoomIsMadeWhereATextNeedsItAndOnlyThere) {
    struct Case {
        const char* what;
        GridLayout::Need need;
        std::vector<std::pair<std::size_t, wxRect>> expected; // controls that changed
    } cases[] = {
        {"a label that fits changes nothing", {0, {70, 0}}, {}},
        // 30 pixels more for "Name": its field moves, keeping its gap; the
        // other label of its column grows alike and its field follows; the
        // button far right still has room.
        {"a wider label moves the fields of its column",
         {0, {110, 0}},
         {{0, {10, 20, 110, 40}}, {1, {130, 20, 100, 40}}, {2, {10, 60, 110, 40}}, {3, {130, 60, 100, 40}}}},
        // The check box grows into its group's margin, the field beside it moves,
        // the group widens, and what stands right of the group moves over.
        {"a group widens around what grew in it",
         {6, {150, 0}},
         {{6, {20, 140, 150, 40}},
          {7, {180, 140, 60, 40}},
          {5, {10, 120, 240, 120}},
          {8, {260, 140, 80, 40}}}},
        // A text of several rows that needs more of them moves down what stands below.
        {"a taller text moves down what is below",
         {9, {0, 120}},
         {{9, {10, 260, 200, 120}}, {10, {10, 400, 80, 40}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const DialogTemplate t = Form();
        GridLayout layout(t, Units());
        EXPECT_EQ(layout.Fit({c.need}), !c.expected.empty());
        for (std::size_t i = 0; i < t.controls.size(); ++i) {
            wxRect expected = ControlRect(t.controls[i], Units());
            for (const auto& [control, rect] : c.expected)
                if (control == i) expected = rect;
            EXPECT_EQ(layout.Rect(i), expected) << "control " << t.controls[i].id;
        }
    }
}

TEST(GridLayout, ControlsOnlyGrowAndTheClientAreaHoldsThem) {
    const DialogTemplate t = Form();
    GridLayout layout(t, Units());
    const wxSize before = layout.ClientSize();
    ASSERT_TRUE(layout.Fit({{4, {150, 0}}})); // "Go" needs 90 pixels more
    EXPECT_EQ(layout.Rect(4).GetRight() + 1, 450);
    EXPECT_EQ(layout.ClientSize(), wxSize(460, before.y));
    EXPECT_FALSE(layout.Fit({{4, {60, 0}}})); // a shorter text later: the room stays
    EXPECT_EQ(layout.Rect(4).width, 150);
}

// A control pushed over by one before it stands, once moved, where the one it
// pushes in turn used to start: it is still not after that one, which must not
// push it back (they pushed each other until the stack ran out).
TEST(GridLayout, WhatStoodBeforeAControlIsNeverPushedByIt) {
    const DialogTemplate t{1, "chain",
                           {
                               {1, K::Static, "Tall", 0, 2, 16, 4, 3}, // 0: x 160..200, rows 2-4
                               {2, K::Edit, "", 0, 3, 12, 3, 1},       // 1: x 120..150, row 3
                               {3, K::Edit, "", 0, 2, 8, 2, 2},        // 2: x 80..100, rows 2-3
                           }};
    GridLayout layout(t, Units());
    ASSERT_TRUE(layout.Fit({{2, {119, 0}}}));
    EXPECT_EQ(layout.Rect(2), wxRect(80, 40, 119, 40));
    EXPECT_EQ(layout.Rect(1), wxRect(209, 60, 30, 20)) << "moved over, its gap kept";
    EXPECT_EQ(layout.Rect(0), wxRect(249, 40, 40, 60)) << "moved once, after what pushed it";
    EXPECT_EQ(layout.ClientSize(), wxSize(299, 120));
}

// Rows of buttons of several widths side by side, with no gap between the rows,
// below a text over the first column that needs more rows: every row moves down
// whole, by as much as the text grew, and no row more than the one above it
// (each button of a row pushed the next row a unit further when gaps were
// measured where the controls stood meanwhile; buttons of other widths than
// the pushed one stayed behind).
TEST(GridLayout, RowsOfButtonsBelowATallerTextMoveDownAlike) {
    DialogTemplate t{1, "buttons", {{1, K::Static, "Status", 0, 0, 0, 9, 4}}};
    const int widths[] = {9, 6, 12};
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 3; ++col)
            t.controls.push_back({10 + 3 * row + col, K::Button, "B", 0, 5 + 2 * row, 10 * col, widths[col], 2});
    GridLayout layout(t, Units());
    ASSERT_TRUE(layout.Fit({{0, {0, 110}}})); // 30 pixels more than its 4 rows
    for (std::size_t i = 1; i < t.controls.size(); ++i) {
        wxRect lower = ControlRect(t.controls[i], Units());
        lower.Offset(0, 30);
        EXPECT_EQ(layout.Rect(i), lower) << t.controls[i].id;
    }
}

// A group box's label is higher than a grid row: what the box holds moves
// below it, and so does everything at or below that row across the dialog;
// what spans the row grows. Once made, the band stays as it is.
TEST(GridLayout, AGroupLabelGetsABandAboveWhatTheBoxHolds) {
    GridMetrics m = Units();
    m.groupLabelHeight = 26; // a row is 20
    GridLayout layout(Form(), m);
    const GridLayout plain(Form(), Units());
    EXPECT_EQ(layout.Rect(5).GetPosition(), plain.Rect(5).GetPosition()) << "the box itself stays";
    EXPECT_EQ(layout.Rect(5).height, plain.Rect(5).height + 6);
    for (std::size_t moved : {6u, 7u, 8u, 9u, 10u}) {
        wxRect lower = plain.Rect(moved);
        lower.Offset(0, 6);
        EXPECT_EQ(layout.Rect(moved), lower) << moved;
    }
    for (std::size_t kept : {0u, 1u, 2u, 3u, 4u})
        EXPECT_EQ(layout.Rect(kept), plain.Rect(kept)) << kept;
    EXPECT_EQ(layout.Rect(6).y - layout.Rect(5).y, 26);
    EXPECT_EQ(layout.ClientSize().y, plain.ClientSize().y + 6);
    EXPECT_FALSE(layout.Fit({})) << "nothing more to do";
}

} // namespace
