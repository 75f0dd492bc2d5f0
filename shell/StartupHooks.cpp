/*
 * Fills g_linkHooks, g_shellHooks and g_runMemorySharing with the functions that open the
 * program's dialogs or start its tasks. Nearly all hooks build a dialog on the stack and run it
 * modally, so the caller waits until it closes. InstallStartupHooks has to run before code that
 * calls a hook; RunCompilerRestore is itself installed as one.
 */
#include "shell/StartupHooks.h"

#include "config/CommSetupGTW7.h"
#include "config/Dst.h"
#include "config/MemorySharing.h"
#include "config/TimerWriteAPI.h"
#include "config/UIoverride.h"
#include "device/MemorySharingHook.h"
#include "device/Passwords.h"
#include "device/ShellHooks.h"
#include "instructions/DialogRegistration.h"
#include "link/LinkHooks.h"
#include "plc/Logic.h"
#include "remote/GTW7spiBridgeCache.h"
#include "schedules/Label.h"
#include "shell/EmulatorSupport.h"
#include "shell/Navigation.h"
#include "shell/PCsave.h"
#include "shell/ProjectFolder.h"
#include "shell/UpdateCheck.h"
#include "views/Eeprom.h"
#include "views/Operar.h"
#include "wizards/WizardHVACappGenerator.h"

void InstallStartupHooks() {
    g_linkHooks.runUnlockDialog = [] {
        CpassrordTQ8open unlock;
        unlock.DoModal();
    };
    g_shellHooks.openConfigurationMenu = [] {
        CyConfiguracion menu;
        menu.DoModal();
    };
    g_shellHooks.openIoStatusMenu = [] {
        CyVerEstadoIO menu;
        menu.DoModal();
    };
    g_shellHooks.openSettingsMenu = [] {
        CyAjustes menu;
        menu.DoModal();
    };
    g_shellHooks.checkForUpdates = StartManualUpdateCheckThread;
    g_shellHooks.runProjectQuestion = [] {
        CqJaskAboutCurrentProject question;
        question.DoModal();
    };
    g_shellHooks.showEmulatorNotice = [] {
        CEmulatorSupport notice;
        notice.DoModal();
    };
    g_shellHooks.openLabelEditor = [] {
        CLabel labels;
        labels.DoModal();
    };
    g_shellHooks.openClock = [] {
        CDst clock;
        clock.DoModal();
    };
    g_shellHooks.openGatewayPortSettings = [] {
        CCommSetupGTW7 ports;
        ports.DoModal();
    };
    g_shellHooks.openSpiBridgeCache = [] {
        CGTW7spiBridgeCache cache;
        cache.DoModal();
    };
    g_shellHooks.openAppWizard = [] {
        CWizardHVACappGenerator wizard;
        wizard.DoModal();
    };
    g_shellHooks.openTimerWrite = [] {
        CTimerWriteAPI dialog;
        dialog.DoModal();
    };
    // The caller's two values go into the dialog before it opens and come back only on OK. After a
    // cancel the hook returns false and both references keep what they held.
    g_shellHooks.askInputOverride = [](int number, float& aiValue, int& biState) {
        CUIoverride dialog;
        dialog.m_uiNumber = number;
        dialog.m_aiOverrideValue = aiValue;
        dialog.m_biOverrideState = biState;
        if (dialog.DoModal() != IDOK) return false;
        aiValue = dialog.m_aiOverrideValue;
        biState = dialog.m_biOverrideState;
        return true;
    };
    g_shellHooks.runCompilerRestore = RunCompilerRestore;
    g_shellHooks.openPlcEditor = [] {
        CLogic editor;
        editor.DoModal();
    };
    g_shellHooks.openOperatePanel = [] {
        COperar panel;
        panel.DoModal();
    };
    g_shellHooks.detectInstalledMemory = [] {
        CEeprom detection;
        // Has to be set before DoModal, which returns only once the dialog has closed.
        detection.m_closeAfterDetection = 1;
        detection.DoModal();
    };
    RegisterInstructionDialogs();
    g_runMemorySharing = RunMemorySharing;
}

// Hands both selections to the dialog before running it, then turns its outcome into a result the
// caller can keep after the dialog is gone.
CompilerRestoreResult RunCompilerRestore(int target, int nvramExpansion) {
    CPCsave restore;
    restore.m_scriptDualCoreMode = target;
    restore.m_scriptNvramMode = nvramExpansion;
    restore.DoModal();
    const ProjectTransferOutcome& outcome = restore.Outcome();
    CompilerRestoreResult result;
    // Whether the restore ran is taken from the outcome, not from DoModal's return value. Failed
    // and unavailable sections are listed separately, and both lists stay empty when there are
    // none.
    result.ran = outcome.finished;
    for (const SectionNote& note : outcome.failed)
        result.failed.push_back(note.Name());
    for (const SectionNote& note : outcome.unavailable)
        result.unavailable.push_back(note.Name());
    return result;
}
