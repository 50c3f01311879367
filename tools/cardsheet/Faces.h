#pragma once

#include "tools/cardsheet/CellCanvas.h"
#include "tools/cardsheet/SheetGeometry.h"

// White face inside the outline ring, nothing else: every card starts as this.
void DrawBlankCard(TCellCanvas& card);
// Rank over suit sign in the top-left corner (columns 1 to 6, rows 2 to 14) and the same,
// turned, in the bottom-right corner.
void DrawCornerIndex(TCellCanvas& card, int rank, TSuit suit);
// The whole face of a card of the four suit rows.
void DrawFace(TCellCanvas& card, int rank, TSuit suit);
// An ace whose centre is sprite instead of the suit's large pip (the ace of spades' emblem).
void DrawAce(TCellCanvas& card, TSuit suit, const TSprite& centre);
