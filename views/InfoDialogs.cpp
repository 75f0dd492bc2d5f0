#include "views/InfoDialogs.h"

#include "device/ShellHooks.h"
#include "platform/io/Encoding.h"
#include "platform/ui/Framework.h"
#include "state/Language.h"
#include "views/Operar.h"

namespace {

const Texts6 kPlcEditorMissing = {W("El editor de PLC no está disponible en esta versión."),
                                  "The PLC editor is not available in this build.",
                                  W("L'éditeur PLC n'est pas disponible dans cette version."),
                                  W("Der SPS-Editor ist in dieser Version nicht verfügbar."),
                                  W("L'editor PLC non è disponibile in questa versione."),
                                  "De PLC-editor is niet beschikbaar in deze versie."};

} // namespace

void RunOperatePanel() {
    COperar panel;
    panel.DoModal();
}

// The PLC editor comes with its own subsystem; until then its factory steps say so.
void RunPlcEditor() {
    AfxMessageBox(Tr6(kPlcEditorMissing));
}

void RunConfigurationMenu() {
    RunHook(g_shellHooks.openConfigurationMenu);
}

void RunIoStatusMenu() {
    RunHook(g_shellHooks.openIoStatusMenu);
}

void StartManualUpdateCheck() {
    RunHook(g_shellHooks.checkForUpdates);
}
