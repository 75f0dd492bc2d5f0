#include "resources/celmora/CelmoraTemplates.h"

// Each file's registration function only: their control ids are names of their
// own, which need not be unique across files.
void RegisterLinkTemplates();
void RegisterLabelTemplates();
void RegisterShellTemplates();
void RegisterShellPictures();
void RegisterLiveDataTemplates();
void RegisterConfigTemplates();
void RegisterNavigationTemplates();
void RegisterModuleTemplates();
void RegisterMaintenanceTemplates();
void RegisterDatabaseTemplates();
void RegisterProjectTemplates();
void RegisterPanelTemplates();
void RegisterPanelPictures();
void RegisterCompilerTemplates();
void RegisterPlcTemplates();
void RegisterPlcPictures();
void RegisterWizardTemplates();
void RegisterMemorySharingTemplates();
void RegisterFactoryDefaultsTemplates();
void RegisterRemoteTemplates();

void RegisterCelmoraTemplates() {
    RegisterLinkTemplates();
    RegisterLabelTemplates();
    RegisterShellTemplates();
    RegisterLiveDataTemplates();
    RegisterConfigTemplates();
    RegisterNavigationTemplates();
    RegisterModuleTemplates();
    RegisterMaintenanceTemplates();
    RegisterDatabaseTemplates();
    RegisterProjectTemplates();
    RegisterShellPictures();
    RegisterPanelTemplates();
    RegisterPanelPictures();
    RegisterCompilerTemplates();
    RegisterPlcTemplates();
    RegisterPlcPictures(); // after the panel pictures: the editor shares their padlocks
    RegisterWizardTemplates();
    RegisterMemorySharingTemplates();
    RegisterFactoryDefaultsTemplates();
    RegisterRemoteTemplates();
}
