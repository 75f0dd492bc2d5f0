#pragma once
// What the qJ device dialogs hand to the compiler: each button's one-statement
// COMM script, the address rules of the slave buttons, and the run that writes
// "script_autoRun.txt" into the project and lets the compiler dialog compile and
// download it at once.
//
//   const QjScriptButton* button = FindQjScriptButton(IDD_QJ_DEVICE_SLAVE, id);
//   if (const Texts6* refusal = QjAddressRefusal(button->check, address)) { show it; return; }
//   RunQjAutoRunScript(QjScriptText(*button, address)); // shows "OK" after a good run

#include <optional>
#include <span>
#include <string>

#include "state/Language.h"

// The extra address rule of a slave button beside the field's 1..253.
enum class QjAddressCheck { None, Modbus, Bacnet };

struct QjScriptButton {
    int dialog;             // IDD_QJ_DEVICE_MASTER or IDD_QJ_DEVICE_SLAVE
    int control;            // the button
    const char* fixedText;  // the whole script of a master button; a slave button's text before its address
    QjAddressCheck check;   // slave buttons only
};

// The fourteen buttons of the two dialogs.
std::span<const QjScriptButton> QjScriptButtons();
const QjScriptButton* FindQjScriptButton(int dialog, int control);

// The file's text: a master button's fixed text; a slave button's with
// " DEVICE_ADDRESS = " and the address after it.
std::string QjScriptText(const QjScriptButton& button, int address);

// The message that refuses the address for the button, or nullptr when it may go.
const Texts6* QjAddressRefusal(QjAddressCheck check, int address);

// Writes the script as "script_autoRun.txt" of the project, sets g_autoRunScript
// and runs the compiler dialog. "OK" is shown only when the compile succeeded
// and no step of its download failed; otherwise the compiler's own report
// stands. A file that cannot be written says so and starts nothing. True when
// "OK" was shown.
bool RunQjAutoRunScript(const std::string& script);
// The file the run writes.
std::string QjAutoRunScriptPath();

// "Advanced setup" of both device dialogs: the system parameters, nothing else.
extern const Texts6 kQjAdvancedSetupText;
void RunQjAdvancedSetup();
