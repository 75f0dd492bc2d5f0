// Files that are not the person's to change, shown through a copy of the run's own.

#include <gtest/gtest.h>

#include "device/ReadOnlyCopy.h"

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "state/RunMode.h"
#include "tests/platform/io/TestSupport.h"
#include "tests/support/ScriptedDesktop.h"
#include "tests/support/StateGroups.h"
#include "tests/support/TextViewerGuard.h"

namespace {

class ReadOnlyCopies : public DialogTest {
protected:
    ReadOnlyCopies() {
        ResetRunMode();
        // The run's own folder is made in the temporary folder: here, inside the test's.
        if (const char* previous = std::getenv("TMPDIR")) previousTemporary_ = previous;
        ::setenv("TMPDIR", folder.Path().c_str(), 1);
    }
    ~ReadOnlyCopies() override {
        if (previousTemporary_)
            ::setenv("TMPDIR", previousTemporary_->c_str(), 1);
        else
            ::unsetenv("TMPDIR");
    }

    KeptStateGroups kept{g_runMode};
    TempFolder folder;
    TextViewerGuard viewer{folder.Path()};

private:
    std::optional<std::string> previousTemporary_;
};

// The notes that come with the program reach the viewer as a read-only copy,
// never as the file itself: the viewer may be an editor, and its save changed
// the file that ships with the program.
TEST_F(ReadOnlyCopies, TheViewerGetsACopyWithTheFilesNameAndBytes) {
    namespace fs = std::filesystem;
    const std::string notes = folder / "Revisiones.TXT";
    PutFileBytes(notes, "Version 3.17.0\r\n");
    ShowCopyInTextViewer(notes);
    const std::string shown = viewer.Opened();
    EXPECT_NE(fs::weakly_canonical(shown), fs::weakly_canonical(notes));
    EXPECT_EQ(fs::path(shown).filename(), "Revisiones.TXT"); // what the viewer's title names
    EXPECT_EQ(FileBytes(shown), "Version 3.17.0\r\n");
    EXPECT_EQ(fs::status(shown).permissions() &
                  (fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write),
              fs::perms::none);

    // A later look shows the notes as they are then, through the same copy.
    PutFileBytes(notes, "Version 3.18.0\r\n");
    ShowCopyInTextViewer(notes);
    EXPECT_EQ(viewer.Opened(), shown);
    EXPECT_EQ(FileBytes(shown), "Version 3.18.0\r\n");
    EXPECT_TRUE(desktop.MessageBoxes().empty());
}

} // namespace
