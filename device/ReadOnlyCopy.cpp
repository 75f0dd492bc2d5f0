#include "device/ReadOnlyCopy.h"

#include <stdlib.h>

#include <filesystem>
#include <system_error>

#include "device/DeviceTexts.h"
#include "device/ReportWriter.h"
#include "platform/io/Paths.h"
#include "platform/io/Process.h"
#include "platform/ui/MessageBox.h"
#include "state/RunMode.h"

namespace {

namespace fs = std::filesystem;

// A folder of this run's own (a fresh name, for this user alone) in the
// temporary folder, made when first asked for and again when it went (the
// temporary folder's cleaning, during a long run); "" when none can be made.
const std::string& PrivateFolder() {
    static std::string folder;
    if (!folder.empty() && FolderExists(folder)) return folder;
    std::error_code error;
    const fs::path temporary = fs::temp_directory_path(error);
    folder = ((error ? fs::path("/tmp") : temporary) / "celmora-XXXXXX").string();
    if (!::mkdtemp(folder.data())) folder.clear();
    return folder;
}

// The copy's path ("" without a private folder). A file that cannot be read
// has no copy: the viewer says what it finds, as it would for the file.
std::string ReadOnlyCopy(const std::string& path) {
    if (PrivateFolder().empty()) return {};
    const std::string copy = JoinPath(PrivateFolder(), fs::path(path).filename().string());
    if (ShowingFile(copy)) return copy;
    std::error_code error;
    fs::remove(copy, error);
    if (fs::copy_file(path, copy, error))
        fs::permissions(copy, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read, error);
    return copy;
}

} // namespace

void ShowCopyInTextViewer(const std::string& path) {
    if (g_commandLineMode) return;
    const std::string copy = ReadOnlyCopy(path);
    if (!copy.empty())
        ShowInTextViewer(copy);
    else
        AfxMessageBox(std::string(kNotepadError) + "\n\n" + path); // never the file itself
}
