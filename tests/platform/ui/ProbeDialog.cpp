/*
 * Turns what reaches a dialog into lines of text that a test can compare as one ordered list. The
 * constructor ties control notifications to handlers, most of which just append an entry through
 * Log, while timer, paint, init and run-button events also go to hooks that a test may set. The
 * templates must be registered before a dialog is opened. Field values and the bound controls
 * depend on DoDataExchange, which works only for the main probe template.
 */
#include "tests/platform/ui/ProbeDialog.h"

#include "platform/ui/PaintDC.h"

void RegisterProbeTemplates() {
    // After id, kind, text and style, the four numbers of a control are row, column, width and
    // height in grid units: the picture at 13, 24, 12, 6 is 12 units wide and 6 high. WS_GROUP on
    // radio A opens the group and WS_GROUP on the label closes it, so the group holds exactly A, B
    // and C.
    RegisterDialogTemplate(DialogTemplate{
        IDD_PROBE,
        "Probe",
        {
            {IDC_NUMBER, ControlKind::Edit, "", 0, 1, 1, 10, 2},
            {IDC_REAL, ControlKind::Edit, "", 0, 3, 1, 10, 2},
            {IDC_NAME, ControlKind::Edit, "", 0, 5, 1, 10, 2},
            {IDC_NOTES, ControlKind::Edit, "", ES_MULTILINE | ES_WANTRETURN, 7, 1, 20, 6},
            {IDC_RUN, ControlKind::Button, "Run", 0, 1, 14, 8, 2},
            {IDC_APPLY, ControlKind::Button, "Apply", BS_DEFPUSHBUTTON, 3, 14, 8, 2},
            {IDC_CHECK, ControlKind::CheckBox, "Check", 0, 5, 14, 8, 2},
            {IDC_RADIO_A, ControlKind::RadioButton, "A", WS_GROUP, 13, 1, 4, 2},
            {IDC_RADIO_B, ControlKind::RadioButton, "B", 0, 13, 5, 4, 2},
            {IDC_RADIO_C, ControlKind::RadioButton, "C", 0, 13, 9, 4, 2},
            {IDC_LABEL, ControlKind::Static, "Label", WS_GROUP, 13, 14, 8, 2},
            {IDC_COMBO, ControlKind::ComboBox, "", CBS_DROPDOWNLIST, 15, 1, 10, 2},
            {IDC_LIST, ControlKind::ListBox, "", 0, 17, 1, 10, 4},
            {IDC_PROGRESS, ControlKind::Progress, "", 0, 21, 1, 20, 1},
            {IDC_TREE, ControlKind::Tree, "", 0, 1, 24, 12, 10},
            {IDC_ADDRESS, ControlKind::IpAddress, "192.168.1.2", 0, 11, 24, 12, 2},
            {IDC_PICTURE, ControlKind::Picture, "", 0, 13, 24, 12, 6},
            {IDC_LINK, ControlKind::Link, "<a href=\"http://example.invalid/\">Site</a>", 0, 19, 24, 12, 2},
            {IDOK, ControlKind::Button, "OK", 0, 23, 1, 8, 2},
            {IDCANCEL, ControlKind::Button, "Cancel", 0, 23, 10, 8, 2},
        },
    });
    // Shares IDC_NUMBER, IDC_COMBO and the two closing buttons with the probe, so those handlers
    // serve both templates. It has no tree or progress bar.
    RegisterDialogTemplate(DialogTemplate{
        IDD_INNER,
        "Inner",
        {
            {IDC_NUMBER, ControlKind::Edit, "", 0, 1, 1, 10, 2},
            {IDC_COMBO, ControlKind::ComboBox, "", CBS_DROPDOWN | CBS_SORT, 3, 1, 10, 2},
            {IDOK, ControlKind::Button, "OK", 0, 5, 1, 8, 2},
            {IDCANCEL, ControlKind::Button, "Cancel", 0, 5, 10, 8, 2},
        },
    });
}

CProbeDlg::CProbeDlg(UINT templateId) : CDialog(templateId) {
    ON_BN_CLICKED(IDC_RUN, &CProbeDlg::OnRun);
    ON_BN_CLICKED(IDC_APPLY, &CProbeDlg::OnApply);
    ON_BN_CLICKED(IDC_CHECK, &CProbeDlg::OnCheck);
    // One handler covers the inclusive range 1030 to 1032, so the three radio ids must stay
    // consecutive.
    ON_COMMAND_RANGE(IDC_RADIO_A, IDC_RADIO_C, &CProbeDlg::OnRadio);
    ON_EN_CHANGE(IDC_NUMBER, &CProbeDlg::OnNumberChange);
    ON_EN_CHANGE(IDC_NOTES, &CProbeDlg::OnNotesChange);
    ON_EN_SETFOCUS(IDC_NUMBER, &CProbeDlg::OnNumberFocus);
    ON_EN_KILLFOCUS(IDC_NUMBER, &CProbeDlg::OnNumberLostFocus);
    ON_CBN_SELCHANGE(IDC_COMBO, &CProbeDlg::OnComboSelChange);
    ON_CBN_CLOSEUP(IDC_COMBO, &CProbeDlg::OnComboCloseUp);
    ON_LBN_DBLCLK(IDC_LIST, &CProbeDlg::OnListDoubleClick);
    ON_NOTIFY(TVN_SELCHANGED, IDC_TREE, &CProbeDlg::OnTreeSelChanged);
    ON_NOTIFY(NM_CLICK, IDC_TREE, &CProbeDlg::OnTreeClick);
    ON_NOTIFY(NM_CLICK, IDC_LINK, &CProbeDlg::OnLinkClick);
    ON_MESSAGE(WM_WORKER_DONE, &CProbeDlg::OnWorkerDone);
}

// With timeStamps on, "paint" at 100 ms becomes "paint @100"; otherwise the entry is stored as
// given.
void CProbeDlg::Log(const std::string& entry) {
    log.push_back(timeStamps ? entry + " @" + std::to_string(MonotonicMs()) : entry);
}

BOOL CProbeDlg::OnInitDialog() {
    // The base class runs first because its first data exchange fills and attaches the controls,
    // so the onInit hook can already use them and its own changes are not overwritten.
    CDialog::OnInitDialog();
    return onInit ? onInit(*this) : TRUE;
}

void CProbeDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    // The inner template lacks most of the controls named below, so binding them there would fail.
    if (!exchange || TemplateId() != IDD_PROBE) return;
    DDX_Control(pDX, IDC_PROGRESS, m_progress);
    DDX_Control(pDX, IDC_TREE, m_tree);
    DDX_Text(pDX, IDC_NUMBER, m_number);
    // A range check must directly follow the transfer of its own field, since a failed check
    // returns the focus to the control transferred last.
    DDV_MinMaxInt(pDX, m_number, 0, 255);
    DDX_Text(pDX, IDC_REAL, m_real);
    DDV_MinMaxFloat(pDX, m_real, -1e13f, 1e13f);
    DDX_Text(pDX, IDC_NAME, m_name);
    DDV_MaxChars(pDX, m_name, 5);
    DDX_Check(pDX, IDC_CHECK, m_check);
    // Holds the zero-based position in the group, not an id: 0 is A and 2 is C.
    DDX_Radio(pDX, IDC_RADIO_A, m_radio);
    DDX_CBIndex(pDX, IDC_COMBO, m_comboIndex);
}

void CProbeDlg::OnTimer(UINT_PTR id) {
    // A hook replaces the log entry, so a test that wants both calls Log itself.
    if (onTimer)
        onTimer(*this, id);
    else
        Log("timer " + std::to_string(id));
}

void CProbeDlg::LogMouse(UINT message, UINT flags, CPoint point) {
    // A left press at (4, 7) with only that button held gives "mouse 513 (4, 7) 1".
    Log("mouse " + std::to_string(message) + " (" + std::to_string(point.x) + ", " + std::to_string(point.y) +
        ") " + std::to_string(flags));
}

void CProbeDlg::OnPaint() {
    Log("paint");
    if (onPaint)
        onPaint(*this);
    else
        CPaintDC dc(this);
}

void CProbeDlg::OnOK() {
    // Logged before the base class exchanges and checks the data, so the entry appears even when a
    // failed check keeps the dialog open.
    Log("OnOK");
    CDialog::OnOK();
}

void CProbeDlg::OnCancel() {
    Log("OnCancel");
    CDialog::OnCancel();
}

void CProbeDlg::OnRun() {
    // Logged before the hook runs, so whatever the hook causes comes later in the log.
    Log("click run");
    if (onRun) onRun(*this);
}

void CProbeDlg::OnApply() {
    Log("click apply");
}
void CProbeDlg::OnCheck() {
    Log("click check " + std::to_string(IsDlgButtonChecked(IDC_CHECK)));
}
void CProbeDlg::OnRadio(UINT id) {
    Log("click radio " + std::to_string(id));
}
void CProbeDlg::OnNumberChange() {
    // Reads the control itself, because m_number changes only when data is exchanged.
    Log("change number \"" + GetDlgItemText(IDC_NUMBER) + "\"");
}
void CProbeDlg::OnNotesChange() {
    Log("change notes");
}
void CProbeDlg::OnNumberFocus() {
    if (logFocus) Log("number gets focus");
}

void CProbeDlg::OnNumberLostFocus() {
    if (logFocus) Log("number loses focus");
}

void CProbeDlg::OnComboSelChange() {
    // The cast is unchecked and relies on both templates using a combo box for this id. The index
    // is -1 when nothing is selected.
    Log("combo selchange " + std::to_string(static_cast<CComboBox*>(GetDlgItem(IDC_COMBO))->GetCurSel()));
}

void CProbeDlg::OnComboCloseUp() {
    Log("combo closeup");
}

void CProbeDlg::OnListDoubleClick() {
    Log("list dblclk " + std::to_string(static_cast<CListBox*>(GetDlgItem(IDC_LIST))->GetCurSel()));
}

void CProbeDlg::OnTreeSelChanged(NMHDR* header, LRESULT* result) {
    // The notification structure begins with its NMHDR, which makes this cast valid. The text is
    // read through m_tree, so the entry needs the exchange to have attached it.
    const NMTREEVIEW* tv = reinterpret_cast<NMTREEVIEW*>(header);
    Log("tree selchanged \"" + m_tree.GetItemText(tv->itemNew.hItem) + "\" action " +
        std::to_string(tv->action));
    *result = 0;
}

void CProbeDlg::OnTreeClick(NMHDR* header, LRESULT* result) {
    (void)header;
    // Names the item selected at this moment, which need not be the one under the mouse.
    Log("tree click, selected \"" + m_tree.GetItemText(m_tree.GetSelectedItem()) + "\"");
    *result = 0;
}

void CProbeDlg::OnLinkClick(NMHDR* header, LRESULT* result) {
    const NMLINK* link = reinterpret_cast<NMLINK*>(header);
    Log(std::string("link ") + link->item.szUrl);
    *result = 0;
}

LRESULT CProbeDlg::OnWorkerDone(WPARAM wParam, LPARAM lParam) {
    Log("worker done " + std::to_string(wParam) + " " + std::to_string(lParam));
    // The first message parameter becomes the result of DoModal: a post with IDOK logs "worker
    // done 1 0" and returns IDOK.
    EndDialog(static_cast<int>(wParam));
    return 0;
}
