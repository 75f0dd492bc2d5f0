#pragma once
// CBacnetDiscoverySize: the ranges of object numbers a controller publishes for
// BACnet discovery, one range per class of database object, with the number of
// BACnet objects they make, kept in the controller's extended EEPROM from 32213;
// the BTL switch at 32245; the BACnet device instance used over IP (32451 of the
// controller, and on IP links the gateway's NVRAM with its source). Opened by the
// system parameters' "BACnet disc. + ID/IP" button and by a project restore, which
// writes the ranges of the last compile and closes.

#include <array>
#include <optional>
#include <string>

#include "device/DeviceDialog.h"
#include "resources/celmora/BacnetDiscoveryTemplates.h"
#include "state/CompileStatus.h"

// --- the ranges and their frames ---

struct DiscoveryClass {
    const char* name; // "AI"
    int objectType;   // its object type code
    int largestEnd;
    const char* tooLarge; // the message when its end is larger
};
const std::array<DiscoveryClass, kBacnetDiscoveryClasses>& DiscoveryClasses();

struct DiscoveryRanges {
    std::array<int, kBacnetDiscoveryClasses> start{};
    std::array<int, kBacnetDiscoveryClasses> end{};
};

// Objects published: (end - start + 1) for each class whose end differs from its
// start. The point count shown adds the device object.
int DiscoveryObjectSum(const DiscoveryRanges& ranges);
// The preset a sum of objects stands for: 36 Small, 76 Medium, 811 Full standard,
// 1231 Full dual core, any other Manual/Script (4).
int PresetForSum(int objects);
// The ends a preset button sets (all starts 1).
DiscoveryRanges PresetRanges(int preset);

// Why a recalculation refuses the ranges, in the order it checks them.
struct RangeRefusal {
    enum Kind { StartNotOne, EndBelowOne, EndTooLarge } kind;
    int cls = 0; // the class of EndTooLarge
};
std::optional<RangeRefusal> CheckDiscoveryRanges(const DiscoveryRanges& ranges);

// The ranges of a project restore: per class the highest number among the labels
// the last compile stored, each end held to 1..its largest end.
DiscoveryRanges RangesFromCompile(const std::array<int, kLabelTypes>& labelTypeMaxNumber);

// The two counted writes of "Ok" (table 0x71, bank 0). The first says 16 bytes at
// 32213 and sends 17 (preset, point count low and high, AI..ADI, then zeros); the
// second says 10 at 32228 and sends 11 (ADB..RMT, then a zero). The controller
// takes the counted bytes.
std::array<std::string, 2> DiscoveryRangeFrames(int preset, const DiscoveryRanges& ranges);
// The BTL switch at 32245: 1 lets objects outside the list be accessed, 255 does not.
std::string BtlSwitchFrame(bool nonListedAccessible);
// The instance over IP at 32451: a count of 2 before four bytes (low, high, 0, 0).
std::string ControllerBacnetIdFrame(int instance);

// --- the dialog ---

class CBacnetDiscoverySize : public CDeviceDialog {
public:
    CBacnetDiscoverySize();

    BOOL OnInitDialog() override;

    // fields bound to the controls
    DiscoveryRanges m_ranges;
    int m_preset = 1;
    int m_source = 0;   // 0 last digit of IP, 1 NVRAM of the gateway, 2 EEPROM of the controller
    int m_instance = 0; // 0..65535
    int m_nonListed = 0;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;
    void OnCancel() override;

private:
    void ReadRanges();
    bool OnBnClickedRecalc(); // true when the ranges were valid
    void OnRecalcButton();
    void OnPreset(UINT id);
    void EnableClassEdits();
    void WriteRanges();
    void ReadBacnetIdSettings();
    void SaveBacnetId();
    void OnSourceRadio(UINT id);
    void OnNonListed();

    // live state
    bool m_sourceAllowed = false; // the gateway said where its instance comes from
};

// What the system parameters' "BACnet disc. + ID/IP" button runs.
void RunBacnetDiscoverySize();
