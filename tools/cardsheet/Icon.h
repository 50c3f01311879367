#pragma once

#include "raster/IndexImage.h"

#include <vector>

// A picture for the application icon: palette indices plus which pixels let the desktop show
// through. A see-through pixel holds index 0, as icon files expect.
class TIconImage {
public:
    TIconImage(const TIndexImage& pixels, std::vector<bool> transparent);

    int Width() const { return pixels_.Width(); }
    int Height() const { return pixels_.Height(); }
    const TIndexImage& Pixels() const { return pixels_; }
    bool IsTransparent(int x, int y) const;

private:
    TIndexImage pixels_;
    std::vector<bool> transparent_;
};

// The program's icon: a white card with a red heart before a red card back. The 16 and 32-pixel
// pictures are drawn pixel by pixel; the larger ones from the design's shapes at their own size.
// Throws Exception for a size not in ThemeIconSizes.
TIconImage DrawIcon(int size);
// The sizes the window icon file holds.
inline constexpr int IconSizes[] = {16, 32};
// The sizes installed into the desktop's icon theme, for menus and launchers.
inline constexpr int ThemeIconSizes[] = {16, 32, 48, 64, 128, 256};
