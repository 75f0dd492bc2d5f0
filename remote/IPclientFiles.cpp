/*
 * Turns the gateway's IP sockets and remote points into text and back, in three formats: the
 * section file, the CSV and a listing that is written but not read. Section lines become 16-byte
 * records, sockets first and then points, and IpLoadOf turns those records into an IpLoad with its
 * corrections. CSV lines become an IpLoad directly. Both routes place an entry by its position,
 * pass points through CheckPoint and collect their messages in the order they arise. A fault in
 * the section file discards the whole load, while the CSV reader keeps what it had read before it
 * stopped.
 */
#include "remote/IPclientFiles.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <sstream>
#include <string_view>

#include "device/SectionFile.h"
#include "platform/io/TextFile.h"

namespace {

// Bounds the channel in both readers: a section line above it is refused, while a CSV value above
// it becomes 0.
constexpr int kMostChannel = 4194304;
constexpr int kMostWord = 65535;
constexpr int kFormats = 8;
constexpr int kOrders = 4;
// Both marker searches of ReadIpCsv give up at this count: the marker may be the 100th line
// searched at the latest, after 99 others.
constexpr int kMostCommentLines = 100;

constexpr const char* kSocketSequence = "Socket data sequence mismatch, please verify";
constexpr const char* kCountInconsistent = "Max IP remote point configuration inconsistent, please verify";
constexpr const char* kHeaderInconsistent = "Inconsistent IP remote point header, please verify.";
constexpr const char* kPointSequence = "Remote point data sequence mismatch, please verify";
constexpr const char* kPointSocket = "Remote point socket used mismatch, please verify";
constexpr const char* kPointQuantity = "Remote point quantity, please verify";
constexpr const char* kEndInSockets = "Unexpected end of file in IP sockets.";
constexpr const char* kEndInRemotes = "Unexpected end of file in IP remotes.";

// Splits at white space, and a run of it counts as one separator, so empty fields yield no token.
// The CSV readers turn commas into blanks first: "1,BACNET,3,AI,7,,,," gives five tokens, and the
// trailing columns simply do not exist.
std::vector<std::string> Tokens(std::string_view line) {
    std::vector<std::string> tokens;
    std::istringstream in{std::string(line)};
    std::string token;
    while (in >> token)
        tokens.push_back(token);
    return tokens;
}

// A whole token of decimal digits, no larger than `most`.
std::optional<long> Number(const std::vector<std::string>& tokens, std::size_t i, long most = 0xFFFFFFFFL) {
    // A missing token and a malformed one give the same empty result, so callers need no bounds
    // check of their own.
    if (i >= tokens.size()) return std::nullopt;
    const std::string& t = tokens[i];
    unsigned long value = 0;
    const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), value);
    // Three cases are refused: a value too large for the type, characters left over ("12a") and a
    // value above the limit. A sign is refused too, because from_chars takes none for an unsigned
    // type, so a result is never negative.
    if (ec != std::errc() || end != t.data() + t.size() || value > static_cast<unsigned long>(most))
        return std::nullopt;
    return static_cast<long>(value);
}

std::string Word(const std::vector<std::string>& tokens, std::size_t i) {
    // A missing column reads as an empty string, so callers can compare it with their keywords
    // directly.
    return i < tokens.size() ? tokens[i] : std::string();
}

bool StartsWithNoCase(std::string_view line, std::string_view prefix) {
    if (line.size() < prefix.size()) return false;
    // The casts matter: toupper is undefined for a negative char, which a byte above 127 may be.
    for (std::size_t i = 0; i < prefix.size(); ++i)
        if (std::toupper(static_cast<unsigned char>(line[i])) != std::toupper(static_cast<unsigned char>(prefix[i])))
            return false;
    return true;
}

// Appends messages to a load it refers to but does not own, so the load must outlive it. The last
// member of a message tells the fixed texts (false) from those that quote the offending line
// (true).
class LoadBuilder {
public:
    explicit LoadBuilder(IpLoad& load) : load_(load) {}
    void Say(IpLoadStep step, int index, std::string_view text) {
        load_.messages.push_back({step, index, std::string(text), false});
    }
    void Parse(IpLoadStep step, int index, int kind, const std::string& line) {
        load_.messages.push_back({step, index, IpParseMessage(kind, line), true});
    }

private:
    IpLoad& load_;
};

// The checks of a point before it is written, shared by the restore and the
// import: the expected number, the socket index and the quantity.
void CheckPoint(LoadBuilder& say, int expected, int number, int socketNumber, IpFilePoint& point) {
    // The position decides the point's number; a different number in the file is reported but
    // changes nothing else.
    point.number = expected;
    if (number != expected) say.Say(IpLoadStep::Point, expected, kPointSequence);
    // Files count sockets from 1, the view from 0. A socket number of 0 becomes -1 here, fails the
    // range check and falls back to the first socket with a message.
    point.view.socket = socketNumber - 1;
    if (point.view.socket < 0 || point.view.socket >= kIpSockets) {
        say.Say(IpLoadStep::Point, expected, kPointSocket);
        point.view.socket = 0;
    }
    // This must come before the range check: a quantity of 0 becomes 1 without a message, while
    // one above kIpMostQuantity is reported and then set to 1.
    if (point.view.quantity == 0) point.view.quantity = 1;
    if (point.view.quantity < 1 || point.view.quantity > kIpMostQuantity) {
        say.Say(IpLoadStep::Point, expected, kPointQuantity);
        point.view.quantity = 1;
    }
}

// Values a file gives where the gateway takes only one byte or word.
int Sanitised(std::optional<long> value, long most, int otherwise) {
    // There is no lower bound to test because Number gives no negative value. The replacement is
    // silent: a quantity of 300 against a limit of 255 simply becomes the fallback.
    return value && *value <= most ? static_cast<int>(*value) : otherwise;
}

} // namespace

// --- "REMOTE_IP.INI" ---

std::string IpSectionCountLine(int polled) {
    // DecodeIpLines reads this line back by its first two tokens, the number and a word that
    // starts with "[List", so both must keep their place.
    return Format("%d [List of IP remote points]", polled);
}

namespace {

// Whole decimal numbers, the first of a line's tokens, each no larger than its
// field takes; empty when the line holds fewer, another token there, or a NUL.
std::optional<std::vector<long>> LineNumbers(const std::string& line, const std::vector<long>& most) {
    // Tokens beyond the expected fields are ignored, so a NUL behind the last field would go
    // unnoticed without this search of the whole line.
    if (line.find('\0') != std::string::npos) return std::nullopt;
    const std::vector<std::string> t = Tokens(line);
    std::vector<long> values;
    for (std::size_t i = 0; i < most.size(); ++i) {
        // The limits set how many fields are read; the first one missing or out of range rejects
        // the whole line.
        const std::optional<long> value = Number(t, i, most[i]);
        if (!value) return std::nullopt;
        values.push_back(*value);
    }
    return values;
}

// What a socket line's fields hold at most: number, protocol, address, port,
// retry, id, use network, network.
const std::vector<long> kSocketFieldsMost = {0xFFFFFFFFL, 0xFF, 0xFFFFFFFFL, kMostWord, 0xFF, 0xFF, 1, kMostWord};
// A point line's: number, protocol, socket, type, channel, quantity, multiple, format, order.
const std::vector<long> kPointFieldsMost = {0xFFFFFFFFL, kIpEntryModbus, 0xFF, 0xFF, kMostChannel, 0xFF, 0xFF,
                                            kFormats - 1, kOrders - 1};

} // namespace

namespace {

// A record of the file is its line's numbers as the file holds them, each in the
// bytes its field takes (low byte first), 16 bytes for a socket and for a point.
// A point's format and byte order are a byte each, as the gateway holds them.
constexpr std::size_t kIpRecordBytes = 16;
// The widths run in the same field order as kSocketFieldsMost and add up to exactly 16 bytes.
// Changing one list means changing the other.
const std::vector<std::size_t> kSocketFieldBytes = {4, 1, 4, 2, 1, 1, 1, 2};
// These add up to 15 bytes; IpRecordBytes pads the sixteenth with zero. The order is that of
// kPointFieldsMost.
const std::vector<std::size_t> kPointFieldBytes = {4, 1, 1, 1, 4, 1, 1, 1, 1};

// The index alone decides which layout a record has; nothing in its bytes tells a socket from a
// point. A wrong index therefore decodes the bytes with the wrong field widths.
bool IsSocketRecord(int index) {
    return index < kIpSockets;
}

// Each value in its field's bytes (one they cannot hold as the nearest they can).
SectionBytes IpRecordBytes(std::span<const long> values, int index) {
    const std::vector<std::size_t>& widths = IsSocketRecord(index) ? kSocketFieldBytes : kPointFieldBytes;
    SectionBytes bytes;
    for (std::size_t f = 0; f < widths.size(); ++f) {
        const long largest = static_cast<long>((1UL << (8 * widths[f])) - 1);
        // A value missing from the list is stored as 0. In a one-byte field 300 becomes 255
        // instead of wrapping to 44.
        const long value = std::clamp(f < values.size() ? values[f] : 0L, 0L, largest);
        // Low byte first: port 502 (0x01F6) is stored as F6 01.
        for (std::size_t i = 0; i < widths[f]; ++i)
            bytes.push_back(static_cast<std::uint8_t>(static_cast<unsigned long>(value) >> (8 * i)));
    }
    // Brings a point's 15 bytes to the common record size with a zero byte; a socket already has
    // 16.
    bytes.resize(kIpRecordBytes);
    return bytes;
}

std::vector<long> IpRecordValues(std::span<const std::uint8_t> bytes, int index) {
    // The inverse of IpRecordBytes. It returns one value per field even for a short record, so
    // callers can index the fields without checking the size.
    const std::vector<std::size_t>& widths = IsSocketRecord(index) ? kSocketFieldBytes : kPointFieldBytes;
    std::vector<long> values;
    std::size_t at = 0;
    for (std::size_t width : widths) {
        unsigned long value = 0;
        // The byte position advances past the end as well, so missing bytes count as zero and the
        // later fields keep their place.
        for (std::size_t i = 0; i < width; ++i, ++at)
            if (at < bytes.size()) value |= static_cast<unsigned long>(bytes[at]) << (8 * i);
        values.push_back(static_cast<long>(value));
    }
    return values;
}

std::string IpRecordName(int index) {
    // Names count from 1 within their own group: index 0 is "socket 1", and the first index after
    // the sockets is "point 1".
    return IsSocketRecord(index) ? Format("socket %d", index + 1) : Format("point %d", index - kIpSockets + 1);
}

// A value past its field's most is written as that most (no read gives one).
std::vector<std::string> IpToLines(int index, std::span<const std::uint8_t> bytes) {
    // A field's limit can be tighter than its bytes: a format byte can hold 255, but 7 is the most
    // a line may carry. Limiting to it keeps the line one that IpFromLines accepts.
    const std::vector<long>& most = IsSocketRecord(index) ? kSocketFieldsMost : kPointFieldsMost;
    const std::vector<long> values = IpRecordValues(bytes, index);
    std::string line;
    for (std::size_t f = 0; f < values.size(); ++f)
        line += Format(f == 0 ? "%lu" : " %lu", static_cast<unsigned long>(std::min(values[f], most[f])));
    return {line};
}

RecordFromLines IpFromLines(int index, std::span<const std::string> lines) {
    // One line makes one record, so only the first line is looked at. Each field's limit fits its
    // byte width, so numbers that LineNumbers accepts reach the bytes unchanged.
    RecordFromLines record;
    const std::vector<long>& most = IsSocketRecord(index) ? kSocketFieldsMost : kPointFieldsMost;
    const std::optional<std::vector<long>> values = lines.empty() ? std::nullopt : LineNumbers(lines[0], most);
    if (!values)
        record.fault = IsSocketRecord(index) ? "no eight numbers its fields take" : "no nine numbers its fields take";
    else
        record.bytes = IpRecordBytes(*values, index);
    return record;
}

bool IpUnused(int, std::span<const std::uint8_t>) {
    // No record counts as unused, not even one whose bytes are all zero.
    return false;
}

// 20 socket lines, the count line, as many point lines as it counts, "[END]";
// the records as the lines hold them, the dialog's corrections left to IpLoadOf.
DecodedSection DecodeIpLines(std::span<const std::string> lines, std::span<const std::uint8_t>) {
    DecodedSection section;
    section.header = kIpSectionHeader;
    const auto refuse = [&section](std::size_t at, const std::string& why) {
        section.records.clear();
        section.fault = Format("line %zu: %s", at + 2, why.c_str()); // the header is line 1
        return section;
    };
    std::size_t at = 0;
    for (int i = 0; i < kIpSockets; ++i, ++at) {
        // This is tested before parsing, so a list that is too short is reported as such and not
        // as a malformed socket.
        if (at >= lines.size() || lines[at].starts_with(kIpSectionEnd))
            return refuse(at, Format("%s It holds %d of the 20 sockets.", kEndInSockets, i));
        RecordFromLines record = IpFromLines(i, lines.subspan(at, 1));
        if (!record.fault.empty()) return refuse(at, IpRecordName(i) + " is " + record.fault);
        section.records.push_back(std::move(record));
    }
    // With no line left the token list is empty, Number fails, and the file is refused through the
    // same check as a bad count.
    const std::vector<std::string> header = at < lines.size() ? Tokens(lines[at]) : std::vector<std::string>{};
    const std::optional<long> count = Number(header, 0);
    // A count of 0 is refused too: the file must hold at least one point.
    if (!count || *count < 1 || *count > kIpPoints) return refuse(at, kCountInconsistent);
    if (!Word(header, 1).starts_with("[List")) return refuse(at, kHeaderInconsistent);
    ++at;
    for (int n = 1; n <= *count; ++n, ++at) {
        if (at >= lines.size() || lines[at].starts_with(kIpSectionEnd))
            return refuse(at, Format("the file ends after %d of its %ld points", n - 1, *count));
        // Points follow the sockets in the record list, so point 1 has index kIpSockets.
        const int index = kIpSockets + n - 1;
        RecordFromLines record = IpFromLines(index, lines.subspan(at, 1));
        if (!record.fault.empty()) return refuse(at, IpRecordName(index) + " is " + record.fault);
        section.records.push_back(std::move(record));
    }
    // The end mark must stand right after the counted points, so a count lower than the number of
    // point lines refuses the file instead of dropping the rest.
    if (at >= lines.size() || !lines[at].starts_with(kIpSectionEnd))
        return refuse(at, Format("\"%s\" is missing after the last point", kIpSectionEnd));
    // Fewer points than the gateway can hold is a normal file; the flag tells the caller that the
    // records do not cover the full table.
    section.endedEarly = section.records.size() < static_cast<std::size_t>(kIpSockets + kIpPoints);
    return section;
}

DecodedSection ReadIpFile(const std::string& path, std::span<const std::uint8_t> start) {
    SectionFileReader file;
    // DecodeIpLines needs the "[END]" line among its lines, both to notice a list that stops early
    // and to accept a complete one.
    file.ReadThroughEndMarks();
    DecodedSection unread;
    if (!file.Open(path, kIpSectionMostLines, kIpSectionEnd)) {
        // The reader's own error text comes first; the path is named when it has none.
        unread.fault = file.LastError().empty() ? path + " cannot be read" : file.LastError();
        return unread;
    }
    std::vector<std::string> lines;
    for (std::string line; file.Next(line);) {
        // One refused line fails the whole file before anything is decoded, because a skipped line
        // would shift the position of every later record.
        if (file.Refused()) {
            unread.fault = RefusedLineWhy(file.LineNumber());
            return unread;
        }
        lines.emplace_back(WithoutLineEnd(line));
    }
    DecodedSection section = DecodeIpLines(lines, start);
    // DecodeIpLines fills in the expected header, so the one really found in the file has to
    // replace it afterwards.
    section.header = WithoutLineEnd(file.Header());
    return section;
}

std::vector<std::string> EncodeIpFile(const SectionCodec& codec, std::span<const SectionBytes> records,
                                      std::span<const std::uint8_t>) {
    // The layout must match what DecodeIpLines expects: header, sockets, count line, points, end
    // mark.
    std::vector<std::string> lines = {kIpSectionHeader};
    for (std::size_t i = 0; i < records.size(); ++i) {
        // The count line goes in just before the first point. With 12 points behind the sockets it
        // reads "12 [List of IP remote points]".
        if (i == static_cast<std::size_t>(kIpSockets))
            lines.push_back(IpSectionCountLine(static_cast<int>(records.size()) - kIpSockets));
        // Taking the front loses nothing, as IpToLines gives exactly one line per record.
        lines.push_back(SavedLines(codec, static_cast<int>(i), records[i]).front());
    }
    lines.emplace_back(kIpSectionEnd);
    return lines;
}

// Replaces the handling of the file as a whole, because the count line between sockets and points
// belongs to no record.
const SectionFileForm kIpForm = {ReadIpFile, DecodeIpLines, EncodeIpFile};

} // namespace

// The members are positional, so their order must follow the declaration of SectionCodec. The
// functions for single records work on one line, while kIpForm supplies the count line and the end
// mark.
const SectionCodec kIpSectionCodec = {
    kIpSectionFile, kIpSectionHeader, kIpSockets + kIpPoints, 1, true, IpRecordName, IpToLines,
    IpFromLines,    IpUnused,         nullptr,                nullptr, &kIpForm,
};

SectionBytes IpSocketRecordBytes(int number, const IpSocket& s) {
    // The values must follow the order of kSocketFieldBytes. The network flag is reduced to 0 or
    // 1, the two values a socket line accepts.
    const long values[] = {number, s.protocol, static_cast<long>(s.address), s.port, s.retry, s.id, s.useNetwork ? 1 : 0,
                           s.network};
    // Index 0 merely selects the socket layout; the socket's own number is the first value.
    return IpRecordBytes(values, 0);
}

SectionBytes IpPointRecordBytes(int number, const IpPointView& v) {
    // The order is that of kPointFieldBytes. The socket goes out counted from 1; CheckPoint takes
    // the 1 off again when the record is loaded.
    const long values[] = {number, v.protocol, v.socket + 1, v.type, v.channel, v.quantity, v.multiple, v.format, v.order};
    return IpRecordBytes(values, kIpSockets);
}

std::string IpSectionSocketLine(int number, const IpSocket& socket) {
    // Going through the record bytes gives the line the same limits and field order as one saved
    // by the codec.
    return IpToLines(0, IpSocketRecordBytes(number, socket)).front();
}

std::string IpSectionPointLine(int number, const IpPointView& view) {
    // kIpSockets is the first point index and only selects the point layout here.
    return IpToLines(kIpSockets, IpPointRecordBytes(number, view)).front();
}

// Applies the corrections that decoding leaves out, so the records stay as the file has them and
// the load holds usable settings.
IpLoad IpLoadOf(const DecodedSection& section) {
    IpLoad load;
    // The loops below index the sockets directly, so a short list has to stop here. The caller
    // then gets a fault and no messages, sockets or points.
    if (!section.fault.empty() || section.records.size() < static_cast<std::size_t>(kIpSockets)) {
        load.succeeded = false;
        load.fault = section.fault.empty() ? "the file holds fewer than 20 sockets" : section.fault;
        return load;
    }
    LoadBuilder say(load);
    for (int i = 0; i < kIpSockets; ++i) {
        const std::vector<long> v = IpRecordValues(section.records[static_cast<std::size_t>(i)].bytes, i);
        // A wrong number is reported and no more; the socket keeps the place its line has in the
        // file.
        if (v[0] != i + 1) say.Say(IpLoadStep::Socket, i, kSocketSequence);
        IpSocket s;
        const int code = static_cast<int>(v[1]);
        // A protocol code other than the two known ones becomes the code for none, without a
        // message.
        s.protocol = code == kIpCodeBacnet || code == kIpCodeModbus ? code : kIpCodeNone;
        s.address = static_cast<std::uint32_t>(v[2]);
        s.port = static_cast<int>(v[3]);
        // A shorter retry time is raised to 3 seconds silently: 1 becomes 3, 10 stays 10.
        s.retry = std::max(static_cast<int>(v[4]), 3);
        // Uses the corrected protocol, not the raw code, so the protocol must be set first.
        s.id = RestoredSocketId(s.protocol, static_cast<int>(v[5]));
        s.useNetwork = static_cast<int>(v[6]);
        s.network = static_cast<int>(v[7]);
        load.sockets.push_back(s);
    }
    // Derived from the records themselves, which DecodeIpLines has already matched against the
    // count line.
    load.count = static_cast<int>(section.records.size()) - kIpSockets;
    for (int n = 1; n <= load.count; ++n) {
        const int index = kIpSockets + n - 1;
        const std::vector<long> v = IpRecordValues(section.records[static_cast<std::size_t>(index)].bytes, index);
        IpFilePoint p;
        p.view.protocol = static_cast<int>(v[1]);
        p.view.type = static_cast<int>(v[3]);
        p.view.channel = static_cast<int>(v[4]);
        p.view.quantity = static_cast<int>(v[5]);
        p.view.multiple = static_cast<int>(v[6]);
        p.view.format = static_cast<int>(v[7]);
        p.view.order = static_cast<int>(v[8]);
        // The file's number can take 32 unsigned bits, so it is capped to fit an int. A capped
        // number still differs from the expected one and is reported.
        CheckPoint(say, n, static_cast<int>(std::min(v[0], 0x7FFFFFFFL)), static_cast<int>(v[2]), p);
        load.points.push_back(p);
    }
    return load;
}

IpLoad ReadIpSection(const std::vector<std::string>& lines) {
    // Uses the codec and IpLoadOf, so lines already in memory get the same corrections as those of
    // a file.
    return IpLoadOf(DecodeSectionLines(kIpSectionCodec, lines));
}

// --- "REMOTE_IP.CSV" ---

const std::vector<std::string>& IpCsvSocketComments() {
    // Every entry must start with "//", since ReadIpCsv stops at any other line before the first
    // "[START]". The list is built once, on the first call. The apostrophe in "Don't" is written
    // as the single byte 0xB4, so the text is not valid UTF-8.
    static const std::vector<std::string> lines = {
        "// CSV file for configuring the IP remote points",
        "// All lines starting with a dual forward slashes are considered comments",
        "// You can add as many comments lines as needed but dont add empty lines as that will create an error",
        "// First create the IP sockets containing the IP ADDRESS and the IP PORT used by the specific protocol. ",
        "// By default Modbus-TCP uses IP port 502 and BACnet uses 47808",
        "// 20 IP sockets can be added, by default Modbus-TCP used IP port 502 and BACnet uses 47808",
        "// Don\xB4t use IP addresses [0.0.0.0] or [255.255.255.255] except for the NONE/NULL protocol",
        "// Protocol can be any of: MODBUS or BACNET or NONE or NULL",
        "// Retry timer must be between 3 and 250 seconds",
        "// IP_SOCKET_NR,PROTOCOL,[IP_ADDRESS],IP_PORT,RETRY_TIMER,ID_MAC,USE_NETWORK,NETWORK_NR",
        "// --------,--------,--------,--------,--------",
    };
    return lines;
}

const std::vector<std::string>& IpCsvPointComments() {
    // These lines have to stand before the "[Number" line: ReadIpCsv skips text up to there, but
    // takes every line after the second "[START]" as a point.
    static const std::vector<std::string> lines = {
        "// Now after the twenty sockets define the number of remote points that exist and will be polled",
        "// It can be from 1 and up to 250",
        "// The PROTOCOL can be any of: MODBUS or BACNET or NONE or NULL",
        "// The IP_SOCKET_NR defines which one of the 20 IP addresses defined above will be used to poll the remote "
        "point",
        "// It should be from 1 and up to 20 just make sure that the protocol matches the one defined in the IP socket",
        "// For the DATA_TYPE depending on the protocol can be:",
        "//     For BACNET use any one of: AI  AO  AV  BI  BO  BV  MSI  MSO  MSV",
        "//     For MODBUS use any one of: Coil  Dinp  Hreg  Ireg",
        "// For CHANNEL_NR use the following range",
        "//     For BACNET use from 1 and up to 4194303",
        "//     For MODBUS use from 1 and up to 65535",
        "// For QUANTITY use 1 as creating modbus multiple read is not supported by the CSV import feature yet",
        "// For MULTIPLE_FLAG use 0",
        "// For MODBUS_FORMAT use any of: UINT16 INT16 INT32 UINT32 INT64 UINT64 FLOAT32 DOUBLE64",
        "// For MODBUS_ENDIANESS use any of: AB_CD CD_AB BA_CD DC_BA for: Big-Endian Little-endian "
        "Big-endian-byte-swap Little-endian-byte-swap",
        "// These last three configuration paramaters can be not included if the default values are desired",
        "// IP_RMT_NR,PROTOCOL,IP_SOCKET_NR,DATA_TYPE,CHANNEL_NR,QUANTITY,MULTIPLE_FLAG,MODBUS_FORMAT,MODBUS_ENDIANESS",
        "// --------,--------,--------,--------,--------,--------,--------,--------,--------",
    };
    return lines;
}

std::string IpCsvSocketLine(int number, const IpSocket& s) {
    // Any code other than the two protocols is written as NONE, a word ImportedSocket accepts.
    const char* word = s.protocol == kIpCodeBacnet ? "BACNET" : s.protocol == kIpCodeModbus ? "MODBUS" : "NONE";
    // The columns stand in the order ImportedSocket reads them. The brackets are required, as
    // BracketedAddress rejects an address without the opening one.
    return Format("%d,%s,[%u.%u.%u.%u],%u,%u,%u,%c,%u", number, word, static_cast<unsigned>(s.Octet(0)),
                  static_cast<unsigned>(s.Octet(1)), static_cast<unsigned>(s.Octet(2)),
                  static_cast<unsigned>(s.Octet(3)), static_cast<unsigned>(s.port), static_cast<unsigned>(s.retry),
                  static_cast<unsigned>(s.id), s.useNetwork ? 'Y' : 'N', static_cast<unsigned>(s.network));
}

std::string IpCsvPointLine(int number, const IpPointView& v) {
    const unsigned n = static_cast<unsigned>(number);
    const unsigned socket = static_cast<unsigned>(v.socket + 1);
    const unsigned channel = static_cast<unsigned>(v.channel);
    // The empty columns at the end keep the row's shape. They vanish when the row is read, which
    // does no harm because a BACNET row is read no further than its channel.
    if (v.protocol == kIpEntryBacnet)
        return Format("%u,%s,%u,%s,%u,,,,", n, "BACNET", socket, BacnetTypeWord(v.type), channel);
    if (v.protocol == kIpEntryModbus)
        return Format("%u,%s,%u,%s,%u,%u,%u,%s,%s", n, "MODBUS", socket, ModbusTypeWord(v.type), channel,
                      static_cast<unsigned>(v.quantity), static_cast<unsigned>(v.multiple),
                      ModbusFormatWord(v.format), ModbusOrderWord(v.order));
    // The row gives no socket or channel; on import ImportedPoint supplies 1 for both.
    return Format("%u,%s,,,,,,,", n, "NONE");
}

std::string IpParseMessage(int kind, const std::string& line) {
    // The position in this table is the number ImportedSocket and ImportedPoint pass, counted from
    // 1: kind 3 is the address text. Inserting an entry anywhere but at the end shifts the meaning
    // of those numbers.
    static const char* const kCases[] = {
        "Error parsing the following IP_SOCKET line:\n\n",
        "Error parsing the following IP_REMOTE line:\n\n",
        "Error parsing the IP address from the following line:\n\n",
        "Error parsing the IP port from the following line:\n\n",
        "Error parsing the IP retry timer from the following line:\n\n",
        "Error parsing the remote point following line:\n\n",
        "Error parsing the remote point wrong sequence in following line:\n\n",
        "Error parsing the remote point wrong data type in following line:\n\n",
        "Error parsing the remote point wrong modbus float format in following line:\n\n",
        "Error parsing the IP socket ID_MAC:\n\n",
        "Error parsing the IP socket USE_NETWORK:\n\n",
        "Error parsing the IP socket NETWORK_NR:\n\n",
    };
    // The 12 must match the table's length; any other kind gets the general text.
    const char* text = kind >= 1 && kind <= 12 ? kCases[kind - 1] : "Error parsing uknown flag from the following line:\n\n";
    return text + line + "\nVerify manually after importing.";
}

namespace {

// The four octets of "[a.b.c.d]"; empty when the text is no such address.
std::optional<std::uint32_t> BracketedAddress(const std::string& text) {
    if (!text.starts_with("[")) return std::nullopt;
    std::string digits = text;
    for (char& c : digits)
        if (!std::isdigit(static_cast<unsigned char>(c))) c = ' ';
    const std::vector<std::string> t = Tokens(digits);
    std::uint32_t address = 0;
    for (std::size_t k = 0; k < 4; ++k) {
        const std::optional<long> octet = Number(t, k, 0xFF);
        if (!octet) return std::nullopt;
        address = (address << 8) | static_cast<std::uint32_t>(*octet);
    }
    return address;
}

// Returns a socket whatever the line holds: a bad field gets a fallback value and usually a
// message, so the sockets after it keep their positions.
IpSocket ImportedSocket(LoadBuilder& say, int i, const std::string& line) {
    std::string blanks = line;
    std::replace(blanks.begin(), blanks.end(), ',', ' ');
    const std::vector<std::string> t = Tokens(blanks);
    // An empty result also compares unequal, so a missing number is reported like a wrong one.
    if (Number(t, 0) != i + 1) say.Say(IpLoadStep::Socket, i, kSocketSequence);
    IpSocket s;
    const std::string word = Word(t, 1);
    if (word == "BACNET") s.protocol = kIpCodeBacnet;
    else if (word == "MODBUS") s.protocol = kIpCodeModbus;
    else if (word == "NONE") s.protocol = kIpCodeNone;
    else say.Parse(IpLoadStep::Socket, i, 1, line);
    if (const std::optional<std::uint32_t> address = BracketedAddress(Word(t, 2))) {
        s.address = *address;
    } else {
        say.Parse(IpLoadStep::Socket, i, 3, line);
        // The fallback is 0.0.0.1. This message goes out even for a socket without a protocol,
        // unlike those of the fields below.
        s.address = 1;
    }
    // For a socket without protocol the same corrections go without a message.
    const bool tell = s.protocol != kIpCodeNone;
    // Accepts a value within both bounds, else gives the fallback. A port of 70000 produces
    // message 4 and the port 0.
    const auto check = [&](std::optional<long> value, long least, long most, int kind, int otherwise) {
        if (value && *value >= least && *value <= most) return static_cast<int>(*value);
        if (tell) say.Parse(IpLoadStep::Socket, i, kind, line);
        return otherwise;
    };
    s.port = check(Number(t, 3), 1, kMostWord, 4, 0);
    // A retry time below 3 becomes 5 here, whereas the restore raises it to 3.
    s.retry = check(Number(t, 4), 3, 0xFF, 5, 5);
    const bool bacnet = s.protocol == kIpCodeBacnet;
    // The range depends on the protocol: 0 to 127 for BACnet, 1 to 247 for Modbus and 0 to 255
    // without one. An id outside it becomes 1.
    if (s.protocol == kIpCodeNone) s.id = check(Number(t, 5), 0, 0xFF, 10, 1);
    else s.id = check(Number(t, 5), bacnet ? 0 : 1, bacnet ? 127 : 247, 10, 1);
    const std::string use = Word(t, 6);
    // Only the capital letters count; "y" is reported and taken as no.
    if (use == "Y" || use == "N") {
        s.useNetwork = use == "Y" ? 1 : 0;
    } else {
        if (tell) say.Parse(IpLoadStep::Socket, i, 11, line);
        s.useNetwork = 0;
    }
    s.network = check(Number(t, 7), 0, kMostWord, 12, 1);
    return s;
}

IpFilePoint ImportedPoint(LoadBuilder& say, int n, const std::string& line) {
    std::string blanks = line;
    std::replace(blanks.begin(), blanks.end(), ',', ' ');
    const std::vector<std::string> t = Tokens(blanks);
    IpFilePoint p;
    // These values stay wherever the line gives nothing usable, so a point with an unknown
    // protocol is still a complete, unmapped entry.
    p.view = {.protocol = kIpEntryNone, .socket = 0, .type = 0, .quantity = 1, .channel = 0};
    // A missing number becomes 0, which cannot equal a position counted from 1. A mismatch gives
    // two messages, the one here with the line and one from CheckPoint.
    const long number = Number(t, 0).value_or(0);
    if (number != n) say.Parse(IpLoadStep::Point, n, 7, line);
    const std::string word = Word(t, 1);
    long socketNumber = 0;
    if (word == "BACNET") {
        p.view.protocol = kIpEntryBacnet;
        // A missing socket or one above 255 becomes 0, which CheckPoint then reports and replaces
        // with the first socket.
        socketNumber = Number(t, 2, 0xFF).value_or(0);
        if (const std::optional<int> entry = BacnetEntryOfWord(Word(t, 3))) p.view.type = *entry;
        else say.Parse(IpLoadStep::Point, n, 8, line);
        p.view.channel = Sanitised(Number(t, 4), kMostChannel, 0);
    } else if (word == "MODBUS") {
        p.view.protocol = kIpEntryModbus;
        socketNumber = Number(t, 2, 0xFF).value_or(0);
        if (const std::optional<int> function = ModbusFunctionOfWord(Word(t, 3))) p.view.type = *function;
        else say.Parse(IpLoadStep::Point, n, 8, line);
        p.view.channel = Sanitised(Number(t, 4), kMostChannel, 0);
        // A row that ends after the channel gets quantity 1 and multiple 0 without a message.
        p.view.quantity = Sanitised(Number(t, 5), 0xFF, 1);
        p.view.multiple = Sanitised(Number(t, 6), 0xFF, 0);
        // The format and byte-order columns, when the line has them.
        if (t.size() > 7) {
            // An unknown word keeps the default format and is reported; a row without the column
            // keeps it silently.
            if (const std::optional<int> format = ModbusFormatOfWord(Word(t, 7))) p.view.format = *format;
            else say.Parse(IpLoadStep::Point, n, 9, line);
        }
        if (t.size() > 8) {
            // Shares message 9 with the format column, so the two cannot be told apart by the
            // message number.
            if (const std::optional<int> order = ModbusOrderOfWord(Word(t, 8))) p.view.order = *order;
            else say.Parse(IpLoadStep::Point, n, 9, line);
        }
    } else if (word == "NONE") {
        // A NONE row has no socket column, so 1 is supplied to pass CheckPoint without a message
        // about the socket.
        socketNumber = 1;
        p.view.channel = 1;
    } else {
        // The socket number is still 0 here, so a socket message from CheckPoint follows this one.
        say.Parse(IpLoadStep::Point, n, 2, line);
    }
    CheckPoint(say, n, static_cast<int>(number), static_cast<int>(socketNumber), p);
    return p;
}

} // namespace

// Works through the lines in fixed stages: comments, sockets, text up to the count, the count,
// then the points. A bad value is corrected and reported, while a missing part ends the reading
// and keeps what was loaded.
IpLoad ReadIpCsv(const std::vector<std::string>& lines) {
    IpLoad load;
    LoadBuilder say(load);
    // One position is shared by all stages; each line taken advances it, so no stage may look at a
    // line without consuming it.
    std::size_t at = 0;
    // Returns a copy of the load as it stands, messages and sockets included. The message must be
    // added first, or the copy would lack it.
    const auto fail = [&load, &say](IpLoadStep step, const char* text) {
        say.Say(step, 0, text);
        load.succeeded = false;
        load.stopAtHeader = step == IpLoadStep::Header;
        return load;
    };
    // Comments up to "[START]" of the sockets.
    for (int skipped = 0;; ++skipped) {
        if (at >= lines.size()) {
            load.stopAfterSockets = true;
            return fail(IpLoadStep::End, kEndInSockets);
        }
        const std::string& line = lines[at++];
        // Tested before the comment check, since the marker itself does not start with "//".
        if (StartsWithNoCase(line, "[START]")) break;
        if (!line.starts_with("//") || skipped + 1 >= kMostCommentLines) {
            load.stopAfterSockets = true;
            return fail(IpLoadStep::End, "Unexpected file format [START] not found in IP sockets.");
        }
    }
    // The socket lines must follow "[START]" without a gap: a comment among them would be taken as
    // a socket and shift the ones after it.
    for (int i = 0; i < kIpSockets; ++i) {
        if (at >= lines.size()) {
            load.stopAfterSockets = true;
            return fail(IpLoadStep::End, kEndInRemotes);
        }
        load.sockets.push_back(ImportedSocket(say, i, lines[at++]));
    }
    // Up to "[Number of of IP remote points]", past the sockets' "[END]" and the comments.
    for (int skipped = 0;; ++skipped) {
        if (at >= lines.size() || skipped >= kMostCommentLines)
            return fail(IpLoadStep::Header,
                        "Unexpected file format [Number of of IP remote points] not found in IP remotes.");
        // Lines of any kind are skipped here, which is how the sockets' "[END]" is passed without
        // a test of its own.
        const std::string& line = lines[at++];
        if (StartsWithNoCase(line, "[Number")) break;
    }
    // With an unusable count the reader reports it and allows for the full table; the points'
    // "[END]" then ends the loop.
    int count = kIpPoints;
    {
        const std::vector<std::string> t = at < lines.size() ? Tokens(lines[at++]) : std::vector<std::string>{};
        const std::optional<long> given = Number(t, 0);
        if (given && *given >= 1 && *given <= kIpPoints) count = static_cast<int>(*given);
        else say.Say(IpLoadStep::Header, 0, kCountInconsistent);
    }
    load.count = count;
    if (at >= lines.size()) return fail(IpLoadStep::Header, "Unexpected end of file in IP remotes(2).");
    // The marker must be the very next line after the count; no comments are skipped between them.
    if (!StartsWithNoCase(lines[at++], "[START]"))
        return fail(IpLoadStep::Header, "Unexpected file format [START] not found in IP remotes.");
    for (int n = 1; n <= count; ++n) {
        // Lines that run out mark the load as failed, but the points read so far stay in it.
        if (at >= lines.size()) {
            say.Say(IpLoadStep::End, 0, kEndInRemotes);
            load.succeeded = false;
            break;
        }
        const std::string& line = lines[at++];
        // An early "[END]" is reported without marking the load as failed. With a count of 20 and
        // 12 point lines it is met at point 13: 12 points are kept and load.count stays 20.
        if (line.starts_with("[END]")) {
            say.Say(IpLoadStep::End, 0,
                    Format("Unexpected end of file [END] loading IP remote point %d, please verify", n));
            break;
        }
        load.points.push_back(ImportedPoint(say, n, line));
    }
    return load;
}

// --- "REMOTE_GTW7_CLIENT.TXT" ---

std::string IpListingSocketRow(int number, const IpSocket& s) {
    // The blank after "BACnet/IP" pads it to the width of "Modbus-TCP", so the columns line up.
    const char* name = s.protocol == kIpCodeModbus ? "Modbus-TCP" : s.protocol == kIpCodeBacnet ? "BACnet/IP " : "???";
    return Format("\t[IP_CLIENT_SOCKET_%d]\t %s,\t (%d.%d.%d.%d : %d),\t %d sec., %d, %d, [%s]", number, name,
                  s.Octet(0), s.Octet(1), s.Octet(2), s.Octet(3), s.port, s.retry, s.id, s.network,
                  s.useNetwork ? "Y" : "N");
}

std::string IpListingStatus(const IpPointStatus* status, bool clientDisabled) {
    // A point without status leaves its column empty in the row.
    if (status == nullptr) return {};
    return Format("(%d sec, st 0x%02X, %f %s)", status->seconds, status->flag, static_cast<double>(status->value),
                  clientDisabled ? "**" : "");
}

std::string IpListingPointRow(int number, const IpPointView& v, const std::string& status) {
    // A point is listed as object 14000 plus its number, so point 1 shows as 14001.
    constexpr int kGatewayObjectBase = 14000;
    if (v.protocol == kIpEntryBacnet) {
        // BACnet object types 3 to 5 are binary input, output and value, so they are listed as BV;
        // the other types, multi-state ones included, are listed as AV.
        const bool binary = v.type >= 3 && v.type <= 5;
        return Format("\t[IP_RMT_%d],\t%s%d,\t IP[%2d],\t BACnet/IP,\t %s-%d, \t%s", number, binary ? "BV-" : "AV-",
                      kGatewayObjectBase + number, v.socket + 1, BacnetTypeWord(v.type), v.channel, status.c_str());
    }
    if (v.protocol == kIpEntryModbus) {
        // Modbus functions 1 and 2 read single bits, coils and discrete inputs, and so map to BV;
        // registers map to AV.
        const bool binary = v.type == 1 || v.type == 2;
        // The range is checked first, so ModbusTypeWord is asked only about functions 1 to 4.
        const char* type = v.type >= 1 && v.type <= 4 ? ModbusTypeWord(v.type) : "Uknown";
        std::string group;
        // Prints the low seven bits and leaves out the top one: a multiple of 0x83 shows as
        // "Next->3". This test comes first, so a point within a multiple read is not described as
        // the first of a group.
        if (InMultipleRead(v)) group = Format("Next->%d", v.multiple & 0x7F);
        else if (v.quantity > 1) group = Format("First of %d consecutive registers", v.quantity);
        return Format("\t[IP_RMT_%d],\t%s%d,\t IP[%2d],\t Modbus-TCP,\t %s-%d,\t%s, \t(Qtty: %d, %d, %d) %s", number,
                      binary ? "BV-" : "AV-", kGatewayObjectBase + number, v.socket + 1, type, v.channel,
                      status.c_str(), v.quantity, v.format, v.order, group.c_str());
    }
    // Reached for any protocol other than the two above; the socket is left out because such a
    // point has no meaningful one.
    return Format("\t[IP_RMT_%d],\tUnmapped,\t IP[--],\t None/Unknown, %s", number, status.c_str());
}
