/*
 * Gives pixel rectangles with exclusive right and bottom edges, and the intersection and union
 * that clipping and change tracking build on.
 */
#pragma once

#include <algorithm>

// A rectangle in pixels; Right and Bottom are exclusive, so Width() = Right - Left.
struct TRect {
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;

    // Negative when the edges are reversed, so test IsEmpty first. The subtraction is done in int
    // and must not overflow.
    constexpr int Width() const { return Right - Left; }
    constexpr int Height() const { return Bottom - Top; }
    constexpr bool IsEmpty() const { return Right <= Left || Bottom <= Top; }
    constexpr bool Contains(int x, int y) const {
        return x >= Left && x < Right && y >= Top && y < Bottom;
    }
    constexpr bool operator==(const TRect&) const = default;
};

constexpr TRect Rect(int left, int top, int right, int bottom) {
    return TRect{left, top, right, bottom};
}

constexpr TRect Intersect(const TRect& a, const TRect& b) {
    TRect r{std::max(a.Left, b.Left), std::max(a.Top, b.Top), std::min(a.Right, b.Right),
            std::min(a.Bottom, b.Bottom)};
    // Rectangles that do not meet give reversed edges, such as Left 6 and Right 4; returning zeros
    // makes all empty results compare equal.
    if (r.IsEmpty()) {
        return TRect{};
    }
    return r;
}

// The smallest rectangle holding both; an empty rectangle adds nothing.
constexpr TRect Union(const TRect& a, const TRect& b) {
    // Without this, an all-zero start value would stretch the result to the origin.
    if (a.IsEmpty()) {
        return b;
    }
    if (b.IsEmpty()) {
        return a;
    }
    return TRect{std::min(a.Left, b.Left), std::min(a.Top, b.Top), std::max(a.Right, b.Right),
                 std::max(a.Bottom, b.Bottom)};
}
