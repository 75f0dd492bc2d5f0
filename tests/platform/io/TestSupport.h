#pragma once
// Helpers shared by the tests: a scratch folder, a bounded wait, file bytes and
// counting what a log or report holds.

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>

// A fresh folder under the temporary directory, removed with everything in it.
class TempFolder {
public:
    TempFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "celmora-io-XXXXXX").string();
        if (::mkdtemp(pattern.data())) path_ = pattern;
    }
    ~TempFolder() {
        std::error_code ignored;
        if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::string& Path() const { return path_; }
    std::string operator/(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

// The tests' own limits on a wait hold on a quiet machine; a busy or slower one
// stretches them all by one whole factor, CELMORA_TEST_TIME_SCALE (1 unless set),
// which CTest's bound around each test was configured with too (tests/CMakeLists.txt).
// A wait that ends as soon as its condition holds costs no more for it.
inline int TestTimeScale() {
    static const int scale = [] {
        const char* set = std::getenv("CELMORA_TEST_TIME_SCALE");
        const int value = set ? std::atoi(set) : 1;
        return value >= 1 ? value : 1;
    }();
    return scale;
}

inline int ScaledMs(int ms) {
    return ms * TestTimeScale();
}

// Polls `done` every few milliseconds until it holds or timeoutMs (scaled) passed.
inline bool WaitUntil(const std::function<bool()>& done, int timeoutMs = 2000) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ScaledMs(timeoutMs));
    while (!done()) {
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

// Read in one piece: the tests are built unoptimised, where a byte-by-byte
// read of a large report costs seconds.
inline std::string FileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    if (in) bytes << in.rdbuf();
    return std::move(bytes).str();
}

// A text file as the program reads it: CR LF line ends as "\n".
inline std::string FileText(const std::string& path) {
    const std::string text = FileBytes(path);
    std::string out;
    out.reserve(text.size());
    std::size_t from = 0;
    for (std::size_t at; (at = text.find("\r\n", from)) != std::string::npos; from = at + 1)
        out.append(text, from, at - from);
    out.append(text, from, std::string::npos);
    return out;
}

inline void PutFileBytes(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// How many times `what` occurs in `text`, overlapping ones included.
inline int Occurrences(const std::string& text, const std::string& what) {
    int n = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}
