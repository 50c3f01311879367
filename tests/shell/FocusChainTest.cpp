// The Tab order, the default button and Enter on a form, over plain Qt buttons.
#include "platform/FocusChain.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QWidget>
#include <algorithm>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>
#include <vector>

namespace {

// Checks a focus chain over plain Qt buttons: which button wears the default border, what Enter
// clicks, where the first focus goes and how moving or removing a button changes the Tab order. A
// setup list describes the buttons; the fixture builds them in a window that is never shown, joins
// them to the chain in list order and records clicks by index. The tests then drive the chain
// directly and compare indices instead of pointers. The border is read back only after
// UpdateDefaultBorder has run, and a QApplication must exist before a fixture is built.
struct TButtonSetup {
    bool Default = false;
    bool Hidden = false;
    bool Disabled = false;
};
using TSetups = std::vector<TButtonSetup>;

// A window with buttons 0..n-1 joined to a focus chain in that order, counting clicks.
class FocusChainFixture {
public:
    explicit FocusChainFixture(const std::vector<TButtonSetup>& setups) : chain_(window_) {
        for (const TButtonSetup& setup : setups) {
            auto* button = new QPushButton(&window_);
            // Taken before the push_back below, so it equals the button's position in buttons_ and
            // is the number the click handler records.
            const int index = static_cast<int>(buttons_.size());
            QObject::connect(button, &QPushButton::clicked,
                             [this, index] { clicked_.push_back(index); });
            button->setFocusPolicy(Qt::StrongFocus);
            // The window is never shown, so isVisible() is false for every button here; only the
            // explicit hide set on this line tells a hidden button from the others.
            button->setVisible(!setup.Hidden);
            button->setEnabled(!setup.Disabled);
            buttons_.push_back(button);
            chain_.Append(*button);
            chain_.SetDefault(*button, setup.Default);
        }
    }

    TFocusChain& Chain() { return chain_; }
    QPushButton& Button(int index) { return *buttons_[static_cast<std::size_t>(index)]; }
    QWidget& Window() { return window_; }
    const std::vector<int>& Clicked() const { return clicked_; }

    // The one button drawn with the default border; -1 for none, -2 for several.
    int Bordered() const {
        // The first bordered button replaces -1 with its index; a second finds another value there
        // and turns it into -2, which a third leaves as it is.
        int bordered = -1;
        for (std::size_t i = 0; i < buttons_.size(); ++i) {
            if (buttons_[i]->isDefault()) {
                bordered = bordered == -1 ? static_cast<int>(i) : -2;
            }
        }
        return bordered;
    }

    std::vector<int> Order() const {
        std::vector<int> order;
        // Turns the chain's pointers into indices, so that a failed comparison prints readable
        // numbers.
        for (const QPushButton* button : chain_.Order()) {
            for (std::size_t i = 0; i < buttons_.size(); ++i) {
                if (buttons_[i] == button) {
                    order.push_back(static_cast<int>(i));
                }
            }
        }
        return order;
    }

    // The buttons in the order Qt's focus chain, which Tab follows, meets them.
    std::vector<int> QtTabOrder() const {
        std::vector<int> order;
        // Qt's focus chain is a circle through the window and its children, so the walk starts
        // after the window and ends on meeting it again.
        for (const QWidget* widget = window_.nextInFocusChain(); widget != &window_;
             widget = widget->nextInFocusChain()) {
            for (std::size_t i = 0; i < buttons_.size(); ++i) {
                if (buttons_[i] == widget) {
                    order.push_back(static_cast<int>(i));
                }
            }
        }
        return order;
    }

private:
    QWidget window_;
    // Declared after the window: it is built on a living window and destroyed before the window
    // deletes the buttons.
    TFocusChain chain_;
    std::vector<QPushButton*> buttons_; // owned by the window
    std::vector<int> clicked_;
};

// Buttons need a QApplication; it goes with the suite, before the process's own exit.
class FocusChainTest : public ::testing::Test {
protected:
    // QApplication takes argc by reference and needs it and argv for its whole life, hence the
    // statics. EnterTest inherits this pair, so each suite makes an application and drops it
    // before the next suite makes its own.
    static void SetUpTestSuite() {
        static int argc = 1;
        static char name[] = "platform_tests";
        static char* argv[] = {name, nullptr};
        application_ = std::make_unique<QApplication>(argc, argv);
    }
    static void TearDownTestSuite() { application_.reset(); }

private:
    static inline std::unique_ptr<QApplication> application_;
};

// The event is handed straight to EnterPressed and not sent through Qt, so neither the event loop
// nor the keyboard focus plays a part.
QKeyEvent Key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    return QKeyEvent(QEvent::KeyPress, key, modifiers);
}

// Border and click are kept apart because they can differ: a hidden or disabled default button is
// still marked as the default, yet Enter does not click it.
struct TEnterCase {
    const char* Name;
    std::vector<TButtonSetup> Buttons;
    int Bordered; // with no button focused
    int Clicked;  // by Enter on the form; -1 for none
};

std::ostream& operator<<(std::ostream& out, const TEnterCase& c) {
    return out << c.Name;
}

class EnterTest : public FocusChainTest, public ::testing::WithParamInterface<TEnterCase> {};

// Return and the keypad's Enter are both pressed, so a clickable default is recorded twice: for
// OneDefault the expected list is {1, 1}. Where nothing can be clicked, EnterPressed must return
// false and the list stays empty.
TEST_P(EnterTest, WithNoButtonFocusedTheDefaultButtonWearsTheBorderAndEnterClicksIt) {
    const TEnterCase& c = GetParam();
    FocusChainFixture form(c.Buttons);
    form.Chain().UpdateDefaultBorder();
    EXPECT_EQ(form.Bordered(), c.Bordered);
    EXPECT_EQ(form.Chain().EnterPressed(Key(Qt::Key_Return)), c.Clicked >= 0);
    EXPECT_EQ(form.Chain().EnterPressed(Key(Qt::Key_Enter)), c.Clicked >= 0);
    const std::vector<int> expected =
        c.Clicked >= 0 ? std::vector<int>{c.Clicked, c.Clicked} : std::vector<int>{};
    EXPECT_EQ(form.Clicked(), expected);
}

INSTANTIATE_TEST_SUITE_P(
    FocusChain, EnterTest,
    ::testing::Values(
        TEnterCase{"OneDefault", {{}, {.Default = true}, {}}, 1, 1},
        TEnterCase{
            "FirstOfTwoDefaultsInTabOrder", {{}, {.Default = true}, {.Default = true}}, 1, 1},
        TEnterCase{"NoDefault", {{}, {}}, -1, -1},
        TEnterCase{"HiddenDefault", {{}, {.Default = true, .Hidden = true}}, 1, -1},
        TEnterCase{"DisabledDefault", {{.Default = true, .Disabled = true}, {}}, 0, -1}),
    [](const ::testing::TestParamInfo<TEnterCase>& info) { return info.param.Name; });

// The only button is an enabled default one that a plain Return would click, so each refusal is
// due to the modifier or the other key.
TEST_F(FocusChainTest, EnterWithAModifierOrAnotherKeyClicksNothing) {
    FocusChainFixture form(TSetups{{.Default = true}});
    EXPECT_FALSE(form.Chain().EnterPressed(Key(Qt::Key_Return, Qt::ShiftModifier)));
    EXPECT_FALSE(form.Chain().EnterPressed(Key(Qt::Key_Enter, Qt::ControlModifier)));
    EXPECT_FALSE(form.Chain().EnterPressed(Key(Qt::Key_Return, Qt::AltModifier)));
    EXPECT_FALSE(form.Chain().EnterPressed(Key(Qt::Key_Space)));
    EXPECT_TRUE(form.Clicked().empty());
}

TEST_F(FocusChainTest, TheFocusedButtonWearsTheBorderInsteadOfTheDefaultOne) {
    FocusChainFixture form(TSetups{{.Default = true}, {}});
    // In a window that is not shown, setFocus only records the button as the window's
    // focusWidget(); no button has the keyboard focus itself.
    form.Button(1).setFocus();
    form.Chain().UpdateDefaultBorder();
    EXPECT_EQ(form.Bordered(), 1);
    form.Button(1).clearFocus();
    form.Chain().UpdateDefaultBorder();
    EXPECT_EQ(form.Bordered(), 0);
}

// Button 0 is hidden, so the focus goes to 1. The second call finds the focus on 2 and must leave
// it there.
TEST_F(FocusChainTest, TheFirstFocusGoesToTheFirstVisibleButtonUnlessOneHasIt) {
    FocusChainFixture form(TSetups{{.Hidden = true}, {}, {}});
    form.Chain().FocusFirst();
    EXPECT_EQ(form.Window().focusWidget(), &form.Button(1));
    form.Button(2).setFocus();
    form.Chain().FocusFirst();
    EXPECT_EQ(form.Window().focusWidget(), &form.Button(2));
}

TEST_F(FocusChainTest, MovingAButtonReordersTheChainAndQtsTabOrder) {
    FocusChainFixture form(TSetups{{}, {}, {}, {}});
    form.Chain().MoveTo(form.Button(3), 0);
    EXPECT_EQ(form.Order(), (std::vector<int>{3, 0, 1, 2}));
    form.Chain().MoveTo(form.Button(0), 99); // past the end: to the end
    EXPECT_EQ(form.Order(), (std::vector<int>{3, 1, 2, 0}));
    EXPECT_EQ(form.Chain().IndexOf(form.Button(2)), 2);
    // Tab follows the chain: Qt's focus chain, a circle, meets the buttons in that order.
    std::vector<int> tab = form.QtTabOrder();
    // The walk round the circle may begin at another button, so the list is turned until 3 leads:
    // 1, 2, 0, 3 would become 3, 1, 2, 0.
    std::rotate(tab.begin(), std::find(tab.begin(), tab.end(), 3), tab.end());
    EXPECT_EQ(tab, form.Order());
    // Removal takes the button out of the chain only; it still lives in the window, and the chain
    // must answer questions about it with -1 and false.
    form.Chain().Remove(form.Button(1));
    EXPECT_EQ(form.Order(), (std::vector<int>{3, 2, 0}));
    EXPECT_EQ(form.Chain().IndexOf(form.Button(1)), -1);
    EXPECT_FALSE(form.Chain().IsDefault(form.Button(1)));
}

TEST_F(FocusChainTest, ATakenApartChainMovesNoBorder) {
    FocusChainFixture form(TSetups{{.Default = true}, {}});
    form.Chain().UpdateDefaultBorder();
    ASSERT_EQ(form.Bordered(), 0);
    form.Chain().Dismantle();
    form.Chain().SetDefault(form.Button(0), false);
    form.Chain().SetDefault(form.Button(1), true);
    // Button 0 was unset and button 1 set after Dismantle, yet the border stays where it was last
    // drawn.
    EXPECT_EQ(form.Bordered(), 0);
}

} // namespace
