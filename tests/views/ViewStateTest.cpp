// The views' state groups, kept between openings of their dialogs: each name is
// bound into its group, and the group's reset gives back its defaults.

#include <gtest/gtest.h>

#include "tests/support/StateGroups.h"
#include "views/EntradasAnalogicasAUXD.h"
#include "views/InfoTQ8expanded.h"
#include "views/PortStatistics.h"
#include "views/ResFlt.h"
#include "views/TQ8.h"
#include "views/TestAuxF.h"
#include "views/binarios.h"

// Raising a single counter is enough to make the whole struct unlike its earlier value. The
// function stands outside the unnamed namespace below, so that argument-dependent lookup from a
// template can find it for a PortStatistics argument.
void ChangeValue(PortStatistics& statistics) {
    ++statistics.xeepromWrites;
}

namespace {

// Each call takes the group object, then the function that resets it, then the variables bound
// into it. A variable left out of the list goes unchecked here, so one that is added to a group
// belongs in its call as well.
TEST(ViewState, EveryGroupComesBackFresh) {
    ExpectEveryNameInTheGroupAndReset(g_panelState, ResetPanelState, g_panelCommandState, g_panelCommandActive,
                                      g_panelTickBusy, g_panelReadPhase, g_panelBankToggle,
                                      g_panelOverrideCountdown);
    ExpectEveryNameInTheGroupAndReset(g_portStatisticsState, ResetPortStatisticsState, g_portStatistics,
                                      g_portStatisticsPage, g_cosTestCount);
    ExpectEveryNameInTheGroupAndReset(g_auxFTest, ResetAuxFTest, g_ledPattern, g_auxFUnit);
    ExpectEveryNameInTheGroupAndReset(g_expandedInfo, ResetExpandedInfo, g_autoStartOnDebugClear,
                                      g_infoTickCount);
    ExpectEveryNameInTheGroupAndReset(g_binaryViewer, ResetBinaryViewer, g_binaryBankToggle);
    ExpectEveryNameInTheGroupAndReset(g_resBitViewer, ResetResBitViewer, g_resBitBeat);
    ExpectEveryNameInTheGroupAndReset(g_resFltViewer, ResetResFltViewer, g_resFltRowCounter);
}

} // namespace
