// celmora-passwords: sets the PC-side level passwords of an installation. The
// password is read from standard input (never from the command line, where other
// users could see it) and stored only as a salted hash.
//
//   celmora-passwords set <level>     reads one line from standard input
//   celmora-passwords clear <level>
//   celmora-passwords list            which levels have a password

#include <cstdio>
#include <iostream>
#include <string>

#include "shell/PasswordsStore.h"

namespace {

int Usage() {
    std::fputs("usage: celmora-passwords set <level> | clear <level> | list\n"
               "levels: factory service programmer operator guest\n"
               "        service_es programmer_es operator_es guest_es (used while the language is Spanish)\n"
               "The password for 'set' is read from standard input.\n",
               stderr);
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    const std::string path = LevelPasswords::DefaultPath();
    LevelPasswords passwords;
    if (!passwords.Load(path)) {
        std::fprintf(stderr, "celmora-passwords: cannot read %s\n", path.c_str());
        return 1;
    }
    const std::string command = argc > 1 ? argv[1] : "";
    if (command == "list" && argc == 2) {
        for (const std::string& name : LevelPasswords::LevelNames())
            std::printf("%-14s %s\n", name.c_str(), passwords.IsSet(name) ? "set" : "-");
        return 0;
    }
    if ((command != "set" && command != "clear") || argc != 3 || !LevelPasswords::IsLevelName(argv[2]))
        return Usage();
    const std::string name = argv[2];
    if (command == "set") {
        std::string password;
        std::getline(std::cin, password);
        if (!password.empty() && password.back() == '\r') password.pop_back();
        if (password.empty() || !passwords.Set(name, password)) {
            std::fputs("celmora-passwords: an empty password is not stored\n", stderr);
            return 1;
        }
    } else {
        passwords.Clear(name);
    }
    if (!passwords.Save(path)) {
        std::fprintf(stderr, "celmora-passwords: cannot write %s (does the folder exist?)\n", path.c_str());
        return 1;
    }
    return 0;
}
