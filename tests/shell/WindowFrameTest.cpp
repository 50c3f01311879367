// The frame around a form's window: the window flags its border style and icons ask for, and a
// change of frame taken on the live window where the window system redraws a live frame.
#include "platform/windowsystem/WindowFrame.h"

#include "CaseName.h"
#include "platform/ClientSurface.h"
#include "platform/FormWindow.h"
#include "platform/windowsystem/WindowPlacement.h"
#include "platform/windowsystem/WindowSystem.h"

#include <QEvent>
#include <QPointer>
#include <QTest>
#include <QWindow>
#include <gtest/gtest.h>
#include <ostream>
#include <string>

namespace {

// These tests change the frame of a real TFormWindow while it is shown, without the program's main
// form. TFramedWindow wires the window, its placement and its frame together, all described by
// this one constant, and counts hide events. The parameterised test sets icons and then a style,
// and compares the resulting flags; the last test removes the frame and brings it back. Both
// require the same native window throughout and no hide on the way.
const TWindowSystem Offscreen = DescribeWindowSystem("offscreen", [] { return false; });

// The form window has to report to some receiver; these tests ignore input, so the handlers are
// empty and KeyPressed answers false.
class TNoEvents : public TWindowEvents {
public:
    void MouseEvent(QMouseEvent&) override {}
    bool KeyPressed(const QKeyEvent&) override { return false; }
    void WindowResized(int, int) override {}
    void WindowBlocked() override {}
    void WindowUnblocked() override {}
    void WindowScreenChanged() override {}
    void WindowClosed() override {}
};

// Changing flags through QWidget::setWindowFlags hides a visible window, so a count of zero shows
// that the frame was changed another way.
class THides : public QObject {
public:
    int Count = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        Count += event->type() == QEvent::Hide ? 1 : 0;
        return false;
    }
};

// A form's window with its placement and frame, shown at (185, 105) with a frame.
class TFramedWindow {
public:
    // Members are built in the order they are declared, so placement_ is handed window_ before
    // that window is constructed and must not use it in its constructor.
    TFramedWindow()
        : placement_(window_, Offscreen), window_(events_, client_),
          frame_(window_, placement_, Offscreen) {
        placement_.MoveTo(QPoint(185, 105));
        window_.resize(300, 200);
        // For a top-level widget move() places the outer corner, frame included, which is what
        // Outer() supplies.
        window_.move(placement_.Outer());
        window_.show();
        // Called after show(), when the native window exists.
        placement_.Shown();
        // Installed last, so only hides after the first show are counted.
        window_.installEventFilter(&hides_);
    }

    TFormWindow& Window() { return window_; }
    TWindowPlacement& Placement() { return placement_; }
    TWindowFrame& Frame() { return frame_; }
    int Hides() const { return hides_.Count; }

private:
    // Declared ahead of window_, so the receiver and the client surface are there before the
    // window and outlast it.
    TNoEvents events_;
    TClientSurface client_;
    // The placement outlives the window, whose native window reports to it until it goes.
    TWindowPlacement placement_;
    TFormWindow window_;
    TWindowFrame frame_;
    // Destroyed first, which removes the filter, so the window's own teardown is not counted.
    THides hides_;
};

// Every flag in Present must be set and every flag in Absent clear; a flag in neither is left
// unchecked.
struct TFlagsCase {
    const char* Name;
    TFormBorderStyle Style;
    TBorderIcons Icons;
    Qt::WindowFlags Present;
    Qt::WindowFlags Absent;
};

std::ostream& operator<<(std::ostream& out, const TFlagsCase& c) {
    return out << c.Name;
}

class WindowFrameTest : public ::testing::TestWithParam<TFlagsCase> {};

TEST_P(WindowFrameTest, TheLiveWindowIsRestyledWithTheFlagsOfItsStyleAndIcons) {
    TFramedWindow window;
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window.Window()));
    // A QPointer turns null when its object is deleted, so a replaced native window is detected
    // without touching a dangling pointer.
    const QPointer<QWindow> handle = window.Window().windowHandle();
    // In the sizeable cases the style set next is the one the window already has, so the flags
    // checked there come from this call.
    window.Frame().SetBorderIcons(GetParam().Icons);
    int fits = 0;
    window.Frame().SetBorderStyle(GetParam().Style, [&] {
        ++fits;
        return QSize(320, 180);
    });
    // The size callback runs only for a real change: once for bsNone, not at all for bsSizeable.
    EXPECT_EQ(fits, GetParam().Style != bsSizeable ? 1 : 0) << "the client fitted once a change";
    EXPECT_EQ(window.Frame().BorderStyle(), GetParam().Style);
    ASSERT_FALSE(handle.isNull()) << "a new native window where the live one takes the frame";
    EXPECT_EQ(window.Window().windowHandle(), handle.data());
    EXPECT_EQ(window.Hides(), 0) << "the window was unmapped";
    const Qt::WindowFlags flags = handle->flags();
    // Comparing with the whole mask demands every bit; a plain test would pass with just one of
    // them set.
    EXPECT_EQ(flags & GetParam().Present, GetParam().Present);
    EXPECT_EQ(flags & GetParam().Absent, Qt::WindowFlags()) << std::hex << flags.toInt();
    // The widget keeps its own copy of the flags, which could go stale when the native window is
    // restyled directly.
    EXPECT_EQ(window.Window().windowFlags(), flags) << "the widget does not know its own flags";
    EXPECT_EQ(window.Placement().Frameless(), GetParam().Style == bsNone);
    if (GetParam().Style != bsSizeable) {
        // Polled, because the native window may take the new size later.
        EXPECT_TRUE(QTest::qWaitFor([&] { return handle->size() == QSize(320, 180); }));
    }
}

constexpr TBorderIcons AllIcons = biSystemMenu | biMinimize | biMaximize;
// Three icons stand against four hints: the system menu brings the close button with it, as the
// second case shows.
const Qt::WindowFlags Buttons = Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                                Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint;

INSTANTIATE_TEST_SUITE_P(
    Frames, WindowFrameTest,
    ::testing::Values(
        TFlagsCase{"sizeable with every icon", bsSizeable, AllIcons, Qt::WindowTitleHint | Buttons,
                   Qt::FramelessWindowHint},
        TFlagsCase{"sizeable with the system menu alone", bsSizeable, biSystemMenu,
                   Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint,
                   Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint},
        TFlagsCase{"sizeable without icons", bsSizeable, 0, Qt::WindowTitleHint,
                   Buttons | Qt::FramelessWindowHint},
        TFlagsCase{"sizeable with an unknown icon left out", bsSizeable, biMinimize | 64,
                   Qt::WindowMinimizeButtonHint, Qt::WindowMaximizeButtonHint},
        TFlagsCase{"no frame, whatever the icons", bsNone, AllIcons, Qt::FramelessWindowHint,
                   Qt::WindowTitleHint | Buttons}),
    TNamedCase());

TEST(WindowFrameSwitchTest, TheFrameGoesAndComesBackOnTheSameWindow) {
    TFramedWindow window;
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window.Window()));
    QWindow* const handle = window.Window().windowHandle();
    // The size the window already has, so neither change asks for a different client area.
    const auto keep = [] { return QSize(300, 200); };
    window.Frame().SetBorderStyle(bsNone, keep);
    window.Frame().SetBorderStyle(bsSizeable, keep);
    EXPECT_EQ(window.Window().windowHandle(), handle);
    EXPECT_FALSE(handle->flags() & Qt::FramelessWindowHint);
    // The placement keeps its own frameless state, which has to return along with the window's
    // flag.
    EXPECT_FALSE(window.Placement().Frameless());
    EXPECT_EQ(window.Hides(), 0);
}

} // namespace
