// Which monitor a window is on, and where it goes when it is left partly off the monitors, in the
// window system's pixels.
#include "platform/windowsystem/MonitorLayout.h"

#include "CaseName.h"

#include <gtest/gtest.h>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace {

// Two monitors of 1280 x 1024 side by side, the second at scale 2.
const std::vector<TMonitor> SideBySide = {{{0, 0, 1280, 1024}, 1}, {{1280, 0, 1280, 1024}, 2}};
// The first one alone, as after the second was turned off.
const std::vector<TMonitor> FirstOnly = {{{0, 0, 1280, 1024}, 1}};

struct TMonitorCase {
    const char* Name;
    TScreenRect Window;
    std::optional<std::size_t> Monitor;
};

std::ostream& operator<<(std::ostream& out, const TMonitorCase& c) {
    return out << c.Name;
}

class MonitorOfTest : public ::testing::TestWithParam<TMonitorCase> {};

TEST_P(MonitorOfTest, TheWindowIsOnTheMonitorThatHoldsItsCentre) {
    EXPECT_EQ(MonitorOf(SideBySide, GetParam().Window), GetParam().Monitor);
}

INSTANTIATE_TEST_SUITE_P(
    Windows, MonitorOfTest,
    ::testing::Values(
        TMonitorCase{"wholly on the first", {185, 105, 550, 223}, 0},
        TMonitorCase{"wholly on the second", {1500, 105, 1116, 168}, 1},
        TMonitorCase{"mostly on the first", {900, 100, 558, 84}, 0},
        TMonitorCase{"mostly on the second", {1100, 100, 558, 84}, 1},
        TMonitorCase{"centre on the boundary", {1001, 100, 558, 84}, 1},
        TMonitorCase{"centre a pixel left of it", {1000, 100, 558, 84}, 0},
        TMonitorCase{"centre below both, more on the second", {1200, 1000, 558, 84}, 1},
        TMonitorCase{"off every monitor, nearest the first", {-900, 300, 558, 84}, 0},
        TMonitorCase{"off every monitor, nearest the second", {2700, 300, 558, 84}, 1}),
    TNamedCase());

TEST(MonitorOfTest, AChangeOfScaleAboutTheCentreKeepsTheWindowOnItsMonitor) {
    // At the boundary, a window that doubles or halves its size about its centre stays on the
    // monitor it was on: it cannot flip between the two scales.
    for (int left = 700; left < 1300; ++left) {
        const TScreenRect small{left, 100, 558, 84};
        const int centre = left + 558 / 2;
        const TScreenRect large{centre - 1116 / 2, 100 - 42, 1116, 168};
        EXPECT_EQ(MonitorOf(SideBySide, small), MonitorOf(SideBySide, large)) << "left " << left;
    }
}

TEST(MonitorAtTest, EachPointBelongsToOneMonitorOrNone) {
    EXPECT_EQ(MonitorAt(SideBySide, {1279, 500}), std::optional<std::size_t>(0));
    EXPECT_EQ(MonitorAt(SideBySide, {1280, 500}), std::optional<std::size_t>(1));
    EXPECT_EQ(MonitorAt(SideBySide, {2560, 500}), std::nullopt);
    EXPECT_EQ(MonitorAt(SideBySide, {100, 1024}), std::nullopt);
}

struct TOntoCase {
    const char* Name;
    std::vector<TMonitor> Monitors;
    TScreenRect Window;
    TScreenPoint Shift;
};

std::ostream& operator<<(std::ostream& out, const TOntoCase& c) {
    return out << c.Name;
}

class DisplacementOntoTest : public ::testing::TestWithParam<TOntoCase> {};

TEST_P(DisplacementOntoTest, TheLeastMoveThatPutsTheWindowWhollyOnTheNearestMonitor) {
    const TOntoCase& c = GetParam();
    EXPECT_EQ(DisplacementOnto(c.Monitors, c.Window), c.Shift);
}

INSTANTIATE_TEST_SUITE_P(
    Windows, DisplacementOntoTest,
    ::testing::Values(
        TOntoCase{"wholly on the monitor", FirstOnly, {185, 105, 558, 84}, {0, 0}},
        TOntoCase{"across two monitors that remain", SideBySide, {1000, 100, 558, 84}, {0, 0}},
        TOntoCase{"left on the gone monitor, 55 pixels showing",
                  FirstOnly,
                  {1225, 300, 558, 84},
                  {-503, 0}},
        TOntoCase{"wholly on the gone monitor", FirstOnly, {1500, 300, 558, 84}, {-778, 0}},
        TOntoCase{"below and right", FirstOnly, {1000, 1000, 558, 84}, {-278, -60}},
        TOntoCase{"above and left", FirstOnly, {-20, -10, 558, 84}, {20, 10}},
        TOntoCase{"larger than the monitor", FirstOnly, {-100, 10, 1400, 84}, {100, 0}},
        TOntoCase{"nearer the second of two",
                  {{{0, 0, 1280, 1024}, 1}, {{1280, 0, 1280, 1024}, 1}},
                  {1300, 1000, 558, 84},
                  {0, -60}},
        TOntoCase{"no monitor at all", {}, {1300, 1000, 558, 84}, {0, 0}}),
    TNamedCase());

TEST(ScreenPixelsTest, LogicalPixelsStartAtTheMonitorsCorner) {
    // The second monitor at scale 2 starts at 1280 in both; Qt's logical 1273 on it lies left of
    // its corner, at 1266 of the X server.
    EXPECT_DOUBLE_EQ(ToNativePixels(1273, 1280, 2), 1266);
    EXPECT_DOUBLE_EQ(FromNativePixels(1266, 1280, 2), 1273);
    EXPECT_DOUBLE_EQ(FromNativePixels(1281, 1280, 2), 1280.5);
    EXPECT_DOUBLE_EQ(ToNativePixels(185, 0, 2), 370);
    EXPECT_DOUBLE_EQ(FromNativePixels(500, 0, 1), 500);
}

} // namespace
