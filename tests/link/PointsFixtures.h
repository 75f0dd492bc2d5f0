#pragma once
// Helpers of the object access and point label tests: reply texts as a device
// sends them, and a guard that gives back the process-wide state they touch.

#include <string>

#include "device/FactoryTest.h"
#include "link/ControllerFacts.h"
#include "link/Frame.h"
#include "link/Points.h"
#include "schedules/LabelCache.h"
#include "schedules/PointLabels.h"
#include "state/Identity.h"
#include "state/Project.h"
#include "state/RunMode.h"
#include "state/Settings.h"
#include "tests/support/StateGroups.h"

// A loaded, empty label cache and remote-label table, fresh otherwise: the views
// name their points without the label dialog and without label traffic.
inline void UseEmptyLoadedLabels() {
    ResetLabelCache();
    ResetPointLabels();
    ClearLabelCache();
    g_labelCacheLoaded = 1;
    g_labelCacheComplete = 1;
    g_remoteLabelsLoaded = 1;
}

// "A" + data + checksum + CR.
inline std::string ReplyOf(const std::string& data) {
    std::string reply = "A" + data + "cc\r";
    char digits[3];
    std::snprintf(digits, sizeof digits, "%02X", FrameChecksumOf(reply));
    reply[reply.size() - 3] = digits[0];
    reply[reply.size() - 2] = digits[1];
    return reply;
}

// A template as SendAndWait finishes it for bus address 255.
inline std::string FinishedAt255(std::string frame) {
    const int saved = g_busAddress;
    g_busAddress = 255;
    SetFrameChecksum(frame);
    g_busAddress = saved;
    return frame;
}

// Gives back, when it goes, the process-wide state the point helpers and the
// labels read: their groups, kept whole.
class PointStateGuard {
public:
    PointStateGuard()
        : kept_(g_busAddress, g_connection, g_pointAccess, g_controllerFacts, g_identity, g_labelCacheState,
                g_pointLabelsState, g_factoryTest, g_project, g_runMode) {}

private:
    KeptStateGroups kept_;
};
