// celmora-passwords: sets the PC-side level passwords of an installation. The
// password is read from standard input (never from the command line, where other
// users could see it), without echo when that is a terminal, and stored only as a
// salted hash.
//
// Kwatrix's energy-adjustment password (kwatrix_energy) lives in the same file,
// so the tool sets it too and keeps its line on every rewrite.
//
//   celmora-passwords set <level>     reads one line from standard input
//   celmora-passwords clear <level>
//   celmora-passwords list            which levels have a password, and which
//                                     lines of the file are refused

#include <termios.h>
#include <unistd.h>

#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "device/PasswordsStore.h"

namespace {

// Celmora's levels, then Kwatrix's energy-adjustment password.
std::vector<std::string> KnownNames() {
    std::vector<std::string> names = LevelPasswords::LevelNames();
    names.push_back("kwatrix_energy");
    return names;
}

int Usage() {
    std::fputs("usage: celmora-passwords set <level> | clear <level> | list\n"
               "levels: factory service programmer operator guest\n"
               "        service_es programmer_es operator_es guest_es (used while the language is Spanish)\n"
               "        kwatrix_energy (Kwatrix's energy-adjustment password)\n"
               "The password for 'set' is read from standard input.\n",
               stderr);
    return 2;
}

// One line of standard input; on a terminal it asks for it and does not echo it.
std::string ReadPassword() {
    termios saved{};
    const bool terminal = ::isatty(STDIN_FILENO) && ::tcgetattr(STDIN_FILENO, &saved) == 0;
    if (terminal) {
        termios quiet = saved;
        quiet.c_lflag &= static_cast<tcflag_t>(~ECHO);
        quiet.c_lflag |= ECHONL;
        ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &quiet);
        std::fputs("Password: ", stderr);
    }
    std::string password;
    std::getline(std::cin, password);
    if (terminal) ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &saved);
    if (!password.empty() && password.back() == '\r') password.pop_back();
    return password;
}

void ListRefused(const PasswordFile& passwords, const std::string& path, FILE* out) {
    for (const LevelPasswords::RefusedLine& line : passwords.Refused())
        std::fprintf(out, "%s line %d refused (grants nothing): %s\n", path.c_str(), line.number,
                     line.reason.c_str());
}

} // namespace

int main(int argc, char** argv) {
    const std::string path = LevelPasswords::DefaultPath();
    PasswordFile passwords(KnownNames());
    if (!passwords.Load(path)) {
        std::fprintf(stderr, "celmora-passwords: %s %s\n", path.c_str(), passwords.LoadError().c_str());
        return 1;
    }
    const std::string command = argc > 1 ? argv[1] : "";
    if (command == "list" && argc == 2) {
        for (const std::string& name : passwords.Names())
            std::printf("%-14s %s\n", name.c_str(), passwords.IsSet(name) ? "set" : "-");
        ListRefused(passwords, path, stdout);
        return passwords.Refused().empty() ? 0 : 1;
    }
    if ((command != "set" && command != "clear") || argc != 3 || !passwords.IsKnownName(argv[2]))
        return Usage();
    const std::string name = argv[2];
    if (command == "set") {
        const std::string password = ReadPassword();
        if (password.empty() || !passwords.Set(name, password)) {
            std::fputs("celmora-passwords: an empty password is not stored\n", stderr);
            return 1;
        }
    } else {
        passwords.Clear(name);
    }
    if (!passwords.Refused().empty()) {
        ListRefused(passwords, path, stderr);
        std::fputs("celmora-passwords: the refused lines are not written back\n", stderr);
    }
    std::string why;
    if (!passwords.Save(path, &why)) {
        std::fprintf(stderr, "celmora-passwords: %s\n", why.c_str());
        return 1;
    }
    return 0;
}
