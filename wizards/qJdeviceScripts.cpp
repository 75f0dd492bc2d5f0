/*
 * Turns a press on one of the device dialogs' COMM buttons into a one-statement script and a
 * compile run. A constant table ties each dialog and control pair to its statement and its address
 * rule. Callers look the button up, ask for a refusal of the address, build the text and pass it
 * to the run, which writes the file, raises a global flag and opens the compiler dialog. Success
 * is read afterwards from the dialog's outcome and from a global compile flag.
 */
#include "wizards/qJdeviceScripts.h"

#include <algorithm>
#include <array>

#include "compiler/ScriptCompile.h"
#include "config/Com1Com2.h"
#include "platform/io/Encoding.h"
#include "platform/io/TextFile.h"
#include "platform/ui/MessageBox.h"
#include "resources/celmora/QjSetupTemplates.h"
#include "state/CompileStatus.h"
#include "state/Project.h"
#include "state/RunMode.h"
#include "wizards/ScriptCompiler.h"

namespace {

using enum QjAddressCheck;

// The slave rows stop without a line break because QjScriptText continues the same line with the
// address. Keep the array size in step with the rows: one row too many fails to compile, one too
// few leaves a zeroed entry at the end.
constexpr std::array<QjScriptButton, 14> kButtons{{
    // The COM1 master statement is the one without a final line break.
    {IDD_QJ_DEVICE_MASTER, IDC_QJM_COM1_MODBUS, "// qJ setup\n COMM 1 PROTOCOL_MODBUS_MASTER", None},
    {IDD_QJ_DEVICE_MASTER, IDC_QJM_COM2_OPTO22, "// qJ setup\n COMM 2 PROTOCOL_OPTO22_MASTER\n", None},
    {IDD_QJ_DEVICE_MASTER, IDC_QJM_COM3_OPTO22, "// qJ setup\n COMM 3 PROTOCOL_OPTO22_MASTER\n", None},
    {IDD_QJ_DEVICE_SLAVE, IDC_QJV_COM1_OPTO22, "// qJ setup\n COMM 1 PROTOCOL_OPTO_22_SLAVE", None},
    {IDD_QJ_DEVICE_SLAVE, IDC_QJV_COM1_N2, "// qJ setup\n COMM 1 PROTOCOL_N2_OPEN_SLAVE", None},
    {IDD_QJ_DEVICE_SLAVE, IDC_QJV_COM1_MODBUS, "// qJ setup\n COMM 1 PROTOCOL_MODBUS_SLAVE", Modbus},
    {IDD_QJ_DEVICE_SLAVE, IDC_QJV_COM1_BACNET, "// qJ setup\n COMM 1 PROTOCOL_BACNET_MSTP BAUD_RATE = 38400", Bacnet},
    {IDD_QJ_DEVICE_SLAVE, IDC_QJV_COM2_ASCII, "// qJ setup\n COMM 2 PROTOCOL_ASCII_TERMINAL", None},
    {IDD_QJ_DEVICE_SLAVE, IDC_QJV_COM2_OPTO22, "// qJ setup\n COMM 2 PROTOCOL_OPTO_22_SLAVE", None},
    {IDD_QJ_DEVICE_SLAVE, IDC_QJV_COM2_N2, "// qJ setup\n COMM 2 PROTOCOL_N2_OPEN_SLAVE", None},
    {IDD_QJ_DEVICE_SLAVE, IDC_QJV_COM3_ASCII, "// qJ setup\n COMM 3 PROTOCOL_ASCII_TERMINAL", None},
    {IDD_QJ_DEVICE_SLAVE, IDC_QJV_COM3_OPTO22, "// qJ setup\n COMM 3 PROTOCOL_OPTO_22_SLAVE", None},
    {IDD_QJ_DEVICE_SLAVE, IDC_QJV_COM3_N2, "// qJ setup\n COMM 3 PROTOCOL_N2_OPEN_SLAVE", None},
    {IDD_QJ_DEVICE_SLAVE, IDC_QJV_COM3_MODBUS, "// qJ setup\n COMM 3 PROTOCOL_MODBUS_SLAVE", Modbus},
}};

// The languages run Spanish, English, French, German, Italian, Dutch, as in the other six-text
// tables here.
const Texts6 kModbusAddressText = {
    W("Dirección incorrecta para Modbus, debe ser 1-247."),
    "Wrong addess for Modbus, must be 1-247.",
    W("Adresse incorrecte pour Modbus, elle doit être 1-247."),
    W("Falsche Adresse für Modbus, muss 1-247 sein."),
    "Indirizzo errato per Modbus, deve essere 1-247.",
    "Verkeerd adres voor Modbus, moet 1-247 zijn.",
};
const Texts6 kBacnetAddressText = {
    W("Dirección incorrecta para BACnet, debe ser 5-127."),
    "Wrong addess for BACnet, must be 5-127.",
    W("Adresse incorrecte pour BACnet, elle doit être 5-127."),
    W("Falsche Adresse für BACnet, muss 5-127 sein."),
    "Indirizzo errato per BACnet, deve essere 5-127.",
    "Verkeerd adres voor BACnet, moet 5-127 zijn.",
};

// A good compile whose download went through every step.
bool CompiledAndLoaded(const CScriptCompiler& compiler) {
    const DownloadOutcome& download = compiler.m_outcome.download;
    // The attempted test is needed because empty failure lists alone would also fit a run that
    // never began a download.
    return g_compileFailed == 0 && download.attempted && download.failedStep.empty() &&
           download.failedSections.empty() && download.unavailableSections.empty() && !download.com3Refused;
}

} // namespace

std::span<const QjScriptButton> QjScriptButtons() {
    return kButtons;
}

// Both ids must match. The result points into the constant table, so it stays valid and must not
// be freed; a control without a script, such as the advanced setup button, gives nullptr.
const QjScriptButton* FindQjScriptButton(int dialog, int control) {
    const auto found = std::find_if(kButtons.begin(), kButtons.end(), [&](const QjScriptButton& b) {
        return b.dialog == dialog && b.control == control;
    });
    return found == kButtons.end() ? nullptr : &*found;
}

// The address is ignored for a master button. For the BACnet button and address 12 the line ends
// in "BAUD_RATE = 38400 DEVICE_ADDRESS = 12" and a line break.
std::string QjScriptText(const QjScriptButton& button, int address) {
    if (button.dialog == IDD_QJ_DEVICE_MASTER) return button.fixedText;
    return Format("%s DEVICE_ADDRESS = %d\n", button.fixedText, address);
}

const Texts6* QjAddressRefusal(QjAddressCheck check, int address) {
    switch (check) {
    case Modbus:
        // Only the upper limit is tested, so the caller must already have ruled out values below
        // 1, as the slave dialog's field check does. 247 passes and 248 is refused.
        return address > 247 ? &kModbusAddressText : nullptr;
    case Bacnet:
        // Both ends are tested because the field's range is wider on either side: 4 and 128 are
        // refused, 5 and 127 pass.
        return address < 5 || address > 127 ? &kBacnetAddressText : nullptr;
    case None:
        break;
    }
    return nullptr;
}

const Texts6 kQjAdvancedSetupText = {W("Configuración avanzada"), "Advanced setup", W("Configuration avancée"),
                                     "Erweiterte Einrichtung",      "Configurazione avanzata",
                                     "Geavanceerde instelling"};

void RunQjAdvancedSetup() {
    CCom1Com2 parameters;
    parameters.DoModal();
}

std::string QjAutoRunScriptPath() {
    return ProjectFilePath("script_autoRun.txt");
}

bool RunQjAutoRunScript(const std::string& script) {
    const std::string path = QjAutoRunScriptPath();
    if (!WriteTextFile(path, script)) {
        AfxMessageBox(Format(DriverText(DriverMessage::FileOpenError).c_str(), path.c_str()));
        return false;
    }
    // Raised only once the script is written, so a failed write leaves the flag untouched.
    g_autoRunScript = 1;
    CScriptCompiler compiler;
    compiler.DoModal();
    // DoModal's return value is not used; the verdict comes from the outcome the compiler object
    // still holds after its dialog has closed.
    if (!CompiledAndLoaded(compiler)) return false;
    AfxMessageBox("OK");
    return true;
}
