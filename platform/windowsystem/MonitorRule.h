#pragma once

#include "platform/windowsystem/MonitorLayout.h"

#include <cstddef>
#include <optional>
#include <vector>

// The window goes over to another monitor: what the placement does about it.
struct TMonitorSwitch {
    // How the window is placed on its new monitor.
    enum class TPlacement {
        // Not at all: the scale stays, and the window keeps its size and its place in pixels,
        // asking for neither. Whoever moves it now (the window manager in a drag handed over)
        // goes on from where it is.
        None,
        // At its corner, with its size in the new scale's pixels: the pointer drags it over.
        Corner,
        // About its centre, as it takes its size in the new scale's pixels: a change of scale
        // cannot carry it back.
        Centre,
    };

    std::size_t Monitor = 0; // in the order of the monitors the rule was given
    TPlacement Placement = TPlacement::None;

    friend bool operator==(const TMonitorSwitch&, const TMonitorSwitch&) = default;
};

// Which monitor a window is on, and so which scale its pixels have, in the window system's pixels.
//
// While the program drags the window, it is the monitor that holds the pointer: the pointer does
// not depend on where the window is, so the window cannot flip between scales as it crosses.
// Otherwise the monitor stays as it is until the window is placed by something else (the window
// manager, the user, a monitor going away), and then it is the one that holds the window's
// centre (MonitorOf), about which the window changes size.
//
// The rule takes what happens to the window and answers with what the placement is to do; it
// takes each switch it answers as done. Monitors are given in the window system's order, the
// window's own as its index among them, if it is still there.
class TMonitorRule {
public:
    // Who decides the window's monitor at the moment.
    enum class TDecider {
        WindowSystem, // the window system: the program does not, or the window is not shown yet
        Program,      // the program, by the rule above
        Pointer,      // the program's drag: the monitor that holds the pointer
    };

    // `programDecides`: the window system leaves the monitor to the program once the window is
    // shown (TWindowSystem::ProgramDecidesMonitor).
    explicit TMonitorRule(bool programDecides) : programDecides_(programDecides) {}

    TDecider Decider() const { return decider_; }
    // The window has been shown on a monitor of this scale.
    void Shown(double scale);
    // The pointer is at `pointer` during a drag by the program.
    std::optional<TMonitorSwitch> PointerMoved(const std::vector<TMonitor>& monitors,
                                               std::optional<std::size_t> current,
                                               TScreenPoint pointer);
    // The button that held the drag has gone up.
    void DragEnded();
    // The window has been placed, as `window`, by something other than the program's drag.
    std::optional<TMonitorSwitch> PlacedElsewhere(const std::vector<TMonitor>& monitors,
                                                  std::optional<std::size_t> current,
                                                  TScreenRect window);
    // Monitors came, went or moved; `window` is where the window stands. The window's monitor is
    // chosen anew only if it went away; the placement then asks KeepOnMonitors.
    std::optional<TMonitorSwitch> MonitorsChanged(const std::vector<TMonitor>& monitors,
                                                  std::optional<std::size_t> current,
                                                  TScreenRect window);
    // Where a window left less than wholly on the monitors goes: the least distance that puts it
    // wholly on the nearest (DisplacementOnto), as a new corner.
    std::optional<TScreenPoint> KeepOnMonitors(const std::vector<TMonitor>& monitors,
                                               TScreenRect window) const;

private:
    std::optional<TMonitorSwitch> SwitchTo(const std::vector<TMonitor>& monitors,
                                           std::size_t monitor,
                                           TMonitorSwitch::TPlacement placement);
    std::optional<TMonitorSwitch> ChooseByCentre(const std::vector<TMonitor>& monitors,
                                                 std::optional<std::size_t> current,
                                                 TScreenRect window);

    bool programDecides_;
    TDecider decider_ = TDecider::WindowSystem;
    double scale_ = 1; // of the window's monitor, kept for when it goes away
};

// The corner of a window resized from `before` to `size` about the centre of `before`.
struct TScreenCorner {
    double X = 0;
    double Y = 0;
};
TScreenCorner CornerKeepingCentre(const TScreenRect& before, int width, int height);
