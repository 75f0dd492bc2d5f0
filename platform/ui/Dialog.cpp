/*
 * Runs modal dialogs over the window model. DoModal finds the template, builds window state for
 * the dialog and its controls, calls OnInitDialog, then pumps messages until the dialog is marked
 * ended. EndDialog only records the result, sets that mark and hides an opened dialog; the state
 * lives on until Teardown, so a handler can finish after ending its own dialog. OK and Cancel
 * clicks reach EndDialog through OnCommand, OnOK and OnCancel.
 */
#include "platform/ui/Dialog.h"

#include "platform/io/StartTrace.h"
#include "platform/ui/Controls.h"
#include "platform/ui/MessageLoop.h"
#include "platform/ui/Runtime.h"
#include "platform/ui/WindowState.h"

using ui::WindowState;

namespace {

std::unique_ptr<CWnd> MakeView(ControlKind kind) {
    switch (kind) {
    case ControlKind::Edit:
        return std::make_unique<CEdit>();
    case ControlKind::Button:
    case ControlKind::CheckBox:
    case ControlKind::RadioButton:
    case ControlKind::GroupBox:
        return std::make_unique<CButton>();
    case ControlKind::ComboBox:
        return std::make_unique<CComboBox>();
    case ControlKind::ListBox:
        return std::make_unique<CListBox>();
    case ControlKind::Progress:
        return std::make_unique<CProgressCtrl>();
    case ControlKind::Tree:
        return std::make_unique<CTreeCtrl>();
    case ControlKind::IpAddress:
        return std::make_unique<CIPAddressCtrl>();
    case ControlKind::Link:
        return std::make_unique<CLinkCtrl>();
    case ControlKind::Static:
    case ControlKind::Picture:
        break;
    }
    return std::make_unique<CStatic>();
}

} // namespace

CDialog::CDialog(UINT templateId, CWnd* parent) : m_nIDHelp(templateId), m_pParentWnd(parent) {}

CDialog::~CDialog() {
    Teardown();
}

// The state keeps the template's address, so the template must stay in place while the window
// exists. Each child is allocated on its own, so the pointers registered and attached here stay
// valid as the list of children grows.
void CDialog::Create(const DialogTemplate& t) {
    m_window = std::make_unique<WindowState>();
    WindowState& d = *m_window;
    d.isDialog = true;
    d.dialog = this;
    d.id = t.id;
    d.dialogTemplate = &t;
    d.text = t.title;
    d.primary = this;
    ui::RegisterWindow(d);
    Attach(&d);
    for (const ControlTemplate& c : t.controls) {
        auto child = std::make_unique<WindowState>();
        WindowState& w = *child;
        w.dialog = this;
        w.parent = &d;
        w.id = c.id;
        w.kind = c.kind;
        w.style = c.style;
        w.control = c;
        w.enabled = !(c.style & WS_DISABLED);
        w.visible = !(c.style & TS_HIDDEN);
        w.readOnly = (c.style & ES_READONLY) != 0;
        ui::InitialText(w, c.text);
        // The first default push button in template order wins; later ones leave defaultId alone.
        if (c.kind == ControlKind::Button && (c.style & BS_DEFPUSHBUTTON) && d.defaultId == 0)
            d.defaultId = c.id;
        ui::RegisterWindow(w);
        w.ownView = MakeView(c.kind);
        w.primary = w.ownView.get();
        w.ownView->Attach(&w);
        d.children.push_back(std::move(child));
    }
    ui::PushModal(this);
}

// Called by DoModal, its cleanup guard and the destructor: the first call does the work and the
// others find m_window empty. Views are detached before the state they point at is freed.
void CDialog::Teardown() noexcept {
    if (!m_window) return;
    WindowState& d = *m_window;
    if (d.opened) GetDesktop().DialogClosed(*this);
    ui::PopModal(this);
    auto forget = [](WindowState& w) {
        ui::UnregisterWindow(w);
        const std::vector<CWnd*> views = w.views;
        for (CWnd* view : views)
            view->Detach();
    };
    for (auto& child : d.children)
        forget(*child);
    forget(d);
    m_window.reset();
}

INT_PTR CDialog::DoModal() {
    if (m_window) {
        ui::ReportUsageError("DoModal on a dialog that is already running");
        return -1;
    }
    const DialogTemplate* t = FindDialogTemplate(static_cast<int>(m_nIDHelp));
    if (!t) return -1;
    // The owner is disabled first, so its focused control loses the focus.
    ui::DropFocus();
    // Covers an exception leaving a handler or the loop, which would skip the Teardown call below.
    struct Cleanup {
        CDialog& dialog;
        ~Cleanup() { dialog.Teardown(); }
    } cleanup{*this};
    Create(*t);
    // Reset before OnInitDialog, which may itself call EndDialog: the dialog is then never opened
    // or looped, but its result is still returned.
    m_nModalResult = -1;
    m_finishing = false;
    const BOOL setFocus = OnInitDialog();
    static bool firstInitialised = false;
    if (!firstInitialised) {
        firstInitialised = true;
        TraceStartStep("first dialog initialised");
    }
    if (m_openMinimised && !m_window->ended && !IsIconic()) ShowWindow(SW_MINIMIZE);
    if (!m_window->ended) {
        if (setFocus) SetInitialFocus();
        m_window->opened = true;
        m_window->needsPaint = true;
        GetDesktop().DialogOpened(*this);
        RunModalLoop();
    }
    // Read before OnDestroy runs, so an EndDialog there cannot change the answer. m_finishing must
    // be set before DestroyWindow, which would otherwise call EndDialog and skip OnDestroy.
    const int result = m_nModalResult;
    m_finishing = true;
    DestroyWindow();
    Teardown();
    ui::RestoreFocus();
    return result;
}

// Waits only when the pump had nothing to do, and rechecks the ended mark after each step. When no
// input can ever come, the dialog ends directly, without going through OnCancel.
void CDialog::RunModalLoop() {
    while (m_window && !m_window->ended) {
        if (PumpMessage()) continue;
        if (!GetDesktop().WaitForInput(ui::NextTimerDue())) EndDialog(IDCANCEL);
    }
}

BOOL CDialog::DestroyWindow() {
    if (!m_window) return FALSE;
    if (!m_finishing) {
        // Destroying a running dialog ends its modal loop; the window goes when
        // DoModal returns.
        EndDialog(-1);
        return TRUE;
    }
    OnDestroy();
    return TRUE;
}

// A repeated call still replaces the result but hides nothing again: IDOK followed by IDCANCEL
// makes DoModal return IDCANCEL.
void CDialog::EndDialog(int result) {
    if (!m_window) return;
    m_nModalResult = result;
    WindowState& d = *m_window;
    if (d.ended) return;
    d.ended = true;
    if (!d.opened) return;
    // The dialog hides at once; its focused control loses the focus.
    WindowState* focus = ui::FocusedWindow();
    if (focus && focus->parent == &d) ui::MoveFocus(nullptr);
    d.visible = false;
    ui::Changed(d, WindowChange::Visible);
}

bool CDialog::IsEnded() const {
    return m_window && m_window->ended;
}

BOOL CDialog::OnInitDialog() {
    UpdateData(FALSE);
    return TRUE;
}

void CDialog::SetInitialFocus() {
    for (auto& child : m_window->children) {
        if (!child->IsFocusable() || !child->enabled || !child->visible) continue;
        GotoDlgCtrl(child->primary);
        return;
    }
}

// Selects an edit's whole text (0 to -1) once it has the focus, so typing replaces it.
void CDialog::GotoDlgCtrl(CWnd* control) {
    if (!control || !control->State()) return;
    ui::MoveFocus(control->State());
    if (control->Kind() == ControlKind::Edit) static_cast<CEdit*>(control)->SetSel(0, -1);
}

void CDialog::SetDefID(UINT id) {
    if (!m_window) return;
    m_window->defaultId = static_cast<int>(id);
    ui::Changed(*m_window, WindowChange::Default);
}

DWORD CDialog::GetDefID() const {
    return m_window ? static_cast<DWORD>(m_window->defaultId) : 0;
}

// The base class goes first, and a command it handles never reaches OnOK or OnCancel here. The
// high word of wParam is the notification code, the low word the control id.
BOOL CDialog::OnCommand(WPARAM wParam, LPARAM lParam) {
    if (CWnd::OnCommand(wParam, lParam)) return TRUE;
    if (HIWORD(wParam) != BN_CLICKED) return FALSE;
    switch (LOWORD(wParam)) {
    case IDOK:
        OnOK();
        return TRUE;
    case IDCANCEL:
        OnCancel();
        return TRUE;
    default:
        return FALSE;
    }
}

// A field that fails validation keeps the dialog open, with the fields before it already taken
// into the members.
void CDialog::OnOK() {
    if (!UpdateData(TRUE)) return;
    EndDialog(IDOK);
}

void CDialog::OnCancel() {
    EndDialog(IDCANCEL);
}
