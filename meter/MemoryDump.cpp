/*
 * Lets the operator browse and change the meter's memory, one byte or one segment at a time.
 * Button handlers first pull the controls into the members with UpdateData(TRUE) and give up if
 * validation fails. UpdateSegment is the shared path: it refreshes the single byte, then reads
 * four 16-byte rows from m_segment. A change of area, a segment step and a write with re-read on
 * all end there. Stepping a byte does not move m_segment.
 */
#include "meter/MemoryDump.h"

#include "meter/KwatrixState.h"
#include "meter/MeterMap.h"
#include "meter/Pw31Service.h"
#include "meter/SendAndWait.h"
#include "platform/io/TextFile.h"
#include "platform/ui/Controls.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/WaitCursor.h"
#include "resources/kwatrix/Pw31Templates.h"
#include "state/BusAddress.h"

namespace kwatrix {

namespace {

// The position is the area number that goes into the frames, so the order must match the meter's
// numbering.
constexpr const char* kAreas[kMemoryAreas] = {"PIC eeprom (0..1023)", "RtClk SRAM (0..63)", "RtClk xeeprom (0..127)"};

std::optional<MemoryRow> ReadRow(int area, int address) {
    std::string reply;
    if (SendAndWait(ReadMemoryFrame(g_busAddress, area, address), reply) != 0) return std::nullopt;
    return DecodeMemoryRow(reply);
}

} // namespace

CMemoryDump::CMemoryDump() : CDialog(IDD_MEMORY_DUMP) {
    ON_BN_CLICKED(IDC_MEM_READ, &CMemoryDump::ReadMemoryByte);
    ON_BN_CLICKED(IDC_MEM_PREVIOUS, &CMemoryDump::PreviousByte);
    ON_BN_CLICKED(IDC_MEM_NEXT, &CMemoryDump::NextByte);
    ON_BN_CLICKED(IDC_MEM_UPDATE, &CMemoryDump::UpdateSegment);
    ON_CBN_SELCHANGE(IDC_MEM_AREA, &CMemoryDump::OnAreaChange);
    ON_BN_CLICKED(IDC_MEM_SEGMENT_BACK, &CMemoryDump::SegmentBack);
    ON_BN_CLICKED(IDC_MEM_SEGMENT_FORWARD, &CMemoryDump::SegmentForward);
    ON_BN_CLICKED(IDC_MEM_WRITE, &CMemoryDump::WriteMemoryByte);
}

void CMemoryDump::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_CBIndex(pDX, IDC_MEM_AREA, m_area);
    DDX_Text(pDX, IDC_MEM_ADDRESS, m_address);
    // This bound fits the largest area only; ClampMemoryAddress applies the limit of the chosen
    // one.
    DDV_MinMaxInt(pDX, m_address, 0, 1023);
    DDX_Text(pDX, IDC_MEM_VALUE, m_value);
    DDV_MinMaxInt(pDX, m_value, 0, 255);
    DDX_Check(pDX, IDC_MEM_REREAD, m_reread);
}

BOOL CMemoryDump::OnInitDialog() {
    CDialog::OnInitDialog();
    auto* areas = static_cast<CComboBox*>(GetDlgItem(IDC_MEM_AREA));
    for (const char* area : kAreas)
        areas->AddString(area);
    // Repeated after the strings are added, because a combo box cannot select m_area while its
    // list is empty.
    UpdateData(FALSE);
    AfxMessageBox("WARNING!\n\nModifying the values of the registers can make the power meter stop working or give "
                  "wrong data.",
                  MB_ICONSTOP);
    m_segment = 0;
    UpdateSegment();
    return TRUE;
}

// An address past the area's last becomes 0 with the area's message; a failed
// read leaves the value as it was.
void CMemoryDump::ReadMemoryByte() {
    if (!UpdateData(TRUE)) return;
    CWaitCursor wait;
    if (m_area < 0 || m_area >= kMemoryAreas) m_area = 0;
    if (const auto message = ClampMemoryAddress(m_area, m_address)) AfxMessageBox(*message);
    // The reply is a whole row starting at m_address, so the wanted byte is its first.
    if (const auto row = ReadRow(m_area, m_address)) m_value = (*row)[0];
    SetDlgItemText(IDC_MEM_BYTE, MemoryByteText(m_area, m_address, m_value));
    UpdateData(FALSE);
}

void CMemoryDump::PreviousByte() {
    if (!UpdateData(TRUE)) return;
    if (m_address > 0) --m_address;
    // The new address must reach the edit control first: ReadMemoryByte begins with
    // UpdateData(TRUE) and would otherwise fetch the old one back.
    UpdateData(FALSE);
    ReadMemoryByte();
}

void CMemoryDump::NextByte() {
    if (!UpdateData(TRUE)) return;
    if (m_address < MemoryAreaLast(m_area)) ++m_address;
    UpdateData(FALSE);
    ReadMemoryByte();
}

// A row whose read failed shows "--" for its bytes.
void CMemoryDump::UpdateSegment() {
    // Five exchanges follow: one for the byte and four for the rows. With m_segment 64 the rows
    // start at 64, 80, 96 and 112.
    if (!UpdateData(TRUE)) return;
    commFail = 0;
    ReadMemoryByte();
    CWaitCursor wait;
    if (m_area < 0 || m_area >= kMemoryAreas) m_area = 0;
    std::string rows[4];
    for (int r = 0; r < 4; ++r) {
        const int start = m_segment + kMemoryRow * r;
        const auto row = ReadRow(m_area, start);
        rows[r] = row ? DumpRowText(start, *row) : Format("[%04X-%04X] \t-- not read --", start, start + 15);
    }
    SetDlgItemText(IDC_MEM_TITLE, SegmentTitle(m_area, m_segment));
    SetDlgItemText(IDC_MEM_ROWS, Format("  Address. hex.\t\t\t\t\t\t\t\t\t Dir. decimal\n%s\n%s\n%s\n%s", rows[0].c_str(),
                                        rows[1].c_str(), rows[2].c_str(), rows[3].c_str()));
}

void CMemoryDump::OnAreaChange() {
    // The old segment may lie past the end of a smaller area, so the view restarts at 0.
    m_segment = 0;
    UpdateSegment();
}

void CMemoryDump::SegmentBack() {
    if (!UpdateData(TRUE)) return;
    m_segment = StepSegment(m_area, m_segment, false);
    UpdateSegment();
}

void CMemoryDump::SegmentForward() {
    if (!UpdateData(TRUE)) return;
    m_segment = StepSegment(m_area, m_segment, true);
    UpdateSegment();
}

void CMemoryDump::WriteMemoryByte() {
    if (!UpdateData(TRUE)) return;
    if (m_area < 0 || m_area >= kMemoryAreas) m_area = 0;
    // A corrected address is only shown, not written, since the value was meant for another byte
    // than 0.
    if (const auto message = ClampMemoryAddress(m_area, m_address)) {
        AfxMessageBox(*message);
        UpdateData(FALSE);
        return;
    }
    std::string reply;
    SendAndWait(WriteMemoryByteFrame(g_busAddress, m_area, m_address, m_value), reply);
    // The re-read shows what the meter now holds, not what was typed.
    if (m_reread) UpdateSegment();
}

} // namespace kwatrix
