#pragma once

#include <cstdint>

// The mark of one card. The underlying type is fixed, so any 32-bit value can be held;
// only these three are ever painted.
enum TCardMark : std::int32_t {
    mkTurn = 0,   // the card back is shown in the card's place
    mkInvert = 1, // the face is shown with every colour inverted
    mkShow = 2,   // the face is shown
};
