/*
 * Looks names up in tables indexed by column and row, after a range check that throws rather than
 * read past a table. RankName and SuitName return views of static text that stay valid for the
 * whole run, while CardName builds a new string.
 */
#include "board/CardNames.h"

#include "board/CardBoard.h"
#include "raster/Exception.h"

#include <array>

namespace {

// Position is the lookup key; a missing entry would still compile and leave the last name empty.
constexpr std::array<std::string_view, BoardColumns> Ranks = {
    "Ace",   "Two",  "Three", "Four", "Five",  "Six", "Seven",
    "Eight", "Nine", "Ten",   "Jack", "Queen", "King"};
constexpr std::array<std::string_view, BoardRows> Suits = {"Clubs", "Spades", "Hearts", "Diamonds"};
// Inside a card's name the suit is an ordinary word: "Queen of hearts".
constexpr std::array<std::string_view, BoardRows> SuitWords = {"clubs", "spades", "hearts",
                                                               "diamonds"};

void CheckIndex(const char* what, int value, int count) {
    // The count itself is out of range: row 4 throws, and the message gives 0 to 3.
    if (value < 0 || value >= count) {
        throw Exception(std::string("no card ") + what + " " + std::to_string(value) +
                        " on the board (0 to " + std::to_string(count - 1) + ")");
    }
}

} // namespace

std::string_view RankName(int column) {
    CheckIndex("column", column, BoardColumns);
    return Ranks[static_cast<std::size_t>(column)];
}

std::string_view SuitName(int row) {
    CheckIndex("row", row, BoardRows);
    return Suits[static_cast<std::size_t>(row)];
}

std::string CardName(int column, int row) {
    CheckIndex("column", column, BoardColumns);
    CheckIndex("row", row, BoardRows);
    std::string name(Ranks[static_cast<std::size_t>(column)]);
    name += " of ";
    name += SuitWords[static_cast<std::size_t>(row)];
    return name;
}

std::string_view MarkName(TCardMark mark) {
    // With no default case, a compiler that checks switches can point out a new mark left without
    // a name.
    switch (mark) {
    case mkShow:
        return "face up";
    case mkTurn:
        return "face down";
    case mkInvert:
        return "inverted";
    }
    return {};
}
