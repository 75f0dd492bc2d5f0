#pragma once
// CPIDwithStages: the PID dialog. The gains, limits, output scaling and set
// points live in a run of ADF registers from operand 3; the loop works in four
// RES_FLT registers from the index R; the output may be scaled or used as a
// number of stages.

#include <string>

#include "instructions/ControllerRegisters.h"
#include "instructions/InstructionDialog.h"

// The summary of a configuration as statics 2596, 2606 and 1683 show it.
struct PidSummary {
    std::string functionality; // 2596
    std::string working;       // 2606
    std::string setpoints;     // 1683
};
PidSummary DescribePid(UINT count, UINT firstAdf, UINT index, bool fixedSetpoint, bool scaledOutput);

class CPIDwithStages : public CDialog {
public:
    explicit CPIDwithStages(CWnd* parent = nullptr);

    BOOL OnInitDialog() override;
    void OnAccept();
    void SetDefaultValues();
    void OnOutputScaleToggle();
    void OnFixedSetPointToggle();
    void UpdateInstructionSummary();
    void OpenLabelsEditor();

    int m_type = 0;
    OperandKinds4 m_kind{-1, -1, -1, -1}; // 1225, 1227, 1229, 1231
    OperandNumbers4 m_number{};           // 1226, 1228, 1230, 1232
    UINT m_count = 9;                     // 2599: indexed set points, 9 or 10
    float m_p = 1, m_i = 1, m_d = 1;      // 2592, 2593, 2594
    float m_limitMin = 0, m_limitMax = 1; // 2595, 2600
    UINT m_index = 4;                     // 2601: R, the first working RES_FLT
    float m_scale = 1;                    // 2602: 0 for no scaled output
    UINT m_stages = 10;                   // 2603: multiplier or stages
    float m_offset = 0;                   // 2605
    float m_fixedSetpoint = 1;            // 2607
    BOOL m_fixed = FALSE;                 // 2598 "Fixed SP"
    BOOL m_scaled = FALSE;                // 2604 "Outp. scale"

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    bool SayWrongKind();
    ControllerRegisters m_registers;
};
