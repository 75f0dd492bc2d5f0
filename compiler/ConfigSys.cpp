/*
 * Turns configuration statements of a script into a fixed set of registers, and lets a dialog show
 * and edit the same registers. A register's slot is its position in kConfigKeyTable, which
 * supplies its name, kind of value, range and default. A compile begins with
 * ResetConfigForCompile, which restores the defaults and then attaches the compiler whose tokens
 * ParseConfigStatement reads. Each accepted statement stores its value and marks the slot as
 * present, and the download sends present slots alone. The target must be set before COM3 keys
 * are, because they are checked against it.
 */
#include "compiler/ConfigSys.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "compiler/Operands.h"
#include "compiler/ScriptCompile.h"
#include "platform/io/Encoding.h"
#include "platform/io/TextFile.h"
#include "platform/ui/Framework.h"
#include "resources/celmora/CompilerTemplates.h"

namespace {

// In these word lists the position of a word is the value stored in the register, so reordering a
// list changes what scripts mean. BAUD_9600, for example, is stored as 2. The last target word is
// there for messages and cannot be chosen by a script.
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
// STOP_BIT_ERR holds position 0 so that STOP_BIT_1 is 1 and STOP_BIT_2 is 2. Scripts that name it
// are turned down through kRefusedValues.
constexpr std::array<std::string_view, 3> kStopWords{"STOP_BIT_ERR", "STOP_BIT_1", "STOP_BIT_2"};
constexpr std::array<std::string_view, 2> kWriteActionWords{"SET", "OVERRIDE"};
constexpr std::array<std::string_view, 2> kMasterPortWords{"COM2", "COM3"};
constexpr std::array<std::string_view, 3> kLedWords{"LED_USB_COM1_COM2", "LED_USB_COM1", "LED_COM2"};
constexpr std::array<std::string_view, 4> kDstWords{"DST_DISABLE", "DST_AUTO_CURRENTLY_SUMMER",
                                                    "DST_AUTO_CURRENTLY_WINTER", "DST_MANUAL"};
constexpr std::array<std::string_view, 4> kLimitWords{"LIMIT_NONE", "LIMIT_MIN", "LIMIT_MAX",
                                                      "LIMIT_MIN_MAX"};
// PLC3 and PLC2 are two words for one choice: LookupConfigKeyword stores both as 2, and the
// section they stand in decides which flag the download sets.
constexpr std::array<std::string_view, 4> kMemorySectionWords{"TREND", "SCRIPT", "PLC3", "PLC2"};
constexpr int kMemorySectionPlc = 2;

// Values a key's list or range holds that the key itself refuses (kErrConfigValueRange).
struct RefusedValues {
    int slot;
    int low;
    int high;
};
// With the gaps removed, the RF offline time takes 2..10 or 256, the BBT address 253 or 255, and
// the priority 0..5 or 255. COM3 has no row for kStopBit2, so two stop bits are accepted there but
// not on COM1 and COM2. Section 1 cannot be lent to the PLC.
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

// A slot can have more than one row, as the stop bits of COM1 and COM2 do, so the search goes on
// until a row holds the value or the table ends.
bool Refused(int slot, int value) {
    for (const RefusedValues& r : kRefusedValues)
        if (r.slot == slot && value >= r.low && value <= r.high) return true;
    return false;
}

// A long key is compared by its first kConfigKeySignificant characters, and what follows them in
// the script is ignored; a short key must match whole. Case does not count. The limit must exceed
// 27, since the coil and register write-action keys share their first 27 characters and the
// earlier one would win.
bool KeyMatches(std::string_view key, std::string_view token) {
    if (key.size() > kConfigKeySignificant)
        return token.size() >= kConfigKeySignificant &&
               EqualsNoCase(key.substr(0, kConfigKeySignificant), token.substr(0, kConfigKeySignificant));
    return EqualsNoCase(key, token);
}

// The operand types a limit record can cover. ParseLimitRecord turns down a range of another type.
bool IsLimitType(int type) {
    return type == kObjADF || type == kObjADI || type == kObjADB || type == kObjResFlt || type == kObjRemote;
}


// --- the dialog's controls ---

constexpr int kConfigCombos[] = {
    IDC_CFG_TARGET,
    ConfigPortControl(1, kPortBaud), ConfigPortControl(1, kPortStop), ConfigPortControl(1, kPortParity),
    ConfigPortControl(1, kPortProtocol),
    ConfigPortControl(2, kPortBaud), ConfigPortControl(2, kPortStop), ConfigPortControl(2, kPortParity),
    ConfigPortControl(2, kPortProtocol),
    ConfigPortControl(3, kPortBaud), ConfigPortControl(3, kPortStop), ConfigPortControl(3, kPortParity),
    ConfigPortControl(3, kPortProtocol),
    IDC_CFG_COM2_PRIORITY, IDC_CFG_COM3_MASTER, IDC_CFG_LED, IDC_CFG_MEMORY_S1, IDC_CFG_MEMORY_S2,
    IDC_CFG_MEMORY_S3, IDC_CFG_DST_MODE, IDC_CFG_DST_SUMMER_MONTH, IDC_CFG_DST_WINTER_MONTH,
};

// How a register is shown: a check box, a list position, or a number (checked
// against minimum..maximum when the dialog's values are taken, if given).
enum class Shown { Check, List, Number, Radio };
// Joins a dialog control to a register slot. DoDataExchange walks these rows for both directions,
// so a new register needs a row here and no code, provided its control shows the stored value
// directly.
struct RegisterControl {
    int id;
    int slot;
    Shown shown;
    int minimum = 0;
    int maximum = -1; // below minimum: no check
};

constexpr int kAnyByte = 255;

// The COM2 priority has no row, because its list position differs from its register value;
// DoDataExchange converts it by hand. The defaults of `minimum` and `maximum` switch the range
// check off for rows that give none.
constexpr RegisterControl kRegisterControls[] = {
    {IDC_CFG_TARGET, kCfgTarget, Shown::List},
    {IDC_CFG_ACC_32KQ, kCfgAcc32KQ, Shown::Check},
    {IDC_CFG_ACC_RFSQH, kCfgAccRFSQH, Shown::Check},
    {ConfigPortControl(1, kPortSetOverIp), kCfgCom1SetOverIP, Shown::Check},
    {ConfigPortControl(1, kPortAddress), kCfgCom1Address, Shown::Number, 1, kAnyByte},
    {ConfigPortControl(1, kPortBaud), kCfgCom1Baud, Shown::List},
    {ConfigPortControl(1, kPortStop), kCfgCom1Stop, Shown::List},
    {ConfigPortControl(1, kPortParity), kCfgCom1Parity, Shown::List},
    {ConfigPortControl(1, kPortProtocol), kCfgCom1Protocol, Shown::List},
    {ConfigPortControl(1, kPortLastRmtPoll), kCfgCom1LastRmtPoll, Shown::Number},
    {ConfigPortControl(1, kPortBridgeMin), kCfgCom1BridgeMin, Shown::Number},
    {ConfigPortControl(1, kPortBridgeMax), kCfgCom1BridgeMax, Shown::Number},
    {IDC_CFG_COM1_BACNET_ID, kCfgCom1BacnetId, Shown::Number, 0, 4194303},
    {IDC_CFG_COM1_BACNET_MAX_MASTER, kCfgCom1BacnetMaxMaster, Shown::Number, 1, 127},
    {IDC_CFG_COM1_RF_TO_WATCH, kCfgCom1BacnetRfToWatch, Shown::Number, 1, 256},
    {IDC_CFG_COM1_RF_OFFLINE, kCfgCom1BacnetRfTimeToOffline, Shown::Number, 2, 256},
    {IDC_CFG_COM1_COIL_FUNC05, kCfgCom1CoilWriteAction, Shown::Radio},
    {IDC_CFG_COM1_REG_FUNC06, kCfgCom1RegisterWriteAction, Shown::Radio},
    {ConfigPortControl(2, kPortSetOverIp), kCfgCom2SetOverIP, Shown::Check},
    {ConfigPortControl(2, kPortAddress), kCfgCom2Address, Shown::Number, 1, kAnyByte},
    {ConfigPortControl(2, kPortBaud), kCfgCom2Baud, Shown::List},
    {ConfigPortControl(2, kPortStop), kCfgCom2Stop, Shown::List},
    {ConfigPortControl(2, kPortParity), kCfgCom2Parity, Shown::List},
    {ConfigPortControl(2, kPortProtocol), kCfgCom2Protocol, Shown::List},
    {ConfigPortControl(2, kPortLastRmtPoll), kCfgCom2LastRmtPoll, Shown::Number},
    {IDC_CFG_COM2_START_RES_BIT, kCfgCom2RmtStatusStartResBit, Shown::Number},
    {IDC_CFG_COM2_QUANTITY, kCfgCom2RmtStatusAmount, Shown::Number},
    {IDC_CFG_COM2_BBT_ADDRESS, kCfgCom2BbtAddress, Shown::Number},
    {IDC_CFG_COM2_PERIOD, kCfgCom2PriorityPeriod, Shown::Number, 10, 50},
    {ConfigPortControl(3, kPortSetOverIp), kCfgCom3SetOverIP, Shown::Check},
    {ConfigPortControl(3, kPortAddress), kCfgCom3Address, Shown::Number, 1, kAnyByte},
    {ConfigPortControl(3, kPortBaud), kCfgCom3Baud, Shown::List},
    {ConfigPortControl(3, kPortStop), kCfgCom3Stop, Shown::List},
    {ConfigPortControl(3, kPortParity), kCfgCom3Parity, Shown::List},
    {ConfigPortControl(3, kPortProtocol), kCfgCom3Protocol, Shown::List},
    {ConfigPortControl(3, kPortLastRmtPoll), kCfgCom3LastRmtPoll, Shown::Number},
    {IDC_CFG_COM3_MASTER, kCfgCom3Rmt51Master, Shown::List},
    {ConfigPortControl(3, kPortBridgeMin), kCfgCom3BridgeMin, Shown::Number},
    {ConfigPortControl(3, kPortBridgeMax), kCfgCom3BridgeMax, Shown::Number},
    {IDC_CFG_COM3_ALTERNATE_ADDRESS, kCfgCom3BridgeAlternateAddress, Shown::Number},
    {IDC_CFG_LED, kCfgCommLed, Shown::List},
    {IDC_CFG_OVERRIDE_BLOCK, kCfgPlcRemotePointOverrideBlock, Shown::Number},
    {IDC_CFG_BO_PRIORITY, kCfgBoBacnetPriorityEnable, Shown::Check},
    {IDC_CFG_DST_MODE, kCfgDstMode, Shown::List},
    {IDC_CFG_DST_SUMMER_MONTH, kCfgDstSummerMonth, Shown::List},
    {IDC_CFG_DST_SUMMER_DAY, kCfgDstSummerDay, Shown::Number, 1, 31},
    {IDC_CFG_DST_SUMMER_HOUR, kCfgDstSummerHour, Shown::Number, 0, 22},
    {IDC_CFG_DST_WINTER_MONTH, kCfgDstWinterMonth, Shown::List},
    {IDC_CFG_DST_WINTER_DAY, kCfgDstWinterDay, Shown::Number, 1, 31},
    {IDC_CFG_DST_WINTER_HOUR, kCfgDstWinterHour, Shown::Number, 1, 23},
    {IDC_CFG_MAP_TIME, kCfgMapTime, Shown::Number},
    {IDC_CFG_MAP_DATE, kCfgMapDate, Shown::Number},
    {IDC_CFG_MAP_MIN_OF_DAY, kCfgMapMinOfDay, Shown::Number},
    {IDC_CFG_MAP_MIN_OF_WEEK, kCfgMapMinOfWeek, Shown::Number},
    {IDC_CFG_MAP_MIN_OF_MONTH, kCfgMapMinOfMonth, Shown::Number},
    {IDC_CFG_MAP_MIN_OF_YEAR, kCfgMapMinOfYear, Shown::Number},
    {IDC_CFG_MAP_CLOCK_AND_CALENDAR, kCfgMapClockAndCalendar, Shown::Number},
    {IDC_CFG_MEMORY_S1, kCfgDynamicMemorySection1, Shown::List},
    {IDC_CFG_MEMORY_S2, kCfgDynamicMemorySection2, Shown::List},
    {IDC_CFG_MEMORY_S3, kCfgDynamicMemorySection3, Shown::List},
};

// The poll priority list shows RMT-1 .. RMT-1..5 first and "Null" (no priority) last.
constexpr int kPriorityNull = 5;
// RMT-1..3 is register value 3 and list position 2. Both 0 and 255 mean no priority and land on
// the last entry.
int PriorityPosition(int maxRmt) {
    return maxRmt >= 1 && maxRmt <= 5 ? maxRmt - 1 : kPriorityNull;
}
// The way back: position 2 gives 3, while "Null" and an empty selection (-1) give 0. A register of
// 255 therefore returns from the dialog as 0, which the download encodes to the same byte.
int PriorityValue(int position) {
    return position >= 0 && position < kPriorityNull ? position + 1 : 0;
}

// The range check follows its own DDX_Text at once, because MFC sends the user back to the control
// exchanged last when a check fails.
void ExchangeNumber(CDataExchange* pDX, int id, int& value, int minimum, int maximum) {
    DDX_Text(pDX, id, value);
    if (maximum >= minimum) DDV_MinMaxInt(pDX, value, minimum, maximum);
}

} // namespace

// Key, value, list, minimum, maximum, default, error for another word, line port, COM3 rule.
const std::array<ConfigKey, kConfigKeys> kConfigKeyTable{{
    {"config.target", ConfigValue::Word, ConfigList::Target, 0, 0, 0, kErrConfigRightOperand, 0, false},
    {"config.acc.32KQ", ConfigValue::Word, ConfigList::Enable, 0, 0, 0, kErrConfigRightOperand, 0, false},
    {"config.acc.RFSQH", ConfigValue::Word, ConfigList::Enable, 0, 0, 0, kErrConfigRightOperand, 0, false},
    {"config.com1.setOverIP", ConfigValue::Word, ConfigList::Enable, 0, 0, 0, kErrConfigRightOperand, 0,
     false},
    {"config.com1.address", ConfigValue::Number, {}, 1, 254, 1, kNoCompileError, 1, false},
    {"config.com1.baud", ConfigValue::Word, ConfigList::Baud, 0, 0, 2, kErrConfigValueRange, 1, false},
    {"config.com1.stop", ConfigValue::Word, ConfigList::Stop, 0, 0, 1, kErrConfigValueRange, 1, false},
    {"config.com1.parity", ConfigValue::Word, ConfigList::Parity, 0, 0, 0, kErrConfigValueRange, 1, false},
    {"config.com1.protocol", ConfigValue::Word, ConfigList::Protocol, 0, 0, 1, kErrConfigValueRange, 0,
     false},
    {"config.com1.lastRmtPoll", ConfigValue::Number, {}, 1, 255, 255, kNoCompileError, 0, false},
    {"config.com1.bridge.min", ConfigValue::Number, {}, 1, 255, 255, kNoCompileError, 0, false},
    {"config.com1.bridge.max", ConfigValue::Number, {}, 1, 255, 255, kNoCompileError, 0, false},
    {"config.com1.BACnetID", ConfigValue::Number, {}, 0, 4194303, 65535, kNoCompileError, 0, false},
    {"config.com1.BACnetMaxMaster", ConfigValue::Number, {}, 1, 127, 127, kNoCompileError, 0, false},
    {"config.com1.BACnetRFtoWatch", ConfigValue::Number, {}, 1, 256, 256, kNoCompileError, 0, false},
    {"config.com1.BACnetRFtimeToOffline", ConfigValue::Number, {}, 2, 256, 256, kNoCompileError, 0, false},
    {"config.com1.modbus.singMultCoilWriteAction", ConfigValue::Word, ConfigList::WriteAction, 0, 0, 0,
     kErrConfigRightOperand, 0, false},
    {"config.com1.modbus.singMultRegWriteAction", ConfigValue::Word, ConfigList::WriteAction, 0, 0, 1,
     kErrConfigRightOperand, 0, false},
    {"config.com2.setOverIP", ConfigValue::Word, ConfigList::Enable, 0, 0, 0, kErrConfigRightOperand, 0,
     false},
    {"config.com2.address", ConfigValue::Number, {}, 1, 254, 2, kNoCompileError, 2, false},
    {"config.com2.baud", ConfigValue::Word, ConfigList::Baud, 0, 0, 2, kErrConfigValueRange, 2, false},
    {"config.com2.stop", ConfigValue::Word, ConfigList::Stop, 0, 0, 1, kErrConfigValueRange, 2, false},
    {"config.com2.parity", ConfigValue::Word, ConfigList::Parity, 0, 0, 0, kErrConfigValueRange, 2, false},
    {"config.com2.protocol", ConfigValue::Word, ConfigList::Protocol, 0, 0, 1, kErrConfigValueRange, 0,
     false},
    {"config.com2.lastRmtPoll", ConfigValue::Number, {}, 1, 255, 255, kNoCompileError, 0, false},
    {"config.com2.rmtStatus.startResBit", ConfigValue::Number, {}, 1, 255, 255, kNoCompileError, 0, false},
    {"config.com2.rmtStatus.amount", ConfigValue::Number, {}, 1, 255, 255, kNoCompileError, 0, false},
    {"config.com2.bbtAddress", ConfigValue::Number, {}, 253, 255, 255, kNoCompileError, 0, false},
    {"config.com2.priority.max_rmt", ConfigValue::Number, {}, 0, 255, 0, kNoCompileError, 0, false},
    {"config.com2.priority.period", ConfigValue::Number, {}, 10, 50, 25, kNoCompileError, 0, false},
    {"config.com3.setOverIP", ConfigValue::Word, ConfigList::Enable, 0, 0, 0, kErrConfigRightOperand, 0,
     true},
    {"config.com3.address", ConfigValue::Number, {}, 1, 254, 3, kNoCompileError, 3, true},
    {"config.com3.baud", ConfigValue::Word, ConfigList::Baud, 0, 0, 2, kErrConfigValueRange, 3, true},
    {"config.com3.stop", ConfigValue::Word, ConfigList::Stop, 0, 0, 1, kErrConfigValueRange, 3, true},
    {"config.com3.parity", ConfigValue::Word, ConfigList::Parity, 0, 0, 0, kErrConfigValueRange, 3, true},
    {"config.com3.protocol", ConfigValue::Word, ConfigList::Protocol, 0, 0, 1, kErrConfigValueRange, 0, true},
    {"config.com3.lastRmtPoll", ConfigValue::Number, {}, 1, 255, 255, kNoCompileError, 0, true},
    {"config.com3.rmt51_255master", ConfigValue::Word, ConfigList::MasterPort, 0, 0, 1, kErrConfigValueRange,
     0, true},
    {"config.com3.bridge.min", ConfigValue::Number, {}, 1, 255, 255, kNoCompileError, 0, true},
    {"config.com3.bridge.max", ConfigValue::Number, {}, 1, 255, 255, kNoCompileError, 0, true},
    {"config.com3.bridge.alternateAddress", ConfigValue::Number, {}, 1, 255, 255, kNoCompileError, 0, false},
    {"config.comm.led", ConfigValue::Word, ConfigList::Led, 0, 0, 0, kErrConfigValueRange, 0, false},
    {"config.plc.remotePointOverrideBlock", ConfigValue::Number, {}, 1, 255, 255, kNoCompileError, 0, false},
    {"config.bo.bacnetPriorityEnable", ConfigValue::Word, ConfigList::Enable, 0, 0, 0, kErrConfigValueRange,
     0, false},
    {"config.dst.mode", ConfigValue::Word, ConfigList::Dst, 0, 0, 0, kErrConfigValueRange, 0, false},
    {"config.dst.summer.month", ConfigValue::Number, {}, 0, 12, 4, kNoCompileError, 0, false},
    {"config.dst.summer.day", ConfigValue::Number, {}, 1, 31, 1, kNoCompileError, 0, false},
    {"config.dst.summer.hour", ConfigValue::Number, {}, 0, 22, 2, kNoCompileError, 0, false},
    {"config.dst.winter.month", ConfigValue::Number, {}, 0, 12, 10, kNoCompileError, 0, false},
    {"config.dst.winter.day", ConfigValue::Number, {}, 1, 31, 30, kNoCompileError, 0, false},
    {"config.dst.winter.hour", ConfigValue::Number, {}, 1, 23, 3, kNoCompileError, 0, false},
    {"config.map.time", ConfigValue::Number, {}, 1, 255, 255, kNoCompileError, 0, false},
    {"config.map.date", ConfigValue::Number, {}, 1, 255, 255, kNoCompileError, 0, false},
    {"config.map.minOfDay", ConfigValue::Number, {}, 1, 255, 255, kNoCompileError, 0, false},
    {"config.map.minOfWeek", ConfigValue::Number, {}, 1, 255, 255, kNoCompileError, 0, false},
    {"config.map.minOfMonth", ConfigValue::Number, {}, 1, 255, 255, kNoCompileError, 0, false},
    {"config.map.minOfYear", ConfigValue::Number, {}, 1, 255, 255, kNoCompileError, 0, false},
    {"config.map.clockAndCalendar", ConfigValue::Number, {}, 1, 255, 255, kNoCompileError, 0, false},
    {"config.limitValue", ConfigValue::LimitRecord, {}, 0, 0, 0, kNoCompileError, 0, false},
    {"config.alarm", ConfigValue::AlarmRecord, {}, 0, 0, 0, kNoCompileError, 0, false},
    {"config.dynamicMemory.Section1", ConfigValue::Word, ConfigList::MemorySection, 0, 0, 0,
     kErrConfigValueRange, 0, false},
    {"config.dynamicMemory.Section2", ConfigValue::Word, ConfigList::MemorySection, 0, 0, 0,
     kErrConfigValueRange, 0, false},
    {"config.dynamicMemory.Section3", ConfigValue::Word, ConfigList::MemorySection, 0, 0, 0,
     kErrConfigValueRange, 0, false},
}};

// The returned span points at the constant arrays above, so it stays valid for the whole run. A
// list value outside the enumeration gives an empty span, in which a lookup finds nothing.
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

// Gives the position of the word in its list, without regard to case, or -1 if it is not there.
// The callers rely on -1 being below each valid position.
int LookupConfigKeyword(ConfigList list, std::string_view token) {
    std::span<const std::string_view> words = ConfigListWords(list);
    // Cuts "Unknown-selection" off the end, so a script that writes that word gets an error and
    // not a target number.
    if (list == ConfigList::Target) words = words.first(kTargetUnknown);
    for (std::size_t i = 0; i < words.size(); ++i) {
        if (!EqualsNoCase(words[i], token)) continue;
        const int value = static_cast<int>(i);
        // PLC2 is found at position 3 and lowered to 2, the same value as PLC3; TREND and SCRIPT
        // keep 0 and 1.
        return list == ConfigList::MemorySection ? std::min(value, kMemorySectionPlc) : value;
    }
    return -1;
}

// Copies the default column of the key table, slot by slot. Slots past the end of the table would
// stay 0. The defaults are not marked as present here, so they are values to show and to fall back
// on, not settings to send.
std::array<int, kConfigSlots> DefaultConfigRegisters() {
    std::array<int, kConfigSlots> registers{};
    for (std::size_t slot = 0; slot < kConfigKeyTable.size(); ++slot)
        registers[slot] = kConfigKeyTable[slot].defaultValue;
    return registers;
}

// Gives each alarm a numbered text, from ALARM_MESSAGE_00 upwards. ParseAlarmRecord later
// overwrites the entries in order, and those the script does not reach keep these texts.
std::array<ConfigAlarm, kAlarmCount> DefaultConfigAlarms() {
    std::array<ConfigAlarm, kAlarmCount> alarms;
    for (int i = 0; i < kAlarmCount; ++i)
        alarms[static_cast<std::size_t>(i)].text = Format("ALARM_MESSAGE_%02d", i);
    return alarms;
}

// The button handlers are connected in the constructor, so they are in place before the window
// exists.
CConfigSys::CConfigSys() : CDialogEx(IDD_CONFIG_SYS) {
    ON_BN_CLICKED(IDC_CFG_GENERATE_FILE, &CConfigSys::OnBnClickedGenerateFile);
    ON_BN_CLICKED(IDC_CFG_SAVE, &CConfigSys::OnBnClickedSaveToPc);
    ON_BN_CLICKED(IDC_CFG_RESTORE, &CConfigSys::OnBnClickedRestoreFromPc);
}

BOOL CConfigSys::OnInitDialog() {
    // The lists are filled before the base class runs, since its OnInitDialog moves the registers
    // into the controls, and a list position can be selected only once the entry exists. A control
    // that is missing or is not a combo box is skipped.
    for (int id : kConfigCombos)
        if (auto* combo = dynamic_cast<CComboBox*>(GetDlgItem(id)))
            for (const std::string& item : ConfigComboItems(id))
                combo->AddString(item);
    CDialogEx::OnInitDialog();
    // Each opening of the dialog starts from the defaults. The window exists by now, so the reset
    // also refreshes the controls.
    ResetConfigDefaults();
    // A reset without user input ends the dialog here, after the defaults are in place and before
    // it is shown.
    if (m_closeOnInit) EndDialog(IDCANCEL);
    return TRUE;
}

// Moves values both ways: into the controls when m_bSaveAndValidate is false, and back into the
// registers when it is true. The table does the plain registers, and the lines after it handle
// those that need a conversion or have no slot.
void CConfigSys::DoDataExchange(CDataExchange* pDX) {
    CDialogEx::DoDataExchange(pDX);
    for (const RegisterControl& c : kRegisterControls) {
        int& value = m_register[static_cast<std::size_t>(c.slot)];
        switch (c.shown) {
        case Shown::Check: DDX_Check(pDX, c.id, value); break;
        case Shown::List: DDX_CBIndex(pDX, c.id, value); break;
        // DDX_Radio stores the position of the chosen button within its group, which fits the
        // write actions: 0 is SET and 1 is OVERRIDE. The control ID must be that of the first
        // button in the group.
        case Shown::Radio: DDX_Radio(pDX, c.id, value); break;
        case Shown::Number: ExchangeNumber(pDX, c.id, value, c.minimum, c.maximum); break;
        }
    }
    int& maxRmt = m_register[kCfgCom2PriorityMaxRmt];
    // The position is worked out from the register before the exchange. On the way out it selects
    // the list entry; on the way in DDX_CBIndex replaces it with the user's choice.
    int position = PriorityPosition(maxRmt);
    DDX_CBIndex(pDX, IDC_CFG_COM2_PRIORITY, position);
    // Written back when saving only. Doing it while the controls are being filled would turn a
    // stored 255 into 0 just by showing it.
    if (pDX->m_bSaveAndValidate) maxRmt = PriorityValue(position);
    // Ports count from 1 and the array from 0, hence the shift by one.
    for (int port = 1; port <= kCompilerPorts; ++port)
        DDX_Check(pDX, ConfigPortControl(port, kPortChanges), m_portChanges[static_cast<std::size_t>(port - 1)]);
    // These two COM3 values live in members of their own, as they have no key and no slot. Their
    // limits are the ones COM1 has for the same settings.
    ExchangeNumber(pDX, IDC_CFG_COM3_BACNET_MAX_MASTER, m_com3BacnetMaxMaster, 1, 127);
    ExchangeNumber(pDX, IDC_CFG_COM3_BACNET_ID, m_com3BacnetId, 0, 4194303);
    DDX_Check(pDX, IDC_CFG_LIMITS_PRESENT, m_limitsPresent);
    DDX_Check(pDX, IDC_CFG_ALARMS_PRESENT, m_alarmsPresent);
    DDX_Check(pDX, IDC_CFG_RTCC_PRESENT, m_rtccPresent);
    DDX_Check(pDX, IDC_CFG_DST_PRESENT, m_dstPresent);
}

// The template shows one limit and one alarm record as examples.
void CConfigSys::OnBnClickedGenerateFile() {
    // Template mode is on just around the write and is cleared at the end, so a later save is not
    // made in it.
    m_templateMode = 1;
    // The example is filled in when there is no limit yet; an existing first record is shown as it
    // is. It is a LIMIT_MIN_MAX record for kObjADF, from 1 to 2, with the limits 0.0 and 1.0.
    if (m_limitCount == 0)
        m_limits[0] = {LookupConfigKeyword(ConfigList::Limit, "LIMIT_MIN_MAX"), kObjADF, 1, 2, 0.0f, 1.0f};
    m_limitCount = 1;
    m_alarmCount = 1;
    WriteConfigText(0);
    m_templateMode = 0;
}

void CConfigSys::OnBnClickedSaveToPc() {
    m_templateMode = 0;
    WriteConfigText(0);
}

void CConfigSys::OnBnClickedRestoreFromPc() {
    ResetConfigDefaults();
    AfxMessageBox("TO-DO implement restore from PC");
}

// Used with and without a window: OnInitDialog calls it while the dialog is open, and
// ResetConfigurationRegisters calls it directly when the dialog could not be created.
void CConfigSys::ResetConfigDefaults() {
    // The cast limits the assignment to the ConfigRegisters part of the object, so the dialog's
    // own window state is left alone.
    static_cast<ConfigRegisters&>(*this) = ConfigRegisters{};
    // UpdateData needs a window. Without one the registers alone are reset, and the controls pick
    // them up the next time the dialog opens.
    if (GetSafeHwnd()) UpdateData(FALSE);
}

// Keeps a plain pointer without owning it, so the compiler state must outlive its use here. The
// parse functions read their tokens through it, and a target mismatch uses it to remember pending
// sections.
void CConfigSys::SetCompiler(CompilerState* compiler) {
    m_compiler = compiler;
}

// Address, baud, stop and parity of a port belong together. After "config.com1.baud" alone, all
// four are present and the other three are sent with their current values, which are the defaults
// unless the script set them. The protocol has line port 0 and is marked by itself.
void CConfigSys::MarkPortPresent(int port) {
    for (std::size_t slot = 0; slot < kConfigKeyTable.size(); ++slot)
        if (kConfigKeyTable[slot].linePort == port) m_present[slot] = 1;
}

// Decides between marking one slot and marking a port's whole line group. Call it after the value
// is stored and accepted, since presence is what makes the download send it.
void CConfigSys::SetPresent(const ConfigKey& key, int slot) {
    if (key.linePort != 0)
        MarkPortPresent(key.linePort);
    else
        m_present[static_cast<std::size_t>(slot)] = 1;
}

// Reads a whole number from a token, or returns -1 if it is not a constant or lies outside
// minimum..maximum. That works as an error mark because no key has a negative minimum.
int CConfigSys::ParseConfigNumber(std::string token, int minimum, int maximum) {
    if (!m_compiler) return -1;
    DbOperand op;
    ParseDbOperand(*m_compiler, op, token);
    double value = 0;
    // A byte constant carries its value one higher in `number`, so an operand number of 10 is read
    // as 9. A float constant loses its fraction: 9.7 also becomes 9.
    if (op.type == kObjKByte)
        value = op.number - 1;
    else if (op.type == kObjKFloat)
        value = std::trunc(static_cast<double>(op.value)); // NaN fails the range test below
    else
        return -1;
    // The range is tested while the value is still a double. A number too large for int is thus
    // refused before the conversion, whose result would be undefined.
    if (!(value >= minimum && value <= maximum)) return -1;
    return static_cast<int>(value);
}

// Handles one statement of the form name, "=", value. The key's kind selects the parser, which
// reads the rest of the tokens itself. The result is kNoCompileError or the first error found, and
// a refused statement leaves the registers unchanged.
CompileError CConfigSys::ParseConfigStatement() {
    // Tokens count from 1: the name, the sign and the value make three. Records need more and
    // check the count again. The null test here also covers the record parsers, which use the
    // compiler without asking.
    if (!m_compiler || m_compiler->m_tokenCount < 3) return kErrConfigTooFewTokens;
    if (Token(*m_compiler, 2) != "=") return kErrConfigSyntax;
    const std::string& name = Token(*m_compiler, 1);
    for (std::size_t slot = 0; slot < kConfigKeyTable.size(); ++slot) {
        const ConfigKey& key = kConfigKeyTable[slot];
        // The first matching key wins, so table order decides if a shortened name would fit two
        // keys.
        if (!KeyMatches(key.key, name)) continue;
        // The target's current value is tested, and its default is 0. A script must therefore set
        // the dual-core target above its COM3 statements; set below them, it comes too late.
        if (key.com3Rule && Register(kCfgTarget) != kTargetDualCore) return kErrCom3NeedsDualCore;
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
    return kErrConfigLeftOperand;
}

// Stores a value given as a word. An unknown word gets the error its key names, while a known word
// that the key does not take, such as STOP_BIT_ERR, gets kErrConfigValueRange. Nothing is stored
// until both tests are passed.
CompileError CConfigSys::ParseWordValue(const ConfigKey& key, int slot, const std::string& token) {
    const int value = LookupConfigKeyword(key.list, token);
    if (value < 0) return key.otherWordError;
    if (Refused(slot, value)) return kErrConfigValueRange;
    m_register[static_cast<std::size_t>(slot)] = value;
    if (slot == kCfgTarget && value == kTargetGateway) m_gatewayTarget = 1;
    SetPresent(key, slot);
    return kNoCompileError;
}

// A number outside the key's range is refused here: stored, it would only fail
// half-way through the download.
CompileError CConfigSys::ParseNumberValue(const ConfigKey& key, int slot, const std::string& token) {
    const int value = ParseConfigNumber(token, key.minimum, key.maximum);
    // A token that is no number, one out of range and one in a gap all end in the same error. For
    // the priority key, 3 and 255 pass while 6 is refused by the gap 6..254, though it lies within
    // 0..255.
    if (value < 0 || Refused(slot, value)) return kErrConfigValueRange;
    m_register[static_cast<std::size_t>(slot)] = value;
    SetPresent(key, slot);
    return kNoCompileError;
}

// Reads a flag, the first and last object, the minimum and the maximum from tokens 3 to 7. The
// record is built in a local and appended at the very end, so a refused statement leaves the list
// and its count as they were. LIMIT_NONE also needs the full set of tokens.
CompileError CConfigSys::ParseLimitRecord() {
    if (m_compiler->m_tokenCount < 7) return kErrConfigTooFewTokens;
    // Tested before anything is read, so the index used at the end is sure to be inside m_limits.
    if (m_limitCount >= kLimitRecords) return kErrLimitValueCount;
    ConfigLimit limit;
    limit.flag = LookupConfigKeyword(ConfigList::Limit, Token(*m_compiler, 3));
    if (limit.flag < 0) return kErrLimitValueFlag;
    DbOperand first, last, minimum, maximum;
    ParseDbOperand(*m_compiler, first, Token(*m_compiler, 4));
    ParseDbOperand(*m_compiler, last, Token(*m_compiler, 5));
    // Both ends must be of one type that can be limited, since the record keeps a single type for
    // the whole range.
    if (!IsLimitType(first.type) || first.type != last.type) return kErrLimitValueType;
    // Equal ends are allowed and cover a single object.
    if (first.number > last.number) return kErrLimitValueRange;
    const std::optional<float> low =
        ConstantValue(ParseDbOperand(*m_compiler, minimum, Token(*m_compiler, 6)));
    const std::optional<float> high =
        ConstantValue(ParseDbOperand(*m_compiler, maximum, Token(*m_compiler, 7)));
    // Both limits must be constants, and the maximum must be truly greater, so equal limits are
    // refused. Written as a negated comparison, the test also refuses NaN, for which each
    // comparison is false.
    if (!low || !high || !(*high > *low)) return kErrLimitValueMinMax;
    // Byte objects take limits within 0..255, and the next line holds kObjADI to 0..65535. The
    // other types have no bounds beyond minimum below maximum.
    if (first.type == kObjADB && !(*low >= 0.0f && *high <= 255.0f)) return kErrLimitValueMinMax;
    if (first.type == kObjADI && !(*low >= 0.0f && *high <= 65535.0f)) return kErrLimitValueMinMax;
    limit.type = first.type;
    limit.first = first.number;
    limit.last = last.number;
    limit.minimum = *low;
    limit.maximum = *high;
    m_limits[static_cast<std::size_t>(m_limitCount++)] = limit;
    m_present[kCfgLimitValue] = 1;
    return kNoCompileError;
}

// Reads a trigger and a message from tokens 3 and 4. Records fill m_alarms in script order, so the
// first alarm statement takes entry 0.
CompileError CConfigSys::ParseAlarmRecord() {
    if (m_compiler->m_tokenCount < 4) return kErrConfigTooFewTokens;
    if (m_alarmCount >= kAlarmCount) return kErrAlarmCount;
    DbOperand trigger;
    ParseDbOperand(*m_compiler, trigger, Token(*m_compiler, 3));
    // The trigger has to be a kObjResBit operand. This is checked before the count goes up, so a
    // wrong trigger does not use up an entry.
    if (trigger.type != kObjResBit) return kErrAlarmTrigger;
    ConfigAlarm& alarm = m_alarms[static_cast<std::size_t>(m_alarmCount++)];
    alarm.trigger = trigger.number;
    // A longer message is cut to kAlarmMessageChars without an error; a shorter one is taken
    // whole.
    alarm.text = Token(*m_compiler, 4).substr(0, kAlarmMessageChars);
    m_present[kCfgAlarm] = 1;
    return kNoCompileError;
}

// Resets by opening the dialog in a mode where OnInitDialog sets the defaults and closes it again,
// so registers and controls go through the same path as in normal use.
void ResetConfigurationRegisters() {
    g_configSys.m_closeOnInit = 1;
    // Without its template (a core run without resources) the dialog cannot run: reset directly.
    if (g_configSys.DoModal() == -1) g_configSys.ResetConfigDefaults();
}

void EditConfigurationRegisters() {
    // Must be cleared here, because an earlier reset leaves it at 1 and the dialog would close
    // before the user sees it.
    g_configSys.m_closeOnInit = 0;
    g_configSys.DoModal();
}

// To be called before the first configuration statement of a compile. It clears what an earlier
// script set, so old values are not sent again, and then attaches the compiler, without which
// ParseConfigStatement refuses each statement.
void ResetConfigForCompile(CompilerState& compiler) {
    ResetConfigurationRegisters();
    g_configSys.SetCompiler(&compiler);
}
