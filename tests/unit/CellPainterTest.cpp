/*
 * Paints single cards from the working sheet onto the board image and compares the pixels. A test
 * sets MarkMode and then calls PaintCell, which records that mode in CardMarks and draws
 * accordingly: the card back for mkTurn, the card's own face for mkShow, the inverted face for
 * mkInvert. The fixture starts in the full view with the board equal to the top 196 rows of the
 * sheet, so a test for the compact view must switch metrics before painting. Snapshots taken
 * before the call show whether anything else changed.
 */
#include "BoardFixture.h"

#include <gtest/gtest.h>
#include <ostream>

namespace {

class CellPainterTest : public BoardFixture {};

struct PaintCase {
    const char* name;
    bool compact;
    TCardMark mark;
    int column, row;
    TRect boardCell; // where the card lies in the board image
    TRect sheetCell; // what it shows, from the working sheet
    bool inverted;
};

void PrintTo(const PaintCase& c, std::ostream* os) {
    *os << c.name;
}

// BoardFixture already derives from ::testing::Test, so only the parameter interface is added.
// TestWithParam would bring in a second Test base.
class PaintCellTest : public BoardFixture, public ::testing::WithParamInterface<PaintCase> {};

TEST_P(PaintCellTest, PaintsOnlyTheCardFromTheRightSheetCell) {
    const PaintCase& c = GetParam();
    if (c.compact) {
        UseCompactMetrics();
    }
    cards.MarkMode = c.mark;
    const std::vector<TPixel> sheetBefore = sheet.Pixels();
    const std::vector<TPixel> boardBefore = board.Pixels();

    cards.PaintCell(board.Canvas(), sheet.Canvas(), c.column, c.row);

    EXPECT_EQ(cards.CardMarks[c.column][c.row], c.mark);
    // An inverting paint must not leave its mode behind, or the next plain copy to this canvas
    // would invert as well.
    EXPECT_EQ(board.Canvas().CopyMode(), SRCCOPY);
    if (c.inverted) {
        EXPECT_TRUE(ShowsInvertedSheetRect(c.boardCell, c.sheetCell));
    } else {
        EXPECT_TRUE(ShowsSheetRect(c.boardCell, c.sheetCell));
    }
    // For mkShow the board already equals the sheet, so nothing differs and this rectangle stays
    // empty, which still counts as lying inside the card.
    const TRect changed = ChangedSince(boardBefore);
    EXPECT_TRUE(Intersect(changed, c.boardCell) == changed) << "painted outside the card";
    EXPECT_EQ(sheet.Pixels(), sheetBefore) << "the working sheet changed";
}

// The sheet cell follows the view: the back is read from row 4, which starts at 4 * 49 = 196 in
// the full view and at 4 * 20 = 80 in the compact one. Its column 9 starts at 9 * 36 = 324 in
// both.
INSTANTIATE_TEST_SUITE_P(
    Marks, PaintCellTest,
    ::testing::Values(PaintCase{"TurnFull", false, mkTurn, 0, 0, Rect(0, 0, 36, 49),
                                Rect(324, 196, 360, 245), false},
                      PaintCase{"TurnCompact", true, mkTurn, 0, 0, Rect(0, 0, 36, 20),
                                Rect(324, 80, 360, 100), false},
                      PaintCase{"TurnLastCardFull", false, mkTurn, 12, 3, Rect(432, 147, 468, 196),
                                Rect(324, 196, 360, 245), false},
                      PaintCase{"ShowFull", false, mkShow, 12, 3, Rect(432, 147, 468, 196),
                                Rect(432, 147, 468, 196), false},
                      PaintCase{"ShowCompact", true, mkShow, 12, 3, Rect(432, 60, 468, 80),
                                Rect(432, 60, 468, 80), false},
                      PaintCase{"InvertFull", false, mkInvert, 5, 2, Rect(180, 98, 216, 147),
                                Rect(180, 98, 216, 147), true},
                      PaintCase{"InvertCompact", true, mkInvert, 5, 2, Rect(180, 40, 216, 60),
                                Rect(180, 40, 216, 60), true}),
    [](const ::testing::TestParamInfo<PaintCase>& info) { return std::string(info.param.name); });

TEST_F(CellPainterTest, InvertingAWhitePixelGivesBlack) {
    // The board was copied from the sheet before this change and still holds the old pixel. Black
    // can therefore appear only if the face is taken from the sheet afresh and then inverted.
    sheet.SetPixel(40, 50, PixelWhite); // inside card (1, 1)
    cards.MarkMode = mkInvert;
    cards.PaintCell(board.Canvas(), sheet.Canvas(), 1, 1);
    EXPECT_EQ(board.Pixel(40, 50), 0u);
}

TEST_F(CellPainterTest, InvertingTwiceEqualsInvertingOnceAndShowRestoresTheFace) {
    cards.MarkMode = mkInvert;
    cards.PaintCell(board.Canvas(), sheet.Canvas(), 3, 1);
    const std::vector<TPixel> once = board.Pixels();
    // The second paint must start from the sheet's face again. Inverting what the board already
    // shows would bring the plain face back.
    cards.PaintCell(board.Canvas(), sheet.Canvas(), 3, 1);
    EXPECT_EQ(board.Pixels(), once);

    cards.MarkMode = mkShow;
    cards.PaintCell(board.Canvas(), sheet.Canvas(), 3, 1);
    EXPECT_TRUE(ShowsSheetRect(cards.CellRect(3, 1), cards.CellRect(3, 1)));
}

TEST_F(CellPainterTest, ShowAfterTurnLeavesNoTraceOfTheBack) {
    const std::vector<TPixel> original = board.Pixels();
    cards.MarkMode = mkTurn;
    cards.PaintCell(board.Canvas(), sheet.Canvas(), 7, 2);
    // Makes sure that turning really changed the board. Otherwise the final comparison would hold
    // even if neither paint did anything.
    ASSERT_NE(board.Pixels(), original);
    cards.MarkMode = mkShow;
    cards.PaintCell(board.Canvas(), sheet.Canvas(), 7, 2);
    EXPECT_EQ(board.Pixels(), original);
}

TEST_F(CellPainterTest, TheInvertSourceNeverReachesTheBoard) {
    // Whatever the invert cell holds, an inverted card shows its own face inverted.
    for (int y = 196; y < 245; ++y) {
        // This is the full view's invert cell, column 12 (12 * 36 = 432) of row 4. One flat colour
        // there would stand out against the coordinate pixels expected on the card.
        for (int x = 432; x < 468; ++x) {
            sheet.SetPixel(x, y, 0x00123456);
        }
    }
    cards.MarkMode = mkInvert;
    cards.PaintCell(board.Canvas(), sheet.Canvas(), 0, 0);
    EXPECT_TRUE(ShowsInvertedSheetRect(cards.CellRect(0, 0), cards.CellRect(0, 0)));
}

TEST_F(CellPainterTest, AnUnknownModeIsRecordedAndPaintsNothing) {
    const std::vector<TPixel> before = board.Pixels();
    cards.MarkMode = static_cast<TCardMark>(7);
    cards.PaintCell(board.Canvas(), sheet.Canvas(), 4, 1);
    // The mark is stored as it is, so code that reads CardMarks can meet values other than the
    // three named ones.
    EXPECT_EQ(cards.CardMarks[4][1], static_cast<TCardMark>(7));
    EXPECT_EQ(board.Pixels(), before);
    EXPECT_EQ(board.Canvas().CopyMode(), SRCCOPY);
}

TEST_F(CellPainterTest, ACellOffTheBoardIsNeitherRecordedNorPainted) {
    const std::vector<TPixel> before = board.Pixels();
    TCardBoard reference = cards;
    cards.MarkMode = mkTurn;
    // Written without a check, some of these would land in a neighbouring column of the 13 by 4
    // array: (0, 4) falls on the mark of (1, 0), and (3, -1) on that of (2, 3). That is why all 52
    // marks are compared below.
    for (auto [column, row] : {std::pair{13, 0}, {0, 4}, {-1, 2}, {3, -1}, {1000, 1000}}) {
        cards.PaintCell(board.Canvas(), sheet.Canvas(), column, row);
    }
    EXPECT_EQ(board.Pixels(), before);
    for (int c = 0; c < 13; ++c) {
        for (int r = 0; r < 4; ++r) {
            EXPECT_EQ(cards.CardMarks[c][r], reference.CardMarks[c][r]);
        }
    }
}

} // namespace
