#pragma once

class QAccessibleInterface;
class QString;
class QWidget;

// How a change on the object that has the keyboard focus reaches screen readers. They present a
// change of the focused object only from the events that tell of it, and which events they can
// read depends on Qt: Qt 6.8 sends a new name with its text and has announcements; Qt 6.4 sends
// a change of a name or a description with the object in place of the new text, which screen
// readers cannot read, and has no announcement. What it needs in their place lives in
// FocusedChange.cpp alone.

// The widget's name has changed (a button's caption); Qt has sent its own event. Screen readers
// hear the new name while the widget has the focus.
void FocusedNameChanged(QWidget& widget);

// A state of the focused object has changed (a card's mark): screen readers say `words`, which
// name the object with its new state ("Two of clubs, face down").
void AnnounceFocusedChange(QAccessibleInterface& focused, const QString& words);
