#pragma once
// CDorvQJ: "Dorv qJ", the network-project window: a tree of the network's ports
// and points beside a script editor whose visible lines a preview pane draws
// with line numbers. It opens only behind g_networkProjectEnabled (which nothing
// sets) and holds g_networkProjectOpen while it is open, so that the main window
// leaves the controller alone. "Edit", "Save", "Add", "Remove" and "Compile
// script on the fly" do nothing.

#include <array>
#include <optional>
#include <string>

#include "platform/ui/Framework.h"

// The view boxes that decide the layout.
struct NetworkViewBoxes {
    bool network = true;
    bool edit = true;
    bool variables = true;
    bool view = true;
};

// The layout in per cent of the width W; nothing given: the boxes could not
// be read, and the fixed percentages stand.
struct NetworkLayoutPercents {
    double treeWidth = 0;
    double editorStart = 0;
    double editorWidth = 0;
    double previewStart = 0;
    double previewWidth = 0;
    bool variables = false; // the lower editor has room
    bool operator==(const NetworkLayoutPercents&) const = default;
};
NetworkLayoutPercents NetworkLayoutFor(std::optional<NetworkViewBoxes> boxes);

struct PixelRect {
    int x = 0, y = 0, width = 0, height = 0;
    bool operator==(const PixelRect&) const = default;
};
// Where the controls go, in pixels, for a client area W x H (already scaled)
// whose top is T.
struct NetworkPlacement {
    PixelRect tree, editor, lowerEditor, preview, lowerPreview;
    bool operator==(const NetworkPlacement&) const = default;
};
NetworkPlacement PlaceNetworkControls(const NetworkLayoutPercents& layout, double width, double height, int top);

// One line of the editor as the preview draws it: at most 300 characters, tabs
// as blanks, ended at the first control character.
std::string PreviewLine(const std::string& line);

inline constexpr int kPreviewMaxLines = 60;

class CDorvQJ : public CDialogEx {
public:
    explicit CDorvQJ(CWnd* parent = nullptr);

    BOOL OnInitDialog() override;
    void OnTimer(UINT_PTR idEvent) override;
    void OnPaint() override;
    void OnDestroy() override;

    // --- fields bound to controls ---
    int m_network = 1;
    int m_edit = 1;
    int m_variables = 1;
    int m_view = 1;
    int m_compileOnTheFly = 1;

    // --- live state ---
    RECT m_clientRect{};             // recorded maximised, and at each placement
    NetworkLayoutPercents m_layout;  // the last placement's percentages
    NetworkPlacement m_placement;    // and its pixels
    int m_linesDrawn = 0;            // by the last preview
    std::string m_mouseTrace;        // the last mouse trace, not shown

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    void FillNetworkTree();
    void OnTvnSelchangedTree(NMHDR* header, LRESULT* result);
    void OnBnClickedProject();
    void LayoutAndDraw();
    void PlaceControls();
    void DrawPreview();
    void DrawLowerPreview();
    void RecordMouse(int code, UINT flags, CPoint point);

    struct Mouse {
        int x = 0, y = 0;
        UINT flags = 0;
        int code = 0; // 0 none yet
    } m_mouse;
    int m_caretPosition = 0;
    int m_lineCount = 0;
    int m_firstVisibleLine = 0;
    std::string m_editorText;
    std::string m_lowerText;
    CImageList m_images;
};
