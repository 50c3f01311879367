/*
 * Makes the icon picture for a requested size, either from pixel art or from shapes. For the two
 * small sizes FromSprite splits a sprite into palette indices and a see-through mask, and the
 * TIconImage constructor checks that the two agree. WriteIco4 later reads both through Pixels and
 * IsTransparent.
 */
#include "tools/cardsheet/Icon.h"

#include "raster/Exception.h"
#include "tools/cardsheet/IconShapes.h"
#include "tools/cardsheet/Sprite.h"

#include <string>
#include <string_view>

namespace {

// One string a row of pixels, drawn as it looks; the formatter leaves it so.
// clang-format off
// At 16 pixels only the outlines, the back's red and the heart survive; the 32-pixel one adds
// the back's dashes and the ace's corner letters.
constexpr std::string_view Icon16[] = {
    ".kkkkkkkk.......",
    "kwwwwwwwwk......",
    "kwrrrrrrwk......",
    "kwrwrkkkkkkkkkk.",
    "kwrrrkwwwwwwwwwk",
    "kwrwrkwwwwwwwwwk",
    "kwrrrkwwrrwrrwwk",
    "kwrwrkwrrrrrrrwk",
    "kwrrrkwrrrrrrrwk",
    "kwrwrkwwrrrrrwwk",
    "kwrrrkwwwrrrwwwk",
    "kwwwwkwwwwrwwwwk",
    ".kkkkkwwwwwwwwwk",
    ".....kwwwwwwwwwk",
    ".....kwwwwwwwwwk",
    "......kkkkkkkkk.",
};

// The front card covers columns 9 to 31 and rows 6 to 31. Its A at columns 11 to 15, rows 8 to 12
// comes back upside down at columns 25 to 29, rows 25 to 29, so moving one means moving the other.
// The back's dashes shift by two columns every second row: 4 and 5 in row 4, 6 and 7 in row 6.
constexpr std::string_view Icon32[] = {
    ".kkkkkkkkkkkkkkkkkk.............",
    "kwwwwwwwwwwwwwwwwwwk............",
    "kwrrrrrrrrrrrrrrrrwk............",
    "kwrwwwwwwwwwwwwwwrwk............",
    "kwrwrrwwrrwwrrwwwrwk............",
    "kwrwwwwwwwwwwwwwwrwk............",
    "kwrwwwrrwkkkkkkkkkkkkkkkkkkkkkk.",
    "kwrwwwwwwkwwwwwwwwwwwwwwwwwwwwwk",
    "kwrwrrwwrkwwwrwwwwwwwwwwwwwwwwwk",
    "kwrwwwwwwkwwrwrwwwwwwwwwwwwwwwwk",
    "kwrwwwrrwkwrwwwrwwwwwwwwwwwwwwwk",
    "kwrwwwwwwkwrrrrrwwwwwwwwwwwwwwwk",
    "kwrwrrwwrkwrwwwrwwwwwwwwwwwwwwwk",
    "kwrwwwwwwkwwwwwwwwwwwwwwwwwwwwwk",
    "kwrwwwrrwkwwwwwwrrrwwwrrrwwwwwwk",
    "kwrwwwwwwkwwwwwrrrrrwrrrrrwwwwwk",
    "kwrwrrwwrkwwwwwrrrrrrrrrrrwwwwwk",
    "kwrwwwwwwkwwwwwrrrrrrrrrrrwwwwwk",
    "kwrwwwrrwkwwwwwrrrrrrrrrrrwwwwwk",
    "kwrwwwwwwkwwwwwwrrrrrrrrrwwwwwwk",
    "kwrwrrwwrkwwwwwwwrrrrrrrwwwwwwwk",
    "kwrwwwwwwkwwwwwwwwrrrrrwwwwwwwwk",
    "kwrwwwwwwkwwwwwwwwwrrrwwwwwwwwwk",
    "kwrrrrrrrkwwwwwwwwwwrwwwwwwwwwwk",
    "kwwwwwwwwkwwwwwwwwwwwwwwwwwwwwwk",
    ".kkkkkkkkkwwwwwwwwwwwwwwwrwwwrwk",
    ".........kwwwwwwwwwwwwwwwrrrrrwk",
    ".........kwwwwwwwwwwwwwwwrwwwrwk",
    ".........kwwwwwwwwwwwwwwwwrwrwwk",
    ".........kwwwwwwwwwwwwwwwwwrwwwk",
    ".........kwwwwwwwwwwwwwwwwwwwwwk",
    "..........kkkkkkkkkkkkkkkkkkkkk.",
};
// clang-format on

TIconImage FromSprite(const TSprite& sprite) {
    // Starting from index 0 means a clear cell needs only its mask bit to meet the constructor's
    // rule.
    TIndexImage pixels(sprite.Width(), sprite.Height(), 0);
    std::vector<bool> transparent(static_cast<std::size_t>(sprite.Width()) * sprite.Height());
    for (int y = 0; y < sprite.Height(); ++y) {
        for (int x = 0; x < sprite.Width(); ++x) {
            const std::int8_t cell = sprite.Cell(x, y);
            if (cell == TSprite::Ink) {
                throw Exception("icon art \"" + sprite.Name() + "\" has ink, which has no colour");
            }
            if (cell == TSprite::Clear) {
                // The mask runs row by row from the top: (3, 2) in a 16-wide picture is entry 2 *
                // 16 + 3 = 35.
                transparent[static_cast<std::size_t>(y) * sprite.Width() + x] = true;
            } else {
                pixels.SetPixel(x, y, static_cast<TPaletteIndex>(cell));
            }
        }
    }
    return TIconImage(pixels, std::move(transparent));
}

} // namespace

TIconImage::TIconImage(const TIndexImage& pixels, std::vector<bool> transparent)
    : pixels_(pixels), transparent_(std::move(transparent)) {
    // The sizes must match before the loop below may use one position for both arrays.
    if (transparent_.size() != pixels_.Indices().size()) {
        throw Exception("an icon's mask has " + std::to_string(transparent_.size()) +
                        " pixels, its picture " + std::to_string(pixels_.Indices().size()));
    }
    for (std::size_t i = 0; i < transparent_.size(); ++i) {
        // Icon drawing combines these pixels with the screen, so another colour would tint the
        // desktop behind. The reverse is allowed: an opaque pixel may hold index 0 too, and only
        // the mask tells them apart.
        if (transparent_[i] && pixels_.Indices()[i] != 0) {
            throw Exception("a see-through icon pixel must hold index 0");
        }
    }
}

bool TIconImage::IsTransparent(int x, int y) const {
    // Without this call, (16, 0) in a 16-wide picture would quietly read entry 16, which belongs
    // to (0, 1).
    pixels_.Pixel(x, y); // throws for a point outside
    return transparent_[static_cast<std::size_t>(y) * Width() + x];
}

// The cases repeat the list in ThemeIconSizes by hand; a size added there needs a case here as
// well, or it throws.
TIconImage DrawIcon(int size) {
    switch (size) {
    case 16:
        return FromSprite(TSprite("icon 16", Icon16));
    case 32:
        return FromSprite(TSprite("icon 32", Icon32));
    case 48:
    case 64:
    case 128:
    case 256:
        return DrawIconShapes(size);
    default:
        throw Exception("there is no " + std::to_string(size) +
                        "-pixel icon; sizes are 16, 32, 48, 64, 128 and 256");
    }
}
