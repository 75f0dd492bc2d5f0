/*
 * Ties the stages template's OK button to an empty handler.
 */
#include "wizards/qJstages.h"

#include "resources/celmora/WizardTemplates.h"

CqJstages::CqJstages(CWnd* parent) : CDialogEx(IDD_QJ_STAGES, parent) {
    ON_BN_CLICKED(IDC_QJ_SP_OK, &CqJstages::OnClickedOk);
}
