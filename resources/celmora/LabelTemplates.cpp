#include "resources/celmora/LabelTemplates.h"

#include "platform/io/Encoding.h"
#include "platform/ui/DialogTemplate.h"

void RegisterLabelTemplates() {
    RegisterDialogTemplate(DialogTemplate{
        IDD_GET_LABEL,
        "Actualizando buffer de etiquetas",
        {
            {IDC_LABEL_FILE_INFO, ControlKind::Static, "Info de archivo:", 0, 1, 1, 40, 2},
            {IDC_LABEL_FILE_PATH, ControlKind::Static, "Buffer...", 0, 3, 1, 40, 2},
            {IDC_LABEL_STEP, ControlKind::Static, "1 de 200", 0, 5, 1, 34, 4},
            {IDC_LABEL_ACTIVITY, ControlKind::Static, "[...]", 0, 5, 35, 6, 2},
            {IDC_LABEL_PROGRESS, ControlKind::Progress, "", 0, 9, 1, 40, 1},
            {IDCANCEL, ControlKind::Button, W("Abortar actualización"), 0, 11, 11, 20, 2},
        },
    });
}
