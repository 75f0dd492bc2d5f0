// Configuration statements: the reset run and its defaults, keys and value words
// in any case, the refusals of every key, the COM3 rule, the present flags, and
// the limit and alarm records.

#include <gtest/gtest.h>

#include "compiler/ConfigSys.h"

#include "platform/io/Encoding.h"
#include "tests/compiler/CompilerTestSupport.h"

namespace {

class ConfigStatement : public CompilerTest {
protected:
    int Statement(std::initializer_list<std::string> tokens) {
        SetTokens(tokens);
        return g_configSys.ParseConfigStatement();
    }
    int Set(const std::string& key, const std::string& value) { return Statement({key, "=", value}); }
    int Reg(int slot) const { return g_configSys.Register(slot); }
    void DualCore() { ASSERT_EQ(Set("CONFIG.TARGET", "HELVANE_HV_TQ30D"), 0); }
};

TEST_F(ConfigStatement, TheResetRunEndsInsideItsInitialisationWithTheDefaults) {
    ASSERT_EQ(Set("config.com2.address", "9"), 0);
    ASSERT_EQ(Statement({"config.alarm", "=", "RES_BIT_3", "HELLO"}), 0);
    g_configSys.m_templateMode = g_configSys.m_writeSectionFiles = 1;
    CompilerState other;
    ResetConfigForCompile(other);
    EXPECT_TRUE(desktop.OpenedDialogs().empty());
    EXPECT_EQ(g_configSys.m_compiler, &other);
    EXPECT_EQ(g_configSys.m_register, DefaultConfigRegisters());
    EXPECT_EQ(g_configSys.m_present, (std::array<int, kConfigSlots>{}));
    EXPECT_EQ(g_configSys.m_alarmCount, 0);
    EXPECT_EQ(g_configSys.m_alarms[0].text, "ALARM_MESSAGE_00");
    EXPECT_EQ(g_configSys.m_alarms[7].trigger, 251);
    EXPECT_EQ(g_configSys.m_alarms[7].text, "ALARM_MESSAGE_07");
    EXPECT_EQ(g_configSys.m_limits[15].first, 1);
    EXPECT_EQ(g_configSys.m_templateMode + g_configSys.m_writeSectionFiles + g_configSys.m_gatewayTarget, 0);
    EXPECT_EQ(g_configSys.m_com3BacnetMaxMaster, 127);
    EXPECT_EQ(g_configSys.m_com3BacnetId, 65535);
}

TEST_F(ConfigStatement, ACompilerThatEndsIsNoLongerTheRegistersParser) {
    {
        CompilerState other;
        ResetConfigForCompile(other);
        ASSERT_EQ(g_configSys.m_compiler, &other);
    }
    EXPECT_EQ(g_configSys.m_compiler, nullptr);
    EXPECT_EQ(g_configSys.ParseConfigNumber("5", 0, 9), -1); // nothing to parse with, nothing dangling
    ResetConfigForCompile(compiler);
    { CompilerState unbound; }
    EXPECT_EQ(g_configSys.m_compiler, &compiler); // another compiler's end leaves it alone
}

TEST_F(ConfigStatement, Defaults) {
    struct Default {
        int slot;
        int value;
    };
    for (const Default& d : {Default{kCfgTarget, 0},
                             Default{kCfgCom1Address, 1},
                             Default{kCfgCom2Address, 2},
                             Default{kCfgCom3Address, 3},
                             Default{kCfgCom1Baud, 2},
                             Default{kCfgCom1Stop, 1},
                             Default{kCfgCom1Protocol, 1},
                             Default{kCfgCom1BacnetId, 65535},
                             Default{kCfgCom1BacnetRfToWatch, 256},
                             Default{kCfgCom1RegisterWriteAction, 1},
                             Default{kCfgCom2PriorityMaxRmt, 0},
                             Default{kCfgCom2PriorityPeriod, 25},
                             Default{kCfgCom3Rmt51Master, 1},
                             Default{kCfgDstSummerMonth, 4},
                             Default{kCfgDstSummerHour, 2},
                             Default{kCfgDstWinterMonth, 10},
                             Default{kCfgDstWinterDay, 30},
                             Default{kCfgDstWinterHour, 3},
                             Default{kCfgMapClockAndCalendar, 255},
                             Default{kCfgDynamicMemorySection3, 0}})
        EXPECT_EQ(Reg(d.slot), d.value) << kConfigKeyTable[d.slot].key;
}

TEST_F(ConfigStatement, SyntaxAndKeys) {
    EXPECT_EQ(Statement({"CONFIG.COM1.BAUD", "BAUD_9600"}), 211);
    EXPECT_EQ(Statement({"CONFIG.COM1.BAUD", "==", "BAUD_9600"}), 212);
    EXPECT_EQ(Statement({"CONFIG.COM1.BAUD", ":", "BAUD_9600"}), 212);
    EXPECT_EQ(Set("CONFIG.COM1.BAUDRATE", "BAUD_9600"), 213);
    EXPECT_EQ(Set("CONFIG.", "1"), 213);
    EXPECT_EQ(Set("config.Com1.Baud", "baud_19200"), 0);
    EXPECT_EQ(Reg(kCfgCom1Baud), 3);
    // keys longer than 32 characters are known by their first 32
    EXPECT_EQ(Set("CONFIG.COM2.RMTSTATUS.STARTRESBI", "12"), 0);
    EXPECT_EQ(Reg(kCfgCom2RmtStatusStartResBit), 12);
    EXPECT_EQ(Set("CONFIG.PLC.REMOTEPOINTOVERRIDEBLOCKS", "7"), 0);
    EXPECT_EQ(Reg(kCfgPlcRemotePointOverrideBlock), 7);
    EXPECT_EQ(Set("CONFIG.COM2.RMTSTATUS.STARTRES", "12"), 213);
    std::vector<std::string_view> longKeys;
    for (const ConfigKey& k : kConfigKeyTable)
        if (k.key.size() > kConfigKeySignificant) longKeys.push_back(k.key);
    EXPECT_EQ(longKeys, (std::vector<std::string_view>{
                            "config.com1.BACnetRFtimeToOffline", "config.com1.modbus.singMultCoilWriteAction",
                            "config.com1.modbus.singMultRegWriteAction", "config.com2.rmtStatus.startResBit",
                            "config.com3.bridge.alternateAddress", "config.plc.remotePointOverrideBlock"}));
}

struct StatementCase {
    const char* key;
    const char* value;
    int result;
    int stored; // the register afterwards (its default when refused)
};

class ConfigValues : public ConfigStatement, public testing::WithParamInterface<StatementCase> {};

TEST_P(ConfigValues, StoreOrRefuse) {
    const StatementCase& c = GetParam();
    int slot = -1;
    for (std::size_t i = 0; i < kConfigKeyTable.size(); ++i)
        if (EqualsNoCase(kConfigKeyTable[i].key, c.key)) slot = static_cast<int>(i);
    ASSERT_GE(slot, 0) << c.key;
    EXPECT_EQ(Set(c.key, c.value), c.result) << c.key << " = " << c.value;
    EXPECT_EQ(Reg(slot), c.stored) << c.key << " = " << c.value;
    EXPECT_EQ(g_configSys.Present(slot), c.result == 0);
}

INSTANTIATE_TEST_SUITE_P(
    Words, ConfigValues,
    testing::Values(StatementCase{"config.target", "HELVANE_NWK_GTW7", 0, 12},
                    StatementCase{"config.target", "Helvane_Any", 0, 0},
                    StatementCase{"config.target", "UNKNOWN-SELECTION", 214, 0},
                    StatementCase{"config.acc.32KQ", "enable", 0, 1},
                    StatementCase{"config.acc.RFSQH", "ON", 214, 0},
                    StatementCase{"config.com1.setOverIP", "YES", 214, 0},
                    StatementCase{"config.com1.protocol", "PROTOCOL_MODBUS_MASTER", 0, 6},
                    StatementCase{"config.com2.protocol", "PROTOCOL_OPTO_22_SLAVE", 215, 1},
                    StatementCase{"config.com1.parity", "PARITY_EVEN", 0, 2},
                    StatementCase{"config.com2.baud", "BAUD_115200", 215, 2},
                    StatementCase{"config.com1.stop", "STOP_BIT_1", 0, 1},
                    StatementCase{"config.com1.stop", "STOP_BIT_2", 215, 1},
                    StatementCase{"config.com2.stop", "STOP_BIT_ERR", 215, 1},
                    StatementCase{"config.com1.modbus.singMultCoilWriteAction", "OVERRIDE", 0, 1},
                    StatementCase{"config.com1.modbus.singMultRegWriteAction", "RESET", 214, 1},
                    StatementCase{"config.comm.led", "LED_COM2", 0, 2},
                    StatementCase{"config.comm.led", "LED", 215, 0},
                    StatementCase{"config.bo.bacnetPriorityEnable", "ENABLED", 215, 0},
                    StatementCase{"config.dst.mode", "DST_MANUAL", 0, 3},
                    StatementCase{"config.dynamicMemory.Section1", "SCRIPT", 0, 1},
                    StatementCase{"config.dynamicMemory.Section1", "PLC3", 215, 0},
                    StatementCase{"config.dynamicMemory.Section2", "PLC2", 0, 2},
                    StatementCase{"config.dynamicMemory.Section3", "PLC3", 0, 2},
                    StatementCase{"config.dynamicMemory.Section3", "PLC1", 215, 0}));

INSTANTIATE_TEST_SUITE_P(Numbers, ConfigValues,
                         testing::Values(StatementCase{"config.com1.address", "254", 0, 254},
                                         StatementCase{"config.com1.address", "300", 215, 1},
                                         StatementCase{"config.com1.address", "0", 215, 1},
                                         StatementCase{"config.com1.address", "-1", 215, 1},
                                         StatementCase{"config.com1.address", "AI_1", 215, 1},
                                         StatementCase{"config.com1.address", "5.7", 0, 5},
                                         StatementCase{"config.com1.address", "0012", 0, 12},
                                         StatementCase{"config.com1.BACnetID", "4194303", 0, 4194303},
                                         StatementCase{"config.com1.BACnetID", "4194304", 215, 65535},
                                         StatementCase{"config.com1.BACnetID", "0", 0, 0},
                                         StatementCase{"config.com1.BACnetRFtimeToOffline", "10", 0, 10},
                                         StatementCase{"config.com1.BACnetRFtimeToOffline", "11", 215, 256},
                                         StatementCase{"config.com1.BACnetRFtimeToOffline", "255", 215, 256},
                                         StatementCase{"config.com1.BACnetRFtimeToOffline", "256", 0, 256},
                                         StatementCase{"config.com1.BACnetRFtimeToOffline", "1", 215, 256},
                                         StatementCase{"config.com2.rmtStatus.startResBit", "240", 0, 240},
                                         StatementCase{"config.com2.rmtStatus.startResBit", "241", 215, 255},
                                         StatementCase{"config.map.clockAndCalendar", "254", 215, 255},
                                         StatementCase{"config.map.clockAndCalendar", "255", 0, 255},
                                         StatementCase{"config.com2.bbtAddress", "253", 0, 253},
                                         StatementCase{"config.com2.bbtAddress", "254", 215, 255},
                                         StatementCase{"config.com2.bbtAddress", "252", 215, 255},
                                         StatementCase{"config.com2.priority.max_rmt", "5", 0, 5},
                                         StatementCase{"config.com2.priority.max_rmt", "6", 215, 0},
                                         StatementCase{"config.com2.priority.max_rmt", "255", 0, 255},
                                         StatementCase{"config.com2.priority.period", "9", 215, 25},
                                         StatementCase{"config.dst.summer.month", "0", 0, 0},
                                         StatementCase{"config.dst.winter.month", "13", 215, 10},
                                         StatementCase{"config.dst.winter.hour", "0", 215, 3},
                                         StatementCase{"config.com3.bridge.alternateAddress", "9", 0, 9}));

TEST_F(ConfigStatement, LineKeysMarkTheirPortsFourFlags) {
    ASSERT_EQ(Set("CONFIG.COM2.PARITY", "PARITY_ODD"), 0);
    for (int slot : {kCfgCom2Address, kCfgCom2Baud, kCfgCom2Stop, kCfgCom2Parity})
        EXPECT_TRUE(g_configSys.Present(slot)) << slot;
    for (int slot : {kCfgCom2Protocol, kCfgCom1Address, kCfgCom3Address})
        EXPECT_FALSE(g_configSys.Present(slot)) << slot;
    EXPECT_EQ(Reg(kCfgCom2Address), 2); // the others keep their defaults
}

TEST_F(ConfigStatement, Com3KeysNeedTheDualCoreTargetFirst) {
    EXPECT_EQ(Set("CONFIG.COM3.STOP", "STOP_BIT_2"), 233);
    EXPECT_EQ(Set("CONFIG.COM3.ADDRESS", "300"), 233);
    EXPECT_EQ(Set("CONFIG.COM3.RMT51_255MASTER", "COM2"), 233);
    EXPECT_FALSE(g_configSys.Present(kCfgCom3Stop));
    DualCore();
    EXPECT_EQ(Set("CONFIG.COM3.STOP", "STOP_BIT_2"), 0);
    EXPECT_EQ(Reg(kCfgCom3Stop), 2);
    EXPECT_EQ(Set("CONFIG.COM3.STOP", "STOP_BIT_ERR"), 215);
    EXPECT_EQ(Set("CONFIG.COM3.ADDRESS", "300"), 215);
    EXPECT_EQ(Set("CONFIG.COM3.RMT51_255MASTER", "COM2"), 0);
    EXPECT_EQ(Reg(kCfgCom3Rmt51Master), 0);
    EXPECT_TRUE(g_configSys.Present(kCfgCom3Address));
    EXPECT_EQ(Set("CONFIG.TARGET", "HELVANE_HV_TQ30P"), 0);
    EXPECT_EQ(Set("CONFIG.COM3.PROTOCOL", "PROTOCOL_NONE"), 233);
}

TEST_F(ConfigStatement, ALaterStatementOverwrites) {
    EXPECT_EQ(Set("CONFIG.COM1.LASTRMTPOLL", "20"), 0);
    EXPECT_EQ(Set("CONFIG.COM1.LASTRMTPOLL", "30"), 0);
    EXPECT_EQ(Reg(kCfgCom1LastRmtPoll), 30);
    EXPECT_EQ(Set("CONFIG.TARGET", "HELVANE_NWK_GTW7"), 0);
    EXPECT_EQ(g_configSys.m_gatewayTarget, 1);
}

TEST_F(ConfigStatement, LimitRecords) {
    auto limit = [&](const char* flag, const char* first, const char* last, const char* low,
                     const char* high) {
        return Statement({"CONFIG.LIMITVALUE", "=", flag, first, last, low, high});
    };
    EXPECT_EQ(limit("LIMIT_MIN_MAX", "RES_FLT_10", "RES_FLT_15", "-10.0", "10.0"), 0);
    const ConfigLimit& first = g_configSys.m_limits[0];
    EXPECT_EQ(first.flag, 3);
    EXPECT_EQ(first.type, kObjResFlt);
    EXPECT_EQ(first.first, 10);
    EXPECT_EQ(first.last, 15);
    EXPECT_EQ(first.minimum, -10.0f);
    EXPECT_EQ(first.maximum, 10.0f);
    EXPECT_TRUE(g_configSys.Present(kCfgLimitValue));

    struct Refusal {
        std::initializer_list<std::string> tokens;
        int result;
    };
    for (const Refusal& r : {
             Refusal{{"CONFIG.LIMITVALUE", "=", "LIMIT_MIN", "ADB_1", "ADB_4", "0"}, 211},
             Refusal{{"CONFIG.LIMITVALUE", "=", "LIMIT_LOW", "ADB_1", "ADB_4", "0", "1"}, 217},
             Refusal{{"CONFIG.LIMITVALUE", "=", "LIMIT_MAX", "ADF_1", "ADI_4", "0", "1"}, 218},
             Refusal{{"CONFIG.LIMITVALUE", "=", "LIMIT_MAX", "AI_1", "AI_4", "0", "1"}, 218},
             Refusal{{"CONFIG.LIMITVALUE", "=", "LIMIT_MIN_MAX", "RES_FLT_15", "RES_FLT_10", "0", "1"}, 219},
             Refusal{{"CONFIG.LIMITVALUE", "=", "LIMIT_MIN", "ADB_1", "ADB_4", "0", "300"}, 220},
             Refusal{{"CONFIG.LIMITVALUE", "=", "LIMIT_MIN", "ADB_1", "ADB_4", "-1", "200"}, 220},
             Refusal{{"CONFIG.LIMITVALUE", "=", "LIMIT_MIN", "ADI_1", "ADI_4", "0", "65536"}, 220},
             Refusal{{"CONFIG.LIMITVALUE", "=", "LIMIT_MIN", "ADF_1", "ADF_4", "5", "5"}, 220},
             Refusal{{"CONFIG.LIMITVALUE", "=", "LIMIT_MIN", "ADF_1", "ADF_4", "LOW", "5"}, 220},
             Refusal{{"CONFIG.LIMITVALUE", "=", "LIMIT_MIN", "ADF_1", "ADF_4", "-NAN", "5"}, 220},
             Refusal{{"CONFIG.LIMITVALUE", "=", "LIMIT_MIN_MAX", "ADF_1", "ADF_4", "-5", "-1E39"}, 220},
             Refusal{{"CONFIG.LIMITVALUE", "=", "LIMIT_MIN_MAX", "ADF_1", "ADF_4", "-1E39", "1"}, 220},
         })
        EXPECT_EQ(Statement(r.tokens), r.result) << *(r.tokens.begin() + 3);
    EXPECT_EQ(g_configSys.m_limitCount, 1); // a refused statement adds no record

    EXPECT_EQ(limit("LIMIT_MIN", "ADI_1", "ADI_1", "0", "65535"), 0);
    EXPECT_EQ(limit("LIMIT_NONE", "RMT_1", "RMT_200", "-1.5", "255"), 0);
    EXPECT_EQ(g_configSys.m_limits[2].maximum, 255.0f);
    while (g_configSys.m_limitCount < kLimitRecords)
        ASSERT_EQ(limit("LIMIT_MAX", "ADB_1", "ADB_2", "0", "1"), 0);
    EXPECT_EQ(limit("LIMIT_MAX", "ADB_1", "ADB_2", "0", "1"), 216);
}

TEST_F(ConfigStatement, AlarmRecords) {
    EXPECT_EQ(Statement({"CONFIG.ALARM", "=", "RES_BIT_3"}), 211);
    EXPECT_EQ(Statement({"CONFIG.ALARM", "=", "ADB_3", "TEXT"}), 222);
    EXPECT_EQ(g_configSys.m_alarmCount, 0);
    EXPECT_EQ(Statement({"CONFIG.ALARM", "=", "RES_BIT_3", "FILTER_ALARM_PRESSURE"}), 0);
    EXPECT_EQ(g_configSys.m_alarms[0].trigger, 3);
    EXPECT_EQ(g_configSys.m_alarms[0].text, "FILTER_ALARM_PRE");
    EXPECT_EQ(g_configSys.m_alarms[1].text, "ALARM_MESSAGE_01");
    EXPECT_TRUE(g_configSys.Present(kCfgAlarm));
    while (g_configSys.m_alarmCount < kAlarmCount)
        ASSERT_EQ(Statement({"CONFIG.ALARM", "=", "RB_9", "X"}), 0);
    EXPECT_EQ(Statement({"CONFIG.ALARM", "=", "RB_9", "X"}), 221);
}

TEST_F(ConfigStatement, WordListsMatchWithoutCase) {
    EXPECT_EQ(LookupConfigKeyword(ConfigList::Target, "helvane_hv_tq30d"), kTargetDualCore);
    EXPECT_EQ(LookupConfigKeyword(ConfigList::Target, "Unknown-selection"), -1);
    EXPECT_EQ(ConfigListWords(ConfigList::Target)[kTargetUnknown], "Unknown-selection");
    EXPECT_EQ(LookupConfigKeyword(ConfigList::MemorySection, "plc2"), 2);
    EXPECT_EQ(LookupConfigKeyword(ConfigList::Limit, "LIMIT_MIN_MAX"), 3);
    EXPECT_EQ(LookupConfigKeyword(ConfigList::Baud, ""), -1);
}

} // namespace
