#pragma once
// The IP client's files in the project folder: the section file "REMOTE_IP.INI",
// the spreadsheet file "REMOTE_IP.CSV" and the listing "REMOTE_GTW7_CLIENT.TXT".
// Pure: writers compose the lines from sockets and points; readers turn a file's
// lines into what a load writes to the gateway and the messages it shows, each
// message tied to the step before which it is shown, so the dialog can show
// them in the order of its writes.

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "device/SectionCodec.h"
#include "remote/IPclientRecords.h"

inline constexpr const char* kIpSectionFile = "REMOTE_IP.INI";
inline constexpr const char* kIpSectionHeader = "[IP_SOCKETS]";
inline constexpr const char* kIpSectionEnd = "[END]";
inline constexpr const char* kIpCsvFile = "REMOTE_IP.CSV";
inline constexpr const char* kIpListingFile = "REMOTE_GTW7_CLIENT.TXT";
inline constexpr const char* kIpSocketListingFile = "REMOTE_GTW7_CLIENT_IP_SOCKETS.TXT";
inline constexpr std::size_t kIpFileLineLimit = 250; // characters a reader takes of a line

// One point of a file: its number and what it writes.
struct IpFilePoint {
    int number = 1;
    IpPointView view;
    bool operator==(const IpFilePoint&) const = default;
};

// A message of a load, shown before the step it names.
enum class IpLoadStep {
    Socket,  // before socket `index` is written
    Header,  // after the sockets were written and read again
    Point,   // before point `index` is written
    End,     // after the points
};
struct IpLoadMessage {
    IpLoadStep step = IpLoadStep::End;
    int index = 0;
    std::string text;
    bool parse = false; // a parse message: the exclamation icon
    bool operator==(const IpLoadMessage&) const = default;
};

struct IpLoad {
    std::vector<IpSocket> sockets;    // in order from socket 1; fewer than 20 when the file ended early
    bool stopAfterSockets = false;    // the load ends once these sockets are written
    bool stopAtHeader = false;        // the load ends after the sockets were read again
    int count = 0;                    // the number of points polled the file gives
    std::vector<IpFilePoint> points;  // the points to write, in order
    bool succeeded = true;            // the success message is shown at the end
    std::vector<IpLoadMessage> messages;
    // Not empty: the file is refused before its first write; the line and why.
    std::string fault;
};

// --- "REMOTE_IP.INI" ---

std::string IpSectionSocketLine(int number, const IpSocket& socket);
std::string IpSectionCountLine(int polled);
std::string IpSectionPointLine(int number, const IpPointView& view);
// The lines a valid "REMOTE_IP.INI" holds at most: header, sockets, count, points, "[END]".
inline constexpr std::size_t kIpSectionMostLines = 1 + kIpSockets + 1 + kIpPoints + 1;
// The file on the product's codec table: records 1..20 are the sockets, the
// points follow, each its line's numbers as the file holds them, a value in the
// bytes its field takes (16 bytes a record); the count line counts the points. A
// value past its field's most (a format or byte order past its list, as erased
// memory reads) is saved as that most, the record named as inexact. Read
// whole before anything is written: 20 socket lines of eight numbers the socket
// takes, the count line, as many point lines of nine numbers as it counts
// (1..250), then "[END]"; a file that is not that is refused (the line named).
extern const SectionCodec kIpSectionCodec;
SectionBytes IpSocketRecordBytes(int number, const IpSocket& socket);
SectionBytes IpPointRecordBytes(int number, const IpPointView& view);
// The load of a file the codec took: values inside their fields that the dialog
// corrects are corrected and said, as a load says them; a refused file's fault.
IpLoad IpLoadOf(const DecodedSection& section);
// The same from the lines after the header line.
IpLoad ReadIpSection(const std::vector<std::string>& lines);

// --- "REMOTE_IP.CSV" ---

const std::vector<std::string>& IpCsvSocketComments();
const std::vector<std::string>& IpCsvPointComments();
std::string IpCsvSocketLine(int number, const IpSocket& socket);
std::string IpCsvPointLine(int number, const IpPointView& view);
// The import of all the lines of the file.
IpLoad ReadIpCsv(const std::vector<std::string>& lines);
// Parse message `kind` (1..12, anything else the unknown flag) with its line.
std::string IpParseMessage(int kind, const std::string& line);

// --- "REMOTE_GTW7_CLIENT.TXT" ---

std::string IpListingSocketRow(int number, const IpSocket& socket);
// The status part of a point row: "(%d sec, st 0x%02X, %f %s)" with "**" when
// the point's client is disabled; nullptr status: empty.
std::string IpListingStatus(const IpPointStatus* status, bool clientDisabled);
std::string IpListingPointRow(int number, const IpPointView& view, const std::string& status);
