#pragma once
// CXeepromClearGTW7: "GTW7 factory defaults", the factory defaults of the
// gateway's own database. Opened by CXeepromClear with g_gtw7DatabaseMode set,
// on the link its caller opened: single sections are erased at once through the
// gateway's clear command; all eight at once are left to the restart that
// follows (the gateway starts afresh with bytes 0 and 1 zeroed).

#include <array>

#include "device/DeviceDialog.h"

class CXeepromClearGTW7 : public CDeviceDialog {
public:
    CXeepromClearGTW7();
    ~CXeepromClearGTW7() override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    void OnBnClickedAll();
    void OnBnClickedNone();
    void OnBnClickedClearSectionButton(UINT id);
    void OnBnClickedOk();
    // `ask`: the question before the clear, outside a command-line run
    int ClearSection(int code, bool ask);

    // fields bound to the controls, in bit order: System, NVRAM registers, remote
    // points, labels, schedules, e-mail, PLC1, PLC2
    std::array<int, 8> m_sections{};
};
