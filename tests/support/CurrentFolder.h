#pragma once
// These dialogs write their reports, logs and exports into the current folder:
// a test runs them in its scratch folder and goes back afterwards.

#include <filesystem>
#include <string>

class CurrentFolderGuard {
public:
    explicit CurrentFolderGuard(const std::string& folder) : previous_(std::filesystem::current_path()) {
        std::filesystem::current_path(folder);
    }
    ~CurrentFolderGuard() { std::filesystem::current_path(previous_); }
    CurrentFolderGuard(const CurrentFolderGuard&) = delete;
    CurrentFolderGuard& operator=(const CurrentFolderGuard&) = delete;

private:
    std::filesystem::path previous_;
};
