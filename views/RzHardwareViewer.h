#pragma once
// CRzHardwareViewer: the fixed layout of the RZ model's points (analog and binary
// inputs and outputs 1 to 24). It exchanges nothing with the controller.

#include "platform/ui/Framework.h"

class CRzHardwareViewer : public CDialogEx {
public:
    CRzHardwareViewer();

    BOOL OnInitDialog() override;
};
