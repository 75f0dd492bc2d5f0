#include "resources/celmora/CelmoraTemplates.h"

// Each file's registration function only: their control ids are names of their
// own, which need not be unique across files.
void RegisterLinkTemplates();
void RegisterLabelTemplates();
void RegisterShellTemplates();
void RegisterShellPictures();
void RegisterViewsTemplates();

void RegisterCelmoraTemplates() {
    RegisterLinkTemplates();
    RegisterLabelTemplates();
    RegisterShellTemplates();
    RegisterViewsTemplates();
    RegisterShellPictures();
}
