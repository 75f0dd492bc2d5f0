/*
 * Lends the wizards the compiler's own operand parser and keyword lookup, run on a private
 * CompilerState; the leading "::" reaches the free TranslateKeyword, where the plain name would
 * find the member itself.
 */
#include "compiler/ScriptWords.h"

#include "compiler/CompilerState.h"
#include "compiler/Operands.h"
#include "compiler/Preprocessor.h"

ScriptWords::ScriptWords() : compiler_(std::make_unique<CompilerState>()) {}

ScriptWords::~ScriptWords() = default;

ScriptWords::Object ScriptWords::DatabaseObject(std::string token) {
    DbOperand operand;
    ParseDbOperand(*compiler_, operand, token);
    return {operand.type, operand.number};
}

int ScriptWords::TranslateKeyword(int language, const std::string& word, std::string& translated) {
    return ::TranslateKeyword(*compiler_, language, word, translated);
}
