#pragma once
// CLogic: the PLC program editor. It shows and edits one logic block at a time
// (blocks 1..400 of the PLC g_activePlc names), live against the controller:
// WriteBlock sends the current block, EraseBlock clears it, ReadBlock refreshes
// it with its live state, its description and the hand-off record of the
// instruction dialogs. Start-up and the view switch are in LogicStartup.cpp, the
// timer with the project save and restore in LogicTimer.cpp, the program files
// in LogicBackup.cpp.

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "device/DeviceDialog.h"
#include "device/LogicBlock.h"
#include "platform/ui/Framework.h"
#include "plc/BlockFrames.h"
#include "plc/BlockView.h"
#include "plc/CommentChainMemo.h"
#include "plc/ProgramWalk.h"
#include "plc/SearchCriteria.h"

struct EditorCommand;
struct ButtonIcon;

class CLogic : public CDialog {
    friend class DocumentationWalk; // the report the program walk writes (LogicDocumentation.cpp)

public:
    explicit CLogic(CWnd* parent = nullptr);
    ~CLogic() override;

    // The codec of the PLC programs' section files, which the backup and restore run.
    const SectionCodec& Codec() const { return *m_codec; }

    // Block transfer and refresh.
    void WriteBlock();
    void EraseBlock();
    void ReadBlock();
    // Exit (id 2): a walk or search in progress stops at its next block.
    void ExitEditor();
    // Enter in a field: to the block typed, as Read does; it never ends the editor.
    void OnOK() override;

    // Block commands: each create command hands the current block to its
    // instruction dialog, writes what the dialog accepted and reads it again.
    void RunCommand(const EditorCommand& command);
    void CreateMathBlock();
    void CreateLogicBlock();
    void CreateCompareBlock();
    void CreateTimerBlock();
    void CreateLightGroupBlock();
    void CreateJumpBlock();
    void CreateSubCallBlock();
    void CreateTotalizerBlock();
    void CreateHourMeterBlock();
    void CreateAhuStageBlock();
    void CreateSectionLabelBlock();
    void CreateOutputAssignBlock();
    void CreateProportionalBlock();
    void CreateStagerBlock();
    void CreateSpecialBlock();
    void ModifyBlock();
    void DisableBlock();
    void EnableBlock();
    void SetProgramEnd();
    void CopyBlock();
    void PasteBlock();
    void PasteBlockIncrement();
    void CopyBlockToClipboard() { m_clipboard = m_view.block; }
    void RestoreBlockFromClipboard() { m_view.block = m_clipboard; }

    // Navigation; a walk to the program end stops when the user leaves.
    void GoToFirstBlock();
    void GoToPreviousBlock();
    void GoToNextBlock();
    void FindProgramEnd();
    void FindNextProgramEnd();

    // Options and the tools the editor opens.
    void ToggleAutoOnLine();
    void SyncIncrementOptions();
    void ShowOperandNumbers();
    void ShowOperandNames();
    void OpenTemplateWizard();
    void OpenPlcSelection();
    void CopyBlockGroup();
    void MoveBlockGroup();
    void EraseBlockGroup();
    void OpenLabelDialog();
    void OpenSettingsDialog();
    void OpenIoStateDialog();
    void OpenOperateDialog();
    void OnGtw7DatabaseToggle();
    // A range of blocks to and from a library file (".LIB").
    void ExportLibrary();
    void ImportLibrary();

    // Start-up, the view switch and the control state.
    BOOL OnInitDialog() override;
    void ToggleOnLine();
    // After a command: on line exactly when "Auto" is ticked.
    void ReturnToViewMode();
    void ShowFirstBlock(); // block 1 shown and read, as every long operation ends
    void DisableEditorControls();
    void EnableEditorControls();
    void EnableCommandButtons(BOOL enable); // the instruction commands' buttons
    void UpdateSearchModeControls();
    void ApplySearchMode() { UpdateSearchModeControls(); }

    // Timer 1: the header texts, the on-line refresh or the one-shot automation,
    // the live values of an ALTER_PARALL block.
    void OnTimer(UINT_PTR idEvent) override;
    // One drawing pass: the symbol, the header, the rung or panel, the badge
    // and the button icons (LogicPaint.cpp).
    void OnPaint() override;
    void OnZoomOut();
    void OnZoomIn();
    void OnZoomReset();

    // The program of the active PLC to and from its section file.
    void BackupLogicToDisk();
    void RestoreLogicFromDisk();
    // The documentation report of the active PLC, after each PLC a project save saved.
    void GenerateDocumentation();

    // The whole-program walk (ProgramWalk.cpp) and what runs on it.
    WalkResult WalkProgram();
    void CacheBlockForSearch(int index, BlockCache& cache);
    // 1 when the block shown (number m_blockNumber) is the one the search settings ask
    // for, or the end of the program.
    int MatchSearchCriteria();
    void SearchBackward();
    void SearchForward();
    void SearchFromStart();
    void FillSearchLists();
    void ShowProgramChecksum();
    void CheckDatabasePatch();

    // --- fields bound to the controls ---
    CProgressCtrl m_progress;    // 1158, range 0..255
    UINT m_blockNumber = 1;      // 1185: the current block, 1..400
    int m_stopAtFirstEnd = 1;    // 1449 "Stop when finding 1st."
    int m_searchType = 0;        // 1347 "Type"
    UINT m_searchNumber = 1;     // 1489 "Number (0=any)", 0..255
    int m_searchWhere = 2;       // 1485..1487: result, operands, both
    int m_searchFunction = 0;    // 1493
    int m_searchByVariable = 0;  // 1491 "Function" (0) / 1492 "Variable" (1)
    int m_showNames = 0;         // 1507 "Variable" (0) / 1508 "Name" (1)
    int m_autoOnLine = 1;        // 1560 "Auto"
    int m_ladderLayout = 1;      // 1450 "PLC ladder diagram document"
    int m_viewOnSave = 0;        // 1832 "View on save"
    int m_checkOutputAssign = 1; // 2000 "Check output assignament"
    int m_expandedRemotes = 0;   // 2143: shown copy of g_expandedPointsActive
    int m_core2Active = 0;       // 2144: shown copy of g_dualCoreActive
    int m_incResult = 0;         // 2149 "Auto increment RES"
    int m_incOperand1 = 0;       // 2150, 2154, 2159, 2160 "Op-1..4"
    int m_incOperand2 = 0;
    int m_incOperand3 = 0;
    int m_incOperand4 = 0;
    int m_searchEndAuto = 1; // 2151 "Search END auto"
    int m_gtw7Database = 0;  // 2501 "Access Gtw7 database"

    // --- what the editor shows of its block: the block, its live values, its panel's registers ---
    BlockView m_view;
    CommentChainMemo m_chains; // the comment chain text, shared with the documentation walk
    int m_presetChoice = 0;    // chooser choice preset by the modify command (1..4)

    // --- the refresh and the editor's state ---
    int m_readCredit = 5;    // failed live reads still tolerated
    int m_portFailCount = 0; // failed port openings of the refresh
    int m_onLine = 0;
    int m_busy = 0;    // guards the navigation and the timer tick
    int m_closing = 0; // "Comm fail with PLC." was shown: no tick does anything more
    int m_suspendDrawing = 0;

    // --- walks and searches ---
    int m_patchReport = 0;     // the walk is the gateway database check
    int m_checksum = 0;        // the program checksum of the last walk
    int m_walkToStoredEnd = 0; // the walk is the checksum's: to the stored end block
    int m_searchLimit = 0;     // the block at which the last walk's stop rules ended it (0: none yet)
    int m_quietWalk = 0;       // the search's walk: no viewer, no messages
    BlockCache m_blockCache;   // the blocks of the last walk

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    // Every way out of the editor ends the full-scale drawing of the panels.
    void OnDestroy() override;

private:
    // The create commands' common order.
    void MapCommandButtons();
    void RunCreateCommand(const EditorCommand& command);
    void RunChooserCommand(const EditorCommand& command);
    void HandOverAfresh();
    bool WriteBackAccepted();
    void SetDisabledBit(bool disabled);
    void PasteClipboard();
    // The navigation frame around `work`; work returns whether the view-mode
    // return follows.
    void Navigate(int buttonId, bool (CLogic::*work)());
    bool FirstBlockStep();
    bool PreviousBlockStep();
    bool NextBlockStep();
    bool ProgramEndStep();
    bool NextProgramEndStep();
    void ShowBlockNumber(int blockNumber);
    void RunGroupTool(int operation);
    void NotInThisBuild();
    // walks and searches
    std::unique_ptr<ProgramWalkReport> MakeWalkReport();
    bool SearchStart();
    void SearchFrom(int firstBlock, int step);
    void ShowSearchPosition(const char* arrows, int blockNumber);
    bool SearchLeft() const;
    void ChecksumCheck();

    // One pass of the refresh; the chain step and the drawing follow it.
    enum class RefreshEnd { Stopped, Tail };
    RefreshEnd RefreshBlock();
    void PortOpenFailed();
    void LiveReadFailed();
    void ApplyLiveRead(const BlockLiveReply& live);
    void FillExchange() const;
    std::optional<std::string> DescribeCurrentBlock();
    bool CommentDescription();
    void ChainStep();
    void DrawBlock();
    // Opens the port; reports a failure and ends the editor with Cancel.
    bool OpenPortForWrite();
    // WriteBlock's work: true when the controller took the block (failures reported).
    bool WriteCurrentBlock();

    // start-up
    void SetCaptions();
    void ReadStartupOptions();
    // timer
    void InteractiveTick();
    void AutomationTick();
    void RunProjectSave();
    void RunProjectRestore();
    void RunFactoryStep();
    // drawing
    ViewContext ShownContext() const;
    void PaintButtonIcons(const std::vector<ButtonIcon>& icons);
    void ShowZoomCaption();
    // program files
    std::optional<std::string> SectionPath() const;
    std::optional<std::string> CheckFilePath() const;
    bool ReadBlockForBackup(int blockNumber, LogicBlock& block);
    bool StoreProgramWords(std::string& checkLine);
    // One PLC's part of a project save or restore, for g_sectionTransfers.
    void BeginTransferRecord();
    void NoteTransferProblem(const std::string& problem);
    void EndTransferRecord();

    // --- the clipboard ---
    int m_clipboardValid = 0;
    LogicBlock m_clipboard;
    bool m_clipboardPacked = false; // an OUT_ASSIGN clipboard already went to device form

    // --- the timer ---
    int m_firstTickDone = 0; // the interactive path has looked at commFail once
    UINT_PTR m_timerId = 0;
    int m_automationDone = 0;
    int m_automationTicks = 0; // 0..4: the automation acts on the fourth tick

    // --- walks and searches ---
    int m_endBlock = 1; // the last block the restore wrote
    int m_storedEndBlock = 0;
    int m_errorCount = 0; // the documentation's error count of the last walk
    int m_searchStop = 0;
    int m_cancelled = 0; // Exit was pressed: a walk or search stops at its next block

    std::string m_statusText; // the status line of the last refresh

    // --- the PLC being transferred in a project save or restore ---
    const SectionCodec* m_codec;   // "LOGIC.INI" and its twins
    std::string m_transferSection; // its section file, once the command reached it
    SectionTransferRecord m_transferRecord;
};
