#include "resources/kwatrix/InstantValuesTemplates.h"

#include "platform/ui/DialogTemplate.h"

namespace kwatrix {

namespace {

using K = ControlKind;

// A group of three value statics, phases A, B, C from left to right.
void PhaseGroup(std::vector<ControlTemplate>& c, int group, const char* caption, int first, int row, int col) {
    c.push_back({group, K::GroupBox, caption, 0, row, col, 36, 5});
    for (int phase = 0; phase < 3; ++phase)
        c.push_back({first + phase, K::Static, "0.0", 0, row + 2, col + 2 + 11 * phase, 10, 2});
}

} // namespace

// The drawing is in pixels: 620 x 430 of them, 78 columns and 34 rows of the
// windowed front end's grid (8 x 13 pixels a unit); a smaller grid shrinks it.
void RegisterInstantValuesTemplates() {
    constexpr int kLeft = 81;
    constexpr int kRight = 119;
    DialogTemplate t{IDD_VALORES_INSTANTANEOS, "Helvane-PM-PW31 instantaneous values", {}};
    auto& c = t.controls;
    c.push_back({IDC_GAUGES, K::Picture, "", 0, 1, 1, 78, 34});
    PhaseGroup(c, IDC_VOLTS_LN_GROUP, "VAC phase to Neu.", IDC_VOLTS_LN_A, 0, kLeft);
    PhaseGroup(c, IDC_VOLTS_LL_GROUP, "VAC phase to phase", IDC_VOLTS_LL_AB, 6, kLeft);
    PhaseGroup(c, IDC_AMPS_GROUP, "Amperes per phase", IDC_AMPS_A, 12, kLeft);
    PhaseGroup(c, IDC_KW_GROUP, "KW per phase", IDC_KW_A, 0, kRight);
    PhaseGroup(c, IDC_KVA_GROUP, "KVA per phase", IDC_KVA_A, 6, kRight);
    c.push_back({IDC_KW_TOTAL_LABEL, K::Static, "KW Totales:", 0, 12, kRight + 1, 14, 2});
    c.push_back({IDC_KW_TOTAL, K::Static, "0.000", 0, 12, kRight + 16, 14, 2});
    c.push_back({IDC_KVA_TOTAL_LABEL, K::Static, "KVA Totales:", 0, 14, kRight + 1, 14, 2});
    c.push_back({IDC_KVA_TOTAL, K::Static, "0.000", 0, 14, kRight + 16, 14, 2});
    c.push_back({IDC_POWER_FACTOR_LABEL, K::Static, "FP:", 0, 16, kRight + 1, 14, 2});
    c.push_back({IDC_POWER_FACTOR, K::Static, "0.00", 0, 16, kRight + 16, 14, 2});
    c.push_back({IDC_TARIFF_TEXT, K::Static, "", 0, 19, kLeft, 36, 2});
    c.push_back({IDC_POLL_STATUS, K::Static, "", 0, 21, kLeft, 36, 2});
    c.push_back({IDCANCEL, K::Button, "Exit", BS_DEFPUSHBUTTON, 33, kRight + 20, 16, 2});
    RegisterDialogTemplate(std::move(t));
}

} // namespace kwatrix
