#pragma once
// The navigation panels: four small dialogs of buttons under the main window's
// Schedules, Setup, Configuration and View buttons. Each button runs its row of
// the feature table: the notices and checks, then the feature's dialog. The main
// window has already identified the controller and stopped its timer, so the
// buttons do neither. Exit is the framework's Cancel.

#include "platform/ui/Framework.h"
#include "shell/FeatureTable.h"

struct PanelCaptions;

class CNavigationDialog : public CDialog {
public:
    BOOL OnInitDialog() override;

protected:
    CNavigationDialog(UINT templateId, FeaturePanel panel, const PanelCaptions& captions);

    // What a click on the button does: its row's gates, then its dialog.
    void RunButton(int control);

private:
    FeaturePanel m_panel;
    const PanelCaptions& m_captions;
};

// Schedules (298).
class CyHorarios : public CNavigationDialog {
public:
    CyHorarios();
};

// Parameter setup (299).
class CyAjustes : public CNavigationDialog {
public:
    CyAjustes();
};

// General system configuration (300). In the factory test it sets the clock and closes.
class CyConfiguracion : public CNavigationDialog {
public:
    CyConfiguracion();
    BOOL OnInitDialog() override;
};

// Input and output state (303). In the factory test it runs the step's viewers and closes.
class CyVerEstadoIO : public CNavigationDialog {
public:
    CyVerEstadoIO();
    BOOL OnInitDialog() override;
};
