// The label cache refresh against the simulated controller: from the cache file,
// from the device with its stop rules, its failures and the abort button, its
// command-line behaviour, and GetPointLabel running it.

#include <gtest/gtest.h>

#include <algorithm>

#include "link/LinkState.h"
#include "link/Status.h"
#include "resources/celmora/LabelTemplates.h"
#include "schedules/GetLabel.h"
#include "tests/link/PointsFixtures.h"
#include "tests/platform/io/TestSupport.h"
#include "tests/support/ScriptedDesktop.h"
#include "tests/support/SimLink.h"

namespace {

// Runs CGetLabel against a simulated controller and a temporary project folder. Tests put labels
// into the device, call Refresh, then compare three results: the number of label reads on the
// link, the global cache and the cache file on disk. The cache, its flags and its failure count
// are globals, so SetUp resets them before each test.
class LabelRefresh : public DialogTest {
protected:
    void SetUp() override {
        RegisterLabelTemplates();
        g_ProyectoTq8 = folder.Path();
        link.FreshRunMode();
        ResetIdentity();
        ResetFactoryTest();
        ResetLabelCache();
        ResetPointLabels();
        ClearLabelCache();
    }

    // Writes one label record into the controller as the label editor would.
    void PutLabel(int index, int type, int number, const std::string& name) {
        std::vector<std::uint8_t> bytes = {static_cast<std::uint8_t>(type),
                                           static_cast<std::uint8_t>(number - 1)};
        for (std::size_t i = 0; i < kLabelNameBytes; ++i)
            bytes.push_back(i < name.size() ? static_cast<std::uint8_t>(name[i]) : 0);
        // A failed ASSERT leaves only this helper, not the test that called it.
        ASSERT_EQ(link.Device().HandleFrame(FinishedAt255(TableWriteFrame(kTableLabels, index, 0, bytes))),
                  "A\r");
    }
    // The stamp is kept low byte first: 2 at address 33 and 1 at 34 make 258.
    unsigned DeviceStamp() { return link.Device().Eeprom(33) + 256u * link.Device().Eeprom(34); }

    // A reload of 1 asks for the controller's labels even when the cache or its file is current.
    // The result is the dialog's end code: IDOK also covers failed or aborted reads, and IDCANCEL
    // means the refresh did not run.
    int Refresh(int reload = 0) {
        CGetLabel dialog;
        dialog.m_reloadFromDevice = reload;
        return static_cast<int>(dialog.DoModal());
    }
    int LabelReads() const {
        const auto frames = link.Frames();
        // The command starts at the fourth character of a frame, so the test skips the three
        // before it.
        return static_cast<int>(std::count_if(frames.begin(), frames.end(),
                                              [](const std::string& f) { return f.substr(3, 4) == "1E68"; }));
    }
    std::string CacheFile() const { return folder / "LABELS_F255.INI"; }
    std::string CacheText() const { return FileBytes(CacheFile()); }
    // The closing [FIN] line marks a complete file. A refresh takes a file only with this line and
    // a matching stamp, so a partial read must leave it out.
    static bool HasFin(const std::string& text) { return text.ends_with("[FIN]\r\n"); }

    // Declared first and so destroyed last, after the link and the folder.
    PointStateGuard guard;
    TempFolder folder;
    // Paced: a label read takes its wire time, as on a real line, so that a user
    // can act between two reads.
    SimLink link{{.pace = true}};
};

TEST_F(LabelRefresh, EmptyTableStopsAfterTheFirstLabel) {
    EXPECT_EQ(Refresh(), IDOK);
    EXPECT_EQ(LabelReads(), 1);
    EXPECT_EQ(g_labelCacheComplete, 1);
    // Entry 0 was read from the device and holds zero bytes, so its name is empty. Entry 1 was
    // never read and keeps the eighteen spaces of a cleared cache.
    EXPECT_EQ(g_labelCache[0].Name(), "") << "the name ends at its first zero byte";
    EXPECT_EQ(g_labelCache[1].Name(), std::string(18, ' '));
    EXPECT_TRUE(
        CacheText().starts_with("[INICIO ETIQUETAS, timeStamp=0] \r\n[ETIQUETA 1]\r\n0\r\n1\r\n\r\n"));
    EXPECT_TRUE(HasFin(CacheText()));
    EXPECT_EQ(g_pointLabelText, "-" + std::string(17, ' '));
}

TEST_F(LabelRefresh, ReadsUpToTheLastUsedLabel) {
    PutLabel(0, kObjAI, 1, "Outdoor temp");
    // Labels 2 to 9 stay unused, eight in a row. The read must go past them to label 10, so unused
    // records do not count as the blank names that stop it in the next test.
    PutLabel(9, kObjADF, 12, "Setpoint");
    const unsigned stamp = DeviceStamp();
    ASSERT_NE(stamp, 0u) << "a label write moves the controller's stamp";
    EXPECT_EQ(Refresh(), IDOK);
    EXPECT_EQ(LabelReads(), 10) << "labels 1 to 10";
    EXPECT_EQ(g_labelCache[0].Name(), "Outdoor temp");
    EXPECT_EQ(g_labelCache[9].type, kObjADF);
    EXPECT_EQ(g_labelCache[9].number, 12);
    EXPECT_EQ(g_labelCacheComplete, 1);
    EXPECT_TRUE(CacheText().starts_with("[INICIO ETIQUETAS, timeStamp=" + std::to_string(stamp) + "] \r\n"));
    EXPECT_TRUE(HasFin(CacheText()));
}

TEST_F(LabelRefresh, FiveBlankNamesInARowStopTheRead) {
    // Labels 5 to 12 get a name that starts with spaces. Such a name counts as blank even with
    // text after the spaces, and the fifth in a row, label 9, is still stored before the read
    // ends.
    for (int i = 0; i < 20; ++i)
        PutLabel(i, kObjADB, i + 1, i >= 4 && i < 12 ? "   spare" : "Used");
    EXPECT_EQ(Refresh(), IDOK);
    EXPECT_EQ(LabelReads(), 9) << "labels 5 to 9 are the five blank names";
    EXPECT_EQ(g_labelCache[8].Name(), "   spare");
    EXPECT_EQ(g_labelCache[9].type, 0);
    EXPECT_EQ(g_labelCacheComplete, 1);
}

TEST_F(LabelRefresh, CurrentCacheFileCostsOneTransaction) {
    PutLabel(0, kObjAI, 1, "From the device");
    EXPECT_EQ(Refresh(1), IDOK); // a reload writes the file with the controller's stamp
    ASSERT_TRUE(HasFin(CacheText()));
    // The cache and its complete flag are both cleared, so the name checked below can only come
    // from the file, and the refresh does not return early.
    ClearLabelCache();
    g_labelCacheComplete = 0;
    const std::size_t before = link.Frames().size();
    EXPECT_EQ(Refresh(), IDOK);
    EXPECT_EQ(link.Frames().size(), before + 1) << "only the stamp is read";
    EXPECT_EQ(g_labelCache[0].Name(), "From the device    ") << "file names come back 19 characters long";
    EXPECT_EQ(g_labelCacheComplete, 1);

    // Complete and not asked to reload: nothing at all.
    EXPECT_EQ(Refresh(), IDOK);
    EXPECT_EQ(link.Frames().size(), before + 1);
}

// Each file names label 1 differently from the device, so the name in the cache shows which source
// was used, and the read count confirms it. Only label 1 is in use on the device, so reading from
// it costs one label read.
TEST_F(LabelRefresh, StaleOrUnfinishedFilesLeadToTheDevice) {
    PutLabel(0, kObjAI, 1, "Device name");
    const unsigned stamp = DeviceStamp();
    struct Case {
        std::string file;
        int reads;
        std::string name;
    };
    const std::string record1 = "[ETIQUETA 1]\r\n1\r\n1\r\nFile name\r\n";
    std::string rest;
    for (int n = 2; n <= 200; ++n)
        rest += "[ETIQUETA " + std::to_string(n) + "]\r\n0\r\n0\r\n \r\n";
    const std::string header = "[INICIO ETIQUETAS, timeStamp=" + std::to_string(stamp) + "] \r\n";
    // Only the first file has both the current stamp and [FIN]. The others lack the end line,
    // carry another stamp, have a header without a stamp, or are empty.
    const Case cases[] = {
        {header + record1 + rest + "[FIN]\r\n", 0, "File name          "},
        {header + record1 + rest, 1, "Device name"}, // no [FIN]: read again
        {"[INICIO ETIQUETAS, timeStamp=0] \r\n" + record1 + rest + "[FIN]\r\n", 1, "Device name"},
        {"[START]\r\n" + record1 + rest + "[FIN]\r\n", 1, "Device name"},
        {"", 1, "Device name"},
    };
    for (const Case& c : cases) {
        // Written anew for each case, because a refresh that goes to the device replaces the file.
        PutFileBytes(CacheFile(), c.file);
        g_labelCacheComplete = 0;
        const int before = LabelReads();
        EXPECT_EQ(Refresh(), IDOK);
        EXPECT_EQ(LabelReads() - before, c.reads) << c.file.substr(0, 40);
        EXPECT_EQ(g_labelCache[0].Name(), c.name) << c.file.substr(0, 40);
    }
}

TEST_F(LabelRefresh, StampZeroFileMatchesOnlyAStampZeroController) {
    // No label has been written, so the controller's stamp is still 0 and a file stamped 0 really
    // is current.
    ASSERT_EQ(DeviceStamp(), 0u);
    std::string file = "[INICIO ETIQUETAS, timeStamp=0] \r\n";
    for (int n = 1; n <= 200; ++n)
        file += "[ETIQUETA " + std::to_string(n) + "]\r\n1\r\n1\r\n" + "x\r\n";
    PutFileBytes(CacheFile(), file + "[FIN]\r\n");
    EXPECT_EQ(Refresh(), IDOK);
    EXPECT_EQ(LabelReads(), 0);
    // A one-letter name comes back padded to 19 characters, as do all names taken from the file.
    EXPECT_EQ(g_labelCache[199].Name(), "x                  ");
}

TEST_F(LabelRefresh, FailedStampReadVouchesForNoFile) {
    PutLabel(0, kObjAI, 1, "Device name");
    EXPECT_EQ(Refresh(1), IDOK);
    ASSERT_TRUE(HasFin(CacheText()));
    // Fails the stamp read once. The file on disk is complete and current at this point, but with
    // no stamp to compare it cannot be trusted.
    link.Site().AddFault(
        {.match = FaultMatch::Command, .text = "1E6B", .kind = FaultKind::NReply, .code = "05"});
    g_labelCacheComplete = 0;
    const int before = LabelReads();
    EXPECT_EQ(Refresh(), IDOK);
    EXPECT_EQ(LabelReads() - before, 1) << "the labels come from the device";
    EXPECT_EQ(g_labelCache[0].Name(), "Device name");
    EXPECT_FALSE(HasFin(CacheText())) << "a file written under an unknown stamp is never taken as current";
}

TEST_F(LabelRefresh, FailingReadsStaySilentThreeTimesThenSayIt) {
    PutLabel(0, kObjAI, 1, "One");
    PutLabel(1, kObjAI, 2, "Two");
    // A label read that succeeds counts the failures from zero again.
    link.Site().AddFault(
        {.match = FaultMatch::Command, .text = "1E6801", .kind = FaultKind::NReply, .code = "05"});
    EXPECT_EQ(Refresh(), IDOK);
    EXPECT_EQ(g_labelCacheComplete, 0);
    EXPECT_EQ(g_labelCache[0].Name(), "One") << "labels read before the failure stay";
    EXPECT_EQ(g_labelCache[1].type, 0);
    EXPECT_FALSE(HasFin(CacheText()));

    // From here the first label fails each time, so no successful read resets the counter, and it
    // climbs by one with each refresh.
    link.Site().AddFault({.match = FaultMatch::Command,
                          .text = "1E6800",
                          .kind = FaultKind::NReply,
                          .code = "05",
                          .repeat = true});
    for (int refresh = 2; refresh <= 3; ++refresh) {
        g_labelCacheComplete = 0;
        EXPECT_EQ(Refresh(), IDOK);
        EXPECT_EQ(g_labelCacheComplete, 0) << refresh;
        EXPECT_EQ(g_labelReadFailures, refresh);
        EXPECT_FALSE(HasFin(CacheText()));
    }
    EXPECT_TRUE(desktop.MessageBoxes().empty());
    // The fourth failure in a row is the first to show a message. The complete flag is still 0
    // from the loop, so this refresh does run.
    desktop.AnswerMessageBox(IDOK, "Error reading label");
    EXPECT_EQ(Refresh(), IDOK);
    EXPECT_EQ(desktop.MessageBoxes().size(), 1u);
    EXPECT_EQ(g_labelCacheComplete, 1) << "the views stop asking";
    EXPECT_EQ(g_labelReadFailures, 4);
    EXPECT_FALSE(HasFin(CacheText())) << "but the file does not claim to be complete";

    link.Site().Faults().Clear();
    // The failure message set the flag to 1 to stop further requests, so it must be cleared before
    // the controller is asked again.
    g_labelCacheComplete = 0;
    EXPECT_EQ(Refresh(), IDOK);
    EXPECT_EQ(g_labelReadFailures, 0);
    EXPECT_EQ(g_labelCache[1].Name(), "Two");
}

TEST_F(LabelRefresh, AbortStopsAfterTheCurrentLabel) {
    for (int i = 0; i < 200; ++i)
        PutLabel(i, kObjADB, i + 1, "Label " + std::to_string(i + 1));
    // Cancel is pressed 800 ms in. The link is paced, so by then some of the 200 labels have been
    // read but not all.
    desktop.When(IDD_GET_LABEL).After(800).Click(IDCANCEL);
    EXPECT_EQ(Refresh(), IDOK) << "the dialog ends by itself";
    const int reads = LabelReads();
    EXPECT_GT(reads, 0);
    EXPECT_LT(reads, 200);
    EXPECT_EQ(g_labelCacheComplete, 0);
    // The label being read when the button was pressed is stored whole, and the one after it is
    // untouched.
    EXPECT_EQ(g_labelCache[static_cast<std::size_t>(reads - 1)].Name(), "Label " + std::to_string(reads));
    EXPECT_EQ(g_labelCache[static_cast<std::size_t>(reads)].type, 0);
    EXPECT_FALSE(HasFin(CacheText()));
}

TEST_F(LabelRefresh, NoAutoUpdateLeavesTheCacheEmptyButComplete) {
    PutLabel(0, kObjAI, 1, "Never read");
    g_noAutoUpdate = 1;
    EXPECT_EQ(Refresh(), IDOK);
    EXPECT_EQ(LabelReads(), 0);
    EXPECT_EQ(g_labelCacheComplete, 1);
    EXPECT_FALSE(HasFin(CacheText())) << "an empty copy must not pass for the controller's labels later";
    // Marks the cache as loaded, so GetPointLabel answers from the empty cache without a refresh.
    // A point with no label gives four spaces.
    g_labelCacheLoaded = 1;
    EXPECT_EQ(GetPointLabel(kObjAI, 1, 0), "    ");
}

TEST_F(LabelRefresh, NestedRefreshEndsAtOnce) {
    // Stands for a refresh already under way. Even a forced reload must then return before it
    // opens a window or sends a frame.
    g_labelRefreshActive = 1;
    EXPECT_EQ(Refresh(1), IDCANCEL);
    EXPECT_TRUE(link.Frames().empty());
    EXPECT_TRUE(desktop.OpenedDialogs().empty());
}

TEST_F(LabelRefresh, TimerFailureIsShownAndTheDialogEnds) {
    desktop.FailTimers(true);
    desktop.AnswerMessageBox(IDOK, "Error setting timer.");
    EXPECT_EQ(Refresh(), IDCANCEL);
    EXPECT_TRUE(link.Frames().empty());
}

TEST_F(LabelRefresh, ShowsTheLanguageAndTheProgress) {
    // The table is full so that the read is still running when the script looks at the progress
    // text one second in.
    for (int i = 0; i < 200; ++i)
        PutLabel(i, kObjADB, i + 1, "ADB " + std::to_string(i + 1));
    g_language = 3;
    g_controllerModelText = "TQ30P";
    std::string title, fileInfo, step;
    desktop.When(IDD_GET_LABEL)
        .Do([&](CDialog& d) {
            title = d.GetWindowText();
            fileInfo = d.GetDlgItemText(IDC_LABEL_FILE_INFO);
        })
        .After(1000)
        .Do([&](CDialog& d) { step = d.GetDlgItemText(IDC_LABEL_STEP); })
        .Click(IDCANCEL);
    EXPECT_EQ(Refresh(), IDOK);
    EXPECT_EQ(title, "Etikettenpuffer aktualisieren");
    EXPECT_EQ(fileInfo, "Datei-Information:");
    EXPECT_TRUE(step.starts_with("Helvane:[ TQ30P ]\nLabel ")) << step;
    EXPECT_TRUE(step.find(" van 199: [ADB ") != std::string::npos) << step;
}

TEST_F(LabelRefresh, CommandLineFromFirmware3SkipsTheLabels) {
    PutLabel(0, kObjAI, 1, "Outdoor");
    g_commandLineMode = 1;
    g_firmwareVersion = 3.0f;
    // A starting value that neither path ends on, so the changes to 35 and then 37 are seen to
    // come from the refresh.
    g_labelStatusPercent = 8;
    EXPECT_EQ(Refresh(), IDCANCEL);
    EXPECT_TRUE(link.Frames().empty());
    EXPECT_EQ(desktop.Console(),
              "\n=>[" + folder.Path() + "] \n=>Loading reindexing of labels (skipped)...\n");
    EXPECT_EQ(g_labelStatusPercent, 35);
    EXPECT_EQ(g_labelCache[0].type, 0);

    // Below 3.0 the same command-line run reads the labels and ends with IDOK.
    g_firmwareVersion = 2.95f;
    g_quietMode = 0;
    EXPECT_EQ(Refresh(), IDOK);
    EXPECT_EQ(g_labelStatusPercent, 37);
    EXPECT_TRUE(desktop.Console().ends_with("\n=>Loading reindexing of labels...\n,.,done\n"))
        << desktop.Console();
    EXPECT_EQ(g_labelCache[0].Name(), "Outdoor");
}

TEST_F(LabelRefresh, GetPointLabelRunsTheRefreshOnlyWhenNeeded) {
    PutLabel(0, kObjAI, 1, "Outdoor temp");
    EXPECT_EQ(GetPointLabel(kObjAI, 1, 0), "Outdoor temp");
    EXPECT_EQ(g_labelCacheLoaded, 1);
    EXPECT_EQ(g_labelDialogActive, 0);
    EXPECT_EQ(desktop.OpenedDialogs().size(), 1u);

    EXPECT_EQ(GetPointLabel(kObjAI, 1, 0), "Outdoor temp");
    EXPECT_EQ(desktop.OpenedDialogs().size(), 1u) << "a loaded cache runs no dialog";

    PutLabel(0, kObjAI, 1, "Renamed");
    // Invalidating makes the next call open the dialog again, but the cache is still complete, so
    // the dialog reads nothing and the old name stays. Only the reload argument, used two lines
    // on, fetches the new one.
    InvalidateLabelCache();
    EXPECT_EQ(GetPointLabel(kObjAI, 1, 0), "Outdoor temp") << "a complete cache is not read again";
    EXPECT_EQ(desktop.OpenedDialogs().size(), 2u);
    EXPECT_EQ(GetPointLabel(kObjAI, 1, 1), "Renamed") << "a reload reads the controller";

    // Planted so that the factory-test call can be seen to return the last text unchanged, even
    // with a reload asked for.
    g_pointLabelText = "previous";
    g_factoryTestMode = 1;
    InvalidateLabelCache();
    EXPECT_EQ(GetPointLabel(kObjAI, 1, 1), "previous");
    EXPECT_EQ(desktop.OpenedDialogs().size(), 3u) << "no dialog in factory test mode";
}

// A view's timer keeps ticking while the refresh runs; its label request answers
// from the cache as it stands instead of opening a refresh inside the refresh.
TEST_F(LabelRefresh, ARequestDuringTheRefreshOpensNoSecondRefresh) {
    PutLabel(0, kObjAI, 1, "Outdoor temp");
    // The script step runs inside the open dialog and replaces this text, which proves that the
    // nested call was made and returned.
    std::string nested = "unasked";
    desktop.When(IDD_GET_LABEL).Do([&](CDialog&) { nested = GetPointLabel(kObjAI, 1, 0); });
    EXPECT_EQ(GetPointLabel(kObjAI, 1, 0), "Outdoor temp");
    EXPECT_EQ(desktop.OpenedDialogs().size(), 1u);
    EXPECT_NE(nested, "unasked");
    EXPECT_EQ(g_labelDialogActive, 0);
    EXPECT_EQ(g_labelCacheLoaded, 1);
}

} // namespace
