#pragma once
// CBACnetUnits: the BACnet engineering unit of each analog input AI-1..40 and
// analog output AO-1..10, one byte each in the controller's extended EEPROM from
// address 32286, read when the dialog opens and written by "Ok".

#include <array>
#include <string>
#include <vector>

#include "device/DeviceDialog.h"

inline constexpr int kBacnetUnits = 50;
inline constexpr int kNoUnits = 95; // UNITS_NO_UNITS

// The four blocks the units are read and written in: 16, 16, 16 and 2 bytes.
struct UnitBlock {
    int address = 0;
    int first = 0; // index of its first unit, 0..49
    int count = 0;
};
const std::array<UnitBlock, 4>& UnitBlocks();
// The edit of unit i (0..39 AI-1..40, 40..49 AO-1..10).
int UnitEditId(int index);
std::string UnitBlockWriteFrame(const UnitBlock& block, const std::array<int, kBacnetUnits>& units);

class CBACnetUnits : public CDeviceDialog {
public:
    CBACnetUnits();

    BOOL OnInitDialog() override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;

private:
    void OnClearAll();

    // fields bound to the controls, 0..255; a unit whose block could not be read is unknown
    std::array<int, kBacnetUnits> m_units{};
    std::array<bool, kBacnetUnits> m_known{};
};
