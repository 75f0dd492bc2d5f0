/*
 * Hands the memory flags to the registered dialog runner, or tells the user none is registered.
 */
#include "device/MemorySharingHook.h"

#include "device/DeviceTexts.h"
#include "platform/ui/Framework.h"

bool RunMemorySharingDialog(const PlcMemoryFlags& memories) {
    if (g_runMemorySharing == nullptr) {
        AfxMessageBox(Tr6(kNotAvailableText), MB_ICONINFORMATION);
        return false;
    }
    g_runMemorySharing(memories, false);
    return true;
}
