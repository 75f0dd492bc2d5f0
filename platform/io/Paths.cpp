/*
 * Turns Windows-style path text into local paths and wraps a few file-system calls. Path text goes
 * through Slashed first, so the mapping and joining code deals with "/" alone. MapWindowsPath then
 * puts HelvaneHome() in place of the fixed drive prefix, and FindFileCaseInsensitive builds on
 * JoinPath and FileExists. The environment is read again on each call, and the functions that
 * change the file system return false with the reason in errno.
 */
#include "platform/io/Paths.h"

#include "platform/io/Encoding.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

std::string Slashed(std::string_view text) {
    std::string result(text);
    std::replace(result.begin(), result.end(), '\\', '/');
    return result;
}

std::string HomeFolder() {
    // An empty HOME counts as unset; the user database comes next, and /tmp is the last resort.
    if (const char* home = std::getenv("HOME"); home && *home) return home;
    if (const passwd* user = ::getpwuid(::getuid()); user && user->pw_dir) return user->pw_dir;
    return "/tmp";
}

// Replaces the component that starts at `pos` (up to the next "/") by `spelling`;
// returns the position after it.
std::size_t Respell(std::string& path, std::size_t pos, std::string_view expected,
                    std::string_view spelling) {
    // For the last component find gives npos, which min turns into the end of the path.
    const std::size_t end = std::min(path.find('/', pos), path.size());
    // The whole component must match, so "tq8x" is not taken for "tq8"; npos tells the caller that
    // the path was left as it was.
    if (!EqualsNoCase(std::string_view(path).substr(pos, end - pos), expected))
        return std::string::npos;
    path.replace(pos, end - pos, spelling);
    return pos + spelling.size();
}

bool IsFolder(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

} // namespace

std::string HelvaneHome() {
    std::string home;
    if (const char* set = std::getenv("HELVANE_HOME"); set && *set)
        home = set;
    else
        home = HomeFolder() + "/helvane";
    // The size check keeps a bare "/" from becoming empty.
    while (home.size() > 1 && home.back() == '/')
        home.pop_back();
    return home;
}

std::string ProgramFolder() {
    std::string path(4096, '\0');
    const ssize_t length = ::readlink("/proc/self/exe", path.data(), path.size());
    // readlink cuts a long result without an error, so one that fills the buffer counts as
    // unknown.
    if (length <= 0 || static_cast<std::size_t>(length) >= path.size()) return ".";
    path.resize(static_cast<std::size_t>(length));
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? "." : path.substr(0, slash);
}

std::string MapWindowsPath(std::string_view text) {
    std::string path = Slashed(text);
    constexpr std::string_view root = "c:/helvane";
    // The prefix must end at a component boundary: "C:\Helvane2\x" only gets its slashes changed.
    if (path.size() < root.size() ||
        !EqualsNoCase(std::string_view(path).substr(0, root.size()), root) ||
        (path.size() > root.size() && path[root.size()] != '/'))
        return path;

    std::string rest = path.substr(root.size());
    // rest is empty or starts with "/", so its first component is at 1. For "/EMULATOR/TQ-EMU.EXE"
    // the second Respell returns 9, the next "/", and the program name is respelled from 10.
    if (rest.size() > 1) {
        if (Respell(rest, 1, "tq8", "TQ8") == std::string::npos) {
            const std::size_t after = Respell(rest, 1, "emulator", "Emulator");
            // The emulator is a program without the Windows extension here.
            if (after != std::string::npos && after < rest.size())
                Respell(rest, after + 1, "tq-emu.exe", "tq-emu");
        }
    }
    return HelvaneHome() + rest;
}

std::string JoinPath(std::string_view folder, std::string_view name) {
    std::string result = Slashed(folder);
    std::string tail = Slashed(name);
    // Leading separators of the name go, so an absolute name still lands below the folder.
    const std::size_t first = tail.find_first_not_of('/');
    tail.erase(0, first == std::string::npos ? tail.size() : first);
    if (result.empty()) return tail;
    if (result.back() != '/') result += '/';
    return result + tail;
}

std::optional<std::string> FindFileCaseInsensitive(const std::string& folder, const std::string& name) {
    const std::string exact = JoinPath(folder, name);
    if (FileExists(exact)) return exact;

    const std::size_t slash = exact.rfind('/');
    // name may hold folders of its own; they must match exactly, and only the last component is
    // compared without case.
    const std::string directory = slash == std::string::npos ? "" : exact.substr(0, slash + 1);
    const std::string wanted = exact.substr(directory.size());
    if (wanted.empty()) return std::nullopt;
    DIR* dir = ::opendir(directory.empty() ? "." : directory.c_str());
    if (!dir) return std::nullopt;
    std::vector<std::string> matches;
    while (const dirent* entry = ::readdir(dir)) {
        if (EqualsNoCase(entry->d_name, wanted) && FileExists(directory + entry->d_name))
            matches.emplace_back(entry->d_name);
    }
    ::closedir(dir);
    if (matches.empty()) return std::nullopt;
    // readdir has no fixed order, so the smallest name keeps the choice repeatable: "REPORT.TXT"
    // wins over "Report.txt".
    const std::string chosen = *std::min_element(matches.begin(), matches.end());
    return directory + chosen;
}

bool CreateFolder(const std::string& path) {
    if (::mkdir(path.c_str(), 0777) == 0) return true;
    // The stat call in IsFolder may overwrite errno, so mkdir's value is kept and put back.
    const int err = errno;
    if (err == EEXIST && IsFolder(path)) return true;
    errno = err;
    return false;
}

bool FileExists(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && !S_ISDIR(info.st_mode);
}

bool FolderExists(const std::string& path) {
    return IsFolder(path);
}

bool RemoveFile(const std::string& path) {
    return ::unlink(path.c_str()) == 0;
}

bool RenameFile(const std::string& from, const std::string& to) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
    if (errno != EINVAL && errno != ENOSYS) return false;
    // File systems without no-replace renames: check first.
    struct stat info {};
    // lstat also sees a symbolic link whose target is missing, which stat would report as absent.
    if (::lstat(to.c_str(), &info) == 0) {
        errno = EEXIST;
        return false;
    }
    return std::rename(from.c_str(), to.c_str()) == 0;
}

bool ReplaceFile(const std::string& from, const std::string& to) {
    // Both paths must be on one file system; rename fails with EXDEV otherwise.
    return std::rename(from.c_str(), to.c_str()) == 0;
}
