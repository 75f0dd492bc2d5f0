#pragma once
// The PC-side level passwords: settings stored as salted, iterated hashes
// (PBKDF2-HMAC-SHA-256), never in the clear and never in code, in the file
// "tq8Levels.ini" of the TQ8 folder. One line per level that has a password:
//
//   <name> pbkdf2-sha256 <iterations> <salt in hex> <hash in hex>
//
// Names: factory, service, programmer, operator, guest, and service_es,
// programmer_es, operator_es, guest_es for the set used while the language is
// Spanish (the factory password is the same in every language). A level without
// a line has no password and grants nothing. The command celmora-passwords sets them.
//
// Read strictly: a line is taken only with a known name, the scheme, an iteration
// count of at least 1,000 (RFC 8018's floor) and at most 10,000,000, a 16-byte
// salt and a 32-byte hash; any other line grants nothing and is listed as refused.
// Written whole through a temporary beside it (a rewrite that fails leaves the
// previous file), readable by its owner only.

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

class LevelPasswords {
public:
    static constexpr unsigned kDefaultIterations = 100000;
    static constexpr unsigned kFewestIterations = 1000;
    static constexpr unsigned kMostIterations = 10000000; // a damaged file cannot make a check take forever
    static constexpr std::size_t kLargestFile = 64 * 1024;  // nine lines take less than 1.5 KB

    // A line of the file that Load did not take, and why.
    struct RefusedLine {
        int number = 0; // 1-based
        std::string reason;
    };

    // $HELVANE_HOME/TQ8/tq8Levels.ini
    static std::string DefaultPath();
    static bool IsLevelName(std::string_view name);
    static const std::vector<std::string>& LevelNames();

    // A missing file holds no passwords; refused lines are skipped (Refused names
    // them). False, with no password, when the file exists but cannot be read or
    // is larger than any such file can be (LoadError says which).
    bool Load(const std::string& path);
    bool Save(const std::string& path) const;
    const std::vector<RefusedLine>& Refused() const { return refused_; }
    const std::string& LoadError() const { return loadError_; }

    // Stores the hash of a password under a fresh random salt.
    bool Set(std::string_view name, std::string_view password, unsigned iterations = kDefaultIterations);
    bool Clear(std::string_view name);
    bool IsSet(std::string_view name) const;
    bool Matches(std::string_view name, std::string_view typed) const;

private:
    struct Entry {
        unsigned iterations = 0;
        std::vector<std::uint8_t> salt;
        std::vector<std::uint8_t> hash;
    };
    // The entry a line holds, or the reason it is refused.
    static std::string ParseLine(const std::string& line, std::string& name, Entry& entry);

    std::map<std::string, Entry, std::less<>> entries_;
    std::vector<RefusedLine> refused_;
    std::string loadError_;
};

// The PC-side level a typed text earns from the stored passwords: 6 factory,
// 5 service, 4 programmer, 3 operator, 2 guest (the first match in that order),
// 1 none. `spanish` takes the Spanish set for levels 5 to 2.
int PcLevelFor(const LevelPasswords& passwords, std::string_view typed, bool spanish);
