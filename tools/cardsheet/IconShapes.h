#pragma once

#include "tools/cardsheet/Icon.h"

// The icon drawn from the shapes of its design (a red-backed card behind the ace of hearts), in
// units of the 32-pixel art, at any size from 32 pixels up. Every pixel is one of the art's
// colours or see-through, decided at that size's own pixels, so a large icon has hard edges
// and no magnified pixels. At 32 pixels it comes within a few pixels of the hand-drawn art.
// Throws Exception for a size outside 32 to 256.
TIconImage DrawIconShapes(int size);
