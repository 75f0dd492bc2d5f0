#include "resources/kwatrix/InstantValuesTemplates.h"

#include "platform/ui/DialogTemplate.h"

namespace kwatrix {

namespace {

using K = ControlKind;

// A group of three value statics, phases A, B, C from left to right.
void PhaseGroup(std::vector<ControlTemplate>& c, int group, const char* caption, int first, int row) {
    constexpr int kCol = 81;
    c.push_back({group, K::GroupBox, caption, 0, row, kCol, 36, 5});
    for (int phase = 0; phase < 3; ++phase)
        c.push_back({first + phase, K::Static, "0.0", 0, row + 2, kCol + 2 + 11 * phase, 10, 2});
}

} // namespace

void RegisterInstantValuesTemplates() {
    DialogTemplate t{IDD_VALORES_INSTANTANEOS, "Helvane-PM-PW31 instantaneous values", {}};
    auto& c = t.controls;
    c.push_back({IDC_GAUGES, K::Picture, "", 0, 1, 1, 78, 54});
    PhaseGroup(c, IDC_VOLTS_LN_GROUP, "VAC phase to Neu.", IDC_VOLTS_LN_A, 0);
    PhaseGroup(c, IDC_VOLTS_LL_GROUP, "VAC phase to phase", IDC_VOLTS_LL_AB, 6);
    PhaseGroup(c, IDC_AMPS_GROUP, "Amperes per phase", IDC_AMPS_A, 12);
    PhaseGroup(c, IDC_KW_GROUP, "KW per phase", IDC_KW_A, 18);
    PhaseGroup(c, IDC_KVA_GROUP, "KVA per phase", IDC_KVA_A, 24);
    c.push_back({IDC_KW_TOTAL_LABEL, K::Static, "KW Totales:", 0, 30, 82, 14, 2});
    c.push_back({IDC_KW_TOTAL, K::Static, "0.000", 0, 30, 97, 14, 2});
    c.push_back({IDC_KVA_TOTAL_LABEL, K::Static, "KVA Totales:", 0, 32, 82, 14, 2});
    c.push_back({IDC_KVA_TOTAL, K::Static, "0.000", 0, 32, 97, 14, 2});
    c.push_back({IDC_POWER_FACTOR_LABEL, K::Static, "FP:", 0, 34, 82, 14, 2});
    c.push_back({IDC_POWER_FACTOR, K::Static, "0.00", 0, 34, 97, 14, 2});
    c.push_back({IDC_TARIFF_TEXT, K::Static, "", 0, 37, 82, 34, 2});
    c.push_back({IDC_POLL_STATUS, K::Static, "", 0, 40, 82, 34, 2});
    c.push_back({IDCANCEL, K::Button, "Exit", BS_DEFPUSHBUTTON, 52, 101, 16, 2});
    RegisterDialogTemplate(std::move(t));
}

} // namespace kwatrix
