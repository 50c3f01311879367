// Where the keyboard's current card goes: one step at a time, to the ends of the row or the
// board, and never off the board.
#include "board/CurrentCard.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// One case: the steps to take from a fresh card and the zero-based position they must end on, with
// columns 0 to 12 and rows 0 to 3. Name becomes part of the test's name, so it must be unique and
// hold just letters, digits or underscores.
struct TStepCase {
    const char* Name;
    std::vector<TCardStep> Steps;
    int Column;
    int Row;
};

class CurrentCardTest : public ::testing::TestWithParam<TStepCase> {};

TEST_P(CurrentCardTest, TheStepsFromTheAceOfClubsEndOnThisCard) {
    TCurrentCard current;
    for (const TCardStep step : GetParam().Steps) {
        current.Step(step);
    }
    EXPECT_EQ(current.Column(), GetParam().Column);
    EXPECT_EQ(current.Row(), GetParam().Row);
}

using S = TCardStep;
// Runs of 20 and 9 steps go well past the 13 columns and 4 rows. In the last case Down and Right
// at (12, 3) are dropped, not saved up, so Left and Up then give (11, 2).
INSTANTIATE_TEST_SUITE_P(
    Board, CurrentCardTest,
    ::testing::Values(
        TStepCase{"StartsAtTheAceOfClubs", {}, 0, 0},
        TStepCase{"RightAndDown", {S::Right, S::Right, S::Down}, 2, 1},
        TStepCase{"LeftAndUpStopAtTheFirstCard", {S::Left, S::Up, S::Left}, 0, 0},
        TStepCase{"RightStopsAtTheKing", std::vector<TCardStep>(20, S::Right), 12, 0},
        TStepCase{"DownStopsAtDiamonds", std::vector<TCardStep>(9, S::Down), 0, 3},
        TStepCase{"RowEndKeepsTheRow", {S::Down, S::Down, S::RowEnd}, 12, 2},
        TStepCase{"RowStartKeepsTheRow", {S::BoardEnd, S::RowStart}, 0, 3},
        TStepCase{"BoardEndIsTheKingOfDiamonds", {S::Right, S::BoardEnd}, 12, 3},
        TStepCase{"BoardStartIsTheAceOfClubs", {S::BoardEnd, S::Left, S::Up, S::BoardStart}, 0, 0},
        TStepCase{"BackFromTheLastCard", {S::BoardEnd, S::Down, S::Right, S::Left, S::Up}, 11, 2}),
    [](const auto& info) { return std::string(info.param.Name); });

} // namespace
