#pragma once

#include "tools/cardsheet/SheetGeometry.h"
#include "tools/cardsheet/Sprite.h"

// The pixel art of the sheet, one accessor per kind of picture. Glyphs and suit signs are ink
// only, so one drawing serves every colour; figures carry their own colours.

// The rank sign of a corner index, 7 rows high: 5 columns wide, the 10 six.
TSprite RankGlyph(int rank);
// The suit sign under the rank, 5 x 5.
TSprite IndexSuit(TSuit suit);
// The pips of the number cards, 7 x 7.
TSprite Pip(TSuit suit);
// The single large pip of an ace.
TSprite AcePip(TSuit suit);

// The ace of spades' figure, standing in for its pip.
TSprite AceOfSpadesFigure();

// The upper half of the two-headed portrait of a jack (11), queen (12) or king (13), drawn
// inside the frame; the lower half is the same turned half a turn.
TSprite CourtPortrait(int rank);

// The jokers: the small full-length jester, the larger one, and their lettering.
TSprite SmallJester();
TSprite LargeJester();
TSprite TinyLetter(char letter);  // 3 x 4, ink
TSprite LargeLetter(char letter); // 5 x 7, ink
