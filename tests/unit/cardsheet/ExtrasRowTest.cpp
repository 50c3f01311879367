#include "board/CardBoard.h"
#include "raster/Palette.h"
#include "tests/unit/cardsheet/SheetTestSupport.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <ostream>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

// The ring of pixels `inset` pixels inside the cell's edge.
std::set<int> RingColours(int column, int inset) {
    std::set<int> colours;
    for (int x = inset; x < CardWidth - inset; ++x) {
        colours.insert(CellPixel(column, ExtrasRow, x, inset));
        colours.insert(CellPixel(column, ExtrasRow, x, CardHeight - 1 - inset));
    }
    for (int y = inset; y < CardHeight - inset; ++y) {
        colours.insert(CellPixel(column, ExtrasRow, inset, y));
        colours.insert(CellPixel(column, ExtrasRow, CardWidth - 1 - inset, y));
    }
    return colours;
}

std::set<int> ColoursWithin(int column, int inset) {
    std::set<int> colours;
    for (int y = inset; y < CardHeight - inset; ++y) {
        for (int x = inset; x < CardWidth - inset; ++x) {
            colours.insert(CellPixel(column, ExtrasRow, x, y));
        }
    }
    return colours;
}

struct TBackCase {
    int Column;
    int Colour;
};

void PrintTo(const TBackCase& back, std::ostream* out) {
    *out << "back in column " << back.Column << ", colour " << back.Colour;
}

class CardBack : public testing::TestWithParam<TBackCase> {};

TEST_P(CardBack, IsFramedAndDashedInItsColourOnWhite) {
    const auto [column, colour] = GetParam();
    EXPECT_EQ(RingColours(column, 1), std::set<int>{Vga::White});
    EXPECT_EQ(RingColours(column, 2), std::set<int>{colour});
    EXPECT_EQ(RingColours(column, 3), std::set<int>{Vga::White});
    EXPECT_EQ(ColoursWithin(column, 4), (std::set<int>{colour, Vga::White}));
}

// All six share one pattern: the same pixels are coloured, whatever the colour.
TEST_P(CardBack, SharesThePatternOfTheRedBack) {
    const int column = GetParam().Column;
    for (int y = 1; y < CardHeight - 1; ++y) {
        for (int x = 1; x < CardWidth - 1; ++x) {
            const bool coloured = CellPixel(column, ExtrasRow, x, y) != Vga::White;
            const bool redColoured = CellPixel(BackColumn, ExtrasRow, x, y) != Vga::White;
            ASSERT_EQ(coloured, redColoured) << "(" << x << ", " << y << ")";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Extras, CardBack,
                         testing::Values(TBackCase{4, Vga::Lime}, TBackCase{5, Vga::Blue},
                                         TBackCase{6, Vga::Black}, TBackCase{7, Vga::Gray},
                                         TBackCase{8, Vga::Navy}, TBackCase{9, Vga::Red}));

// Where a turned card's picture comes from: x 324 to 359, y 196 to 244 of the sheet.
TEST(BackCell, IsTheRedBackAtTheBoardsBackColumn) {
    ASSERT_EQ(BackColumn, 9);
    ASSERT_EQ(ExtrasRow, 4);
    EXPECT_EQ(TheSheet().Pixel(324 + 2, 196 + 2), Vga::Red);
    EXPECT_EQ(TheSheet().Pixel(359 - 2, 244 - 2), Vga::Red);
    EXPECT_EQ(TheSheet().Pixel(323, 196 + 2), Vga::Gray) << "the neighbouring card's outline";
}

TEST(BackCell, ShowsDashesInAlternatingRowsWithinItsTopStrip) {
    // The compact view shows only y 196 to 215; the pattern must be there, rows of short
    // dashes whose positions alternate from one dash row to the next.
    std::vector<std::vector<bool>> dashRows;
    for (int y = 4; y < CompactStripHeight; ++y) {
        std::vector<bool> row;
        for (int x = 4; x < CardWidth - 4; ++x) {
            row.push_back(CellPixel(BackColumn, ExtrasRow, x, y) == Vga::Red);
        }
        if (std::count(row.begin(), row.end(), true) > 0) {
            dashRows.push_back(row);
        }
    }
    ASSERT_GE(dashRows.size(), 3u);
    for (std::size_t i = 1; i < dashRows.size(); ++i) {
        EXPECT_NE(dashRows[i], dashRows[i - 1]) << "dash rows " << i - 1 << " and " << i;
        EXPECT_LT(std::count(dashRows[i].begin(), dashRows[i].end(), true),
                  static_cast<long>(dashRows[i].size()))
            << "a dash row must be dashes, not a line";
    }
    EXPECT_EQ(dashRows[0], dashRows[2]);
}

// The inverting copy names this cell as its source though it never reads it: the sheet's last
// cell, x 432 to 467, y 196 to 244.
TEST(InvertCell, IsABlackCardCrossedByABroadWhiteX) {
    ASSERT_EQ(InvertColumn, 12);
    EXPECT_EQ(RingColours(InvertColumn, 1), std::set<int>{Vga::White});
    EXPECT_EQ(ColoursWithin(InvertColumn, 2), (std::set<int>{Vga::Black, Vga::White}));
    // The X runs from corner to corner of the black field (2, 2) to (33, 46).
    for (auto [x, y] : {std::pair{2, 2}, {33, 2}, {2, 46}, {33, 46}, {17, 24}, {18, 24}}) {
        EXPECT_EQ(CellPixel(InvertColumn, ExtrasRow, x, y), Vga::White) << x << ", " << y;
    }
    // Broad: three pixels across on every row.
    for (int y = 2; y <= 46; ++y) {
        int white = 0;
        for (int x = 2; x <= 33; ++x) {
            white += CellPixel(InvertColumn, ExtrasRow, x, y) == Vga::White;
        }
        EXPECT_GE(white, 3) << "row " << y;
    }
    for (auto [x, y] : {std::pair{17, 2}, {2, 24}, {33, 24}, {17, 46}}) {
        EXPECT_EQ(CellPixel(InvertColumn, ExtrasRow, x, y), Vga::Black) << x << ", " << y;
    }
    EXPECT_EQ(TheSheet().Pixel(467, 244), Vga::Silver) << "its outline's corner";
}

TEST(ExtrasRow, BlankBlackAndFramedCards) {
    EXPECT_EQ(ColoursWithin(1, 1), std::set<int>{Vga::White}) << "blank card";

    EXPECT_EQ(RingColours(10, 1), std::set<int>{Vga::White});
    EXPECT_EQ(ColoursWithin(10, 2), std::set<int>{Vga::Black}) << "black card";

    EXPECT_EQ(RingColours(11, 1), std::set<int>{Vga::White});
    EXPECT_EQ(RingColours(11, 2), std::set<int>{Vga::Yellow});
    EXPECT_EQ(ColoursWithin(11, 3), std::set<int>{Vga::White}) << "yellow-framed card";
}

TEST(ExtrasRow, PlainAceOfSpadesHasItsIndicesAndOneLargeBlackSpade) {
    // The same index as the ace of spades in the spade row.
    for (int y = 1; y < CardHeight - 1; ++y) {
        for (int x = 1; x <= 6; ++x) {
            EXPECT_EQ(CellPixel(0, ExtrasRow, x, y), CellPixel(0, 1, x, y))
                << "(" << x << ", " << y << ")";
        }
    }
    EXPECT_EQ(ColoursWithin(0, 1), (std::set<int>{Vga::Black, Vga::White}));
    int centre = 0;
    for (int y = 14; y < 35; ++y) {
        for (int x = 8; x < 28; ++x) {
            centre += CellPixel(0, ExtrasRow, x, y) == Vga::Black;
        }
    }
    EXPECT_GE(centre, 60) << "a large spade";
}

TEST(ExtrasRow, JokersAreColouredFiguresWithRedLettersOnTheLargeOne) {
    for (int column : {2, 3}) {
        const std::set<int> colours = ColoursWithin(column, 1);
        EXPECT_GE(colours.size(), 5u) << "column " << column;
        EXPECT_EQ(colours.count(Vga::Red), 1u);
    }
    // The large joker's left side: JOKER in red capitals one under the other.
    int redRows = 0;
    for (int y = 2; y < CardHeight - 2; ++y) {
        bool red = false;
        for (int x = 1; x <= 7; ++x) {
            red = red || CellPixel(3, ExtrasRow, x, y) == Vga::Red;
        }
        redRows += red;
    }
    EXPECT_GE(redRows, 30);
}

} // namespace
