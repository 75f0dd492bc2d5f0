// The keyword table and its lookups: the table's shape in six languages, the
// lookup's steps (word constants, Spanish feminine forms, alternative words, the
// "CONFIG." prefix, the English fallback, parameter words) and the language
// directive.

#include <gtest/gtest.h>

#include "compiler/Keywords.h"

#include "tests/compiler/CompilerTestSupport.h"

namespace {

// These numbers serve both as the language argument of LoadKeywordTable and as column indexes into
// kKeywordRows, so they must follow the column order es, en, fr, de, it, nl of Keywords.def. The
// directive cases further down expect 0 for Spanish and 1 for English.
constexpr int kFrench = 2;
constexpr int kGerman = 3;
constexpr int kItalian = 4;
constexpr int kDutch = 5;

using KeywordTable = CompilerTest;

// Every name is the number of its own row (its English word comes back), and
// the names the statements compile by keep the slots stored scripts rely on.
TEST(KeywordNumbers, EveryNumberNamesItsOwnRow) {
    struct Row {
        KeywordNumber name;
        int number;
        std::string_view english;
    };
    // Each KEYWORD line of the .def file expands to its enumerator, its literal number and its
    // English word, and the other five words are dropped. The enumeration and the table are thus
    // both checked against the one list.
    const Row rows[] = {
#define KEYWORD(number, name, es, en, fr, de, it, nl) {kKw##name, number, en},
#include "compiler/Keywords.def"
#undef KEYWORD
    };
    // A fatal check, because a missing or doubled line in the .def file would make the row-by-row
    // comparison below meaningless.
    ASSERT_EQ(std::size(rows), static_cast<std::size_t>(kKeywordSlots));
    for (const Row& row : rows) {
        EXPECT_EQ(static_cast<int>(row.name), row.number);
        // The row is fetched through the enumerator and not through the loop position, so two
        // swapped rows show up here even when the numbers themselves are right.
        EXPECT_EQ(kKeywordRows[static_cast<std::size_t>(row.name)][kLanguageEnglish], row.english)
            << row.number;
    }
    EXPECT_EQ(kKwIf, 1);
    EXPECT_EQ(kKwTotalize, 67);
    EXPECT_EQ(kKeywordRows[kKwSubtract][kLanguageEnglish], "SUBTRACT");
    EXPECT_EQ(kKeywordRows[kKwConfig][kLanguageEnglish], "CONFIG.");
    EXPECT_EQ(kKwScriptEnd, kKeywordSlots - 1);
}

TEST_F(KeywordTable, EverySlotHasAWordThatLeadsBackToItInItsLanguage) {
    for (int language = 0; language < kScriptLanguages; ++language) {
        LoadKeywordTable(compiler, language);
        for (int slot = 0; slot < kKeywordSlots; ++slot) {
            const std::string_view word = kKeywordRows[slot][language];
            // Both ends of the English-only range are inclusive.
            const bool englishOnly = slot >= kEnglishOnlyFirst && slot <= kEnglishOnlyLast;
            SCOPED_TRACE(testing::Message() << "language " << language << " slot " << slot);
            // The two conditions must agree in both directions: a word may be empty only in an
            // English-only slot under another language, and there it has to be empty.
            ASSERT_EQ(word.empty(), englishOnly && language != kLanguageEnglish);
            EXPECT_LE(word.size(), static_cast<std::size_t>(kKeywordMaxLength));
            if (!word.empty()) {
                // Because the lookup gives one number per word, this also fails when two slots of
                // a language share a word. For slot 0 it proves less, since 0 is the result of a
                // miss as well.
                EXPECT_EQ(Lookup(std::string(word)), slot);
            }
            // Loading another language leaves the English-only slots untouched, so their English
            // words are expected to be still in place under all six languages.
            EXPECT_EQ(g_keywordTable[slot], englishOnly ? kKeywordRows[slot][kLanguageEnglish] : word);
        }
    }
}

TEST_F(KeywordTable, LoadingTheRecordedLanguageWritesNothing) {
    LoadKeywordTable(compiler, kLanguageSpanish);
    // The mark tells a skipped load from a repeated one: a real second load would put the Spanish
    // word back into slot 1. Only the change to English further down overwrites it.
    g_keywordTable[1] = "MARK";
    LoadKeywordTable(compiler, kLanguageSpanish);
    EXPECT_EQ(g_keywordTable[1], "MARK");
    LoadKeywordTable(compiler, kLanguageEnglish);
    EXPECT_EQ(g_keywordTable[1], "IF");
}

TEST_F(KeywordTable, ALanguageOutsideTheSixLoadsEnglishAndIsRecordedAsAsked) {
    LoadKeywordTable(compiler, kLanguageSpanish);
    LoadKeywordTable(compiler, 9);
    // The recorded number stays 9 although the words are English, so m_keywordLanguage can hold a
    // value that has no column in kKeywordRows and must not be used as an index unchecked.
    EXPECT_EQ(compiler.m_keywordLanguage, 9);
    EXPECT_EQ(g_keywordTable[2], "ELSE");
}

TEST_F(KeywordTable, OtherLanguagesLeaveTheEnglishOnlySlotsAsTheyAre) {
    // The table is emptied and a new state is used, so that no English words remain from an
    // earlier load and the German load is not skipped as already recorded. Slot 1 then gets its
    // German word while the first English-only slot stays empty.
    ResetKeywordTable();
    CompilerState fresh;
    LoadKeywordTable(fresh, kGerman);
    EXPECT_EQ(g_keywordTable[1], "OB");
    EXPECT_EQ(g_keywordTable[kEnglishOnlyFirst], "");
    EXPECT_EQ(g_keywordTable[kKwScriptEnd], "SCRIPT_END");
}

struct LookupCase {
    int language;
    const char* token;
    // Zero stands for a miss and for NULL alike, so a caller cannot tell the two apart by the
    // number.
    int number;
    const char* after; // the token as the lookup leaves it
};

class KeywordLookup : public CompilerTest, public testing::WithParamInterface<LookupCase> {};

TEST_P(KeywordLookup, GivesTheNumberAndLeavesTheLanguageLoaded) {
    const LookupCase& c = GetParam();
    LoadKeywordTable(compiler, c.language);
    std::string after;
    EXPECT_EQ(Lookup(c.token, &after), c.number);
    EXPECT_EQ(after, c.after);
    // The English fallback may replace the table during a lookup. The record and the words are
    // checked separately because a load is skipped when the record already matches: a restored
    // number over English words would leave the wrong table in place for good.
    EXPECT_EQ(compiler.m_keywordLanguage, c.language);
    EXPECT_EQ(g_keywordTable[1], kKeywordRows[1][c.language]); // the entry language is loaded again
}

// A rewrite survives a miss: PROTOCOL_BANCET_MSTP becomes the Spanish spelling before the table is
// searched, so under English the result is 0 and yet the token has changed. The feminine forms
// work the other way round: ENCENDIDA gives 41 under Spanish and the token stays as written. The
// fallback goes to English alone, which is why ALT_STADI is found under Italian but not under
// English.
INSTANTIATE_TEST_SUITE_P(
    Cases, KeywordLookup,
    testing::Values(
        // the loaded language, then English
        LookupCase{kFrench, "INTERIEUR", 63, "INTERIEUR"}, LookupCase{kFrench, "INSIDE", 63, "INSIDE"},
        LookupCase{kItalian, "ALT_USCITA", 108, "ALT_USCITA"},
        LookupCase{kItalian, "ALT_STAGES", 109, "ALT_STAGES"},
        LookupCase{kItalian, "ALT_STADI", 109, "ALT_STADI"},
        LookupCase{kLanguageEnglish, "ALT_STADI", 0, "ALT_STADI"},
        LookupCase{kDutch, "SQUARE_ROOT", 196, "SQUARE_ROOT"},
        LookupCase{kLanguageSpanish, "MODULO", 197, "MODULO"}, LookupCase{kFrench, "IF", 1, "IF"},
        LookupCase{kLanguageEnglish, "SI", 0, "SI"},
        // NULL is slot 0, which also means no keyword
        LookupCase{kGerman, "NULL", 0, "NULL"}, LookupCase{kLanguageEnglish, "NULL", 0, "NULL"},
        // the prefix of the configuration statements, with its dot only
        LookupCase{kLanguageEnglish, "CONFIG.", 191, "CONFIG."},
        LookupCase{kDutch, "CONFIG.COM1.BAUD", 191, "CONFIG.COM1.BAUD"},
        LookupCase{kLanguageEnglish, "CONFIG", 0, "CONFIG"},
        LookupCase{kLanguageEnglish, "CONFIGCOM1", 0, "CONFIGCOM1"},
        // the English word constants everywhere, the feminine forms in Spanish only
        LookupCase{kGerman, "TRUE", 45, "TRUE"}, LookupCase{kLanguageSpanish, "ENCENDIDO", 41, "ENCENDIDO"},
        LookupCase{kLanguageEnglish, "ENCENDIDA", 0, "ENCENDIDA"},
        LookupCase{kLanguageSpanish, "ENCENDIDA", 41, "ENCENDIDA"},
        LookupCase{kLanguageSpanish, "CERRADA", 41, "CERRADA"},
        LookupCase{kLanguageSpanish, "CERRADO", 44, "CERRADO"},
        LookupCase{kLanguageSpanish, "ABIERTA", 42, "ABIERTA"}, LookupCase{kItalian, "FALSA", 0, "FALSA"},
        // alternative words rewrite the caller's token
        LookupCase{kLanguageEnglish, "ONLINE", 54, "OR"}, LookupCase{kFrench, "ONLINE", 54, "OR"},
        LookupCase{kGerman, "WENN", 1, "IF"}, LookupCase{kLanguageEnglish, "WENN", 0, "WENN"},
        LookupCase{kDutch, "WENN", 0, "WENN"},
        LookupCase{kLanguageSpanish, "PROTOCOL_BANCET_MSTP", 160, "PROTOCOLO_BACNET_MSTP"},
        LookupCase{kLanguageEnglish, "PROTOCOL_BANCET_MSTP", 0, "PROTOCOLO_BACNET_MSTP"},
        LookupCase{kLanguageEnglish, "OSCILATOR", 50, "OSCILLATOR"},
        LookupCase{kLanguageEnglish, "SUBSTRACT", 81, "SUBTRACT"},
        LookupCase{kLanguageEnglish, "BI_CONFIGURATION", 164, "AI_CONFIGURATION"},
        LookupCase{kLanguageEnglish, "EE_WR", 189, "EEPROM_WRITE"},
        LookupCase{kLanguageEnglish, "RMT_X", 192, "REMOTE_EXPANDED"},
        LookupCase{kItalian, "RMT_X_RF", 193, "REMOTE_EXPANDED_RF"},
        // exact, case-sensitive comparison
        LookupCase{kLanguageEnglish, "if", 0, "if"}, LookupCase{kLanguageEnglish, "IFF", 0, "IFF"}));

TEST_F(KeywordTable, ParameterWordsOnlyOnRequestAndForOneLookup) {
    // Without the request a parameter word is an ordinary miss.
    EXPECT_EQ(Lookup("PID_PV"), 0);
    compiler.m_paramWordLookup = 1;
    EXPECT_EQ(Lookup("IF"), 1); // a keyword leaves the request armed
    EXPECT_EQ(compiler.m_paramWordLookup, 1);
    EXPECT_EQ(Lookup("PID_PV"), 1004);
    EXPECT_EQ(compiler.m_paramWordLookup, 0);
    EXPECT_EQ(Lookup("PID_PV"), 0);

    compiler.m_paramWordLookup = 1;
    EXPECT_EQ(Lookup("NO_SUCH_WORD"), 0); // a miss disarms it too
    EXPECT_EQ(compiler.m_paramWordLookup, 0);

    LoadKeywordTable(compiler, kGerman);
    for (const WordNumber& w : kParameterWords) {
        // The request is armed inside the loop because each hit clears it. German is loaded to
        // show that parameter words do not depend on the language.
        compiler.m_paramWordLookup = 1;
        EXPECT_EQ(Lookup(std::string(w.word)), w.number) << w.word;
    }
}

struct DirectiveCase {
    const char* line;
    int language;         // loaded afterwards
    const char* selected; // the token in the comment line that replaces the directive
    const char* comment;  // written to the stage file, cp1252, CR LF
};

class LanguageDirective : public CompilerTest, public testing::WithParamInterface<DirectiveCase> {};

TEST_P(LanguageDirective, LoadsTheLanguageAndTurnsTheLineIntoAComment) {
    const DirectiveCase& c = GetParam();
    StageFile stage;
    // A copy, since SetScriptLanguage overwrites the line it is given.
    std::string line = c.line;
    EXPECT_EQ(SetScriptLanguage(compiler, line, stage.file), 0);
    EXPECT_EQ(compiler.m_keywordLanguage, c.language);
    EXPECT_EQ(compiler.m_languageDirectiveSeen, 1);
    // The replacement line ends in a bare LF even when the directive ended in CR LF, while the
    // comment in the stage file gets CR LF.
    EXPECT_EQ(line, std::string("// DEFAULT LANGUAGE SELECTED=[") + c.selected +
                        "], English keywords still available\n");
    EXPECT_EQ(stage.Bytes(), c.comment);
}

// The token ends at a blank, tab or line end and is put in upper case by cp1252 rules, so F1
// becomes D1 and E7 becomes C7. Its opening letters decide the language: FRANK_TEMP selects
// French, and the whole assignment is replaced by the comment. The literals are split after \xE7
// because the following "a" would otherwise be read as another hex digit.
INSTANTIATE_TEST_SUITE_P(
    Cases, LanguageDirective,
    testing::Values(
        DirectiveCase{"espa\xF1ol\r\n", 0, "ESPA\xD1OL", "// Idioma del SCRIPT cambiado a Espa\xF1ol\r\n"},
        DirectiveCase{"Spanish\n", 0, "SPANISH", "// Idioma del SCRIPT cambiado a Espa\xF1ol\r\n"},
        DirectiveCase{"ENGLISH\n", 1, "ENGLISH", "// Language of SCRIPT changed to English\r\n"},
        DirectiveCase{"FRANK_TEMP = AI_1\n", 2, "FRANK_TEMP",
                      "// Langue du SCRIPT chang\xE9 en Fran\xE7"
                      "ais\r\n"},
        DirectiveCase{"fran\xE7"
                      "ais\n",
                      2,
                      "FRAN\xC7"
                      "AIS",
                      "// Langue du SCRIPT chang\xE9 en Fran\xE7"
                      "ais\r\n"},
        DirectiveCase{"Deutsch\t// Kommentar\n", 3, "DEUTSCH",
                      "// Sprache von SCRIPT auf Deutsch ge\xE4ndert\r\n"},
        DirectiveCase{"italiano\n", 4, "ITALIANO", "// Lingua SCRIPT cambiato in italiano\r\n"},
        DirectiveCase{"NEDERLANDS", 5, "NEDERLANDS", "// Taal van SCRIPT veranderd in Nederlands\r\n"}));

TEST_F(KeywordTable, ALineThatNamesNoLanguageChangesNothing) {
    // The near misses mark the limits of the match: a leading blank defeats it, ESP is too short,
    // and GERMANY is not taken for German.
    for (std::string line : {"IF AI_1 > 5 THEN BO_1 = ON\n", "GERMANY\n", " ENGLISH\n", "ESP\n", ""}) {
        StageFile stage;
        const std::string before = line;
        EXPECT_EQ(SetScriptLanguage(compiler, line, stage.file), 0) << before;
        EXPECT_EQ(line, before);
        EXPECT_EQ(stage.Bytes(), "");
        EXPECT_EQ(compiler.m_keywordLanguage, kLanguageEnglish);
        // The flag must stay 0 here, or a later genuine directive would be refused as the second
        // one.
        EXPECT_EQ(compiler.m_languageDirectiveSeen, 0);
    }
}

TEST_F(KeywordTable, OneDirectivePerCompile) {
    StageFile stage;
    std::string first = "ENGLISH\n";
    EXPECT_EQ(SetScriptLanguage(compiler, first, stage.file), 0);
    std::string second = "DUTCH\n";
    // The refusal shows only in the result and in the untouched line. The table and the stage file
    // have already changed by then, so the caller has to act on the 1.
    EXPECT_EQ(SetScriptLanguage(compiler, second, stage.file), 1);
    EXPECT_EQ(second, "DUTCH\n");                  // left for the driver's message
    EXPECT_EQ(compiler.m_keywordLanguage, kDutch); // loaded all the same
    EXPECT_EQ(stage.Bytes(), "// Language of SCRIPT changed to English\r\n"
                             "// Taal van SCRIPT veranderd in Nederlands\r\n");

    ResetCompileState(compiler); // the next compile starts in English and may choose again
    EXPECT_EQ(compiler.m_keywordLanguage, kLanguageEnglish);
    StageFile again;
    std::string third = "DUTCH\n";
    EXPECT_EQ(SetScriptLanguage(compiler, third, again.file), 0);
}

TEST_F(KeywordTable, TheTokenIsCutAfterNineHundredCharacters) {
    StageFile stage;
    // The token has 4 + 1000 = 1004 characters. Keeping 900 leaves ESPA and 896 of the X, and the
    // language is still recognised from its start.
    std::string line = "ESPA" + std::string(1000, 'X') + "\n";
    EXPECT_EQ(SetScriptLanguage(compiler, line, stage.file), 0);
    EXPECT_EQ(line, "// DEFAULT LANGUAGE SELECTED=[ESPA" + std::string(896, 'X') +
                        "], English keywords still available\n");
}

} // namespace
