// The board with the keyboard: the keys that move the current card, Space and Enter on the
// board, the focus mark over the current card on screen, and what screen readers are told.
#include "ShellFixture.h"

#include <QAccessible>
#include <QPushButton>
#include <QTest>
#include <string>
#include <utility>
#include <vector>

namespace {

using TKeyPress = std::pair<Qt::Key, Qt::KeyboardModifiers>;

class BoardKeysTest : public ShellTest {
protected:
    // The null test keeps a window without a focus widget from counting as focused, whatever
    // StandIn() returns.
    bool BoardFocused() const {
        return Widget()->focusWidget() != nullptr &&
               Widget()->focusWidget() == Form1->Image3->StandIn();
    }

    // Tabs on from wherever the focus is, as a user would, until the board has it.
    void TabOntoTheBoard() {
        // Sends no key if the board already has the focus, so a test can call this again after
        // clicking buttons. The limit of six keeps the loop from running on when the board cannot
        // be reached.
        for (int tab = 0; tab < 6 && !BoardFocused(); ++tab) {
            Key(Qt::Key_Tab);
        }
        Settle();
        ASSERT_TRUE(BoardFocused()) << "six Tabs did not reach the board";
    }

    // Settles once, after the last key, so what is checked afterwards is the outcome of the whole
    // sequence and not of each step.
    void Keys(const std::vector<TKeyPress>& keys) {
        for (const auto& [key, modifiers] : keys) {
            Key(key, modifiers);
        }
        Settle();
    }

    // Cards are given as points throughout: x is the column, y the row.
    QPoint Current() const { return QPoint(Form1->CurrentCard.Column(), Form1->CurrentCard.Row()); }

    // The card's rectangle in the window, in the view now shown.
    static QRect CardInWindow(QPoint card) {
        // The height depends on the view, 49 in the full one and 20 in the compact one, so it is
        // read at each call. A rectangle taken before a view switch does not fit the screen after
        // it.
        const int height = Form1->Board.CellHeight;
        return QRect(Layout::CardOrigin(card.x(), card.y(), height),
                     QSize(Layout::CardWidth, height));
    }

    static QRect BoardInWindow() {
        return QRect(Layout::BoardLeft, Layout::BoardTop, Layout::BoardWidth,
                     Layout::Rows * Form1->Board.CellHeight);
    }

    // Copies the pixels row by row, so that they can be compared after the bitmap itself has been
    // painted on.
    static std::vector<TPixel> Pixels(const TBitmap& bitmap) {
        std::vector<TPixel> pixels;
        for (int y = 0; y < bitmap.Height(); ++y) {
            for (int x = 0; x < bitmap.Width(); ++x) {
                pixels.push_back(bitmap.Pixel(x, y));
            }
        }
        return pixels;
    }

    // Whether the two screens show the same pixels in the rectangle, except inside `skip`.
    static ::testing::AssertionResult SameScreen(const QImage& a, const QImage& b,
                                                 const QRect& area, const QRect& skip = {}) {
        // QRect's right() and bottom() are the last column and row inside it, hence <=. The
        // default skip is an empty rectangle, which contains no point. Pass the earlier screen as
        // `a`: the message reports its pixel as what "was" there.
        for (int y = area.top(); y <= area.bottom(); ++y) {
            for (int x = area.left(); x <= area.right(); ++x) {
                if (skip.contains(x, y)) {
                    continue;
                }
                if (ScreenPixel(a, x, y) != ScreenPixel(b, x, y)) {
                    return ::testing::AssertionFailure()
                           << "(" << x << ", " << y << ") is " << std::hex << ScreenPixel(b, x, y)
                           << ", was " << ScreenPixel(a, x, y);
                }
            }
        }
        return ::testing::AssertionSuccess();
    }
};

// Keys from the start, on the board, and the card they end on.
struct TMoveCase {
    const char* Name;
    std::vector<TKeyPress> Keys;
    QPoint Card;
};

std::ostream& operator<<(std::ostream& out, const TMoveCase& c) {
    return out << c.Name;
}

class MoveKeyTest : public BoardKeysTest, public ::testing::WithParamInterface<TMoveCase> {};

TEST_P(MoveKeyTest, TheKeysMoveTheCurrentCardAndMarkNothing) {
    TabOntoTheBoard();
    ASSERT_EQ(Current(), QPoint(0, 0)) << "the current card starts at the ace of clubs";
    // A copy, not a reference: the marks are compared with it after the keys have been handled.
    const TCardBoard before = Form1->Board;
    Keys(GetParam().Keys);
    EXPECT_EQ(Current(), GetParam().Card);
    EXPECT_TRUE(BoardFocused());
    // The focus rectangle is in the coordinates of the board's bitmap, not of the window, so it is
    // compared with CellRect and not with CardInWindow.
    EXPECT_EQ(Form1->Image3->FocusRect(), Form1->Board.CellRect(Current().x(), Current().y()));
    for (int column = 0; column < Layout::Columns; ++column) {
        for (int row = 0; row < Layout::Rows; ++row) {
            EXPECT_EQ(Form1->Board.CardMarks[column][row], before.CardMarks[column][row]);
        }
    }
    EXPECT_EQ(Form1->Board.MarkMode, before.MarkMode);
}

constexpr Qt::KeyboardModifiers None = Qt::NoModifier;
constexpr Qt::KeyboardModifiers Ctrl = Qt::ControlModifier;

// The last key often proves the point. Right after End stays at (12, 1), so a row does not wrap
// into the next. Ctrl+Home is pressed at (11, 3), where Home alone would give (0, 3). Qt adds
// KeypadModifier to arrows from the keypad, so a check for no modifiers at all would miss them.
INSTANTIATE_TEST_SUITE_P(
    Board, MoveKeyTest,
    ::testing::Values(
        TMoveCase{"RightAndDown", {{Qt::Key_Right, None}, {Qt::Key_Down, None}}, QPoint(1, 1)},
        TMoveCase{
            "LeftAndUpStopAtTheEdge", {{Qt::Key_Left, None}, {Qt::Key_Up, None}}, QPoint(0, 0)},
        TMoveCase{"EndGoesToTheKingOfTheRow",
                  {{Qt::Key_Down, None}, {Qt::Key_End, None}, {Qt::Key_Right, None}},
                  QPoint(12, 1)},
        TMoveCase{"HomeGoesToTheAceOfTheRow",
                  {{Qt::Key_Down, None}, {Qt::Key_Right, None}, {Qt::Key_Home, None}},
                  QPoint(0, 1)},
        TMoveCase{"CtrlEndGoesToTheLastCardAndDownStaysThere",
                  {{Qt::Key_End, Ctrl}, {Qt::Key_Down, None}, {Qt::Key_Right, None}},
                  QPoint(12, 3)},
        TMoveCase{"CtrlHomeGoesToTheFirstCard",
                  {{Qt::Key_End, Ctrl}, {Qt::Key_Left, None}, {Qt::Key_Home, Ctrl}},
                  QPoint(0, 0)},
        TMoveCase{"TheKeypadArrowsMoveToo",
                  {{Qt::Key_Right, Qt::KeypadModifier}, {Qt::Key_Down, Qt::KeypadModifier}},
                  QPoint(1, 1)}),
    [](const auto& info) { return std::string(info.param.Name); });

// Space in a mode, in a view: the current card gets the mode's mark, as a release over it would.
struct TSpaceCase {
    const char* Name;
    // A pointer to a member, since the cases are made before the test's fixture is set up; it is
    // applied to Form1 only when the test runs.
    TButton* TForm1::*Mode; // the mode button clicked first, if any
    bool Compact;
    TCardMark Mark;
};

std::ostream& operator<<(std::ostream& out, const TSpaceCase& c) {
    return out << c.Name;
}

class SpaceTest : public BoardKeysTest, public ::testing::WithParamInterface<TSpaceCase> {};

TEST_P(SpaceTest, SpaceMarksTheCurrentCardAloneAndRepaintsOnlyIt) {
    const TSpaceCase& space = GetParam();
    // The view and the mode are chosen before the board is given the focus and the card is moved
    // to, so that these clicks come before the state is copied and the recording begins.
    if (space.Compact) {
        Click(CentreOf(*Form1->ButtonExpand));
    }
    if (space.Mode != nullptr) {
        Click(CentreOf(*(Form1->*space.Mode)));
    }
    TabOntoTheBoard();
    Keys({{Qt::Key_Right, None},
          {Qt::Key_Right, None},
          {Qt::Key_Right, None},
          {Qt::Key_Down, None},
          {Qt::Key_Down, None}});
    ASSERT_EQ(Current(), QPoint(3, 2));
    const TCardBoard before = Form1->Board;
    // Created after the arrow keys have settled, so that only the repaint caused by Space is
    // recorded.
    PaintRecorder recorder(Widget());
    Keys({{Qt::Key_Space, None}});

    for (int column = 0; column < Layout::Columns; ++column) {
        for (int row = 0; row < Layout::Rows; ++row) {
            const bool current = column == 3 && row == 2;
            EXPECT_EQ(Form1->Board.CardMarks[column][row],
                      current ? space.Mark : before.CardMarks[column][row])
                << column << ", " << row;
        }
    }
    EXPECT_EQ(Form1->Board.MarkMode, before.MarkMode);
    EXPECT_EQ(Form1->Board.CurColumn, 3);
    EXPECT_EQ(Form1->Board.CurRow, 2);
    // Compared for equality: a repaint of a neighbour or of the whole board fails as surely as a
    // missing one.
    EXPECT_EQ(recorder.Painted, CardRepaint(*Widget(), CardInWindow(QPoint(3, 2))));
    EXPECT_TRUE(BoardFocused());

    // The pixels are those a release over the card paints.
    const TRect cell = Form1->Board.CellRect(3, 2);
    const TBitmap& board = Form1->Image3->Picture().Bitmap();
    const TBitmap& sheet = Form1->ImageCartas->Picture().Bitmap();
    // A turned card shows the back, which has one cell of its own on the sheet; for the other
    // marks the picture lies in the same cell on the sheet as on the board.
    const TRect from = space.Mark == mkTurn ? Form1->Board.CellRect(BackColumn, ExtrasRow) : cell;
    for (int y = 0; y < cell.Height(); ++y) {
        for (int x = 0; x < cell.Width(); ++x) {
            TPixel want = sheet.Pixel(from.Left + x, from.Top + y);
            if (space.Mark == mkInvert) {
                // Inverts the three colour bytes and clears the top one, which ~ would have set:
                // 0xFF0000 becomes 0x00FFFF, not 0xFF00FFFF.
                want = ~want & 0x00FFFFFF;
            }
            ASSERT_EQ(board.Pixel(cell.Left + x, cell.Top + y), want) << x << ", " << y;
        }
    }
}

// The first case clicks no mode button and so pins the mode the program starts in. ShowAfterTurn
// presses Space on a card that was never turned: its face is already up, and the repaint is
// expected all the same.
INSTANTIATE_TEST_SUITE_P(
    Board, SpaceTest,
    ::testing::Values(TSpaceCase{"TurnRightAfterStart", nullptr, false, mkTurn},
                      TSpaceCase{"Invert", &TForm1::ButtonGreen, false, mkInvert},
                      TSpaceCase{"ShowAfterTurn", &TForm1::ButtonShow, false, mkShow},
                      TSpaceCase{"InvertInTheCompactView", &TForm1::ButtonGreen, true, mkInvert},
                      TSpaceCase{"TurnInTheCompactView", &TForm1::ButtonTurn, true, mkTurn}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(BoardKeysTest, EnterOnTheBoardClicksTheDefaultButtonAndTheFocusStays) {
    TabOntoTheBoard();
    EXPECT_TRUE(Form1->ButtonGreen->Handle()->isDefault()) << "Invert wears the border";
    // The board has the focus, yet Return has to reach the default button: the mode changes to
    // invert while the focus stays put.
    Keys({{Qt::Key_Return, None}});
    EXPECT_EQ(Form1->Board.MarkMode, mkInvert);
    EXPECT_TRUE(BoardFocused());
    // Then Space inverts the current card.
    Keys({{Qt::Key_Space, None}});
    EXPECT_EQ(Form1->Board.CardMarks[0][0], mkInvert);
}

TEST_F(BoardKeysTest, AClickOnACardLeavesTheFocusWhereItIs) {
    TabOntoTheBoard();
    Click(CardCentre(5, 1));
    Settle();
    EXPECT_EQ(Form1->Board.CardMarks[5][1], mkTurn);
    EXPECT_TRUE(BoardFocused());
    EXPECT_EQ(Current(), QPoint(0, 0)) << "a click does not move the current card";

    // Two Tabs lead from the board to ButtonTurn, which pins the tab order too. The button is only
    // focused, not clicked; the card below is turned because that is still the mode from the
    // start.
    Key(Qt::Key_Tab);
    Key(Qt::Key_Tab);
    Settle();
    ASSERT_EQ(Widget()->focusWidget(), Form1->ButtonTurn->Handle());
    Click(CardCentre(6, 2));
    Settle();
    EXPECT_EQ(Form1->Board.CardMarks[6][2], mkTurn);
    EXPECT_EQ(Widget()->focusWidget(), Form1->ButtonTurn->Handle());
}

TEST_F(BoardKeysTest, TheCurrentCardKeepsItsPlaceAcrossViewSwitchesAndAgain) {
    TabOntoTheBoard();
    // End goes to (12, 0), Left to (11, 0), Down to (11, 1), and Space turns that card.
    Keys({{Qt::Key_End, None}, {Qt::Key_Left, None}, {Qt::Key_Down, None}, {Qt::Key_Space, None}});
    ASSERT_EQ(Current(), QPoint(11, 1));
    Click(CentreOf(*Form1->ButtonExpand));
    Click(CentreOf(*Form1->ButtonAgain));
    TabOntoTheBoard();
    EXPECT_EQ(Current(), QPoint(11, 1));
    // Column 11 starts at 11 x 36 = 396 in either view. Row 1 starts at 20 in the compact view and
    // at 49 in the full one, as the last check of this test expects.
    EXPECT_EQ(Form1->Image3->FocusRect(), (TRect{396, 20, 432, 40}));
    EXPECT_EQ(Form1->Board.CardMarks[11][1], mkShow);
    // Again brought the face back but left the mode as it was, so Space turns the card once more.
    Keys({{Qt::Key_Space, None}});
    EXPECT_EQ(Form1->Board.CardMarks[11][1], mkTurn);
    Click(CentreOf(*Form1->ButtonExpand));
    TabOntoTheBoard();
    EXPECT_EQ(Current(), QPoint(11, 1));
    EXPECT_EQ(Form1->Image3->FocusRect(), (TRect{396, 49, 432, 98}));
}

// The focus mark, in either view (and, in shell_tests_scaled, on a screen scaled by 2).
class FocusMarkTest : public BoardKeysTest, public ::testing::WithParamInterface<bool> {};

TEST_P(FocusMarkTest, TheMarkIsDrawnOverTheCurrentCardOnScreenOnlyAndGoesWithTheFocus) {
    if (GetParam()) {
        Click(CentreOf(*Form1->ButtonExpand));
        Settle();
    }
    // The height of the current view is passed so that the click hits the card in the compact view
    // as well.
    Click(Layout::CardCentre(2, 0, Form1->Board.CellHeight)); // a turned card under the mark, too
    Settle();
    // Both snapshots are taken after the click and before the board gets the focus, so a later
    // difference comes from the mark and not from the turned card.
    const std::vector<TPixel> bitmap = Pixels(Form1->Image3->Picture().Bitmap());
    const QImage unfocused = Screen();

    TabOntoTheBoard();
    Keys({{Qt::Key_Right, None}, {Qt::Key_Right, None}});
    const QImage focused = Screen();
    const QRect card = CardInWindow(QPoint(2, 0));
    // Outside the current card the board is as it was; on its edge lie two rings of black and
    // white, each pixel whole (on a scaled screen every device pixel of it alike).
    EXPECT_TRUE(SameScreen(unfocused, focused, BoardInWindow(), card));
    // Taking 2 pixels off each side leaves the inside of the card, 32 x 45 of 36 x 49 in the full
    // view, which the mark must not touch.
    EXPECT_TRUE(SameScreen(unfocused, focused, card.adjusted(2, 2, -2, -2)));
    int black = 0;
    int white = 0;
    for (int y = card.top(); y <= card.bottom(); ++y) {
        for (int x = card.left(); x <= card.right(); ++x) {
            // Only the border two pixels wide is judged here: 36 x 49 - 32 x 45 = 324 pixels in
            // the full view.
            if (card.adjusted(2, 2, -2, -2).contains(x, y)) {
                continue;
            }
            const TPixel pixel = ScreenPixel(focused, x, y);
            ASSERT_TRUE(pixel == 0x000000 || pixel == 0xFFFFFF)
                << "(" << x << ", " << y << ") is " << std::hex << pixel;
            (pixel == 0 ? black : white) += 1;
        }
    }
    EXPECT_GT(black, 0);
    EXPECT_GT(white, 0);
    EXPECT_EQ(Pixels(Form1->Image3->Picture().Bitmap()), bitmap) << "the mark is in the bitmap";

    // The mark follows the current card, and goes with the focus; only the cards it leaves and
    // reaches are repainted.
    PaintRecorder recorder(Widget());
    Keys({{Qt::Key_Left, None}});
    // Cut down to the board, so that whatever is repainted elsewhere in the window does not count.
    // The card left and the card reached must both be there.
    EXPECT_EQ(recorder.Painted & BoardInWindow(),
              QRegion(card) + QRegion(CardInWindow(QPoint(1, 0))));
    // The recorder adds up what is painted, so it is emptied before the next step; otherwise the
    // card at (2, 0) would still be counted.
    recorder.Painted = QRegion();
    Key(Qt::Key_Tab);
    Settle();
    ASSERT_FALSE(BoardFocused());
    EXPECT_EQ(recorder.Painted & BoardInWindow(), QRegion(CardInWindow(QPoint(1, 0))));
    EXPECT_TRUE(SameScreen(unfocused, Screen(), BoardInWindow()));
    EXPECT_EQ(Pixels(Form1->Image3->Picture().Bitmap()), bitmap);
}

INSTANTIATE_TEST_SUITE_P(Board, FocusMarkTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Compact" : "Full"; });

// What screen readers find on the board while it has the focus. (Whether they are told of it,
// and say it, is for the end-to-end test with Orca: Qt tells nothing on the offscreen platform.)
class BoardAccessibilityTest : public BoardKeysTest {
protected:
    static QAccessibleInterface* Table() {
        return QAccessible::queryAccessibleInterface(Form1->Image3->StandIn());
    }

    static QAccessibleInterface* Cell(int column, int row) {
        // cellAt takes the row first, while this helper takes the column first like the rest of
        // the tests.
        return Table()->tableInterface()->cellAt(row, column);
    }

    static QString Text(QAccessibleInterface* cell) {
        // The end position is exclusive, so the character count gives the whole text.
        return cell->textInterface()->text(0, cell->textInterface()->characterCount());
    }

    // The cells that say they have the focus.
    static std::vector<QString> FocusedCells() {
        // Collects every match instead of stopping at the first, so that two cells claiming the
        // focus at once fail the comparison with a list of one.
        std::vector<QString> focused;
        for (int row = 0; row < Layout::Rows; ++row) {
            for (int column = 0; column < Layout::Columns; ++column) {
                if (Cell(column, row)->state().focused) {
                    focused.push_back(Cell(column, row)->text(QAccessible::Name));
                }
            }
        }
        return focused;
    }
};

TEST_F(BoardAccessibilityTest, TheCurrentCellHasTheFocusWhileTheBoardHasIt) {
    // Before any Tab the table can take the focus but does not have it, and then no cell may claim
    // it either, although there is already a current card.
    EXPECT_FALSE(Table()->state().focused);
    EXPECT_TRUE(Table()->state().focusable);
    EXPECT_TRUE(FocusedCells().empty());
    TabOntoTheBoard();
    EXPECT_TRUE(Table()->state().focused);
    EXPECT_EQ(FocusedCells(), std::vector<QString>{"Ace of clubs"});
    EXPECT_TRUE(Cell(0, 0)->state().focusable);
    Keys({{Qt::Key_Right, None}, {Qt::Key_Down, None}});
    EXPECT_EQ(FocusedCells(), std::vector<QString>{"Two of spades"});
    Key(Qt::Key_Tab);
    Settle();
    EXPECT_FALSE(Table()->state().focused);
    EXPECT_TRUE(FocusedCells().empty());
}

TEST_F(BoardAccessibilityTest, ACellsTextIsItsNameAndItsMark) {
    EXPECT_EQ(Text(Cell(11, 2)), QStringLiteral("Queen of hearts, face up"));
    TabOntoTheBoard();
    // Return clicks the default button, which sets the invert mode, and Space then inverts the
    // current card, the ace of clubs at (0, 0).
    Keys({{Qt::Key_Return, None}, {Qt::Key_Space, None}});
    QAccessibleInterface* cell = Cell(0, 0);
    EXPECT_EQ(Text(cell), QStringLiteral("Ace of clubs, inverted"));
    EXPECT_EQ(cell->text(QAccessible::Name), QStringLiteral("Ace of clubs"));
    EXPECT_EQ(cell->text(QAccessible::Description), QStringLiteral("inverted"));
    // Part of the text, and where it lies: on the card.
    EXPECT_EQ(cell->textInterface()->text(4, 12), QStringLiteral("of clubs"));
    // Any character within the text gives the rectangle of the whole card. The text has 22
    // characters, so position 99 lies past its end and gives an empty rectangle.
    EXPECT_EQ(cell->textInterface()->characterRect(3), cell->rect());
    EXPECT_EQ(cell->textInterface()->characterRect(99), QRect());
}

} // namespace
