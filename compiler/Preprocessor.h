#pragma once
// Stage 1 of a compile: every physical source line is upper-cased, split into
// tokens and listed, one listing line per statement followed by its token lines,
// in "script.pre", the only input of stage 2. A backslash continues a statement
// on the next line; "//" starts a comment.
//
// Listing line: "[ff][gggg][llll]-[nnn]\t" and the statement's text (file number,
// global and file line of its first physical line, token count), with "-" at
// column 16, "[" at 17, the count at 18..20, "]" at 21 and the text from 23.
// Token line: "TOKEN {%02d-%02d}   %s\n", the text from column 16.

#include <string>

#include "compiler/CompilerState.h"

class TextFile;

inline constexpr int kListingDashColumn = 16;
inline constexpr int kListingCountColumn = 18;
inline constexpr int kListingTextColumn = 23;
inline constexpr int kTokenTextColumn = 16;

// One physical line, ending with "\n" with at most 900 characters before it;
// upper-cased in place and cut at a backslash. 0 when taken (a finished statement
// in m_listingLine and m_tokens, or a part of a continued one), 1 after an error
// reported into the stage file (too many tokens, a continued statement longer
// than its listing line holds).
int preProcessLine(CompilerState& compiler, TextFile& stageFile, std::string& line);

// A line as the stage reads it from a script file: as the C run-time gave it, the
// text ends at a zero byte. A carriage return that is no part of a line end
// separates like a blank: it belongs to no token and to no listing.
void CleanSourceLine(std::string& line);

// The line routine for one physical line of at most 900 characters (the last
// line of a file may lack its line end): the listing line and the token lines
// of a statement that it finishes go into the stage file. 0, or 1 after an
// error reported there.
int ListSourceLine(CompilerState& compiler, TextFile& stageFile, std::string& line);

// The token lines of the statement just finished.
void printTokens(CompilerState& compiler, TextFile& stageFile);

// The end of a source file: a statement still continued there is error 12; 1 then, else 0.
int EndSourceFile(CompilerState& compiler, TextFile& stageFile);

// The keyword of `word` in script language 0..5 (which stays loaded): its
// number, with `out` the keyword of that number in that language; 0 with `out`
// the word when it is none. A "config." word and a slot the language leaves
// empty keep the word itself.
int TranslateKeyword(CompilerState& compiler, int language, std::string word, std::string& out);
