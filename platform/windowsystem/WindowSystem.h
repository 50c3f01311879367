#pragma once

#include <functional>
#include <string_view>

// The window system the program runs on, described once at start-up by what the platform
// reports: Qt's platform, and under X11 what the X server says of itself. Each description says
// who moves a window in a drag, who draws the frame and how a change of frame is made, whether
// the program decides which monitor its window is on, and whether the program may ask the X
// server itself. Nothing else in the program asks which platform it runs on: a new window
// system is one more description here, and the files that speak to it.

enum class TWindowSystemKind {
    X11,      // an X server of its own, with an EWMH window manager
    XWayland, // the X server of a Wayland compositor
    Wayland,  // a Wayland compositor, natively
    Windows,
    Offscreen, // no window system: Qt's offscreen and minimal platforms
    Unknown,   // any other platform Qt brings (macOS, say)
};

// Who moves the window while the left button drags it.
enum class TDragMover {
    Program,       // the program follows the pointer with moves of its own
    WindowManager, // the X11 window manager, asked by _NET_WM_MOVERESIZE
    Compositor,    // the Wayland compositor, asked through Qt
};

// Who draws the frame, and so how the window takes a new one.
enum class TFrameChangeWay {
    // The window system draws the frame and redraws a live window's frame when its hints change:
    // the window is restyled in place.
    Restyle,
    // An X11 window manager draws the frame. One that publishes no _NET_FRAME_EXTENTS builds a
    // frame only when a window is mapped, and the change then needs a new native window; the
    // window manager is asked at each change.
    RestyleUnlessFramedAtMap,
    // The compositor draws the frame, or Qt does inside the surface, whichever the window shows:
    // a frame the compositor draws cannot be handed back and forth on a live surface, and the
    // change then needs a new native window.
    RestyleUnlessCompositorFrames,
};

struct TWindowSystem {
    TWindowSystemKind Kind = TWindowSystemKind::Unknown;
    // Who moves the window in a drag while the window system carries out the program's moves.
    TDragMover Drag = TDragMover::Program;
    TFrameChangeWay FrameChange = TFrameChangeWay::Restyle;
    // Whether the program says which monitor its window is on, and so at which scale it is
    // drawn. A Wayland compositor and Windows put a window on a monitor and give it that
    // monitor's scale themselves; Qt under X11 would choose by the window's centre at every move.
    bool ProgramDecidesMonitor = false;
    // Whether the program may speak to the X server itself, where Qt offers no way (the window
    // manager's move, frame extents, the pointer to the pixel).
    bool X11Requests = false;

    friend bool operator==(const TWindowSystem&, const TWindowSystem&) = default;
};

// The description of the window system behind Qt's platform `platformName`; `serverIsXWayland`
// is asked only of an X11 platform.
TWindowSystem DescribeWindowSystem(std::string_view platformName,
                                   const std::function<bool()>& serverIsXWayland);

// The window system the program runs on, decided at the first call, once Qt's application
// exists (TApplication makes that call at start-up).
const TWindowSystem& WindowSystem();
