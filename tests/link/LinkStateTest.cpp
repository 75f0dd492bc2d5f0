// The link's reset for tests: its groups come back as a fresh program has them,
// from the groups' own defaults.

#include <gtest/gtest.h>

#include "link/LinkState.h"

#include "link/ControllerFacts.h"
#include "link/Points.h"
#include "tests/support/StateGroups.h"

// Checks that the resets bring process-wide state back to its fresh values. A test hands a state
// group, its reset function and the names it should hold to ExpectEveryNameInTheGroupAndReset. The
// ChangeValue overloads move one counter in a struct, which is enough to make it differ from what
// it held before.
void ChangeValue(CommStats& stats) {
    ++stats.transactions;
}
void ChangeValue(ReplyAccount& account) {
    ++account.framesSent;
}
void ChangeValue(OwedReplies& owed) {
    ++owed.count;
}

namespace {

TEST(LinkState, EveryNameComesBackFresh) {
    ExpectEveryNameInTheGroupAndReset(
        g_linkState, ResetLinkStateForTest, g_CommDeviceOpen, g_deviceOpenedAndOnLine, g_rxCharWarningShown,
        commFail, g_ignoreCommErrors, g_resetRequested, g_extraWriteDelay, g_reentryLock, g_pinnedAddress,
        g_deviceAddressOverride, g_reentryCount, g_reentryAsked, g_reentryQuestionOn, g_retryDialogShown,
        g_lastTransactionGood, g_retryDialogCount, g_retryDialogsOpen, g_cliFailCount, g_cliRetryCount,
        g_statusPercent, g_commStats, g_replyAccount, g_owedReplies, n2seq, g_logSequence, okCnt, errCnt,
        chkCnt, n00Cnt, impl_N2err, g_ipDebugLine, g_ipDebugHeaderWritten, best, g_ipPostDelay,
        g_ipPostDelayB, g_rxTimeout, g_ipExchangeBusy, gIP_sequenceIDnr, g_ipThreadCount, g_ipThreadIdleTicks,
        g_ipRequestUrl, g_ipLastHost, g_firstIpRequest, g_emulatorConnected, g_emulatorOfferCountdown,
        g_emulatorPort);
    // The hand-over state is a group apart from g_linkState, yet the same reset has to restore it.
    ExpectEveryNameInTheGroupAndReset(g_ipHandOver, ResetLinkStateForTest, g_ipExchangeState, g_ipRequestFrame,
                                      g_ipReplyText);
}

TEST(LinkState, TheGroupsBesideTheLinkComeBackFromTheirOwnResets) {
    ExpectEveryNameInTheGroupAndReset(g_controllerFacts, ResetControllerFacts, g_dualCoreActive, g_statusBits);
    ExpectEveryNameInTheGroupAndReset(g_pointAccess, ResetPointAccess, g_aoAutoFlag);
}

TEST(LinkState, TheResetMakesWhateverWasPostedStale) {
    // The reset must move the tag on rather than restore a starting value: a tag that came back
    // unchanged would still match a request posted before the reset.
    const unsigned tag = g_ipPostTag;
    ResetLinkStateForTest();
    EXPECT_NE(g_ipPostTag, tag);
}

} // namespace
