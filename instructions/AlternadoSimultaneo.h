#pragma once
// CAlternadoSimultaneo: the ALTER_PARALL dialog. The instruction drives 2 to 8
// stages in alternation, or in alternation with paralleling, with optional
// feedback and enable inputs and an analog process variable. Six parameters
// live in registers r .. r+5 of operand 3; p9 holds the option bits as stored.

#include <array>
#include <string>

#include "instructions/ControllerRegisters.h"
#include "instructions/InstructionDialog.h"

// The p9 option bits.
enum AlterOption : int {
    kAlterParalleling = 1,
    kAlterDown = 2,
    kAlterFeedback = 4,
    kAlterEnable = 8,
    kAlterAnalog = 16,
};

// The texts that describe the layout: operand 1 (1522), operand 2 (1523),
// operand 3 (1566) and the six register labels (1567 .. 1572).
struct AlterStageTexts {
    std::string inputs;
    bool inputsUsed = false; // else operand 1's kind and number are disabled
    std::string outputs;
    std::string registers;
    std::array<std::string, 6> labels;
};
AlterStageTexts AlterStageLayout(const OperandKinds4& kinds, const OperandNumbers4& numbers, int options,
                                 int stages, int language);

class CAlternadoSimultaneo : public CInstructionDialog {
public:
    explicit CAlternadoSimultaneo(CWnd* parent = nullptr);

    BOOL OnInitDialog() override;
    // OK and Enter: the accept, which keeps the dialog open after a refusal.
    void OnOK() override;
    void OnAccept();
    void ShowStageLayout();
    void OnOptionChange();
    void OnOutputKindChange();
    void OnRegisterKindChange();
    int Options() const;

    OperandKinds4 m_kind{-1, -1, -1, -1}; // 1225, 1227, 1229, 1231
    OperandNumbers4 m_number{};           // 1226, 1228, 1230 (1..94), 1232
    int m_paralleling = 0;                // 1531 / 1532
    int m_down = 0;                       // 1526 / 1527
    int m_feedback = 0;                   // 1528
    int m_enable = 0;                     // 1529
    int m_analog = 0;                     // 1530
    int m_stageIndex = 0;                 // 1517: stages - 2
    UINT m_leader = 1;                    // 1524
    UINT m_nextTimer = 1;                 // 1518
    UINT m_alarmTimer = 2;                // 1519
    int m_setPoint = 0;                   // 1520
    int m_propBand = 0;                   // 1521

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    bool EditsType(int type) const override;

private:
    int RegisterNumber(int k) const;

    ControllerRegisters m_registers;
    UINT m_stages = 2; // the stage-count register, 2..8
    int m_openedParalleling = 0;
    int m_openedStageIndex = 0;
};
