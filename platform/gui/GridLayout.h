#pragma once
// Where the controls of a dialog stand on the screen. A template places them on
// a grid of units; the desktop's font may need more room than the cells give.
// GridLayout starts from the grid and makes that room: a control whose text
// needs it grows, what stands to its right in the same rows moves over (a group
// box around it widens), and a text of several rows that needs more of them
// moves down what stands below it. A group box's label gets its own band above
// what the box holds. Controls only ever grow or move away, so a window never
// jumps back as its texts change.

// wx defines TRUE and FALSE as macros: the framework's constants come first.
#include "platform/ui/Afx.h"

#include <vector>

#include <wx/gdicmn.h>

#include "platform/ui/DialogTemplate.h"

// Grid units in pixels for the desktop's font and theme: wide enough for a
// character, and two rows high enough for a text field or a button.
struct GridMetrics {
    int unitX = kGridUnitPixels;
    int unitY = kGridUnitPixels;
    int comboHeight = 2 * kGridUnitPixels; // drop-downs keep their natural height
    wxSize buttonPadding{0, 0};            // around a push button's picture
    int groupLabelHeight = 0;              // a group box's label, above what the box holds
};
wxRect ControlRect(const ControlTemplate& control, const GridMetrics& metrics);
wxSize DialogClientSize(const DialogTemplate& dialogTemplate, const GridMetrics& metrics);

class GridLayout {
public:
    // What a control (by its index in the template) needs, in pixels; 0 where
    // it needs nothing.
    struct Need {
        std::size_t control = 0;
        wxSize size;
    };

    GridLayout(const DialogTemplate& dialogTemplate, const GridMetrics& metrics);
    // True when a control grew or moved.
    bool Fit(const std::vector<Need>& needs);
    wxRect Rect(std::size_t control) const { return items_[control].rect; }
    wxSize ClientSize() const;

private:
    struct Item {
        wxRect rect;
        wxRect grid; // where it stood on the template's grid (after the label bands)
        ControlKind kind = ControlKind::Static;
        bool group = false;
    };
    enum class Axis { Across, Down };

    bool Alike(std::size_t a, std::size_t b, bool across) const;
    bool SameRow(std::size_t a, std::size_t b) const;
    bool Holds(std::size_t group, std::size_t item) const;
    void Grow(std::size_t i, int by, Axis axis);
    void Move(std::size_t i, int by, Axis axis);
    void MakeRoom(std::size_t i, const wxRect& was, Axis axis);
    void MakeLabelBands();
    void InsertRows(int y, int height);

    bool After(std::size_t j, std::size_t i, bool across) const;

    // Room is made by pushing along a chain of controls, each one further out on
    // the grid, so a chain is never longer than the controls (twice, for the
    // group boxes it widens on the way); the steps bound a Fit's work.
    static constexpr int kMostSteps = 100000;

    GridMetrics metrics_;
    wxSize minimum_; // the template's own client size
    int steps_ = 0;  // of the current Fit
    int depth_ = 0;  // of the chain being pushed
    std::vector<Item> items_;
    std::vector<std::vector<std::size_t>> held_; // by each group box
};
