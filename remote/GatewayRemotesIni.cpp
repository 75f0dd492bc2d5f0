/*
 * Reads and writes the text file of a gateway's point ranges and records, and formats the lines of
 * the point report. ReadGatewayIni takes the four limits first, because they alone tell ReadPort
 * how many records to expect; a record belongs to a point by its place in the file, not by the
 * number on its mark line. The codec functions carry the same data as bytes, 16 for the limits and
 * 12 for a record, and kGatewayIniCodec hands them out as one table. The report functions only
 * format what they are given.
 */
#include "remote/GatewayRemotesIni.h"

#include <algorithm>
#include <climits>
#include <optional>
#include <string_view>

#include "device/SectionFile.h"
#include "platform/io/TextFile.h"

namespace {

// The reader skips this many characters without comparing them, so each key in kRangeKeys must
// have this width and the order of the lines decides which limit is meant.
constexpr std::size_t kRangeKeyWidth = 10; // "m_com1Min=" and its kind
constexpr std::size_t kDashes = 56;

const char* const kRangeKeys[4] = {"m_com1Min=", "m_com1Max=", "m_com2Min=", "m_com2Max="};

// The number at the start of a line, as "%d" reads it; none when there is no
// number or it does not fit an int.
std::optional<int> IntAt(std::string_view text) {
    const std::optional<long> value = ScanInteger(text);
    // A long can be wider than an int, so the bounds are checked before the cast.
    if (!value || *value < INT_MIN || *value > INT_MAX) return std::nullopt;
    return static_cast<int>(*value);
}

// Maps 0..3 to the limits in the order of kRangeKeys, for reader and writer alike. The pointer
// leads into r and is valid only as long as r is.
int* Limit(GatewayRanges& r, int i) {
    int* const limits[4] = {&r.com1Min, &r.com1Max, &r.com2Min, &r.com2Max};
    return limits[i];
}

// Walks the lines that follow the file's header and keeps count for the fault messages. It holds a
// reference, so the lines must outlive it.
class LineCursor {
public:
    explicit LineCursor(const std::vector<GatewayIniLine>& lines) : lines_(lines) {}
    // The next line, or nullptr at the end of the file.
    const GatewayIniLine* Next() {
        if (next_ >= lines_.size()) {
            ++next_; // the end still takes a line number
            return nullptr;
        }
        return &lines_[next_++];
    }
    int LineNumber() const { return static_cast<int>(next_) + 1; } // of the line Next gave last
    void Skip() { Next(); }

private:
    const std::vector<GatewayIniLine>& lines_;
    std::size_t next_ = 0;
};

// One port's records, `points` of them; stops at the first line that breaks
// the layout.
GatewayIniPort ReadPort(LineCursor& in, int points) {
    GatewayIniPort port;
    for (int k = 0; k < points; ++k) {
        GatewayIniRecordRead read;
        const GatewayIniLine* mark = in.Next();
        read.line = in.LineNumber();
        // Only the prefix is tested. A refused mark line must still have it, or the layout counts
        // as broken.
        if (mark == nullptr || !IsGatewayPointItem(mark->text)) {
            port.inconsistentLine = read.line;
            return port;
        }
        read.refused = mark->refused;
        // Keeps the first refused line of the record; the value lines below set it only if none
        // came before.
        if (read.refused) read.refusedLine = read.line;
        int* const values[3] = {&read.record.address, &read.record.type, &read.record.number};
        for (int* value : values) {
            const GatewayIniLine* line = in.Next();
            if (line != nullptr && line->refused) {
                if (!read.refused) read.refusedLine = in.LineNumber();
                read.refused = true; // its place is kept: the records after it stay in step
                continue;
            }
            const std::optional<int> number = line ? IntAt(line->text) : std::nullopt;
            if (!number) {
                // The unfinished record is not added; the port keeps the whole ones read before
                // it.
                port.inconsistentLine = in.LineNumber();
                return port;
            }
            *value = *number;
        }
        port.records.push_back(read);
    }
    return port;
}

} // namespace

int GatewayRangePoints(int first, int last) {
    return last < first ? 0 : last - first + 1;
}

std::vector<std::string> GatewayIniHeadLines(const GatewayRanges& r) {
    // A copy, because Limit needs a range it could change.
    GatewayRanges limits = r;
    std::vector<std::string> lines{kGatewayIniHeader};
    for (int i = 0; i < 4; ++i)
        lines.push_back(Format("%s%d", kRangeKeys[i], *Limit(limits, i)));
    lines.push_back("[REMOTE_GTW7-COM1]");
    return lines;
}

std::array<std::string, 4> GatewayIniRecordLines(int point, const GatewayIniRecord& record) {
    return {Format("Remote-%d", point), Format("%d", record.address), Format("%d", record.type),
            Format("%d", record.number)};
}

GatewayIniFile ReadGatewayIni(const std::vector<GatewayIniLine>& lines, const GatewayRanges& current) {
    GatewayIniFile file;
    // A limit that cannot be read keeps its current value, so the caller has four numbers to show
    // even when rangesValid is false.
    file.ranges = current;
    LineCursor in(lines);
    bool allRead = true;
    for (int i = 0; i < 4; ++i) {
        const GatewayIniLine* line = in.Next();
        std::optional<int> value;
        // The length test also keeps substr from throwing on a line shorter than the key.
        if (line != nullptr && !line->refused && line->text.size() > kRangeKeyWidth)
            value = IntAt(std::string_view(line->text).substr(kRangeKeyWidth));
        if (value)
            *Limit(file.ranges, i) = *value;
        else
            allRead = false;
    }
    file.rangesValid = allRead && Com1RangeValid(file.ranges) && Com2RangeValid(file.ranges);
    // Without valid limits the number of records is unknown, so nothing more is read.
    if (!file.rangesValid) return file;
    in.Skip(); // "[REMOTE_GTW7-COM1]"
    file.com1 = ReadPort(in, GatewayRangePoints(file.ranges.com1Min, file.ranges.com1Max));
    in.Skip(); // "[REMOTE_GTW7-COM2]", or the line after the one that stopped COM1
    file.com2 = ReadPort(in, GatewayRangePoints(file.ranges.com2Min, file.ranges.com2Max));
    // COM1 is judged first, since a break there also shifts what COM2 reads. Within a port a
    // broken layout is reported ahead of a refused line.
    for (const GatewayIniPort* port : {&file.com1, &file.com2}) {
        if (port->inconsistentLine != 0) {
            file.fault = Format("line %d: no record of the port's range where one belongs", port->inconsistentLine);
            return file;
        }
        for (const GatewayIniRecordRead& read : port->records)
            if (read.refused) {
                file.fault = RefusedLineWhy(read.refusedLine);
                return file;
            }
    }
    const GatewayIniLine* end = in.Next();
    if (end == nullptr || end->refused || !end->text.starts_with(kGatewayIniEndLine))
        file.fault = Format("line %d: \"%s\" is missing after the last record", in.LineNumber(),
                            kGatewayIniEndLine);
    return file;
}

// --- the record codec ---

namespace {

constexpr std::size_t kIntBytes = 4;

// Writes the low byte first on any host: 250 becomes FA 00 00 00. The unsigned cast gives negative
// values a defined bit pattern to shift.
void PutInt(SectionBytes& bytes, int value) {
    const auto v = static_cast<std::uint32_t>(value);
    for (std::size_t i = 0; i < kIntBytes; ++i)
        bytes.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

// Bytes past the end of the span count as 0, so a short record reads without leaving it.
int IntOf(std::span<const std::uint8_t> bytes, std::size_t at) {
    std::uint32_t v = 0;
    for (std::size_t i = 0; i < kIntBytes && at + i < bytes.size(); ++i)
        v |= static_cast<std::uint32_t>(bytes[at + i]) << (8 * i);
    return static_cast<int>(v);
}

std::string GatewayRecordName(int index) {
    return Format("record %d", index + 1);
}

std::vector<std::string> GatewayToLines(int, std::span<const std::uint8_t> bytes) {
    // The point 0 is a dummy: its "Remote-" line is dropped on the next line, and
    // EncodeGatewayFile writes the real one.
    const std::array<std::string, 4> lines = GatewayIniRecordLines(0, GatewayIniRecordOf(bytes));
    return {lines.begin() + 1, lines.end()};
}

RecordFromLines GatewayFromLines(int, std::span<const std::string> lines) {
    RecordFromLines record;
    std::array<int, 3> values{};
    for (std::size_t i = 0; i < values.size(); ++i) {
        // A missing line fails like one without a number, and the record is then returned without
        // bytes.
        const std::optional<int> value = i < lines.size() ? IntAt(lines[i]) : std::nullopt;
        if (!value) {
            record.fault = "a value is no number";
            return record;
        }
        values[i] = *value;
    }
    record.bytes = GatewayIniRecordBytes({values[0], values[1], values[2]});
    return record;
}

// No record counts as unused, whatever its values.
bool GatewayUnused(int, std::span<const std::uint8_t>) {
    return false;
}

// The ports' records, placed as ReadGatewayIni places them; the head holds the
// ranges also of a refused file, which the dialog shows.
DecodedSection DecodeGatewayLines(const std::vector<GatewayIniLine>& lines, std::span<const std::uint8_t> start) {
    const GatewayIniFile file = ReadGatewayIni(lines, GatewayRangesOf(start));
    DecodedSection section;
    section.header = kGatewayIniHeader;
    section.head = GatewayRangesBytes(file.ranges);
    section.fault = !file.rangesValid ? kGatewayIniRangesFault : file.fault;
    // A fault leaves the section without any records, never with part of them.
    if (!section.fault.empty()) return section;
    // Records are packed without the gap between the ports: with COM1 at 1..250, index 250 is
    // COM2's first point, not point 251.
    for (const GatewayIniPort* port : {&file.com1, &file.com2})
        for (const GatewayIniRecordRead& read : port->records)
            section.records.push_back({GatewayIniRecordBytes(read.record), {}, {}});
    section.endedEarly = section.records.size() < static_cast<std::size_t>(kGatewayIniCodec.records);
    return section;
}

DecodedSection ReadGatewayFile(const std::string& path, std::span<const std::uint8_t> start) {
    SectionFileReader file;
    if (!file.Open(path, kSectionMostLines, kGatewayIniEndLine)) {
        DecodedSection unread;
        unread.fault = file.LastError().empty() ? path + " cannot be read" : file.LastError();
        return unread;
    }
    // A record's values are numbers: only the end of the file ends the lines.
    file.ReadThroughEndMarks();
    std::vector<GatewayIniLine> lines;
    // Refused is asked right after Next, for the line just read. Refused lines are kept too, so
    // that the line count and the layout stay in step.
    for (std::string line; file.Next(line);)
        lines.push_back({std::string(WithoutLineEnd(line)), file.Refused()});
    DecodedSection section = DecodeGatewayLines(lines, start);
    // Replaces the standard header set by DecodeGatewayLines with the one found in the file.
    section.header = WithoutLineEnd(file.Header());
    return section;
}

DecodedSection DecodeGatewayText(std::span<const std::string> lines, std::span<const std::uint8_t> start) {
    std::vector<GatewayIniLine> taken;
    // Text handed over as lines has passed no file reader, so none of it is marked refused.
    for (const std::string& line : lines)
        taken.push_back({line, false});
    return DecodeGatewayLines(taken, start);
}

// The head's ranges, each port's records under its "Remote-" lines, "[END]".
std::vector<std::string> EncodeGatewayFile(const SectionCodec& codec, std::span<const SectionBytes> records,
                                           std::span<const std::uint8_t> head) {
    const GatewayRanges ranges = GatewayRangesOf(head);
    const std::size_t com1 = static_cast<std::size_t>(GatewayRangePoints(ranges.com1Min, ranges.com1Max));
    std::vector<std::string> lines = GatewayIniHeadLines(ranges);
    // Runs one step past the last record, so that the COM2 title is written even when no COM2
    // record follows.
    for (std::size_t k = 0; k <= records.size(); ++k) {
        if (k == std::min(com1, records.size())) lines.emplace_back(kGatewayIniCom2Line);
        if (k == records.size()) break;
        // With 1..250 and 1001..1250, k = 249 is point 250 and k = 250 is point 1001.
        const int point = k < com1 ? ranges.com1Min + static_cast<int>(k) : ranges.com2Min + static_cast<int>(k - com1);
        lines.push_back(Format("Remote-%d", point));
        for (std::string& line : SavedLines(codec, static_cast<int>(k), records[k]))
            lines.push_back(std::move(line));
    }
    lines.emplace_back(kGatewayIniEndLine);
    return lines;
}

const SectionFileForm kGatewayForm = {ReadGatewayFile, DecodeGatewayText, EncodeGatewayFile};

} // namespace

SectionBytes GatewayIniRecordBytes(const GatewayIniRecord& record) {
    SectionBytes bytes;
    // GatewayIniRecordOf and GatewayFromLines rely on this order: address, type, number.
    for (int value : {record.address, record.type, record.number})
        PutInt(bytes, value);
    return bytes;
}

GatewayIniRecord GatewayIniRecordOf(std::span<const std::uint8_t> bytes) {
    return {IntOf(bytes, 0), IntOf(bytes, kIntBytes), IntOf(bytes, 2 * kIntBytes)};
}

SectionBytes GatewayRangesBytes(const GatewayRanges& ranges) {
    SectionBytes bytes;
    for (int value : {ranges.com1Min, ranges.com1Max, ranges.com2Min, ranges.com2Max})
        PutInt(bytes, value);
    return bytes;
}

GatewayRanges GatewayRangesOf(std::span<const std::uint8_t> head, const GatewayRanges& otherwise) {
    // A head shorter than the 16 bytes of four limits is not read in part; the fallback is
    // returned whole.
    if (head.size() < 4 * kIntBytes) return otherwise;
    return {IntOf(head, 0), IntOf(head, kIntBytes), IntOf(head, 2 * kIntBytes), IntOf(head, 3 * kIntBytes)};
}

const SectionCodec kGatewayIniCodec = {
    kGatewayIniFile, kGatewayIniHeader, 2 * kGatewayCom1Last, 3,       true, GatewayRecordName, GatewayToLines,
    GatewayFromLines, GatewayUnused,    nullptr,            nullptr, &kGatewayForm,
};

// --- the report ---

GatewayReportSpan GatewayReportSpanOf(int port, int start, int end, const GatewayRanges& r) {
    if (start == 0 && end == 0)
        return port == 1 ? GatewayReportSpan{r.com1Min, r.com1Max, true} : GatewayReportSpan{r.com2Min, r.com2Max, true};
    if (end < start) std::swap(start, end);
    const bool inCom1 = start <= kGatewayCom1Last && end <= kGatewayCom1Last;
    const bool inCom2 = start > kGatewayCom1Last && end > kGatewayCom1Last;
    if ((port == 1 && inCom1) || (port == 2 && inCom2)) return {start, end, false};
    return {};
}

std::string GatewayReportHeader(int port, const GatewayReportSpan& span, const std::string& protocolName) {
    return Format("[REMOTE_GTW7 Report COM%d rmt-%d to %d] -- Protocol: %s\n", port, span.first, span.last,
                  protocolName.c_str());
}

std::string GatewayReportDashes() {
    return std::string(kDashes, '-');
}

std::string GatewayReportDisabledRow(int point) {
    return Format("Remote-%4d: ** Disabled **", point) + "\n";
}

// Both forms end in a tab without a line break, unlike the disabled row, so the row is still open
// when this returns.
std::string GatewayReportPointText(const GatewayReportPoint& p, bool withStatus) {
    if (!withStatus)
        return Format("Remote-%4d: address: %3d, type: %s-%3d,\tcurrent value: %1.3f,\t", p.point, p.address,
                      p.typeName.c_str(), p.number, static_cast<double>(p.value));
    return Format("Remote-%4d: address: %3d, type: %s-%3d,\tcurrent value: %1.3f,\tstatus: %d (0x%02X) (%s),\t"
                  "timeOut: %3d,\t",
                  p.point, p.address, p.typeName.c_str(), p.number, static_cast<double>(p.value), p.status,
                  static_cast<unsigned>(p.status), p.statusText.c_str(), p.timeOut);
}

std::string GatewayReportStatsText(int offLinePolls, int onLinePollsRx, int onLinePollsTx) {
    // With nothing sent the shares are 0, which avoids a division by zero. Otherwise 5 of 200
    // prints as 2.50.
    const double offShare = onLinePollsTx == 0 ? 0.0 : 100.0 * offLinePolls / onLinePollsTx;
    const double rxShare = onLinePollsTx == 0 ? 0.0 : 100.0 * onLinePollsRx / onLinePollsTx;
    // The percent sign is passed as a character argument, so it needs no escape in the format.
    return Format("offLinePolls:\t%d\t(%5.2f%c), onLinePollsRx:\t%d\t(%5.2f%c), onLinePollsTx:\t%d\n", offLinePolls,
                  offShare, '%', onLinePollsRx, rxShare, '%', onLinePollsTx);
}
