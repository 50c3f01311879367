/*
 * Turns a colour name from the form definition into its TColor by searching ColorNames in order
 * and taking the entry at the same index from a table of equal length.
 */
#include "platform/Color.h"

#include "raster/Exception.h"
#include "raster/Palette.h"

#include <string>

namespace {

using S = TColor::TSource;

constexpr TColor Vga16(TPaletteIndex index) {
    return {S::Rgb, Vga::Palette[index]};
}

// In the order of ColorNames.
constexpr std::array<TColor, ColorNames.size()> ColorValues = {{
    Vga16(Vga::Black),  Vga16(Vga::Maroon),  Vga16(Vga::Green),  Vga16(Vga::Olive),
    Vga16(Vga::Navy),   Vga16(Vga::Purple),  Vga16(Vga::Teal),   Vga16(Vga::Gray),
    Vga16(Vga::Silver), Vga16(Vga::Red),     Vga16(Vga::Lime),   Vga16(Vga::Yellow),
    Vga16(Vga::Blue),   Vga16(Vga::Fuchsia), Vga16(Vga::Aqua),   Vga16(Vga::White),
    {S::Window, 0},     {S::WindowText, 0},  {S::ButtonFace, 0}, {S::ButtonText, 0},
}};

} // namespace

// The match is exact, case included: "clMaroon" is found at index 1 and gives Vga16(Vga::Maroon),
// while "clmaroon" or an empty name runs through the loop to the throw.
TColor ColorByName(std::string_view name) {
    for (std::size_t i = 0; i < ColorNames.size(); ++i) {
        if (ColorNames[i] == name) {
            return ColorValues[i];
        }
    }
    throw Exception("unknown colour \"" + std::string(name) + "\"");
}
