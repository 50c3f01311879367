// Which control a mouse event reaches, in whose coordinates, and how a left press captures.
#include "ShellFixture.h"

#include <ostream>

namespace {

// One event as a handler received it.
struct TDelivery {
    std::string Target; // the sender's name
    char Kind;          // 'D' press, 'M' move, 'U' release, 'C' button click
    int Button;         // TMouseButton, or -1 for moves and clicks
    int X, Y;
    // Set for presses alone, from ssDouble in the shift state; moves, releases and clicks leave it
    // false.
    bool Double = false;
    // Compares every field, so the ones a kind does not use must hold the same filler on both
    // sides: -1 for the button of a move, and 0, 0 for the place of a click.
    bool operator==(const TDelivery&) const = default;
};

// Leaves out the fillers, so a failed comparison reads as a list of events.
std::ostream& operator<<(std::ostream& out, const TDelivery& d) {
    out << d.Target << ' ' << d.Kind;
    if (d.Button >= 0) {
        out << " button " << d.Button;
    }
    if (d.Kind != 'C') {
        out << " at (" << d.X << ", " << d.Y << ")";
    }
    return out << (d.Double ? " double" : "");
}

TDelivery Down(const char* target, TMouseButton button, int x, int y, bool isDouble = false) {
    return {target, 'D', button, x, y, isDouble};
}
TDelivery Moved(const char* target, int x, int y) {
    return {target, 'M', -1, x, y};
}
TDelivery Up(const char* target, TMouseButton button, int x, int y) {
    return {target, 'U', button, x, y};
}
// The spy on the buttons records through this function too, so recorded and expected clicks have
// the same fillers.
TDelivery Clicked(const char* target) {
    return {target, 'C', -1, 0, 0};
}

// One action of the simulated mouse, in the window's coordinates. Button counts for Press and
// Release; Run does not look at it for a move or a double click.
struct TStep {
    enum TKind { Press, Move, Release, DoubleClick } Kind;
    QPoint At;
    Qt::MouseButton Button = Qt::LeftButton;
};

struct TRoutingCase {
    const char* Name;
    std::vector<TStep> Steps;
    // The complete list in order of arrival: one delivery too many fails a case just as one too
    // few does.
    std::vector<TDelivery> Expected;
    bool WithMoves = false; // moves are checked only where the case is about them
};

std::ostream& operator<<(std::ostream& out, const TRoutingCase& c) {
    return out << c.Name;
}

// Records every mouse event of the form and its drawn controls and every button click, then
// passes it on to whatever handler was bound.
class RoutingTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        // The pointer starts where no case goes, whatever the test before left it.
        Move(QPoint(545, 195));
        // The move is dealt with before the spies are set, so it is not recorded as part of a
        // case.
        Settle();
        // The backdrop's and the form's own handlers drag the window, which is not what these
        // tests are about: they are recorded but not run, so the window stays put.
        Spy(*Form1, Form1->OnMouseDown, Form1->OnMouseMove, Form1->OnMouseUp, false);
        // Hidden controls are spied on as well, which is how the tests can tell that they receive
        // nothing.
        for (TGraphicControl* control : Form1->GraphicControls()) {
            Spy(*control, control->OnMouseDown, control->OnMouseMove, control->OnMouseUp,
                control != Form1->Shape1);
        }
        SpyOnClicks([this](const TButton& button) {
            deliveries_.push_back(Clicked(button.Name().c_str()));
        });
    }

    // Takes the handlers by reference and replaces them in place. With passOn false the events are
    // recorded and go no further.
    void Spy(TComponent& component, TMouseEvent& down, TMouseMoveEvent& move, TMouseEvent& up,
             bool passOn) {
        const std::string name = component.Name();
        // Has to come before the lambdas below, which copy whatever handler they find: cleared
        // first, there is nothing for them to pass on to.
        if (!passOn) {
            down = nullptr;
            move = nullptr;
            up = nullptr;
        }
        // The capture copies the old handler before the assignment replaces it. A reference to the
        // slot would make the new handler call itself.
        down = [this, name, original = down](TObject* sender, TMouseButton button,
                                             TShiftState shift, int x, int y) {
            deliveries_.push_back({name, 'D', button, x, y, shift.Contains(ssDouble)});
            // Empty where the control had no handler or it was cleared above.
            if (original) {
                original(sender, button, shift, x, y);
            }
        };
        move = [this, name, original = move](TObject* sender, TShiftState shift, int x, int y) {
            deliveries_.push_back({name, 'M', -1, x, y});
            if (original) {
                original(sender, shift, x, y);
            }
        };
        up = [this, name, original = up](TObject* sender, TMouseButton button, TShiftState shift,
                                         int x, int y) {
            deliveries_.push_back({name, 'U', button, x, y});
            if (original) {
                original(sender, button, shift, x, y);
            }
        };
    }

    // Plays the steps without settling in between. What they deliver is added to deliveries_, so a
    // test can change the form between two runs and still compare one list.
    void Run(const std::vector<TStep>& steps) {
        for (const TStep& step : steps) {
            switch (step.Kind) {
            case TStep::Press:
                Press(step.At, step.Button);
                break;
            case TStep::Move:
                Move(step.At);
                break;
            case TStep::Release:
                Release(step.At, step.Button);
                break;
            case TStep::DoubleClick:
                DoubleClick(step.At);
                break;
            }
        }
        Settle();
    }

    // Moves are dropped unless asked for, so that cases about presses and releases need not list
    // them.
    std::vector<TDelivery> Deliveries(bool withMoves) const {
        std::vector<TDelivery> kept;
        for (const TDelivery& d : deliveries_) {
            if (withMoves || d.Kind != 'M') {
                kept.push_back(d);
            }
        }
        return kept;
    }

    // Everything recorded since SetUp, moves included, in order of arrival.
    std::vector<TDelivery> deliveries_;
};

class RoutingCaseTest : public RoutingTest, public ::testing::WithParamInterface<TRoutingCase> {};

TEST_P(RoutingCaseTest, EventsReachTheExpectedHandlersInTheirCoordinates) {
    const TRoutingCase& routing = GetParam();
    Run(routing.Steps);
    EXPECT_EQ(Deliveries(routing.WithMoves), routing.Expected);
    // Goes through the unfiltered list, so a move that reached a hidden image fails even in a case
    // that does not compare moves.
    for (const TDelivery& d : deliveries_) {
        EXPECT_NE(d.Target, "ImageCartas") << "a hidden image received " << d;
        EXPECT_NE(d.Target, "ImageOrig") << "a hidden image received " << d;
    }
}

using S = TStep;
// The board's corner is at (70, 1) of the window, so 100 - 70 = 30 and 50 - 1 = 49, the first
// pixel row of the second row of cards, which are 49 high.
const QPoint OnCard(100, 50);      // card (0, 1), at (30, 49) of the board
const QPoint OnBackdrop(65, 100);  // between the buttons and the board
const QPoint OnInvert(20, 10);     // the "Invert" button
// On the board this is (-20, 59): a capture has to deliver negative coordinates and not cut them
// off at 0.
const QPoint LeftOfBoard(50, 60);  // over the backdrop, 20 pixels left of the board
const QPoint UnderSheet(540, 100); // where the hidden working sheet would lie

// A captured event keeps the capturer's coordinates: a press on the board released at (600, 250)
// arrives at (530, 249). The backdrop's coordinates equal the window's. After a left press on a
// button the list stays empty: the card beneath the release gets nothing, and the button does not
// click, as the release is not over it. Right and middle presses capture nothing, so their release
// goes to the control under the pointer. A double click gives two full pairs, the second press
// marked as double.
INSTANTIATE_TEST_SUITE_P(
    Routing, RoutingCaseTest,
    ::testing::Values(
        TRoutingCase{"ReleaseOverTheBoardReachesImage3",
                     {{S::Press, OnCard}, {S::Release, OnCard}},
                     {Down("Image3", mbLeft, 30, 49), Up("Image3", mbLeft, 30, 49)}},
        TRoutingCase{"PressBesideTheBoardReachesTheBackdrop",
                     {{S::Press, OnBackdrop}, {S::Release, OnBackdrop}},
                     {Down("Shape1", mbLeft, 65, 100), Up("Shape1", mbLeft, 65, 100)}},
        TRoutingCase{"ClickAt20And10ClicksInvert",
                     {{S::Press, OnInvert}, {S::Release, OnInvert}},
                     {Clicked("ButtonGreen")}},
        TRoutingCase{"LeftPressOnACardCapturesUntilReleaseLeftOfTheBoard",
                     {{S::Move, OnCard},
                      {S::Press, OnCard},
                      {S::Move, LeftOfBoard},
                      {S::Release, LeftOfBoard}},
                     {Moved("Image3", 30, 49), Down("Image3", mbLeft, 30, 49),
                      Moved("Image3", -20, 59), Up("Image3", mbLeft, -20, 59)},
                     true},
        TRoutingCase{"LeftPressOnACardCapturesUntilReleaseOutsideTheWindow",
                     {{S::Press, OnCard}, {S::Release, QPoint(600, 250)}},
                     {Down("Image3", mbLeft, 30, 49), Up("Image3", mbLeft, 530, 249)}},
        TRoutingCase{"LeftPressOnTheBackdropCapturesOverTheBoardAndTheButtons",
                     {{S::Move, OnBackdrop},
                      {S::Press, OnBackdrop},
                      {S::Move, OnCard},
                      {S::Move, OnInvert},
                      {S::Release, OnInvert}},
                     {Moved("Shape1", 65, 100), Down("Shape1", mbLeft, 65, 100),
                      Moved("Shape1", 100, 50), Moved("Shape1", 20, 10),
                      Up("Shape1", mbLeft, 20, 10)},
                     true},
        TRoutingCase{
            "LeftPressOnAButtonCapturesForTheButton",
            {{S::Move, OnInvert}, {S::Press, OnInvert}, {S::Move, OnCard}, {S::Release, OnCard}},
            {},
            true},
        TRoutingCase{"RightPressCapturesNothing",
                     {{S::Move, OnCard},
                      {S::Press, OnCard, Qt::RightButton},
                      {S::Move, OnBackdrop},
                      {S::Release, OnBackdrop, Qt::RightButton}},
                     {Moved("Image3", 30, 49), Down("Image3", mbRight, 30, 49),
                      Moved("Shape1", 65, 100), Up("Shape1", mbRight, 65, 100)},
                     true},
        TRoutingCase{
            "MiddlePressCapturesNothing",
            {{S::Press, OnBackdrop, Qt::MiddleButton}, {S::Release, OnCard, Qt::MiddleButton}},
            {Down("Shape1", mbMiddle, 65, 100), Up("Image3", mbMiddle, 30, 49)}},
        TRoutingCase{"OtherButtonsDuringALeftCaptureGoToTheCapturer",
                     {{S::Press, OnBackdrop},
                      {S::Press, OnCard, Qt::RightButton},
                      {S::Release, OnCard, Qt::RightButton},
                      {S::Release, OnCard}},
                     {Down("Shape1", mbLeft, 65, 100), Down("Shape1", mbRight, 100, 50),
                      Up("Shape1", mbRight, 100, 50), Up("Shape1", mbLeft, 100, 50)}},
        TRoutingCase{"TheHiddenWorkingSheetGetsNothing",
                     {{S::Press, UnderSheet}, {S::Release, UnderSheet}},
                     {Down("Shape1", mbLeft, 540, 100), Up("Shape1", mbLeft, 540, 100)}},
        TRoutingCase{"TheSecondPressOfADoubleClickIsALeftPress",
                     {{S::DoubleClick, OnBackdrop}},
                     {Down("Shape1", mbLeft, 65, 100), Up("Shape1", mbLeft, 65, 100),
                      Down("Shape1", mbLeft, 65, 100, true), Up("Shape1", mbLeft, 65, 100)}}),
    [](const auto& info) { return std::string(info.param.Name); });

// The hidden images get nothing only because they are hidden: shown, the working sheet lies
// above the backdrop at the right edge of the window and takes its events.
TEST_F(RoutingTest, AShownWorkingSheetWouldTakeTheEvents) {
    Form1->ImageCartas->SetVisible(true);
    // The sheet's corner is at (535, 5), so the press at (540, 100) arrives at (5, 95).
    Run({{S::Press, UnderSheet}, {S::Release, UnderSheet}});
    EXPECT_EQ(Deliveries(false), (std::vector<TDelivery>{Down("ImageCartas", mbLeft, 5, 95),
                                                         Up("ImageCartas", mbLeft, 5, 95)}));
}

TEST_F(RoutingTest, HidingTheCapturingControlEndsItsCapture) {
    Run({{S::Press, OnCard}});
    // Hidden between press and release, while the capture is in force. The release at the same
    // point then goes to the backdrop, in the backdrop's coordinates.
    Form1->Image3->SetVisible(false);
    Run({{S::Release, OnCard}});
    EXPECT_EQ(Deliveries(false), (std::vector<TDelivery>{Down("Image3", mbLeft, 30, 49),
                                                         Up("Shape1", mbLeft, 100, 50)}));
}

// What the routing means for the cards.
class RoutedMarkingTest : public ShellTest {};

// This fixture sets no spies, so the form's own handlers run and the marks are their work. The
// mode after the start is mkTurn, and an unmarked card reads mkShow.
TEST_F(RoutedMarkingTest, ARightOrMiddleReleaseOverACardMarksItLikeALeftOne) {
    Click(CardCentre(1, 0), Qt::RightButton);
    Click(CardCentre(2, 0), Qt::MiddleButton);
    EXPECT_EQ(Form1->Board.CardMarks[1][0], mkTurn);
    EXPECT_EQ(Form1->Board.CardMarks[2][0], mkTurn);
}

TEST_F(RoutedMarkingTest, ACardIsMarkedWhereTheButtonIsReleasedNotWherePressed) {
    // Both cards lie on the board, so press and release reach the same control; only the place of
    // the release can decide between them.
    Press(CardCentre(2, 0));
    Move(CardCentre(5, 3));
    Release(CardCentre(5, 3));
    EXPECT_EQ(Form1->Board.CardMarks[2][0], mkShow);
    EXPECT_EQ(Form1->Board.CardMarks[5][3], mkTurn);
}

TEST_F(RoutedMarkingTest, AReleaseJustLeftOfTheBoardMarksTheFirstCardOfThatRow) {
    Press(CardCentre(3, 2));
    // On the board this is (-20, 108). 108 is 10 pixels into the third row, as 2 * 49 = 98, hence
    // row 2; the x of -20 counts as column 0. The release gets there because the press on a card
    // captured the mouse.
    Release(QPoint(50, 1 + 2 * 49 + 10));
    EXPECT_EQ(Form1->Board.CardMarks[0][2], mkTurn);
    EXPECT_EQ(Form1->Board.CardMarks[3][2], mkShow);
}

TEST_F(RoutedMarkingTest, AReleaseFarOutsideTheBoardMarksNothing) {
    Press(CardCentre(3, 2));
    // The board still receives this release, at (530, 249), through the capture. It has to ignore
    // the place itself, and the loop checks every card since a wrong mark could land anywhere.
    Release(QPoint(600, 250));
    for (const auto& column : Form1->Board.CardMarks) {
        for (TCardMark mark : column) {
            EXPECT_EQ(mark, mkShow);
        }
    }
}

TEST_F(RoutedMarkingTest, APressOnTheBackdropAndAReleaseOverACardMarksNothing) {
    // The left press captures for the backdrop, so the release over the card does not reach the
    // board and its handler marks nothing.
    Press(OnBackdrop);
    Release(CardCentre(4, 1));
    EXPECT_EQ(Form1->Board.CardMarks[4][1], mkShow);
}

} // namespace
