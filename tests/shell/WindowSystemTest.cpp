// Which window system the program runs on, from what the platform reports, and what that means
// for its windows.
#include "platform/windowsystem/WindowSystem.h"

#include "CaseName.h"

#include <gtest/gtest.h>
#include <ostream>
#include <string>

namespace {

// One row of the table: the first two fields are what DescribeWindowSystem is given, the rest are
// the fields expected in the description it returns.
struct TSystemCase {
    const char* Platform;
    bool ServerIsXWayland; // what the X server would say, if asked
    TWindowSystemKind Kind;
    TDragMover Drag;
    TFrameChangeWay FrameChange;
    bool ProgramDecidesMonitor;
    bool X11Requests;
};

// GoogleTest prints the parameter of a failing case through this; the suffix tells the two xcb
// rows apart.
std::ostream& operator<<(std::ostream& out, const TSystemCase& c) {
    return out << c.Platform << (c.ServerIsXWayland ? " (XWayland)" : "");
}

class WindowSystemTest : public ::testing::TestWithParam<TSystemCase> {};

TEST_P(WindowSystemTest, ThePlatformDecidesWhoMovesFramesAndPlacesTheWindow) {
    const TSystemCase& c = GetParam();
    // Counts the calls of the probe. The final check compares it with a bool, which promotes to 0
    // or 1, so a second call on an X server fails just as a needless call elsewhere does.
    int asked = 0;
    const TWindowSystem system = DescribeWindowSystem(c.Platform, [&] {
        ++asked;
        return c.ServerIsXWayland;
    });
    EXPECT_EQ(system.Kind, c.Kind);
    EXPECT_EQ(system.Drag, c.Drag);
    EXPECT_EQ(system.FrameChange, c.FrameChange);
    EXPECT_EQ(system.ProgramDecidesMonitor, c.ProgramDecidesMonitor);
    EXPECT_EQ(system.X11Requests, c.X11Requests);
    // Only an X server is asked what it is, and once.
    EXPECT_EQ(asked, c.Kind == TWindowSystemKind::X11 || c.Kind == TWindowSystemKind::XWayland);
}

using K = TWindowSystemKind;
using D = TDragMover;
using F = TFrameChangeWay;

// The rows wayland-egl, offscreen and xcbish would answer true if asked, yet expect a kind that is
// not XWayland: the answer must not leak into platforms that are no X server.
INSTANTIATE_TEST_SUITE_P(
    Platforms, WindowSystemTest,
    ::testing::Values(
        TSystemCase{"xcb", false, K::X11, D::Program, F::RestyleUnlessFramedAtMap, true, true},
        TSystemCase{"xcb", true, K::XWayland, D::WindowManager, F::RestyleUnlessFramedAtMap, true,
                    true},
        TSystemCase{"wayland", false, K::Wayland, D::Compositor, F::RestyleUnlessCompositorFrames,
                    false, false},
        TSystemCase{"wayland-egl", true, K::Wayland, D::Compositor,
                    F::RestyleUnlessCompositorFrames, false, false},
        TSystemCase{"windows", false, K::Windows, D::Program, F::Restyle, false, false},
        TSystemCase{"direct2d", false, K::Windows, D::Program, F::Restyle, false, false},
        TSystemCase{"offscreen", true, K::Offscreen, D::Program, F::Restyle, false, false},
        TSystemCase{"minimal", false, K::Offscreen, D::Program, F::Restyle, false, false},
        // Neither an X server nor a Wayland compositor, whatever their names contain.
        TSystemCase{"cocoa", false, K::Unknown, D::Program, F::Restyle, false, false},
        TSystemCase{"xcbish", true, K::Unknown, D::Program, F::Restyle, false, false},
        TSystemCase{"eglfs", false, K::Unknown, D::Program, F::Restyle, false, false},
        TSystemCase{"", false, K::Unknown, D::Program, F::Restyle, false, false}),
    [](const auto& info) {
        // GoogleTest needs a distinct name for each case. The index provides it where the platform
        // alone cannot: the first two rows pass xcb_0 and xcb_xwayland_1 to CaseName, and the
        // empty platform passes _11.
        return CaseName(std::string(info.param.Platform) +
                        (info.param.ServerIsXWayland ? "_xwayland" : "") + "_" +
                        std::to_string(info.index));
    });

} // namespace
