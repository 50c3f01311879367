/*
 * Holds three court pictures as rows of colour letters and hands out the one for a rank as a
 * sprite. DrawCourt draws it both ways inside the frame, then lays the suit sign over it. The rows
 * have no # cells, so the suit's ink changes nothing in them and a rank has the same portrait in
 * all four suits.
 */
#include "raster/Exception.h"
#include "tools/cardsheet/Art.h"

#include <string>

// The court portraits, upper half: 22 x 22 pixels inside the gray frame, the lower half the
// same turned. The top right corner stays free for the suit sign.

namespace {

// One string a row of pixels, drawn as it looks; the formatter leaves it so.
// clang-format off
constexpr std::string_view JackPortrait[] = {
    "......................",
    ".....rrrrrrrr.........",
    "....rrrrrrrrrr........",
    "...rrrrrrrrrrrr.......",
    "...yyyyyyyyyyyy.......",
    "....yykkkkkkyy........",
    "....ykwwwwwwky........",
    "....ykwkwwkwky........",
    "....ykwwwwwwky........",
    "....ykwwwwwwky........",
    "....ykwwwwwwky........",
    ".....kwwrrwwk.........",
    "......kwwwwk..........",
    "....yyyyykkkkyyyyy....",
    "...yooooyyyyyyooooy...",
    "..yoooooyooooyoooooy..",
    "..yoooooyorroyoooooy..",
    "..yoooooyooooyoooooy..",
    "..yoooooyorroyoooooy..",
    "..yyyyyyyyyyyyyyyyyy..",
    "..ynnnnnnnnnnnnnnnny..",
    "gggggggggggggggggggggg",
};

// The suit sign lands on columns 16 to 20 of rows 1 to 5 here, so those cells must stay clear in
// each portrait; a pixel set there would show through the sign's gaps.
constexpr std::string_view QueenPortrait[] = {
    "......................",
    "......y.yy.y..........",
    "......yyyyyy..........",
    "......yryyry..........",
    "....kkkkkkkkkk........",
    "...kkwwwwwwwwkk.......",
    "...kkwwkwwkwwkk.......",
    "...kkwwwwwwwwkk.......",
    "...kkwwwkkwwwkk.......",
    "...kkwwwwwwwwkk.......",
    "...kkkwrrrrwkkk.......",
    "..kkk.kwwwwk.kkk......",
    "..kk.yyyyyyyy.kk......",
    "...kk.yrrrrrrrry.kk...",
    "...k.yrrrrrrrrrry.k...",
    "....yrrrryyyyrrrry....",
    "...yrrrrryppyrrrrry...",
    "..yrrrrrryppyrrrrrry..",
    "..yrrrrrryyyyrrrrrry..",
    "..yrrrrrrryyrrrrrrry..",
    "..yyyyyyyyyyyyyyyyyy..",
    "gggggggggggggggggggggg",
};

// The crown starts in row 0, right against the frame, and the robe spans columns 1 to 20. A 23rd
// column would paint over the frame, which is drawn first.
constexpr std::string_view KingPortrait[] = {
    ".....y..yy..y.........",
    ".....yy.yy.yy.........",
    ".....yyyyyyyy.........",
    ".....yrynnyry.........",
    "....kkkkkkkkkk........",
    "....kwwwwwwwwk........",
    "....kwwkwwkwwk........",
    "....kwwwwwwwwk........",
    "....kwwwkkwwwk........",
    "....kwkkkkkkwk........",
    "....kkkwrrwkkk........",
    ".....kkkkkkkk.........",
    "......kkkkkk..........",
    "...kswswkkkkkkwswsk...",
    "..kswswswswwswswswsk..",
    ".kyrrrrrryyyyrrrrrryk.",
    ".kyrrrrrrynnyrrrrrryk.",
    ".kyrryrrrynnyrrryrryk.",
    ".kyrrrrrrynnyrrrrrryk.",
    ".kyyyyyyyynnyyyyyyyyk.",
    ".knnnnpnnynnynnpnnnnk.",
    "gggggggggggggggggggggg",
};
// clang-format on

} // namespace

// Draw quotes the name given here when a sprite needs ink and gets none.
TSprite CourtPortrait(int rank) {
    switch (rank) {
    case 11:
        return TSprite("jack portrait", JackPortrait);
    case 12:
        return TSprite("queen portrait", QueenPortrait);
    case 13:
        return TSprite("king portrait", KingPortrait);
    default:
        // DrawFace sends ranks above 10 here, but one above 13 has already been refused by
        // RankGlyph, as the corner index is drawn first.
        throw Exception("rank " + std::to_string(rank) + " has no portrait");
    }
}
