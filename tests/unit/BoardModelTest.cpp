/*
 * Checks the board model on its own, with no bitmap involved: its state before and after
 * SetDefaults, the numeric values of the marks, and the arithmetic between pointer positions,
 * cards and rectangles. The parameterized tests call SetDefaults first and then overwrite
 * CellHeight, 49 for the full view and 20 for the compact one, so that one body serves both views.
 * The order matters, because SetDefaults puts CellHeight back to 49.
 */
#include "board/CardBoard.h"

#include <gtest/gtest.h>
#include <ostream>

namespace {

TEST(BoardModelTest, NewBoardIsAllZerosUntilDefaultsAreSet) {
    const TCardBoard board;
    EXPECT_EQ(board.CellWidth, 0);
    EXPECT_EQ(board.CellHeight, 0);
    EXPECT_EQ(board.Expanded, 0);
    // Zero is the value of mkTurn, so a zeroed board counts its cards as face down until
    // SetDefaults marks them mkShow.
    EXPECT_EQ(board.CardMarks[12][3], mkTurn);
}

TEST(BoardModelTest, DefaultsAreTheFullViewWithEveryCardFaceUp) {
    TCardBoard board;
    // These fields are set to other values first, so the checks below prove that SetDefaults
    // resets a used board and does not lean on the zeros of a new one.
    board.Dragging = 1;
    board.DragAnchorX = 7;
    board.CurColumn = 5;
    board.MarkMode = mkShow;
    board.SetDefaults();

    EXPECT_EQ(board.CellWidth, 36);
    EXPECT_EQ(board.CellHeight, 49);
    EXPECT_EQ(board.SheetCellWidth, 36);
    EXPECT_EQ(board.SheetCellHeight, 49);
    EXPECT_EQ(board.CompactCellHeight, 20);
    EXPECT_EQ(board.Expanded, 1);
    EXPECT_EQ(board.ColumnCount, 13);
    EXPECT_EQ(board.RowCount, 4);
    EXPECT_EQ(board.Dragging, 0);
    EXPECT_EQ(board.DragAnchorX, 0);
    EXPECT_EQ(board.DragAnchorY, 0);
    EXPECT_EQ(board.CurColumn, 0);
    EXPECT_EQ(board.CurRow, 0);
    // The mode and the marks are separate state: the next paint would turn a card, while the cards
    // themselves are recorded as shown.
    EXPECT_EQ(board.MarkMode, mkTurn);
    for (int c = 0; c < 13; ++c) {
        for (int r = 0; r < 4; ++r) {
            EXPECT_EQ(board.CardMarks[c][r], mkShow) << c << ", " << r;
        }
    }
}

TEST(BoardModelTest, MarkValuesAreFixed) {
    EXPECT_EQ(static_cast<int>(mkTurn), 0);
    EXPECT_EQ(static_cast<int>(mkInvert), 1);
    EXPECT_EQ(static_cast<int>(mkShow), 2);
    EXPECT_EQ(sizeof(TCardMark), 4u);
}

struct HitCase {
    int cellHeight;
    int x, y;
    int column, row;
};

void PrintTo(const HitCase& c, std::ostream* os) {
    *os << "cell height " << c.cellHeight << " at (" << c.x << ", " << c.y << ")";
}

class HitTest : public ::testing::TestWithParam<HitCase> {};

TEST_P(HitTest, MapsPointerToCardByTruncatingDivision) {
    const HitCase& c = GetParam();
    TCardBoard board;
    board.SetDefaults();
    board.CellHeight = c.cellHeight;
    // Division rounds toward zero, so -35 / 36 is still column 0 and only -36 gives -1. Nothing is
    // clamped: x = 468 gives column 13 and y = 196 gives row 4, both of which IsBoardCard refuses.
    EXPECT_EQ(board.HitColumn(c.x), c.column) << "x = " << c.x;
    EXPECT_EQ(board.HitRow(c.y), c.row) << "y = " << c.y;
}

INSTANTIATE_TEST_SUITE_P(FullView, HitTest,
                         ::testing::Values(HitCase{49, 0, 0, 0, 0}, HitCase{49, 35, 48, 0, 0},
                                           HitCase{49, 36, 49, 1, 1}, HitCase{49, 467, 195, 12, 3},
                                           HitCase{49, 40, 50, 1, 1}, HitCase{49, -1, -48, 0, 0},
                                           HitCase{49, -35, -49, 0, -1}, HitCase{49, -36, 0, -1, 0},
                                           HitCase{49, 468, 196, 13, 4}));

// The same pointer lands on another row once cells are 20 high: y = 50 gives 50 / 20 = 2 here, but
// 50 / 49 = 1 in the full view.
INSTANTIATE_TEST_SUITE_P(CompactView, HitTest,
                         ::testing::Values(HitCase{20, 467, 79, 12, 3}, HitCase{20, 0, 20, 0, 1},
                                           HitCase{20, 0, 19, 0, 0}, HitCase{20, 40, 50, 1, 2},
                                           HitCase{20, 0, -19, 0, 0}, HitCase{20, 0, -20, 0, -1}));

struct RectCase {
    int cellHeight;
    int column, row;
    TRect cell;
    TRect strip;
};

void PrintTo(const RectCase& c, std::ostream* os) {
    *os << "cell height " << c.cellHeight << " card (" << c.column << ", " << c.row << ")";
}

class GeometryTest : public ::testing::TestWithParam<RectCase> {};

TEST_P(GeometryTest, CellRectangleAndMasterStrip) {
    const RectCase& c = GetParam();
    TCardBoard board;
    board.SetDefaults();
    board.CellHeight = c.cellHeight;
    EXPECT_EQ(board.CellRect(c.column, c.row), c.cell);
    EXPECT_EQ(board.MasterStrip(c.column, c.row), c.strip);
}

// Both rectangles are CellHeight high, but the strip's top keeps to the 49-pixel rows of the full
// sheet. For card (12, 3) at height 20 the cell starts at 3 * 20 = 60 and the strip at 3 * 49 =
// 147, ending at 167. At height 49 the two coincide.
INSTANTIATE_TEST_SUITE_P(
    Cells, GeometryTest,
    ::testing::Values(
        RectCase{49, 0, 0, Rect(0, 0, 36, 49), Rect(0, 0, 36, 49)},
        RectCase{49, 12, 3, Rect(432, 147, 468, 196), Rect(432, 147, 468, 196)},
        RectCase{49, BackColumn, ExtrasRow, Rect(324, 196, 360, 245), Rect(324, 196, 360, 245)},
        RectCase{49, InvertColumn, ExtrasRow, Rect(432, 196, 468, 245), Rect(432, 196, 468, 245)},
        RectCase{20, BackColumn, ExtrasRow, Rect(324, 80, 360, 100), Rect(324, 196, 360, 216)},
        RectCase{20, InvertColumn, ExtrasRow, Rect(432, 80, 468, 100), Rect(432, 196, 468, 216)},
        RectCase{20, 12, 3, Rect(432, 60, 468, 80), Rect(432, 147, 468, 167)},
        RectCase{20, 1, 1, Rect(36, 20, 72, 40), Rect(36, 49, 72, 69)}));

TEST(BoardModelTest, OnlyThe52CardsAreBoardCards) {
    EXPECT_TRUE(TCardBoard::IsBoardCard(0, 0));
    EXPECT_TRUE(TCardBoard::IsBoardCard(12, 3));
    EXPECT_FALSE(TCardBoard::IsBoardCard(13, 0));
    EXPECT_FALSE(TCardBoard::IsBoardCard(0, 4));
    EXPECT_FALSE(TCardBoard::IsBoardCard(-1, 0));
    EXPECT_FALSE(TCardBoard::IsBoardCard(0, -1));
}

} // namespace
