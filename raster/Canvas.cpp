#include "raster/Canvas.h"

#include "raster/Bitmap.h"
#include "raster/Exception.h"

#include <cstdint>
#include <cstring>
#include <vector>

namespace {

// Clipping works in 64 bits so that no coordinate the caller passes can overflow.
struct TSpan64 {
    std::int64_t Left, Top, Right, Bottom;
};

TSpan64 Widen(const TRect& r) {
    return {r.Left, r.Top, r.Right, r.Bottom};
}

TSpan64 Clip(const TSpan64& a, const TSpan64& b) {
    return {std::max(a.Left, b.Left), std::max(a.Top, b.Top), std::min(a.Right, b.Right),
            std::min(a.Bottom, b.Bottom)};
}

bool IsEmpty(const TSpan64& s) {
    return s.Right <= s.Left || s.Bottom <= s.Top;
}

std::int64_t Width64(const TRect& r) {
    return static_cast<std::int64_t>(r.Right) - r.Left;
}
std::int64_t Height64(const TRect& r) {
    return static_cast<std::int64_t>(r.Bottom) - r.Top;
}

// Only called on spans already clipped to a bitmap, so the values fit in int.
TRect Narrow(const TSpan64& s) {
    return TRect{static_cast<int>(s.Left), static_cast<int>(s.Top), static_cast<int>(s.Right),
                 static_cast<int>(s.Bottom)};
}

} // namespace

void TCanvas::SetCopyMode(TCopyMode mode) {
    if (!IsSupportedCopyMode(mode)) {
        throw Exception("copy mode " + CopyModeName(mode) +
                        " is not supported; use SRCCOPY or DSTINVERT");
    }
    copyMode_ = mode;
}

void TCanvas::CopyRect(const TRect& dest, const TCanvas& source, const TRect& sourceRect) {
    if (dest.IsEmpty()) {
        return;
    }
    if (copyMode_ == DSTINVERT) {
        Invert(dest);
    } else if (Width64(dest) == Width64(sourceRect) && Height64(dest) == Height64(sourceRect)) {
        CopySameSize(dest, source.Bitmap(), sourceRect);
    } else if (!sourceRect.IsEmpty()) {
        CopyStretched(dest, source.Bitmap(), sourceRect);
    }
}

void TCanvas::Draw(int x, int y, const TBitmap& graphic) {
    if (graphic.Empty()) {
        return;
    }
    const TRect dest{x, y,
                     static_cast<int>(std::min<std::int64_t>(
                         static_cast<std::int64_t>(x) + graphic.Width(), INT32_MAX)),
                     static_cast<int>(std::min<std::int64_t>(
                         static_cast<std::int64_t>(y) + graphic.Height(), INT32_MAX))};
    const TRect sourceRect{0, 0, dest.Width(), dest.Height()};
    CopyRect(dest, graphic.Canvas(), sourceRect);
}

void TCanvas::Invert(const TRect& dest) {
    const TRect clipped = Intersect(dest, bitmap_.Bounds());
    if (clipped.IsEmpty()) {
        return;
    }
    // Two pixels at a time: the painter inverts a whole card on every click, and the top byte
    // of a pixel is always zero, so an exclusive or with the colour bits is the inversion.
    constexpr std::uint64_t ColourBits = 0x00FFFFFF00FFFFFFull;
    const int width = clipped.Width();
    for (int y = clipped.Top; y < clipped.Bottom; ++y) {
        TPixel* row = bitmap_.ScanLine(y) + clipped.Left;
        int x = 0;
        for (; x + 2 <= width; x += 2) {
            std::uint64_t pair;
            std::memcpy(&pair, row + x, sizeof pair);
            pair ^= ColourBits;
            std::memcpy(row + x, &pair, sizeof pair);
        }
        if (x < width) {
            row[x] ^= 0x00FFFFFF;
        }
    }
    Changed(clipped);
}

void TCanvas::CopySameSize(const TRect& dest, const TBitmap& source, const TRect& sourceRect) {
    // Clip the destination to this bitmap, and to the part whose source lies inside the
    // source bitmap, expressed in destination coordinates.
    const std::int64_t dx = static_cast<std::int64_t>(dest.Left) - sourceRect.Left;
    const std::int64_t dy = static_cast<std::int64_t>(dest.Top) - sourceRect.Top;
    const TSpan64 sourceInDest{dx, dy, dx + source.Width(), dy + source.Height()};
    const TSpan64 clipped = Clip(Clip(Widen(dest), Widen(bitmap_.Bounds())), sourceInDest);
    if (IsEmpty(clipped)) {
        return;
    }
    const TRect target = Narrow(clipped);
    const int width = target.Width();
    const int sourceLeft = static_cast<int>(target.Left - dx);
    const bool sameBitmap = &source == &bitmap_;
    // Within one bitmap a downward copy runs bottom-up so that no row is overwritten before
    // it is read; memmove takes care of overlap inside a row.
    const bool bottomUp = sameBitmap && dy > 0;
    for (int i = 0; i < target.Height(); ++i) {
        const int y = bottomUp ? target.Bottom - 1 - i : target.Top + i;
        const TPixel* from = source.ScanLine(static_cast<int>(y - dy)) + sourceLeft;
        TPixel* to = bitmap_.ScanLine(y) + target.Left;
        std::memmove(to, from, static_cast<std::size_t>(width) * sizeof(TPixel));
    }
    Changed(target);
}

void TCanvas::CopyStretched(const TRect& dest, const TBitmap& source, const TRect& sourceRect) {
    const TRect target = Intersect(dest, bitmap_.Bounds());
    if (target.IsEmpty()) {
        return;
    }
    // Reading from the bitmap being written would let early writes leak into later reads.
    std::vector<TPixel> snapshot;
    if (&source == &bitmap_) {
        snapshot = source.Pixels();
    }
    const TPixel* sourcePixels = snapshot.empty() ? source.Pixels().data() : snapshot.data();
    const std::int64_t destWidth = Width64(dest);
    const std::int64_t destHeight = Height64(dest);
    const std::int64_t sourceWidth = Width64(sourceRect);
    const std::int64_t sourceHeight = Height64(sourceRect);
    TRect changed{};
    for (int y = target.Top; y < target.Bottom; ++y) {
        const std::int64_t sy =
            sourceRect.Top + (y - std::int64_t{dest.Top}) * sourceHeight / destHeight;
        if (sy < 0 || sy >= source.Height()) {
            continue;
        }
        TPixel* row = bitmap_.ScanLine(y);
        for (int x = target.Left; x < target.Right; ++x) {
            const std::int64_t sx =
                sourceRect.Left + (x - std::int64_t{dest.Left}) * sourceWidth / destWidth;
            if (sx < 0 || sx >= source.Width()) {
                continue;
            }
            row[x] = sourcePixels[sy * source.Width() + sx];
            changed = Union(changed, TRect{x, y, x + 1, y + 1});
        }
    }
    if (!changed.IsEmpty()) {
        Changed(changed);
    }
}

void TCanvas::Changed(const TRect& rect) {
    if (OnChange) {
        OnChange(rect);
    }
}
