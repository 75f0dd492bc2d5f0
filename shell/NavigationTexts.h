#pragma once
// Captions of the navigation panels in six languages (Texts6 order): the title,
// the group boxes and the buttons the panel names; the rest keep their template text.

#include <vector>

#include "state/Language.h"

struct PanelCaption {
    int id;
    Texts6 text;
};

struct PanelCaptions {
    Texts6 title;
    std::vector<PanelCaption> controls;
};

extern const PanelCaptions kSchedulesPanelCaptions;     // CyHorarios
extern const PanelCaptions kSetupPanelCaptions;         // CyAjustes
extern const PanelCaptions kConfigurationPanelCaptions; // CyConfiguracion
extern const PanelCaptions kViewPanelCaptions;          // CyVerEstadoIO
