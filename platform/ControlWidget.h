#pragma once

#include "platform/Events.h"

#include <QWidget>
#include <functional>

class QAccessibleInterface;

// What a drawn control's stand-in widget hands on to the control.
class TControlWidgetEvents {
public:
    // A key pressed while the control has the focus, with the modifiers held; true if the
    // control took it.
    virtual bool ControlKeyDown(TVirtualKey key, TShiftState shift) = 0;
    // The control got or lost the keyboard focus.
    virtual void ControlFocusChanged(bool focused) = 0;

protected:
    ~TControlWidgetEvents() = default;
};

// A drawn control as Qt sees it: an empty child widget of the form's window lying on the
// control, which paints nothing and lets every mouse event through to the window below, so
// that painting and mouse routing stay the form's. It exists for what only a widget can have:
// a place in the Tab order, the keys while it has the focus, and an object that screen readers
// know the control by. It takes the focus by Tab alone, never by a click.
class TControlWidget : public QWidget {
public:
    TControlWidget(TControlWidgetEvents& events, QWidget& surface);

    void SetTabStop(bool tabStop);

    // What screen readers see in the control's place (a grid of cells, say): makes a new
    // interface for Qt to hold for the widget, which Qt asks for when it first meets the widget,
    // and again after it let the last one go. Empty: nothing.
    void SetAccessible(std::function<QAccessibleInterface*()> make) {
        makeAccessible_ = std::move(make);
    }
    // The interface Qt asks for when it meets `object`: what a stand-in widget shows in its
    // control's place; null for any other object.
    static QAccessibleInterface* AccessibleFor(QObject* object);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    TControlWidgetEvents& events_;
    std::function<QAccessibleInterface*()> makeAccessible_;
};
