#include "platform/windowsystem/WindowSystem.h"

#include "platform/windowsystem/X11WindowSystem.h"

#include <QGuiApplication>

namespace {

constexpr TWindowSystem X11{TWindowSystemKind::X11, TDragMover::Program,
                            TFrameChangeWay::RestyleUnlessFramedAtMap, true, true};
// The program cannot follow the pointer in a drag under XWayland (TDragHandOver).
constexpr TWindowSystem XWayland{TWindowSystemKind::XWayland, TDragMover::WindowManager,
                                 TFrameChangeWay::RestyleUnlessFramedAtMap, true, true};
// A native Wayland window has no position a program can set.
constexpr TWindowSystem Wayland{TWindowSystemKind::Wayland, TDragMover::Compositor,
                                TFrameChangeWay::RestyleUnlessCompositorFrames, false, false};
constexpr TWindowSystem Windows{TWindowSystemKind::Windows, TDragMover::Program,
                                TFrameChangeWay::Restyle, false, false};
constexpr TWindowSystem Offscreen{TWindowSystemKind::Offscreen, TDragMover::Program,
                                  TFrameChangeWay::Restyle, false, false};
// What a window system that Qt knows and this program does not is taken to do: carry out the
// program's moves and restyle a live window, as every other desktop does.
constexpr TWindowSystem Unknown{TWindowSystemKind::Unknown, TDragMover::Program,
                                TFrameChangeWay::Restyle, false, false};

} // namespace

TWindowSystem DescribeWindowSystem(std::string_view platformName,
                                   const std::function<bool()>& serverIsXWayland) {
    if (platformName == "xcb") {
        return serverIsXWayland() ? XWayland : X11;
    }
    // Qt's Wayland platforms are "wayland" and its variants ("wayland-egl", ...).
    if (platformName.starts_with("wayland")) {
        return Wayland;
    }
    if (platformName == "windows" || platformName == "direct2d") {
        return Windows;
    }
    if (platformName == "offscreen" || platformName == "minimal") {
        return Offscreen;
    }
    return Unknown;
}

const TWindowSystem& WindowSystem() {
    static const TWindowSystem described = DescribeWindowSystem(
        QGuiApplication::platformName().toStdString(), [] { return X11ServerIsXWayland(); });
    return described;
}
