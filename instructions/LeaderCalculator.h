#pragma once
// CLeaderCalculator: the LEADER_CALC dialog. The instruction picks, among 2 to 8
// stages, the one with the fewest (leader) or most (lagger) run hours from two
// arrays, hours and enable flags, one element per stage. No controller traffic.

#include <string>

#include "instructions/InstructionDialog.h"

class CLeaderCalculator : public CDialog {
public:
    explicit CLeaderCalculator(CWnd* parent = nullptr);

    BOOL OnInitDialog() override;
    void OnAccept();
    // Shows the summary; true when operand 2 cannot hold the result (said).
    bool UpdateInstructionSummary();
    void OnUpdate();
    void OnLaggerClick();
    void SetDefaultValues();
    void OpenLabelsEditor();

    int m_type = 0;
    OperandKinds4 m_kind{-1, -1, -1, -1}; // 1225, 1227, 1229, 1231
    OperandNumbers4 m_number{};           // 1226, 1228, 1230, 1232
    UINT m_stages = 0;                    // 2613
    int m_lagger = 0;                     // 2825

protected:
    void DoDataExchange(CDataExchange* pDX) override;
};

// The summary's text, in English only.
std::string LeaderCalculatorSummary(const OperandKinds4& kinds, const OperandNumbers4& numbers, UINT stages,
                                    bool lagger);
