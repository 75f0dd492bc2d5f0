#pragma once
// tq8sim's tables: the handler of each table the "1E" reads and "2E" writes
// address, looked up by table id (and, where a feature owns one sub-block of a
// table, by sub-block). Controller::TableRead and TableWrite parse the frame,
// refuse an id no handler claims ("N05"), call the handler and log an accepted
// write; they never name a table.
//
// Adding a table (each issue that brings device traffic for one does this):
//   1. Give it a file of its own, sim/<Feature>Table.cpp, with its reads and
//      writes as Controller members (declare them in Controller.h under the
//      file's name, as the others are) and one `void Controller::Register...()`
//      that adds its rows:
//          tables_.Add({.table = kScheduleTable,
//                       .read = [](Controller& c, const TableAccess& a) { return c.ScheduleRead(a); },
//                       .write = [](Controller& c, TableAccess& a) { return c.ScheduleWrite(a); }});
//      Leave `.read` or `.write` out to keep the table's records as stored
//      (16 bytes a record, a write needs the modify level).
//   2. Call that member from Controller::RegisterTables (SimTables.cpp), and
//      take the id out of RegisterStoredTables when it was held there as plain
//      records until then.
// A row with `.sub` set answers that sub-block only; the table's row without
// one answers the rest. A write without data bytes is refused before the
// handler runs unless the row says `.commands` (an erase or a clear command).

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class Controller;

// The tables more than one file names.
inline constexpr int kSimLabelTable = 0x68;
inline constexpr int kSimLabelRecords = 200; // sub-bytes 0..199; higher ones are commands (0xC7 re-index)
inline constexpr int kSimRamTable = 0x6F;    // status areas and commands, by sub-block

// One read or write of a table.
struct TableAccess {
    int table = 0;
    int sub = 0;
    int address = 0;
    int count = 16;                 // a read: the bytes asked for (1..120)
    std::vector<std::uint8_t> data; // a write: the bytes after the address; the write log keeps what is left
    std::string_view frame;         // the whole frame
};

using TableReader = std::string (*)(Controller&, const TableAccess&);
using TableWriter = std::string (*)(Controller&, TableAccess&);
// A read with a form of its own: the request's text after the table id.
using TableQuery = std::string (*)(Controller&, std::string_view);

inline constexpr int kEverySub = -1;

struct SimTableHandler {
    int table = 0;
    int sub = kEverySub;          // one sub-block only; kEverySub: the sub-blocks no other row claims
    TableReader read = nullptr;   // nullptr: the stored record
    TableWriter write = nullptr;  // nullptr: stored as the record
    bool commands = false;        // a write without data bytes is a command of the table
    bool parameters = false;      // a read may carry two bytes after the address (in the access's data)
    TableQuery ownForm = nullptr; // reads of this table have a form of their own (table id as text first)
};

// The writer of a view the PC only reads: not accepted ("N12").
std::string RefuseWrite(Controller&, TableAccess&);

class SimTableRegistry {
public:
    // Two rows for the same table and sub-block are a mistake in the registrations:
    // std::logic_error.
    void Add(const SimTableHandler& handler);
    // The sub-block's own row, else the table's; nullptr for a table nobody handles.
    const SimTableHandler* Find(int table, int sub) const;

private:
    std::map<std::pair<int, int>, SimTableHandler> rows_;
};
