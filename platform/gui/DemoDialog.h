#pragma once
// A dialog with every control kind of the dialog model, a timer-driven progress
// bar, a nested dialog, a message box, a file dialog and paints: for people to
// look at the windowed front end (ui_demo) and for its screenshot test.

#include <string>

#include "platform/ui/Framework.h"

enum : int {
    IDD_UI_DEMO = 9100,
    IDD_UI_DEMO_DETAILS = 9101,
    IDC_DEMO_NAME = 9201,
    IDC_DEMO_NOTES,
    IDC_DEMO_STATUS,
    IDC_DEMO_RUN,
    IDC_DEMO_CHECK,
    IDC_DEMO_RADIO_SERIAL,
    IDC_DEMO_RADIO_IP,
    IDC_DEMO_RADIO_EMULATOR,
    IDC_DEMO_PORT,
    IDC_DEMO_SPEED,
    IDC_DEMO_LIST,
    IDC_DEMO_PROGRESS,
    IDC_DEMO_GROUP,
    IDC_DEMO_TREE,
    IDC_DEMO_ADDRESS,
    IDC_DEMO_PICTURE,
    IDC_DEMO_LINK,
    IDC_DEMO_DETAILS,
    IDC_DEMO_ASK,
    IDC_DEMO_SAVE,
    IDC_DEMO_LABEL,
    IDC_DEMO_VALUE,
    IDB_DEMO_LAMP = 9301,
    IDB_DEMO_FOLDER,
    IDB_DEMO_POINT,
};

// Registers the demo's templates and pictures.
void RegisterDemoResources();

class CDemoDetailsDlg : public CDialog {
public:
    CDemoDetailsDlg();
    std::string m_value;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
};

class CUiDemoDlg : public CDialog {
public:
    CUiDemoDlg();

    // Fields bound to controls.
    std::string m_name;
    std::string m_notes;
    BOOL m_check = TRUE;
    int m_radio = 1;
    int m_port = 0;

    // Live state.
    int m_ticks = 0;
    std::string m_lastAnswer;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnTimer(UINT_PTR id) override;
    void OnPaint() override;

private:
    void OnRun();
    void OnDetails();
    void OnAsk();
    void OnSave();
    void PaintPicture();

    CProgressCtrl m_progress;
    CTreeCtrl m_tree;
    CImageList m_images;
};
