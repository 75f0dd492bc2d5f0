#pragma once
// A folder of the fuzz process's own for the files its readers open, made on
// first use and removed at exit.

#include <cstdlib>
#include <filesystem>
#include <string>

inline const std::string& FuzzFolder() {
    static const struct Scratch {
        Scratch() {
            char pattern[] = "/tmp/celmora-fuzz-XXXXXX";
            if (!::mkdtemp(pattern)) __builtin_trap();
            path = pattern;
        }
        ~Scratch() {
            std::error_code ignored;
            std::filesystem::remove_all(path, ignored);
        }
        std::string path;
    } scratch;
    return scratch.path;
}
