/*
 * Drives the board by clicks at pixel positions and by mode changes, and checks both the table of
 * marks and the painted pixels. A click finds the cell under the point, stores the current mode as
 * that card's mark and repaints the card from the sheet; choosing a mode by itself paints nothing.
 * The parameterised cases run in the full and the compact grid, whose rows are 49 and 20 pixels
 * high.
 */
#include "BoardFixture.h"

#include <gtest/gtest.h>
#include <ostream>

namespace {

class MarkingCommandsTest : public BoardFixture {
protected:
    void Click(int x, int y) { cards.ClickBoard(board.Canvas(), sheet.Canvas(), x, y); }

    // Compares all marks but the one at the given cell; -1, -1 matches no cell, so then all 52
    // must be unchanged.
    void ExpectMarksUnchangedExcept(const TCardBoard& before, int column, int row) {
        for (int c = 0; c < 13; ++c) {
            for (int r = 0; r < 4; ++r) {
                if (c != column || r != row) {
                    EXPECT_EQ(cards.CardMarks[c][r], before.CardMarks[c][r]) << c << ", " << r;
                }
            }
        }
    }
};

TEST_F(MarkingCommandsTest, FirstClickTurnsTheCard) {
    // No mode is chosen first, so the mark also shows that turning is the starting mode. Cells are
    // 36 by 49 pixels: 40 / 36 = 1 and 50 / 49 = 1.
    Click(40, 50);
    EXPECT_EQ(cards.CardMarks[1][1], mkTurn);
    EXPECT_TRUE(ShowsSheetRect(cards.CellRect(1, 1), cards.CellRect(BackColumn, ExtrasRow)));
}

TEST_F(MarkingCommandsTest, ModeButtonsSetTheModeAndChangeNothingElse) {
    const std::vector<TPixel> before = board.Pixels();
    for (TCardMark mode : {mkInvert, mkTurn, mkShow, mkInvert}) {
        cards.SelectMarkMode(mode);
        EXPECT_EQ(cards.MarkMode, mode);
    }
    EXPECT_EQ(board.Pixels(), before);
    for (int c = 0; c < 13; ++c) {
        for (int r = 0; r < 4; ++r) {
            EXPECT_EQ(cards.CardMarks[c][r], mkShow);
        }
    }
    // "Invert" then "Turn": the later button wins.
    cards.SelectMarkMode(mkInvert);
    cards.SelectMarkMode(mkTurn);
    Click(100, 100);
    EXPECT_EQ(cards.CardMarks[2][2], mkTurn);
}

struct ClickCase {
    bool compact;
    int x, y;
    int column, row;
};

void PrintTo(const ClickCase& c, std::ostream* os) {
    *os << (c.compact ? "compact" : "full") << " at (" << c.x << ", " << c.y << ")";
}

// Takes its parameter through WithParamInterface because the fixture already brings in
// testing::Test; TestWithParam would add a second copy of that base.
class BoardClickTest : public MarkingCommandsTest,
                       public ::testing::WithParamInterface<ClickCase> {};

TEST_P(BoardClickTest, MarksTheCardUnderTheReleasePoint) {
    const ClickCase& c = GetParam();
    if (c.compact) {
        UseCompactMetrics();
    }
    const TCardBoard before = cards;
    cards.SelectMarkMode(mkInvert);
    Click(c.x, c.y);
    EXPECT_EQ(cards.CurColumn, c.column);
    EXPECT_EQ(cards.CurRow, c.row);
    EXPECT_EQ(cards.CardMarks[c.column][c.row], mkInvert);
    // A face lies at the same cell in the sheet as on the board, so source and destination are one
    // rectangle.
    EXPECT_TRUE(
        ShowsInvertedSheetRect(cards.CellRect(c.column, c.row), cards.CellRect(c.column, c.row)));
    ExpectMarksUnchangedExcept(before, c.column, c.row);
}

// Integer division drops the fraction towards zero: -35 / 36 and -48 / 49 are 0, so those points
// still hit. In the compact grid y = 79 is row 79 / 20 = 3.
INSTANTIATE_TEST_SUITE_P(
    Points, BoardClickTest,
    ::testing::Values(ClickCase{false, 40, 50, 1, 1}, ClickCase{false, 467, 195, 12, 3},
                      ClickCase{false, 0, 0, 0, 0}, ClickCase{true, 40, 50, 1, 2},
                      ClickCase{true, 467, 79, 12, 3},
                      // Captured releases just left of or above the board still truncate to
                      // the first column or row.
                      ClickCase{false, -1, 60, 0, 1}, ClickCase{false, -35, 150, 0, 3},
                      ClickCase{false, 100, -48, 2, 0}, ClickCase{true, -20, 79, 0, 3}));

TEST_F(MarkingCommandsTest, AReleaseOutsideTheBoardMarksNothing) {
    const TCardBoard before = cards;
    const std::vector<TPixel> pixels = board.Pixels();
    // The nearest misses come first: -36 / 36 and -49 / 49 give -1, 468 / 36 gives 13 and 196 / 49
    // gives 4.
    for (auto [x, y] : {std::pair{-36, 10},
                        {468, 10},
                        {10, 196},
                        {10, -49},
                        {5000, -5000},
                        {-2147483647, 2147483647}}) {
        Click(x, y);
        // The cursor fields still take the missed position, although no card is marked.
        EXPECT_EQ(cards.CurColumn, cards.HitColumn(x));
        EXPECT_EQ(cards.CurRow, cards.HitRow(y));
    }
    EXPECT_EQ(board.Pixels(), pixels);
    ExpectMarksUnchangedExcept(before, -1, -1);
}

TEST_F(MarkingCommandsTest, ADoubleClickInInvertModeLeavesTheCardInverted) {
    cards.SelectMarkMode(mkInvert);
    Click(200, 10);
    // Inverting the board's own pixels a second time would bring the plain face back; painting
    // from the sheet does not.
    Click(200, 10);
    EXPECT_EQ(cards.CardMarks[5][0], mkInvert);
    EXPECT_TRUE(ShowsInvertedSheetRect(cards.CellRect(5, 0), cards.CellRect(5, 0)));
}

TEST_F(MarkingCommandsTest, AgainShowsEveryFaceAndKeepsTheMode) {
    const std::vector<TPixel> faces = board.Pixels();
    cards.SelectMarkMode(mkInvert);
    Click(10, 10);
    cards.SelectMarkMode(mkTurn);
    Click(300, 150);
    // A value outside the three marks must be reset as well.
    cards.CardMarks[6][1] = static_cast<TCardMark>(9);

    cards.ShowAllFaces(board.Canvas(), sheet);

    EXPECT_EQ(board.Pixels(), faces);
    for (int c = 0; c < 13; ++c) {
        for (int r = 0; r < 4; ++r) {
            EXPECT_EQ(cards.CardMarks[c][r], mkShow);
        }
    }
    EXPECT_EQ(cards.MarkMode, mkTurn);
    // The cursor stays on the last clicked card: 300 / 36 = 8 and 150 / 49 = 3.
    EXPECT_EQ(cards.CurColumn, 8);
    EXPECT_EQ(cards.CurRow, 3);
    Click(10, 10);
    EXPECT_EQ(cards.CardMarks[0][0], mkTurn);
}

TEST_F(MarkingCommandsTest, AgainInTheCompactViewDrawsTheWorkingSheetsStrips) {
    UseCompactMetrics();
    Click(10, 10);
    cards.ShowAllFaces(board.Canvas(), sheet);
    EXPECT_TRUE(ShowsSheetRect(Rect(0, 0, 468, 196), Rect(0, 0, 468, 196)));
    EXPECT_EQ(board.Canvas().CopyMode(), SRCCOPY);
}

} // namespace
