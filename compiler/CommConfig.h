#pragma once
// The communication configuration of a compile: the first remote-point
// definition fixes it from the "config." registers (controller target, memory
// expansion, port protocols), and every remote-point definition is tested
// against the truth table of that configuration.

#include <array>
#include <string_view>

#include "compiler/CompilerState.h"

inline constexpr int kCommConfigRows = 24;

struct CommConfigRow {
    int code;
    std::string_view name;        // up to 19 characters
    std::string_view description; // up to 59 characters
};
// Row 0 stands for a configuration not fixed yet and for every code outside the table.
extern const std::array<CommConfigRow, kCommConfigRows> kCommConfigTable;

// The table row 0..23 of m_commConfigCode.
int CommConfigIndex(const CompilerState& compiler);

// For each remote-point definition: keyword 73 "REMOTE", 192 "REMOTE_EXPANDED" or
// 193 "REMOTE_EXPANDED_RF", port 1..3. The first one fixes the configuration.
// 0 when allowed, else the error code 140, 230, 231 or 232 for the caller to report.
int CheckCommConfig(CompilerState& compiler, int keyword, int port);

// The truth-table check for the fixed configuration: 0 or 232. The first check
// with a configuration that reserves remote points counts them.
int CommConfigAllows(CompilerState& compiler, int keyword, int port);
