#include "resources/celmora/CelmoraTemplates.h"

// Each file's registration function only: their control ids are names of their
// own, which need not be unique across files.
void RegisterLinkTemplates();
void RegisterLabelTemplates();
void RegisterShellTemplates();
void RegisterShellPictures();
void RegisterLiveDataTemplates();
void RegisterNavigationTemplates();
void RegisterModuleTemplates();
void RegisterProjectTemplates();
void RegisterMaintenanceTemplates();
void RegisterPanelPictures();
void RegisterCompilerTemplates();

void RegisterCelmoraTemplates() {
    RegisterLinkTemplates();
    RegisterLabelTemplates();
    RegisterShellTemplates();
    RegisterLiveDataTemplates();
    RegisterNavigationTemplates();
    RegisterModuleTemplates();
    RegisterProjectTemplates();
    RegisterShellPictures();
    RegisterMaintenanceTemplates();
    RegisterPanelPictures();
    RegisterCompilerTemplates();
}
