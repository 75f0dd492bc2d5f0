#pragma once
// Section files of a project folder: one configuration section per text file, a
// header line, the values one per line in a fixed order and "[FIN]". Written
// whole or not at all; read by position.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/io/TextFile.h"

// The number at the start of a line, as the C library's "%f" and "%d" scanners
// take it (leading blanks skipped, the longest number prefix, C locale); empty
// when no number starts the line.
std::optional<float> ScanFloat(std::string_view line);
std::optional<long> ScanInteger(std::string_view line);

// A float as a section file's "%f" line: six decimals, or as many more as it
// takes for ScanFloat to give the same bits back (a value six decimals cannot
// tell from its neighbours), so that a restore writes what the save read. A NaN
// or an infinity comes out as "%f" writes it.
std::string FloatLine(float value);

// "FF 00 1A": bytes as a save's refusal names what a record holds.
std::string HexBytes(std::span<const std::uint8_t> bytes);

// The line without its line end.
std::string_view WithoutLineEnd(std::string_view line);

// Writes under a temporary name and puts the file in place only on Commit, so
// that a save that stops half-way (the user left, the disk filled) leaves the
// previous file as it was. An uncommitted file is removed.
class SectionFileWriter {
public:
    SectionFileWriter() = default;
    ~SectionFileWriter();
    SectionFileWriter(const SectionFileWriter&) = delete;
    SectionFileWriter& operator=(const SectionFileWriter&) = delete;

    bool Open(const std::string& path);
    void Line(std::string_view text); // the text and a line end
    bool Commit();                    // false when a write or the replacement failed
    void Abandon();

private:
    TextFile file_;
    bool ok_ = true;
};

inline constexpr std::size_t kSectionLineBuffer = 250;
inline constexpr const char* kSectionEnd = "[FIN]";
// Why a refused line is no line of any layout, as a reader's fault names it.
inline constexpr const char* kRefusedLineWhy = "is too long or holds a CR or a NUL";

// The words every reader of a section file refuses a file in, whatever its layout:
// "PATH is empty", "PATH ends without "[FIN]": it was cut short", and
// "line N: the line is too long or holds a CR or a NUL".
std::string EmptyFileWhy(const std::string& path);
std::string CutShortWhy(const std::string& path, std::string_view endLine);
std::string RefusedLineWhy(int line);

// The rule every reader of a section file holds a line to: `text` is the line
// without its line end, `ended` whether one followed it. A line that does not fit
// the reader's buffer with its line end is too long; one that holds a CR which does
// not end it or a NUL (which would cut a value where a C reader stops) holds a
// stray byte. Either is no line of any layout.
enum class SectionLineFault { None, TooLong, StrayByte };
SectionLineFault CheckSectionLine(std::string_view text, bool ended);

// The longest section layout a reader may not name: room for 16384 lines.
inline constexpr std::size_t kSectionMostLines = 16384;

// The first line is skipped whatever its text (a compiler-written header loads
// too), but a header the rule below refuses (too long, or with a stray byte)
// refuses the file: a buffer would split it and every value after it would move
// one place; Next gives the following lines one at a
// time, as fgets with a buffer of 250 characters gives them (line end included),
// and stops at a line that begins "[FIN]" or at the end of the file.
//
// Every file the save and the compiler write ends with its end line: Open reads
// the file whole and refuses, unread by any layout, one that is empty, holds no
// line that begins with the end line (it was cut short) or whose lines end in CR
// alone (a header that holds a CR which does not end it: then nothing can be
// found by position), so that a restore never writes part of a file and calls
// it done.
//
// A line that does not fit the buffer, or that holds a CR which does not end it
// or a NUL (which would cut a value where a C reader stops), is no line of any
// layout: Next still gives it (its first 249 characters) and Refused says so, and
// the line after it is the next line of the file, so the values after it keep
// their places. A reader takes nothing from a refused line and names it among
// the lines that are not valid.
class SectionFileReader {
public:
    // mostLines: the lines a valid file of the section holds at most, its header
    // and "[FIN]" included; a larger file is refused unread, as is one that is no
    // regular file, an empty one, one without its end line and one whose lines end
    // in CR alone (LastError says why).
    // endLine: the line that closes the layout ("[END]" for the gateway's files).
    bool Open(const std::string& path, std::size_t mostLines = kSectionMostLines,
              std::string_view endLine = kSectionEnd);
    const std::string& LastError() const { return error_.empty() ? file_.LastError() : error_; }
    bool Next(std::string& line);
    // For a layout whose values may begin "[FIN]" themselves (a label's name): Next
    // then stops only at the end of the file.
    void ReadThroughEndMarks() { throughEndMarks_ = true; }
    // For such a layout, once its values are read: the next line is the end line.
    bool EndsHere() const;
    bool Refused() const { return refused_; } // the line Next gave last
    int LineNumber() const { return lineNumber_; } // of the line Next gave last; 1 is the header
    const std::string& Header() const { return header_; } // the first line, as the buffer holds it

private:
    struct BufferedLine {
        std::string text;
        bool refused;
    };
    bool ReadLine(std::string& line, SectionLineFault& fault);

    TextFile file_;
    std::string error_;
    std::string endLine_;
    std::string header_;
    std::vector<BufferedLine> lines_; // after the header, read at Open
    std::size_t next_ = 0;
    int lineNumber_ = 0;
    bool ended_ = false;
    bool refused_ = false;
    bool throughEndMarks_ = false;
};

// The lines of a section file after its header, up to "[FIN]", without their
// line ends, for a reader that takes nothing from a file that is not whole: the
// fault says why it is refused (it cannot be opened, is empty or cut short, its
// lines end in CR alone, a line is too long or holds a CR or a NUL), empty when every line
// was read.
struct WholeSection {
    std::vector<std::string> lines;
    std::string fault;
};
WholeSection ReadWholeSection(const std::string& path, std::size_t mostLines);

