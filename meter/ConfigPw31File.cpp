/*
 * Writes EnergySettings as lines of text and reads them back by position. FormatConfigPw31 and
 * ParseConfigPw31 walk the same sequence, so a change to one needs the same change in the other,
 * and in kLines. Headers are skipped without being compared. The Reader notes a bad value and
 * carries on; the settings are handed out only if no line failed.
 */
#include "meter/ConfigPw31File.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <sstream>
#include <vector>

#include "platform/io/TextFile.h"

namespace kwatrix {

namespace {

// Eight bracketed lines and 120 values: 18 registers, 8 start parts, 4 transformer values, 4
// change parts, 40 for twenty holidays, 42 for the tariff array and 4 for the summer tariff.
constexpr int kLines = 128;
constexpr std::size_t kLineLimit = 250;
// The escape ends at the s, which is no hex digit.
constexpr const char* kCtHeader = "[CT\xB4s]"; // the acute accent of Windows-1252

class Writer {
public:
    void Line(const char* text) { out_ += text, out_ += '\n'; }
    // Six decimals are kept, so 0.0000004 is written as 0.000000.
    void Float(float v) { out_ += Format("%f\n", static_cast<double>(v)); }
    void Int(int v) { out_ += Format("%d\n", v); }
    template <std::size_t N> void Floats(const std::array<float, N>& values) {
        for (const float v : values)
            Float(v);
    }
    template <std::size_t N> void Ints(const std::array<int, N>& values) {
        for (const int v : values)
            Int(v);
    }
    // Callable only on an rvalue, since it moves the text out and leaves the writer spent.
    std::string Text() && { return std::move(out_); }

private:
    std::string out_;
};

bool OnlySpaceAfter(const char* end) {
    while (*end == ' ' || *end == '\t')
        ++end;
    return *end == '\0';
}

// Reads the value lines in order, skipping the header lines by position.
class Reader {
public:
    explicit Reader(std::vector<std::string> lines) : lines_(std::move(lines)) {}

    void Skip() { ++next_; }
    void Float(float& v) {
        const std::string& text = Next();
        char* end = nullptr;
        const float value = std::strtof(text.c_str(), &end);
        // An empty line or trailing text fails: "12.5 kW" is refused, "12.5 " with a blank is
        // taken.
        if (end == text.c_str() || !OnlySpaceAfter(end))
            ok_ = false;
        else
            v = value;
    }
    void Int(int& v) {
        long long value = 0;
        if (Integer(value) && value >= INT_MIN && value <= INT_MAX)
            v = static_cast<int>(value);
        else
            ok_ = false;
    }
    void LowByte(std::uint8_t& v) {
        long long value = 0;
        // 300 becomes 44 and -1 becomes 255; only text that is no integer counts as a failure.
        if (Integer(value))
            v = static_cast<std::uint8_t>(value & 0xFF);
        else
            ok_ = false;
    }
    template <std::size_t N> void Floats(std::array<float, N>& values) {
        for (float& v : values)
            Float(v);
    }
    template <std::size_t N> void Ints(std::array<int, N>& values) {
        for (int& v : values)
            Int(v);
    }
    bool Ok() const { return ok_; }

private:
    // Moves on even when the value turns out bad, so later reads stay in step; at() throws past
    // the last line.
    const std::string& Next() { return lines_.at(next_++); }
    bool Integer(long long& value) {
        const std::string& text = Next();
        char* end = nullptr;
        // strtoll reports overflow through errno and never clears it, so it must be 0 before the
        // call.
        errno = 0;
        value = std::strtoll(text.c_str(), &end, 10);
        return end != text.c_str() && errno == 0 && OnlySpaceAfter(end);
    }

    std::vector<std::string> lines_;
    std::size_t next_ = 0;
    bool ok_ = true;
};

} // namespace

std::string FormatConfigPw31(const EnergySettings& s) {
    Writer w;
    w.Line("[CONFIG PW31]");
    w.Floats(s.current);
    w.Floats(s.last);
    w.Line("[PERIOD START]");
    w.Ints(s.currentStart);
    w.Ints(s.lastStart);
    w.Line(kCtHeader);
    w.Ints(s.ratio);
    w.Float(s.voltageCalibration);
    w.Line("[PERIOD]");
    w.Ints(s.periodChange);
    w.Line("[HOLIDAY]");
    for (const Holiday& h : s.holidays) {
        w.Int(h.day);
        w.Int(h.month);
    }
    w.Line("[TARIFF ARRAY]");
    for (int t = 0; t < kDayTypes; ++t) {
        for (int b = 0; b < kScheduleBytesPerDay; ++b)
            w.Int(s.tariff[static_cast<std::size_t>(t * kScheduleBytesPerDay + b)]);
        // There is one region, yet its line follows every day type's bytes, as the reader expects.
        w.Int(s.region);
    }
    w.Line("[TARIFF]");
    w.Ints(s.summerTariff);
    w.Line("[END]");
    return std::move(w).Text();
}

std::optional<EnergySettings> ParseConfigPw31(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    // Stops at 128 lines; anything further is dropped unchecked.
    for (std::string line; std::getline(in, line) && lines.size() < kLines;) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.size() > kLineLimit) return std::nullopt;
        lines.push_back(std::move(line));
    }
    if (lines.size() < kLines) return std::nullopt;
    EnergySettings s;
    Reader r(std::move(lines));
    r.Skip();
    r.Floats(s.current);
    r.Floats(s.last);
    r.Skip();
    r.Ints(s.currentStart);
    r.Ints(s.lastStart);
    r.Skip();
    r.Ints(s.ratio);
    r.Float(s.voltageCalibration);
    r.Skip();
    r.Ints(s.periodChange);
    r.Skip();
    for (Holiday& h : s.holidays) {
        r.Int(h.day);
        r.Int(h.month);
    }
    r.Skip();
    for (int t = 0; t < kDayTypes; ++t) {
        for (int b = 0; b < kScheduleBytesPerDay; ++b)
            r.LowByte(s.tariff[static_cast<std::size_t>(t * kScheduleBytesPerDay + b)]);
        r.Int(s.region); // the last day type's stays
    }
    r.Skip();
    r.Ints(s.summerTariff);
    // s may be partly filled here, so one bad line discards the whole.
    if (!r.Ok()) return std::nullopt;
    return s;
}

} // namespace kwatrix
