/*
 * Checks how a sprite is read from rows of text, turned half round and drawn into a cell of an
 * index image. The sprite tests look at cells of the sprite itself; the canvas tests draw on a
 * small sheet and read its pixels back. Bad art and drawings that do not fit must throw Exception,
 * and for bad art the message must also name the sprite and what is wrong with it.
 */
#include "tools/cardsheet/Sprite.h"

#include "raster/Exception.h"
#include "raster/IndexImage.h"
#include "tools/cardsheet/CellCanvas.h"

#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace {

TEST(Sprite, ReadsOneCharacterAPixel) {
    constexpr std::string_view rows[] = {".#k", "wry"};
    const TSprite sprite("test", rows);
    EXPECT_EQ(sprite.Width(), 3);
    EXPECT_EQ(sprite.Height(), 2);
    EXPECT_EQ(sprite.Cell(0, 0), TSprite::Clear);
    EXPECT_EQ(sprite.Cell(1, 0), TSprite::Ink);
    EXPECT_EQ(sprite.Cell(2, 0), Vga::Black);
    EXPECT_EQ(sprite.Cell(0, 1), Vga::White);
    EXPECT_EQ(sprite.Cell(1, 1), Vga::Red);
    EXPECT_EQ(sprite.Cell(2, 1), Vga::Yellow);
}

TEST(Sprite, TurnsHalfATurn) {
    constexpr std::string_view rows[] = {"k..", "..r"};
    // A half turn takes (x, y) to (width - 1 - x, height - 1 - y): in this 3 by 2 art the r at (2,
    // 1) lands on (0, 0).
    const TSprite turned = TSprite("test", rows).Rotated180();
    EXPECT_EQ(turned.Cell(0, 0), Vga::Red);
    EXPECT_EQ(turned.Cell(2, 1), Vga::Black);
    EXPECT_EQ(turned.Cell(1, 0), TSprite::Clear);
}

struct TBadArt {
    const char* Why;
    std::vector<std::string_view> Rows;
    const char* MessagePart;
};

// googletest finds this by argument-dependent lookup, so it has to stay in the namespace of
// TBadArt.
void PrintTo(const TBadArt& art, std::ostream* out) {
    *out << art.Why;
}

class BadSpriteArt : public testing::TestWithParam<TBadArt> {};

TEST_P(BadSpriteArt, IsRefusedWithItsPlace) {
    try {
        TSprite("broken", GetParam().Rows);
        FAIL() << GetParam().Why << " was accepted";
    } catch (const Exception& error) {
        const std::string message = error.what();
        EXPECT_NE(message.find("broken"), std::string::npos) << message;
        EXPECT_NE(message.find(GetParam().MessagePart), std::string::npos) << message;
    }
}

// Rows and columns count from 0. The long row has a good one after it, so the message must name
// the row that differs, not the last.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadSpriteArt,
    testing::Values(TBadArt{"a short row", {"...", ".."}, "row 1"},
                    TBadArt{"a long row", {"...", "....", "..."}, "row 1"},
                    TBadArt{"teal, which cards never use", {"..", ".t"}, "row 1 column 1"},
                    TBadArt{"a space", {"k k"}, "column 1"}, TBadArt{"no rows", {}, "empty"}));

TEST(CellCanvas, RefusesArtThatSpillsOutOfItsCell) {
    TIndexImage sheet(10, 10, Vga::White);
    TCellCanvas cell(sheet, TRect{5, 5, 8, 8});
    constexpr std::string_view rows[] = {"kk", "kk"};
    const TSprite block("block", rows);
    EXPECT_NO_THROW(cell.Draw(block, 1, 1));
    // The cell is 3 wide, from 5 up to 8, so a block 2 wide at x 2 would need a fourth column.
    EXPECT_THROW(cell.Draw(block, 2, 0), Exception);
    EXPECT_EQ(sheet.Pixel(4, 4), Vga::White);
    EXPECT_EQ(sheet.Pixel(6, 6), Vga::Black);
}

TEST(CellCanvas, DrawsBothWaysAboutTheCellCentre) {
    TIndexImage sheet(6, 4, Vga::White);
    TCellCanvas cell(sheet, TRect{0, 0, 6, 4});
    constexpr std::string_view rows[] = {"#."};
    // The turned copy covers (4, 3) and (5, 3), its ink on the right.
    cell.DrawBothWays(TSprite("mark", rows), 0, 0, Vga::Red);
    EXPECT_EQ(sheet.Pixel(0, 0), Vga::Red);
    EXPECT_EQ(sheet.Pixel(5, 3), Vga::Red);
    EXPECT_EQ(sheet.Pixel(4, 3), Vga::White) << "the clear cell turns with the rest";
}

TEST(CellCanvas, RefusesInkWithoutAColour) {
    TIndexImage sheet(4, 4);
    TCellCanvas cell(sheet, sheet.Bounds());
    constexpr std::string_view rows[] = {"#"};
    EXPECT_THROW(cell.Draw(TSprite("ink", rows), 0, 0), Exception);
}

} // namespace
