#pragma once
// CPassword: the entry of the energy-adjustment password, and the gate that
// compares it with the stored setting "kwatrix_energy" of the PC-side password
// file (a salted hash; celmora-passwords sets it). With no line stored nothing
// matches.

#include <string>
#include <string_view>

#include "platform/ui/Framework.h"

namespace kwatrix {

inline constexpr const char* kEnergyPasswordName = "kwatrix_energy";

class CPassword : public CDialog {
public:
    CPassword();
    ~CPassword() override;

    std::string m_password; // edit 1191, masked, at most 10 characters

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    void OnOk();
};

// The typed text against the stored hash, in constant time.
bool EnergyPasswordMatches(std::string_view typed);

// Runs CPassword and compares its entry whichever way it closed: true when it
// matches, else "Password incorrecto." has been shown.
bool EnergyPasswordGate();

} // namespace kwatrix
