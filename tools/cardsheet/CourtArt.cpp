#include "raster/Exception.h"
#include "tools/cardsheet/Art.h"

#include <string>

// The court portraits, upper half: 22 x 22 pixels inside the gray frame, the lower half the
// same turned. The top right corner stays free for the suit sign. '#' takes the suit's colour.

namespace {

constexpr std::string_view JackPortrait[] = {
    "......................",
    ".....ooooooo..........",
    "....oorrrrrro.........",
    "...oorrrrrrrro........",
    "...yyyyyyyyyyy........",
    "....kkkkkkkkk.........",
    "....kwwwwwwwk.........",
    "....wwkwwwkww.........",
    "....kwwwwwwwk.........",
    "....kwwwkwwwk.........",
    "....kwwwwwwwk.........",
    ".....kwwrwwk..........",
    "......kwwwk...........",
    "...yyyyyyyyyyy....g...",
    "..yrryoooooyrry...g...",
    ".yrrryo#o#oyrrry..g...",
    ".yrrryoo#ooyrrry.ggg..",
    ".yrrryo#o#oyrrry..y...",
    ".yyyyyoooooyyyyy..y...",
    ".ooooyyyyyyyoooo..y...",
    ".onnnoopppooonnno.y...",
    "yyyyyyyyyyyyyyyyyyyyyy",
};

constexpr std::string_view QueenPortrait[] = {
    "......................",
    ".....y..y..y..........",
    ".....yyyyyyy..........",
    ".....yrynyry..........",
    "....kkkkkkkkk.........",
    "...kkwwwwwwwkk........",
    "...kkwkwwwkwkk........",
    "...kkwwwwwwwkk........",
    "...kkwwwkwwwkk........",
    "...kkwwwwwwwkk........",
    "...kkkwwrwwkkk........",
    "...kkkkwwwkkkk........",
    "..kkk.kwwwk.kkk.......",
    "..kk.sssssss.kk...r...",
    "..k.ssrrrrrss.k..rrr..",
    "...yrrryyyrrrry..rrr..",
    "..yrrrry#yrrrrry..g...",
    ".yrrrrryyyrrrrrry.g...",
    ".yrrrrrrrrrrrrrry.g...",
    ".yppppyyyyyyyppppyg...",
    ".yppppyoooooyppppyg...",
    "yyyyyyyyyyyyyyyyyyyyyy",
};

constexpr std::string_view KingPortrait[] = {
    "......................",
    "....y..y..y..y........",
    "....y.yyyyyy.y........",
    "....yyyyyyyyyy........",
    "....yrynyynyry........",
    "...kkkkkkkkkkkk.......",
    "...kwwwwwwwwwwk.......",
    "...kwwkwwwwkwwk.......",
    "...kwwwwwwwwwwk.......",
    "...kwwwwkkwwwwk.......",
    "...kkkkkwwkkkkk.......",
    "...kkkkwrrwkkkk.......",
    "....kkkkkkkkkk....s...",
    ".....kkkkkkkk.....s...",
    "..swswswswswswsw..s...",
    ".wrrrrrr#rrrrrrw..s...",
    ".srrrrr###rrrrrs..s...",
    ".wrrrrrr#rrrrrrw.ggg..",
    ".srrrrrrrrrrrrrs..y...",
    ".wnnnnyyyyyynnnw..o...",
    ".snnnnyooooynnns..o...",
    "yyyyyyyyyyyyyyyyyyyyyy",
};

} // namespace

TSprite CourtPortrait(int rank) {
    switch (rank) {
    case 11:
        return TSprite("jack portrait", JackPortrait);
    case 12:
        return TSprite("queen portrait", QueenPortrait);
    case 13:
        return TSprite("king portrait", KingPortrait);
    default:
        throw Exception("rank " + std::to_string(rank) + " has no portrait");
    }
}
