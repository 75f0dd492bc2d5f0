// The device kit's state groups: each name is bound into its group, and the
// group's reset gives back its defaults.

#include <gtest/gtest.h>

#include "device/DeviceDialog.h"
#include "device/DrawnPanels.h"
#include "device/FactoryTest.h"
#include "tests/support/StateGroups.h"

namespace {

TEST(DeviceState, EveryGroupComesBackFresh) {
    ExpectEveryNameInTheGroupAndReset(g_factoryTest, ResetFactoryTest, g_factoryTestMode, g_factoryTestStep);
    ExpectEveryNameInTheGroupAndReset(g_drawnPanels, ResetDrawnPanels, g_panelScale, g_plcEditorOrTrendsOpen);
    ExpectEveryNameInTheGroupAndReset(g_sectionTransferState, ResetSectionTransfers, g_sectionTransfers);
}

} // namespace
