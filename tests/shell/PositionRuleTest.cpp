// Which window position is the truth, from the program's requests and the window system's late
// reports.
#include "platform/windowsystem/WindowPlacement.h"

#include <gtest/gtest.h>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace {

struct TStep {
    enum TKind { Request, RequestWithNewFrame, Report, Remap, Observe } Kind;
    QPoint At;
    QPoint Position; // what the rule holds afterwards
    bool Outstanding;
};

struct TRuleCase {
    const char* Name;
    std::vector<TStep> Steps;
};

std::ostream& operator<<(std::ostream& out, const TRuleCase& c) {
    return out << c.Name;
}

void Apply(TPositionRule& rule, TStep::TKind kind, QPoint at) {
    switch (kind) {
    case TStep::Request:
        rule.Request(at);
        break;
    case TStep::RequestWithNewFrame:
        rule.AnnounceNewFrame();
        rule.Request(at);
        break;
    case TStep::Report:
        rule.Report(at);
        break;
    case TStep::Remap:
        rule.Remapped();
        break;
    case TStep::Observe:
        rule.Observe(at);
        break;
    }
}

class PositionRuleTest : public ::testing::TestWithParam<TRuleCase> {};

TEST_P(PositionRuleTest, ThePositionFollowsRequestsAndOnlyUnaskedReports) {
    TPositionRule rule;
    rule.Preset(QPoint(185, 105));
    int index = 0;
    for (const TStep& step : GetParam().Steps) {
        Apply(rule, step.Kind, step.At);
        EXPECT_EQ(rule.Position(), step.Position) << "after step " << index;
        EXPECT_EQ(rule.Outstanding(), step.Outstanding) << "after step " << index;
        ++index;
    }
}

using S = TStep;
const QPoint Start(185, 105);
const QPoint A(200, 100), B(210, 95), C(230, 90);
const QPoint Framed = Start + QPoint(1, 20); // where a window manager that keeps the client
                                             // position puts the outer corner after a switch

INSTANTIATE_TEST_SUITE_P(
    Rules, PositionRuleTest,
    ::testing::Values(TRuleCase{"TheFirstPlacementAwaitsItsReport",
                                {{S::Request, Start, Start, true},
                                 {S::Report, Start, Start, false}}},
                      TRuleCase{"LateReportsOfADragAreEchoes",
                                {{S::Request, Start, Start, true},
                                 {S::Report, Start, Start, false},
                                 {S::Request, A, A, true},
                                 {S::Request, B, B, true},
                                 {S::Request, C, C, true},
                                 {S::Report, A, C, true},
                                 {S::Report, B, C, true},
                                 {S::Report, C, C, false}}},
                      TRuleCase{"AReportWhileNothingIsAskedIsTheUsersMove",
                                {{S::Request, Start, Start, true},
                                 {S::Report, Start, Start, false},
                                 {S::Report, A, A, false},
                                 {S::Report, B, B, false}}},
                      TRuleCase{"AStaleReportDuringAFrameSwitchIsIgnored",
                                {{S::Request, Start, Start, true},
                                 {S::Report, Start, Start, false},
                                 {S::RequestWithNewFrame, Start, Start, true},
                                 {S::Report, Framed, Start, true},
                                 {S::Report, Start, Start, false}}},
                      TRuleCase{"AskingForTheReportedCornerAwaitsNothing",
                                {{S::Request, Start, Start, true},
                                 {S::Report, Start, Start, false},
                                 {S::Request, Start, Start, false},
                                 {S::Report, A, A, false}}},
                      TRuleCase{"BackToTheReportedCornerWhileAMoveIsOnItsWay",
                                {{S::Request, Start, Start, true},
                                 {S::Report, Start, Start, false},
                                 {S::Request, A, A, true},
                                 {S::Request, Start, Start, true},
                                 {S::Report, A, Start, true},
                                 {S::Report, Start, Start, false}}},
                      TRuleCase{"AWindowManagerThatKeepsTheWindowElsewhereIsBelieved",
                                {{S::Request, Start, Start, true},
                                 {S::Report, Start, Start, false},
                                 {S::Request, A, A, true},
                                 {S::Request, QPoint(-55, -30), QPoint(-55, -30), true},
                                 {S::Report, A, QPoint(-55, -30), true},
                                 {S::Report, QPoint(0, 0), QPoint(0, 0), false},
                                 {S::Request, B, B, true},
                                 {S::Report, B, B, false}}},
                      TRuleCase{"OneReportAnswersTheSameCornerAskedForTwice",
                                {{S::Request, Start, Start, true},
                                 {S::Report, Start, Start, false},
                                 {S::RequestWithNewFrame, Start, Start, true},
                                 {S::Request, Start, Start, true},
                                 {S::Request, Start, Start, true},
                                 {S::Report, Start, Start, false},
                                 {S::Report, A, A, false}}},
                      TRuleCase{"AMoveRefusedWithoutAWordIsSettledByWhatTheWindowSystemSees",
                                {{S::Request, Start, Start, true},
                                 {S::Report, Start, Start, false},
                                 {S::Request, QPoint(-65, -40), QPoint(-65, -40), true},
                                 {S::Observe, Start, Start, false},
                                 {S::Report, A, A, false}}},
                      // A window manager that frames the window anew by mapping it again
                      // (metacity) shows it, until it carries out the request, at the old
                      // client corner: a press then is no sign of where the window goes.
                      TRuleCase{"APressWhileTheNewlyFramedWindowAwaitsItsPlaceSettlesNothing",
                                {{S::Request, Start, Start, true},
                                 {S::Report, Start, Start, false},
                                 {S::RequestWithNewFrame, Start, Start, true},
                                 {S::Remap, {}, Start, true},
                                 {S::Observe, Start - QPoint(0, 37), Start, true},
                                 {S::Report, Start, Start, false},
                                 {S::Observe, A, A, false}}},
                      // A window manager that never answers a change of frame leaves the press
                      // as the one way to learn where the user has put the window.
                      TRuleCase{"APressWhileANewFrameGoesUnansweredIsBelieved",
                                {{S::Request, Start, Start, true},
                                 {S::Report, Start, Start, false},
                                 {S::RequestWithNewFrame, Start, Start, true},
                                 {S::Report, B, Start, true},
                                 {S::Observe, B, B, false}}},
                      TRuleCase{"APressAfterTheNewFrameWasAnsweredIsBelieved",
                                {{S::Request, Start, Start, true},
                                 {S::Report, Start, Start, false},
                                 {S::RequestWithNewFrame, Start, Start, true},
                                 {S::Report, Start, Start, false},
                                 {S::Observe, A, A, false}}},
                      TRuleCase{"AFrameDraggedWhileAMoveIsOnItsWayIsBelieved",
                                {{S::Request, Start, Start, true},
                                 {S::Report, Start, Start, false},
                                 {S::Request, A, A, true},
                                 {S::Report, B, B, false},
                                 {S::Report, C, C, false},
                                 {S::Report, A, A, false}}}),
    [](const auto& info) { return std::string(info.param.Name); });

} // namespace

namespace {

// Whether the window system is found to ignore every move of the program, from the same steps.
struct TEvent {
    TStep::TKind Kind;
    QPoint At;
};

struct TRefusalCase {
    const char* Name;
    std::vector<TEvent> Steps;
    bool Refuses;
};

std::ostream& operator<<(std::ostream& out, const TRefusalCase& c) {
    return out << c.Name;
}

class RefusedMovesTest : public ::testing::TestWithParam<TRefusalCase> {};

TEST_P(RefusedMovesTest, OnlyAWindowSystemThatNeverCarriedOutAMoveRefusesThem) {
    TPositionRule rule;
    rule.Preset(QPoint(185, 105));
    for (const TEvent& step : GetParam().Steps) {
        Apply(rule, step.Kind, step.At);
    }
    EXPECT_EQ(rule.RefusesMoves(), GetParam().Refuses);
}

const QPoint Elsewhere(300, 300);

INSTANTIATE_TEST_SUITE_P(
    Placement, RefusedMovesTest,
    ::testing::Values(
        // weston's XWayland: a drag's moves go unanswered, and the next press finds the window
        // where it was.
        TRefusalCase{"MovesNeverAnsweredAndTheWindowFoundWhereItWas",
                     {{S::Request, Start}, {S::Request, A}, {S::Request, B}, {S::Observe, Start}},
                     true},
        // A window manager that keeps a window on the screen refuses one move, having carried
        // out others.
        TRefusalCase{"OneMoveRefusedAfterOthersWereCarriedOut",
                     {{S::Request, Start},
                      {S::Report, Start},
                      {S::Request, A},
                      {S::Report, A},
                      {S::Request, Elsewhere},
                      {S::Observe, A}},
                     false},
        // A window system that never answered and then ignores a frame change too: the press
        // still shows the refusal (weston's XWayland after a switch of view).
        TRefusalCase{"NeverAnsweredAndAFrameChangeIgnored",
                     {{S::Request, Start},
                      {S::RequestWithNewFrame, Start},
                      {S::Request, A},
                      {S::Observe, Start}},
                     true},
        // weston's XWayland places a window it frames anew, as it places a new one, and still
        // ignores every move.
        TRefusalCase{"OnlyTheNewFrameWasAnswered",
                     {{S::Request, Start},
                      {S::RequestWithNewFrame, Start},
                      {S::Report, Start},
                      {S::Request, A},
                      {S::Observe, Start}},
                     true},
        // ... also once the window has been mapped again in its new frame.
        TRefusalCase{"NeverAnsweredAndMappedAgainInANewFrame",
                     {{S::Request, Start},
                      {S::RequestWithNewFrame, Start},
                      {S::Remap, {}},
                      {S::Request, A},
                      {S::Observe, Start}},
                     true},
        // Found where it was asked to be: nothing shows a refusal yet.
        TRefusalCase{"UnansweredButFoundWhereAsked",
                     {{S::Request, Start}, {S::Request, A}, {S::Observe, A}},
                     false},
        // Placed by the user before anything was asked.
        TRefusalCase{"FoundElsewhereWithNothingAsked", {{S::Observe, Elsewhere}}, false}),
    [](const auto& info) { return std::string(info.param.Name); });

} // namespace

namespace {

// How far a change of frame has got, from the same steps, with the two that only the placement
// takes: the placement asked for once more, and a new native window.
using TStage = TPositionRule::TFrameStage;
using TRemap = TPositionRule::TRemap;

struct TStageStep {
    enum TKind { Announce, Request, Report, Remap, AskOnceMore, Observe, Restart } Kind;
    QPoint At;
    TStage Stage; // what the rule holds afterwards
    // Where given: what a mapping returns, or PlacedAnew for a report believed (else Nothing);
    // and the position the rule holds afterwards.
    std::optional<TRemap> Outcome = std::nullopt;
    std::optional<QPoint> Position = std::nullopt;
};

struct TStageCase {
    const char* Name;
    std::vector<TStageStep> Steps;
};

std::ostream& operator<<(std::ostream& out, const TStageCase& c) {
    return out << c.Name;
}

class FrameStageTest : public ::testing::TestWithParam<TStageCase> {};

TEST_P(FrameStageTest, AChangeOfFrameGoesThroughItsStages) {
    TPositionRule rule;
    rule.Preset(Start);
    int index = 0;
    for (const TStageStep& step : GetParam().Steps) {
        TRemap outcome = TRemap::Nothing;
        switch (step.Kind) {
        case TStageStep::Announce:
            rule.AnnounceNewFrame();
            break;
        case TStageStep::Request:
            rule.Request(step.At);
            break;
        case TStageStep::Report:
            outcome = rule.Report(step.At) ? TRemap::PlacedAnew : TRemap::Nothing;
            break;
        case TStageStep::Remap:
            outcome = rule.Remapped();
            break;
        case TStageStep::AskOnceMore:
            rule.AskedOnceMore();
            break;
        case TStageStep::Observe:
            rule.Observe(step.At);
            break;
        case TStageStep::Restart:
            rule.Restart();
            break;
        }
        EXPECT_EQ(rule.FrameStage(), step.Stage) << "after step " << index;
        if (step.Outcome) {
            EXPECT_EQ(outcome, *step.Outcome) << "after step " << index;
        }
        if (step.Position) {
            EXPECT_EQ(rule.Position(), *step.Position) << "after step " << index;
        }
        ++index;
    }
}

using G = TStageStep;
// Where Qt's offscreen platform puts a window whose client corner is asked for above the
// screen: pushed down by its frame.
const QPoint Pushed = Start + QPoint(0, 15);
const QPoint PushedOtherwise = Pushed + QPoint(0, 1);

INSTANTIATE_TEST_SUITE_P(
    Stages, FrameStageTest,
    ::testing::Values(
        // metacity: the window is mapped again in its new frame, placed once more, and then
        // answers.
        TStageCase{"MappedAgainPlacedOnceMoreAndAnswered",
                   {{G::Request, Start, TStage::Kept},
                    {G::Report, Start, TStage::Kept},
                    {G::Announce, {}, TStage::Announced},
                    {G::Request, Start, TStage::Awaited},
                    {G::Report, Framed, TStage::Awaited},
                    {G::Remap, {}, TStage::MappedAgain},
                    {G::AskOnceMore, {}, TStage::AskedOnceMore},
                    {G::Remap, {}, TStage::MappedAgain},
                    {G::AskOnceMore, {}, TStage::AskedOnceMore},
                    {G::Report, Start, TStage::Kept}}},
        // Mapped without a change of frame on its way: nothing to place once more.
        TStageCase{"AMapWithoutAChangeOfFrameAsksForNothing",
                   {{G::Request, Start, TStage::Kept},
                    {G::Remap, {}, TStage::Kept},
                    {G::AskOnceMore, {}, TStage::Kept}}},
        // A press settles the change when the window system has never carried out a move.
        TStageCase{"APressSettlesAnUnansweredChange",
                   {{G::Announce, {}, TStage::Announced},
                    {G::Request, Start, TStage::Awaited},
                    {G::Remap, {}, TStage::MappedAgain},
                    {G::Observe, A, TStage::Kept}}},
        // A new native window forgets what was asked of the old one, but the change of frame
        // it was made for still comes with its first placement.
        TStageCase{"ANewNativeWindowKeepsTheAnnouncedChange",
                   {{G::Request, Start, TStage::Kept},
                    {G::Announce, {}, TStage::Announced},
                    {G::Restart, {}, TStage::Announced},
                    {G::Request, Start, TStage::Awaited},
                    {G::Restart, {}, TStage::Kept}}},
        // A placement asked for once more at each new mapping and answered with a place of the
        // window system's own is believed once that has happened twice, so that it is not
        // asked for again and again. Here each ask is answered with a report of another place
        // (the rounding may differ from one to the next).
        TStageCase{"EveryAskAnsweredWithAReportElsewhere",
                   {{G::Announce, {}, TStage::Announced, TRemap::Nothing, Start},
                    {G::Request, Start, TStage::Awaited, TRemap::Nothing, Start},
                    {G::Report, Pushed, TStage::Awaited, TRemap::Nothing, Start},
                    {G::Remap, {}, TStage::MappedAgain, TRemap::AskOnceMore, Start},
                    {G::AskOnceMore, {}, TStage::AskedOnceMore, TRemap::Nothing, Start},
                    {G::Report, PushedOtherwise, TStage::AskedOnceMore, TRemap::Nothing, Start},
                    {G::Remap, {}, TStage::MappedAgain, TRemap::AskOnceMore, Start},
                    {G::AskOnceMore, {}, TStage::AskedOnceMore, TRemap::Nothing, Start},
                    {G::Report, Pushed, TStage::Kept, TRemap::PlacedAnew, Pushed},
                    {G::Remap, {}, TStage::Kept, TRemap::Nothing, Pushed}}},
        // The window left where the window system put it reports no move: the mapping after
        // each ask shows the refusal.
        TStageCase{"EveryAskAnsweredBySilence",
                   {{G::Announce, {}, TStage::Announced, TRemap::Nothing, Start},
                    {G::Request, Start, TStage::Awaited, TRemap::Nothing, Start},
                    {G::Report, Pushed, TStage::Awaited, TRemap::Nothing, Start},
                    {G::Remap, {}, TStage::MappedAgain, TRemap::AskOnceMore, Start},
                    {G::AskOnceMore, {}, TStage::AskedOnceMore, TRemap::Nothing, Start},
                    {G::Remap, {}, TStage::MappedAgain, TRemap::AskOnceMore, Start},
                    {G::AskOnceMore, {}, TStage::AskedOnceMore, TRemap::Nothing, Start},
                    {G::Remap, {}, TStage::Kept, TRemap::PlacedAnew, Pushed},
                    {G::Remap, {}, TStage::Kept, TRemap::Nothing, Pushed}}},
        // Several reports answering one ask count once: the window on its way.
        TStageCase{"ReportsOfOneAskCountOnce",
                   {{G::Announce, {}, TStage::Announced, TRemap::Nothing, Start},
                    {G::Request, Start, TStage::Awaited, TRemap::Nothing, Start},
                    {G::Remap, {}, TStage::MappedAgain, TRemap::AskOnceMore, Start},
                    {G::AskOnceMore, {}, TStage::AskedOnceMore, TRemap::Nothing, Start},
                    {G::Report, Framed, TStage::AskedOnceMore, TRemap::Nothing, Start},
                    {G::Report, Pushed, TStage::AskedOnceMore, TRemap::Nothing, Start},
                    {G::Report, Start, TStage::Kept, TRemap::Nothing, Start}}},
        // A window manager that maps the window again after taking the first ask once more
        // answers the next one where asked.
        TStageCase{"OneAskAnsweredElsewhereThenWhereAsked",
                   {{G::Announce, {}, TStage::Announced, TRemap::Nothing, Start},
                    {G::Request, Start, TStage::Awaited, TRemap::Nothing, Start},
                    {G::Report, Framed, TStage::Awaited, TRemap::Nothing, Start},
                    {G::Remap, {}, TStage::MappedAgain, TRemap::AskOnceMore, Start},
                    {G::AskOnceMore, {}, TStage::AskedOnceMore, TRemap::Nothing, Start},
                    {G::Report, Framed, TStage::AskedOnceMore, TRemap::Nothing, Start},
                    {G::Remap, {}, TStage::MappedAgain, TRemap::AskOnceMore, Start},
                    {G::AskOnceMore, {}, TStage::AskedOnceMore, TRemap::Nothing, Start},
                    {G::Report, Start, TStage::Kept, TRemap::Nothing, Start}}},
        // A refusal counts within its own change of frame only.
        TStageCase{"ANewChangeOfFrameCountsAfresh",
                   {{G::Announce, {}, TStage::Announced, TRemap::Nothing, Start},
                    {G::Request, Start, TStage::Awaited, TRemap::Nothing, Start},
                    {G::Remap, {}, TStage::MappedAgain, TRemap::AskOnceMore, Start},
                    {G::AskOnceMore, {}, TStage::AskedOnceMore, TRemap::Nothing, Start},
                    {G::Report, Framed, TStage::AskedOnceMore, TRemap::Nothing, Start},
                    {G::Announce, {}, TStage::Announced, TRemap::Nothing, Start},
                    {G::Request, A, TStage::Awaited, TRemap::Nothing, A},
                    {G::Remap, {}, TStage::MappedAgain, TRemap::AskOnceMore, A},
                    {G::AskOnceMore, {}, TStage::AskedOnceMore, TRemap::Nothing, A},
                    {G::Report, Pushed, TStage::AskedOnceMore, TRemap::Nothing, A},
                    {G::Report, A, TStage::Kept, TRemap::Nothing, A}}}),
    [](const auto& info) { return std::string(info.param.Name); });

} // namespace

// At a fractional scale the window stands on whole pixels of the window system: the report of a
// corner asked for may show it rounded, a pixel off, and is still the answer to that request.
struct TRoundedCase {
    const char* Name;
    QPoint Reported;
    QPoint Held;   // the position the rule holds afterwards
    bool Believed; // taken as a place the program never asked for
};

std::ostream& operator<<(std::ostream& out, const TRoundedCase& c) {
    return out << c.Name;
}

class RoundedAnswerTest : public ::testing::TestWithParam<TRoundedCase> {};

TEST_P(RoundedAnswerTest, TheRoundingOfARequestAnswersIt) {
    const QPoint asked(185, 105);
    const QPoint rounded(186, 106);
    TPositionRule rule;
    rule.Preset(Start);
    rule.Request(asked, rounded);
    EXPECT_EQ(rule.Report(GetParam().Reported), GetParam().Believed);
    EXPECT_EQ(rule.Position(), GetParam().Held);
    EXPECT_FALSE(rule.Outstanding());
    // Asked for once more: where its answer has been reported, nothing moves or is awaited.
    rule.Request(asked, rounded);
    EXPECT_EQ(rule.Outstanding(), GetParam().Believed);
}

INSTANTIATE_TEST_SUITE_P(
    Rounded, RoundedAnswerTest,
    ::testing::Values(TRoundedCase{"TheRoundedCorner", QPoint(186, 106), QPoint(185, 105), false},
                      TRoundedCase{"TheCornerAskedFor", QPoint(185, 105), QPoint(185, 105), false},
                      TRoundedCase{"AnotherCorner", QPoint(187, 106), QPoint(187, 106), true}),
    [](const auto& info) { return std::string(info.param.Name); });
