#include "raster/Exception.h"
#include "tools/cardsheet/Art.h"

#include <string>

// Rank signs and the small suit signs of the corner index. They stand in rows 2 to 14 of the
// card, the part the compact view still shows, so each must read on its own at one pixel a
// stroke.

namespace {

// One string a row of pixels, drawn as it looks; the formatter leaves it so.
// clang-format off
constexpr std::string_view Ace[] = {
    "..#..",
    ".#.#.",
    "#...#",
    "#...#",
    "#####",
    "#...#",
    "#...#",
};
constexpr std::string_view Two[] = {
    ".###.",
    "#...#",
    "....#",
    "...#.",
    "..#..",
    ".#...",
    "#####",
};
constexpr std::string_view Three[] = {
    "####.",
    "....#",
    "....#",
    ".###.",
    "....#",
    "....#",
    "####.",
};
constexpr std::string_view Four[] = {
    "...#.",
    "..##.",
    ".#.#.",
    "#..#.",
    "#####",
    "...#.",
    "...#.",
};
constexpr std::string_view Five[] = {
    "#####",
    "#....",
    "####.",
    "....#",
    "....#",
    "#...#",
    ".###.",
};
constexpr std::string_view Six[] = {
    "..##.",
    ".#...",
    "#....",
    "####.",
    "#...#",
    "#...#",
    ".###.",
};
constexpr std::string_view Seven[] = {
    "#####",
    "....#",
    "...#.",
    "..#..",
    "..#..",
    ".#...",
    ".#...",
};
constexpr std::string_view Eight[] = {
    ".###.",
    "#...#",
    "#...#",
    ".###.",
    "#...#",
    "#...#",
    ".###.",
};
constexpr std::string_view Nine[] = {
    ".###.",
    "#...#",
    "#...#",
    ".####",
    "....#",
    "...#.",
    ".##..",
};
// Two digits in six columns: a one-pixel 1 with its flag, a narrow 0.
constexpr std::string_view Ten[] = {
    ".#..#.",
    "##.#.#",
    ".#.#.#",
    ".#.#.#",
    ".#.#.#",
    ".#.#.#",
    ".#..#.",
};
constexpr std::string_view Jack[] = {
    "..###",
    "...#.",
    "...#.",
    "...#.",
    "...#.",
    "#..#.",
    ".##..",
};
constexpr std::string_view Queen[] = {
    ".###.",
    "#...#",
    "#...#",
    "#...#",
    "#.#.#",
    "#..#.",
    ".##.#",
};
constexpr std::string_view King[] = {
    "#...#",
    "#..#.",
    "#.#..",
    "##...",
    "#.#..",
    "#..#.",
    "#...#",
};

constexpr std::string_view ClubSign[] = {
    ".###.",
    ".###.",
    "##.##",
    "##.##",
    "..#..",
};
constexpr std::string_view SpadeSign[] = {
    "..#..",
    ".###.",
    "#####",
    "##.##",
    "..#..",
};
constexpr std::string_view HeartSign[] = {
    ".#.#.",
    "#####",
    "#####",
    ".###.",
    "..#..",
};
constexpr std::string_view DiamondSign[] = {
    "..#..",
    ".###.",
    "#####",
    ".###.",
    "..#..",
};
// clang-format on

} // namespace

TSprite RankGlyph(int rank) {
    switch (rank) {
    case 1:
        return TSprite("rank A", Ace);
    case 2:
        return TSprite("rank 2", Two);
    case 3:
        return TSprite("rank 3", Three);
    case 4:
        return TSprite("rank 4", Four);
    case 5:
        return TSprite("rank 5", Five);
    case 6:
        return TSprite("rank 6", Six);
    case 7:
        return TSprite("rank 7", Seven);
    case 8:
        return TSprite("rank 8", Eight);
    case 9:
        return TSprite("rank 9", Nine);
    case 10:
        return TSprite("rank 10", Ten);
    case 11:
        return TSprite("rank J", Jack);
    case 12:
        return TSprite("rank Q", Queen);
    case 13:
        return TSprite("rank K", King);
    default:
        throw Exception("there is no rank " + std::to_string(rank) + "; ranks run from 1 to 13");
    }
}

TSprite IndexSuit(TSuit suit) {
    switch (suit) {
    case TSuit::Clubs:
        return TSprite("index club", ClubSign);
    case TSuit::Spades:
        return TSprite("index spade", SpadeSign);
    case TSuit::Hearts:
        return TSprite("index heart", HeartSign);
    case TSuit::Diamonds:
        return TSprite("index diamond", DiamondSign);
    }
    throw Exception("unknown suit " + std::to_string(static_cast<int>(suit)));
}
