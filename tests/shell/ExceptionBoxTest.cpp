// An exception that escapes a handler is shown in the exception box, and the program goes on.
#include "DefinitionOverride.h"
#include "ShellFixture.h"

#include <QTest>
#include <stdexcept>

namespace {

using ExceptionBoxTest = ShellTest;

void ExpectTheExceptionBox(const TBoxSeen& box, const char* text) {
    EXPECT_EQ(box.Title, QStringLiteral("Velmora"));
    EXPECT_EQ(box.Text, QString::fromUtf8(text));
    EXPECT_TRUE(box.Critical);
    EXPECT_EQ(box.Buttons, QStringList{QStringLiteral("OK")});
    EXPECT_TRUE(box.ApplicationModal);
}

TEST_F(ExceptionBoxTest, AThrowingClickHandlerIsShownAndTheProgramGoesOn) {
    Form1->ButtonAgain->OnClick = [](TObject*) { throw Exception("the deck is missing"); };
    TBoxCloser closer;
    Click(CentreOf(*Form1->ButtonAgain));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !closer.Seen().empty(); }, 2000));
    ASSERT_EQ(closer.Seen().size(), 1u);
    ExpectTheExceptionBox(closer.Seen().front(), "the deck is missing");

    // The loop goes on: the next click on a card turns it, on screen too.
    Settle();
    Click(CardCentre(3, 1));
    Settle();
    EXPECT_EQ(Form1->Board.CardMarks[3][1], mkTurn);
    EXPECT_TRUE(Widget()->isVisible());
    EXPECT_EQ(closer.Seen().size(), 1u);
}

TEST_F(ExceptionBoxTest, AStandardExceptionFromAMouseHandlerIsShownToo) {
    Form1->Image3->OnMouseUp = [](TObject*, TMouseButton, TShiftState, int, int) {
        throw std::out_of_range("card 14 of 13");
    };
    TBoxCloser closer;
    Click(CardCentre(0, 0));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !closer.Seen().empty(); }, 2000));
    ExpectTheExceptionBox(closer.Seen().front(), "card 14 of 13");
    EXPECT_EQ(Form1->Board.CardMarks[0][0], mkShow);
}

// A left press whose handler opens the box loses its capture: the pressed control is told with
// a left release at (-1, -1).
TEST_F(ExceptionBoxTest, TheBoxEndsTheCaptureOfTheControlThatThrew) {
    std::vector<QPoint> releases;
    Form1->Shape1->OnMouseDown = [](TObject*, TMouseButton, TShiftState, int, int) {
        throw Exception("no drag today");
    };
    Form1->Shape1->OnMouseUp = [&](TObject*, TMouseButton button, TShiftState, int x, int y) {
        EXPECT_EQ(button, mbLeft);
        releases.emplace_back(x, y);
    };
    TBoxCloser closer;
    Press(QPoint(65, 100));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !closer.Seen().empty(); }, 2000));
    Settle();
    EXPECT_EQ(releases, (std::vector<QPoint>{QPoint(-1, -1)}));
    // The press the box interrupted is over; the next click is an ordinary one.
    Release(QPoint(65, 100));
    Click(CardCentre(0, 1));
    Settle();
    EXPECT_EQ(Form1->Board.CardMarks[0][1], mkTurn);
}

// When the create event fails, the box shows it, the steps after the failing one do not run,
// and the window is shown all the same.
TEST(CreateEventFailureTest, TheWindowIsShownAfterTheBox) {
    TDefinitionOverride definition;
    // A working sheet too large to allocate makes the create event's second step throw.
    const int sheet = definition.LineOf("control ImageCartas: TImage");
    ASSERT_GT(sheet, 0);
    definition.ReplaceLine("Width = 468", "  Width = 100000", sheet);
    definition.ReplaceLine("Height = 245", "  Height = 100000", sheet);
    definition.Install();

    static char name[] = "velmora";
    static char* argv[] = {name, nullptr};
    TBoxCloser closer;
    TApplication application(1, argv);
    application.Initialize();
    application.SetTitle("Velmora");
    application.CreateForm(Form1);
    ASSERT_NE(Form1, nullptr);
    ASSERT_EQ(closer.Seen().size(), 1u);
    EXPECT_NE(closer.Seen().front().Text.indexOf(QStringLiteral("exceeds the limit")), -1)
        << closer.Seen().front().Text.toStdString();
    EXPECT_TRUE(Form1->Handle()->isVisible());
    // Steps 7 to 11 did not run: the backdrop keeps its stored bounds.
    EXPECT_EQ(Form1->Shape1->Left(), 10);
    EXPECT_EQ(Form1->Shape1->Width(), 101);
}

} // namespace
