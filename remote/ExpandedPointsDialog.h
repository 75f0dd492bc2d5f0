#pragma once
// CExpandedPointsDialog: what the dialogs of the expanded remote points
// RMT-51..255 and RES_FLT-41..255 share, whichever memory keeps their mappings
// (the second core's bank 3, the NVRAM's bank 4): the 20-row live list with its
// kind, first point and arrows, the edited point with its read, steps and
// automatic numbering, and the labels the dialog holds. A dialog derives from it,
// registers its own buttons, and gives what differs:
//
//   class CRemotosExpandidos : public CExpandedPointsDialog {
//       void RefreshListKind(ExpandedKind kind) override;  // range texts, info
//       std::string ListRow(...) const override;           // one row's text
//       void TakeRecord(const ExpandedRecord* record) override; // the read fields
//       bool SaveMapping() override;                       // checks, write, labels
//   };

#include <functional>
#include <optional>
#include <string>

#include "link/ControllerFacts.h"
#include "remote/ExpandedRemotes.h"
#include "remote/RemotePointDialog.h"
#include "schedules/PointLabels.h"

class CExpandedPointsDialog : public CRemotePointDialog {
protected:
    struct LabelFile {
        const char* name;   // "REMOTE_DUAL_CORE_LABELS.INI"
        const char* header; // its first line
    };
    CExpandedPointsDialog(UINT templateId, const SectionCodec& codec, ExpandedStore store, LabelFile labels);

    void DoDataExchange(CDataExchange* pDX) override;
    // The title, and the captions both dialogs carry, in the current language.
    void SetExpandedCaptions(const Texts6& title);
    void OnTimer(UINT_PTR idEvent) override;
    void OnCancel() override;
    void ReturnToFirstPoint() override;
    void TransferSave() override; // the section file, and the listing when the save asks for it

    // --- what each dialog gives ---
    // Selects the list's kind: the rows' blanks, the range and info texts, the first point.
    virtual void RefreshListKind(ExpandedKind kind) = 0;
    virtual std::string ListRow(ExpandedKind kind, int n, int status, float value,
                                const ExpandedRecord& record) const = 0;
    // Takes a record read into the fields; nullptr when the read failed.
    virtual void TakeRecord(const ExpandedRecord* record) = 0;
    virtual bool SaveMapping() = 0;
    // A list exchange failed.
    virtual void ListFailed() = 0;
    virtual void WriteSectionListing() = 0; // the listing of every point
    virtual void ListTicked() {}    // after every listed row
    virtual void ListCycleEnded() {} // after the twentieth row

    // --- opening and closing ---
    // A refusal at opening: the message, noted for a transfer, and the dialog ends.
    bool RefuseOpening(const std::string& why, const std::string& text);
    // Refuses to open unless the controller answers that it has the part; a check
    // read that was refused or failed is named as such, never as a missing part.
    // True when refused.
    bool RefuseWithout(const HardwareCheck& part, const Texts6& lackingText);
    void CloseOnListFailure();
    // The enable byte of the expanded points (EEPROM 32120): "d" is on; a failed read is off.
    bool ReadEnabled();
    void OnEnabled(); // writes m_enabled to it

    // --- the list ---
    ExpandedKind ListKind() const { return m_listKind == 0 ? ExpandedKind::Rmt : ExpandedKind::ResFlt; }
    int ListLowerBound() const;
    void RestartList();
    void BlankRows();
    int RowId(int row) const;

    // --- the edited point ---
    ExpandedKind EditedKind() const { return m_pointKind == 0 ? ExpandedKind::Rmt : ExpandedKind::ResFlt; }
    int EditedLowerBound() const;
    int SlotOf(ExpandedKind kind, int n) const;
    int EditedSlot() const { return SlotOf(EditedKind(), m_point); }
    void SelectEditedKind(ExpandedKind kind);
    bool ReadMapping();
    bool WriteRecord(const ExpandedRecord& record); // the edited point's record
    bool SlaveAddressBad();
    void StepPoint(int delta);
    ExpandedMapping Fields() const { return {m_address, m_typeIndex, m_number}; }
    void SetFields(const ExpandedMapping& mapping);
    void SelectPoint(ExpandedKind kind, int n); // shown, not read
    // A save's read of point n, shown as it goes (a point not read shows address,
    // type and number 1): its record as the controller holds it; nullopt when the
    // read failed.
    std::optional<SectionBytes> ReadRecordForSave(ExpandedKind kind, int n);
    // A restore's point n shown with the mapping it gets and the label held for it.
    void ShowRestoredPoint(ExpandedKind kind, int n, const ExpandedMapping& mapping);
    // The restore of the section file within the counts of its header
    // (HeaderRestoreLimit), read before the first record whatever that record holds:
    // records beyond them are read and not written, and one whose fields are refused
    // there fails nothing; a last-point marker is written whatever its record holds.
    // `write` stores point n (the record as the file gives it, zeros at a marker whose
    // lines were refused) and says whether it was written.
    using PointRestorer =
        std::function<bool(ExpandedKind kind, int n, const RestoreLimit& limit, const ExpandedRecord& record)>;
    void RestoreWithinCounts(ExpandedSection section, ExpandedKind (*kindOf)(int record), int (*pointOf)(int record),
                             const PointRestorer& write);
    bool WriteLabelFile();
    // The slot's held label takes the label field; outside a transfer the label file is rewritten.
    void KeepLabel(int slot);
    // "<<"/">>" of the command group: 51..255, without a read.
    void OnCommandDown() { StepCommandPoint(-1); }
    void OnCommandUp() { StepCommandPoint(+1); }
    virtual void StepCommandPoint(int delta);
    void ApplyTypeRule();
    // The label-cache stamp of the second core after the label of `slot` was
    // saved: its change bit, or during a bulk write every bit at a range's last slot.
    void StampLabels(int slot);

    // which memory, and the label file beside it
    const ExpandedStore m_store;
    const LabelFile m_labelFile;
    // the fields' ranges where a dialog's records differ
    int m_pointMin = 1;
    int m_addressMax = 254;
    int m_numberMax = 255;
    bool m_listUpdates = true; // "Read/ update" restarts the list
    int m_enabled = 0;         // check box 2140 where the dialog has one

    // fields bound to the controls
    int m_firstListed = 51; // 1..255
    int m_listKind = 0;     // radios 1930/1941: 0 RMT, 1 RES_FLT
    int m_point = 51;       // 1..255
    int m_pointKind = 0;    // radios 1945/1946
    int m_address = 0;      // 0..254
    int m_typeIndex = 0;
    int m_number = 1;       // object number or register, 1..m_numberMax
    std::string m_label;    // at most 32 characters
    int m_autoSave = 1;
    int m_autoText = 1;
    int m_commandPoint = 51; // 1..255
    float m_commandValue = 0;
    // live state
    int m_rangeMode = 0; // 1: the RES_FLT range starts at 51
    bool m_paused = false;
    bool m_fastFill = true;
    int m_row = 0; // 0..19
    RemoteLabelTable m_labels;

private:
    std::optional<ExpandedRecord> m_lastRecord;
    bool ListTick();
    void ShowListLabels();
    void OnListRmt() { OnListKind(ExpandedKind::Rmt); }
    void OnListResFlt() { OnListKind(ExpandedKind::ResFlt); }
    void OnListKind(ExpandedKind kind);
    void MoveList(int delta, bool restart);
    void OnListDown() { MoveList(-1, false); }
    void OnListUp() { MoveList(+1, false); }
    void OnListDown20() { MoveList(-20, true); }
    void OnListUp20() { MoveList(+20, true); }
    void OnListUpdate() {
        if (m_listUpdates) MoveList(0, true);
    }
    void OnEditRmt() { SelectEditedKind(ExpandedKind::Rmt); }
    void OnEditResFlt() { SelectEditedKind(ExpandedKind::ResFlt); }
    void OnReadPoint() { ReadMapping(); }
    void OnSaveChanges() { SaveMapping(); }
    void OnPointDown() { StepPoint(-1); }
    void OnPointUp() { StepPoint(+1); }
    void AutoNumber(bool pointPlus);
    void OnPointPlus() { AutoNumber(true); }
    void OnAddressPlus() { AutoNumber(false); }
    void OnMaxToPoll() { OpenMaxRemotePointToPoll(); }
    void OnDocument();
    void OnSaveToDisk() { SaveToDisk(); }
    void OnRestoreFromDisk() { RestoreFromDisk(); }
};

extern const Texts6 kExpandedCaptionRead; // "Read"
extern const Texts6 kExpandedFirmware248Text; // "Version 2.48 or higher is required to access this feature."
extern const Texts6 kExpandedNoDualCoreText; // "The control is not an TQ-dual core or the second core is not operative."
extern const Texts6 kExpandedNoNvramText; // "The control does not have the i2c bus expansion memory with 32K-NVRAM ..."
extern const Texts6 kExpandedNotEnabledText; // "Attention: \n\nThe 32K-NVRAM memory is installed but the expanded remote points are not enabled."
extern const Texts6 kExpandedDisabledText; // "The remote XP points have been disabled."
extern const Texts6 kExpandedXpInfoText; // "The XP remote points \n%s-51..255 \nare commanded by COM%d \nin %s"
// "NOTE:\n\nThe addresses for slaves remotes should be 100, 101, 102 or 103 only."
extern const Texts6 kExpandedSlaveAddressNote;

// The 20 rows list points first..first+19, the last at most RMT-255.
inline constexpr int kExpandedListRows = 20;
