#pragma once

#include "raster/CopyMode.h"
#include "raster/Rect.h"

#include <functional>

class TBitmap;

// The drawing surface of one bitmap. Every transfer is clipped to this bitmap and to the
// source bitmap, so no pixel outside either is ever touched, and the rectangle actually
// changed is reported through OnChange so that a view can repaint just that.
class TCanvas {
public:
    explicit TCanvas(TBitmap& bitmap) : bitmap_(bitmap) {}
    TCanvas(const TCanvas&) = delete;
    TCanvas& operator=(const TCanvas&) = delete;

    TCopyMode CopyMode() const { return copyMode_; }
    // Throws Exception for a code other than SRCCOPY or DSTINVERT.
    void SetCopyMode(TCopyMode mode);

    // Transfers sourceRect of source onto dest of this canvas, combined by this canvas's
    // copy mode; rectangles of different sizes stretch by nearest neighbour. source may be
    // this very canvas.
    void CopyRect(const TRect& dest, const TCanvas& source, const TRect& sourceRect);
    // Transfers the whole of graphic with its top-left corner at (x, y).
    void Draw(int x, int y, const TBitmap& graphic);

    TBitmap& Bitmap() { return bitmap_; }
    const TBitmap& Bitmap() const { return bitmap_; }

    std::function<void(const TRect& changed)> OnChange;

private:
    void CopySameSize(const TRect& dest, const TBitmap& source, const TRect& sourceRect);
    void CopyStretched(const TRect& dest, const TBitmap& source, const TRect& sourceRect);
    void Invert(const TRect& dest);
    void Changed(const TRect& rect);

    TBitmap& bitmap_;
    TCopyMode copyMode_ = SRCCOPY;
};
