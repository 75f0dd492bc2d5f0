/*
 * Maps 24 module addresses onto three bytes of presence and three of communication errors, with
 * the lowest address of each byte in bit 0. OnInitDialog reads the presence bytes into the check
 * boxes and starts the timer. OnTimer refreshes only the texts, so the user's unsaved ticks
 * survive it. OnSaveChanges packs the boxes back into the same presence bytes.
 */
#include "views/RemoteExpConfig.h"

#include "device/DeviceTexts.h"
#include "link/Points.h"
#include "resources/celmora/Views3Templates.h"
#include "views/ModuleFormats.h"

namespace {

constexpr UINT kPeriodMs = 250;
// The three bytes of eight addresses each: presence and communication error.
constexpr int kPresenceBytes[3] = {kAdbModulesPresent1, kAdbModulesPresent9, kAdbModulesPresent17};
constexpr int kCommErrorBytes[3] = {kAdbCommError1, kAdbCommError9, kAdbCommError17};

} // namespace

CRemoteExpConfig::CRemoteExpConfig() : CDeviceDialog(IDD_REMOTE_EXP_CONFIG) {
    ON_BN_CLICKED(IDC_EXP_SAVE, &CRemoteExpConfig::OnSaveChanges);
}

CRemoteExpConfig::~CRemoteExpConfig() {
    // The result of OpenPort is kept so that the destructor closes the port only if this dialog
    // opened it.
    if (m_portOpen) ClosePort();
}

void CRemoteExpConfig::DoDataExchange(CDataExchange* pDX) {
    CDeviceDialog::DoDataExchange(pDX);
    for (int a = 0; a < kModuleAddresses; ++a)
        DDX_Check(pDX, IDC_EXP_PRESENT_FIRST + a, m_present[static_cast<std::size_t>(a)]);
}

BOOL CRemoteExpConfig::OnInitDialog() {
    CDeviceDialog::OnInitDialog();
    m_portOpen = OpenPort();
    if (!m_portOpen) return TRUE;
    for (int b = 0; b < 3; ++b) {
        float value = 0;
        if (ReadPointValue(0, g_busAddress, kObjADB, kPresenceBytes[b], value) != kPointOk) continue;
        const int bits = TruncateToInt(value);
        // Bit n of byte b is address 8b + n + 1: the value 5 in byte 1 ticks addresses 9 and 11.
        for (int n = 0; n < 8; ++n)
            m_present[static_cast<std::size_t>(8 * b + n)] = (bits >> n) & 1;
    }
    UpdateData(FALSE);
    StartTimer(kPeriodMs);
    return TRUE;
}

void CRemoteExpConfig::OnTimer(UINT_PTR idEvent) {
    if (idEvent != 1) return;
    for (int b = 0; b < 3; ++b) {
        float value = 0;
        // An object that cannot be read leaves its eight texts as they were.
        if (ReadPointValue(0, g_busAddress, kObjADB, kCommErrorBytes[b], value) != kPointOk) continue;
        const int bits = TruncateToInt(value);
        for (int n = 0; n < 8; ++n)
            SetDlgItemText(IDC_EXP_COMM_FIRST + 8 * b + n, (bits >> n) & 1 ? "Comm: ERR" : "Comm: OK");
    }
    // The count cycles through 0, 1 and 2, so the status shows 2, 3, 1, 2 and so on, changing even
    // when no communication text does.
    m_updateCount = m_updateCount >= 2 ? 0 : m_updateCount + 1;
    SetDlgItemText(IDC_EXP_STATUS, Format("Updating    : %d", m_updateCount + 1));
}

void CRemoteExpConfig::OnSaveChanges() {
    if (!UpdateData(TRUE)) return;
    bool written = true;
    // A failed write does not stop the loop, so the other bytes may already be stored when the
    // error is told.
    for (int b = 0; b < 3; ++b) {
        int bits = 0;
        for (int n = 0; n < 8; ++n)
            if (m_present[static_cast<std::size_t>(8 * b + n)]) bits |= 1 << n;
        if (WritePoint(0, g_busAddress, kObjADB, kPresenceBytes[b], static_cast<float>(bits), kWrite) !=
            kPointOk)
            written = false;
    }
    // The selection is not lost silently: the dialog stays open to try again.
    if (!written) {
        Tell(Tr6(kTextWriteDevice));
        return;
    }
    EndDialog(IDOK);
}
