#pragma once
// The program text of the HVAC application wizard as pure code: the sixteen
// applications (button, caption, kind, header comment), the presets of the
// option dialogs, the part every application shares, the bodies of the five
// kinds that write more than it, and the translation of the English program
// into a script language.
//
//   HvacNames names = FreeNames();
//   PresetNames(HvacKind::Vav, names);                 // what the names dialog shows
//   std::string program = WizardProgram(*FindHvacApplication(2279), answers, names, setPoint);
//   ScriptWords words;                                 // keyword language none, no DEFINE names
//   std::string spanish = ScriptLanguageHeader(0) + TranslateScriptLine(words, 0, "IF X = ON\n");

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "compiler/ScriptWords.h"
#include "state/Language.h"
#include "wizards/qJnameIO.h"
#include "wizards/qaWizard.h"

class TextFile;

enum class HvacKind { Basic, Generic, AirHandlingUnit, FanAndCoil, Vav, Lighting };

// One application button of the wizard.
struct HvacApplication {
    int button;         // control id
    Texts6 caption;     // cp1252
    HvacKind kind;
    const char* header; // the comment written after the first separator
};
const std::vector<HvacApplication>& HvacApplications();
// The row of a button; nullptr for another control.
const HvacApplication* FindHvacApplication(int button);

// The kinds that ask for a set point, and those that show the names dialog.
bool AsksSetPoint(HvacKind kind);
bool AsksNames(HvacKind kind);

// What the names dialog holds and returns; numbering as there: inputs and binary
// outputs from 1 (entry 0 unused), analog output n at n - 1.
struct HvacNames {
    std::array<QjInputEntry, kQjInputs + 1> inputs;
    std::array<std::string, kQjInputs + 1> binaryOutputs;
    std::array<std::string, kQjAnalogOutputs> analogOutputs;
};
// Every slot free, as the names dialog's reset leaves it.
HvacNames FreeNames();
void PresetNames(HvacKind kind, HvacNames& names);

// The set-point dialog's four fields.
struct HvacSetPoint {
    std::string name;
    std::string bandName;
    float value = 22.5f;
    float band = 1.5f;
};
void PresetSetPointNames(HvacSetPoint& setPoint); // the names the three kinds preset

// The name binary input 1 carries in the run-mode section.
std::string ExternalEnableName(HvacKind kind, const HvacNames& names);

// The trend interval in minutes of the Q&A wizard's index 0..6 (60 for another).
int TrendMinutes(int intervalIndex);

// The part every application shares, from the answers; sets answers.m_trendMinutes
// when trends are wanted.
void WriteWizardCommonPart(std::string& out, QaWizardAnswers& answers, const std::string& externalEnableName);

// The body after the common part ("\nEND\n" alone for the basic applications).
void WriteApplicationBody(std::string& out, HvacKind kind, const QaWizardAnswers& answers, const HvacNames& names,
                          const HvacSetPoint& setPoint);

// The whole English program of one application: separator, header, common part
// and body. answers.m_trendMinutes is updated as the common part says.
std::string WizardProgram(const HvacApplication& application, QaWizardAnswers& answers, const HvacNames& names,
                          const HvacSetPoint& setPoint);

// --- translation ---

// The first lines of the translated file: the language directive and a credit
// comment (English for a language outside 0..5).
std::string ScriptLanguageHeader(int language);

// One line of the English program (with or without its "\n") in `language`:
// keywords in that language, the four point kinds with its prefixes, comments
// from "//" on, program names, numbers and other operands as written. Works on
// whole lines of any length. `compiler` should know no DEFINE names.
std::string TranslateScriptLine(ScriptWords& words, int language, std::string_view line);

// Every line of `in` (read whole, whatever its length) translated into `out`.
void TranslateScriptLines(ScriptWords& words, int language, TextFile& in, TextFile& out);
