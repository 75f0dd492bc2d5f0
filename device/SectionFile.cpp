/*
 * Reads and writes section files line by line, and converts numbers to and from their text. The
 * writer remembers any failed line, and only a successful Commit keeps the file; other ways out
 * abandon it. The reader loads the whole file in Open, requires an end line and marks faulty
 * lines, after which Next hands out the stored lines without touching the file. Open must succeed
 * before Next gives anything.
 */
#include "device/SectionFile.h"

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>

namespace {

std::string_view NumberStart(std::string_view line) {
    std::size_t i = 0;
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r' || line[i] == '\n' ||
                               line[i] == '\v' || line[i] == '\f'))
        ++i;
    line.remove_prefix(i);
    // std::from_chars takes no leading plus, so "+5" becomes "5". "+-5" keeps its plus and
    // therefore fails instead of reading as -5.
    if (line.starts_with('+') && !(line.size() > 1 && (line[1] == '-' || line[1] == '+')))
        line.remove_prefix(1);
    return line;
}

template <class T> std::optional<T> ScanNumber(std::string_view line) {
    const std::string_view text = NumberStart(line);
    T value{};
    // Stops at the first character that cannot belong to the number, so "12 abc" gives 12. Text
    // without a number, or a value outside T's range, gives nullopt.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end == text.data()) return std::nullopt;
    return value;
}

} // namespace

std::optional<float> ScanFloat(std::string_view line) {
    return ScanNumber<float>(line);
}

std::optional<long> ScanInteger(std::string_view line) {
    return ScanNumber<long>(line);
}

std::string FloatLine(float value) {
    constexpr int kMostDecimals = 160; // past the smallest subnormal's last digit
    std::string text = Format("%f", static_cast<double>(value));
    // Adds decimals until the text reads back to the same bits. 0.1f is done at "0.100000", while
    // 1e-7f first prints as "0.000000" and needs the seventh decimal. Comparing bits keeps -0
    // apart from 0. An infinity or NaN skips the loop, as more decimals would not change its text.
    for (int decimals = 7; std::isfinite(value) && decimals <= kMostDecimals; ++decimals) {
        const std::optional<float> back = ScanFloat(text);
        if (back && std::bit_cast<std::uint32_t>(*back) == std::bit_cast<std::uint32_t>(value)) break;
        text = Format("%.*f", decimals, static_cast<double>(value));
    }
    return text;
}

std::string EmptyFileWhy(const std::string& path) {
    return path + " is empty";
}

std::string CutShortWhy(const std::string& path, std::string_view endLine) {
    return Format("%s ends without \"%s\": it was cut short", path.c_str(), std::string(endLine).c_str());
}

std::string RefusedLineWhy(int line) {
    return Format("line %d: the line %s", line, kRefusedLineWhy);
}

std::string HexBytes(std::span<const std::uint8_t> bytes) {
    std::string text;
    for (std::uint8_t b : bytes)
        text += Format(text.empty() ? "%02X" : " %02X", b);
    return text;
}

std::string_view WithoutLineEnd(std::string_view line) {
    // Takes off the whole run of CR and LF, so a line ending in CR CR LF loses all three. The
    // result points into the caller's text and must not outlive it.
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
        line.remove_suffix(1);
    return line;
}

// --- writing ---

SectionFileWriter::~SectionFileWriter() {
    // Gives up a file that was not committed, so a caller may return early without cleaning up.
    Abandon();
}

bool SectionFileWriter::Open(const std::string& path) {
    Abandon();
    ok_ = file_.Open(path, TextMode::Write);
    return ok_;
}

void SectionFileWriter::Line(std::string_view text) {
    if (!file_.IsOpen()) return;
    // Joining with the old ok_ makes a failure stick: one lost line fails the Commit, however many
    // later lines succeed.
    ok_ = file_.Puts(text) && file_.Puts("\n") && ok_;
}

bool SectionFileWriter::Commit() {
    if (!file_.IsOpen()) return false;
    if (!ok_) {
        Abandon();
        return false;
    }
    // The result of closing counts too, so the save has succeeded only when this returns true.
    return file_.Close();
}

void SectionFileWriter::Abandon() {
    file_.Abandon();
}

// --- reading ---

bool SectionFileReader::Open(const std::string& path, std::size_t mostLines, std::string_view endLine) {
    error_.clear();
    endLine_ = std::string(endLine);
    header_.clear();
    lines_.clear();
    next_ = 0;
    lineNumber_ = 0;
    // Stays true until every check below has passed, so Next gives nothing after a failed Open.
    ended_ = true;
    refused_ = false;
    // Each line takes at most the reader's buffer on disk, its CR LF included.
    if (!file_.OpenToRead(path, std::uintmax_t{mostLines} * kSectionLineBuffer)) return false;
    std::string header;
    SectionLineFault fault = SectionLineFault::None;
    if (!ReadLine(header, fault)) {
        file_.Close();
        error_ = EmptyFileWhy(file_.Path());
        return false;
    }
    lineNumber_ = 1;
    header_ = header;
    // With no LF to split it, such a file reads as one long first line, which still has a CR
    // inside once its line end is taken off.
    if (WithoutLineEnd(header).find('\r') != std::string_view::npos) {
        // Nothing can be found by position, not even the end.
        file_.Close();
        error_ = Format("%s is not valid: its lines end in CR alone", file_.Path().c_str());
        return false;
    }
    // A reader may take counts from the header, and one too long for the buffer
    // would move every value after it: either is no header.
    const bool headerRefused = fault != SectionLineFault::None;
    // The loop overwrites `fault`, so the header's result has to be taken before it. An end mark
    // on any line counts here, even one within a record; whether it stands in the right place is
    // left to the code that takes the lines.
    bool whole = false;
    for (std::string line; ReadLine(line, fault);) {
        whole = whole || line.starts_with(endLine_);
        lines_.push_back({std::move(line), fault != SectionLineFault::None});
    }
    file_.Close();
    if (!whole) {
        lines_.clear();
        error_ = CutShortWhy(file_.Path(), endLine_);
        return false;
    }
    if (headerRefused) {
        lines_.clear();
        error_ = RefusedLineWhy(1);
        return false;
    }
    ended_ = false;
    return true;
}

bool SectionFileReader::Next(std::string& line) {
    // Once the end is met, ended_ keeps every later call false. When reading through end marks,
    // the end line and the lines behind it are handed out like the others.
    if (ended_ || next_ >= lines_.size() ||
        (!throughEndMarks_ && lines_[next_].text.starts_with(endLine_))) {
        ended_ = true;
        refused_ = false;
        return false;
    }
    line = lines_[next_].text;
    refused_ = lines_[next_].refused;
    ++next_;
    ++lineNumber_;
    return true;
}

bool SectionFileReader::EndsHere() const {
    // Only looks ahead; the line is still there for the following Next.
    return next_ < lines_.size() && lines_[next_].text.starts_with(endLine_);
}

SectionLineFault CheckSectionLine(std::string_view text, bool ended) {
    // The length is given explicitly because a view made from the literal alone would stop at its
    // NUL.
    if (text.find_first_of(std::string_view("\r\0", 2)) != std::string_view::npos) return SectionLineFault::StrayByte;
    // One place of the buffer goes to the closing NUL. A line with a line end may therefore hold
    // kSectionLineBuffer - 2 characters, and a last line without one may hold one more.
    if (text.size() + (ended ? 1 : 0) > kSectionLineBuffer - 1) return SectionLineFault::TooLong;
    return SectionLineFault::None;
}

// One line of the file: what the buffer holds of it; the rest of a longer line is
// passed over, so the next read begins at the next line.
bool SectionFileReader::ReadLine(std::string& line, SectionLineFault& fault) {
    if (!file_.Gets(line, kSectionLineBuffer)) return false;
    // The caller gets only the first piece, but the check needs the full length and any stray byte
    // further on, so the pieces are joined. At the end of the file the loop stops without a line
    // end.
    std::string whole = line;
    for (std::string rest; !whole.ends_with('\n') && file_.Gets(rest, kSectionLineBuffer);)
        whole += rest;
    fault = CheckSectionLine(WithoutLineEnd(whole), whole.ends_with('\n'));
    return true;
}

WholeSection ReadWholeSection(const std::string& path, std::size_t mostLines) {
    WholeSection section;
    SectionFileReader file;
    if (!file.Open(path, mostLines)) {
        section.fault = file.LastError().empty() ? "it cannot be opened" : file.LastError();
    } else {
        std::string line;
        // The first refused line ends the loop but is still appended, so `lines` is usable only
        // while `fault` is empty.
        while (section.fault.empty() && file.Next(line)) {
            if (file.Refused()) section.fault = RefusedLineWhy(file.LineNumber());
            section.lines.emplace_back(WithoutLineEnd(line));
        }
    }
    return section;
}
