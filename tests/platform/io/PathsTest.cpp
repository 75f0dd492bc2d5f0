/*
 * Checks how Windows-style paths are mapped onto local ones, how folder and name are joined, and
 * how files are looked up, created, renamed and removed. The mapping and joining checks are tables
 * of input and expected text, with environment variables set for the length of a scope. The file
 * checks work in a scratch folder that each test gets anew, and their steps build on one another,
 * so their order matters.
 */
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "platform/io/Paths.h"

#include <cerrno>
#include <cstdlib>
#include <string>

namespace {

// Sets or clears an environment variable for one test and puts it back after.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        // The old value is copied before setenv runs, because the pointer from getenv may not
        // survive a change to that variable. An empty old_ means the variable was unset, which
        // differs from set to empty text.
        if (const char* old = std::getenv(name)) old_ = old;
        if (value)
            ::setenv(name, value, 1);
        else
            ::unsetenv(name);
    }
    ~ScopedEnv() {
        if (old_)
            ::setenv(name_, old_->c_str(), 1);
        else
            ::unsetenv(name_);
    }

private:
    // Only the pointer is kept and the destructor uses it again, so the name must outlive the
    // object; string literals do.
    const char* name_;
    std::optional<std::string> old_;
};

TEST(HelvaneHome, FromEnvironmentOrHome) {
    ScopedEnv home("HOME", "/home/ana");
    {
        ScopedEnv helvane("HELVANE_HOME", nullptr);
        EXPECT_EQ(HelvaneHome(), "/home/ana/helvane");
    }
    {
        ScopedEnv helvane("HELVANE_HOME", "/srv/hv/");
        EXPECT_EQ(HelvaneHome(), "/srv/hv");
    }
}

TEST(MapWindowsPath, FixedFoldersMapOntoTheHome) {
    ScopedEnv helvane("HELVANE_HOME", "/hv");
    struct Case {
        const char* windows;
        // The home prefix matches in either case and with either slash, but as a whole folder
        // name, so helvaneX stays outside. Directly below the home, tq8 becomes TQ8, while tq80
        // and a deeper tq8 keep their spelling. Paths outside the home just get their backslashes
        // turned.
        const char* local;
    } const cases[] = {
        {"c:\\helvane", "/hv"},
        {"C:\\Helvane\\", "/hv/"},
        {"c:/HELVANE/x.ini", "/hv/x.ini"},
        {"c:\\helvane\\tq8\\CommOK.LOG", "/hv/TQ8/CommOK.LOG"},
        {"c:\\helvane\\TQ8\\IP-DBG.LOG", "/hv/TQ8/IP-DBG.LOG"},
        {"C:\\Helvane\\Tq8\\", "/hv/TQ8/"},
        {"c:\\helvane\\tq8", "/hv/TQ8"},
        {"c:\\helvane\\tq8\\sub\\tq8\\a.txt", "/hv/TQ8/sub/tq8/a.txt"},
        {"c:\\helvane\\tq80\\a.txt", "/hv/tq80/a.txt"},
        {"C:\\Helvane\\Emulator\\tq-emu.exe", "/hv/Emulator/tq-emu"},
        {"c:/helvane/emulator/TQ-EMU.EXE", "/hv/Emulator/tq-emu"},
        {"c:\\helvane\\emulator\\tq-emu.exe.bak", "/hv/Emulator/tq-emu.exe.bak"},
        {"c:\\helvaneX\\a.txt", "c:/helvaneX/a.txt"},
        {"d:\\helvane\\a.txt", "d:/helvane/a.txt"},
        {"projects\\plant 1\\ADB.INI", "projects/plant 1/ADB.INI"},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MapWindowsPath(c.windows), c.local) << c.windows;
}

TEST(JoinPath, OneSeparatorBetweenFolderAndName) {
    struct Case {
        const char* folder;
        const char* name;
        // An empty folder adds no separator, which would make the name absolute; an empty name
        // still gets one, so "dir" gives "dir/".
        const char* joined;
    } const cases[] = {
        {"dir/", "ADB.INI", "dir/ADB.INI"},
        {"dir", "ADB.INI", "dir/ADB.INI"},
        {"dir/", "/ADB.INI", "dir/ADB.INI"},
        {"dir\\", "ADB.INI", "dir/ADB.INI"},
        {"dir", "sub\\LOGIC.INI", "dir/sub/LOGIC.INI"},
        {"/", "x", "/x"},
        {"", "ADB.INI", "ADB.INI"},
        {"dir/", "", "dir/"},
        {"dir", "", "dir/"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(JoinPath(c.folder, c.name), c.joined) << c.folder << " + " << c.name;
}

class FilesInFolder : public ::testing::Test {
protected:
    TempFolder folder;
};

TEST_F(FilesInFolder, CaseInsensitiveLookupPrefersExactName) {
    PutFileBytes(folder / "adb.ini", "lower");
    PutFileBytes(folder / "Adb.Ini", "mixed");
    PutFileBytes(folder / "LOGIC.INI", "logic");
    // A folder whose name matches must not be returned as a file.
    ASSERT_TRUE(CreateFolder(folder / "labels.ini"));
    struct Case {
        const char* name;
        // ADB.INI has no exact match but two loose ones; Adb.Ini is expected, which comes first in
        // byte order.
        const char* found; // nullptr: none
    } const cases[] = {
        {"adb.ini", "adb.ini"},  {"Adb.Ini", "Adb.Ini"}, {"ADB.INI", "Adb.Ini"}, {"logic.ini", "LOGIC.INI"},
        {"LABELS.INI", nullptr}, {"ADB.IN", nullptr},    {"", nullptr},
    };
    for (const Case& c : cases) {
        const auto found = FindFileCaseInsensitive(folder.Path(), c.name);
        if (c.found)
            EXPECT_EQ(found.value_or("none"), folder / c.found) << c.name;
        else
            EXPECT_FALSE(found.has_value()) << c.name << " -> " << *found;
    }
    EXPECT_FALSE(FindFileCaseInsensitive(folder / "missing", "x").has_value());
    EXPECT_EQ(FindFileCaseInsensitive(folder.Path() + "/", "Logic.ini").value_or(""), folder / "LOGIC.INI");
}

TEST_F(FilesInFolder, CreateRenameRemove) {
    const std::string sub = folder / "TQ8";
    EXPECT_FALSE(FolderExists(sub));
    ASSERT_TRUE(CreateFolder(sub));
    EXPECT_TRUE(CreateFolder(sub)) << "an existing folder is no error";
    EXPECT_TRUE(FolderExists(sub));
    EXPECT_FALSE(FileExists(sub));
    // Missing parents are not created along the way.
    EXPECT_FALSE(CreateFolder(folder / "no/such/parent"));

    const std::string a = JoinPath(sub, "cleanFile.TXT");
    const std::string b = JoinPath(sub, "BACNET_DISC.TXT");
    PutFileBytes(a, "new");
    PutFileBytes(b, "old");
    EXPECT_TRUE(FileExists(a));
    EXPECT_FALSE(FolderExists(a));

    EXPECT_FALSE(RenameFile(a, b)) << "the target exists";
    // errno is checked before any other file call can overwrite it.
    EXPECT_EQ(errno, EEXIST);
    EXPECT_EQ(FileBytes(b), "old");
    ASSERT_TRUE(RemoveFile(b));
    EXPECT_FALSE(FileExists(b));
    EXPECT_FALSE(RemoveFile(b));
    ASSERT_TRUE(RenameFile(a, b));
    EXPECT_EQ(FileBytes(b), "new");
    EXPECT_FALSE(FileExists(a));
    EXPECT_FALSE(RenameFile(a, b));
}

} // namespace
