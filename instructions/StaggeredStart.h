#pragma once
// CStaggeredStart: the STAGGD_START dialog. The instruction switches 1 to 40
// stage outputs on and/or off one after the other, an inter-stage timer apart,
// from a leader stage. Five setpoints from operand 3: timer, stages, leader,
// first enable register, mode + 1.

#include <string>

#include "instructions/IndexedSetpointDialog.h"

class CStaggeredStart : public CIndexedSetpointDialog {
public:
    explicit CStaggeredStart(CWnd* parent = nullptr);

    BOOL OnInitDialog() override;
    void SetDefaultValues() override;

    UINT m_timer = 0;  // 2592
    UINT m_stages = 0; // 2593
    int m_mode = -1;   // 2610..2612: 0 start, 1 stop, 2 start and stop; -1 none
    UINT m_leader = 0; // 2594
    UINT m_enable = 0; // 2595: first ADB enable register, 0 = none

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    bool CheckAndSummarize() override;
    void AfterRead() override;
    void BeforeWrite() override;
    std::vector<OperandArray> Arrays() const override;

private:
    UINT m_modeRegister = 0;
};

// The summary's text.
std::string StaggeredStartSummary(const OperandKinds4& kinds, const OperandNumbers4& numbers, UINT timer,
                                  UINT stages, UINT enable);
