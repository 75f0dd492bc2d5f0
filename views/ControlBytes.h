#pragma once
// CControlBytes: the four control bytes (ADB-31..34), read and written bit by
// bit. They are shown only while ADB-1 holds 0. Its texts are the template's.

#include <array>

#include "device/DeviceDialog.h"

class CControlBytes : public CDeviceDialog {
public:
    CControlBytes();

    BOOL OnInitDialog() override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void ReadFromDevice() override;
    void WriteToDevice() override;

private:
    // state
    std::array<int, 4> m_bytes{}; // control bytes 1..4
    std::array<int, 32> m_bits{}; // "Bit b.k" is bit k-1 of byte b
};
