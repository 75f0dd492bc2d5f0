#pragma once
// CAboutDlg: Kwatrix's about box, from the main dialog's system menu.

#include "platform/ui/Dialog.h"

namespace kwatrix {

class CAboutDlg : public CDialog {
public:
    CAboutDlg();

protected:
    BOOL OnInitDialog() override;
};

} // namespace kwatrix
