#pragma once
// The gateway's remote-point database in the project folder: the section file
// "REMOTE_GTW7.INI" (its four range limits, then one record of four lines per
// point of COM1 and of COM2, in order) and the rows of the report
// "REMOTE_GTW7.TXT". Pure: the writers compose lines; the reader turns the lines
// of a file into the records a restore writes, port by port, and says where each
// port's part stopped, so the dialog can write the points and tell it in order.

#include <array>
#include <string>
#include <vector>

#include "device/SectionCodec.h"
#include "remote/GatewayRecord.h"

inline constexpr const char* kGatewayIniFile = "REMOTE_GTW7.INI";
inline constexpr const char* kGatewayReportFile = "REMOTE_GTW7.TXT";
inline constexpr const char* kGatewayIniHeader = "[REMOTE_GTW7]";
inline constexpr const char* kGatewayIniCom2Line = "[REMOTE_GTW7-COM2]";
inline constexpr const char* kGatewayIniEndLine = "[END]";

// Points of a range (0 when its last point is below its first).
int GatewayRangePoints(int first, int last);

// One point as the file holds it: the type the dialog shows (8 and 9 under the
// Optomux/N2 master, the BACnet object type without the long-form flag) and the
// whole object number.
struct GatewayIniRecord {
    int address = 0;
    int type = 0;
    int number = 1;
    bool operator==(const GatewayIniRecord&) const = default;
};

// --- writing ---

// Lines 1 to 6: the section name, the four limits and "[REMOTE_GTW7-COM1]".
std::vector<std::string> GatewayIniHeadLines(const GatewayRanges& ranges);
// The four lines of point `point`'s record.
std::array<std::string, 4> GatewayIniRecordLines(int point, const GatewayIniRecord& record);

// --- reading ---

// A line of the file without its line end; refused: no line of any layout (too
// long, or a CR inside it), so nothing is taken from it.
struct GatewayIniLine {
    std::string text;
    bool refused = false;
};

struct GatewayIniRecordRead {
    GatewayIniRecord record;
    int line = 0;        // the file line of its "Remote-" line
    bool refused = false; // one of its lines was refused: it is not written
    int refusedLine = 0;  // the first of them
};

struct GatewayIniPort {
    // From the port's first point on, one per point, up to where the part stopped.
    std::vector<GatewayIniRecordRead> records;
    // The file line that broke the layout (no "Remote-" line where a record
    // begins, a value that is no number, the end of the file); 0: read whole.
    int inconsistentLine = 0;
};

struct GatewayIniFile {
    GatewayRanges ranges;     // the limits read; a line with no number keeps the one given
    bool rangesValid = false; // all four read, and valid for the dialog
    GatewayIniPort com1;
    GatewayIniPort com2;
    // With valid ranges, why a restore takes nothing of the file: the line that
    // breaks the layout, a line no reader takes whole, or no "[END]" right after
    // the last record; "" when the file is whole.
    std::string fault;
};

// `lines`: the file's lines after its first. The records are placed by their
// position, not by the number in their "Remote-" line; a port whose part stops
// leaves the next port to begin two lines after the line that stopped it (the
// line after it stands where "[REMOTE_GTW7-COM2]" should). Each port holds as
// many records as its range has points, and "[END]" follows COM2's last.
GatewayIniFile ReadGatewayIni(const std::vector<GatewayIniLine>& lines, const GatewayRanges& current);

// --- the record codec ---

// The file on the product's codec table: a record is a point's address, type code
// and object number (three lines), each a 32-bit number low byte first, placed by
// its position in its port's range; the head holds the four range limits the same
// way. Every value comes back as it is: no record is an unused slot. A file the
// restore refuses keeps its head (the ranges read), and one refused for its ranges
// has the fault kGatewayIniRangesFault.
extern const SectionCodec kGatewayIniCodec;
inline constexpr const char* kGatewayIniRangesFault = "Ranges stored in file are not consistent, aborting restore";
SectionBytes GatewayIniRecordBytes(const GatewayIniRecord& record);
GatewayIniRecord GatewayIniRecordOf(std::span<const std::uint8_t> bytes);
SectionBytes GatewayRangesBytes(const GatewayRanges& ranges);
// The ranges a head holds; `otherwise` for one that holds none.
GatewayRanges GatewayRangesOf(std::span<const std::uint8_t> head, const GatewayRanges& otherwise = {});

// --- the report ---

// The points of one port a report covers: the whole range when start and end
// are both 0; otherwise start..end (swapped when end < start) when both lie in
// the port's half of the numbering, else none (first and last 0).
struct GatewayReportSpan {
    int first = 0;
    int last = 0;
    bool whole = false;
    int Points() const { return first == 0 ? 0 : GatewayRangePoints(first, last); }
    bool operator==(const GatewayReportSpan&) const = default;
};
GatewayReportSpan GatewayReportSpanOf(int port, int start, int end, const GatewayRanges& ranges);

// "[REMOTE_GTW7 Report COM%d rmt-%d to %d] -- Protocol: %s\n"
std::string GatewayReportHeader(int port, const GatewayReportSpan& span, const std::string& protocolName);
// 56 "-".
std::string GatewayReportDashes();
// "Remote-%4d: ** Disabled **\n"
std::string GatewayReportDisabledRow(int point);

// A point as the report shows it.
struct GatewayReportPoint {
    int point = 0;
    int address = 0;
    std::string typeName; // the short name of its type under its port's protocol
    int number = 1;
    float value = 0;
    int status = 0;
    std::string statusText;
    int timeOut = 0;
};
// The row's start, up to the tab after the value (or after the time-out with
// the status).
std::string GatewayReportPointText(const GatewayReportPoint& p, bool withStatus);
// The end of a row with the slave's poll counters, its line end included.
std::string GatewayReportStatsText(int offLinePolls, int onLinePollsRx, int onLinePollsTx);
inline constexpr const char* kGatewayReportStatError = "** Stat error! **\n";
