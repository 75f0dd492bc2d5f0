#pragma once
// What the two single-register editors share (CAjustarResBit for RES_BIT,
// CAjustarResFlt for RES_FLT): a register chosen by number, read and modified
// one at a time, all of them cleared to zero, and the gateway box, which only
// switches the gateway flags. The port is opened by each device operation; the
// dialogs end with the framework's cancel and have no timer.

#include <functional>
#include <string>

#include "device/DeviceDialog.h"

class CRegisterAdjuster : public CDeviceDialog {
public:
    CRegisterAdjuster(UINT templateId, int lastNumber);

    BOOL OnInitDialog() override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    virtual void ExchangeValue(CDataExchange* pDX) = 0;
    virtual void SetValueToZero() = 0;

    virtual void ReadRegister() = 0;
    virtual bool WriteRegister() = 0; // whether the register was written
    virtual void ClearAllRegisters() = 0;

    // Writes 0 to each register 1..lastNumber that `clearable` lets through,
    // showing `progress` of each; stops at the first write that fails (it was
    // reported once) and when Exit is pressed. Then register 1 is read again.
    void ClearAll(const std::function<bool(int)>& clearable, const std::function<std::string(int)>& progress);

    // fields bound to the controls
    int m_number = 1;
    bool m_valueKnown = false; // a failed read shows the value empty
    int m_clearEnable = 0;
    int m_gatewayBox = 0;
    // live state
    bool m_clearing = false;

private:
    void OnNumberDown() { StepNumber(-1); }
    void OnNumberUp() { StepNumber(+1); }
    void OnNumberLeft() { ReadRegister(); }
    void OnClearEnable();
    void OnGatewayBox();
    void OnRead() { ReadRegister(); }
    void OnModify() { WriteRegister(); }
    void OnClearAll() { ClearAllRegisters(); }
    void StepNumber(int delta);

    const int m_lastNumber;
};
