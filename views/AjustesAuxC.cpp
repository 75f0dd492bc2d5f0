/*
 * Loads the settings of one module into their edits and, on apply, writes the known ones back,
 * signals the controller and loads them again. The table kFields ties index k to its edit and
 * range, and the same k picks the byte object. The caller must set m_moduleAddress before the
 * dialog opens, since OnInitDialog already reads with it.
 */
#include "views/AjustesAuxC.h"

#include "link/Points.h"
#include "platform/io/Encoding.h"
#include "resources/celmora/ModuleTemplates.h"
#include "views/ModuleFormats.h"

namespace {

// Setting k: its edit and the values the module takes.
struct SettingField {
    int edit;
    int lowest;
    int highest;
};
constexpr SettingField kFields[kAuxCSettings] = {
    {1154, 0, 600}, {1155, 0, 600}, {1156, 0, 255}, {1157, 0, 255}, {1158, 0, 255}, {1159, 0, 255},
    {1160, 0, 100}, {1161, 0, 100}, {1164, 0, 60},  {1165, 0, 1},   {1162, 0, 255}, {1163, 0, 255},
};

} // namespace

CAjustesAuxC::CAjustesAuxC() : CDeviceDialog(IDD_AJUSTES_AUX_C) {
    ON_BN_CLICKED(IDC_AUXC_SET_APPLY, &CAjustesAuxC::OnApply);
}

void CAjustesAuxC::DoDataExchange(CDataExchange* pDX) {
    CDeviceDialog::DoDataExchange(pDX);
    for (int k = 0; k < kAuxCSettings; ++k) {
        const auto i = static_cast<std::size_t>(k);
        DDX_KnownText(pDX, kFields[i].edit, m_settings[i], m_known[i]);
        if (m_known[i]) DDV_MinMaxInt(pDX, m_settings[i], kFields[i].lowest, kFields[i].highest);
    }
}

BOOL CAjustesAuxC::OnInitDialog() {
    CDeviceDialog::OnInitDialog();
    SetDlgItemText(IDC_AUXC_SET_MODULE, Format("%d", m_moduleAddress));
    LoadSettings();
    return TRUE;
}

void CAjustesAuxC::LoadSettings() {
    CWaitCursor wait;
    for (int k = 0; k < kAuxCSettings; ++k) {
        const auto i = static_cast<std::size_t>(k);
        // Modules lie 24 objects apart, twelve settings of two bytes, so their blocks adjoin
        // without overlap: module 1 starts at 113, and setting 11 of module 4 is at 96 + 89 + 22 =
        // 207.
        const int object = AuxCSettingObject(m_moduleAddress, k);
        bool ok = false;
        int value = ReadPointWord(object, ok);
        // The second read also replaces ok, so if it fails the setting counts as unknown.
        if (ok && value == 0) value = ReadPointWord(object, ok); // a 0 is read once more
        m_known[i] = ok;
        if (ok) m_settings[i] = value;
    }
    UpdateData(FALSE);
}

void CAjustesAuxC::OnApply() {
    if (!UpdateData(TRUE)) return;
    {
        CWaitCursor wait;
        for (int k = 0; k < kAuxCSettings; ++k) {
            const auto i = static_cast<std::size_t>(k);
            if (m_known[i]) WritePointWord(AuxCSettingObject(m_moduleAddress, k), m_settings[i]);
        }
        // One bit per module, so module 3 sends 4. It goes after the settings, which must be in
        // place when the controller is told to pass them on.
        WritePoint(0, g_busAddress, kObjADB, kAdbAuxCApplied, static_cast<float>(1 << (m_moduleAddress - 1)),
                   kWrite);
    }
    LoadSettings();
}
