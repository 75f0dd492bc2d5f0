/*
 * Puts the link back to its initial state, stopping the thread and closing port and logs before
 * clearing it.
 */
#include "link/LinkState.h"

#include "link/CommPort.h"
#include "link/IpLink.h"
#include "link/LinkLog.h"

void ResetLinkStateForTest() {
    StopIpLinkThread();
    ResetCommPortForTest();
    CloseLinkLogs();
    g_linkState = {};
    {
        std::lock_guard<std::mutex> lock(g_ipHandOverMutex);
        g_ipHandOver = {};
        ++g_ipPostTag; // whatever was posted is stale now
    }
}
