// Placing a bitmap on a finer grid of fractional scale, as the board goes to a screen at 125,
// 150 or 175 %: band by band, and from the part of the bitmap that is shown alone.
#include "raster/AreaScale.h"

#include "raster/Bitmap.h"

#include <cmath>
#include <cstdint>
#include <gtest/gtest.h>
#include <vector>

namespace {

// A bitmap whose neighbouring pixels all differ, so that any pixel mixed in shows.
void Fill(TBitmap& bitmap) {
    for (int y = 0; y < bitmap.Height(); ++y) {
        for (int x = 0; x < bitmap.Width(); ++x) {
            bitmap.SetPixel(x, y, MakePixel((x * 37) % 256, (y * 53) % 256, ((x + y) * 91) % 256));
        }
    }
}

struct TScaleCase {
    const char* Name;
    double Scale;
    // Where the bitmap's corner lies on the device grid: a whole or a half device pixel.
    double Origin;
};

std::ostream& operator<<(std::ostream& out, const TScaleCase& c) {
    return out << c.Name;
}

class AreaScaleTest : public ::testing::TestWithParam<TScaleCase> {
protected:
    std::vector<TPixel> Scale(const TBitmap& from, const TRect& shown, const TRect& device,
                              int bandRows) const {
        const TAreaScale placement{GetParam().Scale, GetParam().Origin, GetParam().Origin};
        std::vector<TPixel> out(static_cast<std::size_t>(device.Width()) * device.Height(), 0);
        for (int top = device.Top; top < device.Bottom; top += bandRows) {
            const TRect band{device.Left, top, device.Right,
                             std::min(top + bandRows, device.Bottom)};
            ScaleByArea(from, shown, placement, band,
                        out.data() + static_cast<std::size_t>(top - device.Top) * device.Width(),
                        device.Width());
        }
        return out;
    }
    TRect DeviceOf(const TRect& shown) const {
        const double scale = GetParam().Scale;
        const double origin = GetParam().Origin;
        const auto low = [&](int at) { return static_cast<int>(std::floor(at * scale + origin)); };
        const auto high = [&](int at) { return static_cast<int>(std::ceil(at * scale + origin)); };
        return TRect{low(shown.Left), low(shown.Top), high(shown.Right), high(shown.Bottom)};
    }
};

// The seams between bands fall on whole device rows, and each band works out its rows from the
// bitmap as a single piece would: no row differs, whatever the band height.
TEST_P(AreaScaleTest, BandsOfAnyHeightGiveThePixelsOfOnePiece) {
    TBitmap bitmap(23, 17);
    Fill(bitmap);
    const TRect device = DeviceOf(bitmap.Bounds());
    const std::vector<TPixel> whole = Scale(bitmap, bitmap.Bounds(), device, device.Height());
    for (const int rows : {1, 2, 3, 7}) {
        EXPECT_EQ(Scale(bitmap, bitmap.Bounds(), device, rows), whole) << rows << " rows a band";
    }
}

// Pixels of the bitmap outside the part shown never reach the screen, not even mixed into the
// device pixels along its edge; and every pixel written is opaque.
TEST_P(AreaScaleTest, OnlyTheShownPartIsRead) {
    TBitmap bitmap(20, 12);
    for (int y = 0; y < bitmap.Height(); ++y) {
        for (int x = 0; x < bitmap.Width(); ++x) {
            bitmap.SetPixel(x, y, 0xFF00FF); // hidden
        }
    }
    const TRect shown{3, 2, 15, 9};
    for (int y = shown.Top; y < shown.Bottom; ++y) {
        for (int x = shown.Left; x < shown.Right; ++x) {
            bitmap.SetPixel(x, y, (x + y) % 2 == 0 ? 0x000000 : 0x00FF00);
        }
    }
    const TRect device = DeviceOf(shown);
    const std::vector<TPixel> out = Scale(bitmap, shown, device, 4);
    for (std::size_t i = 0; i < out.size(); ++i) {
        ASSERT_EQ(out[i] & 0xFF000000u, 0xFF000000u) << "device pixel " << i;
        // The shown part has no red and no blue: any of it came from the hidden pixels.
        ASSERT_EQ(out[i] & 0x00FF00FFu, 0u) << "device pixel " << i << " is " << std::hex << out[i];
    }
}

INSTANTIATE_TEST_SUITE_P(Scales, AreaScaleTest,
                         ::testing::Values(TScaleCase{"By125", 1.25, 0},
                                           TScaleCase{"By150", 1.5, 0},
                                           TScaleCase{"By150HalfPixelIn", 1.5, 1.5},
                                           TScaleCase{"By175", 1.75, 0},
                                           TScaleCase{"By175HalfPixelIn", 1.75, 0.5}),
                         [](const auto& info) { return std::string(info.param.Name); });

} // namespace
