#pragma once
// A file of PC-side passwords, each a setting stored as a salted, iterated hash
// (PBKDF2-HMAC-SHA-256), never in the clear and never in code. One line per
// name that has a password:
//
//   <name> pbkdf2-sha256 <iterations> <salt in hex> <hash in hex>
//
// The names a program knows are its own: it passes them in. A name without a
// line has no password and matches nothing.
//
// Read strictly: a line is taken only with a known name, the scheme, an iteration
// count of at least 1,000 (RFC 8018's floor) and at most 10,000,000, a 16-byte
// salt and a 32-byte hash; any other line grants nothing and is listed as refused.
// Written whole through a temporary beside it (a rewrite that fails leaves the
// previous file), readable by its owner only, the names in the order given.

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

class PasswordFile {
public:
    static constexpr unsigned kDefaultIterations = 100000;
    static constexpr unsigned kFewestIterations = 1000;
    static constexpr unsigned kMostIterations = 10000000;  // a damaged file cannot make a check take forever
    static constexpr std::size_t kLargestFile = 64 * 1024; // a dozen lines take less than 2 KB

    // A line of the file that Load did not take, and why.
    struct RefusedLine {
        int number = 0; // 1-based
        std::string reason;
    };

    explicit PasswordFile(std::vector<std::string> names) : names_(std::move(names)) {}

    // The file both programs read: $HELVANE_HOME/TQ8/tq8Levels.ini.
    static std::string DefaultPath();

    const std::vector<std::string>& Names() const { return names_; }
    bool IsKnownName(std::string_view name) const;

    // A missing file holds no passwords; refused lines are skipped (Refused names
    // them). False, with no password, when the file exists but cannot be read or
    // is larger than any such file can be (LoadError says which).
    bool Load(const std::string& path);
    // `why`, when given, receives what the system said of a write that failed.
    bool Save(const std::string& path, std::string* why = nullptr) const;
    const std::vector<RefusedLine>& Refused() const { return refused_; }
    const std::string& LoadError() const { return loadError_; }

    // Stores the hash of a password under a fresh random salt.
    bool Set(std::string_view name, std::string_view password, unsigned iterations = kDefaultIterations);
    bool Clear(std::string_view name);
    bool IsSet(std::string_view name) const;
    // Hashes the typed text and compares in constant time; the text is not kept.
    bool Matches(std::string_view name, std::string_view typed) const;

private:
    struct Entry {
        unsigned iterations = 0;
        std::vector<std::uint8_t> salt;
        std::vector<std::uint8_t> hash;
    };
    // The entry a line holds, or the reason it is refused.
    std::string ParseLine(const std::string& line, std::string& name, Entry& entry) const;

    std::vector<std::string> names_;
    std::map<std::string, Entry, std::less<>> entries_;
    std::vector<RefusedLine> refused_;
    std::string loadError_;
};
