/*
 * Keeps who decides the window's monitor and the scale last taken over, and turns each event into
 * a switch or nothing. Shown must come first: until then, and for good where the program does not
 * decide, the other events yield nothing. PointerMoved starts the drag state, which silences
 * PlacedElsewhere until DragEnded. Every switch goes through SwitchTo, which records the new scale
 * at once, so the caller has to carry out what it is given.
 */
#include "platform/windowsystem/MonitorRule.h"

void TMonitorRule::Shown(double scale) {
    scale_ = scale;
    if (programDecides_) {
        decider_ = TDecider::Program;
    }
}

// The index must be valid for the list. Going from scale 1 to 2 returns the placement asked for;
// from 1 to 1 it returns None, though the monitor still changes.
std::optional<TMonitorSwitch> TMonitorRule::SwitchTo(const std::vector<TMonitor>& monitors,
                                                     std::size_t monitor,
                                                     TMonitorSwitch::TPlacement placement) {
    const double from = scale_;
    scale_ = monitors[monitor].Scale;
    return TMonitorSwitch{monitor, scale_ == from ? TMonitorSwitch::TPlacement::None : placement};
}

std::optional<TMonitorSwitch> TMonitorRule::PointerMoved(const std::vector<TMonitor>& monitors,
                                                         std::optional<std::size_t> current,
                                                         TScreenPoint pointer) {
    if (decider_ == TDecider::WindowSystem || !current) {
        return std::nullopt;
    }
    // Set even when no switch follows, so that reports of the window's place are ignored from the
    // first movement on.
    decider_ = TDecider::Pointer;
    const std::optional<std::size_t> under = MonitorAt(monitors, pointer);
    // A pointer in a gap between monitors leaves the window on its current one.
    if (!under || under == current) {
        return std::nullopt;
    }
    return SwitchTo(monitors, *under, TMonitorSwitch::TPlacement::Corner);
}

void TMonitorRule::DragEnded() {
    // The test keeps a window whose monitor the window system decides from passing to the program
    // when a button goes up.
    if (decider_ == TDecider::Pointer) {
        decider_ = TDecider::Program;
    }
}

std::optional<TMonitorSwitch> TMonitorRule::ChooseByCentre(const std::vector<TMonitor>& monitors,
                                                           std::optional<std::size_t> current,
                                                           TScreenRect window) {
    const std::optional<std::size_t> chosen = MonitorOf(monitors, window);
    // A missing current monitor never equals a chosen one, so a window whose monitor went away
    // gets a switch whenever any monitor is left.
    if (!chosen || chosen == current) {
        return std::nullopt;
    }
    return SwitchTo(monitors, *chosen, TMonitorSwitch::TPlacement::Centre);
}

std::optional<TMonitorSwitch> TMonitorRule::PlacedElsewhere(const std::vector<TMonitor>& monitors,
                                                            std::optional<std::size_t> current,
                                                            TScreenRect window) {
    // During the program's drag a report is of a place on the way: the pointer decides.
    if (decider_ != TDecider::Program) {
        return std::nullopt;
    }
    return ChooseByCentre(monitors, current, window);
}

std::optional<TMonitorSwitch> TMonitorRule::MonitorsChanged(const std::vector<TMonitor>& monitors,
                                                            std::optional<std::size_t> current,
                                                            TScreenRect window) {
    if (decider_ == TDecider::WindowSystem || current) {
        return std::nullopt;
    }
    return ChooseByCentre(monitors, current, window);
}

std::optional<TScreenPoint> TMonitorRule::KeepOnMonitors(const std::vector<TMonitor>& monitors,
                                                         TScreenRect window) const {
    if (decider_ == TDecider::WindowSystem) {
        return std::nullopt;
    }
    const TScreenPoint shift = DisplacementOnto(monitors, window);
    // A zero shift becomes no answer, so the caller is not given a move to where the window
    // already is.
    if (shift.X == 0 && shift.Y == 0) {
        return std::nullopt;
    }
    return TScreenPoint{window.Left + shift.X, window.Top + shift.Y};
}

// From Left 100 and Width 800 to a width of 1600 the corner goes to -300, and the centre stays at
// 500. Dividing by 2.0 keeps the half pixel of an odd difference.
TScreenCorner CornerKeepingCentre(const TScreenRect& before, int width, int height) {
    return {before.Left + (before.Width - width) / 2.0,
            before.Top + (before.Height - height) / 2.0};
}
