#pragma once
// CMemoryDump: the Pw31's three memories, a byte at a time and a 64-byte
// segment at a time, read and written.

#include <string>

#include "platform/ui/Framework.h"

namespace kwatrix {

class CMemoryDump : public CDialog {
public:
    CMemoryDump();

    // fields bound to controls
    int m_area = 0;    // combo 1241: 0 controller EEPROM, 1 clock RAM, 2 clock EEPROM
    int m_address = 0; // edit 1032
    int m_value = 0;   // edit 1239
    int m_reread = 1;  // 1252 "Re-read on write"

    // live state
    int m_segment = 0; // first address of the segment shown

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;

private:
    void ReadMemoryByte();
    void PreviousByte();
    void NextByte();
    void UpdateSegment();
    void OnAreaChange();
    void SegmentBack();
    void SegmentForward();
    void WriteMemoryByte();
};

} // namespace kwatrix
