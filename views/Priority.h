#pragma once
// CPriority: which source commands each binary output (its priority level),
// whether it is overridden locally or through the ports, and its state; ten
// outputs a page, one row read a tick. Ends itself at the first failed read.

#include "device/DeviceDialog.h"
#include "views/OutputStatus.h"

class CPriority : public CDeviceDialog {
public:
    CPriority();

    BOOL OnInitDialog() override;

protected:
    void OnTimer(UINT_PTR idEvent) override;
    void OnCancel() override { CloseDeviceDialog(*this); }

private:
    void OnPrevious();
    void OnNext();

    // live state
    int m_page = 0; // 0..5: outputs 10 m_page + 1 .. + 10
    int m_row = 0;  // 0..9: the row the next tick reads
};

// One row: "%d\t%s\t\t%s\t\t%s (%d)\t%s".
std::string PriorityRowText(int output, const OutputStatus& status);
