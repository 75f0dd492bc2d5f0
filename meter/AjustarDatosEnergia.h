#pragma once
// CAjustarDatosEnergia: everything an older-map meter (Pw29, Pw27) keeps about
// its billing, read and written in one go, and saved to or restored from
// "ConfigPW31.ini". Opened from the setup hub behind the energy password.

#include <string>

#include "meter/ConfigPw31File.h"
#include "platform/ui/Framework.h"

namespace kwatrix {

class CAjustarDatosEnergia : public CDialog {
public:
    CAjustarDatosEnergia();

    // every value of the dialog; the tariff schedule is kept, not shown
    EnergySettings m_values;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;

private:
    void ReadAllSettings();
    void WriteAllSettings();
    void SaveSettingsToPc();
    void RestoreSettingsFromPc();

    // One item of a long transfer: the bar advances and one pending message is dispatched.
    void Step();
    void Status(const std::string& text);
    bool ReadFloat(int point, float& value);
    bool ReadInt(int point, int& value);
    bool WriteValue(int point, float value);
    bool ReadTransformers();
    bool WriteTransformers();

    // live state of a transfer
    int m_step = 0;
    std::string m_failed; // the items a read did not get, or the first write that failed
};

} // namespace kwatrix
