#include "tools/cardsheet/Extras.h"

#include "raster/Exception.h"
#include "tools/cardsheet/Art.h"
#include "tools/cardsheet/Faces.h"
#include "tools/cardsheet/SheetGeometry.h"

#include <string>
#include <string_view>

namespace {

// One string a row of pixels, drawn as it looks; the formatter leaves it so.
// clang-format off
// The field of every back: rows of short dashes, alternate rows offset, repeated from the
// field's top-left corner.
constexpr std::string_view BackTile[] = {
    "##..",
    "....",
    "..##",
    "....",
};
// clang-format on

void DrawBack(TCellCanvas& card, TPaletteIndex colour) {
    DrawBlankCard(card);
    // Inside the outline: a white margin, a frame in the back's colour, a white margin, then
    // the dashed field.
    card.Ring(TRect{2, 2, CardWidth - 2, CardHeight - 2}, colour);
    const TRect field{4, 4, CardWidth - 4, CardHeight - 4};
    const TSprite tile("back tile", BackTile);
    for (int y = field.Top; y < field.Bottom; ++y) {
        for (int x = field.Left; x < field.Right; ++x) {
            const int cell =
                tile.Cell((x - field.Left) % tile.Width(), (y - field.Top) % tile.Height());
            if (cell == TSprite::Ink) {
                card.SetPixel(x, y, colour);
            }
        }
    }
}

void DrawTinyLettering(TCellCanvas& card, std::string_view word, int x, int y) {
    for (char letter : word) {
        const TSprite glyph = TinyLetter(letter);
        card.DrawBothWays(glyph, x, y, Vga::Black);
        y += glyph.Height() + 1;
    }
}

void DrawSmallJoker(TCellCanvas& card) {
    DrawBlankCard(card);
    DrawTinyLettering(card, "JOKER", 2, 2);
    const TSprite jester = SmallJester();
    card.Draw(jester, (CardWidth - jester.Width()) / 2 + 1, (CardHeight - jester.Height()) / 2);
}

void DrawLargeJoker(TCellCanvas& card) {
    DrawBlankCard(card);
    int y = 4;
    for (char letter : std::string_view("JOKER")) {
        const TSprite glyph = LargeLetter(letter);
        card.Draw(glyph, 2, y, Vga::Red);
        y += glyph.Height() + 1;
    }
    const TSprite jester = LargeJester();
    card.Draw(jester, CardWidth - 2 - jester.Width(), (CardHeight - jester.Height()) / 2);
}

// A black card: the white margin inside the outline, black within.
void DrawBlackCard(TCellCanvas& card) {
    DrawBlankCard(card);
    card.FillRect(TRect{2, 2, CardWidth - 2, CardHeight - 2}, Vga::Black);
}

void DrawCrossedCard(TCellCanvas& card) {
    DrawBlackCard(card);
    // A broad X from corner to corner of the black field: three pixels across each stroke.
    const TRect field{2, 2, CardWidth - 2, CardHeight - 2};
    const int width = field.Width() - 1;
    const int height = field.Height() - 1;
    for (int y = 0; y <= height; ++y) {
        const int x = (y * width + height / 2) / height;
        for (int dx = -1; dx <= 1; ++dx) {
            for (int column : {x + dx, width - x + dx}) {
                if (column >= 0 && column <= width) {
                    card.SetPixel(field.Left + column, field.Top + y, Vga::White);
                }
            }
        }
    }
}

void DrawFramedCard(TCellCanvas& card) {
    DrawBlankCard(card);
    card.Ring(TRect{2, 2, CardWidth - 2, CardHeight - 2}, Vga::Yellow);
}

} // namespace

void DrawExtra(TCellCanvas& card, int column) {
    switch (column) {
    case 0:
        DrawAce(card, TSuit::Spades, AcePip(TSuit::Spades));
        return;
    case 1:
        DrawBlankCard(card);
        return;
    case 2:
        DrawSmallJoker(card);
        return;
    case 3:
        DrawLargeJoker(card);
        return;
    case 4:
    case 5:
    case 6:
    case 7:
    case 8:
    case 9:
        DrawBack(card, BackColours[column - FirstBackColumn]);
        return;
    case 10:
        DrawBlackCard(card);
        return;
    case 11:
        DrawFramedCard(card);
        return;
    case 12:
        DrawCrossedCard(card);
        return;
    default:
        throw Exception("the extras row has no column " + std::to_string(column));
    }
}
