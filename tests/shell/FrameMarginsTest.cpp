// The frame around the client area, as the window manager reports it and as the program keeps
// it for when the window manager says nothing: in logical pixels and in the window system's.
#include "platform/windowsystem/FrameMargins.h"

#include "CaseName.h"

#include <QTest>
#include <QWidget>
#include <QWindow>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>

namespace {

const TWindowSystem Offscreen = DescribeWindowSystem("offscreen", [] { return false; });

// A shown window; Qt's offscreen window system frames it unless it is frameless.
std::unique_ptr<QWidget> ShownWindow(bool framed) {
    auto window = std::make_unique<QWidget>(nullptr, framed ? Qt::Window
                                                            : Qt::Window | Qt::FramelessWindowHint);
    window->resize(200, 100);
    window->show();
    return window;
}

struct TMarginsCase {
    const char* Name;
    bool Framed;     // the window as Qt shows it
    bool Frameless;  // the form's own word
    bool Shown;      // the native window is passed: the window has been shown
    bool NotedFirst; // the framed window's frame was noted before
    enum TExpected { None, Qt, Noted } Expected;
};

std::ostream& operator<<(std::ostream& out, const TMarginsCase& c) {
    return out << c.Name;
}

class FrameMarginsTest : public ::testing::TestWithParam<TMarginsCase> {};

TEST_P(FrameMarginsTest, TheFrameIsTheWindowManagersWordOrTheLastItSaid) {
    const TMarginsCase& c = GetParam();
    const auto framed = ShownWindow(true);
    const QMargins reported = framed->windowHandle()->frameMargins();
    ASSERT_FALSE(reported.isNull()) << "the offscreen window system frames no window";
    const auto window = ShownWindow(c.Framed);

    TFrameMargins margins(Offscreen);
    if (c.NotedFirst) {
        margins.Note(framed->windowHandle());
    }
    margins.SetFrameless(c.Frameless, framed->windowHandle());
    const QWindow* shown = c.Shown ? window->windowHandle() : nullptr;
    const QMargins expected = c.Expected == TMarginsCase::Qt      ? shown->frameMargins()
                              : c.Expected == TMarginsCase::Noted ? reported
                                                                  : QMargins();
    EXPECT_EQ(margins.Logical(shown), expected);
    EXPECT_EQ(margins.Native(shown, 1), expected) << "at scale 1";
    EXPECT_EQ(margins.Native(shown, 2), expected * 2) << "at scale 2, with no X server to ask";
}

using M = TMarginsCase;

INSTANTIATE_TEST_SUITE_P(
    Frames, FrameMarginsTest,
    ::testing::Values(M{"a framed window, as Qt reports it", true, false, true, false, M::Qt},
                      M{"frameless, whatever Qt reports", true, true, true, true, M::None},
                      M{"before it is shown, the frame noted", true, false, false, true, M::Noted},
                      M{"before it is shown and noted, none", true, false, false, false, M::None},
                      // A window manager that says nothing of the frame it draws: the last it
                      // said stands.
                      M{"shown without a word, the frame noted", false, false, true, true,
                        M::Noted}),
    TNamedCase());

TEST(FrameMarginsSwitchTest, TheSizeableFrameOutlivesAFramelessSpell) {
    const auto framed = ShownWindow(true);
    const auto frameless = ShownWindow(false);
    TFrameMargins margins(Offscreen);
    ASSERT_TRUE(margins.SetFrameless(true, framed->windowHandle()));
    EXPECT_FALSE(margins.SetFrameless(true, framed->windowHandle())) << "no change";
    EXPECT_EQ(margins.Logical(framed->windowHandle()), QMargins());
    // Framed anew, before the window manager has drawn the new frame.
    ASSERT_TRUE(margins.SetFrameless(false, frameless->windowHandle()));
    EXPECT_EQ(margins.Logical(frameless->windowHandle()), framed->windowHandle()->frameMargins());
}

} // namespace
