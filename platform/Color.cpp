#include "platform/Color.h"

#include "raster/Exception.h"

#include <string>

namespace {

using S = TColor::TSource;

// In the order of ColorNames.
constexpr std::array<TColor, ColorNames.size()> ColorValues = {{
    {S::Rgb, 0x000000}, {S::Rgb, 0x800000}, {S::Rgb, 0x008000}, {S::Rgb, 0x808000},
    {S::Rgb, 0x000080}, {S::Rgb, 0x800080}, {S::Rgb, 0x008080}, {S::Rgb, 0x808080},
    {S::Rgb, 0xC0C0C0}, {S::Rgb, 0xFF0000}, {S::Rgb, 0x00FF00}, {S::Rgb, 0xFFFF00},
    {S::Rgb, 0x0000FF}, {S::Rgb, 0xFF00FF}, {S::Rgb, 0x00FFFF}, {S::Rgb, 0xFFFFFF},
    {S::Window, 0},     {S::WindowText, 0}, {S::ButtonFace, 0}, {S::ButtonText, 0},
}};

} // namespace

TColor ColorByName(std::string_view name) {
    for (std::size_t i = 0; i < ColorNames.size(); ++i) {
        if (ColorNames[i] == name) {
            return ColorValues[i];
        }
    }
    throw Exception("unknown colour \"" + std::string(name) + "\"");
}
