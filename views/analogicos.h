#pragma once
// Canalogicos: the analog inputs AI-1..40 (a page of ten) and outputs AO-1..10
// with their names, one object read per tick so the window stays responsive.
// Six failed reads in a row end it.

#include "device/DeviceDialog.h"

class Canalogicos : public CDeviceDialog {
public:
    Canalogicos();
    ~Canalogicos() override;

    BOOL OnInitDialog() override;

protected:
    void OnTimer(UINT_PTR idEvent) override;

private:
    void OnPreviousPage();
    void OnNextPage();
    bool ReadInput(int row);
    bool ReadOutput(int row);
    void ShowNames();

    // live state
    int m_page = 0;      // 0..3: AI-1..10 .. AI-31..40
    int m_step = 0;      // 0..20, the place in the refresh cycle
    BYTE m_busy = 0;     // a tick waits for its reply
    int m_failCount = 0; // failed reads in a row
};
