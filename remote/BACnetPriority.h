#pragma once
// CBACnetPriority: the BACnet priority array (16 entries) of one binary output
// BO-1..60, refreshed every 5 s; commands one entry, and releases priorities 1 to
// 15 of one output or of a range of outputs (table 0x6F sub 17).

#include <array>
#include <optional>
#include <string>

#include "device/DeviceDialog.h"

inline constexpr int kBacnetPriorities = 16;
inline constexpr int kBacnetOutputs = 60;

// Values of a priority entry.
enum BacnetEntry : int { kEntryNull = 0, kEntryOff = 1, kEntryOn = 2 };

// One entry of output `output` (1..60) at priority 1..16.
std::string PriorityReadFrame(int output, int priority);
std::string PriorityWriteFrame(int output, int priority, int value);
struct PriorityReading {
    int entry = 0;          // 0 Null, 1 Off, 2 On
    int activePriority = 0; // the priority in command of the output
};
std::optional<PriorityReading> DecodePriorityReply(const std::string& reply);
// The command button of value v (0..2) at priority k (1..16), and back.
int PriorityButtonId(int priority, int value);
bool PriorityOfButton(int id, int& priority, int& value);

class CBACnetPriority : public CDeviceDialog {
public:
    CBACnetPriority();

    BOOL OnInitDialog() override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnTimer(UINT_PTR idEvent) override;
    void OnCancel() override;

private:
    void ReadBoPriorities();
    void WriteBoPriority(int priority, int value);
    void ReleasePriorities(int output, bool pumpBetweenWrites);
    void OnPriorityButton(UINT id);
    void OnUpdate() { ReadBoPriorities(); }
    void StepOutput(int delta);
    void OnPreviousOutput() { StepOutput(-1); }
    void OnNextOutput() { StepOutput(+1); }
    void OnReleaseAll();
    void OnReleaseRange();
    void EnableControls(bool enable);

    // fields bound to the controls
    std::array<int, kBacnetPriorities> m_entries{}; // radio groups: 0 Null, 1 Off, 2 On
    int m_output = 1;                               // "BO nr." 1..60
    int m_from = 1;                                 // 1..60
    int m_to = 8;                                   // 1..60
    // transfer flags
    std::uint8_t m_busy = 0; // a read or a write of the array runs
    bool m_refreshRunning = false;
    bool m_releaseRunning = false;
};
