/*
 * Keeps the pixel art of two jester figures and two sizes of lettering as rows of characters, and
 * hands each picture out as a TSprite. A table stays plain text until one of the functions at the
 * end passes it to the TSprite constructor, which decodes the characters and checks that the rows
 * are equally long. A typing slip in a table therefore shows up as an Exception when that sprite
 * is asked for, not at compile time. No state is kept between calls.
 */
#include "raster/Exception.h"
#include "tools/cardsheet/Art.h"

#include <string>

// The two jokers: jesters in red and navy motley with yellow bells, and the lettering that
// names them.

namespace {

// One string a row of pixels, drawn as it looks; the formatter leaves it so.
// clang-format off
constexpr std::string_view SmallJesterArt[] = {
    "y......y......y",
    "rr....rnn....nn",
    ".rr..rrnnn..nn.",
    "..rrrrrnnnnnn..",
    "...rrrrnnnnn...",
    "....ykykyky....",
    "....kwwwwwk....",
    "....kwkwkwk....",
    "....kwwwwwk....",
    "....kwrrrwk....",
    ".....kwwwk.....",
    "......kkk......",
    "...yryryryry...",
    "....yryryry....",
    "...rrrrynnnn...",
    "..rrrrryynnnn..",
    ".wrrrrryynnnnw.",
    ".w.rrrryynnn.w.",
    "...rrrryynnn...",
    "...yyyyyyyyy...",
    "...nnnnyrrrr...",
    "...nnnn.rrrr...",
    "...nnn...rrr...",
    "...nnn...rrr...",
    "...nnn...rrr...",
    "...nnn...rrr...",
    "..kkkk...kkkk..",
    ".ykkk.....kkky.",
};

// Every row has to keep its 22 characters, which is why the art is padded with dots on the right:
// a shorter row makes TSprite throw. There is no '#' in it, so the figure looks the same whatever
// ink it is drawn in.
constexpr std::string_view LargeJesterArt[] = {
    "y.........y.........y.",
    "rr.......rnn.......nn.",
    ".rr.....rrnnn.....nn..",
    "..rr...rrrnnnn...nn...",
    "..rrrrrrrrnnnnnnnnn...",
    "...rrrrrrrnnnnnnnn....",
    ".....ykykykykyk.......",
    ".....kwwwwwwwwk.......",
    ".....kwwwwwwwwk.......",
    ".....kwkkwwkkwk.......",
    ".....kwwwwwwwwk.......",
    ".....kwwwrrwwwk.......",
    ".....kwrwwwwrwk.......",
    "......kwrrrrwk........",
    ".......kwwwwk.........",
    "........kkkk..........",
    "...ysysysysysysy......",
    "....ysysysysysy.......",
    "...rrrrryynnnnnn......",
    "..rrrrrryynnnnnnn...y.",
    ".rrrrrrryynnnnnnnn.yky",
    ".rrrrrrryynnnnnnnn.ywy",
    "wrr.rrrryynnnn.nnwwoy.",
    "ww..rrrryynnnn..nww...",
    "....rrrryynnnn...o....",
    "....yyyyyyyyyy...o....",
    "....pppppyrrrr...o....",
    "....ppppp.rrrr...o....",
    "....pppp..rrrr...o....",
    "....pppp...rrr...o....",
    "....pppp...rrr...o....",
    "....pppp...rrr........",
    "....ppp....rrr........",
    "....ppp....rrr........",
    "...kkkk....kkkk.......",
    "..kkkkk....kkkkk......",
    ".ykkk........kkky.....",
};

// The tiny letters are 3 by 4 cells of '#' and '.' only, so they carry no colour of their own; the
// set cells become TSprite::Ink.
constexpr std::string_view TinyJ[] = {
    ".##",
    "..#",
    "#.#",
    ".#.",
};
constexpr std::string_view TinyO[] = {
    ".#.",
    "#.#",
    "#.#",
    ".#.",
};
constexpr std::string_view TinyK[] = {
    "#.#",
    "##.",
    "#.#",
    "#.#",
};
constexpr std::string_view TinyE[] = {
    "###",
    "##.",
    "#..",
    "###",
};
constexpr std::string_view TinyR[] = {
    "##.",
    "#.#",
    "##.",
    "#.#",
};

// Only O, E and R are drawn here, at 5 by 7 cells. LargeLetter takes J and K from RankGlyph, so a
// change to the shape or size of these three does not carry over to those two.
constexpr std::string_view LargeO[] = {
    ".###.",
    "#...#",
    "#...#",
    "#...#",
    "#...#",
    "#...#",
    ".###.",
};
constexpr std::string_view LargeE[] = {
    "#####",
    "#....",
    "#....",
    "####.",
    "#....",
    "#....",
    "#####",
};
constexpr std::string_view LargeR[] = {
    "####.",
    "#...#",
    "#...#",
    "####.",
    "#.#..",
    "#..#.",
    "#...#",
};
// clang-format on

} // namespace

TSprite SmallJester() {
    return TSprite("small jester", SmallJesterArt);
}

TSprite LargeJester() {
    return TSprite("large jester", LargeJesterArt);
}

TSprite TinyLetter(char letter) {
    switch (letter) {
    case 'J':
        return TSprite("tiny J", TinyJ);
    case 'O':
        return TSprite("tiny O", TinyO);
    case 'K':
        return TSprite("tiny K", TinyK);
    case 'E':
        return TSprite("tiny E", TinyE);
    case 'R':
        return TSprite("tiny R", TinyR);
    default:
        // The std::string comes first so that + appends the character; on a bare literal, + would
        // move the pointer instead.
        throw Exception(std::string("no tiny letter '") + letter + "'");
    }
}

TSprite LargeLetter(char letter) {
    switch (letter) {
    case 'J':
        return RankGlyph(11); // the same letters as the jack's and king's corner index
    case 'O':
        return TSprite("large O", LargeO);
    case 'K':
        return RankGlyph(13);
    case 'E':
        return TSprite("large E", LargeE);
    case 'R':
        return TSprite("large R", LargeR);
    default:
        throw Exception(std::string("no large letter '") + letter + "'");
    }
}
