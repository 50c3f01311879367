// The window as a screen reader sees it through Qt's accessibility interfaces: the window, its
// buttons and the board as a table of named cards that carry their marks and can be pressed.
#include "ShellFixture.h"
#include "platform/GridChanges.h"
#include "platform/Translations.h"

#include <QAccessible>
#include <QLocale>
#include <QMessageBox>
#include <QPaintEvent>
#include <QRegion>
#include <QTest>
#include <memory>
#include <ostream>
#include <set>
#include <utility>

// Where gtest looks for it: by the cell's own namespace.
static void PrintTo(const TGridCell& cell, std::ostream* out) {
    *out << "(" << cell.Column << ", " << cell.Row << ")";
}

namespace {

// Common ground of the tests below. The helpers ask Qt anew on each call, from the window down to
// the board table and its cells, so a test can hide the board or change the view between two calls
// and still see the tree as it is then.
class AccessibilityTest : public ShellTest {
protected:
    QAccessibleInterface* WindowInterface() const {
        // Qt keeps the interface in its own cache and owns it, so neither this pointer nor those
        // reached through it are deleted here.
        return QAccessible::queryAccessibleInterface(Widget());
    }

    // The window's children with the table role.
    std::vector<QAccessibleInterface*> Tables() const {
        std::vector<QAccessibleInterface*> tables;
        QAccessibleInterface* window = WindowInterface();
        for (int index = 0; index < window->childCount(); ++index) {
            QAccessibleInterface* child = window->child(index);
            if (child != nullptr && child->role() == QAccessible::Table) {
                tables.push_back(child);
            }
        }
        return tables;
    }

    // Null both when there is no table and when there is more than one, so a second table in the
    // window is not silently taken for the board.
    QAccessibleInterface* Board() const {
        const std::vector<QAccessibleInterface*> tables = Tables();
        return tables.size() == 1 ? tables.front() : nullptr;
    }

    // Needs exactly one table in the window, because Board() is used here without a check. The
    // arguments swap places on the way: the tests and CardMarks put the column first, while Qt's
    // table interface puts the row first. Without the swap the queen of hearts, column 11 and row
    // 2, would be looked up in row 11 of a table of four rows.
    QAccessibleInterface* Cell(int column, int row) const {
        return Board()->tableInterface()->cellAt(row, column);
    }

    // The tests read the mark from the description, which keeps it apart from the card's name.
    static QString Mark(QAccessibleInterface* cell) { return cell->text(QAccessible::Description); }

    // What the board image shows of a card, in the window's coordinates, in the view now shown.
    QRect CardInWindow(int column, int row) const {
        // Read at the time of the call, since the view button switches the height between 49 and
        // 20; a rectangle kept from before the switch no longer fits.
        const int height = Form1->Board.CellHeight;
        // The board's corner lies at (70, 1) and a card is 36 wide in both views. Column 11, row 2
        // of the full view gives x = 70 + 396 = 466 and y = 1 + 98 = 99, with a size of 36 by 49.
        return QRect(70 + 36 * column, 1 + height * row, 36, height);
    }

    // Accessible rectangles are in screen coordinates. Moving the corner is enough, because the
    // mapping shifts a rectangle and leaves its size alone.
    QRect OnScreen(const QRect& inWindow) const {
        return QRect(Widget()->mapToGlobal(inWindow.topLeft()), inWindow.size());
    }

    // The press is delivered later by the event loop, so a caller has to wait with qWaitFor or
    // Settle() before it looks at the board. A failed ASSERT leaves only this helper; the calling
    // test runs on and fails at its own checks.
    void PressCell(int column, int row) {
        QAccessibleInterface* cell = Cell(column, row);
        ASSERT_NE(cell, nullptr);
        ASSERT_NE(cell->actionInterface(), nullptr);
        cell->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    }
};

TEST_F(AccessibilityTest, TheWindowIsAWindowNamedAfterTheProgram) {
    QAccessibleInterface* window = WindowInterface();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->role(), QAccessible::Window);
    EXPECT_EQ(window->text(QAccessible::Name), QStringLiteral("Velmora"));
}

// Checks the children in both directions: the index of a child leads back to the same place and
// its parent is the window. A screen reader walks the tree both ways, and a mismatch would make it
// lose its position.
TEST_F(AccessibilityTest, TheWindowHoldsTheFiveButtonsAndOneBoardTable) {
    QAccessibleInterface* window = WindowInterface();
    QStringList buttons;
    for (int index = 0; index < window->childCount(); ++index) {
        QAccessibleInterface* child = window->child(index);
        ASSERT_NE(child, nullptr) << "child " << index;
        EXPECT_EQ(window->indexOfChild(child), index);
        EXPECT_EQ(child->parent(), window);
        if (child->role() == QAccessible::Button) {
            buttons << child->text(QAccessible::Name);
        }
    }
    // Sorted so that the test depends on which buttons there are and not on the order in which the
    // window lists them.
    buttons.sort();
    EXPECT_EQ(buttons, (QStringList{"Again", "Colaps", "Invert", "Show", "Turn"}));
    ASSERT_EQ(Tables().size(), 1u);
    QAccessibleInterface* board = Board();
    EXPECT_EQ(board->text(QAccessible::Name), QStringLiteral("Cards"));
    // Thirteen columns of 36 make the width of 468, and four rows of 49 make the height of 196.
    EXPECT_EQ(board->rect(), OnScreen(QRect(70, 1, 468, 196)));
    ASSERT_NE(board->tableInterface(), nullptr);
    EXPECT_EQ(board->tableInterface()->rowCount(), 4);
    EXPECT_EQ(board->tableInterface()->columnCount(), 13);
    EXPECT_EQ(board->childCount(), 52);
}

TEST_F(AccessibilityTest, EveryCardHasItsOwnCellRowByRowWithItsNameAndMark) {
    QAccessibleInterface* board = Board();
    ASSERT_NE(board, nullptr);
    std::set<QString> names;
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 13; ++column) {
            QAccessibleInterface* cell = Cell(column, row);
            ASSERT_NE(cell, nullptr) << column << ", " << row;
            EXPECT_EQ(cell->role(), QAccessible::Cell);
            // The same object each time it is asked for, and the child at its place.
            EXPECT_EQ(cell, Cell(column, row));
            // Children are numbered along the rows: column 6 of row 2 is child 2 * 13 + 6 = 32.
            // The board's child list and its table interface must agree on this, or the same card
            // would have two places.
            EXPECT_EQ(board->child(row * 13 + column), cell);
            EXPECT_EQ(board->indexOfChild(cell), row * 13 + column);
            EXPECT_EQ(cell->parent(), board);
            QAccessibleTableCellInterface* place = cell->tableCellInterface();
            ASSERT_NE(place, nullptr);
            EXPECT_EQ(place->rowIndex(), row);
            EXPECT_EQ(place->columnIndex(), column);
            EXPECT_EQ(place->table(), board);
            EXPECT_EQ(Mark(cell), QStringLiteral("face up"));
            names.insert(cell->text(QAccessible::Name));
        }
    }
    // The set drops duplicates, so a size of 52 proves that no two cards share a name.
    EXPECT_EQ(names.size(), 52u);
    // One past the last column, one past the last row and a negative column all give null. The
    // column needs a check of its own: turned straight into a child number, column 13 of row 0
    // would be 13, which is the first card of row 1.
    EXPECT_EQ(Cell(13, 0), nullptr);
    EXPECT_EQ(Cell(0, 4), nullptr);
    EXPECT_EQ(Cell(-1, 0), nullptr);
}

struct TNameCase {
    int Column;
    int Row;
    const char* Name;
};

class CardNameTest : public AccessibilityTest, public ::testing::WithParamInterface<TNameCase> {};

// Ties the column header to the card's name: the header is the name's first word, so "Queen of
// hearts" requires column 11 to be headed "Queen".
TEST_P(CardNameTest, ACellIsNamedAfterTheCardTheBoardShowsThere) {
    const TNameCase& card = GetParam();
    EXPECT_EQ(Cell(card.Column, card.Row)->text(QAccessible::Name), QString(card.Name));
    EXPECT_EQ(Board()->tableInterface()->columnDescription(card.Column),
              QString(card.Name).section(' ', 0, 0));
}

// The cases touch all four rows and include the first and the last card, so swapped suits or a
// shifted rank would show.
INSTANTIATE_TEST_SUITE_P(
    Board, CardNameTest,
    ::testing::Values(TNameCase{0, 0, "Ace of clubs"}, TNameCase{1, 1, "Two of spades"},
                      TNameCase{9, 3, "Ten of diamonds"}, TNameCase{10, 1, "Jack of spades"},
                      TNameCase{11, 2, "Queen of hearts"}, TNameCase{12, 3, "King of diamonds"}));

TEST_F(AccessibilityTest, RowsAreDescribedBySuit) {
    QAccessibleTableInterface* table = Board()->tableInterface();
    EXPECT_EQ(table->rowDescription(0), QStringLiteral("Clubs"));
    EXPECT_EQ(table->rowDescription(1), QStringLiteral("Spades"));
    EXPECT_EQ(table->rowDescription(2), QStringLiteral("Hearts"));
    EXPECT_EQ(table->rowDescription(3), QStringLiteral("Diamonds"));
}

// Tests both directions of the geometry: from a cell to its rectangle, and from a point on the
// screen back to the cell.
TEST_F(AccessibilityTest, EachCellLiesOnItsCardAndIsFoundThere) {
    QAccessibleInterface* window = WindowInterface();
    QAccessibleInterface* board = Board();
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 13; ++column) {
            const QRect card = OnScreen(CardInWindow(column, row));
            EXPECT_EQ(Cell(column, row)->rect(), card) << column << ", " << row;
            EXPECT_EQ(board->childAt(card.center().x(), card.center().y()), Cell(column, row));
            // QRect's right() and bottom() are the last pixels inside the rectangle. For column 0
            // that is x = 70 + 35 = 105 in the window, while the next card starts at 106, so an
            // error of one pixel at the border is caught here.
            EXPECT_EQ(board->childAt(card.right(), card.bottom()), Cell(column, row));
        }
    }
    // childAt descends one level at a time: the window answers with the board, and the board in
    // turn with the cell.
    const QPoint onBoard = OnScreen(CardInWindow(4, 2)).center();
    EXPECT_EQ(window->childAt(onBoard.x(), onBoard.y()), board);
    // The point at x = 65 lies five pixels left of the board's edge at 70, so the board must not
    // claim it for a cell.
    const QPoint onBackdrop = Widget()->mapToGlobal(QPoint(65, 100));
    EXPECT_EQ(board->childAt(onBackdrop.x(), onBackdrop.y()), nullptr);
}

// The card is turned before the view changes and another is pressed after it, so the test also
// shows that marks made in either view are kept in the other.
TEST_F(AccessibilityTest, InTheCompactViewEachCellLiesOnItsStripAndBackInTheFullView) {
    Click(CardCentre(6, 2));
    Click(CentreOf(*Form1->ButtonExpand));
    Settle();
    ASSERT_EQ(Form1->Board.CellHeight, 20);
    // Four strips of 20 make the height of 80; the width stays at 468.
    EXPECT_EQ(Board()->rect(), OnScreen(QRect(70, 1, 468, 80)));
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 13; ++column) {
            // Written out with 20 instead of taken from CardInWindow(), so the expected place does
            // not lean on the height that the board itself reports.
            EXPECT_EQ(Cell(column, row)->rect(),
                      OnScreen(QRect(70 + 36 * column, 1 + 20 * row, 36, 20)))
                << column << ", " << row;
        }
    }
    EXPECT_EQ(Mark(Cell(6, 2)), QStringLiteral("face down"));
    // Pressed in the compact view, a cell marks the strip under it.
    PressCell(9, 3);
    ASSERT_TRUE(QTest::qWaitFor([] { return Form1->Board.CardMarks[9][3] == mkTurn; }, 2000));
    Click(CentreOf(*Form1->ButtonExpand));
    Settle();
    ASSERT_EQ(Form1->Board.CellHeight, 49);
    // The last card is back at x = 70 + 432 = 502 and y = 1 + 147 = 148, so it ends on the board's
    // last row of pixels, y = 196.
    EXPECT_EQ(Cell(12, 3)->rect(), OnScreen(QRect(70 + 36 * 12, 1 + 49 * 3, 36, 49)));
    EXPECT_EQ(Mark(Cell(9, 3)), QStringLiteral("face down"));
    EXPECT_EQ(Mark(Cell(6, 2)), QStringLiteral("face down"));
}

TEST_F(AccessibilityTest, TheMarksFollowClicksAndAgain) {
    Click(CardCentre(2, 1)); // the mode is Turn right after start
    // This button selects the mode that inverts, as the mark of the next card clicked shows.
    Click(CentreOf(*Form1->ButtonGreen));
    Click(CardCentre(7, 3));
    Settle();
    EXPECT_EQ(Mark(Cell(2, 1)), QStringLiteral("face down"));
    EXPECT_EQ(Mark(Cell(7, 3)), QStringLiteral("inverted"));
    EXPECT_EQ(Cell(7, 3)->text(QAccessible::Value), QStringLiteral("inverted"));
    // The card above the inverted one was not clicked; a mark that spilled over to a neighbour in
    // the column would show here.
    EXPECT_EQ(Mark(Cell(7, 2)), QStringLiteral("face up"));
    Click(CentreOf(*Form1->ButtonAgain));
    Settle();
    // All 52 cells are read, so the check covers the two marked cards as well as any that the
    // button might have marked by mistake.
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 13; ++column) {
            EXPECT_EQ(Mark(Cell(column, row)), QStringLiteral("face up")) << column << ", " << row;
        }
    }
}

struct TPressCase {
    const char* Name;
    int Column;
    int Row;
    TButton* TForm1::*Mode; // the mode button clicked first, if any
    TCardMark Mark;
    const char* Spoken;
};

// gtest finds this by argument-dependent lookup and prints the case's name in a failure instead of
// the bytes of the struct.
std::ostream& operator<<(std::ostream& out, const TPressCase& c) {
    return out << c.Name;
}

class PressActionTest : public AccessibilityTest,
                        public ::testing::WithParamInterface<TPressCase> {};

// Compares the state before and after a press on three levels: the marks on the board, the region
// that was repainted and the pixels on the screen.
TEST_P(PressActionTest, PressingACellMarksItLikeAClickAndRepaintsOnlyThatCard) {
    const TPressCase& press = GetParam();
    if (press.Mode != nullptr) {
        // Mode is a pointer to a member of the form, so it is first applied to Form1, which gives
        // the button's pointer, and that is then dereferenced.
        Click(CentreOf(*(Form1->*press.Mode)));
    }
    // The repaints caused by the mode button must be over before the recorder is made and the
    // first picture taken; otherwise they would count as repaints of the press.
    Settle();
    // A copy, so it keeps the marks and the mode from before the press while the form's own board
    // changes.
    const TCardBoard before = Form1->Board;
    const QImage screenBefore = Screen();
    PaintRecorder recorder(Widget());
    PressCell(press.Column, press.Row);
    // The wait ends with the first repaint. The Settle() after it lets any further ones arrive, so
    // a second, larger repaint cannot slip in after the comparison.
    ASSERT_TRUE(QTest::qWaitFor([&] { return recorder.Paints > 0; }, 2000));
    Settle();

    // The one card, in the current mode; the clicked card is remembered as a click does.
    for (int column = 0; column < 13; ++column) {
        for (int row = 0; row < 4; ++row) {
            // Exactly one of the 52 cards meets this condition and must carry the new mark; the
            // others are compared with the copy.
            const bool pressed = column == press.Column && row == press.Row;
            EXPECT_EQ(Form1->Board.CardMarks[column][row],
                      pressed ? press.Mark : before.CardMarks[column][row])
                << column << ", " << row;
        }
    }
    EXPECT_EQ(Form1->Board.MarkMode, before.MarkMode);
    EXPECT_EQ(Form1->Board.CurColumn, press.Column);
    EXPECT_EQ(Form1->Board.CurRow, press.Row);
    EXPECT_EQ(Mark(Cell(press.Column, press.Row)), QString(press.Spoken));

    const QRect card = CardInWindow(press.Column, press.Row);
    EXPECT_EQ(recorder.Painted, CardRepaint(*Widget(), card));
    // On screen: the card changed, and nothing outside it did.
    const QImage screenAfter = Screen();
    // Needed because the comparison outside the card would also pass if nothing had been drawn at
    // all. One differing pixel inside the card is enough to set it.
    bool cardChanged = false;
    for (int y = 0; y < Layout::FullClientHeight; ++y) {
        for (int x = 0; x < Layout::StartClientWidth; ++x) {
            const bool same = ScreenPixel(screenAfter, x, y) == ScreenPixel(screenBefore, x, y);
            if (card.contains(x, y)) {
                cardChanged = cardChanged || !same;
            } else {
                // An ASSERT and not an EXPECT, so the test stops at the first stray pixel instead
                // of reporting thousands of them.
                ASSERT_TRUE(same) << "at (" << x << ", " << y << ")";
            }
        }
    }
    EXPECT_TRUE(cardChanged);
}

// The first case clicks no mode button and so covers the mode in force after start; the last takes
// the card in the far corner.
INSTANTIATE_TEST_SUITE_P(
    Board, PressActionTest,
    ::testing::Values(TPressCase{"TurnRightAfterStart", 0, 0, nullptr, mkTurn, "face down"},
                      TPressCase{"Invert", 11, 2, &TForm1::ButtonGreen, mkInvert, "inverted"},
                      TPressCase{"TurnLastCard", 12, 3, &TForm1::ButtonTurn, mkTurn, "face down"}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(AccessibilityTest, ThePressActionIsTheCellsOnlyAction) {
    QAccessibleActionInterface* action = Cell(5, 1)->actionInterface();
    ASSERT_NE(action, nullptr);
    EXPECT_EQ(action->actionNames(), QStringList{QAccessibleActionInterface::pressAction()});
    // An action that the cell does not list must be ignored. Settle() comes before the check
    // because a press waits for the event loop: without it the mark would still be untouched even
    // if the action had been taken for a press.
    action->doAction(QAccessibleActionInterface::toggleAction());
    Settle();
    EXPECT_EQ(Form1->Board.CardMarks[5][1], mkShow);
}

// Two modes are chosen in a row, so the later one must win. "Again" clears the marks but leaves
// that mode in force, which is why the next press turns its card.
TEST_F(AccessibilityTest, PressingAfterAgainShowsTheCardAgainInTheModeChosenBefore) {
    Click(CentreOf(*Form1->ButtonShow));
    Click(CentreOf(*Form1->ButtonTurn));
    PressCell(3, 0);
    ASSERT_TRUE(QTest::qWaitFor([] { return Form1->Board.CardMarks[3][0] == mkTurn; }, 2000));
    Click(CentreOf(*Form1->ButtonAgain));
    Settle();
    EXPECT_EQ(Mark(Cell(3, 0)), QStringLiteral("face up"));
    PressCell(6, 2);
    ASSERT_TRUE(QTest::qWaitFor([] { return Form1->Board.CardMarks[6][2] == mkTurn; }, 2000));
    EXPECT_EQ(Mark(Cell(6, 2)), QStringLiteral("face down"));
}

TEST_F(AccessibilityTest, AThrowingBoardHandlerIsShownInTheBoxAndTheCellStaysAsItWas) {
    // An accessible press runs the board's mouse handlers, so the handler put in here is reached
    // by it as well. Its exception must end in a message box and not escape through the event
    // loop.
    Form1->Image3->OnMouseUp = [](TObject*, TMouseButton, TShiftState, int, int) {
        throw Exception("no cards today");
    };
    // Set up before the press, so it is already there when the box opens.
    TBoxCloser closer;
    PressCell(4, 1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !closer.Seen().empty(); }, 2000));
    EXPECT_EQ(closer.Seen().front().Text, QStringLiteral("no cards today"));
    EXPECT_EQ(Mark(Cell(4, 1)), QStringLiteral("face up"));
    EXPECT_TRUE(Widget()->isVisible());
}

// Asks Tables() and not Board() while the picture is hidden, because Board() is then null.
TEST_F(AccessibilityTest, AHiddenBoardLeavesTheTree) {
    Form1->Image3->SetVisible(false);
    EXPECT_TRUE(Tables().empty());
    Form1->Image3->SetVisible(true);
    EXPECT_EQ(Tables().size(), 1u);
}

// What a drawn control's press and release handlers were given, in order.
struct THandlerCall {
    bool Press;
    TMouseButton Button;
    std::uint32_t Shift;
    int X;
    int Y;
    // Compares all five members, so two lists of calls are equal only if kind, button, shift state
    // and position agree call by call.
    bool operator==(const THandlerCall&) const = default;
};

void PrintTo(const THandlerCall& call, std::ostream* out) {
    *out << (call.Press ? "press" : "release") << " button " << call.Button << " shift 0x"
         << std::hex << call.Shift << std::dec << " at (" << call.X << ", " << call.Y << ")";
}

class PressRouteTest : public AccessibilityTest, public ::testing::WithParamInterface<TGridCell> {
protected:
    // The board's press and release calls that `input` makes, the program's own handlers
    // running after each as before.
    template <class TInput> std::vector<THandlerCall> CallsOf(TInput input) {
        std::vector<THandlerCall> calls;
        TImage& board = *Form1->Image3;
        const TMouseEvent press = board.OnMouseDown;
        const TMouseEvent release = board.OnMouseUp;
        // Builds one wrapper for each handler. The wrapper keeps its own copy of the handler but
        // holds the list by reference, so it must not stay on the board once this function has
        // returned.
        const auto recorder = [&calls](bool isPress, const TMouseEvent& handler) {
            return [&calls, isPress, handler](TObject* sender, TMouseButton button,
                                              TShiftState shift, int x, int y) {
                calls.push_back({isPress, button, shift.Flags(), x, y});
                // An event without a handler is still recorded; there is just nothing to pass it
                // on to.
                if (handler) {
                    handler(sender, button, shift, x, y);
                }
            };
        };
        board.OnMouseDown = recorder(true, press);
        board.OnMouseUp = recorder(false, release);
        input();
        // An accessible press is delivered by the event loop, so the recorders have to stay in
        // place until it has settled. Put back earlier, the program's own handlers would get the
        // calls and the list would stay empty.
        Settle();
        board.OnMouseDown = press;
        board.OnMouseUp = release;
        return calls;
    }

    // The 52 marks as one flat list, column by column, so that two states of the board can be
    // compared in a single step.
    static std::vector<TCardMark> Marks() {
        std::vector<TCardMark> marks;
        for (int column = 0; column < 13; ++column) {
            for (int row = 0; row < 4; ++row) {
                marks.push_back(Form1->Board.CardMarks[column][row]);
            }
        }
        return marks;
    }
};

// The press is the mouse's click on the cell's centre: the same handlers get the same calls in
// the same order, and the board ends as the click left it.
TEST_P(PressRouteTest, APressGivesTheBoardTheCallsOfAClickOnTheCardsCentre) {
    const TGridCell cell = GetParam();
    const std::vector<THandlerCall> clicked =
        CallsOf([&] { Click(CardCentre(cell.Column, cell.Row)); });
    const std::vector<TCardMark> afterClick = Marks();
    // Clears the mark of the click, so the press starts from the same board. Without it a press
    // that did nothing would still leave the marks equal to those of the click.
    Click(CentreOf(*Form1->ButtonAgain));
    Settle();
    const std::vector<THandlerCall> pressed = CallsOf([&] { PressCell(cell.Column, cell.Row); });
    // Two empty lists would be equal too, so the click must have reached the board before the
    // comparison says anything.
    ASSERT_FALSE(clicked.empty());
    EXPECT_TRUE(clicked.front().Press) << "the click's first call";
    EXPECT_EQ(pressed, clicked);
    EXPECT_EQ(Marks(), afterClick);
}

INSTANTIATE_TEST_SUITE_P(Board, PressRouteTest,
                         ::testing::Values(TGridCell{0, 0}, TGridCell{6, 2}, TGridCell{12, 3}));

// Qt gives a window that a modal window blocks no mouse events: a press then does nothing
// either, and once the modal window has closed it marks the card like the click.
struct TBlockedCase {
    const char* Name;
    bool ByScreenReader;
};

void PrintTo(const TBlockedCase& input, std::ostream* out) {
    *out << input.Name;
}

class BlockedInputTest : public AccessibilityTest,
                         public ::testing::WithParamInterface<TBlockedCase> {
protected:
    // Sends the same request by either route, so both can be held to the same rule by one test.
    void Input(int column, int row) {
        if (GetParam().ByScreenReader) {
            PressCell(column, row);
        } else {
            Click(CardCentre(column, row));
        }
    }
};

TEST_P(BlockedInputTest, WhileAModalBoxIsOpenTheBoardTakesNoClickAndAfterwardsItDoes) {
    QMessageBox box(QMessageBox::Information, QStringLiteral("Velmora"), QStringLiteral("Wait"),
                    QMessageBox::Ok);
    box.setWindowModality(Qt::ApplicationModal);
    // Shown with show() and not exec(), which would hold the test here until the box was closed.
    box.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
    Settle();
    // Made only after the box has opened and settled, so repaints caused by its opening are not
    // held against the input.
    PaintRecorder recorder(Widget());
    Input(4, 1);
    Settle();
    EXPECT_EQ(Form1->Board.CardMarks[4][1], mkShow);
    EXPECT_EQ(recorder.Paints, 0);
    box.close();
    Settle();
    // The same input on the same card now works, which shows that it was the box that held it back
    // and not the input itself.
    Input(4, 1);
    ASSERT_TRUE(QTest::qWaitFor([] { return Form1->Board.CardMarks[4][1] == mkTurn; }, 2000));
}

INSTANTIATE_TEST_SUITE_P(Board, BlockedInputTest,
                         ::testing::Values(TBlockedCase{"MouseClick", false},
                                           TBlockedCase{"ScreenReaderPress", true}),
                         [](const auto& info) { return std::string(info.param.Name); });

// A press waits for the event loop, as a click does; a board hidden by then takes none, and the
// backdrop below it gets none either.
TEST_F(AccessibilityTest, APressOnABoardHiddenBeforeItArrivesGoesNowhere) {
    const TCardBoard before = Form1->Board;
    PressCell(4, 1);
    // No event loop has run since the press, so it is still on its way when the board disappears.
    Form1->Image3->SetVisible(false);
    Settle();
    EXPECT_EQ(Form1->Board.CardMarks[4][1], before.CardMarks[4][1]);
    // The drag anchors are compared along with the mark, so a press that left the card alone but
    // still moved an anchor would fail here.
    EXPECT_EQ(Form1->Board.DragAnchorX, before.DragAnchorX);
    EXPECT_EQ(Form1->Board.DragAnchorY, before.DragAnchorY);
    Form1->Image3->SetVisible(true);
    PressCell(4, 1);
    ASSERT_TRUE(QTest::qWaitFor([] { return Form1->Board.CardMarks[4][1] == mkTurn; }, 2000));
}

// A screen reader is told of a card when its mark changes, once; the repaints of a change of
// view change no mark and are no news.
TEST_F(AccessibilityTest, AClickIsNewsOfItsCardOnceAndAChangeOfViewIsNone) {
    // Takes the marks as they are now for its starting point, so it must be made before the click.
    TGridChanges changes(Form1->CardGrid);
    Click(CardCentre(3, 2)); // the mode is Turn right after start
    Settle();
    // False says that the focus is not in the grid, so the news can hold only changed marks. The
    // look also moves the starting point forward, which is why the next one finds nothing.
    EXPECT_EQ(changes.Look(false).Changed, (std::vector<TGridCell>{{3, 2}}));
    EXPECT_TRUE(changes.Look(false).Empty());
    Click(CentreOf(*Form1->ButtonExpand));
    Settle();
    ASSERT_EQ(Form1->Board.CellHeight, 20);
    EXPECT_TRUE(changes.Look(false).Empty());
    Click(CentreOf(*Form1->ButtonExpand));
    Settle();
    EXPECT_TRUE(changes.Look(false).Empty());
    // "Again" turns every card face up: only the one that was not is news.
    Click(CentreOf(*Form1->ButtonAgain));
    Settle();
    // The card was reported when it was turned and is reported again when it is turned back, since
    // its mark differs from the one seen at the last look.
    EXPECT_EQ(changes.Look(false).Changed, (std::vector<TGridCell>{{3, 2}}));
}

// A grid of three columns by two rows whose every state reads alike: a change is known by the
// marks alone.
class TFakeGrid : public TGridContent {
public:
    std::string GridName() const override { return "grid"; }
    int GridColumns() const override { return 3; }
    int GridRows() const override { return 2; }
    std::string ColumnName(int /*column*/) const override { return "column"; }
    std::string RowName(int /*row*/) const override { return "row"; }
    std::string CellName(int /*column*/, int /*row*/) const override { return "cell"; }
    // The one answer that varies with Mark(). The names and states are the same throughout, so a
    // comparison of texts would find no change.
    int CellMark(int column, int row) const override { return Marks[Index(column, row)]; }
    std::string CellState(int /*column*/, int /*row*/) const override { return "marked"; }
    std::string CellText(int /*column*/, int /*row*/) const override { return "cell, marked"; }
    TRect CellBounds(int column, int row) const override {
        return TRect{10 * column, 10 * row, 10 * column + 10, 10 * row + 10};
    }
    TGridCell CurrentCell() const override { return Current; }

    // Stores the mark and tells nobody; a TGridChanges learns of it at its next look.
    void Mark(TGridCell cell, int mark) { Marks[Index(cell.Column, cell.Row)] = mark; }

    std::vector<int> Marks = std::vector<int>(6, 0);
    TGridCell Current{};

private:
    // Row by row, three cells to a row: column 2 of row 1 is 1 * 3 + 2 = 5, the last of the six
    // marks. The cell is not checked, so it must lie inside the grid.
    static std::size_t Index(int column, int row) {
        return static_cast<std::size_t>(row * 3 + column);
    }
};

class GridChangesTest : public ::testing::Test {
protected:
    // Outlives the TGridChanges that the tests make as locals, which must see marks set on the
    // grid after they were made.
    TFakeGrid grid_;
};

struct TMarkCase {
    const char* Name;
    std::vector<std::pair<TGridCell, int>> Marked; // in this order, before the look
    std::vector<TGridCell> News;
};

void PrintTo(const TMarkCase& marked, std::ostream* out) {
    *out << marked.Name;
}

class MarkNewsTest : public GridChangesTest, public ::testing::WithParamInterface<TMarkCase> {};

// The marks are set after the starting point was taken and before the first look, so that look has
// all of them to report at once.
TEST_P(MarkNewsTest, TheCellsWhoseMarksChangedAreNewsOnceRowByRow) {
    TGridChanges changes(grid_);
    for (const auto& [cell, mark] : GetParam().Marked) {
        grid_.Mark(cell, mark);
    }
    const TGridNews news = changes.Look(false);
    EXPECT_EQ(news.Changed, GetParam().News);
    EXPECT_FALSE(news.FocusMoved);
    EXPECT_FALSE(news.FocusedCellChanged);
    EXPECT_TRUE(changes.Look(false).Empty()) << "told twice";
}

// "TwoRows" marks (2, 1) first and (0, 0) second, yet the news runs row by row and names (0, 0)
// first. In "MarkedBackBeforeTheLook" the mark goes from 0 to 1 and back to 0, so the look
// compares 0 with 0 and reports nothing.
INSTANTIATE_TEST_SUITE_P(
    Grid, MarkNewsTest,
    ::testing::Values(TMarkCase{"OneCell", {{{1, 0}, 2}}, {{1, 0}}},
                      TMarkCase{"TwoRows", {{{2, 1}, 1}, {{0, 0}, 3}}, {{0, 0}, {2, 1}}},
                      TMarkCase{"MarkedBackBeforeTheLook", {{{1, 1}, 1}, {{1, 1}, 0}}, {}},
                      TMarkCase{"TheSameMarkAgain", {{{0, 1}, 0}}, {}},
                      TMarkCase{"NothingMarked", {}, {}}),
    [](const auto& info) { return std::string(info.param.Name); });

// Look() is given whether the grid has the focus and compares that with the look before. Arriving
// and moving are news, while staying and leaving are not. The last step returns to the cell that
// was left, (2, 1), and still counts as an arrival.
TEST_F(GridChangesTest, TheFocusIsNewsWhenItArrivesAndWhenTheCurrentCellMoves) {
    TGridChanges changes(grid_);
    EXPECT_TRUE(changes.Look(false).Empty());
    EXPECT_TRUE(changes.Look(true).FocusMoved) << "arrived";
    EXPECT_TRUE(changes.Look(true).Empty()) << "stayed";
    grid_.Current = {2, 1};
    EXPECT_TRUE(changes.Look(true).FocusMoved) << "moved";
    EXPECT_TRUE(changes.Look(false).Empty()) << "left";
    EXPECT_TRUE(changes.Look(true).FocusMoved) << "came back";
}

// The focused cell's change is announced with the focus on it; once the focus has left it, the
// cell is news again, however the focus left.
struct TLeaveCase {
    const char* Name;
    // Handed to Look() as its focus argument. When it is false, MovesTo can stay at the same cell,
    // because the focus has left the grid as a whole.
    bool StaysFocused;
    TGridCell MovesTo;
};

void PrintTo(const TLeaveCase& leave, std::ostream* out) {
    *out << leave.Name;
}

class FocusedChangeTest : public GridChangesTest,
                          public ::testing::WithParamInterface<TLeaveCase> {};

TEST_P(FocusedChangeTest, AChangeUnderTheFocusIsAnnouncedOnceAndTheCellIsNewsOnceLeft) {
    grid_.Current = {1, 1};
    TGridChanges changes(grid_);
    // Uses up the arrival of the focus. Without this look the next one would report an arrival,
    // and the changed mark would not count as a change under the focus.
    changes.Look(true);
    grid_.Mark({1, 1}, 2);
    const TGridNews changed = changes.Look(true);
    EXPECT_TRUE(changed.FocusedCellChanged);
    EXPECT_FALSE(changed.FocusMoved);
    // The cell is also in the general list of changes, so a caller that announces it through the
    // focus can tell that both entries mean the same cell.
    EXPECT_EQ(changed.Changed, (std::vector<TGridCell>{{1, 1}}));
    EXPECT_FALSE(changed.LeftAfterChange);
    EXPECT_TRUE(changes.Look(true).Empty()) << "announced twice";

    grid_.Current = GetParam().MovesTo;
    const TGridNews left = changes.Look(GetParam().StaysFocused);
    // LeftAfterChange may be empty, so this has to stop the test before the next line dereferences
    // it.
    ASSERT_TRUE(left.LeftAfterChange);
    EXPECT_EQ(*left.LeftAfterChange, (TGridCell{1, 1}));
    EXPECT_FALSE(left.FocusedCellChanged);
    EXPECT_TRUE(changes.Look(GetParam().StaysFocused).Empty()) << "left twice";
}

INSTANTIATE_TEST_SUITE_P(Grid, FocusedChangeTest,
                         ::testing::Values(TLeaveCase{"ToAnotherCell", true, {2, 0}},
                                           TLeaveCase{"OutOfTheGrid", false, {1, 1}}),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(GridChangesTest, AChangeElsewhereOrWithTheFocusArrivingIsNoFocusedChange) {
    TGridChanges changes(grid_);
    // Puts the focus on the grid's current cell, so the mark set next on (2, 0) is a change away
    // from the focus.
    changes.Look(true);
    grid_.Mark({2, 0}, 1);
    const TGridNews elsewhere = changes.Look(true);
    EXPECT_EQ(elsewhere.Changed, (std::vector<TGridCell>{{2, 0}}));
    EXPECT_FALSE(elsewhere.FocusedCellChanged);
    // Takes the focus out of the grid again, so that the next look with the focus is an arrival.
    changes.Look(false);
    // The focus arrives on a changed cell: the arrival presents the cell as it is now.
    grid_.Mark({0, 0}, 3);
    const TGridNews arrived = changes.Look(true);
    EXPECT_TRUE(arrived.FocusMoved);
    EXPECT_FALSE(arrived.FocusedCellChanged);
    EXPECT_EQ(arrived.Changed, (std::vector<TGridCell>{{0, 0}}));
    // The arrival has already presented the cell with its new mark, so nothing is left to tell
    // when the focus goes.
    EXPECT_FALSE(changes.Look(false).LeftAfterChange) << "no change under the focus to renew";
}

// The player's language: the window as a screen reader reads it with the translations of a
// locale installed, as start-up installs those of the user's settings.
class LanguageTest : public AccessibilityTest {
protected:
    // Creating the object installs the translations and destroying it removes them, so they hold
    // until translations_ is reset.
    void Speak(const QLocale& locale) { translations_ = std::make_unique<TTranslations>(locale); }
    void TearDown() override {
        // Removed before the base class takes down its part, so that part runs with the source
        // texts back in place.
        translations_.reset();
        AccessibilityTest::TearDown();
    }

    // Reads the whole text, from 0 to the character count, which for a cell is the name and the
    // mark joined by a comma.
    static QString Text(QAccessibleInterface* cell) {
        QAccessibleTextInterface* text = cell->textInterface();
        return text->text(0, text->characterCount());
    }
    QStringList Buttons() const {
        QStringList buttons;
        QAccessibleInterface* window = WindowInterface();
        for (int index = 0; index < window->childCount(); ++index) {
            if (window->child(index)->role() == QAccessible::Button) {
                buttons << window->child(index)->text(QAccessible::Name);
            }
        }
        buttons.sort();
        return buttons;
    }
    // The four row headers come first and the thirteen column headers after them, so suits are at
    // 0 to 3 and the rank of column c is at 4 + c. Column 11 is at 15, "Dama" in Portuguese.
    QStringList Headers() const {
        QAccessibleTableInterface* table = Board()->tableInterface();
        QStringList headers;
        for (int row = 0; row < table->rowCount(); ++row) {
            headers << table->rowDescription(row);
        }
        for (int column = 0; column < table->columnCount(); ++column) {
            headers << table->columnDescription(column);
        }
        return headers;
    }

    // Null means that the program speaks its source texts.
    std::unique_ptr<TTranslations> translations_;
};

const QLocale BrazilianPortuguese(QLocale::Portuguese, QLocale::Brazil);

TEST_F(LanguageTest, InBrazilianPortugueseTheTableAndItsHeadersAreTranslatedAndTheCaptionsStay) {
    Speak(BrazilianPortuguese);
    // Stops here if the translation was not found; the checks below would then fail one after
    // another for that single reason.
    ASSERT_TRUE(translations_->HasProgramTexts());
    EXPECT_EQ(WindowInterface()->text(QAccessible::Name), QStringLiteral("Velmora"));
    EXPECT_EQ(Buttons(), (QStringList{"Again", "Colaps", "Invert", "Show", "Turn"}));
    EXPECT_EQ(Board()->text(QAccessible::Name), QStringLiteral("Cartas"));
    EXPECT_EQ(Headers(), (QStringList{"Paus", "Espadas", "Copas", "Ouros", "Ás", "Dois", "Três",
                                      "Quatro", "Cinco", "Seis", "Sete", "Oito", "Nove", "Dez",
                                      "Valete", "Dama", "Rei"}));
    // Switching the view gives this button a new caption while the translation is installed, and
    // the new caption has to stay in English like the others.
    Click(CentreOf(*Form1->ButtonExpand));
    Settle();
    EXPECT_EQ(Buttons(), (QStringList{"Again", "Expand", "Invert", "Show", "Turn"}));
}

struct TSpokenCase {
    const char* Test;
    // Null leaves the card unclicked, so it is read with the mark it has after start.
    TButton* TForm1::*Mode;
    int Column;
    int Row;
    const char* Name;
    const char* Mark;
};

void PrintTo(const TSpokenCase& card, std::ostream* out) {
    *out << card.Test;
}

class SpokenCardTest : public LanguageTest, public ::testing::WithParamInterface<TSpokenCase> {};

// Each card is named by a whole phrase, and its mark agrees with "carta".
TEST_P(SpokenCardTest, ACardAndItsMarkAreSpokenInBrazilianPortuguese) {
    const TSpokenCase& card = GetParam();
    Speak(BrazilianPortuguese);
    if (card.Mode != nullptr) {
        Click(CentreOf(*(Form1->*card.Mode)));
        Click(CardCentre(card.Column, card.Row));
        Settle();
    }
    QAccessibleInterface* cell = Cell(card.Column, card.Row);
    EXPECT_EQ(cell->text(QAccessible::Name), QString::fromUtf8(card.Name));
    EXPECT_EQ(Mark(cell), QString::fromUtf8(card.Mark));
    // Joins the two expected parts to check that the cell's text is the name and the mark in this
    // order.
    EXPECT_EQ(Text(cell), QString::fromUtf8(card.Name) + ", " + QString::fromUtf8(card.Mark));
}

// The card clicked in the Show mode must read like the one never clicked. The accented names would
// come out garbled if the texts were not taken as UTF-8 all the way.
INSTANTIATE_TEST_SUITE_P(
    Board, SpokenCardTest,
    ::testing::Values(
        TSpokenCase{"AceOfClubs", nullptr, 0, 0, "Ás de paus", "virada para cima"},
        TSpokenCase{"QueenOfHearts", &TForm1::ButtonTurn, 11, 2, "Dama de copas",
                    "virada para baixo"},
        TSpokenCase{"TenOfDiamonds", &TForm1::ButtonGreen, 9, 3, "Dez de ouros", "invertida"},
        TSpokenCase{"JackOfSpades", &TForm1::ButtonShow, 10, 1, "Valete de espadas",
                    "virada para cima"},
        TSpokenCase{"ThreeOfClubs", &TForm1::ButtonGreen, 2, 0, "Três de paus", "invertida"},
        TSpokenCase{"KingOfDiamonds", &TForm1::ButtonTurn, 12, 3, "Rei de ouros",
                    "virada para baixo"}),
    [](const ::testing::TestParamInfo<TSpokenCase>& info) { return info.param.Test; });

// Builds the expected phrase from the headers, so names and headers cannot drift apart: at column
// 11, row 2 the name must begin with "Dama de " and end with " de copas", the suit's header in
// lower case.
TEST_F(LanguageTest, EveryCardHasItsOwnPortugueseName) {
    Speak(BrazilianPortuguese);
    std::set<QString> names;
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 13; ++column) {
            const QString name = Cell(column, row)->text(QAccessible::Name);
            EXPECT_TRUE(name.startsWith(Headers()[4 + column] + " de "))
                << name.toStdString() << " at " << column << ", " << row;
            EXPECT_TRUE(name.endsWith(" de " + Headers()[row].toLower())) << name.toStdString();
            names.insert(name);
        }
    }
    EXPECT_EQ(names.size(), 52u);
}

// Qt's own texts come from Qt's translations: the name of the cells' action as a screen reader
// lists it.
TEST_F(LanguageTest, QtsOwnTextsComeFromQtsTranslations) {
    // Fetched before the translations are installed and used again after it, so the action's name
    // must be looked up on each call and not stored with the cell.
    QAccessibleActionInterface* action = Cell(0, 0)->actionInterface();
    EXPECT_EQ(action->localizedActionName(action->pressAction()), QStringLiteral("Press"));
    Speak(BrazilianPortuguese);
    ASSERT_TRUE(translations_->HasQtTexts()) << "Qt's translations (qt6-translations-l10n)";
    EXPECT_EQ(action->localizedActionName(action->pressAction()), QStringLiteral("Pressionar"));
    // The names used to call an action stay untranslated. They are keys: if they changed with the
    // language, doAction() would no longer match them.
    EXPECT_EQ(action->actionNames(), QStringList{action->pressAction()});
}

// A language the program has no translation for reads the English source texts.
TEST_F(LanguageTest, InGermanTheBoardReadsInEnglish) {
    Speak(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_FALSE(translations_->HasProgramTexts());
    Click(CardCentre(11, 2)); // the mode is Turn right after start
    Settle();
    EXPECT_EQ(Board()->text(QAccessible::Name), QStringLiteral("Cards"));
    // The first five headers are the four suits and the first rank, which takes in both the rows
    // and the columns.
    EXPECT_EQ(Headers().mid(0, 5), (QStringList{"Clubs", "Spades", "Hearts", "Diamonds", "Ace"}));
    EXPECT_EQ(Text(Cell(11, 2)), QStringLiteral("Queen of hearts, face down"));
    EXPECT_EQ(Text(Cell(0, 0)), QStringLiteral("Ace of clubs, face up"));
}

// The translation goes with the object that installed it.
TEST_F(LanguageTest, TheSourceTextsComeBackWhenTheTranslationsGo) {
    Speak(BrazilianPortuguese);
    EXPECT_EQ(Text(Cell(0, 0)), QString::fromUtf8("Ás de paus, virada para cima"));
    // The cells are read again with no other step between, so the source texts must return as soon
    // as the object is gone.
    translations_.reset();
    EXPECT_EQ(Text(Cell(0, 0)), QStringLiteral("Ace of clubs, face up"));
    EXPECT_EQ(Board()->text(QAccessible::Name), QStringLiteral("Cards"));
}

} // namespace
