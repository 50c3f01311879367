#pragma once

#include "board/CardBoard.h"
#include "raster/Bitmap.h"

#include <gtest/gtest.h>
#include <vector>

// A working sheet whose every pixel encodes its own coordinates, so that a pixel copied
// from the wrong place is caught, beside a board image that starts as its plain copy.
inline TPixel SheetPixel(int x, int y) {
    return (static_cast<TPixel>(x) << 8 | static_cast<TPixel>(y)) | 0x00800000;
}

class BoardFixture : public ::testing::Test {
protected:
    BoardFixture() : sheet(468, 245), board(468, 196) {
        for (int y = 0; y < sheet.Height(); ++y) {
            for (int x = 0; x < sheet.Width(); ++x) {
                sheet.SetPixel(x, y, SheetPixel(x, y));
            }
        }
        board.Canvas().Draw(0, 0, sheet);
        cards.SetDefaults();
    }

    void UseCompactMetrics() {
        cards.Expanded = 0;
        cards.CellHeight = cards.CompactCellHeight;
    }

    // True when every pixel of the board rectangle `to` equals the sheet rectangle `from`.
    ::testing::AssertionResult ShowsSheetRect(const TRect& to, const TRect& from) const {
        for (int y = 0; y < to.Height(); ++y) {
            for (int x = 0; x < to.Width(); ++x) {
                const TPixel want = sheet.Pixel(from.Left + x, from.Top + y);
                const TPixel got = board.Pixel(to.Left + x, to.Top + y);
                if (got != want) {
                    return ::testing::AssertionFailure()
                           << "board (" << to.Left + x << ", " << to.Top + y << ") is " << std::hex
                           << got << ", the sheet's (" << std::dec << from.Left + x << ", "
                           << from.Top + y << ") is " << std::hex << want;
                }
            }
        }
        return ::testing::AssertionSuccess();
    }

    ::testing::AssertionResult ShowsInvertedSheetRect(const TRect& to, const TRect& from) const {
        for (int y = 0; y < to.Height(); ++y) {
            for (int x = 0; x < to.Width(); ++x) {
                const TPixel want = ~sheet.Pixel(from.Left + x, from.Top + y) & 0x00FFFFFF;
                const TPixel got = board.Pixel(to.Left + x, to.Top + y);
                if (got != want) {
                    return ::testing::AssertionFailure()
                           << "board (" << to.Left + x << ", " << to.Top + y << ") is " << std::hex
                           << got << ", expected the inverted sheet pixel " << want;
                }
            }
        }
        return ::testing::AssertionSuccess();
    }

    // The board pixels that differ from a snapshot, as their bounding rectangle.
    TRect ChangedSince(const std::vector<TPixel>& snapshot) const {
        TRect changed{};
        for (int y = 0; y < board.Height(); ++y) {
            for (int x = 0; x < board.Width(); ++x) {
                if (board.Pixel(x, y) !=
                    snapshot[static_cast<std::size_t>(y) * board.Width() + x]) {
                    changed = Union(changed, TRect{x, y, x + 1, y + 1});
                }
            }
        }
        return changed;
    }

    TBitmap sheet;
    TBitmap board;
    TCardBoard cards;
};
