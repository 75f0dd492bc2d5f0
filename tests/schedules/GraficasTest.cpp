// The trend dialog against the simulated controller: "GRAFICAS.INI" saved and
// restored (also the compiler's form), the buttons' frames, the list on its
// timer with the reservations, the CSV export of each source and the plot.

#include <gtest/gtest.h>

#include <filesystem>

#include "device/DrawnPanels.h"
#include "platform/io/Encoding.h"
#include "platform/ui/PngWriter.h"
#include "platform/ui/Raster.h"
#include "resources/celmora/TrendTemplates.h"
#include "schedules/Graficas.h"
#include "tests/schedules/LabelTestSupport.h"

namespace {

// A script that waits this long finds all sixteen list rows filled and the export and plot buttons
// enabled; 200 ms earlier they are still disabled.
constexpr int kFastPhaseMs = 17 * 100 + 50; // sixteen ticks of 100 ms at bus address 255, then the first slow one

// Builds one nine-byte trend word, with zeros after the given bytes. The list must not be longer
// than nine, since the index is not checked.
std::array<std::uint8_t, 9> Word(std::initializer_list<int> bytes) {
    std::array<std::uint8_t, 9> w{};
    std::size_t i = 0;
    for (int b : bytes)
        w[i++] = static_cast<std::uint8_t>(b);
    return w;
}

// Builds a word with a float value: the kind byte, the four bytes of the float with the high byte
// first, then the time from byte 5. For 1.5 the value bytes are 3F C0 00 00. There is room for
// four time bytes.
std::array<std::uint8_t, 9> FloatWord(int kind, float value, std::initializer_list<int> time = {}) {
    const auto bits = std::bit_cast<std::uint32_t>(value);
    std::array<std::uint8_t, 9> w{static_cast<std::uint8_t>(kind), static_cast<std::uint8_t>(bits >> 24),
                                  static_cast<std::uint8_t>(bits >> 16), static_cast<std::uint8_t>(bits >> 8),
                                  static_cast<std::uint8_t>(bits)};
    std::size_t i = 5;
    for (int b : time)
        w[i++] = static_cast<std::uint8_t>(b);
    return w;
}

// Options for a label link with the fitted memories and the 3K samples memory chosen by the test.
// The defaults have neither the expanded nor the 3K samples.
SimLinkOptions TrendLink(std::uint8_t fitted = 0x01, bool power3k = false) {
    SimLinkOptions options = LabelLink();
    options.controller.fittedMemories = fitted;
    options.controller.powerMemory3k = power3k;
    return options;
}

// Fixture for the trend dialog. Tests place headers and sample words in the simulated trends,
// queue a script, run CGraficas, then look at the files, the frames and the header writes. Reading
// those writes back separates what the dialog sent from what the test placed itself.
class GraficasTest : public LabelTest {
protected:
    explicit GraficasTest(SimLinkOptions options = TrendLink()) : LabelTest(std::move(options)) {
        RegisterTrendTemplates();
    }
    // Trend and point number count from 1 here and from 0 in the device. Head and tail take two
    // bytes each, high byte first, so a tail of 300 is stored as 1 and 44.
    void PutHeader(int trend, int type, int number, int minutes, int bytes, int head = 0, int tail = 0) {
        Device().Trend(trend - 1).header = {0,
                                            static_cast<std::uint8_t>(type),
                                            static_cast<std::uint8_t>(number - 1),
                                            static_cast<std::uint8_t>(minutes),
                                            static_cast<std::uint8_t>(bytes),
                                            static_cast<std::uint8_t>(head >> 8),
                                            static_cast<std::uint8_t>(head),
                                            static_cast<std::uint8_t>(tail >> 8),
                                            static_cast<std::uint8_t>(tail)};
    }
    // A varied set of sixteen headers, as writes store them.
    void FillHeaders() {
        const int minutes[] = {0, 1, 5, 10, 15, 20, 30, 60};
        // The remainders give each trend its own mix of type, interval and storage.
        // StoredBytesPerSample turns the storage index into the byte count that belongs with the
        // type.
        for (int n = 1; n <= kTrendCount; ++n)
            PutHeader(n, n % 12, n + 10, minutes[n % 8], StoredBytesPerSample(n % 12, n % 4), n, 2 * n);
        Device().ClearWrites();
    }
    // Header writes as (trend, type, number byte, minutes, bytes per sample).
    std::vector<std::array<int, 5>> HeaderWrites() {
        std::vector<std::array<int, 5>> found;
        // A header write starts at address 0 and carries exactly four bytes, which keeps other
        // writes to the trend table out of the list. The trend is given from 1, but the number
        // stays as stored, one less than the point's.
        for (const WriteRecord& w : TableWrites(kTableTrends))
            if (w.address == 0 && w.data.size() == 4)
                found.push_back({w.sub + 1, w.data[0], w.data[1], w.data[2], w.data[3]});
        return found;
    }
    // Runs the dialog with the script already queued, ending it with Exit.
    static int RunDialog() {
        CGraficas dialog;
        return static_cast<int>(dialog.DoModal());
    }
    // Gives scripts access to the trend dialog's own members. The cast to a reference throws if
    // the open dialog is of another class.
    static CGraficas& Trends(CDialog& d) { return dynamic_cast<CGraficas&>(d); }

    KeptStateGroups keptTrends{g_trendFlagsState, g_drawnPanels};
};

// --- "GRAFICAS.INI" ---

TEST_F(GraficasTest, ProjectSaveWritesWhatTheControllerHoldsAndAFailedReadKeepsTheFile) {
    FillHeaders();
    Transfer(false);
    CGraficas save;
    save.DoModal();
    ASSERT_TRUE(g_sectionTransfers.at(0).ok) << g_sectionTransfers.at(0).problems;
    const std::string saved = Read("GRAFICAS.INI");
    ExpectGoldenBytes("GRAFICAS.INI", saved);
    EXPECT_TRUE(TableWrites(kTableTrends).empty()) << "a save writes nothing";
    EXPECT_EQ(g_fullScaleDrawing, 0);

    // Trend 5 does not answer: the file stays as it was and the section fails.
    FailCommand("1E670400FF");
    CGraficas failing;
    failing.DoModal();
    EXPECT_EQ(Read("GRAFICAS.INI"), saved);
    EXPECT_FALSE(g_sectionTransfers.at(1).ok);
    EXPECT_NE(g_sectionTransfers.at(1).problems.find("not read: trend 5; "), std::string::npos);
    EXPECT_EQ(g_fullScaleDrawing, 0);

    // Every state saves. A trend in use whose header the lines cannot carry (minutes
    // the list lacks, a type above 12, a binary point stored with more than a byte
    // a sample) is written all the same and named; a trend without a header is
    // saved as the empty trend its restore writes, without a word.
    link.Site().With([](SimSite& site) { site.Faults().Clear(); });
    struct Saved {
        std::array<std::uint8_t, 5> header;
        const char* lines;
        const char* warning;
    };
    // Traces what the lines can hold. Number byte 255 becomes 256, the 2 minutes missing from the
    // interval list become index 0, and 4 bytes a sample become storage index 1. The warning
    // quotes the raw header, so the lost values can still be seen.
    const Saved states[] = {
        {{0, 1, 255, 2, 4}, "1\r\n256\r\n0\r\n1", "trend 6 holds bytes its lines cannot carry exactly (00 01 FF 02 04)\n"},
        {{0, 13, 2, 2, 5}, "0\r\n3\r\n0\r\n0", "trend 6 holds bytes its lines cannot carry exactly (00 0D 02 02 05)\n"},
        {{0, kObjBI, 2, 5, 4}, "2\r\n3\r\n2\r\n1", "trend 6 holds bytes its lines cannot carry exactly (00 02 02 05 04)\n"},
        {{0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, "0\r\n1\r\n0\r\n1", ""},
        {{0, 0, 0, 0, 0}, "0\r\n1\r\n0\r\n1", ""},
    };
    for (const Saved& state : states) {
        // Replaces only the five header bytes of trend 6 and leaves its head and tail as they are.
        std::copy(state.header.begin(), state.header.end(), Device().Trend(5).header.begin());
        CGraficas lossy;
        lossy.DoModal();
        EXPECT_TRUE(g_sectionTransfers.back().ok) << g_sectionTransfers.back().problems;
        EXPECT_EQ(g_sectionTransfers.back().warnings, state.warning);
        // The search text runs on into the next record's heading, so an extra or missing line in
        // record 6 would be caught.
        EXPECT_NE(Read("GRAFICAS.INI").find(std::string("[GRAFICA 006]\r\n") + state.lines + "\r\n[GRAFICA 007]"),
                  std::string::npos)
            << Read("GRAFICAS.INI");
    }
}

TEST_F(GraficasTest, RestoreWritesTheRecordsUpToTheEndInEitherForm) {
    std::string saved = "[INICIO GRAFICAS]\r\n";
    std::string compiled = "[START TRENDS]\r\n";
    std::vector<std::array<int, 5>> expected;
    const int minutes[] = {0, 1, 5, 10, 15, 20, 30, 60};
    // Bytes a sample for each storage index. Binary types always store 1, and the others never
    // less than 4, so index 0 gives an analog point 4 bytes and not 1.
    const int stored[] = {1, 4, 6, 8};
    for (int n = 1; n <= 10; ++n) {
        const int type = n % 12, interval = n % 8, storage = n % 4;
        saved += Format("[GRAFICA %03d]\r\n%d\r\n%d\r\n%d\r\n%d\r\n", n, type, n + 20, interval, storage);
        // The compiler's lines end in LF but the last of each record.
        compiled += Format("[TREND %03d]\n%d\n%d\n%d\n%d\r\n", n, type, n + 20, interval, storage);
        const bool binary = type == kObjBI || type == kObjBO || type == kObjResBit;
        expected.push_back({n, type, n + 19, minutes[interval], binary ? 1 : std::max(4, stored[storage])});
    }
    for (const std::string& file : {saved + "[FIN]\r\n", compiled + "[FIN]\r\n"}) {
        // All sixteen headers start with point 99, stored as 98. The file has ten records, so
        // trends 11 to 16 must still hold 98 after the restore.
        for (int n = 1; n <= kTrendCount; ++n)
            PutHeader(n, 5, 99, 60, 8);
        Device().ClearWrites();
        Write("GRAFICAS.INI", file);
        Transfer(true);
        CGraficas restore;
        restore.DoModal();
        ASSERT_TRUE(g_sectionTransfers.back().ok) << g_sectionTransfers.back().problems;
        EXPECT_EQ(HeaderWrites(), expected);
        for (int n = 11; n <= kTrendCount; ++n)
            EXPECT_EQ(Device().Trend(n - 1).header[2], 98) << "trend " << n << " is left as it was";
    }
}

TEST_F(GraficasTest, RestoreRefusesAMalformedFileAndNotesAWriteTheControllerDidNotTake) {
    // The first file has a type above 12 and the second lacks its fourth value. Either is refused
    // as a whole, before any header is written.
    for (const char* file : {"[INICIO GRAFICAS]\r\n[GRAFICA 001]\r\n13\r\n1\r\n0\r\n0\r\n[FIN]\r\n",
                             "[INICIO GRAFICAS]\r\n[GRAFICA 001]\r\n1\r\n1\r\n0\r\n[FIN]\r\n"}) {
        Write("GRAFICAS.INI", file);
        Transfer(true);
        desktop.AnswerMessageBox(IDOK, "Error reading GRAFICAS.INI");
        CGraficas restore;
        restore.DoModal();
        EXPECT_FALSE(g_sectionTransfers.back().ok);
    }
    EXPECT_TRUE(HeaderWrites().empty());

    Write("GRAFICAS.INI", "[INICIO GRAFICAS]\r\n[GRAFICA 001]\r\n1\r\n1\r\n0\r\n0\r\n"
                          "[GRAFICA 002]\r\n1\r\n2\r\n0\r\n0\r\n[FIN]\r\n");
    Device().SetEeprom(84, 3); // read-only access: the controller refuses every write
    // The access level stored above takes effect through this call.
    Device().ApplyPowerOnAccess();
    // Two records mean two refused writes, and each asks for a password. Answering No to both lets
    // the restore go on, so both trends are named in the problems.
    desktop.AnswerMessageBox(IDNO, "Password level");
    desktop.AnswerMessageBox(IDNO, "Password level");
    Transfer(true);
    CGraficas restore;
    restore.DoModal();
    EXPECT_FALSE(g_sectionTransfers.back().ok);
    EXPECT_EQ(g_sectionTransfers.back().problems, "trend 1: the controller does not hold what was written\n"
                                                  "trend 2: the controller does not hold what was written\n");
}

// Fixture in which scripts reserve part of the trend memory, to check that the restore, the list
// and the Write button all respect the reservation.
class ReservedTrendsTest : public GraficasTest {
protected:
    static SimLinkOptions Reserving() {
        SimLinkOptions options = TrendLink();
        // The map in force: script storage 4KL and PLC3 both reserve trends 9..12.
        options.controller.memoryMap = std::array<std::uint8_t, 9>{205, 0, 0x02, 0x02, 0, 0, 0, 0, 0};
        return options;
    }
    ReservedTrendsTest() : GraficasTest(Reserving()) {}
};

TEST_F(ReservedTrendsTest, ReservedTrendsAreListedSkippedByTheRestoreAndNeverWritten) {
    std::string file = "[INICIO GRAFICAS]\r\n";
    for (int n = 1; n <= kTrendCount; ++n)
        file += Format("[GRAFICA %03d]\r\n1\r\n%d\r\n1\r\n1\r\n", n, n);
    Write("GRAFICAS.INI", file + "[FIN]\r\n");
    Transfer(true);
    CGraficas restore;
    restore.DoModal();
    ASSERT_TRUE(g_sectionTransfers.back().ok) << g_sectionTransfers.back().problems;
    std::vector<int> written;
    for (const auto& w : HeaderWrites())
        written.push_back(w[0]);
    // The file has a record for each trend, but 9 to 12 are skipped without making the section
    // fail.
    EXPECT_EQ(written, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 13, 14, 15, 16}));

    // Leaves transfer mode, so that the next dialog opens for a user instead of restoring the file
    // again.
    g_projectTransferActive = 0;
    Device().ClearWrites();
    desktop.When(IDD_GRAFICAS)
        .After(kFastPhaseMs)
        .Do([](CDialog& d) {
            // Row 9 counted from 0 is trend 10, inside the reserved block, and row 7 is trend 8,
            // just before it.
            EXPECT_EQ(TextOf(d, IDC_TRD_LIST_FIRST + 9), "Reserved for script PLC3");
            EXPECT_NE(TextOf(d, IDC_TRD_LIST_FIRST + 7), "Reserved for script PLC3");
            EXPECT_FALSE(d.GetDlgItem(IDC_TRD_RADIO_FIRST + 9)->IsWindowEnabled());
            EXPECT_FALSE(d.GetDlgItem(IDC_TRD_NEXT)->IsWindowEnabled());
            EXPECT_FALSE(d.GetDlgItem(IDC_TRD_PREVIOUS)->IsWindowEnabled());
        })
        .SetText(IDC_TRD_NUMBER, "10")
        .Click(IDC_TRD_WRITE)
        .Click(IDCANCEL);
    RunDialog();
    EXPECT_TRUE(HeaderWrites().empty());
}

// --- the buttons ---

TEST_F(GraficasTest, WriteAppliesTheTypeRuleAndClearSendsItsFramesInOrder) {
    // Two writes in one opening. Interval index 2 is 5 minutes, and the point numbers 3 and 1 are
    // stored as 2 and 0.
    desktop.When(IDD_GRAFICAS)
        .After(300)
        .SetText(IDC_TRD_NUMBER, "2")
        .Select(IDC_TRD_TYPE, kObjBI)
        .SetText(IDC_TRD_POINT, "3")
        .Select(IDC_TRD_INTERVAL, 2)
        .Select(IDC_TRD_STORAGE, 2) // "Val. + time"
        .Click(IDC_TRD_WRITE)
        .Select(IDC_TRD_TYPE, kObjAI)
        .SetText(IDC_TRD_POINT, "1")
        .Select(IDC_TRD_STORAGE, 0) // "BIN + time + date"
        .Click(IDC_TRD_WRITE)
        .Click(IDCANCEL);
    RunDialog();
    // The binary input is stored with 1 byte a sample although value and time was chosen, and the
    // analog input with 4 although the binary storage was chosen: the type overrides the storage
    // choice.
    EXPECT_EQ(HeaderWrites(), (std::vector<std::array<int, 5>>{{2, kObjBI, 2, 5, 1}, {2, kObjAI, 0, 5, 4}}));
    EXPECT_EQ(g_fullScaleDrawing, 0);
}

// Fixture with the expanded trend memory and the 3K samples fitted, used for the counters that
// only those memories have.
class ExpandedTrendsTest : public GraficasTest {
protected:
    ExpandedTrendsTest() : GraficasTest(TrendLink(0x0D, true)) {}
};

TEST_F(ExpandedTrendsTest, ClearWithTheThreeKAndExpandedCounters) {
    Device().PowerCount() = 77;
    std::size_t before = 0;
    desktop.When(IDD_GRAFICAS)
        .After(300)
        .Click(IDC_TRD_RADIO_FIRST + 2)
        .Check(IDC_TRD_3K_SAMPLES)
        .Do([&](CDialog&) { before = link.Frames().size(); })
        .Click(IDC_TRD_CLEAR)
        .Do([&](CDialog&) {
            std::vector<std::string> frames;
            const std::vector<std::string> all = link.Frames();
            // Cuts three characters from each end of the frame, leaving the command and its data.
            for (std::size_t i = before; i < all.size(); ++i)
                frames.push_back(all[i].substr(3, all[i].size() - 6));
            // The order matters to this check: the trend itself is cleared first, then the 3K
            // count, then the expanded counter, and last the header is read back. The expanded
            // counters take two bytes each from address 2 of bank 1, so the one of trend 3 is at
            // 0006.
            EXPECT_EQ(frames, (std::vector<std::string>{"2E670200FF", "2E6B00800000", "2E6B00800100", "1E6B00002C",
                                                        "2E71010006020000", "1E670200FF"}));
            EXPECT_EQ(Device().PowerCount(), 0);
        })
        .Click(IDCANCEL);
    RunDialog();
}

TEST_F(GraficasTest, CopyStepsTrendAndNumberWithoutWriting) {
    PutHeader(5, kObjAI, 7, 15, 6);
    PutHeader(16, kObjADF, 3, 1, 4);
    Device().ClearWrites();
    desktop.When(IDD_GRAFICAS)
        .After(300)
        .Click(IDC_TRD_RADIO_FIRST + 4)
        .Click(IDC_TRD_COPY)
        .Do([](CDialog& d) {
            CGraficas& g = Trends(d);
            // Copy moves on both the trend and the point, from trend 5 and point 7 to 6 and 8. The
            // other fields follow the header: 15 minutes is interval index 4 and 6 bytes a sample
            // is storage index 2.
            EXPECT_EQ(std::tuple(g.m_trend, g.m_pointType, g.m_pointNumber, g.m_intervalIndex, g.m_storageModeIndex),
                      std::tuple(6, kObjAI, 8, 4, 2));
        })
        .Click(IDC_TRD_RADIO_FIRST + 15)
        .Click(IDC_TRD_COPY)
        .Do([](CDialog& d) { EXPECT_EQ(Trends(d).m_trend, 16); })
        .Click(IDCANCEL);
    RunDialog();
    EXPECT_TRUE(TableWrites(kTableTrends).empty());
}

// --- the list ---

TEST_F(GraficasTest, ListFillsOnSixteenFastTicksThenSlowsAndOpensTheExport) {
    FillHeaders();
    // Trend 4 gets a known header, so its row can be compared as a whole: 15 minutes, value with
    // time and date, head 3 and tail 12.
    PutHeader(4, kObjAI, 7, 15, 8, 3, 12);
    std::size_t reads = 0;
    // Counts header reads only, by the trend command together with the 00FF that ends its address
    // part.
    auto headerReads = [this] {
        std::size_t n = 0;
        for (const std::string& f : link.Frames())
            n += f.find("1E67") != std::string::npos && f.find("00FF") != std::string::npos;
        return n;
    };
    desktop.When(IDD_GRAFICAS)
        .After(kFastPhaseMs - 200)
        .Do([](CDialog& d) { EXPECT_FALSE(d.GetDlgItem(IDC_TRD_EXPORT)->IsWindowEnabled()); })
        .After(200)
        .Do([&](CDialog& d) {
            for (int id : {IDC_TRD_EXPORT, IDC_TRD_EXPORT_RANGE, IDC_TRD_VIEW})
                EXPECT_TRUE(d.GetDlgItem(id)->IsWindowEnabled()) << id;
            EXPECT_EQ(TextOf(d, IDC_TRD_LIST_FIRST + 3),
                      "___EA-7 \t15 \tVAL+h+f \t003 / 012\t" + GetPointLabel(kObjAI, 7, 0));
            EXPECT_EQ(TextOf(d, IDC_TRD_HEADING), "#\tType/Nr.\tMin.\tMode\t\tHead/Tail\tName");
            reads = headerReads();
        })
        .After(1000)
        .Do([&](CDialog&) { EXPECT_EQ(headerReads() - reads, 2u) << "one read each 500 ms"; })
        .Click(IDCANCEL);
    RunDialog();
}

// The first tick of the program run waits 10 ms between its two messages; the
// first tick of a later opening does not.
TEST_F(GraficasTest, OnlyTheProgramRunsFirstListTickWaits) {
    FillHeaders();
    // The flag lasts for the whole program run, so an earlier test may have set it. Clearing it
    // makes the next opening count as the first.
    g_trendFlagsState.firstRefreshWaited = false;
    // Opens the dialog once and returns the virtual time slept around its first tick. The opening
    // itself is over before the first reading is taken.
    auto sleptByFirstTick = [this] {
        std::int64_t before = 0;
        std::int64_t after = 0;
        desktop.When(IDD_GRAFICAS)
            .After(50)
            .Do([&](CDialog&) { before = desktop.Clock().TotalSlept(); })
            .After(100) // the first tick comes 100 ms after the opening
            .Do([&](CDialog& d) {
                after = desktop.Clock().TotalSlept();
                EXPECT_EQ(TextOf(d, IDC_TRD_STATUS), "+") << "one tick only";
            })
            .Click(IDCANCEL);
        RunDialog();
        return after - before;
    };
    const std::int64_t first = sleptByFirstTick();
    const std::int64_t second = sleptByFirstTick();
    // Compares the two openings with each other. The other waits of a tick are the same in both,
    // so just the extra 10 ms remains.
    EXPECT_EQ(first - second, 10);
}

TEST_F(GraficasTest, AFailedListReadEndsTheDialogWithoutAMessage) {
    FailCommand("1E670500FF");
    // No step clicks Cancel: the dialog has to end when the read of trend 6 fails, and the limit
    // bounds the virtual time it may take.
    desktop.SetVirtualTimeLimit(60000);
    EXPECT_EQ(RunDialog(), IDCANCEL);
    EXPECT_TRUE(desktop.MessageBoxes().empty());
    EXPECT_EQ(g_fullScaleDrawing, 0);
}

// Fixture for a controller whose e-mail record reserves trends at the top of the range, with an
// identity and firmware version set to match that controller.
class EmailTrendsTest : public GraficasTest {
protected:
    static SimLinkOptions Email() {
        SimLinkOptions options = TrendLink();
        options.controller.emailRecord = {4, 50, 1};
        return options;
    }
    EmailTrendsTest() : GraficasTest(Email()) {
        g_identityText = "TQ5-2.60";
        g_firmwareVersion = 2.6f;
    }
};

TEST_F(EmailTrendsTest, EmailReservationListsItsTrendsAndStopsTheArrows) {
    desktop.When(IDD_GRAFICAS)
        .After(kFastPhaseMs)
        .Do([](CDialog& d) {
            // Trends 15 and 16 are taken here and 14 is the last free one. Starting from 13, the
            // first Next goes to 14 and the second has no effect.
            EXPECT_EQ(TextOf(d, IDC_TRD_LIST_FIRST + 14), "\t** Reserved for e-mail GTWQP");
            EXPECT_NE(TextOf(d, IDC_TRD_LIST_FIRST + 13), "\t** Reserved for e-mail GTWQP");
            EXPECT_FALSE(d.GetDlgItem(IDC_TRD_RADIO_FIRST + 15)->IsWindowEnabled());
            EXPECT_TRUE(d.GetDlgItem(IDC_TRD_RADIO_FIRST + 13)->IsWindowEnabled());
        })
        .Click(IDC_TRD_RADIO_FIRST + 12)
        .Click(IDC_TRD_NEXT)
        .Click(IDC_TRD_NEXT)
        .Do([](CDialog& d) { EXPECT_EQ(Trends(d).m_trend, 14); })
        .Click(IDCANCEL);
    RunDialog();
}

// --- the export ---

TEST_F(GraficasTest, StandardExportWritesEachKindAndAFailedWordAnsweredNoIsSkipped) {
    // The five words below cover the word kinds. The tail of 6 shows up in the file only as the
    // 000/006 of the samples line.
    PutHeader(1, kObjAI, 2, 5, 8, 0, 6);
    SimTrendLog& log = Device().Trend(0);
    log.words[1] = FloatWord(4, 1.5f);
    // A word with kind 0 holds no sample and gives no line in the file.
    log.words[2] = Word({0});
    // A binary sample: kind 1, value 1, then 7:05 on 3/09. Minutes and month are printed with two
    // digits, hour and day without padding.
    log.words[3] = Word({1, 1, 7, 5, 3, 9});
    log.words[4] = FloatWord(6, -2.25f, {23, 59});
    log.words[5] = FloatWord(8, 100.0f, {0, 0, 31, 12});
    desktop.When(IDD_GRAFICAS).After(kFastPhaseMs).Click(IDC_TRD_EXPORT).After(1000).Click(IDCANCEL);
    desktop.AnswerMessageBox(IDNO, "Do you want to open Excel?");
    RunDialog();
    // The literal is split after the accented letter because the f that follows is a hexadecimal
    // digit and would be read as part of the escape.
    const std::string preamble = "Gr\xE1"
                                 "fica:,1 \r\nVariable:,___EA-2 \r\nMinutos:,5 \r\nModo:,VAL+h+f \r\n"
                                 "Muestras:,(000/006) \r\nNombre variable:," +
                                 GetPointLabel(kObjAI, 2, 0) + "\r\n\r\n";
    const std::string heading = "Standard graph number: 1\r\n" + preamble + "=====,=====,=====\r\nValue, Time, Date\r\n";
    EXPECT_EQ(Read("grafica_1.csv"),
              heading + "1.500\r\n1,7:05,3/09\r\n-2.250,23:59\r\n100.000,0:00,31/12\r\n");
    EXPECT_FALSE(g_trendExportBusy);

    // Word 3 does not answer: No skips it, Yes ends the file there without the open question.
    FailCommand("1E67000003");
    desktop.When(IDD_GRAFICAS).After(kFastPhaseMs).Click(IDC_TRD_EXPORT).Click(IDC_TRD_EXPORT).After(1000).Click(IDCANCEL);
    desktop.AnswerMessageBox(IDNO, "Cancel the graphic?");
    desktop.AnswerMessageBox(IDNO, "Do you want to open Excel?");
    desktop.AnswerMessageBox(IDYES, "Cancel the graphic?");
    RunDialog();
    // The second export has replaced the file of the first. Only the sample before the failed word
    // is left under the headings.
    EXPECT_EQ(Read("grafica_1.csv"), heading + "1.500\r\n");
    // The busy flag must be released on the cancelled path too, or later exports would find it
    // set.
    EXPECT_FALSE(g_trendExportBusy);
}

TEST_F(GraficasTest, FastFramesCarryEightSamplesAFrame) {
    PutHeader(2, kObjAI, 1, 1, 8);
    SimTrendLog& log = Device().Trend(1);
    // Thirteen samples need two frames, one with samples 1 to 8 and one with 9 to 13.
    for (int w = 1; w <= 13; ++w)
        log.words[static_cast<std::size_t>(w)] = FloatWord(8, static_cast<float>(w), {10, w, 1, 2});
    desktop.When(IDD_GRAFICAS)
        .After(kFastPhaseMs)
        .Click(IDC_TRD_RADIO_FIRST + 1)
        .Check(IDC_TRD_FAST_FRAMES)
        .Click(IDC_TRD_EXPORT)
        .After(1000)
        .Click(IDCANCEL);
    desktop.AnswerMessageBox(IDNO, "Do you want to open Excel?");
    RunDialog();
    const std::string file = Read("grafica_2.csv");
    const std::size_t at = file.find("1.000,10:01,1/02\r\n2.000,\r\n");
    ASSERT_NE(at, std::string::npos) << file;
    // Only the first sample of each frame keeps its time and date, so samples 1 and 9 are complete
    // and the others end at the comma.
    EXPECT_TRUE(file.ends_with("8.000,\r\n9.000,10:09,1/02\r\n10.000,\r\n11.000,\r\n12.000,\r\n13.000,\r\n")) << file;
    EXPECT_EQ(FramesOf("1E7C01").size(), 2u);
}

TEST_F(ExpandedTrendsTest, ExpandedExportReadsTheLastThousandFromTheAreaStart) {
    MemoryBank& bank = Device().Bank(1);
    // The counter is stored low byte first: D2 and 04 make 0x04D2, which is 1234. It is more than
    // the thousand samples kept, so the export has to limit itself to the stored ones.
    bank.Write(2, 0xD2); // counter of trend 1: 1234, low byte first
    bank.Write(3, 0x04);
    const auto bits = std::bit_cast<std::uint32_t>(12.5f);
    // Samples begin at address 34 and hold the float low byte first, the reverse of the order in
    // an ordinary trend word.
    for (int i = 0; i < 4; ++i)
        bank.Write(34 + i, static_cast<std::uint8_t>(bits >> (8 * i)));
    // The next four bytes are hour, minute, day and month, so the values 4 to 7 read as 4:05 on
    // 6/07.
    for (int i = 4; i < 8; ++i)
        bank.Write(34 + i, static_cast<std::uint8_t>(i));
    desktop.When(IDD_GRAFICAS).After(kFastPhaseMs).Check(IDC_TRD_EXPANDED).Click(IDC_TRD_EXPORT).After(1000).Click(IDCANCEL);
    desktop.AnswerMessageBox(IDNO, "Do you want to open Excel?");
    RunDialog();
    const std::string file = Read("grafica_1_XP.csv");
    EXPECT_TRUE(file.starts_with("Expanded graph number 1\r\n(1234) samples since the last erasure of records, only "
                                 "the last 1,000 readings are stored.\r\n"))
        << file.substr(0, 200);
    EXPECT_NE(file.find("Value, Time, Date\r\n12.500,4:05,6/07\r\n"), std::string::npos);
    std::size_t lines = 0;
    // The offset of 18 lands on the line feed that ends the heading, and each search starts one
    // character further, so the heading's own line end is not counted.
    for (std::size_t at = file.find("Value, Time, Date\r\n") + 18; (at = file.find("\r\n", at + 1)) != std::string::npos;)
        ++lines;
    EXPECT_EQ(lines, 1000u);
    std::size_t sampleReads = 0;
    // The address follows the three leading characters and the six of the command. Reads below 34
    // fetch counters and are left out.
    for (const std::string& frame : FramesOf("1E7101"))
        sampleReads += HexToWord(9, frame) >= 34;
    // A sample takes 8 bytes and a read fetches two, so a thousand samples need 500 reads.
    EXPECT_EQ(sampleReads, 500u) << "two samples a read";
}

// The 3K count is still 0 in this fixture. The export must still produce a file with its headings,
// and not fail or read samples.
TEST_F(ExpandedTrendsTest, ThreeKExportWithACountOfZeroWritesTheHeadingsOnly) {
    desktop.When(IDD_GRAFICAS)
        .After(kFastPhaseMs)
        .Click(IDC_TRD_RADIO_FIRST + 2)
        .Check(IDC_TRD_3K_SAMPLES)
        .Click(IDC_TRD_EXPORT)
        .After(1000)
        .Click(IDCANCEL);
    desktop.AnswerMessageBox(IDNO, "Do you want to open Excel?");
    RunDialog();
    EXPECT_EQ(Read("grafica_3.csv"), "Grafica nr. 3, muestras = 0\r\nMuestra#,Hora, Amperes, Vac\r\n");
}

TEST_F(GraficasTest, RangeExportWritesEachTrendAndAsksNothing) {
    // The limits are entered in reverse, 10 to 3, and the export still covers trends 3 to 10.
    desktop.When(IDD_GRAFICAS)
        .After(kFastPhaseMs)
        .SetText(IDC_TRD_EXPORT_FROM, "10")
        .SetText(IDC_TRD_EXPORT_TO, "3")
        .Click(IDC_TRD_EXPORT_RANGE)
        .After(1000)
        .Click(IDCANCEL);
    RunDialog();
    for (int n = 1; n <= kTrendCount; ++n)
        EXPECT_EQ(std::filesystem::exists(ProjectFile(Format("grafica_%d.csv", n))), n >= 3 && n <= 10) << n;
    // A single export ends with a question about Excel; a range must not stop for it after each
    // file.
    EXPECT_TRUE(desktop.MessageBoxes().empty());
    EXPECT_EQ(g_trendBatchExport, 0);
}

// --- the plot ---

TEST_F(GraficasTest, PlotReadsTheSamplesThenDrawsThemScaled) {
    PutHeader(1, kObjAI, 3, 5, 4);
    SimTrendLog& log = Device().Trend(0);
    // Includes a negative value and a zero, so that the scaling has to place the zero line above
    // the bottom of the value range.
    const float values[] = {500, -20, 250, 0, 125};
    for (int w = 1; w <= 5; ++w)
        log.words[static_cast<std::size_t>(w)] = FloatWord(4, values[w - 1]);
    desktop.When(IDD_GRAFICAS).After(kFastPhaseMs).Click(IDC_TRD_VIEW).After(1000).Do([](CDialog& d) {
        const TrendPlotState& p = Trends(d).m_plot;
        EXPECT_TRUE(p.loaded);
        // Five samples give a count of 6, since the header word is counted with them. An empty
        // trend therefore has a count of 1.
        EXPECT_EQ(p.count, 6);
        EXPECT_FLOAT_EQ(p.max, 500);
    });
    desktop.When(IDD_GRAFICAS).After(1000).Click(IDCANCEL);
    RunDialog();
    const PaintRecord* paint = desktop.LastPaint(IDD_GRAFICAS, IDC_TRD_PLOT);
    ASSERT_NE(paint, nullptr);
    WritePng("trend-plot.png", RenderToImage(paint->canvas)); // for people to look at
    // Compares the recorded drawing operations as text, so a difference names the operation that
    // changed and does not depend on how pixels are rendered.
    ExpectGoldenBytes("TrendPlot.txt", paint->canvas.Dump());
}

// A trend with its header and no sample: the chart says so over its axes, and
// draws no bar.
TEST_F(GraficasTest, PlotOfATrendWithoutSamplesShowsItsAxesAndSaysSo) {
    PutHeader(1, kObjAI, 3, 5, 4); // every word after the header is the end mark
    // Kept so that the language can be put back after the loop.
    const int language = g_language;
    // Runs in two languages, because the message drawn on the chart is translated.
    for (int lang : {1, 2}) {
        SCOPED_TRACE(lang);
        g_language = lang;
        desktop.When(IDD_GRAFICAS).After(kFastPhaseMs).Click(IDC_TRD_VIEW).After(1000).Do([](CDialog& d) {
            EXPECT_TRUE(Trends(d).m_plot.loaded);
            EXPECT_EQ(Trends(d).m_plot.count, 1);
        });
        desktop.When(IDD_GRAFICAS).After(1000).Click(IDCANCEL);
        RunDialog();
        const PaintRecord* paint = desktop.LastPaint(IDD_GRAFICAS, IDC_TRD_PLOT);
        ASSERT_NE(paint, nullptr);
        const std::string said = lang == 1 ? "No samples stored" : W("Aucun échantillon enregistré");
        int inside = 0;
        // Counts the message only when it starts within the plot area, away from the margins where
        // scales and titles may be drawn.
        for (const TextOp& text : paint->canvas.All<TextOp>())
            if (text.text == said && text.at.x > 30 && text.at.x < 540 && text.at.y > 20 && text.at.y < 360) ++inside;
        EXPECT_EQ(inside, 1) << paint->canvas.Dump();
        // The value axis up the left and the zero line along the bottom, solid black.
        int axes = 0;
        // The axes are picked out by colour and direction, so grid lines in another colour do not
        // count.
        for (const LineOp& line : paint->canvas.All<LineOp>())
            if (line.pen.color == RGB(0, 0, 0) && (line.from.x == line.to.x || line.from.y == line.to.y)) ++axes;
        EXPECT_EQ(axes, 2);
        // Bars are drawn as rectangles, so a second one would mean that a bar was drawn for a
        // sample that does not exist.
        EXPECT_EQ(paint->canvas.All<RectangleOp>().size(), 1u) << "the plot area, no bar";
    }
    g_language = language;
}

} // namespace
