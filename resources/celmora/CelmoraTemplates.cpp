/*
 * Gathers the registration functions of the template and picture files into one ordered list and
 * offers two ways to run them. The eager way calls each step in turn and then registers the
 * pictures. The deferred way hands the same steps, and the picture function beside them, to the
 * platform's first-use registration, so both ways share one list and cannot drift apart. A
 * template function that is declared here but left out of the list is run by neither.
 */
#include "resources/celmora/CelmoraTemplates.h"

#include "platform/ui/Bitmaps.h"
#include "platform/ui/DeferredRegistration.h"
#include "platform/ui/DialogTemplate.h"

#include <functional>
#include <vector>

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
void RegisterAppWizardTemplates();
void RegisterMemorySharingTemplates();
void RegisterFactoryDefaultsTemplates();
void RegisterRemoteTemplates();
void RegisterScheduleTemplates();
void RegisterTrendTemplates();
void RegisterSchedulePictures();
void RegisterSystemConfigTemplates();
void RegisterDstTemplates();
void RegisterSmsTemplates();
void RegisterWirelessTemplates();
void RegisterUsbTrendsTemplates();
void RegisterIpClientTemplates();
void RegisterGatewayIpTemplates();
void RegisterGatewayPortTemplates();
void RegisterWebServerTemplates();
void RegisterQjSetupTemplates();
void RegisterMstpDiscoveryTemplates();
void RegisterGatewayDiagnosticsTemplates();
void RegisterGatewayRemotesTemplates();
void RegisterBacnetDiscoveryTemplates();

namespace {

// In the order they are registered; the main window's come early, so a
// command-line run builds few of them.
const std::vector<void (*)()> kTemplateSteps = {
    RegisterLinkTemplates,     RegisterLabelTemplates,       RegisterShellTemplates,
    RegisterLiveDataTemplates, RegisterConfigTemplates,      RegisterNavigationTemplates,
    RegisterModuleTemplates,   RegisterMaintenanceTemplates, RegisterDatabaseTemplates,
    RegisterProjectTemplates,  RegisterPanelTemplates,       RegisterCompilerTemplates,
    RegisterPlcTemplates,      RegisterWizardTemplates,
    RegisterAppWizardTemplates,
    RegisterMemorySharingTemplates,
    RegisterFactoryDefaultsTemplates,
    RegisterRemoteTemplates,
    RegisterScheduleTemplates,
    RegisterTrendTemplates,
    RegisterSystemConfigTemplates,
    RegisterDstTemplates,
    RegisterSmsTemplates,
    RegisterWirelessTemplates,
    RegisterUsbTrendsTemplates,
    RegisterIpClientTemplates,
    RegisterGatewayIpTemplates,
    RegisterGatewayPortTemplates,
    RegisterWebServerTemplates,
    RegisterQjSetupTemplates,
    RegisterMstpDiscoveryTemplates,
    RegisterGatewayDiagnosticsTemplates,
    RegisterGatewayRemotesTemplates,
    RegisterBacnetDiscoveryTemplates,
};

// The pictures stay out of kTemplateSteps because the deferred way hands them over through a call
// of their own, as one function that registers them together.
void RegisterCelmoraPictures() {
    RegisterShellPictures();
    RegisterPanelPictures();
    RegisterPlcPictures(); // after the panel pictures: the editor shares their padlocks
    RegisterSchedulePictures();
}

} // namespace

// Gives out the list itself, not a copy. The list is filled during static initialization, so call
// this from main onwards and not from another file's static initializer, which might find it still
// empty.
const std::vector<void (*)()>& CelmoraTemplateSteps() {
    return kTemplateSteps;
}

// Runs every step now, in list order, and the pictures after the last template.
void RegisterCelmoraTemplates() {
    for (const auto step : kTemplateSteps)
        step();
    RegisterCelmoraPictures();
}

// The templates go over as separate steps, so a lookup may stop part way through the list; the
// pictures go over as a single function.
void RegisterCelmoraTemplatesOnFirstUse() {
    RegisterDialogTemplatesOnFirstUse({kTemplateSteps.begin(), kTemplateSteps.end()});
    RegisterBitmapsOnFirstUse(RegisterCelmoraPictures);
}
