#pragma once
// The dialogs and services the expanded device information opens: the output
// panel, the PLC editor, the configuration and I/O status menus (the factory
// test's steps) and the version check.

void RunOperatePanel();        // COperar
void RunPlcEditor();           // CLogic
void RunConfigurationMenu();   // CyConfiguracion
void RunIoStatusMenu();        // CyVerEstadoIO
void StartManualUpdateCheck(); // the version check the user asked for
