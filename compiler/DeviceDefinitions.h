#pragma once
// The definitions of the controller's devices and sections: trend logs (TREND),
// remote points (REMOTE, REMOTE_EXPANDED, REMOTE_EXPANDED_RF), wireless links
// (WIRELESS_LINK), serial ports (COMM) and analog inputs (AI_CONFIGURATION).
// Each statement is checked, recorded in the compiler state and written into
// "script.pr2" as a data line that the section writer reads: "GRAPH[", "RMT[",
// "RMT_X[", "RMT_X_RF[", "WLS[" and "SYS[".

#include <array>
#include <string_view>

#include "compiler/Definitions.h"

int CompileTrend(DefinitionStatement& statement);
int CompileRemote(DefinitionStatement& statement);
int CompileWirelessLink(DefinitionStatement& statement);
int CompileComm(DefinitionStatement& statement);
int CompileAiConfiguration(DefinitionStatement& statement);

// The analog-input type names and their type codes; a byte constant with the
// value of the code may stand for the name.
struct AiTypeName {
    std::string_view name;
    int code;
};
extern const std::array<AiTypeName, 28> kAiTypeNames;

// The baud rates of BAUD_RATE, by their code 0..6.
inline constexpr std::array<int, 7> kBaudRates{2400, 4800, 9600, 19200, 38400, 57600, 76800};
