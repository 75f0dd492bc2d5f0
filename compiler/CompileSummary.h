#pragma once
// What a good compile tells: the summary message (the used PLCs, the three
// stacks, the highest registers the program names itself, the changed
// sections), the 16-byte statistics record compileProcess, the usage file
// "script_usage.txt", and the five warnings.

#include <array>
#include <cstdint>
#include <string>

#include "compiler/CompilerState.h"

inline constexpr int kPlcCapacity = 400; // blocks per PLC
inline constexpr int kCompileProcessAddress = 32435;
inline constexpr int kCompileProcessBytes = 16;

// A stack collision: the program's own registers reach into a stack's range.
bool StackCollision(const CompilerState& compiler);
// The statistics record of the compile (m_stackCollision set first).
CompileProcessRecord BuildCompileProcess(const CompilerState& compiler);
std::array<std::uint8_t, kCompileProcessBytes> CompileProcessBytes(const CompileProcessRecord& record);

// The six parts of the summary: PLC lines, ADF, RES_FLT and RES_BIT stacks, the
// highest registers, the changed sections (label in the user's language).
std::array<std::string, 6> SummaryParts(const CompilerState& compiler);
// "Script compiled with no errors." and the parts, in the user's language.
std::string SummaryMessage(const std::array<std::string, 6>& parts);
// The text of "script_usage.txt".
std::string UsageText(const std::array<std::string, 6>& parts, const CompileProcessRecord& record);

// The warnings of a good compile whose flags are set, in their order; the
// EEPROM one not while the compile is in gateway scope.
std::vector<std::string> CompileWarnings(const CompilerState& compiler);
