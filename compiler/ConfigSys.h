#pragma once
// The system configuration statements of a script ("config.com1.baud =
// BAUD_19200"): one register per key, each with a flag that says whether the
// script set it, plus up to 16 limit and 8 alarm records. They fill the one
// process-wide g_configSys, which the compile resets first (its dialog run in
// reset mode ends inside its initialisation) and which writes them to text and
// to the controller after the compile.

#include <array>
#include <span>
#include <string>
#include <string_view>

#include "compiler/CompilerState.h"
#include "platform/ui/Dialog.h"

// Register slots, in the order of the keys.
enum ConfigSlot : int {
    kCfgTarget,
    kCfgAcc32KQ,
    kCfgAccRFSQH,
    kCfgCom1SetOverIP,
    kCfgCom1Address,
    kCfgCom1Baud,
    kCfgCom1Stop,
    kCfgCom1Parity,
    kCfgCom1Protocol,
    kCfgCom1LastRmtPoll,
    kCfgCom1BridgeMin,
    kCfgCom1BridgeMax,
    kCfgCom1BacnetId,
    kCfgCom1BacnetMaxMaster,
    kCfgCom1BacnetRfToWatch,
    kCfgCom1BacnetRfTimeToOffline,
    kCfgCom1CoilWriteAction,
    kCfgCom1RegisterWriteAction,
    kCfgCom2SetOverIP,
    kCfgCom2Address,
    kCfgCom2Baud,
    kCfgCom2Stop,
    kCfgCom2Parity,
    kCfgCom2Protocol,
    kCfgCom2LastRmtPoll,
    kCfgCom2RmtStatusStartResBit,
    kCfgCom2RmtStatusAmount,
    kCfgCom2BbtAddress,
    kCfgCom2PriorityMaxRmt,
    kCfgCom2PriorityPeriod,
    kCfgCom3SetOverIP,
    kCfgCom3Address,
    kCfgCom3Baud,
    kCfgCom3Stop,
    kCfgCom3Parity,
    kCfgCom3Protocol,
    kCfgCom3LastRmtPoll,
    kCfgCom3Rmt51Master,
    kCfgCom3BridgeMin,
    kCfgCom3BridgeMax,
    kCfgCom3BridgeAlternateAddress,
    kCfgCommLed,
    kCfgPlcRemotePointOverrideBlock,
    kCfgBoBacnetPriorityEnable,
    kCfgDstMode,
    kCfgDstSummerMonth,
    kCfgDstSummerDay,
    kCfgDstSummerHour,
    kCfgDstWinterMonth,
    kCfgDstWinterDay,
    kCfgDstWinterHour,
    kCfgMapTime,
    kCfgMapDate,
    kCfgMapMinOfDay,
    kCfgMapMinOfWeek,
    kCfgMapMinOfMonth,
    kCfgMapMinOfYear,
    kCfgMapClockAndCalendar,
    kCfgLimitValue,
    kCfgAlarm,
    kCfgDynamicMemorySection1,
    kCfgDynamicMemorySection2,
    kCfgDynamicMemorySection3,
    kConfigKeys, // 63 keys
};
inline constexpr int kConfigSlots = 64;

// The value lists: a value is the word's position in its list (the memory
// sections excepted: "PLC3" and "PLC2" both give 2).
enum class ConfigList {
    Target,
    Enable,
    Protocol,
    Baud,
    Parity,
    Stop,
    WriteAction,
    MasterPort,
    Led,
    Dst,
    Limit,
    MemorySection
};
inline constexpr int kConfigLists = 12;

// Values the compiler tests.
inline constexpr int kConfigEnable = 1;
inline constexpr int kTargetDualCore = 4; // "Helvane_HV_TQ30D"
inline constexpr int kTargetGateway = 12; // "Helvane_NWK_GTW7"
inline constexpr int kTargetUnknown = 13; // the name of a target outside the list, for messages
inline constexpr int kProtocolOptomuxMaster = 5;
inline constexpr int kProtocolModbusMaster = 6;
inline constexpr int kMasterCom3 = 1;
inline constexpr int kStopBit1 = 1;
inline constexpr int kStopBit2 = 2;

// The words of a list, in value order; the target list has "Unknown-selection" behind its 13 targets.
std::span<const std::string_view> ConfigListWords(ConfigList list);
// The value of `token` (compared without case) in `list`, or -1.
int LookupConfigKeyword(ConfigList list, std::string_view token);

// One key: its value (a list, or a number in minimum..maximum), default, the
// error for a word outside its list, and the flags it sets.
enum class ConfigValue { Word, Number, LimitRecord, AlarmRecord };
struct ConfigKey {
    std::string_view key;
    ConfigValue kind;
    ConfigList list; // for ConfigValue::Word
    int minimum;     // for ConfigValue::Number
    int maximum;
    int defaultValue;
    int otherWordError; // 214 or 215
    int linePort;       // 1..3: address, baud, stop and parity set their port's four flags together
    bool com3Rule;      // refused with 233 unless the target is the dual-core controller
};
extern const std::array<ConfigKey, kConfigKeys> kConfigKeyTable;
// Keys longer than this are recognised by their first characters only.
inline constexpr std::size_t kConfigKeySignificant = 32;

inline constexpr int kMaxConfigLimits = 16;
inline constexpr int kMaxConfigAlarms = 8;
inline constexpr int kAlarmTextLength = 16;

struct ConfigLimit {
    int flag = 0; // LIMIT_ list value
    int type = 0; // object type code
    int first = 1;
    int last = 1;
    float minimum = 0.0f;
    float maximum = 0.0f;
};

struct ConfigAlarm {
    int trigger = 251; // RES_BIT number
    std::string text;  // at most 16 characters
};

std::array<int, kConfigSlots> DefaultConfigRegisters();
std::array<ConfigAlarm, kMaxConfigAlarms> DefaultConfigAlarms();

// Everything ResetConfigDefaults puts back, with the values it puts back.
struct ConfigRegisters {
    std::array<int, kConfigSlots> m_register = DefaultConfigRegisters();
    std::array<int, kConfigSlots> m_present{};
    std::array<ConfigLimit, kMaxConfigLimits> m_limits{};
    int m_limitCount = 0;
    std::array<ConfigAlarm, kMaxConfigAlarms> m_alarms = DefaultConfigAlarms();
    int m_alarmCount = 0;
    int m_templateMode = 0;      // the text writer writes the commented template
    int m_writeSectionFiles = 0; // the text writer writes the two section files
    int m_gatewayTarget = 0;     // the target is the gateway: the compile switches to gateway scope
    // Shown and edited in the dialog only.
    std::array<int, kCompilerPorts> m_portChanges{};
    int m_limitsPresent = 0;
    int m_alarmsPresent = 0;
    int m_rtccPresent = 0;
    int m_dstPresent = 0;
    int m_com3BacnetMaxMaster = 127;
    int m_com3BacnetId = 65535;
};

class CConfigSys : public CDialogEx, public ConfigRegisters {
public:
    CConfigSys(); // template 439, no parent, closing at once on initialisation

    CompilerState* m_compiler = nullptr; // whose tokens and operand parser the statements use
    int m_closeOnInit = 1;               // the dialog resets the registers and ends at once

    // The statement in the compiler's tokens (1 the key, 2 "=", 3..7 the values):
    // 0, or the error code 211..222, 233.
    int ParseConfigStatement();
    // The integer of a number token, or -1 when it is none or outside minimum..maximum.
    int ParseConfigNumber(std::string token, int minimum, int maximum);
    void MarkPortPresent(int port); // the four line flags of port 1..3
    void ResetConfigDefaults();
    void SetCompiler(CompilerState* compiler);

    int Register(int slot) const { return m_register[static_cast<std::size_t>(slot)]; }
    bool Present(int slot) const { return m_present[static_cast<std::size_t>(slot)] != 0; }

protected:
    BOOL OnInitDialog() override;

private:
    int ParseWordValue(const ConfigKey& key, int slot, const std::string& token);
    int ParseNumberValue(const ConfigKey& key, int slot, const std::string& token);
    int ParseLimitRecord();
    int ParseAlarmRecord();
    void SetPresent(const ConfigKey& key, int slot);
};

// The one configuration object, built before the program's entry point.
inline CConfigSys g_configSys;

// The reset run of a compile: the dialog in reset mode, then `compiler` given to it.
void ResetConfigForCompile(CompilerState& compiler);
