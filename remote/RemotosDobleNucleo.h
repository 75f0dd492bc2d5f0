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

#include "device/SectionCodec.h"
#include "link/Points.h"
#include "remote/ExpandedRemotes.h"
#include "remote/ExpandedPointsDialog.h"
#include "schedules/PointLabels.h"

// --- record formats ---

// The type list index of a stored code: 102 is entry 8 (slave expansion), a code
// above 9 is NULL.
int DualCoreTypeIndex(int code);
// The code a list index is stored as: entry 8 is 102.
int DualCoreTypeCode(int typeIndex);

// The fields of a read record (the object number is the 16-bit bytes 2..3 + 1);
// a record without type and address shows address 1.
ExpandedMapping DualCoreMappingOf(const ExpandedRecord& record);
ExpandedRecord DualCoreRecordOf(const ExpandedMapping& mapping);

// Points RMT-51..54 and RES_FLT-41..44 are kept for TQ8 slaves.
bool DualCoreReservedPoint(ExpandedKind kind, int n);

// Record n of "REMOTE_DUAL_CORE.INI": 1..205 RMT-51..255, 206..420 RES_FLT-41..255.
inline constexpr int kDualCoreRecords = 420;
inline constexpr int kDualCoreRmtRecords = 205;
ExpandedKind DualCoreRecordKind(int record);
int DualCorePointOfRecord(int record);
std::string DualCoreRecordName(int record); // "RMT-51", "RES_FLT-41"

// "REMOTE_DUAL_CORE.INI": the 420 records of bank 3 in that order, four bytes
// each (address, type code, number - 1 as 16 bits). A point of type NULL (code 0,
// or one the list lacks) is an unused slot, saved as its restore writes it back:
// its address as it is (0 for one no field takes), type 0, its number (1 for one
// no field takes). A point in use is saved as read, an address of 255 or a number
// above 255 too, which its restore passes over (named), as the fields refuse them.
// Records in use that do not come back: those, a slave at an address no slave
// takes and a type other than a slave's on the points kept for slaves (passed over
// too). A file may end ("[FIN]") early; a compiler's header limits the records a
// restore writes (HeaderRestoreLimit), which the dialog applies.
extern const SectionCodec kDualCoreCodec;

// One row of the live list.
std::string DualCoreListRow(ExpandedKind kind, int n, int status, float value, const ExpandedMapping& mapping,
                            float firmware, int language);
// One point's line of the listing, its line end included.
std::string DualCoreListingLine(ExpandedKind kind, int n, const ExpandedMapping& mapping, const std::string& label,
                                int language);

class CRemotosDobleNucleo : public CExpandedPointsDialog {
public:
    CRemotosDobleNucleo();

    BOOL OnInitDialog() override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;

    void SaveToDisk() override;
    void RestoreFromDisk() override;

    void RefreshListKind(ExpandedKind kind) override;
    std::string ListRow(ExpandedKind kind, int n, int status, float value,
                        const ExpandedRecord& record) const override;
    void TakeRecord(const ExpandedRecord* record) override;
    bool SaveMapping() override;
    void ListFailed() override;
    void ListCycleEnded() override;
    void WriteSectionListing() override;

private:
    // The record written for the edited point, with what a written point brings
    // (the COM3 warning for a slave, the label kept, the cache stamp).
    bool StoreRecord(const ExpandedRecord& record);
    void ShowStamp();
    // commanding a point
    int CommandType() const;
    void ReadCommandValue();
    void StepCommandPoint(int delta) override; // and reads the new point's value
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
    // the link tests of the hidden buttons
    void OnWrite1X();
    void OnWriteAll();

    // fields bound to the controls besides the shared ones
    int m_cacheInfo = 0;
};
