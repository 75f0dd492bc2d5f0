#pragma once
// CMaxRemotePointToPoll: per serial port, the highest remote point the
// controller polls (table 0x6F sub 16, word 0: COM1, COM2, COM3). Read when it
// opens, written by OK.

#include <array>
#include <optional>
#include <string>

#include "device/DeviceDialog.h"

// The three bytes of an accepted reply; nothing for a reply too short to hold them.
std::optional<std::array<UINT, 3>> DecodeMaxToPollReply(const std::string& reply);
std::string MaxToPollWriteFrame(const std::array<UINT, 3>& highest);

class CMaxRemotePointToPoll : public CDeviceDialog {
public:
    CMaxRemotePointToPoll();

    BOOL OnInitDialog() override;

    // fields bound to the controls, 0..255
    std::array<UINT, 3> m_highest{255, 255, 255};

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    void OnWrite();
};
