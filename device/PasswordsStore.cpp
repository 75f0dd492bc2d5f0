/*
 * Ranks a typed password against the stored ones, highest level first. The name list here also
 * goes to the base class through the LevelPasswords constructor, so PcLevelFor must use names
 * spelled as in it.
 */
#include "device/PasswordsStore.h"

#include <algorithm>

std::string LevelPasswords::DefaultPath() {
    return PasswordFile::DefaultPath();
}

const std::vector<std::string>& LevelPasswords::LevelNames() {
    static const std::vector<std::string> names = {"factory",       "service",     "programmer",
                                                   "operator",      "guest",       "service_es",
                                                   "programmer_es", "operator_es", "guest_es"};
    return names;
}

bool LevelPasswords::IsLevelName(std::string_view name) {
    const auto& names = LevelNames();
    return std::find(names.begin(), names.end(), name) != names.end();
}

int PcLevelFor(const LevelPasswords& passwords, std::string_view typed, bool spanish) {
    // The order settles shared passwords: if service and guest have the same text, the loop
    // returns 5 and never reaches 2.
    const std::pair<const char*, int> levels[] = {
        {"factory", 6},
        {spanish ? "service_es" : "service", 5},
        {spanish ? "programmer_es" : "programmer", 4},
        {spanish ? "operator_es" : "operator", 3},
        {spanish ? "guest_es" : "guest", 2},
    };
    for (const auto& [name, level] : levels)
        if (passwords.Matches(name, typed)) return level;
    return 1;
}
