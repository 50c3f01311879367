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

// The program's icon at 16 and 32 pixels: a white card with a red heart before a red card back.
TIconImage DrawIcon(int size);
inline constexpr int IconSizes[] = {16, 32};
