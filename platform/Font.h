#pragma once

#include "platform/Color.h"

#include <cstdint>
#include <string>

class QFont;

enum TFontStyle : std::uint32_t { fsBold = 1, fsItalic = 2, fsUnderline = 4, fsStrikeOut = 8 };

struct TFont {
    std::string Name;        // empty: the desktop's default family
    int Height = 0;          // negative: the character height in pixels; 0: the default size
    std::uint32_t Style = 0; // TFontStyle flags
    TColor Color = clWindowText;
};

// The Qt font for a TFont. A family this machine lacks (the Windows "MS Sans Serif" of old
// layouts, say) maps to DejaVu Sans, or failing that to the desktop's sans serif, at the same
// pixel height, so that captions keep the size the layout was made for.
QFont ToQFont(const TFont& font);
