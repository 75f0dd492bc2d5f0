// CLogic::ReadBlock, the refresh of the current block: its result, its definition
// with the live state, the hand-off record, the further values its description
// and symbol show, the description, the comment chain and the drawing.

#include <algorithm>

#include "device/InstructionExchange.h"
#include "device/PortReport.h"
#include "link/CommPort.h"
#include "link/LinkState.h"
#include "link/Points.h"
#include "platform/io/Clock.h"
#include "platform/io/Console.h"
#include "platform/io/Encoding.h"
#include "platform/io/TextFile.h"
#include "plc/BlockDescription.h"
#include "plc/BlockTransfer.h"
#include "plc/InstructionBehaviour.h"
#include "plc/Logic.h"
#include "resources/celmora/PlcTemplates.h"
#include "schedules/PointLabels.h"
#include "state/Identity.h"
#include "state/RunMode.h"
#include "state/Settings.h"

namespace {

// Reads the block typed in the dialog from the controller and brings the dialog up to date with
// it. RefreshBlock opens the port, does the reads, fills m_view and the hand-off record, describes
// the block and closes the port. ReadBlock then draws, or sends a comment block through ChainStep,
// which may move to the chain's first block and refresh once more. Drawing comes last because the
// picture is made from m_view. An end of Stopped means that nothing more is to be done for this
// refresh.
constexpr float kFirmwareResultRead = 3.122f; // the result read exists above this version
constexpr float kFirmwareActivity = 1.14f;    // the live read carries the PLC activity byte from here on
constexpr int kMaxReadCredit = 5;
// Must not be lower than the painter's warning threshold of three, or the count kept here would
// never reach it.
constexpr int kMaxIdleReads = 3;
constexpr int kPortFailuresToClose = 3;
constexpr int kLiveRetryMs = 250;
constexpr int kReadFailMessageMs = 50;

// Every translation must keep %d before %s, because the block number and the result text are
// passed in that order.
const Texts6 kReadingText = {
    W("Leyendo instrucción %d %s"), "Reading instruction %d %s",  "Lecture d'instruction %d %s",
    "Anweisung lesen %d %s",        "Lettura d'istruzione %d %s", "Instructie lezen %d %s",
};
constexpr const char* kCommFailOnRead = "Comm fail on read 2.";
constexpr const char* kCorruptChain =
    "Multiple linked instruction (long comment) seems to have a corrupt sequence";
constexpr const char* kBrokenChain =
    "Multiple linked instruction (long comment) seems to have a broken sequence";

} // namespace

// While Read is locked (on line, a walk) the refresh takes the typed block itself.
void CLogic::OnOK() {
    // The base class's OnOK is not called, so Enter refreshes the block and does not close the
    // dialog.
    CWnd* read = GetDlgItem(IDC_LOGIC_READ);
    if (read && read->IsWindowEnabled()) ReadBlock();
}

void CLogic::ReadBlock() {
    if (RefreshBlock() == RefreshEnd::Stopped) return;
    if (FlowOf(m_view.block.type) == BlockFlow::Comment)
        ChainStep();
    else
        DrawBlock();
}

CLogic::RefreshEnd CLogic::RefreshBlock() {
    g_gtw7DatabaseMode = m_gtw7Database;
    // Input that cannot be read as a number ends the refresh with block 1 put in the field. A
    // number that is merely out of range, below, is replaced by 1 and the refresh goes on with
    // that block.
    if (!UpdateData(TRUE)) {
        m_blockNumber = 1;
        UpdateData(FALSE);
        return RefreshEnd::Stopped;
    }
    if (m_blockNumber == 0 || m_blockNumber > static_cast<UINT>(kProgramBlocks)) {
        m_blockNumber = 1;
        UpdateData(FALSE);
    }
    if (commFail) return RefreshEnd::Stopped;
    // Cleared ahead of the reads, so the result of the block shown before cannot pass for this
    // one's if a read fails.
    m_view.resultBit = 0;
    m_view.resultValue = 0;
    if (OpenCommPort(g_portName, 1) != 0) {
        PortOpenFailed();
        return RefreshEnd::Stopped;
    }
    BeginWaitCursor();
    const int blockNumber = static_cast<int>(m_blockNumber);
    std::string resultText;
    if (g_firmwareVersion > kFirmwareResultRead) {
        const std::optional<BlockResultReply> results = ReadBlockResults(blockNumber);
        if (results) m_view.block.type = results->type;
        resultText = BlockResultText(results);
    }
    m_statusText = Format(Tr6(kReadingText).c_str(), blockNumber, resultText.c_str());
    SetDlgItemText(IDC_LOGIC_STATUS, m_statusText);
    if (m_progress.GetSafeHwnd()) m_progress.SetPos(g_plcActivity);

    if (const std::optional<BlockLiveReply> live = ReadBlockLive(blockNumber)) {
        ApplyLiveRead(*live);
        // A fast scan takes only the block, its flags and the activity state; the hand-off record,
        // the operand values, the description and the read credit stay as they were.
        if (g_blockFastScan) return RefreshEnd::Stopped; // the scan's last refresh closes the port
        // Taken before the operands are unpacked, so the record is built from the block as it was
        // read.
        FillExchange();
        if (HoldsPackedOperands(m_view.block.type)) UnpackBlockOperands(m_view.block);
        for (std::size_t i = 0; i < 4; ++i) {
            m_view.opValue[i] = live->opValue[i];
            // The low four flag bits are the operands' states and the high four their validity.
            // Flags of 0x35 set the states of operands 1 and 3 and mark operands 1 and 2 valid.
            m_view.opState[i] = (live->flags >> i) & 1;
            m_view.opValid[i] = (live->flags >> (i + 4)) & 1;
        }
        m_view.shownType = m_view.block.type;
        m_view.gatewayDatabase = m_gtw7Database != 0;
        // Runs after the common fields are set, so the type's own read can replace any of them,
        // shownType included. The view is moved in, so the function must hand back a complete one.
        if (const auto read = BehaviourOf(m_view.block.type).liveRead) m_view = read(std::move(m_view));
        if (const std::optional<std::string> text = DescribeCurrentBlock())
            SetDlgItemText(IDC_LOGIC_DESCRIPTION, *text);
        UpdateData(FALSE);
        m_readCredit = std::min(kMaxReadCredit, m_readCredit + 1);
    } else {
        LiveReadFailed();
    }
    // Reached after a failed live read as well, so the port is closed on both ways.
    OpenCommPort(g_portName, 0);
    EndWaitCursor();
    return RefreshEnd::Tail;
}

void CLogic::PortOpenFailed() {
    if (++m_portFailCount >= kPortFailuresToClose) {
        EndDialog(IDCANCEL); // a port that cannot be opened is no success
        return;
    }
    ReportPortOpenFailure(kPlcPortErrorText);
    EndDialog(IDCANCEL);
}

void CLogic::LiveReadFailed() {
    // The record keeps the last block read: no dialog may take it for this one.
    g_instructionExchange.filled = false;
    // Each good read earns one credit, up to five, and each failure spends one and waits. After
    // five good reads five failures in a row are borne and the sixth closes the dialog.
    if (m_readCredit > 0) {
        --m_readCredit;
        Sleep(kLiveRetryMs);
        return;
    }
    EndDialog(IDCANCEL);
    // EndDialog only marks the dialog to close, so the code below still runs; the flag keeps the
    // message from appearing again.
    if (g_readFailShown) return;
    g_readFailShown = 1;
    Sleep(kReadFailMessageMs);
    AfxMessageBox(kCommFailOnRead, MB_ICONINFORMATION);
    Sleep(kReadFailMessageMs);
}

void CLogic::ApplyLiveRead(const BlockLiveReply& live) {
    if (g_firmwareVersion >= kFirmwareActivity) g_plcActivity = static_cast<std::uint8_t>(live.activity);
    // Only a difference counts, not a rise, so an activity byte that wraps from 255 to 0 is still
    // activity.
    if (g_plcActivity == g_plcActivityPrevious) {
        g_plcActivityChanged = 0;
        m_view.plcIdleReads = std::min(kMaxIdleReads, m_view.plcIdleReads + 1);
    } else {
        g_plcActivityChanged = 1;
        m_view.plcIdleReads = 0;
        g_plcActivityPrevious = g_plcActivity;
    }
    m_view.block = live.block;
    m_view.liveFlags = live.flags;
}

void CLogic::FillExchange() const {
    const LogicBlock shown = ToShownForm(m_view.block);
    InstructionExchangeRecord& record = g_instructionExchange;
    record.type = shown.type;
    int* fields[] = {&record.p1, &record.p2, &record.p3, &record.p4, &record.p5,
                     &record.p6, &record.p7, &record.p8, &record.p9};
    // The block's operands are indexed from 1 and the pointer table from 0, so shown[1] goes to p1
    // and shown[9] to p9.
    for (int i = 1; i <= 9; ++i)
        *fields[i - 1] = shown[i];
    record.filled = true;
}

std::optional<std::string> CLogic::DescribeCurrentBlock() {
    // A later block of a comment chain is given the current status text in place of a description.
    if (FlowOf(m_view.block.type) == BlockFlow::Comment && !CommentDescription()) return m_statusText;
    return DescribeBlock(m_view, ShownContext(), [](int kind, int number) {
        return GetPointLabel(static_cast<std::uint8_t>(kind), static_cast<std::uint8_t>(number), 0);
    });
}

// The comment step of the description: false for a block that is not the first
// of its chain, which has no description of its own.
bool CLogic::CommentDescription() {
    m_chains.length = ChainLength(m_view.block.p1);
    m_chains.position = ChainPosition(m_view.block.p1);
    g_sectionLabelDialog.quiet = 1;
    g_instructionExchange.type = m_view.block.type;
    g_instructionExchange.p1 = m_view.block.p1;
    // Overrides the p2 that FillExchange stored a moment before, so this step has to come after
    // it.
    g_instructionExchange.p2 = m_view.block.p2 + 1;
    // Emptied before the position is tested, so a later block of a chain does not keep the text
    // decoded earlier.
    m_chains.text.clear();
    if (m_chains.position != 1) return false;
    m_chains.Decode(static_cast<int>(m_blockNumber));
    return true;
}

void CLogic::ChainStep() {
    const int length = ChainLength(m_view.block.p1);
    const int position = ChainPosition(m_view.block.p1);
    if (length < 1 || position < 1) {
        m_blockNumber = 1;
        UpdateData(FALSE);
        // The message appears once for a run of bad chain positions; the next valid one arms it
        // again.
        if (!g_chainErrorShown) {
            g_chainErrorShown = 1;
            AfxMessageBox(kCorruptChain, MB_ICONINFORMATION);
        }
        return;
    }
    g_chainErrorShown = 0;
    if (position == 1) {
        DrawBlock();
        return;
    }
    const UINT began = m_blockNumber;
    // Goes back to the chain's first block: position 3 in block 12 leads to block 10. The bound
    // keeps a position larger than the block number from going below 1.
    m_blockNumber = static_cast<UINT>(std::max(1, static_cast<int>(began) - (position - 1)));
    UpdateData(FALSE);
    // One step back is all that is tried, so a wrong position cannot send the refresh round in
    // circles.
    if (RefreshBlock() == RefreshEnd::Stopped) return;
    if (FlowOf(m_view.block.type) == BlockFlow::Comment) {
        DrawBlock();
        return;
    }
    AfxMessageBox(kBrokenChain, MB_ICONINFORMATION);
    // Back to the block the refresh began with: the chain before it is not its own.
    m_blockNumber = began;
    UpdateData(FALSE);
}

void CLogic::DrawBlock() {
    // Invalidate alone would leave the painting to the message queue; UpdateWindow does it at
    // once, so the block is visible before the caller, such as a search loop, goes on.
    Invalidate();
    UpdateWindow();
}
