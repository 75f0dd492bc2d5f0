#pragma once
// CWizardHVACappGenerator: "App Wizard generator for building automation and HVAC
// application". Sixteen buttons, one per application kind; each asks the general
// questions (g_qaWizard), for some kinds the set point and the point names, writes
// the English program into "script_autoRun.txt" of the project, translates it into
// "script_1.txt" in the user-interface language and offers the script compiler.
//
//   CWizardHVACappGenerator wizard;
//   wizard.DoModal();   // IDOK when the compiler was run from it, else IDCANCEL
//
// The program text itself is pure code (wizards/HvacAppScripts.h).

#include <string>

#include "platform/ui/Framework.h"

class CWizardHVACappGenerator : public CDialogEx {
public:
    explicit CWizardHVACappGenerator(CWnd* parent = nullptr);

    BOOL OnInitDialog() override;

    // Writes "script_1.txt" from "script_autoRun.txt" and offers the compiler.
    void TranslateWizardScript();

    // --- fields bound to controls ---
    int m_translateScripts = 1; // check box 2319
    // --- live state ---
    std::string m_externalEnableName; // binary input 1 of the run-mode section

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    void OnApplicationButton(UINT id);
};
