#pragma once

#include "raster/IndexImage.h"
#include "tools/cardsheet/Sprite.h"

#include <optional>

// Draws into one cell of the card sheet in the cell's own coordinates. A card reads the same
// either way up, so most of its art is drawn twice: as given, and turned half a turn about the
// cell's centre.
class TCellCanvas {
public:
    TCellCanvas(TIndexImage& sheet, const TRect& cell) : sheet_(sheet), cell_(cell) {}

    int Width() const { return cell_.Width(); }
    int Height() const { return cell_.Height(); }

    void SetPixel(int x, int y, TPaletteIndex index);
    void FillRect(const TRect& rect, TPaletteIndex index);
    // The one-pixel ring just inside rect.
    void Ring(const TRect& rect, TPaletteIndex index);

    // Draws sprite with its top-left corner at (x, y); its ink cells take ink. Throws Exception
    // if any drawn pixel falls outside the cell, or if the sprite has ink and none is given.
    void Draw(const TSprite& sprite, int x, int y, std::optional<TPaletteIndex> ink = {});
    // Draws sprite at (x, y) and, turned half a turn, at the point opposite about the centre.
    void DrawBothWays(const TSprite& sprite, int x, int y, std::optional<TPaletteIndex> ink = {});

private:
    TIndexImage& sheet_;
    TRect cell_;
};
