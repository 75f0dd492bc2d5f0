#include "resources/celmora/CompilerTemplates.h"

#include "platform/ui/DialogTemplate.h"
#include "resources/celmora/TemplateControls.h"

// The configuration registers dialog as the compile runs it: reset and closed
// at once. Its controls and buttons come with the compiler dialog.
void RegisterCompilerTemplates() {
    RegisterDialogTemplates({
        {IDD_CONFIG_SYS,
         "System configuration registers",
         {template_controls::Button(IDCANCEL, "Cancel", 0, 0, 12)}},
    });
}
