// A long, seeded run of random input over every feature, in any order a user or a window
// system might produce: presses, moves and releases of all three buttons inside and outside
// the window, double clicks, Enter, Space, Tab and the board's keys, the mode buttons and
// "Again", view switches, drags of the backdrop, resizes of the full view by its frame, and now
// and then a release handler that marks a card and then throws. After every event the program's
// state must be one it could reach: the marks and the mode, the board painted from the marks in
// the current view, the focus mark on the current card, the layout of that view, the backdrop
// over the client area, no drag past a release.
#include "ShellFixture.h"

#include <QTest>
#include <cstdio>
#include <functional>
#include <random>
#include <sstream>

namespace {

// QTest warns of every event outside the window; here they are on purpose.
QtMessageHandler previousHandler = nullptr;
void QuietOutsideEvents(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (!text.contains(QStringLiteral("occurs outside target window"))) {
        previousHandler(type, context, text);
    }
}

constexpr int EventsPerSeed = 2500;
constexpr const char* ThrownText = "the handler failed after marking";

// What the storm knows of the window beyond the program's own state: whether the layout is
// still the create event's, and whether the user has resized the full view since its last
// switch (the client size is then the user's, not the table's).
struct TViewHistory {
    bool Switched = false;
    bool Resized = false;
};

class StormFixture : public ShellTest {
protected:
    const TBitmap& Master() const { return Form1->ImageOrig->Picture().Bitmap(); }
    const TBitmap& Working() const { return Form1->ImageCartas->Picture().Bitmap(); }

    // The working sheet holds the master at the current cell height: a plain copy in the
    // full view, the top strip of every cell in the compact one.
    ::testing::AssertionResult WorkingSheetMatchesView() const {
        if (Form1->Board.Expanded == 1) {
            if (Working().Pixels() != Master().Pixels()) {
                return ::testing::AssertionFailure() << "the working sheet is not the master";
            }
            return ::testing::AssertionSuccess();
        }
        for (int y = 0; y < 100; ++y) {
            const TPixel* working = Working().ScanLine(y);
            const TPixel* master =
                Master().ScanLine(y / Layout::CompactCardHeight * Layout::FullCardHeight +
                                  y % Layout::CompactCardHeight);
            for (int x = 0; x < Layout::BoardWidth; ++x) {
                if (working[x] != master[x]) {
                    return ::testing::AssertionFailure()
                           << "the compact working sheet is wrong at (" << x << ", " << y << ")";
                }
            }
        }
        return ::testing::AssertionSuccess();
    }

    // The board image holds, for every card, what painting it from its mark gives in the
    // current view: the card's face, the back cell, or the face inverted.
    ::testing::AssertionResult BoardMatchesMarks() const {
        const TCardBoard& cards = Form1->Board;
        const TBitmap& board = Form1->Image3->Picture().Bitmap();
        for (int column = 0; column < 13; ++column) {
            for (int row = 0; row < 4; ++row) {
                const TCardMark mark = cards.CardMarks[column][row];
                if (mark != mkTurn && mark != mkInvert && mark != mkShow) {
                    return ::testing::AssertionFailure()
                           << "card (" << column << ", " << row << ") holds mark " << mark;
                }
                const TRect cell = cards.CellRect(column, row);
                const TRect from = mark == mkTurn ? cards.CellRect(BackColumn, ExtrasRow) : cell;
                const TPixel flip = mark == mkInvert ? 0x00FFFFFF : 0;
                for (int y = 0; y < cell.Height(); ++y) {
                    const TPixel* want = Working().ScanLine(from.Top + y) + from.Left;
                    const TPixel* have = board.ScanLine(cell.Top + y) + cell.Left;
                    for (int x = 0; x < cell.Width(); ++x) {
                        if (have[x] != (want[x] ^ flip)) {
                            return ::testing::AssertionFailure()
                                   << "card (" << column << ", " << row << ") marked " << mark
                                   << " is wrong at (" << x << ", " << y << ")";
                        }
                    }
                }
            }
        }
        return ::testing::AssertionSuccess();
    }

    // The layout is the current view's: the create event's until the first switch, then the
    // view switch's table; the client size is the table's unless the user resized the window.
    ::testing::AssertionResult LayoutMatchesView(const TViewHistory& history) const {
        const TCardBoard& cards = Form1->Board;
        const bool full = cards.Expanded == 1;
        const int height = full ? 20 : 15;
        const int step = cards.CellHeight - 5;
        const int firstTop = history.Switched ? 2 : 0;
        const TButton* buttons[] = {Form1->ButtonGreen, Form1->ButtonTurn, Form1->ButtonShow,
                                    Form1->ButtonExpand, Form1->ButtonAgain};
        for (int k = 0; k < 5; ++k) {
            const TRect want{10, firstTop + k * step, 60, firstTop + k * step + height};
            if (buttons[k]->BoundsRect() != want) {
                const TRect have = buttons[k]->BoundsRect();
                return ::testing::AssertionFailure()
                       << buttons[k]->Caption() << " lies at (" << have.Left << ", " << have.Top
                       << ")-(" << have.Right << ", " << have.Bottom << ")";
            }
        }
        if (Form1->ButtonExpand->Caption() != (full ? "Colaps" : "Expand")) {
            return ::testing::AssertionFailure()
                   << "the view button reads " << Form1->ButtonExpand->Caption();
        }
        if (Form1->Image3->BoundsRect() !=
                TRect{Layout::BoardLeft, Layout::BoardTop, Layout::BoardLeft + Layout::BoardWidth,
                      Layout::BoardTop + Layout::Rows * cards.CellHeight} ||
            Form1->ImageCartas->Height() != 5 * cards.CellHeight) {
            return ::testing::AssertionFailure() << "the images do not fit the view";
        }
        if (Form1->BorderStyle() != (full ? bsSizeable : bsNone)) {
            return ::testing::AssertionFailure() << "the frame does not fit the view";
        }
        const int width = history.Switched ? Layout::SwitchedClientWidth : Layout::StartClientWidth;
        const int clientHeight = full ? Layout::FullClientHeight : Layout::CompactClientHeight;
        if (!history.Resized &&
            (Form1->ClientWidth() != width || Form1->ClientHeight() != clientHeight)) {
            return ::testing::AssertionFailure() << "the client area is " << Form1->ClientWidth()
                                                 << " x " << Form1->ClientHeight();
        }
        return ::testing::AssertionSuccess();
    }

    ::testing::AssertionResult Invariants(const TViewHistory& history) const {
        const TCardBoard& cards = Form1->Board;
        if (cards.MarkMode != mkTurn && cards.MarkMode != mkInvert && cards.MarkMode != mkShow) {
            return ::testing::AssertionFailure() << "mark mode " << cards.MarkMode;
        }
        const bool full = cards.Expanded == 1;
        if (cards.Expanded != 0 && !full) {
            return ::testing::AssertionFailure() << "Expanded is " << cards.Expanded;
        }
        if (cards.CellWidth != Layout::CardWidth ||
            cards.CellHeight != (full ? Layout::FullCardHeight : Layout::CompactCardHeight)) {
            return ::testing::AssertionFailure() << "the metrics do not fit the view";
        }
        if (cards.Dragging != 0 && cards.Dragging != 1) {
            return ::testing::AssertionFailure() << "Dragging is " << cards.Dragging;
        }
        if (Form1->Shape1->BoundsRect() !=
            TRect{0, 0, Form1->ClientWidth(), Form1->ClientHeight()}) {
            return ::testing::AssertionFailure() << "the backdrop does not fill the client area";
        }
        const TCurrentCard& current = Form1->CurrentCard;
        if (!TCardBoard::IsBoardCard(current.Column(), current.Row()) ||
            Form1->Image3->FocusRect() != cards.CellRect(current.Column(), current.Row())) {
            return ::testing::AssertionFailure() << "the focus mark is not on the current card";
        }
        if (Form1->Image3->Canvas().CopyMode() != SRCCOPY ||
            Form1->ImageCartas->Canvas().CopyMode() != SRCCOPY) {
            return ::testing::AssertionFailure() << "a copy mode was left changed";
        }
        if (const auto layout = LayoutMatchesView(history); !layout) {
            return layout;
        }
        if (const auto working = WorkingSheetMatchesView(); !working) {
            return working;
        }
        return BoardMatchesMarks();
    }

    // Binds a release handler to the board that marks the card as the program's does, then
    // throws; Restore puts the program's own back.
    void BindThrowingRelease() {
        Form1->Image3->OnMouseUp = [this](TObject* sender, TMouseButton button, TShiftState shift,
                                          int x, int y) {
            Form1->Image3MouseUp(sender, button, shift, x, y);
            ++throws_;
            throw Exception(ThrownText);
        };
    }
    void RestoreRelease() {
        Form1->Image3->OnMouseUp = [](TObject* sender, TMouseButton button, TShiftState shift,
                                      int x,
                                      int y) { Form1->Image3MouseUp(sender, button, shift, x, y); };
    }

    // The centre of a card as the current view shows it.
    static QPoint CardInView(int column, int row) {
        return Layout::CardCentre(column, row, Form1->Board.CellHeight);
    }

    std::size_t throws_ = 0; // how often the throwing handler has thrown
};

class EventStormTest : public StormFixture, public ::testing::WithParamInterface<unsigned> {};

TEST_P(EventStormTest, EveryEventLeavesAStateTheProgramCanBeIn) {
    TBoxCloser boxes;
    previousHandler = qInstallMessageHandler(QuietOutsideEvents);
    struct TRestore {
        ~TRestore() { qInstallMessageHandler(previousHandler); }
    } restore;
    std::mt19937 random(GetParam());
    auto pick = [&random](int low, int high) {
        return std::uniform_int_distribution<int>(low, high)(random);
    };
    const Qt::MouseButton buttons[] = {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton};
    const Qt::Key keys[] = {Qt::Key_Tab,   Qt::Key_Backtab, Qt::Key_Return, Qt::Key_Enter,
                            Qt::Key_Space, Qt::Key_Left,    Qt::Key_Right,  Qt::Key_Up,
                            Qt::Key_Down,  Qt::Key_Home,    Qt::Key_End};
    TViewHistory history;
    // How often the features came into play, so that a storm that missed one fails.
    struct {
        int Switches = 0, Drags = 0, DragEnds = 0, Resizes = 0;
    } seen;
    Qt::MouseButtons held; // the buttons the storm holds down
    // Qt remembers the buttons held from one test to the next: let them all go at the end.
    struct TAtEnd {
        std::function<void()> Run;
        ~TAtEnd() { Run(); }
    } letGo{[&] {
        for (Qt::MouseButton button : {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton}) {
            if ((held & button) != 0) {
                Release(QPoint(65, 1), button);
            }
        }
    }};
    std::ostringstream trail; // the events so far, to say what led to a failure
    for (int step = 0; step < EventsPerSeed; ++step) {
        // Mostly over the window, sometimes well outside it.
        const QPoint at(pick(-60, 620), pick(-60, 260));
        const Qt::MouseButton button = buttons[pick(0, 2)];
        const int expandedBefore = Form1->Board.Expanded;
        const int draggingBefore = Form1->Board.Dragging;
        bool released = false;
        // A mouse cannot press a button it holds already: the storm releases it instead.
        const auto release = [&](QPoint where, Qt::MouseButton which) {
            Release(where, which);
            held &= ~which;
            released = true;
            trail << "release " << which << " (" << where.x() << ", " << where.y() << ")\n";
        };
        const auto move = [&](QPoint where) {
            Move(where);
            trail << "move (" << where.x() << ", " << where.y() << ")\n";
        };
        // The window system gives the window a press only over it, or while the window holds
        // the pointer because another button is down: elsewhere the pointer only moves.
        const auto onlyAMove = [&](QPoint where) {
            if (held != Qt::NoButton || Widget()->rect().contains(where)) {
                return false;
            }
            move(where);
            return true;
        };
        const bool leftHeld = (held & Qt::LeftButton) != 0;
        switch (pick(0, 15)) {
        case 0:
        case 1:
            if ((held & button) != 0) {
                release(at, button);
                break;
            }
            if (onlyAMove(at)) {
                break;
            }
            Press(at, button);
            held |= button;
            trail << "press " << button << " (" << at.x() << ", " << at.y() << ")\n";
            break;
        case 2:
        case 3:
            // Also of a button not held: a window system can report a release whose press
            // went elsewhere.
            release(at, button);
            break;
        case 4:
        case 5:
        case 6:
            move(at);
            break;
        case 7:
            if ((held & button) != 0) {
                release(at, button);
                break;
            }
            if (onlyAMove(at)) {
                break;
            }
            Click(at, button);
            released = true;
            trail << "click " << button << " (" << at.x() << ", " << at.y() << ")\n";
            break;
        case 8:
            if (leftHeld) {
                release(at, Qt::LeftButton);
                break;
            }
            if (onlyAMove(at)) {
                break;
            }
            DoubleClick(at);
            released = true;
            trail << "double click (" << at.x() << ", " << at.y() << ")\n";
            break;
        case 9: {
            const Qt::Key key = keys[pick(0, static_cast<int>(std::size(keys)) - 1)];
            Key(key);
            trail << "key " << key << "\n";
            break;
        }
        case 10: {
            if (leftHeld) {
                release(at, Qt::LeftButton);
                break;
            }
            // A mode or reset button, to keep every mark in play.
            TButton* targets[] = {Form1->ButtonGreen, Form1->ButtonTurn, Form1->ButtonShow,
                                  Form1->ButtonAgain};
            const TButton* target = targets[pick(0, 3)];
            Click(CentreOf(*target));
            released = true;
            trail << "click " << target->Caption() << "\n";
            break;
        }
        case 11:
            if (leftHeld) {
                release(at, Qt::LeftButton);
                break;
            }
            Click(CentreOf(*Form1->ButtonExpand));
            released = true;
            trail << "click the view button\n";
            break;
        case 12: {
            if (leftHeld) {
                release(at, Qt::LeftButton);
                break;
            }
            // The start of a drag: a left press on the backdrop beside the buttons.
            const QPoint backdrop(pick(61, 69), pick(1, Form1->ClientHeight() - 2));
            Press(backdrop);
            held |= Qt::LeftButton;
            trail << "press on the backdrop (" << backdrop.x() << ", " << backdrop.y() << ")\n";
            break;
        }
        case 13:
        case 14:
            if (Form1->Board.Expanded == 1) {
                // As the window system reports a resize of the full view by its frame.
                const QSize size(pick(120, 900), pick(60, 500));
                Widget()->resize(size);
                trail << "resize to " << size.width() << " x " << size.height() << "\n";
                history.Resized = true;
                ++seen.Resizes;
            } else {
                move(at);
            }
            break;
        case 15: {
            // With no button held: the box takes the pointer while it is open.
            if (held != Qt::NoButton) {
                release(at, (held & Qt::LeftButton)    ? Qt::LeftButton
                            : (held & Qt::RightButton) ? Qt::RightButton
                                                       : Qt::MiddleButton);
                break;
            }
            const int column = pick(0, 12);
            const int row = pick(0, 3);
            BindThrowingRelease();
            Click(CardInView(column, row));
            RestoreRelease();
            released = true;
            trail << "throwing click on card (" << column << ", " << row << ")\n";
            break;
        }
        }
        trail << "  then: view " << Form1->Board.Expanded << ", dragging " << Form1->Board.Dragging
              << ", client " << Form1->ClientWidth() << " x " << Form1->ClientHeight()
              << ", window at (" << Form1->Left() << ", " << Form1->Top() << "), buttons held "
              << int(held) << "\n";
        seen.Drags += draggingBefore == 0 && Form1->Board.Dragging == 1 ? 1 : 0;
        seen.DragEnds += draggingBefore == 1 && Form1->Board.Dragging == 0 ? 1 : 0;
        if (Form1->Board.Expanded != expandedBefore) {
            ++seen.Switches;
            history = TViewHistory{true, false};
        }
        const auto failed = [&](const char* what) { return ::testing::AssertionFailure() << what; };
        ::testing::AssertionResult holds = Invariants(history);
        if (holds && released && Form1->Board.Dragging != 0) {
            holds = failed("a drag outlived a release");
        }
        if (holds && boxes.Seen().size() != throws_) {
            holds = failed("the exception box did not show once for every throwing handler");
        }
        ASSERT_TRUE(holds) << "after step " << step << ", seed " << GetParam() << ":\n"
                           << trail.str();
    }
    for (const TBoxSeen& box : boxes.Seen()) {
        EXPECT_EQ(box.Text, QString::fromUtf8(ThrownText));
    }
    std::printf("%d events: %d view switches, %d drags begun, %d ended, %d resizes, %zu "
                "handlers thrown\n",
                EventsPerSeed, seen.Switches, seen.Drags, seen.DragEnds, seen.Resizes, throws_);
    EXPECT_GT(seen.Switches, 10);
    EXPECT_GT(seen.Drags, 10);
    EXPECT_GT(seen.DragEnds, 10);
    EXPECT_GT(seen.Resizes, 10);
    EXPECT_GT(throws_, 10u);

    // What the window finally shows is the part of the board image that the view shows, as
    // far as the client area (which the user may have made smaller) reaches.
    Settle();
    const QImage screen = Screen();
    const TBitmap& board = Form1->Image3->Picture().Bitmap();
    const TRect shown =
        Intersect(TRect{0, 0, Layout::BoardWidth, Layout::Rows * Form1->Board.CellHeight},
                  TRect{0, 0, Form1->ClientWidth() - Layout::BoardLeft,
                        Form1->ClientHeight() - Layout::BoardTop});
    if (!shown.IsEmpty()) {
        EXPECT_TRUE(SameRect(screen, QPoint(Layout::BoardLeft, Layout::BoardTop), board, shown));
    }
}

INSTANTIATE_TEST_SUITE_P(Seeds, EventStormTest, ::testing::Values(1u, 2u, 3u, 20261215u));

// A release handler that marks a card and then fails: the box shows the failure, the card
// keeps its new mark, and the board agrees with the marks in both views afterwards.
using ThrowingHandlerTest = StormFixture;

TEST_F(ThrowingHandlerTest, TheBoxThenAConsistentBoardInBothViews) {
    TBoxCloser boxes;
    TViewHistory history;
    BindThrowingRelease();
    Click(CardInView(4, 2));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !boxes.Seen().empty(); }, 2000));
    EXPECT_EQ(boxes.Seen().front().Text, QString::fromUtf8(ThrownText));
    EXPECT_EQ(boxes.Seen().front().Title, QStringLiteral("Velmora"));
    EXPECT_EQ(Form1->Board.CardMarks[4][2], mkTurn);
    EXPECT_TRUE(Invariants(history));

    Click(CentreOf(*Form1->ButtonExpand));
    history.Switched = true;
    ASSERT_EQ(Form1->Board.Expanded, 0);
    EXPECT_TRUE(Invariants(history));
    Click(CentreOf(*Form1->ButtonGreen));
    Click(CardInView(0, 3));
    ASSERT_TRUE(QTest::qWaitFor([&] { return boxes.Seen().size() == 2; }, 2000));
    EXPECT_EQ(Form1->Board.CardMarks[0][3], mkInvert);
    EXPECT_TRUE(Invariants(history));

    Click(CentreOf(*Form1->ButtonExpand));
    ASSERT_EQ(Form1->Board.Expanded, 1);
    EXPECT_EQ(Form1->Board.CardMarks[4][2], mkTurn);
    EXPECT_EQ(Form1->Board.CardMarks[0][3], mkInvert);
    EXPECT_TRUE(Invariants(history));
    EXPECT_EQ(boxes.Seen().size(), 2u);
}

} // namespace
