#pragma once
// The PLC editor's picture of its current block, split in two: the scene
// builder turns the block's view (plc/BlockView.h) into drawing steps in the
// picture's logical units, with no device traffic and no window; DrawBlockScene
// draws those steps through a CDC. The symbol picture, the header, the ladder
// rung or value panel of the type, the execution warning and the moving PLC
// badge go onto the picture frame, the icons onto their own buttons.

#include <array>
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "device/LogicBlock.h"
#include "platform/ui/Framework.h"
#include "plc/BlockDescription.h"
#include "plc/BlockView.h"

// --- the drawing state kept from one pass to the next ---
struct BlockDrawingState {
    int cellStepY = 58;            // vertical step of the cell painter, as the last rung or panel left it
    std::uint8_t blinkCounter = 0; // raised by every on-line pass; bit 1 blinks "On line" and ">1M"
    int offLineBlink = 0;          // toggled by every off-line pass
    float divZeroBlink = 0;        // raised by 0.5 by every DIVIDE drawn with a zero divisor
    int badgeX = 20;               // x of the moving PLC badge

    bool operator==(const BlockDrawingState&) const = default;
};
inline BlockDrawingState g_blockDrawing;
inline int& g_cellStepY = g_blockDrawing.cellStepY;
inline std::uint8_t& g_blinkCounter = g_blockDrawing.blinkCounter;
inline int& g_offLineBlink = g_blockDrawing.offLineBlink;
inline float& g_divZeroBlink = g_blockDrawing.divZeroBlink;
inline int& g_badgeX = g_blockDrawing.badgeX;
inline void ResetBlockDrawing() {
    g_blockDrawing = {};
}

// --- the palette ---
inline constexpr COLORREF kPaintWhite = RGB(255, 255, 255);
inline constexpr COLORREF kPaintBlack = RGB(0, 0, 0);
inline constexpr COLORREF kPaintRed = RGB(255, 0, 0);
inline constexpr COLORREF kPaintBlue = RGB(0, 0, 255);
inline constexpr COLORREF kPaintMagenta = RGB(255, 0, 255);
inline constexpr COLORREF kPaintCyan = RGB(0, 255, 255);
inline constexpr COLORREF kPaintYellow = RGB(255, 255, 0);
inline constexpr COLORREF kPaintGray = RGB(128, 128, 128);
inline constexpr COLORREF kPaintSilver = RGB(192, 192, 192);
inline constexpr COLORREF kPaintGreen = RGB(0, 255, 0);
inline constexpr COLORREF kPaintDarkGreen = RGB(0, 128, 0);
inline constexpr COLORREF kPaintBlinkGreen = RGB(48, 145, 13);
inline constexpr COLORREF kPaintPurple = RGB(128, 0, 128);
inline constexpr COLORREF kPaintMaroon = RGB(128, 0, 0);
inline constexpr COLORREF kPaintValueGreen = RGB(66, 180, 66);

// --- the steps of a scene, in logical units of the picture frame ---
enum class PaintFont { System, Heading, Large, Thin, Display, Cell, Name };
enum class PaintBrush { LightGray, Red, Black };

struct PaintText {
    int x = 0, y = 0;
    std::string text; // Windows-1252
    PaintFont font = PaintFont::System;
    COLORREF color = kPaintBlack;
    COLORREF background = kPaintWhite;
    bool operator==(const PaintText&) const = default;
};
struct PaintPicture {
    int id = 0;
    int x = 0, y = 0, width = 0, height = 0; // the copy block
    bool operator==(const PaintPicture&) const = default;
};
struct PaintRect {
    int left = 0, top = 0, right = 0, bottom = 0;
    PaintBrush brush = PaintBrush::Black;
    bool operator==(const PaintRect&) const = default;
};
using PaintStep = std::variant<PaintText, PaintPicture, PaintRect>;

// An icon copied onto a button's own surface.
struct ButtonIcon {
    int button = 0;
    int icon = 0;
    int x = 0, y = 0;
    bool operator==(const ButtonIcon&) const = default;
};

struct BlockScene {
    std::vector<PaintStep> steps;
    std::vector<ButtonIcon> icons;
};

// The picture of one pass of `view` as the editor shows it. Advances
// g_blockDrawing as the pass does; in the view it raises plcIdleReads (the
// execution warning), takes an OUT_ASSIGN's result bit from its value, drops an
// override byte without override bits and bounds the operand values of a value
// panel; resultValue is left as given.
BlockScene BuildBlockScene(BlockView& view, const ViewContext& context, const PointLabelLookup& label);

// The steps through a device context already mapped; fonts, the brush and the
// pictures are made for the call and released before it returns.
void DrawBlockScene(CDC& dc, const std::vector<PaintStep>& steps);

// The symbol picture of a type.
int SymbolPicture(int type);

// The zoom buttons' arithmetic, in single precision as the factor is kept.
float ZoomedOut(float factor); // "Zoom--": larger factor, smaller picture
float ZoomedIn(float factor);  // "Zoom++"
std::string ZoomCaption(float factor);
