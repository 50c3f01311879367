// Marking cards as the user sees it: the pixels on screen, and how little is repainted.
#include "ShellFixture.h"

#include <QPaintEvent>
#include <QRegion>
#include <QTest>

namespace {

class BoardScreenTest : public ShellTest {
protected:
    const TBitmap& Master() const { return Form1->ImageOrig->Picture().Bitmap(); }

    static QPoint CardOnScreen(int column, int row) { return Layout::CardOrigin(column, row); }
    static TRect CardInSheet(int column, int row) {
        constexpr int width = Layout::CardWidth;
        constexpr int height = Layout::FullCardHeight;
        return TRect{width * column, height * row, width * column + width, height * row + height};
    }
    static constexpr TRect BackCell{324, 196, 360, 245};

    // Every card shows its face, except those listed, which show what is asked.
    ::testing::AssertionResult BoardShows(const std::vector<std::pair<QPoint, TCardMark>>& marked) {
        const QImage screen = Screen();
        for (int column = 0; column < Layout::Columns; ++column) {
            for (int row = 0; row < Layout::Rows; ++row) {
                TCardMark mark = mkShow;
                for (const auto& [card, cardMark] : marked) {
                    if (card == QPoint(column, row)) {
                        mark = cardMark;
                    }
                }
                const TRect from = mark == mkTurn ? BackCell : CardInSheet(column, row);
                auto same =
                    SameRect(screen, CardOnScreen(column, row), Master(), from, mark == mkInvert);
                if (!same) {
                    return same << " (card " << column << ", " << row << ")";
                }
            }
        }
        return ::testing::AssertionSuccess();
    }
};

TEST_F(BoardScreenTest, AClickRightAfterStartTurnsTheCardOnScreen) {
    Click(CardCentre(2, 1));
    Settle();
    EXPECT_TRUE(BoardShows({{QPoint(2, 1), mkTurn}}));
}

TEST_F(BoardScreenTest, InvertThenAClickInvertsTheCard) {
    Click(CentreOf(*Form1->ButtonGreen));
    Click(CardCentre(12, 3));
    Settle();
    EXPECT_TRUE(BoardShows({{QPoint(12, 3), mkInvert}}));
}

TEST_F(BoardScreenTest, AModeButtonAloneChangesNothingOnScreen) {
    const QImage before = Screen();
    Click(CentreOf(*Form1->ButtonGreen));
    Click(CentreOf(*Form1->ButtonShow));
    Settle();
    const QImage after = Screen();
    for (int y = Layout::BoardTop; y < Layout::BoardTop + Layout::Rows * Layout::FullCardHeight;
         ++y) {
        for (int x = Layout::BoardLeft; x < Layout::BoardLeft + Layout::BoardWidth; ++x) {
            ASSERT_EQ(ScreenPixel(after, x, y), ScreenPixel(before, x, y))
                << "at (" << x << ", " << y << ")";
        }
    }
}

TEST_F(BoardScreenTest, AgainShowsEveryFaceOnceMore) {
    Click(CardCentre(0, 0));
    Click(CentreOf(*Form1->ButtonGreen));
    Click(CardCentre(5, 2));
    Settle();
    ASSERT_TRUE(BoardShows({{QPoint(0, 0), mkTurn}, {QPoint(5, 2), mkInvert}}));
    Click(CentreOf(*Form1->ButtonAgain));
    Settle();
    EXPECT_TRUE(BoardShows({}));
    // The mode chosen before "Again" still holds.
    Click(CardCentre(7, 1));
    Settle();
    EXPECT_TRUE(BoardShows({{QPoint(7, 1), mkInvert}}));
}

// A Wayland window's buffer has an alpha channel, and the compositor blends the window with what
// lies behind it by that alpha: every pixel the board paints must be opaque, with its own colour.
TEST_F(BoardScreenTest, TheBoardIsOpaqueOnASurfaceWithAlpha) {
    Click(CardCentre(4, 1));
    Settle();
    QImage surface(Widget()->size(), QImage::Format_ARGB32_Premultiplied);
    surface.fill(Qt::transparent);
    Widget()->render(&surface);
    const TBitmap& board = Form1->Image3->Picture().Bitmap();
    for (int y = 0; y < 196; ++y) {
        for (int x = 0; x < 468; ++x) {
            const QRgb pixel = surface.pixel(70 + x, 1 + y);
            ASSERT_EQ(qAlpha(pixel), 255) << "at board (" << x << ", " << y << ")";
            ASSERT_EQ(pixel & 0x00FFFFFF, board.Pixel(x, y))
                << "at board (" << x << ", " << y << ")";
        }
    }
}

std::int64_t PixelCount(const QRegion& region) {
    std::int64_t count = 0;
    for (const QRect& rect : region) {
        count += static_cast<std::int64_t>(rect.width()) * rect.height();
    }
    return count;
}

struct TRepaintCase {
    const char* Name;
    QPoint Card;
    bool Invert; // click "Invert" first: two copies onto the card, still one repaint
};

std::ostream& operator<<(std::ostream& out, const TRepaintCase& c) {
    return out << c.Name;
}

class RepaintTest : public BoardScreenTest, public ::testing::WithParamInterface<TRepaintCase> {};

TEST_P(RepaintTest, MarkingACardRepaintsJustThatCardOnce) {
    const TRepaintCase& marking = GetParam();
    if (marking.Invert) {
        Click(CentreOf(*Form1->ButtonGreen));
    }
    // Hover changes of the buttons repaint them; start from the board and let that settle.
    Move(CardCentre(marking.Card.x(), marking.Card.y()));
    Settle();
    PaintRecorder recorder(Widget());
    Click(CardCentre(marking.Card.x(), marking.Card.y()));
    ASSERT_TRUE(QTest::qWaitFor([&] { return recorder.Paints > 0; }, 2000));
    // Whatever else the click queued has run, a second repaint included.
    Settle();
    const QRect card(CardOnScreen(marking.Card.x(), marking.Card.y()),
                     QSize(Layout::CardWidth, Layout::FullCardHeight));
    const QRegion repainted = CardRepaint(*Widget(), card);
    EXPECT_EQ(recorder.Paints, 1);
    EXPECT_EQ(recorder.Painted, repainted);
    EXPECT_EQ(PixelCount(recorder.Painted), PixelCount(repainted));
}

INSTANTIATE_TEST_SUITE_P(Board, RepaintTest,
                         ::testing::Values(TRepaintCase{"TurnFirstCard", QPoint(0, 0), false},
                                           TRepaintCase{"TurnLastCard", QPoint(12, 3), false},
                                           TRepaintCase{"InvertACard", QPoint(6, 2), true}),
                         [](const auto& info) { return std::string(info.param.Name); });

} // namespace
