// Which card the board holds at each place.
#include "board/CardIdentity.h"

#include "board/CardBoard.h"
#include "raster/Exception.h"

#include <gtest/gtest.h>
#include <set>
#include <utility>

namespace {

// One place on the board and the card expected there.
struct TPlaceCase {
    int Column;
    int Row;
    TCard Card;
};

class CardAtTest : public ::testing::TestWithParam<TPlaceCase> {};

// Columns run ace to king and rows clubs, spades, hearts, diamonds, as on the card sheet.
TEST_P(CardAtTest, IsTheCardTheSheetShowsThere) {
    EXPECT_EQ(CardAt(GetParam().Column, GetParam().Row), GetParam().Card);
}

// The samples take in the first and last place, every suit, and the step from Nine through Ten to
// the court cards. Column and row differ in most of them, so mixing up the two would show.
INSTANTIATE_TEST_SUITE_P(Board, CardAtTest,
                         ::testing::Values(TPlaceCase{0, 0, {TRank::Ace, TSuit::Clubs}},
                                           TPlaceCase{1, 1, {TRank::Two, TSuit::Spades}},
                                           TPlaceCase{8, 0, {TRank::Nine, TSuit::Clubs}},
                                           TPlaceCase{9, 3, {TRank::Ten, TSuit::Diamonds}},
                                           TPlaceCase{10, 1, {TRank::Jack, TSuit::Spades}},
                                           TPlaceCase{11, 2, {TRank::Queen, TSuit::Hearts}},
                                           TPlaceCase{12, 3, {TRank::King, TSuit::Diamonds}}));

TEST(CardIdentity, EveryPlaceOfTheBoardHoldsADifferentCard) {
    // A set drops duplicates, so it reaches 13 * 4 = 52 entries only if no two places hold the
    // same card.
    std::set<std::pair<TRank, TSuit>> cards;
    for (int column = 0; column < BoardColumns; ++column) {
        for (int row = 0; row < BoardRows; ++row) {
            const TCard card = CardAt(column, row);
            // The rank depends on the column alone and the suit on the row alone, and CardAt must
            // agree with the two separate lookups.
            EXPECT_EQ(card.Rank, RankAt(column));
            EXPECT_EQ(card.Suit, SuitAt(row));
            cards.insert({card.Rank, card.Suit});
        }
    }
    EXPECT_EQ(cards.size(), 52u);
}

TEST(CardIdentity, APlaceOffTheBoardIsAnErrorNamingIt) {
    // Each case puts just one coordinate out of range, one step past either end, so the message
    // has to name the right one with its valid range.
    const struct {
        int Column;
        int Row;
        const char* Message;
    } cases[] = {
        {13, 0, "no card column 13 on the board (0 to 12)"},
        {-1, 0, "no card column -1 on the board (0 to 12)"},
        {0, 4, "no card row 4 on the board (0 to 3)"},
        {0, -1, "no card row -1 on the board (0 to 3)"},
    };
    for (const auto& c : cases) {
        try {
            (void)CardAt(c.Column, c.Row);
            // Reached only when CardAt returned instead of throwing. ADD_FAILURE records that and
            // lets the loop go on to the remaining cases.
            ADD_FAILURE() << c.Column << ", " << c.Row << " holds a card";
        } catch (const Exception& error) {
            EXPECT_STREQ(error.what(), c.Message);
        }
    }
    // The single lookups check their own argument too, so they also throw when called without
    // CardAt.
    EXPECT_THROW((void)RankAt(13), Exception);
    EXPECT_THROW((void)SuitAt(4), Exception);
}

} // namespace
