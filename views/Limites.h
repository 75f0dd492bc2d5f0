#pragma once
// CLimites: the controller's 16 limit records, with which it keeps the values of
// a region of its database between a minimum and a maximum. Read, written, saved
// to and restored from "LIMITES.INI", listed in "LIMITES.TXT", reset to disabled.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "device/DeviceDialog.h"
#include "device/RecordCounts.h"

// One record as the dialog shows it.
struct LimitRecord {
    int mode = 0;  // 0 disabled, 1 MIN, 2 MAX, 3 MIN+MAX
    int type = 1;  // object type of the region, 0..11
    int start = 1; // first object, 1-based (255 stays 255)
    int end = 1;   // last object, 1-based (255 stays 255)
    float minimum = 0;
    float maximum = 0;
};

// --- record format ---

// Table 0x6F sub 14, address n-1: mode, type, start-1, end-1, two floats.
using LimitBytes = std::array<std::uint8_t, 12>;
std::optional<LimitBytes> LimitBytesOfReply(const std::string& reply);
LimitRecord LimitOfBytes(const LimitBytes& bytes);
std::optional<LimitRecord> DecodeLimitReply(const std::string& reply);
// The bytes a write stores, and its frame.
LimitBytes LimitRecordBytes(const LimitRecord& record);
std::string LimitWriteFrame(int number, const LimitRecord& record);
// "Save changes": an end below the start takes the start and gives it its old
// value (an end of 1 only moves up); MIN+MAX with the maximum below the minimum swaps them.
void OrderLimitRecord(LimitRecord& record);
// Operand types the controller limits: NULL, ADF, ADI, ADB, RES_FLT, REMOTE.
bool IsLimitRegion(int type);
// "LIMITES.INI": per record its "[LIMITE %d]" line (not examined by a restore)
// and six values, END before START. A record whose mode is not MIN, MAX or
// MIN+MAX is disabled: an unused slot, written back with mode 255. A limit is
// carried bit for bit (NaN and the infinities too); a start or end byte of 255
// shows as 255 and comes back 254. A value line that is no number, a mode beyond
// 0..3 or a type beyond 0..11 refuses the file; a start or end outside 1..255
// is a record the fields refuse, passed over.
extern const SectionCodec kLimitCodec;
// One record's line of the report.
std::string LimitReportLine(int number, const LimitRecord& record);

class CLimites : public CDeviceDialog {
public:
    CLimites();

    BOOL OnInitDialog() override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnTimer(UINT_PTR idEvent) override;

    void ReadFromDevice() override;
    void WriteToDevice() override;
    void SaveToDisk() override;
    void RestoreFromDisk() override;
    void TransferSave() override;

private:
    bool ReadLimitRecord();
    // The record as the fields hold it, through their checks.
    bool WriteLimitRecord();
    // Record m_record's bytes as they are (a restore writes the file's record).
    bool WriteLimitBytes(const LimitBytes& bytes);
    void OnPreviousRecord();
    void OnNextRecord();
    void CheckLimitRegion();
    void GenerateLimitsReport();
    void InitializeLimitDefaults();
    void ShowRecord(int number); // record n, shown, read
    LimitRecord Fields() const;
    void SetFields(const LimitRecord& record);

    // fields bound to the controls
    int m_record = 1; // 1..16
    int m_type = 1;   // operand combo
    int m_mode = 0;   // mode combo
    float m_minimum = 0;
    float m_maximum = 0;
    int m_end = 1;
    int m_start = 1;
    CProgressCtrl m_progress;
    // live state
    bool m_lastReadOk = false; // the last ReadFromDevice got its record
    LimitBytes m_lastBytes{};  // and its bytes
};
