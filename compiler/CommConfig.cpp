/*
 * Turns the port protocols, controller target and memory expansion held in the configuration
 * registers into one configuration code, then tests a remote point against the port masks kept for
 * that code. CheckCommConfig does the first step once and leaves the code in the compiler state;
 * later definitions go straight to CommConfigAllows. The row lookup, the listing line and the COM1
 * query read the same code, so until it is fixed they answer for code 0.
 */
#include "compiler/CommConfig.h"

#include "compiler/ConfigSys.h"
#include "compiler/Keywords.h"
#include "compiler/Operands.h"
#include "platform/io/TextFile.h"

// A configuration needs a row here and one with the same code in kTruthTable. Both array sizes are
// fixed by hand, so a dropped row would still compile and leave a zero-filled row at the end.
const std::array<CommConfigRow, kCommConfigRows> kCommConfigTable{{
    {0, "COMM_CFG_NULL", "Null configuration, no remote points"},
    {1, "COMM_CFG_B1", "Base TQ: All ports are slaves, no remote points"},
    {2, "COMM_CFG_B2", "Base TQ: COM2 RMT, no expanded remotes"},
    {3, "COMM_CFG_B3", "Base TQ: COM1 RMT, no expanded remotes"},
    {4, "COMM_CFG_B4", "Base TQ: COM1 RMT, no expanded remotes"},
    {101, "COMM_CFG_DC1", "DualCore: All ports are slaves, no remote points"},
    {102, "COMM_CFG_DC2", "DualCore: No RMT, only COM2 RMT_X_RF"},
    {103, "COMM_CFG_DC3", "DualCore: No RMT, only COM3 RMT_X_RF"},
    {104, "COMM_CFG_DC4", "DualCore: COM2 RMT + COM2 RMT_X + COM2 RMT_X_RF"},
    {105, "COMM_CFG_DC5", "DualCore: COM2 RMT, no expanded remotes"},
    {106, "COMM_CFG_DC6", "DualCore: COM2 RMT + COM2 RMT_X + COM3 RMT_X_RF"},
    {107, "COMM_CFG_DC7", "DualCore: COM2 RMT + COM3 RMT_X + COM3 RMT_X_RF"},
    {108, "COMM_CFG_DC8", "DualCore: COM1 RMT + COM1 RMT_X + COM1 RMT_X_RF"},
    {109, "COMM_CFG_DC9", "DualCore: COM1 RMT, no expanded remotes"},
    {110, "COMM_CFG_DC10", "DualCore: COM1 RMT + COM3 RMT_X_RF"},
    {111, "COMM_CFG_DC11", "DualCore: COM1 RMT + COM3 RMT_X + COM3 RMT_X_RF"},
    {112, "COMM_CFG_DC12", "DualCore: COM1 RMT + COM2 RMT_X + COM2 RMT_X_RF"},
    {113, "COMM_CFG_DC13", "DualCore: COM1 RMT, no expanded remotes (no COM2)"},
    {114, "COMM_CFG_DC14", "DualCore: COM1 RMT + COM2 RMT_X + COM3 RMT_X_RF"},
    {115, "COMM_CFG_DC15", "DualCore: COM1 RMT + COM3 RMT_X + COM3 RMT_X_RF, (no COM2) "},
    {201, "COMM_CFG_NV1", "NVRAM: All ports are slaves, no remote points"},
    {202, "COMM_CFG_NV2", "NVRAM: COM2 RMT + COM2 RMT_X + COM2 RMT_X_RF"},
    {203, "COMM_CFG_NV3", "NVRAM: COM1 RMT + COM1 RMT_X + COM1 RMT_X_RF"},
    {204, "COMM_CFG_NV4", "NVRAM: COM1 RMT + COM2 RMT_X + COM2 RMT_X_RF"},
}};

namespace {

// Each bit sits at the port number itself and bit 0 stays unused: COM1 is 2, COM2 is 4, COM3 is 8,
// so kCom1 | kCom3 is 10.
constexpr int kCom1 = 1 << 1;
constexpr int kCom2 = 1 << 2;
constexpr int kCom3 = 1 << 3;

// The ports on which each kind of remote point is allowed.
struct TruthRow {
    int code;
    int remote;
    int expanded;
    int expandedRf;
};
constexpr std::array<TruthRow, 23> kTruthTable{{
    {1, 0, 0, 0},
    {2, kCom2, 0, 0},
    {3, kCom1, 0, 0},
    {4, kCom1, 0, 0},
    {101, 0, 0, 0},
    {102, 0, 0, kCom3},
    {103, 0, kCom3, kCom3},
    {104, kCom2, kCom2, kCom2},
    {105, kCom2, 0, 0},
    {106, kCom2, kCom2, kCom3},
    {107, kCom2 | kCom3, kCom3, kCom3},
    {108, kCom1, kCom1, kCom1},
    {109, kCom1, 0, 0},
    {110, kCom1 | kCom3, 0, kCom3},
    {111, kCom1 | kCom3, kCom3, kCom3},
    {112, kCom1, kCom2, kCom2},
    {113, kCom1, 0, 0},
    {114, kCom1 | kCom3, kCom2, kCom3},
    {115, kCom1 | kCom3, kCom3, kCom3},
    {201, 0, 0, 0},
    {202, kCom2, kCom2, kCom2},
    {203, kCom1, kCom1, kCom1},
    {204, kCom1, kCom2, kCom2},
}};

constexpr int kBaseFirst = 1;
constexpr int kDualCoreBase = 100;
constexpr int kDualCoreNoMaster = 101;
constexpr int kNvramNoMaster = 201;

bool Allowed(const TruthRow& row, int keyword, int port) {
    // The range test must come before the shift, as shifting by a negative count is undefined.
    if (port < 1 || port > kCompilerPorts) return false;
    const int bit = 1 << port;
    switch (keyword) {
    case kKwRemote:
        return (row.remote & bit) != 0;
    case kKwRemoteExpanded:
        return (row.expanded & bit) != 0;
    case kKwRemoteExpandedRf:
        return (row.expandedRf & bit) != 0;
    default:
        return false;
    }
}

} // namespace

int CommConfigIndex(const CompilerState& compiler) {
    const int code = compiler.m_commConfigCode;
    for (int row = 0; row < kCommConfigRows; ++row)
        if (kCommConfigTable[static_cast<std::size_t>(row)].code == code) return row;
    return 0;
}

std::string TruthTableLine(const CompilerState& compiler) {
    const CommConfigRow& row = kCommConfigTable[static_cast<std::size_t>(CommConfigIndex(compiler))];
    // The copies give Format terminated strings, which a string_view does not promise; they live
    // until the call returns.
    return Format("// Truth table configuration [%s] %s allowed on this mode.\n",
                  std::string(row.name).c_str(), std::string(row.description).c_str());
}

bool RemotesOnModbusPort(const CompilerState& compiler) {
    const int code = compiler.m_commConfigCode;
    // These are the codes CheckCommConfig builds when m1 is set: 3 or 4, 100 + 8 up to 115, and
    // 203 or 204. A change to its arithmetic has to be matched here.
    return code == 3 || code == 4 || (code >= 108 && code <= 115) || code == 203 || code == 204;
}

CompileError CommConfigAllows(CompilerState& compiler, int keyword, int port) {
    // This runs before the port test, so a definition that is then refused has still made the
    // reservation. While the count is zero the flag stays pending for a later call.
    if (compiler.m_remoteReservationPending && ReservedRemoteCount(compiler) != 0) {
        compiler.m_remoteReservationPending = 0;
        for (CommPortRecord& record : compiler.m_commPort)
            record.rfPoints = kReservedRemotePoints;
        compiler.m_reservedRemoteCount = kReservedRemotePoints;
    }
    for (const TruthRow& row : kTruthTable)
        if (row.code == compiler.m_commConfigCode)
            return Allowed(row, keyword, port) ? kNoCompileError : kErrExpandedConfiguration;
    return kErrExpandedConfiguration;
}

CompileError CheckCommConfig(CompilerState& compiler, int keyword, int port) {
    if (compiler.m_commConfigCode != 0) return CommConfigAllows(compiler, keyword, port);

    const bool exp = g_configSys.Register(kCfgAcc32KQ) == kConfigEnable;
    const bool dc = g_configSys.Register(kCfgTarget) == kTargetDualCore;
    const bool m1 = g_configSys.Register(kCfgCom1Protocol) == kProtocolModbusMaster;
    const bool o2 = g_configSys.Register(kCfgCom2Protocol) == kProtocolOptomuxMaster;
    const bool o3 = g_configSys.Register(kCfgCom3Protocol) == kProtocolOptomuxMaster;
    const int r = g_configSys.Register(kCfgCom3Rmt51Master) == kMasterCom3 ? 1 : 0;

    // Errors found here return before a code is stored, so the next definition starts from the
    // registers again.
    switch (keyword) {
    case kKwRemoteExpanded:
        if (!dc && (!exp || port == 3)) return kErrExpandedNeedsMemory;
        break;
    case kKwRemoteExpandedRf:
        if (!exp && !dc) return kErrExpandedNeedsMemory;
        if (exp && port == 3) return kErrRemoteProtocolConfig;
        break;
    case kKwRemote:
        break;
    default:
        return kErrRemoteSyntax;
    }

    // Memory expansion is tested first, so a DualCore target that also has it gets an NVRAM code,
    // and the COM3 protocol plays no part.
    if (exp) {
        if (!o2 && !m1) {
            // The code is kept although this definition fails. The next one skips the registers,
            // meets the all-zero row 201 and gets kErrExpandedConfiguration instead.
            compiler.m_commConfigCode = kNvramNoMaster;
            return kErrRemoteProtocolConfig;
        }
        compiler.m_commConfigCode = m1 && o2 ? 204 : m1 ? 203 : 202;
    } else if (dc) {
        if (!m1 && !o2 && !o3) {
            compiler.m_commConfigCode = kDualCoreNoMaster;
            return kErrRemoteProtocolConfig;
        }
        // The flags form a binary number: m1 and o2 set with o3 and r at 0 give 100 + 8 + 4 = 112.
        // At least one master is set here, so the smallest result is 102.
        compiler.m_commConfigCode = kDualCoreBase + 8 * m1 + 4 * o2 + 2 * o3 + r;
    } else {
        compiler.m_commConfigCode = kBaseFirst + 2 * m1 + o2;
    }
    return CommConfigAllows(compiler, keyword, port);
}
