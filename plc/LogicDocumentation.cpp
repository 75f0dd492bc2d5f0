// The documentation report rides on the program walk: every walk (the button,
// the quiet walks of the searches and the checksum, the database check and the
// project save) writes LOGIC_BLOCKS*.TXT as it reads the program.

#include <array>
#include <ctime>
#include <optional>

#include "device/DeviceTexts.h"
#include "device/LadderRows.h"
#include "device/ReportWriter.h"
#include "link/ControllerFacts.h"
#include "link/Points.h"
#include "platform/io/Console.h"
#include "platform/ui/MessageBox.h"
#include "plc/BlockTransfer.h"
#include "plc/DocumentationReport.h"
#include "plc/InstructionBehaviour.h"
#include "plc/Logic.h"
#include "plc/ProgramWalk.h"
#include "plc/ReportCells.h"
#include "resources/celmora/PlcTemplates.h"
#include "schedules/PointLabels.h"
#include "state/Identity.h"
#include "state/Language.h"
#include "state/PlcEditor.h"
#include "state/Project.h"
#include "state/RunMode.h"
#include "state/Settings.h"
#include "state/Version.h"

namespace {

// Gives GetPointLabel the two-argument form that WriteClosingSections takes as its label source.
// The final 0 uses the label cache, where Open passes 1 to load labels afresh.
std::string PointLabel(int kind, int number) {
    return GetPointLabel(static_cast<std::uint8_t>(kind), static_cast<std::uint8_t>(number), 0);
}

} // namespace

// Turns the events of one program walk into the report file. Prepare fixes the layout and time,
// Open creates the writer, and the block events use it unchecked, so they may come only after Open
// returned true. BlockEnd and ReadError keep the last index, which Closing needs for its totals;
// Closing in turn leaves the error result for Notices. The editor is held by reference and must
// outlive the walk.
class DocumentationWalk final : public ProgramWalkReport {
public:
    explicit DocumentationWalk(CLogic& editor) : e_(editor) {}

    void Prepare() override {
        // Read once, so the whole report keeps one layout even if the editor's setting changes
        // during the walk.
        ladder_ = e_.m_ladderLayout != 0;
        // The table is global; without this reset, references from an earlier walk would mix with
        // the new ones.
        ResetCrossReferences(g_crossRefTable, g_language, g_gtw7Standalone != 0,
                             g_dualCoreActive == 1 || g_expandedPointsActive == 1);
        // The label cache is loaded (its dialog may run) before any block is read.
        PointLabel(kObjADB, 1);
        const std::time_t now = std::time(nullptr);
        std::tm local{};
        localtime_r(&now, &local);
        time_ = local;
    }

    bool Open() override {
        const std::string name = DocumentationReportName(g_activePlc, e_.m_gtw7Database != 0);
        report_.emplace(ProjectFilePath(name), ReportOptions{.width = ladder_ ? kLadderWidth : kAnyWidth});
        if (!report_->TryOpen()) {
            // Said, and no viewer starts on a report that is not there.
            if (g_commandLineMode)
                ConsoleWrite("\n" + Tr6(kTextWriteDisc, 1) + " " + report_->Path() + "\n");
            else
                report_->TellFailure();
            // With no writer left, Path returns an empty string instead of naming a file that
            // could not be opened.
            report_.reset();
            return false;
        }
        if (ladder_) GetPointLabel(kObjRemote, 51, 1); // labels afresh before the boxes use them
        WriteReportStart(*report_, Start());
        return true;
    }

    void BlockHeading(int index) override { WriteBlockHeading(*report_, ladder_, index); }

    void ReadError(int index) override {
        WriteBlockReadError(*report_, g_language);
        // A block that failed to read still counts as reached, so the closing sections cover the
        // program up to it.
        lastIndex_ = index;
    }

    void Disabled(const WalkBlock& walked) override {
        WriteDisabledBlock(*report_, ladder_, g_language, walked.block.type);
    }

    void Entry(const WalkBlock& walked) override {
        // A failed read shows 0, never an earlier block's value.
        BlockView view{.block = walked.block};
        // A type without its own read function keeps the plain view. The view is moved into the
        // function, so its result has to be assigned back.
        if (const auto read = BehaviourOf(view.block.type).reportReads)
            view = read(std::move(view), walked, ladder_);
        // The entry points at the walked block and at editor data, so it is good only during this
        // call. It continues when the walk reaches further than its index: reach 12 at index 10 is
        // true, reach 10 is false.
        DocEntryContext entry{
            .report = *report_,
            .view = view,
            .index = walked.index,
            .ladder = ladder_,
            .language = g_language,
            .continues = walked.reach > walked.index,
            .readPoint = [](int kind, int number) { return ReadObjectValue(kind, number); },
            .sectionLabelAt = [](int index) { return ReadSectionLabelAt(index); },
            .walked = &walked,
            .readResultRegister = [](int number) { return ReadResultRegister(number); },
            .chains = &e_.m_chains,
            .showBlockNumber =
                [this](int blockNumber) { e_.m_blockNumber = static_cast<UINT>(blockNumber); }};
        WriteBlockEntry(entry);
    }

    void BlockEnd(const WalkBlock& walked) override {
        WriteBlockEnd(*report_, ladder_);
        // References are filed under the last index of the walked block, which for a block
        // spanning several is the end of the span. The stored block is used, not the view prepared
        // for display.
        RecordBlockReferences(walked.LastIndex(), walked.block, g_crossRefTable,
                              [](int kind, int number) { return ReadObjectValue(kind, number); });
        lastIndex_ = walked.LastIndex();
    }

    // A cancelled report ends with the cancel line, without totals or cross references. The writer
    // is closed but kept, so Path still gives the file's name.
    void Cancelled() override {
        WriteCancelLine(*report_);
        report_->Close();
    }

    void Closing() override {
        const ClosingCounts counts{.lastIndex = lastIndex_,
                                   .typeCount = &g_typeCount,
                                   .otherTypeCount = g_otherTypeCount,
                                   .disabledCount = g_disabledCount};
        e_.SetDlgItemText(IDC_LOGIC_STATUS, "Generating cross refrences...");
        // The result is only kept here; Notices shows the message separately, so no message box
        // holds up closing the file.
        possibleErrors_ = WriteClosingSections(*report_, counts,
                                               {.language = g_language,
                                                .gtw7Database = e_.m_gtw7Database != 0,
                                                .firmwareVersion = g_firmwareVersion},
                                               g_crossRefTable, e_.m_blockCache, PointLabel);
        e_.m_errorCount = g_crossRefCounters.errors;
        report_->Close();
    }

    void Notices() override {
        // Walks made for a project transfer or run quietly by a search or the checksum still write
        // the report but must not stop for a message box.
        if (g_projectTransferActive || e_.m_quietWalk) return;
        if (possibleErrors_) AfxMessageBox(Tr6(kPossibleErrorsText));
    }

    std::string Path() const override { return report_ ? report_->Path() : std::string(); }

private:
    ReportStart Start() const {
        // tm_year counts from 1900, so 124 gives 2024. Values up to 80 are taken as two-digit
        // years of this century: 5 gives 2005.
        const int year = time_.tm_year > 80 ? time_.tm_year + 1900 : time_.tm_year + 2000;
        return {.ladder = ladder_,
                .language = g_language,
                .plc = g_activePlc,
                .gtw7Database = e_.m_gtw7Database != 0,
                .dualCore = g_dualCoreActive == 1,
                .expandedPoints = g_expandedPointsActive == 1,
                .day = time_.tm_mday,
                .month = time_.tm_mon + 1,
                .year = year,
                .hour = time_.tm_hour,
                .minute = time_.tm_min,
                .second = time_.tm_sec,
                .identityText = g_identityText,
                .identityCode = g_identityPrefix,
                .versionMajor = g_programVersion.major,
                .versionMinor = g_programVersion.minor,
                .projectFolder = g_ProyectoTq8};
    }

    CLogic& e_;
    bool ladder_ = true;
    std::tm time_{};
    std::optional<ReportWriter> report_;
    int lastIndex_ = 0;
    bool possibleErrors_ = false;
};

// A new object for each walk, so the writer, last index and error flag of an earlier walk cannot
// carry over.
std::unique_ptr<ProgramWalkReport> CLogic::MakeWalkReport() {
    return std::make_unique<DocumentationWalk>(*this);
}

void CLogic::GenerateDocumentation() {
    // The walk itself writes the report through MakeWalkReport's object. The quiet flag is not set
    // here, so a possible-errors message can appear at the end.
    WalkProgram();
}
