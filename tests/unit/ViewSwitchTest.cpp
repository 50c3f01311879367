#include "BoardFixture.h"
#include "FakeBoardWindow.h"
#include "board/ViewWindow.h"

#include <gtest/gtest.h>
#include <random>
#include <string>
#include <vector>

namespace {

// The board fixture's coordinate-coded sheet serves as the master sheet; the working sheet
// starts as its copy, as the window's create event leaves it.
class ViewSwitchTest : public BoardFixture {
protected:
    ViewSwitchTest() : working(468, 245), window(sheet, working, board) {
        working.Canvas().Draw(0, 0, sheet);
    }

    void Switch() { cards.SwitchView(window); }

    void Mark(int column, int row, TCardMark mark) {
        const TCardMark mode = cards.MarkMode;
        cards.MarkMode = mark;
        cards.PaintCell(board.Canvas(), working.Canvas(), column, row);
        cards.MarkMode = mode;
    }

    // Every card gets a mark drawn from the seed; seed 0 leaves them all face up.
    void MarkAtRandom(unsigned seed) {
        if (seed == 0) {
            return;
        }
        std::mt19937 random(seed);
        for (int c = 0; c < 13; ++c) {
            for (int r = 0; r < 4; ++r) {
                Mark(c, r, static_cast<TCardMark>(random() % 3));
            }
        }
    }

    // The board a fresh full view would show with the current marks, painted card by card.
    std::vector<TPixel> FullBoardFromMarks() const {
        TBitmap expected(468, 196);
        TCardBoard painter = cards;
        painter.CellHeight = painter.SheetCellHeight;
        for (int c = 0; c < 13; ++c) {
            for (int r = 0; r < 4; ++r) {
                painter.MarkMode = cards.CardMarks[c][r];
                painter.PaintCell(expected.Canvas(), sheet.Canvas(), c, r);
            }
        }
        return expected.Pixels();
    }

    TBitmap working;
    FakeBoardWindow window;
};

std::vector<std::string> ButtonLog(const std::string& what, std::vector<int> values) {
    std::vector<std::string> log;
    for (int i = 0; i < 5; ++i) {
        log.push_back("button " + std::to_string(i) + " " + what + " " +
                      std::to_string(values[static_cast<std::size_t>(i)]));
    }
    return log;
}

std::vector<std::string> Concat(std::initializer_list<std::vector<std::string>> parts) {
    std::vector<std::string> all;
    for (const auto& part : parts) {
        all.insert(all.end(), part.begin(), part.end());
    }
    return all;
}

// The window is changed step by step in a fixed order: the frame before the client size, the
// backdrop sized from the client size read back afterwards, the button tops last.
TEST_F(ViewSwitchTest, EachDirectionChangesTheWindowInItsOrder) {
    Switch();
    EXPECT_EQ(window.Log, Concat({{"caption Expand", "board height 80", "sheet height 100"},
                                  ButtonLog("height", {15, 15, 15, 15, 15}),
                                  {"frame none", "client height 84", "client width 558",
                                   "backdrop width 558", "backdrop height 84"},
                                  ButtonLog("top", {2, 17, 32, 47, 62})}));
    EXPECT_EQ(cards.Expanded, 0);
    EXPECT_EQ(cards.CellHeight, 20);

    window.Log.clear();
    Switch();
    EXPECT_EQ(window.Log, Concat({{"caption Colaps", "board height 196", "sheet height 245"},
                                  ButtonLog("height", {20, 20, 20, 20, 20}),
                                  {"frame sizeable", "client height 198", "client width 558",
                                   "backdrop width 558", "backdrop height 198"},
                                  ButtonLog("top", {2, 46, 90, 134, 178})}));
    EXPECT_EQ(cards.Expanded, 1);
    EXPECT_EQ(cards.CellHeight, 49);
}

TEST_F(ViewSwitchTest, AnyExpandedValueButOneSwitchesToTheFullView) {
    cards.Expanded = 7;
    Switch();
    EXPECT_EQ(cards.Expanded, 1);
    EXPECT_EQ(window.Caption, "Colaps");
    EXPECT_TRUE(window.Sizeable);
}

TEST_F(ViewSwitchTest, TheLoopsLeaveTheCursorsAtTheirEnds) {
    Switch();
    EXPECT_EQ(cards.CurColumn, 13);
    EXPECT_EQ(cards.CurRow, 5); // the compaction also walks the extras row
    Switch();
    EXPECT_EQ(cards.CurColumn, 13);
    EXPECT_EQ(cards.CurRow, 4);
}

// Each compact card shows exactly the top 20 rows the full card showed, mark included: the
// board's own strips move up, nothing is painted again. Row 1's strip (rows 49-68) lies under
// row 3's destination (rows 60-79), so compacting from the bottom up would spoil it.
TEST_F(ViewSwitchTest, CompactionMovesEveryCardsTopStripUpIntoTheCompactGrid) {
    MarkAtRandom(12345);
    const std::vector<TPixel> full = board.Pixels();
    const std::vector<TPixel> workingBefore = working.Pixels();
    Switch();
    for (int c = 0; c < 13; ++c) {
        for (int r = 0; r < 4; ++r) {
            for (int y = 0; y < 20; ++y) {
                for (int x = 36 * c; x < 36 * c + 36; ++x) {
                    ASSERT_EQ(board.Pixel(x, 20 * r + y), full[(49 * r + y) * 468 + x])
                        << "card " << c << ", " << r << " at strip row " << y;
                }
            }
        }
    }
    // The working sheet's five strip rows come from the master sheet, including the back and
    // invert cells of the extras row; below them it keeps what it held.
    for (int y = 0; y < 245; ++y) {
        for (int x = 0; x < 468; ++x) {
            const TPixel want =
                y < 100 ? sheet.Pixel(x, y / 20 * 49 + y % 20) : workingBefore[y * 468 + x];
            ASSERT_EQ(working.Pixel(x, y), want) << "working sheet at " << x << ", " << y;
        }
    }
}

class RoundTripTest : public ViewSwitchTest, public ::testing::WithParamInterface<unsigned> {};

TEST_P(RoundTripTest, CompactThenFullGivesTheSameBoardMarksAndMode) {
    MarkAtRandom(GetParam());
    cards.MarkMode = mkInvert;
    const std::vector<TPixel> before = board.Pixels();
    const TCardBoard marksBefore = cards;
    Switch();
    Switch();
    EXPECT_EQ(board.Pixels(), before);
    EXPECT_EQ(working.Pixels(), sheet.Pixels());
    EXPECT_EQ(cards.MarkMode, mkInvert);
    for (int c = 0; c < 13; ++c) {
        for (int r = 0; r < 4; ++r) {
            EXPECT_EQ(cards.CardMarks[c][r], marksBefore.CardMarks[c][r]) << c << ", " << r;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Marks, RoundTripTest, ::testing::Values(0u, 1u, 2u, 99u, 2024u));

TEST_F(ViewSwitchTest, TheFullViewIsRepaintedFromTheMarksNotFromTheCompactBoard) {
    Switch();
    // Marked in the compact view: only the top strips change on screen...
    cards.SelectMarkMode(mkTurn);
    cards.ClickBoard(board.Canvas(), working.Canvas(), 40, 25); // card (1, 1)
    cards.SelectMarkMode(mkInvert);
    cards.ClickBoard(board.Canvas(), working.Canvas(), 467, 79); // card (12, 3)
    Switch();
    // ...yet the full view shows the whole back and the whole inverted face.
    EXPECT_EQ(board.Pixels(), FullBoardFromMarks());
    EXPECT_TRUE(ShowsSheetRect(cards.CellRect(1, 1), cards.CellRect(BackColumn, ExtrasRow)));
    EXPECT_TRUE(ShowsInvertedSheetRect(cards.CellRect(12, 3), cards.CellRect(12, 3)));
    EXPECT_EQ(cards.MarkMode, mkInvert);
}

TEST_F(ViewSwitchTest, ATurnInTheCompactViewShowsTheCompactBackStrip) {
    Switch();
    cards.SelectMarkMode(mkTurn);
    cards.ClickBoard(board.Canvas(), working.Canvas(), 100, 45); // card (2, 2)
    // The back is read from the working sheet's compact extras row: (324, 80)-(360, 100),
    // which holds the top 20 rows of the master's back cell.
    EXPECT_TRUE(ShowsSheetRect(Rect(72, 40, 108, 60), Rect(324, 196, 360, 216)));
}

TEST_F(ViewSwitchTest, AgainInTheCompactViewShowsTheFiftyTwoFaceStrips) {
    MarkAtRandom(7);
    Switch();
    cards.ShowAllFaces(board.Canvas(), working);
    for (int r = 0; r < 4; ++r) {
        EXPECT_TRUE(
            ShowsSheetRect(Rect(0, 20 * r, 468, 20 * r + 20), Rect(0, 49 * r, 468, 49 * r + 20)))
            << "strip row " << r;
    }
}

} // namespace
