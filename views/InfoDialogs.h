#pragma once
// The dialogs and services the expanded device information opens: the output
// panel, the PLC editor, the configuration and I/O status menus (the factory
// test's steps) and the version check. The menus and the check belong to the
// main window, which registers them as hooks (device/ShellHooks.h).

void RunOperatePanel();        // COperar
void RunPlcEditor();           // CLogic
void RunConfigurationMenu();   // CyConfiguracion, through its hook
void RunIoStatusMenu();        // CyVerEstadoIO, through its hook
void StartManualUpdateCheck(); // the version check the user asked for
