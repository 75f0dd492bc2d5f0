#pragma once
// CRemotosExpandidos: the expanded remote points RMT-51..255 and RES_FLT-51..255
// that a single-core controller with the 32K NVRAM polls from Optomux devices on
// COM2. Each point's mapping is a 4-byte record of bank 4 of table 0x71; a record
// with address 0 ends the polled range. The dialog edits the mappings with their
// names ("REMOTE_EXPANDED_LABELS.INI"), switches the feature on and off (EEPROM
// byte 32120), lists 20 points live with the poller's diagnostics, commands a
// value, erases the whole mapping, and saves and restores it as
// "REMOTE_EXPANDIDOS.INI" with the listing "REMOTE_EXPANDIDAS.TXT".

#include <array>
#include <cstdint>
#include <string>

#include "device/SectionCodec.h"
#include "link/Points.h"
#include "remote/ExpandedPointsDialog.h"

// --- record formats ---

// The type list index of a stored code: 102 is entry 8, a code above 8 is NULL.
int NvramTypeIndex(int code);
ExpandedMapping NvramMappingOf(const ExpandedRecord& record);
// The record a mapping is saved as: entry 8 is 102; entry 9 (which only a
// restored file carries) is 103 at address 254; a NULL record has address 0 when
// it marks the last point to poll, else 1.
ExpandedRecord NvramRecordOf(const ExpandedMapping& mapping, bool lastPoint);
// A restored NULL record at address 0 marks the last point to poll again.
bool NvramLastPointRecord(const ExpandedMapping& mapping);

// "REMOTE_EXPANDIDOS.INI": RMT-51..255 then RES_FLT-51..255 of bank 4, four bytes
// each. A point the list shows NULL (code 0, or one the list lacks but 103) is an
// unused slot, saved as its restore writes it back: address 0 when it marks the
// last point to poll, else 1, type 0, its number (1 for one no field takes). A
// point in use is saved as read, an address of 255 or a number above 255 too,
// which its restore passes over (named), as the fields refuse them. Records in
// use that do not come back: those, a wireless point (code 103, which only a
// restore writes: it reads back as NULL), a slave at an address no slave takes
// (passed over too). A file may end ("[FIN]") early; a compiler's header limits the records
// a restore writes and marks the last points (HeaderRestoreLimit), which the
// dialog applies.
extern const SectionCodec kNvramCodec;

// One row of the live list.
std::string NvramListRow(ExpandedKind kind, int n, int status, float value, const ExpandedRecord& record,
                         bool enabled, float firmware, int language);
// The text a point whose record ends the polled range shows in the list and the listing.
std::string NvramLastPointText(int language);
// The poller's state: data bytes 0..5 of table 0x79 page 1 and 10..15 of page 2.
std::string NvramDiagnosticsText(const std::array<std::uint8_t, 6>& page1, const std::array<std::uint8_t, 6>& page2);

class CRemotosExpandidos : public CExpandedPointsDialog {
public:
    CRemotosExpandidos();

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
    void ListTicked() override;
    void WriteSectionListing() override;

private:
    // The record written for the edited point, the label kept; the fields as they
    // stand, without taking them from the controls.
    bool StoreRecord(const ExpandedRecord& record);
    void ShowInfo();
    void ShowDiagnostics();
    // commanding a point
    void CommandPoint(int mode);
    void OnWriteCommand() { CommandPoint(kWrite); }
    void OnOverrideCommand() { CommandPoint(kOverride); }
    void OnReleaseCommand() { CommandPoint(kRelease); }
    // the feature and the whole mapping
    void OnEraseAll();
    bool EraseRange(ExpandedKind kind, LongOperation& work);

    // fields bound to the controls besides the shared ones
    int m_lastPoint = 0; // 2141
    // live state
    int m_offset = 0; // commands carry n - 1 from firmware 2.57
    int m_ticks = 0;
};
