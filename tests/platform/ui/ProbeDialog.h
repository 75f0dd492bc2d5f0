#pragma once
// A small dialog for the model's tests: one control of each kind, a log of what
// reached it, and hooks the tests fill in.

#include <functional>
#include <string>
#include <vector>

#include "platform/io/Clock.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DataExchange.h"
#include "platform/ui/Dialog.h"

enum : int {
    IDD_PROBE = 900,
    IDD_INNER = 901,
    IDC_NUMBER = 1001, // int 0..255
    IDC_REAL = 1002,   // float -1e13..1e13
    IDC_NAME = 1003,   // text, at most 5 characters
    IDC_NOTES = 1004,  // multi-line edit
    IDC_RUN = 1010,
    IDC_APPLY = 1011, // default push button
    IDC_CHECK = 1020,
    IDC_RADIO_A = 1030, // starts a group of three
    IDC_RADIO_B = 1031,
    IDC_RADIO_C = 1032,
    IDC_LABEL = 1033, // starts the next group
    IDC_COMBO = 1040,
    IDC_LIST = 1050,
    IDC_PROGRESS = 1060,
    IDC_TREE = 1070,
    IDC_ADDRESS = 1080,
    IDC_PICTURE = 1090,
    IDC_LINK = 1095,
};

// Registers the probe and inner templates (again, for each test).
void RegisterProbeTemplates();

class CProbeDlg : public CDialog {
public:
    explicit CProbeDlg(UINT templateId = IDD_PROBE);

    // Fields bound by DoDataExchange.
    int m_number = 0;
    float m_real = 0;
    std::string m_name;
    int m_check = 0;
    int m_radio = 0;
    int m_comboIndex = -1;
    // Control members.
    CProgressCtrl m_progress;
    CTreeCtrl m_tree;

    // What reached the dialog, in order ("click 1010", "change 1001", ...), each
    // with the virtual time when the log asks for it.
    std::vector<std::string> log;
    bool timeStamps = false;
    bool logFocus = false; // focus notifications of IDC_NUMBER
    void Log(const std::string& entry);

    // Hooks.
    std::function<BOOL(CProbeDlg&)> onInit;
    std::function<void(CProbeDlg&, UINT_PTR)> onTimer;
    std::function<void(CProbeDlg&)> onRun; // button IDC_RUN
    std::function<void(CProbeDlg&)> onPaint;
    bool exchange = true; // DoDataExchange binds the fields

    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnTimer(UINT_PTR id) override;
    void OnPaint() override;
    // Logged as "mouse <message> (x, y) <flags>".
    void OnLButtonDown(UINT flags, CPoint point) override { LogMouse(WM_LBUTTONDOWN, flags, point); }
    void OnLButtonUp(UINT flags, CPoint point) override { LogMouse(WM_LBUTTONUP, flags, point); }
    void OnLButtonDblClk(UINT flags, CPoint point) override { LogMouse(WM_LBUTTONDBLCLK, flags, point); }
    void OnRButtonDown(UINT flags, CPoint point) override { LogMouse(WM_RBUTTONDOWN, flags, point); }
    void OnRButtonUp(UINT flags, CPoint point) override { LogMouse(WM_RBUTTONUP, flags, point); }
    void OnRButtonDblClk(UINT flags, CPoint point) override { LogMouse(WM_RBUTTONDBLCLK, flags, point); }

private:
    void LogMouse(UINT message, UINT flags, CPoint point);
    void OnRun();
    void OnApply();
    void OnCheck();
    void OnRadio(UINT id);
    void OnNumberChange();
    void OnNotesChange();
    void OnNumberFocus();
    void OnNumberLostFocus();
    void OnComboSelChange();
    void OnComboCloseUp();
    void OnListDoubleClick();
    void OnTreeSelChanged(NMHDR* header, LRESULT* result);
    void OnTreeClick(NMHDR* header, LRESULT* result);
    void OnLinkClick(NMHDR* header, LRESULT* result);
    LRESULT OnWorkerDone(WPARAM wParam, LPARAM lParam);
};

constexpr UINT WM_WORKER_DONE = WM_APP + 1;
