/*
 * Edits the engineering units of 50 analog points, held as one byte each and transferred in four
 * blocks. Opening the dialog reads the blocks and marks every unit of a block as known or unknown;
 * these marks then decide which values are range-checked and which blocks Ok may write. Clearing
 * changes only the fields and the controls, so nothing reaches the controller before Ok.
 */
#include "remote/BACnetUnits.h"

#include "link/Frame.h"
#include "link/SendAndWait.h"
#include "link/Tables.h"
#include "platform/io/TextFile.h"
#include "resources/celmora/RemoteTemplates.h"

namespace {

constexpr int kFirstUnitAddress = 32286;

// Indices 0..39 are inputs and 40..49 outputs, so 39 gives AI-40 and 40 gives AO-1.
std::string UnitName(int index) {
    return index < 40 ? Format("AI-%d", index + 1) : Format("AO-%d", index - 39);
}

} // namespace

const std::array<UnitBlock, 4>& UnitBlocks() {
    // The blocks follow each other without gaps, in addresses and in indices alike. The third one
    // crosses from inputs to outputs: indices 32..47 are AI-33..40 and AO-1..8, which leaves AO-9
    // and AO-10 for the last.
    static const std::array<UnitBlock, 4> blocks = {{{kFirstUnitAddress, 0, 16},
                                                     {kFirstUnitAddress + 16, 16, 16},
                                                     {kFirstUnitAddress + 32, 32, 16},
                                                     {kFirstUnitAddress + 48, 48, 2}}};
    return blocks;
}

// The first two inputs have ids of their own; from the third on they are consecutive. Index 2
// gives IDC_UNITS_AI3 itself, and index 40 gives IDC_UNITS_AO1.
int UnitEditId(int index) {
    if (index == 0) return IDC_UNITS_AI1;
    if (index == 1) return IDC_UNITS_AI2;
    return index < 40 ? IDC_UNITS_AI3 + index - 2 : IDC_UNITS_AO1 + index - 40;
}

std::string UnitBlockWriteFrame(const UnitBlock& block, const std::array<int, kBacnetUnits>& units) {
    std::vector<std::uint8_t> bytes;
    for (int i = 0; i < block.count; ++i)
        bytes.push_back(static_cast<std::uint8_t>(units[static_cast<std::size_t>(block.first + i)]));
    return ExtMemoryWriteFrame(kBankSystem, block.address, bytes);
}

CBACnetUnits::CBACnetUnits() : CDeviceDialog(IDD_BACNET_UNITS) {
    ON_BN_CLICKED(IDC_UNITS_CLEAR, &CBACnetUnits::OnClearAll);
}

void CBACnetUnits::DoDataExchange(CDataExchange* pDX) {
    CDeviceDialog::DoDataExchange(pDX);
    for (std::size_t i = 0; i < kBacnetUnits; ++i) {
        DDX_KnownText(pDX, UnitEditId(static_cast<int>(i)), m_units[i], m_known[i]);
        // Only known units are checked, so an empty edit of an unread unit doesn't block the
        // transfer.
        if (m_known[i]) DDV_MinMaxInt(pDX, m_units[i], 0, 255);
    }
}

// Reads the blocks before calling the base class, whose initial transfer then fills the edits from
// m_units and m_known. A failed or short reply makes its whole block unknown, and the other blocks
// are still read.
BOOL CBACnetUnits::OnInitDialog() {
    m_known.fill(true);
    BeginWaitCursor();
    std::vector<std::string> unread;
    for (const UnitBlock& block : UnitBlocks()) {
        std::string reply;
        const bool read = SendAndWait(EepromReadFrame(block.address), reply) == 0 && ReplyHasBytes(reply, block.count);
        for (int i = 0; i < block.count; ++i) {
            const auto at = static_cast<std::size_t>(block.first + i);
            m_known[at] = read;
            if (read) m_units[at] = HexToByte(ReplyByteOffset(i), reply);
        }
        // A failed third block is reported as AI-33..AO-8.
        if (!read) unread.push_back(UnitName(block.first) + ".." + UnitName(block.first + block.count - 1));
    }
    EndWaitCursor();
    CDeviceDialog::OnInitDialog();
    // Units never read are shown empty and never written back as if they had been.
    ReportUnread(unread);
    return TRUE;
}

// Gives every unit the value 95 and marks it known, including those that could not be read, so a
// following Ok writes all four blocks.
void CBACnetUnits::OnClearAll() {
    m_units.fill(kNoUnits);
    m_known.fill(true);
    UpdateData(FALSE);
}

// A refused value keeps the dialog open with nothing sent. Otherwise each block goes out as one
// frame and the dialog closes.
void CBACnetUnits::OnOK() {
    if (!UpdateData(TRUE)) return;
    BeginWaitCursor();
    for (const UnitBlock& block : UnitBlocks()) {
        bool known = true;
        // One frame carries all the bytes of its block, so a single unknown unit holds back the
        // whole block; sending it would overwrite a stored unit with a value that was never read.
        for (int i = 0; i < block.count; ++i)
            known = known && m_known[static_cast<std::size_t>(block.first + i)];
        std::string reply;
        if (known) SendAndWait(UnitBlockWriteFrame(block, m_units), reply);
    }
    EndWaitCursor();
    EndDialog(IDOK);
}
