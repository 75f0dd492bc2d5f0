#pragma once
// CLabel: the label editor. Reads and writes the controller's 200 point labels one
// at a time (label 200 is the controller's name), saves them all to "LABELS.INI"
// and restores them (record by record before firmware 3.0, reindexed from 3.0
// on), imports the fifty LCD names of the remote points, lists the labels
// ("LABELS.TXT", ".CSV", ".HTML"), reindexes the table and switches to the
// gateway's own labels. A project save or restore runs it as the section dialog
// of "LABELS.INI": the first tick does the file work and ends it.
//
// Opened by the main window, the configuration panel, the PLC editor and the
// instruction dialogs (through the shell's hook), the user LCD screen and the
// project save and restore; nothing is set before it and nothing read after it.

#include <optional>
#include <string>
#include <vector>

#include "device/DeviceDialog.h"
#include "schedules/LabelRecord.h"

// The label editor's process-wide state, as a fresh program has it: ResetLabelEditor puts it back.
struct LabelEditorState {
    int labelDocTarget = 0; // the listing last opened: 0 text viewer, 1 spreadsheet, 2 browser

    bool operator==(const LabelEditorState&) const = default;
};
inline LabelEditorState g_labelEditorState;
inline int& g_labelDocTarget = g_labelEditorState.labelDocTarget;

inline void ResetLabelEditor() {
    g_labelEditorState = {};
}

class CLabel : public CDeviceDialog {
public:
    CLabel();

    BOOL OnInitDialog() override;
    void OnCancel() override;

    // The listings, the reindexing and the restore with reindexing (LabelDocumentation.cpp).
    void DocumentLabels();
    void ReindexLabels();
    // False when nothing, or not all, was restored.
    bool OnEfficientRestore();

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnTimer(UINT_PTR idEvent) override;
    void SaveToDisk() override;
    void RestoreFromDisk() override;
    void TransferSave() override;
    void TransferRestore() override;

private:
    // What a label's fields hold: type, one-based point number and name.
    struct LabelFields {
        int type = 0;
        int number = 0;
        std::string name;
        bool operator==(const LabelFields&) const = default;
    };

    // --- one label ---
    bool ReadLabelRecord();
    bool WriteLabelRecord();
    void OnReadLabel();
    void OnSaveLabel();
    void OnPrevious();
    void OnNext();
    void StepLabel(int delta);
    void OnErase();
    void OnAfterLastUsed();
    void OnCopyIncrement();
    void OnSearch();
    void OnSaveDeviceNameButton();
    bool SaveDeviceName();
    void OnImportLcdLabels();
    void OnGatewayBox();
    void OnGatewaySync();
    void ShowGatewayCacheStatus(int address);
    void OnBrowseFolders();
    void OnDocumentButton();
    void OnReindexButton();
    void OnSaveToDiskButton() { SaveToDisk(); }
    void OnRestoreFromDiskButton() { RestoreFromDisk(); }

    // --- the whole table ---
    bool RestoreRecordByRecord();
    // The restore with reindexing's writes, from the file's records read and checked whole.
    bool WriteReindexed(const std::vector<RecordFromLines>& records);
    // A record read for the whole-table operations; empty after a failure.
    std::optional<LabelRecord> ReadRecordAt(int index);
    bool WriteFrame(const std::string& frame);
    bool WriteWithRepetition(const std::string& frame);
    void WriteLcdFinder(const ReindexedLabels& labels, bool showSteps);
    // A failure that ends the dialog: "ends the dialog" of the long operations
    // (the problem noted unless it is empty: the runner noted it).
    void EndAfterFailure(const std::string& problem);

    // --- helpers ---
    void FillTypeList();
    void EnableButtons(bool enable);
    void EnableControl(int id, bool enable);
    void ShowStatus(const std::string& text);
    LabelFields Fields() const { return {m_pointType, m_pointNumber, m_labelName}; }
    int StampAddress() const;
    std::string CacheFilePath() const;
    // The fields a command-line restore leaves: all but the controller's name.
    void ResetFields();

    // fields bound to the controls
    CProgressCtrl m_progress;
    int m_labelNumber = 1;   // 1..200
    std::string m_labelName; // at most 18 characters
    int m_pointNumber = 1;   // 1..255
    int m_pointType = 1;     // the list index is the point type 0..12
    int m_docEmptyLabels = 0;
    int m_docCurrentValues = 1;
    std::string m_controllerName; // label 200, at most 18 characters
    int m_autoSave = 0;
    int m_autoIncText = 0;
    int m_docTarget = 0;    // 0 text viewer, 1 spreadsheet, 2 browser
    int m_searchType = 1;   // 0 NULL, 1..11 AI..RMT
    int m_searchNumber = 1; // 1..255
    int m_gtw7Database = 0;
    // live state
    int m_lastUsedLabel = 0;      // 0..200, from the last read
    LabelFields m_deviceValues;   // the last read as the device holds it: a save sends only what differs
    LabelFields m_shownValues;    // the fields after the last read: navigation writes only what differs
    int m_labelWritten = 0;       // a label write ran since the dialog opened
    bool m_lastRestoreOk = false; // the last restore wrote the whole file
    bool m_leaving = false;       // OnCancel runs
};
