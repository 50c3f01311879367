#pragma once

#include <cstddef>
#include <optional>
#include <vector>

// Where monitors lie and how large a window's pixels are on each, in the window system's own
// pixels (the X server's), where the pointer and the windows live. Each monitor has a scale of
// its own; its logical pixels start at its top-left corner, which is the same point in both.
// Nothing here depends on a toolkit, so that the rules can be tested on their own.

struct TScreenPoint {
    int X = 0;
    int Y = 0;
    friend bool operator==(TScreenPoint, TScreenPoint) = default;
};

struct TScreenRect {
    int Left = 0;
    int Top = 0;
    int Width = 0;
    int Height = 0;
    int Right() const { return Left + Width; } // exclusive
    int Bottom() const { return Top + Height; }
    friend bool operator==(const TScreenRect&, const TScreenRect&) = default;
};

struct TMonitor {
    TScreenRect Area;
    double Scale = 1;
};

// A logical coordinate of a monitor in the window system's pixels, and back (unrounded).
double ToNativePixels(double logical, int origin, double scale);
double FromNativePixels(double native, int origin, double scale);

// The monitor that holds the point, if any.
std::optional<std::size_t> MonitorAt(const std::vector<TMonitor>& monitors, TScreenPoint point);

// The monitor a window belongs on when no drag decides it: the one that holds the window's
// centre (for monitors side by side, the one that holds most of it), else the one that shares
// most of it, else the nearest. A window resized about its centre stays on the same monitor, so
// a change of scale cannot carry it over to another.
std::optional<std::size_t> MonitorOf(const std::vector<TMonitor>& monitors, TScreenRect window);

// The least displacement that puts the window wholly on the monitor nearest to it, or none where
// it lies wholly on the monitors already (across two of them, say). A window larger than every
// monitor gets its top-left corner onto one.
TScreenPoint DisplacementOnto(const std::vector<TMonitor>& monitors, TScreenRect window);
