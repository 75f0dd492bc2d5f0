/*
 * Keeps the five rows of a ladder rung in fixed buffers and hands them to a report writer. The
 * constructor, ComposeAll and Composef all go through Compose, which alone sets a row's length;
 * Put then overwrites characters inside that length. Every row therefore ends in a line end
 * followed by a NUL.
 */
#include "device/LadderRows.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <string>

#include "device/ReportWriter.h"

RungRows g_rungRows;

std::string_view LadderBlankRow() {
    static const std::string row = "|" + std::string(kLadderWidth - 2, ' ') + "|\n";
    return row;
}

RungRows::RungRows() {
    // Starting with blank rows gives each length a value of at least 1, which Put needs when it
    // subtracts one.
    for (int row = 0; row < kRungRowCount; ++row)
        Compose(row, LadderBlankRow());
}

void RungRows::ComposeAll(const std::array<const char*, kRungRowCount>& templates) {
    for (int row = 0; row < kRungRowCount; ++row)
        Compose(row, templates[static_cast<std::size_t>(row)]);
}

void RungRows::Compose(int row, std::string_view text) {
    if (row < 0 || row >= kRungRowCount) return;
    auto& buffer = rows_[static_cast<std::size_t>(row)];
    // Room for the line end and the terminating NUL.
    const std::size_t body =
        std::min(text.ends_with('\n') ? text.size() - 1 : text.size(), buffer.size() - 2);
    // At most 148 of the 150 characters hold text, so a longer template loses its tail but keeps
    // its line end.
    std::copy_n(text.data(), body, buffer.data());
    buffer[body] = '\n';
    buffer[body + 1] = '\0';
    lengths_[static_cast<std::size_t>(row)] = body + 1;
}

void RungRows::Composef(int row, const char* format, ...) {
    std::array<char, kRungRowCapacity> text{};
    va_list args;
    va_start(args, format);
    const int length = std::vsnprintf(text.data(), text.size(), format, args);
    va_end(args);
    if (length < 0) return;
    // vsnprintf returns the length it wanted, not what it wrote, hence the cap at 149.
    Compose(row, std::string_view(text.data(), std::min(static_cast<std::size_t>(length), text.size() - 1)));
}

void RungRows::Put(int row, int column, std::string_view text) {
    if (row < 0 || row >= kRungRowCount || column < 0) return;
    const std::size_t index = static_cast<std::size_t>(row);
    const std::size_t start = static_cast<std::size_t>(column);
    const std::size_t end = lengths_[index] - 1; // the line end stays
    if (start >= end) return;
    // On a 107-column row, "ABC" put at column 105 writes only "AB".
    std::copy_n(text.data(), std::min(text.size(), end - start), rows_[index].data() + start);
}

std::string_view RungRows::Row(int row) const {
    if (row < 0 || row >= kRungRowCount) return {};
    const std::size_t index = static_cast<std::size_t>(row);
    return {rows_[index].data(), lengths_[index]};
}

void RungRows::WriteTo(ReportWriter& report) const {
    for (int row = 0; row < kRungRowCount; ++row)
        report.Text(Row(row));
}
