/*
 * Puts text into report rows at fixed columns. The title helpers return a finished row; the others
 * write into the shared g_rungRows, so a band's templates must be composed before its numbers,
 * captions and notes.
 */
#include "plc/DocBoxBands.h"

#include <algorithm>

#include "device/LadderRows.h"
#include "platform/io/TextFile.h"

namespace {

constexpr int kTitleColumn = 43;
constexpr int kTypeHeaderColumn = 40;
constexpr int kIndexColumn = 32;
constexpr int kCaptionColumn = 21;
constexpr std::size_t kCaptionWidth = 24;
constexpr int kNoteColumn = 46;
constexpr std::size_t kNoteWidth = 23;

// A blank body row with `text` from `column`, cut before the right rail.
std::string BodyRow(int column, std::string_view text) {
    std::string row(LadderBlankRow());
    const std::size_t at = static_cast<std::size_t>(column);
    // In a row of 107 columns the right rail is column 106, so a title from column 43 has room for
    // 63 characters.
    const std::size_t room = kLadderWidth - 1 - at;
    row.replace(at, std::min(text.size(), room), text.substr(0, room));
    return row;
}

} // namespace

std::string LadderTitleRow(std::string_view title) {
    return BodyRow(kTitleColumn, title);
}

std::string TypeHeaderRow(int type, std::string_view name) {
    return BodyRow(kTypeHeaderColumn, Format("TYPE=%03d ", type) + std::string(name));
}

void ComposeIndexRung(const char* format, int index) {
    // The 0 only holds the field's place: formatting 100 here would push the wall one column
    // right, while Put lays "100 ]" over columns 32 to 36.
    g_rungRows.Composef(1, format, 0);
    g_rungRows.Put(1, kIndexColumn, Format("%02d ]", index));
}

void PutNumber(int row, int column, const char* format, int value) {
    g_rungRows.Put(row, column, Format(format, value));
}

void PutRowCaption(std::string_view caption) {
    g_rungRows.Put(2, kCaptionColumn, caption.substr(0, kCaptionWidth));
}

void PutBoxNote(int row, std::string_view note) {
    g_rungRows.Put(row, kNoteColumn, note.substr(0, kNoteWidth));
}
