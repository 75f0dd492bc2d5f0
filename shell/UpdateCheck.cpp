#include "shell/UpdateCheck.h"

#include <cctype>
#include <cstdlib>
#include <optional>
#include <thread>

#include "platform/io/Clock.h"
#include "platform/io/Encoding.h"
#include "platform/io/Http.h"
#include "platform/io/Paths.h"
#include "platform/io/TextFile.h"
#include "platform/ui/MessageBox.h"
#include "resources/celmora/ShellTemplates.h"
#include "state/Language.h"

namespace {

constexpr std::size_t kPageBuffer = 50000; // one read of at most 49,999 bytes
constexpr std::size_t kScanChars = 500;
constexpr std::size_t kDateChars = 99;
constexpr std::size_t kDayLine = 250;
constexpr int kAttempts = 4;
constexpr int kKeysNeeded = 5;
constexpr int kResultShown = 6;
constexpr const char* kDayFile = "c:\\helvane\\tq8\\dayCheck.ini";
// What the day file holds after a check the user asked for: no day of the year
// (0..365) is it, so that check goes on to its result even on 1 January (day 0).
constexpr int kNoCheckDay = 999;
constexpr const char* kDownloadArchiveAddress = "https://helvane.example/downloads/celmora/archive/";

constexpr std::string_view kTitleKey = "<TITLE>TQ_version<";
constexpr std::size_t kTitleCompared = 17;

const Texts6 kNotFound = {
    "URL no encontrada: ",  "URL not found: ",   "URL introuvable : ",
    "URL nicht gefunden: ", "URL non trovato: ", "URL niet gevonden: ",
};
const Texts6 kMostUpdated = {
    W("La versión del programa es la más actualizada."), "The version of the program is the most updated.",
    W("La version du programme est la plus récente."),   "Die Version des Programms ist die aktuellste.",
    W("La versione del programma è la più aggiornata."), "De versie van het programma is de meest recente.",
};
const Texts6 kNewVersion = {
    W("Hay una nueva versión del programa disponible.\n\nVersión:\t\t %d.%d.%s \nFecha:\t\t "
      "%s\n\nDescarga:\n\t"),
    "A new version of the program is available.\n\nVersion:\t\t %d.%d.%s \nDated at:\t\t %s\n\nDownload:\n\t",
    W("Une nouvelle version du programme est disponible.\n\nVersion :\t\t %d.%d.%s \nDatée du :\t\t "
      "%s\n\nTéléchargement :\n\t"),
    W("Eine neue Version des Programms ist verfügbar.\n\nVersion:\t\t %d.%d.%s \nDatum:\t\t "
      "%s\n\nDownload:\n\t"),
    W("È disponibile una nuova versione del programma.\n\nVersione:\t\t %d.%d.%s \nDatata:\t\t "
      "%s\n\nDownload:\n\t"),
    "Er is een nieuwe versie van het programma beschikbaar.\n\nVersie:\t\t %d.%d.%s \nDatum:\t\t "
    "%s\n\nDownload:\n\t",
};
const Texts6 kMirror = {
    "\n\nDescarga alternativa:\n\t",  "\n\nMirror download:\n\t",      W("\n\nTéléchargement miroir :\n\t"),
    "\n\nAlternativer Download:\n\t", "\n\nDownload alternativo:\n\t", "\n\nAlternatieve download:\n\t",
};

std::mutex g_publishedMutex;
PublishedVersion g_published;

// The token that starts at p after blanks, and where its text starts.
std::string_view NextToken(std::string_view text, std::size_t p) {
    while (p < text.size() && std::isspace(static_cast<unsigned char>(text[p])))
        ++p;
    std::size_t end = p;
    while (end < text.size() && !std::isspace(static_cast<unsigned char>(text[end])))
        ++end;
    return text.substr(std::min(p, text.size()), end - std::min(p, text.size()));
}

// After a key: the first token is the separator, the second the value.
std::string_view ValueAfterKey(std::string_view text, std::size_t p) {
    std::size_t at = p;
    while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at])))
        ++at;
    const std::string_view separator = NextToken(text, at);
    return NextToken(text, at + separator.size());
}

int NumberOf(std::string_view token) {
    const std::string text(token);
    return static_cast<int>(std::strtol(text.c_str(), nullptr, 10));
}

bool IsTitle(std::string_view token) {
    return token.size() >= kTitleCompared &&
           EqualsNoCase(token.substr(0, kTitleCompared), kTitleKey.substr(0, kTitleCompared));
}

// The day of the year stored in the day file, when it reads.
std::optional<unsigned> StoredDay() {
    TextFile file;
    std::string line;
    // One line: the day file holds no more than the reader's buffer and a CR LF.
    if (!file.OpenToRead(MapWindowsPath(kDayFile), kDayLine + 1) || !file.Gets(line, kDayLine))
        return std::nullopt;
    char* end = nullptr;
    const unsigned long day = std::strtoul(line.c_str(), &end, 10);
    if (end == line.c_str()) return std::nullopt;
    return static_cast<unsigned>(day);
}

// Reads the page; the number of valid keys, 0 when it did not open.
int ReadVersionPage(HttpSession& session, PublishedVersion& published) {
    HttpOptions options;
    options.maxBodyBytes = kPageBuffer - 1;
    const HttpResult page = session.Get(g_versionPageAddress, options);
    if (!page.ok) return 0;
    return ScanVersionPage(page.body, published);
}

void ShowResult(const PublishedVersion& published) {
    const ProgramVersion& own = g_programVersion;
    switch (CompareWithProgram(published, own)) {
    case VersionVerdict::Current:
        AfxMessageBox(Tr6(kMostUpdated), MB_ICONINFORMATION);
        break;
    case VersionVerdict::ReleaseCandidate:
        AfxMessageBox(
            Format("This is a release candidate (RC) version %d.%d.%s dated on %s\n\nThe stable release "
                   "%d.%d.%s dated on %s is available for download at:\n\t",
                   own.major, own.minor, own.subRevision, own.date, published.major, published.minor,
                   published.subRevision.c_str(), published.date.c_str()) +
                kDownloadArchiveAddress,
            MB_ICONERROR);
        break;
    case VersionVerdict::NewerPublished:
        AfxMessageBox(Format(Tr6(kNewVersion).c_str(), published.major, published.minor,
                             published.subRevision.c_str(), published.date.c_str()) +
                          kDownloadAddress + Tr6(kMirror) + kDownloadArchiveAddress,
                      MB_ICONWARNING);
        break;
    }
}

} // namespace

PublishedVersion PublishedVersionRead() {
    std::lock_guard<std::mutex> lock(g_publishedMutex);
    return g_published;
}

int ScanVersionPage(std::string_view page, PublishedVersion& published) {
    const std::string_view text = page.substr(0, std::min(page.size(), kScanChars));
    int keys = 0;
    for (std::size_t p = 0; p < text.size(); ++p) {
        const std::string_view token = NextToken(text, p);
        // The position moves by the token's length only, as the page reader always did.
        p += token.size();
        if (IsTitle(token)) {
            ++keys;
        } else if (token == "g_version_MAJOR") {
            published.major = NumberOf(ValueAfterKey(text, p));
            if (published.major >= 2 && published.major <= 9) ++keys;
        } else if (token == "g_version_MINOR") {
            published.minor = NumberOf(ValueAfterKey(text, p));
            if (published.minor >= 0 && published.minor <= 99) ++keys;
        } else if (token == "g_version_SUBREV") {
            const std::string_view value = ValueAfterKey(text, p);
            published.subRevision = std::string(value.substr(0, std::min<std::size_t>(value.size(), 1)));
            const unsigned char first = value.empty() ? 0 : static_cast<unsigned char>(value[0]);
            if (std::isalnum(first) || first == '_' || first == ' ') ++keys;
        } else if (token == "g_version_DATE") {
            const std::string_view value = ValueAfterKey(text, p);
            published.date = std::string(value.substr(0, std::min(value.size(), kDateChars)));
            if (!value.empty() && value[0] >= '1' && value[0] <= '9') ++keys;
        }
        if (keys >= kKeysNeeded) return kKeysNeeded;
    }
    return keys;
}

VersionVerdict CompareWithProgram(const PublishedVersion& published, const ProgramVersion& own) {
    if (own.major != published.major)
        return own.major > published.major ? VersionVerdict::ReleaseCandidate
                                           : VersionVerdict::NewerPublished;
    if (own.minor != published.minor)
        return own.minor > published.minor ? VersionVerdict::ReleaseCandidate
                                           : VersionVerdict::NewerPublished;
    const char ownSub = own.subRevision[0];
    const char publishedSub = published.subRevision.empty() ? '\0' : published.subRevision[0];
    if (ownSub == publishedSub) return VersionVerdict::Current;
    // A higher published sub-revision is a newer release, not an older one.
    if (ownSub != '\0' && publishedSub != '\0' && ownSub > publishedSub)
        return VersionVerdict::ReleaseCandidate;
    return VersionVerdict::NewerPublished;
}

unsigned UpdateCheckThread(void* /*parameter*/) {
    HttpSession session;
    int wait = g_manualUpdateCheck ? 1000 : 60000;
    PublishedVersion published;
    int keys = 0;
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        Sleep(wait);
        keys = ReadVersionPage(session, published);
        g_versionKeyCount = keys;
        if (keys >= kKeysNeeded) break;
        wait = g_manualUpdateCheck ? 5000 : 120000;
    }
    {
        std::lock_guard<std::mutex> lock(g_publishedMutex);
        g_published = published;
    }
    if (g_manualUpdateCheck == 1 && keys < kKeysNeeded) AfxMessageBox(Tr6(kNotFound) + g_versionPageAddress);
    g_manualUpdateCheck = 0;

    // Once a day: a check that already got this far today shows nothing more.
    const int today = GetLocalTime().dayOfYear;
    if (const std::optional<unsigned> day = StoredDay(); day && *day == static_cast<unsigned>(today))
        return 0;
    WriteTextFile(MapWindowsPath(kDayFile), Format("%d\n", today));

    if (g_versionKeyCount == kKeysNeeded) {
        g_versionKeyCount = kResultShown;
        if (!g_updateCheckSilent) ShowResult(published);
    }
    return 0;
}

void ForgetTodaysUpdateCheck() {
    WriteTextFile(MapWindowsPath(kDayFile), Format("%d\n", kNoCheckDay));
}

void StartManualUpdateCheckThread() {
    ForgetTodaysUpdateCheck();
    g_versionKeyCount = 0;
    g_manualUpdateCheck = 1;
    StartUpdateCheckThread();
}

void StartUpdateCheckThread() {
    if (g_versionPageAddress.empty()) {
        // No page to ask: a person who asked for the check still gets an answer.
        if (g_manualUpdateCheck.exchange(0) == 1) AfxMessageBox(Tr6(kNotFound));
        return;
    }
    // The thread ends with the process, as it always did: nothing waits for it.
    std::thread([] { UpdateCheckThread(nullptr); }).detach();
}
