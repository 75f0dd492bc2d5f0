/*
 * Reads and writes text files that hold CR LF on disk and plain '\n' in memory, and keeps
 * append-only logs. Reading takes regular files up to a size limit and falls back to a name that
 * differs in case. Writing fills a temporary file beside the target, and Close renames it into
 * place, so a failed write leaves the old content alone. The result of a replacement is therefore
 * known only from Close, and the helpers for whole files chain open, write and close for that
 * reason.
 */
#include "platform/io/TextFile.h"
#include "platform/io/TextFileHolds.h"
#include "platform/io/LogFile.h"

#include "platform/io/Paths.h"
#include "platform/io/Posix.h"

#include <fcntl.h>
#include <locale.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <clocale>
#include <cstdio>
#include <random>

namespace {

locale_t CLocale() {
    // Created on first use and kept for the life of the process.
    static const locale_t c = ::newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return c;
}

// Switches this thread to the C locale for one formatting call.
class CLocaleScope {
public:
    // uselocale affects the calling thread alone and returns the locale it replaces, which the
    // destructor puts back. Under "C" the decimal sign in formatted numbers is a point.
    CLocaleScope() : previous_(::uselocale(CLocale())) {}
    ~CLocaleScope() { ::uselocale(previous_); }
    CLocaleScope(const CLocaleScope&) = delete;
    CLocaleScope& operator=(const CLocaleScope&) = delete;

private:
    locale_t previous_;
};

// Expects bare '\n' line ends, since a '\r' already there is not looked at: "a\nb\n" grows from 4
// bytes to 6.
std::string WithCrLf(std::string_view text) {
    std::string out;
    out.reserve(text.size() + text.size() / 16);
    for (const char c : text) {
        if (c == '\n') out += '\r';
        out += c;
    }
    return out;
}

// What is not a regular file is refused unread, and counts as there: a folder opens
// on POSIX but reads as nothing (Windows refused it, and a section file that is a
// folder must neither pass for an empty one nor for one that is absent), a FIFO
// blocks the open and a device may never end. So is a file
// larger than any valid file of its kind. The open itself never waits for a writer.
constexpr const char* kNotRegular = "not a regular file";

// Returns null with errno set on failure. The refusal text is filled only when the file was opened
// but its kind or size ruled it out, which is how callers tell a refusal from a system error.
std::FILE* OpenRegularFile(const std::string& path, std::uintmax_t largest, std::string& refusal) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return nullptr;
    struct stat info {};
    int error = 0;
    if (::fstat(fd, &info) != 0) {
        error = errno;
    } else if (!S_ISREG(info.st_mode)) {
        refusal = kNotRegular;
        error = EINVAL;
    } else if (static_cast<std::uintmax_t>(info.st_size) > largest) {
        refusal = Format("%jd bytes, more than the %ju bytes a file of its kind can hold",
                         static_cast<intmax_t>(info.st_size), largest);
        // Non-blocking mode was needed for the open alone, so it is taken off before the stream
        // reads.
        error = EFBIG;
    } else if (::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0) {
        error = errno;
    }
    // On success the stream owns the descriptor. On failure it is closed here, and errno is
    // restored because close may change it.
    std::FILE* file = error == 0 ? ::fdopen(fd, "rb") : nullptr;
    if (!file) {
        if (error == 0) error = errno;
        ::close(fd);
        errno = error;
    }
    return file;
}

std::FILE* OpenForReading(const std::string& path, std::uintmax_t largest, std::string& opened,
                          std::string& refusal) {
    opened = path;
    if (std::FILE* file = OpenRegularFile(path, largest, refusal)) return file;
    // Only a missing file leads to the search by other case. A refused or unreadable one is the
    // file that was meant, and its error stands.
    if (errno != ENOENT) return nullptr;
    const std::size_t slash = path.rfind('/');
    // The folder keeps its slash: "data/Set.ini" splits into "data/" and "Set.ini", and a bare
    // name gives an empty folder.
    const std::string folder = slash == std::string::npos ? "" : path.substr(0, slash + 1);
    const auto match = FindFileCaseInsensitive(folder, path.substr(folder.size()));
    if (!match) {
        // Set again because the search may have changed errno, and OpenToRead recognises an absent
        // file by ENOENT.
        errno = ENOENT;
        return nullptr;
    }
    // The name found on disk becomes the file's path, so error texts and Path() show the real
    // spelling.
    opened = *match;
    return OpenRegularFile(*match, largest, refusal);
}

// A name no one can guess in advance: a link planted at it would make the
// exclusive creation fail, never redirect it.
std::string TemporaryNameFor(const std::string& path) {
    static constexpr char kChars[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    // One generator for each thread, so no lock is needed.
    thread_local std::mt19937_64 random{std::random_device{}()};
    std::string name = path + ".";
    for (int i = 0; i < 8; ++i)
        name += kChars[random() % (sizeof kChars - 1)];
    return name + ".tmp";
}

// Appending never follows a link in the file's place.
std::FILE* OpenForAppending(const std::string& path, unsigned permissions) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_NOFOLLOW | O_CLOEXEC,
                          static_cast<mode_t>(permissions));
    if (fd < 0) return nullptr;
    // A descriptor that gets no stream is closed here, with errno kept for the caller's error
    // text.
    std::FILE* file = ::fdopen(fd, "ab");
    if (!file) {
        const int error = errno;
        ::close(fd);
        errno = error;
    }
    return file;
}

} // namespace

std::string FormatV(const char* format, va_list args) {
    CLocaleScope cLocale;
    va_list copy;
    // Formatting uses up an argument list, and a long text needs a second pass, so the first pass
    // works on a copy.
    va_copy(copy, args);
    char small[256];
    const int length = std::vsnprintf(small, sizeof small, format, copy);
    va_end(copy);
    if (length < 0) return {};
    // The length leaves out the terminating null: 255 characters still fit the 256 byte buffer,
    // while 256 need the second pass.
    if (static_cast<std::size_t>(length) < sizeof small)
        return std::string(small, static_cast<std::size_t>(length));
    // Room for the null that vsnprintf writes; the resize below cuts it off again.
    std::string text(static_cast<std::size_t>(length) + 1, '\0');
    std::vsnprintf(text.data(), text.size(), format, args);
    text.resize(static_cast<std::size_t>(length));
    return text;
}

std::string Format(const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::string text = FormatV(format, args);
    va_end(args);
    return text;
}

TextFile::~TextFile() {
    Close();
}

bool TextFile::Fail(std::string_view what, int err) {
    lastError_ = posix::ErrorText(std::string(what) + " " + path_, err);
    return false;
}

bool TextFile::Open(const std::string& path, TextMode mode, unsigned permissions) {
    // Reading is handled completely by OpenToRead, so the Read case in the switch is never
    // reached.
    if (mode == TextMode::Read) return OpenToRead(path, kAnyTextFileLargest);
    // Finishes a file that is still open; for a pending replacement that includes the rename over
    // its target.
    Close();
    lastError_.clear();
    refusedUnread_ = false;
    notRegular_ = false;
    absent_ = false;
    path_ = path;
    switch (mode) {
    case TextMode::Read:
        break;
    case TextMode::Write:
        return OpenReplacement(permissions);
    case TextMode::Append:
        file_ = OpenForAppending(path, permissions);
        break;
    }
    if (!file_) return Fail("cannot open", errno);
    return true;
}

bool TextFile::OpenToRead(const std::string& path, std::uintmax_t largest) {
    Close();
    lastError_.clear();
    path_ = path;
    std::string refusal;
    file_ = OpenForReading(path, largest, path_, refusal);
    // Saved at once, as the work below may change errno.
    const int error = errno;
    // A failed open falls into three groups: refused for kind or size, absent, or any other error.
    // Just the refusal has its own text; the others are described by errno.
    refusedUnread_ = !file_ && !refusal.empty();
    notRegular_ = refusedUnread_ && refusal == kNotRegular;
    absent_ = !file_ && !refusedUnread_ && error == ENOENT;
    if (file_) return true;
    if (refusedUnread_) {
        lastError_ = "cannot open " + path_ + ": " + refusal;
        return false;
    }
    return Fail("cannot open", error);
}

bool TextFile::OpenReplacement(unsigned permissions) {
    // What could not be opened for writing in place is not replaced either.
    struct stat target {};
    // lstat looks at the name itself, so a link there is not followed and passes both checks; the
    // rename in Close then replaces the link, not what it points to.
    if (::lstat(path_.c_str(), &target) == 0) {
        if (S_ISDIR(target.st_mode)) return Fail("cannot open", EISDIR);
        // A rename needs write permission on the folder only, so a read-only file would be
        // replaced without this check. AT_EACCESS tests the effective user, as an open would.
        if (S_ISREG(target.st_mode) && ::faccessat(AT_FDCWD, path_.c_str(), W_OK, AT_EACCESS) != 0)
            return Fail("cannot open", errno);
    }
    int fd = -1;
    // Only a name already taken is worth another try; any other error would come back each time.
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        // Lies in the target's folder, because rename cannot cross file systems.
        temp_ = TemporaryNameFor(path_);
        fd = ::open(temp_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                    static_cast<mode_t>(permissions));
        if (fd < 0 && errno != EEXIST) break;
    }
    if (fd >= 0) file_ = ::fdopen(fd, "wb");
    if (!file_) {
        const int error = errno;
        if (fd >= 0) {
            ::close(fd);
            ::unlink(temp_.c_str());
        }
        // An empty temp_ marks a file that is not a replacement; Close and Abandon go by it.
        temp_.clear();
        return Fail("cannot open", error);
    }
    writeFailed_ = false;
    return true;
}

// Returns true only when an open file was closed and, for a replacement, moved into place. With
// nothing open it returns false and leaves the error text alone.
bool TextFile::Close() {
    if (!file_) return false;
    // Buffered bytes are written out here, so a full disk may show only now.
    const bool closed = std::fclose(file_) == 0;
    const int error = errno;
    file_ = nullptr;
    if (temp_.empty()) return closed || Fail("cannot write", error);
    const std::string temp = std::move(temp_);
    temp_.clear();
    // An incomplete temporary file is removed and the target stays as it was. After an earlier
    // failed write the text of that failure is kept.
    if (!closed || writeFailed_) {
        ::unlink(temp.c_str());
        return closed ? false : Fail("cannot write", error);
    }
    // rename swaps the file in one step, so another reader finds either the old content or the
    // new, never a part.
    if (std::rename(temp.c_str(), path_.c_str()) != 0) {
        const int renameError = errno;
        ::unlink(temp.c_str());
        return Fail("cannot replace", renameError);
    }
    return true;
}

// Marks the replacement as failed so that Close discards it. Files open for reading or appending
// are left open.
void TextFile::Abandon() {
    if (temp_.empty()) return;
    writeFailed_ = true;
    Close();
}

bool TextFile::Puts(std::string_view text) {
    if (!file_) return Fail("cannot write", EBADF);
    const std::string bytes = WithCrLf(text);
    if (std::fwrite(bytes.data(), 1, bytes.size(), file_) != bytes.size()) {
        // Remembered until Close, so that a later successful write cannot let a file with a gap
        // replace the target.
        writeFailed_ = true;
        return Fail("cannot write", errno);
    }
    return true;
}

bool TextFile::WriteBytes(std::string_view bytes) {
    if (!file_) return Fail("cannot write", EBADF);
    if (std::fwrite(bytes.data(), 1, bytes.size(), file_) != bytes.size()) {
        writeFailed_ = true;
        return Fail("cannot write", errno);
    }
    return true;
}

// Gives at most maxBytes. Reaching the end sooner is still a success, and an empty result may
// simply mean that the end was reached.
bool TextFile::ReadBytes(std::string& bytes, std::size_t maxBytes) {
    bytes.clear();
    if (!file_) return Fail("cannot read", EBADF);
    char buffer[4096];
    while (bytes.size() < maxBytes) {
        const std::size_t n = std::fread(buffer, 1, std::min(sizeof buffer, maxBytes - bytes.size()), file_);
        bytes.append(buffer, n);
        if (n == 0) break;
    }
    if (std::ferror(file_)) return Fail("cannot read", errno);
    return true;
}

// Asks the system, so bytes still waiting in the stream's buffer are not counted.
long long TextFile::SizeBytes() const {
    struct stat info {};
    if (!file_ || ::fstat(::fileno(file_), &info) != 0) return -1;
    return static_cast<long long>(info.st_size);
}

bool TextFile::Printf(const char* format, ...) {
    va_list args;
    va_start(args, format);
    const std::string text = FormatV(format, args);
    va_end(args);
    return Puts(text);
}

// Counts like fgets, with one place set aside for a terminator: maxChars 4096 gives up to 4095
// characters, and a longer line comes in pieces. The '\n' stays in the line; false means the end
// or a failure.
bool TextFile::Gets(std::string& line, std::size_t maxChars) {
    line.clear();
    if (!file_ || maxChars == 0) return false;
    while (line.size() + 1 < maxChars) {
        int c = std::getc(file_);
        if (c == EOF) break;
        if (c == '\r') {
            // CR LF becomes '\n'. After a lone '\r' the next character is put back, so the '\r' is
            // kept and nothing is lost.
            const int next = std::getc(file_);
            if (next == '\n')
                c = '\n';
            else if (next != EOF)
                std::ungetc(next, file_);
        }
        line += static_cast<char>(c);
        if (c == '\n') break;
    }
    if (std::ferror(file_)) return Fail("cannot read", errno);
    // With maxChars 1 there is no room for a character, so the empty line is a success and not the
    // end.
    return !line.empty() || maxChars == 1;
}

// On failure the text may hold what was read up to then.
bool ReadTextFile(const std::string& path, std::string& text, std::uintmax_t largest, std::string* why) {
    text.clear();
    TextFile file;
    const auto fail = [&](const std::string& reason) {
        if (why) *why = reason;
        return false;
    };
    if (!file.OpenToRead(path, largest)) return fail(file.LastError());
    std::string line;
    while (file.Gets(line, 4096)) {
        text += line;
        // The size was checked at the open, but the file may grow afterwards. Joining CR LF only
        // shortens the text, so a file that stays within the limit cannot trip this.
        if (text.size() > largest) return fail("cannot read " + file.Path() + ": it grew while it was read");
    }
    // Gets also returns false at the end of the file; an error text is what marks a failure.
    if (!file.LastError().empty()) return fail(file.LastError());
    return true;
}

bool WriteTextFile(const std::string& path, std::string_view text, unsigned permissions) {
    TextFile file;
    // If the write fails, the destructor closes the file and discards the temporary one. Close is
    // called here because only its result tells whether the target was replaced.
    return file.Open(path, TextMode::Write, permissions) && file.Puts(text) && file.Close();
}

bool TextFileHolds(const std::string& path, std::string_view text) {
    // Compared as bytes on disk, with CR LF ends. The limit of one byte more lets a slightly
    // longer file be read and found different; anything larger is refused unread.
    const std::string wanted = WithCrLf(text);
    TextFile file;
    // Only the file of this very name: the reader's case-blind match is not it.
    if (!file.OpenToRead(path, wanted.size() + 1) || file.Path() != path) return false;
    std::string held;
    return file.ReadBytes(held, wanted.size() + 1) && held == wanted;
}

bool AppendTextFile(const std::string& path, std::string_view text) {
    TextFile file;
    return file.Open(path, TextMode::Append) && file.Puts(text) && file.Close();
}

LogFile::~LogFile() {
    if (file_) std::fclose(file_);
}

bool LogFile::Open(const std::string& path) {
    if (file_) std::fclose(file_);
    path_ = path;
    file_ = OpenForAppending(path, 0666);
    struct stat opened {};
    // Without its device and inode Moved could not recognise the file, so the log counts as not
    // opened.
    if (file_ && ::fstat(::fileno(file_), &opened) != 0) {
        std::fclose(file_);
        file_ = nullptr;
    }
    device_ = opened.st_dev;
    inode_ = opened.st_ino;
    return file_ != nullptr;
}

bool LogFile::Append(std::string_view text) {
    if (!file_) return false;
    const std::string bytes = WithCrLf(text);
    // Flushed on every call, so the text has left the process's buffer when this returns true.
    return std::fwrite(bytes.data(), 1, bytes.size(), file_) == bytes.size() && std::fflush(file_) == 0;
}

// Compares the open file with what the path names now. A log that was renamed, deleted or replaced
// keeps taking text under its old inode, and this tells that it should be reopened. A log that is
// not open counts as moved.
bool LogFile::Moved() const {
    if (!file_) return true;
    struct stat named {};
    if (::lstat(path_.c_str(), &named) != 0) return true;
    return device_ != named.st_dev || inode_ != named.st_ino;
}
