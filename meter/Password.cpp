/*
 * Asks for the energy password in a modal dialog and checks the entry against the password file.
 * The gate reads the dialog's member after it has closed, so the object must outlive the
 * comparison; its destructor then overwrites the text.
 */
#include "meter/Password.h"

#include <algorithm>

#include "platform/io/PasswordFile.h"
#include "platform/ui/MessageBox.h"
#include "resources/kwatrix/SetupTemplates.h"

namespace kwatrix {

CPassword::CPassword() : CDialog(IDD_PASSWORD) {
    ON_BN_CLICKED(IDC_PASSWORD_OK, &CPassword::OnOk);
}

// The typed text is not kept past the dialog.
CPassword::~CPassword() {
    std::fill(m_password.begin(), m_password.end(), '\0');
}

void CPassword::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_PASSWORD, m_password);
    DDV_MaxChars(pDX, m_password, 10);
}

void CPassword::OnOk() {
    // A failed exchange or length check keeps the dialog open.
    if (!UpdateData(TRUE)) return;
    EndDialog(IDOK);
}

bool EnergyPasswordMatches(std::string_view typed) {
    PasswordFile passwords({kEnergyPasswordName});
    // A file that fails to load refuses the entry.
    return passwords.Load(PasswordFile::DefaultPath()) && passwords.Matches(kEnergyPasswordName, typed);
}

bool EnergyPasswordGate() {
    CPassword entry;
    entry.DoModal();
    if (EnergyPasswordMatches(entry.m_password)) return true;
    AfxMessageBox("Password incorrecto.");
    return false;
}

} // namespace kwatrix
