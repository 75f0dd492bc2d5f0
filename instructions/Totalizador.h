#pragma once
// CTotalizador: the TOTALIZER dialog. It counts a binary input into a RES_FLT
// result as a running total kept in an ADF, as a periodic value with the last
// period's in a second RES_FLT, or as an energy total over 10-minute periods.

#include "instructions/InstructionDialog.h"

// The totalizer-type list: 0 running total, 1..7 periodic, 8 energy.
inline constexpr int kTotalizerRunning = 0;
inline constexpr int kTotalizerEnergy = 8;
// The period code p3 of a list index, and the list index of a stored code.
int TotalizerPeriodCode(int index);
int TotalizerPeriodIndex(int code);

class CTotalizador : public CInstructionDialog {
public:
    explicit CTotalizador(CWnd* parent = nullptr);

    BOOL OnInitDialog() override;
    void OnAccept();
    void OnInputCheck();
    void OnTotalizerTypeChange();
    void OnLastPeriodCheck();
    void OnEepromCheck();

    UINT m_result = 0;     // 1234: RES_FLT 1..40
    int m_inputKind = 0;   // 1225
    int m_totalizer = 0;   // 1227: list index 0..8
    int m_lastKind = 0;    // 1229
    UINT m_input = 1;      // 1226: 1..255
    UINT m_last = 1;       // 1230: 1..40
    int m_countWhen = 0;   // 1557, 1251, 1252: to zero, to one, any change
    int m_eepromKind = -1; // 1231
    UINT m_eeprom = 0;     // 1232: 1..100

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    bool EditsType(int type) const override;

private:
    bool Periodic() const;
    bool InputAcceptable() const;
    void EnableForTotalizer();
};
