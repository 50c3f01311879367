/*
 * Checks the drawn card sheet pixel by pixel, reading colour indices at positions relative to a
 * cell. Lists of cells feed the parameterised tests: the outline is checked on the whole sheet,
 * the corner indices on the 52 faces, and the pip count on the number cards. Corner signs are
 * reduced to masks of ink and no ink, so that they can be compared between cards and between black
 * and red suits. The remaining tests look at the palette, the court portraits and the aces'
 * centres.
 */
#include "raster/Palette.h"
#include "tests/unit/cardsheet/SheetTestSupport.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <ostream>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

TEST(CardArt, UsesExactlyTheElevenColoursOfTheDeck) {
    // Collecting the indices in a set makes the comparison work both ways: a foreign colour fails,
    // and so does a listed colour that no pixel uses.
    const std::set<int> used(TheSheet().Indices().begin(), TheSheet().Indices().end());
    const std::set<int> allowed = {Vga::Black,  Vga::Olive, Vga::Navy, Vga::Purple,
                                   Vga::Silver, Vga::Gray,  Vga::Red,  Vga::Lime,
                                   Vga::Yellow, Vga::Blue,  Vga::White};
    EXPECT_EQ(used, allowed);
    for (int never : {Vga::Maroon, Vga::Green, Vga::Teal, Vga::Fuchsia, Vga::Aqua}) {
        EXPECT_EQ(used.count(never), 0u) << "index " << never;
    }
}

struct TCell {
    int Column;
    int Row;
};

void PrintTo(const TCell& cell, std::ostream* out) {
    *out << "cell (" << cell.Column << ", " << cell.Row << ")";
}

// Test names may not hold the brackets and commas that PrintTo writes, so cell (3, 1) becomes
// c3_r1.
std::string CellName(const testing::TestParamInfo<TCell>& info) {
    std::ostringstream name;
    name << "c" << info.param.Column << "_r" << info.param.Row;
    return name.str();
}

// Goes row by row, an order that Faces relies on.
std::vector<TCell> AllCells() {
    std::vector<TCell> cells;
    for (int row = 0; row < SheetRows; ++row) {
        for (int column = 0; column < SheetColumns; ++column) {
            cells.push_back({column, row});
        }
    }
    return cells;
}

std::vector<TCell> Faces() {
    std::vector<TCell> cells = AllCells();
    // The first four rows of 13 cells are the faces, so cutting the list at 52 drops the extras
    // row.
    cells.resize(52);
    return cells;
}

class EveryCell : public testing::TestWithParam<TCell> {};

// Neighbouring cards touch, so the outline is the cell's outermost ring: gray, with the four
// corner pixels lighter.
TEST_P(EveryCell, IsOutlinedOnItsOutermostRing) {
    const auto [column, row] = GetParam();
    for (int x = 0; x < CardWidth; ++x) {
        for (int y : {0, CardHeight - 1}) {
            const bool corner = x == 0 || x == CardWidth - 1;
            EXPECT_EQ(CellPixel(column, row, x, y), corner ? Vga::Silver : Vga::Gray)
                << "(" << x << ", " << y << ")";
        }
    }
    // Starts at 1 and stops before the last row because the corners, which have another colour,
    // were checked above.
    for (int y = 1; y < CardHeight - 1; ++y) {
        for (int x : {0, CardWidth - 1}) {
            EXPECT_EQ(CellPixel(column, row, x, y), Vga::Gray) << "(" << x << ", " << y << ")";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Sheet, EveryCell, testing::ValuesIn(AllCells()), CellName);

// Rows 0 and 1 are the black suits, rows 2 and 3 the red ones.
TPaletteIndex InkOfRow(int row) {
    return row < 2 ? Vga::Black : Vga::Red;
}

// The corner index as a mask: which pixels of columns 1 to 6 in the given rows are ink.
std::vector<bool> IndexMask(int column, int row, int top, int bottom) {
    // Six entries for each pixel row, from the top: rows 2 to 8 give 42 entries and rows 9 to 14
    // give 36. Masks are comparable just when they cover the same rows.
    std::vector<bool> mask;
    for (int y = top; y <= bottom; ++y) {
        for (int x = 1; x <= 6; ++x) {
            mask.push_back(CellPixel(column, row, x, y) == InkOfRow(row));
        }
    }
    return mask;
}

int Count(const std::vector<bool>& mask) {
    return static_cast<int>(std::count(mask.begin(), mask.end(), true));
}

class EveryFace : public testing::TestWithParam<TCell> {};

TEST_P(EveryFace, HasItsIndexInColumns1To6AndRows2To14InTheSuitColour) {
    const auto [column, row] = GetParam();
    // Columns 10 to 12 are the court cards.
    const bool court = column >= 10;
    // Rank in rows 2 to 8, suit sign in rows 9 to 14: both there.
    EXPECT_GE(Count(IndexMask(column, row, 2, 8)), 7) << "rank sign";
    // The minimum of 7 ink pixels catches a sign that is absent or almost empty; its shape is left
    // to the CornerIndex tests.
    EXPECT_GE(Count(IndexMask(column, row, 9, 14)), 7) << "suit sign";
    // Around it only white face: rows 1 and 15 to 19 above and below, and nothing but ink,
    // white, or for a court the frame that begins at column 6.
    for (int y = 1; y < CompactStripHeight; ++y) {
        for (int x = 1; x <= 6; ++x) {
            const int pixel = CellPixel(column, row, x, y);
            const bool inIndex = y >= 2 && y <= 14;
            // The frame's left side shares column 6 with the index area, so gray is let through
            // there, and for court cards alone.
            const bool frame = court && x == 6 && pixel == Vga::Gray;
            if (frame) {
                continue;
            }
            if (inIndex) {
                EXPECT_TRUE(pixel == Vga::White || pixel == InkOfRow(row))
                    << "(" << x << ", " << y << ") holds " << pixel;
            } else {
                EXPECT_EQ(pixel, Vga::White) << "(" << x << ", " << y << ")";
            }
        }
    }
}

TEST_P(EveryFace, ShowsTheSameIndexUpsideDownInTheBottomRightCorner) {
    const auto [column, row] = GetParam();
    for (int y = 1; y <= 15; ++y) {
        for (int x = 1; x <= 6; ++x) {
            const bool ink = CellPixel(column, row, x, y) == InkOfRow(row);
            // A half turn maps (x, y) to (35 - x, 48 - y), so (1, 1) is compared with (34, 47).
            // Just ink against no ink is compared, which lets other colours differ.
            const bool turnedInk =
                CellPixel(column, row, CardWidth - 1 - x, CardHeight - 1 - y) == InkOfRow(row);
            EXPECT_EQ(ink, turnedInk) << "(" << x << ", " << y << ")";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Sheet, EveryFace, testing::ValuesIn(Faces()), CellName);

// A player tells the cards apart by their indices alone in the compact view: within a suit
// every rank sign differs, and every suit sign differs from the other suits' while all cards of
// a suit share theirs.
TEST(CornerIndex, RankSignsDifferWithinEverySuit) {
    for (int row = 0; row < 4; ++row) {
        // Equal masks collapse into one entry, so 13 entries mean that no two ranks in the suit
        // look alike.
        std::set<std::vector<bool>> signs;
        for (int column = 0; column < 13; ++column) {
            signs.insert(IndexMask(column, row, 2, 8));
        }
        EXPECT_EQ(signs.size(), 13u) << "suit row " << row;
    }
}

TEST(CornerIndex, EverySuitHasOneSignOfItsOwn) {
    std::set<std::vector<bool>> suits;
    for (int row = 0; row < 4; ++row) {
        // The ace's sign is the sample that the other twelve cards of the suit must match.
        const std::vector<bool> sign = IndexMask(0, row, 9, 14);
        for (int column = 1; column < 13; ++column) {
            EXPECT_EQ(IndexMask(column, row, 9, 14), sign) << "column " << column << " row " << row;
        }
        suits.insert(sign);
    }
    EXPECT_EQ(suits.size(), 4u);
}

TEST(CornerIndex, SameRankLooksTheSameInEverySuit) {
    for (int column = 0; column < 13; ++column) {
        for (int row = 1; row < 4; ++row) {
            // The masks can match across suits because each is taken against its own suit's ink,
            // black or red.
            EXPECT_EQ(IndexMask(column, row, 2, 8), IndexMask(column, 0, 2, 8))
                << "column " << column << " row " << row;
        }
    }
}

// Groups of suit-coloured pixels that touch side by side, in columns 7 to 28 (between the
// corner indices).
int PipCount(int column, int row) {
    constexpr int Left = 7;
    constexpr int Right = 28;
    std::vector<std::vector<bool>> seen(CardHeight, std::vector<bool>(CardWidth, false));
    int groups = 0;
    for (int y = 1; y < CardHeight - 1; ++y) {
        for (int x = Left; x <= Right; ++x) {
            // A pixel already seen belongs to a counted group, so a new group starts just at an
            // ink pixel not reached before.
            if (seen[y][x] || CellPixel(column, row, x, y) != InkOfRow(row)) {
                continue;
            }
            ++groups;
            // Flood fill with an explicit stack: it spreads from the first pixel until the group
            // is used up.
            std::vector<std::pair<int, int>> stack = {{x, y}};
            seen[y][x] = true;
            while (!stack.empty()) {
                const auto [px, py] = stack.back();
                stack.pop_back();
                // Diagonal neighbours are left out, so two shapes that meet just at a corner count
                // as two pips.
                for (auto [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
                    const int nx = px + dx;
                    const int ny = py + dy;
                    // The bounds must be tested before seen is indexed. They also keep the fill
                    // out of the corner indices and the outline.
                    if (nx >= Left && nx <= Right && ny > 0 && ny < CardHeight - 1 &&
                        !seen[ny][nx] && CellPixel(column, row, nx, ny) == InkOfRow(row)) {
                        // Marked when pushed, not when popped, so that a pixel reached from two
                        // neighbours enters the stack once.
                        seen[ny][nx] = true;
                        stack.push_back({nx, ny});
                    }
                }
            }
        }
    }
    return groups;
}

class NumberCard : public testing::TestWithParam<TCell> {};

TEST_P(NumberCard, ShowsAsManyPipsAsItsRank) {
    const auto [column, row] = GetParam();
    // The columns run from the ace to the ten, so the ten in column 9 must show ten separate
    // groups.
    EXPECT_EQ(PipCount(column, row), RankOfColumn(column));
}

std::vector<TCell> NumberCards() {
    std::vector<TCell> cells;
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 10; ++column) {
            // The ace of spades shows its emblem instead of a pip.
            if (column != 0 || row != 1) {
                // Leaves 39 of the 40 number cards.
                cells.push_back({column, row});
            }
        }
    }
    return cells;
}

INSTANTIATE_TEST_SUITE_P(Sheet, NumberCard, testing::ValuesIn(NumberCards()), CellName);

TEST(CourtCards, FrameTheirPortraitInGrayFromColumn6) {
    for (int row = 0; row < 4; ++row) {
        for (int column = 10; column < 13; ++column) {
            SCOPED_TRACE("column " + std::to_string(column) + " row " + std::to_string(row));
            // The frame lies evenly in the 36 by 49 cell: columns 6 and 29 and rows 2 and 46
            // mirror each other.
            for (int y = 2; y <= 46; ++y) {
                EXPECT_EQ(CellPixel(column, row, 6, y), Vga::Gray) << "left side, row " << y;
                EXPECT_EQ(CellPixel(column, row, 29, y), Vga::Gray) << "right side, row " << y;
                // Column 5 must not be gray, which proves that the frame starts at column 6 and is
                // not wider.
                EXPECT_EQ(CellPixel(column, row, 5, y) == Vga::Gray, false) << "row " << y;
            }
            for (int x = 6; x <= 29; ++x) {
                EXPECT_EQ(CellPixel(column, row, x, 2), Vga::Gray) << "top, column " << x;
                EXPECT_EQ(CellPixel(column, row, x, 46), Vga::Gray) << "bottom, column " << x;
            }
        }
    }
}

// Right and Bottom are exclusive, so TRect{7, 3, 29, 46} covers columns 7 to 28 and rows 3 to 45.
std::set<int> ColoursIn(int column, int row, const TRect& area) {
    std::set<int> colours;
    for (int y = area.Top; y < area.Bottom; ++y) {
        for (int x = area.Left; x < area.Right; ++x) {
            colours.insert(CellPixel(column, row, x, y));
        }
    }
    return colours;
}

TEST(CourtCards, PaintPortraitsInTheCourtColours) {
    // The deck's colours without lime and blue.
    const std::set<int> courtColours = {Vga::Olive,  Vga::Red,   Vga::Yellow, Vga::Black, Vga::Gray,
                                        Vga::Silver, Vga::White, Vga::Navy,   Vga::Purple};
    for (int row = 0; row < 4; ++row) {
        for (int column = 10; column < 13; ++column) {
            // The area just inside the frame, so the frame's own gray is not counted.
            const std::set<int> used = ColoursIn(column, row, TRect{7, 3, 29, 46});
            for (int colour : used) {
                EXPECT_EQ(courtColours.count(colour), 1u)
                    << "colour " << colour << " in column " << column << " row " << row;
            }
            // The loop above would accept a blank portrait; needing five colours rules that out.
            EXPECT_GE(used.size(), 5u) << "column " << column << " row " << row;
        }
    }
}

TEST(AceOfSpades, ShowsABlackWhiteAndYellowFigureInsteadOfItsPip) {
    // The middle 20 by 20 pixels, clear of the corner indices in columns 1 to 6 and 29 to 34.
    const TRect centre{8, 15, 28, 35};
    // The sets must be equal, so a missing colour fails just as an extra one does.
    EXPECT_EQ(ColoursIn(0, 1, centre), (std::set<int>{Vga::Black, Vga::Yellow, Vga::White}));
    // The other aces keep a plain pip in their suit's colour.
    EXPECT_EQ(ColoursIn(0, 0, centre), (std::set<int>{Vga::Black, Vga::White}));
    EXPECT_EQ(ColoursIn(0, 2, centre), (std::set<int>{Vga::Red, Vga::White}));
    EXPECT_EQ(ColoursIn(0, 3, centre), (std::set<int>{Vga::Red, Vga::White}));
}

} // namespace
