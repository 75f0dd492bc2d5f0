#pragma once
// The About box: the program's icon and name, and an "Aceptar" button.

#include "platform/ui/Framework.h"

class CAboutDlg : public CDialog {
public:
    CAboutDlg();
    BOOL OnInitDialog() override;
};
