// The view button, the backdrop drag and the backdrop itself, driven through the window system
// on the offscreen platform.
#include "ShellFixture.h"

#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <iterator>
#include <ostream>

namespace {

// Where a press drags the window, and points measured from it.
constexpr QPoint Backdrop = Layout::BackdropPoint;

// What one view lays out, as the user sees it.
struct TViewLayout {
    const char* Name;
    int Switches; // clicks on the view button since start-up
    int Expanded;
    int CellHeight;
    int SheetHeight;
    Layout::TViewButtons Buttons;
    bool Frameless;
    int ClientWidth, ClientHeight;
};

std::ostream& operator<<(std::ostream& out, const TViewLayout& layout) {
    return out << layout.Name;
}

class ViewLayoutTest : public ShellTest, public ::testing::WithParamInterface<TViewLayout> {};

TEST_P(ViewLayoutTest, EachViewHasItsLayoutFrameAndBackdrop) {
    const TViewLayout& view = GetParam();
    for (int i = 0; i < view.Switches; ++i) {
        Click(CentreOf(*Form1->ButtonExpand));
    }
    const TCardBoard& cards = Form1->Board;
    EXPECT_EQ(cards.Expanded, view.Expanded);
    EXPECT_EQ(cards.CellHeight, view.CellHeight);
    EXPECT_EQ(Form1->ButtonExpand->Caption(), view.Buttons.ViewCaption);
    EXPECT_EQ(Form1->Image3->BoundsRect(),
              (TRect{Layout::BoardLeft, Layout::BoardTop, Layout::BoardLeft + Layout::BoardWidth,
                     Layout::BoardTop + Layout::Rows * view.CellHeight}));
    EXPECT_EQ(Form1->ImageCartas->Height(), view.SheetHeight);
    const TButton* buttons[] = {Form1->ButtonGreen, Form1->ButtonTurn, Form1->ButtonShow,
                                Form1->ButtonExpand, Form1->ButtonAgain};
    static_assert(std::size(buttons) == Layout::ButtonCount);
    for (int i = 0; i < Layout::ButtonCount; ++i) {
        const int top = view.Buttons.Tops[i];
        EXPECT_EQ(buttons[i]->BoundsRect(),
                  (TRect{Layout::ButtonLeft, top, Layout::ButtonLeft + Layout::ButtonWidth,
                         top + view.Buttons.Height}))
            << buttons[i]->Caption();
    }
    EXPECT_EQ(Form1->BorderStyle(), view.Frameless ? bsNone : bsSizeable);
    EXPECT_EQ(Window()->flags().testFlag(Qt::FramelessWindowHint), view.Frameless);
    EXPECT_EQ(Form1->ClientWidth(), view.ClientWidth);
    EXPECT_EQ(Form1->ClientHeight(), view.ClientHeight);
    EXPECT_EQ(Form1->Shape1->BoundsRect(), (TRect{0, 0, view.ClientWidth, view.ClientHeight}));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return Widget()->size() == QSize(view.ClientWidth, view.ClientHeight); }));
    EXPECT_TRUE(Window()->isVisible());

    // On screen: the backdrop's black outline on the client area's edges, olive inside, and
    // the top of every card of the view.
    Settle();
    const QImage screen = Screen();
    for (const QPoint corner : {QPoint(0, 0), QPoint(view.ClientWidth - 1, view.ClientHeight - 1),
                                QPoint(view.ClientWidth - 1, 0), QPoint(0, Backdrop.y())}) {
        EXPECT_EQ(ScreenPixel(screen, corner.x(), corner.y()), 0u)
            << "(" << corner.x() << ", " << corner.y() << ")";
    }
    EXPECT_EQ(ScreenPixel(screen, Backdrop.x(), view.ClientHeight - 2), MakePixel(128, 128, 0));
    const TBitmap& master = Form1->ImageOrig->Picture().Bitmap();
    for (int row = 0; row < 4; ++row) {
        EXPECT_TRUE(SameRect(screen, Layout::CardOrigin(0, row, view.CellHeight), master,
                             TRect{0, row * Layout::FullCardHeight, Layout::BoardWidth,
                                   row * Layout::FullCardHeight + view.CellHeight}))
            << "suit row " << row;
    }
}

// The buttons of the full view sit lower once the view has been switched; the compact view is
// the same after every switch into it.
// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Views, ViewLayoutTest,
    ::testing::Values(
        TViewLayout{"StartUp", 0, 1, Layout::FullCardHeight, 245, Layout::StartButtons, false,
                    Layout::StartClientWidth, Layout::FullClientHeight},
        TViewLayout{"Compact", 1, 0, Layout::CompactCardHeight, 100, Layout::CompactButtons, true,
                    Layout::SwitchedClientWidth, Layout::CompactClientHeight},
        TViewLayout{"FullAgain", 2, 1, Layout::FullCardHeight, 245, Layout::FullButtons, false,
                    Layout::SwitchedClientWidth, Layout::FullClientHeight},
        TViewLayout{"CompactAgain", 3, 0, Layout::CompactCardHeight, 100, Layout::CompactButtons,
                    true, Layout::SwitchedClientWidth, Layout::CompactClientHeight}),
    [](const auto& info) { return std::string(info.param.Name); });
// clang-format on

class ViewSwitchTest : public ShellTest {};

TEST_F(ViewSwitchTest, TheSwitchKeepsTheOuterCornerMarksAndMode) {
    Click(CardCentre(3, 2)); // turned
    Click(CentreOf(*Form1->ButtonGreen));
    const QPoint corner(Form1->Left(), Form1->Top());
    Click(CentreOf(*Form1->ButtonExpand));
    EXPECT_EQ(QPoint(Form1->Left(), Form1->Top()), corner);
    WaitForPlacement();
    EXPECT_EQ(Window()->framePosition(), corner);
    EXPECT_EQ(Form1->Board.MarkMode, mkInvert);

    // In the compact view a card sits 20 high: this click inverts card (5, 3).
    Click(Layout::CardOrigin(5, 3, Layout::CompactCardHeight) + QPoint(10, 10));
    Click(CentreOf(*Form1->ButtonExpand));
    EXPECT_EQ(Form1->Board.CardMarks[3][2], mkTurn);
    EXPECT_EQ(Form1->Board.CardMarks[5][3], mkInvert);
    Settle();
    const QImage screen = Screen();
    const TBitmap& master = Form1->ImageOrig->Picture().Bitmap();
    EXPECT_TRUE(SameRect(screen, CardCentre(3, 2) - QPoint(18, 24), master,
                         Form1->Board.CellRect(BackColumn, ExtrasRow)));
    EXPECT_TRUE(SameRect(screen, CardCentre(5, 3) - QPoint(18, 24), master,
                         Form1->Board.CellRect(5, 3), true));
}

// Tab reaches the view button fifth, after "Again"; Space and Enter on it switch the view.
TEST_F(ViewSwitchTest, TheKeyboardReachesTheViewButtonAndSwitches) {
    for (int i = 0; i < 4; ++i) {
        Key(Qt::Key_Tab);
    }
    ASSERT_EQ(Widget()->focusWidget(), static_cast<QWidget*>(Form1->ButtonExpand->Handle()));
    Key(Qt::Key_Space);
    EXPECT_EQ(Form1->Board.Expanded, 0);
    EXPECT_EQ(Form1->ClientHeight(), Layout::CompactClientHeight);
    ASSERT_EQ(Widget()->focusWidget(), static_cast<QWidget*>(Form1->ButtonExpand->Handle()))
        << "the focus was lost";
    Key(Qt::Key_Return);
    EXPECT_EQ(Form1->Board.Expanded, 1);
    EXPECT_EQ(Form1->ClientHeight(), Layout::FullClientHeight);
}

// The backdrop follows the client area when the user resizes the window by its frame.
TEST_F(ViewSwitchTest, TheBackdropFollowsAResizeByTheUser) {
    for (const QSize size : {QSize(700, 300), QSize(300, 120)}) {
        Widget()->resize(size); // as the window system reports a resize by the frame
        EXPECT_EQ(Form1->Shape1->BoundsRect(), (TRect{0, 0, size.width(), size.height()}));
        Settle();
        const QImage screen = Screen();
        EXPECT_EQ(ScreenPixel(screen, size.width() - 1, 0), 0u);
        EXPECT_EQ(ScreenPixel(screen, 0, size.height() - 1), 0u);
        EXPECT_EQ(ScreenPixel(screen, Backdrop.x(), size.height() - 2), MakePixel(128, 128, 0));
    }
}

class DragTest : public ShellTest {
protected:
    QPoint Corner() const { return QPoint(Form1->Left(), Form1->Top()); }
};

// Pressed on the backdrop, moved 10 right and 5 up over the board: Left grows by 10, Top shrinks
// by 5, and the pressed point is under the pointer again.
TEST_F(DragTest, TheWindowFollowsThePointerFromTheAnchor) {
    const QPoint start = Corner();
    Press(Backdrop);
    EXPECT_EQ(Form1->Board.Dragging, 1);
    Move(Backdrop + QPoint(10, -5));
    EXPECT_EQ(Corner(), start + QPoint(10, -5));
    WaitForPlacement();
    EXPECT_EQ(Window()->framePosition(), start + QPoint(10, -5));
    // Measured from the anchor each time: the pointer back on the pressed point moves nothing.
    Move(Backdrop);
    EXPECT_EQ(Corner(), start + QPoint(10, -5));
    Move(Backdrop + QPoint(-25, 30));
    EXPECT_EQ(Corner(), start + QPoint(-15, 25));
    Release(Backdrop);
    EXPECT_EQ(Form1->Board.Dragging, 0);
    Move(QPoint(100, 100));
    EXPECT_EQ(Corner(), start + QPoint(-15, 25));
}

TEST_F(DragTest, RightAndMiddlePressesDragNothing) {
    const QPoint start = Corner();
    for (Qt::MouseButton button : {Qt::RightButton, Qt::MiddleButton}) {
        Press(Backdrop, button);
        EXPECT_EQ(Form1->Board.Dragging, 0);
        Move(QPoint(5, 190));
        Release(QPoint(5, 190), button);
    }
    EXPECT_EQ(Corner(), start);
}

TEST_F(DragTest, ARightReleaseEndsALeftDrag) {
    const QPoint start = Corner();
    Press(Backdrop);
    Press(Backdrop, Qt::RightButton);
    Release(Backdrop, Qt::RightButton);
    EXPECT_EQ(Form1->Board.Dragging, 0);
    Move(Backdrop + QPoint(20, 20)); // the left button is still held
    EXPECT_EQ(Corner(), start);
    // The next left press drags again.
    Release(Backdrop + QPoint(20, 20));
    Press(Backdrop);
    Move(Backdrop + QPoint(1, 2));
    EXPECT_EQ(Corner(), start + QPoint(1, 2));
}

TEST_F(DragTest, TheSecondPressOfADoubleClickStartsADrag) {
    const QPoint start = Corner();
    DoubleClick(Backdrop); // press, release, press, release
    EXPECT_EQ(Form1->Board.Dragging, 0);
    QTest::mouseDClick(Window(), Qt::LeftButton, Qt::NoModifier, Backdrop);
    Press(Backdrop);
    Move(Backdrop + QPoint(3, 4));
    EXPECT_EQ(Corner(), start + QPoint(3, 4));
}

TEST_F(DragTest, PressesOnTheBoardOrAButtonDragNothing) {
    const QPoint start = Corner();
    Press(CardCentre(4, 1));
    Move(CardCentre(6, 2));
    Release(CardCentre(6, 2));
    Press(CentreOf(*Form1->ButtonShow));
    Move(QPoint(300, 150));
    Release(QPoint(300, 150));
    EXPECT_EQ(Corner(), start);
    EXPECT_EQ(Form1->Board.Dragging, 0);
}

// The window follows the pointer across the board and a button: the release lands on the
// backdrop, and neither a card nor the button is touched.
TEST_F(DragTest, ADragAcrossTheBoardAndAButtonMarksAndClicksNothing) {
    Click(CentreOf(*Form1->ButtonGreen)); // Invert mode: a card marked now would show it
    Press(Backdrop);
    Move(CardCentre(5, 2));
    Move(CentreOf(*Form1->ButtonAgain));
    Release(CentreOf(*Form1->ButtonAgain));
    for (int c = 0; c < 13; ++c) {
        for (int r = 0; r < 4; ++r) {
            EXPECT_EQ(Form1->Board.CardMarks[c][r], mkShow) << c << ", " << r;
        }
    }
    EXPECT_EQ(Form1->Board.MarkMode, mkInvert);
    EXPECT_EQ(Form1->Board.Dragging, 0);
}

TEST_F(DragTest, TheCompactStripDragsByItsBackdrop) {
    Click(CentreOf(*Form1->ButtonExpand));
    const QPoint start = Corner();
    for (const QPoint at : {QPoint(5, 40), QPoint(64, 78), QPoint(548, 20)}) {
        Press(at);
        Move(at + QPoint(7, -3));
        Release(at); // the window has followed: the pointer is over the pressed point again
    }
    EXPECT_EQ(Corner(), start + QPoint(21, -9));
}

// A press that a modal box cuts short ends with a release at (-1, -1); on the board that would
// name card (0, 0), which the user never released over.
TEST_F(DragTest, APressCutShortEndsTheDragAndMarksNoCard) {
    TBoxCloser closer;
    const auto interrupt = [&](QPoint at) {
        const std::size_t boxes = closer.Seen().size();
        QTimer::singleShot(0, [] { QMessageBox::information(nullptr, "Velmora", "Elsewhere"); });
        Press(at);
        ASSERT_TRUE(QTest::qWaitFor([&] { return closer.Seen().size() > boxes; }));
        Settle();
        Release(at); // after the box, as the user lets go
    };
    interrupt(CardCentre(2, 1));
    EXPECT_EQ(Form1->Board.CardMarks[0][0], mkShow);
    EXPECT_EQ(Form1->Board.CardMarks[2][1], mkShow);

    const QPoint start = Corner();
    interrupt(Backdrop);
    EXPECT_EQ(Form1->Board.Dragging, 0);
    Move(QPoint(90, 90));
    EXPECT_EQ(Corner(), start);
}

} // namespace
