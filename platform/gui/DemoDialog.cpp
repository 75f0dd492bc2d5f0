/*
 * Draws three small pictures in code, describes two dialogs as templates and runs the main one.
 * RegisterDemoResources must come before either dialog is constructed and shown, because the
 * dialogs refer to their templates and pictures only by id. The constructor ties buttons to
 * handlers, OnInitDialog fills the controls and starts the timer, and DoDataExchange carries
 * values between controls and fields. From then on m_ticks links the timer to the painting:
 * OnTimer counts it up, and PaintPicture prints it and derives the lamp's state from it.
 */
#include "platform/gui/DemoDialog.h"

#include <cmath>

#include "platform/io/Encoding.h"
#include "platform/ui/Bitmaps.h"
#include "platform/ui/Desktop.h"

namespace {

constexpr UINT_PTR kProgressTimer = 1;

// A disc centred on pixel (17, 17) of a 35 by 35 image, chosen by distance from the centre. Pixel
// (0, 0) is about 24 away and gets alpha 0, (17, 2) is 15 away and falls in the grey rim, and (17,
// 3) at exactly 14 still takes the lamp's colour.
RgbaImage Lamp(COLORREF color) {
    RgbaImage image = RgbaImage::Filled(35, 35, RGB(0, 0, 0));
    for (int y = 0; y < 35; ++y)
        for (int x = 0; x < 35; ++x) {
            const double d = std::hypot(x - 17, y - 17);
            if (d > 17)
                image.SetPixel(x, y, RGB(0, 0, 0), 0);
            else
                image.SetPixel(x, y, d > 14 ? RGB(60, 60, 60) : color);
        }
    return image;
}

RgbaImage Square(COLORREF fill, COLORREF edge) {
    RgbaImage image = RgbaImage::Filled(16, 16, fill);
    for (int i = 0; i < 16; ++i) {
        image.SetPixel(i, 0, edge);
        image.SetPixel(i, 15, edge);
        image.SetPixel(0, i, edge);
        image.SetPixel(15, i, edge);
    }
    return image;
}

} // namespace

void RegisterDemoResources() {
    RegisterBitmap(IDB_DEMO_LAMP, Lamp(RGB(40, 200, 60)));
    RegisterBitmap(IDB_DEMO_FOLDER, Square(RGB(240, 200, 80), RGB(150, 110, 20)));
    RegisterBitmap(IDB_DEMO_POINT, Square(RGB(120, 170, 240), RGB(30, 60, 150)));
    // After the style, each control gives row, column, width and height in grid units: the list
    // box starts at row 7, column 32 and is 20 wide and 5 high. The radio buttons must stay
    // consecutive, since WS_GROUP on "Serial" opens their group and WS_GROUP on the port box
    // closes it.
    RegisterDialogTemplate(DialogTemplate{
        IDD_UI_DEMO,
        W("Celmora front end demo — every control"),
        {
            {IDC_DEMO_LABEL, ControlKind::Static, "Name:", 0, 1, 1, 8, 2},
            {IDC_DEMO_NAME, ControlKind::Edit, "", 0, 1, 10, 20, 2},
            {IDC_DEMO_RUN, ControlKind::Button, "&Run", BS_DEFPUSHBUTTON, 1, 32, 12, 2},
            {IDC_DEMO_NOTES, ControlKind::Edit, "", ES_MULTILINE | ES_WANTRETURN, 4, 1, 29, 4},
            {IDC_DEMO_CHECK, ControlKind::CheckBox, "Poll the controller", 0, 4, 32, 20, 2},
            {IDC_DEMO_GROUP, ControlKind::GroupBox, "Connection", 0, 9, 1, 29, 8},
            {IDC_DEMO_RADIO_SERIAL, ControlKind::RadioButton, "Serial", WS_GROUP, 10, 2, 12, 2},
            {IDC_DEMO_RADIO_IP, ControlKind::RadioButton, "IP relay", 0, 12, 2, 12, 2},
            {IDC_DEMO_RADIO_EMULATOR, ControlKind::RadioButton, "Emulator", 0, 14, 2, 12, 2},
            {IDC_DEMO_PORT, ControlKind::ComboBox, "", CBS_DROPDOWNLIST | WS_GROUP, 10, 15, 14, 2},
            {IDC_DEMO_SPEED, ControlKind::ComboBox, "", CBS_DROPDOWN, 12, 15, 14, 2},
            {IDC_DEMO_ADDRESS, ControlKind::IpAddress, "192.168.1.20", 0, 14, 15, 14, 2},
            {IDC_DEMO_LIST, ControlKind::ListBox, "", 0, 7, 32, 20, 5},
            {IDC_DEMO_TREE, ControlKind::Tree, "", 0, 13, 32, 20, 8},
            {IDC_DEMO_PICTURE, ControlKind::Picture, "", 0, 18, 1, 29, 5},
            {IDC_DEMO_STATUS, ControlKind::Static, "Ready.", 0, 22, 32, 20, 2},
            {IDC_DEMO_PROGRESS, ControlKind::Progress, "", 0, 24, 1, 51, 1},
            {IDC_DEMO_LINK, ControlKind::Link, "<a href=\"https://www.wxwidgets.org/\">About the toolkit</a>",
             0, 26, 1, 20, 2},
            {IDC_DEMO_DETAILS, ControlKind::Button, "&Details...", 0, 26, 22, 10, 2},
            {IDC_DEMO_ASK, ControlKind::Button, "&Ask...", 0, 26, 33, 9, 2},
            {IDC_DEMO_SAVE, ControlKind::Button, "&Save as...", 0, 26, 43, 9, 2},
            {IDOK, ControlKind::Button, "OK", 0, 29, 33, 9, 2},
            {IDCANCEL, ControlKind::Button, "Cancel", 0, 29, 43, 9, 2},
        },
        53,
        32,
    });
    RegisterDialogTemplate(DialogTemplate{
        IDD_UI_DEMO_DETAILS,
        "Details",
        {
            {IDC_DEMO_LABEL, ControlKind::Static, "Value:", 0, 1, 1, 8, 2},
            {IDC_DEMO_VALUE, ControlKind::Edit, "", 0, 1, 10, 16, 2},
            {IDOK, ControlKind::Button, "OK", BS_DEFPUSHBUTTON, 4, 8, 9, 2},
            {IDCANCEL, ControlKind::Button, "Cancel", 0, 4, 18, 9, 2},
        },
    });
}

CDemoDetailsDlg::CDemoDetailsDlg() : CDialog(IDD_UI_DEMO_DETAILS) {}

// The caller sets m_value before DoModal and reads it back after IDOK.
void CDemoDetailsDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_DEMO_VALUE, m_value);
}

CUiDemoDlg::CUiDemoDlg() : CDialog(IDD_UI_DEMO) {
    ON_BN_CLICKED(IDC_DEMO_RUN, &CUiDemoDlg::OnRun);
    ON_BN_CLICKED(IDC_DEMO_DETAILS, &CUiDemoDlg::OnDetails);
    ON_BN_CLICKED(IDC_DEMO_ASK, &CUiDemoDlg::OnAsk);
    ON_BN_CLICKED(IDC_DEMO_SAVE, &CUiDemoDlg::OnSave);
}

BOOL CUiDemoDlg::OnInitDialog() {
    // The base call comes first: its data exchange attaches m_progress and m_tree, which are used
    // further down.
    CDialog::OnInitDialog();
    auto* port = static_cast<CComboBox*>(GetDlgItem(IDC_DEMO_PORT));
    for (const char* name : {"COM1", "COM2", "COM3", "COM4"})
        port->AddString(name);
    // Selected again here because the list was still empty when the exchange ran; m_port indexes
    // the names just added, so 0 is COM1.
    port->SetCurSel(m_port);
    auto* speed = static_cast<CComboBox*>(GetDlgItem(IDC_DEMO_SPEED));
    for (const char* baud : {"9600", "19200", "38400"})
        speed->AddString(baud);
    // The speed box is editable and has no bound field, so its starting value is set as text.
    speed->SetWindowText("9600");
    auto* list = static_cast<CListBox*>(GetDlgItem(IDC_DEMO_LIST));
    for (const char* line : {"AI 1  21.5 C", "AI 2  48 %", "BO 3  ON", "AV 7  1013 hPa"})
        list->AddString(line);
    list->SetCurSel(0);
    // The order of the Add calls fixes the indices the tree items use: 0 is the folder for
    // headings, 1 the point for entries. The list is a member because the tree goes on using it
    // after this function returns.
    m_images.Create(16, 16, ILC_COLOR32, 2, 1);
    m_images.Add(IDB_DEMO_FOLDER);
    m_images.Add(IDB_DEMO_POINT);
    m_tree.SetImageList(&m_images);
    HTREEITEM inputs = m_tree.InsertItem("Inputs", 0, 0);
    for (const char* point : {"Outdoor temperature", "Supply air", "Return air"})
        m_tree.InsertItem(point, 1, 1, inputs);
    HTREEITEM outputs = m_tree.InsertItem("Outputs", 0, 0);
    m_tree.InsertItem("Fan", 1, 1, outputs);
    m_tree.Expand(inputs, TVE_EXPAND);
    m_progress.SetRange(0, 100);
    // Twenty steps of 5 fill the range, which takes 4 seconds at the timer's 200 ms.
    m_progress.SetStep(5);
    SetTimer(kProgressTimer, 200);
    return TRUE;
}

void CUiDemoDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_DEMO_PROGRESS, m_progress);
    DDX_Control(pDX, IDC_DEMO_TREE, m_tree);
    DDX_Text(pDX, IDC_DEMO_NAME, m_name);
    // A DDV check applies to the control exchanged just before it, so this has to follow the
    // name's DDX_Text directly.
    DDV_MaxChars(pDX, m_name, 16);
    DDX_Text(pDX, IDC_DEMO_NOTES, m_notes);
    DDX_Check(pDX, IDC_DEMO_CHECK, m_check);
    // Names only the first button of the group; m_radio is the position within it, 0 for Serial, 1
    // for IP relay and 2 for Emulator.
    DDX_Radio(pDX, IDC_DEMO_RADIO_SERIAL, m_radio);
    DDX_CBIndex(pDX, IDC_DEMO_PORT, m_port);
}

void CUiDemoDlg::OnTimer(UINT_PTR id) {
    if (id != kProgressTimer) return;
    ++m_ticks;
    m_progress.StepIt();
    if (m_ticks % 5 == 0) PaintPicture(); // the lamp blinks
}

void CUiDemoDlg::OnPaint() {
    CPaintDC dc(this);
    // A thin accent line under the first row, drawn by the dialog itself.
    CPen accent(PS_SOLID, 2, RGB(30, 90, 160));
    // The old pen goes back before the function ends, since accent must not be destroyed while the
    // dc still has it selected.
    CPen* old = dc.SelectObject(&accent);
    RECT client;
    GetClientRect(&client);
    dc.MoveTo(8, 3);
    dc.LineTo(client.right - 8, 3);
    dc.SelectObject(old);
    PaintPicture();
}

// Called from both OnPaint and OnTimer, so it takes its own dc from the picture control and
// repaints everything, beginning with the background. That fill is also what removes the lamp in
// its dark phase. Objects selected into a dc are swapped out again before their destructors run.
void CUiDemoDlg::PaintPicture() {
    CWnd* picture = GetDlgItem(IDC_DEMO_PICTURE);
    CDC* dc = picture->GetDC();
    RECT r;
    picture->GetClientRect(&r);
    dc->FillSolidRect(&r, RGB(250, 250, 240));
    CBrush sky(RGB(200, 225, 255));
    CPen frame(PS_SOLID, 1, RGB(40, 40, 40));
    CBrush* oldBrush = dc->SelectObject(&sky);
    CPen* oldPen = dc->SelectObject(&frame);
    dc->Rectangle(4, 4, r.right / 3, r.bottom - 4);
    CBrush orange(RGB(240, 150, 40));
    dc->SelectObject(&orange);
    // Places the circle's right edge at r.right - 60, which leaves 15 pixels before the lamp at
    // r.right - 45. With r.bottom at 80 the diameter is 68 and the left edge r.right - 128. The
    // arc runs counterclockwise from the upper right to the upper left, leaving a slice at the
    // top.
    const int pie = r.right - 60 - (r.bottom - 12);
    dc->Pie(pie, 6, pie + r.bottom - 12, r.bottom - 6, pie + r.bottom, 6, pie, 6);
    CBrush green(RGB(90, 180, 90));
    dc->SelectObject(&green);
    // A triangle centred in the rectangle drawn above: with r.right at 300 the rectangle spans 4
    // to 100, the base 12 to 92, and the apex stands at 52.
    const POINT roof[] = {{12, r.bottom - 10}, {r.right / 6 + 2, 12}, {r.right / 3 - 8, r.bottom - 10}};
    dc->Polygon(roof, 3);
    dc->SelectObject(oldBrush);
    dc->SelectObject(oldPen);
    dc->SetBkMode(TRANSPARENT);
    dc->SetTextColor(RGB(20, 20, 120));
    dc->TextOut(r.right / 3 + 8, 10, "Paint");
    CFont bold;
    bold.CreateFont(18, 0, 0, 0, FW_BOLD, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "Arial");
    CFont* oldFont = dc->SelectObject(&bold);
    dc->TextOut(r.right / 3 + 8, 30, "Tick " + std::to_string(m_ticks));
    dc->SelectObject(oldFont);
    CDC memory;
    memory.CreateCompatibleDC(dc);
    CBitmap lamp;
    lamp.LoadBitmap(IDB_DEMO_LAMP);
    CBitmap* oldBitmap = memory.SelectObject(&lamp);
    // Lit for ticks 0 to 4, dark for 5 to 9, lit again from 10. OnTimer repaints on multiples of
    // 5, exactly when this changes.
    if ((m_ticks / 5) % 2 == 0) dc->BitBlt(r.right - 45, 8, 35, 35, &memory, 0, 0, SRCCOPY);
    memory.SelectObject(oldBitmap);
    picture->ReleaseDC(dc);
}

void CUiDemoDlg::OnRun() {
    // A failed exchange, such as a name over 16 characters, leaves the status and the bar as they
    // were.
    if (!UpdateData(TRUE)) return;
    SetDlgItemText(IDC_DEMO_STATUS, "Hello, " + (m_name.empty() ? std::string("nobody") : m_name) + ".");
    m_progress.SetPos(0);
}

void CUiDemoDlg::OnDetails() {
    CDemoDetailsDlg details;
    // Reads the control rather than m_name, which may lag behind what was typed. The result also
    // goes back to the control only, and m_name follows at the next UpdateData.
    details.m_value = GetDlgItemText(IDC_DEMO_NAME);
    if (details.DoModal() == IDOK) SetDlgItemText(IDC_DEMO_NAME, details.m_value);
}

void CUiDemoDlg::OnAsk() {
    // MB_DEFBUTTON2 makes No the default, so pressing Enter does not confirm the restart.
    const int answer = AfxMessageBox("Restart the controller now?", MB_YESNO | MB_DEFBUTTON2);
    m_lastAnswer = MessageBoxAnswerName(answer);
    SetDlgItemText(IDC_DEMO_STATUS, "Answer: " + m_lastAnswer);
}

void CUiDemoDlg::OnSave() {
    // FALSE asks for a save dialog. The filter is pairs of description and pattern separated by
    // bars and ended by two. Nothing is written to disk; the chosen name only appears in the
    // status.
    CFileDialog dialog(FALSE, "txt", "report.txt", OFN_OVERWRITEPROMPT,
                       "Text (*.txt)|*.txt|All files (*.*)|*.*||", this);
    if (dialog.DoModal() == IDOK) SetDlgItemText(IDC_DEMO_STATUS, "Saving to " + dialog.GetFileName());
}
