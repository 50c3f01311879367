#pragma once

#include "raster/Palette.h"

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

// A colour as the form definition names it: a fixed RGB value, or one of the desktop's own
// colours, looked up when it is used so that it follows the desktop's palette.
struct TColor {
    enum class TSource { Rgb, Window, WindowText, ButtonFace, ButtonText };
    TSource Source = TSource::Rgb;
    std::uint32_t Rgb = 0; // 0x00RRGGBB when Source is Rgb

    constexpr bool operator==(const TColor&) const = default;
};

inline constexpr TColor clBlack{TColor::TSource::Rgb, Vga::Palette[Vga::Black]};
inline constexpr TColor clOlive{TColor::TSource::Rgb, Vga::Palette[Vga::Olive]};
inline constexpr TColor clWhite{TColor::TSource::Rgb, Vga::Palette[Vga::White]};
inline constexpr TColor clBtnFace{TColor::TSource::ButtonFace, 0};
inline constexpr TColor clWindowText{TColor::TSource::WindowText, 0};

// Every colour name the form definition knows, in the order of the standard 16-colour palette
// and then the desktop's colours.
inline constexpr std::array<std::string_view, 20> ColorNames = {
    "clBlack", "clMaroon", "clGreen",  "clOlive",      "clNavy",    "clPurple",  "clTeal",
    "clGray",  "clSilver", "clRed",    "clLime",       "clYellow",  "clBlue",    "clFuchsia",
    "clAqua",  "clWhite",  "clWindow", "clWindowText", "clBtnFace", "clBtnText",
};

// The colour of a name out of ColorNames; throws Exception for any other name.
TColor ColorByName(std::string_view name);
