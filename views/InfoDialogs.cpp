#include "views/InfoDialogs.h"

#include "platform/io/Encoding.h"
#include "platform/io/Paths.h"
#include "platform/io/TextFile.h"
#include "platform/ui/Framework.h"
#include "shell/Navigation.h"
#include "shell/UpdateCheck.h"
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
    CyConfiguracion menu;
    menu.DoModal();
}

void RunIoStatusMenu() {
    CyVerEstadoIO menu;
    menu.DoModal();
}

// The day file says no check ran today, so this one goes on to its result.
void StartManualUpdateCheck() {
    WriteTextFile(MapWindowsPath("c:\\helvane\\tq8\\dayCheck.ini"), Format("%d\n", 0));
    g_versionKeyCount = 0;
    g_manualUpdateCheck = 1;
    StartUpdateCheckThread();
}
