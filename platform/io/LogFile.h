#pragma once
// A log kept open while a run goes on: each entry is appended (Windows text
// mode, "\n" becomes CR LF) and handed to the system at once, so a process that
// dies later loses none of it. Opened as TextFile appends, never through a link
// in the file's place (defined beside TextFile, whose open it shares).

#include <sys/types.h>

#include <cstdio>
#include <string>
#include <string_view>

class LogFile {
public:
    LogFile() = default;
    ~LogFile();
    LogFile(const LogFile&) = delete;
    LogFile& operator=(const LogFile&) = delete;

    bool Open(const std::string& path);
    bool Append(std::string_view text);
    // Whether the file was removed or another took its name since it was opened:
    // what is appended now would reach no one who opens the path.
    bool Moved() const;

private:
    std::FILE* file_ = nullptr;
    std::string path_;
    // The opened file, as it was when opened: an open file keeps its identity,
    // so only the name needs looking at again.
    dev_t device_ = 0;
    ino_t inode_ = 0;
};
