#pragma once
// The script templates: the starting files of a script project as pure text.
// A script template holds its file's begin and end markers and, in the first
// file, a commented reference of the script language; the definitions template
// names every point of the chosen hardware with DEFINE lines. Both compile to
// nothing but their markers and definitions.
//
//   std::ostringstream text;
//   GenerateDefinitionsTemplate(text, options);  // false: unknown hardware index
//   GenerateScriptTemplates(text, options, 1);

#include <ostream>
#include <string>
#include <string_view>

#include "compiler/ScriptCompile.h" // CompilerOptions

// One row of the hardware list: the points that get DEFINE lines and the header line.
struct TemplateHardware {
    int inputs;
    int analogOutputs;
    int binaryOutputs;
    const char* header;
};
inline constexpr int kTemplateHardwareCount = 11;
// The lighting controllers (their outputs are latching relays).
inline constexpr int kFirstLightingHardware = 8;

// The row of a hardware index 0..10; nullptr outside.
const TemplateHardware* FindTemplateHardware(int index);

enum class PointKind { Input, AnalogOutput, BinaryOutput };
// " in slave 1" .. " in slave 4", or "", for point `number` of the hardware.
std::string SlaveSuffix(int hardware, PointKind kind, int number);

// The name a RES_BIT 1..255 gets in the full definitions list.
std::string ResBitName(int number, bool smallStack);

// A named section of the templates' fixed comment text (its lines with their
// "\n"): "reference", "email", "sms", "keywords", "flags", "definitions-notes",
// "definitions-intro". Empty for an unknown name.
std::string_view TemplateText(std::string_view section);

// Writes the definitions block. False when the hardware index is outside
// 0..10: the block then carries the compiler's error 2 in place of the hardware
// and no hardware definitions, and the caller reports it.
bool GenerateDefinitionsTemplate(std::ostream& out, const CompilerOptions& options);
// Writes the template of script file n (1..10); nothing for another n.
void GenerateScriptTemplates(std::ostream& out, const CompilerOptions& options, int n);
