// Where a form's window stands, as the placement asks Qt's offscreen window system for it and
// hears its reports: moves go out once the event is done, the drag's catch-up at the press goes
// out at once, unasked reports are believed, and a window left off the monitors comes back.
#include "platform/windowsystem/WindowPlacement.h"

#include "CaseName.h"
#include "platform/windowsystem/WindowSystem.h"

#include <QEvent>
#include <QGuiApplication>
#include <QMoveEvent>
#include <QScreen>
#include <QTest>
#include <QWidget>
#include <QWindow>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace {

const TWindowSystem OffscreenSystem = DescribeWindowSystem("offscreen", [] { return false; });
// An X server of its own: the program decides the window's monitor.
const TWindowSystem X11System = DescribeWindowSystem("xcb", [] { return false; });

const QPoint Start(185, 105);
const QSize ClientSize(300, 200);

// The client corners the window system reported, in order.
class TReports : public QObject {
public:
    std::vector<QPoint> Moves;

protected:
    bool eventFilter(QObject* /*watched*/, QEvent* event) override {
        if (event->type() == QEvent::Move && event->spontaneous()) {
            Moves.push_back(static_cast<QMoveEvent*>(event)->pos());
        }
        return false;
    }
};

// A window shown by its placement at Start, as a form shows its window.
class TPlacedWindow {
public:
    explicit TPlacedWindow(const TWindowSystem& system) : placement_(window_, system) {
        placement_.MoveTo(Start);
        window_.resize(ClientSize);
        window_.move(Start);
        window_.show();
        placement_.Shown();
        Handle().installEventFilter(&reports_);
    }

    QWindow& Handle() const { return *window_.windowHandle(); }
    TWindowPlacement& Placement() { return placement_; }
    TReports& Reports() { return reports_; }
    QPoint ClientCorner(QPoint outer) const {
        const QMargins frame = Handle().frameMargins();
        return outer + QPoint(frame.left(), frame.top());
    }
    // Waits until the window system has put the window where the program last asked.
    bool Settled() const {
        return QTest::qWaitFor([this] {
            return Handle().framePosition() == placement_.Outer() && !reports_.Moves.empty() &&
                   reports_.Moves.back() == ClientCorner(placement_.Outer());
        });
    }
    qreal Scale() const { return Handle().devicePixelRatio(); }

private:
    // The placement outlives the window, whose native window reports to it until it goes.
    TWindowPlacement placement_;
    QWidget window_;
    TReports reports_;
};

struct TMovesCase {
    const char* Name;
    std::vector<QPoint> Corners; // set one after the other while one event is handled
};

std::ostream& operator<<(std::ostream& out, const TMovesCase& c) {
    return out << c.Name;
}

class QueuedMoveTest : public ::testing::TestWithParam<TMovesCase> {};

TEST_P(QueuedMoveTest, MovesWithinOneEventGoOutOnceWhenItIsDone) {
    TPlacedWindow window(OffscreenSystem);
    ASSERT_TRUE(window.Settled());
    window.Reports().Moves.clear();
    for (const QPoint corner : GetParam().Corners) {
        window.Placement().MoveTo(corner);
        EXPECT_EQ(window.Placement().Outer(), corner);
        EXPECT_EQ(window.Handle().framePosition(), Start) << "sent before the event was done";
    }
    ASSERT_TRUE(window.Settled());
    const QPoint last = GetParam().Corners.back();
    EXPECT_EQ(window.Handle().framePosition(), last);
    // Each request the window system carries out is reported; only the last went out.
    EXPECT_EQ(window.Reports().Moves, std::vector<QPoint>{window.ClientCorner(last)});
}

INSTANTIATE_TEST_SUITE_P(Moves, QueuedMoveTest,
                         ::testing::Values(TMovesCase{"one move", {{320, 140}}},
                                           TMovesCase{"Left then Top", {{320, 105}, {320, 140}}},
                                           TMovesCase{"a drag's moves within one event",
                                                      {{190, 110}, {200, 120}, {215, 118}}},
                                           TMovesCase{"away and back", {{400, 300}, {360, 250}}}),
                         TNamedCase());

struct TCatchUpCase {
    const char* Name;
    QPoint Found; // where the press found the window's outer corner (by the window system's word)
    QPoint Shift; // the pointer's way since the press, in the window system's pixels
};

std::ostream& operator<<(std::ostream& out, const TCatchUpCase& c) {
    return out << c.Name;
}

class CatchUpWithPressTest : public ::testing::TestWithParam<TCatchUpCase> {};

TEST_P(CatchUpWithPressTest, TheWindowGoesAtOnceWhereThePressedPointIsUnderThePointer) {
    TPlacedWindow window(OffscreenSystem);
    ASSERT_TRUE(window.Settled());
    const qreal scale = window.Scale();
    // The press, 40 x 30 into the client area of the window where the window system has it.
    const QPointF local(40, 30);
    const QPointF global = QPointF(window.ClientCorner(GetParam().Found)) + local;
    window.Placement().Pressed(global, local);
    EXPECT_EQ(window.Placement().Outer(), GetParam().Found) << "the press shows where it is";

    window.Placement().CatchUpWithPress(GetParam().Shift);
    const QPoint expected = GetParam().Found + (QPointF(GetParam().Shift) / scale).toPoint();
    EXPECT_EQ(window.Placement().Outer(), expected);
    // Out before anything else is asked about the drag: no event loop has run.
    EXPECT_EQ(window.Handle().framePosition(), expected);
    EXPECT_FALSE(window.Placement().MovedSincePress()) << "the program does not drag it";
    ASSERT_TRUE(window.Settled());
    EXPECT_EQ(window.Handle().framePosition(), expected) << "a queued move took it elsewhere";
}

// Shifts are even, so that they are whole pixels at scale 1 and 2.
INSTANTIATE_TEST_SUITE_P(
    Presses, CatchUpWithPressTest,
    ::testing::Values(TCatchUpCase{"right and up", Start, {12, -8}},
                      TCatchUpCase{"left and down", Start, {-30, 40}},
                      TCatchUpCase{"straight down", Start, {0, 64}},
                      // A window system that kept the window elsewhere without a word (one that
                      // keeps windows on the screen, say): the catch-up starts from there.
                      TCatchUpCase{"from where the press found the window", {235, 125}, {20, 6}}),
    TNamedCase());

TEST(WindowPlacementTest, AMoveAfterThePressMakesADragAndTheNextPressEndsIt) {
    TPlacedWindow window(OffscreenSystem);
    ASSERT_TRUE(window.Settled());
    const QPointF local(10, 10);
    window.Placement().Pressed(QPointF(window.ClientCorner(Start)) + local, local);
    EXPECT_FALSE(window.Placement().MovedSincePress());
    window.Placement().MoveTo(Start + QPoint(5, 5));
    EXPECT_TRUE(window.Placement().MovedSincePress());
    ASSERT_TRUE(window.Settled());
    window.Placement().Pressed(QPointF(window.ClientCorner(Start + QPoint(5, 5))) + local, local);
    EXPECT_FALSE(window.Placement().MovedSincePress());
}

TEST(WindowPlacementTest, APlaceTheProgramNeverAskedForIsBelievedItsOwnIsNot) {
    TPlacedWindow window(OffscreenSystem);
    ASSERT_TRUE(window.Settled());
    // Two requests on their way, each sent at once.
    const QPoint first(300, 200), second(320, 210);
    window.Placement().MoveTo(first);
    window.Placement().PlaceNow();
    window.Placement().MoveTo(second);
    window.Placement().PlaceNow();
    // The window system's late answer to the first, while the second is on its way.
    window.Placement().WindowMoved(window.ClientCorner(first));
    EXPECT_EQ(window.Placement().Outer(), second);
    ASSERT_TRUE(window.Settled());
    EXPECT_EQ(window.Handle().framePosition(), second);
    // The window manager puts the window somewhere of its own.
    const QPoint elsewhere(150, 90);
    window.Placement().WindowMoved(window.ClientCorner(elsewhere));
    EXPECT_EQ(window.Placement().Outer(), elsewhere);
    // ... and the program's next move goes from there.
    window.Placement().MoveTo(elsewhere + QPoint(10, 0));
    ASSERT_TRUE(window.Settled());
    EXPECT_EQ(window.Handle().framePosition(), elsewhere + QPoint(10, 0));
}

TEST(WindowPlacementTest, AResizeKeepsTheOuterCorner) {
    TPlacedWindow window(OffscreenSystem);
    ASSERT_TRUE(window.Settled());
    window.Placement().Resize(QSize(420, 150));
    EXPECT_TRUE(QTest::qWaitFor([&] { return window.Handle().size() == QSize(420, 150); }));
    EXPECT_EQ(window.Handle().framePosition(), Start);
    EXPECT_EQ(window.Placement().Outer(), Start);
}

struct TOffScreenCase {
    const char* Name;
    const TWindowSystem* System;
    bool Brought; // whether the window comes back wholly onto the monitor
};

std::ostream& operator<<(std::ostream& out, const TOffScreenCase& c) {
    return out << c.Name;
}

class MonitorsChangedTest : public ::testing::TestWithParam<TOffScreenCase> {};

TEST_P(MonitorsChangedTest, AWindowLeftPartlyOffTheMonitorComesBackWhereTheProgramDecides) {
    TPlacedWindow window(*GetParam().System);
    ASSERT_TRUE(window.Settled());
    const QRect screen = window.Handle().screen()->geometry();
    const QRect outer = window.Handle().frameGeometry();
    // Half off the right edge, as if the monitor had shrunk under it.
    const QPoint halfOff(screen.right() + 1 - outer.width() / 2, Start.y());
    window.Placement().MoveTo(halfOff);
    ASSERT_TRUE(window.Settled());
    window.Placement().MonitorsChanged();
    ASSERT_TRUE(window.Settled());
    const QPoint expected =
        GetParam().Brought ? QPoint(screen.right() + 1 - outer.width(), Start.y()) : halfOff;
    EXPECT_EQ(window.Placement().Outer(), expected);
    EXPECT_EQ(window.Handle().framePosition(), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Systems, MonitorsChangedTest,
    ::testing::Values(TOffScreenCase{"an X server leaves it to the program", &X11System, true},
                      TOffScreenCase{"a window system that keeps its own windows", &OffscreenSystem,
                                     false}),
    TNamedCase());

} // namespace
