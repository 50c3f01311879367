#include "raster/Exception.h"
#include "tools/cardsheet/Art.h"

#include <string>

// The pips of the number cards and the large pip of the aces. Drawn for the upper half of a
// card; the lower half shows them turned.

namespace {

// One string a row of pixels, drawn as it looks; the formatter leaves it so.
// clang-format off
constexpr std::string_view ClubPip[] = {
    "..###..",
    "..###..",
    "##.#.##",
    "#######",
    "##.#.##",
    "...#...",
    "..###..",
};
constexpr std::string_view SpadePip[] = {
    "...#...",
    "..###..",
    ".#####.",
    "#######",
    "#######",
    "##.#.##",
    "..###..",
};
constexpr std::string_view HeartPip[] = {
    ".##.##.",
    "#######",
    "#######",
    "#######",
    ".#####.",
    "..###..",
    "...#...",
};
constexpr std::string_view DiamondPip[] = {
    "...#...",
    "..###..",
    ".#####.",
    "#######",
    ".#####.",
    "..###..",
    "...#...",
};

constexpr std::string_view ClubAce[] = {
    ".....###.....",
    "....#####....",
    "....#####....",
    "....#####....",
    ".##..###..##.",
    "####.###.####",
    "#############",
    "#############",
    "####..#..####",
    ".##...#...##.",
    "......#......",
    ".....###.....",
    "...#######...",
};
constexpr std::string_view SpadeAce[] = {
    "......#......",
    ".....###.....",
    "....#####....",
    "...#######...",
    "..#########..",
    ".###########.",
    "#############",
    "#############",
    "#############",
    ".####.#.####.",
    "..##..#..##..",
    "......#......",
    ".....###.....",
    "...#######...",
};
constexpr std::string_view HeartAce[] = {
    "..###...###..",
    ".#####.#####.",
    "#############",
    "#############",
    "#############",
    "#############",
    ".###########.",
    "..#########..",
    "...#######...",
    "....#####....",
    ".....###.....",
    "......#......",
};
constexpr std::string_view DiamondAce[] = {
    ".....#.....",
    "....###....",
    "....###....",
    "...#####...",
    "...#####...",
    "..#######..",
    ".#########.",
    "###########",
    ".#########.",
    "..#######..",
    "...#####...",
    "...#####...",
    "....###....",
    "....###....",
    ".....#.....",
};

// The ace of spades carries the deck's emblem: a large black spade inlaid with a white spade
// in gold trim, on a gold foot.
constexpr std::string_view SpadeEmblem[] = {
    "........k........",
    ".......kkk.......",
    "......kkkkk......",
    ".....kkkkkkk.....",
    "....kkkkykkkk....",
    "...kkkkyyykkkk...",
    "..kkkkywwwykkkk..",
    ".kkkkywwwwwykkkk.",
    "kkkkywwwywwwykkkk",
    "kkkywwwyyywwwykkk",
    "kkkywwwwywwwwykkk",
    "kkkkyyyywyyyykkkk",
    ".kkkkkkkykkkkkkk.",
    "..kkkkk.k.kkkkk..",
    "....kk..k..kk....",
    ".......kkk.......",
    "......kkkkk......",
    "....yyyyyyyyy....",
};
// clang-format on

} // namespace

TSprite Pip(TSuit suit) {
    switch (suit) {
    case TSuit::Clubs:
        return TSprite("club pip", ClubPip);
    case TSuit::Spades:
        return TSprite("spade pip", SpadePip);
    case TSuit::Hearts:
        return TSprite("heart pip", HeartPip);
    case TSuit::Diamonds:
        return TSprite("diamond pip", DiamondPip);
    }
    throw Exception("unknown suit " + std::to_string(static_cast<int>(suit)));
}

TSprite AcePip(TSuit suit) {
    switch (suit) {
    case TSuit::Clubs:
        return TSprite("club ace", ClubAce);
    case TSuit::Spades:
        return TSprite("spade ace", SpadeAce);
    case TSuit::Hearts:
        return TSprite("heart ace", HeartAce);
    case TSuit::Diamonds:
        return TSprite("diamond ace", DiamondAce);
    }
    throw Exception("unknown suit " + std::to_string(static_cast<int>(suit)));
}

TSprite AceOfSpadesFigure() {
    return TSprite("ace of spades emblem", SpadeEmblem);
}
