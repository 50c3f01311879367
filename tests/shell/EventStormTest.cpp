// A long, seeded run of random input, in any order a user or a window system might produce:
// presses and releases of every button anywhere in and around the window, moves with and
// without a button held, releases with no press before them, keys. After every event the
// board must still agree with its marks, pixel for pixel, and nothing may have failed.
#include "ShellFixture.h"

#include <QTest>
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

class EventStormTest : public ShellTest, public ::testing::WithParamInterface<unsigned> {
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
            for (int x = 0; x < 468; ++x) {
                if (Working().Pixel(x, y) != Master().Pixel(x, y / 20 * 49 + y % 20)) {
                    return ::testing::AssertionFailure()
                           << "the compact working sheet is wrong at (" << x << ", " << y << ")";
                }
            }
        }
        return ::testing::AssertionSuccess();
    }

    // The board image holds, for every card, the picture its mark asks for.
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
                for (int y = 0; y < cell.Height(); ++y) {
                    for (int x = 0; x < cell.Width(); ++x) {
                        TPixel want = Working().Pixel(from.Left + x, from.Top + y);
                        if (mark == mkInvert) {
                            want = ~want & 0x00FFFFFF;
                        }
                        if (board.Pixel(cell.Left + x, cell.Top + y) != want) {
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

    ::testing::AssertionResult Invariants() const {
        const TCardBoard& cards = Form1->Board;
        if (cards.MarkMode != mkTurn && cards.MarkMode != mkInvert && cards.MarkMode != mkShow) {
            return ::testing::AssertionFailure() << "mark mode " << cards.MarkMode;
        }
        const bool full = cards.Expanded == 1;
        if (cards.Expanded != 0 && !full) {
            return ::testing::AssertionFailure() << "Expanded is " << cards.Expanded;
        }
        if (cards.CellWidth != 36 || cards.CellHeight != (full ? 49 : 20)) {
            return ::testing::AssertionFailure() << "the metrics do not fit the view";
        }
        // The window starts 548 wide; every switch lays it out 558 wide.
        const bool startWidth = full && Form1->ClientWidth() == 548;
        if ((Form1->ClientWidth() != 558 && !startWidth) ||
            Form1->ClientHeight() != (full ? 198 : 84)) {
            return ::testing::AssertionFailure() << "the client area is " << Form1->ClientWidth()
                                                 << " x " << Form1->ClientHeight();
        }
        if (Form1->Shape1->BoundsRect() !=
            TRect{0, 0, Form1->ClientWidth(), Form1->ClientHeight()}) {
            return ::testing::AssertionFailure() << "the backdrop does not fill the client area";
        }
        if (Form1->Image3->Canvas().CopyMode() != SRCCOPY) {
            return ::testing::AssertionFailure() << "the board's copy mode was left changed";
        }
        if (const auto working = WorkingSheetMatchesView(); !working) {
            return working;
        }
        return BoardMatchesMarks();
    }
};

TEST_P(EventStormTest, TheBoardAlwaysAgreesWithItsMarks) {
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
    const Qt::Key keys[] = {Qt::Key_Tab, Qt::Key_Backtab, Qt::Key_Return, Qt::Key_Enter,
                            Qt::Key_Space};
    std::ostringstream trail; // the events so far, to say what led to a failure
    for (int step = 0; step < 600; ++step) {
        // Mostly over the window, sometimes well outside it.
        const QPoint at(pick(-60, 620), pick(-60, 260));
        const Qt::MouseButton button = buttons[pick(0, 2)];
        switch (pick(0, 9)) {
        case 0:
        case 1:
            Press(at, button);
            trail << "press " << button << " (" << at.x() << ", " << at.y() << ")\n";
            break;
        case 2:
        case 3:
            Release(at, button);
            trail << "release " << button << " (" << at.x() << ", " << at.y() << ")\n";
            break;
        case 4:
        case 5:
            Move(at);
            trail << "move (" << at.x() << ", " << at.y() << ")\n";
            break;
        case 6:
        case 7:
            Click(at, button);
            trail << "click " << button << " (" << at.x() << ", " << at.y() << ")\n";
            break;
        case 8: {
            const Qt::Key key = keys[pick(0, 4)];
            Key(key);
            trail << "key " << key << "\n";
            break;
        }
        case 9: {
            // A mode or reset button, to keep every mark in play.
            TButton* targets[] = {Form1->ButtonGreen, Form1->ButtonTurn, Form1->ButtonShow,
                                  Form1->ButtonAgain};
            const TButton* target = targets[pick(0, 3)];
            Click(CentreOf(*target));
            trail << "click " << target->Caption() << "\n";
            break;
        }
        }
        ASSERT_TRUE(Invariants()) << "after step " << step << ", seed " << GetParam() << ":\n"
                                  << trail.str();
    }
    EXPECT_TRUE(boxes.Seen().empty()) << boxes.Seen().front().Text.toStdString();

    // What the window finally shows is the part of the board image that the view shows.
    Settle();
    const QImage screen = Screen();
    const TBitmap& board = Form1->Image3->Picture().Bitmap();
    EXPECT_TRUE(
        SameRect(screen, QPoint(70, 1), board, TRect{0, 0, 468, 4 * Form1->Board.CellHeight}));
}

INSTANTIATE_TEST_SUITE_P(Seeds, EventStormTest, ::testing::Values(1u, 2u, 3u, 20261215u));

} // namespace
