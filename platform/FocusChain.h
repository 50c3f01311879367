#pragma once

#include <vector>

class QKeyEvent;
class QPushButton;
class QWidget;

// Return or keypad Enter: pressed alone, it clicks a button; with Shift, Ctrl or Alt, nothing.
enum class TEnterKey { None, Alone, WithModifier };
TEnterKey EnterKeyOf(const QKeyEvent& event);

// A form's Tab order over its buttons and then its drawn controls that take the focus, and which
// button Enter clicks: the focused one, or the default button while no button has the focus.
// That button wears the default border.
class TFocusChain {
public:
    explicit TFocusChain(QWidget& window) : window_(window) {}
    TFocusChain(const TFocusChain&) = delete;
    TFocusChain& operator=(const TFocusChain&) = delete;

    // A new button joins at the end of the order.
    void Append(QPushButton& button);
    void Remove(const QPushButton& button);
    // Moves the button to that place, counted from 0, or to the end for a larger number.
    void MoveTo(QPushButton& button, int order);
    // The button's place in the order; -1 for a button not in it.
    int IndexOf(const QPushButton& button) const;
    // The buttons in Tab order.
    std::vector<QPushButton*> Order() const;

    // A drawn control's stand-in joins the order after every button and after the controls
    // that joined before it; the buttons' places are counted without it.
    void AppendControl(QWidget& control);
    void RemoveControl(const QWidget& control);

    // Of several default buttons, the first in Tab order is the one.
    void SetDefault(const QPushButton& button, bool isDefault);
    bool IsDefault(const QPushButton& button) const;

    // Gives the focus to the first visible button, unless something in the window has it.
    void FocusFirst();
    // Moves the default border to the button Enter would click; the buttons call it whenever
    // the focus comes or goes.
    void UpdateDefaultBorder();
    // Enter pressed on the form itself, so no button has the focus: clicks the default button,
    // if there is one to click. Returns whether it did.
    bool EnterPressed(const QKeyEvent& event);

    // The form is being taken apart: the buttons may already be gone, and nothing is updated.
    void Dismantle() { dismantled_ = true; }

private:
    struct TStop {
        QPushButton* Button = nullptr;
        bool Default = false;
    };

    QPushButton* DefaultButton() const;
    void ApplyTabOrder() const;

    QWidget& window_;
    std::vector<TStop> stops_;
    std::vector<QWidget*> controls_;
    bool dismantled_ = false;
};
