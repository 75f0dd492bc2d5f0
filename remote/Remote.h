#pragma once
// CRemote: the 50 remote points RMT-1..50 of a controller whose COM1 is an
// Optomux or N2 master. Each maps one object of one device on the bus; the
// dialog edits the mappings one at a time, shows ten points live or the bus
// devices' statistics, commands a point's value, sets the high-priority group,
// and saves and restores the mappings as "REMOTE.INI" with the listing
// "REMOTOS.TXT".

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "device/SectionCodec.h"
#include "link/Points.h"
#include "remote/RemotePointDialog.h"

// --- record formats ---

// List indices of the type list whose codes differ from the index.
inline constexpr int kSlaveTypeIndex = 8;    // code 102: a TQ8 slave expansion
inline constexpr int kWirelessTypeIndex = 9; // code 103: a wireless point
inline constexpr int kRemoteTypeIndices = 10;
inline constexpr int kSlaveCode = 102;
inline constexpr int kWirelessCode = 103;
inline constexpr int kBbtAddress = 253; // broadcast block transfer of the slaves
inline constexpr int kWirelessAddress = 254;

// A remote point's mapping as the dialog's fields hold it.
struct RemoteMapping {
    int address = 1;   // 0..254
    int typeIndex = 1; // type list index 0..9
    int number = 1;    // object number 1..255
    bool operator==(const RemoteMapping&) const = default;
};

// The record of table 0x6F sub 4 as read: status, value, bus address, the type
// code stored in the controller and the object number (data byte 7 + 1).
struct RemoteRecord {
    int status = 0;
    float value = 0;
    int address = 0;
    int code = 0;
    int number = 1;
};
std::optional<RemoteRecord> DecodeRemoteReply(const std::string& reply);
// The list index of a stored type code: 102 is 8, 103 is 9, a code the list does
// not hold (10..255 but for those two) is 0, "NULL".
int TypeIndexOfCode(int code);
// The fields a read gives: a wireless point's address is 254; a point without
// address or type shows address 1.
RemoteMapping MappingFromRecord(const RemoteRecord& record);

std::string RemoteReadFrame(int point);                      // table 0x6F sub 4, word point - 1
std::string RemoteListFrame(int point);                      // the same with the selector byte 0
// RMT-n's record as a write carries it and "REMOTE.INI" keeps it: bus address,
// type code, object number - 1. A slave expansion goes as 102, a wireless point
// as 103 at 254, an unused point (type 0) with address 0.
using RemoteRecordBytes = std::array<std::uint8_t, 3>;
RemoteRecordBytes RemoteRecordOf(const RemoteMapping& mapping);
RemoteRecordBytes RemoteRecordOf(const RemoteRecord& record); // as the controller holds it
std::string RemoteRecordWriteFrame(int point, std::span<const std::uint8_t> bytes);
std::string RemoteWriteFrame(int point, const RemoteMapping& mapping); // the record of the mapping
// Addresses a slave expansion may have: 100..103, or 253 for the broadcast.
bool SlaveAddressAllowed(int address);

// The four lines of record n in "REMOTE.INI" ("[REMOTO %03d]", address, type
// index, number).
std::vector<std::string> RemoteSectionLines(int point, const RemoteMapping& mapping);
// Three value lines as a restore takes them into the fields: the mapping, or the
// values the fields' ranges refuse (address 0..254, number 1..255; an unused
// point, type 0, also takes number 0, as the compiler writes its unused points);
// neither when a line holds no number or the type index is none of the list's
// 0..9 (the fields would hold another value than the file's).
struct RemoteValues {
    std::optional<RemoteMapping> mapping;
    std::string refused; // "address 255"
};
RemoteValues RemoteFromSectionLines(std::span<const std::string> values);
// A restore's mapping of a record's lines (its record line first), or nullopt
// with `record` saying why nothing is written: values that are no mapping (its
// fault: the file is refused), or values the fields refuse or a slave at an
// address `slaveAllowed` refuses (passed over, `name`d).
std::optional<RemoteMapping> RemoteMappingToWrite(std::span<const std::string> lines, const std::string& name,
                                                  bool (*slaveAllowed)(int address), RecordFromLines& record);

// "REMOTE.INI": RMT-1..50, a record of three bytes each (RemoteRecordBytes). A
// point whose type the list names NULL (code 0, or a code the list lacks) is an
// unused slot, saved as its restore writes it back: address shown as 1, type 0,
// its number. A point in use is saved as read, an address of 255 or a number of
// 256 too, which its restore passes over (named), as the fields refuse them.
// Records in use that do not come back: those, a wireless point's address other
// than 254, a slave at an address no slave takes (passed over too). A file may
// end ("[FIN]") before RMT-50: the points after it keep their mapping.
extern const SectionCodec kRemoteCodec;

// The short name of a type index in the live list and the listing: "XXX", the
// language's "_AI" .. "_BO", "ADF", "ADI", "ADB", "TQ8", "WLS".
std::string RemoteShortName(int typeIndex, int language);
// One point's line of "REMOTOS.TXT", its line end included.
std::string RemoteListingLine(int point, const RemoteMapping& mapping, const std::string& label, int language);
// One row of the point list from an accepted read of RMT-point.
std::string RemoteListRow(int point, const RemoteRecord& record, float firmware, int language);

// Device statistics, table 0x6F sub 5, word i for polled device i.
struct BusDeviceStatistics {
    int address = 0;
    bool online = false;
    int offlineEvents = 0;
    int onlineEvents = 0;
};
std::optional<BusDeviceStatistics> DecodeStatisticsReply(const std::string& reply);
std::string StatisticsRow(int entry, const BusDeviceStatistics& device);
// "\t\t\tTOTALES:\t%d\t\t%d\t\t%1.1f%c": the on-line share, 100.0 while both are 0.
std::string StatisticsTotalsLine(int offline, int online);
// The last row the statistics view serves on a page, and the last page.
int StatisticsLastPage(float firmware);
int StatisticsLastRow(int page, float firmware);

// The ADF object that reads and commands RMT-point: 180 + point - offset.
int RemoteCommandObject(int point, int offset);
// 1 from firmware 2.57 on, else 0.
int RemoteCommandOffset(float firmware);

// The wireless help box, in a language.
std::string WirelessHelpText(int language);

class CRemote : public CRemotePointDialog {
public:
    CRemote();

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
    // the edited point
    bool ReadRemoteMapping();
    bool WriteRemoteMapping();
    bool WriteRecord(std::span<const std::uint8_t> bytes); // the edited point's
    void ApplyTypeRule();
    void StepPoint(int delta);
    void OnPreviousPoint() { StepPoint(-1); }
    void OnNextPoint() { StepPoint(+1); }
    void OnReadPoint() { ReadRemoteMapping(); }
    void OnWriteMapping() { WriteRemoteMapping(); }
    void OnTypeChange() { ApplyTypeRule(); }
    void AutoNumber(bool pointPlus);
    void OnPointPlus() { AutoNumber(true); }
    void OnAddressPlus() { AutoNumber(false); }
    RemoteMapping Fields() const { return {m_address, m_typeIndex, m_number}; }
    void SetFields(const RemoteMapping& mapping);
    // the live list
    bool PointListTick(int& row);
    bool StatisticsTick(int& row);
    void RearmAfterTick(bool ok);
    void OnPage(UINT id);
    void StepPage(int delta);
    void OnPreviousPage() { StepPage(-1); }
    void OnNextPage() { StepPage(+1); }
    void OnToggleView();
    // commanding a point
    void StepCommandPoint(int delta);
    void OnPreviousCommand() { StepCommandPoint(-1); }
    void OnNextCommand() { StepCommandPoint(+1); }
    void ReadCommandValue();
    void CommandPoint(int mode);
    void OnWriteCommand() { CommandPoint(kWrite); }
    void OnOverrideCommand() { CommandPoint(kOverride); }
    void OnReleaseCommand() { CommandPoint(kRelease); }
    // the high-priority group
    void ReadHighPriorityGroup();
    void SaveHighPriorityGroup();
    // buttons without state
    void OnWirelessHelp();
    void OnMaxToPoll() { OpenMaxRemotePointToPoll(); }
    void GenerateDocumentation();
    void WriteRemoteListing();

    // fields bound to the controls
    int m_address = 1;     // 0..254
    int m_number = 1;      // 1..255
    int m_typeIndex = 1;   // 0..9
    int m_point = 1;       // 1..50
    int m_commandPoint = 1; // 1..50
    float m_commandValue = 0;
    int m_autoSave = 0;
    int m_priorityTimeout = 25;   // fifths of a second, 5..50
    int m_prioritySelection = -1; // "RMT-1" .. "RMT-1..10", "Disabled"; -1 none
    // live state
    std::optional<RemoteRecord> m_lastRecord; // of the last read of the edited point
    int m_commandOffset = 0; // f: 1 from firmware 2.57 on
    int m_page = 0;          // 0..4: RMT-1..10 .. RMT-41..50
    bool m_statisticsView = false;
    int m_ticks = 0;
};
