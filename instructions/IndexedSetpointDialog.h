#pragma once
// The base of the stager dialogs that keep their parameters in a run of
// "indexed setpoints": consecutive ADF, ADI or ADB registers from operand 3.
// Both read them when they open, check everything and show a summary on every
// change, and at OK write them before the editor writes the block.

#include <string>
#include <vector>

#include "instructions/ControllerRegisters.h"
#include "instructions/InstructionDialog.h"

// The checks both dialogs share, English only.
extern const char* const kSetpointKindText; // "Setpoints must be stored in either ADF, ADI or ADB ..."
extern const char* const
    kSetpointRangeText; // "The ten indexed setpoints must lie between registers 1 and 100"
extern const char* const
    kStagerResultText; // "The result of the stager should be stored on a RES_FLT register"
extern const char* const kStagerTimerText;     // "Timer range must be between 1 and 16"
extern const char* const kEnableRegistersText; // "ADB to store enable bit for each main stage range ..."
extern const char* const kLeaderRangeText;     // "Leader must be less or equal than the number of stages"

// ADF, ADI and ADB hold setpoints; "NULL" names any other kind.
bool HoldsSetpoints(int kind);
std::string SetpointKindName(int kind);

class CIndexedSetpointDialog : public CDialog {
public:
    CIndexedSetpointDialog(UINT templateId, UINT setpoints, UINT lastFirstSetpoint, CWnd* parent);

    void OnAccept();
    void OnUpdate();
    void OnDefaults();
    void OpenLabelsEditor();
    // Runs every check, saying each failure, and shows the summary; true on an error.
    bool UpdateInstructionSummary();
    virtual void SetDefaultValues() = 0;

    int m_type = 0;
    OperandKinds4 m_kind{-1, -1, -1, -1}; // 1225, 1227, 1229, 1231
    OperandNumbers4 m_number{};           // 1226, 1228, 1230, 1232
    UINT m_count = 0;                     // 1234, always the setpoint count once open

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    // Loads the record; reads the setpoints when operand 3 names a usable run,
    // else says so and sets the defaults. Then checks and shows the summary.
    void OpenWithSetpoints();
    // The zero-based object of setpoint k, or -1 while operand 3 names no usable run.
    int SetpointObject(UINT k) const;
    int SetpointType() const { return m_kind[2]; }
    // The dialog's own checks and summary (fields already taken); true on an error.
    virtual bool CheckAndSummarize() = 0;
    virtual void AfterRead() {}
    virtual void BeforeWrite() {}
    // The operand arrays whose last elements are held to the operand limits.
    virtual std::vector<OperandArray> Arrays() const { return {}; }

    ControllerRegisters m_registers;

private:
    UINT m_setpoints;
    UINT m_lastFirstSetpoint;
    bool m_checking = false;
};
