/*
 * Checks that ColorByName turns a colour name into the right source and value, and that an unknown
 * name raises an Exception quoting it. Each table row becomes one run of the parameterised test. A
 * row's name is both the lookup key and the test's name, so it must be unique and hold only
 * letters, digits and underscores.
 */
#include "platform/Color.h"

#include "raster/Exception.h"

#include <gtest/gtest.h>
#include <ostream>
#include <string>

namespace {

struct TColorCase {
    const char* Name;
    TColor Expected;
};

// gtest finds this overload by argument-dependent lookup and prints a failing case by its name
// rather than as raw bytes.
std::ostream& operator<<(std::ostream& out, const TColorCase& c) {
    return out << c.Name;
}

class ColorNameTest : public ::testing::TestWithParam<TColorCase> {};

TEST_P(ColorNameTest, ANameGivesItsColour) {
    const TColorCase& colour = GetParam();
    const TColor got = ColorByName(colour.Name);
    // The value alone can't tell clBtnFace from clBlack: both have Rgb 0 and differ only in
    // Source.
    EXPECT_EQ(got.Source, colour.Expected.Source);
    EXPECT_EQ(got.Rgb, colour.Expected.Rgb) << std::hex << got.Rgb;
}

using S = TColor::TSource;

// The names list gray before silver, the palette silver before gray: both must still agree.
INSTANTIATE_TEST_SUITE_P(Colors, ColorNameTest,
                         ::testing::Values(TColorCase{"clBlack", {S::Rgb, 0x000000}},
                                           TColorCase{"clMaroon", {S::Rgb, 0x800000}},
                                           TColorCase{"clOlive", {S::Rgb, 0x808000}},
                                           TColorCase{"clTeal", {S::Rgb, 0x008080}},
                                           TColorCase{"clGray", {S::Rgb, 0x808080}},
                                           TColorCase{"clSilver", {S::Rgb, 0xC0C0C0}},
                                           TColorCase{"clRed", {S::Rgb, 0xFF0000}},
                                           TColorCase{"clFuchsia", {S::Rgb, 0xFF00FF}},
                                           TColorCase{"clWhite", {S::Rgb, 0xFFFFFF}},
                                           TColorCase{"clBtnFace", {S::ButtonFace, 0}},
                                           TColorCase{"clWindowText", {S::WindowText, 0}}),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST(UnknownColorTest, IsRefusedByName) {
    try {
        ColorByName("clGrey");
        FAIL() << "no exception";
    } catch (const Exception& e) {
        // The quotes are part of the searched text, so a message with the bare name fails.
        EXPECT_NE(std::string(e.what()).find("\"clGrey\""), std::string::npos) << e.what();
    }
}

} // namespace
