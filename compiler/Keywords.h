#pragma once
// The script language's keywords: 199 slots, one word per slot in each of six
// script languages (numbered as the user-interface languages), loaded one
// language at a time into the process-wide g_keywordTable. The later stages work
// with keyword numbers (slots), the same in every language. Besides the loaded
// language a lookup knows the English word of every slot, six English word
// constants, a few alternative words, the "CONFIG." prefix and, on request, the
// parameter words of the function-block statements.

#include <array>
#include <string>
#include <string_view>

#include "compiler/CompilerState.h"
#include "compiler/ScriptWords.h" // the script languages' numbers

class TextFile;

inline constexpr int kKeywordSlots = 199;
inline constexpr int kKeywordMaxLength = 38;
inline constexpr int kScriptLanguages = 6;
inline constexpr int kEnglishOnlyFirst = 194; // slots 194..197 are written by the English load only
inline constexpr int kEnglishOnlyLast = 197;

// The keyword numbers by name: kKwIf is slot 1.
enum KeywordNumber : int {
#define KEYWORD(number, name, es, en, fr, de, it, nl) kKw##name = number,
#include "compiler/Keywords.def"
#undef KEYWORD
};

// --- the words as data ---

// A slot's keyword in languages 0..5; empty where a language's load writes nothing.
// The rows are those of compiler/Keywords.def, at their numbers.
using KeywordRow = std::array<std::string_view, kScriptLanguages>;
extern const std::array<KeywordRow, kKeywordSlots> kKeywordRows;

struct WordNumber {
    std::string_view word;
    int number;
};
extern const std::array<WordNumber, 6> kWordConstants;   // ON .. FALSE, in every language
extern const std::array<WordNumber, 6> kSpanishFeminine; // recognised while Spanish is loaded
extern const std::array<WordNumber, 40> kParameterWords; // 1001..1068, English only

// A token the lookup rewrites in the caller's buffer before it searches.
struct AlternativeWord {
    std::string_view token;
    std::string_view replacement;
    int onlyLanguage; // the loaded language the row needs; -1 for any
};
extern const std::array<AlternativeWord, 10> kAlternativeWords;

// A first token that names a script language, and the comment line its change writes.
struct LanguageDirective {
    int language;
    std::string_view prefix; // any token beginning with it; empty for none
    std::array<std::string_view, 3> words;
    std::string_view comment;
};
extern const std::array<LanguageDirective, kScriptLanguages> kLanguageDirectives;

// --- the loaded table ---

// The keywords of the language last loaded, slot = keyword number; empty until
// the first load. Shared by every compiler object.
inline std::array<std::string, kKeywordSlots> g_keywordTable{};
inline void ResetKeywordTable() {
    g_keywordTable = {};
}

// Makes g_keywordTable hold the keywords of `language` (0..5; any other value
// loads English) and records it in m_keywordLanguage; nothing is written when
// that language is recorded already. Other languages leave slots 194..197 as
// they are.
void LoadKeywordTable(CompilerState& compiler, int language);

// The keyword number of an upper-case token: 1..198 for a keyword, 41..46 for the
// word constants, 191 for a token that begins with "CONFIG.", 1001..1068 for a
// parameter word while m_paramWordLookup is set (which the lookup then clears),
// 0 for none. An alternative word is rewritten in `token`; the language loaded
// on entry is loaded again on return.
int FindKeywordNumber(CompilerState& compiler, std::string& token);

// The language directive: when the first token of `line` names a script
// language, writes its comment line to the stage file and loads it; the first
// directive of a compile also turns `line` into a comment and gives 0, a second
// one gives 1 and leaves the line. Anything else gives 0 and changes nothing.
int SetScriptLanguage(CompilerState& compiler, std::string& line, TextFile& stageFile);
