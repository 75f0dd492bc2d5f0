#pragma once
// CDireccion: moves the meter to a new bus address (point 109).

#include "platform/ui/Framework.h"

namespace kwatrix {

class CDireccion : public CDialog {
public:
    CDireccion();

    int m_newAddress = 0; // edit 1005, 1..254

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;

private:
    void OnOk();
};

} // namespace kwatrix
