// The label state groups: each name is bound into its group, and the group's
// reset gives back its defaults.

#include <gtest/gtest.h>

#include "schedules/Label.h"
#include "schedules/LabelCache.h"
#include "schedules/PointLabels.h"
#include "tests/support/StateGroups.h"

void ChangeValue(LabelCacheEntry& entry) {
    entry.SetName("changed");
}

namespace {

TEST(ScheduleState, EveryGroupComesBackFresh) {
    ExpectEveryNameInTheGroupAndReset(g_labelCacheState, ResetLabelCache, g_labelCache, g_labelCacheLoaded,
                                      g_labelCacheComplete, g_labelRefreshActive, g_labelReadFailures,
                                      g_pointLabelText, g_labelAnimationStep, g_labelStatusPercent);
    ExpectEveryNameInTheGroupAndReset(g_pointLabelsState, ResetPointLabels, g_remoteLabels, g_remoteLabelsLoaded,
                                      g_remoteLabelText, g_labelDialogActive, g_labelDialogSuspended);
    ExpectEveryNameInTheGroupAndReset(g_labelEditorState, ResetLabelEditor, g_labelDocTarget);
}

} // namespace
