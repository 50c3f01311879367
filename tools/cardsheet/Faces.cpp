#include "tools/cardsheet/Faces.h"

#include "raster/Exception.h"
#include "tools/cardsheet/Art.h"

#include <string>
#include <vector>

namespace {

// Pips stand in three columns; the outer two clear the corner indices by a pixel or two.
enum TPipColumn { LeftPips = 7, CentrePips = 14, RightPips = 21 };

struct TPipPlace {
    TPipColumn Column;
    int CentreY; // row of the pip's middle; below the card's middle row a pip is drawn turned
};

constexpr int PipSize = 7;
constexpr int MiddleRow = CardHeight / 2; // 24

// Side columns hold 2, 3 or 4 pips spaced evenly between rows 6 and 42.
std::vector<TPipPlace> PipPlaces(int rank) {
    const auto both = [](std::vector<int> rows) {
        std::vector<TPipPlace> places;
        for (int row : rows) {
            places.push_back({LeftPips, row});
            places.push_back({RightPips, row});
        }
        return places;
    };
    std::vector<TPipPlace> places;
    switch (rank) {
    case 2:
        return {{CentrePips, 6}, {CentrePips, 42}};
    case 3:
        return {{CentrePips, 6}, {CentrePips, 24}, {CentrePips, 42}};
    case 4:
        return both({6, 42});
    case 5:
        places = both({6, 42});
        places.push_back({CentrePips, 24});
        return places;
    case 6:
        return both({6, 24, 42});
    case 7:
        places = both({6, 24, 42});
        places.push_back({CentrePips, 15});
        return places;
    case 8:
        places = both({6, 24, 42});
        places.push_back({CentrePips, 15});
        places.push_back({CentrePips, 33});
        return places;
    case 9:
        places = both({6, 18, 30, 42});
        places.push_back({CentrePips, 24});
        return places;
    case 10:
        places = both({6, 18, 30, 42});
        places.push_back({CentrePips, 12});
        places.push_back({CentrePips, 36});
        return places;
    default:
        throw Exception("rank " + std::to_string(rank) + " has no pip pattern");
    }
}

void DrawPips(TCellCanvas& card, int rank, TSuit suit) {
    const TSprite upright = Pip(suit);
    const TSprite turned = upright.Rotated180();
    for (const TPipPlace& place : PipPlaces(rank)) {
        const int top = place.CentreY - PipSize / 2;
        card.Draw(place.CentreY > MiddleRow ? turned : upright, place.Column, top, SuitInk(suit));
    }
}

void DrawCentred(TCellCanvas& card, const TSprite& sprite, std::optional<TPaletteIndex> ink) {
    // The centre column of the pips, so an ace's pip lines up with a two's.
    const int x = CentrePips + PipSize / 2 - sprite.Width() / 2;
    const int y = MiddleRow - sprite.Height() / 2;
    card.Draw(sprite, x, y, ink);
}

// The court frame: gray, from column 6 beside the index to the mirrored column 29.
constexpr TRect CourtFrame{6, 2, CardWidth - 6, CardHeight - 2};

void DrawCourt(TCellCanvas& card, int rank, TSuit suit) {
    card.Ring(CourtFrame, Vga::Gray);
    const TSprite portrait = CourtPortrait(rank);
    card.DrawBothWays(portrait, CourtFrame.Left + 1, CourtFrame.Top + 1, SuitInk(suit));
    // The suit stands in the frame's upper right corner, beside the head.
    card.DrawBothWays(IndexSuit(suit), CourtFrame.Right - 7, CourtFrame.Top + 2, SuitInk(suit));
}

} // namespace

void DrawBlankCard(TCellCanvas& card) {
    card.FillRect(TRect{0, 0, card.Width(), card.Height()}, Vga::White);
    card.Ring(TRect{0, 0, card.Width(), card.Height()}, OutlineIndex);
    card.SetPixel(0, 0, OutlineCornerIndex);
    card.SetPixel(card.Width() - 1, 0, OutlineCornerIndex);
    card.SetPixel(0, card.Height() - 1, OutlineCornerIndex);
    card.SetPixel(card.Width() - 1, card.Height() - 1, OutlineCornerIndex);
}

void DrawCornerIndex(TCellCanvas& card, int rank, TSuit suit) {
    card.DrawBothWays(RankGlyph(rank), 1, 2, SuitInk(suit));
    // A blank row parts the suit sign from the rank.
    card.DrawBothWays(IndexSuit(suit), 1, 10, SuitInk(suit));
}

void DrawAce(TCellCanvas& card, TSuit suit, const TSprite& centre) {
    DrawBlankCard(card);
    DrawCornerIndex(card, 1, suit);
    DrawCentred(card, centre, SuitInk(suit));
}

void DrawFace(TCellCanvas& card, int rank, TSuit suit) {
    if (rank == 1) {
        DrawAce(card, suit, suit == TSuit::Spades ? AceOfSpadesFigure() : AcePip(suit));
        return;
    }
    DrawBlankCard(card);
    DrawCornerIndex(card, rank, suit);
    if (rank <= 10) {
        DrawPips(card, rank, suit);
    } else {
        DrawCourt(card, rank, suit);
    }
}
