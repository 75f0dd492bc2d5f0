#include "resources/celmora/CelmoraTemplates.h"

// Each file's registration function only: their control ids are names of their
// own, which need not be unique across files.
void RegisterLinkTemplates();
void RegisterLabelTemplates();
void RegisterShellTemplates();
void RegisterShellPictures();
void RegisterViewsTemplates();
void RegisterNavigationTemplates();
void RegisterViews3Templates();
void RegisterProjectTemplates();
void RegisterViews2Templates();
void RegisterViews2Pictures();
void RegisterCompilerTemplates();

void RegisterCelmoraTemplates() {
    RegisterLinkTemplates();
    RegisterLabelTemplates();
    RegisterShellTemplates();
    RegisterViewsTemplates();
    RegisterNavigationTemplates();
    RegisterViews3Templates();
    RegisterProjectTemplates();
    RegisterShellPictures();
    RegisterViews2Templates();
    RegisterViews2Pictures();
    RegisterCompilerTemplates();
}
