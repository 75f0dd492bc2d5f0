#pragma once
// The pieces the instruction boxes of the documentation report build their
// bands from (a band: five rows of g_rungRows from templates, cells and notes
// put in, then written): the title rows above a box, the index field of a rung
// row, the caption over the box's walls and the notes beside it.

#include <string>
#include <string_view>

// "|", the title from column 43, blanks, "|" and the line end.
std::string LadderTitleRow(std::string_view title);
// "|", "TYPE=%03d " and the bracketed name from column 40, blanks, "|" and the line end.
std::string TypeHeaderRow(int type, std::string_view name);

// Row 1 from a rung template whose "%02d" stands at column 32, filled with a
// one-based index; three digits take the blank after the bracket, so the box
// keeps its columns.
void ComposeIndexRung(const char* format, int index);
// A number in a template's blank field from `column` on, over the blanks after
// it when it is wider, never moving the rest of the row.
void PutNumber(int row, int column, const char* format, int value);

// 24 characters over columns 21..44 of row 2 (the box's walls included).
void PutRowCaption(std::string_view caption);
// 23 characters over columns 46..68 of `row`: the side note (row 2) and the
// bit-count note (row 3).
void PutBoxNote(int row, std::string_view note);
