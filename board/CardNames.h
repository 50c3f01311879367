#pragma once

#include "board/CardMark.h"

#include <string>
#include <string_view>

// What the cards and their marks are called when the board is read aloud. Columns are the
// ranks ace to king, rows the suits clubs, spades, hearts and diamonds, as on the card sheet.
// A column or row outside the board throws Exception naming it.
std::string_view RankName(int column);     // "Ace", "Two", ..., "Ten", "Jack", "Queen", "King"
std::string_view SuitName(int row);        // "Clubs", "Spades", "Hearts", "Diamonds"
std::string CardName(int column, int row); // "Queen of hearts"
// "face up", "face down" or "inverted"; any other value is no mark and has no name ("").
std::string_view MarkName(TCardMark mark);
