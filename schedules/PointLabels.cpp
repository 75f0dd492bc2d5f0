/*
 * Finds the name of a point, either in the table read from the project's remote-label file or in
 * the label cache that the CGetLabel dialog fills. GetPointLabel tries the sources in a fixed
 * order and loads each on first need, guarded by a loaded flag that a reload request clears.
 * CachedPointLabel repeats those conditions to answer without opening a dialog, so the two must
 * change together.
 */
#include "schedules/PointLabels.h"

#include <algorithm>

#include "device/FactoryTest.h"
#include "device/SectionFile.h"
#include "link/ControllerFacts.h"
#include "link/Tables.h"
#include "platform/io/TextFile.h"
#include "schedules/GetLabel.h"
#include "schedules/LabelCache.h"
#include "state/Project.h"

namespace {

constexpr int kFirstRemoteFromTable = 51; // RMT-51 is slot 0
constexpr int kFirstResFltFromTable = 41;
// Dual core: RMT-255 takes slot 204, so RES_FLT-41 follows directly at 205.
constexpr int kResFltSlotDualCore = 164; // RES_FLT-41 is slot 205
constexpr int kResFltSlotExpanded = 154; // RES_FLT-41 is slot 195

void LoadRemoteLabelsOnce(bool reload) {
    if (reload) g_remoteLabelsLoaded = 0;
    if (g_remoteLabelsLoaded) return;
    // Set before the read, so a missing file is not tried again at each lookup.
    g_remoteLabelsLoaded = 1;
    LoadRemoteLabels(ProjectFilePath(g_dualCoreActive ? kDualCoreLabelsFile : kExpandedLabelsFile));
}

void RunLabelCacheDialog(bool reload) {
    if (reload) g_labelCacheLoaded = 0;
    if (g_labelCacheLoaded) return;
    // A view's tick pumped by the running refresh asks again: a second refresh
    // inside the first would stack one dialog on another for as long as it ticks.
    if (g_labelDialogActive) return;
    CGetLabel dialog;
    dialog.m_reloadFromDevice = reload ? 1 : 0;
    // Raised before DoModal, which pumps messages and can lead back here.
    g_labelDialogActive = 1;
    dialog.DoModal();
    g_labelDialogActive = 0;
    g_labelCacheLoaded = 1; // whatever the refresh achieved: the views stop asking
}

} // namespace

void LoadRemoteLabels(const std::string& path) {
    ReadRemoteLabels(path, g_remoteLabels);
}

bool ReadRemoteLabels(const std::string& path, RemoteLabelTable& labels) {
    // Cleared first, so slots after "[FIN]" or a failed read hold no old names.
    for (std::string& slot : labels)
        slot.clear();
    std::string text;
    if (!ReadTextFile(path, text, kRemoteLabelsLargest)) return false;
    std::size_t pos = 0;
    std::string line;
    if (!NextTextLine(text, pos, line)) return true; // the header, whatever it holds
    for (std::string& slot : labels) {
        if (!NextTextLine(text, pos, line) || line.starts_with("[FIN]")) break;
        slot = line.substr(0, kRemoteLabelChars);
    }
    return true;
}

bool WriteRemoteLabels(const std::string& path, std::string_view header, const RemoteLabelTable& labels) {
    SectionFileWriter file;
    if (!file.Open(path)) return false;
    file.Line(header);
    for (const std::string& slot : labels) {
        std::string_view kept(slot);
        // Without a line break find_first_of gives npos, and the minimum is then the 32-character
        // limit.
        kept = kept.substr(0, std::min(kept.find_first_of("\r\n"), kRemoteLabelChars));
        file.Line(kept);
    }
    file.Line("[FIN]");
    return file.Commit();
}

// RMT-51 gives 0, RMT-50 gives -1. The number has no upper check here; GetPointLabel tests the
// slot against the table size.
int RemoteLabelSlot(int type, int number, bool dualCore) {
    if (type == kObjRemote && number >= kFirstRemoteFromTable) return number - kFirstRemoteFromTable;
    if (type == kObjResFlt && number >= kFirstResFltFromTable)
        return number + (dualCore ? kResFltSlotDualCore : kResFltSlotExpanded);
    return -1;
}

std::string RemoteLabelShown(std::string_view slot) {
    std::string shown;
    for (char c : slot) {
        // The cast keeps accented letters, which are negative where char is signed, from counting
        // as control characters.
        if (static_cast<unsigned char>(c) < 0x20 || shown.size() == kRemoteLabelShown) break;
        shown.push_back(c);
    }
    return shown;
}

std::string CachedPointLabel(std::uint8_t type, std::uint8_t number) {
    // True just when GetPointLabel would reach RunLabelCacheDialog with the cache not loaded,
    // K_BYTE included.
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
        // The number is one-based: number 1 stands for value 0.
        g_pointLabelText = Format("K_BYTE   Val.=%d", number - 1);
        return g_pointLabelText;
    }
    // Four blanks are the answer when no cache entry matches.
    g_pointLabelText = "    ";
    if (type >= kObjAI && type <= kObjRemote)
        for (const LabelCacheEntry& entry : g_labelCache)
            if (entry.type == type && entry.number == number) return entry.name.data();
    return g_pointLabelText;
}
