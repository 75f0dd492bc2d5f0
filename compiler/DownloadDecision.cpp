/*
 * Settles what happens to the changed sections of a finished compile: load them now, ask first, or
 * keep them for a later download. DecideDownload picks the path from the run flags, and Download
 * walks its steps in a fixed order and stops at the first refusal. A refused step records its
 * reason in m_download and stores the pending sections itself, so DecideDownload does nothing more
 * about it.
 */
#include "compiler/DownloadDecision.h"

#include "compiler/CompileSummary.h"
#include "compiler/CompiledDownload.h"
#include "compiler/ConfigSys.h"
#include "compiler/Diagnostics.h"
#include "compiler/SectionTracking.h"
#include "device/ShellHooks.h"
#include "platform/io/TextFile.h"
#include "platform/ui/MessageBox.h"
#include "state/BusAddress.h"
#include "state/CompileStatus.h"
#include "state/Identity.h"
#include "state/RunMode.h"

namespace {

constexpr const char* kBusAddressCorrupt = "BUS address corruption, connecting to master @ address 255";

// False when a step refused: the compile's changes then stay pending.
bool Download(CompilerState& c) {
    // Set ahead of the checks, so a refused download counts as attempted too.
    c.m_download.attempted = 1;
    if (g_firmwareVersion < kDownloadFirmware) {
        if (!g_quietMode) AfxMessageBox(DriverText(DriverMessage::FirmwareTooOld));
        c.m_download.failedStep = "the controller's firmware is older than 2.68";
        RememberPendingSections(c);
        return false;
    }
    if (const int result = g_configSys.DownloadConfig(); result != 0) {
        if (!g_commandLineMode) AfxMessageBox(DriverText(DriverMessage::TypeMismatch), MB_ICONSTOP);
        c.m_download.failedStep = Format("the configuration registers were not written (%d)", result);
        RememberPendingSections(c);
        return false;
    }
    DownloadCompiledSections(c);
    return true;
}

// The PLC editor talks to the controller of the first compile of this run.
void OpenPlcEditor() {
    // With a first address of 7, a current address of 12 or 0 becomes 7. With a first address of
    // 0, the editor gets 255 and a message appears.
    if (g_busAddress != g_firstCompileBusAddress || g_busAddress == 0 || g_busAddress > 255) {
        if (g_firstCompileBusAddress >= 1 && g_firstCompileBusAddress <= 255) {
            g_busAddress = g_firstCompileBusAddress;
        } else {
            g_busAddress = 255;
            AfxMessageBox(kBusAddressCorrupt);
        }
    }
    RunHook(g_shellHooks.openPlcEditor);
}

} // namespace

void DecideDownload(CompilerState& c) {
    if (g_autoRunScript == 1 || g_compileRequested == 1) c.m_downloadDatabase = 1;
    if (c.m_downloadDatabase) {
        Download(c);
        return;
    }
    // A direct download has returned by now, so it shows no warnings.
    if (!c.m_suppressWarnings && !g_quietMode)
        for (const std::string& warning : CompileWarnings(c))
            AfxMessageBox(warning, MB_ICONWARNING);
    if (g_commandLineMode) {
        // Nobody loads this compile now: what it changed waits for the next download.
        RememberPendingSections(c);
        return;
    }
    if (CountChangedSections(c) > 0 || c.m_forceDownloadAll) {
        // A No keeps the changes pending, except under m_forceDownloadAll, where nothing is
        // recorded here.
        if (AfxMessageBox(DriverText(DriverMessage::DownloadQuestion), MB_YESNO) == IDYES) {
            if (Download(c) && AfxMessageBox(DriverText(DriverMessage::OpenPlcEditor), MB_YESNO) == IDYES)
                OpenPlcEditor();
        } else if (!c.m_forceDownloadAll) {
            RememberPendingSections(c);
        }
        return;
    }
    if (!g_quietMode) AfxMessageBox(DriverText(DriverMessage::NoChanges), MB_ICONINFORMATION);
    RememberPendingSections(c);
}
