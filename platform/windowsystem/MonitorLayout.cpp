/*
 * Works out, by integer rectangle arithmetic, which monitor a point or window belongs to and how
 * far a window must move to lie on one. MonitorOf tries MonitorAt on the window's centre first and
 * falls back on SharedArea and distance; DisplacementOnto uses SharedArea to see whether a move is
 * needed and ShiftInto to size it. Nothing is kept between calls, and equal candidates go to the
 * earlier monitor in the list.
 */
#include "platform/windowsystem/MonitorLayout.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>

namespace {

// Right and bottom edges are outside, so with monitors at 0 to 1920 and from 1920 on, X = 1920
// belongs to the second alone.
bool Contains(const TScreenRect& area, TScreenPoint point) {
    return point.X >= area.Left && point.X < area.Right() && point.Y >= area.Top &&
           point.Y < area.Bottom();
}

std::int64_t SharedArea(const TScreenRect& a, const TScreenRect& b) {
    const std::int64_t width = std::min(a.Right(), b.Right()) - std::max(a.Left, b.Left);
    const std::int64_t height = std::min(a.Bottom(), b.Bottom()) - std::max(a.Top, b.Top);
    // Both sides are tested because two negative ones, from rectangles apart in both directions,
    // would multiply to a positive area.
    return width > 0 && height > 0 ? width * height : 0;
}

// How far [start, start + length) must move to lie within [low, high); towards `low` where it
// cannot fit.
int ShiftInto(int start, int length, int low, int high) {
    if (length >= high - low || start < low) {
        return low - start;
    }
    // A start of 1900 with length 100 in [0, 1920) ends at 2000 and gives -80.
    return start + length > high ? high - (start + length) : 0;
}

} // namespace

double ToNativePixels(double logical, int origin, double scale) {
    return origin + (logical - origin) * scale;
}

double FromNativePixels(double native, int origin, double scale) {
    return origin + (native - origin) / scale;
}

std::optional<std::size_t> MonitorAt(const std::vector<TMonitor>& monitors, TScreenPoint point) {
    for (std::size_t i = 0; i < monitors.size(); ++i) {
        if (Contains(monitors[i].Area, point)) {
            return i;
        }
    }
    return std::nullopt;
}

std::optional<std::size_t> MonitorOf(const std::vector<TMonitor>& monitors, TScreenRect window) {
    if (monitors.empty()) {
        return std::nullopt;
    }
    const TScreenPoint centre{window.Left + window.Width / 2, window.Top + window.Height / 2};
    if (const auto holder = MonitorAt(monitors, centre)) {
        return holder;
    }
    std::size_t best = 0;
    // Below any real share, so the first monitor is taken even when it shares nothing with the
    // window.
    std::int64_t bestShared = -1;
    std::int64_t bestDistance = std::numeric_limits<std::int64_t>::max();
    for (std::size_t i = 0; i < monitors.size(); ++i) {
        const TScreenRect& area = monitors[i].Area;
        const std::int64_t shared = SharedArea(area, window);
        // The centre counts as one pixel wide: at X = 2000 it is 81 from [0, 1920), whose last
        // pixel is 1919.
        const std::int64_t dx = std::abs(ShiftInto(centre.X, 1, area.Left, area.Right()));
        const std::int64_t dy = std::abs(ShiftInto(centre.Y, 1, area.Top, area.Bottom()));
        const std::int64_t distance = dx * dx + dy * dy;
        if (shared > bestShared || (shared == bestShared && distance < bestDistance)) {
            best = i;
            bestShared = shared;
            bestDistance = distance;
        }
    }
    return best;
}

TScreenPoint DisplacementOnto(const std::vector<TMonitor>& monitors, TScreenRect window) {
    // Shares are added up so that a window lying half on each of two adjoining monitors counts as
    // covered and stays put.
    std::int64_t covered = 0;
    for (const TMonitor& monitor : monitors) {
        covered += SharedArea(monitor.Area, window);
    }
    const std::int64_t area = std::int64_t{window.Width} * window.Height;
    if (monitors.empty() || covered >= area) {
        return {};
    }
    TScreenPoint best;
    std::int64_t bestDistance = std::numeric_limits<std::int64_t>::max();
    for (const TMonitor& monitor : monitors) {
        const TScreenRect& to = monitor.Area;
        const TScreenPoint shift{ShiftInto(window.Left, window.Width, to.Left, to.Right()),
                                 ShiftInto(window.Top, window.Height, to.Top, to.Bottom())};
        const std::int64_t distance =
            std::int64_t{shift.X} * shift.X + std::int64_t{shift.Y} * shift.Y;
        if (distance < bestDistance) {
            best = shift;
            bestDistance = distance;
        }
    }
    return best;
}
