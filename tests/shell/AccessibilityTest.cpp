// The window as a screen reader sees it through Qt's accessibility interfaces: the window, its
// buttons and the board as a table of named cards that carry their marks and can be pressed.
#include "ShellFixture.h"

#include <QAccessible>
#include <QPaintEvent>
#include <QRegion>
#include <QTest>
#include <set>

namespace {

class AccessibilityTest : public ShellTest {
protected:
    QAccessibleInterface* WindowInterface() const {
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

    QAccessibleInterface* Board() const {
        const std::vector<QAccessibleInterface*> tables = Tables();
        return tables.size() == 1 ? tables.front() : nullptr;
    }

    QAccessibleInterface* Cell(int column, int row) const {
        return Board()->tableInterface()->cellAt(row, column);
    }

    static QString Mark(QAccessibleInterface* cell) { return cell->text(QAccessible::Description); }

    // What the board image shows of a card, in the window's coordinates, in the view now shown.
    QRect CardInWindow(int column, int row) const {
        const int height = Form1->Board.CellHeight;
        return QRect(70 + 36 * column, 1 + height * row, 36, height);
    }

    QRect OnScreen(const QRect& inWindow) const {
        return QRect(Widget()->mapToGlobal(inWindow.topLeft()), inWindow.size());
    }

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
    buttons.sort();
    EXPECT_EQ(buttons, (QStringList{"Again", "Colaps", "Invert", "Show", "Turn"}));
    ASSERT_EQ(Tables().size(), 1u);
    QAccessibleInterface* board = Board();
    EXPECT_EQ(board->text(QAccessible::Name), QStringLiteral("Cards"));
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
    EXPECT_EQ(names.size(), 52u);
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

TEST_P(CardNameTest, ACellIsNamedAfterTheCardTheBoardShowsThere) {
    const TNameCase& card = GetParam();
    EXPECT_EQ(Cell(card.Column, card.Row)->text(QAccessible::Name), QString(card.Name));
    EXPECT_EQ(Board()->tableInterface()->columnDescription(card.Column),
              QString(card.Name).section(' ', 0, 0));
}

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

TEST_F(AccessibilityTest, EachCellLiesOnItsCardAndIsFoundThere) {
    QAccessibleInterface* window = WindowInterface();
    QAccessibleInterface* board = Board();
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 13; ++column) {
            const QRect card = OnScreen(CardInWindow(column, row));
            EXPECT_EQ(Cell(column, row)->rect(), card) << column << ", " << row;
            EXPECT_EQ(board->childAt(card.center().x(), card.center().y()), Cell(column, row));
            EXPECT_EQ(board->childAt(card.right(), card.bottom()), Cell(column, row));
        }
    }
    const QPoint onBoard = OnScreen(CardInWindow(4, 2)).center();
    EXPECT_EQ(window->childAt(onBoard.x(), onBoard.y()), board);
    const QPoint onBackdrop = Widget()->mapToGlobal(QPoint(65, 100));
    EXPECT_EQ(board->childAt(onBackdrop.x(), onBackdrop.y()), nullptr);
}

TEST_F(AccessibilityTest, InTheCompactViewEachCellLiesOnItsStripAndBackInTheFullView) {
    Click(CardCentre(6, 2));
    Click(CentreOf(*Form1->ButtonExpand));
    Settle();
    ASSERT_EQ(Form1->Board.CellHeight, 20);
    EXPECT_EQ(Board()->rect(), OnScreen(QRect(70, 1, 468, 80)));
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 13; ++column) {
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
    EXPECT_EQ(Cell(12, 3)->rect(), OnScreen(QRect(70 + 36 * 12, 1 + 49 * 3, 36, 49)));
    EXPECT_EQ(Mark(Cell(9, 3)), QStringLiteral("face down"));
    EXPECT_EQ(Mark(Cell(6, 2)), QStringLiteral("face down"));
}

TEST_F(AccessibilityTest, TheMarksFollowClicksAndAgain) {
    Click(CardCentre(2, 1)); // the mode is Turn right after start
    Click(CentreOf(*Form1->ButtonGreen));
    Click(CardCentre(7, 3));
    Settle();
    EXPECT_EQ(Mark(Cell(2, 1)), QStringLiteral("face down"));
    EXPECT_EQ(Mark(Cell(7, 3)), QStringLiteral("inverted"));
    EXPECT_EQ(Cell(7, 3)->text(QAccessible::Value), QStringLiteral("inverted"));
    EXPECT_EQ(Mark(Cell(7, 2)), QStringLiteral("face up"));
    Click(CentreOf(*Form1->ButtonAgain));
    Settle();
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

std::ostream& operator<<(std::ostream& out, const TPressCase& c) {
    return out << c.Name;
}

class PressActionTest : public AccessibilityTest,
                        public ::testing::WithParamInterface<TPressCase> {};

TEST_P(PressActionTest, PressingACellMarksItLikeAClickAndRepaintsOnlyThatCard) {
    const TPressCase& press = GetParam();
    if (press.Mode != nullptr) {
        Click(CentreOf(*(Form1->*press.Mode)));
    }
    Settle();
    const TCardBoard before = Form1->Board;
    const QImage screenBefore = Screen();
    PaintRecorder recorder(Widget());
    PressCell(press.Column, press.Row);
    ASSERT_TRUE(QTest::qWaitFor([&] { return recorder.Paints > 0; }, 2000));
    Settle();

    // The one card, in the current mode; the clicked card is remembered as a click does.
    for (int column = 0; column < 13; ++column) {
        for (int row = 0; row < 4; ++row) {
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
    EXPECT_EQ(recorder.Painted, QRegion(card));
    // On screen: the card changed, and nothing outside it did.
    const QImage screenAfter = Screen();
    bool cardChanged = false;
    for (int y = 0; y < Layout::FullClientHeight; ++y) {
        for (int x = 0; x < Layout::StartClientWidth; ++x) {
            const bool same = ScreenPixel(screenAfter, x, y) == ScreenPixel(screenBefore, x, y);
            if (card.contains(x, y)) {
                cardChanged = cardChanged || !same;
            } else {
                ASSERT_TRUE(same) << "at (" << x << ", " << y << ")";
            }
        }
    }
    EXPECT_TRUE(cardChanged);
}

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
    action->doAction(QAccessibleActionInterface::toggleAction());
    Settle();
    EXPECT_EQ(Form1->Board.CardMarks[5][1], mkShow);
}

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
    Form1->Image3->OnMouseUp = [](TObject*, TMouseButton, TShiftState, int, int) {
        throw Exception("no cards today");
    };
    TBoxCloser closer;
    PressCell(4, 1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !closer.Seen().empty(); }, 2000));
    EXPECT_EQ(closer.Seen().front().Text, QStringLiteral("no cards today"));
    EXPECT_EQ(Mark(Cell(4, 1)), QStringLiteral("face up"));
    EXPECT_TRUE(Widget()->isVisible());
}

TEST_F(AccessibilityTest, AHiddenBoardLeavesTheTree) {
    Form1->Image3->SetVisible(false);
    EXPECT_TRUE(Tables().empty());
    Form1->Image3->SetVisible(true);
    EXPECT_EQ(Tables().size(), 1u);
}

} // namespace
