#pragma once
// CRemotoModbus: the 50 remote points RMT-1..50 of a controller whose COM1 is a
// Modbus RTU master. Each names a slave, a read function and a register (or a
// TQ8 slave at 100..103); a controller of kind 18 from firmware 3.119 also keeps
// each point's data format and byte order. The dialog edits the mappings one at
// a time, shows ten points live, writes a point's value, and saves and restores
// the mappings as "REMOTE_MODBUS.INI" with the listing "REMOTOS_modbus.TXT".

#include <optional>
#include <string>
#include <vector>

#include "remote/RemoteFormats.h"
#include "remote/RemotePointDialog.h"

// --- record formats ---

inline constexpr int kModbusSlaveIndex = 5; // function list index of a TQ8 slave, code 102
inline constexpr int kModbusFunctions = 6;
inline constexpr int kModbusSlaveCode = 102;
inline constexpr float kModbusFormatFirmware = 3.119f; // formats on a controller of kind 18
inline constexpr float kModbusSlaveFirmware = 2.58f;
inline constexpr int kModbusFormatKind = 18;

// A Modbus remote point as the dialog's fields hold it.
struct ModbusMapping {
    int address = 1;  // 1..255
    int function = 1; // function list index 0..5
    int reg = 1;      // 1..65535
    ModbusFormat format;
    bool operator==(const ModbusMapping&) const = default;
};

// The record of table 0x6F sub 10 (or 18) as read.
struct ModbusRecord {
    int status = 0;
    float value = 0;
    int address = 0;
    int code = 0;     // function code stored in the controller
    int reg = 1;      // register (data bytes 7..8) + 1
    int formatByte = 0; // sub 18 only
};
// withFormat: the sub-18 record with its format byte.
std::optional<ModbusRecord> DecodeModbusReply(const std::string& reply, bool withFormat);
// The function list index of a code: 102 is 5; codes the list does not hold are 0.
int FunctionIndexOfCode(int code);
// The index the live list and the listing name a code by: 102 is 5, 6..9 stay
// ("???"), above 9 is 0.
int ListedFunctionOfCode(int code);
// The fields a read gives (format 0 without the format byte); a point without
// function and address shows address 1.
ModbusMapping ModbusMappingFromRecord(const ModbusRecord& record, bool withFormat);

std::string ModbusReadFrame(int point, bool formatMode); // sub 18 in format mode, else sub 10
std::string ModbusListFrame(int point);                  // sub 10, the live list
// What a write sends: a TQ8 slave with code 102 and register 1, a disabled point
// with address 0; the format byte in format mode only.
std::string ModbusWriteFrame(int point, const ModbusMapping& mapping, bool formatMode);
bool ModbusSlaveAddressAllowed(int address); // 100..103

// The four lines of record n in "REMOTE_MODBUS.INI": "[REMOTO %03d]- %d %d" with
// format index and byte order, then address, function index and register.
std::vector<std::string> ModbusSectionLines(int point, const ModbusMapping& mapping);
// The format of a record line: position 12 "-", the format index at 14 and the
// order at 16, in format mode only (else and for other lines, 0 and 0); empty
// when those characters are no valid index or order.
std::optional<ModbusFormat> FormatFromRecordLine(const std::string& line, bool formatMode);
// Three value lines: address 1..255, function index 0..5, register 1..65535; a
// disabled point (function 0) also loads with address and register 0, as the
// compiler writes its unused points.
std::optional<ModbusMapping> ModbusFromSectionLines(const std::vector<std::string>& values);
// Whether a restore writes a record as a save writes it: its format, its values,
// and a slave's address one that a slave takes.
bool ModbusRecordTaken(const std::vector<std::string>& lines, bool formatMode);
// Why "REMOTE_MODBUS.INI" cannot carry RMT-point as the controller holds it: its
// restore would refuse the lines or write other bytes (a function code the list
// lacks, an unused point's address, a slave's register, format bits the format
// and order lists lack, a register of 65536); "" when it writes them back.
std::string ModbusRecordUnrepresentable(int point, const ModbusRecord& record, bool formatMode);

// Short names of a listed function index in the live list and in the listing.
const char* ModbusListName(int listed);
const char* ModbusListingName(int listed);
std::string ModbusListRow(int point, const ModbusRecord& record);
// One point's line of "REMOTOS_modbus.TXT", its line end included.
std::string ModbusListingLine(int point, const ModbusRecord& record, const std::string& label, bool formatMode);

// The ADF object a value of RMT-point is written through: 179 + point.
int ModbusCommandObject(int point);

class CRemotoModbus : public CRemotePointDialog {
public:
    CRemotoModbus();

    BOOL OnInitDialog() override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnTimer(UINT_PTR idEvent) override;
    void OnCancel() override;

    void SaveToDisk() override;
    void RestoreFromDisk() override;
    void TransferSave() override;
    void ReturnToFirstPoint() override;

private:
    void TakeFormatMode();
    // the edited point
    std::optional<ModbusRecord> ReadModbusRemote();
    bool WriteModbusRemote();
    void StepPoint(int delta);
    void OnPreviousPoint() { StepPoint(-1); }
    void OnNextPoint() { StepPoint(+1); }
    void OnReadPoint() { ReadModbusRemote(); }
    void OnWriteMapping() { WriteModbusRemote(); }
    void AutoNumber(bool pointPlus);
    void OnPointPlus() { AutoNumber(true); }
    void OnAddressPlus() { AutoNumber(false); }
    ModbusMapping Fields() const;
    void SetFields(const ModbusMapping& mapping);
    // the live list
    bool ListTick(int& row);
    void StepPage(int delta);
    void OnPreviousPage() { StepPage(-1); }
    void OnNextPage() { StepPage(+1); }
    // writing a point's value
    void StepCommandPoint(int delta);
    void OnPreviousCommand() { StepCommandPoint(-1); }
    void OnNextCommand() { StepCommandPoint(+1); }
    void OnWriteCommand();
    void OnMaxToPoll() { OpenMaxRemotePointToPoll(); }
    void GenerateDocumentation();
    void WriteModbusListing();

    // fields bound to the controls
    int m_point = 1;    // 1..50
    int m_address = 1;  // 1..255
    int m_function = 1; // 0..5
    int m_register = 1; // 1..65535
    int m_autoSave = 0;
    int m_commandPoint = 1; // 1..50
    float m_commandValue = 0;
    int m_formatIndex = 0; // 0..7
    int m_byteOrder = 0;   // 0..3
    // live state
    int m_page = 0; // 0..4
    int m_ticks = 0;
    bool m_formatMode = false; // the controller keeps a format byte per point
};
