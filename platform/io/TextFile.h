#pragma once
// Text files as the Windows C run-time's text mode handled them: each "\n"
// written becomes CR LF (a lone CR stays as it is), and reading turns CR LF into
// "\n", so files move between both systems. LF-only files read the same.
// Bytes are not converted: the programs' strings are cp1252 already.

#include <cstdarg>
#include <cstddef>
#include <cstdio>
#include <string>
#include <string_view>

#define CELMORA_PRINTF(fmt, args) __attribute__((format(printf, fmt, args)))

// printf formatting in the C locale, whatever locale the process runs in.
std::string Format(const char* format, ...) CELMORA_PRINTF(1, 2);
std::string FormatV(const char* format, va_list args);

enum class TextMode { Read, Write, Append };

class TextFile {
public:
    TextFile() = default;
    TextFile(const std::string& path, TextMode mode) { Open(path, mode); }
    ~TextFile();
    TextFile(const TextFile&) = delete;
    TextFile& operator=(const TextFile&) = delete;

    // Read falls back to a name that differs only in case (projects made on
    // Windows). Write creates or empties; Append creates or appends.
    bool Open(const std::string& path, TextMode mode);
    bool IsOpen() const { return file_ != nullptr; }
    bool Close();

    bool Printf(const char* format, ...) CELMORA_PRINTF(2, 3);
    // Writes text as fputs does (no line end added).
    bool Puts(std::string_view text);

    // fgets: at most maxChars - 1 characters, up to and including the "\n";
    // false at end of file with nothing read, or on a read error.
    bool Gets(std::string& line, std::size_t maxChars);

    const std::string& Path() const { return path_; } // the file actually opened
    const std::string& LastError() const { return lastError_; }

private:
    bool Fail(std::string_view what, int err);

    std::FILE* file_ = nullptr;
    std::string path_;
    std::string lastError_;
};

// Whole-file helpers: text holds "\n" line ends. Each returns false when the
// file cannot be opened, read or written.
bool ReadTextFile(const std::string& path, std::string& text);
bool WriteTextFile(const std::string& path, std::string_view text);
bool AppendTextFile(const std::string& path, std::string_view text);
