#pragma once
// The version check: a worker thread that reads the maker's version page and, at
// most once a day ("dayCheck.ini"), tells the user whether the program is the
// current version, a release candidate newer than the published one, or older.
// Command-line runs show nothing.

#include <atomic>
#include <mutex>
#include <string>
#include <string_view>

#include "platform/io/ResettableAtomic.h"
#include "state/Version.h"

// The address of the maker's version page: empty means no check. The launcher
// takes it from CELMORA_VERSION_PAGE.
inline std::string g_versionPageAddress;

// What the check shares with its thread, as a fresh program has it.
struct UpdateCheckState {
    // The check was asked for by the user (short waits, the "not found" message);
    // set by the expanded device information before it starts the thread again,
    // cleared by the thread once it has read the page.
    ResettableAtomic<int> manualUpdateCheck{0};
    // A command-line run: the check shows nothing. The batch mode sets it; the thread
    // reads it (g_commandLineMode itself is no value to share with a thread).
    ResettableAtomic<int> updateCheckSilent{0};
    // Valid keys found on the page in the current attempt; 6 once the result was shown.
    ResettableAtomic<int> versionKeyCount{0};

    bool operator==(const UpdateCheckState&) const = default;
};
inline UpdateCheckState g_updateCheckState;
inline std::atomic<int>& g_manualUpdateCheck = g_updateCheckState.manualUpdateCheck;
inline std::atomic<int>& g_updateCheckSilent = g_updateCheckState.updateCheckSilent;
inline std::atomic<int>& g_versionKeyCount = g_updateCheckState.versionKeyCount;

inline void ResetUpdateCheck() {
    g_updateCheckState = {};
}

// What the page published. Texts are cut to their fields: the sub-revision to
// its first character, the date to 99 characters.
struct PublishedVersion {
    int major = 0;
    int minor = 0;
    std::string subRevision;
    std::string date;
};
// The last published version read, shared with a second check thread.
PublishedVersion PublishedVersionRead();

// Scans the first 500 characters of a version page as the check does; returns the
// number of valid keys (the title counts as one), at most 5, and what it read.
int ScanVersionPage(std::string_view page, PublishedVersion& published);

enum class VersionVerdict {
    Current,          // the same version
    ReleaseCandidate, // the program is newer than the published version
    NewerPublished,   // the published version is newer
};
VersionVerdict CompareWithProgram(const PublishedVersion& published, const ProgramVersion& own);

// The thread procedure; returns 0. Tests call it on their own thread.
unsigned UpdateCheckThread(void* parameter);

// Started by the main window's start-up (and again for a check the user asks
// for); nothing is started while g_versionPageAddress is empty.
void StartUpdateCheckThread();

// The day file then names no day, so the next check runs to its result.
void ForgetTodaysUpdateCheck();
// The check a person asked for: today's check is forgotten, so it runs to its result.
void StartManualUpdateCheckThread();
