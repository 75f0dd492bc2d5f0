/*
 * Exercises text file reading and writing at the byte level, mostly by planting raw bytes, calling
 * the code, and comparing raw bytes again, so a mistake in the reader cannot hide one in the
 * writer. Most tests share a fixture that gives each test its own temporary folder and one path
 * inside it. Some tests change state belonging to the whole process, such as the umask, a resource
 * limit, a signal handler or the locale; they put it back before later tests run. The last group
 * checks the conversions between cp1252 and UTF-8, including input that cannot be converted.
 */
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "platform/io/Encoding.h"
#include "platform/io/LogFile.h"
#include "platform/io/Process.h"
#include "platform/io/TextFile.h"
#include "platform/io/TextFileHolds.h"

#include <sys/resource.h>
#include <sys/stat.h>

#include <algorithm>
#include <csignal>
#include <clocale>
#include <filesystem>
#include <string>
#include <vector>

namespace {

class TextFiles : public ::testing::Test {
protected:
    // Plants the bytes as given, reopens the file and calls Gets until it returns false. The cap
    // of 100 lines turns a reader that never reports the end into a failed comparison instead of a
    // hang.
    std::vector<std::string> LinesOf(const std::string& bytes, std::size_t maxChars) {
        PutFileBytes(path, bytes);
        TextFile file(path, TextMode::Read);
        EXPECT_TRUE(file.IsOpen()) << file.LastError();
        std::vector<std::string> lines;
        for (std::string line; lines.size() < 100 && file.Gets(line, maxChars);)
            lines.push_back(line);
        return lines;
    }

    TempFolder folder;
    std::string path = folder / "LOGIC.INI";
};

TEST_F(TextFiles, WriterProducesWindowsTextModeBytes) {
    TextFile file(path, TextMode::Write);
    ASSERT_TRUE(file.IsOpen()) << file.LastError();
    EXPECT_TRUE(file.Puts("[LOGIC]\n"));
    // The "\n" inside a Printf format goes through the same conversion as one given to Puts, which
    // is why this line ends in CR LF below.
    EXPECT_TRUE(file.Printf("%d;%s;%.2f\n", 3, "AI-01", 21.5));
    // Text mode adds a CR before every LF, even one that already has a CR; a lone CR stays.
    EXPECT_TRUE(file.Puts("pre\r\nlone\rend"));
    ASSERT_TRUE(file.Close());
    // In "pre\r\n" the CR is written as it stands and the LF becomes CR LF, giving "pre\r\r\n".
    EXPECT_EQ(FileBytes(path), "[LOGIC]\r\n3;AI-01;21.50\r\npre\r\r\nlone\rend");

    std::string back;
    // Reading drops just one CR before each LF: "pre\r\r\n" comes back as "pre\r\n", the string
    // first passed to Puts.
    ASSERT_TRUE(ReadTextFile(path, back));
    EXPECT_EQ(back, "[LOGIC]\n3;AI-01;21.50\npre\r\nlone\rend") << "what was written reads back unchanged";
}

TEST_F(TextFiles, CrLfAndLfFilesReadAlike) {
    const std::vector<std::string> expected = {"first\n", "\n", "third\n", "last"};
    EXPECT_EQ(LinesOf("first\r\n\r\nthird\r\nlast", 256), expected);
    EXPECT_EQ(LinesOf("first\n\nthird\nlast", 256), expected);
    // Line ends may be mixed within one file, since each LF is judged by the character right
    // before it.
    EXPECT_EQ(LinesOf("first\r\n\nthird\nlast", 256), expected);
    EXPECT_TRUE(LinesOf("", 256).empty());
}

// As with fgets, maxChars counts a terminator: 4 leaves room for three characters. "abcdef\r\n" is
// therefore read as "abc", "def" and then a lone "\n" from the CR LF that is left. A CR without an
// LF after it is ordinary text, even as the last byte of the file.
TEST_F(TextFiles, GetsCutsLinesLikeFgets) {
    struct Case {
        const char* bytes;
        std::size_t maxChars;
        std::vector<std::string> lines;
    } const cases[] = {
        {"abcdef\r\nxy\r\n", 4, {"abc", "def", "\n", "xy\n"}},
        // The room ends on the CR: the CR LF pair still reads as one "\n".
        {"abc\r\nxy", 5, {"abc\n", "xy"}},
        {"abc\r\nxy", 4, {"abc", "\n", "xy"}},
        {"ab\rc\r\n", 256, {"ab\rc\n"}},
        {"abc", 2, {"a", "b", "c"}},
        {"abc\r", 256, {"abc\r"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LinesOf(c.bytes, c.maxChars), c.lines) << c.bytes << " / " << c.maxChars;

    PutFileBytes(path, "x\n");
    TextFile file(path, TextMode::Read);
    std::string line = "stale";
    // A size of 0 leaves room for nothing, so Gets fails although the file has a line to give, and
    // it clears the caller's old text.
    EXPECT_FALSE(file.Gets(line, 0));
    EXPECT_TRUE(line.empty());
}

TEST_F(TextFiles, AppendAddsToTheEnd) {
    ASSERT_TRUE(AppendTextFile(path, "one\n"));
    ASSERT_TRUE(AppendTextFile(path, "two\n"));
    EXPECT_EQ(FileBytes(path), "one\r\ntwo\r\n");
    ASSERT_TRUE(WriteTextFile(path, "three\n"));
    EXPECT_EQ(FileBytes(path), "three\r\n") << "write starts the file afresh";
}

// The file names of the folder, sorted.
std::vector<std::string> Names(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Writes replace the file whole: never through a link planted in its place or at
// a temporary's name, and a write that fails (or is abandoned) leaves the file
// that was there, without a temporary beside it.
TEST_F(TextFiles, WriteReplacesTheFileWholeAndNeverThroughALink) {
    // The link target lives in a second folder, which keeps the listing of the first folder at the
    // end limited to what the writes left there.
    TempFolder elsewhere;
    PutFileBytes(elsewhere / "victim", "precious");
    std::filesystem::create_symlink(elsewhere / "victim", folder / "status.txt");
    std::filesystem::create_symlink(elsewhere / "victim", folder / "LOGIC.INI.tmp");
    ASSERT_TRUE(WriteTextFile(folder / "status.txt", "=>new\n"));
    ASSERT_TRUE(WriteTextFile(path, "[LOGIC]\n"));
    EXPECT_EQ(FileBytes(elsewhere / "victim"), "precious");
    EXPECT_FALSE(std::filesystem::is_symlink(folder / "status.txt"));
    EXPECT_EQ(FileBytes(folder / "status.txt"), "=>new\r\n");
    EXPECT_EQ(FileBytes(path), "[LOGIC]\r\n");

    {
        TextFile file(path, TextMode::Write);
        ASSERT_TRUE(file.Puts("half"));
        // After Abandon, Close must report failure, because the text put so far never became the
        // file. The bytes checked below are still those of the earlier write.
        file.Abandon();
        EXPECT_FALSE(file.Close());
    }
    EXPECT_EQ(FileBytes(path), "[LOGIC]\r\n");

    // A full disk: the process may write no byte into a file.
    rlimit previous{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &previous), 0);
    // Going over the size limit raises SIGXFSZ, which ends the process by default. While it is
    // ignored, the write call returns an error that the code under test can report.
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    // Only the soft limit is lowered. The hard limit stays as it was, so the process may raise the
    // soft one again afterwards.
    rlimit full = previous;
    full.rlim_cur = 0;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &full), 0);
    // Results are kept in variables and checked once the limit is lifted, because the limit covers
    // the whole process and would also stop test output that goes to a file.
    const bool written = WriteTextFile(path, std::string(100000, 'x'));
    TextFile file(path, TextMode::Write);
    const bool put = file.Puts("y\n");
    const bool closed = file.Close();
    ::setrlimit(RLIMIT_FSIZE, &previous);
    std::signal(SIGXFSZ, previousHandler);
    EXPECT_FALSE(written);
    // A short text may sit in a buffer, so Puts can succeed and the error appear only in Close.
    // Just one of the two has to fail.
    EXPECT_FALSE(put && closed);
    EXPECT_EQ(FileBytes(path), "[LOGIC]\r\n");
    // The one ".tmp" name allowed is the link planted above; any further name would be a temporary
    // left behind by a failed write.
    EXPECT_EQ(Names(folder.Path()), (std::vector<std::string>{"LOGIC.INI", "LOGIC.INI.tmp", "status.txt"}));
}

TEST_F(TextFiles, WriteCreatesTheFileWithThePermissionsAsked) {
    // The expected modes depend on the umask, so it is fixed for the test. 022 takes nothing from
    // 0600, and turns the usual 0666 into 0644.
    const mode_t mask = ::umask(022);
    ASSERT_TRUE(WriteTextFile(path, "secret\n", 0600));
    struct stat info {};
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    ASSERT_TRUE(WriteTextFile(folder / "open.txt", "x\n"));
    ASSERT_EQ(::stat((folder / "open.txt").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0644u);
    ::umask(mask);
}

TEST_F(TextFiles, AppendNeverFollowsALinkInTheFilesPlace) {
    TempFolder elsewhere;
    PutFileBytes(elsewhere / "victim", "precious");
    std::filesystem::create_symlink(elsewhere / "victim", folder / "status_log.txt");
    // Where a write replaces a link with a new file, an append fails outright, and the link's
    // target keeps its bytes.
    EXPECT_FALSE(AppendTextFile(folder / "status_log.txt", "line\n"));
    EXPECT_EQ(FileBytes(elsewhere / "victim"), "precious");
}

// A log kept open tells when its name no longer leads to it, whatever happened
// to the name; what others do beside it is no reason.
TEST(LogFiles, AKeptLogTellsWhenItsNameNoLongerLeadsToIt) {
    // Each act gets the root folder and changes the tree while the log is open. The lambdas
    // capture nothing, which is what lets them convert to plain function pointers.
    struct Case {
        const char* name;
        void (*act)(const std::filesystem::path& folder);
        bool moved;
    };
    const Case cases[] = {
        {"nothing", [](const std::filesystem::path&) {}, false},
        {"appended by another", [](const std::filesystem::path& f) { AppendTextFile(f / "sub/CommOK.LOG", "x\n"); }, false},
        {"a file beside it removed", [](const std::filesystem::path& f) { std::filesystem::remove(f / "sub/other"); },
         false},
        {"renamed", [](const std::filesystem::path& f) { std::filesystem::rename(f / "sub/CommOK.LOG", f / "sub/old"); },
         true},
        {"removed", [](const std::filesystem::path& f) { std::filesystem::remove(f / "sub/CommOK.LOG"); }, true},
        {"replaced", [](const std::filesystem::path& f) { std::filesystem::rename(f / "sub/other", f / "sub/CommOK.LOG"); },
         true},
        {"its folder moved away", [](const std::filesystem::path& f) {
             std::filesystem::rename(f / "sub", f / "away");
             std::filesystem::create_directory(f / "sub");
         }, true},
    };
    for (const Case& c : cases) {
        // A new folder for each case, because the acts rename and remove the very files the next
        // case needs.
        TempFolder folder;
        const std::filesystem::path root(folder.Path());
        std::filesystem::create_directory(root / "sub");
        PutFileBytes((root / "sub/other").string(), "o");
        const std::string path = (root / "sub/CommOK.LOG").string();
        LogFile log;
        ASSERT_TRUE(log.Open(path)) << c.name;
        // Checked before the act as well, so that a Moved that returns true from the start cannot
        // pass the later cases.
        EXPECT_FALSE(log.Moved()) << c.name;
        c.act(root);
        EXPECT_EQ(log.Moved(), c.moved) << c.name;
        EXPECT_TRUE(log.Append("entry\n")) << c.name; // the open file still takes entries
    }
}

TEST_F(TextFiles, ReadingFallsBackToAnotherCaseOfTheName) {
    PutFileBytes(folder / "Adb.Ini", "1\r\n");
    std::string text;
    ASSERT_TRUE(ReadTextFile(folder / "ADB.INI", text));
    EXPECT_EQ(text, "1\n");
    TextFile file(folder / "adb.ini", TextMode::Read);
    // Path gives the name found on disk, not the one asked for.
    EXPECT_EQ(file.Path(), folder / "Adb.Ini");
}

// The bytes must match in full: the "longer" case starts with exactly the right bytes and still
// fails. Unlike reading, this check does not fall back to another case of the name.
TEST_F(TextFiles, HoldsOnlyWhatTheWriterWouldWriteUnderThatVeryName) {
    const std::string text = "[NAMES]\nfirst\n[FIN]\n";
    const struct {
        const char* name;
        std::string bytes;
        bool holds;
    } cases[] = {
        {"NAMES.INI", "[NAMES]\r\nfirst\r\n[FIN]\r\n", true},
        {"NAMES.INI", "[NAMES]\nfirst\n[FIN]\n", false},             // line ends of another system
        {"NAMES.INI", "[NAMES]\r\nfirst\r\n[FIN]\r\nmore\r\n", false}, // longer
        {"NAMES.INI", "[NAMES]\r\nfirst\r\n", false},                // shorter
        {"names.ini", "[NAMES]\r\nfirst\r\n[FIN]\r\n", false},     // another case of the name
    };
    for (const auto& c : cases) {
        TempFolder here;
        PutFileBytes(here / c.name, c.bytes);
        EXPECT_EQ(TextFileHolds(here / "NAMES.INI", text), c.holds) << c.name << ": " << c.bytes;
    }
    TempFolder empty;
    EXPECT_FALSE(TextFileHolds(empty / "NAMES.INI", text));
}

TEST_F(TextFiles, UnopenableFilesFailWithReason) {
    std::string text = "stale";
    EXPECT_FALSE(ReadTextFile(folder / "missing.ini", text));
    // A failed read empties the caller's string, so old text cannot be taken for the file's
    // content.
    EXPECT_TRUE(text.empty());
    EXPECT_FALSE(WriteTextFile(folder / "no-folder/x.ini", "x\n"));
    EXPECT_FALSE(AppendTextFile(folder / "no-folder/x.ini", "x\n"));
    EXPECT_FALSE(ReadTextFile(folder.Path(), text)) << "a folder is no text file";
    TextFile opened(folder.Path(), TextMode::Read);
    EXPECT_FALSE(opened.IsOpen()) << "a folder is no text file";

    TextFile file(folder / "missing.ini", TextMode::Read);
    EXPECT_FALSE(file.IsOpen());
    EXPECT_EQ(file.LastError(), "cannot open " + (folder / "missing.ini") + ": No such file or directory");
    std::string line;
    // On a file that did not open, each operation returns false, Close included, so a caller may
    // check once at the end.
    EXPECT_FALSE(file.Gets(line, 80));
    EXPECT_FALSE(file.Puts("x"));
    EXPECT_FALSE(file.Printf("%d", 1));
    EXPECT_FALSE(file.Close());
}

// What is no regular file, or is larger than its kind allows, is refused unread and
// at once: a FIFO with no writer, a device that never ends, links to them.
TEST_F(TextFiles, ReadingRefusesWhatIsNoRegularFileOrTooLarge) {
    const std::string fifo = folder / "ADB.INI";
    // Opening a FIFO for reading normally blocks until a writer comes. A reader that opened it
    // that way would hang here rather than fail.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    std::filesystem::create_symlink("/dev/zero", folder / "LOGIC.INI");
    std::filesystem::create_symlink(fifo, folder / "script_1.txt");
    for (const std::string name : {"ADB.INI", "LOGIC.INI", "script_1.txt"}) {
        SCOPED_TRACE(name);
        std::string text = "stale";
        EXPECT_FALSE(ReadTextFile(folder / name, text));
        EXPECT_TRUE(text.empty());
        TextFile file(folder / name, TextMode::Read);
        EXPECT_FALSE(file.IsOpen());
        EXPECT_EQ(file.LastError(), "cannot open " + (folder / name) + ": not a regular file");
    }

    PutFileBytes(folder / "small.ini", "12345\r\n");
    TextFile file;
    // The bound counts bytes on disk, CR included: "12345\r\n" is 7 bytes, though it reads as 6
    // characters. A bound of 7 admits it and 6 does not.
    EXPECT_TRUE(file.OpenToRead(folder / "small.ini", 7));
    EXPECT_FALSE(file.OpenToRead(folder / "small.ini", 6));
    EXPECT_EQ(file.LastError(), "cannot open " + (folder / "small.ini") +
                                    ": 7 bytes, more than the 6 bytes a file of its kind can hold");
    std::string text;
    EXPECT_FALSE(ReadTextFile(folder / "small.ini", text, 6));
    EXPECT_TRUE(ReadTextFile(folder / "SMALL.INI", text, 7)) << "the other case of the name, with its bound";
}

TEST(Format, PrintfFormatting) {
    EXPECT_EQ(Format("%05.1f|%-4d|%03u|%s|%c|%X", 3.14159, 7, 5u, "ok", 'Z', 0xAB), "003.1|7   |005|ok|Z|AB");
    const std::string longText(1000, 'x');
    // The result is 1002 characters long, which shows that long output is not cut to a small fixed
    // buffer.
    EXPECT_EQ(Format("[%s]", longText.c_str()), "[" + longText + "]");
}

// Builds a locale whose decimal point is a comma (as a front end's locale may be)
// and checks that numbers are still written with a point.
TEST_F(TextFiles, NumbersIgnoreTheProcessLocale) {
    PutFileBytes(folder / "comma.src",
                 "LC_NUMERIC\ndecimal_point \",\"\nthousands_sep \".\"\ngrouping 3;3\nEND LC_NUMERIC\n");
    // localedef warns about the categories left out; only LC_NUMERIC is wanted.
    StartProcess({"sh", "-c", "localedef -c -i \"$1\" -f UTF-8 \"$2\" 2>/dev/null", "sh",
                  folder / "comma.src", folder / "comma.UTF-8"},
                 {.wait = true});
    ::setenv("LOCPATH", folder.Path().c_str(), 1);
    // Copied into a string because a later setlocale call may overwrite the text its returned
    // pointer leads to.
    const std::string previous = std::setlocale(LC_NUMERIC, nullptr);
    const bool switched = std::setlocale(LC_NUMERIC, "comma.UTF-8") != nullptr;
    ::unsetenv("LOCPATH");
    if (!switched) GTEST_SKIP() << "localedef could not build a test locale";

    char native[16];
    // Plain snprintf acts as the control: if it did not print a comma, the checks on Format would
    // pass without proving anything.
    std::snprintf(native, sizeof native, "%.2f", 21.5);
    const std::string formatted = Format("%.2f", 21.5);
    // The empty write creates the file. The unnamed TextFile is destroyed at the end of this
    // statement, so its text must have reached the disk before the bytes are read.
    const bool written = WriteTextFile(path, "") && TextFile(path, TextMode::Append).Printf("%.1f\n", 0.5);
    std::setlocale(LC_NUMERIC, previous.c_str());

    ASSERT_STREQ(native, "21,50") << "the test locale is in force";
    EXPECT_EQ(formatted, "21.50");
    EXPECT_TRUE(written);
    EXPECT_EQ(FileBytes(path), "0.5\r\n");
}

// Each pair is converted both ways. The entry with a zero byte gives its length of 3, since a
// plain literal would end at the zero.
TEST(Encoding, Cp1252ThroughUtf8) {
    struct Case {
        std::string cp1252;
        std::string utf8;
    } const cases[] = {
        {"caf\xE9", "caf\xC3\xA9"},         // é
        {"\x80 5", "\xE2\x82\xAC 5"},       // €
        {"Revisi\xF3n", "Revisi\xC3\xB3n"}, // ó
        {"\x93x\x94", "\xE2\x80\x9Cx\xE2\x80\x9D"},
        {"\x9F\xFF", "\xC5\xB8\xC3\xBF"}, // Ÿ ÿ
        {"\x81", "\xC2\x81"},             // undefined in cp1252: kept as the C1 control
        {std::string("a\0b", 3), std::string("a\0b", 3)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Cp1252ToUtf8(c.cp1252), c.utf8);
        EXPECT_EQ(Utf8ToCp1252(c.utf8), c.cp1252);
    }

    // All 256 byte values must survive the round trip, so no two of them may share a character.
    std::string every;
    for (int b = 0; b < 256; ++b)
        every += static_cast<char>(b);
    EXPECT_EQ(Utf8ToCp1252(Cp1252ToUtf8(every)), every);
}

TEST(Encoding, UnmappableAndMalformedBecomeQuestionMarks) {
    EXPECT_EQ(Utf8ToCp1252("\xE4\xB8\xAD|\xF0\x9F\x98\x80|\xC4\x80"), "?|?|?"); // 中, emoji, Ā
    EXPECT_EQ(Utf8ToCp1252("\xC3"), "?");                                       // cut short
    EXPECT_EQ(Utf8ToCp1252("\xC0\xAF"), "??");                                  // overlong "/"
    EXPECT_EQ(Utf8ToCp1252("\xED\xA0\x80"), "???");                             // surrogate
    EXPECT_EQ(Utf8ToCp1252("\xE9t\xE9"), "?t?");                                // cp1252 bytes are not UTF-8
}

TEST(Encoding, WTurnsSourceLiteralsIntoCp1252) {
    EXPECT_EQ(W("Revisión"), "Revisi\xF3n");
    // The expected literal is split after \xDF because a hex escape takes in every hex digit that
    // follows, and the "e" would be one.
    EXPECT_EQ(W("Größe: 5 €"), "Gr\xF6\xDF"
                               "e: 5 \x80");
    // The "é" takes two bytes in UTF-8, so the literal is 32 bytes long before conversion and 31
    // after it.
    EXPECT_EQ(W("Erreur d'écriture sur le disque").size(), 31u) << "one byte per character";
}

} // namespace
