/*
 * Keeps a program's named passwords in memory as salted hashes and moves them to and from a text
 * file. Load passes each line to ParseLine and stores what it accepts in entries_; Matches hashes
 * typed text with the stored salt and count and compares. Set and Clear change entries_ only, so a
 * change reaches the disk when Save is called.
 */
#include "platform/io/PasswordFile.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <random>
#include <sstream>

#include "platform/io/PasswordsHash.h"
#include "platform/io/Paths.h"
#include "platform/io/TextFile.h"

namespace {
constexpr const char* kScheme = "pbkdf2-sha256";
constexpr std::size_t kSaltBytes = 16;
constexpr std::size_t kHashBytes = 32;
constexpr unsigned kOwnerOnly = 0600;
} // namespace

std::string PasswordFile::DefaultPath() {
    return MapWindowsPath("c:\\helvane\\TQ8\\tq8Levels.ini");
}

bool PasswordFile::IsKnownName(std::string_view name) const {
    return std::find(names_.begin(), names_.end(), name) != names_.end();
}

// Returns an empty string for a good line. On a refusal, name and entry may already be partly
// filled, so the caller must drop them, as Load does.
std::string PasswordFile::ParseLine(const std::string& line, std::string& name, Entry& entry) const {
    std::istringstream fields(line);
    std::string scheme, iterations, saltHex, hashHex, extra;
    // Reading a sixth field has to fail, so a line with anything after the hash is refused.
    if (!(fields >> name >> scheme >> iterations >> saltHex >> hashHex) || (fields >> extra))
        return "not five fields";
    if (!IsKnownName(name)) return "no such name: " + name;
    if (scheme != kScheme) return "not " + std::string(kScheme);
    // from_chars stops at the first non-digit, so the end check is what refuses "1000x"; a number
    // too large for unsigned comes back as an error.
    const auto [end, error] =
        std::from_chars(iterations.data(), iterations.data() + iterations.size(), entry.iterations);
    if (error != std::errc() || end != iterations.data() + iterations.size() ||
        entry.iterations < kFewestIterations || entry.iterations > kMostIterations)
        return "iteration count not within " + std::to_string(kFewestIterations) + ".." +
               std::to_string(kMostIterations);
    // An empty or short string of valid hex also converts, so the size is checked too: 16 bytes
    // means exactly 32 digits.
    if (!HexToBytes(saltHex, entry.salt) || entry.salt.size() != kSaltBytes)
        return "salt not " + std::to_string(kSaltBytes) + " bytes of hexadecimal";
    if (!HexToBytes(hashHex, entry.hash) || entry.hash.size() != kHashBytes)
        return "hash not " + std::to_string(kHashBytes) + " bytes of hexadecimal";
    return {};
}

// Everything from an earlier load is dropped first, so a failed load leaves no old password in
// force.
bool PasswordFile::Load(const std::string& path) {
    entries_.clear();
    refused_.clear();
    loadError_.clear();
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        // Only ENOENT counts as a missing file; any other error, such as a directory that may not
        // be searched, fails the load.
        if (errno == ENOENT) return true;
        loadError_ = "cannot be read";
        return false;
    }
    // Refuses directories and also pipes, where opening or reading could block.
    if (!S_ISREG(info.st_mode)) {
        loadError_ = "not a regular file";
        return false;
    }
    if (static_cast<std::uintmax_t>(info.st_size) > kLargestFile) {
        loadError_ = "larger than " + std::to_string(kLargestFile) + " bytes: not a password file";
        return false;
    }
    std::string text;
    if (!ReadTextFile(path, text, kLargestFile)) {
        loadError_ = "cannot be read";
        return false;
    }
    std::istringstream lines(text);
    int number = 0;
    for (std::string line; std::getline(lines, line);) {
        // Blank lines are counted too, so a refused line's number is the one an editor shows.
        ++number;
        if (line.find_first_not_of(" \t") == std::string::npos) continue;
        std::string name;
        Entry entry;
        const std::string reason = ParseLine(line, name, entry);
        if (!reason.empty()) {
            refused_.push_back({number, reason});
            continue;
        }
        // When a name appears twice the later good line wins; a refused later line leaves the
        // earlier entry in place.
        entries_[name] = std::move(entry);
    }
    return true;
}

// Refused lines are not kept by Load, so saving over the same path drops them.
bool PasswordFile::Save(const std::string& path, std::string* why) const {
    std::string text;
    for (const std::string& name : names_) {
        const auto it = entries_.find(name);
        if (it == entries_.end()) continue;
        const Entry& entry = it->second;
        text += name + " " + kScheme + " " + std::to_string(entry.iterations) + " " +
                BytesToHex(entry.salt.data(), entry.salt.size()) + " " +
                BytesToHex(entry.hash.data(), entry.hash.size()) + "\n";
    }
    TextFile file;
    if (file.Open(path, TextMode::Write, kOwnerOnly) && file.Puts(text) && file.Close()) return true;
    if (why) *why = file.LastError();
    return false;
}

// The limits are those ParseLine applies, so an entry made here can be loaded again. A refused
// call leaves any existing entry as it was.
bool PasswordFile::Set(std::string_view name, std::string_view password, unsigned iterations) {
    if (!IsKnownName(name) || password.empty() || iterations < kFewestIterations ||
        iterations > kMostIterations)
        return false;
    std::random_device random;
    Entry entry;
    entry.iterations = iterations;
    for (std::size_t i = 0; i < kSaltBytes; ++i)
        entry.salt.push_back(static_cast<std::uint8_t>(random() & 0xFF));
    // Built from a range, so zero bytes in the salt are kept.
    const std::string salt(entry.salt.begin(), entry.salt.end());
    entry.hash = Pbkdf2Sha256(password, salt, iterations, kHashBytes);
    entries_[std::string(name)] = std::move(entry);
    return true;
}

bool PasswordFile::Clear(std::string_view name) {
    const auto it = entries_.find(name);
    if (it == entries_.end()) return false;
    entries_.erase(it);
    return true;
}

bool PasswordFile::IsSet(std::string_view name) const {
    return entries_.find(name) != entries_.end();
}

bool PasswordFile::Matches(std::string_view name, std::string_view typed) const {
    const auto it = entries_.find(name);
    if (it == entries_.end()) return false;
    const Entry& entry = it->second;
    const std::string salt(entry.salt.begin(), entry.salt.end());
    // Uses the entry's own count, so entries stored with different counts all keep working.
    return EqualInConstantTime(Pbkdf2Sha256(typed, salt, entry.iterations, entry.hash.size()), entry.hash);
}
