// Access levels and passwords: the hashing of the PC-side level passwords and
// their settings file, the PC-side login, the controller's access keys and its
// unlock dialog, against the simulated controller.

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "device/Passwords.h"
#include "platform/io/PasswordsHash.h"
#include "link/LinkState.h"
#include "link/SendAndWait.h"
#include "platform/io/TextFile.h"
#include "resources/celmora/LinkTemplates.h"
#include "tests/link/LinkTestSupport.h"
#include "tests/platform/io/TestSupport.h"
#include "tests/support/ScriptedDesktop.h"
#include "tests/support/SimLink.h"

namespace {

std::string Hex(const Sha256Digest& digest) {
    return BytesToHex(digest.data(), digest.size());
}

std::string Hex(const std::vector<std::uint8_t>& bytes) {
    return BytesToHex(bytes.data(), bytes.size());
}

// The digests are compared as lower-case hex. The empty and three-byte messages fit one 64-byte
// block. The third is 56 bytes long: with the padding byte and the 8-byte length it needs 65, so
// the padding spills into a second block, a case that the shorter messages don't reach.
TEST(PasswordHash, KnownVectors) {
    EXPECT_EQ(Hex(Sha256("")), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
    EXPECT_EQ(Hex(Sha256("abc")), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    EXPECT_EQ(Hex(Sha256("abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq")),
              "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1");
    // RFC 4231, cases 2 and 6 (a key longer than the block).
    EXPECT_EQ(Hex(HmacSha256("Jefe", "what do ya want for nothing?")),
              "5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843");
    // A key of 131 bytes exceeds the 64-byte block and has to be hashed down first; the short key
    // above is merely padded with zeros, so the two take different paths.
    EXPECT_EQ(
        Hex(HmacSha256(std::string(131, '\xaa'), "Test Using Larger Than Block-Size Key - Hash Key First")),
        "60e431591ee0b67f0d8a26aacbf5b77f8e0bc6213728c5140546040f0ee37f54");
    // One iteration checks the first HMAC and its block counter, two check that the rounds are
    // combined by XOR, and 4096 checks that nothing drifts over a long run.
    EXPECT_EQ(Hex(Pbkdf2Sha256("password", "salt", 1, 32)),
              "120fb6cffcf8b32c43e7225256c4f837a86548c92ccc35480805987cb70be17b");
    EXPECT_EQ(Hex(Pbkdf2Sha256("password", "salt", 2, 32)),
              "ae4d0c95af6b46d32d0adff928f06dd02a303f8ef3c251dfd6e2d85a95474c43");
    EXPECT_EQ(Hex(Pbkdf2Sha256("password", "salt", 4096, 32)),
              "c5e478d59288c841aa530db6845c4c8d962893a001ce4e11a4963873aa98134a");
    // RFC 7914: more than one block of output.
    EXPECT_EQ(Hex(Pbkdf2Sha256("passwd", "salt", 1, 64)),
              "55ac046e56e3089fec1691c22544b605f94185216dde0465e68b9d57c20dacbc"
              "49ca9cccf179b645991664b39d77ef317c71b845b1e30bd509112041d3a19783");
}

// --- the settings file ---

class LevelPasswordFile : public ::testing::Test {
protected:
    // Declared before the path because members are initialised in order and the path asks the link
    // for its folder. The save test asserts that DefaultPath leads to the same place, so the tests
    // don't touch a real settings file.
    SimLink link{{.logs = true}};
    std::string path = link.HelvaneFolder() + "/TQ8/tq8Levels.ini";
};

// Passwords go through Set, Save and Load, and the test looks both at the raw text and at what the
// loaded object grants. Set refuses an empty password and an unknown level name by returning
// false, without affecting the entries already made.
TEST_F(LevelPasswordFile, StoresSaltedHashesOnly) {
    LevelPasswords written;
    // The lowest iteration count that Load accepts, 1000 as the line below shows, keeps the
    // hashing quick. Each Set and each Matches has to run the full derivation.
    ASSERT_TRUE(written.Set("factory", "Factory-Secret-20ch", LevelPasswords::kFewestIterations));
    ASSERT_TRUE(written.Set("operator", "Op-1234", LevelPasswords::kFewestIterations));
    ASSERT_TRUE(written.Set("service", "Op-1234", LevelPasswords::kFewestIterations));
    EXPECT_FALSE(written.Set("guest", "", LevelPasswords::kFewestIterations)); // no empty password
    EXPECT_FALSE(written.Set("root", "x", LevelPasswords::kFewestIterations));
    ASSERT_EQ(path, LevelPasswords::DefaultPath());
    ASSERT_TRUE(written.Save(path));

    std::string text;
    ASSERT_TRUE(ReadTextFile(path, text));
    EXPECT_EQ(text.find("Secret"), std::string::npos);
    EXPECT_EQ(text.find("Op-1234"), std::string::npos);
    EXPECT_TRUE(text.starts_with("factory pbkdf2-sha256 1000 ")) << text;
    // The same password gets different salts, so its two lines differ.
    std::istringstream lines(text);
    // Save writes the levels in its own order, not in the order of the Set calls: operator was set
    // before service but comes out after it. Levels without a password get no line, so the three
    // reads below fit the three entries.
    std::string factory, service, op;
    std::getline(lines, factory);
    std::getline(lines, service);
    std::getline(lines, op);
    // The comparison starts at the first blank to leave out the level names, which differ anyway.
    // Scheme and iteration count are equal, so a difference has to come from the salt and the
    // hash.
    EXPECT_NE(service.substr(service.find(' ')), op.substr(op.find(' ')));

    LevelPasswords read;
    ASSERT_TRUE(read.Load(path));
    EXPECT_TRUE(read.Matches("factory", "Factory-Secret-20ch"));
    EXPECT_FALSE(read.Matches("factory", "factory-secret-20ch")); // case-sensitive
    // A level that was never set matches nothing, not even the empty text; otherwise an untouched
    // installation would grant it to a user who just presses OK.
    EXPECT_FALSE(read.Matches("guest", ""));
    // Two levels share this password and the first match decides, so the order of the checks is
    // part of the result. The last argument selects the Spanish set: factory is found with it as
    // well, while the other levels have entries of their own there. Level 1 is what remains when
    // nothing matches.
    EXPECT_EQ(PcLevelFor(read, "Op-1234", false), 5); // service comes before operator
    EXPECT_EQ(PcLevelFor(read, "Factory-Secret-20ch", true), 6);
    EXPECT_EQ(PcLevelFor(read, "Op-1234", true), 1); // the Spanish set has none
    EXPECT_EQ(PcLevelFor(read, "nothing", false), 1);
}

// Only a whole entry is taken: a shortened hash would let any password whose
// hash begins the same way in, so a line that is not exactly right grants nothing
// and is named.
TEST_F(LevelPasswordFile, TakesOnlyWholeEntriesAndNamesTheLinesItRefuses) {
    // A genuine entry is made first and taken apart, so that most refused lines below differ from
    // it in one field. Their refusal can then be put down to that field.
    LevelPasswords made;
    ASSERT_TRUE(made.Set("operator", "Op-1234", LevelPasswords::kFewestIterations));
    ASSERT_TRUE(made.Save(path));
    std::string valid;
    ASSERT_TRUE(ReadTextFile(path, valid));
    valid.pop_back(); // its line end
    std::istringstream fields(valid);
    std::string name, scheme, iterations, salt, hash;
    fields >> name >> scheme >> iterations >> salt >> hash;
    // Puts a line together from parts with the right scheme, leaving level, iterations, salt and
    // hash free to be spoiled one at a time.
    const auto line = [&](const std::string& level, const std::string& its, const std::string& s,
                          const std::string& h) { return level + " pbkdf2-sha256 " + its + " " + s + " " + h; };
    // Each reason is a fragment of the message expected for its line. In the first row the count,
    // the salt and the hash are all wrong and the count is named, so it is checked before the
    // other two. Counts must be plain digits within a lower and an upper bound: 1e3 and -1000 fail
    // like 999 and 99999999. Hex with a foreign character is reported like a wrong length.
    const struct {
        std::string text;
        std::string reason;
    } refused[] = {
        {"factory pbkdf2-sha256 1 00 ab", "iteration count"},
        {line("factory", "1000", salt, hash.substr(0, 2)), "hash not 32 bytes"},
        {line("factory", "1000", salt, hash + "00"), "hash not 32 bytes"},
        {line("factory", "1000", salt.substr(0, 2), hash), "salt not 16 bytes"},
        {line("factory", "1000", salt, "zz" + hash.substr(2)), "hash not 32 bytes"},
        {line("factory", "999", salt, hash), "iteration count"},
        {line("factory", "99999999", salt, hash), "iteration count"},
        {line("factory", "1e3", salt, hash), "iteration count"},
        {line("factory", "-1000", salt, hash), "iteration count"},
        {line("root", "1000", salt, hash), "no such name: root"},
        {"factory md5 1000 " + salt + " " + hash, "not pbkdf2-sha256"},
        {line("factory", "1000", salt, hash) + " extra", "not five fields"},
        {"guest", "not five fields"},
    };
    std::string text = valid + "\n\n";
    for (const auto& r : refused)
        text += r.text + "\n";
    WriteTextFile(path, text);
    LevelPasswords read;
    // Load succeeds although lines were refused: one bad line costs its own entry, not the whole
    // file. Callers learn about the refusals from Refused and not from the return value.
    ASSERT_TRUE(read.Load(path));
    EXPECT_TRUE(read.Matches("operator", "Op-1234")) << "the whole entry is taken";
    // Several refused factory lines carry the genuine salt and hash, so this also shows that
    // nothing of a refused line is kept.
    EXPECT_FALSE(read.IsSet("factory"));
    EXPECT_EQ(PcLevelFor(read, "anything", false), 1);
    ASSERT_EQ(read.Refused().size(), std::size(refused));
    for (std::size_t i = 0; i < std::size(refused); ++i) {
        EXPECT_EQ(read.Refused()[i].number, static_cast<int>(i) + 3) << refused[i].text;
        EXPECT_NE(read.Refused()[i].reason.find(refused[i].reason), std::string::npos)
            << refused[i].text << ": " << read.Refused()[i].reason;
    }

    // A file of absurd size is no level-password file: refused whole, unread.
    WriteTextFile(path, valid + "\n" + std::string(LevelPasswords::kLargestFile, '#'));
    // The object still held the operator entry from the load before. A failed Load has to clear
    // it, or passwords from an earlier file would stay in force while the caller is told that
    // loading failed.
    EXPECT_FALSE(read.Load(path));
    EXPECT_FALSE(read.IsSet("operator"));
    EXPECT_NE(read.LoadError().find("larger than"), std::string::npos);
}

// The file is rewritten whole through a temporary, readable by its owner only: a
// rewrite that fails leaves every entry as it was, and a link planted in its place
// is replaced, never written through.
TEST_F(LevelPasswordFile, IsRewrittenWholeAndForItsOwnerOnly) {
    LevelPasswords first;
    ASSERT_TRUE(first.Set("factory", "Factory-Secret-20ch", LevelPasswords::kFewestIterations));
    ASSERT_TRUE(first.Set("guest", "Guest", LevelPasswords::kFewestIterations));
    ASSERT_TRUE(first.Save(path));
    struct stat info {};
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    // The mode is compared exactly: read and write for the owner, and no bit for group or others.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    const std::string before = FileBytes(path);

    // The copy keeps both existing entries and adds a third, so a successful save would change the
    // file and a failed one can be told apart by its bytes.
    LevelPasswords second = first;
    ASSERT_TRUE(second.Set("service", "Service-PW", LevelPasswords::kFewestIterations));
    rlimit previous{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &previous), 0);
    // A write beyond the size limit raises SIGXFSZ, which ends the process by default. Ignoring
    // the signal first turns it into an ordinary write error that Save can report.
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit full = previous;
    // Just the soft limit drops to 0, so that the process may raise it again without privileges.
    // With it, a write of even one byte to a regular file fails, much like a full disk.
    full.rlim_cur = 0;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &full), 0);
    // The result is kept in a variable and checked after limit and handler are restored. A failed
    // check in between could leave the limit in force for the rest of the run, test reports
    // written to a file included.
    const bool saved = second.Save(path);
    ::setrlimit(RLIMIT_FSIZE, &previous);
    std::signal(SIGXFSZ, previousHandler);
    EXPECT_FALSE(saved);
    // Comparing bytes shows that the old file was neither truncated nor partly overwritten; the
    // load below then shows that its entries still work.
    EXPECT_EQ(FileBytes(path), before);
    LevelPasswords read;
    ASSERT_TRUE(read.Load(path));
    EXPECT_TRUE(read.Matches("factory", "Factory-Secret-20ch"));
    EXPECT_TRUE(read.Matches("guest", "Guest"));

    // The link points to a file with known content. Opening the path for writing would follow it
    // and destroy that content, whereas renaming a finished temporary over the path replaces the
    // link itself.
    const std::string elsewhere = path + ".elsewhere";
    WriteTextFile(elsewhere, "precious\n");
    std::filesystem::remove(path);
    std::filesystem::create_symlink(elsewhere, path);
    ASSERT_TRUE(second.Save(path));
    // The text was given with a plain line feed, but WriteTextFile stores CR LF, hence the extra
    // character in the expected bytes.
    EXPECT_EQ(FileBytes(elsewhere), "precious\r\n");
    EXPECT_FALSE(std::filesystem::is_symlink(path));
    ASSERT_TRUE(read.Load(path));
    EXPECT_TRUE(read.Matches("service", "Service-PW"));
}

// --- the dialogs ---

class PasswordDialogs : public DialogTest {
protected:
    // The link member already exists when this body runs, so the default path leads into its
    // simulated folder. Passwords are saved to the file because the login reads them from there.
    // Three levels are set: factory grants 6, programmer 4, and operator_es grants 3 while the
    // language is Spanish.
    PasswordDialogs() {
        RegisterLinkTemplates();
        g_firmwareVersion = 2.79f;
        // The PC-side passwords of this installation.
        LevelPasswords settings;
        settings.Set("factory", "FACTORY-PW", LevelPasswords::kFewestIterations);
        settings.Set("programmer", "prog", LevelPasswords::kFewestIterations);
        settings.Set("operator_es", "operador", LevelPasswords::kFewestIterations);
        settings.Save(LevelPasswords::DefaultPath());
    }
    // Each controller password fills eight bytes from 60 + 8 * level: level 0 at 60, level 1 at
    // 68, level 2 at 76. Shorter text is filled up with zeros, so nothing of an earlier password
    // remains, and text beyond eight characters is ignored. Bytes 84 and 85 follow with the
    // power-on level and the open minutes.
    void SetControllerPassword(int level, const std::string& text) {
        for (int i = 0; i < 8; ++i)
            link.Device().SetEeprom(60 + 8 * level + i, i < static_cast<int>(text.size())
                                                            ? static_cast<std::uint8_t>(text[i])
                                                            : 0);
    }
    // Returns the raw bytes with their zeros, so expected values need an explicit length; a plain
    // literal would end at its first zero.
    std::string Eeprom(int first, int count) {
        std::string bytes;
        for (int i = 0; i < count; ++i)
            bytes.push_back(static_cast<char>(link.Device().Eeprom(first + i)));
        return bytes;
    }

    // Declared before the link, so it is destroyed after it, when the simulated link is already
    // gone.
    LinkSettingsGuard settings;
    SimLink link{{.logs = true}};
};

TEST_F(PasswordDialogs, TheLoginGrantsTheLevelOfTheFirstMatchTheControllerLast) {
    struct Case {
        const char* typed;
        float firmware;
        int language;
        int level;
        std::size_t frames;
    };
    SetControllerPassword(0, "FACTORY-"); // 8 characters
    SetControllerPassword(1, "oper");
    const Case cases[] = {
        {"prog", 2.79f, 1, 4, 1},        {"nothing", 2.79f, 1, 1, 1},
        {"FACTORY-PW", 2.17f, 1, 6, 0},  // older firmware: the settings only, no traffic
        {"FACTORY-PW", 2.79f, 1, 5, 1},  // also the controller's level 0 over 8 characters
        {"FACTORY-XYZ", 2.79f, 1, 5, 1}, // longer than 8: its first 8 match
        {"FACTORY", 2.79f, 1, 1, 1},     // shorter: no match
        {"oper", 2.79f, 1, 4, 1},        // the controller's level 1
        {"operador", 2.79f, 0, 3, 1},    // the Spanish set while the language is Spanish
        {"operador", 2.79f, 1, 1, 1},
    };
    for (const Case& c : cases) {
        g_firmwareVersion = c.firmware;
        g_language = c.language;
        const std::size_t before = link.Frames().size();
        // DoModal doesn't return until the dialog closes, so the user's actions are queued before
        // it is called.
        desktop.When(IDD_PASSWORD).SetText(IDC_PASSWORD_TEXT, c.typed).Click(IDC_PASSWORD_OK);
        CPassword login;
        // A wrong password is no error for the dialog: it closes with IDOK just as for a right
        // one. Callers have to read m_grantedLevel to learn what was granted.
        EXPECT_EQ(login.DoModal(), IDOK) << c.typed;
        EXPECT_EQ(login.m_grantedLevel, c.level) << c.typed;
        EXPECT_EQ(link.Frames().size() - before, c.frames) << c.typed;
    }
    g_language = 1;
    desktop.When(IDD_PASSWORD).Click(IDCANCEL);
    CPassword cancelled;
    EXPECT_EQ(cancelled.DoModal(), IDCANCEL);
    // Cancelling leaves the granted level at 1, so callers may read it whatever the way the dialog
    // was closed.
    EXPECT_EQ(cancelled.m_grantedLevel, 1);
}

TEST_F(PasswordDialogs, AnErasedControllerPasswordMatchesNothing) {
    // Erased EEPROM reads 0xFF: no password, so no typed text can match it.
    EXPECT_EQ(ControllerPasswordFromReply("A" + std::string(32, 'F') + "00\r", 0), "");
    // An empty stored password doesn't match even empty input. This rule is what makes the empty
    // text above mean that there is no password.
    EXPECT_FALSE(ControllerPasswordMatches("", ""));
    // Typing the character 0xFF is the one input that a plain byte comparison with erased memory
    // might accept, so it is tried through the whole login.
    desktop.When(IDD_PASSWORD).SetText(IDC_PASSWORD_TEXT, "\xFF").Click(IDC_PASSWORD_OK);
    CPassword login;
    login.DoModal();
    EXPECT_EQ(login.m_grantedLevel, 1);
}

// The dialog reads the settings when it opens, writes the power-on level as soon as a radio button
// is clicked, and writes passwords and minutes on saving. A click on a power-on level thus stays
// in effect even if the user cancels later.
TEST_F(PasswordDialogs, AccessKeysShowAndWriteTheControllerSettings) {
    SetControllerPassword(0, "admin");
    SetControllerPassword(1, "operate1");
    SetControllerPassword(2, "mod");
    // Values above 3 count as disabled when read, but the dialog writes 255 for that choice, not
    // the value it found.
    link.Device().SetEeprom(84, 7); // above 3: access control disabled
    link.Device().SetEeprom(85, 20);
    desktop.When(IDD_PASSWORD_TQ8_WRITE)
        .Do([](CDialog& dialog) {
            EXPECT_EQ(dialog.GetWindowText(), "Access keys");
            EXPECT_EQ(dialog.GetDlgItemText(IDC_LEVEL0_PASSWORD), "admin");
            EXPECT_EQ(dialog.GetDlgItemText(IDC_LEVEL1_PASSWORD), "operate1");
            EXPECT_EQ(dialog.GetDlgItemText(IDC_LEVEL2_PASSWORD), "mod");
            EXPECT_EQ(dialog.GetDlgItemText(IDC_ACCESS_MINUTES), "20");
            EXPECT_EQ(dialog.IsDlgButtonChecked(IDC_POWER_ON_DISABLED), BST_CHECKED);
        })
        .Click(IDC_POWER_ON_LEVEL_2)
        .Do([this](CDialog&) { EXPECT_EQ(link.Device().Eeprom(84), 2); }) // at once, before saving
        .Click(IDC_POWER_ON_DISABLED)
        .Do([this](CDialog&) { EXPECT_EQ(link.Device().Eeprom(84), 255); })
        .SetText(IDC_LEVEL0_PASSWORD, "abc")
        .SetText(IDC_ACCESS_MINUTES, "12")
        .Click(IDC_SAVE_CHANGES);
    desktop.AnswerMessageBox(IDOK, "Passwords have been saved.");
    const std::size_t before = link.Frames().size();
    CPasswordTQ8write keys;
    EXPECT_EQ(keys.DoModal(), IDOK);
    // Saving sends one frame per byte: three passwords of eight bytes make 24, whether or not
    // their text was changed. The reads take three frames and the two radio clicks one each, 30 in
    // total.
    EXPECT_EQ(link.Frames().size() - before, 3u + 2u + 24u + 1u); // reads, radio writes, passwords, minutes
    // The new password is shorter than the old one. The zeros must reach the controller too, or
    // the end of admin would survive behind abc.
    EXPECT_EQ(Eeprom(60, 8), std::string("abc\0\0\0\0\0", 8));
    EXPECT_EQ(Eeprom(68, 8), "operate1");
    EXPECT_EQ(Eeprom(76, 8), std::string("mod\0\0\0\0\0", 8));
    EXPECT_EQ(link.Device().Eeprom(85), 12);
    // Not a byte of a password in the logs.
    for (const char* name : {"CommSeq.LOG", "CommOK.LOG"}) {
        // The logs hold frames as hex, so a password has to be searched for in that form. The
        // second pattern includes the byte address 3C, which is 60, because the hex of a single
        // letter could turn up in unrelated frames.
        const std::string log = link.Log(name);
        EXPECT_EQ(log.find("6F70657261746531"), std::string::npos) << name; // "operate1"
        EXPECT_EQ(log.find("2E6B00003C61"), std::string::npos) << name;     // "a" at byte 60
    }
}

// The refusal leaves the dialog open, which is why the script needs a Cancel to end it. The
// minutes are checked before anything is sent: with three frames in total, no password was written
// before the error was shown, so a refused save doesn't leave the controller half changed.
TEST_F(PasswordDialogs, AccessKeysRefuseMinutesOutsideTheRange) {
    desktop.When(IDD_PASSWORD_TQ8_WRITE)
        .SetText(IDC_ACCESS_MINUTES, "0")
        .Click(IDC_SAVE_CHANGES)
        .Click(IDCANCEL);
    desktop.AnswerMessageBox(IDOK, "Please enter an integer between 1 and 60.");
    const std::size_t before = link.Frames().size();
    CPasswordTQ8write keys;
    EXPECT_EQ(keys.DoModal(), IDCANCEL);
    EXPECT_EQ(link.Frames().size() - before, 3u); // the reads of its start only
}

class UnlockDialog : public PasswordDialogs {
protected:
    // The order matters: the power-on level and the minutes must be in EEPROM before
    // ApplyPowerOnAccess puts them into effect. Each test then starts at level 3, where writes are
    // refused, and the password OPS opens level 1 for five minutes.
    UnlockDialog() {
        SetControllerPassword(1, "OPS");
        link.Device().SetEeprom(84, 3); // read only at power-on
        link.Device().SetEeprom(85, 5);
        link.Device().ApplyPowerOnAccess();
    }
};

// A write the controller refuses for the access level ("NEE"): the user agrees to
// type the password, the link opens the unlock dialog through the program's hook,
// and the frame goes again.
TEST_F(UnlockDialog, TheLinkOpensItForARefusedFrameWhichThenGoesAgain) {
    // SendAndWait runs both windows inside its own call, so the answers have to be ready before
    // the frame is sent.
    desktop.AnswerMessageBox(IDYES, "Password level insuficent");
    desktop.When(IDD_PASSWORD_TQ8_OPEN).SetText(IDC_PASSWORD_TEXT, "OPS").Click(IDC_OK_AND_CONTINUE);
    std::string reply;
    // The caller sees plain success, as if the first attempt had gone through. The value in the
    // point shows that the frame really was sent again, since the refused attempt couldn't have
    // stored it.
    EXPECT_EQ(SendAndWait(">aa25053F800000cc\r", reply), 0); // ADF 5 := 1.0
    EXPECT_EQ(link.Device().AccessLevel(), 1);
    EXPECT_EQ(link.Device().Point(5, 5).value, 1.0f);
    // The refusal is logged although the call succeeds in the end.
    EXPECT_NE(link.Log("CommErr.LOG").find("==NEE_PWD_ERROR="), std::string::npos);
}

// This button unlocks and then keeps the dialog open for four one-second ticks while the bar moves
// on. The looks fall at 1100, 2100 and 3100 ms and find 2, 3 and 4, one more than the ticks so
// far. The button stays disabled meanwhile, so a second click cannot start the sequence again.
TEST_F(UnlockDialog, OkAndContinueUnlocksAndClosesOnTheFourthTick) {
    std::vector<int> progress;
    desktop.When(IDD_PASSWORD_TQ8_OPEN).SetText(IDC_PASSWORD_TEXT, "OPS").Click(IDC_OK_AND_CONTINUE);
    // Each look comes 100 ms after a tick (input goes before a timer due at the same time).
    for (int tick = 0; tick < 3; ++tick)
        desktop.When(IDD_PASSWORD_TQ8_OPEN).After(tick == 0 ? 1100 : 1000).Do([&](CDialog& dialog) {
            progress.push_back(static_cast<CProgressCtrl*>(dialog.GetDlgItem(IDC_ACCESS_PROGRESS))->GetPos());
            EXPECT_FALSE(dialog.GetDlgItem(IDC_OK_AND_CONTINUE)->IsWindowEnabled());
        });
    const std::int64_t start = MonotonicMs();
    CpassrordTQ8open unlock;
    EXPECT_EQ(unlock.DoModal(), IDOK);
    // The lower bound shows that the dialog waited for the fourth tick, due at 4000 ms. The upper
    // bound lies below the fifth, so closing one tick late would fail.
    EXPECT_GE(MonotonicMs() - start, 4000); // the fourth tick, not the fifth
    EXPECT_LT(MonotonicMs() - start, 5000);
    EXPECT_EQ(progress, (std::vector<int>{2, 3, 4}));
    EXPECT_EQ(link.Device().AccessLevel(), 1);
    // The frames are counted by their fixed beginning, because the password follows it. The unlock
    // is sent eight times while the dialog is open.
    int unlocks = 0;
    for (const std::string& frame : link.Frames())
        unlocks += frame.starts_with(">FF2E72000000") ? 1 : 0;
    EXPECT_EQ(unlocks, 8);
    const std::string log = link.Log("CommOK.LOG");
    EXPECT_EQ(log.find("4F5053"), std::string::npos); // "OPS"
    // The log keeps the head of the frame and replaces the password by 16 asterisks, two for each
    // of its eight bytes. The short password OPS is masked at full width, so its length isn't
    // revealed either.
    EXPECT_NE(log.find("TX=>FF2E72000000****************"), std::string::npos);
}

// The plain OK button unlocks without closing, so the status can be watched. The first look comes
// at 1100 ms and shows level 1 with five minutes. The second comes 300000 ms later, just past
// those minutes, when the controller has fallen back to its power-on level with none remaining.
TEST_F(UnlockDialog, ShowsTheAccessStateUntilTheOpenMinutesRunOut) {
    std::string opened, fallen;
    desktop.When(IDD_PASSWORD_TQ8_OPEN)
        .SetText(IDC_PASSWORD_TEXT, "OPS")
        .Click(IDC_PASSWORD_OK)
        .After(1100) // after the first tick
        .Do([&](CDialog& dialog) { opened = dialog.GetDlgItemText(IDC_ACCESS_STATUS); })
        .After(5 * 60 * 1000)
        .Do([&](CDialog& dialog) { fallen = dialog.GetDlgItemText(IDC_ACCESS_STATUS); })
        .Click(IDCANCEL);
    CpassrordTQ8open unlock;
    EXPECT_EQ(unlock.DoModal(), IDCANCEL);
    EXPECT_EQ(
        opened,
        "Startup Settings:\n\t[Level-3]\t  Read only\nCurrent:\n\t[Level-1]\t  Command and override the "
        "binary and analog outputs\nMinutes remaining:\n\t[5]");
    EXPECT_EQ(fallen, "Startup Settings:\n\t[Level-3]\t  Read only\nCurrent:\n\t[Level-3]\t  Read only\n"
                      "Minutes remaining:\n\t[0]");
}

// The version is checked before any traffic: the message names the version needed, the dialog ends
// by itself with IDOK, and no frame goes out. No dialog actions are queued because there is
// nothing to click.
TEST_F(UnlockDialog, OlderFirmwareHasNoAccessControl) {
    g_firmwareVersion = 2.17f;
    desktop.AnswerMessageBox(IDOK, "is 2.18.b");
    CpassrordTQ8open unlock;
    EXPECT_EQ(unlock.DoModal(), IDOK);
    EXPECT_TRUE(link.Frames().empty());
}

TEST_F(UnlockDialog, DisabledAccessControlShowsAsLevelFour) {
    // EEPROM changes here without another ApplyPowerOnAccess, so the level in force is still the
    // one from the constructor. That is why the check covers just the startup part at the
    // beginning of the text. The stored 7 is shown as level 4, like other values above 3.
    link.Device().SetEeprom(84, 7);
    std::string state;
    desktop.When(IDD_PASSWORD_TQ8_OPEN)
        .After(1100)
        .Do([&](CDialog& dialog) { state = dialog.GetDlgItemText(IDC_ACCESS_STATUS); })
        .Click(IDCANCEL);
    CpassrordTQ8open unlock;
    unlock.DoModal();
    EXPECT_TRUE(state.starts_with(
        "Startup Settings:\n\t[Level-4]\t  Access control disabled (Equivalent to Level-0)"))
        << state;
}

} // namespace
