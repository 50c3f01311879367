// The board as the window shows it on a screen of any scale, whole or fractional: what lies in
// the window's buffer, device pixel by device pixel, against the board's own pixels. ctest runs
// these at several scales (QT_SCALE_FACTOR); each reads the scale from the window.
#include "ShellFixture.h"

#include <QBackingStore>
#include <QWindow>
#include <QtMath>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <sstream>

namespace {

// How far one device pixel's colour may stray, per channel, from the exact mix of the board
// pixels it covers: the mix is worked out in whole numbers, rounded twice.
constexpr int MixSlack = 2;
// Along a row of stripes, the share of the screen each stripe takes may stray this much, in
// device pixels, from the scale: the rounding of each device pixel's mix adds up across two.
constexpr double AreaSlack = 0.05;

class ScreenScaleTest : public ShellTest {
protected:
    const TBitmap& Board() const { return Form1->Image3->Picture().Bitmap(); }
    // The board control's top-left corner in the client area and the part of its picture it
    // shows: the compact view shows the top rows alone.
    static QPoint BoardCorner() { return {Form1->Image3->Left(), Form1->Image3->Top()}; }
    static int ShownWidth() {
        return std::min(Form1->Image3->Width(), Form1->Image3->Picture().Bitmap().Width());
    }
    static int ShownHeight() {
        return std::min(Form1->Image3->Height(), Form1->Image3->Picture().Bitmap().Height());
    }

    // The window's buffer, as the window system gets it: repainted piece by piece, never
    // rendered afresh for the test.
    QImage Buffer() const {
        QPaintDevice* device = Widget()->backingStore()->paintDevice();
        if (device == nullptr || device->devType() != QInternal::Image) {
            return {};
        }
        return *static_cast<QImage*>(device);
    }

    qreal Scale() const { return Widget()->devicePixelRatio(); }

    // The share of device pixel `device` (along one axis) that board pixel `pixel` covers, the
    // board starting at client coordinate `start`.
    static double Coverage(int device, int pixel, int start, double scale) {
        const double from = std::max(device / scale, start + pixel + 0.0);
        const double to = std::min((device + 1) / scale, start + pixel + 1.0);
        return std::max(0.0, to - from) * scale;
    }

    // The device pixels whose every part lies on the board, along one axis.
    static std::pair<int, int> Inside(int start, int size, double scale) {
        return {qCeil(start * scale - 1e-9), qFloor((start + size) * scale + 1e-9)};
    }

    // Every device pixel on the board shows the board's pixels under it mixed by the share of
    // its area each covers; where it covers one alone, exactly that pixel's colour.
    ::testing::AssertionResult ShowsTheBoard(const QImage& buffer) const {
        const double scale = buffer.devicePixelRatio();
        const TBitmap& board = Board();
        const QPoint corner = BoardCorner();
        const int width = ShownWidth();
        const int height = ShownHeight();
        const auto [left, right] = Inside(corner.x(), width, scale);
        const auto [top, bottom] = Inside(corner.y(), height, scale);
        for (int y = top; y < bottom; ++y) {
            const int row =
                std::clamp(qFloor(y / scale + 1e-9) - Layout::BoardTop, 0, board.Height() - 1);
            for (int x = left; x < right; ++x) {
                const int column =
                    std::clamp(qFloor(x / scale + 1e-9) - Layout::BoardLeft, 0, board.Width() - 1);
                double want[3] = {0, 0, 0};
                double covered = 0;
                for (int v = row; v <= std::min(row + 1, height - 1); ++v) {
                    for (int u = column; u <= std::min(column + 1, width - 1); ++u) {
                        const double share =
                            Coverage(x, u, corner.x(), scale) * Coverage(y, v, corner.y(), scale);
                        const TPixel pixel = board.Pixel(u, v);
                        want[0] += share * ((pixel >> 16) & 0xFF);
                        want[1] += share * ((pixel >> 8) & 0xFF);
                        want[2] += share * (pixel & 0xFF);
                        covered += share;
                    }
                }
                const bool pure = covered > 1 - 1e-6 &&
                                  (Coverage(x, column, corner.x(), scale) > 1 - 1e-6) &&
                                  (Coverage(y, row, corner.y(), scale) > 1 - 1e-6);
                const QRgb got = buffer.pixel(x, y);
                const int channels[3] = {qRed(got), qGreen(got), qBlue(got)};
                for (int c = 0; c < 3; ++c) {
                    const double off = std::abs(channels[c] - want[c]);
                    if ((pure && off > 1e-3) || off > MixSlack) {
                        std::ostringstream text;
                        text << "device pixel (" << x << ", " << y << ") at scale " << scale
                             << " is " << std::hex << (got & 0xFFFFFF) << std::dec
                             << ", expected channel " << c << " = " << want[c]
                             << (pure ? " exactly, from board pixel (" : ", around board pixel (")
                             << column << ", " << row << ")";
                        return ::testing::AssertionFailure() << text.str();
                    }
                }
            }
        }
        return ::testing::AssertionSuccess();
    }
};

TEST_F(ScreenScaleTest, TheBufferHoldsTheWholeWindowAtTheScreensScale) {
    const QImage buffer = Buffer();
    ASSERT_FALSE(buffer.isNull()) << "the window's buffer is not an image on this platform";
    EXPECT_EQ(buffer.devicePixelRatio(), Scale());
    // The window takes the size the scale asks for, to the device pixel.
    EXPECT_GE(buffer.width(), qFloor(Widget()->width() * Scale()));
    EXPECT_GE(buffer.height(), qFloor(Widget()->height() * Scale()));
}

TEST_F(ScreenScaleTest, TheStartingBoardShowsEveryPixelAtItsShare) {
    const QImage buffer = Buffer();
    ASSERT_FALSE(buffer.isNull());
    EXPECT_TRUE(ShowsTheBoard(buffer));
}

// A marked card repaints its own rectangle; at a fractional scale the device pixels along its
// edges mix it with its neighbours, and they too must show the card's new face, not the old.
TEST_F(ScreenScaleTest, MarkedCardsLeaveNoStaleEdgesInTheBuffer) {
    Click(CardCentre(3, 1));
    Click(CentreOf(*Form1->ButtonGreen));
    for (const QPoint card : {QPoint(4, 1), QPoint(3, 2), QPoint(0, 0), QPoint(12, 3)}) {
        Click(CardCentre(card.x(), card.y()));
    }
    Settle();
    const QImage buffer = Buffer();
    ASSERT_FALSE(buffer.isNull());
    EXPECT_TRUE(ShowsTheBoard(buffer));
}

TEST_F(ScreenScaleTest, TheCompactViewShowsEveryPixelAtItsShare) {
    Click(CentreOf(*Form1->ButtonExpand));
    Settle();
    Click(CardCentre(6, 0));
    Settle();
    const QImage buffer = Buffer();
    ASSERT_FALSE(buffer.isNull());
    EXPECT_TRUE(ShowsTheBoard(buffer));
}

struct TStripes {
    const char* Name;
    bool Columns; // stripes one pixel wide side by side; otherwise one pixel high, one above
                  // the other
};

std::ostream& operator<<(std::ostream& out, const TStripes& stripes) {
    return out << stripes.Name;
}

class EvenPixelsTest : public ScreenScaleTest, public ::testing::WithParamInterface<TStripes> {};

// Stripes of black and white one board pixel across: nearest-neighbour scaling by 1.5 gives
// them one and two device pixels in turn. Each must take the same share of the screen, the
// scale, counting a grey device pixel between two stripes as shared by its shade.
TEST_P(EvenPixelsTest, EveryBoardPixelTakesTheSameShareOfTheScreen) {
    const bool columns = GetParam().Columns;
    const TBitmap& board = Board();
    TBitmap stripes(board.Width(), board.Height());
    for (int y = 0; y < stripes.Height(); ++y) {
        for (int x = 0; x < stripes.Width(); ++x) {
            stripes.SetPixel(x, y, ((columns ? x : y) % 2) == 0 ? 0xFFFFFF : 0x000000);
        }
    }
    Form1->Image3->Canvas().Draw(0, 0, stripes);
    Settle();
    const QImage buffer = Buffer();
    ASSERT_FALSE(buffer.isNull());
    const double scale = buffer.devicePixelRatio();
    const int start = columns ? Layout::BoardLeft : Layout::BoardTop;
    const int count = columns ? board.Width() : board.Height();
    // Across the middle of the board, where the stripes run.
    const int across = qFloor(
        (columns ? Layout::BoardTop + board.Height() / 2 : Layout::BoardLeft + board.Width() / 2) *
        scale);
    const auto whiteness = [&](int device) {
        const QRgb pixel = columns ? buffer.pixel(device, across) : buffer.pixel(across, device);
        return qGray(pixel) / 255.0;
    };
    // The outermost stripes share their outer device pixel with what lies beyond the board.
    for (int stripe = 1; stripe + 1 < count; ++stripe) {
        const bool white = stripe % 2 == 0;
        const int first = qFloor((start + stripe) * scale + 1e-9);
        const int last = qCeil((start + stripe + 1) * scale - 1e-9);
        double area = 0;
        for (int device = first; device < last; ++device) {
            area += white ? whiteness(device) : 1 - whiteness(device);
        }
        ASSERT_NEAR(area, scale, AreaSlack)
            << (white ? "white" : "black") << " stripe " << stripe << " covers device pixels "
            << first << " to " << last - 1 << " at scale " << scale;
    }
    EXPECT_TRUE(ShowsTheBoard(buffer));
}

// Clicks on the last pixel of a card and on the first of the next pick each its own card, across
// every edge of the board, both ways. Qt hands the program the pointer's position in its own
// logical pixels (on X11 the program asks the X server for the device pixel; not here).
TEST_F(ScreenScaleTest, ClicksOnEitherSideOfEveryCardEdgePickTheCardShown) {
    // The frameless strip, its corner on a device pixel at each scale tested: where a window
    // stands between device pixels is the placement's business, not the board's.
    Click(CentreOf(*Form1->ButtonExpand));
    Settle();
    ASSERT_EQ(Form1->Board.CellHeight, Layout::CompactCardHeight);
    Form1->SetLeft(184);
    Form1->SetTop(104);
    WaitForPlacement();
    ASSERT_EQ(Window()->position(), QPoint(184, 104));
    const QPoint corner = BoardCorner();
    const auto pick = [&](QPoint at) {
        Click(at);
        Settle();
        return QPoint(Form1->Board.CurColumn, Form1->Board.CurRow);
    };
    for (int edge = 1; edge < Layout::Columns; ++edge) {
        const int x = corner.x() + edge * Layout::CardWidth;
        const int y = corner.y() + Layout::CompactCardHeight / 2;
        EXPECT_EQ(pick(QPoint(x - 1, y)), QPoint(edge - 1, 0)) << "left of column edge " << edge;
        EXPECT_EQ(pick(QPoint(x, y)), QPoint(edge, 0)) << "right of column edge " << edge;
    }
    for (int edge = 1; edge < Layout::Rows; ++edge) {
        const int x = corner.x() + Layout::CardWidth / 2;
        const int y = corner.y() + edge * Layout::CompactCardHeight;
        EXPECT_EQ(pick(QPoint(x, y - 1)), QPoint(0, edge - 1)) << "above row edge " << edge;
        EXPECT_EQ(pick(QPoint(x, y)), QPoint(0, edge)) << "below row edge " << edge;
    }
}

INSTANTIATE_TEST_SUITE_P(Board, EvenPixelsTest,
                         ::testing::Values(TStripes{"Columns", true}, TStripes{"Rows", false}),
                         [](const auto& info) { return std::string(info.param.Name); });

} // namespace
