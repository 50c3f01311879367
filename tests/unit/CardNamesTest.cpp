// The words the board is read aloud with.
#include "board/CardNames.h"

#include "board/CardBoard.h"
#include "raster/Exception.h"

#include <gtest/gtest.h>
#include <set>
#include <string>

namespace {

struct TNameCase {
    int Column;
    int Row;
    const char* Name;
};

class CardNameTest : public ::testing::TestWithParam<TNameCase> {};

// Columns run ace to king and rows clubs, spades, hearts, diamonds, as on the card sheet.
TEST_P(CardNameTest, NamesTheCardAtThatColumnAndRow) {
    EXPECT_EQ(CardName(GetParam().Column, GetParam().Row), GetParam().Name);
}

// The suit is in lower case inside a full name, although SuitName alone gives it a capital.
INSTANTIATE_TEST_SUITE_P(
    Board, CardNameTest,
    ::testing::Values(TNameCase{0, 0, "Ace of clubs"}, TNameCase{1, 1, "Two of spades"},
                      TNameCase{8, 0, "Nine of clubs"}, TNameCase{9, 3, "Ten of diamonds"},
                      TNameCase{10, 1, "Jack of spades"}, TNameCase{11, 2, "Queen of hearts"},
                      TNameCase{12, 3, "King of diamonds"}));

TEST(CardNames, EveryCardOfTheBoardHasADistinctNameMadeOfItsRankAndSuit) {
    std::set<std::string> names;
    for (int column = 0; column < BoardColumns; ++column) {
        for (int row = 0; row < BoardRows; ++row) {
            std::string suit(SuitName(row));
            // Lowers the first letter by its distance from 'A', so 'C' becomes 'c'. This works on
            // a copy and needs a capital letter in front. The sum is an int, hence the cast back
            // to char.
            suit[0] = static_cast<char>(suit[0] - 'A' + 'a');
            EXPECT_EQ(CardName(column, row), std::string(RankName(column)) + " of " + suit);
            names.insert(CardName(column, row));
        }
    }
    // Equal names would collapse in the set, so 52 entries mean that no two cards are read out
    // alike.
    EXPECT_EQ(names.size(), 52u);
}

TEST(CardNames, EachMarkIsSpokenAsTheUserSeesIt) {
    EXPECT_EQ(MarkName(mkShow), "face up");
    EXPECT_EQ(MarkName(mkTurn), "face down");
    EXPECT_EQ(MarkName(mkInvert), "inverted");
    // A value outside the three marks gives an empty text and no exception, unlike a place off the
    // board, which throws.
    EXPECT_EQ(MarkName(static_cast<TCardMark>(3)), "");
    EXPECT_EQ(MarkName(static_cast<TCardMark>(-1)), "");
}

TEST(CardNames, APlaceOffTheBoardIsAnErrorNamingIt) {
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
    // CardName fails with the same wording as CardAt for the same places, naming the coordinate
    // that is out of range.
    for (const auto& c : cases) {
        try {
            (void)CardName(c.Column, c.Row);
            // Records the failure without leaving the test, so the other places are still tried.
            ADD_FAILURE() << c.Column << ", " << c.Row << " was named";
        } catch (const Exception& error) {
            EXPECT_STREQ(error.what(), c.Message);
        }
    }
    // Rank and suit names can be asked for on their own, and each refuses the first index past its
    // end.
    EXPECT_THROW((void)RankName(13), Exception);
    EXPECT_THROW((void)SuitName(4), Exception);
}

} // namespace
