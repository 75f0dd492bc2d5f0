// The label editor's three long operations: the listings of the labels, the
// reindexing of the controller's table, and the restore with reindexing of
// firmware 3.0 and later.

#include <algorithm>

#include "device/ExternalPrograms.h"
#include "device/ReportWriter.h"
#include "link/LinkLog.h"
#include "link/LinkState.h"
#include "link/Points.h"
#include "link/Tables.h"
#include "platform/io/Clock.h"
#include "platform/io/Process.h"
#include "platform/io/TextFile.h"
#include "resources/celmora/LabelTemplates.h"
#include "schedules/Label.h"
#include "schedules/LabelCache.h"
#include "schedules/LabelListings.h"
#include "schedules/LabelTexts.h"
#include "schedules/PointLabels.h"
#include "state/Project.h"
#include "state/RunMode.h"
#include "state/Settings.h"

namespace {

constexpr int kFinderWaitMs = 50;
constexpr int kEnhancedFinderWaitMs = 250;
constexpr int kClearWaitMs = 1000;
constexpr int kLastLabelsWaitMs = 800; // after each of the last labels and after the name
// Zero-based, so the slow writes begin with label 199.
constexpr int kFirstSlowLabel = 198;

enum DocTarget { kTextViewer = 0, kSpreadsheet = 1, kBrowser = 2 };

bool WithValue(int type) {
    return type == kObjADF || type == kObjADI || type == kObjADB;
}

} // namespace

// --- the listings ---

void CLabel::DocumentLabels() {
    // Writes the text listing in two parts, the controller's table read record by record and then
    // the points by type named through GetPointLabel, and after it the CSV and HTML tables from
    // the same names. Outside a project transfer the label in the fields goes to the controller
    // first, so that the table read back includes it.
    if (!UpdateData(TRUE)) return;
    if (!InProjectTransfer()) WriteLabelRecord();
    EnableButtons(false);
    GetPointLabel(kObjBI, 1, 1); // the regions are named from a fresh cache
    // The clamp keeps the value a valid count; at 0 the table part has no label lines.
    const int last = std::clamp(m_lastUsedLabel, 0, kLabelCount);
    const auto label = [](int type, int number) {
        return GetPointLabel(static_cast<std::uint8_t>(type), static_cast<std::uint8_t>(number), 0);
    };
    // Applies to the points by type in the three files; the controller's table at the head of the
    // text listing shows its labels whether empty or not.
    const auto listed = [this](const std::string& text) { return m_docEmptyLabels || !IsEmptyLabel(text); };

    ReportWriter txt = ReportWriter::InProject(kLabelsTxt, {.failureText = Tr6(kLabelWriteDisc)});
    if (txt.Open()) {
        txt.Text(TxtHeader(m_controllerName, g_busAddress, last));
        {
            LongOperation work(*this, &m_progress, 1, std::max(last, 1));
            for (int n = 1; n <= last; ++n) {
                work.Pump();
                work.Position(n);
                const std::optional<LabelRecord> record = ReadRecordAt(n - 1);
                if (!record) {
                    Tell(Tr6(kLabelReadError));
                    EndAfterFailure(
                        Format("label %d not read: the listing of the controller's table ends there", n));
                    // The break ends just the table part: the points by type and the other two
                    // files are still written, since they take their names from GetPointLabel and
                    // not from these records.
                    break;
                }
                txt.Text(TxtControllerLine(n, *record));
                ShowStatus(Format("Generating: %d", n));
            }
        }
        txt.Text(TxtRegionsHeading());
        for (int type = 1; type <= kLastListedType; ++type) {
            ShowStatus("Reading...");
            txt.Text(TxtSectionTitle(type));
            for (int number = 1; number <= SectionPointCount(type); ++number) {
                const std::string name = label(type, number);
                ShowStatus(Format("Indexing: %s-%d", ShortTypeName(type).c_str(), number));
                // Tested before the value is read, so a point left out of the listing costs no
                // value read.
                if (!listed(name)) continue;
                if (m_docCurrentValues && WithValue(type)) {
                    float value = 0;
                    // The call takes a zero-based point, so number 1 is read as 0. After a failed
                    // read the point still gets its line, with an empty value passed on.
                    const bool read = ReadPointValue(0, g_busAddress, type, number - 1, value) == kPointOk;
                    txt.Text(
                        TxtValueLine(type, number, name, read ? std::optional<float>(value) : std::nullopt));
                } else {
                    txt.Text(TxtPointLine(type, number, name));
                }
            }
        }
        if (!txt.Close()) NoteProblem(txt.Path() + " cannot be written");

        // The CSV and HTML files are reached only when the text listing opened, but a failure of
        // the CSV does not keep the HTML from being written.
        ReportWriter csv = ReportWriter::InProject(kLabelsCsv, {.failureText = Tr6(kLabelWriteDisc)});
        if (csv.Open()) {
            csv.Text(CsvHeader(m_controllerName, g_busAddress));
            for (int type = 1; type <= kLastTableType; ++type) {
                ShowStatus("Generating Excel/CSV...");
                csv.Text(CsvSectionTitle(type));
                for (int number = 1; number <= SectionPointCount(type); ++number)
                    if (const std::string name = label(type, number); listed(name))
                        csv.Text(CsvPointLine(type, number, name));
            }
            if (!csv.Close()) NoteProblem(csv.Path() + " cannot be written");
        } else {
            NoteProblem(csv.Path() + " cannot be written");
        }

        ReportWriter html = ReportWriter::InProject(kLabelsHtml, {.failureText = Tr6(kLabelWriteDisc)});
        if (html.Open()) {
            html.Text(HtmlHeader(m_controllerName, g_busAddress));
            for (int type = 1; type <= kLastTableType; ++type) {
                ShowStatus("Genetaring HTML...");
                html.Text(HtmlSectionTitle(type));
                for (int number = 1; number <= SectionPointCount(type); ++number)
                    if (const std::string name = label(type, number); listed(name))
                        html.Text(HtmlPointLine(type, number, name));
            }
            html.Text(HtmlEnd());
            if (!html.Close()) NoteProblem(html.Path() + " cannot be written");
        } else {
            NoteProblem(html.Path() + " cannot be written");
        }
    } else {
        NoteProblem(txt.Path() + " cannot be written");
    }

    g_labelDocTarget = m_docTarget;
    // Nobody to show it to in a project transfer or a command-line run.
    if (!InProjectTransfer() && !g_commandLineMode) {
        ProcessResult started;
        if (m_docTarget == kSpreadsheet)
            started = StartSpreadsheet(ProjectFilePath(kLabelsCsv));
        else if (m_docTarget == kBrowser)
            started = StartBrowser(ProjectFilePath(kLabelsHtml));
        else
            started = OpenTextViewer(ProjectFilePath(kLabelsTxt));
        if (!started.started) Tell(Tr6(kProgramStartError));
    }
    EnableButtons(true);
}

// --- reindexing ---

void CLabel::ReindexLabels() {
    // Reads the used part of the table into memory, rearranges it there and writes it back over
    // the same slots, then saves the controller's name and the LCD finder, which depends on the
    // new order.
    if (!UpdateData(TRUE)) return;
    if (!InProjectTransfer()) WriteLabelRecord();
    EnableButtons(false);
    // A value outside 0 to 200 is not clamped as in the listing; the whole table is taken instead,
    // so -1 gives 200 where the clamp would give 0.
    const int last = m_lastUsedLabel >= 0 && m_lastUsedLabel <= kLabelCount ? m_lastUsedLabel : kLabelCount;

    std::vector<LabelEntry> records;
    {
        LongOperation work(*this, &m_progress, 1, std::max(last, 1));
        for (int i = 0; i < last; ++i) {
            work.Pump();
            work.Position(i + 1);
            const std::optional<LabelRecord> record = ReadRecordAt(i);
            if (!record) {
                Tell(Tr6(kLabelReadError));
                EndAfterFailure(Format("label %d not read: nothing was reindexed", i + 1));
                EnableButtons(true);
                return;
            }
            records.push_back({record->type, record->number, record->nameBytes});
            ShowStatus(Format("Reindex+sort: %d", i + 1));
        }
    }
    const ReindexedLabels labels = ReindexLabelTable(records);

    WriteFrame(CommandFFrame());
    {
        // Once begun, the table is written to its end: half a table would hold
        // labels twice.
        LongOperation work(*this, &m_progress, 1, std::max(last, 1));
        // Runs to the number read, not to the number kept: with 120 read and 95 kept, slots 96 to
        // 120 are written as well, because stopping at 95 would leave their old records in place.
        for (int k = 0; k < last; ++k) {
            const LabelEntry& e = labels.entries[static_cast<std::size_t>(k)];
            work.Position(k + 1);
            if (!WriteFrame(LabelWriteFrame(k, e.type, e.number, e.name))) {
                Tell(Tr6(kLabelWriteDevice));
                EndAfterFailure(Format("label %d not written: the reindexing ended there", k + 1));
                EnableButtons(true);
                return;
            }
            PumpMessage();
            ShowStatus(Format("Writing back: %d", k + 1));
        }
    }
    ShowStatus("Reindex done.");
    m_lastUsedLabel = labels.kept;
    if (!InProjectTransfer())
        Tell(Format(Tr6(kReindexReport).c_str(), last, last - labels.kept, labels.kept));
    // An empty name box leaves the controller's name alone.
    if (UpdateData(TRUE) && !m_controllerName.empty()) SaveDeviceName();
    WriteLcdFinder(labels, false);
    EnableButtons(true);
}

// Stores the First result for ADB, ADI and ADF in EEPROM, then sends one more frame built from the
// whole result. It must run after the label writes and get the same ReindexedLabels, since the
// finder holds for that order alone. showSteps also adds the longer wait after the last frame.
void CLabel::WriteLcdFinder(const ReindexedLabels& labels, bool showSteps) {
    const struct {
        int address;
        int type;
        const char* step;
    } finders[] = {{kFinderFirstAdb, kObjADB, "Store LCD for ADB"},
                   {kFinderFirstAdi, kObjADI, "Store LCD for ADI"},
                   {kFinderFirstAdf, kObjADF, "Store LCD for ADF"}};
    for (const auto& finder : finders) {
        WriteFrame(EepromWriteFrame(finder.address, labels.First(finder.type)));
        if (showSteps) ShowStatus(finder.step);
        Sleep(kFinderWaitMs);
    }
    if (showSteps) ShowStatus("Store enhanced LCD finder");
    WriteFrame(EnhancedFinderFrame(labels));
    if (showSteps) Sleep(kEnhancedFinderWaitMs);
}

// --- the restore with reindexing ---

bool CLabel::OnEfficientRestore() {
    Sleep(100);
    bool done = false;
    // The lambda captures done by reference and done is returned right after, so the runner has to
    // call it before returning. If it is not called at all, the result stays false.
    RunSectionRestore("Label(1324)",
                      [&](const std::vector<RecordFromLines>& records) { done = WriteReindexed(records); });
    return done;
}

// Needs at least one record, and two bytes or more in each: bytes 0 and 1 are the type and the
// number, the name follows, and the last record supplies the controller's name. The cache is
// filled first; then the table is cleared, the labels and the name are written, and the finder and
// the cache file are brought in line.
bool CLabel::WriteReindexed(const std::vector<RecordFromLines>& records) {
    LongOperation work(*this, &m_progress);
    std::vector<LabelEntry> entries;
    for (const RecordFromLines& r : records)
        entries.push_back({r.bytes[0], r.bytes[1], std::string(r.bytes.begin() + 2, r.bytes.end())});
    m_controllerName = entries.back().name;
    const ReindexedLabels labels = ReindexLabelTable(entries);
    m_lastUsedLabel = labels.kept;
    for (int i = 0; i < kControllerNameIndex; ++i) {
        const LabelEntry& e = labels.entries[static_cast<std::size_t>(i)];
        LabelCacheEntry& cached = g_labelCache[static_cast<std::size_t>(i)];
        cached.type = static_cast<std::uint8_t>(e.type);
        // The record's number counts from zero and the cache's from one, so number 0 is cached as
        // point 1.
        cached.number = static_cast<std::uint8_t>(e.number + 1);
        cached.SetName(e.name);
    }

    g_extraWriteDelay = 1;
    // Raised for the clearing frame alone and lowered before the label writes follow.
    g_resetRequested = 1;
    WriteFrame(TableWriteFrame(kTableRam, kRamCommit, kClearLabelTable, {}));
    g_resetRequested = 0;
    Sleep(kClearWaitMs);
    m_progress.SetRange32(1, std::max(labels.kept, 1));
    WriteFrame(CommandFFrame());

    // Unlike ReindexLabels this stops at the kept labels, since the table was cleared beforehand
    // and has no old records behind them.
    for (int i = 0; i < labels.kept; ++i) {
        const LabelEntry& e = labels.entries[static_cast<std::size_t>(i)];
        if (!WriteFrame(LabelWriteFrame(i, e.type, e.number, LabelNameField(e.name, '?')))) {
            // The cache was filled for a table the controller does not hold.
            InvalidateLabelCache();
            g_labelCacheComplete = 0;
            Tell(Tr6(kLabelWriteDevice));
            EndAfterFailure(Format("label %d not written: the restore ended there", i + 1));
            return false;
        }
        PumpMessage();
        ShowStatus(Format("Label (e) write: %d", i + 1));
        MarkRecord();
        work.Position(i + 1);
        if (i >= kFirstSlowLabel) Sleep(kLastLabelsWaitMs);
    }

    ShowStatus("Done with labels");
    Sleep(100);
    // The name goes separately, to its own slot with type and number 0, as the loop above covers
    // just the kept labels.
    const std::string nameFrame =
        LabelWriteFrame(kControllerNameIndex, 0, 0, LabelNameField(m_controllerName, '?'));
    ShowStatus("Change device name");
    Sleep(10);
    WriteFrame(nameFrame);
    ShowStatus("Change device name sent");
    Sleep(kLastLabelsWaitMs);
    ShowStatus("Change device name executed");
    Sleep(10);
    work.Position(0);
    MarkRestoreDone();
    UpdateData(FALSE);

    WriteLcdFinder(labels, true);

    // Read after the writes, so that the file carries the stamp the controller holds now. When the
    // read fails, the file gets stamp 0 and no "[FIN]" line, and so is not taken as current.
    const std::optional<unsigned> stamp = ReadLabelStamp(StampAddress());
    WriteLabelCacheFile(CacheFilePath(), stamp.value_or(0), stamp.has_value());
    AppendLinkLog(kCommSeqLog,
                  "\n\n" + TimeStamp(GetLocalTime()) + "--->[CLabel::OnEfficientRestore]--->[done here!]\n");
    return true;
}
