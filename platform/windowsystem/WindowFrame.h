#pragma once

#include "platform/windowsystem/WindowSystem.h"

#include <QSize>
#include <cstdint>
#include <functional>

class TFormWindow;
class TWindowPlacement;
class QWindow;

enum TFormBorderStyle : std::int32_t { bsNone = 0, bsSizeable = 2 };

enum TBorderIcon : std::uint32_t { biSystemMenu = 1, biMinimize = 2, biMaximize = 4 };
using TBorderIcons = std::uint32_t; // TBorderIcon flags

// The frame around a form's window: its border style and icons, the window flags that ask the
// window system for them, and how a change of frame reaches the window.
//
// Most window managers redraw the frame of a live window when its hints change, and the window
// is restyled in place: no unmap, no flicker. Two kinds never take the change back:
// - a Wayland compositor that draws the frame itself: Qt cannot hand a live surface's frame
//   back and forth, so the frameless window keeps the compositor's title bar and the framed
//   one gets Qt's as well;
// - an X11 window manager that does not publish _NET_FRAME_EXTENTS: it builds a frame when a
//   window is mapped and says nothing of it afterwards (weston's XWayland keeps the framed
//   size, with a band where the title bar was).
// There the window is shown anew as a new native window with the new frame. Which way the
// window system takes is its description's (TWindowSystem::FrameChange).
class TWindowFrame {
public:
    TWindowFrame(TFormWindow& window, TWindowPlacement& placement,
                 const TWindowSystem& windowSystem);

    TFormBorderStyle BorderStyle() const { return style_; }
    TBorderIcons BorderIcons() const { return icons_; }
    void SetBorderIcons(TBorderIcons icons);
    // Switches the frame, the outer corner staying where it is. `fitClient` gives the client area
    // what the new frame leaves of the window and returns the client size Qt is to give it.
    void SetBorderStyle(TFormBorderStyle style, const std::function<QSize()>& fitClient);
    // Asks Qt for the window flags of the style and icons.
    void ApplyFlags();

private:
    // Whether the window system takes the change of frame only on a new native window; asked
    // while the window still shows the old frame.
    bool NeedsNewNativeWindow(const QWindow& window);
    // Shows the window anew, at the program's size and place, as a new native window.
    void RenewNativeWindow(QSize client);

    TFormWindow& window_;
    TWindowPlacement& placement_;
    const TWindowSystem& windowSystem_;
    TFormBorderStyle style_ = bsSizeable;
    TBorderIcons icons_ = biSystemMenu | biMinimize | biMaximize;
    bool compositorFrames_ = false; // seen while the window last had a frame
};
