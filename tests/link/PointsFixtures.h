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

// Saves the process-wide state of the point helpers and labels, and restores it.
class PointStateGuard {
public:
    PointStateGuard()
        : busAddress_(g_busAddress), gtw7Database_(g_gtw7DatabaseMode), pointAccess_(g_pointAccess),
          facts_(g_controllerFacts), identityText_(g_identityText), identityRecord_(g_identityRecord),
          firmware_(g_firmwareVersion), labels_(g_labelCacheState), pointLabels_(g_pointLabelsState),
          factoryTest_(g_factoryTestMode), project_(g_ProyectoTq8), commandLine_(g_commandLineMode),
          quiet_(g_quietMode), noAutoUpdate_(g_noAutoUpdate), language_(g_language) {}
    ~PointStateGuard() {
        g_busAddress = busAddress_;
        g_gtw7DatabaseMode = gtw7Database_;
        g_pointAccess = pointAccess_;
        g_controllerFacts = facts_;
        g_identityText = identityText_;
        g_identityRecord = identityRecord_;
        g_firmwareVersion = firmware_;
        g_labelCacheState = labels_;
        g_pointLabelsState = pointLabels_;
        g_factoryTestMode = factoryTest_;
        g_ProyectoTq8 = project_;
        g_commandLineMode = commandLine_;
        g_quietMode = quiet_;
        g_noAutoUpdate = noAutoUpdate_;
        g_language = language_;
    }
    PointStateGuard(const PointStateGuard&) = delete;
    PointStateGuard& operator=(const PointStateGuard&) = delete;

private:
    int busAddress_;
    int gtw7Database_;
    PointAccessState pointAccess_;
    ControllerFactsState facts_;
    std::string identityText_;
    std::string identityRecord_;
    float firmware_;
    LabelCacheState labels_;
    PointLabelsState pointLabels_;
    int factoryTest_;
    std::string project_;
    int commandLine_;
    int quiet_;
    int noAutoUpdate_;
    int language_;
};
