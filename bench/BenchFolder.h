#pragma once
// A folder of one benchmark run's own in the temporary directory: runs side by
// side never share a folder, nor delete each other's.

#include <stdlib.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

// "<temporary directory>/<name>-XXXXXX", made fresh; the run ends when it cannot be made.
inline std::string PrivateBenchFolder(const char* name) {
    std::string pattern = (std::filesystem::temp_directory_path() / (std::string(name) + "-XXXXXX")).string();
    if (!::mkdtemp(pattern.data())) {
        std::perror(pattern.c_str());
        std::exit(2);
    }
    return pattern;
}
