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
#include <vector>

#include "compiler/CompilerState.h"
#include "compiler/Diagnostics.h"
#include "device/RecordCounts.h"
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
    CompileError otherWordError; // kErrConfigRightOperand or kErrConfigValueRange
    int linePort;       // 1..3: address, baud, stop and parity set their port's four flags together
    bool com3Rule;      // refused (kErrCom3NeedsDualCore) unless the target is the dual-core controller
};
extern const std::array<ConfigKey, kConfigKeys> kConfigKeyTable;
// Keys longer than this are recognised by their first characters only.
inline constexpr std::size_t kConfigKeySignificant = 32;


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
    std::string text;  // at most kAlarmMessageChars characters
};

std::array<int, kConfigSlots> DefaultConfigRegisters();
std::array<ConfigAlarm, kAlarmCount> DefaultConfigAlarms();

// Everything ResetConfigDefaults puts back, with the values it puts back.
struct ConfigRegisters {
    std::array<int, kConfigSlots> m_register = DefaultConfigRegisters();
    std::array<int, kConfigSlots> m_present{};
    std::array<ConfigLimit, kLimitRecords> m_limits{};
    int m_limitCount = 0;
    std::array<ConfigAlarm, kAlarmCount> m_alarms = DefaultConfigAlarms();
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
    // kNoCompileError, or the refusal (errors 211..222, 233).
    CompileError ParseConfigStatement();
    // The integer of a number token, or -1 when it is none or outside minimum..maximum.
    int ParseConfigNumber(std::string token, int minimum, int maximum);
    void MarkPortPresent(int port); // the four line flags of port 1..3
    void ResetConfigDefaults();
    void SetCompiler(CompilerState* compiler);

    int Register(int slot) const { return m_register[static_cast<std::size_t>(slot)]; }
    bool Present(int slot) const { return m_present[static_cast<std::size_t>(slot)] != 0; }
    // True when any present flag of the slots first..last is set.
    bool AnyConfigPresent(int first, int last) const;

    // --- the registers as text ---
    // stage7 1: STAGE 7 appended to "script.map" (a compile); 0: "CONFIGSYS.TXT"
    // in template mode, else "CONFIGSYS.INI", shown in the text viewer. With
    // m_writeSectionFiles, "LIMITES.INI" and "LCD_ALARMAS.INI" as far as the
    // script defined them; the flag is cleared afterwards.
    void WriteConfigText(int stage7);
    std::string ConfigText(bool stage7, bool templateMode) const;
    std::string LimitsSectionText() const; // "LIMITES.INI"
    std::string AlarmsSectionText() const; // "LCD_ALARMAS.INI"
    std::string ValueWord(int slot) const; // the printed value of a list register

    // --- the registers into the controller ---
    // 0 every present register written; 223 the controller does not match
    // "config.target"; 224 a transfer failed or a value does not fit; 225 the
    // memory expansion the script needs is missing.
    int DownloadConfig();
    // Reports a target mismatch: script_error.txt and exit code 21 in a
    // command-line run (after the compile's changed sections are remembered),
    // else a message box.
    void ReportTargetMismatch(int target, int kind);

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

private:
    CompileError ParseWordValue(const ConfigKey& key, int slot, const std::string& token);
    CompileError ParseNumberValue(const ConfigKey& key, int slot, const std::string& token);
    CompileError ParseLimitRecord();
    CompileError ParseAlarmRecord();
    void SetPresent(const ConfigKey& key, int slot);

    // --- the dialog's buttons ---
    void OnBnClickedGenerateFile(); // the commented template "CONFIGSYS.TXT"
    void OnBnClickedSaveToPc();     // the present registers, "CONFIGSYS.INI"
    void OnBnClickedRestoreFromPc();
};

// The one configuration object, built before the program's entry point.
inline CConfigSys g_configSys;

// The download's results.
inline constexpr int kConfigTargetMismatch = 223;
inline constexpr int kConfigWriteFailed = 224;
inline constexpr int kConfigMemoryMissing = 225;
inline constexpr int kTargetMismatchExitCode = 21;

// One EEPROM system byte (table 0x6B) or one byte of table 0x71's bank `sub`
// written: 0, or 224 when the value is 256 or more (compared without sign, so
// -1 is refused), the address is above 0xFFFF, or the transaction fails.
int WriteEepromSystemByte(int value, int address);
int WriteTable71Byte(int sub, int value, int address);

// One write of the download: an EEPROM system byte (table 0x6B), one byte of a
// bank of table 0x71, or a counted group of bytes of bank 0 (the BACnet ID's low word).
struct ConfigWrite {
    int table;
    int sub;
    int address;
    std::vector<int> values; // encoded; one that does not fit a byte ends the download with 224
    bool bacnetIdClamped = false; // the ID was cut to 65535 for the firmware: the notice goes first
    bool operator==(const ConfigWrite&) const = default;
};
// The register writes of a download in their order, from the present registers,
// with the port gates of an IP link and the BACnet ID's firmware limit.
std::vector<ConfigWrite> PlanRegisterWrites(const CConfigSys& config, bool overIp, float firmware);
// Sends one planned write: 0, or 224.
int SendConfigWrite(const ConfigWrite& write);

// The reset run of a compile: the dialog in reset mode, then `compiler` given to it.
void ResetConfigForCompile(CompilerState& compiler);
