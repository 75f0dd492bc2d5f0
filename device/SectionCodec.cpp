/*
 * Converts between the bytes of a section's records and the lines of its file, and tells which
 * records would not survive the trip. The per-record work is done by the codec's function
 * pointers; the code here adds the header, the end line, the cleaning of lines and the positions
 * in fault texts. A save takes its lines from SavedLines, and TripThrough feeds those same lines
 * back through fromLines to judge them. A read gathers all lines before Decode cuts them into
 * records. A codec with a form replaces the common layout.
 */
#include "device/SectionCodec.h"

#include <algorithm>

#include "device/SectionFile.h"
#include "platform/io/TextFile.h"

namespace {

// The longest line the reader gives back whole, its line end in its buffer.
constexpr std::size_t kLongestLine = kSectionLineBuffer - 2;

DecodedSection Decode(const SectionCodec& codec, std::span<const std::string> lines,
                      std::span<const std::uint8_t> refused) {
    DecodedSection section;
    const auto fail = [&](std::size_t at, const std::string& why) {
        // A refused file gives no records, not even those decoded before the fault.
        section.records.clear();
        section.fault = Format("line %zu: %s", at + 2, why.c_str());
        return section;
    };
    const auto per = static_cast<std::size_t>(codec.linesPerRecord);
    std::size_t at = 0;
    for (int i = 0; i < codec.records; ++i) {
        if (codec.endsEarly && at < lines.size() && lines[at].starts_with(kSectionEnd)) {
            section.endedEarly = true;
            return section;
        }
        if (lines.size() - at < per) return fail(lines.size(), codec.recordName(i) + " is cut short");
        // `refused` may be shorter than `lines`: it is empty for lines that were handed in
        // directly, and currentForm may have added lines.
        for (std::size_t k = at; k < at + per; ++k)
            if (k < refused.size() && refused[k] != 0) return fail(k, Format("the line %s", kRefusedLineWhy));
        RecordFromLines record = codec.fromLines(i, lines.subspan(at, per));
        if (!record.fault.empty()) return fail(at, codec.recordName(i) + ": " + record.fault);
        section.records.push_back(std::move(record));
        at += per;
    }
    // The end line is looked for only after the counted records, so an end mark within a record is
    // ordinary text. What follows the end line is not examined.
    if (at >= lines.size() || !lines[at].starts_with(kSectionEnd))
        return fail(at, Format("\"%s\" is missing after the last record", kSectionEnd));
    return section;
}

} // namespace

std::vector<std::string> SavedLines(const SectionCodec& codec, int index, std::span<const std::uint8_t> bytes) {
    std::vector<std::string> lines = codec.toLines(index, bytes);
    // A line break or a NUL inside a value would move every line after it.
    for (std::string& line : lines) {
        for (char& c : line)
            if (c == '\r' || c == '\n' || c == '\0') c = ' ';
        if (line.size() > kLongestLine) line.resize(kLongestLine);
    }
    // Pads with empty lines or drops surplus ones, because Decode finds the next record purely by
    // counting.
    lines.resize(static_cast<std::size_t>(codec.linesPerRecord));
    return lines;
}

SectionBytes WrittenBytes(const SectionCodec& codec, int index, const RecordFromLines& record) {
    return codec.written ? codec.written(index, record.bytes) : record.bytes;
}

namespace {

// The trip of a record, and what its restore makes of the lines the save writes.
RecordTrip TripThrough(const SectionCodec& codec, int index, std::span<const std::uint8_t> bytes,
                       RecordFromLines& back) {
    const std::vector<std::string> saved = SavedLines(codec, index, bytes);
    back = codec.fromLines(index, saved);
    // Its restore writes nothing for it, an unused slot's neither: the save names it.
    if (back.fault.empty() && !back.passedOver.empty()) return RecordTrip::Inexact;
    const SectionBytes held = WrittenBytes(codec, index, back);
    // Comparing with the raw toLines result keeps a record from being Exact when SavedLines had to
    // clean or cut its text, even if the bytes came back equal.
    if (saved == codec.toLines(index, bytes) && back.fault.empty() &&
        std::equal(held.begin(), held.end(), bytes.begin(), bytes.end()))
        return RecordTrip::Exact;
    return codec.unused(index, bytes) ? RecordTrip::Unused : RecordTrip::Inexact;
}

} // namespace

RecordTrip TripOf(const SectionCodec& codec, int index, std::span<const std::uint8_t> bytes) {
    RecordFromLines back;
    return TripThrough(codec, index, bytes, back);
}

std::string InexactWarning(const SectionCodec& codec, int index, std::span<const std::uint8_t> bytes) {
    RecordFromLines back;
    if (TripThrough(codec, index, bytes, back) != RecordTrip::Inexact) return "";
    // The lines carry it as read; it is the restore that writes nothing for it.
    if (back.fault.empty() && !back.passedOver.empty() &&
        SavedLines(codec, index, bytes) == codec.toLines(index, bytes))
        return Format("%s is saved as read (%s); a restore passes it over", back.passedOver.c_str(),
                      HexBytes(bytes).c_str());
    // A passed-over record whose lines SavedLines had to change gets this text as well, since it
    // is not saved as read.
    return Format("%s holds bytes its lines cannot carry exactly (%s)", codec.recordName(index).c_str(),
                  HexBytes(bytes).c_str());
}

SectionSaveText EncodeSection(const SectionCodec& codec, std::span<const SectionBytes> records,
                              std::span<const std::uint8_t> head) {
    SectionSaveText text;
    // A form without an encode function still gets the common layout.
    const bool ownForm = codec.form && codec.form->encode;
    if (ownForm) text.lines = codec.form->encode(codec, records, head);
    else text.lines.emplace_back(codec.header);
    for (std::size_t i = 0; i < records.size(); ++i) {
        const int index = static_cast<int>(i);
        if (!ownForm)
            for (std::string& line : SavedLines(codec, index, records[i]))
                text.lines.push_back(std::move(line));
        // Runs for a form's own encode too, so the warnings rest on the record functions whatever
        // lines that encode wrote.
        if (std::string why = InexactWarning(codec, index, records[i]); !why.empty())
            text.inexact.push_back(std::move(why));
    }
    if (!ownForm) text.lines.emplace_back(codec.endLine);
    return text;
}

std::size_t SectionMostLines(const SectionCodec& codec) {
    // Ten records of three lines give 2 + 30 = 32.
    return 2 + static_cast<std::size_t>(codec.records) * static_cast<std::size_t>(codec.linesPerRecord);
}

DecodedSection DecodeSectionLines(const SectionCodec& codec, std::span<const std::string> lines,
                                  std::span<const std::uint8_t> start) {
    if (codec.form) return codec.form->decode(lines, start);
    // The vector currentForm returns lives until Decode has returned, so the span over it stays
    // valid for the whole call.
    if (codec.currentForm) return Decode(codec, codec.currentForm(lines), {});
    return Decode(codec, lines, {});
}

DecodedSection ReadSection(const SectionCodec& codec, const std::string& path, std::span<const std::uint8_t> start) {
    if (codec.form) return codec.form->read(path, start);
    SectionFileReader file;
    if (!file.Open(path, SectionMostLines(codec))) {
        DecodedSection refused;
        refused.fault = file.LastError().empty() ? path + " cannot be opened" : file.LastError();
        return refused;
    }
    // A record's line may begin "[FIN]" (an alarm's text): the records are counted.
    file.ReadThroughEndMarks();
    std::vector<std::string> lines;
    std::vector<std::uint8_t> refused;
    for (std::string line; file.Next(line);) {
        lines.emplace_back(WithoutLineEnd(line));
        // Kept index for index with `lines`, which is how Decode matches a refused line to the
        // record it belongs to.
        refused.push_back(file.Refused() ? 1 : 0);
    }
    // An earlier form grows only where it ends: the refused lines keep their places.
    DecodedSection section = codec.currentForm ? Decode(codec, codec.currentForm(lines), refused)
                                               : Decode(codec, lines, refused);
    // Filled in after a decoding fault as well, but not when Open refused the file.
    section.header = WithoutLineEnd(file.Header());
    return section;
}
