#include "compiler/ConfigSys.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "compiler/Operands.h"
#include "platform/io/Encoding.h"
#include "platform/io/TextFile.h"
#include "resources/celmora/CompilerTemplates.h"

namespace {

constexpr std::array<std::string_view, 14> kTargetWords{
    "Helvane_Any",        "Helvane_RZ",         "Helvane_HV_TQ30P", "Helvane_HV_TQ30L", "Helvane_HV_TQ30D",
    "Helvane_HV_TQHALF",  "Helvane_HV_TQSF",    "Helvane_HV_TQ4AO", "Helvane_HV_TQ32R", "Helvane_HV_TQCORE",
    "Helvane_HV_TQLEARN", "Helvane_HV_TQVAVAP", "Helvane_NWK_GTW7", "Unknown-selection"};
constexpr std::array<std::string_view, 2> kEnableWords{"DISABLE", "ENABLE"};
constexpr std::array<std::string_view, 8> kProtocolWords{
    "PROTOCOL_NONE",        "PROTOCOL_OPTOMUX_SLAVE",  "PROTOCOL_N2_OPEN_SLAVE", "PROTOCOL_MODBUS_SLAVE",
    "PROTOCOL_BACNET_MSTP", "PROTOCOL_OPTOMUX_MASTER", "PROTOCOL_MODBUS_MASTER", "PROTOCOL_ARDUINO_QUERY"};
constexpr std::array<std::string_view, 7> kBaudWords{"BAUD_2400",  "BAUD_4800",  "BAUD_9600", "BAUD_19200",
                                                     "BAUD_38400", "BAUD_57600", "BAUD_76800"};
constexpr std::array<std::string_view, 3> kParityWords{"PARITY_NONE", "PARITY_ODD", "PARITY_EVEN"};
constexpr std::array<std::string_view, 3> kStopWords{"STOP_BIT_ERR", "STOP_BIT_1", "STOP_BIT_2"};
constexpr std::array<std::string_view, 2> kWriteActionWords{"SET", "OVERRIDE"};
constexpr std::array<std::string_view, 2> kMasterPortWords{"COM2", "COM3"};
constexpr std::array<std::string_view, 3> kLedWords{"LED_USB_COM1_COM2", "LED_USB_COM1", "LED_COM2"};
constexpr std::array<std::string_view, 4> kDstWords{"DST_DISABLE", "DST_AUTO_CURRENTLY_SUMMER",
                                                    "DST_AUTO_CURRENTLY_WINTER", "DST_MANUAL"};
constexpr std::array<std::string_view, 4> kLimitWords{"LIMIT_NONE", "LIMIT_MIN", "LIMIT_MAX",
                                                      "LIMIT_MIN_MAX"};
constexpr std::array<std::string_view, 4> kMemorySectionWords{"TREND", "SCRIPT", "PLC3", "PLC2"};
constexpr int kMemorySectionPlc = 2;

// Values a key's list or range holds that the key itself refuses with 215.
struct RefusedValues {
    int slot;
    int low;
    int high;
};
constexpr std::array<RefusedValues, 11> kRefusedValues{{
    {kCfgCom1Stop, 0, 0},
    {kCfgCom1Stop, kStopBit2, kStopBit2},
    {kCfgCom2Stop, 0, 0},
    {kCfgCom2Stop, kStopBit2, kStopBit2},
    {kCfgCom3Stop, 0, 0},
    {kCfgCom1BacnetRfTimeToOffline, 11, 255},
    {kCfgCom2RmtStatusStartResBit, 241, 254},
    {kCfgCom2BbtAddress, 254, 254},
    {kCfgCom2PriorityMaxRmt, 6, 254},
    {kCfgMapClockAndCalendar, 241, 254},
    {kCfgDynamicMemorySection1, kMemorySectionPlc, kMemorySectionPlc},
}};

bool Refused(int slot, int value) {
    for (const RefusedValues& r : kRefusedValues)
        if (r.slot == slot && value >= r.low && value <= r.high) return true;
    return false;
}

constexpr int kErrorTooFewTokens = 211;
constexpr int kErrorSyntax = 212;
constexpr int kErrorKey = 213;
constexpr int kErrorOutOfRange = 215;
constexpr int kErrorLimitCount = 216;
constexpr int kErrorLimitFlag = 217;
constexpr int kErrorLimitType = 218;
constexpr int kErrorLimitRange = 219;
constexpr int kErrorLimitValues = 220;
constexpr int kErrorAlarmCount = 221;
constexpr int kErrorAlarmTrigger = 222;
constexpr int kErrorCom3 = 233;

bool KeyMatches(std::string_view key, std::string_view token) {
    if (key.size() > kConfigKeySignificant)
        return token.size() >= kConfigKeySignificant &&
               EqualsNoCase(key.substr(0, kConfigKeySignificant), token.substr(0, kConfigKeySignificant));
    return EqualsNoCase(key, token);
}

bool IsLimitType(int type) {
    return type == kObjADF || type == kObjADI || type == kObjADB || type == kObjResFlt || type == kObjRemote;
}

} // namespace

// Key, value, list, minimum, maximum, default, error for another word, line port, COM3 rule.
const std::array<ConfigKey, kConfigKeys> kConfigKeyTable{{
    {"config.target", ConfigValue::Word, ConfigList::Target, 0, 0, 0, 214, 0, false},
    {"config.acc.32KQ", ConfigValue::Word, ConfigList::Enable, 0, 0, 0, 214, 0, false},
    {"config.acc.RFSQH", ConfigValue::Word, ConfigList::Enable, 0, 0, 0, 214, 0, false},
    {"config.com1.setOverIP", ConfigValue::Word, ConfigList::Enable, 0, 0, 0, 214, 0, false},
    {"config.com1.address", ConfigValue::Number, {}, 1, 254, 1, 0, 1, false},
    {"config.com1.baud", ConfigValue::Word, ConfigList::Baud, 0, 0, 2, 215, 1, false},
    {"config.com1.stop", ConfigValue::Word, ConfigList::Stop, 0, 0, 1, 215, 1, false},
    {"config.com1.parity", ConfigValue::Word, ConfigList::Parity, 0, 0, 0, 215, 1, false},
    {"config.com1.protocol", ConfigValue::Word, ConfigList::Protocol, 0, 0, 1, 215, 0, false},
    {"config.com1.lastRmtPoll", ConfigValue::Number, {}, 1, 255, 255, 0, 0, false},
    {"config.com1.bridge.min", ConfigValue::Number, {}, 1, 255, 255, 0, 0, false},
    {"config.com1.bridge.max", ConfigValue::Number, {}, 1, 255, 255, 0, 0, false},
    {"config.com1.BACnetID", ConfigValue::Number, {}, 0, 4194303, 65535, 0, 0, false},
    {"config.com1.BACnetMaxMaster", ConfigValue::Number, {}, 1, 127, 127, 0, 0, false},
    {"config.com1.BACnetRFtoWatch", ConfigValue::Number, {}, 1, 256, 256, 0, 0, false},
    {"config.com1.BACnetRFtimeToOffline", ConfigValue::Number, {}, 2, 256, 256, 0, 0, false},
    {"config.com1.modbus.singMultCoilWriteAction", ConfigValue::Word, ConfigList::WriteAction, 0, 0, 0, 214,
     0, false},
    {"config.com1.modbus.singMultRegWriteAction", ConfigValue::Word, ConfigList::WriteAction, 0, 0, 1, 214, 0,
     false},
    {"config.com2.setOverIP", ConfigValue::Word, ConfigList::Enable, 0, 0, 0, 214, 0, false},
    {"config.com2.address", ConfigValue::Number, {}, 1, 254, 2, 0, 2, false},
    {"config.com2.baud", ConfigValue::Word, ConfigList::Baud, 0, 0, 2, 215, 2, false},
    {"config.com2.stop", ConfigValue::Word, ConfigList::Stop, 0, 0, 1, 215, 2, false},
    {"config.com2.parity", ConfigValue::Word, ConfigList::Parity, 0, 0, 0, 215, 2, false},
    {"config.com2.protocol", ConfigValue::Word, ConfigList::Protocol, 0, 0, 1, 215, 0, false},
    {"config.com2.lastRmtPoll", ConfigValue::Number, {}, 1, 255, 255, 0, 0, false},
    {"config.com2.rmtStatus.startResBit", ConfigValue::Number, {}, 1, 255, 255, 0, 0, false},
    {"config.com2.rmtStatus.amount", ConfigValue::Number, {}, 1, 255, 255, 0, 0, false},
    {"config.com2.bbtAddress", ConfigValue::Number, {}, 253, 255, 255, 0, 0, false},
    {"config.com2.priority.max_rmt", ConfigValue::Number, {}, 0, 255, 0, 0, 0, false},
    {"config.com2.priority.period", ConfigValue::Number, {}, 10, 50, 25, 0, 0, false},
    {"config.com3.setOverIP", ConfigValue::Word, ConfigList::Enable, 0, 0, 0, 214, 0, true},
    {"config.com3.address", ConfigValue::Number, {}, 1, 254, 3, 0, 3, true},
    {"config.com3.baud", ConfigValue::Word, ConfigList::Baud, 0, 0, 2, 215, 3, true},
    {"config.com3.stop", ConfigValue::Word, ConfigList::Stop, 0, 0, 1, 215, 3, true},
    {"config.com3.parity", ConfigValue::Word, ConfigList::Parity, 0, 0, 0, 215, 3, true},
    {"config.com3.protocol", ConfigValue::Word, ConfigList::Protocol, 0, 0, 1, 215, 0, true},
    {"config.com3.lastRmtPoll", ConfigValue::Number, {}, 1, 255, 255, 0, 0, true},
    {"config.com3.rmt51_255master", ConfigValue::Word, ConfigList::MasterPort, 0, 0, 1, 215, 0, true},
    {"config.com3.bridge.min", ConfigValue::Number, {}, 1, 255, 255, 0, 0, true},
    {"config.com3.bridge.max", ConfigValue::Number, {}, 1, 255, 255, 0, 0, true},
    {"config.com3.bridge.alternateAddress", ConfigValue::Number, {}, 1, 255, 255, 0, 0, false},
    {"config.comm.led", ConfigValue::Word, ConfigList::Led, 0, 0, 0, 215, 0, false},
    {"config.plc.remotePointOverrideBlock", ConfigValue::Number, {}, 1, 255, 255, 0, 0, false},
    {"config.bo.bacnetPriorityEnable", ConfigValue::Word, ConfigList::Enable, 0, 0, 0, 215, 0, false},
    {"config.dst.mode", ConfigValue::Word, ConfigList::Dst, 0, 0, 0, 215, 0, false},
    {"config.dst.summer.month", ConfigValue::Number, {}, 0, 12, 4, 0, 0, false},
    {"config.dst.summer.day", ConfigValue::Number, {}, 1, 31, 1, 0, 0, false},
    {"config.dst.summer.hour", ConfigValue::Number, {}, 0, 22, 2, 0, 0, false},
    {"config.dst.winter.month", ConfigValue::Number, {}, 0, 12, 10, 0, 0, false},
    {"config.dst.winter.day", ConfigValue::Number, {}, 1, 31, 30, 0, 0, false},
    {"config.dst.winter.hour", ConfigValue::Number, {}, 1, 23, 3, 0, 0, false},
    {"config.map.time", ConfigValue::Number, {}, 1, 255, 255, 0, 0, false},
    {"config.map.date", ConfigValue::Number, {}, 1, 255, 255, 0, 0, false},
    {"config.map.minOfDay", ConfigValue::Number, {}, 1, 255, 255, 0, 0, false},
    {"config.map.minOfWeek", ConfigValue::Number, {}, 1, 255, 255, 0, 0, false},
    {"config.map.minOfMonth", ConfigValue::Number, {}, 1, 255, 255, 0, 0, false},
    {"config.map.minOfYear", ConfigValue::Number, {}, 1, 255, 255, 0, 0, false},
    {"config.map.clockAndCalendar", ConfigValue::Number, {}, 1, 255, 255, 0, 0, false},
    {"config.limitValue", ConfigValue::LimitRecord, {}, 0, 0, 0, 0, 0, false},
    {"config.alarm", ConfigValue::AlarmRecord, {}, 0, 0, 0, 0, 0, false},
    {"config.dynamicMemory.Section1", ConfigValue::Word, ConfigList::MemorySection, 0, 0, 0, 215, 0, false},
    {"config.dynamicMemory.Section2", ConfigValue::Word, ConfigList::MemorySection, 0, 0, 0, 215, 0, false},
    {"config.dynamicMemory.Section3", ConfigValue::Word, ConfigList::MemorySection, 0, 0, 0, 215, 0, false},
}};

std::span<const std::string_view> ConfigListWords(ConfigList list) {
    switch (list) {
    case ConfigList::Target:
        return kTargetWords;
    case ConfigList::Enable:
        return kEnableWords;
    case ConfigList::Protocol:
        return kProtocolWords;
    case ConfigList::Baud:
        return kBaudWords;
    case ConfigList::Parity:
        return kParityWords;
    case ConfigList::Stop:
        return kStopWords;
    case ConfigList::WriteAction:
        return kWriteActionWords;
    case ConfigList::MasterPort:
        return kMasterPortWords;
    case ConfigList::Led:
        return kLedWords;
    case ConfigList::Dst:
        return kDstWords;
    case ConfigList::Limit:
        return kLimitWords;
    case ConfigList::MemorySection:
        return kMemorySectionWords;
    }
    return {};
}

int LookupConfigKeyword(ConfigList list, std::string_view token) {
    std::span<const std::string_view> words = ConfigListWords(list);
    if (list == ConfigList::Target) words = words.first(kTargetUnknown);
    for (std::size_t i = 0; i < words.size(); ++i) {
        if (!EqualsNoCase(words[i], token)) continue;
        const int value = static_cast<int>(i);
        return list == ConfigList::MemorySection ? std::min(value, kMemorySectionPlc) : value;
    }
    return -1;
}

std::array<int, kConfigSlots> DefaultConfigRegisters() {
    std::array<int, kConfigSlots> registers{};
    for (std::size_t slot = 0; slot < kConfigKeyTable.size(); ++slot)
        registers[slot] = kConfigKeyTable[slot].defaultValue;
    return registers;
}

std::array<ConfigAlarm, kMaxConfigAlarms> DefaultConfigAlarms() {
    std::array<ConfigAlarm, kMaxConfigAlarms> alarms;
    for (int i = 0; i < kMaxConfigAlarms; ++i)
        alarms[static_cast<std::size_t>(i)].text = Format("ALARM_MESSAGE_%02d", i);
    return alarms;
}

CConfigSys::CConfigSys() : CDialogEx(IDD_CONFIG_SYS) {}

BOOL CConfigSys::OnInitDialog() {
    CDialogEx::OnInitDialog();
    ResetConfigDefaults();
    if (m_closeOnInit) EndDialog(IDCANCEL);
    return TRUE;
}

void CConfigSys::ResetConfigDefaults() {
    static_cast<ConfigRegisters&>(*this) = ConfigRegisters{};
    if (GetSafeHwnd()) UpdateData(FALSE);
}

void CConfigSys::SetCompiler(CompilerState* compiler) {
    m_compiler = compiler;
}

void CConfigSys::MarkPortPresent(int port) {
    for (std::size_t slot = 0; slot < kConfigKeyTable.size(); ++slot)
        if (kConfigKeyTable[slot].linePort == port) m_present[slot] = 1;
}

void CConfigSys::SetPresent(const ConfigKey& key, int slot) {
    if (key.linePort != 0)
        MarkPortPresent(key.linePort);
    else
        m_present[static_cast<std::size_t>(slot)] = 1;
}

int CConfigSys::ParseConfigNumber(std::string token, int minimum, int maximum) {
    if (!m_compiler) return -1;
    DbOperand op;
    ParseDbOperand(*m_compiler, op, token);
    double value = 0;
    if (op.type == kObjKByte)
        value = op.number - 1;
    else if (op.type == kObjKFloat)
        value = std::trunc(static_cast<double>(op.value)); // NaN fails the range test below
    else
        return -1;
    if (!(value >= minimum && value <= maximum)) return -1;
    return static_cast<int>(value);
}

int CConfigSys::ParseConfigStatement() {
    if (!m_compiler || m_compiler->m_tokenCount < 3) return kErrorTooFewTokens;
    if (Token(*m_compiler, 2) != "=") return kErrorSyntax;
    const std::string& name = Token(*m_compiler, 1);
    for (std::size_t slot = 0; slot < kConfigKeyTable.size(); ++slot) {
        const ConfigKey& key = kConfigKeyTable[slot];
        if (!KeyMatches(key.key, name)) continue;
        if (key.com3Rule && Register(kCfgTarget) != kTargetDualCore) return kErrorCom3;
        const std::string& value = Token(*m_compiler, 3);
        switch (key.kind) {
        case ConfigValue::Word:
            return ParseWordValue(key, static_cast<int>(slot), value);
        case ConfigValue::Number:
            return ParseNumberValue(key, static_cast<int>(slot), value);
        case ConfigValue::LimitRecord:
            return ParseLimitRecord();
        case ConfigValue::AlarmRecord:
            return ParseAlarmRecord();
        }
    }
    return kErrorKey;
}

int CConfigSys::ParseWordValue(const ConfigKey& key, int slot, const std::string& token) {
    const int value = LookupConfigKeyword(key.list, token);
    if (value < 0) return key.otherWordError;
    if (Refused(slot, value)) return kErrorOutOfRange;
    m_register[static_cast<std::size_t>(slot)] = value;
    if (slot == kCfgTarget && value == kTargetGateway) m_gatewayTarget = 1;
    SetPresent(key, slot);
    return 0;
}

// A number outside the key's range is refused here: stored, it would only fail
// half-way through the download.
int CConfigSys::ParseNumberValue(const ConfigKey& key, int slot, const std::string& token) {
    const int value = ParseConfigNumber(token, key.minimum, key.maximum);
    if (value < 0 || Refused(slot, value)) return kErrorOutOfRange;
    m_register[static_cast<std::size_t>(slot)] = value;
    SetPresent(key, slot);
    return 0;
}

int CConfigSys::ParseLimitRecord() {
    if (m_compiler->m_tokenCount < 7) return kErrorTooFewTokens;
    if (m_limitCount >= kMaxConfigLimits) return kErrorLimitCount;
    ConfigLimit limit;
    limit.flag = LookupConfigKeyword(ConfigList::Limit, Token(*m_compiler, 3));
    if (limit.flag < 0) return kErrorLimitFlag;
    DbOperand first, last, minimum, maximum;
    ParseDbOperand(*m_compiler, first, Token(*m_compiler, 4));
    ParseDbOperand(*m_compiler, last, Token(*m_compiler, 5));
    if (!IsLimitType(first.type) || first.type != last.type) return kErrorLimitType;
    if (first.number > last.number) return kErrorLimitRange;
    const std::optional<float> low =
        ConstantValue(ParseDbOperand(*m_compiler, minimum, Token(*m_compiler, 6)));
    const std::optional<float> high =
        ConstantValue(ParseDbOperand(*m_compiler, maximum, Token(*m_compiler, 7)));
    if (!low || !high || !(*high > *low)) return kErrorLimitValues;
    if (first.type == kObjADB && !(*low >= 0.0f && *high <= 255.0f)) return kErrorLimitValues;
    if (first.type == kObjADI && !(*low >= 0.0f && *high <= 65535.0f)) return kErrorLimitValues;
    limit.type = first.type;
    limit.first = first.number;
    limit.last = last.number;
    limit.minimum = *low;
    limit.maximum = *high;
    m_limits[static_cast<std::size_t>(m_limitCount++)] = limit;
    m_present[kCfgLimitValue] = 1;
    return 0;
}

int CConfigSys::ParseAlarmRecord() {
    if (m_compiler->m_tokenCount < 4) return kErrorTooFewTokens;
    if (m_alarmCount >= kMaxConfigAlarms) return kErrorAlarmCount;
    DbOperand trigger;
    ParseDbOperand(*m_compiler, trigger, Token(*m_compiler, 3));
    if (trigger.type != kObjResBit) return kErrorAlarmTrigger;
    ConfigAlarm& alarm = m_alarms[static_cast<std::size_t>(m_alarmCount++)];
    alarm.trigger = trigger.number;
    alarm.text = Token(*m_compiler, 4).substr(0, kAlarmTextLength);
    m_present[kCfgAlarm] = 1;
    return 0;
}

void ResetConfigForCompile(CompilerState& compiler) {
    g_configSys.m_closeOnInit = 1;
    // Without its template (a core run without resources) the dialog cannot run: reset directly.
    if (g_configSys.DoModal() == -1) g_configSys.ResetConfigDefaults();
    g_configSys.SetCompiler(&compiler);
}
