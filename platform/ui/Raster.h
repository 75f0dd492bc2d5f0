#pragma once
// Paints a recording into an image so a person can look at what a dialog drew.
// Close to what the framework draws, not pixel-exact: lines with square pen
// tips, even-odd polygon fill, text in a small built-in 5x7 font scaled to the
// font's height (Windows-1252 accented letters shown without their accents).

#include "platform/ui/Bitmaps.h"
#include "platform/ui/RecordingCanvas.h"

// A white image of the given size with every recorded primitive painted in order;
// whatever falls outside the image is clipped.
RgbaImage RenderToImage(const RecordingCanvas& recording, int width, int height);
RgbaImage RenderToImage(const RecordingCanvas& recording); // the recording's own size
