#pragma once
// CCopyMoveClear: copies, moves or erases up to 100 consecutive blocks of the
// active PLC directly in the controller, one block at a time, and notes every
// completed run in the edit log. The editor opens it from its group buttons
// with the operation chosen and its current block as first source and
// destination.
//
// The range checks and the order of a run's block transfers are pure functions
// below; the dialog only asks, transfers and reports.

#include <string>
#include <vector>

#include "device/LogicBlock.h"
#include "platform/ui/Framework.h"
#include "plc/CopyMoveEraseLog.h"

// The operations, as the radio group 1543..1545 numbers them.
enum GroupOperation : int {
    kGroupCopy = 0,
    kGroupMove = 1,
    kGroupErase = 2,
};

inline constexpr int kGroupMaxCount = 100;
// The last block of a range is 399 at most: a range must end below this bound.
inline constexpr int kGroupRangeBound = kProgramBlocks;

// Why a run is refused before it asks, in the order the run tests.
enum class GroupRefusal {
    None,
    SameBlocks, // copy or move onto its own source
    CopyRange,  // copy ranges overlap or pass the bound
    MoveRange,  // move range passes the bound
    EraseRange, // erase range passes the bound
};
GroupRefusal CheckGroupRange(int operation, int source, int destination, int count);

// One block of a run: read `read` (0: nothing to read), write the block to
// `write`, then clear `clear` (0: nothing) with the NULL instruction.
struct GroupStep {
    int read = 0;
    int write = 0;
    int clear = 0;
    bool operator==(const GroupStep&) const = default;
};
// The steps of an accepted range, in order. A move runs away from the
// destination so that no source block is overwritten before it was read, and
// clears each source block that lies outside the destination range once it was
// copied; an erase writes the fill to each block.
std::vector<GroupStep> GroupPlan(int operation, int source, int destination, int count);

// The first source and destination the editor hands to the tool.
struct CopyMoveToolState {
    int copyMoveStartBlock = 1;
};
inline CopyMoveToolState g_copyMoveToolState;
inline int& g_copyMoveStartBlock = g_copyMoveToolState.copyMoveStartBlock;
inline void ResetCopyMoveToolState() {
    g_copyMoveToolState = {};
}

class CCopyMoveClear : public CDialog {
public:
    explicit CCopyMoveClear(CWnd* parent = nullptr);

    BOOL OnInitDialog() override;
    void OnSelectCopy();
    void OnSelectMove();
    void OnSelectErase();
    void OnFillWithEnd();
    void ViewCopyMoveEraseLog() { ::ViewCopyMoveEraseLog(); }
    void ClearCopyMoveEraseLog() { ::ClearCopyMoveEraseLog(); }

    // --- fields bound to the controls ---
    CProgressCtrl m_progress; // 1099
    int m_fillWithEnd = 0;    // 1547 "Erased = END instruction"
    UINT m_source = 1;        // 1288, 1..400
    UINT m_destination = 1;   // 1290, 1..400
    UINT m_count = 1;         // 1289, 1..100
    int m_operation = -1;     // 1543..1545; the opener sets it

    // --- the block being transferred ---
    UINT m_blockNumber = 0; // one-based
    LogicBlock m_block;
    std::string m_statusText; // 1549: the pending operation, then the progress line

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;
    void OnCancel() override;

private:
    // What a run works with, taken once when it starts.
    struct Run {
        int operation = 0;
        int source = 0;
        int destination = 0;
        int count = 0;
        bool fillWithEnd = false;
    };
    void ShowSelection(bool erase);
    std::string Question(const Run& run) const;
    void EnableFields(bool enable);
    // One step; false when the run stops at it (already reported).
    bool DoStep(const Run& run, const GroupStep& step, int& movedCalls);
    void ReportStop(bool readFailed, int blockNumber) const;

    bool m_running = false;
};
