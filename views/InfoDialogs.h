#pragma once
// The dialogs and services the expanded device information opens: the output
// panel, the PLC editor, the configuration and I/O status menus (the factory
// test's steps) and the version check, each through the hook the shell
// registers (device/ShellHooks.h).

void RunOperatePanel();        // COperar, through its hook
void RunPlcEditor();           // CLogic, through its hook
void RunConfigurationMenu();   // CyConfiguracion, through its hook
void RunIoStatusMenu();        // CyVerEstadoIO, through its hook
void StartManualUpdateCheck(); // the version check the user asked for
