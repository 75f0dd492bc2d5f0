#pragma once
// What the drawn panels share: the scaling rule that fits a panel's logical
// units into its dialog, the copying of a picture, and text in given colours.

#include <string>

#include "platform/ui/Framework.h"

// As a fresh program has them: ResetDrawnPanels puts them back.
struct DrawnPanelsState {
    float panelScale = 0.0f;       // the scale of the drawn panels, as last computed
    int plcEditorOrTrendsOpen = 0; // the PLC editor or the trend dialog runs: panels drawn 5 % larger

    bool operator==(const DrawnPanelsState&) const = default;
};
inline DrawnPanelsState g_drawnPanels;
inline float& g_panelScale = g_drawnPanels.panelScale;
inline int& g_plcEditorOrTrendsOpen = g_drawnPanels.plcEditorOrTrendsOpen;
inline int& g_fullScalePictures = g_plcEditorOrTrendsOpen; // the PLC editor's name
inline int& g_fullScaleDrawing = g_plcEditorOrTrendsOpen;  // the instruction dialogs' name

inline void ResetDrawnPanels() {
    g_drawnPanels = {};
}

// Puts the frame's context in the isotropic mode scaled by the dialog's client
// size and g_zoomFactor (logical x to the right, y downwards from the frame's top
// left corner), then has the frame's background erased.
void ScaleDrawnPanel(CDC& dc, CWnd& dialog, CWnd& frame);
// The same mapping with the scale multiplied by `share`; returns the scale. It
// leaves g_panelScale and the frame alone.
float ScaleToDialog(CDC& dc, CWnd& dialog, float share);

// Copies a registered picture through a memory context into a block of the
// given size; a block larger than the picture keeps what lies under the rest.
void DrawPicture(CDC& dc, int picture, int x, int y, int width, int height);

void DrawText(CDC& dc, int x, int y, const std::string& text, COLORREF colour, COLORREF background);

// Fonts of the drawn panels: ANSI character set, swiss family.
void CreatePanelFont(CFont& font, int height, int weight, bool italic, const char* face);
