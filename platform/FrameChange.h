#pragma once

#include "platform/WindowSystem.h"

class QWindow;

// Whether the window system takes a change of frame on the window it shows, or only on a new
// native window.
//
// Most window managers redraw the frame of a live window when its hints change, and the form
// restyles the window in place: no unmap, no flicker. Two kinds never take the change back:
// - a Wayland compositor that draws the frame itself: Qt cannot hand a live surface's frame
//   back and forth, so the frameless window keeps the compositor's title bar and the framed
//   one gets Qt's as well;
// - an X11 window manager that does not publish _NET_FRAME_EXTENTS: it builds a frame when a
//   window is mapped and says nothing of it afterwards (weston's XWayland keeps the framed
//   size, with a band where the title bar was).
// There the form creates its native window anew with the new frame.
class TFrameChange {
public:
    explicit TFrameChange(const TWindowSystem& windowSystem) : windowSystem_(windowSystem) {}
    // Call before the frame changes. `framed`: the window shows a frame now.
    bool NeedsNewNativeWindow(const QWindow& window, bool framed);

private:
    const TWindowSystem& windowSystem_;
    bool compositorFrames_ = false; // seen while the window last had a frame
};
