// The keyword words as data: the slots in six languages, the word constants,
// the alternative and parameter words and the language directives.

#include "compiler/Keywords.h"

// Each line of Keywords.def becomes one row of six words, in the column order es, en, fr, de, it,
// nl that the language numbers 0 to 5 index. The number and name are dropped here, so a row's
// position alone decides its slot.
const std::array<KeywordRow, kKeywordSlots> kKeywordRows = {{
#define KEYWORD(number, name, es, en, fr, de, it, nl) {{es, en, fr, de, it, nl}},
#include "compiler/Keywords.def"
#undef KEYWORD
}};

namespace {

// Each row stands at its own number, so no name can point at another row.
constexpr bool KeywordRowsInOrder() {
    // Expands the same list a second time, now keeping only the numbers, so they can be compared
    // with the positions the rows take above.
    constexpr int numbers[] = {
#define KEYWORD(number, name, es, en, fr, de, it, nl) number,
#include "compiler/Keywords.def"
#undef KEYWORD
    };
    // A row numbered 5 standing at position 4 fails here, because numbers[4] is not 4.
    for (int i = 0; i < kKeywordSlots; ++i)
        if (numbers[i] != i) return false;
    return std::size(numbers) == kKeywordSlots;
}
// Evaluated at compile time, so a misnumbered or surplus row stops the build instead of shifting
// keywords at run time.
static_assert(KeywordRowsInOrder(), "keyword rows are numbered 0.. in order");

} // namespace

// Searched before the loaded table, which is why these English words work whichever language is
// loaded. The search uses 0 for "not found", so no entry may carry the number 0.
const std::array<WordNumber, 6> kWordConstants = {{
    {"ON", kKwOn},
    {"OFF", kKwOff},
    {"OPEN", kKwOpen},
    {"CLOSED", kKwClosed},
    {"TRUE", kKwTrue},
    {"FALSE", kKwFalse},
}};

// All six words reduce to kKwOn or kKwOff: CERRADA gives kKwOn rather than kKwClosed, and ABIERTA
// gives kKwOff rather than kKwOpen.
const std::array<WordNumber, 6> kSpanishFeminine = {{
    {"ENCENDIDA", kKwOn},
    {"CERRADA", kKwOn},
    {"VERDADERA", kKwOn},
    {"APAGADA", kKwOff},
    {"ABIERTA", kKwOff},
    {"FALSA", kKwOff},
}};

// The lookup walks these rows in order and does not stop at a match. No replacement here equals
// the token of a later row, so a word is rewritten at most once; keep that true when adding rows.
const std::array<AlternativeWord, 10> kAlternativeWords = {{
    {"OSCILATOR", "OSCILLATOR", -1},
    {"ONLINE", "OR", -1},
    {"PROTOCOL_BANCET_MSTP", "PROTOCOLO_BACNET_MSTP", -1},
    {"SUBSTRACT", "SUBTRACT", -1},
    {"WENN", "IF", kLanguageGerman},
    {"UI_CONFIGURATION", "AI_CONFIGURATION", -1},
    {"BI_CONFIGURATION", "AI_CONFIGURATION", -1},
    {"EE_WR", "EEPROM_WRITE", -1},
    {"RMT_X", "REMOTE_EXPANDED", -1},
    {"RMT_X_RF", "REMOTE_EXPANDED_RF", -1},
}};

// The numbers start at 1001, well above the last slot 198, so a parameter word cannot be mistaken
// for a keyword. Each entry carries its own number, so gaps such as 1014 to 1021 do no harm.
const std::array<WordNumber, 40> kParameterWords = {{
    {"PID_50MS", 1001},   {"PID_SP_IDX", 1002}, {"PID_SP_NR", 1003},     {"PID_PV", 1004},
    {"P_GAIN", 1005},     {"I_GAIN", 1006},     {"D_GAIN", 1007},        {"PID_MIN", 1008},
    {"PID_MAX", 1009},    {"PID_RF_IDX", 1010}, {"PID_SCALE", 1011},     {"PID_STAGES", 1012},
    {"PID_OFFSET", 1013}, {"PID_SP", 1014},     {"CL_RUN_TIME_H", 1021}, {"CL_ENABLES", 1022},
    {"CL_STAGES", 1023},  {"MT_SOURCE", 1031},  {"MT_COUNT", 1032},      {"PS_RUN", 1041},
    {"PS_SP_IDX", 1042},  {"PS_PV", 1043},      {"PS_TMR", 1044},        {"PS_MAIN_S", 1045},
    {"PS_SUB_S", 1046},   {"PS_ADB_EN", 1047},  {"PS_LEADER", 1048},     {"PS_RB_OUT", 1049},
    {"PS_RB_HCS", 1050},  {"PS_RB_FBK", 1051},  {"PS_RB_ALM", 1052},     {"PS_FLAGS", 1053},
    {"SS_1_STG", 1061},   {"SS_SP", 1062},      {"SS_START", 1063},      {"SS_TMR", 1064},
    {"SS_STAGES", 1065},  {"SS_LEADER", 1066},  {"SS_ADB_EN", 1067},     {"SS_MODE", 1068},
}};

// Windows-1252 bytes: Ñ 0xD1, ñ 0xF1, Ç 0xC7, ç 0xE7, é 0xE9, ä 0xE4.
const std::array<LanguageDirective, kScriptLanguages> kLanguageDirectives = {{
    {0,
     "ESPA",
     {"SPANISH",
      "ESPA\xD1"
      "OL",
      "ESPANOL"},
     "// Idioma del SCRIPT cambiado a Espa\xF1"
     "ol\n"},
    {1, "", {"ENGLISH", "", ""}, "// Language of SCRIPT changed to English\n"},
    {2,
     "FRAN",
     {"FRENCH",
      "FRAN\xC7"
      "AIS",
      "FRANCAIS"},
     "// Langue du SCRIPT chang\xE9"
     " en Fran\xE7"
     "ais\n"},
    {3,
     "",
     {"GERMAN", "DEUTSCH", ""},
     "// Sprache von SCRIPT auf Deutsch ge\xE4"
     "ndert\n"},
    {4, "", {"ITALIAN", "ITALIANO", ""}, "// Lingua SCRIPT cambiato in italiano\n"},
    {5, "", {"DUTCH", "NEDERLANDS", ""}, "// Taal van SCRIPT veranderd in Nederlands\n"},
}};
