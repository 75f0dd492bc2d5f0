#pragma once
// CRemotosDobleNucleo: the extended remote points RMT-51..255 and RES_FLT-41..255
// that the second core of a dual-core controller (or the first core on COM2)
// polls from slave devices. Each point's mapping is a 4-byte record of bank 3 of
// table 0x71; the dialog edits them one at a time with their names (the
// dual-core remote-label file), lists 20 points live, commands a value, clears a
// whole range, stamps the label cache for the second core, and saves and
// restores the mappings as "REMOTE_DUAL_CORE.INI" with the listing
// "REMOTE_DUAL_CORE.TXT".

#include <optional>
#include <string>
#include <vector>

#include "link/Points.h"
#include "remote/ExpandedRemotes.h"
#include "remote/RemotePointDialog.h"
#include "schedules/PointLabels.h"

// --- record formats ---

// The type list index of a stored code: 102 is entry 8 (slave expansion), a code
// above 9 is NULL.
int DualCoreTypeIndex(int code);
// The code a list index is stored as: entry 8 is 102.
int DualCoreTypeCode(int typeIndex);

// A mapping as the dialog's fields hold it.
struct DualCoreMapping {
    int address = 0;   // 0..254
    int typeIndex = 0; // 0..9
    int number = 1;    // 1..255
    bool operator==(const DualCoreMapping&) const = default;
};
// The fields of a read record (the object number is the 16-bit bytes 2..3 + 1);
// a record without type and address shows address 1.
DualCoreMapping DualCoreMappingOf(const ExpandedRecord& record);
ExpandedRecord DualCoreRecordOf(const DualCoreMapping& mapping);

// Points RMT-51..54 and RES_FLT-41..44 are kept for TQ8 slaves.
bool DualCoreReservedPoint(ExpandedKind kind, int n);

// Record n of "REMOTE_DUAL_CORE.INI": 1..205 RMT-51..255, 206..420 RES_FLT-41..255.
inline constexpr int kDualCoreRecords = 420;
inline constexpr int kDualCoreRmtRecords = 205;
ExpandedKind DualCoreRecordKind(int record);
int DualCorePointOfRecord(int record);
std::string DualCoreRecordName(int record); // "RMT-51", "RES_FLT-41"

// One row of the live list.
std::string DualCoreListRow(ExpandedKind kind, int n, int status, float value, const DualCoreMapping& mapping,
                            float firmware, int language);
// One point's line of the listing, its line end included.
std::string DualCoreListingLine(ExpandedKind kind, int n, const DualCoreMapping& mapping, const std::string& label,
                                int language);

class CRemotosDobleNucleo : public CRemotePointDialog {
public:
    CRemotosDobleNucleo();

    BOOL OnInitDialog() override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnTimer(UINT_PTR idEvent) override;
    void OnCancel() override;

    void SaveToDisk() override;
    void RestoreFromDisk() override;
    void TransferSave() override;
    void ReturnToFirstPoint() override;

private:
    // the list
    void RefreshListKind(ExpandedKind kind);
    void OnListRmt();
    void OnListResFlt();
    int ListLowerBound() const;
    void MoveList(int delta, bool restart);
    void OnListDown() { MoveList(-1, false); }
    void OnListUp() { MoveList(+1, false); }
    void OnListDown20() { MoveList(-20, true); }
    void OnListUp20() { MoveList(+20, true); }
    void OnListUpdate() { MoveList(0, true); }
    void RestartList();
    bool ListTick();
    void ShowListLabels();
    void ShowStamp();
    int RowId(int row) const;
    // the edited point
    ExpandedKind EditedKind() const { return m_pointKind == 0 ? ExpandedKind::Rmt : ExpandedKind::ResFlt; }
    int EditedLowerBound() const;
    int EditedSlot() const;
    void SelectEditedKind(ExpandedKind kind);
    void OnEditRmt() { SelectEditedKind(ExpandedKind::Rmt); }
    void OnEditResFlt() { SelectEditedKind(ExpandedKind::ResFlt); }
    bool ReadMapping();
    bool SaveMapping();
    void OnReadPoint() { ReadMapping(); }
    void OnSaveChanges() { SaveMapping(); }
    void ApplyTypeRule();
    bool SlaveAddressBad();
    void StepPoint(int delta);
    void OnPointDown() { StepPoint(-1); }
    void OnPointUp() { StepPoint(+1); }
    void AutoNumber(bool pointPlus);
    void OnPointPlus() { AutoNumber(true); }
    void OnAddressPlus() { AutoNumber(false); }
    DualCoreMapping Fields() const { return {m_address, m_typeIndex, m_number}; }
    void SetFields(const DualCoreMapping& mapping);
    void StampLabels(int slot);
    // commanding a point
    int CommandType() const;
    void ReadCommandValue();
    void StepCommandPoint(int delta);
    void OnCommandDown() { StepCommandPoint(-1); }
    void OnCommandUp() { StepCommandPoint(+1); }
    void OnCommandRead();
    void CommandPoint(int mode);
    void OnWriteCommand() { CommandPoint(kWrite); }
    void OnOverrideCommand() { CommandPoint(kOverride); }
    void OnReleaseCommand() { CommandPoint(kRelease); }
    // whole ranges and the cache
    void ClearRange(ExpandedKind kind);
    void OnClearRmt() { ClearRange(ExpandedKind::Rmt); }
    void OnClearResFlt() { ClearRange(ExpandedKind::ResFlt); }
    void OnSynchCache();
    void OnMaxToPoll() { OpenMaxRemotePointToPoll(); }
    void GenerateDocumentation();
    void WriteDualCoreListing();
    bool WriteLabelFile();

    // fields bound to the controls
    int m_firstListed = 51; // 1..255
    int m_listKind = 0;     // radios 1930/1941: 0 RMT, 1 RES_FLT
    int m_point = 51;       // 1..255
    int m_pointKind = 0;    // radios 1945/1946
    int m_address = 0;      // 0..254
    int m_typeIndex = 0;    // 0..9
    int m_number = 1;       // 1..255
    std::string m_label;    // at most 32 characters
    int m_autoSave = 1;
    int m_autoText = 1;
    int m_cacheInfo = 0;
    int m_commandPoint = 51; // 1..255
    float m_commandValue = 0;
    // live state
    int m_rangeMode = 0; // 0 before firmware 2.77; 1 the RES_FLT range starts at 51; 2 otherwise
    bool m_paused = false;
    bool m_fastFill = true;
    int m_row = 0; // 0..19
    RemoteLabelTable m_labels;
};
