/*
 * Loads one language's words into the shared keyword table and turns script tokens into
 * language-independent numbers. A lookup tries the fixed words first, then the loaded language,
 * then English, and last the parameter words if they were asked for. SetScriptLanguage switches
 * the loaded language when a line starts with a language name, and later lookups follow that
 * choice through m_keywordLanguage.
 */
#include "compiler/Keywords.h"

#include "platform/io/TextFile.h"

namespace {

bool IsEnglishLoad(int language) {
    return language < 0 || language >= kScriptLanguages || language == kLanguageEnglish;
}

bool LoadWritesSlot(bool english, int slot) {
    // A load in another language skips slots 194 to 197, so they keep whatever an earlier English
    // load put there.
    return english || slot < kEnglishOnlyFirst || slot > kEnglishOnlyLast;
}

// The first slot whose keyword equals the token; slots a load never wrote hold
// nothing and match nothing.
int SearchLoadedTable(const std::string& token) {
    for (int slot = 0; slot < kKeywordSlots; ++slot) {
        const std::string& word = g_keywordTable[static_cast<std::size_t>(slot)];
        if (!word.empty() && word == token) return slot;
    }
    return -1;
}

int FindWord(const auto& table, const std::string& token) {
    for (const WordNumber& w : table)
        if (token == w.word) return w.number;
    return 0;
}

// a..z, ñ and ç to upper case; nothing else changes.
char ToDirectiveUpper(char c) {
    // Compared as unsigned, because where char is signed the accented bytes are negative and would
    // never equal 0xF1 or 0xE7.
    const auto u = static_cast<unsigned char>(c);
    if (u >= 'a' && u <= 'z') return static_cast<char>(u - 'a' + 'A');
    if (u == 0xF1) return static_cast<char>(0xD1);
    if (u == 0xE7) return static_cast<char>(0xC7);
    return c;
}

const LanguageDirective* FindDirective(const std::string& token) {
    for (const LanguageDirective& d : kLanguageDirectives) {
        // An empty prefix would match every token, so it has to be skipped.
        if (!d.prefix.empty() && token.starts_with(d.prefix)) return &d;
        for (std::string_view word : d.words)
            if (!word.empty() && token == word) return &d;
    }
    return nullptr;
}

} // namespace

void LoadKeywordTable(CompilerState& compiler, int language) {
    if (language == compiler.m_keywordLanguage) return;
    // The requested number is recorded as given, even when it is out of range and the English
    // column is loaded.
    compiler.m_keywordLanguage = language;
    const bool english = IsEnglishLoad(language);
    const auto column = static_cast<std::size_t>(english ? kLanguageEnglish : language);
    for (int slot = 0; slot < kKeywordSlots; ++slot)
        if (LoadWritesSlot(english, slot))
            g_keywordTable[static_cast<std::size_t>(slot)] =
                kKeywordRows[static_cast<std::size_t>(slot)][column];
}

int FindKeywordNumber(CompilerState& compiler, std::string& token) {
    // Saved because the English fallback below changes m_keywordLanguage.
    const int entryLanguage = compiler.m_keywordLanguage;
    if (int n = FindWord(kWordConstants, token)) return n;
    if (entryLanguage == kLanguageSpanish)
        if (int n = FindWord(kSpanishFeminine, token)) return n;
    // The rewrite lands in the caller's string, and the searches below see only the replacement:
    // SUBSTRACT is looked up as SUBTRACT.
    for (const AlternativeWord& alt : kAlternativeWords)
        if ((alt.onlyLanguage < 0 || alt.onlyLanguage == entryLanguage) && token == alt.token)
            token = alt.replacement;
    if (token.starts_with("CONFIG.")) return kKwConfig;
    if (int slot = SearchLoadedTable(token); slot >= 0) return slot;
    if (entryLanguage != kLanguageEnglish) {
        LoadKeywordTable(compiler, kLanguageEnglish);
        const int slot = SearchLoadedTable(token);
        // The entry language is restored before the result is tested, so a hit and a miss both
        // leave it loaded.
        LoadKeywordTable(compiler, entryLanguage);
        if (slot >= 0) return slot;
    }
    if (!compiler.m_paramWordLookup) return 0;
    // The request is used up here whether or not the word is found; a token matched earlier has
    // already returned and leaves it set.
    compiler.m_paramWordLookup = 0;
    return FindWord(kParameterWords, token);
}

int SetScriptLanguage(CompilerState& compiler, std::string& line, TextFile& stageFile) {
    std::string token;
    for (char c : line) {
        // The unsigned cast keeps accented bytes from counting as control characters. A line that
        // starts with a blank gives an empty token.
        if (static_cast<unsigned char>(c) <= ' ' || static_cast<int>(token.size()) == kMaxSourceLine) break;
        token += ToDirectiveUpper(c);
    }
    const LanguageDirective* directive = FindDirective(token);
    if (!directive) return 0;
    stageFile.Puts(directive->comment);
    LoadKeywordTable(compiler, directive->language);
    // A later directive still writes its comment and loads its language; only the rewriting of the
    // line is kept for the first.
    if (compiler.m_languageDirectiveSeen) return 1;
    compiler.m_languageDirectiveSeen = 1;
    line = Format("// DEFAULT LANGUAGE SELECTED=[%s], English keywords still available\n", token.c_str());
    return 0;
}
