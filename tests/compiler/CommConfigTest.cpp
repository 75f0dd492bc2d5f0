// The communication configuration: its table rows, the code the first
// remote-point definition fixes from the configuration registers, the truth
// table and the reservation of remote points.

#include <gtest/gtest.h>

#include "compiler/CommConfig.h"

#include "compiler/Diagnostics.h"
#include "compiler/Keywords.h"
#include "tests/compiler/CompilerTestSupport.h"

namespace {

TEST(CommConfigTable, RowsByCode) {
    CompilerState compiler;
    for (std::size_t row = 0; row < kCommConfigTable.size(); ++row) {
        const CommConfigRow& r = kCommConfigTable[row];
        EXPECT_LE(r.name.size(), 19u);
        EXPECT_LE(r.description.size(), 59u);
        compiler.m_commConfigCode = r.code;
        // Looking up each row's own code must lead back to that row, so two rows with the same
        // code would fail here.
        EXPECT_EQ(CommConfigIndex(compiler), static_cast<int>(row)) << r.name;
    }
    // Codes without a row fall back to index 0, among them 5 and 116, which lie just past 4 and
    // 115, codes the registers can produce.
    for (int code : {-1, 5, 100, 116, 200, 205, 1000}) {
        compiler.m_commConfigCode = code;
        EXPECT_EQ(CommConfigIndex(compiler), 0) << code;
    }
    // The trailing space is part of the text, so trimming the table would fail here.
    EXPECT_EQ(kCommConfigTable[19].description.back(), ' ');
}

class CommConfig : public CompilerTest {
protected:
    // Writes all six registers the tests vary, so a case takes none of them from the case before.
    // They live in the global g_configSys, not in the compiler state.
    void Registers(int target, int exp, int com1, int com2, int com3, int master) {
        g_configSys.m_register[kCfgTarget] = target;
        g_configSys.m_register[kCfgAcc32KQ] = exp;
        g_configSys.m_register[kCfgCom1Protocol] = com1;
        g_configSys.m_register[kCfgCom2Protocol] = com2;
        g_configSys.m_register[kCfgCom3Protocol] = com3;
        g_configSys.m_register[kCfgCom3Rmt51Master] = master;
    }
    static constexpr int kSlave = 1;  // PROTOCOL_OPTOMUX_SLAVE
    static constexpr int kOpto = 5;   // PROTOCOL_OPTOMUX_MASTER
    static constexpr int kModbus = 6; // PROTOCOL_MODBUS_MASTER
};

TEST_F(CommConfig, DefaultsFixTheBaseConfigurationWithoutRemotePoints) {
    EXPECT_EQ(CheckCommConfig(compiler, kKwRemoteExpanded, 2), 231);
    EXPECT_EQ(compiler.m_commConfigCode, 0); // fixes nothing
    // The plain remote definition fixes code 1, the base value with no master on either port, and
    // is refused all the same. A refusal therefore does not mean that the code is still 0.
    EXPECT_EQ(CheckCommConfig(compiler, kKwRemote, 2), 232);
    EXPECT_EQ(compiler.m_commConfigCode, 1);

    g_quietMode = 1;
    StageFile stage;
    ReportCompileError(compiler, stage.file, kErrExpandedConfiguration);
    // The expected text is that of the configuration fixed above, so the report has to follow the
    // CheckCommConfig calls.
    EXPECT_NE(
        stage.Bytes().find("// Truth table configuration [COMM_CFG_B1] Base TQ: All ports are slaves, no "
                           "remote points allowed on this mode.\r\n"),
        std::string::npos);
}

TEST_F(CommConfig, DualCoreWithMastersOnEveryPort) {
    // Every term of the dual-core sum is present: 100 + 8 + 4 + 2 + 1 = 115.
    Registers(kTargetDualCore, 0, kModbus, kOpto, kOpto, kMasterCom3);
    // Port 2 is refused for this keyword, yet the call fixes the code, and the three calls below
    // are judged against 115.
    EXPECT_EQ(CheckCommConfig(compiler, kKwRemote, 2), 232);
    EXPECT_EQ(compiler.m_commConfigCode, 115);
    EXPECT_EQ(CheckCommConfig(compiler, kKwRemoteExpanded, 3), 0);
    EXPECT_EQ(CheckCommConfig(compiler, kKwRemote, 1), 0);
    EXPECT_EQ(CheckCommConfig(compiler, kKwRemoteExpandedRf, 1), 232);
    // 115 reserves no remote points
    EXPECT_EQ(compiler.m_remoteReservationPending, 1);
    EXPECT_EQ(compiler.m_reservedRemoteCount, 0);
}

// One row: the six register values, the definition to check, and the expected result and code. A
// code of 0 means that the call was refused before it fixed a configuration.
struct FixCase {
    int target;
    int exp;
    int com1;
    int com2;
    int com3;
    int master;
    int keyword;
    int port;
    int result;
    int code; // fixed afterwards
};

TEST_F(CommConfig, TheCodeFromTheRegisters) {
    constexpr int D = kTargetDualCore;
    // With a Modbus master on COM1, an Optomux master on COM3 and no COM3 master flag, the
    // dual-core sum is 100 + 8 + 2 = 110. With memory expansion the base sum is raised by 200, so
    // masters on COM1 and COM2 give 200 + 1 + 2 + 1 = 204.
    for (const FixCase& c : {
             // base controller: 1 + 2 * Modbus master on COM1 + Optomux master on COM2
             FixCase{0, 0, kModbus, kSlave, kSlave, 1, kKwRemote, 1, 0, 3},
             FixCase{2, 0, kSlave, kOpto, kSlave, 1, kKwRemote, 2, 0, 2},
             FixCase{0, 0, kModbus, kOpto, kSlave, 1, kKwRemote, 1, 0, 4},
             // dual core: 100 + 8 m1 + 4 o2 + 2 o3 + the COM3 master flag
             FixCase{D, 0, kSlave, kSlave, kOpto, 0, kKwRemoteExpandedRf, 3, 0, 102},
             FixCase{D, 0, kSlave, kSlave, kOpto, 1, kKwRemoteExpanded, 3, 0, 103},
             FixCase{D, 0, kModbus, kSlave, kSlave, 0, kKwRemoteExpanded, 1, 0, 108},
             FixCase{D, 0, kModbus, kSlave, kOpto, 0, kKwRemote, 3, 0, 110},
             FixCase{D, 0, kSlave, kSlave, kSlave, 1, kKwRemote, 1, 230, 101},
             // memory expansion
             FixCase{0, 1, kSlave, kOpto, kSlave, 1, kKwRemoteExpandedRf, 2, 0, 202},
             FixCase{0, 1, kModbus, kSlave, kSlave, 1, kKwRemoteExpanded, 1, 0, 203},
             FixCase{0, 1, kModbus, kOpto, kSlave, 1, kKwRemoteExpanded, 2, 0, 204},
             FixCase{0, 1, kSlave, kSlave, kSlave, 1, kKwRemote, 1, 230, 201},
             // refusals before anything is fixed
             FixCase{D, 1, kModbus, kSlave, kSlave, 1, kKwRemote, 1, 0, 203}, // the expansion decides
             FixCase{0, 1, kModbus, kSlave, kSlave, 1, kKwRemoteExpandedRf, 3, 230, 0},
             FixCase{0, 1, kModbus, kSlave, kSlave, 1, kKwRemoteExpanded, 3, 231, 0},
             FixCase{0, 0, kModbus, kSlave, kSlave, 1, kKwRemoteExpandedRf, 1, 231, 0},
             FixCase{D, 0, kModbus, kSlave, kSlave, 1, 74, 1, 140, 0},
         }) {
        // Without the reset, the first row's code would stay fixed and decide all the later rows.
        ResetCompileState(compiler);
        Registers(c.target, c.exp, c.com1, c.com2, c.com3, c.master);
        SCOPED_TRACE(testing::Message()
                     << "keyword " << c.keyword << " port " << c.port << " code " << c.code);
        EXPECT_EQ(CheckCommConfig(compiler, c.keyword, c.port), c.result);
        // The result alone does not show whether a code was fixed: 230 comes with 101 and 201 in
        // some rows and with 0 in another.
        EXPECT_EQ(compiler.m_commConfigCode, c.code);
    }
}

TEST_F(CommConfig, TheFirstDefinitionFixesTheConfigurationForTheCompile) {
    Registers(kTargetDualCore, 0, kSlave, kSlave, kSlave, 1);
    // All ports are slaves and only the flag adds to the sum, so 100 + 1 = 101 is fixed although
    // the call is refused.
    EXPECT_EQ(CheckCommConfig(compiler, kKwRemote, 1), 230);
    Registers(kTargetDualCore, 0, kModbus, kSlave, kSlave, 0); // too late for this compile
    // The registers would now give 108, which accepts this definition, but 101 still holds. Only
    // after the reset below does the same call return 0.
    EXPECT_EQ(CheckCommConfig(compiler, kKwRemote, 1), 232);
    EXPECT_EQ(compiler.m_commConfigCode, 101);
    ResetCompileState(compiler);
    Registers(kTargetDualCore, 0, kModbus, kSlave, kSlave, 0);
    EXPECT_EQ(CheckCommConfig(compiler, kKwRemote, 1), 0);
}

TEST_F(CommConfig, TheReservationIsCountedOnce) {
    Registers(kTargetDualCore, 0, kModbus, kSlave, kSlave, 0); // 108 reserves ten remote points
    EXPECT_EQ(CheckCommConfig(compiler, kKwRemote, 1), 0);
    // The pending mark is cleared once the points are reserved. Code 115 above reserves none and
    // leaves it set.
    EXPECT_EQ(compiler.m_remoteReservationPending, 0);
    EXPECT_EQ(compiler.m_reservedRemoteCount, 10);
    for (const CommPortRecord& port : compiler.m_commPort)
        EXPECT_EQ(port.rfPoints, 10);
    // 13 is a marker that no reservation here produces. If the next accepted definition reserved
    // again, the value would change, by being either overwritten with 10 or added to.
    compiler.m_commPort[0].rfPoints = 13;
    EXPECT_EQ(CheckCommConfig(compiler, kKwRemoteExpandedRf, 1), 0);
    EXPECT_EQ(compiler.m_commPort[0].rfPoints, 13);
    // COM2 is a slave under 108, so port 2 is refused even though definitions on port 1 were
    // accepted before it.
    EXPECT_EQ(CheckCommConfig(compiler, kKwRemote, 2), 232); // a refused pair is refused however often
}

} // namespace
