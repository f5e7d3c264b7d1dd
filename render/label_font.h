// The font the label is drawn in, as the program asks GDI for it: the
// browser build's glyph table is rasterised from the same request.
#pragma once

#include "platform/win32.h"

constexpr int kLabelFontHeight = 24;
constexpr int kLabelFontWidth = 10;
constexpr int kLabelFontWeight = FW_BOLD;
constexpr const char* kLabelFontFace = "Arial";
