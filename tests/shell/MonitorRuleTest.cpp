// Which monitor a window is on, from what happens to it: the program's drags, places the window
// manager or the user chose, monitors coming and going.
#include "platform/windowsystem/MonitorRule.h"

#include "CaseName.h"

#include <gtest/gtest.h>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace {

// Two monitors of 1280 x 1024 side by side, the second at scale 2.
const std::vector<TMonitor> SideBySide = {{{0, 0, 1280, 1024}, 1}, {{1280, 0, 1280, 1024}, 2}};
// The same two at one scale.
const std::vector<TMonitor> OneScale = {{{0, 0, 1280, 1024}, 1}, {{1280, 0, 1280, 1024}, 1}};
// The first one alone, as after the second was turned off.
const std::vector<TMonitor> FirstOnly = {{{0, 0, 1280, 1024}, 1}};

using P = TMonitorSwitch::TPlacement;
using Decider = TMonitorRule::TDecider;

// One step of a case: what happens, together with the answer and the decider expected after it.
// All kinds share these fields, so a kind leaves the ones it has no use for at any value.
struct TEvent {
    enum TKind { Shown, Pointer, DragEnded, Placed, MonitorsChanged } Kind;
    // Points at one of the constant lists above, which outlive the cases.
    const std::vector<TMonitor>* Monitors = &SideBySide;
    std::optional<std::size_t> Current;   // the window's monitor among them, if still there
    TScreenRect Window;                   // Pointer: the pointer at its corner; Shown: its scale
    // Empty means that the window stays with its monitor. It has to be empty for Shown and
    // DragEnded, for which Apply has no answer to give.
    std::optional<TMonitorSwitch> Switch; // what the rule answers
    Decider After;                        // who decides afterwards
};

struct TRuleCase {
    const char* Name;
    bool ProgramDecides;
    // Played in order on one rule, so each event meets the state that those before it left.
    std::vector<TEvent> Events;
};

std::ostream& operator<<(std::ostream& out, const TRuleCase& c) {
    return out << c.Name;
}

// Turns a row of the table into the call it stands for. Calls that give no answer count as "no
// switch", so the test can treat all kinds alike.
std::optional<TMonitorSwitch> Apply(TMonitorRule& rule, const TEvent& event) {
    switch (event.Kind) {
    case TEvent::Shown:
        // Left holds the scale here, not a place: AtScale2 passes 2.
        rule.Shown(event.Window.Left);
        return std::nullopt;
    case TEvent::Pointer:
        return rule.PointerMoved(*event.Monitors, event.Current,
                                 {event.Window.Left, event.Window.Top});
    case TEvent::DragEnded:
        rule.DragEnded();
        return std::nullopt;
    case TEvent::Placed:
        return rule.PlacedElsewhere(*event.Monitors, event.Current, event.Window);
    case TEvent::MonitorsChanged:
        return rule.MonitorsChanged(*event.Monitors, event.Current, event.Window);
    }
    // Reached for no named kind; it gives a value outside the enumeration a defined result.
    return std::nullopt;
}

class MonitorRuleTest : public ::testing::TestWithParam<TRuleCase> {};

TEST_P(MonitorRuleTest, TheMonitorFollowsThePointerInADragAndTheCentreOtherwise) {
    // Each case gets a rule of its own, so no drag or scale carries over from another case.
    TMonitorRule rule(GetParam().ProgramDecides);
    int index = 0;
    for (const TEvent& event : GetParam().Events) {
        const std::optional<TMonitorSwitch> answer = Apply(rule, event);
        // Whether there is an answer is compared first, and the fields just when both sides have
        // one, so an unexpected or absent switch fails here without an empty optional being read.
        EXPECT_EQ(answer.has_value(), event.Switch.has_value()) << "after event " << index;
        if (answer && event.Switch) {
            EXPECT_EQ(answer->Monitor, event.Switch->Monitor) << "after event " << index;
            EXPECT_EQ(answer->Placement, event.Switch->Placement) << "after event " << index;
        }
        // Checked after every event, also those without an answer, because starting or ending a
        // drag shows in the decider alone.
        EXPECT_EQ(rule.Decider(), event.After) << "after event " << index;
        ++index;
    }
}

using E = TEvent;
// Not places but scales, carried in Left for the Shown events.
constexpr TScreenRect AtScale1{1, 0, 0, 0};
constexpr TScreenRect AtScale2{2, 0, 0, 0};
// A window whose centre is on the first monitor, on the second, and where the second was.
constexpr TScreenRect OnFirst{900, 100, 558, 84};
// The centre is at 1100 + 558 / 2 = 1379, past the boundary at 1280, while that of OnFirst is at
// 900 + 279 = 1179. Both windows reach across the boundary, so it is the centre that tells them
// apart.
constexpr TScreenRect OnSecond{1100, 100, 558, 84};
// Twice the size of the other two, as the window is at scale 2. Its centre, at 1500 + 558 = 2058,
// lies on no monitor once the second is gone.
constexpr TScreenRect WhereTheSecondWas{1500, 105, 1116, 168};

// A switch asks for a new placement only where the scale changes: Corner when the pointer decided,
// Centre when the window's centre did, None between equal scales. In the case of the last monitor
// switched to, the window is shown at scale 1 and moves to the second monitor at scale 2. Then the
// list becomes OneScale and its monitor there has scale 1. Compared with 2 that is a change, hence
// Centre; compared with the scale at the start it would wrongly be None.
INSTANTIATE_TEST_SUITE_P(
    Events, MonitorRuleTest,
    ::testing::Values(
        TRuleCase{"a drag takes the window over where the pointer crosses",
                  true,
                  {{E::Shown, &SideBySide, 0, AtScale1, {}, Decider::Program},
                   {E::Pointer, &SideBySide, 0, {1279, 500}, {}, Decider::Pointer},
                   {E::Pointer,
                    &SideBySide,
                    0,
                    {1280, 500},
                    TMonitorSwitch{1, P::Corner},
                    Decider::Pointer},
                   {E::Pointer, &SideBySide, 1, {1290, 500}, {}, Decider::Pointer},
                   {E::Pointer,
                    &SideBySide,
                    1,
                    {1270, 500},
                    TMonitorSwitch{0, P::Corner},
                    Decider::Pointer}}},
        TRuleCase{"during a drag the window's place does not decide, after it the centre does",
                  true,
                  {{E::Shown, &SideBySide, 0, AtScale1, {}, Decider::Program},
                   {E::Pointer, &SideBySide, 0, {100, 100}, {}, Decider::Pointer},
                   {E::Placed, &SideBySide, 0, OnSecond, {}, Decider::Pointer},
                   {E::DragEnded, &SideBySide, 0, {}, {}, Decider::Program},
                   {E::Placed, &SideBySide, 0, OnFirst, {}, Decider::Program},
                   {E::Placed, &SideBySide, 0, OnSecond, TMonitorSwitch{1, P::Centre},
                    Decider::Program}}},
        TRuleCase{
            "between monitors of one scale the window is not placed anew",
            true,
            {{E::Shown, &OneScale, 0, AtScale1, {}, Decider::Program},
             {E::Pointer, &OneScale, 0, {1300, 10}, TMonitorSwitch{1, P::None}, Decider::Pointer},
             {E::DragEnded, &OneScale, 1, {}, {}, Decider::Program},
             {E::Placed, &OneScale, 1, OnFirst, TMonitorSwitch{0, P::None}, Decider::Program}}},
        TRuleCase{"a pointer off every monitor leaves the window where it is",
                  true,
                  {{E::Shown, &SideBySide, 0, AtScale1, {}, Decider::Program},
                   {E::Pointer, &SideBySide, 0, {-40, 500}, {}, Decider::Pointer},
                   {E::Pointer, &SideBySide, 0, {100, 1100}, {}, Decider::Pointer}}},
        TRuleCase{"a monitor going away takes the window to the one nearest its centre",
                  true,
                  {{E::Shown, &SideBySide, 1, AtScale2, {}, Decider::Program},
                   {E::MonitorsChanged, &SideBySide, 1, WhereTheSecondWas, {}, Decider::Program},
                   {E::MonitorsChanged,
                    &FirstOnly,
                    {},
                    WhereTheSecondWas,
                    TMonitorSwitch{0, P::Centre},
                    Decider::Program}}},
        TRuleCase{
            "the scale of the last monitor switched to is the one compared",
            true,
            {{E::Shown, &SideBySide, 0, AtScale1, {}, Decider::Program},
             {E::Placed, &SideBySide, 0, OnSecond, TMonitorSwitch{1, P::Centre}, Decider::Program},
             {E::MonitorsChanged,
              &OneScale,
              {},
              OnSecond,
              TMonitorSwitch{1, P::Centre},
              Decider::Program}}},
        TRuleCase{"before the window is shown the window system decides",
                  true,
                  {{E::Pointer, &SideBySide, 0, {1300, 10}, {}, Decider::WindowSystem},
                   {E::Placed, &SideBySide, 0, OnSecond, {}, Decider::WindowSystem},
                   {E::MonitorsChanged, &FirstOnly, {}, OnSecond, {}, Decider::WindowSystem}}},
        TRuleCase{"a window system that decides is never overruled",
                  false,
                  {{E::Shown, &SideBySide, 0, AtScale1, {}, Decider::WindowSystem},
                   {E::Pointer, &SideBySide, 0, {1300, 10}, {}, Decider::WindowSystem},
                   {E::Placed, &SideBySide, 0, OnSecond, {}, Decider::WindowSystem},
                   {E::MonitorsChanged, &FirstOnly, {}, OnSecond, {}, Decider::WindowSystem}}}),
    TNamedCase());

// A window left where it is after the monitors changed, and where its corner should go.
struct TKeepCase {
    const char* Name;
    bool ProgramDecides;
    const std::vector<TMonitor>* Monitors;
    TScreenRect Window;
    // The new corner itself, not the distance to it; empty if the window is to stay.
    std::optional<TScreenPoint> Corner;
};

std::ostream& operator<<(std::ostream& out, const TKeepCase& c) {
    return out << c.Name;
}

class KeepOnMonitorsTest : public ::testing::TestWithParam<TKeepCase> {};

TEST_P(KeepOnMonitorsTest, AWindowLeftPartlyOffTheMonitorsMovesTheLeastDistanceOnto) {
    TMonitorRule rule(GetParam().ProgramDecides);
    // Until it is told that the window is shown, the rule leaves decisions to the window system
    // even if the program may decide, so the cases with ProgramDecides need this call first.
    rule.Shown(1);
    EXPECT_EQ(rule.KeepOnMonitors(*GetParam().Monitors, GetParam().Window), GetParam().Corner);
}

// OnSecond ends at 1100 + 558 = 1658. With both monitors there it is covered and stays, though it
// lies across two. With the first alone it moves left until its right edge is at 1280, so to 722,
// and keeps its top at 100. The window at -30 comes down to 0 and keeps its left at 10: a
// direction that fits is not touched.
INSTANTIATE_TEST_SUITE_P(
    Windows, KeepOnMonitorsTest,
    ::testing::Values(
        TKeepCase{"wholly on one stays", true, &SideBySide, {185, 105, 550, 223}, {}},
        TKeepCase{"across both stays", true, &SideBySide, OnSecond, {}},
        TKeepCase{"partly off the one left moves onto it", true, &FirstOnly, OnSecond,
                  TScreenPoint{1280 - 558, 100}},
        TKeepCase{
            "above the top comes down", true, &FirstOnly, {10, -30, 558, 84}, TScreenPoint{10, 0}},
        TKeepCase{"the window system keeps its own windows on its monitors",
                  false,
                  &FirstOnly,
                  OnSecond,
                  {}}),
    TNamedCase());

TEST(CornerKeepingCentreTest, TheCentreStaysAsTheWindowGrowsOrShrinks) {
    // The odd height puts the centre at (200, 150.5), so a result rounded to whole pixels would
    // fail.
    const TScreenRect before{100, 100, 200, 101};
    // Half the new size is taken from the centre: 200 - 200 = 0 and 150.5 - 101 = 49.5.
    const TScreenCorner grown = CornerKeepingCentre(before, 400, 202);
    EXPECT_DOUBLE_EQ(grown.X, 0);
    EXPECT_DOUBLE_EQ(grown.Y, 49.5);
    // Worked out from the same start, not from the grown window: 200 - 50 = 150 and 150.5 - 25 =
    // 125.5.
    const TScreenCorner shrunk = CornerKeepingCentre(before, 100, 50);
    EXPECT_DOUBLE_EQ(shrunk.X, 150);
    EXPECT_DOUBLE_EQ(shrunk.Y, 125.5);
}

} // namespace
