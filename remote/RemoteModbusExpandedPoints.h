#pragma once
// CRemoteModbusExpandedPoints: the expanded remote points RMT-51..255 and
// RES_FLT-41..255 polled from Modbus slaves on COM1, kept in the NVRAM's bank 4
// (storage mode 1) or the second core's bank 3 (mode 2). A record is the slave's
// address, the Modbus function and the register minus 1, low byte first. The
// dialog edits the records with their names, lists 20 points live with COM1's
// polling state, overrides a value, clears a range, enables the points, and
// saves and restores them as "REMOTE_MB_DUAL_CORE.INI" with the listing
// "REMOTE_MODBUS_DUAL_CORE.TXT".

#include <string>

#include "device/SectionCodec.h"
#include "remote/ExpandedPointsDialog.h"

// --- record formats ---

ExpandedMapping ModbusExpandedMappingOf(const ExpandedRecord& record);
ExpandedRecord ModbusExpandedRecordOf(const ExpandedMapping& mapping);

// "[REMOTE-051] - 0 0", "[RES_FLT-051]- 0 0"
std::string ModbusExpandedRecordLine(ExpandedKind kind, int n);

// "REMOTE_MB_DUAL_CORE.INI": RMT-51..255 then RES_FLT-51..255, four bytes each
// (address, function code, register - 1 low byte first), whichever store keeps
// them. A point whose function is none of 1..4 is an unused slot, saved as the
// controller holds it but a register of 65536, which no field takes (saved as 1).
// A point in use is saved as read; the one that does not come back has a register
// of 65536, which its restore passes over (named), as the field refuses it. A
// file may end ("[FIN]") early; a compiler's header limits the records a restore
// writes (HeaderRestoreLimit), which the dialog applies.
extern const SectionCodec kModbusExpandedCodec;

std::string ModbusExpandedListRow(ExpandedKind kind, int n, int status, float value, const ExpandedRecord& record,
                                  float firmware);
// One point's line of the listing, its line end included.
std::string ModbusExpandedListingLine(ExpandedKind kind, int n, const ExpandedMapping& mapping,
                                      const std::string& label);
// COM1's polling state from an accepted read of table 0x79 page 1.
std::string ModbusCom1StatusText(const std::string& reply);

class CRemoteModbusExpandedPoints : public CExpandedPointsDialog {
public:
    // mode 1: NVRAM (bank 4), 2: dual core (bank 3); any other is refused at opening
    explicit CRemoteModbusExpandedPoints(int mode);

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
    // The record written for the edited point, the label kept (and in the second
    // core the cache stamp); the fields as they stand.
    bool StoreRecord(const ExpandedRecord& record);
    void OnOverride();
    void ClearRange(ExpandedKind kind);
    void OnClearRmt() { ClearRange(ExpandedKind::Rmt); }
    void OnClearResFlt() { ClearRange(ExpandedKind::ResFlt); }

    const int m_mode;
};
