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

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

class LevelPasswords {
public:
    static constexpr unsigned kDefaultIterations = 100000;

    // $HELVANE_HOME/TQ8/tq8Levels.ini
    static std::string DefaultPath();
    static bool IsLevelName(std::string_view name);
    static const std::vector<std::string>& LevelNames();

    // A missing file holds no passwords; malformed lines are skipped. False when
    // the file exists but cannot be read.
    bool Load(const std::string& path);
    bool Save(const std::string& path) const;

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
    std::map<std::string, Entry, std::less<>> entries_;
};

// The PC-side level a typed text earns from the stored passwords: 6 factory,
// 5 service, 4 programmer, 3 operator, 2 guest (the first match in that order),
// 1 none. `spanish` takes the Spanish set for levels 5 to 2.
int PcLevelFor(const LevelPasswords& passwords, std::string_view typed, bool spanish);
