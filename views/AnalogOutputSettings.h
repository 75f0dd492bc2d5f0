#pragma once
// CAnalogOutputSettings: the output range of AO-1..AO-4 and, from firmware
// 3.062 on, the polarity of each (EEPROM 32430..32433 and 32455). Uses the link
// as the unit panel leaves it.

#include <array>

#include "platform/ui/Framework.h"

class CAnalogOutputSettings : public CDialogEx {
public:
    CAnalogOutputSettings();

    BOOL OnInitDialog() override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;

private:
    // fields bound to the controls
    std::array<int, 4>
        m_ranges{}; // 0 "0-10 volts ...", 1 "0-5 volts ...", 2 "2-10 volts ...", 3 "1-5 volts ..."
    std::array<int, 4> m_invert{}; // "Invert"
    // what the controller gave: only what was read is written back
    bool m_rangesRead = false;
    bool m_polarityRead = false;
};

// The polarity byte: bit i set while AO-(i+1) is normal (not inverted); bits 4..7 clear.
int PolarityByte(const std::array<int, 4>& invert);
