#pragma once
// CTestAuxF: tests the AUX-F LED and switch modules (bus addresses 13 to 16),
// directly (LED walk and inputs, the address change) or through the
// controller's mirror bytes, every 500 ms.

#include <optional>

#include "device/DeviceDialog.h"

// Kept between openings of the dialog: the LED walk and the unit the
// controller-side test shows next. ResetAuxFTest puts them back.
struct AuxFTestState {
    int ledPattern = 0;
    int auxFUnit = 0;

    bool operator==(const AuxFTestState&) const = default;
};
inline AuxFTestState g_auxFTest;
inline int& g_ledPattern = g_auxFTest.ledPattern;
inline int& g_auxFUnit = g_auxFTest.auxFUnit;

inline void ResetAuxFTest() {
    g_auxFTest = {};
}

class CTestAuxF : public CDeviceDialog {
public:
    CTestAuxF();
    ~CTestAuxF() override;

    BOOL OnInitDialog() override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnTimer(UINT_PTR idEvent) override;

private:
    void OnSetAddress();
    void OnReadInputs();
    void OnLedTest();
    void OnReadStop();
    int ChosenModule() const { return 13 + m_moduleChoice; }
    void ToggleMode(int mode);
    void TestStep(); // what a tick does in the current mode
    void DirectTest();
    void ControllerTest();

    // fields bound to the controls
    int m_moduleChoice = 0; // radio "13" .. "16"
    // live state
    int m_testMode = 0;       // 1 inputs, 2 LED test (both direct to the module), 3 through the controller
    int m_moduleAddress = 13; // the module the direct test addresses
    bool m_ticking = false;   // a tick's exchange waits for its reply
    bool m_portOpen = false;
};
