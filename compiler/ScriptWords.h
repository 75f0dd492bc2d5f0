#pragma once
// The script language's words as the wizards check and translate them: the
// database object a token names, and a keyword in each script language. A
// word list of its own, with no file, no device and no DEFINE names; a
// translation loads its language into the keyword table every compiler shares.
//
//   ScriptWords words;
//   words.DatabaseObject("AI_5");                        // {kObjAI, 5}
//   std::string spanish;
//   words.TranslateKeyword(kLanguageSpanish, "IF", spanish); // "SI"

#include <array>
#include <memory>
#include <string>

struct CompilerState;

// The script languages, numbered as the user-interface languages (0..5).
inline constexpr int kLanguageSpanish = 0;
inline constexpr int kLanguageEnglish = 1;
inline constexpr int kLanguageGerman = 3;

// The minutes a trend definition may name; its code is the position + 1.
inline constexpr std::array<int, 7> kTrendIntervals{1, 5, 10, 15, 20, 30, 60};

class ScriptWords {
public:
    ScriptWords();
    ~ScriptWords();
    ScriptWords(const ScriptWords&) = delete;
    ScriptWords& operator=(const ScriptWords&) = delete;

    struct Object {
        int type = 0; // object type code; 0: the token names no database object
        int number = 1;
    };
    // The object an upper-case token names, as the compiler's operand parser reads it.
    Object DatabaseObject(std::string token);
    // The keyword of `word` in script language 0..5 (which stays loaded): its
    // number, with `translated` that keyword's word in the language; 0 with
    // `translated` the word itself when it is no keyword.
    int TranslateKeyword(int language, const std::string& word, std::string& translated);

private:
    std::unique_ptr<CompilerState> compiler_;
};
