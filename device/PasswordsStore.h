#pragma once
// Celmora's PC-side level passwords, in the password file both programs share
// (platform/io/PasswordFile.h has its form and rules). Names: factory, service,
// programmer, operator, guest, and service_es, programmer_es, operator_es,
// guest_es for the set used while the language is Spanish (the factory password
// is the same in every language). A level without a line has no password and
// grants nothing. The command celmora-passwords sets them.

#include <string>
#include <string_view>
#include <vector>

#include "platform/io/PasswordFile.h"

class LevelPasswords : public PasswordFile {
public:
    LevelPasswords() : PasswordFile(LevelNames()) {}

    // $HELVANE_HOME/TQ8/tq8Levels.ini
    static std::string DefaultPath();
    static bool IsLevelName(std::string_view name);
    static const std::vector<std::string>& LevelNames();
};

// The PC-side level a typed text earns from the stored passwords: 6 factory,
// 5 service, 4 programmer, 3 operator, 2 guest (the first match in that order),
// 1 none. `spanish` takes the Spanish set for levels 5 to 2.
int PcLevelFor(const LevelPasswords& passwords, std::string_view typed, bool spanish);
