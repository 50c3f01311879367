// The window right after start-up: its layout, its place, its title and icon, the three sheets
// and what the screen shows.
#include "ShellFixture.h"

#include <QApplication>
#include <QFontInfo>
#include <QFontMetrics>
#include <QIcon>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>

namespace {

// Nearly every test here reads what the fixture's start-up leaves behind, without further input.
// Where a value lives both in the program's own control layer and in Qt, both are checked, and the
// painted result is read from the rendered image. Two suites run one body over a table: control
// bounds looked up by component name, and caption fit by button height. FirstShowTest does not use
// ShellTest, because it must be listening before the window is shown, so it builds and destroys
// its own TApplication.
struct TLayoutCase {
    const char* Control;
    int Left, Top, Width, Height;
};

// GoogleTest prints parameters through this operator, so a failing case shows the control's name
// instead of raw bytes.
std::ostream& operator<<(std::ostream& out, const TLayoutCase& c) {
    return out << c.Control;
}

class StartupLayoutTest : public ShellTest, public ::testing::WithParamInterface<TLayoutCase> {};

TEST_P(StartupLayoutTest, ControlSitsWhereTheCreateEventPutIt) {
    const TLayoutCase& expected = GetParam();
    // A component that is no TControl gives null here, and the assertion ends the case before the
    // pointer is read.
    auto* control = dynamic_cast<TControl*>(Form1->FindComponent(expected.Control));
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(control->Left(), expected.Left);
    EXPECT_EQ(control->Top(), expected.Top);
    EXPECT_EQ(control->Width(), expected.Width);
    EXPECT_EQ(control->Height(), expected.Height);
    // For shapes and images the cast gives null, so only buttons are also compared with a Qt
    // widget.
    if (auto* button = dynamic_cast<TButton*>(control)) {
        EXPECT_EQ(button->Handle()->geometry(),
                  QRect(expected.Left, expected.Top, expected.Width, expected.Height))
            << "the Qt button is not where the layer says";
    }
}

// Down the screen: "Invert", "Turn", "Show", "Colaps", "Again"; the hidden images keep their
// stored bounds.
INSTANTIATE_TEST_SUITE_P(
    Layout, StartupLayoutTest,
    ::testing::Values(
        TLayoutCase{"Shape1", 0, 0, Layout::StartClientWidth, Layout::FullClientHeight},
        TLayoutCase{"Image3", Layout::BoardLeft, Layout::BoardTop, Layout::BoardWidth,
                    Layout::Rows* Layout::FullCardHeight},
        TLayoutCase{"ButtonGreen", 10, 0, 50, 20}, TLayoutCase{"ButtonTurn", 10, 44, 50, 20},
        TLayoutCase{"ButtonShow", 10, 88, 50, 20}, TLayoutCase{"ButtonExpand", 10, 132, 50, 20},
        TLayoutCase{"ButtonAgain", 10, 176, 50, 20}, TLayoutCase{"ImageOrig", 5, 235, 468, 245},
        TLayoutCase{"ImageCartas", 535, 5, 468, 245}),
    [](const auto& info) { return std::string(info.param.Control); });

using StartupTest = ShellTest;

TEST_F(StartupTest, ClientAreaIs548By198InTheLayerAndOnScreen) {
    EXPECT_EQ(Form1->ClientWidth(), Layout::StartClientWidth);
    EXPECT_EQ(Form1->ClientHeight(), Layout::FullClientHeight);
    EXPECT_EQ(Widget()->size(), QSize(Layout::StartClientWidth, Layout::FullClientHeight));
}

TEST_F(StartupTest, OuterTopLeftCornerIsTheStoredPosition) {
    EXPECT_EQ(Form1->Left(), 185);
    EXPECT_EQ(Form1->Top(), 105);
    // frameGeometry() includes the window's frame, so this is the outer corner; geometry() would
    // give the client area's.
    EXPECT_EQ(Widget()->frameGeometry().topLeft(), QPoint(185, 105));
}

TEST_F(StartupTest, CaptionAndTitleReadVelmora) {
    EXPECT_EQ(Form1->Caption(), "Velmora");
    EXPECT_EQ(Widget()->windowTitle(), QStringLiteral("Velmora"));
    EXPECT_EQ(Application->Title(), "Velmora");
}

TEST_F(StartupTest, WindowCarriesTheApplicationIconAt16And32Pixels) {
    // availableSizes() lists the sizes the icon holds pixmaps for, so a size that is merely
    // reachable by scaling another does not count.
    const QList<QSize> sizes = Widget()->windowIcon().availableSizes();
    EXPECT_TRUE(sizes.contains(QSize(16, 16)));
    EXPECT_TRUE(sizes.contains(QSize(32, 32)));
}

TEST_F(StartupTest, ButtonsAreDrawnInTheFusionStyle) {
    // Read from the button itself, since a widget can carry a style other than the application's.
    EXPECT_EQ(Form1->ButtonGreen->Handle()->style()->name(), QStringLiteral("fusion"));
}

TEST_F(StartupTest, FrameOffersNoMaximiseButton) {
    const Qt::WindowFlags flags = Widget()->windowFlags();
    EXPECT_FALSE(flags & Qt::FramelessWindowHint);
    EXPECT_TRUE(flags & Qt::WindowMinimizeButtonHint);
    EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);
}

TEST_F(StartupTest, WorkingSheetEqualsTheMasterSheet) {
    const TBitmap& master = Form1->ImageOrig->Picture().Bitmap();
    const TBitmap& working = Form1->ImageCartas->Picture().Bitmap();
    // 468 is 13 cards of 36, and 245 is five rows of 49, one more than the board's four.
    ASSERT_EQ(master.Width(), 468);
    ASSERT_EQ(master.Height(), 245);
    ASSERT_EQ(working.Width(), 468);
    ASSERT_EQ(working.Height(), 245);
    EXPECT_TRUE(working.Pixels() == master.Pixels());
}

TEST_F(StartupTest, BoardImageEqualsTheSuitRowsOfTheMasterSheet) {
    const TBitmap& master = Form1->ImageOrig->Picture().Bitmap();
    const TBitmap& board = Form1->Image3->Picture().Bitmap();
    ASSERT_EQ(board.Width(), 468);
    ASSERT_EQ(board.Height(), 196);
    // 196 is 4 * 49, so the sheet's fifth row, from y 196 to 244, is left out. The width asserted
    // above keeps std::equal inside each row, and the first row that differs ends the test.
    for (int y = 0; y < 196; ++y) {
        ASSERT_TRUE(std::equal(board.ScanLine(y), board.ScanLine(y) + 468, master.ScanLine(y)))
            << "row " << y;
    }
}

TEST_F(StartupTest, ScreenShowsTheBoardOverTheOutlinedBackdrop) {
    const QImage screen = Screen();
    const TBitmap& master = Form1->ImageOrig->Picture().Bitmap();
    EXPECT_TRUE(SameRect(screen, QPoint(Layout::BoardLeft, Layout::BoardTop), master,
                         TRect{0, 0, Layout::BoardWidth, Layout::Rows * Layout::FullCardHeight}));
    // The button's left of 10 plus its width of 50 makes 60 the first uncovered column after it.
    for (int x = 0; x < Layout::StartClientWidth; ++x) {
        if (x < 10 || x >= 60) { // "Invert" covers the top edge there
            ASSERT_EQ(ScreenPixel(screen, x, 0), 0x000000u) << "top edge at x " << x;
        }
        // The board's last row is 1 + 4 * 49 - 1 = 196, so the outline at y 197 is uncovered along
        // the whole width.
        ASSERT_EQ(ScreenPixel(screen, x, Layout::FullClientHeight - 1), 0x000000u)
            << "bottom edge at x " << x;
    }
    // No control reaches the side columns: the buttons start at x 10 and the board ends at 70 +
    // 468 - 1 = 537, while the right edge is x 547.
    for (int y = 0; y < Layout::FullClientHeight; ++y) {
        ASSERT_EQ(ScreenPixel(screen, 0, y), 0x000000u) << "left edge at y " << y;
        ASSERT_EQ(ScreenPixel(screen, Layout::StartClientWidth - 1, y), 0x000000u)
            << "right edge at y " << y;
    }
    // Olive between the buttons and the board, and where the hidden working sheet would lie.
    EXPECT_EQ(ScreenPixel(screen, 65, 100), 0x808000u);
    EXPECT_EQ(ScreenPixel(screen, 5, 30), 0x808000u);
    // ImageCartas is stored at x 535, y 5 and the board ends at x 537, so a visible sheet would
    // show at this point.
    EXPECT_EQ(ScreenPixel(screen, 542, 100), 0x808000u);
}

// The buttons draw their captions in an 11-pixel sans serif that fits them in the full view
// (20 pixels high) and in the compact one (15).
class CaptionFitTest : public ShellTest, public ::testing::WithParamInterface<int> {};

TEST_P(CaptionFitTest, EveryCaptionFitsItsButton) {
    const int height = GetParam();
    for (TButton* button : Form1->TabOrderList()) {
        QPushButton* widget = button->Handle();
        // QFontInfo describes the font actually matched, whereas font() holds only the one
        // requested, so a substituted font is noticed here.
        EXPECT_EQ(QFontInfo(widget->font()).pixelSize(), 11);
        EXPECT_EQ(QFontInfo(widget->font()).family(), QStringLiteral("DejaVu Sans"));
        QStyleOptionButton option;
        option.initFrom(widget);
        // The rectangle is set by hand because the window stays in the full view for both heights;
        // 15 is tried without switching the view.
        option.rect = QRect(0, 0, 50, height);
        option.text = widget->text();
        const QRect contents =
            widget->style()->subElementRect(QStyle::SE_PushButtonContents, &option, widget);
        // The tight rectangle covers only the drawn glyphs; the font's line height would also
        // count ascent and descent that a caption may not use.
        const QRect ink = QFontMetrics(widget->font()).tightBoundingRect(widget->text());
        EXPECT_LE(ink.width(), contents.width()) << widget->text().toStdString();
        EXPECT_LE(ink.height(), contents.height()) << widget->text().toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(ButtonHeights, CaptionFitTest, ::testing::Values(20, 15));

// The window is shown once, already laid out: never at the stored outer size.
class FirstShowTest : public ::testing::Test, public QObject {
protected:
    // Installed on the application, this sees the events of all its objects. Child widgets get
    // Show events too, so isWindow() keeps only top-level ones. The size is taken before the
    // widget itself handles the event.
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* widget = qobject_cast<QWidget*>(watched);
        if (event->type() == QEvent::Show && widget != nullptr && widget->isWindow()) {
            shownSizes_.push_back(widget->size());
        }
        // False passes the event on, so watching does not change how the window is shown.
        return false;
    }
    std::vector<QSize> shownSizes_;
};

TEST_F(FirstShowTest, WindowIsFirstShownWithTheCreateEventsLayout) {
    // The argument array needs writable characters, not a literal, and static storage keeps it
    // valid for as long as anything may read it.
    static char name[] = "velmora";
    static char* argv[] = {name, nullptr};
    // In place before the form is created, so the first show cannot be missed.
    qApp->installEventFilter(this);
    {
        // This object dies at the end of the scope, while the filter is still installed, so a show
        // during shutdown would be counted too.
        TApplication application(1, argv);
        application.Initialize();
        application.SetTitle("Velmora");
        application.CreateForm(Form1);
        // Waiting runs the event loop, so a second show queued by start-up would also arrive and
        // be recorded.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(Form1->Handle()));
    }
    qApp->removeEventFilter(this);
    // One entry means the window was not shown at one size and then again at another; the
    // assertion also keeps front() off an empty vector.
    ASSERT_EQ(shownSizes_.size(), 1u);
    EXPECT_EQ(shownSizes_.front(), QSize(Layout::StartClientWidth, Layout::FullClientHeight));
}

} // namespace
