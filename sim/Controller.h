#pragma once
// Table-backed model of one TQ8 controller (or of the GTW7 gateway's own database):
// identity, database objects, memory banks and data tables, and the frame handler
// that answers the device protocol from them. Not thread-safe: SimSite serialises.

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "platform/io/Clock.h"
#include "sim/FieldBus.h"
#include "sim/GatewayDatabase.h"
#include "sim/IpClient.h"
#include "sim/MstpSegment.h"
#include "sim/PlcStore.h"
#include "sim/SimRecords.h"
#include "sim/SimGatewayDiagnostics.h"
#include "sim/SimTables.h"

// Object types of the device protocol.
enum SimPointType : int {
    kSimAI = 1,
    kSimBI = 2,
    kSimAO = 3,
    kSimBO = 4,
    kSimADF = 5,
    kSimADI = 6,
    kSimADB = 7,
    kSimResBit = 8,
    kSimResFlt = 9,
    kSimTimer = 10,
    kSimRemote = 11,
};

struct ControllerConfig {
    // identity
    int busAddress = 255;
    std::string model = "TQ5"; // "TQ" + model letter
    char hardware = '1';
    int firmware = 2790; // thousandths: 2.790 reads "2.79" in the identify reply, "2790" in table 0x77
    int modelCode = 0;   // identify data byte 12 (5 = RZ)
    int identityFlags = 0;
    int daysInService = 120;
    int supplyTenths = 240;
    // hardware
    bool dualCore = false;
    bool secondCoreOff = false; // a dual-core board whose second core does not run
    std::uint8_t fittedMemories = 0x01; // EEPROM byte 44
    bool expandedRemotes = false;        // EEPROM 32120 holds "d": the 32K NVRAM's remote points are on
    std::optional<std::array<std::uint8_t, 9>> memoryMap; // EEPROM 32250..32258; erased when none
    // operation
    bool plcRunning = true;
    bool gatewayDatabase = false; // the GTW7's own database (no RES_FLT/ADF sharing)
    bool clearRestarts = false;   // the clear command restarts the controller: no answer
    // A controller on which nothing was written: no preset alarms, limits,
    // schedules, LCD screen or trends, and every byte nothing wrote (memory,
    // tables, data registers, trend headers) reads as this one. None: the
    // configured controller.
    std::optional<std::uint8_t> blankMemory;
    // The firmware (thousandths) that last wrote the system parameters: the blocks
    // later firmware added were never written and read 0xFF. None: the firmware's own.
    std::optional<int> systemWrittenBy;
    // The factory clear's section codes, applied in order once the controller is made.
    std::vector<int> clearCodes;
    // what the PC's main window reads besides the identity (ControllerIdentity.cpp)
    std::string name = "TQ8 simulator"; // the controller's name: label 199, at most 18 characters
    bool alarms = false;                // ADB-141 (object 140) reports alarms
    bool erasedAlarms = false;          // the alarm settings in EEPROM are erased (0xFF bytes)
    int clockOffsetMinutes = 0;         // the device clock against the PC's
    std::string webServerIp = "192.168.1.100"; // the web server's address text (table 0x74)
    // the gateway's IP settings, read from its own database (table 0xC8)
    bool dhcp = false;
    std::array<std::uint8_t, 4> ipAddress{192, 168, 1, 100};
    std::array<std::uint8_t, 4> netMask{255, 255, 255, 0};
    std::array<std::uint8_t, 4> defaultGateway{192, 168, 1, 1};
    int ipPublishReads = 2; // reads of the IP block (32700) before a publish request is served; 0 never
    // slave expansion units 100..103 on line: bits 0..3 of the slave status ADB-142
    int slaveUnits = 0;
    // trends: the 3K power memory of trend 3 fitted; the e-mail record of table
    // 0x78 (kind, size, enabled) that reserves trends 13..16 on a TQ8 of 2.55..2.75
    bool powerMemory3k = false;
    std::array<std::uint8_t, 3> emailRecord{};
    // protocols the firmware carries: EE 91 (bit 0 BACnet/MSTP, 1 Modbus master,
    // 2 Modbus slave, 4 ASCII terminal on COM2) and the USB debugger (EE 92)
    std::uint8_t loadedProtocols = 0x17;
    bool usbDebugger = true;
};

// One trend log of table 0x67: the header (status, type, number - 1, minutes,
// bytes per sample, head and tail high byte first) and the sample words 1..247
// (a kind byte and up to eight bytes; kind 0xFF ends the samples).
struct SimTrendLog {
    // A header as an unused trend holds it: NULL-1, disabled, four bytes a sample.
    std::array<std::uint8_t, 9> header{0, 0, 0, 0, 4};
    std::array<std::array<std::uint8_t, 9>, 248> words{};
    SimTrendLog() {
        for (auto& word : words)
            word.fill(0xFF);
    }
};
// A sample of the 3K power memory: hour, minute, current and voltage.
struct SimPowerSample {
    int hour = 0;
    int minute = 0;
    float current = 0;
    float voltage = 0;
};

struct PointState {
    float value = 0;  // the process value a plain write sets
    float forced = 0; // the value an override forces
    bool overridden = false;
};

enum class WriteKind { Write, Override, Release, TableWrite, SetClock, Restart, Bootloader };

// One entry of the controller's historic event log (table 0x6A).
struct SimLogEvent {
    int hour = 0;
    int minute = 0;
    int day = 1;
    int month = 1;
    int code = 0; // event code, 0..23 defined
    int p1 = 0;
    int p2 = 0;
    int p3 = 0;
};
inline constexpr int kSimLogEntries = 200;

// The per-port communication statistics of table 0x79 (ControllerPanels.cpp).
// Frames the simulator handles count as USB packets, each poll of an expanded point
// leaves its master's state (ExpandedPoints.cpp); tests set the rest.
struct SimPortStatistics {
    std::array<int, 3> usb{};  // packets: total, received OK, received with an error
    std::array<int, 3> com1{}; // the same for COM1
    std::array<int, 3> com2{}; // the same for COM2
    std::array<int, 3> com3{}; // the same for COM3 of the RZ model
    std::array<int, 3> scanTime{}; // COM1 or COM2 master scan time: last, current, maximum (fifths of a second)
    // COM2 Opto-22/N2-Bus master: index, state machine, slave address, register, object, hdix
    std::array<int, 6> optoMaster{};
    std::array<int, 2> optoTm{}, optoDr{}; // its flags
    int optoXp = 0;
    int loopCounter = 0;
    int metasysId = 0;
    int metasysCos = 0; // counts the change-of-state test frames
    // COM1 Modbus RTU master: index (word), state machine, slave address, function code,
    // second index value, writes (word)
    int modbusIndex = 0;
    std::array<int, 4> modbusMaster{};
    int modbusWrites = 0;
    std::array<int, 2> usbBridge{}, com1Bridge{}, spiBridge{}; // bridges to COM2: transmitted, received
    std::array<int, 3> spi{}; // SPI (web server): total bytes, packets OK, packets with an error
    // page 3: exceptions between the two cores (count, seconds, timer in 200 ms steps),
    // minimum/maximum times of the local binary outputs SB-1..8, the reset index of the
    // remote master on COM2, and the COM1 latency (maximum, current, in ms)
    std::array<int, 3> exceptions{};
    std::array<int, 8> outputTimes{};
    int resetIndex = 0;
    int com1LatencyMax = 0;
    int com1Latency = 0;
};

// One change the device accepted, for tests to assert on.
struct WriteRecord {
    WriteKind kind = WriteKind::Write;
    int busAddress = 0;
    int type = 0;                   // object writes
    int number = 0;                 // object writes: zero-based object number
    float value = 0;                // object writes
    int table = 0;                  // table writes
    int sub = 0;                    // table writes
    int address = 0;                // table writes
    std::vector<std::uint8_t> data; // table writes: the bytes after address (and count)
    LocalTime clock;                // set clock
    std::string frame;
};

// Byte-addressed memory: the base EEPROM (table 0x6B and bank 0 of 0x71) and the
// expansion banks. Addresses wrap at the part's size, as a smaller part answers.
class MemoryBank {
public:
    MemoryBank() = default;
    MemoryBank(std::size_t size, bool fitted, std::uint8_t blank = 0xFF) : bytes_(size, blank), fitted_(fitted) {}
    std::uint8_t Read(int address) const;
    void Write(int address, std::uint8_t value);
    bool Fitted() const { return fitted_; }
    std::size_t Size() const { return bytes_.size(); }
    // A worn cell: these bits of the byte always read as set.
    void SetStuckBits(int address, std::uint8_t bits) {
        if (!bytes_.empty()) stuck_[Index(address)] = bits;
    }

private:
    std::size_t Index(int address) const { return static_cast<std::size_t>(address) % bytes_.size(); }

    std::vector<std::uint8_t> bytes_;
    bool fitted_ = false;
    std::map<std::size_t, std::uint8_t> stuck_;
};

class Controller {
public:
    explicit Controller(ControllerConfig config = {});

    // One frame (through its CR) in, the reply out; an empty reply means silence
    // (a frame for another bus address).
    std::string HandleFrame(std::string_view frame);

    // Model access for tests and the command.
    const ControllerConfig& Config() const { return config_; }
    PointState& Point(int type, int number); // type 1..11 except 8, number 0..255
    std::uint8_t ResBit(int index) const { return resBits_.at(static_cast<std::size_t>(index)); }
    void SetResBit(int index, bool on) { resBits_.at(static_cast<std::size_t>(index)) = on ? 1 : 0; }
    MemoryBank& Bank(int bank) { return banks_.at(static_cast<std::size_t>(bank)); } // 0 = EEPROM
    std::uint8_t Eeprom(int address) const { return banks_[0].Read(address); }
    void SetEeprom(int address, std::uint8_t value) { banks_[0].Write(address, value); }
    bool PlcRunning() const { return plcRunning_; }
    // The access level in force: the power-on level, or a lower one an accepted
    // password opened for the configured minutes.
    int AccessLevel() const;
    // The access level returns to the power-on level (EEPROM byte 84), as at a restart.
    void ApplyPowerOnAccess();
    LocalTime Clock() const;
    int Restarts() const { return restarts_; }
    // Historic event log (ControllerViews.cpp): an event at the device clock, or as given.
    void AddLogEvent(int code, int p1 = 0, int p2 = 0, int p3 = 0);
    void AddLogEvent(const SimLogEvent& event);
    int LogHead() const { return logHead_; }
    int LogTail() const { return logTail_; }
    // The eight system alarms that are active: bit a-1 for alarm a, from the
    // RES_BIT each alarm is bound to in EEPROM.
    int ActiveAlarms() const;
    // Configuration fields of an object after its label tag, as the configuration
    // query reports them (ControllerModules.cpp); zeros until set.
    std::vector<std::uint8_t>& ObjectSettings(int type, int number);
    // A stored record of a table, as a read of it answers (padded or cut to the
    // table's record size).
    void SetRecord(int table, int sub, int address, std::vector<std::uint8_t> bytes);
    const std::vector<WriteRecord>& Writes() const { return writes_; }
    void ClearWrites() { writes_.clear(); }
    // Unit panels, restart and statistics (ControllerPanels.cpp).
    // Who commands a binary output (priority 0..7) and whether it is overridden at the
    // unit itself; a priority of -1 gives the logic's or the ports' as the database says.
    void SetOutputSource(int output, int priority, bool localOverride);
    SimPortStatistics& PortStatistics() { return portStats_; }
    int EepromWrites() const { return eepromWrites_; } // the XEEPROM write counter
    // In bootloader mode the controller answers nothing until its program is loaded.
    bool InBootloader() const { return bootloader_; }
    void LeaveBootloader() { bootloader_ = false; }
    int CosInits() const { return cosInits_; } // change-of-state report initialisations
    // Trend logs 0..15 and the 3K power memory (TrendTables.cpp).
    SimTrendLog& Trend(int index) { return trends_.at(static_cast<std::size_t>(index)); }
    std::vector<SimPowerSample>& PowerSamples() { return powerSamples_; }
    int& PowerCount() { return powerCount_; } // the 3K header's count, low byte first on the wire
    // The handlers of the tables this controller answers (SimTables.h); a test may add one.
    SimTableRegistry& Tables() { return tables_; }
    // The PLCs' programs, their live state and misbehaviours (PlcBlockTable.cpp).
    SimPlcStore& Plc() { return plc_; }
    // The field bus on COM1 and the remote points it fills (RemotePointTables.cpp).
    SimFieldBus& FieldBus() { return fieldBus_; }
    // Whether the model keeps a format byte per Modbus remote point: a controller
    // of kind 18 (model letter 5 or C, model code 5) from firmware 3.119.
    bool KeepsModbusFormats() const;
    // BACnet priority array of BO-(output + 1): entry k - 1 at priority k (0 Null, 1 Off, 2 On).
    std::array<std::uint8_t, 16>& BoPriorities(int output) { return boPriorities_.at(static_cast<std::size_t>(output)); }
    // The gateway's IP client: sockets, points, counters and the field behind them (IpClientTables.cpp).
    SimIpClient& IpClient() { return ipClient_; }
    // The gateway's MS/TP, tunnelling and SPI bridge diagnostics (GatewayDiagnosticsTables.cpp).
    SimGatewayDiagnostics& Diagnostics() { return diagnostics_; }
    // The MS/TP segment on the gateway's COM1 (MstpSegment.cpp).
    SimMstpSegment& Mstp() { return mstp_; }
    // The gateway's own remote-point database, its slaves and faults (GatewayDatabase.cpp).
    SimGatewayDatabase& GatewayDatabase() { return gatewayDb_; }

private:
    // Access levels: 0 full, 1 operate and force outputs, 2 modify parameters, 3 read
    // only. Each level includes the rights of the levels above it in number.
    static constexpr int kLevelFull = 0;
    static constexpr int kLevelOperate = 1;
    static constexpr int kLevelModify = 2;
    // EEPROM system bytes the model itself interprets.
    static constexpr int kEepromFittedMemories = 44;
    static constexpr int kEepromMemoryMap = 32250;
    static constexpr int kEepromExpandedRemotes = 32120;
    static constexpr int kEepromPasswords = 60; // three 8-byte passwords, levels 0..2
    static constexpr int kEepromPowerOnLevel = 84;
    static constexpr int kEepromAccessMinutes = 85;

    std::string Dispatch(const std::string& body, std::string_view frame);
    std::string Identify() const;
    std::string ObjectQuery(int type, std::string_view data);
    std::string ObjectWrite(int type, std::string_view data, std::string_view frame);
    std::string Override(int type, std::string_view data, std::string_view frame);
    std::string Release(int type, std::string_view data, std::string_view frame);
    std::string TableRead(std::string_view data, std::string_view frame);
    std::string TableWrite(std::string_view data, std::string_view frame);
    std::string SetClock(std::string_view data, std::string_view frame);
    std::string Restart(std::string_view data, std::string_view frame);

    // The tables, each registered by the file that handles it; SimTables.cpp calls them all.
    void RegisterTables();
    // Tables held as plain records, and those records (StoredTables.cpp).
    void RegisterStoredTables();
    std::vector<std::uint8_t> StoredRecord(int table, int sub, int address, std::size_t length) const;
    std::string StoredRead(const TableAccess& access) const;
    std::string StoredWrite(const TableAccess& access);
    // The base EEPROM and the memory banks (MemoryTables.cpp).
    void RegisterMemoryTables();
    std::string ReadBankBytes(int bank, int address, int count) const;
    // The user LCD screen and the LCD finder as a configured controller holds them.
    void PresetLcdScreen();
    // The serial ports, LCD and protocol options (SystemBytes.cpp).
    void PresetSystemParameters();
    std::string WriteBankBytes(int bank, int address, const std::vector<std::uint8_t>& bytes);
    // A write of table 0x71: the first data byte counts the bytes taken (the rest are dropped).
    std::string CountedBankWrite(TableAccess& access);
    // The access state and the unlock password (AccessTable.cpp).
    void RegisterAccessTable();
    int OpenMinutesLeft() const;
    std::string AccessRecord() const;
    std::string Unlock(const std::vector<std::uint8_t>& bytes);
    // RES_BITs one by one and in groups (ResBitTables.cpp).
    void RegisterResBitTables();
    std::string ResBitRead(int sub, int address) const;
    std::string ResBitGroups(int address) const;
    std::string WriteResBits(const TableAccess& access);
    // Labels, and the gateway's label cache (LabelTable.cpp).
    void RegisterLabelTable();
    std::string LabelRead(const TableAccess& access) const;
    std::string LabelWrite(const TableAccess& access);
    void StampLabelChange(int sub);
    int LastUsedLabel() const; // -1 while no label is used
    void ClearLabels(); // the controller's name stays
    std::string GatewayLabelCacheRead(int address);
    // The PLCs' logic blocks and the gateway database values (PlcBlockTable.cpp).
    void RegisterLogicBlockTable();
    std::string LogicBlockRead(const TableAccess& access);
    std::string LogicBlockWrite(const TableAccess& access);
    std::string GatewayValueRead(const TableAccess& access) const;
    // Event log, limit records, the clear command and the active alarms (ControllerViews.cpp).
    void RegisterViewTables();
    std::string EventLogRead(int sub, int address) const;
    std::string EventLogWrite(int sub, int address, const std::vector<std::uint8_t>& data);
    std::string LimitRecordRead(int address) const;
    std::string LimitRecordCheck(int address, const std::vector<std::uint8_t>& data) const;
    // The clear command (table 0x6F sub 15, the section code as the address) and
    // the sections marked for the next restart (FactoryClear.cpp).
    std::string ClearSections(int code);
    void EraseSections(int code);
    void BlankStoredSections(std::uint8_t blank);
    void ApplyRestartMarks();
    void DropRecords(int table, int sub = -1);
    void ErasePlc(int plc);
    // The eight system alarms as a configured controller holds them.
    void PresetAlarms();
    void PresetLimits();
    void PresetSchedules();
    // The name, alarms, clock and hardware revision the PC reads, the exact firmware
    // and the gateway's IP settings (ControllerIdentity.cpp).
    void RegisterIdentityTables();
    void PresetIdentityRecords();
    std::string GatewayIpRecord() const;
    char HardwareCharacter() const;
    // Object configuration records, the multi-block query and the web server's
    // address (ControllerModules.cpp).
    void RegisterModuleTables();
    std::string ConfigurationRecord(int type, int number, bool gatewayLayout) const;
    std::string GatewayChannelQuery(int type, std::string_view data);
    std::string MultiBlockQuery(std::string_view data) const;
    std::string WebServerRecord() const;
    int LabelTag(int type, int number) const;
    // The status record, the status bit banks and the clock view (ControllerStatus.cpp).
    void RegisterStatusTables();
    std::string StatusRecord() const;
    std::string StatusTableWrite(const std::vector<std::uint8_t>& bytes);
    std::string StatusBank(int sub) const;
    // Remote points, the bus statistics, the highest point to poll and the BACnet
    // priorities (RemotePointTables.cpp).
    void RegisterRemotePointTables();
    // The operator LCD's two lines and its keys (LcdPanelTable.cpp).
    void RegisterLcdPanelTable();
    // The gateway's IP client (IpClientTables.cpp).
    void RegisterIpClientTables();
    std::string IpSocketRead(int index) const;
    std::string IpSocketWrite(const TableAccess& access);
    std::string IpPointRead(int index) const;
    std::string IpPointWrite(const TableAccess& access);
    std::string IpStatusRead(const TableAccess& access);
    void PollIpPoint(int index);
    std::string IpClearAll(const TableAccess& access);
    std::string IpPointCommand(const TableAccess& access);
    // The BACnet tables of the MS/TP segment on the gateway's COM1 (MstpSegment.cpp).
    void RegisterMstpTables();
    std::string MstpMapRead(const TableAccess& access);
    std::string MstpInstanceRead(const TableAccess& access);
    std::string MstpWhoIs(const TableAccess& access);
    std::string MstpNameQuery(const TableAccess& access);
    std::string MstpObjectQuery(int table, std::string_view query);
    static std::string MstpQueryReply(const SimMstpSegment::Poll& poll);
    // The present value a COM1 BACnet point (slave MAC, type code, zero-based number) polls.
    std::optional<float> MstpPointValue(int mac, int code, int number) const;
    // The gateway's own remote-point database: records, commands, statistics (GatewayDatabase.cpp).
    void RegisterGatewayDatabase();
    void PresetGatewayDatabase();
    std::string GatewayRecordRead(int address);
    std::string GatewayRecordWrite(const TableAccess& access);
    void PollGatewayPoint(int index);
    std::string GatewayCommand(const TableAccess& access);
    std::string GatewaySlaveStatisticsRead(int address);
    std::string GatewayStatisticsReset(const TableAccess& access);
    std::string GatewayTasksRead(int sub, int address) const;
    // The daylight-saving rules and the clock chip's registers (DstTable.cpp).
    void RegisterDstTable();
    std::string DstRulesRead(int address) const;
    std::string DstRulesWrite(const TableAccess& access);
    // The SMS controller's live sending state (SmsTable.cpp).
    void RegisterSmsTable();
    std::string SmsStateRead(int address) const;
    // The wireless links' setup, link timer, live records and statistics clear (WirelessTable.cpp).
    void RegisterWirelessTable();
    std::string WirelessRead(const TableAccess& access) const;
    std::string WirelessWrite(const TableAccess& access);
    std::vector<std::uint8_t> WirelessRecord(int index) const;
    std::uint8_t WirelessLinkTimer() const;
    // Bank 0 of table 0x71 with the gateway's IP block (32700) and DNS (32716): the
    // publish and apply commands, the restart after an apply (silent meanwhile)
    // and the gateway's identity word and BACnet-ID bytes (GatewayIpTable.cpp).
    void RegisterGatewayIpTable();
    void PresetGatewayIp();
    // The gateway's diagnostics: table 0x6F subs 105 and 107..110, the cache settings at EEPROM 64..66.
    void RegisterGatewayDiagnosticsTables();
    void PresetGatewayDiagnostics();
    std::string SpiCacheRead(const TableAccess& access);
    std::string TunnelCountersRead(const TableAccess& access);
    std::string MstpRead(const TableAccess& access);
    // The BACnet discovery ranges, BTL switch and instance over IP (BacnetDiscovery.cpp).
    void PresetBacnetDiscovery();
    std::string BankZeroRead(const TableAccess& access);
    std::string BankZeroWrite(TableAccess& access);
    bool Restarting() const;
    std::string LcdPanelRead(int sub, int key);
    std::string RemoteRecordRead(int address);
    std::string RemoteRecordWrite(const TableAccess& access);
    std::string BusStatisticsRead(int address) const;
    std::string ModbusRecordRead(int address, bool withFormat);
    std::string ModbusRecordWrite(const TableAccess& access, bool withFormat);
    std::string HighestToPollRead(int address) const;
    std::string HighestToPollWrite(const TableAccess& access);
    std::string PriorityRead(int address, int priority) const;
    std::string PriorityWrite(const TableAccess& access);
    int ActiveBoPriority(int output) const; // the first priority with an entry, 0 for none
    bool ModbusMaster() const;              // COM1 polls the remote points over Modbus
    // The remote point n (1..50) that ADF object `number` reads and commands, 0 for none.
    int RemoteOfCommandObject(int number) const;
    // Trend headers and samples, fast frames, the e-mail record and the 3K power
    // memory (TrendTables.cpp).
    void RegisterTrendTables();
    void PresetTrends();
    std::string TrendRead(const TableAccess& access) const;
    std::string TrendWrite(const TableAccess& access);
    std::string FastFrameRead(const TableAccess& access) const;
    std::string EmailRecordRead(const TableAccess& access) const;
    std::string PowerHeaderRead(const TableAccess& access) const;
    std::string PowerSampleRead(const TableAccess& access) const;
    // The 3K counter's bytes are written as EEPROM 0x8000 and 0x8001: true when taken.
    bool PowerCounterWrite(const TableAccess& access);
    void ClearTrends();
    // Schedules and holidays: records of a fixed length (ScheduleTables.cpp).
    void RegisterScheduleTables();
    std::string FixedRecordRead(const TableAccess& access, bool inTable, std::size_t length) const;
    std::string FixedRecordWrite(TableAccess& access, bool inTable, std::size_t length);
    // The expanded points (ExpandedPoints.cpp): AO-51..255 and AI-41..255 mirror
    // RMT-51..255 and RES_FLT-41..255, polled by their records of bank 3 (second
    // core) or bank 4 (32K NVRAM). Empty when the object is no expanded point.
    std::optional<std::string> ExpandedPointQuery(int type, int number);
    void PresetExpandedPoints();
    bool ExpandedPointsOnModbus() const; // the records are Modbus mappings polled by COM1
    // The link between the cores: label-cache stamp and link test (DualCoreLinkTable.cpp).
    void RegisterDualCoreLinkTable();
    bool SecondCoreWorks() const;
    std::string DualCoreLinkRead(const TableAccess& access) const;
    std::string DualCoreLinkWrite(const TableAccess& access);
    // Unit panels, restart and statistics (ControllerPanels.cpp).
    void RegisterPanelTables();
    void PresetPanels();
    std::string OutputStatusRecord(int address) const;
    bool OutputOverrideLocked(int type, int number) const;
    std::string PortStatisticsPage(int page, int address);
    std::string CosTest();
    std::string CosInit(int sub, int address);
    std::string EnterBootloader(int address, std::string_view frame);
    void CountFrame(FrameVerdict verdict);
    void RecordTableWrite(int table, int sub, int address, const std::vector<std::uint8_t>& data,
                          std::string_view frame);
    bool Allowed(int neededLevel) const { return AccessLevel() <= neededLevel; }
    void Log(WriteRecord record, std::string_view frame);
    void LogPoint(WriteKind kind, int type, int number, float value, std::string_view frame);

    // identity and configuration
    ControllerConfig config_;
    // database
    std::array<std::array<PointState, 256>, 12> points_{};
    std::array<std::uint8_t, 512> resBits_{}; // 256 per core
    std::array<std::int64_t, 10> wirelessClearedMs_{}; // device clock when each link's statistics were cleared
    // memories and tables
    SimTableRegistry tables_;
    std::array<MemoryBank, 6> banks_;
    std::map<std::tuple<int, int, int>, std::vector<std::uint8_t>> records_;
    std::map<std::pair<int, int>, std::vector<std::uint8_t>> objectSettings_;
    SimPlcStore plc_;
    std::array<SimTrendLog, 16> trends_{};
    std::vector<SimPowerSample> powerSamples_;
    int powerCount_ = 0; // the 3K counter: samples since its clear
    std::array<SimLogEvent, kSimLogEntries> log_{};
    std::array<bool, kSimLogEntries> logUsed_{};
    int logHead_ = 0; // slot (1..200) of the newest entry, 0 while empty
    int logTail_ = 0; // 0 until the log has wrapped, then the slot of the oldest entry
    // operational state
    bool plcRunning_ = true;
    int accessLevel_ = 0;            // power-on level: 0 full .. 3 read only
    int openLevel_ = -1;             // the level a password opened, -1 none
    std::int64_t openUntilMs_ = 0;   // process clock when the opened access ends
    std::int64_t clockOffsetMs_ = 0; // device clock minus the process clock
    int cycleMaxMs_ = 12;
    int restarts_ = 0;
    std::vector<WriteRecord> writes_;
    // unit panels, restart and statistics
    std::array<int, 256> outputPriority_{}; // -1 as the database says
    std::array<bool, 256> outputLocal_{};
    SimPortStatistics portStats_;
    // the link between the cores: the label-cache stamp and the link-test buffer
    std::array<std::uint8_t, 8> labelStamp_{};
    std::array<std::uint8_t, 16> linkTest_{};
    // the field bus and the BACnet priority arrays of BO-1..60
    SimFieldBus fieldBus_;
    std::array<std::array<std::uint8_t, 16>, 60> boPriorities_{};
    int eepromWrites_ = 0;
    int cosInits_ = 0;
    bool bootloader_ = false;
    // the gateway's label cache: synchronisations started, and the index reached
    int labelCacheSyncs_ = 0;
    int labelCacheIndex_ = 0;
    // the operator LCD: the screen shown and the last key taken (LcdPanelTable.cpp)
    int lcdScreen_ = 1;
    int lcdKey_ = 0;
    // the gateway's IP client
    SimIpClient ipClient_;
    // the MS/TP segment on the gateway's COM1
    SimMstpSegment mstp_;
    // the gateway's own remote-point database
    SimGatewayDatabase gatewayDb_;
    // the gateway's IP block: reads until a publish request is served, the end of a restart
    int ipPublishPolls_ = 0;
    std::int64_t restartingUntilMs_ = 0;
    // the gateway's diagnostics
    SimGatewayDiagnostics diagnostics_;
};
