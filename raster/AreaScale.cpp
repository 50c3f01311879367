#include "raster/AreaScale.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace {

// Weights are in 256ths: a weight of 256 reproduces a colour exactly.
constexpr std::uint32_t Whole = 256;

// The two bitmap pixels one device pixel touches along an axis, and the first one's share.
struct TTap {
    int First = 0;
    int Second = 0;
    std::uint32_t FirstWeight = Whole;
};

// Device pixel d covers bitmap coordinates [(d - origin) / scale, (d + 1 - origin) / scale):
// less than one bitmap pixel, as the scale is above 1, so it touches one or two of them.
std::vector<TTap> Taps(int first, int count, double scale, double origin, int low, int high) {
    std::vector<TTap> taps(static_cast<std::size_t>(count));
    // Edges that land on a whole bitmap coordinate must not split off a sliver from rounding.
    constexpr double slack = 1e-9;
    for (int i = 0; i < count; ++i) {
        const double from = (first + i - origin) / scale;
        const double to = (first + i + 1 - origin) / scale;
        const double edge = std::floor(from + slack) + 1;
        TTap tap;
        tap.First = std::clamp(static_cast<int>(edge) - 1, low, high - 1);
        tap.Second = tap.First;
        if (to > edge + slack) {
            tap.Second = std::clamp(static_cast<int>(edge), low, high - 1);
            const double share = std::clamp((edge - from) * scale, 0.0, 1.0);
            tap.FirstWeight = static_cast<std::uint32_t>(std::lround(share * Whole));
        }
        taps[static_cast<std::size_t>(i)] = tap;
    }
    return taps;
}

// Red and blue mix side by side in one word, green in another: each product stays below 2^16.
TPixel Mix(TPixel a, TPixel b, std::uint32_t weightA) {
    if (weightA == Whole || a == b) {
        return a;
    }
    const std::uint32_t weightB = Whole - weightA;
    const std::uint32_t redBlue =
        (((a & 0xFF00FFu) * weightA + (b & 0xFF00FFu) * weightB + 0x800080u) >> 8) & 0xFF00FFu;
    const std::uint32_t green =
        (((a & 0x00FF00u) * weightA + (b & 0x00FF00u) * weightB + 0x008000u) >> 8) & 0x00FF00u;
    return redBlue | green;
}

} // namespace

void ScaleByArea(const TBitmap& from, const TRect& shown, const TAreaScale& placement,
                 const TRect& device, TPixel* to, std::ptrdiff_t stride) {
    const TRect readable = Intersect(shown, from.Bounds());
    if (device.IsEmpty() || readable.IsEmpty()) {
        return;
    }
    const std::vector<TTap> columns = Taps(device.Left, device.Width(), placement.Scale,
                                           placement.OriginX, readable.Left, readable.Right);
    const std::vector<TTap> rows = Taps(device.Top, device.Height(), placement.Scale,
                                        placement.OriginY, readable.Top, readable.Bottom);
    for (int y = 0; y < device.Height(); ++y) {
        const TTap& row = rows[static_cast<std::size_t>(y)];
        const TPixel* upper = from.ScanLine(row.First);
        TPixel* out = to + y * stride;
        // Most rows lie inside one bitmap row: mixed across alone.
        if (row.FirstWeight == Whole) {
            for (int x = 0; x < device.Width(); ++x) {
                const TTap& column = columns[static_cast<std::size_t>(x)];
                out[x] = Mix(upper[column.First], upper[column.Second], column.FirstWeight) |
                         0xFF000000u;
            }
            continue;
        }
        const TPixel* lower = from.ScanLine(row.Second);
        for (int x = 0; x < device.Width(); ++x) {
            const TTap& column = columns[static_cast<std::size_t>(x)];
            const TPixel top = Mix(upper[column.First], upper[column.Second], column.FirstWeight);
            const TPixel bottom =
                Mix(lower[column.First], lower[column.Second], column.FirstWeight);
            out[x] = Mix(top, bottom, row.FirstWeight) | 0xFF000000u;
        }
    }
}
