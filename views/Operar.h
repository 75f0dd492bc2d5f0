#pragma once
// COperar: commands one binary output or lighting group (on, off, override on,
// override off, release), or every output 1..40 or every group 1..20 at once;
// shows the selected output's override status in words and as a small drawing;
// sets the override lock of outputs 1..8.

#include <array>

#include "device/DeviceDialog.h"

class COperar : public CDeviceDialog {
public:
    COperar();

    BOOL OnInitDialog() override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnTimer(UINT_PTR idEvent) override;
    void OnCancel() override { CloseDeviceDialog(*this); }

private:
    void Step(int delta);
    void OnPrevious() { Step(-1); }
    void OnNext() { Step(+1); }
    void Command(float value, int mode);
    void OnSingle(UINT id);
    void OnAllOutputs(UINT id);
    void OnAllGroups(UINT id);
    void RunGroupCommand(int first, int last, int button, bool groups);
    void ToggleOutputLock();
    void UpdateLockControls();
    bool SaveFields();
    bool SaveNumberForTick();
    void ShowStatus(bool read);
    void DrawOutput();

    // fields bound to the controls
    int m_outputNumber = 1;                    // 1..40 circuits, 41..60 lighting groups
    int m_operOverride = 0;                    // "Oper."
    std::array<int, 5> m_units{1, 1, 1, 1, 1}; // master, slave 100..103 take part in the group commands
    int m_overrideLock = 0;
    // live state
    bool m_busy = false;       // a group command runs
    bool m_rangeShown = false; // the range message was shown for the number in the edit box
    int m_priority = 0;        // the last status read of the selected output
    bool m_localOverride = false;
    bool m_commOverride = false;
    int m_state = 0;
};
