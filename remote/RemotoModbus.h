#pragma once
// CRemotoModbus: the 50 remote points RMT-1..50 of a controller whose COM1 is a
// Modbus RTU master. Each names a slave, a read function and a register (or a
// TQ8 slave at 100..103); a controller of kind 18 from firmware 3.119 also keeps
// each point's data format and byte order. The dialog edits the mappings one at
// a time, shows ten points live, writes a point's value, and saves and restores
// the mappings as "REMOTE_MODBUS.INI" with the listing "REMOTOS_modbus.TXT".

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "device/SectionCodec.h"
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
// RMT-n's record as the sub-18 write carries it and "REMOTE_MODBUS.INI" keeps
// it: address, function code, register - 1 (high byte first), format byte (0
// where the controller keeps none). A TQ8 slave goes with code 102 and register
// 1, a disabled point with address 0.
using ModbusRecordBytes = std::array<std::uint8_t, 5>;
ModbusRecordBytes ModbusRecordOf(const ModbusMapping& mapping);
ModbusRecordBytes ModbusRecordOf(const ModbusRecord& record); // as the controller holds it
// The write of those bytes: the format byte in format mode only.
std::string ModbusRecordWriteFrame(int point, std::span<const std::uint8_t> bytes, bool formatMode);
std::string ModbusWriteFrame(int point, const ModbusMapping& mapping, bool formatMode);
bool ModbusSlaveAddressAllowed(int address); // 100..103

// The four lines of record n in "REMOTE_MODBUS.INI": "[REMOTO %03d]- %d %d" with
// format index and byte order, then address, function index and register.
std::vector<std::string> ModbusSectionLines(int point, const ModbusMapping& mapping);
// The format of a record line: position 12 "-", the format index at 14 and the
// order at 16, in format mode only (else and for other lines, 0 and 0); empty
// when those characters are no valid index or order.
std::optional<ModbusFormat> FormatFromRecordLine(const std::string& line, bool formatMode);
// Three value lines as a restore takes them into the fields: the mapping, or the
// values the fields' ranges refuse (address 1..255, register 1..65535; a disabled
// point, function 0, also takes address and register 0, as the compiler writes
// its unused points); neither when a line holds no number or the function index
// is none of the list's 0..5.
struct ModbusValues {
    std::optional<ModbusMapping> mapping;
    std::string refused; // "register 65536"
};
ModbusValues ModbusFromSectionLines(std::span<const std::string> values);

// "REMOTE_MODBUS.INI": RMT-1..50, five bytes each (ModbusRecordBytes); the record
// line carries the format, which a controller without formats does not take. A
// disabled point (function code 0, or one the list lacks) is an unused slot,
// saved as its restore writes it back: address shown as 1, function 0, its
// register and format. A point in use is saved as read, an address of 0 or a
// register of 65536 too, which its restore passes over (named), as the fields
// refuse them. Records in use that do not come back: those, a slave's register
// other than 1, a format byte outside the format and byte-order lists, a slave at
// an address no slave takes (passed over too). A file may end ("[FIN]") before RMT-50.
extern const SectionCodec kModbusCodec;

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
    bool WriteRecord(std::span<const std::uint8_t> bytes); // the edited point's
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
