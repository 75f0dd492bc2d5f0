#pragma once
// CqJstages: the stages dialog of the qJ family. It has no function: OK does
// nothing and nothing reads its field; the HVAC wizard builds one and never runs it.

#include "platform/ui/Framework.h"

class CqJstages : public CDialogEx {
public:
    explicit CqJstages(CWnd* parent = nullptr);

private:
    void OnClickedOk() {}
};
