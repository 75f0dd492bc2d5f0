#pragma once
// CTQ8: the live panel of one unit of a controller installation, the master or
// one of the slave units 100..103: eight universal inputs, eight binary outputs
// and two analog outputs, polled in three phases and drawn; universal inputs
// overridden, outputs switched OFF, ON or back to Auto, analog outputs forced or
// released, the override lock of outputs 1..8, and the analog output ranges.
// Every polling step opens and closes the serial port itself.

#include <array>
#include <cstdint>

#include "device/DeviceDialog.h"

// Process-wide state of the panel, kept across openings, as a fresh program has it.
struct PanelState {
    int panelCommandState = 0;      // 0 idle, 1 a command waits for the poll, 2 the running poll finished
    int panelCommandActive = 0;     // a command handler sends its frames
    int panelTickBusy = 0;          // a polling tick runs
    int panelReadPhase = 0;         // 0, 1 or 2: the part of the unit the next tick reads
    int panelBankToggle = 0;        // the status bank the next tick reads
    int panelOverrideCountdown = 0; // ticks up to 5 between two reads of the override states

    bool operator==(const PanelState&) const = default;
};
inline PanelState g_panelState;
inline int& g_panelCommandState = g_panelState.panelCommandState;
inline int& g_panelCommandActive = g_panelState.panelCommandActive;
inline int& g_panelTickBusy = g_panelState.panelTickBusy;
inline int& g_panelReadPhase = g_panelState.panelReadPhase;
inline int& g_panelBankToggle = g_panelState.panelBankToggle;
inline int& g_panelOverrideCountdown = g_panelState.panelOverrideCountdown;

inline void ResetPanelState() {
    g_panelState = {};
}

inline constexpr int kUnitOffsets[5] = {0, 8, 16, 24, 32}; // master, slave 100..103

class CTQ8 : public CDeviceDialog {
public:
    CTQ8();

    BOOL OnInitDialog() override;
    // The panel's picture (its own source file); also the paint handler.
    void DrawUnitPanel();

    // set by the caller before DoModal, then by the unit buttons
    int m_unitOffset = 0;
    // fields bound to the controls
    UINT m_aoForce1 = 0; // 0..100, the override of the unit's first analog output
    UINT m_aoForce2 = 0;
    int m_overrideLock = 0; // outputs 1..8 cannot be overridden through the ports
    // what the polling read, by zero-based point or analog output index
    int m_aoCountSetting = -1; // kinds 18 and 19: the byte at 0x8010 of table 0x71
    int m_firstTickDone = 0;
    int m_tickCount = 0; // its lowest bit moves the activity mark
    std::array<float, 100> m_aiValue{};
    std::array<int, 100> m_aiStatus{};
    std::array<float, 100> m_aoValue{};
    int m_slaveStatus = 0;                         // bits 0..3: slave units 100..103 on line
    std::array<std::uint8_t, 8> m_overrideState{}; // status byte of each binary output of the unit
    std::array<std::uint8_t, 2> m_aoOverride{};    // the unit's analog outputs are overridden

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnTimer(UINT_PTR idEvent) override;
    void OnPaint() override;

private:
    void SelectUnit(int offset);
    void OnUnitButton(UINT id);
    void ReadOverrideStates();
    void UpdateOverrideButtons();
    void UpdateLockButtons();
    void ToggleOverrideLock();
    void OverrideUniversalInput(int k);
    void ReleaseUniversalInput(int k);
    void OnUiOverride(UINT id);
    void OnUiAuto(UINT id);
    void OnBinaryOutput(UINT id);
    void OnAoForce(UINT id);
    void OnAoAuto(UINT id);
    void ForceAnalogOutput(int m);
    void ReleaseAnalogOutput(int m);
    void OpenAnalogOutputSettings();
    void WaitForPollIdle();
    bool PollUnit();
    void ShowUnitStates(bool online);
    void SetStatus(const std::string& text);
    int FirstAnalogOutput() const { return m_unitOffset / 4; }
    // A caller may open the panel on any offset: what lies beyond the tables reads as 0.
    template <class T, std::size_t N> static T Entry(const std::array<T, N>& table, int index) {
        return index >= 0 && static_cast<std::size_t>(index) < N ? table[static_cast<std::size_t>(index)]
                                                                 : T{};
    }
};
