// CLogic::WalkProgram, the frame every whole-program walk runs on, with its
// stop rules and the patch report of the gateway database check.

#include "plc/ProgramWalk.h"

#include <algorithm>

#include "device/PortReport.h"
#include "device/ReportWriter.h"
#include "link/CommPort.h"
#include "platform/io/Console.h"
#include "platform/io/Encoding.h"
#include "platform/io/TextFile.h"
#include "platform/ui/MessageLoop.h"
#include "plc/BlockTransfer.h"
#include "plc/Logic.h"
#include "plc/LogicFile.h"
#include "plc/SearchCriteria.h"
#include "resources/celmora/PlcTemplates.h"
#include "state/RunMode.h"
#include "state/Settings.h"

const Texts6 kWalkProgressText = {
    W("Generando documentación %d de %d"),     "Generating documentation %d of %d",
    W("Génération de documentation %d de %d"), "Erzeugungsdokumentation %d von %d",
    "Generazione documentazione %d di %d",     "Genereren van documentatie %d van %d",
};

namespace {

constexpr const char* kPatchOpenError = "Error opening OUT_ASSGN_PATCH file .";

} // namespace

// --- the stop rules ---

void WalkStops::Raise(int blockNumber, const LogicBlock& block) {
    // Taking the maximum means a jump back, or one to a nearer block, never pulls the reach in
    // again.
    const BlockFlow flow = FlowOf(block.type);
    if (flow == BlockFlow::Jump) reach_ = std::max(reach_, JumpTarget(blockNumber, block));
    if (flow == BlockFlow::Call) reach_ = std::max(reach_, CallTarget(block));
}

// The last index ends the walk whatever the options say. Otherwise the block must be a program end
// numbered above the reach: with a reach of 50, an END in block 50 (index 49) lets the walk go on
// and one in block 51 ends it. To the stored end, the block's number must also have come up to
// storedEndBlock.
bool WalkStops::EndsAfter(int index, int type) const {
    if (index >= kProgramBlocks - 1) return true;
    if (!options_.stopAtFirstEnd || FlowOf(type) != BlockFlow::End || reach_ > index) return false;
    return !options_.toStoredEnd || index + 1 >= options_.storedEndBlock;
}

// For a chain of 5 read at position 2 the rest is 3, so the span is 4; read at block 399 the same
// chain gives 2, since just block 400 follows. A malformed p1, or a position beyond the length,
// gives a span of 1, so the walk still moves forward.
int CommentChainSpan(int blockNumber, const LogicBlock& comment) {
    const int length = ChainLength(comment.p1);
    const int position = ChainPosition(comment.p1);
    const int rest = IsChainWellFormed(comment.p1) && position <= length ? length - position : 0;
    return std::min(rest, kProgramBlocks - blockNumber) + 1;
}

// --- the patch report ---

const char* PatchReportName(int plc) {
    return plc == 1 ? "OUT_ASSGN_PATCH2.TXT" : "OUT_ASSGN_PATCH.TXT";
}

std::string PatchReportHeading(int plc) {
    return Format(
        "GTW7 output assign patch report for PLC-%d.\nThe following instructions should be reviewed "
        "for correct channel number in both source and destination:\n\n",
        plc + 1);
}

std::string PatchSeparatorLine(int blockNumber) {
    return Format(
        "+ - - - - - - - - - - - - - - - - - - - - - - <INSTR#-%03d>  - - - - - - - - - - - - - - - - - "
        "- - - - - - +\n",
        blockNumber);
}

// --- the walk ---

void CLogic::CacheBlockForSearch(int index, BlockCache& cache) {
    // Stores the block the view holds, not one read for this index, so m_view.block must be set
    // first. The walk uses this to put the first block of a comment chain at the indices of the
    // whole chain.
    CacheBlock(cache, index, m_view.block);
}

WalkResult CLogic::WalkProgram() {
    const std::unique_ptr<ProgramWalkReport> report = MakeWalkReport();
    const bool toStoredEnd = m_walkToStoredEnd != 0;
    report->Prepare();
    m_searchLimit = 0;
    // Nothing is disabled or opened yet, so fields that do not validate need no clean-up.
    if (!UpdateData(TRUE)) return WalkResult::NotStarted;
    DisableEditorControls();
    const UINT shownBefore = m_blockNumber;
    ShowFirstBlock();
    ResetWalkCounters();
    m_blockCache = BlockCache{};
    m_chains.first = 0;
    if (!OpenPortOrReport(kPlcPortErrorText)) {
        EndDialog(IDCANCEL);
        return WalkResult::NotStarted;
    }
    BeginWaitCursor();
    const int busyBefore = m_busy;
    m_busy = 1; // the timer stays out of the walk

    ReportWriter patch = ReportWriter::InProject(PatchReportName(g_activePlc), {.failureText = ""});
    // The patch report is closed before the viewer gets its path, and m_blockNumber is put back
    // before the fields are shown and the block is read again. m_busy returns to its earlier value
    // last, after the viewer call.
    const auto finish = [&](WalkResult result, bool showReport) {
        if (patch.IsOpen()) patch.Close();
        OpenCommPort(g_portName, 0);
        EndWaitCursor();
        m_blockNumber = shownBefore;
        UpdateData(FALSE);
        ReadBlock();
        if (result == WalkResult::Completed) report->Notices();
        if (showReport && !m_quietWalk) {
            const std::string shown = m_patchReport ? patch.Path() : report->Path();
            if (!shown.empty()) ShowInTextViewer(shown);
        }
        EnableEditorControls();
        m_busy = busyBefore;
        return result;
    };
    if (m_patchReport) {
        if (!patch.TryOpen()) {
            AfxMessageBox(kPatchOpenError);
            return finish(WalkResult::NoReport, false);
        }
        patch.Text(PatchReportHeading(g_activePlc));
    }
    if (!report->Open()) return finish(WalkResult::NoReport, true);

    m_searchStop = 0;
    WalkStops stops({.stopAtFirstEnd = m_stopAtFirstEnd == 1,
                     .toStoredEnd = toStoredEnd,
                     .storedEndBlock = m_storedEndBlock});
    // The checksum sums what the restore wrote, the blocks up to the stored end block.
    const auto sum = [&](int blockNumber, const LogicBlock& block) {
        if (!toStoredEnd || blockNumber <= m_storedEndBlock)
            m_checksum = AddBlockToChecksum(m_checksum, blockNumber, block, g_activePlc);
    };
    const auto left = [this] { return m_cancelled || m_searchStop || IsEnded(); };
    for (int index = 0; index < kProgramBlocks; ++index) {
        if (m_quietWalk) SetDlgItemText(IDC_LOGIC_SEARCH_BLOCK, Format("program end: %d", index + 1));
        // Handling a message can itself cancel or stop the walk, so the test is repeated after the
        // pump.
        if (!left()) PumpMessage();
        if (left()) {
            // The editor is closing: only the files, the port and the cursor are put right.
            report->Cancelled();
            if (patch.IsOpen()) patch.Close();
            OpenCommPort(g_portName, 0);
            EndWaitCursor();
            m_busy = busyBefore;
            return WalkResult::Cancelled;
        }
        report->BlockHeading(index);
        LogicBlock block;
        if (!ReadBlockForBackup(index + 1, block)) {
            // A checksum with a block missing would be of no use, so that walk gives up. Other
            // walks note the error and go on, with kTypeNull given to the stop rule because no
            // type was read.
            if (toStoredEnd) return finish(WalkResult::ReadFailed, false);
            report->ReadError(index);
            if (stops.EndsAfter(index, kTypeNull)) break;
            continue;
        }
        m_view.block = block;
        sum(index + 1, block);
        CacheBlockForSearch(index, m_blockCache);
        ++g_typeCount[static_cast<std::size_t>(block.type & 0xFF)];
        FillExchange();

        WalkBlock walked{.index = index};
        const BlockFlow flow = FlowOf(block.type);
        if (flow == BlockFlow::Comment) {
            walked.chainBlocks = CommentChainSpan(index + 1, block);
            g_otherTypeCount += walked.chainBlocks;
            // The chain's further blocks are cached in any walk but read and summed just by the
            // checksum walk, up to the stored end. For a chain of 4 at block 98 with the stored
            // end at 99, block 99 is read and summed while 100 and 101 are only cached.
            for (int k = 1; k < walked.chainBlocks; ++k) {
                CacheBlockForSearch(index + k, m_blockCache);
                if (!toStoredEnd || index + k + 1 > m_storedEndBlock) continue;
                LogicBlock further;
                if (!ReadBlockForBackup(index + k + 1, further)) return finish(WalkResult::ReadFailed, false);
                sum(index + k + 1, further);
            }
        } else if (flow == BlockFlow::Special) {
            ++g_otherTypeCount;
        }

        // A disabled block does not raise the reach, so a disabled jump cannot keep the walk
        // going.
        if (flow == BlockFlow::Disabled) {
            walked.block = m_view.block;
            report->Disabled(walked);
            ++g_disabledCount;
        } else {
            stops.Raise(index + 1, block);
            // The gateway's own objects go past 255: its assignments are read
            // unpacked by the entry and by the cross references alike.
            const bool packed = HoldsPackedOperands(block.type);
            // Only the view's copy is unpacked, and only now: the checksum and the cache have
            // already taken the block as read.
            if (packed && m_gtw7Database) UnpackBlockOperands(m_view.block);
            if (packed && patch.IsOpen()) {
                walked.patch = &patch;
                walked.patchFirst = NeedsPatchReport(m_view.block.p2 + 1, m_view.block.p4 + 1);
                walked.patchSecond = m_view.block.p9 == kDualAssignMark &&
                                     NeedsPatchReport(m_view.block.p6 + 1, m_view.block.p8 + 1);
                // One separator names the block, also when only its second transfer is copied.
                if (walked.patchFirst || walked.patchSecond) patch.Text(PatchSeparatorLine(index + 1));
            }
            walked.reach = stops.Reach();
            walked.block = m_view.block;
            report->Entry(walked);
        }
        // The loop's own increment then leads past the chain: 4 blocks from index 9 make this 12,
        // and the next read is index 13. The stop rule below sees this last index too.
        index = walked.LastIndex();

        report->BlockEnd(walked);
        // The total shown is never smaller than the current block's number; the search limit is
        // the same total held to the program's size.
        const int reached = std::max(index + 1, stops.Reach());
        SetDlgItemText(IDC_LOGIC_STATUS, Format(Tr6(kWalkProgressText).c_str(), index + 1, reached));
        m_searchLimit = std::min(reached, kProgramBlocks);
        UpdateData(FALSE);
        if (stops.EndsAfter(index, block.type)) break;
    }
    report->Closing();
    m_walkToStoredEnd = 0;
    return finish(WalkResult::Completed, true);
}
