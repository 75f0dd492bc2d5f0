#include "schedules/PointLabels.h"

#include "device/FactoryTest.h"
#include "link/ControllerFacts.h"
#include "link/Tables.h"
#include "platform/io/TextFile.h"
#include "schedules/GetLabel.h"
#include "schedules/LabelCache.h"
#include "state/Project.h"

namespace {

constexpr int kFirstRemoteFromTable = 51; // RMT-51 is slot 0
constexpr int kFirstResFltFromTable = 41;
constexpr int kResFltSlotDualCore = 164; // RES_FLT-41 is slot 205
constexpr int kResFltSlotExpanded = 154; // RES_FLT-41 is slot 195

void LoadRemoteLabelsOnce(bool reload) {
    if (reload) g_remoteLabelsLoaded = 0;
    if (g_remoteLabelsLoaded) return;
    g_remoteLabelsLoaded = 1;
    LoadRemoteLabels(ProjectFilePath(g_dualCoreActive ? kDualCoreLabelsFile : kExpandedLabelsFile));
}

void RunLabelCacheDialog(bool reload) {
    if (reload) g_labelCacheLoaded = 0;
    if (g_labelCacheLoaded) return;
    CGetLabel dialog;
    dialog.m_reloadFromDevice = reload ? 1 : 0;
    g_labelDialogActive = 1;
    dialog.DoModal();
    g_labelDialogActive = 0;
    g_labelCacheLoaded = 1; // whatever the refresh achieved: the views stop asking
}

} // namespace

void LoadRemoteLabels(const std::string& path) {
    for (std::string& slot : g_remoteLabels)
        slot.clear();
    std::string text;
    if (!ReadTextFile(path, text, kRemoteLabelsLargest)) return;
    std::size_t pos = 0;
    std::string line;
    if (!NextTextLine(text, pos, line)) return; // the header, whatever it holds
    for (std::string& slot : g_remoteLabels) {
        if (!NextTextLine(text, pos, line) || line.starts_with("[FIN]")) break;
        slot = line.substr(0, kRemoteLabelChars);
    }
}

int RemoteLabelSlot(int type, int number, bool dualCore) {
    if (type == kObjRemote && number >= kFirstRemoteFromTable) return number - kFirstRemoteFromTable;
    if (type == kObjResFlt && number >= kFirstResFltFromTable)
        return number + (dualCore ? kResFltSlotDualCore : kResFltSlotExpanded);
    return -1;
}

std::string RemoteLabelShown(std::string_view slot) {
    std::string shown;
    for (char c : slot) {
        if (static_cast<unsigned char>(c) < 0x20 || shown.size() == kRemoteLabelShown) break;
        shown.push_back(c);
    }
    return shown;
}

std::string CachedPointLabel(std::uint8_t type, std::uint8_t number) {
    const bool dialogFirst = g_factoryTestMode != 1 && !g_labelCacheLoaded && g_labelDialogSuspended != 1 &&
                             RemoteLabelSlot(type, number, g_dualCoreActive != 0) < 0;
    return dialogFirst ? std::string() : GetPointLabel(type, number, 0);
}

void InvalidateLabelCache() {
    g_labelCacheLoaded = 0;
}

std::string GetPointLabel(std::uint8_t type, std::uint8_t number, std::uint8_t reload) {
    if (g_factoryTestMode == 1) return g_pointLabelText;

    LoadRemoteLabelsOnce(reload != 0);
    const int slot = RemoteLabelSlot(type, number, g_dualCoreActive != 0);
    if (slot >= 0 && slot < kRemoteLabelCount) {
        g_remoteLabelText = RemoteLabelShown(g_remoteLabels[static_cast<std::size_t>(slot)]);
        return g_remoteLabelText;
    }

    if (g_labelDialogSuspended == 1) return g_pointLabelText;
    RunLabelCacheDialog(reload != 0);

    if (type == kObjKByte) {
        g_pointLabelText = Format("K_BYTE   Val.=%d", number - 1);
        return g_pointLabelText;
    }
    g_pointLabelText = "    ";
    if (type >= kObjAI && type <= kObjRemote)
        for (const LabelCacheEntry& entry : g_labelCache)
            if (entry.type == type && entry.number == number) return entry.name.data();
    return g_pointLabelText;
}
