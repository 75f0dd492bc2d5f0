#include "platform/gui/GridLayout.h"

#include <algorithm>

wxRect ControlRect(const ControlTemplate& c, const GridMetrics& m) {
    wxRect r(c.col * m.unitX, c.row * m.unitY, std::max(c.width, 1) * m.unitX,
             std::max(c.height, 1) * m.unitY);
    // A combo box's template height includes its dropped list.
    if (c.kind == ControlKind::ComboBox) r.height = m.comboHeight;
    return r;
}

wxSize DialogClientSize(const DialogTemplate& t, const GridMetrics& m) {
    const GridSize pixels = DialogClientPixels(t);
    return {pixels.width / kGridUnitPixels * m.unitX, pixels.height / kGridUnitPixels * m.unitY};
}

namespace {

// One axis of a rectangle: its start and length across (x) or down (y), and
// the other axis's span.
struct Span {
    int start;
    int length;
    int end() const { return start + length; }
};

Span Along(const wxRect& r, bool across) {
    return across ? Span{r.x, r.width} : Span{r.y, r.height};
}
Span Beside(const wxRect& r, bool across) {
    return across ? Span{r.y, r.height} : Span{r.x, r.width};
}
bool Overlap(Span a, Span b) {
    return a.start < b.end() && b.start < a.end();
}
bool Inside(const wxRect& inner, const wxRect& outer) {
    return outer.Contains(inner.GetTopLeft()) && outer.Contains(inner.GetBottomRight());
}

} // namespace

GridLayout::GridLayout(const DialogTemplate& t, const GridMetrics& m)
    : metrics_(m), minimum_(DialogClientSize(t, m)) {
    for (const ControlTemplate& c : t.controls)
        items_.push_back({ControlRect(c, m), {}, c.kind, c.kind == ControlKind::GroupBox});
    // What each group box holds, on the template's grid: that stays so however
    // the controls grow or move.
    held_.resize(items_.size());
    for (std::size_t g = 0; g < items_.size(); ++g)
        for (std::size_t j = 0; items_[g].group && j < items_.size(); ++j)
            if (j != g && Inside(items_[j].rect, items_[g].rect)) held_[g].push_back(j);
    MakeLabelBands();
    for (Item& item : items_)
        item.grid = item.rect;
}

// A group box's label stands on its top edge; what the box holds starts below
// it. Where a row of the grid is lower than the label, the rows from the first
// held control down are moved apart, across the whole dialog, so that nothing
// beside the box comes to overlap anything.
void GridLayout::MakeLabelBands() {
    if (metrics_.groupLabelHeight <= 0) return;
    std::vector<std::size_t> groups;
    for (std::size_t g = 0; g < items_.size(); ++g)
        if (items_[g].group && !held_[g].empty()) groups.push_back(g);
    std::sort(groups.begin(), groups.end(),
              [&](std::size_t a, std::size_t b) { return items_[a].rect.y < items_[b].rect.y; });
    for (std::size_t g : groups) {
        int top = items_[held_[g].front()].rect.y;
        for (std::size_t j : held_[g])
            top = std::min(top, items_[j].rect.y);
        const int lack = metrics_.groupLabelHeight - (top - items_[g].rect.y);
        if (lack > 0) InsertRows(top, lack);
    }
}

void GridLayout::InsertRows(int y, int height) {
    for (Item& item : items_) {
        if (item.rect.y >= y)
            item.rect.y += height;
        else if (item.rect.GetBottom() >= y)
            item.rect.height += height;
    }
    minimum_.y += height;
}

bool GridLayout::Holds(std::size_t group, std::size_t item) const {
    return std::find(held_[group].begin(), held_[group].end(), item) != held_[group].end();
}

bool GridLayout::Fit(const std::vector<Need>& needs) {
    const std::vector<Item> before = items_;
    steps_ = 0;
    // Nearest the left (top) first: what they push out of the way is then
    // measured where it already stands.
    std::vector<Need> sorted = needs;
    std::sort(sorted.begin(), sorted.end(), [&](const Need& a, const Need& b) {
        return items_[a.control].rect.x < items_[b.control].rect.x;
    });
    for (const Need& n : sorted)
        if (n.control < items_.size() && n.size.x > items_[n.control].rect.width)
            Grow(n.control, n.size.x - items_[n.control].rect.width, Axis::Across);
    std::sort(sorted.begin(), sorted.end(), [&](const Need& a, const Need& b) {
        return items_[a.control].rect.y < items_[b.control].rect.y;
    });
    for (const Need& n : sorted)
        if (n.control < items_.size() && n.size.y > items_[n.control].rect.height)
            Grow(n.control, n.size.y - items_[n.control].rect.height, Axis::Down);
    for (std::size_t i = 0; i < items_.size(); ++i)
        if (items_[i].rect != before[i].rect) return true;
    return false;
}

// Controls of one kind and one height (width) standing in the same column
// (row) of the grid: a column of buttons, of labels, of fields.
bool GridLayout::Alike(std::size_t a, std::size_t b, bool across) const {
    return items_[a].kind == items_[b].kind &&
           Beside(items_[a].rect, across).length == Beside(items_[b].rect, across).length &&
           Along(items_[a].grid, across).start == Along(items_[b].grid, across).start;
}

// Controls of one kind and one height that started in the same row of the grid,
// whatever their widths: a row of buttons moves down as one.
bool GridLayout::SameRow(std::size_t a, std::size_t b) const {
    return items_[a].kind == items_[b].kind && items_[a].rect.height == items_[b].rect.height &&
           items_[a].grid.y == items_[b].grid.y;
}

// Whether j stands after i on the template's grid. Where they stand now does not
// tell: a control pushed over by one before it may land where i used to start,
// and the two would push each other without end.
bool GridLayout::After(std::size_t j, std::size_t i, bool across) const {
    const int unit = across ? metrics_.unitX : metrics_.unitY;
    const Span first = Along(items_[i].grid, across);
    const Span second = Along(items_[j].grid, across);
    return second.start > first.start && second.start >= first.end() - unit / 2;
}

// Controls in the same cells of other rows (a column of buttons) grow alike, so
// that a column stays a column.
void GridLayout::Grow(std::size_t i, int by, Axis axis) {
    const bool across = axis == Axis::Across;
    const Span cells = Along(items_[i].rect, across);
    std::vector<std::pair<std::size_t, wxRect>> grown;
    for (std::size_t k = 0; k < items_.size(); ++k) {
        const Span span = Along(items_[k].rect, across);
        if (k != i && (span.start != cells.start || span.length != cells.length || !Alike(k, i, across)))
            continue;
        grown.emplace_back(k, items_[k].rect);
        (across ? items_[k].rect.width : items_[k].rect.height) += by;
    }
    for (const auto& [k, was] : grown)
        MakeRoom(k, was, axis);
}

// Controls that started in the same column (row) move alike; a group box takes
// what it holds along.
void GridLayout::Move(std::size_t i, int by, Axis axis) {
    const bool across = axis == Axis::Across;
    const int start = Along(items_[i].rect, across).start;
    std::vector<std::pair<std::size_t, wxRect>> moved;
    std::vector<bool> shifted(items_.size(), false);
    for (std::size_t k = 0; k < items_.size(); ++k)
        if (k == i ||
            (Along(items_[k].rect, across).start == start && (across ? Alike(k, i, across) : SameRow(k, i))))
            moved.emplace_back(k, items_[k].rect);
    auto shift = [&](std::size_t k) {
        if (shifted[k]) return;
        shifted[k] = true;
        (across ? items_[k].rect.x : items_[k].rect.y) += by;
    };
    for (const auto& [k, was] : moved) {
        shift(k);
        for (std::size_t j : held_[k])
            shift(j);
    }
    for (const auto& [k, was] : moved)
        MakeRoom(k, was, axis);
}

// Item i grew or moved from where it was: a group box around it keeps its
// margin, and what stood after it in the same rows (columns) keeps its gap, up
// to a unit, moving over as far as it must. Margins and gaps are those of the
// template's grid: measured where the controls stand now, a control that an
// earlier push already moved would seem to stand a unit away and be pushed a
// unit further by each control beside the first (a unit more for each row of
// a column of buttons).
void GridLayout::MakeRoom(std::size_t i, const wxRect& was, Axis axis) {
    // Each push goes further out on the grid or to a group around; a template
    // whose controls overlap oddly still ends, its stack bounded.
    if (++steps_ > kMostSteps || depth_ > 2 * static_cast<int>(items_.size()) + 2) return;
    ++depth_;
    const bool across = axis == Axis::Across;
    const int unit = across ? metrics_.unitX : metrics_.unitY;
    const Span now = Along(items_[i].rect, across);
    const Span grid = Along(items_[i].grid, across);
    const Span band = Beside(was, across);
    std::vector<std::size_t> order(items_.size());
    for (std::size_t j = 0; j < order.size(); ++j)
        order[j] = j;
    std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        return Along(items_[a].rect, across).start < Along(items_[b].rect, across).start;
    });
    for (std::size_t j : order) {
        if (j == i) continue;
        const wxRect other = items_[j].rect;
        const Span along = Along(other, across);
        if (!Overlap(Beside(other, across), band)) continue;
        if (Holds(i, j)) continue; // what a group holds is not after it
        const Span at = Along(items_[j].grid, across);
        if (Holds(j, i)) {
            const int margin = std::min(std::max(at.end() - grid.end(), 0), unit);
            const int lack = now.end() + margin - along.end();
            if (lack > 0) Grow(j, lack, axis);
        } else if (After(j, i, across)) {
            const int gap = std::min(std::max(at.start - grid.end(), 0), unit);
            const int lack = now.end() + gap - along.start;
            if (lack > 0) Move(j, lack, axis);
        }
    }
    --depth_;
}

wxSize GridLayout::ClientSize() const {
    wxSize size = minimum_;
    for (const Item& item : items_) {
        size.x = std::max(size.x, item.rect.GetRight() + 1 + metrics_.unitX);
        size.y = std::max(size.y, item.rect.GetBottom() + 1 + metrics_.unitY);
    }
    return size;
}
