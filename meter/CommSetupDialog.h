#pragma once
// CCommSetupDialog: the protocol and baud rate of the meter's own field-bus
// port, kept in its clock's EEPROM (area 2, addresses 5 and 6).

#include "platform/ui/Framework.h"

namespace kwatrix {

class CCommSetupDialog : public CDialogEx {
public:
    CCommSetupDialog();

    int m_protocol = -1; // combo 1258: "Terminal" .. "BACnet/MSTP"
    int m_baudRate = -1; // combo 1259: "2400" .. "76800"

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
};

} // namespace kwatrix
