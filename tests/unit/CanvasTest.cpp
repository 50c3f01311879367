/*
 * Exercises bitmaps and the canvas that copies between them: pixel access, plain and inverting
 * copies, clipping, stretching, overlap and change reports. The copying tests fill a bitmap with
 * pixels that encode their own coordinates, run CopyRect or Draw, and compare the destination
 * pixel by pixel with what the offset between the rectangles predicts. Untouched pixels of a new
 * destination stay white, which exposes stray writes. The copy mode belongs to the destination
 * canvas and must be set before the copy it is meant for.
 */
#include "raster/Bitmap.h"
#include "raster/Exception.h"

#include <gtest/gtest.h>
#include <ostream>
#include <vector>

namespace {

constexpr TPixel Red = MakePixel(255, 0, 0);
constexpr TPixel Black = MakePixel(0, 0, 0);

// Every pixel gets its own value, so a pixel that lands in the wrong place shows.
void FillWithCoordinates(TBitmap& bitmap) {
    for (int y = 0; y < bitmap.Height(); ++y) {
        for (int x = 0; x < bitmap.Width(); ++x) {
            bitmap.SetPixel(x, y, MakePixel(x, y, 0x5A));
        }
    }
}

// The value FillWithCoordinates stores at (x, y). The two formulas must stay the same, or the
// expectations no longer describe the source.
TPixel Coordinates(int x, int y) {
    return MakePixel(x, y, 0x5A);
}

TEST(BitmapTest, NewBitmapIsWhite) {
    TBitmap bitmap(3, 2);
    EXPECT_EQ(bitmap.Width(), 3);
    EXPECT_EQ(bitmap.Height(), 2);
    for (TPixel pixel : bitmap.Pixels()) {
        EXPECT_EQ(pixel, PixelWhite);
    }
    EXPECT_EQ(bitmap.Canvas().CopyMode(), SRCCOPY);
}

TEST(BitmapTest, RejectsNegativeAndHugeSizes) {
    EXPECT_THROW(TBitmap(-1, 5), Exception);
    EXPECT_THROW(TBitmap(5, -1), Exception);
    // The pixel count, 10,000,000,000, does not fit in 32 bits, so a limit checked on a wrapped
    // product could let this size through.
    EXPECT_THROW(TBitmap(100000, 100000), Exception);
}

TEST(BitmapTest, PixelAccessOutsideThrowsWithCoordinates) {
    TBitmap bitmap(4, 4);
    try {
        // Valid x runs from 0 to 3 in a bitmap 4 wide, so 4 is the first column past the edge.
        bitmap.SetPixel(4, 0, Red);
        FAIL() << "expected an exception";
    } catch (const Exception& e) {
        EXPECT_NE(std::string(e.what()).find("(4, 0)"), std::string::npos) << e.what();
    }
    EXPECT_THROW((void)bitmap.Pixel(0, -1), Exception);
}

TEST(CanvasTest, CopyModeRejectsUnknownCodes) {
    TBitmap bitmap(2, 2);
    try {
        bitmap.Canvas().SetCopyMode(0x00EE0086); // SRCPAINT: a real code we do not draw with
        FAIL() << "expected an exception";
    } catch (const Exception& e) {
        EXPECT_NE(std::string(e.what()).find("0x00EE0086"), std::string::npos) << e.what();
    }
    // A refused code must leave the earlier mode in force.
    EXPECT_EQ(bitmap.Canvas().CopyMode(), SRCCOPY);
}

TEST(CanvasTest, SourceCopyMovesExactPixelsAndLeavesSourceAlone) {
    TBitmap source(10, 10);
    FillWithCoordinates(source);
    const std::vector<TPixel> before = source.Pixels();
    TBitmap dest(8, 8);
    dest.Canvas().CopyRect(Rect(1, 2, 4, 6), source.Canvas(), Rect(5, 3, 8, 7));
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) {
            const bool inside = x >= 1 && x < 4 && y >= 2 && y < 6;
            // The source lies 4 to the right and 1 below the destination (5 - 1 and 3 - 2), so
            // pixel (1, 2) shows source pixel (5, 3).
            const TPixel expected = inside ? Coordinates(x + 4, y + 1) : PixelWhite;
            EXPECT_EQ(dest.Pixel(x, y), expected) << "at (" << x << ", " << y << ")";
        }
    }
    EXPECT_EQ(source.Pixels(), before);
}

TEST(CanvasTest, InvertTurnsWhiteToBlackAndNeverReadsTheSource) {
    TBitmap dest(4, 4);
    dest.SetPixel(1, 1, MakePixel(0x12, 0x80, 0xFF));
    TBitmap source(4, 4);
    FillWithCoordinates(source);
    dest.Canvas().SetCopyMode(DSTINVERT);
    // The source rectangle lies wholly outside the source: an inverting copy must not care.
    dest.Canvas().CopyRect(Rect(0, 0, 2, 2), source.Canvas(), Rect(100, 100, 102, 102));
    EXPECT_EQ(dest.Pixel(0, 0), Black);
    // Each colour channel is complemented separately: 0x12 becomes 0xED, 0x80 becomes 0x7F and
    // 0xFF becomes 0x00. The top byte stays zero.
    EXPECT_EQ(dest.Pixel(1, 1), MakePixel(0xED, 0x7F, 0x00));
    EXPECT_EQ(dest.Pixel(2, 2), PixelWhite);
}

TEST(CanvasTest, InvertChangesExactlyTheRectangleWhateverItsWidth) {
    // Odd and even widths are both tried, so that an inversion working on several pixels at a time
    // cannot spill over the right edge or stop short of it unnoticed.
    for (int width = 1; width <= 5; ++width) {
        TBitmap dest(7, 3);
        FillWithCoordinates(dest);
        dest.Canvas().SetCopyMode(DSTINVERT);
        // The source rectangle is empty while the destination is not. With DSTINVERT the
        // destination rectangle alone decides what changes.
        dest.Canvas().CopyRect(Rect(1, 1, 1 + width, 2), dest.Canvas(), Rect(0, 0, 0, 0));
        for (int y = 0; y < 3; ++y) {
            for (int x = 0; x < 7; ++x) {
                const bool inside = y == 1 && x >= 1 && x < 1 + width;
                const TPixel plain = Coordinates(x, y);
                EXPECT_EQ(dest.Pixel(x, y), inside ? (~plain & 0x00FFFFFF) : plain)
                    << "width " << width << " at (" << x << ", " << y << ")";
            }
        }
    }
}

TEST(CanvasTest, InvertingTwiceRestores) {
    TBitmap dest(5, 5);
    FillWithCoordinates(dest);
    const std::vector<TPixel> before = dest.Pixels();
    dest.Canvas().SetCopyMode(DSTINVERT);
    dest.Canvas().CopyRect(dest.Bounds(), dest.Canvas(), dest.Bounds());
    // Without this check a copy that did nothing at all would pass the comparison below.
    EXPECT_NE(dest.Pixels(), before);
    dest.Canvas().CopyRect(dest.Bounds(), dest.Canvas(), dest.Bounds());
    EXPECT_EQ(dest.Pixels(), before);
}

struct ClipCase {
    const char* name;
    TRect dest;
    TRect source;
    TRect expectedChanged; // in the destination; empty when nothing may change
};

void PrintTo(const ClipCase& c, std::ostream* os) {
    *os << c.name;
}

class CanvasClipTest : public ::testing::TestWithParam<ClipCase> {};

// The destination is 6 x 6 and the source 6 x 6 with distinct pixels: whatever the rectangles,
// only pixels inside both bitmaps are touched, each from the matching source pixel.
TEST_P(CanvasClipTest, TouchesOnlyPixelsInsideBothBitmaps) {
    const ClipCase& c = GetParam();
    TBitmap source(6, 6);
    FillWithCoordinates(source);
    TBitmap dest(6, 6);
    TRect reported{};
    int reports = 0;
    // Counting the calls tells "not called" apart from "called with an empty rectangle", which the
    // last reported rectangle alone could not do.
    dest.Canvas().OnChange = [&](const TRect& r) {
        reported = r;
        ++reports;
    };
    dest.Canvas().CopyRect(c.dest, source.Canvas(), c.source);
    // The offset comes from the unclipped corners, because clipping must not shift the picture.
    // With the destination at (-2, -3) and the source at (0, 0) it is (2, 3), so the first visible
    // pixel (0, 0) shows source pixel (2, 3).
    const int dx = c.source.Left - c.dest.Left;
    const int dy = c.source.Top - c.dest.Top;
    for (int y = 0; y < 6; ++y) {
        for (int x = 0; x < 6; ++x) {
            const TPixel expected =
                c.expectedChanged.Contains(x, y) ? Coordinates(x + dx, y + dy) : PixelWhite;
            // ASSERT stops at the first wrong pixel, so one bad offset does not report up to 36
            // failures.
            ASSERT_EQ(dest.Pixel(x, y), expected) << c.name << " at (" << x << ", " << y << ")";
        }
    }
    if (c.expectedChanged.IsEmpty()) {
        EXPECT_EQ(reports, 0) << c.name;
    } else {
        EXPECT_EQ(reports, 1) << c.name;
        EXPECT_EQ(reported, c.expectedChanged) << c.name;
    }
}

// Clipping on either side narrows the other: source columns 4 to 8 of a bitmap 6 wide leave two
// columns, so only destination columns 0 and 1 change. A reversed rectangle counts as empty. In
// the extreme case the width is 4,294,967,294, more than a 32-bit int holds, so clipping cannot
// rely on a width computed in int.
INSTANTIATE_TEST_SUITE_P(
    Rectangles, CanvasClipTest,
    ::testing::Values(
        ClipCase{"inside", Rect(1, 1, 3, 3), Rect(2, 2, 4, 4), Rect(1, 1, 3, 3)},
        ClipCase{"dest past right and bottom", Rect(4, 4, 8, 8), Rect(0, 0, 4, 4),
                 Rect(4, 4, 6, 6)},
        ClipCase{"dest above and left", Rect(-2, -3, 2, 1), Rect(0, 0, 4, 4), Rect(0, 0, 2, 1)},
        ClipCase{"source past right edge", Rect(0, 0, 4, 2), Rect(4, 0, 8, 2), Rect(0, 0, 2, 2)},
        ClipCase{"source above", Rect(0, 0, 2, 4), Rect(0, -2, 2, 2), Rect(0, 2, 2, 4)},
        ClipCase{"source wholly outside", Rect(0, 0, 2, 2), Rect(50, 50, 52, 52), TRect{}},
        ClipCase{"dest wholly outside", Rect(-10, 0, -8, 2), Rect(0, 0, 2, 2), TRect{}},
        ClipCase{"empty rectangle", Rect(3, 3, 3, 5), Rect(0, 0, 0, 2), TRect{}},
        ClipCase{"reversed rectangle", Rect(4, 4, 2, 2), Rect(4, 4, 2, 2), TRect{}},
        ClipCase{"extreme coordinates", Rect(-2147483647, 0, 2147483647, 1),
                 Rect(-2147483647, 0, 2147483647, 1), Rect(0, 0, 6, 1)}),
    [](const ::testing::TestParamInfo<ClipCase>& info) {
        std::string name = info.param.name;
        for (char& ch : name) {
            // GoogleTest accepts only letters, digits and underscores in parameter names, so the
            // spaces must go.
            if (ch == ' ') {
                ch = '_';
            }
        }
        return name;
    });

TEST(CanvasTest, StretchUsesNearestNeighbour) {
    TBitmap source(2, 2);
    FillWithCoordinates(source);
    TBitmap dest(4, 4);
    dest.Canvas().CopyRect(Rect(0, 0, 4, 4), source.Canvas(), Rect(0, 0, 2, 2));
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 4; ++x) {
            // Doubling the size repeats each source pixel: columns 0 and 1 show source column 0,
            // columns 2 and 3 show source column 1, and rows likewise.
            EXPECT_EQ(dest.Pixel(x, y), Coordinates(x / 2, y / 2)) << x << ", " << y;
        }
    }
    // Shrinking picks every other pixel.
    TBitmap small(1, 1);
    small.Canvas().CopyRect(Rect(0, 0, 1, 1), dest.Canvas(), Rect(0, 0, 4, 4));
    // The four top left pixels of dest hold this same value after the enlargement above, so a
    // sample taken from any of them passes.
    EXPECT_EQ(small.Pixel(0, 0), Coordinates(0, 0));
}

TEST(CanvasTest, StretchSkipsPixelsWhoseSourceIsOutside) {
    TBitmap source(2, 2);
    FillWithCoordinates(source);
    TBitmap dest(4, 2);
    // Source columns 1 and 2 are each spread over two destination columns, but the source has no
    // column 2. Columns 0 and 1 therefore show source column 1, and columns 2 and 3 keep their
    // white.
    dest.Canvas().CopyRect(Rect(0, 0, 4, 2), source.Canvas(), Rect(1, 0, 3, 1));
    EXPECT_EQ(dest.Pixel(0, 0), Coordinates(1, 0));
    EXPECT_EQ(dest.Pixel(1, 1), Coordinates(1, 0));
    EXPECT_EQ(dest.Pixel(2, 0), PixelWhite);
    EXPECT_EQ(dest.Pixel(3, 1), PixelWhite);
}

TEST(CanvasTest, OverlappingCopyWithinOneBitmapReadsTheOriginalPixels) {
    // Both directions are needed. Copying rows from the top down would overwrite rows still to be
    // read when the shift is positive, and copying from the bottom up would do so when it is
    // negative.
    for (int shift : {-2, -1, 1, 2}) {
        TBitmap bitmap(3, 8);
        FillWithCoordinates(bitmap);
        bitmap.Canvas().CopyRect(Rect(0, 2 + shift, 3, 6 + shift), bitmap.Canvas(),
                                 Rect(0, 2, 3, 6));
        for (int y = 2 + shift; y < 6 + shift; ++y) {
            EXPECT_EQ(bitmap.Pixel(1, y), Coordinates(1, y - shift)) << "shift " << shift;
        }
    }
    TBitmap row(8, 1);
    FillWithCoordinates(row);
    // The same hazard within a single row: columns 2 to 4 are both read and written, so a plain
    // left to right copy would repeat the first two pixels.
    row.Canvas().CopyRect(Rect(2, 0, 7, 1), row.Canvas(), Rect(0, 0, 5, 1));
    for (int x = 2; x < 7; ++x) {
        EXPECT_EQ(row.Pixel(x, 0), Coordinates(x - 2, 0));
    }
}

TEST(CanvasTest, DrawPlacesTheWholeBitmapClipped) {
    TBitmap graphic(3, 3);
    FillWithCoordinates(graphic);
    TBitmap dest(4, 4);
    TRect reported{};
    dest.Canvas().OnChange = [&](const TRect& r) { reported = r; };
    // Unclipped, the graphic would cover columns 2 to 4 and rows -1 to 1. Its top row and last
    // column fall outside, so dest (2, 0) shows graphic pixel (0, 1).
    dest.Canvas().Draw(2, -1, graphic);
    EXPECT_EQ(reported, Rect(2, 0, 4, 2));
    EXPECT_EQ(dest.Pixel(2, 0), Coordinates(0, 1));
    EXPECT_EQ(dest.Pixel(3, 1), Coordinates(1, 2));
    EXPECT_EQ(dest.Pixel(1, 0), PixelWhite);
    EXPECT_EQ(dest.Pixel(2, 2), PixelWhite);

    TBitmap empty;
    dest.Canvas().Draw(0, 0, empty); // draws nothing, and must not fault
    EXPECT_EQ(dest.Pixel(0, 0), PixelWhite);
}

TEST(CanvasTest, DrawHonoursTheCopyMode) {
    TBitmap graphic(2, 2);
    TBitmap dest(2, 2);
    FillWithCoordinates(dest);
    dest.Canvas().SetCopyMode(DSTINVERT);
    // The graphic supplies only the size of the area here: its white pixels do not appear, and the
    // destination's own pixels are inverted.
    dest.Canvas().Draw(0, 0, graphic);
    EXPECT_EQ(dest.Pixel(1, 1), ~Coordinates(1, 1) & 0x00FFFFFF);
}

} // namespace
