#pragma once
// The communication configuration of a compile: the first remote-point
// definition fixes it from the "config." registers (controller target, memory
// expansion, port protocols), and every remote-point definition is tested
// against the truth table of that configuration.

#include <array>
#include <string>
#include <string_view>

#include "compiler/CompilerState.h"
#include "compiler/Diagnostics.h"

inline constexpr int kCommConfigRows = 24;
// The configurations whose expanded remote points are Modbus points of COM1.
inline constexpr int kCommConfigDc8 = 108;
inline constexpr int kCommConfigNv3 = 203;

struct CommConfigRow {
    int code;
    std::string_view name;        // up to 19 characters
    std::string_view description; // up to 59 characters
};
// Row 0 stands for a configuration not fixed yet and for every code outside the table.
extern const std::array<CommConfigRow, kCommConfigRows> kCommConfigTable;

// The table row 0..23 of m_commConfigCode.
int CommConfigIndex(const CompilerState& compiler);
// "// Truth table configuration [%s] %s allowed on this mode.\n" with the name and
// description of the compile's configuration.
std::string TruthTableLine(const CompilerState& compiler);
// The configurations whose remote points poll COM1, the Modbus port (B3, B4,
// DC8..DC15, NV3, NV4).
bool RemotesOnModbusPort(const CompilerState& compiler);

// For each remote-point definition: keyword 73 "REMOTE", 192 "REMOTE_EXPANDED" or
// 193 "REMOTE_EXPANDED_RF", port 1..3. The first one fixes the configuration.
// kNoCompileError when allowed, else the error for the caller to report
// (kErrRemoteSyntax, kErrRemoteProtocolConfig, kErrExpandedNeedsMemory or
// kErrExpandedConfiguration).
CompileError CheckCommConfig(CompilerState& compiler, int keyword, int port);

// The truth-table check for the fixed configuration: kNoCompileError or
// kErrExpandedConfiguration. The first check
// with a configuration that reserves remote points counts them.
CompileError CommConfigAllows(CompilerState& compiler, int keyword, int port);
