/*
 * Lays out a window of a tree, two editors and two drawn panes, and refreshes it on a one-second
 * timer. Timer and paint share LayoutAndDraw, which reads the check boxes, turns them into
 * percentages, turns those into pixel rectangles, moves the controls and then draws both panes.
 * The placement must come first because the drawing uses the rectangles it stores. Mouse handlers
 * just record the last event, which the next pass displays. The layout functions and PreviewLine
 * work on their arguments alone and touch no window.
 */
#include "wizards/DorvQJ.h"

#include <algorithm>
#include <utility>

#include "device/ShellHooks.h"
#include "platform/io/Numbers.h"
#include "platform/io/TextFile.h"
#include "resources/celmora/QjSetupTemplates.h"
#include "state/NetworkProject.h"
#include "state/Project.h"
#include "state/Settings.h"

namespace {

constexpr UINT_PTR kTimer = 1;
constexpr UINT kTimerPeriodMs = 1000;
constexpr UINT kEditorLimit = 64000;
constexpr std::size_t kPreviewLineLimit = 300;
constexpr std::size_t kTraceLimit = 99; // a buffer of 100 characters
constexpr int kTreePoints = 20;

// The mouse buttons the window records, with their event codes.
constexpr std::pair<UINT, int> kMouseCodes[] = {
    {WM_LBUTTONDBLCLK, 1}, {WM_LBUTTONDOWN, 2},  {WM_LBUTTONUP, 3},
    {WM_RBUTTONDBLCLK, 11}, {WM_RBUTTONDOWN, 12}, {WM_RBUTTONUP, 13},
};

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kSilver = RGB(192, 192, 192);
constexpr COLORREF kDarkRed = RGB(128, 0, 0);

int Pixels(double value) {
    return TruncateToInt(static_cast<float>(value));
}

std::string Cut(std::string text, std::size_t limit) {
    if (text.size() > limit) text.resize(limit);
    return text;
}

} // namespace

// Chooses percentages from the view boxes. They are not bound to 100, and PlaceNetworkControls
// multiplies the two preview values by 1.5, so editor and preview figures cannot be compared
// directly. With all boxes ticked the tree is 22 wide and the editor runs from 23 to 63; the
// preview start of 42.2 becomes 63.3, just right of it.
NetworkLayoutPercents NetworkLayoutFor(std::optional<NetworkViewBoxes> boxes) {
    if (!boxes) return {20, 22, 40, 42, 40, false};
    NetworkLayoutPercents l;
    l.treeWidth = boxes->network ? 22 : 2;
    l.editorStart = l.treeWidth + 1;
    const bool editing = boxes->edit || boxes->variables;
    if (!editing)
        l.editorWidth = 5;
    else if (boxes->network)
        l.editorWidth = boxes->view ? 40 : 98;
    else
        l.editorWidth = boxes->view ? 60 : 117;
    if (editing) {
        l.previewStart = 42.2;
        l.previewWidth = 40;
    } else if (boxes->network) {
        l.previewStart = 19;
        l.previewWidth = 65;
    } else {
        l.previewStart = 5.2;
        l.previewWidth = 80;
    }
    // Overrides the start chosen above. Times 1.5 this is 142.5 per cent, beyond the editor, which
    // ends at 121 with the network box and 120 without it when editing.
    if (!boxes->view) l.previewStart = 95;
    l.variables = boxes->variables;
    return l;
}

NetworkPlacement PlaceNetworkControls(const NetworkLayoutPercents& l, double width, double height, int top) {
    // Without the variables box the upper editor takes the full height and the lower row gets
    // height 0.
    const double editorHeight = l.variables ? 0.75 * height - 40 : height - 40;
    // The lower row's share of the height shifts with the window: the factor is 0.87 at height 800
    // and 0.83 at 1000. At 800 the row starts at 656 and is 184 high, while the upper editor, 560
    // high from top + 80, ends at 640 for a top of 0.
    const double lowerTop = l.variables ? height * ((1000 - height) / 5000 + 0.83) - 40 : height - 40;
    const double lowerHeight = l.variables ? height - lowerTop + 40 : 0;
    const auto at = [&](double percent) { return Pixels(percent * width / 100); };
    NetworkPlacement p;
    p.tree = {Pixels(0.01 * width), top + 80, at(l.treeWidth), Pixels(height - 40)};
    p.editor = {at(l.editorStart), top + 80, at(l.editorWidth), Pixels(editorHeight)};
    p.lowerEditor = {at(l.editorStart), Pixels(lowerTop), at(l.editorWidth), Pixels(lowerHeight)};
    // The factor is applied to pixels already truncated. For a width of 1000, a start of 42.2 per
    // cent gives 422 and then 633.
    const int paneX = Pixels(1.5 * at(l.previewStart));
    const int paneWidth = Pixels(1.5 * at(l.previewWidth));
    p.preview = {paneX, top + 80, paneWidth, Pixels(editorHeight)};
    p.lowerPreview = {paneX, Pixels(lowerTop), paneWidth, Pixels(lowerHeight)};
    return p;
}

std::string PreviewLine(const std::string& line) {
    std::string shown;
    for (char c : line) {
        if (shown.size() >= kPreviewLineLimit) break;
        // Tabs have to be replaced before the next test, which would otherwise end the line at
        // them, as a tab is a control character too.
        if (c == '\t') c = ' ';
        // The cast matters where char is signed: accented letters would be negative, count as less
        // than a blank and end the line.
        if (static_cast<unsigned char>(c) < ' ') break;
        shown += c;
    }
    return shown;
}

CDorvQJ::CDorvQJ(CWnd* parent) : CDialogEx(IDD_DORV_QJ, parent) {
    ON_NOTIFY(TVN_SELCHANGED, IDC_DQ_TREE, &CDorvQJ::OnTvnSelchangedTree);
    ON_BN_CLICKED(IDC_DQ_PROJECT, &CDorvQJ::OnBnClickedProject);
    for (const auto& [message, code] : kMouseCodes)
        MapMessage(message, [this, code = code](WPARAM flags, LPARAM at) {
            // These macros keep the sign of the coordinates, which plain LOWORD and HIWORD would
            // lose for a point left of or above the client area.
            RecordMouse(code, static_cast<UINT>(flags), CPoint(GET_X_LPARAM(at), GET_Y_LPARAM(at)));
            return LRESULT{0}; // the default processing does nothing more here
        });
}

void CDorvQJ::DoDataExchange(CDataExchange* pDX) {
    CDialogEx::DoDataExchange(pDX);
    DDX_Check(pDX, IDC_DQ_NETWORK, m_network);
    DDX_Check(pDX, IDC_DQ_EDIT_BOX, m_edit);
    DDX_Check(pDX, IDC_DQ_VARIABLES, m_variables);
    DDX_Check(pDX, IDC_DQ_VIEW, m_view);
    DDX_Check(pDX, IDC_DQ_COMPILE_ON_THE_FLY, m_compileOnTheFly);
}

BOOL CDorvQJ::OnInitDialog() {
    CDialogEx::OnInitDialog();
    // Maximised before the rectangle is taken, because the first layout pass works from that
    // recorded size.
    ShowWindow(SW_MAXIMIZE);
    GetClientRect(&m_clientRect);
    g_networkProjectOpen = 1;
    m_mouse = {};
    SetDlgItemText(IDC_DQ_EDITOR, "Hello friend\r\n2nd line");
    SetTimer(kTimer, kTimerPeriodMs);
    if (auto* editor = dynamic_cast<CEdit*>(GetDlgItem(IDC_DQ_EDITOR))) editor->SetLimitText(kEditorLimit);
    m_images.Create(24, 24, ILC_COLOR24, 4, 4);
    FillNetworkTree();
    return TRUE;
}

void CDorvQJ::OnDestroy() {
    // Every way out: the main window identifies the controller again.
    g_networkProjectOpen = 0;
    CDialogEx::OnDestroy();
}

void CDorvQJ::FillNetworkTree() {
    auto* tree = dynamic_cast<CTreeCtrl*>(GetDlgItem(IDC_DQ_TREE));
    if (!tree) return;
    for (int icon : kNetworkTreeIcons)
        m_images.Add(icon);
    tree->SetImageList(&m_images);
    tree->DeleteAllItems();
    for (const char* rootText : {"Serial ports", "Ethernet controllers"}) {
        const HTREEITEM root = tree->InsertItem(rootText, 2, 1);
        HTREEITEM point = nullptr;
        for (int n = 1; n <= kTreePoints; ++n)
            point = tree->InsertItem(Format("Point-%d", n), 0, 1, root);
        // After the loop, point holds the last item inserted, so both children hang under Point-20
        // of this root.
        if (std::string(rootText) == "Ethernet controllers") {
            tree->InsertItem("Child 1", point);
            tree->InsertItem("Child 2", point);
        }
    }
}

void CDorvQJ::OnTvnSelchangedTree(NMHDR* /*header*/, LRESULT* result) {
    auto* tree = dynamic_cast<CTreeCtrl*>(GetDlgItem(IDC_DQ_TREE));
    // Set before the early returns, so the notification gets a defined result on each path.
    if (result) *result = 0;
    if (!tree) return;
    const HTREEITEM item = tree->GetSelectedItem();
    if (!item) return;
    // Both parts are cut to 99 characters, so the joined text has at most 199. Only the direct
    // parent is named: "Serial ports/Point-3", but "Point-20/Child 1" for a deeper item. A root
    // shows its own text.
    std::string text = Cut(tree->GetItemText(item), 99);
    if (const HTREEITEM parent = tree->GetParentItem(item))
        text = Format("%s/%s", Cut(tree->GetItemText(parent), 99).c_str(), text.c_str());
    SetDlgItemText(IDC_DQ_SELECTION, text);
}

void CDorvQJ::OnBnClickedProject() {
    g_showProjectQuestion = 1;
    RunHook(g_shellHooks.runProjectQuestion);
    // The title is set after the hook returns, so it shows the project name as the hook left it.
    SetWindowText(Format("Dorv qJ network project: %s", g_ProyectoTq8.c_str()));
}

void CDorvQJ::RecordMouse(int code, UINT flags, CPoint point) {
    // Overwrites the previous event, so of several clicks between two passes the last one is
    // shown.
    m_mouse = {point.x, point.y, flags, code};
}

void CDorvQJ::OnTimer(UINT_PTR idEvent) {
    if (idEvent != kTimer) return;
    if (auto* editor = dynamic_cast<CEdit*>(GetDlgItem(IDC_DQ_EDITOR))) {
        int end = 0;
        // The start of the selection is kept and end is dropped; the trace prints the start in
        // both cp places.
        editor->GetSel(m_caretPosition, end);
        m_lineCount = editor->GetLineCount();
        m_firstVisibleLine = editor->GetFirstVisibleLine();
    }
    const int x = Pixels(m_mouse.x * static_cast<double>(g_zoomFactor));
    const int y = Pixels(m_mouse.y * static_cast<double>(g_zoomFactor));
    // This is still the placement of the previous pass, as the new layout is made further down.
    const PixelRect& pane = m_placement.lowerPreview;
    m_mouseTrace = Cut(Format("Mouse[%d]: flg[%d] pixels[%d %d] dlg[%d %d] ctrl[%d %d] Editor lc-%d vl-%d cp-[%d %d] ",
                              m_mouse.code, static_cast<int>(m_mouse.flags), m_mouse.x, m_mouse.y, x, y,
                              x - pane.x, y - pane.y, m_lineCount, m_firstVisibleLine, m_caretPosition,
                              m_caretPosition),
                       kTraceLimit);
    if (CWnd* preview = GetDlgItem(IDC_DQ_PREVIEW)) {
        // Invalidate with UpdateWindow makes the pane repaint now. Left pending, that repaint
        // would come after DrawPreview and wipe out what it drew.
        preview->Invalidate();
        preview->UpdateWindow();
    }
    LayoutAndDraw();
    OnPaint();
}

void CDorvQJ::OnPaint() {
    // The base class handles the paint message first; the panes are then drawn through their own
    // device contexts.
    CDialogEx::OnPaint();
    LayoutAndDraw();
}

void CDorvQJ::LayoutAndDraw() {
    PlaceControls();
    DrawPreview();
    DrawLowerPreview();
}

void CDorvQJ::PlaceControls() {
    const double zoom = g_zoomFactor;
    // Works from the rectangle recorded by the previous pass or, the first time, by OnInitDialog.
    const double width = (m_clientRect.right - m_clientRect.left) * zoom;
    const double height = (m_clientRect.bottom - m_clientRect.top) * zoom * 1.15;
    std::optional<NetworkViewBoxes> boxes;
    // If the boxes cannot be read, boxes stays empty and NetworkLayoutFor returns its fixed
    // percentages.
    if (UpdateData(TRUE))
        boxes = NetworkViewBoxes{m_network != 0, m_edit != 0, m_variables != 0, m_view != 0};
    m_layout = NetworkLayoutFor(boxes);
    m_placement = PlaceNetworkControls(m_layout, width, height, m_clientRect.top);
    const std::pair<int, const PixelRect*> moves[] = {
        {IDC_DQ_TREE, &m_placement.tree},
        {IDC_DQ_EDITOR, &m_placement.editor},
        {IDC_DQ_LOWER_EDITOR, &m_placement.lowerEditor},
        {IDC_DQ_PREVIEW, &m_placement.preview},
        {IDC_DQ_LOWER_PREVIEW, &m_placement.lowerPreview},
    };
    for (const auto& [id, r] : moves)
        if (CWnd* control = GetDlgItem(id)) control->MoveWindow(r->x, r->y, r->width, r->height);
    // Taken for the next pass, so a change of window size reaches the layout one pass later.
    GetClientRect(&m_clientRect);
    m_editorText = GetDlgItemText(IDC_DQ_EDITOR);
}

void CDorvQJ::DrawPreview() {
    CWnd* pane = GetDlgItem(IDC_DQ_PREVIEW);
    auto* editor = dynamic_cast<CEdit*>(GetDlgItem(IDC_DQ_EDITOR));
    if (!pane || !editor) return;
    RECT area{};
    pane->GetClientRect(&area);
    CDC* dc = pane->GetDC();
    CFont font;
    font.CreateFont(16, 0, 0, 0, FW_THIN, 1, 0, 0, ANSI_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                    DEFAULT_QUALITY, FF_MODERN, "Courier new");
    // The old font is kept so that it can be selected back before the context is released and font
    // is destroyed; GDI does not delete a font properly while it is selected.
    CFont* previous = dc->SelectObject(&font);
    // Measured with the new font already selected. The minimum of 1 keeps y advancing should the
    // measurement return 0.
    const int lineHeight = std::max(1, static_cast<int>(dc->GetTextExtent("X").cy));
    const int first = editor->GetFirstVisibleLine();
    const int count = editor->GetLineCount();
    int y = 10;
    m_linesDrawn = 0;
    for (int line = first; line < count && m_linesDrawn < kPreviewMaxLines; ++line) {
        // Whole lines only: with a line height of 16 and a pane 50 high, lines go at 10 and 26,
        // and the one at 42 would end at 58 and is left out.
        if (y + lineHeight > area.bottom) break; // the next line would fall below the pane
        std::string text;
        editor->GetLine(line, text);
        text = PreviewLine(text);
        dc->SetBkColor(kWhite);
        // Tested on the shortened text: a line that starts with a bracket is red, the others
        // silver.
        dc->SetTextColor(text.starts_with("[") ? kRed : kSilver);
        dc->TextOut(60, y, text);
        dc->SetTextColor(kBlack);
        dc->SetBkColor(kSilver);
        // The editor counts lines from 0 and the margin from 1, so the first line is marked 001.
        dc->TextOut(10, y, Format(" %03d- ", line + 1));
        y += lineHeight;
        ++m_linesDrawn;
    }
    dc->SelectObject(previous);
    pane->ReleaseDC(dc);
    const PixelRect& p = m_placement.preview;
    SetDlgItemText(IDC_DQ_STATUS,
                   Format("i=%d v[%.0f %.0f %.0f] [%.0f %.0f %.0f] size = %d/%d", m_linesDrawn,
                          m_layout.treeWidth, m_layout.editorStart, m_layout.editorWidth, static_cast<double>(p.x),
                          static_cast<double>(p.width), static_cast<double>(m_placement.editor.height),
                          static_cast<int>(m_editorText.size()), static_cast<int>(editor->GetLimitText())));
}

void CDorvQJ::DrawLowerPreview() {
    CWnd* pane = GetDlgItem(IDC_DQ_LOWER_PREVIEW);
    if (!pane) return;
    m_lowerText = GetDlgItemText(IDC_DQ_LOWER_EDITOR);
    CDC* dc = pane->GetDC();
    dc->SetTextColor(kDarkRed);
    dc->SetBkColor(kWhite);
    dc->TextOut(10, 10, m_lowerText);
    // Code 0 means that no mouse event has been recorded yet, and then just the text is drawn.
    if (m_mouse.code != 0) {
        const PixelRect& p = m_placement.lowerPreview;
        // Moves the point from the window's coordinates to the pane's: a click at 700, 700 with
        // the pane at 633, 656 gives 67, 44. Unlike the trace in OnTimer, this applies no zoom.
        const int x = m_mouse.x - p.x;
        const int y = m_mouse.y - p.y;
        dc->SetTextColor(kWhite);
        dc->SetBkColor(kRed);
        // Left of or above the pane there is no spot to mark, so the offsets are written as text
        // instead.
        if (x < 0 || y < 0) {
            dc->TextOut(10, 30, Format("Neg.=[%d] [%d]   ", x, y));
        } else {
            dc->Rectangle(x, y, x + 4, y + 4);
            dc->TextOut(x + 6, y, Format("m[%d, %d] ", x, y));
        }
        // Drawn at the same spot as the lower editor's text, so it covers the beginning of that
        // text once a mouse event exists.
        dc->TextOut(10, 10, Format("Lp[2]=%d Rp[2]=%d Range=%.0f   ", p.x, p.x + p.width,
                                   static_cast<double>(p.width)));
    }
    pane->ReleaseDC(dc);
}
