// Enter, Space and Tab: which button they reach, and which button wears the default border.
#include "ShellFixture.h"

#include <QPushButton>
#include <QTest>
#include <map>

namespace {

// Counts the clicks of every button, passing each on to its handler.
class KeyboardTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        // A failed ASSERT in the base SetUp leaves that function alone and not this one, so the
        // failure has to be asked for before the spy is set.
        if (HasFatalFailure()) {
            return;
        }
        SpyOnClicks([this](const TButton& button) { ++clicks_[button.Name()]; });
    }

    TButton* Focused() const {
        for (TButton* button : Form1->TabOrderList()) {
            if (button->Handle() == Widget()->focusWidget()) {
                return button;
            }
        }
        return nullptr;
    }

    std::string FocusedName() const {
        if (Widget()->focusWidget() != nullptr &&
            Widget()->focusWidget() == Form1->Image3->StandIn()) {
            return "Image3";
        }
        const TButton* button = Focused();
        return button ? button->Name() : "(none)";
    }

    // The only button drawn with the default border, or "(none)" / "(several)".
    std::string BorderedName() const {
        std::string bordered = "(none)";
        for (TButton* button : Form1->TabOrderList()) {
            if (button->Handle()->isDefault()) {
                // The first default button replaces "(none)" and a second one turns the answer
                // into "(several)", which a third leaves as it is. A test that expects a name
                // therefore also checks that no other button has the border.
                bordered = bordered == "(none)" ? button->Name() : "(several)";
            }
        }
        return bordered;
    }

    // Asking for a name that was not clicked adds it to the map with a count of 0, so a test that
    // checks clicks_.empty() must do so before it calls this.
    int Clicks(const std::string& name) { return clicks_[name]; }

    std::map<std::string, int> clicks_;
};

TEST_F(KeyboardTest, InvertHasTheFocusAndTheDefaultBorderRightAfterStart) {
    EXPECT_EQ(FocusedName(), "ButtonGreen");
    EXPECT_EQ(BorderedName(), "ButtonGreen");
}

TEST_F(KeyboardTest, EnterRightAfterStartClicksInvert) {
    Key(Qt::Key_Return);
    EXPECT_EQ(Clicks("ButtonGreen"), 1);
    // The mode shows that the button's own handler ran, not just the counter.
    EXPECT_EQ(Form1->Board.MarkMode, mkInvert);
}

TEST_F(KeyboardTest, TheKeypadEnterClicksToo) {
    // Qt has a key code of its own for the keypad's Enter, and the keypad modifier that comes with
    // it must not block the click as Shift, Ctrl and Alt do.
    Key(Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(Clicks("ButtonGreen"), 1);
}

TEST_F(KeyboardTest, AfterAMouseClickOnTurnEnterClicksTurn) {
    Click(CentreOf(*Form1->ButtonTurn));
    ASSERT_EQ(Clicks("ButtonTurn"), 1);
    EXPECT_EQ(BorderedName(), "ButtonTurn");
    Key(Qt::Key_Return);
    EXPECT_EQ(Clicks("ButtonTurn"), 2);
    EXPECT_EQ(Clicks("ButtonGreen"), 0);
}

TEST_F(KeyboardTest, EnterWithShiftCtrlOrAltClicksNothing) {
    for (Qt::KeyboardModifier modifier :
         {Qt::ShiftModifier, Qt::ControlModifier, Qt::AltModifier}) {
        Key(Qt::Key_Return, modifier);
    }
    // A key that reached any button would leave an entry here, whichever button it was.
    EXPECT_TRUE(clicks_.empty()) << clicks_.size() << " buttons were clicked";
    EXPECT_EQ(Form1->Board.MarkMode, mkTurn);
}

TEST_F(KeyboardTest, WithNoButtonFocusedEnterClicksTheDefaultButtonWhichWearsTheBorder) {
    // The focus is first moved off "ButtonGreen", where it is after the start. Otherwise Enter
    // could reach that button by focus and the fallback would not be shown. This click is also the
    // one counted for "ButtonShow" at the end.
    Click(CentreOf(*Form1->ButtonShow));
    Widget()->focusWidget()->clearFocus();
    ASSERT_EQ(Focused(), nullptr);
    EXPECT_EQ(BorderedName(), "ButtonGreen");
    Key(Qt::Key_Return);
    EXPECT_EQ(Clicks("ButtonGreen"), 1);
    EXPECT_EQ(Clicks("ButtonShow"), 1);
}

TEST_F(KeyboardTest, SpaceClicksTheFocusedButton) {
    // From "ButtonGreen" the first Tab goes to "ButtonTurn" and the second to "ButtonShow".
    Key(Qt::Key_Tab);
    Key(Qt::Key_Tab);
    ASSERT_EQ(FocusedName(), "ButtonShow");
    Key(Qt::Key_Space);
    EXPECT_EQ(Clicks("ButtonShow"), 1);
    EXPECT_EQ(Form1->Board.MarkMode, mkShow);
}

// Tab follows the tab order, not the screen, where "Colaps" lies above "Again"; the board comes
// after the buttons. While the board has the focus, the default button wears the border.
struct TTabCase {
    const char* From;
    Qt::KeyboardModifiers Modifiers;
    const char* To;
};

std::ostream& operator<<(std::ostream& out, const TTabCase& c) {
    return out << c.From << (c.Modifiers ? " Shift+Tab" : " Tab") << " -> " << c.To;
}

// KeyboardTest already is a gtest fixture, so the parameter comes from WithParamInterface;
// TestWithParam would bring in a second Test base.
class TabOrderTest : public KeyboardTest, public ::testing::WithParamInterface<TTabCase> {};

TEST_P(TabOrderTest, TabMovesTheFocusAndTheBorderToTheNextButtonInTabOrder) {
    const TTabCase& tab = GetParam();
    const std::string board = "Image3";
    QWidget* from = tab.From == board ? Form1->Image3->StandIn()
                                      : Form1->Component<TButton>(tab.From)->Handle();
    from->setFocus(Qt::TabFocusReason);
    Settle();
    // Without the right starting place, the step under test would say nothing.
    ASSERT_EQ(FocusedName(), tab.From);
    Key(Qt::Key_Tab, tab.Modifiers);
    EXPECT_EQ(FocusedName(), tab.To);
    EXPECT_EQ(BorderedName(), tab.To == board ? "ButtonGreen" : tab.To);
}

// The first six cases walk the whole circle forwards, from "ButtonGreen" back to it; the last
// three go backwards, two of them across the board.
INSTANTIATE_TEST_SUITE_P(Keyboard, TabOrderTest,
                         ::testing::Values(TTabCase{"ButtonGreen", Qt::NoModifier, "ButtonTurn"},
                                           TTabCase{"ButtonTurn", Qt::NoModifier, "ButtonShow"},
                                           TTabCase{"ButtonShow", Qt::NoModifier, "ButtonAgain"},
                                           TTabCase{"ButtonAgain", Qt::NoModifier, "ButtonExpand"},
                                           TTabCase{"ButtonExpand", Qt::NoModifier, "Image3"},
                                           TTabCase{"Image3", Qt::NoModifier, "ButtonGreen"},
                                           TTabCase{"ButtonExpand", Qt::ShiftModifier,
                                                    "ButtonAgain"},
                                           TTabCase{"ButtonGreen", Qt::ShiftModifier, "Image3"},
                                           TTabCase{"Image3", Qt::ShiftModifier, "ButtonExpand"}));

} // namespace
