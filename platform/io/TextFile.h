#pragma once
// Text files as the Windows C run-time's text mode handled them: each "\n"
// written becomes CR LF (a lone CR stays as it is), and reading turns CR LF into
// "\n", so files move between both systems. LF-only files read the same.
// Bytes are not converted: the programs' strings are cp1252 already.

#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#define CELMORA_PRINTF(fmt, args) __attribute__((format(printf, fmt, args)))

// printf formatting in the C locale, whatever locale the process runs in.
std::string Format(const char* format, ...) CELMORA_PRINTF(1, 2);
std::string FormatV(const char* format, va_list args);

enum class TextMode { Read, Write, Append };

// Project and status folders are often shared, so no write goes through a link
// that someone planted there:
// - Write replaces the file whole. The text goes to a temporary of a fresh,
//   unpredictable name beside it (created exclusively, never through a link) that
//   Close renames over the file, so the previous file stays as it was until the
//   new one is complete: a write that failed (a full disk) or Abandon removes the
//   temporary instead.
// - Append adds to the file, but never through a link in its place.
class TextFile {
public:
    TextFile() = default;
    TextFile(const std::string& path, TextMode mode) { Open(path, mode); }
    ~TextFile(); // closes as Close does
    TextFile(const TextFile&) = delete;
    TextFile& operator=(const TextFile&) = delete;

    // Read falls back to a name that differs only in case (projects made on
    // Windows), and reads no more than kAnyTextFileLargest bytes (OpenToRead).
    // permissions: of a file that Write or Append creates (less the umask).
    bool Open(const std::string& path, TextMode mode, unsigned permissions = 0666);
    // Opens for reading, refusing unread, with LastError saying why, what is not
    // a regular file (a folder, a FIFO, a device) and a file larger than `largest`
    // bytes, the most a valid file of its kind can hold. The open never waits.
    bool OpenToRead(const std::string& path, std::uintmax_t largest);
    // The last open found the file but refused it unread (no regular file, too large).
    bool RefusedUnread() const { return refusedUnread_; }
    // ... because it is no regular file (a folder, a FIFO, a device).
    bool NotRegular() const { return notRegular_; }
    // The last open to read failed because there is no such file (by the name
    // given or one that differs only in case); any other failure (a link loop, no
    // permission) means the file is there but cannot be read.
    bool Absent() const { return absent_; }
    bool IsOpen() const { return file_ != nullptr; }
    // False when a write or the replacement failed; a failed Write leaves the
    // previous file.
    bool Close();
    // Write: drops what was written; the previous file stays.
    void Abandon();

    bool Printf(const char* format, ...) CELMORA_PRINTF(2, 3);
    // Writes text as fputs does (no line end added).
    bool Puts(std::string_view text);

    // fgets: at most maxChars - 1 characters, up to and including the "\n";
    // false at end of file with nothing read, or on a read error.
    bool Gets(std::string& line, std::size_t maxChars);

    // Files that are no text (a script stored byte for byte): the bytes as they
    // are, no line end changed. ReadBytes takes at most maxBytes more; false on a
    // read error. SizeBytes: the size of the file opened, -1 when unknown.
    bool WriteBytes(std::string_view bytes);
    bool ReadBytes(std::string& bytes, std::size_t maxBytes);
    long long SizeBytes() const;

    const std::string& Path() const { return path_; } // the file actually opened
    const std::string& LastError() const { return lastError_; }

private:
    bool Fail(std::string_view what, int err);
    bool OpenReplacement(unsigned permissions);

    std::FILE* file_ = nullptr;
    std::string path_;
    std::string temp_;         // Write: the temporary that Close puts in place
    bool writeFailed_ = false; // Write: the temporary is not what was written
    bool refusedUnread_ = false;
    bool notRegular_ = false;
    bool absent_ = false;
    std::string lastError_;
};

// More than any text file of these programs holds: the bound of a reader whose
// kind has none of its own.
inline constexpr std::uintmax_t kAnyTextFileLargest = std::uintmax_t{256} << 20;

// Whole-file helpers: text holds "\n" line ends. Each returns false when the
// file cannot be opened, read or written; ReadTextFile refuses, unread, what
// OpenToRead refuses.
// `why`, when given, receives the reason a file was not read.
bool ReadTextFile(const std::string& path, std::string& text, std::uintmax_t largest = kAnyTextFileLargest,
                  std::string* why = nullptr);
bool WriteTextFile(const std::string& path, std::string_view text, unsigned permissions = 0666);
bool AppendTextFile(const std::string& path, std::string_view text);
