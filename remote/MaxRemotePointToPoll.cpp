/*
 * Edits the highest polled remote point of three serial ports as one three-byte record.
 * OnInitDialog reads and decodes it into m_highest, and OnWrite validates the controls and sends
 * all three values in one frame.
 */
#include "remote/MaxRemotePointToPoll.h"

#include "link/SendAndWait.h"
#include "link/Tables.h"
#include "resources/celmora/RemoteTemplates.h"

namespace {

constexpr const char* kWriteError = "Error writing data";

} // namespace

std::optional<std::array<UINT, 3>> DecodeMaxToPollReply(const std::string& reply) {
    if (!ReplyHasBytes(reply, 3)) return std::nullopt;
    std::array<UINT, 3> highest{};
    for (int p = 0; p < 3; ++p)
        highest[static_cast<std::size_t>(p)] = static_cast<UINT>(HexToByte(ReplyByteOffset(p), reply));
    return highest;
}

std::string MaxToPollWriteFrame(const std::array<UINT, 3>& highest) {
    // The casts keep only the low byte, so 256 would become 0; the 0..255 check in DoDataExchange
    // prevents that for typed values.
    const std::uint8_t bytes[3] = {static_cast<std::uint8_t>(highest[0]), static_cast<std::uint8_t>(highest[1]),
                                   static_cast<std::uint8_t>(highest[2])};
    return TableWriteFrame(kTableRam, kRamHighestRemote, 0, bytes);
}

CMaxRemotePointToPoll::CMaxRemotePointToPoll() : CDeviceDialog(IDD_MAX_REMOTE_TO_POLL) {
    ON_BN_CLICKED(IDC_MAX_POLL_OK, &CMaxRemotePointToPoll::OnWrite);
    ON_BN_CLICKED(IDC_MAX_POLL_CANCEL, &CMaxRemotePointToPoll::OnCancel);
}

void CMaxRemotePointToPoll::DoDataExchange(CDataExchange* pDX) {
    CDeviceDialog::DoDataExchange(pDX);
    const int ids[3] = {IDC_MAX_POLL_COM1, IDC_MAX_POLL_COM2, IDC_MAX_POLL_COM3};
    for (std::size_t p = 0; p < 3; ++p) {
        DDX_Text(pDX, ids[p], m_highest[p]);
        DDV_MinMaxUInt(pDX, m_highest[p], 0, 255);
    }
}

BOOL CMaxRemotePointToPoll::OnInitDialog() {
    // Read before the base call, which moves m_highest into the controls. If the read or decoding
    // fails, the fields keep their initial 255.
    std::string reply;
    if (SendAndWait(TableReadFrame(kTableRam, kRamHighestRemote, 0), reply) == 0)
        if (const auto highest = DecodeMaxToPollReply(reply)) m_highest = *highest;
    CDeviceDialog::OnInitDialog();
    return TRUE;
}

void CMaxRemotePointToPoll::OnWrite() {
    if (!UpdateData(TRUE)) return;
    std::string reply;
    // The dialog closes only after a successful write; otherwise the typed values stay for another
    // try.
    if (SendAndWait(MaxToPollWriteFrame(m_highest), reply) == 0) {
        EndDialog(IDOK);
        return;
    }
    AfxMessageBox(kWriteError);
}
