#pragma once

// Which card lies at a place of the board. Columns are the ranks ace to king, rows the suits
// clubs, spades, hearts and diamonds, as on the card sheet. What a card is called belongs to
// the language the player reads, and so to the shell, which has the translations.
enum class TRank { Ace, Two, Three, Four, Five, Six, Seven, Eight, Nine, Ten, Jack, Queen, King };
enum class TSuit { Clubs, Spades, Hearts, Diamonds };

struct TCard {
    TRank Rank = TRank::Ace;
    TSuit Suit = TSuit::Clubs;
    constexpr bool operator==(const TCard&) const = default;
};

// A column or row outside the board throws Exception naming it.
TRank RankAt(int column);
TSuit SuitAt(int row);
TCard CardAt(int column, int row);
