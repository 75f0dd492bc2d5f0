/*
 * Clears the gateway's own sections over a link the caller has already opened, and does not close
 * it. A section button clears one section after a version gate and a question. OK passes one gate,
 * then either clears the ticked sections one after another or, with all eight ticked, zeroes
 * EEPROM bytes 0 and 1 and offers a restart. The clear command, the byte writing and the questions
 * are shared with CXeepromClear.
 */
#include "config/XeepromClearGTW7.h"

#include "config/XeepromClear.h"
#include "device/VersionID.h"
#include "platform/io/Clock.h"
#include "resources/celmora/FactoryDefaultsTemplates.h"
#include "state/RunMode.h"
#include "views/Reset.h"

namespace {

constexpr float kGatewayClearFirmware = 3.07f;
constexpr float kGatewayPlc2Firmware = 2.76f;

// Box, button, m_sections entry and bit share one index, so the two tables must be reordered
// together.
constexpr int kSectionBoxes[8] = {IDC_XG_SYSTEM,    IDC_XG_SETPOINTS, IDC_XG_REMOTES, IDC_XG_LABELS,
                                  IDC_XG_SCHEDULES, IDC_XG_EMAIL,     IDC_XG_PLC1,    IDC_XG_PLC2};
constexpr int kSectionButtons[8] = {IDC_XG_CLEAR_SYSTEM, IDC_XG_CLEAR_SETPOINTS, IDC_XG_CLEAR_REMOTES,
                                    IDC_XG_CLEAR_LABELS, IDC_XG_CLEAR_SCHEDULES, IDC_XG_CLEAR_EMAIL,
                                    IDC_XG_CLEAR_PLC1,   IDC_XG_CLEAR_PLC2};

bool GatePasses(float version) {
    CVersionID gate;
    gate.m_requiredVersion = version;
    gate.DoModal();
    return gate.m_versionOk;
}

} // namespace

CXeepromClearGTW7::CXeepromClearGTW7() : CDeviceDialog(IDD_XEEPROM_CLEAR_GTW7) {
    ON_BN_CLICKED(IDC_XG_ALL, &CXeepromClearGTW7::OnBnClickedAll);
    ON_BN_CLICKED(IDC_XG_NONE, &CXeepromClearGTW7::OnBnClickedNone);
    for (int id : kSectionButtons)
        ON_COMMAND_RANGE(id, id, &CXeepromClearGTW7::OnBnClickedClearSectionButton);
    ON_BN_CLICKED(IDOK, &CXeepromClearGTW7::OnBnClickedOk);
}

CXeepromClearGTW7::~CXeepromClearGTW7() = default;

void CXeepromClearGTW7::DoDataExchange(CDataExchange* pDX) {
    CDeviceDialog::DoDataExchange(pDX);
    for (std::size_t bit = 0; bit < m_sections.size(); ++bit)
        DDX_Check(pDX, kSectionBoxes[bit], m_sections[bit]);
}

void CXeepromClearGTW7::OnBnClickedAll() {
    m_sections.fill(1);
    UpdateData(FALSE);
}

void CXeepromClearGTW7::OnBnClickedNone() {
    m_sections.fill(0);
    UpdateData(FALSE);
}

int CXeepromClearGTW7::ClearSection(int code, bool ask) {
    if (!UpdateData(TRUE)) return 1;
    if (ask && !g_commandLineMode && !AskToEraseSection()) return 1;
    return SendClearCommand(code);
}

void CXeepromClearGTW7::OnBnClickedClearSectionButton(UINT id) {
    for (std::size_t bit = 0; bit < 8; ++bit) {
        if (kSectionButtons[bit] != static_cast<int>(id)) continue;
        // Labels, at index 3, gives 1 << 3 = 0x08. PLC2 is bit 7 here, code 0x80, not the 0x81 of
        // the main dialog.
        const int code = 1 << bit;
        if (!GatePasses(id == IDC_XG_CLEAR_PLC2 ? kGatewayPlc2Firmware : kGatewayClearFirmware)) return;
        ClearSection(code, true);
    }
}

void CXeepromClearGTW7::OnBnClickedOk() {
    if (!GatePasses(kGatewayClearFirmware)) return;
    if (!UpdateData(TRUE)) return;
    // Anything short of all eight comes here, including no ticks, where nothing is sent and the
    // dialog just ends.
    if (SectionMarks(m_sections) != 0xFF) {
        for (std::size_t bit = 0; bit < m_sections.size(); ++bit)
            if (m_sections[bit]) ClearSection(1 << bit, false);
        EndDialog(IDOK);
        return;
    }
    // All eight: the gateway starts afresh at its next restart.
    WriteMarkByte(0, 0);
    // Byte 99 is left alone; on No the two zeroed bytes stay for a later restart.
    WriteMarkByte(1, 0);
    if (AskForRestart()) {
        Sleep(100);
        CReset reset;
        reset.DoModal();
        Sleep(1000);
    }
    EndDialog(IDOK);
}
