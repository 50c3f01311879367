#pragma once

#include "board/CardIdentity.h"
#include "board/CardMark.h"

#include <QString>

// What the board and its cards are called, in the language of the translation installed (the
// English source texts without one). Every text is whole as a translator sees it: a card's
// name is one phrase, never a rank and a suit put together in English order.
QString BoardName();             // "Cards"
QString RankHeading(TRank rank); // a column's heading: "Ace", "Two", ..., "King"
QString SuitHeading(TSuit suit); // a row's heading: "Clubs", "Spades", "Hearts", "Diamonds"
QString CardName(TCard card);    // "Queen of hearts"
// "face up", "face down" or "inverted"; any other value is no mark and has no words ("").
QString MarkWords(TCardMark mark);
// "Queen of hearts, face down"; the card's name alone when the value is no mark.
QString CardWithMark(TCard card, TCardMark mark);
