#pragma once
// CAjustarResFlt: reads and writes one RES_FLT register (1..40), with an
// optional range check of +-100000, and clears all forty. The controller keeps
// RES_FLT-n as ADF n+99; the gateway's own database as RES_FLT n-1.

#include "views/RegisterAdjuster.h"

// With the limits box ticked, a value at or beyond +-100000 is out of range.
bool ResFltOutOfRange(float value);

class CAjustarResFlt : public CRegisterAdjuster {
public:
    CAjustarResFlt();

    BOOL OnInitDialog() override;

protected:
    void ExchangeValue(CDataExchange* pDX) override;
    void SetValueToZero() override { m_value = 0; }
    void ReadRegister() override;
    bool WriteRegister() override;
    void ClearAllRegisters() override;

private:
    void OnLimitsBox() { UpdateData(TRUE); }
    bool RefuseOutOfRange() const; // with the message
    int ObjectType() const;
    int ObjectNumber() const;

    // fields bound to the controls
    float m_value = 0;
    int m_limits = 0; // "Enable limits MIN/MAX"
};
