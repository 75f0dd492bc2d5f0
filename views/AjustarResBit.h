#pragma once
// CAjustarResBit: reads and writes one RES_BIT register (1..255), or RES_BIT2
// of core 2 on a dual-core controller; clears all user RES_BITs; switches the
// LEDs of the controller's display. The fixed timers 37..39 and the power-on
// timers 251..253 are never written.

#include "views/RegisterAdjuster.h"

// Registers the editor refuses to write, with the reason (empty when allowed).
const char* ResBitProtection(int number);

class CAjustarResBit : public CRegisterAdjuster {
public:
    CAjustarResBit();

    BOOL OnInitDialog() override;

protected:
    void ExchangeValue(CDataExchange* pDX) override;
    void SetValueToZero() override { m_value = 0; }
    void ReadRegister() override;
    bool WriteRegister() override;
    void ClearAllRegisters() override;

private:
    void OnValueButton(UINT id);
    void OnCore2();
    int WireAddress() const; // n-1, on core 2 n-1+256

    // fields bound to the controls
    int m_value = 0; // 0..1
    int m_core2 = 0; // RES_BIT2 of core 2
};
