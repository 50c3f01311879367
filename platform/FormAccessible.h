#pragma once

// Registers with Qt how screen readers see the widget layer: the form's window with the window
// role, its buttons, and a table for every drawn control that has an accessible grid. Safe to
// call more than once.
void InstallAccessibility();

class QObject;

// Tells screen readers that the focus has just arrived on this object, as a new object: they
// then present it whole, with whatever changed on it. Qt 6.4 sends a change of a name or a
// description with the object in place of the new text, which screen readers cannot read, and
// they present a change of the focused object only through such events.
void AnnounceFocusAnew(QObject& focused);
