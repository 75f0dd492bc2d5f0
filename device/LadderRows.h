#pragma once
// Ladder rows of the reports that draw instructions as rungs: every row is 107
// columns between two rails ("|" or "+" at columns 0 and 106) and its line end.
// A rung is composed in the five-row buffer g_rungRows from its templates,
// its cells filled and patched in place, then written row by row as composed
// (a "%" inside a label stays a "%"). Rows live in fixed buffers: nothing is
// allocated per row or rung.
//
//   g_rungRows.Compose(0, kTopTemplate);          // templates are data
//   g_rungRows.Composef(4, kCaptionTemplate, n);  // a template with a field
//   g_rungRows.Put(1, 24, "B");                   // a patch
//   g_rungRows.WriteTo(report);                   // rows 0..4
//
// A report of such rows is opened with {.width = kLadderWidth}: a row wider
// than the layout is still written whole and noted.

#include <array>
#include <cstddef>
#include <string_view>

class ReportWriter;

inline constexpr std::size_t kLadderWidth = 107;     // columns 0..106, without the line end
inline constexpr std::size_t kRungRowCapacity = 150; // of each row of the rung buffer
inline constexpr int kRungRowCount = 5;

// "|", 105 blanks, "|" and the line end.
std::string_view LadderBlankRow();

class RungRows {
public:
    RungRows();
    // Row `row` (0..4) becomes the template as it stands, with a line end added
    // when the template has none; cut to the buffer.
    void Compose(int row, std::string_view text);
    // The template formatted with its fields (printf style), then as Compose.
    void Composef(int row, const char* format, ...) __attribute__((format(printf, 3, 4)));
    // Rows 0 to 4 from five templates as they stand (a band without fields).
    void ComposeAll(const std::array<const char*, kRungRowCount>& templates);
    // Text over the row from `column` on, never past the row's own text.
    void Put(int row, int column, std::string_view text);
    // The row as composed, its line end included.
    std::string_view Row(int row) const;
    // Rows 0 to 4 in order.
    void WriteTo(ReportWriter& report) const;

private:
    std::array<std::array<char, kRungRowCapacity>, kRungRowCount> rows_{};
    std::array<std::size_t, kRungRowCount> lengths_{};
};

// The rung being composed, process-wide: one report writes at a time.
extern RungRows g_rungRows;
